// The bit-run copy and the string-record helpers.
#include "fixture.h"

#include <cstring>

namespace medstrm_test {
namespace {

using Helpers = Started;

TEST(BitCopy, RunsFromTheHighBitOnIntoTheNextByte) {
    struct Case {
        std::vector<uint8_t> source;
        std::vector<uint8_t> destination;
        uint8_t source_bit, destination_bit;
        uint32_t count;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        // Source bits 1 and 0 of the first byte and bit 7 of the second go to destination bits 7, 6 and 5.
        {{0b00000010, 0b10000000}, {0b00011111}, 1, 7, 3, {0b10111111}},
        {{0b00000001, 0b00000000}, {0b11111111}, 1, 7, 3, {0b01011111}},
        // Nothing for a count of 0.
        {{0xFF}, {0x00}, 7, 7, 0, {0x00}},
        // Across byte boundaries on both sides, other bits kept.
        {{0xF0, 0x0F}, {0xAA, 0xAA, 0xAA}, 3, 4, 12, {0xA0, 0x1E, 0xAA}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> destination = c.destination;
        _MMUT_BITS_COPY(c.source.data(), destination.data(), c.source_bit, c.destination_bit, c.count);
        EXPECT_EQ(destination, c.expected);
    }
}

TEST_F(Helpers, StringCopiesAreMeasuredAndTerminated) {
    char letters[] = "abcdef";
    uiString three{letters, 3, 2000};
    uiString copy{};
    EXPECT_EQ(_MMUTCPYSTR(context, &copy, &three), mmOk);
    EXPECT_STREQ(copy.text, "abc");
    EXPECT_EQ(copy.length, uiLengthMeasured);
    EXPECT_EQ(copy.charset, 2000);
    EXPECT_EQ(_MMUTSTRLEN(context, &copy), 3);
    _UIAPCFR(context, copy.text);

    uiString empty{letters, 0, 0};
    EXPECT_EQ(_MMUTCPYSTR(context, &copy, &empty), mmOk);
    EXPECT_STREQ(copy.text, "");
    _UIAPCFR(context, copy.text);

    uiString measured{const_cast<char*>("four"), uiLengthMeasured, 0};
    EXPECT_EQ(_MMUTSTRLEN(context, &measured), 4);
    EXPECT_EQ(_MMUTSTRLEN(context, nullptr), 0);

    copy = uiString{letters, 5, 9};
    EXPECT_EQ(_MMUTCPYSTR(context, &copy, nullptr), mmOk);  // a null source clears the record
    EXPECT_EQ(copy.text, nullptr);
    EXPECT_EQ(copy.length, 0);
    EXPECT_EQ(copy.charset, 0);
}

}  // namespace
}  // namespace medstrm_test
