// The table: column layout, typing into the current row, the row operations and the saved grid.
#include <string>

#include "controls_fixture.h"

namespace {

// Creates tables from short lists of columns and cell texts and checks layout, typing, row
// operations and the saved grid. The helper make turns the lists into records held by the fixture,
// creates and maps the table and pumps; widths, cell and current_row then read the state back
// through the client calls. The fit member is read by make, so a test that wants another value
// sets it first. Changes also show in client_ops and last_event, which the tests compare with the
// cells. The saved form is reached through the derived fixture at the end.
struct Table : WindowTest {
    // A width of 0 leaves the inner size out of the generic record, so the table takes its natural
    // size. The value of fit counts only when extra_mask holds wgtbFitColumns. The parameter hides
    // the member columns, hence the this-> in the body.
    uiView* make(std::vector<wgtbColumn> columns, std::vector<std::vector<const char*>> rows, int16_t width = 300,
                 int16_t height = 160, uint32_t extra_mask = 0) {
        this->columns = columns;
        // All row vectors exist before any is filled, and a row's address is taken only after its
        // last push_back. Growing a vector moves its storage, which would leave a stale pointer in
        // row_pointers.
        cells.assign(rows.size(), {});
        row_pointers.clear();
        for (size_t r = 0; r < rows.size(); ++r) {
            for (const char* text : rows[r]) cells[r].push_back(uiString{text, uiLengthMeasured, 0});
            row_pointers.push_back(cells[r].data());
        }
        wgtbAttrs a{};
        a.mask = wgtbColumns | wgtbRows | extra_mask;
        a.column_count = static_cast<uint16_t>(this->columns.size());
        a.columns = this->columns.data();
        a.row_count = static_cast<uint16_t>(rows.size());
        a.rows = row_pointers.data();
        a.fit_columns = fit;
        uiViewAttrs generic = placed(8, 8);
        if (width) {
            generic.mask |= uiVwInnerSize;
            generic.innerwd = width;
            generic.innerht = height;
        }
        uiView* table = _WGTBC(context, content, &generic, &a);
        if (table) _UIVWMP(context, table);
        pump();
        return table;
    }
    // A width of 0 stands for no width: the bit is left out, and the table chooses one.
    static wgtbColumn column(const char* name, uint16_t width = 0) {
        wgtbColumn c{};
        c.mask = wgtbColName | (width ? uint32_t{wgtbColWidth} : 0u);
        c.name = uiString{name, uiLengthMeasured, 0};
        c.width = width;
        return c;
    }
    /// The header labels' widths: the columns as laid out.
    std::vector<int> widths(uiView* table) {
        std::vector<int> out;
        for (uiView* child = _UIVWGZ(context, table); child; child = _UIVWGA(context, child)) {
            // The table's children include the view that holds the cells; only the labels belong
            // to the header.
            if (_UIVWGC(context, child) != _UILBVC(context)) continue;
            uiViewAttrs a{};
            a.mask = uiVwOuterSize;
            _UIVWG(context, child, &a);
            out.push_back(a.outerwd);
        }
        return out;
    }
    // A failing call gives a marker text, so a test can expect a row to be absent. The text is
    // copied by its length before the record is cleared.
    std::string cell(uiView* table, uint16_t row, uint16_t column) {
        uiString out{};
        if (_WGTBGCEL(context, table, row, column, &out) != 0) return "<out of range>";
        std::string text(out.text, out.length);
        _WGSTRCLEAR(context, &out);
        return text;
    }
    int16_t current_row(uiView* table) {
        wgtbAttrs a{};
        a.mask = wgtbCurrent;
        _WGTBG(context, table, &a);
        return a.current_row;
    }
    uiViewGeometry geometry(uiView* view) {
        uiViewGeometry g{};
        _UIVWGR(context, view, &g);
        return g;
    }

    // Sent with each make, but without wgtbFitColumns in the mask the table goes by its own
    // default.
    uint16_t fit = 1;
    std::vector<wgtbColumn> columns;
    std::vector<std::vector<uiString>> cells;
    std::vector<uiString*> row_pointers;
};

TEST_F(Table, FitColumnsShareTheWidthAndTheFirstTakesTheRemainder) {
    // 300 less one separator and a margin of 3 on both sides of both columns leaves 287:
    // 100 x 287 / 150 = 191 and 50 x 287 / 150 = 95, and the first column takes the 1 left over.
    uiView* table = make({column("Name", 100), column("Qty", 50)}, {{"apple", "3"}, {"pear", "12"}});
    ASSERT_NE(table, nullptr);
    // The separator and four margins of 3 make 13, hence 287. The shares 191 and 95 add up to 286.
    EXPECT_EQ(widths(table), (std::vector<int>{192, 95}));
    ASSERT_TRUE(save_window("table"));

    // A view narrower than its margins does not wrap the available width around.
    uiViewAttrs narrow{};
    narrow.mask = uiVwInnerSize;
    narrow.innerwd = 5;
    narrow.innerht = 100;
    ASSERT_EQ(_UIVWS(context, table, &narrow), uiOk);
    pump();
    // An inner width of 5 less those 13 is negative; wrapped round in 16 unsigned bits it would be
    // 65528. The limit of 300 catches such a width.
    for (int w : widths(table)) EXPECT_LT(w, 300);
}

TEST_F(Table, TypingIntoTheCurrentRowReportsTheCellAndGetsCommitted) {
    uiView* table = make({column("Name", 100), column("Qty", 50)}, {{"apple", "3"}, {"pear", "12"}});
    ASSERT_NE(table, nullptr);
    // Click into the second row's first cell; its text is selected and typing replaces it.
    uiView* cells_view = _UIVWGZ(context, table);
    uiViewAttrs at_cells{};
    at_cells.mask = uiVwPosition;
    _UIVWG(context, cells_view, &at_cells);
    uiViewGeometry g = geometry(table);
    (void)g;
    press(cells_view, 20, 25);
    release(cells_view, 20, 25);
    EXPECT_EQ(current_row(table), 1);
    win::testing::Type("plum");
    pump();
    ASSERT_FALSE(client_ops.empty());
    // Typing four characters may report more than once, so only the last report is looked at.
    EXPECT_EQ(client_ops.back(), wgtbOpCellChanged);
    EXPECT_EQ(wgtbEventRow(&last_event), 1);
    EXPECT_EQ(wgtbEventColumn(&last_event), 0);
    // Read without leaving the cell first: the typed text has to be there already.
    EXPECT_EQ(cell(table, 1, 0), "plum");
    EXPECT_EQ(cell(table, 0, 0), "apple");
    EXPECT_EQ(cell(table, 2, 0), "<out of range>");
}

TEST_F(Table, RowsAreInsertedDeletedAndDuplicatedAtTheCurrentRow) {
    uiView* table = make({column("A"), column("B")}, {{"a1", "b1"}, {"a2", "b2"}});
    // The current row goes from 0 to 1, the last row, where the operations below start.
    ASSERT_EQ(_WGTBMNR(context, table), 0);
    EXPECT_EQ(current_row(table), 1);
    // The rows are now a1, a2, a2, and the copy at index 2 becomes current.
    ASSERT_EQ(_WGTBRDUP(context, table), 0);
    EXPECT_EQ(client_ops.back(), wgtbOpRowDuplicated);
    EXPECT_EQ(current_row(table), 2);
    EXPECT_EQ(cell(table, 2, 1), "b2");
    // The empty row goes in at the current index 2 and pushes the copy down to 3: a1, a2, empty,
    // a2.
    ASSERT_EQ(_WGTBRINS(context, table), 0);
    EXPECT_EQ(client_ops.back(), wgtbOpRowInserted);
    EXPECT_EQ(cell(table, 2, 0), "");
    EXPECT_EQ(cell(table, 3, 0), "a2");
    // Removes the empty row again, which leaves three rows for the deletions further down.
    ASSERT_EQ(_WGTBRDEL(context, table), 0);
    EXPECT_EQ(client_ops.back(), wgtbOpRowDeleted);
    EXPECT_EQ(cell(table, 2, 0), "a2");

    uiString text{"new", uiLengthMeasured, 0};
    client_ops.clear();
    // Unlike _WGRGS on a radio group, setting a cell from the program is reported to the client.
    ASSERT_EQ(_WGTBSCEL(context, table, 0, 1, &text), 0);
    EXPECT_EQ(client_ops, (std::vector<uint16_t>{wgtbOpCellChanged}));
    EXPECT_EQ(cell(table, 0, 1), "new");

    // Deleting every row leaves none current.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(_WGTBRDEL(context, table), 0);
    EXPECT_EQ(current_row(table), -1);
    // With no row left a further delete changes nothing and still answers 0.
    EXPECT_EQ(_WGTBRDEL(context, table), 0);

    // A column that cannot be edited forbids the row operations.
    wgtbColumn fixed = column("Fixed");
    // The bit is needed for editable = 0 to count; the columns made above leave it out and can be
    // edited.
    fixed.mask |= wgtbColEditable;
    fixed.editable = 0;
    uiView* locked = make({fixed}, {{"x"}});
    EXPECT_EQ(_WGTBRINS(context, locked), 1);
    EXPECT_EQ(_WGTBRDEL(context, locked), 1);
}

TEST_F(Table, NaturalHeightCountsAtLeastFiveRowsAndNamesSizeUnwidenedColumns) {
    fit = 0;
    uiView* two = make({column("a"), column("bb"), column("")}, {{"", "", ""}, {"", "", ""}}, 0, 0, wgtbFitColumns);
    std::vector<std::vector<const char*>> seven(7, {"", "", ""});
    uiView* many = make({column("a"), column("bb"), column("")}, seven, 0, 0, wgtbFitColumns);
    const int two_rows = geometry(two).answer[3];
    // two rows ask what five do; seven ask for two rows more
    std::vector<std::vector<const char*>> five(5, {"", "", ""});
    EXPECT_EQ(geometry(make({column("a"), column("bb"), column("")}, five, 0, 0, wgtbFitColumns)).answer[3], two_rows);
    // Seven rows against the minimum of five differ by two row heights.
    const int row_height = (geometry(many).answer[3] - two_rows) / 2;
    EXPECT_GT(row_height, 0);
    // Not the same sum again: the division above drops an odd remainder, so this holds only if the
    // difference is even.
    EXPECT_EQ(geometry(many).answer[3], two_rows + 2 * row_height);
    // Without a width the columns are 1, 2 and 16 widest characters, and the view takes its natural size.
    auto w = widths(two);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[1], 2 * w[0]);
    // The third column has no name to measure and falls back to 16 characters.
    EXPECT_EQ(w[2], 16 * w[0]);
}

TEST_F(Table, RowsGivenWithNullTextsChangeOnlyTheRowCount) {
    uiView* table = make({column("A")}, {{"keep"}});
    // The records are zeroed, so their text pointers are null. One array can serve both rows,
    // since there is a single column and nothing in it to tell them apart.
    std::vector<uiString> empty(1);
    uiString* rows[] = {empty.data(), empty.data()};
    wgtbAttrs a{};
    a.mask = wgtbRows;
    a.row_count = 2;
    a.rows = rows;
    ASSERT_EQ(_WGTBS(context, table, &a), 0);
    EXPECT_EQ(cell(table, 0, 0), "keep");
    EXPECT_EQ(cell(table, 1, 0), "");
    // Dropped rows do not come back with their old text.
    a.row_count = 0;
    ASSERT_EQ(_WGTBS(context, table, &a), 0);
    // The row is new after the count went through 0, and its null text leaves it empty; "keep"
    // must not show again.
    a.row_count = 1;
    ASSERT_EQ(_WGTBS(context, table, &a), 0);
    EXPECT_EQ(cell(table, 0, 0), "");
    wgtbAttrs columns{};
    columns.mask = wgtbColumns;
    // Columns are fixed at creation; a later attempt to set them is refused with its own code.
    EXPECT_EQ(_WGTBS(context, table, &columns), uiCreationOnly);
}

struct SavedTable : WithSerialisers<Table> {
    void register_families() override { ASSERT_EQ(_WGTBREG(context), 0); }
};

TEST_F(SavedTable, KeepsItsColumnsAndCellsInRowOrder) {
    uiView* table = make({column("A", 40), column("B"), column("C")}, {{"1", "2", "3"}, {"4", "5", "6"}});
    kazNode* saved = _KAZNCT(context, saved_root, "table");
    ASSERT_EQ(_WGTBRSV(context, table, saved, ""), 0);
    // Two rows of three are stored as one flat list, row after row: cell (1, 2) is entry 1 * 3 + 2
    // = 5, the last.
    EXPECT_EQ(_KAZNNC(context, saved, "attrs.cells"), 6);
    uiView* loaded = nullptr;
    ASSERT_EQ(_WGTBRLV(context, &loaded, content, saved, ""), 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(cell(loaded, 1, 2), "6");
    EXPECT_EQ(cell(loaded, 0, 1), "2");
    wgtbAttrs got{};
    got.mask = wgtbColumns;
    ASSERT_EQ(_WGTBG(context, loaded, &got), 0);
    ASSERT_EQ(got.column_count, 3);
    EXPECT_EQ(got.columns[0].width, 40);
    EXPECT_STREQ(got.columns[2].name.text, "C");
    _WGTBF(context, &got);

    // A grid whose cells are not rows x columns, or rows without columns, does not load.
    _KAZNDY(context, saved, "attrs.cells.@first");
    wgtbAttrs bad{};
    EXPECT_EQ(_WGTBRLA(context, nullptr, &bad, saved, ""), 1);
    _WGTBF(context, &bad);
    // Without this key the rows have no columns, the second of the two cases. The record bad is
    // used again here because _WGTBF has released what the first load left in it.
    _KAZNDY(context, saved, "attrs.numcols");
    EXPECT_EQ(_WGTBRLA(context, nullptr, &bad, saved, ""), 1);
    _WGTBF(context, &bad);
}

}  // namespace
