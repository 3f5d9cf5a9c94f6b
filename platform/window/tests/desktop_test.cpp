// On a real X server: the address book example is driven with xdotool (a dialog with all six controls
// filled in from the keyboard, menus worked with the mouse and the keyboard), exchanges text with xclip,
// and its screen is photographed for a person to look at.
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
#include <vector>

#include <platform/window/testing.h>
#include <platform/window/window.h>

namespace {

const std::string bin = QUERLINE_BINARY_DIR "/bin/addressbook";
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

pid_t spawn(const std::string& command, const std::string& output) {
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", (command + (output.empty() ? "" : " >" + output + " 2>&1")).c_str(), nullptr);
        _exit(127);
    }
    return pid;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for the text to appear in the file, at or after the offset `from`.
bool wait_for(const std::string& path, const std::string& text, int ms = 8000, std::size_t from = 0) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (slurp(path).find(text, from) != std::string::npos) return true;
        pause(50);
    }
    return false;
}

// Serves the layer's messages in this process for a while.
void serve(int ms) {
    win::MSG m;
    for (int waited = 0; waited < ms; waited += 20) {
        while (win::PeekMessage(&m, 0, 0, 0, win::PM_REMOVE)) win::DispatchMessage(&m);
        pause(20);
    }
}

void register_plain_class(const char* name) {
    win::WNDCLASS wc;
    wc.lpfnWndProc = win::DefWindowProc;
    wc.hbrBackground = static_cast<win::HBRUSH>(win::COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    win::RegisterClass(&wc);
}

TEST(WindowDesktop, DialogMenusClipboardAndScreenshot) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
    ASSERT_FALSE(run("command -v xdotool").empty());
    ASSERT_FALSE(run("command -v xclip").empty());
    std::string log = QUERLINE_BINARY_DIR "/tests/addressbook-desktop.log";
    std::remove(log.c_str());
    pid_t app = spawn("exec " + bin, log);
    ASSERT_TRUE(wait_for(log, "ready")) << slurp(log);
    std::string window = run("xdotool search --sync --name '^Address Book$' | head -1");
    ASSERT_FALSE(window.empty());
    run("xdotool windowfocus --sync " + window);
    std::istringstream geometry(run("xdotool getwindowgeometry --shell " + window));
    int x = 0, y = 0;
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
        if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
    }
    auto click = [&](int dx, int dy) {
        run("xdotool mousemove " + std::to_string(x + dx) + " " + std::to_string(y + dy) + " click 1");
        pause(300);
    };

    // The Book menu with the mouse: its title, then its first item. With no window manager on the test
    // server the layer draws the frame itself: a 4-pixel border and a 22-pixel caption above the menu bar.
    const int top = run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos ? 4 + 22 : 0;
    const int left = top ? 4 : 0;
    click(left + 20, top + 10);
    click(left + 40, top + 22 + 12);
    std::string dialog = run("xdotool search --sync --name '^New Entry$' | head -1");
    ASSERT_FALSE(dialog.empty());
    pause(300);
    // Edit, list box, combo box (typed, then dropped down), check box, radio buttons, scroll bar, OK.
    run("xdotool type --delay 20 'Mira Castell'");
    run("xdotool key Tab Down Tab");
    run("xdotool type --delay 20 Nor");
    run("xdotool key alt+Down");
    pause(200);
    run("xdotool key Return Tab space Tab Right Tab Right Right");
    pause(300);
    ASSERT_EQ(std::system((grab + " " QUERLINE_BINARY_DIR "/tests/addressbook-dialog.png").c_str()), 0);
    run("xdotool key Return");
    EXPECT_TRUE(wait_for(log, "added: Mira Castell\tEngineering\tNorway\tmail\t7\tnewsletter")) << slurp(log);

    // Edit, Copy from the keyboard; another program reads the text.
    run("xdotool key alt+e c");
    ASSERT_TRUE(wait_for(log, "copied 1")) << slurp(log);
    EXPECT_EQ(run("xclip -o -selection clipboard"), "Mira Castell\tEngineering\tNorway\tmail\t7\tnewsletter");

    // Another program's text comes in with the Ctrl+V accelerator.
    pid_t owner = spawn("printf 'Oskar Lind\\nTove Ahlberg\\n' | xclip -i -selection clipboard -quiet", "/dev/null");
    pause(500);
    run("xdotool key ctrl+v");
    EXPECT_TRUE(wait_for(log, "pasted: Tove Ahlberg")) << slurp(log);
    EXPECT_NE(slurp(log).find("pasted: Oskar Lind"), std::string::npos);
    kill(-owner, SIGTERM);
    waitpid(owner, nullptr, 0);

    pause(300);
    ASSERT_EQ(std::system((grab + " " QUERLINE_BINARY_DIR "/tests/addressbook-desktop.png").c_str()), 0);

    // Book, Exit from the keyboard ends the program normally.
    run("xdotool key alt+b x");
    EXPECT_TRUE(wait_for(log, "bye")) << slurp(log);
    int status = 0;
    for (int waited = 0; waited < 5000 && waitpid(app, &status, WNOHANG) == 0; waited += 50) pause(50);
    if (waitpid(app, &status, WNOHANG) == 0) {
        kill(-app, SIGTERM);
        waitpid(app, &status, 0);
        FAIL() << "the program did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The address book as a small real program: another program's entries come in with every field, the list
// scrolls past the window's height as the selection moves with Up, Down, Home and End, and an entry is edited
// from the keyboard, the mouse and the menu, and removed with Delete.
TEST(WindowDesktop, AddressBookEntriesAreEditedRemovedAndScrolled) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
    std::string log = QUERLINE_BINARY_DIR "/tests/addressbook-entries.log";
    std::remove(log.c_str());
    pid_t app = spawn("exec " + bin, log);
    ASSERT_TRUE(wait_for(log, "ready")) << slurp(log);
    std::string window = run("xdotool search --sync --name '^Address Book$' | head -1");
    ASSERT_FALSE(window.empty());
    run("xdotool windowfocus --sync " + window);
    std::string lines;
    for (int i = 1; i <= 30; ++i)
        lines += "Person " + std::to_string(i) + "\\tSales\\tNorway\\tmail\\t" + std::to_string(i % 11) + "\\tnewsletter\\n";
    pid_t owner = spawn("printf '" + lines + "' | xclip -i -selection clipboard -quiet", "/dev/null");
    auto clipboard_has_them = [] {
        return run("xclip -o -selection clipboard 2>/dev/null | tail -1").rfind("Person 30", 0) == 0;
    };
    for (int waited = 0; waited < 8000 && !clipboard_has_them(); waited += 100) pause(100);
    run("xdotool key ctrl+v");
    EXPECT_TRUE(wait_for(log, "pasted: Person 30\tSales\tNorway\tmail\t8\tnewsletter")) << slurp(log);
    kill(-owner, SIGTERM);
    waitpid(owner, nullptr, 0);
    EXPECT_TRUE(wait_for(log, "selected: Person 30")) << slurp(log);
    EXPECT_NE(slurp(log).find("showing from "), std::string::npos) << "the list scrolled to its last entry";

    // Each step's lines are looked for in what the program writes after its keys.
    std::size_t mark = 0;
    auto step = [&](const std::string& keys, const std::string& expected) {
        mark = slurp(log).size();
        run("xdotool key " + keys);
        EXPECT_TRUE(wait_for(log, expected, 8000, mark)) << keys << ": " << slurp(log);
    };
    step("Up", "selected: Person 29\n");
    step("Down", "selected: Person 30\n");
    step("Home", "showing from 1\n");
    EXPECT_NE(slurp(log).find("selected: Person 1\n", mark), std::string::npos);

    // Enter edits the selected entry in a dialog that shows its fields.
    run("xdotool key Return");
    ASSERT_FALSE(run("timeout 10 xdotool search --sync --onlyvisible --name '^Edit Entry$' | head -1").empty());
    pause(300);
    run("xdotool key End; xdotool type --delay 20 ' Berg'");
    step("Return", "edited: Person 1 Berg\tSales\tNorway\tmail\t1\tnewsletter");

    // A double-click on the second row edits that entry; Escape leaves it as it was. Without a window manager
    // the layer draws the frame: a 4-pixel border and a 22-pixel caption, then the 20-pixel menu bar.
    std::istringstream geometry(run("xdotool getwindowgeometry --shell " + window));
    int x = 0, y = 0;
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
        if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
    }
    const int top = run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos ? 4 + 22 + 20 : 20;
    const int left = top > 20 ? 4 : 0;
    mark = slurp(log).size();
    run("xdotool mousemove " + std::to_string(x + left + 100) + " " + std::to_string(y + top + 64 + 4 + 22 + 8) +
        " click --repeat 2 --delay 80 1");
    EXPECT_TRUE(wait_for(log, "selected: Person 2\n", 8000, mark)) << slurp(log);
    ASSERT_FALSE(run("timeout 10 xdotool search --sync --onlyvisible --name '^Edit Entry$' | head -1").empty());
    pause(300);
    step("Escape", "cancelled");

    // Delete asks, and Enter answers yes.
    run("xdotool key Delete");
    for (int waited = 0; waited < 3000 && run("xdotool search --name '^Address Book$' | wc -l") != "2"; waited += 100)
        pause(100);
    pause(300);
    step("Return", "removed: Person 2");

    run("xdotool key alt+b x");
    EXPECT_TRUE(wait_for(log, "bye")) << slurp(log);
    int status = 0;
    for (int waited = 0; waited < 5000 && waitpid(app, &status, WNOHANG) == 0; waited += 50) pause(50);
    if (waitpid(app, &status, WNOHANG) == 0) {
        kill(-app, SIGTERM);
        waitpid(app, &status, 0);
        FAIL() << "the program did not end";
    }
}

// Shift+F2 typed by a person arrives from the server in one go, so the layer has every key queued before the
// program reads the first; a peek for mouse messages (as a toolkit loop makes before it reads keys) passes
// over them. F2's key-down must still find Shift down.
TEST(WindowDesktop, ModifiersHoldForTheKeysTypedWithThemWhenQueuedTogether) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
    ASSERT_TRUE(win::Startup()) << win::StartupError();
    register_plain_class("KeysTyped");
    win::HWND hwnd = win::CreateWindow("KeysTyped", "Keys Typed Together", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE,
                                       60, 60, 300, 160, 0, 0, 0, nullptr);
    ASSERT_TRUE(hwnd);
    win::SetFocus(hwnd);
    serve(300);
    std::string id = run("xdotool search --sync --name '^Keys Typed Together$' | head -1");
    ASSERT_FALSE(id.empty());
    run("xdotool windowfocus --sync " + id);
    serve(300);
    ASSERT_EQ(std::system("xdotool key shift+F2"), 0);
    pause(300);  // everything has reached the program's connection to the server
    win::MSG m;
    std::vector<std::pair<win::WPARAM, bool>> downs;  // key-downs with whether Shift was down for them
    for (int round = 0; round < 50; ++round) {
        win::PeekMessage(&m, 0, win::WM_MOUSEFIRST, win::WM_MOUSELAST, win::PM_REMOVE);
        while (win::PeekMessage(&m, 0, win::WM_KEYFIRST, win::WM_KEYLAST, win::PM_REMOVE))
            if (m.message == win::WM_KEYDOWN) downs.emplace_back(m.wParam, win::GetKeyState(win::VK_SHIFT) < 0);
        pause(10);
    }
    EXPECT_EQ(downs, (std::vector<std::pair<win::WPARAM, bool>>{{win::VK_SHIFT, true}, {win::VK_F2, true}}));
    win::DestroyWindow(hwnd);
    serve(100);
}

// Without a window manager the layer draws the captions. A program that deletes Close from a window menu
// takes the close box away: it is neither drawn nor hit. Putting the menu back brings the box back.
TEST(WindowDesktop, AWindowWithoutACloseCommandHasNoCloseBox) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
    ASSERT_TRUE(win::Startup()) << win::StartupError();
    ASSERT_EQ(run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id"), std::string::npos)
        << "a window manager draws the captions on this server";
    register_plain_class("CloseBox");
    win::HWND hwnd = win::CreateWindow("CloseBox", "job", win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU, 40, 40,
                                       240, 100, 0, 0, 0, nullptr);
    ASSERT_TRUE(hwnd);
    ASSERT_TRUE(win::DeleteMenu(win::GetSystemMenu(hwnd, win::FALSE), win::SC_CLOSE, win::MF_BYCOMMAND));
    win::ShowWindow(hwnd, win::SW_SHOW);
    serve(300);
    win::RECT outer;
    win::GetWindowRect(hwnd, &outer);
    const int width = outer.right - outer.left;
    win::POINT inside{0, 0};
    win::ClientToScreen(hwnd, &inside);
    const int caption_middle = (inside.y - outer.top) / 2;
    ASSERT_GT(caption_middle, 2) << "the layer drew no caption";
    auto close_box_at = [&]() {
        for (int x = width - 2; x > width / 2; --x) {
            win::LPARAM at = win::MAKELPARAM(static_cast<win::WORD>(outer.left + x),
                                             static_cast<win::WORD>(outer.top + caption_middle));
            if (win::SendMessage(hwnd, win::WM_NCHITTEST, 0, at) == win::HTCLOSE) return x;
        }
        return -1;
    };
    auto caption_end = [&]() {
        std::vector<win::COLORREF> row;
        win::HDC dc = win::GetWindowDC(hwnd);
        for (int y = 2; y < 2 * caption_middle - 2; ++y)
            for (int x = width / 2; x < width - 4; ++x) row.push_back(win::GetPixel(dc, x, y));
        win::ReleaseDC(hwnd, dc);
        return row;
    };
    EXPECT_EQ(close_box_at(), -1);
    const std::vector<win::COLORREF> without = caption_end();

    win::GetSystemMenu(hwnd, win::TRUE);
    win::SetWindowPos(
        hwnd, 0, 0, 0, 0, 0,
        win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_FRAMECHANGED);
    serve(300);
    EXPECT_GT(close_box_at(), 0);
    EXPECT_NE(caption_end(), without);
    win::DestroyWindow(hwnd);
    serve(100);
}

int open_menu_height = 0;

win::LRESULT menu_owner_proc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    // A while after the menu opened, when the server has shown it, its window is measured and the menu closed.
    if (message == win::WM_TIMER) {
        win::KillTimer(hwnd, static_cast<win::UINT>(wParam));
        if (win::HWND open = win::FindWindow("#32768", nullptr)) {
            win::RECT r;
            win::GetWindowRect(open, &r);
            open_menu_height = r.bottom - r.top;
        }
        win::testing::Key(win::VK_ESCAPE, "\x1b");
        return 0;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

// A drop-down on the screen is as tall as its entries and its frame, one entry as much as ten: no room is
// left below.
TEST(WindowDesktop, AMenuIsAsTallAsItsEntries) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
    ASSERT_TRUE(win::Startup()) << win::StartupError();
    win::WNDCLASS wc;
    wc.lpfnWndProc = menu_owner_proc;
    wc.lpszClassName = "MenuHeights";
    win::RegisterClass(&wc);
    win::HWND hwnd = win::CreateWindow("MenuHeights", "Menu Heights", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 60,
                                       60, 300, 160, 0, 0, 0, nullptr);
    ASSERT_TRUE(hwnd);
    serve(300);
    auto height_of = [&](int entries) {
        win::HMENU popup = win::CreatePopupMenu();
        for (int i = 0; i < entries; ++i)
            win::AppendMenu(popup, win::MF_STRING, static_cast<win::UINT>(60 + i), "Font...");
        open_menu_height = 0;
        win::SetTimer(hwnd, 1, 500, nullptr);
        win::TrackPopupMenu(popup, win::TPM_RETURNCMD, 80, 80, 0, hwnd, nullptr);
        win::DestroyMenu(popup);
        return open_menu_height;
    };
    const int one = height_of(1), two = height_of(2), three = height_of(3);
    const int entry = two - one;
    ASSERT_GT(entry, 0);
    EXPECT_EQ(three - two, entry);
    EXPECT_LT(one - entry, entry) << "a menu of one entry of " << entry << " pixels is " << one << " tall";
    win::DestroyWindow(hwnd);
    serve(100);
}

std::vector<win::UINT> presses_read;

win::LRESULT slow_press_proc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == win::WM_LBUTTONDOWN || message == win::WM_LBUTTONDBLCLK) {
        presses_read.push_back(message);
        // Busy with the press for longer than a double click may take, so the second click is read this late.
        if (message == win::WM_LBUTTONDOWN) pause(1200);
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

// Two clicks made close together are a double click, however long the program took over the first before it
// read the second.
TEST(WindowDesktop, ASecondClickReadLateIsStillADoubleClick) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
    ASSERT_TRUE(win::Startup()) << win::StartupError();
    win::WNDCLASS wc;
    wc.style = win::CS_DBLCLKS;
    wc.lpfnWndProc = slow_press_proc;
    wc.hbrBackground = static_cast<win::HBRUSH>(win::COLOR_WINDOW + 1);
    wc.lpszClassName = "SlowPress";
    win::RegisterClass(&wc);
    win::HWND hwnd = win::CreateWindow("SlowPress", "Slow Press", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 60, 60,
                                       300, 160, 0, 0, 0, nullptr);
    ASSERT_TRUE(hwnd);
    serve(300);
    ASSERT_FALSE(run("xdotool search --sync --onlyvisible --name '^Slow Press$' | head -1").empty());
    win::POINT p{150, 60};
    win::ClientToScreen(hwnd, &p);
    presses_read.clear();
    // The clicks come while the program serves, so that it reads the first before the second is made.
    const pid_t clicks = spawn("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) +
                                   " sleep 0.3 click --repeat 2 --delay 250 1",
                               "");
    for (int waited = 0; waited < 8000 && presses_read.size() < 2; waited += 20) serve(20);
    int status = 0;
    waitpid(clicks, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(presses_read, (std::vector<win::UINT>{win::WM_LBUTTONDOWN, win::WM_LBUTTONDBLCLK}));
    win::DestroyWindow(hwnd);
    serve(100);
}

}  // namespace
