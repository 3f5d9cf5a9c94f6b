// Saving and loading what is not a single view: menus and pop-up menus, palettes, whole windows, the window
// system's and the application's settings, and the configurations of alerts and file dialogs. docs/defkit.md
// describes the records. Texts and arrays that a load allocates come from _KAZCAL and are freed by the family's
// free operation; fonts and colormap cells belong to the toolkit.
#pragma once

#include <defkit/serial.h>

// ---------------------------------------------------------------------------------------------------------------
// Menus: "nitems" and a list "items" of item records, submenus as records of the same form.

/// Saves a menu description; earlier items at node.name go. 0, kazSerMenu, or the font serialiser's code.
DEFKIT_API int _KAZUMS(yvContext* context, const uiMenuDesc* menu, kazNode* node, const char* name);
/// Fills a menu description: 0, kazSerMenu, or the code of reading "nitems" (1 missing, kazWrongType). A load
/// that fails part-way leaves what it read; _KAZUMFR frees it either way. Items past a short list have an
/// empty mask.
DEFKIT_API int _KAZUML(yvContext* context, uiMenuDesc* menu, kazNode* node, const char* name);
/// Frees what _KAZUML allocated (not the fonts) and empties the description.
DEFKIT_API void _KAZUMFR(yvContext* context, uiMenuDesc* menu);
/// Pop-up menus: "button" and the menu "menu". 0, kazSerPopupMenu, or the menu serialiser's code.
DEFKIT_API int _KAZUMPS(yvContext* context, const uiPuAttrs* attributes, kazNode* node, const char* name);
/// Saves a live pop-up menu's items and button; kazToolkitFailed pushed when the menu cannot be read.
DEFKIT_API int _KAZUMPT(yvContext* context, uiPullDown* menu, kazNode* node, const char* name);
DEFKIT_API int _KAZUMPL(yvContext* context, uiPuAttrs* attributes, kazNode* node, const char* name);
/// Makes a pop-up menu from a record; the caller owns it (_UIPUD). The out menu is null on failure.
DEFKIT_API int _KAZUMPC(yvContext* context, uiPullDown** menu, kazNode* node, const char* name);
DEFKIT_API void _KAZUMPFR(yvContext* context, uiPuAttrs* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Palettes: "entrycnt" and a list "entries" of colour records. All give 0, kazSerPalette, or a colour code.

/// Saves the descriptors; a palette saved again holds the new list only.
DEFKIT_API int _KAZUPSA(yvContext* context, const uiColormapAttrs* attributes, kazNode* node, const char* name);
/// Saves the cells in use of a live colormap.
DEFKIT_API int _KAZUPSV(yvContext* context, uiColormap* colormap, kazNode* node, const char* name);
/// Fills "entrycnt" descriptors (those past a shorter list keep an empty mask); free with _KAZUPFR.
DEFKIT_API int _KAZUPLA(yvContext* context, uiColormapAttrs* attributes, kazNode* node, const char* name);
/// Makes a colormap from a palette record; the caller owns it (_UICPD).
DEFKIT_API int _KAZUPLD(yvContext* context, uiColormap** colormap, kazNode* node, const char* name);
DEFKIT_API void _KAZUPFR(yvContext* context, uiColormapAttrs* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Windows: "attrs" with the window's keys and its menu bar, "contentclass" and the view record "content", the
// same for each area view of an application class ("vsa", "hsa", "vta", "hta", "status"), and the window's
// event names, resource name and info tree. Colours are saved through the window's colormap and loaded into a
// saved palette ("colorpal"), else the caller's colormap, else the default one.

/// Saves an attribute record. 0, kazSerWindow, or the code of the menu, colour or a class serialiser.
DEFKIT_API int _KAZUWSA(yvContext* context, const uiWindowAttrs* attributes, kazNode* node, const char* name);
/// Saves a live window with its views: 0, kazSerWindow (kazToolkitFailed pushed when it cannot be read), or the
/// code of a view's serialiser.
DEFKIT_API int _KAZUWSV(yvContext* context, uiWindow* window, kazNode* node, const char* name);
/// Fills an attribute record, area classes with their attribute records: 0, 1 for a content class the
/// toolkit does not know, kazSerWindow, or a serialiser's code. Free with _KAZUWFR, also after a failure.
DEFKIT_API int _KAZUWLA(yvContext* context, uiWindowAttrs* attributes, uiColormap* colormap, kazNode* node,
                        const char* name);
/// Makes the window with its views, binds its scroll bars, sets its event procedure and registers its and its
/// views' names. On failure nothing made stays, nor its names or waiting bindings, and the window is null.
DEFKIT_API int _KAZUWLD(yvContext* context, uiWindow** window, uiColormap* colormap, kazNode* node, const char* name);
DEFKIT_API void _KAZUWFR(yvContext* context, uiWindowAttrs* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Window-system settings: cursor, event names, application menu, the root frame's window record ("root") and
// the options. The saver and loader answer 1 for their own failures.

/// Saves the settings; the record is first cut (_UIWSU) to what can be set again, which changes its mask.
DEFKIT_API int _KAZUWSS(yvContext* context, uiWsAttrs* attributes, kazNode* node, const char* name);
/// Fills the settings: 0, 1 without node.name, kazNoMemory. The menu and root frame records are allocated;
/// one that cannot be read is left out. Free with _KAZUWSFR.
DEFKIT_API int _KAZUWSL(yvContext* context, uiWsAttrs* attributes, kazNode* node, const char* name);
DEFKIT_API void _KAZUWSFR(yvContext* context, uiWsAttrs* attributes);
/// Applies the root frame's saved position, size and colours to the application's root frame (its colormap
/// and size limits stay, since only making a frame gives them): 0, or 1 without node.name or when the frame
/// refuses them. Nothing saved is no change.
DEFKIT_API int _KAZURLF(yvContext* context, kazNode* node, const char* name);

// ---------------------------------------------------------------------------------------------------------------
// Application settings, in node.name.attrs: names, default character set, orders and language. 0 or 1.

DEFKIT_API int _KAZUAPSA(yvContext* context, const uiAppAttrs* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUAPLA(yvContext* context, uiAppAttrs* attributes, kazNode* node, const char* name);
/// Frees the texts _KAZUAPLA allocated: the last free's result.
DEFKIT_API int _KAZUAPFR(yvContext* context, uiAppAttrs* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Alert (kazSerAlert) and file-dialog (kazSerFileDialog) configurations, as keys of node.name. Colours are
// those of the default colormap; saving gives the class code or a colour code, loading the class code.

DEFKIT_API int _KAZUASA(yvContext* context, const uiAlAttrs* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUALA(yvContext* context, uiAlAttrs* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUAFR(yvContext* context, uiAlAttrs* attributes);
DEFKIT_API int _KAZUFDS(yvContext* context, const uiFdAttrs* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUFDL(yvContext* context, uiFdAttrs* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUFDFR(yvContext* context, uiFdAttrs* attributes);
