// VIEWKIT: Lists and pop-up lists.
//
// A list ("tlist") shows a column of text items, with one item or any set of items selected. A pop-up list
// ("poplist") shows one current value and drops down its items on demand; style 1 adds an edit field in
// which the user may type a text that is no item (the user item, value index -1).
//
// Item texts are taken as their descriptors say: `length` bytes, or up to the NUL for length -1. A list
// keeps its items in the order given. Both families follow the controls' operations (see controls.h).
#pragma once

#include <string.h>

#include <viewkit/types.h>
#include <viewkit/viewkit.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Events of lists and pop-up lists. The item index they carry is read with uiListEventIndex.

enum {
    uiOpListSelection = 0x106B,  // the selection of a list changed (no data)
    uiOpListActivated = 0x106C,  // an item was activated by a double click or Enter: its index, -1 for none
    uiOpPopValue = 0x106D,       // a pop-up list's value changed: the new value index, -1 for the user item
    uiOpPopUserText = 0x106E,    // the user edited a pop-up list's text into one that names no item (no data)
};

/// The item index of a uiOpListActivated or uiOpPopValue event.
static inline int16_t uiListEventIndex(const uiEvent* event) {
    int16_t index;
    memcpy(&index, event->data.bytes, sizeof index);
    return index;
}

// ---------------------------------------------------------------------------------------------------------------
// List ("tlist")

enum {
    uiTlSelectStyle = 0x1,  // creation only
    uiTlItems = 0x2,        // itemcnt and items: the whole item list
    uiTlSelections = 0x4,   // selectioncnt and selections: 0-based item indexes
};

enum { uiTlSingle = 1, uiTlMultiple = 2 };

typedef struct uiTlAttrs {
    uint32_t mask;
    uint16_t selectstyle;  // uiTlSingle (default) or uiTlMultiple
    uint16_t itemcnt;
    uiString* items;
    uint16_t selectioncnt;
    uint16_t* selections;
} uiTlAttrs;

VIEWKIT_API uiViewClass* _UITLVC(yvContext* context);
VIEWKIT_API uiView* _UITLC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiTlAttrs* list_attributes);
/// uiCreationOnly for the select style; else 0, uiFailed (the list refused an item), uiNoMemory, uiNoClientMemory.
VIEWKIT_API uiStatus _UITLS(yvContext* context, uiView* view, uiTlAttrs* attributes);
/// Items and selections are client copies (release them with _UITLF); nothing is stored on failure.
VIEWKIT_API uiStatus _UITLG(yvContext* context, uiView* view, uiTlAttrs* attributes);
VIEWKIT_API void _UITLF(yvContext* context, uiTlAttrs* attributes);
VIEWKIT_API uint16_t _UITLU(yvContext* context, uiTlAttrs* attributes);
/// Posts uiOpListSelection for the list.
VIEWKIT_API uiStatus _UITLNO(yvContext* context, uiView* view);
/// Inserts one item before `index` (-1 appends); uiFailed when the list refuses it.
VIEWKIT_API uiStatus _UITLIN(yvContext* context, uiView* view, int16_t index, const uiString* item);
/// Deletes `count` items from `first` on; a run past the end is cut at the end.
VIEWKIT_API uiStatus _UITLDL(yvContext* context, uiView* view, int16_t first, uint16_t count);
VIEWKIT_API uint16_t _UITLGC(yvContext* context, uiView* view);
/// A client copy of an item's text; uiNoClientMemory also for an index out of range; 0 when out is null.
VIEWKIT_API uiStatus _UITLGI(yvContext* context, uiView* view, int16_t index, uiString* out);
/// Select or deselect one item, or deselect all; uiFailed when the list refuses.
VIEWKIT_API uiStatus _UITLSE(yvContext* context, uiView* view, int16_t index);
VIEWKIT_API uiStatus _UITLDS(yvContext* context, uiView* view, int16_t index);
VIEWKIT_API uiStatus _UITLDA(yvContext* context, uiView* view);

// ---------------------------------------------------------------------------------------------------------------
// Pop-up list ("poplist")

enum {
    uiPlItems = 0x1,       // itemcnt and items: the whole item list
    uiPlValueIndex = 0x2,  // the current item, -1 for none (the user item of style 1)
    uiPlStyle = 0x4,       // creation only
    uiPlEditable = 0x8,    // style 1 only
    uiPlUserItem = 0x10,   // style 1 only: the edit field's text when it is no item
};

enum { uiPlDropDown = 0, uiPlWithEdit = 1 };

typedef struct uiPlAttrs {
    uint32_t mask;
    uint16_t itemcnt;
    uiString* items;
    int16_t valueindex;
    uint16_t style;
    uint16_t editable;
    uiString useritem;
} uiPlAttrs;

VIEWKIT_API uiViewClass* _UIPLVC(yvContext* context);
VIEWKIT_API uiView* _UIPLC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiPlAttrs* pop_attributes);
/// uiCreationOnly for the style; uiConflicting for a user item beside an item index or an edit attribute of
/// style 0; uiNoRoom for value index -1 of style 0; uiNoMemory.
VIEWKIT_API uiStatus _UIPLS(yvContext* context, uiView* view, uiPlAttrs* attributes);
VIEWKIT_API uiStatus _UIPLG(yvContext* context, uiView* view, uiPlAttrs* attributes);
VIEWKIT_API void _UIPLF(yvContext* context, uiPlAttrs* attributes);
VIEWKIT_API uint16_t _UIPLU(yvContext* context, uiPlAttrs* attributes);
/// Posts uiOpPopValue with the current value index.
VIEWKIT_API uiStatus _UIPLNO(yvContext* context, uiView* view);
/// Inserts an item before `index`; uiMissing for -1 (no appending).
VIEWKIT_API uiStatus _UIPLIN(yvContext* context, uiView* view, int16_t index, const uiString* item);
VIEWKIT_API uiStatus _UIPLDL(yvContext* context, uiView* view, int16_t first, uint16_t count);
VIEWKIT_API uint16_t _UIPLGC(yvContext* context, uiView* view);
/// A client copy of an item's text; index -1 gives the user item (uiNoRoom for style 0); uiMissing out of range.
VIEWKIT_API uiStatus _UIPLGI(yvContext* context, uiView* view, int16_t index, uiString* out);
/// The current value index and its text.
VIEWKIT_API uiStatus _UIPLCI(yvContext* context, uiView* view, int16_t* index, uiString* out);

#ifdef __cplusplus
}
#endif
