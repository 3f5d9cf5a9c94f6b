// The two kinds of string that controls and the host hand each other: string handles, recognised only from
// the set of live handles (never from the bytes a value points at), and counted strings.
#pragma once

#include <vbxhost/control.h>

#include <cstdint>
#include <string>
#include <string_view>

#include <viewkit/viewkit.h>

namespace vbxhost {

/// The text of a toolkit or client string (its length, or up to the NUL for length -1), at most `limit` bytes.
std::string text_of(const uiString& string, size_t limit = std::string::npos);
/// Makes `string` a toolkit-owned copy of `text` (null counts as empty); uiNoMemory when that fails.
uiStatus set_text(yvContext* context, uiString* string, const char* text);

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
