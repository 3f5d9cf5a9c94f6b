// frame_extract VIDEO FRAME OUTPUT.bmp: writes frame FRAME (0 the first) of the video as a BMP file, the way an
// application does it: a video object, the frame as an image source, copied into an image consumer on a file.
#include <imagelib/imagelib.h>
#include <videolib/videolib.h>
#include <viewkit/viewkit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: frame_extract VIDEO FRAME OUTPUT.bmp\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    yvContext* context = _YVCNC();
    if (_SSUIAPST(7, 0, 1) != uiOk || _UIAPST(context, nullptr) != uiOk || _MMLSC(context) != mmOk ||
        _MMOVST(context, nullptr) != mmOk) {
        std::fprintf(stderr, "frame_extract: the libraries do not start\n");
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
    std::memcpy(out.type, "BMPF", 5);
    uiImageConsumer* consumer = frame ? _MMILKC(context, &out) : nullptr;
    int status = consumer && _UIIMCP(context, consumer, frame, nullptr, nullptr, nullptr) == uiOk ? 0 : 1;
    if (consumer) _UIIMKD(context, consumer);
    if (frame) _UIIMSD(context, frame);
    _MMOVOD(context, object);
    _MMOVSD(context);
    _MMLSD(context);
    _UIAPSH(context);
    _YVCND(context);
    if (status) std::fprintf(stderr, "frame_extract: no frame %s in %s\n", argv[2], argv[1]);
    return status;
}
