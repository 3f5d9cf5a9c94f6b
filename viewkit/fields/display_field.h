// The display field: a field made with `rendered` 1 has no native window while it only shows its text; the
// toolkit draws it in its parent's window. When it gets the focus it borrows a hidden edit window, shared by
// the display fields of one window that look alike, and is an ordinary edit control for as long as it has
// the focus; it gives the window back, keeping what was typed, when it loses the focus.
#pragma once

#include <cstdint>

#include <viewkit/fields.h>

namespace viewkit::fields::display {

/// Whether a view is a display field (drawn, or holding a borrowed window).
bool is_display_field(const uiView* view);

/// Creation, from the field class's create operation; either record may be null. Null on failure. The defaults of
/// alignment, casefold and secure go into the field record where its mask leaves them out.
uiView* create(yvContext* context, uiView* parent, const uiViewAttrs* generic, uiFiAttrs* attributes, uint16_t kind);
/// _UIFIG, _UIFIS (creation-only bits already refused) and _UIFIRE of a display field.
uiStatus get(yvContext* context, uiView* view, uiFiAttrs* attributes);
uiStatus set(yvContext* context, uiView* view, const uiFiAttrs* attributes);
uiStatus replace(yvContext* context, uiView* view, int32_t first, int32_t last, const uiString* text);
/// _UIFINO: posts the change event.
uiStatus notify(yvContext* context, uiView* view);

}  // namespace viewkit::fields::display
