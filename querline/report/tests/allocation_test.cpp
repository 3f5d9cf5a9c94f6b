// A report costs no allocation per row: formatting a thousand rows allocates no more than formatting ten.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "fake_host.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The counting replacement hands out malloc's blocks, so free is the right release for them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace querline::report::testing {
namespace {

// Rows made in place, in buffers that live as long as the source.
class GeneratedRows : public RowSource {
  public:
    explicit GeneratedRows(long count) : count_(count) {
        for (auto& text : texts_) text.reserve(64);
    }
    FetchStatus next() override {
        if (++row_ > count_) return FetchStatus::end;
        write(0, row_);
        texts_[1].assign((row_ / 250) % 2 ? "north" : "south");
        texts_[2].assign("a text that is long enough to wrap ");
        write(3, row_ * 7 % 1000);
        texts_[3] += ".25";
        return FetchStatus::row;
    }
    std::optional<std::string_view> value(size_t column) override {
        if (column == 3 && row_ % 5 == 0) return std::nullopt;
        return std::string_view(texts_[column]);
    }

  private:
    void write(size_t column, long number) {
        char digits[24];
        int length = std::snprintf(digits, sizeof digits, "%ld", number);
        texts_[column].assign(digits, static_cast<size_t>(length));
    }
    long count_;
    long row_ = 0;
    std::string texts_[4];
};

class NullHost : public FakeHost {
  public:
    void print(std::string_view text) override { printed += text.size(); }
    size_t printed = 0;
};

long allocations_for(long rows, int page_size) {
    NullHost host;
    host.values.page_size = page_size;
    ReportEngine engine(host);
    engine.column_command("note FORMAT A12 WORD_WRAPPED");
    engine.column_command("pay FORMAT 9,990.99");
    engine.break_command("ON region SKIP 1 ON report");
    engine.compute_command("SUM AVG MAX OF pay ON region report");
    engine.ttitle_command("LEFT 'Regions' RIGHT SQL.PNO");
    std::vector<ColumnDescription> columns = {number_column("ID"), text_column("REGION", 8), text_column("NOTE", 40),
                                              number_column("PAY")};
    GeneratedRows source(rows);
    long before = allocations;
    engine.run(columns, source);
    return allocations - before;
}

TEST(Allocation, RowsCostNoAllocation) {
    // Without pages: a thousand rows bring four breaks and nothing else that may allocate.
    long few = allocations_for(10, 0);
    long many = allocations_for(1000, 0);
    EXPECT_LT(many - few, 100) << few << " for 10 rows, " << many << " for 1000";
    // With pages, only each page's titles and headings may allocate.
    few = allocations_for(10, 20);
    many = allocations_for(1000, 20);
    EXPECT_LT(many - few, 200 * 30) << few << " for 10 rows, " << many << " for 1000";
}

}  // namespace
}  // namespace querline::report::testing
