#pragma once
// Image files in memory: BMP, TIFF (lossless), PNG and JPEG, read into and written from plain pixel rows with
// their resolution. Readers treat their input as hostile: a file that does not hold what its header says gives
// nullopt, never a partial image. No function throws.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace media {

/// How a row stores its pixels (the toolkit's image types). Grey: a byte, 0 black. RGB: red, green, blue bytes.
/// Bilevel: a bit, eight to a byte, leftmost in the high bit, 1 white. Index: a byte naming a palette entry.
/// Quad: red, green, blue and alpha bytes (255 opaque).
enum class PixelKind : std::uint16_t { grey = 1, rgb = 2, bilevel = 3, index = 4, quad = 5 };

/// Bytes in a row of `width` pixels of the kind, with no padding.
std::size_t row_bytes(PixelKind kind, int width);

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

/// Pixels per unit in each direction.
struct Resolution {
    enum class Unit : std::uint16_t { inch = 0, centimetre = 1 };
    Unit unit = Unit::inch;
    std::uint16_t x = 0, y = 0;
    bool operator==(const Resolution&) const = default;
};

struct Picture {
    int width = 0, height = 0;
    PixelKind kind = PixelKind::rgb;
    std::vector<Rgb> palette;          // the entries an index picture names (at most 256)
    std::vector<std::uint8_t> pixels;  // rows top-down, each row_bytes(kind, width) long
    std::optional<Resolution> resolution;

    std::size_t row_size() const { return row_bytes(kind, width); }
    const std::uint8_t* row(int y) const { return pixels.data() + row_size() * static_cast<std::size_t>(y); }
};

/// Bits of the data types a format can hold.
enum DataTypeBit : std::uint32_t {
    data_raw = 1,
    data_monochrome = 2,
    data_grey8 = 4,
    data_grey4 = 8,
    data_table2 = 32,
    data_table4 = 64,
    data_table8 = 128,
    data_rgb16 = 256,
    data_rgb24 = 512,
    data_rgb24_planar = 1024,
};

struct ImageFormat {
    const char* code;         // four letters, such as "BMPF"
    const char* description;  // shown in format lists
    const char* extension;    // without the dot
    bool readable;
    bool writable;
    std::uint32_t data_types;  // DataTypeBit
    bool lossless;
};

/// The formats that this platform reads or writes.
std::span<const ImageFormat> image_formats();
/// The format of that code (the first four characters compared), or null.
const ImageFormat* find_image_format(std::string_view code);
/// The code of the format whose signature the bytes begin with, or empty.
std::string identify_image(std::span<const std::uint8_t> bytes);

/// Reads an image of the named format (identified from its bytes when the code is empty). Pictures are
/// limited to 32767 pixels a side.
std::optional<Picture> decode_image(std::span<const std::uint8_t> bytes, std::string_view code = {});

/// Writes the picture in the named format; JPEG takes `quality` from 1 to 100 (0 for its default).
/// nullopt for a format that cannot be written or a picture that is not consistent.
std::optional<std::vector<std::uint8_t>> encode_image(const Picture& picture, std::string_view code, int quality = 0);

}  // namespace media
