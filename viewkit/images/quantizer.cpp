// The colour quantizer: a consumer that counts the colours of the rows it receives and, when the transfer ends,
// chooses at most N of them by popularity, median cut or a colour tree.
#include <algorithm>
#include <array>
#include <new>
#include <numeric>
#include <vector>

#include "../core/app.h"
#include "colour_tables.h"
#include "endpoints.h"

namespace viewkit::images {

namespace {

// Reduces an image to a small set of colours by acting as the receiving end of an image transfer.
// Starting a transfer settles the row type and sizes a histogram, the row operation counts pixels
// into it, and the end operation chooses the colours and drops the histogram and table copy. One
// Quantizer, held as the consumer's user data, carries the settings, the collection and the result
// between these calls. The exported functions create the consumer, change its settings and hand
// out the result, which is empty until a transfer has ended and again after a setting changes.
constexpr int max_colours = 256;
// Five bits per component: 32 x 32 x 32 bins, numbered by rgb_bin.
constexpr std::size_t rgb_bins = 32768;
constexpr std::size_t grey_bins = 256;
constexpr uint32_t quantizer_filter = uiImdAll;
constexpr uint16_t rgb_bits_asked = 5;

struct Colour16 {
    uint16_t red, green, blue;
};

// Repeats the five bits down the word so that the ends of the range are exact: 0 stays 0 and 31
// becomes 65535, where a plain shift would stop at 63488.
inline uint16_t widen5(int k) {
    return uint16_t((k << 11) | (k << 6) | (k << 1) | (k >> 4));
}
// Puts the byte in both halves of the word: 255 x 257 = 65535.
inline uint16_t widen8(int v) {
    return uint16_t(v * 257);
}
/// The colour tree takes a five-bit component as its eight-bit value with the low bits clear.
inline int five_to_tree(int k) {
    return k << 3;
}
// Red is the most significant part: (31, 0, 1) is bin 31 x 1024 + 1 = 31745. bin_colour and
// colour_tree take the number apart with shifts of 10 and 5, so the three must change together.
inline std::size_t rgb_bin(int r5, int g5, int b5) {
    return std::size_t(r5) * 1024 + std::size_t(g5) * 32 + b5;
}

struct Quantizer {
    yvContext* context = nullptr;
    uint16_t method = uiQuantPopularity;
    // Zero until a colour count is set; quantizer_start refuses to collect before that.
    uint16_t maximum = 0;
    std::vector<Colour16> result;
    uint16_t type = uiImageRgb;
    int width = 0;
    std::vector<uint32_t> histogram;
    uiColorTable* table = nullptr;  // the indexed image's table, copied
    uiImageConsumer* consumer = nullptr;

    // Frees what one transfer gathered and leaves the result alone. Swapping with an empty vector
    // gives the memory back, which clear would not do. The null pointer makes a second call
    // harmless, and start, end and destroy all call this.
    void drop_collection() {
        std::vector<uint32_t>().swap(histogram);
        if (table) tables::destroy(context, table);
        table = nullptr;
    }
};

// The cast proves nothing about the consumer's kind, so callers compare its start operation with
// quantizer_start before they read through the pointer.
Quantizer* state_of(uiImageConsumer* consumer) {
    return consumer ? static_cast<Quantizer*>(consumer->userdata) : nullptr;
}

// ---- choosing colours

/// Hoare's quicksort by ascending count, pivot the first element; the smaller part is recursed on.
void sort_by_count(std::vector<uint32_t>& bins, const std::vector<uint32_t>& counts, int lo, int hi) {
    // Partitioning ends with lo..j no greater than the pivot and j + 1..hi no smaller. As the
    // pivot is the first element, j always ends below hi, so both parts are non-empty and the loop
    // gets on. Recursing on the smaller part keeps the depth logarithmic even for sorted input. An
    // empty list arrives with hi = -1 and does nothing. Bins of equal count end up in no promised
    // order.
    while (lo < hi) {
        const uint32_t pivot = counts[bins[std::size_t(lo)]];
        int i = lo - 1, j = hi + 1;
        for (;;) {
            do --j;
            while (counts[bins[std::size_t(j)]] > pivot);
            do ++i;
            while (counts[bins[std::size_t(i)]] < pivot);
            if (i >= j) break;
            std::swap(bins[std::size_t(i)], bins[std::size_t(j)]);
        }
        if (j - lo < hi - j) {
            sort_by_count(bins, counts, lo, j);
            lo = j + 1;
        } else {
            sort_by_count(bins, counts, j + 1, hi);
            hi = j;
        }
    }
}

using BinColour = Colour16 (*)(const Quantizer&, std::size_t);

Colour16 bin_colour(const Quantizer& q, std::size_t bin) {
    switch (q.type) {
        case uiImageRgb: {
            int r = int(bin >> 10) & 31, g = int(bin >> 5) & 31, b = int(bin) & 31;
            return {widen5(r), widen5(g), widen5(b)};
        }
        case uiImageIndex: {
            Rgb8 c = tables::entry(q.table, int(bin));
            return {widen8(c.red), widen8(c.green), widen8(c.blue)};
        }
        default:
            return {widen8(int(bin)), widen8(int(bin)), widen8(int(bin))};
    }
}

// Takes the n bins at the end of the ascending order, most frequent first. quantize calls this
// only when n is below the number of occupied bins, so the index never runs below zero and no
// empty bin is picked. Leaving out empty RGB bins merely shortens the sort.
std::vector<Colour16> popularity(const Quantizer& q, int n) {
    std::vector<uint32_t> bins;
    for (std::size_t b = 0; b < q.histogram.size(); ++b)
        if (q.type != uiImageRgb || q.histogram[b]) bins.push_back(uint32_t(b));
    sort_by_count(bins, q.histogram, 0, int(bins.size()) - 1);
    std::vector<Colour16> colours;
    for (int k = 0; k < n; ++k) colours.push_back(bin_colour(q, bins[bins.size() - 1 - std::size_t(k)]));
    return colours;
}

// Bounds are inclusive, in five-bit units; a box with lo equal to hi on all axes is a single bin,
// with key 0.
struct Box {
    int lo[3], hi[3];
    int key() const { return std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}); }
};

// Starts from one box round the occupied bins and splits the box with the longest side until there
// are n. The counts are held by reference and must outlive the object.
class MedianCut {
  public:
    explicit MedianCut(const std::vector<uint32_t>& counts) : counts_(counts) {}

    std::vector<Colour16> run(int n) {
        Box first{{0, 0, 0}, {31, 31, 31}};
        shrink(first);
        insert(first);
        // Each round replaces one box by two, so n - 1 rounds give exactly n boxes. A box of a
        // single bin splits into two copies of itself, so colours can repeat when there are too
        // few bins to part.
        for (int k = 1; k < n; ++k) {
            Box box = boxes_.back();
            boxes_.pop_back();
            auto [a, b] = split(box);
            insert(a);
            insert(b);
        }
        std::vector<Colour16> colours;
        for (const Box& box : boxes_) colours.push_back(mean(box));
        return colours;
    }

  private:
    uint32_t at(int r, int g, int b) const { return counts_[rgb_bin(r, g, b)]; }

    /// Ordered by ascending key; a new box goes after the boxes of equal key.
    void insert(const Box& box) {
        auto place = std::upper_bound(boxes_.begin(), boxes_.end(), box.key(),
                                      [](int key, const Box& other) { return key < other.key(); });
        boxes_.insert(place, box);
    }

    // Tightens the bounds to the occupied bins inside, so that key measures the spread of real
    // colours and not empty space.
    void shrink(Box& box) const {
        int lo[3] = {32, 32, 32}, hi[3] = {-1, -1, -1};
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b)
                    if (at(r, g, b)) {
                        const int c[3] = {r, g, b};
                        for (int a = 0; a < 3; ++a) {
                            lo[a] = std::min(lo[a], c[a]);
                            hi[a] = std::max(hi[a], c[a]);
                        }
                    }
        if (hi[0] < 0) return;  // nothing inside: the box stays as it is
        for (int a = 0; a < 3; ++a) {
            box.lo[a] = lo[a];
            box.hi[a] = hi[a];
        }
    }

    std::pair<Box, Box> split(const Box& box) const {
        const int side[3] = {box.hi[0] - box.lo[0], box.hi[1] - box.lo[1], box.hi[2] - box.lo[2]};
        // Red is chosen only when strictly longest, and ties go to the later axis: sides of 10,
        // 10, 4 split on green, and three equal sides on blue.
        const int axis = (side[0] > side[1] && side[0] > side[2]) ? 0 : side[1] > side[2] ? 1 : 2;
        // Distinct colours per slice; every coordinate stops short of its high bound.
        std::array<uint32_t, 32> slices{};
        uint32_t total = 0;
        for (int r = box.lo[0]; r < box.hi[0]; ++r)
            for (int g = box.lo[1]; g < box.hi[1]; ++g)
                for (int b = box.lo[2]; b < box.hi[2]; ++b)
                    if (at(r, g, b)) {
                        const int c[3] = {r, g, b};
                        ++slices[std::size_t(c[axis])];
                        ++total;
                    }
        // The median is over occupied bins, not pixels, so a very frequent colour does not pull
        // the cut towards itself.
        const uint32_t half = total / 2;
        int v = box.lo[axis];
        uint32_t running = 0;
        for (int s = box.lo[axis]; s <= box.hi[axis]; ++s) {
            running += slices[std::size_t(s)];
            if (running >= half) {
                v = s;
                break;
            }
        }
        Box a = box, b = box;
        // The slice that reaches the half opens the second box: with bounds 0 to 10 and v = 4 the
        // parts are 0 to 3 and 4 to 10. When v is the low bound, the first part keeps that one
        // slice and the second starts after it. The lower limit on the second part matters only
        // when the side has length 0.
        a.hi[axis] = std::max(box.lo[axis], v - 1);
        b.lo[axis] = std::min(a.hi[axis] + 1, box.hi[axis]);
        shrink(a);
        shrink(b);
        return {a, b};
    }

    // Weighted by pixels, unlike the choice of the cut. The division rounds down in five-bit units
    // before widening. A box without pixels gives its high corner, which also avoids dividing by
    // zero.
    Colour16 mean(const Box& box) const {
        uint64_t pixels = 0, sum[3] = {0, 0, 0};
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const uint64_t count = at(r, g, b);
                    pixels += count;
                    sum[0] += count * uint64_t(r);
                    sum[1] += count * uint64_t(g);
                    sum[2] += count * uint64_t(b);
                }
        if (!pixels) return {widen5(box.hi[0]), widen5(box.hi[1]), widen5(box.hi[2])};
        return {widen5(int(sum[0] / pixels)), widen5(int(sum[1] / pixels)), widen5(int(sum[2] / pixels))};
    }

    const std::vector<uint32_t>& counts_;
    std::vector<Box> boxes_;
};

// The one-dimensional version, cutting by the number of occupied levels. An interval begins and
// ends on an occupied level, and levels counts those within it. With levels 10, 20, 30 and 200,
// the first cut gives 10 to 20 and 30 to 200, and the next splits the wider one into 30 and 200.
std::vector<Colour16> grey_median_cut(const std::vector<uint32_t>& counts, int n) {
    struct Interval {
        int low, high, levels;
        int width() const { return high - low; }
    };
    std::vector<Interval> intervals;
    auto insert = [&](const Interval& i) {
        auto place = std::upper_bound(intervals.begin(), intervals.end(), i.width(),
                                      [](int w, const Interval& other) { return w < other.width(); });
        intervals.insert(place, i);
    };
    int first = -1, last = -1, levels = 0;
    for (int g = 0; g < 256; ++g)
        if (counts[std::size_t(g)]) {
            if (first < 0) first = g;
            last = g;
            ++levels;
        }
    if (first < 0) return {};
    insert({first, last, levels});
    for (int k = 1; k < n; ++k) {
        Interval wide = intervals.back();
        // The intervals are sorted by width and this is the widest. One level means width 0, so
        // none of the others can be split either.
        if (wide.levels < 2) break;
        intervals.pop_back();
        const int keep = wide.levels / 2;
        int seen = 0, end = wide.low;
        for (int g = wide.low; g <= wide.high; ++g)
            if (counts[std::size_t(g)] && ++seen == keep) {
                end = g;
                break;
            }
        // Skips the gap after the cut, so the upper interval again begins on an occupied level;
        // one exists because keep is less than levels.
        int next = end + 1;
        while (next <= wide.high && !counts[std::size_t(next)]) ++next;
        insert({wide.low, end, keep});
        insert({next, wide.high, wide.levels - keep});
    }
    std::vector<Colour16> colours;
    for (const Interval& i : intervals) {
        uint64_t pixels = 0, sum = 0;
        for (int g = i.low; g <= i.high; ++g) {
            pixels += counts[std::size_t(g)];
            sum += uint64_t(counts[std::size_t(g)]) * uint64_t(g);
        }
        // For a bilevel image reduced to one colour the counts are 1 at level 0 and 1 at 255,
        // which gives level 127.
        const int level = pixels ? int(sum / pixels) : i.high;
        colours.push_back({widen8(level), widen8(level), widen8(level)});
    }
    return colours;
}

/// The colour tree: an octree whose leaves are merged, deepest first, whenever there are more than N.
class ColourTree {
  public:
    // lists_ has a list for each leaf depth, including 0 for a tree that has merged into its root.
    // Node 0 is the root node.
    ColourTree(int n, int depth) : n_(n), max_depth_(depth), lists_(std::size_t(depth) + 1) {
        nodes_.push_back(Node{});
    }

    // Walks down from the top bit of each component, one bit per level, to an existing leaf or to
    // the depth limit. When merging has turned the root itself into a leaf, all further colours go
    // there.
    void insert(int r, int g, int b, uint32_t count) {
        if (root_.leaf >= 0) return add(root_.leaf, r, g, b, count);
        int node = root_.node;
        for (int level = 0;; ++level) {
            const int bit = 7 - level;
            // Red 200, green 100, blue 50 have top bits 1, 0, 0 and so take child 4; the next bits
            // are 1, 1, 0, which is child 6.
            const auto child = std::size_t(((r >> bit) & 1) * 4 + ((g >> bit) & 1) * 2 + ((b >> bit) & 1));
            // Copied, and nodes are named by index throughout, because adding a node below can
            // move the whole array.
            const Slot slot = nodes_[std::size_t(node)].children[child];
            if (slot.leaf >= 0) return add(slot.leaf, r, g, b, count);
            // The limit falls as reduce empties the deepest level, so later colours get their
            // leaves higher up and do not rebuild the detail already merged away.
            if (level + 1 >= max_depth_) {
                const int leaf = new_leaf(node, level + 1);
                nodes_[std::size_t(node)].children[child].leaf = leaf;
                add(leaf, r, g, b, count);
                // The count passes n by at most one before it is brought back, so the pool stays
                // small however many colours arrive.
                if (int(leaves_.size()) >= n_ + 1) reduce();
                return;
            }
            if (slot.node < 0) {
                nodes_.push_back(Node{});
                nodes_.back().parent = node;
                nodes_[std::size_t(node)].children[child].node = int(nodes_.size()) - 1;
            }
            node = nodes_[std::size_t(node)].children[child].node;
        }
    }

    std::vector<Colour16> colours() const {
        std::vector<Colour16> result;
        for (const Leaf& leaf : leaves_) {
            if (int(result.size()) >= n_) break;
            if (!leaf.pixels) continue;
            auto c = [&](uint64_t sum) { return widen8(int(sum / leaf.pixels)); };
            result.push_back({c(leaf.sum[0]), c(leaf.sum[1]), c(leaf.sum[2])});
        }
        return result;
    }

  private:
    struct Slot {
        int node = -1, leaf = -1;
    };
    struct Node {
        int parent = -1;
        std::array<Slot, 8> children{};
        bool alive = true;
    };
    struct Leaf {
        uint64_t pixels = 0;
        uint64_t sum[3] = {0, 0, 0};
        int depth = 0;
        int parent = -1;  // the node whose child this leaf is; -1 for the root's place
    };

    int new_leaf(int parent, int depth) {
        leaves_.push_back(Leaf{0, {0, 0, 0}, depth, parent});
        const int index = int(leaves_.size()) - 1;
        auto& list = lists_[std::size_t(depth)];
        // Newest first: reduce takes the front of the list, so the latest leaf of the deepest
        // level decides which family merges.
        list.insert(list.begin(), index);
        return index;
    }

    void add(int leaf, int r, int g, int b, uint32_t count) {
        Leaf& l = leaves_[std::size_t(leaf)];
        l.pixels += count;
        l.sum[0] += uint64_t(count) * uint64_t(r);
        l.sum[1] += uint64_t(count) * uint64_t(g);
        l.sum[2] += uint64_t(count) * uint64_t(b);
    }

    /// Takes a leaf out of the pool; the last leaf moves into its slot, and every reference to it follows.
    void remove_leaf(int index) {
        // The index must leave its list before the move, since the moved leaf takes over the same
        // number. Afterwards the lists and the tree are searched for the old last index, which
        // costs a pass over all nodes.
        auto& own = lists_[std::size_t(leaves_[std::size_t(index)].depth)];
        own.erase(std::find(own.begin(), own.end(), index));
        const int last = int(leaves_.size()) - 1;
        if (index != last) {
            leaves_[std::size_t(index)] = leaves_[std::size_t(last)];
            for (auto& list : lists_) std::replace(list.begin(), list.end(), last, index);
            replace_reference(last, index);
        }
        leaves_.pop_back();
    }

    void replace_reference(int from, int to) {
        if (root_.leaf == from) root_.leaf = to;
        for (Node& node : nodes_)
            for (Slot& s : node.children)
                if (s.leaf == from) s.leaf = to;
    }

    void reduce() {
        while (int(leaves_.size()) >= n_ + 1) {
            // Works on the deepest level that has leaves, so all children of the chosen leaf's
            // parent are leaves or empty and the family can be folded into one. A family of one
            // just moves up a level without lowering the count, and the loop goes round again.
            int deepest = max_depth_;
            while (deepest > 0 && lists_[std::size_t(deepest)].empty()) --deepest;
            // Leaves exist only at the root's place, so there is nothing left to merge.
            if (deepest == 0) return;
            int keep = lists_[std::size_t(deepest)].front();
            const int parent = leaves_[std::size_t(keep)].parent;
            Node& node = nodes_[std::size_t(parent)];
            for (Slot& s : node.children) {
                if (s.leaf < 0 || s.leaf == keep) continue;
                const Leaf other = leaves_[std::size_t(s.leaf)];
                Leaf& k = leaves_[std::size_t(keep)];
                k.pixels += other.pixels;
                for (int a = 0; a < 3; ++a) k.sum[a] += other.sum[a];
                const int removed = s.leaf;
                // Cleared before remove_leaf, which may give this same index to the leaf it moves;
                // a leftover reference would then point at a stranger.
                s.leaf = -1;
                const int last = int(leaves_.size()) - 1;
                remove_leaf(removed);
                // If the surviving leaf was the last in the pool, it has just moved into the freed
                // slot.
                if (keep == last) keep = removed;
            }
            for (Slot& s : nodes_[std::size_t(parent)].children) s = Slot{};
            // The merged leaf takes its parent node's place, one level up, at the head of that level's list.
            auto& list = lists_[std::size_t(deepest)];
            list.erase(std::find(list.begin(), list.end(), keep));
            const int grandparent = nodes_[std::size_t(parent)].parent;
            Slot* place = &root_;
            if (grandparent >= 0)
                for (Slot& s : nodes_[std::size_t(grandparent)].children)
                    if (s.node == parent) place = &s;
            place->node = -1;
            place->leaf = keep;
            nodes_[std::size_t(parent)].alive = false;
            Leaf& k = leaves_[std::size_t(keep)];
            k.depth = deepest - 1;
            k.parent = grandparent;
            auto& upper = lists_[std::size_t(deepest - 1)];
            upper.insert(upper.begin(), keep);
            // Once the deepest level is empty, insert stops one level higher from here on.
            if (lists_[std::size_t(deepest)].empty() && deepest == max_depth_) --max_depth_;
        }
    }

    int n_;
    int max_depth_;
    Slot root_{0, -1};
    std::vector<Node> nodes_;
    std::vector<Leaf> leaves_;
    std::vector<std::vector<int>> lists_;
};

// Five levels use up the bits an RGB bin has; grey levels and table entries have eight. Skipping
// empty bins means that no leaf is without pixels.
std::vector<Colour16> colour_tree(const Quantizer& q, int n) {
    const bool rgb = q.type == uiImageRgb;
    ColourTree tree(n, rgb ? 5 : 8);
    for (std::size_t bin = 0; bin < q.histogram.size(); ++bin) {
        const uint32_t count = q.histogram[bin];
        if (!count) continue;
        if (rgb) {
            tree.insert(five_to_tree(int(bin >> 10) & 31), five_to_tree(int(bin >> 5) & 31),
                        five_to_tree(int(bin) & 31), count);
        } else if (q.type == uiImageIndex) {
            Rgb8 c = tables::entry(q.table, int(bin));
            tree.insert(c.red, c.green, c.blue, count);
        } else {
            tree.insert(int(bin), int(bin), int(bin), count);
        }
    }
    return tree.colours();
}

/// Chooses the colours; uiNoMemory (and no colours) when a working list cannot be had.
uiStatus quantize(Quantizer& q) {
    q.result.clear();
    if (q.histogram.empty() || q.maximum < 1) return uiOk;
    std::size_t distinct = 0;
    for (uint32_t c : q.histogram) distinct += c != 0;
    const int n = q.maximum;
    try {
        // With room for all occupied bins there is nothing to reduce: they are returned in bin
        // order, whatever the method. The methods below can therefore count on more occupied bins
        // than n. For an indexed image bins are indices, so two entries of equal colour both
        // appear.
        if (std::size_t(n) >= distinct) {
            for (std::size_t b = 0; b < q.histogram.size(); ++b)
                if (q.histogram[b]) q.result.push_back(bin_colour(q, b));
            return uiOk;
        }
        switch (q.method) {
            case uiQuantTree:
                q.result = colour_tree(q, n);
                break;
            case uiQuantMedianCut:
                if (q.type == uiImageGrey || q.type == uiImageBilevel) {
                    q.result = grey_median_cut(q.histogram, n);
                } else if (q.type == uiImageRgb) {
                    q.result = MedianCut(q.histogram).run(n);
                } else {
                    // The cut works in RGB space, so index counts are first moved to the bins of
                    // their colours; a component of 200 goes to 200 >> 3 = 25. Counts are added
                    // because several indices can share a bin.
                    std::vector<uint32_t> rgb(rgb_bins, 0);
                    for (std::size_t b = 0; b < q.histogram.size(); ++b) {
                        Rgb8 c = tables::entry(q.table, int(b));
                        rgb[rgb_bin(c.red >> 3, c.green >> 3, c.blue >> 3)] += q.histogram[b];
                    }
                    q.result = MedianCut(rgb).run(n);
                }
                break;
            default:
                q.result = popularity(q, n);
        }
    } catch (const std::bad_alloc&) {
        // A method may have failed with part of the list built; a partial result is not left
        // behind.
        q.result.clear();
        return uiNoMemory;
    }
    return uiOk;
}

// ---- consumer operations

uiStatus quantizer_filter_op(void*, uiImageDesc* d) {
    d->mask &= quantizer_filter;
    return uiOk;
}

// Clears what an earlier transfer left, then settles the image with the source by rewriting the
// description: the type, and where the mask asks for them the colour count and depths. A missing
// or unknown type becomes RGB.
uiStatus quantizer_start(const uiImagePoint*, uiImageDesc* d, void* user_data) {
    auto* q = static_cast<Quantizer*>(user_data);
    q->result.clear();
    q->drop_collection();
    if (q->maximum < 1) return uiNoMemory;  // no colour count yet: nothing to collect for
    uint16_t type = (d->mask & uiImdType) ? d->type : uint16_t(uiImageRgb);
    if (type < uiImageGrey || type > uiImageIndex) type = uiImageRgb;
    q->type = type;
    d->type = type;
    q->width = d->width;
    if (type == uiImageIndex && (d->mask & uiImdColorTable) && d->colortable) {
        // Kept until the transfer ends, since the entries are needed only when colours are chosen.
        q->table = tables::copy(q->context, d->colortable);
        if (!q->table) return uiNoMemory;
    }
    if (d->mask & uiImdColorCount) d->colorcount = max_colours;
    std::size_t bins = grey_bins;
    if (type == uiImageRgb) bins = rgb_bins;
    // The extra bin takes indices beyond the table: with a count of 16 there are 17 bins, and
    // index 200 is counted in bin 16.
    if (type == uiImageIndex && q->table) bins = std::size_t(tables::count(q->table)) + 1;
    try {
        q->histogram.assign(bins, 0);
    } catch (const std::bad_alloc&) {
        q->drop_collection();
        return uiNoMemory;
    }
    if (d->mask & uiImdDepth) {
        d->redbits = d->greenbits = d->bluebits = d->indexbits = 0;
        switch (type) {
            case uiImageRgb:
                d->redbits = d->greenbits = d->bluebits = rgb_bits_asked;
                break;
            case uiImageBilevel:
                d->indexbits = 1;
                break;
            case uiImageIndex:
                // Here the component depths concern the colours of the table. Median cut drops
                // them to five bits anyway; the other methods use all eight.
                d->redbits = d->greenbits = d->bluebits = q->method == uiQuantMedianCut ? rgb_bits_asked : 8;
                break;
            default:
                d->indexbits = 8;
        }
    }
    return uiOk;
}

// Setting the counts rather than adding to them gives the same state if this runs more than once.
// Both levels weigh the same, and quantizer_output ignores bilevel rows.
uiStatus quantizer_begin_rows(void* user_data) {
    auto* q = static_cast<Quantizer*>(user_data);
    // A bilevel image has its two levels whatever its rows hold: black in the first bin, white in the last.
    if (q->type == uiImageBilevel && !q->histogram.empty()) q->histogram.front() = q->histogram.back() = 1;
    return uiOk;
}

uiStatus quantizer_output(const uint8_t* row, void* user_data) {
    auto* q = static_cast<Quantizer*>(user_data);
    // There is no histogram before a successful start or after the end, so a row at such a time is
    // an error.
    if (q->histogram.empty()) return uiFailed;
    uint32_t* h = q->histogram.data();
    switch (q->type) {
        case uiImageRgb:
            for (int x = 0; x < q->width; ++x, row += 3) ++h[rgb_bin(row[0] >> 3, row[1] >> 3, row[2] >> 3)];
            break;
        case uiImageBilevel:
            break;
        default: {
            // An index beyond the table counts in the spare last bin, never outside the histogram.
            const std::size_t last = q->histogram.size() - 1;
            for (int x = 0; x < q->width; ++x) ++h[std::min<std::size_t>(row[x], last)];
        }
    }
    return uiOk;
}

uiStatus quantizer_end(void* user_data) {
    auto* q = static_cast<Quantizer*>(user_data);
    // The choice needs the histogram and the table, so both are dropped afterwards, and on failure
    // too. The result holds its own colour values and does not depend on them.
    const uiStatus status = quantize(*q);
    q->drop_collection();
    return status;
}

// The table goes first, because freeing it needs the context stored in the state that is deleted
// next.
uiStatus quantizer_destroy(void* user_data) {
    auto* q = static_cast<Quantizer*>(user_data);
    q->drop_collection();
    heap_delete(q->context, q);
    return uiOk;
}

// All checks come before the first change, so a refused call leaves the quantizer as it was. The
// result can be read but not set. A new method or maximum discards the result, which belonged to
// the old settings, and another transfer is needed to get one; setting the current value again
// keeps it.
uiStatus apply(Quantizer& q, const uiQuantizerAttrs& a) {
    if (a.mask & uiImqResult) return uiCreationOnly;
    if ((a.mask & uiImqMethod) && a.method > uiQuantTree) return uiNoRoom;
    if ((a.mask & uiImqMaxColors) && (a.maxcolors < 1 || a.maxcolors > max_colours)) return uiNoRoom;
    if ((a.mask & uiImqMethod) && a.method != q.method) {
        q.method = a.method;
        q.result.clear();
    }
    if ((a.mask & uiImqMaxColors) && a.maxcolors != q.maximum) {
        q.maximum = a.maxcolors;
        q.result.clear();
    }
    return uiOk;
}

}  // namespace

}  // namespace viewkit::images

using namespace viewkit::images;

// Until new_consumer succeeds the state belongs to this function, which frees it on each failing
// path; after that quantizer_destroy frees it. Attributes may be null or leave out the maximum,
// but a maximum must then be set before a transfer can start.
VIEWKIT_API uiImageConsumer* _UIIMQC(yvContext* context, const uiQuantizerAttrs* attributes) {
    if (!context) return nullptr;
    auto* q = viewkit::heap_new<Quantizer>(context);
    if (!q) return nullptr;
    q->context = context;
    if (attributes && apply(*q, *attributes) != uiOk) {
        viewkit::heap_delete(context, q);
        return nullptr;
    }
    uiImageConsumerAttrs ops{};
    ops.mask = uiImkStart | uiImkOutput | uiImkEnd | uiImkDestroy | uiImkUserData | uiImkFilter | uiImkBeginRows;
    ops.start = quantizer_start;
    ops.output = quantizer_output;
    ops.end = quantizer_end;
    ops.destroy = quantizer_destroy;
    ops.userdata = q;
    ops.filter = quantizer_filter_op;
    ops.beginrows = quantizer_begin_rows;
    q->consumer = new_consumer(context, ops, MakerKind::toolkit);
    if (!q->consumer) {
        viewkit::heap_delete(context, q);
        return nullptr;
    }
    return q->consumer;
}

VIEWKIT_API uiStatus _UIIMQS(yvContext* context, uiImageConsumer* quantizer, const uiQuantizerAttrs* attributes) {
    Quantizer* q = state_of(quantizer);
    // The start operation identifies a quantizer; another kind of consumer would have different
    // user data behind the pointer.
    if (!context || !q || !attributes || quantizer->start != quantizer_start) return uiFailed;
    return apply(*q, *attributes);
}

// Fills in the fields the mask names. The result is a newly allocated record, to be released with
// _UIIMQF; before a transfer has ended it has a count of 0 and null components. If memory runs
// out, the result field is not written.
VIEWKIT_API uiStatus _UIIMQG(yvContext* context, uiImageConsumer* quantizer, uiQuantizerAttrs* attributes) {
    Quantizer* q = state_of(quantizer);
    if (!context || !q || !attributes || quantizer->start != quantizer_start) return uiFailed;
    if (attributes->mask & uiImqMethod) attributes->method = q->method;
    if (attributes->mask & uiImqMaxColors) attributes->maxcolors = q->maximum;
    if (attributes->mask & uiImqResult) {
        auto* record = viewkit::heap_new<uiColorTableAttrs>(context);
        if (!record) return uiNoMemory;
        record->mask = uiCtEntries;
        record->count = uint16_t(q->result.size());
        record->components = nullptr;
        if (!q->result.empty()) {
            // Client memory, as every colour-table record handed out: _UICTF frees it as well as _UIIMQF.
            record->components = static_cast<uint16_t*>(_UIAPCAL(context, q->result.size() * 3 * sizeof(uint16_t)));
            if (!record->components) {
                viewkit::heap_delete(context, record);
                return uiNoMemory;
            }
            for (std::size_t i = 0; i < q->result.size(); ++i) {
                record->components[3 * i] = q->result[i].red;
                record->components[3 * i + 1] = q->result[i].green;
                record->components[3 * i + 2] = q->result[i].blue;
            }
        }
        attributes->result = record;
    }
    return uiOk;
}

// Does nothing unless the mask names a result and there is one. The components are released before
// the record that points to them, and the cleared pointer makes a repeated call harmless.
VIEWKIT_API void _UIIMQF(yvContext* context, uiQuantizerAttrs* attributes) {
    if (!context || !attributes || !(attributes->mask & uiImqResult) || !attributes->result) return;
    uiColorTableAttrs* record = attributes->result;
    _UIAPCFR(context, record->components);
    viewkit::heap_delete(context, record);
    attributes->result = nullptr;
}

// Cuts the mask down to the attributes the quantizer knows and returns what is left; null gives 0.
VIEWKIT_API uint32_t _UIIMQU(yvContext*, uiQuantizerAttrs* attributes) {
    if (!attributes) return 0;
    attributes->mask &= uiImqMethod | uiImqMaxColors | uiImqResult;
    return attributes->mask;
}

VIEWKIT_API void _UIIMQD(yvContext* context, uiImageConsumer* quantizer) {
    // No state is freed here directly: that is the work of quantizer_destroy, registered at
    // creation as the destroy operation.
    _UIIMKD(context, quantizer);
}
