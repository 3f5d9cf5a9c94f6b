// The clipboard's byte forms: the tags stream byte for byte, packed bitmaps accepted and refused, and a run of
// mutated inputs through both readers.
#include "image_fixture.h"

#include <random>

#include "clipboard_readers.h"

namespace {

using namespace images_test;
using namespace viewkit::images;

using TagsStream = StartedApp;

TEST_F(TagsStream, WritesTheDocumentedBytesAndReadsThemBack) {
    uint16_t values[] = {1, 513};
    uiImageTag tag{0x0102, 3, 2, values};
    uiImageTag empty{0x0304, 4, 0, nullptr};
    uiImageTag tags_array[] = {tag, empty};
    uiImageTags tags{0x1AB, 1, tags_array};
    std::vector<uint8_t> stream;
    ASSERT_TRUE(write_tags(tags, stream));
    EXPECT_EQ(stream, (std::vector<uint8_t>{0xAB, 1, 2, 0, 1, 0, 7, 1, 2, 3, 0, 0, 0, 2, 2, 0, 1, 2, 1}));

    tags.count = 2;
    ASSERT_TRUE(write_tags(tags, stream));
    uiImageTags read{};
    ASSERT_EQ(read_tags(context, stream.data(), stream.size(), read), uiOk);
    EXPECT_EQ(read.header, 0xAB);
    ASSERT_EQ(read.count, 2);
    EXPECT_EQ(read.tags[0].id, 0x0102);
    ASSERT_EQ(read.tags[0].count, 2u);
    EXPECT_EQ(static_cast<uint16_t*>(read.tags[0].values)[1], 513);
    EXPECT_EQ(read.tags[1].count, 0u);  // a tag without values keeps its element size and reads back empty
    EXPECT_EQ(read.tags[1].values, nullptr);
    release_tags(context, read);
}

TEST_F(TagsStream, ReadsWiderFieldsAndRefusesStreamsThatBreakTheirBlock) {
    // A count field of three bytes and a fixed part of nine: the reader skips the extra bytes.
    const std::vector<uint8_t> wide = {5, 1, 3, 0, 1, 0xEE, 0, 9, 0, 7, 5, 0, 0, 0, 1, 0xAA, 0xBB, 8,
                                       0, 0, 0, 3, 0, 0, 0, 4};
    uiImageTags read{};
    ASSERT_EQ(read_tags(context, wide.data(), wide.size(), read), uiOk);
    ASSERT_EQ(read.count, 1);
    EXPECT_EQ(read.tags[0].type, 5);
    EXPECT_EQ(static_cast<uint32_t*>(read.tags[0].values)[0], 3u);
    EXPECT_EQ(static_cast<uint32_t*>(read.tags[0].values)[1], 4u);
    release_tags(context, read);

    // A value type of another writer keeps its count; its values are not read.
    const std::vector<uint8_t> other = {5, 1, 2, 0, 1, 0, 7, 0, 9, 6, 0, 0, 0, 2, 2, 0xAB, 0xCD, 0xEF, 0x01};
    ASSERT_EQ(read_tags(context, other.data(), other.size(), read), uiOk);
    ASSERT_EQ(read.count, 1);
    EXPECT_EQ(read.tags[0].type, 6);
    ASSERT_EQ(read.tags[0].count, 2u);
    ASSERT_NE(read.tags[0].values, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(read.tags[0].values)[0], 0);
    release_tags(context, read);

    const std::vector<std::vector<uint8_t>> broken = {
        {},
        {1, 1, 2, 0, 1, 0},                             // header cut short
        {1, 1, 1, 0, 0, 7},                             // a count field of one byte
        {1, 1, 2, 0, 0, 0, 6},                          // a fixed part smaller than its fields
        {1, 1, 2, 0xFF, 0xFF, 0, 7, 0, 1, 1},           // more tags than the block holds
        {1, 1, 2, 0, 1, 0, 7, 0, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0},  // values past the end
        {1, 1, 2, 0, 1, 0, 7, 0, 1, 4, 0, 0, 0, 9, 0},  // values of size zero
        {1, 1, 2, 0, 1, 0, 7, 0, 1, 5, 0, 0, 0, 1, 3, 1, 2, 3},  // a pair of odd size
        {1, 1, 2, 0, 2, 0, 7, 0, 1, 1, 0, 0, 0, 1, 1, 9, 0, 2, 1, 0, 0, 0, 2, 1, 1},  // second tag cut
    };
    for (const auto& bytes : broken) {
        uiImageTags none{};
        EXPECT_EQ(read_tags(context, bytes.data(), bytes.size(), none), uiFailed) << bytes.size();
        EXPECT_EQ(none.count, 0);
        EXPECT_EQ(none.tags, nullptr);
    }
}

TEST(PackedBitmaps, RowsBeginAfterTheColoursUsedAndDepthsAreConverted) {
    const auto samples = clipboard_samples();
    PackedDib dib;
    ASSERT_EQ(parse_dib(samples[0].data(), samples[0].size(), dib), uiOk);
    EXPECT_EQ(dib.type(), uiImageIndex);
    ASSERT_EQ(dib.colours.size(), 3u);
    EXPECT_EQ(dib.colours[1], (Rgb8{255, 0, 0}));
    EXPECT_EQ(dib.bits, samples[0].data() + 40 + 3 * 4);
    uint8_t row[15];
    dib.read_row(2, 1, 2, row);  // the top row is the last in the block
    EXPECT_EQ(row[0], uint8_t(1 * 37));
    EXPECT_EQ(row[1], uint8_t(2 * 37));

    ASSERT_EQ(parse_dib(samples[2].data(), samples[2].size(), dib), uiOk);  // 24 bits, top-down
    dib.read_row(0, 0, 1, row);
    EXPECT_EQ((Rgb8{row[0], row[1], row[2]}), (Rgb8{2 * 37, 37, 0}));

    ASSERT_EQ(parse_dib(samples[3].data(), samples[3].size(), dib), uiOk);  // 32 bits: the fourth byte is dropped
    EXPECT_EQ(dib.type(), uiImageRgb);
    dib.read_row(3, 1, 1, row);
    EXPECT_EQ((Rgb8{row[0], row[1], row[2]}), (Rgb8{uint8_t(6 * 37), uint8_t(5 * 37), uint8_t(4 * 37)}));

    ASSERT_EQ(parse_dib(samples[4].data(), samples[4].size(), dib), uiOk);  // 16 bits with masks
    EXPECT_EQ(dib.bits, samples[4].data() + 52);
    std::vector<uint8_t> white = samples[4];
    white[52] = white[53] = 0xFF;  // pixel 0 of the bottom row
    ASSERT_EQ(parse_dib(white.data(), white.size(), dib), uiOk);
    dib.read_row(1, 0, 1, row);
    EXPECT_EQ((Rgb8{row[0], row[1], row[2]}), (Rgb8{255, 255, 255}));
}

TEST(PackedBitmaps, RefusesWhatTheBlockDoesNotHold) {
    const auto good = clipboard_samples()[0];
    auto with = [&](std::size_t at, uint32_t value, int bytes) {
        auto copy = good;
        for (int i = 0; i < bytes; ++i) copy[at + std::size_t(i)] = uint8_t(value >> (8 * i));
        return copy;
    };
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"header larger than the block", with(0, 100000, 4)},
        {"header too small", with(0, 12, 4)},
        {"no width", with(4, 0, 4)},
        {"width past 16 bits", with(4, 40000, 4)},
        {"no height", with(8, 0, 4)},
        {"two planes", with(12, 2, 2)},
        {"depth 2", with(14, 2, 2)},
        {"compressed", with(16, 1, 4)},
        {"more colours than 8 bits name", with(32, 257, 4)},
        {"colours past the block", with(32, 200, 4)},
        {"rows past the block", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"taller than the block", with(8, 4, 4)},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 39)},
    };
    // Found by fuzzing: masks after an odd-sized header that leave no room for the rows.
    const std::vector<uint8_t> masks_past_the_end = {
        0x31, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x10, 0x00, 0x03, 0x00,
        0x00, 0x00, 0x7E, 0x5D, 0x5D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0xF8, 0xFF, 0x00, 0x00, 0x00, 0xF8, 0x00, 0x00, 0xE0, 0x07, 0x00, 0x00, 0x01, 0x00, 0x90, 0x6B,
        0x46, 0xDE, 0x03, 0x07, 0xE4, 0x53};
    PackedDib found;
    EXPECT_EQ(parse_dib(masks_past_the_end.data(), masks_past_the_end.size(), found), uiFailed);
    for (const auto& [what, bytes] : cases) {
        PackedDib dib;
        EXPECT_EQ(parse_dib(bytes.data(), bytes.size(), dib), uiFailed) << what;
    }
}

using MutatedInput = StartedApp;

TEST_F(MutatedInput, NeitherReaderStrays) {
    std::mt19937 random(20261228);
    const auto samples = clipboard_samples();
    const uint32_t extremes[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (int round = 0; round < 200000; ++round) {
        std::vector<uint8_t> input = samples[std::size_t(random() % samples.size())];
        const int changes = 1 + int(random() % 4);
        for (int c = 0; c < changes && !input.empty(); ++c) {
            const std::size_t at = random() % input.size();
            switch (random() % 5) {
                case 0:
                    input[at] ^= uint8_t(1u << (random() % 8));
                    break;
                case 1:
                    input[at] = uint8_t(random());
                    break;
                case 2:
                    input.resize(at);
                    break;
                case 3:
                    input.insert(input.begin() + std::ptrdiff_t(at), uint8_t(random()));
                    break;
                default: {
                    const uint32_t v = extremes[random() % 8];
                    for (std::size_t i = 0; i < 4 && at + i < input.size(); ++i) input[at + i] = uint8_t(v >> (8 * i));
                }
            }
        }
        exercise_clipboard_readers(context, input.data(), input.size());
    }
}

}  // namespace
