/*
 * Exercises character sets through their public interface: finding a set by id or name, stepping
 * over characters, classes, case, display width, packed codes, collation and the late loading of
 * ICU. Most tests walk a table of cases holding a set id, some raw bytes and the expected answer,
 * and fetch the set through one helper that reports a missing set. One test feeds random bytes to
 * the sets and compares whole-text answers with sums over single characters. State that lasts for
 * the whole process, namely the default set and the loaded ICU module, is tested in a forked child
 * or a fresh copy of the program.
 */
#include <platform/lang/charset.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace lang;

namespace {

// A failed lookup is recorded against the running test, and UTF-8 stands in so that the caller
// still gets a valid reference. EXPECT is needed here because gtest's ASSERT macros return without
// a value and so work only in void functions.
const Charset& set(CharsetId id) {
    const Charset* found = find_charset(id);
    EXPECT_NE(found, nullptr) << id;
    return found ? *found : utf8();
}

// The loading test and the random-byte test both run over this list, so a set that is not entered
// here is covered by neither.
const CharsetId all_ids[] = {
    charset_id::ascii,    charset_id::decmcs,   charset_id::latin1,    charset_id::latin2,  charset_id::iso88596,
    charset_id::iso88597, charset_id::iso88598, charset_id::asmo708,   charset_id::asmo449, charset_id::cp852,
    charset_id::cp857,    charset_id::cp1250,   charset_id::cp1253,    charset_id::latin5,  charset_id::cp737,
    charset_id::cp720,    charset_id::cp1256,   charset_id::macarabic, charset_id::eucjp,   charset_id::sjis,
    charset_id::euckr,    charset_id::gb2312,   charset_id::euctw,     charset_id::big5,    charset_id::utf8,
};

TEST(Charset, EveryIdLoadsAndNamesFindTheirSet) {
    for (const CharsetId id : all_ids) {
        const Charset& charset = set(id);
        EXPECT_EQ(charset.id(), id);
        // Addresses are compared, not contents: a lookup by name must give the very object that
        // the lookup by id gave.
        EXPECT_EQ(find_charset(charset.name()), &charset) << charset.name();
        EXPECT_EQ(charset.single_byte(), charset.max_char_length() == 1) << charset.name();
    }
    struct Name {
        const char* name;
        CharsetId id;
    };
    const Name names[] = {
        {"UTF8", charset_id::utf8},         {"AL32UTF8", charset_id::utf8},     {"utf-8", charset_id::utf8},
        {"ISO-8859-1", charset_id::latin1}, {"Latin1", charset_id::latin1},     {"windows-1250", charset_id::cp1250},
        {"Shift_JIS", charset_id::sjis},    {"EUC-KR", charset_id::euckr},      {"Big5", charset_id::big5},
        {"US-ASCII", charset_id::ascii},    {"ISO-8859-9", charset_id::latin5}, {"IBM852", charset_id::cp852},
    };
    for (const Name& n : names) {
        // This has to be an ASSERT, since the next line dereferences the result of the same
        // lookup.
        ASSERT_NE(find_charset(n.name), nullptr) << n.name;
        EXPECT_EQ(find_charset(n.name)->id(), n.id) << n.name;
    }
    // Names and ids that are not known give a null pointer, not a fallback set; the fallback to
    // UTF-8 belongs to default_charset() and is tested below.
    EXPECT_EQ(find_charset("WE8ISO8859P1"), nullptr);
    EXPECT_EQ(find_charset(""), nullptr);
    EXPECT_EQ(find_charset(CharsetId{0}), nullptr);
    EXPECT_EQ(find_charset(CharsetId{999}), nullptr);
    EXPECT_EQ(utf8().max_char_length(), 4);
    EXPECT_EQ(set(charset_id::sjis).max_char_length(), 2);
    EXPECT_FALSE(set(charset_id::asmo449).ascii_based());
}

TEST(Charset, NlsLangSelectsTheDefaultSet) {
    struct Case {
        const char* value;  // nullptr: unset
        CharsetId expected;
    };
    // The set is named by what follows the dot: ".sjis" selects sjis with nothing before the dot,
    // while "AMERICAN" has no dot and leaves the default, as does an unset variable.
    const Case cases[] = {
        {nullptr, charset_id::utf8},
        {"AMERICAN_AMERICA.UTF8", charset_id::utf8},
        {"AMERICAN_AMERICA.latin1", charset_id::latin1},
        {".sjis", charset_id::sjis},
        {"AMERICAN_AMERICA.WE8ISO8859P1", charset_id::utf8},  // unknown: the default
        {"AMERICAN", charset_id::utf8},
    };
    for (const Case& c : cases) {
        // The default is read once per process, so each case runs in a child.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.value)
                setenv("NLS_LANG", c.value, 1);
            else
                unsetenv("NLS_LANG");
            // The exit status carries the answer to the parent. _exit ends the child without
            // running exit handlers or flushing the stdio buffers inherited from the parent, so no
            // output appears twice and the child never goes on to the remaining tests.
            _exit(default_charset().id() == c.expected ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child that dies from a signal has not exited normally, so a crash while reading the
        // variable fails the case as well as a wrong set does.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (c.value ? c.value : "(unset)");
    }
}

// Character lengths along a text, by set.
TEST(Charset, SteppingFollowsTheSetAndTreatsBadBytesAsOneCharacter) {
    // The lengths are in bytes, one entry per character in order, and must add up to the size of
    // the text, because the checks below expect the last prefix to be the whole text.
    struct Case {
        CharsetId id;
        std::string text;
        std::vector<std::size_t> lengths;
    };
    // Some literals are split in two because a hex escape takes in all hex digits that follow:
    // "\x97a" would be read as one escape, not as the byte 0x97 and the letter a.
    const Case cases[] = {
        {charset_id::utf8, "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80z", {1, 2, 3, 4, 1}},
        {charset_id::utf8, "\xE6\x97", {1, 1}},                // truncated
        {charset_id::utf8, "\x80\xBF", {1, 1}},                // stray continuation bytes
        {charset_id::utf8, "\xC0\x80\xC1\xBF", {1, 1, 1, 1}},  // overlong forms
        {charset_id::utf8, "\xED\xA0\x80", {1, 1, 1}},         // a surrogate
        {charset_id::utf8, "\xF4\x90\x80\x80", {1, 1, 1, 1}},  // beyond U+10FFFF
        {charset_id::utf8,
         "\xE6\x97"
         "a",
         {1, 1, 1}},  // cut by an ASCII byte
        {charset_id::sjis,
         "\x82\xA0"
         "a\xB1\x88\x9F",
         {2, 1, 1, 2}},                          // hiragana, a, half-width katakana, kanji
        {charset_id::sjis, "\x82", {1}},         // lead byte at the end
        {charset_id::sjis, "\x82\x20", {1, 1}},  // bad trail byte
        {charset_id::eucjp, "\x8F\xB0\xA1\x8E\xB1\xA4\xA2", {3, 2, 2}},
        {charset_id::eucjp, "\x8F\xB0", {1, 1}},
        {charset_id::euctw, "\x8E\xA2\xA1\xA1\xC4\xA1", {4, 2}},
        {charset_id::big5, "\xA4\x40\xA4", {2, 1}},
        {charset_id::latin1, "\xE9\xFF\x80", {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const Charset& charset = set(c.id);
        std::vector<std::size_t> lengths;
        // The step is the length under test, so this loop ends only if char_length returns at
        // least 1 for each position inside the text, bad bytes included.
        for (std::size_t pos = 0; pos < c.text.size(); pos += charset.char_length(c.text, pos))
            lengths.push_back(charset.char_length(c.text, pos));
        EXPECT_EQ(lengths, c.lengths) << charset.name() << " " << testing::PrintToString(c.text);
        EXPECT_EQ(charset.count_chars(c.text), c.lengths.size());
        std::size_t prefix = 0;
        // The bound is inclusive, so that both the empty prefix and the whole text are asked for.
        // For the first case, lengths 1, 2, 3, 4, 1 give prefixes of 0, 1, 3, 6, 10 and 11 bytes.
        for (std::size_t n = 0; n <= c.lengths.size(); ++n) {
            EXPECT_EQ(charset.prefix_bytes(c.text, n), prefix);
            if (n < c.lengths.size()) prefix += c.lengths[n];
        }
        // Asking for more characters than there are yields the full size, and a position at the
        // very end has length 0.
        EXPECT_EQ(charset.prefix_bytes(c.text, 1000), c.text.size());
        EXPECT_EQ(charset.char_length(c.text, c.text.size()), 0u);
    }
}

// Random bytes in every set, each text in a buffer of its exact size so that the address sanitizer
// sees any read past its end. Mostly printable ASCII with some controls and high bytes, long enough
// to take the word-at-a-time paths: the whole-text operations must agree with stepping one
// character at a time.
TEST(Charset, RandomBytesAreSteppedConsistentlyAndNeverReadPastTheEnd) {
    // The fixed seed makes the generator yield the same sequence in each run, so a failure can be
    // repeated.
    std::mt19937 random(1234);
    for (const CharsetId id : all_ids) {
        const Charset& charset = set(id);
        for (int round = 0; round < 300; ++round) {
            const std::size_t size = random() % 40;
            std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
            for (std::size_t i = 0; i < size; ++i) {
                const unsigned pick = random() % 10;
                // Six picks in ten give 0x20 to 0x7E, one gives a control below 0x20, and three
                // give any byte value, which is where lead bytes, stray trail bytes and 0x7F come
                // from.
                buffer[i] = static_cast<char>(pick < 6   ? 0x20 + random() % 0x5F
                                              : pick < 7 ? random() % 0x20
                                                         : random() % 256);
            }
            const std::string_view text(buffer.get(), size);
            std::vector<std::size_t> starts;
            int width = 0;
            for (std::size_t pos = 0; pos < size;) {
                const std::size_t length = charset.char_length(text, pos);
                // A zero length must stop the test here, since pos would otherwise never advance
                // and the loop would not end.
                ASSERT_GE(length, 1u);
                ASSERT_LE(static_cast<int>(length), charset.max_char_length());
                // The view runs on to the end of the text instead of being cut to one character,
                // so decode and char_width must confine themselves to the first character by their
                // own reckoning.
                const std::string_view character = text.substr(pos);
                EXPECT_EQ(charset.decode(character).length, length);
                const int columns = charset.char_width(character);
                EXPECT_GE(columns, 0);
                EXPECT_LE(columns, 2);
                width += columns;
                // The results of these two calls are dropped: random bytes have no expected class
                // or code point here, and the calls matter only for the memory they read. The same
                // goes for the case and collation calls after the loop.
                charset.has_class(character, CharClass::alpha);
                charset.to_unicode(character);
                starts.push_back(pos);
                pos += length;
            }
            ASSERT_EQ(charset.count_chars(text), starts.size());
            // The start of character n is also the byte size of the first n characters, so the
            // recorded starts serve as the expected prefixes. The full count has no start of its
            // own and is checked separately against the size.
            for (std::size_t n = 0; n < starts.size(); ++n) ASSERT_EQ(charset.prefix_bytes(text, n), starts[n]);
            EXPECT_EQ(charset.prefix_bytes(text, starts.size()), size);
            EXPECT_EQ(charset.text_width(text), width);
            EXPECT_EQ(charset.compare_nocase(text, text), 0);
            charset.to_upper(text);
            charset.to_lower(text);
            charset.collate(text, "a");
        }
    }
}

TEST(Charset, ClassesOfCharacters) {
    struct Case {
        CharsetId id;
        const char* character;
        CharClass which;
        bool expected;
    };
    // The answer depends on the set as well as the byte: 0xE9 is a letter in latin1, whereas "A"
    // is not upper case in asmo449, which is not ASCII based. A newline separates space from
    // blank, being the first but not the second.
    const Case cases[] = {
        {charset_id::utf8, "a", CharClass::alpha, true},
        {charset_id::utf8, "_", CharClass::alpha, false},
        {charset_id::utf8, "\xC3\xA9", CharClass::alpha, true},
        {charset_id::utf8, "\xC3\xA9", CharClass::lower, true},
        {charset_id::utf8, "\xC3\x89", CharClass::upper, true},
        {charset_id::utf8, "\xE6\x97\xA5", CharClass::alpha, true},
        {charset_id::utf8, "7", CharClass::digit, true},
        {charset_id::utf8, "7", CharClass::alnum, true},
        {charset_id::utf8, "\xD9\xA3", CharClass::digit, true},  // Arabic-Indic three
        {charset_id::utf8, "\t", CharClass::blank, true},
        {charset_id::utf8, "\n", CharClass::blank, false},
        {charset_id::utf8, "\n", CharClass::space, true},
        {charset_id::utf8, "\xE3\x80\x80", CharClass::blank, true},
        {charset_id::utf8, ",", CharClass::punctuation, true},
        {charset_id::utf8, "$", CharClass::punctuation, true},
        {charset_id::utf8, "\xC2\xBF", CharClass::punctuation, true},
        {charset_id::utf8, "\xC3", CharClass::alpha, false},  // a bad byte has no class
        {charset_id::latin1, "\xE9", CharClass::alpha, true},
        {charset_id::latin1, "\xC9", CharClass::upper, true},
        {charset_id::latin1, "\xD7", CharClass::alpha, false},  // multiplication sign
        {charset_id::latin1, "\xA0", CharClass::blank, true},
        {charset_id::cp1253, "\xE1", CharClass::lower, true},  // alpha
        {charset_id::sjis, "\x82\xA0", CharClass::alpha, true},
        {charset_id::sjis, "\x82\x60", CharClass::upper, true},
        {charset_id::sjis, "\x82\x4F", CharClass::digit, true},  // fullwidth zero
        {charset_id::sjis, "\x81\x40", CharClass::blank, true},  // ideographic space
        {charset_id::asmo449, "A", CharClass::upper, false},     // an Arabic letter in this set
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set(c.id).has_class(c.character, c.which), c.expected)
            << set(c.id).name() << " " << testing::PrintToString(std::string(c.character)) << " class "
            << static_cast<int>(c.which);
    }
}

TEST(Charset, CaseOfTextsAndCharacters) {
    const Charset& latin1 = set(charset_id::latin1);
    const Charset& sjis = set(charset_id::sjis);
    // Six characters become seven, because the sharp s turns into SS; the byte count stays at
    // seven, as the sharp s already takes two bytes in UTF-8. Code that maps one character to one
    // character cannot give this result.
    EXPECT_EQ(utf8().to_upper("stra\xC3\x9F"
                              "e"),
              "STRASSE");  // longer than the input
    EXPECT_EQ(utf8().to_lower("\xC3\x80\xC3\x89\xC3\x8E x"), "\xC3\xA0\xC3\xA9\xC3\xAE x");
    EXPECT_EQ(utf8().to_upper("a\xFF"
                              "b"),
              "A\xFF"
              "B");                                              // a bad byte passes unchanged
    EXPECT_EQ(latin1.to_upper("caf\xE9 \xFF"), "CAF\xC9 \xFF");  // y-diaeresis has no upper case in latin1
    EXPECT_EQ(sjis.to_lower("\x82\x60"
                            "B\x82\xA0"),
              "\x82\x81"
              "b\x82\xA0");  // fullwidth A, B, hiragana

    // Five characters equal six here, so the comparison has to expand the sharp s to two letters
    // before matching and cannot pair the characters one to one.
    EXPECT_EQ(utf8().compare_nocase("Gr\xC3\xB6\xC3\x9F"
                                    "e",
                                    "GR\xC3\x96SSE"),
              0);
    EXPECT_EQ(utf8().compare_nocase("select", "SELECT"), 0);
    // Case is ignored but order is kept: c against D decides this line at the third letter, and in
    // the next a text sorts after its own shorter beginning.
    EXPECT_LT(utf8().compare_nocase("abc", "ABD"), 0);
    EXPECT_GT(utf8().compare_nocase("abc", "AB"), 0);
    EXPECT_EQ(latin1.compare_nocase("\xC9t\xC9", "\xE9T\xE9"), 0);
    EXPECT_EQ(sjis.compare_nocase("\x82\x60", "\x82\x81"), 0);

    // The argument and the result are the character's bytes packed into a number, not code points:
    // e-acute is 0xC3A9 in UTF-8 but 0xE9 in latin1.
    EXPECT_EQ(utf8().upper_code(0xC3A9), 0xC389u);
    EXPECT_EQ(latin1.lower_code(0xC9), 0xE9u);
    EXPECT_EQ(sjis.lower_code(0x8260), 0x8281u);
    EXPECT_EQ(sjis.upper_code(0x82A0), 0x82A0u);  // no case
    EXPECT_EQ(utf8().upper_code('q'), static_cast<std::uint32_t>('Q'));
}

TEST(Charset, DisplayWidths) {
    struct Case {
        CharsetId id;
        const char* text;
        int width;
    };
    const Case cases[] = {
        {charset_id::utf8, "abc", 3},
        {charset_id::utf8, "caf\xC3\xA9", 4},               // precomposed
        {charset_id::utf8, "cafe\xCC\x81", 4},              // combining acute
        {charset_id::utf8, "\xE6\x97\xA5\xE6\x9C\xAC", 4},  // two ideographs
        {charset_id::utf8, "\xEF\xBC\xA1", 2},              // fullwidth A
        {charset_id::utf8, "\xEF\xBD\xB1", 1},              // half-width katakana
        {charset_id::utf8, "\xED\x95\x9C", 2},              // a Hangul syllable
        {charset_id::utf8,
         "a\xE2\x80\x8B"
         "b",
         2},                                                           // zero-width space
        {charset_id::utf8, "a\tb\x01\x7F", 2},                         // controls take no column
        {charset_id::utf8, "abcdefg\x7Fhijklmn\x01opqrstuvwxyz", 26},  // controls inside long ASCII runs
        {charset_id::utf8, "\xF0\x9F\x98\x80", 2},                     // emoji
        {charset_id::utf8, "\xFF", 1},                                 // a bad byte takes one column
        {charset_id::latin1, "caf\xE9", 4},
        {charset_id::sjis, "\x93\xFA\x96\x7B", 4},  // two ideographs
        {charset_id::sjis, "\xB1\xB2", 2},          // half-width katakana
        {charset_id::euckr, "\xC7\xD1", 2},
        {charset_id::utf8, "\xCE\xB1\xE2\x94\x80", 2},   // Greek alpha and a box-drawing line: one column each
        {charset_id::sjis, "\x83\xBF\x84\x9F", 4},       // the same two in sjis: two columns each
        {charset_id::sjis, "\xF0\x40", 2},               // a user-defined character
        {charset_id::eucjp, "\x8E\xB1\x8F\xB0\xA1", 3},  // half-width katakana, a supplementary kanji
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set(c.id).text_width(c.text), c.width)
            << set(c.id).name() << " " << testing::PrintToString(std::string(c.text));
    }
    // Only the first character is measured, so the z adds nothing to the two columns of the
    // ideograph; an empty text has no first character and gives 0.
    EXPECT_EQ(utf8().char_width("\xE6\x97\xA5z"), 2);
    EXPECT_EQ(utf8().char_width(""), 0);
}

TEST(Charset, CodesArePackedBytesAndRoundTrip) {
    const Charset& sjis = set(charset_id::sjis);
    // The trailing letters show that decoding stops after one character: the length is 2 although
    // four bytes are given.
    const Decoded hiragana = sjis.decode("\x82\xA0zz");
    EXPECT_EQ(hiragana.code, 0x82A0u);
    EXPECT_EQ(hiragana.length, 2u);
    EXPECT_TRUE(hiragana.valid);
    // Encoding needs no set, since a code already holds the bytes, highest first. Leading zero
    // bytes are left out, so 0x82A0 gives two bytes and 'A' one, yet code 0 still gives a single
    // zero byte.
    EXPECT_EQ(Charset::encode(0x82A0), "\x82\xA0");
    EXPECT_EQ(Charset::encode('A'), "A");
    EXPECT_EQ(Charset::encode(0), std::string(1, '\0'));
    EXPECT_EQ(Charset::encode(0xE697A5), "\xE6\x97\xA5");
    EXPECT_EQ(utf8().decode("\xE6\x97\xA5").code, 0xE697A5u);
    EXPECT_EQ(utf8().to_unicode("\xE6\x97\xA5"), U'\u65E5');
    EXPECT_EQ(sjis.to_unicode("\x82\xA0"), U'\u3042');

    // A lead byte without its trail byte comes back as one invalid unit whose code is the raw
    // byte, so a caller can still step past it.
    const Decoded bad = sjis.decode("\x82");
    EXPECT_FALSE(bad.valid);
    EXPECT_EQ(bad.length, 1u);
    EXPECT_EQ(bad.code, 0x82u);
    EXPECT_FALSE(utf8().decode("\xE6\x97").valid);
    EXPECT_FALSE(set(charset_id::ascii).decode("\x80").valid);
    EXPECT_EQ(utf8().decode("").length, 0u);
}

TEST(Charset, CollationOrdersLettersNotBytes) {
    const Charset& latin1 = set(charset_id::latin1);
    EXPECT_LT(utf8().collate("apple", "Banana"), 0);  // bytes would put B first
    // By bytes the accented word would come last, as 0xC3 is above the 0x65 of "e". Here the
    // accent does not outweigh the letters that follow, and t comes before v.
    EXPECT_LT(utf8().collate("\xC3\xA9t\xC3\xA9", "ever"), 0);
    EXPECT_LT(latin1.collate("\xE9t\xE9", "f"), 0);
    EXPECT_EQ(utf8().collate("same", "same"), 0);
    EXPECT_GT(utf8().collate("b", "a"), 0);
}

}  // namespace

namespace {

// Looks for the ICU library's file name among the mappings that Linux lists for this process. An
// unreadable list counts as not mapped, which the last check of the test below would then report
// as a failure.
bool icu_is_mapped() {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    char line[4096];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps)) found = std::strstr(line, "libicuuc") != nullptr;
    std::fclose(maps);
    return found;
}

}  // namespace

// ICU is mapped only once a question needs it: ASCII text in UTF-8 is answered without it. The checks run
// in a fresh copy of this program, since an earlier test in the same process may have loaded ICU.
TEST(Charset, IcuIsLoadedOnlyForTheFirstQuestionThatNeedsIt) {
    // The variable marks the fresh copy; without it the copy would take this branch too and start
    // another copy of itself.
    if (!std::getenv("LANG_TEST_FRESH_PROCESS")) {
        // The path uses this process's own id because the command runs in a shell, where
        // /proc/self would mean another process. The filter must stay equal to this test's name,
        // or the copy would not run the checks below.
        const std::string command = "LANG_TEST_FRESH_PROCESS=1 /proc/" + std::to_string(getpid()) +
                                    "/exe --gtest_filter=Charset.IcuIsLoadedOnlyForTheFirstQuestionThatNeedsIt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        return;
    }
    // The starting state has to be established first: were ICU mapped already, the checks that
    // follow could not tell which question loaded it.
    ASSERT_FALSE(icu_is_mapped());
    const Charset& unicode = utf8();
    EXPECT_EQ(unicode.text_width("plain text 123"), 14);
    EXPECT_EQ(unicode.to_upper("name number 7"), "NAME NUMBER 7");
    EXPECT_EQ(unicode.compare_nocase("Abc", "aBC"), 0);
    // Must stay between the ASCII questions and the others. The module is never unloaded, so once
    // a non-ASCII text has been asked about, this could no longer hold.
    EXPECT_FALSE(icu_is_mapped());
    EXPECT_EQ(unicode.text_width("\xE6\x97\xA5\xE6\x9C\xAC"), 4);  // two wide ideographs
    EXPECT_EQ(unicode.to_upper("\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");
    EXPECT_TRUE(icu_is_mapped());
}
