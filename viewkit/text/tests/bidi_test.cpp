// Right-to-left text: the visual order of mixed Hebrew and Latin, in a single-byte set and in UTF-8, witnessed by
// the fribidi program, for the layout of one text, a line of runs in different fonts and the drawn pixels; and the
// carets of mixed-direction lines.
#include <cstdio>
#include <string>
#include <vector>

#include <platform/lang/bidi.h>
#include <platform/window/gdi.h>
#include <viewkit/text.h>

#include "../internal.h"
#include "text_fixture.h"

namespace {

constexpr uint16_t hebrew_set = 38;

/// The visual order the fribidi program gives a line, in ISO 8859-8 or, with `utf8`, in UTF-8.
std::string fribidi(const std::string& text, bool right_to_left, bool utf8 = false) {
    std::string command = "printf '%s' '" + text + "' | fribidi --nopad --nobreak ";
    command += utf8 ? "" : "--charset ISO8859-8 ";
    command += right_to_left ? "--rtl" : "--ltr";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Shalom, olam and a short word, in ISO 8859-8.
const std::string shalom = "\xF9\xEC\xE5\xED", olam = "\xF2\xE5\xEC\xED", ken = "\xEB\xEF";

TEST_F(Text, HebrewWithLatinInsideHasTheWitnessOrder) {
    const lang::Charset* set = lang::find_charset(hebrew_set);
    ASSERT_NE(set, nullptr);
    const std::vector<std::string> lines = {
        shalom + " world 123 " + olam,
        "ab " + shalom + " 12 " + olam + " cd",
        "Latin only, no change",
        ken,
        "",
    };
    for (bool right_to_left : {false, true})
        for (const std::string& line : lines) {
            std::string witness = fribidi(line, right_to_left);
            ASSERT_EQ(witness.size(), line.size()) << "fribidi did not answer";
            lang::BidiLayout layout;
            ASSERT_TRUE(lang::bidi_layout(line, *set, right_to_left, &layout));
            EXPECT_EQ(layout.visual, witness) << line << (right_to_left ? " (rtl)" : " (ltr)");
            ASSERT_EQ(layout.visual_to_logical.size(), line.size());
            for (std::size_t v = 0; v < line.size(); ++v)
                EXPECT_EQ(layout.logical_to_visual[layout.visual_to_logical[v]], v);
        }
}

TEST(Shaping, ArabicLettersInVisualOrderJoin) {
    // Two beh, visual order: the left one ends the word, the right one starts it.
    EXPECT_EQ(lang::shape_visual("\xD8\xA8\xD8\xA8"), "\xEF\xBA\x90\xEF\xBA\x91");
    EXPECT_EQ(lang::shape_visual("plain 12"), "plain 12");
    EXPECT_EQ(lang::shape_visual(""), "");
}

/// An application whose text is Hebrew in ISO 8859-8, laid out right to left.
struct HebrewApp : ::testing::Test {
    yvContext* context = nullptr;
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        uiAppAttrs attributes{};
        attributes.mask = uiAppDefaultCharset | uiAppTextOrder;
        attributes.default_charset = hebrew_set;
        attributes.text_order = uiOrderRightToLeft;
        ASSERT_EQ(_UIAPST(context, &attributes), uiOk);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
    }
    void TearDown() override {
        EXPECT_EQ(_UIWSSH(context), uiOk);
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }
    uiFont* font(const char* face, uint32_t size) {
        uiFontSpec spec{};
        spec.mask = uiFnFace | uiFnSize;
        spec.face = uiString{const_cast<char*>(face), -1, 0};
        spec.size = size;
        return _UIFNLK(context, &spec);
    }
};

TEST_F(HebrewApp, RunsInTwoFontsAreOrderedAsOneLine) {
    uiFont* hebrew = font("Helv", 1200);
    uiFont* latin = font("Courier", 1200);
    ASSERT_NE(hebrew, nullptr);
    ASSERT_NE(latin, nullptr);
    struct Line {
        std::string first, second, third;
    };
    // The middle run is Latin, or only the blank between two Hebrew words, which reads with them.
    const Line lines[] = {{shalom + " ", "world 123", " " + olam}, {shalom, " ", olam}, {"abc ", shalom, " 12"}};
    for (const Line& line : lines) {
        const char* texts[] = {line.first.c_str(), line.second.c_str(), line.third.c_str()};
        uiFont* fonts[] = {hebrew, latin, hebrew};
        for (bool right_to_left : {false, true}) {
            std::vector<viewkit::text::Piece> pieces;
            ASSERT_TRUE(viewkit::text::bidi_pieces(context, texts, nullptr, fonts, 3, right_to_left, &pieces));
            std::string visual;
            for (const auto& piece : pieces) {
                visual += piece.text;
                EXPECT_EQ(piece.font, piece.run == 1 ? latin : hebrew);
            }
            EXPECT_EQ(visual, fribidi(line.first + line.second + line.third, right_to_left))
                << line.first + line.second + line.third << (right_to_left ? " rtl" : " ltr");
        }
    }
}

}  // namespace

namespace {

TEST_F(HebrewApp, CaretsOfRightToLeftTextRunFromTheRight) {
    uiFont* helv = font("Helv", 1200);
    ASSERT_NE(helv, nullptr);
    const std::string word = shalom;
    std::vector<int32_t> widths(4), carets(5), a(5), b(5);
    ASSERT_EQ(_UITXMB(context, word.c_str(), -1, helv, 0, uiTextRightToLeft, widths.data()), uiOk);
    const int32_t total = _UITXMA(context, word.c_str(), -1, helv, 0, uiTextRightToLeft);
    EXPECT_LT(widths[0], total);  // the first letter is drawn rightmost: its caret is at its left edge
    for (int i = 1; i < 4; ++i) EXPECT_LT(widths[i], widths[i - 1]);
    EXPECT_EQ(widths[3], 0);
    ASSERT_EQ(_UITXSA(context, word.c_str(), -1, helv, 0, uiTextRightToLeft, carets.data(), a.data(), b.data()),
              uiOk);
    EXPECT_EQ(carets[0], total);
    int32_t left = 7, right = 7;
    ASSERT_EQ(_UITXSC(context, word.c_str(), -1, helv, uiTextRightToLeft, 0, &left, &right), uiOk);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, -1);  // nothing to the visual right of the first letter
    int32_t before = 7, after = 7;
    ASSERT_EQ(_UITXSE(context, word.c_str(), -1, helv, uiTextRightToLeft, 1, &before, &after), uiOk);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(_UITXSE(context, word.c_str(), -1, helv, uiTextRightToLeft, 4, &before, &after), uiMissing);

    // A width given for the rectangle is a minimum here.
    uiTextRect rect{};
    ASSERT_EQ(_UITXME(context, word.c_str(), -1, helv, 0, uiTextRightToLeft, int16_t(total + 30), &rect), uiOk);
    EXPECT_EQ(rect.width, total + 30);
    ASSERT_EQ(_UITXME(context, word.c_str(), -1, helv, 0, uiTextRightToLeft, 1, &rect), uiOk);
    EXPECT_EQ(rect.width, total);

    // Latin in a left-to-right paragraph measures as it would anywhere.
    std::vector<int32_t> latin(3);
    ASSERT_EQ(_UITXMB(context, "abc", -1, helv, 0, uiTextLeftToRight, latin.data()), uiOk);
    EXPECT_LT(latin[0], latin[1]);
    EXPECT_EQ(latin[2], _UITXMA(context, "abc", -1, helv, 0, uiTextLeftToRight));
    // Each caret stands where the text before it ends, measured whole.
    const std::string kerned = "AVAWAY To Wa Ty iiiiiiiiiiiiiiii lllllllll fififi";
    std::vector<int32_t> prefixes(kerned.size());
    uiFont* ten = font("Helv", 1000);
    ASSERT_EQ(_UITXMB(context, kerned.c_str(), -1, ten, 0, uiTextLeftToRight, prefixes.data()), uiOk);
    for (std::size_t k = 1; k <= kerned.size(); ++k)
        ASSERT_EQ(prefixes[k - 1], _UITXMA(context, kerned.c_str(), int32_t(k), ten, 0, uiTextLeftToRight)) << k;
}

}  // namespace

namespace {

/// Runs of at least `least` blank columns between the first and the last inked column.
int gaps(win::HDC dc, int width, int height, int least) {
    std::vector<bool> inked(static_cast<std::size_t>(width), false);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if ((win::GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF) inked[static_cast<std::size_t>(x)] = true;
    int first = 0, last = width - 1, found = 0;
    while (first < width && !inked[static_cast<std::size_t>(first)]) ++first;
    while (last > first && !inked[static_cast<std::size_t>(last)]) --last;
    for (int x = first, run = 0; x <= last; ++x) {
        run = inked[static_cast<std::size_t>(x)] ? 0 : run + 1;
        if (run == least) ++found;
    }
    return found;
}

TEST_F(HebrewApp, AMixedLineIsDrawnWithEveryWordApart) {
    uiFont* helv = font("Helv", 2000);
    ASSERT_NE(helv, nullptr);
    uiPixmapAttrs attributes{uiPmSize, 300, 60, nullptr};
    uiPixmap* pixmap = _UIPMC(context, &attributes);
    ASSERT_NE(pixmap, nullptr);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    const std::string line = shalom + " world 123 " + olam;
    for (uint16_t direction : {uiTextLeftToRight, uiTextRightToLeft}) {
        win::PatBlt(pixmap->surface.dc, 0, 0, 300, 60, win::WHITENESS);
        ASSERT_EQ(_UIGRSE(context, direction), uiOk);
        ASSERT_EQ(_UIOTX(context, line.c_str(), -1, helv, 5, 40, -1), uiOk);
        // Four words, three blanks between them: no piece is drawn over its neighbour.
        EXPECT_EQ(gaps(pixmap->surface.dc, 300, 60, 6), 3) << direction;
    }
    _UISFDE(context);
    _UIPMD(context, pixmap);
}

}  // namespace

namespace {

/// Blank stretches of at least three columns, and the first and last inked columns, of a band of rows.
struct Blanks {
    int first = -1, last = -1;
    std::vector<std::pair<int, int>> gaps;  // first and last blank column
};

Blanks blanks_of(win::HDC dc, int width, int height) {
    std::vector<bool> inked = Text::inked_columns(dc, width, 0, height);
    Blanks b;
    for (int x = 0; x < width; ++x)
        if (inked[static_cast<std::size_t>(x)]) {
            if (b.first < 0) b.first = x;
            b.last = x;
        }
    for (int x = b.first, start = -1; b.first >= 0 && x <= b.last; ++x) {
        if (!inked[static_cast<std::size_t>(x)]) {
            if (start < 0) start = x;
        } else if (start >= 0) {
            if (x - start >= 3) b.gaps.push_back({start, x - 1});
            start = -1;
        }
    }
    return b;
}

// UTF-8 text in an application that reads left to right: the line is drawn as fribidi orders it. The witness's
// visual string, drawn with its order held, must leave the same blanks in the same places.
TEST_F(Text, UnicodeHebrewWithLatinIsDrawnInTheWitnessOrder) {
    uiFont* helv = font("Helv", 2000);
    ASSERT_NE(helv, nullptr);
    const int width = 400, height = 60;
    uiPixmap* pixmap = this->pixmap(width, height);
    ASSERT_NE(pixmap, nullptr);
    ASSERT_EQ(_UISFDB(context, &pixmap->surface), uiOk);
    const win::HDC dc = pixmap->surface.dc;
    const std::vector<std::string> lines = {
        "\u05E9\u05DC\u05D5\u05DD world \u05E2\u05D5\u05DC\u05DD",
        "ab \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD cd",
        "\u05E9\u05DC\u05D5\u05DD, 12 abc",
        "ab \u05E9\u05DC\u05D5\u05DD 12",  // the number after the Hebrew word stands before it
    };
    for (bool right_to_left : {false, true})
        for (const std::string& line : lines) {
            const std::string witness = fribidi(line, right_to_left, true);
            ASSERT_EQ(witness.size(), line.size()) << "fribidi did not answer";
            ASSERT_EQ(_UIGRSE(context, right_to_left ? uiTextRightToLeft : uiTextLeftToRight), uiOk);
            win::PatBlt(dc, 0, 0, width, height, win::WHITENESS);
            ASSERT_EQ(_UIOTX(context, line.c_str(), -1, helv, 5, 40, -1), uiOk);
            const Blanks ours = blanks_of(dc, width, height);

            // The witness's characters as they stand, left to right.
            const std::string held = "\u200E\u202D" + witness + "\u202C";
            ASSERT_EQ(_UIGRSE(context, uiTextLeftToRight), uiOk);
            ASSERT_EQ(_UIGRSN(context, helv), uiOk);
            win::PatBlt(dc, 0, 0, width, height, win::WHITENESS);
            ASSERT_EQ(_UIOTXS(context, held.c_str(), -1, 5, 40), uiOk);
            const Blanks expected = blanks_of(dc, width, height);

            const std::string what = line + (right_to_left ? " (rtl)" : " (ltr)");
            ASSERT_GE(expected.first, 0);
            EXPECT_NEAR(ours.first, expected.first, 2) << what;
            EXPECT_NEAR(ours.last, expected.last, 3) << what;
            ASSERT_EQ(ours.gaps.size(), expected.gaps.size()) << what;
            for (std::size_t g = 0; g < ours.gaps.size(); ++g) {
                EXPECT_NEAR(ours.gaps[g].first, expected.gaps[g].first, 3) << what << " gap " << g;
                EXPECT_NEAR(ours.gaps[g].second, expected.gaps[g].second, 3) << what << " gap " << g;
            }
        }
    _UISFDE(context);
    _UIPMD(context, pixmap);
}

}  // namespace

namespace {

// The caret after the last character of a stretch stands where typing in the paragraph's direction goes on.
TEST_F(HebrewApp, CaretsAtDirectionChangesStandWhereTypingGoesOn) {
    uiFont* helv = font("Helv", 1200);
    ASSERT_NE(helv, nullptr);
    auto width = [&](const std::string& text) { return int32_t(_UITXMA(context, text.c_str(), -1, helv, 0, 1)); };
    struct Case {
        std::string text;
        uint16_t direction;
        std::size_t index;  // the last character of a stretch
        int32_t expected;
    };
    const std::string line_ltr = shalom + " world", line_rtl = "abc " + shalom, numbers = "ab " + shalom + " 12";
    const Case cases[] = {
        // Hebrew first in a left-to-right line: after its last letter, the right edge of the Hebrew word.
        {line_ltr, uiTextLeftToRight, 3, width(shalom)},
        // Latin first in a right-to-left line: after "c", the left edge of "abc".
        {line_rtl, uiTextRightToLeft, 2, width(line_rtl) - width("abc")},
        // Hebrew with a number at the end of a left-to-right line: the right edge of both.
        {numbers, uiTextLeftToRight, numbers.size() - 1, width(numbers)},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> widths(c.text.size()), carets(c.text.size() + 1), a(c.text.size() + 1),
            b(c.text.size() + 1);
        ASSERT_EQ(_UITXMB(context, c.text.c_str(), -1, helv, 0, c.direction, widths.data()), uiOk);
        EXPECT_NEAR(widths[c.index], c.expected, 1) << c.text << " " << c.direction;
        ASSERT_EQ(_UITXSA(context, c.text.c_str(), -1, helv, 0, c.direction, carets.data(), a.data(), b.data()),
                  uiOk);
        EXPECT_NEAR(carets[c.index + 1], c.expected, 1) << c.text << " " << c.direction;
    }
    // Empty text and positions beyond the end are answered without touching the outputs.
    int32_t left = 7, right = 7, carets[1] = {7}, a[1] = {7}, b[1] = {7};
    EXPECT_EQ(_UITXSA(context, "", -1, helv, 0, uiTextRightToLeft, carets, a, b), uiOk);
    EXPECT_EQ(carets[0], 0);
    EXPECT_EQ(_UITXSC(context, "", -1, helv, uiTextRightToLeft, 0, &left, &right), uiOk);
    EXPECT_EQ(left, -1);
    EXPECT_EQ(right, -1);
    left = right = 7;
    EXPECT_EQ(_UITXSC(context, line_ltr.c_str(), -1, helv, uiTextLeftToRight, 99, &left, &right), uiMissing);
    EXPECT_EQ(_UITXSC(context, line_ltr.c_str(), -1, helv, uiTextLeftToRight, -1, &left, &right), uiMissing);
    EXPECT_EQ(_UITXSE(context, "", -1, helv, uiTextRightToLeft, 0, &left, &right), uiMissing);
    EXPECT_EQ(left, 7);
    EXPECT_EQ(right, 7);
}

}  // namespace
