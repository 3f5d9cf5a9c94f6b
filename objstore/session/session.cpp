// Sessions: open and close, attributes, memory callbacks, the error record, caches, the back-end selector and
// the object calls that dispatch on the session's kind.
#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "database/backend.h"
#include "session/session_internal.h"
#include "session/split_long_fields.h"
#include "src/file_store.h"
#include "src/index_file.h"

namespace qzs {

// The types whose field in the structure holds a pointer to a separate block. Freeing in _QZSMOF,
// deep copying in _QZSCPYN, setting in _QZSCFS and the offsets built by _QZSCBD all hinge on this
// list, so a type added here must suit every one of them: its block is then freed through the
// session's release callback.
bool is_pointer_type(uint16_t type) {
    switch (type_code(type)) {
        case codes::textp:
        case codes::binp:
        case codes::varchr:
        case codes::datep:
        case codes::ltextp:
        case codes::lbinp:
        case codes::varcbin:
            return true;
        default:
            return false;
    }
}

// The bytes a field takes inside its structure, not the length of the data behind a pointer. A
// code at or past codes::count gives 0, which callers read as no fixed width: built_size falls
// back to fdmaxl, and the plain copies in _QZSCFS and _QZSCFG then move nothing.
size_t field_size(uint16_t type) {
    if (is_pointer_type(type)) return sizeof(void*);
    int c = type_code(type);
    return c < codes::count ? _QZRSIZEMAP[c] : 0;
}

// For a counted field, fdmaxl is not a size but the index of the field that holds the length: in
// the UI-string record str has 2 there, and field 2 is len. A long text whose index is 0, negative
// or past the last field has no length field and is measured up to its terminating zero, with a
// null pointer counting as 0.
int32_t data_length(const qzsStrcD* desc, const void* object, int field) {
    const qzsFieldD& f = desc->sdfldP[field];
    int idx = f.fdmaxl;
    if (type_code(f.fdtype) == codes::ltextp && (idx <= 0 || idx >= desc->sdnflds)) {
        const char* t = static_cast<const char*>(get_pointer(object, f));
        return t ? static_cast<int32_t>(std::strlen(t)) : 0;
    }
    return _QZRBFL(nullptr, desc, object, field);
}

// Stores a data length in the field that fdmaxl of the data field points to. Nothing is written
// when the index is out of range, names the data field itself, or leads to a field that is not an
// integer of one, two or four bytes. Narrow fields keep the low bits: 300 stored in one byte
// becomes 44, so callers must keep lengths within the width of the length field.
void set_data_length(const qzsStrcD* desc, void* object, int field, int32_t length) {
    int idx = desc->sdfldP[field].fdmaxl;
    if (idx < 0 || idx >= desc->sdnflds || idx == field) return;
    const qzsFieldD& l = desc->sdfldP[idx];
    uint8_t* at = field_at(object, l);
    switch (type_code(l.fdtype)) {
        case codes::ub1:
        case codes::sb1: {
            uint8_t v = static_cast<uint8_t>(length);
            std::memcpy(at, &v, 1);
            break;
        }
        case codes::ub2:
        case codes::sb2: {
            uint16_t v = static_cast<uint16_t>(length);
            std::memcpy(at, &v, 2);
            break;
        }
        case codes::ub4:
        case codes::sb4:
            std::memcpy(at, &length, 4);
            break;
        default:
            break;
    }
}

// Zeroes a value by its width, for a source value that _QZSCPYN's indicator marks as null. Pointer
// fields and text arrays fall to the default branch and stay as they are; clear_set_field is the
// variant that handles those too.
void clear_field(void* object, const qzsFieldD& f) {
    uint8_t* at = field_at(object, f);
    switch (type_code(f.fdtype)) {
        case codes::bool1:
        case codes::ub1:
        case codes::sb1:
        case codes::textchr:
            *at = 0;
            break;
        case codes::bool2:
        case codes::ub2:
        case codes::sb2:
            std::memset(at, 0, 2);
            break;
        case codes::bool4:
        case codes::ub4:
        case codes::sb4:
        case codes::number:
        case codes::lfid:
        case codes::tfid:
            std::memset(at, 0, 4);
            break;
        // The value goes in through memcpy because field_at gives a byte address, which need not
        // be aligned for a float or double.
        case codes::real4: {
            float z = 0;
            std::memcpy(at, &z, 4);
            break;
        }
        case codes::real8: {
            double z = 0;
            std::memcpy(at, &z, 8);
            break;
        }
        default:
            break;
    }
}

// Gives null both when the callback fails and when the session has no allocate callback, so
// callers have one test to make for either case.
void* session_alloc(qzsSession* s, size_t size) {
    return s->allocate ? s->allocate(s->mem_user, size) : nullptr;
}
// A null block is ignored, which lets _QZSMOF and _QZSCFS pass on whatever a pointer field holds
// without testing it first.
void session_free(qzsSession* s, void* block) {
    if (block && s->release) s->release(s->mem_user, block);
}

// Makes an empty array with room for capacity object pointers. The capacity is not stored in the
// array and the slots are not cleared, so the caller has to remember the capacity itself, and may
// read just the slots below count.
qzsObjArray* new_array(qzsSession* s, uint32_t capacity) {
    auto* a = static_cast<qzsObjArray*>(session_alloc(s, sizeof(qzsObjArray) + capacity * sizeof(void*)));
    if (a) a->count = 0;
    return a;
}

// Needs a session with a reallocate callback. The array may move, so the caller must go on with
// the returned pointer; count is not changed here.
qzsObjArray* grow_array(qzsSession* s, qzsObjArray* array, uint32_t capacity) {
    return static_cast<qzsObjArray*>(s->reallocate(s->mem_user, array, sizeof(qzsObjArray) + capacity * sizeof(void*)));
}

// Replaces the whole record: a null message clears the old text, and a long one is cut to fit
// err_msg. Code and sub are narrowed to 16 bits, so a wide number such as a new long-field id is
// to be taken from the call's return value and not from the record.
void set_error(qzsSession* s, int code, int sub, const char* message) {
    s->err_code = static_cast<int16_t>(code);
    s->err_sub = static_cast<int16_t>(sub);
    std::snprintf(s->err_msg, sizeof s->err_msg, "%s", message ? message : "");
}

// Accepts NAME or OWNER.NAME. Each part starts with a letter or underscore and goes on with
// letters, digits, underscore, dollar or hash. The start flag tells whether the next character
// opens a part, and it is also what rejects empty parts.
bool is_identifier(const char* name) {
    if (!name || !*name) return false;
    int dots = 0;
    bool start = true;
    for (const char* p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '.') {
            // A dot while start is still set means an empty part, as in ".A" or "A..B"; the
            // counter turns down the second dot of "A.B.C".
            if (start || ++dots > 1) return false;
            start = true;
            continue;
        }
        // Letters and digits of ASCII only: what passes must not depend on the process locale.
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'), digit = c >= '0' && c <= '9';
        if (start ? !(letter || c == '_') : !(letter || digit || c == '_' || c == '$' || c == '#')) return false;
        start = false;
    }
    // A name that ends in a dot leaves start set, so "A." fails here. The limit of 128 counts both
    // parts and the dot together.
    return !start && std::strlen(name) <= 128;
}

// --- caches ----------------------------------------------------------------------------------------------------

namespace {
// What a lookup passes in place of a full entry. It borrows its text, so building one costs no
// allocation; for this reason cache_compare gets two different types, this key first and a stored
// qzsCacheEntry second.
struct CacheKey {
    uint32_t cls;
    const char* text;
};

// Spreads entries over 93 buckets, three bands of 31 chosen by class. For class 1 and "AB" the sum
// is 65 + 66 = 131, 131 % 31 is 7, and the bucket is 31 + 7 = 38. The largest result is 2 * 31 +
// 30 = 92. The order of the letters does not count, so "BA" shares that bucket and cache_compare
// has to tell them apart.
size_t cache_hash(yvContext*, const void* key) {
    auto* k = static_cast<const CacheKey*>(key);
    uint16_t sum = 0;
    for (const char* p = k->text ? k->text : ""; *p; ++p)
        sum = static_cast<uint16_t>(sum + static_cast<unsigned char>(*p));
    return (k->cls % 3) * 31 + sum % 31;
}

// Zero only when both class and text agree. The text is compared byte by byte, so names that
// differ in case are separate entries; a null text equals an empty one, just as it does in
// cache_hash.
int cache_compare(yvContext*, const void* key, const void* entry) {
    auto* k = static_cast<const CacheKey*>(key);
    auto* e = static_cast<const qzsCacheEntry*>(entry);
    if (k->cls != e->cls)
        return static_cast<int>(k->cls) - static_cast<int>(e->cls) ? static_cast<int>(k->cls - e->cls) : 1;
    return std::strcmp(k->text ? k->text : "", e->key ? e->key : "");
}

yvHashTable* cache_create(yvContext* context) {
    // The bucket count of 93 has to match the range of cache_hash, 0 to 92. The table chains
    // entries through their own chain member, so an entry must leave the table before it is freed.
    return _YVHAC(context, 93, offsetof(qzsCacheEntry, chain), cache_hash, cache_compare);
}

// Takes down one cache, whose entries hang in two structures at once: the hash table for lookup
// and the doubly linked list that this function walks. Table and list head are passed by reference
// and end up null, so a second call finds nothing to do.
void cache_destroy(qzsSession* s, yvHashTable*& table, qzsCacheEntry*& list, bool table_is_internal) {
    // Kept answers live on the context heap: freed while the table still holds its heap reference.
    if (table_is_internal)
        for (qzsCacheEntry* e = list; e; e = e->next) free_catalog_entry(s->context, e);
    // The table goes before the entries, because its chains run through memory that the loop below
    // frees.
    if (table) _YVHAD(s->context, table);
    table = nullptr;
    for (qzsCacheEntry* e = list; e;) {
        // The successor is read first, since the entry is gone after the free below.
        qzsCacheEntry* next = e->next;
        std::free(e->key);
        std::free(e);
        e = next;
    }
    list = nullptr;
}
}  // namespace

// A null table finds nothing, so sessions opened without a names cache need no test of their own.
// Keys longer than 255 bytes are not looked up. The entry stays the property of the cache and is
// good until it is removed or the cache is destroyed.
qzsCacheEntry* cache_find(yvHashTable* table, uint32_t cls, const char* key) {
    if (!table || !key || std::strlen(key) > 255) return nullptr;
    CacheKey k{cls, key};
    return static_cast<qzsCacheEntry*>(_YVHALK(nullptr, table, &k));
}

// Returns the new entry, or null when there is no table or key, when memory runs out, or when the
// class and key are already present: the first value stands and is not overwritten. The key is
// copied, while data is kept as the bare pointer, so what it points to must outlive the entry.
qzsCacheEntry* cache_add(qzsSession* s, yvHashTable* table, qzsCacheEntry** list, uint32_t cls, const char* key,
                         uint32_t value, void* data) {
    if (!table || !key || cache_find(table, cls, key)) return nullptr;
    auto* e = static_cast<qzsCacheEntry*>(std::calloc(1, sizeof(qzsCacheEntry)));
    if (!e) return nullptr;
    e->cls = cls;
    e->key = strdup(key);
    e->value = value;
    e->data = data;
    e->next = *list;
    if (*list) (*list)->previous = e;
    *list = e;
    // The table is given the entry's own copy of the key and not the caller's text, which may be
    // gone after this call.
    CacheKey k{cls, e->key};
    _YVHAIN(s->context, table, &k, e);
    return e;
}

// Unlinks an entry from the list and from the table, then frees it. What e->data points to is left
// alone, so an owner of such a block has to deal with it before calling. The result is 1, or
// qzsNotFound when there is no such entry.
int cache_remove(yvHashTable* table, qzsCacheEntry** list, uint32_t cls, const char* key) {
    qzsCacheEntry* e = cache_find(table, cls, key);
    if (!e) return qzsNotFound;
    // An entry without a predecessor is the head of the list, so the head itself has to move on to
    // the next one.
    if (e->previous)
        e->previous->next = e->next;
    else
        *list = e->next;
    if (e->next) e->next->previous = e->previous;
    CacheKey k{cls, key};
    // This must come before the two frees: finding the entry in the table compares the key with
    // e->key.
    _YVHARE(nullptr, table, &k);
    std::free(e->key);
    std::free(e);
    return 1;
}

}  // namespace qzs

using namespace qzs;

namespace {

// Copied as one block into both entry tables, so the position of a number is its slot: inserting
// or dropping one shifts the slots after it, including slot 78, which make_table replaces by
// index.
const uint16_t slot_order[81] = {168, 166, 354, 329, 153, 185, 143, 342, 372, 177, 358, 171, 366, 179, 180, 367, 182,
                                 368, 165, 175, 151, 181, 159, 352, 335, 337, 152, 364, 339, 338, 176, 362, 363, 370,
                                 353, 162, 161, 348, 149, 145, 334, 332, 327, 343, 154, 351, 350, 164, 155, 341, 328,
                                 142, 344, 345, 346, 160, 157, 170, 330, 331, 360, 174, 359, 173, 172, 139, 324, 138,
                                 326, 156, 186, 356, 146, 333, 147, 150, 336, 148, 382, 357, 144};

// Builds the table for one access path. The two tables differ in access_path and in slot 78, which
// holds 382 for path 200 and 140 for path 220.
qzbTable make_table(uint16_t path) {
    qzbTable t{};
    t.access_path = path;
    std::memcpy(t.entries, slot_order, sizeof slot_order);
    if (path == 220) t.entries[78] = 140;
    return t;
}
// Both tables exist for the whole run of the program and are shared by the sessions, so _QZBCRE
// can hand out their addresses and _QZBDST has nothing to free.
const qzbTable native_table = make_table(200);
const qzbTable odbc_table = make_table(220);

// Masks out the two back-end bits, 1 for a database and 2 for a store file, so that other bits
// such as qzsKindNames do not disturb a switch. A kind with both bits gives 3, which matches
// neither case: _QZSOPN opens both back ends for it, yet the dispatching calls treat it as of
// unknown kind.
int kind_of(const qzsSession* s) {
    return static_cast<int>(s->kind & 3);
}

// Records a store-file call's result in the session's error record, and passes it on.
int file_result(qzsSession* s, int result) {
    // Success is recorded too, with the result 1 as the sub-code, so a record with qzsStoreFile in
    // it is no sign of failure by itself.
    set_error(s, qzsStoreFile, result, "");
    return result;
}

int neither(qzsSession* s) {
    set_error(s, qzsUnknownKind, 0, "");
    return qzsUnknownKind;
}

// Runs a call's database form or its store-file form, by the session's kind; a session of neither kind (or of
// both) gets what `otherwise` returns.
template <typename OnDatabase, typename OnFile, typename Otherwise>
int by_kind(const qzsSession* s, OnDatabase on_database, OnFile on_file, Otherwise otherwise) {
    // Just the chosen lambda runs. That is why the lambdas may use s->file without testing it:
    // _QZSOPN gives back no session whose requested store file or database did not open.
    switch (kind_of(s)) {
        case qzsKindDatabase:
            return on_database();
        case qzsKindFile:
            return on_file();
        default:
            return otherwise();
    }
}

// What a call of neither kind gets: qzsUnknownKind, recorded in the session's error record; or just 0.
auto unknown_kind_fails(qzsSession* s) {
    // The session pointer is captured by value, because the lambda is used after this function has
    // returned.
    return [s] { return neither(s); };
}
// Unlike unknown_kind_fails, this leaves the error record untouched.
constexpr auto no_result = [] { return 0; };

// Takes a session apart and deletes it; used by _QZSCLS and by the failing paths of _QZSOPN. It
// does not stop the character-set service, so a session that has started it must go through
// stop_charsets first. The status is 1 or the first failure met: a failed file close is kept even
// if the logoff fails as well.
void release(yvContext* context, qzsSession* s, int* status) {
    int rc = 1;
    // Only entries of the internal cache can carry kept catalog answers, hence true here and false
    // for the names cache.
    cache_destroy(s, s->internal, s->internal_list, true);
    cache_destroy(s, s->names, s->names_list, false);
    if (s->file) {
        int closed = _QZRCLS(context, s->file);
        if (closed != 1) rc = closed;
        s->file = nullptr;
    }
    if (s->db) {
        int off = db_logoff(s);
        if (off != 1 && rc == 1) rc = off;
    }
    s->self = nullptr;
    // The context is saved because the session is deleted before the heap reference is given back.
    // That reference, taken in _QZSOPN, goes last: the caches freed above may hold blocks from the
    // context heap.
    yvContext* context_of = s->context;
    delete s;
    _SYVMMSH(context_of);
    if (status) *status = rc;
}

// The UI-string record as the session layer binds it, registered with every session by version.
const qzsFieldD ui_without_group_fields[] = {
    {"stringid", offsetof(qzsUiString, stringid), qzsUb4, nullptr, 0, 0, 0},
    {"lfid", offsetof(qzsUiString, lfid), qzsUb4, nullptr, 0, 0, 0},
    {"len", offsetof(qzsUiString, len), qzsUb2, nullptr, 0, 0, 0},
    {"cs", offsetof(qzsUiString, cs), qzsUb2, nullptr, 0, 0, 0},
    {"str", offsetof(qzsUiString, str), qzsLBinP, nullptr, 2, 0, 0},
};
// The count of 5 must agree with the field table above. In that table the 2 given for str is the
// index of len, the field that holds its byte length.
const qzsStrcD ui_without_group = {"QZSSTRINGS", 5, sizeof(qzsUiString), ui_without_group_fields};
constexpr int32_t ui_version_without_group = 0x02004000;
constexpr int32_t ui_version_full = 0x02005000;
constexpr const char* ui_strings_class = "QZSSTRINGS";

// Files a descriptor in the internal cache under "name.version" with the version in decimal:
// 0x02004000 gives "QZSSTRINGS.33570816". _QZSBDG builds its key by the same pattern, so the two
// formats have to change together. The descriptor is not copied and must therefore be static.
void register_descriptor(qzsSession* s, const char* name, int32_t version, const qzsStrcD* desc) {
    char key[300];
    std::snprintf(key, sizeof key, "%s.%ld", name, static_cast<long>(version));
    cache_add(s, s->internal, &s->internal_list, cacheDescriptor, key, static_cast<uint32_t>(version),
              const_cast<qzsStrcD*>(desc));
}

// The character-set service allocates conversion results through the session's callbacks. It is one service per
// context, kept by the first session that starts it, so the record it allocates through lives on the context
// heap: a later session may still convert with it after the first one closed.
struct CharsetAllocator {
    void* user;
    qzsAllocate allocate;
    qzsReallocate reallocate;
    qzsRelease release;
};
// The service hands back the number it was given at start, which is the address of the
// CharsetAllocator record; from there the call goes on to the callbacks of the session that
// started the service.
void* charset_allocate(uintptr_t record, size_t size) {
    auto* a = reinterpret_cast<CharsetAllocator*>(record);
    return a->allocate(a->user, size);
}
void* charset_reallocate(uintptr_t record, void* block, size_t size) {
    auto* a = reinterpret_cast<CharsetAllocator*>(record);
    return a->reallocate(a->user, block, size);
}
void charset_free(uintptr_t record, void* block) {
    auto* a = reinterpret_cast<CharsetAllocator*>(record);
    a->release(a->user, block);
}

// Finds out by trying: a zero-length text is offered for conversion, and any answer other than
// yvCsNotStarted means that the service is up.
bool charsets_running(yvContext* context) {
    yvString nothing{nullptr, 0, 0};
    yvConverted result{nullptr, 0};
    return _YVCSCV(context, &nothing, &result) != yvCsNotStarted;
}

// Starts the service for this session, lending it the session's allocator if this session is the
// one that brings it up. A session that finds it running makes no record and passes no attributes,
// so the callbacks of the first one stay in force.
void start_charsets(yvContext* context, qzsSession* s) {
    yvCharsetAttrs attributes{};
    if (!charsets_running(context) && s->allocate && s->release) {
        auto* record = static_cast<CharsetAllocator*>(_SYVMMAL(context, sizeof(CharsetAllocator)));
        if (record) {
            *record = {s->mem_user, s->allocate, s->reallocate, s->release};
            // Reallocation is offered only if the session has such a callback, since
            // charset_reallocate calls it without a test.
            attributes = {yvCharsetHasAllocator, reinterpret_cast<uintptr_t>(record), charset_allocate,
                          s->reallocate ? charset_reallocate : nullptr, charset_free};
            s->charset_allocator = record;
        }
    }
    // Called even when the service is already up, so that each successful start has its own stop
    // in stop_charsets. Without a record, as when the context heap has no memory left, the service
    // is started without attributes.
    s->charsets_started = _YVCSSU(context, s->charset_allocator ? &attributes : nullptr) == 0;
    // After a failed start nobody uses the record, so it is freed right here; stop_charsets
    // returns early for such a session and would not do it.
    if (!s->charsets_started && s->charset_allocator) {
        _SYVMMFR(context, s->charset_allocator);
        s->charset_allocator = nullptr;
    }
}

// Undoes start_charsets. It has to run before release, which deletes the session and gives back
// its reference to the context heap.
void stop_charsets(yvContext* context, qzsSession* s) {
    if (!s->charsets_started) return;
    _YVCSSH(context);
    s->charsets_started = false;
    // The record is freed only once the service is really down. While another session keeps it
    // running, conversions still allocate through this record, so the session just forgets it and
    // the block stays on the context heap.
    if (s->charset_allocator && !charsets_running(context)) _SYVMMFR(context, s->charset_allocator);
    s->charset_allocator = nullptr;
}

// UI strings fetched by class "QZSSTRINGS" (in any case) are turned into the application's character set.
void convert_fetched_strings(yvContext* context, qzsSession* s, const char* cls, qzsObjArray* array) {
    if (!cls || !array || !same_ignoring_case(cls, ui_strings_class)) return;
    for (uint32_t i = 0; i < array->count; ++i) {
        // The objects are read as qzsUiString whatever descriptor the fetch used, so a caller that
        // fetches this class through _QZSFETC has to use a structure of that layout.
        auto* row = static_cast<qzsUiString*>(array->objects[i]);
        if (!row) continue;
        yvString text{row->str, row->len, row->cs};
        yvConverted converted{nullptr, 0};
        int rc = _YVCSCV(context, &text, &converted);
        if (rc == yvCsNewBuffer) {
            // len has 16 bits, so 65535 is the longest converted text that a row can describe.
            if (converted.length > 0xFFFF) {  // the length would not fit the row: keep the text as it was
                session_free(s, converted.text);
                continue;
            }
            // The row takes over the new block, and the old text goes back to the session's
            // allocator. The row thus owns one text block at a time, which _QZSMOF frees later.
            // With any other answer from the service the row keeps its text and its cs tag.
            session_free(s, row->str);
            row->str = converted.text;
            row->len = static_cast<uint16_t>(converted.length);
            row->cs = 0;
        } else if (rc == yvCsInPlace) {
            row->cs = 0;  // the bytes were converted where they are: the tag must say so too
        }
    }
}

// Type ids in a store file are one byte wide. A name that is not known gives 0.
uint8_t type_id(yvContext* context, qzsSession* s, const char* cls) {
    return static_cast<uint8_t>(_QZSTID(context, s, cls));
}

}  // namespace

// Picks the access path from a connect text: 220 for one that starts with "ODBC:" in upper or
// lower case and has at least one character after it, otherwise 200. So "odbc:sales" gives 220,
// while "ODBC:" alone or a null text gives 200.
OBJSTORE_API int16_t _QZBCON(yvContext*, const char* text) {
    if (text && std::strlen(text) > 5 && same_ignoring_case(text, "ODBC:", 5)) return 220;
    return 200;
}

// Paths other than 200 and 220 have no table and give null, which _QZSOPN reports as
// qzsNoEntryTable. The table is shared and must not be freed by the caller.
OBJSTORE_API const qzbTable* _QZBCRE(yvContext*, int16_t path) {
    return path == 200 ? &native_table : path == 220 ? &odbc_table : nullptr;
}

OBJSTORE_API int _QZBDST(yvContext*, const qzbTable*) {
    return 0;
}

// Sets up the store-file layer as the flags ask: the kind decides between 1 and 0 for _QZRINI,
// depending on its store-file bit. With neither flag set nothing is called and the result is 1.
OBJSTORE_API int _QZSINI(yvContext* context, qzsOpenOpts* o) {
    if (!o) return qzsNullHandle;
    int rc = 1;
    if (o->flags & qzsOptKind) rc = _QZRINI(context, (o->kind & qzsKindFile) ? 1 : 0);
    if (o->flags & qzsOptTempPath) rc = _QZRSTP(context, o->temp_path);
    return rc;
}

OBJSTORE_API int _QZSTRM(yvContext* context) {
    return _QZRTRM(context);
}

// Opens a session and returns it only if each back end asked for in the kind is there. The outcome
// is also left in o->status and o->detail. The steps depend on their order: callbacks come before
// the store file, which gets a copy of them, and the character sets come last.
OBJSTORE_API qzsSession* _QZSOPN(yvContext* context, qzsOpenOpts* o) {
    if (!o) return nullptr;
    o->status = 1;
    o->detail = 0;
    auto* s = new (std::nothrow) qzsSession;
    if (!s) {
        o->status = 0;
        o->detail = qzsNoMemory;
        return nullptr;
    }
    // The session's own address marks it as a live handle; the check of a borrowed connection
    // further down relies on it.
    s->self = s;
    s->context = context;
    _SYVMMST(context);  // the context heap lives at least as long as the session
    if (o->flags & qzsOptMemory)
        _QZSMST(context, s, o->mem_user, o->allocate, o->reallocate, o->release, o->lock, o->unlock);
    else
        _QZSMST(context, s, context, _SQZSMAL, _SQZSMRA, _SQZSMFR, _SQZSMLK, _SQZSMUL);
    // A session can do without this cache: lookups in a null table miss and additions are refused,
    // so its absence is not counted as a failure below.
    s->internal = cache_create(context);
    if (s->internal) {
        // The same class is registered in two layouts, and the caller's version picks one through
        // _QZSBDG.
        register_descriptor(s, ui_strings_class, ui_version_without_group, &ui_without_group);
        register_descriptor(s, ui_strings_class, ui_version_full, &_QZSUISBIND);
    }
    if (o->flags & qzsOptKind) s->kind = o->kind;
    if (s->kind & qzsKindNames) s->names = cache_create(context);
    if (s->kind & qzsKindFile) {
        // The store file works with the session's own callbacks, because what it fetches is later
        // freed by session_free in _QZSMOF and _QZSMAF.
        qzsMemory memory{s->mem_user, s->allocate, s->reallocate, s->release};
        const char* name = (o->flags & qzsOptFileName) && o->file_name ? o->file_name : "QZSFILE";
        const char* kind = (o->flags & qzsOptStorageKind) && o->storage_kind ? o->storage_kind : "PLAIN";
        const char* mode = (o->flags & qzsOptOpenMode) && o->open_mode ? o->open_mode : "w";
        s->file = _QZROPN3(context, nullptr, name, kind, mode, &memory);
        if (s->file) {
            // The file version decides in split_form how long fields are read and written, so it
            // has to be known before the first long-field call.
            s->file_version = static_cast<uint32_t>(_QZRVSN(context, s->file, 1));
            s->code_version = static_cast<uint32_t>(_QZRVSN(context, s->file, 2));
        }
        int detail = 0;
        // The outcome of the open replaces the status set at the top, so the caller sees the store
        // file's own result even when a session is returned.
        o->status = static_cast<int16_t>(qziLastStatus(context, &detail));
        o->detail = static_cast<int16_t>(detail);
    }
    if (s->kind & qzsKindDatabase) {
        if (o->flags & qzsOptConnection) {
            auto* other = static_cast<qzsSession*>(o->connection);
            // A borrowed connection must come from a session that still carries its own address in
            // self and that is logged on to a database.
            if (!other || other->self != other || !other->db) {
                release(context, s, nullptr);
                o->status = 0;
                o->detail = qzsNullHandle;
                return nullptr;
            }
            // No logon text and no password: the new session works over the other one's connection
            // and below takes the same access path, or 200 if the other has no table.
            db_logon(s, nullptr, nullptr, other->db->conn);
            s->table = _QZBCRE(context, other->table ? other->table->access_path : 200);
        } else if (o->flags & qzsOptLogon) {
            const char* logon = o->logon ? o->logon : "";
            // What follows the '@' selects the access path: in "user@ODBC:sales" the part
            // "ODBC:sales" gives path 220, while a logon text without '@' gives 200.
            const char* at = std::strchr(logon, '@');
            s->table = _QZBCRE(context, at ? _QZBCON(context, at + 1) : 200);
            if (!s->table) {
                release(context, s, nullptr);
                o->status = 0;
                o->detail = qzsNoEntryTable;
                return nullptr;
            }
            // A failed logon does not end the open here. The test of s->db below decides whether
            // the caller still gets a session.
            if (!db_logon(s, logon, o->password, nullptr)) {
                o->status = qzsClientFailed;
                o->detail = qzsLogonFailed;
            }
        }
        // The array size is 1 unless given. The work size has a floor of 20000: a request for 5000
        // becomes 20000, and one for 30000 stays.
        s->array_size = (o->flags & qzsOptArraySize) ? o->array_size : 1;
        s->work_size = (o->flags & qzsOptWorkSize) && o->work_size > 20000 ? o->work_size : 20000;
    }
    bool failed = ((s->kind & qzsKindFile) && !s->file) || ((s->kind & qzsKindDatabase) && !s->db) ||
                  ((s->kind & qzsKindNames) && !s->names);
    // Each requested part is tested by its pointer. A database session opened with neither a
    // connection nor a logon ends here too, as nothing has set s->db. The status becomes 0, but
    // the detail keeps what the store file or the logon reported.
    if (failed) {
        release(context, s, nullptr);
        o->status = 0;
        return nullptr;
    }
    if (o->flags & qzsOptValueA) s->value_a = o->value_a;
    if (o->flags & qzsOptAppId) s->app_id = o->app_id;
    if ((o->flags & qzsOptOwner) && o->owner) std::snprintf(s->owner, sizeof s->owner, "%s", o->owner);
    if (o->flags & qzsOptValueB) s->value_b = o->value_b;
    // Started last, when the open can no longer fail, since release on the failing paths does not
    // stop the service.
    start_charsets(context, s);
    return s;
}

// Closing a null session counts as success. Otherwise the result is 1 or the first failure from
// closing the file or logging off; the session is gone in either case.
OBJSTORE_API int _QZSCLS(yvContext* context, qzsSession* s) {
    if (!s) return 1;
    int status = 1;
    stop_charsets(context, s);
    release(context, s, &status);
    return status;
}

// Creates a database repository, a store file, or both, as the kind asks. The file is attempted
// even if the repository failed, but the result then stays that of the repository. Without options
// the file is created without duplicates, with shadowing, without logging and with application id
// 999.
OBJSTORE_API int _QZSCRE(yvContext* context, qzsOpenOpts* o) {
    if (!o) return qzsNullHandle;
    int result = 1;
    if ((o->flags & qzsOptKind) && (o->kind & qzsKindDatabase)) result = db_create_repository(context, o);
    if ((o->flags & qzsOptKind) && (o->kind & qzsKindFile)) {
        const char* name = (o->flags & qzsOptFileName) && o->file_name ? o->file_name : "QZSFILE";
        const char* kind = (o->flags & qzsOptStorageKind) && o->storage_kind ? o->storage_kind : "PLAIN";
        int nodup = (o->flags & qzsOptNoDuplicates) ? o->no_duplicates : 1;
        int shadow = (o->flags & qzsOptShadowing) ? o->shadowing : 1;
        int log = (o->flags & qzsOptLogging) ? (o->logging ? 1 : 0) : 0;
        uint32_t app = (o->flags & qzsOptAppId) ? o->app_id : 999;
        int rc = _QZRCRE3(context, nullptr, name, kind, nodup, shadow, log, app, nullptr);
        if (result == 1) result = rc;
        // Status and detail describe the store file; for a pure database creation this function
        // does not set them.
        int detail = 0;
        o->status = static_cast<int16_t>(qziLastStatus(context, &detail));
        o->detail = static_cast<int16_t>(detail);
    }
    return result;
}

// For a database this is a full commit, so it ends the transaction just as _QZSCMT does. A store
// file is merely flushed.
OBJSTORE_API int _QZSFRC(yvContext* context, qzsSession* s) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_commit(s); }, [&] { return qzrFlush(context, s->file); }, no_result);
}

OBJSTORE_API int _QZSCMT(yvContext* context, qzsSession* s) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_commit(s); }, [&] { return _QZRCMT(context, s->file); }, no_result);
}

OBJSTORE_API int _QZSROL(yvContext* context, qzsSession* s) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_rollback(s); }, [&] { return _QZRRLL(context, s->file); }, no_result);
}

// A null session gives 0 here, not qzsNullHandle. For a database session the result is
// qzsNotSupported, which callers must tell from an id.
OBJSTORE_API int32_t _QZSID(yvContext* context, qzsSession* s) {
    if (!s) return 0;
    return by_kind(
        s, [&] { return qzsNotSupported; }, [&] { return _QZRID(context, s->file); }, no_result);
}

OBJSTORE_API void _QZSQV(yvContext*, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                         uint16_t* v6) {
    // Null arguments are skipped, so a caller can ask for just the parts it wants.
    const uint16_t v[6] = {2, 1, 2, 4, 0, 0};
    uint16_t* out[6] = {v1, v2, v3, v4, v5, v6};
    for (int i = 0; i < 6; ++i)
        if (out[i]) *out[i] = v[i];
}

// Copies the attributes named in the flags into the options; those not named are left as they
// were.
OBJSTORE_API int _QZSGTA(yvContext* context, qzsSession* s, qzsOpenOpts* o) {
    if (!o) return qzsNullHandle;
    // The code version is a property of the library and is filled in even without a session. The
    // call then still returns qzsNullHandle, so a caller that asks for nothing else has to look at
    // the text and not at the result.
    if (o->flags & qzsOptCodeVersion) {
        std::snprintf(o->code_version, sizeof o->code_version, "QZS.2010204");
        _QZSQV(context, &o->versions[0], &o->versions[1], &o->versions[2], &o->versions[3], &o->versions[4],
               &o->versions[5]);
    }
    if (!s) return qzsNullHandle;
    if (o->flags & qzsOptKind) o->kind = s->kind;
    if (o->flags & qzsOptFileVersion) {
        // the version tag that the store file's header begins with
        std::memset(o->file_version, 0, sizeof o->file_version);
        if (s->file)
            std::memcpy(o->file_version, s->file->header.tag, std::min(sizeof o->file_version - 1, size_t(12)));
    }
    // The full size of the session's owner field is copied, whatever the length of the name, so
    // the caller's buffer must be at least that large.
    if ((o->flags & qzsOptOwner) && o->owner) std::memcpy(o->owner, s->owner, sizeof s->owner);
    if (o->flags & qzsOptValueA) o->value_a = s->value_a;
    if (o->flags & qzsOptAppId) o->app_id = s->app_id;
    if (o->flags & qzsOptValueB) o->value_b = s->value_b;
    if (o->flags & qzsOptMemory) {
        o->mem_user = s->mem_user;
        o->allocate = s->allocate;
        o->reallocate = s->reallocate;
        o->release = s->release;
        o->lock = s->lock;
        o->unlock = s->unlock;
    }
    if (o->flags & qzsOptArraySize) o->array_size = s->array_size;
    if (o->flags & qzsOptWorkSize) o->work_size = s->work_size;
    return 1;
}

// Changes value A, the owner and value B of an open session. The memory callbacks are not changed
// here: asking for that gives 0, although the other named attributes have been set by then.
// _QZSMST is the call that replaces callbacks.
OBJSTORE_API int _QZSSTA(yvContext*, qzsSession* s, qzsOpenOpts* o) {
    if (!s || !o) return qzsNullHandle;
    if (o->flags & qzsOptValueA) s->value_a = o->value_a;
    if ((o->flags & qzsOptOwner) && o->owner) std::snprintf(s->owner, sizeof s->owner, "%s", o->owner);
    if (o->flags & qzsOptValueB) s->value_b = o->value_b;
    return (o->flags & qzsOptMemory) ? 0 : 1;
}

// Replaces all the callbacks and their user value at once. Blocks handed out earlier would from
// then on be freed through the new release callback, so it belongs before the first allocation, as
// in _QZSOPN, unless both sets share one heap.
OBJSTORE_API int _QZSMST(yvContext*, qzsSession* s, void* user, qzsAllocate allocate, qzsReallocate reallocate,
                         qzsRelease release_fn, qzsLockFn lock, qzsLockFn unlock) {
    if (!s) return 0;
    s->mem_user = user;
    s->allocate = allocate;
    s->reallocate = reallocate;
    s->release = release_fn;
    s->lock = lock;
    s->unlock = unlock;
    return 1;
}

OBJSTORE_API void* _QZSMAL(yvContext*, qzsSession* s, size_t size) {
    return s ? session_alloc(s, size) : nullptr;
}
OBJSTORE_API void* _QZSMRL(yvContext*, qzsSession* s, void* block, size_t size) {
    return s && s->reallocate ? s->reallocate(s->mem_user, block, size) : nullptr;
}
OBJSTORE_API int _QZSMFR(yvContext*, qzsSession* s, void* block) {
    if (s) session_free(s, block);
    return 1;
}

// Reading does not clear the record. A long message is cut to the buffer: a size of 10 gives at
// most 9 characters and the closing zero. Null arguments are skipped.
OBJSTORE_API int _QZSERR(yvContext*, qzsSession* s, int16_t* code, int16_t* sub, char* message, size_t size) {
    if (!s) return qzsNullHandle;
    if (code) *code = s->err_code;
    if (sub) *sub = s->err_sub;
    if (message && size) {
        size_t n = strnlen(s->err_msg, size - 1);
        std::memcpy(message, s->err_msg, n);
        message[n] = 0;
    }
    return 1;
}

OBJSTORE_API int _QZSERS(yvContext*, qzsSession* s, int16_t code, int16_t sub, const char* message) {
    if (!s) return qzsNullHandle;
    set_error(s, code, sub, message);
    return 1;
}

// --- objects ---------------------------------------------------------------------------------------------------

OBJSTORE_API int _QZSFET(yvContext* context, qzsSession* s, const char* cls, qzsObjArray** array, const qzsStrcD* desc,
                         const qzsQDesc* query) {
    if (!s) return qzsNullHandle;
    // A store file addresses a class by its one-byte type id, so the name is looked up first; a
    // name that is not known goes in as 0. The file's result ends up both in the return value and
    // in the error record.
    return by_kind(
        s, [&] { return db_fetch_all(s, cls, array, desc, query); },
        [&] { return file_result(s, _QZRAFT(context, s->file, type_id(context, s, cls), 0, array, desc, query)); },
        unknown_kind_fails(s));
}

OBJSTORE_API int _QZSFETC(yvContext* context, qzsSession* s, const char* cls, qzsObjArray** array, const qzsStrcD* desc,
                          const qzsQDesc* query) {
    int rc = _QZSFET(context, s, cls, array, desc, query);
    // Conversion depends on there being an array and on a status other than 0, not on success as
    // such.
    if (rc != 0 && array) convert_fetched_strings(context, s, cls, *array);
    return rc;
}

// Batch size, locking and waiting reach only the database. For a store file this is the same fetch
// as _QZSFET.
OBJSTORE_API int _QZSAFT(yvContext* context, qzsSession* s, const char* cls, qzsObjArray** array, const qzsStrcD* desc,
                         const qzsQDesc* query, int n, void*, int for_update, int wait) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_array_fetch(s, cls, array, desc, query, n, for_update, wait); },
        [&] { return file_result(s, _QZRAFT(context, s->file, type_id(context, s, cls), 0, array, desc, query)); },
        unknown_kind_fails(s));
}

// Opens a fetch in portions. On a store file the cursor is filled in, _QZSUASN brings the next
// portion and _QZSUASC ends it. On a database this is a plain array fetch that does not touch the
// cursor, and the two follow-up calls answer qzsNotSupported.
OBJSTORE_API int _QZSUASO(yvContext* context, qzsSession* s, int* cursor, const char* cls, qzsObjArray** array,
                          const qzsStrcD* desc, const qzsQDesc* query, int n, int for_update, int wait) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_array_fetch(s, cls, array, desc, query, n, for_update, wait); },
        [&] {
            return file_result(s,
                               qzrArrayOpen(context, s->file, cursor, type_id(context, s, cls), array, desc, query, n));
        },
        unknown_kind_fails(s));
}

OBJSTORE_API int _QZSUASN(yvContext* context, qzsSession* s, int cursor, const char* cls, qzsObjArray** array,
                          const qzsStrcD* desc, int n) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return qzsNotSupported; },
        [&] {
            return file_result(s, qzrArrayNext(context, s->file, cursor, type_id(context, s, cls), array, desc, n));
        },
        unknown_kind_fails(s));
}

OBJSTORE_API int _QZSUASC(yvContext* context, qzsSession* s, int cursor) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return qzsNotSupported; }, [&] { return file_result(s, qzrArrayClose(context, s->file, cursor)); },
        unknown_kind_fails(s));
}

// The common path for inserting and deleting in a store file; the mode is 'e' from the insert
// calls and 'f' from the delete calls. Both work from the objects in the array: key lists, queries
// and batch sizes of the callers are not passed on.
static int file_objects(yvContext* context, qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc,
                        char mode) {
    int rc = _QZRAID(context, s->file, type_id(context, s, cls), array, desc, nullptr, mode);
    file_result(s, rc);
    return rc;
}

OBJSTORE_API int _QZSINS(yvContext* context, qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc) {
    return _QZSINF(context, s, cls, array, desc, nullptr);
}

OBJSTORE_API int _QZSINF(yvContext* context, qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc,
                         const qzsQDesc* keys) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_insert(s, cls, array, desc, keys); },
        [&] { return file_objects(context, s, cls, array, desc, 'e'); }, unknown_kind_fails(s));
}

OBJSTORE_API int _QZSAIF(yvContext* context, qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc,
                         const qzsQDesc* keys, int n, void*) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_array_insert(s, cls, array, desc, keys, n); },
        [&] { return file_objects(context, s, cls, array, desc, 'e'); }, unknown_kind_fails(s));
}

OBJSTORE_API int _QZSAIN(yvContext* context, qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc,
                         int n, void* reserved) {
    return _QZSAIF(context, s, cls, array, desc, nullptr, n, reserved);
}

// On a store file the rows to delete are given by the objects in the array and the query is
// ignored. On a database both are handed on.
OBJSTORE_API int _QZSDEL(yvContext* context, qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc,
                         const qzsQDesc* query) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_delete(s, cls, array, desc, query); },
        [&] { return file_objects(context, s, cls, array, desc, 'f'); }, unknown_kind_fails(s));
}

OBJSTORE_API int _QZSADL(yvContext* context, qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc,
                         const qzsQDesc* query, int n, void*) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_array_delete(s, cls, array, desc, query, n); },
        [&] { return file_objects(context, s, cls, array, desc, 'f'); }, unknown_kind_fails(s));
}

// A store file has no update: the result is qzsNotSupported, and the error record keeps what an
// earlier call left in it.
OBJSTORE_API int _QZSUPD(yvContext*, qzsSession* s, const char* cls, qzsObjArray* array, const qzsStrcD* desc,
                         const qzsQDesc* query) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_update(s, cls, array, desc, query); }, [&] { return qzsNotSupported; },
        unknown_kind_fails(s));
}

// Frees an object together with the blocks its pointer fields own. These must come from the
// session's allocator, and no two fields may share a block. With a null descriptor just the object
// itself is freed, which suits objects without pointer fields.
OBJSTORE_API int _QZSMOF(yvContext*, qzsSession* s, void* object, const qzsStrcD* desc) {
    if (!object || !s) return qzsNullHandle;
    if (desc)
        for (int i = 0; i < desc->sdnflds; ++i)
            if (is_pointer_type(desc->sdfldP[i].fdtype)) session_free(s, get_pointer(object, desc->sdfldP[i]));
    session_free(s, object);
    return 1;
}

// Frees the objects, then the array. Empty slots do no harm, as _QZSMOF turns a null object away.
// The descriptor has to be the one the rows were fetched with, or the wrong fields are taken for
// pointers.
OBJSTORE_API int _QZSMAF(yvContext* context, qzsSession* s, qzsObjArray* array, const qzsStrcD* desc) {
    if (!array || !s) return qzsNullHandle;
    for (uint32_t i = 0; i < array->count; ++i) _QZSMOF(context, s, array->objects[i], desc);
    session_free(s, array);
    return 1;
}

// n is the number of the predicate counted from 1, and the query must already have room for it:
// _QZSCPS sets up two slots and fills them as 1 and 2.
OBJSTORE_API int _QZSQDS(yvContext* context, qzsQDesc* query, int n, const char* column, uint8_t op, const void* value,
                         uint16_t type, uint8_t boolop) {
    return _QZRQDS(context, query, n, column, op, value, type, boolop);
}

// The field is named by its position counted from 1, as _QZSCPF does with 3 for pdrelpos, the
// third field of attribs_db. One byte is kept, so positions above 255 do not fit.
OBJSTORE_API int _QZSQOS(yvContext*, qzsQDesc* query, int field) {
    if (!query) return qzsNullHandle;
    query->qdordrco = static_cast<uint8_t>(field);
    return 1;
}

OBJSTORE_API int _QZSPKS(yvContext* context, qzsSession* s) {
    return s && s->file ? _QZIPKS(context, s->file) : 0;
}
OBJSTORE_API int _QZSPKC(yvContext* context, qzsSession* s) {
    return s && s->file ? _QZIPKC(context, s->file) : 0;
}

namespace {
// Declared ahead because _QZSTCR calls it, while its body needs the catalog descriptors defined
// further down.
int create_file_class(yvContext* context, qzsSession* s, const char* cls, const char* comment, const qzsStrcD* desc);
}

// Creates a class. On a store file the result depends on the descriptor: with one, the class and
// its fields are written as catalog rows and committed, giving 1; without one, just the name is
// registered and the new type id comes back, 0 meaning failure.
OBJSTORE_API int _QZSTCR(yvContext* context, qzsSession* s, const char* cls, const char* comment,
                         const qzsStrcD* desc) {
    if (!s) return qzsNullHandle;
    switch (kind_of(s)) {
        case 1:
            return db_create_table(s, cls, desc);
        case 2: {
            if (!s->file || !cls) return 0;
            if (desc) return create_file_class(context, s, cls, comment, desc);
            int status = 0;
            // Registered as any other change: it lasts once the session commits.
            uint8_t id = qzrRegisterType(context, s->file, cls, comment ? comment : "", &status);
            // Both signs are needed: an id that came with a status other than 1 is not passed on.
            return id != 0 && status == 1 ? id : 0;
        }
        default:
            return qzsBadKind;
    }
}

// Maps a class name to its type id, through the internal cache. Misses are not cached, so a name
// that is unknown now is found as soon as the class has been created.
OBJSTORE_API int _QZSTID(yvContext* context, qzsSession* s, const char* name) {
    if (!s || !s->file || !name) return 0;
    if (qzsCacheEntry* e = cache_find(s->internal, cacheTypeId, name)) return static_cast<int>(e->value);
    uint8_t id = _QZRSSF(context, s->file, name);
    if (id) cache_add(s, s->internal, &s->internal_list, cacheTypeId, name, id, nullptr);
    return id;
}

// --- name hash, object map, long fields -------------------------------------------------------------------------

OBJSTORE_API int _QZSHFD(yvContext*, qzsSession* s, uint32_t kind, const char* name, uint32_t* v1, uint32_t* v2) {
    if (!s) return 0;
    // The names cache exists only in sessions opened with qzsKindNames; in others the table is
    // null and each name is reported as not found.
    qzsCacheEntry* e = cache_find(s->names, kind, name);
    if (!e) return 0;
    if (v1) *v1 = e->value;
    if (v2) *v2 = e->value2;
    return 1;
}

// Adds a pair of values under a kind and a name. A name that is already there is refused with 0
// and keeps its old values.
OBJSTORE_API int _QZSHIN(yvContext*, qzsSession* s, uint32_t kind, const char* name, uint32_t v1, uint32_t v2) {
    if (!s) return 0;
    qzsCacheEntry* e = cache_add(s, s->names, &s->names_list, kind, name, v1, nullptr);
    if (!e) return 0;
    e->value2 = v2;
    return 1;
}

// Finds or adds, and returns the value in force. If a name is first given with 7 and later with 9,
// both calls return 7. The second value of an existing entry is not reported, and 0 stands for a
// failed addition as well as for a stored 0.
OBJSTORE_API uint32_t _QZSHFA(yvContext* context, qzsSession* s, uint32_t kind, const char* name, uint32_t v1,
                              uint32_t v2) {
    uint32_t a = 0, b = 0;
    if (_QZSHFD(context, s, kind, name, &a, &b)) return a;
    return _QZSHIN(context, s, kind, name, v1, v2) ? v1 : 0;
}

OBJSTORE_API int _QZSKFD(yvContext* context, qzsSession* s, uint32_t appid, const char* key, qzrMapRow* row) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return qzsNotSupported; }, [&] { return _QZRKFD(context, s->file, appid, key, row); }, no_result);
}

OBJSTORE_API int _QZSKIN(yvContext* context, qzsSession* s, uint32_t appid, const char* key, uint32_t docid,
                         uint32_t objid, const char* comment) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return qzsNotSupported; },
        [&] { return _QZRKIN(context, s->file, appid, key, docid, objid, comment); }, no_result);
}

// Files of version 2.1.0.0 and of 2.3.0.0 on keep long fields in two parts; each is written in the form it is read in.
constexpr uint32_t split_version = 0x02100000;
static bool split_form(const qzsSession* s) {
    return s->file_version >= s->threshold || s->file_version == split_version;
}

// The file form hands out ids from one sequence for the whole store, so the table name matters to
// a database only.
OBJSTORE_API int32_t _QZSLID(yvContext* context, qzsSession* s, const char* table, int32_t) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_next_id(s, table); }, [&] { return file_result(s, _QZRLID(context, s->file)); },
        unknown_kind_fails(s));
}

// On a store file the id alone finds the field; table and module are used for a database.
OBJSTORE_API int32_t _QZSLEN(yvContext* context, qzsSession* s, const char* table, int32_t module, int32_t id) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_lf_length(s, table, module, id); },
        [&] { return file_result(s, split_form(s) ? _QZRLEN1(context, s->file, id) : _QZRLEN(context, s->file, id)); },
        unknown_kind_fails(s));
}

OBJSTORE_API int _QZSLRD(yvContext* context, qzsSession* s, const char* table, int32_t module, int32_t id,
                         int32_t offset, int32_t length, void* buffer, int16_t option) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_lf_read(s, table, module, id, offset, length, buffer, option); },
        [&] {
            return file_result(s, split_form(s) ? _QZRLR1(context, s->file, id, offset, length, buffer)
                                                : _QZRLRD(context, s->file, id, offset, length, buffer));
        },
        unknown_kind_fails(s));
}

// The split and the undivided form take the same arguments, but option reaches only the database.
OBJSTORE_API int _QZSLWR(yvContext* context, qzsSession* s, const char* table, int32_t module, int32_t id,
                         int32_t offset, int32_t length, const void* buffer, int16_t option) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_lf_write(s, table, module, id, offset, length, buffer, option); },
        [&] {
            return file_result(s, split_form(s) ? split_write(context, s->file, id, offset, length, buffer)
                                                : _QZRLWR(context, s->file, id, offset, length, buffer));
        },
        unknown_kind_fails(s));
}

OBJSTORE_API int _QZSLDS(yvContext* context, qzsSession* s, const char* table, int32_t module, int32_t id) {
    if (!s) return qzsNullHandle;
    return by_kind(
        s, [&] { return db_lf_destroy(s, table, module, id); },
        [&] {
            return file_result(s, split_form(s) ? split_destroy(context, s->file, id) : _QZRLDS(context, s->file, id));
        },
        unknown_kind_fails(s));
}

// --- descriptor helpers -------------------------------------------------------------------------------------------

namespace {
// Resolves a field given by index or by name to an index counted from 0, or -1. The values -256
// and 0xFF00 both ask for a search by name: they are the same 16 bits, read once as signed and
// once as unsigned. With any other index the name is ignored. Names are compared with case, and
// the first match wins.
int find_field(const qzsStrcD* desc, int index, const char* name) {
    if (!desc) return -1;
    if (index != -256 && index != 0xFF00) return index >= 0 && index < desc->sdnflds ? index : -1;
    for (int i = 0; name && i < desc->sdnflds; ++i)
        if (desc->sdfldP[i].fdnameP && std::strcmp(desc->sdfldP[i].fdnameP, name) == 0) return i;
    return -1;
}

// Database and store-file rows use the same C structures, qzsPrsStrcDesc and qzsPrsDefn, through
// different descriptors. Code that reads a fetched row therefore need not care about the back end,
// but code that frees it must use the matching descriptor.
const qzsFieldD structs_db_fields[] = {
    {"psstrcownerP", offsetof(qzsPrsStrcDesc, owner), qzsTextP, nullptr, 31, 0, 0},
    {"psstrcnameP", offsetof(qzsPrsStrcDesc, name), qzsTextP, nullptr, 31, 0, 0},
    {"psssid", offsetof(qzsPrsStrcDesc, id), qzsUb2, nullptr, 0, 0, 0},
    {"psnflds", offsetof(qzsPrsStrcDesc, nflds), qzsUb2, nullptr, 0, 0, 0},
    {"pscmnt", offsetof(qzsPrsStrcDesc, comment), qzsTextP, nullptr, 80, 0, 0},
};
const qzsStrcD structs_db = {"QZSSTRUCTS", 5, sizeof(qzsPrsStrcDesc), structs_db_fields};
const qzsFieldD attribs_db_fields[] = {
    {"pdstrcownerP", offsetof(qzsPrsDefn, owner), qzsTextP, nullptr, 31, 0, 0},
    {"pdstrcnameP", offsetof(qzsPrsDefn, clsname), qzsTextP, nullptr, 31, 0, 0},
    {"pdrelpos", offsetof(qzsPrsDefn, relpos), qzsUb2, nullptr, 0, 0, 0},
    {"pdfnameP", offsetof(qzsPrsDefn, fname), qzsTextP, nullptr, 31, 0, 0},
    {"pdtype", offsetof(qzsPrsDefn, type), qzsUb2, nullptr, 0, 0, 0},
    {"pdmaxlen", offsetof(qzsPrsDefn, maxlen), qzsUb2, nullptr, 0, 0, 0},
    {"pdmaskw", offsetof(qzsPrsDefn, mask), qzsUb2, nullptr, 0, 0, 0},
    {"pdflagw", offsetof(qzsPrsDefn, flag), qzsUb4, nullptr, 0, 0, 0},
};
// The order of these fields matters beyond this table: _QZSCPF sorts by field 3, which has to
// remain pdrelpos.
const qzsStrcD attribs_db = {"QZSATTRIBS", 8, sizeof(qzsPrsDefn), attribs_db_fields};

// Store files keep class rows without an owner: every field of these rows is a key, so the rows of one class sort
// together, its fields by position.
const qzsFieldD structs_file_fields[] = {
    {"PSSTRCNAMEP", offsetof(qzsPrsStrcDesc, name), qzsTextP, nullptr, 0, 0, 0},
    {"PSSSID", offsetof(qzsPrsStrcDesc, id), qzsUb2, nullptr, 0, 0, 0},
    {"PSNFLDS", offsetof(qzsPrsStrcDesc, nflds), qzsUb2, nullptr, 0, 0, 0},
    {"PSCMNT", offsetof(qzsPrsStrcDesc, comment), qzsTextP, nullptr, 0, 0, 0},
};
const qzsStrcD structs_file = {"QZSSTRUCTS", 4, sizeof(qzsPrsStrcDesc), structs_file_fields};
const qzsFieldD attribs_file_fields[] = {
    {"PDSTRCNAMEP", offsetof(qzsPrsDefn, clsname), qzsTextP, nullptr, 0, 0, 0},
    {"PDRELPOS", offsetof(qzsPrsDefn, relpos), qzsUb2, nullptr, 0, 0, 0},
    {"PDFNAMEP", offsetof(qzsPrsDefn, fname), qzsTextP, nullptr, 0, 0, 0},
    {"PDTYPE", offsetof(qzsPrsDefn, type), qzsUb2, nullptr, 0, 0, 0},
    {"PDMAXLEN", offsetof(qzsPrsDefn, maxlen), qzsUb2, nullptr, 0, 0, 0},
    {"PDMASKW", offsetof(qzsPrsDefn, mask), qzsUb2, nullptr, 0, 0, 0},
    {"PDFLAGW", offsetof(qzsPrsDefn, flag), qzsUb4, nullptr, 0, 0, 0},
};
const qzsStrcD attribs_file = {"QZSATTRIBS", 7, sizeof(qzsPrsDefn), attribs_file_fields};

// Gives the descriptor for fetching class rows and also for freeing them. Using it for both keeps
// the two in step.
const qzsStrcD* structs_of(const qzsSession* s) {
    return kind_of(s) == 1 ? &structs_db : &structs_file;
}
const qzsStrcD* attribs_of(const qzsSession* s) {
    return kind_of(s) == 1 ? &attribs_db : &attribs_file;
}

constexpr const char* file_owner = "FILE";

// Inserts one object as a one-element array; the insert's status.
int insert_one(yvContext* context, qzsSession* s, const char* cls, void* object, const qzsStrcD* desc) {
    // The array lives on the stack and merely points to the caller's object, so nothing here is to
    // be freed afterwards.
    qzsObjArray array{1, {object}};
    return _QZSINS(context, s, cls, &array, desc);
}

// Writes the class row and one row per field of a new class of a store file.
int create_file_class(yvContext* context, qzsSession* s, const char* cls, const char* comment, const qzsStrcD* desc) {
    // A class that already has a row is left alone and the result is 0. The fetched row is needed
    // just for that test and is freed at once.
    qzsPrsStrcDesc* existing = nullptr;
    _QZSCPS(context, s, cls, nullptr, &existing);
    if (existing) {
        _QZSMOF(context, s, existing, &structs_file);
        return 0;
    }
    // Checked before the first insert, so that a refusal leaves nothing to take back.
    for (int i = 0; i < desc->sdnflds; ++i)
        if (type_code(desc->sdfldP[i].fdtype) == codes::textarr && desc->sdfldP[i].fdmaxl == 0)
            return 0;  // no size to keep
    int32_t id = _QZIPID(context, s->file);
    if (id <= 0) return 0;
    // The row borrows its texts. The casts only satisfy the structure's non-const members, and the
    // row is not to be freed with _QZSMOF.
    qzsPrsStrcDesc row{const_cast<char*>(file_owner), const_cast<char*>(cls), static_cast<uint16_t>(id),
                       static_cast<uint16_t>(desc->sdnflds), const_cast<char*>(comment ? comment : "")};
    int rc = insert_one(context, s, "QZSSTRUCTS", &row, &structs_file);
    bool all_inserted = rc == 1;
    std::vector<qzsPrsDefn> inserted;
    for (int i = 0; i < desc->sdnflds; ++i) {
        qzsPrsDefn field{};
        // Positions are stored counted from 1. They keep the fields in order when _QZSCPF reads
        // them back.
        _QZSCPD(context, s, cls, &desc->sdfldP[i], i + 1, &field);
        field.owner = const_cast<char*>(file_owner);
        if (!field.fname) field.fname = const_cast<char*>("");
        rc = insert_one(context, s, "QZSATTRIBS", &field, &attribs_file);
        if (rc == 1) inserted.push_back(field);
        // The loop goes on after a failed insert and rc holds just the latest result, so the
        // overall success has to be gathered separately.
        all_inserted = all_inserted && rc == 1;
    }
    if (!all_inserted) {
        // Nothing is committed after a failed insert, and the rows that did go in are taken out again, so that a
        // later commit of the caller's own work cannot keep half a class.
        for (qzsPrsDefn& field : inserted) {
            qzsObjArray one{1, {&field}};
            _QZSDEL(context, s, "QZSATTRIBS", &one, &attribs_file, nullptr);
        }
        qzsObjArray head{1, {&row}};
        _QZSDEL(context, s, "QZSSTRUCTS", &head, &structs_file, nullptr);
        // If an early insert failed and the last one succeeded, rc is 1 here. It is turned into 0
        // so that the caller does not take the call for a success.
        return rc == 1 ? 0 : rc;
    }
    // The commit covers the whole session, so other changes pending in it become permanent
    // together with the new class.
    if (_QZSCMT(context, s) != 1) return 0;
    // An id cached for this name before the class was created is dropped, so the next _QZSTID asks
    // the file again.
    cache_remove(s->internal, &s->internal_list, cacheTypeId, cls);
    return rc;
}

}  // namespace

namespace {
/// The bytes a text field (textarr, object) may take: up to the next field's offset, or to the end of the
/// structure for the last field; the array size when the offsets do not give a room.
size_t text_room(const qzsStrcD* desc, int i) {
    const qzsFieldD& f = desc->sdfldP[i];
    // With this field at offset 8 and the next at 40 the room is 32 bytes, padding included. For a
    // last field at offset 40 in a structure of 48 bytes it is 8. Fields that are not listed in
    // offset order can give zero or less, and then fdmaxl is used.
    long end = i + 1 < desc->sdnflds ? desc->sdfldP[i + 1].fdoffs : desc->sdnbytes;
    long room = end - long(f.fdoffs);
    if (room > 0 && long(f.fdoffs) + room <= std::max<long>(desc->sdnbytes, end)) return size_t(room);
    return f.fdmaxl > 0 ? size_t(f.fdmaxl) : 0;
}

/// Clears a field that is set from no value: zero for the numbers and the first four bytes of a text array, the
/// pointer of a pointer field (its block is the caller's).
void clear_set_field(void* object, const qzsFieldD& f) {
    uint8_t* at = field_at(object, f);
    switch (type_code(f.fdtype)) {
        case codes::bool1:
        case codes::ub1:
        case codes::sb1:
        case codes::textchr:
            *at = 0;
            break;
        case codes::bool2:
        case codes::ub2:
        case codes::sb2:
            std::memset(at, 0, 2);
            break;
        case codes::bool4:
        case codes::ub4:
        case codes::sb4:
        case codes::textarr:
            // Zeroing the first bytes is enough for a text array to read as empty; the rest of the
            // old text stays behind the terminator.
            std::memset(at, 0, 4);
            break;
        case codes::textp:
        case codes::binp:
        case codes::varchr:
        case codes::datep:
        case codes::varcbin:
        // objarrp is cleared as a pointer here although is_pointer_type does not list it.
        case codes::objarrp:
            std::memset(at, 0, sizeof(void*));
            break;
        case codes::real4: {
            float zero = 0;
            std::memcpy(at, &zero, sizeof zero);
            break;
        }
        case codes::real8: {
            double zero = 0;
            std::memcpy(at, &zero, sizeof zero);
            break;
        }
        default:
            break;
    }
}
}  // namespace

// Sets one field of an object from a value, found by index or by name. Pointer fields get a fresh
// copy that the object owns, text arrays are cut to their room, and other types are copied by
// width. The result is 1 when the field was handled and 0 when it is not found, there is no
// object, or no copy can be made.
OBJSTORE_API int _QZSCFS(yvContext* context, qzsSession* s, int index, const char* name, const void* value,
                         void* object, const qzsStrcD* desc) {
    int i = find_field(desc, index, name);
    if (i < 0) {
        // Reports a name that was not found or an index past the end, with a dump of the
        // descriptor. Other negative indexes give 0 without a message. After a search by name the
        // number shown is the field count.
        if (desc && (index == -256 || index == 0xFF00 || index >= desc->sdnflds)) {
            int shown = index == -256 || index == 0xFF00 ? desc->sdnflds : index;
            char line[200];
            std::snprintf(line, sizeof line, "qzscfs: field '%.64s' not in binddesc '%.64s' ind=%d\n", name ? name : "",
                          desc->sdnameP ? desc->sdnameP : "", shown);
            _QZUTLP(line);
            _QZUTXD(context, desc, 0);
        }
        return 0;
    }
    if (!object) return 0;
    const qzsFieldD& f = desc->sdfldP[i];
    // A null value clears the field instead of failing. For a pointer field the old block is not
    // freed, so a caller that still needs to free it must keep its address.
    if (!value) {
        clear_set_field(object, f);
        return 1;
    }
    if (is_pointer_type(f.fdtype)) {
        // The field takes a copy of the data, from the session's allocator; its old block is freed.
        if (!s) return 0;
        size_t n;
        int code = type_code(f.fdtype);
        // A counted value starts with two bytes that give its length, so 5 bytes of data make a
        // copy of 7.
        if (code == codes::varchr || code == codes::varcbin) {
            uint16_t k;
            std::memcpy(&k, value, 2);
            n = k + 2u;
        } else if (code == codes::binp || code == codes::lbinp || (code == codes::ltextp && f.fdmaxl > 0)) {
            // The length comes from the object and not from the value: the field that holds the
            // length must be set before the data field, or the copy gets the old length. A
            // negative length counts as 0.
            n = static_cast<size_t>(std::max<int32_t>(0, data_length(desc, object, i)));
        } else {
            n = std::strlen(static_cast<const char*>(value)) + 1;
        }
        // One extra byte leaves room for a closing zero, so binary data can also be read as text
        // up to that point.
        void* block = session_alloc(s, n + 1);
        if (!block) return 0;
        std::memcpy(block, value, n);
        static_cast<char*>(block)[n] = 0;
        // The old block is freed only after the copy has been made. A value that points into the
        // old block is thus still readable, and a failed allocation leaves the field as it was.
        session_free(s, get_pointer(object, f));
        set_pointer(object, f, block);
        return 1;
    }
    int code = type_code(f.fdtype);
    if (code == codes::textarr || code == codes::object) {
        size_t room = text_room(desc, i);
        if (room == 0) return 1;
        // One byte is kept for the terminator: with a room of 8, "abcdefghij" is stored as
        // "abcdefg".
        size_t n = strnlen(static_cast<const char*>(value), room - 1);
        std::memcpy(field_at(object, f), value, n);
        field_at(object, f)[n] = 0;
        return 1;
    }
    std::memcpy(field_at(object, f), value, field_size(f.fdtype));
    return 1;
}

// Reads one field into a buffer. For a pointer field the buffer receives the pointer itself, not
// the data, and the block still belongs to the object.
OBJSTORE_API int _QZSCFG(yvContext*, qzsSession*, int index, const char* name, void* buffer, const void* object,
                         const qzsStrcD* desc) {
    int i = find_field(desc, index, name);
    if (i < 0 || !object || !buffer) return 0;
    const qzsFieldD& f = desc->sdfldP[i];
    if (type_code(f.fdtype) == codes::textarr || type_code(f.fdtype) == codes::object) {
        size_t room = text_room(desc, i);
        // The array may be full without a closing zero, so up to room bytes are copied and the
        // zero goes behind them: the caller's buffer needs one byte more than the field.
        size_t n = strnlen(reinterpret_cast<const char*>(field_at(object, f)), room);
        std::memcpy(buffer, field_at(object, f), n);
        static_cast<char*>(buffer)[n] = 0;
        return 1;
    }
    std::memcpy(buffer, field_at(object, f), field_size(f.fdtype));
    return 1;
}

// Estimates the bytes that one row's data takes when laid out flat. Long fields count with a fixed
// 16384, and variable fields without a length with 2002, so the sum is a size to plan with and not
// a measured one.
OBJSTORE_API int32_t _QZSCSIZ(yvContext*, const qzsStrcD* desc) {
    if (!desc) return 0;
    int32_t total = 0;
    for (int i = 0; i < desc->sdnflds; ++i) {
        const qzsFieldD& f = desc->sdfldP[i];
        int32_t w;
        switch (type_code(f.fdtype)) {
            case codes::textarr:
            case codes::textp:
            case codes::binp:
            case codes::varchr:
            case codes::varcbin:
                w = f.fdmaxl > 0 ? f.fdmaxl : 2002;
                break;
            case codes::datep:
                w = 18;
                break;
            case codes::ltextp:
            case codes::lbinp:
                w = 16384;
                break;
            default:
                w = static_cast<int32_t>(field_size(f.fdtype));
                break;
        }
        // Rounds up to a multiple of 4: 31 becomes 32, 18 becomes 20 and 2002 becomes 2004.
        total += (w + 3) / 4 * 4;
    }
    return total;
}

// Copies up to count fields between two structures of one layout. Mode 1 gives the target its own
// blocks; other modes copy the data into blocks that the target already points to, which must be
// large enough. For pointer fields the indicator is an output, 0 or -1 for null; for the others it
// is an input, where -1 asks for a cleared field.
OBJSTORE_API int _QZSCPYN(yvContext*, qzsSession* s, const void* source, int count, const qzsStrcD* desc, void* target,
                          int16_t* indicators, int mode) {
    if (!s || !source || !target || !desc) return qzsNullHandle;
    int k = 0;
    for (int i = 0; i < count && i < desc->sdnflds; ++i) {
        const qzsFieldD& f = desc->sdfldP[i];
        // Skipped fields use up no indicator. If the second of three fields is not loaded, the
        // third one takes indicators[1].
        if (f.fdmask == qzsFieldNotLoaded) continue;
        int16_t* ind = indicators ? &indicators[k++] : nullptr;
        if (is_pointer_type(f.fdtype)) {
            const void* p = get_pointer(source, f);
            if (ind) *ind = p ? 0 : -1;
            // A null source leaves the target's pointer as it was; the indicator is what tells the
            // caller about the null.
            if (!p) continue;
            int code = type_code(f.fdtype);
            bool counted = code == codes::varchr || code == codes::varcbin;
            // A deep copy takes as many bytes as the length field gives for every long or binary field; a copy
            // into place does so for long binary data, and gives a binary field its counted form.
            bool by_length = code == codes::binp || code == codes::lbinp || (mode == 1 && code == codes::ltextp);
            // The length prefix is put together low byte first: the bytes 5 and 0 give 5, and 7
            // bytes are copied in all. Data measured as text includes its closing zero.
            size_t n = counted     ? (static_cast<const uint8_t*>(p)[0] | static_cast<const uint8_t*>(p)[1] << 8) + 2u
                       : by_length ? static_cast<size_t>(std::max<int32_t>(0, data_length(desc, source, i)))
                                   : std::strlen(static_cast<const char*>(p)) + 1;
            if (mode == 1) {
                auto* dst = static_cast<uint8_t*>(session_alloc(s, n + 1));
                if (!dst) continue;
                std::memcpy(dst, p, n);
                dst[n] = 0;
                // The pointer is overwritten without freeing what it held, so in mode 1 the target
                // should own nothing in its pointer fields beforehand.
                set_pointer(target, f, dst);
            } else if (auto* dst = static_cast<uint8_t*>(get_pointer(target, f))) {
                if (code == codes::binp) {
                    // In its counted form a binary value carries a two-byte length in front, so
                    // the target block needs two bytes more than the data, and the length stops at
                    // 65535.
                    uint16_t length = static_cast<uint16_t>(std::min<size_t>(n, 0xFFFF));
                    std::memcpy(dst, &length, 2);
                    std::memcpy(dst + 2, p, length);
                } else {
                    std::memcpy(dst, p, n);
                }
            }
        } else if (ind && *ind == -1) {
            clear_field(target, f);
        } else {
            // A text array is copied whole, with whatever follows its terminator. Without a
            // declared size the room comes from the offsets.
            size_t n = type_code(f.fdtype) != codes::textarr ? field_size(f.fdtype)
                       : f.fdmaxl > 0                        ? static_cast<size_t>(f.fdmaxl)
                                                             : text_room(desc, i);
            std::memcpy(field_at(target, f), field_at(source, f), n);
        }
    }
    return 1;
}

// Looks up a registered descriptor by class and version. Versions above 0x02005000 are brought
// down to it, so a newer caller gets the full layout, while lower versions need an exact match.
// The descriptor is shared, so the caller must not free it.
OBJSTORE_API const qzsStrcD* _QZSBDG(yvContext*, qzsSession* s, const char* cls, int32_t version) {
    if (!s || !cls) return nullptr;
    char key[300];
    std::snprintf(key, sizeof key, "%s.%ld", cls, static_cast<long>(std::min<int32_t>(version, 0x02005000)));
    qzsCacheEntry* e = cache_find(s->internal, cacheDescriptor, key);
    return e ? static_cast<const qzsStrcD*>(e->data) : nullptr;
}

// Fetches the catalog row of one class. The row passes to the caller, who frees it with _QZSMOF
// and the descriptor from structs_of. The result is the status of the fetch; whether there is a
// row is told by the pointer, which is null if none came.
OBJSTORE_API int _QZSCPS(yvContext* context, qzsSession* s, const char* cls, const char* owner, qzsPrsStrcDesc** row) {
    if (!s || !row || !cls) return qzsNullHandle;
    *row = nullptr;
    qzsQPred p[2] = {};
    qzsQDesc q{0, 0, p};
    switch (kind_of(s)) {
        case 1:
            q.qdnpreds = 2;
            // Without an explicit owner the session's own one is searched. Store files have no
            // owner, so there the name alone decides.
            _QZSQDS(context, &q, 1, "psstrcownerP", qzsCompareEqual, owner ? owner : s->owner, qzsTextP, qzsBooleanAnd);
            _QZSQDS(context, &q, 2, "psstrcnameP", qzsCompareEqual, cls, qzsTextP, qzsBooleanNone);
            break;
        case 2:
            q.qdnpreds = 1;
            _QZSQDS(context, &q, 1, "psstrcnameP", qzsCompareEqual, cls, qzsTextP, qzsBooleanNone);
            break;
        default:
            return neither(s);
    }
    qzsObjArray* a = nullptr;
    int rc = _QZSFET(context, s, "QZSSTRUCTS", &a, structs_of(s), &q);
    if (a && a->count) {
        *row = static_cast<qzsPrsStrcDesc*>(a->objects[0]);
        // The first row is kept and the others are freed. The array is then released by itself,
        // since _QZSMAF would take the kept row with it.
        for (uint32_t i = 1; i < a->count; ++i) _QZSMOF(context, s, a->objects[i], structs_of(s));
    }
    if (a) session_free(s, a);
    return rc;
}

// Tells whether a class exists, in two ways: a database gives the status of the catalog fetch, a
// store file gives the type id, with 0 for an unknown name. Callers should not expect exactly 1
// from a store file.
OBJSTORE_API int _QZSTFD(yvContext* context, qzsSession* s, const char* cls) {
    if (!s) return 0;
    switch (kind_of(s)) {
        case 1: {
            qzsPrsStrcDesc* row = nullptr;
            int rc = _QZSCPS(context, s, cls, nullptr, &row);
            if (row) _QZSMOF(context, s, row, &structs_db);
            return rc;
        }
        case 2:
            return s->file ? _QZRSSF(context, s->file, cls) : 0;
        default:
            return 0;
    }
}

// Fetches the field rows of a class in position order. The caller frees them with _QZSMAF and the
// descriptor from attribs_of.
OBJSTORE_API int _QZSCPF(yvContext* context, qzsSession* s, const char* cls, const char* owner, qzsObjArray** rows) {
    if (!s || !rows || !cls) return qzsNullHandle;
    qzsQPred p[2] = {};
    qzsQDesc q{0, 0, p};
    switch (kind_of(s)) {
        case 1:
            q.qdnpreds = 2;
            q.qdordrco = 3;  // by position
            _QZSQDS(context, &q, 1, "pdstrcownerP", qzsCompareEqual, owner ? owner : s->owner, qzsTextP, qzsBooleanAnd);
            _QZSQDS(context, &q, 2, "pdstrcnameP", qzsCompareEqual, cls, qzsTextP, qzsBooleanNone);
            break;
        case 2:
            q.qdnpreds = 1;  // the rows of a class come in position order: the position is their second key
            _QZSQDS(context, &q, 1, "pdstrcnameP", qzsCompareEqual, cls, qzsTextP, qzsBooleanNone);
            break;
        default:
            return neither(s);
    }
    return _QZSFET(context, s, "QZSATTRIBS", rows, attribs_of(s), &q);
}

namespace {

// The room a built field's value takes in the structure, and the alignment it needs there.
size_t built_size(const qzsFieldD& f) {
    // A text array takes at least one byte even if its length is 0. Types without a fixed width
    // take fdmaxl, with negative values counting as 0.
    if (type_code(f.fdtype) == codes::textarr) return static_cast<size_t>(std::max<int16_t>(f.fdmaxl, 1));
    size_t size = field_size(f.fdtype);
    return size ? size : static_cast<size_t>(std::max<int16_t>(f.fdmaxl, 0));
}
size_t built_alignment(const qzsFieldD& f) {
    return is_pointer_type(f.fdtype) || type_code(f.fdtype) == codes::real8 || type_code(f.fdtype) == codes::number ? 8
                                                                                                                    : 4;
}

// Turns a stored length into the fdmaxl of a built descriptor, whose meaning depends on the type.
// Text gains a byte for the terminator, so 30 becomes 31. Long and binary fields get the index of
// the field before them, so a field at index 2 takes its length from field 1, as data_length and
// set_data_length expect.
int16_t built_length(const qzsPrsDefn& r, int index) {
    switch (type_code(r.type)) {
        case codes::textarr:
        case codes::textp:
            return static_cast<int16_t>(r.maxlen + 1);
        case codes::binp:
        case codes::ltextp:
        case codes::lbinp:
            return static_cast<int16_t>(index - 1);  // the preceding field holds the length
        case codes::datep:
            return 18;
        default:
            return static_cast<int16_t>(r.maxlen);
    }
}

}  // namespace

// Builds a descriptor from the catalog rows of a class. Header, field table, class name and field
// names share one block, so _QZSCBF can free the result in one call and nothing in it refers to
// the fetched rows.
OBJSTORE_API int _QZSCBD(yvContext* context, qzsSession* s, const char* cls, const char* owner, qzsStrcD** out) {
    if (!s || !out || !cls) return qzsNullHandle;
    *out = nullptr;
    qzsPrsStrcDesc* head = nullptr;
    int rc = _QZSCPS(context, s, cls, owner, &head);
    // A fetch that succeeds without a row means that the class does not exist.
    if (rc != 1 || !head) return rc == 1 ? qzsNotFound : rc;
    qzsObjArray* rows = nullptr;
    rc = _QZSCPF(context, s, cls, owner, &rows);
    uint32_t n = rc == 1 && rows ? rows->count : 0;
    // The fetched rows are given back on each way out from here on. The lambda captures by
    // reference, so it sees rows as the fetch left it.
    auto release_rows = [&] {
        _QZSMOF(context, s, head, structs_of(s));
        if (rows) _QZSMAF(context, s, rows, attribs_of(s));
    };
    if (rc != 1) {
        release_rows();
        return rc;
    }
    // The class row records how many fields the class has. A different number of field rows means
    // an incomplete definition, and no descriptor is built from it.
    if (head->nflds != n) {
        char line[128];
        std::snprintf(line, sizeof line, "qzscbd: structure should contain %d fields - fetched %d\n", head->nflds,
                      static_cast<int>(n));
        _QZUTLP(line);
        release_rows();
        return 0;
    }
    // The table gets at least 16 places: a class of 3 fields leaves 13 zeroed ones behind its own.
    uint32_t room = std::max<uint32_t>(n, 16);
    size_t bytes = sizeof(qzsStrcD) + room * sizeof(qzsFieldD) + std::strlen(cls) + 1;
    for (uint32_t i = 0; i < n; ++i) {
        auto* r = static_cast<qzsPrsDefn*>(rows->objects[i]);
        // A null field name counts as one byte here and is copied as an empty text below. The two
        // loops have to agree on that, or the names would run past the block.
        bytes += (r->fname ? std::strlen(r->fname) : 0) + 1;
    }
    auto* block = static_cast<uint8_t*>(session_alloc(s, bytes));
    if (!block) {
        release_rows();
        return qzsNoMemory;
    }
    std::memset(block, 0, bytes);
    auto* d = reinterpret_cast<qzsStrcD*>(block);
    auto* fields = reinterpret_cast<qzsFieldD*>(block + sizeof(qzsStrcD));
    char* text = reinterpret_cast<char*>(fields + room);
    std::strcpy(text, cls);
    d->sdnameP = text;
    text += std::strlen(cls) + 1;
    // Offsets follow the machine's alignment, so that a C structure of the same members matches the descriptor.
    size_t offset = 0;
    for (uint32_t i = 0; i < n; ++i) {
        auto* r = static_cast<qzsPrsDefn*>(rows->objects[i]);
        std::strcpy(text, r->fname ? r->fname : "");
        fields[i].fdnameP = text;
        text += std::strlen(text) + 1;
        fields[i].fdtype = r->type;
        fields[i].fdmaxl = built_length(*r, static_cast<int>(i));
        fields[i].fdmask = r->mask;
        fields[i].fdflag = r->flag;
        size_t align = built_alignment(fields[i]);
        // Rounds up to the field's alignment. For a two-byte number, a text pointer and a
        // four-byte number the offsets come out as 0, 8 and 16: the first field ends at 4, the
        // pointer moves on to 8, and the third ends at 20.
        offset = (offset + align - 1) / align * align;
        fields[i].fdoffs = static_cast<uint16_t>(offset);
        // Fields advance in steps of 4, so a two-byte number takes 4 and a text array of 31 takes
        // 32.
        offset += (built_size(fields[i]) + 3) / 4 * 4;
    }
    d->sdnflds = static_cast<int16_t>(n);
    // The size is rounded to 8, so that a pointer field stays aligned in each element of an array
    // of such structures: an end at 20 gives 24.
    d->sdnbytes = static_cast<int16_t>((offset + 7) / 8 * 8);
    d->sdfldP = fields;
    release_rows();
    *out = d;
    return 1;
}

// Frees a descriptor built by _QZSCBD, names and field table included, as they lie in the same
// block. A registered descriptor from _QZSBDG must not be passed here.
OBJSTORE_API int _QZSCBF(yvContext*, qzsSession* s, qzsStrcD* desc) {
    if (s) session_free(s, desc);
    return 1;
}

// Fills a catalog row from a field descriptor, the reverse of what _QZSCBD reads. The texts are
// borrowed and the length is taken over as it stands. The owner is not touched, so the caller sets
// it, as create_file_class does.
OBJSTORE_API uint32_t _QZSCPD(yvContext*, qzsSession*, const char* cls, const qzsFieldD* field, int position,
                              qzsPrsDefn* row) {
    if (!field || !row) return 0;
    row->clsname = const_cast<char*>(cls);
    row->relpos = static_cast<uint16_t>(position);
    row->fname = const_cast<char*>(field->fdnameP);
    row->type = field->fdtype;
    row->maxlen = static_cast<uint16_t>(field->fdmaxl);
    row->mask = field->fdmask;
    row->flag = field->fdflag;
    return field->fdflag;
}

// --- repack --------------------------------------------------------------------------------------------------------

OBJSTORE_API int _QZSRPK(yvContext* context, const char* source_name, const char* target_name) {
    if (!source_name || !target_name) return qzsNullHandle;
    // Paired with _QZITRM on each way out below, after the files opened in between have been
    // closed.
    _QZIINI(context, 1);
    qziFile* source = _QZROPN(context, source_name, "PLAIN", "rxn", nullptr);
    if (!source) {
        _QZITRM(context);
        return 0;
    }
    // The new store repeats the source's kind, its rule on duplicates and its shadowing, so that
    // the entries meet the same conditions in the target.
    int rc = _QZICRE(context, target_name, "PLAIN", source->letter == 'r' ? 1 : 2, source->duplicates == 1 ? 1 : 0,
                     source->shadowing ? 1 : 0, 0, 999, nullptr);
    if (rc != 1) {
        _QZRCLS(context, source);
        _QZITRM(context);
        return rc;
    }
    qziFile* target = _QZROPN(context, target_name, "PLAIN", "wxn", nullptr);
    if (!target) {
        _QZRCLS(context, source);
        _QZITRM(context);
        return 0;
    }
    if (source->letter == 'R') {
        // The caller's own records: the tree's plain order of texts, as their owner opens them.
        for (qziFile* file : {source, target}) {
            // Both files must have the same order before the first entry is read, because the
            // target places what it receives by its own compare function.
            file->compare = _QZIRCM;
            file->cut_separator = nullptr;
            file->order_word = nullptr;
            file->dump = _QZIRDM;
        }
    }
    _QZIPKS(context, target);
    // Every entry, long-field pages included, goes over in index order.
    std::vector<uint8_t> entry(2014);
    int status = _QZIFST(context, source);
    if (status == 1) {
        // The status that ends this loop tells why it ended: qzsAllPinned is the normal end of the
        // source and is turned into 1 below, while other values stay as failures.
        while ((status = _QZINXT(context, source, entry.data())) == 1) {
            if (source->letter == 'r' && entry[6] == qzrTypeLongFields) {
                // A long field is read whole and written again under its id: its pages are the target's own.
                int32_t id = _QZRGRF(context, entry.data() + 6, 0);
                int32_t length = _QZRLEN(context, source, id);
                // A long field whose length cannot be read is reported and left out, and the copy
                // goes on with the next entry.
                if (length < 0) {
                    char line[96];
                    std::snprintf(line, sizeof line, "qzsrpk: Int.Error:lfidval=%ld, len=%ld\n", static_cast<long>(id),
                                  static_cast<long>(length));
                    _QZUTLP(line);
                    continue;
                }
                std::vector<uint8_t> piece(16320);
                // Copies in pieces of 16320 bytes: a field of 40000 goes over as 16320, 16320 and
                // 7360. The test for offset 0 lets an empty field through once, so that it is
                // written with no bytes and exists in the target too.
                for (int32_t offset = 0; status == 1 && (offset < length || offset == 0); offset += 16320) {
                    int32_t n = std::min<int32_t>(16320, length - offset);
                    status = n > 0 ? _QZRLRD(context, source, id, offset, n, piece.data()) : 1;
                    if (status == 1) status = _QZRLWR(context, target, id, offset, n, piece.data());
                    if (length == 0) break;
                }
            } else {
                status = _QZIINS(context, target, entry.data());
            }
            // The first entry that fails is dumped and ends the copy; neither the header values
            // nor the commit below follow then.
            if (status != 1) {
                _QZUTXR(context, entry.data());
                break;
            }
        }
        if (status == qzsAllPinned) status = 1;  // the end of the source
    } else if (status == qzsAllPinned || status == qzsNotFound) {
        status = 1;  // an empty store
    }
    // The header values are set before the commit, so that they become permanent together with the
    // entries.
    if (status == 1) {
        // The copy goes on from where the source left off: ids handed out there are never handed out again.
        target->header.next_object = source->header.next_object;
        target->header.next_class = source->header.next_class;
        target->header.shadowing = source->header.shadowing;
        target->header.creator = source->header.creator;
        status = _QZICMT(context, target);
    }
    // The close of the target can still fail, and its result replaces a success. The close of the
    // source, which was just read, does not affect the status.
    int closed_t = _QZRCLS(context, target);
    _QZRCLS(context, source);
    _QZITRM(context);
    if (status == 1 && closed_t != 1) status = closed_t;
    return status;
}
