// The toolkit helpers of the media widgets: short wrappers that set or get one attribute of one control of a
// dialog, run the file dialog or the quit question, close a window and switch the application cursor.
//
// Setters answer 0 when the toolkit accepted and 1 otherwise; getters 1 when the toolkit's get fails, else 0,
// and write their out value only on success. String getters hand out new copies (text from _UIAPCAL, length
// -1): free the text with _UIAPCFR. Plain texts are NUL-terminated strings of the application's character set.
#pragma once

#include <mediawid/mediawid.h>

#ifdef __cplusplus
extern "C" {
#endif

/// Makes the saved window `name` of the file, binds the event procedure and argument to it and all its views,
/// empties the pop-up lists that the dialogs fill and, unless its content is a drawn view, lays the content out
/// as a box: 0, or 1 when the resource is missing or the window cannot be made or bound (nothing is left).
MEDIAWID_API int _MMTUGW_GETWINDOW(yvContext* context, kazFile* file, const char* name, uiWindow** out_window,
                                   uiEventCallback procedure, uintptr_t argument);
/// Fills the attribute record of the saved window `name` (free it with _KAZUWFR): 0, or 1.
MEDIAWID_API int _MMTUGA_GETWINATTR(yvContext* context, kazFile* file, const char* name,
                                    uiWindowAttrs* attributes);
/// Fills window-system settings from the saved "ws" resource `name` (free them with _KAZUWSFR): 0, or 1 when
/// it cannot be read or the record is null.
MEDIAWID_API int _MMTUGWSATTR(yvContext* context, kazFile* file, const char* name, uiWsAttrs* attributes);
/// Makes a saved "drawn" view `name` of the file under `parent` and binds the event procedure and argument to it
/// and its views: 0, or 1 when the resource is missing or the view cannot be made or bound (nothing is left).
MEDIAWID_API int _MMTUGD_GETDRAWN(yvContext* context, kazFile* file, uiView* parent, const char* name,
                                  uiView** out_view, uiEventCallback procedure, uintptr_t argument);

/// Replaces the whole item list.
MEDIAWID_API int _MMTUTS_TLISTSET(yvContext* context, uiView* list, uiString* items, uint16_t count);
/// The first selected index, or -1 when nothing is selected.
MEDIAWID_API int _MMTUTG1_TLISTGETONE(yvContext* context, uiView* list, int32_t* index);
/// Replaces the selected item by `text`, which ends selected: 0, the first toolkit failure, 1 without selection.
MEDIAWID_API int _MMTUTCI_TLISTCHANGEITEM(yvContext* context, uiView* list, const uiString* text);
MEDIAWID_API int _MMTUFS_FIELDSET(yvContext* context, uiView* field, const uiString* value);
MEDIAWID_API int _MMTUFG_FIELDGET(yvContext* context, uiView* field, uiString* value);
MEDIAWID_API int _MMTUCG_CBOXGET(yvContext* context, uiView* box, int16_t* value);
MEDIAWID_API int _MMTUCS_CBOXSET(yvContext* context, uiView* box, int16_t value);
/// Replaces the items of a pop-up list and selects the item at `index` (low 16 bits of both counts used).
MEDIAWID_API int _MMTUPS_POPLISTSET(yvContext* context, uiView* list, uint32_t count, uiString* items, int32_t index);
MEDIAWID_API int _MMTUPSI_POPLISTSETINDEX(yvContext* context, uiView* list, int32_t index);
/// The value index in the low 16 bits, 0 in the high 16 (no item gives 65535).
MEDIAWID_API int _MMTUPG_POPLISTGET(yvContext* context, uiView* list, uint32_t* index);
/// Copies the current item's text, NUL-terminated, into the caller's buffer (large enough for it); an empty
/// text when no item is current.
MEDIAWID_API int _MMTUPGS_POPLISTGETSTR(yvContext* context, uiView* list, char* buffer);
MEDIAWID_API int _MMTURS_RADIOSET(yvContext* context, uiView* radio, uint16_t selected);
MEDIAWID_API int _MMTURG_RADIOGET(yvContext* context, uiView* radio, uint16_t* selected);
MEDIAWID_API int _MMTULS_LABELSET(yvContext* context, uiView* label, const uiString* text);
MEDIAWID_API int _MMTUTES_TEDITSET(yvContext* context, uiView* edit, const uiString* value);
MEDIAWID_API int _MMTUTEG_TEDITGET(yvContext* context, uiView* edit, uiString* value);
MEDIAWID_API int _MMTUWT_WINDOWTITLE(yvContext* context, uiWindow* window, const char* title);
/// The toolkit's result.
MEDIAWID_API int _MMTUVE_VIEWENABLE(yvContext* context, uiView* view, uint16_t enabled);
/// Enable or hide an item of the application's menu, or of a window's menu bar: the toolkit's result.
MEDIAWID_API int _MMTUEITEM_ENABLE(yvContext* context, uint16_t command, uint16_t enabled);
MEDIAWID_API int _MMTUHITEM_HIDE(yvContext* context, uint16_t command, uint16_t hidden);
MEDIAWID_API int _MMTUWEITEM_ENABLE(yvContext* context, uiWindow* window, uint16_t command, uint16_t enabled);
MEDIAWID_API int _MMTUWHITEM_HIDE(yvContext* context, uiWindow* window, uint16_t command, uint16_t hidden);

enum { mmtuCancelled = 1001 };

/// Runs a file dialog of the type with the label (or none) and hands out the chosen full path: 0; mmtuCancelled
/// (the out string untouched); 1 when it cannot be run or read; the copy's code. The toolkit places its file
/// dialogs itself: x and y are accepted and not used.
MEDIAWID_API int _MMTUGF_GETFILE(yvContext* context, uint16_t type, int32_t x, int32_t y, const char* label,
                                 uiString* path);
/// Forgets and destroys the window and clears the pointer: 0 without a window, else _UIWND's result.
MEDIAWID_API int _MMTUQW_QUITWINDOW(yvContext* context, uiWindow** window);
/// Asks "Want to quit?" in a modal alert: 1 for yes, else 0.
MEDIAWID_API int _MMTUQQ_QUITQUERY(yvContext* context);
/// The application cursor becomes "busy" or "default"; nothing changes when memory fails.
MEDIAWID_API void _MMTUBC_BUSYCURSOR(yvContext* context);
MEDIAWID_API void _MMTUDC_DEFAULTCURSOR(yvContext* context);

#ifdef __cplusplus
}
#endif
