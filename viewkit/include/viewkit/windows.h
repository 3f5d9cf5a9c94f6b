// VIEWKIT: the modal run, window display and layout, window menus and native access, and the window system's
// further attributes and services (its menu bar, default colormap, font and display class).
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct uiSurface uiSurface;
typedef struct uiWindowFont uiWindowFont;

/// What _UIWSGD answers: the display's colour class.
enum { uiDisplayMonochrome = 1, uiDisplayGreyOrFew = 2, uiDisplayColour = 3 };

/// A colour value that could not be allocated.
#define uiNoColour ((int32_t)-1)

/// The data of a scroll event (op 0x101F), laid over the event record's `data.bytes`: the bar's range, its
/// page size, the scroll code (1 page down, 2 page up, 3 line down, 4 line up, 5 top, 6 bottom, 7 thumb
/// tracking, 8 thumb position), the new value and the bar's orientation (0 vertical, 1 horizontal).
typedef struct uiScrollData {
    int16_t minimum, maximum, page;
    int16_t code;
    int16_t value;
    uint16_t orientation;
} uiScrollData;

/// The native handles of an application, filled by _UI0MGNS: its module instance, the multiple-document
/// client window (0 when documents are top-level windows) and the root frame's native window (0 when none).
typedef struct uiNativeSystem {
    uint16_t instance;
    uint16_t mdi_client;
    uint16_t root_window;
} uiNativeSystem;

// ---------------------------------------------------------------------------------------------------------------
// Modal run. A window of modality 2 or 3 goes on the application's modal stack (16 deep) when shown; the
// others are disabled while it is up. A 17th is refused with uiModalStackFull before it shows.

/// Shows a modal window and runs a nested loop until the window is hidden (by the client, by hiding a modal
/// window below it, or by destroying it). uiWrongState for a modeless window or before the window system
/// runs; uiModalStackFull when the stack is full; otherwise the show's error or the loop's result.
VIEWKIT_API uiStatus _UIWNRU(yvContext* context, uiWindow* window);

// ---------------------------------------------------------------------------------------------------------------
// Layout

/// Places the content view, scroll bars and frame bars inside the window's client area (and, for the root
/// frame, its document area); 0 or the first view set's error.
VIEWKIT_API uiStatus _UIWNZADJUSTAPISIZE(yvContext* context, uiWindow* window);
/// Docks a window below the root frame's document area and shows it; _UI0WAHI undocks and hides it. Both
/// answer uiFailed at once when the root frame has a status bar.
VIEWKIT_API uiStatus _UI0WASH(yvContext* context, uiWindow* window);
VIEWKIT_API uiStatus _UI0WAHI(yvContext* context, uiWindow* window);

// ---------------------------------------------------------------------------------------------------------------
// Window menus. Items are named by their command id; labels come back exactly as they were set ("R&D").

/// The window's menu bar as a client-memory description (release with _UIMNF); count 0 and a null array
/// when it has none. uiNoClientMemory when client memory runs out.
VIEWKIT_API uiStatus _UIWNGM(yvContext* context, uiWindow* window, uiMenuDesc* out_menu);
/// Replaces a document's menu bar (other kinds: 0, nothing done). On failure the old bar stays.
VIEWKIT_API uiStatus _UIWNSM(yvContext* context, uiWindow* window, const uiMenuDesc* menu);
/// Changes the fields of one item named by the record's mask; uiFailed without a menu bar, uiMissing for
/// an unknown id.
VIEWKIT_API uiStatus _UIWNSI(yvContext* context, uiWindow* window, uint16_t id, const uiMenuItemAttrs* item);
/// Fills the fields named by the record's mask from one item (searched in submenus too); the label comes
/// without its mnemonic markers. uiFailed without a menu bar, uiMissing for an unknown id. Release with _UIMNIF.
VIEWKIT_API uiStatus _UIWNGI(yvContext* context, uiWindow* window, uint16_t id, uiMenuItemAttrs* item);
/// Acts as if the user had chosen the item: uiMissing without a menu bar or such an item, uiNotEnabled for a
/// disabled or hidden item; otherwise 0 when the command was handled, 1 when not.
VIEWKIT_API uiStatus _UIWNMNO(yvContext* context, uiWindow* window, uint16_t id);

/// The window's font record, made from the system font on first request; null when it cannot be made.
VIEWKIT_API uiWindowFont* _UIWNGF(yvContext* context, uiWindow* window);
/// A shared colour cell of exactly that colour (16-bit components) in the window's colormap, or in the
/// default colormap for a null window; uiNoColour when it cannot be had.
VIEWKIT_API int32_t _UIWNFC(yvContext* context, uiWindow* window, uint16_t red, uint16_t green, uint16_t blue);

/// Clears the record and fills the application's native handles; 0.
VIEWKIT_API uiStatus _UI0MGNS(yvContext* context, uiNativeSystem* out_record);

// ---------------------------------------------------------------------------------------------------------------
// The window system's menu bar (the root frame's; in top-level document mode every document shows it)

/// A client copy of the root menu bar, or an empty description when there is none; 0.
VIEWKIT_API uiStatus _UIWSGM(yvContext* context, uiMenuDesc* out_menu);
/// Builds a new root menu bar, installs it and frees the old one; on failure the old one stays.
VIEWKIT_API uiStatus _UIWSSM(yvContext* context, const uiMenuDesc* menu);
/// One item of the root menu bar, as _UIWNGI and _UIWNSI do for a window's.
VIEWKIT_API uiStatus _UIWSGI(yvContext* context, uint16_t id, uiMenuItemAttrs* item);
VIEWKIT_API uiStatus _UIWSSI(yvContext* context, uint16_t id, const uiMenuItemAttrs* item);
/// Performs a root-menu item as if chosen: uiMissing without a bar or such an item, uiNotEnabled for a
/// disabled or hidden one; 0 when the command was handled, 1 when not.
VIEWKIT_API uiStatus _UIWSMNO(yvContext* context, uint16_t id);

// ---------------------------------------------------------------------------------------------------------------
// The window system's further services

/// Destroys every window of the application except the root frame, then the root frame's toolbars and
/// status bar; 1 at the first that fails.
VIEWKIT_API int _UIWSDA(yvContext* context);
/// The default colormap of the application.
VIEWKIT_API uiColormap* _UIWSDP(yvContext* context);
// The display surface of the application, _UIWSGS, is declared and built with the surfaces (graphics.h).
/// The window system's font record, made on the first request; null when it cannot be made.
VIEWKIT_API uiWindowFont* _UIWSGF(yvContext* context);
/// The display's colour class: uiDisplayColour, uiDisplayMonochrome or uiDisplayGreyOrFew.
VIEWKIT_API int _UIWSGD(yvContext* context);
/// A shared cell of that colour (16-bit components) in the default colormap, or uiNoColour.
VIEWKIT_API int32_t _UIWSFC(yvContext* context, uint16_t red, uint16_t green, uint16_t blue);

#ifdef __cplusplus
}
#endif
