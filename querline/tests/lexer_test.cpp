/*
 * Checks the text routines that commands are read with: keywords, quoted texts, names, integers,
 * wrapping and the masking of passwords. Readers given a string_view by reference move it past
 * what they took, so those tests look at the remaining text as well as the value. Positions are
 * counted in bytes, whereas widths are display columns.
 */
#include "querline/core/lexer.h"

#include <gtest/gtest.h>

#include <array>

namespace querline {
namespace {

// A minimum of 0 asks for the whole keyword, which is why "hel" fails for "help". The consumed
// count includes leading blanks, so "  set x" gives 5.
struct MatchCase {
    std::string_view keyword;
    int minimum;
    std::string_view input;
    std::size_t consumed;  // 0: no match
};

TEST(KeywordMatch, AbbreviationsAndTheLetterAfterTheMatch) {
    // Only a letter right behind the match spoils it: "L1" and "desc;" pass, "lx" does not. A
    // blank in the keyword stands for one or more in the input, so "SET   ROLE x" consumes 3 + 3 +
    // 4 = 10.
    const MatchCase cases[] = {
        {"describe", 4, "DESC", 4},
        {"describe", 4, "Descr orders", 5},
        {"describe", 4, "describe", 8},
        {"describe", 4, "des", 0},
        {"describe", 4, "describes", 0},
        {"describe", 4, "desc;", 4},
        {"list", 1, "L1", 1},
        {"list", 1, "lx", 0},
        {"set", 3, "sets", 0},
        {"set", 3, "  set x", 5},
        {"help", 0, "hel", 0},
        {"set role", 8, "SET   ROLE x", 10},
        {"set role", 8, "set\nrole", 8},
        {"set role", 8, "set roles", 0},
        {"set role", 8, "set", 0},
        {"set role", 8, "setrole", 0},
        {"rollbac", 4, "rollback", 0},
        {"rollbac", 4, "roll", 4},
        {"compatibility version", 3, "compat", 6},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(match_keyword(c.keyword, c.minimum, c.input), c.consumed) << c.keyword << " / " << c.input;
}

TEST(KeywordMatch, ANulLineSeparatorCountsAsBlank) {
    // The length is given because the text holds NULs, at which a plain literal would end: 6 + 1 +
    // 2 + 1 + 7 + 1 + 9 = 27.
    std::string buffer("create\0or\0replace procedure", 27);
    EXPECT_EQ(match_keyword("create or replace procedure", 27, buffer), buffer.size());
}

TEST(KeywordLookup, TableOrderDecidesAndBlanksAreMissing) {
    // Results count rows from 1, with 0 for an unknown word and -1 for blanks. "set role" must
    // stand before "set", which would otherwise match the same line.
    const Keyword rows[] = {{"rollbac", 4}, {"rollback", 0}, {"set role", 8}, {"set", 3}};
    std::size_t consumed = 0;
    EXPECT_EQ(lookup_keyword("rollb", std::span<const Keyword>(rows), consumed), 1);
    EXPECT_EQ(lookup_keyword("rollback", std::span<const Keyword>(rows), consumed), 2);
    EXPECT_EQ(lookup_keyword(" set role dba", std::span<const Keyword>(rows), consumed), 3);
    EXPECT_EQ(consumed, 9u);
    EXPECT_EQ(lookup_keyword("set linesize 1", std::span<const Keyword>(rows), consumed), 4);
    EXPECT_EQ(lookup_keyword("   ", std::span<const Keyword>(rows), consumed), -1);
    EXPECT_EQ(lookup_keyword("xyz", std::span<const Keyword>(rows), consumed), 0);
}

TEST(TextArgument, QuotedUnquotedAndFaulty) {
    // The doubled quote yields one, and the text is left just behind the closing quote.
    std::string_view text = " 'it''s here' rest";
    TextArgument quoted = read_text(text, 50);
    EXPECT_EQ(quoted.value, "it's here");
    EXPECT_EQ(text, " rest");

    text = "word'next";
    EXPECT_EQ(read_text(text, 50).value, "word");
    EXPECT_EQ(text, "'next");

    text = "\"never closed";
    TextArgument open = read_text(text, 50);
    EXPECT_EQ(open.error, TextError::unterminated);
    EXPECT_EQ(open.quote, '"');

    text = "abcdef";
    // Six characters against a limit of five: the text is not moved.
    EXPECT_EQ(read_text(text, 5).error, TextError::too_long);
    EXPECT_EQ(text, "abcdef");
    text = "  ";
    EXPECT_EQ(read_text(text, 5).error, TextError::missing);
}

TEST(NameScan, ThirtyCharactersAndTheConcatCharacter) {
    std::string thirty(30, 'a'), thirty_one(31, 'b');
    std::string_view text = thirty;
    EXPECT_EQ(scan_name(text, 0).name, thirty);
    std::string long_text = thirty_one + " tail";
    text = long_text;
    // A name of 31 characters is refused but still skipped, so reading can go on at " tail".
    ScannedName refused = scan_name(text, 0);
    EXPECT_TRUE(refused.too_long);
    EXPECT_TRUE(refused.name.empty());
    EXPECT_EQ(text, " tail");
    text = "X.y";
    // The concat character ends the name and is swallowed with it, and the name comes back in
    // lower case. Passing 0 means there is none.
    EXPECT_EQ(scan_name(text, '.').name, "x");
    EXPECT_EQ(text, "y");
}

TEST(Integers, ScanStopsAtTheFirstOtherCharacterAndNeverWraps) {
    long long value = 0;
    EXPECT_EQ(scan_integer("12abc", value), 2u);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(scan_integer("abc", value), 0u);
    // A 0 with letters right behind it is no number at all, unlike "12abc".
    EXPECT_EQ(scan_integer("0abc", value), 0u);
    EXPECT_EQ(scan_integer(" -7 x", value), 3u);
    EXPECT_EQ(value, -7);
    // Both values need more than 16 bits and must come back whole; the 23-digit one below is
    // refused, not wrapped.
    EXPECT_EQ(parse_whole_integer("70000"), 70000);
    EXPECT_EQ(parse_whole_integer("65536"), 65536);
    EXPECT_FALSE(parse_whole_integer("12x"));
    EXPECT_FALSE(parse_whole_integer("99999999999999999999999"));
    EXPECT_FALSE(parse_digits("-1"));
}

TEST(WordWrap, BreaksBehindTheLastBlankWithinTheWidth) {
    EXPECT_EQ(wrap_point("short", 10), 5u);
    // "one two " is 8 bytes, and adding "three" would need 13 columns.
    EXPECT_EQ(wrap_point("one two three", 9), 8u);
    EXPECT_EQ(wrap_point("abcdefghij", 4), 4u);
    // The width is in display columns: a wide character takes two, an accented letter one.
    EXPECT_EQ(wrap_point("\u65e5\u672c \u8a9e", 5), 7u);
    // With no blank, two wide characters fill 4 of the 5 columns, and a third would need 6. At 3
    // bytes each in UTF-8 the cut is at 6.
    EXPECT_EQ(wrap_point("\u65e5\u672c\u8a9e\u672c", 5), 6u);
    EXPECT_EQ(wrap_point("\u00e9\u00e9\u00e9 \u00e9\u00e9", 4), 7u);
    // The first character is wider than the line yet is still taken, so that a caller's loop moves
    // on.
    EXPECT_EQ(wrap_point("\u65e5x", 1), 3u);
    EXPECT_EQ(display_width("\u65e5\u672c-\u00e9"), 6u);
    EXPECT_EQ(cut_to_width("\u65e5\u672c\u8a9e", 5), "\u65e5\u672c");
    EXPECT_EQ(first_characters("\u65e5\u672c\u8a9e", 2), "\u65e5\u672c");
    EXPECT_EQ(character_count("\u65e5\u00e9x"), 3u);
}

TEST(Passwords, MaskedInLogonTextsConnectAndCopy) {
    // The mask has eight stars whatever the length of the password, so it does not give the length
    // away.
    EXPECT_EQ(mask_logon_text("clerk/lantern@db"), "clerk/********@db");
    EXPECT_EQ(mask_logon_text("clerk"), "clerk");
    EXPECT_EQ(mask_logon_text("clerk/"), "clerk/");
    // A slash behind the @ belongs to the database name and starts no password.
    EXPECT_EQ(mask_logon_text("clerk@host/db"), "clerk@host/db");
    EXPECT_EQ(mask_passwords_in_command("conn a/secret@x"), "conn a/********@x");
    // CONNECT takes the rest of the line as the logon, so a password may hold blanks.
    EXPECT_EQ(mask_passwords_in_command("connect a/two words@x"), "connect a/********@x");
    EXPECT_EQ(mask_passwords_in_command("connect a/two words  "), "connect a/********  ");
    EXPECT_EQ(mask_passwords_in_command("copy from a/p@x to b/q@y create t using select 1"),
              "copy from a/********@x to b/********@y create t using select 1");
    EXPECT_EQ(mask_passwords_in_command("select 'a/b' from dual"), "select 'a/b' from dual");
}

}  // namespace
}  // namespace querline
