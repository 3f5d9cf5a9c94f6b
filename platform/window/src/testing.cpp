// Test hooks: input injected as the host would deliver it, and a clock stepped by hand.
#include <platform/window/testing.h>

#include "qt/host.h"
#include "src/state.h"

namespace win::testing {

using detail::RawInput;

void UseManualClock(bool manual) {
    auto& s = detail::state();
    // The stepped time starts from the present reading, taken before the flag changes. Asking for
    // the manual clock again while it is on keeps the time that AdvanceClock has reached.
    if (manual && !s.manual_clock) s.manual_time = detail::now();
    s.manual_clock = manual;
}

// Adds to the stepped time whatever the mode, but switching the manual clock on afterwards
// overwrites it, so switch first.
void AdvanceClock(DWORD milliseconds) {
    detail::state().manual_time += milliseconds;
}

// Takes a point in client coordinates of hwnd, but queues it in screen coordinates and addressed
// to the top-level window; hwnd itself is not recorded in the event. A dead handle queues nothing.
static void mouse(RawInput::Kind kind, HWND hwnd, int x, int y, int button, int delta = 0) {
    if (!Startup() || !IsWindow(hwnd)) return;
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    RawInput input;
    input.kind = kind;
    input.top = detail::top_level_of(hwnd);
    input.screen = p;
    input.button = button;
    input.delta = delta;
    detail::post_raw(input);
}

void MouseMove(HWND hwnd, int x, int y) {
    mouse(RawInput::MouseMove, hwnd, x, y, 0);
}
void MouseDown(HWND hwnd, int x, int y, int button) {
    mouse(RawInput::MouseDown, hwnd, x, y, button);
}
void MouseUp(HWND hwnd, int x, int y, int button) {
    mouse(RawInput::MouseUp, hwnd, x, y, button);
}
void Click(HWND hwnd, int x, int y, int button) {
    MouseMove(hwnd, x, y);
    MouseDown(hwnd, x, y, button);
    MouseUp(hwnd, x, y, button);
}
void Wheel(HWND hwnd, int x, int y, int delta) {
    mouse(RawInput::Wheel, hwnd, x, y, 0, delta);
}

void KeyDown(UINT virtual_key, const std::string& text) {
    RawInput input;
    input.kind = RawInput::KeyDown;
    input.virtual_key = virtual_key;
    input.text = detail::utf8_to_u32(text);
    detail::post_raw(input);
}

void KeyUp(UINT virtual_key) {
    RawInput input;
    input.kind = RawInput::KeyUp;
    input.virtual_key = virtual_key;
    detail::post_raw(input);
}

void Key(UINT virtual_key, const std::string& text) {
    KeyDown(virtual_key, text);
    KeyUp(virtual_key);
}

// Modifiers go through the queue like any key, so that they hold for the keys queued after them.
void SetModifiers(bool shift, bool control, bool alt) {
    // Remembers across calls what was last queued, so that changes alone produce events: after
    // (true, false, false), asking for (true, true, false) queues one VK_CONTROL press. Modifiers
    // sent through KeyDown or KeyUp are not noted here.
    static bool held[3] = {};
    const UINT keys[3] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    const bool wanted[3] = {shift, control, alt};
    for (int i = 0; i < 3; ++i) {
        if (held[i] == wanted[i]) continue;
        RawInput input;
        input.kind = wanted[i] ? RawInput::KeyDown : RawInput::KeyUp;
        input.virtual_key = keys[i];
        detail::post_raw(input);
        held[i] = wanted[i];
    }
}

void Commit(const std::string& text) {
    RawInput input;
    input.kind = RawInput::Text;
    input.text = detail::utf8_to_u32(text);
    detail::post_raw(input);
}

// Letters, digits, blank, return and tab go as key presses that carry their text; other characters
// go as committed text. 'a' and 'A' share the virtual key of 'A' and differ in the text alone,
// with no shift press queued.
void Type(const std::string& text) {
    for (char32_t c : detail::utf8_to_u32(text)) {
        UINT vk = 0;
        if (c >= 'a' && c <= 'z')
            vk = static_cast<UINT>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            vk = static_cast<UINT>(c);
        else if (c >= '0' && c <= '9')
            vk = static_cast<UINT>(c);
        else if (c == ' ')
            vk = VK_SPACE;
        else if (c == '\r' || c == '\n')
            vk = VK_RETURN;
        else if (c == '\t')
            vk = VK_TAB;
        std::string one = detail::utf8_of(c == '\n' ? U'\r' : c);
        if (vk) {
            Key(vk, one);
        } else {
            Commit(one);
        }
    }
}

void Pump() {
    // The injectors above merely queue their input; this handles it, one pump_one at a time until
    // that answers false.
    while (detail::pump_one(false)) {
    }
}

bool SaveWindowImage(HWND hwnd, const std::string& path) {
    // A child handle saves the image of its whole top-level window, which holds the backing.
    detail::Window* w = detail::window(detail::top_level_of(hwnd));
    return w && w->backing.save(QString::fromStdString(path));
}

}  // namespace win::testing
