// The sound dialog on the test X server, driven by xdotool: the pointer presses the drawn buttons, the keyboard
// answers the alert and the panel's OK is clicked. Sound goes through SDL's file-backed audio driver.
#include <defkit/defkit.h>
#include <imagelib/imagelib.h>
#include <mediawid/mediawid.h>
#include <platform/window/api.h>
#include <viewkit/dialogs.h>
#include <viewkit/viewkit.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "disk_audio.h"
#include "media_samples.h"
#include "sound_dialog_state.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6\nleak:libxcb\nleak:libX11\n";
}

namespace {

using namespace std::chrono_literals;

std::vector<uint16_t> notices;

uint16_t record_notice(yvContext*, mmmwEvent* event, void*) {
    notices.push_back(event->code);
    return 0;
}

class SoundOnTheDisplay : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        sound_dialog_test::use_disk_audio(dir.path());
        unsetenv("mm20");  // the resource file the build made
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        uiWsAttrs ws{};
        ws.mask = uiWsTopLevelDocs;
        ws.top_level_documents = documents_of_their_own ? 1 : 0;
        ASSERT_EQ(_UIWSST(context, &ws), uiOk);
        ASSERT_EQ(_KAZSU(context, nullptr), 0);
        ASSERT_EQ(_MMLSC(context), mmOk);
        ASSERT_EQ(_MMOSST(context, nullptr), mmOk);
        ASSERT_EQ(_MMMWST(context), mmOk);
        notices.clear();
    }
    void TearDown() override {
        if (dialog) _MMSDD(context, dialog);
        if (object) _MMOSOD(context, object);
        serve_for(200ms);
        _MMMWSD(context);
        _MMOSSD(context);
        _MMLSD(context);
        _KAZSD(context);
        _UIWSSH(context);
        _UIAPSH(context);
        _YVCND(context);
    }
    void serve_for(std::chrono::milliseconds span) {
        auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            uint16_t stopped = 0;
            _UIWSRNB(context, &stopped);
            std::this_thread::sleep_for(10ms);
        }
    }
    /// Runs xdotool in the background, so that a modal loop entered meanwhile keeps serving.
    void xdotool_later(const std::string& arguments) {
        std::system(("(sleep 0.6; xdotool " + arguments + ") >/dev/null 2>&1 &").c_str());
    }
    void xdotool(const std::string& arguments) {
        ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
        serve_for(300ms);
    }
    std::string screen(uiView* view, int x, int y) {
        uiViewPoint in{int16_t(x), int16_t(y)}, out{};
        _UIVWTD(context, view, &in, &out);
        return std::to_string(out.x) + " " + std::to_string(out.y);
    }
    uiView* content() { return _UIWNGC(context, dialog->head.window); }
    uiView* view(uiWindow* window, const char* name) { return _KAZUVF(context, _UIWNGC(context, window), name); }
    /// Moves the pointer onto a drawn button and clicks it.
    void click_button(int which) {
        const uiViewRect& place = dialog->buttons[which];
        xdotool("mousemove " + screen(content(), place.x + 16, place.y + 16) + " sleep 0.1 click 1");
    }
    std::string label(const char* name) {
        uiLbAttrs a{};
        a.mask = uiLbLabel;
        if (_UILBG(context, view(dialog->head.window, name), &a) != uiOk) return "<none>";
        std::string text = a.label.text ? a.label.text : "";
        _UILBF(context, &a);
        return text;
    }
    void make_sound(uint32_t samples) {
        std::string file = (dir.path() / "two.wav").string();
        names.push_back(file);
        mmosObjAttrs a{};
        a.flags = mmosAttrReference | mmosAttrType | mmosAttrMode | mmosAttrRate | mmosAttrDataType;
        a.reference.kind = mmrpKindFile;
        a.reference.file = uiString{names.back().c_str(), -1, 0};
        std::memcpy(a.type, "WAVE", 4);
        a.mode = mmosOpenCreate;
        a.rate = mmosRate11025;
        a.data_type = mmosMono8;
        object = _MMOSOC(context, &a);
        ASSERT_NE(object, nullptr);
        std::vector<int8_t> data(samples, 0);
        mmosStreamFormat format{};
        ASSERT_EQ(_MMOSOST(context, object, &format, 0, mmosWriteMode), mmOk);
        for (uint32_t at = 0; at < samples; at += 60000)
            ASSERT_EQ(_MMOSOPT(context, object, std::min<uint32_t>(60000, samples - at), data.data() + at), mmOk);
        ASSERT_EQ(_MMOSOFS(context, object), mmOk);
    }
    void open_dialog() {
        mmmwWinAttr window{};
        window.mask = mmmwAttrCallback | mmmwAttrModality | mmmwAttrPosition;
        window.callback = record_notice;
        window.modality = uiModeless;
        window.x = window.y = 60;
        mmsdAttr attributes{mmsdAttrObject, object};
        dialog = _MMSDC(context, &window, &attributes);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(_MMSDSH(context, dialog), uiOk);
        serve_for(500ms);
    }

    yvContext* context = nullptr;
    bool documents_of_their_own = false;  // documents in top-level windows, else inside the frame
    media_test::TempDir dir;
    std::vector<std::string> names;
    mmosObject* object = nullptr;
    mmsdDialog* dialog = nullptr;
};

TEST_F(SoundOnTheDisplay, PlayRunsToTheEndOfATwoSecondSoundAndEndsIdle) {
    make_sound(22050);
    open_dialog();
    EXPECT_EQ(label("len_val_lb"), "2.00");
    click_button(0);
    EXPECT_EQ(dialog->transport, mediawid::sound::playing);
    const auto give_up = std::chrono::steady_clock::now() + 15s;
    while (dialog->transport != mediawid::sound::idle && std::chrono::steady_clock::now() < give_up) serve_for(100ms);
    EXPECT_EQ(dialog->transport, mediawid::sound::idle);
    EXPECT_EQ(label("posn_val_lb"), "2.00");
    EXPECT_EQ(dialog->timer, nullptr);
    EXPECT_TRUE(notices.empty());
}

TEST_F(SoundOnTheDisplay, ClosingAfterARecordingAsksAndYesAccepts) {
    make_sound(0);
    open_dialog();
    click_button(4);
    ASSERT_EQ(dialog->transport, mediawid::sound::recording);
    serve_for(500ms);
    click_button(1);
    ASSERT_EQ(dialog->transport, mediawid::sound::idle);
    EXPECT_NE(label("len_val_lb"), "0.00") << "something was recorded";
    // Escape in the dialog asks the question; the pointer answers yes from outside while the alert runs.
    uiTimerAttrs t{uiTimerCallback,
                   [](yvContext*, uiEvent*, uintptr_t user) {
                       auto* test = reinterpret_cast<SoundOnTheDisplay*>(user);
                       win::HWND alert = win::FindWindow("vkitAlert", nullptr);
                       win::HWND yes = alert ? win::GetDlgItem(alert, uiAlertYes) : win::HWND{0};
                       if (!yes) return;
                       win::POINT point{10, 10};
                       win::ClientToScreen(yes, &point);
                       test->xdotool_later("mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) +
                                           " sleep 0.1 click 1");
                   },
                   reinterpret_cast<uintptr_t>(this)};
    uiTimer* timer = _UITMC(context, &t);
    ASSERT_EQ(_UITMSC(context, timer, 1000), uiOk);
    // The close box at the right end of the window's caption asks the question.
    win::RECT frame{};
    ASSERT_TRUE(win::GetWindowRect(_UI0MGWH(context, dialog->head.window), &frame));
    xdotool("mousemove " + std::to_string(frame.right - 15) + " " + std::to_string(frame.top + 11) + " click 1");
    serve_for(500ms);
    _UITMD(context, timer);
    EXPECT_EQ(notices, (std::vector<uint16_t>{mmmwNoticeRecording, mmmwNoticeAccept}));
    EXPECT_EQ(dialog->unaccepted, 0);
}

TEST_F(SoundOnTheDisplay, TheSettingsPanelOpensAndItsOkAppliesTheVolume) {
    mmosSettings settings{};
    settings.flags = mmosSetVolume;
    settings.volume = 128;
    ASSERT_EQ(_MMOSS(context, &settings), mmOk);
    make_sound(1000);
    open_dialog();
    uiView* button = view(dialog->head.window, "controlb");
    // The panel runs modally; its OK button is clicked from outside once it shows.
    static SoundOnTheDisplay* self;
    self = this;
    static std::string pressed;
    pressed.clear();
    uiTimerAttrs t{uiTimerCallback,
                   [](yvContext* context, uiEvent*, uintptr_t) {
                       uiWindow* panel = self->dialog->panel;
                       if (!panel) return;
                       uiView* ok = self->view(panel, "okb");
                       uint32_t volume = 99;
                       _MMTUPG_POPLISTGET(context, self->view(panel, "pvol_pl"), &volume);
                       pressed = std::to_string(volume);
                       self->xdotool_later("mousemove " + self->screen(ok, 10, 10) + " sleep 0.1 click 1");
                   },
                   0};
    uiTimer* timer = _UITMC(context, &t);
    ASSERT_EQ(_UITMSC(context, timer, 800), uiOk);
    xdotool("mousemove " + screen(button, 10, 10) + " click 1");
    serve_for(300ms);
    _UITMD(context, timer);
    EXPECT_EQ(pressed, "5");
    EXPECT_EQ(dialog->panel, nullptr);
    settings = mmosSettings{};
    settings.flags = mmosSetVolume;
    ASSERT_EQ(_MMOSG(context, &settings), mmOk);
    EXPECT_EQ(settings.volume, 141);
}

/// What the X server says of a window, through xprop and xdotool.
std::string x_query(const std::string& command) {
    std::string out;
    if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

struct XGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

XGeometry x_geometry(const std::string& id) {
    XGeometry g;
    std::string text = x_query("xdotool getwindowgeometry --shell " + id);
    std::sscanf(text.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &g.x, &g.y, &g.width, &g.height);
    return g;
}

// The keyboard alone: the dialog opens with the focus on Play, Space plays, Tab goes to Stop, whose dotted ring
// shows in a picture of the window (in the tests folder), and Enter stops.
TEST_F(SoundOnTheDisplay, SpacePlaysAndTabThenEnterStopsFromTheKeyboard) {
    make_sound(44100);
    open_dialog();
    auto wait_for = [&](const std::function<bool()>& done) {
        const auto give_up = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < give_up) serve_for(20ms);
        return done();
    };
    auto focus_on = [&](int which) { return _UIFSO(context, dialog->head.window) == dialog->keys[which]; };
    ASSERT_TRUE(wait_for([&] { return focus_on(0); })) << "the focus is not on Play";
    ASSERT_EQ(std::system("xdotool key space"), 0);
    ASSERT_TRUE(wait_for([&] { return dialog->transport == mediawid::sound::playing; })) << "Space did not play";
    ASSERT_EQ(std::system("xdotool key Tab"), 0);
    ASSERT_TRUE(wait_for([&] { return focus_on(1); })) << "Tab did not reach Stop";
    serve_for(100ms);
    const std::string id = x_query("xdotool getwindowfocus");
    const std::string picture =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mediawid-sound-keyboard.png").string();
    EXPECT_EQ(std::system(("import -window " + id + " '" + picture + "'").c_str()), 0);
    ASSERT_EQ(std::system("xdotool key Return"), 0);
    ASSERT_TRUE(wait_for([&] { return dialog->transport == mediawid::sound::idle; })) << "Enter did not stop";
    EXPECT_TRUE(wait_for([&] { return focus_on(0); })) << "the focus did not go back to Play";
    EXPECT_TRUE(notices.empty()) << "Enter reached the OK button";
}

class SoundInWindowsOfTheirOwn : public SoundOnTheDisplay {
  public:
    SoundInWindowsOfTheirOwn() { documents_of_their_own = true; }
};

// With documents in windows of their own, the panel opens as a dialog of the sound dialog: the X server has it
// transient for the dialog's window and typed as a dialog, it comes up over the dialog, it has the keyboard, and Escape
// typed on the keyboard closes it.
TEST_F(SoundInWindowsOfTheirOwn, TheSettingsPanelIsADialogOverTheSoundDialogAndEscapeClosesIt) {
    make_sound(1000);
    open_dialog();
    uiView* button = view(dialog->head.window, "controlb");
    struct Seen {
        std::string panel, owner, transient_for, type, focus;
        XGeometry panel_place, owner_place;
        int tries = 0, focus_tries = 0;
        bool closed_by_test = false;
        uiTimer* timer = nullptr;
    };
    static Seen seen;
    static SoundInWindowsOfTheirOwn* self;
    seen = Seen{};
    self = this;
    // Looks at the panel from outside once the X server shows it and it has the keyboard (at most 5 s more); gives up
    // after 10 s without the panel and closes it itself.
    uiTimerAttrs t{uiTimerCallback,
                   [](yvContext* context, uiEvent*, uintptr_t) {
                       uiWindow* panel = self->dialog->panel;
                       if (!panel) return;
                       seen.panel = x_query("xdotool search --onlyvisible --name '^Sound Settings$' | head -1");
                       seen.owner = x_query("xdotool search --onlyvisible --name '^Sound$' | head -1");
                       if ((seen.panel.empty() || seen.owner.empty()) && ++seen.tries < 100) {
                           _UITMSC(context, seen.timer, 100);
                           return;
                       }
                       if (seen.panel.empty() || seen.owner.empty()) {
                           seen.closed_by_test = true;
                           _UIWNHI(context, panel);
                           return;
                       }
                       // The keyboard follows the map: the window layer hands it over once the server has shown
                       // the panel, so a look made just after the map can come before it.
                       seen.focus = x_query("xdotool getwindowfocus");
                       if (seen.focus != seen.panel && ++seen.focus_tries < 50) {
                           _UITMSC(context, seen.timer, 100);
                           return;
                       }
                       seen.transient_for = x_query("xprop -id " + seen.panel + " WM_TRANSIENT_FOR");
                       seen.type = x_query("xprop -id " + seen.panel + " _NET_WM_WINDOW_TYPE");
                       seen.panel_place = x_geometry(seen.panel);
                       seen.owner_place = x_geometry(seen.owner);
                       std::system("xdotool key Escape >/dev/null 2>&1 &");
                       // Should Escape not reach the panel, the run still ends.
                       _UITMSC(context, seen.timer, 5000);
                       seen.tries = 100;
                   },
                   0};
    seen.timer = _UITMC(context, &t);
    ASSERT_EQ(_UITMSC(context, seen.timer, 200), uiOk);
    xdotool("mousemove " + screen(button, 10, 10) + " click 1");
    const auto give_up = std::chrono::steady_clock::now() + 20s;
    while (dialog->panel && std::chrono::steady_clock::now() < give_up) serve_for(100ms);
    _UITMD(context, seen.timer);
    ASSERT_FALSE(seen.panel.empty()) << "the panel did not show";
    ASSERT_FALSE(seen.owner.empty());
    char owner_hex[32];
    std::snprintf(owner_hex, sizeof owner_hex, "0x%lx", std::stoul(seen.owner));
    EXPECT_NE(seen.transient_for.find(std::string("window id # ") + owner_hex), std::string::npos)
        << seen.transient_for << " (the sound dialog is " << owner_hex << ")";
    EXPECT_NE(seen.type.find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << seen.type;
    EXPECT_EQ(seen.focus, seen.panel) << "the panel does not have the keyboard";
    // Centred across the sound dialog (upwards the screen's edge may stop it).
    const int panel_middle = seen.panel_place.x + seen.panel_place.width / 2;
    const int owner_middle = seen.owner_place.x + seen.owner_place.width / 2;
    EXPECT_LE(std::abs(panel_middle - owner_middle), 2) << panel_middle << " against " << owner_middle;
    EXPECT_LT(seen.panel_place.y, seen.owner_place.y + seen.owner_place.height);
    EXPECT_EQ(dialog->panel, nullptr) << "the panel is still up";
    EXPECT_FALSE(seen.closed_by_test);
    // The sound dialog has the keyboard back.
    std::string focus;
    for (int tries = 0; tries < 40 && (focus = x_query("xdotool getwindowfocus")) != seen.owner; ++tries)
        serve_for(50ms);
    EXPECT_EQ(focus, seen.owner);
}

}  // namespace
