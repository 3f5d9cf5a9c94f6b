// Resolution fields of the image file headers, each read with its bounds checked.
#include "image_resolution.h"

#include <cmath>
#include <cstring>

namespace media {

namespace {

// Finds the resolution in BMP, TIFF, PNG and JPEG headers and rewrites the one in a TIFF.
// read_resolution picks a reader by the format code; a reader that misses a field, runs out of
// bytes or meets an unsupported unit returns nullopt instead of a guess. BMP and PNG store pixels
// per metre and share from_per_metre, which chooses centimetres or inches. TiffDirectory serves
// reading and writing alike, so write_tiff_resolution changes bytes only at offsets that it has
// checked.
constexpr double metres_per_inch = 0.0254;
constexpr int centimetres_per_metre = 100;

enum TiffTag : std::uint16_t { x_resolution = 282, y_resolution = 283, resolution_unit = 296 };
enum TiffType : std::uint16_t { tiff_short = 3, tiff_rational = 5 };
enum TiffUnit : std::uint16_t { tiff_unit_none = 1, tiff_unit_inch = 2, tiff_unit_centimetre = 3 };
constexpr std::size_t tiff_entry_size = 12;

std::uint16_t clamp16(double v) {
    // The negated test also turns NaN into 0, which v <= 0 would let through to lround.
    if (!(v > 0)) return 0;
    return v >= 65535 ? 65535 : static_cast<std::uint16_t>(std::lround(v));
}

std::optional<Resolution> from_per_metre(std::uint32_t x, std::uint32_t y) {
    if (x == 0 || y == 0) return std::nullopt;
    // Whole centimetres are kept exact: 11800 per metre is 118 per centimetre. 3780 leaves a
    // remainder of 80, so it becomes 3780 * 0.0254 = 96.012, rounded to 96 per inch.
    if (x % centimetres_per_metre == 0 && y % centimetres_per_metre == 0)
        return Resolution{Resolution::Unit::centimetre, clamp16(x / centimetres_per_metre),
                          clamp16(y / centimetres_per_metre)};
    return Resolution{Resolution::Unit::inch, clamp16(x * metres_per_inch), clamp16(y * metres_per_inch)};
}

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t{p[3]} | std::uint32_t{p[2]} << 8 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[0]} << 24;
}
std::uint16_t be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

std::optional<Resolution> bmp_resolution(std::span<const std::uint8_t> b) {
    constexpr std::size_t info_header_at = 14, x_at = info_header_at + 24, y_at = info_header_at + 28;
    // The y field ends at byte 46, so once the size test has passed the header length can be read
    // too. A header length under 40 means that these two fields are not part of the header.
    if (b.size() < y_at + 4 || le32(b.data() + info_header_at) < 40) return std::nullopt;
    return from_per_metre(le32(b.data() + x_at), le32(b.data() + y_at));
}

// A TIFF's first directory, read in the file's byte order.
class TiffDirectory {
  public:
    explicit TiffDirectory(std::span<const std::uint8_t> bytes) : b_(bytes) {
        // Each early return leaves count_ at 0, so entry finds nothing and the other methods need
        // no separate validity flag.
        if (b_.size() < 8) return;
        big_ = b_[0] == 'M';
        std::uint32_t at = u32(4);
        if (at > b_.size() || b_.size() - at < 2) return;
        std::uint32_t count = u16(at);
        // Dividing the bytes left avoids an overflow in count * 12. With 30 bytes left there is
        // room for 2 entries, so a count of 3 is refused.
        if ((b_.size() - at - 2) / tiff_entry_size < count) return;
        // This skips the two count bytes, so an entry's offset is at least 2 and 0 can mean not
        // found.
        first_ = at + 2;
        count_ = count;
    }

    // The offset of the entry with this tag, or 0.
    std::size_t entry(std::uint16_t tag) const {
        for (std::size_t i = 0; i < count_; ++i)
            if (u16(first_ + i * tiff_entry_size) == tag) return first_ + i * tiff_entry_size;
        return 0;
    }

    // Where a rational's eight bytes lie, or 0 when the entry is not one rational inside the file.
    std::size_t rational_at(std::uint16_t tag) const {
        std::size_t e = entry(tag);
        // An entry holds the tag at 0, the type at 2, the count at 4 and the value, or its offset,
        // at 8. A rational's eight bytes do not fit in the entry, so its last field is an offset.
        if (e == 0 || u16(e + 2) != tiff_rational || u32(e + 4) != 1) return 0;
        std::uint32_t at = u32(e + 8);
        // Rejecting offsets inside the 8-byte file header also keeps 0 free as the failure value.
        return at >= 8 && at <= b_.size() && b_.size() - at >= 8 ? at : 0;
    }

    std::optional<double> rational(std::uint16_t tag) const {
        std::size_t at = rational_at(tag);
        if (at == 0) return std::nullopt;
        std::uint32_t numerator = u32(at), denominator = u32(at + 4);
        if (denominator == 0) return std::nullopt;
        return static_cast<double>(numerator) / denominator;
    }

    std::uint16_t unit() const {
        std::size_t e = entry(resolution_unit);
        if (e == 0 || u16(e + 2) != tiff_short) return tiff_unit_inch;  // the format's default
        return u16(e + 8);
    }

    bool big_endian() const { return big_; }

  private:
    std::uint16_t u16(std::size_t at) const {
        return big_ ? be16(b_.data() + at) : static_cast<std::uint16_t>(b_[at] | b_[at + 1] << 8);
    }
    std::uint32_t u32(std::size_t at) const { return big_ ? be32(b_.data() + at) : le32(b_.data() + at); }

    std::span<const std::uint8_t> b_;
    bool big_ = false;
    std::size_t first_ = 0, count_ = 0;
};

std::optional<Resolution> tiff_resolution(std::span<const std::uint8_t> b) {
    TiffDirectory directory(b);
    std::optional<double> x = directory.rational(x_resolution), y = directory.rational(y_resolution);
    if (!x || !y) return std::nullopt;
    Resolution r;
    switch (directory.unit()) {
        case tiff_unit_inch:
            r.unit = Resolution::Unit::inch;
            break;
        case tiff_unit_centimetre:
            r.unit = Resolution::Unit::centimetre;
            break;
        default:
            return std::nullopt;  // an aspect ratio only
    }
    r.x = clamp16(*x);
    r.y = clamp16(*y);
    // A fraction under one half, such as 1/3, rounds to 0 in clamp16 and counts as no resolution.
    if (r.x == 0 || r.y == 0) return std::nullopt;
    return r;
}

std::optional<Resolution> png_resolution(std::span<const std::uint8_t> b) {
    constexpr std::size_t signature = 8, chunk_head = 8, chunk_crc = 4;
    constexpr std::uint8_t unit_metre = 1;
    std::size_t at = signature;
    // In a file shorter than the signature the subtraction wraps to a huge number; the second test
    // then ends the loop before a read.
    while (b.size() - at >= chunk_head && at <= b.size()) {
        std::uint32_t length = be32(b.data() + at);
        const std::uint8_t* type = b.data() + at + 4;
        if (length > b.size() - at - chunk_head) return std::nullopt;
        if (std::memcmp(type, "pHYs", 4) == 0 && length >= 9) {
            const std::uint8_t* d = type + 4;
            if (d[8] != unit_metre) return std::nullopt;
            return from_per_metre(be32(d), be32(d + 4));
        }
        if (std::memcmp(type, "IDAT", 4) == 0) return std::nullopt;  // pHYs comes before the image data
        if (b.size() - at - chunk_head - length < chunk_crc) return std::nullopt;
        at += chunk_head + length + chunk_crc;
    }
    return std::nullopt;
}

std::optional<Resolution> jpeg_resolution(std::span<const std::uint8_t> b) {
    // SOI, then an APP0 segment: FF E0, length, "JFIF\0", version (2), unit, x and y density.
    constexpr std::size_t app0 = 2, fields = app0 + 4, unit_at = fields + 7;
    // unit_at comes to 13 and the densities end at byte 18, so this one size test covers the reads
    // below.
    if (b.size() < unit_at + 5 || b[app0] != 0xFF || b[app0 + 1] != 0xE0) return std::nullopt;
    if (std::memcmp(b.data() + fields, "JFIF\0", 5) != 0) return std::nullopt;
    std::uint16_t x = be16(b.data() + unit_at + 1), y = be16(b.data() + unit_at + 3);
    if (x == 0 || y == 0) return std::nullopt;
    switch (b[unit_at]) {
        case 1:
            return Resolution{Resolution::Unit::inch, x, y};
        case 2:
            return Resolution{Resolution::Unit::centimetre, x, y};
        default:
            return std::nullopt;
    }
}

bool code_is(std::string_view code, const char* name) {
    return code.substr(0, 4) == name;
}

}  // namespace

std::optional<Resolution> read_resolution(std::span<const std::uint8_t> bytes, std::string_view code) {
    if (code_is(code, "BMPF")) return bmp_resolution(bytes);
    if (code_is(code, "TIFF")) return tiff_resolution(bytes);
    if (code_is(code, "PNGF")) return png_resolution(bytes);
    if (code_is(code, "JPEG")) return jpeg_resolution(bytes);
    return std::nullopt;
}

std::pair<int, int> per_metre(const Resolution& r) {
    if (r.unit == Resolution::Unit::centimetre) return {r.x * centimetres_per_metre, r.y * centimetres_per_metre};
    // 96 per inch gives 96 / 0.0254 = 3779.53, rounded to 3780, which from_per_metre turns back
    // into 96.
    return {static_cast<int>(std::lround(r.x / metres_per_inch)), static_cast<int>(std::lround(r.y / metres_per_inch))};
}

bool write_tiff_resolution(std::vector<std::uint8_t>& tiff, const Resolution& r) {
    TiffDirectory directory(tiff);
    std::size_t x_at = directory.rational_at(x_resolution), y_at = directory.rational_at(y_resolution);
    std::size_t unit_entry = directory.entry(resolution_unit);
    if (x_at == 0 || y_at == 0 || unit_entry == 0) return false;
    bool big = directory.big_endian();
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        // i counts from the low byte up: 300 is 2C 01 00 00 in a little-endian file and 00 00 01
        // 2C in a big-endian one.
        for (int i = 0; i < 4; ++i) tiff[at + (big ? 3 - i : i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        tiff[at + (big ? 1 : 0)] = static_cast<std::uint8_t>(v);
        tiff[at + (big ? 0 : 1)] = static_cast<std::uint8_t>(v >> 8);
    };
    put32(x_at, r.x);
    put32(x_at + 4, 1);
    put32(y_at, r.y);
    put32(y_at + 4, 1);
    // The unit entry is rewritten whole except for its tag, since unit() ignores a value whose
    // type is not short.
    put16(unit_entry + 2, tiff_short);
    put32(unit_entry + 4, 1);
    put16(unit_entry + 8, r.unit == Resolution::Unit::centimetre ? tiff_unit_centimetre : tiff_unit_inch);
    put16(unit_entry + 10, 0);
    return true;
}

}  // namespace media
