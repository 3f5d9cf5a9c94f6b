/*
 * Tests the loading of numbered message texts from catalogue files and the filling of their
 * placeholders. The catalogue cases write small files into a temporary directory, load them and
 * compare status, texts and formatted results. One case finds the file through an environment
 * variable, and another feeds random fragments from a fixed seed. The last case calls the
 * formatter directly, without a catalogue, to pin down its output for good and bad patterns.
 */
#include "temp_dir.h"

#include <platform/base/catalogue.h>
#include <platform/base/files.h>

#include <gtest/gtest.h>

#include <random>

using namespace base;
using base_test::ScopedEnv;
using base_test::TempDir;

namespace {

TEST(Catalogue, ReadsNumberedTextsWithEscapesAndSkipsCommentsAndBlankLines) {
    // The doubled backslashes below are C++ escapes: the file itself holds a backslash followed by
    // a letter. Line numbers in bad_lines() count from 1 and include the comment and the blank
    // line.
    TempDir dir;
    const auto file = dir.path() / "kx2us.cat";
    ASSERT_TRUE(write_file_replacing(file,
                                     "# interpreter texts\n"
                                     "\n"
                                     "1 Unknown command \"{}\"\n"
                                     "  42\t  Line {0:>3} of {1}\\n\n"
                                     "7 tab\\there, backslash \\\\n, other \\q kept\r\n"
                                     "8\n"
                                     "not a number\n"
                                     "9x glued\n"
                                     "1 a second text for 1\n"
                                     "12 last line without a line end"));
    const Catalogue catalogue = Catalogue::load(file);
    ASSERT_EQ(catalogue.status(), CatalogueStatus::open);
    EXPECT_EQ(catalogue.text(1), "Unknown command \"{}\"");
    // Blanks before the number and between number and text are dropped, and the escape at the end
    // becomes a real line feed.
    EXPECT_EQ(catalogue.text(42), "Line {0:>3} of {1}\n");
    // Two backslashes give one, so the n after them stays a letter. The unknown escape \q is kept
    // whole, and the carriage return before the line feed is removed.
    EXPECT_EQ(catalogue.text(7), "tab\there, backslash \\n, other \\q kept");
    // A number standing alone defines an empty text, which differs from the missing value returned
    // for 9 and 2.
    EXPECT_EQ(catalogue.text(8), "");
    EXPECT_EQ(catalogue.text(12), "last line without a line end");
    EXPECT_FALSE(catalogue.text(9).has_value());
    EXPECT_FALSE(catalogue.text(2).has_value());
    EXPECT_EQ(catalogue.size(), 5u);
    EXPECT_EQ(catalogue.bad_lines(), (std::vector<int>{7, 8, 9}));

    // {0:>3} right-aligns 7 in three columns: two blanks, then the digit.
    EXPECT_EQ(catalogue.format(42, 7, "script.sql"), "Line   7 of script.sql\n");
    EXPECT_EQ(catalogue.format(1, std::string("frob")), "Unknown command \"frob\"");
    // An unknown number still yields something to display, naming both the number and the file.
    EXPECT_EQ(catalogue.format(999), "Message 999 is missing from kx2us.cat");
}

TEST(Catalogue, MissingAndUnreadableFilesAreToldApart) {
    TempDir dir;
    const Catalogue missing = Catalogue::load(dir.path() / "cpyus.cat");
    EXPECT_EQ(missing.status(), CatalogueStatus::missing);
    EXPECT_FALSE(missing.text(1).has_value());
    // A path that exists but is a directory counts as unreadable, not as missing.
    const Catalogue directory = Catalogue::load(dir.path());
    EXPECT_EQ(directory.status(), CatalogueStatus::unreadable);
}

TEST(Catalogue, OpenFindsTheFacilityUnderTheHomeNamedByTheKey) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "messages");
    ASSERT_TRUE(write_file_replacing(dir.path() / "messages" / "kxwus.cat", "3 Ready\n"));
    // The facility is lower-cased and joined to the language, so "KXW" and "us" give kxwus.cat.
    EXPECT_EQ(Catalogue::file_name("KXW", "us"), "kxwus.cat");

    ScopedEnv home("QUERLINE_TEST_HOME", dir.path().c_str());
    const Catalogue catalogue = Catalogue::open("QUERLINE_TEST_HOME", "KXW", "us");
    EXPECT_EQ(catalogue.status(), CatalogueStatus::open);
    EXPECT_EQ(catalogue.text(3), "Ready");
    // Language "d" leads to kxwd.cat, which was not written; there is no fall back to the "us"
    // file.
    EXPECT_EQ(Catalogue::open("QUERLINE_TEST_HOME", "KXW", "d").status(), CatalogueStatus::missing);

    // This hides the value set by home above. Without the variable, the directory is the one under
    // the build's own share folder.
    ScopedEnv unset("QUERLINE_TEST_HOME", nullptr);
    EXPECT_EQ(Catalogue::directory("QUERLINE_TEST_HOME"),
              std::filesystem::path(QUERLINE_BINARY_DIR) / "share" / "querline" / "messages");
}

// Whatever a file holds, reading it and formatting every text it gives does not fail.
TEST(Catalogue, HostileFilesAreReadWithoutHarm) {
    TempDir dir;
    // The fixed seed gives the same 200 files on each run, so a failure can be repeated.
    std::mt19937 random(99);
    // The pieces join into numbers too large for a 32-bit int, negative ones, broken placeholders
    // and stray escapes. The null byte needs the counted constructor, since a plain "\0" literal
    // would convert to an empty string.
    const std::string pieces[] = {"1 ",       "{",    "}",  "{:", "{0:>",         "\\",  "\\n",   "\n",
                                  "\r\n",     " ",    "\t", "#",  "99999999999 ", "-3 ", "0x10 ", std::string(1, '\0'),
                                  "\xFF\xFE", "{:99}"};
    for (int round = 0; round < 200; ++round) {
        std::string content;
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) content += pieces[random() % std::size(pieces)];
        const auto file = dir.path() / "fuzz.cat";
        ASSERT_TRUE(write_file_replacing(file, content));
        const Catalogue catalogue = Catalogue::load(file);
        // Bad content, or none when count is 0, does not change the status: the file could be
        // read.
        ASSERT_EQ(catalogue.status(), CatalogueStatus::open);
        for (int number = -5; number < 20; ++number) {
            // The formatted text is not compared; the check is that no exception or crash comes
            // out of it.
            if (catalogue.text(number)) catalogue.format(number, 1, "two");
        }
    }
}

TEST(FormatMessage, FormatsTypesAndNeverFailsOnABadText) {
    struct Case {
        std::string pattern;
        std::string expected;
    };
    const std::string name = "ZOO";
    const Case cases[] = {
        {"{} rows of {}", "3 rows of ZOO"},
        {"{1} before {0}", "ZOO before 3"},
        {"[{0:>5}] [{1:<5}]", "[    3] [ZOO  ]"},
        {"{0:x} {2:.2f} {3} {4} {5}", "3 2.50 -7 Y true"},
        {"no placeholders", "no placeholders"},
        {"{} {} {} {} {} {} {}", "{} {} {} {} {} {} {} 3 ZOO 2.5 -7 Y true"},  // too few arguments
        {"{0:d} of {1:d}", "{0:d} of {1:d} 3 ZOO 2.5 -7 Y true"},              // a text where a number goes
        {"unclosed {", "unclosed { 3 ZOO 2.5 -7 Y true"},
        {"{9}", "{9} 3 ZOO 2.5 -7 Y true"},
    };
    for (const Case& c : cases) {
        // Each pattern gets the same six arguments. Surplus ones are ignored if the pattern is
        // valid; if it is not, the pattern comes back unchanged, followed by all six separated by
        // blanks, so no information is lost.
        EXPECT_EQ(format_message(c.pattern, 3, name, 2.5, -7L, 'Y', true), c.expected) << c.pattern;
    }
    // An unsigned char prints as a number, not as a character, and a null string pointer prints as
    // (null).
    EXPECT_EQ(format_message("{}{}", static_cast<unsigned char>(200), static_cast<const char*>(nullptr)), "200(null)");
    EXPECT_EQ(format_message("plain {{braces}}"), "plain {braces}");
}

}  // namespace
