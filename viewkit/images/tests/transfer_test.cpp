// The transfer engine: rectangles, the stages it chooses, scaling and the default colour table.
#include "image_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace images_test;

using Transfers = StartedApp;

// ---- ImageMagick's convert as the judge of whole-factor scaling

struct ScratchFolder {
    // The folder lives as long as the test's scope. Its destructor also runs when an ASSERT
    // returns early, so no pictures are left behind.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("transfer_test_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    ScratchFolder() { std::filesystem::create_directories(dir); }
    ~ScratchFolder() { std::filesystem::remove_all(dir); }
};

// Rows must be packed RGB, 3 * width bytes each. The stream closes on return, which makes the file
// whole before convert reads it.
void save_rgb(const std::filesystem::path& path, const Picture& p) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << p.width << " " << p.height << "\n255\n";
    for (const auto& row : p.rows) out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
}

/// The pixels of a binary PPM that convert wrote with a plain header ("P6 w h 255" and one byte of space).
std::vector<uint8_t> load_rgb(const std::filesystem::path& path, int* width, int* height) {
    // A file that does not open leaves width and height untouched, and they size the buffer below.
    // Callers therefore have to set them to 0 beforehand.
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> *width >> *height >> maximum;
    // Takes the single byte after the maximum; the next byte already belongs to a pixel, whatever
    // its value.
    in.get();
    std::vector<uint8_t> pixels(std::size_t(3 * *width * *height));
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    // A short read puts the stream in a failed state, so a cut-off file gives an empty vector as a
    // wrong header does. The caller notices by the size.
    return magic == "P6" && maximum == 255 && in ? pixels : std::vector<uint8_t>{};
}

TEST_F(Transfers, WholeFactorScalingMatchesConvert) {
    std::mt19937 random(7);
    std::vector<Rgb8> pixels;
    for (int i = 0; i < 6 * 4; ++i) pixels.push_back({uint8_t(random()), uint8_t(random()), uint8_t(random())});
    const Picture picture = Picture::rgb(6, 4, pixels);
    ScratchFolder scratch;
    save_rgb(scratch.dir / "in.ppm", picture);
    // The factors divide 6 x 4 evenly, so each result pixel stands for a whole block or a whole
    // repeat. Enlarging copies pixels and must match exactly; shrinking takes means, as in the
    // last case, where 2 x 4 = 8 pixels make one.
    struct Case {
        const char* operation;  // convert's
        int16_t width, height;
        uint16_t method;
        int tolerance;  // convert rounds a mean, the engine truncates it
    } cases[] = {{"-sample 300%", 18, 12, uiImMethodOrdered, 0},
                 {"-sample 200%x300%", 12, 12, uiImMethodRowDiffusion, 0},
                 {"-scale 50%", 3, 2, uiImMethodRowDiffusion, 1},
                 {"-scale 50%x25%", 3, 1, uiImMethodDiffusion, 1}};
    for (const Case& k : cases) {
        const auto out = scratch.dir / "out.ppm";
        const std::string command =
            "convert " + (scratch.dir / "in.ppm").string() + " " + k.operation + " " + out.string();
        // The output file is reused by every case. The check on the exit status keeps the picture
        // of the case before from being taken for this one.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        int w = 0, h = 0;
        const std::vector<uint8_t> expected = load_rgb(out, &w, &h);
        ASSERT_EQ(w, k.width) << k.operation;
        ASSERT_EQ(h, k.height) << k.operation;
        ASSERT_EQ(expected.size(), std::size_t(3 * w * h)) << k.operation;

        MemorySource source(context, picture);
        MemoryConsumer consumer(context, uiImageRgb, 8);
        // Only the method is marked as given, and it selects the way of shrinking. The dither
        // field is 0 but not in the mask, so the engine does not look to it for a choice.
        uiImageOptions options{uiImoMethod, k.method, 0, 0};
        // Nothing names a scale factor; it follows from this rectangle against the full source, as
        // in 18 / 6 = 3.
        uiImageRect to{0, 0, k.width, k.height};
        ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), &options, nullptr, &to), uiOk);
        ASSERT_EQ(consumer.picture.rows.size(), std::size_t(k.height));
        // Walks bytes and not pixels, so a row has 3 * width steps and x / 3 in the message is the
        // column.
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < 3 * k.width; ++x) {
                const int got = consumer.picture.rows[std::size_t(y)][std::size_t(x)];
                const int wanted = expected[std::size_t(y * 3 * k.width + x)];
                ASSERT_LE(std::abs(got - wanted), k.tolerance) << k.operation << " at " << x / 3 << "," << y;
            }
    }
}

// The casts wrap at 256: for i = 7 red is 259 - 256 = 3. As 37 is odd, red does not repeat within
// 256 pixels, so a misplaced pixel cannot pass for its neighbour.
std::vector<Rgb8> some_colours(int n) {
    std::vector<Rgb8> pixels;
    for (int i = 0; i < n; ++i) pixels.push_back({uint8_t(i * 37), uint8_t(255 - i * 11), uint8_t(i * i)});
    return pixels;
}

TEST_F(Transfers, RectanglesOutsideTheImageAreRefused) {
    MemorySource source(context, Picture::rgb(4, 3, some_colours(12)));
    MemoryConsumer consumer(context);
    // In a picture of 4 x 3 each one breaks a different rule: no width, too wide, 1 + 4 past the
    // right edge, 1 + 3 past the bottom, a negative start and a negative height.
    const uiImageRect bad[] = {{0, 0, 0, 3}, {0, 0, 5, 3}, {1, 0, 4, 3}, {0, 1, 4, 3}, {-1, 0, 2, 2}, {0, 0, 4, -1}};
    // The same source and consumer serve all six attempts, so a refusal has to leave both fit for
    // another start.
    for (const auto& r : bad) {
        EXPECT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, &r, nullptr), uiFailed);
    }
    EXPECT_EQ(source.ends, 6);  // each time the source was ended again
    EXPECT_EQ(source.get()->state, uiImIdle);
}

// No rectangles and no options are given, so the whole picture goes through at its own size. With
// type and bits equal as well, no pixel may change.
TEST_F(Transfers, SameTypeAndSizePassesRowsUnchanged) {
    auto pixels = some_colours(12);
    MemorySource source(context, Picture::rgb(4, 3, pixels));
    MemoryConsumer consumer(context, uiImageRgb, 8);
    ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, nullptr, nullptr), uiOk);
    ASSERT_EQ(consumer.picture.rows.size(), 3u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(consumer.picture.rgb_at(x, y), pixels[std::size_t(y * 4 + x)]);
}

TEST_F(Transfers, SourceRectangleIsCut) {
    auto pixels = some_colours(12);
    MemorySource source(context, Picture::rgb(4, 3, pixels));
    MemoryConsumer consumer(context, uiImageRgb, 8);
    // Starts at column 1 and row 1. The first pixel is therefore number 1 * 4 + 1 = 5 of the
    // source and the last number 2 * 4 + 2 = 10. Without a target rectangle the result takes the
    // size of the cut.
    uiImageRect r{1, 1, 2, 2};
    ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, &r, nullptr), uiOk);
    ASSERT_EQ(consumer.picture.width, 2);
    ASSERT_EQ(consumer.picture.rows.size(), 2u);
    EXPECT_EQ(consumer.picture.rgb_at(0, 0), pixels[5]);
    EXPECT_EQ(consumer.picture.rgb_at(1, 1), pixels[10]);
}

TEST_F(Transfers, HalvingByAveragingTakesTheMeanOfEachBlock) {
    std::vector<uint8_t> grey(100 * 100);
    // The pattern wraps at 256, which puts light and dark pixels into one block. At columns 36 and
    // 37 of the first two rows stand 252, 3, 9 and 16: their sum of 280 no longer fits a byte, and
    // the mean must be 70.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) grey[std::size_t(y * 100 + x)] = uint8_t((x * 7 + y * 13) % 256);
    MemorySource source(context, Picture::bytes(uiImageGrey, 100, 100, grey));
    MemoryConsumer consumer(context, uiImageGrey, 8);
    // Row diffusion is named for its scaling side: it averages when shrinking. Source and consumer
    // are both 8-bit grey, so there is no reduction to diffuse.
    uiImageOptions options{uiImoMethod, uiImMethodRowDiffusion, 0, 0};
    uiImageRect to{0, 0, 50, 50};
    ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), &options, nullptr, &to), uiOk);
    ASSERT_EQ(consumer.picture.rows.size(), 50u);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            auto at = [&](int xx, int yy) { return int(grey[std::size_t(yy * 100 + xx)]); };
            int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
            ASSERT_EQ(consumer.picture.rows[std::size_t(y)][std::size_t(x)], sum >> 2) << x << "," << y;
        }
}

TEST_F(Transfers, SamplingRepeatsColumnsAndRows) {
    // 3 x 2 to 7 x 5: columns 0 0 0 1 1 2 2, rows 0 0 0 1 1.
    MemorySource source(context, Picture::bytes(uiImageGrey, 3, 2, {10, 20, 30, 40, 50, 60}));
    MemoryConsumer consumer(context, uiImageGrey, 8);
    uiImageRect to{0, 0, 7, 5};
    ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, nullptr, &to), uiOk);
    // Column x comes from source column 3 * x / 7 rounded down: 2 gives 0, 3 gives 1, 5 gives 2.
    // Rows follow 2 * y / 5 likewise, so row 3 is the first from the lower source row.
    const std::vector<uint8_t> top{10, 10, 10, 20, 20, 30, 30}, bottom{40, 40, 40, 50, 50, 60, 60};
    ASSERT_EQ(consumer.picture.rows.size(), 5u);
    for (int y = 0; y < 5; ++y) EXPECT_EQ(consumer.picture.rows[std::size_t(y)], y < 3 ? top : bottom) << y;
    // Five rows go out but each source row is read once; repeats must come from a row the engine
    // has kept.
    EXPECT_EQ(source.rows_read, 2);
}

TEST_F(Transfers, EnlargedRowsSurviveAnInPlaceStageAfterThem) {
    // Sampling keeps its row for repeats; the ordered reduction after it works in place on a copy.
    MemorySource source(context, Picture::bytes(uiImageGrey, 2, 1, {100, 100}));
    // Two bits are fewer than the source's 8, which puts the ordered reduction after the scaling.
    // If that stage wrote into the kept row, the second output row would start from 85 and 170 and
    // not from 100.
    MemoryConsumer consumer(context, uiImageGrey, 2);
    uiImageRect to{0, 0, 4, 4};
    ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, nullptr, &to), uiOk);
    ASSERT_EQ(consumer.picture.rows.size(), 4u);
    int high = 0;
    for (const auto& row : consumer.picture.rows)
        for (uint8_t v : row) {
            EXPECT_TRUE(v == 85 || v == 170) << int(v);
            high += v == 170;
        }
    EXPECT_EQ(high, 3);  // matrix values 1, 2 and 3 round up, once each in the 4 x 4 block
}

TEST_F(Transfers, BilevelToGreyGivesOnlyBlackAndWhite) {
    MemorySource source(context, Picture::bilevel(10, 1, {0xA5, 0xC0}));
    MemoryConsumer consumer(context, uiImageGrey, 8);
    ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, nullptr, nullptr), uiOk);
    // 0xA5 is 1010 0101 and 0xC0 adds 11, read from the highest bit. The six bits left over are
    // padding and must not become pixels.
    const std::vector<uint8_t> first{255, 0, 255, 0, 0, 255, 0, 255, 255, 255};
    EXPECT_EQ(consumer.picture.rows[0], first);
}

TEST_F(Transfers, IndexedConsumerWithoutTableGetsTheDefaultCube) {
    MemorySource source(context, Picture::rgb(2, 1, {{0, 0, 0}, {255, 255, 255}}));
    // Asks for indices but brings no table, only a wish for 27 entries. The engine has to make a
    // table and offer it.
    MemoryConsumer consumer(context, uiImageIndex, 8, nullptr, 27);
    uiImageOptions plain{uiImoDither, 0, 0, 0};
    ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), &plain, nullptr, nullptr), uiOk);
    // Compared with null only, since the table no longer exists at this point. Its contents are
    // checked below on a cube made for that purpose.
    ASSERT_NE(consumer.offered_table, nullptr);  // gone again after the transfer
    EXPECT_EQ(consumer.picture.rows[0], (std::vector<uint8_t>{0, 26}));

    // A consumer that cannot negotiate never takes the cube, and gets no indices it could not read.
    uiImageConsumerAttrs deaf{};
    // The mask names the negotiation callback while the field is null, which takes the callback
    // away from the consumer.
    deaf.mask = uiImkNegotiate;
    ASSERT_EQ(_UIIMKS(context, consumer.get(), &deaf), uiOk);
    // Drops the rows of the first transfer, so that an empty list afterwards proves that nothing
    // was delivered.
    consumer.picture.rows.clear();
    EXPECT_EQ(_UIIMCP(context, consumer.get(), source.get(), &plain, nullptr, nullptr), uiFailed);
    EXPECT_TRUE(consumer.picture.rows.empty());

    uiColorTable* cube = viewkit::images::make_default_table(context, 27);
    ASSERT_EQ(viewkit::images::tables::count(cube), 27);
    // 27 entries make three levels per component, with red changing slowest: index = 9 * red + 3 *
    // green + blue. Entry 14 is 1, 1, 2 and so 7F, 7F, FF.
    const uint8_t levels[] = {0, 0x7F, 0xFF};
    for (int i = 0; i < 27; ++i) {
        Rgb8 e = viewkit::images::tables::entry(cube, i);
        EXPECT_EQ(e, (Rgb8{levels[i / 9], levels[i / 3 % 3], levels[i % 3]})) << i;
    }
    viewkit::images::tables::destroy(context, cube);
    // 7 is one short of 2 * 2 * 2, the smallest cube with two levels per component, and 257 is one
    // more than a one-byte index can tell apart. Both are refused with null.
    EXPECT_EQ(viewkit::images::make_default_table(context, 7), nullptr);
    EXPECT_EQ(viewkit::images::make_default_table(context, 257), nullptr);
}

TEST_F(Transfers, IndicesBeyondTheTableReadAsBlack) {
    // Black is not in the table, so 0,0,0 for index 200 cannot come from wrapping or from holding
    // the index at the last entry.
    Table two(context, {{255, 0, 0}, {0, 255, 0}});
    Picture indexed = Picture::bytes(uiImageIndex, 3, 1, {1, 0, 200});
    indexed.table = two.table;
    MemorySource source(context, indexed);
    MemoryConsumer consumer(context, uiImageRgb, 8);
    ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, nullptr, nullptr), uiOk);
    EXPECT_EQ(consumer.picture.rgb_at(0, 0), (Rgb8{0, 255, 0}));
    EXPECT_EQ(consumer.picture.rgb_at(2, 0), (Rgb8{0, 0, 0}));
}

TEST_F(Transfers, AConsumerWithTheSourcesComponentBitsGetsTheColoursUnreduced) {
    // Entries off the 4-bit levels: a reduction to 4 bits would move them.
    Table two(context, {{100, 150, 200}, {30, 60, 90}});
    Picture indexed = Picture::bytes(uiImageIndex, 2, 2, {0, 1, 1, 0});
    indexed.table = two.table;
    // States 4 bits per component although the entries are not on 4-bit levels, which are
    // multiples of 17. The engine compares this number with the consumer's bits and does not look
    // at the colours.
    indexed.depth = 4;
    MemorySource source(context, indexed);
    MemoryConsumer exact(context, uiImageRgb, 4);
    ASSERT_EQ(_UIIMCP(context, exact.get(), source.get(), nullptr, nullptr, nullptr), uiOk);
    EXPECT_EQ(exact.picture.rgb_at(0, 0), (Rgb8{100, 150, 200}));
    EXPECT_EQ(exact.picture.rgb_at(0, 1), (Rgb8{30, 60, 90}));
    EXPECT_EQ(exact.picture.rgb_at(1, 1), (Rgb8{100, 150, 200}));

    // Fewer bits than the source's are reduced.
    MemoryConsumer fewer(context, uiImageRgb, 3);
    ASSERT_EQ(_UIIMCP(context, fewer.get(), source.get(), nullptr, nullptr, nullptr), uiOk);
    EXPECT_NE(fewer.picture.rgb_at(0, 0), (Rgb8{100, 150, 200}));
}

TEST_F(Transfers, FourByteConsumersAreRefused) {
    MemorySource source(context, Picture::rgb(1, 1, {{1, 2, 3}}));
    MemoryConsumer consumer(context, uiImageQuad, 8);
    EXPECT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, nullptr, nullptr), uiFailed);
    // Both sides must be idle again after the refusal, so neither is left half started.
    EXPECT_EQ(consumer.get()->state, uiImIdle);
    EXPECT_EQ(source.get()->state, uiImIdle);
}

// The callbacks share this counter with the test, which sets it to 0 before each transfer it
// measures.
int rows_begun = 0;
uiStatus refuse_limit(const uiImageRect*, void*) {
    return uiNoMemory;
}
uiStatus count_rows_begun(void*) {
    ++rows_begun;
    return uiOk;
}

TEST_F(Transfers, AFailedLimitLeavesTheConsumersRowsUnbegun) {
    MemorySource source(context, Picture::rgb(2, 1, some_colours(2)));
    MemoryConsumer consumer(context, uiImageRgb, 8);
    uiImageConsumerAttrs begin{};
    begin.mask = uiImkBeginRows;
    begin.beginrows = count_rows_begun;
    ASSERT_EQ(_UIIMKS(context, consumer.get(), &begin), uiOk);
    rows_begun = 0;
    // A normal transfer comes first to show that the callback is really called, once per transfer.
    // Without it, the 0 below would prove nothing.
    ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, nullptr, nullptr), uiOk);
    EXPECT_EQ(rows_begun, 1);

    uiImageSourceAttrs limit{};
    limit.mask = uiImsLimit;
    limit.limit = refuse_limit;
    ASSERT_EQ(_UIIMSS(context, source.get(), &limit), uiOk);
    rows_begun = 0;
    // The status of the limit callback comes back to the caller as it is and not as a general
    // uiFailed.
    EXPECT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, nullptr, nullptr), uiNoMemory);
    EXPECT_EQ(rows_begun, 0);
    // Nothing clears the picture between the two transfers, so the row of the first one has to be
    // gone as well.
    EXPECT_TRUE(consumer.picture.rows.empty());
    EXPECT_EQ(source.get()->state, uiImIdle);
    EXPECT_EQ(consumer.get()->state, uiImIdle);
}

// Counts the calls of the three tag callbacks and keeps the header that reached the consumer.
struct TagLog {
    int got = 0, put = 0, released = 0;
    uint16_t header_seen = 0;
};
// The callbacks use this pointer without a check, so it must point to a living log during any
// transfer with these callbacks in place.
TagLog* tag_log = nullptr;
// Lives as long as the program, so give_tags can hand out its address and release_tags has nothing
// to free.
uiImageTag one_tag{0x100, 3, 0, nullptr};
uiStatus give_tags(uiImageTags* tags, void*) {
    ++tag_log->got;
    *tags = uiImageTags{0x4949, 1, &one_tag};
    return uiOk;
}
uiStatus release_tags(uiImageTags* tags, void*) {
    // Only the record is emptied; the count shows that the engine gave back what it was given.
    ++tag_log->released;
    *tags = uiImageTags{};
    return uiOk;
}
uiStatus take_tags(uiImageTags* tags, void*) {
    ++tag_log->put;
    // The header is copied at once, because the tags are released again and may not be kept past
    // the transfer.
    tag_log->header_seen = tags->header;
    return uiOk;
}

TEST_F(Transfers, TagsGoFromSourceToConsumerAndAreReleased) {
    TagLog log;
    tag_log = &log;
    MemorySource source(context, Picture::rgb(1, 1, {{1, 2, 3}}));
    MemoryConsumer consumer(context, uiImageRgb, 8);
    uiImageSourceAttrs tags{};
    tags.mask = uiImsTags;
    tags.gettags = give_tags;
    tags.releasetags = release_tags;
    ASSERT_EQ(_UIIMSS(context, source.get(), &tags), uiOk);
    ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, nullptr, nullptr), uiOk);
    // The source offers tags but is not even asked, as the consumer has no callback for them. So
    // the counts of 1 below belong wholly to the second transfer.
    EXPECT_EQ(log.got, 0);  // the consumer takes no tags
    uiImageConsumerAttrs put{};
    put.mask = uiImkTags;
    put.puttags = take_tags;
    ASSERT_EQ(_UIIMKS(context, consumer.get(), &put), uiOk);
    ASSERT_EQ(_UIIMCP(context, consumer.get(), source.get(), nullptr, nullptr, nullptr), uiOk);
    EXPECT_EQ(log.got, 1);
    EXPECT_EQ(log.put, 1);
    EXPECT_EQ(log.released, 1);
    EXPECT_EQ(log.header_seen, 0x4949);
    // The log is a local of this test, so the shared pointer is cleared before it goes out of
    // scope.
    tag_log = nullptr;
}

}  // namespace
