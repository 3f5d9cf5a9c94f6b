// The view tree: records, their links, two-phase destruction, mapping, the generic attributes and the
// synchronous requests.
#include <cstring>

#include <platform/window/api.h>

#include "../controls/native_views.h"
#include "../fields/display_field.h"
#include "../fonts/font_objects.h"
#include "../graphics/graphics_state.h"
#include "../windows/window_internal.h"
#include "app.h"
#include "objects.h"
#include "strings.h"

namespace viewkit {

namespace {

constexpr uint32_t unsettable = 0x04A80000;  // border width, viewport, mapped, device attribute
constexpr uint16_t settable_extensions = uiVwExtMapRequest | uiVwExtDirection | uiVwExtDefaultKeys;
constexpr uint32_t request_drops_linked_view = 0x20;

bool is_special_kind(uint16_t kind) {
    return kind != uiKindPlain;
}

bool is_frame_bar_kind(uint16_t kind) {
    return kind == uiKindVerticalFrameBar || kind == uiKindHorizontalFrameBar || kind == uiKindStatusBar;
}

/// A toolbar or status bar laid out inside its window (not one floating in a window of its own).
bool is_docked_frame_bar(const uiView* view) {
    return is_frame_bar_kind(view->kind) && !(view->flags & view_flag::separate_window);
}

/// A frame bar is being made right below a window's top view.
bool creating_frame_bar(yvContext* context, const uiView* parent) {
    App* app = app_of(context);
    return app && is_frame_bar_kind(app->pending_node_kind) && parent && parent->window &&
           parent == parent->window->top_view;
}

/// Where a window keeps its view of a node kind; -1 for plain views.
int kind_slot(uint16_t kind) {
    switch (kind) {
        case uiKindContent:
            return 0;
        case uiKindVerticalScrollBar:
            return 1;
        case uiKindHorizontalScrollBar:
            return 2;
        case uiKindVerticalFrameBar:
            return 3;
        case uiKindHorizontalFrameBar:
            return 4;
        case uiKindStatusBar:
            return 5;
        default:
            return -1;
    }
}

constexpr int16_t toolbar_breadth = 30, status_bar_height = 20;

/// The size of a new view given none: as large as its window, except that a toolbar is 30 pixels across
/// and a status bar 20 high.
void default_size(const uiView* view, uiViewAttrs* attributes) {
    attributes->mask |= uiVwOuterSize;
    attributes->outerwd = view->window->width;
    attributes->outerht = view->window->height;
    if (view->kind == uiKindVerticalFrameBar) attributes->outerwd = toolbar_breadth;
    if (view->kind == uiKindHorizontalFrameBar) attributes->outerht = toolbar_breadth;
    if (view->kind == uiKindStatusBar) attributes->outerht = status_bar_height;
    docked_size(view, &attributes->outerwd, &attributes->outerht);
}

/// The window's content moves round a frame bar that came, went or changed its size.
void lay_out_around(yvContext* context, const uiView* view) {
    App* app = app_of(context);
    if (app && view->window && (view->flags & view_flag::created) && app->laying_out != view->window)
        _UIWNZADJUSTAPISIZE(context, view->window);
}

void link_last(uiView* parent, uiView* view) {
    view->parent = parent;
    view->previous_sibling = parent->last_child;
    view->next_sibling = nullptr;
    (parent->last_child ? parent->last_child->next_sibling : parent->first_child) = view;
    parent->last_child = view;
}

void unlink(uiView* view) {
    uiView* parent = view->parent;
    if (!parent) return;
    parent->flags |= view_flag::covered_stale;
    (view->previous_sibling ? view->previous_sibling->next_sibling : parent->first_child) = view->next_sibling;
    (view->next_sibling ? view->next_sibling->previous_sibling : parent->last_child) = view->previous_sibling;
    view->next_sibling = view->previous_sibling = nullptr;
    view->parent = nullptr;
}

void set_flag(uiView* view, uint32_t flag, bool on) {
    if (on)
        view->flags |= flag;
    else
        view->flags &= ~flag;
}

bool is_mapped(const uiView* view) {
    return view->flags & (view->flags & view_flag::windowless ? view_flag::windowless_shown : view_flag::mapped);
}

/// The parent works out again what its children cover of its window.
void parent_covered_stale(uiView* view) {
    if (view->parent) view->parent->flags |= view_flag::covered_stale;
}

uiStatus post_view(yvContext* context, uiView* view, uint16_t op, Queue queue = queue_first) {
    uiEvent event{};
    event.op = op;
    event.target = view;
    return post_event(context, queue, event);
}

uiStatus map_tree(yvContext* context, uiView* view, bool force) {
    if (!is_mapped(view) && (force || (view->flags & view_flag::map_requested))) {
        view->flags |= view_flag::mapped;
        parent_covered_stale(view);
        native::show(view, true);
        if (view->flags & view_flag::windowless) {
            view->flags |= view_flag::windowless_shown;
            if (uiStatus status = post_view(context, view, uiOpViewMapped)) return status;
            invalidate_frame(context, view);
        }
        view->flags &= ~view_flag::map_requested;
    }
    for (uiView* child = view->first_child; child; child = child->next_sibling)
        if (uiStatus status = map_tree(context, child, false)) return status;
    return uiOk;
}

uiStatus unmap_tree(yvContext* context, uiView* view, bool top) {
    if (is_mapped(view) || (view->flags & view_flag::map_requested)) {
        bool was_windowless_shown = view->flags & view_flag::windowless_shown;
        view->flags &= ~(view_flag::mapped | view_flag::windowless_shown);
        parent_covered_stale(view);
        native::show(view, false);
        // Descendants remember that they were up, so that they return with the top view.
        set_flag(view, view_flag::map_requested, !top);
        if (was_windowless_shown) {
            // The parent paints again where the view was.
            invalidate_frame(context, view);
            if (uiStatus status = post_view(context, view, uiOpViewUnmapped)) return status;
        }
    }
    for (uiView* child = view->first_child; child; child = child->next_sibling)
        if (uiStatus status = unmap_tree(context, child, false)) return status;
    return uiOk;
}

uiStatus destroy_tree(yvContext* context, uiView* view) {
    if (view->flags & view_flag::being_destroyed) return uiOk;
    drop_links(context, view);
    unmap_tree(context, view, true);
    view->flags |= view_flag::being_destroyed;
    for (uiView* child = view->first_child; child; child = child->next_sibling)
        if (uiStatus status = destroy_tree(context, child)) return status;
    // The record stays linked until its destroy event is served, so that it still answers queries; the tree
    // getters pass over it.
    return post_view(context, view, uiOpViewDestroy, queue_deferred);
}

uiStatus send_request(yvContext* context, uiView* view, uint16_t op, void* data) {
    uiEvent event{};
    event.op = op;
    event.target = view;
    event.data.request.record = data;
    event.data.request.answered = uiRequestUnanswered;
    deliver_view_event(context, view, &event);
    return event.data.request.answered;
}

bool parent_canvas_moved(const uiView* view) {
    return view->parent && (view->parent->canvas_x || view->parent->canvas_y);
}

/// The surface, and for the display the view, being drawn on.
struct Drawing {
    uiSurface* surface = nullptr;
    uiView* view = nullptr;
};

Drawing current_drawing(yvContext* context) {
    App* app = app_of(context);
    graphics::Graphics* g = app ? app->graphics : nullptr;
    if (!g || !g->current) return {};
    return Drawing{g->current, g->current == &g->display ? g->display.view : nullptr};
}

/// Drawing that applying attributes ended goes on where it was.
void resume_drawing(yvContext* context, const Drawing& before) {
    App* app = app_of(context);
    graphics::Graphics* g = app ? app->graphics : nullptr;
    if (!before.surface || !g || g->current) return;
    if (before.surface != &g->display)
        _UISFDB(context, before.surface);
    else if (before.view)
        _UIVWDB(context, before.view);
}

uiStatus apply(yvContext* context, uiView* view, const uiViewAttrs& a) {
    const Drawing drawing = current_drawing(context);
    uint32_t mask = a.mask;
    bool repaint = false;
    if (mask & uiVwCallback) {
        view->callback = a.callback;
        view->user_data = a.userdata;
    }
    if (mask & uiVwNavigable) set_flag(view, view_flag::navigable, a.navigable);
    if (mask & uiVwGroup) set_flag(view, view_flag::group, a.group);
    if (mask & uiVwTabStop) set_flag(view, view_flag::tabstop, a.tabstop);
    if ((mask & uiVwEnabled) && bool(a.enabled) != bool(view->flags & view_flag::enabled)) {
        set_flag(view, view_flag::enabled, a.enabled);
        if (view->flags & view_flag::windowless) {
            if (post_view(context, view, a.enabled ? uiOpViewEnabled : uiOpViewDisabled)) return uiFailed;
        } else if (view->core_window) {
            win::EnableWindow(view->native_window, a.enabled ? 1 : 0);
        }
    }
    if (mask & uiVwClearDamage) set_flag(view, view_flag::clear_damage, a.cleardamage);
    if ((mask & uiVwCanvas) && (view->flags & view_flag::canvas_movable))
        move_canvas(context, view, a.canvasx, a.canvasy);
    if (mask & uiVwEventMask)
        view->event_mask = a.eventmask;
    else if (view->event_mask == 0)
        view->event_mask = event_mask::all;
    if (mask & uiVwEventMode) {
        view->eventmode = a.eventmode;
        constexpr uint32_t mode_flags[] = {view_flag::class_first, view_flag::routes_to_callback,
                                           view_flag::callback_and_control};
        if (a.eventmode < 3) view->flags = (view->flags & ~view_flag::event_modes) | mode_flags[a.eventmode];
    } else if (!(view->flags & view_flag::event_modes)) {
        view->flags |= view_flag::class_first;
    }
    if ((mask & uiVwBorderBevel) && view->borderbevel != a.borderbevel)
        view->borderbevel = a.borderbevel, repaint = true;
    if ((mask & uiVwBgPattern) && !strings_equal(context, view->bgpattern, a.bgpattern, true)) {
        repaint = true;
        view->flags |= view_flag::own_colours;
        if (view->control_brush) win::DeleteObject(view->control_brush), view->control_brush = 0;
        _UIZUTSTRINGFREEINTERNAL(context, &view->bgpattern);
        _UIZUTSTRINGIMPORT(context, &view->bgpattern, &a.bgpattern);
    }
    if ((mask & uiVwFgColor) && a.fgcolor != view->fgcolor)
        view->fgcolor = a.fgcolor, view->flags |= view_flag::own_colours, repaint = true;
    if ((mask & uiVwBgColor) && a.bgcolor != view->bgcolor)
        view->bgcolor = a.bgcolor, view->flags |= view_flag::own_colours, repaint = true;
    if (mask & uiVwFont) {
        if (!a.font) return uiFailed;
        repaint = repaint || view->font != a.font;
        view->font = a.font;
        view->flags |= view_flag::font_applied;
    }
    if ((mask & uiVwBorderWidth) && (view->flags & view_flag::frame_bar))
        view->border_width = (view->flags & view_flag::bordered) ? a.borderwd : 0;
    // A windowless view is drawn by its parent's window: both where it was and where it goes are damaged.
    const bool moves = (mask & (uiVwPosition | uiVwInnerSize | uiVwOuterSize)) &&
                       (view->flags & view_flag::windowless) && is_mapped(view);
    if (moves) invalidate_frame(context, view);
    if (mask & (uiVwPosition | uiVwInnerSize | uiVwOuterSize)) parent_covered_stale(view);
    bool placed = false;  // the view moved or changed its size
    if ((mask & uiVwPosition) && (view->x != a.x || view->y != a.y)) placed = true;
    if (mask & uiVwPosition) view->x = a.x, view->y = a.y;
    if (mask & (uiVwInnerSize | uiVwOuterSize)) {
        int16_t border = (view->flags & view_flag::bordered) ? static_cast<int16_t>(2 * view->border_width) : 0;
        if (mask & uiVwInnerSize) {
            view->width = static_cast<int16_t>(a.innerwd + border);
            view->height = static_cast<int16_t>(a.innerht + border);
        } else {
            view->width = a.outerwd;
            view->height = a.outerht;
        }
        if (view->width != view->applied_width || view->height != view->applied_height) {
            view->applied_width = view->width;
            view->applied_height = view->height;
            if (_UIEZENQUEUERESIZE(context, view)) return uiFailed;
            placed = true;
        }
    }
    if (moves) invalidate_frame(context, view);
    // A view drawn in its parent's window has no window of its own to hear of it: it is told at once.
    if (placed && (view->flags & view_flag::windowless) && (view->flags & view_flag::created)) {
        uiEvent resize{};
        resize.op = uiOpResize;
        resize.target = view;
        deliver_view_event(context, view, &resize);
    }
    // The toolkit's own view window and a control host's follow the view; control families place theirs
    // themselves.
    if ((view->core_window || view->attached_window) &&
        ((mask & (uiVwPosition | uiVwInnerSize | uiVwOuterSize)) || parent_canvas_moved(view)))
        native::place(view);
    if ((mask & uiVwMnemonic) && view->mnemonic != a.mnemonic) view->mnemonic = a.mnemonic, repaint = true;
    if ((mask & uiVwExtension) && (a.extension_mask & uiVwExtMapRequest)) {
        if (a.maprequest == 1)
            _UIVWMP(context, view);
        else
            _UIVWUN(context, view);
    }
    if (mask & uiVwExtension) {
        if ((a.extension_mask & uiVwExtDirection) && right_to_left_support(app_of(context)))
            view->direction = a.direction;
        if (a.extension_mask & uiVwExtDirChange) view->dirchange = a.dirchange;
        if (a.extension_mask & uiVwExtValidKeys) view->validkeys = a.validkeys;
        if (a.extension_mask & uiVwExtDefaultKeys) view->defaultkeys = a.defaultkeys;
    }
    if (repaint && is_mapped(view)) invalidate_frame(context, view);
    resume_drawing(context, drawing);
    return uiOk;
}

}  // namespace

/// A bar of the root frame floats when documents are top-level windows: toolbars across and the status bar
/// span the screen, and a toolbar down the side is as high as the screen leaves below the other bars.
void docked_size(const uiView* view, int16_t* width, int16_t* height) {
    const uiWindow* window = view->window;
    if (!window || window->kind != uiWindowRootFrame || !top_level_documents(app_of(view->context))) return;
    if (view->kind == uiKindHorizontalFrameBar || view->kind == uiKindStatusBar) {
        *width = static_cast<int16_t>(win::GetSystemMetrics(win::SM_CXFULLSCREEN));
    } else if (view->kind == uiKindVerticalFrameBar) {
        const int caption = win::GetSystemMetrics(win::SM_CYCAPTION);
        int length = caption + win::GetSystemMetrics(win::SM_CYFULLSCREEN) - caption / 2;
        for (uint16_t kind : {uiKindHorizontalFrameBar, uiKindStatusBar})
            if (const uiView* bar = window->kind_views[kind_slot(kind)]) length -= caption / 2 + bar->height;
        *height = static_cast<int16_t>(length);
    }
}

namespace {

/// A toolbar or status bar keeps the size it is given, and its window lays its content out round it.
void resize_frame_bar(yvContext* context, uiView* view, const uiViewAttrs& a, uint32_t sizes) {
    if (sizes & uiVwOuterSize) {
        view->width = a.outerwd;
        view->height = a.outerht;
    } else {
        const int16_t border = (view->flags & view_flag::bordered) ? static_cast<int16_t>(2 * view->border_width) : 0;
        view->width = static_cast<int16_t>(a.innerwd + border);
        view->height = static_cast<int16_t>(a.innerht + border);
    }
    lay_out_around(context, view);
}
}  // namespace

void drop_links(yvContext* context, uiView* view) {
    struct {
        uint32_t mask;
        uint16_t words[6];
        void* linked_view;
    } drop_link{request_drops_linked_view, {}, nullptr};
    _UIVWSRS(context, view, &drop_link);
}

namespace {
/// A view that lies in no window has nowhere to put one; a root frame's floating bar makes its own.
bool wants_own_window(const uiView* view, GenericWindow wanted) {
    if (wanted == GenericWindow::none) return false;
    if (is_frame_bar_kind(view->kind) && view->window && floats(view, view->kind)) return true;
    return native::parent_window_of(view) != 0;
}
}  // namespace

int16_t drawing_inset(const uiView* view) {
    const bool border_left_out = !(view->flags & view_flag::windowless) && (view->flags & view_flag::bordered) &&
                                 view->native_window && !(view->flags & view_flag::separate_window);
    return border_left_out ? 0 : static_cast<int16_t>(view->border_width);
}

uiView* create_generic(yvContext* context, uiViewClass* view_class, void* instance, uiView* parent,
                       const uiViewAttrs* attributes, GenericWindow wanted) {
    App* app = app_of(context);
    if (!app) return nullptr;
    if (parent && parent->view_class && parent->view_class->containment == 0) return nullptr;
    uiViewAttrs copy{};
    if (attributes) copy = *attributes;
    const bool frame_bar = creating_frame_bar(context, parent);
    copy.mask &= ~(frame_bar ? unsettable & ~static_cast<uint32_t>(uiVwBorderWidth) : unsettable);
    copy.extension_mask &= settable_extensions;
    copy.cleared = 0;
    uiView* view = _UIVWZNEW(context, nullptr, parent, &copy, view_class);
    if (!view) return nullptr;
    view->instance = instance;
    // One of a window's own views (content, scroll bar, frame bar) knows its kind from the start, so that the
    // class's create can already find it in its window.
    const bool window_view = parent && !parent->parent && parent->window && app->pending_node_kind;
    if (window_view) view->kind = app->pending_node_kind;
    if (frame_bar) view->flags |= view_flag::frame_bar;
    if (wants_own_window(view, wanted)) {
        if (!native::create_core_window(context, view)) {
            view->instance = nullptr;
            _UIVWZFREE(context, view, 1);
            return nullptr;
        }
    } else {
        // Drawn in the parent's native window.
        view->flags |= view_flag::windowless;
    }
    if (!(copy.mask & (uiVwInnerSize | uiVwOuterSize)) && view->window) default_size(view, &copy);
    if (apply(context, view, copy) != uiOk) {
        _UIVWZFREE(context, view, 1);
        return nullptr;
    }
    if (window_view && view->kind == uiKindContent) view->window->kind_views[kind_slot(uiKindContent)] = view;
    return view;
}

namespace {
/// The built-in controls that stand on the window colour in a three-dimensional window: not those that hold
/// other views, nor the toolbar, the label and the scroll box, which show their parent's background.
bool on_window_colour(const uiViewClass* view_class) {
    if (!view_class || !(view_class->flags & uiClassBuiltIn) || (view_class->flags & uiClassClipsChildren))
        return false;
    const std::string_view name = string_view_of(view_class->name);
    return name != "toolbar" && name != "label" && name != "scrollbox";
}

int32_t window_colour_cell(yvContext* context, uiWindow* window) {
    constexpr int to_16_bits = 257;  // 0xFF becomes 0xFFFF
    const win::COLORREF colour = win::GetSysColor(win::COLOR_WINDOW);
    return _UIWNFC(context, window, static_cast<uint16_t>(win::GetRValue(colour) * to_16_bits),
                   static_cast<uint16_t>(win::GetGValue(colour) * to_16_bits),
                   static_cast<uint16_t>(win::GetBValue(colour) * to_16_bits));
}

bool is_dialog(const uiWindow* window) {
    return window && (window->kind == 3 || window->kind == 4);
}

/// The font a new view starts with: the application's default font (the dialog font, which is the same
/// font, for a dialog's top view), or its parent's. Unless the caller's record names a font, the record is
/// given the parent's (or the dialog's), so that the set that follows applies it to the view's native window.
void start_font(yvContext* context, uiView* view, const uiWindow* window, const uiView* parent,
                uiViewAttrs* attributes) {
    const bool given = attributes && (attributes->mask & uiVwFont);
    view->font = !given && parent ? parent->font : standard_font(context, standard_default);
    if (given || !(parent || is_dialog(window)) || !attributes || !view->font) return;
    attributes->font = view->font;
    attributes->mask |= uiVwFont;
}
}  // namespace

bool passes_3d_test(const uiView* view) {
    return view->window && (view->window->flags & window_flag::use_3d) &&
           (!view->view_class || !(view->view_class->flags & uiClassFramed) ||
            ((view->flags & view_flag::bordered) && view->borderbevel));
}

bool drawn_in_3d(const uiView* view) {
    return view && view->view_class && (view->view_class->flags & uiClassFramed) && passes_3d_test(view);
}

namespace {
/// The view whose canvas origin anchors a new view's fill patterns: the outermost of the view and its ancestors
/// whose class clips its children, going no higher than the first such one whose canvas moves. Without one, a
/// window's top view and the views right below it anchor their own, and the others the window's content view
/// (null: it is looked up when needed, as a frame bar's views are made before it).
uiView* find_clipping_ancestor(uiView* view) {
    uiView* found = nullptr;
    for (uiView* node = view; node; node = node->parent) {
        if (!node->view_class || !(node->view_class->flags & uiClassClipsChildren)) continue;
        found = node;
        if (node->flags & view_flag::canvas_movable) break;
    }
    if (found) return found;
    return !view->parent || !view->parent->parent ? view : nullptr;
}
}  // namespace

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiView* _UIVWZNEW(yvContext* context, uiWindow* window, uiView* parent, uiViewAttrs* attributes,
                              uiViewClass* view_class) {
    if (!app_of(context)) return nullptr;
    uiView* view = heap_new<uiView>(context);
    if (!view) return nullptr;
    view->context = context;
    view->flags = view_flag::at_creation;
    // Colours, pattern and reading order come from the parent, or from the window for a view without one.
    const uiString* pattern = nullptr;
    if (parent) {
        view->fgcolor = parent->fgcolor;
        view->bgcolor = parent->bgcolor;
        view->direction = parent->direction;
        pattern = &parent->bgpattern;
    } else if (window) {
        view->fgcolor = window->fgcolor;
        view->bgcolor = window->bgcolor;
        view->direction = window->direction;
        pattern = &window->bgpattern;
    }
    if (attributes && (attributes->mask & uiVwExtension) && (attributes->extension_mask & uiVwExtDirection))
        view->direction = attributes->direction;
    if (!right_to_left_support(app_of(context))) view->direction = direction_left_to_right;
    start_font(context, view, window, parent, attributes);
    // In a window with the three-dimensional look the controls stand on the system's window colour.
    if (parent && passes_3d_test(parent) && on_window_colour(view_class)) {
        const int32_t cell = window_colour_cell(context, parent->window);
        if (cell < 0) {
            heap_delete(context, view);
            return nullptr;
        }
        view->bgcolor = static_cast<uint32_t>(cell);
    }
    if (pattern && pattern->text &&
        string_from(context, &view->bgpattern, string_view_of(*pattern), pattern->charset)) {
        heap_delete(context, view);
        return nullptr;
    }
    if (attributes) {
        if (attributes->mask & uiVwCanvasMovable) set_flag(view, view_flag::canvas_movable, attributes->canvasmovable);
        if (attributes->mask & uiVwPrivate) set_flag(view, view_flag::private_view, attributes->private_view);
        if (attributes->mask & uiVwBorderUse) set_flag(view, view_flag::bordered, attributes->borderuse);
    }
    view->border_width = static_cast<uint16_t>(win::GetSystemMetrics(win::SM_CXBORDER));
    if (parent) {
        view->flags |= parent->flags & view_flag::area_bits;
        const uint32_t area = (parent->flags & view_flag::area_bits) >> view_flag::area_shift;
        const bool below_top = parent->window && parent == parent->window->top_view;
        // The toolbars and the status bar themselves: views of areas 4 to 6 right below a window's top view.
        if (area >= 4 && area <= 6 && below_top) {
            view->flags |= view_flag::frame_bar;
            view->borderbevel = 1;
            view->border_width = 1;
        }
        // Views right below the top view come up with the window.
        if (below_top) view->flags |= view_flag::map_requested;
    }
    view->view_class = view_class;
    view->window = parent ? parent->window : window;
    // In a window with the three-dimensional look a framed control is bordered and bevelled unless told not to.
    const bool parent_3d = parent && passes_3d_test(parent);
    if (parent_3d && view_class && (view_class->flags & uiClassFramed)) {
        if (!(attributes && (attributes->mask & uiVwBorderUse) && !attributes->borderuse)) {
            view->flags |= view_flag::bordered;
            view->borderbevel = (attributes && (attributes->mask & uiVwBorderBevel)) ? attributes->borderbevel : 2;
        }
    }
    if (parent) link_last(parent, view);
    view->clipping_ancestor = find_clipping_ancestor(view);
    return view;
}

VIEWKIT_API void _UIVWZFREE(yvContext* context, uiView* view, int free_record) {
    if (!view) return;
    // The focus goes to nobody the usual way, so that the views it leaves hear of it.
    if (view->window && view->window->focus_owner == view) native::change_focus(context, nullptr, view->window);
    // Nothing may point at the record once it is gone: focus, selection, edit target, repaint lists.
    forget_view(context, view);
    while (uiView* child = view->first_child) _UIVWZFREE(context, child, 1);
    native::release_view(context, view);
    unlink(view);
    purge_events(context, view);
    _UIZUTSTRINGFREEINTERNAL(context, &view->bgpattern);
    if (!free_record) return;
    if (const int slot = kind_slot(view->kind); slot >= 0 && view->window && view->window->kind_views[slot] == view)
        view->window->kind_views[slot] = nullptr;
    heap_delete(context, view);
}

VIEWKIT_API uiView* _UIVRC(yvContext* context, uiViewClass* view_class, void* instance, uiView* parent,
                           const uiViewAttrs* attributes) {
    return create_generic(context, view_class, instance, parent, attributes, GenericWindow::own);
}

VIEWKIT_API uiView* _UIVWC(yvContext* context, uiViewClass* view_class, uiView* parent, uiViewAttrs* attributes,
                           void* class_attributes) {
    if (!app_of(context)) return nullptr;
    uiView* view = view_class && view_class->create
                       ? view_class->create(context, view_class, parent, attributes, class_attributes, uiKindPlain)
                       : _UIVRC(context, view_class, nullptr, parent, attributes);
    if (!view) return nullptr;
    view->kind = uiKindPlain;
    view->flags |= view_flag::created;
    if (post_view(context, view, uiOpViewCreated) != uiOk) {
        _UIVWZFREE(context, view, 1);
        return nullptr;
    }
    return view;
}

VIEWKIT_API uiStatus _UIVWD(yvContext* context, uiView* view) {
    if (!view) return uiMissing;
    if (view->flags & view_flag::being_destroyed) return uiOk;
    if (view->kind != uiKindPlain) return uiNoRoom;
    return destroy_tree(context, view);
}

VIEWKIT_API int _UIVWID(yvContext*, uiView* view) {
    return view && (view->flags & view_flag::being_destroyed) ? 1 : 0;
}
VIEWKIT_API uiView* _UIVWGP(yvContext*, uiView* view) {
    return view && view->kind == uiKindPlain ? view->parent : nullptr;
}
namespace {
// A plain view that is being destroyed has left its parent for the application, although its record stays
// linked until its destroy event is served.
bool left_parent(const uiView* view) {
    return view->kind == uiKindPlain && (view->flags & view_flag::being_destroyed);
}
uiView* staying(uiView* view, bool forward) {
    while (view && left_parent(view)) view = forward ? view->next_sibling : view->previous_sibling;
    return view;
}
}  // namespace

VIEWKIT_API uiView* _UIVWGZ(yvContext*, uiView* view) {
    return view ? staying(view->first_child, true) : nullptr;
}
VIEWKIT_API uiView* _UIVWGT(yvContext*, uiView* view) {
    return view ? staying(view->last_child, false) : nullptr;
}
VIEWKIT_API uiView* _UIVWGA(yvContext*, uiView* view) {
    return view && !left_parent(view) ? staying(view->next_sibling, true) : nullptr;
}
VIEWKIT_API uiView* _UIVWGB(yvContext*, uiView* view) {
    return view && !left_parent(view) ? staying(view->previous_sibling, false) : nullptr;
}
VIEWKIT_API uiWindow* _UIVWGW(yvContext* context, uiView* view) {
    if (!view) return nullptr;
    // With top-level documents the root frame is no window the application sees.
    App* app = app_of(context);
    if (app && (app->flags & app_flag::top_level_documents) && view->window == app->root) return nullptr;
    return view->window;
}
VIEWKIT_API uiViewClass* _UIVWGC(yvContext* context, uiView* view) {
    if (!view) return nullptr;
    // A display field is a field to everyone else, whichever of its two class records it runs on.
    if (fields::display::is_display_field(view)) return _UIFIVC(context);
    return view->view_class;
}

namespace {
enum { uiNotPlain = 16 };

bool has_own_window(const uiView* view) {
    return (view->flags & view_flag::owns_native_window) && !(view->flags & view_flag::separate_window) &&
           view->native_window;
}

/// Moves a view's native window to its place among its siblings': the lowest, the highest, or right below the
/// nearest higher sibling that has a window of its own.
void restack(const uiView* view) {
    if (!has_own_window(view)) return;
    win::HWND after = win::HWND_TOP;
    if (!view->previous_sibling) after = win::HWND_BOTTOM;
    for (const uiView* higher = view->next_sibling; higher && view->previous_sibling; higher = higher->next_sibling)
        if (has_own_window(higher)) {
            after = higher->native_window;
            break;
        }
    win::SetWindowPos(view->native_window, after, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

uiStatus relink(uiView* view, uiView* other, bool after) {
    if (!view || view->kind != uiKindPlain || (other && (other->kind != uiKindPlain || other->parent != view->parent)))
        return uiNotPlain;
    if (view == other || !view->parent) return uiOk;
    uiView* parent = view->parent;
    unlink(view);
    view->parent = parent;
    // after: right above `other`, or lowest without one; before: right below `other`, or highest.
    uiView* next = after ? (other ? other->next_sibling : parent->first_child) : other;
    view->next_sibling = next;
    view->previous_sibling = next ? next->previous_sibling : parent->last_child;
    (view->previous_sibling ? view->previous_sibling->next_sibling : parent->first_child) = view;
    (next ? next->previous_sibling : parent->last_child) = view;
    restack(view);
    return uiOk;
}
}  // namespace

VIEWKIT_API uiStatus _UIVWIA(yvContext*, uiView* view, uiView* other) {
    return relink(view, other, true);
}
VIEWKIT_API uiStatus _UIVWIB(yvContext*, uiView* view, uiView* other) {
    return relink(view, other, false);
}

VIEWKIT_API void _UIVWMP(yvContext* context, uiView* view) {
    if (!view || is_mapped(view)) return;
    if (!is_special_kind(view->kind) && view->parent && !is_mapped(view->parent)) {
        view->flags |= view_flag::map_requested;
        return;
    }
    map_tree(context, view, true);
    if (is_docked_frame_bar(view)) lay_out_around(context, view);
}

VIEWKIT_API void _UIVWUN(yvContext* context, uiView* view) {
    if (!view || view->kind == uiKindContent || view->kind == uiKindVerticalScrollBar ||
        view->kind == uiKindHorizontalScrollBar)
        return;
    if (!is_mapped(view) && !(view->flags & view_flag::map_requested)) return;
    unmap_tree(context, view, true);
    if (is_docked_frame_bar(view)) lay_out_around(context, view);
}

namespace {
void request_subtree(uiView* view) {
    if (view->flags & view_flag::private_view) return;
    for (uiView* child = view->first_child; child; child = child->next_sibling) {
        if (child->flags & view_flag::private_view) continue;
        request_subtree(child);
        child->flags |= view_flag::map_requested;
    }
}
}  // namespace

VIEWKIT_API void _UIVWMT(yvContext* context, uiView* view) {
    if (!view || (view->flags & view_flag::private_view)) return;
    request_subtree(view);
    _UIVWMP(context, view);
}

VIEWKIT_API void _UIVWUT(yvContext* context, uiView* view) {
    if (!view || (view->flags & view_flag::private_view)) return;
    for (uiView* child = view->first_child; child; child = child->next_sibling) _UIVWUT(context, child);
    _UIVWUN(context, view);
}

VIEWKIT_API uiStatus _UIVRS(yvContext* context, uiView* view, const uiViewAttrs* attributes,
                            const uiViewAttrs* mask_source) {
    if (!view || !attributes) return uiMissing;
    uiViewAttrs effective = *attributes;
    if (mask_source) effective.mask = mask_source->mask;
    const uint32_t sizes = effective.mask & (uiVwInnerSize | uiVwOuterSize);
    // The window's layout places its special views; a floating bar is placed by whoever moves it.
    if (view->kind != uiKindPlain && !(view->flags & view_flag::separate_window))
        effective.mask &= ~static_cast<uint32_t>(uiVwPosition | uiVwInnerSize | uiVwOuterSize);
    if (uiStatus status = apply(context, view, effective)) return status;
    if (sizes && is_docked_frame_bar(view)) resize_frame_bar(context, view, effective, sizes);
    return uiOk;
}

VIEWKIT_API uiStatus _UIVRG(yvContext* context, uiView* view, uiViewAttrs* a) {
    if (!view || !a) return uiMissing;
    uint32_t mask = a->mask;
    if (mask & uiVwBgPattern)
        if (uiStatus status = _UIZUTSTRINGEXPORT(context, &a->bgpattern, &view->bgpattern)) return status;
    bool bordered = view->flags & view_flag::bordered;
    int16_t border = bordered ? static_cast<int16_t>(2 * view->border_width) : 0;
    if (mask & uiVwCallback) a->callback = view->callback, a->userdata = view->user_data;
    if (mask & uiVwParent) a->parent = view->kind == uiKindPlain ? view->parent : nullptr;
    if (mask & uiVwPosition) a->x = view->x, a->y = view->y;
    if (mask & uiVwInnerSize)
        a->innerwd = static_cast<int16_t>(view->width - border),
        a->innerht = static_cast<int16_t>(view->height - border);
    if (mask & uiVwOuterSize) a->outerwd = view->width, a->outerht = view->height;
    if (mask & uiVwClearDamage) a->cleardamage = (view->flags & view_flag::clear_damage) ? 1 : 0;
    if (mask & uiVwCanvasMovable) a->canvasmovable = (view->flags & view_flag::canvas_movable) ? 1 : 0;
    if (mask & uiVwCanvas) a->canvasx = view->canvas_x, a->canvasy = view->canvas_y;
    if (mask & uiVwMnemonic) a->mnemonic = view->mnemonic;
    if (mask & uiVwNavigable) a->navigable = (view->flags & view_flag::navigable) ? 1 : 0;
    if (mask & uiVwTabStop) a->tabstop = (view->flags & view_flag::tabstop) ? 1 : 0;
    if (mask & uiVwGroup) a->group = (view->flags & view_flag::group) ? 1 : 0;
    if (mask & uiVwEnabled) a->enabled = (view->flags & view_flag::enabled) ? 1 : 0;
    if (mask & uiVwEventMode) a->eventmode = view->eventmode;
    if (mask & uiVwFgColor) a->fgcolor = view->fgcolor;
    if (mask & uiVwBgColor) a->bgcolor = view->bgcolor;
    if (mask & uiVwFont) a->font = view->font;
    if (mask & uiVwBorderUse) a->borderuse = bordered ? 1 : 0;
    if (mask & uiVwBorderWidth) a->borderwd = bordered ? view->border_width : 0;
    if (mask & uiVwBorderBevel) a->borderbevel = view->borderbevel;
    if (mask & uiVwViewport) {
        a->viewport[0] = static_cast<int16_t>(-view->canvas_x);
        a->viewport[1] = static_cast<int16_t>(-view->canvas_y);
        a->viewport[2] = static_cast<int16_t>(view->width - border);
        a->viewport[3] = static_cast<int16_t>(view->height - border);
    }
    if (mask & uiVwIsMapped)
        a->ismapped =
            (view->flags & ((view->flags & view_flag::windowless) ? view_flag::windowless_shown : view_flag::mapped))
                ? 1
                : 0;
    if (mask & uiVwMapped) a->mapped = (view->flags & view_flag::mapped) ? 1 : 0;
    if (mask & uiVwPrivate) a->private_view = (view->flags & view_flag::private_view) ? 1 : 0;
    if (mask & uiVwKind) a->kind = view->kind;
    if (mask & uiVwHighlightFocus) a->highlightfocus = view->highlightfocus;
    if (mask & uiVwEventMask) a->eventmask = view->event_mask;
    if (mask & uiVwExtension) {
        if (a->extension_mask & uiVwExtMapRequest)
            a->maprequest =
                (view->flags & (view_flag::mapped | view_flag::map_requested | view_flag::windowless_shown)) ? 1 : 0;
        if (a->extension_mask & uiVwExtDirection) a->direction = view->direction;
        if (a->extension_mask & uiVwExtDirChange) a->dirchange = view->dirchange;
        if (a->extension_mask & uiVwExtValidKeys) a->validkeys = view->validkeys;
        if (a->extension_mask & uiVwExtDefaultKeys) a->defaultkeys = view->defaultkeys;
    }
    return uiOk;
}

VIEWKIT_API uiStatus _UIVRU(yvContext* context, uiViewAttrs* attributes) {
    if (!attributes) return uiMissing;
    // While a toolbar or status bar is made, its border width may be given.
    App* app = app_of(context);
    const bool frame_bar = app && is_frame_bar_kind(app->pending_node_kind);
    attributes->mask &= ~(frame_bar ? unsettable & ~static_cast<uint32_t>(uiVwBorderWidth) : unsettable);
    if (attributes->mask & uiVwExtension) {
        attributes->extension_mask &= settable_extensions;
        attributes->cleared = 0;
    }
    return uiOk;
}

VIEWKIT_API void* _UIVRGI(yvContext*, uiView* view) {
    return view ? view->instance : nullptr;
}
VIEWKIT_API void _UIVRCE(yvContext* context, uiView* view, uiEvent* event) {
    _UIEZCALLVWINSTANCE(context, event, view);
}

VIEWKIT_API void _UIVRCEP(yvContext* context, uiView* view, uiEvent* event, int unconditional) {
    if (!view || !event) return;
    uint32_t bits;
    switch (event->op) {
        case uiOpButtonPress:
        case uiOpButtonRelease:
            bits = event_mask::buttons;
            break;
        case uiOpPointerMotion:
            bits = event_mask::motion;
            break;
        case uiOpPointerEnter:
        case uiOpPointerLeave:
            bits = event_mask::crossing;
            break;
        case uiOpKey:
            bits = event_mask::keys;
            break;
        default:
            bits = event_mask::all;
    }
    if ((view->event_mask & bits) && (view->eventmode == uiEventModeBoth || !unconditional))
        _UIEZCALLVWINSTANCE(context, event, view);
}

VIEWKIT_API uiStatus _UIVWS(yvContext* context, uiView* view, uiViewAttrs* attributes) {
    if (!view) return uiMissing;
    if (view->view_class && view->view_class->set)
        return view->view_class->set(context, view, view->instance, attributes);
    return _UIVRS(context, view, attributes, attributes);
}

VIEWKIT_API uiStatus _UIVWG(yvContext* context, uiView* view, uiViewAttrs* attributes) {
    if (!view) return uiMissing;
    if (view->view_class && view->view_class->get)
        return view->view_class->get(context, view, view->instance, attributes);
    return _UIVRG(context, view, attributes);
}

VIEWKIT_API uiStatus _UIVWU(yvContext* context, uiViewClass* view_class, uiViewAttrs* attributes) {
    if (view_class && view_class->unset) return view_class->unset(context, attributes);
    return _UIVRU(context, attributes);
}

VIEWKIT_API void _UIVWF(yvContext* context, uiViewAttrs* attributes) {
    if (attributes && (attributes->mask & uiVwBgPattern)) _UIZUTSTRINGFREECLIENT(context, &attributes->bgpattern);
}

VIEWKIT_API uiStatus _UIVWSRG(yvContext* context, uiView* view, void* data) {
    return view ? send_request(context, view, uiOpRequestFirst, data) : uiMissing;
}
VIEWKIT_API uiStatus _UIVWSRS(yvContext* context, uiView* view, void* data) {
    return view ? send_request(context, view, uiOpRequestFirst + 1, data) : uiMissing;
}
VIEWKIT_API uiStatus _UIVWSRN(yvContext* context, uiView* view) {
    return view ? send_request(context, view, uiOpRequestLast, nullptr) : uiMissing;
}

VIEWKIT_API uiStatus _UIVWCS(yvContext*) {
    return uiNotSupported;
}
VIEWKIT_API uiStatus _UIVWCH(yvContext*) {
    return uiNotSupported;
}
VIEWKIT_API uiStatus _UIVWCG(yvContext*) {
    return uiNotSupported;
}

VIEWKIT_API uiStatus _UIEZENQUEUERESIZE(yvContext* context, uiView* view) {
    if (!view) return uiMissing;
    if ((view->view_class && (view->view_class->flags & uiClassNoResizeEvents)) ||
        (view->flags & view_flag::resize_pending) ||
        (view->window && (view->window->flags & window_flag::being_destroyed)))
        return uiOk;
    uiEvent event{};
    event.op = uiOpResize;
    event.target = view;
    event.data.resize.width = view->width;
    event.data.resize.height = view->height;
    if (uiStatus status = post_event(context, queue_first, event)) return status;
    view->flags |= view_flag::resize_pending;
    return uiOk;
}

// ---- logical display attributes

VIEWKIT_API uiStatus _YVLGAA(yvContext*, const uiLogicalAttr* logical, uiViewAttrs* attributes) {
    if (!logical || !attributes) return uiMissing;
    if (logical->mask & uiLgPattern) attributes->bgpattern = logical->pattern, attributes->mask |= uiVwBgPattern;
    if (logical->mask & uiLgFont) attributes->font = logical->font, attributes->mask |= uiVwFont;
    if (logical->mask & uiLgDeviceAttribute)
        attributes->cmdevat = logical->device_attribute, attributes->mask |= uiVwDeviceAttribute;
    if (logical->mask & uiLgForeground) attributes->fgcolor = logical->foreground, attributes->mask |= uiVwFgColor;
    if (logical->mask & uiLgBackground) attributes->bgcolor = logical->background, attributes->mask |= uiVwBgColor;
    return uiOk;
}

VIEWKIT_API uiStatus _YVLGAV(yvContext* context, const uiLogicalAttr* logical, uiView* view) {
    uiViewAttrs attributes{};
    if (uiStatus status = _YVLGAA(context, logical, &attributes)) return status;
    return _UIVWS(context, view, &attributes);
}
