// Converts one sound file into another format with the sound library:
//   sound_convert INPUT OUTPUT TYPE      (TYPE: AUFF, AIFC, AIFF or WAVE)
// The output takes the input's rate, data type and encoding. Exits 0 on success; on a failure no output is left.
#include <imagelib/imagelib.h>
#include <soundlib/soundlib.h>
#include <viewkit/viewkit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

mmosObjAttrs file_record(std::string& name) {
    mmosObjAttrs a{};
    a.flags = mmosAttrReference;
    a.reference.kind = mmrpKindFile;
    a.reference.file = uiString{name.data(), -1, 0};
    return a;
}

/// The source's data length in bytes, or 0 when it cannot be told.
uint32_t data_length(yvContext* context, mmosObject* sound) {
    mmosExtraInfo extra{};
    extra.flags = mmosExtraLength;
    return _MMOSOTG(context, sound, &extra) == mmOk ? extra.data_length : 0;
}

/// Copies every sample of `source` into `destination`. An empty sound has nothing to copy: its destination is
/// only started and finished for writing, which writes its header.
mmStatus copy_all(yvContext* context, mmosObject* destination, mmosObject* source) {
    if (data_length(context, source) != 0) return _MMOSCP(context, destination, source, 0, 0xFFFFFFFFu, 0);
    mmosStreamFormat form{};
    mmStatus status = _MMOSOST(context, destination, &form, 0, mmosWriteMode);
    if (status != mmOk) return status;
    return _MMOSOFS(context, destination);
}

int convert(yvContext* context, std::string input, std::string output, const char* type) {
    std::error_code unknown;
    if (std::filesystem::equivalent(input, output, unknown)) {
        std::fprintf(stderr, "sound_convert: %s is the input itself\n", output.c_str());
        return 1;
    }
    mmosObjAttrs in = file_record(input);
    mmosObject* source = _MMOSOC(context, &in);
    if (!source) {
        std::fprintf(stderr, "sound_convert: cannot read %s\n", input.c_str());
        return 1;
    }
    mmosObjAttrs form{};
    form.flags = mmosAttrRate | mmosAttrDataType | mmosAttrEncoding;
    _MMOSOG(context, source, &form);
    mmosObjAttrs out = file_record(output);
    out.flags |= mmosAttrType | mmosAttrMode | mmosAttrRate | mmosAttrDataType | mmosAttrEncoding;
    out.rate = form.rate;
    out.data_type = form.data_type;
    out.encoding = form.encoding;
    std::memcpy(out.type, type, 4);
    out.mode = mmosOpenCreate;
    mmosObject* destination = _MMOSOC(context, &out);
    int status = 1;
    if (destination) {
        mmStatus copied = copy_all(context, destination, source);
        if (copied == mmOk)
            status = 0;
        else
            std::fprintf(stderr, "sound_convert: copy failed with %d\n", copied);
        _MMOSOD(context, destination);
        if (status != 0) std::filesystem::remove(output, unknown);  // a failed conversion leaves nothing
    } else {
        std::fprintf(stderr, "sound_convert: cannot create %s\n", output.c_str());
    }
    _MMOSOD(context, source);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strlen(argv[3]) != 4) {
        std::fprintf(stderr, "usage: sound_convert INPUT OUTPUT TYPE\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (_SSUIAPST(1, 0, 1) != uiOk) return 1;
    yvContext* context = _YVCNC();
    if (!context || _UIAPST(context, nullptr) != uiOk || _MMLSC(context) != mmOk || _MMOSST(context, nullptr) != mmOk)
        return 1;
    int status = convert(context, argv[1], argv[2], argv[3]);
    _MMOSSD(context);
    _MMLSD(context);
    _UIAPSH(context);
    _YVCND(context);
    return status;
}
