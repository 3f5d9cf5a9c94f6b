// Colour reduction: bilevel rows, fewer bits and colour-table indices, ordered, diffused and plain.
#include "image_fixture.h"

namespace {

using namespace images_test;

using Reduction = StartedApp;

// The thresholds 1 to 16, each once, as the tests expect them of the ordered method. A level that
// fills n sixteenths of a step lifts the pixels whose value is n or less.
constexpr int matrix[4][4] = {{1, 13, 4, 16}, {9, 5, 12, 8}, {3, 15, 2, 14}, {11, 7, 10, 6}};

// Both mask bits are set, so method and dither are always stated and never left to the engine's
// defaults.
uiImageOptions options(uint16_t method, bool dither = true) {
    return uiImageOptions{uiImoMethod | uiImoDither, method, 0, uint16_t(dither)};
}

// Runs one transfer into a fresh consumer. The consumer's type, bits and table alone decide which
// reduction the engine applies, and the options decide how.
Picture copy(yvContext* context, const Picture& from, const uiImageOptions& o, uint16_t type, uint16_t bits = 8,
             uiColorTable* table = nullptr) {
    MemorySource source(context, from);
    MemoryConsumer consumer(context, type, bits, table);
    EXPECT_EQ(_UIIMCP(context, consumer.get(), source.get(), &o, nullptr, nullptr), uiOk);
    return consumer.picture;
}

// A set bit is white. Counting goes by width and not by whole bytes, so padding bits at the end of
// a row do not count.
int white_count(const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) n += p.bit_at(x, y);
    return n;
}

// 128 is about half of 255, so the 8 lower thresholds of each 4 x 4 block turn white. The 8 x 8
// picture holds four blocks, which makes 32.
TEST_F(Reduction, OrderedBilevelOfMidGreyFollowsTheMatrix) {
    Picture out = copy(context, Picture::constant_grey(8, 8, 128), options(uiImMethodOrdered), uiImageBilevel);
    ASSERT_EQ(out.rows.size(), 8u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(out.bit_at(x, y), matrix[y % 4][x % 4] <= 8) << x << "," << y;
    EXPECT_EQ(white_count(out), 32);
}

TEST_F(Reduction, WhiteStaysWhiteAndBlackStaysBlack) {
    struct Case {
        uint16_t method;
        bool dither;
    } cases[] = {{uiImMethodOrdered, true},
                 {uiImMethodRowDiffusion, true},
                 {uiImMethodDiffusion, true},
                 {uiImMethodOrdered, false}};
    for (const Case& k : cases) {
        const auto o = options(k.method, k.dither);
        // All 9 * 5 = 45 pixels must be white, also the ninth of each row, which lies in a second
        // byte.
        EXPECT_EQ(white_count(copy(context, Picture::constant_grey(9, 5, 255), o, uiImageBilevel)), 45) << k.method;
        EXPECT_EQ(white_count(copy(context, Picture::constant_grey(9, 5, 0), o, uiImageBilevel)), 0) << k.method;
        // Fewer bits per component: every bit count keeps the two ends of the scale.
        for (uint16_t bits = 1; bits < 8; ++bits) {
            std::vector<Rgb8> pixels(12, Rgb8{255, 255, 255});
            // Black on even and white on odd places, so each row of four alternates. Both are
            // exact levels for any number of bits and leave no error, so diffusion must not let
            // one tint its neighbour.
            for (int i = 0; i < 6; ++i) pixels[std::size_t(2 * i)] = Rgb8{0, 0, 0};
            Picture out = copy(context, Picture::rgb(4, 3, pixels), o, uiImageRgb, bits);
            for (int i = 0; i < 12; ++i) {
                const Rgb8 expected = i % 2 ? Rgb8{255, 255, 255} : Rgb8{0, 0, 0};
                ASSERT_EQ(out.rgb_at(i % 4, i / 4), expected) << "bits " << bits << " method " << k.method;
            }
        }
    }
}

TEST_F(Reduction, DiffusedBilevelKeepsTheMeanLevel) {
    for (uint8_t level : {64, 128, 192}) {
        Picture out =
            copy(context, Picture::constant_grey(32, 32, level), options(uiImMethodDiffusion), uiImageBilevel);
        // For level 64 the share should be 0.251, about 257 of 1024 pixels. The tolerance of 0.05
        // allows some 51 pixels either way, as diffusion keeps the mean only roughly in a picture
        // this small.
        const double share = white_count(out) / 1024.0, expected = level / 255.0;
        EXPECT_NEAR(share, expected, 0.05) << int(level);
    }
}

TEST_F(Reduction, PlainAndOrderedBitReduction) {
    // With one bit the levels are 0 and 255, and the two values lie on either side of the middle.
    // Results stay on the 8-bit scale: 255 and not 1.
    Picture grey = Picture::bytes(uiImageGrey, 2, 1, {127, 128});
    Picture one_bit = copy(context, grey, options(uiImMethodOrdered, false), uiImageGrey, 1);
    EXPECT_EQ(one_bit.rows[0], (std::vector<uint8_t>{0, 255}));

    // 100 between the levels 85 and 170 of two bits: 170 where the matrix value is 1, 2 or 3.
    Picture hundred = copy(context, Picture::constant_grey(4, 4, 100), options(uiImMethodOrdered), uiImageGrey, 2);
    // The matrix is read column first here, row first in the bilevel test. The threshold 3 stands
    // at matrix[2][0], so the pixel at x 2, y 0 is raised and the one at x 0, y 2 is not.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(hundred.rows[std::size_t(y)][std::size_t(x)], matrix[x][y] <= 3 ? 170 : 85) << x << "," << y;
}

TEST_F(Reduction, ThresholdWeighsGreenAboveRed) {
    // With equal weights both pixels would have the same level and the same bit. Different bits
    // prove that green counts for more.
    Picture out = copy(context, Picture::rgb(2, 1, {{255, 0, 0}, {0, 255, 0}}), options(uiImMethodOrdered, false),
                       uiImageBilevel);
    EXPECT_FALSE(out.bit_at(0, 0));
    EXPECT_TRUE(out.bit_at(1, 0));
}

TEST_F(Reduction, TableMappingOfAnEntryColourGivesThatEntry) {
    // The wanted colour is the last entry and the table is not sorted, so neither the first entry
    // nor an order by brightness gives 3 by chance. An exact match leaves no error, so all three
    // methods must give an even area.
    Table table(context, {{0, 0, 0}, {200, 40, 90}, {255, 255, 255}, {10, 220, 30}});
    for (uint16_t method : {uiImMethodOrdered, uiImMethodRowDiffusion, uiImMethodDiffusion}) {
        Picture out = copy(context, Picture::rgb(6, 2, std::vector<Rgb8>(12, Rgb8{10, 220, 30})), options(method),
                           uiImageIndex, 8, table.table);
        for (const auto& row : out.rows) EXPECT_EQ(row, std::vector<uint8_t>(6, 3)) << method;
    }
}

TEST_F(Reduction, DitheredMappingMixesTheNearestEntries) {
    Table black_white(context, {{0, 0, 0}, {255, 255, 255}});
    for (uint16_t method : {uiImMethodOrdered, uiImMethodDiffusion}) {
        // 136 / 255 is 0.53, so about 137 of the 256 pixels should be white. The limits 96 and 160
        // leave room for either method but rule out a plain nearest match, which would give 0 or
        // 256.
        Picture out = copy(context, Picture::rgb(16, 16, std::vector<Rgb8>(256, Rgb8{136, 136, 136})), options(method),
                           uiImageIndex, 8, black_white.table);
        int ones = 0;
        for (const auto& row : out.rows) ones += int(std::count(row.begin(), row.end(), 1));
        EXPECT_GT(ones, 96) << method;
        EXPECT_LT(ones, 160) << method;
    }
    // Without dithering every pixel takes its nearest entry.
    Picture nearest = copy(context, Picture::rgb(2, 1, {{100, 100, 100}, {160, 160, 160}}),
                           options(uiImMethodOrdered, false), uiImageIndex, 8, black_white.table);
    // 100 is 100 from black and 155 from white; 160 is 160 from black and 95 from white.
    EXPECT_EQ(nearest.rows[0], (std::vector<uint8_t>{0, 1}));
}

TEST_F(Reduction, IndicesAreRemappedBetweenTables) {
    Table from(context, {{255, 255, 255}, {0, 0, 0}, {250, 0, 0}});
    Table to(context, {{0, 0, 0}, {255, 0, 0}, {255, 255, 255}});
    // White moves from 0 to 2 and black from 1 to 0. 250,0,0 has no exact partner and takes
    // 255,0,0 at index 1, which is 5 away.
    Picture indexed = Picture::bytes(uiImageIndex, 4, 1, {0, 1, 2, 9});
    indexed.table = from.table;
    Picture out = copy(context, indexed, options(uiImMethodOrdered, false), uiImageIndex, 8, to.table);
    EXPECT_EQ(out.rows[0], (std::vector<uint8_t>{2, 0, 1, 0}));  // 9 is beyond its table: black
}

}  // namespace
