// Chained hash tables whose chains run through a pointer field inside the caller's entries. The table owns only
// its bucket array; insertion, lookup and removal allocate nothing.
#include "heap.h"

#include <cstring>

// Links caller-owned entries into chains through a pointer field at link_offset, and itself keeps
// little more than a count and the chain heads. The hash callback picks the bucket and the compare
// callback, answering 0 for a match, decides within the chain; both must stay consistent for a key
// while its entry is in the table. Each table holds one use of the heap from create to destroy.
// The exported functions check pointers for null before calling the inner ones.
struct yvHashTable {
    std::size_t count;
    std::size_t bucket_count;
    std::size_t link_offset;
    yvHashFunction hash;
    yvHashCompare compare;
    void** buckets;
};

namespace suppkit::hashing {
namespace {

// Entries need not align their link field, so it is copied rather than dereferenced.
void* next_of(const yvHashTable& table, const void* entry) {
    void* next;
    std::memcpy(&next, static_cast<const char*>(entry) + table.link_offset, sizeof next);
    return next;
}

void set_next(const yvHashTable& table, void* entry, void* next) {
    std::memcpy(static_cast<char*>(entry) + table.link_offset, &next, sizeof next);
}

/// The chain head of the key's bucket; null when the hash callback answers a bucket the table does not have.
void** bucket_of(yvContext* context, const yvHashTable& table, const void* key) {
    std::size_t bucket = table.hash(context, key);
    return bucket < table.bucket_count ? &table.buckets[bucket] : nullptr;
}

}  // namespace

yvHashTable* create(yvContext* context, std::size_t buckets, std::size_t link_offset, yvHashFunction hash,
                    yvHashCompare compare) {
    if (heap::start(context) != 0) return nullptr;
    yvHashTable* table = nullptr;
    if (buckets && hash && compare) table = heap::make<yvHashTable>(context);
    // A missing argument or a failed allocation leaves `array` null, so one branch undoes them
    // all, including the heap use taken above.
    void** array = table ? heap::make_array<void*>(context, buckets) : nullptr;
    if (!array) {
        heap::destroy(context, table);
        heap::stop(context);
        return nullptr;
    }
    *table = {0, buckets, link_offset, hash, compare, array};
    return table;
}

// Entries are left alone, as they belong to the caller. The heap use goes last because the table
// lives in that heap.
void destroy(yvContext* context, yvHashTable* table) {
    heap::release(context, table->buckets);
    heap::destroy(context, table);
    heap::stop(context);
}

// The new entry goes to the front, ahead of older ones with the same key. It must not be in the
// table already, since its link field is overwritten. A bucket out of range leaves the table as it
// was.
void insert(yvContext* context, yvHashTable& table, const void* key, void* entry) {
    void** head = bucket_of(context, table, key);
    if (!head) return;
    set_next(table, entry, *head);
    *head = entry;
    ++table.count;
}

/// The most recently inserted entry with the key, or null; `previous` is the entry before it in its chain.
void* find(yvContext* context, yvHashTable& table, const void* key, void** previous) {
    *previous = nullptr;
    void** head = bucket_of(context, table, key);
    for (void* entry = head ? *head : nullptr; entry; entry = next_of(table, entry)) {
        if (table.compare(context, key, entry) == 0) return entry;
        *previous = entry;
    }
    return nullptr;
}

// Takes out only the newest entry with the key, so an older one shows again; the entry's memory
// stays with the caller.
void remove(yvContext* context, yvHashTable& table, const void* key) {
    void* previous;
    void* entry = find(context, table, key, &previous);
    if (!entry) return;
    // Without a predecessor the entry heads its chain. bucket_of is not null there, because find
    // has just reached the entry through it.
    if (previous)
        set_next(table, previous, next_of(table, entry));
    else
        *bucket_of(context, table, key) = next_of(table, entry);
    --table.count;
}

// `key` must be the entry's own: at the chain's end its hash tells from which bucket the search
// goes on.
void* next(yvContext* context, const yvHashTable& table, const void* entry, const void* key) {
    if (void* successor = next_of(table, entry)) return successor;
    std::size_t home = table.hash(context, key);
    if (home >= table.bucket_count) return nullptr;
    for (std::size_t step = 1; step < table.bucket_count; ++step) {
        // With 4 buckets and home 2 the steps look at 3, 0 and 1.
        std::size_t bucket = (home + step) % table.bucket_count;
        if (table.buckets[bucket]) return table.buckets[bucket];
    }
    return nullptr;
}

void* first(const yvHashTable& table) {
    for (std::size_t bucket = 0; bucket < table.bucket_count; ++bucket)
        if (table.buckets[bucket]) return table.buckets[bucket];
    return nullptr;
}

}  // namespace suppkit::hashing

using namespace suppkit;

SUPPKIT_API yvHashTable* _YVHAC(yvContext* context, size_t buckets, size_t link_offset, yvHashFunction hash,
                                yvHashCompare compare) {
    return hashing::create(context, buckets, link_offset, hash, compare);
}

SUPPKIT_API void _YVHAD(yvContext* context, yvHashTable* table) {
    if (table) hashing::destroy(context, table);
}

// A null key is passed on to the hash callback here, while lookup and removal refuse it.
SUPPKIT_API void _YVHAIN(yvContext* context, yvHashTable* table, const void* key, void* entry) {
    if (table && entry) hashing::insert(context, *table, key, entry);
}

SUPPKIT_API void* _YVHALK(yvContext* context, yvHashTable* table, const void* key) {
    void* previous;
    return table && key ? hashing::find(context, *table, key, &previous) : nullptr;
}

SUPPKIT_API void _YVHARE(yvContext* context, yvHashTable* table, const void* key) {
    if (table && key) hashing::remove(context, *table, key);
}

SUPPKIT_API size_t _YVHASZ(yvContext*, yvHashTable* table) {
    return table ? table->count : 0;
}

SUPPKIT_API void* _YVHAGFT(yvContext*, yvHashTable* table) {
    return table ? hashing::first(*table) : nullptr;
}

SUPPKIT_API void* _YVHAGNX(yvContext* context, yvHashTable* table, const void* entry, const void* key) {
    return table && entry ? hashing::next(context, *table, entry, key) : nullptr;
}
