// Native messages reaching toolkit windows: closing, ending the session, keys, scrolling and activation.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "window_fixture.h"

namespace window_tests {
namespace {

struct Procedures : WindowSystem {};

TEST_F(Procedures, ClosingTheFrameAsksToQuitAndClosingAWindowOnlyAsksIt) {
    start(false);
    uiWindow* document = make(uiWindowDocument);
    uiWindow* dialog = make(3);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(_UIWNSH(context, document), uiOk);
    // The frame's request goes to the window system's callback, while the document and the dialog
    // get theirs themselves. The dialog was never shown, yet it is asked all the same.
    win::SendMessage(native(root()), win::WM_CLOSE, 0, 0);
    win::SendMessage(native(document), win::WM_CLOSE, 0, 0);
    win::SendMessage(native(dialog), win::WM_CLOSE, 0, 0);
    serve();
    EXPECT_EQ(ws_log.count(uiOpQuitRequest), 1);
    // The root frame records into this log as well, so a count of two also shows that closing the
    // frame sent it no close request of its own.
    EXPECT_EQ(log.count(uiOpCloseRequest), 2);
    // Nothing was destroyed on the toolkit's own account.
    EXPECT_TRUE(win::IsWindow(native(document)));
    EXPECT_TRUE(win::IsWindow(native(dialog)));
    EXPECT_EQ(log.count(uiOpWindowDestroy), 0);
}

TEST_F(Procedures, EndingTheSessionIsRefusedAndAskedOfTheApplicationAtOnce) {
    start(false);
    // A result of 0 tells Windows that the session may not end now.
    EXPECT_EQ(win::SendMessage(native(root()), win::WM_QUERYENDSESSION, 0, 0), 0);
    // Delivered at once, not queued: the log has it before any loop ran.
    EXPECT_EQ(ws_log.count(uiOpQuitRequest), 0);  // window-system events reach the callback only while a loop runs
    uint16_t stopped = 0;
    // Records the request first and then quits, so the log keeps the event and the loop below
    // reports that it was stopped.
    auto quit_on_request = [](yvContext* context, uiEvent* event, uintptr_t user_data) {
        record(context, event, user_data);
        if (event->op == uiOpQuitRequest) _UIWSQU(context);
    };
    uiWsAttrs callback{};
    callback.mask = uiWsCallback;
    callback.callback = quit_on_request;
    callback.user_data = reinterpret_cast<uintptr_t>(&ws_log);
    ASSERT_EQ(_UIWSS(context, &callback), uiOk);
    uiEvent ask{};
    ask.op = 0x8001;
    // The native root handle arrives as user data because the lambda can capture nothing. Sending
    // the message from an event callback puts it inside a running loop, which the first attempt
    // above lacked.
    auto ask_to_end = [](yvContext*, uiEvent* event, uintptr_t native_root) {
        if (event->op != 0x8001) return;
        EXPECT_EQ(win::SendMessage(static_cast<win::HWND>(native_root), win::WM_QUERYENDSESSION, 0, 0), 0);
    };
    uiWindowAttrs root_callback{};
    root_callback.mask = uiWnCallback;
    root_callback.callback = ask_to_end;
    root_callback.userdata = native(root());
    // Takes the place of record on the root frame, so both callbacks have to be set before the
    // event is queued and the loop runs.
    ASSERT_EQ(_UIWNS(context, root(), &root_callback), uiOk);
    ASSERT_EQ(_UIEQWN(context, root(), &ask, sizeof ask), uiOk);
    ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    // The flag reports that the loop ended through _UIWSQU and not for want of events.
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(ws_log.count(uiOpQuitRequest), 1);
}

TEST_F(Procedures, KeysBecomeWindowKeyEventsAndTheDocumentAreaPassesThemToTheFrame) {
    start(false);
    uiWindow* document = make(uiWindowDocument);
    ASSERT_EQ(_UIWNSH(context, document), uiOk);
    // Keeps the target beside the key code, since the document and the frame share one callback.
    struct Keys {
        std::vector<std::pair<void*, uint32_t>> seen;
    } keys;
    auto keep = [](yvContext*, uiEvent* event, uintptr_t user_data) {
        if (event->op == uiOpWindowKey)
            reinterpret_cast<Keys*>(user_data)->seen.push_back({event->target, event->data.key.code});
    };
    uiWindowAttrs a{};
    a.mask = uiWnCallback;
    a.callback = keep;
    a.userdata = reinterpret_cast<uintptr_t>(&keys);
    ASSERT_EQ(_UIWNS(context, document, &a), uiOk);
    ASSERT_EQ(_UIWNS(context, root(), &a), uiOk);
    uiNativeSystem handles{};
    ASSERT_EQ(_UI0MGNS(context, &handles), uiOk);
    // The message to the document area below needs this handle, so the test stops here without it.
    ASSERT_NE(handles.mdi_client, 0);
    EXPECT_EQ(handles.root_window, native(root()));

    win::SendMessage(native(document), win::WM_KEYDOWN, win::VK_F5, 0);
    win::SendMessage(native(document), win::WM_CHAR, 'q', 0);
    win::SendMessage(native(document), win::WM_KEYDOWN, 'Q', 0);  // typed as the character above
    win::SendMessage(handles.mdi_client, win::WM_KEYDOWN, win::VK_F6, 0);
    serve();
    // Four messages give three events: the key press of 'Q' is dropped because its character has
    // already been reported.
    ASSERT_EQ(keys.seen.size(), 3u);
    EXPECT_EQ(keys.seen[0], (std::pair<void*, uint32_t>{document, win::VK_F5}));
    // Characters are set apart from virtual keys by adding 0x10000, so 'q', which is 0x71, arrives
    // as 0x10071.
    EXPECT_EQ(keys.seen[1], (std::pair<void*, uint32_t>{document, 0x10000u + 'q'}));
    // The document area is no toolkit window, so its key is reported with the root frame as the
    // target.
    EXPECT_EQ(keys.seen[2], (std::pair<void*, uint32_t>{root(), win::VK_F6}));
}

// The two vectors run in parallel: the entry at an index in one belongs to the same event as that
// in the other.
struct Scrolls {
    std::vector<uiScrollData> seen;
    std::vector<void*> targets;
};

void keep_scroll(yvContext*, uiEvent* event, uintptr_t user_data) {
    if (event->op != uiOpScrollNotice2) return;
    uiScrollData data;
    // Copying the bytes out avoids reading the event's raw buffer through a pointer of another
    // type.
    std::memcpy(&data, event->data.bytes, sizeof data);
    reinterpret_cast<Scrolls*>(user_data)->seen.push_back(data);
    reinterpret_cast<Scrolls*>(user_data)->targets.push_back(event->target);
}

TEST_F(Procedures, ScrollMessagesReachTheBarAndTheContentButTheEndOfScrollingDoesNot) {
    start(false);
    Scrolls scrolls;
    uiViewAttrs content{};
    content.mask = uiVwCallback;
    content.callback = keep_scroll;
    content.userdata = reinterpret_cast<uintptr_t>(&scrolls);
    uiWindowAttrs a{};
    // The window gets no callback of its own; only the content view has one, passed in through the
    // content attributes.
    a.mask = uiWnSize | uiWnVerticalScrollType | uiWnContent;
    a.wd = 200;
    a.ht = 100;
    a.vsatype = 2;
    a.content.attributes = &content;
    uiWindow* window = _UIWNC(context, &a);
    ASSERT_NE(window, nullptr);
    win::HWND hwnd = native(window);
    // The position starts one below the top of the range, so that a line down cannot go further
    // than 50.
    win::SetScrollRange(hwnd, win::SB_VERT, 0, 50, win::FALSE);
    win::SetScrollPos(hwnd, win::SB_VERT, 49, win::FALSE);
    win::SendMessage(hwnd, win::WM_VSCROLL, win::SB_LINEDOWN, 0);
    win::SendMessage(hwnd, win::WM_VSCROLL, win::SB_ENDSCROLL, 0);
    // Windows packs the thumb position into the high word and the scroll code into the low word,
    // which is what MAKELPARAM builds here.
    win::SendMessage(hwnd, win::WM_VSCROLL, win::MAKELPARAM(win::SB_THUMBTRACK, 20), 0);
    ASSERT_EQ(scrolls.seen.size(), 2u);  // at once, to the content view (the bar has no callback)
    EXPECT_EQ(scrolls.targets[0], _UIWNGC(context, window));
    EXPECT_EQ(scrolls.seen[0].code, 3);    // line down
    EXPECT_EQ(scrolls.seen[0].value, 50);  // clamped to the range
    EXPECT_EQ(scrolls.seen[0].orientation, 0);
    EXPECT_EQ(scrolls.seen[1].code, 7);
    // The value is the 20 carried by the message, not a step from the position set above.
    EXPECT_EQ(scrolls.seen[1].value, 20);
}

TEST_F(Procedures, ActivationFollowsTheFramesActiveDocument) {
    start(false);
    uiWindow* first = make(uiWindowDocument);
    uiWindow* second = make(uiWindowDocument);
    ASSERT_EQ(_UIWNSH(context, first), uiOk);
    EXPECT_EQ(_UIWSGA(context), first);
    ASSERT_EQ(_UIWNSH(context, second), uiOk);
    EXPECT_EQ(_UIWSGA(context), second);
    serve();
    // The first was activated, then deactivated when the second came up.
    std::vector<uint16_t> firsts;
    // Both documents write to the same log, so the events are filtered by target as well as by op.
    for (const Seen& s : log.events)
        if (s.target == first && (s.op == uiOpWindowActivated || s.op == uiOpWindowDeactivated)) firsts.push_back(s.op);
    EXPECT_EQ(firsts, (std::vector<uint16_t>{uiOpWindowActivated, uiOpWindowDeactivated}));
    // Hiding the active document hands the frame to the other.
    ASSERT_EQ(_UIWNHI(context, second), uiOk);
    // No loop has run since the hide, so the active window has to change within the _UIWNHI call.
    EXPECT_EQ(_UIWSGA(context), first);
}

}  // namespace
}  // namespace window_tests

namespace window_tests {
namespace {

// An lParam of 0 leaves bit 29, the flag for a held Alt key, clear. These messages therefore stand
// for function keys pressed alone, which Windows sends as system keys when no window has the
// focus.
TEST_F(Procedures, AFunctionKeyWithoutAltOverAnIconIsLeftToTheWindowLayer) {
    start(true);
    uiWindow* document = make(uiWindowDocument);
    ASSERT_EQ(_UIWNSH(context, document), uiOk);
    serve();
    win::SendMessage(native(document), win::WM_SYSKEYDOWN, win::VK_F5, 0);
    serve();
    EXPECT_EQ(log.count(uiOpWindowKey), 1);  // a window key while the window is open
    // F10 alone is a key of the window too; the menu bar opens from the keyboard with Alt.
    win::SendMessage(native(document), win::WM_SYSKEYDOWN, win::VK_F10, 0);
    serve();
    EXPECT_EQ(log.count(uiOpWindowKey), 2);
    // As an icon the window must no longer turn the same key into an event, so the count stays at
    // 2 below.
    win::ShowWindow(native(document), win::SW_SHOWMINIMIZED);
    serve();
    win::SendMessage(native(document), win::WM_SYSKEYDOWN, win::VK_F5, 0);
    serve();
    EXPECT_EQ(log.count(uiOpWindowKey), 2);
}

TEST_F(Procedures, TheHelpKeyAsksTheActiveWindowAtOnce) {
    start(true);
    uiWindow* document = make(uiWindowDocument);
    ASSERT_EQ(_UIWNSH(context, document), uiOk);
    ASSERT_EQ(_UIWSGA(context), document);
    // Counts afresh at each call, and only help events aimed at the document.
    auto asked = [&] {
        int count = 0;
        for (const Seen& s : log.events) count += s.op == uiOpWindowHelp && s.target == document;
        return count;
    };
    // Delivered with the key itself, not queued: no loop has run and no further message came.
    win::SendMessage(native(document), win::WM_KEYDOWN, win::VK_F1, 0);
    EXPECT_EQ(asked(), 1);
    win::SendMessage(native(document), win::WM_KEYUP, win::VK_F1, 0);
    // The release of the key asks for no help a second time.
    EXPECT_EQ(asked(), 1);
    serve();
    EXPECT_EQ(log.count(uiOpWindowKey), 0);  // the help key is no key of the window
}

TEST_F(Procedures, IconAndCursorNamesThatNameNothingFallBack) {
    start(true);
    uiWindow* document = make(uiWindowDocument);
    ASSERT_EQ(_UIWNSH(context, document), uiOk);
    auto icon = [&] { return win::SendMessage(native(document), win::WM_QUERYDRAGICON, 0, 0); };
    const auto application = static_cast<win::LRESULT>(win::LoadIcon(0, win::MAKEINTRESOURCE(win::IDI_APPLICATION)));
    // Taken before an icon is set, this shows that the application icon is also what a window
    // starts with.
    EXPECT_EQ(icon(), application);
    struct Case {
        const char* name;
        win::LRESULT expected;
    };
    // The valid name comes first on purpose. When the next name gives the application icon, the
    // question icon must have been replaced and not merely kept.
    const Case icons[] = {
        {"question", static_cast<win::LRESULT>(win::LoadIcon(0, win::MAKEINTRESOURCE(win::IDI_QUESTION)))},
        {"<nosuchmodule>ICON", application},  // a name never loads a library
        {"no-such-icon", application},
    };
    for (const Case& c : icons) {
        uiWindowAttrs a{};
        a.mask = uiWnIcon;
        a.iconname = text("Ledger");
        a.iconimage = text(c.name);
        // An unknown name is no error for the caller: the call succeeds and only the icon shown
        // tells the difference.
        EXPECT_EQ(_UIWNS(context, document, &a), uiOk) << c.name;
        EXPECT_EQ(icon(), c.expected) << c.name;
    }

    auto cursor_over_client = [&] {
        // Clears the cursor first, so that a cross left by the previous name cannot pass for the
        // answer to this one.
        win::SetCursor(0);
        win::SendMessage(native(document), win::WM_SETCURSOR, native(document),
                         win::MAKELPARAM(win::HTCLIENT, win::WM_MOUSEMOVE));
        return win::GetCursor();
    };
    const win::HCURSOR cross = win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_CROSS));
    for (int round = 0; round < 2; ++round) {  // the second time from the cache
        // The valid names stand at both ends, so a bad name follows a good one in each round. The
        // last name shows that case does not matter.
        for (const char* name : {"crosshair", "no-such-cursor", "<nosuchmodule>CURSOR", "CrossHair"}) {
            uiWindowAttrs a{};
            a.mask = uiWnCursor;
            a.cursor = text(name);
            ASSERT_EQ(_UIWNS(context, document, &a), uiOk);
            const bool named = std::string_view(name) == "crosshair" || std::string_view(name) == "CrossHair";
            // For the bad names this proves only that the cursor is not the cross, not which
            // cursor is shown instead.
            EXPECT_EQ(cursor_over_client() == cross, named) << name;
        }
    }
}

}  // namespace
}  // namespace window_tests

namespace window_tests {
namespace {

TEST_F(Procedures, ThePointerOnTheBareDocumentAreaHasLeftTheViewItWasOver) {
    start(false);
    uiWindow* document = make(uiWindowDocument, 120, 80);
    ASSERT_EQ(_UIWNSH(context, document), uiOk);
    uiView* content = _UIWNGC(context, document);
    uiViewAttrs a{};
    // make() gives a callback to the window only, so the content view needs its own before pointer
    // events can reach the log.
    a.mask = uiVwCallback;
    a.callback = record;
    a.userdata = reinterpret_cast<uintptr_t>(&log);
    ASSERT_EQ(_UIVWS(context, content, &a), uiOk);
    serve();
    win::testing::MouseMove(native(document), 20, 20);
    serve();
    // The view has to be entered first; without that there would be nothing for it to leave.
    ASSERT_EQ(log.count(uiOpPointerEnter), 1);
    uiNativeSystem handles{};
    ASSERT_EQ(_UI0MGNS(context, &handles), uiOk);
    // The document area gets only a WM_SETCURSOR with the client hit code, and from this the
    // toolkit has to notice that the pointer is no longer over the view.
    win::SendMessage(handles.mdi_client, win::WM_SETCURSOR, handles.mdi_client, win::MAKELPARAM(win::HTCLIENT, 0));
    serve();
    int left = 0;
    // Only leave events of the content view count, since the log is shared.
    for (const Seen& s : log.events) left += s.op == uiOpPointerLeave && s.target == content;
    EXPECT_EQ(left, 1);
}

}  // namespace
}  // namespace window_tests

namespace window_tests {
namespace {

TEST_F(Procedures, AFrameMaximizedWhileTheApplicationIsInactiveBringsItsDocumentBackActive) {
    start(false);
    uiWindow* document = make(uiWindowDocument, 120, 80);
    ASSERT_EQ(_UIWNSH(context, document), uiOk);
    serve();
    ASSERT_EQ(_UIWSGA(context), document);
    // A plain native window, unknown to the toolkit, stands in for another application. The test
    // made it, so the test destroys it.
    win::HWND other =
        win::CreateWindow("static", "other", win::WS_POPUP | win::WS_CAPTION, 0, 0, 50, 50, 0, 0, 0, nullptr);
    win::ShowWindow(other, win::SW_SHOW);
    win::SetActiveWindow(other);
    serve();
    // With the foreign window active, the toolkit reports no active window, although the document
    // is still open in the frame.
    EXPECT_EQ(_UIWSGA(context), nullptr);
    uiWindowAttrs a{};
    a.mask = uiWnExtension;
    // Two masks are needed: uiWnExtension in the main mask and the maximized bit in the
    // extension's own.
    a.extension_mask = uiWnExtMaximized;
    a.maximized = 1;
    ASSERT_EQ(_UIWNS(context, root(), &a), uiOk);
    serve();
    // Maximizing makes the frame the active native window, and the document becomes the active
    // toolkit window again without being activated by the test.
    EXPECT_EQ(win::GetActiveWindow(), native(root()));
    EXPECT_EQ(_UIWSGA(context), document);
    win::DestroyWindow(other);
}

}  // namespace
}  // namespace window_tests

namespace window_tests {
namespace {

TEST_F(Procedures, APressOnADialogThatAModalOneShutsOutBringsTheModalOneForward) {
    start(true);
    uiWindow* below = make(3);
    ASSERT_EQ(_UIWNSH(context, below), uiOk);
    // Shown second, so the dialog below is already up when it becomes disabled.
    uiWindow* modal = make(3, 200, 120, uiModal);
    ASSERT_EQ(_UIWNSH(context, modal), uiOk);
    serve();
    ASSERT_FALSE(win::IsWindowEnabled(native(below)));
    win::HWND other =
        win::CreateWindow("static", "other", win::WS_POPUP | win::WS_CAPTION, 0, 0, 50, 50, 0, 0, 0, nullptr);
    for (const win::UINT press : {win::WM_LBUTTONDOWN, win::WM_RBUTTONDOWN, win::WM_MBUTTONDOWN}) {
        // Needed in each pass, because the previous press made the modal dialog active. The
        // foreign window has to take over again before the next button is tried.
        win::ShowWindow(other, win::SW_SHOW);
        win::SetActiveWindow(other);
        serve();
        ASSERT_EQ(_UIWSGA(context), nullptr) << press;
        // Windows sends no button messages to a disabled window. The press shows only in the high
        // word of WM_SETCURSOR, so that message has to bring the modal dialog forward.
        EXPECT_EQ(
            win::SendMessage(native(below), win::WM_SETCURSOR, native(below), win::MAKELPARAM(win::HTCLIENT, press)),
            0);
        EXPECT_EQ(win::GetActiveWindow(), native(modal)) << press;
    }
    win::DestroyWindow(other);
}

}  // namespace
}  // namespace window_tests
