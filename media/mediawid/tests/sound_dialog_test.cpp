// The sound dialog and its settings panel, loaded from the built "mmmw.res", playing and recording through
// SDL's file-backed audio driver with the engine's timer on a stepped clock.
#include "mediawid_fixture.h"

#include <defkit/serial.h>
#include <platform/window/api.h>
#include <platform/window/testing.h>
#include <viewkit/controls.h>
#include <viewkit/dialogs.h>
#include <viewkit/lists.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "disk_audio.h"
#include "sound_dialog_state.h"

// Drives the sound dialog and its settings panel inside the test process and checks the transport
// state, the labels, the notices sent to the application and the sound object itself. A test
// delivers input by hand, then serve() lets the waiting events run; the stepped clock moves in
// ticks() and run_until_idle() alone. A modal loop keeps the test from going on, so what is to
// happen inside one is queued with inside_next_loop() before the action that opens it. The
// function here is called by LeakSanitizer, which then leaves out leaks with these libraries on
// their stack.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6\n";
}

namespace {

using namespace std::chrono_literals;

// What the dialog told the application. The two vectors grow together, so codes[i] and values[i]
// belong to the same notice.
struct Seen {
    std::vector<uint16_t> codes;
    std::vector<uint16_t> values;
    uint16_t answer_recording = 1;  // what the callback leaves in the value of mmmwNoticeRecording
};

uint16_t record_notice(yvContext*, mmmwEvent* event, void* client_data) {
    auto* seen = static_cast<Seen*>(client_data);
    seen->codes.push_back(event->code);
    seen->values.push_back(event->value);
    // The value was stored above before it is replaced, so values holds what the dialog sent and
    // not the answer. A 0 here refuses the recording.
    if (event->code == mmmwNoticeRecording) event->value = seen->answer_recording;
    return 0;
}

// Global because own_completion gets no pointer to the test. SetUp empties it, so a test can
// compare the whole vector and also catch a notice that comes twice.
std::vector<uint16_t> own_states;  // the notices of the object's own completion callback

// Stands in the object as the application's callback. The tests compare the object's callback with
// this function's address to see that the dialog has put it back after a play, after a refused
// recording and after being destroyed in mid play.
int own_completion(yvContext*, const mmosNotice* notice, uintptr_t) {
    own_states.push_back(notice->state);
    return 0;
}

class SoundDialog : public MediaWidgets {
  protected:
    // The audio driver is chosen before the base class starts the media libraries, and the stepped
    // clock is on before the object and widget libraries start, so their timers begin on the clock
    // that the tests control.
    void SetUp() override {
        sound_dialog_test::use_disk_audio(dir.path());
        MediaWidgets::SetUp();
        win::testing::UseManualClock(true);
        ASSERT_EQ(_MMOSST(context, nullptr), mmOk);
        ASSERT_EQ(_MMMWST(context), mmOk);
        own_states.clear();
    }
    // Works backwards through the setup. The dialog goes before the objects because it refers to
    // one of them, and serve() runs what the destruction left in the queues while the libraries
    // are still up. The real clock comes back before the base class shuts down the rest.
    void TearDown() override {
        if (dialog) _MMSDD(context, dialog);
        if (relay) _UIWND(context, relay);
        for (mmosObject* object : objects) _MMOSOD(context, object);
        serve();
        EXPECT_EQ(_MMMWSD(context), mmOk);
        _MMOSSD(context);
        win::testing::UseManualClock(false);
        MediaWidgets::TearDown();
    }

    /// A WAV of that many 8-bit mono samples at 11025 Hz, with the object's own completion callback.
    mmosObject* sound(const char* name, uint32_t samples, int32_t data_type = mmosMono8, const char* type = "WAVE",
                      int32_t rate = mmosRate11025) {
        // The reference below points into this string, so the path is kept in the fixture instead
        // of in a local that ends with the function.
        names.push_back((dir.path() / name).string());
        mmosObjAttrs a{};
        a.flags = mmosAttrReference | mmosAttrType | mmosAttrMode | mmosAttrRate | mmosAttrDataType | mmosAttrCallback |
                  mmosAttrMaxSize;
        a.reference.kind = mmrpKindFile;
        a.reference.file = uiString{names.back().c_str(), -1, 0};
        std::memcpy(a.type, type, 4);
        a.mode = mmosOpenCreate;
        a.rate = rate;
        a.data_type = data_type;
        a.callback = own_completion;
        a.max_size = 100000;
        mmosObject* object = _MMOSOC(context, &a);
        EXPECT_NE(object, nullptr);
        if (!object) return nullptr;
        objects.push_back(object);
        // With a count of 0 no stream is opened and the object stays empty, which the recording
        // tests start from. The data has one byte for each sample, so a count above 0 fits 8-bit
        // mono only.
        if (samples) {
            std::vector<int8_t> data(samples, 0);
            // A sawtooth from -50 to 48 that repeats every 50 samples, about 220 times a second at
            // 11025 Hz.
            for (uint32_t i = 0; i < samples; ++i) data[i] = int8_t((i % 50) * 2 - 50);
            mmosStreamFormat format{};
            EXPECT_EQ(_MMOSOST(context, object, &format, 0, mmosWriteMode), mmOk);
            // Writes at most 60000 samples a call: 80000 go out as 60000 and then 20000.
            for (uint32_t at = 0; at < samples; at += 60000)
                EXPECT_EQ(_MMOSOPT(context, object, std::min<uint32_t>(60000, samples - at), data.data() + at), mmOk);
            EXPECT_EQ(_MMOSOFS(context, object), mmOk);
        }
        return object;
    }

    // Creates the dialog with Cancel shown, shows it and serves the first events. A failed
    // creation returns null without a test failure of its own, so the caller has to assert on the
    // result. The notices go to the address of the fixture's seen, which is why a test that wants
    // a fresh record assigns to seen and does not replace the object.
    mmsdDialog* make(mmosObject* object, uint16_t modality = uiModal) {
        mmmwWinAttr window{};
        window.mask = mmmwAttrCallback | mmmwAttrModality | mmmwAttrCancel;
        window.callback = record_notice;
        window.client_data = &seen;
        window.modality = modality;
        window.cancel_shown = 1;
        mmsdAttr attributes{mmsdAttrObject, object};
        mmsdDialog* made = _MMSDC(context, &window, &attributes);
        if (made) {
            EXPECT_EQ(_MMSDSH(context, made), uiOk);
            serve();
        }
        return made;
    }

    /// Runs `act` from inside the next modal loop (an alert's or the panel's): a client event posted to a
    /// hidden window of the test is served there.
    void inside_next_loop(std::function<void()> act) {
        // Static because the window callback below captures nothing and so has no other way to
        // reach it. One action at a time can wait; a second call before the first has run replaces
        // it.
        static std::function<void()> pending;
        pending = std::move(act);
        if (!relay) {
            uiWindowAttrs a{};
            a.mask = uiWnCallback;
            a.callback = [](yvContext*, uiEvent* event, uintptr_t) {
                // The exchange empties pending before the action runs, so the action may itself
                // call inside_next_loop() for a loop nested in this one. Calling pending directly
                // would let that inner call overwrite the function while it is still running.
                if (event->op == inside_op && pending) std::exchange(pending, nullptr)();
            };
            relay = _UIWNC(context, &a);
            ASSERT_NE(relay, nullptr);
        }
        // The event waits in the queue for the next loop that serves it. Open the modal loop
        // straight after this call: a serve() in between could run the action too early.
        uiEvent go{};
        go.op = inside_op;
        ASSERT_EQ(_UIEQWN(context, relay, &go, sizeof go), uiOk);
    }
    static constexpr uint16_t inside_op = 0x8123;
    uiWindow* relay = nullptr;

    void serve() {
        win::testing::Pump();
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
    }
    /// Steps the clock a tick at a time, giving the driver's thread real time, until the dialog is idle.
    void run_until_idle() {
        // The limit is measured in real time, which the stepped clock does not touch, so the loop
        // ends even if the dialog never becomes idle. It reports nothing then; the caller checks
        // the transport. A sound of 2 seconds needs about 20 steps of 100 ms, or some 0.4 seconds
        // of real time.
        const auto give_up = std::chrono::steady_clock::now() + 20s;
        while (dialog->transport != mediawid::sound::idle && std::chrono::steady_clock::now() < give_up) {
            win::testing::AdvanceClock(100);
            serve();
            std::this_thread::sleep_for(20ms);
        }
    }
    // Moves the clock on by count x 100 ms whatever the dialog does: ticks(5) is half a second for
    // the dialog's timers and at least 100 ms of real time for the audio thread.
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            win::testing::AdvanceClock(100);
            serve();
            std::this_thread::sleep_for(20ms);
        }
    }

    uiView* view(uiWindow* window, const char* name) { return _KAZUVF(context, _UIWNGC(context, window), name); }
    std::string label(const char* name) {
        uiLbAttrs a{};
        a.mask = uiLbLabel;
        if (_UILBG(context, view(dialog->head.window, name), &a) != uiOk) return "<none>";
        std::string text = a.label.text ? std::string(a.label.text) : std::string();
        _UILBF(context, &a);
        return text;
    }
    /// A press on one of the drawn buttons, as the window delivers it to the content view.
    void press(int which) {
        const uiViewRect& place = dialog->buttons[which];
        uiView* content = _UIWNGC(context, dialog->head.window);
        win::testing::Click(_UI0MGVH(context, content), place.x + 16, place.y + 16);
        serve();
    }
    /// The event a toolkit view sends to its procedure, delivered as the toolkit would.
    void send(uiView* target, uint16_t op) {
        uiViewAttrs a{};
        a.mask = uiVwCallback;
        ASSERT_EQ(_UIVWG(context, target, &a), uiOk);
        ASSERT_NE(a.callback, nullptr);
        uiEvent event{};
        event.op = op;
        event.target = target;
        a.callback(context, &event, a.userdata);
    }
    void send_window(uiWindow* window, uint16_t op) {
        uiEvent event{};
        event.op = op;
        event.target = window;
        _UIEDWN(context, window, &event);
    }

    Seen seen;
    // Has to be either null or a live dialog when a test ends, since TearDown destroys what it
    // finds here. A test that destroys the dialog itself clears this or puts a new one in its
    // place.
    mmsdDialog* dialog = nullptr;
    std::vector<mmosObject*> objects;
    std::vector<std::string> names;
};

TEST_F(SoundDialog, ATwoSecondSoundShowsItsLengthAndPlaysToTheEndThenIsIdle) {
    mmosObject* object = sound("two.wav", 22050);
    dialog = make(object);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::string(dialog->head.tag.letters), "MMSD");
    EXPECT_EQ(label("len_val_lb"), "2.00");
    EXPECT_EQ(label("posn_val_lb"), "0.00");
    ASSERT_TRUE(dialog->buttons_known);
    // The buttons sit in the 40 pixels above their labels.
    uiViewAttrs play_label{};
    play_label.mask = uiVwPosition;
    ASSERT_EQ(_UIVWG(context, view(dialog->head.window, "play_lb"), &play_label), uiOk);
    EXPECT_EQ(dialog->buttons[0].y, play_label.y - 40);
    press(0);
    EXPECT_EQ(dialog->transport, mediawid::sound::playing);
    EXPECT_NE(dialog->timer, nullptr);
    // In states, 0 is a button that can be used, 1 one that cannot and 2 one drawn pressed down.
    EXPECT_EQ(dialog->states[0], 2);  // play drawn down
    EXPECT_EQ(dialog->states[1], 0);  // stop usable
    run_until_idle();
    EXPECT_EQ(dialog->transport, mediawid::sound::idle);
    EXPECT_EQ(dialog->timer, nullptr);
    EXPECT_EQ(label("posn_val_lb"), "2.00");
    EXPECT_EQ(own_states, std::vector<uint16_t>{mmosPlayed}) << "the object's own callback hears the end";
    mmosObjAttrs a{};
    a.flags = mmosAttrCallback;
    ASSERT_EQ(_MMOSOG(context, object, &a), mmOk);
    EXPECT_EQ(a.callback, own_completion) << "and gets its place back";
    EXPECT_EQ(dialog->states[0], 0);
    EXPECT_EQ(dialog->states[1], 1);

    // At the end, Play starts again from the beginning.
    press(0);
    EXPECT_EQ(dialog->transport, mediawid::sound::playing);
    EXPECT_EQ(label("posn_val_lb"), "0.00");
    press(1);  // stop
    EXPECT_EQ(dialog->transport, mediawid::sound::idle);

    // The position bar moves the sound in hundredths of its length.
    uiView* bar = view(dialog->head.window, "posn_sbar");
    uiSbAttrs half{};
    half.mask = uiSbThumbValue;
    half.thumbvalue = 50;
    // Setting the thumb and telling the dialog are two steps here: the scroll event is sent by
    // hand, and the dialog then reads the new place from the bar.
    ASSERT_EQ(_UISBS(context, bar, &half), uiOk);
    send(bar, uiOpScroll);
    EXPECT_EQ(label("posn_val_lb"), "1.00");
    // The division comes first and drops the remainder: 22050 / 100 is 220, and 220 x 50 is 11000,
    // not 11025. The label still shows 1.00, because 11000 / 11025 is 0.998 seconds.
    EXPECT_EQ(dialog->position, 11000u);  // (22050 / 100) x 50
    EXPECT_TRUE(seen.codes.empty());
}

TEST_F(SoundDialog, ClosingAfterARecordingAsksWhetherToKeepIt) {
    struct Case {
        uint16_t answer;
        std::vector<uint16_t> notices;
        bool still_unaccepted;
    };
    // The first notice in each row comes from pressing Record, before there is a question. Yes and
    // No add the closing notice; Cancel adds none, and the recording stays undecided in a dialog
    // that is still open.
    const Case cases[] = {
        {uiAlertYes, {mmmwNoticeRecording, mmmwNoticeAccept}, false},
        {uiAlertNo, {mmmwNoticeRecording, mmmwNoticeCancel}, false},
        {uiAlertCancel, {mmmwNoticeRecording}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        seen = Seen{};
        mmosObject* object = sound(("take" + std::to_string(c.answer) + ".wav").c_str(), 0);
        dialog = make(object, uiModeless);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->states[4], 0) << "recording offered";
        press(4);
        EXPECT_EQ(dialog->transport, mediawid::sound::recording);
        ticks(5);
        press(1);
        EXPECT_EQ(dialog->transport, mediawid::sound::idle);
        EXPECT_EQ(dialog->unaccepted, 1);

        // The alert runs modally; the answer comes from inside its loop.
        bool asked = false;
        const uint16_t answer = c.answer;
        // Runs while send_window() below has not yet returned, so the reference to asked is still
        // good. WM_COMMAND with the button's identifier is what a click on that button would send
        // to the alert.
        inside_next_loop([&asked, answer] {
            win::HWND alert = win::FindWindow("vkitAlert", nullptr);
            asked = alert != win::HWND{0};
            if (asked) win::SendMessage(alert, win::WM_COMMAND, answer, 0);
        });
        send_window(dialog->head.window, uiOpCloseRequest);
        EXPECT_TRUE(asked);
        EXPECT_EQ(seen.codes, c.notices);
        EXPECT_EQ(dialog->unaccepted, c.still_unaccepted ? 1 : 0);
        _MMSDD(context, dialog);
        dialog = nullptr;
        serve();
    }
}

TEST_F(SoundDialog, ARecordingTheApplicationRefusesNeverStarts) {
    mmosObject* object = sound("refused.wav", 0);
    // Set before the press, since the callback answers while the press on Record is being handled.
    seen.answer_recording = 0;
    dialog = make(object);
    ASSERT_NE(dialog, nullptr);
    press(4);
    EXPECT_EQ(dialog->transport, mediawid::sound::idle);
    EXPECT_EQ(dialog->timer, nullptr);
    EXPECT_EQ(seen.codes, std::vector<uint16_t>{mmmwNoticeRecording});
    mmosObjAttrs a{};
    a.flags = mmosAttrCallback;
    ASSERT_EQ(_MMOSOG(context, object, &a), mmOk);
    EXPECT_EQ(a.callback, own_completion);
    // Escape closes like the close box; nothing was recorded, so there is no question.
    uiEvent escape{};
    escape.op = uiOpWindowKey;
    escape.target = dialog->head.window;
    escape.data.key.code = win::VK_ESCAPE;
    _UIEDWN(context, dialog->head.window, &escape);
    // The list still starts with the refused recording, as seen was not emptied. Closing with
    // nothing recorded counts as accepting.
    EXPECT_EQ(seen.codes, (std::vector<uint16_t>{mmmwNoticeRecording, mmmwNoticeAccept}));
}

// The drawn buttons are in the Tab order ahead of the push buttons, each while it can be used; Space and Enter
// press the one with the focus, and a button that can no longer be used hands the focus on.
TEST_F(SoundDialog, TabReachesTheDrawnButtonsAndSpaceOrEnterPressesThem) {
    // At 11025 Hz this lasts about 7.3 seconds, which leaves time to go round the buttons and
    // press Stop while the sound still plays.
    mmosObject* object = sound("keys.wav", 80000);
    dialog = make(object);
    ASSERT_NE(dialog, nullptr);
    uiWindow* window = dialog->head.window;
    // Names the view with the focus, so a failed check says where the focus went. The test for a
    // null owner keeps "no focus" from matching a key view that is null.
    auto focused = [&]() -> std::string {
        uiView* owner = _UIFSO(context, window);
        for (int which = 0; which < 5; ++which)
            if (owner && owner == dialog->keys[which]) return "button " + std::to_string(which);
        for (const char* name : {"controlb", "okb", "cancelb"})
            if (owner && owner == view(window, name)) return name;
        return "other";
    };
    // The modifiers are cleared right after the key, so that a Shift+Tab does not turn the next
    // plain key into a shifted one.
    auto key = [&](win::UINT code, const std::string& text = {}, bool shift = false) {
        win::testing::SetModifiers(shift, false, false);
        win::testing::Key(code, text);
        win::testing::SetModifiers(false, false, false);
        serve();
    };
    // Cancel is last in the Tab order, so a single Tab from here shows the order wrapping round to
    // Play.
    ASSERT_EQ(_UIFST(context, view(window, "cancelb")), uiOk);
    serve();
    key(win::VK_TAB);
    EXPECT_EQ(focused(), "button 0") << "Tab goes round to Play";
    key(win::VK_SPACE, " ");
    EXPECT_EQ(dialog->transport, mediawid::sound::playing);
    // While it plays only Stop is usable among the drawn buttons, and the push buttons are off.
    key(win::VK_TAB);
    EXPECT_EQ(focused(), "button 1");
    key(win::VK_TAB);
    EXPECT_EQ(focused(), "button 0") << "Play, drawn down, keeps its place in the order";
    key(win::VK_TAB);
    EXPECT_EQ(focused(), "button 1");
    key(win::VK_RETURN, "\r");
    EXPECT_EQ(dialog->transport, mediawid::sound::idle);
    EXPECT_TRUE(seen.codes.empty()) << "Enter pressed Stop, not the default OK button";
    EXPECT_EQ(focused(), "button 0") << "Stop cannot be used now: the focus goes to Play";
    key(win::VK_TAB, {}, true);
    EXPECT_EQ(focused(), "cancelb") << "Shift+Tab goes back round";
    // Three steps back from Cancel: OK, then the Settings button, then Record.
    key(win::VK_TAB, {}, true);
    key(win::VK_TAB, {}, true);
    key(win::VK_TAB, {}, true);
    EXPECT_EQ(focused(), "button 4") << "Record, last of the drawn buttons";
    key(win::VK_TAB, {}, true);
    EXPECT_EQ(focused(), "button 3");
    key(win::VK_SPACE, " ");
    EXPECT_EQ(dialog->position, dialog->length) << "Fast forward";
    // From Fast forward one step back is Rewind. The next step back would be Stop, which is
    // unusable while idle, so the focus lands on Play.
    key(win::VK_TAB, {}, true);
    key(win::VK_SPACE, " ");
    EXPECT_EQ(dialog->position, 0u) << "Rewind";
    key(win::VK_TAB, {}, true);
    EXPECT_EQ(focused(), "button 0") << "Stop is passed over while it cannot be used";
    EXPECT_TRUE(seen.codes.empty());
}

TEST_F(SoundDialog, WithoutASoundNothingMovesAndDestroyingAPlayingDialogStopsItFirst) {
    dialog = make(nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(label("len_val_lb"), "0.00");
    EXPECT_EQ(label("posn_val_lb"), "0.00");
    for (int which = 0; which < 5; ++which) press(which);  // rewind and fast forward included
    EXPECT_EQ(dialog->transport, mediawid::sound::idle);
    EXPECT_EQ(dialog->states[0], 1);
    EXPECT_EQ(dialog->states[4], 1);
    send(view(dialog->head.window, "okb"), uiOpButtonActivated);
    send(view(dialog->head.window, "cancelb"), uiOpButtonActivated);
    EXPECT_EQ(seen.codes, (std::vector<uint16_t>{mmmwNoticeAccept, mmmwNoticeCancel}));
    // No need to clear dialog here, as the next make() overwrites it before anything else uses it.
    _MMSDD(context, dialog);

    mmosObject* object = sound("long.wav", 80000);
    dialog = make(object);
    ASSERT_NE(dialog, nullptr);
    press(0);
    ASSERT_EQ(dialog->transport, mediawid::sound::playing);
    _MMSDD(context, dialog);
    dialog = nullptr;
    // Steps the clock 300 ms past the destruction. A timer left behind would fire here and work on
    // a dialog that no longer exists.
    ticks(3);  // no timer of the dialog is left to fire
    EXPECT_EQ(_MMLLBU(context, mmllCurrentDevice, mmllOutput, nullptr), 0) << "the play was stopped";
    mmosObjAttrs a{};
    a.flags = mmosAttrCallback;
    ASSERT_EQ(_MMOSOG(context, object, &a), mmOk);
    EXPECT_EQ(a.callback, own_completion);
}

TEST_F(SoundDialog, TheCancelBitShowsOrHidesCancelAndTheGetterReportsTheKeptCopy) {
    dialog = make(nullptr);
    ASSERT_NE(dialog, nullptr);
    uiView* cancel = view(dialog->head.window, "cancelb");
    // Visibility is asked of the window layer and the enabled state of the toolkit's view, because
    // hiding Cancel has to change both.
    auto mapped = [&] { return win::IsWindowVisible(_UI0MGVH(context, cancel)) ? 1 : 0; };
    auto enabled = [&] {
        uiViewAttrs a{};
        a.mask = uiVwEnabled;
        EXPECT_EQ(_UIVWG(context, cancel, &a), uiOk);
        return a.enabled;
    };
    EXPECT_EQ(mapped(), 1);
    EXPECT_EQ(enabled(), 1);
    mmmwWinAttr hide{};
    hide.mask = mmmwAttrCancel;
    hide.cancel_shown = 0;
    ASSERT_EQ(_MMMWS(context, dialog, &hide), mmOk);
    EXPECT_EQ(mapped(), 0);
    EXPECT_EQ(enabled(), 0);
    mmmwWinAttr got{};
    got.mask = mmmwAttrCancel | mmmwAttrRecording | mmmwAttrTitle;
    ASSERT_EQ(_MMMWG(context, dialog, &got), mmOk);
    EXPECT_EQ(got.cancel_shown, 0);
    EXPECT_EQ(got.recording_allowed, 1);
    // make() sets no title, so this one is the dialog's own. The texts that the getter hands out
    // are released with _MMMWF after they have been compared.
    EXPECT_STREQ(got.title.text, "Sound");
    _MMMWF(context, &got);

    mmmwWinAttr show{};
    show.mask = mmmwAttrCancel | mmmwAttrTitle | mmmwAttrRecording;
    show.cancel_shown = 1;
    show.recording_allowed = 0;
    show.title = uiString{"Take one", -1, 0};
    ASSERT_EQ(_MMMWS(context, dialog, &show), mmOk);
    EXPECT_EQ(mapped(), 1);
    EXPECT_EQ(enabled(), 1);
    EXPECT_EQ(dialog->states[4], 1) << "recording no longer offered";
    got = mmmwWinAttr{};
    got.mask = show.mask;
    ASSERT_EQ(_MMMWG(context, dialog, &got), mmOk);
    EXPECT_EQ(got.cancel_shown, 1);
    EXPECT_EQ(got.recording_allowed, 0);
    EXPECT_STREQ(got.title.text, "Take one");
    _MMMWF(context, &got);

    mmsdAttr attributes{};
    attributes.mask = 0x80;
    ASSERT_EQ(_MMSDG(context, dialog, &attributes), mmOk);
    EXPECT_EQ(attributes.mask, 0x80u);
    EXPECT_EQ(attributes.object, nullptr);
}

class SoundPanel : public SoundDialog {
  protected:
    /// Presses Settings and runs `act` on the open panel from inside its modal loop.
    void with_panel(std::function<void(uiWindow*)> act) {
        bool visited = false;
        inside_next_loop([&] {
            visited = dialog->panel != nullptr;
            if (visited) act(dialog->panel);
        });
        send(view(dialog->head.window, "controlb"), uiOpButtonActivated);
        EXPECT_TRUE(visited);
        EXPECT_EQ(dialog->panel, nullptr) << "the panel closed";
    }
    uint32_t index(uiWindow* panel, const char* name) {
        // A start value beyond the end of these lists, so a getter that writes nothing cannot pass
        // for a real position.
        uint32_t at = 99;
        EXPECT_EQ(_MMTUPG_POPLISTGET(context, view(panel, name), &at), 0);
        return at;
    }
    std::vector<std::string> items(uiWindow* panel, const char* name) {
        uiPlAttrs a{};
        a.mask = uiPlItems;
        std::vector<std::string> texts;
        if (_UIPLG(context, view(panel, name), &a) != uiOk) return texts;
        // Copies the texts before the list that owns them is freed. A view that cannot be read
        // gives an empty vector.
        for (uint16_t i = 0; i < a.itemcnt; ++i) texts.emplace_back(a.items[i].text);
        _UIPLF(context, &a);
        return texts;
    }
    // Positions count from 0. The value event is sent by hand after the index is set, so that the
    // panel reacts as it would to a user's choice and adjusts the lists that depend on this one.
    void choose(uiWindow* panel, const char* name, int32_t position) {
        ASSERT_EQ(_MMTUPSI_POPLISTSETINDEX(context, view(panel, name), position), 0);
        send(view(panel, name), uiOpPopValue);
    }
};

TEST_F(SoundPanel, AVolumeOf128ShowsPosition5AndReadsBackAs141) {
    mmosSettings settings{};
    settings.flags = mmosSetVolume;
    settings.volume = 128;
    ASSERT_EQ(_MMOSS(context, &settings), mmOk);
    dialog = make(sound("quiet.wav", 1000));
    ASSERT_NE(dialog, nullptr);
    with_panel([&](uiWindow* panel) {
        EXPECT_EQ(index(panel, "pvol_pl"), 5u);
        EXPECT_EQ(items(panel, "pvol_pl").size(), 10u);
        EXPECT_EQ(items(panel, "rvol_pl").size(), 10u);
        EXPECT_FALSE(items(panel, "pdev_pl").empty());
        send(view(panel, "okb"), uiOpButtonActivated);
    });
    settings = mmosSettings{};
    settings.flags = mmosSetVolume;
    ASSERT_EQ(_MMOSG(context, &settings), mmOk);
    // The results fit ten even steps from 0 to 255: step 5 is 255 x 5 / 9, or 141 in whole
    // numbers, and step 4 would be 113. 128 lies between them and nearer to 141, so pressing OK
    // without touching the list still changes the volume.
    EXPECT_EQ(settings.volume, 141);
    EXPECT_TRUE(seen.codes.empty()) << "no form change, no question and no error";
}

TEST_F(SoundPanel, MuLawIsOfferedFor8BitDataOnly) {
    dialog = make(sound("form.au", 0, mmosStereo16, "AUFF", mmosRate8000));
    ASSERT_NE(dialog, nullptr);
    with_panel([&](uiWindow* panel) {
        EXPECT_EQ(items(panel, "rdtype_pl"),
                  (std::vector<std::string>{"8-bit mono", "8-bit stereo", "16-bit mono", "16-bit stereo"}));
        EXPECT_EQ(index(panel, "rdtype_pl"), 3u);
        EXPECT_EQ(items(panel, "rdencoding_pl"), (std::vector<std::string>{"Linear", "Mu-law"}));
        EXPECT_EQ(items(panel, "rrate_pl")[index(panel, "rrate_pl")], "8 kHz");
        choose(panel, "rdencoding_pl", 1);  // mu-law with 16-bit stereo chosen
        EXPECT_EQ(items(panel, "rdtype_pl"), (std::vector<std::string>{"8-bit mono", "8-bit stereo"}));
        // Position 3, 16-bit stereo, is gone from the shortened list, so the choice falls back to
        // the first item.
        EXPECT_EQ(index(panel, "rdtype_pl"), 0u);
        choose(panel, "rdencoding_pl", 0);
        EXPECT_EQ(items(panel, "rdtype_pl").size(), 4u);
        choose(panel, "rdtype_pl", 2);  // 16 bits: linear only
        EXPECT_EQ(items(panel, "rdencoding_pl"), std::vector<std::string>{"Linear"});
        // Back to 8-bit stereo, which brings mu-law back into the encoding list. Choosing mu-law
        // next leaves this data type alone, and the object ends up with both.
        choose(panel, "rdtype_pl", 1);
        EXPECT_EQ(items(panel, "rdencoding_pl").size(), 2u);
        choose(panel, "rdencoding_pl", 1);
        send(view(panel, "okb"), uiOpButtonActivated);
    });
    mmosObjAttrs a{};
    a.flags = mmosAttrDataType | mmosAttrEncoding;
    ASSERT_EQ(_MMOSOG(context, dialog->kept.object, &a), mmOk);
    EXPECT_EQ(a.data_type, mmosStereo8) << "an empty sound takes the new form without a question";
    EXPECT_EQ(a.encoding, mmosMuLaw);
}

TEST_F(SoundPanel, ANewFormForASoundWithSamplesAsksAndYesEmptiesIt) {
    for (uint16_t answer : {uint16_t(uiAlertCancel), uint16_t(uiAlertYes)}) {
        SCOPED_TRACE(answer);
        mmosObject* object = sound(("full" + std::to_string(answer) + ".wav").c_str(), 5000);
        dialog = make(object);
        ASSERT_NE(dialog, nullptr);
        // 5000 samples / 11025 Hz is 0.4535 seconds.
        EXPECT_EQ(label("len_val_lb"), "0.45");
        bool asked = false;
        with_panel([&](uiWindow* panel) {
            // The rate is looked up by its text, so the test does not depend on its place in the
            // list.
            const std::vector<std::string> rates = items(panel, "rrate_pl");
            const auto at = std::find(rates.begin(), rates.end(), "22 kHz");
            ASSERT_NE(at, rates.end());
            choose(panel, "rrate_pl", int32_t(at - rates.begin()));
            // Queued from within the panel's loop and before OK is sent, so it runs in the alert's
            // loop nested inside the panel's. Cancel in the alert leaves the sound as it was, yet
            // the panel closes all the same, as with_panel() checks.
            inside_next_loop([&asked, answer] {
                win::HWND alert = win::FindWindow("vkitAlert", nullptr);
                asked = alert != win::HWND{0};
                if (asked) win::SendMessage(alert, win::WM_COMMAND, answer, 0);
            });
            send(view(panel, "okb"), uiOpButtonActivated);
        });
        EXPECT_TRUE(asked);
        mmosObjAttrs a{};
        a.flags = mmosAttrRate;
        ASSERT_EQ(_MMOSOG(context, object, &a), mmOk);
        mmosExtraInfo extra{};
        extra.flags = mmosExtraLength;
        ASSERT_EQ(_MMOSOTG(context, object, &extra), mmOk);
        if (answer == uiAlertYes) {
            EXPECT_EQ(a.rate, mmosRate22050);
            EXPECT_EQ(extra.data_length, 0u);
            EXPECT_EQ(label("len_val_lb"), "0.00");
        } else {
            EXPECT_EQ(a.rate, mmosRate11025);
            EXPECT_EQ(extra.data_length, 5000u);
        }
        EXPECT_TRUE(seen.codes.empty()) << (seen.values.empty() ? 0 : seen.values[0]);
        _MMSDD(context, dialog);
        dialog = nullptr;
    }
}

TEST_F(SoundPanel, WithoutASoundOkAppliesOnlyTheDevicesAndVolumes) {
    dialog = make(nullptr);
    ASSERT_NE(dialog, nullptr);
    with_panel([&](uiWindow* panel) {
        EXPECT_EQ(items(panel, "rrate_pl").size(), 10u) << "the lists keep the items of the resource file";
        choose(panel, "pvol_pl", 9);
        // The last of the ten positions is full volume, read back below as 255.
        send(view(panel, "okb"), uiOpButtonActivated);
    });
    mmosSettings after{};
    after.flags = mmosSetVolume;
    ASSERT_EQ(_MMOSG(context, &after), mmOk);
    EXPECT_EQ(after.volume, 255);
    EXPECT_TRUE(seen.codes.empty());
}

TEST_F(SoundPanel, CancelAndEscapeApplyNothing) {
    dialog = make(sound("kept.wav", 0));
    ASSERT_NE(dialog, nullptr);
    mmosSettings before{};
    before.flags = mmosSetVolume;
    ASSERT_EQ(_MMOSG(context, &before), mmOk);
    // A new volume is chosen before leaving in both visits, so that there is a change to be
    // dropped: first with the Cancel button, then with the close request that stands for Escape
    // and the close box.
    with_panel([&](uiWindow* panel) {
        choose(panel, "pvol_pl", 1);
        send(view(panel, "cancelb"), uiOpButtonActivated);
    });
    with_panel([&](uiWindow* panel) {
        choose(panel, "pvol_pl", 1);
        send_window(panel, uiOpCloseRequest);
    });
    mmosSettings after{};
    after.flags = mmosSetVolume;
    ASSERT_EQ(_MMOSG(context, &after), mmOk);
    EXPECT_EQ(after.volume, before.volume);
}

}  // namespace

namespace {

/// Pictures of the two dialogs and the panel for the documents, in the build's tests folder.
TEST_F(SoundPanel, PicturesOfTheDialogsAndThePanel) {
    // The window layer keeps one image for the root frame and the windows inside it: cut out the window.
    uiWindow* root = nullptr;
    ASSERT_EQ(_UIWSGR(context, &root), uiOk);
    const win::HWND frame = _UI0MGWH(context, root);
    auto picture = [&](uiWindow* window, const char* name) {
        serve();
        const std::string path = std::string(QUERLINE_BINARY_DIR) + "/tests/" + name + ".png";
        ASSERT_TRUE(win::testing::SaveWindowImage(_UI0MGWH(context, window), path)) << path;
        win::RECT place{};
        ASSERT_TRUE(win::GetWindowRect(_UI0MGWH(context, window), &place));
        win::RECT origin{};
        ASSERT_TRUE(win::GetWindowRect(frame, &origin));
        // Size and offset in ImageMagick's form, with the offset taken from the frame's corner. A
        // window from 100,80 to 400,280 in a frame that starts at 10,20 gives "300x200+90+60". The
        // +repage in the command then drops the offset that the crop would leave in the file.
        const std::string crop =
            std::to_string(place.right - place.left) + "x" + std::to_string(place.bottom - place.top) + "+" +
            std::to_string(place.left - origin.left) + "+" + std::to_string(place.top - origin.top);
        EXPECT_EQ(std::system(("convert '" + path + "' -crop " + crop + " +repage '" + path + "'").c_str()), 0);
    };
    dialog = make(sound("picture.wav", 22050), uiModeless);
    ASSERT_NE(dialog, nullptr);
    picture(dialog->head.window, "mediawid-sound-modeless");
    with_panel([&](uiWindow* panel) {
        picture(panel, "mediawid-sound-settings");
        send(view(panel, "cancelb"), uiOpButtonActivated);
    });
    _MMSDD(context, dialog);
    // The same sound serves again, now in a modal dialog; the fixture still owns it after the
    // first dialog is gone.
    dialog = make(objects.back(), uiModal);
    ASSERT_NE(dialog, nullptr);
    press(0);
    // Gives the play 600 ms on the stepped clock before the picture is taken.
    ticks(6);
    picture(dialog->head.window, "mediawid-sound-playing");
}

}  // namespace
