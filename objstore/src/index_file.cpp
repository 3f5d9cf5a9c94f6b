// The index-file layer: a context's buffer pool and shadow file, store files opened, created, committed,
// rolled back and closed, the free-page list and the id counters.
//
// A shadowed commit is atomic against a crash or a failed write: the changed pages and the new header go first
// into a checksummed side journal (the store's name with "-journal") that is synced before the header's
// commit-pending byte is raised; an open that finds the byte raised replays a valid journal. A compound file
// needs no journal, since it is replaced whole by a rename.
#include "index_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <new>

#include "bytes.h"
#include "file_store.h"

namespace objstore {

namespace {

constexpr int damaged = qzsDamaged;
constexpr char journal_magic[8] = {'Q', 'Z', 'S', 'J', 'R', 'N', 'L', '3'};
constexpr char journal_magic_v2[8] = {'Q', 'Z', 'S', 'J', 'R', 'N', 'L', '2'};
// A record of the current form whose length word has this bit holds ranges of a page (the low 16 bits count them):
// each a 16-bit start in the page, a 16-bit length and the bytes; the rest of the page is as the store holds it.
constexpr uint32_t ranges_flag = 0x80000000u;
constexpr size_t most_ranges = 2048;
constexpr size_t journal_head = 16;
constexpr size_t journal_record = 4 + 4096;
constexpr size_t journal_batch = 64;
constexpr size_t kept_records = 4096;  // a commit of up to this many pages converts each once (16 MB of records)

constexpr uint64_t checksum_prime = 0x100000001B3ull;
constexpr size_t zero_run_words = 512;

/// The FNV-1a step over `size` bytes. A zero byte only multiplies the sum by the prime, so a run of zero words
/// (the free end of every page) is one multiplication by a power of it.
uint64_t checksum_step(uint64_t sum, const uint8_t* data, size_t size) {
    static const auto powers = [] {
        std::array<uint64_t, zero_run_words + 1> table{};
        uint64_t word_power = 1;
        for (int i = 0; i < 8; ++i) word_power *= checksum_prime;
        table[0] = 1;
        for (size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * word_power;
        return table;
    }();
    size_t i = 0;
    while (i + 8 <= size) {
        size_t run = 0;
        while (run < zero_run_words && i + 8 * (run + 1) <= size && load<uint64_t>(data + i + 8 * run) == 0) ++run;
        if (run) {
            sum *= powers[run];
            i += 8 * run;
            continue;
        }
        for (size_t end = i + 8; i < end; ++i) sum = (sum ^ data[i]) * checksum_prime;
    }
    for (; i < size; ++i) sum = (sum ^ data[i]) * checksum_prime;
    return sum;
}
constexpr uint64_t checksum_start = 0xCBF29CE484222325ull;

/// A status of the store's own set for one that may be a negated system error number (from a failed write, size
/// change or close).
int store_status(int status) {
    return status < 0 && status > qzsAllPinned ? qzsStorageFailed : status;
}

bool valid_page_offset(const qziFile* file, int32_t offset) {
    return offset >= root_offset && offset % 4096 == 0 && offset < file->header.file_size;
}

/// True unless the page is an index or long-field page that names another offset as its own: a page copied over
/// another, or written to the wrong place. (A free page keeps its list's link there.)
bool where_it_belongs(const uint8_t* page, int32_t offset) {
    uint8_t kind = page[kind_at];
    return !(kind == 'r' || kind == 'R' || kind == 'l') || load<int32_t>(page + self_at) == offset;
}

Slot& slot_ref(Layer& layer, size_t index) {
    return *layer.slots[index];
}

/// The pool slot that holds the file's page at `offset`, or null.
Slot* pooled(Layer& layer, const qziFile* file, int32_t offset) {
    size_t page = static_cast<uint32_t>(offset) / 4096;
    if (offset < 0 || page >= file->page_slots.size() || file->page_slots[page] == 0) return nullptr;
    return layer.slots[file->page_slots[page] - 1].get();
}

/// Records that the slot holds the file's page at `offset`; false when the table cannot grow.
bool remember_slot(qziFile* file, int32_t offset, uint32_t index) {
    size_t page = static_cast<uint32_t>(offset) / 4096;
    try {
        if (page >= file->page_slots.size())
            file->page_slots.resize(std::max(page + 1, 2 * file->page_slots.size()), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    file->page_slots[page] = index + 1;
    return true;
}

void forget_slot(qziFile* file, int32_t offset) {
    size_t page = static_cast<uint32_t>(offset) / 4096;
    if (offset >= 0 && page < file->page_slots.size()) file->page_slots[page] = 0;
}

/// The slot's page changed (or is about to): what was known of it goes.
void page_changed(Layer& layer, Slot& slot) {
    slot.starts_known = false;
    slot.words_group = no_order_group;
    slot.version = ++layer.versions;
    slot.checked_under = 0;
}

void empty_slot(Layer& layer, Slot& slot) {
    if (slot.owner) {
        forget_slot(slot.owner, slot.offset);
        layer.unused.push_back(slot.index);
    }
    slot.owner = nullptr;
    slot.offset = no_page;
    slot.tracked = false;
    slot.dirty = false;
    slot.pins = 0;
    slot.shadow = false;
    page_changed(layer, slot);
    store<int32_t>(slot.page + self_at, no_page);
    slot.page[kind_at] = 'u';
}

void free_shadow_entry(ShadowFile& shadow, uint32_t index) {
    auto& entry = shadow.entries[index];
    if (!entry.owner) return;
    shadow.where.erase(page_key(entry.owner, entry.offset));
    entry.owner = nullptr;
    shadow.free_entries.push_back(index);
    --shadow.in_use;
}

void free_shadow_entries(Layer& layer, qziFile* file) {
    if (!layer.shadow) return;
    for (uint32_t i = 0; i < layer.shadow->entries.size(); ++i)
        if (layer.shadow->entries[i].owner == file) free_shadow_entry(*layer.shadow, i);
}

int shadow_index(Layer& layer, const qziFile* file, int32_t offset) {
    if (!layer.shadow) return -1;
    auto it = layer.shadow->where.find(page_key(file, offset));
    return it == layer.shadow->where.end() ? -1 : static_cast<int>(it->second);
}

/// Reads `count` disk bytes of the page at offset, from the shadow file when it holds a copy.
int read_raw(Layer& layer, qziFile* file, int32_t offset, uint8_t* out, size_t count) {
    if (file->mode == 3 && file->shadowing && offset != 0) {
        int index = shadow_index(layer, file, offset);
        if (index >= 0) return layer.shadow->storage->read(uint64_t(index) * 4096, out, count);
    }
    return file->storage->read(static_cast<uint64_t>(offset), out, count);
}

int read_page(Layer& layer, qziFile* file, int32_t offset, char kind, uint8_t* page) {
    int status = read_raw(layer, file, offset, layer.buffer, 4096);
    if (status != 1) return status;
    return page_from_disk(kind, layer.buffer, page);
}

/// True when the page a slot was just given came from the store file itself (not the shadow file), so that the
/// layer's buffer holds the store's bytes of it.
bool read_from_store(Layer& layer, const qziFile* file, int32_t offset) {
    return !(file->mode == 3 && file->shadowing && offset != 0 && shadow_index(layer, file, offset) >= 0);
}

/// Starts following a slot's changes: the store holds its page as it is now (shadowed files open for writing).
void track(Slot& slot, const qziFile* file) {
    slot.tracked = file->mode == 3 && file->shadowing;
    slot.changed_from = 4096;
    slot.changed_to = 0;
}

/// Writes a slot's page to its file or, shadowed, to the shadow file; the slot stays dirty on failure.
int write_slot(Layer& layer, Slot& slot) {
    qziFile* file = slot.owner;
    int status = page_to_disk(static_cast<char>(slot.page[kind_at]), slot.page, layer.buffer);
    if (status != 1) return status;
    if (slot.shadow && slot.offset != 0) {
        ShadowFile& shadow = *layer.shadow;
        int index = shadow_index(layer, file, slot.offset);
        if (index < 0) {
            if (shadow.in_use >= shadow_limit) return qzsShadowMapFull;
            if (!shadow.free_entries.empty()) {
                index = static_cast<int>(shadow.free_entries.back());
                shadow.free_entries.pop_back();
            } else {
                index = static_cast<int>(shadow.entries.size());
                shadow.entries.push_back({nullptr, 0});
            }
            status = shadow.storage->write(uint64_t(index) * 4096, layer.buffer, 4096);
            if (status != 1) {
                shadow.free_entries.push_back(static_cast<uint32_t>(index));
                return status;
            }
            shadow.entries[index] = {file, slot.offset};
            shadow.where[page_key(file, slot.offset)] = static_cast<uint32_t>(index);
            ++shadow.in_use;
        } else {
            status = shadow.storage->write(uint64_t(index) * 4096, layer.buffer, 4096);
            if (status != 1) return status;
        }
        file->shadow_pending = true;
    } else {
        status = file->storage->write(static_cast<uint64_t>(slot.offset), layer.buffer, 4096);
        if (status != 1) return status;
    }
    slot.dirty = false;
    return 1;
}

/// Gives a slot to `file`: clean, with its index in the page.
int hand_over(Slot& slot, qziFile* file) {
    slot.owner = file;
    slot.tracked = false;
    slot.shadow = file->shadowing;
    slot.uses = 1;
    store<uint16_t>(slot.page + slot_at, static_cast<uint16_t>(slot.index));
    return static_cast<int>(slot.index);
}

/// A new slot at the end of the pool; null when memory runs out.
Slot* add_slot(Layer& layer) {
    auto slot = std::unique_ptr<Slot>(new (std::nothrow) Slot);
    if (!slot) return nullptr;
    std::memset(slot->page, 0, 4096);
    slot->index = static_cast<uint16_t>(layer.slots.size());
    store<int32_t>(slot->page + self_at, no_page);
    slot->page[kind_at] = 'u';
    try {
        layer.slots.push_back(std::move(slot));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return layer.slots.back().get();
}

/// A free slot for `file`: one that lost its owner, else a new one while the pool may grow, else the clock's
/// choice, which passes over pinned slots and gives used ones a second chance.
int take_slot(Layer& layer, qziFile* file) {
    while (!layer.unused.empty()) {
        Slot& slot = slot_ref(layer, layer.unused.back());
        layer.unused.pop_back();
        if (!slot.owner && !slot.pins) {
            empty_slot(layer, slot);
            return hand_over(slot, file);
        }
    }
    if (layer.slots.size() < layer.capacity)
        if (Slot* slot = add_slot(layer)) return hand_over(*slot, file);
    size_t count = layer.slots.size();
    for (size_t step = 0; step < 3 * count; ++step) {
        size_t index = layer.hand;
        layer.hand = (layer.hand + 1) % count;
        Slot& slot = slot_ref(layer, index);
        if (slot.pins) continue;
        if (slot.owner && slot.uses) {
            slot.uses = 0;
            continue;
        }
        if (slot.owner && slot.dirty) {
            int status = write_slot(layer, slot);
            if (status != 1) return status;
        }
        bool owned = slot.owner != nullptr;
        empty_slot(layer, slot);
        if (owned) layer.unused.pop_back();  // it is taken at once
        return hand_over(slot, file);
    }
    return qzsAllPinned;
}

void release_file_slots(Layer& layer, qziFile* file) {
    for (auto& slot : layer.slots)
        if (slot->owner == file) empty_slot(layer, *slot);
}

int write_header(qziFile* file, bool whole_area) {
    alignas(8) uint8_t area[4096] = {};
    header_to_disk(file->header, area);
    return file->storage->write(0, area, whole_area ? 4096 : header_bytes);
}

int read_header(qziFile* file, Header& header) {
    alignas(8) uint8_t area[header_bytes];
    int status = file->storage->read(0, area, header_bytes);
    if (status != 1) return status;
    header_from_disk(area, header);
    return 1;
}

/// Flushes the file's dirty slots; the result is 1 or the last failing write's status.
int flush_slots(Layer& layer, qziFile* file) {
    int result = 1;
    for (auto& slot : layer.slots)
        if (slot->owner == file && slot->dirty && slot->offset > 0) {
            int status = write_slot(layer, *slot);
            if (status != 1) result = status;
        }
    return result;
}

// --- side journal -----------------------------------------------------------------------------------------

struct JournalPage {
    int32_t offset;
    int shadow;  // shadow-file index, or -1
    Slot* slot;  // dirty pool page, or null
};

std::vector<JournalPage> pages_to_commit(Layer& layer, qziFile* file) {
    std::map<int32_t, JournalPage> pages;
    if (layer.shadow)
        for (uint32_t i = 0; i < layer.shadow->entries.size(); ++i)
            if (layer.shadow->entries[i].owner == file)
                pages[layer.shadow->entries[i].offset] = {layer.shadow->entries[i].offset, static_cast<int>(i),
                                                          nullptr};
    for (auto& slot : layer.slots)
        if (slot->owner == file && slot->dirty && slot->offset > 0)
            pages[slot->offset] = {slot->offset, -1, slot.get()};
    std::vector<JournalPage> list;
    list.reserve(pages.size());
    for (auto& [offset, page] : pages) list.push_back(page);
    return list;
}

int disk_form(Layer& layer, const JournalPage& page, uint8_t* out) {
    if (page.slot) return page_to_disk(static_cast<char>(page.slot->page[kind_at]), page.slot->page, out);
    return layer.shadow->storage->read(uint64_t(page.shadow) * 4096, out, 4096);
}

// A journal of the current form (magic QZSJRNL2) is summed with JournalSum below and may be followed by stale bytes
// of a longer journal before it, so that it is never cut back; one of the earlier form (QZSJRNL1) is exactly as long
// as its records and summed with FNV-1a. A valid journal of the current form stands for a commit by itself: an open
// replays it. One of the earlier form is replayed only while the header's commit-pending byte is raised.
constexpr char journal_magic_v1[8] = {'Q', 'Z', 'S', 'J', 'R', 'N', 'L', '1'};

/// The current journal's sum: four 64-bit lanes over little-endian words, each word added, rotated and multiplied,
/// then the lanes, the length and the last bytes mixed together. Several times as fast as FNV-1a, which cannot take
/// more than one byte a step; a torn journal (old and new blocks mixed) differs from the one summed in whole words.
class JournalSum {
  public:
    void add(const uint8_t* data, size_t size) {
        total_ += size;
        if (held_ > 0) {
            size_t take = std::min(sizeof held_bytes_ - held_, size);
            std::memcpy(held_bytes_ + held_, data, take);
            held_ += take, data += take, size -= take;
            if (held_ < sizeof held_bytes_) return;
            block(held_bytes_);
            held_ = 0;
        }
        // The lanes stay in registers over the run of whole blocks.
        uint64_t l0 = lanes_[0], l1 = lanes_[1], l2 = lanes_[2], l3 = lanes_[3];
        for (; size >= sizeof held_bytes_; data += sizeof held_bytes_, size -= sizeof held_bytes_) {
            l0 = step(l0, word(data));
            l1 = step(l1, word(data + 8));
            l2 = step(l2, word(data + 16));
            l3 = step(l3, word(data + 24));
        }
        lanes_[0] = l0, lanes_[1] = l1, lanes_[2] = l2, lanes_[3] = l3;
        std::memcpy(held_bytes_, data, size);
        held_ = size;
    }
    uint64_t value() const {
        uint64_t sum =
            std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) + std::rotl(lanes_[3], 18);
        for (uint64_t lane : lanes_) sum = (sum ^ step(0, lane)) * prime1 + prime4;
        sum += total_;
        size_t at = 0;
        for (; at + 8 <= held_; at += 8) sum = std::rotl(sum ^ step(0, word(held_bytes_ + at)), 27) * prime1 + prime4;
        for (; at < held_; ++at) sum = std::rotl(sum ^ (held_bytes_[at] * prime5), 11) * prime1;
        sum ^= sum >> 33;
        sum *= prime2;
        sum ^= sum >> 29;
        sum *= prime3;
        return sum ^ (sum >> 32);
    }

  private:
    static constexpr uint64_t prime1 = 0x9E3779B185EBCA87ull, prime2 = 0xC2B2AE3D27D4EB4Full,
                              prime3 = 0x165667B19E3779F9ull, prime4 = 0x85EBCA77C2B2AE63ull,
                              prime5 = 0x27D4EB2F165667C5ull;
    static uint64_t word(const uint8_t* at) {
        uint64_t value = load<uint64_t>(at);
        return std::endian::native == std::endian::little ? value : swap64(value);
    }
    static uint64_t step(uint64_t lane, uint64_t value) { return std::rotl(lane + value * prime2, 31) * prime1; }
    void block(const uint8_t* at) {
        for (int i = 0; i < 4; ++i) lanes_[i] = step(lanes_[i], word(at + 8 * i));
    }
    uint64_t lanes_[4] = {prime1 + prime2, prime2, 0, 0 - prime1};
    uint8_t held_bytes_[32] = {};
    size_t held_ = 0;
    uint64_t total_ = 0;
};

/// The sum of either form of journal, fed in pieces.
class EitherSum {
  public:
    explicit EitherSum(int version) : version_(version) {}
    void add(const uint8_t* data, size_t size) {
        if (version_ == 1)
            fnv_ = checksum_step(fnv_, data, size);
        else
            lanes_.add(data, size);
    }
    uint64_t value() const { return version_ == 1 ? fnv_ : lanes_.value(); }

  private:
    int version_;
    uint64_t fnv_ = checksum_start;
    JournalSum lanes_;
};

/// Forgets the journal: its file goes, so that no later open can apply it.
void drop_journal(qziFile* file) {
    file->journal_file = nullptr;
    io::remove(file->journal.c_str());
}

/// Room for the journal records of `count` pages in the layer: all of them when it can have them (so that the
/// copy into the store needs no second conversion, `*kept` true), else one batch. False when memory runs out.
bool journal_room(Layer& layer, size_t count, bool* kept) {
    *kept = count <= kept_records;
    try {
        layer.journal_records.resize((*kept ? std::max<size_t>(count, 1) : journal_batch) * journal_record);
    } catch (const std::bad_alloc&) {
        *kept = false;
        try {
            layer.journal_records.resize(journal_batch * journal_record);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return true;
}

/// The bytes of a page's disk form up to its last one that is not zero (at least its header): the rest of a
/// journal record, which replaying fills with zeros. The free end of most pages is left out so.
uint32_t kept_length(const uint8_t* page) {
    size_t end = 4096;
    while (end > 16 && load<uint64_t>(page + end - 8) == 0) end -= 8;
    while (end > 16 && page[end - 1] == 0) --end;
    return static_cast<uint32_t>(end);
}

/// Appends a record of the ranged kind for a followed page: its bytes 0-15 and its changed bytes, from its new disk
/// form. Answers the bytes appended, 0 when the page is better journaled whole (`whole` bytes or fewer).
size_t ranged_record(const Slot& slot, const uint8_t* after, uint8_t* out, size_t whole) {
    size_t from = std::max<size_t>(slot.changed_from, area_at), to = std::min<size_t>(slot.changed_to, 4096);
    bool changed = to > from;
    size_t used = 8 + 4 + area_at + (changed ? 4 + (to - from) : 0);
    if (used >= whole) return 0;
    uint8_t* at = out + 8;
    store_be16(at, 0);
    store_be16(at + 2, static_cast<uint16_t>(area_at));
    std::memcpy(at + 4, after, area_at);
    at += 4 + area_at;
    if (changed) {
        store_be16(at, static_cast<uint16_t>(from));
        store_be16(at + 2, static_cast<uint16_t>(to - from));
        std::memcpy(at + 4, after + from, to - from);
    }
    store_be32(out + 4, ranges_flag | (changed ? 2u : 1u));
    return used;
}

/// Puts the journal records of a batch (offset and whole page each, as in the layer's journal records) into the
/// layer's staging buffer in the journal's form: offset, then either the kept length and the kept bytes, or the
/// ranges that differ from the store's bytes of the page when the pool holds those. Answers their size.
size_t trimmed_records(Layer& layer, const JournalPage* pages, const uint8_t* batch, size_t count) {
    layer.journal_staging.resize(count * (journal_record + 4));
    uint8_t* out = layer.journal_staging.data();
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = batch + i * journal_record;
        uint32_t length = kept_length(record + 4);
        std::memcpy(out, record, 4);
        const Slot* slot = pages[i].slot;
        size_t ranged = slot && slot->tracked ? ranged_record(*slot, record + 4, out, 8 + length) : 0;
        if (ranged > 0) {
            out += ranged;
            continue;
        }
        store_be32(out + 4, length);
        std::memcpy(out + 8, record + 4, length);
        out += 8 + length;
    }
    return size_t(out - layer.journal_staging.data());
}

/// After a commit the store holds the committed pages as the slots have them: their changes are followed anew.
void track_committed(const qziFile* file, const std::vector<JournalPage>& pages) {
    for (const JournalPage& page : pages)
        if (page.slot) track(*page.slot, file);
}

/// Stops following the changes of a file's slots: the store changed under them (a journal replayed), or lags.
void stop_tracking(Layer& layer, const qziFile* file) {
    for (auto& slot : layer.slots)
        if (slot->owner == file) slot->tracked = false;
}

/// Writes the commit's journal, not yet synced. The disk is asked to start on each batch as soon as it is written,
/// so that it works while the next is made. The file stays open from one commit to the next and is written over in
/// place (`*created` tells whether this commit made it). `*kept` tells whether the layer's journal records still
/// hold every page's record afterwards.
int write_journal(Layer& layer, qziFile* file, const std::vector<JournalPage>& pages, bool* kept, bool* created) {
    *created = false;
    if (!file->journal_file) {
        int error = 0;
        file->journal_file = open_storage(file->journal, false, OpenMode::create, &error);
        if (!file->journal_file) return qzsStorageFailed;
        *created = true;
    }
    Storage* journal = file->journal_file.get();
    if (!journal_room(layer, pages.size(), kept)) return qzsNoMemory;
    uint8_t head[journal_head] = {};
    std::memcpy(head, journal_magic, 8);
    store_be32(head + 8, static_cast<uint32_t>(pages.size()));
    JournalSum sum;
    sum.add(head, journal_head);
    int status = journal->write(0, head, journal_head);
    uint64_t position = journal_head;
    for (size_t first = 0; status == 1 && first < pages.size(); first += journal_batch) {
        size_t count = std::min(journal_batch, pages.size() - first);
        uint8_t* batch = layer.journal_records.data() + (*kept ? first * journal_record : 0);
        for (size_t i = 0; status == 1 && i < count; ++i) {
            uint8_t* record = batch + i * journal_record;
            store_be32(record, static_cast<uint32_t>(pages[first + i].offset));
            status = disk_form(layer, pages[first + i], record + 4);
        }
        if (status != 1) break;
        size_t bytes = trimmed_records(layer, pages.data() + first, batch, count);
        sum.add(layer.journal_staging.data(), bytes);
        status = journal->write(position, layer.journal_staging.data(), bytes);
        if (status == 1) journal->start_writeback(position, bytes);
        position += bytes;
    }
    if (status == 1) {
        alignas(8) uint8_t area[4096 + 8] = {};
        Header header = file->header;
        header.commit_pending = 0;
        header_to_disk(header, area);
        sum.add(area, 4096);
        store(area + 4096, swap64(sum.value()));
        status = journal->write(position, area, 4096 + 8);
    }
    return status;
}

/// Makes the journal's first bytes zero, so that it holds no commit any more; synced when `durable`. 1, or the status
/// of the write or sync that failed.
int retire_journal(Storage& journal, bool durable) {
    const uint8_t zeros[journal_head] = {};
    int status = journal.write(0, zeros, journal_head);
    if (status == 1 && durable) status = journal.sync();
    return status;
}

/// True when the journal's header holds together with the store it is for: the same kind of file, a size that the
/// journal's pages can have grown the store to from the size in the store's own header, and sound counts.
bool fits_store(const Header& journal, const Header& store, uint64_t count) {
    if (journal.mark != byte_order_mark || std::memcmp(journal.signature, signature, 5) != 0 ||
        journal.page_size != 4096 || journal.letter != store.letter || journal.levels < 1 ||
        journal.levels > qziLevels || std::memcmp(journal.tag, store.tag, sizeof journal.tag) != 0)
        return false;
    if (journal.file_size < 8192 || journal.file_size % 4096 != 0 ||
        int64_t(journal.file_size) > int64_t(largest_offset) + 4096)
        return false;
    if (journal.file_size < store.file_size || uint64_t(journal.file_size - store.file_size) > count * 4096)
        return false;
    return journal.first_free == no_page || (journal.first_free >= root_offset && journal.first_free % 4096 == 0 &&
                                             journal.first_free < journal.file_size);
}

/// Where each page of a journal lies in it: its offset in the store, and the place and number of its kept bytes
/// (the rest of the page is zeros).
struct JournalRecord {
    int32_t offset;
    uint64_t at;
    uint32_t length;
    bool part = false;   // a range of the page: `length` bytes from byte `start`, the rest as the store has it
    uint16_t start = 0;  // (otherwise the page's first `length` bytes, the rest zeros)
};

/// Reads and checks a journal: its form, size, sum, its header against the store's (`store`) and the page offsets
/// against that header. Fills `records`, `header_area` with the header area it carries and `*version` with its
/// form (1, 2 or 3, the current); false when the journal is absent, cut short, damaged or not for this store.
/// Nothing is written.
bool check_journal(Storage& journal, const Header& store, std::vector<JournalRecord>& records, uint8_t* header_area,
                   int* version) {
    int64_t size = journal.size();
    uint8_t head[journal_head];
    if (size < int64_t(journal_head) || journal.read(0, head, journal_head) != 1) return false;
    if (std::memcmp(head, journal_magic, 8) == 0)
        *version = 3;
    else if (std::memcmp(head, journal_magic_v2, 8) == 0)
        *version = 2;
    else if (std::memcmp(head, journal_magic_v1, 8) == 0)
        *version = 1;
    else
        return false;
    uint64_t count = load_be32(head + 8);
    // the shortest record: offset and length word, and for the second form a page header
    uint64_t shortest = *version == 3 ? 8 : 8 + 16;
    if (*version == 1 ? uint64_t(size) != journal_head + count * journal_record + 4096 + 8
                      : count * shortest > uint64_t(size))
        return false;
    EitherSum sum(*version);
    sum.add(head, journal_head);
    records.clear();
    records.reserve(count);
    std::vector<uint8_t> bytes(journal_record + 8);
    uint64_t position = journal_head;
    for (uint64_t i = 0; i < count; ++i) {
        uint32_t length = 4096;
        size_t prefix = *version == 1 ? 4 : 8;
        if (journal.read(position, bytes.data(), prefix) != 1) return false;
        int32_t offset = static_cast<int32_t>(load_be32(bytes.data()));
        if (*version >= 2) length = load_be32(bytes.data() + 4);
        if (*version == 3 && (length & ranges_flag)) {
            uint32_t ranges = length & ~ranges_flag;
            if (ranges > most_ranges) return false;
            sum.add(bytes.data(), prefix);
            position += prefix;
            records.push_back({offset, position, 0, true, 0});  // the page's offset is checked even with no range
            for (uint32_t r = 0; r < ranges; ++r) {
                uint8_t range[4];
                if (journal.read(position, range, 4) != 1) return false;
                uint16_t start = load_be16(range), bytes_in = load_be16(range + 2);
                if (bytes_in == 0 || size_t(start) + bytes_in > 4096 ||
                    journal.read(position + 4, bytes.data(), bytes_in) != 1)
                    return false;
                sum.add(range, 4);
                sum.add(bytes.data(), bytes_in);
                records.push_back({offset, position + 4, bytes_in, true, start});
                position += 4 + bytes_in;
            }
            continue;
        }
        if (length < 16 || length > 4096 || journal.read(position + prefix, bytes.data() + prefix, length) != 1)
            return false;
        sum.add(bytes.data(), prefix + length);
        records.push_back({offset, position + prefix, length});
        position += prefix + length;
    }
    uint8_t tail[8];
    if (journal.read(position, header_area, 4096) != 1 || journal.read(position + 4096, tail, 8) != 1) return false;
    Header header;
    header_from_disk(header_area, header);
    if (!fits_store(header, store, count)) return false;
    for (const auto& record : records)
        if (record.offset < root_offset || record.offset % 4096 != 0 || record.offset >= header.file_size) return false;
    sum.add(header_area, 4096);
    return swap64(load<uint64_t>(tail)) == sum.value();
}

/// What an open finds beside a store: no journal that holds a commit, or one that does (of either form).
enum class JournalFound { none, current, earlier };

JournalFound find_journal(qziFile* file, const Header& store) {
    if (!io::exists(file->journal.c_str())) return JournalFound::none;
    int error = 0;
    auto journal = open_storage(file->journal, false, OpenMode::read, &error);
    if (!journal) return JournalFound::none;
    std::vector<JournalRecord> records;
    int version = 0;
    alignas(8) uint8_t area[4096];
    if (!check_journal(*journal, store, records, area, &version)) return JournalFound::none;
    return version >= 2 ? JournalFound::current : JournalFound::earlier;
}

/// Copies a complete, intact journal into the store file: the pages and the header it carries, then a sync; the
/// journal is then retired (synced) and removed. 1, qzsDamaged when there is no usable journal, or the status of the
/// write or sync that failed (the journal then stays for the next try).
int replay_journal(qziFile* file) {
    int error = 0;
    std::unique_ptr<Storage> opened;
    Storage* journal = file->journal_file.get();  // this handle's own, when it wrote the journal
    if (!journal) {
        opened = open_storage(file->journal, false, OpenMode::write, &error);
        journal = opened.get();
    }
    if (!journal) return damaged;
    Header store_header;
    if (read_header(file, store_header) != 1) return qzsHeaderUnreadable;
    std::vector<JournalRecord> records;
    int version = 0;
    alignas(8) uint8_t area[4096];
    if (!check_journal(*journal, store_header, records, area, &version)) return damaged;
    alignas(8) uint8_t page[4096];
    Header header;
    header_from_disk(area, header);
    int status = file->storage->extend(uint64_t(header.file_size));
    for (size_t i = 0; status == 1 && i < records.size(); ++i) {
        const JournalRecord& record = records[i];
        if (record.part) {
            // a range of the page; the rest of it the store holds already
            if (record.length == 0) continue;
            status = journal->read(record.at, page, record.length);
            if (status == 1) status = file->storage->write(uint64_t(record.offset) + record.start, page, record.length);
            continue;
        }
        std::memset(page, 0, sizeof page);
        status = journal->read(record.at, page, record.length);
        if (status == 1) status = file->storage->write(static_cast<uint64_t>(record.offset), page, 4096);
    }
    if (status == 1) status = file->storage->write(0, area, 4096);
    if (status == 1) status = file->storage->sync();
    // Retired before it goes, so that a removal lost in a power cut cannot bring back a journal that holds a commit.
    if (status == 1) status = retire_journal(*journal, true);
    if (opened) opened->close();
    if (status != 1) return status;
    drop_journal(file);
    return 1;
}

void mark_committed(Layer& layer, qziFile* file, const std::vector<JournalPage>& pages) {
    for (auto& page : pages)
        if (page.slot) page.slot->dirty = false;
    free_shadow_entries(layer, file);
    file->shadow_pending = false;
}

/// The span of the pages written to a storage since its disk was last asked to start on them; every
/// `journal_batch` pages, and at the end, the disk is asked to start on the span.
class WritebackSpan {
  public:
    explicit WritebackSpan(Storage& storage) : storage_(storage) {}
    ~WritebackSpan() { start(); }
    void written(int32_t offset) {
        low_ = std::min<uint64_t>(low_, uint64_t(offset));
        high_ = std::max<uint64_t>(high_, uint64_t(offset) + 4096);
        if (++pages_ == journal_batch) start();
    }

  private:
    void start() {
        if (pages_ > 0) storage_.start_writeback(low_, high_ - low_);
        low_ = UINT64_MAX;
        high_ = 0;
        pages_ = 0;
    }
    Storage& storage_;
    uint64_t low_ = UINT64_MAX;
    uint64_t high_ = 0;
    size_t pages_ = 0;
};

/// Writes the committed pages into the store, the disk starting on each batch as it is written. With `kept`, the
/// pages' disk forms are those of the layer's journal records.
int write_pages(Layer& layer, qziFile* file, const std::vector<JournalPage>& pages, bool kept) {
    alignas(8) uint8_t disk[4096];
    int status = 1;
    WritebackSpan span(*file->storage);
    for (size_t i = 0; status == 1 && i < pages.size(); ++i) {
        const uint8_t* image = disk;
        if (kept)
            image = layer.journal_records.data() + i * journal_record + 4;
        else
            status = disk_form(layer, pages[i], disk);
        if (status == 1) status = file->storage->write(static_cast<uint64_t>(pages[i].offset), image, 4096);
        if (status == 1) span.written(pages[i].offset);
    }
    return status;
}

/// Copies the committed pages and the new header into the store and syncs them together: the journal, durable
/// before, holds the commit until then.
int apply_pages(Layer& layer, qziFile* file, const std::vector<JournalPage>& pages, bool kept) {
    int status = file->storage->extend(uint64_t(file->header.file_size));
    if (status == 1) status = write_pages(layer, file, pages, kept);
    file->header.commit_pending = 0;
    if (status == 1) status = write_header(file, true);
    if (status == 1) status = file->storage->sync();
    return status;
}

/// A commit that stands even though copying it into the store failed: the journal on disk holds it and the next
/// open applies it. Until then the changed pages stay in the shadow file, where reads find them, and the next commit,
/// rollback or close first finishes the copy from the journal.
void keep_in_shadow(Layer& layer, qziFile* file) {
    stop_tracking(layer, file);  // the store is behind the commit until the journal is replayed
    for (auto& slot : layer.slots)
        if (slot->owner == file && slot->dirty && slot->offset > 0) write_slot(layer, *slot);
    file->shadow_pending = false;
    file->applying = true;
}

/// Finishes a commit that stands but did not reach the store; 1 when there is none left.
int finish_applying(qziFile* file) {
    if (!file->applying) return 1;
    int status = replay_journal(file);
    if (status != 1) return status;
    file->applying = false;
    return 1;
}

/// A shadowed commit of a plain file, made safe against power loss by the order of its writes and its two syncs:
/// 1. the journal (pages and new header, summed) is written and synced, with its directory entry when it is new:
///    from here on the commit stands (its point of no return), since an open replays a valid journal;
/// 2. the pages and the new header go into the store, which is synced; 3. the journal's head is cleared.
/// Every crash leaves the old data, or a journal that holds the new.
int journaled_commit(Layer& layer, qziFile* file) {
    bool replaying = file->applying;
    int status = finish_applying(file);
    if (status != 1) return status;
    if (replaying) stop_tracking(layer, file);  // the replay changed the store under them
    auto pages = pages_to_commit(layer, file);
    bool kept = false, created = false;
    status = write_journal(layer, file, pages, &kept, &created);
    if (status != 1) {
        // An incomplete journal holds no commit; it is cleared all the same, so that no stale sum can match it.
        if (file->journal_file) retire_journal(*file->journal_file, false);
        return status;
    }
    status = file->journal_file->sync();
    if (status == 1 && created) status = io::sync_directory(file->journal);
    if (status != 1) {
        // The journal may or may not be on the disk: the commit is taken back when its head can be cleared, and
        // otherwise stands, as the next open would find it.
        const uint8_t zeros[journal_head] = {};
        if (file->journal_file->write(0, zeros, journal_head) == 1) {
            file->journal_file->sync();
            return qzsStorageFailed;
        }
        keep_in_shadow(layer, file);
        return 1;
    }
    status = apply_pages(layer, file, pages, kept);
    if (status != 1) {
        keep_in_shadow(layer, file);
        return 1;
    }
    track_committed(file, pages);
    mark_committed(layer, file, pages);
    // The store holds the commit now; a head cleared or not, the journal replays to the same store.
    retire_journal(*file->journal_file, false);
    return 1;
}

int shadow_commit(Layer& layer, qziFile* file) {
    if (file->storage->needs_journal()) return journaled_commit(layer, file);
    // A compound file reaches the disk only at its sync, which replaces the whole file by a rename; a commit that
    // fails leaves its bytes as the disk has them, so that a rollback reads what is there.
    auto pages = pages_to_commit(layer, file);
    alignas(8) uint8_t disk[4096];
    file->storage->mark();
    int status = 1;
    for (size_t i = 0; status == 1 && i < pages.size(); ++i) {
        status = disk_form(layer, pages[i], disk);
        if (status == 1) status = file->storage->write(static_cast<uint64_t>(pages[i].offset), disk, 4096);
    }
    if (status == 1) status = file->storage->extend(uint64_t(file->header.file_size));
    if (status == 1) status = write_header(file, true);
    if (status == 1) status = file->storage->sync();
    if (status != 1) {
        file->storage->back_to_mark();
        return status;
    }
    mark_committed(layer, file, pages);
    return 1;
}

void destroy_file(yvContext* context, qziFile* file) {
    for (auto*& cursor : file->cursors) {
        delete cursor;
        cursor = nullptr;
    }
    file->self = nullptr;
    delete file;
}

}  // namespace

namespace {
size_t& configured_pool_pages() {
    static size_t pages = pool_pages;
    return pages;
}
}  // namespace

void set_pool_pages(size_t pages) {
    configured_pool_pages() = std::max<size_t>(pages, 16);
}

Layer* layer_of(yvContext* context) {
    return context ? static_cast<Layer*>(context->slot[yvSlotIndexFile]) : nullptr;
}

Slot* slot_of(yvContext* context, const uint8_t* page) {
    Layer* layer = layer_of(context);
    size_t index = load<uint16_t>(page + slot_at);
    if (!layer || index >= layer->slots.size()) return nullptr;
    Slot* slot = layer->slots[index].get();
    return slot->page == page ? slot : nullptr;
}

int pooled_slot(yvContext* context, const qziFile* file, int32_t offset) {
    Layer* layer = layer_of(context);
    Slot* slot = layer ? pooled(*layer, file, offset) : nullptr;
    if (!slot) return -1;
    ++slot->uses;
    return slot->index;
}

void mark_dirty(yvContext* context, uint8_t* page) {
    if (Slot* slot = slot_of(context, page)) {
        slot->dirty = true;
        slot->tracked = false;  // changed anywhere: journaled whole
        page_changed(*layer_of(context), *slot);
    }
}

uint64_t page_version(yvContext* context, const uint8_t* page) {
    const Slot* slot = slot_of(context, page);
    return slot ? slot->version : 0;
}

bool bounds_checked(yvContext* context, const uint8_t* page, uint64_t parent, int16_t position) {
    const Slot* slot = slot_of(context, page);
    return slot && parent != 0 && slot->checked_under == parent && slot->checked_at == position;
}

void note_bounds_checked(yvContext* context, const uint8_t* page, uint64_t parent, int16_t position) {
    if (Slot* slot = slot_of(context, page)) {
        slot->checked_under = parent;
        slot->checked_at = position;
    }
}

namespace {

/// The order words of the slot's entries, from its known entry positions: their group when all have words of
/// one group, else none.
void find_words(Slot& slot) {
    slot.words_group = no_order_group;
    OrderWord order_word = slot.owner ? slot.owner->order_word : nullptr;
    if (!order_word || slot.starts_count == 0 || slot.starts_count > most_word_entries) return;
    uint16_t first = no_order_group;
    for (size_t i = 0; i < slot.starts_count; ++i) {
        uint16_t group;
        if (!order_word(slot.page + area_at + slot.starts[i], &group, &slot.words[i])) return;
        if (i == 0) first = group;
        if (group != first) return;
    }
    slot.words_group = first;
}

}  // namespace

void mark_inserted(yvContext* context, uint8_t* page, size_t position, size_t size) {
    Slot* slot = slot_of(context, page);
    if (!slot) return;
    slot->dirty = true;
    if (slot->tracked) {
        // the entry went in at `position`; the entries after it moved up to the new end of those in use
        slot->changed_from = static_cast<uint16_t>(std::min<size_t>(slot->changed_from, area_at + position));
        slot->changed_to =
            static_cast<uint16_t>(std::max<size_t>(slot->changed_to, area_at + load<uint16_t>(page + used_at)));
    }
    bool known = slot->starts_known;
    uint16_t words_group = slot->words_group;
    page_changed(*layer_of(context), *slot);
    if (!known) return;
    if (slot->starts_count >= most_entries) return;
    slot->starts_known = true;
    uint16_t* end = slot->starts + slot->starts_count;
    uint16_t* at = std::lower_bound(slot->starts, end, position);
    size_t index = size_t(at - slot->starts);
    std::memmove(at + 1, at, size_t(end - at) * sizeof *at);
    *at = static_cast<uint16_t>(position);
    ++slot->starts_count;
    for (++at, ++end; at != end; ++at) *at = static_cast<uint16_t>(*at + size);
    // The words move with the positions; the new entry's must be of the page's group.
    uint16_t group;
    uint32_t word;
    if (words_group == no_order_group || slot->starts_count > most_word_entries || !slot->owner->order_word ||
        !slot->owner->order_word(page + area_at + position, &group, &word) || group != words_group)
        return;
    std::memmove(slot->words + index + 1, slot->words + index, (slot->starts_count - 1 - index) * sizeof word);
    slot->words[index] = word;
    slot->words_group = words_group;
}

const uint16_t* entry_starts(yvContext* context, const uint8_t* page, size_t* count) {
    Slot* slot = slot_of(context, page);
    if (slot && slot->starts_known) {
        *count = slot->starts_count;
        return slot->starts;
    }
    thread_local uint16_t scratch[most_entries];
    uint16_t* starts = slot ? slot->starts : scratch;
    size_t n = 0, used = std::min<size_t>(load<uint16_t>(page + used_at), qziAreaSize);
    for (size_t at = 0; at < used && n < most_entries; at += entry_size(load<uint16_t>(page + area_at + at + 4)))
        starts[n++] = static_cast<uint16_t>(at);
    *count = n;
    if (slot) {
        slot->starts_count = static_cast<uint16_t>(n);
        slot->starts_known = true;
        find_words(*slot);
    }
    return starts;
}

const uint32_t* entry_words(yvContext* context, const uint8_t* page, uint16_t* group) {
    Slot* slot = slot_of(context, page);
    if (!slot || !slot->starts_known || slot->words_group == no_order_group) return nullptr;
    *group = slot->words_group;
    return slot->words;
}

void pin(yvContext* context, uint8_t* page) {
    if (Slot* slot = slot_of(context, page)) ++slot->pins;
}
void unpin(yvContext* context, uint8_t* page) {
    if (Slot* slot = slot_of(context, page); slot && slot->pins > 0) --slot->pins;
}

uint8_t* get_page(yvContext* context, qziFile* file, int32_t offset, char kind, int* status) {
    Layer* layer = layer_of(context);
    int dummy;
    int& result = status ? *status : dummy;
    result = qzsNoPage;
    if (!layer || layer->slots.empty()) return nullptr;
    if (!valid_page_offset(file, offset)) {
        result = damaged;
        return nullptr;
    }
    if (Slot* slot = pooled(*layer, file, offset)) {
        ++slot->uses;
        result = 1;
        return slot->page;
    }
    int index = take_slot(*layer, file);
    if (index < 0) {
        result = index;
        return nullptr;
    }
    Slot& slot = slot_ref(*layer, static_cast<size_t>(index));
    page_changed(*layer, slot);
    slot.tracked = false;
    bool from_store = read_from_store(*layer, file, offset);
    int read = read_page(*layer, file, offset, kind, slot.page);
    if (read == 1 && !where_it_belongs(slot.page, offset)) read = damaged;
    if (read != 1) {
        empty_slot(*layer, slot);
        result = read == damaged ? damaged : qzsNoPage;
        return nullptr;
    }
    if (!remember_slot(file, offset, static_cast<uint32_t>(index))) {
        empty_slot(*layer, slot);
        return nullptr;
    }
    slot.offset = offset;
    if (from_store) track(slot, file);
    store<int32_t>(slot.page + self_at, offset);
    store<uint16_t>(slot.page + slot_at, static_cast<uint16_t>(index));
    result = 1;
    return slot.page;
}

uint8_t* get_tree_page(yvContext* context, qziFile* file, int32_t offset, int* status) {
    int local;
    int& result = status ? *status : local;
    uint8_t* page = get_page(context, file, offset, file->letter, &result);
    if (!page) return nullptr;
    if (page[kind_at] != static_cast<uint8_t>(file->letter)) {
        result = page[kind_at] == 'f' ? qzsFreePageInTree : damaged;
        return nullptr;
    }
    return page;
}

uint8_t* new_page(yvContext* context, qziFile* file, int32_t offset, char kind) {
    Layer* layer = layer_of(context);
    if (!layer) return nullptr;
    Slot* slot = pooled(*layer, file, offset);
    if (!slot) {
        int index = take_slot(*layer, file);
        if (index < 0) return nullptr;
        slot = &slot_ref(*layer, static_cast<size_t>(index));
        if (!remember_slot(file, offset, static_cast<uint32_t>(index))) {
            empty_slot(*layer, *slot);
            return nullptr;
        }
        slot->offset = offset;
    }
    slot->tracked = false;  // a page made anew is journaled whole
    uint16_t index = load<uint16_t>(slot->page + slot_at);
    std::memset(slot->page, 0, 4096);
    store<int32_t>(slot->page + self_at, offset);
    store<int32_t>(slot->page + child_at, kind == 'l' ? long_page_mark : no_page);
    store<uint16_t>(slot->page + slot_at, index);
    slot->page[kind_at] = static_cast<uint8_t>(kind);
    slot->shadow = file->shadowing;
    slot->dirty = true;
    page_changed(*layer, *slot);
    return slot->page;
}

int32_t new_page_offset(yvContext* context, qziFile* file) {
    Layer* layer = layer_of(context);
    Header& header = file->header;
    if (header.first_free == no_page) {
        if (header.file_size > largest_offset) return qzsFileTooLarge;
        int32_t offset = header.file_size;
        header.file_size += 4096;
        return offset;
    }
    int32_t head = header.first_free;
    if (!valid_page_offset(file, head)) return damaged;
    int32_t link;
    if (const Slot* slot = pooled(*layer, file, head)) {
        const uint8_t* page = slot->page;
        if (page[kind_at] != 'f') return damaged;
        link = load<int32_t>(page + self_at);
    } else {
        uint8_t bytes[4];
        if (read_raw(*layer, file, head, bytes, 4) != 1) return qzsNoPage;
        link = static_cast<int32_t>(load_be32(bytes));
    }
    if (link != no_page && (!valid_page_offset(file, link) || link == head)) return damaged;
    header.first_free = link;
    return head;
}

int free_page(yvContext* context, qziFile* file, uint8_t* page) {
    int32_t offset = load<int32_t>(page + self_at);
    if (offset <= 0) return 0;
    // A freed page keeps its slot until it is written: its link is in bytes 0-3 of the free-page form.
    Slot* slot = slot_of(context, page);
    store<int32_t>(page + child_at, free_page_mark);
    store<uint16_t>(page + used_at, 0);
    page[kind_at] = 'f';
    std::memset(page + area_at, 0, 4080);
    store<int32_t>(page + self_at, file->header.first_free);
    file->header.first_free = offset;
    if (slot) {
        slot->dirty = true;
        slot->tracked = false;
        page_changed(*layer_of(context), *slot);
        // the link sits where the offset usually is, so the slot keeps the offset on its own
    }
    return 1;
}

int flush(yvContext* context, qziFile* file) {
    if (!live(file) || file->name.empty()) return qzsNullHandle;
    if (file->mode != 3 || file->shadowing) return 1;
    Layer* layer = layer_of(context);
    int status = flush_slots(*layer, file);
    if (status == 1) status = file->storage->extend(uint64_t(file->header.file_size));
    if (status == 1) status = write_header(file, false);
    if (status == 1) status = file->storage->sync();
    return store_status(status);
}

int rollback(yvContext* context, qziFile* file) {
    if (!live(file) || !file->shadowing) return 0;
    Layer* layer = layer_of(context);
    // A commit that stands is not taken back: finish copying it first, or keep everything as it is.
    if (int status = finish_applying(file); status != 1) return status;
    release_file_slots(*layer, file);
    free_shadow_entries(*layer, file);
    file->shadow_pending = false;
    Header header;
    if (read_header(file, header) != 1) return 0;
    if (header.page_size != 4096 || header.commit_pending) return 0;
    file->header = header;
    file->level = 0;
    if (!get_tree_page(context, file, root_offset)) return qzsNoPage;
    return 1;
}

namespace {

/// A reader that finds a commit standing in the journal applies it through a writable handle of its own; 1 when
/// it did. Without the right to write the file (or while a writer has it open) the open then answers
/// qzsCommitPending, until a writer opens the store.
int recover_for_reader(qziFile* file) {
    int error = 0;
    auto writable = open_storage(file->name, false, OpenMode::write, &error);
    if (!writable) return error;
    std::swap(file->storage, writable);
    int status = replay_journal(file);
    std::swap(file->storage, writable);
    writable->close();
    return status;
}

int validate_header(const Header& h, int64_t storage_size) {
    if (h.mark != byte_order_mark) return qzsBadByteOrder;
    if (std::memcmp(h.signature, signature, 5) != 0) return qzsBadSignature;
    if (h.page_size != 4096) return qzsBadPageSize;
    if (h.commit_pending) return qzsCommitPending;
    if (h.file_size < 8192 || h.file_size % 4096 != 0 || int64_t(h.file_size) > int64_t(largest_offset) + 4096)
        return damaged;
    if (storage_size >= 0 && h.file_size > storage_size) return damaged;  // cut short
    if (h.levels < 1 || h.levels > qziLevels) return damaged;
    if (h.first_free != no_page &&
        (h.first_free < root_offset || h.first_free % 4096 != 0 || h.first_free >= h.file_size))
        return damaged;
    if (h.letter != 'r' && h.letter != 'R') return damaged;
    return 1;
}

}  // namespace

int discard_journal(const std::string& store_name) {
    std::string name = store_name + "-journal";
    if (!io::exists(name.c_str())) return 1;
    int error = 0;
    if (auto journal = open_storage(name, false, OpenMode::write, &error)) {
        int status = retire_journal(*journal, true);
        journal->close();
        if (status != 1) return store_status(status);
    }
    return io::remove(name.c_str()) == 0 ? 1 : qzsStorageFailed;
}

int create_file(yvContext* context, const char* name, const char* kind, char letter, int no_duplicates, int shadowing,
                int logging, uint32_t creator) {
    Layer* layer = layer_of(context);
    if (!layer || layer->slots.empty()) return qzsNullHandle;
    bool compound = kind && std::strcmp(kind, "OLE2STG") == 0;
    int error = 0;
    auto storage = open_storage(name, compound, OpenMode::create, &error);
    if (!storage) {
        layer->record.status = qzsStorageFailed;
        layer->record.detail = 0;
        return 0;
    }
    // A journal left beside the file that is replaced must not be replayed into the new one.
    if (!compound && discard_journal(name) != 1) {
        storage->close();
        return qzsStorageFailed;
    }
    layer->record.status = 1;
    layer->record.detail = 1;
    Header h;
    std::memcpy(h.tag, code_tag, 12);
    h.letter = static_cast<uint8_t>(letter);
    h.duplicates = static_cast<uint8_t>(no_duplicates);
    h.logging = static_cast<uint8_t>(logging);
    h.shadowing = static_cast<uint8_t>(shadowing);
    h.creator = creator;
    alignas(8) uint8_t area[4096] = {};
    header_to_disk(h, area);
    int status = storage->write(0, area, 4096);
    if (status == 1) {
        alignas(8) uint8_t root[4096] = {};
        store<int32_t>(root + self_at, root_offset);
        store<int32_t>(root + child_at, no_page);
        root[kind_at] = static_cast<uint8_t>(letter);
        status = page_to_disk(letter, root, area);
        if (status == 1) status = storage->write(root_offset, area, 4096);
    }
    if (status == 1) status = storage->sync();
    int closed = storage->close();
    if (status != 1) return store_status(status);
    return closed == 0 ? 1 : store_status(closed);
}

qziFile* open_file(yvContext* context, const char* name, const char* kind, const char* mode, const char* shadowing,
                   const qzsMemory* memory) {
    Layer* layer = layer_of(context);
    if (!layer || layer->slots.empty() || !name) return nullptr;
    // 'r' or 'w' first; a 'c' second makes (or empties) the file whatever the first letter, as a create does.
    bool create = mode && mode[0] && mode[1] == 'c';
    bool writable = create || (mode && mode[0] == 'w');
    bool compound = kind && std::strcmp(kind, "OLE2STG") == 0;
    int error = 0;
    auto storage = open_storage(name, compound,
                                create     ? OpenMode::create
                                : writable ? OpenMode::write
                                           : OpenMode::read,
                                &error);
    if (!storage) {
        layer->record.status = qzsStorageFailed;
        layer->record.detail = static_cast<int16_t>(error);
        return nullptr;
    }
    layer->record.status = 1;
    layer->record.detail = 1;
    auto* file = new (std::nothrow) qziFile;
    if (!file) {
        layer->record.status = 0;
        layer->record.detail = qzsNoMemory;
        return nullptr;
    }
    file->self = file;
    file->serial = layer->next_serial++;
    file->storage = std::move(storage);
    file->compound = compound;
    file->mode = writable ? 3 : 1;
    file->name = name;
    file->journal = file->name + "-journal";
    if (memory && memory->allocate) {
        file->memory = *memory;
    } else {
        file->memory = {context, _SQZSMAL, _SQZSMRA, _SQZSMFR};
    }
    auto fail = [&](int detail) -> qziFile* {
        layer->record.status = 0;
        layer->record.detail = static_cast<int16_t>(detail);
        release_file_slots(*layer, file);
        file->storage->close();
        destroy_file(context, file);
        return nullptr;
    };
    Header header;
    if (read_header(file, header) != 1)
        return fail(file->storage->size() < header_bytes ? damaged : qzsHeaderUnreadable);
    JournalFound found = file->storage->needs_journal() ? find_journal(file, header) : JournalFound::none;
    if (found == JournalFound::current || (found == JournalFound::earlier && header.commit_pending)) {
        // A commit stands whose pages may not all be in the store: finish it, as a writer, before reading.
        int recovered = 0;
        if (!writable) {
            file->storage->close();
            file->storage = nullptr;
            recovered = recover_for_reader(file);
            file->storage = open_storage(name, compound, OpenMode::read, &error);
            if (!file->storage) {
                layer->record.status = qzsStorageFailed;
                layer->record.detail = static_cast<int16_t>(error);
                destroy_file(context, file);
                return nullptr;
            }
        } else {
            recovered = replay_journal(file);
        }
        if (recovered != 1) return fail(qzsCommitPending);
        if (read_header(file, header) != 1) return fail(qzsHeaderUnreadable);
    } else if (writable && file->storage->needs_journal() && io::exists(file->journal.c_str())) {
        io::remove(file->journal.c_str());  // it holds no commit, or one of the earlier form that never stood
    }
    int checked = validate_header(header, file->storage->size());
    if (checked != 1) return fail(checked);
    file->header = header;
    file->file_version = version_number(header.tag + 3);
    file->code_version = version_number(code_tag + 3);
    if (std::strncmp(header.tag + 3, code_tag + 3, 9) > 0) {
        layer->record.status = 0;
        layer->record.detail = qzsNewerVersion;
    }
    file->letter = static_cast<char>(header.letter);
    if (shadowing && std::strcmp(shadowing, "d") == 0)
        file->shadowing = header.shadowing != 0;
    else
        file->shadowing = shadowing && std::strcmp(shadowing, "s") == 0;
    if (!writable) file->shadowing = false;
    file->duplicates = header.duplicates;
    file->compare = _QZIRCM;
    file->dump = _QZIRDM;
    if (file->shadowing && !layer->shadow) {
        auto shadow = std::make_unique<ShadowFile>();
        shadow->storage = create_temporary(layer->temp_dir, &error);
        if (!shadow->storage) return fail(qzsNoMemory);
        layer->shadow = std::move(shadow);
    }
    file->level = 0;
    int status = 0;
    if (!get_tree_page(context, file, root_offset, &status)) return fail(status == damaged ? damaged : qzsNoMemory);
    if (position_first(context, file) != 1) return fail(qzsNoFirstPosition);
    return file;
}

/// The sum of the second and third forms of journal over one run of bytes (tests build journals with it).
uint64_t journal_sum(const uint8_t* data, size_t size) {
    JournalSum sum;
    sum.add(data, size);
    return sum.value();
}

}  // namespace objstore

using namespace objstore;

OBJSTORE_API int _QZIINI(yvContext* context, int with_pool) {
    if (!context || _SYVMMST(context) != 0) return 0;
    Layer* layer = layer_of(context);
    if (!layer) {
        layer = new (std::nothrow) Layer;
        if (!layer) return qzsNoMemory;
        context->slot[yvSlotIndexFile] = layer;
    }
    ++layer->uses;
    if (with_pool && layer->slots.empty()) {
        layer->capacity = configured_pool_pages();
        try {
            layer->slots.reserve(layer->capacity);
        } catch (const std::bad_alloc&) {
            return qzsNoMemory;
        }
        for (size_t i = 0; i < std::min(layer->capacity, first_pool_pages); ++i) {
            Slot* slot = add_slot(*layer);
            if (!slot) {
                layer->slots.clear();
                return qzsNoMemory;
            }
            layer->unused.push_back(slot->index);
        }
        std::memset(layer->buffer, 0, sizeof layer->buffer);
    }
    return 1;
}

OBJSTORE_API int _QZITRM(yvContext* context) {
    if (!context) return 0;
    Layer* layer = layer_of(context);
    if (!layer) {
        _SYVMMSH(context);
        return 1;
    }
    if (layer->uses <= 0) return 0;
    if (layer->uses == 1) {
        delete layer;
        context->slot[yvSlotIndexFile] = nullptr;
    } else {
        --layer->uses;
    }
    _SYVMMSH(context);
    return 1;
}

OBJSTORE_API int qziLastStatus(yvContext* context, int* detail) {
    Layer* layer = layer_of(context);
    if (!layer) return 0;
    if (detail) *detail = layer->record.detail;
    return layer->record.status;
}

OBJSTORE_API int _QZICRE(yvContext* context, const char* name, const char* kind, int record_types, int no_duplicates,
                         int shadowing, int logging, uint32_t creator, const qzsMemory* memory) {
    if (!name) return 0;
    return create_file(context, name, kind, record_types == 1 ? 'r' : 'R', no_duplicates, shadowing, logging, creator);
}

OBJSTORE_API int _QZICMT(yvContext* context, qziFile* file) {
    if (!live(file) || file->mode != 3) return 0;
    Layer* layer = layer_of(context);
    if (!layer) return qzsNullHandle;
    if (file->shadowing) return store_status(shadow_commit(*layer, file));
    int status = flush_slots(*layer, file);
    if (status == 1) status = file->storage->extend(uint64_t(file->header.file_size));
    if (status == 1) status = write_header(file, false);
    if (status == 1) status = file->storage->sync();
    return store_status(status);
}

OBJSTORE_API int _QZICLS(yvContext* context, qziFile* file) {
    if (!live(file) || file->name.empty()) return qzsNullHandle;
    Layer* layer = layer_of(context);
    int result = 1;
    if (file->mode == 3 && file->shadowing) {
        bool dirty = file->shadow_pending;
        for (auto& slot : layer->slots)
            if (slot->owner == file && slot->dirty) dirty = true;
        if (dirty) result = qzsUncommitted;
        free_shadow_entries(*layer, file);
        // a journal is needed past the close only while a commit in it is not yet all in the store
        if (!file->applying && file->journal_file) {
            retire_journal(*file->journal_file, true);
            drop_journal(file);
        }
    } else if (file->mode == 3) {
        int status = flush_slots(*layer, file);
        if (status == 1) status = file->storage->extend(uint64_t(file->header.file_size));
        if (status == 1) status = write_header(file, false);
        if (status == 1) status = file->storage->sync();
        if (status != 1) result = status;
    }
    release_file_slots(*layer, file);
    int closed = file->storage->close();
    if (result == 1 && closed != 0) result = closed;
    destroy_file(context, file);
    return store_status(result);
}

OBJSTORE_API int32_t _QZIPID(yvContext* context, qziFile* file) {
    if (!live(file) || file->header.next_class >= 256 || file->header.next_class < 0) return 0;
    return file->header.next_class++;
}

OBJSTORE_API int _QZIPKS(yvContext* context, qziFile* file) {
    if (live(file)) file->pack = true;
    return 1;
}

OBJSTORE_API int _QZIPKC(yvContext* context, qziFile* file) {
    if (live(file)) file->pack = false;
    return 1;
}
