/*
 * Checks the image encoder and decoder against ImageMagick, which serves as the independent
 * reader. Synthetic pictures are encoded, written to a temporary directory and read back both by
 * ImageMagick and by the decoder; TIFF files made by ImageMagick go the other way. Pictures of
 * different pixel kinds are flattened to plain red, green, blue rows first, so that what they show
 * is compared and not how they are stored. The remaining tests cover the format table, signatures,
 * and input that must be refused.
 */
#include <platform/media/images.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "media_samples.h"

namespace {

using media::Picture;
using media::PixelKind;
using media::Resolution;
using media_test::TempDir;

// A picture of the kind whose every pixel differs from its neighbours.
Picture pattern(PixelKind kind, int width = 37, int height = 11) {
    // The default width of 37 is no multiple of eight, so a bilevel row ends inside a byte (four
    // full bytes and 5 bits), which exercises the handling of row ends.
    Picture p;
    p.width = width;
    p.height = height;
    p.kind = kind;
    // Indexed pictures need a palette that covers every pixel value; the 20 entries here match the
    // % 20 below. Entry 19, for example, is 228, 122, 105.
    if (kind == PixelKind::index)
        for (int i = 0; i < 20; ++i)
            p.palette.push_back({static_cast<std::uint8_t>(i * 12), static_cast<std::uint8_t>(255 - i * 7),
                                 static_cast<std::uint8_t>(i * i % 256)});
    p.pixels.resize(p.row_size() * height);
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        // The cast wraps the value modulo 256. The i / 7 term shifts the sequence slowly so that
        // it does not simply repeat every 256 bytes. Byte 8 gives 296 + 1 = 297, stored as 41, or
        // as index 1.
        std::uint8_t v = static_cast<std::uint8_t>(i * 37 + i / 7);
        p.pixels[i] = kind == PixelKind::index ? v % 20 : v;
        if (kind == PixelKind::quad && i % 4 == 3) p.pixels[i] = 255;  // opaque, so that any reader agrees
    }
    return p;
}

// What the picture shows, as red, green, blue bytes.
std::vector<std::uint8_t> rgb_of(const Picture& p) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* row = p.row(y);
        for (int x = 0; x < p.width; ++x) {
            switch (p.kind) {
                case PixelKind::grey:
                    out.insert(out.end(), {row[x], row[x], row[x]});
                    break;
                case PixelKind::rgb:
                    out.insert(out.end(), row + 3 * x, row + 3 * x + 3);
                    break;
                case PixelKind::quad:
                    // The fourth byte of each pixel is skipped; pattern() sets it to 255, so it
                    // has no influence on the colours.
                    out.insert(out.end(), row + 4 * x, row + 4 * x + 3);
                    break;
                case PixelKind::bilevel: {
                    // The leftmost pixel is the highest bit of its byte, and a set bit is white.
                    // Pixel 10 is in byte 1, shifted right by 5.
                    std::uint8_t v = row[x / 8] >> (7 - x % 8) & 1 ? 255 : 0;
                    out.insert(out.end(), {v, v, v});
                    break;
                }
                case PixelKind::index: {
                    const media::Rgb& c = p.palette[row[x]];
                    out.insert(out.end(), {c.red, c.green, c.blue});
                    break;
                }
            }
        }
    }
    return out;
}

// The second case has different horizontal and vertical values, so swapped axes would be noticed,
// as would a conversion of centimetres to inches.
TEST(ImageCoding, TiffResolutionIsReportedAsTheFileStatesIt) {
    TempDir dir;
    struct Case {
        const char* options;
        Resolution expected;
    } cases[] = {
        {"-density 150 -units PixelsPerInch", {Resolution::Unit::inch, 150, 150}},
        {"-density 59x40 -units PixelsPerCentimeter", {Resolution::Unit::centimetre, 59, 40}},
    };
    for (const Case& c : cases) {
        std::filesystem::path tiff = dir.path() / "page.tif";
        ASSERT_TRUE(media_test::run("convert -size 300x120 gradient:red-blue -depth 8 " + std::string(c.options) + " " +
                                    media_test::shell_word(tiff.string())));
        auto picture = media::decode_image(media_test::read_bytes(tiff));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 300);
        EXPECT_EQ(picture->height, 120);
        ASSERT_TRUE(picture->resolution);
        EXPECT_EQ(*picture->resolution, c.expected);
        // magick_rgb() returns no bytes when the tool fails, so a failure there shows up as a
        // mismatch and cannot pass unnoticed.
        EXPECT_EQ(rgb_of(*picture), media_test::magick_rgb(tiff, dir.path()));
    }
}

// Runs three formats with five pixel kinds each, 15 combinations, and the trace names the one that
// fails. Each result is judged twice, by ImageMagick and by the project's own decoder.
TEST(ImageCoding, LosslessFormatsWriteWhatImageMagickReadsBack) {
    TempDir dir;
    const Resolution dpi150{Resolution::Unit::inch, 150, 150};
    const Resolution dpcm40{Resolution::Unit::centimetre, 40, 20};
    for (const char* code : {"BMPF", "TIFF", "PNGF"}) {
        for (PixelKind kind :
             {PixelKind::grey, PixelKind::rgb, PixelKind::bilevel, PixelKind::index, PixelKind::quad}) {
            SCOPED_TRACE(std::string(code) + " kind " + std::to_string(static_cast<int>(kind)));
            Picture p = pattern(kind);
            // One kind carries centimetres with unequal axes and the others carry inches, so each
            // format has to store both units.
            p.resolution = kind == PixelKind::rgb ? dpcm40 : dpi150;
            auto bytes = media::encode_image(p, code);
            ASSERT_TRUE(bytes);
            EXPECT_EQ(media::identify_image(*bytes), code);
            std::filesystem::path file = dir.path() / (std::string("out.") + media::find_image_format(code)->extension);
            media_test::write_bytes(file, *bytes);
            EXPECT_EQ(media_test::magick_rgb(file, dir.path()), rgb_of(p));
            auto back = media::decode_image(*bytes, code);
            ASSERT_TRUE(back);
            // Comparing through rgb_of() leaves the decoder free to return another pixel kind than
            // the one encoded, as long as the colours are equal.
            EXPECT_EQ(rgb_of(*back), rgb_of(p));
            EXPECT_EQ(back->resolution, p.resolution);
        }
    }
}

TEST(ImageCoding, JpegKeepsTheSizeAndRoughlyThePixels) {
    TempDir dir;
    Picture p = pattern(PixelKind::rgb, 64, 32);
    // A single flat value gives JPEG almost nothing to lose, which is what makes a tolerance of 3
    // reasonable; the usual pattern would change far more.
    std::fill(p.pixels.begin(), p.pixels.end(), 200);
    auto bytes = media::encode_image(p, "JPEG", 90);
    ASSERT_TRUE(bytes);
    std::filesystem::path file = dir.path() / "out.jpg";
    media_test::write_bytes(file, *bytes);
    auto seen = media_test::magick_rgb(file, dir.path());
    // Must be fatal: with an empty result from a failed conversion the loop below would check
    // nothing and pass.
    ASSERT_EQ(seen.size(), p.pixels.size());
    for (std::uint8_t v : seen) EXPECT_NEAR(v, 200, 3);
}

TEST(ImageCoding, FormatsAreListedAndIdentified) {
    for (const char* code : {"BMPF", "TIFF", "PNGF", "JPEG"}) {
        const media::ImageFormat* f = media::find_image_format(code);
        ASSERT_NE(f, nullptr) << code;
        EXPECT_TRUE(f->readable && f->writable) << code;
    }
    EXPECT_NE(media::find_image_format("TIFFX"), nullptr);  // four characters count
    EXPECT_EQ(media::find_image_format("GIFF"), nullptr);
    EXPECT_TRUE(media::find_image_format("TIFF")->lossless);
    EXPECT_FALSE(media::find_image_format("JPEG")->lossless);
    // Only the first letter matches a bitmap's signature "BM", so a check of that byte alone would
    // fail here.
    std::vector<std::uint8_t> junk = {'B', 'X', 0, 0};
    EXPECT_EQ(media::identify_image(junk), "");
}

TEST(ImageCoding, BadInputIsRefused) {
    Picture p = pattern(PixelKind::index);
    auto bmp = media::encode_image(p, "BMPF");
    ASSERT_TRUE(bmp);
    EXPECT_FALSE(media::decode_image(*bmp, "TIFF"));  // the signature must match the format asked for
    // The cuts leave nothing, the bare signature, a part of the 54 bytes of headers, and about
    // half the file. Refusal and a partial picture are both accepted, but a returned picture must
    // have a pixel buffer of full size.
    for (std::size_t size : {std::size_t{0}, std::size_t{2}, std::size_t{30}, bmp->size() / 2}) {
        std::vector<std::uint8_t> cut(bmp->begin(), bmp->begin() + static_cast<std::ptrdiff_t>(size));
        auto picture = media::decode_image(cut);
        if (picture) {
            EXPECT_EQ(picture->pixels.size(), picture->row_size() * picture->height);
        }
    }
    // One byte short of what width, height and kind call for: the encoder has to compare sizes
    // before it reads the rows.
    Picture wrong = p;
    wrong.pixels.pop_back();
    EXPECT_FALSE(media::encode_image(wrong, "TIFF"));
    Picture no_palette = p;
    no_palette.palette.clear();
    EXPECT_FALSE(media::encode_image(no_palette, "PNGF"));
    EXPECT_FALSE(media::encode_image(p, "GIFF"));
}

}  // namespace
