// Alerts worked with real input on the test X server.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <platform/window/gdi.h>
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
    } cases[] = {
        {"n", uiAlertNo}, {"Return", uiAlertYes}, {"Escape", uiAlertCancel}, {"Tab Tab Return", uiAlertCancel}};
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
// others must avoid until the alert is laid out; a blank is a character like any other. The characters are
// those of the application's language: in a single-byte one every character may take the marker (its case
// folded), in a multibyte one only single-byte characters, and a label that begins with a multibyte character
// and has no free single-byte one stays without a marker (never one inside a character).
constexpr uint16_t latin1 = 31, shift_jis = 832, utf8 = 2000;  // character-set ids

struct LabelCase {
    uint16_t charset;  // of the application
    const char* yes;
    const char* no;
    const char* cancel;
    const char* shown[3];
};

const LabelCase label_cases[] = {
    {utf8, nullptr, nullptr, "(C)", {"&Yes", "&No", "(&C)"}},
    {utf8, nullptr, "Yes please", nullptr, {"&Yes", "&Yes please", "&Cancel"}},
    {utf8, "ab", "a b", nullptr, {"&ab", "a& b", "&Cancel"}},
    {utf8, "\u306F\u3044", "\u3044\u3044\u3048", nullptr, {"\u306F\u3044", "\u3044\u3044\u3048", "&Cancel"}},
    {utf8, "\u306F\u3044(Y)", "\u3044y", "\u3044x", {"\u306F\u3044(&Y)", "\u3044y", "\u3044&x"}},
    {latin1,
     "\xC9t\xE9",
     "\xE9"
     "cole",
     nullptr,
     {"&\xC9t\xE9", "\xE9&cole", "&Cancel"}},
    {shift_jis,
     "\x83\x41",
     "\x83\x41(N)",
     "\x83\x41"
     "c",
     {"\x83\x41", "\x83\x41(&N)", "\x83\x41&c"}},
};

/// Alerts of an application whose language is the parameter's character set.
struct AlertLabels : Alerts, ::testing::WithParamInterface<uint16_t> {
    uiAppAttrs language{};
    const uiAppAttrs* application_attributes() override {
        language.mask = uiAppDefaultCharset;
        language.default_charset = GetParam();
        return &language;
    }
};

TEST_P(AlertLabels, TakeTheirMnemonicsWhenSetAlone) {
    for (const LabelCase& c : label_cases) {
        if (c.charset != GetParam()) continue;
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

// A typed character presses the button whose mnemonic it is in either case, by the application's set.
TEST_P(AlertLabels, AnswerAMnemonicTypedInEitherCase) {
    const struct {
        uint16_t charset;
        const char* yes;  // in the application's set
        uint32_t typed;   // Unicode, as the window layer gives it
    } cases[] = {
        {utf8, nullptr, 'Y'},         // the default "&Yes"
        {utf8, nullptr, 'y'},         // and in the other case
        {latin1, "\xC9t\xE9", 0xC9},  // the label's É, typed as É
        {latin1, "\xE9t\xE9", 0xC9},  // the label's é, typed as É
        {latin1, "\xC9t\xE9", 0xE9},  // and as é
        {shift_jis, "\xB1", 0xFF71},  // a half-width katakana, one byte of the set
    };
    for (const auto& c : cases) {
        if (c.charset != GetParam()) continue;
        SCOPED_TRACE(c.typed);
        uiAlAttrs a{};
        a.mask = uiAlButtons | uiAlDefaultButton;
        a.buttons = uiAlertYes | uiAlertNo | uiAlertCancel;
        a.defaultbutton = uiAlertNo;
        if (c.yes) {
            a.mask |= uiAlYesLabel;
            a.yeslabel = {const_cast<char*>(c.yes), -1, 0};
        }
        uiAlert* alert = _UIALC(context, &a);
        ASSERT_NE(alert, nullptr);
        ws_events.clear();
        ASSERT_EQ(_UIALSH(context, alert), uiOk);
        win::SendMessage(win::GetDlgItem(alert_window(), uiAlertNo), win::WM_CHAR, c.typed, 0);
        uint16_t answer = 0;
        auto answered = [&] {
            for (const uiEvent& e : ws_events)
                if (e.op == uiOpAlertAnswered) answer = e.data.command.item;
            return answer != 0;
        };
        EXPECT_TRUE(serve_until(answered, 5s));
        EXPECT_EQ(answer, uiAlertYes);
        if (!answer) {
            ASSERT_EQ(_UIALHI(context, alert), uiOk);
        }
        EXPECT_EQ(_UIALD(context, alert), uiOk);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AlertLabels, ::testing::Values(utf8, latin1, shift_jis));

/// The buttons of a shown alert from left to right: their ids and left edges in the alert's client area.
struct Row {
    std::vector<int> ids, lefts;
    int width = 0, top = -1;
    bool same_size = true;
};

Row button_row(win::HWND alert) {
    std::vector<std::pair<int, int>> found;
    Row row;
    int height = -1;
    for (int id : {uiAlertYes, uiAlertNo, uiAlertCancel}) {
        win::HWND button = win::GetDlgItem(alert, id);
        if (!button) continue;
        win::RECT r{};
        win::GetWindowRect(button, &r);
        win::POINT corner{r.left, r.top};
        win::ScreenToClient(alert, &corner);
        found.emplace_back(corner.x, id);
        if (row.top >= 0 && (row.top != corner.y || row.width != r.right - r.left || height != r.bottom - r.top))
            row.same_size = false;
        row.top = corner.y, row.width = r.right - r.left, height = r.bottom - r.top;
    }
    std::sort(found.begin(), found.end());
    for (auto [left, id] : found) row.lefts.push_back(left), row.ids.push_back(id);
    return row;
}

int window_width(win::HWND hwnd) {
    win::RECT r{};
    win::GetWindowRect(hwnd, &r);
    return r.right - r.left;
}

// The buttons present stand evenly spaced across the whole window width in the order yes, no, cancel;
// direction 2 mirrors that order (also without the application's right-to-left support).
TEST_F(Alerts, TheButtonsStandEvenlySpacedAndRightToLeftMirrorsThem) {
    constexpr int yes = uiAlertYes, no = uiAlertNo, cancel = uiAlertCancel;
    struct Case {
        uint16_t buttons, direction;
        std::vector<int> order;
    } cases[] = {
        {yes | no | cancel, 1, {yes, no, cancel}},
        {yes | no | cancel, 2, {cancel, no, yes}},
        {yes | no, 2, {no, yes}},
        {no | cancel, 1, {no, cancel}},
        {yes | cancel, 2, {cancel, yes}},
        {no, 2, {no}},
        {0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << ", direction " << c.direction);
        uiAlAttrs a{};
        a.mask = uiAlButtons | uiAlDirection;
        a.buttons = c.buttons;
        a.direction = c.direction;
        uiAlert* alert = _UIALC(context, &a);
        ASSERT_NE(alert, nullptr);
        ASSERT_EQ(_UIALSH(context, alert), uiOk);
        const Row row = button_row(alert_window());
        EXPECT_EQ(row.ids, c.order);
        EXPECT_TRUE(row.same_size);
        const int n = static_cast<int>(row.ids.size());
        const int gap = (window_width(alert_window()) - n * row.width) / (n + 1);
        EXPECT_GT(gap, 0);
        for (int k = 0; k < n; ++k) EXPECT_EQ(row.lefts[k], gap + k * (row.width + gap)) << "button " << k;
        ASSERT_EQ(_UIALHI(context, alert), uiOk);
        EXPECT_EQ(_UIALD(context, alert), uiOk);
    }
}

// The text is as wide as the message's longest word, counted in characters (not bytes), the first of equal
// ones, at least 300 pixels and at most the screen width less 100; the window is 100 pixels wider.
TEST_F(Alerts, TheTextIsAsWideAsTheLongestWordInCharacters) {
    const std::string wide(45, 'm'), narrow(45, 'n');
    std::string accented;
    for (int i = 0; i < 35; ++i) accented += "\xC3\xA9";  // 35 characters of 70 bytes
    auto shown_width = [&](const std::string& message) {
        uiAlert* alert = make(uiAlertYes, 0, message.c_str());
        EXPECT_NE(alert, nullptr);
        if (!alert) return 0;
        EXPECT_EQ(_UIALSH(context, alert), uiOk);
        const int width = window_width(alert_window());
        EXPECT_EQ(_UIALHI(context, alert), uiOk);
        EXPECT_EQ(_UIALD(context, alert), uiOk);
        return width;
    };
    const int by_wide = shown_width(wide);
    ASSERT_GT(by_wide, 400) << "45 m's should be wider than the 300-pixel least text width";
    const int screen = win::GetSystemMetrics(win::SM_CXSCREEN);
    struct Case {
        std::string message;
        int width;
    } cases[] = {
        {accented + " " + wide, by_wide},
        {wide + "\n" + narrow, by_wide},
        {"Ok?", 400},
        {std::string(400, 'm'), screen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 12));
        EXPECT_EQ(shown_width(c.message), c.width);
    }
}

// Direction 2 mirrors the icon and the text box; the text itself stands at the box's right only when the
// application supports right-to-left text, so here it starts at the box's left, right of nothing but margin.
TEST_F(Alerts, RightToLeftWithoutTheApplicationsSupportMirrorsTheBoxNotTheText) {
    uiAlAttrs a{};
    a.mask = uiAlButtons | uiAlMessage | uiAlDirection | uiAlIcon;
    a.buttons = uiAlertYes;
    a.message = {const_cast<char*>("Ok"), -1, 0};
    a.direction = 2;
    a.icon = 99;  // no icon: nothing else is drawn beside the text
    uiAlert* alert = _UIALC(context, &a);
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(_UIALSH(context, alert), uiOk);
    win::HWND hwnd = alert_window();
    win::UpdateWindow(hwnd);
    serve_for(100ms);
    win::RECT client{};
    win::GetClientRect(hwnd, &client);
    win::HDC dc = win::GetDC(hwnd);
    const win::COLORREF ground = win::GetPixel(dc, 2, 2) & 0xFFFFFF;
    int first = -1, last = -1;
    for (int x = 0; x < client.right; ++x)
        for (int y = 18; y < 40; ++y)
            if ((win::GetPixel(dc, x, y) & 0xFFFFFF) != ground) {
                if (first < 0) first = x;
                last = x;
            }
    win::ReleaseDC(hwnd, dc);
    const int box_left = window_width(hwnd) - 300 - 80;  // the least text width is 300
    ASSERT_GE(first, 0) << "the message was drawn";
    EXPECT_GE(first, box_left);
    EXPECT_LT(last, box_left + 60) << "drawn at the right of its box";
    ASSERT_EQ(_UIALHI(context, alert), uiOk);
    EXPECT_EQ(_UIALD(context, alert), uiOk);
}

}  // namespace
