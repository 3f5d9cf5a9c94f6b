// The six event queues, posting, delivery by target kind and the event loop with its fixed order of service.
#include <cstring>

#include <platform/window/api.h>

#include "../views/internal.h"
#include "app.h"
#include "objects.h"

namespace viewkit {

// An event node carries its own links, so queueing allocates nothing, and a node can be in one
// list at a time.
void Fifo::push_back(EventNode* node) {
    node->next = nullptr;
    node->previous = tail;
    (tail ? tail->next : head) = node;
    tail = node;
}

// The node must belong to this queue: at either end it is this queue's head or tail that gets
// changed. With a single node both become null.
void Fifo::unlink(EventNode* node) {
    (node->previous ? node->previous->next : head) = node->next;
    (node->next ? node->next->previous : tail) = node->previous;
    node->next = node->previous = nullptr;
}

EventNode* Fifo::pop_front() {
    EventNode* node = head;
    if (node) unlink(node);
    return node;
}

namespace {

constexpr unsigned wake_message_tag = 0xDDDD;

EventQueues* queues_of(yvContext* context) {
    App* app = app_of(context);
    return app ? app->queues : nullptr;
}

// Reuses a node from the free list before allocating a new one. The reset clears the old links,
// target and event pointer.
EventNode* take_node(yvContext* context, EventQueues& queues) {
    if (EventNode* node = queues.free_list) {
        queues.free_list = node->next;
        *node = EventNode{};
        return node;
    }
    return heap_new<EventNode>(context);
}

// The node must be out of its queue by now, because its next link is reused for the free list. The
// node itself is kept until destroy_queues.
void release_node(yvContext* context, EventQueues& queues, EventNode* node) {
    if (node->client_copy) _SYVMMFR(context, node->client_copy);
    node->client_copy = nullptr;
    node->next = queues.free_list;
    queues.free_list = node;
}

// Really frees the nodes, unlike release_node, and is meant for a whole list that is given up.
void free_chain(yvContext* context, EventNode* node) {
    while (node) {
        EventNode* next = node->next;
        if (node->client_copy) _SYVMMFR(context, node->client_copy);
        heap_delete(context, node);
        node = next;
    }
}

// Reads the target kind from the group bits of the op. When it answers false, *kind is not
// written.
bool kind_of(uint16_t op, TargetKind* kind) {
    switch (op & uiOpGroupMask) {
        case uiOpGroupView:
            *kind = TargetKind::view;
            return true;
        case uiOpGroupWindow:
            *kind = TargetKind::window;
            return true;
        case uiOpGroupWindowSystem:
            *kind = TargetKind::window_system;
            return true;
        default:
            return false;
    }
}

// An event for a target that is being destroyed is pointless, and its node would hold a pointer to
// a record about to go. A null target is never going away.
bool target_going_away(TargetKind kind, const void* target, uint16_t op) {
    // A view's own destroy event is posted after it is marked, and must always arrive.
    if (kind == TargetKind::view)
        return target && op != uiOpViewDestroy &&
               (static_cast<const uiView*>(target)->flags & view_flag::being_destroyed);
    if (kind == TargetKind::window)
        return target && op != uiOpWindowDestroy &&
               (static_cast<const uiWindow*>(target)->flags & window_flag::being_destroyed);
    return false;
}

// Common end of the posting functions. A client_size of 0 stands for one of the toolkit's own
// events, which is kept inside the node; otherwise a separate block of that size is made.
uiStatus enqueue(yvContext* context, Queue queue, TargetKind kind, void* target, const uiEvent* event,
                 std::size_t client_size) {
    EventQueues* queues = queues_of(context);
    if (!queues) return uiWrongState;
    // Delivery to a view reads its record, so a view event needs its view.
    if (kind == TargetKind::view && !target) return uiMissing;
    // The event is dropped, yet the caller gets uiOk, so success does not promise delivery.
    if (target_going_away(kind, target, event->op)) return uiOk;
    EventNode* node = take_node(context, *queues);
    if (!node) return uiNoMemory;
    node->kind = kind;
    node->target = target;
    if (client_size) {
        // The copy is at least a whole record, so that code reading the common fields stays inside it.
        std::size_t size = client_size < sizeof(uiEvent) ? sizeof(uiEvent) : client_size;
        node->client_copy = _SYVMMAL(context, size);
        if (!node->client_copy) {
            // The node goes back to the free list, and nothing has been queued.
            release_node(context, *queues, node);
            return uiNoMemory;
        }
        std::memset(node->client_copy, 0, size);
        // Just the client's bytes are read; the rest of a record shorter than uiEvent stays zero.
        std::memcpy(node->client_copy, event, client_size);
        node->event = static_cast<uiEvent*>(node->client_copy);
    } else {
        node->copy = *event;
        // The pointer leads into the node itself, so nodes must be linked by address and never
        // copied by value.
        node->event = &node->copy;
    }
    // The target given to the function replaces whatever the caller's event had there.
    node->event->target = target;
    queues->queues[queue].push_back(node);
    return uiOk;
}

uiStatus post_client(yvContext* context, Queue queue, TargetKind kind, void* target, const uiEvent* event,
                     std::size_t size) {
    // At least the two bytes of the op must be present before it is read below. Ops without the
    // client bit are refused, so a client cannot queue the toolkit's own events this way.
    if (!event || size < sizeof(uint16_t)) return uiMissing;
    if (!(event->op & uiOpClient)) return uiNoRoom;
    return enqueue(context, queue, kind, target, event, size);
}

// Which bits of a view's event mask let an op through.
uint32_t mask_bits_of(uint16_t op) {
    switch (op) {
        case uiOpButtonPress:
        case uiOpButtonRelease:
            return event_mask::buttons;
        case uiOpPointerMotion:
            return event_mask::motion;
        case uiOpPointerEnter:
        case uiOpPointerLeave:
            return event_mask::crossing;
        case uiOpKey:
            return event_mask::keys;
        default:
            return event_mask::all;
    }
}

}  // namespace

namespace {

/// The last view callback called, with its event.
struct CallbackCall {
    const uiView* view = nullptr;
    const uiEvent* event = nullptr;
};
// Written by _UIEZCALLVWINSTANCE and read by deliver_key to find out whether a class has already
// passed the key on. The pointers are compared and not followed, as the view may be gone.
CallbackCall last_callback;

/// The delivery step: the class's event operation, else the view's callback.
int deliver_step(yvContext* context, uiView* view, uiEvent* event) {
    if (view->view_class && view->view_class->event)
        return view->view_class->event(context, view, view->instance, event);
    if (view->callback) view->callback(context, event, view->user_data);
    return 0;
}

bool is_pointer_op(uint16_t op) {
    return op == uiOpPointerEnter || op == uiOpPointerLeave || op == uiOpButtonPress || op == uiOpButtonRelease ||
           op == uiOpPointerMotion;
}

/// A help request goes up the tree until somebody takes it, then to the window and the window system.
int deliver_help(yvContext* context, uiView* view, uiEvent* event) {
    event->data.help.handled = 0;
    int code = deliver_step(context, view, event);
    if (event->data.help.handled) return code;
    // The climb ends at a view that is not plain, or at a parent that is not created or has had
    // its destroy event.
    if (view->kind == uiKindPlain && view->parent && (view->parent->flags & view_flag::created) &&
        !(view->parent->flags & view_flag::destroy_delivered)) {
        event->target = view->parent;
        return deliver_help(context, view->parent, event);
    }
    if (!view->window) return code;
    // Window and window system get a copy with another op and target, so the caller's event keeps
    // its own.
    uiEvent help = *event;
    help.op = uiOpWindowHelp;
    help.target = view->window;
    _UIEDWN(context, view->window, &help);
    if (help.data.help.handled) return code;
    help.op = uiOpHelpUnhandled;
    help.target = nullptr;
    _UIEDWS(context, &help);
    return code;
}

}  // namespace

// Offers a key to the view's class, then its callback, then each parent in turn and at last the
// window, until someone marks it handled. Example: a plain view that ignores the key passes it to
// its parent, where the whole sequence starts again.
int deliver_key(yvContext* context, uiView* view, uiEvent* event) {
    uiSetKeyHandled(event, 0);
    // Cleared for each view on the way up, because the same event travels through them all and an
    // old record must not pass for a call at this level.
    last_callback = {};
    const bool callback_only = view->flags & view_flag::routes_to_callback;
    const bool both = view->flags & view_flag::callback_and_control;
    const uint32_t class_mask = view->view_class ? view->view_class->event_mask : 0;
    int code = 0;
    if (!callback_only && (class_mask & event_mask::keys) && view->view_class && view->view_class->event) {
        code = view->view_class->event(context, view, view->instance, event);
        // A key the class handled normally ends here; with callback_and_control the callback still
        // gets to see it.
        if (uiKeyHandled(event) && !both) return code;
    }
    // A control class may have handed the key to the callback itself; it sees each key once.
    const bool seen = last_callback.view == view && last_callback.event == event;
    if ((view->event_mask & event_mask::keys) && !seen) _UIEZCALLVWINSTANCE(context, event, view);
    if (uiKeyHandled(event)) return code;
    if (view->kind == uiKindPlain) {
        uiView* parent = view->parent;
        if (parent && (parent->flags & view_flag::created) && !(parent->flags & view_flag::destroy_delivered)) {
            event->target = parent;
            return deliver_key(context, parent, event);
        }
        // A plain view without a usable parent ends the search, and the window is not asked.
        return code;
    }
    if (uiWindow* window = view->window) {
        // A key nobody in the tree took becomes a key of the window.
        uiEvent key{};
        key.op = uiOpWindowKey;
        key.target = window;
        key.data.key = event->data.key;
        uiSetKeyHandled(&key, 0);
        window_key_after_views(context, window, &key);
    }
    return code;
}

int deliver_view_event(yvContext* context, uiView* view, uiEvent* event) {
    // The destroy event always arrives, once, whatever the masks say; then the record goes.
    if (event->op == uiOpViewDestroy) {
        if (view->flags & view_flag::destroy_delivered) return 0;
        // A built-in class frees its own view when the event reaches its event operation.
        const bool frees_itself =
            view->view_class && (view->view_class->flags & uiClassBuiltIn) && view->view_class->event;
        // Set before the handlers run, so a second destroy event arriving meanwhile finds it and
        // returns at once.
        view->flags |= view_flag::destroy_delivered;
        int code = deliver_step(context, view, event);
        if (!frees_itself) _UIVWZFREE(context, view, 1);
        return code;
    }
    // From here on 1 means that the view did not get the event, being not created, already
    // destroyed or not interested.
    if (!(view->flags & view_flag::created) || (view->flags & view_flag::destroy_delivered)) return 1;
    const uint32_t bits = mask_bits_of(event->op);
    const uint32_t class_mask = view->view_class ? view->view_class->event_mask : 0;
    // Interest of either the view or its class is enough to let the event through.
    if (!((view->event_mask | class_mask) & bits)) return 1;
    // With this flag the class is left out for pointer events, and the callback is called if the
    // view's own mask asks for them.
    if (is_pointer_op(event->op) && (view->flags & view_flag::routes_to_callback)) {
        if (view->event_mask & bits) _UIEZCALLVWINSTANCE(context, event, view);
        return 0;
    }
    switch (event->op) {
        case uiOpDraw:
            return (view->flags & view_flag::windowless) ? deliver_step(context, view, event)
                                                         : draw_view(context, view, event);
        case uiOpHelpRequest:
            return deliver_help(context, view, event);
        case uiOpKey:
            return deliver_key(context, view, event);
        case uiOpResize: {
            if (view->flags & view_flag::being_destroyed) return 0;
            // Cleared before the handler runs, so a request made during the handler is not wiped
            // out afterwards.
            view->flags &= ~view_flag::resize_pending;
            if (view->flags & view_flag::windowless) {
                // The right and bottom edges in the native window the view draws in.
                event->data.resize.width = static_cast<int16_t>(view->x + view->width);
                event->data.resize.height = static_cast<int16_t>(view->y + view->height);
            } else {
                win::RECT client{};
                // The size is read at delivery, not at posting, so the handler sees the native
                // window as it is now. The recorded size serves when there is no native window or
                // it cannot be asked.
                if (view->native_window && win::GetClientRect(view->native_window, &client)) {
                    event->data.resize.width = static_cast<int16_t>(client.right - client.left);
                    event->data.resize.height = static_cast<int16_t>(client.bottom - client.top);
                } else {
                    event->data.resize.width = view->width;
                    event->data.resize.height = view->height;
                }
            }
            return deliver_step(context, view, event);
        }
        case uiOpExpose:
            return expose_view(context, view, event);
        default:
            return deliver_step(context, view, event);
    }
}

namespace {

// Takes one event off a queue and delivers it by target kind. The node has left the queue before
// the handler runs, so a nested loop cannot deliver it again and a purge cannot release it.
void serve(yvContext* context, EventQueues& queues, Queue queue) {
    EventNode* node = queues.queues[queue].pop_front();
    if (!node) return;
    switch (node->kind) {
        case TargetKind::view:
            deliver_view_event(context, static_cast<uiView*>(node->target), node->event);
            break;
        case TargetKind::window:
            deliver_window_event(context, static_cast<uiWindow*>(node->target), node->event);
            break;
        case TargetKind::window_system:
            _UIEDWS(context, node->event);
            break;
        case TargetKind::timer:
            fire_timer(context, static_cast<uiTimer*>(node->target), node->event);
            break;
    }
    // A handler may have torn the window system down; its queues went with it.
    if (EventQueues* live = queues_of(context); live == &queues) release_node(context, queues, node);
}

/// Offers a message to the raw-message hooks, newest first; true when one consumed it.
bool hooks_consume(yvContext* context, const win::MSG& message) {
    // With hooks_on unset no hook is asked, whatever is registered. Both ends of a hook's range
    // belong to it.
    App* app = app_of(context);
    if (!app || !app->hooks_on) return false;
    for (HookRecord* hook = app->hooks; hook; hook = hook->next)
        if (message.message >= hook->lowest && message.message <= hook->highest &&
            hook->callback(context, &message, hook->user_data))
            return true;
    return false;
}

// Takes a message off the queue without waiting; the range limits which messages are considered.
bool peek(win::MSG* message, unsigned first, unsigned last) {
    return win::PeekMessage(message, 0, first, last, win::PM_REMOVE | win::PM_NOYIELD) != 0;
}

// A consumed message does not reach its window. Translation turns key presses into character
// messages, which is why timers go without it.
void dispatch(yvContext* context, const win::MSG& message, bool translate) {
    if (hooks_consume(context, message)) return;
    if (translate) win::TranslateMessage(&message);
    win::DispatchMessage(&message);
}

bool should_leave(App* app, const LoopRecord& loop) {
    return loop.stop || (app->flags & app_flag::stop_requested);
}

/// One pass of the loop: serves one thing and answers whether anything was served. `idle` says the pass
/// found nothing at all to do.
enum class Pass { served, leave, idle };

// The order of the tests is the order of service. A pass returns after one event, so whatever its
// handler posts to an earlier queue is served before the later ones get a turn.
Pass one_pass(yvContext* context, App* app, EventQueues& queues, const LoopRecord& loop, bool outermost) {
    repaint_damaged(context);
    // Repainting runs handlers, which may take down the application or its queues; the rest of the
    // pass uses both.
    if (app_of(context) != app || app->queues != &queues) return Pass::leave;
    if (!queues.queues[queue_first].empty()) return serve(context, queues, queue_first), Pass::served;
    // A nested loop leaves the deferred queues alone, so their events wait until the outermost
    // loop is running again.
    if (outermost && !queues.queues[queue_client_deferred].empty())
        return serve(context, queues, queue_client_deferred), Pass::served;
    if (outermost && !queues.queues[queue_deferred].empty())
        return serve(context, queues, queue_deferred), Pass::served;
    // The test stands after the first queues and before the rest: a stopped loop still serves what
    // waits in those, then leaves late events, messages and timers behind.
    if (should_leave(app, loop)) return Pass::leave;
    if (!queues.queues[queue_late].empty()) return serve(context, queues, queue_late), Pass::served;
    win::MSG message{};
    if (peek(&message, win::WM_KEYFIRST, win::WM_KEYLAST)) {
        win::TranslateMessage(&message);
        win::DispatchMessage(&message);
        return Pass::served;
    }
    bool handled = false;
    if (peek(&message, win::WM_MOUSEFIRST, win::WM_MOUSELAST)) {
        // A consumed mouse message does not end the pass; timers and exposes still get their turn.
        if (hooks_consume(context, message)) {
            handled = true;
        } else {
            win::TranslateMessage(&message);
            win::DispatchMessage(&message);
            return Pass::served;
        }
    }
    if (peek(&message, win::WM_TIMER, win::WM_TIMER)) {
        dispatch(context, message, false);
        handled = true;
    }
    if (!queues.queues[queue_timers].empty()) return serve(context, queues, queue_timers), Pass::served;
    if (!queues.queues[queue_expose].empty()) return serve(context, queues, queue_expose), Pass::served;
    // Something was done, so the caller must look again before it waits for messages. Idle updates
    // are put off until a pass finds nothing else.
    if (handled) return Pass::served;
    return idle_updates(context) ? Pass::served : Pass::idle;
}

}  // namespace

uiStatus post_event(yvContext* context, Queue queue, const uiEvent& event) {
    TargetKind kind;
    const bool known = kind_of(event.op, &kind);
    // Only views and windows have deferred events.
    if (queue == queue_deferred && (!known || kind == TargetKind::window_system)) return uiWrongState;
    if (!known) return uiMissing;
    return enqueue(context, queue, kind, event.target, &event, 0);
}

// Timers have no op group of their own, so the kind is given directly instead of going through
// post_event.
uiStatus post_timer_event(yvContext* context, uiTimer* timer) {
    uiEvent event{};
    event.op = uiOpTimerExpired;
    uiStatus status = enqueue(context, queue_timers, TargetKind::timer, timer, &event, 0);
    App* app = app_of(context);
    // A loop waiting in GetMessage does not look at the toolkit's queues. The posted message ends
    // the wait, and the next pass finds the timer event.
    if (status == uiOk && app && (app->flags & app_flag::ws_events_enabled))
        win::PostAppMessage(0, win::WM_USER, wake_message_tag, 0);
    return status;
}

// Removes a target's events from one queue. Nodes hold plain pointers, so a target's events have
// to be purged before its record is freed.
void purge_queue(yvContext* context, Queue queue, const void* target) {
    EventQueues* queues = queues_of(context);
    if (!queues) return;
    Fifo& fifo = queues->queues[queue];
    for (EventNode* node = fifo.head; node;) {
        // Read first, since release_node reuses the node's next link for the free list.
        EventNode* next = node->next;
        if (node->target == target) {
            fifo.unlink(node);
            release_node(context, *queues, node);
        }
        node = next;
    }
}

void purge_events(yvContext* context, const void* target) {
    for (int queue = 0; queue < queue_count; ++queue) purge_queue(context, static_cast<Queue>(queue), target);
}

uiStatus create_queues(yvContext* context) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    app->queues = heap_new<EventQueues>(context);
    if (!app->queues) return uiNoMemory;
    return start_transfers(context);
}

void destroy_queues(yvContext* context) {
    App* app = app_of(context);
    if (!app) return;
    stop_transfers(context);
    if (!app->queues) return;
    EventQueues* queues = app->queues;
    // Waiting events are thrown away undelivered. The free list goes separately, as its nodes are
    // in no queue.
    for (Fifo& fifo : queues->queues) free_chain(context, fifo.head);
    free_chain(context, queues->free_list);
    for (LoopRecord* loop = queues->top; loop;) {
        LoopRecord* older = loop->older;
        heap_delete(context, loop);
        loop = older;
    }
    heap_delete(context, queues);
    app->queues = nullptr;
}

uint16_t loop_depth(yvContext* context) {
    EventQueues* queues = queues_of(context);
    return queues ? queues->depth : 0;
}

// Stops the nested loops from the newest down to the one with this owner, which is included. With
// an outer loop and inner ones of A and then B, stopping A marks B and A while the outer one runs
// on. An owner that is not found stops them all.
void stop_loops_to(yvContext* context, void* owner) {
    EventQueues* queues = queues_of(context);
    if (!queues) return;
    for (LoopRecord* loop = queues->top; loop; loop = loop->older) {
        loop->stop = true;
        if (loop->owner == owner) break;
    }
}

// Processes that register the same text get the same number from the system, so another program
// can send this message. The number is asked for once and kept.
unsigned termination_message() {
    static const win::UINT message = win::RegisterWindowMessage("viewkit termination asked");
    return message;
}

// Runs one loop, possibly inside another. A blocking loop waits for messages until it is stopped;
// the other kind ends as soon as there is neither an event nor a message.
uiStatus run_loop(yvContext* context, void* owner, bool blocking) {
    App* app = app_of(context);
    EventQueues* queues = queues_of(context);
    if (!app || !queues) return uiWrongState;
    LoopRecord* loop = heap_new<LoopRecord>(context);
    if (!loop) return uiNoMemory;
    loop->owner = owner;
    loop->older = queues->top;
    // The record is chained in front of the older loops, where stop_loops_to can find it.
    queues->top = loop;
    bool outermost = ++queues->depth == 1;
    auto tell_window_system = [&](uint16_t op) {
        uiEvent event{};
        event.op = op;
        // The flag is set just while the callback runs, which marks the event as coming from the
        // start or end of the outer loop.
        app->flags |= app_flag::outer_loop_edge;
        _UIEDWS(context, &event);
        app->flags &= ~app_flag::outer_loop_edge;
    };
    if (outermost && blocking) tell_window_system(uiOpLoopStart);
    for (;;) {
        Pass pass = one_pass(context, app, *queues, *loop, outermost);
        if (pass == Pass::leave) break;
        if (pass == Pass::served) continue;
        win::MSG message{};
        if (blocking) {
            win::GetMessage(&message, 0, 0, 0);
        } else if (!win::PeekMessage(&message, 0, 0, 0, win::PM_REMOVE)) {
            break;
        }
        if (message.message == termination_message() && !message.hwnd) {
            // The program was asked from outside to end: every loop stops, as when the application quits.
            stop_loops_to(context, nullptr);
            app->flags |= app_flag::stop_requested;
            // Going on instead of leaving at once lets the next passes empty the first queues,
            // since one_pass tests for the stop after them.
            continue;
        }
        dispatch(context, message, true);
    }
    if (outermost && blocking) tell_window_system(uiOpLoopEnd);
    queues->top = loop->older;
    --queues->depth;
    heap_delete(context, loop);
    return uiOk;
}

}  // namespace viewkit

using namespace viewkit;

// The six posting functions copy the client's record, so it may be reused on return. Names ending
// in D use the deferred client queue, which the outermost loop serves.
VIEWKIT_API uiStatus _UIEQVW(yvContext* context, uiView* view, const uiEvent* event, size_t size) {
    return post_client(context, queue_first, TargetKind::view, view, event, size);
}
VIEWKIT_API uiStatus _UIEQWN(yvContext* context, uiWindow* window, const uiEvent* event, size_t size) {
    return post_client(context, queue_first, TargetKind::window, window, event, size);
}
VIEWKIT_API uiStatus _UIEQWS(yvContext* context, const uiEvent* event, size_t size) {
    return post_client(context, queue_first, TargetKind::window_system, nullptr, event, size);
}
VIEWKIT_API uiStatus _UIEQVWD(yvContext* context, uiView* view, const uiEvent* event, size_t size) {
    return post_client(context, queue_client_deferred, TargetKind::view, view, event, size);
}
VIEWKIT_API uiStatus _UIEQWND(yvContext* context, uiWindow* window, const uiEvent* event, size_t size) {
    return post_client(context, queue_client_deferred, TargetKind::window, window, event, size);
}
VIEWKIT_API uiStatus _UIEQWSD(yvContext* context, const uiEvent* event, size_t size) {
    return post_client(context, queue_client_deferred, TargetKind::window_system, nullptr, event, size);
}

// Delivers at once, without queue or event masks. The class comes first unless the view routes its
// events to the callback.
VIEWKIT_API void _UIEDVW(yvContext* context, uiView* view, uiEvent* event) {
    if (!view || !event || !(view->flags & view_flag::created)) return;
    if (view->view_class && view->view_class->event && !(view->flags & view_flag::routes_to_callback))
        view->view_class->event(context, view, view->instance, event);
    else if (view->callback)
        view->callback(context, event, view->user_data);
}

VIEWKIT_API void _UIEZCALLVWINSTANCE(yvContext* context, uiEvent* event, uiView* view) {
    if (!view || !event || !view->callback || !(view->flags & view_flag::created)) return;
    // Recorded before the call, so that deliver_key can see afterwards that this view's callback
    // had its turn with this event.
    last_callback = {view, event};
    // The destroy event is exempt because deliver_view_event sets destroy_delivered before it
    // delivers that very event.
    if (event->op == uiOpViewDestroy || !(view->flags & view_flag::destroy_delivered))
        view->callback(context, event, view->user_data);
}

VIEWKIT_API void _UIEDWN(yvContext* context, uiWindow* window, uiEvent* event) {
    if (window && event && window->callback && (window->flags & window_flag::callbacks_enabled))
        window->callback(context, event, window->user_data);
}

VIEWKIT_API void _UIEDWS(yvContext* context, uiEvent* event) {
    App* app = app_of(context);
    if (!app || !event || !app->ws_callback) return;
    // The started event is let through early, because event delivery is switched on later, by
    // _UIWSRU or _UIWSRNB.
    if ((app->flags & app_flag::ws_events_enabled) || event->op == uiOpWindowSystemStarted)
        app->ws_callback(context, event, app->ws_user_data);
}

VIEWKIT_API uiStatus _UIWSRU(yvContext* context) {
    App* app = app_of(context);
    // Refused while events are already enabled, so a handler cannot start this loop a second time
    // inside itself.
    if (!app || !(app->flags & app_flag::ws_started) || (app->flags & app_flag::ws_events_enabled)) return uiWrongState;
    // A stop request left from an earlier run would otherwise end the new loop on its first
    // passes.
    app->flags &= ~app_flag::stop_requested;
    app->flags |= app_flag::ws_events_enabled;
    uiStatus status = run_loop(context, nullptr, true);
    // The record is looked up again, since handlers may have ended the application during the
    // loop.
    if (App* still = app_of(context)) still->flags &= ~app_flag::ws_events_enabled;
    return status;
}

VIEWKIT_API uiStatus _UIWSRNB(yvContext* context, uint16_t* out_stopped) {
    App* app = app_of(context);
    if (!app || !(app->flags & app_flag::ws_started)) return uiWrongState;
    app->flags &= ~app_flag::stop_requested;
    app->flags |= app_flag::ws_events_enabled;
    uiStatus status = run_loop(context, nullptr, false);
    bool stopped = app->flags & app_flag::stop_requested;
    // When called from within another loop the depth is still above 0, and the outer loop keeps
    // its events.
    if (loop_depth(context) == 0) app->flags &= ~app_flag::ws_events_enabled;
    if (out_stopped) *out_stopped = stopped ? 1 : 0;
    return status;
}

VIEWKIT_API uiStatus _UIWSQU(yvContext* context) {
    App* app = app_of(context);
    if (!app || !(app->flags & app_flag::ws_events_enabled)) return uiWrongState;
    // Asking again is harmless and reports success. The loops do not end here but when their next
    // pass reaches the stop test.
    if (app->flags & app_flag::stop_requested) return uiOk;
    stop_loops_to(context, nullptr);
    app->flags |= app_flag::stop_requested;
    return uiOk;
}
