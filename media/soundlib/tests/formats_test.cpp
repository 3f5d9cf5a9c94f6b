// The four file formats against sox, ffmpeg and libsndfile's tools: what we write they read with the same
// samples, and what they write we read.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "sound_fixture.h"

namespace {

using namespace sound_test;
using media_test::run;
using media_test::shell_word;

// Sample i is first + i * step, narrowed to 16 bits. With the defaults, 1000 samples run from
// -18000 to 18963 and fit. The rise passes 32767 at sample 1373, where 32801 becomes -32735, so
// longer ramps are a sawtooth. Neighbouring samples differ as long as step is not a multiple of
// 65536, so a dropped or shifted sample shows up in a comparison.
std::vector<std::int16_t> ramp(std::size_t count, int step = 37, int first = -18000) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(first + static_cast<int>(i) * step);
    return samples;
}

// One row per format, for a file holding 1000 mono 16-bit frames, which is 2000 bytes of sound. In
// the WAVE, AIFF and AIFC rows size_value is file_size less the 8 bytes of identifier and size, as
// in 2576 - 8 = 2568. In the AUFF row the word at offset 4 tells where the samples begin: 536, and
// 536 + 2000 = 2536.
struct WrittenForm {
    const char* type;
    const char* extension;
    std::uint64_t file_size;
    std::size_t size_field;  // offset of the form or data size field
    std::uint32_t size_value;
    bool big_endian;
    std::uint32_t described_flags;  // what describing the stream format leaves in its flags
};

class Formats : public SoundLibrary {};

// Each format goes through the full round: create and put, check the bytes on disk, let three
// tools decode the file, then reopen it and fetch the samples again. A change to any layout must
// keep the sizes in the table and the tools' results in step.
TEST_F(Formats, ThousandSamplesGiveTheLayoutsAndEveryToolReadsThem) {
    const WrittenForm forms[] = {
        {"WAVE", "wav", 2576, 4, 2568, false, 0},
        {"AUFF", "au", 2536, 4, 536, true, 7},
        {"AIFF", "aff", 2574, 4, 2566, true, 0},
        {"AIFC", "afc", 2846, 4, 2838, true, 0},
    };
    const Bytes samples = le16(ramp(1000));
    for (const WrittenForm& form : forms) {
        SCOPED_TRACE(form.type);
        const std::string file = path(std::string("ramp.") + form.extension);
        mmosObject* object = create(file, form.type, mmosRate8000, mmosMono16);
        ASSERT_NE(object, nullptr);
        // The last argument is the size of a frame in bytes: 1 for 8-bit mono, 2 for 16-bit mono,
        // 4 for 16-bit stereo. It has to match the data type the object was created with.
        ASSERT_EQ(put_all(object, samples, 2), mmOk);
        _MMOSOD(context, object);
        Bytes bytes = media_test::read_bytes(file);
        // This is an assertion because the next check reads a word at a fixed offset, which needs
        // the bytes to be there.
        ASSERT_EQ(bytes.size(), form.file_size);
        EXPECT_EQ(form.big_endian ? be32(bytes, form.size_field) : le32(bytes, form.size_field), form.size_value);
        for (Tool tool : {Tool::sox, Tool::ffmpeg, Tool::sndfile}) {
            SCOPED_TRACE(static_cast<int>(tool));
            auto decoded = decoded_by(tool, file, 16, dir.path() / "decoded.raw");
            ASSERT_TRUE(decoded);
            EXPECT_EQ(*decoded, samples);
        }
        object = open(file);
        ASSERT_NE(object, nullptr);
        // Zeroed first, so the flags compared below can only come from the call: 7 for AUFF and 0
        // for the other three.
        mmosStreamFormat described{};
        ASSERT_EQ(_MMOSODC(context, object, &described), mmOk);
        EXPECT_EQ(described.flags, form.described_flags);
        EXPECT_EQ(described.rate, mmosRate8000);
        EXPECT_EQ(described.data_type, mmosMono16);
        EXPECT_EQ(fetch_all(object, 2), samples);
        _MMOSOD(context, object);
    }
    // The sound chunks' own sizes, as the notes on these formats give them.
    EXPECT_EQ(be32(media_test::read_bytes(path("ramp.aff")), 562), 2008u);
    // A sound chunk counts 8 bytes of offset and block size before its samples, hence 2008 for
    // 2000 bytes of sound. The samples start 12 bytes after the size field: 562 + 12 + 2000 = 2574
    // for AIFF and 834 + 12 + 2000 = 2846 for AIFC, the whole file sizes above.
    EXPECT_EQ(be32(media_test::read_bytes(path("ramp.afc")), 834), 2008u);
}

// An odd number of one-byte frames forces a pad byte between the samples and what follows them.
// The test then shortens the sound in place, so the subject has to survive both the odd length and
// the later cut.
TEST_F(Formats, OddEightBitDataKeepsItsSubjectForTheTools) {
    const std::string file = path("odd.wav");
    mmosObject* object = create(file, "WAVE", mmosRate11025, mmosMono8);
    ASSERT_NE(object, nullptr);
    // Before anything is put the file is already whole: the tools take it as an empty sound.
    EXPECT_EQ(media_test::read_bytes(file).size(), 44u + 532);
    EXPECT_TRUE(run("sndfile-info " + shell_word(file) + " | grep -q 'Frames *: 0'"));
    Bytes samples(999);
    // The step of 7 has no factor in common with 256, so each run of 256 samples holds every byte
    // value once, and a wrong sign conversion cannot go unnoticed.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 7 + 1);
    ASSERT_EQ(put_all(object, samples, 1), mmOk);
    ASSERT_EQ(set_text(object, "harbour bells"), mmOk);
    _MMOSOD(context, object);
    Bytes bytes = media_test::read_bytes(file);
    ASSERT_EQ(bytes.size(), 44u + 999 + 1 + 532);
    EXPECT_EQ(bytes[44 + 999], 0);  // the pad byte
    auto decoded = decoded_by(Tool::sndfile, file, 8, dir.path() / "odd.raw");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, samples);
    const std::string probe = path("probe.txt");
    ASSERT_TRUE(run("(ffprobe -v error -show_entries format_tags -of default=nw=1 " + shell_word(file) + " > " +
                    shell_word(probe) + ")"));
    const Bytes probed = media_test::read_bytes(probe);
    const std::string tags(probed.begin(), probed.end());
    // The whole tag listing is searched, so the check does not depend on the tag name under which
    // ffprobe lists the subject.
    EXPECT_NE(tags.find("harbour bells"), std::string::npos) << tags;
    object = open(file);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(text_of(object), "harbour bells");
    EXPECT_EQ(fetch_all(object, 1), samples);
    // Writing from frame 500 drops what follows, even with nothing put.
    mmosStreamFormat format{};
    // Opening the stream for writing at frame 500 and finishing it with no put in between is what
    // cuts the sound. The length is read only after the stream is finished.
    ASSERT_EQ(_MMOSOST(context, object, &format, 500, mmosWriteMode), mmOk);
    ASSERT_EQ(_MMOSOFS(context, object), mmOk);
    EXPECT_EQ(length(object), 500u);
    _MMOSOD(context, object);
    EXPECT_TRUE(run("sndfile-info " + shell_word(file) + " | grep -q 'Frames *: 500$'"));
    object = open(file);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(text_of(object), "harbour bells");
    // The first 500 samples stay as they were and the subject is still found, although the sound
    // now ends 499 samples earlier.
    EXPECT_EQ(fetch_all(object, 1), Bytes(samples.begin(), samples.begin() + 500));
    _MMOSOD(context, object);
}

// One file made by an outside tool and what we must find in it. The command is a template: $IN may
// be missing, but $OUT must be there, since its position is used without a check.
struct ForeignForm {
    const char* name;
    std::string command;  // $IN raw 16-bit mono little-endian at 11025 Hz, $OUT the file
    const char* type;
    std::int32_t data_type;
    int bits;
};

TEST_F(Formats, FilesTheToolsWriteReadBackExactly) {
    // The odd count of 3001 gives the 8-bit files an odd number of sample bytes. The values run
    // from -16000 to 17000, so they stay far from both limits and rounding to 8 bits cannot
    // overflow.
    const Bytes samples = le16(ramp(3001, 11, -16000));
    const std::string input = path("in.raw");
    write_file(input, samples);
    const std::string sox_in = "sox -t raw -r 11025 -e signed -b 16 -c 1 -L $IN ";
    const std::string ffmpeg_in = "ffmpeg -y -v error -f s16le -ar 11025 -ac 1 -i $IN ";
    // The order of the rows matters: the sndfile rows convert sox.au and sox.wav, which the
    // earlier sox rows leave in the directory. The -D in the 8-bit sox rows turns off dither,
    // whose noise would otherwise be added to the rounding allowed for below.
    const ForeignForm forms[] = {
        {"sox.wav", sox_in + "$OUT", "WAVE", mmosMono16, 16},
        {"sox8.wav", sox_in + "-D -b 8 -e unsigned $OUT", "WAVE", mmosMono8, 8},
        {"sox.au", sox_in + "-t au $OUT", "AUFF", mmosMono16, 16},
        {"sox.aiff", sox_in + "-t aiff $OUT", "AIFF", mmosMono16, 16},
        {"sox8.aiff", sox_in + "-D -b 8 -t aiff $OUT", "AIFF", mmosMono8, 8},
        {"sox.aifc", sox_in + "-t aifc $OUT", "AIFC", mmosMono16, 16},
        {"ffmpeg.wav", ffmpeg_in + "$OUT", "WAVE", mmosMono16, 16},
        {"ffmpeg8.wav", ffmpeg_in + "-c:a pcm_u8 $OUT", "WAVE", mmosMono8, 8},
        {"ffmpeg.au", ffmpeg_in + "-f au $OUT", "AUFF", mmosMono16, 16},
        {"ffmpeg.aiff", ffmpeg_in + "-f aiff $OUT", "AIFF", mmosMono16, 16},
        {"sndfile.wav", "sndfile-convert -pcm16 " + path("sox.au") + " $OUT", "WAVE", mmosMono16, 16},
        {"sndfile.aiff", "sndfile-convert -pcm16 " + path("sox.au") + " $OUT", "AIFF", mmosMono16, 16},
        {"sndfile.au", "sndfile-convert -pcm16 " + path("sox.wav") + " $OUT", "AUFF", mmosMono16, 16},
    };
    for (const ForeignForm& form : forms) {
        SCOPED_TRACE(form.name);
        std::string command = form.command;
        const std::string file = path(form.name);
        // The placeholders are replaced here and not by the shell, so a quoted path goes in and no
        // environment variable is needed. The sndfile rows name their own input, which is why
        // finding no $IN is accepted.
        if (auto in = command.find("$IN"); in != std::string::npos) command.replace(in, 3, shell_word(input));
        command.replace(command.find("$OUT"), 4, shell_word(file));
        ASSERT_TRUE(run(command)) << command;
        mmosObjAttrs attributes = file_attributes(file);
        char type[mmosCodeSize] = {};
        // The type is worked out from the file's attributes before any object is opened, so
        // identification is tested apart from reading.
        ASSERT_EQ(_MMOSOID(context, &attributes, type), mmOk);
        EXPECT_STREQ(type, form.type);
        mmosObject* object = open(file);
        ASSERT_NE(object, nullptr);
        mmosObjAttrs got{};
        // The flags tell _MMOSOG which fields are wanted. The structure starts zeroed, so a field
        // that is not filled in shows up as a mismatch.
        got.flags = mmosAttrRate | mmosAttrDataType;
        _MMOSOG(context, object, &got);
        EXPECT_EQ(got.rate, mmosRate11025);
        // The data type is asserted because it fixes the frame size passed to fetch_all below.
        ASSERT_EQ(got.data_type, form.data_type);
        Bytes expected = samples;
        if (form.bits == 8) {
            expected.clear();
            // The samples are little-endian, so the odd positions hold the high bytes, and taking
            // these rounds down. For example -16000 is 0xC180, whose high byte 0xC1 is -63, while
            // the exact value is -62.5; a tool may store -62 or -63, and both pass.
            for (std::size_t i = 1; i < samples.size(); i += 2) expected.push_back(samples[i]);
            // The tools round to 8 bits; compare within one step.
            Bytes read = fetch_all(object, 1);
            ASSERT_EQ(read.size(), expected.size());
            for (std::size_t i = 0; i < read.size(); ++i)
                ASSERT_LE(std::abs(static_cast<std::int8_t>(read[i]) - static_cast<std::int8_t>(expected[i])), 1) << i;
        } else {
            EXPECT_EQ(fetch_all(object, 2), expected);
        }
        _MMOSOD(context, object);
    }
}

// Fetching from a mu-law file gives the stored codes, one byte a frame, with no expansion. Only a
// copy into a linear 16-bit sound turns them into linear samples.
TEST_F(Formats, MuLawAuIsDeliveredAsStoredAndCopiesToLinear) {
    const Bytes samples = le16(ramp(800, 41, -16000));
    write_file(path("in.raw"), samples);
    const std::string file = path("mulaw.au");
    ASSERT_TRUE(run("sox -t raw -r 8000 -e signed -b 16 -c 1 -L " + shell_word(path("in.raw")) + " -e u-law " +
                    shell_word(file)));
    // With no encoding given for the output, sox keeps that of its input, so codes.raw holds the
    // bare mu-law bytes of the file without its header.
    ASSERT_TRUE(run("sox " + shell_word(file) + " -t raw " + shell_word(path("codes.raw"))));
    mmosObject* object = open(file);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(fetch_all(object, 1), media_test::read_bytes(path("codes.raw")));
    mmosObject* copy = create(path("linear.wav"), "WAVE", mmosRate8000, mmosMono16);
    ASSERT_NE(copy, nullptr);
    // After the two objects come the first source frame, the number of frames and the destination
    // frame. A count of 0xFFFFFFFF stands for everything up to the end of the source.
    ASSERT_EQ(_MMOSCP(context, copy, object, 0, 0xFFFFFFFFu, 0), mmOk);
    Bytes linear = fetch_all(copy, 2);
    // 800 one-byte codes become 800 two-byte samples at the same rate.
    ASSERT_EQ(linear.size(), 1600u);
    // Mu-law 0x00 is the most negative code: -126 a step of 256.
    const Bytes codes = media_test::read_bytes(path("codes.raw"));
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == 0x00) {
            EXPECT_EQ(linear[2 * i + 1], 0x82);
        }
    _MMOSOD(context, copy);
    _MMOSOD(context, object);
}

// Files made by sox have no space set aside for a long name, so storing one changes where things
// lie in the file. The offsets and sizes in the header must then follow, or the tools would read
// the samples from the wrong place.
TEST_F(Formats, NamesGrowingOnForeignFilesMoveTheData) {
    const Bytes samples = le16(ramp(2000, 13));
    write_file(path("in.raw"), samples);
    const std::string text(600, 'n');
    for (const char* name : {"grow.aiff", "grow.au", "grow.wav", "grow.aifc"}) {
        SCOPED_TRACE(name);
        const std::string file = path(name);
        ASSERT_TRUE(
            run("sox -t raw -r 22050 -e signed -b 16 -c 1 -L " + shell_word(path("in.raw")) + " " + shell_word(file)));
        mmosObject* object = open(file);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(set_text(object, text), mmOk);
        // A name holds at most 511 characters and the rest is dropped without an error. The cut
        // already shows on the open object and is checked again after reopening, so memory and
        // file must agree.
        EXPECT_EQ(text_of(object), text.substr(0, 511));
        _MMOSOD(context, object);
        for (Tool tool : {Tool::sox, Tool::ffmpeg, Tool::sndfile}) {
            auto decoded = decoded_by(tool, file, 16, dir.path() / "grow.raw");
            ASSERT_TRUE(decoded);
            EXPECT_EQ(*decoded, samples);
        }
        object = open(file);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(text_of(object), text.substr(0, 511));
        EXPECT_EQ(fetch_all(object, 2), samples);
        _MMOSOD(context, object);
    }
}

/// The body of the first RIFF chunk with that identifier, as text; empty when there is none.
std::string riff_chunk(const Bytes& file, const char* id) {
    // The walk starts at 12, behind "RIFF", the size and the form type. Each step passes the
    // 8-byte chunk header, the body and a pad byte when the size is odd: a 16-byte format chunk at
    // 12 leads to 36. It stops when fewer than 8 bytes are left, and a body said to run past the
    // end is cut at the end of the file.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t size = le32(file, at + 4);
        if (std::memcmp(file.data() + at, id, 4) == 0)
            return std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                               file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), at + 8 + size)));
        at += 8 + size + size % 2;
    }
    return {};
}

/// An 8-bit mono AIFC file of four samples with that compression type and name.
Bytes aifc_file(const char* code, const std::string& name) {
    // The first 18 bytes are one channel, 4 frames, 8 bits and the rate as an 80-bit extended
    // number. The exponent 0x400C is 13 above the bias 0x3FFF, and the mantissa 0xAC44 is 44100
    // with its top bit counting as 1, so the rate is 44100 / 32768 * 8192 = 11025 Hz. The type
    // code and the name, led by its length byte, come after that.
    Bytes comm = {0, 1, 0, 0, 0, 4, 0, 8, 0x40, 0x0C, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    comm.insert(comm.end(), code, code + 4);
    comm.push_back(static_cast<std::uint8_t>(name.size()));
    comm.insert(comm.end(), name.begin(), name.end());
    // The chunk size is written into a single byte, so the name must stay short enough for the
    // body, 23 bytes plus the name, not to exceed 255.
    const Bytes head = {'F', 'O', 'R', 'M', 0,    0,    0,    0,
                        'A', 'I', 'F', 'C', 'F',  'V',  'E',  'R',
                        0,   0,   0,   4,   0xA2, 0x80, 0x51, 0x40,
                        'C', 'O', 'M', 'M', 0,    0,    0,    static_cast<std::uint8_t>(comm.size())};
    // The size of 12 is 8 bytes of zero offset and block size plus the four samples. Their values
    // lie around the middle and at the bottom of the byte range, so signed and offset-binary
    // readings give different results.
    const Bytes sound = {'S', 'S', 'N', 'D', 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x81, 0x7F, 0x00};
    Bytes file;
    for (const Bytes* part : {&head, static_cast<const Bytes*>(&comm), &sound})
        for (std::uint8_t byte : *part) file.push_back(byte);
    return file;
}

TEST_F(Formats, AifcFilesOfCodecsNotOfferedDoNotOpen) {
    // The codec library has none of the AIFC codecs; its block ADPCM is a WAV coding that AIFC does not list.
    for (const char* code : {"ULWS", "TWOS", "LINS", "LIN2", "LI2S", "A1SU", "A1AD", "ADPC", "MSAD", "sowt"}) {
        write_file(path("coded.aifc"), aifc_file(code, "some codec"));
        EXPECT_EQ(open(path("coded.aifc")), nullptr) << code;
    }
    // The same hand-built layout opens with type "NONE", which shows that the refusals above are
    // due to the compression type. With this name the samples come back exactly as stored.
    write_file(path("coded.aifc"), aifc_file("NONE", "not compressed"));
    mmosObject* object = open(path("coded.aifc"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(fetch_all(object, 1), (Bytes{0x80, 0x81, 0x7F, 0x00}));
    _MMOSOD(context, object);
}

// The compression name decides how the bytes are read. The same four samples came back unchanged
// under "not compressed", but here 0x80 is taken as silence. The name of the sound is a separate
// text, and replacing it must leave the compression name alone, or the samples would change their
// meaning on the next open.
TEST_F(Formats, AnAifcFileKeepsItsSampleClassWhenNamed) {
    // An 8-bit AIFC file of offset-binary samples, named the way such files are: "NONE", "Linear Uncompressed".
    const Bytes file = aifc_file("NONE", "Linear Uncompressed");
    write_file(path("class.aifc"), file);
    mmosObject* object = open(path("class.aifc"));
    ASSERT_NE(object, nullptr);
    // Each stored byte less 0x80, modulo 256: 0x80, 0x81, 0x7F, 0x00 become 0x00, 0x01, 0xFF,
    // 0x80.
    const Bytes linear = {0x00, 0x01, 0xFF, 0x80};
    EXPECT_EQ(fetch_all(object, 1), linear);
    ASSERT_EQ(set_text(object, "a longer name than before"), mmOk);
    _MMOSOD(context, object);
    object = open(path("class.aifc"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(fetch_all(object, 1), linear);
    EXPECT_EQ(text_of(object), "a longer name than before");
    _MMOSOD(context, object);
}

TEST_F(Formats, AuFilesAreCutAndPatchedWhole) {
    // Emptying a sound cuts the file, so the old samples do not come back as "size from the file length".
    const std::string file = path("empty.au");
    mmosObject* object = create(file, "AUFF", mmosRate8000, mmosMono16);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(put_all(object, le16(ramp(500)), 2), mmOk);
    mmosStreamFormat format{};
    ASSERT_EQ(_MMOSOST(context, object, &format, 0, mmosWriteMode), mmOk);
    std::uint8_t nothing = 0;
    // A put of no frames must be accepted and must add nothing. It still gets a valid pointer.
    ASSERT_EQ(_MMOSOPT(context, object, 0, &nothing), mmOk);
    ASSERT_EQ(_MMOSOFS(context, object), mmOk);
    _MMOSOD(context, object);
    // 536 bytes is the header alone, with all 1000 bytes of old samples gone from the disk and not
    // just left out of the size field.
    EXPECT_EQ(media_test::read_bytes(file).size(), 536u);
    object = open(file);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(length(object), 0u);
    // Recording a new form into the empty sound writes every field of the header.
    mmosObjAttrs form{};
    // Only the fields named in the flags are meant to be set, so rate and data type both need
    // their flag here.
    form.flags = mmosAttrRate | mmosAttrDataType;
    form.rate = mmosRate22050;
    form.data_type = mmosStereo16;
    ASSERT_EQ(_MMOSOS(context, object, &form), mmOk);
    // The 400 samples are taken as 200 interleaved stereo frames of 4 bytes each, which makes the
    // 800 bytes found in the header below.
    ASSERT_EQ(put_all(object, le16(ramp(400)), 4), mmOk);
    _MMOSOD(context, object);
    Bytes bytes = media_test::read_bytes(file);
    EXPECT_EQ(be32(bytes, 8), 800u);
    // The header words from offset 8 on are the data size, encoding, rate and channel count.
    // Encoding 3 is 16-bit linear and encoding 1, further down, is 8-bit mu-law.
    EXPECT_EQ(be32(bytes, 12), 3u);
    EXPECT_EQ(be32(bytes, 16), 22050u);
    EXPECT_EQ(be32(bytes, 20), 2u);
    auto decoded = decoded_by(Tool::sox, file, 16, dir.path() / "au.raw");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, le16(ramp(400)));

    // A mu-law sound whose data type is still open has no encoding in its header until the samples come.
    const std::string law = path("law.au");
    object = create(law, "AUFF", mmosRate8000, mmosUnspecified, mmosMuLaw);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(be32(media_test::read_bytes(law), 12), 0u);
    EXPECT_EQ(be32(media_test::read_bytes(law), 20), 0u);
    mmosObjAttrs eight{};
    eight.flags = mmosAttrDataType;
    eight.data_type = mmosMono8;
    // The data type has to be settled before the first put, since it gives the frame size and the
    // channel count that the header lacks so far.
    ASSERT_EQ(_MMOSOS(context, object, &eight), mmOk);
    ASSERT_EQ(put_all(object, Bytes(100, 0xFF), 1), mmOk);
    _MMOSOD(context, object);
    bytes = media_test::read_bytes(law);
    EXPECT_EQ(be32(bytes, 12), 1u);
    EXPECT_EQ(be32(bytes, 20), 1u);
    EXPECT_TRUE(run("soxi -e " + shell_word(law) + " | grep -q u-law")) << "soxi reads it as mu-law";

    // A data size of 0 in the header means "up to the end of the file".
    bytes[8] = bytes[9] = bytes[10] = bytes[11] = 0;
    write_file(path("unsized.au"), bytes);
    object = open(path("unsized.au"));
    ASSERT_NE(object, nullptr);
    // All 100 samples are found without a stated size, by counting from the start of the samples
    // to the end of the file.
    EXPECT_EQ(length(object), 100u);
    _MMOSOD(context, object);
}

// Creating a sound in a form its format cannot hold is refused before the file is touched.
TEST_F(Formats, ARefusedCreationLeavesTheFileAlone) {
    write_file(path("in.raw"), le16(ramp(200)));
    const std::string in = "sox -t raw -r 11025 -e signed -b 16 -c 1 -L " + shell_word(path("in.raw")) + " ";
    const struct {
        const char* type;
        const char* name;
    } forms[] = {{"WAVE", "kept.wav"}, {"AUFF", "kept.au"}, {"AIFF", "kept.aiff"}, {"AIFC", "kept.aifc"}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.type);
        ASSERT_TRUE(run(in + shell_word(path(form.name))));
        const Bytes before = media_test::read_bytes(path(form.name));
        const std::uint16_t no_such_compression = 9;
        // The files made by sox hold real sounds, so a creation that emptied the file before
        // checking the compression would show in the byte comparison that follows.
        EXPECT_EQ(create(path(form.name), form.type, mmosRate11025, mmosMono16, mmosLinear, no_such_compression),
                  nullptr);
        EXPECT_EQ(media_test::read_bytes(path(form.name)), before);
    }
}

// A copy checks its ranges before it writes: a refusal must leave the destination as it was, byte
// for byte.
TEST_F(Formats, ARefusedCopyChangesNothing) {
    mmosObject* source = create(path("source.wav"), "WAVE", mmosRate11025, mmosMono16);
    mmosObject* destination = create(path("destination.wav"), "WAVE", mmosRate11025, mmosMono16);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    ASSERT_EQ(put_all(source, le16(ramp(100)), 2), mmOk);
    ASSERT_EQ(put_all(destination, le16(ramp(300)), 2), mmOk);
    const Bytes before = media_test::read_bytes(path("destination.wav"));
    // The source has 100 frames and the destination 300. The three calls ask for one frame too
    // many, start right at the end of the source, and start one frame beyond the end of the
    // destination, which would leave a gap. An explicit count is not shortened to fit; only
    // 0xFFFFFFFF means as many as there are.
    EXPECT_EQ(_MMOSCP(context, destination, source, 0, 101, 0), mmWrongState);
    EXPECT_EQ(_MMOSCP(context, destination, source, 100, 1, 0), mmWrongState);
    EXPECT_EQ(_MMOSCP(context, destination, source, 0, 10, 301), mmWrongState);
    EXPECT_EQ(media_test::read_bytes(path("destination.wav")), before);
    _MMOSOD(context, source);
    _MMOSOD(context, destination);
}

struct OpenForm {
    const char* source;  // made by sox
    const char* type;
    std::int32_t rate, data_type, encoding;  // -1: left to the copy, as the export dialog's automatic choice
    const char* soxi;                        // rate, channels, bits, encoding, samples
    const char* sndfile_format;
};

// Whatever the destination leaves unspecified is filled in by the copy from the source, and
// whatever it does specify wins. The result is read back with two tools, so the header and the
// samples have to tell the same story.
TEST_F(Formats, ADestinationLeftOpenTakesTheSourceForm) {
    ASSERT_TRUE(run("sox -n -r 22050 -c 2 -b 16 " + shell_word(path("stereo.wav")) + " synth 0.1 sine 440"));
    ASSERT_TRUE(run("sox -n -r 8000 -c 1 -e u-law " + shell_word(path("mulaw.au")) + " synth 0.1 sine 300"));
    constexpr std::int32_t automatic = mmosUnspecified;
    // The sources last 0.1 seconds: 2205 frames at 22050 Hz and 800 at 8000 Hz. A change of rate
    // scales the count, as 2205 * 8000 / 22050 = 800. In the last column the upper half is the
    // container, 0x0003 in the AUFF rows and 0x0001 in the WAVE rows, and the lower half is the
    // sample coding.
    const OpenForm cases[] = {
        {"stereo.wav", "AUFF", automatic, automatic, automatic, "22050 2 16 Signed Integer PCM 2205", "0x00030002"},
        {"stereo.wav", "WAVE", automatic, automatic, automatic, "22050 2 16 Signed Integer PCM 2205", "0x00010002"},
        {"stereo.wav", "AUFF", mmosRate8000, automatic, automatic, "8000 2 16 Signed Integer PCM 800", "0x00030002"},
        {"stereo.wav", "AUFF", automatic, mmosMono8, automatic, "22050 1 8 Signed Integer PCM 2205", "0x00030001"},
        // Mu-law holds 8 bits: the source's channels, in 8 bits.
        {"stereo.wav", "AUFF", automatic, automatic, mmosMuLaw, "22050 2 8 u-law 2205", "0x00030010"},
        {"mulaw.au", "AUFF", automatic, automatic, automatic, "8000 1 8 u-law 800", "0x00030010"},
        {"mulaw.au", "AUFF", automatic, mmosStereo8, automatic, "8000 2 8 u-law 800", "0x00030010"},
        // WAV holds no mu-law: the samples arrive linear.
        {"mulaw.au", "WAVE", automatic, automatic, automatic, "8000 1 8 Unsigned Integer PCM 800", "0x00010005"},
    };
    auto report = [&](const std::string& command) {
        const std::string out = path("report.txt");
        // This check does not stop the test, because the fatal form of the macro cannot be used in
        // a function that returns a value.
        EXPECT_TRUE(run("(" + command + " > " + shell_word(out) + ")"));
        const Bytes bytes = media_test::read_bytes(out);
        std::string text(bytes.begin(), bytes.end());
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // Each tool prints one value a line. Once the trailing newlines are gone, the remaining
        // ones become spaces, so several answers compare as a single string.
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    };
    int serial = 0;
    for (const OpenForm& c : cases) {
        // The serial number gives each case a file of its own, since several rows share the same
        // source and type.
        const std::string file = path("copy" + std::to_string(++serial) + (c.type[0] == 'W' ? ".wav" : ".au"));
        SCOPED_TRACE(file + " from " + c.source);
        mmosObject* source = open(path(c.source));
        ASSERT_NE(source, nullptr);
        mmosObject* destination = create(file, c.type, c.rate, c.data_type, c.encoding);
        ASSERT_NE(destination, nullptr);
        EXPECT_EQ(_MMOSCP(context, destination, source, 0, 0xFFFFFFFFu, 0), mmOk);
        _MMOSOD(context, destination);
        _MMOSOD(context, source);
        const std::string word = shell_word(file);
        // The options are asked in the order in which the expected string lists its values: rate,
        // channels, bits, encoding, samples.
        EXPECT_EQ(report("for o in -r -c -b -e -s; do soxi $o " + word + "; done"), c.soxi);
        EXPECT_EQ(report("sndfile-info " + word + " | sed -n 's/^Format *: //p'"), c.sndfile_format);
    }
}

// The source name is set on the open object and never read back from disk by the test; the copy
// has to carry it into the other format along with the samples, while also halving the rate.
TEST_F(Formats, AiffNameBecomesTheWavSubjectOfACopy) {
    write_file(path("in.raw"), le16(ramp(4410)));
    ASSERT_TRUE(run("sox -t raw -r 44100 -e signed -b 16 -c 1 -L " + shell_word(path("in.raw")) + " " +
                    shell_word(path("named.aiff"))));
    mmosObject* source = open(path("named.aiff"));
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(set_text(source, "tide tables"), mmOk);
    mmosObject* destination = create(path("half.wav"), "WAVE", mmosRate22050, mmosMono16);
    ASSERT_NE(destination, nullptr);
    ASSERT_EQ(_MMOSCP(context, destination, source, 0, 0xFFFFFFFFu, 0), mmOk);
    // The length is in bytes, not frames: halving the rate leaves 2205 of the 4410 frames, at 2
    // bytes each. That it equals the source's frame count is a coincidence.
    EXPECT_EQ(length(destination), 4410u);
    Bytes half = fetch_all(destination, 2);
    Bytes whole = le16(ramp(4410));
    // The rate is halved by dropping frames, without averaging or filtering. For i = 3, the low
    // byte at half[6] must be the one at whole[12], which is source frame 6. Smoothing added to
    // the conversion would break this check.
    for (std::size_t i = 0; i < 2205; ++i) ASSERT_EQ(half[2 * i], whole[4 * i]) << i;  // every other frame
    _MMOSOD(context, destination);
    _MMOSOD(context, source);
    ASSERT_TRUE(run("(ffprobe -v error -show_entries format_tags -of default=nw=1 " + shell_word(path("half.wav")) +
                    " > " + shell_word(path("tags.txt")) + ")"));
    Bytes tags = media_test::read_bytes(path("tags.txt"));
    EXPECT_NE(std::string(tags.begin(), tags.end()).find("tide tables"), std::string::npos);
}

// Opening gives null for forms the library does not deliver: 24 and 32-bit samples, mu-law inside
// a WAV file and a rate of 96000 Hz. Mu-law is refused because of the container, as the same
// coding opens from an AU file.
TEST_F(Formats, UnreadableFormsAreRefused) {
    write_file(path("in.raw"), le16(ramp(1000)));
    const std::string in = "sox -t raw -r 11025 -e signed -b 16 -c 1 -L " + shell_word(path("in.raw")) + " ";
    for (const std::string& made :
         {in + "-b 24 " + shell_word(path("deep.wav")), in + "-b 32 " + shell_word(path("wide.wav")),
          in + "-b 24 " + shell_word(path("deep.aiff")), in + "-e u-law " + shell_word(path("law.wav")),
          in + "-r 96000 " + shell_word(path("fast.wav")), in + "-b 24 " + shell_word(path("deep.au"))}) {
        ASSERT_TRUE(run(made)) << made;
    }
    for (const char* name : {"deep.wav", "wide.wav", "deep.aiff", "law.wav", "fast.wav", "deep.au"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(open(path(name)), nullptr);
    }
    // PCM with an 18-byte format chunk is ordinary and reads.
    Bytes wav = {'R', 'I', 'F', 'F', 42,  0,   0,   0,    'W',  'A', 'V', 'E',  'f',  'm',  't',  ' ', 18,
                 0,   0,   0,   1,   0,   1,   0,   0x11, 0x2B, 0,   0,   0x11, 0x2B, 0,    0,    1,   0,
                 8,   0,   0,   0,   'd', 'a', 't', 'a',  4,    0,   0,   0,    0x80, 0x81, 0x7F, 0x00};
    write_file(path("eighteen.wav"), wav);
    mmosObject* object = open(path("eighteen.wav"));
    ASSERT_NE(object, nullptr);
    // 8-bit WAV samples are stored offset by 0x80 but delivered signed, so the stored silence 0x80
    // comes back as 0x00.
    EXPECT_EQ(fetch_all(object, 1), (Bytes{0x00, 0x01, 0xFF, 0x80}));
    _MMOSOD(context, object);
    // An "INFO" list whose subject item follows the list's own end still gives the subject.
    Bytes listed(wav.begin(), wav.end());
    listed[16] = 16;  // the same file with a plain 16-byte format chunk
    // The two bytes at 36 are the extension length that made the format chunk 18 bytes long: 12
    // for the form header, 8 for the chunk header and 16 for the plain fields come before them.
    listed.erase(listed.begin() + 36, listed.begin() + 38);
    // The list states a size of 4, which covers only the word "INFO", so the subject item stands
    // behind it like a chunk of its own. The item's size of 4 includes the closing zero, which is
    // not part of the text.
    for (std::uint8_t byte :
         Bytes{'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O', 'I', 'S', 'B', 'J', 4, 0, 0, 0, 'b', 'e', 'l', 0})
        listed.push_back(byte);
    write_file(path("listed.wav"), listed);
    object = open(path("listed.wav"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(text_of(object), "bel");
    _MMOSOD(context, object);
}

// The headers still promise 2000 bytes of samples while the file holds fewer. The sound must open
// with what is really there, rounded down to whole frames.
TEST_F(Formats, FilesCutShortAreReadUpToTheirEnd) {
    write_file(path("in.raw"), le16(ramp(1000)));
    const std::string in = "sox -t raw -r 11025 -e signed -b 16 -c 1 -L " + shell_word(path("in.raw")) + " ";
    for (const char* name : {"cut.wav", "cut.au", "cut.aiff", "cut.aifc"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(run(in + shell_word(path(name))));
        for (std::uintmax_t cut : {100u, 101u}) {  // 50 frames, and 50 and a half
            // One name serves all formats and both cuts, so the previous copy has to be
            // overwritten. The name has no extension and therefore gives no hint of the format.
            std::filesystem::copy_file(path(name), path("short"), std::filesystem::copy_options::overwrite_existing);
            std::filesystem::resize_file(path("short"), std::filesystem::file_size(path(name)) - cut);
            mmosObject* object = open(path("short"));
            ASSERT_NE(object, nullptr);
            const Bytes all = le16(ramp(1000));
            // Dividing and multiplying by 2 drops a lone half sample: a cut of 100 leaves 1900
            // bytes, and a cut of 101 leaves 1899, of which 1898 count.
            const std::uint32_t left = static_cast<std::uint32_t>(2000 - cut) / 2 * 2;  // whole frames
            EXPECT_EQ(length(object), left) << "up to the end of the file";
            EXPECT_EQ(fetch_all(object, 2), Bytes(all.begin(), all.begin() + left));
            _MMOSOD(context, object);
        }
    }
}

TEST_F(Formats, AiffHeadersThatAreRefused) {
    ASSERT_TRUE(run("sox -n -r 32000 -c 1 -b 16 " + shell_word(path("rate.aiff")) + " synth 0.01 sine 440"));
    // The untouched file must open first, so that the refusal below can be laid to the one bit
    // that is changed.
    mmosObject* good = open(path("rate.aiff"));
    ASSERT_NE(good, nullptr);
    _MMOSOD(context, good);
    Bytes bytes = media_test::read_bytes(path("rate.aiff"));
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t comm = text.find("COMM");
    ASSERT_NE(comm, std::string::npos);
    // The first 8 skips the chunk's identifier and size, the second the 2 + 4 + 2 bytes of
    // channels, frames and bits. The byte reached holds the sign in its top bit.
    bytes[comm + 8 + 8] |= 0x80;  // the sign of the 80-bit rate after channels, frames and bits
    write_file(path("negative.aiff"), bytes);
    EXPECT_EQ(open(path("negative.aiff")), nullptr) << "a negative rate";

    // A sound chunk before a "COMM" of no frames: the chunks seen are never exactly those required.
    const Bytes no_frames = {'C', 'O', 'M',  'M',  0,    0,    0, 18, 0, 1, 0, 0, 0, 0,
                             0,   16,  0x40, 0x0C, 0xAC, 0x44, 0, 0,  0, 0, 0, 0};  // mono, 0 frames, 16 bits, 11025 Hz
    const Bytes ssnd = {'S', 'S', 'N', 'D', 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0};
    auto form = [](const Bytes& first, const Bytes& second) {
        Bytes file = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'A', 'I', 'F', 'F'};
        file.insert(file.end(), first.begin(), first.end());
        file.insert(file.end(), second.begin(), second.end());
        // A single byte is enough for the form size: 12 + 26 + 16 = 54 bytes in the file, less 8,
        // gives 46.
        file[7] = static_cast<std::uint8_t>(file.size() - 8);
        return file;
    };
    write_file(path("comm-first.aiff"), form(no_frames, ssnd));
    mmosObject* object = open(path("comm-first.aiff"));
    ASSERT_NE(object, nullptr) << "the usual order";
    EXPECT_EQ(length(object), 0u);
    _MMOSOD(context, object);
    // The same two chunks in the other order, so only their order can be the cause of the refusal.
    write_file(path("sound-first.aiff"), form(ssnd, no_frames));
    EXPECT_EQ(open(path("sound-first.aiff")), nullptr) << "the sound chunk first";
}

// Covers block ADPCM in three ways: reading what sox coded, writing our own, and renaming a coded
// file without touching its blocks. Samples decoded in the first part serve as input and reference
// for the others.
TEST_F(Formats, BlockAdpcmReadsAsSoxDecodesIt) {
    write_file(path("in.raw"), le16(ramp(5000, 7, -17000)));
    const std::string file = path("adpcm.wav");
    ASSERT_TRUE(run("sox -t raw -r 11025 -e signed -b 16 -c 1 -L " + shell_word(path("in.raw")) + " -e ms-adpcm " +
                    shell_word(file)));
    auto reference = decoded_by(Tool::sox, file, 16, dir.path() / "adpcm.raw");
    ASSERT_TRUE(reference);
    mmosObject* object = open(file);
    ASSERT_NE(object, nullptr);
    mmosObjAttrs got{};
    got.flags = mmosAttrDataType | mmosAttrCompression;
    _MMOSOG(context, object, &got);
    // The coded sound presents itself as 8-bit mono, with the compression reported separately, so
    // a caller fetches one byte a frame and never sees the coded blocks.
    EXPECT_EQ(got.data_type, mmosMono8);
    EXPECT_EQ(got.compression, 1);
    Bytes ours = fetch_all(object, 1);
    ASSERT_EQ(ours.size(), reference->size() / 2);
    // Our byte must equal the high byte of sox's 16-bit sample exactly. The decoder therefore cuts
    // off the low byte; rounding it would fail here.
    for (std::size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], (*reference)[2 * i + 1]) << i;
    _MMOSOD(context, object);

    // What we write in that form, sox decodes to the 8-bit samples we put, within the codec's error.
    mmosObject* written = create(path("ours.wav"), "WAVE", mmosRate11025, mmosMono8, mmosLinear, 1);
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(put_all(written, Bytes(ours), 1), mmOk);
    _MMOSOD(context, written);
    // A compression chosen after creation reaches the file too.
    mmosObject* later = create(path("later.wav"), "WAVE", mmosRate11025, mmosMono8);
    ASSERT_NE(later, nullptr);
    mmosObjAttrs chosen{};
    chosen.flags = mmosAttrCompression;
    chosen.compression = 1;
    // The compression is chosen before the first put, and the result must be the same file, byte
    // for byte, as when it is given at creation.
    ASSERT_EQ(_MMOSOS(context, later, &chosen), mmOk);
    ASSERT_EQ(put_all(later, Bytes(ours), 1), mmOk);
    _MMOSOD(context, later);
    const Bytes later_bytes = media_test::read_bytes(path("later.wav"));
    ASSERT_GT(later_bytes.size(), 22u);
    // The tag is the first field of the format chunk: 12 bytes of form header and 8 of chunk
    // header precede it.
    EXPECT_EQ(later_bytes[20], 2);  // the format tag of block ADPCM
    EXPECT_EQ(media_test::read_bytes(path("ours.wav")), later_bytes);

    // A new subject moves the coded samples as sox wrote them, in sox's block layout, instead of coding them again.
    std::filesystem::copy_file(file, path("named.wav"));
    mmosObject* named = open(path("named.wav"));
    ASSERT_NE(named, nullptr);
    ASSERT_EQ(set_text(named, "a subject for the coded sound"), mmOk);
    _MMOSOD(context, named);
    const Bytes before = media_test::read_bytes(file), after = media_test::read_bytes(path("named.wav"));
    EXPECT_EQ(riff_chunk(after, "data"), riff_chunk(before, "data"));
    const std::string format_after = riff_chunk(after, "fmt "), format_before = riff_chunk(before, "fmt ");
    EXPECT_EQ(format_after.substr(0, 8), format_before.substr(0, 8));    // tag, channels, rate
    // Bytes 8 to 11, the average byte rate, are left out of both comparisons, so that field may
    // differ from what sox wrote. The block size and the frames in a block must not, as the coded
    // samples could not be decoded without them.
    EXPECT_EQ(format_after.substr(12, 8), format_before.substr(12, 8));  // block size ... frames a block
    named = open(path("named.wav"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(text_of(named), "a subject for the coded sound");
    EXPECT_EQ(fetch_all(named, 1), ours);
    _MMOSOD(context, named);

    auto back = decoded_by(Tool::sox, path("ours.wav"), 16, dir.path() / "back.raw");
    ASSERT_TRUE(back);
    // The coding works in whole blocks, so sox may return more frames than were put when the last
    // block is not full. Only the frames we put are compared.
    ASSERT_GE(back->size() / 2, ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        ASSERT_LE(std::abs(static_cast<std::int8_t>((*back)[2 * i + 1]) - static_cast<std::int8_t>(ours[i])), 3) << i;
}

}  // namespace
