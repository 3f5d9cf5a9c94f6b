#pragma once
// Resolutions as the image files store them: a BMP's pixels per metre, a TIFF's tags, a PNG's pHYs chunk and a
// JPEG's JFIF density.

#include <platform/media/images.h>

#include <utility>

namespace media {

/// The resolution that the file's header states, or nullopt when it states none (or cannot be read).
std::optional<Resolution> read_resolution(std::span<const std::uint8_t> bytes, std::string_view code);

/// Pixels per metre in each direction, rounded.
std::pair<int, int> per_metre(const Resolution& resolution);

/// Rewrites the resolution tags of a TIFF's first directory with exact whole numbers in the given unit.
/// false when the file has no such tags or they are not where its directory says.
bool write_tiff_resolution(std::vector<std::uint8_t>& tiff, const Resolution& resolution);

}  // namespace media
