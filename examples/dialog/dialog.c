/* A dialog: Change... opens a modal window that asks for a name. _UIWNRU shows it and runs until it is hidden;
 * OK (or Enter, the default button) keeps the name typed, Cancel (or Escape) and the close box keep the old
 * one. The window that opened it then shows the answer. */
#include <stdio.h>

#include <viewkit/viewkit.h>

/* The Change... button leads through on_change to ask_name, which builds the dialog anew each
   time, runs it and reads the field once the run is over. The dialog's callbacks cannot return a
   value to ask_name, so they leave the outcome in `accepted` and end the run by hiding `dialog`.
   The static pointers describe one dialog at a time; the modal run keeps the main window from
   starting a second one meanwhile. */
enum { dialog_kind = 3 };  /* a modal dialog window */
enum { ok_button = 1, cancel_button = 2 };

static uiView* answer_label;
static uiView* name_field;
static uiWindow* dialog;
static int accepted;

static void on_dialog_button(yvContext* context, uiEvent* event, uintptr_t which) {
    if (event->op != uiOpButtonActivated) return;
    /* Set before the window is hidden, because ask_name reads it as soon as the run ends. */
    accepted = which == ok_button;
    _UIWNHI(context, dialog); /* ends the modal run */
}

static void on_dialog(yvContext* context, uiEvent* event, uintptr_t user_data) {
    (void)user_data;
    /* Leaves `accepted` at the 0 that ask_name gave it, so the close box counts as Cancel. */
    if (event->op == uiOpCloseRequest) _UIWNHI(context, dialog);
}

static uiView* button(yvContext* context, uiView* parent, int16_t x, const char* label, uintptr_t which) {
    uiViewAttrs at = {0};
    at.mask = uiVwPosition | uiVwCallback;
    at.x = x, at.y = 52;
    at.callback = on_dialog_button;
    at.userdata = which;
    uiPbAttrs b = {0};
    /* Both flags are named for both buttons; the comparisons below then give OK 1 and 0, and
       Cancel 0 and 1. */
    b.mask = uiPbLabel | uiPbIsDefault | uiPbIsCancel;
    b.label = (uiString){label, -1, 0};
    b.isdefault = which == ok_button;
    b.iscancel = which == cancel_button;
    return _UIPBC(context, parent, &at, &b);
}

/* Asks for a name; 1 with the name in `out` (a client string to free with _UIZUTSTRINGFREECLIENT). */
static int ask_name(yvContext* context, uiString* out) {
    uiWindowAttrs w = {0};
    w.mask = uiWnType | uiWnModality | uiWnTitle | uiWnSize | uiWnCallback;
    w.type = dialog_kind;
    w.modality = uiModal;
    w.title = (uiString){"Your Name", -1, 0};
    w.wd = 260, w.ht = 90;
    w.callback = on_dialog;
    dialog = _UIWNC(context, &w);
    /* Nothing has been built yet, so there is nothing to undo, and `out` stays as the caller left
       it. */
    if (!dialog) return 0;
    uiView* content = _UIWNGC(context, dialog);
    uiViewAttrs at = {0};
    at.mask = uiVwPosition;
    at.x = 12, at.y = 14;
    uiFiAttrs f = {0};
    f.mask = uiFiCwidth;
    f.cwidth = 26;
    name_field = _UIFIC(context, content, &at, &f);
    uiView* ok = button(context, content, 80, "OK", ok_button);
    uiView* cancel = button(context, content, 168, "Cancel", cancel_button);
    _UIVWMP(context, name_field);
    _UIVWMP(context, ok);
    _UIVWMP(context, cancel);
    _UIFST(context, name_field);
    /* An earlier OK would otherwise still stand here, and the close box would then pass for an
       acceptance. */
    accepted = 0;
    _UIWNRU(context, dialog);
    uiFiAttrs value = {0};
    value.mask = uiFiValue;
    /* The field goes with its window, so it is read before _UIWND. If the read fails the answer
       becomes 0, which keeps the rule that `out` is set exactly when 1 is returned. */
    if (accepted && _UIFIG(context, name_field, &value) == uiOk) *out = value.value;
    else accepted = 0;
    _UIWND(context, dialog);
    return accepted;
}

static void on_change(yvContext* context, uiEvent* event, uintptr_t user_data) {
    (void)user_data;
    if (event->op != uiOpButtonActivated) return;
    uiString name = {0};
    if (!ask_name(context, &name)) return;
    char text[160];
    /* The fixed text and the NUL take 9 of the 160 bytes, so a name of up to 151 bytes fits whole;
       a longer one is cut and loses the full stop. The copy must be made before the name is freed. */
    snprintf(text, sizeof text, "Hello, %s.", name.text);
    _UIZUTSTRINGFREECLIENT(context, &name);
    uiLbAttrs label = {0};
    label.mask = uiLbLabel;
    label.label = (uiString){text, -1, 0};
    _UILBS(context, answer_label, &label);
}

static void on_window(yvContext* context, uiEvent* event, uintptr_t user_data) {
    (void)user_data;
    if (event->op == uiOpCloseRequest) _UIWSQU(context);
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
    w.title = (uiString){"Dialog", -1, 0};
    w.wd = 300, w.ht = 100;
    w.callback = on_window;
    uiWindow* window = _UIWNC(context, &w);
    uiView* content = _UIWNGC(context, window);
    uiViewAttrs at = {0};
    at.mask = uiVwPosition;
    at.x = 12, at.y = 18;
    uiLbAttrs l = {0};
    l.mask = uiLbLabel | uiLbCharWidth;
    l.label = (uiString){"Nobody has said a name yet.", -1, 0};
    l.cwidth = 30;
    answer_label = _UILBC(context, content, &at, &l);
    /* `at` is used again for the button, so the mask now has to name the callback as well. */
    at.mask = uiVwPosition | uiVwCallback;
    at.x = 12, at.y = 50;
    at.callback = on_change;
    uiPbAttrs b = {0};
    b.mask = uiPbLabel;
    b.label = (uiString){"Change...", -1, 0};
    uiView* change = _UIPBC(context, content, &at, &b);
    if (!answer_label || !change) {
        fprintf(stderr, "dialog: the views could not be made\n");
        return 1;
    }
    _UIVWMP(context, answer_label);
    _UIVWMP(context, change);
    _UIWNSH(context, window);

    _UIWSRU(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _SSYVCND(context);
    return 0;
}
