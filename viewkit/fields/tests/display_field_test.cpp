// Display fields on the offscreen host: drawn by the toolkit in a drawn view's window, and a shared native
// edit window while they have the focus.
#include <string>
#include <vector>

#include <platform/window/gdi.h>
#include <platform/window/styles.h>

#include "display_fields_fixture.h"

namespace {

struct DisplayFields : DisplayFieldsFixture {
    void SetUp() override { open_canvas(true); }

    uiView* display(int row, const char* value = nullptr, const uiFiAttrs* more = nullptr) {
        uiView* view = DisplayFieldsFixture::display(row, value, more);
        win::testing::Pump();
        run_waiting();
        return view;
    }

    /// The dark pixels of a field's row on the canvas, as columns from the field's left edge (inside its border).
    std::vector<std::string> ink_of(int row) {
        std::vector<std::string> lines;
        win::HDC dc = win::GetDC(_UI0MGVH(context, canvas));
        for (int y = 2; y < height - 2; ++y) {
            std::string line;
            for (int x = 2; x < width - 2; ++x) {
                const win::COLORREF c = win::GetPixel(dc, left + x, top + row_step * row + y) & 0xFFFFFF;
                line += ((c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && (c >> 16) < 0x80) ? '#' : '.';
            }
            lines.push_back(line);
        }
        win::ReleaseDC(_UI0MGVH(context, canvas), dc);
        return lines;
    }
    static int ink_width(const std::vector<std::string>& lines) {
        int left = 1 << 20, right = -1;
        for (const std::string& line : lines) {
            const auto first = line.find('#'), last = line.rfind('#');
            if (first == std::string::npos) continue;
            left = std::min(left, int(first)), right = std::max(right, int(last));
        }
        return right < 0 ? 0 : right - left + 1;
    }
    void redraw() {
        win::InvalidateRect(_UI0MGVH(context, canvas), nullptr, 1);
        win::testing::Pump();
        run_waiting();
    }
};

TEST_F(DisplayFields, DrawTheirTextAndEditItInABorrowedWindowWhileFocused) {
    uiView* first = display(0, "hello");
    uiView* second = display(1, "");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(_UI0MGVH(context, first), 0);
    EXPECT_EQ(_UIVWGC(context, first), _UIFIVC(context));
    const int drawn = ink_width(ink_of(0));
    EXPECT_GT(drawn, 10);
    EXPECT_EQ(ink_width(ink_of(1)), 0);

    focus(first);
    const win::HWND borrowed = _UI0MGVH(context, first);
    ASSERT_NE(borrowed, 0);
    EXPECT_TRUE(win::IsWindowVisible(borrowed));
    EXPECT_EQ(native_text_of(first), "hello");
    key(win::VK_END);
    type(" world");
    EXPECT_EQ(value_of(first), "hello world");
    EXPECT_FALSE(log.of(uiOpFieldTextChanged, first).empty());

    // The second field of the same look takes the same window; the first keeps what was typed and draws it.
    focus(second);
    EXPECT_EQ(_UI0MGVH(context, first), 0);
    EXPECT_EQ(_UI0MGVH(context, second), borrowed);
    EXPECT_EQ(native_text_of(second), "");
    EXPECT_EQ(value_of(first), "hello world");
    redraw();
    EXPECT_GT(ink_width(ink_of(0)), drawn * 3 / 2);

    uiFiAttrs got{};
    got.mask = uiFiRendered | uiFiAlignment;
    got.rendered = 9;
    ASSERT_EQ(_UIFIG(context, first, &got), uiOk);
    EXPECT_EQ(got.rendered, 0);
    EXPECT_EQ(got.alignment, uiAlignLeft);
}

TEST_F(DisplayFields, ShareOneWindowPerLookUntilTheLastOfThemGoes) {
    uiFiAttrs right{};
    right.mask = uiFiAlignment;
    right.alignment = uiAlignRight;
    uiView* a = display(0, "a");
    uiView* b = display(1, "b");
    uiView* c = display(2, "c", &right);
    focus(a);
    const win::HWND shared = _UI0MGVH(context, a);
    focus(c);
    const win::HWND own = _UI0MGVH(context, c);
    EXPECT_NE(own, shared);
    EXPECT_NE(win::GetWindowLong(own, win::GWL_STYLE) & win::ES_RIGHT, 0);
    focus(b);
    EXPECT_EQ(_UI0MGVH(context, b), shared);

    _UIVWD(context, a);
    run_waiting();
    EXPECT_TRUE(win::IsWindow(shared));
    focus(c);
    _UIVWD(context, b);
    run_waiting();
    EXPECT_FALSE(win::IsWindow(shared));
    EXPECT_TRUE(win::IsWindow(own));

    // A new alignment moves a field to that look's window.
    uiFiAttrs left{};
    left.mask = uiFiAlignment;
    left.alignment = uiAlignLeft;
    ASSERT_EQ(_UIFIS(context, c, &left), uiOk);
    EXPECT_FALSE(win::IsWindow(own));
    EXPECT_NE(_UI0MGVH(context, c), 0);
    EXPECT_EQ(win::GetWindowLong(_UI0MGVH(context, c), win::GWL_STYLE) & win::ES_RIGHT, 0);
    EXPECT_EQ(value_of(c), "c");
}

TEST_F(DisplayFields, DrawASecureTextAsLeftAlignedStars) {
    uiFiAttrs secure{};
    secure.mask = uiFiSecure | uiFiAlignment;
    secure.secure = 1;
    secure.alignment = uiAlignRight;
    uiView* hidden = display(0,
                             "ab\xC3\xB1\xF0\x9F\x98\x80"
                             "e",
                             &secure);
    uiView* stars = display(1, "*****");
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(stars, nullptr);
    EXPECT_GT(ink_width(ink_of(1)), 5);
    EXPECT_EQ(ink_of(0), ink_of(1));
    EXPECT_EQ(value_of(hidden),
              "ab\xC3\xB1\xF0\x9F\x98\x80"
              "e");
}

TEST_F(DisplayFields, KeepWhatWasTypedWhenTheyLoseTheFocusUnmapped) {
    uiView* typed = display(0, "");
    uiView* other = display(1, "");
    focus(typed);
    type("kept");
    _UIVWUN(context, typed);
    run_waiting();
    focus(other);
    EXPECT_EQ(_UI0MGVH(context, typed), 0);
    EXPECT_EQ(value_of(typed), "kept");
    _UIVWMP(context, typed);
    redraw();
    EXPECT_GT(ink_width(ink_of(0)), 10);
}

TEST_F(DisplayFields, TakeTheCaretWhereTheyAreClicked) {
    uiView* view = display(0, "abcdefgh");
    ASSERT_NE(view, nullptr);
    struct Case {
        int x;
        int32_t caret;
    } cases[] = {{width - 6, 8}, {4, 0}};
    for (const Case& c : cases) {
        focus(display(1, ""));  // the click gives the focus
        win::testing::Click(_UI0MGVH(context, canvas), left + c.x, top + height / 2);
        win::testing::Pump();
        run_waiting();
        ASSERT_NE(_UI0MGVH(context, view), 0) << c.x;
        EXPECT_EQ(selection_of(view), (std::pair<int32_t, int32_t>{c.caret, c.caret})) << c.x;
    }
}

TEST_F(DisplayFields, AreReadOnlyWhenNotEditableOrInEventModeOne) {
    struct Case {
        int16_t editable;
        uint16_t eventmode;
        bool read_only;
    } cases[] = {{1, 0, false}, {0, 0, true}, {1, uiEventModeCallback, true}};
    int row = 0;
    for (const Case& c : cases) {
        uiFiAttrs a{};
        a.mask = uiFiEditable;
        a.editable = c.editable;
        uiView* view = display(row++, "x", &a);
        ASSERT_NE(view, nullptr);
        uiViewAttrs mode{};
        mode.mask = uiVwEventMode;
        mode.eventmode = c.eventmode;
        ASSERT_EQ(_UIVWS(context, view, &mode), uiOk);
        focus(view);
        ASSERT_NE(_UI0MGVH(context, view), 0);
        const bool read_only = win::GetWindowLong(_UI0MGVH(context, view), win::GWL_STYLE) & win::ES_READONLY;
        EXPECT_EQ(read_only, c.read_only) << c.editable << " " << c.eventmode;
    }
}

TEST_F(DisplayFields, CountCharactersOfLongTextsWhileDrawnAndLeaveTheCallersRecordAlone) {
    // 20000 four-byte characters: 80000 bytes.
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "\xF0\x9F\x98\x80";
    uiFiAttrs a{};
    a.mask = uiFiValue | uiFiMaxLen | uiFiRendered;
    a.value = text(big.c_str());
    a.maxlen = 20000;
    a.rendered = 1;
    a.alignment = 77, a.casefold = 77, a.secure = 77;  // not in the mask: neither read nor written
    const uiFiAttrs before = a;
    uiView* view = _UIFIC(context, canvas, nullptr, &a);  // no generic record either
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::memcmp(&a, &before, sizeof a), 0);
    EXPECT_EQ(_UI0MGVH(context, view), 0);

    uiString x = text("x"), two = text("xy");
    EXPECT_EQ(_UIFIRE(context, view, 19999, 20000, &two), uiMissing);  // one past the maximum
    EXPECT_EQ(_UIFIRE(context, view, 20000, 20001, &x), uiMissing);    // beyond the end
    ASSERT_EQ(_UIFIRE(context, view, 19999, 20000, &x), uiOk);
    const std::string value = value_of(view);
    EXPECT_EQ(value.size(), big.size() - 3);
    EXPECT_EQ(value.substr(value.size() - 5), "\xF0\x9F\x98\x80x");
    uiFiAttrs longer{};
    longer.mask = uiFiValue;
    std::string too_long = big + "ab";
    longer.value = text(too_long.c_str());
    EXPECT_EQ(_UIFIS(context, view, &longer), uiConflicting);
    uiFiAttrs creation{};
    creation.mask = uiFiCaseFold;
    EXPECT_EQ(_UIFIS(context, view, &creation), uiCreationOnly);
}

}  // namespace

namespace {

TEST_F(DisplayFields, SurviveTheirWindowGoingWithTheWindowSystemAndWorkInTheNextOne) {
    uiView* held = display(0, "a text longer than any short-string buffer");
    display(1, "other");
    focus(held);
    ASSERT_NE(_UI0MGVH(context, held), 0);
    // The window system stops with the window still open: its views go without their destroy events.
    ASSERT_EQ(_UIWSSH(context), uiOk);
    window = nullptr;
    ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
    open_canvas_in_new_window();
    uiView* fresh = display(0, "fresh");
    ASSERT_NE(fresh, nullptr);
    focus(fresh);
    ASSERT_NE(_UI0MGVH(context, fresh), 0);
    EXPECT_TRUE(win::IsWindowVisible(_UI0MGVH(context, fresh)));
    key(win::VK_END);
    type("!");
    EXPECT_EQ(value_of(fresh), "fresh!");
}

}  // namespace
