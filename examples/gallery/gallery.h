// The gallery's pages. A page is one source file in pages/ that registers itself with GALLERY_PAGE; the
// gallery lists every registered page in its Page menu and in the pop-up menu of each document, in the order
// of their `order` numbers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <viewkit/viewkit.h>

namespace gallery {

/// What a page draws on: the document's drawn view, inside the drawing bracket of an expose.
struct Canvas {
    yvContext* context;
    uiWindow* window;
    uiView* view;
    int16_t width, height;

    /// A colour cell of the window's colormap (16-bit components); falls back to cell 0.
    int32_t colour(uint16_t red, uint16_t green, uint16_t blue) const;
    /// Sets the foreground to that colour.
    void pen(uint16_t red, uint16_t green, uint16_t blue) const;
};

struct Page {
    const char* title;  // as the menus show it; its first letter is the mnemonic
    int order;
    void (*draw)(Canvas& canvas);
    /// A left press on the page (may be null); answers true when the page wants to be drawn again.
    bool (*press)(Canvas& canvas, int16_t x, int16_t y) = nullptr;
    /// The page comes up in a document and goes again (both may be null): a page of controls makes its views
    /// below the canvas's view here and destroys them again. When the window itself goes, `window_going` is
    /// true and the views go with it.
    void (*enter)(Canvas& canvas) = nullptr;
    void (*leave)(Canvas& canvas, bool window_going) = nullptr;
    /// The page's controls saved into the gallery's resource file and loaded back in place of those shown
    /// (both may be null: the Document menu's Save Page and Load Saved Page then do nothing).
    void (*save)(Canvas& canvas) = nullptr;
    void (*load)(Canvas& canvas) = nullptr;
};

struct PageRegistration {
    explicit PageRegistration(const Page& page);
};

/// Every registered page, sorted by order.
const std::vector<Page>& pages();

/// Writes a line to the log that GALLERY_LOG names (nothing without it).
void log(const std::string& line);

/// The text a string descriptor holds (its length, or up to the NUL for -1).
std::string string_of(const uiString& string);

/// The gallery's resource file of saved pages, under the user's data directory.
std::string saved_pages_file();

/// A string descriptor over a literal text.
inline uiString text(const char* characters) { return uiString{characters, -1, 0}; }

}  // namespace gallery

#define GALLERY_CONCAT2(a, b) a##b
#define GALLERY_CONCAT(a, b) GALLERY_CONCAT2(a, b)
/// Registers a page: GALLERY_PAGE("Icons", 30, draw_icons), with a press handler as the fourth argument,
/// enter and leave handlers as the fifth and sixth, and save and load handlers as the seventh and eighth.
#define GALLERY_PAGE(...) \
    static const gallery::PageRegistration GALLERY_CONCAT(gallery_page_, __LINE__)(gallery::Page{__VA_ARGS__})
