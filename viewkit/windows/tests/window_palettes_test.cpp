// Window palettes: a window that comes to the front realises its colours, and a change of the display's colours
// made by another window or application reaches the windows behind, in the document area and on their own.
#include <map>
#include <vector>

#include <platform/window/gdi.h>

#include "window_fixture.h"

namespace window_tests {
namespace {

constexpr int ours = 201, theirs = 99;

/// A colour that no static colour is: (7, n, blue).
uiColorDesc colour(int n, int blue = ours) {
    uiColorDesc c{};
    c.mask = uiCdRgb;
    c.red = 7 * 257;
    c.green = static_cast<uint16_t>(n * 257);
    c.blue = static_cast<uint16_t>(blue * 257);
    return c;
}

bool in_system_palette(int n) {
    win::PALETTEENTRY entries[256];
    const win::UINT count = win::GetSystemPaletteEntries(0, 0, 256, entries);
    for (win::UINT i = 0; i < count; ++i)
        if (entries[i].peRed == 7 && entries[i].peGreen == n && entries[i].peBlue == ours) return true;
    return false;
}

/// The WM_PALETTECHANGED messages that windows received, with the window each one named.
std::map<win::HWND, std::vector<win::WPARAM>> changes_seen;
std::map<win::HWND, win::WNDPROC> procedures_before;

win::LRESULT counting(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    if (message == win::WM_PALETTECHANGED) changes_seen[hwnd].push_back(wparam);
    return win::CallWindowProc(procedures_before[hwnd], hwnd, message, wparam, lparam);
}

void count_changes(win::HWND hwnd) {
    procedures_before[hwnd] = reinterpret_cast<win::WNDPROC>(win::GetWindowLong(hwnd, win::GWL_WNDPROC));
    win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(&counting));
}

/// A second application in the same task, with its windows on their own.
struct OtherApplication {
    yvContext* context = _YVCNC();
    bool started = context && _UIAPST(context, nullptr) == uiOk && _UIWSST(context, nullptr) == uiOk;
    ~OtherApplication() {
        if (!context) return;
        _UIWSSH(context);
        _UIAPSH(context);
        _YVCND(context);
    }
};

struct Palettes : WindowSystem {
    std::vector<Log*> logs;

    void SetUp() override {
        WindowSystem::SetUp();
        win::testing::ResetSystemPalette();
        changes_seen.clear();
    }
    void TearDown() override {
        WindowSystem::TearDown();
        for (Log* log : logs) delete log;
        win::testing::ResetSystemPalette();
    }

    /// A colormap holding colours first .. first + count - 1 (empty for a count of 0).
    static uiColormap* colormap_of(yvContext* in, int first, int count, int blue = ours) {
        std::vector<uiColorDesc> colours;
        for (int i = 0; i < count; ++i) colours.push_back(colour(first + i, blue));
        std::vector<uiColorDesc*> pointers;
        for (uiColorDesc& c : colours) pointers.push_back(&c);
        uiColormapAttrs attributes{uiCpColors, pointers.data(), static_cast<int16_t>(count)};
        return _UICPC(in, &attributes);
    }

    /// A shown window of `kind` in its own colormap whose content view logs into `*content_log`.
    uiWindow* coloured(yvContext* in, uint16_t kind, uiColormap* colormap, bool redraw, Log** content_log) {
        uiWindowAttrs a{};
        a.mask = uiWnType | uiWnSize | uiWnColormap | uiWnColormapRedraw;
        a.type = kind;
        a.wd = 160;
        a.ht = 100;
        a.colormap = colormap;
        a.colormapredraw = redraw ? 1 : 0;
        uiWindow* window = _UIWNC(in, &a);
        if (!window) return nullptr;
        logs.push_back(*content_log = new Log);
        uiViewAttrs view{};
        view.mask = uiVwCallback;
        view.callback = record;
        view.userdata = reinterpret_cast<uintptr_t>(*content_log);
        _UIVWS(in, _UIWNGC(in, window), &view);
        _UIWNSH(in, window);
        return window;
    }

    static void serve(yvContext* in) {
        uint16_t stopped = 0;
        ASSERT_EQ(_UIWSRNB(in, &stopped), uiOk);
    }
};

TEST_F(Palettes, AWindowInFrontRealisesItsColoursAndRepaintsWhenItAsksTo) {
    start(true);
    for (bool redraw : {true, false}) {
        SCOPED_TRACE(redraw ? "colormapredraw" : "colours updated");
        uiColormap* colormap = colormap_of(context, 0, 0);
        Log* content = nullptr;
        uiWindow* window = coloured(context, uiWindowDocument, colormap, redraw, &content);
        ASSERT_NE(window, nullptr);
        // A native control of its own in the content, to see the repaint reach it.
        uiViewAttrs place{};
        place.mask = uiVwPosition | uiVwOuterSize;
        place.x = 10, place.y = 10, place.outerwd = 60, place.outerht = 24;
        uiPbAttrs push{};
        uiView* button = _UIPBC(context, _UIWNGC(context, window), &place, &push);
        ASSERT_NE(button, nullptr);
        _UIVWMP(context, button);
        Log* other_log = nullptr;
        uiWindow* other = coloured(context, uiWindowDocument, nullptr, true, &other_log);
        serve(context);

        // New colours, then the window comes to the front.
        const int first = redraw ? 10 : 20;
        for (int n = first; n < first + 3; ++n) {
            uiColorDesc c = colour(n);
            ASSERT_EQ(_UICOAD(context, colormap, &c, nullptr), uiOk);
        }
        content->events.clear();
        other_log->events.clear();
        win::SetActiveWindow(native(window));
        for (int n = first; n < first + 3; ++n) EXPECT_TRUE(in_system_palette(n)) << n;
        win::RECT update{};
        EXPECT_EQ(win::GetUpdateRect(_UI0MGVH(context, button), &update, win::FALSE) != 0, redraw);
        serve(context);
        EXPECT_EQ(content->count(uiOpExpose) > 0, redraw);
        EXPECT_EQ(other_log->count(uiOpExpose), 0);  // its colours did not change
        // Nothing new the next time.
        EXPECT_EQ(win::SendMessage(native(window), win::WM_QUERYNEWPALETTE, 0, 0), 0);

        _UIWND(context, window);
        _UIWND(context, other);
        serve(context);
        _UICPD(context, colormap);
    }
}

TEST_F(Palettes, AnotherApplicationsColoursReachTheWindowsBehind) {
    for (bool top_level : {true, false}) {
        SCOPED_TRACE(top_level ? "documents on their own" : "documents in the frame");
        if (!top_level) {
            EXPECT_EQ(_UIWSSH(context), uiOk);
            win::testing::ResetSystemPalette();
        }
        start(top_level);
        uiColormap* colormap = colormap_of(context, 30, 3);
        Log* content = nullptr;
        uiWindow* window = coloured(context, uiWindowDocument, colormap, true, &content);
        ASSERT_NE(window, nullptr);
        serve(context);
        ASSERT_TRUE(in_system_palette(30));
        content->events.clear();

        // The other application's window comes up with more colours than the table has room for.
        OtherApplication other;
        ASSERT_TRUE(other.started);
        uiColormap* many = colormap_of(other.context, 1, 240, theirs);
        ASSERT_NE(many, nullptr);
        Log* other_log = nullptr;
        uiWindow* greedy = coloured(other.context, 3, many, true, &other_log);
        ASSERT_NE(greedy, nullptr);
        EXPECT_FALSE(in_system_palette(30));
        serve(context);
        EXPECT_GT(content->count(uiOpExpose), 0);

        _UIWND(other.context, greedy);
        serve(other.context);
        _UICPD(other.context, many);
        _UIWND(context, window);
        serve(context);
        _UICPD(context, colormap);
    }
}

TEST_F(Palettes, TheFrameTellsTheOthersOnceAndIgnoresItsOwnBroadcast) {
    start(false);
    uiColormap* front_colours = colormap_of(context, 40, 2);
    uiColormap* back_colours = colormap_of(context, 50, 2);
    Log* front_log = nullptr;
    Log* back_log = nullptr;
    uiWindow* back = coloured(context, uiWindowDocument, back_colours, true, &back_log);
    uiWindow* front = coloured(context, uiWindowDocument, front_colours, true, &front_log);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    OtherApplication other;
    ASSERT_TRUE(other.started);
    Log* other_log = nullptr;
    uiWindow* elsewhere = coloured(other.context, 3, nullptr, true, &other_log);
    win::SetActiveWindow(native(root()));
    serve(context);
    serve(other.context);
    for (uiWindow* w : {back, front, elsewhere}) count_changes(native(w));

    // The document behind has a colour more, so that its palette maps anew; the one in front has nothing new.
    uiColorDesc more = colour(52);
    ASSERT_EQ(_UICOAD(context, back_colours, &more, nullptr), uiOk);
    EXPECT_EQ(win::SendMessage(native(root()), win::WM_QUERYNEWPALETTE, 0, 0), 0);
    for (uiWindow* w : {back, front}) EXPECT_EQ(changes_seen[native(w)], std::vector<win::WPARAM>{native(front)});
    EXPECT_EQ(changes_seen[native(elsewhere)], std::vector<win::WPARAM>{native(front)});

    // Told by someone else, the frame passes it on to each document once.
    changes_seen.clear();
    win::SendMessage(native(root()), win::WM_PALETTECHANGED, native(elsewhere), 0);
    for (uiWindow* w : {back, front}) EXPECT_EQ(changes_seen[native(w)], std::vector<win::WPARAM>{native(elsewhere)});

    _UIWND(other.context, elsewhere);
    serve(other.context);
}

}  // namespace
}  // namespace window_tests
