// VIEWKIT: Checkboxes, radio buttons, push buttons and labels.
//
// All four are control families with the operations of every control (see controls.h): C create (the family
// record may be null), VC the class record, G get (labels are client copies), F free them, S set, U cut a mask.
// A label given with '&' in it comes back from get exactly as given; the mnemonic comes from the generic
// attribute `mnemonic`, never from the text.
#pragma once

#include <string.h>

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    uiOpCheckboxChanged = 0x1067,  // the new value: uiCheckboxEventValue()
    uiOpRadioSelected = 0x1068,    // no data
};

/// The value that a checkbox's change event carries.
static inline int16_t uiCheckboxEventValue(const uiEvent* event) {
    int16_t value;
    memcpy(&value, event->data.bytes, sizeof value);
    return value;
}

// ---------------------------------------------------------------------------------------------------------------
// Checkbox ("checkbox"): each click steps the value 0, 1 (and 2 for a three-state box) and posts
// uiOpCheckboxChanged.

enum {
    uiCbLabel = 0x1,
    uiCbValue = 0x2,     // 0 off, 1 on, 2 indeterminate (three-state boxes only)
    uiCbAutoSkip = 0x4,  // accepted and ignored
    uiCbStyle = 0x8,     // 0 two-state, 1 three-state
};

typedef struct uiCbAttrs {
    uint32_t mask;
    uiString label;
    int16_t value;
    uint16_t autoskip;
    uint16_t style;
} uiCbAttrs;

VIEWKIT_API uiView* _UICBC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiCbAttrs* box_attributes);
VIEWKIT_API uiViewClass* _UICBVC(yvContext* context);
/// 0, or the error of copying the label (13).
VIEWKIT_API uiStatus _UICBG(yvContext* context, uiView* box, uiCbAttrs* attributes);
VIEWKIT_API void _UICBF(yvContext* context, uiCbAttrs* attributes);
/// uiConflicting (7) for value 2 with style 0 in one record; uiMissing (17) for a value outside what the
/// current style allows; 12 when the label cannot be stored. A refused record changes nothing.
VIEWKIT_API uiStatus _UICBS(yvContext* context, uiView* box, uiCbAttrs* attributes);
/// Keeps label, value and style; returns the new mask.
VIEWKIT_API uint16_t _UICBU(yvContext* context, uiCbAttrs* attributes);
/// Posts uiOpCheckboxChanged with the current value.
VIEWKIT_API uiStatus _UICBNO(yvContext* context, uiView* box);

// ---------------------------------------------------------------------------------------------------------------
// Radio button ("radio"): a click selects it, deselects the others of its group and posts uiOpRadioSelected.
// A group starts at a radio with the generic attribute `group` and runs through the following sibling radios
// that have not.

enum {
    uiRdLabel = 0x1,
    uiRdValue = 0x2,           // selected
    uiRdAutoTabstop = 0x4,     // a tab stop exactly while selected (default on); get reports it as 2
    uiRdAutoCoordinate = 0x8,  // selecting it deselects the group's others (default on); get reports it as 4
};

typedef struct uiRdAttrs {
    uint32_t mask;
    uiString label;
    uint16_t value;
    uint16_t autotabstop;
    uint16_t autocoordinate;
} uiRdAttrs;

VIEWKIT_API uiView* _UIRDC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiRdAttrs* radio_attributes);
VIEWKIT_API uiViewClass* _UIRDVC(yvContext* context);
VIEWKIT_API uiStatus _UIRDG(yvContext* context, uiView* radio, uiRdAttrs* attributes);
VIEWKIT_API void _UIRDF(yvContext* context, uiRdAttrs* attributes);
/// Setting a value never touches the rest of the group. 0, or 12 when the label cannot be stored.
VIEWKIT_API uiStatus _UIRDS(yvContext* context, uiView* radio, uiRdAttrs* attributes);
VIEWKIT_API uint16_t _UIRDU(yvContext* context, uiRdAttrs* attributes);
/// Coordinates the group as a click would and, when the radio is selected, posts uiOpRadioSelected.
VIEWKIT_API uiStatus _UIRDNO(yvContext* context, uiView* radio);

// ---------------------------------------------------------------------------------------------------------------
// Push button ("pushb"): a press posts uiOpButtonActivated. The first mapped, enabled push button (in the
// order of the view tree) flagged isdefault is its window's default button, which Enter presses; likewise
// iscancel and Escape.

enum {
    uiPbLabel = 0x1,
    uiPbIsDefault = 0x2,
    uiPbIsCancel = 0x4,
};

typedef struct uiPbAttrs {
    uint32_t mask;
    uiString label;
    uint16_t isdefault;
    uint16_t iscancel;
} uiPbAttrs;

VIEWKIT_API uiView* _UIPBC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiPbAttrs* button_attributes);
VIEWKIT_API uiViewClass* _UIPBVC(yvContext* context);
VIEWKIT_API uiStatus _UIPBG(yvContext* context, uiView* button, uiPbAttrs* attributes);
VIEWKIT_API void _UIPBF(yvContext* context, uiPbAttrs* attributes);
VIEWKIT_API uiStatus _UIPBS(yvContext* context, uiView* button, uiPbAttrs* attributes);
VIEWKIT_API uint16_t _UIPBU(yvContext* context, uiPbAttrs* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Label ("label"): one line of text drawn by the toolkit, vertically centred; never takes the focus.

enum {
    uiLbAlignment = 0x1,
    uiLbLabel = 0x2,
    uiLbCharWidth = 0x4,  // the width in average characters of the view's font (cwidth + 1 of them); get
                          // reports 0 for a width that is not a whole number of them
};

enum {
    uiLbCentre = 0,
    uiLbLeft = 1,
    uiLbRight = 2,
    uiLbLeading = 3,   // left, or right in right-to-left order (the default)
    uiLbTrailing = 4,  // right, or left in right-to-left order
};

typedef struct uiLbAttrs {
    uint32_t mask;
    uint16_t alignment;
    uiString label;
    uint16_t cwidth;
} uiLbAttrs;

VIEWKIT_API uiView* _UILBC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiLbAttrs* label_attributes);
VIEWKIT_API uiViewClass* _UILBVC(yvContext* context);
VIEWKIT_API uiStatus _UILBG(yvContext* context, uiView* label, uiLbAttrs* attributes);
VIEWKIT_API void _UILBF(yvContext* context, uiLbAttrs* attributes);
VIEWKIT_API uiStatus _UILBS(yvContext* context, uiView* label, uiLbAttrs* attributes);
VIEWKIT_API uint16_t _UILBU(yvContext* context, uiLbAttrs* attributes);

#ifdef __cplusplus
}
#endif
