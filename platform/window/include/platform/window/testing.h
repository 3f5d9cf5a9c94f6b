// Test hooks: drive the window layer without a person. Input is injected as if the host had delivered
// it, and the clock can be stepped by hand so that timers fire exactly when a test says.
#pragma once

#include <string>

#include <platform/window/types.h>

namespace win::testing {

// Switches the clock to manual mode (it then only moves with AdvanceClock) or back to the monotonic clock.
void UseManualClock(bool manual);
void AdvanceClock(DWORD milliseconds);

// Input at a point in client coordinates of a window; buttons 1 left, 2 right, 3 middle.
void MouseMove(HWND hwnd, int x, int y);
void MouseDown(HWND hwnd, int x, int y, int button = 1);
void MouseUp(HWND hwnd, int x, int y, int button = 1);
void Click(HWND hwnd, int x, int y, int button = 1);
void Wheel(HWND hwnd, int x, int y, int delta);
// A key press and release of a virtual key; text is what the keyboard would type with it.
void KeyDown(UINT virtualKey, const std::string& text = {});
void KeyUp(UINT virtualKey);
void Key(UINT virtualKey, const std::string& text = {});
void SetModifiers(bool shift, bool control, bool alt);
// Text committed by an input method.
void Commit(const std::string& text);
// Typed text: each character as a key press with its text.
void Type(const std::string& text);

// Dispatches every waiting message (translated) until none is left.
void Pump();
// A top-level window's backing image written to a PNG file.
bool SaveWindowImage(HWND hwnd, const std::string& path);
// Puts the system palette back to its twenty static colours.
void ResetSystemPalette();

}  // namespace win::testing
