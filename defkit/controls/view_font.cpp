// The font a composite control draws in and the measures it lays itself out with.
#include "controls/view_font.h"

#include <algorithm>

namespace defkit::controls {

uiFont* view_font(yvContext* context, uiView* view) {
    if (view) {
        uiViewAttrs a{};
        a.mask = uiVwFont;
        // Success alone is not enough: the font must also be non-null, otherwise control falls
        // through to the system font.
        if (_UIVWG(context, view, &a) == uiOk && a.font) return a.font;
    }
    return _UISFGA(context, nullptr, 0);
}

FontMeasures measure_font(yvContext* context, uiFont* font) {
    FontMeasures measures;
    uiFontMetrics metrics{};
    metrics.mask = uiFmAscent | uiFmExternalLeading | uiFmLineSpacing | uiFmAverageWidth | uiFmMaximumWidth;
    // The null test comes first, so a null font is never queried; either failure returns 0, 1, 1,
    // 1.
    if (!font || _UIFNGM(context, font, &metrics) != uiOk) return measures;
    measures.ascent = static_cast<int16_t>(metrics.ascent + metrics.external_leading);
    // A reported 0 or negative value becomes 1, while the ascent above has no such floor.
    measures.line_spacing = std::max<int16_t>(metrics.line_spacing, 1);
    measures.average_width = std::max<int16_t>(metrics.average_width, 1);
    measures.maximum_width = std::max<int16_t>(metrics.maximum_width, 1);
    return measures;
}

}  // namespace defkit::controls
