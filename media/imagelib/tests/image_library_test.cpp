// The image library on a started toolkit, with ImageMagick making the files it reads and reading the files it
// writes.
#include <imagelib/imagelib.h>
#include <viewkit/viewkit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "media_samples.h"

namespace {

using media_test::TempDir;

// Each test gets its own context with the toolkit, the shared media record and the image library
// started, plus a temporary directory. The tests may start the library again, but must balance
// that themselves, because TearDown shuts it down once and expects the context to end clean.
struct ImageLibrary : ::testing::Test {
    yvContext* context = nullptr;
    TempDir dir;
    // Buffers that TearDown frees. A test that allocates one itself must either add it here or
    // free it, never both.
    std::vector<mmmmBuffer*> buffers;

    void SetUp() override {
        // Colour tables ask the window layer about the display; the tests need none.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // The static makes the registration run once per process; later tests reuse its result.
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        // The shared record must exist before the image library starts, since _MMILST answers
        // mmMissing on a context without one.
        ASSERT_EQ(_MMLSC(context), mmOk);
        ASSERT_EQ(_MMILST(context), mmOk);
    }
    void TearDown() override {
        // Teardown runs against the order of SetUp. The buffers go while their context still
        // lives, and the image library stops before the shared record goes, because _MMLSD answers
        // mmWrongState as long as the library has its field there.
        for (mmmmBuffer* b : buffers) _MMMMSF(context, b);
        EXPECT_EQ(_MMILSD(context), mmOk);
        EXPECT_EQ(_MMLSD(context), mmOk);
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }

    // Returns a buffer holding a copy of the bytes; the fixture owns it, so callers do not free
    // it. The copy goes in steps of 65000 because the count is 16 bits wide: 70000 bytes take one
    // step of 65000 and one of 5000.
    mmmmBuffer* buffer_of(const std::vector<std::uint8_t>& bytes) {
        mmmmBuffer* b = _MMMMSA(context, static_cast<uint32_t>(bytes.size()), nullptr);
        for (std::size_t at = 0; at < bytes.size(); at += 65000) {
            auto n = static_cast<uint16_t>(std::min<std::size_t>(65000, bytes.size() - at));
            EXPECT_EQ(_MMMMSS(context, b, bytes.data() + at, static_cast<uint32_t>(at), n), n);
        }
        buffers.push_back(b);
        return b;
    }
    // The reverse of buffer_of, with the same steps; the buffer is left as it was and stays with
    // its owner.
    std::vector<std::uint8_t> bytes_of(mmmmBuffer* b) {
        std::vector<std::uint8_t> bytes(_MMMMGS(context, b));
        for (std::size_t at = 0; at < bytes.size(); at += 65000) {
            auto n = static_cast<uint16_t>(std::min<std::size_t>(65000, bytes.size() - at));
            EXPECT_EQ(_MMMMSG(context, b, bytes.data() + at, static_cast<uint32_t>(at), n), n);
        }
        return bytes;
    }
    // A null type leaves the mmilMediaType bit out of the mask, so a source has to recognise the
    // format from the bytes. The record only points at the buffer, which must outlive its use.
    static mmilMediaRecord memory_record(mmmmBuffer* b, const char* type) {
        mmilMediaRecord r{};
        r.mask = mmilMediaReference | (type ? mmilMediaType : 0);
        r.reference.kind = mmrpKindMemory;
        r.reference.buffer = b;
        if (type) std::snprintf(r.type, sizeof r.type, "%s", type);
        return r;
    }
    // Runs convert with the arguments and the output file last. A failed run marks the test as
    // failed but still returns the path, so the caller goes on with a file that may not exist.
    std::filesystem::path magick(const std::string& name, const std::string& arguments) {
        std::filesystem::path file = dir.path() / name;
        EXPECT_TRUE(media_test::run("convert " + arguments + " " + media_test::shell_word(file.string())));
        return file;
    }
    // Copies the whole source into a new consumer of that format over a fresh buffer; the file's bytes.
    std::vector<std::uint8_t> write_through_consumer(uiImageSource* source, const char* type,
                                                     std::int32_t data_type = mmilDataAutomatic,
                                                     const mmilInfo* info = nullptr) {
        // The buffer starts with length 0, so whatever bytes_of finds at the end was put there by
        // the consumer.
        mmmmBuffer* out = _MMMMSA(context, 0, nullptr);
        buffers.push_back(out);
        mmilMediaRecord record = memory_record(out, type);
        record.mask |= mmilMediaDataType;
        record.data_type = data_type;
        uiImageConsumer* consumer = _MMILKC(context, &record);
        EXPECT_NE(consumer, nullptr);
        if (!consumer) return {};
        EXPECT_EQ(_UIIMCP(context, consumer, source, nullptr, nullptr, nullptr), uiOk);
        // The information is given after the pixels were copied, and the finished file must still
        // carry it.
        if (info) {
            EXPECT_EQ(_MMILIP(context, consumer, info), mmOk);
        }
        // The consumer is destroyed before the bytes are fetched, so the result is the file as it
        // stands once the consumer is done with it.
        _UIIMKD(context, consumer);
        return bytes_of(out);
    }
};

TEST_F(ImageLibrary, SharedRecordAndStartsAreCounted) {
    EXPECT_EQ(_MMLSC(context), mmOk);  // already there
    mmilLibRecord record{mmilLibOptions, nullptr};
    ASSERT_EQ(_MMILG(context, &record), mmOk);
    mmmmOptions* options = record.options;
    ASSERT_NE(options, nullptr);
    // Made with the library's options and freed here directly, so it must not enter the fixture's
    // list as well.
    mmmmBuffer* b = _MMMMSA(context, 100000, options);  // the options make buffers
    EXPECT_NE(b, nullptr);
    _MMMMSF(context, b);
    _MMILF(context, &record);

    // SetUp counted one start. This one makes two and the shutdown below brings it back to one, so
    // the library must still answer, with the same options pointer as before. TearDown takes the
    // last one.
    EXPECT_EQ(_MMILST(context), mmOk);
    EXPECT_EQ(_MMILSD(context), mmOk);
    EXPECT_EQ(_MMILG(context, &record), mmOk);  // one start is still counted
    EXPECT_EQ(record.options, options);
    // The refusal must leave the record in place, which the next line checks; TearDown needs it
    // too.
    EXPECT_EQ(_MMLSD(context), mmWrongState);  // the library still has its field
    EXPECT_NE(_MMLSG(context)->image, nullptr);

    // A record whose mask asks for nothing and a null record get different codes.
    mmilLibRecord no_mask{0, nullptr};
    EXPECT_EQ(_MMILG(context, &no_mask), mmMaskMissing);
    EXPECT_EQ(_MMILG(context, nullptr), mmMissing);
    // A second context with nothing started on it shows that the library's state belongs to a
    // context and not to the process.
    yvContext* bare = _YVCNC();
    EXPECT_EQ(_MMILST(bare), mmMissing);  // no shared record to start in
    EXPECT_EQ(_MMILG(bare, &record), mmNotStarted);
    EXPECT_EQ(_MMILSD(bare), mmNotStarted);
    EXPECT_EQ(_YVCND(bare), 0);
}

TEST_F(ImageLibrary, FormatListsAndAccepts) {
    mmilFormatList* imports = _MMILFLC(context, mmilSelectImport, 0);
    ASSERT_NE(imports, nullptr);
    std::vector<std::string> codes;
    for (uint16_t i = 0; i < imports->count; ++i) {
        codes.push_back(imports->entries[i].code);
        EXPECT_NE(imports->entries[i].import_capability, 0u);
        EXPECT_NE(imports->entries[i].description[0], '\0');
    }
    // Comparing whole vectors checks the order of the formats as well as their presence.
    EXPECT_EQ(codes, (std::vector<std::string>{"BMPF", "TIFF", "PNGF", "JPEG"}));
    _MMILFLD(context, imports);
    mmilFormatList* exports = _MMILFLC(context, mmilSelectExport, 0);
    ASSERT_NE(exports, nullptr);
    EXPECT_EQ(exports->count, 4);
    EXPECT_NE(exports->entries[1].data_types & mmilDataMonochrome, 0u);
    _MMILFLD(context, exports);

    // Each row changes little from an accepted one, so a refusal points to one cause. Monochrome
    // is accepted for TIFF but not for JPEG, and automatic TIFF is accepted with codec 0 but not
    // with codec 1. GIFF is not among the listed codes.
    struct Case {
        const char* code;
        std::int32_t data_type;
        uint16_t codec;
        int accepted;
    } cases[] = {
        {"TIFF", mmilDataAutomatic, 0, 1},  {"TIFF", mmilDataMonochrome, 0, 1},
        {"BMPF", mmilDataTable8, 0, 1},     {"JPEG", mmilDataRgb24, 0, 1},
        {"JPEG", mmilDataMonochrome, 0, 0}, {"TIFF", mmilDataRaw, 0, 0},
        {"TIFF", mmilDataAutomatic, 1, 0},  {"TIFF", 6, 0, 0},
        {"GIFF", mmilDataAutomatic, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_MMILAC(context, c.code, c.data_type, c.codec), c.accepted) << c.code << " " << c.data_type;
}

// The callback kind of reference over a vector of bytes, as an application that keeps images itself would give it.
struct Bytes {
    std::vector<std::uint8_t> data;
    // One position serves reading, writing and seeking. It never passes the end of the data, and
    // bytes_read relies on that for its subtraction.
    std::size_t at = 0;
    // Lets a test see whether the library closed what it opened.
    bool open = false;
};
// Returns the context itself as the stream handle, so the other callbacks can ignore their handle
// argument. A mode starting with w empties the data; other modes keep it. Both start at position
// 0.
uintptr_t bytes_open(uintptr_t context, const char* mode) {
    auto* b = reinterpret_cast<Bytes*>(context);
    if (mode[0] == 'w') b->data.clear();
    b->at = 0;
    b->open = true;
    return context;
}
void bytes_close(uintptr_t context, uintptr_t) {
    reinterpret_cast<Bytes*>(context)->open = false;
}
// Gives fewer bytes than asked near the end and 0 at the end. With 70000 bytes and requests of
// 65000, the answers are 65000, 5000 and 0.
uint16_t bytes_read(uintptr_t context, uintptr_t, uint16_t count, void* buffer) {
    auto* b = reinterpret_cast<Bytes*>(context);
    auto n = static_cast<uint16_t>(std::min<std::size_t>(count, b->data.size() - b->at));
    std::memcpy(buffer, b->data.data() + b->at, n);
    b->at += n;
    return n;
}
uint16_t bytes_write(uintptr_t context, uintptr_t, uint16_t count, const void* buffer) {
    auto* b = reinterpret_cast<Bytes*>(context);
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    // Grows the data only when the write passes its end, so a write after seeking back keeps what
    // follows. With 100 bytes, 20 written at 90 make 110, while 20 written at 10 leave 100.
    b->data.resize(std::max(b->data.size(), b->at + count));
    std::memcpy(b->data.data() + b->at, p, count);
    b->at += count;
    return count;
}
int16_t bytes_seek(uintptr_t context, uintptr_t, int32_t offset, uint16_t origin) {
    auto* b = reinterpret_cast<Bytes*>(context);
    // The sum is taken in signed 64 bits, so a negative offset cannot wrap round into a huge
    // position.
    std::int64_t base = origin == mmrpSeekStart     ? 0
                        : origin == mmrpSeekCurrent ? std::int64_t(b->at)
                                                    : std::int64_t(b->data.size());
    // The end itself is a valid target, but nothing beyond it: with 100 bytes, position 100 is
    // accepted and 101 is refused. A refused seek leaves the position unchanged.
    if (base + offset < 0 || base + offset > std::int64_t(b->data.size())) return 0;
    b->at = static_cast<std::size_t>(base + offset);
    return 1;
}
uint32_t bytes_tell(uintptr_t context, uintptr_t) {
    return static_cast<uint32_t>(reinterpret_cast<Bytes*>(context)->at);
}

// The reference holds the address of the object, which must therefore stay in place and outlive
// every source or consumer made from it.
mmrpRef callback_reference(Bytes& bytes) {
    mmrpRef r{};
    r.kind = mmrpKindCallback;
    r.callbacks = mmrpCallbackRef{
        reinterpret_cast<uintptr_t>(&bytes), bytes_open, bytes_close, bytes_read, bytes_write, bytes_seek, bytes_tell};
    return r;
}

TEST_F(ImageLibrary, SourcesAndConsumersWorkOnFilesAndCallbacks) {
    std::filesystem::path png = magick("colours.png", "-size 23x9 plasma:fractal -seed 2 -depth 8 -type TrueColor");
    std::vector<std::uint8_t> expected = media_test::magick_rgb(png, dir.path());
    Bytes given{media_test::read_bytes(png)};
    mmilMediaRecord from_callbacks{};
    from_callbacks.mask = mmilMediaReference;
    from_callbacks.reference = callback_reference(given);
    uiImageSource* source = _MMILSRC(context, &from_callbacks);
    ASSERT_NE(source, nullptr);
    // The source is still alive here, so it must have closed the reference already and not hold it
    // open until it is destroyed.
    EXPECT_FALSE(given.open);

    Bytes taken;
    std::filesystem::path file = dir.path() / "written by the consumer.tif";
    std::string name = file.string();
    mmrpRef to_file{};
    to_file.kind = mmrpKindFile;
    // The string points into name, which must live and stay unchanged until the loop is over. The
    // length of -1 goes with NUL-terminated text.
    to_file.file = uiString{name.data(), -1, 0};
    // Both consumers copy from the same source, so the source must also give its rows a second
    // time.
    for (const mmrpRef& reference : {callback_reference(taken), to_file}) {
        mmilMediaRecord out{};
        out.mask = mmilMediaReference | mmilMediaType;
        out.reference = reference;
        // Five bytes take in the terminating NUL.
        std::memcpy(out.type, "TIFF", 5);
        uiImageConsumer* consumer = _MMILKC(context, &out);
        ASSERT_NE(consumer, nullptr);
        ASSERT_EQ(_UIIMCP(context, consumer, source, nullptr, nullptr, nullptr), uiOk);
        _UIIMKD(context, consumer);
    }
    EXPECT_FALSE(taken.open);
    EXPECT_EQ(media_test::magick_rgb(file, dir.path()), expected);
    std::vector<std::uint8_t> on_disk = media_test::read_bytes(file);
    // Only the file's pixels are compared with the original. Equal bytes then prove the callback
    // output too, and checking the sizes first keeps the loop inside both vectors.
    ASSERT_EQ(taken.data.size(), on_disk.size());
    for (std::size_t i = 0; i < on_disk.size(); ++i) ASSERT_EQ(taken.data[i], on_disk[i]) << i;
    _UIIMSD(context, source);
}

TEST_F(ImageLibrary, TiffResolutionComesFromMemoryAndFromAFile) {
    std::filesystem::path tiff = magick("page at 150 dpi.tif",
                                        "-size 300x80 gradient:navy-gold -depth 8 -density 150 "
                                        "-units PixelsPerInch");
    mmilMediaRecord in_memory = memory_record(buffer_of(media_test::read_bytes(tiff)), "TIFF");
    mmilMediaRecord in_file{};
    in_file.mask = mmilMediaReference;  // recognised without a type code
    in_file.reference.kind = mmrpKindFile;
    std::string name = tiff.string();
    in_file.reference.file = uiString{name.data(), -1, 0};
    // The same checks run for both records, so a memory buffer with a type code and a file without
    // one must give the same answers.
    for (const mmilMediaRecord& record : {in_memory, in_file}) {
        uiImageSource* source = _MMILSRC(context, &record);
        ASSERT_NE(source, nullptr);
        uiImageSourceAttrs a{};
        a.mask = uiImsSize | uiImsType;
        ASSERT_EQ(_UIIMSG(context, source, &a), uiOk);
        EXPECT_EQ(a.width, 300);
        EXPECT_EQ(a.type, uiImageRgb);
        mmilInfo info{};
        info.mask = mmilInfoAll;
        ASSERT_EQ(_MMILIG(context, source, &info), mmOk);
        EXPECT_EQ(info.width, 300);
        EXPECT_EQ(info.unit, mmilUnitInch);
        EXPECT_EQ(info.x_resolution, 150);
        EXPECT_EQ(info.y_resolution, 150);
        _MMILIF(context, &info);
        _UIIMSD(context, source);
    }
}

TEST_F(ImageLibrary, ConsumersWriteFilesThatImageMagickReadsWithTheSamePixels) {
    struct Sample {
        const char* name;
        const char* arguments;
    } samples[] = {
        {"colours.png", "-size 41x23 plasma:fractal -seed 4 -depth 8 -type TrueColor"},
        {"palette.bmp", "-size 41x23 gradient:red-blue -colors 12 -type Palette BMP3:"},
        {"grey.png", "-size 41x23 gradient:white-black -depth 8 -type Grayscale"},
        {"bilevel.tif", "-size 41x23 pattern:checkerboard -monochrome"},
    };
    for (const Sample& s : samples) {
        std::filesystem::path original = dir.path() / s.name;
        // The BMP3: prefix has to stand directly before the output name. It is therefore cut off
        // the end of the arguments and put back in front of the path; the other samples have no
        // prefix and leave the format to the file extension.
        std::string target = std::string(s.arguments).find("BMP3:") != std::string::npos ? "BMP3:" : "";
        std::string arguments = s.arguments;
        if (!target.empty()) arguments.erase(arguments.find(target));
        ASSERT_TRUE(media_test::run("convert " + arguments + " " + target + media_test::shell_word(original.string())));
        std::vector<std::uint8_t> expected = media_test::magick_rgb(original, dir.path());
        ASSERT_FALSE(expected.empty());
        // No type code is given, so each sample must be recognised by its content.
        mmilMediaRecord record = memory_record(buffer_of(media_test::read_bytes(original)), nullptr);
        uiImageSource* source = _MMILSRC(context, &record);
        ASSERT_NE(source, nullptr) << s.name;
        // One source serves all three formats. JPEG is absent because its compression is lossy,
        // and the pixels are compared for equality.
        for (const char* type : {"BMPF", "TIFF", "PNGF"}) {
            SCOPED_TRACE(std::string(s.name) + " as " + type);
            std::vector<std::uint8_t> file = write_through_consumer(source, type);
            // The name has no extension, so ImageMagick must tell the format from the bytes; each
            // round overwrites the file.
            std::filesystem::path written = dir.path() / "written";
            media_test::write_bytes(written, file);
            EXPECT_EQ(media_test::magick_rgb(written, dir.path()), expected);
        }
        _UIIMSD(context, source);
    }
}

TEST_F(ImageLibrary, ConsumerStoresTheDataTypeAndTheResolutionItIsGiven) {
    std::filesystem::path grey = magick("ramp.png", "-size 64x16 gradient:white-black -depth 8 -type Grayscale");
    mmilMediaRecord record = memory_record(buffer_of(media_test::read_bytes(grey)), "PNGF");
    uiImageSource* source = _MMILSRC(context, &record);
    ASSERT_NE(source, nullptr);
    // The two resolutions differ, so swapping x and y would show in the report below.
    mmilInfo info{mmilInfoResolution, 0, 0, mmilUnitCentimetre, 40, 20};
    std::vector<std::uint8_t> tiff = write_through_consumer(source, "TIFF", mmilDataMonochrome, &info);
    std::filesystem::path written = dir.path() / "mono.tif";
    media_test::write_bytes(written, tiff);
    // The grey ramp has many levels, so finding nothing but 0 and 255 shows that the pixels were
    // really reduced. The depth of 1 in the report shows that they are stored that way too.
    for (std::uint8_t v : media_test::magick_rgb(written, dir.path())) EXPECT_TRUE(v == 0 || v == 255) << int(v);
    std::filesystem::path report = dir.path() / "report";
    ASSERT_TRUE(media_test::run("convert " + media_test::shell_word(written.string()) +
                                " -format '%x %y %U %z' info:" + media_test::shell_word(report.string())));
    auto text = media_test::read_bytes(report);
    EXPECT_EQ(std::string(text.begin(), text.end()), "40 20 PixelsPerCentimeter 1");
    _UIIMSD(context, source);

    // True colour asked to become a 16-colour table: the colours are chosen for the image, and it stays recognisable.
    std::filesystem::path colours = magick("plasma.png", "-size 64x16 plasma:fractal -seed 9 -depth 8 -type TrueColor");
    mmilMediaRecord rgb = memory_record(buffer_of(media_test::read_bytes(colours)), "PNGF");
    source = _MMILSRC(context, &rgb);
    ASSERT_NE(source, nullptr);
    written = dir.path() / "table.bmp";
    media_test::write_bytes(written, write_through_consumer(source, "BMPF", mmilDataTable4));
    ASSERT_TRUE(media_test::run("convert " + media_test::shell_word(written.string()) +
                                " -format '%k %z' info:" + media_test::shell_word(report.string())));
    text = media_test::read_bytes(report);
    std::string found(text.begin(), text.end());
    // The report starts with the number of distinct colours, and stoi stops at the space after it.
    // At most 16 fit a four-bit table; more than 4 shows that the image did not collapse into a
    // few colours.
    EXPECT_LE(std::stoi(found), 16) << found;
    EXPECT_GT(std::stoi(found), 4) << found;
    _UIIMSD(context, source);
}

TEST_F(ImageLibrary, BadRecordsAndFilesAreRefused) {
    std::filesystem::path bmp = magick("small.bmp", "-size 8x8 xc:teal");
    mmmmBuffer* b = buffer_of(media_test::read_bytes(bmp));
    mmilMediaRecord as_tiff = memory_record(b, "TIFF");
    EXPECT_EQ(_MMILSRC(context, &as_tiff), nullptr);  // not what the type code says
    // Starts with the BMP signature, but five bytes are too short to hold a header.
    mmilMediaRecord junk = memory_record(buffer_of({'B', 'M', 1, 2, 3}), nullptr);
    EXPECT_EQ(_MMILSRC(context, &junk), nullptr);
    mmilMediaRecord no_reference = memory_record(b, "BMPF");
    // The reference field is still filled in, but its mask bit is gone, and the mask decides.
    no_reference.mask = mmilMediaType;
    EXPECT_EQ(_MMILSRC(context, &no_reference), nullptr);
    EXPECT_EQ(_MMILSRC(context, nullptr), nullptr);
    // A source can do without a type code, but a consumer has no content from which to recognise a
    // format.
    mmilMediaRecord no_type = memory_record(b, nullptr);
    EXPECT_EQ(_MMILKC(context, &no_type), nullptr);
    mmilMediaRecord codec = memory_record(b, "PNGF");
    codec.mask |= mmilMediaCodec;
    codec.codec = 1;
    EXPECT_EQ(_MMILKC(context, &codec), nullptr);

    // Another maker's source and consumer are not the library's to describe.
    mmilMediaRecord good = memory_record(b, "BMPF");
    // This also shows that the consumers refused above left the file in the buffer intact.
    uiImageSource* ours = _MMILSRC(context, &good);
    ASSERT_NE(ours, nullptr);
    uiImageSourceAttrs foreign_ops{};
    foreign_ops.mask = uiImsDescribe;
    uiImageSource* foreign = _UIIMSC(context, &foreign_ops);
    mmilInfo info{mmilInfoAll, 0, 0, 0, 0, 0};
    EXPECT_EQ(_MMILIG(context, foreign, &info), mmBadArgument);
    EXPECT_EQ(_MMILIG(context, ours, &info), mmOk);  // its size is known though a plain BMP states no resolution
    // The same source that answered for all the information is refused when only the resolution is
    // asked for, because then there is nothing to give.
    info.mask = mmilInfoResolution;
    EXPECT_EQ(_MMILIG(context, ours, &info), mmBadArgument);
    mmilMediaRecord out = memory_record(_MMMMSA(context, 0, nullptr), "TIFF");
    // Allocated without buffer_of, so it has to be added to the list by hand for TearDown to free
    // it.
    buffers.push_back(out.reference.buffer);
    uiImageConsumer* consumer = _MMILKC(context, &out);
    ASSERT_NE(consumer, nullptr);
    mmilInfo flat{mmilInfoResolution, 0, 0, mmilUnitInch, 72, 0};
    EXPECT_EQ(_MMILIP(context, consumer, &flat), mmBadArgument);  // a y resolution of 0 is refused
    _UIIMKD(context, consumer);
    _UIIMSD(context, foreign);
    _UIIMSD(context, ours);
}

}  // namespace
