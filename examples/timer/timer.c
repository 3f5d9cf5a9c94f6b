/* A timer: a clock of minutes and seconds that moves on once a second while it runs. A toolkit timer fires
 * once; its callback schedules it again for the next second, so cancelling it (Stop) is all it takes to stop.
 * The timer goes with _UITMD before the window system stops. */
#include <stdio.h>

#include <viewkit/viewkit.h>

/* Shows elapsed time in a label and lets one button stop and resume it. main builds the timer, the
   window and the views, then hands control to the event loop, from which on_tick, on_button and
   on_window are called. They share the static state below, so main has to fill in the pointers
   before start_or_stop first runs. on_tick and start_or_stop both arm the timer, each time for one
   second. */
enum { second = 1000 };

static uiTimer* ticker;
static uiView* clock_label;
static uiView* toggle;
static unsigned seconds;
static int running;

/* Minutes are not split into hours: 75 seconds give 01:15 and 6000 give 100:00. */
static void show_time(yvContext* context) {
    char text[32];
    snprintf(text, sizeof text, "%02u:%02u", seconds / 60, seconds % 60);
    uiLbAttrs label = {0};
    label.mask = uiLbLabel;
    label.label = (uiString){text, -1, 0};
    _UILBS(context, clock_label, &label);
}

static void on_tick(yvContext* context, uiEvent* event, uintptr_t user_data) {
    (void)user_data;
    if (event->op != uiOpTimerExpired) return;
    ++seconds;
    show_time(context);
    _UITMSC(context, ticker, second);
}

/* Flips running first, then brings the timer and the button into line with it; the button names
   what the next press will do. seconds is not reset, so a restart goes on from the time shown. */
static void start_or_stop(yvContext* context) {
    running = !running;
    if (running)
        _UITMSC(context, ticker, second);
    else
        _UITMCA(context, ticker);
    uiPbAttrs b = {0};
    b.mask = uiPbLabel;
    b.label = (uiString){running ? "Stop" : "Start", -1, 0};
    _UIPBS(context, toggle, &b);
}

static void on_button(yvContext* context, uiEvent* event, uintptr_t user_data) {
    (void)user_data;
    if (event->op == uiOpButtonActivated) start_or_stop(context);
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

    uiTimerAttrs t = {0};
    t.mask = uiTimerCallback;
    t.callback = on_tick;
    ticker = _UITMC(context, &t);

    uiWindowAttrs w = {0};
    w.mask = uiWnTitle | uiWnSize | uiWnCallback;
    w.title = (uiString){"Timer", -1, 0};
    w.wd = 220, w.ht = 100;
    w.callback = on_window;
    uiWindow* window = _UIWNC(context, &w);
    uiView* content = _UIWNGC(context, window);

    uiViewAttrs at = {0};
    at.mask = uiVwPosition;
    at.x = 20, at.y = 18;
    uiLbAttrs l = {0};
    l.mask = uiLbLabel | uiLbCharWidth;
    l.label = (uiString){"00:00", -1, 0};
    l.cwidth = 8;
    clock_label = _UILBC(context, content, &at, &l);
    /* The attributes are reused. The callback enters the mask only now, after the label was made,
       so on_button goes to the button alone. */
    at.mask = uiVwPosition | uiVwCallback;
    at.x = 110, at.y = 14;
    at.callback = on_button;
    uiPbAttrs b = {0};
    b.mask = uiPbLabel | uiPbIsDefault;
    b.label = (uiString){"Start", -1, 0};
    b.isdefault = 1;
    toggle = _UIPBC(context, content, &at, &b);
    if (!ticker || !clock_label || !toggle) {
        fprintf(stderr, "timer: the timer or the views could not be made\n");
        return 1;
    }
    _UIVWMP(context, clock_label);
    _UIVWMP(context, toggle);
    _UIWNSH(context, window);
    /* running is still 0 here, so this starts the clock and turns the button from Start to Stop. */
    start_or_stop(context);

    _UIWSRU(context);
    _UITMD(context, ticker);
    _UIWSSH(context);
    _UIAPSH(context);
    _SSYVCND(context);
    return 0;
}
