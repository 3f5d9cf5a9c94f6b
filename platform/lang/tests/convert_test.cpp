#include "iconv_judge.h"

#include <platform/lang/convert.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace lang;
using lang_test::run_iconv;

namespace {

const Charset& set(CharsetId id) {
    const Charset* found = find_charset(id);
    EXPECT_NE(found, nullptr) << id;
    return found ? *found : utf8();
}

struct SetUnderTest {
    CharsetId id;
    const char* iconv_name;
};

// Every byte our table defines, converted to UTF-8 and back, must agree with iconv.
TEST(Convert, SingleByteSetsAgreeWithIconvOnEveryByte) {
    constexpr SetUnderTest sets[] = {
        {charset_id::ascii, "ASCII"},         {charset_id::latin1, "LATIN1"},
        {charset_id::latin2, "ISO-8859-2"},   {charset_id::iso88596, "ISO-8859-6"},
        {charset_id::iso88597, "ISO-8859-7"}, {charset_id::iso88598, "ISO-8859-8"},
        {charset_id::cp852, "CP852"},         {charset_id::cp857, "CP857"},
        {charset_id::cp1250, "CP1250"},       {charset_id::cp1253, "CP1253"},
        {charset_id::latin5, "ISO-8859-9"},   {charset_id::cp737, "CP737"},
        {charset_id::cp1256, "CP1256"},       {charset_id::decmcs, "DEC-MCS"},
        {charset_id::asmo449, "ASMO_449"},    {charset_id::asmo708, "ASMO-708"},
    };
    for (const auto& [id, iconv_name] : sets) {
        SCOPED_TRACE(iconv_name);
        const Charset& charset = set(id);
        std::string defined;
        for (int byte = 1; byte < 256; ++byte) {
            const std::string one(1, static_cast<char>(byte));
            // The windows sets pass their unassigned bytes through as C1 controls; iconv rejects them.
            const char32_t c = charset.to_unicode(one);
            if (charset.decode(one).valid && !(c >= 0x80 && c < 0xA0 && byte >= 0x80)) defined += one;
        }
        const auto expected = run_iconv(defined, iconv_name, "UTF-8");
        ASSERT_TRUE(expected.has_value()) << "iconv rejects a byte that our table defines";
        EXPECT_EQ(convert(defined, charset, utf8()), *expected);
        EXPECT_EQ(convert(*expected, utf8(), charset), defined);
        // Bytes we do not define must be rejected by iconv too.
        for (int byte = 128; byte < 256; ++byte) {
            const std::string one(1, static_cast<char>(byte));
            if (!charset.decode(one).valid) {
                EXPECT_FALSE(run_iconv(one, iconv_name, "UTF-8").has_value()) << byte;
            }
        }
    }
}

// All double-byte characters of a set, one a line, through iconv -c and through us: every line that
// iconv converts we convert the same way, in both directions. `variants` are codes whose mapping
// differs between vendors' tables (both are in use); they are left out.
void expect_double_byte_table_agrees(CharsetId id, const char* iconv_name, std::vector<std::uint32_t> variants = {}) {
    SCOPED_TRACE(iconv_name);
    const Charset& charset = set(id);
    std::vector<std::string> characters;
    std::string lines;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string character{static_cast<char>(lead), static_cast<char>(trail)};
            const Decoded decoded = charset.decode(character);
            if (decoded.length != 2 || !decoded.valid) continue;
            if (std::find(variants.begin(), variants.end(), decoded.code) != variants.end()) continue;
            characters.push_back(character);
            lines += character + "\n";
        }
    }
    const auto converted = run_iconv(lines, iconv_name, "UTF-8", true);
    ASSERT_TRUE(converted.has_value());
    std::vector<std::string> theirs_lines;
    std::string unicode_lines;
    std::size_t line_start = 0;
    for (const std::string& character : characters) {
        const std::size_t line_end = converted->find('\n', line_start);
        ASSERT_NE(line_end, std::string::npos);
        std::string theirs = converted->substr(line_start, line_end - line_start);
        line_start = line_end + 1;
        // iconv -c drops a lead byte it rejects and may keep the trail byte as a character of its own.
        if (theirs == character.substr(1)) theirs.clear();
        theirs_lines.push_back(theirs);
        unicode_lines += theirs + "\n";
    }
    // Back into the set: where a set has two codes for one character, iconv's choice must be ours.
    const auto back = run_iconv(unicode_lines, "UTF-8", iconv_name, true);
    ASSERT_TRUE(back.has_value());
    std::vector<std::string> mismatches;
    int compared = 0;
    line_start = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::size_t line_end = back->find('\n', line_start);
        ASSERT_NE(line_end, std::string::npos);
        const std::string back_theirs = back->substr(line_start, line_end - line_start);
        line_start = line_end + 1;
        if (theirs_lines[i].empty()) continue;  // a character that only our table has
        ++compared;
        const std::string ours = convert(characters[i], charset, utf8());
        const std::string back_ours = convert(theirs_lines[i], utf8(), charset);
        if (ours != theirs_lines[i] || back_ours != back_theirs) {
            mismatches.push_back(testing::PrintToString(characters[i]) + " to " + ours + " / " + theirs_lines[i] +
                                 ", back " + testing::PrintToString(back_ours) + " / " +
                                 testing::PrintToString(back_theirs));
        }
    }
    EXPECT_GT(compared, 5000);
    if (mismatches.size() > 10) mismatches.resize(10);
    EXPECT_TRUE(mismatches.empty()) << testing::PrintToString(mismatches);
}

TEST(Convert, DoubleByteSetsAgreeWithIconvOnTheirWholeTables) {
    expect_double_byte_table_agrees(charset_id::sjis, "CP932");
    // Box-drawing characters that this set has twice: vendors differ on which code they write.
    expect_double_byte_table_agrees(charset_id::big5, "CP950",
                                    {0xA2A4, 0xA2A5, 0xA2A6, 0xA2A7, 0xF9F9, 0xF9E9, 0xF9EA, 0xF9EB});
    expect_double_byte_table_agrees(charset_id::euckr, "EUC-KR");
    expect_double_byte_table_agrees(charset_id::gb2312, "GB2312", {0xA3A7});  // apostrophe: acute or fullwidth
    // Six JIS symbols (wave dash, double bar, minus, cent, pound, not) that our table maps as the
    // Windows tables do, so that sjis and eucjp agree with each other.
    expect_double_byte_table_agrees(charset_id::eucjp, "EUC-JP", {0xA1C1, 0xA1C2, 0xA1DD, 0xA1F1, 0xA1F2, 0xA2CC});
}

TEST(Convert, MixedTextAgreesWithIconvBothWays) {
    const std::string sample =
        "\x01\x1A\x1C\x7F\tReport 12: caf\xC3\xA9, \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x81\x8B\xE3\x81\xAA "
        "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xE4\xB8\xAD\xE6\x96\x87 end\n";
    constexpr SetUnderTest sets[] = {
        {charset_id::sjis, "CP932"}, {charset_id::eucjp, "EUC-JP"},  {charset_id::euckr, "EUC-KR"},
        {charset_id::big5, "CP950"}, {charset_id::gb2312, "GB2312"}, {charset_id::euctw, "EUC-TW"},
    };
    for (const auto& [id, iconv_name] : sets) {
        SCOPED_TRACE(iconv_name);
        const Charset& charset = set(id);
        // Only the characters that this set has: iconv -c drops the rest, we substitute them.
        const auto encoded = run_iconv(sample, "UTF-8", iconv_name, true);
        ASSERT_TRUE(encoded.has_value());
        // iconv -c writes nothing for a set it does not know, which would compare empty with empty.
        ASSERT_NE(encoded->find("Report 12: caf"), std::string::npos) << "iconv knows no " << iconv_name;
        const auto decoded = run_iconv(*encoded, iconv_name, "UTF-8");
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(convert(*decoded, utf8(), charset), *encoded);
        EXPECT_EQ(convert(*encoded, charset, utf8()), *decoded);
    }
    const auto latin = run_iconv("caf\xC3\xA9 na\xC3\xAFve", "UTF-8", "LATIN1");
    ASSERT_TRUE(latin.has_value());
    EXPECT_EQ(convert("caf\xC3\xA9 na\xC3\xAFve", utf8(), set(charset_id::latin1)), *latin);
    EXPECT_EQ(convert(*run_iconv("\xC5\x81\xC3\xB3\x64\xC5\xBA", "UTF-8", "CP1250"), set(charset_id::cp1250),
                      set(charset_id::latin2)),
              *run_iconv("\xC5\x81\xC3\xB3\x64\xC5\xBA", "UTF-8", "ISO-8859-2"));
}

TEST(Convert, WhatCannotBeShownBecomesOneSubstitute) {
    const Charset& latin1 = set(charset_id::latin1);
    const Charset& sjis = set(charset_id::sjis);
    EXPECT_EQ(convert("\xE6\x97\xA5\xE6\x9C\xAC!", utf8(), latin1),
              "?"
              "?!");
    EXPECT_EQ(convert("a\xFF\xC3z", utf8(), latin1), "a??z");  // bad UTF-8 bytes
    EXPECT_EQ(convert("\xC3\xA9\xE2\x82\xAC", utf8(), sjis), "??");
    EXPECT_EQ(convert("a\x82", sjis, utf8()), "a\xEF\xBF\xBD");     // truncated double-byte character
    EXPECT_EQ(convert("\x82\x20", sjis, utf8()), "\xEF\xBF\xBD ");  // bad trail byte: one substitute, then the blank
    EXPECT_EQ(convert("\x80", set(charset_id::ascii), utf8()), "\xEF\xBF\xBD");
}

TEST(Convert, InPlaceOnlyBetweenSingleByteSets) {
    const Charset& latin1 = set(charset_id::latin1);
    const Charset& latin2 = set(charset_id::latin2);
    EXPECT_TRUE(converts_in_place(latin1, latin2));
    EXPECT_TRUE(converts_in_place(utf8(), utf8()));
    EXPECT_FALSE(converts_in_place(latin1, utf8()));
    EXPECT_FALSE(converts_in_place(set(charset_id::sjis), latin1));

    std::string text = "\xA9 a\xE9";  // (c), a, e-acute in latin1; latin2 has e-acute but no (c)
    EXPECT_TRUE(convert_in_place(text, latin1, latin2));
    EXPECT_EQ(text, "? a\xE9");
    std::string unchanged = "abc";
    EXPECT_FALSE(convert_in_place(unchanged, latin1, utf8()));

    // The factor bounds the converted size of any input.
    for (const CharsetId from : {charset_id::latin1, charset_id::sjis, charset_id::utf8, charset_id::euctw}) {
        for (const CharsetId to : {charset_id::latin1, charset_id::sjis, charset_id::utf8, charset_id::euctw}) {
            std::string noise;
            for (int i = 0; i < 512; ++i) noise += static_cast<char>((i * 37 + 11) % 256);
            EXPECT_LE(convert(noise, set(from), set(to)).size(), noise.size() * size_factor(set(from), set(to)));
        }
    }
}

TEST(Convert, BlanksReachingATabStopBecomeTabs) {
    struct Case {
        const char* line;
        int start_column;
        const char* expected;
    };
    const Case cases[] = {
        {"a                    b", 0, "a\t\t     b"},
        {"abcdef  x", 0, "abcdef\tx"},
        {"abcdefg x", 0, "abcdefg x"},  // a lone blank before the stop stays a blank
        {"ab   ", 0, "ab"},             // trailing blanks go
        {"ab      \t  ", 0, "ab"},
        {"  x", 6, "\tx"},                                                  // the line starts at column 6
        {"\xE6\x97\xA5\xE6\x9C\xAC  x", 0, "\xE6\x97\xA5\xE6\x9C\xAC  x"},  // 4 columns + 2 blanks: no stop
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E  x", 0, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\tx"},
        {"a\tb        c", 0, "a\tb\t c"},
        {"abcdefgh        \xC3\xA9      x", 0, "abcdefgh\t\xC3\xA9      x"},  // plain stretches, then an accent
        {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(blanks_to_tabs(c.line, utf8(), c.start_column), c.expected) << c.line;
}

}  // namespace

namespace {

// What a terminal with tab stops every 8 columns shows for an ASCII line that starts at `column`.
std::string shown(std::string_view line, int column) {
    std::string screen(std::size_t(column), ' ');
    for (char c : line) {
        if (c == '\t')
            screen.resize((screen.size() / 8 + 1) * 8, ' ');
        else
            screen += c;
    }
    screen.erase(screen.find_last_not_of(' ') + 1);
    return screen;
}

// Random lines of letters, punctuation, blanks and tabs show the same with their blanks turned into tabs, and the
// result is never longer, ends in no blank, and appends behind what the buffer held.
TEST(Convert, BlanksToTabsShowsEveryLineAsItWas) {
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        for (std::size_t n = next() % 60; n > 0; --n) {
            unsigned pick = next() % 12;
            // Every other line has no tab, and so only blanks and printable characters.
            if (pick == 4 && round % 2) pick = 0;
            line += pick < 4 ? ' ' : pick == 4 ? '\t' : pick == 5 ? '~' : pick == 6 ? '!' : char('a' + pick);
        }
        const int column = int(next() % 10);
        std::string out = "kept  ";
        append_blanks_to_tabs(out, line, utf8(), column);
        ASSERT_EQ(out.substr(0, 6), "kept  ");
        std::string tabbed = out.substr(6);
        EXPECT_EQ(shown(tabbed, column), shown(line, column)) << '"' << line << "\" at " << column;
        EXPECT_LE(tabbed.size(), line.size());
        EXPECT_TRUE(tabbed.empty() || (tabbed.back() != ' ' && tabbed.back() != '\t')) << '"' << line << '"';
    }
}

}  // namespace
