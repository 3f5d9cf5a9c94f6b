// Images held in memory as a source and as a consumer, for driving the transfer engine in tests.
#pragma once

#include <gtest/gtest.h>
#include <viewkit/viewkit.h>

#include <cstring>
#include <vector>

#include "../../tests/fixture.h"
#include "../colour_tables.h"
#include "../endpoints.h"
#include "../transfer.h"

namespace images_test {

using viewkit::images::Rgb8;

/// A description that asks for the fields of the mask.
inline uiImageDesc request(uint32_t mask) {
    // Value initialisation leaves all other fields zero, so a test sees only what the engine or a
    // callback wrote.
    uiImageDesc d{};
    d.mask = mask;
    return d;
}

/// Rows of one image type, top-down, each exactly one row of the width.
struct Picture {
    int width = 0, height = 0;
    uint16_t type = uiImageRgb;
    // The bytes per row depend on the type: three per pixel for RGB, eight pixels per byte for
    // bilevel, and one per pixel for the types built by bytes().
    std::vector<std::vector<uint8_t>> rows;
    // Whoever sets it must keep the table alive for as long as a source reads this picture.
    uiColorTable* table = nullptr;  // not owned
    uint16_t depth = 0;             // the component bits the source reports; 0: it leaves them to the defaults

    // Pixels are listed row by row and there must be at least w * h of them, as the index is not
    // checked. With w = 4, the pixel at x = 1, y = 2 is entry 9.
    static Picture rgb(int w, int h, const std::vector<Rgb8>& pixels) {
        Picture p{w, h, uiImageRgb, {}, nullptr};
        for (int y = 0; y < h; ++y) {
            std::vector<uint8_t> row;
            for (int x = 0; x < w; ++x) {
                const Rgb8& c = pixels[std::size_t(y * w + x)];
                row.insert(row.end(), {c.red, c.green, c.blue});
            }
            p.rows.push_back(row);
        }
        return p;
    }
    // One byte per pixel, with at least w * h values. For w = 3, row 1 takes values 3 to 5.
    static Picture bytes(uint16_t type, int w, int h, const std::vector<uint8_t>& values) {
        Picture p{w, h, type, {}, nullptr};
        for (int y = 0; y < h; ++y) p.rows.emplace_back(values.begin() + y * w, values.begin() + (y + 1) * w);
        return p;
    }
    /// Packed rows of (w + 7) / 8 bytes each.
    static Picture bilevel(int w, int h, const std::vector<uint8_t>& packed) {
        Picture p{w, h, uiImageBilevel, {}, nullptr};
        // Rounds up to whole bytes, so each row starts on a new byte: a width of 10 takes 2 bytes,
        // the last 6 bits being padding.
        const int b = (w + 7) / 8;
        for (int y = 0; y < h; ++y) p.rows.emplace_back(packed.begin() + y * b, packed.begin() + (y + 1) * b);
        return p;
    }
    static Picture constant_grey(int w, int h, uint8_t level) {
        return bytes(uiImageGrey, w, h, std::vector<uint8_t>(std::size_t(w * h), level));
    }
    // Only meaningful for RGB rows, where pixel x starts at byte 3 * x.
    Rgb8 rgb_at(int x, int y) const {
        const uint8_t* p = &rows[std::size_t(y)][std::size_t(3 * x)];
        return {p[0], p[1], p[2]};
    }
    // The leftmost pixel is the highest bit of a byte. For x = 10 that is byte 1, shifted right by
    // 7 - 2 = 5.
    bool bit_at(int x, int y) const { return (rows[std::size_t(y)][std::size_t(x >> 3)] >> (7 - (x & 7))) & 1; }
};

/// A source over a Picture, made through the public creator.
class MemorySource {
  public:
    // Keeps its own copy of the rows, but of the colour table only the pointer.
    MemorySource(yvContext* context, Picture picture) : context_(context), picture_(std::move(picture)) {
        uiImageSourceAttrs a{};
        a.mask = uiImsStart | uiImsLimit | uiImsRead | uiImsEnd | uiImsDescribe | uiImsUserData | uiImsFilter;
        // One function serves both operations, so a query and a real start give the same
        // description.
        a.start = describe;
        a.describe = describe;
        a.limit = limit;
        a.read = read;
        a.end = end;
        a.filter = filter;
        // The callbacks find the object through this address, so it must stay in place while the
        // source exists.
        a.userdata = this;
        source_ = _UIIMSC(context, &a);
    }
    ~MemorySource() { _UIIMSD(context_, source_); }
    uiImageSource* get() const { return source_; }
    // Counted in the callbacks, so a test can tell whether the engine ended the source and how
    // many rows it fetched.
    int ends = 0, rows_read = 0;

  private:
    // Cuts the mask down to the fields this source answers. Depth stays in only when the picture
    // sets one; otherwise the engine fills in its default depth for the type.
    static uiStatus filter(void* self, uiImageDesc* d) {
        const bool depth = static_cast<MemorySource*>(self)->picture_.depth != 0;
        d->mask &= uiImdSize | uiImdType | uiImdColorTable | (depth ? uiImdDepth : 0);
        return uiOk;
    }
    static uiStatus describe(void* self, uiImageDesc* d) {
        auto* s = static_cast<MemorySource*>(self);
        d->width = int16_t(s->picture_.width);
        d->height = int16_t(s->picture_.height);
        d->type = s->picture_.type;
        d->colortable = s->picture_.table;
        // Written only on request; all three components get the same depth, and the index bits are
        // cleared because the depth describes colour components.
        if (d->mask & uiImdDepth) {
            d->redbits = d->greenbits = d->bluebits = s->picture_.depth;
            d->indexbits = 0;
        }
        return uiOk;
    }
    // Copies the rectangle, since read needs it after this call returns, and sets the first row to
    // deliver. A rectangle with y = 2 makes the first read return row 2.
    static uiStatus limit(const uiImageRect* r, void* self) {
        auto* s = static_cast<MemorySource*>(self);
        s->rect_ = *r;
        s->next_ = r->y;
        return uiOk;
    }
    static uiStatus read(uint8_t* row, void* self) {
        auto* s = static_cast<MemorySource*>(self);
        // Moves on by one row per call. Reading past the last row makes at() throw instead of
        // returning stray memory.
        const auto& full = s->picture_.rows.at(std::size_t(s->next_++));
        ++s->rows_read;
        const int w = s->rect_.width, x0 = s->rect_.x;
        switch (s->picture_.type) {
            case uiImageRgb:
                // Both the offset and the length are in bytes: x = 1 and width = 2 copy bytes 3 to
                // 8.
                std::memcpy(row, full.data() + 3 * x0, std::size_t(3 * w));
                break;
            case uiImageBilevel:
                // The loop below only sets bits, so old contents of the buffer would show through
                // without this. It also leaves the padding bits zero.
                std::memset(row, 0, std::size_t(w + 7) / 8);
                // Goes bit by bit because the rectangle may start inside a byte. With x0 = 3 and x
                // = 6, source pixel 9 is bit 6 of byte 1 and goes to mask 0x02 of byte 0.
                for (int x = 0; x < w; ++x)
                    if ((full[std::size_t((x + x0) >> 3)] >> (7 - ((x + x0) & 7))) & 1)
                        row[x >> 3] |= uint8_t(0x80 >> (x & 7));
                break;
            default:
                // The remaining types are held as one byte per pixel, so the offset and length are
                // plain pixel counts.
                std::memcpy(row, full.data() + x0, std::size_t(w));
        }
        return uiOk;
    }
    static uiStatus end(void* self) {
        ++static_cast<MemorySource*>(self)->ends;
        return uiOk;
    }

    yvContext* context_;
    Picture picture_;
    uiImageSource* source_ = nullptr;
    uiImageRect rect_{};
    int next_ = 0;
};

/// A consumer that asks for a type (0: whatever is proposed), bits and a table, and keeps the rows it gets.
class MemoryConsumer {
  public:
    MemoryConsumer(yvContext* context, uint16_t type = 0, uint16_t bits = 8, uiColorTable* table = nullptr,
                   uint16_t colour_count = 0)
        : context_(context), type_(type), bits_(bits), table_(table), colour_count_(colour_count) {
        uiImageConsumerAttrs a{};
        a.mask = uiImkStart | uiImkOutput | uiImkUserData | uiImkFilter | uiImkNegotiate;
        a.start = start;
        a.output = output;
        a.filter = filter;
        a.negotiate = negotiate;
        a.userdata = this;
        consumer_ = _UIIMKC(context, &a);
    }
    ~MemoryConsumer() { _UIIMKD(context_, consumer_); }
    uiImageConsumer* get() const { return consumer_; }

    Picture picture;
    uiColorTable* offered_table = nullptr;  // the table the source side offered in negotiation

  private:
    static uiStatus filter(void*, uiImageDesc* d) {
        d->mask &= uiImdAll;
        return uiOk;
    }
    static uiStatus start(const uiImagePoint*, uiImageDesc* d, void* self) {
        auto* c = static_cast<MemoryConsumer*>(self);
        // Type 0 keeps what the engine proposed; another value overrides it and makes the engine
        // convert.
        if (c->type_) d->type = c->type_;
        // Clears all depths first, so that only the group belonging to the type is set: index bits
        // for grey and bilevel, component bits for the rest. Bilevel gets 1 bit whatever bits_
        // says.
        d->indexbits = d->redbits = d->greenbits = d->bluebits = 0;
        if (d->type == uiImageGrey || d->type == uiImageBilevel)
            d->indexbits = d->type == uiImageBilevel ? 1 : c->bits_;
        else
            d->redbits = d->greenbits = d->bluebits = c->bits_;
        // The consumer's own table wins. An index consumer without one answers null, which lets
        // negotiate take over the source's table; other types keep the proposed one.
        d->colortable = c->table_ ? c->table_ : (d->type == uiImageIndex ? nullptr : d->colortable);
        d->colorcount = c->colour_count_;
        // Starts an empty picture with the final size and type. Rows of an earlier transfer are
        // dropped, and output relies on these values for the row length.
        c->picture = Picture{d->width, d->height, d->type, {}, nullptr};
        return uiOk;
    }
    // Records the source's table even if it is not adopted, so tests can see what was offered. It
    // is adopted only by an index consumer that has none.
    static uiStatus negotiate(const uiImageDesc* source, void* self, uiImageDesc* own) {
        auto* c = static_cast<MemoryConsumer*>(self);
        c->offered_table = source->colortable;
        if (own->type == uiImageIndex && !own->colortable) own->colortable = source->colortable;
        return uiOk;
    }
    static uiStatus output(const uint8_t* row, void* self) {
        auto* c = static_cast<MemoryConsumer*>(self);
        // The length comes from the type and width agreed in start, so start must have run before
        // the first row arrives.
        std::size_t n = viewkit::images::row_bytes(c->picture.type, c->picture.width);
        c->picture.rows.emplace_back(row, row + n);
        return uiOk;
    }

    yvContext* context_;
    uint16_t type_, bits_;
    uiColorTable* table_;
    uint16_t colour_count_;
    uiImageConsumer* consumer_ = nullptr;
};

/// A colour table made for a test and destroyed with it.
struct Table {
    yvContext* context;
    // Owned by this object and destroyed with it, so a picture or colormap that refers to the
    // table must be finished with first.
    uiColorTable* table;
    Table(yvContext* c, const std::vector<Rgb8>& entries)
        : context(c), table(viewkit::images::tables::make(c, entries)) {}
    ~Table() { viewkit::images::tables::destroy(context, table); }
};

}  // namespace images_test
