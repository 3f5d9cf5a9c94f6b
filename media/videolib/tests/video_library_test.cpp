// The video library on a started toolkit, with ffmpeg making the videos and decoding the frames to compare with.
#include <videolib/videolib.h>
#include <viewkit/viewkit.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "../src/extraction.h"
#include "media_samples.h"

namespace {

using media_test::TempDir;

// Gives each test a fresh context with the toolkit, the shared record and the video library
// started, and an AVI clip in a temporary directory. The members initialise in order, each path
// built from the one before: dir, clip, clip_name.
struct VideoLibrary : ::testing::Test {
    yvContext* context = nullptr;
    TempDir dir;
    // Blanks and a quote in the path: the name must reach the reader whole.
    std::filesystem::path clip = dir.path() / "Bob's \"best\" clips" / "test pattern.avi";
    std::string clip_name = clip.string();

    void SetUp() override {
        // Colour tables ask the window layer about the display; the tests need none.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Static, so the registration runs once per process however many tests use the fixture.
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        // The shared record must exist before _MMOVST, which keeps its state in the record's video
        // field and returns mmFailed without it.
        ASSERT_EQ(_MMLSC(context), mmOk);
        ASSERT_EQ(_MMOVST(context, nullptr), mmOk);
        std::filesystem::create_directories(clip.parent_path());
        ASSERT_TRUE(media_test::make_paletted_avi(clip));
    }
    // Undoes SetUp in reverse order. A test that stops the library itself must start it again, so
    // that one start is left for this stop.
    void TearDown() override {
        _MMOVSD(context);
        EXPECT_EQ(_MMLSD(context), mmOk);
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }

    // The record points into name without copying it, so the string must outlive the record and
    // stay unchanged while the record is used.
    static mmovObjAttrs file_record(std::string& name, const char* type = nullptr) {
        mmovObjAttrs a{};
        a.mask = mmovAttrReference | (type ? mmovAttrType : 0);
        a.reference.kind = mmrpKindFile;
        // The length of -1 makes file_name_of read the text up to its NUL.
        a.reference.file = uiString{name.data(), -1, 0};
        // Copies four letters only; the fifth byte is still 0 from the initialisation and ends the
        // code.
        if (type) std::memcpy(a.type, type, 4);
        return a;
    }

    // The source's rows as blue, green, red bytes, the colours looked up in its table.
    std::vector<std::uint8_t> bgr_rows(uiImageSource* source) {
        // Reads in the order a source is used: start, limit to the whole image, one read for each
        // row, end. The start also fills in the size, type and colour table used below.
        uiImageDesc d{};
        d.mask = uiImdAll;
        EXPECT_EQ(_UIIMST(context, source, &d), uiOk);
        uiImageRect all{0, 0, d.width, d.height};
        EXPECT_EQ(_UIIMSL(context, source, &all), uiOk);
        // Three bytes a pixel is enough for both kinds of row: indexed rows use one byte a pixel,
        // true colour rows all three.
        std::vector<std::uint8_t> out, row(3 * static_cast<std::size_t>(d.width));
        for (int y = 0; y < d.height; ++y) {
            EXPECT_EQ(_UIIMSB(context, source, row.data()), uiOk);
            for (int x = 0; x < d.width; ++x) {
                if (d.type == uiImageIndex) {
                    const uiColorTableEntry& c = d.colortable->entries[row[x]];
                    out.insert(out.end(), {c.blue, c.green, c.red});
                } else {
                    // True colour rows come as red, green, blue, so the bytes are turned round to
                    // match the order of the table branch.
                    out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
                }
            }
        }
        EXPECT_EQ(_UIIMSN(context, source), uiOk);
        return out;
    }
};

TEST_F(VideoLibrary, StartsKeepTheFirstSettings) {
    // Drops the fixture's start, which gave no settings, so that the next start is the first one
    // and its settings are kept.
    _MMOVSD(context);
    mmmmOptions settings{};
    settings.flags = mmmmTakeChunkSize;
    settings.chunk_size = 1000;
    mmovStartRecord start{mmovStartSettings, &settings};
    ASSERT_EQ(_MMOVST(context, &start), mmOk);
    mmmmOptions other = settings;
    other.chunk_size = 7;
    mmovStartRecord second{mmovStartSettings, &other};
    // Only raises the count to 2; the 7 is ignored, and the settings read back below still say
    // 1000.
    ASSERT_EQ(_MMOVST(context, &second), mmOk);
    mmovSettingsRecord got{};
    ASSERT_EQ(_MMOVG(context, &got), mmOk);
    ASSERT_NE(got.settings, nullptr);
    EXPECT_EQ(got.settings->chunk_size, 1000);
    EXPECT_NE(got.settings, &settings);
    _MMOVF(context, &got);
    _MMOVSD(context);  // the second start; the first stays, for the fixture's stop

    uint16_t v[6] = {};
    // The null fifth pointer must be skipped. v[4] then keeps its initial 0, which is also the
    // fifth number, so the whole array can be compared.
    _MMOVQV(context, &v[0], &v[1], &v[2], &v[3], nullptr, &v[5]);
    EXPECT_EQ(std::vector<uint16_t>(v, v + 6), (std::vector<uint16_t>{2, 0, 5, 7, 0, 4}));

    // A context on which neither the toolkit nor the shared record was started: each call must
    // fail with its own code rather than reach for a state.
    yvContext* bare = _YVCNC();
    EXPECT_EQ(_MMOVST(bare, nullptr), mmFailed);  // no shared record
    EXPECT_EQ(_MMOVG(bare, &got), mmNotStarted);
    EXPECT_EQ(_MMOVFTC(bare, 0), nullptr);
    mmovFormatEntry entry{};
    EXPECT_EQ(_MMOVFFG(bare, "AVIF", &entry), mmNotFound);
    mmovObjAttrs record = file_record(clip_name);
    char type[mmovCodeSize] = {};
    EXPECT_EQ(_MMOVSID(bare, &record, type), mmNotFound);
    EXPECT_EQ(_YVCND(bare), 0);
}

TEST_F(VideoLibrary, TheRegistryHoldsAvi) {
    // The tag replaces the flags in the copy only; the registry's own entry keeps its value.
    mmovFormatTable* table = _MMOVFTC(context, 0x55);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, 1);
    const mmovFormatEntry& avi = table->entries[0];
    EXPECT_EQ(avi.flags, 0x55u);
    EXPECT_STREQ(avi.type, "AVIF");
    EXPECT_STREQ(avi.description, "AVI  - Video for Windows");
    EXPECT_STREQ(avi.file_type, "AVIF");
    EXPECT_STREQ(avi.extension, "avi");
    _MMOVFTD(context, table);

    mmovFormatEntry entry{};
    // Unlike the table's tag, this value is the caller's own and must survive the copying of the
    // entry.
    entry.flags = 0x1234;
    ASSERT_EQ(_MMOVFFG(context, "AVIFX", &entry), mmOk);  // four letters are compared
    EXPECT_EQ(entry.flags, 0x1234u);
    EXPECT_NE(entry.identify, nullptr);
    EXPECT_EQ(_MMOVFFG(context, "MPEG", &entry), mmNotFound);
}

TEST_F(VideoLibrary, OnlyAviFilesAreRecognised) {
    std::filesystem::path mp4 = dir.path() / "movie.mp4", renamed = dir.path() / "movie.avi";
    ASSERT_TRUE(media_test::run("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=5 -t 1 " +
                                media_test::shell_word(mp4.string())));
    // An MP4 under an .avi name: recognition opens the file, so the extension alone must not be
    // enough.
    std::filesystem::copy_file(mp4, renamed);
    std::string renamed_name = renamed.string();
    char type[mmovCodeSize] = {};
    mmovObjAttrs good = file_record(clip_name);
    ASSERT_EQ(_MMOVSID(context, &good, type), mmOk);
    EXPECT_STREQ(type, "AVIF");
    mmovObjAttrs fake = file_record(renamed_name);
    EXPECT_EQ(_MMOVSID(context, &fake, type), mmNotFound);
    mmovObjAttrs fake_as_avi = file_record(renamed_name, "AVIF");
    // Naming the type does not skip the check: the AVIF entry is found, but its identify function
    // refuses the file.
    EXPECT_EQ(_MMOVOC(context, &fake_as_avi), nullptr);
    mmovObjAttrs memory{};
    memory.mask = mmovAttrReference;
    memory.reference.kind = mmrpKindMemory;
    memory.reference.buffer = _MMMMSA(context, 16, nullptr);
    // A reference to memory has no file name, so file_name_of gives an empty string and the AVI
    // check returns 0 without opening anything.
    EXPECT_EQ(_MMOVSID(context, &memory, type), mmNotFound);
    _MMMMSF(context, memory.reference.buffer);
    mmovObjAttrs nothing{};
    EXPECT_EQ(_MMOVSID(context, &nothing, type), mmMaskMissing);
    EXPECT_EQ(_MMOVOC(context, &nothing), nullptr);
    mmovObjAttrs unknown_type = file_record(clip_name, "MPEG");
    // The file is a real AVI, but the type named is not registered, and creation does not fall
    // back on recognition.
    EXPECT_EQ(_MMOVOC(context, &unknown_type), nullptr);
}

TEST_F(VideoLibrary, ObjectsKeepTheirOwnReference) {
    mmovObjAttrs record = file_record(clip_name, "AVIF");
    mmovObject* object = _MMOVOC(context, &record);
    ASSERT_NE(object, nullptr);
    // Overwrites the text that the record points at; an object that had kept the pointer would now
    // name a file of x's.
    clip_name.assign(clip_name.size(), 'x');  // the caller's text may change afterwards
    mmovObjAttrs got{};
    got.mask = mmovAttrReference | mmovAttrType;
    ASSERT_EQ(_MMOVOG(context, object, &got), mmOk);
    EXPECT_STREQ(got.type, "AVIF");
    EXPECT_EQ(got.reference.kind, static_cast<uint32_t>(mmrpKindFile));
    EXPECT_EQ(std::string(got.reference.file.text), clip.string());
    // The record gets strings of its own, so freeing it with _MMOVOF leaves the object's reference
    // intact.
    EXPECT_NE(got.reference.file.text, object->reference.file.text);
    _MMOVOF(context, &got);
    EXPECT_EQ(_MMOVOS(context, object, &record), mmCreationOnly);
    EXPECT_EQ(_MMOVOCS(context, object, &record), mmBadArgument);
    _MMOVOD(context, object);
}

TEST_F(VideoLibrary, AFrameIsABmpImageWithFfmpegsPixels) {
    mmovObjAttrs record = file_record(clip_name);
    mmovObject* object = _MMOVOC(context, &record);
    ASSERT_NE(object, nullptr);
    uiImageSource* frame = _MMOVFEX(context, object, 7);
    ASSERT_NE(frame, nullptr);
    // The frame was decoded in full into the source's buffer, so neither the object nor the video
    // file is needed from here on.
    _MMOVOD(context, object);  // the source does not need the object

    uiImageSourceAttrs a{};
    a.mask = uiImsSize | uiImsType | uiImsUserData;
    ASSERT_EQ(_UIIMSG(context, frame, &a), uiOk);
    EXPECT_EQ(a.width, 320);
    EXPECT_EQ(a.height, 240);
    EXPECT_EQ(a.type, uiImageIndex);
    // The BMP file image behind the source: file header, 40-byte header, 256 colours, 8-bit rows.
    auto* extraction = static_cast<videolib::Extraction*>(a.userdata);
    std::uint8_t header[14] = {};
    ASSERT_EQ(_MMMMSG(context, extraction->buffer, header, 0, 14), 14);
    // Joins four bytes with the lowest first, as BMP headers store them.
    auto u32 = [&](int at) { return header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24; };
    EXPECT_EQ(header[0], 'B');
    EXPECT_EQ(header[1], 'M');
    // The whole file: 14 + 40 bytes of headers, 256 × 4 = 1024 of colours and 320 × 240 = 76800 of
    // pixels. After the file header 77864 bytes remain, more than one 65000-byte piece, so the
    // frame is stored in two copies of 65000 and 12864.
    EXPECT_EQ(u32(2), 77878);
    // Where the pixels begin: 14 + 40 + 1024.
    EXPECT_EQ(u32(10), 1078);
    EXPECT_EQ(_MMMMGS(context, extraction->buffer), 77878u);

    EXPECT_EQ(bgr_rows(frame), media_test::ffmpeg_frame_bgr(clip, 7, dir.path()));
    _UIIMSD(context, frame);  // frees the buffer too (the sanitizer build checks for leaks)
}

TEST_F(VideoLibrary, TrueColourFramesHaveNoColourTable) {
    std::filesystem::path compressed = dir.path() / "compressed clip.avi";
    ASSERT_TRUE(media_test::make_compressed_avi(compressed));
    std::string name = compressed.string();
    mmovObjAttrs record = file_record(name);
    mmovObject* object = _MMOVOC(context, &record);
    ASSERT_NE(object, nullptr);
    uiImageSource* frame = _MMOVFEX(context, object, 17);
    ASSERT_NE(frame, nullptr);
    uiImageSourceAttrs a{};
    a.mask = uiImsUserData;
    ASSERT_EQ(_UIIMSG(context, frame, &a), uiOk);
    std::uint8_t header[14] = {};
    ASSERT_EQ(_MMMMSG(context, static_cast<videolib::Extraction*>(a.userdata)->buffer, header, 0, 14), 14);
    EXPECT_EQ(header[10], 54);
    // Covers the branch of bgr_rows for rows without a table, with ffmpeg's decoding of the same
    // frame as the reference.
    EXPECT_EQ(bgr_rows(frame), media_test::ffmpeg_frame_bgr(compressed, 17, dir.path()));
    _UIIMSD(context, frame);
    _MMOVOD(context, object);
}

TEST_F(VideoLibrary, FramesOutsideTheVideoGiveNull) {
    mmovObjAttrs record = file_record(clip_name);
    mmovObject* object = _MMOVOC(context, &record);
    ASSERT_NE(object, nullptr);
    // Decoding gives no frame past the end or before the first, so no buffer is made and _MMOVFEX
    // releases its half-built record.
    EXPECT_EQ(_MMOVFEX(context, object, 20), nullptr);
    EXPECT_EQ(_MMOVFEX(context, object, -1), nullptr);
    EXPECT_EQ(_MMOVFEX(context, nullptr, 0), nullptr);
    // Takes the count to 0 and frees the state. The object lives in its own memory, but decoding
    // asks for the kept settings first and stops at mmNotStarted.
    _MMOVSD(context);  // the object outlives the library, but a frame needs it started
    EXPECT_EQ(_MMOVFEX(context, object, 0), nullptr);
    // Also restores the one start that TearDown will stop.
    ASSERT_EQ(_MMOVST(context, nullptr), mmOk);
    uiImageSource* frame = _MMOVFEX(context, object, 0);
    EXPECT_NE(frame, nullptr);
    _UIIMSD(context, frame);
    std::filesystem::remove(clip);  // gone after the object was made
    // The object holds only the file's name, and each extraction opens the file anew, so a deleted
    // file gives null.
    EXPECT_EQ(_MMOVFEX(context, object, 0), nullptr);
    _MMOVOD(context, object);
}

}  // namespace
