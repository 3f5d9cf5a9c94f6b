/*
 * Converts the store's header, pages and records between the big-endian disk form and the memory
 * form. Both page directions meet in one routine that picks the work by page kind; index pages are
 * walked entry by entry, and in 'r' pages each record's typed values are turned as well. On
 * reading, a record's directory is checked in disk form before anything is converted by it. The
 * byte swaps are unconditional, so the memory form is taken to be little-endian. Nothing is kept
 * between calls: results go into the caller's buffers, and a failed conversion can leave them
 * partly filled.
 */
#include "format.h"

#include <cstring>
#include <initializer_list>

#include "bytes.h"

namespace objstore {

namespace {
constexpr int bad_kind = -104;
constexpr int unknown_kind = -106;
constexpr int damaged = -250;
constexpr int ramp_start = 48;
constexpr int ramp_end = 303;

// A directory word packs the type into its top five bits and the value's start into the low
// eleven: 0x5028 is type 10 at byte 40.
int value_type(uint16_t word) {
    return word >> 11;
}
int value_start(uint16_t word) {
    return word & 0x7FF;
}

// Turns one value of a record around in place, by its type. False where the value is narrower than its type needs.
bool swap_value(int type, uint8_t* v, size_t width) {
    switch (type) {
        case 1:
        case 4:
        case 7:
            // An empty value of a fixed-width type fails here too; a wider one passes, with only
            // its leading bytes turned.
            if (width < 2) return false;
            swap_in_place16(v);
            return true;
        case 2:
        case 5:
        case 8:
        case 9:
        case 18:
        case 19:
        case 23:
            if (width < 4) return false;
            swap_in_place32(v);
            return true;
        case 10:
            if (width < 8) return false;
            swap_in_place64(v);
            return true;
        case 16:
        case 27:
            // Only the leading 16-bit count has a byte order; the bytes after it stay as they are,
            // and a value too short for a count is accepted unchanged.
            if (width >= 2) swap_in_place16(v);
            return true;
        default:
            return true;
    }
}

// Types that no stored record holds: a record read with one is refused.
bool reserved_type(int type) {
    return type == 29 || type == 30 || type == 31;
}

}  // namespace

void header_to_disk(const Header& h, uint8_t* out) {
    // Byte 43 and bytes 303 to 511 are not written below, so this clearing is what gives them a
    // fixed value.
    std::memset(out, 0, header_bytes);
    std::memcpy(out, h.tag, 12);
    out[11] = 0;
    store_be32(out + 12, static_cast<uint32_t>(h.next_class));
    store_be32(out + 16, static_cast<uint32_t>(h.next_object));
    store_be32(out + 20, static_cast<uint32_t>(h.file_size));
    store_be32(out + 24, static_cast<uint32_t>(h.first_free));
    store_be16(out + 28, h.page_size);
    out[30] = h.letter;
    out[31] = h.levels;
    out[32] = h.duplicates;
    out[33] = h.logging;
    out[34] = h.shadowing;
    out[35] = h.commit_pending;
    // The mark 258 is 0x0102, so the disk holds 01 02; a header written in the other order reads
    // back as 513 and can be told apart.
    store_be16(out + 36, h.mark);
    std::memcpy(out + 38, h.signature, 5);
    store(out + 44, h.creator);  // kept in memory order
    // Bytes 48 to 302 get the values 0 to 254; header_from_disk does not read them.
    for (int i = ramp_start; i < ramp_end; ++i) out[i] = static_cast<uint8_t>(i - ramp_start);
}

// Copies the fields without judging them, so the caller must validate page size, file size and
// offsets before using them.
void header_from_disk(const uint8_t* in, Header& h) {
    std::memcpy(h.tag, in, 12);
    h.tag[11] = 0;
    h.next_class = static_cast<int32_t>(load_be32(in + 12));
    h.next_object = static_cast<int32_t>(load_be32(in + 16));
    h.file_size = static_cast<int32_t>(load_be32(in + 20));
    h.first_free = static_cast<int32_t>(load_be32(in + 24));
    h.page_size = load_be16(in + 28);
    h.letter = in[30];
    h.levels = in[31];
    h.duplicates = in[32];
    h.logging = in[33];
    h.shadowing = in[34];
    h.commit_pending = in[35];
    h.mark = load_be16(in + 36);
    std::memcpy(h.signature, in + 38, 5);
    h.creator = load<uint32_t>(in + 44);
}

bool valid_record(const uint8_t* record, size_t length, bool big_endian) {
    // The smallest record has no values: two leading bytes and the end word. This also makes
    // reading the count in byte 1 valid.
    if (length < 4) return false;
    size_t n = record[1];
    size_t directory_end = 2 + 2 * (n + 1);
    if (directory_end > length) return false;
    size_t previous = directory_end;
    for (size_t k = 0; k <= n; ++k) {
        uint16_t word = big_endian ? load_be16(record + 2 + 2 * k) : load<uint16_t>(record + 2 + 2 * k);
        // The last word is the end of the values and carries no type bits; convert_record uses it
        // whole, without masking.
        if (k == n && word > 0x7FF) return false;
        size_t start = value_start(word);
        // Equal starts are allowed and mean an empty value. With two values the directory ends at
        // 8, so starts 8 and 12 with end 20 pass, while an end of 10 fails.
        if (start < previous || start > length) return false;
        previous = start;
    }
    return true;
}

// Works in place, so after false the record may be half converted and must be discarded. Towards
// the disk the directory is used as it stands, so it must already hold together.
bool convert_record(uint8_t* record, size_t length, bool to_disk) {
    size_t n = record[1];
    auto word_at = [&](size_t k) { return load<uint16_t>(record + 2 + 2 * k); };
    if (to_disk) {
        // values first, while the directory is still in memory order
        for (size_t k = 0; k < n; ++k) {
            uint16_t word = word_at(k);
            size_t start = value_start(word);
            // A value ends where the next one starts, the last at the end word: starts 8 and 12
            // with end 20 give widths 4 and 8.
            size_t end = k + 1 == n ? word_at(n) : value_start(word_at(k + 1));
            if (!swap_value(value_type(word), record + start, end - start)) return false;
        }
        for (size_t k = 0; k <= n; ++k) swap_in_place16(record + 2 + 2 * k);
        return true;
    }
    // Here the directory is turned first, since the values can only be found through it.
    for (size_t k = 0; k <= n; ++k) swap_in_place16(record + 2 + 2 * k);
    for (size_t k = 0; k < n; ++k) {
        uint16_t word = word_at(k);
        size_t start = value_start(word);
        size_t end = k + 1 == n ? word_at(n) : value_start(word_at(k + 1));
        // Without the order check, end - start would wrap to a huge width and pass every width
        // test in swap_value.
        if (end < start || end > length || reserved_type(value_type(word))) return false;
        if (!swap_value(value_type(word), record + start, end - start)) return false;
    }
    return true;
}

namespace {

void header_fields(const uint8_t* from, uint8_t* to, bool to_disk) {
    for (int at : {0, 4}) store(to + at, swap32(load<uint32_t>(from + at)));
    store(to + 8, swap16(load<uint16_t>(from + 8)));
    to[12] = from[12];
    if (to_disk) {
        // Bytes 10 and 11 hold the pool slot's number, which means nothing on disk. On reading
        // they are left alone, for the caller to set.
        std::memset(to + 10, 0, 2);
        std::memset(to + 13, 0, 3);
    }
}

int index_page(char kind, const uint8_t* from, uint8_t* to, bool to_disk) {
    header_fields(from, to, to_disk);
    // Taken from whichever side is in machine order: the source when writing, the header just
    // converted when reading.
    size_t used = to_disk ? load<uint16_t>(from + used_at) : load<uint16_t>(to + used_at);
    if (used > 4080) return damaged;
    // The area past the bytes in use has no meaning (other writers may leave anything there); ours is zeros.
    // the area moves in one copy; entries are then converted in place
    std::memcpy(to + area_at, from + area_at, used);
    std::memset(to + area_at + used, 0, 4080 - used);
    size_t position = 0;
    while (position < used) {
        uint8_t* entry = to + area_at + position;
        if (used - position < 8) return damaged;
        size_t length = to_disk ? load<uint16_t>(entry + 4) : load_be16(entry + 4);
        size_t size = entry_size(length);
        // The length word counts its own two bytes, so less than 2 would make the payload size
        // wrap. The size check keeps the whole rounded entry inside the bytes in use.
        if (length < 2 || size > used - position) return damaged;
        swap_in_place32(entry);
        swap_in_place16(entry + 4);
        size_t payload = length - 2;
        // Clears the rounding bytes: length 13 has a payload of 11 in an entry of 20, leaving 3
        // bytes to zero.
        std::memset(entry + 6 + payload, 0, size - 6 - payload);
        // Payloads in 'R' pages are not taken as records and keep their bytes as they are.
        if (kind == 'r') {
            if (!to_disk && !valid_record(entry + 6, payload, true)) return damaged;
            if (!convert_record(entry + 6, payload, to_disk)) return damaged;
        }
        position += size;
    }
    return 1;
}

int convert(char kind, const uint8_t* from, uint8_t* to, bool to_disk) {
    // Kind 'o' defers to the page's own kind byte, which is the same in both forms. Any other kind
    // is applied without comparing it to that byte, so callers check it afterwards.
    if (kind == 'o') kind = static_cast<char>(from[kind_at]);
    switch (kind) {
        case 'r':
        case 'R':
            return index_page(kind, from, to, to_disk);
        case 'f':
            header_fields(from, to, to_disk);
            // On reading, the area of a free page is not filled, and the target keeps what it held
            // there.
            if (to_disk) std::memset(to + area_at, 0, 4080);
            return 1;
        case 'l':
            header_fields(from, to, to_disk);
            std::memcpy(to + area_at, from + area_at, 4080);
            return 1;
        case 'n':
            std::memcpy(to, from, 4096);
            return 1;
        case 'u':
            return bad_kind;
        default:
            return to_disk ? unknown_kind : damaged;
    }
}

}  // namespace

int page_to_disk(char kind, const uint8_t* page, uint8_t* out) {
    return convert(kind, page, out, true);
}
int page_from_disk(char kind, const uint8_t* in, uint8_t* page) {
    return convert(kind, in, page, false);
}

uint32_t version_number(const char* text) {
    if (std::strlen(text) < 8) return 0;
    auto digit = [](char c) { return c == '.' ? 0 : (c >= '0' && c <= '9' ? c - '0' : 0); };
    uint32_t groups[4];
    if (text[0] == '.') {
        for (int g = 0; g < 4; ++g) groups[g] = static_cast<uint32_t>(digit(text[2 * g]) * 10 + digit(text[2 * g + 1]));
    } else {
        for (int g = 0; g < 4; ++g) {
            int at = 2 * g;
            // A dot is skipped when two digits follow, so ".12" gives 12; in ".1." it stays and
            // counts as a leading zero, giving 1. The look-ahead reaches text[8] at most, which
            // the length check above makes readable.
            if (text[at] == '.' && text[at + 2] != '.') ++at;
            groups[g] = static_cast<uint32_t>(digit(text[at]) * 10 + digit(text[at + 1]));
        }
    }
    return (groups[0] << 24) | (groups[1] << 20) | (groups[2] << 12) | (groups[3] << 8);
}

// Undoes the packing field by field and ignores the low eight bits: 0x02102400 splits into 2, 1, 2
// and 4, giving 2000000 + 10000 + 200 + 4.
long version_display(uint32_t n) {
    return static_cast<long>((n >> 24) * 1000000 + ((n >> 20) & 15) * 10000 + ((n >> 12) & 255) * 100 +
                             ((n >> 8) & 15));
}

}  // namespace objstore
