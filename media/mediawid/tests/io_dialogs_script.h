#pragma once
// Scripts that work a dialog while its modal run waits: steps run from a toolkit timer.

#include <defkit/defkit.h>
#include <platform/window/api.h>
#include <platform/window/messages.h>
#include <platform/window/testing.h>
#include <viewkit/viewkit.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Steps = std::vector<std::function<void()>>;

/// The steps of both, in order.
inline Steps operator+(Steps first, const Steps& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

/// Steps that a toolkit timer runs one at a time, 40 ms apart, while a modal run waits. A run still going
/// `patience` ticks after the last step is a fault: the window is closed so that the test goes on.
class Script {
  public:
    Script(yvContext* context, uiWindow* window, Steps steps, std::size_t patience = 50)
        : context_(context), window_(window), steps_(std::move(steps)), patience_(patience) {
        uiTimerAttrs attributes{};
        attributes.mask = uiTimerCallback;
        attributes.callback = fire;
        attributes.user_data = reinterpret_cast<uintptr_t>(this);
        timer_ = _UITMC(context, &attributes);
        _UITMSC(context, timer_, pause);
    }
    ~Script() {
        _UITMD(context_, timer_);
        EXPECT_FALSE(rescued_) << "the dialog was still up after the script";
    }
    bool finished() const { return next_ >= steps_.size(); }

  private:
    static constexpr uint32_t pause = 40;
    static void fire(yvContext* context, uiEvent*, uintptr_t self) {
        auto* script = reinterpret_cast<Script*>(self);
        std::size_t step = script->next_++;
        if (step < script->steps_.size()) {
            _UITMSC(context, script->timer_, pause);
            script->steps_[step]();
            win::testing::Pump();
        } else if (step < script->steps_.size() + script->patience_) {
            _UITMSC(context, script->timer_, pause);
        } else if (!script->rescued_) {
            script->rescued_ = true;
            win::PostMessage(static_cast<win::HWND>(_UI0MGWH(context, script->window_)), win::WM_CLOSE, 0, 0);
        }
    }
    yvContext* context_;
    uiWindow* window_;
    std::vector<std::function<void()>> steps_;
    std::size_t patience_;
    std::size_t next_ = 0;
    uiTimer* timer_ = nullptr;
    bool rescued_ = false;
};

}  // namespace
