// The two kinds of string that controls and the host hand each other: string handles, recognised only from
// the set of live handles (never from the bytes a value points at), and counted strings.
#pragma once

#include <vbxhost/control.h>

#include <cstdint>
#include <string_view>

namespace vbxhost {

HSZ create_handle(std::string_view text);
/// True for a handle made by create_handle and not yet destroyed.
bool is_live_handle(const void* value);
void destroy_handle(HSZ string);
char* lock_handle(HSZ string);
void unlock_handle(HSZ string);

HLSTR create_counted(const void* bytes, uint16_t length, bool temporary);
void destroy_counted(HLSTR string);
char* counted_bytes(HLSTR string);
uint16_t counted_length(HLSTR string);
uint16_t copy_counted(HLSTR string, void* buffer, uint16_t size);
int16_t assign_counted(HLSTR* cell, const void* bytes, uint16_t length);
int16_t resize_counted(HLSTR string, uint16_t length);

}  // namespace vbxhost
