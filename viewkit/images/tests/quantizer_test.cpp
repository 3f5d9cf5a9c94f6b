// The quantizer: the colours it keeps and the colours it chooses by each method.
#include "image_fixture.h"

#include <set>

namespace {

using namespace images_test;

using Quantizer = StartedApp;

struct Colour {
    uint16_t red, green, blue;
    auto operator<=>(const Colour&) const = default;
};

/// Copies the picture into a quantizer of the method and count, and reads the colours it chose.
std::vector<Colour> quantize(yvContext* context, const Picture& picture, uint16_t method, uint16_t n,
                             const uiImageOptions* options = nullptr) {
    uiQuantizerAttrs a{uiImqMethod | uiImqMaxColors, method, n, nullptr};
    uiImageConsumer* q = _UIIMQC(context, &a);
    EXPECT_NE(q, nullptr);
    MemorySource source(context, picture);
    EXPECT_EQ(_UIIMCP(context, q, source.get(), options, nullptr, nullptr), uiOk);
    uiQuantizerAttrs got{uiImqResult, 0, 0, nullptr};
    EXPECT_EQ(_UIIMQG(context, q, &got), uiOk);
    std::vector<Colour> colours;
    auto* result = got.result;
    for (int i = 0; i < result->count; ++i)
        colours.push_back({result->components[3 * i], result->components[3 * i + 1], result->components[3 * i + 2]});
    _UIIMQF(context, &got);
    _UIIMQD(context, q);
    return colours;
}

Colour wide(Rgb8 c) {
    return {uint16_t(c.red * 257), uint16_t(c.green * 257), uint16_t(c.blue * 257)};
}
/// The 8-bit colour a table made from the components holds: their high bytes.
Colour narrow(Colour c) {
    return {uint16_t(c.red >> 8), uint16_t(c.green >> 8), uint16_t(c.blue >> 8)};
}

TEST_F(Quantizer, EveryMethodKeepsTheColoursOfAFiveColourImage) {
    // Components that five bits hold exactly (k << 3 | k >> 2), so nothing is lost on the way in.
    const std::vector<Rgb8> five = {{0, 0, 0}, {255, 255, 255}, {132, 66, 198}, {255, 0, 0}, {8, 173, 99}};
    std::vector<Rgb8> pixels;
    for (int i = 0; i < 60; ++i) pixels.push_back(five[std::size_t((i + i / 7) % 5)]);
    const Picture picture = Picture::rgb(10, 6, pixels);
    std::set<Colour> expected;
    for (Rgb8 c : five) expected.insert(narrow(wide(c)));
    for (uint16_t method : {uiQuantPopularity, uiQuantMedianCut, uiQuantTree})
        for (uint16_t n : {5, 6, 256}) {
            auto colours = quantize(context, picture, method, n);
            EXPECT_EQ(colours.size(), 5u) << method << " " << n;
            std::set<Colour> kept;
            for (const Colour& c : colours) kept.insert(narrow(c));
            EXPECT_EQ(kept, expected) << method << " " << n;
        }
}

TEST_F(Quantizer, PopularityTakesTheMostFrequent) {
    std::vector<Rgb8> pixels(20, Rgb8{0, 0, 255});
    for (int i = 0; i < 7; ++i) pixels[std::size_t(i)] = {255, 0, 0};
    for (int i = 7; i < 9; ++i) pixels[std::size_t(i)] = {0, 255, 0};
    auto colours = quantize(context, Picture::rgb(5, 4, pixels), uiQuantPopularity, 2);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], (Colour{0, 0, 0xFFFF}));
    EXPECT_EQ(colours[1], (Colour{0xFFFF, 0, 0}));
}

TEST_F(Quantizer, MedianCutSplitsTheLongestSide) {
    // Colours that differ only in blue, each held exactly by five bits.
    std::vector<Rgb8> pixels;
    for (uint8_t blue : {0, 8, 16, 206, 214, 222}) pixels.push_back({66, 66, blue});
    auto colours = quantize(context, Picture::rgb(6, 1, pixels), uiQuantMedianCut, 2);
    ASSERT_EQ(colours.size(), 2u);
    std::set<uint16_t> blues;
    for (const Colour& c : colours) {
        EXPECT_EQ(c.red, colours[0].red);
        EXPECT_EQ(c.green, colours[0].green);
        blues.insert(c.blue);
    }
    EXPECT_EQ(colours[0].red >> 8, 66);
    EXPECT_EQ(blues.size(), 2u);

    // Grey: one interval over 0..255, the pixels' mean.
    Picture grey = Picture::bytes(uiImageGrey, 4, 1, {0, 0, 0, 255});
    auto mean = quantize(context, grey, uiQuantMedianCut, 1);
    ASSERT_EQ(mean.size(), 1u);
    EXPECT_EQ(mean[0], (Colour{63 * 257, 63 * 257, 63 * 257}));
}

TEST_F(Quantizer, ColourTreeMergesNeighbours) {
    // Two clusters of near colours; two leaves must come out near each cluster's mean.
    std::vector<Rgb8> pixels;
    for (uint8_t d : {0, 8, 16, 24}) {
        pixels.push_back({uint8_t(200 + d), 16, 16});
        pixels.push_back({16, 16, uint8_t(200 + d)});
    }
    auto colours = quantize(context, Picture::rgb(8, 1, pixels), uiQuantTree, 2);
    ASSERT_EQ(colours.size(), 2u);
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(colours[0].blue >> 8, 190);
    EXPECT_LT(colours[0].red >> 8, 40);
    EXPECT_GT(colours[1].red >> 8, 190);
    EXPECT_LT(colours[1].blue >> 8, 40);

    // The tree takes a five-bit component k as k x 8, and gives its leaves in the order of its pool: black stays
    // first, the two whites that differ in the last bit of blue merge into one leaf.
    const std::vector<Rgb8> three = {{255, 255, 255}, {0, 0, 0}, {255, 255, 247}};
    auto merged = quantize(context, Picture::rgb(3, 1, three), uiQuantTree, 2);
    EXPECT_EQ(merged, (std::vector<Colour>{{0, 0, 0}, {248 * 257, 248 * 257, 244 * 257}}));
}

TEST_F(Quantizer, BilevelImagesGiveBlackAndWhite) {
    auto colours = quantize(context, Picture::bilevel(8, 1, {0x00}), uiQuantPopularity, 2);
    EXPECT_EQ(colours, (std::vector<Colour>{{0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF}}));
}

TEST_F(Quantizer, IndicesBeyondTheTableStayInsideTheHistogram) {
    Table two(context, {{255, 0, 0}, {0, 0, 255}});
    Picture indexed = Picture::bytes(uiImageIndex, 4, 1, {0, 1, 255, 1});
    indexed.table = two.table;
    auto colours = quantize(context, indexed, uiQuantPopularity, 3);
    EXPECT_EQ(std::set<Colour>(colours.begin(), colours.end()),
              (std::set<Colour>{{0xFFFF, 0, 0}, {0, 0, 0xFFFF}, {0, 0, 0}}));
}

TEST_F(Quantizer, AttributesAndAnEmptyResult) {
    uiQuantizerAttrs bad{uiImqMethod, 3, 0, nullptr};
    EXPECT_EQ(_UIIMQC(context, &bad), nullptr);
    uiQuantizerAttrs a{uiImqMaxColors, 0, 16, nullptr};
    uiImageConsumer* q = _UIIMQC(context, &a);
    ASSERT_NE(q, nullptr);
    uiQuantizerAttrs set{uiImqResult, 0, 0, nullptr};
    EXPECT_EQ(_UIIMQS(context, q, &set), uiCreationOnly);
    set = {uiImqMaxColors, 0, 257, nullptr};
    EXPECT_EQ(_UIIMQS(context, q, &set), uiNoRoom);
    uiQuantizerAttrs got{uiImqResult | uiImqMaxColors, 0, 0, nullptr};
    ASSERT_EQ(_UIIMQG(context, q, &got), uiOk);
    EXPECT_EQ(got.maxcolors, 16);
    EXPECT_EQ(got.result->count, 0);
    EXPECT_EQ(got.result->components, nullptr);
    _UIIMQF(context, &got);
    uiQuantizerAttrs cut{0xFFFF00FF, 0, 0, nullptr};
    EXPECT_EQ(_UIIMQU(context, &cut), 0x7u);
    _UIIMQD(context, q);
}

}  // namespace
