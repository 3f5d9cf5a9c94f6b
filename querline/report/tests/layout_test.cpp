// Headings, widths, masks, wrapping and folding of report rows.

#include <gtest/gtest.h>

#include "fake_host.h"

namespace querline::report::testing {
namespace {

class Layout : public ::testing::Test {
protected:
    FakeHost host;
    ReportEngine engine{host};

    void SetUp() override { host.values.page_size = 0; }
    std::string run(std::vector<ColumnDescription> columns, std::vector<VectorRows::Row> rows) {
        VectorRows source(std::move(rows));
        host.output.clear();
        engine.run(columns, source);
        return host.trimmed();
    }
};

TEST_F(Layout, NumbersRightAlignedUnderWidestOfHeadingAndWidth) {
    host.values.page_size = 14;
    host.values.new_page = 0;
    std::string out = run({number_column("EMPLOYEE_NUM"), text_column("DEPTNAME", 2)},
                          {{"7", "AB"}, {"-12.5", "CD"}});
    EXPECT_EQ(out,
              "\f"
              "EMPLOYEE_NUM DE\n"
              "------------ --\n"
              "           7 AB\n"
              "       -12.5 CD\n");
}

}  // namespace
}  // namespace querline::report::testing
