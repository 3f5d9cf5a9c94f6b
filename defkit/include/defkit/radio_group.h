// The radio group (class "radiog"): a view that owns one toolkit radio button per item label, arranged in one
// column, one row or a grid, keeps exactly one or none selected, and reports the selection to the view's
// callback with wgrgOpSelected. Its buttons are private: resources keep the labels, not the buttons. The
// family's shared rules are in <defkit/controls.h>.
#pragma once

#include <string.h>

#include <defkit/controls.h>

enum { wgrgOpSelected = 0x8FFB };
enum { wgrgNone = 65535 };

enum {
    wgrgSelected = 0x1,
    wgrgItems = 0x2,
    wgrgColumns = 0x4,  // columns and horizontal, set together
    wgrgEnabled = 0x8,  // one flag per item of the group
    wgrgAll = 0xF,
};

typedef struct wgrgAttrs {
    uint32_t mask;
    uint16_t selected;  // wgrgNone: none
    uint16_t count;
    uiString* items;
    uint16_t columns;     // for a horizontal group: at most this many per row (0: all in one row)
    uint16_t horizontal;  // nonzero: the items run across, else down one column
    uint16_t* enabled;
} wgrgAttrs;

/// The index that a wgrgOpSelected event carries (the event's target is the group).
static inline uint16_t wgrgSelectedIndex(const uiEvent* event) {
    uint16_t index;
    memcpy(&index, event->data.bytes, sizeof index);
    return index;
}

DEFKIT_API uint16_t _WGRGSU(yvContext* context);
DEFKIT_API uiViewClass* _WGRGVC(yvContext* context);
/// A new group; without a size in the generic record it takes its natural size. Null on failure.
DEFKIT_API uiView* _WGRGC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgrgAttrs* attributes);
/// 0, 1 for a view that is no group, 12 when a button cannot be made, or the toolkit's code of the arrangement.
/// An index at or beyond the item count selects none; disabling the selected item clears the selection.
DEFKIT_API uint16_t _WGRGS(yvContext* context, uiView* view, wgrgAttrs* attributes);
/// Labels and flags come from the buttons, in client memory (_WGRGF frees them): 0, 1 or a toolkit code.
DEFKIT_API uint16_t _WGRGG(yvContext* context, uiView* view, wgrgAttrs* attributes);
DEFKIT_API void _WGRGF(yvContext* context, wgrgAttrs* attributes);
/// Does nothing.
DEFKIT_API void _WGRGU(yvContext* context, wgrgAttrs* attributes);
/// Queues wgrgOpSelected with the current index for the group: the toolkit's result.
DEFKIT_API uiStatus _WGRGNO(yvContext* context, uiView* view);
DEFKIT_API int _WGRGRSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _WGRGRSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _WGRGRLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _WGRGRLA(yvContext* context, uiColormap* window, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _WGRGREG(yvContext* context);
