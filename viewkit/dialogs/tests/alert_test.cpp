// Alerts worked with real input on the test X server.
#include <cstring>

#include <viewkit/viewkit.h>

#include "dialogs_fixture.h"

namespace {

using namespace std::chrono_literals;

struct Alerts : OnDisplay {
    uiAlert* make(uint16_t buttons, uint16_t default_button = 0, const char* message = "Keep the changes?") {
        uiAlAttrs a{};
        a.mask = uiAlButtons | uiAlDefaultButton | uiAlMessage | uiAlTitle;
        a.buttons = buttons;
        a.defaultbutton = default_button;
        a.message = {const_cast<char*>(message), -1, 0};
        a.title = {const_cast<char*>("Question"), -1, 0};
        return _UIALC(context, &a);
    }
    static win::HWND alert_window() { return win::FindWindow("vkitAlert", nullptr); }
    /// Keys typed at the middle of the screen, where an alert stands.
    static void keys_later(const std::string& keys) {
        int x = win::GetSystemMetrics(win::SM_CXSCREEN) / 2, y = win::GetSystemMetrics(win::SM_CYSCREEN) / 2;
        later("mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 key " + keys);
    }
    bool document_enabled() { return win::IsWindowEnabled(_UI0MGWH(context, window)); }
};

TEST_F(Alerts, ModalRunsAnswerWithTheKeyTypedEachTimeNeverAnEarlierAnswer) {
    uiAlert* alert = make(uiAlertYes | uiAlertNo | uiAlertCancel, uiAlertYes);
    ASSERT_NE(alert, nullptr);
    struct Case {
        const char* keys;
        uint16_t answer;
    } cases[] = {{"n", uiAlertNo}, {"Return", uiAlertYes}, {"Escape", uiAlertCancel}, {"Tab Tab Return", uiAlertCancel}};
    for (const Case& c : cases) {
        keys_later(c.keys);
        uint16_t answer = 0xFFFF;
        ASSERT_EQ(_UIALRU(context, alert, &answer), uiOk) << c.keys;
        EXPECT_EQ(answer, c.answer) << c.keys;
        EXPECT_EQ(alert_window(), 0) << "the window goes with the answer";
        EXPECT_TRUE(document_enabled());
    }
    EXPECT_EQ(_UIALD(context, alert), uiOk);
}

TEST_F(Alerts, EscapeIsIgnoredWithYesAndNoOnlyAndAClickAnswers) {
    uiAlert* alert = make(uiAlertYes | uiAlertNo);
    ASSERT_NE(alert, nullptr);
    keys_later("Escape");
    // The Escape does nothing; a click on No a little later ends the run.
    int x = win::GetSystemMetrics(win::SM_CXSCREEN) / 2, y = win::GetSystemMetrics(win::SM_CYSCREEN) / 2;
    (void)x, (void)y;
    uiTimerAttrs t{};
    t.mask = uiTimerCallback;
    t.callback = [](yvContext*, uiEvent*, uintptr_t) {
        win::HWND no = win::GetDlgItem(alert_window(), uiAlertNo);
        win::RECT r{};
        win::GetClientRect(no, &r);
        click_later(no, r.right / 2, r.bottom / 2, 0.1);
    };
    uiTimer* timer = _UITMC(context, &t);
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(_UITMSC(context, timer, 1500), uiOk);
    uint16_t answer = 0;
    ASSERT_EQ(_UIALRU(context, alert, &answer), uiOk);
    EXPECT_EQ(answer, uiAlertNo);
    EXPECT_EQ(_UITMD(context, timer), uiOk);
    EXPECT_EQ(_UIALD(context, alert), uiOk);
}

TEST_F(Alerts, AShownAlertAnswersWithAWindowSystemEventAndHidingGivesTheWindowsBack) {
    uiAlert* alert = make(uiAlertYes | uiAlertCancel);
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(_UIALSH(context, alert), uiOk);
    EXPECT_EQ(_UIALSH(context, alert), uiWrongState);
    ASSERT_TRUE(serve_until([&] { return win::IsWindowVisible(alert_window()); }, 2s));
    EXPECT_FALSE(document_enabled());
    serve_for(300ms);
    win::HWND cancel = win::GetDlgItem(alert_window(), uiAlertCancel);
    win::RECT r{};
    win::GetClientRect(cancel, &r);
    click_later(cancel, r.right / 2, r.bottom / 2, 0.1);
    auto answered = [&] {
        for (const uiEvent& e : ws_events)
            if (e.op == uiOpAlertAnswered) return true;
        return false;
    };
    ASSERT_TRUE(serve_until(answered, 5s));
    for (const uiEvent& e : ws_events)
        if (e.op == uiOpAlertAnswered) {
            EXPECT_EQ(e.target, alert);
            EXPECT_EQ(e.data.command.item, uiAlertCancel);
        }
    EXPECT_TRUE(document_enabled());
    EXPECT_EQ(alert_window(), 0);

    // Shown again and hidden by the application: no answer, the windows come back.
    ws_events.clear();
    ASSERT_EQ(_UIALSH(context, alert), uiOk);
    serve_for(100ms);
    EXPECT_FALSE(document_enabled());
    EXPECT_EQ(_UIALHI(context, alert), uiOk);
    serve_for(100ms);
    EXPECT_TRUE(document_enabled());
    EXPECT_FALSE(answered());
    EXPECT_EQ(_UIALD(context, alert), uiOk);
}

TEST_F(Alerts, DestroyingARunningAlertEndsItsLoop) {
    static uiAlert* alert;
    alert = make(uiAlertYes | uiAlertNo);
    ASSERT_NE(alert, nullptr);
    uiTimerAttrs t{};
    t.mask = uiTimerCallback;
    t.callback = [](yvContext* context, uiEvent*, uintptr_t) { _UIALD(context, alert); };
    uiTimer* timer = _UITMC(context, &t);
    ASSERT_EQ(_UITMSC(context, timer, 300), uiOk);
    uint16_t answer = 0xFFFF;
    ASSERT_EQ(_UIALRU(context, alert, &answer), uiOk);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(alert_window(), 0);
    EXPECT_TRUE(document_enabled());
    EXPECT_EQ(_UITMD(context, timer), uiOk);
}

TEST_F(Alerts, LabelsGetMnemonicsTheOtherButtonsDoNotUseAndComeBackPlain) {
    uiAlAttrs a{};
    a.mask = uiAlYesLabel | uiAlNoLabel | uiAlCancelLabel;
    a.yeslabel = {const_cast<char*>("Yes"), -1, 0};
    a.nolabel = {const_cast<char*>("Yesterday"), -1, 0};
    a.cancellabel = {const_cast<char*>("Cancel(C)"), -1, 0};
    uiAlert* alert = _UIALC(context, &a);
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(_UIALSH(context, alert), uiOk);
    EXPECT_EQ(win::GetWindowTextString(win::GetDlgItem(alert_window(), uiAlertYes)), "&Yes");
    EXPECT_EQ(win::GetWindowTextString(win::GetDlgItem(alert_window(), uiAlertNo)), "Y&esterday");
    EXPECT_EQ(win::GetWindowTextString(win::GetDlgItem(alert_window(), uiAlertCancel)), "Cancel(&C)");
    EXPECT_EQ(_UIALS(context, alert, &a), uiWrongState) << "set waits for idle";
    ASSERT_EQ(_UIALHI(context, alert), uiOk);

    uiAlAttrs got{};
    got.mask = uiAlNoLabel | uiAlUse3d | 0x4000;
    EXPECT_EQ(_UIALU(context, &got), uint32_t(uiAlNoLabel | uiAlUse3d));
    ASSERT_EQ(_UIALG(context, alert, &got), uiOk);
    EXPECT_EQ(std::string(got.nolabel.text), "Yesterday");
    _UIALF(context, &got);
    a.mask = 0x4000;
    EXPECT_EQ(_UIALS(context, alert, &a), uiCreationOnly);
    EXPECT_EQ(_UIALD(context, alert), uiOk);
}

// Where the marker goes: a "(X)" group takes it even at the start; a default label has no mnemonic that
// others must avoid until the alert is laid out; a blank is a character like any other.
TEST_F(Alerts, MnemonicsOfLabelsSetAlone) {
    struct Case {
        const char* yes;
        const char* no;
        const char* cancel;
        const char* shown[3];
    } cases[] = {
        {nullptr, nullptr, "(C)", {"&Yes", "&No", "(&C)"}},
        {nullptr, "Yes please", nullptr, {"&Yes", "&Yes please", "&Cancel"}},
        {"ab", "a b", nullptr, {"&ab", "a& b", "&Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown[0] + std::string("|") + c.shown[1] + "|" + c.shown[2]);
        uiAlAttrs a{};
        a.mask = uiAlButtons;
        a.buttons = uiAlertYes | uiAlertNo | uiAlertCancel;
        const char* given[3] = {c.yes, c.no, c.cancel};
        uiString* labels[3] = {&a.yeslabel, &a.nolabel, &a.cancellabel};
        const uint32_t bits[3] = {uiAlYesLabel, uiAlNoLabel, uiAlCancelLabel};
        for (int i = 0; i < 3; ++i)
            if (given[i]) {
                a.mask |= bits[i];
                *labels[i] = {const_cast<char*>(given[i]), -1, 0};
            }
        uiAlert* alert = _UIALC(context, &a);
        ASSERT_NE(alert, nullptr);
        ASSERT_EQ(_UIALSH(context, alert), uiOk);
        const int ids[3] = {uiAlertYes, uiAlertNo, uiAlertCancel};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(win::GetWindowTextString(win::GetDlgItem(alert_window(), ids[i])), c.shown[i]);
        ASSERT_EQ(_UIALHI(context, alert), uiOk);
        EXPECT_EQ(_UIALD(context, alert), uiOk);
    }
}

}  // namespace
