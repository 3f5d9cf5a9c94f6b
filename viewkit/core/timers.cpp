// One-shot timers. Every timer of every application shares one window-layer timer armed for the earliest due
// time; an expiry is queued on its application's timer queue and its callback runs when the loop serves it.
//
// Due times are kept on a 64-bit clock extended from the window layer's 32-bit millisecond count, so timers
// keep their order and fire on time across that count's wrap.
#include <platform/window/api.h>

#include "app.h"

struct uiTimer {
    uiEventCallback callback = nullptr;
    uintptr_t user_data = 0;
    uint64_t due = 0;
    bool scheduled_once = false;
    bool running = false;
    yvContext* context = nullptr;
    uiTimer* next = nullptr;
    uiTimer* previous = nullptr;
};

namespace viewkit {

namespace {

constexpr uint32_t longest_system_delay = 65535;

struct TimerList {
    uiTimer* head = nullptr;
    uiTimer* tail = nullptr;

    void unlink(uiTimer* timer) {
        (timer->previous ? timer->previous->next : head) = timer->next;
        (timer->next ? timer->next->previous : tail) = timer->previous;
        timer->next = timer->previous = nullptr;
    }
    void push_front(uiTimer* timer) { insert_before(head, timer); }
    void insert_before(uiTimer* position, uiTimer* timer) {
        timer->next = position;
        timer->previous = position ? position->previous : tail;
        (timer->previous ? timer->previous->next : head) = timer;
        (position ? position->previous : tail) = timer;
    }
};

// Module-wide, as the one window-layer timer is: the running timers by due time, the idle ones newest first.
struct TimerState {
    TimerList running;
    TimerList idle;
    unsigned system_timer = 0;
    uint32_t last_tick = 0;
    uint64_t epoch = 0;  // added to the 32-bit count; grows by 2^32 at each wrap
};

TimerState& timers() {
    static TimerState state;
    return state;
}

uint64_t now() {
    TimerState& state = timers();
    uint32_t tick = win::GetTickCount();
    if (tick < state.last_tick) state.epoch += uint64_t{1} << 32;
    state.last_tick = tick;
    return state.epoch + tick;
}

void timer_procedure(win::HWND, unsigned, unsigned, win::DWORD);

bool arm_for_head() {
    TimerState& state = timers();
    if (state.system_timer) win::KillTimer(0, state.system_timer);
    state.system_timer = 0;
    if (!state.running.head) return true;
    uint64_t current = now();
    uint64_t due = state.running.head->due;
    // A timer fires once the clock has passed its due time, so the system timer waits one tick beyond it.
    uint64_t delay = due >= current ? due - current + 1 : 0;
    if (delay > longest_system_delay) delay = longest_system_delay;
    state.system_timer = win::SetTimer(0, 0, static_cast<unsigned>(delay), timer_procedure);
    return state.system_timer != 0;
}

void timer_procedure(win::HWND, unsigned, unsigned, win::DWORD) {
    TimerState& state = timers();
    uint64_t current = now();
    while (uiTimer* head = state.running.head) {
        // Due strictly earlier than now: a delay of 0 fires at the next tick of the system timer, not at once.
        if (head->due >= current) break;
        state.running.unlink(head);
        head->running = false;
        state.idle.push_front(head);
        post_timer_event(head->context, head);
    }
    arm_for_head();
}

void cancel(yvContext* context, uiTimer* timer) {
    purge_queue(context, queue_timers, timer);
    if (!timer->running) return;
    timers().running.unlink(timer);
    timer->running = false;
    timers().idle.push_front(timer);
}

void destroy(yvContext* context, uiTimer* timer) {
    cancel(context, timer);
    timers().idle.unlink(timer);
    heap_delete(context, timer);
}

}  // namespace

void destroy_timers_of(yvContext* context) {
    App* app = app_of(context);
    if (app && app->wake_timer) {
        destroy(context, app->wake_timer);
        app->wake_timer = nullptr;
    }
    TimerState& state = timers();
    for (TimerList* list : {&state.running, &state.idle}) {
        for (uiTimer* timer = list->head; timer;) {
            uiTimer* next = timer->next;
            if (timer->context == context) destroy(context, timer);
            timer = next;
        }
    }
    if (started_applications() <= 1 || !state.running.head) {
        if (state.system_timer) win::KillTimer(0, state.system_timer);
        state.system_timer = 0;
    }
}

void wake_loop(yvContext* context) {
    App* app = app_of(context);
    if (!app) return;
    if (!app->wake_timer) {
        uiTimerAttrs attributes{uiTimerCallback, nullptr, 0};
        app->wake_timer = _UITMC(context, &attributes);
        if (!app->wake_timer) return;
    }
    _UITMSC(context, app->wake_timer, 0);
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiTimer* _UITMC(yvContext* context, const uiTimerAttrs* attributes) {
    if (!app_of(context)) return nullptr;
    uiTimer* timer = heap_new<uiTimer>(context);
    if (!timer) return nullptr;
    timer->context = context;
    timers().idle.push_front(timer);
    if (attributes) _UITMS(context, timer, attributes);
    return timer;
}

VIEWKIT_API uiStatus _UITMSC(yvContext* context, uiTimer* timer, uint32_t delay) {
    if (!timer) return uiMissing;
    if (timer->running) cancel(context, timer);
    TimerState& state = timers();
    timer->due = now() + delay;
    timer->scheduled_once = true;
    timer->running = true;
    state.idle.unlink(timer);
    uiTimer* position = state.running.head;
    while (position && position->due < timer->due) position = position->next;
    state.running.insert_before(position, timer);
    if (state.running.head != timer) return uiOk;
    return arm_for_head() ? uiOk : uiFailed;
}

VIEWKIT_API uiStatus _UITMCA(yvContext* context, uiTimer* timer) {
    App* app = app_of(context);
    if (!timer) return uiMissing;
    if (!app || !app->queues) {
        if (timer->running) cancel(context, timer);
        return uiFailed;
    }
    cancel(context, timer);
    return uiOk;
}

VIEWKIT_API uiStatus _UITMD(yvContext* context, uiTimer* timer) {
    if (!timer) return uiMissing;
    destroy(context, timer);
    return uiOk;
}

VIEWKIT_API int32_t _UITMEX(yvContext*, uiTimer* timer) {
    if (!timer || !timer->scheduled_once) return uiTimerNeverScheduled;
    int64_t since = static_cast<int64_t>(now()) - static_cast<int64_t>(timer->due);
    if (since > INT32_MAX) return INT32_MAX;
    if (since < INT32_MIN + 2) return INT32_MIN + 2;
    return static_cast<int32_t>(since);
}

VIEWKIT_API uiStatus _UITMS(yvContext*, uiTimer* timer, const uiTimerAttrs* attributes) {
    if (!timer || !attributes) return uiMissing;
    if (attributes->mask & uiTimerCallback) {
        timer->callback = attributes->callback;
        timer->user_data = attributes->user_data;
    }
    return uiOk;
}

VIEWKIT_API uiStatus _UITMG(yvContext*, uiTimer* timer, uiTimerAttrs* attributes) {
    if (!timer || !attributes) return uiMissing;
    if (attributes->mask & uiTimerCallback) {
        attributes->callback = timer->callback;
        attributes->user_data = timer->user_data;
    }
    return uiOk;
}

VIEWKIT_API void _UITMF(yvContext*, uiTimerAttrs*) {}
VIEWKIT_API void _UITMU(yvContext*, uiTimerAttrs*) {}

namespace viewkit {
/// Runs a served timer event's callback.
void fire_timer(yvContext* context, uiTimer* timer, uiEvent* event) {
    if (timer->callback) timer->callback(context, event, timer->user_data);
}
}  // namespace viewkit
