// The font a composite control draws in and the measures it lays itself out with.
#pragma once

#include <viewkit/viewkit.h>

namespace defkit::controls {

struct FontMeasures {
    int16_t ascent = 0;         // with the external leading added
    int16_t line_spacing = 1;   // at least 1
    int16_t average_width = 1;  // at least 1
    int16_t maximum_width = 1;  // at least 1
};

/// The view's font, or the toolkit's system font when the view has none of its own (null view: the latter).
uiFont* view_font(yvContext* context, uiView* view);
/// The font's measures; the defaults above when the font cannot be measured.
FontMeasures measure_font(yvContext* context, uiFont* font);

}  // namespace defkit::controls
