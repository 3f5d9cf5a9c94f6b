/*
 * Checks windows from creation to destruction: size, title, modality, ownership, colours, fonts,
 * cursors, reading direction, and the views a window holds. Tests on the fixture share a log of
 * event codes that make() connects as the window callback, and run_waiting() delivers what is
 * queued. Destroying a window hides it at once but frees it only when the queue runs. Tests that
 * need their own start attributes do without the fixture: they start application and window system
 * themselves and stop them in the reverse order. Many results are read back from the native window
 * as well as through the toolkit's own calls.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/testing.h>

#include "fixture.h"

namespace {

// Set before main runs, so it is in place when the first window system starts. A platform already
// chosen in the environment is kept.
const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

// What the callback saw: codes in order of arrival, and for destroy events the count and the
// window concerned. The window is kept for comparing its address only, as its record is freed once
// the event has been handled.
struct Log {
    std::vector<uint16_t> ops;
    uiWindow* destroyed = nullptr;
    int destroy_count = 0;
};

// Serves as callback for windows and, in some tests, for views too, so a log may mix the events of
// both. Those tests count one code instead of comparing the whole list.
void record(yvContext*, uiEvent* event, uintptr_t user_data) {
    auto* log = reinterpret_cast<Log*>(user_data);
    log->ops.push_back(event->op);
    if (event->op == uiOpWindowDestroy) {
        ++log->destroy_count;
        log->destroyed = static_cast<uiWindow*>(event->target);
    }
}

struct Windows : StartedWindowSystem {
    Log log;

    void SetUp() override {
        // Returning here keeps the base from starting a window system on a platform that was not
        // set up.
        ASSERT_TRUE(offscreen);
        StartedWindowSystem::SetUp();
    }

    // Makes a window that reports to the log. The title holds an ampersand so that tests can see
    // it come through unchanged.
    uiWindow* make(uint16_t kind = uiWindowDocument, int16_t wd = 0, int16_t ht = 0) {
        uiWindowAttrs attributes{};
        attributes.mask = uiWnCallback | uiWnType | uiWnTitle;
        attributes.callback = record;
        attributes.userdata = reinterpret_cast<uintptr_t>(&log);
        attributes.type = kind;
        attributes.title = uiString{const_cast<char*>("R&D"), -1, 0};
        // The width decides whether a size is given at all; with a width of 0 the height is
        // ignored and the window picks its own size.
        if (wd) {
            attributes.mask |= uiWnSize;
            attributes.wd = wd;
            attributes.ht = ht;
        }
        return _UIWNC(context, &attributes);
    }

    // Delivers queued events and completes pending destructions. A failure leaves this helper but
    // not the test that called it.
    void run_waiting() {
        uint16_t stopped = 0;
        ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    }

    // Client area of the native window, without title and borders. Being static it has no context
    // at hand and passes null for it.
    static win::RECT client_of(uiWindow* window) {
        win::RECT rect{};
        win::GetClientRect(_UI0MGWH(nullptr, window), &rect);
        return rect;
    }
};

TEST_F(Windows, CreatedShownSizedAndHidden) {
    uiWindow* window = make(uiWindowDocument, 300, 200);
    ASSERT_NE(window, nullptr);
    uiView* content = _UIWNGC(context, window);
    ASSERT_NE(content, nullptr);
    // The links hold in both directions: window to content and back, and native window to the
    // toolkit's record.
    EXPECT_EQ(_UIVWGW(context, content), window);
    EXPECT_EQ(_UIWNGCN(context, window), context);
    EXPECT_EQ(_UIZUTGETPARAMPROP(_UI0MGWH(context, window)), window);
    win::HWND native = _UI0MGWH(context, window);
    ASSERT_NE(native, 0);
    EXPECT_EQ(win::GetWindowTextString(native), "R&D");
    EXPECT_EQ(win::GetParent(_UI0MGVH(context, content)), native);  // the content view's own window is in it

    EXPECT_EQ(_UIWNSH(context, window), uiOk);
    EXPECT_TRUE(win::IsWindowVisible(native));
    win::RECT rect = client_of(window);
    // The size asked for at creation is that of the client area, not of the outer frame.
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_EQ(rect.bottom - rect.top, 200);

    uiWindowAttrs change{};
    change.mask = uiWnSize;
    change.wd = 420;
    change.ht = 150;
    // Resizing a visible window takes effect inside the call; the native size is read without
    // running the queue.
    EXPECT_EQ(_UIWNS(context, window, &change), uiOk);
    rect = client_of(window);
    EXPECT_EQ(rect.right - rect.left, 420);
    EXPECT_EQ(rect.bottom - rect.top, 150);

    EXPECT_EQ(_UIWNHI(context, window), uiOk);
    EXPECT_FALSE(win::IsWindowVisible(native));
    run_waiting();
    // Showing the document made it the frame's active one; that news comes from the native window, later.
    EXPECT_EQ(log.ops,
              (std::vector<uint16_t>{uiOpWindowCreated, uiOpWindowShown, uiOpWindowHidden, uiOpWindowActivated}));
}

TEST_F(Windows, CreationOnlyAttributesAreRefusedOnSetAndChangeNothing) {
    uiWindow* window = make();
    ASSERT_NE(window, nullptr);
    uiWindowAttrs change{};
    // One refused bit spoils the whole set: the title alone would be allowed, yet it must not
    // change either.
    change.mask = uiWnCanResize | uiWnTitle;
    change.canresize = 0;
    change.title = uiString{const_cast<char*>("other"), -1, 0};
    EXPECT_EQ(_UIWNS(context, window, &change), uiCreationOnly);

    uiWindowAttrs got{};
    got.mask = uiWnCanResize | uiWnCanMove | uiWnCanMaximize | uiWnTitle | uiWnType | uiWnModality;
    ASSERT_EQ(_UIWNG(context, window, &got), uiOk);
    EXPECT_EQ(got.canresize, 1);
    EXPECT_EQ(got.canmove, 1);
    EXPECT_EQ(got.canmaximize, 1);
    EXPECT_EQ(got.type, uiWindowDocument);
    EXPECT_EQ(got.modality, uiModeless);
    // Built from the returned length, so the comparison does not rely on how the text ends.
    EXPECT_EQ(std::string(got.title.text, got.title.length), "R&D");
    _UIWNF(context, &got);

    // A place for a window that is to be maximized is refused; what came before it in the set stays.
    uiWindowAttrs conflict{};
    // Position and maximized exclude each other. The menu is dealt with before the clash is found
    // and the title after it, which the checks below tell apart.
    conflict.mask = uiWnPosition | uiWnAppMenu | uiWnTitle | uiWnExtension;
    conflict.extension_mask = uiWnExtMaximized;
    conflict.maximized = 1;
    conflict.appmenu = 0;
    conflict.title = uiString{const_cast<char*>("other"), -1, 0};
    EXPECT_EQ(_UIWNS(context, window, &conflict), uiConflicting);
    // A fresh record, as the old one was handed to the freeing call and its fields are stale.
    got = uiWindowAttrs{};
    got.mask = uiWnAppMenu | uiWnTitle | uiWnPosition | uiWnExtension;
    got.extension_mask = uiWnExtMaximized;
    ASSERT_EQ(_UIWNG(context, window, &got), uiOk);
    // Still 0 although the call failed: there is no rollback here, unlike with the creation-only
    // refusal above, where the set changed nothing.
    EXPECT_EQ(got.appmenu, 0);
    EXPECT_EQ(got.maximized, 0);
    EXPECT_EQ(std::string(got.title.text, got.title.length), "R&D");
    _UIWNF(context, &got);
}

TEST_F(Windows, ASizeGivenBothForTheWindowAndForItsContentIsRefused) {
    // Each row pairs a size for the window with one for the content. Two sizes are a conflict and
    // no window is made; a position of the content does not clash, so the window's 300 by 200
    // holds. Without a window size the content's own decides, for instance 240 by 130.
    const struct {
        uint32_t window_bits;
        uint32_t content_bits;
        bool made;
        int16_t width, height;  // of the content area when made
    } rows[] = {
        {uiWnSize, uiVwInnerSize, false, 0, 0},   {uiWnSize, uiVwOuterSize, false, 0, 0},
        {uiWnSize, uiVwPosition, true, 300, 200}, {0, uiVwInnerSize, true, 240, 130},
        {0, uiVwOuterSize, true, 250, 140},
    };
    for (const auto& row : rows) {
        uiViewAttrs content{};
        // All the numbers below are filled in for every row; the mask alone says which of them
        // count.
        content.mask = row.content_bits;
        content.innerwd = 240, content.innerht = 130;
        content.outerwd = 250, content.outerht = 140;
        uiWindowAttrs attributes{};
        attributes.mask = row.window_bits | uiWnContent | uiWnType;
        attributes.type = 3;
        attributes.wd = 300, attributes.ht = 200;
        attributes.content = uiWindowPart{nullptr, &content, nullptr};
        uiWindow* window = _UIWNC(context, &attributes);
        SCOPED_TRACE(row.content_bits);
        ASSERT_EQ(window != nullptr, row.made);
        // A refused row has nothing to measure or destroy.
        if (!window) continue;
        win::RECT rect = client_of(window);
        EXPECT_EQ(rect.right - rect.left, row.width);
        EXPECT_EQ(rect.bottom - rect.top, row.height);
        EXPECT_EQ(_UIWND(context, window), uiOk);
        run_waiting();
    }
}

/// A class whose views ask for 180 by 90 pixels, whatever they are offered.
int ask_for_180_by_90(yvContext*, uiView*, void*, uiEvent* event) {
    // Other events, and a geometry request that carries no record, pass without an answer.
    if (event->op == uiOpGeometryRequest)
        if (auto* geometry = static_cast<uiViewGeometry*>(event->data.request.record)) {
            // Entries 0 and 1 are width and height; the second pair is given the same values, so
            // the wish does not depend on which pair is read.
            geometry->answer[0] = geometry->answer[2] = 180;
            geometry->answer[1] = geometry->answer[3] = 90;
        }
    return 0;
}

TEST_F(Windows, WithoutASizeAWindowTakesTheSizeItsContentAsksFor) {
    uiVcAttrs class_attributes{};
    class_attributes.mask = uiVcName | uiVcEvent;
    class_attributes.name = uiString{const_cast<char*>("asking"), -1, 0};
    class_attributes.event = ask_for_180_by_90;
    uiViewClass* asking = _UIVCC(context, &class_attributes);
    ASSERT_NE(asking, nullptr);
    uiWindowAttrs attributes{};
    attributes.mask = uiWnContent;
    // Only the class is given. Neither window nor content names a size, so the content's answer of
    // 180 by 90 becomes the client area.
    attributes.content = uiWindowPart{asking, nullptr, nullptr};
    uiWindow* window = _UIWNC(context, &attributes);
    ASSERT_NE(window, nullptr);
    win::RECT rect = client_of(window);
    EXPECT_EQ(rect.right - rect.left, 180);
    EXPECT_EQ(rect.bottom - rect.top, 90);
    // A size given wins over what the content asks for.
    attributes.mask |= uiWnSize;
    // The same class still asks for 180 by 90, but now the window's own numbers must win.
    attributes.wd = 260, attributes.ht = 120;
    uiWindow* sized = _UIWNC(context, &attributes);
    ASSERT_NE(sized, nullptr);
    rect = client_of(sized);
    EXPECT_EQ(rect.right - rect.left, 260);
    EXPECT_EQ(rect.bottom - rect.top, 120);
    EXPECT_EQ(_UIWND(context, window), uiOk);
    EXPECT_EQ(_UIWND(context, sized), uiOk);
    run_waiting();
}

/// A class that makes its views generically and notes what the window already holds as its content then.
uiView* content_during_create = nullptr;
// Makes the view generically, then goes from the view to its window and from there to the content.
// If no view came about, null is noted, so a failed creation cannot look like a match.
uiView* create_and_look(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* attributes,
                        void*, uint16_t) {
    uiView* view = _UIVRC(context, view_class, nullptr, parent, attributes);
    content_during_create = view ? _UIWNGC(context, _UIVWGW(context, view)) : nullptr;
    return view;
}

TEST_F(Windows, AContentViewIsTheWindowsContentAlreadyInsideItsClassesCreate) {
    uiVcAttrs class_attributes{};
    class_attributes.mask = uiVcName | uiVcCreate;
    class_attributes.name = uiString{const_cast<char*>("looking"), -1, 0};
    class_attributes.create = create_and_look;
    uiViewClass* looking = _UIVCC(context, &class_attributes);
    ASSERT_NE(looking, nullptr);
    content_during_create = nullptr;
    uiWindowAttrs attributes{};
    attributes.mask = uiWnContent | uiWnSize;
    attributes.wd = 200, attributes.ht = 100;
    attributes.content = uiWindowPart{looking, nullptr, nullptr};
    uiWindow* window = _UIWNC(context, &attributes);
    ASSERT_NE(window, nullptr);
    // Checked on its own first, since otherwise two nulls would compare equal below.
    ASSERT_NE(content_during_create, nullptr);
    EXPECT_EQ(content_during_create, _UIWNGC(context, window));
    // A view of the class made below the content is no window view of its own.
    content_during_create = nullptr;
    // The same create function runs again, now for a view with a parent. The content it notes must
    // be the window's old one and not the new child.
    uiView* child = _UIVWC(context, looking, _UIWNGC(context, window), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(content_during_create, _UIWNGC(context, window));
    EXPECT_EQ(_UIWND(context, window), uiOk);
    run_waiting();
}

TEST_F(Windows, KindsDropWhatTheyCannotTake) {
    uiWindowAttrs a{};
    a.mask = uiWnTitle | uiWnAppMenu | uiWnCanClose | uiWnMouseRelative | uiWnIncrements;
    // Returns the mask reduced to what the kind can take: of the five bits asked for, title and
    // close survive for this one.
    EXPECT_EQ(_UIWNSU(context, 5, &a), static_cast<uint32_t>(uiWnTitle | uiWnCanClose));
    a.mask = uiWnTitle | uiWnAppMenu | uiWnCanClose | uiWnSize;
    // This kind keeps only the size. Dropping the title bit is also why the window made at the end
    // of the test has an empty native title.
    EXPECT_EQ(_UIWNSU(context, 6, &a), static_cast<uint32_t>(uiWnSize));

    int16_t c = 0, size = 0;
    // Null is passed for the values that are not wanted.
    EXPECT_EQ(_UIWNQV(context, nullptr, nullptr, &c, &size, nullptr), uiOk);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(size, win::GetSystemMetrics(win::SM_CXVSCROLL));

    // A pop-up given a title shows none.
    uiWindow* popup = make(6);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(win::GetWindowTextString(_UI0MGWH(context, popup)), "");
}

TEST_F(Windows, DestructionDeliversTheDestroyEventOnceAndFreesTheWindow) {
    uiWindow* window = make(uiWindowDocument, 200, 100);
    ASSERT_NE(window, nullptr);
    // Fetched while the window is alive, because the handle is needed after the record has been
    // freed.
    win::HWND native = _UI0MGWH(context, window);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);

    // The first half of destruction happens in the call: the window is hidden and marked as going.
    // The record stays usable until the queue runs, so it can still be asked, and a second destroy
    // is refused.
    EXPECT_EQ(_UIWND(context, window), uiOk);
    EXPECT_EQ(_UIWNID(context, window), 1);
    EXPECT_EQ(_UIWND(context, window), uiWrongState);
    EXPECT_FALSE(win::IsWindowVisible(native));
    // Events posted to a window that is going away are dropped.
    uiEvent late{};
    late.op = 0x8001;
    // Posting reports success even though the event will never arrive, so the return value does
    // not tell a caller that the window is going.
    EXPECT_EQ(_UIEQWN(context, window, &late, sizeof late), uiOk);

    run_waiting();
    EXPECT_EQ(log.destroy_count, 1);
    // An address comparison only; the window must not be used any more at this point.
    EXPECT_EQ(log.destroyed, window);
    EXPECT_EQ(log.ops.back(), uiOpWindowDestroy);
    EXPECT_EQ(std::count(log.ops.begin(), log.ops.end(), 0x8001), 0);
    EXPECT_FALSE(win::IsWindow(native));
    // A second run of the queue would show a destroy event that had been left in it or posted
    // twice.
    run_waiting();
    EXPECT_EQ(log.destroy_count, 1);
}

TEST_F(Windows, WindowsStillAliveAtStopAreFreed) {
    // The sanitizer build's leak check catches any record, string or view left behind.
    for (int i = 0; i < 3; ++i) ASSERT_NE(make(static_cast<uint16_t>(2 + i), 120, 80), nullptr);
    // One visible window among the hidden ones, so the stop meets both states.
    uiWindow* shown = make(uiWindowDocument, 100, 100);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(_UIWNSH(context, shown), uiOk);
}

// Making a modal window takes no room on the stack, showing it does. All seventeen can therefore
// be created, and the limit is met only at the seventeenth show.
TEST_F(Windows, SeventeenthModalWindowIsRefusedBeforeItShows) {
    std::vector<uiWindow*> modal;
    for (int i = 0; i < 17; ++i) {
        modal.push_back(make(3, 60, 40));
        ASSERT_NE(modal.back(), nullptr);
    }
    // Fills the stack with windows 0 to 15.
    for (int i = 0; i < 16; ++i) ASSERT_EQ(_UIWNSH(context, modal[i]), uiOk);
    EXPECT_EQ(_UIWNSH(context, modal[16]), uiModalStackFull);
    // The refusal has to come before the native window is made visible, or it would stay on screen
    // without a place on the stack.
    EXPECT_FALSE(win::IsWindowVisible(_UI0MGWH(context, modal[16])));
    // Hiding a lower one takes those above it down too, which frees room.
    EXPECT_EQ(_UIWNHI(context, modal[10]), uiOk);
    // Window 15 went down along with 10. Windows 0 to 9 are left, ten of sixteen places, so the
    // one refused before now fits.
    EXPECT_FALSE(win::IsWindowVisible(_UI0MGWH(context, modal[15])));
    EXPECT_EQ(_UIWNSH(context, modal[16]), uiOk);
}

}  // namespace

namespace {

TEST_F(Windows, TheRootFrameComesWithTheWindowSystemAndStays) {
    uiWindow* root = nullptr;
    ASSERT_EQ(_UIWSGR(context, &root), uiOk);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(win::IsWindowVisible(_UI0MGWH(context, root)));
    EXPECT_EQ(_UIWNGC(context, root), nullptr);  // a frame, with no content of its own
    // The root frame belongs to the window system, so it cannot be destroyed by a caller, and a
    // second one cannot be made either.
    EXPECT_EQ(_UIWND(context, root), uiWrongState);
    uiWindowAttrs second{};
    second.mask = uiWnType;
    second.type = uiWindowRootFrame;
    EXPECT_EQ(_UIWNC(context, &second), nullptr);
}

TEST(WindowSystem, TopLevelDocumentsHaveARootFrameWithoutAWindowOfItsOwn) {
    ASSERT_TRUE(offscreen);
    // Without the fixture the test goes through the start itself: application, context, the
    // context's start, then the window system with its attributes. The stop at the end runs the
    // other way round.
    ASSERT_EQ(_SSUIAPST(7, 0, 1), uiOk);
    yvContext* context = _YVCNC();
    ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    uiWsAttrs attributes{};
    attributes.mask = uiWsTopLevelDocs;
    attributes.top_level_documents = 1;
    ASSERT_EQ(_UIWSST(context, &attributes), uiOk);
    uiWindow* root = nullptr;
    // The call succeeds and still gives null, so callers must test the pointer and not just the
    // status.
    EXPECT_EQ(_UIWSGR(context, &root), uiOk);
    EXPECT_EQ(root, nullptr);
    uiWindow* document = _UIWNC(context, nullptr);
    ASSERT_NE(document, nullptr);
    uiWindowAttrs got{};
    got.mask = uiWnPosition | uiWnSize;
    ASSERT_EQ(_UIWNG(context, document, &got), uiOk);
    // Centred on the screen.
    EXPECT_EQ(got.x, win::GetSystemMetrics(win::SM_CXSCREEN) / 2 - got.wd / 2);
    // Both halves are rounded down separately. With a screen height of 600 and a window height of
    // 301 this gives 300 - 150 = 150, while half of the difference, 299, would be 149.
    EXPECT_EQ(got.y, win::GetSystemMetrics(win::SM_CYSCREEN) / 2 - got.ht / 2);
    EXPECT_EQ(_UIWSSH(context), uiOk);
    EXPECT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(_YVCND(context), 0);
}

// An application that asks for three-dimensional controls at the start gets every window in that look, on the
// button face, unless the window's record says otherwise.
TEST(WindowSystem, AskedForThreeDimensionalControlsEveryWindowHasTheLook) {
    ASSERT_TRUE(offscreen);
    ASSERT_EQ(_SSUIAPST(7, 0, 1), uiOk);
    yvContext* context = _YVCNC();
    ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    uiWsAttrs attributes{};
    // This has to be known at the start, because the root frame is made along with the window
    // system and must already have the look.
    attributes.mask = uiWsAutoSubclass;
    attributes.auto_subclass = 1;
    ASSERT_EQ(_UIWSST(context, &attributes), uiOk);
    // Gives two facts about a window: whether its record says three-dimensional, and whether its
    // background is the system's button face. The background is a colormap cell, so its colour has
    // to be looked up in the default colormap first.
    auto look = [&](uiWindow* window) {
        uiWindowAttrs got{};
        got.mask = uiWnExtension | uiWnBgColor;
        got.extension_mask = uiWnExtUse3D;
        EXPECT_EQ(_UIWNG(context, window, &got), uiOk);
        uiColorDesc colour{};
        colour.mask = uiCdRgb;
        EXPECT_EQ(_UICOFI(context, _UIWSDP(context), static_cast<int32_t>(got.bgcolor), &colour), uiOk);
        // Colour parts have 16 bits here and the native colour 8 for each, so the upper byte is
        // taken: 0xC0C0 becomes 0xC0. The mask keeps the 24 colour bits of the system value.
        const bool on_face = win::RGB(colour.red >> 8, colour.green >> 8, colour.blue >> 8) ==
                             (win::GetSysColor(win::COLOR_BTNFACE) & 0xFFFFFF);
        _UIWNF(context, &got);
        return std::pair{got.use3D, on_face};
    };
    uiWindow* root = nullptr;
    ASSERT_EQ(_UIWSGR(context, &root), uiOk);
    EXPECT_EQ(look(root), std::pair(uint16_t{1}, true));
    uiWindowAttrs dialog{};
    dialog.mask = uiWnType;
    dialog.type = 3;
    // One window from no attributes at all and one of another kind, as neither says anything about
    // the look.
    uiWindow* made[] = {_UIWNC(context, nullptr), _UIWNC(context, &dialog)};
    for (uiWindow* window : made) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(look(window), std::pair(uint16_t{1}, true));
    }
    uiWindowAttrs flat{};
    // The extension bit makes the 0 an explicit choice; without it the window would take the
    // application's default.
    flat.mask = uiWnExtension;
    flat.extension_mask = uiWnExtUse3D;
    flat.use3D = 0;
    uiWindow* plain = _UIWNC(context, &flat);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(look(plain), std::pair(uint16_t{0}, false));
    EXPECT_EQ(_UIWSSH(context), uiOk);
    EXPECT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(_YVCND(context), 0);
}

// With documents in windows of their own, a modal window (a modal document or a dialog) is owned by the window it
// comes up over, the active one, and centred over it; hidden again, it belongs to none.
TEST(WindowSystem, AModalWindowIsOwnedByTheActiveWindowAndComesUpOverIt) {
    // Ownership is followed on the native windows: none after creation, the active window while
    // shown, none again once hidden.
    ASSERT_TRUE(offscreen);
    ASSERT_EQ(_SSUIAPST(7, 0, 1), uiOk);
    yvContext* context = _YVCNC();
    ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    uiWsAttrs ws{};
    ws.mask = uiWsTopLevelDocs;
    ws.top_level_documents = 1;
    ASSERT_EQ(_UIWSST(context, &ws), uiOk);
    uiWindowAttrs placed{};
    placed.mask = uiWnPosition | uiWnSize;
    placed.x = 40;
    placed.y = 300;
    placed.wd = 400;
    placed.ht = 300;
    uiWindow* document = _UIWNC(context, &placed);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(_UIWNSH(context, document), uiOk);
    uint16_t stopped = 0;
    // Activation arrives through the queue. It has to be handled before the first modal window is
    // shown, since that one takes the active window as its owner.
    ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    const win::HWND owner = _UI0MGWH(context, document);
    win::RECT over{};
    // The outer frame is measured once; the document does not move during the rounds below.
    win::GetWindowRect(owner, &over);
    for (uint16_t kind : {uint16_t{uiWindowDocument}, uint16_t{3}}) {
        uiWindowAttrs attributes{};
        attributes.mask = uiWnType | uiWnModality | uiWnSize;
        attributes.type = kind;
        attributes.modality = uiModal;
        attributes.wd = 200;
        attributes.ht = 100;
        uiWindow* modal = _UIWNC(context, &attributes);
        ASSERT_NE(modal, nullptr);
        const win::HWND native = _UI0MGWH(context, modal);
        // Creation alone sets no owner, because the active window may be another one by the time
        // this one is shown.
        EXPECT_EQ(win::GetWindow(native, win::GW_OWNER), win::HWND{0}) << kind;
        ASSERT_EQ(_UIWNSH(context, modal), uiOk);
        EXPECT_EQ(win::GetWindow(native, win::GW_OWNER), owner) << kind;
        win::RECT own{};
        win::GetWindowRect(native, &own);
        // Compares midpoints of the outer frames. If the document ran from 40 to 440 and the modal
        // window from 140 to 340, both would give 240.
        EXPECT_EQ((own.left + own.right) / 2, (over.left + over.right) / 2) << kind;
        EXPECT_EQ((own.top + own.bottom) / 2, (over.top + over.bottom) / 2) << kind;
        ASSERT_EQ(_UIWNHI(context, modal), uiOk);
        EXPECT_EQ(win::GetWindow(native, win::GW_OWNER), win::HWND{0}) << kind;
        ASSERT_EQ(_UIWND(context, modal), uiOk);
        // Finishes the destruction, so the next kind is not shown while this window is still
        // pending.
        ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    }
    // The window it came up over may go first: the modal window keeps its native window.
    uiWindowAttrs attributes{};
    // No type is given, so this is a modal document.
    attributes.mask = uiWnModality;
    attributes.modality = uiModal;
    uiWindow* modal = _UIWNC(context, &attributes);
    ASSERT_NE(modal, nullptr);
    ASSERT_EQ(_UIWNSH(context, modal), uiOk);
    // Native windows take the windows they own with them when they are destroyed. The ownership
    // must therefore be undone before the document goes, or the modal window would lose its native
    // window.
    ASSERT_EQ(_UIWND(context, document), uiOk);
    ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    EXPECT_TRUE(win::IsWindow(_UI0MGWH(context, modal)));
    EXPECT_TRUE(win::IsWindowVisible(_UI0MGWH(context, modal)));
    EXPECT_EQ(_UIWSSH(context), uiOk);
    EXPECT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(_YVCND(context), 0);
}

}  // namespace

// A window given no colours shows the system's window and text colours, not the colormap's first cells.
TEST_F(Windows, WithoutColoursOfTheirOwnWindowsTakeTheSystemColours) {
    uiWindow* window = make();
    ASSERT_NE(window, nullptr);
    uiWindowAttrs got{};
    got.mask = uiWnBgColor | uiWnFgColor;
    ASSERT_EQ(_UIWNG(context, window, &got), uiOk);
    // Turns a colormap cell into a native colour by way of the default colormap, keeping the upper
    // 8 of the 16 bits of each part.
    auto colour_of = [&](uint32_t cell) {
        uiColorDesc colour{};
        colour.mask = uiCdRgb;
        EXPECT_EQ(_UICOFI(context, _UIWSDP(context), static_cast<int32_t>(cell), &colour), uiOk);
        return win::RGB(colour.red >> 8, colour.green >> 8, colour.blue >> 8);
    };
    EXPECT_EQ(colour_of(got.bgcolor), win::GetSysColor(win::COLOR_WINDOW));
    EXPECT_EQ(colour_of(got.fgcolor), win::GetSysColor(win::COLOR_WINDOWTEXT));
    _UIWNF(context, &got);
}

TEST_F(Windows, TheirViewsStartOnTheApplicationsDefaultFontAlsoInDialogs) {
    // The application's default font is the system font in an application that is not single-byte.
    uiFont* standard = _UISFGA(context, nullptr, 0);
    ASSERT_NE(standard, nullptr);
    for (uint16_t kind : {uint16_t{uiWindowDocument}, uint16_t{3}, uint16_t{4}}) {
        SCOPED_TRACE(kind);
        uiWindow* window = make(kind, 200, 120);
        ASSERT_NE(window, nullptr);
        uiView* content = _UIWNGC(context, window);
        ASSERT_NE(content, nullptr);
        uiViewAttrs got{};
        got.mask = uiVwFont;
        ASSERT_EQ(_UIVWG(context, content, &got), uiOk);
        EXPECT_EQ(got.font, standard);
        // An empty record: its mask names no font, so the font found on the child is the one it
        // started with.
        uiViewAttrs record{};
        uiView* child = _UIVWC(context, nullptr, content, &record, nullptr);
        ASSERT_NE(child, nullptr);
        // Cleared so that the pointer left from the content view cannot pass for the child's font.
        got.font = nullptr;
        ASSERT_EQ(_UIVWG(context, child, &got), uiOk);
        EXPECT_EQ(got.font, standard);
        ASSERT_EQ(_UIWND(context, window), uiOk);
        run_waiting();
    }
}

namespace {

TEST_F(Windows, SynchronisingDrawsTheWaitingViewsOfShownWindowsAtOnce) {
    // Two windows alike except that only the first is shown, which is what decides whether their
    // views are drawn by the synchronising call.
    uiWindow* shown = make(uiWindowDocument, 120, 80);
    uiWindow* hidden = make(uiWindowDocument, 120, 80);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    ASSERT_EQ(_UIWNSH(context, shown), uiOk);
    uiViewAttrs logged{};
    logged.mask = uiVwCallback;
    logged.callback = record;
    logged.userdata = reinterpret_cast<uintptr_t>(&log);
    uiView* content = _UIWNGC(context, shown);
    // The window makes its content view itself, so the callback has to be set on it afterwards;
    // the child below gets it at creation.
    ASSERT_EQ(_UIVWS(context, content, &logged), uiOk);
    uiView* child = _UIVWC(context, nullptr, content, &logged, nullptr);
    ASSERT_NE(child, nullptr);
    // A child is not up just because its window is shown; it has to be mapped to be drawn.
    _UIVWMP(context, child);
    uiView* elsewhere = _UIWNGC(context, hidden);
    ASSERT_EQ(_UIVWS(context, elsewhere, &logged), uiOk);
    run_waiting();
    // Counts draw events alone, because the windows report to the same log.
    auto draws = [&] { return std::count(log.ops.begin(), log.ops.end(), uint16_t(uiOpDraw)); };
    // Discards the draws of the first showing.
    log.ops.clear();
    // Marks all three views as needing a redraw; nothing is run from the queue between this and
    // the synchronising call.
    for (uiView* view : {content, child, elsewhere}) _UIVWUP(context, view);
    ASSERT_EQ(_UIWSSY(context), uiOk);
    EXPECT_EQ(draws(), 2);  // without a pass of the loop
    // The hidden window's view waits until its window is shown.
    ASSERT_EQ(_UIWNSH(context, hidden), uiOk);
    run_waiting();
    // The two from before plus the one that was waiting in the second window; the views already
    // drawn are not drawn again.
    EXPECT_EQ(draws(), 3);
}

/// What a class heard at the window system's stop, in order: 'd' a destroy event of one of its views, 'r' its
/// release.
std::string heard_at_stop;
// Writes into a global, as the class functions are given no data of the test's own. Other events
// leave no mark.
uiStatus note_destroy(yvContext*, uiView*, void*, uiEvent* event) {
    if (event->op == uiOpViewDestroy) heard_at_stop += 'd';
    return 0;
}
int note_release(yvContext*, uiViewClass*) {
    heard_at_stop += 'r';
    return 0;
}

TEST_F(Windows, AtTheStopAClassHearsItsViewsGoBeforeItIsReleased) {
    uiVcAttrs class_attributes{};
    class_attributes.mask = uiVcName | uiVcEvent | uiVcRelease;
    class_attributes.name = uiString{const_cast<char*>("noting"), -1, 0};
    class_attributes.event = note_destroy;
    class_attributes.release = note_release;
    uiViewClass* noting = _UIVCC(context, &class_attributes);
    ASSERT_NE(noting, nullptr);
    uiWindowAttrs attributes{};
    attributes.mask = uiWnContent;
    attributes.content = uiWindowPart{noting, nullptr, nullptr};
    // Left alive on purpose, so that its content view is destroyed by the stop itself.
    ASSERT_NE(_UIWNC(context, &attributes), nullptr);
    heard_at_stop.clear();
    // Stopped by hand, so the order can be read while the test is still running.
    ASSERT_EQ(_UIWSSH(context), uiOk);
    // One view, then the class. The other order would send a destroy event to a class that had
    // already been released.
    EXPECT_EQ(heard_at_stop, "dr");
    // Started again so that the fixture finds a running window system when it ends.
    ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
}

TEST_F(Windows, WindowSystemAttributesOfTheSecondStringAndTheReadingOrder) {
    // The second string is given among the start attributes, so the system the fixture started has
    // to be stopped first.
    ASSERT_EQ(_UIWSSH(context), uiOk);
    uiWsAttrs start{};
    start.mask = uiWsSecondString;
    start.second_string = uiString{const_cast<char*>("reports"), -1, 0};
    ASSERT_EQ(_UIWSST(context, &start), uiOk);
    uiWsAttrs got{};
    got.mask = uiWsSecondString | uiWsOrder | uiWsRightToLeftKind;
    // A marker value: finding it unchanged shows that the query did not write the field, although
    // its bit was asked for and the call succeeded.
    got.right_to_left_kind = 99;
    ASSERT_EQ(_UIWSG(context, &got), uiOk);
    EXPECT_EQ(std::string(got.second_string.text, static_cast<size_t>(got.second_string.length)), "reports");
    EXPECT_EQ(got.right_to_left_kind, 99u);  // left alone without right-to-left support
    // Freeing the record leaves the second string's copy to its caller.
    const char* copy = got.second_string.text;
    _UIWSF(context, &got);
    // The pointer survives the freeing call, so the copy needs its own release below or it leaks.
    EXPECT_EQ(got.second_string.text, copy);
    EXPECT_EQ(_UIZUTSTRINGFREECLIENT(context, &got.second_string), uiOk);

    // The reading order changes only with right-to-left support, which then has a kind to report.
    uiWsAttrs order{};
    order.mask = uiWsOrder;
    order.order = uiOrderRightToLeft;
    // Answers uiOk although nothing changes, so only reading the order back shows whether it took
    // effect.
    ASSERT_EQ(_UIWSS(context, &order), uiOk);
    got.mask = uiWsOrder;
    ASSERT_EQ(_UIWSG(context, &got), uiOk);
    EXPECT_EQ(got.order, uiOrderLeftToRight);
    uiAppAttrs right_to_left{};
    right_to_left.mask = uiAppTextOrder;
    right_to_left.text_order = uiOrderRightToLeft;
    ASSERT_EQ(_UIAPS(context, &right_to_left), uiOk);
    ASSERT_EQ(_UIWSS(context, &order), uiOk);
    // The same two bits as before, but now both have an answer.
    got.mask = uiWsOrder | uiWsRightToLeftKind;
    ASSERT_EQ(_UIWSG(context, &got), uiOk);
    EXPECT_EQ(got.order, uiOrderRightToLeft);
    EXPECT_EQ(got.right_to_left_kind, 11u);
}

TEST(WindowSystemStart, AnArabicApplicationReportsItsRightToLeftKind) {
    ASSERT_TRUE(offscreen);
    yvContext* context = _YVCNC();
    ASSERT_EQ(_SSUIAPST(1, 0, 0), uiOk);
    uiAppAttrs attributes{};
    // Language and text order are given at the application's start, before the window system
    // exists.
    attributes.mask = uiAppLanguage | uiAppTextOrder;
    attributes.language = "ARABIC_EGYPT.ISO-8859-6";
    attributes.text_order = uiOrderRightToLeft;
    ASSERT_EQ(_UIAPST(context, &attributes), uiOk);
    ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
    uiWsAttrs got{};
    got.mask = uiWsRightToLeftKind;
    ASSERT_EQ(_UIWSG(context, &got), uiOk);
    // Another kind than the 11 in the test above, which gives no language of its own.
    EXPECT_EQ(got.right_to_left_kind, 15u);
    EXPECT_EQ(_UIWSSH(context), uiOk);
    EXPECT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(_YVCND(context), 0);
}

TEST_F(Windows, WithoutANamedCursorTheViewUnderThePointerSetsItsOwn) {
    uiWindow* window = make(uiWindowDocument, 200, 100);
    ASSERT_NE(window, nullptr);
    uiViewAttrs place{};
    place.mask = uiVwPosition | uiVwOuterSize;
    place.x = 10;
    place.y = 10;
    place.outerwd = 150;
    place.outerht = 30;
    uiView* field = _UIFIC(context, _UIWNGC(context, window), &place, nullptr);
    ASSERT_NE(field, nullptr);
    // Showing the window does not bring up this view by itself; unmapped, it could not be under
    // the pointer.
    _UIVWMP(context, field);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    run_waiting();
    win::HWND edit = _UI0MGVH(context, field);
    ASSERT_NE(edit, 0);
    // The movement is only queued here, and the cursor changes when the queue is run.
    win::testing::MouseMove(edit, 20, 10);
    run_waiting();
    // System cursors are shared handles, so equality of handles means the same cursor.
    const win::HCURSOR ibeam = win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_IBEAM));
    ASSERT_EQ(win::GetCursor(), ibeam);
    uiWsAttrs cursor{};
    cursor.mask = uiWsCursor;
    cursor.cursor = uiString{const_cast<char*>("crosshair"), -1, 0};
    ASSERT_EQ(_UIWSS(context, &cursor), uiOk);
    // Takes effect in the call itself, without another movement of the mouse.
    EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_CROSS)));
    // The busy cursor, turned off again, leaves the arrow, whatever cursor the application names.
    ASSERT_EQ(_UIWSBS(context, 1), uiOk);
    EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_WAIT)));
    ASSERT_EQ(_UIWSBS(context, 0), uiOk);
    // Turning busy off does not go back to the crosshair named before.
    EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_ARROW)));
    cursor.cursor = uiString{const_cast<char*>(""), -1, 0};
    ASSERT_EQ(_UIWSS(context, &cursor), uiOk);
    // The pointer has not moved since it was put over the field, and the field's own cursor is
    // back as soon as the attribute is set.
    EXPECT_EQ(win::GetCursor(), ibeam);
}

// In a right-to-left application, a reading direction set later reaches the native window and the window's
// own views, as one given at creation does.
TEST_F(Windows, AReadingDirectionSetLaterReachesTheNativeWindowAndTheContent) {
    uiAppAttrs right_to_left{};
    right_to_left.mask = uiAppTextOrder;
    right_to_left.text_order = uiOrderRightToLeft;
    // Has to come before the window is made, as the first check expects the native style from
    // creation on.
    ASSERT_EQ(_UIAPS(context, &right_to_left), uiOk);
    uiWindow* window = make(uiWindowDocument, 200, 100);
    ASSERT_NE(window, nullptr);
    const win::HWND native = _UI0MGWH(context, window);
    // Reads the style from the native window each time, so it follows later changes.
    auto right_to_left_styled = [&] { return (win::GetWindowLong(native, win::GWL_EXSTYLE) & win::WS_EX_RIGHT) != 0; };
    // Asks the content view instead of the window, to see that the direction was passed down.
    auto content_direction = [&] {
        uiViewAttrs got{};
        got.mask = uiVwExtension;
        got.extension_mask = uiVwExtDirection;
        EXPECT_EQ(_UIVWG(context, _UIWNGC(context, window), &got), uiOk);
        return got.direction;
    };
    EXPECT_TRUE(right_to_left_styled());
    // Left to right comes first because the window starts right to left; in this order each round
    // is a real change.
    for (int16_t direction : {int16_t{uiOrderLeftToRight}, int16_t{uiOrderRightToLeft}}) {
        uiWindowAttrs set{};
        set.mask = uiWnExtension;
        set.extension_mask = uiWnExtDirection;
        set.direction = direction;
        ASSERT_EQ(_UIWNS(context, window, &set), uiOk);
        EXPECT_EQ(right_to_left_styled(), direction == uiOrderRightToLeft) << direction;
        EXPECT_EQ(content_direction(), direction);
    }
}

}  // namespace

namespace {

// The content view of a window that goes asks, at its destroy event, for the window's status bar.
struct Asker {
    uiWindow* window = nullptr;
    // Starts as a non-null marker that is never dereferenced. Null afterwards therefore proves
    // both that the callback ran and that the window no longer gave out a bar.
    uiView* status_bar = reinterpret_cast<uiView*>(1);
};
void ask_for_status_bar(yvContext* context, uiEvent* event, uintptr_t user_data) {
    auto* asker = reinterpret_cast<Asker*>(user_data);
    // Runs in the middle of the window's destruction, when some of its parts are already freed. A
    // pointer to a freed bar must not be handed out then.
    if (event->op == uiOpViewDestroy) asker->status_bar = _UIWNGST(context, asker->window);
}

TEST_F(Windows, AFreedFrameBarIsNoLongerTheWindows) {
    uiWindowAttrs a{};
    a.mask = uiWnSize | uiWnExtension;
    a.wd = 100;
    a.ht = 60;
    a.extension_mask = uiWnExtStatusType;
    a.statustype = 2;
    uiWindow* window = _UIWNC(context, &a);
    ASSERT_NE(window, nullptr);
    // The bar must exist beforehand, or the null at the end would say nothing.
    ASSERT_NE(_UIWNGST(context, window), nullptr);
    // Lives on the stack and is written by the callback, so the window has to be completely gone
    // before the test returns.
    Asker asker{window};
    uiViewAttrs callback{};
    callback.mask = uiVwCallback;
    callback.callback = ask_for_status_bar;
    callback.userdata = reinterpret_cast<uintptr_t>(&asker);
    ASSERT_EQ(_UIVWS(context, _UIWNGC(context, window), &callback), uiOk);
    ASSERT_EQ(_UIWND(context, window), uiOk);
    run_waiting();
    EXPECT_EQ(asker.status_bar, nullptr);  // the bar went before the content view
}

// Takes a plain list instead of the fixture's log, which keeps one view's events apart from those
// of the windows.
void record_view_event(yvContext*, uiEvent* event, uintptr_t user_data) {
    reinterpret_cast<std::vector<uint16_t>*>(user_data)->push_back(event->op);
}

TEST_F(Windows, WithoutAClassAWindowsViewsAreDrawnViewsAndTheContentScrollsWithTheWindowsBars) {
    uiWindowAttrs a{};
    a.mask = uiWnSize | uiWnVerticalScrollType | uiWnHorizontalScrollType | uiWnExtension;
    a.wd = 200;
    a.ht = 100;
    // The same type for both bars. The content is later expected to name exactly these two as the
    // bars it scrolls with.
    a.vsatype = a.hsatype = 2;
    a.extension_mask = uiWnExtHorizontalToolbarType | uiWnExtVerticalToolbarType | uiWnExtStatusType;
    a.htatype = a.vtatype = a.statustype = 2;
    uiWindow* window = _UIWNC(context, &a);
    ASSERT_NE(window, nullptr);
    uiView* content = _UIWNGC(context, window);
    ASSERT_NE(content, nullptr);
    for (uiView* view : {content, _UIWNGHT(context, window), _UIWNGVT(context, window), _UIWNGST(context, window)})
        EXPECT_EQ(_UIVWGC(context, view), _UIDNVC(context));
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    run_waiting();
    // Asked of the content view: it must be scrolling by itself and know the window's own bars,
    // not bars of its own.
    uiDnAttrs drawn{};
    drawn.mask = uiDnAutoScrolled | uiDnVerticalBar | uiDnHorizontalBar;
    EXPECT_EQ(_UIDNG(context, content, &drawn), uiOk);
    EXPECT_EQ(drawn.autoscrolled, 1);
    EXPECT_EQ(drawn.vertical_bar, _UIWNGV(context, window));
    EXPECT_EQ(drawn.horizontal_bar, _UIWNGH(context, window));
    // The content answers a geometry request with its size.
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    ASSERT_EQ(_UIVWG(context, content, &size), uiOk);
    uiViewGeometry geometry{};
    // Offers 10 by 10. The answer must still be the content's present size, so the offer has no
    // influence on it.
    geometry.width = geometry.height = 10;
    ASSERT_EQ(_UIVWGR(context, content, &geometry), uiOk);
    EXPECT_EQ(geometry.answer[0], size.outerwd);
    EXPECT_EQ(geometry.answer[1], size.outerht);

    // A click on the content of a window made without a content class reaches its callback as a press and a
    // release.
    uiWindowAttrs plain{};
    plain.mask = uiWnSize;
    plain.wd = 200;
    plain.ht = 100;
    uiWindow* clicked = _UIWNC(context, &plain);
    ASSERT_NE(clicked, nullptr);
    // Filled by the callback until the window is gone, which is why the window is destroyed and
    // the queue run before the test ends.
    std::vector<uint16_t> ops;
    uiViewAttrs callback{};
    callback.mask = uiVwCallback;
    callback.callback = record_view_event;
    callback.userdata = reinterpret_cast<uintptr_t>(&ops);
    ASSERT_EQ(_UIVWS(context, _UIWNGC(context, clicked), &callback), uiOk);
    ASSERT_EQ(_UIWNSH(context, clicked), uiOk);
    run_waiting();
    // Drops what showing the window caused, leaving only the click.
    ops.clear();
    // The point 50, 40 lies inside the 200 by 100 content. The click goes to the native window of
    // the content view, not to that of the frame.
    win::testing::Click(_UI0MGVH(context, _UIWNGC(context, clicked)), 50, 40);
    run_waiting();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), uiOpButtonPress), 1);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), uiOpButtonRelease), 1);
    EXPECT_EQ(_UIWND(context, clicked), uiOk);
    EXPECT_EQ(_UIWND(context, window), uiOk);
    run_waiting();
}

TEST_F(Windows, ViewsOfAWindowThatGoesGetNoResizeAndTheFocusOwnerLosesTheFocusWhenItGoes) {
    uiWindow* window = make(uiWindowDocument, 200, 100);
    ASSERT_NE(window, nullptr);
    uiView* content = _UIWNGC(context, window);
    // One record for the whole tree: each view reports to the same log and starts at 40 by 20. The
    // tree is content with group and resized below it, and focused below group.
    uiViewAttrs logged{};
    logged.mask = uiVwCallback | uiVwOuterSize;
    logged.callback = record;
    logged.userdata = reinterpret_cast<uintptr_t>(&log);
    logged.outerwd = 40;
    logged.outerht = 20;
    ASSERT_EQ(_UIVWS(context, content, &logged), uiOk);
    uiView* group = _UIVWC(context, nullptr, content, &logged, nullptr);
    ASSERT_NE(group, nullptr);
    uiView* focused = _UIVWC(context, nullptr, group, &logged, nullptr);
    uiView* resized = _UIVWC(context, nullptr, content, &logged, nullptr);
    ASSERT_NE(focused, nullptr);
    ASSERT_NE(resized, nullptr);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    ASSERT_EQ(_UIFST(context, focused), uiOk);
    // Settles the showing and the focus change first, so the focus events they cause are out of
    // the log before the count.
    run_waiting();
    log.ops.clear();
    // The focus owner goes: the plain view above it hears that the focus left.
    ASSERT_EQ(_UIVWD(context, focused), uiOk);
    run_waiting();
    // All four views share the log, so a count of 1 means the loss was reported once in the whole
    // tree.
    EXPECT_EQ(std::count(log.ops.begin(), log.ops.end(), uint16_t(uiOpFocusOut)), 1);
    // The focus is not handed on to the group or another view; the window is left without an
    // owner.
    EXPECT_EQ(_UIFSO(context, window), nullptr);

    ASSERT_EQ(_UIWND(context, window), uiOk);
    logged.mask = uiVwOuterSize;
    // The views had 40 before, so this is a real change of width and would normally be worth a
    // resize event. The window is already on its way out, though its views can still be set.
    logged.outerwd = 60;
    ASSERT_EQ(_UIVWS(context, resized, &logged), uiOk);
    log.ops.clear();
    run_waiting();
    EXPECT_EQ(std::count(log.ops.begin(), log.ops.end(), uint16_t(uiOpResize)), 0);
}

}  // namespace
