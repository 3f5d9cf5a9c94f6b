// Shared set-up of the offscreen tests: the layer runs on Qt's offscreen platform with a stepped clock,
// and a window class records the messages its windows receive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <platform/window/testing.h>
#include <platform/window/window.h>

namespace wintest {

using namespace win;

// One call of a window procedure. The parameters are kept as raw values, so a pointer in lparam
// may no longer be valid when a test reads it.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// The static local in an inline function gives every test source in the program the same log,
// which outlives each test.
inline std::vector<Seen>& seen() {
    static std::vector<Seen> log;
    return log;
}

inline LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the default handling, so messages which that handling sends in turn come
    // later in the log.
    seen().push_back(Seen{hwnd, message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Keeps log order and repeats: a log of A, B, A filtered for {A} gives A, A.
inline std::vector<UINT> messages_of(HWND hwnd, std::initializer_list<UINT> wanted) {
    std::vector<UINT> out;
    for (const Seen& s : seen())
        if (s.hwnd == hwnd)
            for (UINT w : wanted)
                if (s.message == w) out.push_back(s.message);
    return out;
}

class Offscreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // Qt reads this when its application object is created, so it must be set before Startup.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ASSERT_TRUE(Startup()) << StartupError();
        win::testing::UseManualClock(true);
        seen().clear();
        // The class registration outlasts a test, so it is made once; a failed attempt leaves this
        // false and the next test tries again.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = recording_proc;
            wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = "Recorder";
            registered = RegisterClass(&wc) != 0;
        }
    }

    // The size is that of the whole window, frame included. Pumping delivers messages queued by
    // creation and showing before the test goes on.
    HWND top(int width = 300, int height = 200, DWORD style = WS_OVERLAPPEDWINDOW) {
        HWND hwnd = CreateWindow("Recorder", "test", style, 50, 50, width, height, 0, 0, 0, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        win::testing::Pump();
        return hwnd;
    }
};

// Takes client coordinates.
inline COLORREF pixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

}  // namespace wintest
