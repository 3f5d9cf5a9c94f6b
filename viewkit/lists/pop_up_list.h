// What the pop-up list tells the rest of the toolkit about itself. The keyboard and edit commands of its
// edit field live with the fields (fields/pop_up_edit.h).
#pragma once

#include <platform/window/api.h>

#include "../core/app.h"
#include "../core/objects.h"

namespace viewkit::lists {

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
