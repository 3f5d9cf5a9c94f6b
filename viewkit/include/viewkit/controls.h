// VIEWKIT: Native-control views, the common pattern of control classes, the scroll bar and the drawn view.
//
// Every control is a view whose class owns one native window of the window layer. Each control family
// offers the same operations: C create, VC its class record, G get (strings copied into client memory),
// F free what G returned, S set (an attribute only creation may give answers uiCreationOnly and changes
// nothing), U cut a mask to what G reports, N notify as if the user had changed the value.
#pragma once

#include <viewkit/types.h>
#include <viewkit/viewkit.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Events of controls (the data members of uiEvent named beside each)

enum {
    uiOpScrolleeChanged = 0x101E,  // data.scrollee: a bar took this view as its scrollee (bar) or let go (null)
    uiOpScroll = 0x101F,           // data.scroll: the bar's value changed
    uiOpScrollGet = 0x1021,        // request; data.request.record is a uiScrollValues
    uiOpScrollSet = 0x1022,        // request; data.request.record is a uiScrollValues
    uiOpScrollNotify = 0x1023,     // request; no record
    uiOpDrawnChanged = 0x1065,     // data.changed: a drawn view's generic attributes were set
};

/// Why a scroll bar's value changed.
enum {
    uiScrollPageForward = 1,
    uiScrollPageBack = 2,
    uiScrollLineForward = 3,
    uiScrollLineBack = 4,
    uiScrollToMinimum = 5,
    uiScrollToMaximum = 6,  // the maximum less the thumb size
    uiScrollDragging = 7,   // an intermediate value while the thumb is dragged
    uiScrollFinal = 8,      // the thumb was let go, or a notification on request
};

// ---------------------------------------------------------------------------------------------------------------
// The default message handler of views that own a native window

/// Turns a window-layer message of a view's native window into toolkit events (focus, enabling, mapping,
/// keys, pointer, commands of child controls, scrolling). Sets `*not_handled` to 1 first and clears it when
/// the native window's own procedure must not see the message; returns the message's result.
VIEWKIT_API intptr_t _UIVWZDEFWNDPROC(uiView* view, uiNativeWindow window, unsigned message, uintptr_t wparam,
                                      intptr_t lparam, uint16_t* not_handled);

/// Two requests that a host of run-time loaded controls makes of a view through _UIVWZDEFWNDPROC, as the
/// message, with `lparam` uiVwZRequestKey:
/// - uiVwZAttachNative, `wparam` a uiVwZAttachment: makes `window`, a native window that the host created below
///   the view's parent window, the view's own: linked to the view, placed with it, destroyed with it after the
///   base procedure (may be null) was put back on it. The instance becomes the view's instance data (the host
///   frees it). Answers 0, or 1 when the window refuses the link.
/// - uiVwZFlags: answers where the view's events go first and whether it has a border (uiVwFlag... bits).
enum { uiVwZAttachNative = 0xBF00, uiVwZFlags = 0xBF01, uiVwZRequestKey = 0x5A56 };
typedef struct uiVwZAttachment {
    void* instance;
    uiWindowProcedure base_procedure;
} uiVwZAttachment;
enum { uiVwFlagToCallback = 0x20, uiVwFlagBordered = 0x200 };

// ---------------------------------------------------------------------------------------------------------------
// Scroll bar ("scrollbar"): a value within a range, a thumb size, line and page steps, and a scrollee that
// receives every scroll event the bar receives. Invariant: minimum <= value, value + thumb size <= maximum.

enum {
    uiSbThumbValue = 0x1,
    uiSbThumbSize = 0x2,
    uiSbRange = 0x4,        // minimum and maximum together
    uiSbHorizontal = 0x8,   // creation only
    uiSbReverseDir = 0x10,  // creation only: the value grows towards the top or the left
    uiSbLineIncrement = 0x20,
    uiSbPageIncrement = 0x40,
    uiSbScrollee = 0x80,
};

typedef struct uiSbAttrs {
    uint32_t mask;
    int16_t thumbvalue;
    int16_t thumbsize;
    int16_t minimum;
    int16_t maximum;
    uint16_t horizontal;
    uint16_t reversedir;
    int16_t lineincrement;
    int16_t pageincrement;
    uiView* scrollee;  // null: none
} uiSbAttrs;

/// The record of the scroll requests, which any view may send to a scroll bar.
enum {
    uiSvValue = 0x1,
    uiSvThumbSize = 0x2,
    uiSvRange = 0x4,
    uiSvLineIncrement = 0x8,
    uiSvPageIncrement = 0x10,
    uiSvView = 0x20,  // a scroll bar's scrollee
};

typedef struct uiScrollValues {
    uint32_t mask;
    int16_t value;
    int16_t thumbsize;
    int16_t minimum;
    int16_t maximum;
    int16_t lineincrement;
    int16_t pageincrement;
    uiView* view;
} uiScrollValues;

/// A scroll bar below `parent`; defaults: value 0, thumb size 0, range 0 to 100, line step 1, page step 0.
/// Not navigable unless the generic record says so. Null on failure.
VIEWKIT_API uiView* _UISBC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiSbAttrs* bar_attributes);
VIEWKIT_API uiViewClass* _UISBVC(yvContext* context);
/// Fills every field the mask names; 0.
VIEWKIT_API uiStatus _UISBG(yvContext* context, uiView* bar, uiSbAttrs* attributes);
/// Nothing to free.
VIEWKIT_API void _UISBF(yvContext* context, uiSbAttrs* attributes);
/// uiCreationOnly for horizontal or reversedir; uiConflicting when the values would break the invariant
/// (nothing changes); else 0 or the error of telling a scrollee.
VIEWKIT_API uiStatus _UISBS(yvContext* context, uiView* bar, uiSbAttrs* attributes);
/// Keeps the mask's low byte; returns the new mask.
VIEWKIT_API uint16_t _UISBU(yvContext* context, uiSbAttrs* attributes);
/// Posts the scroll event (reason uiScrollFinal, the current values) to the bar and then to its scrollee.
VIEWKIT_API uiStatus _UISBN(yvContext* context, uiView* bar);

// ---------------------------------------------------------------------------------------------------------------
// Drawn view ("drawn"): a canvas that the application draws on draw and expose events. An autoscrolled one
// keeps the scroll bars tied to it in step with its canvas size, its window size and its scroll origin
// (the generic canvasx/canvasy), and follows them when they move. Every generic set is reported with
// uiOpDrawnChanged.

enum {
    uiDnAutoScrolled = 0x1,   // creation only
    uiDnSlowDraw = 0x2,       // ignore a bar's intermediate values while its thumb is dragged
    uiDnHorizontalBar = 0x4,  // get only
    uiDnVerticalBar = 0x8,    // get only
    uiDnCanvasSize = 0x10,
};

typedef struct uiDnAttrs {
    uint32_t mask;
    uint16_t autoscrolled;
    uint16_t slowdraw;
    uiView* horizontal_bar;
    uiView* vertical_bar;
    int16_t canvaswd;
    int16_t canvasht;
} uiDnAttrs;

VIEWKIT_API uiView* _UIDNC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiDnAttrs* drawn_attributes);
VIEWKIT_API uiViewClass* _UIDNVC(yvContext* context);
VIEWKIT_API uiStatus _UIDNG(yvContext* context, uiView* view, uiDnAttrs* attributes);
VIEWKIT_API void _UIDNF(yvContext* context, uiDnAttrs* attributes);
/// uiCreationOnly for autoscrolled; else 0.
VIEWKIT_API uiStatus _UIDNS(yvContext* context, uiView* view, uiDnAttrs* attributes);
/// Keeps the bits 0x1F of the low byte; returns the new mask.
VIEWKIT_API uint16_t _UIDNU(yvContext* context, uiDnAttrs* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Scroll box ("scrollbox"): a plain view that owns a content view (by default an autoscrolled drawn view) and
// up to two scroll bars whose scrollee is the content, and lays them out whenever it is resized.

enum {
    uiSxVerticalBar = 0x1,    // creation only; uiSxBarPresent or absent
    uiSxHorizontalBar = 0x2,  // creation only
    uiSxContentSize = 0x4,    // contentwd and contentht together
    uiSxContent = 0x8,        // creation only: the content's class and its two records
    uiSxHorizontalLabel = 0x10,  // accepted and not used
    uiSxVerticalLabel = 0x20,    // accepted and not used
};

enum { uiSxBarAbsent = 1, uiSxBarPresent = 2 };

typedef struct uiSxAttrs {
    uint32_t mask;
    uint16_t vsatype;
    uint16_t hsatype;
    int16_t contentwd;
    int16_t contentht;
    uiViewClass* content_class;   // null: a drawn view
    uiViewAttrs* content_generic;  // may be null
    void* content_attributes;      // the content class's own record, may be null
    uiString hlabel;
    uiString vlabel;
} uiSxAttrs;

/// Null when memory is short, when the content size is given both here and in the content's generic record,
/// or when the content or a bar cannot be made.
VIEWKIT_API uiView* _UISXC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiSxAttrs* box_attributes);
VIEWKIT_API uiViewClass* _UISXVC(yvContext* context);
/// The content size (the inner size less the bars that exist) and which bars exist; 0.
VIEWKIT_API uiStatus _UISXG(yvContext* context, uiView* box, uiSxAttrs* attributes);
/// Nothing to free.
VIEWKIT_API void _UISXF(yvContext* context, uiSxAttrs* attributes);
/// uiCreationOnly for creation-only bits, and for a content size on a box that is not a plain view. The box
/// takes the content size plus both bars' sizes, whether the bars exist or not.
VIEWKIT_API uiStatus _UISXS(yvContext* context, uiView* box, uiSxAttrs* attributes);
/// Drops the label bits; returns the new mask.
VIEWKIT_API uint16_t _UISXU(yvContext* context, uiSxAttrs* attributes);
/// Posts each bar's current values to the content as a final scroll event, vertical bar first.
VIEWKIT_API uiStatus _UISXN(yvContext* context, uiView* box);
/// The content view, the horizontal and the vertical bar (null when absent).
VIEWKIT_API uiView* _UISXGC(yvContext* context, uiView* box);
VIEWKIT_API uiView* _UISXGH(yvContext* context, uiView* box);
VIEWKIT_API uiView* _UISXGV(yvContext* context, uiView* box);

#ifdef __cplusplus
}
#endif
