// The scroll bar: a native "scrollbar" window that only reports the user's actions. The toolkit computes
// the new value, clamps it and delivers the scroll event to the bar and then to its scrollee.
#include "scroll_bar.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "control_pattern.h"
#include "native_views.h"

namespace viewkit::controls {
namespace {

constexpr uint32_t generic_keep = 0xFDFFFE3F;  // no canvasmovable, canvasx/y, mnemonic or baseline
// These two are read once, by init. Later calls that name them are refused by _UISBS, while apply
// strips them because the same record has already been through init.
constexpr uint32_t creation_only = uiSbHorizontal | uiSbReverseDir;
constexpr uint16_t flag_horizontal = 0x1, flag_reversed = 0x2;
constexpr int16_t default_maximum = 100;
// The virtual key codes from VK_PRIOR to VK_DOWN are contiguous: Page Up, Page Down, End, Home and
// the four arrows, so two comparisons cover them all.
constexpr uint32_t navigation_first = win::VK_PRIOR, navigation_last = win::VK_DOWN;

// Bars of windows and scroll-bar controls hand their scrollees one layout of scroll data.
using ScrollFields = decltype(uiEvent{}.data.scroll);
// A scrollee can read the event through either struct. Moving one of the fields named below in
// only one of them stops the build here.
static_assert(sizeof(ScrollFields) == sizeof(uiScrollData));
static_assert(offsetof(ScrollFields, thumbsize) == offsetof(uiScrollData, page));
static_assert(offsetof(ScrollFields, reason) == offsetof(uiScrollData, code));
static_assert(offsetof(ScrollFields, value) == offsetof(uiScrollData, value));
static_assert(offsetof(ScrollFields, horizontal) == offsetof(uiScrollData, orientation));

// Per-bar state, in toolkit units rather than native ones. apply_values keeps minimum <= value and
// value + thumb <= maximum, except that the thumb is not counted while the scrollee is a text
// edit.
struct ScrollBar {
    InstanceHeader header;
    uint16_t flags;
    int16_t value, thumb, minimum, maximum, line, page;
    // A plain link to another view, not owned. Both ends must hear of a change, so set it through
    // apply_values, which sends the notices.
    uiView* scrollee;
};

// Declared ahead because the class record and the family below store their addresses, while
// several of the bodies in turn refer to the family.
uiView* create_slot(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus unset_slot(yvContext*, uiViewAttrs*);
win::LRESULT procedure(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
uiStatus init(yvContext*, void*, const void*);
win::DWORD style(const uiView*, const void*);
void after_subclass(yvContext*, uiView*, void*);
uiStatus apply(yvContext*, uiView*, void*, const void*);
void natural_size(yvContext*, uiView*, void*, int16_t*, int16_t*);
void after_create(yvContext*, uiView*, void*, const uiViewAttrs&);
bool event(yvContext*, uiView*, void*, uiEvent*);
bool message(uiView*, win::HWND, win::UINT, win::WPARAM, win::LPARAM, win::LRESULT*);

uiViewClass bar_class = {
    {const_cast<char*>("scrollbar"), 9, uiCharsetLiteral},
    nullptr,
    create_slot,
    set_slot,
    nullptr,
    unset_slot,
    event_slot,
    0,
    event_mask::keys,
    0,
    uiClassBuiltIn | uiClassNoResizeEvents | uiClassNoMapEvents,
};

// The hooks through which the shared control code reaches this control. The object's address also
// identifies it: is_scroll_bar compares pointers, so there must be just one.
const Family family = [] {
    Family f;
    f.view_class = &bar_class;
    f.native_class = "scrollbar";
    f.procedure = procedure;
    f.instance_size = sizeof(ScrollBar);
    f.generic_keep = generic_keep;
    f.notification_op = uiOpScroll;
    f.init = init;
    f.style = style;
    f.after_subclass = after_subclass;
    f.apply = apply;
    f.natural_size = natural_size;
    f.after_create = after_create;
    f.event = event;
    f.message = message;
    return f;
}();

uiView* create_slot(yvContext* context, uiViewClass*, uiView* parent, const uiViewAttrs* generic, void* attributes,
                    uint16_t kind) {
    return create(context, family, parent, generic, attributes, kind);
}

uiStatus unset_slot(yvContext* context, uiViewAttrs* attributes) {
    return unset(family, context, attributes);
}

win::LRESULT procedure(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
    return window_procedure(family, hwnd, msg, wparam, lparam);
}

// A null result means the view has no scroll-bar instance; the exported functions turn that into
// uiMissing.
ScrollBar* bar_of(uiView* view) {
    return static_cast<ScrollBar*>(instance_of(view, family));
}

bool scrollee_is_text_edit(const ScrollBar& bar) {
    const uiView* s = bar.scrollee;
    return s && s->view_class && s->view_class->name.text && std::strcmp(s->view_class->name.text, "tedit") == 0;
}

// Mirrors the value for a reversed bar, whose maximum lies at the native top or left. With range 0
// to 100 and thumb 20, value 0 gives native 80 and value 80 gives 0. The formula is its own
// inverse, and scroll_bar_action uses it to convert back.
int native_position(const ScrollBar& bar) {
    if (bar.flags & flag_reversed) return bar.minimum + bar.maximum - bar.thumb - bar.value;
    return bar.value;
}

// Brings the native control in line with the stored values. Pass range_changed whenever the thumb
// size or either limit may have changed, since the native range depends on all three.
void show_native(const uiView* view, const ScrollBar& bar, bool range_changed) {
    win::HWND hwnd = view->native_window;
    if (!hwnd) return;
    // A thumb that fills the range leaves nothing to scroll, so the control is disabled and its
    // old range and position stay. Growing the range or shrinking the thumb later passes
    // range_changed and refreshes both.
    if (bar.maximum - bar.minimum == bar.thumb) {
        win::EnableWindow(hwnd, win::FALSE);
        return;
    }
    if (view->flags & view_flag::enabled) win::EnableWindow(hwnd, win::TRUE);
    // The native range ends at the last value the thumb can start from: 0 to 100 with thumb 20
    // becomes 0 to 80. It is set before the position, which Windows holds within the current
    // range, and without a redraw because SetScrollPos redraws.
    if (range_changed) win::SetScrollRange(hwnd, win::SB_CTL, bar.minimum, bar.maximum - bar.thumb, win::FALSE);
    win::SetScrollPos(hwnd, win::SB_CTL, native_position(bar), win::TRUE);
}

// A null bar_view tells the scrollee that the bar lets go of it; otherwise the notice of the new
// link is queued. Only the queued form can return an error.
uiStatus tell_scrollee(yvContext* context, const ScrollBar& bar, uiView* scrollee, uiView* bar_view) {
    uiEvent event{};
    event.op = uiOpScrolleeChanged;
    event.data.scrollee.horizontal = (bar.flags & flag_horizontal) ? 1 : 0;
    event.data.scrollee.bar = bar_view;
    if (!bar_view) {
        // Letting go is told at once: the bar may be destroyed before a posted notice arrives (a window's bars
        // go before its content), and a scrollee that still knew it would reach into its freed record.
        event.target = scrollee;
        deliver_view_event(context, scrollee, &event);
        return uiOk;
    }
    return native::post_first(context, scrollee, event);
}

// Shared by creation and later changes. Value, thumb and range are merged with the current ones
// and tested as a set before any is stored, so a conflict leaves the bar as it was.
uiStatus apply_values(yvContext* context, uiView* view, ScrollBar& bar, const uiSbAttrs& a) {
    constexpr uint32_t values = uiSbThumbValue | uiSbThumbSize | uiSbRange;
    if (a.mask & values) {
        int16_t value = (a.mask & uiSbThumbValue) ? a.thumbvalue : bar.value;
        int16_t thumb = (a.mask & uiSbThumbSize) ? a.thumbsize : bar.thumb;
        int16_t minimum = (a.mask & uiSbRange) ? a.minimum : bar.minimum;
        int16_t maximum = (a.mask & uiSbRange) ? a.maximum : bar.maximum;
        // With range 0 to 100 and thumb 20, value 90 conflicts for an ordinary scrollee but is
        // accepted for a text edit. The scrollee examined is the one already linked, not one
        // arriving in the same call.
        int counted_thumb = scrollee_is_text_edit(bar) ? 0 : thumb;
        // The sum is formed in int, so 30000 + 10000 compares as 40000 instead of wrapping at 16
        // bits.
        if (value < minimum || value + counted_thumb > maximum) return uiConflicting;
        bar.value = value, bar.thumb = thumb, bar.minimum = minimum, bar.maximum = maximum;
    }
    if (a.mask & uiSbLineIncrement) bar.line = a.lineincrement;
    if (a.mask & uiSbPageIncrement) bar.page = a.pageincrement;
    if (a.mask & values) show_native(view, bar, a.mask & (uiSbThumbSize | uiSbRange));
    // Setting the same scrollee again sends nothing. On a real change the old scrollee is told
    // first, then the link moves, then the new one is told.
    if ((a.mask & uiSbScrollee) && a.scrollee != bar.scrollee) {
        if (bar.scrollee)
            if (uiStatus status = tell_scrollee(context, bar, bar.scrollee, nullptr)) return status;
        bar.scrollee = a.scrollee;
        if (bar.scrollee) return tell_scrollee(context, bar, bar.scrollee, view);
    }
    return uiOk;
}

// Sets only what differs from zero and ORs in the flags, so it relies on receiving a zeroed
// instance. It runs before style, which needs the direction.
uiStatus init(yvContext*, void* instance, const void* attributes) {
    auto& bar = *static_cast<ScrollBar*>(instance);
    bar.maximum = default_maximum;
    bar.line = 1;
    if (const auto* a = static_cast<const uiSbAttrs*>(attributes)) {
        if ((a->mask & uiSbHorizontal) && a->horizontal) bar.flags |= flag_horizontal;
        if ((a->mask & uiSbReverseDir) && a->reversedir) bar.flags |= flag_reversed;
    }
    return uiOk;
}

win::DWORD style(const uiView*, const void* instance) {
    const auto& bar = *static_cast<const ScrollBar*>(instance);
    win::DWORD style = win::WS_CLIPCHILDREN;
    // SBS_HORZ is zero, so a horizontal bar needs no bit of its own.
    if (!(bar.flags & flag_horizontal)) style |= win::SBS_VERT;
    return style;
}

void after_subclass(yvContext*, uiView* view, void* instance) {
    // Bars are reached with the mouse; only a generic record that asks for it makes one navigable.
    view->flags &= ~view_flag::navigable;
    // A new native scroll-bar control starts with an empty range, so the range must be pushed
    // along with the position.
    show_native(view, *static_cast<ScrollBar*>(instance), true);
}

uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes) {
    if (!attributes) return uiOk;
    // Works on a copy so that clearing bits does not alter the caller's record.
    uiSbAttrs a = *static_cast<const uiSbAttrs*>(attributes);
    a.mask &= ~creation_only;
    return apply_values(context, view, *static_cast<ScrollBar*>(instance), a);
}

// The length leaves room for two arrows and three thumbs. If the metrics are all 17 pixels, that
// is 3 * 17 + 2 * 17 = 85 long and 17 thick.
void natural_size(yvContext*, uiView*, void* instance, int16_t* width, int16_t* height) {
    const auto& bar = *static_cast<const ScrollBar*>(instance);
    auto metric = [](int index) { return win::GetSystemMetrics(index); };
    if (bar.flags & flag_horizontal) {
        *width = static_cast<int16_t>(3 * metric(win::SM_CXHTHUMB) + 2 * metric(win::SM_CXHSCROLL));
        *height = static_cast<int16_t>(metric(win::SM_CYHSCROLL));
    } else {
        *width = static_cast<int16_t>(metric(win::SM_CXVSCROLL));
        *height = static_cast<int16_t>(3 * metric(win::SM_CYVTHUMB) + 2 * metric(win::SM_CYVSCROLL));
    }
}

void after_create(yvContext* context, uiView* view, void* instance, const uiViewAttrs& generic) {
    // The generic attributes may have enabled the native window; a full thumb keeps it disabled.
    show_native(view, *static_cast<ScrollBar*>(instance), false);
    if (generic.mask & uiVwBgColor) return;
    // Without a background of its own a bar takes the system's scroll-bar colour.
    win::COLORREF system = win::GetSysColor(win::COLOR_SCROLLBAR);
    // Widens an 8-bit colour component to 16 bits by shifting: 0xC8 becomes 0xC800.
    auto wide = [](win::BYTE component) { return static_cast<uint16_t>(component << 8); };
    int32_t cell = _UIWNFC(context, view->window, wide(win::GetRValue(system)), wide(win::GetGValue(system)),
                           wide(win::GetBValue(system)));
    // The colour is optional: without a cell the bar keeps the background it has, and creation
    // goes on.
    if (cell < 0) return;
    uiViewAttrs background{};
    background.mask = uiVwBgColor;
    background.bgcolor = static_cast<uint32_t>(cell);
    _UIVRS(context, view, &background, nullptr);
}

// The value is a parameter because a proposed value differs from bar.value until the bar has
// handled the event.
uiEvent scroll_event(const ScrollBar& bar, int16_t value, uint16_t reason) {
    uiEvent event{};
    event.op = uiOpScroll;
    auto& scroll = event.data.scroll;
    scroll.horizontal = (bar.flags & flag_horizontal) ? 1 : 0;
    scroll.minimum = bar.minimum;
    scroll.maximum = bar.maximum;
    scroll.value = value;
    scroll.thumbsize = bar.thumb;
    scroll.reason = reason;
    return event;
}

uiStatus answer_get(uiView* view, const ScrollBar& bar, uiScrollValues* v) {
    if (!v) return uiMissing;
    if (v->mask & uiSvValue) v->value = bar.value;
    if (v->mask & uiSvThumbSize) v->thumbsize = bar.thumb;
    if (v->mask & uiSvRange) v->minimum = bar.minimum, v->maximum = bar.maximum;
    if (v->mask & uiSvLineIncrement) v->lineincrement = bar.line;
    if (v->mask & uiSvPageIncrement) v->pageincrement = bar.page;
    if (v->mask & uiSvView) v->view = bar.scrollee;
    (void)view;
    return uiOk;
}

uiStatus answer_set(yvContext* context, uiView* view, const uiScrollValues* v) {
    if (!v) return uiMissing;
    uiSbAttrs a{};
    // These three bits are passed through unchanged, so they must have the same values in both
    // mask sets; the other bits are translated one by one. Fields are copied regardless, as the
    // mask decides which ones count.
    a.mask = v->mask & (uiSvValue | uiSvThumbSize | uiSvRange);
    if (v->mask & uiSvLineIncrement) a.mask |= uiSbLineIncrement;
    if (v->mask & uiSvPageIncrement) a.mask |= uiSbPageIncrement;
    if (v->mask & uiSvView) a.mask |= uiSbScrollee;
    a.thumbvalue = v->value, a.thumbsize = v->thumbsize, a.minimum = v->minimum, a.maximum = v->maximum;
    a.lineincrement = v->lineincrement, a.pageincrement = v->pageincrement, a.scrollee = v->view;
    return _UISBS(context, view, &a);
}

bool event(yvContext* context, uiView* view, void* instance, uiEvent* e) {
    auto& bar = *static_cast<ScrollBar*>(instance);
    switch (e->op) {
        case uiOpScroll:
            // A bar whose input goes to the application only leaves its value to the application.
            if (view->eventmode == uiEventModeCallback) break;
            // A user action takes effect here, not in scroll_bar_action, which only proposes a
            // value. Storing it before the callback lets the application read the new value from
            // the bar.
            bar.value = e->data.scroll.value;
            // During a drag the native control moves the thumb itself, so its position is set only
            // for the other reasons.
            if (e->data.scroll.reason != uiScrollDragging && view->native_window)
                win::SetScrollPos(view->native_window, win::SB_CTL, native_position(bar), win::TRUE);
            _UIEZCALLVWINSTANCE(context, e, view);
            return true;
        case uiOpKey:
            if (e->data.key.code >= navigation_first && e->data.key.code <= navigation_last &&
                !(e->data.key.modifiers & uiModAlt) && view->native_window) {
                // The key goes straight to the native procedure, which answers by sending its
                // parent a scroll message, so keys and mouse end in the same scroll handling.
                // Combinations with Alt are left unconsumed.
                win::CallWindowProc(view->native_procedure ? view->native_procedure : family.native_procedure,
                                    view->native_window, win::WM_KEYDOWN, e->data.key.code, 0);
                e->data.key.consumed = 1;
            }
            return true;
        case uiOpScrollGet:
            e->data.request.answered =
                static_cast<uint16_t>(answer_get(view, bar, static_cast<uiScrollValues*>(e->data.request.record)));
            return true;
        case uiOpScrollSet:
            e->data.request.answered = static_cast<uint16_t>(
                answer_set(context, view, static_cast<const uiScrollValues*>(e->data.request.record)));
            return true;
        case uiOpScrollNotify:
            e->data.request.answered = static_cast<uint16_t>(_UISBN(context, view));
            return true;
        case uiOpViewDestroy:
            // The application hears of the destruction while the bar still has its scrollee. The
            // link is then cleared before the scrollee is told, so a handler that asks the bar
            // finds none. Freeing comes last because `bar` lives in the view's instance.
            _UIEZCALLVWINSTANCE(context, e, view);
            if (bar.scrollee) {
                uiView* scrollee = bar.scrollee;
                bar.scrollee = nullptr;
                tell_scrollee(context, bar, scrollee, nullptr);
            }
            _UIVWZFREE(context, view, 1);
            return true;
        default:
            break;
    }
    return false;
}

bool message(uiView*, win::HWND, win::UINT msg, win::WPARAM, win::LPARAM, win::LRESULT*) {
    // A drag can be cancelled without an SB_ENDSCROLL, which would leave the pointer confined to
    // the bar.
    if (msg == win::WM_CANCELMODE) win::ClipCursor(nullptr);
    return false;
}

// Keeps the pointer inside the bar's screen rectangle during a thumb drag. The clip applies to the
// whole desktop, so SB_ENDSCROLL and WM_CANCELMODE must both lift it.
void confine_cursor(const uiView* bar) {
    win::RECT rect{};
    if (win::GetWindowRect(bar->native_window, &rect)) win::ClipCursor(&rect);
}

}  // namespace

bool is_scroll_bar(const uiView* view) {
    return family_of(view) == &family;
}

// Turns a native scroll code into a proposed value and reason, clamps the value, and delivers the
// event to the bar and then the scrollee. `native` matters only for the two thumb codes. An event
// goes out even when clamping leaves the value unchanged.
void scroll_bar_action(yvContext* context, uiView* view, win::UINT code, int native) {
    ScrollBar* found = bar_of(view);
    App* app = app_of(context);
    if (!found || !app || code > win::SB_ENDSCROLL) return;
    ScrollBar& bar = *found;
    if (code == win::SB_ENDSCROLL) {
        win::ClipCursor(nullptr);
        return;
    }
    const bool reversed = bar.flags & flag_reversed;
    const int v = bar.value, end = bar.maximum - bar.thumb;
    const int from_native = reversed ? bar.minimum + bar.maximum - bar.thumb - native : native;
    int value = v;
    uint16_t reason = uiScrollFinal;
    // `down` names the arrow or shaft half that was hit; a reversed bar grows the other way.
    auto step = [&](int amount, bool down, uint16_t grow_reason, uint16_t shrink_reason) {
        bool grows = down != reversed;
        value = v + (grows ? amount : -amount);
        reason = grows ? grow_reason : shrink_reason;
    };
    switch (code) {
        case win::SB_LINEUP:
            step(bar.line, false, uiScrollLineForward, uiScrollLineBack);
            break;
        case win::SB_LINEDOWN:
            step(bar.line, true, uiScrollLineForward, uiScrollLineBack);
            break;
        case win::SB_PAGEUP:
            step(bar.page, false, uiScrollPageForward, uiScrollPageBack);
            break;
        case win::SB_PAGEDOWN:
            step(bar.page, true, uiScrollPageForward, uiScrollPageBack);
            break;
        case win::SB_THUMBPOSITION:
            value = from_native, reason = uiScrollFinal;
            break;
        case win::SB_THUMBTRACK:
            value = from_native, reason = uiScrollDragging;
            confine_cursor(view);
            break;
        case win::SB_TOP:
            // The native top is the high end of a reversed bar, and the highest value is `end`,
            // which leaves room for the thumb.
            value = reversed ? end : bar.minimum;
            reason = reversed ? uiScrollToMaximum : uiScrollToMinimum;
            break;
        case win::SB_BOTTOM:
            value = reversed ? bar.minimum : end;
            reason = reversed ? uiScrollToMinimum : uiScrollToMaximum;
            break;
        default:
            return;
    }
    // Clamped in int before narrowing: with end 80, value 75 and page 10, the step to 85 becomes
    // 80. The minimum is applied last and so wins if the thumb is larger than the range.
    value = std::max<int>(std::min(value, end), bar.minimum);
    uiEvent event = scroll_event(bar, static_cast<int16_t>(value), reason);
    // Taken before delivery because handlers may relink or destroy the bar; `bar` is not read
    // after the first delivery.
    uiView* scrollee = bar.scrollee;
    // Both deliveries share one repaint at the end. A nested call finds the flag already set and
    // leaves both the flag and the repaint to the outer one.
    bool batching = app->flags & app_flag::repaints_batched;
    app->flags |= app_flag::repaints_batched;
    event.target = view;
    deliver_view_event(context, view, &event);
    // Handlers of the first delivery may have destroyed the scrollee, so it is checked again
    // before use.
    if (scrollee && !_UIVWID(context, scrollee)) {
        // Copied after the bar's delivery, so whatever its handlers changed in the event reaches
        // the scrollee too.
        uiEvent copy = event;
        copy.target = scrollee;
        deliver_view_event(context, scrollee, &copy);
    }
    if (!batching) {
        app->flags &= ~app_flag::repaints_batched;
        repaint_damaged(context);
    }
}

}  // namespace viewkit::controls

using namespace viewkit;
using namespace viewkit::controls;

VIEWKIT_API uiView* _UISBC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiSbAttrs* bar_attributes) {
    return _UIVWC(context, &bar_class, parent, attributes, bar_attributes);
}

VIEWKIT_API uiViewClass* _UISBVC(yvContext*) {
    return &bar_class;
}

// The mask selects which fields are filled in; the rest of the record is left alone.
VIEWKIT_API uiStatus _UISBG(yvContext*, uiView* view, uiSbAttrs* a) {
    ScrollBar* bar = bar_of(view);
    if (!bar || !a) return uiMissing;
    if (a->mask & uiSbThumbValue) a->thumbvalue = bar->value;
    if (a->mask & uiSbThumbSize) a->thumbsize = bar->thumb;
    if (a->mask & uiSbRange) a->minimum = bar->minimum, a->maximum = bar->maximum;
    if (a->mask & uiSbHorizontal) a->horizontal = (bar->flags & flag_horizontal) ? 1 : 0;
    if (a->mask & uiSbReverseDir) a->reversedir = (bar->flags & flag_reversed) ? 1 : 0;
    if (a->mask & uiSbLineIncrement) a->lineincrement = bar->line;
    if (a->mask & uiSbPageIncrement) a->pageincrement = bar->page;
    if (a->mask & uiSbScrollee) a->scrollee = bar->scrollee;
    return uiOk;
}

// Nothing to release: _UISBG fills the record with plain values and a borrowed scrollee pointer.
VIEWKIT_API void _UISBF(yvContext*, uiSbAttrs*) {}

VIEWKIT_API uiStatus _UISBS(yvContext* context, uiView* view, uiSbAttrs* a) {
    ScrollBar* bar = bar_of(view);
    if (!bar || !a) return uiMissing;
    // One creation-only bit refuses the whole call, before any other attribute is applied.
    if (a->mask & creation_only) return uiCreationOnly;
    return apply_values(context, view, *bar, *a);
}

// Trims the record's mask to its low eight bits in place and returns the result, so 0x1FF becomes
// 0xFF.
VIEWKIT_API uint16_t _UISBU(yvContext*, uiSbAttrs* a) {
    if (!a) return 0;
    a->mask &= 0xFF;
    return static_cast<uint16_t>(a->mask);
}

// Announces the current value as a final scroll without changing it. Both events are queued with
// the value as it is now, and if the bar's post fails the scrollee gets none.
VIEWKIT_API uiStatus _UISBN(yvContext* context, uiView* view) {
    ScrollBar* bar = bar_of(view);
    if (!bar) return uiMissing;
    uiEvent event = scroll_event(*bar, bar->value, uiScrollFinal);
    if (uiStatus status = native::post_first(context, view, event)) return status;
    if (!bar->scrollee) return uiOk;
    return native::post_first(context, bar->scrollee, event);
}
