/* A first toolkit application: one window that greets, and closes when asked. */
#include <viewkit/viewkit.h>

/* The content view draws its greeting whenever part of it is exposed. */
static void on_content(yvContext* context, uiEvent* event, uintptr_t user_data) {
    if (event->op == uiOpExpose) {
        _UIGRSF(context, _UIWSFC(context, 0, 0, 0x8000)); /* dark blue: 16-bit components */
        _UIOTXS(context, "Hello from the toolkit.", -1, 20, 40);
    }
}

/* Closing the window ends the program. */
static void on_window(yvContext* context, uiEvent* event, uintptr_t user_data) {
    if (event->op == uiOpCloseRequest) _UIWSQU(context);
}

int main(void) {
    if (_SSUIAPST(1, 0, 1) != uiOk) return 1;
    yvContext* context = _SSYVCNC();
    uiWsAttrs ws = {0};
    ws.mask = uiWsTopLevelDocs;
    ws.top_level_documents = 1;
    if (_UIAPST(context, NULL) != uiOk || _UIWSST(context, &ws) != uiOk) return 1;

    uiWindowAttrs window = {0};
    window.mask = uiWnTitle | uiWnSize | uiWnCallback;
    window.title = (uiString){"First", -1, 0};
    window.wd = 320;
    window.ht = 120;
    window.callback = on_window;
    uiWindow* shown = _UIWNC(context, &window);
    uiViewAttrs content = {0};
    content.mask = uiVwCallback;
    content.callback = on_content;
    _UIVWS(context, _UIWNGC(context, shown), &content);
    _UIWNSH(context, shown);

    _UIWSRU(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _SSYVCND(context);
    return 0;
}
