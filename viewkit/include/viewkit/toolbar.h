// VIEWKIT: Toolbars, their tool tips and item help.
//
// A toolbar is a row or column of icon buttons that stand for menu commands, described by the same item
// records as menu items. Releasing a button over it runs its command as if it had been chosen from the
// window's menu; a command that no menu has arrives as a command event (uiOpWindowCommand, or uiOpAppCommand
// for the application menu's). While a button is held or the pointer rests on it, help for its command begins
// (uiOpWindowItemHighlight / uiOpAppItemHighlight, data read with uiToolbarHelpOf) and then ends.
#pragma once

#include <string.h>

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    uiTbMenu = 0x1,        // the items, as a whole
    uiTbIconSize = 0x2,    // 1 medium (0 on set means medium), 2 large
    uiTbShowLabels = 0x4,  // 0 neither labels nor tips, 1 tool tips (the default), 2 labels under the icons
    uiTbBevelWidth = 0x8,  // accepted and ignored; never reported
};

enum { uiTbMaskRefused = 6 };
enum { uiTbMedium = 1, uiTbLarge = 2 };
enum { uiTbNoLabels = 0, uiTbToolTips = 1, uiTbLabelsShown = 2 };

/// Item types of toolbar buttons.
enum { uiTbPush = 0, uiTbToggle = 1, uiTbRadio = 2, uiTbSeparator = 3 };

/// The item fields a toolbar keeps: type, id, font, label, icon, hidden, enabled, state, startgroup, help.
enum { uiTbItemFields = 0x479F };

typedef struct uiTbAttrs {
    uint32_t mask;
    uint16_t nitems;
    uiMenuItemAttrs** items;
    uint16_t iconsize;
    uint16_t showlabels;
    uint16_t bevelwd;
} uiTbAttrs;

/// What a help event carries: the command, its state and the item's help text.
typedef struct uiToolbarHelp {
    const char* text;
    int32_t length;
    uint16_t id;
    uint16_t state;
    uint16_t charset;
    uint16_t begins;  // 1
} uiToolbarHelp;

/// The event carries the fields packed in this order, from the first byte of its data.
static inline uiToolbarHelp uiToolbarHelpOf(const uiEvent* event) {
    uiToolbarHelp help;
    const unsigned char* p = event->data.bytes;
    memcpy(&help.text, p, sizeof help.text);
    p += sizeof help.text;
    memcpy(&help.length, p, sizeof help.length);
    p += sizeof help.length;
    memcpy(&help.id, p, sizeof help.id);
    p += sizeof help.id;
    memcpy(&help.state, p, sizeof help.state);
    p += sizeof help.state;
    memcpy(&help.charset, p, sizeof help.charset);
    p += sizeof help.charset;
    memcpy(&help.begins, p, sizeof help.begins);
    return help;
}

VIEWKIT_API uiView* _UITBC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiTbAttrs* toolbar_attributes);
VIEWKIT_API uiViewClass* _UITBVC(yvContext* context);
/// 0; uiNoRoom (8) for a bad iconsize or showlabels; 12 without memory; or the first item's error.
VIEWKIT_API uiStatus _UITBS(yvContext* context, uiView* toolbar, uiTbAttrs* attributes);
/// uiTbMaskRefused for bits beyond 0xF; the items are client copies, freed by _UITBF.
VIEWKIT_API uiStatus _UITBG(yvContext* context, uiView* toolbar, uiTbAttrs* attributes);
VIEWKIT_API void _UITBF(yvContext* context, uiTbAttrs* attributes);
VIEWKIT_API uint16_t _UITBU(yvContext* context, uiTbAttrs* attributes);
/// Changes the first item with the command number; uiCreationOnly for type, id, accelerator or tearoff,
/// uiMissing when no item has the number.
VIEWKIT_API uiStatus _UITBSI(yvContext* context, uiView* toolbar, uint16_t id, uiMenuItemAttrs* item);
VIEWKIT_API uiStatus _UITBGI(yvContext* context, uiView* toolbar, uint16_t id, uiMenuItemAttrs* item);
VIEWKIT_API void _UITBIF(yvContext* context, uiMenuItemAttrs* item);
VIEWKIT_API uint16_t _UITBMNIU(yvContext* context, uiMenuItemAttrs* item);

#ifdef __cplusplus
}
#endif
