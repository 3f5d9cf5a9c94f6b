// Message order: creation and destruction, the queue's priorities, timers on the stepped clock, key
// translation and replay, activation, focus and capture.
#include "fixture.h"

namespace wintest {
namespace {

using WindowMessages = Offscreen;

TEST_F(WindowMessages, CreationAndDestructionArriveInOrder) {
    HWND parent = CreateWindow("Recorder", "p", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    HWND child =
        CreateWindow("Recorder", "c", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, static_cast<HMENU>(7), 0, nullptr);
    // messages_of keeps the listed messages of one window in order of arrival; the order of the
    // filter has no influence. The same list on both sides therefore checks both presence and
    // sequence.
    EXPECT_EQ(messages_of(parent, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    // The parent hears of the child's birth with the child's handle and id.
    bool notified = false;
    // The low word of wparam names the event, and lparam packs the child's handle in its low word
    // and its id, 7, in the high word.
    for (const Seen& s : seen())
        if (s.hwnd == parent && s.message == WM_PARENTNOTIFY && LOWORD(s.wparam) == WM_CREATE)
            notified = LOWORD(static_cast<std::uintptr_t>(s.lparam)) == child &&
                       HIWORD(static_cast<std::uintptr_t>(s.lparam)) == 7;
    EXPECT_TRUE(notified);
    seen().clear();
    DestroyWindow(parent);
    // Handles are stored with the messages because the order between the two windows is the point,
    // and a list for each window would lose it.
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : seen())
        if (s.message == WM_DESTROY || s.message == WM_NCDESTROY) order.emplace_back(s.hwnd, s.message);
    // WM_DESTROY runs from the parent down while the child still exists; WM_NCDESTROY runs back
    // up, so the parent's is the last of all.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                         {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowMessages, QueuePrioritiesAreSentThenPostedThenQuitThenPaintThenTimers) {
    HWND hwnd = top();
    win::testing::Pump();
    constexpr UINT first = WM_USER + 1, second = WM_USER + 2, sent = WM_USER + 3;
    // The timer is due after 10 and the clock moves by 20, so it is ready before anything else is
    // asked for. The requests are made roughly in the reverse of the expected order, so that order
    // can only come from the priorities.
    SetTimer(hwnd, 1, 10, nullptr);
    win::testing::AdvanceClock(20);
    InvalidateRect(hwnd, nullptr, TRUE);
    PostMessage(hwnd, first, 0, 0);
    PostMessage(hwnd, second, 0, 0);
    SendMessage(hwnd, sent, 0, 0);
    // SendMessage calls the window procedure directly. The message never enters the queue and is
    // missing from the list collected below.
    ASSERT_EQ(seen().back().message, sent);  // delivered at once
    std::vector<UINT> order;
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        if (m.message == WM_TIMER) KillTimer(hwnd, 1);
        // WM_PAINT is not taken out by PM_REMOVE; it comes back until the window has painted.
        // Dispatching it is what lets the loop reach the timer, and the limit of ten ends the loop
        // if the painting never settles.
        DispatchMessage(&m);
        if (order.size() > 10) break;
    }
    EXPECT_EQ(order, (std::vector<UINT>{first, second, WM_PAINT, WM_TIMER}));
    PostMessage(hwnd, first, 0, 0);
    // The quit request waits until the posted messages are used up, so first still arrives, but it
    // goes ahead of the paint asked for in the next line.
    PostQuitMessage(3);
    InvalidateRect(hwnd, nullptr, TRUE);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, first);
    // GetMessage returns zero for WM_QUIT yet fills in the message, whose wParam is the exit code
    // given to PostQuitMessage.
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(WindowMessages, TimersFollowTheSteppedClockAndDoNotPileUp) {
    HWND hwnd = top();
    int fired = 0;
    // Takes out only timer messages and counts them without dispatching, so other waiting messages
    // neither disturb the count nor get lost.
    auto drain = [&] {
        MSG m;
        while (PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) ++fired;
    };
    SetTimer(hwnd, 5, 100, nullptr);
    // One short of the period of 100: nothing may fire yet, and the single step that follows
    // completes it.
    win::testing::AdvanceClock(99);
    drain();
    EXPECT_EQ(fired, 0);
    win::testing::AdvanceClock(1);
    drain();
    EXPECT_EQ(fired, 1);
    win::testing::AdvanceClock(1000);  // ten periods pass while the program is busy: one message
    drain();
    EXPECT_EQ(fired, 2);
    KillTimer(hwnd, 5);
    win::testing::AdvanceClock(500);
    drain();
    EXPECT_EQ(fired, 2);
    // Static because a lambda that is passed as a plain function pointer cannot capture, and a
    // static local can be used without capturing.
    static int calls = 0;
    SetTimer(hwnd, 6, 10, [](HWND, UINT, UINT id, DWORD) { calls += static_cast<int>(id); });
    win::testing::AdvanceClock(10);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
    // The callback runs from DispatchMessage and not when the message is read. It adds the timer's
    // id, so 6 means that it ran once and with the right id.
    DispatchMessage(&m);
    EXPECT_EQ(calls, 6);
}

TEST_F(WindowMessages, KeyDownAndCharacterAreSeparateAndReplayable) {
    HWND hwnd = top();
    SetFocus(hwnd);
    // Messages from creating and focusing the window must be gone, as the unfiltered peek below
    // expects the key to be first.
    win::testing::Pump();
    seen().clear();
    win::testing::KeyDown('A', "a");
    MSG down;
    ASSERT_TRUE(PeekMessage(&down, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(down.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(down.wParam, static_cast<WPARAM>('A'));
    // The result tells whether a character was made: true for A, false for the arrow key further
    // down. The character is put in the queue as a message of its own.
    EXPECT_TRUE(TranslateMessage(&down));
    MSG character;
    ASSERT_TRUE(PeekMessage(&character, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(character.message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(character.wParam, static_cast<WPARAM>('a'));
    // Replaying the saved messages delivers them as they were, without another character.
    DispatchMessage(&down);
    DispatchMessage(&character);
    MSG extra;
    // Only TranslateMessage makes characters; dispatching a saved WM_KEYDOWN again just calls the
    // window procedure.
    EXPECT_FALSE(PeekMessage(&extra, 0, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(messages_of(hwnd, {WM_KEYDOWN, WM_CHAR}), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    // Arrows make no character; an input method's text arrives as characters only.
    win::testing::KeyDown(VK_LEFT);
    ASSERT_TRUE(PeekMessage(&down, 0, 0, 0, PM_REMOVE));
    EXPECT_FALSE(TranslateMessage(&down));
    // The text goes in as UTF-8 and comes out as one WM_CHAR for each character: 0xE9 for the
    // first and 0x20AC for the second, with no call to TranslateMessage.
    win::testing::Commit("é€");
    std::vector<WPARAM> chars;
    while (PeekMessage(&character, 0, 0, 0, PM_REMOVE))
        if (character.message == WM_CHAR) chars.push_back(character.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{0xE9, 0x20AC}));
    // A letter without a key of its own, typed with Alt, is a system character; with AltGr (Control and Alt)
    // it stays an ordinary one.
    const struct {
        bool control;
        UINT message;
    } typed_with_alt[] = {{false, WM_SYSCHAR}, {true, WM_CHAR}};
    for (const auto& c : typed_with_alt) {
        win::testing::SetModifiers(false, c.control, true);
        win::testing::Commit("é");
        // The modifiers are up again before anything is read, so the kind of message must have
        // been settled by the state at the time of typing.
        win::testing::SetModifiers(false, false, false);
        std::vector<std::pair<UINT, WPARAM>> typed;
        while (PeekMessage(&character, 0, 0, 0, PM_REMOVE))
            if (character.message == WM_CHAR || character.message == WM_SYSCHAR)
                typed.emplace_back(character.message, character.wParam);
        EXPECT_EQ(typed, (std::vector<std::pair<UINT, WPARAM>>{{c.message, 0xE9}})) << "control " << c.control;
    }
}

// Keys typed quickly are all in the queue before the program reads the first: a peek for other messages
// passes over them, yet each key message still sees the modifiers as they were when it was typed.
TEST_F(WindowMessages, KeyStateFollowsTheMessagesReadNotTheKeysQueued) {
    HWND hwnd = top();
    SetFocus(hwnd);
    win::testing::Pump();
    // Shift and F2 both go down and come up before the first read, so the four key messages wait
    // in the queue together.
    win::testing::SetModifiers(true, false, false);
    win::testing::KeyDown(VK_F2);
    win::testing::KeyUp(VK_F2);
    win::testing::SetModifiers(false, false, false);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
    // A key that is down has the top bit of its state set, which makes the value negative; zero or
    // more means up.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "Shift counts as down before its message is read";
    EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0) << "Shift has come up again as far as the keyboard goes";
    std::vector<std::pair<WPARAM, bool>> keys;  // key-downs with whether Shift was down for them
    // GetKeyState is asked right after each message is taken out, when it should reflect the keys
    // up to that message and none behind it.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (m.message == WM_KEYDOWN) keys.emplace_back(m.wParam, GetKeyState(VK_SHIFT) < 0);
    EXPECT_EQ(keys, (std::vector<std::pair<WPARAM, bool>>{{VK_SHIFT, true}, {VK_F2, true}}));
    // The release of Shift was read in the loop as well, so the state has caught up.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// Returning FALSE to WM_NCACTIVATE with a zero wParam refuses to be deactivated. Becoming active
// is left to the default, so such a window can gain activation but does not give it up.
LRESULT refusing_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCACTIVATE && !wParam) return FALSE;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowMessages, ActivationCanBeRefusedAndFocusFollowsIt) {
    WNDCLASS wc;
    wc.lpfnWndProc = refusing_proc;
    wc.lpszClassName = "Refuser";
    RegisterClass(&wc);
    HWND a = CreateWindow("Refuser", "a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    EXPECT_EQ(GetActiveWindow(), a);
    HWND b = CreateWindow("Recorder", "b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    EXPECT_EQ(GetActiveWindow(), a);  // a would not let go
    // With the refusing window gone, nothing stands in the way of activating b.
    DestroyWindow(a);
    SetActiveWindow(b);
    EXPECT_EQ(GetActiveWindow(), b);
    HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, b, static_cast<HMENU>(1), 0, nullptr);
    seen().clear();
    SetFocus(edit);
    EXPECT_EQ(GetFocus(), edit);
    // The edit control is not of the recording class, so the change of focus is observed on b,
    // which had the focus until now.
    EXPECT_EQ(messages_of(b, {WM_KILLFOCUS}), (std::vector<UINT>{WM_KILLFOCUS}));
    // A disabled window cannot keep the focus, nor be given it: SetFocus then returns 0.
    EnableWindow(edit, FALSE);
    EXPECT_NE(GetFocus(), edit);
    EXPECT_EQ(SetFocus(edit), 0);
}

TEST_F(WindowMessages, CaptureTakesTheMouseAndDoubleClicksNeedTheClassStyle) {
    HWND hwnd = top();
    HWND child =
        CreateWindow("Recorder", "c", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, hwnd, static_cast<HMENU>(1), 0, nullptr);
    win::testing::Pump();
    seen().clear();
    SetCapture(child);
    win::testing::MouseMove(hwnd, 200, 150);  // far outside the child
    win::testing::Pump();
    // An assertion that stops the test, because move is dereferenced below and stays null when no
    // such message came.
    ASSERT_FALSE(messages_of(child, {WM_MOUSEMOVE}).empty());
    const Seen* move = nullptr;
    for (const Seen& s : seen())
        if (s.hwnd == child && s.message == WM_MOUSEMOVE) move = &s;
    RECT cr;
    GetClientRect(hwnd, &cr);
    POINT expected{200, 150};
    // Captured mouse messages use the child's own coordinates. With the child at 10, 10 the point
    // 200, 150 becomes 190, 140.
    MapWindowPoints(hwnd, child, &expected, 1);
    EXPECT_EQ(GET_X_LPARAM(move->lparam), expected.x);
    EXPECT_EQ(GET_Y_LPARAM(move->lparam), expected.y);
    // move points into seen() and is not used after this, as clearing the list ends its validity.
    ReleaseCapture();
    seen().clear();
    win::testing::Click(child, 5, 5);
    // Same place and no step of the clock in between, so the second press counts as a double
    // click. It replaces WM_LBUTTONDOWN only for classes with CS_DBLCLKS.
    win::testing::Click(child, 5, 5);
    win::testing::Pump();
    EXPECT_EQ(messages_of(child, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(WindowMessages, PaintingIsAskedForOnceAndErasesWithTheClassBrush) {
    HWND hwnd = top();
    seen().clear();
    InvalidateRect(hwnd, nullptr, TRUE);
    RECT part{0, 0, 10, 10};
    InvalidateRect(hwnd, &part, TRUE);
    win::testing::Pump();
    // Both invalidations merge into one update region and so give one WM_PAINT. The erase comes
    // after it, because it is sent while the window begins painting.
    EXPECT_EQ(messages_of(hwnd, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_EQ(pixel(hwnd, 5, 5), GetSysColor(COLOR_WINDOW));
    RECT update;
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
}

TEST_F(WindowMessages, AChildOutsideItsParentIsPaintedOnlyOnceMovedIntoView) {
    HWND hwnd = top();
    RECT client;
    GetClientRect(hwnd, &client);
    HWND beyond =
        CreateWindow("Recorder", "", WS_CHILD | WS_VISIBLE, client.right + 10, 10, 20, 20, hwnd, 0, 0, nullptr);
    // This one starts 5 inside the right edge, so a strip of it shows, and that is enough to be
    // painted.
    HWND edge = CreateWindow("Recorder", "", WS_CHILD | WS_VISIBLE, client.right - 5, 10, 20, 20, hwnd, 0, 0, nullptr);
    // Lies fully inside its parent, but the parent is out of view, so it cannot show either.
    HWND inner = CreateWindow("Recorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, beyond, 0, 0, nullptr);
    win::testing::Pump();
    EXPECT_TRUE(messages_of(beyond, {WM_PAINT}).empty());
    EXPECT_TRUE(messages_of(inner, {WM_PAINT}).empty());
    EXPECT_EQ(messages_of(edge, {WM_PAINT}), std::vector<UINT>{WM_PAINT});
    // UpdateWindow paints at once when something needs it; for a window out of view it must send
    // nothing.
    UpdateWindow(beyond);
    EXPECT_TRUE(messages_of(beyond, {WM_PAINT}).empty());
    // Moved where it shows, it and its child are painted with what they waited for.
    MoveWindow(beyond, 30, 30, 20, 20, TRUE);
    win::testing::Pump();
    // The list was not cleared during the test, so a single WM_PAINT means one painting in all,
    // after the move.
    EXPECT_EQ(messages_of(beyond, {WM_PAINT}), std::vector<UINT>{WM_PAINT});
    EXPECT_EQ(messages_of(inner, {WM_PAINT}), std::vector<UINT>{WM_PAINT});
    RECT update;
    EXPECT_FALSE(GetUpdateRect(beyond, &update, FALSE));
}

}  // namespace
}  // namespace wintest
