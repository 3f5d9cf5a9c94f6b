// The modal stack: what a modal window shuts out while it is up, what comes back when it goes, and the
// modal run, a nested loop that lasts until its window is hidden.
#include "window_internal.h"

namespace viewkit {
namespace {

using namespace window_flag;

void set_enabled(uiWindow* window, bool on) {
    if (!has_own_native(window)) return;
    win::EnableWindow(window->native_window, on ? win::TRUE : win::FALSE);
    window->flags = on ? (window->flags | enabled) : (window->flags & ~enabled);
}

}  // namespace

void note_dialog_owner(yvContext* context) {
    App* app = app_of(context);
    WindowSystemState* ws = window_system_of(context);
    if (!app || !ws || app->modal_depth != 0 || ws->dialog_up) return;
    ws->dialog_up = true;
    ws->dialog_owner = app->active;
}

void disable_others(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app) return;
    const bool frame_mode = !top_level_documents(app);
    if (!window) note_dialog_owner(context);
    // A modal document leaves its frame usable; anything else, or a standard dialog, shuts the frame out.
    const bool shut_out_frame = window ? (window->kind != uiWindowDocument && frame_mode) : frame_mode;
    if (app->modal_depth > 0) {
        set_enabled(app->modal_stack[app->modal_depth - 1], false);
        if (app->root && frame_mode) set_enabled(app->root, !shut_out_frame);
        return;
    }
    for (uiWindow* w = app->first_window; w; w = w->next) {
        if (w == window || is_modal(w) || !(w->flags & shown)) continue;
        if (w == app->root && !shut_out_frame) continue;
        set_enabled(w, false);
    }
}

void enable_after_modal(yvContext* context, bool activate) {
    App* app = app_of(context);
    if (!app) return;
    if (app->modal_depth == 0) {
        for (uiWindow* w = app->first_window; w; w = w->next)
            if (!is_modal(w) && (w->flags & shown) && !(w->flags & being_destroyed)) set_enabled(w, true);
        if (app->root && !(app->root->flags & enabled)) set_enabled(app->root, true);
        WindowSystemState* ws = window_system_of(context);
        if (!ws || !ws->dialog_up) return;
        uiWindow* owner = ws->dialog_owner;
        ws->dialog_up = false;
        ws->dialog_owner = nullptr;
        if (owner && (!(owner->flags & shown) || (owner->flags & being_destroyed))) owner = nullptr;
        // A document inside the frame is active when the frame is; the frame also stands in when the dialog
        // found no active window of ours.
        const bool frame_mode = !top_level_documents(app) && app->root;
        uiWindow* target = frame_mode && (!owner || owner->kind == uiWindowDocument) ? app->root : owner;
        if (activate && target && has_own_native(target)) win::SetActiveWindow(target->native_window);
        return;
    }
    uiWindow* top = app->modal_stack[app->modal_depth - 1];
    set_enabled(top, true);
    if (has_own_native(top) && (activate || (app->flags & app_flag::application_active)))
        win::SetActiveWindow(top->native_window);
    if (app->root && !top_level_documents(app)) set_enabled(app->root, top->kind == uiWindowDocument);
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiStatus _UIWNRU(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app || !window || !(app->flags & app_flag::ws_started) || !is_modal(window)) return uiWrongState;
    if (uiStatus status = _UIWNSH(context, window)) return status;
    // The window may have been hidden again by what its showing delivered.
    if (!(window->flags & window_flag::shown)) return uiOk;
    window->flags |= window_flag::running_modally;
    return run_loop(context, window, true);
}
