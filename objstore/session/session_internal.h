// The session record and the helpers shared by the session layer and the database back end.
#pragma once

#include <objstore/session.h>

#include "src/type_codes.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace qzs {
struct Database;  // database/backend.h
}

/// One entry of a session cache: class number, key text, value and data.
struct qzsCacheEntry {
    qzsCacheEntry* chain;  // kept by the hash table
    qzsCacheEntry* next;
    qzsCacheEntry* previous;
    uint32_t cls;
    char* key;
    uint32_t value;
    uint32_t value2;
    void* data;
};

struct qzsSession {
    qzsSession* self = nullptr;
    yvContext* context = nullptr;
    uint32_t kind = 0;
    int reuse = 0;
    char owner[32] = "NONE";
    uint32_t app_id = 999;
    qziFile* file = nullptr;
    yvHashTable* internal = nullptr;
    qzsCacheEntry* internal_list = nullptr;
    yvHashTable* names = nullptr;
    qzsCacheEntry* names_list = nullptr;
    uint16_t work_size = 20000;
    int16_t array_size = 1;
    int16_t err_code = 1;
    int16_t err_sub = 0;
    char err_msg[256] = {};
    void* mem_user = nullptr;
    qzsAllocate allocate = nullptr;
    qzsReallocate reallocate = nullptr;
    qzsRelease release = nullptr;
    qzsLockFn lock = nullptr;
    qzsLockFn unlock = nullptr;
    uint32_t value_a = 0, value_b = 0;
    uint32_t file_version = 0, code_version = 0, threshold = 0x02300000;
    const qzbTable* table = nullptr;
    qzs::Database* db = nullptr;
    bool charsets_started = false;                 // this session holds a reference on the character-set service
    void* charset_allocator = nullptr;             // what the service allocates through, when this session started it
    std::vector<std::unique_ptr<uint8_t[]>> kept;  // what the session's name tables point to
};

namespace qzs {

enum {
    cacheTypeId = 1,
    cacheArrayFetch = 100,
    cacheArrayInsert = 101,
    cacheSequence = 102,
    cacheArrayDelete = 103,
    cacheDescriptor = 110,
};

namespace codes = objstore::codes;
inline int type_code(uint16_t type) {
    return codes::of(type);
}
bool is_pointer_type(uint16_t type);
/// Bytes a field of this type takes inside a structure.
size_t field_size(uint16_t type);
inline uint8_t* field_at(void* object, const qzsFieldD& f) {
    return static_cast<uint8_t*>(object) + f.fdoffs;
}
inline const uint8_t* field_at(const void* object, const qzsFieldD& f) {
    return static_cast<const uint8_t*>(object) + f.fdoffs;
}
inline void* get_pointer(const void* object, const qzsFieldD& f) {
    void* p;
    std::memcpy(&p, field_at(object, f), sizeof p);
    return p;
}
inline void set_pointer(void* object, const qzsFieldD& f, const void* p) {
    std::memcpy(field_at(object, f), &p, sizeof p);
}
/// Bytes of data a pointer field's block holds (binP, ltextP, lbinP from the length field).
int32_t data_length(const qzsStrcD* desc, const void* object, int field);
/// Stores a length into the length field of a binP, ltextP or lbinP field.
void set_data_length(const qzsStrcD* desc, void* object, int field, int32_t length);
/// Clears a non-pointer field as a NULL value reads.
void clear_field(void* object, const qzsFieldD& f);

void* session_alloc(qzsSession* s, size_t size);
void session_free(qzsSession* s, void* block);
qzsObjArray* new_array(qzsSession* s, uint32_t capacity);
qzsObjArray* grow_array(qzsSession* s, qzsObjArray* array, uint32_t capacity);

void set_error(qzsSession* s, int code, int sub, const char* message);

qzsCacheEntry* cache_find(yvHashTable* table, uint32_t cls, const char* key);
qzsCacheEntry* cache_add(qzsSession* s, yvHashTable* table, qzsCacheEntry** list, uint32_t cls, const char* key,
                         uint32_t value, void* data);
int cache_remove(yvHashTable* table, qzsCacheEntry** list, uint32_t cls, const char* key);

/// Frees a kept catalog answer (internal cache classes 104 to 107).
void free_catalog_entry(yvContext* context, qzsCacheEntry* entry);

/// True for a name the back ends may write into SQL: letters, digits, '_', '$', '#', one optional dot.
bool is_identifier(const char* name);
/// True when the texts are equal without regard to the case of A-Z (the same in every locale).
inline bool same_ignoring_case(const char* a, const char* b, size_t limit = SIZE_MAX) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < limit; ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
        if (!a[i]) return true;
    }
    return true;
}

}  // namespace qzs
