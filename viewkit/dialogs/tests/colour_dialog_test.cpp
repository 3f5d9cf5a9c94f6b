// The colour dialog worked with real input on the test X server, and its custom colours in the settings.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <viewkit/viewkit.h>

#include "dialogs_fixture.h"

namespace {

namespace fs = std::filesystem;

// Drives the colour dialog with typed keys and checks the colour it reports, the custom colours it
// writes to the settings file and the values it refuses. A test starts its key script first,
// because the run blocks until the dialog closes, and then reads the colour back through the
// dialog's attributes. The settings folder is redirected through XDG_CONFIG_HOME for one test and
// put back at its end.
TEST_F(OnDisplay, ColourDialogTakesTheTypedComponentsKeepsTheColourOnCancelAndSavesTheCustomColours) {
    fs::path home = fs::temp_directory_path() / ("colour settings " + std::to_string(getpid()));
    fs::create_directories(home / "querline");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // dialog can look for it. Only the first two colours are given, and the first has lower-case
    // digits.
    std::ofstream(home / "querline" / "colours.ini") << "[VESMIT]\nuiColor0=00ff00ff\nuiColor1=0000FF00\n";
    // Copied into a string because setenv may invalidate the pointer getenv gave. An unset
    // variable and an empty one both end as an empty string, and both are unset at the end.
    std::string saved = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);

    uiCdAttrs a{};
    a.mask = uiCdColor | uiCdTitle;
    a.red = 0x12FF, a.green = 0x34FF, a.blue = 0;
    a.title = {const_cast<char*>("Pick A Colour"), -1, 0};
    uiColorDialog* dialog = _UICDC(context, &a);
    ASSERT_NE(dialog, nullptr);
    auto colour = [&] {
        uiCdAttrs got{};
        got.mask = uiCdColor;
        EXPECT_EQ(_UICDG(context, dialog, &got), uiOk);
        return std::array<uint16_t, 3>{got.red, got.green, got.blue};
    };

    later(
        "search --onlyvisible --sync --name 'Pick A Colour' windowfocus --sync sleep 0.3 key ctrl+a type 200 "
        "&& sleep 0.2 && xdotool key Return",
        0.2);
    // 7 is neither answer, so the check below also shows that the run wrote a result.
    uint16_t cancelled = 7;
    ASSERT_EQ(_UICDRU(context, dialog, &cancelled), uiOk);
    EXPECT_EQ(cancelled, 0);
    // The dialog shows and takes the high bytes only.
    EXPECT_EQ(colour(), (std::array<uint16_t, 3>{0xC800, 0x3400, 0}));

    // The typed 9 must not survive the cancel. Escape is repeated up to four times, and the loop
    // ends as soon as the search finds no window with the caption.
    later(
        "search --onlyvisible --sync --name 'Pick A Colour' windowfocus --sync sleep 0.3 key ctrl+a type 9 "
        "&& sleep 0.3 && for i in 1 2 3 4; do xdotool search --onlyvisible --name 'Pick A Colour' || break; "
        "xdotool key Escape; sleep 0.4; done",
        0.2);
    ASSERT_EQ(_UICDRU(context, dialog, &cancelled), uiOk);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(colour(), (std::array<uint16_t, 3>{0xC800, 0x3400, 0}));

    std::ifstream in(home / "querline" / "colours.ini");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("uiColor0=00FFFFFF\n"), std::string::npos) << "lower case is not a colour";
    EXPECT_NE(text.str().find("uiColor1=0000FF00\n"), std::string::npos);
    EXPECT_NE(text.str().find("uiColor15=00FFFFFF\n"), std::string::npos);

    EXPECT_EQ(_UICDD(context, dialog), uiOk);
    if (saved.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    fs::remove_all(home);
}

// Values the fields cannot hold are refused with a message and the field gets the keyboard back; the dialog
// runs as a standard dialog does, with exposes delivered at once.
TEST_F(OnDisplay, ColourDialogRefusesComponentsThatAreNoWholeNumberUpTo255) {
    uiCdAttrs a{};
    a.mask = uiCdColor | uiCdTitle;
    a.red = a.green = a.blue = 0x8000;
    a.title = {const_cast<char*>("Check A Colour"), -1, 0};
    uiColorDialog* dialog = _UICDC(context, &a);
    ASSERT_NE(dialog, nullptr);
    const std::string counts = (fs::temp_directory_path() / ("colour windows " + std::to_string(getpid()))).string();
    // The script appends its counts, so a file left under the same name would put old numbers
    // first.
    std::remove(counts.c_str());
    // Each refused value brings a message up (a second window of the dialog's title) and leaves the dialog up.
    const std::string count = "xdotool search --onlyvisible --name 'Check A Colour' | wc -l >> '" + counts + "'";
    // After the Return that closes a message, the script types the next value without focusing
    // anything, so 300 and 255 reach the field only if it got the keyboard back.
    later(
        "search --onlyvisible --sync --name 'Check A Colour' windowfocus --sync sleep 0.3 key ctrl+a type abc "
        "&& sleep 0.2 && xdotool key Return && sleep 0.6 && " +
            count +
            " && xdotool key Return && sleep 0.4 && "
            "xdotool key ctrl+a type 300 && sleep 0.2 && xdotool key Return && sleep 0.6 && " +
            count +
            " && xdotool key Return && sleep 0.4 && xdotool key ctrl+a type 255 && sleep 0.2 && xdotool key Return",
        0.2);
    // Static because the timer callback is a plain function pointer and its lambda can capture
    // nothing. The value is reset separately, since a static keeps it when the test is repeated in
    // one process.
    static uint16_t flag_during_run = 0;
    flag_during_run = 0;
    static yvContext* running_context = nullptr;
    running_context = context;
    const win::UINT timer = win::SetTimer(0, 0, 100, [](win::HWND, win::UINT, win::UINT, win::DWORD) {
        _SSUIAPGF_GETFLAG(running_context, uiFlagExposeAtOnce, &flag_during_run);
    });
    uint16_t cancelled = 7;
    ASSERT_EQ(_UICDRU(context, dialog, &cancelled), uiOk);
    win::KillTimer(0, timer);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(flag_during_run, 1) << "the standard dialog running flag";
    uint16_t after = 7;
    _SSUIAPGF_GETFLAG(context, uiFlagExposeAtOnce, &after);
    EXPECT_EQ(after, 0);
    uiCdAttrs got{};
    got.mask = uiCdColor;
    ASSERT_EQ(_UICDG(context, dialog, &got), uiOk);
    // Only the red field was typed into: 255 is 0xFF and becomes the high byte, while green keeps
    // its 0x8000.
    EXPECT_EQ(got.red, 0xFF00) << "255 is taken";
    EXPECT_EQ(got.green, 0x8000);
    std::ifstream in(counts);
    std::string first, second;
    in >> first >> second;
    EXPECT_EQ(first, "2") << "no message for abc";
    EXPECT_EQ(second, "2") << "no message for 300";
    std::remove(counts.c_str());
    EXPECT_EQ(_UICDD(context, dialog), uiOk);
}

}  // namespace
