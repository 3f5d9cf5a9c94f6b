// Rasters: made from any source through the transfer engine, painted by a raster consumer, read back by a
// raster source, drawn on the current surface and turned by any angle.
#include "rasters.h"

#include <viewkit/viewkit.h>

#include <cmath>
#include <cstring>
#include <new>

#include "../core/app.h"
#include "../graphics/graphics_state.h"
#include "colour_tables.h"
#include "endpoints.h"
#include "transfer.h"

// Holds an image as a device-independent bitmap and moves pixels in and out of it. Creation picks
// the kept form, allocates the bitmap, then lets the transfer engine push converted rows through a
// Painter, which clips them and writes them into place. A Reader does the reverse, handing a
// rectangle of the same bitmap back row by row, while drawing and handle conversion pass the bits
// to GDI. Form, bitmap depth and colour entries must agree, since the row code picks its pixel
// layout from the depth alone. Painters and readers hold a bare pointer to the raster, so it has
// to outlive them.
struct uiRaster {
    uiSurface* surface = nullptr;
    uiColormap* colormap = nullptr;
    int16_t width = 0, height = 0;
    uint16_t kind = uiRasterDevice;  // as asked, and as reported
    uint16_t form = uiRasterDevice;  // what the bits are kept as (a device's own form follows the surface)
    bool kept = false;               // the caller asked for a kind
    // Owned by the raster and destroyed with it. Set for index form alone; grey, monochrome and
    // 24-bit rasters leave it null.
    uiColorTable* table = nullptr;
    viewkit::images::Dib dib;
};

namespace viewkit::images {

namespace {

// Attributes that creation consumes without storing, so a later query for one of them has nothing
// to answer with.
constexpr uint32_t not_kept = uiImrSource | uiImrOptions | uiImrSourceRect;
constexpr uiStatus attribute_not_kept = 5;
// Angles count 64ths of a degree: 360 * 64 = 23040 for a full turn and 90 * 64 = 5760 for a
// quarter.
constexpr int full_turn = 23040, quarter_turn = 5760;
// Sines and cosines are integers scaled by 256; the rotation code takes the scale off again with a
// shift by 8.
constexpr int fixed_one = 256;
constexpr double radians_per_unit = 0.017453292222222222 / 64;

// Must stay in step with image_type_of: the engine delivers rows in the type named there, and the
// painter stores them by the depth chosen here. Unlisted kinds fall through to 24 bits in both.
int depth_of(uint16_t kind) {
    switch (kind) {
        case uiRasterMono:
            return 1;
        case uiRasterGrey:
        case uiRasterIndex:
            return 8;
        default:
            return 24;
    }
}

uint16_t image_type_of(uint16_t kind) {
    switch (kind) {
        case uiRasterMono:
            return uiImageBilevel;
        case uiRasterGrey:
            return uiImageGrey;
        case uiRasterIndex:
            return uiImageIndex;
        default:
            return uiImageRgb;
    }
}

// Fills the bitmap's palette and its used-entry count for the forms that have one; a 24-bit form
// leaves both untouched. An index raster made without a table passes through here first with a
// null table, and again from painter_negotiate once a table has been adopted.
void set_entries(Dib& dib, uint16_t kind, const uiColorTable* table) {
    auto& h = dib.info.bmiHeader;
    auto put = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        dib.info.bmiColors[i].rgbRed = r;
        dib.info.bmiColors[i].rgbGreen = g;
        dib.info.bmiColors[i].rgbBlue = b;
    };
    if (kind == uiRasterMono) {
        // Bit 0 is black and bit 1 white, which the painter's bit test and the rotation background
        // both depend on.
        put(0, 0, 0, 0);
        put(1, 255, 255, 255);
        h.biClrUsed = 2;
    } else if (kind == uiRasterGrey) {
        for (int i = 0; i < 256; ++i) put(i, uint8_t(i), uint8_t(i), uint8_t(i));
        h.biClrUsed = 256;
    } else if (kind == uiRasterIndex) {
        const int n = tables::count(table);
        // The whole palette is written even when the table is shorter, while the header below
        // reports just the table's own count.
        for (int i = 0; i < 256; ++i) {
            Rgb8 c = tables::entry(table, i);
            put(i, c.red, c.green, c.blue);
        }
        h.biClrUsed = win::DWORD(n);
    }
}

// Sizes the pixel storage and fills the size fields of the header, leaving the palette to the
// caller. Width and height must be positive. Running out of memory for the bits is reported as
// false, before the header is touched.
bool make_dib(Dib& dib, int width, int height, uint16_t kind) {
    dib.width = width;
    dib.height = height;
    dib.depth = depth_of(kind);
    // Rows are padded to 32 bits as GDI requires. Ten pixels at 24 bits are 240 bits, and (240 +
    // 31) / 32 * 4 gives 32 bytes; 33 monochrome pixels need 8 bytes.
    dib.stride = (std::size_t(width) * std::size_t(dib.depth) + 31) / 32 * 4;
    try {
        // Monochrome starts white, like a fresh page; the others start black.
        dib.bits.assign(dib.stride * std::size_t(height), kind == uiRasterMono ? 0xFF : 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto& h = dib.info.bmiHeader;
    h.biWidth = width;
    // A positive height tells GDI that the rows are stored bottom-up, so the drawing code has to
    // flip its source offset.
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = win::WORD(dib.depth);
    h.biSizeImage = win::DWORD(dib.bits.size());
    return true;
}

/// What a raster of the kind is kept as on the surface: grey, monochrome and indices as asked; any other kind is
/// the surface's own form: monochrome where the surface shows no colour, indices of the colormap's colours on a
/// palette display, else 24 bits.
uint16_t form_of(yvContext* context, uiSurface* surface, uint16_t kind) {
    if (kind == uiRasterGrey || kind == uiRasterMono || kind == uiRasterIndex) return kind;
    uiSurfaceAttrs a{};
    a.mask = uiSfKind | uiSfColor | uiSfVisualClass;
    // Without a surface, or when its attributes can't be read, the form falls back to 24 bits.
    if (!surface || _UISFG(context, surface, &a) != uiOk) return uiRasterDevice;
    if (!a.color) return uiRasterMono;
    // Printers are excepted, so a colour printer gets 24 bits whatever its visual class says.
    if (a.visual_class != uiVisualDirect && surface->kind != uiSurfacePrinter) return uiRasterIndex;
    return uiRasterDevice;
}

uiRaster* new_raster(yvContext* context) {
    return heap_new<uiRaster>(context);
}

// Accepts null, which lets failure paths call it freely. The table goes first because its pointer
// lives in the raster; the surface and colormap are references and are left alone.
void free_raster(yvContext* context, uiRaster* raster) {
    if (!raster) return;
    tables::destroy(context, raster->table);
    heap_delete(context, raster);
}

// ---- the raster consumer: rows go straight into the raster's bitmap, clipped to it

struct Painter {
    yvContext* context = nullptr;
    uiRaster* raster = nullptr;
    bool adopt_table = false;  // a raster being made takes the table the transfer offers
    int x = 0, y = 0;          // where the image's first pixel lands
    int width = 0, height = 0, next = 0;
};

uiStatus painter_filter(void*, uiImageDesc* d) {
    d->mask &= uiImdAll;
    return uiOk;
}

// Records where the image lands, then rewrites the description to the raster's own form so that
// the engine converts rows to that layout before painter_output sees them. For an index raster
// still waiting for its table the colour table is null here, and painter_negotiate may supply it.
uiStatus painter_start(const uiImagePoint* at, uiImageDesc* d, void* user) {
    auto* p = static_cast<Painter*>(user);
    const uiRaster& r = *p->raster;
    p->x = at->x;
    p->y = at->y;
    p->width = d->width;
    p->height = d->height;
    p->next = 0;
    d->type = image_type_of(r.form);
    d->redbits = d->greenbits = d->bluebits = d->indexbits = 0;
    if (d->type == uiImageGrey || d->type == uiImageBilevel)
        d->indexbits = d->type == uiImageGrey ? 8 : 1;
    else
        d->redbits = d->greenbits = d->bluebits = 8;
    d->colortable = d->type == uiImageIndex ? r.table : nullptr;
    d->colorcount = d->type == uiImageIndex ? 256 : 0;
    return uiOk;
}

// Lets a raster under construction take its colours from the image. Nothing changes unless the
// form is index, adoption is allowed, no table is set yet and the source offers one.
uiStatus painter_negotiate(const uiImageDesc* source, void* user, uiImageDesc* own) {
    auto* p = static_cast<Painter*>(user);
    uiRaster& r = *p->raster;
    if (r.form != uiRasterIndex || !p->adopt_table || r.table || !source->colortable) return uiOk;
    // The raster keeps a copy because it destroys its table itself; the source's table stays with
    // the source.
    r.table = tables::copy(p->context, source->colortable);
    if (!r.table) return uiNoMemory;
    // The bitmap's palette was filled before this table was known, so it has to be rebuilt or the
    // stored indices would show other colours.
    set_entries(r.dib, r.form, r.table);
    own->colortable = r.table;
    return uiOk;
}

// Stores one converted row. The row counter advances even for rows above or below the bitmap, so
// later rows still land at their proper height and clipped rows count towards the announced total.
uiStatus painter_output(const uint8_t* row, void* user) {
    auto* p = static_cast<Painter*>(user);
    if (p->next >= p->height) return uiFailed;  // more rows than the image announced
    Dib& dib = p->raster->dib;
    const int ty = p->y + p->next++;
    if (ty < 0 || ty >= dib.height) return uiOk;
    uint8_t* out = dib.row(ty);
    // Clips to source columns whose target lies inside the bitmap. With x = -3, an image 10 wide
    // and a bitmap 5 wide, first is 3 and last is min(10, 8) = 8, so source columns 3 to 7 fill
    // target columns 0 to 4.
    const int first = std::max(0, -p->x), last = std::min(p->width, dib.width - p->x);
    for (int sx = first; sx < last; ++sx) {
        const int tx = p->x + sx;
        switch (dib.depth) {
            case 1: {
                // The leftmost pixel is the top bit of its byte. Source and target columns may sit
                // at different bit positions, so bits move one by one and the neighbours in the
                // target byte are preserved.
                const bool white = (row[sx >> 3] >> (7 - (sx & 7))) & 1;
                const auto bit = uint8_t(0x80 >> (tx & 7));
                out[tx >> 3] = white ? uint8_t(out[tx >> 3] | bit) : uint8_t(out[tx >> 3] & ~bit);
                break;
            }
            case 8:
                out[tx] = row[sx];
                break;
            default:
                // Transfer rows run red, green, blue, while a 24-bit DIB stores blue first, so the
                // outer two bytes swap.
                out[3 * tx] = row[3 * sx + 2];
                out[3 * tx + 1] = row[3 * sx + 1];
                out[3 * tx + 2] = row[3 * sx];
        }
    }
    return uiOk;
}

// Rewinds the row count so that a pass over the rows starts again at the image's top; without it a
// second pass would run past the announced height and fail.
uiStatus painter_begin_rows(void* user) {
    static_cast<Painter*>(user)->next = 0;
    return uiOk;
}

uiStatus painter_destroy(void* user) {
    auto* p = static_cast<Painter*>(user);
    heap_delete(p->context, p);
    return uiOk;
}

// Wraps a raster in a consumer whose user data is a heap Painter. The Painter is released through
// painter_destroy when the consumer goes, or right here if no consumer could be made.
uiImageConsumer* new_painter(yvContext* context, uiRaster* raster, bool adopt_table) {
    auto* p = heap_new<Painter>(context);
    if (!p) return nullptr;
    p->context = context;
    p->raster = raster;
    p->adopt_table = adopt_table;
    uiImageConsumerAttrs ops{};
    ops.mask = uiImkStart | uiImkOutput | uiImkDestroy | uiImkUserData | uiImkFilter | uiImkNegotiate | uiImkBeginRows;
    ops.start = painter_start;
    ops.output = painter_output;
    ops.destroy = painter_destroy;
    ops.userdata = p;
    ops.filter = painter_filter;
    ops.negotiate = painter_negotiate;
    ops.beginrows = painter_begin_rows;
    uiImageConsumer* consumer = new_consumer(context, ops, MakerKind::toolkit);
    if (!consumer) heap_delete(context, p);
    return consumer;
}

// ---- the raster source

struct Reader {
    yvContext* context = nullptr;
    const uiRaster* raster = nullptr;
    uiImageRect rect{};
    int next = 0;
};

uiStatus reader_filter(void*, uiImageDesc* d) {
    d->mask &= uiImdSize | uiImdType | uiImdDepth | uiImdColorTable;
    return uiOk;
}

// Serves as both the start and the describe callback, so the two report the same thing: the full
// raster size, its type and, for indices, its own table, lent and not copied.
uiStatus reader_describe(void* user, uiImageDesc* d) {
    const uiRaster& r = *static_cast<Reader*>(user)->raster;
    d->width = r.width;
    d->height = r.height;
    d->type = image_type_of(r.form);
    d->redbits = d->greenbits = d->bluebits = d->indexbits = 0;
    if (d->type == uiImageGrey || d->type == uiImageBilevel)
        d->indexbits = d->type == uiImageGrey ? 8 : 1;
    else
        d->redbits = d->greenbits = d->bluebits = 8;
    d->colortable = d->type == uiImageIndex ? r.table : nullptr;
    return uiOk;
}

// Selects the rectangle that reader_read will deliver and rewinds to its first row. A rectangle
// that is empty or reaches outside the raster is refused, not clipped, because reader_read does no
// bounds check on columns.
uiStatus reader_limit(const uiImageRect* rect, void* user) {
    auto* reader = static_cast<Reader*>(user);
    const uiRaster& r = *reader->raster;
    if (rect->x < 0 || rect->y < 0 || rect->width <= 0 || rect->height <= 0 || rect->x + rect->width > r.width ||
        rect->y + rect->height > r.height)
        return uiFailed;
    reader->rect = *rect;
    reader->next = 0;
    return uiOk;
}

// Delivers the next row of the rectangle set by reader_limit. A new Reader has an empty rectangle,
// so reading before a limit is set fails.
uiStatus reader_read(uint8_t* row, void* user) {
    auto* reader = static_cast<Reader*>(user);
    const uiImageRect& rect = reader->rect;
    if (reader->next >= rect.height) return uiFailed;  // no rows beyond the rectangle
    const Dib& dib = reader->raster->dib;
    const uint8_t* in = dib.row(rect.y + reader->next++);
    switch (dib.depth) {
        case 1:
            // Pixels are merged in with OR below, so the row has to start cleared.
            std::memset(row, 0, std::size_t(rect.width + 7) / 8);
            for (int x = 0; x < rect.width; ++x) {
                const int sx = rect.x + x;
                // Shifts the rectangle's left edge to the top bit of the output. With rect.x = 5,
                // the first pixel is read from bit 0x04 of byte 0 and written as 0x80.
                if ((in[sx >> 3] >> (7 - (sx & 7))) & 1) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
            }
            break;
        case 8:
            std::memcpy(row, in + rect.x, std::size_t(rect.width));
            break;
        default:
            for (int x = 0; x < rect.width; ++x) {
                const uint8_t* p = in + 3 * (rect.x + x);
                row[3 * x] = p[2];
                row[3 * x + 1] = p[1];
                row[3 * x + 2] = p[0];
            }
    }
    return uiOk;
}

// Offers the bitmap directly instead of row by row. It hands out the entire bitmap, not the
// limited rectangle, and just when both bits and header are asked for; otherwise the pointers stay
// null and the call still succeeds. The pointers refer to the raster's own storage and end with
// it.
uiStatus reader_rows(void* user, uiImageDirect* direct) {
    const Dib& dib = static_cast<Reader*>(user)->raster->dib;
    const uint16_t asked = direct->mask;
    direct->dc = 0;
    direct->bits = nullptr;
    direct->header = nullptr;
    if ((asked & uiImdirBits) && (asked & uiImdirHeader)) {
        direct->bits = const_cast<uint8_t*>(dib.bits.data());
        direct->header = const_cast<win::BITMAPINFO*>(&dib.info);
    }
    return uiOk;
}

uiStatus reader_destroy(void* user) {
    auto* reader = static_cast<Reader*>(user);
    heap_delete(reader->context, reader);
    return uiOk;
}

// ---- rotation

struct Turn {
    int sin = 0, cos = fixed_one;
};

// Takes the angle from the high 16 bits, dropping the fraction below, and folds it into one turn.
// For -90 degrees, -5760 becomes 17280, the three-quarter case with sine -256 and cosine 0.
Turn turn_of(int32_t angle) {
    int a = (angle >> 16) % full_turn;
    if (a < 0) a += full_turn;
    // Quarter turns are spelled out because the truncation below turns a sine a hair under one
    // into 255, which would shrink the image slightly.
    switch (a) {
        case 0:
            return {0, fixed_one};
        case quarter_turn:
            return {fixed_one, 0};
        case 2 * quarter_turn:
            return {0, -fixed_one};
        case 3 * quarter_turn:
            return {-fixed_one, 0};
    }
    const double r = a * radians_per_unit;
    // At 45 degrees both values are 0.7071 * 256 = 181.02, truncated to 181.
    return {int(std::trunc(std::sin(r) * fixed_one)), int(std::trunc(std::cos(r) * fixed_one))};
}

/// The pixel value of the background: white, or for 8-bit rasters the entry nearest to white.
uint32_t background_of(const uiRaster& r) {
    if (r.dib.depth != 8) return r.dib.depth == 1 ? 1 : 0xFFFFFF;
    int best = 0, best_distance = 1 << 30;
    // At least entry 0 is examined, so a table with no entries still yields an index.
    const int n = r.form == uiRasterGrey ? 256 : std::max(1, tables::count(r.table));
    for (int i = 0; i < n; ++i) {
        const auto& c = r.dib.info.bmiColors[i];
        const int d = (255 - c.rgbRed) + (255 - c.rgbGreen) + (255 - c.rgbBlue);
        // The strict comparison makes the lowest index win a tie, and an exact white has distance
        // 0.
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return uint32_t(best);
}

// Returns a raw pixel value: a bit, an index or three bytes with blue lowest. set_pixel uses the
// same packing, so a value can be copied between bitmaps of equal depth without conversion.
// Neither checks coordinates.
uint32_t pixel(const Dib& dib, int x, int y) {
    const uint8_t* row = dib.row(y);
    switch (dib.depth) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 8:
            return row[x];
        default:
            return uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16;
    }
}

void set_pixel(Dib& dib, int x, int y, uint32_t value) {
    uint8_t* row = dib.row(y);
    switch (dib.depth) {
        case 1: {
            const auto bit = uint8_t(0x80 >> (x & 7));
            row[x >> 3] = value ? uint8_t(row[x >> 3] | bit) : uint8_t(row[x >> 3] & ~bit);
            break;
        }
        case 8:
            row[x] = uint8_t(value);
            break;
        default:
            row[3 * x] = uint8_t(value);
            row[3 * x + 1] = uint8_t(value >> 8);
            row[3 * x + 2] = uint8_t(value >> 16);
    }
}

/// Nearest-pixel resize of a bitmap (the monochrome shortcut's stretch).
bool resize(const Dib& from, Dib& to, int width, int height, uint16_t kind) {
    if (!make_dib(to, width, height, kind)) return false;
    // Copying the header brings the palette along but also the old dimensions, so size and byte
    // count are set again afterwards.
    to.info = from.info;
    to.info.bmiHeader.biWidth = width;
    to.info.bmiHeader.biHeight = height;
    to.info.bmiHeader.biSizeImage = win::DWORD(to.bits.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            set_pixel(to, x, y,
                      pixel(from, int(int64_t(x) * from.width / width), int(int64_t(y) * from.height / height)));
    return true;
}

}  // namespace

const Dib* raster_bitmap(const uiRaster* raster) {
    return raster ? &raster->dib : nullptr;
}
uiColorTable* raster_colour_table(const uiRaster* raster) {
    return raster ? raster->table : nullptr;
}

}  // namespace viewkit::images

using namespace viewkit::images;

// Builds a raster from an image source: settle the size, choose the form, allocate, fix the
// colours, run the transfer, then stretch if needed. Any failure returns null with everything made
// so far released.
VIEWKIT_API uiRaster* _UIIMRC(yvContext* context, const uiRasterAttrs* a) {
    if (!context || !a || !(a->mask & uiImrSource) || !a->source) return nullptr;
    uiImageSourceAttrs described{};
    described.mask = uiImsSize | uiImsType;
    if (_UIIMSG(context, a->source, &described) != uiOk) return nullptr;
    const uiImageRect* rect = (a->mask & uiImrSourceRect) ? a->sourcerect : nullptr;
    const int rect_width = rect ? rect->width : described.width, rect_height = rect ? rect->height : described.height;
    if (rect_width <= 0 || rect_height <= 0) return nullptr;
    const bool sized = (a->mask & uiImrSize) != 0;
    const uint16_t kind = (a->mask & uiImrKind) ? a->kind : uint16_t(uiRasterDevice);
    // A bilevel image into a monochrome raster keeps its rows as they are; a size asked for is stretched to after.
    const bool monochrome_rows = described.type == uiImageBilevel && kind == uiRasterMono;
    // In the monochrome shortcut the bitmap is first made at the rectangle's size, and the
    // requested size is applied after the transfer.
    const int width = sized && !monochrome_rows ? a->width : rect_width;
    const int height = sized && !monochrome_rows ? a->height : rect_height;
    if (width <= 0 || height <= 0) return nullptr;

    uiRaster* raster = new_raster(context);
    if (!raster) return nullptr;
    // A raster is made for the display and the default colormap unless the record names others.
    const bool colormap_given = (a->mask & uiImrColormap) && a->colormap;
    raster->surface = (a->mask & uiImrSurface) ? a->surface : _UIWSGS(context, 0);
    raster->colormap = colormap_given ? a->colormap : viewkit::graphics::default_colormap(context);
    // Every kind but grey, monochrome and indices is the device's own form, and is reported as asked.
    raster->kind = kind;
    raster->form = form_of(context, raster->surface, kind);
    raster->kept = (a->mask & uiImrKind) != 0;
    raster->width = int16_t(width);
    raster->height = int16_t(height);
    // The form, not the requested kind, decides the depth, since a device raster may be kept as
    // monochrome or indices.
    if (!make_dib(raster->dib, width, height, raster->form)) {
        free_raster(context, raster);
        return nullptr;
    }
    // Indices into a given colormap use its colours, and so does a palette display's own form; otherwise the
    // raster takes the table the image comes with, or the transfer's default cube.
    if (raster->form == uiRasterIndex && (colormap_given || raster->kind != uiRasterIndex)) {
        uiColorTable* colours = nullptr;
        if (viewkit::graphics::colormap_color_table(context, raster->colormap, &colours, nullptr) != uiOk ||
            !(raster->table = tables::copy(context, colours))) {
            free_raster(context, raster);
            return nullptr;
        }
    }
    set_entries(raster->dib, raster->form, raster->table);

    // Adoption is allowed just when no table was set above, so a colormap's colours are not
    // replaced by the image's.
    uiImageConsumer* painter = new_painter(context, raster, !raster->table);
    if (!painter) {
        free_raster(context, raster);
        return nullptr;
    }
    static const uiImageOptions no_options{};
    const uiImageRect to{0, 0, int16_t(width), int16_t(height)};
    uiStatus status =
        transfer(context, painter, a->source, (a->mask & uiImrOptions) && a->options ? a->options : &no_options, rect,
                 &to, monochrome_rows);
    // The painter is finished with before any path below frees the raster it points to.
    _UIIMKD(context, painter);
    // Reached when the shortcut was taken and the requested size differs. The new bitmap is built
    // separately, so a failed stretch leaves the old one intact to be freed with the raster.
    if (status == uiOk && monochrome_rows && sized && (a->width != width || a->height != height)) {
        Dib stretched;
        if (a->width <= 0 || a->height <= 0 || !resize(raster->dib, stretched, a->width, a->height, raster->form)) {
            status = uiFailed;
        } else {
            raster->dib = std::move(stretched);
            raster->width = a->width;
            raster->height = a->height;
        }
    }
    // Indices mean nothing without colours, so an index raster that ended up with no table counts
    // as a failure even after a good transfer.
    if (status != uiOk || (raster->form == uiRasterIndex && !raster->table)) {
        free_raster(context, raster);
        return nullptr;
    }
    return raster;
}

// Fills in the attributes selected by the mask. One unanswerable bit refuses the whole request
// before anything is written. The size is that of the finished raster, after any stretch.
VIEWKIT_API uiStatus _UIIMRG(yvContext* context, uiRaster* raster, uiRasterAttrs* a) {
    if (!context || !raster || !a) return uiFailed;
    if (a->mask & not_kept) return attribute_not_kept;
    if (a->mask & uiImrSize) {
        a->width = raster->width;
        a->height = raster->height;
    }
    if (a->mask & uiImrSurface) a->surface = raster->surface;
    if (a->mask & uiImrColormap) a->colormap = raster->colormap;
    if (a->mask & uiImrKind) a->kind = raster->kind;
    return uiOk;
}

// Has nothing to release: _UIIMRG returns plain values and the raster's own surface and colormap
// pointers, and allocates nothing.
VIEWKIT_API void _UIIMRF(yvContext*, uiRasterAttrs*) {}

VIEWKIT_API void _UIIMRD(yvContext* context, uiRaster* raster) {
    if (context) free_raster(context, raster);
}

// Makes a consumer for painting into an existing raster. It doesn't adopt tables, so pixels
// already stored as indices keep their colours.
VIEWKIT_API uiImageConsumer* _UIIMRKC(yvContext* context, uiRaster* raster) {
    if (!context || !raster) return nullptr;
    return new_painter(context, raster, false);
}

// Makes a source that reads the raster in place, without a snapshot: later painting shows up in
// rows not yet read.
VIEWKIT_API uiImageSource* _UIIMRSC(yvContext* context, uiRaster* raster) {
    if (!context || !raster) return nullptr;
    auto* reader = viewkit::heap_new<Reader>(context);
    if (!reader) return nullptr;
    reader->context = context;
    reader->raster = raster;
    uiImageSourceAttrs ops{};
    ops.mask =
        uiImsStart | uiImsLimit | uiImsRead | uiImsDescribe | uiImsDestroy | uiImsUserData | uiImsFilter | uiImsRows;
    ops.start = reader_describe;
    ops.describe = reader_describe;
    ops.limit = reader_limit;
    ops.read = reader_read;
    ops.destroy = reader_destroy;
    ops.userdata = reader;
    ops.filter = reader_filter;
    ops.rows = reader_rows;
    uiImageSource* source = new_source(context, ops, MakerKind::toolkit);
    if (!source) viewkit::heap_delete(context, reader);
    return source;
}

// Draws part of the raster, or the whole if no rectangle is given, at actual size on the current
// surface. An area wholly outside the raster is a success that draws nothing.
VIEWKIT_API uiStatus _UIOIMR(yvContext* context, uiRaster* raster, const uiImageRect* source_rectangle,
                             const uiImagePoint* destination) {
    if (!context || !raster) return uiFailed;
    const uiImageRect asked = source_rectangle ? *source_rectangle : uiImageRect{0, 0, raster->width, raster->height};
    uiSurface* surface = _UIGRGSU(context);
    if (!surface || !surface->dc) return uiFailed;  // nothing is being drawn
    const uiImagePoint point = destination ? *destination : uiImagePoint{0, 0};
    // What lies outside the raster is not drawn; the part inside keeps its place at the destination.
    const int left = std::max<int>(asked.x, 0), top = std::max<int>(asked.y, 0);
    const int right = std::min<int>(asked.x + asked.width, raster->width);
    const int bottom = std::min<int>(asked.y + asked.height, raster->height);
    if (right <= left || bottom <= top) return uiOk;
    // Moves the destination by whatever was cut off at the left and top. Asking for x = -4, width
    // 10 at destination 50 draws raster columns 0 to 5 starting at 54.
    const int x = point.x + (left - asked.x), y = point.y + (top - asked.y);
    const int width = right - left, height = bottom - top;
    const auto hdc = win::HDC(surface->dc);
    win::SetStretchBltMode(hdc, win::COLORONCOLOR);
    const Dib& dib = raster->dib;
    // The source row is counted from the bottom of a bottom-up bitmap. In a raster 100 high, 20
    // rows starting at row 10 begin at 100 - 10 - 20 = 70.
    win::StretchDIBits(hdc, x, y, width, height, left, dib.height - top - height, width, height, dib.bits.data(),
                       &dib.info, win::DIB_RGB_COLORS, win::SRCCOPY);
    return uiOk;
}

// Returns a new raster just large enough for the turned image, leaving the original unchanged. The
// corners are turned forward to find the bounds, then every target pixel is turned backward to
// find its source, which avoids the holes a forward mapping would leave.
VIEWKIT_API uiRaster* _UIIMRROT(yvContext* context, uiRaster* raster, int32_t angle) {
    if (!context || !raster) return nullptr;
    const Turn t = turn_of(angle);
    const int w = raster->width, h = raster->height;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool first = true;
    for (auto [cx, cy] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
        // Turns each corner pixel about (0, 0). A 4 by 3 raster at a quarter turn spans x from -2
        // to 0 and y from 0 to 3, so the result is 3 by 4.
        const int x = (cx * t.cos - cy * t.sin) >> 8, y = (cx * t.sin + cy * t.cos) >> 8;
        x0 = first ? x : std::min(x0, x);
        x1 = first ? x : std::max(x1, x);
        y0 = first ? y : std::min(y0, y);
        y1 = first ? y : std::max(y1, y);
        first = false;
    }
    const int width = x1 - x0 + 1, height = y1 - y0 + 1;
    // Raster sizes are kept in 16 bits, so a larger result is refused before the narrowing below.
    if (width > INT16_MAX || height > INT16_MAX) return nullptr;

    uiRaster* turned = new_raster(context);
    if (!turned) return nullptr;
    turned->surface = raster->surface;
    turned->colormap = raster->colormap;
    turned->kind = raster->kind;
    turned->form = raster->form;
    turned->kept = raster->kept;
    turned->width = int16_t(width);
    turned->height = int16_t(height);
    // The turned raster needs its own copy of the table, because both rasters destroy theirs.
    if ((raster->table && !(turned->table = tables::copy(context, raster->table))) ||
        !make_dib(turned->dib, width, height, turned->form)) {
        free_raster(context, turned);
        return nullptr;
    }
    // Brings over the palette and used-entry count, so stored pixel values keep their meaning; the
    // dimensions overwritten by this copy are restored next.
    turned->dib.info = raster->dib.info;
    turned->dib.info.bmiHeader.biWidth = width;
    turned->dib.info.bmiHeader.biHeight = height;
    turned->dib.info.bmiHeader.biSizeImage = win::DWORD(turned->dib.bits.size());
    const uint32_t background = background_of(*raster);
    for (int v = y0; v <= y1; ++v)
        for (int u = x0; u <= x1; ++u) {
            // Applies the inverse turn. In the 4 by 3 quarter-turn case, u = -2, v = 0 gives x =
            // 0, y = 2, so the bottom-left source pixel lands in the top-left corner.
            const int x = (u * t.cos + v * t.sin) >> 8, y = (v * t.cos - u * t.sin) >> 8;
            const bool inside = x >= 0 && x < w && y >= 0 && y < h;
            set_pixel(turned->dib, u - x0, v - y0, inside ? pixel(raster->dib, x, y) : background);
        }
    return turned;
}

// Makes a GDI bitmap holding a copy of the pixels. The raster keeps no record of the handle, so
// deleting it is up to the caller; 0 means failure.
VIEWKIT_API uint16_t _UIIMRZBITMAP(yvContext* context, uiRaster* raster) {
    if (!context || !raster) return 0;
    const Dib& dib = raster->dib;
    if (dib.depth == 1) {
        // A monochrome bitmap takes top-down rows padded to 16 bits.
        const std::size_t stride = (std::size_t(dib.width) + 15) / 16 * 2;
        std::vector<uint8_t> rows(stride * std::size_t(dib.height));
        // Rows are copied one at a time because the two paddings differ: 10 pixels take 2 bytes
        // here but 4 in the DIB. The shorter stride fits within the DIB's row, so the copy stays
        // inside it.
        for (int y = 0; y < dib.height; ++y) std::memcpy(&rows[std::size_t(y) * stride], dib.row(y), stride);
        return win::CreateBitmap(dib.width, dib.height, 1, 1, rows.data());
    }
    // Without this flag CreateDIBitmap would create the bitmap but ignore the pixel data.
    constexpr win::DWORD initialise_bits = 4;
    const win::HDC screen = win::GetDC(0);
    if (!screen) return 0;
    const win::HBITMAP bitmap = win::CreateDIBitmap(screen, &dib.info.bmiHeader, initialise_bits, dib.bits.data(),
                                                    &dib.info, win::DIB_RGB_COLORS);
    win::ReleaseDC(0, screen);
    return bitmap;
}

// Lends the raster's table, which is null for forms other than index. It must not be destroyed by
// the caller and is gone once the raster is.
VIEWKIT_API uiColorTable* _UIIMRZCOLORTABLE(yvContext* context, uiRaster* raster) {
    return context && raster ? raster->table : nullptr;
}
