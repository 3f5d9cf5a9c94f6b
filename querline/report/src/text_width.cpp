/*
 * Measures and cuts UTF-8 text by display columns or by characters. Runs of ASCII are passed eight
 * bytes at a time, since each byte there is one column; only other characters are decoded and
 * looked up in two range tables. decode() reports a malformed or cut-off sequence as a length of
 * 1, so each loop moves on by at least one byte. The functions share no changing state and can be
 * called in any order.
 */
#include "text_width.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace querline::report {
namespace {

// Both ends belong to the range. The tables below must stay sorted and free of overlaps, because
// in() searches them by halves.
struct Range {
    char32_t first;
    char32_t last;
};

// Characters that take no column of their own (combining marks, joiners, variation selectors).
constexpr Range zero_width[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0x302A, 0x302F},
    {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
};

// East Asian wide and full-width characters.
constexpr Range double_width[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Finds the first range that starts after c and tests the one before it. For 0x0301 that is 0x0300
// to 0x036F, a match; a value below the first range has none before it.
bool in(const Range* first, const Range* last, char32_t c) {
    auto found = std::upper_bound(first, last, c, [](char32_t v, const Range& r) { return v < r.first; });
    return found != first && c <= std::prev(found)->last;
}

// The bytes E4 B8 AD need 3: the lead byte gives 4, the next makes it 0x138 and the last 0x4E2D. A
// stray or missing continuation byte yields the raw byte with length 1.
char32_t decode(std::string_view text, size_t at, size_t& length) {
    auto byte = static_cast<uint8_t>(text[at]);
    size_t need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (need == 1 || at + need > text.size()) {
        length = 1;
        return byte;
    }
    char32_t c = byte & (0x7F >> need);
    for (size_t i = 1; i < need; ++i) {
        auto next = static_cast<uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return byte;
        }
        c = (c << 6) | (next & 0x3F);
    }
    length = need;
    return c;
}

// How many of the first `count` bytes are ASCII, eight bytes at a time.
size_t ascii_run(const char* text, size_t count) {
    size_t at = 0;
    for (; at + 8 <= count; at += 8) {
        uint64_t word;
        std::memcpy(&word, text + at, 8);
        // Some byte of this word has its high bit set; the byte loop below finds which one.
        if (word & 0x8080808080808080ull) break;
    }
    while (at < count && static_cast<uint8_t>(text[at]) < 0x80) ++at;
    return at;
}

}  // namespace

int char_width(std::string_view text, size_t at, size_t& length) {
    if (static_cast<uint8_t>(text[at]) < 0x80) {
        length = 1;
        return 1;
    }
    char32_t c = decode(text, at, length);
    // Not ASCII and yet one byte long means malformed input, whose value must not be looked up as
    // a character.
    if (length == 1) return 1;
    if (in(std::begin(zero_width), std::end(zero_width), c)) return 0;
    if (in(std::begin(double_width), std::end(double_width), c)) return 2;
    return 1;
}

int display_width(std::string_view text) {
    size_t at = ascii_run(text.data(), text.size());
    int width = static_cast<int>(at);
    while (at < text.size()) {
        if (static_cast<uint8_t>(text[at]) < 0x80) {
            ++width;
            ++at;
            continue;
        }
        size_t length = 0;
        width += char_width(text, at, length);
        at += length;
    }
    return width;
}

size_t prefix_fitting(std::string_view text, int columns, int& used) {
    // Most text is ASCII: one byte, one column.
    size_t room = std::min(text.size(), static_cast<size_t>(std::max(columns, 0)));
    size_t at = ascii_run(text.data(), room);
    // The shortcut holds only if no wider character follows. After "ab" a combining mark takes no
    // column, so it still belongs to a prefix of 2 columns and the slow walk must pick it up.
    if (at == room && (room == text.size() || static_cast<uint8_t>(text[room]) < 0x80)) {
        used = static_cast<int>(room);
        return room;
    }
    used = static_cast<int>(at);
    while (at < text.size()) {
        size_t length = 1;
        int width = static_cast<uint8_t>(text[at]) < 0x80 ? 1 : char_width(text, at, length);
        // A double-width character does not fit in one last free column, so used can end up one
        // below columns.
        if (used + width > columns) break;
        used += width;
        at += length;
    }
    return at;
}

bool printable_ascii(const char* text, size_t count) {
    auto plain_word = [](const char* at) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        return unprintable_bytes(word) == 0;
    };
    // The overlapping read below needs at least eight bytes; shorter text is checked byte by byte.
    if (count < 8) {
        for (size_t at = 0; at < count; ++at)
            if (static_cast<uint8_t>(text[at]) < 0x20 || static_cast<uint8_t>(text[at]) > 0x7E) return false;
        return true;
    }
    // Whole words, the last one overlapping the one before it.
    for (size_t at = 0; at + 8 < count; at += 8)
        if (!plain_word(text + at)) return false;
    return plain_word(text + count - 8);
}

// A combining mark counts as a character of its own here, and so does each malformed byte.
size_t prefix_characters(std::string_view text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) {
        size_t length = 1;
        if (static_cast<uint8_t>(text[at]) >= 0x80) char_width(text, at, length);
        at += length;
    }
    return at;
}

}  // namespace querline::report
