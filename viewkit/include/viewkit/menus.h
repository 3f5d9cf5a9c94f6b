// VIEWKIT: Menus, pop-up menus, menu bars, menu commands and keys, owner-drawn items.
//
// Menus are described by uiMenuDesc and uiMenuItemAttrs (types.h). A window's menu bar merges the
// application menu (the window system's) with the window's own menu, adds a Window and a Help drop-down
// and runs its commands as events: op 0x0007 to the window system for application-menu items, op 0x200D to
// the window for its own items, op 0x1029 to the view a pop-up menu was shown over.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Pop-up (pull-down) menus: a list of items shown at a point of a view, typically on a right click.

typedef struct uiPullDown uiPullDown;

enum { uiPuMenu = 0x1, uiPuButton = 0x2 };

/// The item fields a pop-up menu keeps: type, id, label, hidden, enabled, state, startgroup and submenu.
enum { uiPuItemFields = 0x178B };

typedef struct uiPuAttrs {
    uint32_t mask;
    uiMenuDesc menu;
    uint16_t button;  // uiButtonLeft tracks with the left button, any other value with the right one
} uiPuAttrs;

/// Makes a pop-up menu (tracking button right) and applies the attributes; null on failure.
VIEWKIT_API uiPullDown* _UIPUC(yvContext* context, uiPuAttrs* attributes);
/// `button` is stored; `menu` replaces the items (the old ones stay when the new ones cannot be built).
VIEWKIT_API uiStatus _UIPUS(yvContext* context, uiPullDown* menu, uiPuAttrs* attributes);
/// `menu` comes back as one item whose submenu holds the pop-up's items, in client memory (free: _UIPUF).
VIEWKIT_API uiStatus _UIPUG(yvContext* context, uiPullDown* menu, uiPuAttrs* attributes);
VIEWKIT_API void _UIPUF(yvContext* context, uiPuAttrs* attributes);
/// Every field can be reported: nothing to cut. Answers the mask.
VIEWKIT_API uint32_t _UIPUU(yvContext* context, uiPuAttrs* attributes);
VIEWKIT_API uiStatus _UIPUD(yvContext* context, uiPullDown* menu);
/// Changes the item with that id (1: no such item, or no items at all).
VIEWKIT_API uiStatus _UIPUSI(yvContext* context, uiPullDown* menu, uint16_t id, uiMenuItemAttrs* item);
/// Reports the item with that id (id 0: the item that wraps the list); free with _UIPUIF.
VIEWKIT_API uiStatus _UIPUGI(yvContext* context, uiPullDown* menu, uint16_t id, uiMenuItemAttrs* item);
VIEWKIT_API void _UIPUIF(yvContext* context, uiMenuItemAttrs* item);
/// Cuts an item record's mask to uiPuItemFields; answers the new mask.
VIEWKIT_API uint32_t _UIPUMNIU(yvContext* context, uiMenuItemAttrs* item);
/// Shows the menu at (x, y) of the view and runs the chosen command at once, as op 0x1029 to the view with
/// `user_value`. 4099 when the menu cannot be shown.
VIEWKIT_API uiStatus _UIPUPOP(yvContext* context, uiPullDown* menu, uiView* view, int16_t x, int16_t y,
                              uint32_t user_value);

// ---------------------------------------------------------------------------------------------------------------
// Characters

/// The code of the first character of `text` in a character set (0: the application's). 1 when the text is
/// no valid character of the set; the code is then the first byte.
VIEWKIT_API uiStatus _UITXGC(yvContext* context, const char* text, uint16_t charset, uint32_t* out_code);

#ifdef __cplusplus
}
#endif
