// The multi-line label page: the same text in a wide and a narrow label, left, centred and right, and a narrow
// label that breaks its words after their hyphens.
#include <defkit/defkit.h>

#include "../page_views.h"

namespace {

gallery::PageViews views;

constexpr const char* words =
    "A multi-line label breaks its text into words and fills each line to the width of the label. A well-known "
    "word with a hyphen may break right after it.";

uiView* label(gallery::Canvas& canvas, int16_t x, int16_t y, int16_t width, uint16_t alignment, int16_t height = 120) {
    uiViewAttrs at = gallery::placed(x, y, width, height, nullptr);
    wgmlAttrs a{};
    a.mask = wgmlLabel | wgmlAlignment | wgmlInnerSpace;
    a.label = gallery::text(words);
    a.alignment = alignment;
    a.innerspace = 4;
    return _WGMLC(canvas.context, canvas.view, &at, &a);
}

void enter(gallery::Canvas& canvas) {
    _WGMLSU(canvas.context);
    views.keep(canvas, label(canvas, 16, 16, 300, wgmlAlignLeft));
    views.keep(canvas, label(canvas, 16, 150, 300, wgmlAlignCentre));
    views.keep(canvas, label(canvas, 16, 284, 300, wgmlAlignRight));
    // The narrow label is as tall as the three wide ones together, so that all of its lines show.
    views.keep(canvas, label(canvas, 340, 16, 110, wgmlAlignLeft, 388));
    views.show(canvas);
}

void leave(gallery::Canvas& canvas, bool window_going) {
    views.drop(canvas, window_going);
}

void draw(gallery::Canvas&) {}

}  // namespace

GALLERY_PAGE("Multi-line label", 40, draw, nullptr, enter, leave);
