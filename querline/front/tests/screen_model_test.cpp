// The screen model: cells of UTF-8 text, the rectangular cut that a selection copies, find, and the
// scroll-back's ring and resize.
#include <gtest/gtest.h>

#include "scrollback.h"
#include "screen_text.h"

namespace querline::window {
namespace {

TEST(ScreenText, CellsOfWideCharactersTabsAndMarks) {
    struct Case {
        const char* text;
        int cells;
    } cases[] = {
        {"abc", 3}, {"\t", 8}, {"ab\tc", 9}, {"日本", 4}, {"e\u0301", 1}, {"ä", 1}, {"\xff", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(text_cells(c.text), c.cells) << c.text;
    EXPECT_EQ(head_within("日本語", 5), "日本");  // a wide character never straddles the edge
    EXPECT_EQ(head_within("ab\tcd", 8), "ab\t");
}

TEST(ScreenText, CellRangeCutsRectangles) {
    EXPECT_EQ(cell_range("hello world", 6, 5), "world");
    EXPECT_EQ(cell_range("a\tb", 0, 10), "a       b");  // tabs become blanks
    EXPECT_EQ(cell_range("日本語", 1, 4), " 本 ");        // halves of wide characters become blanks
    EXPECT_EQ(cell_range("ab", 4, 3), "  ");              // a short line is padded up to the start only
}

TEST(ScreenText, FindWithAndWithoutCase) {
    EXPECT_EQ(find_text("Select * FROM t", "from", 0, false), 9u);
    EXPECT_EQ(find_text("Select * FROM t", "from", 0, true), std::string::npos);
    EXPECT_EQ(find_text("abcabc", "abc", 1, true), 3u);
    EXPECT_EQ(column_of("日本x", std::string("日本").size()), 4);
    EXPECT_EQ(offset_of("日本x", 4), std::string("日本").size());
}

TEST(Scrollback, KeepsTheNewestLinesAndNumbersThem) {
    Scrollback screen(80, 100);
    for (int i = 0; i < 150; ++i) {
        screen.append("line " + std::to_string(i));
        screen.new_line();
    }
    EXPECT_EQ(screen.end() - screen.first(), 100u);
    EXPECT_EQ(screen.line(screen.first()), "line 51");
    EXPECT_EQ(screen.current(), "");
    EXPECT_FALSE(screen.holds(50));
}

TEST(Scrollback, OutputBeyondTheWidthIsNotShownAndResizeCuts) {
    Scrollback screen(80, 100);
    std::string wide(100, 'x');
    EXPECT_EQ(screen.append(wide), 80u);
    EXPECT_EQ(screen.append("more"), 0u);
    screen.new_line();
    screen.append("short");
    screen.resize(80, 100);
    screen.resize(1000, 2000);
    EXPECT_EQ(screen.line(screen.first()), std::string(80, 'x'));
    for (int i = 0; i < 300; ++i) screen.new_line();
    screen.resize(80, 100);
    EXPECT_EQ(screen.end() - screen.first(), 100u);
}

}  // namespace
}  // namespace querline::window
