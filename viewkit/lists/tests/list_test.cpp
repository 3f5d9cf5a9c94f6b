// Lists on the offscreen host: items, selections, deletes and what get hands back.
#include <string>
#include <vector>

#include <platform/window/gdi.h>

#include <viewkit/fonts.h>
#include <viewkit/views.h>

#include "../../controls/tests/controls_fixture.h"

namespace {

// Each test gets its own window from the fixture and talks to plain lists through the exported
// calls. The helpers build a list from strings and read its items and selections back as vectors,
// releasing the client copies, so that the tests can compare whole contents at once.
struct Lists : DocumentWindow {
    void SetUp() override { open(true); }

    // The records point into texts, which lives only until this call returns. Members of extra are
    // kept, apart from the select style and the items, which are set here.
    uiView* make(uint16_t style, std::vector<std::string> texts, uiTlAttrs* extra = nullptr, uint16_t border = 0) {
        std::vector<uiString> items;
        for (auto& t : texts) items.push_back({t.data(), static_cast<int16_t>(t.size()), 0});
        uiTlAttrs a = extra ? *extra : uiTlAttrs{};
        a.mask |= uiTlSelectStyle | uiTlItems;
        a.selectstyle = style;
        a.itemcnt = static_cast<uint16_t>(items.size());
        a.items = items.data();
        uiViewAttrs generic = logged(border ? uint32_t(uiVwBorderUse) : 0u);
        generic.borderuse = border;
        return _UITLC(context, content, &generic, &a);
    }

    std::vector<std::string> texts(uiView* list) {
        uiTlAttrs a{};
        a.mask = uiTlItems;
        // An expectation rather than an assertion, because an assertion returns without a value
        // and cannot stand in a function that returns one.
        EXPECT_EQ(_UITLG(context, list, &a), uiOk);
        std::vector<std::string> out;
        // The strings are copied by their length before _UITLF releases them.
        for (uint16_t i = 0; i < a.itemcnt; ++i) out.emplace_back(a.items[i].text, a.items[i].length);
        _UITLF(context, &a);
        return out;
    }

    std::vector<uint16_t> selected(uiView* list) {
        uiTlAttrs a{};
        a.mask = uiTlSelections;
        EXPECT_EQ(_UITLG(context, list, &a), uiOk);
        // With nothing selected the count is 0, so the range is empty.
        std::vector<uint16_t> out(a.selections, a.selections + a.selectioncnt);
        _UITLF(context, &a);
        return out;
    }
};

TEST_F(Lists, KeepItemsInOrderAndHonourEachTextsLength) {
    // Two long texts of 201 and 200 characters have to come back whole.
    std::string long_text(201, 'x'), exact(200, 'y');
    uiView* list = make(uiTlSingle, {"pear", "", long_text, exact});
    ASSERT_NE(list, nullptr);
    // A length shorter than the text cuts it; an empty text shows as one blank.
    char buffer[] = "apricot-and-more";
    // Length 7 takes "apricot" from the buffer, and index 0 puts it in front of the others.
    uiString cut{buffer, 7, 0};
    ASSERT_EQ(_UITLIN(context, list, 0, &cut), uiOk);
    // Length -1 takes the text up to its closing null, and index -1 appends it.
    uiString appended{const_cast<char*>("fig"), -1, 0};
    ASSERT_EQ(_UITLIN(context, list, -1, &appended), uiOk);
    // Four items, one put in front and one at the end make six, and the empty text has become one
    // blank.
    EXPECT_EQ(texts(list), (std::vector<std::string>{"apricot", "pear", " ", long_text, exact, "fig"}));
    EXPECT_EQ(_UITLGC(context, list), 6);

    uiString item{};
    // With "apricot" in front, the text of 201 characters is at index 3.
    ASSERT_EQ(_UITLGI(context, list, 3, &item), uiOk);
    EXPECT_EQ(std::string(item.text, item.length), long_text);
    _UIZUTSTRINGFREECLIENT(context, &item);
    // Index 6 is the first past the end of six items, and the status expected for it is
    // uiNoClientMemory.
    EXPECT_EQ(_UITLGI(context, list, 6, &item), uiNoClientMemory);
    EXPECT_EQ(_UITLGI(context, list, 0, nullptr), uiOk);

    uiTlAttrs style{};
    style.mask = uiTlSelectStyle;
    EXPECT_EQ(_UITLS(context, list, &style), uiCreationOnly);
    // The record that the set refused serves for the get, so the style it shows was read from the
    // list.
    ASSERT_EQ(_UITLG(context, list, &style), uiOk);
    EXPECT_EQ(style.selectstyle, uiTlSingle);
}

TEST_F(Lists, EmptyListGivesNoArraysAndNullRecordsAreAccepted) {
    uiView* list = make(uiTlSingle, {});
    ASSERT_NE(list, nullptr);
    uiTlAttrs a{};
    // Both arrays are asked for, and for an empty list both have to be null with a count of 0.
    a.mask = uiTlItems | uiTlSelections;
    ASSERT_EQ(_UITLG(context, list, &a), uiOk);
    EXPECT_EQ(a.itemcnt, 0);
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.selectioncnt, 0);
    EXPECT_EQ(a.selections, nullptr);
    // Neither a generic nor a list record is needed, and the class may come through the generic create.
    EXPECT_NE(_UITLC(context, content, nullptr, nullptr), nullptr);
    EXPECT_NE(_UIVWC(context, _UITLVC(context), content, nullptr, nullptr), nullptr);
}

TEST_F(Lists, SelectionsBySelectStyle) {
    uiTlAttrs pick{};
    pick.mask = uiTlSelections;
    // Out of order on purpose: a multiple list must give the indexes back sorted, and a single one
    // must keep the 2.
    uint16_t indexes[] = {2, 0};
    pick.selectioncnt = 2;
    pick.selections = indexes;
    uiView* single = make(uiTlSingle, {"a", "b", "c"}, &pick);
    EXPECT_EQ(selected(single), (std::vector<uint16_t>{2}));  // only the first index counts
    uiView* multiple = make(uiTlMultiple, {"a", "b", "c", "d"}, &pick);
    EXPECT_EQ(selected(multiple), (std::vector<uint16_t>{0, 2}));
    EXPECT_EQ(_UITLSE(context, multiple, 3), uiOk);
    EXPECT_EQ(_UITLDS(context, multiple, 0), uiOk);
    // From 0 and 2, selecting 3 and deselecting 0 leaves 2 and 3.
    EXPECT_EQ(selected(multiple), (std::vector<uint16_t>{2, 3}));
    // Index 9 is past the end of both lists, so both styles have to refuse it.
    EXPECT_EQ(_UITLSE(context, multiple, 9), uiFailed);
    EXPECT_EQ(_UITLSE(context, single, 9), uiFailed);
    EXPECT_EQ(_UITLDA(context, multiple), uiOk);
    EXPECT_TRUE(selected(multiple).empty());
}

TEST_F(Lists, DeletesKeepCountsAndSelectionsRight) {
    uiView* list = make(uiTlMultiple, {"0", "1", "2", "3", "4", "5"});
    // Item 1 stays in place through the first delete, while item 5 lies inside it, so one
    // selection must survive and the other must go.
    ASSERT_EQ(_UITLSE(context, list, 1), uiOk);
    ASSERT_EQ(_UITLSE(context, list, 5), uiOk);
    // A run that passes the end is cut there.
    ASSERT_EQ(_UITLDL(context, list, 4, 10), uiOk);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(selected(list), (std::vector<uint16_t>{1}));
    // Removes the selected item 1 together with item 0; the selection must not pass to the item
    // that takes its place.
    ASSERT_EQ(_UITLDL(context, list, 0, 2), uiOk);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"2", "3"}));
    EXPECT_TRUE(selected(list).empty());
    // Inserting many items after deletes keeps the selection readable.
    for (int i = 0; i < 40; ++i) {
        uiString t{const_cast<char*>("n"), 1, 0};
        ASSERT_EQ(_UITLIN(context, list, -1, &t), uiOk);
    }
    // Two items left and 40 added make 42, so 41 is the last index.
    ASSERT_EQ(_UITLSE(context, list, 41), uiOk);
    EXPECT_EQ(selected(list), (std::vector<uint16_t>{41}));
    EXPECT_EQ(_UITLDL(context, list, 50, 1), uiFailed);
}

TEST_F(Lists, NaturalSizeShowsEveryItemBesideTheScrollBar) {
    // Both lists share their widest text and differ only in the number of rows, so the widths must
    // agree and the heights must be as 2 to 4.
    uiView* few = make(uiTlSingle, {"short", "a much longer item text"});
    uiView* more = make(uiTlSingle, {"short", "a much longer item text", "x", "y"});
    ASSERT_NE(few, nullptr);
    ASSERT_NE(more, nullptr);
    auto size = [&](uiView* view) {
        uiViewAttrs a{};
        a.mask = uiVwOuterSize;
        EXPECT_EQ(_UIVWG(context, view, &a), uiOk);
        return std::pair<int, int>(a.outerwd, a.outerht);
    };
    EXPECT_GT(size(few).first, win::GetSystemMetrics(win::SM_CXVSCROLL) + 40);
    EXPECT_EQ(size(few).first, size(more).first);
    // Exactly twice the height holds only if nothing but rows counts, so a fixed margin would fail
    // here.
    EXPECT_EQ(size(more).second, 2 * size(few).second);

    // A larger font measures the texts again.
    uiViewGeometry before{};
    // An empty request asks for the size the list would take by itself; it is made before and
    // after the font change and the widths are compared.
    ASSERT_EQ(_UIVWGR(context, few, &before), uiOk);
    uiFontSpec spec{};
    spec.mask = uiFnFace | uiFnSize;
    spec.face = {const_cast<char*>("DejaVu Sans"), -1, 0};
    spec.size = 2400;
    uiViewAttrs font{};
    font.mask = uiVwFont;
    font.font = _UIFNLK(context, &spec);
    ASSERT_NE(font.font, nullptr);
    ASSERT_EQ(_UIVWS(context, few, &font), uiOk);
    uiViewGeometry after{};
    ASSERT_EQ(_UIVWGR(context, few, &after), uiOk);
    EXPECT_GT(after.answer[0], before.answer[0] + 40);
}

// A geometry request through the core is answered with the size the list takes by itself, border and all, and
// a proposed height is counted in whole rows inside the border.
TEST_F(Lists, AnswerAGeometryRequestWithTheSizeTheyTakeByThemselves) {
    // Runs without and with a border, since the border must count in the outer size but not in the
    // rows.
    for (uint16_t border : {0, 1}) {
        uiView* list = make(uiTlSingle, {"one", "two", "three"}, nullptr, border);
        ASSERT_NE(list, nullptr);
        uiViewAttrs taken{};
        taken.mask = uiVwOuterSize;
        ASSERT_EQ(_UIVWG(context, list, &taken), uiOk);
        uiViewGeometry g{};
        ASSERT_EQ(_UIVWGR(context, list, &g), uiOk);
        // Answers 0 and 2 are widths, 1 and 3 are heights; with nothing proposed each pair must
        // agree.
        for (int i : {0, 2}) EXPECT_EQ(g.answer[i], taken.outerwd) << "border " << border << " answer " << i;
        for (int i : {1, 3}) EXPECT_EQ(g.answer[i], taken.outerht) << "border " << border << " answer " << i;

        // The border is taken off above and below before dividing by the three items: an outer
        // height of 47 with border 1 gives rows of 15.
        const int row = (taken.outerht - 2 * border) / 3;
        g = uiViewGeometry{};
        g.width = taken.outerwd;
        // Half a row too much lies between two whole numbers of rows. With 47 and rows of 15 the
        // proposal is 54, and the answers must be 47 below it and 62 above it.
        g.height = static_cast<int16_t>(taken.outerht + row / 2);
        ASSERT_EQ(_UIVWGR(context, list, &g), uiOk);
        EXPECT_EQ(g.answer[1], taken.outerht) << "border " << border;
        EXPECT_EQ(g.answer[3], taken.outerht + row) << "border " << border;
    }
}

TEST_F(Lists, NotifyPostsTheSelectionEvent) {
    uiView* list = make(uiTlSingle, {"a"});
    // Events left over from the creation are run and forgotten, so that the one counted below
    // comes from the notify call.
    run_waiting();
    log.seen.clear();
    ASSERT_EQ(_UITLNO(context, list), uiOk);
    run_waiting();
    EXPECT_EQ(log.of(uiOpListSelection, list).size(), 1u);
}

TEST_F(Lists, ScrollBarsComeAndGoWithTheItemsThatDoNotFit) {
    uiView* list = make(uiTlSingle, {});
    ASSERT_NE(list, nullptr);
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    size.outerwd = 90, size.outerht = 60;
    ASSERT_EQ(_UIVWS(context, list, &size), uiOk);
    _UIVWMP(context, list);
    run_waiting();
    win::HWND hwnd = _UI0MGVH(context, list);
    // Gives the bar's maximum, or -1 when the window has no such bar, so that a hidden bar is not
    // mistaken for one with range 0.
    auto range = [&](int bar) {
        int minimum = 0, maximum = 0;
        win::GetScrollRange(hwnd, bar, &minimum, &maximum);
        bool shown =
            win::GetWindowLong(hwnd, win::GWL_STYLE) & (bar == win::SB_HORZ ? win::WS_HSCROLL : win::WS_VSCROLL);
        return shown ? maximum : -1;
    };
    EXPECT_EQ(range(win::SB_VERT), -1);
    EXPECT_EQ(range(win::SB_HORZ), -1);

    std::string wide = "an item far wider than the list that holds it";
    // Twelve rows are too many for a height of 60, and the one wide text at index 5 is too wide
    // for 90, so both bars must appear.
    for (int i = 0; i < 12; ++i) {
        std::string text = i == 5 ? wide : "x";
        uiString item{text.data(), static_cast<int16_t>(text.size()), 0};
        ASSERT_EQ(_UITLIN(context, list, -1, &item), uiOk);
    }
    EXPECT_GT(range(win::SB_VERT), 0);
    EXPECT_GT(range(win::SB_HORZ), 0);

    // Scrolled to the right, the first item's text moves out of sight.
    auto ink = [&] {
        win::InvalidateRect(hwnd, nullptr, win::TRUE);
        win::UpdateWindow(hwnd);
        win::HDC dc = win::GetDC(hwnd);
        // The pixel at 60, 2 lies to the right of the short first text and gives the background;
        // what differs from it in the top left corner counts as text.
        win::COLORREF background = win::GetPixel(dc, 60, 2);
        int dark = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) dark += win::GetPixel(dc, x, y) != background;
        win::ReleaseDC(hwnd, dc);
        return dark;
    };
    EXPECT_GT(ink(), 0);
    win::SendMessage(hwnd, win::WM_HSCROLL, win::SB_RIGHT, 0);
    // At the far right the position must equal the end of the range.
    EXPECT_EQ(win::GetScrollPos(hwnd, win::SB_HORZ), range(win::SB_HORZ));
    EXPECT_EQ(ink(), 0);

    // Index 5 is the wide text, so the horizontal bar must go with it. Deleting the other eleven
    // then takes the vertical one away.
    ASSERT_EQ(_UITLDL(context, list, 5, 1), uiOk);
    EXPECT_EQ(range(win::SB_HORZ), -1);
    ASSERT_EQ(_UITLDL(context, list, 0, 11), uiOk);
    EXPECT_EQ(range(win::SB_VERT), -1);

    // In a long list a wide text among many short ones shows the bar, set whole or inserted, and texts that
    // fitted need it once the list is narrower.
    std::vector<std::string> texts(200, "short");
    texts[150] = wide;
    std::vector<uiString> items;
    for (std::string& text : texts) items.push_back({text.data(), static_cast<int16_t>(text.size()), 0});
    uiTlAttrs whole{};
    whole.mask = uiTlItems;
    whole.itemcnt = static_cast<uint16_t>(items.size());
    whole.items = items.data();
    ASSERT_EQ(_UITLS(context, list, &whole), uiOk);
    EXPECT_GT(range(win::SB_HORZ), 0);
    // The first 150 items end at index 149, just before the wide one, so setting them must hide
    // the bar, and appending item 150 must bring it back.
    whole.itemcnt = 150;
    ASSERT_EQ(_UITLS(context, list, &whole), uiOk);
    EXPECT_EQ(range(win::SB_HORZ), -1);
    ASSERT_EQ(_UITLIN(context, list, -1, &items[150]), uiOk);
    EXPECT_GT(range(win::SB_HORZ), 0);

    std::string medium = "medium text";
    // Only the entries change and the array stays where it is, so whole still points to it, with
    // its count of 150.
    for (uiString& item : items) item = {medium.data(), static_cast<int16_t>(medium.size()), 0};
    size.outerwd = 200;
    ASSERT_EQ(_UIVWS(context, list, &size), uiOk);
    ASSERT_EQ(_UITLS(context, list, &whole), uiOk);
    EXPECT_EQ(range(win::SB_HORZ), -1);
    // The items stay the same and only the width shrinks, so the bar has to follow from the new
    // size alone, once the waiting events have run.
    size.outerwd = 50;
    ASSERT_EQ(_UIVWS(context, list, &size), uiOk);
    run_waiting();
    EXPECT_GT(range(win::SB_HORZ), 0);
}

}  // namespace

// The sideways extent is the widest item and a little frame, also when every item fits the list's width, for
// lists short and long, set whole, inserted into and deleted from.
TEST_F(Lists, TheSidewaysExtentIsTheWidestItemWhetherOrNotItFits) {
    uiView* list = make(uiTlSingle, {});
    ASSERT_NE(list, nullptr);
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    // Wide enough for every text used here, so the extent cannot come from the width of the
    // window.
    size.outerwd = 400, size.outerht = 60;
    ASSERT_EQ(_UIVWS(context, list, &size), uiOk);
    _UIVWMP(context, list);
    run_waiting();
    win::HWND hwnd = _UI0MGVH(context, list);
    // Measures with the list's own font, so that the expected width and the list's agree to the
    // pixel.
    auto width_of = [&](const std::string& text) {
        win::HDC dc = win::GetDC(hwnd);
        win::HGDIOBJ old =
            win::SelectObject(dc, static_cast<win::HGDIOBJ>(win::SendMessage(hwnd, win::WM_GETFONT, 0, 0)));
        win::SIZE extent{};
        win::GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        win::SelectObject(dc, old);
        win::ReleaseDC(hwnd, dc);
        return static_cast<int>(extent.cx);
    };
    // The extent is expected to exceed the text by four border widths, 4 pixels for a border of 1.
    const int frame = 4 * win::GetSystemMetrics(win::SM_CXBORDER);
    auto extent = [&] { return static_cast<int>(win::SendMessage(hwnd, win::LB_GETHORIZONTALEXTENT, 0, 0)); };

    const std::string widest = "the widest of them";
    // Guards the premise of the test: if the text did not fit beside a scroll bar, the case in
    // question would not be tried.
    ASSERT_LT(width_of(widest) + frame, 400 - win::GetSystemMetrics(win::SM_CXVSCROLL)) << "every item fits";
    // The same list is filled anew in each round, so an extent left over from the round before
    // would show. Since each round ends with the narrower text as the widest, the list must
    // measure its items again.
    for (int count : {3, 64, 65, 300}) {
        SCOPED_TRACE(count);
        std::vector<std::string> texts(static_cast<std::size_t>(count), "short");
        // The widest text stands in the middle, at index 1 of 3 or 32 of 65, so measuring only the
        // first or the last items would miss it.
        texts[static_cast<std::size_t>(count) / 2] = widest;
        std::vector<uiString> items;
        for (std::string& text : texts) items.push_back({text.data(), static_cast<int16_t>(text.size()), 0});
        uiTlAttrs whole{};
        whole.mask = uiTlItems;
        whole.itemcnt = static_cast<uint16_t>(items.size());
        whole.items = items.data();
        ASSERT_EQ(_UITLS(context, list, &whole), uiOk);
        EXPECT_EQ(extent(), width_of(widest) + frame);

        std::string wider = "an even wider item than that";
        uiString item{wider.data(), static_cast<int16_t>(wider.size()), 0};
        // A wider item must raise the extent at once, and deleting it must bring back the former
        // one, which the list can only get from the items that remain.
        ASSERT_EQ(_UITLIN(context, list, 1, &item), uiOk);
        EXPECT_EQ(extent(), width_of(wider) + frame);
        ASSERT_EQ(_UITLDL(context, list, 1, 1), uiOk);
        EXPECT_EQ(extent(), width_of(widest) + frame);
    }
}
