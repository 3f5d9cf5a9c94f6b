// Damaged BMP and TIFF files read through the library's sources: a fuzz entry point in the usual form, run over a
// bounded number of damaged files made from valid ones of many kinds. Under the sanitizers nothing may crash,
// leak or read out of bounds; a damaged file gives no source or a source whose rows all read.
#include <imagelib/imagelib.h>
#include <viewkit/viewkit.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "media_samples.h"

namespace {

yvContext* fuzz_context = nullptr;

// Reads every row of whatever the bytes give, as a consumer would.
void read_image(const uint8_t* data, size_t size, const char* type) {
    yvContext* context = fuzz_context;
    mmmmBuffer* buffer = _MMMMSA(context, static_cast<uint32_t>(size), nullptr);
    if (!buffer) return;
    for (size_t at = 0; at < size; at += 65000)
        _MMMMSS(context, buffer, data + at, static_cast<uint32_t>(at),
                static_cast<uint16_t>(std::min<size_t>(65000, size - at)));
    mmilMediaRecord record{};
    record.mask = mmilMediaReference | mmilMediaType;
    record.reference.kind = mmrpKindMemory;
    record.reference.buffer = buffer;
    std::snprintf(record.type, sizeof record.type, "%s", type);
    if (uiImageSource* source = _MMILSRC(context, &record)) {
        uiImageDesc d{};
        d.mask = uiImdAll;
        if (_UIIMST(context, source, &d) == uiOk) {
            uiImageRect all{0, 0, d.width, d.height};
            std::vector<uint8_t> row(4 * static_cast<size_t>(d.width) + 8);
            if (_UIIMSL(context, source, &all) == uiOk) {
                for (int y = 0; y < d.height; ++y) EXPECT_EQ(_UIIMSB(context, source, row.data()), uiOk);
            }
            _UIIMSN(context, source);
        }
        mmilInfo info{mmilInfoAll, 0, 0, 0, 0, 0};
        _MMILIG(context, source, &info);
        _UIIMSD(context, source);
    }
    _MMMMSF(context, buffer);
}

}  // namespace

// The first byte chooses the format; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    read_image(data + 1, size - 1, data[0] & 1 ? "TIFF" : "BMPF");
    return 0;
}

namespace {

struct DamagedImages : ::testing::Test {
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        fuzz_context = _YVCNC();
        ASSERT_EQ(_UIAPST(fuzz_context, nullptr), uiOk);
    }
    void TearDown() override {
        ASSERT_EQ(_UIAPSH(fuzz_context), uiOk);
        EXPECT_EQ(_YVCND(fuzz_context), 0);
    }
};

TEST_F(DamagedImages, ReadCleanly) {
    media_test::TempDir dir;
    struct Sample {
        std::uint8_t format;  // 0 BMP, 1 TIFF, as the entry point takes it
        const char* arguments;
        const char* output;
    } samples[] = {
        {0, "-size 19x7 plasma: -depth 8 -type TrueColor", "BMP3:x"},
        {0, "-size 19x7 gradient:red-blue -colors 16 -type Palette", "BMP3:x"},
        {0, "-size 19x7 gradient:red-blue -colors 200 -type Palette -compress RLE", "BMP3:x"},
        {0, "-size 19x7 pattern:checkerboard -monochrome", "BMP3:x"},
        {0, "-size 19x7 plasma: -depth 8 -alpha on -channel A -evaluate set 50% +channel", "BMP:x"},
        {1, "-size 19x7 plasma: -depth 8 -compress LZW", "TIFF:x"},
        {1, "-size 19x7 plasma: -depth 8 -compress RLE", "TIFF:x"},
        {1, "-size 19x7 gradient:white-black -depth 8 -type Grayscale -compress None", "TIFF:x"},
        {1, "-size 19x7 gradient:red-blue -colors 12 -type Palette", "TIFF:x"},
        {1, "-size 19x7 pattern:checkerboard -monochrome -compress Group4", "TIFF:x"},
        {1, "-size 19x7 plasma: -depth 16", "TIFF:x"},
    };
    std::mt19937 random(107);
    constexpr int damaged_per_sample = 40;
    for (const Sample& s : samples) {
        std::filesystem::path file = dir.path() / "sample";
        std::string output = std::string(s.output).replace(std::string(s.output).find('x'), 1, file.string());
        ASSERT_TRUE(media_test::run("convert " + std::string(s.arguments) + " " + media_test::shell_word(output)))
            << s.arguments;
        std::vector<std::uint8_t> bytes = media_test::read_bytes(file);
        bytes.insert(bytes.begin(), s.format);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        for (int round = 0; round < damaged_per_sample; ++round) {
            std::vector<std::uint8_t> damaged = bytes;
            if (round % 4 == 0) {
                damaged.resize(1 + random() % (damaged.size() - 1));
            } else {
                for (int i = 0, n = 1 + random() % 8; i < n; ++i)
                    damaged[1 + random() % (damaged.size() - 1)] = static_cast<std::uint8_t>(random());
            }
            LLVMFuzzerTestOneInput(damaged.data(), damaged.size());
        }
    }
}

}  // namespace
