/*
 * Tests the video reader and the bitmap layout helper behind it. Frames are read from AVI samples
 * made by ffmpeg and compared pixel by pixel with ffmpeg's own decoding, after the packed bitmaps
 * have been turned into plain top-down blue, green, red rows. Frames are asked for out of order,
 * so that seeking is tested as well as reading on. Other tests feed the reader wrong, cut and
 * damaged files, and the last one checks the layout arithmetic on hand-built headers without any
 * file.
 */
#include <platform/media/video.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "../src/little_endian.h"
#include "media_samples.h"

namespace {

using media::VideoFile;
using media_test::TempDir;

// The packed bitmap's pixels as blue, green, red rows top-down, whatever its depth.
std::vector<std::uint8_t> bgr_rows(const std::vector<std::uint8_t>& dib) {
    // Fixed offsets in the 40-byte bitmap header: width at 4, height at 8, bits per pixel at 14.
    int width = static_cast<int>(media::read_u32(dib.data() + 4));
    int height = static_cast<int>(media::read_u32(dib.data() + 8));
    int bits = media::read_u16(dib.data() + 14);
    auto layout = media::dib_layout(dib.data(), dib.size());
    const std::uint8_t* table = dib.data() + layout->header_size;
    const std::uint8_t* pixels = table + layout->color_table_size;
    // Each row is padded to a multiple of four bytes. Three pixels of 24 bits are 72 bits: (72 +
    // 31) / 32 * 4 = 12 bytes, not 9.
    std::size_t stride = (static_cast<std::size_t>(bits) * width + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    for (int y = 0; y < height; ++y) {
        // Bitmap rows are stored from the bottom up, so the last stored row comes out first.
        const std::uint8_t* row = pixels + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // With 8 bits the pixel is an index into colours of four bytes each, the fourth
            // unused; otherwise the code takes three bytes per pixel directly.
            const std::uint8_t* bgr = bits == 8 ? table + 4 * row[x] : row + 3 * x;
            out.insert(out.end(), bgr, bgr + 3);
        }
    }
    return out;
}

class VideoFileTest : public ::testing::Test {
  protected:
    // Declared before the path below, which is built from it.
    TempDir dir;
    // Blanks and a quote in the path: nothing may split or splice it.
    std::filesystem::path paletted = dir.path() / "clips of Bob's day" / "test pattern.avi";

    void SetUp() override {
        std::filesystem::create_directories(paletted.parent_path());
        // Being fatal in SetUp(), this keeps the test body from running without its sample.
        ASSERT_TRUE(media_test::make_paletted_avi(paletted)) << "ffmpeg could not make the sample";
    }
};

TEST_F(VideoFileTest, PalettedFrameIsAnEightBitBitmapWithFfmpegsPixels) {
    auto video = VideoFile::open(paletted);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width(), 320);
    EXPECT_EQ(video->height(), 240);
    EXPECT_EQ(video->frame_count(), 20);
    EXPECT_TRUE(video->paletted());

    for (int n : {0, 7, 19, 3}) {  // forward, on to the end, then back again
        auto dib = video->frame(n);
        ASSERT_TRUE(dib) << "frame " << n;
        EXPECT_EQ(media::read_u16(dib->data() + 14), 8);
        auto layout = media::dib_layout(dib->data(), dib->size());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->total(), dib->size());
        auto header = media::bmp_file_header(*layout);
        EXPECT_EQ(header[0], 'B');
        EXPECT_EQ(header[1], 'M');
        // 14 bytes of file header, 40 of bitmap header, 1024 of colours and 320 * 240 = 76800 of
        // pixels. The pixels therefore start at 1078, the value checked next.
        EXPECT_EQ(media::read_u32(header.data() + 2), 77878u);
        EXPECT_EQ(media::read_u32(header.data() + 10), 1078u);
        EXPECT_EQ(bgr_rows(*dib), media_test::ffmpeg_frame_bgr(paletted, n, dir.path())) << "frame " << n;
    }
}

TEST_F(VideoFileTest, FramesOutsideTheVideoAreRefused) {
    auto video = VideoFile::open(paletted);
    ASSERT_TRUE(video);
    // The clip has frames 0 to 19, so this is the first number past the end.
    EXPECT_FALSE(video->frame(20));
    EXPECT_FALSE(video->frame(-1));
    EXPECT_FALSE(video->frame(1 << 30));
    EXPECT_TRUE(video->frame(19));  // still usable afterwards
}

TEST_F(VideoFileTest, CompressedFrameIsDecodedFromItsKeyFrame) {
    std::filesystem::path compressed = dir.path() / "compressed.avi";
    ASSERT_TRUE(media_test::make_compressed_avi(compressed));
    auto video = VideoFile::open(compressed);
    ASSERT_TRUE(video);
    EXPECT_FALSE(video->paletted());
    // Key frames are at most 12 apart, so frame 17 cannot be decoded alone: the reader has to
    // start at a key frame and decode forward. Asking for 5 next forces it back. Three seconds at
    // 10 frames a second make 29 the last.
    for (int n : {17, 5, 29}) {  // between key frames, backwards, the last
        auto dib = video->frame(n);
        ASSERT_TRUE(dib) << n;
        auto layout = media::dib_layout(dib->data(), dib->size());
        // 14 + 40 bytes of headers, with the pixels directly behind them.
        EXPECT_EQ(media::read_u32(media::bmp_file_header(*layout).data() + 10), 54u);  // no colour table
        EXPECT_EQ(bgr_rows(*dib), media_test::ffmpeg_frame_bgr(compressed, n, dir.path())) << "frame " << n;
    }
}

TEST_F(VideoFileTest, OnlyAviFilesOpen) {
    std::filesystem::path mp4 = dir.path() / "movie.mp4", renamed = dir.path() / "movie.avi";
    ASSERT_TRUE(media_test::run("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=5 -t 1 " +
                                media_test::shell_word(mp4.string())));
    std::filesystem::copy_file(mp4, renamed);
    std::filesystem::path text = dir.path() / "notes.avi";
    // Twelve bytes that carry a valid AVI signature and nothing after it, so recognizing the
    // signature is not enough to open the file.
    media_test::write_bytes(text, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '});
    // Files that exist but hold no AVI video are told apart from paths that name no file. A
    // directory and a network address belong to the second group.
    struct Case {
        std::filesystem::path path;
        VideoFile::OpenError error;
    } cases[] = {
        {renamed, VideoFile::OpenError::not_video},
        {mp4, VideoFile::OpenError::not_video},
        {text, VideoFile::OpenError::not_video},
        {dir.path() / "missing.avi", VideoFile::OpenError::file_missing},
        {dir.path(), VideoFile::OpenError::file_missing},
        {"http://127.0.0.1:1/x.avi", VideoFile::OpenError::file_missing},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so that an error left from the case before cannot satisfy the
        // check.
        VideoFile::OpenError error = VideoFile::OpenError::none;
        EXPECT_FALSE(VideoFile::open(c.path, &error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}

// Cut and damaged files must fail cleanly (the sanitizer build watches the reads).
TEST_F(VideoFileTest, TruncatedAndDamagedFilesAreSurvived) {
    std::vector<std::uint8_t> whole = media_test::read_bytes(paletted);
    std::filesystem::path cut = dir.path() / "cut.avi";
    // The fixed seed makes every run damage the same bytes, so a failure can be repeated.
    std::mt19937 random(21);
    for (double fraction : {0.001, 0.01, 0.05, 0.3, 0.5, 0.9, 0.999}) {
        std::vector<std::uint8_t> part(whole.begin(),
                                       whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * fraction));
        media_test::write_bytes(cut, part);
        // There is deliberately no expectation on the result: a cut file may be refused or may
        // still give some frames. What counts is that reading every third frame it claims to have
        // ends normally.
        if (auto video = VideoFile::open(cut))
            for (std::int64_t n = 0; n < video->frame_count(); n += 3) video->frame(n);
    }
    for (int round = 0; round < 20; ++round) {
        std::vector<std::uint8_t> damaged = whole;
        // Damage is confined to the first 12000 bytes, where the file's headers are. The sample is
        // far longer, as a single raw frame takes 76800 bytes.
        for (int i = 0; i < 40; ++i) damaged[random() % 12000] = static_cast<std::uint8_t>(random());
        media_test::write_bytes(cut, damaged);
        if (auto video = VideoFile::open(cut)) video->frame(round % 20);
    }
}

TEST(DibLayout, FollowsTheHeader) {
    // Builds a 40-byte header with its own size at 0, width at 4, height at 8, bits at 14, image
    // size at 20 and the number of colours used at 32. Zero in the last two means that they follow
    // from the other fields.
    auto info = [](std::int32_t width, std::int32_t height, int bits, std::uint32_t image, std::uint32_t used) {
        std::vector<std::uint8_t> h(40, 0);
        media::write_u32(h.data(), 40);
        media::write_u32(h.data() + 4, static_cast<std::uint32_t>(width));
        media::write_u32(h.data() + 8, static_cast<std::uint32_t>(height));
        media::write_u16(h.data() + 14, static_cast<std::uint32_t>(bits));
        media::write_u32(h.data() + 20, image);
        media::write_u32(h.data() + 32, used);
        return h;
    };
    // The older 12-byte header has 16-bit fields and colours of three bytes. Ten pixels of 4 bits
    // need 5 bytes, padded to 8, so three rows take 24, and 16 colours take 48.
    std::vector<std::uint8_t> core(12, 0);
    media::write_u32(core.data(), 12);
    media::write_u16(core.data() + 4, 10);
    media::write_u16(core.data() + 6, 3);
    media::write_u16(core.data() + 10, 4);
    // Eight bits without a stated count mean 256 colours of four bytes, 1024 in all; a stated 16
    // gives 64. At one bit there are 2 colours, 8 bytes, and two rows padded to 4 bytes each. A
    // negative height counts by its absolute value.
    struct Case {
        std::vector<std::uint8_t> header;
        std::uint32_t colours, image;
    } cases[] = {
        {info(320, 240, 8, 0, 0), 1024, 76800},
        {info(320, -240, 8, 0, 16), 64, 76800},  // top-down rows, a short palette
        {info(3, 2, 24, 0, 0), 0, 24},           // rows padded to four bytes
        {info(3, 2, 1, 0, 0), 8, 8},
        {info(3, 2, 8, 999, 0), 1024, 999},  // the header's own image size stands
        {core, 48, 24},
    };
    for (const Case& c : cases) {
        auto layout = media::dib_layout(c.header.data(), c.header.size());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->color_table_size, c.colours);
        EXPECT_EQ(layout->image_size, c.image);
    }
    std::vector<std::uint8_t> odd(40, 0);
    // States a header of 64 bytes while only 40 are there. The second call below passes 3 bytes,
    // too few even for the size field.
    media::write_u32(odd.data(), 64);
    EXPECT_FALSE(media::dib_layout(odd.data(), odd.size()));
    EXPECT_FALSE(media::dib_layout(odd.data(), 3));
    // Eight bits can address 256 colours, so a count of 300 must be refused.
    auto too_many = info(2, 2, 8, 0, 300);
    EXPECT_FALSE(media::dib_layout(too_many.data(), too_many.size()));
}

}  // namespace
