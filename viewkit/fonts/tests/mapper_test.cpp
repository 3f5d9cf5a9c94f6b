// The font alias file and the font-name mapper, with alias files of the test's own.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "font_test_support.h"

namespace fs = std::filesystem;

namespace {

// Checks how an alias file changes font requests: which table and line apply, what a faulty file
// does and when the file is read. SetUp makes a directory for the test and points VK10 at it
// before the application starts, so that the mapper's search finds what write_aliases puts there.
// A request then goes through look_up, which returns the font's effective values with the resolved
// flag, 1 when an alias was applied and 0 when not. Because the file is read once, at the first
// lookup, a test has to write it before that lookup.
struct Mapper : StartedApp {
    fs::path directory;

    void SetUp() override {
        ASSERT_TRUE(fonts_offscreen);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep the directories of tests that run side by side apart, so
        // they do not read each other's alias file.
        directory = fs::temp_directory_path() /
                    ("vkfonts-" + std::to_string(getpid()) + "-" + info->name());
        fs::create_directories(directory);
        setenv("VK10", directory.c_str(), 1);
        StartedApp::SetUp();
    }
    void TearDown() override {
        // The application stops first, while VK10 and the directory it names still exist.
        StartedApp::TearDown();
        unsetenv("VK10");
        fs::remove_all(directory);
    }

    /// The site's alias file, found along the search path.
    void write_aliases(const std::string& text) { write(directory / "fontalias.cfg", text); }
    // Binary mode writes the text byte for byte. The stream is a temporary, so the file is closed
    // when the function returns and can be read at once.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    uiFontSpec request(const char* face, uint32_t size) {
        uiFontSpec spec{};
        // A null face or a size of 0 stays out of the mask, so the request leaves that field open
        // instead of asking for an empty value.
        if (face) {
            spec.mask |= uiFnFace;
            spec.face = uiString{const_cast<char*>(face), -1, 0};
        }
        if (size) {
            spec.mask |= uiFnSize;
            spec.size = size;
        }
        return spec;
    }

    struct Seen {
        uiFont* font = nullptr;
        // 9 is neither of the mapper's answers, so a call that leaves the flag unset cannot pass
        // for 0 or 1.
        uint16_t resolved = 9;
        std::string face;
        uint32_t size = 0;
        uint16_t weight = 0, style = 0;
    };

    Seen look_up(const uiFontSpec& spec) {
        Seen seen;
        seen.font = _UIFNMLK(context, &spec, &seen.resolved);
        if (!seen.font) return seen;
        uiFontSpec got{};
        got.mask = uiFnFace | uiFnSize | uiFnWeight | uiFnStyle;
        EXPECT_EQ(_UIFNG(context, seen.font, &got), uiOk);
        // The text has to be copied before _UIFNF gives it back below.
        seen.face = got.face.text;
        seen.size = got.size;
        seen.weight = got.weight;
        seen.style = got.style;
        _UIFNF(context, &got);
        return seen;
    }
};

TEST_F(Mapper, DisplayAliasRenamesTheFace) {
    write_aliases("[Display]\nHelv = Arial\n");
    Seen seen = look_up(request("Helv", 1000));
    ASSERT_NE(seen.font, nullptr);
    EXPECT_EQ(seen.resolved, 1);
    EXPECT_EQ(seen.face, "Arial");
    EXPECT_EQ(seen.size, 1000u);
    // The same as the ordinary lookup of what the alias names.
    uiFontSpec arial = request("Arial", 1000);
    // The alias changes the request and the font then comes from the same cache, so both ways end
    // at one object.
    EXPECT_EQ(_UIFNLK(context, &arial), seen.font);

    Seen other = look_up(request("Courier", 1000));
    EXPECT_EQ(other.resolved, 0);
    EXPECT_EQ(other.face, "Courier");
}

// "Global" is the last parent of every device's table; a device without a table of its own has no aliases.
TEST_F(Mapper, NoAliasAppliesWhenTheDeviceHasNoTable) {
    write_aliases("[Global]\nHelv = Arial\n[Printer]\nHelv = Courier\n");
    Seen seen = look_up(request("Helv", 1000));
    EXPECT_EQ(seen.resolved, 0);
    EXPECT_EQ(seen.face, "Helv");
}

// The toolkit starts the mapper with the application; a later start counts its user and adds its options, and
// the file is read at the first lookup, once: a faulty one is not read again, and a start never reads it.
TEST_F(Mapper, ALaterStartLeavesTheFileToTheFirstLookup) {
    // The second [Display] makes this file faulty. Had the start read it, that would have been the
    // one reading, and the mended file written below would be ignored.
    write_aliases("[Display]\nHelv = Arial\n[Display]\n");
    uiFontMapper* mapper = nullptr;
    EXPECT_EQ(_UIFNMZS_STARTUP(context, uiFnmReadAtStart, 0, &mapper, nullptr), uiOk);
    write_aliases("[Display]\nHelv = Arial\n");
    EXPECT_EQ(look_up(request("Helv", 1000)).face, "Arial") << "read at the lookup";
    write_aliases("[Display]\nHelv = Courier\n");
    EXPECT_EQ(_UIFNMZS_STARTUP(context, uiFnmReadAtStart, 0, &mapper, nullptr), uiOk);
    EXPECT_EQ(look_up(request("Helv", 1000)).face, "Arial") << "read once";
    // Two shutdowns answer the two starts above; the application's own use of the mapper remains
    // until TearDown.
    EXPECT_EQ(_UIFNMZH_SHUTDOWN(context), uiOk);
    EXPECT_EQ(_UIFNMZH_SHUTDOWN(context), uiOk);
}

TEST_F(Mapper, APrinterUsesTheTablesOfItsDriverAndDeviceBeforeTheShorterOnes) {
    // The test's printer is the PDF printer: device "PDF" of the driver "PRINTER".
    write_aliases("[Global]\nHelv = Arial\nCourier = Fixedsys\n[Printer]\nHelv = Courier\n"
                  "[Printer:PRINTER]\nTimes = \"Tms Rmn\"\n[Printer:PRINTER:PDF]\nHelv = Roman\n");
    // The faces are placed so that each pins one step of the chain: Helv stands in three tables
    // and the longest table name must win, Times stands in the driver's table alone, and Courier
    // in Global alone.
    uiPrinter* printer = _UIPRC(context, nullptr);
    ASSERT_NE(printer, nullptr);
    auto on_printer = [&](const char* face) {
        uiFontSpec spec = request(face, 1000);
        spec.mask |= uiFnDevice;
        spec.device = reinterpret_cast<uiSurface*>(printer);
        return look_up(spec);
    };
    Seen own = on_printer("Helv");
    EXPECT_EQ(own.resolved, 1);
    EXPECT_EQ(own.face, "Roman") << "the device's own table";
    EXPECT_EQ(on_printer("Times").face, "Tms Rmn") << "its driver's table";
    EXPECT_EQ(on_printer("Courier").face, "Fixedsys") << "down to Global";
    EXPECT_EQ(look_up(request("Helv", 1000)).face, "Helv") << "the display has no table of its own";
    EXPECT_EQ(_UIPRD(context, printer), uiOk);
}

TEST_F(Mapper, DisplayTableFallsBackToGlobal) {
    // The lower-case [global] still serves as the last parent, so table names match without regard
    // to case.
    write_aliases("[Display]\nHelv = Arial\n[global]\nTimes = \"Tms Rmn\"\n");
    EXPECT_EQ(look_up(request("Times", 1000)).face, "Tms Rmn");
    EXPECT_EQ(look_up(request("Helv", 1000)).face, "Arial");
}

TEST_F(Mapper, SpecificationsOfAliasLines) {
    // The fields after the face are size, style, weight, width and character set, split by dots.
    // Sizes here are whole points, so 10 stands for a request of 1000, and an empty field or *
    // leaves that value open. No case looks up Wide: its line is there to be parsed, with a
    // comment and an entry that run across lines, since one error would void the file.
    write_aliases(
        "# sizes, styles, weights\n"
        "[Display]\n"
        "Helv.10 = Arial.9..bold\n"
        "Helv. = Courier\n"
        ".12.italic+underline = .10\n"
        "'Old Face'.* . plain = \"New \\\"Face\\\"\".8 ; comment\n"
        "/* a comment\n   across lines */ Wide = Arial.*.*.*.expand \\\n"
        "  .latin2\n");
    // Helv at 1000 takes the line for size 10 and becomes Arial 9 bold. At 1400 that line does not
    // fit, so the one without a size applies, and as its right side names no size either, 1400
    // stays. Escaped quotes do not end a string, and their backslashes remain in the face name.
    struct Case {
        const char* face;
        uint32_t size;
        uint16_t style;
        const char* face_seen;
        uint32_t size_seen;
        uint16_t weight_seen;
    } cases[] = {
        {"Helv", 1000, 0, "Arial", 900, uiFnBold},
        {"Helv", 1400, 0, "Courier", 1400, uiFnMedium},
        {nullptr, 1200, uiFnItalic | uiFnUnderline, "", 1000, uiFnMedium},
        {"Old Face", 1400, 0, "New \\\"Face\\\"", 800, uiFnMedium},
    };
    for (const Case& c : cases) {
        uiFontSpec spec = request(c.face, c.size);
        if (c.style) {
            spec.mask |= uiFnStyle;
            spec.style = c.style;
        }
        Seen seen = look_up(spec);
        ASSERT_NE(seen.font, nullptr) << (c.face ? c.face : "(no face)");
        EXPECT_EQ(seen.resolved, 1) << (c.face ? c.face : "(no face)");
        // The alias for the request without a face names none either, so the face is not compared
        // and the row's empty string goes unused.
        if (c.face) {
            EXPECT_EQ(seen.face, c.face_seen);
        }
        EXPECT_EQ(seen.size, c.size_seen) << (c.face ? c.face : "(no face)");
        EXPECT_EQ(seen.weight, c.weight_seen) << (c.face ? c.face : "(no face)");
        if (c.style) {
            EXPECT_EQ(seen.style, c.style);
        }
    }
    EXPECT_EQ(_UIFNMYP_PARSEALIASFILE(context, (directory / "fontalias.cfg").c_str()), uiFailed)
        << "the tables are read already: every table is redefined";
}

TEST_F(Mapper, SizeOnlyAliasesServeRequestsWithoutAFace) {
    write_aliases("[Display]\n*.14 = .20\n");
    // A request without a size still takes the *.14 line, but a size that is given has to match:
    // 1400 becomes 2000, while 1000 finds no alias.
    EXPECT_EQ(look_up(request(nullptr, 0)).size, 2000u);
    EXPECT_EQ(look_up(request(nullptr, 1400)).size, 2000u);
    EXPECT_EQ(look_up(request(nullptr, 1000)).resolved, 0);
    // A request that names a face never takes an alias of the "*" chain.
    Seen helv = look_up(request("Helv", 1400));
    EXPECT_EQ(helv.resolved, 0);
    EXPECT_EQ(helv.size, 1400u);
}

TEST_F(Mapper, FaultyFilesAreNeverUsed) {
    // The second text repeats [Display] behind the 0xFF byte, where it is not seen; the third
    // repeats it in the data and fails. Styles are joined with +, so the comma in the fourth is an
    // error, and the fifth has an alias before any table.
    struct Case {
        const char* text;
        uiStatus parsed;
    } cases[] = {
        {"", uiOk},
        {"[Display]\n\nHelv = Arial\n\xFF[Display]\n", uiOk},  // 0xFF ends the data
        {"[Display]\n[Display]\n", uiFailed},
        {"[Display]\nHelv = Arial.12.italic,bold\n", uiFailed},
        {"Helv = Arial\n", uiFailed},
        {"[Display\n", uiFailed},
        {"[]\n", uiFailed},
        {"[Display] x\n", uiFailed},
        {"[Display]\nHelv = \"Arial\n", uiFailed},
        {"[Display]\nHelv = 'Arial", uiFailed},
        {"[Display]\n= Arial\n", uiFailed},
        {"[Display]\nHelv Arial\n", uiFailed},
        {"[Display]\nHelv = Arial.\"12\"\n", uiFailed},
    };
    int number = 0;
    for (const Case& c : cases) {
        fs::path file = directory / ("case" + std::to_string(number++) + ".cfg");
        write(file, c.text);
        uiFontMapper* mapper = nullptr;
        ASSERT_EQ(_UIFNMZS_STARTUP(context, 0, 0, &mapper, nullptr), uiOk);
        EXPECT_EQ(_UIFNMYP_PARSEALIASFILE(context, file.c_str()), c.parsed) << c.text;
        EXPECT_EQ(_UIFNMZH_SHUTDOWN(context), uiOk);
    }

    // A faulty site file: the request goes through unchanged, now and after the file is mended.
    write_aliases("[Display]\nHelv = Arial\n[Display]\n");
    // The first [Display] and its alias are well formed, yet the error after them discards the
    // whole file. The failed reading also counts as the one reading, which is why mending the file
    // changes nothing.
    Seen seen = look_up(request("Helv", 1000));
    EXPECT_EQ(seen.resolved, 0);
    EXPECT_EQ(seen.face, "Helv");
    write_aliases("[Display]\nHelv = Arial\n");
    EXPECT_EQ(look_up(request("Helv", 1000)).resolved, 0);
}

TEST_F(Mapper, UnknownWordsAreReportedAndTheAliasKept) {
    write_aliases("[Display]\nArial = Arial.12.plain.bolt\n");
    // The recorder must exist before the lookup, because the lookup reads the file and shows the
    // box, and the recorder's timer is what closes it.
    MessageBoxes boxes;
    Seen seen = look_up(request("Arial", 1000));
    EXPECT_EQ(seen.resolved, 1);
    EXPECT_EQ(seen.size, 1200u);
    EXPECT_EQ(seen.weight, uiFnMedium);
    ASSERT_EQ(boxes.texts().size(), 1u);
    const std::string& text = boxes.texts()[0];
    EXPECT_NE(text.find("Arial = Arial.12.plain.bolt\n"), std::string::npos) << text;
    // The caret stands under the unknown word: "Arial = Arial.12.plain." has 8 + 6 + 3 + 6 = 23
    // characters before it.
    EXPECT_NE(text.find("\n" + std::string(23, ' ') + "^\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Error at line 2: Invalid identifier"), std::string::npos) << text;
}

TEST_F(Mapper, OtherMessagesOnlyWhenAsked) {
    write_aliases("[Display]\nHelv = \"Arial\n");
    {
        // The block ends this recorder before the next one starts. Recorders share one active
        // pointer, which the destructor clears, so two must not overlap.
        MessageBoxes boxes;
        EXPECT_EQ(look_up(request("Helv", 1000)).resolved, 0);
        EXPECT_TRUE(boxes.texts().empty());
    }
    uiFontMapper* mapper = nullptr;
    char separator = 0;
    // The mapper is running already, so this start adds uiFnmPrintErrors to it. The separator
    // begins as 0, so the colon can come only from the call.
    ASSERT_EQ(_UIFNMZS_STARTUP(context, uiFnmPrintErrors, 0, &mapper, &separator), uiOk);
    EXPECT_EQ(separator, ':');
    MessageBoxes boxes;
    EXPECT_EQ(_UIFNMYP_PARSEALIASFILE(context, nullptr), uiFailed);
    // The file was read at the first lookup: now its table is one redefined, and its string still bad.
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_NE(boxes.texts()[0].find("Table 'Display' redefined at line 1"), std::string::npos);
    EXPECT_NE(boxes.texts()[1].find("Newline found in string constant"), std::string::npos);
    EXPECT_EQ(_UIFNMYP_PARSEALIASFILE(context, (directory / "absent.cfg").c_str()), uiFailed);
    EXPECT_NE(boxes.texts().back().find("Unable to open font alias file"), std::string::npos);
    // The IDOK is the recorder's own answer to the box, handed back by the call.
    EXPECT_EQ(_UIFNMZE_PRINTERROR(context, uiFnmKindWarning, "look here"), win::IDOK);
    EXPECT_EQ(boxes.texts().back(), "Warning: look here \n");
    EXPECT_EQ(_UIFNMZH_SHUTDOWN(context), uiOk);
}

TEST_F(Mapper, FilePath) {
    char path[64];
    EXPECT_EQ(_UIFNMYH_GETFILEPATH(context, "/some/aliases.cfg", path, sizeof path), uiOk);
    EXPECT_STREQ(path, "/some/aliases.cfg");
    // The path has 17 characters and needs one more byte for its terminator, so a buffer of 17 is
    // too small.
    EXPECT_EQ(_UIFNMYH_GETFILEPATH(context, "/some/aliases.cfg", path, 17), uiFailed);
    write_aliases("");
    char found[1024];
    ASSERT_EQ(_UIFNMYH_GETFILEPATH(context, nullptr, found, sizeof found), uiOk);
    EXPECT_EQ(fs::path(found), directory / "fontalias.cfg");
}

TEST_F(Mapper, TheInstalledFileServesWhenTheSearchPathHasNone) {
    // The test writes no alias file, so the search path has none to offer. Checking for the
    // installed one first tells a missing file apart from a failing mapper.
    ASSERT_TRUE(fs::exists(fs::path(QUERLINE_BINARY_DIR) / "share/querline/fontalias.cfg"));
    Seen seen = look_up(request("Tms Rmn", 1000));
    EXPECT_EQ(seen.resolved, 1);
    EXPECT_EQ(seen.face, "DejaVu Serif");
}

TEST_F(Mapper, OtherSurfaceOfAFont) {
    uiFontSpec spec = request("Helv", 1000);
    uiFont* font = _UIFNLK(context, &spec);
    uint16_t resolved = 9;
    // Moving the font to the null surface gives the same object back, and the flag goes from 9 to
    // 0 because no alias was applied.
    EXPECT_EQ(_UIFNMRE(context, font, nullptr, &resolved), font);
    EXPECT_EQ(resolved, 0);
    EXPECT_EQ(_UIFNMRE(context, nullptr, nullptr, &resolved), nullptr);
}

}  // namespace
