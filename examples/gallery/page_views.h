// What the pages of controls share: the views each document's copy of a page made, generic view records, the
// gallery's plain font and reading a control's text back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gallery.h"

namespace gallery {

/// The views that one page made in each document, by the document's view. A page keeps one of these.
class PageViews {
  public:
    /// Keeps a view the page made (a null one is counted as not made) and answers it.
    uiView* keep(const Canvas& canvas, uiView* view);
    /// Maps every view kept for the canvas and logs "controls made <count>".
    void show(const Canvas& canvas);
    /// Destroys the canvas's views (unless the window takes them with it) and logs "controls gone".
    void drop(const Canvas& canvas, bool window_going);
    /// Destroys the canvas's views from index `first` on and keeps `views` in their place, shown.
    void replace(const Canvas& canvas, std::size_t first, const std::vector<uiView*>& views);
    /// The kept views of the document whose canvas view this is (empty when none).
    const std::vector<uiView*>& of(uiView* canvas_view) const;

  private:
    std::map<uiView*, std::vector<uiView*>> shown_;
};

/// The desktop's control colour (all three components), which checkboxes and radio buttons paint behind
/// themselves: pages that hold them are forms in it.
constexpr uint16_t form_grey = 0xEFEF;

/// Fills the whole page with the control colour; called inside the drawing bracket of an expose.
void paint_form(const Canvas& canvas);

/// A generic record at (x, y) with a callback (may be null); a width or height of 0 leaves the control its
/// natural size.
uiViewAttrs placed(int16_t x, int16_t y, int16_t width, int16_t height, uiEventCallback callback,
                   uintptr_t user_data = 0);

/// A left-aligned label, in a font and on a background colour cell when they are given.
uiView* label(const Canvas& canvas, int16_t x, int16_t y, int16_t width, int16_t height, const char* words,
              uiFont* font = nullptr, const int32_t* background = nullptr);

/// DejaVu Sans in a size in points, plain or bold.
uiFont* sans(yvContext* context, uint32_t points, bool bold = false);

/// The text of a client string (which it then frees).
std::string taken(yvContext* context, uiString& string);

}  // namespace gallery
