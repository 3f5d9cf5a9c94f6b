// A toolkit image consumer that collects the rows copied into it and writes them as an image file when the copy
// ends.
#include <viewkit/graphics.h>
#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "image_endpoints.h"

namespace imagelib {

namespace {

// An index pixel is one byte, so a table entry past 255 could not be named by any pixel.
constexpr std::uint16_t palette_limit = 256;
// The top of the record's quality range, which _MMILKC scales down to a percentage.
constexpr int quality_scale = 255;

struct Wanted {
    std::uint16_t type;  // 0: whatever arrives
    std::uint16_t bits;  // grey levels' bits, or colours of a table
};

// Turns the record's data type into the row type and depth that consumer_start asks of the
// toolkit. For a table the second number is a count of colours, not of bits: mmilDataTable4 gives
// 16. Raw, automatic and unknown values fall to the default, whose type 0 leaves the choice to the
// arriving image.
Wanted wanted_for(std::int32_t data_type) {
    switch (data_type) {
        case mmilDataMonochrome:
            return {uiImageBilevel, 1};
        case mmilDataGrey8:
            return {uiImageGrey, 8};
        case mmilDataGrey4:
            return {uiImageGrey, 4};
        case mmilDataTable2:
            return {uiImageIndex, 4};
        case mmilDataTable4:
            return {uiImageIndex, 16};
        case mmilDataTable8:
            return {uiImageIndex, 256};
        // All three RGB data types ask for the same rows, eight bits to a component.
        case mmilDataRgb16:
        case mmilDataRgb24:
        case mmilDataRgb24Planar:
            return {uiImageRgb, 8};
        default:
            return {0, 0};
    }
}

// Replaces the palette instead of adding to it, so a consumer used for a second copy does not keep
// the first image's colours. Entries past palette_limit are dropped.
void take_table(ConsumerState& c, const uiColorTable* table) {
    c.picture.palette.clear();
    for (std::uint16_t i = 0; i < std::min(table->count, palette_limit); ++i)
        c.picture.palette.push_back({table->entries[i].red, table->entries[i].green, table->entries[i].blue});
}

// Called as a copy begins: it settles the row type, writes it back into the description so that
// the toolkit knows what to deliver, and resets the state for a fresh picture. consumer_output and
// consumer_end rely on the size, kind and row counter set here.
uiStatus consumer_start(const uiImagePoint*, uiImageDesc* d, void* user) {
    auto* c = static_cast<ConsumerState*>(user);
    if (d->width < 1 || d->height < 1) return uiFailed;
    Wanted wanted = wanted_for(c->data_type);
    std::uint16_t type = wanted.type ? wanted.type : d->type;
    // A type outside the toolkit's range from grey to quad is taken as RGB. The check must come
    // before the cast to PixelKind below, which carries the number over unchanged and so relies on
    // both enumerations using the same values.
    if (type < uiImageGrey || type > uiImageQuad) type = uiImageRgb;
    std::optional<media::Resolution> resolution = c->picture.resolution;  // given before the copy, it stays
    // Assigning an empty picture clears the pixels and palette of an earlier copy, and would clear
    // the resolution from _MMILIP too, hence the copy taken just before.
    c->picture = media::Picture{};
    c->picture.resolution = resolution;
    c->picture.width = d->width;
    c->picture.height = d->height;
    c->picture.kind = static_cast<media::PixelKind>(type);
    c->next = 0;
    c->written = false;
    c->waiting_colours = false;
    d->type = type;
    // All depths are cleared first, so that only those that apply to the chosen type are set
    // below.
    d->redbits = d->greenbits = d->bluebits = d->indexbits = 0;
    switch (type) {
        case uiImageGrey:
            d->indexbits = wanted.type ? wanted.bits : 8;
            break;
        case uiImageBilevel:
            d->indexbits = 1;
            break;
        case uiImageIndex:
            d->redbits = d->greenbits = d->bluebits = 8;
            // The image's own table is used only when the caller asked for no data type. A wanted
            // table size may differ from the one that arrives.
            if (d->colortable && !wanted.type) {
                take_table(*c, d->colortable);
            } else {
                // The colours come by negotiation, chosen for the image.
                c->waiting_colours = true;
                d->colortable = nullptr;
                // The number of colours asked for: 4, 16 or 256 by the data type, or 256 when an
                // index image came without a table.
                d->colorcount = wanted.type ? wanted.bits : palette_limit;
            }
            break;
        default:
            d->redbits = d->greenbits = d->bluebits = 8;
    }
    try {
        // The row size is worked out from the picture, so its kind and width have to be in place
        // by now. The buffer gets its full size here, which lets consumer_output copy rows without
        // allocating.
        c->picture.pixels.assign(c->picture.row_size() * static_cast<std::size_t>(c->picture.height), 0);
    } catch (const std::bad_alloc&) {
        return uiNoMemory;
    }
    return uiOk;
}

// Takes the colours that consumer_start left open. Other kinds of picture, and index pictures that
// already have their table, pass through unchanged. A source that still has no table is refused,
// as its indices would have no colours.
uiStatus consumer_negotiate(const uiImageDesc* source, void* user, uiImageDesc* own) {
    auto* c = static_cast<ConsumerState*>(user);
    if (c->picture.kind != media::PixelKind::index || !c->waiting_colours) return uiOk;
    if (!source->colortable) return uiFailed;
    take_table(*c, source->colortable);
    c->waiting_colours = false;
    // The consumer's description now names the table whose colours were just copied into the
    // palette.
    own->colortable = source->colortable;
    return uiOk;
}

// Stores one row at the position of the counter, which then moves on, so rows must come from top
// to bottom. It reads exactly row_size() bytes from the caller's row.
uiStatus consumer_output(const uint8_t* row, void* user) {
    auto* c = static_cast<ConsumerState*>(user);
    if (c->next >= c->picture.height) return uiFailed;  // more rows than the image announced
    std::size_t size = c->picture.row_size();
    std::memcpy(c->picture.pixels.data() + size * static_cast<std::size_t>(c->next++), row, size);
    return uiOk;
}

// Called when the copy ends, and the point where the file is written. A failed encoding or write
// reaches the toolkit only as uiFailed, since the library's own code has no place in a uiStatus.
uiStatus consumer_end(void* user) {
    auto* c = static_cast<ConsumerState*>(user);
    // An image that did not arrive whole is not written.
    if (c->next != c->picture.height || c->waiting_colours) return uiFailed;
    return write_picture(*c) == mmOk ? uiOk : uiFailed;
}

// Narrows the mask to the fields that this consumer deals with: size, type, depth, and the colour
// count and table.
uiStatus consumer_filter(void*, uiImageDesc* d) {
    d->mask &= uiImdSize | uiImdType | uiImdDepth | uiImdColorCount | uiImdColorTable;
    return uiOk;
}

// Frees the reference's copied strings before the state that holds them. _MMILKC also calls it
// directly when the toolkit makes no consumer.
uiStatus consumer_destroy(void* user) {
    auto* c = static_cast<ConsumerState*>(user);
    _MMRPF(c->context, &c->reference);
    delete c;
    return uiOk;
}

}  // namespace

// Encodes the collected picture and stores it. consumer_end calls it first, and _MMILIP again when
// a resolution arrives after the file was written. The pixels stay in the state for that, and a
// second clamping changes nothing.
mmStatus write_picture(ConsumerState& c) {
    // Palette indices beyond a short table would name no colour: they are clamped to its last entry.
    if (c.picture.kind == media::PixelKind::index) {
        // Without this check the size less one would wrap round for an empty palette.
        if (c.picture.palette.empty()) return mmFailed;
        // The palette has at most 256 entries, so the last index fits a byte. With 16 colours it
        // is 15, and a pixel of 20 becomes 15.
        auto last = static_cast<std::uint8_t>(c.picture.palette.size() - 1);
        for (std::uint8_t& p : c.picture.pixels) p = std::min(p, last);
    }
    std::optional<std::vector<std::uint8_t>> bytes = media::encode_image(c.picture, c.code, c.quality);
    if (!bytes) return mmFailed;
    mmStatus status = write_reference(c.context, c.reference, *bytes);
    // _MMILIP reads this to decide whether a new resolution calls for another write.
    c.written = status == mmOk;
    return status;
}

// Recognises the library's own consumers by their start function. The user data may be cast to
// ConsumerState only after that match, because another maker's consumer keeps something else
// there.
ConsumerState* consumer_state(yvContext* context, uiImageConsumer* consumer) {
    if (!consumer) return nullptr;
    uiImageConsumerAttrs attributes{};
    attributes.mask = uiImkStart | uiImkUserData;
    if (_UIIMKG(context, consumer, &attributes) != uiOk || attributes.start != consumer_start) return nullptr;
    return static_cast<ConsumerState*>(attributes.userdata);
}

}  // namespace imagelib

using namespace imagelib;

// Checks the record, copies what it needs into a new state and hands that state to the toolkit as
// user data. Nothing is written yet. The caller's record is not kept, as the reference is copied
// with _MMRPCP.
IMAGELIB_API uiImageConsumer* _MMILKC(yvContext* context, const mmilMediaRecord* record) {
    if (!context || !record || !(record->mask & mmilMediaReference) || !(record->mask & mmilMediaType)) return nullptr;
    const media::ImageFormat* format = media::find_image_format(type_code(record->type));
    if (!format || !format->writable) return nullptr;
    if ((record->mask & mmilMediaCodec) && record->codec != mmilCodecNone) return nullptr;
    auto* state = new (std::nothrow) ConsumerState;
    if (!state) return nullptr;
    state->context = context;
    state->code = format->code;
    if (record->mask & mmilMediaDataType) state->data_type = record->data_type;
    // Scales 0 to 255 down to 1 to 100: 255 gives 100, 128 gives 50, and 2 gives 0, which is
    // raised to 1. The lower bound matters because a state quality of 0 means the format's
    // default.
    if (record->mask & mmilMediaQuality) state->quality = std::max(1, record->quality * 100 / quality_scale);
    if (_MMRPCP(context, &state->reference, &record->reference) != mmOk) {
        delete state;
        return nullptr;
    }
    uiImageConsumerAttrs ops{};
    ops.mask = uiImkStart | uiImkOutput | uiImkEnd | uiImkDestroy | uiImkUserData | uiImkNegotiate | uiImkFilter;
    ops.start = consumer_start;
    ops.output = consumer_output;
    ops.end = consumer_end;
    ops.destroy = consumer_destroy;
    ops.userdata = state;
    ops.negotiate = consumer_negotiate;
    ops.filter = consumer_filter;
    uiImageConsumer* consumer = _UIIMKC(context, &ops);
    // With no consumer, nobody else would call the destroy function, so the state and its
    // reference are released here.
    if (!consumer) consumer_destroy(state);
    return consumer;
}
