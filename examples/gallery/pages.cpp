// The page registry, the canvas helpers and the log.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gallery.h"

namespace gallery {
namespace {

std::vector<Page>& registry() {
    // Built on first use, so registrations made during static initialisation find a list whichever
    // source file runs first.
    static std::vector<Page> list;
    return list;
}

bool sorted = false;

}  // namespace

PageRegistration::PageRegistration(const Page& page) {
    registry().push_back(page);
    // Makes the next pages() call sort again.
    sorted = false;
}

const std::vector<Page>& pages() {
    if (!sorted) {
        // Stable, so pages with equal `order` stay as they were registered.
        std::stable_sort(registry().begin(), registry().end(),
                         [](const Page& a, const Page& b) { return a.order < b.order; });
        sorted = true;
    }
    return registry();
}

int32_t Canvas::colour(uint16_t red, uint16_t green, uint16_t blue) const {
    int32_t cell = _UIWNFC(context, window, red, green, blue);
    return cell == uiNoColour ? 0 : cell;
}

void Canvas::pen(uint16_t red, uint16_t green, uint16_t blue) const {
    _UIGRSF(context, colour(red, green, blue));
}

std::string string_of(const uiString& string) {
    if (!string.text) return {};
    // A negative length means the text ends at its NUL.
    return string.length < 0 ? std::string(string.text) : std::string(string.text, static_cast<std::size_t>(string.length));
}

std::string saved_pages_file() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_DATA_HOME counts as unset; without HOME the path is relative to the working
    // directory.
    std::string folder = data && *data ? std::string(data) : std::string(home ? home : ".") + "/.local/share";
    return folder + "/querline/gallery-pages.res";
}

void log(const std::string& line) {
    // Runs on the first call only, so later changes to GALLERY_LOG have no effect.
    static FILE* file = [] {
        const char* path = std::getenv("GALLERY_LOG");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    if (!file) return;
    std::fprintf(file, "%s\n", line.c_str());
    // Flushed per line, so that lines already logged survive a crash.
    std::fflush(file);
}

}  // namespace gallery
