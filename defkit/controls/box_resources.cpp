// The box saved into and loaded from resource trees: its attributes, its tolerances and its stack tree, rebuilt
// by the load-fix-up once the box's sub-views exist. Everything read from a tree is bounded by what the tree
// really holds.
#include "box_internal.h"

namespace defkit::controls::box {
namespace {

// Saving and loading both go through these names, so changing one makes the matching part of an
// already saved tree look absent, which the load mostly takes as nothing saved.
constexpr const char* content_key = "contentstack";
constexpr const char* children_key = "childstacks";
constexpr const char* springs_key = "springs";
constexpr const char* child_springs_key = "csprings";
constexpr const char* view_key = "view";
// This path starts at the view's node, not at its attribute record.
constexpr const char* design_direction = "designlayout.designlayout";

// -------------------------------------------------------------------------------------------------------------
// Springs

constexpr Key<wgbxSpring> horizontal_spring_keys[] = {
    {"direction", NodeKind::U8, wgbxSpSlot, &wgbxSpring::slot},
    {"natural", NodeKind::LengthH, wgbxSpNatural, &wgbxSpring::natural},
    {"shrink", NodeKind::LengthH, wgbxSpShrink, &wgbxSpring::shrink},
    {"stretch", NodeKind::LengthH, wgbxSpStretch, &wgbxSpring::stretch},
    {"elasticity", NodeKind::S8, wgbxSpElasticity, &wgbxSpring::elasticity},
};

// Keys, bits and fields match the horizontal table; only the axis of the three lengths differs.
constexpr Key<wgbxSpring> vertical_spring_keys[] = {
    {"direction", NodeKind::U8, wgbxSpSlot, &wgbxSpring::slot},
    {"natural", NodeKind::LengthV, wgbxSpNatural, &wgbxSpring::natural},
    {"shrink", NodeKind::LengthV, wgbxSpShrink, &wgbxSpring::shrink},
    {"stretch", NodeKind::LengthV, wgbxSpStretch, &wgbxSpring::stretch},
    {"elasticity", NodeKind::S8, wgbxSpElasticity, &wgbxSpring::elasticity},
};

/// Lengths of slots 2 to 4, and of 6 and 7 in a row, are horizontal.
bool horizontal_slot(uint8_t slot, uint8_t kind) {
    if (slot == wgbxGapLeft || slot == wgbxGapRight || slot == wgbxOwnWidth) return true;
    // A row runs sideways, so the gaps at its two ends are widths; in any other kind of stack they
    // count as heights.
    if (slot == wgbxGapBeforeFirst || slot == wgbxGapAfterLast) return kind == wgbxRow;
    return false;
}

// Built afresh for each key table, so nothing a walk holds passes from one table to the next.
Walk walk_of(yvContext* context) {
    return Walk{context, nullptr, wgFailed, true};
}

// Makes the list even for a count of 0, in which case `springs` is not touched; otherwise it must
// hold `count` elements.
int save_springs(yvContext* context, kazNode* record, const char* key, const wgbxSpring* springs, uint16_t count,
                 uint8_t kind) {
    kazNode* list = _KAZNCL(context, record, key);
    if (!list) return wgFailed;
    for (uint16_t i = 0; i < count; ++i) {
        const wgbxSpring& spring = springs[i];
        // Appending keeps the order of the array, which load_springs restores by walking from the
        // first element on.
        kazNode* element = _KAZNCT(context, list, "@tail");
        if (!element) return wgFailed;
        // A spring without a slot is treated as slot 1, which is not among the horizontal ones, so
        // its lengths are saved as vertical. The slot itself is not written, since its bit is
        // clear.
        uint8_t slot = (spring.mask & wgbxSpSlot) ? spring.slot : 1;
        std::span<const Key<wgbxSpring>> keys =
            horizontal_slot(slot, kind) ? std::span(horizontal_spring_keys) : std::span(vertical_spring_keys);
        if (serial::save_keys<wgbxSpring>(walk_of(context), keys, spring, element)) return wgFailed;
    }
    return wgOk;
}

/// Reads at most `count` elements of the list, and never more than it holds; a spring that names a slot
/// outside the table fails the read.
int load_springs(yvContext* context, kazNode* record, const char* key, uint16_t& count, wgbxSpring*& springs) {
    // `count` is the wish on entry and the number read on return. Clearing both outputs first
    // means that each early return leaves a count of 0 and no array.
    const uint16_t wanted = count;
    count = 0;
    springs = nullptr;
    kazNode* list = _KAZNFD(context, record, key);
    const int32_t held = list ? _KAZNNC(context, list, "") : 0;
    // The count saved in the record is only a wish: 10 wanted with 3 held gives room for 3, and 2
    // wanted with 5 held gives 2. A negative held count becomes 0, and since `wanted` has 16 bits
    // the cast loses nothing.
    const uint16_t room = static_cast<uint16_t>(std::min<int32_t>(wanted, std::max<int32_t>(held, 0)));
    if (room == 0) return wgOk;
    auto* array = static_cast<wgbxSpring*>(_UIAPCAL(context, sizeof(wgbxSpring) * room));
    if (!array) return wgFailed;
    // Zeroed so that a spring with missing keys starts with an empty mask.
    std::memset(array, 0, sizeof(wgbxSpring) * room);
    uint16_t read = 0;
    // The test against `room` protects the array by itself, even if the walk yields more elements
    // than were counted.
    for (kazNode* element = _KAZNFD(context, list, "@first"); element && read < room;
         element = _KAZNFD(context, element, "@next")) {
        wgbxSpring& spring = array[read];
        // The slot is known only once the element is read, so one table serves both axes. A spring
        // with no slot passes; the range is checked only when the bit is set.
        if (!serial::load_keys<wgbxSpring>(walk_of(context), horizontal_spring_keys, spring, element) ||
            ((spring.mask & wgbxSpSlot) && spring.slot >= wgbxSlotCount)) {
            _UIAPCFR(context, array);
            return wgFailed;
        }
        ++read;
    }
    // The array is handed over only when each element read was good. It then belongs to the
    // caller, and `count` is the number really filled, which may be below `room`.
    springs = array;
    count = read;
    return wgOk;
}

// -------------------------------------------------------------------------------------------------------------
// Stack records

constexpr Key<wgbxStackAttrs> stack_keys[] = {
    {"type", NodeKind::U8, wgbxStKind, &wgbxStackAttrs::kind},
    {"usebaseline", NodeKind::Bool, wgbxStUseBaseline, &wgbxStackAttrs::usebaseline},
    {"dimension", NodeKind::U8, wgbxStDimensions, &wgbxStackAttrs::dimensions},
    {"springcnt", NodeKind::Word, wgbxStSprings, &wgbxStackAttrs::springcnt},
};

// Kept apart from stack_keys so that write_stack_record can put this count after the first spring
// list, next to the list it belongs to.
constexpr Key<wgbxStackAttrs> child_spring_keys[] = {
    {"cspringcnt", NodeKind::Word, wgbxStChildSprings, &wgbxStackAttrs::cspringcnt},
};

/// The keys of the bits set in the record, below `record`.
int write_stack_record(yvContext* context, kazNode* record, const wgbxStackAttrs& a) {
    // The fallback to a row only decides the axis of the end gaps; the kind is not written when
    // its bit is clear.
    const uint8_t kind = (a.mask & wgbxStKind) ? a.kind : uint8_t(wgbxRow);
    if (serial::save_keys<wgbxStackAttrs>(walk_of(context), stack_keys, a, record)) return wgFailed;
    if ((a.mask & wgbxStSprings) && save_springs(context, record, springs_key, a.springs, a.springcnt, kind))
        return wgFailed;
    if (serial::save_keys<wgbxStackAttrs>(walk_of(context), child_spring_keys, a, record)) return wgFailed;
    if ((a.mask & wgbxStChildSprings) &&
        save_springs(context, record, child_springs_key, a.csprings, a.cspringcnt, kind))
        return wgFailed;
    return wgOk;
}

/// The view of a view stack, by the name saved with it, among the loaded views below the scope.
int read_stack_view(yvContext* context, uiView* scope, kazNode* record, wgbxStackAttrs& a) {
    uint32_t length = 0;
    // A missing, empty or overlong name fails here, before any byte is copied into the buffer.
    if (_KAZNGCL(context, record, view_key, &length) != 0 || length == 0 || length > kazResourceNameSize)
        return wgFailed;
    char name[kazResourceNameSize + 1] = {};
    uint32_t stored = 0;
    if (_KAZNLC(context, record, view_key, kazResourceNameSize, &stored, name) != 0) return wgFailed;
    name[std::min<uint32_t>(length - 1, kazResourceNameSize - 1)] = '\0';  // a name saved without its NUL
    uiView* view = _KAZUVF(context, scope, name);
    if (!view) return wgFailed;
    // The view and its bit are set together, after the last check, so a failed lookup leaves `a`
    // as it was.
    a.view = view;
    a.mask |= wgbxStView;
    return wgOk;
}

// -------------------------------------------------------------------------------------------------------------
// Tolerances

struct ToleranceKeys {
    const char* key;
    uint32_t bit;
    wgbxTolerance wgbxAttrs::*field;
    // Used in saving only, to choose between the two length calls; load_tolerance reads both axes
    // with one call.
    bool vertical;
};

// save_more and load_more both loop over this table, so a row added here is saved and loaded
// alike.
constexpr ToleranceKeys tolerances[] = {
    {"lwtolerance", wgbxWidthTolerance, &wgbxAttrs::wtolerance, false},
    {"lhtolerance", wgbxHeightTolerance, &wgbxAttrs::htolerance, true},
};

int save_tolerance(yvContext* context, kazNode* attrs, const ToleranceKeys& row, const wgbxTolerance& tolerance) {
    kazNode* record = _KAZNCT(context, attrs, row.key);
    if (!record) return wgFailed;
    _KAZNSU1(context, record, "type", tolerance.unit);
    if (tolerance.unit == wgbxTolPixels) {
        // Pixels live in the low 16 bits and are signed: a value of 65534 is written as -2, and
        // load_tolerance turns -2 back into 65534 with the upper bits zero.
        const auto pixels = static_cast<int16_t>(tolerance.value & 0xFFFF);
        row.vertical ? _KAZGNSV(context, record, "value", pixels) : _KAZGNSH(context, record, "value", pixels);
    } else if (tolerance.unit == wgbxTolPercent) {
        _KAZNSU4(context, record, "value", tolerance.value);
    } else {
        // Any other unit fails the whole save through save_more, whereas on loading it only leaves
        // the tolerance unset.
        return wgFailed;
    }
    return wgOk;
}

// `tolerance` is assigned only on the paths that return true, so the caller may ignore a false and
// keep what it had.
bool load_tolerance(yvContext* context, kazNode* attrs, const ToleranceKeys& row, wgbxTolerance& tolerance) {
    kazNode* record = _KAZNFD(context, attrs, row.key);
    uint8_t unit = 0;
    if (!record || _KAZNGU1(context, record, "type", &unit) != 0) return false;
    if (unit == wgbxTolPixels) {
        int16_t pixels = 0;
        if (_KAZGNGD(context, record, "value", &pixels) != 0) return false;
        tolerance = wgbxTolerance{unit, static_cast<uint16_t>(pixels)};
        return true;
    }
    uint32_t value = 0;
    if (unit != wgbxTolPercent || _KAZNGU4(context, record, "value", &value) != 0) return false;
    tolerance = wgbxTolerance{unit, value};
    return true;
}

// -------------------------------------------------------------------------------------------------------------
// The box's attributes

constexpr Key<wgbxAttrs> box_keys[] = {
    {"canresize", NodeKind::Bool, wgbxCanResize, &wgbxAttrs::canresize},
    {"canremap", NodeKind::Bool, wgbxCanRemap, &wgbxAttrs::canremap},
    {"lpolicy", NodeKind::U8, wgbxLayoutPolicy, &wgbxAttrs::lpolicy},
    {"rpolicy", NodeKind::U8, wgbxResizePolicy, &wgbxAttrs::rpolicy},
};

constexpr Key<wgbxAttrs> direction_keys[] = {
    {"layoutdirection", NodeKind::EnumWord, wgbxLayoutDirection, &wgbxAttrs::layoutdirection},
};

int save_more(yvContext* context, const wgbxAttrs& a, kazNode* attrs) {
    for (const ToleranceKeys& row : tolerances)
        if ((a.mask & row.bit) && save_tolerance(context, attrs, row, a.*row.field)) return wgFailed;
    if (serial::save_keys<wgbxAttrs>(walk_of(context), direction_keys, a, attrs)) return wgFailed;
    // Both the bit and the pointer are needed. Only the stack's own record is written here; its
    // children are added by save_content, which needs a live view.
    if ((a.mask & wgbxContentStack) && a.contentstack) {
        kazNode* record = _KAZNCT(context, attrs, content_key);
        if (!record || write_stack_record(context, record, *a.contentstack)) return wgFailed;
    }
    return wgOk;
}

// Missing tolerances and a missing content stack are not errors: their bits simply stay clear. A
// stack record that is there but cannot be read fails the load.
int load_more(yvContext* context, wgbxAttrs& a, kazNode* attrs) {
    for (const ToleranceKeys& row : tolerances)
        if (load_tolerance(context, attrs, row, a.*row.field)) a.mask |= row.bit;
    if (!serial::load_keys<wgbxAttrs>(walk_of(context), direction_keys, a, attrs)) return wgFailed;
    kazNode* record = _KAZNFD(context, attrs, content_key);
    if (!record) return wgOk;
    auto* stack = static_cast<wgbxStackAttrs*>(_UIAPCAL(context, sizeof(wgbxStackAttrs)));
    if (!stack) return wgFailed;
    *stack = wgbxStackAttrs{};
    // No scope is passed, so a view stack is read without looking up its view; the sub-views need
    // not exist yet.
    if (int code = read_stack_attrs(context, nullptr, record, *stack)) {
        // read_stack_attrs leaves no arrays behind when it fails, so only the structure itself has
        // to be freed.
        _UIAPCFR(context, stack);
        return code;
    }
    a.contentstack = stack;
    a.mask |= wgbxContentStack;
    return wgOk;
}

/// The box is always made with a default content stack, which the fix-up fills; a direction saved with the
/// design is taken when the attributes give none.
int before_create(yvContext* context, wgbxAttrs& a, kazNode* view_node) {
    // Releases the stack that load_more allocated; dropping the bit next keeps the creation from
    // using the freed pointer. The other attributes stay in use.
    _WGBXF(context, &a);
    a.mask &= ~static_cast<uint32_t>(wgbxContentStack);
    uint16_t direction = 0;
    // The type is checked first, so a node of another type is ignored instead of being read as a
    // word. A failed read also leaves the direction unset.
    if (!(a.mask & wgbxLayoutDirection) && _KAZNTY(context, view_node, design_direction) == kazTypeWord &&
        _KAZNGEW(context, view_node, design_direction, &direction) == 0) {
        a.layoutdirection = direction;
        a.mask |= wgbxLayoutDirection;
    }
    return wgOk;
}

// Must run after the view's attributes are saved, because it looks for their record and fails
// without it. A box with no content stack has nothing to add and succeeds.
int save_content(yvContext* context, uiView* view, kazNode* view_node) {
    wgbxStack* content = _WGBXGC(context, view);
    if (!content) return wgOk;
    kazNode* attrs = _KAZNFD(context, view_node, attrs_record);
    return attrs ? save_stack_tree(context, content, attrs, content_key) : wgFailed;
}

// The mask covers bits 1 to 7 and leaves out bit 0; an attribute bit above 7 would not be covered
// until it is widened.
constexpr uint32_t saved_bits = 0xFE;  // everything but the content stack, which is saved with its tree

extern const Family<wgbxAttrs> box_family;

// box_keys describes the plain attributes, and the hooks handle what a key table cannot. The
// initialisers must follow the order in which Family declares its members.
const Family<wgbxAttrs> box_family{
    .spec = box_class,
    .view_class = _WGBXVC,
    .keys = box_keys,
    .save_mask = saved_bits,
    .create = _WGBXC,
    .get = _WGBXG,
    .free = _WGBXF,
    .unset = _WGBXU,
    .ops_mask = kazOpSaveView | kazOpSaveAttrs | kazOpLoadView | kazOpLoadFixUp | kazOpLoadAttrs | kazOpRecordSize |
                kazOpFreeAttrs,
    .save_more = save_more,
    .load_more = load_more,
    .before_create = before_create,
    .passes_load_codes = true,
    .save_view_more = save_content,
};

// -------------------------------------------------------------------------------------------------------------
// The stack tree at the fix-up

int build_children(yvContext* context, uiView* scope, wgbxStack* parent, kazNode* record) {
    // Works depth first. A record without a child list is a leaf and succeeds; a failure further
    // down stops the walk and leaves the children made so far in place.
    kazNode* list = _KAZNFD(context, record, children_key);
    if (!list || _KAZNTY(context, list, "") != kazTypeList) return wgOk;
    for (kazNode* element = _KAZNFD(context, list, "@first"); element; element = _KAZNFD(context, element, "@next")) {
        wgbxStackAttrs a{};
        // A child that cannot be read, such as a view stack whose view is not found, is skipped
        // with everything below it, and its siblings are still built. Nothing needs freeing here.
        if (read_stack_attrs(context, scope, element, a) != wgOk) continue;
        wgbxStack* child = _WGBXTC(context, parent, wgbxLastChild, &a);
        // Freed before the result is tested, so the arrays are released whether or not the child
        // was made.
        _WGBXTF(context, &a);
        if (!child) return wgFailed;
        if (child->kind != wgbxViewStack)
            if (int code = build_children(context, scope, child, element)) return code;
    }
    return wgOk;
}

}  // namespace

// On success the arrays in `a` belong to the caller, who releases them with _WGBXTF; on failure
// there is nothing left to release. With a null scope, the view and the baseline flag are not
// read.
int read_stack_attrs(yvContext* context, uiView* scope, kazNode* record, wgbxStackAttrs& a) {
    a = wgbxStackAttrs{};
    if (!record || _KAZNTY(context, record, "") != kazTypeRecord) return wgFailed;
    // The raw values go into a separate record, so a count or bit from the tree reaches `a` only
    // once the data behind it has been loaded.
    wgbxStackAttrs read{};
    if (!serial::load_keys<wgbxStackAttrs>(walk_of(context), stack_keys, read, record) ||
        !serial::load_keys<wgbxStackAttrs>(walk_of(context), child_spring_keys, read, record))
        return wgFailed;
    a.mask = read.mask & (wgbxStKind | wgbxStDimensions);
    a.kind = read.kind;
    a.dimensions = read.dimensions;
    if (read.mask & wgbxStSprings) {
        // Passed in as the wish and overwritten with the real number: a saved count of 4 over a
        // list of two springs ends up as 2.
        a.springcnt = read.springcnt;
        if (load_springs(context, record, springs_key, a.springcnt, a.springs)) return wgFailed;
        a.mask |= wgbxStSprings;
    }
    if (read.mask & wgbxStChildSprings) {
        a.cspringcnt = read.cspringcnt;
        if (load_springs(context, record, child_springs_key, a.cspringcnt, a.csprings)) {
            // The first spring array may already be allocated by now, so this failure has to
            // release it.
            _WGBXTF(context, &a);
            return wgFailed;
        }
        a.mask |= wgbxStChildSprings;
    }
    if (scope && (a.mask & wgbxStKind) && a.kind == wgbxViewStack) {
        if (int code = read_stack_view(context, scope, record, a)) {
            _WGBXTF(context, &a);
            return code;
        }
        if (read.mask & wgbxStUseBaseline) {
            a.usebaseline = read.usebaseline;
            a.mask |= wgbxStUseBaseline;
        }
    }
    return wgOk;
}

// Called with the content key for the top stack and with "@tail" for each child, so the list keeps
// the order of the siblings.
int save_stack_tree(yvContext* context, wgbxStack* stack, kazNode* node, const char* path) {
    kazNode* record = find_or_make_record(context, node, path);
    if (!record) return wgFailed;
    wgbxStackAttrs a{};
    a.mask = wgbxStKind | wgbxStSprings | wgbxStView | wgbxStUseBaseline | wgbxStDimensions | wgbxStChildSprings;
    if (_WGBXTG(context, stack, &a) != wgOk) return wgFailed;
    const bool view_stack = stack->kind == wgbxViewStack;
    // A view stack has no children, so their springs are dropped; any other stack has no view, so
    // the view and baseline bits go instead.
    a.mask &= view_stack ? ~static_cast<uint32_t>(wgbxStChildSprings)
                         : ~static_cast<uint32_t>(wgbxStView | wgbxStUseBaseline);
    int result = write_stack_record(context, record, a);
    // The bits were cleared for writing only. They are put back so that the release covers both
    // arrays that may have been fetched.
    a.mask |= wgbxStSprings | wgbxStChildSprings;
    _WGBXTF(context, &a);
    // Tested only after the release, so a failed write does not leak the arrays.
    if (result) return result;
    if (!view_stack) {
        kazNode* list = _KAZNCL(context, record, children_key);
        if (!list) return wgFailed;
        for (wgbxStack* child = stack->first_child; child; child = child->next)
            if (int code = save_stack_tree(context, child, list, "@tail")) return code;
        return wgOk;
    }
    // A view without a name adds no key and is no error here, but read_stack_view needs the name
    // to find the view again.
    char name[kazResourceNameSize] = {};
    if (stack->view && _KAZUVGN(context, stack->view, name) && name[0])
        if (!_KAZNSC(context, record, view_key, name)) return wgFailed;
    return wgOk;
}

namespace {

// Runs once the box and its sub-views exist: applies the saved record to the default content
// stack, then builds the children below it. With no saved stack, the default one stays as it is.
int fix_up(yvContext* context, uiView* view, kazNode* node, const char* name) {
    kazNode* record = find_record(context, node, name);
    kazNode* attrs = record ? _KAZNFD(context, record, attrs_record) : nullptr;
    wgbxStack* content = _WGBXGC(context, view);
    if (!attrs || !content) return wgFailed;
    if (kazNode* stack_record = _KAZNFD(context, attrs, content_key)) {
        wgbxStackAttrs a{};
        if (int code = read_stack_attrs(context, view, stack_record, a)) return code;
        // The code is kept so that the attributes can be released before a failure is returned.
        uint16_t applied = _WGBXTS(context, content, &a);
        _WGBXTF(context, &a);
        if (applied) return applied;
        if (content->kind != wgbxViewStack)
            if (int code = build_children(context, view, content, stack_record)) return code;
    }
    // Called once, after the whole tree is in place, and also when no stack was saved.
    _WGBXLO(context, view);
    return wgOk;
}

const Family<wgbxAttrs>& family() {
    return box_family;
}

}  // namespace

}  // namespace defkit::controls::box

using namespace defkit::controls;
using namespace defkit::controls::box;

DEFKIT_API int _WGBXRSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_view(context, family(), view, node, name);
}

// `attributes` must point to a wgbxAttrs, as the cast cannot check it; the colormap is not used.
DEFKIT_API int _WGBXRSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    return save_attrs(context, family(), *static_cast<const wgbxAttrs*>(attributes), node, name);
}

// The content stack is still the default one after this call; _WGBXRLF fills it in later.
DEFKIT_API int _WGBXRLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_view(context, family(), view, parent, node, name);
}

DEFKIT_API int _WGBXRLF(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return fix_up(context, view, node, name);
}

DEFKIT_API int _WGBXRLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    return load_attrs(context, family(), *static_cast<wgbxAttrs*>(attributes), node, name);
}

namespace {
// Filled by position. The two attribute functions share one signature, as do _WGBXRSV and
// _WGBXRLF, so swapping such a pair would still compile.
const kazClassOps box_slots{0, _WGBXRSV, _WGBXRSA, _WGBXRLV, _WGBXRLF, _WGBXRLA, 0, nullptr};
}

DEFKIT_API int _WGBXREG(yvContext* context) {
    return register_family<box_family>(context, box_slots);
}

DEFKIT_API int _WGBXRSI(yvContext* context) {
    return _WGBXREG(context);
}
