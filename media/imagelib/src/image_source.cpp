// A toolkit image source over an image file: the file is read and decoded when the source is made, and its rows
// are handed out from the decoded picture.
#include <viewkit/graphics.h>
#include <viewkit/viewkit.h>

#include <cstring>
#include <new>

#include "image_endpoints.h"

namespace imagelib {

namespace {

// Apart from quad, the kind's number is passed on as the toolkit's type, so the two enumerations
// must agree.
std::uint16_t delivered_type(media::PixelKind kind) {
    // Alpha has no place in the toolkit's rows: four-byte pixels go out as RGB.
    return kind == media::PixelKind::quad ? std::uint16_t{uiImageRgb} : static_cast<std::uint16_t>(kind);
}

// Describes the whole picture, not the rectangle set by source_limit. Grey and bilevel give their
// depth in indexbits, while RGB and index pictures give 8 for each colour component. The table is
// null for anything but an index picture.
void describe_picture(const SourceState& s, uiImageDesc* d) {
    d->width = static_cast<int16_t>(s.picture.width);
    d->height = static_cast<int16_t>(s.picture.height);
    d->type = delivered_type(s.picture.kind);
    d->redbits = d->greenbits = d->bluebits = d->indexbits = 0;
    if (d->type == uiImageGrey || d->type == uiImageBilevel)
        d->indexbits = d->type == uiImageGrey ? 8 : 1;
    else
        d->redbits = d->greenbits = d->bluebits = 8;
    d->colorcount = d->type == uiImageIndex ? static_cast<uint16_t>(s.picture.palette.size()) : 0;
    d->colortable = s.table;
}

// Serves as both the start and the describe function. Its address also marks a source as this
// library's own, which source_state checks.
uiStatus source_start(void* user, uiImageDesc* d) {
    describe_picture(*static_cast<SourceState*>(user), d);
    return uiOk;
}

// Chooses the part of the picture to read and goes back to its first row, so one source can be
// read several times. The rectangle must lie wholly inside: in a picture 100 wide, x 60 with width
// 50 reaches 110 and is refused.
uiStatus source_limit(const uiImageRect* rect, void* user) {
    auto* s = static_cast<SourceState*>(user);
    if (!rect || rect->x < 0 || rect->y < 0 || rect->width <= 0 || rect->height <= 0 ||
        rect->x + rect->width > s->picture.width || rect->y + rect->height > s->picture.height)
        return uiFailed;
    s->rect = *rect;
    s->next = 0;
    return uiOk;
}

// Hands out the next row of the rectangle, cut to its columns. It fails after the last row, and
// also before any source_limit call, because the rectangle then still has a height of 0.
uiStatus source_read(uint8_t* row, void* user) {
    auto* s = static_cast<SourceState*>(user);
    if (s->next >= s->rect.height) return uiFailed;
    const std::uint8_t* in = s->picture.row(s->rect.y + s->next++);
    const int x0 = s->rect.x, width = s->rect.width;
    switch (s->picture.kind) {
        case media::PixelKind::grey:
        case media::PixelKind::index:
            std::memcpy(row, in + x0, static_cast<std::size_t>(width));
            break;
        case media::PixelKind::rgb:
            std::memcpy(row, in + 3 * x0, 3 * static_cast<std::size_t>(width));
            break;
        case media::PixelKind::quad:
            // Copies the first three of each pixel's four bytes and leaves out the fourth.
            for (int x = 0; x < width; ++x) std::memcpy(row + 3 * x, in + 4 * (x0 + x), 3);
            break;
        case media::PixelKind::bilevel:
            // The loop below only sets bits, so the row has to start cleared. The size is rounded
            // up to whole bytes: 10 pixels take 2.
            std::memset(row, 0, (static_cast<std::size_t>(width) + 7) / 8);
            for (int x = 0; x < width; ++x) {
                int from = x0 + x;
                // The leftmost pixel is the highest bit of a byte. The rectangle may begin inside
                // a byte, so bits are moved one at a time: with x0 5 and x 3, bit 7 of in[1] goes
                // to row[0] as 0x10.
                if (in[from >> 3] >> (7 - (from & 7)) & 1) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            }
            break;
    }
    return uiOk;
}

// Nothing is released at the end of a copy; the decoded picture stays until source_destroy, ready
// for another.
uiStatus source_end(void*) {
    return uiOk;
}

uiStatus source_filter(void*, uiImageDesc* d) {
    d->mask &= uiImdSize | uiImdType | uiImdDepth | uiImdColorCount | uiImdColorTable;
    return uiOk;
}

// Accepts whatever the other side proposes and changes nothing.
uiStatus source_negotiate(const uiImageDesc*, void*, uiImageDesc*) {
    return uiOk;
}

// The table is destroyed first, since both it and the context are reached through the state.
uiStatus source_destroy(void* user) {
    auto* s = static_cast<SourceState*>(user);
    if (s->table) _UICTD(s->context, s->table);
    delete s;
    return uiOk;
}

// Makes the toolkit's colour table from the palette, with the components in one flat run of red,
// green and blue. Multiplying by 257 spreads 8 bits over the full 16: 255 becomes 65535 and 128
// becomes 32896.
uiColorTable* table_of(yvContext* context, const std::vector<media::Rgb>& palette) {
    std::vector<uint16_t> components;
    for (const media::Rgb& c : palette)
        components.insert(components.end(), {static_cast<uint16_t>(c.red * 257), static_cast<uint16_t>(c.green * 257),
                                             static_cast<uint16_t>(c.blue * 257)});
    uiColorTableAttrs attributes{};
    attributes.mask = uiCtEntries;
    // Counts colours, not components, of which there are three times as many.
    attributes.count = static_cast<uint16_t>(palette.size());
    attributes.components = components.data();
    return _UICTC(context, &attributes);
}

}  // namespace

// Returns the state only when the source's start function is ours; the user data of any other
// source is of an unknown type.
SourceState* source_state(yvContext* context, uiImageSource* source) {
    if (!source) return nullptr;
    uiImageSourceAttrs attributes{};
    attributes.mask = uiImsStart | uiImsUserData;
    if (_UIIMSG(context, source, &attributes) != uiOk || attributes.start != source_start) return nullptr;
    return static_cast<SourceState*>(attributes.userdata);
}

}  // namespace imagelib

using namespace imagelib;

// Reads and decodes before anything is allocated for the source, so a bad file ends with a plain
// null. From then on the rows come from memory, and the reference is not needed again.
IMAGELIB_API uiImageSource* _MMILSRC(yvContext* context, const mmilMediaRecord* record) {
    if (!context || !record || !(record->mask & mmilMediaReference)) return nullptr;
    std::string code = record->mask & mmilMediaType ? type_code(record->type) : std::string();
    std::optional<std::vector<std::uint8_t>> bytes = read_reference(context, record->reference);
    if (!bytes) return nullptr;
    std::optional<media::Picture> picture = media::decode_image(*bytes, code);
    if (!picture) return nullptr;
    auto* state = new (std::nothrow) SourceState;
    if (!state) return nullptr;
    state->context = context;
    state->picture = std::move(*picture);
    // Only an index picture gets a table. If making it fails, there is no table to destroy and
    // deleting the state is enough.
    if (state->picture.kind == media::PixelKind::index && !(state->table = table_of(context, state->picture.palette))) {
        delete state;
        return nullptr;
    }
    uiImageSourceAttrs ops{};
    ops.mask = uiImsStart | uiImsLimit | uiImsRead | uiImsEnd | uiImsDescribe | uiImsDestroy | uiImsUserData |
               uiImsNegotiate | uiImsFilter;
    ops.start = source_start;
    ops.describe = source_start;
    ops.limit = source_limit;
    ops.read = source_read;
    ops.end = source_end;
    ops.destroy = source_destroy;
    ops.userdata = state;
    ops.negotiate = source_negotiate;
    ops.filter = source_filter;
    uiImageSource* source = _UIIMSC(context, &ops);
    // The toolkit did not take the state over, so the source's own destroy function frees it
    // together with its table.
    if (!source) source_destroy(state);
    return source;
}
