// The editable list (class "elist"): a toolkit list whose items the user can cut, copy, paste and clear through
// the window's edit commands. Cut and copy put the selected items on the clipboard as text joined by ", " and in
// the private format "Editable List", which keeps every item with its character set; paste reads that format
// back, or plain text as one new item. The family's shared rules are in <defkit/controls.h>; the list
// attribute record is the toolkit's (<viewkit/lists.h>).
#pragma once

#include <defkit/controls.h>

#define wgelClipboardFormat "Editable List"

enum { wgelList = 0x1, wgelCanAdd = 0x2, wgelCanDelete = 0x4, wgelAll = 0x7 };

typedef struct wgelAttrs {
    uint32_t mask;
    uiTlAttrs* list;      // the inner list's attributes (select style, items, selections)
    uint16_t can_add;     // default 1: the user may paste
    uint16_t can_delete;  // default 1: cut, clear and paste may remove the selected items
} wgelAttrs;

DEFKIT_API uint16_t _WGELSU(yvContext* context);
DEFKIT_API uiViewClass* _WGELVC(yvContext* context);
/// A new list filling a borderless outer view; null on failure.
DEFKIT_API uiView* _WGELC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgelAttrs* attributes);
/// The flags, or the list attributes (the inner list's code): 0 or a toolkit code.
DEFKIT_API uint16_t _WGELS(yvContext* context, uiView* view, wgelAttrs* attributes);
/// The flags, and the inner list's attributes into the caller's list record (client copies, _WGELF frees them).
DEFKIT_API uint16_t _WGELG(yvContext* context, uiView* view, wgelAttrs* attributes);
DEFKIT_API void _WGELF(yvContext* context, wgelAttrs* attributes);
/// Does nothing.
DEFKIT_API void _WGELU(yvContext* context, wgelAttrs* attributes);
/// Makes the inner list report its selection, which reaches the view's callback as 0x106B.
DEFKIT_API uiStatus _WGELNO(yvContext* context, uiView* view);
/// The toolkit list operations on the inner list: delete items (first index in the low half, count in the
/// high half), deselect one, deselect all, an item's text, the count, insert, select.
DEFKIT_API uiStatus _WGELDL(yvContext* context, uiView* view, uint32_t first_and_count);
DEFKIT_API uiStatus _WGELDS(yvContext* context, uiView* view, int16_t index);
DEFKIT_API uiStatus _WGELDA(yvContext* context, uiView* view);
DEFKIT_API uiStatus _WGELGI(yvContext* context, uiView* view, int16_t index, uiString* out);
DEFKIT_API uint16_t _WGELGC(yvContext* context, uiView* view);
DEFKIT_API uiStatus _WGELIN(yvContext* context, uiView* view, int16_t index, const uiString* item);
DEFKIT_API uiStatus _WGELSE(yvContext* context, uiView* view, int16_t index);
DEFKIT_API int _WGELRSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _WGELRSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _WGELRLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _WGELRLA(yvContext* context, uiColormap* window, void* attributes, kazNode* node, const char* name);
/// The free-attributes slot of loaded records: frees the list record's contents and the record.
DEFKIT_API int _WGELRFR(yvContext* context, void* attributes);
DEFKIT_API int _WGELREG(yvContext* context);
