/* "ItemList": a list built on the window layer's standard list box. The methods "additem" (item and index;
 * an index of -1 or past the end appends), "removeitem" (index) and "clear" change its items; ListCount reads
 * their number; the items are saved by the control itself through the form file (property List). */
#include <vbxhost/control.h>

#include <platform/window/c_calls.h>

#include <stdlib.h>
#include <string.h>

#define MAX_ITEM 1024

static VBPROPINFO count_property = {"ListCount", VB_TYPE_INTEGER | VB_PROP_READ_MESSAGE, 0, 0, NULL, 0};
static VBPROPINFO list_property = {"List", VB_TYPE_STRING | VB_PROP_SAVED | VB_PROP_NOT_SHOWN, 0, 0, NULL, 0};

enum { property_count, property_list };
static const VBLISTENTRY properties[] = {(VBLISTENTRY)&count_property, (VBLISTENTRY)&list_property, -1, 0};
/* Click and DblClick. */
static const VBLISTENTRY events[] = {-1, -2, 0};

/* A list box with a vertical scroll bar, a border and notifications of selection changes. */
#define LIST_STYLE (0x00200000u | 0x00800000u | 0x1u)

static intptr_t list_proc(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam);

static const VBMODEL model = {0,          list_proc, LIST_STYLE,     0,    "ItemList", "listbox",
                              properties, events,    property_count, NULL, 0};

static intptr_t item_count(VBHWND window) {
    return wlSendMessage(window, wlListGetCount, 0, 0);
}

static void add_item(VBHWND window, const char* text, intptr_t index) {
    if (index < 0 || index >= item_count(window))
        wlSendMessage(window, wlListAddString, 0, (intptr_t)text);
    else
        wlSendMessage(window, wlListInsertString, (uintptr_t)index, (intptr_t)text);
}

static intptr_t run_method(HCTL control, VBHWND window, uintptr_t method, const intptr_t* block) {
    switch (method) {
        case VB_METHOD_ADDITEM: {
            const char* text = VBLOCKHSZ((HSZ)block[1]);
            add_item(window, text ? text : "", block[2]);
            VBUNLOCKHSZ((HSZ)block[1]);
            VBDIRTYFORM(control);
            return 0;
        }
        case VB_METHOD_REMOVEITEM:
            if (block[1] < 0 || block[1] >= item_count(window)) return 1;
            wlSendMessage(window, wlListDeleteString, (uintptr_t)block[1], 0);
            VBDIRTYFORM(control);
            return 0;
        case VB_METHOD_CLEAR:
            wlSendMessage(window, wlListResetContent, 0, 0);
            VBDIRTYFORM(control);
            return 0;
        default:
            return VBDEFCONTROLPROC(control, window, VB_MSG_METHOD, method, (intptr_t)block);
    }
}

/* The saved form of the items: their number, then each item's length and bytes (16 bits each length). */
static int16_t save_items(VBHWND window, HFORMFILE form) {
    uint16_t count = (uint16_t)item_count(window);
    if (VBWRITEFORMFILE(form, &count, sizeof count) != 0) return -1;
    char text[MAX_ITEM + 1];
    for (uint16_t i = 0; i < count; ++i) {
        intptr_t length = wlSendMessage(window, wlListGetTextLength, i, 0);
        if (length < 0 || length > MAX_ITEM) return -1;
        wlSendMessage(window, wlListGetText, i, (intptr_t)text);
        uint16_t stored = (uint16_t)length;
        if (VBWRITEFORMFILE(form, &stored, sizeof stored) != 0) return -1;
        if (stored && VBWRITEFORMFILE(form, text, stored) != 0) return -1;
    }
    return 0;
}

static int16_t load_items(VBHWND window, HFORMFILE form) {
    uint16_t count;
    if (VBREADFORMFILE(form, &count, sizeof count) != 0) return -1;
    wlSendMessage(window, wlListResetContent, 0, 0);
    char text[MAX_ITEM + 1];
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t length;
        if (VBREADFORMFILE(form, &length, sizeof length) != 0 || length > MAX_ITEM) return -1;
        if (length && VBREADFORMFILE(form, text, length) != 0) return -1;
        text[length] = '\0';
        wlSendMessage(window, wlListAddString, 0, (intptr_t)text);
    }
    return 0;
}

static intptr_t list_proc(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam) {
    VBHWND own = VBGETCONTROLHWND((uintptr_t)control);
    switch (message) {
        case VB_MSG_METHOD:
            return run_method(control, own, wparam, (const intptr_t*)lparam);
        case VB_MSG_GET_PROPERTY:
            if (wparam == property_count) {
                int16_t count = (int16_t)item_count(own);
                memcpy((void*)lparam, &count, sizeof count);
                return 0;
            }
            return -1;
        case VB_MSG_SAVE_PROPERTY:
            return wparam == property_list ? save_items(own, (HFORMFILE)lparam) : 0;
        case VB_MSG_LOAD_PROPERTY:
            return wparam == property_list ? load_items(own, (HFORMFILE)lparam) : 0;
        case wlMsgLeftButtonDown: /* the application hears of a press as Click */
            VBFIREEVENT(control, 0, NULL);
            return VBDEFCONTROLPROC(control, window, message, wparam, lparam);
        default:
            return VBDEFCONTROLPROC(control, window, message, wparam, lparam);
    }
}

int VBINITCC(uint16_t version, int runtime) {
    (void)runtime;
    return version >= VB_HOST_VERSION && VBREGISTERMODEL(0, &model);
}
