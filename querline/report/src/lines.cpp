// Turning the current row, or a compute line, into physical lines: wrapping, word breaks, newlines inside
// values, folded line groups, and the one routine every report line passes through.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine.h"
#include "text_width.h"

namespace querline::report {
namespace {

// How much of a column's remaining text goes on this physical line.
struct Piece {
    size_t bytes = 0;
    int columns = 0;
    bool newline = false;  // the piece ends at a newline of the value
};

// With word wrapping, a piece that would cut a word ends after the last blank inside it (a word longer than the
// line is cut).
void break_at_word(std::string_view text, Piece& piece) {
    if (piece.bytes == 0 || piece.bytes >= text.size() || text[piece.bytes - 1] == ' ' || text[piece.bytes] == ' ')
        return;
    size_t blank = text.substr(0, piece.bytes).rfind(' ');
    if (blank != std::string_view::npos) {
        piece.bytes = blank + 1;
        piece.columns = display_width(text.substr(0, piece.bytes));
    }
}

Piece fit_piece(ReportColumn& column, int limit) {
    if (column.word_wrap) {
        while (column.remaining > 0 && column.display[column.printed] == ' ') {
            ++column.printed;
            --column.remaining;
        }
    }
    std::string_view text = column.display.substr(column.printed, column.remaining);
    Piece piece;
    const size_t room = std::min(text.size(), static_cast<size_t>(limit));
    // Most values are plain ASCII: one byte to a column and no newline. A byte after the room that is not
    // ASCII may be a mark that belongs to the last character, which the general way sees to.
    if (column.display_printable ||
        (printable_ascii(text.data(), room) && (room == text.size() || static_cast<uint8_t>(text[room]) < 0x80))) {
        piece.bytes = room;
        piece.columns = static_cast<int>(room);
        if (column.word_wrap) break_at_word(text, piece);
        return piece;
    }
    piece.bytes = prefix_fitting(text, limit, piece.columns);
    if (piece.bytes == 0 && !text.empty() && limit > 0) {
        // One character wider than the column: it still gets its own line rather than none.
        piece.bytes = prefix_characters(text, 1);
        piece.columns = display_width(text.substr(0, piece.bytes));
    }
    size_t newline = text.substr(0, piece.bytes).find('\n');
    if (newline != std::string_view::npos) {
        piece.bytes = newline + 1;
        piece.columns = display_width(text.substr(0, newline)) + 1;
        piece.newline = true;
        return piece;
    }
    if (column.word_wrap) break_at_word(text, piece);
    return piece;
}

// A fetched number already in plain form ("-12.5", "0.25", "7") that fits the width whole shows as that text,
// right-aligned, with no zero before the point: what writing the decimal within the width gives, without
// reading and writing the number again. False for anything else, which takes the general way.
// A number beyond what the report's decimal numbers hold (a double such as 1e300): in scientific form when
// the column has no mask and the form fits, else as the column's width of '#'. False for a text that is no
// number at all, which is shown as it is.
bool number_out_of_range(std::string_view text, int width, bool masked, std::string& out) {
    constexpr char overflow_mark = '#';
    std::string copy(text);
    char* end = nullptr;
    double number = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() || *end != '\0' || !std::isfinite(number)) return false;
    out.assign(static_cast<size_t>(std::max(width, 0)), overflow_mark);
    if (masked) return true;
    char shown[64];
    for (int decimals = std::min(width, 40); decimals >= 0; --decimals) {
        int length = std::snprintf(shown, sizeof shown, "%.*E", decimals, number);
        if (length > 0 && length <= width) {
            out.assign(static_cast<size_t>(width - length), ' ');
            out.append(shown, static_cast<size_t>(length));
            break;
        }
    }
    return true;
}

bool is_digit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// The sign and digits that show a fetched number in plain form ("-12.5" -> "-", "12.5"; "0.25" -> "", ".25"), when
// the number fits `width` whole; false for anything else.
[[gnu::always_inline]] inline bool plain_number_parts(std::string_view text, int width, std::string_view& sign,
                                                      std::string_view& digits) {
    constexpr size_t most_digits = 38;  // a decimal holds no more; a longer text would be rounded
    if (text.empty() || text.size() > most_digits + 1 || width < 1) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    const size_t whole_from = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    const size_t whole = i - whole_from;
    if (whole == 0 || (whole > 1 && text[whole_from] == '0')) return false;
    bool zero_whole = whole == 1 && text[whole_from] == '0';
    if (i < text.size()) {
        if (text[i] != '.') return false;
        const size_t fraction_from = ++i;
        while (i < text.size() && is_digit(text[i])) ++i;
        if (i != text.size() || i == fraction_from || text.back() == '0') return false;
    } else if (zero_whole) {
        if (whole_from == 1) return false;  // "-0"
        zero_whole = false;                 // zero itself shows as "0"
    }
    sign = text.substr(0, whole_from);
    digits = text.substr(zero_whole ? whole_from + 1 : whole_from);
    return sign.size() + digits.size() <= static_cast<size_t>(width);
}

// Writes a number's sign and digits at the right of `width` characters that are already blanks.
void put_right_aligned(char* field, int width, std::string_view sign, std::string_view digits) {
    char* put = field + (static_cast<size_t>(width) - sign.size() - digits.size());
    if (!sign.empty()) *put++ = '-';
    std::memcpy(put, digits.data(), digits.size());
}

// A fetched number in plain form with more decimals than `width` holds ("0.178571428571429" in 10), whose first
// digits still fit: rounded half up to the places that fill the width exactly, which is what writing the decimal
// within the width shows. False, having written nothing of use, where that would take more care: a whole part that
// leaves no room for a decimal, a small number that may show better in scientific form, or a rounding that ends on
// a zero (the decimal is written without it) or carries.
[[gnu::always_inline]] inline bool rounded_plain_number(std::string_view text, int width, char* out) {
    constexpr size_t most_digits = 38;        // a decimal holds no more; a longer text would be rounded
    constexpr size_t most_leading_zeros = 3;  // of a fraction below 1: fixed form keeps more digits than scientific
    if (text.size() < 3 || text.size() > most_digits + 1) return false;
    const size_t whole_from = text[0] == '-' ? 1 : 0;
    size_t i = whole_from;
    while (i < text.size() && is_digit(text[i])) ++i;
    const size_t whole = i - whole_from;
    if (whole == 0 || i == text.size() || text[i] != '.' || (whole > 1 && text[whole_from] == '0')) return false;
    const size_t fraction_from = i + 1;
    for (i = fraction_from; i < text.size(); ++i)
        if (!is_digit(text[i])) return false;
    const bool zero_whole = whole == 1 && text[whole_from] == '0';
    const int room = width - static_cast<int>(whole_from);
    const int places = room - (zero_whole ? 0 : static_cast<int>(whole)) - 1;
    const size_t fraction = text.size() - fraction_from;
    if (places < 1 || fraction <= static_cast<size_t>(places)) return false;
    if (zero_whole) {
        size_t zeros = 0;
        while (zeros < fraction && text[fraction_from + zeros] == '0') ++zeros;
        if (zeros > most_leading_zeros) return false;
    }
    char* at = out;
    if (whole_from == 1) *at++ = '-';
    if (!zero_whole) at = std::copy_n(text.data() + whole_from, whole, at);
    *at++ = '.';
    at = std::copy_n(text.data() + fraction_from, places, at);
    char& last = at[-1];
    if (text[fraction_from + static_cast<size_t>(places)] >= '5') {
        if (last == '9') return false;
        ++last;
    }
    return last != '0';
}

char* resized(std::string& text, int size) {
    text.resize(static_cast<size_t>(size));
    return text.data();
}

bool plain_number_in_width(std::string_view text, int width, std::string& out) {
    std::string_view sign, digits;
    if (!plain_number_parts(text, width, sign, digits)) return false;
    // Written in place: the text keeps its room from row to row.
    out.resize(static_cast<size_t>(width));
    std::memset(out.data(), ' ', static_cast<size_t>(width) - sign.size() - digits.size());
    put_right_aligned(out.data(), width, sign, digits);
    return true;
}

}  // namespace

bool ReportEngine::Impl::single_line_layout() const {
    if (columns_.empty()) return false;
    for (size_t c = 0; c + 1 < columns_.size(); ++c)
        if (columns_[c].ends_group) return false;
    return true;
}

char* ReportEngine::Impl::blank_single_line() {
    // A byte is a column and no value passes the line's end, so the line fits LINESIZE bytes. It starts as blanks,
    // which the values then cover.
    const size_t line_size = size_t(settings_.line_size);
    if (single_line_.size() < line_size + 1) single_line_.resize(line_size + 1);
    std::memset(single_line_.data(), ' ', line_size);
    return single_line_.data();
}

[[gnu::always_inline]] inline bool ReportEngine::Impl::place_in_line(const ReportColumn& column, char* line, int& at) {
    const int position = column.from_start ? column.column_start : column.value_position;
    const int limit = std::min(column.display_width - (position - column.column_start), settings_.line_size - position);
    if (limit <= 0 || !column.display_printable || column.word_wrap || column.display.size() > size_t(limit))
        return false;
    at = std::max(at, position);
    std::memcpy(line + at, column.display.data(), column.display.size());
    at += static_cast<int>(column.display.size());
    return true;
}

inline void ReportEngine::Impl::show_value(ReportColumn& column) {
    column.printed = 0;
    column.in_break_line = false;
    column.display_printable = false;
    if (!column.is_null) {
        column.from_start = false;
        if (column.is_number) {
            if (!column.mask && plain_number_in_width(column.value, column.number_width, column.number_text)) {
                column.display = column.number_text;
                column.display_printable = true;  // digits, a sign, a point and blanks
            } else if (!column.mask && column.number_width > 0 &&
                       rounded_plain_number(column.value, column.number_width,
                                            resized(column.number_text, column.number_width))) {
                column.display = column.number_text;
                column.display_printable = true;
            } else if (auto number = value::Decimal::parse(column.value)) {
                format_number(column, number.value, column.number_text);
                column.display = column.number_text;
                column.display_printable = printable_ascii(column.display.data(), column.display.size());
            } else if (number_out_of_range(column.value, column.number_width, column.mask.has_value(),
                                           column.number_text)) {
                column.display = column.number_text;
            } else {
                column.display = column.value;
            }
        } else {
            column.display = column.value;
            column.display_printable = column.value_printable;
        }
    } else {
        column.from_start = true;
        column.display = column.null_text;
    }
    column.remaining = column.display.size();
}

void ReportEngine::Impl::print_row() {
    // The usual row is laid into the line as each value is made ready: a number in plain form is written where it
    // shows, with no copy of its own, and each column is left as printed. Should a value not suit that way, the
    // columns before it are set back and the row takes the general way.
    const bool headings_first = settings_.embedded && embedded_start_ && settings_.heading;
    const bool show_duplicates = top_of_page_ || (settings_.page_size != 0 && lines_left_ - bottom_lines() <= 0);
    bool single = !headings_first && one_line_group_;
    char* line = single ? blank_single_line() : nullptr;
    int at = 0;
    for (size_t c = 0; c < columns_.size(); ++c) {
        ReportColumn& column = columns_[c];
        const bool shown = single && !column.hidden && !(column.duplicate && !show_duplicates);
        if (shown && column.is_number && !column.is_null && !column.mask && !column.word_wrap) {
            const int position = column.value_position;
            const int limit =
                std::min(column.display_width - (position - column.column_start), settings_.line_size - position);
            std::string_view sign, digits;
            const bool fits = column.number_width <= limit;
            const bool whole = fits && plain_number_parts(column.value, column.number_width, sign, digits);
            // A rounded number is written whole where it shows (a failed try leaves at most the width written,
            // which whatever shows there instead covers).
            if (whole ||
                (fits && rounded_plain_number(column.value, column.number_width, line + std::max(at, position)))) {
                at = std::max(at, position);
                if (whole) put_right_aligned(line + at, column.number_width, sign, digits);
                column.display = std::string_view(line + at, static_cast<size_t>(column.number_width));
                at += column.number_width;
                column.in_break_line = false;
                column.display_printable = true;
                column.from_start = false;
                column.printed = column.display.size();
                column.remaining = 0;
                continue;
            }
        }
        show_value(column);
        if (!shown) continue;
        if (column.remaining > 0 && !place_in_line(column, line, at)) {
            single = false;
            set_back_single_line(c, show_duplicates);
            continue;
        }
        column.from_start = false;
        column.printed = column.display.size();
        column.remaining = 0;
    }
    if (single) {
        emit_single_line(show_duplicates, line, at);
    } else {
        if (headings_first) {
            print_headings();
            embedded_start_ = false;
        }
        // A row that was begun in the line needs the line as it stands: its numbers are there.
        print_columns(false, !headings_first);
    }
    if (settings_.record_separator == ReportSettings::RecordSeparator::each) put_separator();
}

void ReportEngine::Impl::set_back_single_line(size_t end, bool show_duplicates) {
    for (size_t c = 0; c < end; ++c) {
        ReportColumn& column = columns_[c];
        if (column.hidden || (column.duplicate && !show_duplicates)) continue;
        column.from_start = column.is_null;  // as show_value left it
        column.printed = 0;
        column.remaining = column.display.size();
    }
}

void ReportEngine::Impl::finish_single_line(bool show_duplicates, char* line, int at) {
    // The row is printed: what the general way leaves in its columns.
    for (ReportColumn& column : columns_) {
        if (column.hidden || (column.duplicate && !show_duplicates)) continue;
        column.from_start = false;
        column.printed = column.display.size();
        column.remaining = 0;
    }
    emit_single_line(show_duplicates, line, at);
}

void ReportEngine::Impl::emit_single_line(bool show_duplicates, char* line, int at) {
    line[at] = '\n';
    if (start_line(1)) {
        hand_over(std::string_view(line, size_t(at) + 1), at);
        ++rows_printed_;
    }
    if (!accumulators_.empty()) accumulate(true);
    if (show_duplicates) top_of_page_ = false;
}

bool ReportEngine::Impl::print_single_line(bool show_duplicates) {
    if (!one_line_group_) return false;
    char* line = blank_single_line();
    int at = 0;
    for (const ReportColumn& column : columns_) {
        if (column.hidden || (column.duplicate && !show_duplicates) || column.remaining == 0) continue;
        if (!place_in_line(column, line, at)) return false;
    }
    finish_single_line(show_duplicates, line, at);
    return true;
}

void ReportEngine::Impl::print_columns(bool break_output, bool single_line_tried) {
    const int line_size = settings_.line_size;
    bool show_duplicates =
        !break_output && (top_of_page_ || (settings_.page_size != 0 && lines_left_ - bottom_lines() <= 0));
    if (!break_output && !single_line_tried && print_single_line(show_duplicates)) return;
    int physical = 0;
    size_t group_start = 0;
    while (group_start < columns_.size()) {
        size_t group_end = group_start;
        while (group_end + 1 < columns_.size() && !columns_[group_end].ends_group) ++group_end;
        bool more = true;
        while (more) {
            more = false;
            line_.clear();
            int at = 0;
            for (size_t c = group_start; c <= group_end; ++c) {
                ReportColumn& column = columns_[c];
                if (column.hidden) continue;
                if (break_output ? !column.in_break_line : (column.duplicate && !show_duplicates)) continue;
                int position = column.from_start ? column.column_start : column.value_position;
                column.from_start = false;
                if (column.remaining == 0) continue;
                int limit = std::min(column.display_width - (position - column.column_start), line_size - position);
                if (limit <= 0) {
                    column.remaining = 0;
                    continue;
                }
                Piece piece = fit_piece(column, limit);
                if (piece.bytes == 0) continue;
                if (position > at) line_.append(static_cast<size_t>(position - at), ' ');
                std::string_view text = column.display.substr(column.printed, piece.bytes);
                if (piece.newline) {
                    line_.append(text.substr(0, text.size() - 1));
                    line_ += ' ';
                } else {
                    line_.append(text);
                }
                at = std::max(at, position) + piece.columns;
                column.printed += piece.bytes;
                column.remaining -= piece.bytes;
                if (column.word_wrap)
                    while (column.remaining > 0 && column.display[column.printed] == ' ') {
                        ++column.printed;
                        --column.remaining;
                    }
                if (column.remaining > 0 && column.wraps)
                    more = true;
                else
                    column.remaining = 0;
            }
            const bool printed = put_row_line(at);
            ++physical;
            if (physical == 1 && !break_output) {
                if (printed) ++rows_printed_;
                accumulate(true);
            }
        }
        group_start = group_end + 1;
    }
    if (!break_output && physical > 1 && settings_.record_separator == ReportSettings::RecordSeparator::wrapped)
        put_separator();
    if (show_duplicates) top_of_page_ = false;
}

void ReportEngine::Impl::put_separator() {
    if (settings_.page_size != 0 && lines_left_ - bottom_lines() - 1 < 0) {
        separator_pending_ = true;
        return;
    }
    put_line(separator_line(), 1);
}

bool ReportEngine::Impl::start_line(int count) {
    if (host_.interrupted()) return false;
    if (separator_pending_) {
        separator_pending_ = false;
        put_line(separator_line(), 1);
    }
    count_lines(count);
    if (headings_due_) {
        in_page_change_ = true;
        headings_due_ = false;
        if (!embedded_start_ && lines_left_ >= 1 && !columns_.empty() && report_active_) print_headings();
        while (carried_lines_ > 0) {
            --carried_lines_;
            put_line("", 1);
        }
        in_page_change_ = false;
    }
    return true;
}

void ReportEngine::Impl::put_line(std::string_view line, int count) {
    if (!start_line(count)) return;
    print_buffer_.clear();
    int used = 0;
    print_buffer_.append(line.substr(0, prefix_fitting(line, settings_.line_size, used)));
    end_line(print_buffer_, used);
}

bool ReportEngine::Impl::put_row_line(int width) {
    if (width > settings_.line_size) {
        put_line(line_, 1);
        return !host_.interrupted();
    }
    if (!start_line(1)) return false;
    end_line(line_, width);
    return true;
}

void ReportEngine::Impl::end_line(std::string& line, int width) {
    if (std::memchr(line.data(), '\0', line.size())) std::replace(line.begin(), line.end(), '\0', ' ');
    line += '\n';
    hand_over(line, width);
}

void ReportEngine::Impl::hand_over(std::string_view line, int width) {
    // Lines are as wide as LINESIZE; the host adds the blanks where they are kept.
    host_.print_line(line, static_cast<size_t>(settings_.line_size - width));
    if (!settings_.heading && settings_.embedded) embedded_start_ = false;
}

std::string_view ReportEngine::Impl::separator_line() {
    size_t width = static_cast<size_t>(settings_.line_size);
    if (separator_.size() != width || (width > 0 && separator_[0] != settings_.record_separator_char))
        separator_.assign(width, settings_.record_separator_char);
    return separator_;
}

void ReportEngine::Impl::put_blank_lines(int count) {
    for (int i = 0; i < count; ++i) put_line("", 1);
}

}  // namespace querline::report
