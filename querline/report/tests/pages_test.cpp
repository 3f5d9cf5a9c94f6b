// Pages, top and bottom titles, the title clauses, NEWPAGE, PAUSE and embedded reports.

#include <gtest/gtest.h>

#include "fake_host.h"

namespace querline::report::testing {
namespace {

class Pages : public ::testing::Test {
  protected:
    FakeHost host;
    ReportEngine engine{host};

    void SetUp() override {
        host.values.line_size = 30;
        host.values.page_size = 10;
    }
    std::string run(int rows) {
        std::vector<VectorRows::Row> data;
        for (int i = 1; i <= rows; ++i) data.push_back({"r" + std::to_string(i)});
        VectorRows source(std::move(data));
        host.output.clear();
        std::vector<ColumnDescription> columns = {text_column("A", 3)};
        engine.run(columns, source);
        return host.trimmed();
    }
};

TEST_F(Pages, OldStyleTitlesFillEveryPageExactly) {
    engine.ttitle_command("'Monthly|Report'");
    engine.btitle_command("End");
    std::string page_top =
        "\n"
        "Mon Dec 28              Page N\n"
        "           Monthly\n"
        "            Report\n"
        "\n"
        "A\n"
        "---\n";
    auto page = [&](char n) {
        std::string top = page_top;
        top[top.find('N')] = n;
        return top;
    };
    std::string out = run(5);
    EXPECT_EQ(out, page('1') + "r1\nr2\n             End\n" + page('2') + "r3\nr4\n             End\n" + page('3') +
                       "r5\n\n             End\n");
    EXPECT_EQ(engine.page_number(), 3);
    for (size_t at = 0, lines = 0; at < out.size(); ++at) {
        if (out[at] == '\n' && ++lines % 10 == 0) {
            EXPECT_EQ(out.substr(at - 3, 3), "End");
        }
    }
}

TEST_F(Pages, PageTextMarkerTakesAWidthDigitAndATextWithoutMarkerStaysAsItIs) {
    engine.ttitle_command("T");
    host.variables["_PAGE"] = {"p.&P3.", false};
    host.variables["_DATE"] = {"today", false};
    std::string out = run(1);
    EXPECT_NE(out.find("today                   p.  1.\n"), std::string::npos) << out;
    host.variables["_PAGE"] = {"no number", false};
    out = run(1);
    EXPECT_NE(out.find("today                no number\n"), std::string::npos) << out;
}

TEST_F(Pages, NewPageBlankLinesOrFormFeedAndPageSizeZero) {
    host.values.new_page = 3;
    host.values.page_size = 6;
    EXPECT_EQ(run(2), "\n\n\nA\n---\nr1\n\n\n\nA\n---\nr2\n");
    host.values.new_page = 0;
    host.values.page_size = 5;
    EXPECT_EQ(run(4), "\fA\n---\nr1\nr2\nr3\n\fA\n---\nr4\n");
    host.values.page_size = 0;
    engine.ttitle_command("Never");
    EXPECT_EQ(run(2), "r1\nr2\n");
}

// A record separator after a row that fills its page starts no page of its own: it is printed at the top of the
// next page when another row follows, and not at all after the last row.
TEST_F(Pages, ARowThatFillsThePageIsFollowedByNoPageOfHeadingsAlone) {
    host.values.new_page = 0;
    host.values.page_size = 5;
    host.values.record_separator = ReportSettings::RecordSeparator::each;
    host.values.record_separator_char = '=';
    const std::string rule = std::string(30, '=') + "\n";
    EXPECT_EQ(run(2), "\fA\n---\nr1\n" + rule + "r2\n");
    EXPECT_EQ(run(3), "\fA\n---\nr1\n" + rule + "r2\n\fA\n---\n" + rule + "r3\n" + rule);
    host.values.page_size = 6;
    engine.btitle_command("End");
    EXPECT_EQ(run(2), "\fA\n---\nr1\n" + rule + "r2\n             End\n");
}

TEST_F(Pages, TitleClausesPlaceTextsAndVariables) {
    host.values.new_page = 0;
    EXPECT_TRUE(engine.ttitle_command("LEFT 'Dept' RIGHT 'Page' SQL.PNO SKIP 2"));
    std::string out = run(1);
    EXPECT_EQ(out, "\fDept            Page         1\n\nA\n---\nr1\n");

    EXPECT_TRUE(engine.ttitle_command("CENTER 'Hi' COL 3 'x' TAB 2 'y' FORMAT 099 SQL.PNO"));
    out = run(1);
    EXPECT_EQ(out, "\f  x  y 001    Hi\nA\n---\nr1\n");

    // A defined variable wins over a clause keyword of the same name.
    host.variables["LEFT"] = {"L", false};
    EXPECT_TRUE(engine.ttitle_command("RIGHT left"));
    out = run(1);
    EXPECT_EQ(out.substr(0, 32), "\f                             L\n");
}

TEST_F(Pages, RefusedTitlesKeepTheOldOne) {
    EXPECT_TRUE(engine.ttitle_command("LEFT 'Kept'"));
    EXPECT_FALSE(engine.ttitle_command("COL 0 'x'"));
    EXPECT_EQ(host.messages.back(), "277: col");
    size_t messages = host.messages.size();
    EXPECT_FALSE(engine.ttitle_command("LEFT COL 3"));
    EXPECT_FALSE(engine.ttitle_command("LEFT 'a' SKIP 0"));
    EXPECT_EQ(host.messages.size(), messages);
    EXPECT_EQ(engine.top_title().text, "LEFT 'Kept'");

    EXPECT_TRUE(engine.ttitle_command("OFF"));
    EXPECT_FALSE(engine.top_title().on);
    EXPECT_TRUE(engine.ttitle_command("ERASE"));
    EXPECT_TRUE(engine.top_title().text.empty());
    EXPECT_TRUE(engine.ttitle_command("ON"));
    host.values.new_page = 0;
    host.sql = "select a from t";
    // A title switched on without a text shows the statement.
    EXPECT_EQ(run(1).substr(0, 55),
              "\fMon Dec 28              Page 1\n"
              "       select a from t\n");
}

TEST_F(Pages, BoldAndUnderlineOverprintWithoutCounting) {
    host.values.new_page = 0;
    host.values.page_size = 5;
    EXPECT_TRUE(engine.ttitle_command("BOLD 'B' UNDERLINE 'U'"));
    EXPECT_EQ(run(2), "\fBU\nBU\nBU\n _\n\nA\n---\nr1\nr2\n");
}

TEST_F(Pages, PauseBeforeEveryPageAndEmbeddedReportsContinue) {
    host.values.pause = true;
    host.values.pause_text = "more?";
    host.values.new_page = 0;
    host.values.page_size = 4;
    std::string out = run(3);
    EXPECT_EQ(host.pauses, 2);
    EXPECT_EQ(out, "more?<pause>\fA\n---\nr1\nr2\nmore?<pause>\fA\n---\nr3\n");

    host.values.pause = false;
    host.values.page_size = 8;
    run(1);
    host.values.embedded = true;
    engine.btitle_command("LEFT 'foot' SQL.PNO");
    std::string second = run(3);
    // The second report goes on on the first's page: its headings at once, and the foot only at the end
    // of its own page.
    std::string foot = "foot" + std::string(9, ' ');
    EXPECT_EQ(second, "A\n---\nr1\nr2\n" + foot + "1\n\fA\n---\nr3\n\n\n\n\n" + foot + "2\n");
    EXPECT_EQ(engine.page_number(), 2);
}

}  // namespace
}  // namespace querline::report::testing
