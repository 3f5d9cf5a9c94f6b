// The toolkit's side: a window of 1,000 controls (labels and push buttons in turn) saved into a resource file,
// then, timed, the file opened, the window loaded with its controls and shown until the server has them all.
// Prints "load_and_show milliseconds".
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <defkit/defkit.h>
#include <platform/window/api.h>

#include "panel_class.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int control_count = 1000;
constexpr int columns = 25;

// Wraps the pointer without copying the characters, so the string has to outlive the use of the
// record. The label in make_file lives until its control has been created.
uiString text(const char* value) {
    return uiString{const_cast<char*>(value), -1, 0};
}

// Stops at the first part that does not start. The panel class is registered last, and it has to
// be there before make_file names it as the window's content and before the file is loaded again.
bool start(yvContext* context) {
    if (_UIAPST(context, nullptr) != uiOk || _UIWSST(context, nullptr) != uiOk) return false;
    if (_KAZSU(context, nullptr) != 0 || _KAZUSU(context) != 0 || _KAZUCSI(context) != 0) return false;
    return panel_class::register_panel(context);
}

bool make_file(yvContext* context, const std::string& path) {
    uiViewAttrs content{};
    uiWindowAttrs a{};
    a.mask = uiWnTitle | uiWnSize | uiWnContent;
    a.title = text("Benchmark");
    a.wd = 1200;
    a.ht = 900;
    a.content = uiWindowPart{panel_class::panel, &content, nullptr};
    uiWindow* window = _UIWNC(context, &a);
    if (!window) return false;
    uiView* view = _UIWNGC(context, window);
    for (int i = 0; i < control_count; ++i) {
        uiViewAttrs g{};
        g.mask = uiVwPosition | uiVwInnerSize;
        // Lays the controls out in 25 columns and 40 rows. Control 26 lands in column 1, row 1, at
        // 48, 22; the last one, 999, at 1152, 858, and with its 46 by 20 size it ends at 1198,
        // 878, just inside the 1200 by 900 window.
        g.x = static_cast<int16_t>((i % columns) * 48);
        g.y = static_cast<int16_t>((i / columns) * 22);
        g.innerwd = 46;
        g.innerht = 20;
        std::string label = "Item " + std::to_string(i);
        uiView* control = nullptr;
        if (i % 2 == 0) {
            uiLbAttrs l{};
            l.mask = uiLbLabel;
            l.label = text(label.c_str());
            control = _UILBC(context, view, &g, &l);
        } else {
            uiPbAttrs b{};
            b.mask = uiPbLabel;
            b.label = text(label.c_str());
            control = _UIPBC(context, view, &g, &b);
        }
        if (!control) return false;
        _UIVWMP(context, control);
    }
    kazNode* tree = _KAZNCR(context);
    kazFileOptions options{kazFilePath, path.c_str(), kazAccessReadWrite, nullptr, nullptr, 0};
    kazFile* file = _KAZFCR(context, &options);
    // The chain goes on only while each call succeeds, so the file counts as saved only when the
    // last one has worked too. The cleanup below runs either way, with the file closed only if it
    // was made.
    bool saved = file && _KAZUWSV(context, window, tree, "bench") == 0 &&
                 _KAZRCR(context, file, "bench", "window") == 0 &&
                 _KAZRSC(context, file, "bench", "window", tree, "bench") == 0 && _KAZFCO(context, file) == 0;
    if (file) _KAZFCL(context, file);
    _KAZNDY(context, tree, nullptr);
    _UIWND(context, window);
    return saved;
}

void serve(yvContext* context) {
    uint16_t stopped = 0;
    _UIWSRNB(context, &stopped);
}

double load_and_show(yvContext* context, const std::string& path) {
    // The clock starts before the file is opened, so opening, reading, building the window and
    // showing it all count.
    auto start = Clock::now();
    kazFileOptions options{kazFilePath, path.c_str(), kazAccessRead, nullptr, nullptr, 0};
    kazFile* file = _KAZFOP(context, &options);
    kazNode* tree = _KAZNCR(context);
    uiWindow* window = nullptr;
    if (!file || _KAZRGC(context, file, "bench", "window", tree, "bench") != 0 ||
        _KAZUWLD(context, &window, nullptr, tree, "bench") != 0)
        return -1;
    // The window has been built by now, so the tree and the file can go. Releasing them is still
    // inside the measured time.
    _KAZNDY(context, tree, nullptr);
    _KAZFCL(context, file);
    _UIWNSH(context, window);
    win::HWND hwnd = _UI0MGWH(context, window);
    // The wait is bounded, so a window that stays invisible ends in a measurement rather than a
    // hang.
    for (int i = 0; i < 1000 && !win::IsWindowVisible(hwnd); ++i) serve(context);
    win::UpdateWindow(hwnd);
    serve(context);
    // Painting only fills the window's image; the host sends it to the X server on its next pass, which would
    // come after the clock stops.
    win::GdiFlush();
    // Taken before the window is torn down, so destroying it does not add to the result.
    double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    _KAZUWDP(context, window);
    _UIWND(context, window);
    serve(context);
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    // The process id in the name keeps runs that share a directory from writing over each other's
    // file.
    std::string path = (std::filesystem::path(argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string()) /
                        ("window_load_bench_" + std::to_string(::getpid()) + ".res"))
                           .string();
    if (_SSUIAPST(1, 0, 1) != uiOk) return 1;
    yvContext* context = _SSYVCNC();
    if (!start(context)) return 1;
    if (!make_file(context, path)) {
        std::fprintf(stderr, "window_load_bench: cannot write %s\n", path.c_str());
        return 1;
    }
    // Lets work left over from the window that make_file built and destroyed run before the clock
    // starts.
    serve(context);
    double elapsed = load_and_show(context, path);
    // Removed before the result is looked at, so a failed load does not leave the file behind
    // either.
    std::filesystem::remove(path);
    if (elapsed < 0) {
        std::fprintf(stderr, "window_load_bench: the window did not load\n");
        return 1;
    }
    std::printf("load_and_show %.1f\n", elapsed);
    _KAZUSD(context);
    _KAZSD(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _SSYVCND(context);
    return 0;
}
