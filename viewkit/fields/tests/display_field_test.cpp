// Display fields on the offscreen host: drawn by the toolkit in a drawn view's window, and a shared native
// edit window while they have the focus.
#include <map>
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
    /// The dark pixels of a row's field as its window shows them: the canvas's while the field is drawn, the
    /// borrowed edit window's while it has the focus. Columns and lines count from the field's top left corner.
    std::vector<std::string> shown_ink(int row, uiView* view) {
        const win::HWND from = _UI0MGVH(context, canvas);
        const win::HWND hwnd = _UI0MGVH(context, view) ? _UI0MGVH(context, view) : from;
        win::POINT corner{left, top + row_step * row};
        win::MapWindowPoints(from, hwnd, &corner, 1);
        std::vector<std::string> lines;
        win::HDC dc = win::GetDC(hwnd);
        for (int y = 0; y < height; ++y) {
            std::string line;
            for (int x = 0; x < width; ++x) {
                const win::COLORREF c = win::GetPixel(dc, corner.x + x, corner.y + y) & 0xFFFFFF;
                line += ((c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && (c >> 16) < 0x80) ? '#' : '.';
            }
            lines.push_back(line);
        }
        win::ReleaseDC(hwnd, dc);
        return lines;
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

/// The text is drawn where the borrowed edit window shows it, so that it does not move when the field takes
/// the focus. The edit window's border is not in its own client area, so only the text is compared.
TEST_F(DisplayFields, DrawTheirTextWhereTheBorrowedWindowShowsIt) {
    struct Case {
        uint16_t borderuse;
        int16_t alignment;
    } cases[] = {{1, uiAlignLeft}, {0, uiAlignLeft}, {1, uiAlignRight}, {0, uiAlignRight}, {1, uiAlignCentre}};
    int row = 0;
    for (const Case& c : cases) {
        uiFiAttrs a{};
        a.mask = uiFiAlignment;
        a.alignment = c.alignment;
        uiViewAttrs generic{};
        generic.mask = uiVwPosition | uiVwOuterSize | uiVwBorderUse;
        generic.x = left, generic.y = static_cast<int16_t>(top + row_step * row);
        generic.outerwd = width, generic.outerht = height;
        generic.borderuse = c.borderuse;
        a.mask |= uiFiRendered | uiFiValue;
        a.rendered = 1;
        a.value = text("Hxg");
        uiView* view = _UIFIC(context, canvas, &generic, &a);
        ASSERT_NE(view, nullptr);
        _UIVWMP(context, view);
        redraw();
        std::vector<std::string> drawn = shown_ink(row, view);
        focus(view);
        key(win::VK_HOME);
        ASSERT_NE(_UI0MGVH(context, view), 0);
        std::vector<std::string> borrowed = shown_ink(row, view);
        if (c.borderuse) {
            // Without the border: its line is the drawn field's, the edit window's lies outside its client area.
            for (std::vector<std::string>* lines : {&drawn, &borrowed}) {
                lines->front() = lines->back() = std::string(width, '.');
                for (std::string& line : *lines) line.front() = line.back() = '.';
            }
        }
        EXPECT_EQ(drawn, borrowed) << "row " << row;
        EXPECT_GT(ink_width(drawn), 10) << "row " << row;
        ++row;
    }
}

TEST_F(DisplayFields, AWiderFieldHoldsMoreCharactersAtOnce) {
    uiView* field = display(0, "hello");
    ASSERT_NE(field, nullptr);
    uiFiAttrs got{};
    got.mask = uiFiCwidth;
    ASSERT_EQ(_UIFIG(context, field, &got), uiOk);
    const int16_t narrow = got.cwidth;
    uiViewAttrs wider{};
    wider.mask = uiVwOuterSize;
    wider.outerwd = 2 * width;
    wider.outerht = height;
    ASSERT_EQ(_UIVWS(context, field, &wider), uiOk);
    // Drawn in its parent's window, the field hears of its new size with the set, not only when the loop runs.
    ASSERT_EQ(_UIFIG(context, field, &got), uiOk);
    EXPECT_GT(got.cwidth, narrow);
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

/// The pixels of a view's row on the canvas, from the field's own top left corner (negative: outside it).
struct RowPixels {
    win::HDC dc;
    int x0, y0;
    win::COLORREF at(int x, int y) const { return win::GetPixel(dc, x0 + x, y0 + y) & 0xFFFFFF; }
};

int brightness(win::COLORREF c) {
    return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF);
}

TEST_F(DisplayFields, DrawTheirBorderStyleAroundTheirBackgroundAndPattern) {
    const int32_t red = _UIWNFC(context, window, 0xFFFF, 0, 0);
    ASSERT_GE(red, 0);
    constexpr win::COLORREF red_pixel = 0x0000FF, black = 0;
    struct Case {
        uint16_t borderuse, borderbevel;
        const char* pattern;
    } cases[] = {{0, 0, nullptr}, {1, 0, nullptr}, {1, 1, nullptr}, {1, 2, nullptr}, {0, 0, "gray50"}};
    int row = 0;
    for (const Case& c : cases) {
        uiViewAttrs generic{};
        generic.mask = uiVwPosition | uiVwOuterSize | uiVwBgColor | uiVwBorderUse | uiVwBorderBevel;
        // The patterned one stands one pixel off, so that its own corner is not where the canvas tiles from.
        const int x0 = c.pattern ? left + 1 : left, y0 = top + row_step * row;
        generic.x = static_cast<int16_t>(x0), generic.y = static_cast<int16_t>(y0);
        generic.outerwd = width, generic.outerht = height;
        generic.bgcolor = static_cast<uint32_t>(red);
        generic.borderuse = c.borderuse, generic.borderbevel = c.borderbevel;
        if (c.pattern) {
            generic.mask |= uiVwBgPattern;
            generic.bgpattern = text(c.pattern);
        }
        uiFiAttrs a{};
        a.mask = uiFiRendered | uiFiValue;
        a.rendered = 1;
        a.value = text(c.pattern ? "." : "");
        uiView* view = _UIFIC(context, canvas, &generic, &a);
        ASSERT_NE(view, nullptr);
        _UIVWMP(context, view);
        redraw();
        const RowPixels pixels{win::GetDC(_UI0MGVH(context, canvas)), x0, y0};
        const int mid = height / 2;
        SCOPED_TRACE(row);
        if (c.pattern) {
            // Black and red alternate, counted from the canvas's own corner as the canvas tiles it; the text (a
            // period on the baseline) stands on plain red.
            for (int x = width - 20; x < width - 12; ++x) {
                const bool odd = (x0 + x + y0 + mid) % 2;
                EXPECT_EQ(pixels.at(x, mid), odd ? black : red_pixel) << x;
            }
            EXPECT_EQ(pixels.at(4, mid - 3), red_pixel);
            EXPECT_EQ(pixels.at(5, mid - 3), red_pixel);
        } else if (!c.borderuse) {
            EXPECT_EQ(pixels.at(0, mid), red_pixel);
            EXPECT_EQ(pixels.at(width - 1, 0), red_pixel);
        } else if (!c.borderbevel) {
            EXPECT_EQ(pixels.at(0, mid), black);
            EXPECT_EQ(pixels.at(width / 2, height - 1), black);
            EXPECT_EQ(pixels.at(1, mid), red_pixel);
        } else {
            // A frame two pixels wide: the raised one light above and to the left, the sunken one below.
            const int top_left = brightness(pixels.at(0, mid)),
                      bottom_right = brightness(pixels.at(width / 2, height - 1));
            EXPECT_EQ(brightness(pixels.at(1, mid)), top_left);
            EXPECT_EQ(c.borderbevel == 1, top_left > bottom_right) << top_left << " " << bottom_right;
            EXPECT_NE(pixels.at(1, mid), red_pixel);
            EXPECT_EQ(pixels.at(2, mid), red_pixel);
        }
        EXPECT_NE(pixels.at(-1, mid), red_pixel);  // nothing outside
        win::ReleaseDC(_UI0MGVH(context, canvas), pixels.dc);
        ++row;
    }
}

/// In a window with the three-dimensional look a display field has a sunken frame around its rectangle.
TEST_F(DisplayFields, WearASunkenFrameAroundThemInAThreeDimensionalWindow) {
    uiWindowAttrs attributes{};
    attributes.mask = uiWnSize | uiWnExtension;
    attributes.wd = 300, attributes.ht = 260;
    attributes.extension_mask = uiWnExtUse3D;
    attributes.use3D = 1;
    _UIWND(context, window);
    window = _UIWNC(context, &attributes);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    content = _UIWNGC(context, window);
    make_canvas();
    uiView* view = display(0, "");
    ASSERT_NE(view, nullptr);
    uiViewAttrs got{};
    got.mask = uiVwBorderUse | uiVwBorderBevel;
    ASSERT_EQ(_UIVWG(context, view, &got), uiOk);
    EXPECT_EQ(got.borderuse, 1);
    EXPECT_NE(got.borderbevel, 0);

    // The canvas is exposed as a whole, so that it paints around the field first.
    redraw();
    const RowPixels pixels{win::GetDC(_UI0MGVH(context, canvas)), left, top};
    const win::COLORREF canvas_background = pixels.at(-6, -6);
    const int mid = height / 2;
    EXPECT_EQ(pixels.at(-1, mid), win::GetSysColor(win::COLOR_BTNSHADOW) & 0xFFFFFF);
    EXPECT_EQ(pixels.at(0, mid), 0u);
    EXPECT_EQ(pixels.at(width / 2, -1), win::GetSysColor(win::COLOR_BTNSHADOW) & 0xFFFFFF);
    EXPECT_EQ(pixels.at(width / 2, height), win::GetSysColor(win::COLOR_BTNHIGHLIGHT) & 0xFFFFFF);
    EXPECT_EQ(pixels.at(width, mid), win::GetSysColor(win::COLOR_BTNHIGHLIGHT) & 0xFFFFFF);
    EXPECT_EQ(pixels.at(width / 2, height - 1), canvas_background);
    EXPECT_EQ(pixels.at(width - 1, mid), canvas_background);
    EXPECT_EQ(pixels.at(-2, mid), canvas_background);
    win::ReleaseDC(_UI0MGVH(context, canvas), pixels.dc);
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

    // A new alignment is kept, and the stars stay on the left.
    uiFiAttrs centred{};
    centred.mask = uiFiAlignment;
    centred.alignment = uiAlignCentre;
    ASSERT_EQ(_UIFIS(context, hidden, &centred), uiOk);
    redraw();
    EXPECT_EQ(ink_of(0), ink_of(1));
    centred.alignment = 9;
    ASSERT_EQ(_UIFIG(context, hidden, &centred), uiOk);
    EXPECT_EQ(centred.alignment, uiAlignCentre);
}

/// In a window that is not shown yet a field that gets the focus stays drawn, but owns the selection and is
/// the edit target (when it can be edited) all the same.
TEST_F(DisplayFields, TakeTheSelectionAndTheEditCommandsInAWindowNotShown) {
    uiWindowAttrs attributes{};
    attributes.mask = uiWnSize;
    attributes.wd = 300, attributes.ht = 260;
    window = _UIWNC(context, &attributes);
    ASSERT_NE(window, nullptr);
    content = _UIWNGC(context, window);
    make_canvas();
    struct Case {
        int16_t editable;
        bool target;
    } cases[] = {{1, true}, {0, false}};
    int row = 0;
    for (const Case& c : cases) {
        uiFiAttrs a{};
        a.mask = uiFiEditable;
        a.editable = c.editable;
        uiView* view = display(row++, "text", &a);
        ASSERT_NE(view, nullptr);
        focus(view);
        EXPECT_EQ(_UI0MGVH(context, view), 0);
        EXPECT_EQ(_UISEOW(context, window), view);
        EXPECT_EQ(_UITGOW(context, window), c.target ? view : nullptr);
    }
}

/// The width in characters, from a size given at creation or a new size, drawn or borrowing, is counted in
/// the font's widest characters, as a field counts it.
TEST_F(DisplayFields, CountTheirWidthInTheFontsWidestCharacters) {
    uiView* view = display(0, "x");
    ASSERT_NE(view, nullptr);
    auto cwidth = [&] {
        uiFiAttrs a{};
        a.mask = uiFiCwidth;
        EXPECT_EQ(_UIFIG(context, view, &a), uiOk);
        return a.cwidth;
    };
    auto resize = [&](int16_t wide) {
        uiViewAttrs size{};
        size.mask = uiVwOuterSize;
        size.outerwd = wide, size.outerht = height;
        ASSERT_EQ(_UIVWS(context, view, &size), uiOk);
        run_waiting();
    };
    const int16_t created = cwidth();
    resize(220);
    const int16_t drawn = cwidth();
    focus(view);
    const win::HWND hwnd = _UI0MGVH(context, view);
    ASSERT_NE(hwnd, 0);
    resize(120);
    win::HDC dc = win::GetDC(hwnd);
    win::HGDIOBJ old = win::SelectObject(dc, static_cast<win::HGDIOBJ>(win::SendMessage(hwnd, win::WM_GETFONT, 0, 0)));
    win::TEXTMETRIC metrics{};
    win::GetTextMetrics(dc, &metrics);
    win::SelectObject(dc, old);
    win::ReleaseDC(hwnd, dc);
    const int widest = metrics.tmMaxCharWidth, border = 2, margin = 13;
    ASSERT_GT(widest, metrics.tmAveCharWidth);
    EXPECT_EQ(created, (width - border - margin) / widest);
    EXPECT_EQ(drawn, (220 - border - margin) / widest);
    EXPECT_EQ(cwidth(), (120 - border - margin) / widest);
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

TEST_F(DisplayFields, CountCharactersOfLongTextsWhileDrawnAndShowTheirDefaultsInTheCallersRecord) {
    // 20000 four-byte characters: 80000 bytes.
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "\xF0\x9F\x98\x80";
    uiFiAttrs a{};
    a.mask = uiFiValue | uiFiMaxLen | uiFiRendered;
    a.value = text(big.c_str());
    a.maxlen = 20000;
    a.rendered = 1;
    a.alignment = 77, a.casefold = 77, a.secure = 77;  // not in the mask: not read, given their defaults
    uiFiAttrs expected = a;
    expected.alignment = uiAlignLeft, expected.casefold = uiCaseAsTyped, expected.secure = 0;
    uiView* view = _UIFIC(context, canvas, nullptr, &a);  // no generic record either
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::memcmp(&a, &expected, sizeof a), 0) << a.alignment << " " << a.casefold << " " << a.secure;

    // What the mask names stays as given.
    uiFiAttrs named = a;
    named.mask = uiFiRendered | uiFiAlignment | uiFiCaseFold | uiFiSecure;
    named.alignment = uiAlignCentre, named.casefold = uiCaseUpper, named.secure = 1;
    const uiFiAttrs given = named;
    uiView* other = _UIFIC(context, canvas, nullptr, &named);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(std::memcmp(&named, &given, sizeof named), 0);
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

namespace {

TEST_F(DisplayFields, KeepEveryLetterInTheirCase) {
    uiFiAttrs a{};
    a.mask = uiFiValue | uiFiRendered | uiFiCaseFold;
    a.value = text("\xC3\xA9t\xC3\xA9 Caf\xC3\xA9");  // "été Café"
    a.rendered = 1;
    a.casefold = uiCaseUpper;
    uiView* view = _UIFIC(context, canvas, nullptr, &a);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(value_of(view), "\xC3\x89T\xC3\x89 CAF\xC3\x89");
    uiFiAttrs lower{};
    lower.mask = uiFiValue | uiFiRendered | uiFiCaseFold;
    lower.value = text("\xC3\x89T\xC3\x89");
    lower.rendered = 1;
    lower.casefold = uiCaseLower;
    uiView* other = _UIFIC(context, canvas, nullptr, &lower);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(value_of(other), "\xC3\xA9t\xC3\xA9");
}

}  // namespace

namespace {

TEST_F(DisplayFields, DrawTheirTextInTheSystemsGreyWhileDisabled) {
    uiView* view = display(0, "MMMMMMMM");
    ASSERT_NE(view, nullptr);
    uiViewAttrs off{};
    off.mask = uiVwEnabled;
    off.enabled = 0;
    ASSERT_EQ(_UIVWS(context, view, &off), uiOk);
    redraw();
    win::HDC dc = win::GetDC(_UI0MGVH(context, canvas));
    const win::COLORREF grey = win::GetNearestColor(dc, win::GetSysColor(win::COLOR_GRAYTEXT)) & 0xFFFFFF;
    std::map<win::COLORREF, int> seen;
    for (int y = 2; y < height - 2; ++y)
        for (int x = 2; x < width - 2; ++x) ++seen[win::GetPixel(dc, left + x, top + y) & 0xFFFFFF];
    win::ReleaseDC(_UI0MGVH(context, canvas), dc);
    // The letters' darkest pixels are the grey of disabled text (their edges blend it with the ground).
    auto darkness = [](win::COLORREF c) { return 765 - int(c & 0xFF) - int((c >> 8) & 0xFF) - int(c >> 16); };
    win::COLORREF darkest = seen.begin()->first;
    for (const auto& [colour, count] : seen)
        if (darkness(colour) > darkness(darkest)) darkest = colour;
    EXPECT_EQ(darkest, grey) << std::hex << darkest;
}

}  // namespace
