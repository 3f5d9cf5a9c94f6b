/*
 * Drives push buttons, labels and other labelled controls through the public calls, then compares
 * the native windows, the reported attributes and the logged events with what is expected. Most
 * fixtures open a window, make their views under its content and map them; the last one instead
 * supplies the records with which the window system starts. Input is synthetic, and run_waiting
 * lets its events reach the log before a check reads it. The log keeps growing during a test, so a
 * test clears it before the action whose events it counts.
 */
#include <cstring>
#include <utility>
#include <vector>

#include <viewkit/lists.h>
#include <viewkit/views.h>

#include <platform/window/gdi.h>

#include "buttons_fixture.h"

namespace {

struct PushButtons : ButtonWindow {
    void SetUp() override { open(true); }

    // Makes and maps a button, or returns null if creation fails. The mask names both flags, so a
    // false is set explicitly too. The eventmode counts only when more_mask has uiVwEventMode.
    uiView* button(const char* label, bool isdefault, bool iscancel, uint32_t more_mask = 0, uint16_t eventmode = 0) {
        uiViewAttrs attributes = placed(more_mask);
        attributes.eventmode = eventmode;
        uiPbAttrs a{};
        a.mask = uiPbLabel | uiPbIsDefault | uiPbIsCancel;
        a.label = text(label);
        a.isdefault = isdefault;
        a.iscancel = iscancel;
        uiView* view = _UIPBC(context, content, &attributes, &a);
        if (view) _UIVWMP(context, view);
        // Mapping is reported by an event, and handling that event is what makes the window choose
        // its default and cancel buttons again.
        run_waiting();
        return view;
    }

    // Names no target window, so a test first puts the focus where the key should go.
    void key(win::UINT code) {
        win::testing::Key(code);
        run_waiting();
    }
};

TEST_F(PushButtons, TheFirstMappedEnabledFlaggedButtonIsTheDefaultOrCancelButton) {
    uiViewAttrs attributes = placed();
    // A checkbox holds the focus because a focused push button would take Enter for itself and
    // hide which one is the default.
    uiView* focus = _UICBC(context, content, &attributes, nullptr);
    _UIVWMP(context, focus);
    uiView* first = button("First", true, false);
    // Flagged as both, so it serves as the cancel button at once and as the default whenever the
    // first drops out.
    uiView* second = button("Second", true, true);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(_UIFST(context, focus), uiOk);
    run_waiting();
    // Which button Enter and Escape press while the focus is elsewhere.
    auto pressed_by = [&](win::UINT code) -> uiView* {
        log.seen.clear();
        key(code);
        auto presses = log.of(uiOpButtonActivated);
        // Null stands for no press and also for more than one, so a double press fails the
        // comparison with a button.
        return presses.size() == 1 ? presses[0].view : nullptr;
    };
    EXPECT_EQ(pressed_by(win::VK_RETURN), first);
    EXPECT_EQ(pressed_by(win::VK_ESCAPE), second);
    _UIVWUN(context, first);
    // The choice is made again when the unmap event is handled, so the key must wait for that.
    run_waiting();
    EXPECT_EQ(pressed_by(win::VK_RETURN), second);
    _UIVWMP(context, first);
    run_waiting();
    // Mapped again, the first button wins back its place, since the tree order decides and not the
    // order of mapping.
    EXPECT_EQ(pressed_by(win::VK_RETURN), first);
    uiViewAttrs disabled{};
    disabled.mask = uiVwEnabled;
    disabled.enabled = 0;
    // Disabling has the same effect as unmapping, though the button stays visible.
    ASSERT_EQ(_UIVWS(context, first, &disabled), uiOk);
    run_waiting();
    EXPECT_EQ(pressed_by(win::VK_RETURN), second);
    uiPbAttrs not_cancel{};
    // The mask names the cancel flag and the zeroed record gives it as 0. The default flag is not
    // named and stays set.
    not_cancel.mask = uiPbIsCancel;
    // Setting a flag makes the window choose again within the call, so no events need to be served
    // before the key.
    ASSERT_EQ(_UIPBS(context, second, &not_cancel), uiOk);
    EXPECT_EQ(pressed_by(win::VK_ESCAPE), nullptr);
    // A destroyed default button is no longer pressed.
    ASSERT_EQ(_UIVWD(context, second), uiOk);
    run_waiting();
    // The first button is still disabled from above, so with the second destroyed no flagged
    // button qualifies.
    EXPECT_EQ(pressed_by(win::VK_RETURN), nullptr);
}

TEST_F(PushButtons, EnterPressesTheFocusedButtonElseTheDefaultAndEscapeTheCancelButton) {
    uiView* other = button("Other", false, false);
    uiView* fallback = button("Fallback", true, false);
    uiView* cancel = button("Cancel", false, true);
    ASSERT_NE(cancel, nullptr);
    // The focus goes to the button without flags, so Enter has to choose between it and the
    // default one.
    ASSERT_EQ(_UIFST(context, other), uiOk);
    run_waiting();
    log.seen.clear();
    key(win::VK_RETURN);
    EXPECT_EQ(log.of(uiOpButtonActivated, other).size(), 1u);
    EXPECT_TRUE(log.of(uiOpButtonActivated, fallback).empty());
    log.seen.clear();
    key(win::VK_ESCAPE);
    EXPECT_EQ(log.of(uiOpButtonActivated, cancel).size(), 1u);
    // Counts presses over all views, so the focused button must not have reacted to Escape as
    // well.
    EXPECT_EQ(log.of(uiOpButtonActivated).size(), 1u);
}

TEST_F(PushButtons, ReportClicksUnlessTheirInputGoesToTheToolkitOnly) {
    uiView* normal = button("Normal", false, false);
    // In callback mode the button's event function does not pass the activation on to the client,
    // so the click leaves no entry in the log.
    uiView* quiet = button("Quiet", false, false, uiVwEventMode, uiEventModeCallback);
    ASSERT_NE(quiet, nullptr);
    log.seen.clear();
    click(normal);
    click(quiet);
    EXPECT_EQ(log.of(uiOpButtonActivated, normal).size(), 1u);
    EXPECT_TRUE(log.of(uiOpButtonActivated, quiet).empty());

    uiPbAttrs got{};
    got.mask = uiPbLabel | uiPbIsDefault | uiPbIsCancel;
    ASSERT_EQ(_UIPBG(context, normal, &got), uiOk);
    // Built from the reported length, so the check covers that length as well as the characters.
    EXPECT_EQ(std::string(got.label.text, static_cast<std::size_t>(got.label.length)), "Normal");
    EXPECT_EQ(got.isdefault, 0);
    // Frees the label that _UIPBG exported; the mask still names it.
    _UIPBF(context, &got);
    // Both records may be null: the button is made with its defaults and an empty label.
    uiView* none = _UIPBC(context, content, nullptr, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(native_text(none), "");
}

struct Labels : ButtonWindow {
    void SetUp() override { open(true); }

    // Makes and maps a label, or returns null if creation fails. The more_mask names further
    // fields but gives them no values; a test that needs particular ones sets them afterwards.
    uiView* label(uiLbAttrs* a, uint32_t more_mask = 0) {
        uiViewAttrs attributes = placed(more_mask);
        uiView* view = _UILBC(context, content, &attributes, a);
        if (view) _UIVWMP(context, view);
        run_waiting();
        return view;
    }
};

// A label with a fill pattern paints its ground in the pattern, in its foreground and background colours.
TEST_F(Labels, PaintTheirFillPattern) {
    uiLbAttrs a{};
    a.mask = uiLbLabel;
    // Empty, so the pixels read below belong to the ground and not to a letter.
    a.label = text("");
    uiView* view = label(&a);
    ASSERT_NE(view, nullptr);
    uiViewAttrs pattern{};
    pattern.mask = uiVwBgPattern | uiVwOuterSize;
    pattern.outerwd = 40, pattern.outerht = 20;
    pattern.bgpattern = text("gray50");
    ASSERT_EQ(_UIVWS(context, view, &pattern), uiOk);
    run_waiting();
    win::HWND hwnd = _UI0MGVH(context, view);
    win::InvalidateRect(hwnd, nullptr, win::TRUE);
    // Paints at once. Without this the pixels could be read before the new pattern is drawn.
    win::UpdateWindow(hwnd);
    win::HDC dc = win::GetDC(hwnd);
    // Two neighbours in one row, which a half-tone gives different colours. The mask keeps the
    // three colour bytes.
    const win::COLORREF left = win::GetPixel(dc, 4, 4) & 0xFFFFFF, right = win::GetPixel(dc, 5, 4) & 0xFFFFFF;
    win::ReleaseDC(hwnd, dc);
    EXPECT_NE(left, right) << "neighbours of a half-tone differ";
}

TEST_F(Labels, GiveTheirTextBackTerminatedAndWhole) {
    uiLbAttrs a{};
    a.mask = uiLbLabel;
    a.label = text("R&D: \xC3\xA9t\xC3\xA9");
    uiView* view = label(&a);
    ASSERT_NE(view, nullptr);
    win::HWND hwnd = _UI0MGVH(context, view);
    // The native text doubles the ampersand, because a single one would mark a mnemonic. It has 11
    // bytes: 6 up to the space, then 2 for each é and 1 for the t.
    const std::string stored = "R&&D: \xC3\xA9t\xC3\xA9";
    // The length counts bytes, without the terminator.
    EXPECT_EQ(win::SendMessage(hwnd, win::WM_GETTEXTLENGTH, 0, 0), static_cast<win::LRESULT>(stored.size()));
    struct Case {
        int size;
        std::string expected;
    } cases[] = {{1, ""}, {4, "R&&"}, {8, "R&&D: "}, {9, "R&&D: \xC3\xA9"}, {40, stored}};
    // The size includes the terminator. Size 4 leaves room for "R&&". Size 8 leaves 7 bytes, the
    // last of which would be half of the first é, so the text stops after 6; size 9 has room for
    // that é.
    for (const Case& c : cases) {
        char buffer[64];
        // Filled with a visible character, so that a missing terminator or a write past the size
        // shows up.
        std::memset(buffer, 'x', sizeof buffer);
        win::SendMessage(hwnd, win::WM_GETTEXT, static_cast<win::WPARAM>(c.size),
                         reinterpret_cast<win::LPARAM>(buffer));
        EXPECT_EQ(std::string(buffer), c.expected) << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << c.size;  // nothing written past the given size
    }
    uiLbAttrs got{};
    got.mask = uiLbLabel | uiLbAlignment;
    ASSERT_EQ(_UILBG(context, view, &got), uiOk);
    // The client gets its own text back, with the single ampersand.
    EXPECT_EQ(std::string(got.label.text, static_cast<std::size_t>(got.label.length)), "R&D: \xC3\xA9t\xC3\xA9");
    // No alignment was given, so this is the one a label starts with.
    EXPECT_EQ(got.alignment, uiLbLeading);
    _UILBF(context, &got);
}

// A label takes the extent of its text, its border round it, and answers a geometry request with that
// whatever was proposed.
TEST_F(Labels, AnswerAGeometryRequestWithTheirTextWhateverIsProposed) {
    // Runs without a border and with one. The inside should come out the same for both, and the
    // answers should differ by the frame.
    for (uint16_t border : {0, 1}) {
        uiLbAttrs a{};
        a.mask = uiLbLabel;
        a.label = text("Sized");
        uiViewAttrs attributes = placed(uiVwBorderUse);
        attributes.borderuse = border;
        uiView* view = _UILBC(context, content, &attributes, &a);
        ASSERT_NE(view, nullptr);
        // The extent of the text in the font that the label shows, the one its window holds.
        const auto font = static_cast<win::HGDIOBJ>(win::SendMessage(_UI0MGVH(context, view), win::WM_GETFONT, 0, 0));
        ASSERT_NE(font, win::HGDIOBJ{});
        win::HDC dc = win::GetDC(0);
        win::HGDIOBJ previous = win::SelectObject(dc, font);
        win::SIZE extent{};
        // Measures the text on its own, so the expected size does not come from the label's code.
        win::GetTextExtentPoint(dc, "Sized", 5, &extent);
        // The earlier font goes back before the context is released, so the label's font is not
        // left selected in it.
        win::SelectObject(dc, previous);
        win::ReleaseDC(0, dc);
        // Made without a size, its inside is its text.
        uiViewAttrs inner{};
        inner.mask = uiVwInnerSize;
        ASSERT_EQ(_UIVWG(context, view, &inner), uiOk);
        EXPECT_EQ(inner.innerwd, extent.cx) << "border " << border;
        EXPECT_EQ(inner.innerht, extent.cy) << "border " << border;
        // A border of 1 takes one pixel on both sides. A text 30 wide is thus answered with 32.
        const int frame = border ? 2 : 0;
        // Proposes nothing, then more than the text needs, then less. The answer must not follow
        // any of them.
        for (auto [width, height] : {std::pair<int16_t, int16_t>{0, 0}, {300, 80}, {4, 3}}) {
            uiViewGeometry g{};
            g.width = width, g.height = height;
            ASSERT_EQ(_UIVWGR(context, view, &g), uiOk);
            // Even places of the answer hold widths and odd ones heights. Both pairs must give the
            // same size.
            for (int i : {0, 2}) EXPECT_EQ(g.answer[i], extent.cx + frame) << width << " border " << border;
            for (int i : {1, 3}) EXPECT_EQ(g.answer[i], extent.cy + frame) << height << " border " << border;
        }
    }
}

// A press on a label or on a drawn page (views that take no focus from it) puts away a dropped-down list.
TEST_F(Labels, APressPutsAwayTheDroppedListOfTheActiveWindow) {
    ASSERT_EQ(_UIWNRA(context, window), uiOk);
    // The strings point at literals and are not copied here; the vector has to outlive the
    // creation call that reads it.
    std::vector<uiString> items{text("north"), text("south")};
    uiPlAttrs list{};
    list.mask = uiPlItems;
    list.itemcnt = static_cast<uint16_t>(items.size());
    list.items = items.data();
    uiViewAttrs place = placed(uiVwOuterSize);
    place.outerwd = 120, place.outerht = 24;
    uiView* pop = _UIPLC(context, content, &place, &list);
    ASSERT_NE(pop, nullptr);
    _UIVWMP(context, pop);
    uiLbAttrs a{};
    a.mask = uiLbLabel;
    a.label = text("Press");
    uiView* pressed_label = label(&a);
    uiView* page = drawn_page(150, 100, 60);
    ASSERT_NE(pressed_label, nullptr);
    ASSERT_NE(page, nullptr);
    // The list's control has the focus before its list is dropped down.
    ASSERT_EQ(_UIFST(context, pop), uiOk);
    run_waiting();
    const win::HWND combo = _UI0MGVH(context, pop);
    for (uiView* view : {pressed_label, page}) {
        SCOPED_TRACE(view == page ? "drawn page" : "label");
        win::SendMessage(combo, win::CB_SHOWDROPDOWN, win::TRUE, 0);
        // Confirms that the list is open; otherwise the check after the press would pass without
        // proving anything.
        ASSERT_NE(win::SendMessage(combo, win::CB_GETDROPPEDSTATE, 0, 0), 0);
        // Sent straight to the view's window, so the list closes in answer to this press and not
        // to a change of focus made by the test.
        win::SendMessage(_UI0MGVH(context, view), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(3, 3));
        EXPECT_EQ(win::SendMessage(combo, win::CB_GETDROPPEDSTATE, 0, 0), 0);
        // Ends the press, so the next view starts with the button up.
        win::SendMessage(_UI0MGVH(context, view), win::WM_LBUTTONUP, 0, win::MAKELPARAM(3, 3));
        run_waiting();
        // Puts the focus back on the list's control for the next round.
        ASSERT_EQ(_UIFST(context, pop), uiOk);
        run_waiting();
    }
}

// In a right-to-left application a label at its leading edge moves its text when its reading order turns.
TEST_F(Labels, DrawTheirTextAgainWhenTheReadingOrderTurns) {
    // Set before the label is made, so that the label is created in a right-to-left application.
    uiAppAttrs layout{};
    layout.mask = uiAppLayoutOrder;
    layout.layout_order = uiOrderRightToLeft;
    ASSERT_EQ(_UIAPS(context, &layout), uiOk);
    uiLbAttrs a{};
    a.mask = uiLbLabel;
    a.label = text("WWW");
    uiView* view = label(&a, uiVwOuterSize | uiVwExtension);
    ASSERT_NE(view, nullptr);
    uiViewAttrs size{};
    size.mask = uiVwOuterSize | uiVwExtension;
    size.outerwd = 200, size.outerht = 20;
    size.extension_mask = uiVwExtDirection;
    // Begins against the application's order, with the text at the left, so that the later turn
    // has to move it.
    size.direction = uiOrderLeftToRight;
    ASSERT_EQ(_UIVWS(context, view, &size), uiOk);
    run_waiting();
    win::HWND hwnd = _UI0MGVH(context, view);
    win::UpdateWindow(hwnd);
    // The first column from the left that holds a dark pixel of the text.
    auto first_dark_column = [&] {
        win::HDC dc = win::GetDC(hwnd);
        // Remains -1 when no dark pixel is found, which also ends up as a failure in the checks
        // below.
        int found = -1;
        for (int x = 0; x < 200 && found < 0; ++x)
            for (int y = 0; y < 20; ++y)
                if ((win::GetPixel(dc, x, y) & 0xFF) < 0x80) {
                    // The low byte is the red part of the colour. Dark text falls below 0x80 and a
                    // light ground does not.
                    found = x;
                    break;
                }
        win::ReleaseDC(hwnd, dc);
        return found;
    };
    const int left = first_dark_column();
    // Fails here if the label painted no text, as -1 would otherwise pass the next check.
    ASSERT_GE(left, 0);
    // 100 is half of the label's width, so the text starts in the left half.
    EXPECT_LT(left, 100);
    uiViewAttrs turned{};
    turned.mask = uiVwExtension;
    turned.extension_mask = uiVwExtDirection;
    // Changes the direction and no size, so a resize cannot be what causes the redraw.
    turned.direction = uiOrderRightToLeft;
    ASSERT_EQ(_UIVWS(context, view, &turned), uiOk);
    run_waiting();
    // Paints only what has been marked invalid. The test does not invalidate the window itself, so
    // the text moves just if the label did so when its direction turned.
    win::UpdateWindow(hwnd);
    EXPECT_GT(first_dark_column(), 100);
}

TEST_F(Labels, ReportTheCharacterWidthTheyWereGivenAndTakeNoChildrenOrFocus) {
    uiLbAttrs a{};
    // No text is given, just a width in characters.
    a.mask = uiLbCharWidth;
    a.cwidth = 12;
    uiView* view = label(&a);
    ASSERT_NE(view, nullptr);
    uiLbAttrs got{};
    got.mask = uiLbCharWidth;
    ASSERT_EQ(_UILBG(context, view, &got), uiOk);
    EXPECT_EQ(got.cwidth, 12);
    a.cwidth = 30;
    ASSERT_EQ(_UILBS(context, view, &a), uiOk);
    ASSERT_EQ(_UILBG(context, view, &got), uiOk);
    // The second width replaces the first, so the value follows later changes and is not fixed at
    // creation.
    EXPECT_EQ(got.cwidth, 30);
    // A width between two whole numbers of characters has none.
    uiViewAttrs size{};
    size.mask = uiVwInnerSize;
    ASSERT_EQ(_UIVWG(context, view, &size), uiOk);
    // One pixel more than the 30 characters take, and so no whole number of them.
    size.innerwd += 1;
    ASSERT_EQ(_UIVWS(context, view, &size), uiOk);
    ASSERT_EQ(_UILBG(context, view, &got), uiOk);
    EXPECT_EQ(got.cwidth, 0);

    // A label refuses a child: creation under it returns null.
    EXPECT_EQ(_UIPBC(context, view, nullptr, nullptr), nullptr);
    uiViewAttrs focus{};
    focus.mask = uiVwNavigable | uiVwTabStop;
    // Asks for both properties, neither of which the test has set, so the zeros are a label's own.
    ASSERT_EQ(_UIVWG(context, view, &focus), uiOk);
    EXPECT_EQ(focus.navigable, 0);
    EXPECT_EQ(focus.tabstop, 0);
}

}  // namespace

namespace {

// Runs the same checks over several kinds of control through one creation signature.
struct LabelledControls : ButtonWindow {
    void SetUp() override { open(true); }

    using Create = uiView* (*)(yvContext*, uiView*, uiViewAttrs*, const char*);
    // The name appears in failure messages, to tell which control a loop had reached.
    struct Family {
        const char* name;
        Create create;
    };
    // The lambdas capture nothing, so they convert to plain function pointers and can sit in a
    // constant.
    static constexpr Family checkbox{"checkbox", [](yvContext* c, uiView* p, uiViewAttrs* g, const char* l) {
                                         uiCbAttrs a{};
                                         a.mask = uiCbLabel;
                                         a.label = text(l);
                                         return _UICBC(c, p, g, &a);
                                     }};
    static constexpr Family radio{"radio", [](yvContext* c, uiView* p, uiViewAttrs* g, const char* l) {
                                      uiRdAttrs a{};
                                      a.mask = uiRdLabel;
                                      a.label = text(l);
                                      return _UIRDC(c, p, g, &a);
                                  }};
    static constexpr Family push_button{"push button", [](yvContext* c, uiView* p, uiViewAttrs* g, const char* l) {
                                            uiPbAttrs a{};
                                            a.mask = uiPbLabel;
                                            a.label = text(l);
                                            return _UIPBC(c, p, g, &a);
                                        }};

    // Uses EXPECT because a function that returns a value cannot use ASSERT. After a failed call
    // the sizes are those of the zeroed record.
    uiViewAttrs sizes(uiView* view) {
        uiViewAttrs a{};
        a.mask = uiVwInnerSize | uiVwOuterSize;
        EXPECT_EQ(_UIVWG(context, view, &a), uiOk);
        return a;
    }
};

// A mnemonic given at creation marks the label the control starts with.
TEST_F(LabelledControls, MarkTheMnemonicTheyAreCreatedWith) {
    for (const Family& family : {checkbox, radio, push_button}) {
        uiViewAttrs attributes = placed(uiVwMnemonic);
        attributes.mnemonic = 'p';
        uiView* view = family.create(context, content, &attributes, "Apply");
        ASSERT_NE(view, nullptr) << family.name;
        // The marker goes before the first of the two p's.
        EXPECT_EQ(native_text(view), "A&pply") << family.name;
    }
}

// The marker goes before the character that is the mnemonic, else before the first that is it but for case.
TEST_F(LabelledControls, MarkTheCharacterThatIsTheMnemonicBeforeOneOfAnotherCase) {
    const struct {
        const char* label;
        // Holds the character's UTF-8 bytes as one number: 0xC389 is the capital É, C3 89, and
        // 0xC3A9 the small é, C3 A9.
        uint32_t mnemonic;
        const char* shown;
    } cases[] = {
        {"an Apple", 'A', "an &Apple"},          {"an apple", 'A', "&an apple"},
        {"R&D dept", 'd', "R&&D &dept"},         {"caf\xC3\xA9 CAF\xC3\x89", 0xC389, "caf\xC3\xA9 CAF&\xC3\x89"},
        {"CAF\xC3\x89", 0xC3A9, "CAF&\xC3\x89"}, {"none", 'x', "none"},
    };
    // One checkbox serves for all cases, so a marker left over from the case before would show as
    // well.
    uiViewAttrs attributes = placed();
    uiView* view = checkbox.create(context, content, &attributes, "");
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        uiCbAttrs a{};
        a.mask = uiCbLabel;
        a.label = text(c.label);
        // Sets the label while the mnemonic of the previous case is still in force. The text is
        // read after the new mnemonic, which must mark the label afresh. In "R&D dept" the d of
        // "dept" gets the marker, since the D before it differs in case.
        ASSERT_EQ(_UICBS(context, view, &a), uiOk);
        uiViewAttrs mnemonic{};
        mnemonic.mask = uiVwMnemonic;
        mnemonic.mnemonic = c.mnemonic;
        ASSERT_EQ(_UIVWS(context, view, &mnemonic), uiOk);
        EXPECT_EQ(native_text(view), c.shown) << c.label;
    }
}

// A geometry request through the core is answered with the size the control takes by itself, border and all.
TEST_F(LabelledControls, AnswerAGeometryRequestWithTheSizeTheyTakeByThemselves) {
    for (const Family& family : {checkbox, radio, push_button}) {
        for (uint16_t border : {0, 1}) {
            uiViewAttrs attributes = placed(uiVwBorderUse);
            attributes.borderuse = border;
            uiView* view = family.create(context, content, &attributes, "Sized");
            ASSERT_NE(view, nullptr) << family.name;
            // Zeroed, so the request proposes no size and the control answers from its own needs.
            uiViewGeometry g{};
            ASSERT_EQ(_UIVWGR(context, view, &g), uiOk) << family.name;
            // The outer size includes the border, as the answer does.
            const uiViewAttrs taken = sizes(view);
            EXPECT_EQ(g.answer[0], taken.outerwd) << family.name << " border " << border;
            EXPECT_EQ(g.answer[1], taken.outerht) << family.name << " border " << border;
        }
    }
}

// The natural size is what the inside of a control needs: a border goes round it.
TEST_F(LabelledControls, PutTheirBorderRoundTheirNaturalSize) {
    // The push button is left out, because its natural size does not count a border.
    for (const Family& family : {checkbox, radio}) {
        uiViewAttrs plain = placed();
        uiView* unframed = family.create(context, content, &plain, "Framed");
        uiViewAttrs bordered = placed(uiVwBorderUse);
        bordered.borderuse = 1;
        uiView* framed = family.create(context, content, &bordered, "Framed");
        ASSERT_NE(unframed, nullptr) << family.name;
        ASSERT_NE(framed, nullptr) << family.name;
        const uiViewAttrs natural = sizes(unframed), round = sizes(framed);
        // Without a border the outside equals the inside, so this compares the two insides. A
        // radio with a text 40 wide has 65 inside in both, and the framed one measures 67 outside.
        EXPECT_EQ(round.innerwd, natural.outerwd) << family.name;
        EXPECT_EQ(round.innerht, natural.outerht) << family.name;
    }
}

}  // namespace

namespace {

/// Documents as top-level windows, with a label of the client's for the root frame's status bar.
struct AStatusLabel : StartedWindowSystem {
    // The records are members because they point to one another and the returned pointer must stay
    // valid after the function ends.
    uiLbAttrs label{};
    uiWindowAttrs root{};
    uiWsAttrs frame{};

    // Links the chain from the inside out: the frame's attributes point to the root window's, and
    // those name the label class and its attributes.
    const uiWsAttrs* window_system_attributes() override {
        label.mask = uiLbLabel;
        label.label = {const_cast<char*>("Ready"), -1, 0};
        root.mask = uiWnExtension;
        root.extension_mask = uiWnExtStatusType | uiWnExtStatusClass;
        root.statustype = 2;
        // The class decides how the attributes pointer on the next line is read, so it must be the
        // label's, matching the type of that record.
        root.statusclass.view_class = _UILBVC(context);
        root.statusclass.class_attributes = &label;
        frame.mask = uiWsRootFrame | uiWsTopLevelDocs;
        frame.root_frame = &root;
        frame.top_level_documents = 1;
        return &frame;
    }
    void SetUp() override {
        // The 0 keeps a platform that the environment already names. It has to come before the
        // base SetUp, so that the setting is there when the window system starts.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        StartedWindowSystem::SetUp();
    }
};

// A floating bar made without a size spans the screen, whatever the size its control would take.
TEST_F(AStatusLabel, SpansTheScreenWhenItsBarFloats) {
    uiView* bar = _UIWNGST(context, nullptr);
    ASSERT_NE(bar, nullptr);
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    ASSERT_EQ(_UIVWG(context, bar, &size), uiOk);
    // The text "Ready" alone would give a far narrower bar, so this width cannot come from the
    // label's natural size.
    EXPECT_EQ(size.outerwd, win::GetSystemMetrics(win::SM_CXFULLSCREEN));
}

}  // namespace
