// The B-tree of a store file: root at offset 4096, records in the leaves, separator copies in inner pages.
// Ordering comes from the file's key-compare callback; the tree never looks inside a record. Every page read
// is checked against the header's depth, so a damaged file gives an error, never a loop or a crash.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "bytes.h"
#include "index_file.h"

namespace objstore {

namespace {

constexpr int damaged = qzsDamaged;
constexpr size_t largest_insert = 2014;

int32_t child_of(const uint8_t* page) {
    return load<int32_t>(page + child_at);
}
size_t used_of(const uint8_t* page) {
    return load<uint16_t>(page + used_at);
}
void set_used(uint8_t* page, size_t used) {
    store<uint16_t>(page + used_at, static_cast<uint16_t>(used));
}
uint8_t* area(uint8_t* page) {
    return page + area_at;
}
size_t size_at(const uint8_t* page, size_t position) {
    return entry_size(load<uint16_t>(page + area_at + position + 4));
}
int32_t entry_child(const uint8_t* entry) {
    return load<int32_t>(entry);
}
size_t entry_length(const uint8_t* entry) {
    return load<uint16_t>(entry + 4);
}

bool is_match(int32_t result) {
    return result == 0 || result == qziComparePattern;
}

/// A search key's order word (see OrderWord); group no_order_group when it has none.
struct KeyWord {
    uint16_t group = no_order_group;
    uint32_t word = 0;
};

KeyWord key_word(const qziFile* file, const uint8_t* key) {
    KeyWord at;
    if (!file->order_word || !file->order_word(key, &at.group, &at.word)) at.group = no_order_group;
    return at;
}

/// The first of `count` ascending words that is not below `word` (count when none). The steps do not depend
/// on the words, so that the search costs no mispredicted branches.
size_t first_not_below(const uint32_t* words, size_t count, uint32_t word) {
    if (count == 0) return 0;
    const uint32_t* base = words;
    for (size_t n = count; n > 1;) {
        size_t half = n / 2;
        base = base[half] < word ? base + half : base;
        n -= half;
    }
    return size_t(base - words) + (*base < word);
}

/// The position of the first entry equal to the key, else of the last entry the key sorts after (-1: none).
/// `check_last`: the page's bounds are still to be checked, which reads its last entry.
int16_t search_page(yvContext* context, qziFile* file, const uint8_t* key, KeyWord word, uint8_t* page, int32_t* result,
                    bool check_last) {
    size_t count = 0;
    const uint16_t* starts = entry_starts(context, page, &count);
    uint16_t group = no_order_group;
    const uint32_t* words = word.group == no_order_group ? nullptr : entry_words(context, page, &group);
    if (group != word.group) words = nullptr;
    // Entries before lo sort before the key (a positive result), entries after hi do not. At the end entry hi
    // is the last the key sorts after, and entry hi + 1 = lo, when there is one, the first it does not: the
    // results of those two are the last of each kind, so no entry is compared twice.
    long lo = 0, hi = long(count) - 1;
    int32_t at_hi = -1, at_lo = -1;
    if (check_last && count) __builtin_prefetch(area(page) + starts[count - 1]);
    if (words) {
        // The words order every entry whose word differs from the key's, as the compare would: the entries below
        // sort before the key and those above after it. Only those of an equal word are compared.
        size_t first = first_not_below(words, count, word.word);
        bool equal = first < count && words[first] == word.word;
        size_t end = !equal ? first : word.word == UINT32_MAX ? count : first_not_below(words, count, word.word + 1);
        lo = long(first);
        hi = long(end) - 1;
        if (first > 0) at_hi = 1;
    }
    while (lo <= hi) {
        long mid = (lo + hi) / 2;
        // In a large store most probes miss the cache: while one entry is compared, the two that may come next
        // are fetched.
        __builtin_prefetch(area(page) + starts[(lo + mid - 1) / 2]);
        __builtin_prefetch(area(page) + starts[(mid + 1 + hi) / 2]);
        int32_t compared = file->compare(context, key, area(page) + starts[mid]);
        if (compared > 0) {
            lo = mid + 1;
            at_hi = compared;
        } else {
            hi = mid - 1;
            at_lo = compared;
        }
    }
    int16_t before = hi >= 0 ? int16_t(starts[hi]) : int16_t(-1);
    if (size_t(lo) >= count) {
        *result = at_hi;
        return before;
    }
    *result = at_lo;
    return at_lo == 0 ? int16_t(starts[lo]) : before;
}

int fetch_status(int status) {
    return status == damaged || status == qzsFreePageInTree ? status : qzsNoPage;
}

/// Copies an entry as a leaf entry (child -1) into `to`, so that it can be compared as a key.
void keep_entry(KeptEntry& to, const uint8_t* entry) {
    to.size = std::min(entry_length(entry) + 4, sizeof to.bytes);
    std::memcpy(to.bytes, entry, to.size);
    store<int32_t>(to.bytes, no_page);
}

/// True when `entry` does not sort before `bound` (a kept leaf-form entry); an empty bound holds always.
bool not_before(yvContext* context, qziFile* file, const KeptEntry& bound, const uint8_t* entry) {
    if (bound.empty()) return true;
    int32_t result = file->compare(context, bound.data(), entry);
    return result <= 0;  // the steering codes are negative
}

/// The walk met damage: the traversal status says so, and the walk ends.
uint8_t* walk_damaged(qziFile* file, int status = damaged) {
    file->traversal = status == qzsFreePageInTree || status == qzsNoPage ? status : damaged;
    return nullptr;
}

/// True when the page's first entry does not sort before the lower separator of the path and its last entry not
/// after the upper one: a child offset that leads to the wrong page shows here.
bool within_bounds(yvContext* context, qziFile* file, uint8_t* page) {
    size_t used = used_of(page);
    if (used == 0) return true;
    if (!not_before(context, file, file->lower, area(page))) return false;
    if (file->upper.empty()) return true;
    size_t count = 0;
    const uint16_t* starts = entry_starts(context, page, &count);
    const uint8_t* last = area(page) + starts[count - 1];
    // compared as a key in leaf form: a leaf's entries have that form already
    if (entry_child(last) != no_page) {
        keep_entry(file->probe, last);
        last = file->probe.data();
    }
    int32_t result = file->compare(context, last, file->upper.data());
    return result <= 0;
}

/// True when `offset` is already on the path above `level`: a damaged tree that points back up.
bool on_path(const qziFile* file, int level, int32_t offset) {
    for (int above = 0; above < level; ++above)
        if (file->path[above].offset == offset) return true;
    return false;
}

/// Checks that a page at `level` is a leaf exactly when it is on the last level.
bool shape_ok(const qziFile* file, const uint8_t* page, int level) {
    return (child_of(page) == no_page) == (level == file->header.levels - 1);
}

void remove_at(uint8_t* page, size_t position) {
    size_t size = size_at(page, position), used = used_of(page);
    std::memmove(area(page) + position, area(page) + position + size, used - position - size);
    std::memset(area(page) + used - size, 0, size);
    set_used(page, used - size);
}

void insert_into(uint8_t* page, size_t position, const uint8_t* entry) {
    size_t size = entry_size(entry_length(entry)), used = used_of(page);
    std::memmove(area(page) + position + size, area(page) + position, used - position);
    size_t length = entry_length(entry);
    std::memcpy(area(page) + position, entry, length + 4);
    std::memset(area(page) + position + length + 4, 0, size - length - 4);
    set_used(page, used + size);
}

/// A page for a split or a new root; the file is rolled back when shadowed and no page can be had.
uint8_t* allocate_page(yvContext* context, qziFile* file, int* status) {
    int32_t offset = new_page_offset(context, file);
    if (offset < 0) {
        *status = offset == qzsFileTooLarge || offset == damaged ? offset : qzsNoPage;
        if (file->shadowing && *status == qzsNoPage) rollback(context, file);
        return nullptr;
    }
    uint8_t* page = new_page(context, file, offset, file->letter);
    if (!page) *status = qzsAllPinned;
    return page;
}

/// Moves the root's entries into a new page below it, so the root can take a separator.
int grow_root(yvContext* context, qziFile* file) {
    if (file->header.levels >= qziLevels) return qzsFileTooLarge;
    int status = 0;
    uint8_t* root = get_tree_page(context, file, root_offset, &status);
    if (!root) return fetch_status(status);
    pin(context, root);
    uint8_t* below = allocate_page(context, file, &status);
    unpin(context, root);
    if (!below) return status;
    root = get_tree_page(context, file, root_offset, &status);
    if (!root) return fetch_status(status);
    int32_t offset = load<int32_t>(below + self_at);
    uint16_t slot = load<uint16_t>(below + slot_at);
    std::memcpy(below, root, 4096);
    store<int32_t>(below + self_at, offset);
    store<uint16_t>(below + slot_at, slot);
    mark_dirty(context, below);
    std::memset(area(root), 0, qziAreaSize);
    store<int32_t>(root + child_at, offset);
    set_used(root, 0);
    mark_dirty(context, root);
    for (int level = file->header.levels; level > 0; --level) file->path[level] = file->path[level - 1];
    file->path[0] = {root_offset, -1};
    file->path[1].offset = offset;
    ++file->header.levels;
    ++file->level;
    return 1;
}

/// Cuts a leaf's separator to the fewest first values that still sort after `last_left`, the entry left of it, so
/// that the page above holds as many separators as it can; the separator stays whole when no cut sorts after it.
void shorten_separator(yvContext* context, qziFile* file, std::vector<uint8_t>& separator, const uint8_t* last_left) {
    std::vector<uint8_t> left(last_left, last_left + entry_length(last_left) + 4);
    store<int32_t>(left.data(), no_page);
    std::vector<uint8_t> cut;
    for (size_t values = 1;; ++values) {
        cut = separator;
        if (!file->cut_separator(context, cut.data(), values)) return;
        int32_t result = file->compare(context, cut.data(), left.data());
        if (result > 0) break;  // the steering codes are negative
    }
    separator = std::move(cut);
}

/// Splits the page at `level` while putting `entry` at `position`; the separator for the parent goes to
/// `separator`. Both halves always fit: the split point is chosen on the merged list.
int split(yvContext* context, qziFile* file, int level, uint8_t* page, size_t position, const uint8_t* entry,
          std::vector<uint8_t>& separator) {
    bool leaf = child_of(page) == no_page;
    std::vector<uint8_t> merged(qziAreaSize + largest_insert + 8);
    size_t used = used_of(page), size = entry_size(entry_length(entry));
    std::memcpy(merged.data(), area(page), position);
    std::memset(merged.data() + position, 0, size);
    std::memcpy(merged.data() + position, entry, entry_length(entry) + 4);
    std::memcpy(merged.data() + position + size, area(page) + position, used - position);
    size_t total = used + size;
    std::vector<size_t> starts;
    for (size_t at = 0; at < total; at += entry_size(entry_length(merged.data() + at))) starts.push_back(at);
    // Left keeps entries [0, m); an inner page's entry m moves up, a leaf's is copied up.
    auto right_start_of = [&](size_t m) { return leaf ? starts[m] : m + 1 < starts.size() ? starts[m + 1] : total; };
    auto fits = [&](size_t m) { return starts[m] <= qziAreaSize && total - right_start_of(m) <= qziAreaSize; };
    size_t m = 0;
    bool found = false;
    long best = 0;
    for (size_t i = leaf ? 1 : 0; i < starts.size(); ++i) {
        if (!fits(i)) continue;
        long score = file->pack ? long(starts[i]) : -std::labs(long(starts[i]) - long(total / 2));
        if (i == 0) score -= 1L << 20;  // an inner page keeps at least one entry when it can
        if (!found || score > best) {
            found = true;
            best = score;
            m = i;
        }
    }
    if (!found) return damaged;
    size_t left_bytes = starts[m];
    size_t right_start = right_start_of(m);

    pin(context, page);
    int status = 0;
    uint8_t* right = allocate_page(context, file, &status);
    unpin(context, page);
    if (!right) return status;
    page = get_tree_page(context, file, file->path[level].offset, &status);
    if (!page) return fetch_status(status);
    int32_t right_offset = load<int32_t>(right + self_at);

    const uint8_t* middle = merged.data() + left_bytes;
    size_t middle_length = entry_length(middle);
    separator.assign(middle, middle + middle_length + 4);
    separator.resize(std::max<size_t>(separator.size(), largest_insert + 8));
    store<int32_t>(right + child_at, leaf ? no_page : entry_child(middle));
    right[kind_at] = static_cast<uint8_t>(file->letter);
    std::memcpy(area(right), merged.data() + right_start, total - right_start);
    set_used(right, total - right_start);
    mark_dirty(context, right);
    std::memset(area(page), 0, qziAreaSize);
    std::memcpy(area(page), merged.data(), left_bytes);
    set_used(page, left_bytes);
    mark_dirty(context, page);
    store<int32_t>(separator.data(), right_offset);
    if (leaf && file->cut_separator) shorten_separator(context, file, separator, merged.data() + starts[m - 1]);
    return 1;
}

/// Puts `entry` after the positioned entry of the page at `level`, splitting upwards as needed.
int insert_at(yvContext* context, qziFile* file, int level, const uint8_t* entry) {
    std::vector<uint8_t> carried(entry, entry + entry_length(entry) + 4);
    for (;;) {
        int status = 0;
        uint8_t* page = get_tree_page(context, file, file->path[level].offset, &status);
        if (!page) return fetch_status(status);
        int16_t position = file->path[level].position;
        size_t at = position < 0 ? 0 : size_t(position) + size_at(page, size_t(position));
        size_t size = entry_size(entry_length(carried.data()));
        if (used_of(page) + size <= qziAreaSize) {
            insert_into(page, at, carried.data());
            mark_inserted(context, page, at, size);
            file->path[level].position = int16_t(at);
            return 1;
        }
        if (level == 0) {
            status = grow_root(context, file);
            if (status != 1) return status;
            level = 1;
            continue;
        }
        std::vector<uint8_t> separator;
        status = split(context, file, level, page, at, carried.data(), separator);
        if (status != 1) return status;
        carried.assign(separator.begin(), separator.begin() + entry_length(separator.data()) + 4);
        --level;
    }
}

void advance(uint8_t* page, PathLevel& at) {
    at.position = at.position < 0 ? 0 : int16_t(at.position + size_at(page, size_t(at.position)));
}

void position_at_end(yvContext* context, qziFile* file) {
    int level = 0;
    int32_t offset = root_offset;
    for (;;) {
        uint8_t* page = get_tree_page(context, file, offset);
        if (!page || level >= file->header.levels) break;
        size_t used = used_of(page), last = 0;
        for (size_t at = 0; at < used; at += size_at(page, at)) last = at;
        file->path[level].offset = offset;
        if (used == 0 || child_of(page) == no_page || level + 1 >= file->header.levels) {
            file->path[level].position = int16_t(used);
            break;
        }
        file->path[level].position = int16_t(last);
        offset = entry_child(area(page) + last);
        ++level;
    }
    file->level = level;
}

/// Removes the positioned entry at `level` and frees pages that become empty.
int delete_current(yvContext* context, qziFile* file, int level) {
    int status = 0;
    uint8_t* page = get_tree_page(context, file, file->path[level].offset, &status);
    if (!page) return fetch_status(status);
    if (file->path[level].position < 0) return qzsNotFound;
    remove_at(page, size_t(file->path[level].position));
    mark_dirty(context, page);
    int result = 1;
    while (used_of(page) == 0 && child_of(page) == no_page && level > 0) {
        pin(context, page);
        uint8_t* parent = get_tree_page(context, file, file->path[level - 1].offset, &status);
        unpin(context, page);
        if (!parent) return fetch_status(status);
        int16_t position = file->path[level - 1].position;
        if (position >= 0) {
            remove_at(parent, size_t(position));
        } else if (used_of(parent) > 0) {
            store<int32_t>(parent + child_at, entry_child(area(parent)));
            remove_at(parent, 0);
        } else {
            store<int32_t>(parent + child_at, no_page);
            if (file->path[level - 1].offset == root_offset) file->header.levels = 1;
        }
        mark_dirty(context, parent);
        pin(context, parent);
        result = free_page(context, file, page);
        unpin(context, parent);
        page = parent;
        --level;
    }
    if (level == 0 && used_of(page) == 0 && child_of(page) == no_page) file->header.levels = 1;
    return result;
}

/// A separator on the path: an entry of a pool page as it was at `version`.
struct SeparatorAt {
    const uint8_t* page = nullptr;  // null: none
    uint64_t version = 0;
    size_t position = 0;
};

/// Copies the separator into `to` (empty for none); false when its page has left the pool or changed since.
bool keep_separator(yvContext* context, KeptEntry& to, const SeparatorAt& at) {
    if (!at.page) {
        to.clear();
        return true;
    }
    if (page_version(context, at.page) != at.version) return false;
    keep_entry(to, area(const_cast<uint8_t*>(at.page)) + at.position);
    return true;
}

/// The walk of search. The separators around the path are copied only for a page whose bounds are to be
/// checked, unless `copy_always`: then as they are met, which holds also when the pool gave their page away.
int32_t search_walk(yvContext* context, qziFile* file, const uint8_t* key, bool stop_at_match, bool copy_always) {
    int32_t result = qzsNotFound;
    int32_t offset = root_offset;
    uint8_t* page = nullptr;
    file->previous.clear();
    // The separators around the path: every entry of the page reached must lie between them.
    file->lower.clear();
    file->upper.clear();
    SeparatorAt lower, upper;
    KeyWord word = key_word(file, key);
    uint64_t parent = 0;  // the version of the page above and the position in it that led here
    int16_t parent_position = -1;
    for (int level = 0;; ++level) {
        if (level >= file->header.levels || on_path(file, level, offset)) return damaged;
        int status = 0;
        page = get_tree_page(context, file, offset, &status);
        if (!page) return fetch_status(status);
        if (!shape_ok(file, page, level)) return damaged;
        // The root has no separators around it.
        bool checked = level == 0 || bounds_checked(context, page, parent, parent_position);
        int32_t compared;
        int16_t position = search_page(context, file, key, word, page, &compared, !checked);
        file->path[level] = {offset, position};
        file->level = level;
        file->current = page;
        if (is_match(compared)) {
            result = compared;
            if (stop_at_match) break;
        } else if (compared == qziCompareInner) {
            result = compared;
        }
        if (!checked) {
            if (!copy_always &&
                (!keep_separator(context, file->lower, lower) || !keep_separator(context, file->upper, upper)))
                return search_walk(context, file, key, stop_at_match, true);
            if (!within_bounds(context, file, page)) return damaged;
            if (level > 0) note_bounds_checked(context, page, parent, parent_position);
        }
        if (child_of(page) == no_page) break;
        parent = page_version(context, page);
        parent_position = position;
        size_t next = position < 0 ? 0 : size_t(position) + size_at(page, size_t(position));
        if (position >= 0) {
            if (copy_always) keep_entry(file->lower, area(page) + position);
            lower = {page, parent, size_t(position)};
        }
        if (next < used_of(page)) {
            if (copy_always) keep_entry(file->upper, area(page) + next);
            upper = {page, parent, next};
        }
        offset = position < 0 ? child_of(page) : entry_child(area(page) + position);
    }
    return result;
}

}  // namespace

int32_t search(yvContext* context, qziFile* file, const uint8_t* key, bool stop_at_match) {
    return search_walk(context, file, key, stop_at_match, false);
}

int position_first(yvContext* context, qziFile* file) {
    int32_t offset = root_offset;
    file->previous.clear();
    for (int level = 0;; ++level) {
        if (level >= file->header.levels || on_path(file, level, offset)) return damaged;
        int status = 0;
        uint8_t* page = get_tree_page(context, file, offset, &status);
        if (!page) return fetch_status(status);
        if (!shape_ok(file, page, level)) return damaged;
        file->path[level] = {offset, -1};
        file->level = level;
        file->current = page;
        if (child_of(page) == no_page) return 1;
        offset = child_of(page);
        if (offset == 0) return 0;
    }
}

/// The page of the last search or step when it is still in its slot, else a fetch.
uint8_t* current_page(yvContext* context, qziFile* file, int32_t offset, int* status) {
    if (file->current) {
        Slot* slot = slot_of(context, file->current);
        if (slot && slot->owner == file && slot->offset == offset && file->current[kind_at] == uint8_t(file->letter)) {
            *status = 1;
            return file->current;
        }
    }
    return get_tree_page(context, file, offset, status);
}

uint8_t* next_entry(yvContext* context, qziFile* file) {
    file->traversal = 1;
    int level = file->level;
    int status = 0;
    uint8_t* page = current_page(context, file, file->path[level].offset, &status);
    if (!page) return walk_damaged(file, status);
    int16_t position = file->path[level].position;
    size_t used = used_of(page);
    if (position >= 0 && size_t(position) > used) return walk_damaged(file);
    int32_t child = position < 0               ? child_of(page)
                    : size_t(position) >= used ? no_page
                                               : entry_child(area(page) + position);
    while (child != no_page) {
        if (++level >= file->header.levels || on_path(file, level, child)) return walk_damaged(file);
        page = get_tree_page(context, file, child, &status);
        if (!page) return walk_damaged(file, status);
        if (!shape_ok(file, page, level)) return walk_damaged(file);
        file->path[level] = {child, -1};
        child = child_of(page);
    }
    file->level = level;
    advance(page, file->path[level]);
    if (size_t(file->path[level].position) < used_of(page)) {
        file->current = page;
        return area(page) + file->path[level].position;
    }
    while (level > 0) {
        --level;
        page = get_tree_page(context, file, file->path[level].offset, &status);
        if (!page) return walk_damaged(file, status);
        file->level = level;
        if (size_t(std::max<int16_t>(file->path[level].position, 0)) > used_of(page)) return walk_damaged(file);
        if (file->path[level].position >= 0 && size_t(file->path[level].position) >= used_of(page)) continue;
        advance(page, file->path[level]);
        if (size_t(file->path[level].position) < used_of(page)) {
            file->current = page;
            return area(page) + file->path[level].position;
        }
    }
    position_at_end(context, file);
    return nullptr;
}

uint8_t* next_record(yvContext* context, qziFile* file) {
    // Bounded: a damaged tree must not keep a scan going forever between two records. Records and the
    // separators between them come in order; anything else is damage (a child offset to the wrong page).
    for (int steps = 0; steps < 4 * qziLevels + 8; ++steps) {
        uint8_t* entry = next_entry(context, file);
        if (!entry) return nullptr;
        if (!not_before(context, file, file->previous, entry)) return walk_damaged(file);
        keep_entry(file->previous, entry);
        if (entry_child(entry) == no_page) return entry;
    }
    return walk_damaged(file);
}

uint8_t* find(yvContext* context, qziFile* file, const uint8_t* key) {
    file->traversal = 1;
    int32_t result = search(context, file, key, true);
    if (result < 0 && result != qzsNotFound && result != qziCompareInner && result != qziComparePattern)
        return walk_damaged(file, result);
    uint8_t* page = file->current;
    PathLevel& at = file->path[file->level];
    if (used_of(page) == 0) return nullptr;
    // A search that stopped at a match stands on the entry that matched.
    bool matched = result == 0 && at.position >= 0;
    if (at.position < 0) at.position = 0;
    uint8_t* entry = area(page) + at.position;
    int32_t compared = matched ? 0 : file->compare(context, key, entry);
    if (compared != 0 && compared != qziCompareInner && compared != qziComparePattern) {
        entry = next_record(context, file);
        if (!entry) return nullptr;
        compared = file->compare(context, key, entry);
    }
    if (compared != 0 && compared != qziCompareInner && compared != qziComparePattern) return nullptr;
    keep_entry(file->previous, entry);
    return entry;
}

uint8_t* seek(yvContext* context, qziFile* file, const uint8_t* key) {
    file->traversal = 1;
    int32_t result = search(context, file, key, true);
    if (result == qzsNoPage || result == damaged || result == qzsFreePageInTree) return walk_damaged(file, result);
    uint8_t* page = file->current;
    PathLevel& at = file->path[file->level];
    if (at.position >= 0 && size_t(at.position) < used_of(page)) {
        uint8_t* entry = area(page) + at.position;
        if (file->compare(context, key, entry) <= 0) return entry;
    }
    return next_record(context, file);
}

int delete_one(yvContext* context, qziFile* file, const uint8_t* key) {
    if (!find(context, file, key)) return qzsNotFound;
    return delete_current(context, file, file->level);
}

int delete_all(yvContext* context, qziFile* file, const uint8_t* key) {
    int result = 0;
    while (find(context, file, key)) {
        result = delete_current(context, file, file->level);
        if (result != 1) break;
    }
    return result;
}

}  // namespace objstore

using namespace objstore;

OBJSTORE_API int _QZIFST(yvContext* context, qziFile* file) {
    if (!live(file)) return qzsNullHandle;
    int status = position_first(context, file);
    return status == damaged ? qzsNoPage : status;
}

OBJSTORE_API int _QZINXT(yvContext* context, qziFile* file, uint8_t* entry) {
    if (!live(file) || !entry) return qzsNullHandle;
    uint8_t* record = next_record(context, file);
    if (!record) {
        if (file->traversal == qzsFreePageInTree) return qzsNoFirstPosition;
        return file->traversal == 1 ? qzsAllPinned : file->traversal;
    }
    std::memcpy(entry, record, entry_size(entry_length(record)));
    return 1;
}

OBJSTORE_API int _QZIINS(yvContext* context, qziFile* file, uint8_t* entry) {
    if (!live(file) || !entry) return qzsNullHandle;
    if (file->mode != 3) return 0;
    file->insert_status = 1;
    size_t length = entry_length(entry);
    if (length < 2 || entry_size(length) > largest_insert) return qzsTooLarge;
    store<int32_t>(entry, no_page);
    int32_t result = search(context, file, entry, false);
    if (result == qzsNoPage || result == damaged || result == qzsFreePageInTree) return qzsNoPage;
    if (file->duplicates == 1) {
        if (result == 0) return qzsDuplicate;
        // An equal record may lie right of a separator: look at the successor too.
        PathLevel saved[qziLevels];
        std::copy(std::begin(file->path), std::end(file->path), saved);
        int saved_level = file->level;
        const uint8_t* twin = find(context, file, entry);
        if (twin && file->compare(context, entry, twin) == 0) return qzsDuplicate;
        std::copy(saved, saved + qziLevels, file->path);
        file->level = saved_level;
    }
    return insert_at(context, file, file->level, entry);
}

OBJSTORE_API int _QZICOPN(yvContext* context, qziFile* file, void* caller_value) {
    if (!live(file)) return qzsNullHandle;
    for (int i = 0; i < qziCursors; ++i) {
        if (file->cursors[i]) continue;
        auto* cursor = new (std::nothrow) Cursor{};
        if (!cursor) return qzsNoMemoryCursor;
        cursor->file = file;
        cursor->caller_value = caller_value;
        file->cursors[i] = cursor;
        return i;
    }
    return qzsNotFound;
}

OBJSTORE_API int _QZICSSV(yvContext* context, qziFile* file, int number) {
    if (!live(file) || number < 0 || number >= qziCursors || !file->cursors[number]) return 0;
    Cursor& cursor = *file->cursors[number];
    cursor.level = int16_t(file->level);
    int last_slot = -1;
    for (int level = 0; level < file->header.levels; ++level) {
        cursor.offsets[level] = file->path[level].offset;
        cursor.positions[level] = file->path[level].position;
        last_slot = pooled_slot(context, file, file->path[level].offset);
    }
    return last_slot >= 0 ? last_slot : qzsNotFound;
}

OBJSTORE_API int _QZICRST(yvContext* context, qziFile* file, int number) {
    if (!live(file) || number < 0 || number >= qziCursors || !file->cursors[number]) return 0;
    Cursor& cursor = *file->cursors[number];
    file->previous.clear();  // the walk goes on from elsewhere
    file->level = std::min<int>(cursor.level, file->header.levels - 1);
    for (int level = 0; level < file->header.levels; ++level) {
        file->path[level] = {cursor.offsets[level], cursor.positions[level]};
        // Pages may have changed since the save: keep the position on an entry of the page as it is now.
        uint8_t* page = get_tree_page(context, file, cursor.offsets[level]);
        if (!page || file->path[level].position < 0) continue;
        size_t wanted = size_t(file->path[level].position), used = used_of(page), boundary = 0;
        if (wanted >= used) {
            file->path[level].position = int16_t(used);
            continue;
        }
        for (size_t at = 0; at < used && at <= wanted; at += size_at(page, at)) boundary = at;
        file->path[level].position = int16_t(boundary);
    }
    return 1;
}

OBJSTORE_API int _QZICDST(yvContext* context, qziFile* file, int number) {
    if (!live(file) || number < 0 || number >= qziCursors || !file->cursors[number]) return 1;
    delete file->cursors[number];
    file->cursors[number] = nullptr;
    return 1;
}

OBJSTORE_API int32_t _QZIRCM(yvContext* context, const uint8_t* key, const uint8_t* entry) {
    size_t key_length = entry_length(key) > 2 ? entry_length(key) - 2 : 0;
    size_t page_length = entry_length(entry) > 2 ? entry_length(entry) - 2 : 0;
    const char* a = reinterpret_cast<const char*>(key + 6);
    const char* b = reinterpret_cast<const char*>(entry + 6);
    size_t la = strnlen(a, key_length), lb = strnlen(b, page_length);
    int c = std::memcmp(a, b, std::min(la, lb));
    int result = c < 0 ? -1 : c > 0 ? 1 : la < lb ? -1 : la > lb ? 1 : 0;
    if (result == 0 && entry_child(entry) != no_page) return 1;
    return result;
}
