// The box's view class, its attributes, and the stack tree with its springs and properties.
#include "box_internal.h"

namespace defkit::controls::box {
namespace {

constexpr int16_t default_size = 100;  // a box made without a size, and the answer to a request for 0 by 0
constexpr uint16_t box_containment = 2;

// Supplies the fields that a caller's record leaves out of its mask, the slot included.
constexpr wgbxSpring default_spring{0, 1, wgbxOwnSize, wgbxUnbounded, wgbxUnbounded, 10};

// Allocates from the context and clears the memory. No constructor runs, so T must be valid with
// all bytes zero, and the result has to be given back with _UIAPCFR. Returns null when there is no
// memory.
template <typename T>
T* client_new(yvContext* context, size_t count = 1) {
    void* memory = _UIAPCAL(context, sizeof(T) * count);
    if (memory) std::memset(memory, 0, sizeof(T) * count);
    return static_cast<T*>(memory);
}

// -------------------------------------------------------------------------------------------------------------
// Springs

/// Merges records into a table, from the last to the first so that the earlier of two for one slot wins.
/// Records that name a slot outside the table are passed over.
uint16_t merge_springs(yvContext* context, SpringTable*& table, const wgbxSpring* springs, uint16_t count) {
    // The table is made on first use, so a stack without springs carries a null pointer instead of
    // eight empty slots.
    if (!table) table = client_new<SpringTable>(context);
    if (!table) return wgNoMemory;
    for (size_t i = count; i-- > 0;) {
        wgbxSpring spring = springs[i];
        uint8_t slot = (spring.mask & wgbxSpSlot) ? spring.slot : default_spring.slot;
        if (slot >= wgbxSlotCount) continue;
        spring.slot = slot;
        // Missing fields come from the defaults, not from the spring already in the slot, because
        // the whole record is replaced below. If a slot holds a stretch and a new record for it
        // sets only the natural size, the stretch goes back to the default.
        if (!(spring.mask & wgbxSpNatural)) spring.natural = default_spring.natural;
        if (!(spring.mask & wgbxSpShrink)) spring.shrink = default_spring.shrink;
        if (!(spring.mask & wgbxSpStretch)) spring.stretch = default_spring.stretch;
        if (!(spring.mask & wgbxSpElasticity)) spring.elasticity = default_spring.elasticity;
        (*table)[slot] = spring;
    }
    return wgOk;
}

void clear_springs(yvContext* context, SpringTable*& table) {
    _UIAPCFR(context, table);
    table = nullptr;
}

// A count of 0 removes all springs, and a count without an array changes nothing. Otherwise the
// records are merged into the table, so slots they do not name keep their springs.
uint16_t set_springs(yvContext* context, SpringTable*& table, const wgbxSpring* springs, uint16_t count) {
    if (count == 0) {
        clear_springs(context, table);
        return wgOk;
    }
    if (!springs) return wgOk;
    return merge_springs(context, table, springs, count);
}

/// The defined slots of a table, in slot order, into a new array with room for all eight.
uint16_t copy_springs(yvContext* context, const SpringTable* table, uint16_t& count, wgbxSpring*& springs) {
    // Reports a count of 0 and leaves the caller's array pointer as it was, so the count has to be
    // read first.
    if (!table) {
        count = 0;
        return wgOk;
    }
    auto* array = client_new<wgbxSpring>(context, wgbxSlotCount);
    if (!array) return wgNoMemory;
    uint16_t defined = 0;
    // A nonzero mask marks a slot as defined. The result is packed: with springs in slots 1 and 4,
    // they come out at indices 0 and 1, each still carrying its slot number.
    for (const wgbxSpring& spring : *table)
        if (spring.mask) array[defined++] = spring;
    // _WGBXTF frees only arrays with springs in them, so an empty one is not handed out.
    if (defined == 0) {
        _UIAPCFR(context, array);
        count = 0;
        return wgOk;
    }
    // The array now belongs to the caller, who gives it back through _WGBXTF.
    springs = array;
    count = defined;
    return wgOk;
}

// -------------------------------------------------------------------------------------------------------------
// Stack tree

void link(wgbxStack* stack, wgbxStack* parent, wgbxStack* previous, wgbxStack* next) {
    // The neighbours must already be adjacent children of the parent, with null standing for the
    // end of the list. Where a neighbour is missing, the parent's first or last child pointer is
    // updated in its place, so linking into an empty parent sets both.
    stack->parent = parent;
    stack->previous = previous;
    stack->next = next;
    (previous ? previous->next : parent->first_child) = stack;
    (next ? next->previous : parent->last_child) = stack;
}

// Takes the stack out of its parent's list together with everything below it. A root has no parent
// and is left alone.
void unlink(wgbxStack* stack) {
    wgbxStack* parent = stack->parent;
    if (!parent) return;
    (stack->previous ? stack->previous->next : parent->first_child) = stack->next;
    (stack->next ? stack->next->previous : parent->last_child) = stack->previous;
    // With the parent cleared, a second unlink does nothing. destroy_stack relies on this, since
    // it unlinks a child and then calls itself, which unlinks again.
    stack->parent = stack->previous = stack->next = nullptr;
}

bool insert(wgbxStack* stack, wgbxStack* reference, uint8_t position) {
    // The owner is taken over from the reference, so stacks added below a box's content belong to
    // the same view.
    stack->owner = reference->owner;
    switch (position) {
        case wgbxFirstChild:
            link(stack, reference, nullptr, reference->first_child);
            return true;
        case wgbxLastChild:
            link(stack, reference, reference->last_child, nullptr);
            return true;
        case wgbxAfter:
            // A root has no parent that could hold a sibling, so placing something beside it
            // fails. Nothing has been linked at that point, and the caller disposes of the new
            // stack.
            if (!reference->parent) return false;
            link(stack, reference->parent, reference, reference->next);
            return true;
        // Every value other than the three above means the place just before the reference.
        default:
            if (!reference->parent) return false;
            link(stack, reference->parent, reference->previous, reference);
            return true;
    }
}

// Frees the stack and its whole subtree. It is unlinked first, so the parent's list no longer
// leads to it while it is taken apart.
void destroy_stack(yvContext* context, wgbxStack* stack) {
    unlink(stack);
    // Unlinking moves first_child on to the next child, which is what brings this loop to its end.
    while (wgbxStack* child = stack->first_child) {
        unlink(child);
        destroy_stack(context, child);
    }
    while (StackProperty* property = stack->properties) {
        // Taken off the list before the release function runs, so a lookup from inside that
        // function no longer finds the property being released.
        stack->properties = property->next;
        if (property->release) property->release(property->client_data, property->value);
        _UIAPCFR(context, property);
    }
    clear_springs(context, stack->springs);
    clear_springs(context, stack->child_springs);
    _UIAPCFR(context, stack);
}

uint16_t read_baseline(yvContext* context, wgbxStack* stack) {
    // A stack without a view, or with a view whose class does not offer a baseline, gets baseline
    // 0 and counts as success.
    if (!stack->view) {
        stack->baseline = 0;
        return wgOk;
    }
    uiViewAttrs probe{};
    probe.mask = uiVwBaseline;
    // Asks the view's class which of the masked attributes it supports. If the baseline bit does
    // not come back, the view itself is not asked.
    _UIVWU(context, _UIVWGC(context, stack->view), &probe);
    if (!(probe.mask & uiVwBaseline)) {
        stack->baseline = 0;
        return wgOk;
    }
    uiViewAttrs read{};
    read.mask = uiVwBaseline;
    // A failed read returns the view's status and leaves the stored baseline unchanged.
    if (uiStatus status = _UIVWG(context, stack->view, &read)) return static_cast<uint16_t>(status);
    stack->baseline = read.baseline;
    return wgOk;
}

uint16_t set_stack(yvContext* context, wgbxStack* stack, const wgbxStackAttrs& a) {
    uint16_t result = wgOk;
    // Kind and view are stored first because the baseline step below depends on both.
    if (a.mask & wgbxStKind) stack->kind = a.kind;
    if (a.mask & wgbxStView) stack->view = a.view;
    if (a.mask & wgbxStDimensions) stack->dimensions = a.dimensions;
    // A child can only use axes its parent has: both axes asked for under a one-axis parent leave
    // that one axis. A root gets both whatever was asked. This runs on every call, even without
    // wgbxStDimensions in the mask, but does not reach down to stacks already below this one.
    stack->dimensions = stack->parent ? uint8_t(stack->dimensions & stack->parent->dimensions) : uint8_t(wgbxBothAxes);
    if (a.mask & wgbxStUseBaseline) {
        stack->usebaseline = a.usebaseline;
        // A baseline problem is remembered rather than returned at once, so the springs are still
        // set and the code comes back at the end. A spring failure returns immediately. Whatever
        // was stored before either error stays stored.
        if (a.usebaseline) {
            if (stack->kind == wgbxViewStack)
                result = read_baseline(context, stack);
            else
                result = wgNotApplicable;
        }
    }
    if (a.mask & wgbxStSprings)
        if (uint16_t code = set_springs(context, stack->springs, a.springs, a.springcnt)) return code;
    if (a.mask & wgbxStChildSprings)
        if (uint16_t code = set_springs(context, stack->child_springs, a.csprings, a.cspringcnt)) return code;
    return result;
}

// -------------------------------------------------------------------------------------------------------------
// The view class

uint16_t apply_box_attributes(yvContext* context, Box& box, const wgbxAttrs& a) {
    // The layout direction is not taken here: setup_box reads it once at creation, and a later
    // _WGBXS leaves it as it is.
    auto set_flag = [&](uint8_t flag, uint16_t on) { box.flags = on ? (box.flags | flag) : (box.flags & ~flag); };
    if (a.mask & wgbxCanResize) set_flag(can_resize, a.canresize);
    if (a.mask & wgbxCanRemap) set_flag(can_remap, a.canremap);
    if (a.mask & wgbxLayoutPolicy) box.lpolicy = a.lpolicy;
    if (a.mask & wgbxWidthTolerance) box.wtolerance = a.wtolerance;
    if (a.mask & wgbxHeightTolerance) box.htolerance = a.htolerance;
    if (a.mask & wgbxResizePolicy) box.rpolicy = a.rpolicy;
    if ((a.mask & wgbxContentStack) && a.contentstack && box.content)
        return set_stack(context, box.content, *a.contentstack);
    return wgOk;
}

// Gives 0 when the direction cannot be read.
uint16_t direction_of(yvContext* context, uiView* view) {
    uiViewAttrs read{};
    read.mask = uiVwExtension;
    read.extension_mask = uiVwExtDirection;
    if (_UIVRG(context, view, &read) != uiOk) return 0;
    return read.direction;
}

int setup_box(yvContext* context, uiView* view, Box& box, wgbxAttrs* a, const uiViewAttrs*, uint16_t) {
    // The starting flags come before the attributes, which can then switch resizing and remapping
    // off.
    box.flags = can_resize | can_remap | first_layout_pending;
    wgbxStackAttrs empty{};
    wgbxStackAttrs* content = (a && (a->mask & wgbxContentStack) && a->contentstack) ? a->contentstack : &empty;
    // _WGBXTC refuses a view stack without a view, and that would make the whole box fail. Such a
    // request gets a default row instead.
    if ((content->mask & wgbxStKind) && content->kind == wgbxViewStack && !(content->mask & wgbxStView))
        content = &empty;
    box.content = _WGBXTC(context, nullptr, 0, content);
    if (!box.content) return wgFailed;
    // The content stack is a root with no reference to take the owner from, so it is set here.
    // Stacks inserted later copy it from their reference.
    box.content->owner = view;
    if (a) {
        // The content attributes were already applied when the stack was created, so their bit is
        // removed from a copy to keep them from being applied a second time. The caller's record
        // stays unchanged.
        wgbxAttrs rest = *a;
        rest.mask &= ~static_cast<uint32_t>(wgbxContentStack);
        apply_box_attributes(context, box, rest);
        if (a->mask & wgbxLayoutDirection) box.layoutdirection = a->layoutdirection;
    }
    // The box is mirrored when it was given a direction of its own and that differs from the
    // view's. Without one it is never mirrored.
    if (box.layoutdirection && box.layoutdirection != direction_of(context, view)) box.flags |= mirrored;
    return wgOk;
}

uiView* create_method(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* generic,
                      void* attributes, uint16_t kind) {
    // Works on a copy, so the default size can be filled in without touching the caller's record.
    uiViewAttrs sized{};
    if (generic) sized = *generic;
    // A request for 0 by 0 is answered with the default size, which a box made without one gets.
    if (!(sized.mask & (uiVwInnerSize | uiVwOuterSize)) && kind == uiKindPlain) {
        sized.mask |= uiVwInnerSize;
        sized.innerwd = sized.innerht = default_size;
    }
    return create_view<Box, wgbxAttrs>(context, view_class, parent, &sized, static_cast<wgbxAttrs*>(attributes), kind,
                                       setup_box, release_box);
}

uiStatus set_method(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    auto* box = static_cast<Box*>(instance);
    if (!box || !attributes) return uiMissing;
    bool relayout = false;
    // Compares with the direction the view still has, so this has to come before the new
    // attributes are handed to _UIVRS.
    if ((attributes->mask & uiVwExtension) && (attributes->extension_mask & uiVwExtDirection) &&
        attributes->direction != direction_of(context, view)) {
        bool wanted = box->layoutdirection && box->layoutdirection != attributes->direction;
        // Only a real change of the mirrored state asks for a new layout. A box with no direction
        // of its own passes the new one to its children but is not laid out again for it.
        if (wanted != bool(box->flags & mirrored)) {
            box->flags ^= mirrored;
            relayout = true;
        }
        uiViewAttrs direction{};
        direction.mask = uiVwExtension;
        direction.extension_mask = uiVwExtDirection;
        direction.direction = attributes->direction;
        for (uiView* child = _UIVWGT(context, view); child; child = _UIVWGB(context, child))
            if (uiStatus status = _UIVWS(context, child, &direction)) return status;
    }
    if (uiStatus status = _UIVRS(context, view, attributes, attributes)) return status;
    // The layout waits until the attributes have been set, so it works with the new direction.
    return relayout ? uiStatus(_WGBXLO(context, view)) : uiStatus(uiOk);
}

uiStatus event_method(yvContext* context, uiView* view, void* instance, uiEvent* event) {
    auto* box = static_cast<Box*>(instance);
    // Without an instance the box's own handling is skipped, but the event is still passed on at
    // the end.
    if (box) {
        switch (event->op) {
            case uiOpGeometryRequest:
                if (auto* g = static_cast<uiViewGeometry*>(event->data.request.record)) {
                    int16_t width = g->width, height = g->height;
                    // Both must be 0 for the default to apply: 0 by 0 is answered with 100 by 100,
                    // while 0 by 50 stays 0 by 50. Any other request is granted as asked.
                    if (width == 0 && height == 0) width = height = default_size;
                    g->answer[0] = g->answer[2] = width;
                    g->answer[1] = g->answer[3] = height;
                }
                break;
            case uiOpViewMapped:
                box->flags |= shown;
                break;
            case uiOpViewUnmapped:
                box->flags &= ~shown;
                break;
            case uiOpResize:
                relayout_on_resize(context, view, *box, *event);
                break;
            default:
                break;
        }
    }
    return pass_on(context, view, box, event, release_box);
}

}  // namespace

const ClassSpec box_class{"box",
                          uiVcCreate | uiVcSet | uiVcEvent | uiVcContainment,
                          nullptr,
                          create_method,
                          set_method,
                          nullptr,
                          nullptr,
                          event_method,
                          0,
                          0,
                          box_containment};

Box* box_of(yvContext* context, uiView* view) {
    return instance_of<Box>(context, view, box_class);
}

// Climbs to the root and looks the box up through the root's owner. A tree that was never put into
// a box has no owner view.
Box* box_of(yvContext* context, const wgbxStack* stack) {
    while (stack && stack->parent) stack = stack->parent;
    return stack ? box_of(context, stack->owner) : nullptr;
}

// The pointers are cleared after freeing, so a second call does not free the same memory again.
void release_box(yvContext* context, Box& box) {
    if (box.content) _WGBXTD(context, box.content);
    box.content = nullptr;
    _UIAPCFR(context, box.length_policies);
    _UIAPCFR(context, box.elasticity_policies);
    box.length_policies = nullptr;
    box.elasticity_policies = nullptr;
}

}  // namespace defkit::controls::box

using namespace defkit::controls;
using namespace defkit::controls::box;

DEFKIT_API uint16_t _WGBXSU(yvContext* context) {
    return start_up(context, box_class);
}

DEFKIT_API uiViewClass* _WGBXVC(yvContext* context) {
    return find_or_create_class(context, box_class);
}

DEFKIT_API uiView* _WGBXC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgbxAttrs* attributes) {
    uiViewClass* view_class = _WGBXVC(context);
    return view_class ? _UIVWC(context, view_class, parent, generic, attributes) : nullptr;
}

DEFKIT_API uint16_t _WGBXS(yvContext* context, uiView* view, wgbxAttrs* attributes) {
    Box* box = box_of(context, view);
    if (!box || !attributes) return wgFailed;
    return apply_box_attributes(context, *box, *attributes);
}

// The mask says which fields to fill, and the rest of the record is left alone. The content stack
// is not filled in here; _WGBXGC hands it out.
DEFKIT_API uint16_t _WGBXG(yvContext* context, uiView* view, wgbxAttrs* a) {
    Box* box = box_of(context, view);
    if (!box || !a) return wgFailed;
    if (a->mask & wgbxResizePolicy) a->rpolicy = box->rpolicy;
    if (a->mask & wgbxLayoutPolicy) a->lpolicy = box->lpolicy;
    if (a->mask & wgbxWidthTolerance) a->wtolerance = box->wtolerance;
    if (a->mask & wgbxHeightTolerance) a->htolerance = box->htolerance;
    if (a->mask & wgbxCanResize) a->canresize = (box->flags & can_resize) ? 1 : 0;
    if (a->mask & wgbxCanRemap) a->canremap = (box->flags & can_remap) ? 1 : 0;
    if (a->mask & wgbxLayoutDirection) a->layoutdirection = box->layoutdirection;
    return wgOk;
}

// Frees the springs inside the record before the record itself. The record must come from the
// context's allocator, not from the stack. Its pointer is cleared, so a second call does nothing.
DEFKIT_API void _WGBXF(yvContext* context, wgbxAttrs* a) {
    if (!a || !(a->mask & wgbxContentStack) || !a->contentstack) return;
    _WGBXTF(context, a->contentstack);
    _UIAPCFR(context, a->contentstack);
    a->contentstack = nullptr;
}

DEFKIT_API void _WGBXU(yvContext*, wgbxAttrs*) {}

// Returns the box's own stack, not a copy. It stays the box's property and is destroyed in
// release_box.
DEFKIT_API wgbxStack* _WGBXGC(yvContext* context, uiView* view) {
    Box* box = box_of(context, view);
    return box ? box->content : nullptr;
}

DEFKIT_API wgbxStack* _WGBXTC(yvContext* context, wgbxStack* reference, uint8_t position, wgbxStackAttrs* a) {
    if (!context) return nullptr;
    // View stacks are leaves, and they are refused as a reference for every position, including
    // the ones beside them.
    if (reference && reference->kind == wgbxViewStack) return nullptr;
    if (a && (a->mask & wgbxStKind) && a->kind == wgbxViewStack && !(a->mask & wgbxStView)) return nullptr;
    auto* stack = client_new<wgbxStack>(context);
    if (!stack) return nullptr;
    stack->kind = wgbxRow;
    stack->dimensions = wgbxBothAxes;
    stack->remembered_width = stack->remembered_height = -1;
    // Inserted before the attributes are applied, because set_stack limits the axes by those of
    // the parent.
    if (reference && !insert(stack, reference, position)) {
        destroy_stack(context, stack);
        return nullptr;
    }
    // Any code other than wgOk undoes the creation, so asking for a baseline on a row makes this
    // return null. Destroying the stack also takes it out of the parent's list.
    if (a && set_stack(context, stack, *a) != wgOk) {
        destroy_stack(context, stack);
        return nullptr;
    }
    // set_stack did not run, so the axes are taken from the parent here, with the same outcome as
    // attributes that name none.
    if (!a) stack->dimensions = stack->parent ? stack->parent->dimensions : uint8_t(wgbxBothAxes);
    return stack;
}

// Unlike creation, a failure here undoes nothing: the changes made before it remain.
DEFKIT_API uint16_t _WGBXTS(yvContext* context, wgbxStack* stack, wgbxStackAttrs* a) {
    if (!stack || !a) return wgFailed;
    return set_stack(context, stack, *a);
}

// Adds springs without being able to remove them: a count of 0 leaves the table alone, where
// _WGBXTS would clear it. Other attributes in the record, child springs included, are ignored.
DEFKIT_API uint16_t _WGBXTAS(yvContext* context, wgbxStack* stack, wgbxStackAttrs* a) {
    if (!stack || !a) return wgFailed;
    if (!(a->mask & wgbxStSprings) || a->springcnt == 0 || !a->springs) return wgOk;
    return merge_springs(context, stack->springs, a->springs, a->springcnt);
}

// The spring arrays are fresh copies that the caller frees with _WGBXTF; the view is the stack's
// own pointer.
DEFKIT_API uint16_t _WGBXTG(yvContext* context, wgbxStack* stack, wgbxStackAttrs* a) {
    if (!stack || !a) return wgFailed;
    if (a->mask & wgbxStKind) a->kind = stack->kind;
    if (a->mask & wgbxStView) a->view = stack->view;
    if (a->mask & wgbxStDimensions) a->dimensions = stack->dimensions;
    if (a->mask & wgbxStUseBaseline) a->usebaseline = stack->usebaseline;
    if (a->mask & wgbxStSprings)
        if (uint16_t code = copy_springs(context, stack->springs, a->springcnt, a->springs)) return code;
    if (a->mask & wgbxStChildSprings)
        if (uint16_t code = copy_springs(context, stack->child_springs, a->cspringcnt, a->csprings)) return code;
    return wgOk;
}

DEFKIT_API void _WGBXTF(yvContext* context, wgbxStackAttrs* a) {
    if (!a) return;
    // Goes by both the mask and the count, so the record should come back with the mask it was
    // filled with. Resetting the count makes a repeated call harmless.
    if ((a->mask & wgbxStSprings) && a->springcnt) {
        _UIAPCFR(context, a->springs);
        a->springs = nullptr;
        a->springcnt = 0;
    }
    if ((a->mask & wgbxStChildSprings) && a->cspringcnt) {
        _UIAPCFR(context, a->csprings);
        a->csprings = nullptr;
        a->cspringcnt = 0;
    }
}

DEFKIT_API void _WGBXTD(yvContext* context, wgbxStack* stack) {
    if (stack) destroy_stack(context, stack);
}

// Null means either that there is no such relative or that the relation is unknown.
DEFKIT_API wgbxStack* _WGBXTFD(yvContext*, wgbxStack* stack, uint8_t relation) {
    if (!stack) return nullptr;
    switch (relation) {
        case wgbxRelFirstChild:
            return stack->first_child;
        case wgbxRelLastChild:
            return stack->last_child;
        case wgbxRelNext:
            return stack->next;
        case wgbxRelPrevious:
            return stack->previous;
        case wgbxRelParent:
            return stack->parent;
        default:
            return nullptr;
    }
}

// Null for a stack whose tree was started without a reference and not made as a box's content.
DEFKIT_API uiView* _WGBXTGB(yvContext*, wgbxStack* stack) {
    return stack ? stack->owner : nullptr;
}

DEFKIT_API uint16_t _WGBXTGLS(yvContext*, wgbxStack* stack, wgbxStackLayout* layout) {
    if (!stack || !layout) return wgFailed;
    *layout = wgbxStackLayout{stack->x, stack->y, stack->width, stack->height, stack->baseline};
    return wgOk;
}

DEFKIT_API uint16_t _WGBXTRS(yvContext* context, wgbxStack* stack, uint8_t key, uint16_t second_key, uintptr_t value,
                             void* client_data, wgbxPropRelease release) {
    if (!stack) return wgFailed;
    // A key pair that already has a nonzero value is refused, not overwritten. A stored 0 looks
    // the same as no property, so a further value for that pair is accepted and goes to the front
    // of the list, where lookups find it first.
    if (_WGBXTGS(context, stack, key, second_key) != 0) return wgFailed;
    auto* property = client_new<StackProperty>(context);
    if (!property) return wgNoMemory;
    *property = StackProperty{key, second_key, release, client_data, value, stack->properties};
    stack->properties = property;
    return wgOk;
}

// Returns 0 both for a missing property and for one whose value is 0.
DEFKIT_API uintptr_t _WGBXTGS(yvContext*, wgbxStack* stack, uint8_t key, uint16_t second_key) {
    if (!stack) return 0;
    for (const StackProperty* p = stack->properties; p; p = p->next)
        if (p->key == key && p->second_key == second_key) return p->value;
    return 0;
}
