// The window system of one application: its start and stop around the event queues, its callback, cursor,
// document mode and small queries.
#include <cstring>

#include <platform/lang/charset.h>
#include <platform/window/api.h>
#include <platform/window/termination.h>

#include "../windows/window_internal.h"
#include "app.h"
#include "menus/menus_internal.h"
#include "objects.h"
#include "strings.h"

namespace viewkit {
namespace {

constexpr const char* system_name = "windows";
/// What a root frame without a window of its own keeps of its extension mask: the low word, less the two bits
/// that are never applied.
constexpr uint32_t top_level_root_extension = 0xFFFCu;

// A null app counts as not started, so callers can pass on what app_of gave them without testing
// it first.
bool started(App* app) {
    return app && (app->flags & app_flag::ws_started);
}

/// Asks the view under the pointer to set its cursor, as the pointer's move over it would; false when there is
/// none.
bool cursor_from_view_under_pointer(App* app) {
    uiView* view = app->view_under_pointer;
    // Without a native window there is nobody to ask, and show_cursor then falls back to the
    // arrow.
    if (!view || !view->native_window) return false;
    const win::HWND hwnd = view->native_window;
    // WM_SETCURSOR takes the hit-test code in the low word and the mouse message in the high word,
    // so this reads as a move over the client area.
    const win::LPARAM hit = win::MAKELPARAM(win::HTCLIENT, win::WM_MOUSEMOVE);
    // A view that keeps a native procedure is asked through it, so that control's own cursor
    // choice applies; the others get the system's default handling.
    if (view->native_procedure)
        win::CallWindowProc(view->native_procedure, hwnd, win::WM_SETCURSOR, hwnd, hit);
    else
        win::DefWindowProc(hwnd, win::WM_SETCURSOR, hwnd, hit);
    // True means only that the view was asked. What its procedure answered is not looked at.
    return true;
}

void show_cursor(App* app) {
    // The busy cursor, else the application's named one, else the one of the view under the pointer, else
    // the arrow.
    if (app->flags & app_flag::busy_cursor) {
        // Instance 0 names the system's own cursors. They are shared, so nothing here has to
        // destroy them.
        win::SetCursor(win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_WAIT)));
        return;
    }
    // A null handle means that the name gave no cursor, and the choice moves on to the view under
    // the pointer.
    if (win::HCURSOR named = cursor_for_name(app->context, string_view_of(app->ws_cursor))) {
        win::SetCursor(named);
        return;
    }
    if (!cursor_from_view_under_pointer(app)) win::SetCursor(win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_ARROW)));
}

constexpr uint32_t right_to_left_kind = 11;
constexpr uint32_t arabic_kind_added = 4;

// Compares against a fixed list of six character sets. _UIWSG asks it about the application's
// default character set, not the current one.
bool arabic_charset(uint16_t charset) {
    using namespace lang::charset_id;
    for (lang::CharsetId arabic : {iso88596, asmo708, asmo449, cp720, cp1256, macarabic})
        if (charset == arabic) return true;
    return false;
}

/// The attributes that may be set at any time.
uiStatus apply_attributes(yvContext* context, App* app, const uiWsAttrs& attributes) {
    // The attributes are applied one after the other and the first error returns, so earlier ones
    // stay applied. With a cursor and a type_over of 2, the new cursor is kept although the result
    // is uiNoRoom.
    uint32_t mask = attributes.mask;
    if (mask & uiWsCursor) {
        // The new name is imported into a local first. If that fails, the old cursor name is still
        // intact; only after success is it freed and replaced.
        uiString copy{};
        if (uiStatus status = _UIZUTSTRINGIMPORT(context, &copy, &attributes.cursor)) return status;
        _UIZUTSTRINGFREEINTERNAL(context, &app->ws_cursor);
        app->ws_cursor = copy;
    }
    if (mask & uiWsCallback) {
        app->ws_callback = attributes.callback;
        app->ws_user_data = attributes.user_data;
    }
    // At the start the application menu waits for the root frame.
    if ((mask & uiWsMenuBar) && attributes.menu_bar && app->root)
        if (uiStatus status = menus::set_app_menu(context, attributes.menu_bar)) return status;
    // A character set of 0 asks for the application's default again.
    if (mask & uiWsCharset) app->current_charset = attributes.charset ? attributes.charset : app->default_charset;
    // Without right-to-left support the order is ignored and no error is reported.
    if ((mask & uiWsOrder) && right_to_left_support(app)) app->ws_order = attributes.order;
    if (mask & uiWsTypeOver) {
        if (attributes.type_over > 1) return uiNoRoom;
        if (attributes.type_over)
            app->flags |= app_flag::type_over;
        else
            app->flags &= ~app_flag::type_over;
    }
    return uiOk;
}

// Undoes both a finished start and one that failed halfway, which is why app->windows may be null
// here. The windows go first, because free_record still purges their events and clears references
// in the window system state; the queues and that state must outlive them.
void release(yvContext* context, App* app) {
    free_all_windows(context);
    if (WindowSystemState* ws = app->windows) {
        if (ws->font) free_font_record(context, ws->font);
        heap_delete(context, ws);
        app->windows = nullptr;
    }
    menus::destroy_menu_state(context);
    destroy_queues(context);
    _UIZUTSTRINGFREEINTERNAL(context, &app->ws_cursor);
    _UIZUTSTRINGFREEINTERNAL(context, &app->ws_second_string);
}

}  // namespace
}  // namespace viewkit

using namespace viewkit;

// Builds the window system in steps that each run only while status is uiOk, so the first failure
// skips the rest and reaches the single release below. The order matters: queues before windows,
// option flags before the root frame, and the root frame before the application menu.
VIEWKIT_API uiStatus _UIWSST(yvContext* context, const uiWsAttrs* attributes) {
    App* app = app_of(context);
    if (!app || started(app)) return uiWrongState;
    app->ws_callback = nullptr;
    app->ws_user_data = 0;
    // A null root makes apply_attributes leave the menu bar alone during the start, and lets
    // _UIWNC accept a root frame, which it refuses while one exists.
    app->root = app->active = nullptr;
    // Clears what an earlier run may have left, so a restart takes its options only from the
    // attributes given now.
    app->flags &= ~(app_flag::stop_requested | app_flag::ws_option | app_flag::top_level_documents |
                    app_flag::ws_events_enabled | app_flag::ws_started | app_flag::busy_cursor | app_flag::type_over |
                    app_flag::auto_subclass | app_flag::application_active | app_flag::activated_by_click);
    app->ws_order = app->text_order;
    uiStatus status = create_queues(context);
    if (status == uiOk) {
        app->windows = heap_new<WindowSystemState>(context);
        if (!app->windows) status = uiNoMemory;
    }
    if (status == uiOk) status = menus::create_menu_state(context);
    // Both strings become valid null strings here, because the imports below free the old value
    // before storing a new one.
    if (status == uiOk) status = _UIZUTSTRINGSETNULL(context, &app->ws_cursor);
    if (status == uiOk) status = _UIZUTSTRINGSETNULL(context, &app->ws_second_string);
    app->current_charset = app->default_charset;
    if (status == uiOk && attributes) {
        uint32_t mask = attributes->mask;
        if (mask & uiWsSecondString) {
            uiString copy{};
            status = _UIZUTSTRINGIMPORT(context, &copy, &attributes->second_string);
            if (status == uiOk) {
                _UIZUTSTRINGFREEINTERNAL(context, &app->ws_second_string);
                app->ws_second_string = copy;
            }
        }
        // These flags must be set before the root frame is made: init_record and create_native
        // read them to choose the look and whether documents are top-level windows.
        if ((mask & uiWsOption) && attributes->option) app->flags |= app_flag::ws_option;
        if ((mask & uiWsTopLevelDocs) && attributes->top_level_documents) app->flags |= app_flag::top_level_documents;
        if ((mask & uiWsAutoSubclass) && attributes->auto_subclass) app->flags |= app_flag::auto_subclass;
        if (status == uiOk) status = apply_attributes(context, app, *attributes);
    }
    if (status == uiOk) {
        // Works on a copy, so the caller's root frame attributes keep their masks.
        uiWindowAttrs root{};
        if (attributes && (attributes->mask & uiWsRootFrame) && attributes->root_frame) root = *attributes->root_frame;
        root.mask &= ~static_cast<uint32_t>(uiWnMenu);
        if (app->flags & app_flag::top_level_documents) {
            // With top-level documents, of all the mask only the extension bit survives, and its
            // own mask is cut down too.
            root.mask &= uiWnExtension;
            root.extension_mask &= top_level_root_extension;
        }
        // The type is forced last, so whatever type the caller put in the attributes has no
        // effect.
        root.mask |= uiWnType;
        root.type = uiWindowRootFrame;
        if (!_UIWNC(context, &root)) status = uiFailed;
    }
    // Now that _UIWNC has set app->root, the menu bar that apply_attributes passed over can be
    // attached.
    if (status == uiOk && attributes && (attributes->mask & uiWsMenuBar) && attributes->menu_bar)
        status = menus::set_app_menu(context, attributes->menu_bar);
    if (status != uiOk) {
        release(context, app);
        return status;
    }
    show_cursor(app);
    uiEvent event{};
    event.op = uiOpWindowSystemStarted;
    _UIEDWS(context, &event);
    _UIWNSH(context, app->root);
    // Set only after the started event and the showing of the root frame. Until then _UIWSS,
    // _UIWSG and _UIWSSH answer uiWrongState, even when called from within those two steps.
    app->flags |= app_flag::ws_started;
    // Asked from outside to end (kill, Control+C), the event loop ends as if the application had quit.
    win::PostOnTerminationSignals(termination_message());
    return uiOk;
}

VIEWKIT_API uiStatus _UIWSSH(yvContext* context) {
    App* app = app_of(context);
    // Refused as well while the window system's events are enabled; that flag has to be cleared
    // before the stop.
    if (!started(app) || (app->flags & app_flag::ws_events_enabled)) return uiWrongState;
    // A modal run needs no main loop, but it still owns the queues and its loop record.
    if (loop_depth(context) > 0) return uiWrongState;
    // Windows go before the classes of their views.
    free_all_windows(context);
    // All windows and their views are gone by now, so no view still refers to a class. The release
    // below walks the window list again and finds it empty.
    release_classes(context);
    app->flags &= ~app_flag::ws_started;
    win::PostOnTerminationSignals(0);
    release(context, app);
    return uiOk;
}

VIEWKIT_API uiStatus _UIWSS(yvContext* context, const uiWsAttrs* attributes) {
    App* app = app_of(context);
    if (!started(app)) return uiWrongState;
    if (!attributes) return uiMissing;
    uiStatus status = apply_attributes(context, app, *attributes);
    // Done even when a later attribute failed, since the cursor name may already have been
    // replaced. A busy cursor still wins in show_cursor.
    if (attributes->mask & uiWsCursor) show_cursor(app);
    return status;
}

// The mask selects which fields are filled; the others stay as the caller left them. Plain values
// come first and the copies that must be freed come last, so a failure has only those copies to
// undo.
VIEWKIT_API uiStatus _UIWSG(yvContext* context, uiWsAttrs* attributes) {
    App* app = app_of(context);
    if (!started(app)) return uiWrongState;
    if (!attributes) return uiMissing;
    uint32_t mask = attributes->mask;
    if (mask & uiWsCallback) {
        attributes->callback = app->ws_callback;
        attributes->user_data = app->ws_user_data;
    }
    if (mask & uiWsTopLevelDocs) attributes->top_level_documents = (app->flags & app_flag::top_level_documents) ? 1 : 0;
    if (mask & uiWsOption) attributes->option = (app->flags & app_flag::ws_option) ? 1 : 0;
    if (mask & uiWsReserved) attributes->reserved = 0;
    if (mask & uiWsTypeOver) attributes->type_over = 0;
    if (mask & uiWsDefaultCharset) attributes->default_charset = app->default_charset;
    if (mask & uiWsCharset) attributes->charset = app->current_charset;
    if (mask & uiWsOrder) attributes->order = app->ws_order;
    if (mask & uiWsSystemName) string_from_literal(&attributes->system_name, system_name);
    if (mask & uiWsLoopDepth) attributes->loop_depth = loop_depth(context);
    if (mask & uiWsAutoSubclass) attributes->auto_subclass = (app->flags & app_flag::auto_subclass) ? 1 : 0;
    // Gives 11, or 11 + 4 = 15 when the default character set is in the Arabic list. Without
    // right-to-left support the field is not written.
    if ((mask & uiWsRightToLeftKind) && right_to_left_support(app))
        attributes->right_to_left_kind =
            right_to_left_kind + (arabic_charset(app->default_charset) ? arabic_kind_added : 0);
    // The copies: on a failure, what was copied before goes again.
    uiStatus status = uiOk;
    const bool cursor = mask & uiWsCursor, second = mask & uiWsSecondString;
    if (cursor) status = _UIZUTSTRINGEXPORT(context, &attributes->cursor, &app->ws_cursor);
    if (status == uiOk && second) {
        status = _UIZUTSTRINGEXPORT(context, &attributes->second_string, &app->ws_second_string);
        if (status != uiOk && cursor) _UIZUTSTRINGFREECLIENT(context, &attributes->cursor);
    }
    // The caller supplies the menu bar record to be filled; with a null pointer this part is
    // skipped without an error.
    if (status == uiOk && (mask & uiWsMenuBar) && attributes->menu_bar) {
        status = _UIWSGM(context, attributes->menu_bar);
        if (status != uiOk) {
            if (cursor) _UIZUTSTRINGFREECLIENT(context, &attributes->cursor);
            if (second) _UIZUTSTRINGFREECLIENT(context, &attributes->second_string);
        }
    }
    return status;
}

VIEWKIT_API void _UIWSF(yvContext* context, uiWsAttrs* attributes) {
    if (!attributes) return;
    // The second string is left to the caller, who frees its copy with _UIZUTSTRINGFREECLIENT.
    if (attributes->mask & uiWsCursor) _UIZUTSTRINGFREECLIENT(context, &attributes->cursor);
    if ((attributes->mask & uiWsMenuBar) && attributes->menu_bar) _UIMNF(context, attributes->menu_bar);
}

// Clears two bits in the caller's own mask and returns the result, so the caller can see what is
// left.
VIEWKIT_API uint32_t _UIWSU(yvContext*, uiWsAttrs* attributes) {
    if (!attributes) return 0;
    attributes->mask &= ~static_cast<uint32_t>(uiWsReserved | uiWsOrder);
    return attributes->mask;
}

VIEWKIT_API void _UIWSFL(yvContext*, uiWsAttrs*) {}

VIEWKIT_API uiWindow* _UIWSGA(yvContext* context) {
    App* app = app_of(context);
    return app ? app->active : nullptr;
}

// Gives null while documents are top-level windows, although a root record exists then. The view
// getters such as _UIWNGV accept that null and use app->root in its place.
VIEWKIT_API uiStatus _UIWSGR(yvContext* context, uiWindow** out_root) {
    App* app = app_of(context);
    if (!out_root) return uiMissing;
    *out_root = app && !(app->flags & app_flag::top_level_documents) ? app->root : nullptr;
    return uiOk;
}

// Writes six bytes: a 32-bit 1 followed at once by a 16-bit 1. Copying them bytewise means that
// the caller's record needs no particular alignment.
VIEWKIT_API uiStatus _UIWSQH(yvContext*, void* out_record) {
    if (!out_record) return uiMissing;
    auto* bytes = static_cast<unsigned char*>(out_record);
    const uint32_t first = 1;
    const uint16_t second = 1;
    std::memcpy(bytes, &first, sizeof first);
    std::memcpy(bytes + sizeof first, &second, sizeof second);
    return uiOk;
}

VIEWKIT_API int _UIWSQS(yvContext*) {
    return 2;
}
VIEWKIT_API int _UIWSQA(yvContext*) {
    return 1;
}
VIEWKIT_API int _UIWSQQA(yvContext* context) {
    return _UIAPQAP(context);
}

// Needs only an application, not a started window system. The flag makes later calls of
// show_cursor keep the busy cursor until it is switched off.
VIEWKIT_API uiStatus _UIWSBS(yvContext* context, int on) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    // Off, the arrow comes back; the application's own cursor returns with the next pointer movement.
    if (on)
        app->flags |= app_flag::busy_cursor;
    else
        app->flags &= ~app_flag::busy_cursor;
    win::SetCursor(win::LoadCursor(0, win::MAKEINTRESOURCE(on ? win::IDC_WAIT : win::IDC_ARROW)));
    return uiOk;
}

VIEWKIT_API void _UIWSBL(yvContext*) {
    win::MessageBeep(0);
}

VIEWKIT_API uiStatus _UIWSRE(yvContext*) {
    return uiOk;
}
VIEWKIT_API uiStatus _UIWSSU(yvContext*) {
    return uiOk;
}
VIEWKIT_API uiStatus _UIWSWC(yvContext*) {
    return uiOk;
}
VIEWKIT_API uiStatus _UIWSRC(yvContext*) {
    return uiOk;
}
VIEWKIT_API uiStatus _UIWSRS(yvContext*) {
    return uiOk;
}
VIEWKIT_API uiStatus _UIWSGTM(yvContext*) {
    return uiOk;
}

VIEWKIT_API uiStatus _UIWSSY(yvContext* context) {
    App* app = app_of(context);
    if (!started(app)) return uiWrongState;
    // The filter lets only paint messages through, so no input is handled here. A paint message
    // keeps coming back until its window has been validated, which is what ends the loop.
    win::MSG message{};
    while (win::PeekMessage(&message, 0, win::WM_PAINT, win::WM_PAINT, win::PM_REMOVE)) win::DispatchMessage(&message);
    // Every window is updated and every view waiting for its draw event in a shown window gets it now; a
    // view that asks to be drawn again while it draws waits for the loop.
    std::size_t waiting = 0;
    // The views waiting now set the limit for the passes below. With three waiting there are at
    // most three calls of idle_updates, so a view that queues itself again cannot keep the loop
    // running.
    for (uiView* view = app->update_head; view; view = view->update_next) ++waiting;
    bool delivered = idle_updates(context);
    while (delivered && --waiting > 0 && app_of(context) == app) delivered = idle_updates(context);
    return uiOk;
}
