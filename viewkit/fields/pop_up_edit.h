// The edit field of a pop-up list with an edit field (style 1), and the keyboard of every pop-up list: the
// pop-up list makes the combo box and its edit window; what the edit field does for the edit commands, the
// selection and the keys lives here. The pop-up list subclasses its edit window with `pop_up_edit_procedure`
// and hands its edit-machinery events and keys to `pop_up_list_event`.
#pragma once

#include <platform/window/api.h>

#include "../core/app.h"
#include "../core/objects.h"

namespace viewkit::fields {

/// What the pop-up list tells about itself.
struct PopUpList {
    uiView* view = nullptr;
    win::HWND combo = 0;                    // the combo box (the view's native window)
    win::HWND edit = 0;                     // its edit window (style 1), else 0
    win::WNDPROC combo_previous = nullptr;  // the combo box's procedure from before the subclassing
    win::WNDPROC edit_previous = nullptr;   // the edit window's procedure from before the subclassing
    bool editable = true;
};

/// The edit window's procedure for a style-1 pop-up list; `previous` is the edit window's own procedure.
win::LRESULT pop_up_edit_procedure(uiView* view, win::HWND edit, win::UINT message, win::WPARAM wparam,
                                   win::LPARAM lparam, win::WNDPROC previous);

/// The pop-up list's events of the edit machinery and keyboard: window activation, focus, the edit commands,
/// the selection requests (style 1) and keys (every style). True when the event was taken.
bool pop_up_list_event(yvContext* context, const PopUpList& list, uiEvent* event);

/// The edit-command update of a style-1 list after its selection or editability changed.
void pop_up_edit_commands(yvContext* context, const PopUpList& list);

}  // namespace viewkit::fields
