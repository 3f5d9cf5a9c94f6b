// The drawn view: a native window of the toolkit's own class whose contents the application draws on draw
// and expose events. It hosts windowless children and hands them the pointer by hit-testing. An autoscrolled
// one keeps its tied scroll bars in step with its canvas, its size and its scroll origin, and follows them.
#include <algorithm>

#include "../views/internal.h"
#include "../windows/window_internal.h"
#include "control_pattern.h"
#include "native_views.h"

namespace viewkit::controls {
namespace {

// Builds a view class on the toolkit's shared control code: the family table hands that code the
// hooks below, and the window procedure brings native messages back through them. The Drawn record
// holds the canvas size and the tied bars, while the origin lives in the view record. A scroll
// event moves the origin; a resize or a new canvas size corrects the origin first and then
// refreshes the bars, because the bar values are computed from it. The exported calls at the end
// read and change the same record.
constexpr const char* window_class = "vkit_drawn";
constexpr uint32_t generic_keep = 0xFDFFFEFF;  // no mnemonic or baseline
// Takes effect in init alone; _UIDNS turns down a request with this bit before it changes
// anything.
constexpr uint32_t creation_only = uiDnAutoScrolled;
constexpr uint16_t child_policy = 3;
constexpr int16_t toolbar_thickness = 30, status_bar_height = 20;
constexpr uint32_t settable_mask = 0x1F;

// The two bars are borrowed: uiOpScrolleeChanged sets or clears them, and destruction unties them.
// A canvas_width of 0 means that no canvas width was given, which after_create tests for. Both
// switches are stored as 0 or 1.
struct Drawn {
    InstanceHeader header;
    uint16_t autoscrolled, slowdraw;
    int16_t canvas_height, canvas_width;
    uiView* vertical_bar;
    uiView* horizontal_bar;
};

uiView* create_slot(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus set(yvContext*, uiView*, void*, const uiViewAttrs*);
uiStatus unset_slot(yvContext*, uiViewAttrs*);
win::LRESULT procedure(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
uiStatus init(yvContext*, void*, const void*);
void prepare(const void*, uiViewAttrs*);
win::DWORD style(const uiView*, const void*);
uiStatus apply(yvContext*, uiView*, void*, const void*);
void natural_size(yvContext*, uiView*, void*, int16_t*, int16_t*);
void after_create(yvContext*, uiView*, void*, const uiViewAttrs&);
bool event(yvContext*, uiView*, void*, uiEvent*);
bool message(uiView*, win::HWND, win::UINT, win::WPARAM, win::LPARAM, win::LRESULT*);

// The 5 is the length of "drawn" and must change with it. uiClassClient makes the mouse code
// capture the pointer on a left or middle press whatever the view's event mode.
uiViewClass drawn_class = {
    {const_cast<char*>("drawn"), 5, uiCharsetLiteral},
    nullptr,
    create_slot,
    set,
    nullptr,
    unset_slot,
    event_slot,
    child_policy,
    event_mask::all,
    0,
    uiClassBuiltIn | uiClassClipsChildren | uiClassScrollsHorizontally | uiClassScrollsVertically |
        uiClassGetsActivation | uiClassClient,
};

const Family family = [] {
    Family f;
    f.view_class = &drawn_class;
    f.native_class = window_class;
    f.procedure = procedure;
    f.instance_size = sizeof(Drawn);
    f.generic_keep = generic_keep;
    f.init = init;
    f.prepare = prepare;
    f.style = style;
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

Drawn* drawn_of(uiView* view) {
    return static_cast<Drawn*>(instance_of(view, family));
}

// A failed registration is not remembered, so the next view created tries again; init reports the
// failure as uiSystemCallFailed.
bool register_window_class() {
    static bool registered = false;
    if (!registered) registered = native::register_view_window_class(window_class, procedure, true);
    return registered;
}

// Both edges together: a border of 1 gives 2, so a bordered view 200 wide has an inner width of
// 198.
int16_t border_of(const uiView* view) {
    return (view->flags & view_flag::bordered) ? static_cast<int16_t>(2 * view->border_width) : int16_t{0};
}

int16_t inner_width(const uiView* view) {
    return static_cast<int16_t>(view->width - border_of(view));
}
int16_t inner_height(const uiView* view) {
    return static_cast<int16_t>(view->height - border_of(view));
}

// Sends just the canvas origin through the generic attribute path and leaves the bars alone, so a
// caller whose bars must follow calls update_bars afterwards. It posts no changed event either,
// since that is done in set.
uiStatus move_origin(yvContext* context, uiView* view, int16_t x, int16_t y) {
    if (x == view->canvas_x && y == view->canvas_y) return uiOk;
    uiViewAttrs origin{};
    origin.mask = uiVwCanvas;
    origin.canvasx = x;
    origin.canvasy = y;
    return apply_generic(context, view, family, origin);
}

/// Keeps the canvas covering the window: an origin that shows space beyond the canvas is moved back.
void correct_origin(yvContext* context, uiView* view, const Drawn& drawn) {
    // Origins go negative as the canvas scrolls. With an inner width of 200 and a canvas of 500,
    // dx is -300, the furthest the canvas may move left; an x of -350 would show 50 pixels past
    // its end and becomes -300. With a canvas of 100, dx is 100 and x becomes 0.
    const int iw = inner_width(view), ih = inner_height(view);
    const int dx = iw - drawn.canvas_width, dy = ih - drawn.canvas_height;
    int x = view->canvas_x, y = view->canvas_y;
    if (x >= dx && y >= dy) return;
    if (iw - x > drawn.canvas_width) x = dx > 0 ? 0 : dx;
    if (ih - y > drawn.canvas_height) y = dy > 0 ? 0 : dy;
    move_origin(context, view, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void update_bar(yvContext* context, uiView* bar, int16_t window_extent, int16_t canvas_extent, int16_t origin) {
    // The bar is kept as a bare pointer, so it is put to _UIVWID first; a nonzero answer leaves it
    // untouched.
    if (!bar || _UIVWID(context, bar)) return;
    uiScrollValues values{};
    values.mask = uiSvValue | uiSvThumbSize | uiSvRange | uiSvPageIncrement;
    values.thumbsize = values.pageincrement = window_extent;
    values.minimum = 0;
    // The range is at least as long as the thumb, so a canvas smaller than the window gives a
    // value of 0 at origin 0. With a window of 200, a canvas of 500 and an origin of -300, the
    // maximum is 500 and the value min(300, 300) = 300. The value needs the maximum, so this line
    // comes first.
    values.maximum = std::max(canvas_extent, window_extent);
    values.value = static_cast<int16_t>(std::min(-origin, values.maximum - window_extent));
    _UIVWSRS(context, bar, &values);
}

void update_bars(yvContext* context, uiView* view, const Drawn& drawn) {
    update_bar(context, drawn.vertical_bar, inner_height(view), drawn.canvas_height, view->canvas_y);
    update_bar(context, drawn.horizontal_bar, inner_width(view), drawn.canvas_width, view->canvas_x);
}

void release_bar(yvContext* context, uiView* bar) {
    if (!bar || _UIVWID(context, bar)) return;
    uiScrollValues values{};
    // The view field stays null from the zeroed record, so naming it in the mask unties the bar
    // from this view.
    values.mask = uiSvView;
    _UIVWSRS(context, bar, &values);
}

uiStatus init(yvContext*, void* instance, const void* attributes) {
    // Must succeed before the native window is created, as Windows creates windows of registered
    // classes only.
    if (!register_window_class()) return uiSystemCallFailed;
    auto& drawn = *static_cast<Drawn*>(instance);
    if (const auto* a = static_cast<const uiDnAttrs*>(attributes); a && (a->mask & uiDnAutoScrolled))
        drawn.autoscrolled = a->autoscrolled ? 1 : 0;
    return uiOk;
}

void prepare(const void* attributes, uiViewAttrs* generic) {
    const auto* a = static_cast<const uiDnAttrs*>(attributes);
    // An autoscrolled view gets a movable canvas even when the caller's attributes say otherwise,
    // because its scrolling works by moving the origin.
    if (a && (a->mask & uiDnAutoScrolled) && a->autoscrolled) {
        generic->mask |= uiVwCanvasMovable;
        generic->canvasmovable = 1;
    }
}

win::DWORD style(const uiView* view, const void*) {
    win::DWORD style = win::WS_CLIPCHILDREN;
    // A bordered frame bar gets no native border, since its window draws the frame round it and
    // place insets the bar to fit.
    if ((view->flags & view_flag::bordered) && !(view->flags & view_flag::frame_bar)) style |= win::WS_BORDER;
    return style;
}

uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes) {
    if (!attributes) return uiOk;
    auto& drawn = *static_cast<Drawn*>(instance);
    const auto& a = *static_cast<const uiDnAttrs*>(attributes);
    if (a.mask & uiDnSlowDraw) drawn.slowdraw = a.slowdraw ? 1 : 0;
    if (a.mask & uiDnCanvasSize) {
        drawn.canvas_width = a.canvaswd;
        drawn.canvas_height = a.canvasht;
        // The origin is corrected before the bars are updated, so that they show the origin that
        // finally holds. Without autoscrolling the size is just stored and the application looks
        // after origin and bars.
        if (drawn.autoscrolled) {
            correct_origin(context, view, drawn);
            update_bars(context, view, drawn);
        }
    }
    return uiOk;
}

void natural_size(yvContext*, uiView* view, void*, int16_t* width, int16_t* height) {
    // Starts from the whole window and then fixes the thickness by kind: a vertical frame bar in a
    // 640 by 480 window becomes 30 by 480 before docked_size adjusts it. Without a window the
    // caller's values stand.
    if (view->window) *width = view->window->width, *height = view->window->height;
    if (view->kind == uiKindVerticalFrameBar) *width = toolbar_thickness;
    if (view->kind == uiKindHorizontalFrameBar) *height = toolbar_thickness;
    if (view->kind == uiKindStatusBar) *height = status_bar_height;
    docked_size(view, width, height);
}

void after_create(yvContext*, uiView* view, void* instance, const uiViewAttrs& generic) {
    const auto& drawn = *static_cast<Drawn*>(instance);
    // A right-to-left canvas starts at its right edge.
    // Nothing is drawn yet, so the origin and the one it moves from are mirrored alike, whether or not the
    // canvas moves, and no pixels move.
    if (view->direction != uiOrderRightToLeft || drawn.canvas_width == 0 || (generic.mask & uiVwCanvas)) return;
    auto mirrored = [&](int16_t x) {
        return static_cast<int16_t>(view->width - drawn.canvas_width - x - border_of(view) - 1);
    };
    view->canvas_x = mirrored(view->canvas_x);
    view->previous_canvas_x = mirrored(view->previous_canvas_x);
    // The children moved with the origin, so the region they cover has to be worked out again.
    if (view->first_child) view->flags |= view_flag::covered_stale;
}

uiStatus set(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    auto* drawn = static_cast<Drawn*>(instance);
    if (!view || !drawn || !attributes) return uiMissing;
    // Taken before the generic change, so that the tests below can tell whether origin, inner size
    // or direction really changed.
    const int16_t x = view->canvas_x, y = view->canvas_y, w = inner_width(view), h = inner_height(view);
    const uint16_t direction = view->direction;
    if (uiStatus status = apply_generic(context, view, family, *attributes)) return status;
    // A canvas that turns to the other reading order keeps its place from the other edge.
    if (view->direction != direction && (view->flags & view_flag::canvas_movable)) {
        // In an unbordered view 200 wide with a canvas of 500, an x of -100 hides 100 pixels on
        // the left and 200 on the right; 200 - 500 + 100 = -200 swaps the two. The same sum turns
        // -200 back into -100.
        const int mirrored = view->width - drawn->canvas_width - view->canvas_x - border_of(view);
        move_origin(context, view, static_cast<int16_t>(mirrored), view->canvas_y);
    }
    if (drawn->autoscrolled &&
        (x != view->canvas_x || y != view->canvas_y || w != inner_width(view) || h != inner_height(view)))
        update_bars(context, view, *drawn);
    uiEvent changed{};
    changed.op = uiOpDrawnChanged;
    changed.data.changed.mask = attributes->mask;
    return native::post_first(context, view, changed);
}

// A right-button press is not in the list, so event hands it straight to the application's
// callback.
bool is_pointer_op(uint16_t op) {
    return op == uiOpPointerEnter || op == uiOpPointerLeave || op == uiOpButtonPress || op == uiOpButtonRelease ||
           op == uiOpPointerMotion;
}

// A case that breaks out goes on to the application's callback at the end; one that returns has
// dealt with the event completely.
bool event(yvContext* context, uiView* view, void* instance, uiEvent* e) {
    auto& drawn = *static_cast<Drawn*>(instance);
    switch (e->op) {
        case uiOpViewDestroy: {
            // The application hears of the destruction first, while the instance is still whole.
            // The bar fields are emptied before the bars are released, so that code reached from
            // there finds no bar here, and the view is freed last because nothing may touch it or
            // the instance afterwards.
            _UIEZCALLVWINSTANCE(context, e, view);
            uiView* bars[] = {drawn.vertical_bar, drawn.horizontal_bar};
            drawn.vertical_bar = drawn.horizontal_bar = nullptr;
            for (uiView* bar : bars) release_bar(context, bar);
            _UIVWZFREE(context, view, 1);
            return true;
        }
        case uiOpKey:
            return true;  // the core hands it to the callback
        case uiOpResize:
            if (drawn.autoscrolled) {
                // Growing can uncover space past the canvas: with a canvas of 500 at -300,
                // widening from 200 to 250 moves the origin to -250.
                correct_origin(context, view, drawn);
                update_bars(context, view, drawn);
            }
            break;
        case uiOpGeometryRequest:
            if (auto* g = static_cast<uiViewGeometry*>(e->data.request.record)) {
                // Both pairs are preset to the present size, and the callback that follows can
                // still overwrite them.
                g->answer[0] = g->answer[2] = view->width;
                g->answer[1] = g->answer[3] = view->height;
            }
            break;
        case uiOpScrolleeChanged:
            (e->data.scrollee.horizontal ? drawn.horizontal_bar : drawn.vertical_bar) = e->data.scrollee.bar;
            // An autoscrolled view keeps this event to itself and brings a newly tied bar up to
            // date at once; otherwise the application gets it.
            if (drawn.autoscrolled) {
                if (e->data.scrollee.bar) update_bars(context, view, drawn);
                return true;
            }
            break;
        case uiOpScroll:
            // With slowdraw the canvas stays put while the thumb is dragged and moves on the next
            // scroll event with another reason. The application gets the event either way.
            if (drawn.autoscrolled && !(drawn.slowdraw && e->data.scroll.reason == uiScrollDragging)) {
                auto origin = static_cast<int16_t>(-e->data.scroll.value);
                if (e->data.scroll.horizontal)
                    move_origin(context, view, origin, view->canvas_y);
                else
                    move_origin(context, view, view->canvas_x, origin);
            }
            break;
        default:
            if (is_pointer_op(e->op)) {
                _UIVRCEP(context, view, e, 0);
                return true;
            }
            break;
    }
    _UIEZCALLVWINSTANCE(context, e, view);
    return true;
}

bool message(uiView* view, win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam,
             win::LRESULT* result) {
    // Returning false leaves the message to the shared window procedure, as happens for a view
    // without an instance of this family.
    Drawn* drawn = drawn_of(view);
    if (!drawn) return false;
    yvContext* context = view->context;
    *result = 0;
    switch (msg) {
        case win::WM_PAINT:
            // Windows repeats WM_PAINT while an update region remains, so a failed paint still has
            // to validate the window.
            if (!paint_native_view(context, view, hwnd)) win::ValidateRect(hwnd, nullptr);
            return true;
        case win::WM_ERASEBKGND:
            *result = erase_native_background(context, view, hwnd) ? 1 : 0;
            return true;
        case win::WM_CANCELMODE:
            if (win::GetCapture() == hwnd) win::ReleaseCapture();
            return true;
        case win::WM_SETCURSOR:
            // client_mouse sets this flag when the pointer is over an enabled child that is not
            // callback-only. The child has no window to choose a cursor, so this window does it,
            // with the I-beam when no other cursor applies.
            if (!view->pointer_over_child) return false;
            if (!native::set_cursor(context, view->window))
                win::SetCursor(win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_IBEAM)));
            *result = 1;
            return true;
        default:
            break;
    }
    if (msg >= win::WM_NCLBUTTONDOWN && msg <= win::WM_NCMBUTTONDBLCLK) {
        win::POINT point = win::MAKEPOINT(lparam);
        // Non-client messages carry screen coordinates, whereas mouse_event expects client ones.
        // The message counts as handled only if its event was posted; otherwise the native
        // handling of borders and scroll bars goes on.
        win::ScreenToClient(hwnd, &point);
        uiEvent e{};
        if (!native::mouse_event(context, msg, wparam, point, view, &e)) return false;
        return native::post_late(context, view, e) == uiOk;
    }
    if (msg >= win::WM_MOUSEFIRST && msg <= win::WM_MBUTTONDBLCLK) {
        native::client_mouse(view, msg, wparam, lparam, true);
        return true;
    }
    return false;
}

}  // namespace
}  // namespace viewkit::controls

using namespace viewkit;
using namespace viewkit::controls;

VIEWKIT_API uiView* _UIDNC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiDnAttrs* drawn_attributes) {
    return _UIVWC(context, &drawn_class, parent, attributes, drawn_attributes);
}

VIEWKIT_API uiViewClass* _UIDNVC(yvContext*) {
    return &drawn_class;
}

VIEWKIT_API uiStatus _UIDNG(yvContext*, uiView* view, uiDnAttrs* a) {
    Drawn* drawn = drawn_of(view);
    if (!drawn || !a) return uiMissing;
    // The mask on entry chooses what is filled in; fields whose bits are clear keep the caller's
    // values.
    if (a->mask & uiDnAutoScrolled) a->autoscrolled = drawn->autoscrolled;
    if (a->mask & uiDnSlowDraw) a->slowdraw = drawn->slowdraw;
    if (a->mask & uiDnHorizontalBar) a->horizontal_bar = drawn->horizontal_bar;
    if (a->mask & uiDnVerticalBar) a->vertical_bar = drawn->vertical_bar;
    if (a->mask & uiDnCanvasSize) a->canvaswd = drawn->canvas_width, a->canvasht = drawn->canvas_height;
    return uiOk;
}

// Nothing to free, as _UIDNG fills the record with numbers and borrowed view pointers.
VIEWKIT_API void _UIDNF(yvContext*, uiDnAttrs*) {}

VIEWKIT_API uiStatus _UIDNS(yvContext* context, uiView* view, uiDnAttrs* a) {
    Drawn* drawn = drawn_of(view);
    if (!drawn || !a) return uiMissing;
    // Checked before apply, so a request that mixes this bit with settable ones changes nothing.
    if (a->mask & creation_only) return uiCreationOnly;
    return apply(context, view, drawn, a);
}

VIEWKIT_API uint16_t _UIDNU(yvContext*, uiDnAttrs* a) {
    if (!a) return 0;
    a->mask &= settable_mask;
    return static_cast<uint16_t>(a->mask);
}
