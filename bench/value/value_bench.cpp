// The report engine's hot path: reading fetched number texts, then showing them through a mask
// or within NUMWIDTH. Each iteration handles one value of a varied column.
#include <platform/value/date_time.h>
#include <platform/value/number_format.h>

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <vector>

namespace {

// Mixes plain, negative, blank-padded, exponent and 29-digit texts, so that no benchmark runs on
// one easy shape alone.
constexpr std::array<std::string_view, 8> column_texts = {
    "12345.67", "-0.000123", "42", "98765432109876543210.123456789", "1.5E3", "  -7 ", "0.1", "3141592.6535"};

std::vector<value::Decimal> column_values() {
    std::vector<value::Decimal> values;
    for (auto text : column_texts) values.push_back(value::Decimal::parse(text).value);
    return values;
}

void text_to_decimal(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        // The index runs 0 to 7 and starts over at 8, so successive iterations walk through the
        // whole column. DoNotOptimize keeps the compiler from dropping a parse whose result nobody
        // reads.
        auto parsed = value::Decimal::parse(column_texts[i++ % column_texts.size()]);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(text_to_decimal);

void decimal_to_mask_text(benchmark::State& state) {
    const auto values = column_values();
    // Parsed once, ahead of the loop, so that the timing covers the formatting and not the reading
    // of the mask.
    const auto mask = value::NumberMask::parse("999,999,990.99").value();
    char out[32];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mask.format(values[i++ % values.size()], out));
        // Makes the compiler treat the buffer as read by someone else, so the characters written
        // into it cannot be optimized away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(decimal_to_mask_text);

void decimal_to_scientific_mask_text(benchmark::State& state) {
    const auto values = column_values();
    // The same loop as the plain mask, with an exponent in the mask, so the two results can be
    // compared directly.
    const auto mask = value::NumberMask::parse("9.999EEEE").value();
    char out[32];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mask.format(values[i++ % values.size()], out));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(decimal_to_scientific_mask_text);

void decimal_in_width(benchmark::State& state) {
    const auto values = column_values();
    char out[32];
    std::size_t i = 0;
    for (auto _ : state) {
        // Ten characters is tight for this column: 42 fits easily, while the value with 20 digits
        // before the point cannot be written out in full.
        benchmark::DoNotOptimize(value::write_in_width(values[i++ % values.size()], 10, out));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(decimal_in_width);

void decimal_sum(benchmark::State& state) {
    const auto values = column_values();
    value::Decimal sum;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto next = value::add(sum, values[i++ % values.size()]);
        // The sum carries over from one iteration to the next, so each addition depends on the one
        // before. When an addition fails, the sum starts again from a default Decimal and the loop
        // goes on.
        sum = next ? next.value : value::Decimal();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(decimal_sum);

void decimal_divide(benchmark::State& state) {
    const auto values = column_values();
    // Seven gives both short and endless quotients: 42 divides to exactly 6, while 0.1 and 1.5E3
    // have no finite decimal result and must be cut off somewhere.
    const auto divisor = value::Decimal::from_int64(7);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(value::divide(values[i++ % values.size()], divisor));
}
BENCHMARK(decimal_divide);

void date_to_text(benchmark::State& state) {
    // 29 February exists in 2024, a leap year; another year put here may need another day.
    const auto date = value::DateTime::from_fields(2024, 2, 29, 15, 4, 5).value;
    char out[64];
    for (auto _ : state) benchmark::DoNotOptimize(value::format_date(date, "DD-MON-YYYY HH24:MI:SS", out));
}
BENCHMARK(date_to_text);

}  // namespace

BENCHMARK_MAIN();
