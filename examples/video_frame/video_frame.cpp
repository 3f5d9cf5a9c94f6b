// video_frame VIDEO FRAME OUTPUT: writes frame FRAME (0 the first) of an AVI file as an image file, BMP, or TIFF,
// PNG or JPEG by the output's extension. It does what an application does: a video object, the frame as an image
// source, copied into an image consumer on a file.
#include <imagelib/imagelib.h>
#include <videolib/videolib.h>
#include <viewkit/viewkit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The image library's format code for the output file's extension.
const char* format_for(std::string_view name) {
    struct Extension {
        std::string_view suffix;
        const char* code;
    };
    constexpr Extension extensions[] = {
        {".tif", "TIFF"}, {".tiff", "TIFF"}, {".png", "PNGF"}, {".jpg", "JPEG"}, {".jpeg", "JPEG"}};
    for (const Extension& e : extensions)
        if (name.size() > e.suffix.size() && name.substr(name.size() - e.suffix.size()) == e.suffix) return e.code;
    return "BMPF";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: video_frame VIDEO FRAME OUTPUT\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    yvContext* context = _YVCNC();
    if (_SSUIAPST(7, 0, 1) != uiOk || _UIAPST(context, nullptr) != uiOk || _MMLSC(context) != mmOk ||
        _MMOVST(context, nullptr) != mmOk) {
        std::fprintf(stderr, "video_frame: the libraries do not start\n");
        return 1;
    }
    std::string video = argv[1], output = argv[3];
    mmovObjAttrs attributes{};
    attributes.mask = mmovAttrReference;
    attributes.reference.kind = mmrpKindFile;
    attributes.reference.file = uiString{video.data(), -1, 0};
    mmovObject* object = _MMOVOC(context, &attributes);
    uiImageSource* frame = object ? _MMOVFEX(context, object, std::atoi(argv[2])) : nullptr;
    mmilMediaRecord out{};
    out.mask = mmilMediaReference | mmilMediaType;
    out.reference.kind = mmrpKindFile;
    out.reference.file = uiString{output.data(), -1, 0};
    std::memcpy(out.type, format_for(output), 5);
    uiImageConsumer* consumer = frame ? _MMILKC(context, &out) : nullptr;
    int status = consumer && _UIIMCP(context, consumer, frame, nullptr, nullptr, nullptr) == uiOk ? 0 : 1;
    if (consumer) _UIIMKD(context, consumer);
    if (frame) _UIIMSD(context, frame);
    _MMOVOD(context, object);
    _MMOVSD(context);
    _MMLSD(context);
    _UIAPSH(context);
    _YVCND(context);
    if (status) std::fprintf(stderr, "video_frame: no frame %s in %s\n", argv[2], argv[1]);
    return status;
}
