// The colour dialog worked with real input on the test X server, and its custom colours in the settings.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <viewkit/viewkit.h>

#include "dialogs_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST_F(OnDisplay, ColourDialogTakesTheTypedComponentsKeepsTheColourOnCancelAndSavesTheCustomColours) {
    fs::path home = fs::temp_directory_path() / ("colour settings " + std::to_string(getpid()));
    fs::create_directories(home / "querline");
    std::ofstream(home / "querline" / "colours.ini") << "[VESMIT]\nuiColor0=00ff00ff\nuiColor1=0000FF00\n";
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

    later("search --onlyvisible --sync --name 'Pick A Colour' windowfocus --sync sleep 0.3 key ctrl+a type 200 "
          "&& sleep 0.2 && xdotool key Return", 0.2);
    uint16_t cancelled = 7;
    ASSERT_EQ(_UICDRU(context, dialog, &cancelled), uiOk);
    EXPECT_EQ(cancelled, 0);
    // The dialog shows and takes the high bytes only.
    EXPECT_EQ(colour(), (std::array<uint16_t, 3>{0xC800, 0x3400, 0}));

    later("search --onlyvisible --sync --name 'Pick A Colour' windowfocus --sync sleep 0.3 key ctrl+a type 9 "
          "&& sleep 0.3 && for i in 1 2 3 4; do xdotool search --onlyvisible --name 'Pick A Colour' || break; "
          "xdotool key Escape; sleep 0.4; done", 0.2);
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
    if (saved.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    fs::remove_all(home);
}

}  // namespace
