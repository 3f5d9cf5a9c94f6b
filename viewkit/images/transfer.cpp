// The transfer engine: both ends agree on a description, then rows are pumped through a pipeline built for what
// the consumer can hold. Whatever happens, everything started is ended.
#include "transfer.h"

#include <platform/window/gdi.h>

#include <vector>

#include "colour_tables.h"
#include "endpoints.h"
#include "pipeline.h"

namespace viewkit::images {

namespace {

// What the source must report before anything else can be settled: the size for checking
// rectangles, type and depth for choosing stages, and the table for reading indices.
constexpr uint32_t source_request = uiImdSize | uiImdType | uiImdDepth | uiImdColorTable;
constexpr int smallest_default_table = 8, largest_default_table = 256;

struct Settings {
    uint16_t method = uiImMethodOrdered;
    bool force_grey = false;
    bool dither = true;
};

// Only fields named in the mask replace the defaults, so null options mean the ordered method, no
// forced grey and dithering allowed.
Settings read_options(const uiImageOptions* options) {
    Settings s;
    if (!options) return s;
    if (options->mask & uiImoMethod) s.method = options->method;
    if (options->mask & uiImoForceGrey) s.force_grey = options->forcegrey != 0;
    if (options->mask & uiImoDither) s.dither = options->dither != 0;
    return s;
}

// Rejects empty rectangles as well as ones that stick out. The sums are made in int, so a large x
// plus a large width cannot wrap round and pass.
bool inside(const uiImageRect& r, const uiImageDesc& image) {
    return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && int(r.x) + r.width <= image.width &&
           int(r.y) + r.height <= image.height;
}

/// The source's bit count for one component: RGB and index images per component, grey its one count.
uint16_t source_bits(const uiImageDesc& d, int component) {
    if (d.type == uiImageGrey) return d.indexbits;
    return component == 0 ? d.redbits : component == 1 ? d.greenbits : d.bluebits;
}

/// True when the consumer's description holds the source's pixels exactly, so no colour reduction is needed.
bool holds_exactly(const uiImageDesc& source, const uiImageDesc& consumer, bool averaging) {
    // Eight bits per component are enough whatever the source is, averaged pixels included, so
    // this test comes before the one on averaging.
    if (consumer.type == uiImageRgb && consumer.redbits >= 8 && consumer.greenbits >= 8 && consumer.bluebits >= 8)
        return true;
    if (consumer.type == uiImageGrey && consumer.indexbits >= 8) return true;
    // Averaging makes values between the source's own levels, so matching the source's depth or
    // table no longer proves an exact fit.
    if (averaging) return false;
    if (source.type == uiImageBilevel) return true;
    // For example, a 5-6-5 source fits a 5-6-5 consumer, while an 8-8-8 source does not and leaves
    // dithering on.
    if (consumer.type == uiImageRgb && consumer.redbits >= source_bits(source, 0) &&
        consumer.greenbits >= source_bits(source, 1) && consumer.bluebits >= source_bits(source, 2))
        return true;
    return consumer.type == uiImageIndex && source.type == uiImageIndex &&
           tables::same(source.colortable, consumer.colortable);
}

/// Tries the device-to-device copy; true when it was done.
bool direct_copy(yvContext* context, uiImageSource* source, uiImageConsumer* consumer, const uiImageRect& from,
                 const uiImageRect& to) {
    uiImageDirect in{uiImdirDc | uiImdirBits | uiImdirHeader, 0, 0, nullptr, nullptr};
    uiImageDirect out{uiImdirDc, 0, 0, nullptr, nullptr};
    // False from here means that nothing was drawn; the caller then falls back to pumping rows.
    // The source may offer either a device context or bits with their header.
    if (_UIIMSGN(context, source, &in) != uiOk || _UIIMKGN(context, consumer, &out) != uiOk || !out.dc) return false;
    auto target = win::HDC(out.dc);
    if (in.dc)
        return win::StretchBlt(target, to.x, to.y, to.width, to.height, win::HDC(in.dc), from.x, from.y, from.width,
                               from.height, win::SRCCOPY);
    if (!in.bits || !in.header) return false;
    const auto* info = static_cast<const win::BITMAPINFO*>(in.header);
    int dib_height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    int y = std::max(0, dib_height - from.y - from.height);
    return win::StretchDIBits(target, to.x, to.y, to.width, to.height, from.x, y, from.width, from.height, in.bits,
                              info, win::DIB_RGB_COLORS, win::SRCCOPY) > 0;
}

/// Everything one transfer started or made, undone in order whatever happened.
struct Transfer {
    yvContext* context;
    uiImageSource* source;
    uiImageConsumer* consumer;
    // Each flag is set only after its step succeeded, so finish() never ends something that did
    // not start.
    bool source_started = false, consumer_started = false, tags_taken = false;
    uiImageTags tags{};
    // Owned here, unlike tables that come from the source or the consumer, which are never
    // destroyed by this code.
    uiColorTable* default_table = nullptr;
    uiStatus status = uiOk;

    // Keeps the first failure. Later errors, such as one from ending a source that already failed,
    // do not hide the cause, and noting the same status twice changes nothing.
    void note(uiStatus s) {
        if (!status) status = s;
    }

    // Every step runs even when an earlier one fails. The tags and the default table go last
    // because the consumer was handed both and may use them until it has ended.
    void finish() {
        if (source_started) note(_UIIMSN(context, source));
        if (consumer_started) note(_UIIMKN(context, consumer));
        if (tags_taken) note(_UIIMSR(context, source, &tags));
        if (default_table) tables::destroy(context, default_table);
    }
};

// Adds stages in pumping order: colour conversion needed for scaling, then scaling, then reduction
// to the consumer's type. Each decision reads the pipeline's current format again, because the
// stage just added may have changed it.
void build_stages(Pipeline& pipe, const uiImageDesc& wanted, const Settings& s, bool averaging, bool scaling,
                  const uiImageRect& to, bool keep_type, bool dither, uiColorTable* consumer_table) {
    auto current = [&] { return pipe.format().type; };
    const uint16_t want = wanted.type;
    if (current() == uiImageIndex && want == uiImageBilevel) add_to_rgb(pipe);
    // Bilevel rows turn grey before averaging, since the mean of black and white pixels needs
    // levels in between.
    if (((current() == uiImageRgb || current() == uiImageIndex) &&
         (s.force_grey || want == uiImageGrey || want == uiImageQuad)) ||
        (current() == uiImageBilevel && averaging))
        add_to_grey(pipe);
    // Indices are only positions in a table, so averaging them would give unrelated colours; they
    // become RGB first.
    if (current() == uiImageIndex && averaging) add_to_rgb(pipe);
    // Scaling comes before any dithering, so the dither pattern is made at the final size instead
    // of being stretched or smeared with the image.
    if (scaling) add_scaling(pipe, to.width, to.height, !averaging);
    if (keep_type) return;

    // Taken before the switch adds stages. Pure black and white survive at any depth, so such rows
    // are converted but never dithered.
    const bool was_bilevel = current() == uiImageBilevel;
    switch (want) {
        case uiImageRgb:
            if (current() != uiImageRgb) add_to_rgb(pipe);
            if (!was_bilevel && dither)
                add_bit_reduction(pipe, s.method == uiImMethodOrdered ? Reduction::ordered : Reduction::diffused,
                                  wanted.redbits, wanted.greenbits, wanted.bluebits);
            break;
        case uiImageGrey:
            if (current() != uiImageGrey) add_to_grey(pipe);
            // Grey uses the ordered pattern whenever dithering is on, even if a diffusion method
            // was chosen; without dithering the bits are simply reduced.
            if (!was_bilevel && wanted.indexbits < 8)
                add_bit_reduction(pipe, dither ? Reduction::ordered : Reduction::plain, wanted.indexbits, 0, 0);
            break;
        case uiImageBilevel:
            if (current() == uiImageBilevel) break;
            if (dither) {
                if (current() != uiImageGrey) add_to_grey(pipe);
                if (s.method == uiImMethodOrdered)
                    add_ordered_bilevel(pipe);
                else
                    add_diffused_bilevel(pipe);
            } else {
                // The threshold stage gets grey or RGB rows as they are; index rows were already
                // turned into RGB at the top of this function.
                add_threshold_bilevel(pipe);
            }
            break;
        case uiImageIndex: {
            // Dithering works on colours, so index rows are expanded for it. Without dithering
            // they stay indices, and a table remap, or nothing at all, is enough.
            if (!(current() == uiImageRgb || (current() == uiImageIndex && !dither))) add_to_rgb(pipe);
            if (dither) {
                Mapping kind = s.method == uiImMethodOrdered        ? Mapping::ordered
                               : s.method == uiImMethodRowDiffusion ? Mapping::row_diffusion
                                                                    : Mapping::diffusion;
                add_table_mapping(pipe, kind, consumer_table);
            } else if (current() != uiImageIndex) {
                add_table_mapping(pipe, Mapping::nearest, consumer_table);
            } else if (!tables::same(pipe.format().table, consumer_table)) {
                // Index to index with equal tables needs no stage: the rows pass through
                // unchanged.
                add_table_remap(pipe, consumer_table);
            }
            break;
        }
        default:
            // Four-byte rows have no defined meaning; no stage makes them.
            pipe.fail(uiFailed);
    }
}

}  // namespace

uiColorTable* make_default_table(yvContext* context, int count) {
    if (count < smallest_default_table || count > largest_default_table) return nullptr;
    // Finds the cube root, rounded down: 256 gives 6, as 6*6*6 = 216 fits and 7*7*7 = 343 does
    // not. The lower limit of 8 guarantees n >= 2, so the division by n - 1 below cannot be by
    // zero.
    int n = 1;
    while ((n + 1) * (n + 1) * (n + 1) <= count) ++n;
    std::vector<uint8_t> levels(static_cast<std::size_t>(n), 0);
    // Spreads the levels over 16 bits and keeps the high byte, so the ends are exactly 0 and 255.
    // For n = 6 the step is 13107, giving 0, 51, 102, 153, 204, 255.
    for (int j = 0; j < n; ++j) levels[std::size_t(j)] = uint8_t((j * 65535 / (n - 1)) >> 8);
    std::vector<Rgb8> entries;
    for (uint8_t r : levels)
        for (uint8_t g : levels)
            for (uint8_t b : levels) entries.push_back({r, g, b});
    return tables::make(context, entries);
}

namespace {

// Negotiates, then copies directly or by rows. It may return at any point without cleaning up:
// what was started is recorded in `t`, and transfer() calls finish() on every path.
uiStatus run_transfer(Transfer& t, const uiImageOptions* options, const uiImageRect* source_rectangle,
                      const uiImageRect* destination_rectangle, bool keep_type) {
    yvContext* context = t.context;
    uiImageSource* source = t.source;
    uiImageConsumer* consumer = t.consumer;
    const Settings settings = read_options(options);

    uiImageDesc from{};
    from.mask = source_request;
    if (uiStatus status = _UIIMST(context, source, &from)) return status;
    t.source_started = true;

    const uiImageRect whole{0, 0, from.width, from.height};
    if (source_rectangle && !inside(*source_rectangle, from)) {
        t.note(uiFailed);
        return uiFailed;
    }
    const uiImageRect rect = source_rectangle ? *source_rectangle : whole;
    // Without a destination the image lands at the origin in its own size, so no scaling takes
    // place.
    const uiImageRect to = destination_rectangle ? *destination_rectangle : uiImageRect{0, 0, rect.width, rect.height};
    if (to.width <= 0 || to.height <= 0) {
        t.note(uiFailed);
        return t.status;
    }
    const bool scaling = to.width != rect.width || to.height != rect.height;
    // Also true for the ordered method when shrinking, so that method never averages. With
    // diffusion, 100x100 to 50x200 does average, because one side shrinks.
    const bool enlarging = settings.method == uiImMethodOrdered || (to.width >= rect.width && to.height >= rect.height);
    const bool averaging = scaling && !enlarging;

    uint16_t wanted_type = from.type;
    if ((settings.force_grey && from.type != uiImageGrey && from.type != uiImageBilevel) ||
        (from.type == uiImageBilevel && averaging))
        wanted_type = uiImageGrey;

    // A proposal that the consumer may change. Everything after the negotiation must read
    // `wanted`, not wanted_type; colorcount stays zero here, so a nonzero count comes from the
    // negotiation.
    uiImageDesc wanted{};
    wanted.mask = uiImdAll;
    wanted.width = to.width;
    wanted.height = to.height;
    wanted.type = wanted_type;
    wanted.colortable = from.colortable;
    const uiImagePoint position{to.x, to.y};
    if (uiStatus status = _UIIMKT(context, consumer, &position, &wanted)) {
        t.note(status);
        return t.status;
    }
    t.consumer_started = true;

    if (uiStatus status = _UIIMSIN(context, source, &wanted, &from)) {
        t.note(status);
        return t.status;
    }

    if (wanted.type == uiImageIndex && !wanted.colortable &&
        (!from.colortable || (wanted.colorcount && wanted.colorcount < tables::count(from.colortable)))) {
        // Stored in `t` at once, so it is destroyed on every later return. A count outside 8 to
        // 256 gives null and fails the transfer.
        t.default_table = make_default_table(context, wanted.colorcount);
        if (!t.default_table) {
            t.note(uiFailed);
            return t.status;
        }
        from.colortable = t.default_table;
    }

    if (uiStatus status = _UIIMKIN(context, consumer, &from, &wanted)) {
        t.note(status);
        return t.status;
    }
    // The consumer's own table, as its negotiation left it: a consumer that took no table cannot read indices.
    uiColorTable* consumer_table = wanted.colortable;
    // Worked out only now, because both descriptions can still change during the negotiation
    // above.
    const bool dither = settings.dither && !holds_exactly(from, wanted, averaging);

    // Tags are taken only if they can also be released and the consumer accepts them.
    if (source->gettags && source->releasetags && consumer->puttags) {
        if (uiStatus status = _UIIMSI(context, source, &t.tags)) {
            t.note(status);
            return t.status;
        }
        // Set before the tags are passed on, so they are released even when the consumer refuses
        // them.
        t.tags_taken = true;
        if (uiStatus status = _UIIMKI(context, consumer, &t.tags)) {
            t.note(status);
            return t.status;
        }
    }

    // A device copy cannot dither or turn colours grey, so either need rules it out. If the copy
    // fails, the row path below still does the work.
    if (source->rows && consumer->directrows && !dither && !settings.force_grey &&
        direct_copy(context, source, consumer, rect, to))
        return t.status;

    // One after the other: a step that fails leaves the later ones undone.
    uiStatus status = _UIIMSL(context, source, &rect);
    if (!status) status = _UIIMSSI(context, source);
    if (!status) status = _UIIMKSI(context, consumer);
    if (status) {
        t.note(status);
        return t.status;
    }

    RowFormat input;
    input.width = rect.width;
    input.height = rect.height;
    input.type = from.type;
    // Grey and bilevel sources keep their single depth in indexbits; for other types the red depth
    // goes here and green and blue follow separately.
    input.bits = from.type == uiImageGrey || from.type == uiImageBilevel ? from.indexbits : from.redbits;
    input.green_bits = from.greenbits;
    input.blue_bits = from.bluebits;
    input.table = from.colortable;
    // The pipeline is local to this function, so it is gone before finish() ends both sides and
    // destroys a default table it may refer to.
    Pipeline pipe([&](uint8_t* row) { return _UIIMSB(context, source, row); },
                  [&](const uint8_t* row) { return _UIIMKO(context, consumer, row); }, input);
    build_stages(pipe, wanted, settings, averaging, scaling, to, keep_type, dither, consumer_table);
    t.note(pipe.run());
    return t.status;
}

}  // namespace

uiStatus transfer(yvContext* context, uiImageConsumer* consumer, uiImageSource* source, const uiImageOptions* options,
                  const uiImageRect* source_rectangle, const uiImageRect* destination_rectangle, bool keep_type) {
    // Checked before anything starts, so there is nothing to undo on this return.
    if (!context || !consumer || !source) return uiFailed;
    Transfer t{context, source, consumer};
    t.note(run_transfer(t, options, source_rectangle, destination_rectangle, keep_type));
    t.finish();
    return t.status;
}

}  // namespace viewkit::images

VIEWKIT_API uiStatus _UIIMCP(yvContext* context, uiImageConsumer* consumer, uiImageSource* source,
                             const uiImageOptions* options, const uiImageRect* source_rectangle,
                             const uiImageRect* destination_rectangle) {
    return viewkit::images::transfer(context, consumer, source, options, source_rectangle, destination_rectangle,
                                     false);
}
