// One frame of a video as an image source: the frame is decoded into a BMP file image in a segmented buffer, the
// image library reads that buffer, and a source of our own forwards to the library's and frees the buffer with it.
#include <platform/media/video.h>
#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstring>

#include "extraction.h"
#include "state.h"

namespace videolib {

namespace {

constexpr std::uint16_t piece = 65000;  // a segmented buffer takes at most this much in one copy

uiStatus forward_start(void* user, uiImageDesc* d) {
    auto* e = static_cast<Extraction*>(user);
    return _UIIMST(e->context, e->inner, d);
}
uiStatus forward_limit(const uiImageRect* rect, void* user) {
    auto* e = static_cast<Extraction*>(user);
    return _UIIMSL(e->context, e->inner, rect);
}
uiStatus forward_read(uint8_t* row, void* user) {
    auto* e = static_cast<Extraction*>(user);
    return _UIIMSB(e->context, e->inner, row);
}
uiStatus forward_end(void* user) {
    auto* e = static_cast<Extraction*>(user);
    return _UIIMSN(e->context, e->inner);
}
uiStatus forward_describe(void* user, uiImageDesc* d) {
    auto* e = static_cast<Extraction*>(user);
    uiImageSourceAttrs a{};
    a.mask = uiImsSize | uiImsType;
    uiStatus status = _UIIMSG(e->context, e->inner, &a);
    if (status == uiOk) {
        d->width = a.width;
        d->height = a.height;
        d->type = a.type;
    }
    _UIIMSF(e->context, e->inner, &a);
    return status;
}

// The inner source cuts the request down itself; the toolkit's default would drop the colour table on the way.
uiStatus forward_filter(void*, uiImageDesc*) {
    return uiOk;
}

void release(Extraction* e) {
    if (e->inner) _UIIMSD(e->context, e->inner);
    _MMMMSF(e->context, e->buffer);
    _UIAPCFR(e->context, e);
}

uiStatus forward_destroy(void* user) {
    release(static_cast<Extraction*>(user));
    return uiOk;
}

// The frame as a BMP file image: the file header, then the packed bitmap as it was decoded.
mmmmBuffer* bmp_buffer(yvContext* context, const std::vector<std::uint8_t>& dib) {
    std::optional<media::DibLayout> layout = media::dib_layout(dib.data(), dib.size());
    if (!layout || layout->total() != dib.size()) return nullptr;
    std::vector<std::uint8_t> header = media::bmp_file_header(*layout);
    auto size = static_cast<std::uint32_t>(header.size() + dib.size());
    mmmmBuffer* buffer = _MMMMSA(context, size, nullptr);
    if (!buffer) return nullptr;
    bool whole = _MMMMSS(context, buffer, header.data(), 0, static_cast<std::uint16_t>(header.size())) == header.size();
    for (std::size_t at = 0; whole && at < dib.size();) {
        auto count = static_cast<std::uint16_t>(std::min<std::size_t>(piece, dib.size() - at));
        whole =
            _MMMMSS(context, buffer, dib.data() + at, static_cast<std::uint32_t>(header.size() + at), count) == count;
        at += count;
    }
    if (!whole) {
        _MMMMSF(context, buffer);
        return nullptr;
    }
    return buffer;
}

std::optional<std::vector<std::uint8_t>> decode_frame(yvContext* context, const mmovObject* object,
                                                      std::int32_t position) {
    mmovObjAttrs reference{};
    reference.mask = mmovAttrReference;
    if (_MMOVOG(context, object, &reference) != mmOk) return std::nullopt;
    mmovSettingsRecord settings{};
    std::optional<std::vector<std::uint8_t>> dib;
    if (_MMOVG(context, &settings) == mmOk) {
        std::string file = file_name_of(reference.reference);
        if (!file.empty())
            if (std::unique_ptr<media::VideoFile> video = media::VideoFile::open(file)) dib = video->frame(position);
    }
    _MMOVOF(context, &reference);
    _MMOVF(context, &settings);
    return dib;
}

}  // namespace

}  // namespace videolib

using namespace videolib;

VIDEOLIB_API uiImageSource* _MMOVFEX(yvContext* context, const mmovObject* object, int32_t position) {
    if (!context || !object) return nullptr;
    auto* e = static_cast<Extraction*>(_UIAPCAL(context, sizeof(Extraction)));
    if (!e) return nullptr;
    *e = Extraction{};
    std::memcpy(e->type, "AVIF", mmovCodeSize);
    e->context = context;
    std::optional<std::vector<std::uint8_t>> dib = decode_frame(context, object, position);
    if (dib) e->buffer = bmp_buffer(context, *dib);
    if (e->buffer) {
        mmilMediaRecord image{};
        image.mask = mmilMediaReference | mmilMediaType;
        image.reference.kind = mmrpKindMemory;
        image.reference.buffer = e->buffer;
        std::memcpy(image.type, "BMPF", mmilCodeSize);
        e->inner = _MMILSRC(context, &image);
    }
    if (!e->inner) {
        release(e);
        return nullptr;
    }
    uiImageSourceAttrs ops{};
    ops.mask =
        uiImsStart | uiImsLimit | uiImsRead | uiImsEnd | uiImsDescribe | uiImsDestroy | uiImsUserData | uiImsFilter;
    ops.start = forward_start;
    ops.limit = forward_limit;
    ops.read = forward_read;
    ops.end = forward_end;
    ops.describe = forward_describe;
    ops.destroy = forward_destroy;
    ops.userdata = e;
    ops.filter = forward_filter;
    uiImageSource* source = _UIIMSC(context, &ops);
    if (!source) release(e);
    return source;
}
