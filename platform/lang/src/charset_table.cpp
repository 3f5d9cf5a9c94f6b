// The character sets of the system and how each is loaded: from an ICU converter, from the C
// library's converters for the sets where ICU lacks the set or has an uncommon table, or (Mac
// Arabic, which neither has) from a table.

#include "charset_data.h"
#include "icu_functions.h"

#include <platform/base/config.h>

#include <iconv.h>
#include <cctype>
#include <memory>

namespace lang {

namespace {

enum class Source { utf8, icu, system_converter, mac_arabic };

// Two lead ranges, because the bytes between them, 0xA0 to 0xDF, are characters of one byte. A
// second byte may look like ASCII: 0x83 0x41 is one character, though 0x41 alone is 'A', so text
// must be stepped through from a character boundary.
constexpr LeadRule sjis_rules[] = {
    {0x81, 0x9F, 2, 0x40, 0x7E, 0x80, 0xFC, 0, 0},
    {0xE0, 0xFC, 2, 0x40, 0x7E, 0x80, 0xFC, 0, 0},
};
// 0x8E takes one more byte and 0x8F two more, so 0x8F 0xB0 0xA1 is a single character. Where a set
// has just one range of second bytes, the rule states it twice.
constexpr LeadRule eucjp_rules[] = {
    {0x8E, 0x8E, 2, 0xA1, 0xDF, 0xA1, 0xDF, 0, 0},
    {0x8F, 0x8F, 3, 0xA1, 0xFE, 0xA1, 0xFE, 0xA1, 0xFE},
    {0xA1, 0xFE, 2, 0xA1, 0xFE, 0xA1, 0xFE, 0, 0},
};
constexpr LeadRule euc_two_byte_rules[] = {
    {0xA1, 0xFE, 2, 0xA1, 0xFE, 0xA1, 0xFE, 0, 0},
};
// After 0x8E the second byte stops at 0xB0, and the third and fourth share the last range. This is
// the longest form in the table, hence a max_char_length of 4 for the set.
constexpr LeadRule euctw_rules[] = {
    {0x8E, 0x8E, 4, 0xA1, 0xB0, 0xA1, 0xB0, 0xA1, 0xFE},
    {0xA1, 0xFE, 2, 0xA1, 0xFE, 0xA1, 0xFE, 0, 0},
};
// The second byte has a gap from 0x7F to 0xA0, which is why a rule holds two ranges.
constexpr LeadRule big5_rules[] = {
    {0x81, 0xFE, 2, 0x40, 0x7E, 0xA1, 0xFE, 0, 0},
};

// One row describes a set without loading anything. `name` is normalised at each comparison, but
// `aliases` are compared as they stand, so an alias written with capitals, '-', '_' or '.' would
// never match.
struct CharsetRow {
    CharsetId id;
    std::string_view name;
    Source source;
    const char* converter;  // ICU or C library converter name
    Charset::Kind kind;
    int max_char_length;
    // True lets convert() copy bytes below 0x80 unchanged between two such sets, so it must be
    // false for a set that gives any of those bytes another meaning.
    bool ascii_based;
    std::string_view aliases;  // normalised other names, blank-separated
    std::span<const LeadRule> rules;
};

using Kind = Charset::Kind;
namespace id = charset_id;

// The position of a row is also the index of its slot, and the lookups take the first row that
// matches. An id, name or alias repeated further down would therefore never be reached.
constexpr CharsetRow charset_rows[] = {
    {id::ascii, "ascii", Source::icu, "US-ASCII", Kind::single_byte, 1, true, "usascii ansix341968 iso646us us", {}},
    {id::decmcs, "decmcs", Source::system_converter, "DEC-MCS", Kind::single_byte, 1, true, "dec", {}},
    {id::latin1, "latin1", Source::icu, "ISO-8859-1", Kind::single_byte, 1, true, "iso88591 l1 cp819 ibm819", {}},
    {id::latin2, "latin2", Source::icu, "ISO-8859-2", Kind::single_byte, 1, true, "iso88592 l2", {}},
    {id::iso88596, "iso88596", Source::icu, "ISO-8859-6", Kind::single_byte, 1, true, "arabic", {}},
    {id::iso88597, "iso88597", Source::icu, "ISO-8859-7", Kind::single_byte, 1, true, "greek", {}},
    {id::iso88598, "iso88598", Source::icu, "ISO-8859-8", Kind::single_byte, 1, true, "hebrew", {}},
    {id::asmo708, "asmo708", Source::icu, "ASMO-708", Kind::single_byte, 1, true, "", {}},
    {id::asmo449, "asmo449", Source::system_converter, "ASMO_449", Kind::single_byte, 1, false, "arabic7", {}},
    // ICU's tables for cp852 and cp1253 differ from the common ones at 0xAA; the C library's agree.
    {id::cp852, "cp852", Source::system_converter, "CP852", Kind::single_byte, 1, true, "ibm852", {}},
    {id::cp857, "cp857", Source::icu, "ibm-857", Kind::single_byte, 1, true, "ibm857", {}},
    {id::cp1250, "cp1250", Source::icu, "windows-1250", Kind::single_byte, 1, true, "windows1250", {}},
    {id::cp1253, "cp1253", Source::system_converter, "CP1253", Kind::single_byte, 1, true, "windows1253", {}},
    {id::latin5, "latin5", Source::icu, "ISO-8859-9", Kind::single_byte, 1, true, "iso88599 l5", {}},
    {id::cp737, "cp737", Source::icu, "ibm-737", Kind::single_byte, 1, true, "ibm737", {}},
    {id::cp720, "cp720", Source::icu, "ibm-720", Kind::single_byte, 1, true, "ibm720 dos720", {}},
    {id::cp1256, "cp1256", Source::icu, "windows-1256", Kind::single_byte, 1, true, "windows1256", {}},
    {id::macarabic, "macarabic", Source::mac_arabic, "", Kind::single_byte, 1, true, "xmacarabic", {}},
    {id::eucjp, "eucjp", Source::icu, "EUC-JP", Kind::multibyte, 3, true, "", eucjp_rules},
    {id::sjis, "sjis", Source::icu, "windows-31j", Kind::multibyte, 2, true, "shiftjis windows31j cp932 mskanji",
     sjis_rules},
    {id::euckr, "euckr", Source::icu, "EUC-KR", Kind::multibyte, 2, true, "", euc_two_byte_rules},
    {id::gb2312, "gb2312", Source::icu, "GB2312", Kind::multibyte, 2, true, "euccn", euc_two_byte_rules},
    {id::euctw, "euctw", Source::icu, "EUC-TW", Kind::multibyte, 4, true, "", euctw_rules},
    {id::big5, "big5", Source::icu, "windows-950", Kind::multibyte, 2, true, "cp950", big5_rules},
    {id::utf8, "UTF-8", Source::utf8, "UTF-8", Kind::utf8, 4, true, "utf8 al32utf8", {}},
};

// The upper half of Mac Arabic (the lower half is ASCII). Neither ICU nor the C library carry it.
constexpr char16_t mac_arabic_high[128] = {
    0x00C4, 0x00A0, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x06BA, 0x00AB,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x2026, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00BB, 0x00F4,
    0x00F6, 0x00F7, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x066A, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x060C, 0x002D, 0x002E, 0x002F, 0x0660, 0x0661, 0x0662, 0x0663,
    0x0664, 0x0665, 0x0666, 0x0667, 0x0668, 0x0669, 0x003A, 0x061B, 0x003C, 0x003D, 0x003E, 0x061F, 0x274A,
    0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D,
    0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x0637, 0x0638, 0x0639, 0x063A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0640, 0x0641, 0x0642, 0x0643, 0x0644, 0x0645, 0x0646, 0x0647,
    0x0648, 0x0649, 0x064A, 0x064B, 0x064C, 0x064D, 0x064E, 0x064F, 0x0650, 0x0651, 0x0652, 0x067E, 0x0679,
    0x0686, 0x06D5, 0x06A4, 0x06AF, 0x0688, 0x0691, 0x007B, 0x007C, 0x007D, 0x0698, 0x06D2,
};

// Spellings of one name fall together here: "ISO_8859-1" and "iso8859.1" both become "iso88591",
// an alias of latin1. The cast matters because std::tolower is undefined for negative char values.
std::string normalise_name(std::string_view name) {
    std::string result;
    for (char c : name) {
        if (c == '-' || c == '_' || c == '.' || c == ' ') continue;
        result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// `wanted` must already have gone through normalise_name.
bool name_matches(const CharsetRow& row, const std::string& wanted) {
    if (normalise_name(row.name) == wanted) return true;
    std::string_view aliases = row.aliases;
    while (!aliases.empty()) {
        // The last alias has no blank after it, so find gives npos and the minimum turns that into
        // the remaining length.
        const std::size_t end = std::min(aliases.find(' '), aliases.size());
        if (aliases.substr(0, end) == wanted) return true;
        // The step skips the word and its blank, clamped because remove_prefix past the end is
        // undefined. With "iso88592 l2" it removes 9 characters, then min(3, 2) = 2, which leaves
        // the view empty and ends the loop.
        aliases.remove_prefix(std::min(end + 1, aliases.size()));
    }
    return false;
}

// The caller owns the converter that comes back and must close it with converter_close; nullptr
// means that it could not be opened or set up.
UConverter* open_icu(const char* name, bool strict) {
    UErrorCode status = U_ZERO_ERROR;
    const IcuFunctions& functions = icu();
    UConverter* converter = functions.converter_open(name, &status);
    if (U_FAILURE(status)) return nullptr;
    if (strict) {
        // ICU's default callbacks substitute silently. The stop callbacks turn an unmapped
        // character into an error status, which is how the callers tell "not in this set" from a
        // real result.
        functions.set_to_unicode_callback(converter, functions.to_unicode_stop, nullptr, nullptr, nullptr, &status);
        functions.set_from_unicode_callback(converter, functions.from_unicode_stop, nullptr, nullptr, nullptr, &status);
    } else {
        // The default callbacks stay in place here, so only the substitute itself changes, to the
        // single byte '?'.
        functions.set_substitute(converter, "?", 1, &status);
    }
    // One check covers the calls above, since ICU functions do nothing once the status they are
    // given holds a failure.
    if (U_FAILURE(status)) {
        functions.converter_close(converter);
        return nullptr;
    }
    return converter;
}

bool load_single_byte_from_icu(const char* name, CharsetData& data) {
    UConverter* converter = open_icu(name, true);
    if (!converter) return false;
    // A few tables keep a byte's only mapping as a fallback (cp852 0xAA); use it.
    icu().set_fallback(converter, true);
    for (int byte = 0; byte < 256; ++byte) {
        const char input = static_cast<char>(byte);
        UChar output[4];
        // The status must start afresh for each byte; a failure left over from an undefined byte
        // would make every later conversion fail too.
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = icu().to_utf16(converter, output, 4, &input, 1, &status);
        char32_t c = no_character;
        // Only a result of exactly one character counts: one unit, or a surrogate pair joined into
        // one code point. An error or a byte that expands to several characters leaves
        // no_character.
        if (U_SUCCESS(status) && length == 1) c = output[0];
        if (U_SUCCESS(status) && length == 2 && U16_IS_LEAD(output[0])) c = U16_GET_SUPPLEMENTARY(output[0], output[1]);
        data.unicode[byte] = c;
    }
    icu().converter_close(converter);
    return true;
}

bool load_single_byte_from_system(const char* name, CharsetData& data) {
    // Naming the byte order keeps iconv from writing a byte order mark, which would take the place
    // of the first character.
    iconv_t converter = ::iconv_open("UTF-32LE", name);
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    for (int byte = 0; byte < 256; ++byte) {
        char input = static_cast<char>(byte);
        unsigned char output[8] = {};
        char* in = &input;
        char* out = reinterpret_cast<char*>(output);
        std::size_t in_left = 1;
        std::size_t out_left = sizeof output;
        ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
        // An undefined byte makes iconv return -1. The test for four bytes also rejects a byte
        // that gives no output or more than one character.
        const bool converted = ::iconv(converter, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) &&
                               sizeof output - out_left == 4;
        // The value is put together byte by byte, so the host's byte order does not matter: AC 20
        // 00 00 gives 0x20AC. The top byte is widened first so that the shift cannot reach the
        // sign bit of an int.
        data.unicode[byte] = converted ? static_cast<char32_t>(output[0] | output[1] << 8 | output[2] << 16 |
                                                               static_cast<char32_t>(output[3]) << 24)
                                       : no_character;
    }
    ::iconv_close(converter);
    return true;
}

void load_mac_arabic(CharsetData& data) {
    for (int byte = 0; byte < 128; ++byte) data.unicode[byte] = static_cast<char32_t>(byte);
    // Byte 0xAC, for example, reads entry 44 and becomes U+060C, the Arabic comma.
    for (int byte = 128; byte < 256; ++byte) data.unicode[byte] = mac_arabic_high[byte - 128];
}

// Fills the class, width and case tables and the reverse map from the byte-to-Unicode table.
void derive_single_byte_tables(CharsetData& data) {
    // The reverse map must be complete before the second loop, which looks up case partners in it.
    // emplace keeps the first byte for a repeated character: in Mac Arabic both 0x20 and 0xA0 mean
    // U+0020, and encoding gives 0x20.
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = data.unicode[byte];
        if (c != no_character) data.from_unicode.emplace(c, static_cast<std::uint8_t>(byte));
    }
    // A case partner that the set lacks leaves the byte as it is. In latin1, 0xE9 goes to U+00C9
    // and so to byte 0xC9, but the capital of 0xFF is U+0178, which latin1 does not have, so 0xFF
    // stays.
    auto byte_of = [&](char32_t c, int fallback) {
        const auto it = data.from_unicode.find(c);
        return it == data.from_unicode.end() ? static_cast<std::uint8_t>(fallback) : it->second;
    };
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = data.unicode[byte];
        const bool defined = c != no_character;
        // An undefined byte belongs to no class, takes one column and is its own upper and lower
        // case, so the tables have a usable entry for every byte.
        data.classes[byte] = defined ? unicode_classes(c) : 0;
        data.width[byte] = static_cast<std::int8_t>(defined ? unicode_width(c) : 1);
        data.upper[byte] = defined ? byte_of(static_cast<char32_t>(icu().to_upper(static_cast<UChar32>(c))), byte)
                                   : static_cast<std::uint8_t>(byte);
        data.lower[byte] = defined ? byte_of(static_cast<char32_t>(icu().to_lower(static_cast<UChar32>(c))), byte)
                                   : static_cast<std::uint8_t>(byte);
    }
}

// Returns nullptr when a converter cannot be opened. UTF-8 gives an empty but non-null object,
// because load_row takes null for failure.
std::unique_ptr<CharsetData> load_data(const CharsetRow& row) {
    auto data = std::make_unique<CharsetData>();
    switch (row.source) {
        case Source::utf8:
            return data;
        case Source::icu:
            if (row.kind == Kind::multibyte) {
                data->rules = row.rules;
                data->strict = open_icu(row.converter, true);
                data->lenient = open_icu(row.converter, false);
                // If just one of the two opened, the destructor of `data` closes it on this
                // return.
                if (!data->strict || !data->lenient) return nullptr;
                return data;
            }
            if (!load_single_byte_from_icu(row.converter, *data)) return nullptr;
            break;
        case Source::system_converter:
            if (!load_single_byte_from_system(row.converter, *data)) return nullptr;
            break;
        case Source::mac_arabic:
            load_mac_arabic(*data);
            break;
    }
    // Only single-byte sets get here, with their `unicode` table filled; the multibyte and UTF-8
    // cases have returned above.
    derive_single_byte_tables(*data);
    return data;
}

// One slot for each row, loaded at first use. The sets are process-wide: they are immutable tables
// (plus ICU converters that are reset at every use) shared by every caller.
struct Slot {
    // Set before the load, so a set that fails to load is not tried again and keeps giving
    // nullptr.
    bool tried = false;
    std::unique_ptr<CharsetData> data;
    // Declared after `data` because it holds pointers into it: members are destroyed in reverse
    // order, so the Charset goes first.
    std::unique_ptr<Charset> charset;
};

Slot slots[std::size(charset_rows)];

const Charset* load_row(std::size_t index) {
    Slot& slot = slots[index];
    if (!slot.tried) {
        slot.tried = true;
        const CharsetRow& row = charset_rows[index];
        slot.data = load_data(row);
        if (slot.data) {
            const bool tables = row.kind == Kind::single_byte;
            slot.charset = std::make_unique<Charset>(row.id, row.name, row.kind, row.max_char_length, row.ascii_based,
                                                     slot.data.get(),
                                                     tables ? slot.data->classes.data() : ascii_byte_classes.data(),
                                                     tables ? slot.data->width.data() : ascii_byte_widths.data());
        }
    }
    return slot.charset.get();
}

}  // namespace

// The null checks also keep icu() from being called, and its module from being loaded, just to
// destroy the data of a set that holds no converters.
CharsetData::~CharsetData() {
    if (strict) icu().converter_close(strict);
    if (lenient) icu().converter_close(lenient);
}

namespace {

// Gives a value only if the bytes make exactly one Unicode character. Two characters, a lone
// surrogate, empty output or an ICU error all give nullopt.
std::optional<char32_t> icu_to_unicode(UConverter* strict, std::string_view character) {
    UChar output[4];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        icu().to_utf16(strict, output, 4, character.data(), static_cast<int32_t>(character.size()), &status);
    if (U_FAILURE(status) || length == 0) return std::nullopt;
    if (length == 1 && !U16_IS_SURROGATE(output[0])) return output[0];
    if (length == 2 && U16_IS_LEAD(output[0]) && U16_IS_TRAIL(output[1]))
        return static_cast<char32_t>(U16_GET_SUPPLEMENTARY(output[0], output[1]));
    return std::nullopt;
}

}  // namespace

std::optional<char32_t> CharsetData::multibyte_to_unicode(std::string_view character) const {
    // Characters of one, three or four bytes go to ICU at each call; only pairs are cached.
    if (character.size() != 2) return icu_to_unicode(strict, character);
    const auto lead = static_cast<unsigned char>(character[0]);
    auto& table = double_byte[lead];
    if (!table) {
        table = std::make_unique<std::array<char32_t, 256>>();
        // All 256 second bytes are tried at once, and those that do not map are stored as
        // no_character, so failures are cached as well. After that, 0x83 0x41 is just entry 0x41
        // of the table for 0x83.
        for (int trail = 0; trail < 256; ++trail) {
            const char pair[2] = {character[0], static_cast<char>(trail)};
            (*table)[trail] = icu_to_unicode(strict, std::string_view(pair, 2)).value_or(no_character);
        }
    }
    const char32_t c = (*table)[static_cast<unsigned char>(character[1])];
    if (c == no_character) return std::nullopt;
    return c;
}

std::string CharsetData::multibyte_from_unicode(char32_t c) const {
    UChar input[2];
    int32_t length = 0;
    // U16_APPEND reports an error for values above 0x10FFFF, so passing no_character gives an
    // empty string.
    UBool error = false;
    U16_APPEND(input, length, 2, static_cast<UChar32>(c), error);
    if (error) return {};
    char output[8];
    UErrorCode status = U_ZERO_ERROR;
    // The strict converter is needed here: the lenient one would return '?' and hide that the set
    // lacks the character.
    const int32_t written = icu().from_utf16(strict, output, sizeof output, input, length, &status);
    if (U_FAILURE(status) || written <= 0) return {};
    return std::string(output, static_cast<std::size_t>(written));
}

const Charset* find_charset(CharsetId wanted) {
    for (std::size_t i = 0; i < std::size(charset_rows); ++i) {
        if (charset_rows[i].id == wanted) return load_row(i);
    }
    return nullptr;
}

const Charset* find_charset(std::string_view name) {
    const std::string wanted = normalise_name(name);
    // A name made up only of separators, such as "-_", is empty by now and names no set.
    if (wanted.empty()) return nullptr;
    for (std::size_t i = 0; i < std::size(charset_rows); ++i) {
        if (name_matches(charset_rows[i], wanted)) return load_row(i);
    }
    return nullptr;
}

// The UTF-8 row needs no converter, so its load has nothing that can be missing and the pointer
// can be dereferenced.
const Charset& utf8() {
    static const Charset* set = find_charset(charset_id::utf8);
    return *set;
}

const Charset& default_charset() {
    // Worked out once, at the first call; a later change of the setting has no effect. An empty or
    // unknown name, or a set that fails to load, falls back to UTF-8.
    static const Charset* set = [] {
        const std::string name = base::nls_setting().charset;
        const Charset* named = name.empty() ? nullptr : find_charset(name);
        return named ? named : &utf8();
    }();
    return *set;
}

}  // namespace lang
