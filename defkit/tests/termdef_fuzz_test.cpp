// The fuzz entry point of the terminal-definition readers, run over damaged bind blobs and binding strings: a
// bounded, repeatable run; the sanitizer build checks that nothing is read or written out of bounds.
#include "termdef_fixture.h"

#include <random>

// Defined in termdef_fuzz.cpp, which has to be linked into this test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr int rounds = 600;

// Puts the selector in front: 0 reads a binding string, 1 a bind table, 2 an element of a list.
void run(char selector, const std::string& bytes) {
    std::string input = selector + bytes;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// Applies one kind of damage. The checks for empty input keep the modulo from dividing by zero.
std::string damage(std::mt19937& random, std::string bytes) {
    switch (random() % 4) {
        case 0:
            bytes.resize(bytes.empty() ? 0 : random() % bytes.size());
            break;
        case 1:
            for (int i = 0, n = 1 + int(random() % 4); i < n && !bytes.empty(); ++i)
                bytes[random() % bytes.size()] = char(random());
            break;
        case 2:
            // Inserts 1 to 8 copies of a byte from 0 to 3, which shifts the lengths and counts
            // behind it.
            bytes.insert(bytes.empty() ? 0 : random() % bytes.size(), 1 + random() % 8, char(random() % 4));
            break;
        default:
            // About one character in eight becomes one that has a meaning in binding strings.
            for (char& c : bytes)
                if (random() % 8 == 0) c = " +'\"`AF1"[random() % 8];
            break;
    }
    return bytes;
}

TEST(TermdefFuzz, DamagedBlobsAndBindingStringsGiveCodesNeverACrash) {
    const std::string blob = packed({{1, "F1", "help"}, {2, "CONTROL+X F2", ""}, {0xFFFF, "'a'", "letter"}});
    const std::string strings[] = {"SHIFT+F3 F4", "control+shift+'a'", "\"Num Lock\" ' '", "A+B", "  + +"};
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(26);
    run(1, blob);
    run(2, blob);
    for (int round = 0; round < rounds; ++round) {
        // Alternates between the two packed readers, selectors 1 and 2.
        run(char(1 + round % 2), damage(random, blob));
        run(0, damage(random, strings[round % std::size(strings)]));
    }
    std::string noise(64, '\0');
    for (int round = 0; round < rounds / 4; ++round) {
        for (char& c : noise) c = char(random());
        // Pure noise of 0 to 63 bytes, given to the three readers in turn.
        run(char(round % 3), noise.substr(0, random() % noise.size()));
    }
}

}  // namespace
