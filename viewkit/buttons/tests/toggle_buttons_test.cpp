/*
 * Drives checkboxes, radio buttons, labels and lists through the toolkit's calls and compares what
 * those calls report with the native control underneath: its check state, text, style bits, font
 * and painted pixels. The fixtures build on ButtonWindow and open a window in SetUp. A test fills
 * a record, sets the mask bits of the fields that are to count, and passes it to a create, set or
 * get call. Clicks, keys and notifications leave events in the shared log, so a test that counts
 * reports clears log.seen first and calls run_waiting() where something may still be queued.
 */
#include <utility>
#include <vector>

#include <platform/window/gdi.h>

#include <viewkit/lists.h>

#include "buttons_fixture.h"

namespace {

struct Checkboxes : ButtonWindow {
    void SetUp() override { open(true); }

    // Maps the view only if it was made, so that a failed create comes back as null for the
    // caller's own ASSERT.
    uiView* box(uiCbAttrs* record) {
        uiViewAttrs attributes = placed();
        uiView* view = _UICBC(context, content, &attributes, record);
        if (view) _UIVWMP(context, view);
        run_waiting();
        return view;
    }

    uiCbAttrs state(uiView* view) {
        uiCbAttrs a{};
        // The mask says which fields the get has to fill; the label is left out, so nothing has to
        // be handed back with _UICBF afterwards.
        a.mask = uiCbValue | uiCbStyle | uiCbAutoSkip;
        // EXPECT, not ASSERT: the fatal form returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(_UICBG(context, view, &a), uiOk);
        return a;
    }
};

// The rows share one box and build on each other, so their order matters. The value 2 is accepted
// in the fifth row only because the fourth made the box three-state, and the seventh finds that 2
// still there to clear.
TEST_F(Checkboxes, CheckValuesAgainstTheStyleTheyHadBefore) {
    uiView* view = box(nullptr);  // a null record gives a cleared two-state box
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(state(view).value, 0);
    EXPECT_EQ(state(view).style, 0);
    // The _after fields are the state expected once the call is done, whether or not it succeeded.
    // A refused record is refused whole: the first row asks for style 1 together with value 2 and
    // leaves both at 0.
    struct Case {
        uint32_t mask;
        int16_t value;
        uint16_t style;
        uiStatus expected;
        int16_t value_after;
        uint16_t style_after;
    } cases[] = {
        {uiCbValue | uiCbStyle, 2, 1, uiMissing, 0, 0},  // still two-state: 2 is out of range
        {uiCbValue | uiCbStyle, 2, 0, uiConflicting, 0, 0},
        {uiCbValue, -1, 0, uiMissing, 0, 0},
        {uiCbStyle, 0, 1, uiOk, 0, 1},
        {uiCbValue, 2, 0, uiOk, 2, 1},
        {uiCbValue, 3, 0, uiMissing, 2, 1},
        {uiCbStyle, 0, 0, uiOk, 0, 0},  // an indeterminate box made two-state is cleared
        {uiCbValue, 1, 0, uiOk, 1, 0},
    };
    for (const Case& c : cases) {
        uiCbAttrs a{};
        // All fields are copied in whatever the mask says, which also shows that unmasked ones are
        // ignored: {uiCbValue, 2, 0} carries style 0, yet the box stays at style 1.
        a.mask = c.mask, a.value = c.value, a.style = c.style;
        EXPECT_EQ(_UICBS(context, view, &a), c.expected) << c.mask << " " << c.value << " " << c.style;
        uiCbAttrs now = state(view);
        EXPECT_EQ(now.value, c.value_after);
        EXPECT_EQ(now.style, c.style_after);
        // The native control has to agree with the toolkit's own value, after refused calls too.
        EXPECT_EQ(native_check(view), c.value_after);
        EXPECT_EQ(now.autoskip, 0);
    }
}

// Three-state boxes go 0, 1, 2 and back to 0, one report for each click; two-state boxes go
// between 0 and 1.
TEST_F(Checkboxes, StepThroughTheirValuesOnClicksAndReportEachOne) {
    uiCbAttrs three{};
    three.mask = uiCbStyle | uiCbValue;
    three.style = 1;
    three.value = 2;  // a three-state record may start indeterminate
    uiView* view = box(&three);
    ASSERT_NE(view, nullptr);
    uiCbAttrs start{};
    start.mask = uiCbValue;
    // Moves the box from 2 to 0, so that the three clicks give 1, 2, 0 instead of starting in the
    // middle of the cycle.
    start.value = 0;
    ASSERT_EQ(_UICBS(context, view, &start), uiOk);
    // Drops whatever creating and setting the box may have logged, so that the count of three
    // below covers the clicks alone.
    log.seen.clear();
    for (int i = 0; i < 3; ++i) click(view);
    auto changes = log.of(uiOpCheckboxChanged, view);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(uiCheckboxEventValue(&changes[0].event), 1);
    EXPECT_EQ(uiCheckboxEventValue(&changes[1].event), 2);
    EXPECT_EQ(uiCheckboxEventValue(&changes[2].event), 0);
    EXPECT_EQ(native_check(view), 0);

    // A two-state box toggles, and a notification reports the value without changing it.
    uiCbAttrs two{};
    // Only the style is masked. The value is already 0 after the full cycle, so the two clicks
    // give 1 and then 0.
    two.mask = uiCbStyle;
    ASSERT_EQ(_UICBS(context, view, &two), uiOk);
    log.seen.clear();
    click(view);
    click(view);
    // Adds a third event that repeats the current value 0; had the notification acted like a
    // click, it would have reported 1.
    ASSERT_EQ(_UICBNO(context, view), uiOk);
    run_waiting();
    changes = log.of(uiOpCheckboxChanged, view);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(uiCheckboxEventValue(&changes[0].event), 1);
    EXPECT_EQ(uiCheckboxEventValue(&changes[1].event), 0);
    EXPECT_EQ(uiCheckboxEventValue(&changes[2].event), 0);
}

// The application's label holds plain text, while the native text uses "&" to mark the underlined
// letter. A literal ampersand therefore has to be doubled on the way out and must come back
// single.
TEST_F(Checkboxes, KeepAmpersandsInTheirLabelsAndMarkTheMnemonicNatively) {
    uiCbAttrs a{};
    a.mask = uiCbLabel;
    a.label = text("R&D done");
    uiView* view = box(&a);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(native_text(view), "R&&D done");
    uiViewAttrs mnemonic{};
    mnemonic.mask = uiVwMnemonic;
    mnemonic.mnemonic = 'd';
    ASSERT_EQ(_UIVWS(context, view, &mnemonic), uiOk);
    // An exact match wins over an earlier letter in the other case: the "D" of "R&D" comes first,
    // but "d" marks "done".
    EXPECT_EQ(native_text(view), "R&&D &done");  // the letter itself before the same letter in another case
    mnemonic.mnemonic = 'O';
    ASSERT_EQ(_UIVWS(context, view, &mnemonic), uiOk);
    // There is no capital "O" in the label, so the search falls back to the other case and marks
    // the "o" in "done".
    EXPECT_EQ(native_text(view), "R&&D d&one");
    mnemonic.mnemonic = 'D';
    ASSERT_EQ(_UIVWS(context, view, &mnemonic), uiOk);
    // Of the three ampersands the first two are the literal one and the third marks the "D".
    EXPECT_EQ(native_text(view), "R&&&D done");
    uiCbAttrs got{};
    got.mask = uiCbLabel;
    ASSERT_EQ(_UICBG(context, view, &got), uiOk);
    // The string is built from pointer and length, so the check does not depend on a terminator.
    EXPECT_EQ(std::string(got.label.text, static_cast<std::size_t>(got.label.length)), "R&D done");
    // Hands back what the get put in the record, so the label must not be read after this. The
    // same record is then filled afresh by the next get.
    _UICBF(context, &got);

    // Taken back and set again, the label is the same.
    got.mask = uiCbLabel;
    ASSERT_EQ(_UICBG(context, view, &got), uiOk);
    // Sets the label from the very record the get filled, which is why _UICBF comes after it. The
    // mnemonic "D" set earlier has to survive, as the native text shows.
    ASSERT_EQ(_UICBS(context, view, &got), uiOk);
    _UICBF(context, &got);
    EXPECT_EQ(native_text(view), "R&&&D done");
    got.mask = 0xFFFF;
    // Asked with the low sixteen bits all set, the call answers with just three of them;
    // uiCbAutoSkip, which state() can read, is not among them.
    EXPECT_EQ(_UICBU(context, &got), uiCbLabel | uiCbValue | uiCbStyle);
}

// Without uiVwOuterSize in its record a checkbox is measured from its label; with it the given
// size holds exactly, even for the same long label.
TEST_F(Checkboxes, TakeTheirNaturalSizeUnlessGivenOneAndRefuseChildren) {
    uiCbAttrs a{};
    a.mask = uiCbLabel;
    a.label = text("A rather long label");
    uiView* view = box(&a);
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    ASSERT_EQ(_UIVWG(context, view, &size), uiOk);
    // The bounds are loose on purpose of portability: the natural size depends on the font, so
    // only a plausible minimum can be asked for.
    EXPECT_GT(size.outerwd, 60);
    EXPECT_GT(size.outerht, 8);
    uiViewAttrs given = placed(uiVwOuterSize);
    given.outerwd = 33, given.outerht = 17;
    uiView* sized = _UICBC(context, content, &given, &a);
    ASSERT_EQ(_UIVWG(context, sized, &size), uiOk);
    EXPECT_EQ(size.outerwd, 33);
    EXPECT_EQ(size.outerht, 17);
    // The checkbox itself is passed as the parent here, and the create call answers with null.
    EXPECT_EQ(_UICBC(context, view, nullptr, nullptr), nullptr);
}

// One group of three radios that starts as 1, 1, 0. Two selected at once is a state clicks would
// not leave behind, and it lets the tests see whether an action really deselects the rest of the
// group.
struct Radios : ButtonWindow {
    uiView* radios[3] = {};

    void SetUp() override {
        open(true);
        for (int i = 0; i < 3; ++i) {
            // Only the first radio has uiVwGroup in its mask and so opens the group; the other two
            // join it. The group field is assigned for all three but counts only where the mask
            // names it.
            uiViewAttrs attributes = placed(i == 0 ? uint32_t(uiVwGroup) : 0u);
            attributes.group = 1;
            uiRdAttrs r{};
            r.mask = uiRdValue;
            r.value = i < 2 ? 1 : 0;  // the first two start selected
            radios[i] = _UIRDC(context, content, &attributes, &r);
            ASSERT_NE(radios[i], nullptr);
            _UIVWMP(context, radios[i]);
        }
        run_waiting();
        // Events from creating and mapping the radios are dropped, so the tests count only what
        // they cause themselves.
        log.seen.clear();
    }

    bool selected(uiView* view) {
        uiRdAttrs a{};
        a.mask = uiRdValue;
        EXPECT_EQ(_UIRDG(context, view, &a), uiOk);
        return a.value != 0;
    }

    bool tabstop(uiView* view) {
        uiViewAttrs a{};
        a.mask = uiVwTabStop;
        EXPECT_EQ(_UIVWG(context, view, &a), uiOk);
        return a.tabstop != 0;
    }
};

// The tab stop travels with the selection: it starts on the first radio and ends on the clicked
// one, so that tabbing into the group reaches the selected radio.
TEST_F(Radios, AClickSelectsOneAndDeselectsTheRestOfItsGroup) {
    EXPECT_TRUE(tabstop(radios[0]));
    EXPECT_FALSE(tabstop(radios[2]));
    click(radios[2]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(selected(radios[i]), i == 2) << i;
        EXPECT_EQ(native_check(radios[i]), i == 2 ? 1 : 0) << i;
        EXPECT_EQ(tabstop(radios[i]), i == 2) << i;
    }
    EXPECT_EQ(log.of(uiOpRadioSelected, radios[2]).size(), 1u);
    // Clicking a selected radio changes nothing and reports nothing.
    click(radios[2]);
    // Counted over all views this time, so it also shows that the radios which lost their
    // selection reported nothing.
    EXPECT_EQ(log.of(uiOpRadioSelected).size(), 1u);
}

// The arrow keys move the selection with the focus through the group, as clicks would, and report each step.
TEST_F(Radios, TheArrowKeysSelectAsTheyMove) {
    // The focus starts in the middle so that there is a neighbour on both sides. Down goes from 1
    // to 2, Up returns to 1, and Left goes on to 0, acting like Up.
    ASSERT_EQ(_UIFST(context, radios[1]), uiOk);
    run_waiting();
    struct Step {
        win::UINT key;
        int now;
    };
    for (const Step& step : {Step{win::VK_DOWN, 2}, Step{win::VK_UP, 1}, Step{win::VK_LEFT, 0}}) {
        win::testing::Key(step.key);
        run_waiting();
        EXPECT_EQ(_UIFSO(context, window), radios[step.now]) << step.key;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(selected(radios[i]), i == step.now) << step.key << ", radio " << i;
        EXPECT_EQ(log.of(uiOpRadioSelected, radios[step.now]).size(), 1u) << step.key;
        // Cleared after each step, so that the expected single report belongs to that key alone.
        log.seen.clear();
    }
}

// Setting a value touches just the one radio; bringing the group into line and reporting is the
// work of _UIRDNO. After the sets radios 0 and 1 are both on, and the notification for 1 turns 0
// off.
TEST_F(Radios, ASetValueLeavesTheGroupAloneUntilANotification) {
    uiRdAttrs off{};
    off.mask = uiRdValue;
    // Radio 1 already starts selected, so it is turned off first to make the following set a real
    // change.
    off.value = 0;
    ASSERT_EQ(_UIRDS(context, radios[1], &off), uiOk);
    uiRdAttrs on = off;
    on.value = 1;
    ASSERT_EQ(_UIRDS(context, radios[1], &on), uiOk);
    EXPECT_TRUE(selected(radios[0]));
    EXPECT_TRUE(selected(radios[1]));
    ASSERT_EQ(_UIRDNO(context, radios[1]), uiOk);
    run_waiting();
    EXPECT_FALSE(selected(radios[0]));
    EXPECT_TRUE(selected(radios[1]));
    EXPECT_EQ(log.of(uiOpRadioSelected, radios[1]).size(), 1u);
    // An unselected radio reports nothing.
    ASSERT_EQ(_UIRDNO(context, radios[2]), uiOk);
    run_waiting();
    EXPECT_TRUE(log.of(uiOpRadioSelected, radios[2]).empty());

    uiRdAttrs flags{};
    // SetUp never sets these two, so the get shows what a radio has when its record leaves them
    // out.
    flags.mask = uiRdAutoTabstop | uiRdAutoCoordinate;
    ASSERT_EQ(_UIRDG(context, radios[1], &flags), uiOk);
    EXPECT_EQ(flags.autotabstop, 2);
    EXPECT_EQ(flags.autocoordinate, 4);
}

TEST_F(Radios, GroupsStopAtTheNextGroupAndAGroupLedByALabelCoordinatesNothing) {
    // A second group after the first: selecting in it leaves the first alone.
    uiViewAttrs attributes = placed(uiVwGroup);
    // With uiVwGroup in the mask this radio opens a new group. The next one is placed without that
    // bit and so belongs to it.
    attributes.group = 1;
    uiRdAttrs r{};
    uiView* second = _UIRDC(context, content, &attributes, &r);
    attributes = placed();
    uiView* third = _UIRDC(context, content, &attributes, &r);
    ASSERT_NE(third, nullptr);
    _UIVWMP(context, second);
    _UIVWMP(context, third);
    run_waiting();
    click(second);
    // Takes the selection from the second radio but must not reach back over the group boundary:
    // radios 0 and 1 stay selected, both of them, just as SetUp left them.
    click(third);
    EXPECT_TRUE(selected(radios[0]));
    EXPECT_TRUE(selected(radios[1]));
    EXPECT_FALSE(selected(second));
    EXPECT_TRUE(selected(third));

    attributes = placed(uiVwGroup);
    attributes.group = 1;
    // The label, not a radio, carries the group bit, so the two radios made after it are in a
    // group led by a label.
    uiView* label = _UILBC(context, content, &attributes, nullptr);
    ASSERT_NE(label, nullptr);
    attributes = placed();
    r.mask = uiRdValue;
    // One radio starts selected and the other is then clicked. In a group led by a radio the first
    // would be deselected; here both end up on.
    r.value = 1;
    uiView* after_label = _UIRDC(context, content, &attributes, &r);
    attributes = placed();
    r.value = 0;
    uiView* clicked = _UIRDC(context, content, &attributes, &r);
    _UIVWMP(context, after_label);
    _UIVWMP(context, clicked);
    run_waiting();
    click(clicked);
    EXPECT_TRUE(selected(after_label));
    EXPECT_TRUE(selected(clicked));
}

struct ColouredToggles : ButtonWindow {
    void SetUp() override { open(true); }
};

TEST_F(ColouredToggles, PaintTheBackgroundTheyWereGiven) {
    // Straight in the window and on a drawn page, as forms are laid out.
    uiView* page = drawn_page(100, 280, 100);
    ASSERT_NE(page, nullptr);
    // Colour channels are 16 bits wide here and 8 bits in the native RGB, so 0xFFFF, 0xC000, 0 is
    // looked for below as 0xFF, 0xC0, 0.
    const int32_t orange = _UIWNFC(context, window, 0xFFFF, 0xC000, 0);
    ASSERT_NE(orange, uiNoColour);
    for (uiView* parent : {content, page}) {
        next_y = 5;
        auto coloured = [&] {
            uiViewAttrs a = placed(uiVwOuterSize | uiVwBgColor);
            // The fixed size keeps the sampled pixel (190, 11) inside the control, half way down
            // and near the right edge, far from the short label at the other end.
            a.outerwd = 200, a.outerht = 22;
            a.bgcolor = static_cast<uint32_t>(orange);
            return a;
        };
        uiViewAttrs box_at = coloured(), radio_at = coloured();
        uiCbAttrs box{};
        box.mask = uiCbLabel;
        box.label = text("Hi");
        uiRdAttrs radio{};
        radio.mask = uiRdLabel;
        radio.label = text("Hi");
        const std::pair<const char*, uiView*> toggles[] = {
            {"checkbox", _UICBC(context, parent, &box_at, &box)},
            {"radio button", _UIRDC(context, parent, &radio_at, &radio)}};
        for (auto [name, view] : toggles) {
            ASSERT_NE(view, nullptr) << name;
            _UIVWMP(context, view);
            run_waiting();
            win::HWND hwnd = _UI0MGVH(context, view);
            win::InvalidateRect(hwnd, nullptr, win::TRUE);
            // UpdateWindow has the invalidated control painted before it returns; otherwise the
            // pixel could be read before the new background is there.
            win::UpdateWindow(hwnd);
            win::HDC dc = win::GetDC(hwnd);
            EXPECT_EQ(win::GetPixel(dc, 190, 11) & 0xFFFFFF, win::RGB(0xFF, 0xC0, 0))
                << name << (parent == page ? " on the drawn page" : " in the window");
            // The check above is an EXPECT, so a wrong colour still gets here and the device
            // context is released.
            win::ReleaseDC(hwnd, dc);
        }
    }
}

TEST_F(ColouredToggles, TakeTheirParentsColoursUnlessTheWindowHasTheThreeDimensionalLook) {
    // A checkbox, a radio button and an empty list on a page coloured orange. Outside the look they take the
    // colours their views have from the page; with it the window layer's own colours stand unless the view was
    // given some: a colour, or a pattern ("solid" fills with the foreground colour). The layer paints toggles
    // on the background colour and lists with the brush, so the pattern is looked for in the list only.
    enum Given { nothing, colour, pattern };
    // One row is one window: with or without the look, and what the controls' records are given.
    // The two expected names are turned into colours further down.
    struct Case {
        uint16_t use3d;
        Given given;
        const char* toggles;  // "page", "face", "own" or nullptr (not looked at)
        const char* list;     // "page", "window", "own" or "foreground"
    } cases[] = {
        {0, nothing, "page", "page"}, {1, nothing, "face", "window"},      {0, colour, "own", "own"},
        {1, colour, "own", "own"},    {0, pattern, nullptr, "foreground"}, {1, pattern, nullptr, "foreground"},
    };
    for (const Case& c : cases) {
        uiWindowAttrs w{};
        w.mask = uiWnSize | uiWnExtension;
        w.wd = 300, w.ht = 200;
        w.extension_mask = uiWnExtUse3D;
        w.use3D = c.use3d;
        // The look is fixed in the window's record, so each case makes its own window and destroys
        // it at the end.
        uiWindow* shown = _UIWNC(context, &w);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(_UIWNSH(context, shown), uiOk);
        // The colours are asked for again in each window: orange for the page, green for a
        // control's own background and blue for its own foreground.
        const int32_t orange = _UIWNFC(context, shown, 0xFFFF, 0xC000, 0);
        const int32_t green = _UIWNFC(context, shown, 0, 0xC000, 0x4000);
        const int32_t blue = _UIWNFC(context, shown, 0, 0, 0xFFFF);
        ASSERT_TRUE(orange != uiNoColour && green != uiNoColour && blue != uiNoColour);
        uiViewAttrs page_at{};
        page_at.mask = uiVwPosition | uiVwOuterSize | uiVwBgColor;
        page_at.outerwd = 280, page_at.outerht = 150;
        page_at.bgcolor = static_cast<uint32_t>(orange);
        uiDnAttrs plain{};
        uiView* page = _UIDNC(context, _UIWNGC(context, shown), &page_at, &plain);
        ASSERT_NE(page, nullptr);
        _UIVWMP(context, page);
        next_y = 5;
        auto at = [&](int16_t height) {
            uiViewAttrs a = placed(uiVwOuterSize);
            a.outerwd = 200, a.outerht = height;
            // With "nothing" given neither branch runs and the record names no colours at all,
            // which is the case that tests what is taken from the page.
            if (c.given == colour) a.mask |= uiVwBgColor, a.bgcolor = static_cast<uint32_t>(green);
            if (c.given == pattern) {
                a.mask |= uiVwFgColor | uiVwBgPattern;
                a.fgcolor = static_cast<uint32_t>(blue);
                a.bgpattern = text("solid");
            }
            return a;
        };
        uiViewAttrs box_at = at(22), radio_at = at(22), list_at = at(60);
        uiCbAttrs box{};
        box.mask = uiCbLabel;
        box.label = text("Hi");
        uiRdAttrs radio{};
        radio.mask = uiRdLabel;
        radio.label = text("Hi");
        // The list stays empty, so a pixel in it shows background and no row.
        uiTlAttrs list{};
        struct Control {
            const char* name;
            uiView* view;
            const char* expected;
        } controls[] = {{"checkbox", _UICBC(context, page, &box_at, &box), c.toggles},
                        {"radio button", _UIRDC(context, page, &radio_at, &radio), c.toggles},
                        {"list", _UITLC(context, page, &list_at, &list), c.list}};
        for (const Control& control : controls) {
            ASSERT_NE(control.view, nullptr) << control.name;
            _UIVWMP(context, control.view);
            run_waiting();
            // The control is made and mapped all the same; only its colour is not looked at.
            if (!control.expected) continue;
            const std::string expected = control.expected;
            // Whatever is none of the four names tested ends in the last branch, the blue
            // foreground colour, so a new name in the table needs a branch of its own.
            const win::COLORREF wanted = expected == "page"     ? win::RGB(0xFF, 0xC0, 0)
                                         : expected == "own"    ? win::RGB(0, 0xC0, 0x40)
                                         : expected == "face"   ? win::GetSysColor(win::COLOR_BTNFACE) & 0xFFFFFF
                                         : expected == "window" ? win::GetSysColor(win::COLOR_WINDOW) & 0xFFFFFF
                                                                : win::RGB(0, 0, 0xFF);
            win::HWND hwnd = _UI0MGVH(context, control.view);
            win::InvalidateRect(hwnd, nullptr, win::TRUE);
            win::UpdateWindow(hwnd);
            win::HDC dc = win::GetDC(hwnd);
            // The lowest control is 22 high and all are 200 wide, so (150, 11) lies inside each of
            // them and to the right of "Hi".
            EXPECT_EQ(win::GetPixel(dc, 150, 11) & 0xFFFFFF, wanted)
                << control.name << ", look " << c.use3d << ", given " << c.given << ": wanted " << expected;
            win::ReleaseDC(hwnd, dc);
        }
        ASSERT_EQ(_UIWND(context, shown), uiOk);
        run_waiting();
    }
}

struct Toggles : ButtonWindow {
    void SetUp() override { open(true); }

    /// A checkbox and a radio button, mapped.
    std::pair<uiView*, uiView*> make() {
        uiViewAttrs box_at = placed(), radio_at = placed();
        uiCbAttrs box{};
        box.mask = uiCbLabel;
        box.label = text("Box");
        uiRdAttrs radio{};
        radio.mask = uiRdLabel;
        radio.label = text("Radio");
        std::pair<uiView*, uiView*> made{_UICBC(context, content, &box_at, &box),
                                         _UIRDC(context, content, &radio_at, &radio)};
        // A view that could not be made is skipped, and the null reaches the caller, which asserts
        // on both halves of the pair.
        for (uiView* view : {made.first, made.second})
            if (view) _UIVWMP(context, view);
        run_waiting();
        return made;
    }

    win::DWORD style_of(uiView* view) {
        return static_cast<win::DWORD>(win::GetWindowLong(_UI0MGVH(context, view), win::GWL_STYLE));
    }
};

// The space bar toggles a focused checkbox and is taken there; a radio leaves it to its window.
TEST_F(Toggles, TheCheckboxTakesTheSpaceBarAndTheRadioLeavesIt) {
    auto [box, radio] = make();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(radio, nullptr);
    uiWindowAttrs keys{};
    keys.mask = uiWnCallback;
    // Sends the window's events to the same log, so that a key the focused control did not take
    // can be seen as uiOpWindowKey.
    keys.callback = log_event;
    keys.userdata = reinterpret_cast<uintptr_t>(&log);
    ASSERT_EQ(_UIWNS(context, window, &keys), uiOk);
    for (auto [view, goes_on] : {std::pair{box, false}, std::pair{radio, true}}) {
        ASSERT_EQ(_UIFST(context, view), uiOk);
        run_waiting();
        log.seen.clear();
        win::testing::Key(win::VK_SPACE, " ");
        run_waiting();
        // Both end up checked. What tells them apart is the next line: whether the window saw the
        // key as well.
        EXPECT_EQ(native_check(view), 1) << (view == box ? "checkbox" : "radio");
        EXPECT_EQ(!log.of(uiOpWindowKey).empty(), goes_on) << (view == box ? "checkbox" : "radio");
    }
}

// In a right-to-left application a new reading order puts the box on the other side of the text.
TEST_F(Toggles, TurnTheirBoxToTheReadingOrder) {
    uiAppAttrs layout{};
    layout.mask = uiAppLayoutOrder;
    layout.layout_order = uiOrderRightToLeft;
    // The application's order is set before the controls are made, so they are created under it.
    ASSERT_EQ(_UIAPS(context, &layout), uiOk);
    auto [box, radio] = make();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(radio, nullptr);
    for (uiView* view : {box, radio}) {
        // Starting and ending with right to left makes the style change in both directions on a
        // control that already exists.
        for (uint16_t order : {uiOrderRightToLeft, uiOrderLeftToRight, uiOrderRightToLeft}) {
            uiViewAttrs turned{};
            turned.mask = uiVwExtension;
            turned.extension_mask = uiVwExtDirection;
            turned.direction = order;
            ASSERT_EQ(_UIVWS(context, view, &turned), uiOk);
            const win::DWORD style = style_of(view);
            EXPECT_EQ((style & win::BS_LEFTTEXT) != 0, order == uiOrderRightToLeft) << order;
            // Turning the control must leave its type bits alone. These are the plain types, not
            // the automatic ones, so Windows does not change the check mark by itself on a click.
            EXPECT_EQ(style & win::BS_TYPEMASK, view == box ? win::BS_CHECKBOX : win::BS_RADIOBUTTON);
        }
    }
}

}  // namespace

namespace {

// What a control takes from the view it is made in: its font and, from its own record, its reading order,
// both there when its native window is made.
struct NewControls : ButtonWindow {
    void SetUp() override { open(true); }

    static constexpr win::DWORD toggle_right_to_left = 0x6020, label_right_to_left = 0x8000;

    struct Made {
        const char* name;
        uiView* view;
        win::DWORD right_to_left_style;
    };
    // The generic record is copied for each control because creating can write into it, as the
    // font test shows for _UIVWZNEW. The three share one position, which does no harm since only
    // their attributes are read.
    std::vector<Made> make_all(uiView* parent, uiViewAttrs generic) {
        uiCbAttrs box{};
        box.mask = uiCbLabel;
        box.label = text("Box");
        uiRdAttrs radio{};
        radio.mask = uiRdLabel;
        radio.label = text("Radio");
        uiLbAttrs label{};
        label.mask = uiLbLabel;
        label.label = text("Label");
        uiViewAttrs a = generic, b = generic, c = generic;
        return {{"checkbox", _UICBC(context, parent, &a, &box), toggle_right_to_left},
                {"radio button", _UIRDC(context, parent, &b, &radio), toggle_right_to_left},
                {"label", _UILBC(context, parent, &c, &label), label_right_to_left}};
    }
    win::LRESULT native_font(uiView* view) { return win::SendMessage(_UI0MGVH(context, view), win::WM_GETFONT, 0, 0); }
};

TEST_F(NewControls, TakeTheFontOfTheViewTheyAreMadeIn) {
    uiFontSpec spec{};
    spec.mask = uiFnFace | uiFnSize;
    spec.face = text("DejaVu Sans");
    spec.size = 1800;
    uiFont* font = _UIFNLK(context, &spec);
    ASSERT_NE(font, nullptr);
    uiView* page = drawn_page(0, 280, 200);
    ASSERT_NE(page, nullptr);
    uiViewAttrs set{};
    set.mask = uiVwFont;
    set.font = font;
    ASSERT_EQ(_UIVWS(context, page, &set), uiOk);
    // One control given the font outright shows what the native window holds for it.
    uiViewAttrs given = placed(uiVwFont);
    given.font = font;
    uiLbAttrs label{};
    label.mask = uiLbLabel;
    label.label = text("Given");
    uiView* reference = _UILBC(context, page, &given, &label);
    ASSERT_NE(reference, nullptr);
    const win::LRESULT shown = native_font(reference);
    // WM_GETFONT answers 0 for a control that uses the system font; with that as reference the
    // comparisons below would prove nothing.
    ASSERT_NE(shown, 0);
    for (const Made& made : make_all(page, placed())) {
        ASSERT_NE(made.view, nullptr) << made.name;
        EXPECT_EQ(native_font(made.view), shown) << made.name;
        uiViewAttrs got{};
        got.mask = uiVwFont;
        // The toolkit must report the inherited font as well, not just pass it on to the native
        // window.
        ASSERT_EQ(_UIVWG(context, made.view, &got), uiOk);
        EXPECT_EQ(got.font, font) << made.name;
    }

    // A class's own create sees it in its record: the parent's font, unless the record names one.
    uiViewAttrs record{};
    // No font is named, so the call adds both the mask bit and the page's font to this record.
    record.mask = uiVwPosition;
    uiView* bare = _UIVWZNEW(context, nullptr, page, &record, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(record.mask & uiVwFont);
    EXPECT_EQ(record.font, font);
    _UIVWZFREE(context, bare, 1);
    uiViewAttrs named{};
    named.mask = uiVwFont;
    // The mask bit decides, not the pointer: a null font that is named counts as given and is not
    // replaced by the parent's.
    named.font = nullptr;
    bare = _UIVWZNEW(context, nullptr, page, &named, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(named.font, nullptr);
    _UIVWZFREE(context, bare, 1);
}

// The record's own direction comes first, then the parent's. The last row shows that the parent
// also outweighs the application: the application is right to left, the page left to right, and
// the controls follow the page.
TEST_F(NewControls, AreMadeInTheReadingOrderTheirRecordGives) {
    uiAppAttrs order{};
    order.mask = uiAppLayoutOrder;
    order.layout_order = uiOrderRightToLeft;
    ASSERT_EQ(_UIAPS(context, &order), uiOk);
    struct Case {
        uint16_t parent_direction, given;  // 0: the record gives none
        bool right_to_left;
    };
    const Case cases[] = {
        {uiOrderLeftToRight, uiOrderRightToLeft, true},
        {uiOrderRightToLeft, uiOrderLeftToRight, false},
        {uiOrderRightToLeft, 0, true},
        {uiOrderLeftToRight, 0, false},
    };
    for (const Case& c : cases) {
        uiView* page = drawn_page(0, 280, 200);
        ASSERT_NE(page, nullptr);
        uiViewAttrs parent_order{};
        parent_order.mask = uiVwExtension;
        parent_order.extension_mask = uiVwExtDirection;
        parent_order.direction = c.parent_direction;
        ASSERT_EQ(_UIVWS(context, page, &parent_order), uiOk);
        next_y = 5;
        // Without the mask bit the extension fields assigned below do not count, which is how a 0
        // in the table comes to mean that no order was given.
        uiViewAttrs generic = placed(c.given ? uint32_t{uiVwExtension} : 0u);
        generic.extension_mask = uiVwExtDirection;
        generic.direction = c.given;
        for (const Made& made : make_all(page, generic)) {
            ASSERT_NE(made.view, nullptr) << made.name;
            const auto style =
                static_cast<win::DWORD>(win::GetWindowLong(_UI0MGVH(context, made.view), win::GWL_STYLE));
            // The toggles' mask 0x6020 has three bits, and all of them must be set to count as
            // right to left.
            EXPECT_EQ((style & made.right_to_left_style) == made.right_to_left_style, c.right_to_left)
                << made.name << " in " << c.parent_direction << " given " << c.given;
        }
        ASSERT_EQ(_UIVWD(context, page), uiOk);
        run_waiting();
    }
}

TEST_F(NewControls, StandOnTheWindowColourInAThreeDimensionalWindow) {
    uiWindowAttrs attributes{};
    attributes.mask = uiWnSize | uiWnExtension;
    attributes.wd = 300, attributes.ht = 260;
    attributes.extension_mask = uiWnExtUse3D;
    attributes.use3D = 1;
    ASSERT_EQ(_UIWND(context, window), uiOk);
    // The new window goes into the fixture's own members, and content with it below, so that the
    // helpers work on this window from here on.
    window = _UIWNC(context, &attributes);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    content = _UIWNGC(context, window);
    const win::COLORREF white = win::GetSysColor(win::COLOR_WINDOW);
    // Multiplying by 257 spreads an 8-bit channel over 16 bits: 255 becomes 65535 and 192 (0xC0)
    // becomes 0xC0C0.
    const int32_t window_colour =
        _UIWNFC(context, window, win::GetRValue(white) * 257, win::GetGValue(white) * 257, win::GetBValue(white) * 257);
    ASSERT_NE(window_colour, uiNoColour);
    auto background = [&](uiView* view) {
        uiViewAttrs got{};
        got.mask = uiVwBgColor;
        EXPECT_EQ(_UIVWG(context, view, &got), uiOk);
        return static_cast<int32_t>(got.bgcolor);
    };
    const int32_t face = background(content);
    // If the two colours were the same, the checks below could not tell which one a control had
    // taken.
    ASSERT_NE(face, window_colour);
    // The label shows the dialog behind it; a plain page keeps it for what is drawn on it.
    std::vector<Made> made = make_all(content, placed());
    for (const Made& m : made) {
        ASSERT_NE(m.view, nullptr) << m.name;
        EXPECT_EQ(background(m.view), std::string(m.name) == "label" ? face : window_colour) << m.name;
    }
    uiView* page = drawn_page(150, 200, 100);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(background(page), face);
    // In a window without the look they keep their parent's background.
    attributes.use3D = 0;
    uiWindow* plain = _UIWNC(context, &attributes);
    ASSERT_NE(plain, nullptr);
    uiView* plain_content = _UIWNGC(context, plain);
    for (const Made& m : make_all(plain_content, placed())) {
        ASSERT_NE(m.view, nullptr) << m.name;
        EXPECT_EQ(background(m.view), background(plain_content)) << m.name;
    }
    // The fixture's window member still holds the other window, so this one is destroyed here.
    EXPECT_EQ(_UIWND(context, plain), uiOk);
}

}  // namespace
