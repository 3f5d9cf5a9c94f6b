// On the test display: the menu demo is worked as a person would with xdotool — a bar item chosen with the
// mouse, an accelerator, an owner-drawn drop-down opened from the keyboard, a pop-up menu on the right
// button, and Exit — and what it shows is photographed. Then the highlights as the pointer moves down a
// drop-down, help mode, a press on the menu bar of a window that is not active, and the frame's status bar,
// which floats in a window of its own, dragged by its strip. Last, keys on other keyboard layouts: AltGr,
// Alt and an accented letter, Control and keys that are no letters.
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

bool wait_for(const std::string& path, const std::string& text, int ms = 8000, std::size_t from = 0) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (slurp(path).find(text, from) != std::string::npos) return true;
        pause(50);
    }
    return false;
}

/// The demo's log, in a folder of this run's own (removed at its end), so that runs side by side keep apart.
const std::string& log_path() {
    static const struct Folder {
        std::string path;
        Folder() {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/viewkit-menus-XXXXXX";
            if (mkdtemp(pattern.data())) path = pattern;
        }
        ~Folder() {
            if (path.empty()) return;
            std::remove((path + "/demo.log").c_str());
            rmdir(path.c_str());
        }
    } folder;
    static const std::string log = folder.path + "/demo.log";
    return log;
}

/// The demo program on the test display, its window found and its frame measured.
struct Demo {
    const std::string log = log_path();
    pid_t app = -1;
    std::string window;
    int x = 0, y = 0, top = 0, left = 0;

    ~Demo() {
        // A test that stopped early leaves no program behind on the display.
        if (app > 0 && waitpid(app, nullptr, WNOHANG) == 0) {
            kill(-app, SIGTERM);
            waitpid(app, nullptr, 0);
        }
    }

    void start() {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
        ASSERT_FALSE(run("command -v xdotool").empty());
        std::remove(log.c_str());
        app = fork();
        if (app == 0) {
            setpgid(0, 0);
            execl("/bin/sh", "sh", "-c", ("exec " + demo + " >" + log + " 2>&1").c_str(), nullptr);
            _exit(127);
        }
        ASSERT_TRUE(wait_for(log, "ready")) << slurp(log);
        window = find("Menu Demo");
        ASSERT_FALSE(window.empty());
        std::istringstream geometry(run("xdotool getwindowgeometry --shell " + window));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
            if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
        }
        // Without a window manager the layer draws the frame: a 4-pixel border and a 22-pixel caption.
        top = run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos ? 4 + 22 : 0;
        left = top ? 4 : 0;
    }
    static std::string find(const std::string& title) {
        return run("xdotool search --sync --name '^" + title + "$' | head -1");
    }
    void click(int dx, int dy, int button = 1) const {
        run("xdotool mousemove " + std::to_string(x + dx) + " " + std::to_string(y + dy) + " click " +
            std::to_string(button));
        pause(300);
    }
    /// How many drop-downs of the program the display shows: its windows other than the two documents and
    /// the status bar.
    int drop_downs() const {
        return std::stoi(run("for w in $(xdotool search --onlyvisible --pid " + std::to_string(app) +
                             " 2>/dev/null); do xdotool getwindowname $w; done | grep -cvxE 'Menu Demo|Second "
                             "Demo|Menus'"));
    }
    /// Presses a title of the menu bar and waits until its drop-down is on the screen: a click sent sooner
    /// would land on the window below.
    void open_menu(int dx, int dy) const {
        for (int waited = 0; waited < 8000 && drop_downs() > 0; waited += 50) pause(50);
        ASSERT_EQ(drop_downs(), 0) << "a drop-down stayed open: " << slurp(log);
        click(dx, dy);
        for (int waited = 0; waited < 8000 && drop_downs() == 0; waited += 50) pause(50);
        ASSERT_EQ(drop_downs(), 1) << "the menu did not drop down: " << slurp(log);
    }
    void move(int dx, int dy) const {
        run("xdotool mousemove " + std::to_string(x + dx) + " " + std::to_string(y + dy));
        pause(300);
    }
    /// Where `first` appears in the log before `second`, both after the first `from` bytes.
    bool in_order(const std::string& first, const std::string& second, std::size_t from = 0) const {
        const std::string all = slurp(log);
        const std::string text = from < all.size() ? all.substr(from) : std::string();
        const std::size_t a = text.find(first), b = text.find(second, a == std::string::npos ? 0 : a);
        return a != std::string::npos && b != std::string::npos;
    }
    /// File, Exit from the keyboard ends the program, which must end by itself.
    void finish() {
        run("xdotool windowfocus --sync " + window);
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
};

TEST(MenusDesktop, BarAcceleratorPopupAndExit) {
    Demo d;
    ASSERT_NO_FATAL_FAILURE(d.start());
    const std::string& log = d.log;
    const int left = d.left, top = d.top;
    run("xdotool windowfocus --sync " + d.window);

    // File, Open with the mouse.
    ASSERT_NO_FATAL_FAILURE(d.open_menu(left + 15, top + 10));
    d.click(left + 30, top + 22 + 10);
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
    d.click(left + 200, top + 22 + 120, 3);
    pause(300);
    ASSERT_EQ(std::system((grab + " " QUERLINE_BINARY_DIR "/tests/viewkit-menus-popup.png").c_str()), 0);
    run("xdotool key Down Down");
    EXPECT_TRUE(wait_for(log, "popup highlight 6")) << slurp(log);
    run("xdotool key Return");
    EXPECT_TRUE(wait_for(log, "popup 6 42")) << slurp(log);

    d.finish();
}

TEST(MenusDesktop, HighlightsFollowThePointerAndHelpModeAsksAboutTheNextChoice) {
    Demo d;
    ASSERT_NO_FATAL_FAILURE(d.start());
    const std::string& log = d.log;
    const int left = d.left, top = d.top;
    run("xdotool windowfocus --sync " + d.window);
    ASSERT_TRUE(wait_for(log, "activated 1")) << slurp(log);

    // Opening File highlights its title; moving down the drop-down highlights Open with its help text,
    // then leaves it for the next entry; Escape closes the menu and leaves the last one.
    ASSERT_NO_FATAL_FAILURE(d.open_menu(left + 15, top + 10));
    EXPECT_TRUE(wait_for(log, "highlight 100")) << slurp(log);
    d.move(left + 30, top + 22 + 10);
    EXPECT_TRUE(wait_for(log, "highlight 1 Opens a ledger")) << slurp(log);
    d.move(left + 30, top + 22 + 10 + 24);
    EXPECT_TRUE(wait_for(log, "highlight 50")) << slurp(log);
    EXPECT_TRUE(d.in_order("highlight 1 Opens a ledger", "left")) << slurp(log);
    run("xdotool key Escape Escape");
    pause(300);
    EXPECT_EQ(slurp(log).find("command"), std::string::npos) << slurp(log);

    // Help Mode turns it on; the next press on an entry asks for help on it and then runs it.
    ASSERT_NO_FATAL_FAILURE(d.open_menu(left + 15, top + 10));
    d.click(left + 30, top + 22 + 10 + 24);
    ASSERT_TRUE(wait_for(log, "command 50 0")) << slurp(log);
    ASSERT_NO_FATAL_FAILURE(d.open_menu(left + 15, top + 10));
    d.click(left + 30, top + 22 + 10);
    EXPECT_TRUE(wait_for(log, "command 1 0")) << slurp(log);
    EXPECT_TRUE(d.in_order("itemhelp 1", "command 1 0")) << slurp(log);
    // Only that once: Open, chosen again, just runs.
    const std::size_t first_open = slurp(log).find("command 1 0");
    ASSERT_NO_FATAL_FAILURE(d.open_menu(left + 15, top + 10));
    d.click(left + 30, top + 22 + 10);
    EXPECT_TRUE(wait_for(log, "command 1 0", 8000, first_open + 1)) << slurp(log);
    const std::string text = slurp(log);
    EXPECT_EQ(text.find("itemhelp 1", text.find("itemhelp 1") + 1), std::string::npos) << text;

    d.finish();
}

TEST(MenusDesktop, APressOnAnInactiveWindowsMenuBarActivatesItBeforeTheMenuOpens) {
    Demo d;
    ASSERT_NO_FATAL_FAILURE(d.start());
    const std::string& log = d.log;
    const std::string second = Demo::find("Second Demo");
    ASSERT_FALSE(second.empty());
    // The log tells of the second window's activation at the start already: only a report after the focus moved
    // counts.
    const std::size_t started = slurp(log).size();
    run("xdotool windowfocus --sync " + second);
    ASSERT_TRUE(wait_for(log, "activated 2", 8000, started)) << slurp(log);
    pause(300);
    const std::size_t before = slurp(log).size();

    // One press on File of the inactive window: it is activated, the application hears of it, and only
    // then does the drop-down open, so that Open can be chosen at once.
    ASSERT_NO_FATAL_FAILURE(d.open_menu(d.left + 15, d.top + 10));
    EXPECT_TRUE(wait_for(log, "highlight 100")) << slurp(log);
    EXPECT_TRUE(d.in_order("activated 1", "highlight 100", before)) << slurp(log);
    d.click(d.left + 30, d.top + 22 + 10);
    EXPECT_TRUE(wait_for(log, "command 1 0")) << slurp(log);

    d.finish();
}

TEST(MenusDesktop, TheFramesFloatingStatusBarIsDraggedByItsStrip) {
    Demo d;
    ASSERT_NO_FATAL_FAILURE(d.start());
    const std::string bar = Demo::find("Menus");
    ASSERT_FALSE(bar.empty());
    auto position = [&](int* x, int* y) {
        std::istringstream geometry(run("xdotool getwindowgeometry --shell " + bar));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("X=", 0) == 0) *x = std::stoi(line.substr(2));
            if (line.rfind("Y=", 0) == 0) *y = std::stoi(line.substr(2));
        }
    };
    int x = 0, y = 0;
    position(&x, &y);
    ASSERT_GT(y, 900) << "at the bottom of the screen";
    run("xdotool mousemove " + std::to_string(x + 200) + " " + std::to_string(y + 3) + " mousedown 1");
    pause(200);
    run("xdotool mousemove " + std::to_string(x + 300) + " " + std::to_string(y - 97));
    pause(200);
    run("xdotool mousemove " + std::to_string(x + 300) + " " + std::to_string(y - 97) + " mouseup 1");
    // The program moves the bar when it has read the drag, which a busy machine may put off.
    int moved_x = 0, moved_y = 0;
    for (int waited = 0; waited < 8000; waited += 50) {
        position(&moved_x, &moved_y);
        if (moved_x == x + 100 && moved_y == y - 100) break;
        pause(50);
    }
    EXPECT_EQ(moved_x, x + 100);
    EXPECT_EQ(moved_y, y - 100);
    d.finish();
}

/// The layout that the display's keyboard has now.
std::string current_layout() {
    std::istringstream query(run("setxkbmap -query"));
    for (std::string line; std::getline(query, line);)
        if (line.rfind("layout:", 0) == 0) return line.substr(line.find_first_not_of(' ', 7));
    return {};
}

/// The display's keyboard layout for the length of a test, given back at its end.
struct Layout {
    std::string wanted;
    std::string previous = current_layout();
    explicit Layout(const std::string& layout) : wanted(layout) { run("setxkbmap " + layout); }
    ~Layout() { run("setxkbmap " + (previous.empty() ? std::string("us") : previous)); }
};

/// The demo on a keyboard layout, its document window holding the keyboard.
struct TypingDemo {
    Layout layout;
    Demo demo;
    explicit TypingDemo(const std::string& name) : layout(name) {}
    void start() {
        ASSERT_NO_FATAL_FAILURE(demo.start());
        // The keys below mean something only on that layout. An X server that resets when its last client
        // leaves (one started without -noreset) has dropped it again by the time the demo connects.
        ASSERT_EQ(current_layout(), layout.wanted)
            << "the display's keyboard layout did not take: it is \"" << current_layout() << "\", not \""
            << layout.wanted << "\" (an X server started without -noreset loses it when its last client leaves)";
        run("xdotool windowfocus --sync " + demo.window);
        ASSERT_TRUE(wait_for(demo.log, "activated 1")) << slurp(demo.log);
    }
};

TEST(MenusDesktop, ACharacterTypedWithAltGrArrivesAsThatCharacter) {
    ASSERT_FALSE(run("command -v setxkbmap").empty());
    TypingDemo german("de");
    ASSERT_NO_FATAL_FAILURE(german.start());
    Demo& d = german.demo;
    const std::string& log = d.log;
    // On this layout AltGr and Q type '@' (64), AltGr and E the euro sign (its UTF-8 bytes E2 82 AC as one code)
    // rather than opening Edit; Control and S is still the accelerator of Save, and a plain q still a character.
    run("xdotool key ISO_Level3_Shift+q");
    EXPECT_TRUE(wait_for(log, "char 64 0")) << slurp(log);
    run("xdotool key ISO_Level3_Shift+e");
    EXPECT_TRUE(wait_for(log, "char 14844588 0")) << slurp(log);
    run("xdotool key ctrl+s");
    EXPECT_TRUE(wait_for(log, "command 2 0")) << slurp(log);
    run("xdotool key q");
    EXPECT_TRUE(wait_for(log, "char 113 0")) << slurp(log);
    // Control, the left Alt and a digit are no AltGr: they stay a combination (4 Control + 8 Alt).
    run("xdotool key ctrl+alt+1");
    EXPECT_TRUE(wait_for(log, "char 49 12")) << slurp(log);
    d.finish();
}

TEST(MenusDesktop, AltAndASmallAccentedLetterOpensTheBarTitleThatBeginsWithItsCapital) {
    ASSERT_FALSE(run("command -v setxkbmap").empty());
    TypingDemo french("fr");
    ASSERT_NO_FATAL_FAILURE(french.start());
    Demo& d = french.demo;
    const std::string& log = d.log;
    // The title is "Été"; this layout types a small "é" on its own key. Alt and it open the title's
    // drop-down, whose S chooses Soleil.
    run("xdotool key alt+eacute");
    pause(400);
    run("xdotool key s");
    EXPECT_TRUE(wait_for(log, "command 60 0")) << slurp(log);
    d.finish();
}

TEST(MenusDesktop, ControlAndAKeyThatIsNoLetterArrivesOnceWithItsCharacter) {
    TypingDemo us("us");
    ASSERT_NO_FATAL_FAILURE(us.start());
    Demo& d = us.demo;
    const std::string& log = d.log;
    // The keyboard types nothing for Control and '[' (91) or '-' (45); Control and 1 (49) types a '1' as well,
    // which must not come twice (4 is Control).
    run("xdotool key ctrl+bracketleft ctrl+1 ctrl+minus");
    EXPECT_TRUE(wait_for(log, "char 45 4")) << slurp(log);
    const std::string text = slurp(log);
    EXPECT_NE(text.find("char 91 4"), std::string::npos) << text;
    const std::size_t one = text.find("char 49 4");
    EXPECT_NE(one, std::string::npos) << text;
    EXPECT_EQ(text.find("char 49", one + 1), std::string::npos) << text;
    d.finish();
}

}  // namespace
