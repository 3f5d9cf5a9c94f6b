/*
 * Checks the decimal type's text forms, byte encoding, arithmetic and conversions, first with
 * fixed edge cases and then with random ones judged by Python. Random tests store each case line
 * and the library's answer at the same index, run the script once over all cases, and compare
 * replies in order. Apart from doubles, which are compared as numbers, answers are compared as
 * text, so the scripts must print exactly the form that to_scientific_string writes.
 */
#include "judge.h"

#include <platform/value/decimal.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using value::Decimal;
using value::Error;

namespace {

// Meant for texts that must parse: a refusal is recorded without stopping the test, and the
// result's value is returned all the same.
Decimal number(const char* text) {
    const auto parsed = Decimal::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value;
}

TEST(Decimal, ReadsAndWritesText) {
    struct Case {
        const char* text;
        const char* plain;
        const char* scientific;
    };
    // Values keep 38 significant digits and round halves up, so the 39-digit row ending in 6789
    // becomes 679E+38, and in the row of nines the carry runs all the way to 1. Magnitudes under
    // 1e-130 become zero without an error. The scientific form drops trailing zeros and writes a
    // signed exponent of at least two digits.
    const Case cases[] = {
        {"42", "42", "4.2E+01"},
        {"  -.5 ", "-0.5", "-5E-01"},
        {"1.5E3", "1500", "1.5E+03"},
        {"+7e-2", "0.07", "7E-02"},
        {"000123.4500", "123.45", "1.2345E+02"},
        {"1.00", "1", "1E+00"},
        {"-0.000", "0", "0E+00"},
        {"5.", "5", "5E+00"},
        {"\t12e+0\n", "12", "1.2E+01"},
        {"9.99E125", nullptr, "9.99E+125"},
        {"1e-130", nullptr, "1E-130"},
        {"1e-131", "0", "0E+00"},  // below the smallest magnitude
        {"123456789012345678901234567890123456789", "123456789012345678901234567890123456790",
         "1.2345678901234567890123456789012345679E+38"},
        {"0.999999999999999999999999999999999999995", "1", "1E+00"},
        {"1e-100000000000000000000", "0", "0E+00"},
    };
    for (const auto& c : cases) {
        const Decimal parsed = number(c.text);
        // A null plain text skips only the literal comparison, for rows whose plain form would be
        // over a hundred characters long. Such rows still go through the round trip below.
        if (c.plain != nullptr) {
            EXPECT_EQ(parsed.to_string(), c.plain) << c.text;
        }
        EXPECT_EQ(parsed.to_scientific_string(), c.scientific) << c.text;
        EXPECT_EQ(number(parsed.to_string().c_str()), parsed) << c.text;
    }
    // At least one digit is needed in the mantissa, and another after an exponent mark: "5." is
    // accepted above, but "." and "1e+" are not.
    for (const char* bad : {"", " ", ".", "-", "+.", "1e", "1e+", "1..2", "--1", "1 2", "e5", "abc", "1,5", "0x10"}) {
        EXPECT_EQ(Decimal::parse(bad).error, Error::syntax) << '"' << bad << '"';
    }
    // The two ends of the range differ: too large is an error, while too small quietly becomes
    // zero.
    EXPECT_EQ(Decimal::parse("1e126").error, Error::overflow);
    char small[5];
    // The return value is the number of characters written. "-1.5" fills four bytes exactly, so no
    // room for a terminator is required.
    EXPECT_EQ(number("-1.5").to_text(std::span(small, 4)), 4u);
    EXPECT_EQ(number("-1.25").to_text(small), 5u);
    EXPECT_EQ(number("-1.255").to_text(small), 0u);  // too small: nothing written
    EXPECT_EQ(number("0.001").to_text(small), 5u);
    EXPECT_EQ(number("1e-3").to_scientific_text(small), 5u);
    // "-1E-03" needs six characters, one more than the buffer holds, while "1E-03" above just
    // fits.
    EXPECT_EQ(number("-1e-3").to_scientific_text(small), 0u);
    // The digits as given are still below 1e126; rounding the .5 up carries through the nines and
    // reaches it, so the range must be checked after rounding.
    EXPECT_EQ(Decimal::parse("-99999999999999999999999999999999999999.5e88").error, Error::overflow);
}

TEST(Decimal, CanonicalFormAndEncoding) {
    // Texts of one value give one Decimal and one encoding.
    const std::vector<std::vector<const char*>> same = {
        {"1", "1.0", "1.00", "0.1e1", "10e-1"}, {"0", "-0", "0.000", "0e99", "-0e-5"}, {"100", "1E2", "100.000"}};
    for (const auto& group : same) {
        for (const char* text : group) {
            EXPECT_EQ(number(text), number(group[0])) << text;
            EXPECT_EQ(number(text).encode(), number(group[0]).encode()) << text;
        }
    }
    // Zero has no sign. Were it kept, equal values could have different encodings.
    EXPECT_FALSE(number("-0").is_negative());

    // Byte order is numeric order; decoding gives the value back.
    std::mt19937_64 random(7);
    // Zero and both signs of the extreme exponents are put in by hand, as the random values below
    // have exponents from -30 to 29 and would not reach them.
    std::vector<Decimal> values = {number("0"), number("1e125"), number("-1e125"), number("1e-130"), number("-1e-130")};
    for (int i = 0; i < 400; ++i) {
        const auto mantissa = static_cast<std::int64_t>(random() % 2000000) - 1000000;
        const int exponent = static_cast<int>(random() % 60) - 30;
        values.push_back(number((std::to_string(mantissa) + "e" + std::to_string(exponent)).c_str()));
    }
    for (const auto& left : values) {
        const auto encoded = left.encode();
        const auto decoded = Decimal::decode(encoded);
        // Fatal, because the decoded value is used next.
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded.value, left);
        // Each value meets one random partner instead of all the others, which keeps the work
        // linear.
        const auto& right = values[random() % values.size()];
        // memcmp promises only the sign of its result, so the checks below compare "less" and
        // "equal" with the numeric order rather than the number itself.
        const int bytes = std::memcmp(encoded.data(), right.encode().data(), Decimal::encoded_size);
        const auto order = left <=> right;
        EXPECT_EQ(bytes < 0, order < 0) << left.to_string() << " " << right.to_string();
        EXPECT_EQ(bytes == 0, order == 0) << left.to_string() << " " << right.to_string();
    }

    // Bytes that no value encodes to are refused, never misread.
    Decimal::Encoding bad{};
    EXPECT_FALSE(Decimal::decode(bad));  // header below every negative value's
    bad = number("5").encode();
    // Starts from a valid encoding and damages one byte, so that the refusal is due to the
    // mantissa.
    bad[2] = 0;  // mantissa not normalized
    EXPECT_FALSE(Decimal::decode(bad));
    bad = number("0").encode();
    // A stray byte in zero's encoding would make a second form of zero, unequal by bytes to the
    // first.
    bad[17] = 1;
    EXPECT_FALSE(Decimal::decode(bad));
}

TEST(Decimal, ArithmeticEdges) {
    EXPECT_EQ(add(number("0.1"), number("0.2")).value, number("0.3"));
    EXPECT_EQ(subtract(number("0.3"), number("0.1")).value, number("0.2"));
    EXPECT_EQ(subtract(number("1e40"), number("1")).value, number("1e40"));  // 40 nines round up
    EXPECT_EQ(add(number("1e-5"), number("-1e-5")).value, number("0"));
    // The product with a negative operand must be plain zero, with sign 0.
    EXPECT_EQ(multiply(number("-2"), number("0")).value.sign(), 0);
    EXPECT_EQ(divide(number("1"), number("0")).error, Error::division_by_zero);
    EXPECT_EQ(square_root(number("-4")).error, Error::invalid_operation);
    // The smallest magnitude has an even exponent, so its root is exact: half of -130 is -65.
    EXPECT_EQ(square_root(number("1e-130")).value, number("1e-65"));
    EXPECT_EQ(multiply(number("9e125"), number("10")).error, Error::overflow);
    // With 38 digits, the last place of the left operand is 125 - 37 = 88. Adding 1e88 is one unit
    // there, and the carry yields 1e126, just out of range.
    EXPECT_EQ(add(number("9.9999999999999999999999999999999999999e125"), number("1e88")).error, Error::overflow);
    EXPECT_EQ(multiply(number("1e-100"), number("1e-100")).value, number("0"));  // below the range
    EXPECT_EQ(divide(number("1e-130"), number("1e10")).value, number("0"));
    EXPECT_TRUE(number("-12").is_integer());
    EXPECT_FALSE(number("1.5").is_integer());
    EXPECT_EQ(number("-3").abs(), number("3"));
    EXPECT_EQ(-number("3"), number("-3"));
    EXPECT_EQ(number("123.456").digits(), 6);
    // This is the power of ten of the leading digit: 0.05 is 5E-02.
    EXPECT_EQ(number("0.05").scientific_exponent(), -2);
    // The extreme scales guard against integer overflow in scale arithmetic, since negating the
    // smallest int does not fit in an int. A hugely negative scale leaves zero, and a huge
    // positive one changes nothing.
    EXPECT_EQ(number("123.456").round(std::numeric_limits<int>::min()).value, number("0"));
    EXPECT_EQ(number("123.456").round(std::numeric_limits<int>::max()).value, number("123.456"));
    EXPECT_EQ(number("-123.456").truncate(std::numeric_limits<int>::min()), number("0"));
}

TEST(Decimal, IntegersAndDoubles) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // The smallest value matters because its magnitude is one more than the largest, so it cannot
    // be converted by negating a positive int64.
    for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1000}, max, min}) {
        EXPECT_EQ(Decimal::from_int64(n).to_int64().value, n);
        EXPECT_EQ(Decimal::from_int64(n).to_string(), std::to_string(n));
    }
    // Halves round away from zero on both sides, so -2.5 gives -3 and not -2.
    EXPECT_EQ(number("2.5").to_int64().value, 3);
    EXPECT_EQ(number("-2.5").to_int64().value, -3);
    EXPECT_EQ(number("-2.4").to_int64().value, -2);
    // Range is judged after rounding: the largest int64 plus 0.4 rounds back into range, and plus
    // 0.5 rounds out of it.
    EXPECT_EQ(number("9223372036854775807.4").to_int64().value, max);
    EXPECT_EQ(number("9223372036854775807.5").to_int64().error, Error::overflow);
    EXPECT_EQ(number("-9223372036854775808.4").to_int64().value, min);
    EXPECT_EQ(number("-9223372036854775809").to_int64().error, Error::overflow);
    EXPECT_EQ(number("1e30").to_int64().error, Error::overflow);

    // The conversion takes the shortest decimal that reads back as the same double, not the exact
    // binary value, which would be 0.1000000000000000055 and so on.
    EXPECT_EQ(Decimal::from_double(0.1).value, number("0.1"));
    EXPECT_EQ(Decimal::from_double(-1.5e300).error, Error::overflow);
    // A double below the decimal range turns into zero, as small texts do, while one above it is
    // an error.
    EXPECT_EQ(Decimal::from_double(5e-324).value, number("0"));
    EXPECT_EQ(Decimal::from_double(std::nan("")).error, Error::invalid_operation);
    EXPECT_EQ(Decimal::from_double(-std::numeric_limits<double>::infinity()).error, Error::invalid_operation);
    EXPECT_EQ(number("0.1").to_double(), 0.1);
    EXPECT_EQ(number("-1.7976931348623157e125").to_double(), -1.7976931348623157e125);
}

// Python's decimal module, at 38 digits rounding halves up, judges random operations.
constexpr const char* arithmetic_judge = R"(
import sys
from decimal import Decimal, Context, ROUND_HALF_UP
ctx = Context(prec=38, rounding=ROUND_HALF_UP, Emax=10**6, Emin=-10**6)
wide = Context(prec=400, rounding=ROUND_HALF_UP, Emax=10**6, Emin=-10**6)
def fmt(d):
    if d == 0:
        return "0E+00"
    sign, digits, exp = d.as_tuple()
    text = ''.join(map(str, digits)).rstrip('0')
    sci = exp + len(digits) - 1
    mantissa = text[0] + ('.' + text[1:] if len(text) > 1 else '')
    return ('-' if sign else '') + mantissa + 'E' + ('-' if sci < 0 else '+') + '%02d' % abs(sci)
for line in open(sys.argv[1]):
    op, a, b = line.split()
    x, y = Decimal(a), Decimal(b)
    if op == 'add': r = fmt(ctx.add(x, y))
    elif op == 'sub': r = fmt(ctx.subtract(x, y))
    elif op == 'mul': r = fmt(ctx.multiply(x, y))
    elif op == 'div': r = fmt(ctx.divide(x, y))
    elif op == 'sqrt': r = fmt(ctx.sqrt(x))
    elif op == 'round': r = fmt(wide.quantize(x, Decimal(1).scaleb(-int(b))))
    elif op == 'trunc': r = fmt(x.quantize(Decimal(1).scaleb(-int(b)), rounding='ROUND_DOWN', context=wide))
    elif op == 'cmp': r = str(int(x.compare(y)))
    elif op == 'double': r = repr(float(x))
    print(r)
)";

// Gives 1 to 38 digits with a nonzero first one. Leading digits land between 1e-40 and 1e58, so
// products stay below 1e118 and quotients above 1e-100. The random test can therefore use results
// without checking for overflow or for values lost to zero.
std::string random_operand(std::mt19937_64& random) {
    const int digits = 1 + static_cast<int>(random() % 38);
    std::string text = random() % 2 ? "-" : "";
    text += static_cast<char>('1' + random() % 9);
    for (int i = 1; i < digits; ++i) text += static_cast<char>('0' + random() % 10);
    // About one operand in four has its lower half set to all nines or all zeros, which provokes
    // long carries and trailing zeros. A single digit stays as it is, since 1 / 2 is 0.
    if (random() % 4 == 0)
        text.replace(text.size() - digits / 2, digits / 2, std::string(digits / 2, random() % 2 ? '9' : '0'));
    const int exponent = static_cast<int>(random() % 81) - 40 - digits / 2;
    return text + "e" + std::to_string(exponent);
}

/// -x with its last digit changed: the sum cancels nearly all digits.
std::string near_negation(const Decimal& x, std::mt19937_64& random) {
    std::string text = (-x).to_scientific_string();
    // The scientific text has an upper-case E right after the last mantissa digit. The new digit
    // may equal the old one, in which case the sum is exactly zero.
    const std::size_t last = text.find('E') - 1;
    text[last] = static_cast<char>('0' + random() % 10);
    return text;
}

TEST(Decimal, MatchesPythonDecimal) {
    std::mt19937_64 random(2026);
    std::vector<std::string> cases;
    std::vector<std::string> ours;
    const char* operations[] = {"add", "sub", "mul", "div", "sqrt", "round", "trunc", "cmp", "double"};
    for (int i = 0; i < 4000; ++i) {
        // The operations take turns, and there are nine, so an operation's place in the list also
        // fixes i % 3 for it.
        const char* op = operations[i % std::size(operations)];
        const std::string a = random_operand(random);
        std::string b = random_operand(random);
        const Decimal x = number(a.c_str());
        if (std::strcmp(op, "add") == 0 || std::strcmp(op, "sub") == 0) {
            // The add cases have i % 3 == 0, so their operands nearly cancel and any digit lost
            // before the subtraction would show.
            if (i % 3 == 0) b = near_negation(x, random);
            // The sub cases have i % 3 == 1. Here b's last digit is put 39 to 42 places below x's
            // leading digit, beyond the 38 that are kept, so the result depends on correct
            // rounding of the tail. The search is for a lower-case e, as random_operand writes it.
            if (i % 3 == 1) b = b.substr(0, b.find('e')) + "e" + std::to_string(x.scientific_exponent() - 39 - i % 4);
        }
        Decimal y = number(b.c_str());
        std::string result;
        if (std::strcmp(op, "sqrt") == 0) {
            // Negative input is an invalid operation for the root, so the absolute value is used.
            // The trailing 0 is a filler, because the script splits each line into three fields.
            const Decimal positive = x.abs();
            cases.push_back(std::string(op) + " " + positive.to_scientific_string() + " 0");
            result = square_root(positive).value.to_scientific_string();
        } else if (std::strcmp(op, "round") == 0 || std::strcmp(op, "trunc") == 0) {
            // Places the cut from two positions above the leading digit to 37 below it. For 123,
            // whose exponent is 2, scales run from -4 to 35, and -4 leaves zero.
            const int scale = -x.scientific_exponent() + static_cast<int>(random() % 40) - 2;
            cases.push_back(std::string(op) + " " + a + " " + std::to_string(scale));
            result =
                op[0] == 'r' ? x.round(scale).value.to_scientific_string() : x.truncate(scale).to_scientific_string();
        } else {
            cases.push_back(std::string(op) + " " + a + " " + y.to_scientific_string());
            if (op[0] == 'a') result = add(x, y).value.to_scientific_string();
            if (op[0] == 's') result = subtract(x, y).value.to_scientific_string();
            if (op[0] == 'm') result = multiply(x, y).value.to_scientific_string();
            if (op[0] == 'd' && op[1] == 'i') result = divide(x, y).value.to_scientific_string();
            // The ordering is turned into -1, 0 or 1 to match the integer that the script prints
            // for cmp.
            if (op[0] == 'c') result = std::to_string(static_cast<int>((x <=> y) < 0 ? -1 : (x <=> y) > 0 ? 1 : 0));
            if (op[0] == 'd' && op[1] == 'o') {
                char text[32];
                // Seventeen significant digits are enough to recover a double exactly.
                std::snprintf(text, sizeof text, "%.17g", x.to_double());
                result = std::string(text);
            }
        }
        ours.push_back(result);
    }
    const auto judged = value_test::run_judge(arithmetic_judge, cases);
    // Fatal, so that the loop below never indexes past the end of either list.
    ASSERT_EQ(judged.size(), ours.size());
    int failures = 0;
    // Stops after 20 mismatches to keep a broad failure readable. Double cases skip the count.
    for (std::size_t i = 0; i < ours.size() && failures < 20; ++i) {
        if (cases[i].rfind("double", 0) == 0) {
            // Python's repr prints the shortest text and ours has 17 digits, such as 0.1 against
            // 0.10000000000000001, so both are read back and compared as numbers.
            EXPECT_EQ(std::stod(ours[i]), std::stod(judged[i])) << cases[i];
            continue;
        }
        if (ours[i] != judged[i]) ++failures;
        EXPECT_EQ(ours[i], judged[i]) << cases[i];
    }
}

TEST(Decimal, FromDoubleIsShortestRoundTrip) {
    std::mt19937_64 random(99);
    std::vector<std::string> cases;
    std::vector<std::string> ours;
    for (int i = 0; i < 500; ++i) {
        double x = 0;
        // Random bit patterns reach all exponents evenly, but also NaN, infinity and magnitudes a
        // Decimal cannot hold. Those are drawn again, with bounds well inside the range of 1e-130
        // to below 1e126; zero is let through.
        do {
            std::uint64_t bits = random();
            std::memcpy(&x, &bits, sizeof x);
        } while (!std::isfinite(x) || std::fabs(x) > 1e120 || (x != 0 && std::fabs(x) < 1e-120));
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", x);
        cases.push_back(text);
        const auto converted = Decimal::from_double(x);
        ASSERT_TRUE(converted) << text;
        // Reading back the same double shows that no information was lost; the comparison with
        // Python's repr then shows that no shorter text would do.
        EXPECT_EQ(converted.value.to_double(), x) << text;
        ours.push_back(converted.value.to_scientific_string());
    }
    const auto judged = value_test::run_judge(R"(
import sys
from decimal import Decimal
for line in open(sys.argv[1]):
    d = Decimal(repr(float(line)))
    if d == 0:
        print("0E+00"); continue
    sign, digits, exp = d.as_tuple()
    text = ''.join(map(str, digits)).rstrip('0')
    sci = exp + len(digits) - 1
    print(('-' if sign else '') + text[0] + ('.' + text[1:] if len(text) > 1 else '') + 'E' + ('-' if sci < 0 else '+') + '%02d' % abs(sci))
)",
                                              cases);
    for (std::size_t i = 0; i < judged.size(); ++i) EXPECT_EQ(ours[i], judged[i]) << cases[i];
}

}  // namespace
