// Sources over device bitmaps, bitmap surfaces, pixmaps and the screen, and the consumer that collects an image
// as a bitmap for a surface. Every source reads its whole rectangle once, on its first row, and serves rows from
// that one copy.
#include "devices.h"

#include <viewkit/viewkit.h>

#include <platform/window/screen.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "../core/app.h"
#include "../graphics/graphics_state.h"
#include "colour_tables.h"
#include "endpoints.h"

namespace viewkit::images {

namespace {

/// Pixels of a bitmap, top-down, three bytes each (red, green, blue).
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    // Does no bounds check: reader_limit has to keep the rectangle inside the bitmap before rows
    // are read from here.
    const uint8_t* at(int x, int y) const { return rgb.data() + (std::size_t(y) * std::size_t(width) + x) * 3; }

    /// The whole bitmap through its device-independent bits. When they cannot be had whole, `by_pixel` reads it
    /// pixel by pixel through the device context (in which the bitmap is then selected); without, it fails.
    uiStatus fetch(win::HDC dc, win::HBITMAP bitmap, bool by_pixel) {
        win::BITMAP b{};
        if (!bitmap || !win::GetObject(bitmap, sizeof b, &b) || b.bmWidth <= 0 || b.bmHeight <= 0) return uiFailed;
        width = b.bmWidth;
        height = b.bmHeight;
        // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
        // (15 + 3) & ~3 = 16. The `rgb` copy has no padding, so the two buffers need separate row
        // offsets.
        const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
        std::vector<uint8_t> bits;
        try {
            rgb.assign(std::size_t(width) * std::size_t(height) * 3, 0);
            bits.assign(stride * std::size_t(height), 0);
        } catch (const std::bad_alloc&) {
            return uiNoMemory;
        }
        auto info = std::make_unique<win::BITMAPINFO>();
        info->bmiHeader.biWidth = width;
        info->bmiHeader.biHeight = height;
        info->bmiHeader.biBitCount = 24;
        // GetDIBits returns the number of scan lines it copied, so anything but the full height
        // counts as failure and the partly filled buffer is not used.
        if (win::GetDIBits(dc, bitmap, 0, win::UINT(height), bits.data(), info.get(), win::DIB_RGB_COLORS) == height) {
            for (int y = 0; y < height; ++y) {
                // A positive biHeight asks for bottom-up rows, so the top row of the picture is
                // the last one in `bits`. The loop flips the rows and also swaps the DIB's blue,
                // green, red order into red, green, blue.
                const uint8_t* in = bits.data() + std::size_t(height - 1 - y) * stride;
                uint8_t* out = rgb.data() + std::size_t(y) * std::size_t(width) * 3;
                for (int x = 0; x < width; ++x) {
                    out[3 * x] = in[3 * x + 2];
                    out[3 * x + 1] = in[3 * x + 1];
                    out[3 * x + 2] = in[3 * x];
                }
            }
            return uiOk;
        }
        if (!dc || !by_pixel) return uiFailed;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const win::COLORREF c = win::GetPixel(dc, x, y);
                uint8_t* out = rgb.data() + (std::size_t(y) * std::size_t(width) + x) * 3;
                out[0] = win::GetRValue(c);
                out[1] = win::GetGValue(c);
                out[2] = win::GetBValue(c);
            }
        return uiOk;
    }
};

/// One row of the rectangle in a row type; index rows are the nearest entries of the table.
void put_row(const Pixels& pixels, int y, int x0, int width, uint16_t type, uiColorTable* table, uint8_t* row) {
    // For colour (200, 100, 50) the weights give 60 + 59 + 6 = 125, so a grey row gets 125 and a
    // bilevel row, whose threshold is 128, leaves the bit 0. An index row looks up cell 12 x 256 +
    // 6 x 16 + 3 = 3171 of the nearest-entry map.
    const LuminanceWeights& w = luminance_weights();
    const uint8_t* map = type == uiImageIndex ? tables::inverse(table) : nullptr;
    // The loop only sets bits for light pixels, so the row has to start out all zero, including
    // the unused bits of its last byte.
    if (type == uiImageBilevel) std::memset(row, 0, std::size_t(width + 7) / 8);
    for (int i = 0; i < width; ++i) {
        const uint8_t* p = pixels.at(x0 + i, y);
        switch (type) {
            case uiImageRgb:
                std::memcpy(row + 3 * i, p, 3);
                break;
            case uiImageGrey:
                // The three weights reach at most 76 + 150 + 29 = 255, so the sum fits the byte.
                row[i] = uint8_t(luminance(w, p[0], p[1], p[2]));
                break;
            case uiImageBilevel:
                if (luminance(w, p[0], p[1], p[2]) >= 128) row[i >> 3] |= uint8_t(0x80 >> (i & 7));
                break;
            default:
                // Without a nearest-entry map, because there is no table or it could not be built,
                // each pixel becomes index 0 and the row still succeeds.
                row[i] = map ? map[inverse_cell(p[0], p[1], p[2])] : 0;
        }
    }
}

/// The bit counts of a row type: 8 a component, or for grey and bilevel rows `index_bits` (a device source
/// answers 8 for both, the consumer 1 for bilevel).
void describe_bits(uiImageDesc* d, uint16_t type, uint16_t bilevel_bits = 1) {
    d->redbits = d->greenbits = d->bluebits = d->indexbits = 0;
    if (type == uiImageGrey || type == uiImageBilevel)
        d->indexbits = type == uiImageBilevel ? bilevel_bits : 8;
    else
        d->redbits = d->greenbits = d->bluebits = 8;
}

/// A table of palette entries (each 8-bit component becomes the high byte of its 16-bit one).
uiColorTable* table_of_entries(yvContext* context, const win::PALETTEENTRY* entries, int count) {
    std::vector<Rgb8> colours;
    for (int i = 0; i < count; ++i) colours.push_back({entries[i].peRed, entries[i].peGreen, entries[i].peBlue});
    // No entries gives null, which reader_describe treats as a failure to describe the source.
    return colours.empty() ? nullptr : tables::make(context, colours);
}

// Both capability bits are required, the same test as in device_depth, so a device without a
// palette here is also one that device_depth reports as 24 bits deep.
bool has_palette(win::HDC dc) {
    const int caps = win::GetDeviceCaps(dc, win::RASTERCAPS);
    return (caps & win::RC_DI_BITMAP) && (caps & win::RC_PALETTE);
}

// ---- the common reader behind every source here

struct DeviceReader {
    enum class Kind { device, bitmap, screen };
    yvContext* context = nullptr;
    Kind kind = Kind::device;
    DeviceImage image{};             // device sources
    uiColormap* colormap = nullptr;  // screen source
    win::HBITMAP captured = 0;       // screen source: the copy of the rectangle while reading
    int width = 0, height = 0;
    int depth = 24;
    uint16_t type = uiImageRgb;
    uiColorTable* table = nullptr;
    // Tells a table made by the reader from one lent through the image. Only the former is
    // destroyed in drop_table.
    bool own_table = false;
    win::HBITMAP old_bitmap = 0;
    win::HPALETTE old_palette = 0;
    bool selected = false;
    uiImageRect rect{};
    // The next row to deliver, counted from the top of the rectangle. reader_limit sets it back to
    // 0.
    int next = 0;
    bool fetched = false;
    Pixels pixels;
    bool retained = false;  // reading the retained bitmap in place
    std::size_t retained_stride = 0;

    // Puts the palette and bitmap into the device context as the image's flags ask and remembers
    // what was there before. Calling it again while selected does nothing; otherwise the saved
    // handles would be overwritten with our own and the original ones lost.
    void select() {
        if (selected || !image.dc) return;
        if ((image.flags & DeviceImage::select_palette) && image.palette && has_palette(image.dc)) {
            old_palette = win::SelectPalette(image.dc, image.palette, true);
            // Selecting a palette does not yet map its colours to the device; realizing it does.
            win::RealizePalette(image.dc);
        }
        if (image.flags & DeviceImage::select_bitmap)
            old_bitmap = win::HBITMAP(win::SelectObject(image.dc, image.bitmap));
        // Set even when no flag asked for a selection; unselect then finds no saved handles and
        // merely clears the state.
        selected = true;
    }
    // Puts back the saved objects and forgets them, so a second call is harmless. reader_read,
    // reader_end and, through it, reader_destroy all rely on that.
    void unselect() {
        if (!selected) return;
        if (old_bitmap) win::SelectObject(image.dc, old_bitmap);
        if (old_palette) win::SelectPalette(image.dc, old_palette, true);
        old_bitmap = 0;
        old_palette = 0;
        selected = false;
    }
    // Clears the pointer in both cases, so that a later describe would build or borrow a table
    // again.
    void drop_table() {
        if (own_table) tables::destroy(context, table);
        table = nullptr;
        own_table = false;
    }
};

// ---- a retained bitmap, read in place

int retained_depth(uint16_t type) {
    return type == uiImageBilevel ? 1 : type == uiImageRgb ? 24 : 8;
}

/// Size, depth and colours of the retained bitmap; 1 when it is missing or its header does not fit its type.
uiStatus describe_retained(DeviceReader* r) {
    // The header must agree with the declared type: 1 bit for bilevel, 24 for RGB and 8 for grey
    // or indices. The size limit of 0x7FFF keeps width and height within the 16-bit fields that
    // reader_describe fills in. A negative height is accepted, since it only marks top-down rows.
    const DeviceImage& image = r->image;
    if (!image.retained_bits || !image.retained_header || image.retained_type < uiImageGrey ||
        image.retained_type > uiImageIndex)
        return uiFailed;
    const win::BITMAPINFOHEADER& h = image.retained_header->bmiHeader;
    const int depth = retained_depth(image.retained_type);
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biBitCount != depth || h.biWidth > 0x7FFF ||
        std::abs(h.biHeight) > 0x7FFF)
        return uiFailed;
    r->retained = true;
    r->width = h.biWidth;
    r->height = std::abs(h.biHeight);
    r->depth = depth;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes.
    r->retained_stride = (std::size_t(r->width) * std::size_t(depth) + 31) / 32 * 4;
    // A type asked for wins over the bitmap's own. Without one, 24-bit data is reported as RGB,
    // while 1-bit and 8-bit data, grey included, is reported as indices.
    r->type = image.type ? image.type : (depth > 8 ? uint16_t(uiImageRgb) : uint16_t(uiImageIndex));
    // This runs for a describe as well as for a start, so the table is made only while there is
    // none.
    if (r->type == uiImageIndex && !r->table) {
        if (image.flags & DeviceImage::table_given) {
            r->table = image.table;
        } else {
            // A biClrUsed of 0 stands for the full table of the depth: 2 entries for 1 bit, 256
            // for 8 bits. A 24-bit bitmap then has none, so asking it for indices without giving a
            // table fails below.
            const int count = std::min<int>(256, h.biClrUsed ? int(h.biClrUsed) : depth <= 8 ? 1 << depth : 0);
            std::vector<Rgb8> colours;
            for (int i = 0; i < count; ++i) {
                const win::RGBQUAD& q = image.retained_header->bmiColors[i];
                colours.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue});
            }
            if (colours.empty() || !(r->table = tables::make(r->context, colours))) return uiFailed;
            r->own_table = true;
        }
    }
    return uiOk;
}

/// Row y of the retained bitmap, counted from the top.
const uint8_t* retained_row(const DeviceReader* r, int y) {
    // Positive heights store the bottom row first: with height 10, row 0 from the top is stored
    // row 9. Negative heights store the top row first and y is used as it is.
    const bool bottom_up = r->image.retained_header->bmiHeader.biHeight > 0;
    return r->image.retained_bits + std::size_t(bottom_up ? r->height - 1 - y : y) * r->retained_stride;
}

Rgb8 retained_entry(const DeviceReader* r, int index) {
    // The mask keeps the index within 256 entries; it is not compared with biClrUsed.
    const win::RGBQUAD& q = r->image.retained_header->bmiColors[index & 0xFF];
    return {q.rgbRed, q.rgbGreen, q.rgbBlue};
}

/// One row of the rectangle from the retained bitmap. Bits of a bilevel bitmap and bytes of an indexed or grey
/// one keep their values; everything else goes through its colour.
void read_retained_row(const DeviceReader* r, int y, uint8_t* row) {
    const uint8_t* in = retained_row(r, y);
    const int x0 = r->rect.x, width = r->rect.width;
    const uint16_t held = r->image.retained_type;
    if (r->type == uiImageBilevel && held == uiImageBilevel) {
        // Bit 1 is white unless the bitmap's entries say otherwise.
        const Rgb8 zero = retained_entry(r, 0), one = retained_entry(r, 1);
        // Compares the brightness of the two entries. With entry 0 white (765) and entry 1 black
        // (0) the bitmap is inverted, and a stored 0 bit has to come out as 1.
        const bool inverted = zero.red + zero.green + zero.blue > one.red + one.green + one.blue;
        std::memset(row, 0, std::size_t(width + 7) / 8);
        for (int i = 0; i < width; ++i) {
            const int x = x0 + i;
            // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 7 - 2 =
            // 5. The rectangle may begin inside a byte, so bits are moved one at a time and packed
            // again from bit 7 of the output.
            const bool bit = (in[x >> 3] >> (7 - (x & 7))) & 1;
            if (bit != inverted) row[i >> 3] |= uint8_t(0x80 >> (i & 7));
        }
        return;
    }
    // Grey to grey and index to index need no conversion, and both take one byte a pixel, so x0 is
    // also the byte offset.
    if (held != uiImageRgb && held != uiImageBilevel && r->type == held) {
        std::memcpy(row, in + x0, std::size_t(width));
        return;
    }
    // Through colours: a row of the rectangle as RGB, then into the type asked for.
    Pixels one_row;
    one_row.width = width;
    one_row.height = 1;
    one_row.rgb.resize(std::size_t(width) * 3);
    for (int i = 0; i < width; ++i) {
        const int x = x0 + i;
        Rgb8 c;
        // A retained RGB bitmap holds blue, green, red in memory, while the row built here is red,
        // green, blue.
        if (held == uiImageRgb)
            c = {in[3 * x + 2], in[3 * x + 1], in[3 * x]};
        else if (held == uiImageBilevel)
            c = retained_entry(r, (in[x >> 3] >> (7 - (x & 7))) & 1);
        else if (held == uiImageGrey)
            c = {in[x], in[x], in[x]};
        else
            c = retained_entry(r, in[x]);
        uint8_t* out = one_row.rgb.data() + std::size_t(i) * 3;
        out[0] = c.red, out[1] = c.green, out[2] = c.blue;
    }
    // The temporary row already starts at the rectangle's left edge, hence the offsets of 0.
    put_row(one_row, 0, 0, width, r->type, r->table, row);
}

// Serves both as the start and as the describe callback, so it may run more than once for one
// reader. It refreshes the size and type each time, but makes a colour table only when an index
// source has none yet. reader_limit depends on the size stored here.
uiStatus reader_describe(void* user, uiImageDesc* d) {
    auto* r = static_cast<DeviceReader*>(user);
    switch (r->kind) {
        case DeviceReader::Kind::bitmap:
            r->type = uiImageBilevel;  // its size was set when the source was made
            break;
        case DeviceReader::Kind::screen: {
            const win::HDC screen = win::GetDC(0);
            if (!screen) return uiFailed;
            r->width = win::GetDeviceCaps(screen, win::HORZRES);
            r->height = win::GetDeviceCaps(screen, win::VERTRES);
            r->depth = device_depth(screen);
            r->type = r->depth > 8 ? uiImageRgb : uiImageIndex;
            // Failures while the table is made are kept in `status` instead of returned at once,
            // so that the screen's device context is released on every path.
            uiStatus status = uiOk;
            if (r->type == uiImageIndex && !r->table) {
                if (r->colormap) {
                    uiColorTable* colours = nullptr;
                    // The colormap's table is copied because the reader destroys its table at the
                    // end; the one obtained here is not its own.
                    if (graphics::colormap_color_table(r->context, r->colormap, &colours, nullptr) != uiOk ||
                        !(r->table = tables::copy(r->context, colours)))
                        status = uiFailed;
                } else {
                    auto palette = std::make_unique<win::PALETTEENTRY[]>(256);
                    // The palette may be larger than the buffer, so at most 256 entries are read.
                    // When the screen reports no palette size, `got` is 0, no table results and
                    // the describe fails.
                    const int n = std::min(256, win::GetDeviceCaps(screen, win::SIZEPALETTE));
                    const int got =
                        n > 0 ? int(win::GetSystemPaletteEntries(screen, 0, win::UINT(n), palette.get())) : 0;
                    if (!(r->table = table_of_entries(r->context, palette.get(), got))) status = uiFailed;
                }
                r->own_table = r->table != nullptr;
            }
            win::ReleaseDC(0, screen);
            if (status) return status;
            break;
        }
        case DeviceReader::Kind::device: {
            // A retained bitmap describes itself from its header; neither the device context nor
            // the bitmap handle is consulted.
            if (r->image.flags & DeviceImage::read_retained) {
                if (uiStatus status = describe_retained(r)) return status;
                break;
            }
            win::BITMAP b{};
            if (!win::GetObject(r->image.bitmap, sizeof b, &b)) return uiFailed;
            r->width = b.bmWidth;
            r->height = b.bmHeight;
            // The depth is that of the device context, not of the bitmap. It only decides between
            // RGB and indices when the image names no type.
            r->depth = device_depth(r->image.dc);
            r->type = r->image.type ? r->image.type : (r->depth > 8 ? uint16_t(uiImageRgb) : uint16_t(uiImageIndex));
            if (r->type == uiImageIndex && !r->table) {
                if (r->image.flags & DeviceImage::table_given) {
                    // A lent table: own_table stays false, so the reader never destroys it.
                    r->table = r->image.table;
                } else {
                    auto entries = std::make_unique<win::PALETTEENTRY[]>(256);
                    int n = 0;
                    if (r->image.palette) {
                        // The image's own palette comes first; without one the system palette of
                        // the device supplies the colours.
                        n = int(win::GetPaletteEntries(r->image.palette, 0, 256, entries.get()));
                    } else {
                        n = std::min(256, win::GetDeviceCaps(r->image.dc, win::SIZEPALETTE));
                        n = n > 0 ? int(win::GetSystemPaletteEntries(r->image.dc, 0, win::UINT(n), entries.get())) : 0;
                    }
                    if (!(r->table = table_of_entries(r->context, entries.get(), n))) return uiFailed;
                    r->own_table = true;
                }
            }
            break;
        }
    }
    d->width = int16_t(r->width);
    d->height = int16_t(r->height);
    d->type = r->type;
    describe_bits(d, r->type, r->kind == DeviceReader::Kind::device ? 8 : 1);
    // The table is lent to the caller and lives only as long as the reader keeps it, until
    // reader_destroy at the latest.
    d->colortable = r->type == uiImageIndex ? r->table : nullptr;
    return uiOk;
}

/// The type a device source will report, known before it starts.
uint16_t device_type(const DeviceReader* r) {
    // Repeats the choice made in reader_describe and describe_retained, because a filter request
    // may come while r->type still has its default. If the rule changes there, it has to change
    // here too, or the filter would promise something else than the rows deliver.
    if (r->image.type) return r->image.type;
    const int depth = r->image.flags & DeviceImage::read_retained ? retained_depth(r->image.retained_type)
                                                                  : device_depth(r->image.dc);
    return depth > 8 ? uint16_t(uiImageRgb) : uint16_t(uiImageIndex);
}

/// Size, type, depth and colour table. The screen answers a colour table only where it has a palette; a device
/// source only for indices read with a palette or from a retained bitmap.
uiStatus reader_filter(void* user, uiImageDesc* d) {
    auto* r = static_cast<DeviceReader*>(user);
    // Clearing a mask bit tells the caller that the source does not answer that attribute.
    d->mask &= uiImdSize | uiImdType | uiImdDepth | uiImdColorTable;
    if (r->kind == DeviceReader::Kind::screen) {
        const win::HDC screen = win::GetDC(0);
        if (!screen || !has_palette(screen)) d->mask &= ~uint32_t(uiImdColorTable);
        if (screen) win::ReleaseDC(0, screen);
    } else {
        const bool from_palette = r->image.dc && has_palette(r->image.dc);
        const bool retained = r->image.flags & DeviceImage::read_retained;
        if (!(from_palette || retained) || device_type(r) != uiImageIndex) d->mask &= ~uint32_t(uiImdColorTable);
    }
    return uiOk;
}

// Accepts whatever is proposed and leaves the description unchanged.
uiStatus reader_negotiate(const uiImageDesc*, void*, uiImageDesc*) {
    return uiOk;
}

uiStatus reader_limit(const uiImageRect* rect, void* user) {
    // The rectangle must lie wholly inside the size last described, and an empty one is refused.
    // In a source 100 wide, x = 10 with width 90 passes and width 91 fails. A device reader has
    // size 0 until it is described, so a limit set before that fails.
    auto* r = static_cast<DeviceReader*>(user);
    if (rect->x < 0 || rect->y < 0 || rect->width <= 0 || rect->height <= 0 || rect->x + rect->width > r->width ||
        rect->y + rect->height > r->height)
        return uiFailed;
    r->rect = *rect;
    // A new rectangle starts again at its first row and makes reader_read fetch the pixels afresh.
    r->next = 0;
    r->fetched = false;
    if (r->kind == DeviceReader::Kind::screen) {
        // The screen is copied as it is at the limit, and read from that copy.
        r->captured = win::CaptureScreen(rect->x, rect->y, rect->width, rect->height);
        if (!r->captured) return uiNoMemory;
    }
    return uiOk;
}

// Delivers the next row of the rectangle. The row counter advances only on success, so when the
// fetch fails the same row is still due and the next call tries to fetch again. A retained bitmap
// skips the fetch and is converted straight from its own memory.
uiStatus reader_read(uint8_t* row, void* user) {
    auto* r = static_cast<DeviceReader*>(user);
    if (r->next >= r->rect.height) return uiFailed;  // no rows beyond the rectangle
    int x0 = r->rect.x, y = r->rect.y + r->next;
    if (r->retained) {
        read_retained_row(r, y, row);
        ++r->next;
        return uiOk;
    }
    if (!r->fetched) {
        uiStatus status = uiOk;
        if (r->kind == DeviceReader::Kind::screen) {
            status = r->pixels.fetch(0, r->captured, true);
        } else {
            // The palette and bitmap are in the device context only during the fetch; later rows
            // come from the copy in `pixels`.
            r->select();
            status = r->pixels.fetch(r->image.dc, r->image.bitmap, false);
            r->unselect();
        }
        if (status) return status;
        r->fetched = true;
    }
    if (r->kind == DeviceReader::Kind::screen) x0 = 0, y = r->next;  // the copy holds only the rectangle
    put_row(r->pixels, y, x0, r->rect.width, r->type, r->table, row);
    ++r->next;
    return uiOk;
}

// Gives up the pixel copy, the selection and the screen capture, but keeps the description and the
// colour table. Each step tolerates having nothing to release, so reader_destroy can call it
// whether or not the source was ended before.
uiStatus reader_end(void* user) {
    auto* r = static_cast<DeviceReader*>(user);
    r->pixels = Pixels{};
    r->fetched = false;
    r->unselect();
    if (r->captured) win::DeleteObject(r->captured);
    r->captured = 0;
    return uiOk;
}

// Offers direct access instead of rows. The three answers are cleared first, so a field still null
// afterwards means that it was not asked for or is not available. A retained bitmap offers its
// bits and header but no device context; other device images offer only the device context.
uiStatus reader_rows(void* user, uiImageDirect* direct) {
    auto* r = static_cast<DeviceReader*>(user);
    const uint16_t asked = direct->mask;
    direct->dc = 0;
    direct->bits = nullptr;
    direct->header = nullptr;
    if (r->retained) {
        if (asked & uiImdirBits) direct->bits = const_cast<uint8_t*>(r->image.retained_bits);
        if (asked & uiImdirHeader) direct->header = const_cast<win::BITMAPINFO*>(r->image.retained_header);
        return uiOk;
    }
    if ((asked & uiImdirDc) && r->image.dc) {
        // The context is handed out with the bitmap and palette selected as the flags ask, and no
        // unselect follows here. reader_end puts the old objects back.
        r->select();
        direct->dc = r->image.dc;
    }
    return uiOk;
}

uiStatus reader_destroy(void* user) {
    auto* r = static_cast<DeviceReader*>(user);
    yvContext* context = r->context;
    // Has to come before the deletions below: it takes the bitmap and palette out of the device
    // context, and GDI does not delete a bitmap that is still selected into one.
    reader_end(r);
    r->drop_table();
    // Only objects flagged as owned are deleted; the others stay with whoever supplied them. The
    // context pointer was saved above because the reader itself goes last.
    if (r->image.flags & DeviceImage::owns_palette) win::DeleteObject(r->image.palette);
    if (r->image.flags & DeviceImage::owns_bitmap) win::DeleteObject(r->image.bitmap);
    if (r->image.flags & DeviceImage::owns_dc) win::DeleteDC(r->image.dc);
    heap_delete(context, r);
    return uiOk;
}

// Wraps a reader in a source and takes it over: if the source cannot be made, the reader and the
// objects it owns are destroyed here. Callers must not touch the reader afterwards and can return
// the result as it is.
uiImageSource* make_source(yvContext* context, DeviceReader* r) {
    uiImageSourceAttrs ops{};
    ops.mask = uiImsStart | uiImsLimit | uiImsRead | uiImsEnd | uiImsDescribe | uiImsDestroy | uiImsUserData;
    ops.start = reader_describe;
    ops.describe = reader_describe;
    ops.limit = reader_limit;
    ops.read = reader_read;
    ops.end = reader_end;
    ops.destroy = reader_destroy;
    ops.userdata = r;
    if (r->kind != DeviceReader::Kind::bitmap) {  // a bitmap answers its size and type only, by default
        ops.mask |= uiImsFilter;
        ops.filter = reader_filter;
    }
    // Direct access exists only for device images, since reader_rows has nothing to offer for the
    // other two kinds by design of their callbacks.
    if (r->kind == DeviceReader::Kind::device) {
        ops.mask |= uiImsRows;
        ops.rows = reader_rows;
    }
    if (r->kind == DeviceReader::Kind::screen) {
        ops.mask |= uiImsNegotiate;
        ops.negotiate = reader_negotiate;
    }
    uiImageSource* source = new_source(context, ops, MakerKind::toolkit);
    if (!source) reader_destroy(r);
    return source;
}

// The reader comes from the context's heap and must go back through heap_delete with the same
// context, which is why it remembers it.
DeviceReader* new_reader(yvContext* context, DeviceReader::Kind kind) {
    auto* r = heap_new<DeviceReader>(context);
    if (!r) return nullptr;
    r->context = context;
    r->kind = kind;
    return r;
}

// ---- the device consumer

struct DibCollector {
    yvContext* context = nullptr;
    uiSurface* surface = nullptr;
    win::HDC dc = 0;
    uiColormap* colormap = nullptr;
    int width = 0, height = 0;
    // Belongs to the caller and is written by the callbacks, so it has to outlive the consumer.
    DibResult* result = nullptr;
    // As choose_form returns it: 1 collects a bilevel bitmap, 2 draws each bilevel row at once, 3
    // collects 8-bit grey or index rows and 5 collects 24-bit rows.
    int form = 0;
    uint16_t type = 0;              // what the rows carry
    uiColorTable* given = nullptr;  // printers: the image's own colours
    // Bilevel rows are then padded to 2 bytes instead of 4 and stored in order of arrival from the
    // start of the buffer.
    bool device_rows = false;
    // Where the image goes on the surface; used only by form 2, which draws while rows arrive.
    uiImagePoint at{};
    int next = 0;
};

// Allocates zeroed bits and fills in a matching header; false means that memory ran out. The
// header is reset here, so callers must set biClrUsed after this call, not before.
bool make_bits(Dib& dib, int width, int height, int depth, std::size_t stride) {
    dib.width = width;
    dib.height = height;
    dib.depth = depth;
    dib.stride = stride;
    try {
        dib.bits.assign(stride * std::size_t(height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto& h = dib.info.bmiHeader;
    h = win::BITMAPINFOHEADER{};
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = win::WORD(depth);
    h.biSizeImage = win::DWORD(dib.bits.size());
    return true;
}

// Does not check i; callers stay within the table's 256 entries.
void set_colour(win::BITMAPINFO& info, int i, const Rgb8& c) {
    info.bmiColors[i].rgbRed = c.red;
    info.bmiColors[i].rgbGreen = c.green;
    info.bmiColors[i].rgbBlue = c.blue;
    info.bmiColors[i].rgbReserved = 0;
}

std::size_t stride_of(int width, int depth) {
    // Rounds up to whole 32-bit words: 100 pixels of 1 bit need 13 bytes, and (100 + 31) / 32 = 4
    // words gives 16.
    return (std::size_t(width) * std::size_t(depth) + 31) / 32 * 4;
}

// Prepares the result for the chosen form and rewrites the description to say what the rows must
// be: the consumer's own size, its row type and, for indices, its colour table. The source's
// proposal is replaced, not checked. For form 3 the row type stored at creation matters, because
// it separates grey from indices.
uiStatus collector_start(const uiImagePoint* position, uiImageDesc* d, void* user) {
    auto* c = static_cast<DibCollector*>(user);
    DibResult& out = *c->result;
    c->at = position ? *position : uiImagePoint{0, 0};
    c->next = 0;
    out.form = c->form;
    out.dc = c->dc;
    win::SetStretchBltMode(c->dc, win::COLORONCOLOR);
    const int w = c->width, h = c->height;
    d->width = int16_t(w);
    d->height = int16_t(h);
    d->colorcount = 0;
    d->colortable = nullptr;
    Dib& dib = out.dib;
    switch (c->form) {
        case 1: {
            // For a width of 9, device rows take (2 + 1) & ~1 = 2 bytes and ordinary DIB rows 4.
            const std::size_t stride =
                c->device_rows ? (std::size_t(w + 7) / 8 + 1) & ~std::size_t(1) : stride_of(w, 1);
            if (!make_bits(dib, w, h, 1, stride)) return uiNoMemory;
            set_colour(dib.info, 0, {0, 0, 0});
            set_colour(dib.info, 1, {255, 255, 255});
            dib.info.bmiHeader.biClrUsed = 2;
            c->type = uiImageBilevel;
            break;
        }
        case 2:
            // One row is enough, as collector_output draws it before the next arrives and
            // overwrites it.
            if (!make_bits(dib, w, 1, 1, stride_of(w, 1))) return uiNoMemory;
            set_colour(dib.info, 0, {0, 0, 0});
            set_colour(dib.info, 1, {255, 255, 255});
            dib.info.bmiHeader.biClrUsed = 2;
            c->type = uiImageBilevel;
            break;
        case 3: {
            if (!make_bits(dib, w, h, 8, stride_of(w, 8))) return uiNoMemory;
            if (c->type == uiImageGrey) {
                // An identity grey ramp lets grey values serve unchanged as palette indices of the
                // 8-bit bitmap.
                for (int i = 0; i < 256; ++i) set_colour(dib.info, i, {uint8_t(i), uint8_t(i), uint8_t(i)});
                dib.info.bmiHeader.biClrUsed = 256;
                break;
            }
            // The image's own colours, where they were accepted at creation, go before those of
            // the colormap.
            uiColorTable* colours = c->given;
            if (!colours) {
                if (uiStatus status = graphics::colormap_color_table(c->context, c->colormap, &colours, nullptr))
                    return status;
            }
            // The result keeps its own copy, which DibResult::clear destroys, so it does not
            // depend on the life of the colormap's or the image's table.
            if (!(out.table = tables::copy(c->context, colours))) return uiNoMemory;
            const int n = tables::count(out.table);
            for (int i = 0; i < n; ++i) set_colour(dib.info, i, tables::entry(out.table, i));
            dib.info.bmiHeader.biClrUsed = win::DWORD(n);
            // Rows must carry indices into this very table, because its entries were just written
            // as the bitmap's palette.
            d->colortable = out.table;
            d->colorcount = uint16_t(n);
            c->type = uiImageIndex;
            break;
        }
        default:
            if (!make_bits(dib, w, h, 24, stride_of(w, 24))) return uiNoMemory;
            c->type = uiImageRgb;
    }
    d->type = c->type;
    describe_bits(d, c->type);
    return uiOk;
}

// Takes rows from the top down and stores or draws them by form. The counter advances even when
// drawing fails, and rows beyond the height are refused, which keeps writes inside the buffer.
uiStatus collector_output(const uint8_t* row, void* user) {
    auto* c = static_cast<DibCollector*>(user);
    if (c->next >= c->height) return uiFailed;  // more rows than the image announced
    Dib& dib = c->result->dib;
    const int y = c->next++;
    switch (c->form) {
        case 1:
            // Device rows lie in order of arrival; the others go where Dib::row places row y. Only
            // the bytes that hold pixels are copied, so the padding keeps its zeros.
            std::memcpy(c->device_rows ? dib.bits.data() + std::size_t(y) * dib.stride : dib.row(y), row,
                        std::size_t(c->width + 7) / 8);
            return uiOk;
        case 2:
            std::memcpy(dib.bits.data(), row, std::size_t(c->width + 7) / 8);
            // Draws a strip one pixel high at the image's position plus the row number.
            // StretchDIBits returns the number of lines copied, so zero or an error value makes
            // the row fail.
            return win::StretchDIBits(c->dc, c->at.x, c->at.y + y, c->width, 1, 0, 0, c->width, 1, dib.bits.data(),
                                      &dib.info, win::DIB_RGB_COLORS, win::SRCCOPY) > 0
                       ? uiOk
                       : uiFailed;
        case 3:
            std::memcpy(dib.row(y), row, std::size_t(c->width));
            return uiOk;
        default: {
            uint8_t* out = dib.row(y);
            for (int x = 0; x < c->width; ++x) {
                // A 24-bit DIB stores blue, green, red, so red and blue change places.
                out[3 * x] = row[3 * x + 2];
                out[3 * x + 1] = row[3 * x + 1];
                out[3 * x + 2] = row[3 * x];
            }
            return uiOk;
        }
    }
}

uiStatus collector_end(void* user) {
    auto* c = static_cast<DibCollector*>(user);
    // Form 2 has already drawn everything, so nothing is left for the caller to paint and the
    // result is emptied. The other forms keep their bitmap for the caller.
    if (c->form == 2) c->result->clear(c->context);
    return uiOk;
}

uiStatus collector_filter(void*, uiImageDesc* d) {
    d->mask &= uiImdSize | uiImdType | uiImdDepth | uiImdColorTable;
    return uiOk;
}

uiStatus collector_negotiate(const uiImageDesc*, void*, uiImageDesc*) {
    return uiOk;
}

uiStatus collector_direct(void* user, uiImageDirect* direct) {
    auto* c = static_cast<DibCollector*>(user);
    const uint16_t asked = direct->mask;
    direct->dc = 0;
    direct->bits = nullptr;
    direct->header = nullptr;
    // Only the device context can be offered; requests for bits or a header are answered with
    // null.
    if (asked & uiImdirDc) direct->dc = c->dc;
    return uiOk;
}

uiStatus collector_begin_rows(void* user) {
    // new_dib_consumer sets this flag, so it stays true until rows are announced.
    static_cast<DibCollector*>(user)->result->pending = false;
    return uiOk;
}

uiStatus collector_destroy(void* user) {
    auto* c = static_cast<DibCollector*>(user);
    // Frees the collector only. The result, the surface and the device context belong to others.
    heap_delete(c->context, c);
    return uiOk;
}

/// The form for a request, and the type the rows will carry; 0 when none fits.
int choose_form(uint16_t kind, bool colour, bool true_colour, bool screen_palette, bool explicit_request,
                uint16_t* type, bool table_given, uint16_t* row_type) {
    *row_type = 0;
    // An explicit request names the type itself. A type of 0 lets this function choose, and the
    // choice is written back through `type` so that the caller learns it. In these returns the
    // comma operator does the assignment first and then yields the form.
    if (explicit_request) {
        if (!type) return 0;
        switch (*type) {
            case 0:
                if (!colour) return *type = uiImageBilevel, 1;
                if (!true_colour && screen_palette) return *type = uiImageIndex, 3;
                return *type = uiImageRgb, 5;
            case uiImageGrey:
                // Form 3 serves both grey and indices, so grey has to be recorded in *row_type.
                // For the other choices it stays 0 and collector_start derives the type from the
                // form.
                return *row_type = uiImageGrey, 3;
            case uiImageRgb:
                return 5;
            case uiImageBilevel:
                return 1;
            case uiImageIndex:
                return 3;
            default:
                return 0;
        }
    }
    // Without an explicit request the surface decides. Among these kinds only a printer without
    // colour looks at the image's type, and it takes indices as form 3 only when their table was
    // given; otherwise they become bilevel.
    switch (kind) {
        case uiSurfaceBitmap:
            return 2;
        case uiSurfacePrinter:
            if (colour) return true_colour ? 5 : 3;
            switch (type ? *type : 0) {
                case uiImageRgb:
                    return 5;
                case uiImageGrey:
                    return *row_type = uiImageGrey, 3;
                case uiImageIndex:
                    return table_given ? 3 : 1;
                default:
                    return 1;
            }
        default:
            // Views and pixmaps take the display's own form.
            if (!colour) return 1;
            return true_colour ? 5 : 3;
    }
}

}  // namespace

// Gives 1, 4, 8 or 24. Only palette devices get a depth below 24, and theirs is planes times bits
// per pixel, rounded up: 4 planes of 1 bit give 4, 1 plane of 8 bits gives 8. Every other device
// counts as 24, whatever its real pixel size.
int device_depth(win::HDC dc) {
    const int caps = win::GetDeviceCaps(dc, win::RASTERCAPS);
    if (!(caps & win::RC_DI_BITMAP) || !(caps & win::RC_PALETTE)) return 24;
    const int bits = win::GetDeviceCaps(dc, win::PLANES) * win::GetDeviceCaps(dc, win::BITSPIXEL);
    return bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
}

void DibResult::clear(yvContext* context) {
    // The table has to go first, since the reset below would lose the only pointer to it.
    tables::destroy(context, table);
    *this = DibResult{};
}

// The image description is copied, but the handles and pointers in it are not duplicated, so those
// not flagged as owned must stay valid as long as the source.
uiImageSource* new_device_source(yvContext* context, const DeviceImage& image) {
    DeviceReader* r = new_reader(context, DeviceReader::Kind::device);
    if (!r) return nullptr;
    r->image = image;
    return make_source(context, r);
}

// Chooses a form from the surface and the request, then builds a consumer that gathers rows into
// `result`. The result is reset only once the consumer exists, so a failed call leaves it as it
// was. An explicit request with type 0 may however already have had its type filled in.
uiImageConsumer* new_dib_consumer(yvContext* context, uiSurface* surface, win::HDC dc, uiColormap* colormap, int width,
                                  int height, DibResult* result, uint16_t* type, bool explicit_request,
                                  bool device_rows, uiColorTable* table) {
    if (!context || !surface || !result || width <= 0 || height <= 0) return nullptr;
    uiSurfaceAttrs a{};
    a.mask = uiSfKind | uiSfColor | uiSfVisualClass;
    if (_UISFG(context, surface, &a) != uiOk) return nullptr;
    // Device rows are bilevel rows, so the surface is treated as having no colour.
    const bool colour = a.color && !device_rows;
    const win::HDC screen = win::GetDC(0);
    // Matters only to an explicit request with type 0, where a palette screen without direct
    // colour leads to indices.
    const bool screen_palette = screen && (win::GetDeviceCaps(screen, win::RASTERCAPS) & win::RC_PALETTE);
    if (screen) win::ReleaseDC(0, screen);
    uint16_t row_type = 0;
    const int form = choose_form(surface->kind, colour, a.visual_class == uiVisualDirect, screen_palette,
                                 explicit_request, type, table != nullptr, &row_type);
    if (!form) return nullptr;
    auto* c = heap_new<DibCollector>(context);
    if (!c) return nullptr;
    c->context = context;
    c->surface = surface;
    c->dc = dc;
    c->colormap = colormap;
    c->width = width;
    c->height = height;
    c->result = result;
    c->form = form;
    // Either grey or 0 at this point; collector_start sets the final type for the rest.
    c->type = row_type;
    // Only a monochrome printer told that the image holds indices takes the image's own colours.
    c->given = surface->kind == uiSurfacePrinter && !colour && !explicit_request && type && *type == uiImageIndex
                   ? table
                   : nullptr;
    c->device_rows = device_rows;
    uiImageConsumerAttrs ops{};
    ops.mask = uiImkStart | uiImkOutput | uiImkEnd | uiImkDestroy | uiImkUserData | uiImkBeginRows;
    ops.start = collector_start;
    ops.output = collector_output;
    ops.end = collector_end;
    ops.destroy = collector_destroy;
    ops.userdata = c;
    ops.beginrows = collector_begin_rows;
    if (form == 3) {
        ops.mask |= uiImkFilter | uiImkNegotiate;
        ops.filter = collector_filter;
        ops.negotiate = collector_negotiate;
    }
    // Direct drawing is offered only when the caller fixed no type and the surface is not a
    // printer; form 2 draws by itself anyway.
    if (!explicit_request && surface->kind != uiSurfacePrinter && form != 2) {
        ops.mask |= uiImkDirectRows;
        ops.directrows = collector_direct;
    }
    uiImageConsumer* consumer = new_consumer(context, ops, MakerKind::toolkit);
    if (!consumer) {
        // No consumer exists that could call collector_destroy, so the collector is freed here.
        heap_delete(context, c);
        return nullptr;
    }
    *result = DibResult{};
    result->pending = true;
    result->dc = dc;
    return consumer;
}

}  // namespace viewkit::images

using namespace viewkit;
using namespace viewkit::images;

// Makes a source over a bitmap surface, whose rows are reported as bilevel. No flags are set, so
// the device context and bitmap are only borrowed and nothing gets selected; the bitmap must
// outlive the source.
VIEWKIT_API uiImageSource* _UIIMBSC(yvContext* context, uiBitmap* bitmap) {
    if (!context || !bitmap) return nullptr;
    DeviceReader* r = new_reader(context, DeviceReader::Kind::bitmap);
    if (!r) return nullptr;
    r->image.dc = bitmap->surface.dc;
    r->image.bitmap = bitmap->bitmap;
    r->width = bitmap->width;
    r->height = bitmap->height;
    r->type = uiImageBilevel;
    return make_source(context, r);
}

// Makes a source over the whole screen. The colormap may be null, in which case an index source
// takes its colours from the system palette. The size is read now so that a limit can be checked
// early, and again at each describe.
VIEWKIT_API uiImageSource* _UIIMDSC(yvContext* context, uiColormap* colormap) {
    if (!context) return nullptr;
    DeviceReader* r = new_reader(context, DeviceReader::Kind::screen);
    if (!r) return nullptr;
    r->colormap = colormap;
    const win::HDC screen = win::GetDC(0);
    if (screen) {
        r->width = win::GetDeviceCaps(screen, win::HORZRES);
        r->height = win::GetDeviceCaps(screen, win::VERTRES);
        win::ReleaseDC(0, screen);
    }
    if (r->width <= 0 || r->height <= 0) {
        // The reader holds nothing but its own memory so far, so the plain heap_delete is enough.
        heap_delete(context, r);
        return nullptr;
    }
    return make_source(context, r);
}

// Makes a device source over a pixmap. No type is given, so the depth of its device context
// decides between RGB and indices, and the palette comes from the pixmap's colormap or else the
// default one.
VIEWKIT_API uiImageSource* _UIIMPSC(yvContext* context, uiPixmap* pixmap) {
    if (!context || !pixmap) return nullptr;
    DeviceImage image{};
    image.dc = pixmap->surface.dc;
    image.bitmap = pixmap->bitmap;
    if (uiColormap* colormap = pixmap->colormap ? pixmap->colormap : graphics::default_colormap(context)) {
        image.palette = graphics::lock_palette(context, colormap);
        graphics::unlock_palette(context, colormap);
    }
    // Asks for selection during reads but sets no ownership flag, so destroying the source leaves
    // the pixmap's context, bitmap and palette alone.
    image.flags = DeviceImage::select_palette | DeviceImage::select_bitmap;
    return new_device_source(context, image);
}
