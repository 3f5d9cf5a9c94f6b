// VIEWKIT: Focus, selection, the edit target and the clipboard, view events, drawing and damage, further view
// operations.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Points and rectangles of views: view coordinates unless an operation says screen coordinates. A rectangle
// whose width and height are both -1 is unbounded.

typedef struct uiViewPoint {
    int16_t x, y;
} uiViewPoint;

typedef struct uiViewRect {
    int16_t x, y, width, height;
} uiViewRect;

/// Where a point lies against a rectangle (_UIRTWH): bits may combine, 0 is inside.
enum { uiRtAbove = 0x1, uiRtBelow = 0x2, uiRtLeft = 0x4, uiRtRight = 0x8 };

/// The intersection of two rectangles; 0 when they do not meet (width and height then 0), else nonzero.
VIEWKIT_API int16_t _UIRTX(uiViewRect* out, const uiViewRect* a, const uiViewRect* b);
/// The smallest rectangle holding both; -1 (unbounded) when either is unbounded, else its height.
VIEWKIT_API int16_t _UIRTUN(uiViewRect* out, const uiViewRect* a, const uiViewRect* b);
/// Where the point (x in the low word, y in the high word) lies: uiRt... bits, 0 inside or unbounded.
VIEWKIT_API int _UIRTWH(const uiViewRect* rectangle, uint32_t point);

// ---------------------------------------------------------------------------------------------------------------
// Key events. `data.key.code` is a virtual key, or uiKeyCharacter plus a character code; the 16-bit word after
// the key data is the handled word, which a handler sets to keep the key from going further.

enum { uiKeyCharacter = 0x10000 };

static inline uint16_t uiKeyHandled(const uiEvent* event) {
    uint16_t word;
    __builtin_memcpy(&word, event->data.bytes + 10, sizeof word);
    return word;
}
static inline void uiSetKeyHandled(uiEvent* event, uint16_t handled) {
    __builtin_memcpy(event->data.bytes + 10, &handled, sizeof handled);
}

// ---------------------------------------------------------------------------------------------------------------
// Focus: each window has at most one focus owner, the view that gets the keyboard.

/// Makes the view the focus owner of its window (focus-out to the old owner, focus-in to the new one).
VIEWKIT_API uiStatus _UIFST(yvContext* context, uiView* view);
/// The focus owner of a window (null: the root frame), or null.
VIEWKIT_API uiView* _UIFSO(yvContext* context, uiWindow* window);
/// Gives the focus to the window's first mapped leaf that is navigable, a tab stop and enabled; 0 also
/// when there is none.
VIEWKIT_API uiStatus _UIFSR(yvContext* context, uiWindow* window);
/// Asks the focus owner whether it may lose the focus (event uiOpMayLoseFocus delivered at once); 1 when it
/// did not refuse or there is no owner, 0 when it refused.
VIEWKIT_API int _UIFSV(yvContext* context, uiWindow* window);
/// Handles a key event's character as a mnemonic in the active window; 1 when a view was found.
VIEWKIT_API int _UIFSMNE(yvContext* context, const uiEvent* key_event);
/// The record of uiOpMayLoseFocus, reached through `data.request.record`: the view proposed to get the focus
/// next (null when none is proposed) and the answer; a handler sets `refused` to keep the focus.
typedef struct uiFocusQuery {
    uiView* proposed;
    uint16_t refused;
} uiFocusQuery;

/// The last focus owner in an area of a window (1 content, 2 horizontal and 3 vertical scroll bar, 4
/// horizontal and 5 vertical toolbar, 6 status bar).
VIEWKIT_API uiView* _UIFSOIT(yvContext* context, uiWindow* window, uint16_t area);

// ---------------------------------------------------------------------------------------------------------------
// Selection and edit target. In each window at most one view owns the selection and at most one is the
// target of Paste. Requests go, synchronously, to the selection owner of the active window.

VIEWKIT_API uiStatus _UISETA(yvContext* context, uiView* view);
VIEWKIT_API uiStatus _UISERL(yvContext* context, uiView* view);
VIEWKIT_API uiView* _UISEOW(yvContext* context, uiWindow* window);
VIEWKIT_API uiStatus _UITGTA(yvContext* context, uiView* view);
VIEWKIT_API uiStatus _UITGRE(yvContext* context, uiWindow* window);
VIEWKIT_API uiView* _UITGOW(yvContext* context, uiWindow* window);

/// Asks the selection owner for the names of the formats it can deliver (event uiOpSelectionFormats). The
/// owner answers with _UISEFRP; the array (client memory) goes back with _UISEFFR. 1 when nobody answered.
VIEWKIT_API uiStatus _UISEFRQ(yvContext* context, uiString** out_formats, uint16_t* out_count);
VIEWKIT_API uiStatus _UISEFRP(yvContext* context, const uiString* formats, uint16_t count);
VIEWKIT_API uiStatus _UISEFFR(yvContext* context, uiString* formats, uint16_t count);

/// Asks the selection owner for its data in one format (event uiOpConvertSelection, whose
/// `data.request.record` points at the format name, a const uiString). The owner answers with _UISEPB (the
/// size), _UISEPO (the bytes, never more than announced: uiNoRoom) and _UISEPE; the requester reads with
/// _UISERF and releases with _UISERE. 1 when nobody answered.
VIEWKIT_API uiStatus _UISERB(yvContext* context, const uiString* format);
VIEWKIT_API uiStatus _UISEPB(yvContext* context, uint32_t size);
VIEWKIT_API uiStatus _UISEPO(yvContext* context, const void* bytes, uint16_t count);
VIEWKIT_API uiStatus _UISEPE(yvContext* context);
VIEWKIT_API uiStatus _UISERF(yvContext* context, void* buffer, uint16_t count, uint16_t* out_read);
VIEWKIT_API uiStatus _UISERE(yvContext* context);

// ---------------------------------------------------------------------------------------------------------------
// Clipboard, shared with other programs. Data is read and written in pieces under registered format names;
// three formats are registered for every application when its window system starts.

/// The built-in format names (type 1) and their tags.
#define uiClipFormatImageTags "vesmit_imagetags"
#define uiClipFormatImage "vesmit_image"
#define uiClipFormatText "vesmit_text"

/// Registers a format: the tag is exactly four characters, the type nonzero; 1 otherwise. A built-in
/// format may only be registered again with its own tag and type.
VIEWKIT_API uiStatus _UICLRG(yvContext* context, const uiString* name, const uiString* tag, uint16_t type);
/// Opens the clipboard (0 also when open; uiWrongState while reading or writing); `mode` is not read.
VIEWKIT_API uiStatus _UICLOP(yvContext* context, uint16_t mode);
VIEWKIT_API uiStatus _UICLCL(yvContext* context);
/// Empties the clipboard; uiWrongState unless open.
VIEWKIT_API uiStatus _UICLCR(yvContext* context);
/// Starts reading a format: uiUnknownClipboardFormat, uiNoClipboardData; the size goes to `out_size`.
VIEWKIT_API uiStatus _UICLRB(yvContext* context, const uiString* name, uint32_t* out_size);
VIEWKIT_API uiStatus _UICLRF(yvContext* context, void* buffer, uint16_t count, uint16_t* out_read);
VIEWKIT_API uiStatus _UICLRE(yvContext* context);
/// Starts writing `size` bytes of a format; _UICLWO answers uiNoRoom for bytes beyond them, and _UICLWE
/// hands the data to the clipboard.
VIEWKIT_API uiStatus _UICLWB(yvContext* context, const uiString* name, uint32_t size);
VIEWKIT_API uiStatus _UICLWO(yvContext* context, const void* bytes, uint16_t count);
VIEWKIT_API uiStatus _UICLWE(yvContext* context);

/// 1 when text in character set a can be shown in set b: equal sets, or a is ASCII (1).
VIEWKIT_API int _UICSISS(yvContext* context, uint16_t a, uint16_t b);

// ---------------------------------------------------------------------------------------------------------------
// Further view operations

/// The context of the view's window.
VIEWKIT_API yvContext* _UIVWGCN(uiView* view);
/// View coordinates to screen coordinates and back; the out point may be null.
VIEWKIT_API uiStatus _UIVWTD(yvContext* context, uiView* view, const uiViewPoint* point, uiViewPoint* out_point);
VIEWKIT_API uiStatus _UIVWFD(yvContext* context, uiView* view, const uiViewPoint* point, uiViewPoint* out_point);
/// Posts a copy of a view event (its op names the view group) on the first queue.
VIEWKIT_API uiStatus _UIVWSC(yvContext* context, const uiEvent* event);
/// Posts a scroll event: the first 16-bit word of its data is the direction switch (nonzero horizontal);
/// uiNotScrollable when the view's class does not scroll that way.
VIEWKIT_API uiStatus _UIVWSF(yvContext* context, const uiEvent* event);
enum { uiNotScrollable = 10 };

/// A geometry request (op uiOpGeometryRequest, `data.request.record` points at the record): the proposed
/// size inside the border, and four answer words that the view's class fills.
typedef struct uiViewGeometry {
    int16_t width, height;
    int16_t answer[4];
} uiViewGeometry;

/// Asks the view for its preferred geometry: the proposal less the border goes out, the answers come back
/// with the border added.
VIEWKIT_API uiStatus _UIVWGR(yvContext* context, uiView* view, uiViewGeometry* geometry);

// ---------------------------------------------------------------------------------------------------------------
// Drawing and damage. An expose event (op uiOpExpose, `data.expose`) repaints only what was damaged: drawing
// inside its handler is clipped to the damage.

/// Begins drawing into a view (ending any other drawing); 1 for a view without a native window.
VIEWKIT_API uiStatus _UIVWDB(yvContext* context, uiView* view);
/// Ends drawing into a view; uiWrongState while another kind of surface is being drawn.
VIEWKIT_API uiStatus _UIVWDE(yvContext* context);
/// 1 when the view is being repainted and the rectangle meets the area being repainted.
VIEWKIT_API int _UIVWRD(yvContext* context, uiView* view, const uiViewRect* rectangle);
/// Damages the rectangle (null: the whole view); the damage is exposed by the event loop.
VIEWKIT_API void _UIVWAD(yvContext* context, uiView* view, const uiViewRect* rectangle);
/// Asks for a draw event (uiOpDraw) when the loop is idle; listed once, never after the destroy event.
VIEWKIT_API void _UIVWUP(yvContext* context, uiView* view);
/// Scrolls the pixels of the rectangle (null: the whole view) by dx, dy; what comes into view is damaged.
VIEWKIT_API void _UIVWSH(yvContext* context, uiView* view, const uiViewRect* rectangle, int16_t dx, int16_t dy);

#ifdef __cplusplus
}
#endif
