// What the button families and the label share: their stored label at the head of the instance record, the
// native window text that shows it with the mnemonic marked, and text measured in the view's font.
#pragma once

#include <string_view>

#include <platform/window/api.h>

#include "../controls/control_pattern.h"
#include "../core/app.h"
#include "../core/objects.h"

namespace viewkit::buttons {

/// The head of every labelled control's instance record.
struct LabelledInstance {
    controls::InstanceHeader header;
    uiString label;  // every '&' doubled
};

/// The set slot of the buttons: the shared one, then the label shown again for a new mnemonic.
uiStatus labelled_set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes);
/// The set slot of the checkbox and the radio: the buttons' one, then, in a right-to-left application given a
/// reading order, the native button restyled for it (the box to the right of its text in right-to-left order).
uiStatus toggle_set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes);
/// The release step of a labelled family: frees the stored label.
void release_label(yvContext* context, void* instance);

/// Stores a client's label (every '&' doubled) and shows it in the native window, marked for the view's
/// mnemonic. On failure the stored label is unchanged and the error (12) is returned.
uiStatus store_label(yvContext* context, uiView* view, uiString* stored, const uiString* given, bool show);
/// Shows the stored label in the native window again (the mnemonic may have changed).
void show_label(const uiView* view, const uiString& stored);
/// The same for a labelled family's instance record (the family's show_label step).
void show_instance_label(const uiView* view, const void* instance);

struct TextSize {
    int width = 0, height = 0;
    int average_width = 0, external_leading = 0, descent = 0;
    bool italic = false;
};
/// The extent of a text in the view's font (the window's font, else the layer's standard one).
TextSize measure(yvContext* context, const uiView* view, std::string_view text);

/// The posting of a control's event on the first queue.
uiStatus post(yvContext* context, uiView* view, uint16_t op, const void* data = nullptr, std::size_t size = 0);

}  // namespace viewkit::buttons
