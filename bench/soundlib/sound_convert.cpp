// Converts one sound file into another format with the sound library:
//   sound_convert INPUT OUTPUT TYPE      (TYPE: AUFF, AIFC, AIFF or WAVE)
// The output takes the input's rate, data type and encoding. Exits 0 on success.
#include <imagelib/imagelib.h>
#include <soundlib/soundlib.h>
#include <viewkit/viewkit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

mmosObjAttrs file_record(std::string& name) {
    mmosObjAttrs a{};
    a.flags = mmosAttrReference;
    a.reference.kind = mmrpKindFile;
    a.reference.file = uiString{name.data(), -1, 0};
    return a;
}

int convert(yvContext* context, std::string input, std::string output, const char* type) {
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
        mmStatus copied = _MMOSCP(context, destination, source, 0, 0xFFFFFFFFu, 0);
        if (copied == mmOk)
            status = 0;
        else
            std::fprintf(stderr, "sound_convert: copy failed with %d\n", copied);
        _MMOSOD(context, destination);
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
