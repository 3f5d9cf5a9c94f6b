// The multi-line label: how words fill lines, measured through the geometry the label answers, and its saved form.
#include <string>
#include <vector>

#include "controls_fixture.h"

namespace {

struct MultiLineLabel : WindowTest {
    void SetUp() override {
        WindowTest::SetUp();
        font = _UISFGA(context, nullptr, 0);
        uiFontMetrics metrics{};
        metrics.mask = uiFmLineSpacing;
        _UIFNGM(context, font, &metrics);
        line = metrics.line_spacing;
    }

    uiView* make(const char* text, int16_t width, uint32_t mask = 0, wgmlAttrs extra = {}, int16_t height = 40) {
        wgmlAttrs a = extra;
        a.mask = mask | wgmlLabel;
        a.label = uiString{text, uiLengthMeasured, 0};
        uiViewAttrs generic = placed(4, next_y);
        next_y = static_cast<int16_t>(next_y + height + 4);
        generic.mask |= uiVwInnerSize;
        generic.innerwd = width;
        generic.innerht = height;
        uiView* view = _WGMLC(context, content, &generic, &a);
        if (view) _UIVWMP(context, view);
        return view;
    }
    int width(const char* text) { return _UITXMA(context, text, -1, font, 0, uiTextLeftToRight); }
    /// The preferred size the label answers for a proposal of 0 by 0.
    std::pair<int, int> preferred(uiView* view) {
        uiViewGeometry geometry{};
        EXPECT_EQ(_UIVWGR(context, view, &geometry), uiOk);
        return {geometry.answer[2], geometry.answer[3]};
    }
    int lines(uiView* view) { return preferred(view).second / line; }

    uiFont* font = nullptr;
    int line = 1;
    int16_t next_y = 4;
};

TEST_F(MultiLineLabel, CompressCollapsesRunsOfSpaces) {
    const int space = width(" ");
    uiView* compressed = make("ab   cd", 300);
    wgmlAttrs off{};
    off.compress = 0;
    uiView* kept = make("ab   cd", 300, wgmlCompress, off);
    EXPECT_EQ(preferred(compressed).first, width("ab") + space + width("cd"));
    EXPECT_EQ(preferred(kept).first, width("ab") + 3 * space + width("cd"));
}

TEST_F(MultiLineLabel, ANarrowLabelBreaksRightAfterTheHyphen) {
    const int16_t narrow = static_cast<int16_t>(width("ab-") + 2);
    uiView* hyphenated = make("ab-wxyzwxyz", narrow);
    EXPECT_EQ(lines(hyphenated), 2);
    // The rest starts the next line at the margin, with no space before it.
    EXPECT_EQ(preferred(hyphenated).first, width("wxyzwxyz"));
    EXPECT_EQ(lines(make("abwxyzwxyz", narrow)), 1);  // no delimiter: it overflows its one line
    wgmlAttrs wrap{};
    wrap.wrap = wgmlWrapNone;
    EXPECT_EQ(lines(make("ab-wxyzwxyz", narrow, wgmlWrap, wrap)), 1);
    make("A well-known word breaks after its hyphen", static_cast<int16_t>(width("A well-kn")), 0, {}, 90);
    ASSERT_TRUE(save_window("multiline-label-hyphen"));
}

TEST_F(MultiLineLabel, NewlinesMakeLinesAndTrailingSpaceMakesNothing) {
    struct Case {
        const char* text;
        int lines;
    } cases[] = {
        {"one\n\ntwo", 3}, {"one\n \n\ntwo", 4}, {"one two  \n \n", 1}, {"", 1}, {"a\nb\nc", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(make(c.text, 300)), c.lines) << c.text;
}

TEST_F(MultiLineLabel, ForceWrapSplitsAWordWiderThanTheLine) {
    const int16_t narrow = static_cast<int16_t>(width("abcd"));
    EXPECT_EQ(lines(make("abcdefghijkl", narrow)), 1);
    wgmlAttrs force{};
    force.forcewrap = 1;
    uiView* split = make("abcdefghijkl", narrow, wgmlForceWrap, force);
    EXPECT_GE(lines(split), 3);
    EXPECT_LE(preferred(split).first, narrow);
}

TEST_F(MultiLineLabel, CharactersAreCountedInTheLabelsCharacterSet) {
    wgmlAttrs by_character{};
    by_character.wrap = wgmlWrapCharacters;
    uiView* view = make("", 1, wgmlWrap, by_character);
    struct Case {
        const char* text;
        uint16_t charset;
        uint16_t result;
        int lines;
    } cases[] = {
        {"\xC3\xA9", yvCharsetUtf8, 0, 1},  // one character in UTF-8
        {"\xC3\xA9", 31, 0, 2},             // two in Latin-1
        {"ab", 9999, 1, 1},                 // a set the toolkit does not know: refused, and nothing shown
    };
    for (const Case& c : cases) {
        wgmlAttrs text{};
        text.mask = wgmlLabel;
        text.label = uiString{c.text, uiLengthMeasured, c.charset};
        EXPECT_EQ(_WGMLS(context, view, &text), c.result) << c.charset;
        EXPECT_EQ(lines(view), c.lines) << c.charset;
    }
}

TEST_F(MultiLineLabel, SettingOnlyTheWrapModeLaysTheOldWordsOutAgain) {
    uiView* view = make("ab cd", 300);
    EXPECT_EQ(preferred(view).first, width("ab") + width(" ") + width("cd"));
    wgmlAttrs wrap{};
    wrap.mask = wgmlWrap;
    wrap.wrap = wgmlWrapCharacters;
    ASSERT_EQ(_WGMLS(context, view, &wrap), 0);
    // The words stay as they were split; in character mode nothing stands between them.
    EXPECT_EQ(preferred(view).first, width("ab") + width("cd"));
    wgmlAttrs text{};
    text.mask = wgmlLabel;
    text.label = uiString{"ab cd", uiLengthMeasured, 0};
    ASSERT_EQ(_WGMLS(context, view, &text), 0);
    EXPECT_EQ(preferred(view).first, width("a") + width("b") + width(" ") + width("c") + width("d"));
}

TEST_F(MultiLineLabel, AlignmentMovesTheLinesAcrossTheAvailableWidth) {
    // The baseline answers where the text sits; the lines' x shows in the preferred width of a wide label.
    wgmlAttrs right{};
    right.alignment = wgmlAlignRight;
    uiView* view = make("word", 200, wgmlAlignment, right);
    uiViewGeometry geometry{};
    geometry.width = 200;
    ASSERT_EQ(_UIVWGR(context, view, &geometry), uiOk);
    // preferred = max(proposed, right edge) - smallest x: the word starts at 200 - its width
    EXPECT_EQ(geometry.answer[2], 200 - (200 - width("word")));
    wgmlAttrs centre{};
    centre.mask = wgmlAlignment;
    centre.alignment = wgmlAlignCentre;
    ASSERT_EQ(_WGMLS(context, view, &centre), 0);
    ASSERT_EQ(_UIVWGR(context, view, &geometry), uiOk);
    EXPECT_EQ(geometry.answer[2], 200 - (200 - width("word")) / 2);
}

TEST_F(MultiLineLabel, TiedScrollBarsFollowTheLinesAndTheScrollOrigin) {
    uiView* label = make("a\nb\nc\nd\ne", 100, 0, {}, static_cast<int16_t>(2 * line));
    auto tie = [&](bool horizontal) {
        uiViewAttrs place = placed(120, horizontal ? 60 : 0);
        place.mask &= ~uiVwCallback;
        uiSbAttrs a{};
        a.mask = uiSbScrollee | uiSbHorizontal;
        a.horizontal = horizontal;
        a.scrollee = label;
        uiView* bar = _UISBC(context, content, &place, &a);
        pump();
        return bar;
    };
    auto state = [&](uiView* bar) {
        uiSbAttrs a{};
        a.mask = uiSbThumbValue | uiSbThumbSize | uiSbRange | uiSbPageIncrement;
        _UISBG(context, bar, &a);
        return std::vector<int>{a.thumbvalue, a.thumbsize, a.minimum, a.maximum, a.pageincrement};
    };
    auto origin_y = [&] {
        uiViewAttrs a{};
        a.mask = uiVwCanvas;
        _UIVWG(context, label, &a);
        return int{a.canvasy};
    };
    uiView* vertical = tie(false);
    uiView* horizontal = tie(true);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(state(vertical), (std::vector<int>{0, 2, 0, 5, 2}));          // two of five lines
    EXPECT_EQ(state(horizontal), (std::vector<int>{0, 100, 0, 100, 100}));  // wrapped text never scrolls across

    // Moving the bar to its end scrolls the text by whole lines.
    uiSbAttrs end{};
    end.mask = uiSbThumbValue;
    end.thumbvalue = 3;
    ASSERT_EQ(_UISBS(context, vertical, &end), uiOk);
    ASSERT_EQ(_UISBN(context, vertical), uiOk);
    pump();
    EXPECT_EQ(origin_y(), -3 * line);

    // Made four lines high, the label shows the last four and the bar says so.
    uiViewAttrs taller{};
    taller.mask = uiVwInnerSize;
    taller.innerwd = 100;
    taller.innerht = static_cast<int16_t>(4 * line);
    ASSERT_EQ(_UIVWS(context, label, &taller), uiOk);
    pump();
    EXPECT_EQ(origin_y(), -line);
    EXPECT_EQ(state(vertical), (std::vector<int>{1, 4, 0, 5, 4}));
}

struct SavedLabel : WithSerialisers<MultiLineLabel> {
    void register_families() override { ASSERT_EQ(_WGMLREG(context), 0); }
};

TEST_F(SavedLabel, KeepsItsTextAndDelimitersAndReadsAnOldFlagWrap) {
    wgmlAttrs a{};
    a.delimiters = uiString{"/", uiLengthMeasured, 0};
    a.innerspace = 3;
    uiView* view = make("path/to/file", 120, wgmlDelimiters | wgmlInnerSpace, a);
    kazNode* saved = _KAZNCT(context, saved_root, "saved");
    ASSERT_EQ(_WGMLRSV(context, view, saved, ""), 0);
    EXPECT_EQ(_KAZNTY(context, saved, "attrs.label"), kazTypeString);

    // An older form keeps "wrap" as a flag.
    ASSERT_NE(_KAZNSBO(context, saved, "attrs.wrap", 0), nullptr);
    uiView* loaded = nullptr;
    ASSERT_EQ(_WGMLRLV(context, &loaded, content, saved, ""), 0);
    ASSERT_NE(loaded, nullptr);
    wgmlAttrs got{};
    got.mask = wgmlLabel | wgmlDelimiters | wgmlWrap | wgmlInnerSpace;
    ASSERT_EQ(_WGMLG(context, loaded, &got), 0);
    EXPECT_STREQ(got.label.text, "path/to/file");
    EXPECT_STREQ(got.delimiters.text, "/");
    EXPECT_EQ(got.wrap, wgmlWrapNone);
    EXPECT_EQ(got.innerspace, 3);
    _WGMLF(context, &got);

    // A view node without "attrs" does not load, and leaves no view.
    _KAZNDY(context, saved, "attrs");
    loaded = reinterpret_cast<uiView*>(1);
    EXPECT_EQ(_WGMLRLV(context, &loaded, content, saved, ""), 1);
    EXPECT_EQ(loaded, nullptr);
}

}  // namespace
