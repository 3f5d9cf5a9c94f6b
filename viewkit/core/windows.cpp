// Toolkit windows: the record, its attributes, creation over a native window of the window layer, showing,
// hiding and sizing, and the two-phase destruction that ends with the destroy event.
#include <platform/window/api.h>

#include "app.h"
#include "menus/menus_internal.h"
#include "objects.h"
#include "strings.h"

namespace viewkit {
namespace {

using namespace window_flag;

// Bits that are never applied, and those only creation may give.
constexpr uint32_t never_applied = uiWnMouseRelative | uiWnIncrements;
constexpr uint32_t never_applied_ext = 0x1 | 0x2 | uiWnExtDirChange;
constexpr uint32_t creation_only = uiWnType | uiWnModality | uiWnMinimum | uiWnMaximum | uiWnCanResize |
                                   uiWnCanClose | uiWnCanMove | uiWnCanMinimize | uiWnCanMaximize | uiWnCanTitle |
                                   uiWnColormap | uiWnVerticalScrollType | uiWnHorizontalScrollType | uiWnContent |
                                   uiWnVerticalScrollClass | uiWnHorizontalScrollClass | uiWnBgPattern;
constexpr uint32_t creation_only_ext = 0xFC | uiWnExtUse3D;
constexpr uint32_t abilities = can_resize | can_close | can_move | can_minimize | can_maximize | has_title;

constexpr const char* document_class = "vkitSDIdocument";
constexpr const char* modal_class = "vkitModal";

win::LRESULT window_procedure(win::HWND hwnd, win::UINT message, win::WPARAM w, win::LPARAM l) {
    return win::DefWindowProc(hwnd, message, w, l);
}

bool register_classes() {
    static bool registered = false;
    if (registered) return true;
    for (const char* name : {document_class, modal_class}) {
        win::WNDCLASS wc{};
        wc.style = name == modal_class ? 0x4808 : 0x4008;
        wc.lpfnWndProc = window_procedure;
        wc.cbWndExtra = name == modal_class ? 30 : 0;
        wc.lpszClassName = name;
        if (!win::RegisterClass(&wc)) return false;
    }
    registered = true;
    return true;
}

void drop_for_kind(uint16_t kind, uint32_t& mask, uint32_t& ext) {
    constexpr uint32_t scroll = uiWnVerticalScrollType | uiWnHorizontalScrollType | uiWnVerticalScrollClass |
                                uiWnHorizontalScrollClass;
    switch (kind) {
        case uiWindowRootFrame: mask &= ~(uiWnModality | uiWnMenu | scroll | uiWnContent); break;
        case 3: mask &= ~(uiWnMenu | scroll); break;
        case 4: mask &= ~(uiWnMenu | scroll | uiWnCanResize | uiWnIcon); break;
        case 5: mask &= ~(uiWnMenu | scroll | uiWnCanResize | uiWnIcon | uiWnAppMenu); break;
        case 6:
            mask &= ~(uiWnMenu | scroll | uiWnCanResize | uiWnIcon | uiWnAppMenu | uiWnModality | uiWnTitle |
                      uiWnCanClose | uiWnCanMove | uiWnCanMinimize | uiWnCanMaximize | uiWnCanTitle);
            break;
        default: break;
    }
    (void)ext;
}

void set_flag(uiWindow* window, uint32_t flag, bool on) {
    window->flags = on ? (window->flags | flag) : (window->flags & ~flag);
}

void free_strings(yvContext* context, uiWindow* window) {
    for (uiString* s : {&window->bgpattern, &window->title, &window->icon_name, &window->icon_image, &window->cursor})
        _UIZUTSTRINGFREEINTERNAL(context, s);
}

int screen_width() { return win::GetSystemMetrics(win::SM_CXSCREEN); }
int screen_height() { return win::GetSystemMetrics(win::SM_CYSCREEN); }

uiStatus init_record(yvContext* context, App* app, uiWindow* window, uint16_t kind) {
    window->kind = kind;
    window->context = context;
    if (uiStatus status = string_from(context, &window->icon_image, "application")) return status;
    const int w = screen_width(), h = screen_height();
    window->max_width = static_cast<int16_t>(w);
    window->max_height = static_cast<int16_t>(h - win::GetSystemMetrics(win::SM_CYMENU));
    window->flags |= enabled | colormap_redraw;
    const bool sdi = app->flags & app_flag::top_level_documents;
    switch (kind) {
        case uiWindowRootFrame:
        case uiWindowDocument:
            window->flags |= abilities | app_menu | navigation;
            if (kind == uiWindowRootFrame) {
                window->width = static_cast<int16_t>(w / 3 + w / 2);
                window->height = static_cast<int16_t>(h / 3 + h / 2);
                window->x = static_cast<int16_t>(win::GetSystemMetrics(win::SM_CYCAPTION));
                window->y = static_cast<int16_t>(win::GetSystemMetrics(win::SM_CYFRAME) + window->x);
                if (uiStatus status = _UIZUTSTRINGIMPORT(context, &window->title, &app->name)) return status;
            } else {
                window->width = static_cast<int16_t>(w / 2);
                window->height = static_cast<int16_t>(h / 2);
                if (!sdi) window->max_width = window->max_height = 0x3FFF;
            }
            break;
        case 3:
        case 4:
            window->flags |= can_close | can_move | has_title | navigation | (sdi ? 0u : app_menu);
            window->modality = uiModal;
            window->width = static_cast<int16_t>(2 * (w / 3));
            window->height = static_cast<int16_t>(h / 3);
            break;
        default:
            if (kind == 5) window->flags |= can_close | can_move | has_title;
            window->width = static_cast<int16_t>(w / 3);
            window->height = static_cast<int16_t>(h / 3);
            break;
    }
    window->requested_width = window->width;
    window->requested_height = window->height;
    if (kind == uiWindowDocument && !sdi) {
        window->x = window->y = static_cast<int16_t>(0x8000);
    } else if (kind != uiWindowRootFrame) {
        window->x = static_cast<int16_t>(w / 2 - window->width / 2);
        window->y = static_cast<int16_t>(h / 2 - window->height / 2);
    }
    return uiOk;
}

win::DWORD styles_of(const uiWindow* window) {
    win::DWORD style = 0;
    const uint32_t f = window->flags;
    if (f & (can_close | can_move | can_minimize | can_maximize | has_title)) style |= win::WS_CAPTION;
    if (f & (can_close | can_move | can_minimize | can_maximize)) style |= win::WS_SYSMENU;
    if (f & can_minimize) style |= win::WS_MINIMIZEBOX;
    if (f & can_maximize) style |= win::WS_MAXIMIZEBOX;
    if ((f & can_resize) && window->kind <= 3) style |= win::WS_THICKFRAME;
    if (window->kind == uiWindowRootFrame) style |= win::WS_CLIPCHILDREN;
    if (window->kind >= 3) style |= win::WS_POPUP;
    return style;
}

/// The frame's extra size around the content, from the native window's rectangles.
void frame_extents(uiWindow* window) {
    win::RECT outer{}, inner{};
    if (!window->native_window || !win::GetWindowRect(window->native_window, &outer) ||
        !win::GetClientRect(window->native_window, &inner))
        return;
    window->frame_width = static_cast<int16_t>((outer.right - outer.left) - (inner.right - inner.left));
    window->frame_height = static_cast<int16_t>((outer.bottom - outer.top) - (inner.bottom - inner.top));
}

void set_native_size(uiWindow* window) {
    if (!window->native_window) return;
    win::SetWindowPos(window->native_window, 0, 0, 0, window->width + window->frame_width,
                      window->height + window->frame_height,
                      win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

uiStatus apply_attributes(yvContext* context, uiWindow* window, const uiWindowAttrs& a, bool creating) {
    const uint32_t mask = a.mask;
    const uint32_t ext = (mask & uiWnExtension) ? a.extension_mask : 0;
    if (!creating && ((mask & creation_only) || (ext & creation_only_ext))) return uiCreationOnly;
    if ((ext & uiWnExtMaximized) && a.maximized && (mask & (uiWnPosition | uiWnSize))) return uiConflicting;
    uiString title{}, cursor{}, pattern{}, icon_name{}, icon_image{};
    auto import = [&](uint32_t bit, uiString* to, const uiString& from) -> uiStatus {
        return (mask & bit) ? _UIZUTSTRINGIMPORT(context, to, &from) : uiOk;
    };
    uiStatus status = import(uiWnBgPattern, &pattern, a.bgpattern);
    if (!status) status = import(uiWnCursor, &cursor, a.cursor);
    if (!status) status = import(uiWnIcon, &icon_name, a.iconname);
    if (!status) status = import(uiWnIcon, &icon_image, a.iconimage);
    if (!status) status = import(uiWnTitle, &title, a.title);
    if (status) {
        for (uiString* s : {&title, &cursor, &pattern, &icon_name, &icon_image}) _UIZUTSTRINGFREEINTERNAL(context, s);
        return status;
    }
    auto replace = [&](uint32_t bit, uiString* field, uiString& fresh) {
        if (!(mask & bit)) return;
        _UIZUTSTRINGFREEINTERNAL(context, field);
        *field = fresh;
    };
    if (mask & uiWnAppMenu) set_flag(window, app_menu, a.appmenu);
    if (ext & uiWnExtUse3D) set_flag(window, use_3d, a.use3D);
    replace(uiWnBgPattern, &window->bgpattern, pattern);
    if (mask & uiWnCanClose) set_flag(window, can_close, a.canclose);
    if (mask & uiWnCanMaximize) set_flag(window, can_maximize, a.canmaximize);
    if (mask & uiWnCanMinimize) set_flag(window, can_minimize, a.canminimize);
    if (mask & uiWnCanMove) set_flag(window, can_move, a.canmove);
    if (mask & uiWnCanResize) set_flag(window, can_resize, a.canresize);
    if (mask & uiWnCanTitle) set_flag(window, has_title, a.cantitle);
    if (mask & uiWnColormapRedraw) set_flag(window, colormap_redraw, a.colormapredraw);
    if (mask & uiWnColormap) window->colormap = a.colormap;
    if (mask & uiWnBgColor) window->bgcolor = a.bgcolor;
    replace(uiWnCursor, &window->cursor, cursor);
    if (mask & uiWnCallback) {
        window->callback = a.callback;
        window->user_data = a.userdata;
    }
    if (mask & uiWnFgColor) window->fgcolor = a.fgcolor;
    if (mask & uiWnHorizontalScrollType) window->hsa_type = a.hsatype;
    if (mask & uiWnVerticalScrollType) window->vsa_type = a.vsatype;
    if (ext & uiWnExtVerticalToolbarType) window->vta_type = a.vtatype;
    if (ext & uiWnExtHorizontalToolbarType) window->hta_type = a.htatype;
    if (ext & uiWnExtStatusType) window->status_type = a.statustype;
    replace(uiWnIcon, &window->icon_name, icon_name);
    replace(uiWnIcon, &window->icon_image, icon_image);
    if (mask & uiWnMaximum) {
        window->max_width = a.maxwd;
        window->max_height = a.maxht;
        window->flags |= maximum_given;
    }
    if (mask & uiWnMinimum) {
        window->min_width = a.minwd;
        window->min_height = a.minht;
    }
    if (mask & uiWnModality) window->modality = a.modality;
    if (mask & uiWnNavigation) set_flag(window, navigation, a.navigation);
    if (mask & uiWnSize) {
        window->width = window->requested_width = a.wd;
        window->height = window->requested_height = a.ht;
        window->flags &= ~maximized;
        if (creating && !(mask & uiWnPosition) && window->kind >= 3) {
            window->x = static_cast<int16_t>(screen_width() / 2 - window->width / 2);
            window->y = static_cast<int16_t>(screen_height() / 2 - window->height / 2);
        }
    }
    if (mask & uiWnPosition) {
        window->x = a.x;
        window->y = a.y;
        window->flags &= ~maximized;
    }
    replace(uiWnTitle, &window->title, title);
    if (ext & uiWnExtMaximized) set_flag(window, maximized, a.maximized);
    if (ext & uiWnExtIconified) set_flag(window, iconified, a.iconified);
    return uiOk;
}

void apply_native(uiWindow* window, const uiWindowAttrs& a) {
    if (!window->native_window) return;
    if (a.mask & uiWnPosition)
        win::SetWindowPos(window->native_window, 0, window->x, window->y, 0, 0,
                          win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    if (a.mask & uiWnSize) set_native_size(window);
    if (a.mask & uiWnTitle) win::SetWindowText(window->native_window, std::string(string_view_of(window->title)).c_str());
}

void link_window(App* app, uiWindow* window) {
    window->previous = app->last_window;
    if (app->last_window) app->last_window->next = window;
    else app->first_window = window;
    app->last_window = window;
}

void unlink_window(App* app, uiWindow* window) {
    (window->previous ? window->previous->next : app->first_window) = window->next;
    (window->next ? window->next->previous : app->last_window) = window->previous;
    window->previous = window->next = nullptr;
}

void free_record(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    window->flags |= being_freed;
    purge_events(context, window);
    if (app) {
        unlink_window(app, window);
        if (app->active == window) app->active = nullptr;
        if (app->root == window) app->root = nullptr;
    }
    // The kind views are children of the top view and go with it.
    _UIVWZFREE(context, window->top_view, 1);
    window->top_view = nullptr;
    for (uiView*& v : window->kind_views) v = nullptr;
    menus::window_freed(context, window);
    if (window->native_window && window->native_window != win::GetDesktopWindow()) {
        _UIZUTSETPARAMPROP(window->native_window, nullptr);
        win::DestroyWindow(window->native_window);
    }
    free_strings(context, window);
    heap_delete(context, window);
}

uiStatus create_views(yvContext* context, uiWindow* window, const uiWindowAttrs& a) {
    window->top_view = _UIVWZNEW(context, window, nullptr, nullptr, nullptr);
    if (!window->top_view) return uiNoMemory;
    window->top_view->native_window = window->native_window;
    if (window->kind == uiWindowRootFrame) return uiOk;
    uiViewClass* content_class = (a.mask & uiWnContent) ? a.content.view_class : nullptr;
    uiViewAttrs* content_attrs = (a.mask & uiWnContent) ? a.content.attributes : nullptr;
    uiView* content = _UIVWZNEW(context, window, window->top_view, content_attrs, content_class);
    if (!content) return uiNoRoom;
    content->kind = uiKindContent;
    content->flags |= view_flag::created;
    content->native_window = window->native_window;
    content->fgcolor = window->fgcolor;
    content->bgcolor = window->bgcolor;
    content->width = window->width;
    content->height = window->height;
    window->kind_views[0] = content;
    uiEvent event{};
    event.op = uiOpViewCreated;
    event.target = content;
    return post_event(context, queue_first, event);
}

uiStatus post_window(yvContext* context, Queue queue, uiWindow* window, uint16_t op) {
    uiEvent event{};
    event.op = op;
    event.target = window;
    return post_event(context, queue, event);
}

bool window_of_app(App* app, const uiWindow* window) {
    for (uiWindow* w = app ? app->first_window : nullptr; w; w = w->next)
        if (w == window) return true;
    return false;
}

}  // namespace

void deliver_window_event(yvContext* context, uiWindow* window, uiEvent* event) {
    if (!window || !event) return;
    if (event->op != uiOpWindowDestroy) {
        if (!(window->flags & destroy_delivered)) _UIEDWN(context, window, event);
        return;
    }
    if (window->flags & destroy_delivered) return;
    window->flags |= destroy_delivered;
    _UIEDWN(context, window, event);
    free_record(context, window);
}

void free_all_windows(yvContext* context) {
    App* app = app_of(context);
    while (app && app->last_window) free_record(context, app->last_window);
}

}  // namespace viewkit

using namespace viewkit;
using namespace viewkit::window_flag;

VIEWKIT_API uiWindow* _UIWNC(yvContext* context, uiWindowAttrs* attributes) {
    App* app = app_of(context);
    if (!app || !app->queues) return nullptr;
    uiWindowAttrs copy{};
    if (attributes) copy = *attributes;
    const uint16_t kind = (copy.mask & uiWnType) ? copy.type : static_cast<uint16_t>(uiWindowDocument);
    if (kind < uiWindowRootFrame || kind > 6) return nullptr;
    if (kind == uiWindowRootFrame && app->root) return nullptr;
    uiWindow* window = heap_new<uiWindow>(context);
    if (!window) return nullptr;
    link_window(app, window);
    auto fail = [&]() -> uiWindow* {
        free_record(context, window);
        return nullptr;
    };
    if (init_record(context, app, window, kind)) return fail();
    if (post_window(context, queue_first, window, uiOpWindowCreated)) return fail();
    _UIWNSU(context, kind, &copy);
    if (apply_attributes(context, window, copy, true)) return fail();
    const bool sdi = app->flags & app_flag::top_level_documents;
    if (kind == uiWindowRootFrame && sdi) {
        window->native_window = win::GetDesktopWindow();
    } else {
        if (!register_classes()) return fail();
        const char* class_name = kind >= 3 ? modal_class : document_class;
        win::DWORD ex = (kind == 3 || kind == 4) && window->modality != uiModeless ? win::WS_EX_DLGMODALFRAME : 0;
        win::HWND owner = !sdi && app->root ? app->root->native_window : 0;
        const int x = window->x == static_cast<int16_t>(0x8000) ? win::CW_USEDEFAULT : window->x;
        window->native_window = win::CreateWindowEx(ex, class_name, std::string(string_view_of(window->title)).c_str(),
                                                    styles_of(window), x, window->y, 0, 0, owner, 0, 0, window);
        if (!window->native_window) return fail();
        if (_UIZUTSETPARAMPROP(window->native_window, window)) return fail();
    }
    if (kind == uiWindowRootFrame) app->root = window;
    if (create_views(context, window, copy)) return fail();
    if ((copy.mask & uiWnMenu) && menus::set_window_menu(context, window, &copy.menu)) return fail();
    if (window->native_window != win::GetDesktopWindow()) {
        frame_extents(window);
        set_native_size(window);
    }
    return window;
}

VIEWKIT_API uiStatus _UIWND(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app || !window_of_app(app, window)) return uiMissing;
    if (window->kind == uiWindowRootFrame || (window->flags & being_destroyed)) return uiWrongState;
    if (uiStatus status = _UIWNHI(context, window)) return status;
    for (uiView* view : window->kind_views)
        if (view) view->flags |= view_flag::being_destroyed;
    if (uiStatus status = post_window(context, queue_deferred, window, uiOpWindowDestroy)) return status;
    window->flags |= being_destroyed;
    return uiOk;
}

VIEWKIT_API int _UIWNID(yvContext*, uiWindow* window) {
    return window && (window->flags & being_destroyed) ? 1 : 0;
}

VIEWKIT_API uiStatus _UIWNSH(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app || !window) return uiMissing;
    if (window->flags & shown) return uiOk;
    const bool modal = window->modality == uiModal || window->modality == 3;
    if (modal && app->modal_depth >= modal_stack_capacity) return uiModalStackFull;
    if (window->native_window && window->native_window != win::GetDesktopWindow()) {
        int command = (window->flags & iconified)   ? win::SW_SHOWMINIMIZED
                      : (window->flags & maximized) ? win::SW_SHOWMAXIMIZED
                      : window->kind == 6           ? win::SW_SHOWNOACTIVATE
                                                    : win::SW_SHOWNORMAL;
        win::ShowWindow(window->native_window, command);
    }
    if (modal) app->modal_stack[app->modal_depth++] = window;
    window->flags |= shown;
    menus::window_shown(context, window);
    if (uiStatus status = post_window(context, queue_first, window, uiOpWindowShown)) return status;
    if (window->kind_views[0]) _UIVWMP(context, window->kind_views[0]);
    return uiOk;
}

VIEWKIT_API uiStatus _UIWNHI(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app || !window) return uiMissing;
    if (!(window->flags & shown)) return uiOk;
    window->flags &= ~shown;
    menus::window_hidden(context, window);
    if (uiStatus status = post_window(context, queue_first, window, uiOpWindowHidden)) return status;
    for (std::size_t i = 0; i < app->modal_depth; ++i) {
        if (app->modal_stack[i] != window) continue;
        // Windows above this one on the modal stack go down with it.
        for (std::size_t j = app->modal_depth; j-- > i + 1;) _UIWNHI(context, app->modal_stack[j]);
        app->modal_depth = i;
        break;
    }
    if (window->native_window && window->native_window != win::GetDesktopWindow())
        win::ShowWindow(window->native_window, win::SW_HIDE);
    if (window->kind_views[0]) _UIVWUN(context, window->kind_views[0]);
    return uiOk;
}

VIEWKIT_API uiStatus _UIWNRA(yvContext*, uiWindow* window) {
    if (!window || !(window->flags & shown) || !window->native_window) return uiOk;
    if (window->flags & iconified) win::ShowWindow(window->native_window, win::SW_RESTORE);
    win::BringWindowToTop(window->native_window);
    return uiOk;
}

VIEWKIT_API uint32_t _UIWNU(yvContext*, uiWindowAttrs* attributes) {
    if (!attributes) return 0;
    attributes->mask &= ~never_applied;
    if (attributes->mask & uiWnExtension) attributes->extension_mask &= ~never_applied_ext;
    return attributes->mask;
}

VIEWKIT_API uint32_t _UIWNSU(yvContext* context, uint16_t kind, uiWindowAttrs* attributes) {
    if (!attributes) return 0;
    _UIWNU(context, attributes);
    drop_for_kind(kind, attributes->mask, attributes->extension_mask);
    return attributes->mask;
}

VIEWKIT_API uiStatus _UIWNS(yvContext* context, uiWindow* window, uiWindowAttrs* attributes) {
    if (!app_of(context) || !window) return uiMissing;
    if (!attributes) return uiMissing;
    uiWindowAttrs copy = *attributes;
    _UIWNSU(context, window->kind, &copy);
    if (uiStatus status = apply_attributes(context, window, copy, false)) return status;
    if (copy.mask & uiWnMenu)
        if (uiStatus status = menus::set_window_menu(context, window, &copy.menu)) return status;
    apply_native(window, copy);
    if ((copy.mask & uiWnTitle) && window->kind == uiWindowDocument && (window->flags & shown))
        menus::documents_changed(context);
    return uiOk;
}

VIEWKIT_API uiStatus _UIWNG(yvContext* context, uiWindow* window, uiWindowAttrs* a) {
    if (!app_of(context) || !window || !a) return uiMissing;
    const uint32_t mask = a->mask;
    const uint32_t ext = (mask & uiWnExtension) ? a->extension_mask : 0;
    uiString* exported[5] = {};
    int count = 0;
    auto export_string = [&](uint32_t bit, uiString* to, const uiString& from) -> uiStatus {
        if (!(mask & bit)) return uiOk;
        uiStatus status = _UIZUTSTRINGEXPORT(context, to, &from);
        if (!status) exported[count++] = to;
        return status;
    };
    uiStatus status = export_string(uiWnBgPattern, &a->bgpattern, window->bgpattern);
    if (!status) status = export_string(uiWnCursor, &a->cursor, window->cursor);
    if (!status) status = export_string(uiWnIcon, &a->iconname, window->icon_name);
    if (!status) status = export_string(uiWnIcon, &a->iconimage, window->icon_image);
    if (!status) status = export_string(uiWnTitle, &a->title, window->title);
    if (status) {
        while (count) _UIZUTSTRINGFREECLIENT(context, exported[--count]);
        return status;
    }
    auto flag = [&](uint32_t f) -> uint16_t { return (window->flags & f) ? 1 : 0; };
    if (mask & uiWnMenu)
        if (uiStatus status = menus::get_window_menu(context, window, &a->menu)) {
            for (int i = 0; i < count; ++i) _UIZUTSTRINGFREECLIENT(context, exported[i]);
            return status;
        }
    if (mask & uiWnCallback) {
        a->callback = window->callback;
        a->userdata = window->user_data;
    }
    if (mask & uiWnType) a->type = window->kind;
    if (mask & uiWnModality) a->modality = window->modality;
    if (mask & uiWnMouseRelative) a->mouserelative = 0;
    if (mask & uiWnPosition) {
        a->x = window->x;
        a->y = window->y;
    }
    if (mask & uiWnSize) {
        a->wd = window->width;
        a->ht = window->height;
    }
    if (mask & uiWnMinimum) {
        a->minwd = window->min_width;
        a->minht = window->min_height;
    }
    if (mask & uiWnMaximum) {
        a->maxwd = window->max_width;
        a->maxht = window->max_height;
    }
    if (mask & uiWnIncrements) {
        a->incwd = window->increment_width;
        a->incht = window->increment_height;
    }
    if (mask & uiWnFgColor) a->fgcolor = window->fgcolor;
    if (mask & uiWnBgColor) a->bgcolor = window->bgcolor;
    if (mask & uiWnCanResize) a->canresize = flag(can_resize);
    if (mask & uiWnCanClose) a->canclose = flag(can_close);
    if (mask & uiWnCanMove) a->canmove = flag(can_move);
    if (mask & uiWnCanMinimize) a->canminimize = flag(can_minimize);
    if (mask & uiWnCanMaximize) a->canmaximize = flag(can_maximize);
    if (mask & uiWnCanTitle) a->cantitle = flag(has_title);
    if (mask & uiWnAppMenu) a->appmenu = flag(app_menu);
    if (mask & uiWnNavigation) a->navigation = flag(navigation);
    if (mask & uiWnColormap) a->colormap = window->colormap;
    if (mask & uiWnColormapRedraw) a->colormapredraw = flag(colormap_redraw);
    if (mask & uiWnVerticalScrollType) a->vsatype = window->vsa_type;
    if (mask & uiWnHorizontalScrollType) a->hsatype = window->hsa_type;
    if (ext & uiWnExtVerticalToolbarType) a->vtatype = window->vta_type;
    if (ext & uiWnExtHorizontalToolbarType) a->htatype = window->hta_type;
    if (ext & uiWnExtStatusType) a->statustype = window->status_type;
    if (ext & uiWnExtMaximized) a->maximized = flag(maximized);
    if (ext & uiWnExtIconified) a->iconified = flag(iconified);
    if (ext & uiWnExtDirection) a->direction = window->direction;
    if (ext & uiWnExtDirChange) a->dirchange = window->dirchange;
    if (ext & uiWnExtUse3D) a->use3D = flag(use_3d);
    return uiOk;
}

VIEWKIT_API void _UIWNF(yvContext* context, uiWindowAttrs* a) {
    if (!a) return;
    if (a->mask & uiWnTitle) _UIZUTSTRINGFREECLIENT(context, &a->title);
    if (a->mask & uiWnIcon) {
        _UIZUTSTRINGFREECLIENT(context, &a->iconname);
        _UIZUTSTRINGFREECLIENT(context, &a->iconimage);
    }
    if (a->mask & uiWnCursor) _UIZUTSTRINGFREECLIENT(context, &a->cursor);
    if (a->mask & uiWnBgPattern) _UIZUTSTRINGFREECLIENT(context, &a->bgpattern);
    if (a->mask & uiWnMenu) _UIMNF(context, &a->menu);
}

namespace {
uiView* kind_view(yvContext* context, uiWindow* window, int index) {
    if (!window) {
        App* app = app_of(context);
        if (!app || !(app->flags & app_flag::top_level_documents) || !app->root) return nullptr;
        window = app->root;
    }
    return window->kind_views[index];
}
}  // namespace

VIEWKIT_API uiView* _UIWNGC(yvContext* context, uiWindow* window) { return kind_view(context, window, 0); }
VIEWKIT_API uiView* _UIWNGV(yvContext* context, uiWindow* window) { return kind_view(context, window, 1); }
VIEWKIT_API uiView* _UIWNGH(yvContext* context, uiWindow* window) { return kind_view(context, window, 2); }
VIEWKIT_API uiView* _UIWNGVT(yvContext* context, uiWindow* window) { return kind_view(context, window, 3); }
VIEWKIT_API uiView* _UIWNGHT(yvContext* context, uiWindow* window) { return kind_view(context, window, 4); }
VIEWKIT_API uiView* _UIWNGST(yvContext* context, uiWindow* window) { return kind_view(context, window, 5); }
VIEWKIT_API uiColormap* _UIWNGP(yvContext*, uiWindow* window) { return window ? window->colormap : nullptr; }
VIEWKIT_API yvContext* _UIWNGCN(yvContext*, uiWindow* window) { return window ? window->context : nullptr; }
VIEWKIT_API uiNativeWindow _UI0MGWH(yvContext*, uiWindow* window) { return window ? window->native_window : 0; }
VIEWKIT_API uiNativeWindow _UI0MGVH(yvContext*, uiView* view) { return view ? view->native_window : 0; }

namespace {
uiStatus scroll_bar_query(int metric, int16_t* a, int16_t* b, int16_t* c, int16_t* d, int16_t* e) {
    if (a) *a = 0;
    if (b) *b = 0;
    if (c) *c = 1;
    if (d) *d = static_cast<int16_t>(win::GetSystemMetrics(metric));
    if (e) *e = 0;
    return uiOk;
}
}  // namespace

VIEWKIT_API uiStatus _UIWNQH(yvContext*, int16_t* a, int16_t* b, int16_t* c, int16_t* d, int16_t* e) {
    return scroll_bar_query(win::SM_CYHSCROLL, a, b, c, d, e);
}
VIEWKIT_API uiStatus _UIWNQV(yvContext*, int16_t* a, int16_t* b, int16_t* c, int16_t* d, int16_t* e) {
    return scroll_bar_query(win::SM_CXVSCROLL, a, b, c, d, e);
}
