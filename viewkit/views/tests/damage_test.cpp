// Damage and its repair: exposes carry and repaint only the damaged area, a child's window repaints its own
// part of it, the pending-update list, scrolling, geometry requests and delivery by the event masks.
#include <platform/window/gdi.h>

#include "../../core/objects.h"
#include "../../tests/pixels.h"
#include "fixture.h"

namespace {

// Runs during static initialization, before a test can open a window. The last argument 0 keeps a
// platform already chosen in the environment, and setenv still returns 0 then, so the flag is true
// in that case too.
const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

// A COLORREF holds blue, green and red from the high byte down, so this is red 0xC0, green 0x80,
// blue 0x30. A pixel that still has this value was not repainted.
const win::COLORREF marker = 0x3080C0;

// The tests share one pattern: paint the window in the marker colour, cause damage, run the
// waiting events, then compare the pixels with the logged exposes. Clearing the log in between
// separates the events of the setup from those under test.
struct Damage : DocumentWindow {
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no window is opened on a
        // real display.
        ASSERT_TRUE(offscreen);
        DocumentWindow::SetUp();
    }

    win::HWND native() { return _UI0MGVH(context, content); }

    /// Paints the whole client area in a colour the toolkit never erases with.
    void paint_marker() {
        win::HDC dc = win::GetDC(native());
        // The size of the window's client area, which the last test in this file also expects.
        win::RECT all{0, 0, 200, 120};
        win::HBRUSH brush = win::CreateSolidBrush(marker);
        win::FillRect(dc, &all, brush);
        win::DeleteObject(brush);
        win::ReleaseDC(native(), dc);
    }

    // Takes client coordinates of the content view's window. A child with a native window of its
    // own has to be read through that window instead.
    win::COLORREF pixel(int x, int y) {
        win::HDC dc = win::GetDC(native());
        win::COLORREF colour = win::GetPixel(dc, x, y);
        win::ReleaseDC(native(), dc);
        return colour;
    }

    // Returns copies, so the list stays usable after the log is cleared.
    std::vector<uiEvent> exposes_of(const uiView* view) {
        std::vector<uiEvent> list;
        for (const uiEvent& event : log.events)
            if (event.op == uiOpExpose && event.target == view) list.push_back(event);
        return list;
    }
};

TEST_F(Damage, AnExposeRepaintsOnlyTheDamage) {
    paint_marker();
    // Covers x 10 to 39 and y 20 to 34, since the far edges are exclusive.
    const uiViewRect damage{10, 20, 30, 15};
    _UIVWAD(context, content, &damage);
    run_waiting();
    std::vector<uiEvent> exposes = exposes_of(content);
    ASSERT_EQ(exposes.size(), 1u);
    EXPECT_EQ(exposes[0].data.expose.x, 10);
    EXPECT_EQ(exposes[0].data.expose.y, 20);
    EXPECT_EQ(exposes[0].data.expose.width, 30);
    EXPECT_EQ(exposes[0].data.expose.height, 15);
    // The damage was cleared to the background; everything around it kept its pixels.
    const win::COLORREF background = pixel(10, 20);
    EXPECT_NE(background, marker);
    // The last pixel inside the damage, in the corner opposite the one sampled above.
    EXPECT_EQ(pixel(39, 34), background);
    // The first four points lie one pixel beyond the left, right, top and bottom edges of the
    // damage; the fifth is far away from it.
    for (auto [x, y] : {std::pair{9, 20}, {40, 25}, {20, 19}, {20, 35}, {100, 100}})
        EXPECT_EQ(pixel(x, y), marker) << x << "," << y;
}

// What the handler sees while it repaints: the damage, not the rest of the view.
struct Probe {
    // Starts at -1, which neither expected answer equals, so a handler that never ran fails the
    // test.
    int inside = -1, outside = -1;
    uiView* drawn = nullptr;
};
// Global because the callback is a plain function and the tests pass it no user data.
Probe probe;
void probing(yvContext* context, uiEvent* event, uintptr_t) {
    if (event->op != uiOpExpose) return;
    uiView* view = static_cast<uiView*>(event->target);
    // With the damage at 10,20 and 30 by 15 in size, the first rectangle lies wholly within it and
    // the second wholly outside.
    const uiViewRect in{12, 22, 2, 2}, out{100, 80, 5, 5};
    probe.inside = _UIVWRD(context, view, &in);
    probe.outside = _UIVWRD(context, view, &out);
    probe.drawn = _UIGRGVW(context);  // the display surface draws this view
}

TEST_F(Damage, TheHandlerDrawsThroughTheDamageOnly) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwCallback;
    attributes.callback = probing;
    ASSERT_EQ(_UIVWS(context, content, &attributes), uiOk);
    const uiViewRect damage{10, 20, 30, 15};
    _UIVWAD(context, content, &damage);
    run_waiting();
    EXPECT_EQ(probe.inside, 1);
    EXPECT_EQ(probe.outside, 0);
    EXPECT_EQ(probe.drawn, content);
    // The same rectangle that was being repainted a moment ago no longer counts once the expose
    // has been delivered.
    EXPECT_EQ(_UIVWRD(context, content, &damage), 0);  // no repaint in progress
    EXPECT_EQ(_UIGRGVW(context), nullptr);
    // An explicit drawing bracket selects the view for the display surface just as an expose does,
    // and its end clears the selection again.
    ASSERT_EQ(_UIVWDB(context, content), uiOk);
    EXPECT_EQ(_UIGRGVW(context), content);
    EXPECT_EQ(_UIVWDE(context), uiOk);
    EXPECT_EQ(_UIGRGVW(context), nullptr);
}

TEST_F(Damage, AChildsWindowKeepsItsOwnDamageAndTheParentOffIt) {
    // The label covers x 50 to 109 and y 40 to 69 of the content view.
    uiView* label = child(content, 50, 40, 60, 30);
    ASSERT_NE(label, nullptr);
    run_waiting();
    // Drops the exposes that came from showing the label.
    log.events.clear();
    const win::HWND own = _UI0MGVH(context, label);
    auto label_pixel = [&](int x, int y) {
        win::HDC dc = win::GetDC(own);
        win::COLORREF colour = win::GetPixel(dc, x, y);
        win::ReleaseDC(own, dc);
        return colour;
    };
    // Parent and child are filled separately because each has a native window with its own pixels.
    paint_marker();
    fill_client(own, marker);
    // Wholly inside the child: the child alone repaints, in its own coordinates.
    const uiViewRect inside{5, 5, 10, 10};
    _UIVWAD(context, label, &inside);
    run_waiting();
    EXPECT_TRUE(exposes_of(content).empty());
    std::vector<uiEvent> exposes = exposes_of(label);
    ASSERT_EQ(exposes.size(), 1u);
    EXPECT_EQ(exposes[0].data.expose.x, 5);
    EXPECT_EQ(exposes[0].data.expose.width, 10);
    EXPECT_NE(label_pixel(6, 6), marker);
    EXPECT_EQ(label_pixel(4, 4), marker);

    // Across the edge in the parent: the parent repaints around the child and leaves the child's pixels be.
    log.events.clear();
    // Covers x 40 to 59 and y 40 to 49, so the label, which begins at x 50, takes the right half.
    // The point 45,45 is the parent's to repaint. The label's 2,2 is 52,42 in the parent: inside
    // the damage, but covered.
    const uiViewRect across{40, 40, 20, 10};
    _UIVWAD(context, content, &across);
    run_waiting();
    ASSERT_EQ(exposes_of(content).size(), 1u);
    EXPECT_TRUE(exposes_of(label).empty());
    EXPECT_NE(pixel(45, 45), marker);
    EXPECT_EQ(label_pixel(2, 2), marker);
}

// A view keeps its repaint off what its windowless children draw, and lets them draw first; a built-in class
// that does not clip its children draws over them instead, and they are not exposed.
TEST_F(Damage, AnExposeLeavesWindowlessChildrenTheirAreaUnlessTheClassDrawsOverThem) {
    uiView* box = child(content, 20, 20, 120, 80);
    ASSERT_NE(box, nullptr);
    uiViewAttrs place{};
    place.mask = uiVwPosition | uiVwOuterSize | uiVwBgColor;
    // The field covers x 10 to 69 and y 5 to 24 of the box. The point 40,15 checked below is
    // therefore inside it, and 5,60 is bare box.
    place.x = 10, place.y = 5, place.outerwd = 60, place.outerht = 20;
    place.bgcolor = 0;  // black, where the box is white
    uiFiAttrs display{};
    display.mask = uiFiRendered;
    display.rendered = 1;
    uiView* field = _UIFIC(context, box, &place, &display);
    ASSERT_NE(field, nullptr);
    _UIVWMP(context, field);
    run_waiting();
    const win::HWND own = _UI0MGVH(context, box);
    auto box_pixel = [&](int x, int y) {
        win::HDC dc = win::GetDC(own);
        win::COLORREF colour = win::GetPixel(dc, x, y);
        win::ReleaseDC(own, dc);
        return colour;
    };
    const win::COLORREF white = 0xFFFFFF, black = 0;
    // Only the flags matter here, so the classes are bare local records that are put into the box
    // by hand.
    uiViewClass draws_over{};
    draws_over.flags = uiClassBuiltIn;
    uiViewClass clips = draws_over;
    clips.flags = uiClassBuiltIn | uiClassClipsChildren;
    // A box without a class and one whose class clips its children both leave the black field
    // visible. The built-in class without the clipping flag paints its white background over the
    // field.
    const struct {
        uiViewClass* view_class;
        win::COLORREF under_field;
    } cases[] = {{nullptr, black}, {&clips, black}, {&draws_over, white}};
    for (const auto& c : cases) {
        box->view_class = c.view_class;
        // Refilled on every round, so that pixels left by the round before cannot satisfy the
        // checks.
        fill_client(own, marker);
        // A null rectangle damages the whole view.
        _UIVWAD(context, box, nullptr);
        run_waiting();
        EXPECT_EQ(box_pixel(5, 60), white) << c.view_class;
        EXPECT_EQ(box_pixel(40, 15), c.under_field) << c.view_class;
    }
    // The two classes are locals of this test, and the box must not keep a pointer to them when
    // the fixture takes the window down.
    box->view_class = nullptr;
}

TEST_F(Damage, ShowingHidingAndRecolouringAViewRepaintItsArea) {
    uiView* view = child(content, 50, 40, 60, 30);
    run_waiting();
    EXPECT_EQ(exposes_of(view).size(), 1u);  // it came up
    log.events.clear();
    // Hiding exposes the parent exactly where the view stood: x from 50, 60 wide.
    _UIVWUN(context, view);
    run_waiting();
    std::vector<uiEvent> exposes = exposes_of(content);
    ASSERT_EQ(exposes.size(), 1u);  // the parent paints where it was
    EXPECT_EQ(exposes[0].data.expose.x, 50);
    EXPECT_EQ(exposes[0].data.expose.width, 60);
    _UIVWMP(context, view);
    run_waiting();
    // The exposes from showing the view again are dropped here, so the count below belongs to the
    // colour change alone.
    log.events.clear();
    uiViewAttrs colour{};
    colour.mask = uiVwBgColor;
    colour.bgcolor = 3;
    ASSERT_EQ(_UIVWS(context, view, &colour), uiOk);
    run_waiting();
    EXPECT_EQ(exposes_of(view).size(), 1u);
    // A colour change concerns the view's own area, so the parent is not asked to repaint.
    EXPECT_TRUE(exposes_of(content).empty());
    log.events.clear();
    ASSERT_EQ(_UIVWS(context, view, &colour), uiOk);  // the same colour again changes nothing
    run_waiting();
    EXPECT_TRUE(exposes_of(view).empty());
}

TEST_F(Damage, PendingUpdatesAreListedOnceAndNeverAfterTheDestroy) {
    uiView* view = child(content, 0, 0, 20, 20);
    run_waiting();
    log.events.clear();
    // Marking a view twice before the events run still gives one draw event.
    _UIVWUP(context, view);
    _UIVWUP(context, view);
    run_waiting();
    EXPECT_EQ(log.count(uiOpDraw, view), 1);
    ASSERT_EQ(_UIVWD(context, view), uiOk);
    run_waiting();
    EXPECT_EQ(log.count(uiOpViewDestroy, view), 1);
    log.events.clear();
    // A view damaged and marked for update just before it goes leaves nothing behind.
    uiView* going = child(content, 0, 0, 20, 20);
    run_waiting();
    // The view is both marked for update and damaged when it is destroyed, so it has to leave both
    // lists.
    _UIVWUP(context, going);
    _UIVWAD(context, going, nullptr);
    ASSERT_EQ(_UIVWD(context, going), uiOk);
    run_waiting();
    // The view's record is gone by now, so the draws are counted without naming a target.
    EXPECT_EQ(log.count(uiOpDraw), 0);
}

TEST_F(Damage, ScrollingMovesPixelsAndDamagesWhatComesIntoView) {
    paint_marker();
    win::HDC dc = win::GetDC(native());
    // Red rows 0 to 9 over the marker; 0x0000FF is red because a COLORREF keeps red in its low
    // byte.
    win::RECT stripe{0, 0, 200, 10};
    win::HBRUSH red = win::CreateSolidBrush(0x0000FF);
    win::FillRect(dc, &stripe, red);
    win::DeleteObject(red);
    win::ReleaseDC(native(), dc);
    log.events.clear();
    _UIVWSH(context, content, nullptr, 0, 30);
    // Read before the events run: the scroll itself moves the pixels, and only the repaint waits.
    // Rows 0 to 9 move by 30 to rows 30 to 39, so y 35 is in the stripe.
    EXPECT_EQ(pixel(5, 35), 0x0000FFu);  // the stripe moved down
    run_waiting();
    std::vector<uiEvent> exposes = exposes_of(content);
    ASSERT_EQ(exposes.size(), 1u);
    // The uncovered strip is as high as the scroll distance, rows 0 to 29.
    EXPECT_EQ(exposes[0].data.expose.y, 0);
    EXPECT_EQ(exposes[0].data.expose.height, 30);
    EXPECT_NE(pixel(5, 5), marker);
    EXPECT_NE(pixel(5, 5), 0x0000FFu);  // repainted, not the stripe left behind
}

// Needs no window, since the rectangle calls work on plain values. A width and height of -1 stand
// for an unbounded rectangle.
TEST(Rectangles, IntersectionUnionAndWhereAPointLies) {
    const uiViewRect unbounded{0, 0, -1, -1};
    struct Case {
        uiViewRect a, b, meet;
        int16_t answer;
    };
    for (const Case& c :
         {Case{{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 0}, 0}, Case{{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, 5},
          Case{unbounded, {1, 2, 3, 4}, {1, 2, 3, 4}, 1}, Case{{1, 2, 3, 4}, unbounded, {1, 2, 3, 4}, 1}}) {
        uiViewRect out{};
        EXPECT_EQ(_UIRTX(&out, &c.a, &c.b) != 0, c.answer != 0);
        // An answer of 1 in the table means just nonzero; larger values are compared exactly.
        if (c.answer > 1) {
            EXPECT_EQ(_UIRTX(&out, &c.a, &c.b), c.answer);
        }
        EXPECT_EQ(out.x, c.meet.x);
        EXPECT_EQ(out.width, c.meet.width);
        EXPECT_EQ(out.height, c.meet.height);
    }
    uiViewRect out{};
    const uiViewRect a{0, 0, 10, 10}, b{20, 5, 5, 20};
    // The rectangles span x 0 to 25 and y 0 to 25 together, so the union is 25 by 25. With one
    // unbounded operand, in either place, the union is unbounded.
    EXPECT_EQ(_UIRTUN(&out, &a, &b), 25);
    EXPECT_EQ(out.width, 25);
    EXPECT_EQ(_UIRTUN(&out, &a, &unbounded), -1);
    EXPECT_EQ(_UIRTUN(&out, &unbounded, &a), -1);
    EXPECT_EQ(out.width, -1);
    auto point = [](int x, int y) {
        // Packs x into the low 16 bits and y into the high 16. Without the narrowing to uint16_t,
        // the sign bits of a negative x would overwrite y; this way -1,-1 becomes 0xFFFFFFFF.
        return static_cast<uint32_t>(static_cast<uint16_t>(x)) |
               (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
    };
    // The right and bottom edges lie outside: with a width of 10, x 10 is to the right and x 9 is
    // still inside. A point off two edges gets both flags, as -1,-1 shows.
    EXPECT_EQ(_UIRTWH(&a, point(10, 5)), uiRtRight);
    EXPECT_EQ(_UIRTWH(&a, point(-1, -1)), uiRtLeft | uiRtAbove);
    EXPECT_EQ(_UIRTWH(&a, point(3, 10)), uiRtBelow);
    EXPECT_EQ(_UIRTWH(&a, point(9, 0)), 0);
    EXPECT_EQ(_UIRTWH(&unbounded, point(-50, 900)), 0);
}

// A class that answers geometry requests and takes keys it is told to.
struct ClassLog {
    // What the class was asked, copied before it writes its answers into the same record.
    uiViewGeometry seen{};
    bool take_keys = false;
    int keys = 0;
    int destroys = 0;
};
// Shared by the tests because the class handler is a plain function, so a test resets it before
// the part it measures.
ClassLog class_log;
// Always returns 0. Whether a key was taken is told through the event itself, and only when the
// test asked for it.
uiStatus class_event(yvContext*, uiView*, void*, uiEvent* event) {
    if (event->op == uiOpGeometryRequest) {
        auto* geometry = static_cast<uiViewGeometry*>(event->data.request.record);
        class_log.seen = *geometry;
        // Answers 10, 20, 30 and 40, values that show up any later adjustment for the border.
        for (int i = 0; i < 4; ++i) geometry->answer[i] = static_cast<int16_t>(10 * (i + 1));
    }
    if (event->op == uiOpViewDestroy) ++class_log.destroys;
    if (event->op == uiOpKey) {
        ++class_log.keys;
        if (class_log.take_keys) uiSetKeyHandled(event, 1);
    }
    return 0;
}

// The mask decides what reaches the handler: 0x8 lets keys through, 0 leaves only the destroy
// event, and all bits let geometry requests in.
uiViewClass* key_class(yvContext* context, uint32_t event_mask) {
    uiVcAttrs attributes{};
    attributes.mask = uiVcEvent | uiVcEventMask;
    attributes.event = class_event;
    attributes.event_mask = event_mask;
    return _UIVCC(context, &attributes);
}

TEST_F(Damage, GeometryRequestsLeaveTheBorderOut) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwBorderUse;
    attributes.borderuse = 1;
    uiView* view = _UIVWC(context, key_class(context, 0xFFFFFFFF), content, &attributes, nullptr);
    ASSERT_NE(view, nullptr);
    uiViewGeometry geometry{0, 0, {}};
    // The border is one pixel on each side, so 2 are added to the class's answers: 10 becomes 12
    // and 40 becomes 42. The request itself was 0 by 0 and reaches the class as 0, not as -2.
    EXPECT_EQ(_UIVWGR(context, view, &geometry), 0);
    EXPECT_EQ(class_log.seen.width, 0);
    EXPECT_EQ(class_log.seen.height, 0);
    EXPECT_EQ(geometry.answer[0], 12);
    EXPECT_EQ(geometry.answer[3], 42);
    geometry = {50, 40, {}};
    _UIVWGR(context, view, &geometry);
    // A request for 50 by 40 reaches the class as 48 by 38, the room inside the border.
    EXPECT_EQ(class_log.seen.width, 48);
    EXPECT_EQ(class_log.seen.height, 38);
}

// The remaining fields stay zero, so the key carries no modifiers or other state.
uiEvent key_for(uiView* view, uint32_t code) {
    uiEvent event{};
    event.op = uiOpKey;
    event.target = view;
    event.data.key.code = code;
    return event;
}

TEST_F(Damage, KeysGoToTheClassThenTheCallbackThenUpToTheWindow) {
    // The workspace callback logs to the same place, which is how the test sees a key that nobody
    // took.
    uiWsAttrs ws{};
    ws.mask = uiWsCallback;
    ws.callback = log_event;
    ws.user_data = reinterpret_cast<uintptr_t>(&log);
    ASSERT_EQ(_UIWSS(context, &ws), uiOk);
    uiViewAttrs attributes{};
    attributes.mask = uiVwCallback;
    attributes.callback = log_event;
    attributes.userdata = reinterpret_cast<uintptr_t>(&log);
    uiView* view = _UIVWC(context, key_class(context, 0x8), content, &attributes, nullptr);
    ASSERT_NE(view, nullptr);
    run_waiting();

    struct Case {
        uint16_t mode;
        bool class_takes;
        int class_sees, callback_sees, window_sees;
    };
    // In class mode a taken key stops at the class, and one not taken goes on to the callback. In
    // callback mode the class is not asked, although it would take the key, so the key climbs on.
    // With both, the callback still sees a key the class took, but it climbs no further.
    for (const Case& c : {Case{uiEventModeClass, true, 1, 0, 0}, Case{uiEventModeCallback, true, 0, 1, 1},
                          Case{uiEventModeBoth, true, 1, 1, 0}, Case{uiEventModeClass, false, 1, 1, 1}}) {
        uiViewAttrs mode{};
        mode.mask = uiVwEventMode;
        mode.eventmode = c.mode;
        ASSERT_EQ(_UIVWS(context, view, &mode), uiOk);
        // The reset also clears take_keys, so the flag has to be set after it.
        class_log = {};
        class_log.take_keys = c.class_takes;
        log.events.clear();
        uiEvent key = key_for(view, 0x41);
        ASSERT_EQ(_UIVWSC(context, &key), uiOk);
        run_waiting();
        EXPECT_EQ(class_log.keys, c.class_sees) << c.mode << c.class_takes;
        EXPECT_EQ(log.count(uiOpKey, view), c.callback_sees) << c.mode << c.class_takes;
        // Nobody took it: it climbs through the content view and becomes a key of the window, and then of
        // the window system.
        EXPECT_EQ(log.count(uiOpKey, content), c.window_sees);
        EXPECT_EQ(log.count(uiOpWindowKey, window), c.window_sees);
        EXPECT_EQ(log.count(uiOpKeyUnhandled), c.window_sees);
    }
}

TEST_F(Damage, TheMasksDecideWhatIsDeliveredButTheDestroyAlwaysArrives) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwCallback | uiVwEventMask;
    attributes.callback = log_event;
    attributes.userdata = reinterpret_cast<uintptr_t>(&log);
    // The view's own mask selects nothing, so whatever is delivered below is due to the class's
    // mask.
    attributes.eventmask = 0;
    uiView* keys_only = _UIVWC(context, key_class(context, 0x8), content, &attributes, nullptr);
    uiView* deaf = _UIVWC(context, key_class(context, 0), content, &attributes, nullptr);
    ASSERT_TRUE(keys_only && deaf);
    uiViewGeometry geometry{};
    // The answer 1 means no one handled the request; the class that did handle it in the geometry
    // test gave 0.
    EXPECT_EQ(_UIVWGR(context, deaf, &geometry), 1);  // no mask selects it
    class_log = {};
    // Both views are sent a press and a key. Of the four events, only the key for the view whose
    // class selects keys arrives.
    for (uiView* view : {keys_only, deaf}) {
        uiEvent press{};
        press.op = uiOpButtonPress;
        press.target = view;
        ASSERT_EQ(_UIVWSC(context, &press), uiOk);
        uiEvent key = key_for(view, 0x41);
        ASSERT_EQ(_UIVWSC(context, &key), uiOk);
    }
    run_waiting();
    EXPECT_EQ(class_log.keys, 1);
    EXPECT_EQ(log.count(uiOpButtonPress), 0);
    class_log = {};
    ASSERT_EQ(_UIVWD(context, deaf), uiOk);
    run_waiting();
    EXPECT_EQ(class_log.destroys, 1);                 // although neither mask selects anything
    EXPECT_EQ(_UIVWGT(context, content), keys_only);  // and the record is gone from the tree
}

TEST_F(Damage, TheViewsOfADestroyedWindowSeeTheirDestroyEvent) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwCallback;
    attributes.callback = log_event;
    attributes.userdata = reinterpret_cast<uintptr_t>(&log);
    // One child with a class beside one without, and a grandchild, so that both the delivery and
    // the order can be checked.
    uiView* classy = _UIVWC(context, key_class(context, 0), content, &attributes, nullptr);
    uiView* plain = child(content, 0, 0, 10, 10);
    uiView* inner = child(plain, 0, 0, 5, 5);
    run_waiting();
    class_log = {};
    log.events.clear();
    ASSERT_EQ(_UIWND(context, window), uiOk);
    run_waiting();
    EXPECT_EQ(class_log.destroys, 1);
    EXPECT_EQ(log.count(uiOpViewDestroy, classy), 0);  // the class took it
    EXPECT_EQ(log.count(uiOpViewDestroy, plain), 1);
    EXPECT_EQ(log.count(uiOpViewDestroy, inner), 1);
    EXPECT_EQ(log.count(uiOpViewDestroy, content), 1);
    EXPECT_EQ(log.count(uiOpWindowDestroy, window), 1);
    // Children before their parents, the window's own event first.
    auto at = [&](const void* target, uint16_t op) {
        for (std::size_t i = 0; i < log.events.size(); ++i)
            if (log.events[i].op == op && log.events[i].target == target) return i;
        return log.events.size();
    };
    EXPECT_LT(at(window, uiOpWindowDestroy), at(inner, uiOpViewDestroy));
    EXPECT_LT(at(inner, uiOpViewDestroy), at(plain, uiOpViewDestroy));
    EXPECT_LT(at(plain, uiOpViewDestroy), at(content, uiOpViewDestroy));
}

TEST_F(Damage, AResizedViewReportsTheClientSizeOfItsWindow) {
    uiViewAttrs bordered{};
    bordered.borderuse = 1;
    uiView* view = child(content, 0, 0, 10, 10, uiVwBorderUse, &bordered);
    run_waiting();
    log.events.clear();
    uiViewAttrs attributes{};
    attributes.mask = uiVwPosition | uiVwOuterSize;
    attributes.x = 10;
    attributes.y = 5;
    attributes.outerwd = 100;
    attributes.outerht = 20;
    ASSERT_EQ(_UIVWS(context, view, &attributes), uiOk);
    run_waiting();
    // Position and size change in one call and yield a single resize event.
    ASSERT_EQ(log.count(uiOpResize, view), 1);
    for (const uiEvent& event : log.events)
        if (event.op == uiOpResize) {  // inside its one-pixel border
            // The outer size of 100 by 20 loses one pixel on each side, leaving 98 by 18.
            EXPECT_EQ(event.data.resize.width, 98);
            EXPECT_EQ(event.data.resize.height, 18);
        }
}

TEST_F(Damage, CoordinatesConvertBothWays) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwCanvasMovable;
    attributes.canvasmovable = 1;
    // The canvas is made movable at creation, before the offset is set below.
    uiView* view = child(content, 30, 20, 50, 50, 0, &attributes);
    uiViewAttrs canvas{};
    canvas.mask = uiVwCanvas;
    canvas.canvasx = -5;
    canvas.canvasy = -7;
    ASSERT_EQ(_UIVWS(context, view, &canvas), uiOk);
    const uiViewPoint origin{0, 0};
    uiViewPoint screen{}, back{};
    ASSERT_EQ(_UIVWTD(context, view, &origin, &screen), uiOk);
    uiViewPoint content_screen{};
    ASSERT_EQ(_UIVWTD(context, content, &origin, &content_screen), uiOk);
    // The view stands at 30,20 and its canvas is shifted by -5,-7, so its origin appears at 25,13
    // of the content view. Subtracting the content's own screen position makes the result
    // independent of where the window is.
    EXPECT_EQ(screen.x - content_screen.x, 25);
    EXPECT_EQ(screen.y - content_screen.y, 13);
    ASSERT_EQ(_UIVWFD(context, view, &screen, &back), uiOk);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
    // The caller may pass null for the result.
    EXPECT_EQ(_UIVWTD(context, view, &origin, nullptr), uiOk);
    EXPECT_EQ(_UIVWGCN(view), context);
}

TEST_F(Damage, ScrollEventsNeedAClassThatScrollsThatWay) {
    uiVcAttrs attributes{};
    attributes.mask = uiVcScrolling;
    attributes.scrolls_vertically = 1;
    // The class declares vertical scrolling only, so a horizontal request has to be refused.
    uiView* view = _UIVWC(context, _UIVCC(context, &attributes), content, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    uiEvent scroll{};
    scroll.op = uiOpScrollNotice2;
    scroll.target = view;
    // The event was zeroed, and a first data byte of 0 means vertical.
    EXPECT_EQ(_UIVWSF(context, &scroll), uiOk);  // vertical
    scroll.data.bytes[0] = 1;                    // horizontal
    EXPECT_EQ(_UIVWSF(context, &scroll), uiNotScrollable);
    // Lets the accepted vertical event be delivered before the window is taken down.
    run_waiting();
}

TEST(CharacterSets, AsciiShowsEverywhereOtherSetsOnlyInThemselves) {
    // The relation has a direction: set 1 shows in set 31, but not the other way round. A set
    // shows in itself, as 2000 does, and the calls work with a null context.
    EXPECT_EQ(_UICSISS(nullptr, 1, 31), 1);
    EXPECT_EQ(_UICSISS(nullptr, 31, 1), 0);
    EXPECT_EQ(_UICSISS(nullptr, 0, 31), 0);
    EXPECT_EQ(_UICSISS(nullptr, 2000, 2000), 1);
}

}  // namespace

namespace {

TEST_F(Damage, AViewWithoutASizeIsAsLargeAsItsWindow) {
    // Neither a class nor attributes are given, so the size has to come from the window: 200 by
    // 120, the area that paint_marker fills.
    uiView* view = _UIVWC(context, nullptr, content, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    uiViewAttrs got{};
    got.mask = uiVwOuterSize;
    ASSERT_EQ(_UIVWG(context, view, &got), uiOk);
    EXPECT_EQ(got.outerwd, 200);
    EXPECT_EQ(got.outerht, 120);
}

}  // namespace
