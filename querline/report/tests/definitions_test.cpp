// COLUMN, BREAK, COMPUTE, TTITLE and CLEAR: what they keep, list and refuse.

#include <gtest/gtest.h>

#include "fake_host.h"

namespace querline::report::testing {
namespace {

class Definitions : public ::testing::Test {
protected:
    FakeHost host;
    ReportEngine engine{host};
};

TEST_F(Definitions, ColumnInheritsUntilDefault) {
    EXPECT_TRUE(engine.column_command("pay FORMAT 999,990.99"));
    EXPECT_TRUE(engine.column_command("pay HEADING 'Salary'"));
    host.output.clear();
    engine.column_command("pay");
    EXPECT_EQ(host.output, "57: pay ON\n61: Salary\n63: 999,990.99\n");
}

}  // namespace
}  // namespace querline::report::testing
