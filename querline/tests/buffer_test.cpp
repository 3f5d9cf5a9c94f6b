/*
 * Checks the SQL buffer through its public calls: where the current line goes on insert and erase,
 * which limit refuses a line, and whether a saved image brings back text and position.
 */
#include "querline/core/sql_buffer.h"

#include <gtest/gtest.h>

namespace querline {
namespace {

TEST(SqlBuffer, InsertAndDeleteKeepTheCurrentLineWhereTheEditorExpectsIt) {
    SqlBuffer buffer;
    buffer.insert(0, "b");
    // Inserting at 0 pushes "b" down, and each insert makes the new line current.
    buffer.insert(0, "a");
    buffer.insert(5, "c");  // clamped to the end
    EXPECT_EQ(buffer.text(), "a\nb\nc");
    EXPECT_EQ(buffer.current(), 2u);
    buffer.set_current(1);
    buffer.erase(1);  // not the last line: the next one becomes current
    EXPECT_EQ(buffer.current(), 1u);
    EXPECT_EQ(buffer.line(1), "c");
    buffer.erase(1);  // the last line: the previous one becomes current
    EXPECT_EQ(buffer.current(), 0u);
    EXPECT_EQ(buffer.bytes(), 2u);
}

TEST(SqlBuffer, RefusesTextBeyondItsLimitsAndStaysUnchanged) {
    SqlBuffer buffer;
    std::string line(1000, 'x');
    while (buffer.insert(buffer.size(), line) == SqlBuffer::Grow::ok) {
    }
    // 65 lines take 65065 bytes, and one more would make 66066.
    EXPECT_EQ(buffer.size(), 65u);  // 65 lines of 1001 bytes fit below 65535
    EXPECT_EQ(buffer.insert(0, line), SqlBuffer::Grow::text_full);
    EXPECT_EQ(buffer.size(), 65u);
    // The swap would give 65065 - 1000 + 2000 = 66065 bytes, so the old line must survive.
    EXPECT_EQ(buffer.replace(0, std::string(2000, 'y')), SqlBuffer::Grow::text_full);
    EXPECT_EQ(buffer.line(0), line);

    // Empty lines cost so little that the line count runs out before the bytes do.
    SqlBuffer lines;
    for (std::size_t i = 0; i < SqlBuffer::max_lines; ++i) ASSERT_EQ(lines.insert(i, ""), SqlBuffer::Grow::ok);
    EXPECT_EQ(lines.insert(0, ""), SqlBuffer::Grow::index_full);
}

TEST(SqlBuffer, ImagesRoundTrip) {
    SqlBuffer buffer;
    buffer.insert(0, "select 1");
    buffer.insert(1, "from dual");
    BufferImage image = buffer.save();
    buffer.clear();
    buffer.load(image);
    EXPECT_EQ(buffer.text(), "select 1\nfrom dual");
    EXPECT_EQ(buffer.current(), 1u);
}

}  // namespace
}  // namespace querline
