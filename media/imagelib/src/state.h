// What the image library keeps per context, and the reading and writing of whole files over media references.
#pragma once

#include <imagelib/imagelib.h>
#include <platform/media/images.h>

#include <optional>
#include <string>
#include <vector>

namespace imagelib {

struct LibraryState {
    std::uint8_t use_count = 0;
    mmmmOptions options{};  // image buffers take the default memory and chunk size
};

/// The library's state in the shared record, or null when it is not started.
LibraryState* state_of(yvContext* context);

/// Every byte that the reference holds; nullopt when it cannot be opened or read, or holds more than an image
/// file may.
std::optional<std::vector<std::uint8_t>> read_reference(yvContext* context, const mmrpRef& reference);

/// Replaces what the reference holds with the bytes (a memory buffer ends up exactly that long): mmOk, or the
/// code of what failed.
mmStatus write_reference(yvContext* context, const mmrpRef& reference, const std::vector<std::uint8_t>& bytes);

/// The format code of a record's five-character field (at most four letters and a NUL, maybe fewer).
std::string type_code(const char (&field)[mmilCodeSize]);

}  // namespace imagelib
