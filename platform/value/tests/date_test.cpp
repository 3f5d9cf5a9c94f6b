/*
 * Checks date formatting, parsing and calendar arithmetic, first with fixed tables and then
 * against Python's calendar. The helpers build a valid DateTime from fields and format it by two
 * routes, so that one expected text checks both. The random test gathers case lines and its own
 * answers in two vectors with matching indexes, sends the cases to the Python judge in one run,
 * and compares the replies line by line.
 */
#include "judge.h"

#include <platform/value/date_time.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using value::DateTime;
using value::Decimal;

namespace {

// Pass valid fields only: a refusal is recorded as a non-fatal failure, and the caller still
// receives the result's value and carries on.
DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    const auto date = DateTime::from_fields(year, month, day, hour, minute, second);
    EXPECT_TRUE(date) << year << "-" << month << "-" << day;
    return date.value;
}

// Formats through the model text and through the model read once; both must agree.
std::string formatted(const DateTime& date, std::string_view model) {
    const auto text = value::format_date(date, model);
    EXPECT_TRUE(text) << model;
    const auto compiled = value::DateModel::compile(model);
    EXPECT_TRUE(compiled) << model;
    // The check above does not stop the function, so this guard keeps a failed compile from being
    // dereferenced.
    if (compiled) {
        char out[value::max_date_text_length];
        const auto written = compiled->format(date, out);
        EXPECT_TRUE(written) << model;
        // The format call yields a length, so the text is taken as pointer plus length and needs
        // no terminator.
        EXPECT_EQ(std::string_view(out, written.value), text.value) << model;
    }
    return text.value;
}

TEST(DateFormat, WritesEveryElement) {
    // The expected numbers follow from this moment: day of year 31 + 29 = 60, seconds 15 * 3600 +
    // 4 * 60 + 5 = 54245, WW (60 - 1) / 7 + 1 = 9, W (29 - 1) / 7 + 1 = 5, and Thursday is 5 when
    // Sunday is 1.
    const DateTime leap_day = at(2024, 2, 29, 15, 4, 5);  // a Thursday
    struct Case {
        const char* model;
        const char* text;
    };
    // Names are padded to nine characters unless FM is on, hence the blank after "February". An AM
    // or PM element prints the half of the day the time is in, and takes only its letter case and
    // dots from the model, so AM gives PM at 15:04.
    const Case cases[] = {
        {"YYYY-MM-DD", "2024-02-29"},
        {"YYY YY Y RRRR RR", "024 24 4 2024 24"},
        {"DD-MON-YYYY HH24:MI:SS", "29-FEB-2024 15:04:05"},
        {"Mon mon MON", "Feb feb FEB"},
        {"Month|MONTH|month", "February |FEBRUARY |february "},
        {"Day|DY|Dy|dy", "Thursday |THU|Thu|thu"},
        {"DDD D", "060 5"},
        {"HH HH12 HH24 SSSSS", "03 03 15 54245"},
        {"AM pm A.M. p.m. Am", "PM pm P.M. p.m. Pm"},
        {"J", "2460370"},
        {"Q WW W IW", "1 09 5 09"},
        {"\"Quarter\" Q, \"day\" DDD", "Quarter 1, day 060"},
        {"FMMonth DD, YYYY", "February 29, 2024"},
        {"FMDD.MM.FMMM", "29.2.02"},  // FM toggles
        {"YYYY/MM/DD;HH:MI", "2024/02/29;03:04"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatted(leap_day, c.model), c.text) << c.model;

    // FM drops leading zeros, so year 1 prints as a single digit. This is the first day of the
    // range, Julian day 1721426.
    EXPECT_EQ(formatted(at(1, 1, 1, 9), "FMYYYY-MM-DD HH AM J"), "1-1-1 9 AM 1721426");
    // Midnight is hour 12 AM on the twelve-hour clock. Day 365 falls in WW (365 - 1) / 7 + 1 = 53,
    // while its ISO week is 52.
    EXPECT_EQ(formatted(at(9999, 12, 31, 0, 0, 0), "YYYY-MM-DD HH12 AM WW IW Q"), "9999-12-31 12 AM 53 52 4");
    // ISO weeks run from Monday and may belong to the neighbouring year: this Sunday closes week
    // 53 of 2020, and the Monday below opens week 1 of 2025.
    EXPECT_EQ(formatted(at(2021, 1, 3), "IW"), "53");
    EXPECT_EQ(formatted(at(2024, 12, 30), "IW"), "01");
    // WW counts blocks of seven days from January 1 whatever the weekday, so day 7 is still week 1
    // and day 8 starts week 2.
    EXPECT_EQ(formatted(at(2024, 1, 7), "WW"), "01");
    EXPECT_EQ(formatted(at(2024, 1, 8), "WW"), "02");
    EXPECT_EQ(formatted(at(2024, 5, 1, 12), "HH12 AM"), "12 PM");

    // The validity check, the direct formatter and the compiler have to refuse the same models: an
    // empty one, unknown elements, an unclosed quote and leftover characters.
    for (const char* bad : {"", "YYYY-XX", "\"open", "HH25", "YYYYT"}) {
        EXPECT_FALSE(value::is_valid_date_model(bad)) << bad;
        EXPECT_FALSE(value::format_date(leap_day, bad)) << bad;
        EXPECT_FALSE(value::DateModel::compile(bad)) << bad;
    }
    EXPECT_TRUE(value::is_valid_date_model("Q WW W IW"));
    // These elements can be written, but the model is refused once the second argument is true.
    // ReadsDates likewise expects a model with Q to fail when parsing.
    EXPECT_FALSE(value::is_valid_date_model("Q WW W IW", true));

    // "2024-02" takes seven characters, so four bytes must give an overflow error by either route.
    char small[4];
    EXPECT_EQ(value::format_date(leap_day, "YYYY-MM", small).error, value::Error::overflow);
    EXPECT_EQ(value::DateModel::compile("YYYY-MM")->format(leap_day, small).error, value::Error::overflow);
}

TEST(DateFormat, ReadsDates) {
    // The reference supplies only a missing year or month. A missing day becomes 1 and a missing
    // time midnight, so "12:30 PM" gives 2026-12-01 12:30, not the 28th.
    const DateTime reference = at(2026, 12, 28, 10, 30);
    struct Case {
        const char* text;
        const char* model;
        const char* iso;  // nullptr: refused
    };
    // With a reference in 2026, RR reads 49 as 2049 but 50 as 1950, and Y reads 7 as 2027.
    // Separators are interchangeable and text may end early, unless FX demands an exact match; FM
    // after FX lets numbers be shorter again. Elements that overlap must agree: 2024-02-29 is day
    // 060, so 061 is refused, and Julian day 2460370 is refused with year 2023.
    const Case cases[] = {
        {"2024-02-29", "YYYY-MM-DD", "2024-02-29 00:00:00"},
        {"29-feb-2024", "DD-MON-YYYY", "2024-02-29 00:00:00"},
        {"29 February 2024", "DD MONTH YYYY", "2024-02-29 00:00:00"},
        {"29-FEBRUARY-2024", "DD-MON-YYYY", "2024-02-29 00:00:00"},
        {"2024-02-29 15:04:05", "YYYY-MM-DD HH24:MI:SS", "2024-02-29 15:04:05"},
        {"March 3 2020 3:04 pm", "Month DD YYYY HH:MI AM", "2020-03-03 15:04:00"},
        {"12:00 A.M.", "HH12:MI AM", "2026-12-01 00:00:00"},
        {"12:30 PM", "HH:MI PM", "2026-12-01 12:30:00"},
        {"Thu 29.02.2024", "DY DD.MM.YYYY", "2024-02-29 00:00:00"},
        {"1/2/49", "MM/DD/RR", "2049-01-02 00:00:00"},
        {"1/2/50", "MM/DD/RR", "1950-01-02 00:00:00"},
        {"1/2/1949", "MM/DD/RRRR", "1949-01-02 00:00:00"},
        {"1/2/7", "MM/DD/Y", "2027-01-02 00:00:00"},
        {"2460370", "J", "2024-02-29 00:00:00"},
        {"060 2024", "DDD YYYY", "2024-02-29 00:00:00"},
        {"54245", "SSSSS", "2026-12-01 15:04:05"},
        {"20240102", "YYYYMMDD", "2024-01-02 00:00:00"},
        {"2024.01/02", "YYYY-MM-DD", "2024-01-02 00:00:00"},
        {"  2024-01-02  ", "YYYY-MM-DD", "2024-01-02 00:00:00"},
        {"2024", "YYYY-MM-DD", "2024-12-01 00:00:00"},
        {"on 2024-01-02", "\"on\" YYYY-MM-DD", "2024-01-02 00:00:00"},
        {"2024-01-02", "FXYYYY-MM-DD", "2024-01-02 00:00:00"},
        {"2024-1-2", "FXYYYY-FMMM-DD", "2024-01-02 00:00:00"},
        {"2024-1-02", "FXYYYY-MM-DD", nullptr},
        {"2024/01/02", "FXYYYY-MM-DD", nullptr},
        {"2024-01", "FXYYYY-MM-DD", nullptr},
        {"2023-02-29", "YYYY-MM-DD", nullptr},
        {"2024-04-31", "YYYY-MM-DD", nullptr},
        {"13/01/2024", "MM/DD/YYYY", nullptr},
        {"0000-01-01", "YYYY-MM-DD", nullptr},
        {"2024-01-02 extra", "YYYY-MM-DD", nullptr},
        {"25:00", "HH24:MI", nullptr},
        {"13:00 PM", "HH:MI PM", nullptr},
        {"15:00 PM", "HH24:MI PM", nullptr},
        {"Q1", "\"Q\"Q", nullptr},
        {"2024-02-29 061", "YYYY-MM-DD DDD", nullptr},
        {"2460370 2023", "J YYYY", nullptr},
        {"Febx 2024", "MON YYYY", nullptr},
    };
    for (const auto& c : cases) {
        const auto date = value::parse_date(c.text, c.model, reference);
        if (c.iso == nullptr) {
            EXPECT_FALSE(date) << c.text << " / " << c.model << " gave " << value::to_iso_text(date.value);
        } else {
            // Fatal, unlike the other checks: a text that should parse but does not ends the test,
            // and later rows are not tried.
            ASSERT_TRUE(date) << c.text << " / " << c.model;
            EXPECT_EQ(value::to_iso_text(date.value), c.iso) << c.text << " / " << c.model;
        }
    }
}

TEST(DateFormat, IsoTextAndArithmetic) {
    const DateTime moment = at(2024, 2, 29, 1, 2, 3);
    EXPECT_EQ(value::to_iso_text(moment), "2024-02-29 01:02:03");
    // The text is the ISO model's, at the ends of the range too.
    for (const DateTime& date : {at(1, 1, 1), at(999, 12, 31, 23, 59, 59), at(9999, 12, 31, 23, 59, 59), moment}) {
        EXPECT_EQ(value::to_iso_text(date), value::format_date(date, value::iso_date_time_model).value);
    }
    EXPECT_EQ(value::to_iso_text(at(1, 1, 1)), "0001-01-01 00:00:00");
    // All fields at once agree with each one alone.
    for (const DateTime& date : {at(1, 1, 1), at(1900, 2, 28, 23, 59, 59), moment, at(9999, 12, 31, 12, 30, 45)}) {
        const DateTime::Fields fields = date.fields();
        // Vectors let one comparison cover the six fields and print both lists when they differ.
        EXPECT_EQ(std::vector<int>({fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second}),
                  std::vector<int>({date.year(), date.month(), date.day(), date.hour(), date.minute(), date.second()}))
            << value::to_iso_text(date);
    }
    // A T may stand between date and time, outer blanks are ignored, and a fraction is cut off
    // rather than rounded: 03.75 stays second 3.
    for (const char* text : {"2024-02-29 01:02:03", "2024-02-29T01:02:03.75", " 2024-02-29 01:02:03 "}) {
        EXPECT_EQ(value::parse_iso_text(text).value, moment) << text;
    }
    EXPECT_EQ(value::parse_iso_text("2024-02-29").value, at(2024, 2, 29));
    EXPECT_EQ(value::parse_iso_text("2024-02-29 01:02").value, at(2024, 2, 29, 1, 2));
    // The ISO reader wants full-width fields and takes no zone offset, so "2024-2-29" and a
    // trailing "+02" are refused.
    for (const char* bad :
         {"2024-2-29", "2024-02-29 25:00:00", "2024-02-29 01:02:03+02", "2024-02-30", "24-02-29", ""}) {
        EXPECT_FALSE(value::parse_iso_text(bad)) << bad;
    }

    EXPECT_EQ(moment.add_days(1).value, at(2024, 3, 1, 1, 2, 3));
    // February 29, 2024 lies 365 days after March 1, 2023, so 366 days back lands on February 28.
    EXPECT_EQ(moment.add_days(-366).value, at(2023, 2, 28, 1, 2, 3));
    EXPECT_EQ(at(1, 1, 1).add_seconds(-1).error, value::Error::overflow);
    EXPECT_EQ(at(9999, 12, 31, 23, 59, 59).add_seconds(1).error, value::Error::overflow);
    // 3652058 is the whole span from the first to the last supported day.
    EXPECT_EQ(at(9999, 12, 31).add_days(-3652058).value, at(1, 1, 1));
    EXPECT_EQ(DateTime::days_between(at(2024, 1, 1), at(2024, 1, 2, 12)), Decimal::parse("1.5").value);
    // The difference is second minus first, so it can be negative: minus 8 hours is -1/3 of a day.
    EXPECT_EQ(DateTime::days_between(at(2024, 1, 2), at(2024, 1, 1, 16)).to_string(),
              "-0.33333333333333333333333333333333333333");
    EXPECT_EQ(DateTime::seconds_between(at(2024, 1, 1), at(2024, 1, 1, 0, 1)), 60);
    EXPECT_LT(at(2024, 1, 1, 23, 59, 59), at(2024, 1, 2));
    EXPECT_EQ(DateTime::from_fields(2024, 2, 30).error, value::Error::syntax);
    EXPECT_EQ(DateTime::from_fields(10000, 1, 1).error, value::Error::syntax);
    // One day before 0001-01-01. A Julian day out of range is an overflow, whereas bad calendar
    // fields above are a syntax error.
    EXPECT_EQ(DateTime::from_julian_day(1721425).error, value::Error::overflow);
}

// Python's datetime (the same calendar, years 1 to 9999) judges fields and day arithmetic.
TEST(DateFormat, MatchesPythonCalendar) {
    // The fixed seed makes each run produce the same cases, so a failure can be repeated.
    std::mt19937_64 random(31);
    std::vector<std::string> cases;
    std::vector<std::string> ours;
    const DateTime first = at(1, 1, 1);
    const std::int64_t days = DateTime::days_between(first, at(9999, 12, 31)).to_int64().value;
    for (int i = 0; i < 2000; ++i) {
        // The remainder is below the span in seconds, so the sum stays in range and its value can
        // be used unchecked.
        const auto date =
            first.add_seconds(static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(days * 86400))).value;
        // Offsets run from -10000 to 9999 days, so a date near either end of the calendar can move
        // out of range. That is marked "out", the word the script prints on OverflowError.
        const auto offset = static_cast<std::int64_t>(random() % 20000) - 10000;
        cases.push_back(std::to_string(date.year()) + " " + std::to_string(date.day_of_year()) + " " +
                        std::to_string(date.seconds_of_day()) + " " + std::to_string(offset));
        const auto moved = date.add_days(offset);
        ours.push_back(formatted(date, "YYYY-MM-DD HH24:MI:SS D IW J") + " " +
                       (moved ? formatted(moved.value, "YYYY-MM-DD") : std::string("out")));
    }
    // The script rebuilds each date from year, day of year and seconds. It maps isoweekday, where
    // Sunday is 7, to D's numbering with % 7 + 1, and adds 1721425 to the ordinal because
    // 0001-01-01 has ordinal 1 and Julian day 1721426.
    const auto judged = value_test::run_judge(R"(
import sys, datetime
for line in open(sys.argv[1]):
    year, day_of_year, seconds, offset = map(int, line.split())
    d = datetime.datetime(year, 1, 1) + datetime.timedelta(days=day_of_year - 1, seconds=seconds)
    try:
        moved = (d + datetime.timedelta(days=offset)).strftime('%Y-%m-%d').rjust(10, '0')
    except OverflowError:
        moved = 'out'
    print('%04d-%02d-%02d %02d:%02d:%02d %d %02d %d %s' % (d.year, d.month, d.day, d.hour, d.minute, d.second,
          d.isoweekday() % 7 + 1, d.isocalendar()[1], d.toordinal() + 1721425, moved))
)",
                                              cases);
    for (std::size_t i = 0; i < judged.size(); ++i) EXPECT_EQ(ours[i], judged[i]) << cases[i];
}

}  // namespace
