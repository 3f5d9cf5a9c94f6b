// Date texts through format models: a tokenizer shared by the writer and the reader.
#include "calendar.h"

#include <platform/value/date_time.h>

#include <array>
#include <cstring>
#include <vector>

namespace value {
namespace {

// The tokenizer turns a model into these. fill_mode and exact_mode stand for no text of their own:
// they change how the elements after them are treated.
enum class Element : std::uint8_t {
    year4,
    year3,
    year2,
    year1,
    round_year4,
    round_year2,
    month,
    month_abbrev,
    month_name,
    day,
    day_of_year,
    day_abbrev,
    day_name,
    day_of_week,
    hour12,
    hour24,
    minute,
    second,
    seconds_of_day,
    meridian,
    meridian_dots,
    julian,
    quarter,
    week_of_year,
    week_of_month,
    iso_week,
    fill_mode,
    exact_mode,
    literal
};

struct ElementName {
    std::string_view text;
    Element element;
    // The reader takes this width for the year elements of one to three digits and for exact RR
    // and RRRR. The other number widths are written out in write_element and read_element, so a
    // change here alone does not reach them.
    int digits;     // width of a number element, 0 for the others
    bool readable;  // may appear in a model for reading
};

// Names with the same first letter stand together, and a name comes before every other name that
// is a prefix of it.
constexpr ElementName element_names[] = {
    {"SSSSS", Element::seconds_of_day, 5, true},
    {"SS", Element::second, 2, true},
    {"YYYY", Element::year4, 4, true},
    {"YYY", Element::year3, 3, true},
    {"YY", Element::year2, 2, true},
    {"Y", Element::year1, 1, true},
    {"RRRR", Element::round_year4, 4, true},
    {"RR", Element::round_year2, 2, true},
    {"MONTH", Element::month_name, 0, true},
    {"MON", Element::month_abbrev, 0, true},
    {"MM", Element::month, 2, true},
    {"MI", Element::minute, 2, true},
    {"DDD", Element::day_of_year, 3, true},
    {"DD", Element::day, 2, true},
    {"DAY", Element::day_name, 0, true},
    {"DY", Element::day_abbrev, 0, true},
    {"D", Element::day_of_week, 1, true},
    {"HH24", Element::hour24, 2, true},
    {"HH12", Element::hour12, 2, true},
    {"HH", Element::hour12, 2, true},
    {"A.M.", Element::meridian_dots, 0, true},
    {"AM", Element::meridian, 0, true},
    {"P.M.", Element::meridian_dots, 0, true},
    {"PM", Element::meridian, 0, true},
    {"J", Element::julian, 7, true},
    {"Q", Element::quarter, 1, false},
    {"WW", Element::week_of_year, 2, false},
    {"W", Element::week_of_month, 1, false},
    {"IW", Element::iso_week, 2, false},
    {"FM", Element::fill_mode, 0, true},
    {"FX", Element::exact_mode, 0, true},
};

/// For each first letter, the range of element_names that starts with it.
struct LetterRange {
    // Half-open range. A letter that starts no element keeps 0 and 0, so the search in next_token
    // runs over nothing and the model is refused.
    std::uint8_t first = 0;
    std::uint8_t end = 0;
};

constexpr std::array<LetterRange, 26> make_letter_ranges() {
    std::array<LetterRange, 26> ranges{};
    // Walking backwards, the first name met for a letter fixes the end and each later one lowers
    // the start. For S, index 1 (SS) sets the end to 2 and index 0 (SSSSS) sets the start to 0.
    for (std::size_t i = std::size(element_names); i-- > 0;) {
        auto& range = ranges[static_cast<std::size_t>(element_names[i].text[0] - 'A')];
        // An end of 0 can mean "not set yet" because a stored end is at least 1.
        if (range.end == 0) range.end = static_cast<std::uint8_t>(i + 1);
        range.first = static_cast<std::uint8_t>(i);
    }
    return ranges;
}
constexpr std::array<LetterRange, 26> letter_ranges = make_letter_ranges();

// A name placed away from the others of its letter would stretch that letter's range over foreign
// names; this check then stops the build. It looks at first letters only, so the order of longer
// names before their prefixes has to be kept by hand.
constexpr bool letters_stand_together() {
    for (std::size_t i = 0; i < std::size(element_names); ++i) {
        const auto& range = letter_ranges[static_cast<std::size_t>(element_names[i].text[0] - 'A')];
        for (std::size_t k = range.first; k < range.end; ++k) {
            if (element_names[k].text[0] != element_names[i].text[0]) return false;
        }
    }
    return true;
}
static_assert(letters_stand_together());

// Must stay in capitals: matches_ignoring_case raises only the text it searches, and put_name only
// lowers letters.
constexpr std::string_view month_names[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                              "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Sunday comes first because day_of_week counts from 1 for Sunday; the writer indexes with
// day_of_week - 1.
constexpr std::string_view day_names[7] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                           "THURSDAY", "FRIDAY", "SATURDAY"};
constexpr int name_width = 9;  // MONTH and DAY pad to the longest name
// Three letters are enough to tell the twelve months apart, and likewise the seven weekdays, so
// the reader can use the same length.
constexpr int abbreviation_length = 3;

// How a name is written, taken from the way its element is spelled in the model: MONTH, Month or
// month.
enum class LetterCase : std::uint8_t { upper, capital, lower };

struct Token {
    Element element = Element::literal;
    int digits = 0;
    bool readable = true;
    LetterCase letter_case = LetterCase::upper;
    // A view into the model text, not a copy, so the model has to outlive the token.
    std::string_view literal;  // for Element::literal
};

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}

// Needs `at` no greater than the text's size, since the subtraction is unsigned, and `word` in
// capitals.
bool matches_ignoring_case(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (upper(text[at + i]) != word[i]) return false;
    }
    return true;
}

// The first letter decides lower case; otherwise the next letter decides between capital and
// upper. The loop passes over the point in "A.m.", finds the "m" and gives capital. A single
// letter such as "D" has no second one and counts as upper.
LetterCase case_of(std::string_view element_text) {
    if (is_lower(element_text[0])) return LetterCase::lower;
    for (std::size_t i = 1; i < element_text.size(); ++i) {
        if (is_letter(element_text[i])) return is_lower(element_text[i]) ? LetterCase::capital : LetterCase::upper;
    }
    return LetterCase::upper;
}

/// Reads the token at `at` and moves past it; false for a model error.
bool next_token(std::string_view model, std::size_t& at, Token& token) {
    const char c = model[at];
    // Quoted text is taken as it stands, without the quotes; "" gives an empty literal. A quote
    // that is not closed makes the model invalid.
    if (c == '"') {
        const std::size_t end = model.find('"', at + 1);
        if (end == std::string_view::npos) return false;
        token = Token{};
        token.literal = model.substr(at + 1, end - at - 1);
        at = end + 1;
        return true;
    }
    // A run of punctuation and blanks becomes one literal and ends before a letter, digit or
    // quote. It holds at least the current character, so the caller's loop moves on.
    if (!is_letter(c) && !is_digit(c)) {
        std::size_t end = at;
        while (end < model.size() && !is_letter(model[end]) && !is_digit(model[end]) && model[end] != '"') ++end;
        token = Token{};
        token.literal = model.substr(at, end - at);
        at = end;
        return true;
    }
    if (!is_letter(c)) return false;  // a digit outside quotes
    const auto& range = letter_ranges[static_cast<std::size_t>(upper(c) - 'A')];
    // The first match wins, which is why longer names stand first: in "MONTH" a match of MON would
    // leave "TH" behind. For "DDMON", DDD fails, DD matches, and the next call finds MON.
    for (std::size_t i = range.first; i < range.end; ++i) {
        const auto& name = element_names[i];
        if (matches_ignoring_case(model, at, name.text)) {
            token = Token{name.element, name.digits, name.readable, case_of(model.substr(at, name.text.size())), {}};
            at += name.text.size();
            return true;
        }
    }
    return false;
}

// ---- writing ----

struct Writer {
    std::span<char> out;
    std::size_t length = 0;
    // Set once a character did not fit. The length then stands at the size of `out`, so it stays
    // set for the rest of the date and the callers report Error::overflow at the end.
    bool full = false;

    void put(char c) {
        if (length < out.size()) {
            out[length++] = c;
        } else {
            full = true;
        }
    }
    void put(std::string_view text) {
        for (char c : text) put(c);
    }
    // Writes at least `digits` digits, with leading zeros unless fill is on: 7 in two digits is
    // "07", or "7" with fill. A longer number is not cut, so callers reduce it first. The number
    // must not be negative, because the remainders are turned directly into digit characters.
    void put_number(std::int64_t number, int digits, bool fill) {
        char reversed[20];
        int count = 0;
        // The digits come out lowest first and are written back in reverse. The body runs once
        // even for 0, so midnight's hour shows a digit.
        do {
            reversed[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        if (!fill) {
            for (int i = count; i < digits; ++i) put('0');
        }
        while (count > 0) put(reversed[--count]);
    }
    // Expects the name in capitals and lowers what the letter case asks for; points pass through
    // unchanged. "MAY" padded to 9 gets six blanks after it.
    void put_name(std::string_view name, LetterCase letter_case, int pad_to) {
        for (std::size_t i = 0; i < name.size(); ++i) {
            const bool keep_upper = letter_case == LetterCase::upper || (letter_case == LetterCase::capital && i == 0);
            put(keep_upper ? name[i] : lower(name[i]));
        }
        for (int i = static_cast<int>(name.size()); i < pad_to; ++i) put(' ');
    }
};

/// The fields of one date, worked out once for all the elements of a model.
struct DateFields {
    int year, month, day, day_of_year, day_of_week, hour, minute, second, seconds_of_day;
    std::int64_t julian;

    explicit DateFields(const DateTime& date) {
        // Seconds count from 0001-01-01 while the calendar functions count days from 1970-01-01;
        // first_day, which is -719162, moves one to the other. The seconds are not negative, so
        // the division rounds down to the start of the day.
        const std::int64_t days = date.seconds_since_epoch() / DateTime::seconds_per_day + calendar::first_day;
        const auto civil = calendar::civil_from_days(days);
        year = civil.year;
        month = civil.month;
        day = civil.day;
        day_of_year = static_cast<int>(days - calendar::days_from_civil(year, 1, 1)) + 1;
        day_of_week = date.day_of_week();
        seconds_of_day = date.seconds_of_day();
        hour = seconds_of_day / 3600;
        minute = seconds_of_day / 60 % 60;
        second = seconds_of_day % 60;
        julian = date.julian_day();
    }

    /// The ISO week is the week of the Thursday of the date's Monday-to-Sunday week.
    int compute_iso_week() const {
        const int weekday_from_monday = (day_of_week + 5) % 7;  // Monday 0 .. Sunday 6
        // May fall below 1 or beyond the year's end; the two tests below handle those cases.
        // Friday 2021-01-01 has weekday 4, so its Thursday is day 1 - 4 + 3 = 0, the last day of
        // 2020.
        const int thursday_day_of_year = day_of_year - weekday_from_monday + 3;
        if (thursday_day_of_year < 1) {
            // The Thursday lies in the previous year: its last week.
            const int previous_length = calendar::is_leap_year(year - 1) ? 366 : 365;
            // For 2021-01-01 this is (0 + 366 - 1) / 7 + 1 = 53, the last week of 2020.
            return (thursday_day_of_year + previous_length - 1) / 7 + 1;
        }
        const int length = calendar::is_leap_year(year) ? 366 : 365;
        // Monday 2024-12-30 is day 365 and its Thursday is day 368 of a year with 366 days, so the
        // date belongs to week 1 of the next year.
        if (thursday_day_of_year > length) return 1;
        return (thursday_day_of_year - 1) / 7 + 1;
    }
};

// Shared by format_date and DateModel::format, which keeps their texts the same. `fill` is the
// state of FM at this token: it drops leading zeros and the padding of full names.
void write_element(Writer& writer, const Token& token, const DateFields& date, bool fill) {
    switch (token.element) {
        case Element::year4:
        case Element::round_year4:
            writer.put_number(date.year, 4, fill);
            break;
        case Element::year3:
            // The remainder can have fewer digits than the element: 2024 gives 24, written as
            // "024", or "24" with fill.
            writer.put_number(date.year % 1000, 3, fill);
            break;
        case Element::year2:
        case Element::round_year2:
            writer.put_number(date.year % 100, 2, fill);
            break;
        case Element::year1:
            writer.put_number(date.year % 10, 1, fill);
            break;
        case Element::month:
            writer.put_number(date.month, 2, fill);
            break;
        case Element::month_abbrev:
            writer.put_name(month_names[date.month - 1].substr(0, abbreviation_length), token.letter_case, 0);
            break;
        case Element::month_name:
            // Without fill the full name takes nine characters whatever the month, so texts in a
            // column line up. Abbreviations have one length and need no padding.
            writer.put_name(month_names[date.month - 1], token.letter_case, fill ? 0 : name_width);
            break;
        case Element::day:
            writer.put_number(date.day, 2, fill);
            break;
        case Element::day_of_year:
            writer.put_number(date.day_of_year, 3, fill);
            break;
        case Element::day_abbrev:
            writer.put_name(day_names[date.day_of_week - 1].substr(0, abbreviation_length), token.letter_case, 0);
            break;
        case Element::day_name:
            writer.put_name(day_names[date.day_of_week - 1], token.letter_case, fill ? 0 : name_width);
            break;
        case Element::day_of_week:
            writer.put_number(date.day_of_week, 1, fill);
            break;
        case Element::hour12:
            // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM tells the halves of the
            // day apart.
            writer.put_number(date.hour % 12 == 0 ? 12 : date.hour % 12, 2, fill);
            break;
        case Element::hour24:
            writer.put_number(date.hour, 2, fill);
            break;
        case Element::minute:
            writer.put_number(date.minute, 2, fill);
            break;
        case Element::second:
            writer.put_number(date.second, 2, fill);
            break;
        case Element::seconds_of_day:
            writer.put_number(date.seconds_of_day, 5, fill);
            break;
        case Element::meridian:
            // The hour decides, not the spelling in the model: a model with "AM" writes "PM" in
            // the afternoon.
            writer.put_name(date.hour < 12 ? "AM" : "PM", token.letter_case, 0);
            break;
        case Element::meridian_dots:
            writer.put_name(date.hour < 12 ? "A.M." : "P.M.", token.letter_case, 0);
            break;
        case Element::julian:
            writer.put_number(date.julian, 7, fill);
            break;
        case Element::quarter:
            // March gives (3 + 2) / 3 = 1 and April (4 + 2) / 3 = 2.
            writer.put_number((date.month + 2) / 3, 1, fill);
            break;
        case Element::week_of_year:
            // These weeks start on 1 January whatever its weekday: day 7 is in week 1, day 8 in
            // week 2. The ISO week below follows the weekdays instead.
            writer.put_number((date.day_of_year - 1) / 7 + 1, 2, fill);
            break;
        case Element::week_of_month:
            // Counted from the first of the month in the same way, so days 29 to 31 are week 5.
            writer.put_number((date.day - 1) / 7 + 1, 1, fill);
            break;
        case Element::iso_week:
            writer.put_number(date.compute_iso_week(), 2, fill);
            break;
        case Element::literal:
            writer.put(token.literal);
            break;
        // The callers have already switched fill before coming here, and FX matters only for
        // reading.
        case Element::fill_mode:
        case Element::exact_mode:
            break;
    }
}

// ---- reading ----

struct Fields {
    int year = -1;
    int month = -1;
    int day = -1;
    int day_of_year = -1;
    int hour12 = -1;
    int hour24 = -1;
    int minute = -1;
    int second = -1;
    int seconds_of_day = -1;
    int afternoon = -1;  // 0 AM, 1 PM
    std::int64_t julian = -1;
};

struct Reader {
    std::string_view text;
    // Stays within 0 and the text's size; matches_ignoring_case and the exact form of read_literal
    // depend on it.
    std::size_t at = 0;

    bool done() const { return at >= text.size(); }
    void skip_blanks() {
        while (at < text.size() && text[at] == ' ') ++at;
    }
    /// Up to `digits` digits (exactly that many when exact); -1 when there are none.
    std::int64_t number(int digits, bool exact, int* read = nullptr) {
        // Exact reading lets no blank stand before a number.
        if (!exact) skip_blanks();
        std::int64_t value = 0;
        int count = 0;
        // Stopping at `digits` lets fields stand without separators: "20240131" through YYYYMMDD
        // is read as 2024, 01 and 31.
        while (count < digits && at < text.size() && is_digit(text[at])) {
            value = value * 10 + (text[at++] - '0');
            ++count;
        }
        // Set even when the number is then refused, so that the caller can tell how many digits
        // there were.
        if (read != nullptr) *read = count;
        if (count == 0 || (exact && count != digits)) return -1;
        return value;
    }
    /// The index of the name among `names` that the text starts with (ignoring case), or -1.
    /// With `length` 0 whole names, otherwise their first `length` letters.
    int name(const std::string_view* names, int count, std::size_t length) {
        // The first match wins and moves the reader past the name; without a match the position is
        // unchanged, so a caller can try another form. Blanks are left to the caller.
        for (int i = 0; i < count; ++i) {
            const std::string_view wanted = length == 0 ? names[i] : names[i].substr(0, length);
            if (matches_ignoring_case(text, at, wanted)) {
                at += wanted.size();
                return i;
            }
        }
        return -1;
    }
};

/// Sets a field once; a second, different value is an error.
template <typename T>
bool assign(T& field, T value) {
    // Allows a model to give the same field twice, as long as both texts agree: DD read as 05 and
    // again as 06 is refused.
    if (field >= 0 && field != value) return false;
    field = value;
    return true;
}

// Replaces the last digits of the reference year without looking for the nearest century: with
// reference 2024, "99" gives 2024 - 24 + 99 = 2099 for two digits, and "999" gives 2999 for three.
int year_in_reference_century(int digits_value, int digits, int reference_year) {
    int modulus = 1;
    for (int i = 0; i < digits; ++i) modulus *= 10;
    return reference_year - reference_year % modulus + digits_value;
}

/// A two-digit year in the century that puts it nearest the reference year.
int round_year(int two_digits, int reference_year) {
    const int century = reference_year - reference_year % 100;
    const int reference_two = reference_year % 100;
    // With reference 2024, 49 becomes 2049 and 50 becomes 1950.
    if (reference_two < 50) return two_digits < 50 ? century + two_digits : century - 100 + two_digits;
    // With reference 1999, 7 becomes 1900 + 100 + 7 = 2007 and 50 becomes 1950.
    return two_digits < 50 ? century + 100 + two_digits : century + two_digits;
}

bool read_literal(Reader& reader, std::string_view literal, bool exact) {
    if (exact) {
        // In exact mode the text must repeat the literal character for character, including case
        // and blanks. A text that ends too early gives a shorter piece and fails the comparison.
        if (reader.text.substr(reader.at, literal.size()) != literal) return false;
        reader.at += literal.size();
        return true;
    }
    // An empty literal also counts as punctuation, so it too passes over any punctuation in the
    // text.
    bool punctuation_only = true;
    for (char c : literal) punctuation_only = punctuation_only && !is_letter(c) && !is_digit(c);
    if (punctuation_only) {
        // Any run of punctuation and blanks, or none, stands for punctuation in the model.
        while (!reader.done() && !is_letter(reader.text[reader.at]) && !is_digit(reader.text[reader.at])) ++reader.at;
        return true;
    }
    reader.skip_blanks();
    // Counts from reader.at and is added to it only after the whole literal has matched, so a
    // mismatch leaves the reader where it was.
    std::size_t compared = 0;
    for (char c : literal) {
        // Blanks are ignored on both sides and letters compared without case: the literal " of "
        // matches "OF".
        if (c == ' ') continue;
        while (reader.at + compared < reader.text.size() && reader.text[reader.at + compared] == ' ') ++compared;
        if (reader.at + compared >= reader.text.size() || upper(reader.text[reader.at + compared]) != upper(c)) {
            return false;
        }
        ++compared;
    }
    reader.at += compared;
    return true;
}

bool read_element(Reader& reader, const Token& token, Fields& fields, bool exact, bool fill, int reference_year) {
    // FM after FX lifts the demand for the full number of digits, and number() then skips blanks
    // too. Literals and names still follow `exact` itself.
    const bool exact_digits = exact && !fill;
    auto read_number = [&](int digits) { return reader.number(digits, exact_digits); };
    switch (token.element) {
        case Element::year4: {
            // Outside exact mode fewer digits are taken as they are, with no century added: "24"
            // through YYYY is the year 24.
            const auto year = read_number(4);
            return year >= 0 && assign(fields.year, static_cast<int>(year));
        }
        case Element::year3:
        case Element::year2:
        case Element::year1: {
            const auto part = read_number(token.digits);
            return part >= 0 &&
                   assign(fields.year, year_in_reference_century(static_cast<int>(part), token.digits, reference_year));
        }
        case Element::round_year4:
        case Element::round_year2: {
            // Two digits pick the nearest century; more are the year itself.
            int read = 0;
            // RR also accepts a four-digit year outside exact mode. With reference 2024, "87" has
            // two digits and becomes 1987, while "1987" has four and stays as it is.
            const auto year = reader.number(exact_digits ? token.digits : 4, exact_digits, &read);
            if (year < 0) return false;
            return assign(fields.year,
                          read <= 2 ? round_year(static_cast<int>(year), reference_year) : static_cast<int>(year));
        }
        case Element::month: {
            const auto month = read_number(2);
            return month >= 0 && assign(fields.month, static_cast<int>(month));
        }
        case Element::month_abbrev:
        case Element::month_name: {
            if (!exact) reader.skip_blanks();
            int month = -1;
            // Outside exact mode MON also takes the full name, and that is tried first: otherwise
            // "MARCH" would be read as "MAR" and leave "CH" for the next element.
            if (token.element == Element::month_name || !exact) month = reader.name(month_names, 12, 0);
            // In the same way MONTH takes an abbreviation outside exact mode. In exact mode each
            // element accepts only its own form.
            if (month < 0 && (token.element == Element::month_abbrev || !exact)) {
                month = reader.name(month_names, 12, abbreviation_length);
            }
            if (month < 0) return false;
            if (token.element == Element::month_name && exact && !fill) {
                // The exact form pads a full name to the longest one.
                for (std::size_t i = month_names[month].size(); i < name_width; ++i) {
                    if (reader.done() || reader.text[reader.at] != ' ') return false;
                    ++reader.at;
                }
            }
            // The name's index starts at 0 and months at 1.
            return assign(fields.month, month + 1);
        }
        case Element::day: {
            const auto day = read_number(2);
            return day >= 0 && assign(fields.day, static_cast<int>(day));
        }
        case Element::day_of_year: {
            const auto day = read_number(3);
            return day >= 0 && assign(fields.day_of_year, static_cast<int>(day));
        }
        case Element::day_abbrev:
        case Element::day_name: {
            // The weekday is read to get past it; the date comes from the other fields.
            if (!exact) reader.skip_blanks();
            // The full name goes first so that "SUNDAY" does not leave "DAY" unread.
            int weekday = reader.name(day_names, 7, 0);
            if (weekday < 0) weekday = reader.name(day_names, 7, abbreviation_length);
            return weekday >= 0;
        }
        case Element::day_of_week: {
            // The number is checked for its range and then dropped; it is not compared with the
            // date. A missing number is -1 and fails the same test.
            const auto weekday = read_number(1);
            return weekday >= 1 && weekday <= 7;
        }
        case Element::hour12: {
            const auto hour = read_number(2);
            // Midnight and noon are both 12 here; 0 is refused. assemble turns the value into an
            // hour of the day.
            return hour >= 1 && hour <= 12 && assign(fields.hour12, static_cast<int>(hour));
        }
        case Element::hour24: {
            const auto hour = read_number(2);
            return hour >= 0 && hour <= 23 && assign(fields.hour24, static_cast<int>(hour));
        }
        case Element::minute: {
            const auto minute = read_number(2);
            return minute >= 0 && minute <= 59 && assign(fields.minute, static_cast<int>(minute));
        }
        case Element::second: {
            const auto second = read_number(2);
            return second >= 0 && second <= 59 && assign(fields.second, static_cast<int>(second));
        }
        case Element::seconds_of_day: {
            const auto seconds = read_number(5);
            // The largest value is 86399, one second before midnight.
            return seconds >= 0 && seconds < DateTime::seconds_per_day &&
                   assign(fields.seconds_of_day, static_cast<int>(seconds));
        }
        case Element::meridian:
        case Element::meridian_dots: {
            if (!exact) reader.skip_blanks();
            constexpr std::string_view plain[2] = {"AM", "PM"};
            constexpr std::string_view dotted[2] = {"A.M.", "P.M."};
            int afternoon = -1;
            // Both spellings are accepted outside exact mode, only the model's own in exact mode.
            // Either half of the day matches, whichever one the model names.
            if (token.element == Element::meridian_dots || !exact) afternoon = reader.name(dotted, 2, 0);
            if (afternoon < 0 && (token.element == Element::meridian || !exact)) afternoon = reader.name(plain, 2, 0);
            return afternoon >= 0 && assign(fields.afternoon, afternoon);
        }
        case Element::julian: {
            const auto julian = read_number(7);
            return julian >= 0 && assign(fields.julian, julian);
        }
        case Element::literal:
            return read_literal(reader, token.literal, exact);
        // parse_date does not get here with these: its check of the model refuses the first four,
        // and it handles FM and FX itself.
        case Element::quarter:
        case Element::week_of_year:
        case Element::week_of_month:
        case Element::iso_week:
        case Element::fill_mode:
        case Element::exact_mode:
            return false;
    }
    return false;
}

// Turns the fields read into a date in a fixed order: Julian day, day of the year, defaults, then
// the time. A field that contradicts another makes the text invalid instead of being overruled.
Result<DateTime> assemble(const Fields& fields, const DateTime& reference) {
    constexpr Result<DateTime> invalid{DateTime(), Error::syntax};
    int year = fields.year >= 0 ? fields.year : reference.year();
    // Month and day stay at -1 until the Julian day and the day of the year are dealt with, so
    // that only values that were given are compared with them.
    int month = fields.month >= 0 ? fields.month : -1;
    int day = fields.day >= 0 ? fields.day : -1;
    // A Julian day fixes the whole date, and a year, month or day read beside it must agree.
    if (fields.julian >= 0) {
        const auto date = DateTime::from_julian_day(fields.julian);
        if (!date) return invalid;
        if ((fields.year >= 0 && fields.year != date.value.year()) || (month >= 0 && month != date.value.month()) ||
            (day >= 0 && day != date.value.day())) {
            return invalid;
        }
        year = date.value.year();
        month = date.value.month();
        day = date.value.day();
    }
    // Uses the year found so far, which may come from the reference. Day 60 of 2024 is 29
    // February. After a Julian day, month and day are already set, so this step also checks that
    // the two agree.
    if (fields.day_of_year >= 0) {
        if (year < DateTime::min_year || year > DateTime::max_year) return invalid;
        const int days_in_year = calendar::is_leap_year(year) ? 366 : 365;
        if (fields.day_of_year < 1 || fields.day_of_year > days_in_year) return invalid;
        const auto civil = calendar::civil_from_days(calendar::days_from_civil(year, 1, 1) + fields.day_of_year - 1);
        if ((month >= 0 && month != civil.month) || (day >= 0 && day != civil.day)) return invalid;
        month = civil.month;
        day = civil.day;
    }
    // Only now are the gaps filled. Earlier, the reference month would look like one that was read
    // and clash with the day of the year.
    if (month < 0) month = reference.month();
    if (day < 0) day = 1;

    // A 24-hour value cannot be combined with a 12-hour value or with AM or PM, even when they
    // would name the same hour.
    if (fields.hour24 >= 0 && (fields.hour12 >= 0 || fields.afternoon >= 0)) return invalid;
    int hour = 0;
    if (fields.hour24 >= 0) hour = fields.hour24;
    // The remainder makes 12 the start of its half: 12 AM becomes 0, 12 PM becomes 0 + 12 = 12 and
    // 3 PM becomes 15. Without AM or PM the hour counts as morning.
    if (fields.hour12 >= 0) hour = fields.hour12 % 12;
    if (fields.afternoon == 1) hour += 12;
    int minute = fields.minute >= 0 ? fields.minute : 0;
    int second = fields.second >= 0 ? fields.second : 0;
    // Seconds of the day give the complete time; an hour, minute or second read beside them must
    // match. 3661 stands for 01:01:01.
    if (fields.seconds_of_day >= 0) {
        const int from_hour = fields.seconds_of_day / 3600;
        const int from_minute = fields.seconds_of_day / 60 % 60;
        const int from_second = fields.seconds_of_day % 60;
        const bool hour_given = fields.hour24 >= 0 || fields.hour12 >= 0;
        if ((hour_given && hour != from_hour) || (fields.minute >= 0 && minute != from_minute) ||
            (fields.second >= 0 && second != from_second)) {
            return invalid;
        }
        hour = from_hour;
        minute = from_minute;
        second = from_second;
    }
    // Fields such as month and day were read without a check of their range; from_fields refuses
    // month 13 or 30 February here.
    return DateTime::from_fields(year, month, day, hour, minute, second);
}

}  // namespace

bool is_valid_date_model(std::string_view model, bool for_input) noexcept {
    // The length limit belongs to what max_date_text_length promises, so the other users of a
    // model apply the same test.
    if (model.empty() || model.size() > max_model_length) return false;
    Token token;
    for (std::size_t at = 0; at < model.size();) {
        if (!next_token(model, at, token)) return false;
        // Q, WW, W and IW can be written but do not determine a date, so a model for reading may
        // not contain them.
        if (for_input && !token.readable) return false;
    }
    return true;
}

// Reads the model while writing, so an error late in the model can leave text in `out` although
// the length returned is 0.
Result<std::size_t> format_date(const DateTime& date, std::string_view model, std::span<char> out) noexcept {
    if (model.empty() || model.size() > max_model_length) return {0, Error::syntax};
    const DateFields fields(date);
    Writer writer{out};
    bool fill = false;
    Token token;
    for (std::size_t at = 0; at < model.size();) {
        if (!next_token(model, at, token)) return {0, Error::syntax};
        // FM is a switch: a second one turns fill off again. For 5 March, "FMDD FMMM" gives "5
        // 03".
        if (token.element == Element::fill_mode) fill = !fill;
        write_element(writer, token, fields, fill);
    }
    // On overflow the length is the count of characters that did fit, not the length needed.
    if (writer.full) return {writer.length, Error::overflow};
    return {writer.length, Error::none};
}

struct DateModel::Steps {
    std::string model;
    // Their order of declaration does not matter to the views, but the string must not change or
    // move once tokens exist. Steps is therefore built in place and then held as const.
    std::vector<Token> tokens;  // literals point into `model`
};

std::optional<DateModel> DateModel::compile(std::string_view model) {
    if (model.empty() || model.size() > max_model_length) return std::nullopt;
    // The shared object stays at one address while copies of the DateModel pass its pointer
    // around, so the views in the tokens remain valid.
    auto steps = std::make_shared<Steps>();
    steps->model.assign(model);
    // The tokens are cut from the stored copy, not from the argument, whose text may be gone after
    // the call.
    const std::string_view text = steps->model;
    Token token;
    for (std::size_t at = 0; at < text.size();) {
        if (!next_token(text, at, token)) return std::nullopt;
        steps->tokens.push_back(token);
    }
    return DateModel(std::move(steps));
}

std::string_view DateModel::text() const noexcept {
    return steps_->model;
}

Result<std::size_t> DateModel::format(const DateTime& date, std::span<char> out) const noexcept {
    const DateFields fields(date);
    Writer writer{out};
    bool fill = false;
    // Follows the same steps as format_date. Syntax errors cannot occur here because compile has
    // already refused such models.
    for (const Token& token : steps_->tokens) {
        if (token.element == Element::fill_mode) fill = !fill;
        write_element(writer, token, fields, fill);
    }
    if (writer.full) return {writer.length, Error::overflow};
    return {writer.length, Error::none};
}

Result<std::string> format_date(const DateTime& date, std::string_view model) {
    // J grows the most, seven characters from one, so a model of 200 characters gives at most 1400
    // and fits.
    char text[max_date_text_length];
    const auto written = format_date(date, model, text);
    if (!written) return {std::string(), written.error};
    return {std::string(text, written.value), Error::none};
}

Result<DateTime> parse_date(std::string_view text, std::string_view model, const DateTime& reference) noexcept {
    constexpr Result<DateTime> invalid{DateTime(), Error::syntax};
    // The whole model is checked before any text is read. This lets the loop below ignore the
    // result of next_token, and an error in the model is found even when the text ends before it.
    if (!is_valid_date_model(model, true)) return invalid;
    Reader reader{text};
    Fields fields;
    bool exact = false;
    bool fill = false;
    Token token;
    for (std::size_t at = 0; at < model.size();) {
        next_token(model, at, token);
        if (token.element == Element::fill_mode) {
            fill = !fill;
            continue;
        }
        if (token.element == Element::exact_mode) {
            // Exact reading starts where FX stands and lasts to the end of the model; unlike FM, a
            // second FX does not switch it off.
            exact = true;
            continue;
        }
        // "2024-05" through YYYY-MM-DD stops here after the month and gives 2024-05-01. In exact
        // mode the loop goes on, and an element that finds no text makes the result invalid.
        if (reader.done() && !exact) break;  // the rest of the model takes its defaults
        if (!read_element(reader, token, fields, exact, fill, reference.year())) return invalid;
    }
    if (!exact) reader.skip_blanks();
    // Text left over after the model is an error, apart from the blanks just skipped.
    if (!reader.done()) return invalid;
    return assemble(fields, reference);
}

Result<DateTime> parse_date(std::string_view text, std::string_view model) noexcept {
    // The clock is read once for each call, so year and month defaults come from the same moment.
    return parse_date(text, model, DateTime::now());
}

// The text of iso_date_time_model, written field by field: dates travel in it, one conversion for each value.
std::string to_iso_text(const DateTime& date) {
    // The separators are already in place, and only the digits get overwritten.
    char text[] = "0000-00-00 00:00:00";
    // Fills a field from its right end, where `end` is the position just after it: put(7, 5, 2)
    // writes '5' at 6 and '0' at 5. The leading zeros come from the fixed digit count.
    auto put = [&text](size_t end, int number, int digits) {
        for (; digits > 0; --digits, number /= 10) text[--end] = static_cast<char>('0' + number % 10);
    };
    const std::int64_t seconds = date.seconds_since_epoch();
    const calendar::Civil civil = calendar::civil_from_days(seconds / DateTime::seconds_per_day + calendar::first_day);
    put(4, civil.year, 4);
    put(7, civil.month, 2);
    put(10, civil.day, 2);
    put(13, date.hour(), 2);
    put(16, date.minute(), 2);
    put(19, date.second(), 2);
    // Leaves out the terminating zero that sizeof counts: 20 - 1 = 19 characters.
    return std::string(text, sizeof text - 1);
}

Result<DateTime> parse_iso_text(std::string_view text) noexcept {
    constexpr Result<DateTime> invalid{DateTime(), Error::syntax};
    Reader reader{text};
    reader.skip_blanks();
    // Takes exactly this many digits and skips no blanks, so "2024-5-1" is refused. A failure
    // comes back as -1, which the callers test for.
    auto field = [&](int digits) { return static_cast<int>(reader.number(digits, true)); };
    // Moves on only when the character is there, so the same call serves for required separators
    // and as a test for optional parts.
    auto expect = [&](char c) {
        if (reader.done() || reader.text[reader.at] != c) return false;
        ++reader.at;
        return true;
    };
    const int year = field(4);
    if (year < 0 || !expect('-')) return invalid;
    const int month = field(2);
    if (month < 0 || !expect('-')) return invalid;
    const int day = field(2);
    if (day < 0) return invalid;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // A date alone ends here with midnight as its time. Once a blank or "T" follows, hour and
    // minute are required.
    if (!reader.done() && (reader.text[reader.at] == ' ' || reader.text[reader.at] == 'T')) {
        ++reader.at;
        hour = field(2);
        if (hour < 0 || !expect(':')) return invalid;
        minute = field(2);
        if (minute < 0) return invalid;
        // Seconds may be missing, but a colon after the minute demands them.
        if (expect(':')) {
            second = field(2);
            if (second < 0) return invalid;
            if (expect('.')) {
                // A point needs at least one digit after it; the digits are then passed over,
                // however many there are.
                if (reader.done() || !is_digit(reader.text[reader.at])) return invalid;
                while (!reader.done() && is_digit(reader.text[reader.at])) ++reader.at;
            }
        }
    }
    reader.skip_blanks();
    if (!reader.done()) return invalid;
    // Only the digit counts have been checked so far; month 13 or hour 24 gets this far and is
    // refused by from_fields.
    return DateTime::from_fields(year, month, day, hour, minute, second);
}

}  // namespace value
