// What the pop-up list shares with the edit field of its style-1 lists, whose keyboard and edit commands
// live with the fields. The pop-up list makes the edit window and subclasses it with the procedure set here
// (the window layer's own edit procedure until one is set); that procedure hands every message it does not
// take itself to `previous`.
#pragma once

#include <platform/window/api.h>

#include "../core/app.h"
#include "../core/objects.h"

namespace viewkit::lists {

/// The edit field's procedure: the pop-up list view, the edit window, the message, and the edit window's
/// procedure from before the subclassing.
using EditProcedure = win::LRESULT (*)(uiView* view, win::HWND edit, win::UINT message, win::WPARAM wparam,
                                       win::LPARAM lparam, win::WNDPROC previous);
/// Installs the fields' procedure for the edit fields of pop-up lists made from now on (null: none).
void set_edit_procedure(EditProcedure procedure);

/// True for a pop-up list view.
bool is_pop_up_list(const uiView* view);
/// The edit window of a style-1 pop-up list, else 0.
win::HWND edit_field_of(const uiView* view);
/// The current value index; `matched` tells whether the edit text names an item (never for style 0).
int16_t value_index(const uiView* view, bool* matched);
/// Reports a value that changed since the last report (the check made when the focus or the drop-down
/// leaves): posts uiOpPopValue once per change.
void check_value(yvContext* context, uiView* view);

}  // namespace viewkit::lists
