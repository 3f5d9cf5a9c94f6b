// On the test display: the menu demo is worked as a person would with xdotool — a bar item chosen with the
// mouse, an accelerator, an owner-drawn drop-down opened from the keyboard, a pop-up menu on the right
// button, and Exit — and what it shows is photographed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

const std::string demo = QUERLINE_BINARY_DIR "/tests/viewkit_menu_demo";
const std::string grab = QUERLINE_BINARY_DIR "/tests/screen_grab";

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool wait_for(const std::string& path, const std::string& text, int ms = 8000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (slurp(path).find(text) != std::string::npos) return true;
        pause(50);
    }
    return false;
}

TEST(MenusDesktop, BarAcceleratorPopupAndExit) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
    ASSERT_FALSE(run("command -v xdotool").empty());
    const std::string log = QUERLINE_BINARY_DIR "/tests/viewkit-menus-desktop.log";
    std::remove(log.c_str());
    pid_t app = fork();
    if (app == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", ("exec " + demo + " >" + log + " 2>&1").c_str(), nullptr);
        _exit(127);
    }
    ASSERT_TRUE(wait_for(log, "ready")) << slurp(log);
    std::string window = run("xdotool search --sync --name '^Menu Demo$' | head -1");
    ASSERT_FALSE(window.empty());
    run("xdotool windowfocus --sync " + window);
    std::istringstream geometry(run("xdotool getwindowgeometry --shell " + window));
    int x = 0, y = 0;
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
        if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
    }
    // Without a window manager the layer draws the frame: a 4-pixel border and a 22-pixel caption.
    const int top = run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos ? 4 + 22 : 0;
    const int left = top ? 4 : 0;
    auto click = [&](int dx, int dy, int button = 1) {
        run("xdotool mousemove " + std::to_string(x + dx) + " " + std::to_string(y + dy) + " click " +
            std::to_string(button));
        pause(300);
    };

    // File, Open with the mouse.
    click(left + 15, top + 10);
    click(left + 30, top + 22 + 10);
    EXPECT_TRUE(wait_for(log, "command 1 0")) << slurp(log);

    // The accelerator shown after Save.
    run("xdotool key ctrl+s");
    EXPECT_TRUE(wait_for(log, "command 2 0")) << slurp(log);

    // View opens from the keyboard; its entries are drawn by the toolkit (a radio group). Its letters
    // choose them: L is Large.
    run("xdotool key alt+v");
    pause(400);
    ASSERT_EQ(std::system((grab + " " QUERLINE_BINARY_DIR "/tests/viewkit-menus-view.png").c_str()), 0);
    run("xdotool key l");
    EXPECT_TRUE(wait_for(log, "command 32 1")) << slurp(log);

    // Edit holds an icon and an item in a font of its own; Emphasis is chosen by its first letter.
    run("xdotool key alt+e");
    pause(400);
    ASSERT_EQ(std::system((grab + " " QUERLINE_BINARY_DIR "/tests/viewkit-menus-edit.png").c_str()), 0);
    run("xdotool key e");
    EXPECT_TRUE(wait_for(log, "command 40 0")) << slurp(log);

    // The pop-up menu on the right button, its second entry from the keyboard.
    click(left + 200, top + 22 + 120, 3);
    pause(300);
    ASSERT_EQ(std::system((grab + " " QUERLINE_BINARY_DIR "/tests/viewkit-menus-popup.png").c_str()), 0);
    run("xdotool key Down Down Return");
    EXPECT_TRUE(wait_for(log, "popup 6 42")) << slurp(log);

    // File, Exit from the keyboard ends the program.
    run("xdotool key alt+f x");
    EXPECT_TRUE(wait_for(log, "bye")) << slurp(log);
    int status = 0;
    for (int waited = 0; waited < 5000 && waitpid(app, &status, WNOHANG) == 0; waited += 50) pause(50);
    if (waitpid(app, &status, WNOHANG) == 0) {
        kill(-app, SIGTERM);
        waitpid(app, &status, 0);
        FAIL() << "the program did not end: " << slurp(log);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(log);
}

}  // namespace
