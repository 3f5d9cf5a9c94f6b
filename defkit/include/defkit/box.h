// The box: a composite view (class "box") that lays out other views of its window by springs. It holds a tree
// of stacks, its content stack: a row places its children left to right, a column top to bottom, a view stack
// stands for one view. Every stack has up to eight springs, one per slot (wgbxSlot), for the gaps around it,
// its own width and height, and the gaps before its first and after its last child. Lengths are pixels; -1 is
// unbounded (a shrink down to 0, a stretch without limit), and values below -1 are length policies resolved
// at layout time (wgbxLengthPolicyValue). docs/defkit-controls.md describes the layout.
//
// The family's operations follow <defkit/controls.h>; the box also has the stack operations (_WGBXT...), the
// layout (_WGBXLO), policy callbacks and builders. Stacks are the box's: they are destroyed with it, or with
// _WGBXTD; a view stack never destroys its view.
#pragma once

#include <defkit/controls.h>

#include <stdint.h>

typedef struct wgbxStack wgbxStack;

// ---------------------------------------------------------------------------------------------------------------
// Springs and stacks

/// Spring slots of a stack.
enum wgbxSlot {
    wgbxGapAbove = 0,
    wgbxGapBelow = 1,
    wgbxGapLeft = 2,
    wgbxGapRight = 3,
    wgbxOwnWidth = 4,
    wgbxOwnHeight = 5,
    wgbxGapBeforeFirst = 6,  // along the stack's own axis (rows: left; columns: top)
    wgbxGapAfterLast = 7,
    wgbxSlotCount = 8,
};

enum wgbxSpringMask {
    wgbxSpSlot = 0x01,        // default slot 1
    wgbxSpNatural = 0x02,     // default -2, the stack's own current size
    wgbxSpShrink = 0x04,      // default -1, may shrink to 0
    wgbxSpStretch = 0x08,     // default -1, may stretch without limit
    wgbxSpElasticity = 0x10,  // default 10
};

/// Special spring lengths.
enum wgbxLengthPolicyValue {
    wgbxUnbounded = -1,
    wgbxOwnSize = -2,              // the stack's current width or height
    wgbxLargestSibling = -3,       // the largest width or height among the stack and its siblings
    wgbxSmallestSibling = -4,      // the smallest
    wgbxLargestBaseline = -5,      // the largest baseline among them
    wgbxRememberedSize = -6,       // the own size at first use, remembered for the stack's life
    wgbxFirstCallbackPolicy = -7,  // -7 to -200: the box's length-policy callbacks
    wgbxLastCallbackPolicy = -200,
};

/// One spring; a mask of 0 leaves its slot undefined.
typedef struct wgbxSpring {
    uint32_t mask;
    uint8_t slot;
    int16_t natural;
    int16_t shrink;
    int16_t stretch;
    int8_t elasticity;
} wgbxSpring;

enum wgbxStackKind { wgbxViewStack = 1, wgbxColumn = 2, wgbxRow = 3 };
enum wgbxDimension { wgbxHorizontal = 1, wgbxVertical = 2, wgbxBothAxes = 3 };

enum wgbxStackMask {
    wgbxStKind = 0x01,
    wgbxStSprings = 0x02,
    wgbxStView = 0x04,
    wgbxStUseBaseline = 0x08,
    wgbxStDimensions = 0x10,
    wgbxStChildSprings = 0x20,
};

/// The attributes of a stack. Child springs are those every child uses for a slot it leaves undefined.
typedef struct wgbxStackAttrs {
    uint32_t mask;
    uint8_t kind;
    uint16_t springcnt;
    wgbxSpring* springs;
    uint8_t dimensions;
    uiView* view;
    uint16_t usebaseline;
    uint16_t cspringcnt;
    wgbxSpring* csprings;
} wgbxStackAttrs;

/// Positions of a new stack relative to a reference stack; higher values act as wgbxBefore.
enum wgbxPosition { wgbxFirstChild = 0, wgbxLastChild = 1, wgbxAfter = 2, wgbxBefore = 3 };
/// Relations of _WGBXTFD.
enum wgbxRelation {
    wgbxRelFirstChild = 0,
    wgbxRelLastChild = 1,
    wgbxRelNext = 2,
    wgbxRelPrevious = 3,
    wgbxRelParent = 4
};

/// Where the last layout put a stack, relative to its parent stack.
typedef struct wgbxStackLayout {
    int16_t x, y, width, height;
    int16_t baseline;
} wgbxStackLayout;

/// Called with the client data and value of a stack property when its stack is destroyed.
typedef void (*wgbxPropRelease)(void* client_data, uintptr_t value);

// ---------------------------------------------------------------------------------------------------------------
// The box's attributes

enum wgbxToleranceUnit { wgbxTolPixels = 0, wgbxTolPercent = 1 };

/// In pixels only the low 16 bits of the value count, as a signed number.
typedef struct wgbxTolerance {
    uint8_t unit;
    uint32_t value;
} wgbxTolerance;

enum wgbxAttrsMask {
    wgbxContentStack = 0x01,  // create and set only
    wgbxCanResize = 0x02,
    wgbxCanRemap = 0x04,
    wgbxLayoutPolicy = 0x08,
    wgbxResizePolicy = 0x10,
    wgbxWidthTolerance = 0x20,
    wgbxHeightTolerance = 0x40,
    wgbxLayoutDirection = 0x80,  // creation only
};

/// Layout policies (see docs/defkit-controls.md).
enum wgbxPolicy {
    wgbxNatural = 0,
    wgbxNaturalAtFirstResize = 1,
    wgbxNaturalBeyondTolerance = 2,
    wgbxNaturalBeyondWidthTolerance = 3,
    wgbxNaturalBeyondHeightTolerance = 4,
    wgbxNaturalBeyondBothTolerances = 5,
    wgbxFillCurrentSize = 6,
    wgbxFillParent = 7,
};

typedef struct wgbxAttrs {
    uint32_t mask;
    wgbxStackAttrs* contentstack;
    uint16_t canresize;
    uint16_t canremap;  // views are hidden while a relayout after a resize moves them
    uint8_t lpolicy;
    uint8_t rpolicy;  // nonzero: resizes do not lay the box out
    wgbxTolerance wtolerance;
    wgbxTolerance htolerance;
    uint16_t layoutdirection;  // 0: the view's own direction
} wgbxAttrs;

/// Sent to the box's callback when a layout cannot fit its content: the needed length of an axis that
/// overflowed is larger than its length, that of the other axis equal to it.
enum { wgbxOpOverflow = 0x8FF5 };

typedef struct wgbxOverflow {
    uint16_t op;
    void* target;
    uiView* box;
    int16_t width, height;
    int16_t needed_width, needed_height;
} wgbxOverflow;

/// A length policy: the length of the spring at (stack, slot) for `which` (0 shrink, 1 natural, 2 stretch).
typedef int16_t (*wgbxLengthPolicy)(yvContext* context, wgbxStack* stack, uint8_t slot, uint8_t which);
/// An elasticity policy.
typedef int8_t (*wgbxElasticityPolicy)(yvContext* context, wgbxStack* stack, uint8_t slot);

// ---------------------------------------------------------------------------------------------------------------
// The family (see <defkit/controls.h>)

DEFKIT_API uint16_t _WGBXSU(yvContext* context);
DEFKIT_API uiViewClass* _WGBXVC(yvContext* context);
/// A box below the parent; without a size in the generic record it is 100 by 100. Null on failure.
DEFKIT_API uiView* _WGBXC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgbxAttrs* attributes);
/// Applies can resize, can remap, the policies, the tolerances, then the content stack's attributes (the code
/// of _WGBXTS); does not lay out. The layout direction is ignored.
DEFKIT_API uint16_t _WGBXS(yvContext* context, uiView* box, wgbxAttrs* attributes);
/// Fills everything but the content stack; 0, or 1 for a view that is not a box.
DEFKIT_API uint16_t _WGBXG(yvContext* context, uiView* box, wgbxAttrs* attributes);
/// Frees the content stack's attribute record and its arrays when bit 0x01 is set.
DEFKIT_API void _WGBXF(yvContext* context, wgbxAttrs* attributes);
DEFKIT_API void _WGBXU(yvContext* context, wgbxAttrs* attributes);
/// The content stack, or null for a view that is not a box.
DEFKIT_API wgbxStack* _WGBXGC(yvContext* context, uiView* box);

// ---------------------------------------------------------------------------------------------------------------
// Stacks

/// A new stack at the position relative to the reference (without one: a root); null when the reference is a
/// view stack, a view stack is asked for without a view, a sibling of a root is asked for, or memory fails.
DEFKIT_API wgbxStack* _WGBXTC(yvContext* context, wgbxStack* reference, uint8_t position, wgbxStackAttrs* attributes);
/// Applies kind, view, dimensions (cut to the parent's), use baseline, springs (count 0 removes them all) and
/// child springs: 0, wgbxNotViewStack (use baseline on a row or column; the rest is applied) or wgNoMemory.
DEFKIT_API uint16_t _WGBXTS(yvContext* context, wgbxStack* stack, wgbxStackAttrs* attributes);
/// Merges the springs of bit 0x02 into the stack's, when their count is not 0: 0 or wgNoMemory.
DEFKIT_API uint16_t _WGBXTAS(yvContext* context, wgbxStack* stack, wgbxStackAttrs* attributes);
/// Fills the masked fields; spring arrays (room for eight, in client memory) only when the stack has springs.
DEFKIT_API uint16_t _WGBXTG(yvContext* context, wgbxStack* stack, wgbxStackAttrs* attributes);
/// Frees the spring arrays that _WGBXTG or loading allocated.
DEFKIT_API void _WGBXTF(yvContext* context, wgbxStackAttrs* attributes);
/// Destroys the stack and its subtree, calling the release callbacks of their properties.
DEFKIT_API void _WGBXTD(yvContext* context, wgbxStack* stack);
/// The neighbour in that relation (wgbxRelation), or null.
DEFKIT_API wgbxStack* _WGBXTFD(yvContext* context, wgbxStack* stack, uint8_t relation);
DEFKIT_API uiView* _WGBXTGB(yvContext* context, wgbxStack* stack);
DEFKIT_API uint16_t _WGBXTGLS(yvContext* context, wgbxStack* stack, wgbxStackLayout* layout);
/// Adds a property under (key, second key): 0, 1 when a nonzero value is held under them already, or
/// wgNoMemory. The release callback (may be null) is called when the stack is destroyed.
DEFKIT_API uint16_t _WGBXTRS(yvContext* context, wgbxStack* stack, uint8_t key, uint16_t second_key, uintptr_t value,
                             void* client_data, wgbxPropRelease release);
/// The newest property value under the keys, or 0.
DEFKIT_API uintptr_t _WGBXTGS(yvContext* context, wgbxStack* stack, uint8_t key, uint16_t second_key);

// ---------------------------------------------------------------------------------------------------------------
// Layout

/// Lays the box out by its layout policy: 0, the measure's 1 for contradictory constraints (for the policies
/// that take the natural size), 7 for the fill-parent policy without can resize or a parent, 12 when a
/// placement cannot get its memory, or a toolkit code.
DEFKIT_API uint16_t _WGBXLO(yvContext* context, uiView* box);
/// Registers a length-policy callback for a number from -101 to -200: 0, wgOutOfRange or wgNoMemory.
DEFKIT_API uint16_t _WGBXPRL(yvContext* context, uiView* box, int16_t policy, wgbxLengthPolicy callback);
/// Registers an elasticity-policy callback for a number from -61 to -120: 0, wgOutOfRange or wgNoMemory.
DEFKIT_API uint16_t _WGBXPRE(yvContext* context, uiView* box, int8_t policy, wgbxElasticityPolicy callback);
/// Resolves a spring length for (stack, slot, which): 0; 1 when a callback policy has no callback (out 0);
/// wgOutOfRange below -200 (out 0).
DEFKIT_API uint16_t _WGBXPGL(yvContext* context, int16_t value, wgbxStack* stack, uint8_t slot, uint8_t which,
                             int16_t* out);
/// Resolves an elasticity: 0; wgOutOfRange below -120; 1 without a callback (out = the value).
DEFKIT_API uint16_t _WGBXPGE(yvContext* context, int8_t elasticity, wgbxStack* stack, uint8_t slot, int8_t* out);

// ---------------------------------------------------------------------------------------------------------------
// Resources (shapes of <defkit/controls.h>); the load-fix-up rebuilds the stack tree once the box's sub-views
// are loaded, and lays the box out.

DEFKIT_API int _WGBXRSV(yvContext* context, uiView* box, kazNode* node, const char* name);
DEFKIT_API int _WGBXRSA(yvContext* context, uiColormap* unused, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _WGBXRLV(yvContext* context, uiView** box, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _WGBXRLF(yvContext* context, uiView* box, kazNode* node, const char* name);
DEFKIT_API int _WGBXRLA(yvContext* context, uiColormap* unused, void* attributes, kazNode* node, const char* name);
/// Registers the box with the serialisers: 0; 1 without the class; kazNoMemory.
DEFKIT_API int _WGBXREG(yvContext* context);
DEFKIT_API int _WGBXRSI(yvContext* context);

// ---------------------------------------------------------------------------------------------------------------
// Builders

/// Alignments of the builders: any other value centres.
enum wgbxAlignment { wgbxLeading = 1, wgbxTrailing = 2, wgbxBaseline = 3, wgbxFill = 4 };

enum { wgbxAlOrientation = 0x01, wgbxAlSpacing = 0x02, wgbxAlAlignment = 0x04, wgbxAlElements = 0x08 };
enum { wgbxElGap = 0x02, wgbxElView = 0x04, wgbxElFixedWidth = 0x08, wgbxElFixedHeight = 0x10 };

typedef struct wgbxAlignedElem {
    uint32_t mask;
    uint8_t type;  // 0 a view; other elements are skipped
    int16_t gap;
    uiView* view;
    uint16_t fixedwidth;   // given as 0: the width stretches
    uint16_t fixedheight;  // given as 0: the height stretches
} wgbxAlignedElem;

typedef struct wgbxAlignedAttrs {
    uint32_t mask;
    uint16_t orientation;  // 0 column, else row (the default)
    int16_t spacing;       // default -1, none
    uint8_t alignment;     // default 1
    uint16_t count;
    wgbxAlignedElem* elements;
} wgbxAlignedAttrs;

enum { wgbxBarOrientation = 0x01, wgbxBarSpacing = 0x02, wgbxBarViews = 0x04 };

typedef struct wgbxBarAttrs {
    uint32_t mask;
    uint16_t orientation;
    int16_t spacing;
    uint16_t count;
    uiView** views;
} wgbxBarAttrs;

enum { wgbxGrColumns = 0x01, wgbxGrRows = 0x02, wgbxGrCells = 0x04 };
enum { wgbxLnAlignment = 0x01, wgbxLnGap = 0x02 };
enum { wgbxCeView = 0x01, wgbxCeFixedWidth = 0x02, wgbxCeFixedHeight = 0x04 };

typedef struct wgbxGridLine {
    uint32_t mask;
    uint8_t alignment;
    int16_t gap;
} wgbxGridLine;

typedef struct wgbxGridCell {
    uint32_t mask;
    uiView* view;
    uint16_t fixedwidth;
    uint16_t fixedheight;
} wgbxGridCell;

/// Cells row by row: cell index = row x column count + column.
typedef struct wgbxGridAttrs {
    uint32_t mask;
    uint16_t columncnt;
    wgbxGridLine* columns;
    uint16_t rowcnt;
    wgbxGridLine* rows;
    uint16_t cellcnt;
    wgbxGridCell* cells;
} wgbxGridAttrs;

/// Writes the springs of an alignment into `springs` (room for four): the number written.
DEFKIT_API uint16_t _WGBXACS(wgbxSpring* springs, uint8_t alignment, uint16_t horizontal, int16_t spacing);
/// An aligned row or column of views at the position; null when it cannot be made.
DEFKIT_API wgbxStack* _WGBXAC(yvContext* context, wgbxStack* reference, uint8_t position, wgbxAlignedAttrs* attributes);
/// A bar of equal-sized buttons.
DEFKIT_API wgbxStack* _WGBXBC(yvContext* context, wgbxStack* reference, uint8_t position, wgbxBarAttrs* attributes);
/// A grid: a column of rows, each cell's view placed horizontally by its column and vertically by its row.
DEFKIT_API wgbxStack* _WGBXGRC(yvContext* context, wgbxStack* reference, uint8_t position, wgbxGridAttrs* attributes);
/// Adds the springs of the record (its mask is cut to bit 0x02) to the index-th child: 0, 1 without that child,
/// or the code of _WGBXTAS.
DEFKIT_API uint16_t _WGBXAAE(yvContext* context, wgbxStack* stack, uint16_t index, wgbxStackAttrs* attributes);
/// Adds the springs to both view stacks of a grid cell: 0; 1 for no grid, a cell outside it or without both
/// view stacks; or the code of _WGBXTAS.
DEFKIT_API uint16_t _WGBXGAE(yvContext* context, wgbxStack* grid, uint16_t row, uint16_t column,
                             wgbxStackAttrs* attributes);
