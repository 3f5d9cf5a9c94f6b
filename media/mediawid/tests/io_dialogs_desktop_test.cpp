// The import and export dialogs on the test X server: xdotool works them with the real pointer and keyboard,
// and ImageMagick's import takes the pictures of them that docs/mediawid-dialogs.md shows.
#include "io_dialogs_fixture.h"
#include "io_dialogs_script.h"

#include <codeclib/codeclib.h>
#include <soundlib/soundlib.h>
#include <videolib/videolib.h>
#include <viewkit/lists.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Dialogs are run for real while shell commands move the pointer, press keys and take pictures. A
// dialog's run call does not return until the dialog is closed, so a Script step starts the
// commands in the background and the run goes on serving the display they act on. The last command
// clicks OK or Cancel, which ends the run, and the test then checks the outcome. Positions are
// worked out inside the step, from the dialog's windows as they are on the screen.
constexpr std::size_t xdotool_patience = 400;  // ticks of 40 ms: the commands below take a few seconds

class DesktopDialogs : public DialogLibraries {
  protected:
    void SetUp() override {
        // Checked before anything starts, so a missing display gives this message and not a
        // failure deep inside the toolkit.
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        MediaWidgets::SetUp();
        ASSERT_NO_FATAL_FAILURE(start_all_libraries());
    }
    void TearDown() override {
        stop_all_libraries();
        MediaWidgets::TearDown();
    }

    // The cast relies on a dialog handle being the address of its mmmwInstance.
    uiWindow* window_of(mmmwIoDialog* dialog) { return reinterpret_cast<mmmwInstance*>(dialog)->window; }
    uiView* control(mmmwIoDialog* dialog, const char* name) {
        return _KAZUVF(context, _UIWNGC(context, window_of(dialog)), name);
    }
    /// "x y" of the middle of the control on the screen.
    std::string middle(mmmwIoDialog* dialog, const char* name) {
        auto hwnd = static_cast<win::HWND>(_UI0MGVH(context, control(dialog, name)));
        win::RECT area{};
        win::GetClientRect(hwnd, &area);
        // The middle is found in the control's own coordinates and then moved to the screen's,
        // which xdotool expects. A control of 80 x 24 gives 40, 12 before the move.
        win::POINT point{area.right / 2, area.bottom / 2};
        win::ClientToScreen(hwnd, &point);
        return std::to_string(point.x) + " " + std::to_string(point.y);
    }
    /// The dialog's frame on the screen as ImageMagick's geometry: "WxH+X+Y".
    std::string frame(mmmwIoDialog* dialog) {
        // The outer rectangle includes the title bar and borders. Left 10, top 20, right 310 and
        // bottom 220 give "300x200+10+20".
        win::RECT outer{};
        win::GetWindowRect(static_cast<win::HWND>(_UI0MGWH(context, window_of(dialog))), &outer);
        return std::to_string(outer.right - outer.left) + "x" + std::to_string(outer.bottom - outer.top) + "+" +
               std::to_string(outer.left) + "+" + std::to_string(outer.top);
    }
    /// Runs the shell command in the background, while the dialog's run serves the display.
    void in_background(const std::string& command) {
        // The parentheses make the redirection and the & apply to the whole chain, so system
        // returns at once. If it waited, the dialog could not answer the clicks.
        std::system(("(" + command + ") >" + (dir.path() / "xdotool.log").string() + " 2>&1 &").c_str());
    }
    // The pictures go to the build directory, not to dir, and creating a folder that already
    // exists does no harm.
    std::string shots() {
        std::string folder = QUERLINE_BINARY_DIR "/tests/mediawid-dialogs";
        std::filesystem::create_directories(folder);
        return folder;
    }
};

TEST_F(DesktopDialogs, TheSoundExportIsWorkedWithThePointerAndTheKeyboard) {
    std::string target = (dir.path() / "take.au").string();
    mmmwIoDialog* dialog = _MMSEC(context, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    // Neither 0 nor 1, so the check after the run proves that the run wrote the answer.
    uint16_t cancelled = 7;
    Script script(
        context, window_of(dialog), {[&] {
            // The format list holds the registry's writable formats; AU is reached from the first by Down keys.
            uiPlAttrs formats{};
            formats.mask = uiPlItems;
            ASSERT_EQ(_UIPLG(context, control(dialog, "formatid_pl"), &formats), uiOk);
            int downs = 0;
            while (downs < formats.itemcnt && std::string(formats.items[downs].text) != "AU sound") ++downs;
            // Reaching the item count means that no item is called "AU sound".
            ASSERT_LT(downs, formats.itemcnt);
            // The items are needed only for the search, and the count of steps is kept apart, so
            // the list can be freed before the keys are built.
            _UIPLF(context, &formats);
            std::string keys;
            // One key press for each item before AU: if it is third, downs is 2 and the keys are "
            // Down Down".
            for (int i = 0; i < downs; ++i) keys += " Down";
            // The pauses give the fields and popup lists time to react. && stops the chain at the
            // first command that fails, and the picture is taken before OK closes the dialog.
            in_background("xdotool mousemove " + middle(dialog, "file_fi") + " click 1 && sleep 0.3 && " +
                          "xdotool type --delay 20 '" + target + "' && sleep 0.3 && " + "xdotool mousemove " +
                          middle(dialog, "formatid_pl") + " click 1 && sleep 0.5 && " + "xdotool key --delay 150" +
                          keys + " Return && sleep 0.5 && " + "xdotool mousemove " + middle(dialog, "encoding_pl") +
                          " click 1 && sleep 0.5 && " + "xdotool key --delay 150 Down Return && sleep 0.5 && " +
                          "import -window root -crop " + frame(dialog) + " +repage '" + shots() +
                          "/MMSE-worked.png' && " + "xdotool mousemove " + middle(dialog, "ok_pb") + " click 1");
        }},
        xdotool_patience);
    ASSERT_EQ(_MMSERU(context, dialog, &cancelled), mmOk);
    EXPECT_EQ(cancelled, 0);
    mmseAttr got{};
    got.mask = mmmwIoResult;
    ASSERT_EQ(_MMSEG(context, dialog, &got), mmOk);
    EXPECT_STREQ(got.result.type, "AUFF");
    EXPECT_EQ(got.result.encoding, mmosMuLaw);  // the item after "Automatic"
    EXPECT_STREQ(got.result.reference.file.text, target.c_str());
    // The strings in the result are compared before this call frees what _MMSEG filled in.
    _MMSEF(context, &got);
    _MMSED(context, dialog);
}

TEST_F(DesktopDialogs, EachDialogIsPicturedAndCancelledWithTheMouse) {
    struct Member {
        const char* tag;
        const char* title;
        // Plain function pointers let one loop serve all five dialogs. The create lambdas capture
        // nothing, so they convert to this type, and they fill in the two null arguments.
        mmmwIoDialog* (*create)(yvContext*);
        mmStatus (*run)(yvContext*, mmmwIoDialog*, uint16_t*);
        void (*destroy)(yvContext*, mmmwIoDialog*);
    };
    const Member members[] = {
        {"MMII", "Import Picture", [](yvContext* c) { return _MMIIC(c, nullptr, nullptr); }, _MMIIRU, _MMIID},
        {"MMIE", "Export Picture", [](yvContext* c) { return _MMIEC(c, nullptr, nullptr); }, _MMIERU, _MMIED},
        {"MMSI", "Open Sound", [](yvContext* c) { return _MMSIC(c, nullptr, nullptr); }, _MMSIRU, _MMSID},
        {"MMSE", "Save Sound As", [](yvContext* c) { return _MMSEC(c, nullptr, nullptr); }, _MMSERU, _MMSED},
        {"MMVI", "Open Video", [](yvContext* c) { return _MMVIC(c, nullptr, nullptr); }, _MMVIRU, _MMVID},
    };
    for (const Member& member : members) {
        SCOPED_TRACE(member.tag);
        mmmwIoDialog* dialog = member.create(context);
        ASSERT_NE(dialog, nullptr);
        uint16_t cancelled = 7;
        std::string shot = shots() + "/" + member.tag + "-desktop.png";
        // The folder outlives a run, so a picture left from an earlier one would satisfy the check
        // below.
        std::filesystem::remove(shot);
        Script script(context, window_of(dialog), {[&] {
                          // Cancel is clicked only after import has succeeded, so the picture is
                          // complete by the time the run returns.
                          in_background("sleep 0.5 && import -window root -crop " + frame(dialog) + " +repage '" +
                                        shot + "' && xdotool mousemove " + middle(dialog, "cancel_pb") + " click 1");
                      }},
                      xdotool_patience);
        ASSERT_EQ(member.run(context, dialog, &cancelled), mmOk);
        EXPECT_EQ(cancelled, 1);
        EXPECT_TRUE(std::filesystem::exists(shot));
        member.destroy(context, dialog);
    }
}

}  // namespace
