// Writes the seed corpus of the format readers' fuzz entry points with the sound library itself: for each format a
// few small files of the forms it writes, each with a text, into <directory>/<type code>/.
//   sound_fuzz_seeds <directory>
#include <imagelib/imagelib.h>
#include <soundlib/soundlib.h>
#include <viewkit/viewkit.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Starts the toolkit and the libraries, then creates one small sound file for each row of a table,
// in a folder named after the row's type code. Each file is made by opening an object in create
// mode, streaming generated samples into it, finishing the stream, setting a text and deleting the
// object. A file that fails is reported and the remaining rows are still tried. Shutdown undoes
// the start-up steps in reverse order.
constexpr std::size_t sample_bytes = 1204;

struct Seed {
    const char* type;
    const char* name;
    std::int32_t data_type;
    std::int32_t encoding;
    std::uint16_t compression;
};

constexpr Seed seeds[] = {
    {"AUFF", "mono8", mmosMono8, mmosLinear, 0},          {"AUFF", "stereo16", mmosStereo16, mmosLinear, 0},
    {"AUFF", "mulaw", mmosMono8, mmosMuLaw, 0},           {"AIFC", "mono8", mmosMono8, mmosLinear, 0},
    {"AIFC", "stereo16", mmosStereo16, mmosLinear, 0},    {"AIFF", "mono8", mmosMono8, mmosLinear, 0},
    {"AIFF", "stereo16", mmosStereo16, mmosLinear, 0},    {"WAVE", "mono8", mmosMono8, mmosLinear, 0},
    {"WAVE", "stereo16", mmosStereo16, mmosLinear, 0},    {"WAVE", "adpcm-mono", mmosMono8, mmosLinear, 1},
    {"WAVE", "adpcm-stereo", mmosStereo8, mmosLinear, 1},
};

bool write_seed(yvContext* context, const Seed& seed, const std::string& file) {
    mmosObjAttrs a{};
    // Each bit selects a field, so an attribute added below needs its bit here too.
    a.flags = mmosAttrReference | mmosAttrType | mmosAttrMode | mmosAttrRate | mmosAttrDataType | mmosAttrEncoding |
              mmosAttrCompression;
    a.reference.kind = mmrpKindFile;
    // This points into the caller's string, which outlives the object because the object is
    // deleted before the return.
    a.reference.file = uiString{const_cast<char*>(file.c_str()), -1, 0};
    std::snprintf(a.type, sizeof a.type, "%s", seed.type);
    a.mode = mmosOpenCreate;
    a.rate = mmosRate22050;
    a.data_type = seed.data_type;
    a.encoding = seed.encoding;
    a.compression = seed.compression;
    mmosObject* object = _MMOSOC(context, &a);
    if (!object) return false;
    // Built anew for each file, since a put leaves the buffer converted to the file's form.
    std::vector<std::uint8_t> samples(sample_bytes);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 13);
    // Bytes in a frame. 1204 divides evenly by each: 301 frames of 4, 602 of 2 or 1204 of 1.
    const std::uint32_t frame = seed.data_type == mmosStereo16 ? 4 : seed.data_type == mmosStereo8 ? 2 : 1;
    mmosStreamFormat format{};
    // The chain stops at the first failing step, and the object is deleted below either way.
    bool written = _MMOSOST(context, object, &format, 0, mmosWriteMode) == mmOk &&
                   _MMOSOPT(context, object, sample_bytes / frame, samples.data()) == mmOk &&
                   _MMOSOFS(context, object) == mmOk;
    mmosExtraInfo text{};
    text.flags = mmosExtraText;
    text.text = uiString{const_cast<char*>("seed"), -1, 0};
    written = written && _MMOSOTS(context, object, &text) == mmOk;
    _MMOSOD(context, object);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    // Set before the toolkit starts so that no display or sound device is needed; the final 0
    // keeps a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    yvContext* context = _SSUIAPST(7, 0, 1) == uiOk ? _YVCNC() : nullptr;
    if (!context || _UIAPST(context, nullptr) != uiOk || _MMLSC(context) != mmOk || _MMOSST(context, nullptr) != mmOk) {
        std::fprintf(stderr, "%s: the sound library does not start\n", argv[0]);
        return 1;
    }
    int status = 0;
    for (const Seed& seed : seeds) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / seed.type;
        // Several rows share a folder, and one that already exists is no error.
        std::filesystem::create_directories(folder);
        const std::string file = (folder / seed.name).string();
        if (!write_seed(context, seed, file)) {
            std::fprintf(stderr, "%s: %s was not written\n", argv[0], file.c_str());
            status = 1;
        }
    }
    _MMOSSD(context);
    _MMLSD(context);
    _UIAPSH(context);
    _YVCND(context);
    return status;
}
