// One run on the public interface: an image view shows a 4000 x 3000 photograph (a JPEG made by ImageMagick from
// a generated scene) in a 1000 x 700 view and is scrolled right, screen by screen, and back down; each scroll is
// timed from the new canvas origin to the end of its repaint. The target is under 16 ms a scroll.
//   image_view_bench
#include <defkit/defkit.h>
#include <imagelib/imagelib.h>
#include <mediawid/mediawid.h>
#include <viewkit/viewkit.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int image_width = 4000, image_height = 3000;
// The view's sides are 16-bit, like the canvas origin that is computed from them in main.
constexpr int16_t view_width = 1000, view_height = 700;

/// Smooth gradients with rings and a little noise, written as a binary PPM.
void write_scene(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image_width << " " << image_height << "\n255\n";
    // One row is held at a time, 12,000 bytes, instead of the 36,000,000 of the whole picture. The
    // stream closes on return, so the file is complete when convert opens it.
    std::vector<unsigned char> row(image_width * 3);
    uint32_t noise = 12345;
    for (int y = 0; y < image_height; ++y) {
        for (int x = 0; x < image_width; ++x) {
            // The noise carries on from row to row and starts from a fixed seed, which makes the
            // scene the same in each run.
            noise = noise * 1664525u + 1013904223u;
            const double fx = double(x) / image_width, fy = double(y) / image_height;
            const double ring = 0.5 + 0.5 * std::sin(60.0 * std::hypot(fx - 0.4, fy - 0.6));
            const int n = int(noise >> 28) - 8;
            row[x * 3] = (unsigned char)std::clamp(int(255 * fx * ring) + n, 0, 255);
            row[x * 3 + 1] = (unsigned char)std::clamp(int(255 * fy * (1 - ring / 2)) + n, 0, 255);
            row[x * 3 + 2] = (unsigned char)std::clamp(int(255 * (1 - fx) * (0.3 + 0.7 * fy)) + n, 0, 255);
        }
        out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
    }
}

void serve(yvContext* context) {
    uint16_t stopped = 0;
    _UIWSRNB(context, &stopped);
}

}  // namespace

int main() {
    // The last argument, 0, leaves a platform already chosen in the environment alone. It is set
    // before the toolkit starts, and Qt's offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "image-view-bench";
    std::filesystem::create_directories(dir);
    std::string scene = (dir / "scene.ppm").string(), photo = (dir / "photo.jpg").string();
    write_scene(scene);
    if (std::system(("convert '" + scene + "' -quality 90 '" + photo + "'").c_str()) != 0) {
        std::fprintf(stderr, "convert failed\n");
        return 1;
    }
    if (_SSUIAPST(7, 0, 1) != uiOk) return 1;
    yvContext* context = _YVCNC();
    // The parts start from left to right and the chain stops at the first that fails. The end of
    // main shuts them down in the opposite order.
    if (!context || _UIAPST(context, nullptr) != uiOk || _UIWSST(context, nullptr) != uiOk ||
        _KAZSU(context, nullptr) != 0 || _MMLSC(context) != mmOk || _MMILST(context) != mmOk ||
        _MMMWST(context) != mmOk) {
        std::fprintf(stderr, "start failed\n");
        return 1;
    }
    uiWindowAttrs window_attributes{};
    window_attributes.mask = uiWnType | uiWnSize;
    window_attributes.type = uiWindowDocument;
    window_attributes.wd = view_width;
    window_attributes.ht = view_height;
    uiWindow* window = _UIWNC(context, &window_attributes);

    mmilMediaRecord record{};
    record.mask = mmilMediaReference;
    record.reference.kind = mmrpKindFile;
    // The record points at the characters of photo, which lives until main returns.
    record.reference.file = uiString{photo.c_str(), -1, 0};
    // The time to show runs from here, before the source is made, to the first round of events
    // after the window is shown. Making the JPEG isn't part of it.
    auto shown_at = Clock::now();
    uiImageSource* source = _MMILSRC(context, &record);
    mmivAttr attributes{};
    attributes.mask = mmivImage;
    attributes.image = source;
    uiViewAttrs generic{};
    generic.mask = uiVwInnerSize;
    generic.innerwd = view_width;
    generic.innerht = view_height;
    // Without a source no view is attempted, so the one test below catches both failures.
    uiView* view = source ? _MMIVC(context, _UIWNGC(context, window), &generic, &attributes) : nullptr;
    if (!view) {
        std::fprintf(stderr, "the image view could not be made\n");
        return 1;
    }
    _UIVWMP(context, view);
    _UIWNSH(context, window);
    serve(context);
    double show_ms = std::chrono::duration<double, std::milli>(Clock::now() - shown_at).count();

    // Scrolling is done on this view, which is got from the image view, by moving its canvas
    // origin.
    uiView* drawn = _UIVWGZ(context, view);
    std::vector<double> scrolls;
    // The origin goes negative as the picture moves left and up. The loops below take x to -1000
    // and -2000, then y to -700, -1400 and -2100, then x back to -1000 and 0: seven scrolls in
    // all.
    int16_t x = 0, y = 0;
    // The callers assign x or y inside the argument, so the position is updated in the same
    // expression that scrolls to it.
    auto scroll_to = [&](int16_t to_x, int16_t to_y) {
        uiViewAttrs origin{};
        origin.mask = uiVwCanvas;
        origin.canvasx = to_x;
        origin.canvasy = to_y;
        auto start = Clock::now();
        _UIVWS(context, drawn, &origin);
        // Serving the events inside the timed stretch makes the repaint count, not just the
        // setting of the origin.
        serve(context);
        scrolls.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    while (x - view_width > view_width - image_width) scroll_to(x = int16_t(x - view_width), y);
    while (y - view_height > view_height - image_height) scroll_to(x, y = int16_t(y - view_height));
    while (x + view_width <= 0) scroll_to(x = int16_t(x + view_width), y);

    // Sorted as a copy, so scrolls keeps the order in which they happened. With seven entries the
    // median is the fourth, index 3, and the last is the slowest.
    std::vector<double> sorted = scrolls;
    std::sort(sorted.begin(), sorted.end());
    std::printf("shown: %.1f ms (reading the JPEG and building the raster)\n", show_ms);
    std::printf("scrolls: %zu, median %.2f ms, slowest %.2f ms (target under 16 ms)\n", sorted.size(),
                sorted[sorted.size() / 2], sorted.back());

    // The view goes first, then its window, and the source they showed is destroyed after the
    // remaining events have been served.
    _MMIVD(context, view);
    _UIWND(context, window);
    serve(context);
    _UIIMSD(context, source);
    _MMMWSD(context);
    _MMILSD(context);
    _MMLSD(context);
    _KAZSD(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _YVCND(context);
    std::filesystem::remove_all(dir);
    return 0;
}
