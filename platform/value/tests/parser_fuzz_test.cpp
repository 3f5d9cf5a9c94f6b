// Random texts through every reader: none may crash, read out of bounds or give a value that
// does not survive its own round trip.
#include <platform/value/date_time.h>
#include <platform/value/number_format.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

using value::Decimal;

namespace {

std::string random_text(std::mt19937_64& random, std::string_view alphabet, std::size_t longest) {
    // The length runs from 0 to longest inclusive, so empty texts occur too.
    std::string text(random() % (longest + 1), ' ');
    for (auto& c : text) {
        // About one character in 16 is an arbitrary byte, NUL and non-ASCII included; the rest
        // come from the alphabet, which must not be empty because its size is the divisor.
        c = random() % 16 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    }
    return text;
}

TEST(ParserFuzz, NumbersAndMasks) {
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937_64 random(1);
    for (int i = 0; i < 100000; ++i) {
        const std::string text = random_text(random, "0123456789+-.eE ", 60);
        const auto parsed = Decimal::parse(text);
        if (parsed) {
            ASSERT_EQ(Decimal::parse(parsed.value.to_string()).value, parsed.value) << text;
            ASSERT_EQ(Decimal::decode(parsed.value.encode()).value, parsed.value) << text;
            char out[300];
            // The width is at most 299, which stays within the 300 bytes of out.
            value::write_in_width(parsed.value, static_cast<int>(random() % 300), out);
            (void)parsed.value.round(static_cast<int>(random()));
            (void)parsed.value.truncate(static_cast<int>(random()));
        }
        const std::string mask_text = random_text(random, "90,.$BSMIPRVEeb ", 20);
        if (const auto mask = value::NumberMask::parse(mask_text)) {
            // The value is formatted even when its text was refused, and a result of # signs must
            // fill the mask's width as well.
            const std::string shown = mask->format(parsed.value);
            ASSERT_EQ(shown.size(), static_cast<std::size_t>(mask->width())) << mask_text;
        }
    }
}

TEST(ParserFuzz, DatesAndModels) {
    std::mt19937_64 random(2);
    const value::DateTime reference = value::DateTime::from_fields(2000, 6, 15).value;
    for (int i = 0; i < 100000; ++i) {
        const std::string model = random_text(random, "YMDHISRJAPWQFX.\"-/: ymdaon24", 24);
        const std::string text = random_text(random, "0123456789-/: .APMapmJanFebThu", 30);
        // Dates get a looser check than numbers: an accepted one must be printable with the ISO
        // model, but it is not read back and compared.
        const auto date = value::parse_date(text, model, reference);
        char out[value::max_date_text_length];
        if (date) {
            ASSERT_TRUE(value::format_date(date.value, value::iso_date_time_model, out)) << text << " / " << model;
        }
        (void)value::format_date(reference, model, out);
        (void)value::parse_iso_text(text);
    }
}

}  // namespace
