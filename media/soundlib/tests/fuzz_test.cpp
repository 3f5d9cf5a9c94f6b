// Each format reader takes damaged files: seeds of every form are mutated (bytes flipped, size fields set to
// extremes, the file cut short) and opened from memory, read through, renamed and closed. Each damaged file
// must give a code or a readable sound, never a crash or a hang under the sanitizers. The loop is bounded so
// that CI runs it every time.
#include <gtest/gtest.h>

#include <random>

#include "sound_fixture.h"

namespace {

using namespace sound_test;

constexpr int rounds_per_seed = 1000;

struct Seed {
    const char* type;
    std::int32_t data_type;
    std::uint16_t compression;
};

class Readers : public SoundLibrary, public ::testing::WithParamInterface<const char*> {
  protected:
    /// Opens the bytes from memory and uses the sound every way a reader allows.
    void exercise(const Bytes& bytes) {
        mmmmBuffer* buffer = _MMMMSA(context, static_cast<std::uint32_t>(bytes.size()), nullptr);
        ASSERT_NE(buffer, nullptr);
        _MMMMSS(context, buffer, bytes.data(), 0,
                static_cast<std::uint16_t>(std::min<std::size_t>(bytes.size(), 65000)));
        mmosObjAttrs a{};
        a.flags = mmosAttrReference;
        a.reference.kind = mmrpKindMemory;
        a.reference.buffer = buffer;
        if (mmosObject* object = _MMOSOC(context, &a)) {
            mmosExtraInfo extra{};
            extra.flags = mmosExtraLength;
            _MMOSOTG(context, object, &extra);
            mmosStreamFormat format{};
            if (_MMOSOST(context, object, &format, 0, mmosReadMode) == mmOk) {
                Bytes piece(4000);
                for (int i = 0; i < 8 && _MMOSOFT(context, object, 1000, piece.data()) == mmOk; ++i) {
                }
                _MMOSOFS(context, object);
            }
            set_text(object, "renamed after damage");
            _MMOSOD(context, object);
        }
        _MMMMSF(context, buffer);
    }

    Bytes seed_file(const Seed& seed) {
        const std::string file = path("seed");
        mmosObject* object = create(file, seed.type, mmosRate22050, seed.data_type, mmosLinear, seed.compression);
        EXPECT_NE(object, nullptr);
        if (!object) return {};
        Bytes samples(1204);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 13);
        EXPECT_EQ(put_all(object, samples, seed.data_type == mmosMono8 ? 1 : 4), mmOk);
        EXPECT_EQ(set_text(object, "seed"), mmOk);
        _MMOSOD(context, object);
        return media_test::read_bytes(file);
    }
};

TEST_P(Readers, DamagedFilesGiveCodesNotCrashes) {
    const std::string type = GetParam();
    std::vector<Seed> seeds = {{GetParam(), mmosMono8, 0}, {GetParam(), mmosStereo16, 0}};
    if (type == "WAVE") seeds.push_back({"WAVE", mmosMono8, 1});
    std::mt19937 random(20240611);
    for (const Seed& seed : seeds) {
        const Bytes original = seed_file(seed);
        ASSERT_FALSE(original.empty());
        exercise(original);
        for (int round = 0; round < rounds_per_seed; ++round) {
            Bytes bytes = original;
            const int damage = static_cast<int>(random() % 4);
            const std::size_t at = random() % std::min<std::size_t>(bytes.size(), 900);
            if (damage == 0) {
                for (int i = 0; i < 4; ++i)
                    bytes[(at + random() % 64) % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
            } else if (damage == 1 && at + 4 <= bytes.size()) {
                const std::uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0xFFFFFFF8, 0xFFFFFFFF, 0x80000000};
                std::uint32_t v = extremes[random() % std::size(extremes)];
                for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
            } else if (damage == 2) {
                bytes.resize(at);
            } else {
                bytes[at] = static_cast<std::uint8_t>(random());
                bytes.resize(bytes.size() - random() % std::min<std::size_t>(bytes.size(), 600));
            }
            exercise(bytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachFormat, Readers, ::testing::Values("AUFF", "AIFC", "AIFF", "WAVE"));

}  // namespace
