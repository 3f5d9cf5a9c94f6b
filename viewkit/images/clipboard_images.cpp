// Images on the clipboard: a consumer that puts them there as packed bitmaps or monochrome bitmaps (which other
// programs read as images), with their tags beside them, and a source that reads whatever image is there.
#include <viewkit/viewkit.h>

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/styles.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "../core/app.h"
#include "clipboard_formats.h"
#include "colour_tables.h"
#include "devices.h"
#include "endpoints.h"

namespace viewkit::images {

namespace {

// The size written into the header's first field, and the offset at which packed_bitmap places the
// colour entries.
constexpr std::size_t info_header = 40;

// Monochrome rows are padded to whole 16-bit words, the layout that CreateBitmap and GetBitmapBits
// use. A width of 16 gives 31 / 16 * 2 = 2 bytes, a width of 17 gives 32 / 16 * 2 = 4.
std::size_t mono_stride(int width) {
    return (std::size_t(width) + 15) / 16 * 2;
}

/// Hands a block to the clipboard; frees it when the clipboard will not take it.
uiStatus hand_over(win::UINT format, win::HGLOBAL block) {
    // Once this succeeds the block belongs to the system and must not be freed or written here;
    // after a failure it is still ours.
    if (win::SetClipboardData(format, block)) return uiOk;
    win::GlobalFree(block);
    return uiFailed;
}

/// A moveable block holding the bytes.
win::HGLOBAL block_of(const std::vector<uint8_t>& bytes) {
    // SetClipboardData takes only moveable memory, so the bytes have to be written through a lock.
    const win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, bytes.size());
    if (!block) return 0;
    void* p = win::GlobalLock(block);
    // An empty vector ends here too: a moveable block of zero bytes cannot be locked.
    if (!p) {
        win::GlobalFree(block);
        return 0;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    // The lock must be released before the block goes to the clipboard.
    win::GlobalUnlock(block);
    return block;
}

// Reads byte by byte, so `p` needs no alignment; the caller makes sure that four bytes are there.
// The bytes 28 00 00 00 (hex) give 40.
uint32_t little_endian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Writes the lowest `bytes` bytes of `v`, lowest first, and drops the rest: 24 in two bytes
// becomes 18 00 (hex).
void put_little(uint8_t* p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}

// ---- the clipboard consumer

struct ClipWriter {
    yvContext* context = nullptr;
    int width = 0, height = 0;
    uint16_t type = 0;  // index, bilevel or RGB
    // Bytes from one row to the next in `bits`: a multiple of 4 for packed bitmaps, of 2 for the
    // monochrome bitmap.
    std::size_t stride = 0;
    std::vector<uint8_t> bits;  // packed bitmaps bottom-up, the monochrome bitmap top-down
    std::vector<Rgb8> entries;
    // Set when an indexed image starts without a colour table and cleared once writer_negotiate
    // has brought one; writer_end refuses a row image while it is still set.
    bool waiting_colours = false;
    // The next row counted from the top, which is also the number of rows received so far.
    int next = 0;
    // A device context handed out for drawing, with direct_bitmap selected into it; made only for
    // bilevel images.
    win::HDC direct_dc = 0;
    win::HBITMAP direct_bitmap = 0, previous_bitmap = 0;
    // Tells writer_end whether the image came as rows or was drawn into direct_dc.
    bool rows_coming = false;

    // A bitmap cannot be deleted while it is selected into a device context, so the previous one
    // goes back first. The fields end up zero, which makes a second call harmless, and a bitmap
    // whose context could not be made is deleted as well.
    void drop_direct() {
        if (direct_dc) {
            win::SelectObject(direct_dc, previous_bitmap);
            win::DeleteDC(direct_dc);
        }
        if (direct_bitmap) win::DeleteObject(direct_bitmap);
        direct_dc = 0;
        direct_bitmap = previous_bitmap = 0;
    }
};

// Clears what an earlier image left, so one consumer can take several images in turn. The
// description is both input and answer: type, depths and colour fields are rewritten to the form
// in which writer_output expects its rows.
uiStatus writer_start(const uiImagePoint*, uiImageDesc* d, void* user) {
    auto* w = static_cast<ClipWriter*>(user);
    if (!clipboard_is_open(w->context)) return uiWrongState;
    w->drop_direct();
    w->width = d->width;
    w->height = d->height;
    w->next = 0;
    w->rows_coming = false;
    w->entries.clear();
    w->waiting_colours = false;
    // Everything that is neither indexed nor bilevel is taken as RGB.
    w->type = d->type == uiImageIndex || d->type == uiImageBilevel ? d->type : uint16_t(uiImageRgb);
    d->type = w->type;
    d->redbits = d->greenbits = d->bluebits = d->indexbits = 0;
    switch (w->type) {
        case uiImageIndex:
            // Packed bitmap rows are padded to four bytes: a width of 5 gives a stride of 8.
            w->stride = (std::size_t(w->width) + 3) & ~std::size_t(3);
            if (d->colortable) {
                // A pixel is one byte, so entries past the 256th could not be reached and are left
                // out.
                const int n = std::min(256, tables::count(d->colortable));
                for (int i = 0; i < n; ++i) w->entries.push_back(tables::entry(d->colortable, i));
            } else {
                // Any image becomes one of at most 256 colours, whose entries negotiation brings.
                w->waiting_colours = true;
                d->colorcount = 256;
            }
            d->redbits = d->greenbits = d->bluebits = 8;
            break;
        case uiImageBilevel:
            w->stride = mono_stride(w->width);
            d->indexbits = 1;
            d->colortable = nullptr;
            break;
        default:
            // Three bytes a pixel, rounded up to four: a width of 5 needs 15 bytes and gets a
            // stride of 16.
            w->stride = (3 * std::size_t(w->width) + 3) & ~std::size_t(3);
            d->redbits = d->greenbits = d->bluebits = 8;
            d->colortable = nullptr;
            if (d->mask & uiImdColorCount) d->colorcount = 256;
    }
    try {
        // Filled with zeros because writer_output copies only the pixels; the padding at the end
        // of each row keeps this value on the clipboard.
        w->bits.assign(w->stride * std::size_t(w->height), 0);
    } catch (const std::bad_alloc&) {
        return uiFailed;
    }
    return uiOk;
}

// Matters only for an indexed image that started without colours: it takes the source's entries,
// 256 at most. The description receives the source's table pointer itself, so no table is made
// here that would need freeing. A source without a table fails, since its indices would mean
// nothing.
uiStatus writer_negotiate(const uiImageDesc* source, void* user, uiImageDesc* own) {
    auto* w = static_cast<ClipWriter*>(user);
    if (w->type != uiImageIndex || !w->waiting_colours) return uiOk;
    if (!source->colortable) return uiFailed;
    const int n = std::min(256, tables::count(source->colortable));
    for (int i = 0; i < n; ++i) w->entries.push_back(tables::entry(source->colortable, i));
    w->waiting_colours = false;
    own->colortable = source->colortable;
    return uiOk;
}

uiStatus writer_output(const uint8_t* row, void* user) {
    auto* w = static_cast<ClipWriter*>(user);
    if (w->next >= w->height) return uiFailed;  // more rows than the image announced
    const int y = w->next++;
    switch (w->type) {
        case uiImageIndex:
            // Row 0 goes to the end of the buffer because the bitmap is stored bottom-up: in an
            // image of height 3 it starts at 2 * stride, and row 2 starts at 0.
            std::memcpy(&w->bits[std::size_t(w->height - 1 - y) * w->stride], row, std::size_t(w->width));
            break;
        case uiImageBilevel:
            // Copies whole bytes, 2 for a width of 10. These rows stay top-down, as CreateBitmap
            // reads them.
            std::memcpy(&w->bits[std::size_t(y) * w->stride], row, std::size_t(w->width + 7) / 8);
            break;
        default: {
            uint8_t* out = &w->bits[std::size_t(w->height - 1 - y) * w->stride];
            for (int x = 0; x < w->width; ++x) {
                // Rows arrive as red, green, blue, while a 24-bit packed bitmap stores blue first.
                out[3 * x] = row[3 * x + 2];
                out[3 * x + 1] = row[3 * x + 1];
                out[3 * x + 2] = row[3 * x];
            }
        }
    }
    return uiOk;
}

// Lets a bilevel image be drawn into a device context in place of sending rows. Other types fail;
// a bilevel request that does not ask for a context succeeds with the fields left null.
uiStatus writer_direct(void* user, uiImageDirect* direct) {
    auto* w = static_cast<ClipWriter*>(user);
    const uint16_t asked = direct->mask;
    direct->dc = 0;
    direct->bits = nullptr;
    direct->header = nullptr;
    if (w->type != uiImageBilevel) return uiFailed;
    if (!(asked & uiImdirDc)) return uiOk;
    // Made once for each image, so repeated requests get the same context and keep what has been
    // drawn.
    if (!w->direct_dc) {
        w->direct_bitmap = win::CreateBitmap(w->width, w->height, 1, 1, nullptr);
        w->direct_dc = w->direct_bitmap ? win::CreateCompatibleDC(0) : 0;
        if (!w->direct_dc) {
            w->drop_direct();
            return uiFailed;
        }
        // Kept because it must be selected back before the bitmap can be handed on or deleted.
        w->previous_bitmap = win::HBITMAP(win::SelectObject(w->direct_dc, w->direct_bitmap));
    }
    direct->dc = w->direct_dc;
    return uiOk;
}

uiStatus writer_begin_rows(void* user) {
    // From here on writer_end takes the image from `bits`, even if a device context was handed out
    // earlier.
    static_cast<ClipWriter*>(user)->rows_coming = true;
    return uiOk;
}

/// A packed bitmap: header, exactly "colours used" entries, then the rows.
std::vector<uint8_t> packed_bitmap(const ClipWriter& w) {
    // An indexed image 5 wide and 2 high with 3 colours takes 40 + 4 * 3 + 8 * 2 = 68 bytes; an
    // RGB image has no entries.
    const bool index = w.type == uiImageIndex;
    const std::size_t colours = index ? w.entries.size() : 0;
    // The zero fill is part of the result: it sets the compression field to "none", the resolution
    // fields to 0 and the unused fourth byte of each colour entry.
    std::vector<uint8_t> out(info_header + 4 * colours + w.bits.size(), 0);
    uint8_t* h = out.data();
    put_little(h, info_header, 4);
    put_little(h + 4, uint32_t(w.width), 4);
    // A positive height declares the rows bottom-up, which must agree with the order writer_output
    // stores them in.
    put_little(h + 8, uint32_t(w.height), 4);
    put_little(h + 12, 1, 2);
    put_little(h + 14, index ? 8 : 24, 2);
    put_little(h + 20, index ? 0 : uint32_t(w.bits.size()), 4);
    // Readers find the first row by this count, so it has to equal the number of entries written
    // below.
    put_little(h + 32, uint32_t(colours), 4);
    for (std::size_t i = 0; i < colours; ++i) {
        uint8_t* e = h + info_header + 4 * i;
        e[0] = w.entries[i].blue;
        e[1] = w.entries[i].green;
        e[2] = w.entries[i].red;
    }
    std::memcpy(h + info_header + 4 * colours, w.bits.data(), w.bits.size());
    return out;
}

// Finishes the image and hands it over in one of three ways: the drawn bitmap itself, a monochrome
// bitmap made from the rows, or a packed bitmap block. The row buffer is emptied whatever the
// outcome.
uiStatus writer_end(void* user) {
    auto* w = static_cast<ClipWriter*>(user);
    // A drawn image is complete without any row, so the row count is checked only when this is
    // false.
    const bool direct = w->direct_dc && !w->rows_coming;
    // An image that did not arrive whole is not put on the clipboard.
    if (!direct && (w->next != w->height || w->waiting_colours)) {
        w->drop_direct();
        w->bits.clear();
        return uiFailed;
    }
    uiStatus status = uiOk;
    if (w->type == uiImageBilevel) {
        win::HBITMAP bitmap = 0;
        if (direct) {
            // The bitmap has to leave its context before the clipboard takes it. The fields are
            // then cleared so that a later drop_direct does not delete a bitmap the system owns.
            win::SelectObject(w->direct_dc, w->previous_bitmap);
            win::DeleteDC(w->direct_dc);
            bitmap = w->direct_bitmap;
            w->direct_dc = 0;
            w->direct_bitmap = w->previous_bitmap = 0;
        } else {
            w->drop_direct();
            bitmap = win::CreateBitmap(w->width, w->height, 1, 1, w->bits.data());
        }
        // On success the clipboard owns the bitmap; it is deleted here only when it was refused.
        if (!bitmap || !win::SetClipboardData(win::CF_BITMAP, bitmap)) {
            if (bitmap) win::DeleteObject(bitmap);
            status = uiFailed;
        }
    } else {
        w->drop_direct();
        std::vector<uint8_t> bytes;
        try {
            bytes = packed_bitmap(*w);
        } catch (const std::bad_alloc&) {
            status = uiFailed;
        }
        if (!status) {
            const win::HGLOBAL block = block_of(bytes);
            status = block ? hand_over(win::CF_DIB, block) : uiFailed;
        }
    }
    w->bits.clear();
    w->bits.shrink_to_fit();
    return status;
}

// Puts the tags on the clipboard as a block of their own, under a separate format, so the image
// data is not touched. The clipboard must be open and the format registered even when the list is
// empty, because both are checked first.
uiStatus writer_put_tags(uiImageTags* tags, void* user) {
    auto* w = static_cast<ClipWriter*>(user);
    if (!clipboard_is_open(w->context)) return uiWrongState;
    const win::UINT format = clipboard_format_number(w->context, uiClipFormatImageTags);
    if (!format) return uiFailed;
    if (!tags || !tags->count) return uiOk;  // no tags, no tag data
    std::vector<uint8_t> stream;
    if (!write_tags(*tags, stream)) return uiNoMemory;
    const win::HGLOBAL block = block_of(stream);
    return block ? hand_over(format, block) : uiNoMemory;
}

uiStatus writer_filter(void*, uiImageDesc* d) {
    d->mask &= uiImdAll;
    return uiOk;
}

// Frees only what the writer still holds; images and tags already handed over belong to the
// clipboard and stay there.
uiStatus writer_destroy(void* user) {
    auto* w = static_cast<ClipWriter*>(user);
    yvContext* context = w->context;
    w->drop_direct();
    heap_delete(context, w);
    return uiOk;
}

// ---- the clipboard source

/// What reading the clipboard's image needs: a copy of its data, or an inner source for a colour bitmap.
struct ClipImage {
    // The mode decides where rows come from: `packed` reads through dib, `mono` takes bits
    // straight from copy, and `device` passes the calls on to inner.
    enum Mode { none = 0, packed = 1, device = 2, mono = 3 };
    Mode mode = none;
    std::vector<uint8_t> copy;  // the clipboard's block, or the monochrome bitmap's rows
    // Its `bits` point into copy, so copy must not change while dib is in use, and the two are
    // cleared together.
    PackedDib dib;
    // Made for packed bitmaps of up to 8 bits and named in the description given to the caller, so
    // it has to outlive the copied data.
    uiColorTable* table = nullptr;
    int width = 0, height = 0;
    uiImageSource* inner = nullptr;
    win::HDC direct_dc = 0;  // a monochrome bitmap offered for a copy without rows
    win::HBITMAP direct_bitmap = 0, previous_bitmap = 0;

    void drop_direct() {
        if (direct_dc) {
            win::SelectObject(direct_dc, previous_bitmap);
            win::DeleteDC(direct_dc);
        }
        if (direct_bitmap) win::DeleteObject(direct_bitmap);
        direct_dc = 0;
        direct_bitmap = previous_bitmap = 0;
    }
    void drop(yvContext* context) {
        drop_direct();
        if (inner) _UIIMSD(context, inner);
        inner = nullptr;
        tables::destroy(context, table);
        table = nullptr;
        copy.clear();
        copy.shrink_to_fit();
        dib = PackedDib{};
        mode = none;
    }
};

/// A source over the clipboard's image. What it reads and what a description made are kept apart, so that
/// asking a reading source about itself leaves its reading alone.
struct ClipReader {
    yvContext* context = nullptr;
    ClipImage reading, described;
    // The part of the image asked for, in image coordinates; reader_limit sets it for packed and
    // monochrome images.
    uiImageRect rect{};
    // Rows of `rect` already delivered.
    int next = 0;
};

bool monochrome_bitmap(win::HBITMAP bitmap, win::BITMAP* b) {
    return bitmap && win::GetObject(bitmap, sizeof *b, b) && b->bmPlanes == 1 && b->bmBitsPixel == 1;
}

/// Looks at the clipboard's image and makes what reading it needs.
uiStatus analyse(yvContext* context, ClipImage& r, uiImageDesc* d) {
    // Starts from empty, which also destroys the colour table an earlier analysis named. The
    // choices are then tried in order: a monochrome bitmap, a packed bitmap, and last a colour
    // bitmap through a device source. The order matters because a monochrome bitmap would
    // otherwise be read as a packed one.
    r.drop(context);
    if (!clipboard_is_open(context)) return uiWrongState;
    // A monochrome bitmap keeps its bits; the layer offers every bitmap as a packed bitmap too.
    win::BITMAP b{};
    // The handle remains the clipboard's, so it is never deleted here.
    const win::HBITMAP bitmap =
        win::IsClipboardFormatAvailable(win::CF_BITMAP) ? win::HBITMAP(win::GetClipboardData(win::CF_BITMAP)) : 0;
    if (monochrome_bitmap(bitmap, &b) && b.bmWidth > 0 && b.bmHeight > 0) {
        try {
            r.copy.assign(mono_stride(b.bmWidth) * std::size_t(b.bmHeight) + 1, 0);
        } catch (const std::bad_alloc&) {
            return uiNoMemory;
        }
        if (win::GetBitmapBits(bitmap, win::LONG(r.copy.size() - 1), r.copy.data()) <= 0)
            return r.drop(context), uiFailed;
        // Set only after the bits have been read, so a failure leaves the mode at `none`.
        r.mode = ClipImage::mono;
        r.width = b.bmWidth;
        r.height = b.bmHeight;
        d->width = int16_t(r.width);
        d->height = int16_t(r.height);
        d->type = uiImageBilevel;
        d->redbits = d->greenbits = d->bluebits = 0;
        d->indexbits = 1;
        d->colortable = nullptr;
        return uiOk;
    }
    if (win::IsClipboardFormatAvailable(win::CF_DIB)) {
        const win::HGLOBAL block = win::HGLOBAL(win::GetClipboardData(win::CF_DIB));
        const void* data = block ? win::GlobalLock(block) : nullptr;
        if (!data) return uiFailed;
        try {
            // The block belongs to the clipboard and may go once that is closed, so the bytes are
            // copied and the lock is held no longer than the copying takes.
            r.copy.assign(static_cast<const uint8_t*>(data),
                          static_cast<const uint8_t*>(data) + win::GlobalSize(block));
        } catch (const std::bad_alloc&) {
            win::GlobalUnlock(block);
            return uiNoMemory;
        }
        win::GlobalUnlock(block);
        if (parse_dib(r.copy.data(), r.copy.size(), r.dib)) return r.drop(context), uiFailed;
        // Only indexed bitmaps get a table; for RGB it stays null, and so does the description's
        // colortable below.
        if (r.dib.type() == uiImageIndex && !(r.table = tables::make(context, r.dib.colours)))
            return r.drop(context), uiNoMemory;
        r.mode = ClipImage::packed;
        r.width = r.dib.width;
        r.height = r.dib.height;
        d->width = int16_t(r.width);
        d->height = int16_t(r.height);
        d->type = r.dib.type();
        d->redbits = d->greenbits = d->bluebits = 8;
        d->indexbits = 0;
        d->colortable = r.table;
        return uiOk;
    }
    if (bitmap) {
        // A colour bitmap is read through a device context of the display's kind.
        DeviceImage image{};
        image.dc = win::CreateCompatibleDC(0);
        if (!image.dc) return uiFailed;
        image.bitmap = bitmap;
        // The context passes to the device source, and so does a palette if one is created below.
        // The bitmap is not marked as owned, since it is the clipboard's.
        image.flags = DeviceImage::owns_dc | DeviceImage::select_bitmap | DeviceImage::select_palette;
        if (win::GetDeviceCaps(image.dc, win::RASTERCAPS) & win::RC_PALETTE) {
            auto palette = std::make_unique<win::LOGPALETTE>();
            int n = win::GetDeviceCaps(image.dc, win::SIZEPALETTE);
            if (n <= 0) n = win::GetDeviceCaps(image.dc, win::NUMCOLORS);
            n = std::clamp(n, 0, 256);
            palette->palNumEntries =
                win::WORD(win::GetSystemPaletteEntries(image.dc, 0, win::UINT(n), palette->palPalEntry));
            if (palette->palNumEntries && (image.palette = win::CreatePalette(palette.get())))
                image.flags |= DeviceImage::owns_palette;
        }
        r.inner = new_device_source(context, image);
        if (!r.inner) return uiFailed;  // the device source released what it was given
        r.mode = ClipImage::device;
        // The inner source is started at once, so both reader_end and reader_describe have to end
        // it. If starting fails, drop destroys it and the mode returns to `none`.
        uiStatus status = _UIIMST(context, r.inner, d);
        if (status) r.drop(context);
        return status;
    }
    return uiFailed;
}

uiStatus reader_start(void* user, uiImageDesc* d) {
    auto* r = static_cast<ClipReader*>(user);
    return analyse(r->context, r->reading, d);
}

uiStatus reader_describe(void* user, uiImageDesc* d) {
    auto* r = static_cast<ClipReader*>(user);
    ClipImage& image = r->described;
    const uiStatus status = analyse(r->context, image, d);
    // The description's colour table stays with the source until the next description or the destroy; the
    // rest goes.
    if (image.inner) _UIIMSN(r->context, image.inner);
    // The rows are not needed for a description; dib goes with them because it points into copy.
    image.copy.clear();
    image.copy.shrink_to_fit();
    image.dib = PackedDib{};
    return status;
}

uiStatus reader_limit(const uiImageRect* rect, void* user) {
    auto* r = static_cast<ClipReader*>(user);
    const ClipImage& image = r->reading;
    if (image.mode == ClipImage::device) return _UIIMSL(r->context, image.inner, rect);
    // The rectangle must be non-empty and lie wholly inside the image: in one 100 wide, x = 60
    // with width 40 is taken and width 41 is refused.
    if (rect->x < 0 || rect->y < 0 || rect->width <= 0 || rect->height <= 0 || rect->x + rect->width > image.width ||
        rect->y + rect->height > image.height)
        return uiFailed;
    // This must come before the first read: a new reader's rectangle has height 0, so reader_read
    // would fail at once. Setting it also goes back to the rectangle's first row.
    r->rect = *rect;
    r->next = 0;
    return uiOk;
}

uiStatus reader_read(uint8_t* row, void* user) {
    auto* r = static_cast<ClipReader*>(user);
    const ClipImage& image = r->reading;
    if (image.mode == ClipImage::device) return _UIIMSB(r->context, image.inner, row);
    // A read past the last row of the rectangle fails and leaves `row` untouched.
    if (r->next >= r->rect.height) return uiFailed;
    // Turns the row of the rectangle into a row of the image: with rect.y = 10 the third read
    // takes row 12.
    const int y = r->rect.y + r->next++;
    if (image.mode == ClipImage::packed) {
        image.dib.read_row(y, r->rect.x, r->rect.width, row);
        return uiOk;
    }
    const uint8_t* in = &image.copy[std::size_t(y) * mono_stride(image.width)];
    // The loop below only sets bits, so the row must be cleared first; this also leaves the unused
    // bits of the last byte at 0.
    std::memset(row, 0, std::size_t(r->rect.width + 7) / 8);
    for (int x = 0; x < r->rect.width; ++x) {
        const int sx = r->rect.x + x;
        // The leftmost pixel is the highest bit of a byte. With rect.x = 5 and x = 9, sx is 14:
        // bit 1 of in[1] is tested and, if set, 0x40 is set in row[1].
        if ((in[sx >> 3] >> (7 - (sx & 7))) & 1) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
    return uiOk;
}

uiStatus reader_end(void* user) {
    auto* r = static_cast<ClipReader*>(user);
    ClipImage& image = r->reading;
    // The copy goes; the colour table that the description named stays until the next start or the destroy.
    if (image.inner) _UIIMSN(r->context, image.inner);
    image.drop_direct();
    image.copy.clear();
    image.copy.shrink_to_fit();
    image.dib = PackedDib{};
    return uiOk;
}

/// Whether the window layer's bitmap calls take the packed bitmap as it lies: a plain header, no compression.
bool drawable_as_it_lies(const std::vector<uint8_t>& copy, const PackedDib& dib) {
    constexpr uint32_t plain_header = 40;
    // The size is checked first, so that the two fields read here and below lie inside the copy.
    if (copy.size() < plain_header || little_endian32(copy.data()) != plain_header) return false;
    if (little_endian32(copy.data() + 16) != 0) return false;  // compressed or with bit masks
    // Depth 16 is left out; such a bitmap is still read row by row.
    return dib.depth == 1 || dib.depth == 4 || dib.depth == 8 || dib.depth == 24 || dib.depth == 32;
}

/// A packed bitmap is offered as its bits and header, a monochrome bitmap as a device context holding it.
uiStatus reader_rows(void* user, uiImageDirect* direct) {
    auto* r = static_cast<ClipReader*>(user);
    ClipImage& image = r->reading;
    if (image.mode == ClipImage::device) return _UIIMSGN(r->context, image.inner, direct);
    // The request is saved before the answers are filled in. Success with all three fields null
    // means there is nothing to offer in the form asked for, as with a packed bitmap that has bit
    // masks.
    const uint16_t asked = direct->mask;
    direct->dc = 0;
    direct->bits = nullptr;
    direct->header = nullptr;
    if (image.mode == ClipImage::packed && drawable_as_it_lies(image.copy, image.dib)) {
        // Both pointers lead into the reader's own copy and hold only until reader_end, the next
        // start or the destroy. The cast is there only because the field is not const.
        if (asked & uiImdirBits) direct->bits = const_cast<uint8_t*>(image.dib.bits);
        if (asked & uiImdirHeader) direct->header = image.copy.data();
    } else if (image.mode == ClipImage::mono && (asked & uiImdirDc)) {
        if (!image.direct_dc) {
            // CreateBitmap copies the bits. Bitmap and context are made on the first request and
            // kept for later ones until reader_end drops them.
            image.direct_bitmap = win::CreateBitmap(image.width, image.height, 1, 1, image.copy.data());
            image.direct_dc = image.direct_bitmap ? win::CreateCompatibleDC(0) : 0;
            if (!image.direct_dc) {
                image.drop_direct();
                return uiFailed;
            }
            image.previous_bitmap = win::HBITMAP(win::SelectObject(image.direct_dc, image.direct_bitmap));
        }
        direct->dc = image.direct_dc;
    }
    return uiOk;
}

uiStatus reader_get_tags(uiImageTags* tags, void* user) {
    auto* r = static_cast<ClipReader*>(user);
    if (!tags) return uiMissing;
    *tags = uiImageTags{};
    if (!clipboard_is_open(r->context)) return uiWrongState;
    const win::UINT format = clipboard_format_number(r->context, uiClipFormatImageTags);
    if (!format) return uiFailed;
    // An image without tag data is no error: the list stays empty.
    if (!win::IsClipboardFormatAvailable(format)) return uiOk;
    const win::HGLOBAL block = win::HGLOBAL(win::GetClipboardData(format));
    const auto* data = block ? static_cast<const uint8_t*>(win::GlobalLock(block)) : nullptr;
    if (!data) return uiFailed;  // announced but not given
    // The size is that of the allocation, which can be larger than the stream that was stored. The
    // arrays go to client memory, so the block can be unlocked straight away; reader_release_tags
    // frees them later.
    const uiStatus status = read_tags(r->context, data, win::GlobalSize(block), *tags);
    win::GlobalUnlock(block);
    return status;
}

uiStatus reader_release_tags(uiImageTags* tags, void* user) {
    if (tags) release_tags(static_cast<ClipReader*>(user)->context, *tags);
    return uiOk;
}

// Clears the request bits for everything but size, type, depth and colour table.
uiStatus reader_filter(void*, uiImageDesc* d) {
    d->mask &= uiImdSize | uiImdType | uiImdDepth | uiImdColorTable;
    return uiOk;
}

// Accepts whatever the consumer settled on and changes nothing.
uiStatus reader_negotiate(const uiImageDesc*, void*, uiImageDesc*) {
    return uiOk;
}
uiStatus reader_begin_rows(void*) {
    return uiOk;
}

// Both images are dropped, so colour tables named by a start or a description are no longer valid
// after this.
uiStatus reader_destroy(void* user) {
    auto* r = static_cast<ClipReader*>(user);
    yvContext* context = r->context;
    r->reading.drop(context);
    r->described.drop(context);
    heap_delete(context, r);
    return uiOk;
}

}  // namespace

}  // namespace viewkit::images

using namespace viewkit;
using namespace viewkit::images;

VIEWKIT_API uiImageConsumer* _UIIMCKC(yvContext* context) {
    if (!context) return nullptr;
    auto* w = heap_new<ClipWriter>(context);
    if (!w) return nullptr;
    w->context = context;
    uiImageConsumerAttrs ops{};
    // The mask names the fields filled in below, so a callback that is added or removed needs its
    // bit changed too.
    ops.mask = uiImkStart | uiImkOutput | uiImkEnd | uiImkDestroy | uiImkTags | uiImkUserData | uiImkNegotiate |
               uiImkFilter | uiImkDirectRows | uiImkBeginRows;
    ops.start = writer_start;
    ops.output = writer_output;
    ops.end = writer_end;
    ops.destroy = writer_destroy;
    ops.puttags = writer_put_tags;
    ops.userdata = w;
    ops.negotiate = writer_negotiate;
    ops.filter = writer_filter;
    ops.directrows = writer_direct;
    ops.beginrows = writer_begin_rows;
    uiImageConsumer* consumer = new_consumer(context, ops, MakerKind::toolkit);
    // Without a consumer nothing would call writer_destroy, so the writer is freed here; otherwise
    // it lives until that call.
    if (!consumer) heap_delete(context, w);
    return consumer;
}

VIEWKIT_API uiImageSource* _UIIMCSC(yvContext* context) {
    if (!context) return nullptr;
    auto* r = heap_new<ClipReader>(context);
    if (!r) return nullptr;
    r->context = context;
    uiImageSourceAttrs ops{};
    // As with the consumer, the mask has to match the fields set below.
    ops.mask = uiImsStart | uiImsLimit | uiImsRead | uiImsEnd | uiImsDescribe | uiImsDestroy | uiImsTags |
               uiImsUserData | uiImsNegotiate | uiImsFilter | uiImsRows | uiImsBeginRows;
    ops.start = reader_start;
    ops.describe = reader_describe;
    ops.limit = reader_limit;
    ops.read = reader_read;
    ops.end = reader_end;
    ops.destroy = reader_destroy;
    ops.gettags = reader_get_tags;
    ops.releasetags = reader_release_tags;
    ops.userdata = r;
    ops.negotiate = reader_negotiate;
    ops.filter = reader_filter;
    ops.rows = reader_rows;
    ops.beginrows = reader_begin_rows;
    uiImageSource* source = new_source(context, ops, MakerKind::toolkit);
    // The reader has no owner if the source could not be made; otherwise reader_destroy frees it.
    if (!source) heap_delete(context, r);
    return source;
}

// Asks only which formats are present, without needing the clipboard open or looking at the data.
// A 1 is therefore no promise that a start succeeds: a compressed packed bitmap counts here, but
// parse_dib refuses it.
VIEWKIT_API int _UIIMCLA(yvContext* context) {
    if (!context) return 0;
    return win::IsClipboardFormatAvailable(win::CF_DIB) || win::IsClipboardFormatAvailable(win::CF_BITMAP) ? 1 : 0;
}
