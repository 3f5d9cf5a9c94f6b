// Long fields: byte strings of any length named by an id. A descriptor record of type 5 holds the bytes
// themselves up to 1920 bytes, else the list of long-field pages (as ranges when that is shorter). Page lists
// read from the file are checked before a page is touched.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "bytes.h"
#include "index_file.h"
#include "records.h"

using namespace objstore;

namespace {

constexpr int32_t inline_limit = 1920;
constexpr int32_t page_bytes = qziAreaSize;
// Past this many ranges pack_field gives up merging and writes the plain page list.
constexpr int max_ranges = 256;

// The sign of n tells what data holds: 0 means the bytes themselves, a positive n that many page
// offsets of 4 bytes, a negative n ranges of 8 bytes (first and last page), with n being minus
// twice their number. Three adjacent pages are stored as n = -2 and datalen = 8. lflen is the
// length of the field, datalen that of data.
struct Descriptor {
    int32_t id;
    int32_t lflen;
    int16_t n;
    int32_t datalen;
    uint8_t* data;
};

constexpr qzsFieldD descriptor_fields[] = {
    {"id", offsetof(Descriptor, id), qzsSb4, nullptr, 0, 0, 0},
    {"lflen", offsetof(Descriptor, lflen), qzsSb4, nullptr, 0, 0, 0},
    {"n", offsetof(Descriptor, n), qzsSb2, nullptr, 0, 0, 0},
    {"datalen", offsetof(Descriptor, datalen), qzsSb4, nullptr, 0, 0, 0},
    {"data", offsetof(Descriptor, data), qzsLBinP, nullptr, 3, 0, 0},
};
constexpr qzsStrcD full_desc = {"QZSLFDESC", 5, sizeof(Descriptor), descriptor_fields};
// Descriptors are looked up and deleted by id alone, so the key stops after the first field.
constexpr qzsStrcD key_desc = {"QZSLFDESC", 1, sizeof(Descriptor), descriptor_fields};

/// A long field as held while it is worked on: inline bytes or a plain page list in machine order.
struct Field {
    bool exists = false;
    // With -1 for an absent field, the maximum of the write's end and this length comes out as the
    // end alone.
    int32_t length = -1;
    bool paged = false;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> pages;
};

// Packs a one-value search key. The id is narrowed like any number, so 100 takes one byte and 300
// two; compare_values converts between widths when a key meets a stored id. The record ends at 10
// at most, well within the limit of 64.
void key_entry(int32_t id, uint8_t* entry) {
    Descriptor d{id, 0, 0, 0, nullptr};
    _QZRC2R(nullptr, nullptr, qzrTypeLongFields, &d, &key_desc, entry + 6, 64, nullptr, entry);
}

// A page offset must lie at or after the root, on a 4096-byte boundary and before the end of the
// file. Offsets from a descriptor pass this test before they are used.
bool valid_page(const qziFile* file, int32_t offset) {
    return offset >= root_offset && offset % 4096 == 0 && offset < file->header.file_size;
}

/// Reads the descriptor; 1 found, qzsNotFound absent, another status for damage or memory.
int read_field(yvContext* context, qziFile* file, int32_t id, Field& field) {
    alignas(8) uint8_t key[72];
    key_entry(id, key);
    const uint8_t* entry = find(context, file, key);
    if (!entry) return qzsNotFound;
    Descriptor d{};
    void* object = &d;
    int status = load_object(context, file, entry, &object, &full_desc);
    if (status != 1) {
        // The loader may have allocated data before it failed; release ignores a null pointer.
        release(file, d.data);
        return status;
    }
    // The bytes move into a vector and the loader's block is released at once, so the many returns
    // below have nothing to free.
    std::vector<uint8_t> data(d.data, d.data + std::max(d.datalen, 0));
    release(file, d.data);
    if (d.id != id || d.lflen < 0 || d.datalen < 0) return qzsDamaged;
    field.exists = true;
    field.length = d.lflen;
    if (d.n == 0) {
        // More stored bytes than lflen are accepted and the surplus dropped; fewer mean damage.
        if (d.datalen < d.lflen) return qzsDamaged;
        field.bytes.assign(data.begin(), data.begin() + d.lflen);
        return 1;
    }
    field.paged = true;
    auto word = [&](size_t i) { return static_cast<int32_t>(load_be32(data.data() + 4 * i)); };
    if (d.n > 0) {
        if (size_t(d.datalen) != 4 * size_t(d.n)) return qzsDamaged;
        for (int i = 0; i < d.n; ++i) field.pages.push_back(word(size_t(i)));
    } else {
        size_t ranges = size_t(-int(d.n)) / 2;
        if (size_t(d.datalen) != 8 * ranges) return qzsDamaged;
        for (size_t r = 0; r < ranges; ++r) {
            int32_t first = word(2 * r), last = word(2 * r + 1);
            // Both ends are checked before the range is expanded, which bounds the loop by the
            // file size. A range of 40960 to 49152 gives the pages 40960, 45056 and 49152.
            if (!valid_page(file, first) || !valid_page(file, last) || last < first) return qzsDamaged;
            for (int32_t p = first; p <= last; p += 4096) field.pages.push_back(p);
        }
    }
    for (int32_t p : field.pages)
        if (!valid_page(file, p)) return qzsDamaged;
    // The pages together must cover the stated length, or a read within that length would run out
    // of pages.
    if ((int64_t(field.pages.size()) * page_bytes) < field.length) return qzsDamaged;
    return 1;
}

/// Packs the descriptor of `field` into `entry`; 0 when it does not fit a record.
int pack_field(int32_t id, const Field& field, uint8_t* entry) {
    std::vector<uint8_t> data;
    int16_t n = 0;
    if (!field.paged) {
        data = field.bytes;
    } else {
        std::vector<std::pair<int32_t, int32_t>> ranges;
        for (int32_t p : field.pages) {
            // Only a page that directly follows the previous one extends a range. List order is
            // the order of the field's content, so the pages are never sorted.
            if (!ranges.empty() && ranges.back().second + 4096 == p)
                ranges.back().second = p;
            else
                ranges.push_back({p, p});
            if (ranges.size() > max_ranges) break;
        }
        // A range costs 8 bytes and a page 4, so ranges are used only when strictly shorter: three
        // adjacent pages take 8 bytes instead of 12, while two would take 8 either way and stay a
        // plain list.
        if (ranges.size() <= max_ranges && 2 * ranges.size() < field.pages.size()) {
            n = int16_t(-2 * int(ranges.size()));
            data.resize(8 * ranges.size());
            for (size_t r = 0; r < ranges.size(); ++r) {
                store_be32(data.data() + 8 * r, uint32_t(ranges[r].first));
                store_be32(data.data() + 8 * r + 4, uint32_t(ranges[r].second));
            }
        } else {
            // The page count has to fit the signed 16-bit n, whose negative values mean ranges.
            if (field.pages.size() > 0x7FFF) return 0;
            n = int16_t(field.pages.size());
            data.resize(4 * field.pages.size());
            for (size_t i = 0; i < field.pages.size(); ++i) store_be32(data.data() + 4 * i, uint32_t(field.pages[i]));
        }
    }
    Descriptor d{id, field.length, n, int32_t(data.size()), data.data()};
    return _QZRC2R(nullptr, nullptr, qzrTypeLongFields, &d, &full_desc, entry + 6, qziMaxRecord, nullptr, entry);
}

// Returns the page only if it carries the long-field kind and mark, so a descriptor that points at
// some other page yields null instead of foreign bytes.
uint8_t* long_page(yvContext* context, qziFile* file, int32_t offset) {
    uint8_t* page = get_page(context, file, offset, 'l');
    if (!page || page[kind_at] != 'l' || load<int32_t>(page + child_at) != long_page_mark) return nullptr;
    return page;
}

// Copies the part of a write that falls on one page; page_index counts pages within the field. A
// write of 30 bytes at page_bytes - 10 puts 10 bytes at the end of page 0, and for page 1 copies
// 20 bytes from bytes + 10 to its start. The page's used count only grows.
void copy_into_page(uint8_t* page, int32_t page_index, int32_t offset, int32_t length, const uint8_t* bytes) {
    int64_t page_start = int64_t(page_index) * page_bytes;
    int64_t from = std::max<int64_t>(offset, page_start);
    int64_t to = std::min<int64_t>(int64_t(offset) + length, page_start + page_bytes);
    if (from >= to) return;
    std::memcpy(page + area_at + (from - page_start), bytes + (from - offset), size_t(to - from));
    uint16_t used = load<uint16_t>(page + used_at);
    store<uint16_t>(page + used_at, std::max<uint16_t>(used, uint16_t(to - page_start)));
}

int store_field(yvContext* context, qziFile* file, int32_t id, const Field& field, bool replace) {
    alignas(8) uint8_t entry[qziMaxRecord + 16];
    if (pack_field(id, field, entry) != 1) return 0;  // the old descriptor stays
    // replace must say whether read_field found a descriptor: the old one is deleted before the
    // new one goes in under the same id.
    if (replace) {
        alignas(8) uint8_t key[72];
        key_entry(id, key);
        int status = delete_one(context, file, key);
        if (status != 1) return status;
    }
    return _QZIINS(context, file, entry);
}

}  // namespace

OBJSTORE_API int32_t _QZRLID(yvContext* context, qziFile* file) { return _QZRID(context, file); }

OBJSTORE_API int32_t _QZRLEN(yvContext* context, qziFile* file, int32_t id) {
    if (!live(file)) return qzsNullHandle;
    Field field;
    int status = read_field(context, file, id, field);
    return status == 1 ? field.length : status;
}

// A read that runs past the end is cut short and still returns 1, without telling the count:
// offset 90 and length 50 on a 100-byte field copy 10 bytes. Starting exactly at the end gives
// qzsBadKind for an inline field, but 1 with nothing copied for a paged one.
OBJSTORE_API int _QZRLRD(yvContext* context, qziFile* file, int32_t id, int32_t offset, int32_t length, void* buffer) {
    if (length <= 0) return 1;
    if (!live(file) || !buffer || offset < 0) return qzsNullHandle;
    Field field;
    int status = read_field(context, file, id, field);
    if (status != 1) return status;
    auto* out = static_cast<uint8_t*>(buffer);
    if (!field.paged) {
        if (offset >= field.length) return qzsBadKind;
        std::memcpy(out, field.bytes.data() + offset, size_t(std::min(field.length - offset, length)));
        return 1;
    }
    if (offset > field.length) return qzsTooLarge;
    int64_t end = std::min<int64_t>(int64_t(offset) + length, field.length);
    for (int64_t at = offset; at < end;) {
        size_t index = size_t(at / page_bytes);
        if (index >= field.pages.size()) break;
        const uint8_t* page = long_page(context, file, field.pages[index]);
        if (!page) return qzsBadKind;
        int64_t within = at % page_bytes;
        int64_t count = std::min<int64_t>(page_bytes - within, end - at);
        std::memcpy(out + (at - offset), page + area_at + within, size_t(count));
        at += count;
    }
    return 1;
}

// Writes at any offset, extending the field or creating it when the id has no descriptor. Small
// fields are rewritten whole inside their descriptor; larger ones have their existing pages
// patched, then pages added, and the descriptor replaced last.
OBJSTORE_API int _QZRLWR(yvContext* context, qziFile* file, int32_t id, int32_t offset, int32_t length,
                         const void* buffer) {
    if (id < 0) return 0;
    if (!live(file) || offset < 0 || length < 0 || (length > 0 && !buffer)) return qzsNullHandle;
    if (int64_t(offset) + length > 0x7FFFFFFF) return qzsTooLarge;
    Field field;
    int status = read_field(context, file, id, field);
    if (status != 1 && status != qzsNotFound) return status;
    bool existed = field.exists;
    auto* bytes = static_cast<const uint8_t*>(buffer);
    int32_t end = offset + length;
    int32_t new_length = std::max(end, field.length);
    // A field stays inline while both the end of this write and its present length are within the
    // limit: 20 bytes at offset 1900 end at 1920 and stay inline, 21 bytes move the field to
    // pages. A paged field does not return to inline.
    if (!field.paged && end <= inline_limit && (!existed || field.length <= inline_limit)) {
        // The resize fills a gap with zeros: writing at 100 into a 10-byte field leaves bytes 10
        // to 99 zero.
        field.bytes.resize(size_t(std::max<int32_t>(new_length, 0)), 0);
        if (length) std::memcpy(field.bytes.data() + offset, bytes, size_t(length));
        field.length = new_length;
        return store_field(context, file, id, field, existed);
    }
    // Rounds up to whole pages, so an end of page_bytes + 1 needs two.
    size_t needed = size_t((int64_t(end) + page_bytes - 1) / page_bytes);
    std::vector<int32_t> added;
    // Frees the pages this call added, newest first, and passes the code through; pages the field
    // already had are not freed.
    auto fail = [&](int code) {
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            if (uint8_t* page = long_page(context, file, *it)) free_page(context, file, page);
        return code;
    };
    auto add_page = [&]() -> uint8_t* {
        int32_t at = new_page_offset(context, file);
        if (at < 0) return nullptr;
        uint8_t* page = new_page(context, file, at, 'l');
        if (!page) return nullptr;
        added.push_back(at);
        field.pages.push_back(at);
        return page;
    };
    if (!field.paged) {
        // an inline field moves into its first page
        std::vector<uint8_t> old = std::move(field.bytes);
        field.bytes.clear();
        field.paged = true;
        uint8_t* page = add_page();
        if (!page) {
            if (file->shadowing) rollback(context, file);
            return qzsNoPage;
        }
        if (!old.empty()) copy_into_page(page, 0, 0, int32_t(old.size()), old.data());
    }
    // Starts at the page that holds offset; when offset lies beyond the existing pages the loop
    // does nothing.
    for (size_t k = size_t(offset / page_bytes); k < field.pages.size() && int64_t(k) * page_bytes < end; ++k) {
        uint8_t* page = long_page(context, file, field.pages[k]);
        if (!page) return fail(qzsBadKind);
        copy_into_page(page, int32_t(k), offset, length, bytes);
        mark_dirty(context, page);
    }
    // Pages lying wholly before offset are added too, since a page's place in the list is its
    // place in the field; copy_into_page leaves those without data.
    while (field.pages.size() < needed) {
        size_t k = field.pages.size();
        uint8_t* page = add_page();
        if (!page) {
            int code = fail(qzsNoPage);
            if (file->shadowing) rollback(context, file);
            return code;
        }
        copy_into_page(page, int32_t(k), offset, length, bytes);
    }
    field.length = new_length;
    // The descriptor is stored after the pages are filled; if that fails, the added pages are
    // given back.
    status = store_field(context, file, id, field, existed);
    if (status != 1) return fail(status);
    return 1;
}

OBJSTORE_API int _QZRLDS(yvContext* context, qziFile* file, int32_t id) {
    if (!live(file)) return qzsNullHandle;
    Field field;
    int status = read_field(context, file, id, field);
    if (status != 1) return status;
    // The page list exists only in the descriptor, so the pages are freed before it is deleted. An
    // inline field has no pages and skips the loop.
    for (auto it = field.pages.rbegin(); it != field.pages.rend(); ++it)
        if (uint8_t* page = long_page(context, file, *it)) free_page(context, file, page);
    alignas(8) uint8_t key[72];
    key_entry(id, key);
    return delete_one(context, file, key);
}

OBJSTORE_API int _QZRLTC(yvContext* context, qziFile* file, int32_t id, int32_t length) { return 1; }

// Treats two long fields as one: id 7 stands for fields 14 and 15, read one after the other. A
// part that cannot be read counts as length 0, and only when both fail does the first one's status
// come back.
OBJSTORE_API int32_t _QZRLEN1(yvContext* context, qziFile* file, int32_t id) {
    int32_t body = _QZRLEN(context, file, 2 * id), tail = _QZRLEN(context, file, 2 * id + 1);
    if (body < 0 && tail < 0) return body;
    return std::max(body, 0) + std::max(tail, 0);
}

OBJSTORE_API int _QZRLR1(yvContext* context, qziFile* file, int32_t id, int32_t offset, int32_t length, void* buffer) {
    int32_t l1 = std::max(_QZRLEN(context, file, 2 * id), 0), l2 = std::max(_QZRLEN(context, file, 2 * id + 1), 0);
    if (offset > 0 && offset > l1 + l2) return 0;
    if (offset >= l1) return _QZRLRD(context, file, 2 * id + 1, offset - l1, length, buffer);
    // A read across the seam is split. With a first part of 100 bytes, offset 90 and length 30
    // take 10 bytes from it and then 20 from the start of the second, placed at buffer + 10.
    if (offset + length > l1) {
        int status = _QZRLRD(context, file, 2 * id, offset, l1 - offset, buffer);
        if (status != 1) return status;
        return _QZRLRD(context, file, 2 * id + 1, 0, length - (l1 - offset), static_cast<uint8_t*>(buffer) + l1 - offset);
    }
    return _QZRLRD(context, file, 2 * id, offset, length, buffer);
}
