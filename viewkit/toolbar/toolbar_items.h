// What a toolbar tells the rest of the toolkit about its buttons, for the test agent, which reports each
// button as a control of its own.
#pragma once

#include <string_view>
#include <vector>

#include <viewkit/viewkit.h>

namespace viewkit::toolbar {

struct ShownItem {
    const void* item = nullptr;  // names the item for as long as the toolbar's items are not set again
    uint16_t type = 0, id = 0;
    std::string_view label;
    int16_t left = 0, top = 0, right = 0, bottom = 0;  // the button box, in the toolbar's client coordinates
};

/// The shown items of a toolbar in order, separators included; false when the view is no toolbar.
bool shown_items(yvContext* context, uiView* view, std::vector<ShownItem>* out);
/// The shown button under a point of the toolbar's client area, as a press finds it; false when none.
bool item_at(yvContext* context, uiView* view, int16_t x, int16_t y, ShownItem* out);

}  // namespace viewkit::toolbar
