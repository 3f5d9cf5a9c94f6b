#!/bin/sh
# Builds the fuzz target on the clipboard readers with clang's libFuzzer and the address and undefined-behaviour
# sanitizers, writes the sample inputs as its first corpus, and runs it for the given seconds (default 120):
#   viewkit/images/fuzz/build.sh [seconds] [output directory]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-120}
out=${2:-$root/build-fuzz}
mkdir -p "$out/corpus"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
includes="-I$root/viewkit/include -I$root/viewkit -I$root/platform/window/include -I$root/suppkit/include"
clang++ $flags $includes -DVIEWKIT_BUILDING=1 -o "$out/clipboard_readers_fuzz" \
    "$here/clipboard_readers_fuzz.cpp" "$root/viewkit/images/clipboard_formats.cpp" \
    "$root/viewkit/images/tests/clipboard_samples.cpp"
clang++ -std=c++20 $includes -DVIEWKIT_BUILDING=1 -o "$out/write_samples" -x c++ - \
    "$root/viewkit/images/tests/clipboard_samples.cpp" <<'CPP'
#include <cstdio>
#include <string>
#include "images/tests/clipboard_readers.h"
extern "C" void* _UIAPCAL(yvContext*, size_t size) { return std::malloc(size ? size : 1); }
extern "C" void _UIAPCFR(yvContext*, void* pointer) { std::free(pointer); }
int main(int, char** argv) {
    int n = 0;
    for (const auto& s : images_test::clipboard_samples()) {
        std::string name = std::string(argv[1]) + "/sample" + std::to_string(n++);
        if (FILE* f = std::fopen(name.c_str(), "wb")) { std::fwrite(s.data(), 1, s.size(), f); std::fclose(f); }
    }
}
CPP
"$out/write_samples" "$out/corpus"
"$out/clipboard_readers_fuzz" -max_total_time="$seconds" -max_len=4096 "$out/corpus"
