// The resource directory and the node-name table of a resource file: their long fields, their tables in memory,
// and the directory operations (list, find, create, destroy, rename, content, description).
#include <cstring>
#include <unordered_set>

#include "internal.h"

using namespace defkit;

namespace {

// These byte values are the stored format of the directory field, so changing one makes existing
// files unreadable. After the field's first four bytes, each entry is written as a start byte,
// tagged items and an end byte. A text item is its tag followed by characters and a NUL, and a
// number item is its tag followed by four bytes, high byte first.
enum : uint8_t {
    entry_start = 0x00,
    entry_end = 0x01,
    item_name = 0x02,
    item_type = 0x03,
    item_description = 0x04,
    item_content = 0x05,
    item_serial = 0x06,
    item_strings = 0x07,
};

// The largest entry as write_directory encodes it: start and end bytes (2), name and type with tag
// and NUL (33 each), description (81) and three tagged numbers (5 each), 164 in all. Widening a
// DirEntry text or adding an item must raise this, because load_directory relies on it to keep a
// whole entry in its buffer.
constexpr size_t max_entry_bytes = 164;
constexpr size_t write_buffer = max_entry_bytes * 128;
constexpr size_t max_description = 79;
constexpr size_t max_listing = 400;

// The two 16-bit hashes are joined with OR, so swapping name and type gives the same bucket and
// unlike pairs may share one. Lookups therefore still compare both texts. Callers must pass names
// already cut, as the stored entry was filed under its cut name.
size_t bucket_of(std::string_view name, std::string_view type) {
    return size_t(name_hash(name) | name_hash(type)) % directory_buckets;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24)), out.push_back(uint8_t(v >> 16)), out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The closing NUL is stored too, since decode_entry finds the end of a text by it. An empty text
// thus takes two bytes, the tag and the NUL.
void put_text(std::vector<uint8_t>& out, uint8_t item, const char* text) {
    out.push_back(item);
    out.insert(out.end(), text, text + std::strlen(text) + 1);
}

// Zero-filling first guarantees a closing NUL and leaves nothing of a longer earlier text behind.
// At most capacity - 1 characters are kept, so capacity must be at least 1.
void copy_name(char* to, std::string_view from, size_t capacity) {
    std::memset(to, 0, capacity);
    std::memcpy(to, from.data(), std::min(from.size(), capacity - 1));
}

// Visits bucket by bucket, and within a bucket from the latest added entry to the earliest. The
// visitor gets the entry itself and must not erase it, as the loop still needs it to step on.
template <typename Visit>
void for_each_entry(kazFile* file, Visit&& visit) {
    for (auto& bucket : file->directory)
        for (DirEntry& entry : bucket) visit(entry);
}

/// Writes `bytes` into the long field in pieces cut at the given boundaries; stops at the first failure.
int write_field(yvContext* context, kazFile* file, int32_t field, const std::vector<uint8_t>& bytes,
                const std::vector<size_t>& boundaries) {
    // `written` is both the count of bytes already stored and the offset of the next piece. The
    // result is 0 on success, -1 when the store answers qzsNullHandle and 1 for other failures; no
    // error is pushed here.
    size_t written = 0;
    for (size_t i = 0; i < boundaries.size(); ++i) {
        size_t end = boundaries[i];
        bool last = i + 1 == boundaries.size();
        // A piece is held back for as long as the next boundary still fits the buffer. With
        // entries of 164 bytes the first piece ends after 127 of them: 4 + 127 * 164 = 20832 fits
        // in 20992, while one more would make 20996. Later pieces take 128 entries each.
        if (!last && boundaries[i + 1] - written <= write_buffer) continue;
        if (end == written) continue;
        int status =
            _QZRLWR(context, file->store, field, int32_t(written), int32_t(end - written), bytes.data() + written);
        if (status != 1) return status == qzsNullHandle ? -1 : 1;
        written = end;
    }
    return 0;
}

/// Reads a whole long field of at most `limit` bytes; 0 and an empty field when it is absent.
int read_field(yvContext* context, kazFile* file, int32_t field, size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    int32_t length = _QZRLEN(context, file->store, field);
    if (length == qzsNotFound || length == 0) return 0;
    if (length < 0) return store_failed(context, length), 1;
    // The stored length is checked before the buffer is sized from it, so a damaged length cannot
    // demand a huge allocation.
    if (size_t(length) > limit) return store_failed(context, qzsDamaged), 1;
    bytes.resize(size_t(length));
    int status = _QZRLRD(context, file->store, field, 0, length, bytes.data());
    if (status != 1) return store_failed(context, status), 1;
    return 0;
}

/// Decodes one directory entry that starts at `at` (after its start byte); false when it is malformed.
bool decode_entry(const std::vector<uint8_t>& bytes, size_t& at, DirEntry& entry) {
    auto text = [&](char* to, size_t capacity) {
        const uint8_t* begin = bytes.data() + at;
        const void* nul = std::memchr(begin, 0, bytes.size() - at);
        if (!nul) return false;
        size_t length = size_t(static_cast<const uint8_t*>(nul) - begin);
        // A text that fills the whole capacity is refused rather than cut, because its NUL would
        // not fit: 31 characters are the most for a name, 79 for a description.
        if (length >= capacity) return false;
        std::memset(to, 0, capacity);
        std::memcpy(to, begin, length);
        at += length + 1;
        return true;
    };
    auto number = [&](uint32_t& to) {
        // `at` never passes the end of the bytes, so this subtraction cannot wrap around.
        if (bytes.size() - at < 4) return false;
        to = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        at += 4;
        return true;
    };
    while (at < bytes.size()) {
        uint8_t item = bytes[at++];
        uint32_t value;
        switch (item) {
            case entry_end:
                return true;
            case item_name:
                if (!text(entry.name, sizeof entry.name)) return false;
                break;
            case item_type:
                if (!text(entry.type, sizeof entry.type)) return false;
                break;
            case item_description:
                if (!text(entry.description, sizeof entry.description)) return false;
                break;
            case item_content:
                if (!number(value)) return false;
                entry.content = int32_t(value);
                break;
            case item_serial:
                if (!number(entry.serial)) return false;
                break;
            case item_strings:
                if (!number(entry.strings)) return false;
                break;
            default:
                break;  // other bytes between the start and the end are skipped
        }
    }
    return false;
}

}  // namespace

namespace defkit {

// Reads at most `limit` characters, so a longer text is cut without being scanned to its end, and
// null becomes an empty name. The view points into the caller's text and owns nothing.
std::string_view cut_name(const char* text, size_t limit) {
    if (!text) return {};
    return std::string_view(text, strnlen(text, limit));
}

// Both names must have been through cut_name: a stored name has at most 31 characters, so a longer
// one would never match. The result points into a std::list node and stays valid while other
// entries come and go, until this entry is erased or the directory is cleared.
DirEntry* find_entry(kazFile* file, std::string_view name, std::string_view type) {
    for (DirEntry& entry : file->directory[bucket_of(name, type)])
        if (name == entry.name && type == entry.type) return &entry;
    return nullptr;
}

void clear_directory(kazFile* file) {
    for (auto& bucket : file->directory) bucket.clear();
    file->entry_count = 0;
}

// An absent or empty field is a valid empty directory. Otherwise the field starts with next_serial
// in four bytes, and entries follow until the length is used up or a byte other than entry_start
// appears. Refused input leaves the directory empty, not half loaded.
int load_directory(yvContext* context, kazFile* file) {
    return guarded(context, 1, [&] {
        clear_directory(file);
        file->next_serial = 0;
        int32_t stored = _QZRLEN(context, file->store, file->directory_field);
        if (stored == qzsNotFound || stored == 0) return 0;
        if (stored < 0) return store_failed(context, stored), 1;
        size_t length = size_t(stored);
        // The upper bound is 4 + 4096 * 164 = 671748 bytes. The lower one makes sure that the four
        // bytes of next_serial can be read below.
        if (length > 4 + max_directory_entries * max_entry_bytes || length < 4)
            return store_failed(context, qzsDamaged), 1;
        // The field is read through one buffer, refilled at an entry boundary whenever less than a whole entry
        // of the largest size is left in it.
        std::vector<uint8_t> bytes(std::min(length, write_buffer));
        // `base` is the field offset of the buffer's first byte and `at` the position within the
        // buffer, so base + at is the position in the field. Whoever calls fill with a new offset
        // must reset `at`.
        size_t base = 0;
        auto fill = [&](size_t from) {
            base = from;
            bytes.resize(std::min(write_buffer, length - base));
            int status = _QZRLRD(context, file->store, file->directory_field, int32_t(base), int32_t(bytes.size()),
                                 bytes.data());
            if (status != 1) store_failed(context, status);
            return status == 1;
        };
        auto damaged = [&] {
            clear_directory(file);
            store_failed(context, qzsDamaged);
            return 1;
        };
        if (!fill(0)) return 1;
        file->next_serial = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
        std::unordered_set<uint32_t> serials;
        size_t at = 4;
        while (base + at < length) {
            // For example, with the buffer's 20992 bytes and `at` at 20900, only 92 bytes are
            // left, so the buffer is read again from base + 20900 and decoding goes on at 0. The
            // second condition stops refills once the buffer reaches the end of the field.
            if (bytes.size() - at < max_entry_bytes && base + bytes.size() < length) {
                if (!fill(base + at)) return clear_directory(file), 1;
                at = 0;
            }
            if (bytes[at] != entry_start) break;
            ++at;
            DirEntry entry{};
            if (!decode_entry(bytes, at, entry) || file->entry_count == max_directory_entries) return damaged();
            // A serial groups the texts of one resource, and the next serial lies above every one given.
            if (entry.serial >= file->next_serial || !serials.insert(entry.serial).second) return damaged();
            // Loading puts each entry at the front while write_directory goes from front to back,
            // so entries sharing a bucket come back in reverse order. Nothing may depend on the
            // order of a listing across a save and a load.
            file->directory[bucket_of(entry.name, entry.type)].push_front(entry);
            ++file->entry_count;
        }
        return 0;
    });
}

int write_directory(yvContext* context, kazFile* file) {
    // An empty directory is stored as no field at all. next_serial goes with it, and
    // load_directory then starts again from 0.
    if (file->entry_count == 0) {
        _QZRLDS(context, file->store, file->directory_field);
        return 0;
    }
    // load_directory refuses a directory of more entries than this, so it must not be written. The
    // test comes before the delete and leaves the stored field as it was.
    if (file->entry_count > max_directory_entries) return 1;
    return guarded(context, 1, [&] {
        std::vector<uint8_t> bytes;
        std::vector<size_t> boundaries;
        put32(bytes, file->next_serial);
        for_each_entry(file, [&](const DirEntry& entry) {
            bytes.push_back(entry_start);
            put_text(bytes, item_name, entry.name);
            put_text(bytes, item_type, entry.type);
            put_text(bytes, item_description, entry.description);
            bytes.push_back(item_content), put32(bytes, uint32_t(entry.content));
            bytes.push_back(item_serial), put32(bytes, entry.serial);
            bytes.push_back(item_strings), put32(bytes, entry.strings);
            bytes.push_back(entry_end);
            // Each boundary lies just after an end byte, so write_field never cuts an entry in
            // two. The first piece also carries the four bytes of next_serial.
            boundaries.push_back(bytes.size());
        });
        // Everything is encoded before the stored field is touched.
        _QZRLDS(context, file->store, file->directory_field);
        return write_field(context, file, file->directory_field, bytes, boundaries);
    });
}

// The field is nothing but NUL-terminated names one after another. A name's id is not stored: it
// is the name's position, so the first name is 0 and the order must never change.
int load_name_table(yvContext* context, kazFile* file) {
    return guarded(context, 1, [&] {
        file->names.clear();
        file->name_ids.clear();
        std::vector<uint8_t> bytes;
        if (read_field(context, file, file->names_field, max_names * name_capacity, bytes)) return 1;
        // With a NUL as the last byte, every name found below is terminated inside the buffer, and
        // stepping by length + 1 lands exactly on the end.
        if (!bytes.empty() && bytes.back() != 0) return store_failed(context, qzsDamaged), 1;
        size_t at = 0;
        while (at < bytes.size()) {
            size_t length = strnlen(reinterpret_cast<const char*>(bytes.data() + at), bytes.size() - at);
            if (length > max_name_length || file->names.size() == max_names) {
                file->names.clear();
                file->name_ids.clear();
                return store_failed(context, qzsDamaged), 1;
            }
            std::string_view name(reinterpret_cast<const char*>(bytes.data() + at), length);
            std::array<char, name_capacity> slot{};
            std::memcpy(slot.data(), name.data(), length);
            // emplace keeps the first id when a name occurs twice, while the slot is still added
            // to `names`. The names after a duplicate thus keep their positions and ids.
            file->name_ids.emplace(std::string(name), uint16_t(file->names.size()));
            file->names.push_back(slot);
            at += length + 1;
        }
        return 0;
    });
}

int write_name_table(yvContext* context, kazFile* file) {
    if (file->names.empty()) {
        _QZRLDS(context, file->store, file->names_field);
        return 0;
    }
    if (file->names.size() > max_names) return 1;
    return guarded(context, 1, [&] {
        std::vector<uint8_t> bytes;
        // Written in vector order, because the position of a name is its id when the table is
        // loaded again.
        for (const auto& name : file->names)
            bytes.insert(bytes.end(), name.data(), name.data() + std::strlen(name.data()) + 1);
        _QZRLDS(context, file->store, file->names_field);
        int status = _QZRLWR(context, file->store, file->names_field, 0, int32_t(bytes.size()), bytes.data());
        return status == 1 ? 0 : status == qzsNullHandle ? -1 : 1;
    });
}

// New names are only appended, so ids given out earlier keep their meaning. Names are cut to 31
// characters before the lookup, so two that differ only after that share one id. A known name is
// still found when the table is full; only a new one is refused.
bool name_id_of(kazFile* file, std::string_view name, uint16_t& id) {
    name = name.substr(0, std::min(name.size(), max_name_length));
    auto found = file->name_ids.find(std::string(name));
    if (found != file->name_ids.end()) {
        id = found->second;
        return true;
    }
    if (file->names.size() >= max_names) return false;
    std::array<char, name_capacity> slot{};
    std::memcpy(slot.data(), name.data(), name.size());
    id = uint16_t(file->names.size());
    file->names.push_back(slot);
    file->name_ids.emplace(std::string(name), id);
    return true;
}

// The pointer leads into the storage of `names`. Adding a name through name_id_of may move that
// storage, so the pointer must not be kept across such a call. An id outside the table gives null.
const char* name_of_id(const kazFile* file, uint16_t id) {
    return id < file->names.size() ? file->names[id].data() : nullptr;
}

}  // namespace defkit

// The count is set before the listing can be refused, so a caller turned away for more than 400
// entries still learns how many there are and can fetch them in parts with _KAZRLH. For an empty
// directory `*entries` is left untouched. The array comes from _KAZCAL and passes to the caller.
DEFKIT_API int _KAZRLST(yvContext* context, kazFile* file, uint16_t* count, kazEntryHeader** entries) {
    if (!state_of(context) || !file || !count) return 1;
    *count = file->entry_count;
    if (file->entry_count == 0) return kazOk;
    if (file->entry_count > max_listing || !entries) return 1;
    auto* out = static_cast<kazEntryHeader*>(_KAZCAL(context, sizeof(kazEntryHeader) * file->entry_count));
    if (!out) return fail(context, kazNoMemory);
    _KAZRLH(context, file, 0, out, file->entry_count);
    *entries = out;
    return kazOk;
}

DEFKIT_API uint16_t _KAZRNO(yvContext* context, kazFile* file) {
    return file ? file->entry_count : 0;
}

DEFKIT_API uint16_t _KAZRLH(yvContext* context, kazFile* file, uint16_t first, kazEntryHeader* entries,
                            uint16_t capacity) {
    if (!file || !entries || capacity == 0 || first >= file->entry_count) return 0;
    uint16_t index = 0, copied = 0;
    for_each_entry(file, [&](const DirEntry& entry) {
        // Every entry is visited, even once the output is full. `index` counts entries passed and
        // `copied` those delivered: first = 10 and capacity = 5 give entries 10 to 14, or fewer
        // when the directory ends sooner.
        if (index++ < first || copied == capacity) return;
        kazEntryHeader& out = entries[copied++];
        std::memset(&out, 0, sizeof out);
        // The sizes are those of the output fields, so these must not be larger than the matching
        // DirEntry fields, or the copy would read beyond them.
        std::memcpy(out.name, entry.name, sizeof out.name);
        std::memcpy(out.type, entry.type, sizeof out.type);
        std::memcpy(out.description, entry.description, sizeof out.description);
        out.serial = entry.serial;
        out.strings = entry.strings;
    });
    return copied;
}

// Searches the context's open files in list order and returns the first that holds the resource,
// so a file earlier in the list hides the same name and type in a later one. Finding none pushes
// no error.
DEFKIT_API kazFile* _KAZRFF(yvContext* context, const char* name, const char* type) {
    State* state = state_of(context);
    if (!state) return nullptr;
    for (kazFile* file = state->first_file; file; file = file->next)
        if (find_entry(file, cut_name(name), cut_name(type))) return file;
    return nullptr;
}

DEFKIT_API int _KAZRCR(yvContext* context, kazFile* file, const char* name, const char* type) {
    if (!state_of(context) || !file) return 1;
    if (!file->writable) return fail(context, kazNotWritable);
    std::string_view n = cut_name(name), t = cut_name(type);
    // The comparison uses cut names, so two resources of one type whose names agree in the first
    // 31 characters count as the same one.
    if (find_entry(file, n, t)) return fail(context, kazResourceExists);
    return guarded(context, int(kazNoMemory), [&] {
        DirEntry entry{};
        copy_name(entry.name, n, sizeof entry.name);
        copy_name(entry.type, t, sizeof entry.type);
        entry.content = _QZRLID(context, file->store);
        // Taking the serial and stepping next_serial together keeps every serial below
        // next_serial, which load_directory insists on.
        entry.serial = file->next_serial++;
        file->directory[bucket_of(n, t)].push_front(entry);
        // Counted only after the insertion, so that running out of memory there leaves the count
        // in step with the buckets.
        ++file->entry_count;
        file->changed = true;
        return int(kazOk);
    });
}

// Goes from the texts to the content and last to the entry. A failure on the way leaves the entry
// in the directory, so the resource can still be found and the call repeated.
DEFKIT_API int _KAZRDY(yvContext* context, kazFile* file, const char* name, const char* type) {
    if (!state_of(context) || !file) return 1;
    if (!file->writable) return fail(context, kazNotWritable);
    std::string_view n = cut_name(name), t = cut_name(type);
    DirEntry* entry = find_entry(file, n, t);
    if (!entry) return fail(context, kazNoResource);
    if (entry->strings != 0)
        if (int status = delete_group_strings(context, file, entry->serial)) return status;
    // Cleared as soon as the texts are gone, so a repeated call after a failed content delete does
    // not remove them again. `changed` is set here for the same reason: the store may already
    // differ even if the next step fails.
    entry->strings = 0;
    file->changed = true;
    // A content that was never written is absent from the store; its entry may go all the same.
    int status = _QZRLDS(context, file->store, entry->content);
    if (status != 1 && status != qzsNotFound) return kazStoreFailed;
    auto& bucket = file->directory[bucket_of(n, t)];
    // The entry is matched by address, since erasing from the list needs an iterator and
    // find_entry gives a pointer. After the erase `entry` must not be used.
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
        if (&*it == entry) {
            bucket.erase(it);
            break;
        }
    --file->entry_count;
    return kazOk;
}

DEFKIT_API int _KAZRRN(yvContext* context, kazFile* file, const char* new_name, const char* new_type,
                       const char* old_name, const char* old_type) {
    if (!state_of(context) || !file) return 1;
    if (!file->writable) return fail(context, kazNotWritable);
    std::string_view nn = cut_name(new_name), nt = cut_name(new_type);
    std::string_view on = cut_name(old_name), ot = cut_name(old_type);
    // This also refuses renaming a resource to its own present name and type.
    if (find_entry(file, nn, nt)) return fail(context, kazResourceExists);
    DirEntry* entry = find_entry(file, on, ot);
    if (!entry) return fail(context, kazNoResource);
    return guarded(context, int(kazNoMemory), [&] {
        // The bucket depends on name and type, so a renamed entry has to be filed anew. The copy
        // must be taken before the erase destroys the original. Content id, serial and text count
        // travel with it, so the stored content and texts need no change, nor does entry_count.
        DirEntry moved = *entry;
        auto& old_bucket = file->directory[bucket_of(on, ot)];
        for (auto it = old_bucket.begin(); it != old_bucket.end(); ++it)
            if (&*it == entry) {
                old_bucket.erase(it);
                break;
            }
        copy_name(moved.name, nn, sizeof moved.name);
        copy_name(moved.type, nt, sizeof moved.type);
        file->directory[bucket_of(nn, nt)].push_front(moved);
        return int(kazOk);
    });
}

DEFKIT_API int _KAZRGC(yvContext* context, kazFile* file, const char* name, const char* type, kazNode* node,
                       const char* path) {
    if (!state_of(context) || !file) return 1;
    DirEntry* entry = find_entry(file, cut_name(name), cut_name(type));
    if (!entry) return fail(context, kazNoResource);
    return load_content(context, node, path, file, *entry);
}

DEFKIT_API int _KAZRSC(yvContext* context, kazFile* file, const char* name, const char* type, kazNode* node,
                       const char* path) {
    if (!state_of(context) || !file) return 1;
    if (!file->writable) return fail(context, kazNotWritable);
    DirEntry* entry = find_entry(file, cut_name(name), cut_name(type));
    if (!entry) return fail(context, kazNoResource);
    kazNode* start = find_node(context, node, path);
    if (!start) return 1;
    // The entry is handed over by non-const reference, so save_content can update the directory's
    // own record.
    return save_content(context, file, *entry, start);
}

DEFKIT_API int _KAZRGD(yvContext* context, kazFile* file, const char* name, const char* type, uint16_t size,
                       char* buffer) {
    if (!state_of(context) || !file || !buffer || size == 0) return 1;
    DirEntry* entry = find_entry(file, cut_name(name), cut_name(type));
    if (!entry) return fail(context, kazNoResource);
    // One byte is kept for the NUL: with size = 10, a longer description is cut to 9 characters.
    // Cutting is not reported as an error.
    size_t length = std::min<size_t>(std::strlen(entry->description), size - 1u);
    std::memcpy(buffer, entry->description, length);
    buffer[length] = 0;
    return kazOk;
}

DEFKIT_API int _KAZRSD(yvContext* context, kazFile* file, const char* name, const char* type, const char* text) {
    if (!state_of(context) || !file) return 1;
    if (!file->writable) return fail(context, kazNotWritable);
    DirEntry* entry = find_entry(file, cut_name(name), cut_name(type));
    if (!entry) return fail(context, kazNoResource);
    // A null text clears the description, as cut_name makes it empty. The limit of 79 leaves room
    // for the NUL in the 80-byte field.
    copy_name(entry->description, cut_name(text, max_description), sizeof entry->description);
    return kazOk;
}

DEFKIT_API int _KAZYSRI(yvContext* context, kazFile* file, const char* name, const char* type, uint32_t serial) {
    if (!state_of(context) || !file) return 1;
    if (!file->writable) return fail(context, kazNotWritable);
    DirEntry* entry = find_entry(file, cut_name(name), cut_name(type));
    if (!entry) return fail(context, kazNoResource);
    // Two resources in one group would each delete the other's texts when their content is set.
    bool taken = false;
    // The entry itself is left out of the comparison, so giving a resource the serial it already
    // has succeeds.
    for_each_entry(file, [&](const DirEntry& other) { taken |= &other != entry && other.serial == serial; });
    if (taken) return fail(context, kazResourceExists);
    entry->serial = serial;
    // Keeps next_serial above the serial just given: if it was 5 and serial is 9, it becomes 10.
    // Otherwise _KAZRCR could later hand out the same serial again, and load_directory would
    // reject the file.
    if (serial >= file->next_serial) file->next_serial = serial + 1;
    return kazOk;
}

// Passing null for `serials` asks for the count alone. Unlike _KAZRLST this has no upper limit on
// entries, and it too leaves the output pointer untouched when the directory is empty.
DEFKIT_API int _KAZYSNL(yvContext* context, kazFile* file, uint16_t* count, kazSerialCount** serials) {
    if (!state_of(context) || !file || !count) return 1;
    *count = file->entry_count;
    if (file->entry_count == 0 || !serials) return kazOk;
    auto* out = static_cast<kazSerialCount*>(_KAZCAL(context, sizeof(kazSerialCount) * file->entry_count));
    if (!out) return fail(context, kazNoMemory);
    size_t i = 0;
    for_each_entry(file, [&](const DirEntry& entry) { out[i++] = {entry.serial, entry.strings}; });
    *serials = out;
    return kazOk;
}
