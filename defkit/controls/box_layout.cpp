// The box's layout: springs read into length tuples, the length policies, the measure pass, the distribution of
// extra or missing space by elasticity, the placement pass with its overflow notice, _WGBXLO and the relayout
// on resize. Sums are computed in int and stored with the 16-bit truncations of the stored lengths.
#include "box_internal.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace defkit::controls::box {
namespace {

// Slack of an item without a maximum when space is added. It sorts such items behind those with
// little headroom and is always positive, so they take their full share.
constexpr int unbounded_slack = 32767;
constexpr size_t items_without_memory = 32;
constexpr uint16_t distribution_failed = 32767;  // the remainder when the item array cannot be had

enum Which : uint8_t { shrink_length = 0, natural_length = 1, stretch_length = 2 };

// Keeps the low 16 bits: 40000 becomes -25536.
int16_t narrow(int value) {
    return static_cast<int16_t>(value);
}

// Meaningful for the two own-size slots only, since a horizontal gap gives false as well.
// built_in_policy turns gaps away before it asks.
bool is_horizontal(uint8_t slot) {
    return slot == wgbxOwnWidth;
}

// -------------------------------------------------------------------------------------------------------------
// Views

struct ViewSize {
    int16_t width = 0, height = 0;
};

// A missing view or a failed query counts as 0 x 0, so measuring goes on without a special case.
ViewSize view_size(yvContext* context, uiView* view) {
    if (!view) return {};
    uiViewAttrs read{};
    read.mask = uiVwOuterSize;
    if (_UIVWG(context, view, &read) != uiOk) return {};
    return {read.outerwd, read.outerht};
}

/// A stack's size on an axis as its siblings see it: a view stack's view's, else the last laid-out one.
int16_t size_of(yvContext* context, const wgbxStack* stack, bool vertical) {
    if (stack->kind == wgbxViewStack && stack->view) {
        ViewSize size = view_size(context, stack->view);
        // A view stack's height leaves out the baseline: a view of height 30 with baseline 8
        // counts as 22. place_view adds the 8 back.
        return vertical ? narrow(size.height - stack->baseline) : size.width;
    }
    return vertical ? stack->height : stack->width;
}

const wgbxStack* first_sibling(const wgbxStack* stack) {
    return stack->parent ? stack->parent->first_child : stack;
}

// -------------------------------------------------------------------------------------------------------------
// Length policies

int16_t own_size(yvContext* context, wgbxStack* stack, bool vertical) {
    int16_t size = size_of(context, stack, vertical);
    // The size read from the view is also stored in the stack, so later readers of its width or
    // height see the same value.
    if (stack->kind == wgbxViewStack) (vertical ? stack->height : stack->width) = size;
    return size;
}

// The stack itself counts among its siblings, and so do those that don't take part in the axis.
// For rows and columns the last laid-out size is used, so their sizes have to be up to date before
// this policy is resolved. Without a parent the result is the stack's own size.
int16_t sibling_extreme(yvContext* context, const wgbxStack* stack, bool vertical, bool largest) {
    if (!stack->parent) return size_of(context, stack, vertical);
    int result = largest ? 0 : 32767;
    for (const wgbxStack* s = first_sibling(stack); s; s = s->next) {
        int size = size_of(context, s, vertical);
        result = largest ? std::max(result, size) : std::min(result, size);
    }
    return narrow(result);
}

int16_t largest_baseline(const wgbxStack* stack) {
    if (!stack->parent) return stack->baseline;
    // Starting from 0 means that negative baselines among siblings don't count. A stack without a
    // parent gives its own baseline, whatever its sign.
    int16_t result = 0;
    for (const wgbxStack* s = first_sibling(stack); s; s = s->next) result = std::max(result, s->baseline);
    return result;
}

/// A built-in policy (-2 to -6), which applies only to natural lengths of some slots.
int16_t built_in_policy(yvContext* context, int16_t value, wgbxStack* stack, uint8_t slot, uint8_t which) {
    const bool own_slot = slot == wgbxOwnWidth || slot == wgbxOwnHeight;
    // A built-in policy used as shrink or stretch amounts to 0, which leaves the length rigid in
    // that direction.
    if (which != natural_length) return 0;
    if (value == wgbxLargestBaseline) {
        // The baseline policy is the one built-in policy that also works for a gap, namely the one
        // above. For the remaining gaps it gives 0.
        if (!own_slot && slot != wgbxGapAbove) return 0;
        return largest_baseline(stack);
    }
    if (!own_slot) return 0;
    const bool vertical = !is_horizontal(slot);
    switch (value) {
        case wgbxOwnSize:
            return own_size(context, stack, vertical);
        case wgbxLargestSibling:
            return sibling_extreme(context, stack, vertical, true);
        case wgbxSmallestSibling:
            return sibling_extreme(context, stack, vertical, false);
        default: {  // wgbxRememberedSize
            int16_t& remembered = vertical ? stack->remembered_height : stack->remembered_width;
            // -1 means nothing is remembered yet. The first request stores the own size, and later
            // requests return that value even if the view has changed.
            if (remembered == -1) remembered = own_size(context, stack, vertical);
            return remembered;
        }
    }
}

// Values from -1 upwards are taken literally, the next negative ones are built-in policies, and
// -101 to -200 call a registered callback. `out` is 0 whenever the result isn't wgOk.
uint16_t resolve_length(yvContext* context, int16_t value, wgbxStack* stack, uint8_t slot, uint8_t which,
                        int16_t& out) {
    out = 0;
    if (value >= wgbxUnbounded) {
        out = value;
        return wgOk;
    }
    if (value > wgbxFirstCallbackPolicy) {
        out = built_in_policy(context, value, stack, slot, which);
        return wgOk;
    }
    if (value < wgbxLastCallbackPolicy) return wgOutOfRange;
    // Only -101 to -200 can have callbacks; -7 to -100 never do.
    Box* box = box_of(context, stack);
    if (value > length_callback_first || !box || !box->length_policies) return wgFailed;
    // Policy -101 uses index 0 and -200 index 99. An index without a callback fails just like a
    // box without a table.
    wgbxLengthPolicy callback = (*box->length_policies)[length_callback_first - value];
    if (!callback) return wgFailed;
    out = callback(context, stack, slot, which);
    return wgOk;
}

// Drops the result code: a length that can't be resolved counts as 0 and layout carries on.
int16_t resolved(yvContext* context, int16_t value, wgbxStack* stack, uint8_t slot, uint8_t which) {
    int16_t out = 0;
    resolve_length(context, value, stack, slot, which, out);
    return out;
}

// -------------------------------------------------------------------------------------------------------------
// Springs into lengths

struct Read {
    // `defined` separates a spring that was given from a default, which merge_gap needs because a
    // default gap must give way to a given one.
    Length length;
    bool defined = false;
};

// The stack's own spring takes precedence over the one its parent sets for its children. A mask of
// 0 marks an empty table entry. The slot isn't checked against the table size.
const wgbxSpring* spring_at(const wgbxStack* stack, uint8_t slot) {
    if (stack->springs && (*stack->springs)[slot].mask) return &(*stack->springs)[slot];
    if (stack->parent && stack->parent->child_springs && (*stack->parent->child_springs)[slot].mask)
        return &(*stack->parent->child_springs)[slot];
    return nullptr;
}

// Turns shrink and stretch, which are relative to the natural length, into absolute limits.
// Natural 10 with shrink 4 and stretch 5 gives min 6 and max 15.
Read read_spring(yvContext* context, wgbxStack* stack, uint8_t slot) {
    if (const wgbxSpring* spring = spring_at(stack, slot)) {
        int natural = resolved(context, spring->natural, stack, slot, natural_length);
        int shrink = resolved(context, spring->shrink, stack, slot, shrink_length);
        int stretch = resolved(context, spring->stretch, stack, slot, stretch_length);
        Length length;
        length.natural = narrow(natural);
        // A shrink that is unbounded or larger than the natural length gives 0 rather than a
        // negative minimum: natural 10 with shrink 12 gives 0.
        length.min = (shrink == -1 || natural < shrink) ? 0 : narrow(natural - shrink);
        length.max = (natural == -1 || stretch == -1) ? -1 : narrow(natural + stretch);
        length.elasticity = spring->elasticity;
        return {length, true};
    }
    if (slot == wgbxOwnWidth || slot == wgbxOwnHeight) {
        const bool vertical = slot == wgbxOwnHeight;
        // Without a spring a view stack is fixed at its view's present size. A row or column gives
        // the lengths found by its last measure, so it has to be measured before its parent reads
        // it.
        if (stack->kind == wgbxViewStack) {
            int16_t size = stack->view ? size_of(context, stack, vertical) : 0;
            return {Length{size, size, size, 0}, false};
        }
        return {vertical ? stack->natural_height : stack->natural_width, false};
    }
    // A gap without a spring has natural length 0 and no maximum, so it takes up spare space
    // unless a spring says otherwise.
    return {Length{0, 0, -1, 0}, false};
}

/// The gap between two neighbours along the main axis.
Length merge_gap(const Read& before, const Read& after) {
    // When neither side has a spring, this returns the default gap of the other side.
    if (!before.defined) return after.length;
    if (!after.defined) return before.length;
    const Length& a = before.length;
    const Length& b = after.length;
    Length merged;
    // The tighter limits win, and the natural length is the mean of both, not their sum. Gaps of
    // 4, 10, 20 and 6, 20, unbounded (min, natural, max) merge into 6, 15, 20.
    merged.min = std::max(a.min, b.min);
    merged.max = a.max == -1 ? b.max : (b.max == -1 ? a.max : std::min(a.max, b.max));
    merged.natural = narrow((int(a.natural) + int(b.natural)) / 2);
    merged.elasticity = static_cast<int8_t>((int(a.elasticity) + int(b.elasticity)) / 2);
    return merged;
}

// Names the slots of a main and a cross axis, so that the same code measures and places both rows
// and columns.
struct AxisSlots {
    uint8_t leading, trailing, own, cross_leading, cross_own, cross_trailing;
    uint8_t main_bit, cross_bit;
};

constexpr AxisSlots row_axes{wgbxGapLeft,   wgbxGapRight, wgbxOwnWidth,   wgbxGapAbove,
                             wgbxOwnHeight, wgbxGapBelow, wgbxHorizontal, wgbxVertical};
constexpr AxisSlots column_axes{wgbxGapAbove, wgbxGapBelow, wgbxOwnHeight, wgbxGapLeft,
                                wgbxOwnWidth, wgbxGapRight, wgbxVertical,  wgbxHorizontal};

const AxisSlots& axes_of(const wgbxStack* stack) {
    // Whatever isn't a column is treated as a row. measure and place deal with view stacks before
    // they get here.
    return stack->kind == wgbxColumn ? column_axes : row_axes;
}

// Positions and sizes along an axis, by the axis bit.
int16_t& position_on(wgbxStack* stack, uint8_t bit) {
    return bit == wgbxHorizontal ? stack->x : stack->y;
}
int16_t& size_on(wgbxStack* stack, uint8_t bit) {
    return bit == wgbxHorizontal ? stack->width : stack->height;
}
Length& natural_on(wgbxStack* stack, uint8_t bit) {
    return bit == wgbxHorizontal ? stack->natural_width : stack->natural_height;
}

// -------------------------------------------------------------------------------------------------------------
// Distribution

struct Item {
    // `length` holds the limits, and `size` starts at the natural length and is what distribution
    // changes.
    Length length;
    int16_t size;
};

Item item_of(const Length& length) {
    return Item{length, length.natural};
}

// Larger and more elastic items take more of the difference: size 100 with elasticity 2 weighs
// 200, with elasticity 0 or 1 it weighs 100. The result is at least 1, so a gap of size 0 still
// gets a share.
int64_t weight_of(const Item& item) {
    const int s = item.size, e = item.length.elasticity;
    if (s <= 1) return e > 1 ? e : 1;
    return e > 1 ? int64_t(s) * e : s;
}

// The room left after taking the share. When shrinking, the share is negative: size 10, min 8 and
// share -5 give -3, so the item can't take it. The same holds for size 10, max 15 and share 8,
// which also give -3.
int64_t slack_of(const Item& item, int64_t share, bool growing) {
    if (growing) return item.length.max == -1 ? unbounded_slack : item.length.max - item.size - share;
    return item.size + share - item.length.min;
}

struct Ordered {
    int64_t slack;
    size_t index;
};

/// Distributes d over the items; the remainder is what they could not absorb.
int distribute_into(std::span<Item> items, int d, std::span<Ordered> order) {
    // With no items, the whole difference is the remainder.
    if (d == 0 || items.empty()) return d;
    const bool growing = d > 0;
    int64_t total = 0;
    // The first loop only estimates slacks for the order; sizes change in the second loop, which
    // computes its shares again.
    for (const Item& item : items) total += weight_of(item);
    for (size_t i = 0; i < items.size(); ++i) {
        int64_t share = total ? int64_t(d) * weight_of(items[i]) / total : 0;
        order[i] = Ordered{slack_of(items[i], share, growing), i};
    }
    // The tightest items come first, so that what they can't absorb passes to the roomier ones
    // after them. The sort is stable, which settles ties by position and keeps the result
    // repeatable.
    std::stable_sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) { return a.slack < b.slack; });
    int64_t rest = d;
    for (const Ordered& entry : order) {
        Item& item = items[entry.index];
        const int64_t weight = weight_of(item);
        // The share comes from what is left of the space and of the weights, so rounding doesn't
        // lose pixels. Spreading 10 over three equal unbounded items gives 3 and 3, and the last
        // one gets the remaining 4.
        int64_t share = total ? rest * weight / total : 0;
        if (slack_of(item, share, growing) > 0) {
            item.size = narrow(int(item.size + share));
            rest -= share;
        } else if (growing) {
            // The item stops at its maximum and only the part it took leaves the rest. An
            // unbounded item has positive slack and doesn't get here, so -1 is never stored as a
            // size.
            rest -= item.length.max - item.size;
            item.size = item.length.max;
        } else {
            // Both differences are negative when shrinking: an item of size 10 with min 8 takes
            // -2, so a rest of -12 becomes -10.
            rest -= item.length.min - item.size;
            item.size = item.length.min;
        }
        // Uses the weight from before the size changed, because the total was summed from those
        // weights.
        total -= weight;
    }
    return int(rest);
}

/// Distribution with the order kept on the stack for up to 32 items; wgNoMemory in `code` when a longer one
/// cannot get its memory.
int distribute(yvContext* context, std::span<Item> items, int d, uint16_t& code) {
    std::array<Ordered, items_without_memory> local{};
    // The order array has to be exactly as long as the items, since the whole of it is sorted.
    if (items.size() <= local.size()) return distribute_into(items, d, std::span(local.data(), items.size()));
    auto* order = static_cast<Ordered*>(_UIAPCAL(context, sizeof(Ordered) * items.size()));
    if (!order) {
        // `code` is written on this path alone, so callers set it to wgOk beforehand and check it
        // before they trust the remainder.
        code = wgNoMemory;
        return distribution_failed;
    }
    int rest = distribute_into(items, d, std::span(order, items.size()));
    _UIAPCFR(context, order);
    return rest;
}

// -------------------------------------------------------------------------------------------------------------
// The main axis of a row or column: gaps and the children's own sizes, in order

bool takes_part(const wgbxStack* child, uint8_t bit) {
    // A child whose dimensions lack the axis bit is passed over on that axis. This is how a grid's
    // rows and its holder of columns share one parent without adding to each other's sums.
    return child->dimensions & bit;
}

/// Items: gap, child, gap, child, ..., gap. The children are listed beside their own-size items.
void main_items(yvContext* context, wgbxStack* stack, std::vector<Item>& items, std::vector<wgbxStack*>& children) {
    // For n children that take part there are 2n + 1 items. Each gap merges the trailing spring of
    // one child with the leading spring of the next, and the ends merge with the stack's own first
    // and last gaps.
    const AxisSlots& axes = axes_of(stack);
    Read before = read_spring(context, stack, wgbxGapBeforeFirst);
    for (wgbxStack* child = stack->first_child; child; child = child->next) {
        if (!takes_part(child, axes.main_bit)) continue;
        items.push_back(item_of(merge_gap(before, read_spring(context, child, axes.leading))));
        items.push_back(item_of(read_spring(context, child, axes.own).length));
        children.push_back(child);
        before = read_spring(context, child, axes.trailing);
    }
    // With no child taking part, this merges the stack's first and last gaps into a single item.
    items.push_back(item_of(merge_gap(before, read_spring(context, stack, wgbxGapAfterLast))));
}

// `children` and `items` have to come from the same main_items call, as child i has its gap at 2i
// and its size at 2i + 1. Sizes 5, 20, 10, 30, 5 put the children at 5 and 35, relative to the
// stack.
void set_main_positions(wgbxStack* stack, std::span<const Item> items, std::span<wgbxStack* const> children) {
    const uint8_t bit = axes_of(stack).main_bit;
    int p = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        p += items[2 * i].size;
        position_on(children[i], bit) = narrow(p);
        size_on(children[i], bit) = items[2 * i + 1].size;
        p += items[2 * i + 1].size;
    }
}

// Gaps across the main axis aren't merged with a neighbour's, so each child is solved by itself
// from its leading gap, own size and trailing gap.
std::array<Item, 3> cross_items(yvContext* context, wgbxStack* child, const AxisSlots& axes) {
    return {item_of(read_spring(context, child, axes.cross_leading).length),
            item_of(read_spring(context, child, axes.cross_own).length),
            item_of(read_spring(context, child, axes.cross_trailing).length)};
}

// Callers subtract this from the length on offer, because items start at their natural lengths and
// only the difference has to be distributed.
int natural_sum(std::span<const Item> items) {
    int sum = 0;
    for (const Item& item : items) sum += item.length.natural;
    return sum;
}

// -------------------------------------------------------------------------------------------------------------
// Measure

uint16_t measure_main(yvContext* context, wgbxStack* stack) {
    std::vector<Item> items;
    std::vector<wgbxStack*> children;
    main_items(context, stack, items, children);
    // Children get their positions at natural sizes already here, and place_at_measure relies on
    // them when no distribution follows.
    set_main_positions(stack, items, children);
    int mins = 0, naturals = 0, maxes = 0;
    double weighted = 0;
    for (const Item& item : items) {
        mins += item.length.min;
        naturals += item.length.natural;
        // One unbounded item makes the whole maximum unbounded.
        maxes = (maxes == -1 || item.length.max == -1) ? -1 : maxes + item.length.max;
        weighted += narrow(int(item.length.elasticity) * item.length.natural);
    }
    const int16_t natural = narrow(naturals);
    // The mean of the elasticities weighted by natural length: 20 with elasticity 4 and 60 with 0
    // give 80 / 80 = 1. A natural length of 0 gives 0 and avoids the division.
    int8_t elasticity = natural ? static_cast<int8_t>(int(weighted / natural)) : 0;
    natural_on(stack, axes_of(stack).main_bit) = Length{narrow(mins), natural, narrow(maxes), elasticity};
    return wgOk;
}

// Two passes: the first finds a length that suits all children taking part on this axis, the
// second fits each of them into it. The stack's cross natural has to be stored before the second
// pass uses it.
uint16_t measure_cross(yvContext* context, wgbxStack* stack) {
    const AxisSlots& axes = axes_of(stack);
    int largest_min = 0, smallest_max = -1, largest_natural = 0, elasticities = 0, count = 0;
    for (wgbxStack* child = stack->first_child; child; child = child->next) {
        if (!takes_part(child, axes.cross_bit)) continue;
        auto items = cross_items(context, child, axes);
        int min = 0, natural = 0, max = 0;
        double weighted = 0;
        for (const Item& item : items) {
            min += item.length.min;
            natural += item.length.natural;
            max = (max == -1 || item.length.max == -1) ? -1 : max + item.length.max;
            weighted += narrow(int(item.length.elasticity) * item.length.natural);
        }
        const int16_t child_natural = narrow(natural);
        if (child_natural) elasticities += static_cast<int8_t>(int(weighted / child_natural));
        largest_min = std::max(largest_min, int(narrow(min)));
        // Unbounded children don't limit the stack, so the smallest maximum stays -1 until a
        // bounded one turns up.
        if (narrow(max) != -1)
            smallest_max = smallest_max == -1 ? narrow(max) : std::min(smallest_max, int(narrow(max)));
        largest_natural = std::max(largest_natural, int(child_natural));
        ++count;
    }
    // No common length exists, for instance when one child needs at least 50 and another allows at
    // most 40.
    if (smallest_max != -1 && smallest_max < largest_min) return wgFailed;
    // The largest natural length is pulled within both limits: naturals of 30 and 60 with a
    // smallest maximum of 40 give 40. The check above makes sure the two limits don't conflict.
    int natural = largest_natural;
    if (smallest_max != -1) natural = std::min(natural, smallest_max);
    natural = std::max(natural, largest_min);
    // The elasticity is the plain average over the children counted; the divisor is at least 1, so
    // a stack with none of them gives 0.
    natural_on(stack, axes.cross_bit) = Length{narrow(largest_min), narrow(natural), narrow(smallest_max),
                                               static_cast<int8_t>(elasticities / std::max(count, 1))};
    // Each child fitted into the cross natural.
    for (wgbxStack* child = stack->first_child; child; child = child->next) {
        if (!takes_part(child, axes.cross_bit)) continue;
        auto items = cross_items(context, child, axes);
        uint16_t code = wgOk;
        // A remainder means the child can't fill the common length within its limits, which fails
        // the measure.
        if (distribute(context, items, natural - natural_sum(items), code) != 0)
            return code ? code : uint16_t(wgFailed);
        position_on(child, axes.cross_bit) = items[0].size;
        // A child whose size differs from its measured one is placed again, so that its own
        // content follows the new size. Passing `true` for measuring keeps the views untouched.
        if (items[1].size != size_on(child, axes.cross_bit)) {
            const bool horizontal = axes.cross_bit == wgbxHorizontal;
            int16_t width = horizontal ? items[1].size : child->width;
            int16_t height = horizontal ? child->height : items[1].size;
            if (uint16_t failed = place(context, child, child->x, child->y, width, height, true)) return failed;
        }
    }
    return wgOk;
}

// -------------------------------------------------------------------------------------------------------------
// Placement

struct Overflow {
    // A needed size of 0 stands for an axis that didn't overflow.
    bool any = false;
    int needed_width = 0, needed_height = 0;
};

// The remainder is negative when space is missing: a length of 100 with remainder -20 needs 120.
void note_overflow(Overflow& overflow, uint8_t bit, int length, int remainder) {
    overflow.any = true;
    (bit == wgbxHorizontal ? overflow.needed_width : overflow.needed_height) = length - remainder;
}

void send_overflow(yvContext* context, wgbxStack* stack, const Overflow& overflow) {
    uiView* view = stack->owner;
    if (!view) return;
    // The union gives the notice the storage of a whole uiEvent, the type the callback call takes.
    union {
        uiEvent event;
        wgbxOverflow notice;
    } message{};
    message.notice.op = wgbxOpOverflow;
    message.notice.target = view;
    message.notice.box = view;
    message.notice.width = stack->width;
    message.notice.height = stack->height;
    // An axis that didn't overflow reports the stack's present size as the needed one.
    message.notice.needed_width = narrow(overflow.needed_width ? overflow.needed_width : stack->width);
    message.notice.needed_height = narrow(overflow.needed_height ? overflow.needed_height : stack->height);
    _UIVRCE(context, view, &message.event);
}

uint16_t place_view(yvContext* context, wgbxStack* child, int x, int y, bool mirror, int16_t laid_out_width) {
    if (!child->view) return wgOk;
    uiViewAttrs current{};
    current.mask = uiVwPosition | uiVwOuterSize;
    if (_UIVWG(context, child->view, &current) != uiOk) return wgOk;
    // Starts from the current geometry, so an axis the stack doesn't cover keeps its values. A
    // grid cell depends on this: its two stacks set the same view one after the other.
    uiViewAttrs placed = current;
    placed.mask = uiVwPosition | uiVwOuterSize;
    if (child->dimensions & wgbxHorizontal) {
        // Mirrored positions count from the right edge: in a width of 200, a child of width 50 at
        // x 10 goes to 140.
        placed.x = narrow(mirror ? laid_out_width - child->width - x : x);
        placed.outerwd = child->width;
    }
    if (child->dimensions & wgbxVertical) {
        // Reverses the baseline deduction made when the size was read: the view starts above the
        // stack's position by the baseline and is taller by the same amount.
        placed.y = narrow(y - child->baseline);
        placed.outerht = narrow(child->height + child->baseline);
    }
    // An unchanged view gets no call to set its geometry.
    if (placed.x == current.x && placed.y == current.y && placed.outerwd == current.outerwd &&
        placed.outerht == current.outerht)
        return wgOk;
    _UIVWS(context, child->view, &placed);
    return wgOk;
}

/// A view stack placed by itself: its view takes the stack's size on the stack's axes.
void resize_view(yvContext* context, wgbxStack* stack) {
    // The position isn't asked for or set, so the view stays where it is. An axis outside the
    // stack's dimensions writes back the size just read.
    uiViewAttrs sized{};
    sized.mask = uiVwOuterSize;
    if (_UIVWG(context, stack->view, &sized) != uiOk) return;
    if (stack->dimensions & wgbxHorizontal) sized.outerwd = stack->width;
    if (stack->dimensions & wgbxVertical) sized.outerht = narrow(stack->height + stack->baseline);
    _UIVWS(context, stack->view, &sized);
}

}  // namespace

// Works from the leaves up and leaves every measured stack at its natural size. Axes outside the
// stack's dimensions keep their earlier width or height.
uint16_t measure(yvContext* context, wgbxStack* stack) {
    if (!stack) return wgFailed;
    if (stack->kind == wgbxViewStack) {
        ViewSize size = view_size(context, stack->view);
        int16_t height = stack->view ? narrow(size.height - stack->baseline) : 0;
        // A view can't give way by itself, so its minimum, natural and maximum are equal.
        // Flexibility comes from a spring, which read_spring prefers to these values.
        stack->natural_width = Length{size.width, size.width, size.width, 0};
        stack->natural_height = Length{height, height, height, 0};
    } else {
        // Children come first, since both axis passes read their natural lengths and the sibling
        // policies read their sizes.
        for (wgbxStack* child = stack->first_child; child; child = child->next) measure(context, child);
        const AxisSlots& axes = axes_of(stack);
        if (stack->dimensions & axes.main_bit)
            if (uint16_t code = measure_main(context, stack)) return code;
        if (stack->dimensions & axes.cross_bit)
            if (uint16_t code = measure_cross(context, stack)) return code;
    }
    if (stack->dimensions & wgbxHorizontal) stack->width = stack->natural_width.natural;
    if (stack->dimensions & wgbxVertical) stack->height = stack->natural_height.natural;
    return wgOk;
}

// Solves both axes of the stack first and then goes down into the children with their final sizes.
// The children's positions are stored relative to the stack, and x and y turn them into positions
// within the box.
uint16_t place(yvContext* context, wgbxStack* stack, int16_t x, int16_t y, int16_t width, int16_t height,
               bool measuring) {
    if (stack->dimensions & wgbxHorizontal) stack->width = width;
    if (stack->dimensions & wgbxVertical) stack->height = height;
    Box* box = box_of(context, stack);
    // Without a box there is no mirroring, so the width of 0 below isn't used for any position.
    const bool mirror = box && (box->flags & mirrored);
    const int16_t laid_out_width = box ? box->laid_out_width : 0;
    if (stack->kind == wgbxViewStack) {
        // Reached for a view stack that is placed directly, such as one that is the whole content
        // of a box. Views inside a row or column go through place_view instead.
        if (!measuring && stack->view) resize_view(context, stack);
        return wgOk;
    }
    const AxisSlots& axes = axes_of(stack);
    Overflow overflow;
    uint16_t code = wgOk;
    if (stack->dimensions & axes.main_bit) {
        std::vector<Item> items;
        std::vector<wgbxStack*> children;
        main_items(context, stack, items, children);
        const int length = size_on(stack, axes.main_bit);
        int rest = distribute(context, items, length - natural_sum(items), code);
        if (code) return code;
        // A remainder doesn't stop the placement: the children keep the sizes they reached, and
        // the notice goes out at the end.
        if (rest) note_overflow(overflow, axes.main_bit, length, rest);
        set_main_positions(stack, items, children);
    }
    if (stack->dimensions & axes.cross_bit) {
        const int length = size_on(stack, axes.cross_bit);
        for (wgbxStack* child = stack->first_child; child; child = child->next) {
            if (!takes_part(child, axes.cross_bit)) continue;
            auto items = cross_items(context, child, axes);
            int rest = distribute(context, items, length - natural_sum(items), code);
            if (code) return code;
            if (rest) note_overflow(overflow, axes.cross_bit, length, rest);
            position_on(child, axes.cross_bit) = items[0].size;
            size_on(child, axes.cross_bit) = items[1].size;
        }
    }
    // A separate loop, because a child's width and height come from different axis passes and both
    // have to be final before it is placed.
    for (wgbxStack* child = stack->first_child; child; child = child->next) {
        const int child_x = x + child->x, child_y = y + child->y;
        if (child->kind == wgbxViewStack) {
            if (!measuring) place_view(context, child, child_x, child_y, mirror, laid_out_width);
        } else if (uint16_t failed = place(context, child, narrow(child_x), narrow(child_y), child->width,
                                           child->height, measuring)) {
            return failed;
        }
    }
    // Sent after the children are placed, so the stack's own geometry is settled when callbacks
    // run.
    if (overflow.any) send_overflow(context, stack, overflow);
    return wgOk;
}

namespace {

// -------------------------------------------------------------------------------------------------------------
// _WGBXLO

struct InnerSize {
    uiStatus status;
    int16_t width, height;
};

InnerSize inner_size(yvContext* context, uiView* view) {
    uiViewAttrs read{};
    read.mask = uiVwInnerSize;
    uiStatus status = _UIVWG(context, view, &read);
    return {status, read.innerwd, read.innerht};
}

// A difference equal to the tolerance is still within it. A unit that is neither pixels nor
// percent gives false.
bool exceeded(const wgbxTolerance& tolerance, int natural, int current) {
    const int difference = std::abs(natural - current);
    // Only the low 16 bits count, read as a signed number of pixels.
    if (tolerance.unit == wgbxTolPixels) return difference > static_cast<int16_t>(tolerance.value & 0xFFFF);
    if (tolerance.unit == wgbxTolPercent) {
        // Against a size of 0 any difference is beyond every tolerance.
        if (current == 0) return difference > 0;
        // Percent of the current size, rounded down: natural 120 against current 100 gives 20 and
        // exceeds a tolerance of 10, but natural 110 gives 10 and doesn't.
        return int64_t(difference) * 100 / std::abs(current) > int64_t(tolerance.value);
    }
    return false;
}

// Policies without a tolerance act unconditionally.
bool acts_at_first_layout(uint8_t policy, bool width_exceeded, bool height_exceeded) {
    switch (policy) {
        case wgbxNaturalBeyondTolerance:
            return width_exceeded || height_exceeded;
        case wgbxNaturalBeyondWidthTolerance:
            return width_exceeded;
        case wgbxNaturalBeyondHeightTolerance:
            return height_exceeded;
        case wgbxNaturalBeyondBothTolerances:
            return width_exceeded && height_exceeded;
        default:
            return true;
    }
}

/// Every view at the position of the measure, without distribution.
void place_at_measure(yvContext* context, wgbxStack* stack, int x, int y, bool mirror, int16_t laid_out_width) {
    // Follows place in adding up the relative positions, but uses the sizes left by the measure,
    // so no item is stretched or shrunk and no memory is needed.
    for (wgbxStack* child = stack->first_child; child; child = child->next) {
        const int child_x = x + child->x, child_y = y + child->y;
        if (child->kind == wgbxViewStack)
            place_view(context, child, child_x, child_y, mirror, laid_out_width);
        else
            place_at_measure(context, child, child_x, child_y, mirror, laid_out_width);
    }
}

/// 0, or wgNoMemory when the placement could not get its memory.
uint16_t fill_current_size(yvContext* context, uiView* view, Box& box) {
    InnerSize size = inner_size(context, view);
    // Stored before placing, since place reads the laid-out width from the box to mirror
    // positions.
    box.laid_out_width = size.width;
    box.laid_out_height = size.height;
    return place(context, box.content, 0, 0, size.width, size.height, false);
}

uint16_t lay_out_naturally(yvContext* context, uiView* view, Box& box, bool first, uint16_t measured) {
    int16_t natural_width = read_spring(context, box.content, wgbxOwnWidth).length.natural;
    int16_t natural_height = read_spring(context, box.content, wgbxOwnHeight).length.natural;
    // Recorded before the view is resized, so a resize event that brings exactly this size finds
    // nothing left to do in relayout_on_resize.
    box.laid_out_width = natural_width;
    box.laid_out_height = natural_height;
    uint16_t result = measured;
    bool toolkit_called = false;
    // The comparison relies on the tolerance policies having consecutive values. They're checked
    // at the first layout only; later calls go straight on to the natural size.
    if (first && box.lpolicy >= wgbxNaturalBeyondTolerance && box.lpolicy <= wgbxNaturalBeyondBothTolerances) {
        InnerSize size = inner_size(context, view);
        result = static_cast<uint16_t>(size.status);
        toolkit_called = true;
        if (!acts_at_first_layout(box.lpolicy, exceeded(box.wtolerance, natural_width, size.width),
                                  exceeded(box.htolerance, natural_height, size.height)))
            return wgOk;
    }
    if (box.flags & can_resize) {
        uiViewAttrs kind{};
        kind.mask = uiVwKind;
        _UIVRG(context, view, &kind);
        uiWindow* window = _UIVWGW(context, view);
        // A content view gets its size through its window, so the window is resized. Other views,
        // and a content view without a window, are resized directly.
        if (kind.kind == uiKindContent && window) {
            uiWindowAttrs state{};
            state.mask = uiWnExtension;
            state.extension_mask = uiWnExtMaximized;
            result = static_cast<uint16_t>(_UIWNG(context, window, &state));
            // A maximized window keeps its size; the views are still put at their measured
            // positions below.
            if (!state.maximized) {
                uiWindowAttrs resized{};
                resized.mask = uiWnSize;
                resized.wd = natural_width;
                resized.ht = natural_height;
                result = static_cast<uint16_t>(_UIWNS(context, window, &resized));
            }
        } else {
            uiViewAttrs resized{};
            resized.mask = uiVwInnerSize;
            resized.innerwd = natural_width;
            resized.innerht = natural_height;
            result = static_cast<uint16_t>(_UIVWS(context, view, &resized));
        }
        toolkit_called = true;
    }
    place_at_measure(context, box.content, 0, 0, box.flags & mirrored, box.laid_out_width);
    // The status of the last toolkit call replaces the measure's code; without such a call the
    // measure's code is returned.
    return toolkit_called ? result : measured;
}

}  // namespace

void relayout_on_resize(yvContext* context, uiView* view, Box& box, const uiEvent& event) {
    uiWindow* window = _UIVWGW(context, view);
    // The focus is read before children are unmapped, because unmapping can take it away from
    // them.
    uiView* focus = window ? _UIFSO(context, window) : nullptr;
    // A nonzero resize policy leaves the content as it is.
    if (box.rpolicy || !box.content) return;
    InnerSize size = inner_size(context, view);
    // An event that no longer matches the view's inner size is ignored, so layout works from the
    // present size alone.
    if (size.status != uiOk || event.data.resize.width != size.width || event.data.resize.height != size.height) return;
    // Set by _WGBXLO when the first layout was put off until a resize. The measure has to come
    // before the size check, which may return early.
    if (box.flags & naturals_stale) {
        measure(context, box.content);
        box.flags &= ~naturals_stale;
    }
    if (size.width == box.laid_out_width && size.height == box.laid_out_height) return;
    box.laid_out_width = size.width;
    box.laid_out_height = size.height;
    std::vector<uiView*> hidden;
    // Mapped children are hidden while they move, provided the box is shown and allows it.
    if ((box.flags & shown) && (box.flags & can_remap)) {
        for (uiView* child = _UIVWGZ(context, view); child; child = _UIVWGA(context, child)) {
            uiViewAttrs state{};
            state.mask = uiVwIsMapped | uiVwPrivate;
            // Children that are unmapped or private are left out of the list, so the loop after
            // placement doesn't map them.
            if (_UIVWG(context, child, &state) != uiOk || !state.ismapped || state.private_view) continue;
            hidden.push_back(child);
            _UIVWUN(context, child);
        }
    }
    place(context, box.content, 0, 0, size.width, size.height, false);
    for (uiView* child : hidden) _UIVWMP(context, child);
    // The focus is given back only if something was unmapped, and only after the children are
    // mapped again.
    if (!hidden.empty() && focus) _UIFST(context, focus);
}

}  // namespace defkit::controls::box

using namespace defkit::controls;
using namespace defkit::controls::box;

DEFKIT_API uint16_t _WGBXLO(yvContext* context, uiView* view) {
    Box* box = box_of(context, view);
    if (!box || !box->content) return wgFailed;
    const bool first = box->flags & first_layout_pending;
    // Cleared before any of the returns below, so a second call no longer counts as the first
    // layout.
    box->flags &= ~first_layout_pending;
    // Nothing is measured yet; the flag makes the first matching resize event do it.
    if (first && box->lpolicy == wgbxNaturalAtFirstResize) {
        box->flags |= naturals_stale;
        return wgOk;
    }
    const uint16_t measured = measure(context, box->content);
    switch (box->lpolicy) {
        case wgbxFillParent: {
            uiView* parent = _UIVWGP(context, view);
            // Filling the parent means resizing the view itself, so it needs that permission and a
            // parent.
            if (!(box->flags & can_resize) || !parent) return wgNotApplicable;
            InnerSize size = inner_size(context, parent);
            uiViewAttrs resized{};
            resized.mask = uiVwOuterSize;
            resized.outerwd = size.width;
            resized.outerht = size.height;
            _UIVWS(context, view, &resized);
            // The view's inner size is read again after the resize, since the outer size just set
            // may include a border.
            return fill_current_size(context, view, *box);
        }
        case wgbxFillCurrentSize:
            return fill_current_size(context, view, *box);
        default:
            return lay_out_naturally(context, view, *box, first, measured);
    }
}

// A null callback is accepted and makes the policy unresolvable again, as resolve_length treats an
// empty entry as a failure.
DEFKIT_API uint16_t _WGBXPRL(yvContext* context, uiView* view, int16_t policy, wgbxLengthPolicy callback) {
    Box* box = box_of(context, view);
    if (!box) return wgFailed;
    if (policy > length_callback_first || policy < wgbxLastCallbackPolicy) return wgOutOfRange;
    // The table is made at the first registration, so a box without policies of its own carries
    // just a null pointer.
    if (!box->length_policies) {
        void* memory = _UIAPCAL(context, sizeof(*box->length_policies));
        if (!memory) return wgNoMemory;
        // The braces set every entry to null, and resolve_length relies on that to recognise
        // policies without a callback.
        box->length_policies = new (memory) std::array<wgbxLengthPolicy, length_callback_count>{};
    }
    (*box->length_policies)[length_callback_first - policy] = callback;
    return wgOk;
}

DEFKIT_API uint16_t _WGBXPRE(yvContext* context, uiView* view, int8_t policy, wgbxElasticityPolicy callback) {
    Box* box = box_of(context, view);
    if (!box) return wgFailed;
    // -61 - 60 + 1 = -120, the last policy with an entry in the table.
    constexpr int last = elasticity_callback_first - elasticity_callback_count + 1;
    if (policy > elasticity_callback_first || policy < last) return wgOutOfRange;
    if (!box->elasticity_policies) {
        void* memory = _UIAPCAL(context, sizeof(*box->elasticity_policies));
        if (!memory) return wgNoMemory;
        // Entries start as null, which _WGBXPGE reports as wgFailed until a callback is
        // registered.
        box->elasticity_policies = new (memory) std::array<wgbxElasticityPolicy, elasticity_callback_count>{};
    }
    (*box->elasticity_policies)[elasticity_callback_first - policy] = callback;
    return wgOk;
}

DEFKIT_API uint16_t _WGBXPGL(yvContext* context, int16_t value, wgbxStack* stack, uint8_t slot, uint8_t which,
                             int16_t* out) {
    int16_t length = 0;
    uint16_t code = stack ? resolve_length(context, value, stack, slot, which, length) : uint16_t(wgFailed);
    // Written on failure too, where the value is 0.
    if (out) *out = length;
    return code;
}

DEFKIT_API uint16_t _WGBXPGE(yvContext* context, int8_t elasticity, wgbxStack* stack, uint8_t slot, int8_t* out) {
    constexpr int last = elasticity_callback_first - elasticity_callback_count + 1;
    // The value passed in is the default result: an elasticity of 0 or more is returned as it is,
    // and on failure `out` still holds the negative policy number.
    if (out) *out = elasticity;
    if (elasticity >= 0) return wgOk;
    if (elasticity < last) return wgOutOfRange;
    // -1 to -60 never have callbacks.
    Box* box = box_of(context, stack);
    if (elasticity > elasticity_callback_first || !box || !box->elasticity_policies) return wgFailed;
    // Policy -61 uses index 0 and -120 index 59, the same mapping as in _WGBXPRE.
    wgbxElasticityPolicy callback = (*box->elasticity_policies)[elasticity_callback_first - elasticity];
    if (!callback) return wgFailed;
    if (out) *out = callback(context, stack, slot);
    return wgOk;
}
