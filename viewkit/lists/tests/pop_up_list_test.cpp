// Pop-up lists on the offscreen host: the value index, inserts and deletes around the current item, the
// user item and the refused combinations.
#include <algorithm>
#include <string>
#include <vector>

#include <platform/window/gdi.h>
#include <platform/window/testing.h>
#include <viewkit/toolbar.h>

#include "../../controls/tests/controls_fixture.h"
#include "../../fields/tests/fields_fixture.h"

namespace {

// Checks pop-up lists by setting, reading and changing them through the toolkit's calls, then by
// keys and edit commands on a focused list. Each fixture opens a window and builds a uiString
// array over its own texts, and a helper creates a list from that array. Results come back as the
// value index, the text, the logged events or the native window's state. The frame fixture adds a
// root toolbar, whose enabled states show which edit commands apply. Events reach the log only
// once the queue has run, so tests pump it, and often clear the log, before they count.
struct PopUps : DocumentWindow {
    std::vector<std::string> texts{"red", "green", "blue", "cyan", "magenta"};
    std::vector<uiString> items;

    void SetUp() override {
        open(true);
        // Each uiString points at the characters held in texts, so texts must stay unchanged for
        // as long as items is in use.
        for (auto& t : texts) items.push_back({t.data(), static_cast<int16_t>(t.size()), 0});
    }

    // The count may be smaller than the array: 3 makes a list of red, green and blue, and 0 makes
    // an empty one. It must not exceed the five items that SetUp built.
    uiView* make(uint16_t style, uint16_t count) {
        uiPlAttrs a{};
        a.mask = uiPlStyle | uiPlItems;
        a.style = style;
        a.itemcnt = count;
        a.items = items.data();
        uiViewAttrs generic = logged();
        return _UIPLC(context, content, &generic, &a);
    }

    int16_t value(uiView* pop) {
        uiPlAttrs a{};
        a.mask = uiPlValueIndex;
        // EXPECT is used because the fatal ASSERT form cannot stand in a function that returns a
        // value. After a failed get the index handed back is whatever the call left in the zeroed
        // structure.
        EXPECT_EQ(_UIPLG(context, pop, &a), uiOk);
        return a.valueindex;
    }

    std::string current_text(uiView* pop) {
        int16_t index = 0;
        uiString text{};
        EXPECT_EQ(_UIPLCI(context, pop, &index, &text), uiOk);
        // The text is copied before the toolkit's string is released, and a null text becomes an
        // empty string, since std::string may not be built from a null pointer.
        std::string out(text.text ? text.text : "", text.text ? text.length : 0);
        _UIZUTSTRINGFREECLIENT(context, &text);
        return out;
    }
};

// A new list makes item 0 current without being told to. An empty list also reports 0 and not -1,
// so a value of 0 alone does not prove that there is an item. The last two checks create a list
// with no attributes, through its own call and through the general view call with its class.
TEST_F(PopUps, FirstItemIsCurrentAndAnEmptyListReportsZero) {
    uiView* pop = make(uiPlDropDown, 5);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(value(pop), 0);
    EXPECT_EQ(current_text(pop), "red");
    EXPECT_EQ(value(make(uiPlDropDown, 0)), 0);
    EXPECT_NE(_UIPLC(context, content, nullptr, nullptr), nullptr);
    EXPECT_NE(_UIVWC(context, _UIPLVC(context), content, nullptr, nullptr), nullptr);
}

// The index has to follow the item, not the position. With blue current at 2, an insert at 0 moves
// it to 3, and deleting two items from 0 moves it back to 1. Deleting blue itself leaves green,
// cyan and magenta with item 0 current.
TEST_F(PopUps, InsertsAndDeletesKeepTheCurrentItemAndTheCount) {
    uiView* pop = make(uiPlDropDown, 5);
    uiPlAttrs a{};
    a.mask = uiPlValueIndex;
    a.valueindex = 2;
    ASSERT_EQ(_UIPLS(context, pop, &a), uiOk);
    // The length of 5 cuts the text to "black", which the later read confirms: the string's length
    // counts, not its terminating zero.
    uiString before{const_cast<char*>("black-and-white"), 5, 0};
    ASSERT_EQ(_UIPLIN(context, pop, 0, &before), uiOk);
    EXPECT_EQ(value(pop), 3);
    EXPECT_EQ(current_text(pop), "blue");
    EXPECT_EQ(_UIPLIN(context, pop, -1, &before), uiMissing);
    // Five items and one insert make 6, so the refused insert at -1 has added nothing.
    EXPECT_EQ(_UIPLGC(context, pop), 6);
    uiString first{};
    ASSERT_EQ(_UIPLGI(context, pop, 0, &first), uiOk);
    EXPECT_EQ(std::string(first.text, first.length), "black");
    _UIZUTSTRINGFREECLIENT(context, &first);

    ASSERT_EQ(_UIPLDL(context, pop, 0, 2), uiOk);  // "black" and "red" go; "blue" stays current
    EXPECT_EQ(value(pop), 1);
    EXPECT_EQ(current_text(pop), "blue");
    ASSERT_EQ(_UIPLDL(context, pop, 1, 1), uiOk);  // the current item goes: item 0 takes its place
    EXPECT_EQ(value(pop), 0);
    EXPECT_EQ(_UIPLGC(context, pop), 3);
    EXPECT_EQ(_UIPLDL(context, pop, -1, 1), uiMissing);
    // Deleting no items from a valid position succeeds and is no error.
    EXPECT_EQ(_UIPLDL(context, pop, 0, 0), uiOk);
    uiString none{};
    // Three items are left, so 7 is past the end. Reading at -1 gives a different status from
    // that, while an insert or delete at -1 gives uiMissing.
    EXPECT_EQ(_UIPLGI(context, pop, 7, &none), uiMissing);
    EXPECT_EQ(_UIPLGI(context, pop, -1, &none), uiNoRoom);
}

// Each row sets one mask on an existing list and names the status it must give. The list without
// an edit field refuses the editable and user-item attributes and the index -1; the one with an
// edit field refuses a user item together with the index of a real item.
TEST_F(PopUps, RefusedCombinations) {
    uiView* plain = make(uiPlDropDown, 3);
    uiView* edit = make(uiPlWithEdit, 3);
    struct Case {
        uiView* pop;
        uint32_t mask;
        int16_t valueindex;
        uiStatus expected;
    } cases[] = {
        {plain, uiPlStyle, 0, uiCreationOnly},
        {plain, uiPlEditable, 0, uiConflicting},
        {plain, uiPlUserItem, 0, uiConflicting},
        {plain, uiPlValueIndex, -1, uiNoRoom},
        {edit, uiPlUserItem | uiPlValueIndex, 2, uiConflicting},
    };
    for (const Case& c : cases) {
        uiPlAttrs a{};
        a.mask = c.mask;
        a.valueindex = c.valueindex;
        // The user item is filled in for each row, but it counts only where the row's mask names
        // it.
        a.useritem = {const_cast<char*>("x"), 1, 0};
        EXPECT_EQ(_UIPLS(context, c.pop, &a), c.expected) << c.mask;
    }
    // The refused calls have left the first item current.
    EXPECT_EQ(value(plain), 0);
}

// A text that names no item is kept as the user item with the index -1, and replacing the items
// must not lose it. The first list holds "green" at 1, so only the capital letter keeps "Green"
// from matching.
TEST_F(PopUps, UserItemSurvivesANewItemListAndMatchesExactly) {
    uiView* pop = make(uiPlWithEdit, 3);
    uiPlAttrs a{};
    a.mask = uiPlUserItem | uiPlValueIndex;
    // A user item may come with an index if that index is -1; RefusedCombinations shows that 2 is
    // a conflict.
    a.valueindex = -1;
    a.useritem = {const_cast<char*>("Green"), -1, 0};  // letter case counts: no item
    ASSERT_EQ(_UIPLS(context, pop, &a), uiOk);
    EXPECT_EQ(value(pop), -1);
    uiPlAttrs fresh{};
    fresh.mask = uiPlItems;
    fresh.itemcnt = 5;
    fresh.items = items.data();
    ASSERT_EQ(_UIPLS(context, pop, &fresh), uiOk);
    uiPlAttrs got{};
    got.mask = uiPlUserItem | uiPlValueIndex | uiPlEditable | uiPlItems;
    ASSERT_EQ(_UIPLG(context, pop, &got), uiOk);
    EXPECT_EQ(got.valueindex, -1);
    EXPECT_EQ(std::string(got.useritem.text, got.useritem.length), "Green");
    EXPECT_EQ(got.editable, 1);
    EXPECT_EQ(got.itemcnt, 5);
    _UIPLF(context, &got);

    // The structure still carries the index -1, yet the text decides: "cyan" is item 3 of the new
    // list. It was not among the first three items, so this also shows that matching uses the
    // replaced list.
    a.useritem = {const_cast<char*>("cyan"), -1, 0};
    ASSERT_EQ(_UIPLS(context, pop, &a), uiOk);
    EXPECT_EQ(value(pop), 3);
}

TEST_F(PopUps, NotifyPostsTheValue) {
    uiView* pop = make(uiPlDropDown, 3);
    uiPlAttrs a{};
    a.mask = uiPlValueIndex;
    a.valueindex = 2;
    ASSERT_EQ(_UIPLS(context, pop, &a), uiOk);
    // Whatever creating the list and setting its value have posted is run and dropped here, so
    // that the one event counted below can only come from the notify call.
    run_waiting();
    log.seen.clear();
    ASSERT_EQ(_UIPLNO(context, pop), uiOk);
    run_waiting();
    auto seen = log.of(uiOpPopValue, pop);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(uiListEventIndex(&seen[0].event), 2);
}

// A new reading order closes an open list, in an application that reads right to left; elsewhere the list
// stays as it was.
TEST_F(PopUps, ANewReadingOrderClosesAnOpenList) {
    // The list gets the same right-to-left direction in both rounds; only the application's own
    // order differs. With left to right the list must still be open afterwards, with right to left
    // it must be closed.
    for (uint16_t order : {uiOrderLeftToRight, uiOrderRightToLeft}) {
        uiAppAttrs layout{};
        layout.mask = uiAppLayoutOrder;
        layout.layout_order = order;
        ASSERT_EQ(_UIAPS(context, &layout), uiOk);
        uiView* pop = make(uiPlDropDown, 5);
        ASSERT_NE(pop, nullptr);
        _UIVWMP(context, pop);
        run_waiting();
        win::HWND hwnd = _UI0MGVH(context, pop);
        win::SendMessage(hwnd, win::CB_SHOWDROPDOWN, win::TRUE, 0);
        ASSERT_TRUE(win::SendMessage(hwnd, win::CB_GETDROPPEDSTATE, 0, 0)) << order;
        uiViewAttrs direction{};
        direction.mask = uiVwExtension;
        direction.extension_mask = uiVwExtDirection;
        direction.direction = uiOrderRightToLeft;
        ASSERT_EQ(_UIVWS(context, pop, &direction), uiOk);
        EXPECT_EQ(win::SendMessage(hwnd, win::CB_GETDROPPEDSTATE, 0, 0) != 0, order == uiOrderLeftToRight) << order;
        // The left-to-right round leaves its list open, so it is closed before the next round
        // makes another.
        win::SendMessage(hwnd, win::CB_SHOWDROPDOWN, win::FALSE, 0);
        run_waiting();
    }
}

/// A shown pop-up list with the focus, worked by keys and the edit commands.
struct PopUpEdits : Fields {
    std::vector<std::string> texts{"red", "green", "blue"};
    std::vector<uiString> items;

    void SetUp() override {
        open(true);
        for (auto& t : texts) items.push_back({t.data(), static_cast<int16_t>(t.size()), 0});
    }

    // Creates a list, maps it and gives it the focus, in that order. It returns null if creation
    // fails, so callers check before using it. Without a user item the field starts from the
    // list's own items.
    uiView* focused(uint16_t style, const char* user_item = nullptr, bool editable = true) {
        uiPlAttrs a{};
        // The editable bit goes in only for a non-zero style, because a drop-down list without an
        // edit field refuses it, and the user-item bit only when there is a text, so the null
        // pointer stored below is never asked for.
        a.mask = uiPlStyle | uiPlItems | (user_item ? uiPlUserItem : 0) | (style ? uiPlEditable : 0);
        a.style = style;
        a.itemcnt = static_cast<uint16_t>(items.size());
        a.items = items.data();
        a.useritem = {const_cast<char*>(user_item), -1, 0};
        a.editable = editable ? 1 : 0;
        uiViewAttrs generic = logged();
        uiView* pop = _UIPLC(context, content, &generic, &a);
        if (!pop) return nullptr;
        _UIVWMP(context, pop);
        focus(pop);
        return pop;
    }
    // Takes the first child without looking at its class, so it is meant for lists made with an
    // edit field.
    win::HWND edit_of(uiView* pop) { return win::GetWindow(_UI0MGVH(context, pop), win::GW_CHILD); }
    std::string text_of(uiView* pop) { return win::GetWindowTextString(edit_of(pop)); }
    bool dropped(uiView* pop) { return win::SendMessage(_UI0MGVH(context, pop), win::CB_GETDROPPEDSTATE, 0, 0) != 0; }
    void alt_key(win::UINT virtual_key) {
        win::testing::SetModifiers(false, false, true);
        win::testing::Key(virtual_key);
        // Alt is let go before the pump runs. The Shift+Control+Insert press in
        // LineEndKeysAndEveryInsertReachTheEditField must instead hold its modifiers until the
        // pump has delivered the key.
        win::testing::SetModifiers(false, false, false);
        win::testing::Pump();
        run_waiting();
    }
    // This message takes both ends packed into its last parameter, the start in the low word and
    // the end in the high word. Equal ends place the caret without selecting anything.
    void select(uiView* pop, int first, int last) {
        win::SendMessage(_UI0MGVH(context, pop), win::CB_SETEDITSEL, 0, win::MAKELPARAM(first, last));
    }
};

// A list with an edit field is made wide enough that its longest item fits in the field, margins and caret too.
TEST_F(PopUpEdits, TheLongestItemFitsInTheEditField) {
    texts = {"Northport", "Eastfield", "Southbury", "Westham"};
    // Assigning new texts leaves the old items pointing at characters that are gone, so they are
    // rebuilt before the list is created from them.
    items.clear();
    for (auto& t : texts) items.push_back({t.data(), static_cast<int16_t>(t.size()), 0});
    uiView* pop = focused(uiPlWithEdit);
    ASSERT_NE(pop, nullptr);
    win::HWND edit = edit_of(pop);
    win::HDC dc = win::GetDC(edit);
    // The texts are measured in the font the edit field itself uses; the device context's default
    // font would give other widths. The old font is selected back before the context is released.
    win::HGDIOBJ old = win::SelectObject(dc, static_cast<win::HGDIOBJ>(win::SendMessage(edit, win::WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::string& t : texts) {
        win::SIZE size{};
        win::GetTextExtentPoint(dc, t.c_str(), static_cast<int>(t.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    win::SelectObject(dc, old);
    win::ReleaseDC(edit, dc);
    win::RECT field{};
    win::GetClientRect(edit, &field);
    // Two pixels of margin on each side and one for the caret: a widest text of 50 pixels needs a
    // field of at least 55.
    EXPECT_GE(field.right - field.left, widest + 2 * 2 + 1) << "the widest item is " << widest << " pixels";
}

// Each step starts from the state the one before left: Down opens, Alt+Up closes, Up opens, Enter
// closes, Down opens, Tab closes. Both styles must behave alike.
TEST_F(PopUpEdits, ArrowsOpenAClosedListAndEnterOrTabCloseIt) {
    for (uint16_t style : {uint16_t(uiPlDropDown), uint16_t(uiPlWithEdit)}) {
        SCOPED_TRACE(style);
        uiView* pop = focused(style);
        ASSERT_NE(pop, nullptr);
        key(win::VK_DOWN);
        EXPECT_TRUE(dropped(pop));
        alt_key(win::VK_UP);
        EXPECT_FALSE(dropped(pop));
        key(win::VK_UP);
        ASSERT_TRUE(dropped(pop));
        key(win::VK_RETURN, "\r");
        EXPECT_FALSE(dropped(pop));
        key(win::VK_DOWN);
        ASSERT_TRUE(dropped(pop));
        key(win::VK_TAB, "\t");
        EXPECT_FALSE(dropped(pop));
        // Destroying the list and running the queue lets the second style start without the first
        // one's window.
        EXPECT_EQ(_UIVWD(context, pop), uiOk);
        run_waiting();
    }
}

// The text is followed through each command: cutting the first 6 characters of "hello world"
// leaves "world" and puts "hello " on the clipboard, pasting at 5 gives "worldhello ", and
// clearing the first 5 leaves "hello ".
TEST_F(PopUpEdits, EditCommandsWorkOnTheSelectionOfAnEditableFieldOnly) {
    uiView* pop = focused(uiPlWithEdit, "hello world");
    ASSERT_NE(pop, nullptr);
    ASSERT_EQ(text_of(pop), "hello world");
    select(pop, 0, 6);
    deliver(pop, uiOpCut);
    EXPECT_EQ(text_of(pop), "world");
    EXPECT_EQ(clipboard(), "hello ");
    select(pop, 5, 5);
    deliver(pop, uiOpPaste);
    EXPECT_EQ(text_of(pop), "worldhello ");
    // The change the commands made is the user's: it is reported.
    EXPECT_FALSE(log.of(uiOpPopUserText, pop).empty());
    select(pop, 0, 5);
    deliver(pop, uiOpClear);
    EXPECT_EQ(text_of(pop), "hello ");

    // Control+Enter types a line feed, which never reaches the field; Control+A selects everything.
    key(win::VK_RETURN, "\n", false, true);
    EXPECT_EQ(text_of(pop), "hello ");
    key('A', "\x01", false, true);
    // The start values are the opposite of what is expected, so a message that goes unanswered
    // cannot pass for a full selection of 0 to 6.
    win::DWORD first = 1, last = 0;
    win::SendMessage(edit_of(pop), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&first),
                     reinterpret_cast<win::LPARAM>(&last));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 6u);

    // A read-only field may only be copied from, and typing does not reach it.
    uiView* fixed = focused(uiPlWithEdit, "fixed text", false);
    ASSERT_NE(fixed, nullptr);
    select(fixed, 0, 5);
    deliver(fixed, uiOpCut);
    deliver(fixed, uiOpClear);
    // The first five characters are still selected, so if the typing got through it would replace
    // "fixed".
    win::testing::Type("xyz");
    win::testing::Pump();
    run_waiting();
    EXPECT_EQ(text_of(fixed), "fixed text");
    deliver(fixed, uiOpCopy);
    // The clipboard held "hello " from the earlier cut, so this text must have come from the
    // read-only list.
    EXPECT_EQ(clipboard(), "fixed");
}

/// The same in frame mode, with the root frame's horizontal toolbar showing the four edit commands.
struct PopUpEditsInAFrame : PopUpEdits {
    // The attributes handed to the fixture point from one of these members to the next, frame to
    // root to bar to pointers to records. They are members and not locals so that they outlive the
    // call that fills them.
    uiMenuItemAttrs records[4] = {};
    uiMenuItemAttrs* pointers[4] = {};
    uiTbAttrs bar{};
    uiWindowAttrs root{};
    uiWsAttrs frame{};

    // Needs a context that already exists, since the toolbar's class is asked from it.
    const uiWsAttrs* window_system_attributes() override {
        const uint16_t ids[] = {uiCmdCut, uiCmdCopy, uiCmdPaste, uiCmdClear};
        for (int n = 0; n < 4; ++n) {
            records[n].mask = 0x1 | 0x2;
            records[n].id = ids[n];
            records[n].type = uiTbPush;
            // One icon name serves all four buttons, because the tests tell them apart by command
            // id and not by picture.
            records[n].icon = {const_cast<char*>("CUT"), -1, 0};
            pointers[n] = &records[n];
        }
        bar.mask = uiTbMenu;
        bar.nitems = 4;
        bar.items = pointers;
        root.mask = uiWnExtension;
        root.extension_mask = uiWnExtHorizontalToolbarType | uiWnExtHorizontalToolbarClass;
        root.htatype = 2;
        root.htaclass.class_attributes = &bar;
        root.htaclass.view_class = _UITBVC(context);
        frame.mask = uiWsRootFrame;
        frame.root_frame = &root;
        return &frame;
    }

    /// Enabled states of Cut, Copy, Paste and Clear on the root frame's toolbar, as "1101".
    std::string toolbar_states() {
        // Failures come back as words, so they match none of the expected digits, even where a
        // test compares only the first two characters or the fourth.
        uiWindow* frame_window = nullptr;
        _UIWSGR(context, &frame_window);
        uiView* toolbar = _UIWNGHT(context, frame_window);
        if (!toolbar) return "no toolbar";
        std::string states;
        for (uint16_t id : {uiCmdCut, uiCmdCopy, uiCmdPaste, uiCmdClear}) {
            uiMenuItemAttrs item{};
            item.mask = uiMiEnabled;
            if (_UITBGI(context, toolbar, id, &item) != uiOk) return "no item";
            states += item.enabled ? '1' : '0';
            _UITBIF(context, &item);
        }
        return states;
    }
};

// A selection the user may not change can only be copied, on the toolbar as in the menus; making the list
// read-only while it has the focus takes Cut and Clear away at once.
TEST_F(PopUpEditsInAFrame, TheRootToolbarFollowsTheEditCommands) {
    uiView* fixed = focused(uiPlWithEdit, "fixed text", false);
    ASSERT_NE(fixed, nullptr);
    select(fixed, 0, 5);
    // The selection was made by a message straight to the window. Pressing Shift changes neither
    // text nor selection, but it is a key event after which the toolbar must show the new state.
    key(win::VK_SHIFT);
    // Only Copy is on: Paste is off as well, because the field cannot be changed.
    EXPECT_EQ(toolbar_states(), "0100");

    uiView* pop = focused(uiPlWithEdit, "hello world");
    ASSERT_NE(pop, nullptr);
    select(pop, 0, 5);
    key(win::VK_SHIFT);
    // Paste, at index 2, is left out here, as this test puts nothing on the clipboard itself.
    EXPECT_EQ(toolbar_states().substr(0, 2), "11");
    EXPECT_EQ(toolbar_states()[3], '1');
    uiPlAttrs read_only{};
    read_only.mask = uiPlEditable;
    read_only.editable = 0;
    ASSERT_EQ(_UIPLS(context, pop, &read_only), uiOk);
    // No key comes between the set call and this check, so the call itself must have updated the
    // toolbar. Paste can be checked now, since a read-only field turns it off.
    EXPECT_EQ(toolbar_states(), "0100");
}

// A field's Cut leaves no selection: Cut, Copy and Clear go off at once.
TEST_F(PopUpEditsInAFrame, AFieldsCutTakesTheSelectionCommandsAway) {
    uiFiAttrs a{};
    a.mask = uiFiValue;
    a.value = text("hello world");
    uiView* view = field(&a);
    ASSERT_NE(view, nullptr);
    focus(view);
    win::SendMessage(_UI0MGVH(context, view), win::EM_SETSEL, 0, 5);
    key(win::VK_SHIFT);
    EXPECT_EQ(toolbar_states().substr(0, 2), "11");
    deliver(view, uiOpCut);
    // Read straight after the cut, with no further key to prompt an update. The third state is
    // passed over because it belongs to Paste.
    EXPECT_EQ(toolbar_states().substr(0, 2), "00");
    EXPECT_EQ(toolbar_states()[3], '0');
}

// A paste sent to a text edit's window, from wherever, takes Cut, Copy and Clear away with the selection.
TEST_F(PopUpEditsInAFrame, APasteSentToATextEditTakesTheSelectionCommandsAway) {
    uiTeAttrs a{};
    a.mask = uiTeValue;
    a.value = text("hello world");
    uiView* view = text_edit(&a);
    ASSERT_NE(view, nullptr);
    focus(view);
    // The clipboard is filled before the Shift press, so that Paste too is on in the "1111" that
    // follows.
    put_on_clipboard("bye");
    win::SendMessage(_UI0MGVH(context, view), win::EM_SETSEL, 0, 5);
    key(win::VK_SHIFT);
    ASSERT_EQ(toolbar_states(), "1111");
    win::SendMessage(_UI0MGVH(context, view), win::WM_PASTE, 0, 0);
    EXPECT_EQ(edit_value_of(view), "bye world");
    // The pasted text has replaced the selected "hello", which leaves a bare caret; Paste stays
    // on.
    EXPECT_EQ(toolbar_states(), "0010");
}

// A selection the application gives a focused field brings Cut, Copy and Clear at once, and the window's
// activation brings them up to date with the native selection.
TEST_F(PopUpEditsInAFrame, AFieldsSelectionSetByTheApplicationGivesTheSelectionCommands) {
    uiFiAttrs a{};
    a.mask = uiFiValue;
    a.value = text("hello world");
    uiView* view = field(&a);
    ASSERT_NE(view, nullptr);
    focus(view);
    uiFiAttrs caret{};
    caret.mask = uiFiCursorPos;
    // A caret position alone selects nothing, which gives a known state with Cut and Copy off
    // before the selection is set.
    caret.cursorpos = 3;
    ASSERT_EQ(_UIFIS(context, view, &caret), uiOk);
    key(win::VK_SHIFT);
    EXPECT_EQ(toolbar_states().substr(0, 2), "00");
    uiFiAttrs part{};
    part.mask = uiFiSelection;
    part.fselect = 0, part.lselect = 5;
    ASSERT_EQ(_UIFIS(context, view, &part), uiOk);
    // This time no key is pressed after the set call, so setting the selection must itself turn
    // the commands on.
    EXPECT_EQ(toolbar_states().substr(0, 2), "11");

    win::SendMessage(_UI0MGVH(context, view), win::EM_SETSEL, 0, win::MAKELPARAM(2, 2));
    deliver(view, uiOpViewActivated);
    EXPECT_EQ(toolbar_states().substr(0, 2), "00");
    win::SendMessage(_UI0MGVH(context, view), win::EM_SETSEL, 0, win::MAKELPARAM(0, 5));
    deliver(view, uiOpViewActivated);
    EXPECT_EQ(toolbar_states().substr(0, 2), "11");
}

// Line-end keys move the edit field's caret on a closed list and pick an item on an open one;
// Shift+Control+Insert copies.
TEST_F(PopUpEdits, LineEndKeysAndEveryInsertReachTheEditField) {
    uiView* pop = focused(uiPlWithEdit, "hello world");
    ASSERT_NE(pop, nullptr);
    // Returns both ends of the selection; two equal numbers mean a bare caret.
    auto caret = [&]() {
        win::DWORD first = 0, last = 0;
        win::SendMessage(edit_of(pop), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&first),
                         reinterpret_cast<win::LPARAM>(&last));
        return std::pair<int, int>(static_cast<int>(first), static_cast<int>(last));
    };
    // Starting in the middle, at 3, makes both moves visible: End goes to 11, the length of "hello
    // world", and Home goes back to 0.
    select(pop, 3, 3);
    key(win::VK_END);
    EXPECT_EQ(caret(), (std::pair<int, int>(11, 11)));
    key(win::VK_HOME);
    EXPECT_EQ(caret(), (std::pair<int, int>(0, 0)));
    EXPECT_FALSE(dropped(pop));
    // On the open list End goes to the field, which picks the last item.
    key(win::VK_DOWN);
    ASSERT_TRUE(dropped(pop));
    key(win::VK_END);
    key(win::VK_RETURN, "\r");
    // The item picked on the open list has replaced the user's own text in the field.
    EXPECT_EQ(text_of(pop), "blue");

    // The edit field reads the modifiers when the key reaches it: they are let go after that.
    select(pop, 0, 3);
    win::testing::SetModifiers(true, true, false);
    win::testing::Key(win::VK_INSERT);
    win::testing::Pump();
    run_waiting();
    win::testing::SetModifiers(false, false, false);
    win::testing::Pump();
    // The selection from 0 to 3 covers the first three letters of "blue".
    EXPECT_EQ(clipboard(), "blu");
}

}  // namespace
