// What the box's source files share: the stack and instance records, and the steps that one file offers
// another (the class, the layout on resize, the stack reader of the resources).
#pragma once

#include <defkit/box.h>

#include "frame.h"

#include <array>

namespace defkit::controls::box {

/// A length tuple: max -1 is unbounded.
struct Length {
    int16_t min = 0;
    int16_t natural = 0;
    int16_t max = -1;
    int8_t elasticity = 0;
};

struct StackProperty {
    uint8_t key;
    uint16_t second_key;
    wgbxPropRelease release;
    void* client_data;
    uintptr_t value;
    StackProperty* next;
};

using SpringTable = std::array<wgbxSpring, wgbxSlotCount>;

}  // namespace defkit::controls::box

/// A stack: client memory, zero-filled at creation.
struct wgbxStack {
    uint8_t kind;
    uint8_t dimensions;
    uiView* view;
    uint16_t usebaseline;
    int16_t baseline;
    defkit::controls::box::SpringTable* springs;
    defkit::controls::box::SpringTable* child_springs;
    uiView* owner;
    defkit::controls::box::StackProperty* properties;
    int16_t x, y, width, height;
    int16_t remembered_width, remembered_height;
    defkit::controls::box::Length natural_width, natural_height;
    wgbxStack* first_child;
    wgbxStack* last_child;
    wgbxStack* parent;
    wgbxStack* next;
    wgbxStack* previous;
};

namespace defkit::controls::box {

constexpr int length_callback_first = -101;  // the registered length policies, -101 to -200
constexpr int length_callback_count = 100;
constexpr int elasticity_callback_first = -61;  // the registered elasticity policies, -61 to -120
constexpr int elasticity_callback_count = 60;

enum BoxFlag : uint8_t {
    can_resize = 0x1,
    shown = 0x2,
    can_remap = 0x4,
    first_layout_pending = 0x8,
    naturals_stale = 0x10,
    mirrored = 0x20,
};

/// The instance record of a box view.
struct Box {
    wgbxStack* content;
    std::array<wgbxLengthPolicy, length_callback_count>* length_policies;
    std::array<wgbxElasticityPolicy, elasticity_callback_count>* elasticity_policies;
    uint16_t layoutdirection;
    wgbxTolerance wtolerance, htolerance;
    int16_t laid_out_width, laid_out_height;
    uint8_t flags;
    uint8_t lpolicy;
    uint8_t rpolicy;
};

extern const ClassSpec box_class;

/// The instance record of a box view, or null.
Box* box_of(yvContext* context, uiView* view);
/// The box a stack belongs to, or null.
Box* box_of(yvContext* context, const wgbxStack* stack);
void release_box(yvContext* context, Box& box);

/// The box's resize handling (before the event is passed on).
void relayout_on_resize(yvContext* context, uiView* view, Box& box, const uiEvent& event);
/// Measures a stack tree: 0, wgFailed for contradictory constraints, wgNoMemory.
uint16_t measure(yvContext* context, wgbxStack* stack);
/// Places a stack at (x, y) within the box with that size: 0 or wgNoMemory.
uint16_t place(yvContext* context, wgbxStack* stack, int16_t x, int16_t y, int16_t width, int16_t height,
               bool measuring);

/// Reads a stack record into attributes (arrays in client memory; _WGBXTF frees them). With a scope view a view
/// stack's view is found by its saved name below it. 0, or wgFailed.
int read_stack_attrs(yvContext* context, uiView* scope, kazNode* record, wgbxStackAttrs& attributes);
/// Saves a stack with its subtree into the record node (found or made) at `path` below `node`: 0 or wgFailed.
int save_stack_tree(yvContext* context, wgbxStack* stack, kazNode* node, const char* path);

}  // namespace defkit::controls::box
