// The test agent in a running application, asked over its socket as a test driver would.
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <platform/base/local_socket.h>
#include <platform/window/testing.h>
#include <platform/window/window.h>

#include <viewkit/toolbar.h>
#include "../../tests/fixture.h"

namespace {

// The overwrite argument 0 leaves a platform already chosen in the environment alone, and setenv
// returns 0 in that case too. As a namespace-scope constant this runs before main, so the platform
// is settled before a test starts an application.
const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

// The variable is set before the context is made and the application started, and each case uses a
// new context, so one case's setting cannot carry over into the next.
TEST(AgentSetting, OnlyTrueLoadsTheAgent) {
    ASSERT_TRUE(offscreen);
    // A function-local static keeps the registration to one call per process, even when the test
    // is repeated in the same run; later runs check the stored result.
    static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
    ASSERT_TRUE(registered);
    struct Case {
        const char* value;
        int loaded;
    } cases[] = {{"TRUE", 1}, {"true", 1}, {"yes", 0}, {"", 0}, {nullptr, 0}};
    // The null value stands for a variable that is not set at all, which is a different case from
    // the one set to an empty string.
    for (const Case& c : cases) {
        if (c.value)
            setenv("VK10_AGENT", c.value, 1);
        else
            unsetenv("VK10_AGENT");
        yvContext* context = _YVCNC();
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        EXPECT_EQ(_UIAPQAP(context), c.loaded) << (c.value ? c.value : "(unset)");
        // The second query has to agree with the first: 1 for "TRUE" and "true", 0 for the other
        // three cases.
        EXPECT_EQ(_UIWSQQA(context), c.loaded);
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }
    unsetenv("VK10_AGENT");
}

/// A field-like class of the test: answers the field queries from its instance record.
struct NoteField {
    // Not owned, and it must end in a null, because note_event copies one byte beyond the measured
    // length.
    const char* text;
    // Nonzero adds uiQaFieldSecure to the attributes and changes nothing else: note_event still
    // hands the text over when asked.
    int secure;
    // Neither end is zero, so a selection read from this record cannot be mistaken for an
    // untouched answer.
    int32_t start = 1, end = 3;
};

// The record given as instance is passed straight through, so note_event later receives the same
// NoteField the test handed to make(). The last argument is not used.
uiView* note_create(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* attributes,
                    void* instance, uint16_t) {
    return _UIVRC(context, view_class, instance, parent, attributes);
}

// Answers by filling in the caller's record and then marking the request answered. Events that are
// not field requests return uiOk with the answer mark untouched.
uiStatus note_event(yvContext* context, uiView*, void* instance, uiEvent* event) {
    auto* request = static_cast<uiQaFieldRequest*>(event->data.request.record);
    // The order of these tests matters: the mask is read through the pointer, so the operation and
    // the null check must come first.
    if (event->op != uiOpRequestFirst || !request || request->mask != uiRqQaField) return uiOk;
    auto* note = static_cast<NoteField*>(instance);
    switch (request->action) {
        case uiQaAskAttributes:
            request->attributes = uiQaFieldPresent | uiQaFieldMultiLine | (note->secure ? uiQaFieldSecure : 0);
            break;
        // The text goes out as a copy allocated from the context, which this handler does not
        // free. The extra byte carries the terminator, and the length is stored in 16 signed bits,
        // so a note must stay below 32768 bytes.
        case uiQaAskText: {
            std::string_view text = note->text;
            auto* copy = static_cast<char*>(_UIAPCAL(context, text.size() + 1));
            std::memcpy(copy, text.data(), text.size() + 1);
            request->text = uiString{copy, static_cast<int16_t>(text.size()), 0};
            break;
        }
        case uiQaAskSelection:
            request->start = note->start;
            request->end = note->end;
            break;
        // The new range is written to the test's own NoteField, which lets the test check the
        // effect directly as well as through a later query.
        case uiQaAskSetSelection:
            note->start = request->start;
            note->end = request->end;
            break;
    }
    // Reached by every action of a field request; without it the filled record would not be marked
    // as an answer.
    event->data.request.answered = uiOk;
    return uiOk;
}

// Both ends of the conversation live in this process: the fixture starts the application with its
// agent, opens one window and connects to the agent's socket. A test builds views with make(),
// names them with entry(), sends requests with ask() and splits the answers with fields().
struct Agent : StartedApp {
    uiWindow* window = nullptr;
    uiView* content = nullptr;
    // The native window of the fixture's window. Test points are given in its client coordinates,
    // and entry() falls back to it for views without a window of their own.
    win::HWND hwnd = 0;
    // Stays -1 until the connection is made.
    int driver = -1;

    void SetUp() override {
        ASSERT_TRUE(offscreen);
        // Has to precede StartedApp::SetUp, since the check after it expects the agent to be
        // loaded already.
        setenv("VK10_AGENT", "TRUE", 1);
        StartedApp::SetUp();
        ASSERT_EQ(_UIAPQAP(context), 1);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
        uiWindowAttrs attributes{};
        // The mask names the members that count, here the width and height. The 300 by 200 area
        // holds the views the tests place by size; the one furthest right is the scroll bar,
        // ending at 250 + 16 = 266.
        attributes.mask = uiWnSize;
        attributes.wd = 300;
        attributes.ht = 200;
        window = _UIWNC(context, &attributes);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(_UIWNSH(context, window), uiOk);
        content = _UIWNGC(context, window);
        ASSERT_NE(content, nullptr);
        hwnd = _UI0MGWH(context, window);
        auto socket = base::private_socket_dir();
        ASSERT_TRUE(socket);
        // The socket's name carries the process id, so test programs running side by side each
        // reach their own agent. Process 4711 would connect to "agent-4711.sock".
        driver = base::connect_local(*socket / ("agent-" + std::to_string(base::current_process_id()) + ".sock"));
        ASSERT_GE(driver, 0);
    }
    // Undoes SetUp in reverse: the connection, the window, the window system, then the
    // application. It also runs when SetUp stopped early at a failed assertion, which is why the
    // window is tested for null.
    void TearDown() override {
        base::close_descriptor(driver);
        if (window) _UIWND(context, window);
        // The call needs somewhere to put its result; the value is not looked at.
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
        EXPECT_EQ(_UIWSSH(context), uiOk);
        StartedApp::TearDown();
        // Removed last, so that a later test in this process does not start with the agent
        // switched on.
        unsetenv("VK10_AGENT");
    }

    // Creates a view of the given class at a place relative to its parent and shows it. The
    // instance pointer is handed on and stays the caller's.
    uiView* make(uiView* parent, int16_t x, int16_t y, int16_t width, int16_t height, uiViewClass* view_class = nullptr,
                 void* instance = nullptr) {
        uiViewAttrs attributes{};
        attributes.mask = uiVwPosition | uiVwOuterSize;
        attributes.x = x;
        attributes.y = y;
        attributes.outerwd = width;
        attributes.outerht = height;
        uiView* view = _UIVWC(context, view_class, parent, &attributes, instance);
        _UIVWMP(context, view);
        return view;
    }

    /// One request and its answer's lines, with the application's loop running meanwhile.
    std::vector<std::string> ask(const std::string& request) {
        // A request is a single line; the newline added here ends it, so callers pass the words
        // alone.
        EXPECT_TRUE(base::write_all(driver, request + "\n"));
        std::string reply;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // An answer ends with a line holding just a dot. "ok\n.\n" is complete, and so is ".\n",
        // an answer without lines. "abc.\n" is not: the character before the dot is no newline, so
        // reading goes on.
        while (reply.size() < 2 || reply.compare(reply.size() - 2, 2, ".\n") != 0 ||
               (reply.size() > 2 && reply[reply.size() - 3] != '\n')) {
            // Running out of time is recorded as a failure rather than left to hang, and the lines
            // received so far are still returned.
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "no answer to " << request << ": " << reply;
                break;
            }
            // The application runs on this same thread, so a blocking read here would leave it no
            // chance to produce the answer being waited for.
            win::testing::Pump();
            char buffer[4096];
            long count = base::read_available(driver, buffer, sizeof buffer);
            // Zero and negative counts are both taken as nothing to read yet; the short sleep
            // avoids a busy loop, and the deadline bounds the wait.
            if (count > 0)
                reply.append(buffer, static_cast<std::size_t>(count));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::vector<std::string> lines;
        std::istringstream in(reply);
        for (std::string line; std::getline(in, line);)
            if (line != ".") lines.push_back(line);
        return lines;
    }

    // Splits an entry at its tabs. The tests read the columns as native window, view record, item
    // number, type number, type name, box and text. An empty last column is lost: "a\tb\t" gives
    // two parts, not three.
    static std::vector<std::string> fields(const std::string& line) {
        std::vector<std::string> parts;
        std::istringstream in(line);
        for (std::string part; std::getline(in, part, '\t');) parts.push_back(part);
        return parts;
    }

    // Lower-case digits without a 0x prefix, the form in which records appear in answers and are
    // sent in requests.
    static std::string hex(const void* pointer) {
        std::ostringstream out;
        out << std::hex << reinterpret_cast<uintptr_t>(pointer);
        return out.str();
    }

    /// A view's entry: its own native window, or the window's for a view drawn in its parent's.
    std::string entry(uiView* view) {
        const win::HWND own = _UI0MGVH(context, view);
        return std::to_string(own ? own : hwnd) + " " + hex(view);
    }
};

TEST_F(Agent, ViewsAreFoundInTheirOwnWindows) {
    uiView* left = make(content, 10, 10, 60, 40);
    uiView* right = make(content, 100, 20, 120, 100);
    // Placed relative to its parent: 100 + 5 and 20 + 5 put its corner at 105,25 of the content,
    // and it reaches to 135,55. The first hit test relies on this.
    uiView* inner = make(right, 5, 5, 30, 30);

    // The document's top-level window (itself, or the frame it lives in) is among the windows.
    win::HWND top = hwnd;
    while (win::GetParent(top)) top = win::GetParent(top);
    bool listed = false;
    for (const std::string& line : ask("windows")) listed |= fields(line)[0] == std::to_string(top);
    EXPECT_TRUE(listed);

    // The window's entry is its content view's window; the content's entries are its children, each in its own
    // window of the view class.
    auto in_window = ask("children " + std::to_string(hwnd) + " 0");
    // Just the content view: left and right lie one level further down and must not appear here.
    ASSERT_EQ(in_window.size(), 1u);
    EXPECT_EQ(fields(in_window[0])[0], std::to_string(_UI0MGVH(context, content)));
    EXPECT_EQ(fields(in_window[0])[1], hex(content));
    auto children = ask("children " + entry(content));
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(fields(children[0])[0], std::to_string(_UI0MGVH(context, left)));
    EXPECT_EQ(fields(children[0])[1], hex(left));
    // The box is given in the view's own window, so it starts at 0,0 although the view was placed
    // at 10,10.
    EXPECT_EQ(fields(children[0])[5], "0,0,60,40");
    EXPECT_EQ(fields(children[1])[1], hex(right));
    auto nested = ask("children " + entry(right));
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(fields(nested[0])[1], hex(inner));
    EXPECT_EQ(fields(nested[0])[5], "0,0,30,30");
    EXPECT_TRUE(ask("children " + entry(inner)).empty());

    auto parent = ask("parent " + entry(inner));
    ASSERT_EQ(parent.size(), 1u);
    EXPECT_EQ(fields(parent[0])[1], hex(right));

    // The hit test finds the deepest view under a point of the screen.
    win::POINT point{110, 30};
    // The "at" request takes screen coordinates. The point 110,30 lies in content, right and inner
    // alike, so it tells the deepest view from those around it.
    win::ClientToScreen(hwnd, &point);
    auto at = ask("at " + std::to_string(point.x) + " " + std::to_string(point.y));
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(fields(at[0])[1], hex(inner));
    point = win::POINT{20, 20};
    win::ClientToScreen(hwnd, &point);
    at = ask("at " + std::to_string(point.x) + " " + std::to_string(point.y));
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(fields(at[0])[1], hex(left));

    // A control with a native window of its own is reported once, by its kind.
    uiViewAttrs bar_attributes{};
    bar_attributes.mask = uiVwPosition | uiVwOuterSize;
    bar_attributes.x = 250;
    bar_attributes.y = 0;
    bar_attributes.outerwd = 16;
    bar_attributes.outerht = 150;
    uiView* bar = _UISBC(context, content, &bar_attributes, nullptr);
    ASSERT_NE(bar, nullptr);
    _UIVWMP(context, bar);
    children = ask("children " + entry(content));
    // Left, right and the bar. A fourth entry would mean the bar was listed both as a view and as
    // a native window.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(fields(children[2])[0], std::to_string(_UI0MGVH(context, bar)));
    EXPECT_EQ(fields(children[2])[1], hex(bar));
    EXPECT_EQ(fields(children[2])[3], std::to_string(uiQaScrollBar));
    EXPECT_EQ(fields(children[2])[4], "ScrollBar");

    // Records the driver makes up are not the toolkit's: they are passed on, never followed.
    // Only the window's native children come back then.
    auto made_up = ask("children " + std::to_string(hwnd) + " 12345678");
    ASSERT_EQ(made_up.size(), 1u);
    EXPECT_EQ(fields(made_up[0])[1], hex(content));  // whose window holds all the others
    // With no flag set, uiQaFieldPresent is missing too, so the answer says there is no field.
    EXPECT_EQ(ask("field " + std::to_string(hwnd) + " 12345678"), std::vector<std::string>{"0"});
}

// A window's entries are the views that have native windows in it: its content view and its scroll bar.
TEST_F(Agent, AWindowsEntriesAreItsOwnViews) {
    uiWindowAttrs attributes{};
    attributes.mask = uiWnSize | uiWnVerticalScrollType;
    attributes.wd = 200;
    attributes.ht = 100;
    attributes.vsatype = 2;
    uiWindow* scrolled = _UIWNC(context, &attributes);
    ASSERT_NE(scrolled, nullptr);
    ASSERT_EQ(_UIWNSH(context, scrolled), uiOk);
    // Lies inside the content view, so it must not raise the window's count of two; it is found
    // when the content itself is asked.
    uiView* inside = make(_UIWNGC(context, scrolled), 5, 5, 40, 30);
    ASSERT_NE(inside, nullptr);
    auto children = ask("children " + std::to_string(_UI0MGWH(context, scrolled)) + " 0");
    ASSERT_EQ(children.size(), 2u);
    // Counted by what they are, so the test does not depend on the order of the two entries.
    int content_entries = 0, bars = 0;
    for (const std::string& line : children) {
        content_entries += fields(line)[1] == hex(_UIWNGC(context, scrolled));
        bars += fields(line)[3] == std::to_string(uiQaScrollBar) && fields(line)[4] == "ScrollBar";
    }
    EXPECT_EQ(content_entries, 1);
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(ask("children " + entry(_UIWNGC(context, scrolled))).size(), 1u);
    // The fixture knows nothing of this second window, so the test destroys it itself before
    // TearDown stops the window system.
    _UIWND(context, scrolled);
}

// Puts the same requests to three sorts of field: views of a class made here, display fields of
// the toolkit, and native edits. For each sort a secure field must report its flag and give no
// lines.
TEST_F(Agent, FieldQueriesGoToTheViewsClassAndSecureTextStaysInside) {
    uiVcAttrs class_attributes{};
    class_attributes.mask = uiVcName | uiVcEvent | uiVcCreate | uiVcContainment;
    class_attributes.create = note_create;
    class_attributes.name = uiString{const_cast<char*>("note"), -1, 0};
    class_attributes.event = note_event;
    uiViewClass* note_class = _UIVCC(context, &class_attributes);
    ASSERT_NE(note_class, nullptr);
    // The views reach these records through their instance pointers, so a selection set over the
    // socket shows up in them.
    NoteField open{"first line\nsecond line", 0};
    NoteField secret{"the password", 1};
    uiView* note = make(content, 0, 0, 100, 40, note_class, &open);
    uiView* hidden = make(content, 0, 50, 100, 20, note_class, &secret);

    EXPECT_EQ(ask("field " + entry(note)), std::vector<std::string>{std::to_string(uiQaFieldPresent | uiQaFieldMultiLine)});
    // The agent splits the text at the newline and numbers the lines from 0, with a tab before the
    // text.
    EXPECT_EQ(ask("lines " + entry(note)), (std::vector<std::string>{"0\tfirst line", "1\tsecond line"}));
    EXPECT_EQ(ask("selection " + entry(note)), std::vector<std::string>{"0 1 0 3"});
    EXPECT_EQ(ask("select " + entry(note) + " 0 2 0 5"), std::vector<std::string>{"ok"});
    EXPECT_EQ(open.start, 2);
    EXPECT_EQ(open.end, 5);

    auto described = ask("children " + entry(content));
    ASSERT_EQ(described.size(), 2u);  // the two notes
    EXPECT_EQ(fields(described[0])[4], "note");

    // A field drawn in its parent's window is a display-only field.
    uiViewAttrs place{};
    place.mask = uiVwPosition | uiVwOuterSize;
    // The horizontal position stays 0, so the field covers 0 to 100 across and 80 to 100 down,
    // clear of both notes. The point 50,90 used further on therefore meets this field alone.
    place.y = 80, place.outerwd = 100, place.outerht = 20;
    uiFiAttrs display{};
    display.mask = uiFiRendered | uiFiValue;
    display.rendered = 1;
    display.value = uiString{const_cast<char*>("Total 42"), -1, 0};
    uiView* display_only = _UIFIC(context, content, &place, &display);
    ASSERT_NE(display_only, nullptr);
    _UIVWMP(context, display_only);
    EXPECT_EQ(ask("field " + entry(display_only)), std::vector<std::string>{"7"});
    EXPECT_EQ(ask("lines " + entry(display_only)), std::vector<std::string>{"0\tTotal 42"});
    // The selection starts out covering the whole value: "Total 42" has eight characters.
    EXPECT_EQ(ask("selection " + entry(display_only)), std::vector<std::string>{"0 0 0 8"});
    EXPECT_EQ(ask("select " + entry(display_only) + " 0 2 0 5"), std::vector<std::string>{"ok"});
    EXPECT_EQ(ask("selection " + entry(display_only)), std::vector<std::string>{"0 2 0 5"});
    // Added to the mask already in place, so the second field is also rendered and has a value,
    // and differs by being secure.
    display.mask |= uiFiSecure;
    display.secure = 1;
    display.value = uiString{const_cast<char*>("pin 1234"), -1, 0};
    place.x = 150;
    // Not mapped, unlike the first display field, yet it answers field queries and is counted
    // among the content's children at the end.
    uiView* secure_display = _UIFIC(context, content, &place, &display);
    ASSERT_NE(secure_display, nullptr);
    EXPECT_EQ(ask("field " + entry(secure_display)), std::vector<std::string>{std::to_string(7 | uiQaFieldSecure)});
    EXPECT_TRUE(ask("lines " + entry(secure_display)).empty());
    // It is found at its place in its parent's window, and its parent is the view it lies in.
    win::POINT point{50, 90};
    win::ClientToScreen(hwnd, &point);
    auto at = ask("at " + std::to_string(point.x) + " " + std::to_string(point.y));
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(fields(at[0])[1], hex(display_only));
    EXPECT_EQ(fields(at[0])[4], "TextField");
    auto parent = ask("parent " + entry(display_only));
    ASSERT_EQ(parent.size(), 1u);
    EXPECT_EQ(fields(parent[0])[1], hex(content));

    EXPECT_EQ(ask("field " + entry(hidden))[0],
              std::to_string(uiQaFieldPresent | uiQaFieldMultiLine | uiQaFieldSecure));
    // note_event would hand out this text if asked, so the empty answer shows that it is held back
    // before it reaches the socket.
    EXPECT_TRUE(ask("lines " + entry(hidden)).empty());

    // A password edit of the window layer: the same, answered by the agent itself.
    win::HWND edit = win::CreateWindow("Edit", "hunter2", win::WS_CHILD | win::WS_VISIBLE | win::ES_PASSWORD, 0, 100,
                                       100, 20, hwnd, 0, 0, nullptr);
    win::HWND plain = win::CreateWindow("Edit", "caf\xC3\xA9 au lait", win::WS_CHILD | win::WS_VISIBLE, 0, 130, 100,
                                        20, hwnd, 0, 0, nullptr);
    ASSERT_TRUE(edit && plain);
    // A native edit has no view record, so its entry is the window number followed by 0.
    std::string edit_entry = std::to_string(edit) + " 0";
    EXPECT_EQ(ask("field " + edit_entry)[0], std::to_string(uiQaFieldPresent | uiQaFieldSecure));
    EXPECT_TRUE(ask("lines " + edit_entry).empty());
    std::string plain_entry = std::to_string(plain) + " 0";
    EXPECT_EQ(ask("lines " + plain_entry), std::vector<std::string>{"0\tcaf\xC3\xA9 au lait"});
    EXPECT_EQ(ask("select " + plain_entry + " 0 2 0 5"), std::vector<std::string>{"ok"});
    EXPECT_EQ(ask("selection " + plain_entry), std::vector<std::string>{"0 2 0 5"});

    // Native children of the window come after its content view; a password edit's text is not in them.
    auto children = ask("children " + std::to_string(hwnd) + " 0");
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(fields(children[0])[1], hex(content));
    EXPECT_EQ(fields(children[1])[0], std::to_string(edit));
    // An empty text column may be missing altogether, because fields() drops an empty last part.
    // Six parts, or seven with an empty seventh, both pass.
    EXPECT_EQ(fields(children[1]).size() > 6 ? fields(children[1])[6] : "", "");
    EXPECT_EQ(fields(children[2])[6], "caf\xC3\xA9 au lait");
    // The native edits are children of the window, not of the content view, so they do not add to
    // this count.
    EXPECT_EQ(ask("children " + entry(content)).size(), 4u);  // the notes and the display fields
    win::DestroyWindow(edit);
    win::DestroyWindow(plain);
}

// Turns a box such as "0,0,60,40" into its left, top, right and bottom edges. An empty text gives
// an empty vector; a part that is not a number makes stoi throw.
std::vector<int> rect_of(const std::string& text) {
    std::vector<int> r;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) r.push_back(std::stoi(part));
    return r;
}

// Buttons have no view or native window of their own. They share the toolbar's window and record
// and are told apart by the item number in the third column, where 0 means the toolbar itself.
TEST_F(Agent, ToolbarButtonsAreControlsOfTheirOwn) {
    struct Button {
        uint16_t type, id;
        const char* label;
    };
    const Button buttons[] = {
        {uiTbPush, 11, "Post"}, {uiTbSeparator, 0, ""}, {uiTbToggle, 12, "Hold"}, {uiTbRadio, 13, "Void"}};
    // The toolbar takes an array of pointers to item records, so each record needs a matching
    // entry in the second array.
    uiMenuItemAttrs records[4] = {};
    uiMenuItemAttrs* pointers[4] = {};
    for (int i = 0; i < 4; ++i) {
        records[i].mask = uiMiType | uiMiId | uiMiLabel | uiMiIcon;
        records[i].type = buttons[i].type;
        records[i].id = buttons[i].id;
        records[i].label = uiString{const_cast<char*>(buttons[i].label), -1, 0};
        records[i].icon = uiString{const_cast<char*>("CUT"), -1, 0};
        pointers[i] = &records[i];
    }
    uiTbAttrs items{};
    items.mask = uiTbMenu;
    // Counts the separator as well, although it gets no entry in the answers.
    items.nitems = 4;
    items.items = pointers;
    uiViewAttrs generic{};
    generic.mask = uiVwPosition;
    generic.x = 20;
    generic.y = 30;
    uiView* toolbar = _UITBC(context, content, &generic, &items);
    ASSERT_NE(toolbar, nullptr);
    const win::HWND host = _UI0MGVH(context, toolbar);  // the toolbar's own window, where its buttons are
    std::string toolbar_entry = entry(toolbar);
    // Not shown yet: no buttons to report.
    EXPECT_TRUE(ask("children " + toolbar_entry).empty());
    _UIVWMP(context, toolbar);

    auto listed = ask("children " + entry(content));
    ASSERT_EQ(listed.size(), 1u);
    // Given in the toolbar's own window, the same coordinates as the button boxes, so the two can
    // be compared directly below.
    const std::vector<int> frame = rect_of(fields(listed[0])[5]);

    // The separator is left out; each button comes with its kind, its label and its box inside the toolbar.
    auto children = ask("children " + toolbar_entry);
    ASSERT_EQ(children.size(), 3u);
    struct Expected {
        int type;
        const char* name;
        const char* label;
    } expected[] = {{uiQaPushButton, "PushButton", "Post"},
                    {uiQaCheckBox, "CheckBox", "Hold"},
                    {uiQaRadioButton, "RadioButton", "Void"}};
    std::vector<std::vector<int>> boxes;
    for (std::size_t i = 0; i < 3; ++i) {
        auto f = fields(children[i]);
        // The labels are not empty, so the seventh column survives the splitting.
        ASSERT_EQ(f.size(), 7u) << children[i];
        EXPECT_EQ(f[0], std::to_string(host));
        EXPECT_EQ(f[1], hex(toolbar));
        EXPECT_NE(f[2], "0");
        EXPECT_EQ(f[3], std::to_string(expected[i].type));
        EXPECT_EQ(f[4], expected[i].name);
        EXPECT_EQ(f[6], expected[i].label);
        std::vector<int> box = rect_of(f[5]);
        ASSERT_EQ(box.size(), 4u);
        EXPECT_GE(box[0], frame[0]);
        EXPECT_GE(box[1], frame[1]);
        EXPECT_LE(box[2], frame[2]);
        EXPECT_LE(box[3], frame[3]);
        EXPECT_LT(box[0], box[2]);
        // Buttons must come from left to right with a real gap between neighbours; the first has
        // none before it to compare with.
        if (!boxes.empty()) {
            EXPECT_GT(box[0], boxes.back()[2]);
        }
        boxes.push_back(box);
    }
    // The separator's place keeps the first two buttons further apart than the last two.
    EXPECT_GT(boxes[1][0] - boxes[0][2], boxes[2][0] - boxes[1][2]);
    // Naming a button by its item number asks about the button, not the toolbar, and a button has
    // nothing inside it.
    EXPECT_TRUE(ask("children " + toolbar_entry + " " + fields(children[0])[2]).empty());

    // The hit test finds each button at its box, the toolbar itself between the buttons.
    for (std::size_t i = 0; i < 3; ++i) {
        // The middle of the box: edges 10,4,30,24 would give 20,14. The conversion starts from the
        // toolbar's window because the boxes are measured there.
        win::POINT point{(boxes[i][0] + boxes[i][2]) / 2, (boxes[i][1] + boxes[i][3]) / 2};
        win::ClientToScreen(host, &point);
        auto at = ask("at " + std::to_string(point.x) + " " + std::to_string(point.y));
        ASSERT_EQ(at.size(), 1u);
        // The item number is what identifies the button here, since the view record would be the
        // same for all three.
        EXPECT_EQ(fields(at[0])[2], fields(children[i])[2]);
        EXPECT_EQ(fields(at[0])[4], expected[i].name);
    }
    // The first gap is wider than the second, which is at least 1, so it is at least 2 and its
    // middle falls strictly between the buttons: edges 40 and 42 give 41.
    win::POINT gap{(boxes[0][2] + boxes[1][0]) / 2, (boxes[0][1] + boxes[0][3]) / 2};
    win::ClientToScreen(host, &gap);
    auto between = ask("at " + std::to_string(gap.x) + " " + std::to_string(gap.y));
    ASSERT_EQ(between.size(), 1u);
    EXPECT_EQ(fields(between[0])[1], hex(toolbar));
    EXPECT_EQ(fields(between[0])[2], "0");

    // A button's parent is its toolbar; an item the toolbar does not hold has none.
    auto parent = ask("parent " + toolbar_entry + " " + fields(children[1])[2]);
    ASSERT_EQ(parent.size(), 1u);
    EXPECT_EQ(fields(parent[0])[1], hex(toolbar));
    EXPECT_EQ(fields(parent[0])[2], "0");
    // Asked for as a parent, the toolbar is described with the same box as when it was listed as a
    // child of the content.
    EXPECT_EQ(rect_of(fields(parent[0])[5]), frame);
    EXPECT_TRUE(ask("parent " + toolbar_entry + " 12345678").empty());
}

TEST_F(Agent, UnknownRequestsAreAnsweredWithAReason) {
    auto answer = ask("jump");
    ASSERT_EQ(answer.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix "? ".
    EXPECT_EQ(answer[0].rfind("? ", 0), 0u);
    // A known request without its arguments is refused in the same way as an unknown word.
    EXPECT_EQ(ask("children")[0].rfind("? ", 0), 0u);
}

}  // namespace
