/* A list: type a name in the field and press Add (or Enter) to put it at the end of the framed list below.
 * Remove takes the selected name out again; a double-click on a name, or Enter in the list, puts it back in
 * the field. Every view starts hidden, so each is shown with _UIVWMP once it is made. */
#include <stdio.h>

#include <viewkit/viewkit.h>

static uiView* field;
static uiView* list;

enum { add_button = 1, remove_button = 2 };

/* The text of a view's field, as a client string; the caller frees it with _UIFIF. */
static uiFiAttrs field_text(yvContext* context) {
    uiFiAttrs value = {0};
    value.mask = uiFiValue;
    _UIFIG(context, field, &value);
    return value;
}

static void set_field_text(yvContext* context, const uiString* text) {
    uiFiAttrs value = {0};
    value.mask = uiFiValue;
    value.value = *text;
    _UIFIS(context, field, &value);
}

static void add_name(yvContext* context) {
    uiFiAttrs value = field_text(context);
    if (value.value.text && value.value.text[0]) {
        _UITLIN(context, list, -1, &value.value);
        uiString empty = {"", -1, 0};
        set_field_text(context, &empty);
    }
    _UIFIF(context, &value);
    _UIFST(context, field);
}

static void remove_selected(yvContext* context) {
    uiTlAttrs chosen = {0};
    chosen.mask = uiTlSelections;
    if (_UITLG(context, list, &chosen) != uiOk) return;
    if (chosen.selectioncnt > 0) _UITLDL(context, list, (int16_t)chosen.selections[0], 1);
    _UITLF(context, &chosen);
}

static void on_button(yvContext* context, uiEvent* event, uintptr_t which) {
    if (event->op != uiOpButtonActivated) return;
    if (which == add_button) add_name(context);
    if (which == remove_button) remove_selected(context);
}

static void on_list(yvContext* context, uiEvent* event, uintptr_t user_data) {
    (void)user_data;
    if (event->op != uiOpListActivated || uiListEventIndex(event) < 0) return;
    uiString item = {0};
    if (_UITLGI(context, list, uiListEventIndex(event), &item) != uiOk) return;
    set_field_text(context, &item);
    _UIZUTSTRINGFREECLIENT(context, &item);
}

static void on_window(yvContext* context, uiEvent* event, uintptr_t user_data) {
    (void)user_data;
    if (event->op == uiOpCloseRequest) _UIWSQU(context);
}

/* A generic record at (x, y), of a size when one is given, with a callback and its user data. */
static uiViewAttrs placed(int16_t x, int16_t y, int16_t width, int16_t height, uiEventCallback callback,
                          uintptr_t user_data) {
    uiViewAttrs a = {0};
    a.mask = uiVwPosition | (callback ? uiVwCallback : 0) | (width ? uiVwOuterSize : 0);
    a.x = x, a.y = y, a.outerwd = width, a.outerht = height;
    a.callback = callback;
    a.userdata = user_data;
    return a;
}

static uiView* button(yvContext* context, uiView* parent, int16_t x, const char* label, uintptr_t which,
                      int is_default) {
    uiViewAttrs at = placed(x, 12, 80, 26, on_button, which);
    uiPbAttrs b = {0};
    b.mask = uiPbLabel | uiPbIsDefault;
    b.label = (uiString){label, -1, 0};
    b.isdefault = (uint16_t)is_default;
    return _UIPBC(context, parent, &at, &b);
}

int main(void) {
    if (_SSUIAPST(1, 0, 1) != uiOk) return 1;
    yvContext* context = _SSYVCNC();
    uiWsAttrs ws = {0};
    ws.mask = uiWsTopLevelDocs;
    ws.top_level_documents = 1;
    if (_UIAPST(context, NULL) != uiOk || _UIWSST(context, &ws) != uiOk) return 1;

    uiWindowAttrs w = {0};
    w.mask = uiWnTitle | uiWnSize | uiWnCallback;
    w.title = (uiString){"Names", -1, 0};
    w.wd = 380, w.ht = 260;
    w.callback = on_window;
    uiWindow* window = _UIWNC(context, &w);
    uiView* content = _UIWNGC(context, window);

    uiViewAttrs at = placed(12, 14, 0, 0, NULL, 0);
    uiFiAttrs f = {0};
    f.mask = uiFiCwidth;
    f.cwidth = 18;
    field = _UIFIC(context, content, &at, &f);
    uiView* add = button(context, content, 196, "Add", add_button, 1);
    uiView* remove = button(context, content, 284, "Remove", remove_button, 0);
    /* A list has a frame when its generic record asks for one as it is made. */
    at = placed(12, 50, 352, 190, on_list, 0);
    at.mask |= uiVwBorderUse;
    at.borderuse = 1;
    list = _UITLC(context, content, &at, NULL);
    if (!field || !add || !remove || !list) {
        fprintf(stderr, "list: the views could not be made\n");
        return 1;
    }
    _UIVWMP(context, field);
    _UIVWMP(context, add);
    _UIVWMP(context, remove);
    _UIVWMP(context, list);
    _UIWNSH(context, window);
    _UIFST(context, field);

    _UIWSRU(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _SSYVCND(context);
    return 0;
}
