// Font lookup, its cache and what a font reports.
#include <cstring>
#include <string>

#include "font_test_support.h"

namespace {

// Sends font requests to a started application and checks which font object comes back and what it
// reports of itself. A test fills a uiFontSpec, looks it up with _UIFNLK and then compares
// pointers, since an equal pointer proves that the cache served the request, or reads the font
// back through _UIFNG. SetUp asserts the off-screen setting before it lets the base fixture start
// the application.
struct Fonts : StartedApp {
    void SetUp() override {
        ASSERT_TRUE(fonts_offscreen);
        StartedApp::SetUp();
    }

    // The spec borrows the text of the face, with -1 in place of a length, so the text must
    // outlive the lookups made with it. Sizes are in 1/100 point: 1000 is ten points.
    uiFontSpec face_spec(const char* face, uint32_t size) {
        uiFontSpec spec{};
        spec.mask = uiFnFace | uiFnSize;
        spec.face = uiString{const_cast<char*>(face), -1, 0};
        spec.size = size;
        return spec;
    }

    std::string face_of(uiFont* font) {
        uiFontSpec got{};
        got.mask = uiFnFace;
        EXPECT_EQ(_UIFNG(context, font, &got), uiOk);
        // The face is copied by its reported length before _UIFNF gives the text back, because
        // that call leaves the pointer null.
        std::string face(got.face.text, static_cast<std::size_t>(got.face.length));
        _UIFNF(context, &got);
        return face;
    }

    uint32_t size_of(uiFont* font) {
        uiFontSpec got{};
        got.mask = uiFnSize;
        EXPECT_EQ(_UIFNG(context, font, &got), uiOk);
        return got.size;
    }
};

TEST_F(Fonts, LookupsOfTheSameFontShareOneObject) {
    uiFontSpec spec = face_spec("Courier", 1000);
    spec.mask |= uiFnWeight | uiFnStyle;
    spec.weight = uiFnBold;
    spec.style = uiFnItalic;
    uiFont* font = _UIFNLK(context, &spec);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(_UIFNLK(context, &spec), font);

    // Fewer fields, the face in another case, or a null device for the display: still the same object.
    uiFontSpec fewer = face_spec("COURIER", 1000);
    // The bold italic font answers here because weight and style are outside this mask and take no
    // part in the match.
    EXPECT_EQ(_UIFNLK(context, &fewer), font);
    fewer.mask |= uiFnDevice;
    fewer.device = nullptr;
    EXPECT_EQ(_UIFNLK(context, &fewer), font);

    uiFontSpec other = face_spec("Courier", 1400);
    EXPECT_NE(_UIFNLK(context, &other), font);
}

TEST_F(Fonts, SizesAreWholePointsAndDefaultToTwelve) {
    // A mask without uiFnSize and the size uiFnSizeDefault both give 1200, and 1250 comes back as
    // 1200, not 1300.
    struct Case {
        uint32_t mask;
        uint32_t size;
        uint32_t effective;
    } cases[] = {
        {uiFnSize, uiFnSizeDefault, 1200}, {0, 0, 1200}, {uiFnSize, 1200, 1200},
        {uiFnSize, 1250, 1200},            {uiFnSize, 900, 900},
    };
    for (const Case& c : cases) {
        uiFontSpec spec{};
        spec.mask = c.mask;
        spec.size = c.size;
        uiFont* font = _UIFNLK(context, &spec);
        ASSERT_NE(font, nullptr) << c.size;
        EXPECT_EQ(size_of(font), c.effective) << c.size;
    }
    // At 96 dots per inch twelve points are 16 pixels of character height.
    uiFontSpec spec{};
    spec.mask = uiFnSize;
    spec.size = 1200;
    uiFontMetrics metrics{};
    metrics.mask = uiFmEmHeight | uiFmLineSpacing | uiFmAscent | uiFmDescent | uiFmExternalLeading | uiFmReserved1;
    // 99 is put there so that the 0 expected below can come only from the call.
    metrics.reserved1 = 99;
    ASSERT_EQ(_UIFNGM(context, _UIFNLK(context, &spec), &metrics), uiOk);
    EXPECT_EQ(metrics.emheight, 16);
    EXPECT_EQ(metrics.line_spacing, metrics.ascent + metrics.descent + metrics.external_leading);
    EXPECT_EQ(metrics.reserved1, 0);
}

TEST_F(Fonts, ExactRequestsThatCannotBeMetFail) {
    // With cansynthesize 0, italic can be met but underline, overstrike and image text cannot; the
    // last row repeats the underline with cansynthesize 1 and is found.
    struct Case {
        uint32_t mask;
        uint16_t kerning, cansynthesize, style, imagetext;
        bool found;
    } cases[] = {
        {uiFnKerning, 0, 1, 0, 0, false},
        {uiFnKerning, 1, 1, 0, 0, true},
        {uiFnCanSynthesize | uiFnStyle, 1, 0, uiFnUnderline, 0, false},
        {uiFnCanSynthesize | uiFnStyle, 1, 0, uiFnOverstrike | uiFnItalic, 0, false},
        {uiFnCanSynthesize | uiFnStyle, 1, 0, uiFnItalic, 0, true},
        {uiFnCanSynthesize | uiFnImageText, 1, 0, 0, 1, false},
        {uiFnCanSynthesize | uiFnStyle, 1, 1, uiFnUnderline, 0, true},
    };
    for (const Case& c : cases) {
        uiFontSpec spec{};
        // The mask bit makes the 0 in matchnearest count: a request that cannot be met is then
        // answered with null instead of the nearest font.
        spec.mask = c.mask | uiFnMatchNearest;
        spec.matchnearest = 0;
        spec.kerning = c.kerning;
        spec.cansynthesize = c.cansynthesize;
        spec.style = c.style;
        spec.imagetext = c.imagetext;
        uiFont* font = _UIFNLK(context, &spec);
        EXPECT_EQ(font != nullptr, c.found) << "mask " << c.mask << " style " << c.style;
        // A font made without synthesis is found again, not made anew.
        if (font) {
            EXPECT_EQ(_UIFNLK(context, &spec), font);
        }
    }
}

TEST_F(Fonts, GetReportsTheEffectiveFontAndNeverTheMatchSwitches) {
    uiFontSpec spec = face_spec("Helv", 1000);
    spec.mask |= uiFnWeight | uiFnKerning;
    spec.weight = uiFnDemiBold;
    // Kerning 0 fails in an exact request, but uiFnMatchNearest is not in this mask, so a font is
    // found and reports the 0 that was asked for.
    spec.kerning = 0;
    uiFont* font = _UIFNLK(context, &spec);
    ASSERT_NE(font, nullptr);

    uiFontSpec got{};
    got.mask = uiFnAll;
    // Finding 77 again after a get of uiFnAll shows that the call leaves both fields alone.
    got.matchnearest = got.cansynthesize = 77;
    ASSERT_EQ(_UIFNG(context, font, &got), uiOk);
    EXPECT_EQ(std::string(got.face.text), "Helv");
    EXPECT_EQ(got.size, 1000u);
    EXPECT_EQ(got.weight, uiFnDemiBold);
    EXPECT_EQ(got.width, uiFnNormalWidth);
    EXPECT_EQ(got.kerning, 0);
    EXPECT_EQ(got.style, uiFnPlain);
    EXPECT_EQ(got.cs, uiCharsetLiteral);
    EXPECT_EQ(got.matchnearest, 77);
    EXPECT_EQ(got.cansynthesize, 77);
    _UIFNF(context, &got);
    EXPECT_EQ(got.face.text, nullptr);

    EXPECT_EQ(_UIFNG(context, nullptr, &got), uiFailed);
    EXPECT_EQ(_UIFNG(context, font, nullptr), uiFailed);
    // This query returns the character set itself and has no status, so 0xFFFF marks the failure
    // for a null font.
    EXPECT_EQ(_UIFNGC(context, nullptr), 0xFFFF);
    EXPECT_EQ(_UIFNGC(context, font), uiCharsetLiteral);
}

TEST_F(Fonts, LongFaceNamesAreCutOnACharacterBoundary) {
    // 20 two-byte letters: 40 bytes, more than a face name holds.
    std::string face;
    for (int i = 0; i < 20; ++i) face += "\xC3\x84";
    uiFontSpec spec = face_spec(face.c_str(), 1000);
    uiFont* font = _UIFNLK(context, &spec);
    ASSERT_NE(font, nullptr);
    std::string effective = face_of(font);
    // 30 bytes are 15 whole letters; a cut after 31 would leave half of the sixteenth. The next
    // lookup passes all 40 bytes and must still find this font, so the request has to be compared
    // in its cut form.
    EXPECT_EQ(effective, face.substr(0, 30));
    EXPECT_EQ(_UIFNLK(context, &spec), font);
}

TEST_F(Fonts, DerivedAndMovedFonts) {
    uiFontSpec spec = face_spec("Tms Rmn", 1400);
    uiFont* font = _UIFNLK(context, &spec);
    ASSERT_NE(font, nullptr);

    // Only the weight is in the mask, so face and size must come from the font derived from.
    // Deriving twice gives one object.
    uiFontSpec bold{};
    bold.mask = uiFnWeight;
    bold.weight = uiFnBold;
    uiFont* derived = _UIFNDE(context, font, &bold);
    ASSERT_NE(derived, nullptr);
    EXPECT_NE(derived, font);
    EXPECT_EQ(face_of(derived), "Tms Rmn");
    EXPECT_EQ(size_of(derived), 1400u);
    EXPECT_EQ(_UIFNDE(context, font, &bold), derived);
    EXPECT_EQ(_UIFNDE(context, nullptr, &bold), nullptr);

    EXPECT_EQ(_UIFNRE(context, font, nullptr), font);
    EXPECT_EQ(_UIFNRE(context, nullptr, nullptr), nullptr);
}

}  // namespace

namespace {

TEST_F(Fonts, SurfacesDrawWithTheStandardFontsWhichLookupsNeverReturn) {
    uiFont* system = _UISFGA(context, nullptr, 0);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(_UISFGA(context, _UIWSGS(context, 0), 0), system);
    EXPECT_EQ(face_of(system), "System");
    uiFontMetrics metrics{};
    metrics.mask = uiFmSynthesized | uiFmEmHeight;
    ASSERT_EQ(_UIFNGM(context, system, &metrics), uiOk);
    EXPECT_EQ(metrics.synthesized, 0);
    EXPECT_GT(metrics.emheight, 0);

    // An empty mask would match any listed font, so a result other than the system font shows that
    // lookups do not see the standard fonts.
    uiFontSpec anything{};
    uiFont* looked_up = _UIFNLK(context, &anything);
    ASSERT_NE(looked_up, nullptr);
    EXPECT_NE(looked_up, system);
}

}  // namespace
