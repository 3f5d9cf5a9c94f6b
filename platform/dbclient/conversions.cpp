// Conversions between caller buffers and engine values.
#include "conversions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>

#include <platform/value/date_time.h>

#include "dates.h"
#include "platform/dbclient/errors.h"

namespace dbclient {
namespace {

// Carries values both ways between engine rows and the caller's Slot buffers. store_value writes
// one value into one element: it deals with nulls, tries store_quick for text and number buffers,
// and otherwise converts by the slot's type. view_value reads an element back as a value that
// mostly points into the buffer, and load_value makes that value stand alone. Numbers pass through
// one plain form, made by normalize_number and recognised without copying by plain_number_form.
// Lengths, indicators and codes are kept per element beside the data.
std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        text.push_back(digits[c >> 4]);
        text.push_back(digits[c & 0xF]);
    }
    return text;
}

std::string real_text(double value) {
    char buffer[64];
    // to_chars writes the shortest text that reads back as the same double, often with an
    // exponent; normalize_number spells it out, so 1e+22 becomes a 1 and 22 zeros. Infinity and
    // NaN come out as letters, fail there and give "0".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return normalize_number(std::string_view(buffer, static_cast<size_t>(end - buffer))).value_or("0");
}

// Low byte first, written byte by byte, so neither the machine's byte order nor the alignment of
// the buffer matters: 0x1234 is stored as 34 12.
void put_u16(unsigned char* at, size_t value) {
    at[0] = static_cast<unsigned char>(value & 0xFF);
    at[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
size_t get_u16(const unsigned char* at) {
    return static_cast<size_t>(at[0] | (at[1] << 8));
}
void put_u32(unsigned char* at, size_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}
size_t get_u32(const unsigned char* at) {
    // Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as an int
    // would reach the sign bit.
    return static_cast<size_t>(at[0]) | (static_cast<size_t>(at[1]) << 8) | (static_cast<size_t>(at[2]) << 16) |
           (static_cast<size_t>(at[3]) << 24);
}

// A number's text for a number buffer of `room` characters: a plain text too long for it (the digits of
// 1e300) becomes the shortest scientific text of the same double, so that the value is not cut.
std::string_view number_for_room(std::string_view text, size_t room, std::span<char> scratch) {
    // With a room of 21, the 301 digits of 1e300 become "1e+300". A long text of digits keeps only
    // what a double holds: 30 digits in a room of 25 end as 17 and an exponent. The result may
    // point into `scratch`, which must live as long as it is used, and may still exceed a very
    // small room.
    if (text.size() <= room) return text;
    // strtod needs a closing zero, which a view does not promise.
    std::string copy(text);
    char* end = nullptr;
    double number = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str()) return text;
    auto [written, ec] = std::to_chars(scratch.data(), scratch.data() + scratch.size(), number);
    if (ec != std::errc()) return text;
    return std::string_view(scratch.data(), static_cast<size_t>(written - scratch.data()));
}

// Copied with memcpy because a caller's buffer need not be aligned for T. The bytes stand in the
// machine's own order, unlike those of put_u16 and put_u32.
template <typename T>
void put_native(unsigned char* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// True when normalize_number would give the text back unchanged: an optional '-', a whole part without leading
// zeros, and a fraction without trailing zeros; never "-0".
bool is_plain_number(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    const size_t whole_from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const size_t whole_digits = i - whole_from;
    // Refuses "007" and ".5" but lets "0.5" through, whose whole part is a single zero.
    if (whole_digits == 0 || (whole_digits > 1 && text[whole_from] == '0')) return false;
    if (i == text.size()) return !(negative && whole_digits == 1 && text[whole_from] == '0');
    if (text[i] != '.') return false;
    const size_t fraction_from = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // Refuses "12." for want of a digit after the point, and "12.50" for its closing zero.
    return i == text.size() && i > fraction_from && text.back() != '0';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A number in plain form, also one written with zeros closing its fraction ("12.50", "3.00", "7."), as engines write
// numbers of a fixed scale, without those zeros; nullopt for any other form, which the general path handles.
// One pass: this runs for every fetched number.
std::optional<std::string_view> plain_number_form(std::string_view text) {
    // The result is a prefix of `text`, so no memory is needed; view_value relies on this when it
    // keeps the buffer's address and only shortens the length.
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    const size_t whole_from = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    const size_t whole_digits = i - whole_from;
    if (whole_digits == 0 || (whole_digits > 1 && text[whole_from] == '0')) return std::nullopt;
    // `end` starts after the whole part and moves only past fraction digits that are not zero.
    // "12.50" ends after the 5 and gives "12.5"; in "3.00" it never moves, which drops the point
    // as well and gives "3".
    size_t end = i;
    if (i < text.size()) {
        if (text[i] != '.') return std::nullopt;
        ++i;
        while (i < text.size() && is_digit(text[i])) {
            if (text[i] != '0') end = i + 1;  // the fraction ends at its last digit that is not a zero
            ++i;
        }
        if (i != text.size()) return std::nullopt;
    }
    // "-0.00" has shrunk to "-0" by now and goes to normalize_number, which drops the sign; "-0.5"
    // has a later end and passes.
    if (negative && whole_digits == 1 && text[whole_from] == '0' && end == whole_from + 1) return std::nullopt;  // "-0"
    return text.substr(0, end);
}

// Gives -1 unless both characters are digits. The caller must know that `at + 1` lies inside the
// text.
int two_digits(std::string_view text, size_t at) {
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

struct PlainDate {
    // The zeros matter: a text with only a date leaves the time at midnight, and one without
    // seconds leaves them at 0.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, as it picks an entry of the table.
int days_in_month(int year, int month) {
    constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

// Reads an engine's date text of the plain forms "YYYY-MM-DD", "YYYY-MM-DD HH:MM" and "YYYY-MM-DD HH:MM:SS" into
// fields that make a valid date and time (the ones DateTime::from_fields takes); nullopt for any other form,
// which the general path handles.
std::optional<PlainDate> plain_date(std::string_view text) {
    // The three lengths are tested first because the fixed positions read below depend on them.
    if (text.size() != 10 && text.size() != 16 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    const int century = two_digits(text, 0), years = two_digits(text, 2);
    PlainDate date;
    date.month = two_digits(text, 5);
    date.day = two_digits(text, 8);
    if (century < 0 || years < 0 || date.month < 0 || date.day < 0) return std::nullopt;
    if (text.size() > 10) {
        if (text[10] != ' ' || text[13] != ':') return std::nullopt;
        date.hour = two_digits(text, 11);
        date.minute = two_digits(text, 14);
        if (text.size() == 19) {
            if (text[16] != ':') return std::nullopt;
            date.second = two_digits(text, 17);
        }
        if (date.hour < 0 || date.minute < 0 || date.second < 0) return std::nullopt;
    }
    date.year = century * 100 + years;
    // The order of the tests counts: the month is known to be 1 to 12 before days_in_month uses
    // it. 2023-02-29 stops here, as that year has 28 days in February.
    if (date.year < value::DateTime::min_year || date.year > value::DateTime::max_year || date.month < 1 ||
        date.month > 12 || date.day < 1 || date.day > days_in_month(date.year, date.month) || date.hour > 23 ||
        date.minute > 59 || date.second > 59)
        return std::nullopt;
    return date;
}

// The session's date format read once: formats change rarely, dates come by the million.
struct CompiledDateFormat {
    std::string text;
    // Empty when the format did not compile. That result is kept too, so a bad format is not
    // compiled again for every row.
    std::optional<value::DateModel> model;
};

const value::DateModel* compiled_date_format(std::string_view format) {
    // One cache per thread, so no lock is needed. The pointer returned is good only until the same
    // thread asks for another format.
    thread_local CompiledDateFormat cache;
    // Tells an empty cache from a cached empty format: without it a first call with "" would match
    // the empty text and skip the compile.
    thread_local bool filled = false;
    if (!filled || cache.text != format) {
        cache.text.assign(format);
        cache.model = value::DateModel::compile(format);
        filled = true;
    }
    return cache.model ? &*cache.model : nullptr;
}

// A date text through the session's format into `out`, as value_text shows it; nullopt when the general path
// must decide (another form of date text, a bad format).
std::optional<std::string_view> plain_date_text(std::string_view text, std::string_view format, std::span<char> out) {
    // The date is checked even where the text could be cut as it is, so an impossible day does not
    // take the quick way. The result points into `text` for the default format and into `out` for
    // the others; both must outlive it.
    auto fields = plain_date(text);
    if (!fields) return std::nullopt;
    if (format == default_date_format) return text.substr(0, 10);  // the digits already stand as YYYY-MM-DD
    const value::DateModel* model = compiled_date_format(format);
    if (!model) return std::nullopt;
    auto date = value::DateTime::from_fields(fields->year, fields->month, fields->day, fields->hour, fields->minute,
                                             fields->second);
    if (!date) return std::nullopt;
    auto written = model->format(date.value, out);
    if (!written) return std::nullopt;
    return std::string_view(out.data(), written.value);
}

// The text value_text gives, without building a string, for the common kinds; nullopt for the rest.
// `plain` tells whether the text is known to be a number in plain form.
std::optional<std::string_view> quick_text(const Value& value, int16_t column_type, std::string_view date_format,
                                           std::span<char> scratch, std::span<char> date_out, bool& plain) {
    // The text returned may point into the value, into `scratch` or into `date_out`, so the caller
    // keeps all three until the text has been copied.
    plain = false;
    switch (value.kind) {
        case Value::Kind::integer: {
            plain = true;
            if (value.is_held()) return value.held;  // an engine's plain digits
            auto [end, ec] = std::to_chars(scratch.data(), scratch.data() + scratch.size(), value.integer);
            return std::string_view(scratch.data(), static_cast<size_t>(end - scratch.data()));
        }
        case Value::Kind::number: {
            auto number = plain_number_form(value.text());
            // The quick answer for a number is a plain form or none at all; an exponent or a
            // leading zero is left to value_text.
            plain = number.has_value();
            return number;
        }
        case Value::Kind::text:
        case Value::Kind::date:
            // Only a DATE column shows through the session's date format; a timestamp keeps its time.
            if (column_type == column_type::date) return plain_date_text(value.text(), date_format, date_out);
            // value_text would normalize a text in a number column, so only one that is already in
            // plain form may go out unchanged.
            if (column_type == column_type::number) {
                plain = is_plain_number(value.text());
                if (!plain) return std::nullopt;
            }
            return value.text();
        // Null, real and blob values take the general way.
        default:
            return std::nullopt;
    }
}

// The common fetches into a text or number buffer, decided at once: the code to return, or nullopt when the general
// way must decide.
std::optional<int> store_quick(const Value& value, int16_t column_type, std::string_view date_format, const Slot& slot,
                               size_t element, unsigned char* at) {
    const size_t size = slot.element_size;
    const bool terminated = slot.type == ExternalType::string || slot.type == ExternalType::number;
    // The size test leaves room for the longest integer and its closing zero; the test on the held
    // digits bounds the memcpy. A smaller buffer goes on below, where the text can be cut.
    if (value.kind == Value::Kind::integer && terminated && size > longest_integer_text &&
        value.held.size() <= longest_integer_text) {
        // The digits go straight in: they are the number's plain form, and they always fit.
        char* first = reinterpret_cast<char*>(at);
        char* end = first + value.held.size();
        if (value.is_held())
            std::memcpy(first, value.held.data(), value.held.size());
        else
            end = std::to_chars(first, first + longest_integer_text, value.integer).ptr;
        *end = 0;
        set_length(slot, element, static_cast<size_t>(end - first));
        set_indicator(slot, element, indicator::value);
        set_code(slot, element, 0);
        return 0;
    }
    char scratch[32];
    char date_out[value::max_date_text_length];
    bool plain = false;
    std::optional<std::string_view> text = quick_text(value, column_type, date_format, scratch, date_out, plain);
    if (!text) return std::nullopt;
    // Character buffers without a closing zero may use their whole size.
    if (!terminated) {
        const int code = copy_bytes(slot, element, at, size, *text);
        set_code(slot, element, code);
        return code;
    }
    // A number slot takes only plain numbers; anything else goes the general way to its error.
    if (slot.type == ExternalType::number && !plain && !is_plain_number(*text)) return std::nullopt;
    set_code(slot, element, 0);
    // Must come before the uses of size - 1, which would wrap around for 0.
    if (size == 0) return error::truncated;
    char compact[32];
    if (slot.type == ExternalType::number) text = number_for_room(*text, size - 1, compact);
    const int code = copy_bytes(slot, element, at, size - 1, *text);
    // The zero goes behind the text, or into the last byte when the text was cut: "abcdefg" in 5
    // bytes is stored as "abcd" and a zero.
    at[std::min(size - 1, text->size())] = 0;
    set_code(slot, element, code);
    return code;
}

}  // namespace

// Gathers the digits without their point, notes where the point stood, and lets the exponent move
// it. For "-12.50e1" the digits are "1250" with the point after 2; the exponent makes that 3, so
// the parts are "125" and "0", and the result is "-125". Blanks around the number are allowed;
// other text gives nullopt.
std::optional<std::string> normalize_number(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::string digits;
    int point = -1;
    bool any = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
            any = true;
        } else if (c == '.' && point < 0) {
            // Counted in digits, not in characters, so a sign or leading blanks do not shift it.
            point = static_cast<int>(digits.size());
        } else {
            break;
        }
    }
    // Stops texts such as "", "-" and ".", which have no digit.
    if (!any) return std::nullopt;
    if (point < 0) point = static_cast<int>(digits.size());
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) exponent_negative = text[i++] == '-';
        if (i >= text.size()) return std::nullopt;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponent = exponent * 10 + (text[i] - '0');
            // Bounds the zeros added below and keeps `exponent` from overflowing. The exponents of
            // a double stay well inside this limit.
            if (exponent > 400) return std::nullopt;
        }
        if (exponent_negative) exponent = -exponent;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) return std::nullopt;
    long decimal_point = point + exponent;
    // Place the digits around the decimal point.
    std::string whole, fraction;
    for (long d = 0; d < static_cast<long>(digits.size()); ++d) {
        (d < decimal_point ? whole : fraction).push_back(digits[static_cast<size_t>(d)]);
    }
    // A point behind the last digit is filled up with zeros: "12e3" has 2 digits and its point at
    // 5, so three zeros give "12000".
    if (decimal_point > static_cast<long>(digits.size()))
        whole.append(static_cast<size_t>(decimal_point) - digits.size(), '0');
    // A point before the first digit needs zeros in front of the fraction: "5e-3" has its point at
    // -2, and "00" before "5" gives "0.005".
    if (decimal_point < 0) fraction = std::string(static_cast<size_t>(-decimal_point), '0') + fraction;
    size_t lead = whole.find_first_not_of('0');
    // A whole part that is empty or all zeros becomes a single "0", so ".5" gives "0.5".
    whole = lead == std::string::npos ? "0" : whole.substr(lead);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string result;
    // The sign is dropped from zero: "-0.0" gives "0".
    if (negative && (whole != "0" || !fraction.empty())) result.push_back('-');
    result += whole;
    if (!fraction.empty()) {
        result.push_back('.');
        result += fraction;
    }
    return result;
}

std::string value_text(const Value& value, int16_t column_type, std::string_view date_format) {
    // Reads `bytes` and not `held`, except through blob_bytes, so a value whose text lies
    // elsewhere must be owned first; store_value and store_as_text both do that.
    switch (value.kind) {
        case Value::Kind::null:
            return {};
        case Value::Kind::integer:
            return std::to_string(value.integer);
        case Value::Kind::real:
            return real_text(value.real);
        case Value::Kind::number:
            // A number text that cannot be normalized is shown as the engine gave it.
            return normalize_number(value.bytes).value_or(value.bytes);
        case Value::Kind::blob:
            return hex(value.blob_bytes());
        case Value::Kind::date:
        case Value::Kind::text:
            if (column_type == column_type::date) {
                // When the text is no date or the format cannot be used, the stored text is
                // returned below instead of nothing.
                if (auto date = canonical_date(value.bytes)) {
                    if (auto shown = format_date_text(*date, date_format)) return *shown;
                }
            }
            if (column_type == column_type::number && value.kind == Value::Kind::text) {
                if (auto number = normalize_number(value.bytes)) return *number;
            }
            return value.bytes;
    }
    return {};
}

std::string value_bytes(const Value& value, int16_t column_type, std::string_view date_format) {
    // Here a blob gives its own bytes, where value_text gives two hex digits for each.
    if (value.kind == Value::Kind::blob) return std::string(value.blob_bytes());
    return value_text(value, column_type, date_format);
}

// A whole number into an integer buffer of 1, 2, 4 or 8 bytes; false for another size.
static bool put_whole(unsigned char* at, size_t size, long long whole) {
    switch (size) {
        case 1:
            put_native(at, static_cast<int8_t>(whole));
            return true;
        case 2:
            put_native(at, static_cast<int16_t>(whole));
            return true;
        case 4:
            put_native(at, static_cast<int32_t>(whole));
            return true;
        case 8:
            put_native(at, static_cast<int64_t>(whole));
            return true;
        default:
            return false;
    }
}

int store_as_text(const Value& value, int16_t column_type, std::string_view date_format, const Slot& slot,
                  size_t element) {
    // Lets a number buffer take text that is no number, which store_value refuses with
    // invalid_number. view_value reads such an element back as text. Other slot types are refused.
    if (slot.type != ExternalType::string && slot.type != ExternalType::number) return error::invalid_number;
    const size_t size = slot.element_size;
    if (size == 0) return error::truncated;
    // The copy is needed because value_text reads only a value that stands alone.
    Value owned = value;
    owned.own();
    const std::string text = value_text(owned, column_type, date_format);
    unsigned char* at = element_at(slot, element);
    int code = copy_bytes(slot, element, at, size - 1, text);
    at[std::min(size - 1, text.size())] = 0;
    set_code(slot, element, code);
    return code;
}

int store_value(const Value& value, int16_t column_type, std::string_view date_format, const Slot& slot,
                size_t element) {
    // The order is: null, then the quick way, then owning a held value, then the conversion by
    // type. A caller must check the code even for data that was written, since a cut value is
    // stored as well.
    unsigned char* at = element_at(slot, element);
    if (value.is_null()) {
        set_code(slot, element, 0);
        set_length(slot, element, 0);
        // A string buffer is emptied too, so a caller who looks only at the text does not see the
        // previous row.
        if (slot.element_size && slot.type == ExternalType::string) at[0] = 0;
        // A null can be reported only through an indicator; without one it is an error for this
        // element.
        if (!slot.indicators) {
            set_code(slot, element, error::null_without_indicator);
            return error::null_without_indicator;
        }
        slot.indicators[element] = indicator::null;
        return 0;
    }
    if (slot.type == ExternalType::string || slot.type == ExternalType::number || slot.type == ExternalType::chars ||
        slot.type == ExternalType::long_chars) {
        if (std::optional<int> code = store_quick(value, column_type, date_format, slot, element, at)) return *code;
    }
    if (value.is_held() && value.kind != Value::Kind::blob) {
        // The general way reads a value that stands alone.
        Value owned = value;
        owned.own();
        // Calls itself once: the copy is no longer held and passes this test. Blobs are left out
        // because blob_bytes serves them where they lie, without a copy.
        return store_value(owned, column_type, date_format, slot, element);
    }
    set_code(slot, element, 0);
    int code = 0;
    const size_t size = slot.element_size;
    switch (slot.type) {
        case ExternalType::string:
        case ExternalType::number: {
            std::string text = value_text(value, column_type, date_format);
            // Integers and reals already have the plain form from value_text. Any other kind must
            // prove to be a number: "abc" ends as invalid_number, and " 7 " is stored as "7".
            if (slot.type == ExternalType::number && value.kind != Value::Kind::integer &&
                value.kind != Value::Kind::real) {
                auto number = normalize_number(text);
                if (!number) return error::invalid_number;
                text = *number;
            }
            if (size == 0) return error::truncated;
            if (slot.type == ExternalType::number) {
                char compact[32];
                text = std::string(number_for_room(text, size - 1, compact));
            }
            code = copy_bytes(slot, element, at, size - 1, text);
            at[std::min(size - 1, text.size())] = 0;
            break;
        }
        case ExternalType::chars:
        case ExternalType::long_chars:
        case ExternalType::raw:
        case ExternalType::long_raw:
            // Bytes go from where the row holds them: a long value is not copied whole for a short buffer.
            code = value.kind == Value::Kind::blob
                       ? copy_bytes(slot, element, at, size, value.blob_bytes())
                       : copy_bytes(slot, element, at, size, value_bytes(value, column_type, date_format));
            break;
        case ExternalType::fixed_chars: {
            std::string text = value_text(value, column_type, date_format);
            code = copy_bytes(slot, element, at, size, text);
            // The rest of the element is filled with blanks, but the length given is that of the
            // text: "abc" in 10 bytes has 7 blanks behind it and the length 3.
            if (text.size() < size) std::memset(at + text.size(), ' ', size - text.size());
            set_length(slot, element, std::min(size, text.size()));
            break;
        }
        case ExternalType::counted_chars:
        case ExternalType::counted_raw: {
            // The first two bytes hold the count and the data follows them, so a smaller element
            // has no room even for an empty value.
            if (size < 2) return error::truncated;
            std::string bytes = slot.type == ExternalType::counted_raw ? value_bytes(value, column_type, date_format)
                                                                       : value_text(value, column_type, date_format);
            // The data is limited by the element less its count, and by 65535, the most that a
            // count of two bytes can express.
            code = copy_bytes(slot, element, at + 2, std::min<size_t>(size - 2, 65535), bytes);
            put_u16(at, std::min(bytes.size(), std::min<size_t>(size - 2, 65535)));
            break;
        }
        case ExternalType::long_counted_raw: {
            // Laid out as the counted types above, with a count of four bytes.
            if (size < 4) return error::truncated;
            std::string bytes = value_bytes(value, column_type, date_format);
            code = copy_bytes(slot, element, at + 4, size - 4, bytes);
            put_u32(at, std::min(bytes.size(), size - 4));
            break;
        }
        case ExternalType::integer: {
            // Whole values skip the way through text and floating point, so 64-bit integers keep
            // all their digits.
            if (value.kind == Value::Kind::integer) {
                if (!put_whole(at, size, value.integer)) return error::truncated;
                set_length(slot, element, size);
                set_indicator(slot, element, indicator::value);
                break;
            }
            std::string text = value.kind == Value::Kind::integer ? std::to_string(value.integer)
                                                                  : value_text(value, column_type, date_format);
            auto number = normalize_number(text);
            if (!number) return error::invalid_number;
            long double real = std::strtold(number->c_str(), nullptr);
            // Rounds to the nearest whole number, with halves away from zero: "2.5" is stored as 3
            // and "-2.5" as -3.
            long long whole = static_cast<long long>(std::llroundl(real));
            if (value.kind == Value::Kind::integer) whole = value.integer;
            switch (size) {
                case 1:
                    put_native(at, static_cast<int8_t>(whole));
                    break;
                case 2:
                    put_native(at, static_cast<int16_t>(whole));
                    break;
                case 4:
                    put_native(at, static_cast<int32_t>(whole));
                    break;
                case 8:
                    put_native(at, static_cast<int64_t>(whole));
                    break;
                default:
                    return error::truncated;
            }
            set_length(slot, element, size);
            set_indicator(slot, element, indicator::value);
            break;
        }
        case ExternalType::floating: {
            // A value that carries a double uses it directly; only the other kinds are read from
            // their text.
            double real = value.kind == Value::Kind::real || value.binary_real ? value.real
                          : value.kind == Value::Kind::integer
                              ? static_cast<double>(value.integer)
                              : std::strtod(value_text(value, column_type, date_format).c_str(), nullptr);
            if (size == 4) {
                put_native(at, static_cast<float>(real));
            } else if (size == 8) {
                put_native(at, real);
            } else {
                return error::truncated;
            }
            set_length(slot, element, size);
            set_indicator(slot, element, indicator::value);
            break;
        }
        case ExternalType::date: {
            if (size < date_bytes) return error::truncated;
            // A blob is passed as an empty text, since its bytes are not the text of a date.
            auto date = engine_date_fields(value.kind == Value::Kind::blob ? std::string_view()
                                                                           : std::string_view(value.bytes));
            if (!date) return error::bad_date;
            write_date(*date, at);
            set_length(slot, element, date_bytes);
            set_indicator(slot, element, indicator::value);
            break;
        }
    }
    set_code(slot, element, code);
    return code;
}

namespace {

// A value of this kind whose text or bytes stay where they are. An empty text still points somewhere, so that
// the value reads as held.
void hold(Value& value, Value::Kind kind, const unsigned char* at, size_t size) {
    static constexpr char nothing[] = "";
    // `bytes` is left alone, so its memory stays for a later copy. The value is good only while
    // the buffer at `at` exists unchanged.
    value.kind = kind;
    value.integer = 0;
    value.real = 0;
    value.binary_real = false;
    value.held = at ? std::string_view(reinterpret_cast<const char*>(at), size) : std::string_view(nothing, 0);
}

}  // namespace

int view_value(const Slot& slot, size_t element, Value& value) {
    // The indicator decides before the buffer is read, so the contents of a null element may be
    // anything.
    if (slot.indicators && slot.indicators[element] == indicator::null) {
        value = Value::null_value();
        return 0;
    }
    // Most types give a value that points into the slot's buffer. Such a value must be used, or
    // made to own its text, before the buffer is filled again.
    const unsigned char* at = element_at(slot, element);
    const size_t size = slot.element_size;
    auto length_or = [&](size_t fallback) {
        // A length beyond the element is cut to its size, so that the read stays inside it.
        return slot.lengths ? std::min<size_t>(slot.lengths[element], size) : fallback;
    };
    // Looks for the closing zero within the element only; a buffer filled to its last byte counts
    // as full, and a null address as empty.
    auto terminated_length = [&](size_t room) { return at ? strnlen(reinterpret_cast<const char*>(at), room) : 0; };
    switch (slot.type) {
        case ExternalType::string:
            hold(value, Value::Kind::text, at, terminated_length(size));
            break;
        case ExternalType::number: {
            const std::string_view text(reinterpret_cast<const char*>(at), terminated_length(size));
            // For "12.50" the value points at the buffer with a length of 4, which reads as
            // "12.5". No copy is made for numbers of this form.
            if (auto plain = plain_number_form(text)) {
                hold(value, Value::Kind::number, at, plain->size());
                break;
            }
            // A text that a fetch stored here for want of a number goes back as that text.
            auto number = normalize_number(text);
            if (!number) {
                hold(value, Value::Kind::text, at, text.size());
                break;
            }
            // Other spellings need new text, which the value owns: "1e3" arrives as "1000".
            value = Value::of_number(std::move(*number));
            break;
        }
        case ExternalType::chars:
        case ExternalType::long_chars:
        case ExternalType::fixed_chars:
            // Without a lengths array the text ends at its first zero byte, or at the end of the
            // element.
            hold(value, Value::Kind::text, at, slot.lengths ? length_or(size) : terminated_length(size));
            break;
        case ExternalType::raw:
        case ExternalType::long_raw:
            // A zero byte is data here, so without a lengths array the whole element is taken.
            hold(value, Value::Kind::blob, at, length_or(size));
            break;
        case ExternalType::counted_chars:
        case ExternalType::counted_raw: {
            if (size < 2) return error::truncated;
            // The stored count is not relied on beyond the element: a count of 500 in an element
            // of 100 bytes reads 98.
            size_t count = std::min(get_u16(at), size - 2);
            hold(value, slot.type == ExternalType::counted_raw ? Value::Kind::blob : Value::Kind::text, at + 2, count);
            break;
        }
        case ExternalType::long_counted_raw: {
            if (size < 4) return error::truncated;
            // The same limit as above, with four bytes taken off for the count.
            size_t count = std::min(get_u32(at), size - 4);
            hold(value, Value::Kind::blob, at + 4, count);
            break;
        }
        case ExternalType::integer: {
            int64_t whole = 0;
            switch (size) {
                case 1:
                    whole = *reinterpret_cast<const int8_t*>(at);
                    break;
                case 2: {
                    int16_t v;
                    // Copied out because the buffer need not be aligned; the signed type then
                    // carries the sign into the 64-bit value.
                    std::memcpy(&v, at, 2);
                    whole = v;
                    break;
                }
                case 4: {
                    int32_t v;
                    std::memcpy(&v, at, 4);
                    whole = v;
                    break;
                }
                case 8:
                    std::memcpy(&whole, at, 8);
                    break;
                default:
                    return error::invalid_number;
            }
            value = Value::of_integer(whole);
            break;
        }
        case ExternalType::floating: {
            if (size == 4) {
                float v;
                std::memcpy(&v, at, 4);
                value = Value::of_real(v);
            } else if (size == 8) {
                double v;
                std::memcpy(&v, at, 8);
                value = Value::of_real(v);
            } else {
                return error::invalid_number;
            }
            break;
        }
        case ExternalType::date:
            if (size < date_bytes) return error::bad_date;
            // Into the value's own text, whose memory serves the next row's date.
            value.kind = Value::Kind::date;
            value.integer = 0;
            value.real = 0;
            value.binary_real = false;
            value.held = {};
            // The text is written into the value and does not point at the buffer, since the slot
            // holds the date in a binary form.
            write_exchange_date(read_date(at), value.bytes);
            break;
    }
    return 0;
}

int load_value(const Slot& slot, size_t element, std::string_view date_format, Value& value) {
    const int code = view_value(slot, element, value);
    // The copy frees the value from the slot's buffer, which the caller may then overwrite. After
    // an error the value is left as view_value left it and must not be used.
    if (code == 0) value.own();
    (void)date_format;
    return code;
}

}  // namespace dbclient
