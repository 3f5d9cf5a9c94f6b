// libFuzzer target on the image readers: the first byte chooses BMP or TIFF, the rest is the file. A picture that
// reads must be whole and must write back.
#include <platform/media/images.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* code = data[0] & 1 ? "TIFF" : "BMPF";
    std::optional<media::Picture> picture = media::decode_image({data + 1, size - 1}, code);
    if (!picture) return 0;
    if (picture->pixels.size() != picture->row_size() * static_cast<std::size_t>(picture->height)) std::abort();
    if (!media::encode_image(*picture, code)) std::abort();
    return 0;
}
