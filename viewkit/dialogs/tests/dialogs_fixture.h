// A shown document window on the test X server, a log of window-system events, and input sent by xdotool.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <platform/window/api.h>

#include "../../tests/fixture.h"

struct OnDisplay : StartedWindowSystem {
    uiWindow* window = nullptr;
    std::vector<uiEvent> ws_events;

    static void log_ws(yvContext*, uiEvent* event, uintptr_t user_data) {
        reinterpret_cast<OnDisplay*>(user_data)->ws_events.push_back(*event);
    }

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        StartedWindowSystem::SetUp();
        uiWsAttrs ws{};
        ws.mask = uiWsCallback;
        ws.callback = log_ws;
        ws.user_data = reinterpret_cast<uintptr_t>(this);
        ASSERT_EQ(_UIWSS(context, &ws), uiOk);
        uiWindowAttrs attributes{};
        attributes.mask = uiWnSize | uiWnTitle;
        attributes.wd = 320;
        attributes.ht = 240;
        attributes.title = {const_cast<char*>("Dialogs"), -1, 0};
        window = _UIWNC(context, &attributes);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(_UIWNSH(context, window), uiOk);
        serve_for(std::chrono::milliseconds(300));
    }

    void TearDown() override {
        // Input still on its way would reach whatever the next test shows: wait for it, then stop what is left.
        for (long pid : input_scripts()) {
            for (int waited = 0; waited < 100 && running(pid); ++waited) serve_for(std::chrono::milliseconds(50));
            stop_input(pid);
        }
        input_scripts().clear();
        if (window) {
            EXPECT_EQ(_UIWND(context, window), uiOk);
        }
        serve_for(std::chrono::milliseconds(50));
        StartedWindowSystem::TearDown();
    }

    void serve() {
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
    }
    void serve_for(std::chrono::milliseconds span) {
        auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            serve();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    template <class Done>
    bool serve_until(Done done, std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            serve();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    /// Runs xdotool in the background after a pause, so that a blocking run is waiting when it arrives. The
    /// arguments may go on with more shell commands. The script runs in a process group of its own, whose
    /// number is kept: stopping the group stops the xdotool it is running, not only the shell around it.
    static std::vector<long>& input_scripts() {
        static std::vector<long> pids;
        return pids;
    }
    /// Whether the script still runs; one that has ended is reaped here.
    static bool running(long pid) { return waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG) == 0; }
    static void stop_input(long pid) {
        kill(-static_cast<pid_t>(pid), SIGTERM);
        waitpid(static_cast<pid_t>(pid), nullptr, 0);
    }
    static void later(const std::string& xdotool_arguments, double delay = 0.6) {
        const std::string script = "sleep " + std::to_string(delay) + " && xdotool " + xdotool_arguments;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setpgid(0, 0);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl("/bin/sh", "sh", "-c", script.c_str(), nullptr);
            _exit(127);
        }
        setpgid(pid, pid);
        input_scripts().push_back(pid);
    }
    /// Clicks at a point of a native window's client area.
    static void click_later(win::HWND hwnd, int x, int y, double delay = 0.6) {
        win::POINT at{x, y};
        win::ClientToScreen(hwnd, &at);
        later("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " sleep 0.2 click 1", delay);
    }
};
