/*
 * Points SDL's disk driver at files in a temporary directory, then brings up the context, the
 * toolkit, the media layer and the sound library, each resting on the one before; `TearDown`
 * undoes them in reverse. Helpers that make or open a sound fill one attribute struct and hand it
 * to `_MMOSOC`, and the test destroys the object it gets. Sample data moves through a stream that
 * is started, served in pieces and finished. The free functions build and read raw file bytes, and
 * `decoded_by` has an outside program decode a file for comparison.
 */
#pragma once
// A started toolkit and sound library in a fresh directory, with helpers to make sound objects over files and to
// ask the outside tools what a file holds.

#include <imagelib/imagelib.h>
#include <soundlib/soundlib.h>
#include <viewkit/viewkit.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "media_samples.h"

namespace sound_test {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first whatever the machine's own order: -2 is 0xFFFE and becomes FE FF.
inline Bytes le16(const std::vector<std::int16_t>& samples) {
    Bytes out;
    for (std::int16_t s : samples) {
        out.push_back(static_cast<std::uint8_t>(s & 0xFF));
        out.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return out;
}

// The caller must make sure that four bytes exist from `at`. Each byte is widened before the shift
// so that a high top byte cannot reach the sign bit of an int. Bytes 00 00 01 2C give 300.
inline std::uint32_t be32(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}
// The same with the lowest byte first, so 2C 01 00 00 gives 300. It needs four bytes from `at` as
// well.
inline std::uint32_t le32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}

// Replaces any earlier content. The stream closes on return, so the file can be opened by the
// library straight away.
inline void write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct SoundLibrary : ::testing::Test {
    yvContext* context = nullptr;
    media_test::TempDir dir;
    std::vector<std::string> names;  // kept alive for the references that point at them

    void SetUp() override {
        // The final 0 keeps a platform the environment has already chosen; the audio settings
        // below use 1 and override it.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // SDL's file-backed driver: one output and one input device, played into and recorded from files.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        // Set before anything opens a device, because the driver takes the path at that moment. A
        // test may change it later for the next device.
        setenv("SDL_DISKAUDIOFILE", (dir.path() / "played.raw").c_str(), 1);
        setenv("SDL_DISKAUDIOFILEIN", (dir.path() / "recorded.raw").c_str(), 1);
        // Static, so registration happens once per process and later tests check the stored
        // result.
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        ASSERT_EQ(_MMLSC(context), mmOk);
        ASSERT_EQ(_MMOSST(context, nullptr), mmOk);
    }
    void TearDown() override {
        _MMOSSD(context);
        EXPECT_EQ(_MMLSD(context), mmOk);
        // An assertion and not an expectation: if the toolkit does not shut down, the context
        // under it is left alone.
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }

    std::string path(const std::string& name) { return (dir.path() / name).string(); }

    // Only the reference is flagged; callers add a flag for each further field they fill in, and
    // the rest stays zero.
    mmosObjAttrs file_attributes(const std::string& file) {
        names.push_back(file);
        mmosObjAttrs a{};
        a.flags = mmosAttrReference;
        a.reference.kind = mmrpKindFile;
        a.reference.file = uiString{names.back().data(), -1, 0};
        return a;
    }

    /// A new, empty sound of that format and form.
    mmosObject* create(const std::string& file, const char* type, std::int32_t rate, std::int32_t data_type,
                       std::int32_t encoding = mmosLinear, std::uint16_t compression = 0) {
        mmosObjAttrs a = file_attributes(file);
        a.flags |=
            mmosAttrType | mmosAttrMode | mmosAttrRate | mmosAttrDataType | mmosAttrEncoding | mmosAttrCompression;
        // Copies exactly four characters, so `type` must have at least that many.
        std::memcpy(a.type, type, 4);
        a.mode = mmosOpenCreate;
        a.rate = rate;
        a.data_type = data_type;
        a.encoding = encoding;
        a.compression = compression;
        // Null when the library refuses the combination.
        return _MMOSOC(context, &a);
    }

    // No type is given, so the library has to recognise the format from the file itself.
    mmosObject* open(const std::string& file) {
        mmosObjAttrs a = file_attributes(file);
        return _MMOSOC(context, &a);
    }

    /// Puts the bytes (whole frames) from sample `start`, in pieces, and finishes.
    mmStatus put_all(mmosObject* object, Bytes bytes, std::uint32_t frame, std::uint32_t start = 0) {
        mmosStreamFormat format{};
        if (mmStatus s = _MMOSOST(context, object, &format, start, mmosWriteMode); s != mmOk) return s;
        // One call may carry at most 65000 bytes. 6000 frames of 4 bytes are 24000, which stays
        // below that.
        const std::size_t piece = 6000 * frame;
        // Empty input skips the loop, leaving a stream that is started and finished with nothing
        // in it.
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            std::size_t n = std::min(piece, bytes.size() - at);
            // The library counts in frames, hence the division. A failure returns with the stream
            // still open, and destroying the object finishes it.
            if (mmStatus s = _MMOSOPT(context, object, static_cast<std::uint32_t>(n / frame), bytes.data() + at);
                s != mmOk)
                return s;
        }
        return _MMOSOFS(context, object);
    }

    // The length is in bytes, not frames.
    std::uint32_t length(mmosObject* object) {
        mmosExtraInfo extra{};
        extra.flags = mmosExtraLength;
        EXPECT_EQ(_MMOSOTG(context, object, &extra), mmOk);
        return extra.data_length;
    }

    /// The whole sound in the library's form.
    Bytes fetch_all(mmosObject* object, std::uint32_t frame) {
        const std::uint32_t total = length(object);
        Bytes out(total);
        mmosStreamFormat format{};
        EXPECT_EQ(_MMOSOST(context, object, &format, 0, mmosReadMode), mmOk);
        const std::size_t piece = 6000 * frame;
        // With 4-byte frames, 60000 bytes are fetched as 24000, 24000 and 12000.
        for (std::size_t at = 0; at < total; at += piece) {
            std::size_t n = std::min<std::size_t>(piece, total - at);
            EXPECT_EQ(_MMOSOFT(context, object, static_cast<std::uint32_t>(n / frame), out.data() + at), mmOk);
        }
        EXPECT_EQ(_MMOSOFS(context, object), mmOk);
        return out;
    }

    std::string text_of(mmosObject* object) {
        mmosExtraInfo extra{};
        extra.flags = mmosExtraText;
        EXPECT_EQ(_MMOSOTG(context, object, &extra), mmOk);
        // A sound without text gives a null pointer, reported as an empty string. The copy is made
        // before the next call releases the library's text.
        std::string text = extra.text.text ? extra.text.text : "";
        _MMOSOTF(context, object, &extra);
        return text;
    }

    mmStatus set_text(mmosObject* object, const std::string& text) {
        mmosExtraInfo extra{};
        extra.flags = mmosExtraText;
        // `uiString` needs a writable pointer, which the const argument cannot give. The copy
        // lives until the call has returned.
        std::string copy = text;
        extra.text = uiString{copy.data(), -1, 0};
        return _MMOSOTS(context, object, &extra);
    }
};

/// The samples a tool decodes from the file, as raw little-endian signed samples of `bits` bits.
enum class Tool { sox, ffmpeg, sndfile };

// Gives no value when the command fails, so a tool that cannot read the file differs from one that
// decodes no samples. Paths are quoted for the shell.
inline std::optional<Bytes> decoded_by(Tool tool, const std::string& file, int bits, const std::filesystem::path& out) {
    std::string raw = out.string();
    std::string command;
    switch (tool) {
        case Tool::sox:
            command = "sox " + media_test::shell_word(file) + " -t raw -e signed -L -b " + std::to_string(bits) + " " +
                      media_test::shell_word(raw);
            break;
        case Tool::ffmpeg:
            // Only 8 selects the 8-bit form here; any other `bits` is decoded as 16-bit.
            command = "ffmpeg -y -v error -i " + media_test::shell_word(file) + " -f " + (bits == 8 ? "s8" : "s16le") +
                      " " + media_test::shell_word(raw);
            break;
        case Tool::sndfile:
            // sndfile-convert chooses the output container by file extension, so `out` should end
            // in .raw to get samples without a header.
            command = "sndfile-convert " + std::string(bits == 8 ? "-pcms8" : "-pcm16") + " " +
                      media_test::shell_word(file) + " " + media_test::shell_word(raw);
            break;
    }
    if (!media_test::run(command)) return std::nullopt;
    return media_test::read_bytes(out);
}

}  // namespace sound_test
