// Conversions between data types, encodings and rates, seen through copies between sound objects.
#include <gtest/gtest.h>

#include "sound_fixture.h"

namespace {

using namespace sound_test;

class Conversion : public SoundLibrary {
  protected:
    /// Copies the frames from a sound of one form into a new one of another and returns what arrives.
    Bytes copied(const Bytes& frames, std::int32_t from_rate, std::int32_t from_type, std::int32_t to_rate,
                 std::int32_t to_type, const char* from_format = "WAVE", std::int32_t from_encoding = mmosLinear,
                 std::int32_t to_encoding = mmosLinear, const char* to_format = "WAVE") {
        static int serial = 0;
        ++serial;
        mmosObject* source =
            create(path("from" + std::to_string(serial)), from_format, from_rate, from_type, from_encoding);
        mmosObject* destination = create(path("to" + std::to_string(serial)), to_format, to_rate, to_type, to_encoding);
        EXPECT_NE(source, nullptr);
        EXPECT_NE(destination, nullptr);
        if (!source || !destination) return {};
        const std::uint32_t in_frame = from_type == mmosStereo16 ? 4 : from_type == mmosMono8 ? 1 : 2;
        EXPECT_EQ(put_all(source, frames, in_frame), mmOk);
        EXPECT_EQ(_MMOSCP(context, destination, source, 0, 0xFFFFFFFFu, 0), mmOk);
        const std::uint32_t out_frame = to_type == mmosStereo16 ? 4 : to_type == mmosMono8 ? 1 : 2;
        Bytes out = fetch_all(destination, out_frame);
        _MMOSOD(context, source);
        _MMOSOD(context, destination);
        return out;
    }
};

TEST_F(Conversion, DataTypesKeepTheLeftChannelAndTheHighByte) {
    struct Case {
        std::int32_t from, to;
        Bytes in, out;
    } cases[] = {
        {mmosStereo16, mmosMono8, {0x34, 0x12, 0x78, 0x56}, {0x12}},
        {mmosStereo16, mmosStereo8, {0x34, 0x12, 0x78, 0x56}, {0x12, 0x56}},
        {mmosStereo16, mmosMono16, {0x34, 0x12, 0x78, 0x56}, {0x34, 0x12}},
        {mmosMono16, mmosStereo16, {0x34, 0x12}, {0x34, 0x12, 0x34, 0x12}},
        {mmosMono16, mmosStereo8, {0x34, 0x12}, {0x12, 0x12}},
        {mmosStereo8, mmosMono16, {0xFD, 0x40}, {0x00, 0xFD}},
        {mmosMono8, mmosStereo16, {0xFD}, {0x00, 0xFD, 0x00, 0xFD}},
        {mmosMono8, mmosStereo8, {0xFD}, {0xFD, 0xFD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_EQ(copied(c.in, mmosRate11025, c.from, mmosRate11025, c.to), c.out);
    }
}

TEST_F(Conversion, MuLawDecodesBeforeItWidens) {
    // Stereo mu-law to 16-bit mono: the left code decoded, then moved to the high byte.
    EXPECT_EQ(copied({0x00, 0xFF}, mmosRate8000, mmosStereo8, mmosRate8000, mmosMono16, "AUFF", mmosMuLaw),
              (Bytes{0x00, 0x82}));
    // Raised on the way: decoded first, so the inserted frame lies halfway in linear terms (63, not the 62 of
    // a mu-law code), and widened last.
    EXPECT_EQ(copied({0xFF, 0x80}, mmosRate8000, mmosMono8, mmosRate11025, mmosMono16, "AUFF", mmosMuLaw),
              le16({0, 0x3F00, 0x7E00}));
    EXPECT_EQ(copied({0xFF, 0x80, 0x00}, mmosRate8000, mmosMono8, mmosRate8000, mmosMono16, "AUFF", mmosMuLaw),
              (Bytes{0x00, 0x00, 0x00, 0x7E, 0x00, 0x82}));
    // And back: linear 16-bit narrowed, then coded.
    EXPECT_EQ(copied({0x00, 0x82, 0x00, 0x00}, mmosRate8000, mmosMono16, mmosRate8000, mmosMono8, "WAVE", mmosLinear,
                     mmosMuLaw, "AUFF"),
              (Bytes{0x00, 0xF0}));
}

TEST_F(Conversion, RatesChangeByExactFactorsAndInBetween) {
    EXPECT_EQ(copied({1, 2, 3, 4, 5, 6}, mmosRate44100, mmosMono8, mmosRate22050, mmosMono8), (Bytes{1, 3, 5}));
    EXPECT_EQ(copied({1, 2, 3}, mmosRate8000, mmosMono8, mmosRate16000, mmosMono8), (Bytes{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(copied(le16({0, 1000}), mmosRate8000, mmosMono16, mmosRate11025, mmosMono16), le16({0, 500, 1000}));
    // 22050 to 16000 picks frames: output frame 1 is input frame 2.
    Bytes counting(2205);
    for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<std::uint8_t>(i);
    Bytes picked = copied(counting, mmosRate22050, mmosMono8, mmosRate16000, mmosMono8);
    ASSERT_EQ(picked.size(), 1600u);
    EXPECT_EQ(picked[1], 2);
}

TEST_F(Conversion, ALongCopyKeepsItsExactLength) {
    // A second of 44.1 kHz stereo goes through the copy in several pieces; the pieces must not round apart.
    Bytes second(44100 * 4, 0x10);
    EXPECT_EQ(copied(second, mmosRate44100, mmosStereo16, mmosRate8000, mmosStereo16).size(), 8000u * 4);
    EXPECT_EQ(copied(second, mmosRate44100, mmosStereo16, mmosRate11025, mmosMono8).size(), 11025u);
}

TEST_F(Conversion, RaisingEmitsExactlyItsCountWithinItsInput) {
    struct Case {
        std::size_t frames;
        std::int32_t from, to;
        std::size_t expected;
    } cases[] = {{2667, mmosRate8000, mmosRate11025, 3675},
                 {1333, mmosRate4000, mmosRate44100, 14696},
                 {1, mmosRate44100, mmosRate11025, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        std::vector<std::int16_t> ramp(c.frames);
        for (std::size_t i = 0; i < c.frames; ++i) ramp[i] = static_cast<std::int16_t>(i * 10);
        Bytes out = copied(le16(ramp), c.from, mmosMono16, c.to, mmosMono16);
        ASSERT_EQ(out.size(), 2 * c.expected);
        // Interpolated frames stay between the input's first and last value.
        for (std::size_t i = 0; i < c.expected; ++i) {
            auto v = static_cast<std::int16_t>(out[2 * i] | (out[2 * i + 1] << 8));
            ASSERT_GE(v, 0) << i;
            ASSERT_LE(v, ramp.back()) << i;
        }
    }
}

}  // namespace
