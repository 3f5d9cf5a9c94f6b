// Shared by the font tests: the window layer off screen, and the alias file's message boxes answered and
// recorded.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <platform/window/window.h>

#include "../../tests/fixture.h"

inline const bool fonts_offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

/// While alive, every "Font Alias Error" box is closed as soon as it shows, and its text kept.
class MessageBoxes {
  public:
    MessageBoxes() {
        active() = this;
        timer_ = win::SetTimer(0, 0, 1, &MessageBoxes::tick);
    }
    ~MessageBoxes() {
        win::KillTimer(0, timer_);
        active() = nullptr;
    }
    const std::vector<std::string>& texts() const { return texts_; }

  private:
    static MessageBoxes*& active() {
        static MessageBoxes* current = nullptr;
        return current;
    }
    static win::BOOL collect(win::HWND child, win::LPARAM data) {
        char name[32] = {};
        win::GetClassName(child, name, sizeof name);
        std::string text = win::GetWindowTextString(child);
        if (std::string(name) == "Static" && !text.empty() && text[0] != '#')
            *reinterpret_cast<std::string*>(data) = text;
        return 1;
    }
    static void tick(win::HWND, win::UINT, win::UINT, win::DWORD) {
        win::HWND box = win::FindWindow(nullptr, "Font Alias Error");
        if (!box || !active()) return;
        std::string text;
        win::EnumChildWindows(box, &MessageBoxes::collect, reinterpret_cast<win::LPARAM>(&text));
        active()->texts_.push_back(text);
        win::EndDialog(box, win::IDOK);
    }
    std::vector<std::string> texts_;
    win::UINT timer_ = 0;
};
