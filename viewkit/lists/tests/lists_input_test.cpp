// Lists and pop-up lists on a real X server, worked with the mouse and the keyboard by xdotool.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#include "../../controls/tests/controls_fixture.h"

namespace {

using namespace std::chrono_literals;

struct Worked : DocumentWindow {
    std::vector<std::string> texts{"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    std::vector<uiString> items;

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        open(false);
        for (auto& t : texts) items.push_back({t.data(), static_cast<int16_t>(t.size()), 0});
    }

    template <class Done>
    bool serve_until(Done done, std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            run_waiting();
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    /// Maps a view and waits until the server shows it.
    void shown(uiView* view) {
        _UIVWMP(context, view);
        win::HWND hwnd = _UI0MGVH(context, view);
        ASSERT_TRUE(serve_until([&] { return win::IsWindowVisible(hwnd); }, 2s));
        std::this_thread::sleep_for(300ms);
        run_waiting();
        log.seen.clear();
    }

    /// The screen point of a view's client point.
    std::string at(uiView* view, int x, int y) {
        win::POINT p{x, y};
        win::ClientToScreen(_UI0MGVH(context, view), &p);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }

    /// Starts input commands in the background; the test's end waits for them, so that no input of this
    /// test reaches the next one's windows.
    void run(const std::string& commands) {
        const std::string marker = "/tmp/viewkit_lists_background_" + std::to_string(getpid()) + "_" +
                                   std::to_string(pending.size());
        std::remove(marker.c_str());
        pending.push_back(marker);
        ASSERT_EQ(std::system(("((" + commands + ") >/dev/null 2>&1; echo $? >" + marker + ") &").c_str()), 0);
    }

    void TearDown() override {
        for (const std::string& marker : pending) {
            serve_until([&] { return std::system(("test -s " + marker).c_str()) == 0; }, 20s);
            std::remove(marker.c_str());
        }
        DocumentWindow::TearDown();
    }

    std::vector<std::string> pending;

    /// The edit window inside a pop-up list with an edit field.
    win::HWND edit_window(uiView* pop) {
        char name[16];
        for (win::HWND child = win::GetWindow(_UI0MGVH(context, pop), win::GW_CHILD); child;
             child = win::GetWindow(child, win::GW_HWNDNEXT))
            if (win::GetClassName(child, name, sizeof name) > 0 && std::string(name) == "Edit") return child;
        return 0;
    }

    /// Runs input commands and serves events until they have finished and their input has arrived.
    void run_to_end(const std::string& commands) {
        const std::string marker = "/tmp/viewkit_lists_input_" + std::to_string(getpid());
        std::remove(marker.c_str());
        ASSERT_EQ(std::system(("((" + commands + ") >/dev/null 2>&1; echo $? >" + marker + ") &").c_str()), 0);
        ASSERT_TRUE(serve_until([&] { return std::system(("test -s " + marker).c_str()) == 0; }, 20s)) << commands;
        serve_until([] { return false; }, 400ms);
        std::remove(marker.c_str());
    }

    int row(uiView* list) { return static_cast<int>(win::SendMessage(_UI0MGVH(context, list), win::LB_GETITEMHEIGHT, 0, 0)); }

    uiView* list(uint16_t style) {
        uiTlAttrs a{};
        a.mask = uiTlSelectStyle | uiTlItems;
        a.selectstyle = style;
        a.itemcnt = static_cast<uint16_t>(items.size());
        a.items = items.data();
        uiViewAttrs generic = logged(uiVwPosition | uiVwOuterSize);
        generic.x = 20, generic.y = 20, generic.outerwd = 160, generic.outerht = 200;
        return _UITLC(context, content, &generic, &a);
    }

    /// A drop-down pop-up list of the items, shown in the parent.
    uiView* pop_up(uiView* parent) {
        uiPlAttrs a{};
        a.mask = uiPlItems;
        a.itemcnt = static_cast<uint16_t>(items.size());
        a.items = items.data();
        uiViewAttrs generic = logged(uiVwPosition);
        generic.x = 20, generic.y = 20;
        uiView* pop = _UIPLC(context, parent, &generic, &a);
        if (pop) shown(pop);
        return pop;
    }

    /// A pop-up list of the items in the given style, 160 x 24 in the content, shown; with that current item
    /// unless it is -2, and in that event mode unless it is -1.
    uiView* styled_pop_up(uint16_t style, int16_t value = -2, int event_mode = -1) {
        uiPlAttrs a{};
        a.mask = uiPlItems | uiPlStyle | (value != -2 ? static_cast<uint32_t>(uiPlValueIndex) : 0u);
        a.style = style;
        a.itemcnt = static_cast<uint16_t>(items.size());
        a.items = items.data();
        a.valueindex = value;
        uiViewAttrs generic = logged(uiVwPosition | uiVwOuterSize | (event_mode >= 0 ? static_cast<uint32_t>(uiVwEventMode) : 0u));
        generic.x = 20, generic.y = 20, generic.outerwd = 160, generic.outerht = 24;
        generic.eventmode = static_cast<uint16_t>(std::max(event_mode, 0));
        uiView* pop = _UIPLC(context, content, &generic, &a);
        if (pop) shown(pop);
        return pop;
    }

    std::vector<uint16_t> selected(uiView* view) {
        uiTlAttrs a{};
        a.mask = uiTlSelections;
        EXPECT_EQ(_UITLG(context, view, &a), uiOk);
        std::vector<uint16_t> out(a.selections, a.selections + a.selectioncnt);
        _UITLF(context, &a);
        return out;
    }
};

TEST_F(Worked, SingleListClickSelectsAndDoubleClickActivates) {
    uiView* view = list(uiTlSingle);
    ASSERT_NE(view, nullptr);
    shown(view);
    int h = row(view);
    run("xdotool mousemove " + at(view, 30, h * 2 + h / 2) + " && sleep 0.2 && xdotool click 1 && sleep 0.6 && "
        "xdotool mousemove " + at(view, 30, h * 4 + h / 2) + " && sleep 0.2 && xdotool click --repeat 2 --delay 80 1");
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpListActivated, view).empty(); }, 10s));
    EXPECT_GE(log.of(uiOpListSelection, view).size(), 2u);
    EXPECT_EQ(uiListEventIndex(&log.of(uiOpListActivated, view)[0].event), 4);
    EXPECT_EQ(selected(view), (std::vector<uint16_t>{4}));
}

TEST_F(Worked, MultipleListFindsTheChangedItemAndEnterActivatesTheCaret) {
    uiView* view = list(uiTlMultiple);
    uiTlAttrs pick{};
    pick.mask = uiTlSelections;
    uint16_t indexes[] = {2, 5};
    pick.selectioncnt = 2;
    pick.selections = indexes;
    ASSERT_EQ(_UITLS(context, view, &pick), uiOk);
    shown(view);
    int h = row(view);
    // Ctrl-click adds item 7; a double click on it then activates 7, and never selects every item.
    std::string seven = at(view, 30, h * 7 + h / 2);
    run("xdotool mousemove " + seven + " && sleep 0.2 && xdotool keydown ctrl click 1 keyup ctrl");
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpListSelection, view).empty(); }, 10s));
    EXPECT_EQ(selected(view), (std::vector<uint16_t>{2, 5, 7}));
    run("sleep 0.6 && xdotool click --repeat 2 --delay 80 1");
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpListActivated, view).empty(); }, 10s));
    EXPECT_EQ(uiListEventIndex(&log.of(uiOpListActivated, view)[0].event), 7);
    EXPECT_EQ(selected(view), (std::vector<uint16_t>{7}));

    log.seen.clear();
    run("xdotool key Return");
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpListActivated, view).empty(); }, 10s));
    ASSERT_FALSE(log.of(uiOpListSelection, view).empty());
    EXPECT_EQ(uiListEventIndex(&log.of(uiOpListActivated, view)[0].event), 7);
}

TEST_F(Worked, PopUpReportsAChoiceOnceWhenTheListCloses) {
    uiView* pop = pop_up(content);
    ASSERT_NE(pop, nullptr);
    win::HWND hwnd = _UI0MGVH(context, pop);
    // Open it with a click, then pick the third item in the list below the field.
    win::RECT r{};
    win::GetClientRect(hwnd, &r);
    int field = static_cast<int>(win::SendMessage(hwnd, win::CB_GETITEMHEIGHT, static_cast<win::WPARAM>(-1), 0));
    int item = static_cast<int>(win::SendMessage(hwnd, win::CB_GETITEMHEIGHT, 0, 0));
    run("xdotool mousemove " + at(pop, r.right / 2, field / 2) + " && sleep 0.2 && xdotool click 1 && sleep 0.5 && "
        "xdotool mousemove " + at(pop, 20, field + 2 * item + item / 2) + " && sleep 0.3 && xdotool click 1");
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpPopValue, pop).empty(); }, 10s));
    std::this_thread::sleep_for(300ms);
    run_waiting();
    auto values = log.of(uiOpPopValue, pop);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(uiListEventIndex(&values[0].event), 2);
}

TEST_F(Worked, ArrowKeysMoveInAListDroppedDownByAClick) {
    // On a drawn page, as a form lays it out.
    uiView* page = drawn_page(0, 280, 240);
    ASSERT_NE(page, nullptr);
    uiView* pop = pop_up(page);
    ASSERT_NE(pop, nullptr);
    win::HWND hwnd = _UI0MGVH(context, pop);
    win::RECT r{};
    win::GetClientRect(hwnd, &r);
    int field = static_cast<int>(win::SendMessage(hwnd, win::CB_GETITEMHEIGHT, static_cast<win::WPARAM>(-1), 0));
    run("xdotool mousemove " + at(pop, r.right / 2, field / 2) + " && sleep 0.2 && xdotool click 1 && sleep 0.5 && "
        "xdotool key --delay 150 Down Down Down Return");
    ASSERT_TRUE(serve_until([&] { return !log.of(uiOpPopValue, pop).empty(); }, 10s));
    std::this_thread::sleep_for(300ms);
    run_waiting();
    auto values = log.of(uiOpPopValue, pop);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(uiListEventIndex(&values[0].event), 3);
    EXPECT_EQ(win::SendMessage(hwnd, win::CB_GETCURSEL, 0, 0), 3);
}

// Escape on an open list closes it and keeps the item it had, with or without an edit field; nothing is
// reported.
TEST_F(Worked, EscapeClosesAnOpenListAndKeepsItsItem) {
    for (uint16_t style : {uint16_t(uiPlDropDown), uint16_t(uiPlWithEdit)}) {
        SCOPED_TRACE(style);
        uiView* pop = styled_pop_up(style, 1);
        ASSERT_NE(pop, nullptr);
        win::HWND hwnd = _UI0MGVH(context, pop);
        // A click on a drop-down list opens it; the edit field takes the click and Alt+Down opens the list.
        const std::string open = style == uiPlDropDown ? "" : " && sleep 0.2 && xdotool key alt+Down";
        run("xdotool mousemove " + at(pop, 30, 10) + " && sleep 0.2 && xdotool click 1" + open);
        ASSERT_TRUE(serve_until([&] { return win::SendMessage(hwnd, win::CB_GETDROPPEDSTATE, 0, 0) != 0; }, 10s));
        run_to_end("sleep 0.3 && xdotool key --delay 150 Down Down Escape");
        EXPECT_EQ(win::SendMessage(hwnd, win::CB_GETDROPPEDSTATE, 0, 0), 0) << "Escape left the list open";
        EXPECT_EQ(win::SendMessage(hwnd, win::CB_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(log.of(uiOpPopValue, pop).empty());
        EXPECT_EQ(_UIVWD(context, pop), uiOk);
        run_waiting();
        log.seen.clear();
    }
}

TEST_F(Worked, TypingIntoAnEditablePopUpNamesAnItemAndThenNone) {
    uiView* pop = styled_pop_up(uiPlWithEdit);
    ASSERT_NE(pop, nullptr);
    win::HWND hwnd = _UI0MGVH(context, pop);
    run("xdotool mousemove " + at(pop, 30, 10) + " && sleep 0.2 && xdotool click 1 && sleep 0.2 && "
        "xdotool key ctrl+a BackSpace && sleep 0.2 && xdotool type --delay 60 delta && sleep 0.3 && "
        "xdotool type --delay 60 xy");
    auto user_texts = [&] { return log.of(uiOpPopUserText, pop).size(); };
    ASSERT_TRUE(serve_until([&] { return win::GetWindowTextString(hwnd).find("deltaxy") != std::string::npos; }, 10s));
    ASSERT_TRUE(serve_until([&] { return user_texts() >= 2; }, 5s));
    std::vector<int> values;
    for (const Seen& s : log.of(uiOpPopValue, pop)) values.push_back(uiListEventIndex(&s.event));
    // The text named "delta" once, then named nothing; no value in between repeats.
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ(values[values.size() - 2], 3);
    EXPECT_EQ(values.back(), -1);
    uiPlAttrs got{};
    got.mask = uiPlValueIndex | uiPlUserItem;
    ASSERT_EQ(_UIPLG(context, pop, &got), uiOk);
    EXPECT_EQ(got.valueindex, -1);
    EXPECT_EQ(std::string(got.useritem.text, got.useritem.length), "deltaxy");
    _UIPLF(context, &got);
}

// The edit field runs the toolkit's keys: Control+A selects all, characters arrive once (in either event
// mode), Backspace and Delete edit, and every change of what the text names is reported once.
TEST_F(Worked, KeysEditAnEditablePopUpAndEachChangeIsReported) {
    for (uint16_t mode : {uint16_t(uiEventModeClass), uint16_t(uiEventModeBoth)}) {
        SCOPED_TRACE(mode);
        uiView* pop = styled_pop_up(uiPlWithEdit, -2, mode);
        ASSERT_NE(pop, nullptr);
        win::HWND edit = edit_window(pop);
        ASSERT_NE(edit, win::HWND(0));
        run_to_end("xdotool mousemove " + at(pop, 30, 10) + " && sleep 0.2 && xdotool click 1 && sleep 0.3 && "
                   "xdotool key ctrl+a && xdotool type --delay 80 gammax && sleep 0.2 && "
                   "xdotool key --delay 80 BackSpace Home Delete");
        EXPECT_EQ(win::GetWindowTextString(edit), "amma");
        std::vector<int> values;
        for (const Seen& s : log.of(uiOpPopValue, pop)) values.push_back(uiListEventIndex(&s.event));
        // "g" names nothing, "gamma" item 2, "gammax" nothing, "gamma" again item 2, "amma" nothing.
        EXPECT_EQ(values, (std::vector<int>{-1, 2, -1, 2, -1}));
        // One user-text report for each change that named no item: g, ga, gam, gamm, gammax, amma.
        EXPECT_EQ(log.of(uiOpPopUserText, pop).size(), 6u);
        EXPECT_EQ(_UIVWD(context, pop), uiOk);
        run_waiting();
        log.seen.clear();
    }
}

}  // namespace
