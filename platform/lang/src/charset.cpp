/*
 * Classifies, measures, case-maps, compares and decodes text in three kinds of character set:
 * single-byte, UTF-8 and other multibyte. Single-byte sets mostly work through 256-entry tables;
 * the others step through the text by a character length, which is 1 for a bad byte, and then look
 * at the code point. Case mapping and the class and width lookups answer ASCII without ICU. Other
 * properties come from ICU and, below U+10000, stay in static blocks that all sets share.
 * Collation brings text of other sets to UTF-8 first.
 */
#include "charset_data.h"
#include "icu_functions.h"

#include <platform/lang/convert.h>

#include <cstring>
#include <memory>

namespace lang {

namespace {

// The bits overlap: `A` is alpha and upper, a blank is both blank and space, while a line feed is
// space only. Punctuation is whatever is left of the visible characters, so `+` and `$` count too.
constexpr std::uint8_t ascii_classes(int c) {
    std::uint8_t bits = 0;
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    if (upper || lower) bits |= class_bit::alpha;
    if (upper) bits |= class_bit::upper;
    if (lower) bits |= class_bit::lower;
    if (c >= '0' && c <= '9') bits |= class_bit::digit;
    if (c == ' ' || c == '\t') bits |= class_bit::blank;
    if (c == ' ' || (c >= '\t' && c <= '\r')) bits |= class_bit::space;
    if (c > ' ' && c < 0x7F && !(upper || lower || (c >= '0' && c <= '9'))) bits |= class_bit::punctuation;
    return bits;
}

// Control characters, tab included, and 0x7F take no column.
constexpr int ascii_width(unsigned char c) {
    return c >= 0x20 && c < 0x7F ? 1 : 0;
}

template <class T, class F>
constexpr std::array<T, 256> ascii_table_of(F f) {
    // Entries 128 to 255 stay zero, because what those bytes mean depends on the character set.
    std::array<T, 256> table{};
    for (int c = 0; c < 128; ++c) table[c] = static_cast<T>(f(c));
    return table;
}
constexpr auto ascii_class_table = ascii_table_of<std::uint8_t>(ascii_classes);
constexpr auto ascii_width_table =
    ascii_table_of<std::int8_t>([](int c) { return ascii_width(static_cast<unsigned char>(c)); });

// Eight bytes at a time: whether all are ASCII, and whether all are printable ASCII.
inline std::uint64_t load8(const char* p) {
    std::uint64_t word;
    // The copy allows any alignment of `p`, which a cast to a 64-bit pointer would not. The caller
    // makes sure that 8 bytes are there.
    std::memcpy(&word, p, sizeof word);
    return word;
}
constexpr std::uint64_t high_bits = 0x8080808080808080ull;
constexpr std::uint64_t ones = 0x0101010101010101ull;
inline bool all_ascii8(std::uint64_t word) {
    return (word & high_bits) == 0;
}
// Subtracting 0x20 from each byte sets the high bit of those below it: 0x1F becomes 0xFF, 0x20
// becomes 0. A borrow can spill only out of a byte that is itself a hit, so the yes or no for the
// whole word stays exact, though single bits may not be.
inline bool all_printable8(std::uint64_t word) {
    // ASCII, no byte below 0x20, no 0x7F.
    const std::uint64_t below_space = (word - ones * 0x20) & ~word & high_bits;
    // The exclusive or turns 0x7F into 0, and the rest is the usual test for a zero byte in a
    // word.
    const std::uint64_t rubout = ((word ^ (ones * 0x7F)) - ones) & ~(word ^ (ones * 0x7F)) & high_bits;
    return all_ascii8(word) && below_space == 0 && rubout == 0;
}

// The length of the run of ASCII bytes at the start of the text, a word at a time.
std::size_t ascii_prefix(std::string_view text) {
    std::size_t pos = 0;
    while (pos + 8 <= text.size() && all_ascii8(load8(text.data() + pos))) pos += 8;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
    return pos;
}

// Independent of the C locale; bytes of 0x80 and above pass unchanged, whether `char` is signed or
// not.
constexpr char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool all_ascii(std::string_view text) {
    return ascii_prefix(text) == text.size();
}

// Opened at the first call and kept until the program ends. A failed opening is kept as well:
// later calls return null without another try, and map_utf8_case then leaves text as it is.
UCaseMap* root_case_map() {
    static std::unique_ptr<UCaseMap, void (*)(UCaseMap*)> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCaseMap* opened = icu().case_map_open("", 0, &status);
        return std::unique_ptr<UCaseMap, void (*)(UCaseMap*)>(U_SUCCESS(status) ? opened : nullptr,
                                                              icu().case_map_close);
    }();
    return map.get();
}

// Same lifetime as root_case_map; on null, collate falls back to byte order.
UCollator* root_collator() {
    static std::unique_ptr<UCollator, void (*)(UCollator*)> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = icu().collator_open("", &status);
        return std::unique_ptr<UCollator, void (*)(UCollator*)>(U_SUCCESS(status) ? opened : nullptr,
                                                                icu().collator_close);
    }();
    return collator.get();
}

enum class CaseMapping { upper, lower, fold };

// Maps a UTF-8 text with ICU, run by run of valid characters; bytes of bad sequences pass unchanged.
std::string map_utf8_case(std::string_view text, CaseMapping mapping) {
    UCaseMap* map = root_case_map();
    std::string result;
    result.reserve(text.size());
    auto flush = [&](std::string_view run) {
        if (run.empty()) return;
        if (!map) {
            result.append(run);
            return;
        }
        // A first guess that is usually enough, since a mapping may lengthen the text. If it is
        // too small, ICU reports the length it needs and the second attempt uses that.
        std::string mapped(run.size() * 3 + 4, '\0');
        for (int attempt = 0; attempt < 2; ++attempt) {
            UErrorCode status = U_ZERO_ERROR;
            const auto capacity = static_cast<int32_t>(mapped.size());
            const auto length = static_cast<int32_t>(run.size());
            int32_t written = 0;
            switch (mapping) {
                case CaseMapping::upper:
                    written = icu().utf8_to_upper(map, mapped.data(), capacity, run.data(), length, &status);
                    break;
                case CaseMapping::lower:
                    written = icu().utf8_to_lower(map, mapped.data(), capacity, run.data(), length, &status);
                    break;
                case CaseMapping::fold:
                    written = icu().utf8_fold_case(map, mapped.data(), capacity, run.data(), length, &status);
                    break;
            }
            if (status == U_BUFFER_OVERFLOW_ERROR) {
                mapped.resize(static_cast<std::size_t>(written) + 1);
                continue;
            }
            // A run that ICU cannot map goes out unmapped, so no text is lost.
            if (U_FAILURE(status)) {
                result.append(run);
            } else {
                result.append(mapped.data(), static_cast<std::size_t>(written));
            }
            return;
        }
        result.append(run);
    };
    std::size_t run_start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = utf8_char_length(text, pos);
        // Length 1 with the high bit set means a byte that starts no valid sequence. The run
        // before it is flushed first to keep the order: for `a`, 0xFF, `b` the steps are map `a`,
        // copy 0xFF, start a new run at `b`.
        if (length == 1 && static_cast<unsigned char>(text[pos]) >= 0x80) {
            flush(text.substr(run_start, pos - run_start));
            result += text[pos];
            run_start = pos + 1;
        }
        pos += length;
    }
    // The last run has no bad byte after it to trigger its flush.
    flush(text.substr(run_start));
    return result;
}

// Case mapping of a multibyte (non-UTF-8) text, character by character. A character whose other case
// the set cannot show is kept.
std::string map_multibyte_case(const Charset& charset, std::string_view text, CaseMapping mapping) {
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char byte = text[pos];
        if (static_cast<unsigned char>(byte) < 0x80) {
            // Anything but `upper` is lowered here and below; the callers pass only `upper` and
            // `lower`, as folding is done on UTF-8.
            result += mapping == CaseMapping::upper ? ascii_upper(byte) : ascii_lower(byte);
            ++pos;
            continue;
        }
        const UnicodeStep step = unicode_at(charset, text, pos);
        const std::string_view original = text.substr(pos, step.length);
        pos += step.length;
        const auto c = static_cast<UChar32>(step.c);
        // One code point gives one code point here, so a character whose full mapping is longer,
        // such as the German sharp s, is not expanded as it is in map_utf8_case.
        const char32_t mapped =
            static_cast<char32_t>(mapping == CaseMapping::upper ? icu().to_upper(c) : icu().to_lower(c));
        // Copying the original bytes, rather than encoding again, keeps characters that have no
        // Unicode value intact.
        if (step.c == replacement_character || mapped == step.c) {
            result.append(original);
            continue;
        }
        const std::string bytes = charset.data()->multibyte_from_unicode(mapped);
        result.append(bytes.empty() ? original : std::string_view(bytes));
    }
    return result;
}

int compare_bytes(std::string_view a, std::string_view b) {
    // The result is brought to -1, 0 or 1, since the library promises only the sign.
    const int order = a.compare(b);  // char_traits<char>::compare orders as unsigned char
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

// Both copies are made from constants, so they are ready before any static object with a
// constructor runs.
const std::array<std::uint8_t, 256> ascii_byte_classes = ascii_class_table;
const std::array<std::int8_t, 256> ascii_byte_widths = ascii_width_table;

namespace {

std::uint8_t classes_from_icu(char32_t c) {
    const auto code = static_cast<UChar32>(c);
    const IcuFunctions& functions = icu();
    std::uint8_t bits = 0;
    if (functions.is_alpha(code)) bits |= class_bit::alpha;
    if (functions.is_digit(code)) bits |= class_bit::digit;
    if (functions.is_blank(code)) bits |= class_bit::blank;
    if (functions.is_white_space(code)) bits |= class_bit::space;
    if (functions.is_upper(code)) bits |= class_bit::upper;
    if (functions.is_lower(code)) bits |= class_bit::lower;
    // Unicode keeps symbols (currency, mathematics and the like) apart from punctuation. Adding
    // them here matches the ASCII table, where `$` and `+` are punctuation.
    if (functions.is_punctuation(code) || (U_MASK(functions.char_type(code)) & U_GC_S_MASK))
        bits |= class_bit::punctuation;
    return bits;
}

// Widths as stored: 1 and 2, 0, or ambiguous_width for the characters that East Asian sets show
// two columns wide and other text one (Greek, Cyrillic, box drawing, private use, ...).
constexpr int ambiguous_width = 3;

// May return ambiguous_width, which is a marker and no column count; unicode_width and
// east_asian_width turn it into 1 or 2.
int width_from_icu(char32_t c) {
    if (c < 0x80) return ascii_width(static_cast<unsigned char>(c));
    if (c < 0xA0) return 0;     // C1 controls
    if (c == 0x00AD) return 1;  // soft hyphen: shown by terminals
    const auto code = static_cast<UChar32>(c);
    // Combining marks and format characters take no column of their own. The soft hyphen is a
    // format character as well, so its test has to stand before this one.
    if (U_MASK(icu().char_type(code)) & (U_GC_MN_MASK | U_GC_ME_MASK | U_GC_CF_MASK)) return 0;
    if (c >= 0x1160 && c <= 0x11FF) return 0;  // Hangul vowels and finals join the syllable before them
    const auto east_asian = icu().int_property(code, UCHAR_EAST_ASIAN_WIDTH);
    if (east_asian == U_EA_AMBIGUOUS) return ambiguous_width;
    return east_asian == U_EA_WIDE || east_asian == U_EA_FULLWIDTH ? 2 : 1;
}

// Classes and widths of the Basic Multilingual Plane, asked of ICU a block of 256 characters at a
// time and kept: a report walks the same few blocks over and over.
struct PropertyBlock {
    std::uint8_t classes[256];
    // Holds ambiguous_width unresolved, so that one block serves both kinds of set.
    std::int8_t widths[256];
};

// Needs c below 0x10000, as there are 256 blocks of 256 characters. U+0416 is entry 0x16 of block
// 4, which is filled from U+0400 on. A block is never replaced, so the reference stays good while
// the program runs.
const PropertyBlock& property_block(char32_t c) {
    static std::unique_ptr<PropertyBlock> blocks[256];
    auto& block = blocks[c >> 8];
    if (!block) {
        block = std::make_unique<PropertyBlock>();
        const char32_t first = c & ~char32_t{0xFF};
        for (int i = 0; i < 256; ++i) {
            block->classes[i] = classes_from_icu(first + i);
            block->widths[i] = static_cast<std::int8_t>(width_from_icu(first + i));
        }
    }
    return *block;
}

}  // namespace

// Characters from U+10000 up are not cached; each call asks ICU again.
std::uint8_t unicode_classes(char32_t c) {
    if (c < 0x80) return ascii_class_table[c];
    if (c < 0x10000) return property_block(c).classes[c & 0xFF];
    return classes_from_icu(c);
}

namespace {

int stored_width(char32_t c) {
    if (c < 0x80) return ascii_width_table[c];
    if (c < 0x10000) return property_block(c).widths[c & 0xFF];
    return width_from_icu(c);
}

}  // namespace

// For text outside the East Asian sets: a Greek alpha, which is ambiguous, counts 1 here and 2 in
// east_asian_width.
int unicode_width(char32_t c) {
    const int width = stored_width(c);
    return width == ambiguous_width ? 1 : width;
}

int east_asian_width(char32_t c) {
    const int width = stored_width(c);
    return width == ambiguous_width ? 2 : width;
}

// Needs pos < text.size(). Whatever is malformed or cut off gives 1, so a loop that adds the
// result always moves on and takes a bad sequence byte by byte. 0xE2 0x82 0xAC gives 3; without
// its last byte it gives 1.
std::size_t utf8_char_length(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they are no lead bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A lower second byte would be an overlong form of a code below U+0800. The bounds for
        // 0xF0 and 0xF4 do the same for codes below U+10000 and above U+10FFFF.
        if (lead == 0xE0) second_low = 0xA0;
        if (lead == 0xED) second_high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) second_low = 0x90;
        if (lead == 0xF4) second_high = 0x8F;
    } else {
        return 1;
    }
    if (pos + length > text.size()) return 1;
    if (byte(1) < second_low || byte(1) > second_high) return 1;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 1;
    }
    return length;
}

// Checks nothing: the length must come from utf8_char_length. 0xE2 0x82 0xAC gives 2 << 12 | 2 <<
// 6 | 0x2C, which is U+20AC. A single byte comes back as its own value, so callers must sort out
// bad bytes first, as unicode_at does.
char32_t utf8_decode(std::string_view character) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(character[i])); };
    switch (character.size()) {
        case 1:
            return byte(0);
        case 2:
            return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3:
            return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        case 4:
            return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
    return replacement_character;
}

void utf8_append(std::string& out, char32_t c) {
    // Surrogates and codes beyond the Unicode range have no UTF-8 form.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = replacement_character;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The shift binds tighter than the or. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes
        // 0xC3 0xA9.
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Needs pos < text.size(). A bad or unassigned character comes back as replacement_character,
// together with the number of bytes to step over.
UnicodeStep unicode_at(const Charset& charset, std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    switch (charset.kind()) {
        case Charset::Kind::single_byte: {
            const char32_t c = charset.data()->unicode[lead];
            return {c == no_character ? replacement_character : c, 1};
        }
        case Charset::Kind::utf8: {
            if (lead < 0x80) return {lead, 1};
            const std::size_t length = utf8_char_length(text, pos);
            if (length == 1) return {replacement_character, 1};
            return {utf8_decode(text.substr(pos, length)), length};
        }
        case Charset::Kind::multibyte: {
            if (lead < 0x80) return {lead, 1};
            const std::size_t length = charset.char_length(text, pos);
            // A well-formed sequence can still lack a Unicode value; its full length is kept, so
            // the caller skips it as one character.
            const auto c = charset.data()->multibyte_to_unicode(text.substr(pos, length));
            return {c.value_or(replacement_character), length};
        }
    }
    return {replacement_character, 1};
}

// Reports a character the set lacks as nullopt and leaves the choice of a substitute to the
// caller.
std::optional<std::string> encode_unicode(const Charset& charset, char32_t c) {
    switch (charset.kind()) {
        case Charset::Kind::utf8: {
            // Tested here because utf8_append would write the replacement character instead of
            // failing.
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
            std::string bytes;
            utf8_append(bytes, c);
            return bytes;
        }
        case Charset::Kind::single_byte: {
            const auto& map = charset.data()->from_unicode;
            const auto it = map.find(c);
            if (it == map.end()) return std::nullopt;
            return std::string(1, static_cast<char>(it->second));
        }
        case Charset::Kind::multibyte: {
            if (c < 0x80) return std::string(1, static_cast<char>(c));
            std::string bytes = charset.data()->multibyte_from_unicode(c);
            if (bytes.empty()) return std::nullopt;
            return bytes;
        }
    }
    return std::nullopt;
}

std::size_t Charset::char_length_multibyte(std::string_view text, std::size_t pos) const {
    if (kind_ == Kind::utf8) return utf8_char_length(text, pos);
    const auto lead = static_cast<unsigned char>(text[pos]);
    // The first rule whose lead range holds the byte decides; if the bytes after it do not fit,
    // the answer is 1 and no later rule is tried.
    for (const LeadRule& rule : data_->rules) {
        if (lead < rule.first || lead > rule.last) continue;
        // Comes before the reads below, which would otherwise run past the end of a cut-off
        // character.
        if (pos + rule.length > text.size()) return 1;
        const auto second = static_cast<unsigned char>(text[pos + 1]);
        // Two ranges, because the valid second bytes of a set may have a gap between them.
        const bool second_ok = (second >= rule.second_low1 && second <= rule.second_high1) ||
                               (second >= rule.second_low2 && second <= rule.second_high2);
        if (!second_ok) return 1;
        for (std::size_t i = 2; i < rule.length; ++i) {
            const auto later = static_cast<unsigned char>(text[pos + i]);
            if (later < rule.rest_low || later > rule.rest_high) return 1;
        }
        return rule.length;
    }
    return 1;
}

// Each bad byte counts as one character, in step with char_length_multibyte.
std::size_t Charset::count_chars(std::string_view text) const {
    if (kind_ == Kind::single_byte) return text.size();
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t ascii = ascii_prefix(text.substr(pos));
        count += ascii;
        pos += ascii;
        if (pos < text.size()) {
            pos += char_length_multibyte(text, pos);
            ++count;
        }
    }
    return count;
}

// Returns the byte length of the first n characters, or of the whole text if it has fewer, and
// never cuts a valid character. In UTF-8, `a`, the euro sign and `b` with n = 2 give 1 + 3 = 4.
std::size_t Charset::prefix_bytes(std::string_view text, std::size_t n) const {
    if (kind_ == Kind::single_byte) return std::min(n, text.size());
    std::size_t pos = 0;
    while (n > 0 && pos < text.size()) {
        // n characters take at least n bytes, so looking at n bytes is enough and avoids scanning
        // a long text for a short prefix.
        const std::size_t ascii = std::min(ascii_prefix(text.substr(pos, n)), n);
        pos += ascii;
        n -= ascii;
        if (n > 0 && pos < text.size()) {
            pos += char_length_multibyte(text, pos);
            --n;
        }
    }
    return pos;
}

bool Charset::has_class_multibyte(std::string_view text, CharClass which) const {
    const UnicodeStep step = unicode_at(*this, text, 0);
    // A character without a Unicode value belongs to no class. The text must not be empty, since
    // unicode_at reads its first byte.
    return step.c != replacement_character && (unicode_classes(step.c) & static_cast<std::uint8_t>(which)) != 0;
}

int Charset::char_width_multibyte(std::string_view text) const {
    const UnicodeStep step = unicode_at(*this, text, 0);
    // A character that does not map still takes its room: double-byte characters are two columns.
    if (step.c == replacement_character) return step.length >= 2 ? 2 : 1;
    // The East Asian sets show their double-byte Greek, Cyrillic, box drawing and user-defined
    // characters two columns wide.
    return kind_ == Kind::multibyte ? east_asian_width(step.c) : unicode_width(step.c);
}

int Charset::text_width(std::string_view text) const {
    int width = 0;
    std::size_t pos = 0;
    if (kind_ == Kind::single_byte) {
        for (char c : text) width += byte_widths_[static_cast<unsigned char>(c)];
        return width;
    }
    while (pos < text.size()) {
        // Eight printable ASCII bytes are eight columns. A control character among them fails the
        // test, and the bytes are then measured one at a time until eight printable ones line up
        // again.
        if (pos + 8 <= text.size() && all_printable8(load8(text.data() + pos))) {
            width += 8;
            pos += 8;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {
            width += byte_widths_[lead];
            ++pos;
            continue;
        }
        const std::size_t length = char_length_multibyte(text, pos);
        width += char_width_multibyte(text.substr(pos, length));
        pos += length;
    }
    return width;
}

std::string Charset::to_upper(std::string_view text) const {
    std::string result(text);
    if (kind_ == Kind::single_byte) {
        for (char& c : result) c = static_cast<char>(data_->upper[static_cast<unsigned char>(c)]);
        return result;
    }
    // Pure ASCII needs no ICU. The test covers the whole text, so a single other character sends
    // all of it through the slower mapping.
    if (all_ascii(text)) {
        for (char& c : result) c = ascii_upper(c);
        return result;
    }
    // The result may differ in byte length from the input: the dotless i takes two bytes and its
    // capital `I` one.
    if (kind_ == Kind::utf8) return map_utf8_case(text, CaseMapping::upper);
    return map_multibyte_case(*this, text, CaseMapping::upper);
}

std::string Charset::to_lower(std::string_view text) const {
    std::string result(text);
    if (kind_ == Kind::single_byte) {
        for (char& c : result) c = static_cast<char>(data_->lower[static_cast<unsigned char>(c)]);
        return result;
    }
    if (all_ascii(text)) {
        for (char& c : result) c = ascii_lower(c);
        return result;
    }
    if (kind_ == Kind::utf8) return map_utf8_case(text, CaseMapping::lower);
    return map_multibyte_case(*this, text, CaseMapping::lower);
}

// `code` is the character's bytes packed as by decode, not a code point. It goes through text:
// encode, map, decode.
std::uint32_t Charset::upper_code(std::uint32_t code) const {
    const std::string bytes = encode(code);
    // Not exactly one character of this set, so there is nothing to map.
    if (char_length(bytes) != bytes.size()) return code;
    const std::string mapped = to_upper(bytes);
    const Decoded result = decode(mapped);
    // A mapping to several characters does not fit in one code. In UTF-8 the sharp s, 0xC39F,
    // becomes `SS`; decode reads 1 byte of 2, and the code is returned unchanged.
    return result.length == mapped.size() ? result.code : code;
}

std::uint32_t Charset::lower_code(std::uint32_t code) const {
    const std::string bytes = encode(code);
    if (char_length(bytes) != bytes.size()) return code;
    const std::string mapped = to_lower(bytes);
    const Decoded result = decode(mapped);
    // As in upper_code, a result of more than one character keeps the old code.
    return result.length == mapped.size() ? result.code : code;
}

// The order is that of the lowered or folded bytes, not of a language; collate gives that one.
// When one text is the start of the other, the shorter comes first.
int Charset::compare_nocase(std::string_view a, std::string_view b) const {
    if (kind_ == Kind::single_byte) {
        const std::size_t common = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < common; ++i) {
            const int left = data_->lower[static_cast<unsigned char>(a[i])];
            const int right = data_->lower[static_cast<unsigned char>(b[i])];
            if (left != right) return left < right ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    }
    // Both texts must be ASCII; if one is not, both are folded, so that the two sides are always
    // treated alike.
    if (all_ascii(a) && all_ascii(b)) {
        const std::size_t common = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < common; ++i) {
            const char left = ascii_lower(a[i]);
            const char right = ascii_lower(b[i]);
            if (left != right) return static_cast<unsigned char>(left) < static_cast<unsigned char>(right) ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    }
    // Folding goes further than lowering: it makes the sharp s equal to `ss`.
    if (kind_ == Kind::utf8)
        return compare_bytes(map_utf8_case(a, CaseMapping::fold), map_utf8_case(b, CaseMapping::fold));
    const Charset& unicode = utf8();
    return compare_bytes(map_utf8_case(convert(a, *this, unicode), CaseMapping::fold),
                         map_utf8_case(convert(b, *this, unicode), CaseMapping::fold));
}

// Empty text gives a default Decoded. Otherwise length and code are set even when `valid` is
// false, so a caller can still step over the character.
Decoded Charset::decode(std::string_view text) const {
    Decoded result;
    if (text.empty()) return result;
    result.length = char_length(text, 0);
    // First byte highest: 0xE2 0x82 0xAC gives the code 0xE282AC.
    for (std::size_t i = 0; i < result.length; ++i)
        result.code = result.code << 8 | static_cast<unsigned char>(text[i]);
    const auto lead = static_cast<unsigned char>(text[0]);
    switch (kind_) {
        case Kind::single_byte:
            result.valid = data_->unicode[lead] != no_character;
            break;
        case Kind::utf8:
            // From utf8_char_length, length 1 with the high bit set can only be a bad byte.
            result.valid = lead < 0x80 || result.length > 1;
            break;
        case Kind::multibyte:
            result.valid = lead < 0x80 || data_->multibyte_to_unicode(text.substr(0, result.length)).has_value();
            break;
    }
    return result;
}

// The reverse of decode: the size of the code alone sets the number of bytes, so 0x8140 gives 0x81
// 0x40 and 0 gives one zero byte. Whether the bytes form a character is not checked; upper_code
// and lower_code do that themselves.
std::string Charset::encode(std::uint32_t code) {
    std::string bytes;
    int count = code > 0xFFFFFF ? 4 : code > 0xFFFF ? 3 : code > 0xFF ? 2 : 1;
    while (count-- > 0) bytes += static_cast<char>(code >> (8 * count) & 0xFF);
    return bytes;
}

// Looks at the first character only. Empty text and a bad character give the same answer, so a
// caller that must tell them apart has to test for empty text.
char32_t Charset::to_unicode(std::string_view text) const {
    if (text.empty()) return replacement_character;
    return unicode_at(*this, text, 0).c;
}

int Charset::collate(std::string_view a, std::string_view b) const {
    const std::string left = kind_ == Kind::utf8 ? std::string(a) : convert(a, *this, utf8());
    const std::string right = kind_ == Kind::utf8 ? std::string(b) : convert(b, *this, utf8());
    UCollator* collator = root_collator();
    // Without a collator the order is by UTF-8 bytes, which is the order of code points.
    if (!collator) return compare_bytes(left, right);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order = icu().collate_utf8(collator, left.data(), static_cast<int32_t>(left.size()),
                                                      right.data(), static_cast<int32_t>(right.size()), &status);
    if (U_FAILURE(status)) return compare_bytes(left, right);
    // 0 means equal to the collator; texts with different bytes can get it, for instance when they
    // differ only in characters that it ignores.
    return order == UCOL_LESS ? -1 : order == UCOL_GREATER ? 1 : 0;
}

}  // namespace lang
