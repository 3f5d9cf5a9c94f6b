#pragma once
// Reading, writing and seeking open file descriptors that a caller hands over. No function throws.

#include <cstddef>
#include <cstdint>

namespace base {

/// Where a seek counts from.
enum class SeekFrom { start, current, end };

/// Reads up to `count` bytes; the bytes read, or -1 on failure (an interrupted read is retried).
long read_descriptor(int descriptor, void* buffer, std::size_t count);
/// Writes `count` bytes, continuing after partial writes; the bytes written, or -1 on failure.
long write_descriptor(int descriptor, const void* buffer, std::size_t count);
/// Moves the descriptor's position; the new position, or -1 on failure.
std::int64_t seek_descriptor(int descriptor, std::int64_t offset, SeekFrom from);

}  // namespace base
