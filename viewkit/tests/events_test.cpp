#include <cstdlib>
#include <string>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/testing.h>

#include "fixture.h"

namespace {

// The window layer runs without a screen in these tests unless one is chosen.
const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

struct Trace {
    std::vector<std::string> seen;
};

struct ClientEvent {
    uiEvent head;
    char label[16];
};

ClientEvent client_event(const char* label) {
    ClientEvent event{};
    event.head.op = uiOpClient | 1;
    std::snprintf(event.label, sizeof event.label, "%s", label);
    return event;
}

void record_window_system(yvContext*, uiEvent* event, uintptr_t user_data) {
    auto* trace = reinterpret_cast<Trace*>(user_data);
    if (event->op & uiOpClient)
        trace->seen.push_back(reinterpret_cast<ClientEvent*>(event)->label);
    else
        trace->seen.push_back("op " + std::to_string(event->op));
}

void record_timer(yvContext*, uiEvent* event, uintptr_t user_data) {
    auto* entry = reinterpret_cast<std::pair<Trace*, const char*>*>(user_data);
    EXPECT_EQ(event->op, uiOpTimerExpired);
    entry->first->seen.push_back(entry->second);
}

struct EventLoop : StartedApp {
    Trace trace;

    void SetUp() override {
        ASSERT_TRUE(offscreen);
        StartedApp::SetUp();
        win::testing::UseManualClock(true);
        uiWsAttrs attributes{};
        attributes.mask = uiWsCallback;
        attributes.callback = record_window_system;
        attributes.user_data = reinterpret_cast<uintptr_t>(&trace);
        ASSERT_EQ(_UIWSST(context, &attributes), uiOk);
    }
    void TearDown() override {
        EXPECT_EQ(_UIWSSH(context), uiOk);
        win::testing::UseManualClock(false);
        StartedApp::TearDown();
    }

    void post(const char* label, bool deferred = false) {
        ClientEvent event = client_event(label);
        ASSERT_EQ((deferred ? _UIEQWSD : _UIEQWS)(context, &event.head, sizeof event), uiOk);
    }

    void run_waiting() {
        uint16_t stopped = 0;
        ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    }
};

TEST_F(EventLoop, WindowSystemStartIsAlwaysDelivered) {
    // Delivered during the start even though no loop had enabled window-system events.
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"op 16"}));
}

TEST_F(EventLoop, QueuesAreServedInOrder) {
    trace.seen.clear();
    std::pair<Trace*, const char*> timer_entry{&trace, "timer"};
    uiTimerAttrs timer_attributes{uiTimerCallback, record_timer, reinterpret_cast<uintptr_t>(&timer_entry)};
    uiTimer* timer = _UITMC(context, &timer_attributes);
    ASSERT_EQ(_UITMSC(context, timer, 5), uiOk);
    win::testing::AdvanceClock(10);
    post("deferred 1", true);
    post("first 1");
    post("deferred 2", true);
    post("first 2");
    run_waiting();
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"first 1", "first 2", "deferred 1", "deferred 2", "timer"}));
    EXPECT_EQ(_UITMD(context, timer), uiOk);
}

TEST_F(EventLoop, ClientEventsNeedTheClientBit) {
    ClientEvent event = client_event("lowest");
    event.head.op = 0x7FFF;
    EXPECT_EQ(_UIEQWS(context, &event.head, sizeof event), uiNoRoom);
    event.head.op = uiOpClient;
    EXPECT_EQ(_UIEQWS(context, &event.head, sizeof event), uiOk);
    // An event for a view needs the view; it is refused when posted, not found missing when served.
    EXPECT_EQ(_UIEQVW(context, nullptr, &event.head, sizeof event), uiMissing);
    EXPECT_EQ(_UIEQVWD(context, nullptr, &event.head, sizeof event), uiMissing);
    uiEvent press{};
    press.op = uiOpButtonPress;
    EXPECT_EQ(_UIVWSC(context, &press), uiMissing);
    trace.seen.clear();
    run_waiting();
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"lowest"}));
}

// An inner loop started from a handler serves the first queue but leaves deferred events to the outer loop.
void nest(yvContext* context, uiEvent* event, uintptr_t user_data) {
    auto* trace = reinterpret_cast<Trace*>(user_data);
    if (!(event->op & uiOpClient)) return;
    std::string label = reinterpret_cast<ClientEvent*>(event)->label;
    trace->seen.push_back(label);
    if (label != "outer") return;
    ClientEvent deferred = client_event("deferred");
    ClientEvent inner = client_event("inner");
    _UIEQWSD(context, &deferred.head, sizeof deferred);
    _UIEQWS(context, &inner.head, sizeof inner);
    uint16_t stopped = 0;
    _UIWSRNB(context, &stopped);
    trace->seen.push_back("inner loop done");
}

TEST_F(EventLoop, LoopsNestAndDeferredEventsWaitForTheOutermost) {
    uiWsAttrs attributes{};
    attributes.mask = uiWsCallback;
    attributes.callback = nest;
    attributes.user_data = reinterpret_cast<uintptr_t>(&trace);
    ASSERT_EQ(_UIWSS(context, &attributes), uiOk);
    trace.seen.clear();
    post("outer");
    run_waiting();
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"outer", "inner", "inner loop done", "deferred"}));
}

void quit_on_client(yvContext* context, uiEvent* event, uintptr_t user_data) {
    record_window_system(context, event, user_data);
    if (event->op & uiOpClient) {
        EXPECT_EQ(_UIWSRU(context), uiWrongState);  // no second main loop
        EXPECT_EQ(_UIWSSH(context), uiWrongState);  // nor a stop while it runs
        EXPECT_EQ(_UIWSQU(context), uiOk);
        EXPECT_EQ(_UIWSQU(context), uiOk);
    }
}

TEST_F(EventLoop, MainLoopRunsUntilQuitAndTellsItsEdges) {
    EXPECT_EQ(_UIWSQU(context), uiWrongState);
    uiWsAttrs attributes{};
    attributes.mask = uiWsCallback;
    attributes.callback = quit_on_client;
    attributes.user_data = reinterpret_cast<uintptr_t>(&trace);
    ASSERT_EQ(_UIWSS(context, &attributes), uiOk);
    trace.seen.clear();
    post("stop now");
    ASSERT_EQ(_UIWSRU(context), uiOk);
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"op 1", "stop now", "op 2"}));
}

TEST_F(EventLoop, EqualTimersFireNewestFirstAndCancelledOnesNever) {
    trace.seen.clear();
    std::pair<Trace*, const char*> a{&trace, "a"}, b{&trace, "b"}, c{&trace, "c"};
    uiTimerAttrs attributes{uiTimerCallback, record_timer, 0};
    attributes.user_data = reinterpret_cast<uintptr_t>(&a);
    uiTimer* first = _UITMC(context, &attributes);
    attributes.user_data = reinterpret_cast<uintptr_t>(&b);
    uiTimer* second = _UITMC(context, &attributes);
    attributes.user_data = reinterpret_cast<uintptr_t>(&c);
    uiTimer* cancelled = _UITMC(context, &attributes);
    EXPECT_EQ(_UITMEX(context, first), uiTimerNeverScheduled);
    ASSERT_EQ(_UITMSC(context, first, 100), uiOk);
    ASSERT_EQ(_UITMSC(context, second, 100), uiOk);
    ASSERT_EQ(_UITMSC(context, cancelled, 50), uiOk);
    win::testing::AdvanceClock(100);
    run_waiting();
    // The two at 100 are due but not yet past due.
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"c"}));
    win::testing::AdvanceClock(1);
    run_waiting();
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"c", "b", "a"}));
    // An expiry already in the timer queue is taken back out by cancelling.
    trace.seen.clear();
    ASSERT_EQ(_UITMSC(context, cancelled, 0), uiOk);
    win::testing::AdvanceClock(1);
    win::testing::Pump();
    EXPECT_EQ(_UITMCA(context, cancelled), uiOk);
    run_waiting();
    EXPECT_TRUE(trace.seen.empty());
    EXPECT_EQ(_UITMEX(context, first), 2);  // due at 100, the clock at 102
    for (uiTimer* timer : {first, second, cancelled}) EXPECT_EQ(_UITMD(context, timer), uiOk);
}

TEST_F(EventLoop, TimersSurviveTheClocksWrap) {
    trace.seen.clear();
    win::DWORD now = win::GetTickCount();
    win::testing::AdvanceClock(0xFFFFFFFFu - now - 20);  // 20 ms before the 32-bit count wraps
    std::pair<Trace*, const char*> entry{&trace, "after wrap"};
    uiTimerAttrs attributes{uiTimerCallback, record_timer, reinterpret_cast<uintptr_t>(&entry)};
    uiTimer* timer = _UITMC(context, &attributes);
    ASSERT_EQ(_UITMSC(context, timer, 50), uiOk);
    win::testing::AdvanceClock(30);  // wrapped, still 20 ms to go
    run_waiting();
    EXPECT_TRUE(trace.seen.empty());
    EXPECT_LT(_UITMEX(context, timer), 0);
    win::testing::AdvanceClock(30);
    run_waiting();
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"after wrap"}));
    EXPECT_EQ(_UITMD(context, timer), uiOk);
}

TEST_F(EventLoop, StoppingLeavesNoTimerOrEventBehind) {
    // Timers and queued events still alive at the stop are released by it; the sanitizers judge.
    uiTimerAttrs attributes{uiTimerCallback, record_timer, 0};
    uiTimer* timer = _UITMC(context, &attributes);
    ASSERT_EQ(_UITMSC(context, timer, 1000), uiOk);
    post("never served");
    post("never served either", true);
}

}  // namespace

namespace {

int swallow_timers(yvContext*, const void* message, uintptr_t user_data) {
    ++*reinterpret_cast<int*>(user_data);
    return 1;
}

TEST_F(EventLoop, HooksConsumeMessagesInTheirRange) {
    int seen = 0;
    const uint16_t timers_only[3] = {0x0113, 0, 0x0113};
    void* hook = _UI0MCBR(context, swallow_timers, reinterpret_cast<uintptr_t>(&seen), timers_only);
    ASSERT_NE(hook, nullptr);
    trace.seen.clear();
    std::pair<Trace*, const char*> entry{&trace, "timer"};
    uiTimerAttrs attributes{uiTimerCallback, record_timer, reinterpret_cast<uintptr_t>(&entry)};
    uiTimer* timer = _UITMC(context, &attributes);
    ASSERT_EQ(_UITMSC(context, timer, 1), uiOk);
    win::testing::AdvanceClock(5);
    run_waiting();
    EXPECT_GE(seen, 1);
    EXPECT_TRUE(trace.seen.empty());  // the shared timer's message never reached the timers
    EXPECT_EQ(_UI0MCBU(context, hook), uiOk);
    EXPECT_EQ(_UI0MCBU(context, hook), uiFailed);
    win::testing::AdvanceClock(5);
    run_waiting();
    EXPECT_EQ(trace.seen, (std::vector<std::string>{"timer"}));
    EXPECT_EQ(_UITMD(context, timer), uiOk);
}

}  // namespace
