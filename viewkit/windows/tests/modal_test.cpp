// The modal stack and the modal run: what is shut out, what comes back, and loops that nest.
#include "window_fixture.h"

namespace window_tests {
namespace {

struct Modal : WindowSystem {};

// Only _UIWNRU is tried here: the window of type 5 exists but was never shown, so a refused run
// must also leave it hidden.
TEST_F(Modal, AModelessWindowIsNotRunModallyAndShowsNothing) {
    start(false);
    uiWindow* window = make(5);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(_UIWNRU(context, window), uiWrongState);
    EXPECT_FALSE(win::IsWindowVisible(native(window)));
}

// Showing a dialog with _UIWNSH is enough to disable the other windows; no modal run takes part.
// The state is read straight from the native windows, so the checks need no loop.
TEST_F(Modal, ADialogShutsOutTheFrameAndADocumentDoesNot) {
    start(false);
    uiWindow* tool = make(5);
    ASSERT_EQ(_UIWNSH(context, tool), uiOk);
    uiWindow* dialog = make(3);
    ASSERT_EQ(_UIWNSH(context, dialog), uiOk);
    EXPECT_FALSE(win::IsWindowEnabled(native(root())));
    EXPECT_FALSE(win::IsWindowEnabled(native(tool)));
    EXPECT_TRUE(win::IsWindowEnabled(native(dialog)));
    // A modeless window shown while the dialog is up starts shut out.
    uiWindow* late = make(5);
    ASSERT_EQ(_UIWNSH(context, late), uiOk);
    EXPECT_FALSE(win::IsWindowEnabled(native(late)));
    ASSERT_EQ(_UIWNHI(context, dialog), uiOk);
    // The late window was disabled from the moment it was shown, yet it comes back enabled with
    // the other two once the dialog is hidden.
    for (uiWindow* w : {root(), tool, late}) EXPECT_TRUE(win::IsWindowEnabled(native(w)));

    // A document made with uiModal disables the tool window but leaves the root frame enabled,
    // unlike the dialog above.
    uiWindow* modal_document = make(uiWindowDocument, 200, 120, uiModal);
    ASSERT_EQ(_UIWNSH(context, modal_document), uiOk);
    EXPECT_TRUE(win::IsWindowEnabled(native(root())));
    EXPECT_FALSE(win::IsWindowEnabled(native(tool)));
    ASSERT_EQ(_UIWNHI(context, modal_document), uiOk);
    EXPECT_TRUE(win::IsWindowEnabled(native(tool)));
}

// Activation is followed down and up the stack: tool, then upper over lower, then lower after
// upper is hidden, then tool again. The windows have to be hidden in the reverse order of showing
// for these steps to be seen.
TEST_F(Modal, TheWindowActiveBeforeTheFirstModalOneIsActiveAgainAfterTheLast) {
    start(true);
    uiWindow* tool = make(5);
    ASSERT_EQ(_UIWNSH(context, tool), uiOk);
    ASSERT_EQ(_UIWSGA(context), tool);
    uiWindow* lower = make(3);
    uiWindow* upper = make(4);
    ASSERT_EQ(_UIWNSH(context, lower), uiOk);
    ASSERT_EQ(_UIWNSH(context, upper), uiOk);
    EXPECT_FALSE(win::IsWindowEnabled(native(lower)));  // under the upper one
    EXPECT_EQ(_UIWSGA(context), upper);
    ASSERT_EQ(_UIWNHI(context, upper), uiOk);
    EXPECT_TRUE(win::IsWindowEnabled(native(lower)));
    EXPECT_EQ(_UIWSGA(context), lower);
    ASSERT_EQ(_UIWNHI(context, lower), uiOk);
    EXPECT_TRUE(win::IsWindowEnabled(native(tool)));
    EXPECT_EQ(_UIWSGA(context), tool);
}

/// Runs of two dialogs nested inside each other; hiding the lower one ends both.
struct Nesting {
    yvContext* context = nullptr;
    uiWindow* lower = nullptr;
    uiWindow* upper = nullptr;
    std::vector<std::string> steps;
};

// Both dialogs share this callback and are told apart by the event's target. The lower one starts
// the second run from inside the first, and the upper one hides the lower, which has to unwind
// both runs.
void nested_callback(yvContext* context, uiEvent* event, uintptr_t user_data) {
    auto* n = reinterpret_cast<Nesting*>(user_data);
    // The dialogs also report events of their own, such as being shown; without this check those
    // would start a run or hide a dialog at the wrong time.
    if (event->op != 0x8001) return;
    if (event->target == n->lower) {
        n->steps.push_back("upper runs");
        EXPECT_EQ(_UIWNRU(context, n->upper), uiOk);
        n->steps.push_back("upper ended");
        // Nobody hid the upper dialog directly, so finding it hidden here shows that hiding the
        // lower one took it along.
        EXPECT_FALSE(win::IsWindowVisible(_UI0MGWH(context, n->upper)));
    } else {
        uiWsAttrs depth{};
        // The mask picks the attribute to be read; the depth is taken while both runs are active,
        // hence 2.
        depth.mask = uiWsLoopDepth;
        _UIWSG(context, &depth);
        n->steps.push_back("depth " + std::to_string(depth.loop_depth));
        EXPECT_EQ(_UIWNHI(context, n->lower), uiOk);
    }
}

TEST_F(Modal, ModalRunsNestAndHidingTheLowerDialogEndsBoth) {
    start(false);
    Nesting n;
    n.context = context;
    uiWindowAttrs a{};
    a.mask = uiWnCallback | uiWnType | uiWnSize;
    a.callback = nested_callback;
    a.userdata = reinterpret_cast<uintptr_t>(&n);
    a.type = 3;
    a.wd = 100;
    a.ht = 60;
    // One attribute block serves both dialogs, so they also share the Nesting record as user data.
    n.lower = _UIWNC(context, &a);
    n.upper = _UIWNC(context, &a);
    ASSERT_NE(n.lower, nullptr);
    ASSERT_NE(n.upper, nullptr);
    // Both events are queued before any run, and so they wait until a loop serves them.
    uiEvent go{};
    go.op = 0x8001;
    // Each dialog is asked to act once its run has started.
    ASSERT_EQ(_UIEQWN(context, n.lower, &go, sizeof go), uiOk);
    ASSERT_EQ(_UIEQWN(context, n.upper, &go, sizeof go), uiOk);
    EXPECT_EQ(_UIWNRU(context, n.lower), uiOk);
    n.steps.push_back("lower ended");
    // The order proves the nesting: the lower run delivers its event and enters the upper run, the
    // upper event reads depth 2 and hides the lower dialog, the inner call returns, and the outer
    // call returns last.
    EXPECT_EQ(n.steps, (std::vector<std::string>{"upper runs", "depth 2", "upper ended", "lower ended"}));
    EXPECT_FALSE(win::IsWindowVisible(native(n.lower)));
    EXPECT_TRUE(win::IsWindowEnabled(native(root())));
}

/// Tries to stop the window system from inside a modal run, then ends the run.
struct StopInside {
    uiWindow* dialog = nullptr;
    // Starts as uiOk so that a callback that never ran fails the later check for uiWrongState.
    uiStatus stop = uiOk;
};

void stop_inside_callback(yvContext* context, uiEvent* event, uintptr_t user_data) {
    auto* s = reinterpret_cast<StopInside*>(user_data);
    if (event->op != 0x8001) return;
    s->stop = _UIWSSH(context);
    // Hiding the dialog is what ends the run, so without this call _UIWNRU would keep waiting.
    if (s->stop != uiOk) _UIWNHI(context, s->dialog);
}

TEST_F(Modal, TheWindowSystemCannotBeStoppedInsideAModalRunWithoutAMainLoop) {
    start(false);
    StopInside s;
    uiWindowAttrs a{};
    a.mask = uiWnCallback | uiWnType | uiWnSize;
    a.callback = stop_inside_callback;
    a.userdata = reinterpret_cast<uintptr_t>(&s);
    a.type = 3;
    a.wd = 100;
    a.ht = 60;
    s.dialog = _UIWNC(context, &a);
    ASSERT_NE(s.dialog, nullptr);
    uiEvent go{};
    go.op = 0x8001;
    ASSERT_EQ(_UIEQWN(context, s.dialog, &go, sizeof go), uiOk);
    EXPECT_EQ(_UIWNRU(context, s.dialog), uiOk);
    EXPECT_EQ(s.stop, uiWrongState);
    EXPECT_FALSE(win::IsWindowVisible(native(s.dialog)));
}

TEST_F(Modal, ASeventeenthModalRunIsRefusedBeforeItsWindowShows) {
    start(true);
    std::vector<uiWindow*> dialogs;
    // Indices 0 to 15 fill the modal stack and index 16 is the one refused. Plain _UIWNSH calls
    // take up places just as runs do.
    for (int i = 0; i < 17; ++i) dialogs.push_back(make(3, 60, 40));
    for (int i = 0; i < 16; ++i) ASSERT_EQ(_UIWNSH(context, dialogs[static_cast<std::size_t>(i)]), uiOk);
    EXPECT_EQ(_UIWNRU(context, dialogs[16]), uiModalStackFull);
    EXPECT_FALSE(win::IsWindowVisible(native(dialogs[16])));
    serve();
    // The shown events are queued, so they are counted only after serve(). Sixteen means that the
    // refused dialog sent none.
    EXPECT_EQ(log.count(uiOpWindowShown), 16);
}

}  // namespace
}  // namespace window_tests
