// The image-tags stream and the packed-bitmap reader.
#include "clipboard_formats.h"

#include <viewkit/viewkit.h>

#include <cstring>
#include <limits>
#include <new>

namespace viewkit::images {

namespace {

// Turns image tags into a big-endian byte stream and back, and reads packed device-independent
// bitmaps, whose fields are little-endian. Reading tags goes through a cursor that checks each
// step against the bytes left, and puts the results in client memory, which release_tags frees
// again, also after a failure halfway. For bitmaps, parse_dib does all the checking of sizes and
// leaves a PackedDib that points into the caller's block; read_row then relies on those checks, so
// the block must outlive the PackedDib.
constexpr uint8_t stream_version = 1;
constexpr uint8_t count_field_size = 2;
// Tag id 2 bytes, type 1, value count 4. The element size that follows is not included.
constexpr uint16_t fixed_tag_part = 7;
// Header byte, version and width of the count field take 1 byte each; the tag count and the length
// of the fixed part take 2 each.
constexpr std::size_t stream_header = 7;

// Width of one value as written to the stream. Unlike stored_size, it gives 1 for an unknown type,
// so such a tag can still be written as a run of zero bytes; the reader needs the 0 from
// stored_size to tell those types apart.
uint8_t element_size(uint16_t type) {
    switch (type) {
        case 3:
            return 2;
        case 4:
            return 4;
        case 5:
            return 8;
        default:
            return 1;
    }
}

/// Bytes one value takes in the record: bytes, text bytes, 16-bit, 32-bit, two 32-bit; 0 for other types.
std::size_t stored_size(uint16_t type) {
    switch (type) {
        case 1:
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
            return 4;
        case 5:
            return 8;
        default:
            return 0;
    }
}

// The highest byte goes first: 0x0102 in 2 bytes is written as 01, then 02.
void put_big(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

// Accepts any width. Zero bytes give 0, and beyond eight bytes the leading ones are shifted out,
// so the low 64 bits remain.
uint64_t get_big(const uint8_t* p, std::size_t bytes) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

/// A cursor over the block that refuses to move past its end.
struct Reader {
    const uint8_t* at;
    std::size_t left;
    bool take(std::size_t n, const uint8_t** out) {
        // Compares with the remaining count instead of moving the pointer first, so a huge n
        // cannot wrap the address. A refused step leaves the cursor where it was.
        if (n > left) return false;
        *out = at;
        at += n;
        left -= n;
        return true;
    }
};

uint32_t little32(const uint8_t* p) {
    // Each byte is widened before the shift; as a signed int, a top byte of 0x80 or more would not
    // fit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t little16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

/// A channel of a bit mask scaled to eight bits.
uint8_t channel(uint32_t pixel, uint32_t mask) {
    // Without this the loop below would search an empty mask for a set bit and never stop
    // properly.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint64_t top = mask >> shift;
    const uint64_t value = (pixel & mask) >> shift;
    // Adding half of top rounds to the nearest value. With mask 0x7C00, top is 31, and a channel
    // of 16 gives (4080 + 15) / 31 = 132, while 31 gives 255. The 64-bit type is needed because a
    // wide mask times 255 overflows 32 bits.
    return uint8_t((value * 255 + top / 2) / top);
}

bool contiguous(uint32_t mask) {
    if (!mask) return false;
    while (!(mask & 1)) mask >>= 1;
    // Once the low zeros are gone, a single run of ones shares no bit with its successor: 0x1F &
    // 0x20 is 0. A mask with a hole fails, as 5 & 6 is 4.
    return (mask & (mask + 1)) == 0;
}

}  // namespace

bool write_tags(const uiImageTags& tags, std::vector<uint8_t>& out) {
    // Adds up the exact length for the reservation. Each tag takes 7 fixed bytes, 1 for the
    // element size, and its values; one tag with three 16-bit values makes 7 + 8 + 6 = 21 bytes.
    std::size_t size = stream_header;
    for (uint16_t i = 0; i < tags.count; ++i)
        size += 8 + std::size_t(element_size(tags.tags[i].type)) * tags.tags[i].count;
    try {
        out.clear();
        out.reserve(size);
        out.push_back(uint8_t(tags.header));
        out.push_back(stream_version);
        out.push_back(count_field_size);
        put_big(out, tags.count, 2);
        put_big(out, fixed_tag_part, 2);
        for (uint16_t i = 0; i < tags.count; ++i) {
            const uiImageTag& tag = tags.tags[i];
            const uint8_t es = element_size(tag.type);
            put_big(out, tag.id, 2);
            out.push_back(uint8_t(tag.type));
            put_big(out, tag.count, 4);
            out.push_back(es);
            // Values may be null with a count above zero; zeros are then written, so that the
            // stream still has as many values as the count announces.
            const auto* values = static_cast<const uint8_t*>(tag.values);
            for (uint32_t v = 0; v < tag.count; ++v) {
                switch (tag.type) {
                    case 1:
                    case 2:
                        out.push_back(values ? values[v] : 0);
                        break;
                    case 3:
                        put_big(out, values ? static_cast<const uint16_t*>(tag.values)[v] : 0, 2);
                        break;
                    case 4:
                        put_big(out, values ? static_cast<const uint32_t*>(tag.values)[v] : 0, 4);
                        break;
                    case 5:
                        // Each value of this type is a pair of 32-bit numbers, so value v sits at
                        // 2 * v and 2 * v + 1.
                        put_big(out, values ? static_cast<const uint32_t*>(tag.values)[2 * v] : 0, 4);
                        put_big(out, values ? static_cast<const uint32_t*>(tag.values)[2 * v + 1] : 0, 4);
                        break;
                    default:
                        out.push_back(0);  // a type we cannot write: its count of zero bytes
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // The vector may have been cleared or partly filled by now, so its contents are of no use
        // after a false result.
        return false;
    }
    return true;
}

// Frees each value array, then the tag array, and resets the record, so a second call finds
// nothing to free. Null values are skipped, which lets it handle a record that was only partly
// filled; count must not exceed the number of initialised tags.
void release_tags(yvContext* context, uiImageTags& tags) {
    if (tags.tags) {
        for (uint16_t i = 0; i < tags.count; ++i)
            if (tags.tags[i].values) _UIAPCFR(context, tags.tags[i].values);
        _UIAPCFR(context, tags.tags);
    }
    tags = uiImageTags{};
}

uiStatus read_tags(yvContext* context, const uint8_t* data, std::size_t size, uiImageTags& tags) {
    // The result is cleared first and set only at the very end, so a caller never receives half a
    // record.
    tags = uiImageTags{};
    if (!data) return uiFailed;
    Reader in{data, size};
    const uint8_t* p = nullptr;
    if (!in.take(3, &p)) return uiFailed;
    const uint8_t header = p[0];
    const std::size_t count_size = p[2];
    if (count_size < 2) return uiFailed;
    if (!in.take(count_size, &p)) return uiFailed;
    const uint16_t count = uint16_t(get_big(p, 2));
    if (!in.take(2, &p)) return uiFailed;
    const uint16_t fixed = uint16_t(get_big(p, 2));
    // A longer fixed part is accepted, and the bytes beyond the seven known ones are skipped tag
    // by tag; a shorter one could not hold id, type and count.
    if (fixed < fixed_tag_part) return uiFailed;
    // Every tag takes at least its fixed part and the element-size byte.
    if (std::size_t(count) * (std::size_t(fixed) + 1) > in.left) return uiFailed;

    uiImageTags made{};
    made.header = header;
    if (count) {
        made.tags = static_cast<uiImageTag*>(_UIAPCAL(context, std::size_t(count) * sizeof(uiImageTag)));
        if (!made.tags) return uiNoMemory;
        // Zeroed so that release_tags finds null for values that have not been allocated yet.
        std::memset(made.tags, 0, std::size_t(count) * sizeof(uiImageTag));
    }
    auto fail = [&](uiStatus status) {
        release_tags(context, made);
        return status;
    };
    for (uint16_t i = 0; i < count; ++i) {
        made.count = uint16_t(i + 1);  // so that a failure frees what this tag made too
        uiImageTag& tag = made.tags[i];
        if (!in.take(7, &p)) return fail(uiFailed);
        tag.id = uint16_t(get_big(p, 2));
        tag.type = p[2];
        const uint32_t n = uint32_t(get_big(p + 3, 4));
        // Steps over whatever the fixed part has beyond seven bytes, which may be nothing, and
        // then takes the element size.
        if (!in.take(std::size_t(fixed - fixed_tag_part), &p) || !in.take(1, &p)) return fail(uiFailed);
        const std::size_t es = p[0];
        const std::size_t stored = stored_size(tag.type);
        // Values of width zero cannot be read, and a pair needs an even width to split into two
        // equal halves. With no values at all the width does not matter.
        if (n && (es == 0 || (tag.type == 5 && es % 2))) return fail(uiFailed);
        // Dividing what is left avoids the overflow that n * es could have, and keeps a false
        // count from causing a huge allocation.
        if (es && n > in.left / es) return fail(uiFailed);
        const uint8_t* values = nullptr;
        if (!in.take(std::size_t(n) * es, &values)) return fail(uiFailed);
        tag.count = n;
        // A tag without values keeps a null pointer.
        if (!n) continue;
        // Values of a type we do not know keep their room, as zeros, and are not read.
        const std::size_t room = std::size_t(n) * (stored ? stored : es);
        // The room depends on how the record holds a value, not on its width in the stream: three
        // values of type 3 written 4 bytes wide take 12 bytes there and 6 here.
        tag.values = _UIAPCAL(context, room);
        if (!tag.values) return fail(uiNoMemory);
        if (!stored) {
            std::memset(tag.values, 0, room);
            continue;
        }
        for (uint32_t v = 0; v < n; ++v) {
            // Steps by the stream's own width. Narrower values are widened, and wider ones keep
            // just the low bits that fit the type.
            const uint8_t* value = values + std::size_t(v) * es;
            switch (tag.type) {
                case 1:
                case 2:
                    static_cast<uint8_t*>(tag.values)[v] = uint8_t(get_big(value, es));
                    break;
                case 3:
                    static_cast<uint16_t*>(tag.values)[v] = uint16_t(get_big(value, es));
                    break;
                case 4:
                    static_cast<uint32_t*>(tag.values)[v] = uint32_t(get_big(value, es));
                    break;
                case 5:
                    // The first half of the element is one number and the second half the other;
                    // with a width of 8 these are 4 bytes each.
                    static_cast<uint32_t*>(tag.values)[2 * v] = uint32_t(get_big(value, es / 2));
                    static_cast<uint32_t*>(tag.values)[2 * v + 1] = uint32_t(get_big(value + es / 2, es / 2));
                    break;
            }
        }
    }
    made.count = count;
    // Ownership of the arrays passes to the caller, who gives them back through release_tags.
    tags = made;
    return uiOk;
}

uiStatus parse_dib(const uint8_t* data, std::size_t size, PackedDib& out) {
    constexpr uint32_t uncompressed = 0, bit_fields = 3;
    constexpr std::size_t info_header = 40, header_with_masks = 52;
    out = PackedDib{};
    // The fixed 40 bytes must be there before any field is read at its offset.
    if (!data || size < info_header) return uiFailed;
    const uint32_t header_size = little32(data);
    if (header_size < info_header || header_size > size) return uiFailed;
    const auto width = int32_t(little32(data + 4)), height = int32_t(little32(data + 8));
    const uint16_t planes = little16(data + 12), depth = little16(data + 14);
    const uint32_t compression = little32(data + 16), used = little32(data + 32);
    // Both sides are kept within 16 bits. That also rules out the lowest 32-bit height, which
    // could not be negated further down. A negative height is valid and means that the top row
    // comes first.
    if (planes != 1 || width <= 0 || width > std::numeric_limits<int16_t>::max() || height == 0 ||
        height < -std::numeric_limits<int16_t>::max() || height > std::numeric_limits<int16_t>::max())
        return uiFailed;
    std::size_t offset = header_size;
    switch (depth) {
        case 1:
        case 4:
        case 8:
        case 24:
            if (compression != uncompressed) return uiFailed;
            break;
        case 16:
        case 32:
            if (compression == bit_fields) {
                // Larger headers hold the masks; after a shorter one they follow it.
                const uint8_t* masks = data + info_header;
                if (header_size < header_with_masks) {
                    // The header was checked against size above, so this subtraction cannot wrap.
                    // The 12 bytes are three masks of 4 bytes.
                    if (size - header_size < 12) return uiFailed;
                    masks = data + header_size;
                    offset += 12;
                }
                for (int i = 0; i < 3; ++i) out.masks[i] = little32(masks + 4 * i);
                for (uint32_t m : out.masks)
                    if (!contiguous(m)) return uiFailed;
            } else if (compression == uncompressed) {
                if (depth == 16) {
                    // Without masks of its own, a 16-bit pixel has five bits a channel, and a
                    // 32-bit one eight bits a channel with the top byte ignored.
                    out.masks[0] = 0x7C00, out.masks[1] = 0x03E0, out.masks[2] = 0x001F;
                } else {
                    out.masks[0] = 0xFF0000, out.masks[1] = 0xFF00, out.masks[2] = 0xFF;
                }
            } else {
                return uiFailed;
            }
            break;
        default:
            return uiFailed;
    }
    // The colour entries: all that "colours used" says (or every index of the depth), and never more than the
    // depth can name; the rows begin right after them.
    uint64_t entries = used;
    if (depth <= 8) {
        const uint32_t most = 1u << depth;
        // A zero stands for the full table: 2, 16 or 256 entries at depths 1, 4 and 8. For deeper
        // pixels the entries are only stepped over.
        if (entries == 0) entries = most;
        if (entries > most) return uiFailed;
    }
    // Compared by division, so a large count from the header cannot overflow. Each entry takes 4
    // bytes.
    if (entries > (size - offset) / 4) return uiFailed;
    const uint8_t* colours = data + offset;
    offset += std::size_t(entries) * 4;
    out.width = width;
    out.height = height < 0 ? -height : height;
    out.top_down = height < 0;
    out.depth = depth;
    // Rows are padded to whole groups of 4 bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31)
    // / 32 * 4 gives 16 bytes.
    out.stride = (std::size_t(width) * depth + 31) / 32 * 4;
    // All rows must lie inside the block, since read_row does no checking of its own.
    if (uint64_t(out.stride) * uint64_t(out.height) > size - offset) return uiFailed;
    // Points into the caller's data; only the colour table below is copied, with its blue, green,
    // red order turned round.
    out.bits = data + offset;
    if (depth <= 8) {
        out.colours.resize(std::size_t(entries));
        for (std::size_t i = 0; i < out.colours.size(); ++i)
            out.colours[i] = Rgb8{colours[4 * i + 2], colours[4 * i + 1], colours[4 * i]};
    }
    return uiOk;
}

// Unpacks w pixels of row y, counted from the top, starting at column x0. Up to depth 8, row
// receives one colour index per pixel; deeper pixels give three bytes in red, green, blue order,
// so it must hold w or 3 * w bytes. The caller keeps y and x0 + w within the image.
void PackedDib::read_row(int y, int x0, int w, uint8_t* row) const {
    // Unless top_down is set, the last row is stored first: with a height of 10, row 0 is found at
    // stored row 9.
    const uint8_t* in = bits + std::size_t(top_down ? y : height - 1 - y) * stride;
    for (int i = 0; i < w; ++i) {
        const int x = x0 + i;
        switch (depth) {
            case 1:
                // The leftmost pixel is in the highest bit: x = 10 is byte 1, bit 5.
                row[i] = (in[x >> 3] >> (7 - (x & 7))) & 1;
                break;
            case 4:
                // Two pixels share a byte, the even column in the upper half.
                row[i] = (x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4;
                break;
            case 8:
                row[i] = in[x];
                break;
            case 24:
                // The file stores blue first, so the three bytes are swapped on the way out.
                row[3 * i] = in[3 * x + 2];
                row[3 * i + 1] = in[3 * x + 1];
                row[3 * i + 2] = in[3 * x];
                break;
            default: {
                // Only depths 16 and 32 get here, because parse_dib refuses the others; both pick
                // their channels out with the masks it set.
                const uint32_t pixel = depth == 16 ? little16(in + 2 * x) : little32(in + 4 * x);
                for (int c = 0; c < 3; ++c) row[3 * i + c] = channel(pixel, masks[c]);
            }
        }
    }
}

}  // namespace viewkit::images
