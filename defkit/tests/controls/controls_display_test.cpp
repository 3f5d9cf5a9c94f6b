// Composite controls on the test X server: the pointer moved by xdotool, the clipboard read by xclip.
#include <defkit/defkit.h>
#include <gtest/gtest.h>
#include <platform/window/api.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Checks composite controls from outside the process: xdotool moves the real pointer, and xclip
// asks for the clipboard as another program would. No event loop runs by itself here, so an effect
// shows only after serve_for has polled the toolkit, and run keeps polling while its command
// works. SetUp starts the application part before the window system, and TearDown shuts them down
// in reverse order before it destroys the context. Events come back through record, which finds
// the test's own vector by the address passed as user data.
struct OnTheDisplay : ::testing::Test {
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        // Being static, the registration runs once per process, and later tests check the result
        // kept from the first call.
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
    }
    void TearDown() override {
        // What is still waiting is served while the context and its window system exist.
        serve_for(100ms);
        _UIWSSH(context);
        _UIAPSH(context);
        _YVCND(context);
    }
    // Polls about every 10 ms until the span has passed. The clock is read only between rounds, so
    // the call can last a little longer than asked, and a span of zero serves nothing.
    void serve_for(std::chrono::milliseconds span) {
        auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            uint16_t stopped = 0;
            _UIWSRNB(context, &stopped);
            std::this_thread::sleep_for(10ms);
        }
    }
    /// Runs a command in the background while the clipboard is served, and answers what it printed.
    std::string run(const std::string& command) {
        // The process id keeps test programs that run side by side out of each other's files.
        // Calls within one process follow one another and reuse the names.
        const std::string out = "/tmp/defkit_elist_" + std::to_string(getpid()), done = out + ".done";
        // A marker left from an earlier run would end the wait below before the new command had
        // written its output.
        std::remove(done.c_str());
        // The trailing & lets system return at once. Waiting for xclip here would hang, since
        // xclip itself waits for this process to hand over the clipboard. The marker is touched
        // after a semicolon, so it appears even when the command fails.
        std::system(("(" + command + " > " + out + " 2>/dev/null; touch " + done + ") &").c_str());
        // Gives up after 500 rounds of at least 20 ms, about ten seconds, and then answers
        // whatever the output file holds.
        for (int i = 0; i < 500 && std::system(("test -e " + done).c_str()) != 0; ++i) serve_for(20ms);
        std::ifstream file(out, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::remove(out.c_str());
        std::remove(done.c_str());
        return text.str();
    }
    /// A shown window of the given size, served until the server has it.
    uiWindow* shown_window(int16_t width, int16_t height) {
        uiWindowAttrs w{};
        w.mask = uiWnSize | uiWnPosition;
        w.x = 40, w.y = 40;
        w.wd = width, w.ht = height;
        uiWindow* window = _UIWNC(context, &w);
        _UIWNSH(context, window);
        serve_for(400ms);
        return window;
    }
    /// The screen point of a view's point.
    std::string screen(uiView* view, int x, int y) {
        // Answers "x y" with a space between, which is the form xdotool mousemove takes as its two
        // arguments.
        uiViewPoint in{static_cast<int16_t>(x), static_cast<int16_t>(y)}, out{};
        _UIVWTD(context, view, &in, &out);
        return std::to_string(out.x) + " " + std::to_string(out.y);
    }
    // Operations below uiOpClient are dropped, so the tests compare only what the controls report.
    // The data must be the address of a living vector of uint16_t.
    static void record(yvContext*, uiEvent* event, uintptr_t data) {
        if (event->op >= uiOpClient) reinterpret_cast<std::vector<uint16_t>*>(data)->push_back(event->op);
    }
    yvContext* context = nullptr;
};

TEST_F(OnTheDisplay, AnotherProgramReadsTheJoinedTextAndThePrivateFormat) {
    uiWindowAttrs w{};
    w.mask = uiWnSize;
    w.wd = 240, w.ht = 200;
    uiWindow* window = _UIWNC(context, &w);
    uiString items[] = {{"a", -1, 0}, {"bc", -1, 0}};
    uiTlAttrs list{};
    list.mask = uiTlSelectStyle | uiTlItems;
    list.selectstyle = uiTlMultiple;
    list.itemcnt = 2;
    list.items = items;
    wgelAttrs a{};
    a.mask = wgelList;
    a.list = &list;
    uiViewAttrs g{};
    uiView* view = _WGELC(context, _UIWNGC(context, window), &g, &a);
    ASSERT_NE(view, nullptr);
    _UIVWMP(context, view);
    _UIWNSH(context, window);
    serve_for(300ms);
    // Both items have to be selected, which the multiple style permits, because the copy takes the
    // selected items only.
    _WGELSE(context, view, 0);
    _WGELSE(context, view, 1);
    uiEvent copy{};
    copy.op = uiOpCopy;
    copy.target = view;
    _UIEDVW(context, view, &copy);
    serve_for(200ms);

    EXPECT_EQ(run("xclip -selection clipboard -o"), "a, bc");
    // TARGETS makes xclip print the offered formats, one on each line. The loop keeps the last
    // line that contains either word.
    std::string targets = run("xclip -selection clipboard -o -t TARGETS");
    std::string target;
    std::istringstream lines(targets);
    for (std::string line; std::getline(lines, line);)
        if (line.find("Editable") != std::string::npos || line.find("WGEL") != std::string::npos) target = line;
    ASSERT_FALSE(target.empty()) << targets;
    const std::string block = run("xclip -selection clipboard -o -t '" + target + "'");
    ASSERT_EQ(block.size(), 17u);  // 5 bytes of text, 5 for each of the two items, 2 for the count
    // Count 2, then length 1, each with its low byte first. The explicit size 4 is needed because
    // a plain literal would end at its first zero byte.
    EXPECT_EQ(block.substr(0, 4), std::string("\x02\x00\x01\x00", 4));
    // Text lies in 16-bit words with the first character in the high byte, so "a" reads 00 61 and
    // "bc" reads 63 62. Bytes 4 and 5, and 10 and 11, hold the character sets and are not compared
    // here.
    EXPECT_EQ(block.substr(6, 2), std::string("\x00\x61", 2));
    EXPECT_EQ(block.substr(8, 2), std::string("\x02\x00", 2));
    EXPECT_EQ(block.substr(12, 5), std::string("\x63\x62\x00\x00\x00", 5));
    _UIWND(context, window);
}

}  // namespace

TEST_F(OnTheDisplay, AnIconButtonReportsPressLeaveReturnAndClick) {
    uiWindow* window = shown_window(200, 120);
    std::vector<uint16_t> ops;
    uiViewAttrs g{};
    g.mask = uiVwPosition | uiVwCallback;
    g.x = g.y = 20;
    g.callback = record;
    g.userdata = reinterpret_cast<uintptr_t>(&ops);
    wgipAttrs a{};
    a.mask = wgipIconName;
    a.icon = uiString{"CUTM", -1, 0};
    uiView* button = _WGIPC(context, _UIWNGC(context, window), &g, &a);
    ASSERT_NE(button, nullptr);
    _UIVWMP(context, button);
    serve_for(200ms);
    // Pauses between the steps, so that each motion reaches the button as its own event.
    run("xdotool mousemove " + screen(button, 8, 8) + " sleep 0.2 mousedown 1 sleep 0.3 mousemove " +
        screen(button, 60, 30) + " sleep 0.1 mousemove " + screen(button, 80, 40) + " sleep 0.3 mousemove " +
        screen(button, 9, 9) + " sleep 0.1 mousemove " + screen(button, 10, 10) + " sleep 0.3 mouseup 1");
    serve_for(200ms);
    // Two motions land outside the button and two inside it again, yet one leave and one return
    // are expected: they report the crossing, not each motion.
    EXPECT_EQ(ops, (std::vector<uint16_t>{wgipOpPressed, wgipOpLeft, wgipOpReturned, wgipOpClick}));
    _UIWND(context, window);
}

TEST_F(OnTheDisplay, ATreeClickReportsThePressThenTheSelection) {
    uiWindow* window = shown_window(240, 180);
    std::vector<uint16_t> ops;
    uiViewAttrs g{};
    g.mask = uiVwPosition | uiVwCallback | uiVwInnerSize;
    g.innerwd = 200, g.innerht = 140;
    g.callback = record;
    g.userdata = reinterpret_cast<uintptr_t>(&ops);
    wgtrAttrs a{};
    uiView* tree = _WGTRC(context, _UIWNGC(context, window), &g, &a);
    ASSERT_NE(tree, nullptr);
    wgtrNode* root = _WGTRNC(context, tree, nullptr, 0, nullptr);
    _WGTRNC(context, tree, root, wgtrLastChild, nullptr);
    // The nodes exist already, but the tree gets its root only through this second use of the
    // record, whose mask was empty at creation.
    a.mask = wgtrRoot;
    a.root = root;
    _WGTRS(context, tree, &a);
    _UIVWMP(context, tree);
    serve_for(200ms);
    run("xdotool mousemove " + screen(tree, 15, 55) + " click 1");
    serve_for(200ms);
    // More events may follow, so only the first two and their order are fixed. The assertion also
    // guards the indexing below.
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[0], wgtrOpPressed);
    EXPECT_EQ(ops[1], wgtrOpSelectionChanged);
    _UIWND(context, window);
}
