/* The clipboard: Copy puts the field's text on the clipboard, where other programs find it as plain text, and
 * Paste puts the clipboard's text into the field; a label below says what happened. The clipboard is opened
 * for each exchange and closed again at once. */
#include <stdio.h>
#include <stdlib.h>

#include <viewkit/viewkit.h>

/* main builds one window with the field, two buttons and a label, then hands control to the
   toolkit's event loop; from there on the work is done in callbacks. Both buttons share on_button,
   which picks the copy or the paste routine by the number stored as the button's user data. Those
   routines and say reach the views through the two static pointers, so both must be set before the
   loop starts, which main checks. */
static uiView* field;
static uiView* report;

enum { copy_button = 1, paste_button = 2 };

/* The mask limits the change to the label's text, so its place and width stay as main set them. A
   length of -1 means the text runs up to its NUL. */
static void say(yvContext* context, const char* what) {
    uiLbAttrs label = {0};
    label.mask = uiLbLabel;
    label.label = (uiString){what, -1, 0};
    _UILBS(context, report, &label);
}

static void copy_text(yvContext* context) {
    uiFiAttrs value = {0};
    value.mask = uiFiValue;
    if (_UIFIG(context, field, &value) != uiOk) return;
    if (_UICLOP(context, 0) == uiOk) {
        _UICLCR(context);
        uiStatus status = _UITXCLW(context, value.value.text, value.value.charset, -1);
        _UICLCL(context);
        say(context, status == uiOk ? "Copied." : "The clipboard did not take the text.");
    }
    /* Stands outside the inner if because the value was fetched before the clipboard was opened:
       it has to be given back whether or not that worked. The text may not be used after this. */
    _UIFIF(context, &value);
}

static void paste_text(yvContext* context) {
    if (_UICLOP(context, 0) != uiOk) return;
    uint32_t length = 0;
    if (_UITXCLA(context) && _UITXCLS(context, &length) == uiOk) {
        /* One byte more than the clipboard reports, for the NUL written below: 5 characters take 6
           bytes, and text[5] is the last of them. */
        char* text = malloc(length + 1);
        uint16_t charset = 0;
        uint32_t got = 0;
        if (text && _UITXCLR(context, text, &charset, length, &got) == uiOk) {
            /* The descriptor below has length -1, so the field finds the end of the text by this
               NUL. */
            text[got] = '\0';
            uiFiAttrs value = {0};
            value.mask = uiFiValue;
            value.value = (uiString){text, -1, charset};
            _UIFIS(context, field, &value);
            say(context, "Pasted.");
        }
        /* Also reached when malloc failed, since free accepts a null pointer. */
        free(text);
    } else {
        say(context, "The clipboard holds no text.");
    }
    _UICLCL(context);
}

static void on_button(yvContext* context, uiEvent* event, uintptr_t which) {
    if (event->op != uiOpButtonActivated) return;
    if (which == copy_button) copy_text(context);
    if (which == paste_button) paste_text(context);
}

static void on_window(yvContext* context, uiEvent* event, uintptr_t user_data) {
    (void)user_data;
    if (event->op == uiOpCloseRequest) _UIWSQU(context);
}

/* Without a callback the mask leaves uiVwCallback out, so the field and the label are only placed. */
static uiViewAttrs at(int16_t x, int16_t y, uiEventCallback callback, uintptr_t user_data) {
    uiViewAttrs a = {0};
    a.mask = uiVwPosition | (callback ? uiVwCallback : 0);
    a.x = x, a.y = y;
    a.callback = callback;
    a.userdata = user_data;
    return a;
}

static uiView* button(yvContext* context, uiView* parent, int16_t x, const char* label, uintptr_t which) {
    uiViewAttrs place = at(x, 48, on_button, which);
    uiPbAttrs b = {0};
    b.mask = uiPbLabel;
    b.label = (uiString){label, -1, 0};
    return _UIPBC(context, parent, &place, &b);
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
    w.title = (uiString){"Clipboard", -1, 0};
    w.wd = 340, w.ht = 130;
    w.callback = on_window;
    uiWindow* window = _UIWNC(context, &w);
    uiView* content = _UIWNGC(context, window);

    uiViewAttrs place = at(12, 14, NULL, 0);
    uiFiAttrs f = {0};
    f.mask = uiFiCwidth | uiFiValue;
    f.cwidth = 30;
    f.value = (uiString){"Some text to copy", -1, 0};
    field = _UIFIC(context, content, &place, &f);
    uiView* copy = button(context, content, 12, "Copy", copy_button);
    uiView* paste = button(context, content, 100, "Paste", paste_button);
    place = at(12, 88, NULL, 0);
    uiLbAttrs l = {0};
    l.mask = uiLbLabel | uiLbCharWidth;
    l.label = (uiString){"", -1, 0};
    l.cwidth = 36;
    report = _UILBC(context, content, &place, &l);
    if (!field || !copy || !paste || !report) {
        fprintf(stderr, "clipboard: the views could not be made\n");
        return 1;
    }
    _UIVWMP(context, field);
    _UIVWMP(context, copy);
    _UIVWMP(context, paste);
    _UIVWMP(context, report);
    _UIWNSH(context, window);
    _UIFST(context, field);

    /* Blocks until on_window calls _UIWSQU. What follows undoes the start in reverse order: window
       system, toolkit, context. */
    _UIWSRU(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _SSYVCND(context);
    return 0;
}
