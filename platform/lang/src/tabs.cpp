#include <platform/lang/convert.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace lang {

namespace {

constexpr int tab_width = 8;
constexpr std::uint64_t ones = 0x0101010101010101ull;
constexpr std::uint64_t highs = 0x8080808080808080ull;
constexpr std::uint64_t blanks = ones * ' ';

int next_stop(int column) {
    return (column / tab_width + 1) * tab_width;
}

std::uint64_t eight_bytes(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Index of the lowest byte whose high bit is set in a mask of high bits (little-endian byte order).
std::size_t first_marked(std::uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little)
        return std::size_t(std::countr_zero(marks)) / 8;
    else
        return std::size_t(std::countl_zero(marks)) / 8;
}

// Where the run of blanks that starts at `pos` ends.
std::size_t end_of_blanks(std::string_view line, std::size_t pos) {
    for (; pos + 8 <= line.size(); pos += 8) {
        const std::uint64_t others = eight_bytes(line.data() + pos) ^ blanks;
        if (others) {
            // Turn each byte that is not a blank into a high bit: a byte of others is then nonzero.
            const std::uint64_t marks = (((others & ~highs) + ~highs) | others) & highs;
            return pos + first_marked(marks);
        }
    }
    while (pos < line.size() && line[pos] == ' ') ++pos;
    return pos;
}

bool printable(unsigned char byte) {
    return byte > ' ' && byte < 0x7F;
}

// Where the run of printable ASCII characters other than the blank ("!" to "~") that starts at `pos` ends.
std::size_t end_of_printable(std::string_view line, std::size_t pos) {
    for (; pos + 8 <= line.size(); pos += 8) {
        const std::uint64_t word = eight_bytes(line.data() + pos);
        const std::uint64_t below = (word - ones * 0x21) & ~word;  // a byte under "!" borrows
        const std::uint64_t above = (word + ones) | word;          // a byte over "~" reaches 0x80
        if (const std::uint64_t marks = (below | above) & highs) return pos + first_marked(marks);
    }
    while (pos < line.size() && printable(static_cast<unsigned char>(line[pos]))) ++pos;
    return pos;
}

// The high bit of each byte of a word that is neither a printable ASCII character nor a blank; exact in telling
// whether there is any.
std::uint64_t unplain_bytes(std::uint64_t word) {
    const std::uint64_t below = (word - ones * 0x20) & ~word;  // a byte under the blank borrows
    const std::uint64_t above = (word + ones) | word;          // a byte over "~" reaches 0x80
    return (below | above) & highs;
}

bool plain_byte(unsigned char byte) {
    return byte >= ' ' && byte < 0x7F;
}

// The blanks that end a stretch between two stops become one tab when there are at least two of them, as in the
// general loop. For a line of printable ASCII characters and blanks, where a byte is a column, in one pass that
// gives up (nullopt) at the first byte of another kind, leaving the line to the general loop.
std::optional<std::size_t> plain_blanks_to_tabs(char* first, std::string_view line, int start_column) {
    std::size_t end = line.size();
    while (end > 0 && line[end - 1] == ' ') --end;  // blanks that end the line are dropped
    char* put = first;
    std::size_t pos = 0;
    auto stretch = [&](std::size_t length) {
        std::size_t blanks = 0;
        while (blanks < length && line[pos + length - 1 - blanks] == ' ') ++blanks;
        const std::size_t kept = blanks >= 2 ? length - blanks : length;
        for (std::size_t i = 0; i < kept; ++i) {
            if (!plain_byte(static_cast<unsigned char>(line[pos + i]))) return false;
            put[i] = line[pos + i];
        }
        put += kept;
        if (blanks >= 2) *put++ = '\t';
        pos += length;
        return true;
    };
    const std::size_t to_stop = std::size_t(next_stop(start_column) - start_column);
    if (to_stop < std::size_t(tab_width) && to_stop <= end && !stretch(to_stop)) return std::nullopt;
    for (; pos + tab_width <= end; pos += tab_width) {
        const std::uint64_t word = eight_bytes(line.data() + pos);
        if (unplain_bytes(word)) return std::nullopt;
        // The whole stretch goes out; a tab then takes the place of the blanks that end it.
        std::memcpy(put, &word, tab_width);
        const std::uint64_t others = word ^ blanks;
        // The stretch ends in two blanks or more exactly when its last two bytes are blanks; only then are they
        // counted.
        const std::uint64_t last_two = std::endian::native == std::endian::little ? others >> 48 : others & 0xFFFF;
        if (last_two != 0) {
            put += tab_width;
            continue;
        }
        std::size_t trailing;
        if constexpr (std::endian::native == std::endian::little)
            trailing = others ? std::size_t(std::countl_zero(others)) / 8 : tab_width;
        else
            trailing = others ? std::size_t(std::countr_zero(others)) / 8 : tab_width;
        put += tab_width - trailing;
        *put++ = '\t';
    }
    for (; pos < end; ++pos) {
        if (!plain_byte(static_cast<unsigned char>(line[pos]))) return std::nullopt;
        *put++ = line[pos];
    }
    return std::size_t(put - first);
}

}  // namespace

std::size_t blanks_to_tabs_into(char* first, std::string_view line, const Charset& charset, int start_column) {
    if (charset.ascii_based())
        if (std::optional<std::size_t> length = plain_blanks_to_tabs(first, line, start_column)) return *length;
    char* put = first;
    char* kept = first;  // the end of the result up to its last character that is not a blank or tab
    int column = start_column;
    int pending_blanks = 0;  // blanks read but not yet written
    const bool ascii = charset.ascii_based();
    auto flush_blanks = [&] {
        for (; pending_blanks > 0; --pending_blanks) *put++ = ' ';
    };

    for (std::size_t pos = 0; pos < line.size();) {
        const auto byte = static_cast<unsigned char>(line[pos]);
        if (ascii && byte == ' ') {
            // A run of blanks: a tab for each stop it reaches, a blank when only one blank reaches the first.
            const std::size_t end = end_of_blanks(line, pos + 1);
            if (end == line.size()) break;  // blanks that end the line are dropped
            const int last_column = column + int(end - pos);
            pos = end;
            int stop = next_stop(column);
            if (stop <= last_column) {
                *put++ = stop - (column - pending_blanks) >= 2 ? '\t' : ' ';
                for (stop += tab_width; stop <= last_column; stop += tab_width) *put++ = '\t';
                pending_blanks = last_column - (stop - tab_width);
            } else {
                pending_blanks += last_column - column;
            }
            column = last_column;
            continue;
        }
        if (ascii && printable(byte)) {
            flush_blanks();
            const std::size_t end = end_of_printable(line, pos + 1);
            std::memcpy(put, line.data() + pos, end - pos);
            put += end - pos;
            column += int(end - pos);
            pos = end;
            kept = put;
            continue;
        }
        if (ascii && byte < 0x80 && byte != '\t') {  // a control character takes no column
            flush_blanks();
            *put++ = char(byte);
            ++pos;
            kept = put;
            continue;
        }
        const std::size_t length = charset.char_length(line, pos);
        const std::string_view character = line.substr(pos, length);
        pos += length;
        if (character == " ") {
            ++pending_blanks;
            ++column;
            if (column % tab_width == 0) {
                *put++ = pending_blanks >= 2 ? '\t' : ' ';
                pending_blanks = 0;
            }
            continue;
        }
        flush_blanks();
        if (character == "\t") {
            column = next_stop(column);
            *put++ = '\t';
            continue;
        }
        column += charset.char_width(character);
        std::memcpy(put, character.data(), character.size());
        put += character.size();
        kept = put;
    }
    return std::size_t(kept - first);
}

void append_blanks_to_tabs(std::string& out, std::string_view line, const Charset& charset, int start_column) {
    const std::size_t base = out.size();
    out.resize(base + line.size());
    out.resize(base + blanks_to_tabs_into(out.data() + base, line, charset, start_column));
}

std::string blanks_to_tabs(std::string_view line, const Charset& charset, int start_column) {
    std::string result;
    append_blanks_to_tabs(result, line, charset, start_column);
    return result;
}

}  // namespace lang
