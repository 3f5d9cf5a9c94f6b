// The toolkit's side: a window of 1,000 controls (scroll bars, drawn views, lists and pop-up lists in
// turn) made and shown until the server has them all, then a list filled with 10,000 items, whole and one
// by one.
// Prints one line per measure: "name milliseconds".
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <platform/window/api.h>
#include <viewkit/viewkit.h>

namespace {

using Clock = std::chrono::steady_clock;

// Converting to a duration over double keeps fractions of a millisecond, and steady_clock can't
// jump when the system time is set.
double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The flag that the call fills in is dropped, since the callers here just want waiting events
// handled.
void serve(yvContext* context) {
    uint16_t stopped = 0;
    _UIWSRNB(context, &stopped);
}

// The mask names the fields that are set here, size and title; the rest stay zero from the braces.
uiWindow* open_window(yvContext* context, int16_t width, int16_t height) {
    uiWindowAttrs a{};
    a.mask = uiWnSize | uiWnTitle;
    a.wd = width, a.ht = height;
    a.title = {"Benchmark", -1, 0};
    return _UIWNC(context, &a);
}

/// Serves events until the window's native window is visible and nothing more waits.
void show_and_settle(yvContext* context, uiWindow* window) {
    _UIWNSH(context, window);
    win::HWND hwnd = _UI0MGWH(context, window);
    // The count bounds the wait: a window that never becomes visible costs 1,000 rounds instead of
    // hanging the run.
    for (int i = 0; i < 1000 && !win::IsWindowVisible(hwnd); ++i) serve(context);
    win::UpdateWindow(hwnd);
    serve(context);
}

// Returns the milliseconds from before the window is made until it has settled on screen, or -1
// when a control can't be made.
double thousand_controls(yvContext* context) {
    const int columns = 40;
    auto start = Clock::now();
    uiWindow* window = open_window(context, 1200, 900);
    uiView* content = _UIWNGC(context, window);
    char item_a[] = "first item", item_b[] = "second item";
    // The lists and the pop-up lists share these two strings. They point into the local arrays
    // above, which live until the function returns.
    uiString items[] = {{item_a, -1, 0}, {item_b, -1, 0}};
    for (int i = 0; i < 1000; ++i) {
        uiViewAttrs g{};
        g.mask = uiVwPosition | uiVwOuterSize;
        // Cells are 30 by 36 with a small gap around each control. The last one, i = 999, falls in
        // column 39 and row 24, at 1170, 864, and ends at 1198, 898, just inside the 1200 by 900
        // window.
        g.x = static_cast<int16_t>((i % columns) * 30);
        g.y = static_cast<int16_t>((i / columns) * 36);
        g.outerwd = 28, g.outerht = 34;
        uiView* view = nullptr;
        // The remainder gives 250 controls of each of the four kinds, with neighbours in a row
        // differing in kind.
        switch (i % 4) {
            case 0: {
                uiSbAttrs s{};
                view = _UISBC(context, content, &g, &s);
                break;
            }
            case 1: {
                uiDnAttrs d{};
                view = _UIDNC(context, content, &g, &d);
                break;
            }
            case 2: {
                uiTlAttrs l{};
                l.mask = uiTlItems;
                l.itemcnt = 2;
                l.items = items;
                view = _UITLC(context, content, &g, &l);
                break;
            }
            default: {
                uiPlAttrs p{};
                p.mask = uiPlItems;
                p.itemcnt = 2;
                p.items = items;
                view = _UIPLC(context, content, &g, &p);
                break;
            }
        }
        if (!view) {
            std::fprintf(stderr, "control %d not made\n", i);
            return -1;
        }
        // Each control is mapped while the window is still hidden, so showing the window later
        // brings up the whole set together.
        _UIVWMP(context, view);
    }
    show_and_settle(context, window);
    // The clock is read before the window is destroyed, which keeps the teardown out of the
    // result.
    double elapsed = ms_since(start);
    _UIWND(context, window);
    serve(context);
    return elapsed;
}

// The texts own the characters and the strings merely point into them. A copied Items would still
// point into the one it was copied from, so it is passed by reference.
struct Items {
    std::vector<std::string> texts;
    std::vector<uiString> strings;
    Items() {
        texts.reserve(10000);
        for (int i = 0; i < 10000; ++i) texts.push_back("Item number " + std::to_string(i));
        // This runs after the texts are complete, because a short std::string may hold its
        // characters inside itself and a growing vector would move them. The longest text, "Item
        // number 9999", has 16 characters, well within the 16-bit length.
        for (auto& t : texts) strings.push_back({t.data(), static_cast<int16_t>(t.size()), 0});
    }
};

// The list is made empty and shown before the clock starts, so the time covers the filling and the
// repaint after it.
double fill_list(yvContext* context, const Items& items, bool one_by_one) {
    uiWindow* window = open_window(context, 400, 600);
    uiView* content = _UIWNGC(context, window);
    uiViewAttrs g{};
    g.mask = uiVwPosition | uiVwOuterSize;
    g.x = 10, g.y = 10, g.outerwd = 300, g.outerht = 500;
    uiView* list = _UITLC(context, content, &g, nullptr);
    _UIVWMP(context, list);
    show_and_settle(context, window);
    auto start = Clock::now();
    if (one_by_one) {
        for (const uiString& s : items.strings) _UITLIN(context, list, -1, &s);
    } else {
        uiTlAttrs a{};
        a.mask = uiTlItems;
        // The count field has 16 bits; 10,000 items fit below its limit of 65,535.
        a.itemcnt = static_cast<uint16_t>(items.strings.size());
        a.items = const_cast<uiString*>(items.strings.data());
        _UITLS(context, list, &a);
    }
    win::UpdateWindow(_UI0MGWH(context, window));
    serve(context);
    double elapsed = ms_since(start);
    // The check comes after the clock is read and complains on stderr, so it affects neither the
    // time nor the lines on stdout.
    if (_UITLGC(context, list) != items.strings.size()) std::fprintf(stderr, "list not filled\n");
    _UIWND(context, window);
    serve(context);
    return elapsed;
}

}  // namespace

int main() {
    if (_SSUIAPST(7, 0, 1) != uiOk) return 1;
    yvContext* context = _YVCNC();
    if (!context || _UIAPST(context, nullptr) != uiOk || _UIWSST(context, nullptr) != uiOk) return 1;
    Items items;
    thousand_controls(context);  // a warm-up: fonts, classes and the server's first windows
    std::printf("window_1000_controls %.1f\n", thousand_controls(context));
    // The result of this first fill is dropped: it warms up the list code so that the next line
    // doesn't pay for first use.
    fill_list(context, items, false);
    std::printf("list_10000_whole %.1f\n", fill_list(context, items, false));
    std::printf("list_10000_one_by_one %.1f\n", fill_list(context, items, true));
    _UIWSSH(context);
    _UIAPSH(context);
    return 0;
}
