// defkit-rc as a user runs it: compile and dump give back the same text, for its sample and for a generated file
// of megabytes, and mistakes in a text are reported with their line and column.
#include "fixture.h"

#include <cstdlib>

namespace {

// Both directory macros must be string literals set by the build, since they are joined with the
// text after them at compile time.
const std::string tool = QUERLINE_BINARY_DIR "/bin/defkit-rc";
const std::string sample = QUERLINE_SOURCE_DIR "/defkit/tools/samples/sample.rctext";

class ToolTest : public ResourceTest {
  protected:
    // Runs the tool through the shell and returns the raw status of std::system, not the exit
    // code: on Linux an exit code of 1 arrives as 1 << 8. Callers quote the paths in their
    // arguments. The log is overwritten by each run, so errors holds the messages of this run
    // only.
    int run(const std::string& arguments, std::string* errors = nullptr) {
        std::string log = (dir / "stderr.txt").string();
        int status = std::system((tool + " " + arguments + " 2>'" + log + "'").c_str());
        if (errors) *errors = read_file(log);
        return status;
    }
    /// compile, dump, compile the dump, dump again: the two dumps.
    std::pair<std::string, std::string> round_trip(const std::string& text_file) {
        // Two dumps are compared, and not the dump with the source, because the source may be laid
        // out differently or hold comments. first.res stays in the directory, and some tests open
        // it afterwards.
        std::string first = (dir / "first.res").string(), second = (dir / "second.res").string();
        EXPECT_EQ(run("compile '" + text_file + "' -o '" + first + "'"), 0);
        std::string dumped = (dir / "dumped.rctext").string();
        EXPECT_EQ(run("dump '" + first + "' -o '" + dumped + "'"), 0);
        EXPECT_EQ(run("compile '" + dumped + "' -o '" + second + "'"), 0);
        // The second dump is taken from standard output while the first went through -o, so equal
        // results also show that both ways of writing agree.
        return {read_file(dumped), output_of(tool + " dump '" + second + "'")};
    }
};

TEST_F(ToolTest, TheSampleRoundTrips) {
    auto [first, second] = round_trip(sample);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("FR: \"Bienvenue\""), std::string::npos);
    // The doubled backslash looks for the characters \xe9 in the dump: the byte is written as an
    // escape, not raw.
    EXPECT_NE(first.find("text \"Welcome, caf\\xe9 guest\" charset 31"), std::string::npos);

    // Reading the compiled file through the library checks the stored values themselves; two equal
    // dumps could share the same mistake.
    kazFile* file = open((dir / "first.res").string());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(_KAZRGC(context, file, "greeting", "window", root, ""), 0);
    int16_t offset = 0;
    EXPECT_EQ(_KAZNGS2(context, root, "offset", &offset), 0);
    // A negative value shows that the sign survives the way through the text.
    EXPECT_EQ(offset, -2);
    uint32_t length = 0;
    EXPECT_EQ(_KAZNGBL(context, root, "picture", &length), 0);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(_KAZNTY(context, root, "views.@first.text"), kazTypeString);
    char description[80];
    ASSERT_EQ(_KAZRGD(context, file, "greeting", "window", sizeof description, description), 0);
    EXPECT_STREQ(description, "A window that says hello");
    _KAZFCL(context, file);
}

TEST_F(ToolTest, ACompoundFileRoundTripsAndLeavesNoSideFiles) {
    std::string source = (dir / "compound.rctext").string();
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tool reads the file.
        std::ofstream(source) << "file { kind \"OLE2STG\" }\n"
                                 "resource \"a\" type \"t\" { content record { x: u8 1 } }\n";
    }
    auto [first, second] = round_trip(source);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("kind \"OLE2STG\""), std::string::npos);
    // The gsf command lists the members of the compound file independently of the toolkit, so it
    // must be installed where the tests run.
    EXPECT_NE(output_of("gsf list '" + (dir / "first.res").string() + "'").find("CONTENTS"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
}

TEST_F(ToolTest, AContentThatIsNoRecordRoundTrips) {
    std::string source = (dir / "values.rctext").string();
    {
        std::ofstream(source) << "resource \"name\" type \"char\" { content chars \"windows\" }\n"
                                 "resource \"names\" type \"list\" { content list { chars \"a\" u16 7 } }\n";
    }
    auto [first, second] = round_trip(source);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("content chars \"windows\""), std::string::npos) << first;
    EXPECT_NE(first.find("content list {"), std::string::npos) << first;
}

TEST_F(ToolTest, ABlobIsReadFromAFileBesideTheText) {
    // The length is given because the bytes begin with a NUL, at which a plain C string would end:
    // three bytes, a blank and "binary" make 10.
    std::string bytes("\x00\x01\xff binary", 10);
    // The text and the blob lie in a subdirectory and the output goes elsewhere, so "icon.bin" is
    // found only if it is looked up beside the text.
    std::filesystem::create_directories(dir / "texts");
    { std::ofstream(dir / "texts" / "icon.bin", std::ios::binary) << bytes; }
    std::string source = (dir / "texts" / "icon.rctext").string();
    {
        std::ofstream(source)
            << "resource \"icon\" type \"bitmap\" { content record { bits: blob file \"icon.bin\" } }\n";
    }
    std::string output = (dir / "icon.res").string();
    ASSERT_EQ(run("compile '" + source + "' -o '" + output + "'"), 0);
    kazFile* file = open(output);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(_KAZRGC(context, file, "icon", "bitmap", root, ""), 0);
    uint32_t length = 0;
    void* got = nullptr;
    // The call hands over an allocated copy, which is freed below with _KAZCFR.
    ASSERT_EQ(_KAZNGB(context, root, "bits", &length, &got), 0);
    EXPECT_EQ(std::string(static_cast<char*>(got), length), bytes);
    _KAZCFR(context, got);
    _KAZFCL(context, file);
}

TEST_F(ToolTest, AGeneratedFileOfMegabytesRoundTrips) {
    std::string text = "file {\n  description \"generated\"\n}\n";
    for (int r = 0; r < 64; ++r) {
        text += "resource \"gen" + std::to_string(r) + "\" type \"data\" {\n  content record {\n";
        text += "    n: u32 " + std::to_string(r * 1000003u) + "\n    rows: list {\n";
        for (int i = 0; i < 40; ++i)
            text += "      record { id: s32 " + std::to_string(-i) + " label: text \"row " + std::to_string(i) +
                    "\" { FR: \"ligne " + std::to_string(i) + "\" } }\n";
        text += "    }\n    data: blob [\n";
        for (int line = 0; line < 500; ++line) {
            text += "      ";
            for (int i = 0; i < 32; ++i) {
                static const char digits[] = "0123456789abcdef";
                // The byte changes with the resource, the line and the column, so a misplaced or
                // lost piece alters the dump. For r = 1 at the start of its blob it is 31, written
                // as "1f".
                unsigned v = unsigned(r * 31 + line * 7 + i * 13) & 0xFF;
                text += digits[v >> 4];
                text += digits[v & 15];
            }
            text += "\n";
        }
        text += "    ]\n  }\n}\n";
    }
    // The blobs alone are enough: a line has 6 blanks, 64 digits and a newline, and 64 * 500 * 71
    // = 2272000 characters, against a bound of 2097152.
    ASSERT_GT(text.size(), 2u << 20);
    std::string source = (dir / "generated.rctext").string();
    { std::ofstream(source) << text; }
    auto [first, second] = round_trip(source);
    EXPECT_GT(first.size(), 2u << 20);
    EXPECT_EQ(first, second);
    // Label 39 is the last of the 40 rows, so the list was carried through to its end.
    EXPECT_NE(first.find("FR: \"ligne 39\""), std::string::npos);
}

TEST_F(ToolTest, MistakesAreReportedWithTheirLineAndColumn) {
    // Lines and columns count from 1 and point at the start of the offending item: in "    x: u8
    // 300" the number begins at column 11. A duplicate is reported at its second use, not its
    // first.
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"resource \"a\" type \"t\" {\n  content record {\n    x: u8 300\n  }\n}\n", ":3:11: number out of range"},
        {"resource \"a\" type \"t\" {\n  content record { x: bool maybe }\n}\n", ":2:28: expected true or false"},
        {"resource \"a\" type \"t\" {\n  content record {\n    x: u8 1\n    x: u8 2\n  }\n}\n",
         ":4:5: the name x is used twice"},
        {"resource \"a\" type \"t\" {\n  content record { s: text \"open\n", ":2:28: the text has no closing quote"},
        {"resource \"a\" type \"t\" {\n  content record { b: blob [ 0g ] }\n}\n", ":2:31: hex digits come in pairs"},
        {"resource \"a\" type \"t\" { content record { } }\nresource \"a\" type \"t\" { content record { } }\n",
         ":2:10: resource \"a\" of type \"t\" is defined twice"},
        {"widget \"a\"\n", ":1:1: expected file or resource"},
        {"resource \"a\" type \"t\" {\n  content record { v: float 1 }\n}\n", ":2:23: unknown value type float"},
        {"resource \"a\" type \"t\" { serial 3 content text \"one\" }\n"
         "resource \"b\" type \"t\" { serial 3 content text \"two\" }\n",
         ":2:10: serial 3 is used by resource \"a\" of type \"t\" already"},
        {"resource \"a\" type \"t\" { content text \"one\" }\nresource \"b\" type \"t\" { serial 0 content text "
         "\"two\" }\n",
         ":2:10: serial 0 is used by resource \"a\""},
        {"resource \"a\" type \"t\" {\n  content record { \xC3\xA9: u8 1 }\n}\n",
         ":2:20: unexpected character byte 0xc3"},
    };
    for (const Case& k : cases) {
        std::string source = (dir / "bad.rctext").string();
        { std::ofstream(source) << k.text; }
        std::string errors;
        std::string output = (dir / "bad.res").string();
        EXPECT_NE(run("compile '" + source + "' -o '" + output + "'", &errors), 0) << k.text;
        // The position is searched for directly behind the file name, so the message must have the
        // form name:line:column.
        EXPECT_NE(errors.find(std::string("bad.rctext") + k.where), std::string::npos) << errors;
        EXPECT_FALSE(std::filesystem::exists(output)) << "nothing is left behind";
        EXPECT_FALSE(std::filesystem::exists(output + ".new"));
    }
    std::string errors;
    EXPECT_NE(run("dump '" + sample + "'", &errors), 0) << "a text is no resource file";
    EXPECT_NE(errors.find("not a resource file"), std::string::npos) << errors;
}

TEST_F(ToolTest, TheLimitsOfAFileAreNamedWithTheResourceThatPassesThem) {
    struct Case {
        std::string text;
        const char* where;
    } cases[] = {
        {"", ":4097:10: a resource file holds at most 4096 resources"},
        {"resource \"many\" type \"t\" { content record {", ":1:10: the resources up to this one use 2048 "},
    };
    for (int i = 0; i < 4097; ++i)
        cases[0].text += "resource \"r" + std::to_string(i) + "\" type \"t\" { content record { } }\n";
    for (int i = 0; i < 2048; ++i) cases[1].text += " n" + std::to_string(i) + ": u8 1";
    cases[1].text += " } }\n";
    for (const Case& k : cases) {
        std::string source = (dir / "big.rctext").string(), output = (dir / "big.res").string();
        { std::ofstream(source) << k.text; }
        std::string errors;
        EXPECT_EQ(run("compile '" + source + "' -o '" + output + "'", &errors), 1 << 8);
        EXPECT_NE(errors.find(std::string("big.rctext") + k.where), std::string::npos) << errors;
        // k is a reference into the array, so comparing addresses tells which case is running and
        // which limit to expect.
        EXPECT_NE(errors.find(&k == &cases[0] ? "4096" : "2047"), std::string::npos) << errors;
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

TEST_F(ToolTest, TheTextIsNeverItsOwnOutput) {
    std::string source = (dir / "self.rctext").string();
    const std::string text = "resource \"a\" type \"t\" { content record { } }\n";
    { std::ofstream(source) << text; }
    std::string errors;
    // Writing the output would destroy the source, so the tool must refuse with exit code 1 before
    // it touches the file.
    EXPECT_EQ(run("compile '" + source + "' -o '" + source + "'", &errors), 1 << 8);
    EXPECT_NE(errors.find("is the resource text itself"), std::string::npos) << errors;
    EXPECT_EQ(read_file(source), text) << "the text is left as it was";
    // A hard link is a second name for the same file. The paths differ, so comparing names would
    // miss it; the tool has to recognise the file itself.
    std::filesystem::create_hard_link(source, dir / "other-name.rctext");
    EXPECT_EQ(run("compile '" + source + "' -o '" + (dir / "other-name.rctext").string() + "'"), 1 << 8);
    EXPECT_EQ(read_file(source), text);
}

TEST_F(ToolTest, WhatADumpSaysCompiles) {
    // A text that begins with a byte-order mark, and names of any length the directory holds, empty ones too.
    std::string source = (dir / "edges.rctext").string();
    { std::ofstream(source) << "\xEF\xBB\xBFresource \"\" type \"menu\" { content record { x: u8 1 } }\n"; }
    auto [first, second] = round_trip(source);
    EXPECT_NE(first.find("resource \"\" type \"menu\""), std::string::npos) << first;
    EXPECT_EQ(first, second);
}

}  // namespace
