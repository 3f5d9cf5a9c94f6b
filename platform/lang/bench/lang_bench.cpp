// Throughput of the character services on the report's hot path: stepping, widths, classes and
// case on ASCII and mixed text, conversion and blank-to-tab compression.

#include <platform/lang/lang.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace lang;

// Appends whole pieces, so no multibyte character is cut and the result may run slightly past the
// size. The piece must not be empty, or the loop would not end.
std::string repeat(std::string_view piece, std::size_t size) {
    std::string text;
    while (text.size() < size) text += piece;
    return text;
}

const std::string ascii = repeat("SMITH      CLERK        800.00  20-DEC-80 ", 64 * 1024);
// The literal is split before the final e because a hex escape takes every hex digit that follows,
// and e is one.
const std::string mixed = repeat(
    "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Stra\xC3\x9F"
    "e ",
    64 * 1024);

// Needs the set to be loadable, since find_charset returns null otherwise. The lookup runs inside
// the timed operation.
const Charset& sjis() {
    return *find_charset(charset_id::sjis);
}
const Charset& latin1() {
    return *find_charset(charset_id::latin1);
}

template <class Operation>
void run(benchmark::State& state, const std::string& text, Operation operation) {
    // DoNotOptimize keeps the compiler from dropping work whose result is unused.
    for (auto _ : state) benchmark::DoNotOptimize(operation(text));
    // The rate counts input bytes, whatever the size of the output.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void utf8_count_ascii(benchmark::State& s) {
    run(s, ascii, [](auto& t) { return utf8().count_chars(t); });
}
void utf8_count_mixed(benchmark::State& s) {
    run(s, mixed, [](auto& t) { return utf8().count_chars(t); });
}
void utf8_width_ascii(benchmark::State& s) {
    run(s, ascii, [](auto& t) { return utf8().text_width(t); });
}
void utf8_width_mixed(benchmark::State& s) {
    run(s, mixed, [](auto& t) { return utf8().text_width(t); });
}
void utf8_step_classes(benchmark::State& s) {
    run(s, mixed, [](const std::string& t) {
        std::size_t letters = 0;
        // Advances by whole characters; char_length is at least 1 before the end, so the loop
        // finishes.
        for (std::size_t pos = 0; pos < t.size(); pos += utf8().char_length(t, pos))
            letters += utf8().has_class(std::string_view(t).substr(pos), CharClass::alpha);
        return letters;
    });
}
void utf8_upper_mixed(benchmark::State& s) {
    run(s, mixed, [](auto& t) { return utf8().to_upper(t).size(); });
}
void latin1_upper(benchmark::State& s) {
    run(s, ascii, [](auto& t) { return latin1().to_upper(t).size(); });
}
void utf8_to_sjis(benchmark::State& s) {
    run(s, mixed, [](auto& t) { return convert(t, utf8(), sjis()).size(); });
}
void sjis_to_utf8(benchmark::State& s) {
    // Converted once, outside the timed loop. The rate therefore counts Shift_JIS bytes, not the
    // UTF-8 bytes that utf8_to_sjis counts.
    static const std::string text = convert(mixed, utf8(), sjis());
    run(s, text, [](auto& t) { return convert(t, sjis(), utf8()).size(); });
}
void blanks_to_tabs_ascii(benchmark::State& s) {
    run(s, ascii, [](auto& t) { return blanks_to_tabs(t, utf8()).size(); });
}

BENCHMARK(utf8_count_ascii);
BENCHMARK(utf8_count_mixed);
BENCHMARK(utf8_width_ascii);
BENCHMARK(utf8_width_mixed);
BENCHMARK(utf8_step_classes);
BENCHMARK(utf8_upper_mixed);
BENCHMARK(latin1_upper);
BENCHMARK(utf8_to_sjis);
BENCHMARK(sjis_to_utf8);
BENCHMARK(blanks_to_tabs_ascii);

}  // namespace

BENCHMARK_MAIN();
