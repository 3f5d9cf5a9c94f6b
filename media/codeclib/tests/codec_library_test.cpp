// The codec library through its exported calls: the list and information as callers read them by offset, lookup,
// measuring, one-shot coding against runs of steps, and damaged requests.
#include <codeclib/codeclib.h>
#include <imagelib/imagelib.h>
#include <viewkit/viewkit.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One bit for each data type, so sets of them add up: 0x1800 is both 8-bit types and 0x7800 all
// four.
constexpr int32_t mono8 = 0x0800, stereo8 = 0x1000, mono16 = 0x2000, stereo16 = 0x4000;

// Gives each test a fresh context with the libraries started once, and frees the buffers it made.
// A test that changes the start count must bring it back to one before it ends.
struct CodecLibrary : ::testing::Test {
    yvContext* context = nullptr;
    // Buffers made by buffer_of, freed in TearDown so that tests need not do it.
    std::vector<mmmmBuffer*> buffers;

    void SetUp() override {
        // Lets the tests run without a display; the final 0 keeps a value already set in the
        // environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // A static local runs this once per process, however many tests build the fixture.
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        // The codec library keeps its state in a slot of this library's record, so this start must
        // come before _MMCLST.
        ASSERT_EQ(_MMLSC(context), mmOk);
        ASSERT_EQ(_MMCLST(context, nullptr), mmOk);
    }
    void TearDown() override {
        // The order is the reverse of SetUp: buffers first, then the codec library, whose open
        // start would make _MMLSD fail, then the rest.
        for (mmmmBuffer* b : buffers) _MMMMSF(context, b);
        EXPECT_EQ(_MMCLSD(context), mmOk);
        EXPECT_EQ(_MMLSD(context), mmOk);
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }

    mmmmBuffer* buffer_of(const Bytes& bytes) {
        mmmmBuffer* b = _MMMMSA(context, static_cast<uint32_t>(bytes.size()), nullptr);
        // The copy call takes a 16-bit length, so longer contents go in pieces. An empty vector
        // skips the loop and gives an empty buffer, which codec calls treat as carrying no format
        // record.
        for (std::size_t at = 0; at < bytes.size(); at += 65000) {
            auto n = static_cast<uint16_t>(std::min<std::size_t>(65000, bytes.size() - at));
            EXPECT_EQ(_MMMMSS(context, b, bytes.data() + at, static_cast<uint32_t>(at), n), n);
        }
        buffers.push_back(b);
        return b;
    }
    // `count` is normally the `produced` of the call before; a piece that comes back short fails
    // the test.
    Bytes bytes_of(mmmmBuffer* b, uint32_t count) {
        Bytes bytes(count);
        for (std::size_t at = 0; at < bytes.size(); at += 65000) {
            auto n = static_cast<uint16_t>(std::min<std::size_t>(65000, bytes.size() - at));
            EXPECT_EQ(_MMMMSG(context, b, bytes.data() + at, static_cast<uint32_t>(at), n), n);
        }
        return bytes;
    }
    // With `samples` left at 0, the frames delivered are limited by the coded data alone.
    static mmosCodecRequest request(mmmmBuffer* b, int32_t type, uint32_t offset, uint32_t count,
                                    uint32_t samples = 0) {
        return mmosCodecRequest{mmclRequestWork, b, type, offset, count, samples, 1, 0};
    }
};

/// A WAV-style codec format record for block ADPCM with the seven standard coefficient pairs.
Bytes format_record(uint16_t channels, uint16_t block, uint16_t frames_per_block, uint16_t tag = 2) {
    const int16_t pairs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    Bytes r;
    // Low byte first, whatever the machine's own order; negative values come out in two's
    // complement, so -256 becomes 00 FF.
    auto le16 = [&](int v) {
        r.push_back(static_cast<uint8_t>(v & 0xFF));
        r.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    // The first word is the number of bytes that follow it: 18 on this line, 4 on the next and 28
    // of coefficients make 50. The sample rate and the byte rate are 32-bit fields written as a
    // low and a high word. The final 32 again counts what follows: 4 + 28.
    le16(50), le16(tag), le16(channels), le16(22050), le16(0), le16(11100), le16(0), le16(block), le16(4), le16(32);
    le16(frames_per_block), le16(7);
    for (const auto& p : pairs) le16(p[0]), le16(p[1]);
    return r;
}

/// Unsigned 8-bit samples of two tones, `channels` interleaved.
Bytes tones(std::size_t frames, int channels) {
    // The two tones swing by at most 70 + 30 around 128, so samples stay between 28 and 228 and
    // never clip. The second channel has a different main tone, so mixed-up channels would show as
    // a large error.
    Bytes s;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(
                static_cast<uint8_t>(128 + std::lround(70 * std::sin(0.031 * i * (c + 1)) + 30 * std::sin(0.17 * i))));
    return s;
}

TEST_F(CodecLibrary, ListEntriesLieAtTheOffsetsCallersRead) {
    // The 75 is an arbitrary kind; it must come back in the first four bytes of each entry.
    mmclCodecList* list = _MMCLLC(context, 75, 0, 1);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 2);
    struct Expected {
        int16_t id;
        const char* code;
        const char* description;
        uint32_t types;
    } expected[] = {{0, "NONE", "Uncompressed", 0x7800}, {1, "MSAD", "Block ADPCM, 4 bits a sample", 0x1800}};
    for (int i = 0; i < 2; ++i) {
        // Reads raw bytes instead of fields, as a caller with fixed offsets does, so a shifted
        // field fails here even if the struct's own names still work.
        const auto* e = reinterpret_cast<const uint8_t*>(&list->entries[i]);
        const auto word = [&](int at) { return e[at] | e[at + 1] << 8; };
        const auto dword = [&](int at) { return static_cast<uint32_t>(word(at) | word(at + 2) << 16); };
        // The distance to entry 1 is 288 bytes from entry 0 and 0 from entry 1 itself, which pins
        // the size of an entry.
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&list->entries[1]) - e, (1 - i) * 288);
        EXPECT_EQ(dword(0), 75u);
        EXPECT_EQ(static_cast<int16_t>(word(4)), expected[i].id);
        EXPECT_STREQ(reinterpret_cast<const char*>(e + 6), expected[i].code);
        EXPECT_STREQ(reinterpret_cast<const char*>(e + 11), expected[i].description);
        EXPECT_EQ(dword(268), expected[i].types);
        EXPECT_EQ(word(272), 0);    // neither takes a quality factor
        EXPECT_NE(dword(280), 0u);  // both may be offered
    }
    _MMCLLD(context, list);
}

TEST_F(CodecLibrary, InformationFillsOnlyWhatIsAsked) {
    mmclCodecInfo info;
    // A filler that no expected value contains shows which bytes the call wrote.
    std::memset(&info, 0xEE, sizeof info);
    info.mask = mmclInfoCode | mmclInfoName | mmclInfoDataTypes;
    ASSERT_EQ(_MMCLIG(context, 1, &info), mmOk);
    // `r` views the same record throughout, so it also shows the results of the second call below.
    const auto* r = reinterpret_cast<const uint8_t*>(&info);
    EXPECT_EQ(std::memcmp(r + 6, "MSAD", 4), 0);
    // The length of the 28-letter description, without its closing zero.
    EXPECT_EQ(r[10], 28);
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 11), "Block ADPCM, 4 bits a sample");
    EXPECT_EQ(r[268] | r[269] << 8 | r[270] << 16 | r[271] << 24, 0x1800);
    _MMCLIF(context, &info);

    std::memset(&info, 0xEE, sizeof info);
    info.mask = mmclInfoName;
    ASSERT_EQ(_MMCLIG(context, 0, &info), mmOk);
    EXPECT_EQ(r[6], 0xEE);  // the code was not asked for
    EXPECT_EQ(r[10], 12);
    EXPECT_STREQ(info.name, "Uncompressed");
    EXPECT_EQ(info.data_types, 0xEEEEEEEEu);

    // Valid indexes are 0 and 1, so 2 is the first unknown one.
    EXPECT_EQ(_MMCLIG(context, 2, &info), mmNotFound);
    EXPECT_EQ(_MMCLIG(context, 0, nullptr), mmMissing);
}

TEST_F(CodecLibrary, LookupByCodeAndDataType) {
    struct Case {
        const char* code;
        int32_t type;
        uint16_t index;
    } cases[] = {
        {"MSAD", mono8, 1}, {"MSAD", stereo8, 1},  {"MSAD", -1, 1},    {"MSAD", mono16, 0}, {"MSADX", mono8, 1},
        {"A1SU", mono8, 0}, {"A1AD", stereo16, 0}, {"NONE", mono8, 0}, {"msad", mono8, 0},
    };
    // The table covers the rules of the lookup: four letters are compared, so "MSADX" finds MSAD;
    // case matters; -1 accepts any data type; and "NONE" gives 0 like a miss.
    for (const Case& c : cases) EXPECT_EQ(_MMCLLK(context, c.code, c.type, 0), c.index) << c.code << " " << c.type;
    EXPECT_EQ(_MMCLLK(context, nullptr, mono8, 0), 0);
    // A nonzero last argument is refused even when code and data type match.
    EXPECT_EQ(_MMCLLK(context, "MSAD", mono8, 1), 0);
}

TEST_F(CodecLibrary, MeasureCountsTheFramesOfCodedData) {
    // Measuring looks at sizes only, so zero bytes serve; 2000 of them are enough for the largest
    // count below.
    mmmmBuffer* data = buffer_of(Bytes(2000, 0));
    struct Case {
        uint16_t index;
        int32_t type;
        uint32_t count, samples, frames;
    } cases[] = {
        {0, stereo16, 1000, 0, 250},  {0, mono8, 1000, 600, 600},  // the caller's count when it is smaller
        {0, mono8, 1000, 4000, 1000},                              // never more than the data holds
        {1, mono8, 868, 0, 1688},     // 3 blocks of 500 frames, and 2 + (100 - 7) x 2 in the short one
        {1, stereo8, 1138, 0, 1102},  // 2 blocks of 500, and 2 + (114 - 14) x 2 / 2
        {1, mono8, 5, 0, 0},          // less than a block header
    };
    for (const Case& c : cases) {
        mmosCodecRequest r = request(data, c.type, 0, c.count, c.samples);
        r.flags = mmclRequestMeasure;
        // The mask starts at zero because the call only adds its bit; the comparison below would
        // fail on leftover bits.
        mmclMeasure m{};
        ASSERT_EQ(_MMCLMS(context, c.index, &r, &m), mmOk) << c.count;
        EXPECT_EQ(m.mask, uint32_t{mmclMeasureFrames});
        EXPECT_EQ(m.frames, c.frames) << c.index << " " << c.count;
    }
}

TEST_F(CodecLibrary, StepRunsGiveWhatOneShotGives) {
    struct Form {
        int32_t type;
        int channels;
        Bytes record;  // empty: the standard layout
        uint32_t block, frames_per_block;
    } forms[] = {
        {mono8, 1, format_record(1, 512, 1012), 512, 1012},
        {stereo8, 2, {}, 512, 500},
    };
    // For both layouts: encode at once, encode in pieces and compare, decode at once and compare
    // with the samples, then decode in pieces from two starting frames.
    for (const Form& form : forms) {
        const std::size_t frames = 5000;
        const Bytes samples = tones(frames, form.channels);
        mmmmBuffer* input = buffer_of(samples);

        // The output carries the record in and the code out. An empty record makes an empty buffer
        // and so selects the standard layout.
        mmmmBuffer* whole = buffer_of(form.record);
        mmosCodecRequest r = request(input, form.type, 0, static_cast<uint32_t>(samples.size()), frames);
        uint32_t produced = 0;
        ASSERT_EQ(_MMCLEN(context, 1, &r, whole, &produced), mmOk);
        // Rounds up, since a partial last block is padded: 5000 frames need 5 blocks of 1012, or
        // 2560 bytes, in the first form and 10 blocks of 500, or 5120 bytes, in the second.
        const uint32_t blocks = (frames + form.frames_per_block - 1) / form.frames_per_block;
        ASSERT_EQ(produced, blocks * form.block);
        ASSERT_EQ(_MMMMGS(context, whole), produced);
        const Bytes coded = bytes_of(whole, produced);

        // The sizes cover different ways to cut the input: single bytes that split stereo frames,
        // 7 that fits no block evenly, 1012 that is exactly one mono block, and 10000 that takes
        // everything in one step.
        for (uint32_t chunk : {1u, 7u, 1012u, 4096u, 10000u}) {
            // Every run needs a new output with the record in place, because the first step
            // overwrites it.
            mmmmBuffer* out = buffer_of(form.record);
            uintptr_t state = 0;
            Bytes joined;
            for (uint32_t at = 0, n = 0;; at += n) {
                // Once the input is used up this gives 0, which makes the next call the closing
                // one.
                n = static_cast<uint32_t>(std::min<std::size_t>(chunk, samples.size() - at));
                mmosCodecRequest piece = request(input, form.type, at, n, n);
                // The closing call needs no input, so an empty request must do. In the mono form
                // it delivers the last 952 frames as a padded block; in the stereo form 5000
                // frames fill their blocks exactly and nothing is left.
                if (n == 0) piece = mmosCodecRequest{mmclRequestMeasure, nullptr, 0, 0, 0, 0, 0, 0};
                ASSERT_EQ(_MMCLES(context, &state, 1, &piece, out, &produced, n), mmOk) << chunk << " at " << at;
                const Bytes part = bytes_of(out, produced);
                joined.insert(joined.end(), part.begin(), part.end());
                if (n == 0) break;
                // The run stays open even after steps that only collected input and produced
                // nothing.
                EXPECT_NE(state, 0u);
            }
            EXPECT_EQ(state, 0u);
            EXPECT_EQ(joined, coded) << "encoding in steps of " << chunk;
        }

        mmmmBuffer* coded_buffer = buffer_of(coded);
        mmmmBuffer* decoded = buffer_of(form.record);
        // The limit of `frames` drops the padding: five mono blocks hold 5060 frames, of which
        // 5000 are wanted.
        mmosCodecRequest d = request(coded_buffer, form.type, 0, static_cast<uint32_t>(coded.size()), frames);
        ASSERT_EQ(_MMCLDE(context, 1, &d, decoded, &produced), mmOk);
        ASSERT_EQ(produced, samples.size());
        const Bytes plain = bytes_of(decoded, produced);
        // ADPCM loses detail, so the samples are compared by their average difference and not for
        // equality.
        long long error = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) error += std::abs(plain[i] - samples[i]);
        EXPECT_LT(error / static_cast<long long>(samples.size()), 3) << "the decoded sound follows the samples coded";

        // Frame 777 lies inside a block in both layouts, in the first of 1012 and the second of
        // 500, so decoding has to begin at the block's start and drop the frames before it.
        for (uint32_t first : {0u, 777u}) {
            d.first_frame = first;
            mmmmBuffer* whole_out = buffer_of(form.record);
            ASSERT_EQ(_MMCLDE(context, 1, &d, whole_out, &produced), mmOk);
            const Bytes expected = bytes_of(whole_out, produced);
            // `samples` counts from the start of the data, not from the first frame, so starting
            // at 777 leaves 4223 frames.
            ASSERT_EQ(expected.size(), (frames - first) * form.channels);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), plain.begin() + first * form.channels));
            for (uint32_t chunk : {1u, 333u, 4096u}) {
                mmmmBuffer* out = buffer_of(form.record);
                uintptr_t state = 0;
                Bytes joined;
                // The request stays the same from step to step and the run remembers the position.
                // The step that produces nothing marks the end of the data but does not close the
                // run.
                do {
                    ASSERT_EQ(_MMCLDS(context, &state, 1, &d, out, &produced, chunk * form.channels), mmOk);
                    const Bytes part = bytes_of(out, produced);
                    joined.insert(joined.end(), part.begin(), part.end());
                } while (produced);
                // Closing a decoding run needs neither request nor output.
                ASSERT_EQ(_MMCLDS(context, &state, 1, nullptr, nullptr, &produced, 0), mmOk);
                EXPECT_EQ(state, 0u);
                EXPECT_EQ(joined, expected) << "decoding in steps of " << chunk << " from " << first;
            }
        }
    }
}

TEST_F(CodecLibrary, UncompressedCodecCopiesWholeFrames) {
    const Bytes samples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    mmmmBuffer* input = buffer_of(samples);
    mmmmBuffer* out = buffer_of({});
    // Nine bytes from offset 1 make two whole 4-byte frames, the values 2 to 9; the odd byte with
    // value 10 is not delivered.
    mmosCodecRequest r = request(input, stereo16, 1, 9);
    uint32_t produced = 0;
    ASSERT_EQ(_MMCLEN(context, 0, &r, out, &produced), mmOk);
    EXPECT_EQ(bytes_of(out, produced), (Bytes{2, 3, 4, 5, 6, 7, 8, 9}));
    // Skips one 4-byte frame. The output still holds 8 bytes from encoding, too few to be taken
    // for a format record.
    r.first_frame = 1;
    ASSERT_EQ(_MMCLDE(context, 0, &r, out, &produced), mmOk);
    EXPECT_EQ(bytes_of(out, produced), (Bytes{6, 7, 8, 9}));
}

TEST_F(CodecLibrary, DamagedRequestsGiveCodes) {
    // Fifty bytes, so the first two cases below end just one byte too far: 10 + 41 and 51 + 1 are
    // both beyond 50.
    mmmmBuffer* small = buffer_of(Bytes(50, 0));
    mmmmBuffer* out = buffer_of({});
    uint32_t produced = 0;
    struct Case {
        const char* what;
        uint16_t index;
        mmosCodecRequest request;
        mmStatus status;
    } cases[] = {
        {"input beyond the buffer", 1, request(small, mono8, 10, 41), mmOutOfRange},
        {"offset past the end", 0, request(small, mono8, 51, 1), mmOutOfRange},
        {"offset that wraps", 0, request(small, mono8, 0xFFFFFFF0u, 0x20), mmOutOfRange},
        {"no buffer", 1, request(nullptr, mono8, 0, 5), mmMissing},
        {"unknown codec", 7, request(small, mono8, 0, 50), mmNotFound},
        {"a data type the codec does not take", 1, request(small, mono16, 0, 50), mmBadArgument},
        {"two data types at once", 0, request(small, mono8 | mono16, 0, 50), mmBadArgument},
    };
    // Each case goes through all five calls, which must agree on the status although the step
    // calls check the codec before the input range and the others after it.
    for (const Case& c : cases) {
        EXPECT_EQ(_MMCLEN(context, c.index, &c.request, out, &produced), c.status) << c.what;
        EXPECT_EQ(_MMCLDE(context, c.index, &c.request, out, &produced), c.status) << c.what;
        mmclMeasure m{};
        EXPECT_EQ(_MMCLMS(context, c.index, &c.request, &m), c.status) << c.what;
        // Back to 0 for each case, so both step calls try to open a run.
        uintptr_t state = 0;
        EXPECT_EQ(_MMCLES(context, &state, c.index, &c.request, out, &produced, 5), c.status) << c.what;
        EXPECT_EQ(_MMCLDS(context, &state, c.index, &c.request, out, &produced, 5), c.status) << c.what;
        EXPECT_EQ(state, 0u) << "a failed first step opens no run";
    }

    // A step may not take more than its request holds.
    mmosCodecRequest r = request(small, mono8, 0, 20);
    uintptr_t state = 0;
    // The buffer holds 50 bytes, so it is the request's own count of 20 that refuses 21.
    EXPECT_EQ(_MMCLES(context, &state, 0, &r, out, &produced, 21), mmOutOfRange);

    // Format records that do not fit the data, and coded data that names a predictor there is none of.
    for (const Bytes& record : {format_record(2, 512, 500), format_record(1, 256, 501), format_record(1, 6, 2)}) {
        // The three records fail for different reasons: two channels against mono data, 501 frames
        // where a 256-byte block holds 2 + (256 - 7) x 2 = 500, and a 6-byte block too small for
        // the 7-byte header.
        mmmmBuffer* with_record = buffer_of(record);
        r = request(small, mono8, 0, 50);
        EXPECT_EQ(_MMCLDE(context, 1, &r, with_record, &produced), mmBadArgument);
    }
    Bytes block(256, 0);
    // The first byte of a mono block picks one of the seven coefficient pairs, numbered 0 to 6.
    block[0] = 9;
    mmmmBuffer* damaged = buffer_of(block);
    r = request(damaged, mono8, 0, 256);
    EXPECT_EQ(_MMCLDE(context, 1, &r, out, &produced), mmBadArgument);

    // Runs are told apart from anything else a caller may hand in.
    r = request(small, mono8, 0, 50);
    state = 0;
    ASSERT_EQ(_MMCLDS(context, &state, 1, &r, out, &produced, 10), mmOk);
    // A number near an open run is still not in the library's list, and it must be refused by
    // comparison alone.
    uintptr_t other = state + 8;
    EXPECT_EQ(_MMCLDS(context, &other, 1, &r, out, &produced, 10), mmBadArgument);
    // The open run was started for decoding with codec 1, so neither the encoding call nor codec 0
    // may continue it. These refusals leave the run open for the closing call below.
    EXPECT_EQ(_MMCLES(context, &state, 1, &r, out, &produced, 10), mmBadArgument);
    EXPECT_EQ(_MMCLDS(context, &state, 0, &r, out, &produced, 10), mmBadArgument);
    EXPECT_EQ(_MMCLDS(context, &state, 1, nullptr, nullptr, &produced, 0), mmOk);
    EXPECT_EQ(_MMCLDS(context, &state, 1, nullptr, nullptr, &produced, 0), mmOk);  // nothing open: nothing to end
}

TEST_F(CodecLibrary, StartsAreCountedAndNeedTheSharedRecord) {
    // The flag promises options but the pointer is null. The refusal must not count as a start, or
    // the stops below would not come out even.
    mmclStartRecord without{mmclStartOptions, nullptr};
    EXPECT_EQ(_MMCLST(context, &without), mmMissing);
    mmmmOptions options{};
    mmclStartRecord with{mmclStartOptions, &options};
    // The fixture has started the library once, so this is the second start and two stops are
    // needed.
    ASSERT_EQ(_MMCLST(context, &with), mmOk);
    EXPECT_EQ(_MMLSD(context), mmWrongState);  // the library still holds its field
    // A run left open is ended by the last stop.
    mmmmBuffer* data = buffer_of(Bytes(600, 0x80));
    mmmmBuffer* out = buffer_of({});
    mmosCodecRequest r = request(data, stereo8, 0, 600);
    uintptr_t state = 0;
    uint32_t produced = 0;
    // 600 bytes are 300 stereo frames, less than a block of 500, so the run stays open with its
    // input pending.
    ASSERT_EQ(_MMCLES(context, &state, 1, &r, out, &produced, 600), mmOk);
    // The first stop only lowers the count; the second one deletes the state together with the
    // open run.
    EXPECT_EQ(_MMCLSD(context), mmOk);
    ASSERT_EQ(_MMCLSD(context), mmOk);
    EXPECT_EQ(_MMCLSD(context), mmNotStarted);
    EXPECT_EQ(_MMCLLC(context, 75, 0, 1), nullptr);
    EXPECT_EQ(_MMCLLK(context, "MSAD", mono8, 0), 0);
    // `state` still holds the number of the destroyed run. The missing library state is noticed
    // before that number is looked at.
    EXPECT_EQ(_MMCLES(context, &state, 1, &r, out, &produced, 0), mmNotStarted);
    ASSERT_EQ(_MMCLST(context, nullptr), mmOk);  // for TearDown
}

}  // namespace
