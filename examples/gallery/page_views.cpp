/*
 * Keeps the views a page makes in one list per document, keyed by the canvas view, and builds the
 * attribute records, labels and fonts that pages make controls from. A page passes new views to
 * keep(), then calls show() to map them; replace() maps its own newcomers, and drop() ends the
 * list. Order in a list matters, because replace() cuts it by index.
 */
#include "page_views.h"

#include <algorithm>

namespace gallery {

uiView* PageViews::keep(const Canvas& canvas, uiView* view) {
    shown_[canvas.view].push_back(view);
    return view;
}

void PageViews::show(const Canvas& canvas) {
    int made = 0;
    // Indexing the map adds an empty list for a canvas that kept nothing; the count then stays 0
    // and the focus is left alone.
    for (uiView* view : shown_[canvas.view])
        if (view) {
            _UIVWMP(canvas.context, view);
            ++made;
        }
    // The keyboard goes to the page's first control, so that Tab goes on from there.
    if (made) _UIFSR(canvas.context, canvas.window);
    log("controls made " + std::to_string(made));
}

void PageViews::drop(const Canvas& canvas, bool window_going) {
    auto found = shown_.find(canvas.view);
    // A second drop for the same canvas ends here, without logging.
    if (found == shown_.end()) return;
    if (!window_going)
        for (uiView* view : found->second)
            if (view) _UIVWD(canvas.context, view);
    shown_.erase(found);
    log("controls gone");
}

void PageViews::replace(const Canvas& canvas, std::size_t first, const std::vector<uiView*>& views) {
    std::vector<uiView*>& kept = shown_[canvas.view];
    for (std::size_t i = first; i < kept.size(); ++i)
        if (kept[i]) _UIVWD(canvas.context, kept[i]);
    // The min stops resize from padding with nulls: with 3 kept and `first` 5, the size stays 3.
    kept.resize(std::min(first, kept.size()));
    for (uiView* view : views) {
        kept.push_back(view);
        if (view) _UIVWMP(canvas.context, view);
    }
}

const std::vector<uiView*>& PageViews::of(uiView* canvas_view) const {
    // Static, so the reference returned for an unknown canvas outlives the call.
    static const std::vector<uiView*> none;
    auto found = shown_.find(canvas_view);
    return found == shown_.end() ? none : found->second;
}

uiViewAttrs placed(int16_t x, int16_t y, int16_t width, int16_t height, uiEventCallback callback, uintptr_t user_data) {
    uiViewAttrs a{};
    a.mask = uiVwPosition | (callback ? static_cast<uint32_t>(uiVwCallback) : 0u);
    a.x = x;
    a.y = y;
    a.callback = callback;
    a.userdata = user_data;
    // Both must be positive: 200 by 0 sets no size at all.
    if (width > 0 && height > 0) {
        a.mask |= uiVwOuterSize;
        a.outerwd = width;
        a.outerht = height;
    }
    return a;
}

uiView* label(const Canvas& canvas, int16_t x, int16_t y, int16_t width, int16_t height, const char* words,
              uiFont* font, const int32_t* background) {
    uiViewAttrs at = placed(x, y, width, height, nullptr);
    if (font) {
        at.mask |= uiVwFont;
        at.font = font;
    }
    if (background) {
        at.mask |= uiVwBgColor;
        at.bgcolor = static_cast<uint32_t>(*background);
    }
    uiLbAttrs a{};
    a.mask = uiLbLabel | uiLbAlignment;
    a.alignment = uiLbLeft;
    a.label = text(words);
    return _UILBC(canvas.context, canvas.view, &at, &a);
}

uiFont* sans(yvContext* context, uint32_t points, bool bold) {
    uiFontSpec spec{};
    spec.mask = uiFnFace | uiFnSize | uiFnWeight;
    spec.face = text("DejaVu Sans");
    // The size is passed in hundredths of a point: 10 becomes 1000.
    spec.size = points * 100;
    spec.weight = bold ? uiFnBold : uiFnMedium;
    return _UIFNLK(context, &spec);
}

std::string taken(yvContext* context, uiString& string) {
    // Copied before the call below frees the text.
    std::string result = string_of(string);
    _UIZUTSTRINGFREECLIENT(context, &string);
    return result;
}

void paint_form(const Canvas& canvas) {
    canvas.pen(form_grey, form_grey, form_grey);
    const uiRect form{0, 0, canvas.width, canvas.height};
    _UIOFRT(canvas.context, &form);
}

}  // namespace gallery
