// The controls page: a horizontal and a vertical scroll bar, made when the page comes up in a document and
// destroyed when it goes. Their values are logged as the user moves them.
#include <map>

#include "../gallery.h"

namespace {

/// The controls of the page in each document, by the document's view.
std::map<uiView*, std::vector<uiView*>> shown;

void on_bar(yvContext*, uiEvent* event, uintptr_t user_data) {
    if (event->op != uiOpScroll) return;
    gallery::log(std::string("control ") + (user_data ? "horizontal" : "vertical") + " bar " +
                 std::to_string(event->data.scroll.value) + " " + std::to_string(event->data.scroll.reason));
}

uiView* bar(gallery::Canvas& canvas, bool horizontal, int16_t x, int16_t y, int16_t length) {
    uiViewAttrs a{};
    a.mask = uiVwCallback | uiVwPosition | uiVwOuterSize;
    a.callback = on_bar;
    a.userdata = horizontal ? 1 : 0;
    a.x = x;
    a.y = y;
    a.outerwd = horizontal ? length : 16;
    a.outerht = horizontal ? 16 : length;
    uiSbAttrs b{};
    b.mask = uiSbHorizontal | uiSbRange | uiSbThumbSize | uiSbPageIncrement | uiSbLineIncrement;
    b.horizontal = horizontal ? 1 : 0;
    b.minimum = 0;
    b.maximum = 100;
    b.thumbsize = 20;
    b.pageincrement = 20;
    b.lineincrement = 5;
    return _UISBC(canvas.context, canvas.view, &a, &b);
}

void enter(gallery::Canvas& canvas) {
    std::vector<uiView*>& views = shown[canvas.view];
    views.push_back(bar(canvas, true, 130, 30, 260));
    views.push_back(bar(canvas, false, 130, 70, 160));
    int made = 0;
    for (uiView* view : views)
        if (view) {
            _UIVWMP(canvas.context, view);
            ++made;
        }
    gallery::log("controls made " + std::to_string(made));
}

void leave(gallery::Canvas& canvas, bool window_going) {
    auto found = shown.find(canvas.view);
    if (found == shown.end()) return;
    if (!window_going)
        for (uiView* view : found->second)
            if (view) _UIVWD(canvas.context, view);
    shown.erase(found);
    gallery::log("controls gone");
}

void draw(gallery::Canvas& canvas) {
    canvas.pen(0, 0, 0);
    uiFontSpec spec{};
    spec.mask = uiFnFace | uiFnSize;
    spec.face = gallery::text("DejaVu Sans");
    spec.size = 1000;
    uiFont* font = _UIFNLK(canvas.context, &spec);
    _UIOTX(canvas.context, "Scroll bars", -1, font, 12, 43, -1);
}

}  // namespace

GALLERY_PAGE("Controls", 25, draw, nullptr, enter, leave);
