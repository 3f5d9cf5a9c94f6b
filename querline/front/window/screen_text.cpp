/*
 * Measures, cuts and searches UTF-8 text in screen cells. The column functions walk the text from
 * its start, decoding with next_character and adding widths through advance, because a tab's width
 * depends on the column where it begins. A column and a byte offset can therefore be converted
 * only by such a walk, whose cost grows with the line. find_text compares bytes instead and
 * returns a byte offset, which column_of turns into a column.
 */
#include "screen_text.h"

#include <algorithm>
#include <iterator>

namespace querline::window {

namespace {

struct Range {
    char32_t first, last;
};

// Both ends of a range are included. character_cells looks in zero_ranges before it looks here.
constexpr Range wide_ranges[] = {
    {0x1100, 0x115F},  {0x2E80, 0x303E},  {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},  {0xAC00, 0xD7A3},  {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},  {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

constexpr Range zero_ranges[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

template <std::size_t N>
bool in(const Range (&ranges)[N], char32_t c) {
    return std::any_of(std::begin(ranges), std::end(ranges), [c](Range r) { return c >= r.first && c <= r.last; });
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

// `at` must be below text.size(). For the bytes E2 82 AC, extra is 2 and the lead keeps its low
// four bits: 2, then 2 << 6 | 2 = 0x82, then 0x82 << 6 | 0x2C = 0x20AC, and `at` moves by 3. A cut
// or broken sequence moves it by 1, so a walk over the text still ends.
char32_t next_character(std::string_view text, std::size_t& at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // A lead of 0xF8 or more passed the 0xE0 test above and got two extra bytes; here it becomes a
    // single byte.
    if (lead >= 0xF8 || (lead >= 0x80 && lead < 0xC0)) extra = 0;
    if (extra == 0 || at + extra >= text.size()) {
        ++at;
        return lead;
    }
    char32_t c = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        c = (c << 6) | (byte & 0x3F);
    }
    at += extra + 1;
    return c;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

int character_cells(char32_t c) {
    if (c < 0x300) return 1;
    if (in(zero_ranges, c)) return 0;
    return in(wide_ranges, c) ? 2 : 1;
}

namespace {
int advance(int column, char32_t c) {
    // From column 5 a tab leads to 8, and from column 8 to 16, so it takes at least one cell.
    return c == '\t' ? (column / tab_cells + 1) * tab_cells : column + character_cells(c);
}
}  // namespace

int text_cells(std::string_view text) { return column_of(text, text.size()); }

int column_of(std::string_view text, std::size_t offset) {
    int column = 0;
    for (std::size_t at = 0; at < offset && at < text.size();) column = advance(column, next_character(text, at));
    return column;
}

std::size_t offset_of(std::string_view text, int column) {
    int cells = 0;
    std::size_t at = 0;
    while (at < text.size() && cells < column) cells = advance(cells, next_character(text, at));
    return at;
}

std::string_view head_within(std::string_view text, int cells) {
    int column = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = at;
        int after = advance(column, next_character(text, next));
        // The character that would cross the limit is left out whole; a combining mark after the
        // last one that fits adds no cells and stays.
        if (after > cells) break;
        column = after;
        at = next;
    }
    return text.substr(0, at);
}

std::string cell_range(std::string_view text, int first, int count) {
    std::string out;
    int column = 0;
    int end = first + count;
    for (std::size_t at = 0; at < text.size() && column < end;) {
        std::size_t start = at;
        char32_t c = next_character(text, at);
        int after = advance(column, c);
        // This also skips a combining mark standing exactly at `first`, since it belongs to the
        // character before the range.
        if (after <= first) {
            column = after;
            continue;
        }
        if (c == '\t' || column < first || after > end) {
            // A tab, or a wide character cut by the range's edge: blanks for the visible cells.
            int from = std::max(column, first), to = std::min(after, end);
            out.append(std::size_t(to - from), ' ');
        } else {
            out.append(text.substr(start, at - start));
        }
        column = after;
    }
    if (column < first) out.append(std::size_t(first - column), ' ');
    return out;
}

std::size_t find_text(std::string_view text, std::string_view pattern, std::size_t from, bool match_case) {
    if (pattern.empty() || from > text.size()) return std::string_view::npos;
    if (match_case) return text.find(pattern, from);
    // Only ASCII letters fold, one byte to one byte, so the offset found holds in the unfolded
    // text; other letters must match exactly.
    for (std::size_t at = from; at + pattern.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < pattern.size() && fold(text[at + i]) == fold(pattern[i])) ++i;
        if (i == pattern.size()) return at;
    }
    return std::string_view::npos;
}

}  // namespace querline::window
