// The index-file layer's records: the per-context layer (buffer pool, shadow file), the open-file handle, and
// the page services that the B-tree, the record layer and long fields use.
#pragma once

#include <objstore/objstore.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "format.h"
#include "storage.h"

namespace objstore {

constexpr int32_t root_offset = 4096;
constexpr int32_t no_page = -1;
constexpr int32_t long_page_mark = -44;
constexpr int32_t free_page_mark = -22;
constexpr size_t pool_pages = 32768;            // at most 128 MB of pages shared by a context's files, taken as needed
constexpr size_t first_pool_pages = 256;        // the pages a pool starts with
constexpr size_t shadow_limit = 2047;           // shadow-file slots in use at once
constexpr int32_t largest_offset = 0x7FFFF000;  // the last page a 32-bit signed offset can address

// Entries are at least 8 bytes long, so a page's area holds no more than this many.
constexpr size_t most_entries = qziAreaSize / 8 + 1;
// A record with an order word holds at least one 4-byte value after its directory, 16 bytes of entry in all, so
// a page of such records holds no more than this many; a page with more entries keeps no words.
constexpr size_t most_word_entries = qziAreaSize / 16;

/// An entry's order word (see OrderWord); `group` 0 means none.
constexpr uint16_t no_order_group = 0;

// What a search reads of a slot lies in its first 64 bytes, so that a page costs one cache line beside its own
// and its entry positions, whose place is known from the slot's address alone.
struct alignas(64) Slot {
    qziFile* owner = nullptr;
    uint16_t starts_count = 0;              // the number of entry positions in `starts` when they are known
    uint16_t words_group = no_order_group;  // the order group of every entry, when `words` holds their words
    uint64_t version = 0;                   // a new number from the layer whenever the page changes or is read in
    uint64_t checked_under = 0;             // the version of the parent whose separators this version was found between
    int32_t offset = no_page;
    uint32_t uses = 0;
    uint16_t index = 0;       // its place in the pool (at most pool_pages)
    int16_t checked_at = -1;  // the parent's entry position that led to this version when it was checked
    bool dirty = false;
    int8_t pins = 0;
    bool shadow = false;
    bool starts_known = false;  // `starts` holds the page's entry positions; cleared whenever the page changes
    uint8_t page[4096];
    // The store file holds this page as it was, but for bytes 0-15 and the bytes [changed_from, changed_to): the
    // page was read in from the store (not the shadow file) or committed since, and changed only by inserts of
    // entries. A commit's journal then keeps only those bytes.
    bool tracked = false;
    uint16_t changed_from = 4096, changed_to = 0;
    uint16_t starts[most_entries];
    uint32_t words[most_word_entries];  // the entries' order words, in the order of `starts`
};
static_assert(pool_pages <= 65536, "a slot's index is 16 bits, as in its page");

struct ShadowFile {
    std::unique_ptr<Storage> storage;
    struct Entry {
        qziFile* owner;
        int32_t offset;
    };
    std::vector<Entry> entries;  // position i holds its page at byte i * 4096; owner null when freed
    std::vector<uint32_t> free_entries;
    std::unordered_map<uint64_t, uint32_t> where;
    size_t in_use = 0;
};

struct Layer {
    qziLayer record{1, 1};  // first, so that the context slot's address is the record's (see objstore.h)
    int uses = 0;
    size_t hand = 0;
    std::vector<std::unique_ptr<Slot>> slots;
    size_t capacity = 0;           // the most slots the pool grows to
    std::vector<uint32_t> unused;  // slots that lost their owner (some may have found another since)
    std::unique_ptr<ShadowFile> shadow;
    alignas(8) uint8_t buffer[4096];       // conversion buffer
    std::vector<uint8_t> journal_records;  // a commit's journal records, kept for the copy into the store
    std::vector<uint8_t> journal_staging;  // a batch of them in the journal's form, as it is written
    std::string temp_dir;
    uint32_t next_serial = 1;
    uint64_t versions = 0;  // the last page version handed out
};

struct Cursor {
    qziFile* file;
    int16_t level;
    void* caller_value;
    std::array<int32_t, qziLevels> offsets;
    std::array<int16_t, qziLevels> positions;
};

/// An index entry copied out of its page in leaf form (child -1), so that it can still be compared as a key
/// once the page has left the pool.
struct KeptEntry {
    size_t size = 0;  // 0: none kept
    alignas(8) uint8_t bytes[qziAreaSize + 8];
    bool empty() const { return size == 0; }
    void clear() { size = 0; }
    const uint8_t* data() const { return bytes; }
};

/// An entry's order word: false when it has none, else its group and word, such that two entries of one group
/// whose words differ compare as their words do (the larger sorts after), whatever else they hold. A search
/// then orders most entries by a word kept beside the page instead of by the compare.
using OrderWord = bool (*)(const uint8_t* entry, uint16_t* group, uint32_t* word);

/// Cuts a separator (an index entry) to its first `values` values; false when it has no more than that or the
/// file's records may not be cut to so few.
using CutSeparator = bool (*)(yvContext* context, uint8_t* separator, size_t values);

struct PathLevel {
    int32_t offset = 0;
    int16_t position = -1;
};

}  // namespace objstore

struct qziFile {
    qziFile* self = nullptr;
    uint32_t serial = 0;
    std::unique_ptr<objstore::Storage> storage;
    bool compound = false;
    int level = 0;
    int traversal = 1;
    qziCompare compare = nullptr;
    objstore::CutSeparator cut_separator = nullptr;
    objstore::OrderWord order_word = nullptr;
    qziRecordDump dump = nullptr;
    qzsMemory memory{};
    char letter = 'R';
    uint8_t duplicates = 0;  // 1: equal keys refused
    uint8_t mode = 1;        // 1 read-only, 3 read-write
    bool shadow_pending = false;
    bool shadowing = false;
    bool pack = false;
    std::string name;
    std::string journal;
    std::unique_ptr<objstore::Storage> journal_file;  // kept open from one commit to the next
    // The pool slot of each page of the file that is in the pool, by page number (offset / 4096): the slot's
    // index plus one, 0 when the page is not there. A flat table, since every step of a lookup asks it.
    std::vector<uint32_t> page_slots;
    objstore::Cursor* cursors[qziCursors] = {};
    objstore::PathLevel path[qziLevels];
    uint8_t* current = nullptr;
    objstore::Header header;
    bool applying = false;  // a commit stands in the journal but is not yet all in the store
    uint32_t file_version = 0;
    uint32_t code_version = 0;
    int insert_status = 1;
    objstore::KeptEntry previous;  // the last entry a walk passed: the next must not sort before it
    objstore::KeptEntry lower;     // the separators around the page a search reached
    objstore::KeptEntry upper;
    objstore::KeptEntry probe;  // room for an entry compared as a key
};

namespace objstore {

Layer* layer_of(yvContext* context);
/// Pages that the pool of the next first start of a context's layer grows to (at least 16). Process-wide, so that
/// tests can run the store with a pool small enough to make it evict and shadow pages.
void set_pool_pages(size_t pages);
inline uint64_t page_key(const qziFile* file, int32_t offset) {
    return (uint64_t{file->serial} << 32) | static_cast<uint32_t>(offset);
}

// Page services; every page pointer stays valid while its slot is pinned or until the next page request.
uint8_t* get_page(yvContext* context, qziFile* file, int32_t offset, char kind, int* status = nullptr);
uint8_t* get_tree_page(yvContext* context, qziFile* file, int32_t offset, int* status = nullptr);
uint8_t* new_page(yvContext* context, qziFile* file, int32_t offset, char kind);
Slot* slot_of(yvContext* context, const uint8_t* page);
/// The pool slot that holds the file's page at `offset`, counted as a use of it (as a hit of get_page is); -1 when
/// the page is not in the pool.
int pooled_slot(yvContext* context, const qziFile* file, int32_t offset);
void mark_dirty(yvContext* context, uint8_t* page);
/// Marks a pool page dirty after an entry of `size` bytes went in at byte `position` of its area; the entry
/// positions known for the page are brought up to date rather than forgotten.
void mark_inserted(yvContext* context, uint8_t* page, size_t position, size_t size);
/// The byte positions of the entries of a pool page's area, in order; kept with the slot until the page changes.
/// `count` receives their number. Stays valid until the page changes or the next page request.
const uint16_t* entry_starts(yvContext* context, const uint8_t* page, size_t* count);
/// The order words of a pool page's entries, in the order of entry_starts, when every entry has one and all are of
/// one group; null otherwise. `group` receives their group. Valid as long as entry_starts' answer.
const uint32_t* entry_words(yvContext* context, const uint8_t* page, uint16_t* group);
/// A pool page's version (see Slot), 0 for a page outside the pool.
uint64_t page_version(yvContext* context, const uint8_t* page);
/// True when this version of the page was found between the separators at `position` of the parent page of
/// version `parent`; a search that comes the same way again needs no second look.
bool bounds_checked(yvContext* context, const uint8_t* page, uint64_t parent, int16_t position);
void note_bounds_checked(yvContext* context, const uint8_t* page, uint64_t parent, int16_t position);
void pin(yvContext* context, uint8_t* page);
void unpin(yvContext* context, uint8_t* page);
/// Offset for a new page: from the free list, else the end of the file; a negative status when none.
int32_t new_page_offset(yvContext* context, qziFile* file);
int free_page(yvContext* context, qziFile* file, uint8_t* page);
int rollback(yvContext* context, qziFile* file);
int flush(yvContext* context, qziFile* file);
qziFile* open_file(yvContext* context, const char* name, const char* kind, const char* mode, const char* shadowing,
                   const qzsMemory* memory);
/// The sum that journals of the second and the current form carry, over `size` bytes.
uint64_t journal_sum(const uint8_t* data, size_t size);
/// Clears and removes the journal beside a store that is being replaced: 1, or qzsStorageFailed.
int discard_journal(const std::string& store_name);
int create_file(yvContext* context, const char* name, const char* kind, char letter, int no_duplicates, int shadowing,
                int logging, uint32_t creator);
inline bool live(const qziFile* file) {
    return file && file->self == file;
}

// Tree operations used by the record layer and long fields.
int32_t search(yvContext* context, qziFile* file, const uint8_t* key, bool stop_at_match);
uint8_t* find(yvContext* context, qziFile* file, const uint8_t* key);
uint8_t* seek(yvContext* context, qziFile* file, const uint8_t* key);
uint8_t* next_entry(yvContext* context, qziFile* file);
uint8_t* next_record(yvContext* context, qziFile* file);
int delete_one(yvContext* context, qziFile* file, const uint8_t* key);
int delete_all(yvContext* context, qziFile* file, const uint8_t* key);
int position_first(yvContext* context, qziFile* file);

}  // namespace objstore
