// Fields and text edits on the offscreen host, with injected input.
#include <platform/window/gdi.h>
#include <viewkit/agent.h>
#include <viewkit/views.h>

#include "fields_fixture.h"

namespace {

// Tests single-line fields and multi-line text edits on an offscreen host that SetUp opens before
// each test body. A test makes views from attribute records, feeds them keys, clipboard text or
// later sets, and compares what the toolkit reports with the native window's messages and styles
// and with the event log. Positions in toolkit records count characters, with a line break as one,
// while the native window counts bytes and stores a break as \r\n. The font metrics read here turn
// widths in characters into the pixel sizes the tests expect.
struct OffscreenFields : Fields {
    void SetUp() override { open(true); }

    win::TEXTMETRIC metrics_of(uiView* view) {
        win::HWND hwnd = _UI0MGVH(context, view);
        win::HDC dc = win::GetDC(hwnd);
        // Metrics belong to the font selected in the device context, and a fresh one has the
        // system's default, so the window's own font goes in first and the old one back before the
        // release.
        win::HGDIOBJ old =
            win::SelectObject(dc, static_cast<win::HGDIOBJ>(win::SendMessage(hwnd, win::WM_GETFONT, 0, 0)));
        win::TEXTMETRIC metrics{};
        win::GetTextMetrics(dc, &metrics);
        win::SelectObject(dc, old);
        win::ReleaseDC(hwnd, dc);
        return metrics;
    }
    int average_width(uiView* view) { return metrics_of(view).tmAveCharWidth; }
    int widest(uiView* view) { return metrics_of(view).tmMaxCharWidth; }
};

// Four characters of one, two, three and four bytes.
const std::string mixed = "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80";

TEST_F(OffscreenFields, StartWithTheirDefaultsWithoutAClassRecordAndLeaveTheCallersRecordAlone) {
    uiView* view = field(nullptr);
    ASSERT_NE(view, nullptr);
    uiFiAttrs a{};
    a.mask = 0xFFFFFFFF;
    EXPECT_EQ(_UIFIU(context, &a), 0x15FFu);
    ASSERT_EQ(_UIFIG(context, view, &a), uiOk);
    EXPECT_EQ(a.alignment, uiAlignLeading);
    EXPECT_EQ(a.cwidth, 20);
    EXPECT_EQ(a.casefold, uiCaseAsTyped);
    EXPECT_EQ(a.editable, 1);
    EXPECT_EQ(a.alwayshome, 4);  // the switches come back as their bits
    EXPECT_EQ(a.maxlen, 0);
    EXPECT_EQ(a.secure, 0);
    EXPECT_EQ(std::string(a.value.text), "");
    _UIFIF(context, &a);
    uiViewAttrs size{};
    size.mask = uiVwInnerSize;
    ASSERT_EQ(_UIVWG(context, view, &size), uiOk);
    // The default width counts average characters: at an average of 7 pixels the inner width is 20
    // * 7 + 13 = 153.
    EXPECT_EQ(size.innerwd, 20 * average_width(view) + 13);

    // A size given names the width in characters that surely fit: in the font's widest characters.
    uiFiAttrs given{};
    given.mask = uiFiValue | uiFiMaxLen | uiFiSecure;
    given.value = text("abc");
    given.maxlen = 5;
    given.secure = 1;
    const uiFiAttrs before = given;
    uiViewAttrs generic = logged(uiVwOuterSize);
    // The other way round the widest character counts. At 14 pixels the outer width is 10 * 14 +
    // 13 + 2 = 155, which reads back as 10, so a width in characters and a size do not convert
    // back and forth unchanged.
    generic.outerwd = static_cast<int16_t>(10 * widest(view) + 13 + 2);
    generic.outerht = 24;
    uiView* sized = _UIFIC(context, content, &generic, &given);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(std::memcmp(&before, &given, sizeof given), 0);
    a = {};
    a.mask = uiFiCwidth | uiFiSecure;
    ASSERT_EQ(_UIFIG(context, sized, &a), uiOk);
    EXPECT_EQ(a.cwidth, 10);
    // Given as 1, read back as 2: a reader tests a switch for non-zero and does not compare it
    // with 1.
    EXPECT_EQ(a.secure, 2);

    uiTeAttrs e{};
    e.mask = 0xFFFFFFFF;
    EXPECT_EQ(_UITEU(context, &e), 0x07FFu);
    uiView* edit = text_edit(nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit_value_of(edit), "");
}

TEST_F(OffscreenFields, RefuseValuesAndLimitsThatBreakTheMaximumLengthAndCreationOnlyBits) {
    uiFiAttrs start{};
    start.mask = uiFiMaxLen | uiFiValue;
    start.maxlen = 4;
    // Four characters in ten bytes fit a limit of 4, because the limit counts characters.
    start.value = text(mixed.c_str());
    uiView* view = field(&start);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(value_of(view), mixed);

    struct Case {
        const char* what;
        uint32_t mask;
        int32_t maxlen;
        const char* value;
        uiStatus expected;
    } cases[] = {
        {"five characters", uiFiValue, 0, "abcde", uiConflicting},
        {"a limit below the text", uiFiMaxLen, 3, nullptr, uiConflicting},
        {"both, the text too long", uiFiMaxLen | uiFiValue, 2, "abc", uiConflicting},
        {"secure", uiFiSecure | uiFiValue, 0, "ab", uiCreationOnly},
        {"casefold", uiFiCaseFold | uiFiValue, 0, "ab", uiCreationOnly},
    };
    // Each refused set must change nothing, so the text is read again after it. The first case
    // gives no limit in its mask, so the field's own 4 applies to its five characters. The two
    // creation-only cases carry a value that would fit; that it is not taken shows the whole
    // record is checked before a part is applied.
    for (const Case& c : cases) {
        uiFiAttrs a{};
        a.mask = c.mask;
        a.maxlen = c.maxlen;
        if (c.value) a.value = text(c.value);
        EXPECT_EQ(_UIFIS(context, view, &a), c.expected) << c.what;
        EXPECT_EQ(value_of(view), mixed) << c.what;
    }

    uiTeAttrs edit_start{};
    edit_start.mask = uiTeMaxLen | uiTeValue;
    edit_start.maxlen = 3;
    // Three characters for the limit, though the native text has four bytes, a\r\nb.
    edit_start.value = text("a\nb");
    uiView* edit = text_edit(&edit_start);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit_value_of(edit), "a\nb");
    EXPECT_EQ(native_text_of(edit), "a\r\nb");
    uiTeAttrs longer{};
    longer.mask = uiTeValue;
    longer.value = text("ab\nc");
    EXPECT_EQ(_UITES(context, edit, &longer), uiConflicting);
    longer.mask = uiTeWrapStyle;
    EXPECT_EQ(_UITES(context, edit, &longer), uiCreationOnly);
    EXPECT_EQ(edit_value_of(edit), "a\nb");
    // A text set counts as modified.
    EXPECT_EQ(win::SendMessage(_UI0MGVH(context, edit), win::EM_GETMODIFY, 0, 0), 1);

    // A text the window refuses is reported, and the text stays.
    static win::WNDPROC below = nullptr;
    win::HWND hwnd = _UI0MGVH(context, edit);
    below = reinterpret_cast<win::WNDPROC>(win::GetWindowLong(hwnd, win::GWL_WNDPROC));
    // Answers WM_SETTEXT with 0, which means failure, and hands the other messages on. The
    // procedure below is reached through a static because only a lambda without captures converts
    // to a WNDPROC.
    win::WNDPROC refusing = [](win::HWND window, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
        return msg == win::WM_SETTEXT ? win::LRESULT{0} : win::CallWindowProc(below, window, msg, wparam, lparam);
    };
    win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(refusing));
    // A caret given with it is still placed.
    longer.mask = uiTeValue | uiTeCursorPos;
    longer.value = text("c");
    longer.cursorpos = 1;
    // Moves the native caret to 0 first, so that finding it at 1 afterwards can only come from the
    // failed set.
    win::SendMessage(hwnd, win::EM_SETSEL, 0, 0);
    EXPECT_EQ(_UITES(context, edit, &longer), uiFailed);
    EXPECT_EQ(edit_value_of(edit), "a\nb");
    win::DWORD first = 0, last = 0;
    win::SendMessage(hwnd, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&first), reinterpret_cast<win::LPARAM>(&last));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 1u);
    win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(below));
}

TEST_F(OffscreenFields, KeepTheMaximumLengthForTypedMultibyteText) {
    uiFiAttrs start{};
    start.mask = uiFiMaxLen;
    start.maxlen = 4;
    uiView* view = field(&start);
    ASSERT_NE(view, nullptr);
    focus(view);
    log.seen.clear();
    // Seven characters arrive and four fit. The three refused ones post no change event, which is
    // why four are logged.
    type(mixed + "xyz");
    EXPECT_EQ(value_of(view), mixed);
    EXPECT_EQ(log.of(uiOpFieldTextChanged, view).size(), 4u);

    // With two characters selected, two more may be typed in their place.
    uiFiAttrs select{};
    select.mask = uiFiSelection;
    select.fselect = 1;
    select.lselect = 3;
    ASSERT_EQ(_UIFIS(context, view, &select), uiOk);
    // x takes the place of ñ and €, leaving three characters; y makes four and z is refused.
    type("xyz");
    EXPECT_EQ(value_of(view), "axy\xF0\x9F\x98\x80");
    uiFiAttrs caret{};
    caret.mask = uiFiCursorPos;
    ASSERT_EQ(_UIFIG(context, view, &caret), uiOk);
    EXPECT_EQ(caret.cursorpos, 3);

    // Backspace and Delete make room again, one character each.
    key(win::VK_BACK, "\b");
    // Backspace took the y before the caret at 3; Delete takes the four-byte character after it as
    // one. The two that remain leave room for two of the three typed next.
    key(win::VK_DELETE, "\x7f");
    EXPECT_EQ(value_of(view), "ax");
    type("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(value_of(view), "ax\xE2\x82\xAC\xE2\x82\xAC");

    // Setting the text posts no change event.
    log.seen.clear();
    uiFiAttrs set{};
    set.mask = uiFiValue;
    set.value = text("ok");
    ASSERT_EQ(_UIFIS(context, view, &set), uiOk);
    run_waiting();
    EXPECT_TRUE(log.of(uiOpFieldTextChanged).empty());

    // A text edit counts a line break as one character.
    uiTeAttrs edit_start{};
    edit_start.mask = uiTeMaxLen;
    edit_start.maxlen = 4;
    uiView* edit = text_edit(&edit_start);
    focus(edit);
    // The limit of 4 is used up by ñ, the break, the four-byte character and b, so c and d are
    // dropped.
    type("\xC3\xB1");
    key(win::VK_RETURN, "\r");
    type(
        "\xF0\x9F\x98\x80"
        "bcd");
    EXPECT_EQ(edit_value_of(edit),
              "\xC3\xB1\n\xF0\x9F\x98\x80"
              "b");
}

TEST_F(OffscreenFields, CutAPasteToWhatFitsAndReportIt) {
    uiFiAttrs start{};
    start.mask = uiFiMaxLen | uiFiValue;
    start.maxlen = 4;
    start.value = text("x");
    uiView* view = field(&start);
    focus(view);
    caret(view, 1);
    put_on_clipboard(
        "\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80"
        "abc");
    log.seen.clear();
    // One of four places is taken, so three of the six characters on the clipboard go in. The cut
    // falls after a whole character, here nine bytes in. A paste posts one change event however
    // many characters it adds, where typing posts one for each.
    key('V', "\x16", false, true);
    EXPECT_EQ(value_of(view), "x\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(log.of(uiOpFieldTextChanged, view).size(), 1u);

    // The toolkit's Paste command keeps the limit too; a full field takes nothing.
    deliver(view, uiOpPaste);
    EXPECT_EQ(value_of(view), "x\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");

    // What fits is pasted as it is.
    uiFiAttrs clear{};
    clear.mask = uiFiValue;
    clear.value = text("");
    ASSERT_EQ(_UIFIS(context, view, &clear), uiOk);
    put_on_clipboard("ab");
    key('V', "\x16", false, true);
    EXPECT_EQ(value_of(view), "ab");

    // A text edit's line breaks count one each.
    uiTeAttrs edit_start{};
    edit_start.mask = uiTeMaxLen;
    edit_start.maxlen = 5;
    uiView* edit = text_edit(&edit_start);
    focus(edit);
    put_on_clipboard("a\nb\r\ncdef");
    // Both kinds of break on the clipboard count one and read back as \n: a, break, b, break, c
    // makes five, and def is left out.
    key('V', "\x16", false, true);
    EXPECT_EQ(edit_value_of(edit), "a\nb\nc");
}

// Cut and Clear remove the selection whatever key came before them (the native window deletes it with a
// Backspace that it sends itself), in fields and text edits alike.
TEST_F(OffscreenFields, CutAndClearRemoveTheSelectionAfterAnyKey) {
    uiFiAttrs start{};
    start.mask = uiFiValue;
    start.value = text("hello world");
    uiView* view = field(&start);
    uiTeAttrs edit_start{};
    edit_start.mask = uiTeValue;
    edit_start.value = text("one\ntwo");
    uiView* edit = text_edit(&edit_start);
    struct Case {
        uiView* view;
        uint16_t op;
        int32_t first, last;
        std::string left, clipboard;
    };
    // The cases build on one another. The cut of 0 to 6 leaves world, so the clear of 0 to 1 then
    // leaves orld, and the clipboard still holds the cut text because Clear does not copy. In the
    // text edit 3 to 4 is the line break alone: it goes to the clipboard as \r\n and joins the
    // lines to onetwo, from which the clear takes one.
    for (const Case& c : {Case{view, uiOpCut, 0, 6, "world", "hello "}, Case{view, uiOpClear, 0, 1, "orld", "hello "},
                          Case{edit, uiOpCut, 3, 4, "onetwo", "\r\n"}, Case{edit, uiOpClear, 0, 3, "two", "\r\n"}}) {
        SCOPED_TRACE(c.left);
        focus(c.view);
        key(win::VK_END);  // a named key: its character is not a key of its own
        uiFiAttrs selection{};
        selection.mask = uiFiSelection;
        selection.fselect = c.first, selection.lselect = c.last;
        if (c.view == view) {
            ASSERT_EQ(_UIFIS(context, view, &selection), uiOk);
        } else {
            uiTeAttrs lines{};
            lines.mask = uiTeSelection;
            lines.fselect = c.first, lines.lselect = c.last;
            ASSERT_EQ(_UITES(context, edit, &lines), uiOk);
        }
        deliver(c.view, c.op);
        EXPECT_EQ(c.view == view ? value_of(view) : edit_value_of(edit), c.left);
        EXPECT_EQ(clipboard(), c.clipboard);
    }
}

TEST_F(OffscreenFields, KeysTheyDoNotTakeGoOnToTheWindow) {
    uiWindowAttrs keys{};
    keys.mask = uiWnCallback;
    keys.callback = log_event;
    keys.userdata = reinterpret_cast<uintptr_t>(&log);
    ASSERT_EQ(_UIWNS(context, window, &keys), uiOk);
    constexpr win::UINT f13 = 0x7C;
    // goes_on tells whether the window should see the key. An editable field keeps Control+C while
    // a read-only one passes it on, yet the read-only views still keep keys that move the caret or
    // scroll, such as Home, Down and Page Down.
    struct Case {
        const char* name;
        bool text_edit, editable;
        win::UINT key;
        const char* typed;
        bool shift, control;
        bool goes_on;
    };
    // Typed with Control, a letter becomes a key event only for a view that also reports its keys. (Tab and
    // the arrows a control leaves move the focus instead of reaching the window.)
    const Case cases[] = {
        {"Control+C", false, true, 'C', "\x03", false, true, false},
        {"Control+J", true, true, 'J', "\x0a", false, true, false},
        {"Control+Q", false, true, 'Q', "\x11", false, true, true},
        {"Control+Shift+Z", false, true, 'Z', "\x1a", true, true, true},
        {"F13", false, true, f13, "", false, false, false},  // counted as a character typed
        {"Escape", false, true, win::VK_ESCAPE, "", false, false, true},
        {"F5", true, true, win::VK_F5, "", false, false, true},
        {"read-only Home", false, false, win::VK_HOME, "", false, false, false},
        {"read-only Control+Insert", false, false, win::VK_INSERT, "", false, true, true},
        {"read-only Control+C", false, false, 'C', "\x03", false, true, true},
        {"read-only text edit Down", true, false, win::VK_DOWN, "", false, false, false},
        {"read-only text edit Page Down", true, false, win::VK_NEXT, "", false, false, false},
        {"read-only text edit Delete", true, false, win::VK_DELETE, "", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uiViewAttrs generic = logged(uiVwEventMode);
        generic.eventmode = uiEventModeBoth;
        uiView* view = nullptr;
        if (c.text_edit) {
            uiTeAttrs start{};
            start.mask = uiTeValue | uiTeEditable;
            start.value = text("one\ntwo");
            start.editable = c.editable;
            view = _UITEC(context, content, &generic, &start);
        } else {
            uiFiAttrs start{};
            start.mask = uiFiValue | uiFiEditable;
            start.value = text("abc");
            start.editable = c.editable;
            view = _UIFIC(context, content, &generic, &start);
        }
        ASSERT_NE(view, nullptr);
        _UIVWMP(context, view);
        focus(view);
        // Set after the focus and before the key, so that a copy made by the key would replace it.
        put_on_clipboard("before");
        log.seen.clear();
        key(c.key, c.typed, c.shift, c.control);
        EXPECT_EQ(!log.of(uiOpWindowKey).empty(), c.goes_on);
        if (c.key == win::VK_INSERT) {
            EXPECT_EQ(clipboard(), "before");
        }
        EXPECT_EQ(c.text_edit ? edit_value_of(view) : value_of(view), c.text_edit ? "one\ntwo" : "abc");
        ASSERT_EQ(_UIVWD(context, view), uiOk);
        run_waiting();
    }
}

TEST_F(OffscreenFields, ADocumentWindowsTextEditTypesTab) {
    uiTeAttrs start{};
    start.mask = uiTeValue;
    start.value = text("ab");
    uiView* edit = text_edit(&start);
    focus(edit);
    key(win::VK_END);
    log.seen.clear();
    key(win::VK_TAB, "\t");
    EXPECT_EQ(edit_value_of(edit), "ab\t");
    EXPECT_TRUE(log.of(uiOpKey, edit).empty());
}

TEST_F(OffscreenFields, ReplaceCharactersWithinTheRangeAndTheLimit) {
    uiFiAttrs start{};
    start.mask = uiFiMaxLen | uiFiValue;
    start.maxlen = 5;
    start.value = text(mixed.c_str());
    uiView* view = field(&start);
    uiString b = text("b");
    // Each range or text breaks one rule for a field of four characters with a limit of 5: the end
    // before the start, a negative start, an end past the last position 4, and an insertion that
    // would make six. They get the same answer, uiMissing.
    struct Case {
        int32_t first, last;
        const char* with;
        uiStatus expected;
    } refused[] = {{2, 1, "b", uiMissing}, {-1, 1, "b", uiMissing}, {0, 5, "b", uiMissing}, {4, 4, "bc", uiMissing}};
    for (const Case& c : refused) {
        uiString with = text(c.with);
        EXPECT_EQ(_UIFIRE(context, view, c.first, c.last, &with), c.expected) << c.first << " " << c.last;
    }
    EXPECT_EQ(value_of(view), mixed);
    // The end is exclusive: 1 to 3 takes out ñ and €, leaving three characters with the b.
    ASSERT_EQ(_UIFIRE(context, view, 1, 3, &b), uiOk);
    EXPECT_EQ(value_of(view), "ab\xF0\x9F\x98\x80");
    // The count follows the replacement: three characters leave room for two.
    uiString two = text("\xC3\xB1\xC3\xB1");
    // An empty range inserts, here at the end; 3 + 2 reaches the limit exactly.
    ASSERT_EQ(_UIFIRE(context, view, 3, 3, &two), uiOk);
    EXPECT_EQ(value_of(view), "ab\xF0\x9F\x98\x80\xC3\xB1\xC3\xB1");
    focus(view);
    caret(view, 5);
    type("z");
    EXPECT_EQ(value_of(view), "ab\xF0\x9F\x98\x80\xC3\xB1\xC3\xB1");
    uiString whole = text("new");
    // Characters taken out are subtracted before the limit is checked: 5 - 5 + 3 = 3 passes in a
    // full field.
    ASSERT_EQ(_UIFIRE(context, view, 0, 5, &whole), uiOk);
    EXPECT_EQ(value_of(view), "new");

    uiTeAttrs edit_start{};
    edit_start.mask = uiTeValue;
    edit_start.value = text("ab\ncd");
    uiView* edit = text_edit(&edit_start);
    uiString x = text("X\nY");
    // Position 2 is the break, so 3 to 4 is the c. The new text has seven characters, and the end
    // at 9 below lies past it.
    ASSERT_EQ(_UITERE(context, edit, 3, 4, &x), uiOk);
    EXPECT_EQ(edit_value_of(edit), "ab\nX\nYd");
    EXPECT_EQ(_UITERE(context, edit, 0, 9, &x), uiMissing);
}

TEST_F(OffscreenFields, CountPositionsInCharactersBeyondSixtyFourKilobytes) {
    std::string big;
    for (int i = 0; i < 35000; ++i) big += "\xC3\xB1";  // 70,000 bytes
    uiFiAttrs start{};
    start.mask = uiFiValue;
    start.value = text(big.c_str());
    uiView* view = field(&start);
    // Compared inside EXPECT_TRUE so that a failure does not print both 70,000-byte strings.
    EXPECT_TRUE(value_of(view) == big);
    uiFiAttrs select{};
    select.mask = uiFiSelection;
    // This position is byte 69,980 of the native text, past what 16 bits can hold, so it comes
    // back right only if the byte offsets are kept in full.
    select.fselect = 34990;
    select.lselect = 35000;
    ASSERT_EQ(_UIFIS(context, view, &select), uiOk);
    uiFiAttrs back{};
    back.mask = uiFiSelection | uiFiCursorPos;
    ASSERT_EQ(_UIFIG(context, view, &back), uiOk);
    EXPECT_EQ(back.fselect, 34990);
    EXPECT_EQ(back.lselect, 35000);
    EXPECT_EQ(back.cursorpos, 35000);
    uiString end = text("!");
    ASSERT_EQ(_UIFIRE(context, view, 35000, 35000, &end), uiOk);
    EXPECT_TRUE(value_of(view) == big + "!");

    // Positions in a text edit count a line break as one.
    uiTeAttrs edit_start{};
    edit_start.mask = uiTeValue | uiTeSelection;
    edit_start.value = text("ab\ncd");
    edit_start.fselect = 3;
    edit_start.lselect = 4;
    uiView* edit = text_edit(&edit_start);
    uiTeAttrs sel{};
    sel.mask = uiTeSelection;
    ASSERT_EQ(_UITEG(context, edit, &sel), uiOk);
    EXPECT_EQ(sel.fselect, 3);
    EXPECT_EQ(sel.lselect, 4);
    win::DWORD a = 0, b = 0;
    // The native text is ab\r\ncd, so character 3, the c, starts at byte 4. The positions are
    // taken through the two pointers because the message's return value has only 16 bits for each.
    win::SendMessage(_UI0MGVH(context, edit), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&a),
                     reinterpret_cast<win::LPARAM>(&b));
    EXPECT_EQ(a, 4u);
    EXPECT_EQ(b, 5u);
}

TEST_F(OffscreenFields, NeverGiveOutASecureFieldsText) {
    uiFiAttrs start{};
    start.mask = uiFiSecure | uiFiValue | uiFiAlignment;
    start.secure = 1;
    start.alignment = uiAlignRight;
    start.value = text("hunter2");
    uiView* view = field(&start);
    ASSERT_NE(view, nullptr);
    win::HWND hwnd = _UI0MGVH(context, view);
    EXPECT_EQ(win::SendMessage(hwnd, win::EM_GETPASSWORDCHAR, 0, 0), '*');
    win::SendMessage(hwnd, win::EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(win::SendMessage(hwnd, win::EM_GETPASSWORDCHAR, 0, 0), '*');
    focus(view);
    put_on_clipboard("before");
    // Four ways to copy follow: two toolkit commands and two key combinations. The text put on the
    // clipboard beforehand would be gone even if one of them stored an empty string. Cut must not
    // delete either, which the value read afterwards confirms.
    deliver(view, uiOpCopy);
    deliver(view, uiOpCut);
    key('C', "\x03", false, true);
    key(win::VK_INSERT, {}, false, true);
    EXPECT_EQ(clipboard(), "before");
    EXPECT_EQ(value_of(view), "hunter2");  // the application reads its own field
    uiFiAttrs align{};
    align.mask = uiFiAlignment;
    ASSERT_EQ(_UIFIG(context, view, &align), uiOk);
    // The right alignment given at creation is not kept for a secure field, which reports leading.
    EXPECT_EQ(align.alignment, uiAlignLeading);

    // No selection is offered, and the test queries learn only that it is secure.
    EXPECT_NE(_UISEOW(context, window), view);
    uiQaFieldRequest request{};
    request.mask = uiRqQaField;
    request.action = uiQaAskAttributes;
    ASSERT_EQ(_UIVWSRG(context, view, &request), uiOk);
    // Only these two bits are set. The text query below still succeeds, with an empty string for
    // an answer.
    EXPECT_EQ(request.attributes, uiQaFieldPresent | uiQaFieldSecure);
    request.action = uiQaAskText;
    ASSERT_EQ(_UIVWSRG(context, view, &request), uiOk);
    EXPECT_EQ(std::string(request.text.text), "");
    _UIZUTSTRINGFREECLIENT(context, &request.text);

    // An ordinary read-only text edit answers with its lines.
    uiTeAttrs edit_start{};
    // The mask names uiTeEditable while editable keeps its zero from the initialization, which
    // makes the edit read-only.
    edit_start.mask = uiTeValue | uiTeEditable;
    edit_start.value = text("one\ntwo");
    uiView* edit = text_edit(&edit_start);
    request.action = uiQaAskAttributes;
    ASSERT_EQ(_UIVWSRG(context, edit, &request), uiOk);
    EXPECT_EQ(request.attributes, uiQaFieldPresent | uiQaFieldReadOnly | uiQaFieldMultiLine);
    request.action = uiQaAskText;
    ASSERT_EQ(_UIVWSRG(context, edit, &request), uiOk);
    EXPECT_EQ(std::string(request.text.text), "one\ntwo");
    _UIZUTSTRINGFREECLIENT(context, &request.text);
}

TEST_F(OffscreenFields, KeepTextFontLimitAndReadOnlyStateWhenTheAlignmentChanges) {
    uiFiAttrs start{};
    start.mask = uiFiValue | uiFiMaxLen | uiFiEditable;
    start.value = text("abc");
    start.maxlen = 3;
    start.editable = 0;
    uiView* view = field(&start);
    win::HWND hwnd = _UI0MGVH(context, view);
    win::LRESULT font = win::SendMessage(hwnd, win::WM_GETFONT, 0, 0);
    uiFiAttrs align{};
    align.mask = uiFiAlignment;
    align.alignment = uiAlignCentre;
    ASSERT_EQ(_UIFIS(context, view, &align), uiOk);
    // The alignment changes in place: the window handle is the same, so the checks that follow can
    // go on using hwnd.
    EXPECT_EQ(_UI0MGVH(context, view), hwnd);
    EXPECT_TRUE(win::GetWindowLong(hwnd, win::GWL_STYLE) & win::ES_CENTER);
    EXPECT_TRUE(win::GetWindowLong(hwnd, win::GWL_STYLE) & win::ES_READONLY);
    EXPECT_TRUE(win::IsWindowVisible(hwnd));
    EXPECT_EQ(win::SendMessage(hwnd, win::WM_GETFONT, 0, 0), font);
    EXPECT_EQ(value_of(view), "abc");
    focus(view);
    // Refused twice over, as read-only and as a fourth character. Once the field is editable the
    // same key is still refused, which shows that the limit of 3 outlived the change.
    type("d");
    EXPECT_EQ(value_of(view), "abc");
    uiFiAttrs editable{};
    editable.mask = uiFiEditable;
    editable.editable = 1;
    ASSERT_EQ(_UIFIS(context, view, &editable), uiOk);
    caret(view, 3);
    type("d");
    EXPECT_EQ(value_of(view), "abc");
    caret(view, 0);
    // Takes the a and makes room for one character, so the d goes in at 0 and gives dbc.
    key(win::VK_DELETE, "\x7f");
    type("d");
    EXPECT_EQ(value_of(view), "dbc");

    // Event mode 1 leaves every key to the application: the field is read-only meanwhile.
    uiViewAttrs mode{};
    mode.mask = uiVwEventMode;
    mode.eventmode = uiEventModeCallback;
    ASSERT_EQ(_UIVWS(context, view, &mode), uiOk);
    EXPECT_TRUE(win::GetWindowLong(hwnd, win::GWL_STYLE) & win::ES_READONLY);
    // The mode only adds its read-only state while it lasts. The field was made editable above, so
    // the style goes away with it.
    mode.eventmode = uiEventModeClass;
    ASSERT_EQ(_UIVWS(context, view, &mode), uiOk);
    EXPECT_FALSE(win::GetWindowLong(hwnd, win::GWL_STYLE) & win::ES_READONLY);
}

// The leading edge is the right one in a right-to-left view, at creation and when the alignment changes.
TEST_F(OffscreenFields, AlignTheirLeadingEdgeRightInARightToLeftView) {
    uiAppAttrs layout{};
    layout.mask = uiAppLayoutOrder;
    layout.layout_order = uiOrderRightToLeft;
    ASSERT_EQ(_UIAPS(context, &layout), uiOk);
    uiViewAttrs page{};
    page.mask = uiVwPosition | uiVwOuterSize | uiVwExtension;
    page.outerwd = 280, page.outerht = 200;
    page.extension_mask = uiVwExtDirection;
    page.direction = uiOrderRightToLeft;
    uiView* right_to_left = _UIDNC(context, content, &page, nullptr);
    ASSERT_NE(right_to_left, nullptr);
    // Leading and trailing follow the direction of the parent, while left and right mean the same
    // side in either. The last two cases have the window's content as parent and come out the
    // other way round from the first two.
    const struct {
        uiView* parent;
        int16_t alignment;
        bool right;
    } cases[] = {
        {right_to_left, uiAlignLeading, true}, {right_to_left, uiAlignTrailing, false},
        {right_to_left, uiAlignLeft, false},   {right_to_left, uiAlignRight, true},
        {content, uiAlignLeading, false},      {content, uiAlignTrailing, true},
    };
    for (const auto& c : cases) {
        uiFiAttrs a{};
        a.mask = uiFiAlignment;
        a.alignment = c.alignment;
        uiViewAttrs generic{};
        uiView* made = _UIFIC(context, c.parent, &generic, &a);
        ASSERT_NE(made, nullptr);
        // ES_LEFT is zero, so a left field shows only by the missing ES_RIGHT bit; a centred one
        // answers false here too.
        auto right = [&](uiView* view) {
            return (win::GetWindowLong(_UI0MGVH(context, view), win::GWL_STYLE) & win::ES_RIGHT) != 0;
        };
        EXPECT_EQ(right(made), c.right) << c.alignment << (c.parent == content ? " left to right" : "");
        // Set afterwards on a centred field, it comes out the same.
        uiFiAttrs centred{};
        centred.mask = uiFiAlignment;
        // Centred matches none of the cases, so the set has to change the alignment each time.
        centred.alignment = uiAlignCentre;
        uiView* set = _UIFIC(context, c.parent, &generic, &centred);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(_UIFIS(context, set, &a), uiOk);
        EXPECT_EQ(right(set), c.right) << c.alignment << " set";
    }
}

// A geometry request is answered with the size the width in characters gives, whatever was proposed.
TEST_F(OffscreenFields, AnswerAGeometryRequestWithTheSizeOfTheirWidthInCharacters) {
    uiFiAttrs a{};
    a.mask = uiFiCwidth;
    a.cwidth = 8;
    uiView* view = field(&a);
    ASSERT_NE(view, nullptr);
    uiViewAttrs taken{};
    taken.mask = uiVwOuterSize;
    ASSERT_EQ(_UIVWG(context, view, &taken), uiOk);
    // Nothing, more than needed and too little are proposed in turn, and none of them may show in
    // the answer.
    for (auto [width, height] : {std::pair<int16_t, int16_t>{0, 0}, {300, 100}, {20, 5}}) {
        uiViewGeometry g{};
        g.width = width, g.height = height;
        ASSERT_EQ(_UIVWGR(context, view, &g), uiOk);
        for (int i : {0, 2}) EXPECT_EQ(g.answer[i], taken.outerwd) << width << " answer " << i;
        for (int i : {1, 3}) EXPECT_EQ(g.answer[i], taken.outerht) << height << " answer " << i;
    }
}

// A width in characters set later gives the width and makes the field one line high again; given beside a size
// at creation, the size stands (a saved form comes back as it was saved).
TEST_F(OffscreenFields, TakeTheirWidthFromTheirWidthInCharacters) {
    uiView* plain = field(nullptr);
    ASSERT_NE(plain, nullptr);
    auto size = [&](uiView* view) {
        uiViewAttrs got{};
        got.mask = uiVwOuterSize;
        EXPECT_EQ(_UIVWG(context, view, &got), uiOk);
        return std::pair<int, int>(got.outerwd, got.outerht);
    };
    const int one_line = size(plain).second, border = 2;
    uiFiAttrs a{};
    a.mask = uiFiCwidth;
    a.cwidth = 10;
    uiViewAttrs given{};
    given.mask = uiVwOuterSize;
    given.outerwd = 400, given.outerht = 40;
    uiView* both = _UIFIC(context, content, &given, &a);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(size(both), std::make_pair(400, 40));

    a.cwidth = 5;
    ASSERT_EQ(_UIFIS(context, both, &a), uiOk);
    // At an average of 7 pixels the width goes from 400 to 5 * 7 + 13 + 2 = 50, and the height
    // drops from 40 to one line.
    EXPECT_EQ(size(both), std::make_pair(5 * average_width(both) + 13 + border, one_line));
    uiFiAttrs got{};
    got.mask = uiFiCwidth;
    ASSERT_EQ(_UIFIG(context, both, &got), uiOk);
    // The count that was set comes back as it was, not recounted from the new size in widest
    // characters; at widths of 7 and 14 that would give 2.
    EXPECT_EQ(got.cwidth, 5);
}

// A field or text edit made in event mode 1 is read-only natively from the start, as it is when the mode is
// set later.
TEST_F(OffscreenFields, AreReadOnlyWhenMadeForTheApplicationsInputOnly) {
    uiViewAttrs generic{};
    generic.mask = uiVwEventMode;
    generic.eventmode = uiEventModeCallback;
    // The locals hide the helpers of the same names, which would map the views. These stay
    // unmapped, so the native style must be there from creation.
    uiView* field = _UIFIC(context, content, &generic, nullptr);
    uiView* text_edit = _UITEC(context, content, &generic, nullptr);
    for (uiView* view : {field, text_edit}) {
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(win::GetWindowLong(_UI0MGVH(context, view), win::GWL_STYLE) & win::ES_READONLY)
            << (view == field ? "field" : "text edit");
    }
}

TEST_F(OffscreenFields, DriveAnAttachedScrollBarByTheirLines) {
    uiTeAttrs start{};
    start.mask = uiTeCheight;
    start.cheight = 3;
    uiView* edit = text_edit(&start);
    uiSbAttrs values{};
    values.mask = uiSbScrollee;
    values.scrollee = edit;
    uiView* bar = _UISBC(context, content, nullptr, &values);
    ASSERT_NE(bar, nullptr);
    run_waiting();
    uiTeAttrs lines{};
    lines.mask = uiTeValue;
    lines.value = text("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    ASSERT_EQ(_UITES(context, edit, &lines), uiOk);
    run_waiting();
    uiSbAttrs read{};
    read.mask = 0xFF;
    ASSERT_EQ(_UISBG(context, bar, &read), uiOk);
    // Ten lines, numbered from 0, give a maximum of 9; three visible lines less one give a page of
    // 2. The text was set after the bar was attached, so the edit must have passed the new range
    // on.
    EXPECT_EQ(read.maximum, 9);
    EXPECT_EQ(read.pageincrement, 2);

    // Moving the bar by three lines scrolls the text by three.
    uiSbAttrs moved{};
    moved.mask = uiSbThumbValue;
    moved.thumbvalue = 3;
    ASSERT_EQ(_UISBS(context, bar, &moved), uiOk);
    ASSERT_EQ(_UISBN(context, bar), uiOk);
    run_waiting();
    EXPECT_EQ(win::SendMessage(_UI0MGVH(context, edit), win::EM_GETFIRSTVISIBLELINE, 0, 0), 3);

    // Text scrolled by other means moves the bar to its first visible line.
    win::SendMessage(_UI0MGVH(context, edit), win::EM_LINESCROLL, 0, win::MAKELPARAM(2, 0));
    run_waiting();
    ASSERT_EQ(_UISBG(context, bar, &read), uiOk);
    EXPECT_EQ(read.thumbvalue, 5);
}

// A bar that does not take the range a new text gives ends the set with its answer.
TEST_F(OffscreenFields, EndASetWithTheAnswerOfABarThatRefusesItsRange) {
    uiView* edit = text_edit(nullptr);
    ASSERT_NE(edit, nullptr);
    uiView* not_a_bar = _UIDNC(context, content, nullptr, nullptr);
    ASSERT_NE(not_a_bar, nullptr);
    // Ties the plain view to the edit with the event alone, so the edit takes it for its bar. The
    // drawn view has no answer for the range that a new text sends.
    uiEvent tie{};
    tie.op = uiOpScrolleeChanged;
    tie.target = edit;
    tie.data.scrollee.bar = not_a_bar;
    _UIEDVW(context, edit, &tie);
    uiTeAttrs lines{};
    lines.mask = uiTeValue | uiTeSelection;
    lines.value = text("1\n2\n3");
    lines.fselect = 0;
    lines.lselect = 1;
    // The set works in order: text, then the bar's range, then selection. It stops at the range
    // with the bar's answer and takes nothing back, so the new text stays although the call did
    // not return uiOk.
    EXPECT_EQ(_UITES(context, edit, &lines), uiRequestUnanswered);
    EXPECT_EQ(edit_value_of(edit), "1\n2\n3");
    // The selection after it was not applied.
    win::DWORD start = 0, end = 0;
    win::SendMessage(_UI0MGVH(context, edit), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&start),
                     reinterpret_cast<win::LPARAM>(&end));
    EXPECT_EQ(end, 0u);
}

// A horizontal bar of a text edit whose lines scroll sideways follows the caret's column in characters.
TEST_F(OffscreenFields, MoveAnAttachedHorizontalBarWithTheCaretsColumn) {
    uiTeAttrs start{};
    start.mask = uiTeWrapStyle;
    start.wrapstyle = 1;
    uiView* edit = text_edit(&start);
    ASSERT_NE(edit, nullptr);
    uiSbAttrs values{};
    values.mask = uiSbScrollee | uiSbHorizontal;
    values.horizontal = 1;
    values.scrollee = edit;
    uiView* bar = _UISBC(context, content, nullptr, &values);
    ASSERT_NE(bar, nullptr);
    run_waiting();
    uiTeAttrs lines{};
    lines.mask = uiTeValue;
    lines.value = text("short\n\xC3\xA9t\xC3\xA9 and a much longer line");
    ASSERT_EQ(_UITES(context, edit, &lines), uiOk);
    run_waiting();
    focus(edit);
    uiSbAttrs read{};
    read.mask = 0xFF;
    ASSERT_EQ(_UISBG(context, bar, &read), uiOk);
    // The longest line has 26 characters in 28 bytes; the maximum counts characters.
    EXPECT_EQ(read.maximum, 26);
    const struct {
        int32_t caret;
        int16_t column;
    } cases[] = {{9, 3}, {2, 2}, {32, 26}, {6, 0}};
    // The second line starts at position 6, after the five letters of short and the break, so a
    // caret at 9 is in column 3, one at 32 is at the line's end in column 26, and one at 6 is back
    // in column 0. A caret at 2 lies in the first line.
    for (const auto& c : cases) {
        uiTeAttrs caret{};
        caret.mask = uiTeCursorPos;
        caret.cursorpos = c.caret;
        ASSERT_EQ(_UITES(context, edit, &caret), uiOk);
        // Shift alone moves no caret; it gives the edit a key to handle before the bar is read.
        key(win::VK_SHIFT);
        ASSERT_EQ(_UISBG(context, bar, &read), uiOk);
        EXPECT_EQ(read.thumbvalue, c.column) << "caret at " << c.caret;
    }
}

// A field that loses the focus selects its whole text, ready for the next visit.
TEST_F(OffscreenFields, AFieldLeftSelectsItsWholeText) {
    uiFiAttrs a{};
    a.mask = uiFiValue;
    a.value = text("hello world");
    uiView* view = field(&a);
    ASSERT_NE(view, nullptr);
    focus(view);
    // A partial selection first, so that the whole text found later must come from losing the
    // focus.
    win::SendMessage(_UI0MGVH(context, view), win::EM_SETSEL, 2, 4);
    uiView* other = field(nullptr);
    ASSERT_NE(other, nullptr);
    focus(other);
    win::DWORD first = 1, last = 0;
    win::SendMessage(_UI0MGVH(context, view), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&first),
                     reinterpret_cast<win::LPARAM>(&last));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 11u);
}

// The keyboard's first visit to a field with alwayshome selects what its creation gave, every later one its
// whole text; a selection set in between is the native window's until the field is visited.
TEST_F(OffscreenFields, ComeToTheSelectionTheyWereMadeWithThenToTheirWholeText) {
    uiFiAttrs a{};
    a.mask = uiFiValue | uiFiCursorPos;
    a.value = text("hello world");
    a.cursorpos = 2;
    uiView* view = field(&a);
    uiView* other = field(nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(other, nullptr);
    auto selection = [&] {
        win::DWORD first = 99, last = 99;
        win::SendMessage(_UI0MGVH(context, view), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&first),
                         reinterpret_cast<win::LPARAM>(&last));
        return std::pair<int, int>(static_cast<int>(first), static_cast<int>(last));
    };
    focus(view);
    EXPECT_EQ(selection(), std::make_pair(2, 2));
    focus(other);
    uiFiAttrs part{};
    part.mask = uiFiSelection;
    part.fselect = 1, part.lselect = 3;
    // Set while the field is away from the focus. alwayshome, on by default, overrides it at the
    // next visit, which selects 0 to 11.
    ASSERT_EQ(_UIFIS(context, view, &part), uiOk);
    EXPECT_EQ(selection(), std::make_pair(1, 3));
    focus(view);
    EXPECT_EQ(selection(), std::make_pair(0, 11));

    // Without alwayshome a visit keeps the selection the native window has.
    uiFiAttrs stay{};
    stay.mask = uiFiAlwaysHome;
    stay.alwayshome = 0;
    ASSERT_EQ(_UIFIS(context, view, &stay), uiOk);
    focus(other);
    // This has to come after the focus has moved away, because leaving selects the whole text and
    // would overwrite an earlier selection.
    ASSERT_EQ(_UIFIS(context, view, &part), uiOk);
    focus(view);
    EXPECT_EQ(selection(), std::make_pair(1, 3));
}

// A text edit keeps its selection when it gets the focus, and a new size counts its width in the font's widest
// characters and its height in lines without their internal leading.
TEST_F(OffscreenFields, ATextEditKeepsItsSelectionAndCountsANewSize) {
    uiTeAttrs a{};
    a.mask = uiTeValue;
    a.value = text("first line\nsecond line");
    uiView* edit = text_edit(&a);
    ASSERT_NE(edit, nullptr);
    uiTeAttrs selection{};
    selection.mask = uiTeSelection;
    selection.fselect = 2, selection.lselect = 4;
    ASSERT_EQ(_UITES(context, edit, &selection), uiOk);
    focus(edit);
    // Cleared so that the 2 and 4 set above cannot pass for the answer.
    selection = {};
    selection.mask = uiTeSelection;
    ASSERT_EQ(_UITEG(context, edit, &selection), uiOk);
    EXPECT_EQ(selection.fselect, 2);
    EXPECT_EQ(selection.lselect, 4);

    const win::TEXTMETRIC m = metrics_of(edit);
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    // At a widest character of 14 pixels this is 12 * 14 + 5 = 173, read back below as 12.
    size.outerwd = static_cast<int16_t>(12 * m.tmMaxCharWidth + 2 * 1 + 3);
    // With a height of 16 and leadings of 3 and 0 a line counts 13 pixels, so 4 * 13 + 9 = 61
    // reads back as 4. Counted at the full 16 it would hold only three lines.
    const int line = m.tmHeight - m.tmInternalLeading + m.tmExternalLeading;
    size.outerht = static_cast<int16_t>(4 * line + 6 + 2 * 1 + 1);
    ASSERT_EQ(_UIVWS(context, edit, &size), uiOk);
    run_waiting();
    uiTeAttrs got{};
    got.mask = uiTeCwidth | uiTeCheight;
    ASSERT_EQ(_UITEG(context, edit, &got), uiOk);
    EXPECT_EQ(got.cwidth, 12);
    EXPECT_EQ(got.cheight, 4);
}

}  // namespace
