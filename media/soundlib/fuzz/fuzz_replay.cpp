// Runs a fuzz entry point over a seed corpus and a bounded, repeatable number of damaged copies of each seed, so
// that CI exercises it the way a fuzzer would: bytes flipped, 32-bit fields set to extremes, files cut short.
// Fails when a seed itself is refused (the entry point answers -1 for an input that does not open).
//   <program> <corpus directory> <damaged copies a seed>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t random_seed = 20240611;
constexpr std::size_t damage_area = 900;  // most damage falls on the headers
constexpr std::uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0xFFFFFFF8, 0xFFFFFFFF, 0x80000000};

bool opens(const Bytes& bytes) {
    return LLVMFuzzerTestOneInput(bytes.data(), bytes.size()) == 0;
}

Bytes damaged(std::mt19937& random, Bytes bytes) {
    if (bytes.empty()) return bytes;
    const std::size_t at = random() % std::min(bytes.size(), damage_area);
    switch (random() % 4) {
        case 0:
            for (int i = 0; i < 4; ++i)
                bytes[(at + random() % 64) % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
            break;
        case 1:
            if (at + 4 <= bytes.size()) {
                const std::uint32_t v = extremes[random() % std::size(extremes)];
                const bool big_endian = random() % 2;
                for (int i = 0; i < 4; ++i)
                    bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * (big_endian ? 3 - i : i)));
            }
            break;
        case 2:
            bytes.resize(at);
            break;
        default:
            bytes[at] = static_cast<std::uint8_t>(random());
            bytes.resize(bytes.size() - random() % std::min<std::size_t>(bytes.size(), 600));
            break;
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CORPUS-DIRECTORY DAMAGED-COPIES\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> seeds;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], error))
        if (entry.is_regular_file()) seeds.push_back(entry.path());
    if (error || seeds.empty()) {
        std::fprintf(stderr, "%s: no seeds in %s\n", argv[0], argv[1]);
        return 1;
    }
    std::sort(seeds.begin(), seeds.end());
    const long copies = std::strtol(argv[2], nullptr, 10);
    std::mt19937 random(random_seed);
    long inputs = 0, opened = 0;
    for (const auto& seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        const Bytes intact{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!opens(intact)) {
            std::fprintf(stderr, "%s: the seed %s does not open\n", argv[0], seed.c_str());
            return 1;
        }
        for (long i = 0; i < copies; ++i, ++inputs) opened += opens(damaged(random, intact));
    }
    std::printf("%zu seeds open; of %ld damaged copies %ld open\n", seeds.size(), inputs, opened);
    return 0;
}
