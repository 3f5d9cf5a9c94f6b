// The window-level operations on menu bars: a window's own menu and the window system's application menu,
// read, replaced, changed item by item and performed as if chosen. The bars themselves (records, merging,
// the Window drop-down with its document list, installing them on native windows) are the menus' own.
#include "menus/menus_internal.h"
#include "window_internal.h"

using namespace viewkit;

VIEWKIT_API uiStatus _UIWNGM(yvContext* context, uiWindow* window, uiMenuDesc* out_menu) {
    if (!app_of(context) || !window || !out_menu) return uiMissing;
    return menus::get_window_menu(context, window, out_menu);
}

VIEWKIT_API uiStatus _UIWNSM(yvContext* context, uiWindow* window, const uiMenuDesc* menu) {
    if (!app_of(context) || !window) return uiMissing;
    // Only documents carry a menu bar of their own.
    if (window->kind != uiWindowDocument) return uiOk;
    const uiMenuDesc none{};
    return menus::set_window_menu(context, window, menu ? menu : &none);
}

VIEWKIT_API uiStatus _UIWNSI(yvContext* context, uiWindow* window, uint16_t id, const uiMenuItemAttrs* item) {
    if (!app_of(context) || !window) return uiMissing;
    return menus::set_window_item(context, window, id, item);
}

VIEWKIT_API uiStatus _UIWNGI(yvContext* context, uiWindow* window, uint16_t id, uiMenuItemAttrs* item) {
    if (!app_of(context) || !window) return uiMissing;
    return menus::get_window_item(context, window, id, item);
}

VIEWKIT_API uiStatus _UIWNMNO(yvContext* context, uiWindow* window, uint16_t id) {
    if (!app_of(context) || !window) return uiMissing;
    return menus::run_window_item(context, window, id);
}

VIEWKIT_API uiStatus _UIWSGM(yvContext* context, uiMenuDesc* out_menu) {
    if (!out_menu) return uiMissing;
    *out_menu = uiMenuDesc{};
    return menus::get_app_menu(context, out_menu);
}

VIEWKIT_API uiStatus _UIWSSM(yvContext* context, const uiMenuDesc* menu) {
    const uiMenuDesc none{};
    return menus::set_app_menu(context, menu ? menu : &none);
}

VIEWKIT_API uiStatus _UIWSGI(yvContext* context, uint16_t id, uiMenuItemAttrs* item) {
    return menus::get_app_item(context, id, item);
}

VIEWKIT_API uiStatus _UIWSSI(yvContext* context, uint16_t id, const uiMenuItemAttrs* item) {
    return menus::set_app_item(context, id, item);
}

VIEWKIT_API uiStatus _UIWSMNO(yvContext* context, uint16_t id) {
    return menus::run_app_item(context, id);
}

VIEWKIT_API uiStatus _UI0MGNS(yvContext* context, uiNativeSystem* out_record) {
    if (!out_record) return uiMissing;
    *out_record = uiNativeSystem{};
    App* app = app_of(context);
    if (!app) return uiOk;
    out_record->instance = app->instance;
    if (WindowSystemState* ws = window_system_of(context)) out_record->mdi_client = ws->mdi_client;
    if (app->root && has_own_native(app->root)) out_record->root_window = app->root->native_window;
    return uiOk;
}
