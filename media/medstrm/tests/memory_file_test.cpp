// Streams on segmented buffers and on files: modes, growth, clipping, seeking and what the close reports.
#include "fixture.h"

#include <cstring>

namespace medstrm_test {
namespace {

using MemoryStream = Started;
using FileStream = Started;

TEST_F(MemoryStream, ModesNeedReadOrWriteAndAtMostFiveLetters) {
    mmmmBuffer* buffer = _MMMMSA(context, 10, nullptr);
    mmrpRef ref = memory_ref(buffer);
    // Each refusal is a null stream, with nothing to close. The first three texts lack a leading r
    // or w, and rb+bbb begins well but has six letters.
    for (const char* refused : {"+b", "ab", "", "rb+bbb"})
        EXPECT_EQ(_MMRPO(context, &ref, refused), nullptr) << refused;
    EXPECT_EQ(_MMRPO(context, &ref, nullptr), nullptr);
    EXPECT_EQ(_MMRPO(context, nullptr, "rb"), nullptr);
    mmrpRef no_buffer = memory_ref(nullptr);
    EXPECT_EQ(_MMRPO(context, &no_buffer, "rb"), nullptr);

    // The letters decide what the stream allows.
    uint8_t byte = 1;
    mmrpStream* reading = _MMRPO(context, &ref, "rb");
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(_MMRPW(context, reading, 1, &byte), 0);
    EXPECT_EQ(_MMRPR(context, reading, 1, &byte), 1);
    EXPECT_EQ(_MMRPC(context, reading), mmOk);
    mmrpStream* writing = _MMRPO(context, &ref, "wb");
    ASSERT_NE(writing, nullptr);
    EXPECT_EQ(_MMRPR(context, writing, 1, &byte), 0);
    EXPECT_EQ(_MMRPW(context, writing, 1, &byte), 1);
    EXPECT_EQ(_MMRPC(context, writing), mmOk);
    // Closing a stream leaves the buffer with the test, which opened it twice here and must free
    // it once itself.
    _MMMMSF(context, buffer);
}

// When a write ends past the buffer, the new size is the old size, plus half of it, plus the
// write: 100 + 50 + 150 = 300, after which the 10 bytes end at 160 and fit. From 0 the first write
// gives 0 + 0 + 150 = 150 and the second 150 + 75 + 10 = 235.
TEST_F(MemoryStream, WritesGrowTheBufferByHalfPlusTheWrite) {
    struct Case {
        uint32_t initial;
        std::vector<uint16_t> writes;
        std::vector<uint32_t> sizes;  // the buffer's size after each write
    };
    for (const Case& c : {Case{100, {150, 10}, {300, 300}}, Case{0, {150, 10}, {150, 235}}}) {
        mmmmBuffer* buffer = _MMMMSA(context, c.initial, nullptr);
        mmrpRef ref = memory_ref(buffer);
        mmrpStream* stream = _MMRPO(context, &ref, "wb");
        ASSERT_NE(stream, nullptr);
        std::vector<uint8_t> written;
        for (size_t i = 0; i < c.writes.size(); ++i) {
            std::vector<uint8_t> piece(c.writes[i], static_cast<uint8_t>(0xA0 + i));
            EXPECT_EQ(_MMRPW(context, stream, c.writes[i], piece.data()), c.writes[i]);
            written.insert(written.end(), piece.begin(), piece.end());
            EXPECT_EQ(_MMMMGS(context, buffer), c.sizes[i]) << c.initial << " write " << i;
        }
        // The end of the stream is the end of what was written, 150 + 10 = 160, and not the
        // buffer's size of 300 or 235.
        EXPECT_EQ(_MMRPS(context, stream, 0, mmrpSeekEnd), 1);
        EXPECT_EQ(_MMRPT(context, stream), 160u);
        EXPECT_EQ(_MMRPC(context, stream), mmOk);
        // Not trimmed at the close; the growth past the data reads as zero.
        std::vector<uint8_t> held(_MMMMGS(context, buffer));
        _MMMMSG(context, buffer, held.data(), 0, static_cast<uint16_t>(held.size()));
        EXPECT_TRUE(std::equal(written.begin(), written.end(), held.begin()));
        EXPECT_TRUE(std::all_of(held.begin() + 160, held.end(), [](uint8_t b) { return b == 0; }));
        _MMMMSF(context, buffer);
    }
}

TEST_F(MemoryStream, ReadsStopAtTheDataAndSeeksStayInsideIt) {
    // With the default chunks of 65000 bytes this takes four, three full ones and one of 5000, so
    // copying it has to cross chunk borders.
    std::vector<uint8_t> bytes = payload(200000);
    mmmmBuffer* buffer = _MMMMSA(context, static_cast<uint32_t>(bytes.size()), nullptr);
    mmrpRef ref = memory_ref(buffer);
    mmrpStream* filler = _MMRPO(context, &ref, "wb");
    ASSERT_TRUE(write_all(context, filler, bytes, 65000));
    EXPECT_EQ(_MMMMGS(context, buffer), 200000u);  // filled in place, no growth
    _MMRPC(context, filler);

    mmrpStream* stream = _MMRPO(context, &ref, "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(read_all(context, stream, 777), bytes);
    struct Seek {
        int32_t offset;
        uint16_t origin;
        int result;
        uint32_t position;
    };
    // Starting from 199970 each time.
    for (Seek s : {Seek{1, mmrpSeekEnd, 0, 199970}, Seek{0, mmrpSeekEnd, 1, 200000}, Seek{-200000, mmrpSeekEnd, 1, 0},
                   Seek{-200001, mmrpSeekEnd, 0, 199970}, Seek{-199971, mmrpSeekCurrent, 0, 199970},
                   Seek{30, mmrpSeekCurrent, 1, 200000}, Seek{200001, mmrpSeekStart, 0, 199970},
                   Seek{-1, mmrpSeekStart, 0, 199970}, Seek{5, 3, 0, 199970}}) {
        // A refused seek answers 0 and leaves the position where it was. The end itself is a valid
        // target, since 199970 + 30 = 200000 succeeds, while -199971 would lead to -1 and is
        // refused, as is the unknown origin 3.
        ASSERT_EQ(_MMRPS(context, stream, 199970, mmrpSeekStart), 1);
        EXPECT_EQ(_MMRPS(context, stream, s.offset, s.origin), s.result) << s.offset << " from " << s.origin;
        EXPECT_EQ(_MMRPT(context, stream), s.position) << s.offset << " from " << s.origin;
    }
    _MMRPS(context, stream, 199970, mmrpSeekStart);
    std::vector<uint8_t> tail(100);
    // Only 200000 - 199970 = 30 bytes are left, so the read is cut to them and the next one finds
    // nothing.
    EXPECT_EQ(_MMRPR(context, stream, 100, tail.data()), 30);
    EXPECT_EQ(_MMRPT(context, stream), 200000u);
    EXPECT_EQ(_MMRPR(context, stream, 100, tail.data()), 0);
    _MMRPC(context, stream);

    mmmmBuffer* empty = _MMMMSA(context, 0, nullptr);
    mmrpRef empty_ref = memory_ref(empty);
    mmrpStream* nothing = _MMRPO(context, &empty_ref, "rb");
    EXPECT_EQ(_MMRPR(context, nothing, 100, tail.data()), 0);
    _MMRPC(context, nothing);
    _MMMMSF(context, empty);
    _MMMMSF(context, buffer);
}

TEST_F(FileStream, WritesThenReadsBackTheFileWithItsLength) {
    Folder folder;
    std::string path = (folder.path / "sound file.wav").string();
    std::vector<uint8_t> bytes = payload(200 * 1024);
    mmrpRef ref = file_ref(path);
    mmrpStream* out = _MMRPO(context, &ref, "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(write_all(context, out, bytes, 65000));
    EXPECT_EQ(_MMRPC(context, out), mmOk);
    // The file is compared only after the close, because a buffered stream may hold written bytes
    // until then.
    EXPECT_EQ(read_file(path), bytes);

    mmrpStream* in = _MMRPO(context, &ref, "rb");
    ASSERT_NE(in, nullptr);
    // Seeking to the end and asking for the position is how a reader learns the length; 10 bytes
    // back from there, a request for 64 gets the 10 that are left.
    EXPECT_EQ(_MMRPS(context, in, 0, mmrpSeekEnd), 1);
    EXPECT_EQ(_MMRPT(context, in), bytes.size());
    EXPECT_EQ(_MMRPS(context, in, -10, mmrpSeekCurrent), 1);
    std::vector<uint8_t> tail(64);
    EXPECT_EQ(_MMRPR(context, in, 64, tail.data()), 10);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 10, bytes.end() - 10));
    EXPECT_EQ(_MMRPC(context, in), mmOk);

    std::string missing = (folder.path / "none.wav").string();
    mmrpRef missing_ref = file_ref(missing);
    EXPECT_EQ(_MMRPO(context, &missing_ref, "rb"), nullptr);
}

TEST_F(FileStream, UnbufferedUpdateModeMixesReadsAndWrites) {
    Folder folder;
    std::string path = (folder.path / "mixed.bin").string();
    std::vector<uint8_t> bytes = payload(1000);
    write_file(path, bytes);
    mmrpRef ref = file_ref(path);
    // An array and not a literal, so that the comparison below would show a change the open made
    // to the letters.
    char mode[] = "rn+b";
    mmrpStream* stream = _MMRPO(context, &ref, mode);
    ASSERT_NE(stream, nullptr);
    EXPECT_STREQ(mode, "rn+b");  // the caller's text is left alone
    std::vector<uint8_t> head(10);
    EXPECT_EQ(_MMRPR(context, stream, 10, head.data()), 10);
    const uint8_t patch[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(_MMRPW(context, stream, 5, patch), 5);  // lands at 10, right after the read
    // The write moved the position to 10 + 5 = 15, and reading goes on from there without a seek
    // between: 1000 - 15 = 985 bytes.
    std::vector<uint8_t> rest = read_all(context, stream, 300);
    EXPECT_EQ(rest.size(), 985u);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), bytes.begin() + 15));
    EXPECT_EQ(_MMRPS(context, stream, 0, mmrpSeekEnd), 1);
    EXPECT_EQ(_MMRPW(context, stream, 5, patch), 5);  // appends; the data grows
    EXPECT_EQ(_MMRPS(context, stream, 0, mmrpSeekEnd), 1);
    EXPECT_EQ(_MMRPT(context, stream), 1005u);
    EXPECT_EQ(_MMRPC(context, stream), mmOk);

    std::vector<uint8_t> expected = bytes;
    std::copy(patch, patch + 5, expected.begin() + 10);
    expected.insert(expected.end(), patch, patch + 5);
    EXPECT_EQ(read_file(path), expected);
}

TEST_F(FileStream, MixedReadsWritesAndSeeksMatchAPlainModel) {
    // Pieces below, at and above the buffer's size, in both directions, with seeks inside and outside what was
    // read ahead: every read and the file at the close must agree with a plain copy of the bytes.
    constexpr uint16_t sizes[] = {1, 7, 100, 4096, 64999, 65000, 65535};
    for (const char* mode : {"r+b", "rn+b", "w+b"}) {
        Folder folder;
        std::string path = (folder.path / "mixed.bin").string();
        std::vector<uint8_t> model = payload(300 * 1024);
        write_file(path, model);
        // Opening with w empties the file, so the model must start empty too; both r modes keep
        // the 307200 bytes.
        if (mode[0] == 'w') model.clear();
        mmrpRef ref = file_ref(path);
        mmrpStream* stream = _MMRPO(context, &ref, mode);
        ASSERT_NE(stream, nullptr) << mode;
        uint32_t position = 0;
        // A fixed seed makes each run take the same steps, so the mode and step number in a
        // failure message are enough to repeat it.
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t below) {
            // The low bits of such a generator repeat after short cycles, which is why the lowest
            // 8 are dropped before the remainder is taken.
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % below;
        };
        std::vector<uint8_t> bytes(65535);
        for (int step = 0; step < 600; ++step) {
            uint16_t size = sizes[next(std::size(sizes))];
            switch (next(4)) {
                case 0: {  // read
                    // The position can stand at the end of the model, where 0 bytes are expected;
                    // otherwise the read is cut to what is left. Testing this first also keeps the
                    // unsigned subtraction from wrapping.
                    uint32_t expected = position >= model.size() ? 0 : std::min<uint32_t>(size, model.size() - position);
                    ASSERT_EQ(_MMRPR(context, stream, size, bytes.data()), expected) << mode << " step " << step;
                    ASSERT_TRUE(std::equal(bytes.begin(), bytes.begin() + expected, model.begin() + position))
                        << mode << " step " << step;
                    position += expected;
                    break;
                }
                case 1: {  // write
                    for (uint16_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(next(256));
                    ASSERT_EQ(_MMRPW(context, stream, size, bytes.data()), size) << mode << " step " << step;
                    if (model.size() < position + size) model.resize(position + size);
                    std::copy(bytes.begin(), bytes.begin() + size, model.begin() + position);
                    position += size;
                    break;
                }
                case 2: {  // a short move back or ahead, often inside what was read ahead
                    // The draw of 0 to 2 * size becomes an offset of -size to size: for size 7,
                    // next(15) gives 0 to 14 and the offset is -7 to 7.
                    int32_t offset = static_cast<int32_t>(next(2 * size + 1)) - size;
                    // Worked out in 64 bits so that a move to before the start shows as a negative
                    // number instead of wrapping.
                    int64_t target = int64_t{position} + offset;
                    int expected = target >= 0 && target <= static_cast<int64_t>(model.size()) ? 1 : 0;
                    ASSERT_EQ(_MMRPS(context, stream, offset, mmrpSeekCurrent), expected) << mode << " step " << step;
                    if (expected) position = static_cast<uint32_t>(target);
                    break;
                }
                default: {  // anywhere
                    // The added 1 makes the end itself a possible target. The model cannot pass
                    // 307200 + 600 * 65535 = 39628200 bytes, so the cast to a signed offset never
                    // turns negative.
                    uint32_t target = next(static_cast<uint32_t>(model.size()) + 1);
                    ASSERT_EQ(_MMRPS(context, stream, static_cast<int32_t>(target), mmrpSeekStart), 1);
                    position = target;
                }
            }
            ASSERT_EQ(_MMRPT(context, stream), position);
        }
        EXPECT_EQ(_MMRPC(context, stream), mmOk);
        EXPECT_EQ(read_file(path), model) << mode;
    }
}

TEST_F(FileStream, PositionsReachTheLastOf32BitsAndNoFurther) {
    Folder folder;
    std::string path = (folder.path / "large.bin").string();
    // resize_file works only on a file that exists, so an empty one is made first.
    write_file(path, {});
    std::filesystem::resize_file(path, 0xFFFFFFFFu);  // sparse: takes no room
    mmrpRef ref = file_ref(path);
    mmrpStream* stream = _MMRPO(context, &ref, "r+b");
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(_MMRPS(context, stream, -16, mmrpSeekEnd), 1);
    // 0xFFFFFFFF - 16 = 0xFFFFFFEF. A write of 100 from here is refused whole rather than cut to
    // the 16 bytes that fit, and the position stays, so the write of 16 ends exactly at
    // 0xFFFFFFFF.
    EXPECT_EQ(_MMRPT(context, stream), 0xFFFFFFEFu);
    std::vector<uint8_t> bytes = payload(100);
    EXPECT_EQ(_MMRPW(context, stream, 100, bytes.data()), 0);  // would pass 4 GB
    EXPECT_EQ(_MMRPW(context, stream, 16, bytes.data()), 16);
    EXPECT_EQ(_MMRPT(context, stream), 0xFFFFFFFFu);
    // As a signed number this offset is -17, yet the seek succeeds: from the start, the offset
    // counts as an unsigned 32-bit position.
    ASSERT_EQ(_MMRPS(context, stream, static_cast<int32_t>(0xFFFFFFEFu), mmrpSeekStart), 1);
    std::vector<uint8_t> back(16);
    EXPECT_EQ(_MMRPR(context, stream, 16, back.data()), 16);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), bytes.begin()));
    EXPECT_EQ(_MMRPC(context, stream), mmOk);
    EXPECT_EQ(std::filesystem::file_size(path), 0xFFFFFFFFu);
    // One byte more and the length no longer fits the stream's 32 bits: it is not opened for reading.
    std::filesystem::resize_file(path, 0x100000000u);
    EXPECT_EQ(_MMRPO(context, &ref, "rb"), nullptr);
}

TEST_F(FileStream, AFailedCloseIsReported) {
    // The device takes writes into the buffer and refuses them when they are flushed at the close.
    std::string path = "/dev/full";
    mmrpRef ref = file_ref(path);
    mmrpStream* stream = _MMRPO(context, &ref, "wb");
    ASSERT_NE(stream, nullptr);
    std::vector<uint8_t> bytes = payload(100);
    // The full count here does not mean that the bytes have reached the device, so a writer has to
    // look at what the close answers as well.
    EXPECT_EQ(_MMRPW(context, stream, 100, bytes.data()), 100);
    EXPECT_EQ(_MMRPC(context, stream), mmCallFailed);
}

}  // namespace
}  // namespace medstrm_test
