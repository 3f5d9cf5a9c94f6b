/*
 * Checks numeric display masks from tables of literal cases. One test parses each mask and
 * compares its column width, then confirms that malformed masks are refused; the other parses a
 * mask, formats a decimal with it and compares the whole text, padding included. The cases share
 * no state, so rows can be added or moved freely.
 */
#include <platform/value/number_format.h>

#include <gtest/gtest.h>

using value::Decimal;
using value::NumberMask;

namespace {

Decimal number(const char* text) {
    // Whether the parse succeeded is not looked at here, so each text in the tables must be a
    // readable number.
    return Decimal::parse(text).value;
}

TEST(NumberMask, ChecksMasksAndTheirWidths) {
    struct Case {
        const char* mask;
        // Columns in the formatted text, with one kept for the sign: 999 gives 4. V and B add
        // none, PR adds one more for its closing bracket, and EEEE takes four, so 9.99EEEE is 1 +
        // 4 + 4 = 9.
        int width;
    };
    const Case valid[] = {
        {"999", 4},      {"9,999.99", 9}, {"99,999,999", 11}, {"0999", 5},     {"$9,999.99", 10}, {"B999", 4},
        {"S999", 4},     {"999S", 4},     {"999MI", 4},       {"999PR", 5},    {"$9,999PR", 8},   {"99V99", 5},
        {"9.99EEEE", 9}, {".99", 4},      {"0.00", 5},        {"s9.9eeee", 8}, {"9.9EEEEmi", 8},  {"B$990.99", 8},
    };
    for (const auto& c : valid) {
        const auto mask = NumberMask::parse(c.mask);
        // Ends the test on a refused mask, because the next line dereferences the result.
        ASSERT_TRUE(mask) << c.mask;
        EXPECT_EQ(mask->width(), c.width) << c.mask;
    }
    // The closing run of nines is refused for its length, yet the other test parses 99 digits with
    // 98 of them after V, so the total digit count alone does not decide.
    for (const char* bad : {"",
                            "A10",
                            "9.9.9",
                            ",999",
                            "9.9,9",
                            "9,,9",
                            "9S9",
                            "S999S",
                            "999MIPR",
                            "MI999",
                            "99V9.9",
                            "9.9V9",
                            "9,99EEEE",
                            "EEEE",
                            "9EEEE9",
                            "99V99EEEE",
                            "$$9",
                            "BB9",
                            "99X",
                            "PR",
                            "9 9",
                            "$",
                            "9999999999999999999999999999999999999999999999999999999999999999"}) {
        EXPECT_FALSE(NumberMask::is_valid(bad)) << '"' << bad << '"';
    }
}

TEST(NumberMask, FormatsEveryElement) {
    struct Case {
        const char* mask;
        const char* value;
        const char* text;
    };
    // Rounding comes before the fit, sign and blank decisions. With 99V99, 99.995 becomes 9999.5
    // and rounds to 10000, five digits for four places, hence the fill of #. Likewise -0.4 under
    // 999 rounds to 0 and loses its minus, and 0.004 under B0.99 counts as zero and is blank.
    const Case cases[] = {
        // Digits, the sign position, rounding, and '#' when the integer part does not fit.
        {"999", "0", "   0"},
        {"999", "5", "   5"},
        {"999", "-5", "  -5"},
        {"999", "-999", "-999"},
        {"999", "999.5", "####"},
        {"999", "0.5", "   1"},
        {"999", "-0.4", "   0"},
        {"999.99", "1e125", "#######"},
        {"999.99", "1e-130", "    .00"},
        {".99", "0.5", " .50"},
        {".99", "-0.5", "-.50"},
        {".99", "0.995", "####"},
        // Group separators show only within the digits shown.
        {"9,999.99", "1234.567", " 1,234.57"},
        {"9,999.99", "0", "      .00"},
        {"9,999.99", "-0.005", "     -.01"},
        {"9,999.99", "9999.994", " 9,999.99"},
        {"9,999.99", "9999.995", "#########"},
        {"99,999,999", "1234", "      1,234"},
        {"99,999,999", "-12345678", "-12,345,678"},
        // Leading zeros from the first 0 on.
        {"0999", "5", " 0005"},
        {"0999", "-5", "-0005"},
        {"9990.99", "0.5", "    0.50"},
        {"0.99", "0", " 0.00"},
        // Dollar and B.
        {"$9,999.99", "5", "     $5.00"},
        {"$9,999.99", "-1234.5", "-$1,234.50"},
        {"B999", "0", "    "},
        {"B999", "5", "   5"},
        {"B9.99", "0.5", "  .50"},
        {"B0.99", "0.004", "     "},
        // S, MI and PR.
        {"S999", "5", "  +5"},
        {"S999", "-5", "  -5"},
        {"S999", "0", "  +0"},
        {"999S", "5", "  5+"},
        {"999S", "-5", "  5-"},
        {"999MI", "5", "  5 "},
        {"999MI", "-5", "  5-"},
        {"999MI", "1000", "####"},
        {"999PR", "5", "   5 "},
        {"999PR", "-5", "  <5>"},
        {"999PR", "-999", "<999>"},
        {"$999PR", "-5", "  <$5>"},
        // V scales by the digits after it.
        {"99V99", "1.234", "  123"},
        {"99V99", "-0.5", "  -50"},
        {"99V99", "99.995", "#####"},
        {"9V9", "0.04", "  0"},
        // EEEE.
        {"9.99EEEE", "1234", " 1.23E+03"},
        {"9.99EEEE", "-0.000123456", "-1.23E-04"},
        {"9.99EEEE", "0", " 0.00E+00"},
        {"9.99EEEE", "9.995", " 1.00E+01"},
        {"9.99EEEE", "1e99", " 1.00E+99"},
        {"9.99EEEE", "1e100", "#########"},
        {"99.9EEEE", "12345", "  1.2E+04"},
        {"9EEEE", "15", " 2E+01"},
        {"9.9EEEEMI", "-5", "5.0E+00-"},
        {"S9.9EEEE", "5", "+5.0E+00"},
        {"B9.9EEEE", "0", "        "},
    };
    for (const auto& c : cases) {
        const auto mask = NumberMask::parse(c.mask);
        ASSERT_TRUE(mask) << c.mask;
        EXPECT_EQ(mask->format(number(c.value)), c.text) << c.mask << " " << c.value;
    }
    const std::string wide_scale = "9V" + std::string(98, '9');
    // V shifts 1e120 by 98 places to 1e218, far beyond 99 digits; the overflow text must still
    // fill the full width of 99 digits plus the sign.
    EXPECT_EQ(NumberMask::parse(wide_scale)->format(number("1e120")), std::string(100, '#'));
    char small[3];
    // The text needs four characters, so a buffer of three yields a count of 0 rather than a
    // shortened number.
    EXPECT_EQ(NumberMask::parse("999")->format(number("1"), small), 0u);
}

}  // namespace
