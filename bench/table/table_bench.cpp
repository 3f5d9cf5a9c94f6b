// A table of 10,000 rows of three columns in a 640 by 480 window, paged down from the top to the end: each step
// moves the current row a page on, scrolls, and repaints the window until nothing waits.
// Prints "rows pages median-ms worst-ms" and the time to fill the table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <defkit/defkit.h>
#include <platform/window/api.h>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Makes a single call into the window system. The stop flag it receives is not looked at, so a
// caller that has to wait for something must test for it and call again.
void serve(yvContext* context) {
    uint16_t stopped = 0;
    _UIWSRNB(context, &stopped);
}

constexpr int rows = 10000;
constexpr int columns = 3;

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (_SSUIAPST(7, 0, 1) != uiOk) return 1;
    yvContext* context = _YVCNC();
    if (_UIAPST(context, nullptr) != uiOk || _UIWSST(context, nullptr) != uiOk) return 1;

    uiWindowAttrs w{};
    w.mask = uiWnSize | uiWnTitle;
    w.wd = 640, w.ht = 480;
    w.title = {"Table benchmark", -1, 0};
    uiWindow* window = _UIWNC(context, &w);
    uiView* content = _UIWNGC(context, window);

    std::vector<std::string> texts;
    // The cells filled further down keep raw pointers into these strings, so the vector has to be
    // complete and must not grow afterwards: a reallocation would move short strings and leave the
    // pointers dangling.
    texts.reserve(rows * columns);
    for (int r = 0; r < rows; ++r) {
        texts.push_back("Row " + std::to_string(r + 1));
        // Scatters the values over 0 to 99999 in a repeatable way: row 13 gives 102947, cut to
        // 2947. The largest product, 9999 * 7919 = 79182081, still fits in an int.
        texts.push_back(std::to_string((r * 7919) % 100000));
        texts.push_back("item " + std::to_string(r % 97));
    }
    std::vector<uiString> cells(rows * columns);
    std::vector<uiString*> row_array(rows);
    for (int i = 0; i < rows * columns; ++i) cells[i] = {texts[i].c_str(), -1, 0};
    // The cells lie in one flat array, row after row, so row 2 starts at cell 6. The table takes
    // an array of row pointers, which this builds without copying a cell.
    for (int r = 0; r < rows; ++r) row_array[r] = &cells[r * columns];
    wgtbColumn heading[columns] = {};
    const char* names[columns] = {"Name", "Value", "Kind"};
    for (int c = 0; c < columns; ++c) {
        heading[c].mask = wgtbColName | wgtbColWidth;
        heading[c].name = {names[c], -1, 0};
        heading[c].width = 100;
    }
    wgtbAttrs a{};
    a.mask = wgtbColumns | wgtbRows;
    a.column_count = columns;
    a.columns = heading;
    a.row_count = rows;
    a.rows = row_array.data();
    uiViewAttrs g{};
    g.mask = uiVwPosition | uiVwInnerSize;
    g.innerwd = 600, g.innerht = 440;
    // The rows travel in the creation attributes, so the fill time is the time of this one
    // creation call; building the texts is left out.
    auto fill_start = Clock::now();
    uiView* table = _WGTBC(context, content, &g, &a);
    if (!table) return 1;
    const double fill_ms = ms_since(fill_start);
    _UIVWMP(context, table);
    _UIWNSH(context, window);
    win::HWND hwnd = _UI0MGWH(context, window);
    // Gives up after 1000 passes, so a window that never becomes visible cannot hang the run.
    for (int i = 0; i < 1000 && !win::IsWindowVisible(hwnd); ++i) serve(context);
    serve(context);

    std::vector<double> pages;
    for (;;) {
        wgtbAttrs before{};
        before.mask = wgtbCurrent;
        _WGTBG(context, table, &before);
        auto start = Clock::now();
        _WGTBMNS(context, table);
        _UIWSSY(context);
        win::UpdateWindow(hwnd);
        serve(context);
        // The sample is stored before the end test, so the last step, which finds the current row
        // unchanged, is counted too. That also keeps the list from being empty when the median and
        // the worst are read.
        pages.push_back(ms_since(start));
        wgtbAttrs after{};
        after.mask = wgtbCurrent;
        _WGTBG(context, table, &after);
        if (after.current_row == before.current_row) break;
    }
    std::vector<double> sorted = pages;
    std::sort(sorted.begin(), sorted.end());
    // With an even number of samples this takes the upper of the two middle ones: of 4 sorted
    // times, the one at index 2.
    std::printf("rows %d pages %zu median %.2f ms worst %.2f ms (filling %.1f ms)\n", rows, pages.size(),
                sorted[sorted.size() / 2], sorted.back(), fill_ms);
    _UIWND(context, window);
    serve(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _YVCND(context);
    return 0;
}
