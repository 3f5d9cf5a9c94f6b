// The registry entries of the built-in formats.
#pragma once

#include <soundlib/soundlib.h>

#include <cstdint>

namespace soundlib {

/// A built-in entry: all six flags, the copied text, the value 15, every rate and data type.
mmosFormatEntry make_entry(const char* type, const char* description, const char* extension, const char* compressions,
                           std::uint16_t compression_count, std::uint32_t encodings, const mmosFormatOps& ops);

bool is_au_handler(const mmosFormatEntry* entry);
bool is_aiff_handler(const mmosFormatEntry* entry);
bool is_aifc_handler(const mmosFormatEntry* entry);
bool is_wav_handler(const mmosFormatEntry* entry);

}  // namespace soundlib
