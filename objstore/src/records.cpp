// The record layer: application structures packed into records through bind descriptors and back, the
// ordering of records, the registry of record types, search keys, fetches and object arrays.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bytes.h"
#include "file_store.h"
#include "index_file.h"
#include "records.h"

namespace objstore {

namespace {

using namespace codes;

constexpr size_t record_limit = qziMaxRecord;
constexpr size_t registry_limit = 100;
// The number of slots in a new array, doubled by array_put when they are full.
constexpr size_t array_capacity_step = 32;

const qzsFieldD& field(const qzsStrcD* desc, int i) {
    return desc->sdfldP[i];
}

// The first field's fdflag gives the number of leading key fields; 0 or a number above the field
// count makes them all keys. Of five fields, a flag of 2 gives 2 keys, while 0 and 9 both give 5.
int key_count(const qzsStrcD* desc) {
    uint32_t f = desc->sdnflds > 0 ? desc->sdfldP[0].fdflag : 0;
    return f == 0 || f > uint32_t(desc->sdnflds) ? desc->sdnflds : int(f);
}

// A field standing directly before a binary or long-text pointer is taken to be its length. It
// keeps a directory entry of its own instead of going into the fixed area.
bool length_follows(const qzsStrcD* desc, int i) {
    if (i + 1 >= desc->sdnflds) return false;
    int next = type_code(field(desc, i + 1).fdtype);
    return next == binp || next == ltextp || next == lbinp;
}

// Tells which non-key fields are gathered in the single fixed area. _QZRC2R and unpack_record both
// rely on this test, so changing it changes how records already stored are read.
bool in_fixed_area(const qzsStrcD* desc, int i, int keys) {
    return i >= keys && field(desc, i).fdtype <= qzsSb4 && !length_follows(desc, i);
}

bool unaligned(int code) {
    return code == bool1 || code == ub1 || code == sb1 || code == textchr || code == textarr || code == textp ||
           code == datep || code == objarrp || code == vsmdate;
}

// Two-byte numbers go to even positions, wider values to positions that leave 2 when divided by 4.
// The record starts 6 bytes into its entry, so such a position is a multiple of 4 within the
// entry: 14 stays 14, and 15 moves to 18.
size_t align(size_t position, int code) {
    if (unaligned(code)) return position;
    if (code == bool2 || code == ub2 || code == sb2) return (position + 1) & ~size_t{1};
    if ((position - 2) % 4 == 0) return position;
    return ((position + 3) & ~size_t{3}) + 2;
}

template <typename T>
T field_value(const void* structure, const qzsFieldD& f) {
    return load<T>(static_cast<const uint8_t*>(structure) + f.fdoffs);
}

/// The bytes and directory type a field packs into; `scratch` holds narrowed numbers.
Value encode(const qzsStrcD* desc, int i, const void* structure, uint8_t* scratch) {
    const qzsFieldD& f = field(desc, i);
    const uint8_t* at = static_cast<const uint8_t*>(structure) + f.fdoffs;
    int code = type_code(f.fdtype);
    // A number is stored in the narrowest type that holds it, so the type in the directory can
    // differ from the one in the descriptor: 200 becomes ub1 and 300 ub2. Reading and comparing
    // convert between the widths.
    auto narrow_unsigned = [&](uint32_t v) -> Value {
        if (v <= 0xFF) {
            scratch[0] = uint8_t(v);
            return {scratch, 1, ub1};
        }
        if (v <= 0xFFFF) {
            store(scratch, uint16_t(v));
            return {scratch, 2, ub2};
        }
        store(scratch, v);
        return {scratch, 4, ub4};
    };
    auto narrow_signed = [&](int32_t v) -> Value {
        if (v >= -128 && v <= 127) {
            scratch[0] = uint8_t(int8_t(v));
            return {scratch, 1, sb1};
        }
        if (v >= -32768 && v <= 32767) {
            store(scratch, int16_t(v));
            return {scratch, 2, sb2};
        }
        store(scratch, v);
        return {scratch, 4, sb4};
    };
    switch (code) {
        case ub2:
            return narrow_unsigned(load<uint16_t>(at));
        case ub4:
            return narrow_unsigned(load<uint32_t>(at));
        case sb2:
            return narrow_signed(load<int16_t>(at));
        case sb4:
            return narrow_signed(load<int32_t>(at));
        case textarr: {
            size_t limit = f.fdmaxl > 0 ? size_t(f.fdmaxl) : 0;
            size_t length = strnlen(reinterpret_cast<const char*>(at), limit);
            // A 4-byte array holding "abcd" with no terminator is stored as "abc" and a NUL.
            // Otherwise the stored length counts the array's own NUL, and bytes after it are left
            // out.
            if (length == limit && limit > 0) {
                // no NUL inside the array: store what fits with a NUL of our own
                std::memcpy(scratch, at, limit - 1);
                scratch[limit - 1] = 0;
                return {scratch, limit, code};
            }
            return {at, limit ? length + 1 : 0, code};
        }
        case textp:
        case datep: {
            auto* text = load<const char*>(at);
            return {reinterpret_cast<const uint8_t*>(text), text ? std::strlen(text) + 1 : 0, code};
        }
        case binp:
        case ltextp:
        case lbinp: {
            auto* data = load<const uint8_t*>(at);
            // The length is held by the structure, not by the data; a null pointer or a length
            // that is not positive gives an empty value.
            int32_t length = _QZRBFL(nullptr, desc, structure, i);
            return {data, data && length > 0 ? size_t(length) : 0, code};
        }
        case varchr:
        case varcbin: {
            auto* data = load<const uint8_t*>(at);
            // The block starts with a two-byte count that is stored along with the bytes, hence
            // the 2 added.
            return {data, data ? size_t(load<uint16_t>(data)) + 2 : 0, code};
        }
        case objp:
        case object:
        case objkey:
            // Nested objects are not packed here: their directory entry keeps the type with length
            // 0.
            return {at, 0, code};
        case objarrp:
            store<uint32_t>(scratch, load<void*>(at) ? 1 : 0);  // a pointer never reaches the file
            return {scratch, 4, code};
        default:
            return {at, size_t(code < codes::count ? _QZRSIZEMAP[code] : 0), code};
    }
}

// Reverses the byte order. Because reversing twice restores the number, the same routine serves
// packing and unpacking of the fixed area.
void put_big_endian(uint8_t* to, const uint8_t* from, size_t size) {
    for (size_t k = 0; k < size; ++k) to[k] = from[size - 1 - k];
}

void log_no_room(yvContext* context, size_t position, size_t length, size_t limit, const void* structure,
                 const qzsStrcD* desc) {
    char line[160];
    std::snprintf(line, sizeof line, "%14s: ", "qzrc2r");
    _QZUTLP(line);
    std::snprintf(line, sizeof line, "(2):NO ROOM.recoffs=%d fldlen=%d maxlen=%d\n", int(position), int(length),
                  int(limit));
    _QZUTLP(line);
    _QZUTXC(context, structure, desc);
}

// Reduces a difference to -1, 0 or 1. A NaN fails both tests and counts as 0.
int32_t sign(double d) {
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

// Declared ahead because the two compares call each other: a value of type object is itself a
// packed record.
int32_t compare_values(yvContext* context, Value a, Value b, const uint8_t* ra, size_t la, const uint8_t* rb, size_t lb,
                       size_t k, bool pattern);

// Compares value by value until one pair differs. Two empty or truncated records have no values to
// compare.
int32_t compare_records(yvContext* context, const uint8_t* a, size_t la, const uint8_t* b, size_t lb, bool pattern) {
    size_t na = la >= 2 ? a[1] : 0, nb = lb >= 2 ? b[1] : 0;
    for (size_t k = 0; k < std::min(na, nb); ++k) {
        Value x = value_of(a, la, k), y = value_of(b, lb, k);
        // Ids, the most common keys, need none of the general compare's conversions.
        if (x.code == y.code && (x.code == ub4 || x.code == objid) && x.length >= 4 && y.length >= 4) {
            uint32_t p = load<uint32_t>(x.data), q = load<uint32_t>(y.data);
            if (p != q) return p > q ? 1 : -1;
            continue;
        }
        int32_t r = compare_values(context, x, y, a, la, b, lb, k, pattern);
        if (r != 0) return r;
    }
    // When all shared values are equal, a key with fewer values than the record counts as equal,
    // which is what lets a search by leading fields find complete records. Only a key with more
    // values sorts after.
    return nb < na ? 1 : 0;
}

// Ends at a NUL or at the stated length, whichever comes first, with missing bytes read as 0, so
// "ab" sorts before "abc". In pattern mode a '%' in the first text ends the compare as a match
// once everything before it was equal: "ab%" matches "abc" but not "acb".
int32_t compare_text(const uint8_t* a, size_t la, const uint8_t* b, size_t lb, bool pattern) {
    if (la == 0 && lb == 0) return 0;
    for (size_t i = 0;; ++i) {
        uint8_t ca = i < la ? a[i] : 0, cb = i < lb ? b[i] : 0;
        if (pattern && ca == '%') return qziComparePattern;
        if (ca != cb) return int32_t(ca) - int32_t(cb);
        if (ca == 0) return 0;
    }
}

int32_t compare_values(yvContext* context, Value a, Value b, const uint8_t* ra, size_t la, const uint8_t* rb, size_t lb,
                       size_t k, bool pattern) {
    uint8_t ca[8], cb[8];
    auto is_text = [](int code) { return code == textarr || code == textp; };
    if (is_text(a.code) && is_text(b.code)) return compare_text(a.data, a.length, b.data, b.length, pattern);
    if (a.code != b.code) {
        // The value with the lower type code is converted to the type of the other, and the
        // references then make both sides carry one code for the switch. Values that cannot be
        // converted are ordered by type code, so the order stays defined.
        bool a_lower = a.code < b.code;
        Value& from = a_lower ? a : b;
        Value& to = a_lower ? b : a;
        uint8_t* buffer = a_lower ? ca : cb;
        size_t need = from.code < codes::count ? _QZRSIZEMAP[from.code] : 0;
        if (need == 0 || from.length < need || !convert_value(from.code, from.data, to.code, buffer))
            return a.code - b.code;
        from = {buffer, _QZRSIZEMAP[to.code], to.code};
    }
    auto has = [](const Value& v, size_t n) { return v.length >= n; };
    switch (a.code) {
        case bool1:
        case sb1:
            // A value shorter than its type leaves the switch and is ordered by length at the end,
            // instead of being read past its bytes.
            if (!has(a, 1) || !has(b, 1)) break;
            return int32_t(load<int8_t>(a.data)) - load<int8_t>(b.data);
        case bool2:
        case sb2:
            if (!has(a, 2) || !has(b, 2)) break;
            return int32_t(load<int16_t>(a.data)) - load<int16_t>(b.data);
        case bool4:
        case sb4:
        case lfid:
        case tfid: {
            if (!has(a, 4) || !has(b, 4)) break;
            // Differences of 32-bit numbers could overflow, so these are compared; the 8-bit and
            // 16-bit cases above can subtract.
            int32_t x = load<int32_t>(a.data), y = load<int32_t>(b.data);
            return x > y ? 1 : x < y ? -1 : 0;
        }
        case ub1:
        case textchr:
            if (!has(a, 1) || !has(b, 1)) break;
            return int32_t(a.data[0]) - b.data[0];
        case ub2:
            if (!has(a, 2) || !has(b, 2)) break;
            return int32_t(load<uint16_t>(a.data)) - load<uint16_t>(b.data);
        case ub4:
        case objid: {
            if (!has(a, 4) || !has(b, 4)) break;
            uint32_t x = load<uint32_t>(a.data), y = load<uint32_t>(b.data);
            return x > y ? 1 : x < y ? -1 : 0;
        }
        case real4:
            if (!has(a, 4) || !has(b, 4)) break;
            return sign(double(load<float>(a.data)) - double(load<float>(b.data)));
        case real8:
            if (!has(a, 8) || !has(b, 8)) break;
            return sign(load<double>(a.data) - load<double>(b.data));
        case textarr:
        case textp:
        case datep:
            return compare_text(a.data, a.length, b.data, b.length, pattern);
        case binp:
        case ltextp:
        case lbinp: {
            // The value before this one holds the length, so the compare is bounded by that as
            // well as by the bytes present. An equal common part gives 0, because a difference in
            // length was already decided when the preceding value was compared.
            size_t x = k > 0 ? size_t(std::max<int32_t>(0, _QZRGRF(context, ra, int(k - 1)))) : a.length;
            size_t y = k > 0 ? size_t(std::max<int32_t>(0, _QZRGRF(context, rb, int(k - 1)))) : b.length;
            size_t n = std::min({x, y, a.length, b.length});
            int c = n ? std::memcmp(a.data, b.data, n) : 0;
            return c;
        }
        case varchr:
        case varcbin: {
            if (a.length < 2 || b.length < 2) return a.length < 2 ? (b.length < 2 ? 0 : -1) : 1;
            // The stored count is cut to the bytes that really follow it.
            size_t x = std::min<size_t>(load<uint16_t>(a.data), a.length - 2);
            size_t y = std::min<size_t>(load<uint16_t>(b.data), b.length - 2);
            size_t n = std::min(x, y);
            // Text stops at a NUL, while varcbin compares all the counted bytes. If the common
            // part is equal, the shorter value sorts first.
            if (a.code == varchr) {
                for (size_t i = 0; i < n; ++i) {
                    uint8_t p = a.data[2 + i], q = b.data[2 + i];
                    if (p != q) return int32_t(p) - q;
                    if (p == 0) return 0;
                }
            } else if (int c = n ? std::memcmp(a.data + 2, b.data + 2, n) : 0) {
                return c;
            }
            return x < y ? -1 : x > y ? 1 : 0;
        }
        case vsmdate:
            for (size_t i = 0; i < 7 && i < a.length && i < b.length; ++i)
                if (a.data[i] != b.data[i]) return int32_t(a.data[i]) - b.data[i];
            return 0;
        case object:
            return compare_records(context, a.data, a.length, b.data, b.length, pattern);
        default:
            return 1;
    }
    // Reached when at least one side was too short for its type.
    return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
}

/// The leading value of a packed record when it is an id (ub4 or objid) of at least 4 bytes, else false.
/// The record must hold a value (record[1] > 0); the checks are those of value_of.
inline bool leading_id(const uint8_t* record, size_t length, int* code, uint32_t* id) {
    if (length < 6) return false;
    uint16_t word = load<uint16_t>(record + 2), next = load<uint16_t>(record + 4);
    *code = type_code(word);
    if (*code != ub4 && *code != objid) return false;
    // A directory word holds the type in its upper five bits and the offset in the lower eleven.
    // The word after the last value is the record's end, with no type, so it is masked only when a
    // second value exists.
    size_t start = word & 0x7FF, end = record[1] == 1 ? next : size_t(next & 0x7FF);
    if (end > length || start + 4 > end) return false;
    *id = load<uint32_t>(record + start);
    return true;
}

/// The compare of record_compare past its first values, kept out of line so that the common case stays short.
[[gnu::noinline]] int32_t compare_whole(yvContext* context, const uint8_t* key, const uint8_t* entry, size_t la,
                                        size_t lb) {
    // The first four bytes of an entry are normally a page link; in a search key this mark there
    // turns on pattern matching.
    bool pattern = load<int32_t>(key) == search_key_mark;
    int32_t result = compare_records(context, key + 6, la, entry + 6, lb, pattern);
    // An entry with a child page is a separator, and an equal one is reported as qziCompareInner
    // rather than as a found record, since the matching records may lie below it.
    if ((result == 0 || result == qziComparePattern) && load<int32_t>(entry) != no_page) return qziCompareInner;
    return result;
}

}  // namespace

// Orders entries by record type first and by their values after that, which keeps the records of
// one type together. The order of the stored tree rests on this result, so a change here would
// make existing files unsearchable.
int32_t record_compare(yvContext* context, const uint8_t* key, const uint8_t* entry) {
    const uint8_t* a = key + 6;
    const uint8_t* b = entry + 6;
    size_t la = record_length_of_entry(key), lb = record_length_of_entry(entry);
    if (la < 2 || lb < 2) return int32_t(la) - int32_t(lb);
    if (a[0] != b[0]) return int32_t(a[0]) - b[0];
    // A key without values stands for its whole type. qzrLoadNext accepts qziCompareInner as a
    // match, and that is how a query with no predicates walks every record of the type.
    if (a[1] == 0) return qziCompareInner;
    // Most searches are by id, and most compares end at the first value: two different ids.
    int code_a, code_b;
    uint32_t id_a, id_b;
    if (b[1] != 0 && leading_id(a, la, &code_a, &id_a) && leading_id(b, lb, &code_b, &id_b) && code_a == code_b) {
        if (id_a != id_b) return id_a > id_b ? 1 : -1;
        // A key of the id alone equals every record of that id, and steers left of a separator.
        if (a[1] == 1) return load<int32_t>(entry) != no_page ? qziCompareInner : 0;
    }
    return compare_whole(context, key, entry, la, lb);
}

// Packs the record type into the upper byte of group and the id's type code into the lower one, so
// that a ub4 and an objid of the same number never share a group. False means the entry has no
// leading id to order by.
bool record_order_word(const uint8_t* entry, uint16_t* group, uint32_t* word) {
    // Two such records of one type and id type compare by their ids when those differ (see record_compare).
    const uint8_t* record = entry + 6;
    size_t length = record_length_of_entry(entry);
    int code;
    if (length < 2 || record[1] == 0 || !leading_id(record, length, &code, word)) return false;
    *group = uint16_t(record[0] << 8 | code);
    return true;
}

// Shortens a separator in place to its first values, and returns false, changing nothing, when it
// may not be cut or is short enough already.
bool record_cut_separator(yvContext* context, uint8_t* separator, size_t values) {
    uint8_t* record = separator + 6;
    size_t length = record_length_of_entry(separator);
    if (length < 4 || values == 0) return false;
    // Long-field descriptors are found by their id alone; other records keep at most their first five values.
    size_t most = record[0] == qzrTypeLongFields ? 1 : 5;
    size_t n = record[1];
    if (values > most || n <= values) return false;
    // The start of the first dropped value becomes the new end. If two values are kept and the
    // third began at 24, the end word becomes 24 and the entry length 26. The kept values do not
    // move, although the directory is now smaller.
    uint16_t end = load<uint16_t>(record + 2 + 2 * values) & 0x7FF;
    if (end > length) return false;
    record[1] = uint8_t(values);
    store<uint16_t>(record + 2 + 2 * values, end);
    store<uint16_t>(separator + 4, uint16_t(end + 2));
    return true;
}

// Blocks come back zeroed, and other code depends on it: pointer fields that unpacking never
// reached are null when _QZRMOF frees a half-loaded object, and binary data gets its closing zero
// byte.
void* allocate(qziFile* file, size_t size) {
    void* block = file->memory.allocate(file->memory.user, size);
    if (block) std::memset(block, 0, size);
    return block;
}

// Does nothing for a null block or when the caller's memory functions include no release.
void release(qziFile* file, void* block) {
    if (block && file->memory.release) file->memory.release(file->memory.user, block);
}

// Unpacks into *object, or allocates a structure when that is null. A structure allocated here
// stays in *object if unpacking fails, so the caller must check for it and free it.
int load_object(yvContext* context, qziFile* file, const uint8_t* entry, void** object, const qzsStrcD* desc) {
    size_t length = record_length_of_entry(entry);
    // entry[7] is the number of values, and the word behind the last start gives the record's end:
    // with five values it lies at entry + 18.
    if (!valid_record(entry + 6, length, false) || (load<uint16_t>(entry + 8 + 2 * entry[7]) & 0x7FF) > length)
        return qzsDamaged;
    if (!*object) {
        *object = allocate(file, size_t(std::max<int16_t>(desc->sdnbytes, 1)));
        if (!*object) return qzsNoMemory;
    }
    // The checks above hold the record's own: every value lies within the length its directory gives.
    return unpack_record(context, file, entry + 6, load<uint16_t>(entry + 8 + 2 * entry[7]) & 0x7FF, *object, desc);
}

}  // namespace objstore

using namespace objstore;

namespace {

// The order matters, because the types are registered in turn and each takes the next id;
// QZSLFDESC stands fifth, and long-field descriptors are records of type 5.
constexpr const char* internal_names[6][2] = {{"QZSSTRUCTS", "struct types"},  {"QZSATTRIBS", "class attributes"},
                                              {"QZSVK2RESV", "vk2 reserved"},  {"QZSSTRINGS", "vk2 uiStrings"},
                                              {"QZSLFDESC", "qzs lf descrip"}, {"QZSOBJMAP", "qzs name->id"}};

int insert_entry(yvContext* context, qziFile* file, uint8_t* entry) {
    return _QZIINS(context, file, entry);
}

// Only the last value counts, and only if it is text ending in '%'. A text such as "50%" therefore
// also makes a pattern, and a caller that wants it literally must reset the mark afterwards, as
// _QZRKFD does.
bool is_pattern_key(const uint8_t* key) {
    const uint8_t* record = key + 6;
    size_t n = record[1];
    if (n == 0) return false;
    Value last = value_of(record, record_length_of_entry(key), n - 1);
    if (last.code != textarr && last.code != textp && last.code != textchr) return false;
    size_t length = strnlen(reinterpret_cast<const char*>(last.data), last.length);
    return length > 0 && last.data[length - 1] == '%';
}

/// A status that says the file could not be read as it claims to be, as opposed to "no (more) matches".
bool is_damage(int status) {
    return status == qzsDamaged || status == qzsFreePageInTree || status == qzsNoPage;
}

qzsObjArray* new_array(qziFile* file) {
    // Allocates the count's header and 33 pointers for a capacity of 32. The extra slot stays null
    // and is kept when the array grows.
    return static_cast<qzsObjArray*>(allocate(file, sizeof(uint64_t) + sizeof(void*) * (array_capacity_step + 1)));
}

/// Stores an object in slot `index`; a full array doubles, so that a fetch of n records copies O(n) pointers.
bool array_put(qziFile* file, qzsObjArray*& array, uint32_t& capacity, uint32_t index, void* object) {
    // On failure the array is unchanged and the object still belongs to the caller. Without a
    // reallocate function the array cannot grow beyond its first 32 slots.
    if (index >= capacity) {
        if (capacity > UINT32_MAX / 2) return false;
        size_t old_size = sizeof(uint64_t) + sizeof(void*) * (capacity + 1);
        size_t new_size = old_size + sizeof(void*) * capacity;
        void* grown = file->memory.reallocate ? file->memory.reallocate(file->memory.user, array, new_size) : nullptr;
        if (!grown) return false;
        // The new slots are cleared, because reallocation does not promise zeroed memory.
        std::memset(static_cast<uint8_t*>(grown) + old_size, 0, new_size - old_size);
        array = static_cast<qzsObjArray*>(grown);
        capacity *= 2;
    }
    array->objects[index] = object;
    return true;
}

}  // namespace

OBJSTORE_API int _QZRINI(yvContext* context, int with_pool) {
    return _QZIINI(context, with_pool);
}
OBJSTORE_API int _QZRTRM(yvContext* context) {
    return _QZITRM(context);
}

OBJSTORE_API int _QZRSTP(yvContext* context, const char* path) {
    Layer* layer = layer_of(context);
    if (!layer) return qzsNullHandle;
    // Takes at most 128 characters into a string of its own; a null path clears the setting.
    layer->temp_dir = path ? std::string(path, strnlen(path, 128)) : std::string();
    return 1;
}

OBJSTORE_API int _QZRCRE(yvContext* context, const char* name, const char* kind, int no_duplicates, int shadowing,
                         int logging, uint32_t creator, const qzsMemory* memory) {
    return _QZRCRE3(context, nullptr, name, kind, no_duplicates, shadowing, logging, creator, memory);
}

namespace {

/// Makes a store with its registry at `name`: the empty file, then the registry of the store's own types in one
/// commit. 1, or the first failing status.
int create_with_registry(yvContext* context, const std::string& name, const char* kind, int no_duplicates,
                         int shadowing, int logging, uint32_t creator, const qzsMemory* memory) {
    int status = create_file(context, name.c_str(), kind, 'r', no_duplicates, shadowing, logging, creator);
    if (status != 1) return status;
    qziFile* file = _QZROPN2(context, name.c_str(), kind, "wxn", "n", memory);
    if (!file) return 0;
    // After the first failure the loop goes on without registering anything more, and the file is
    // still closed below.
    for (auto& [type, comment] : internal_names)
        if (status == 1 && _QZRSSC(context, file, type, comment, nullptr) == 0) status = 0;
    if (status == 1) status = _QZICMT(context, file);
    int closed = _QZICLS(context, file);
    return status == 1 ? closed : status;
}

// The results are ignored because not every one of these files need exist.
void remove_store_files(const std::string& name) {
    io::remove(name.c_str());
    io::remove((name + "-journal").c_str());
    io::remove((name + ".lock").c_str());
}

}  // namespace

// A store is made whole beside its name and then renamed to it, so that a crash or a failure on the way leaves no
// file under the name that lacks its registry (and whatever was there before stays as it was).
OBJSTORE_API int _QZRCRE3(yvContext* context, void* storage, const char* name, const char* kind, int no_duplicates,
                          int shadowing, int logging, uint32_t creator, const qzsMemory* memory) {
    if (!name) return 0;
    std::string aside = std::string(name) + creating_suffix;
    bool compound = kind && std::strcmp(kind, "OLE2STG") == 0;
    // Has to be read before the name is held, since holding it can leave an empty file there. The
    // cleanup at the end uses this to remove that file, but never one that was there before.
    bool existed = io::exists(name);
    int held_error = 0;
    auto held = hold_name(name, compound, &held_error);  // refused while a writer has the store open
    if (!held) {
        if (Layer* layer = layer_of(context)) {
            layer->record.status = qzsStorageFailed;
            layer->record.detail = static_cast<int16_t>(held_error);
        }
        return qzsStorageFailed;
    }
    // Clears what an interrupted creation may have left under the temporary name.
    remove_store_files(aside);
    std::error_code error;
    // A new store in an existing compound file keeps the file's other streams: they are made beside it too.
    if (compound && io::exists(name) && !std::filesystem::copy_file(name, aside, error)) return qzsStorageFailed;
    int status = create_with_registry(context, aside, kind, no_duplicates, shadowing, logging, creator, memory);
    if (status == 1 && !compound) status = discard_journal(name);  // the replaced store's journal goes first
    // The directory is synced after the rename so that the new name itself survives a crash.
    if (status == 1 && (io::rename(aside.c_str(), name) != 0 || io::sync_directory(name) != 1))
        status = qzsStorageFailed;
    // After a successful rename this finds only the temporary journal and lock; after a failure it
    // removes the unfinished store too.
    remove_store_files(aside);
    if (status != 1 && !existed && !compound) io::remove(name);  // the empty file that held the name
    held->close();
    return status;
}

OBJSTORE_API qziFile* _QZROPN3(yvContext* context, void* storage, const char* name, const char* kind, const char* mode,
                               const qzsMemory* memory) {
    return _QZROPN2(context, name, kind, mode, "d", memory);
}

OBJSTORE_API qziFile* _QZROPN(yvContext* context, const char* name, const char* kind, const char* mode,
                              const qzsMemory* memory) {
    return _QZROPN2(context, name, kind, mode, "d", memory);
}

OBJSTORE_API qziFile* _QZROPN2(yvContext* context, const char* name, const char* kind, const char* mode,
                               const char* shadowing, const qzsMemory* memory) {
    qziFile* file = open_file(context, name, kind, mode, shadowing, memory);
    // The callbacks are installed before the file is handed out, because searches through it call
    // file->compare.
    if (file) _QZRFIN(context, file);
    return file;
}

// Connects the record layer to the index file, which gets its order of entries, the cutting of
// separators, the quick order word and the dump through these function pointers.
OBJSTORE_API int _QZRFIN(yvContext* context, qziFile* file) {
    if (!live(file)) return 0;
    file->compare = record_compare;
    file->cut_separator = record_cut_separator;
    file->order_word = record_order_word;
    file->dump = [](yvContext* c, const uint8_t* payload) { _QZUTXR(c, payload); };
    return 1;
}

OBJSTORE_API int _QZRCLS(yvContext* context, qziFile* file) {
    return _QZICLS(context, file);
}
OBJSTORE_API int _QZRCMT(yvContext* context, qziFile* file) {
    return _QZICMT(context, file);
}
OBJSTORE_API int _QZRRLL(yvContext* context, qziFile* file) {
    return rollback(context, file);
}
OBJSTORE_API int qzrFlush(yvContext* context, qziFile* file) {
    return flush(context, file);
}

OBJSTORE_API int _QZRDST(yvContext* context, const char* name) {
    // If the store itself cannot be removed, its journal and lock stay where they are.
    if (!name || io::remove(name) != 0) return 0;
    io::remove((std::string(name) + "-journal").c_str());
    io::remove((std::string(name) + ".lock").c_str());
    remove_store_files(std::string(name) + creating_suffix);
    return 1;
}

OBJSTORE_API int _QZRSMG(yvContext* context, qziFile* file) {
    return live(file) && file->shadowing ? 1 : 0;
}

OBJSTORE_API int _QZRPKS(yvContext* context, qziFile* file) {
    return _QZIPKS(context, file);
}

OBJSTORE_API int32_t _QZRID(yvContext* context, qziFile* file) {
    if (!live(file)) return 0;
    // Returns the present value and moves the counter on. _QZRLID draws from the same counter, so
    // long fields and objects do not receive the same id from it.
    return file->header.next_object++;
}

OBJSTORE_API int32_t _QZRVSN(yvContext* context, qziFile* file, int which) {
    if (!live(file)) return 0;
    return int32_t(which == 1 ? file->file_version : file->code_version);
}

namespace {

/// The largest id in the file's registry of record types (0 when it is empty), or the error status of reading it.
int largest_registered_id(yvContext* context, qziFile* file) {
    // No predicates means a key without values, which matches every record of the registry.
    qzsQDesc all{0, 0, nullptr};
    qzsObjArray* rows = nullptr;
    int status = _QZRAFT(context, file, qzrTypeStructs, 0, &rows, &_QZRCBIND, &all);
    if (status == 0 || status == qzsNotFound) return 0;
    if (status != 1) return status;
    int largest = 0;
    for (uint32_t i = 0; i < rows->count; ++i)
        largest = std::max<int>(largest, static_cast<const qzrTypeRow*>(rows->objects[i])->clssID);
    _QZRMAF(context, file, rows, &_QZRCBIND);
    return largest;
}

}  // namespace

// Returns the existing id, with status 1, if the name is registered already; the new comment is
// then ignored. For a new name the id is returned even when the insert fails, so callers must look
// at status, as _QZRSSC does.
OBJSTORE_API uint8_t qzrRegisterType(yvContext* context, qziFile* file, const char* name, const char* comment,
                                     int* status) {
    int local;
    int& result = status ? *status : local;
    result = 0;
    if (!live(file) || !name) return 0;
    if (uint8_t id = _QZRSSF(context, file, name)) {
        result = 1;
        return id;
    }
    // The header's counter may lag behind the registry (a damaged header, or a store copied entry by entry): an id
    // that a registered type holds is never handed out again.
    int largest = largest_registered_id(context, file);
    if (largest < 0) {
        result = largest;
        return 0;
    }
    // Lifts a lagging counter just above the largest id in use: with 9 registered and a counter of
    // 7, the next id is 10 or later.
    if (file->header.next_class <= largest) file->header.next_class = largest + 1;
    uint8_t id = uint8_t(_QZIPID(context, file));
    if (id == 0) return 0;
    qzrTypeRow row{};
    std::snprintf(row.clname, sizeof row.clname, "%s", name);
    std::snprintf(row.commnt, sizeof row.commnt, "%s", comment ? comment : "");
    row.clssID = id;
    alignas(8) uint8_t entry[registry_limit + 8];
    // A row must fit in 100 bytes or packing returns 0. For "QZSSTRUCTS" and "struct types" the
    // values start at 14, the name takes 11 bytes, each of the two small numbers 1 and the comment
    // 13, which ends the record at 40.
    result = _QZRC2R(context, file, qzrTypeStructs, &row, &_QZRCBIND, entry + 6, registry_limit, insert_entry, entry);
    return id;
}

OBJSTORE_API uint8_t _QZRSSC(yvContext* context, qziFile* file, const char* name, const char* comment,
                             const qzsStrcD* desc) {
    int status = 0;
    uint8_t id = qzrRegisterType(context, file, name, comment, &status);
    return status == 1 ? id : 0;
}

// Finds the id of a type by its exact name, and returns 0 if it is absent, unreadable or too large
// for one byte.
OBJSTORE_API uint8_t _QZRSSF(yvContext* context, qziFile* file, const char* name) {
    if (!live(file) || !name) return 0;
    size_t length = strnlen(name, registry_limit);
    if (length >= registry_limit) return 0;
    alignas(8) uint8_t key[registry_limit + 16] = {};
    uint8_t* record = key + 6;
    record[0] = qzrTypeStructs;
    record[1] = 1;
    // Builds a key of one text value by hand: the type word and start 6, the end word, then the
    // name with its NUL. "QZSOBJMAP" ends at 16, giving an entry length of 18. The stored name is
    // a textarr, but compare_values treats both text types alike.
    store<uint16_t>(record + 2, uint16_t(qzsTextP + 6));
    std::memcpy(record + 6, name, length + 1);
    store<uint16_t>(record + 4, uint16_t(6 + length + 1));
    store<uint16_t>(key + 4, uint16_t(6 + length + 1 + 2));
    // Marks an exact key, so a '%' in a type name has no special meaning.
    store<int32_t>(key, no_page);
    const uint8_t* entry = find(context, file, key);
    if (!entry) return 0;
    qzrTypeRow row{};
    void* object = &row;
    if (load_object(context, file, entry, &object, &_QZRCBIND) != 1) return 0;
    return row.clssID > 255 ? 0 : uint8_t(row.clssID);
}

// Packs a structure as type byte, value count, directory and values. It returns 0 if the result
// does not fit the limit, otherwise 1 or the status of operation. When entry is given, record must
// be entry + 6, because the operations expect the record there.
OBJSTORE_API int _QZRC2R(yvContext* context, qziFile* file, uint8_t type_id, const void* structure,
                         const qzsStrcD* desc, uint8_t* record, int limit_value, qzrEntryOperation operation,
                         uint8_t* entry) {
    if (!desc || !record || !structure) return 0;
    if (desc->sdnflds < 0) return qzsBadFieldCount;
    size_t limit = size_t(std::clamp(limit_value, 0, int(record_limit)));
    if (limit < 4) return 0;
    int fields = desc->sdnflds;
    int keys = fields ? key_count(desc) : 0;
    size_t fixed_bytes = 0, others = 0;
    bool has_fixed = false;
    for (int i = keys; i < fields; ++i) {
        if (in_fixed_area(desc, i, keys)) {
            has_fixed = true;
            fixed_bytes += _QZRSIZEMAP[type_code(field(desc, i).fdtype)];
        } else {
            ++others;
        }
    }
    size_t fixed_count = (fixed_bytes + 3) & ~size_t{3};
    // All fixed fields together count as a single value, placed right after the keys.
    size_t n = size_t(keys) + others + (has_fixed ? 1 : 0);
    if (n > 255) return 0;
    // Room for the starts of n values and the end word, rounded so that the first value lands on
    // an aligned position: five values need 2 + 12 bytes and start at 14.
    size_t position = ((2 * (n + 1) + 3) & ~size_t{3}) + 2;
    if (position > limit) return 0;
    std::memset(record, 0, position);
    record[0] = type_id;
    size_t j = 0, fixed_at = 0, fixed_end = 0;
    uint8_t scratch[2048];
    // An empty value starts where the next one does, so that its length, the distance to the next start, is 0
    // even when the next value is aligned further on.
    size_t empties[255], empty_count = 0;
    auto place_empties = [&](size_t at) {
        for (size_t e = 0; e < empty_count; ++e) {
            uint8_t* word = record + 2 + 2 * empties[e];
            store<uint16_t>(word, uint16_t((load<uint16_t>(word) & 0xF800) + at));
        }
        empty_count = 0;
    };
    for (int i = 0; i < fields; ++i) {
        if (i == keys && has_fixed) {
            // The area is stored as a varcbin: a two-byte count, then the fields at full width. A
            // ub4 and a ub2 take 6 bytes, rounded to 8; from position 14 the count goes to 14, the
            // fields to 16 and 20, and the area ends at 24.
            size_t at = (position + 1) & ~size_t{1};
            if (at + fixed_count + 2 > limit) return 0;
            std::memset(record + position, 0, at + fixed_count + 2 - position);
            place_empties(at);
            store<uint16_t>(record + 2 + 2 * j, uint16_t(qzsVarCBin + at));
            store<uint16_t>(record + at, uint16_t(fixed_count));
            fixed_at = at + 2;
            fixed_end = fixed_at + fixed_count;
            position = fixed_end;
            // The fixed area has used directory slot `keys`, so the remaining fields continue one
            // slot further on.
            j = size_t(keys) + 1;
        }
        const qzsFieldD& f = field(desc, i);
        if (in_fixed_area(desc, i, keys)) {
            size_t size = _QZRSIZEMAP[type_code(f.fdtype)];
            if (fixed_at + size > fixed_end) return 0;
            // With the high byte first, the byte-wise compare of a varcbin orders unsigned numbers
            // by value.
            put_big_endian(record + fixed_at, static_cast<const uint8_t*>(structure) + f.fdoffs, size);
            fixed_at += size;
            continue;
        }
        Value v = encode(desc, i, structure, scratch);
        size_t at = align(position, v.code);
        if (at + v.length > limit) {
            if (v.code == varchr || v.code == varcbin) log_no_room(context, at, v.length, limit, structure, desc);
            return 0;
        }
        // Alignment gaps are cleared, so that no leftover bytes of the caller's buffer reach the
        // file.
        std::memset(record + position, 0, at - position);
        // If an empty text sits at 15 and the next value, a ub4, is aligned to 18, the empty
        // value's start is moved to 18 too.
        if (v.length) place_empties(at);
        store<uint16_t>(record + 2 + 2 * j, uint16_t(type_word(v.code) + at));
        if (v.length) {
            std::memcpy(record + at, v.data, v.length);
        } else {
            empties[empty_count++] = j;
        }
        position = at + v.length;
        ++j;
    }
    // Empty values at the end of the record start at its end.
    place_empties(position);
    record[1] = uint8_t(n);
    store<uint16_t>(record + 2 + 2 * n, uint16_t(position));
    if (entry) {
        // A fresh entry has no child page, and its length field counts itself, hence the 2 added
        // to the record length.
        store<int32_t>(entry, no_page);
        store<uint16_t>(entry + 4, uint16_t(position + 2));
    }
    if (operation && entry) return operation(context, file, entry);
    return 1;
}

OBJSTORE_API int _QZRR2C(yvContext* context, qziFile* file, const uint8_t* record, void* structure,
                         const qzsStrcD* desc) {
    if (!desc || !record || !structure || !live(file)) return qzsNullHandle;
    if (desc->sdnflds < 1) return qzsBadFieldCount;
    // The length is taken from the record itself, so the caller's buffer must hold at least as
    // much as the record's end word says.
    size_t length = load<uint16_t>(record + 2 + 2 * record[1]) & 0x7FF;
    if (!valid_record(record, length, false)) return qzsUnknownKind;
    return unpack_record(context, file, record, length, structure, desc);
}

namespace objstore {

// Fills the structure by walking the descriptor and the directory side by side. Fields for which
// the record holds no value keep what the structure had before, so callers pass zeroed structures.
int unpack_record(yvContext* context, qziFile* file, const uint8_t* record, size_t length, void* structure,
                  const qzsStrcD* desc) {
    if (desc->sdnflds < 1) return qzsBadFieldCount;
    size_t n = record[1];
    int fields = desc->sdnflds, keys = key_count(desc);
    bool has_fixed = false;
    for (int i = keys; i < fields; ++i) has_fixed = has_fixed || in_fixed_area(desc, i, keys);
    const uint8_t* fixed = nullptr;
    size_t fixed_left = 0;
    if (has_fixed && size_t(keys) < n) {
        Value area = value_of(record, length, size_t(keys));
        if (area.length >= 2) {
            fixed = area.data + 2;
            fixed_left = area.length - 2;
        }
    }
    size_t j = 0;
    auto* base = static_cast<uint8_t*>(structure);
    for (int i = 0; i < fields; ++i) {
        if (i == keys && has_fixed) j = size_t(keys) + 1;
        const qzsFieldD& f = field(desc, i);
        bool keep = !(f.fdmask & qzsFieldNotLoaded);
        uint8_t* at = base + f.fdoffs;
        int code = type_code(f.fdtype);
        if (in_fixed_area(desc, i, keys)) {
            size_t size = _QZRSIZEMAP[code];
            // A shorter fixed area, or none at all, leaves the field as it was and is no error.
            if (!fixed || fixed_left < size) continue;
            if (keep) put_big_endian(at, fixed, size);
            fixed += size;
            fixed_left -= size;
            continue;
        }
        // A record packed with fewer fields ends here successfully; the remaining fields are not
        // touched.
        if (j >= n) return 1;
        // The directory slot is consumed before `keep` is tested, so skipping a field does not
        // shift the ones after it.
        Value v = value_of(record, length, j++);
        if (!keep) continue;
        switch (code) {
            case textp:
            case datep: {
                char* text = nullptr;
                if (v.length) {
                    text = static_cast<char*>(allocate(file, v.length));
                    if (!text) return qzsNoMemory;
                    std::memcpy(text, v.data, v.length);
                    // The last byte is forced to NUL, so the text is terminated even if the stored
                    // value was not.
                    text[v.length - 1] = 0;
                }
                store(at, text);
                break;
            }
            case binp:
            case ltextp:
            case lbinp: {
                // The structure is passed as filled so far, so a length field has to come before
                // its data in the descriptor.
                int32_t bound = _QZRBFL(context, desc, structure, i);
                // A length larger than the stored value is reported as damage before anything is
                // allocated for it.
                if (bound > 0 && size_t(bound) > v.length) return qzsDamaged;
                uint8_t* data = nullptr;
                if (bound > 0) {
                    data = static_cast<uint8_t*>(allocate(file, size_t(bound) + 1));
                    if (!data) return qzsNoMemory;
                    std::memcpy(data, v.data, std::min(size_t(bound), v.length));
                }
                store(at, data);
                break;
            }
            case varchr:
            case varcbin: {
                uint8_t* data = nullptr;
                if (v.length >= 2) {
                    // The count is limited to the bytes that follow it, and the cut count is what
                    // gets stored in the copy.
                    size_t count = std::min<size_t>(load<uint16_t>(v.data), v.length - 2);
                    data = static_cast<uint8_t*>(allocate(file, count + 2));
                    if (!data) return qzsNoMemory;
                    store<uint16_t>(data, uint16_t(count));
                    std::memcpy(data + 2, v.data + 2, count);
                }
                store(at, data);
                break;
            }
            case vsmdate:
                std::memcpy(at, v.data, std::min<size_t>(7, v.length));
                break;
            case object:
            case objkey:
            case objp:
            case objarrp:
                break;
            case textarr: {
                if (f.fdmaxl <= 0) break;
                size_t text = strnlen(reinterpret_cast<const char*>(v.data), v.length);
                // At most fdmaxl - 1 characters are copied and a NUL added: a 100-byte text in an
                // 80-byte field keeps 79. Array bytes after the NUL are not cleared.
                size_t copy = std::min(text, size_t(f.fdmaxl) - 1);
                std::memcpy(at, v.data, copy);
                at[copy] = 0;
                break;
            }
            default:
                // Numbers that encode narrowed come back through convert_value: a ub2 field whose
                // value 5 was stored as ub1 takes the other branch.
                if (v.code == code) {
                    size_t size = _QZRSIZEMAP[code];
                    if (v.length < size) return qzsUnknownKind;
                    std::memcpy(at, v.data, size);
                } else {
                    size_t need = v.code < codes::count ? _QZRSIZEMAP[v.code] : 0;
                    if (!need || v.length < need || !convert_value(v.code, v.data, code, at)) return qzsUnknownKind;
                }
        }
    }
    return 1;
}

}  // namespace objstore

OBJSTORE_API int _QZRCST(yvContext* context, qziFile* file, uint8_t type_id, const void* structure,
                         const qzsStrcD* desc) {
    if (!live(file)) return qzsNullHandle;
    alignas(8) uint8_t entry[record_limit + 16];
    return _QZRC2R(context, file, type_id, structure, desc, entry + 6, record_limit, insert_entry, entry);
}

OBJSTORE_API int qzrDeleteOne(yvContext* context, qziFile* file, uint8_t* entry) {
    if (!live(file) || !entry) return qzsNullHandle;
    return delete_one(context, file, entry);
}

OBJSTORE_API int qzrDeleteAll(yvContext* context, qziFile* file, uint8_t* entry) {
    if (!live(file) || !entry) return qzsNullHandle;
    return delete_all(context, file, entry);
}

// Applies one operation to each object: 'e' inserts, 'f' deletes, and any other mode succeeds only
// for an empty array. It stops at the first failure, and what was done for earlier objects is not
// undone here.
OBJSTORE_API int _QZRAID(yvContext* context, qziFile* file, int32_t type_id, qzsObjArray* array, const qzsStrcD* desc,
                         void* reserved, char mode) {
    if (!live(file) || !array || !desc) return 0;
    if (type_id <= 0 || type_id > 255) return qzsBadTypeId;
    alignas(8) uint8_t entry[record_limit + 16];
    if (mode != 'e' && mode != 'f') return array->count == 0 ? 1 : 0;
    for (uint32_t i = 0; i < array->count; ++i) {
        int status;
        if (mode == 'e') {
            status = _QZRC2R(context, file, uint8_t(type_id), array->objects[i], desc, entry + 6, record_limit,
                             insert_entry, entry);
        } else {
            // A single object acts as a pattern for everything that matches it; with two or more,
            // each removes one record.
            qzrEntryOperation op = array->count < 2 ? qzrDeleteAll : qzrDeleteOne;
            status =
                _QZRC2R(context, file, uint8_t(type_id), array->objects[i], desc, entry + 6, record_limit, op, entry);
        }
        if (status != 1) return status;
    }
    return 1;
}

// Builds a search key from a query's predicates, in the same layout as a packed record. Returns 0
// if the key does not fit the buffer.
OBJSTORE_API int _QZRQCR(yvContext* context, qziFile* file, const qzsQDesc* query, uint8_t type_id, uint8_t* key,
                         size_t key_size) {
    if (!query || !key) return 0;
    size_t n = query->qdnpreds;
    // Gives the first value an aligned start behind the directory: 6 for one predicate, 10 for two
    // or three.
    size_t position = (n / 2) * 4 + 6;
    if (key_size < 6 + position) return 0;
    uint8_t* record = key + 6;
    std::memset(record, 0, position);
    record[0] = type_id;
    record[1] = uint8_t(n);
    for (size_t k = 0; k < n; ++k) {
        const qzsQPred& p = query->qdpredP[k];
        size_t length = p.qdvalueP ? p.qdvlen : 0;
        size_t next = position + ((length + 3) & ~size_t{3});
        // Offsets have only eleven bits in the directory, so no value may end beyond 0x7FF.
        if (6 + next > key_size || position + length > 0x7FF) return 0;
        store<uint16_t>(record + 2 + 2 * k, uint16_t((p.qdvtype & 0xF800) + position));
        std::memset(record + position, 0, next - position);
        if (length) std::memcpy(record + position, p.qdvalueP, length);
        position = next;
    }
    store<uint16_t>(record + 2 + 2 * n, uint16_t(position));
    store<uint16_t>(key + 4, uint16_t(position + 2));
    store<int32_t>(key, is_pattern_key(key) ? search_key_mark : no_page);
    return 1;
}

// Finds the first record that matches the key and leaves the file positioned on it for
// qzrLoadNext. Returns 0 if there is none, or the status of a search that failed.
OBJSTORE_API int _QZRCLD(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                         void* reserved, uint8_t* key) {
    if (!live(file) || !object || !desc || !key) return qzsNullHandle;
    const uint8_t* entry = find(context, file, key);
    if (!entry) return file->traversal == 1 ? 0 : file->traversal;
    return load_object(context, file, entry, object, desc);
}

// Continues from the file's current position, so another search on the same file in between would
// make it go on from there. The end of the matches shows as 0, the end of the records as
// qzsAllPinned; is_damage covers neither, so the fetch loops treat both as the end.
OBJSTORE_API int qzrLoadNext(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                             void* reserved, uint8_t* key) {
    if (!live(file) || !object || !desc || !key) return qzsNullHandle;
    const uint8_t* entry = next_record(context, file);
    if (!entry) return file->traversal == 1 ? qzsAllPinned : file->traversal;
    int32_t compared = file->compare(context, key, entry);
    if (compared != 0 && compared != qziCompareInner && compared != qziComparePattern) return 0;
    return load_object(context, file, entry, object, desc);
}

OBJSTORE_API int _QZRCLDC(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                          void* reserved, uint8_t* key) {
    // The object must be a qzsUiString, since the conversion casts it to that.
    int status = _QZRCLD(context, file, type_id, object, desc, reserved, key);
    return status == 1 ? convert_ui_strings(context, file, object, 1) : status;
}

OBJSTORE_API int _QZRCNXC(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                          void* reserved, uint8_t* key) {
    int status = qzrLoadNext(context, file, type_id, object, desc, reserved, key);
    return status == 1 ? convert_ui_strings(context, file, object, 1) : status;
}

// Collects every match in one array, which the caller frees with _QZRMAF. When nothing matches,
// *out stays null and the result is qzsNotFound.
OBJSTORE_API int _QZRAFT(yvContext* context, qziFile* file, uint8_t type_id, uint16_t reserved, qzsObjArray** out,
                         const qzsStrcD* desc, const qzsQDesc* query) {
    if (!desc || !query || !out) return 0;
    if (!live(file)) return qzsNullHandle;
    *out = nullptr;
    std::vector<uint8_t> key(record_limit + 16);
    if (_QZRQCR(context, file, query, type_id, key.data(), key.size()) != 1) return qzsTooLarge;
    qzsObjArray* array = new_array(file);
    if (!array) return qzsNoMemory;
    uint32_t capacity = array_capacity_step, count = 0;
    void* object = nullptr;
    int first = _QZRCLD(context, file, type_id, &object, desc, nullptr, key.data());
    int status = first;
    while (status == 1) {
        if (!array_put(file, array, capacity, count, object)) {
            status = qzsNoMemory;  // the object stays in `object` and is freed below
            break;
        }
        ++count;
        // Set to null again so that the next load allocates a new structure instead of overwriting
        // the one just stored.
        object = nullptr;
        status = qzrLoadNext(context, file, type_id, &object, desc, nullptr, key.data());
    }
    // A load that failed halfway, or an object that found no slot, still belongs to this function.
    if (object) _QZRMOF(context, file, object, desc);
    // The count must be set before _QZRMAF can run, because that frees only the counted slots.
    array->count = count;
    if (is_damage(status)) {
        // damage met in mid-fetch is reported, never taken for the end of the matches
        _QZRMAF(context, file, array, desc);
        return status;
    }
    if (count == 0) {
        release(file, array);
        return first == 0 ? qzsNotFound : first;
    }
    *out = array;
    return 1;
}

namespace {

/// Loads up to n - 1 records after the current one while they are of the type; adds them from slot `count`.
int load_following(yvContext* context, qziFile* file, uint8_t type_id, qzsObjArray*& array, uint32_t& capacity,
                   uint32_t& count, const qzsStrcD* desc, int n) {
    for (int i = 1; i < n; ++i) {
        const uint8_t* entry = next_record(context, file);
        if (!entry) return file->traversal;
        // Only the type byte is tested, not the search key: the batch goes on through records of
        // the type even when they no longer match the query.
        if (entry[6] != type_id) return 1;
        void* object = nullptr;
        int status = load_object(context, file, entry, &object, desc);
        if (status != 1) {
            if (object) _QZRMOF(context, file, object, desc);
            return status;
        }
        if (!array_put(file, array, capacity, count, object)) {
            _QZRMOF(context, file, object, desc);
            return qzsNoMemory;
        }
        ++count;
    }
    return 1;
}

// Loads the first match and the records after it. A cursor of -1 means that no position is to be
// saved. On any failure the array is freed, *out stays null, and statuses other than damage are
// returned as qzsNotFound once the search has begun.
int first_batch(yvContext* context, qziFile* file, uint8_t type_id, qzsObjArray** out, const qzsStrcD* desc,
                uint8_t* key, int n, int cursor) {
    *out = nullptr;
    qzsObjArray* array = new_array(file);
    if (!array) return qzsNoMemory;
    uint32_t capacity = array_capacity_step, count = 0;
    void* object = nullptr;
    int status = _QZRCLD(context, file, type_id, &object, desc, nullptr, key);
    if (status != 1) {
        if (object) _QZRMOF(context, file, object, desc);
        release(file, array);
        return is_damage(status) ? status : qzsNotFound;
    }
    if (cursor >= 0) _QZICSSV(context, file, cursor);
    array->objects[count++] = object;
    status = load_following(context, file, type_id, array, capacity, count, desc, n);
    array->count = count;
    if (status != 1) {
        _QZRMAF(context, file, array, desc);
        return is_damage(status) ? status : qzsNotFound;
    }
    // Moves the saved position on to the last record of the batch, where qzrArrayNext resumes.
    if (cursor >= 0) _QZICSSV(context, file, cursor);
    *out = array;
    return 1;
}

}  // namespace

OBJSTORE_API int _QZRUFT(yvContext* context, qziFile* file, uint8_t type_id, uint16_t reserved, qzsObjArray** out,
                         const qzsStrcD* desc, const qzsQDesc* query, int n) {
    if (!desc || !query || !out) return 0;
    if (!live(file)) return qzsNullHandle;
    std::vector<uint8_t> key(record_limit + 16);
    if (_QZRQCR(context, file, query, type_id, key.data(), key.size()) != 1) return qzsTooLarge;
    return first_batch(context, file, type_id, out, desc, key.data(), n, -1);
}

OBJSTORE_API int _QZRUFTC(yvContext* context, qziFile* file, uint8_t type_id, uint16_t reserved, qzsObjArray** out,
                          const qzsStrcD* desc, const qzsQDesc* query, int n) {
    int status = _QZRUFT(context, file, type_id, reserved, out, desc, query, n);
    if (status != 1) return status;
    return convert_ui_strings(context, file, (*out)->objects, (*out)->count);
}

// Frees the blocks that the descriptor's pointer fields own, then the object itself, so the object
// must come from the file's memory functions and not be a local variable. With a null descriptor
// only the object is freed.
OBJSTORE_API int _QZRMOF(yvContext* context, qziFile* file, void* object, const qzsStrcD* desc) {
    if (!object) return qzsNullHandle;
    if (!live(file)) return qzsNullHandle;
    if (desc) {
        for (int i = 0; i < desc->sdnflds; ++i) {
            const qzsFieldD& f = field(desc, i);
            switch (type_code(f.fdtype)) {
                case textp:
                case binp:
                case varchr:
                case datep:
                case ltextp:
                case lbinp:
                case varcbin: {
                    uint8_t* at = static_cast<uint8_t*>(object) + f.fdoffs;
                    release(file, load<void*>(at));
                    // Clearing the pointer means that two descriptor fields naming the same offset
                    // release the block once.
                    store<void*>(at, nullptr);
                    break;
                }
                default:
                    break;
            }
        }
    }
    release(file, object);
    return 1;
}

// Frees the array with all its objects; the descriptor must be the one they were loaded with, or
// their pointer fields would be missed.
OBJSTORE_API int _QZRMAF(yvContext* context, qziFile* file, qzsObjArray* array, const qzsStrcD* desc) {
    if (!array) return qzsNullHandle;
    if (!live(file)) return qzsNullHandle;
    int result = 1;
    for (uint32_t i = 0; i < array->count; ++i)
        if (array->objects[i]) result = _QZRMOF(context, file, array->objects[i], desc);
    release(file, array);
    return result;
}

// Opens a cursor and returns its first batch. Once *cursor is set the cursor stays open even if
// that batch fails, so the caller still has to close it.
OBJSTORE_API int qzrArrayOpen(yvContext* context, qziFile* file, int* cursor, uint8_t type_id, qzsObjArray** out,
                              const qzsStrcD* desc, const qzsQDesc* query, int n) {
    if (!desc || !query || !cursor || !out || !live(file)) return 0;
    // The key is allocated rather than kept in a local buffer, because the cursor refers to it
    // until qzrArrayClose.
    auto* key = static_cast<uint8_t*>(allocate(file, record_limit + 16));
    if (!key) return qzsNoMemory;
    if (_QZRQCR(context, file, query, type_id, key, record_limit + 16) != 1) {
        release(file, key);
        return qzsTooLarge;
    }
    int number = _QZICOPN(context, file, key);
    if (number < 0) {
        release(file, key);
        return 0;
    }
    *cursor = number;
    return first_batch(context, file, type_id, out, desc, key, n, number);
}

// Returns up to n further records. Unlike the first batch, each one is checked against the
// cursor's key by qzrLoadNext, and when none is left the result is qzsNotFound.
OBJSTORE_API int qzrArrayNext(yvContext* context, qziFile* file, int cursor, uint8_t type_id, qzsObjArray** out,
                              const qzsStrcD* desc, int n) {
    if (!live(file) || !out || !desc || cursor < 0 || cursor >= qziCursors || !file->cursors[cursor]) return 0;
    *out = nullptr;
    auto* key = static_cast<uint8_t*>(file->cursors[cursor]->caller_value);
    // Brings back the cursor's own position, since other searches on the file may have moved the
    // current one.
    _QZICRST(context, file, cursor);
    qzsObjArray* array = new_array(file);
    if (!array) return qzsNoMemory;
    uint32_t capacity = array_capacity_step, count = 0;
    int status = 1;
    for (int i = 0; i < n && status == 1; ++i) {
        void* object = nullptr;
        status = qzrLoadNext(context, file, type_id, &object, desc, nullptr, key);
        // If the array cannot take the object, the changed status ends the loop and the object is
        // freed below.
        if (status == 1 && !array_put(file, array, capacity, count, object)) status = qzsNoMemory;
        if (status == 1)
            ++count;
        else if (object)
            _QZRMOF(context, file, object, desc);
    }
    // Saved before the outcome is examined, so the cursor keeps the position reached whatever is
    // returned.
    _QZICSSV(context, file, cursor);
    array->count = count;
    if (is_damage(status)) {
        _QZRMAF(context, file, array, desc);
        return status;
    }
    if (count == 0) {
        release(file, array);
        return qzsNotFound;
    }
    *out = array;
    return 1;
}

OBJSTORE_API int qzrArrayClose(yvContext* context, qziFile* file, int cursor) {
    if (!live(file) || cursor < 0 || cursor >= qziCursors || !file->cursors[cursor]) return 0;
    // Read before the cursor is destroyed, and released only if that succeeds, because a cursor
    // that remains open still needs its key.
    void* key = file->cursors[cursor]->caller_value;
    int status = _QZICDST(context, file, cursor);
    if (status == 1) release(file, key);
    return status;
}
