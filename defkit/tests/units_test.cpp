// Coordinate units: the arithmetic at fixed factors, and the context's current unit and measures.
#include "serial_fixture.h"

#include "serial/unit_math.h"

namespace {

using defkit::serial::units::Axis;
using defkit::serial::units::to_pixels;
using defkit::serial::units::to_unit;

// Checks conversion between pixels and coordinate units at two levels. A table of cases drives the
// bare arithmetic with hand-made axis factors. Two fixture tests then go through a live context,
// where the unit last set or converted to stays current and decides how later measures are stored.
// Statement order therefore matters in the fixture tests: a measure stored further down takes its
// unit from the conversion above it.
struct UnitCase {
    uint8_t kind;
    Axis axis;
    int16_t pixels;
    int32_t value;      // pixels -> unit
    // Differs from pixels where whole cells are cut off: with 8-pixel cells, 15 pixels give 1
    // cell, and 1 cell gives back 8 pixels.
    int16_t back;       // value -> pixels
};

TEST(UnitArithmetic, ConvertsBothWaysAtFixedFactors) {
    const Axis inch{96, 0, false};
    const Axis width7{96, 7, false};
    const Axis width8{96, 8, false};
    const Axis height12{96, 12, true};
    const Axis no_font{96, 0, false};
    const Axis no_font_v{96, 0, true};
    const Axis no_resolution{0, 0, false};
    const UnitCase cases[] = {
        {0, inch, -5, -5, -5},
        {1, inch, 96, 100, 96},
        {1, inch, 48, 50, 48},
        {1, inch, 1, 1, 1},
        {1, inch, -10, -10, -10},  // rounded symmetrically, as the other kinds are
        {1, no_resolution, 96, 100, 96},
        {2, width8, 15, 1, 8},
        {2, width8, 16, 2, 16},
        {2, width8, -16, -2, -16},
        {2, no_font, 16, 2, 16},
        {2, no_font_v, 24, 2, 24},
        {3, width7, 10, 11, 10},
        {3, width7, -10, -11, -10},
        {3, height12, 12, 16, 12},
    };
    // The way back starts from the expected value, not the computed one, so an error in one
    // direction cannot disturb the other. For kind 3 at width 7, 10 * 8 / 7 is 11.4 and gives 11,
    // and 11 * 7 / 8 is 9.6 and gives 10.
    for (const UnitCase& c : cases) {
        int32_t value = 0;
        EXPECT_TRUE(to_unit(c.pixels, c.kind, c.axis, value));
        EXPECT_EQ(value, c.value) << int(c.kind) << " " << c.pixels;
        int16_t pixels = 0;
        EXPECT_TRUE(to_pixels(c.value, c.kind, c.axis, pixels));
        EXPECT_EQ(pixels, c.back) << int(c.kind) << " " << c.value;
    }
    int16_t pixels = 0;
    EXPECT_TRUE(to_pixels(2, 2, width8, pixels));
    EXPECT_EQ(pixels, 16);
    EXPECT_TRUE(to_pixels(100000, 0, inch, pixels));
    EXPECT_EQ(pixels, int16_t(100000 - 65536 * 2));  // the low 16 bits
    int32_t value = 0;
    // An unknown kind answers false but still writes the number through unchanged.
    EXPECT_FALSE(to_unit(7, 9, inch, value));
    EXPECT_EQ(value, 7);
}

using Units = SerialTest;

TEST_F(Units, ConversionsMakeTheirKindCurrent) {
    int32_t value = 0;
    EXPECT_EQ(_KAZUKFH(context, 96, kazUnitHundredthsInch, &value), 0);
    EXPECT_EQ(value, 100);  // the display reports 96 pixels per inch
    EXPECT_EQ(_KAZUKFV(context, 48, kazUnitHundredthsInch, &value), 0);
    EXPECT_EQ(value, 50);

    ASSERT_EQ(_KAZUKSS(context, kazUnitCells), 0);
    uint8_t kind = 0;
    _KAZUKGS(context, &kind);
    EXPECT_EQ(kind, kazUnitCells);
    _KAZUKFH(context, 10, kazUnitHundredthsInch, &value);
    _KAZUKGS(context, &kind);
    EXPECT_EQ(kind, kazUnitHundredthsInch);

    // The conversion just above left hundredths of an inch current, so 192 pixels at 96 per inch
    // are stored as 200.
    ASSERT_NE(_KAZGNSH(context, root, "x", 192), nullptr);
    kazMeasure measure{};
    ASSERT_EQ(_KAZNGL(context, root, "x", &measure), 0);
    EXPECT_EQ(measure.unit, kazUnitHundredthsInch);
    EXPECT_EQ(measure.axis, 0);
    EXPECT_EQ(measure.value, 200);
    ASSERT_NE(_KAZGNSV(context, root, "y", 96), nullptr);
    ASSERT_EQ(_KAZNGL(context, root, "y", &measure), 0);
    EXPECT_EQ(measure.axis, 1);
    int16_t pixels = 0;
    EXPECT_EQ(_KAZGNGD(context, root, "x", &pixels), 0);
    EXPECT_EQ(pixels, 192);

    // Unknown kinds pass the value through and answer differently on the two axes.
    EXPECT_EQ(_KAZUKFH(context, 7, 9, &value), kazSerUnits);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(_KAZUKFV(context, 7, 9, &value), 1);
    EXPECT_EQ(_KAZUKTH(context, 7, 9, &pixels), kazSerUnits);
    EXPECT_EQ(_KAZUKTV(context, 7, 9, &pixels), 1);

    // The axis here is neither 0 nor 1, so the measure can be stored but not turned into pixels.
    kazMeasure odd{kazUnitPixels, 2, 5};
    ASSERT_NE(_KAZNSL(context, root, "z", &odd), nullptr);
    // A marker value, to show that a failed read leaves the output alone.
    pixels = 99;
    EXPECT_EQ(_KAZGNGD(context, root, "z", &pixels), kazSerUnits);
    EXPECT_EQ(pixels, 99);
    EXPECT_EQ(_KAZGNGD(context, root, "absent", &pixels), 1);
    ASSERT_NE(_KAZNSU2(context, root, "word", 3), nullptr);
    EXPECT_EQ(_KAZGNGD(context, root, "word", &pixels), kazWrongType);
}

TEST_F(Units, CellsAreThoseOfTheFixedPitchSystemFont) {
    uiString face{};
    ASSERT_EQ(_UISFMFF(context, nullptr, 0, &face), uiOk);
    uiFontSpec spec{};
    spec.mask = uiFnFace;
    spec.face = face;
    uiFont* font = _UIFNLK(context, &spec);
    _UIAPCFR(context, const_cast<char*>(face.text));
    ASSERT_NE(font, nullptr);
    uiFontMetrics metrics{};
    metrics.mask = uiFmAverageWidth | uiFmLineSpacing;
    _UIFNGM(context, font, &metrics);
    // With a zero width the expected products below would be zero and prove nothing about the
    // cell.
    ASSERT_GT(metrics.average_width, 0);

    int16_t pixels = 0;
    EXPECT_EQ(_KAZUKTH(context, 3, kazUnitCells, &pixels), 0);
    EXPECT_EQ(pixels, 3 * metrics.average_width);
    EXPECT_EQ(_KAZUKTV(context, 2, kazUnitCells, &pixels), 0);
    EXPECT_EQ(pixels, 2 * metrics.line_spacing);

    // Setting a kind does not refresh the factors: kind 3 now uses the cell found for kind 2.
    ASSERT_EQ(_KAZUKSS(context, kazUnitCellFractions), 0);
    // Horizontally this kind counts eighths of a cell, so 16 of them make two cells.
    EXPECT_EQ(_KAZUKTH(context, 16, kazUnitCellFractions, &pixels), 0);
    EXPECT_EQ(pixels, 2 * metrics.average_width);
}

}  // namespace
