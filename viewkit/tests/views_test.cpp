/*
 * Drives the view layer through its C-style calls and checks sibling order, deferred destruction,
 * mapping, attributes, view classes, registered native classes and the link from a native window
 * to a record. The fixture builds on a base that starts the window system, and its make() gives
 * views a callback that appends event codes to one shared log. Destroying a view only queues the
 * rest of the work, so tests that look at the log or at the class counters call run_waiting()
 * first. Expected logs therefore depend on both the order of the calls and the point where the
 * queue is run.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <platform/window/api.h>

#include "fixture.h"

namespace {

// Runs during static initialisation, before a test can start the window system and with it the Qt
// platform. The last argument 0 keeps a value that is already in the environment, and the call
// returns 0 then too, so true means the variable is set, not that it says offscreen.
const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

// Event codes as decimal text, in order of arrival.
struct Log {
    std::vector<std::string> seen;
};

// The user data is the address of the fixture's log, put there by make(). The log has to outlive
// the views that carry it.
void record(yvContext*, uiEvent* event, uintptr_t user_data) {
    reinterpret_cast<Log*>(user_data)->seen.push_back(std::to_string(event->op));
}

struct Views : StartedWindowSystem {
    Log log;

    void SetUp() override {
        // A fatal failure here returns before the base starts anything, and GoogleTest then skips
        // the test body.
        ASSERT_TRUE(offscreen);
        StartedWindowSystem::SetUp();
    }

    // A null parent makes a view at the top of its own tree, and a null class a generic view. The
    // result is null when the parent's class takes no children, so callers that expect a view from
    // a special class check it.
    uiView* make(uiView* parent, uiViewClass* view_class = nullptr) {
        uiViewAttrs attributes{};
        attributes.mask = uiVwCallback;
        attributes.callback = record;
        attributes.userdata = reinterpret_cast<uintptr_t>(&log);
        return _UIVWC(context, view_class, parent, &attributes, nullptr);
    }

    // Works through what is queued; pending destructions finish here and their destroy events
    // reach the callbacks. The assertion leaves only this helper when it fails, and the calling
    // test goes on.
    void run_waiting() {
        uint16_t stopped = 0;
        ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    }

    // Walks from the first child along the next-sibling links, so the list runs from lowest to
    // highest. A parent without children gives an empty list.
    std::vector<uiView*> children(uiView* parent) {
        std::vector<uiView*> list;
        for (uiView* child = _UIVWGZ(context, parent); child; child = _UIVWGA(context, child)) list.push_back(child);
        return list;
    }
};

TEST_F(Views, SiblingOrderCanBeChanged) {
    uiView* root = make(nullptr);
    uiView* a = make(root);
    uiView* b = make(root);
    uiView* c = make(root);
    EXPECT_EQ(children(root), (std::vector<uiView*>{a, b, c}));
    EXPECT_EQ(_UIVWIA(context, c, nullptr), uiOk);  // lowest
    EXPECT_EQ(children(root), (std::vector<uiView*>{c, a, b}));
    EXPECT_EQ(_UIVWIB(context, c, nullptr), uiOk);  // highest
    EXPECT_EQ(children(root), (std::vector<uiView*>{a, b, c}));
    // With a sibling named, the view lands directly after it: a behind b turns a, b, c into b, a,
    // c.
    EXPECT_EQ(_UIVWIA(context, a, b), uiOk);
    EXPECT_EQ(children(root), (std::vector<uiView*>{b, a, c}));
    // The counterpart puts the view directly before the named one: c in front of b turns b, a, c
    // into c, b, a.
    EXPECT_EQ(_UIVWIB(context, c, b), uiOk);
    EXPECT_EQ(children(root), (std::vector<uiView*>{c, b, a}));
    // These two read the same order from the other end: the last child is a, and the sibling
    // before it is b.
    EXPECT_EQ(_UIVWGT(context, root), a);
    EXPECT_EQ(_UIVWGB(context, a), b);
    // A child of a is no sibling of b, so the move is refused and the children of root keep their
    // order.
    uiView* stranger = make(a);
    EXPECT_EQ(_UIVWIA(context, stranger, b), 16);  // another parent's child
    EXPECT_EQ(children(root), (std::vector<uiView*>{c, b, a}));
}

TEST_F(Views, DestructionIsDeferredAndTheDestroyEventAlwaysArrives) {
    uiView* root = make(nullptr);
    uiView* before = make(root);
    uiView* child = make(root);
    uiView* after = make(root);
    // Delivers whatever creation queued, so that the cleared log holds only what the destruction
    // causes.
    run_waiting();
    log.seen.clear();
    uiEvent client{};
    client.op = uiOpClient | 5;
    // Queued before the destroy on purpose: an event already waiting for a view must still reach
    // it ahead of the destroy event.
    ASSERT_EQ(_UIEQVW(context, child, &client, sizeof client), uiOk);
    ASSERT_EQ(_UIVWD(context, child), uiOk);
    EXPECT_EQ(_UIVWD(context, child), uiOk);  // a second destroy queues nothing
    EXPECT_EQ(_UIVWID(context, child), 1);
    uiViewAttrs attributes{};
    attributes.mask = uiVwKind;
    EXPECT_EQ(_UIVWG(context, child, &attributes), uiOk);  // still answers until it goes
    EXPECT_EQ(attributes.kind, uiKindPlain);
    // It has left its parent's children already.
    EXPECT_EQ(children(root), (std::vector<uiView*>{before, after}));
    EXPECT_EQ(_UIVWGB(context, after), before);
    EXPECT_EQ(_UIVWGA(context, child), nullptr);
    ASSERT_EQ(_UIVWD(context, before), uiOk);
    ASSERT_EQ(_UIVWD(context, after), uiOk);
    // All three children are now marked for destruction but none has been freed yet; first and
    // last child are null already, because the links are cut at the call and not when the queue
    // runs.
    EXPECT_EQ(_UIVWGZ(context, root), nullptr);
    EXPECT_EQ(_UIVWGT(context, root), nullptr);
    run_waiting();
    // First, at once, the requests to drop links to other views; then the client event posted before the
    // destroy; then each destroy event, once.
    const std::string drop_links = std::to_string(uiOpRequestFirst + 1), destroy = std::to_string(uiOpViewDestroy);
    // Seven entries for three views: three requests, one client event, three destroys. A second
    // destroy of child that queued anything would make it longer. The requests come first although
    // the client event was posted earlier, since they are delivered inside the destroy call.
    EXPECT_EQ(log.seen, (std::vector<std::string>{drop_links, drop_links, drop_links, std::to_string(uiOpClient | 5),
                                                  destroy, destroy, destroy}));
    EXPECT_EQ(_UIVWGZ(context, root), nullptr);
    _UIVWZFREE(context, root, 1);
}

TEST_F(Views, MappingFollowsTheParent) {
    uiView* root = make(nullptr);
    uiView* shown = make(root);
    uiView* hidden = make(root);
    uiViewAttrs query{};
    query.mask = uiVwMapped;
    // Reads the effective state, which needs the parent to be up as well, and not just whether
    // mapping was asked for.
    auto mapped = [&](uiView* view) {
        _UIVWG(context, view, &query);
        return query.mapped == 1;
    };
    _UIVWMP(context, shown);  // the parent is hidden: only requested
    EXPECT_FALSE(mapped(shown));
    // Mapping the parent makes the earlier request of shown take effect; hidden never asked and
    // stays down.
    _UIVWMP(context, root);
    EXPECT_TRUE(mapped(shown));
    EXPECT_FALSE(mapped(hidden));
    _UIVWUN(context, root);
    EXPECT_FALSE(mapped(shown));
    _UIVWMP(context, root);
    EXPECT_TRUE(mapped(shown));  // exactly the ones that were up come back
    EXPECT_FALSE(mapped(hidden));
    _UIVWUN(context, root);
    // A private child keeps itself and what it holds out of the whole-tree mapping.
    uiViewAttrs mark{};
    mark.mask = uiVwPrivate;
    mark.private_view = 1;
    // Made without make(), because the private mark has to be in the attributes at creation.
    uiView* inner = _UIVWC(context, nullptr, root, &mark, nullptr);
    ASSERT_NE(inner, nullptr);
    uiView* held = make(inner);
    // Unlike the plain mapping above, this also brings up hidden, which never asked for it. It
    // stops at inner, so held below it is not reached either.
    _UIVWMT(context, root);  // the whole tree
    EXPECT_TRUE(mapped(hidden));
    EXPECT_FALSE(mapped(inner));
    // Named directly, a private view does map; held still does not, as it was never asked for.
    _UIVWMP(context, inner);
    EXPECT_TRUE(mapped(inner));
    EXPECT_FALSE(mapped(held));
    _UIVWZFREE(context, root, 1);
    run_waiting();
}

TEST_F(Views, GenericAttributesRoundTrip) {
    uiView* view = make(nullptr);
    uiViewAttrs set{};
    set.mask = uiVwPosition | uiVwOuterSize | uiVwBgPattern | uiVwEnabled | uiVwEventMode | uiVwViewport;
    set.x = 3;
    set.y = 4;
    set.outerwd = 50;
    set.outerht = 20;
    set.bgpattern = uiString{const_cast<char*>("R&D dots"), -1, 0};
    set.enabled = 0;
    set.eventmode = uiEventModeCallback;
    // Strips in place the bits that cannot be set, so the set below and the mask of the query both
    // work with the reduced mask.
    EXPECT_EQ(_UIVWU(context, nullptr, &set), uiOk);
    EXPECT_FALSE(set.mask & uiVwViewport);  // reported, never set
    ASSERT_EQ(_UIVWS(context, view, &set), uiOk);
    uiViewAttrs got{};
    got.mask = set.mask | uiVwInnerSize | uiVwEventMask;
    ASSERT_EQ(_UIVWG(context, view, &got), uiOk);
    EXPECT_EQ(got.x, 3);
    EXPECT_EQ(got.outerwd, 50);
    EXPECT_EQ(got.innerwd, 50);  // not bordered
    EXPECT_STREQ(got.bgpattern.text, "R&D dots");
    EXPECT_EQ(got.enabled, 0);
    EXPECT_EQ(got.eventmode, uiEventModeCallback);
    EXPECT_EQ(got.eventmask, 0xFFFFFFFFu);  // the first set without a mask opens every bit
    // The query handed out the pattern text, which this call frees and nulls; compare the text
    // before it, not after.
    _UIVWF(context, &got);
    EXPECT_EQ(got.bgpattern.text, nullptr);
    run_waiting();
    _UIVWZFREE(context, view, 1);
}

// A global, because the class's event function is given no pointer to a test's own data. The test
// sets it to 0 just before the step it measures.
int destroy_events = 0;
uiStatus count_events(yvContext*, uiView*, void*, uiEvent* event) {
    if (event->op == uiOpViewDestroy) ++destroy_events;
    return uiOk;
}

int releases = 0;
int release(yvContext*, uiViewClass*) {
    return ++releases, 0;
}

TEST_F(Views, AViewsReadingOrderChangesOnlyWithRightToLeftSupport) {
    uiView* view = make(nullptr);
    ASSERT_NE(view, nullptr);
    uiViewAttrs set{};
    set.mask = uiVwExtension;
    set.extension_mask = uiVwExtDirection;
    set.direction = uiOrderRightToLeft;
    uiViewAttrs got{};
    got.mask = uiVwExtension;
    got.extension_mask = uiVwExtDirection;
    // Accepted with uiOk yet without effect: the direction read back is still left to right. The
    // same record set again after the application allows right to left does change it, so the
    // return code alone does not tell.
    ASSERT_EQ(_UIVWS(context, view, &set), uiOk);
    ASSERT_EQ(_UIVWG(context, view, &got), uiOk);
    EXPECT_EQ(got.direction, uiOrderLeftToRight);
    uiAppAttrs right_to_left{};
    right_to_left.mask = uiAppLayoutOrder;
    right_to_left.layout_order = uiOrderRightToLeft;
    ASSERT_EQ(_UIAPS(context, &right_to_left), uiOk);
    ASSERT_EQ(_UIVWS(context, view, &set), uiOk);
    ASSERT_EQ(_UIVWG(context, view, &got), uiOk);
    EXPECT_EQ(got.direction, uiOrderRightToLeft);
    _UIVWZFREE(context, view, 1);
}

TEST_F(Views, ClientClassesAreFoundByNameAndReleasedOnce) {
    uiVcAttrs attributes{};
    attributes.mask = uiVcName | uiVcEvent | uiVcRelease | uiVcContainment;
    attributes.name = uiString{const_cast<char*>("gauge"), -1, 0};
    attributes.event = count_events;
    attributes.release = release;
    // Zero here is what makes the creation of a child fail further down.
    attributes.containment = 0;
    uiViewClass* gauge = _UIVCC(context, &attributes);
    ASSERT_NE(gauge, nullptr);
    uiString name{const_cast<char*>("gauge"), -1, 0}, other{const_cast<char*>("Gauge"), -1, 0};
    EXPECT_EQ(_UIVCFD(context, &name), gauge);
    EXPECT_EQ(_UIVCFD(context, &other), nullptr);  // names compare exactly
    // A name is found in the application's set and in plain ASCII, not in a set the application cannot show.
    for (uint16_t charset : {uint16_t(0), uint16_t(1), uint16_t(yvCharsetUtf8)})
        EXPECT_EQ(_UIVCFD(context, &(name.charset = charset, name)), gauge) << charset;
    // The comma expression stores the charset and then yields name itself, so each round searches
    // with the same text under another charset.
    for (uint16_t charset : {uint16_t(832), uint16_t(31)})
        EXPECT_EQ(_UIVCFD(context, &(name.charset = charset, name)), nullptr) << charset;
    // Back to the first value, since name is searched for once more after the class is destroyed.
    name.charset = 0;

    uiView* view = make(nullptr, gauge);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(make(view), nullptr);  // the class takes no children
    uiVcAttrs got{};
    got.mask = uiVcName | uiVcContainment;
    ASSERT_EQ(_UIVCG(context, gauge, &got), uiOk);
    EXPECT_STREQ(got.name.text, "gauge");
    _UIVCF(context, &got);
    destroy_events = 0;
    // The view goes before its class, so the class's event function can still be called for the
    // destroy event.
    ASSERT_EQ(_UIVWD(context, view), uiOk);
    run_waiting();
    EXPECT_EQ(destroy_events, 1);  // the class sees it, and the record goes with it
    releases = 0;
    EXPECT_EQ(_UIVCD(context, gauge), uiOk);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(_UIVCFD(context, &name), nullptr);

    // A class taken out of an application it was never registered with is told so all the same.
    uiViewClass stranger{};
    stranger.release = release;
    // The release function runs although the answer is an error, which takes the count from 1 to
    // 2. Registered and taken out again, the class gets uiOk and a count of 3. It lives on the
    // stack, so it must be out of the application before the test returns.
    EXPECT_EQ(_SSUIVCUNREGISTER(context, &stranger), uiUnknownFlag);
    EXPECT_EQ(releases, 2);
    ASSERT_EQ(_UIVCRG(context, &stranger), uiOk);
    EXPECT_EQ(_SSUIVCUNREGISTER(context, &stranger), uiOk);
    EXPECT_EQ(releases, 3);
}

void count_calls(yvContext*, uiEvent*, uintptr_t user_data) {
    ++*reinterpret_cast<int*>(user_data);
}

TEST_F(Views, AViewsCallbackHearsNothingBeforeTheViewIsCreated) {
    int calls = 0;
    uiViewAttrs attributes{};
    attributes.mask = uiVwCallback;
    attributes.callback = count_calls;
    attributes.userdata = reinterpret_cast<uintptr_t>(&calls);
    // A bare record, as a class's create operation makes it, before the node creation marks it created.
    uiView* bare = _UIVWZNEW(context, nullptr, nullptr, &attributes, nullptr);
    ASSERT_NE(bare, nullptr);
    // Sets the callback on the bare record once more, so the silence below is not for want of a
    // callback.
    ASSERT_EQ(_UIVRS(context, bare, &attributes, nullptr), uiOk);
    uiEvent event{};
    event.op = uiOpClient | 1;
    // Both ways of handing the event to the view are tried, and neither may reach the callback.
    _UIEZCALLVWINSTANCE(context, &event, bare);
    _UIVRCE(context, bare, &event);
    EXPECT_EQ(calls, 0);
    _UIVWZFREE(context, bare, 1);
    uiView* created = _UIVWC(context, nullptr, nullptr, &attributes, nullptr);
    ASSERT_NE(created, nullptr);
    // The same event on a properly created view is heard, which shows that the zero above comes
    // from the missing creation step.
    _UIEZCALLVWINSTANCE(context, &event, created);
    EXPECT_EQ(calls, 1);
    // The callback writes to the local counter, so the view has to be gone before this function
    // returns.
    EXPECT_EQ(_UIVWD(context, created), uiOk);
    run_waiting();
}

}  // namespace

namespace {

TEST_F(Views, LiveViewsAtTheStopLeakNothing) {
    // Views, their patterns and their queued events are still alive when the fixture stops everything.
    uiView* root = make(nullptr);
    uiViewAttrs attributes{};
    attributes.mask = uiVwBgPattern;
    attributes.bgpattern = uiString{const_cast<char*>("grey50"), -1, 0};
    ASSERT_EQ(_UIVWS(context, root, &attributes), uiOk);
    for (int i = 0; i < 5; ++i) ASSERT_NE(make(root), nullptr);
    // The queue is not run afterwards, so the stop meets one half-destroyed child next to four
    // live ones and their parent.
    ASSERT_EQ(_UIVWD(context, _UIVWGZ(context, root)), uiOk);
}

}  // namespace

namespace {

// Handles no message; the tests need only its address to register.
intptr_t pass_on(uint16_t, unsigned, uintptr_t, intptr_t) {
    return 0;
}

TEST_F(Views, DynamicClassEntriesStayPutAndRegisterOnce) {
    uiDynClassEntry* gauge = _UIZDLGETDYNCLASS(context, "vk_test_gauge");
    ASSERT_NE(gauge, nullptr);
    uiWindowProcedure base = nullptr;
    ASSERT_EQ(_UIZDLREGISTERCLASS("button", "vk_test_gauge", gauge, pass_on, &base), uiOk);
    EXPECT_NE(base, nullptr);
    // Many more entries later, the first is where it was and is found by its name.
    for (int i = 0; i < 100; ++i) {
        std::string name = "vk_test_extra" + std::to_string(i);
        // Callers hold on to the entry pointer, so adding entries must not move the ones already
        // handed out.
        ASSERT_NE(_UIZDLGETDYNCLASS(context, name.c_str()), nullptr);
    }
    EXPECT_EQ(_UIZDLGETDYNCLASS(context, "vk_test_gauge"), gauge);
    EXPECT_STREQ(gauge->name, "vk_test_gauge");
    // Cleared first, so that null afterwards proves the repeated registration succeeded without
    // writing a base procedure.
    base = nullptr;
    EXPECT_EQ(_UIZDLREGISTERCLASS("button", "vk_test_gauge", gauge, pass_on, &base), uiOk);
    EXPECT_EQ(base, nullptr);  // already there: not reported again
    uiDynClassEntry* orphan = _UIZDLGETDYNCLASS(context, "vk_test_orphan");
    EXPECT_EQ(_UIZDLREGISTERCLASS("no such base", "vk_test_orphan", orphan, pass_on, &base), uiClassNotRegistered);
    EXPECT_EQ(_UIZDLGETDYNCLASS(context, nullptr), nullptr);
    // Without a base the class starts from a plain description and passes on to the default procedure.
    uiDynClassEntry* plain = _UIZDLGETDYNCLASS(context, "vk_test_plain");
    ASSERT_EQ(_UIZDLREGISTERCLASS(nullptr, "vk_test_plain", plain, pass_on, &base), uiOk);
    EXPECT_EQ(base, reinterpret_cast<uiWindowProcedure>(win::DefWindowProc));
    win::WNDCLASS made{};
    // Looked up under the instance kept in the entry, the one the class was registered with.
    ASSERT_TRUE(win::GetClassInfo(plain->instance, "vk_test_plain", &made));
    EXPECT_EQ(made.style, static_cast<unsigned>(win::CS_DBLCLKS | win::CS_GLOBALCLASS));
    EXPECT_EQ(made.cbWndExtra, 4);
    // The system's icons and cursors are shared, so loading one again gives the same handle and
    // the handles can be compared.
    EXPECT_EQ(made.hIcon, win::LoadIcon(0, win::MAKEINTRESOURCE(win::IDI_APPLICATION)));
    EXPECT_EQ(made.hCursor, win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_ARROW)));
}

}  // namespace

namespace {

TEST_F(Views, NativeWindowsLinkToTheirRecords) {
    win::HWND native = win::CreateWindow("static", "", win::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(native, 0);
    // Only the address matters here; the link stores and returns it.
    int record = 0;
    EXPECT_EQ(_UIZUTGETPARAMPROP(native), nullptr);
    ASSERT_EQ(_UIZUTSETPARAMPROP(native, &record), uiOk);
    EXPECT_EQ(_UIZUTGETPARAMPROP(native), &record);
    // The pointer is kept in more than one window property, and the reader gives null as soon as
    // this one is gone.
    win::RemoveProp(native, "uizutParamLO");  // half a link is no link
    EXPECT_EQ(_UIZUTGETPARAMPROP(native), nullptr);
    EXPECT_EQ(_UIZUTSETPARAMPROP(native, nullptr), uiOk);
    EXPECT_EQ(_UIZUTGETPARAMPROP(native), nullptr);
    win::DestroyWindow(native);
}

}  // namespace
