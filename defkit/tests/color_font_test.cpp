// Colours and fonts saved as descriptions and loaded again.
#include "serial_fixture.h"

#include <string>

namespace {

using ColorsAndFonts = SerialTest;

TEST_F(ColorsAndFonts, ColorRecordsAreRewrittenWholeAndLoadGroupsTheComponents) {
    uiColorDesc first{};
    first.mask = uiCdType | uiCdRgb | uiCdTolerance | uiCdIndex | uiCdSynthesized;
    first.type = 2;
    first.red = 0x1000;
    first.green = 0x2000;
    first.blue = 0x3000;
    first.tolerance = 5;
    first.index = 42;
    first.synthesized = 4;  // any non-zero flag is stored as true
    ASSERT_EQ(_KAZUCSA(context, &first, root, "fg"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "fg.index"), kazTypeNone);

    uiColorDesc loaded{};
    ASSERT_EQ(_KAZUCLA(context, &loaded, root, "fg"), 0);
    EXPECT_EQ(loaded.mask, uint32_t(uiCdType | uiCdRgb | uiCdTolerance | uiCdSynthesized));
    EXPECT_EQ(loaded.type, 2);
    EXPECT_EQ(loaded.red, 0x1000);
    EXPECT_EQ(loaded.green, 0x2000);
    EXPECT_EQ(loaded.blue, 0x3000);
    EXPECT_EQ(loaded.tolerance, 5);
    EXPECT_EQ(loaded.synthesized, 1);

    uiColorDesc second{};
    second.mask = uiCdRgb;
    ASSERT_EQ(_KAZUCSA(context, &second, root, "fg"), 0);
    EXPECT_EQ(_KAZNNC(context, root, "fg"), 3);  // "type", "tolerance" and "synthesized" are gone

    ASSERT_EQ(_KAZNDY(context, root, "fg.green"), 0);
    ASSERT_EQ(_KAZUCLA(context, &loaded, root, "fg"), 0);
    EXPECT_EQ(loaded.mask, 0u);

    // A negative kind cannot be written as an enumeration.
    uiColorDesc negative{};
    negative.mask = uiCdType;
    negative.type = 0x8000;
    EXPECT_EQ(_KAZUCSA(context, &negative, root, "bad"), kazSerColor);
}

TEST_F(ColorsAndFonts, ColormapCellsRoundTrip) {
    uiColormap* colormap = _UICPC(context, nullptr);
    ASSERT_NE(colormap, nullptr);
    uiColorDesc teal{};
    teal.mask = uiCdRgb;
    teal.red = 0;
    teal.green = 0x8080;
    teal.blue = 0x8080;
    int32_t cell = -1;
    ASSERT_EQ(_UICOAD(context, colormap, &teal, &cell), uiOk);
    ASSERT_EQ(_KAZUCSV(context, colormap, cell, root, "bg"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "bg.green"), kazTypeU16);

    int32_t again = -1;
    ASSERT_EQ(_KAZUCLD(context, colormap, &again, root, "bg"), 0);
    uiColorDesc read{};
    read.mask = uiCdRgb;
    ASSERT_EQ(_UICOFI(context, colormap, again, &read), uiOk);
    EXPECT_EQ(read.green, 0x8080);
    EXPECT_EQ(read.blue, 0x8080);
    _UICOF(context, &read);

    clear_errors();
    EXPECT_EQ(_KAZUCLD(context, colormap, &again, root, "absent"), kazSerColor);
    EXPECT_TRUE(pushed().empty());
    _UICPD(context, colormap);
}

TEST_F(ColorsAndFonts, FontRecordsReplaceWhatWasThereAndLoadWhatTheySet) {
    uiFontSpec spec{};
    spec.mask = uiFnFace | uiFnSize | uiFnStyle | uiFnWeight | uiFnKerning | uiFnCharset | uiFnDevice;
    spec.face = uiString{const_cast<char*>("Sans"), -1, 0};
    spec.size = 1100;
    spec.style = 1;
    spec.weight = 7;
    spec.kerning = 1;
    spec.cs = 0x9000;  // written without the enumeration check
    ASSERT_EQ(_KAZUNSA(context, &spec, root, "font"), 0);
    EXPECT_EQ(_KAZNNC(context, root, "font"), 6);

    uiFontSpec loaded{};
    ASSERT_EQ(_KAZUNLA(context, &loaded, root, "font"), 0);
    EXPECT_EQ(loaded.mask, spec.mask & ~uint32_t(uiFnDevice));
    EXPECT_EQ(std::string(loaded.face.text), "Sans");
    EXPECT_EQ(loaded.size, 1100u);
    EXPECT_EQ(loaded.weight, 7);
    EXPECT_EQ(loaded.cs, 0x9000);
    _KAZUNFR(context, &loaded);
    EXPECT_EQ(loaded.face.text, nullptr);

    uiFontSpec only_charset{};
    only_charset.mask = uiFnCharset;
    ASSERT_EQ(_KAZUNSA(context, &only_charset, root, "font"), 0);
    EXPECT_EQ(_KAZNNC(context, root, "font"), 1);
    uiFont* font = nullptr;
    EXPECT_EQ(_KAZUNLD(context, &font, root, "font"), 0);
    EXPECT_NE(font, nullptr);

    ASSERT_NE(_KAZNCT(context, root, "empty"), nullptr);
    EXPECT_EQ(_KAZUNLD(context, &font, root, "empty"), kazSerFont);
    EXPECT_EQ(_KAZUNLD(context, &font, root, "absent"), kazSerFont);

    uiFontSpec negative{};
    negative.mask = uiFnStyle;
    negative.style = 0xFFFF;
    EXPECT_EQ(_KAZUNSA(context, &negative, root, "bad"), kazSerFont);
}

TEST_F(ColorsAndFonts, LiveFontsComeBackAsTheSameFont) {
    uiFontSpec spec{};
    spec.mask = uiFnSize | uiFnWeight;
    spec.size = 1400;
    spec.weight = 7;
    uiFont* font = _UIFNLK(context, &spec);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(_KAZUNSV(context, font, root, "font"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "font.face"), kazTypeChars);
    EXPECT_EQ(_KAZNTY(context, root, "font.matchnearest"), kazTypeNone);
    uiFont* loaded = nullptr;
    ASSERT_EQ(_KAZUNLD(context, &loaded, root, "font"), 0);

    uiFontSpec a{}, b{};
    a.mask = b.mask = uiFnFace | uiFnSize | uiFnWeight;
    ASSERT_EQ(_UIFNG(context, font, &a), uiOk);
    ASSERT_EQ(_UIFNG(context, loaded, &b), uiOk);
    EXPECT_EQ(std::string(a.face.text), std::string(b.face.text));
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.weight, b.weight);
    _UIFNF(context, &a);
    _UIFNF(context, &b);
}

}  // namespace
