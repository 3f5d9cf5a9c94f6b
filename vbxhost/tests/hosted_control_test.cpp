// Controls hosted in a shown window: the shipped gauge, item list and picture holder, and the test control
// file, driven through the application's operations and injected input.
#include <gtest/gtest.h>
#include <segmem/segmem.h>
#include <vbxhost/vbxhost.h>

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/testing.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path shipped = fs::path(QUERLINE_BINARY_DIR) / "controls";
const fs::path test_controls = fs::path(QUERLINE_BINARY_DIR) / "tests" / "controls";

// A copy of one event, taken while the callback runs so that a test can look at it after the
// messages have been handled. The op tells how to read index_or_reason: the event's index for a
// control event, the reason code for a property change, which leaves both vectors empty.
struct Seen {
    uiView* view;
    uint16_t op;
    uint16_t index_or_reason;
    std::vector<uint16_t> types;
    // Entry i belongs to types[i]. The bytes are raw, so a test must narrow or reinterpret them by
    // the type: int16_t(...) for a 16-bit integer, a memcpy into a float for a single real.
    std::vector<int32_t> integers;  // each parameter's first 4 bytes
};

// The view callback that host() installs. The user data is the address of the fixture's log
// vector, so the log must stay at one address and outlive the views that write to it. Events of
// other kinds are dropped.
void remember(yvContext*, uiEvent* event, uintptr_t user_data) {
    auto* log = reinterpret_cast<std::vector<Seen>*>(user_data);
    if (event->op == uivbOpControlEvent) {
        auto* fired = reinterpret_cast<uivbControlEvent*>(event);
        Seen seen{fired->view, fired->op, fired->index, {}, {}};
        // An event whose type array is null is logged without parameters, whatever its count says.
        for (uint16_t i = 0; i < fired->count && fired->types; ++i) {
            seen.types.push_back(fired->types[i]);
            int32_t value = 0;
            // Four bytes are copied whatever the parameter's type is, so only types that fit in
            // four bytes are complete in the log.
            std::memcpy(&value, fired->values[i], sizeof value);
            seen.integers.push_back(value);
        }
        log->push_back(seen);
    } else if (event->op == uivbOpPropertyChanged) {
        auto* change = reinterpret_cast<uivbChangeEvent*>(event);
        log->push_back({change->view, change->op, change->reason, {}, {}});
    }
}

// The record borrows the string's characters, so the string must live until the call that uses the
// record is over. That is why callers keep paths and arguments in named variables instead of
// passing a temporary.
uiString text(const std::string& value) {
    return uiString{value.c_str(), int16_t(value.size()), uiCharsetLiteral};
}
// Texts that outlive the string record: literals and names the caller keeps.
uiString text(const char* value) {
    // The length is left for the callee to measure, so the text must end in a zero byte. String
    // literals choose this overload over the one for std::string.
    return uiString{value, uiLengthMeasured, uiCharsetLiteral};
}

// Gives each test its own context, a shown window of 400 by 300 and a scratch folder. host() puts
// controls into the window's content view and logs their events; a test clears the log, acts,
// pumps and then checks what was logged.
struct Hosted : ::testing::Test {
    yvContext* context = nullptr;
    uiWindow* window = nullptr;
    uiView* content = nullptr;
    std::vector<Seen> log;
    fs::path scratch;

    void SetUp() override {
        // The last argument 0 keeps a platform that the environment already names; the offscreen
        // one is only the default.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // A static local runs once per process, so all tests share one registration. If it failed,
        // the stored false fails the setup of each later test too.
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        // The window system is started after the application and needs the same context. TearDown
        // undoes the steps in the reverse order.
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
        uiWindowAttrs attributes{};
        attributes.mask = uiWnSize;
        attributes.wd = 400;
        attributes.ht = 300;
        window = _UIWNC(context, &attributes);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(_UIWNSH(context, window), uiOk);
        content = _UIWNGC(context, window);
        // The test's own name is part of the path, so two tests of this fixture never share files.
        scratch = fs::temp_directory_path() /
                  ("vbxhost-hosted-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(scratch);
        pump();
    }

    // GoogleTest runs this also after a failed SetUp, when the window may still be null.
    // Destroying the window comes first, while the log that its views' callbacks write to still
    // exists.
    void TearDown() override {
        if (window) {
            EXPECT_EQ(_UIWND(context, window), uiOk);
        }
        pump();
        EXPECT_EQ(_UIWSSH(context), uiOk);
        // An assertion leaves the function, so a failed shutdown does not go on to destroy the
        // context.
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
        fs::remove_all(scratch);
    }

    // Runs the platform's pump and then the toolkit's, so that what an action left waiting is
    // handled before a test reads the log, the pixels or the files. The out-parameter is required
    // by the call and not used.
    void pump() {
        uint16_t stopped = 0;
        win::testing::Pump();
        _UIWSRNB(context, &stopped);
    }

    // Creates a control in the content view with the logging callback, maps it and pumps. Returns
    // null when the file or model is refused, which some tests expect, so nothing is asserted
    // here.
    uiView* host(const fs::path& file, const std::string& model, const uiViewAttrs* place = nullptr,
                 bool from_resource = false) {
        // Kept as a local because the attributes only borrow its characters.
        std::string name = file.string();
        uivbAttrs attributes{};
        // With an empty model the class name bit stays out of the mask, so no class is asked for
        // even though the field below is filled.
        attributes.mask = uivbFile | (model.empty() ? 0 : uivbClassName);
        attributes.file = text(name);
        attributes.class_name = text(model);
        uiViewAttrs generic{};
        if (place) generic = *place;
        // The bits are added to the caller's mask, so a position or border given in place still
        // counts: uiVwPosition becomes uiVwPosition | uiVwCallback.
        generic.mask |= uiVwCallback;
        generic.callback = remember;
        generic.userdata = reinterpret_cast<uintptr_t>(&log);
        // The two entry points differ in how they treat the file name: the first takes a bare name
        // along the search path and refuses a path, the second also accepts a full path.
        uiView* view = from_resource ? _uivbc(context, content, &generic, &attributes)
                                     : _UIVBC(context, content, &generic, &attributes);
        if (view) _UIVWMP(context, view);
        pump();
        return view;
    }

    void destroy(uiView* view) {
        // An assertion in a helper returns from the helper only; the calling test is marked as
        // failed but continues. The pump lets the destruction finish before a test reads what the
        // control logged.
        ASSERT_EQ(_UIVWD(context, view), uiOk);
        pump();
    }

    // Filters the log by op and keeps the order of arrival, so tests can check the order of events
    // of one kind.
    std::vector<Seen> seen(uint16_t op) const {
        std::vector<Seen> found;
        for (const Seen& s : log)
            if (s.op == op) found.push_back(s);
        return found;
    }

    // Finds a property by its exact name. For an unknown name the check fails and the index is -1,
    // which becomes 65535 when a caller casts it to uint16_t, far past any list used here.
    int16_t property(uiView* view, const char* name) {
        int16_t index = -1;
        uiString wanted = text(name);
        EXPECT_EQ(_UIVBPGI(context, view, &wanted, &index), uivbOk) << name;
        return index;
    }

    // A property's value as the application reads it: its kind and its first 4 bytes (or its text).
    std::pair<uint16_t, std::string> read(uiView* view, int16_t index) {
        uivbPropInfo info{};
        info.mask = uivbPiValue | uivbPiValueKind;
        EXPECT_EQ(_UIVBPG(context, view, uint16_t(index), &info), uivbOk);
        std::string value;
        // Kind 1 is text. A negative length marks a text that is to be measured up to its zero
        // byte, as text() does for literals.
        if (info.kind == 1) {
            auto* string = static_cast<uiString*>(info.value);
            value.assign(string->text, string->length < 0 ? std::strlen(string->text) : size_t(string->length));
        } else if (info.value) {
            int32_t number = 0;
            // Numbers come back as signed decimal text, so a colour of 0x000000FF reads "255". An
            // image buffer's value is a pointer and does not fit here; the picture test reads it
            // itself.
            std::memcpy(&number, info.value, sizeof number);
            value = std::to_string(number);
        }
        // The kind and the value are copied out before the record is freed, since the free ends
        // the use of what the record points to.
        uint16_t kind = info.kind;
        EXPECT_EQ(_UIVBPF(context, &info), uivbOk);
        return {kind, value};
    }

    uivbStatus set_number(uiView* view, int16_t index, uint16_t kind, int32_t value) {
        // The cell is as wide as a pointer and starts at zero, so the bytes beyond the four copied
        // ones are defined. The call takes an array of pointers to values, not the values.
        intptr_t cell = 0;
        std::memcpy(&cell, &value, sizeof value);
        void* values[] = {&cell};
        uint16_t indices[] = {uint16_t(index)}, kinds[] = {kind};
        return _UIVBPVS(context, view, 1, indices, kinds, values);
    }

    // The arguments are taken by value, so their characters live until the method has run.
    uivbStatus call(uiView* view, const std::string& method, std::vector<std::string> arguments) {
        std::vector<uiString> texts;
        // The loop variable must be a reference: each record points into the vector's own string,
        // and a copy would be gone at the end of its turn.
        for (const std::string& argument : arguments) texts.push_back(text(argument));
        uiString name = text(method);
        return _UIVBIM(context, view, &name, uint16_t(texts.size()), texts.data());
    }

    // Reads one pixel in client coordinates. A COLORREF has red in its lowest byte, so 0x000000FF
    // is pure red and 0x00C07830 has blue 0xC0.
    win::COLORREF pixel(uiView* view, int x, int y) {
        win::HWND hwnd = _UI0MGVH(context, view);
        win::HDC dc = win::GetDC(hwnd);
        win::COLORREF colour = win::GetPixel(dc, x, y);
        win::ReleaseDC(hwnd, dc);
        return colour;
    }

    // Asks the list box window itself, past the host's properties, so the tests see what the
    // control really holds.
    std::vector<std::string> list_items(uiView* view) {
        win::HWND hwnd = _UI0MGVH(context, view);
        std::vector<std::string> items;
        auto count = win::SendMessage(hwnd, win::LB_GETCOUNT, 0, 0);
        for (intptr_t i = 0; i < count; ++i) {
            // LB_GETTEXT is told no buffer size, so the items that tests add must stay under 256
            // bytes with their zero byte.
            char item[256] = {};
            win::SendMessage(hwnd, win::LB_GETTEXT, uintptr_t(i), reinterpret_cast<intptr_t>(item));
            items.emplace_back(item);
        }
        return items;
    }
};

TEST_F(Hosted, GaugeListsItsModelsInOrderAndHasTheInterfaceTable) {
    std::string name = (shipped / "gauge.VBX").string();
    uiString file = text(name);
    int16_t count = 0;
    uiString* names = nullptr;
    ASSERT_EQ(_UIVBCNE(context, &file, &count, &names), uivbOk);
    // The names are copied into strings because the array goes back to the host before the test
    // ends.
    std::vector<std::string> listed;
    for (int16_t i = 0; i < count; ++i) listed.emplace_back(names[i].text, size_t(names[i].length));
    EXPECT_EQ(listed, (std::vector<std::string>{"Gauge", "VGauge", "Dial"}));
    _UIVBCNF(context, count, names);

    // Callers without the names reach the same functions through the table, four bytes an entry.
    EXPECT_EQ(uivbApiTable[47], reinterpret_cast<void*>(VBGETVERSION));
    EXPECT_EQ(uivbApiTable[0], reinterpret_cast<void*>(VBREGISTERMODEL));
    EXPECT_EQ(uivbApiTable[92], reinterpret_cast<void*>(VBGETDATASOURCECONTROL));
    // Entries 43 to 46 are null, so a caller that goes through the table has to expect gaps.
    for (int empty = 43; empty <= 46; ++empty) EXPECT_EQ(uivbApiTable[empty], nullptr);
    // The function takes a byte offset, not an index: 4 * 75 = 300 reaches entry 75. Offset 376,
    // for entry 94, gives null.
    EXPECT_EQ(_UIVBZCALLVBXEMULATOR(4 * 75), reinterpret_cast<void*>(VBGETHLSTR));
    EXPECT_EQ(_UIVBZCALLVBXEMULATOR(4 * 94), nullptr);
}

TEST_F(Hosted, GaugeAppearsAtItsDefaultSizeAndPaintsItsValue) {
    // No place is given, so the size checked below is the control's own default.
    uiView* gauge = host(shipped / "gauge.VBX", "Gauge");
    ASSERT_NE(gauge, nullptr);
    uiViewAttrs size{};
    size.mask = uiVwInnerSize;
    ASSERT_EQ(_UIVWG(context, gauge, &size), uiOk);
    EXPECT_EQ(size.innerwd, 100);
    EXPECT_EQ(size.innerht, 100);
    win::RECT client{};
    win::GetClientRect(_UI0MGVH(context, gauge), &client);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 100);
    // Width reads one more than the client width; Left and Top are 0.
    EXPECT_EQ(read(gauge, property(gauge, "Width")).second, "101");
    EXPECT_EQ(read(gauge, property(gauge, "Left")).second, "0");

    // Forces the paint now; without it the pixels could be read before the control has drawn.
    win::UpdateWindow(_UI0MGVH(context, gauge));
    pump();
    // The value starts at 40 of 0 to 100: the bar covers the left 40 pixels.
    EXPECT_EQ(pixel(gauge, 20, 20), 0x00C07830u);
    // At x = 70 the point lies right of the 40-pixel bar and shows the background.
    EXPECT_EQ(pixel(gauge, 70, 20), 0x00F0F0F0u);
    destroy(gauge);
}

TEST_F(Hosted, ClickFiresTheControlsEventsAndReportsTheValueChange) {
    uiView* gauge = host(shipped / "gauge.VBX", "Gauge");
    ASSERT_NE(gauge, nullptr);
    // Drops what creation logged, so the exact counts below cover the click alone.
    log.clear();
    // The client is 100 pixels wide for a range of 0 to 100, so a click at x = 75 sets the value
    // 75.
    win::testing::Click(_UI0MGVH(context, gauge), 75, 50);
    pump();
    std::vector<Seen> fired = seen(uivbOpControlEvent);
    // The count is asserted, not just expected, because the next lines index into the vector.
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].index_or_reason, 0);  // Click, without parameters
    EXPECT_TRUE(fired[0].types.empty());
    EXPECT_EQ(fired[1].index_or_reason, 1);  // Change, with the new value as a 16-bit integer
    ASSERT_EQ(fired[1].types.size(), 1u);
    // The type word has the property type in its high byte: type 2 arrives as 2 << 8 = 512.
    EXPECT_EQ(fired[1].types[0], 2 << 8);
    EXPECT_EQ(int16_t(fired[1].integers[0]), 75);
    std::vector<Seen> changed = seen(uivbOpPropertyChanged);
    // The window procedure reads the value before and after the message, here 40 and 75, and
    // reports the difference once.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].index_or_reason, uivbChangedValue);
    EXPECT_EQ(read(gauge, property(gauge, "Value")).second, "75");

    // The application's own setting is not reported back; a property set through the control is.
    log.clear();
    EXPECT_EQ(set_number(gauge, property(gauge, "Value"), 2, 30), uivbOk);
    EXPECT_TRUE(seen(uivbOpPropertyChanged).empty());
    EXPECT_EQ(read(gauge, property(gauge, "Value")).second, "30");
    destroy(gauge);
}

TEST_F(Hosted, ColoursReadBackAsHexadecimalText) {
    uiView* gauge = host(shipped / "gauge.VBX", "Dial");
    ASSERT_NE(gauge, nullptr);
    const int16_t colour = property(gauge, "BarColor");
    ASSERT_EQ(set_number(gauge, colour, 7, 0x00FF00FF), uivbOk);
    auto [kind, value] = read(gauge, colour);
    EXPECT_EQ(kind, 7);
    // 0x00FF00FF is 16711935 in decimal, the form that read() returns.
    EXPECT_EQ(value, std::to_string(0x00FF00FF));
    int32_t stored = 0x00FF00FF;
    uint16_t wanted = 1;
    void* converted = nullptr;
    // A type word without a high byte names a value kind, here 7 for a colour; property types are
    // shifted up by 8 bits instead.
    ASSERT_EQ(_UIVBCV(context, gauge, 7, &stored, &wanted, &converted), uivbOk);
    auto* as_text = static_cast<uiString*>(converted);
    EXPECT_EQ(std::string(as_text->text), "&H00FF00FF&");
    _UIVBCVF(context, 1, &converted);

    // Text sets a colour the same way; an index past the list is refused.
    std::string hex = "&H000000FF&";
    uiString given = text(hex);
    void* values[] = {&given};
    uint16_t indices[] = {uint16_t(colour)}, kinds[] = {1};
    ASSERT_EQ(_UIVBPVS(context, gauge, 1, indices, kinds, values), uivbOk);
    EXPECT_EQ(read(gauge, colour).second, "255");
    // Indices run from 0 to the count less one, so the count itself is the first index out of
    // range.
    EXPECT_EQ(set_number(gauge, int16_t(_UIVBPC(context, gauge)), 2, 1), uivbValueRefused);
    destroy(gauge);
}

TEST_F(Hosted, DescribesItsPropertiesAndEventsAndKeepsItsCaption) {
    uiView* gauge = host(shipped / "gauge.VBX", "Gauge");
    ASSERT_NE(gauge, nullptr);
    uivbAttrs all{};
    // Only the parts named in the mask are filled, and they are the parts that have to be freed
    // afterwards.
    all.mask = uivbFile | uivbProperties | uivbEvents | uivbValueProperty | uivbClassName | uivbRunMode;
    ASSERT_EQ(_UIVBG(context, gauge, &all), uivbOk);
    EXPECT_EQ(std::string(all.file.text, size_t(all.file.length)), (shipped / "gauge.VBX").string());
    EXPECT_EQ(std::string(all.class_name.text, size_t(all.class_name.length)), "Gauge");
    // Asserted because the loop and props[3] rely on it. With 11 properties the valid indices are
    // 0 to 10, which is why index 11 is refused further down.
    ASSERT_EQ(all.prop_count, 11);
    std::vector<std::string> names;
    for (uint16_t i = 0; i < all.prop_count; ++i)
        names.emplace_back(all.props[i].name.text, size_t(all.props[i].name.length));
    EXPECT_EQ(names, (std::vector<std::string>{"Value", "Min", "Max", "BarColor", "Name", "BackColor", "Caption",
                                               "Left", "Top", "Width", "Height"}));
    EXPECT_EQ(all.props[3].kind, 7);
    ASSERT_EQ(all.event_count, 2);
    EXPECT_EQ(std::string(all.events[0].name.text, size_t(all.events[0].name.length)), "Click");
    EXPECT_EQ(all.events[0].param_count, 0);
    ASSERT_EQ(all.events[1].param_count, 1);
    EXPECT_EQ(std::string(all.events[1].params[0].name.text, size_t(all.events[1].params[0].name.length)), "Value");
    EXPECT_EQ(all.events[1].params[0].kind, 2);
    EXPECT_EQ(all.value_property, 0);
    _UIVBF(context, &all);
    _UIVBU(context, &all);
    // The mask ends at 0, so the record no longer claims to hold anything.
    EXPECT_EQ(all.mask, 0u);
    // A description fills only what its mask asks for.
    uivbPropInfo name_only{};
    name_only.mask = uivbPiName;
    // These two values are marks: as neither field is asked for, finding 7 and 9 again shows that
    // the call left them alone.
    name_only.flags = 7;
    name_only.enum_count = 9;
    ASSERT_EQ(_UIVBPG(context, gauge, 0, &name_only), uivbOk);
    EXPECT_EQ(std::string(name_only.name.text, size_t(name_only.name.length)), "Value");
    EXPECT_EQ(name_only.flags, 7u);
    EXPECT_EQ(name_only.enum_count, 9);
    // The mark is taken out before the free, so that the free is not told of nine entries that the
    // record never had.
    name_only.enum_count = 0;
    _UIVBPF(context, &name_only);

    // Starting at -2 shows that the -1 below was written by the call and not left over.
    int16_t index = -2;
    uiString lower = text("caption");
    EXPECT_EQ(_UIVBPGI(context, gauge, &lower, &index), uivbPropertyNotFound);  // case matters
    EXPECT_EQ(index, -1);
    std::string greeting = "Level";
    uiString given = text(greeting);
    void* values[] = {&given};
    uint16_t indices[] = {uint16_t(property(gauge, "Caption"))}, kinds[] = {1};
    log.clear();
    ASSERT_EQ(_UIVBPVS(context, gauge, 1, indices, kinds, values), uivbOk);
    // The caption is the window's text, so setting the property must show up in the window as
    // well.
    EXPECT_EQ(win::GetWindowTextString(_UI0MGVH(context, gauge)), "Level");
    EXPECT_EQ(read(gauge, indices[0]).second, "Level");
    EXPECT_TRUE(seen(uivbOpPropertyChanged).empty());
    // The control's own setting is reported with the property and its value.
    HCTL control = VBGETHWNDCONTROL(_UI0MGVH(context, gauge));
    // This is the call that a control makes for itself. Unlike a set through _UIVBPVS it is
    // reported, with uivbChangedProperty as the reason instead of uivbChangedValue.
    ASSERT_EQ(VBSETCONTROLPROPERTY(control, uint16_t(property(gauge, "Max")), 50), 0);
    std::vector<Seen> changed = seen(uivbOpPropertyChanged);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].index_or_reason, uivbChangedProperty);
    EXPECT_EQ(VBSETCONTROLPROPERTY(control, 11, 1), -1);  // past the property list
    EXPECT_EQ(VBFIREEVENT(control, 2, nullptr), -1);      // past the event list
    destroy(gauge);
}

TEST_F(Hosted, BorderedControlsGetARaisedOrSunkenFrame) {
    // Hosts a bordered gauge and returns the colours of its top left and bottom right window
    // pixels. It returns a value, so it can use only the checks that do not leave the function.
    auto corner = [&](uint16_t bevel, int16_t x) {
        uiViewAttrs place{};
        place.mask = uiVwPosition | uiVwBorderUse | uiVwBorderBevel;
        place.x = x;
        place.borderuse = 1;
        place.borderbevel = bevel;
        uiView* gauge = host(shipped / "gauge.VBX", "Gauge", &place);
        EXPECT_NE(gauge, nullptr);
        win::HWND hwnd = _UI0MGVH(context, gauge);
        // The frame is drawn while WM_PAINT is handled, so the window is invalidated and updated
        // before any pixel is read.
        win::InvalidateRect(hwnd, nullptr, 1);
        win::UpdateWindow(hwnd);
        pump();
        win::RECT outer{};
        win::GetWindowRect(hwnd, &outer);
        // A window device context is needed because the frame lies on the window's edge. Its
        // origin is the window's corner while GetWindowRect gives screen positions, so the last
        // pixel is the difference less one: 99 for a width of 100.
        win::HDC dc = win::GetWindowDC(hwnd);
        std::pair<win::COLORREF, win::COLORREF> colours{
            win::GetPixel(dc, 0, 0), win::GetPixel(dc, outer.right - outer.left - 1, outer.bottom - outer.top - 1)};
        win::ReleaseDC(hwnd, dc);
        return colours;
    };
    // Bevel 1 is drawn raised and any other non-zero bevel sunken. The second gauge stands at x =
    // 120, clear of the first one, so neither covers the corners of the other.
    auto raised = corner(1, 0), sunken = corner(2, 120);
    // Light above and to the left of a raised frame, dark below and to the right; a sunken one the other way.
    EXPECT_NE(raised.first, raised.second);
    // Comparing crosswise needs no fixed colours, which are shaded from the parent's background.
    EXPECT_EQ(raised.first, sunken.second);
    EXPECT_EQ(raised.second, sunken.first);
}

TEST_F(Hosted, InDesignModeAModelShowsItsPaletteBitmap) {
    // Goes to the host directly because host() cannot set the run mode. Without generic attributes
    // there is no callback, so nothing from these views reaches the log.
    auto make = [&](uint16_t mode) {
        std::string name = (test_controls / "models.VBX").string();
        uivbAttrs attributes{};
        attributes.mask = uivbFile | uivbClassName | uivbRunMode;
        attributes.file = text(name);
        attributes.class_name = text("DialSmall");
        attributes.run_mode = mode;
        uiView* view = _UIVBC(context, content, nullptr, &attributes);
        if (view) _UIVWMP(context, view);
        win::HWND hwnd = _UI0MGVH(context, view);
        win::InvalidateRect(hwnd, nullptr, 1);
        win::UpdateWindow(hwnd);
        pump();
        return view;
    };
    uiView* design = make(0);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(pixel(design, 1, 1), 0x000000FFu);  // the palette bitmap's red, at its own size
    // The bitmap is drawn unscaled from the top left, so it covers (1, 1) but not (5, 5), where
    // the fill behind it shows.
    EXPECT_NE(pixel(design, 5, 5), 0x000000FFu);
    destroy(design);
    uiView* running = make(1);
    ASSERT_NE(running, nullptr);
    // With run mode 1 the window procedure skips the palette bitmap and the control paints itself.
    EXPECT_NE(pixel(running, 1, 1), 0x000000FFu);
    destroy(running);
}

TEST_F(Hosted, AModelThatPaintsItselfGetsThePaintMessageAndThenOneWithADeviceContext) {
    const fs::path calls = scratch / "calls.log";
    // Set before the control is hosted, so that the control file can log from its first call on.
    setenv("VBXTEST_LOG", calls.c_str(), 1);
    uiView* painter = host(test_controls / "models.VBX", "Painter");
    ASSERT_NE(painter, nullptr);
    // Empties the log, so the lines from creating the control are not counted with the paint that
    // follows.
    std::ofstream(calls, std::ios::trunc).close();
    win::HWND hwnd = _UI0MGVH(context, painter);
    win::InvalidateRect(hwnd, nullptr, 1);
    win::UpdateWindow(hwnd);
    pump();
    std::vector<std::string> lines;
    std::ifstream in(calls);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The first line comes from the ordinary WM_PAINT, the second from VB_MSG_PAINT, which the
    // window procedure sends afterwards to models with the flag for painting themselves.
    EXPECT_EQ(lines, (std::vector<std::string>{"paint", "paint with a device context"}));
    destroy(painter);
    unsetenv("VBXTEST_LOG");
}

TEST_F(Hosted, SetsItsAttributesAndAsksForPropertyPopUps) {
    uiView* gauge = host(shipped / "gauge.VBX", "Gauge");
    ASSERT_NE(gauge, nullptr);
    const int16_t maximum = property(gauge, "Max");
    int32_t fifty = 50;
    intptr_t cell = fifty;
    uivbPropInfo value{};
    // With the index bit set the record itself names its property, so one array can set several
    // properties in any order.
    value.mask = uivbPiIndex | uivbPiValue | uivbPiValueKind;
    value.index = uint16_t(maximum);
    value.kind = 2;
    value.value = &cell;
    uivbAttrs attributes{};
    attributes.mask = uivbProperties | uivbValueProperty;
    attributes.prop_count = 1;
    attributes.props = &value;
    // Makes Max the value property in place of property 0, Value.
    attributes.value_property = uint16_t(maximum);
    ASSERT_EQ(_UIVBS(context, gauge, &attributes), uivbOk);
    EXPECT_EQ(read(gauge, maximum).second, "50");
    uivbAttrs back{};
    back.mask = uivbValueProperty | uivbRunMode;
    ASSERT_EQ(_UIVBG(context, gauge, &back), uivbOk);
    EXPECT_EQ(back.value_property, maximum);
    // host() never asks for a run mode, so 1 is the default.
    EXPECT_EQ(back.run_mode, 1);
    _UIVBF(context, &back);
    // The gauge has no pop-up editor: the answer is "none", and showing it does nothing.
    uint16_t state = 9;
    EXPECT_EQ(_UIVBPPI(context, gauge, uint16_t(maximum), content, &state), uivbOk);
    // The state began as 9, so 0 is an answer that the call wrote.
    EXPECT_EQ(state, 0);
    EXPECT_EQ(_UIVBPPS(context, gauge), uivbOk);
    // A view that hosts no control has no properties, events or saved data.
    EXPECT_EQ(_UIVBPC(context, content), 0);
    EXPECT_EQ(_UIVBEC(context, content), 0);
    destroy(gauge);
}

TEST_F(Hosted, EventParametersArriveConvertedInTheirOrder) {
    uiView* meter = host(test_controls / "models.VBX", "Meter");
    ASSERT_NE(meter, nullptr);
    HCTL control = VBGETHWNDCONTROL(_UI0MGVH(context, meter));
    double level = 2.5;
    HSZ unit = VBCREATEHSZ(0, "volt");
    int16_t count = 3;
    // The block holds the last parameter first; a string parameter is its handle itself.
    void* block[] = {&count, unit, &level};
    log.clear();
    ASSERT_EQ(VBFIREEVENT(control, 0, block), 0);
    std::vector<Seen> fired = seen(uivbOpControlEvent);
    ASSERT_EQ(fired.size(), 1u);
    // Back in declared order: single real, string, 16-bit integer.
    EXPECT_EQ(fired[0].types, (std::vector<uint16_t>{7 << 8, 1 << 8, 2 << 8}));
    float as_single = 0;
    std::memcpy(&as_single, &fired[0].integers[0], sizeof as_single);
    // 2.5 has an exact single form, so the comparison needs no tolerance.
    EXPECT_EQ(as_single, 2.5f);  // an 8-byte real arrives as a single real
    EXPECT_EQ(int16_t(fired[0].integers[2]), 3);
    // The test created the handle and still owns it after the event.
    VBDESTROYHSZ(unit);
    // The standard KeyPress takes its key as a 32-bit value.
    int32_t key = 13;
    void* key_block[] = {&key};
    log.clear();
    ASSERT_EQ(VBFIREEVENT(control, 1, key_block), 0);
    fired = seen(uivbOpControlEvent);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].types, (std::vector<uint16_t>{3 << 8}));
    EXPECT_EQ(fired[0].integers[0], 13);

    uivbEventInfo info{};
    info.mask = uivbEiName | uivbEiParams;
    ASSERT_EQ(_UIVBEG(context, meter, 0, &info), uivbOk);
    ASSERT_EQ(info.param_count, 3);
    EXPECT_EQ(std::string(info.params[1].name.text, size_t(info.params[1].name.length)), "Unit");
    // A description gives value kinds, not property types: Level is kind 2 here, although it
    // arrived above with type 7.
    EXPECT_EQ(info.params[0].kind, 2);
    EXPECT_EQ(info.params[1].kind, 1);
    _UIVBEF(context, &info);
    int16_t index = -1;
    uiString key_press = text("KeyPress");
    EXPECT_EQ(_UIVBEGI(context, meter, &key_press, &index), uivbOk);
    EXPECT_EQ(index, 1);
    // The meter has events 0 and 1, so 2 is the first index refused.
    EXPECT_EQ(_UIVBEG(context, meter, 2, &info), uivbEventOutOfRange);
    destroy(meter);
}

TEST_F(Hosted, TheFilesTerminationRunsOnceAfterItsLastControl) {
    const fs::path calls = scratch / "calls.log";
    setenv("VBXTEST_LOG", calls.c_str(), 1);
    uiView* first = host(test_controls / "models.VBX", "Meter");
    uiView* second = host(test_controls / "models.VBX", "");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Without a wanted class the first model is hosted.
    EXPECT_STREQ(
        VBGETCONTROLMODEL(reinterpret_cast<uintptr_t>(VBGETHWNDCONTROL(_UI0MGVH(context, second))))->class_name,
        "Dial");
    // The class name it describes is the one that was asked for: none.
    uivbAttrs wanted{};
    wanted.mask = uivbClassName;
    ASSERT_EQ(_UIVBG(context, second, &wanted), uivbOk);
    EXPECT_EQ(wanted.class_name.length, 0);
    _UIVBF(context, &wanted);
    // Reads the log afresh on each call, so it can be compared after each destruction.
    auto lines = [&] {
        std::ifstream in(calls);
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);) found.push_back(line);
        return found;
    };
    destroy(first);
    // Each hosted control initialised the file once, and the first one to go must not terminate it
    // while the second still uses it.
    EXPECT_EQ(lines(), (std::vector<std::string>{"init", "init"}));
    destroy(second);
    EXPECT_EQ(lines(), (std::vector<std::string>{"init", "init", "term"}));
    unsetenv("VBXTEST_LOG");
}

TEST_F(Hosted, ListTakesItsMethodsAndRestoresSavedItems) {
    uiView* list = host(shipped / "itemlist.VBX", "ItemList");
    ASSERT_NE(list, nullptr);
    // Position -1 appends and 0 inserts at the front; 5, beyond the two items present by then,
    // appends too. The list grows from pears to apples, pears and then to apples, pears, plums.
    EXPECT_EQ(call(list, "AddItem", {"pears", "-1"}), uivbOk);
    EXPECT_EQ(call(list, "additem", {"apples", "0"}), uivbOk);
    EXPECT_EQ(call(list, "add", {"plums", "5"}), uivbOk);  // a prefix selects the first method it starts
    // The name is found in any letter case, but the number of arguments must match: AddItem wants
    // two.
    EXPECT_EQ(call(list, "additem", {"figs"}), uivbWrongArgumentCount);
    EXPECT_EQ(call(list, "sort", {}), uivbNoSuchMethod);
    // The method exists and its argument count is right, but the list has no item 9, so the
    // control itself refuses.
    EXPECT_EQ(call(list, "removeitem", {"9"}), uivbMethodRefused);
    EXPECT_EQ(list_items(list), (std::vector<std::string>{"apples", "pears", "plums"}));
    EXPECT_EQ(read(list, property(list, "ListCount")).second, "3");

    void* data = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(_UIVBPP(context, list, &data, &length), uivbOk);
    // The sum is 24: two bytes at the start, two for each of the three items, and 6, 5 and 5
    // letters.
    EXPECT_EQ(length, 2u + 3 * 2 + 6 + 5 + 5);
    // The block starts with a header of three 32-bit words that the length leaves out, so 12 + 24
    // = 36 bytes are copied. The copy is needed because the block belongs to the view and a later
    // save may replace it.
    std::vector<unsigned char> saved(static_cast<unsigned char*>(data),
                                     static_cast<unsigned char*>(data) + 12 + length);
    // Emptied first, so that the items seen after the load can only come from the saved block.
    EXPECT_EQ(call(list, "clear", {}), uivbOk);
    EXPECT_TRUE(list_items(list).empty());
    ASSERT_EQ(_UIVBPU(context, list, saved.data()), uivbOk);
    EXPECT_EQ(list_items(list), (std::vector<std::string>{"apples", "pears", "plums"}));
    // The view's own saved data may be loaded back as it stands.
    ASSERT_EQ(_UIVBPP(context, list, &data, &length), uivbOk);
    ASSERT_EQ(_UIVBPU(context, list, data), uivbOk);
    EXPECT_EQ(list_items(list).size(), 3u);
    // A block whose length word exceeds its capacity is refused and changes nothing.
    uint32_t bad[3] = {100, 10, 0};
    // The header claims a length of 100 in a capacity of 10. The refusal must come before the list
    // is cleared, since all three items are still there.
    EXPECT_EQ(_UIVBPU(context, list, bad), uivbValueRefused);
    EXPECT_EQ(list_items(list).size(), 3u);

    // Beside it the gauge keeps its saved value the same way.
    uiViewAttrs place{};
    place.mask = uiVwPosition;
    place.x = 150;
    uiView* gauge = host(shipped / "gauge.VBX", "VGauge", &place);
    ASSERT_NE(gauge, nullptr);
    const int16_t value = property(gauge, "Value");
    ASSERT_EQ(set_number(gauge, value, 2, 77), uivbOk);
    ASSERT_EQ(_UIVBPP(context, gauge, &data, &length), uivbOk);
    EXPECT_EQ(length, 2u + 4u);
    saved.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + 12 + length);
    // A different value is set in between, so that reading 77 afterwards proves the load.
    ASSERT_EQ(set_number(gauge, value, 2, 10), uivbOk);
    ASSERT_EQ(_UIVBPU(context, gauge, saved.data()), uivbOk);
    EXPECT_EQ(read(gauge, value).second, "77");
    destroy(gauge);
    destroy(list);
}

TEST_F(Hosted, FormFileKeepsItsLengthOnOverwritesAndStopsAtTheEnd) {
    const fs::path calls = scratch / "calls.log";
    setenv("VBXTEST_LOG", calls.c_str(), 1);
    uiView* meter = host(test_controls / "models.VBX", "Meter");
    ASSERT_NE(meter, nullptr);
    void* data = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(_UIVBPP(context, meter, &data, &length), uivbOk);
    EXPECT_EQ(length, 300u);  // writing over the first bytes does not lengthen the data
    uint32_t header[3];
    // The header is copied out, so the block is not read through a pointer of another type.
    std::memcpy(header, data, sizeof header);
    // 300 bytes do not fit in 256, so the next step is 512.
    EXPECT_EQ(header[1], 512u);  // the capacity grows in steps of 256
    EXPECT_EQ(header[2], 0u);
    EXPECT_EQ(std::memcmp(static_cast<unsigned char*>(data) + 12, "abc", 3), 0);
    ASSERT_EQ(_UIVBPU(context, meter, data), uivbOk);
    std::ifstream in(calls);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line != "init") lines.push_back(line);
    // The first four lines are from saving, the others from loading: a seek to 296 and a read of
    // the last four bytes reach the end at 300, where one more read gives -1.
    EXPECT_EQ(lines, (std::vector<std::string>{"write 0", "seek far 300", "seek back 0", "overwrite 0", "seek 296",
                                               "read 0", "last byte 43", "read at end -1"}));
    destroy(meter);
    unsetenv("VBXTEST_LOG");
}

TEST_F(Hosted, ControlsFindTheirNeighboursAndKeepTheirFlags) {
    uiViewAttrs place{};
    place.mask = uiVwPosition;
    uiView* first = host(shipped / "gauge.VBX", "Gauge", &place);
    // Gauges are 100 wide, so steps of 110 leave gaps and no control covers another.
    place.x = 110;
    uiView* second = host(shipped / "gauge.VBX", "Dial", &place);
    place.x = 220;
    uiView* list = host(shipped / "itemlist.VBX", "ItemList", &place);
    ASSERT_TRUE(first && second && list);
    // Looks the control up through its view's present window, so it stays right after a window is
    // made anew.
    auto control = [&](uiView* view) { return VBGETHWNDCONTROL(_UI0MGVH(context, view)); };
    auto value = [](HCTL c) { return reinterpret_cast<uintptr_t>(c); };
    HCTL a = control(first), b = control(second);
    // Each new control goes to the top of the Z order, which is where sibling walks start.
    EXPECT_EQ(VBGETCONTROL(value(a), 0), value(b));
    // The second argument chooses the step: 0 gives the first sibling, 1 the last, 2 the next and
    // 3 the previous one; 0 as the answer means that there is none.
    EXPECT_EQ(VBGETCONTROL(value(b), 2), value(a));
    EXPECT_EQ(VBGETCONTROL(value(a), 2), 0u);  // the list's window is of a class built on the list box
    EXPECT_EQ(VBGETCONTROL(value(b), 3), 0u);
    // Moves the first gauge to the top, which swaps the two answers that follow.
    VBZORDER(a, 0);
    EXPECT_EQ(VBGETCONTROL(value(b), 0), value(a));
    EXPECT_EQ(VBGETCONTROL(value(a), 1), value(b));
    const uintptr_t parent = VBGETCONTROL(value(a), 0x1000);
    EXPECT_EQ(VBGETCONTROLHWND(parent), win::GetParent(_UI0MGVH(context, first)));
    // The parent is not a hosted control, so it has a window but no model.
    EXPECT_EQ(VBGETCONTROLMODEL(parent), nullptr);
    // A list's window handle is not accepted in place of its control value; the next line passes
    // the control and gets the model.
    EXPECT_EQ(VBGETCONTROLMODEL(_UI0MGVH(context, list)), nullptr);
    EXPECT_NE(VBGETCONTROLMODEL(value(control(list))), nullptr);
    EXPECT_EQ(std::string(VBGETCONTROLMODEL(value(a))->class_name), "Gauge");
    char name[200];
    EXPECT_EQ(std::string(VBGETCONTROLNAME(a, name)), (shipped / "gauge.VBX").string());

    // Setting 0x10 and 0x20 together leaves only 0x20. The second argument says which bits to
    // change and the third gives their values; the result is the whole set of flags, as the next
    // two lines show with 0x21 and 0x20.
    EXPECT_EQ(VBSETCONTROLFLAGS(a, 0x30, 0x30), 0x20u);  // 0x20 locks 0x10
    EXPECT_EQ(VBSETCONTROLFLAGS(a, 0x01, 0x01), 0x21u);
    EXPECT_EQ(VBSETCONTROLFLAGS(a, 0x01, 0x00), 0x20u);
    // The top byte is dropped and the three colour bytes stay.
    EXPECT_EQ(VBTRANSLATECOLOR(b, 0x12345678), 0x00345678u);

    // VBGETRECTINCONTAINER is in the parent's client coordinates.
    VBRECT rect{};
    VBGETRECTINCONTAINER(b, &rect);
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.right - rect.left, 100);

    // A window made anew keeps its place, size and text, and the control goes on in it.
    win::SetWindowText(_UI0MGVH(context, second), "dial");
    ASSERT_EQ(VBRECREATECONTROLHWND(b), 0);
    win::HWND again = _UI0MGVH(context, second);
    // The view, the control and the window must all agree on the new window, while the control
    // handle stays the same.
    EXPECT_EQ(VBGETCONTROLHWND(value(b)), again);
    EXPECT_EQ(VBGETHWNDCONTROL(again), b);
    EXPECT_EQ(win::GetWindowTextString(again), "dial");
    VBGETRECTINCONTAINER(b, &rect);
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.bottom - rect.top, 100);
    log.clear();
    win::testing::Click(again, 10, 50);
    pump();
    // The usual two events of a click show that the new window's messages still reach the control.
    EXPECT_EQ(seen(uivbOpControlEvent).size(), 2u);
    destroy(list);
    destroy(second);
    destroy(first);
}

// A 24-bit BMP file of width x height with a pattern that no two neighbouring pixels share.
std::vector<unsigned char> pattern_bmp(int width, int height) {
    // BMP rows are padded to a multiple of four bytes: a width of 7 needs 21 bytes and takes 24, a
    // width of 9 takes 28.
    const int row = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> file(54 + size_t(row) * height);
    // Writes a number lowest byte first, as the format requires, whatever the machine's own byte
    // order. Fields that are not written keep the vector's zeros.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put32(2, uint32_t(file.size()));
    // The pixels start after the 14-byte file header and the 40-byte information header.
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    // A positive height means that the rows are stored from the bottom of the picture up.
    put32(22, uint32_t(height));
    file[26] = 1, file[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* px = &file[54 + size_t(y) * row + size_t(x) * 3];
            // The bytes of a pixel are blue, green, red. The factors keep each channel within 0 to
            // 255 for the small sizes used here.
            px[0] = uint8_t(x * 20), px[1] = uint8_t(y * 30), px[2] = uint8_t(255 - x * 10 - y);
        }
    return file;
}

// An 8-bit BMP file of width x height with a colour table of `colours` entries, each pixel a different entry
// from its neighbours.
std::vector<unsigned char> palette_bmp(int width, int height, int colours) {
    const int row = (width + 3) / 4 * 4;
    // The colour table stands between the headers and the pixels, four bytes an entry: with 5
    // colours the pixels start at 54 + 20 = 74.
    const size_t bits_at = 54 + size_t(colours) * 4;
    std::vector<unsigned char> file(bits_at + size_t(row) * height);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, uint32_t(bits_at));
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    file[26] = 1, file[28] = 8;
    // The number of colours in the table; left at zero it would mean the full 256 of an 8-bit
    // image.
    put32(46, uint32_t(colours));
    for (int i = 0; i < colours; ++i) {
        unsigned char* entry = &file[54 + size_t(i) * 4];
        entry[0] = uint8_t(40 * i), entry[1] = uint8_t(255 - 50 * i), entry[2] = uint8_t(i % 2 ? 200 : 30);
    }
    // A step to the right adds 1 to the index and a step up adds 2, so neighbours differ as long
    // as there are at least three colours.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) file[bits_at + size_t(y) * row + size_t(x)] = uint8_t((x + 2 * y) % colours);
    return file;
}

TEST_F(Hosted, PictureComesOutAsABmpThatAnotherReaderTakesPixelForPixel) {
    uiView* holder = host(shipped / "picture.VBX", "PictureHolder");
    ASSERT_NE(holder, nullptr);
    const int16_t picture = property(holder, "Picture");
    HCTL control = VBGETHWNDCONTROL(_UI0MGVH(context, holder));
    auto write = [&](const char* name, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before another program reads it.
        std::ofstream(scratch / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return (scratch / name).string();
    };
    // The picture as the application gets it: a BMP file in an image buffer.
    auto image_of_picture = [&](std::vector<unsigned char>* bytes) {
        uivbPropInfo info{};
        info.mask = uivbPiValue | uivbPiValueKind;
        ASSERT_EQ(_UIVBPG(context, holder, uint16_t(picture), &info), uivbOk);
        ASSERT_EQ(info.kind, 8);
        mmmmBuffer* out = nullptr;
        // The value is a pointer to the buffer's pointer, so one pointer is copied out.
        std::memcpy(&out, info.value, sizeof out);
        ASSERT_NE(out, nullptr);
        bytes->resize(_MMMMGS(context, out));
        // The length is passed in 16 bits, so this works for pictures below 64 KB; the ones here
        // have some hundred bytes.
        ASSERT_EQ(_MMMMSG(context, out, bytes->data(), 0, uint16_t(bytes->size())), bytes->size());
        // Frees the record and the image in it, which is why the bytes were copied first.
        _UIVBPF(context, &info);
    };
    // Same size and pixels, and with `same_mode` also the same kind of pixels (a palette stays a palette).
    auto judge = [&](const std::string& a, const std::string& b, bool same_mode) {
        // Pillow is the independent reader. verify() leaves an image that cannot be used further,
        // so the second file is opened again before its pixels are compared. An exit status of 0
        // means that they match.
        const std::string command =
            std::string(QUERLINE_PIL_PYTHON) +
            " -c \"import sys; from PIL import Image; a = Image.open(sys.argv[1]); "
            "b = Image.open(sys.argv[2]); b.verify(); b = Image.open(sys.argv[2]); "
            "sys.exit(0 if b.format == 'BMP' and a.size == b.size and (sys.argv[3] == '0' or a.mode == b.mode) and "
            "list(a.convert('RGB').getdata()) == list(b.convert('RGB').getdata()) else 1)\" " +
            a + " " + b + (same_mode ? " 1" : " 0");
        return std::system(command.c_str());
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
    };
    const Case cases[] = {{"rgb", pattern_bmp(7, 5)}, {"palette", palette_bmp(6, 4, 5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The control makes the picture from a device-independent bitmap on the clipboard, rows bottom-up.
        win::HGLOBAL dib = win::GlobalAlloc(win::GMEM_MOVEABLE, c.file.size() - 14);
        // A device-independent bitmap is the BMP file without its 14-byte file header, so the copy
        // starts at the information header.
        std::memcpy(win::GlobalLock(dib), c.file.data() + 14, c.file.size() - 14);
        win::GlobalUnlock(dib);
        HPIC made = 0;
        ASSERT_EQ(VBPICFROMCF(&made, dib, 8), 0);
        ASSERT_NE(made, 0);
        // Hands the picture's reference to the control, so the test does not release it. The
        // picture from the turn before is replaced here.
        ASSERT_EQ(VBSETCONTROLPROPERTY(control, uint16_t(picture), made), 0);
        win::GlobalFree(dib);
        std::vector<unsigned char> bytes;
        image_of_picture(&bytes);
        EXPECT_EQ(judge(write("in.bmp", c.file), write("out.bmp", bytes), true), 0);
    }

    // An image buffer set as the picture becomes a new picture with its pixels.
    std::vector<unsigned char> given = pattern_bmp(9, 3);
    mmmmBuffer* image = _MMMMSA(context, uint32_t(given.size()), nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(_MMMMSS(context, image, given.data(), 0, uint16_t(given.size())), given.size());
    void* values[] = {&image};
    uint16_t indices[] = {uint16_t(picture)}, kinds[] = {8};
    // A number names no image buffer: a 32-bit value cannot hold one's address.
    int32_t number = 1;
    void* number_values[] = {&number};
    uint16_t number_kinds[] = {2};
    // Tried before the valid image, with the same property index, so only the kind differs between
    // the refused and the accepted call.
    EXPECT_EQ(_UIVBPVS(context, holder, 1, indices, number_kinds, number_values), uivbNotConvertible);
    ASSERT_EQ(_UIVBPVS(context, holder, 1, indices, kinds, values), uivbOk);
    std::vector<unsigned char> bytes;
    image_of_picture(&bytes);
    // Only size and colours are compared here; the kind of pixels may differ from the given file.
    EXPECT_EQ(judge(write("given.bmp", given), write("again.bmp", bytes), false), 0);

    // A block shorter than its header promises is refused, leaving no picture.
    const std::vector<unsigned char> original = pattern_bmp(7, 5);
    // The full block has 40 + 5 * 24 = 160 bytes; with 60 there is room for only 20 bytes of
    // pixels.
    win::HGLOBAL cut = win::GlobalAlloc(win::GMEM_MOVEABLE, 60);
    std::memcpy(win::GlobalLock(cut), original.data() + 14, 60);
    win::GlobalUnlock(cut);
    HPIC none = 99;
    EXPECT_EQ(VBPICFROMCF(&none, cut, 8), 7);
    // The handle began as 99, so 0 shows that the failed call cleared it.
    EXPECT_EQ(none, 0);
    // The same block under another clipboard format number gets a status of its own.
    EXPECT_EQ(VBPICFROMCF(&none, cut, 1), 13);
    win::GlobalFree(cut);

    // A picture set takes over the reference it is given, also when the control already shows it; the
    // control's last reference goes with the control.
    const std::vector<unsigned char> small = pattern_bmp(2, 2);
    win::HGLOBAL small_dib = win::GlobalAlloc(win::GMEM_MOVEABLE, small.size() - 14);
    std::memcpy(win::GlobalLock(small_dib), small.data() + 14, small.size() - 14);
    win::GlobalUnlock(small_dib);
    HPIC shown = 0;
    ASSERT_EQ(VBPICFROMCF(&shown, small_dib, 8), 0);
    win::GlobalFree(small_dib);
    ASSERT_EQ(VBSETCONTROLPROPERTY(control, uint16_t(picture), shown), 0);
    // Takes a second reference, which the next set hands over. If setting the same picture again
    // did not use it up, the picture would outlive the control and the last check would fail.
    EXPECT_EQ(VBREFPIC(shown), shown);
    ASSERT_EQ(VBSETCONTROLPROPERTY(control, uint16_t(picture), shown), 0);
    VBPIC seen{};
    EXPECT_EQ(VBGETPIC(shown, &seen), shown);
    destroy(holder);
    EXPECT_EQ(VBGETPIC(shown, &seen), 0);
    // Setting the image as the picture did not give it away, so the test frees its own buffer.
    _MMMMSF(context, image);
}

// Ends a dialog at its first command with the last character of its caption.
int end_with_caption(VBHWND dialog, unsigned message, uintptr_t, intptr_t) {
    if (message == win::WM_COMMAND) {
        const std::string caption = win::GetWindowTextString(dialog);
        // back() must not be called on an empty string, hence the test. The result is the
        // character's code, so a caption of "from B" ends the dialog with 'B'.
        win::EndDialog(dialog, caption.empty() ? 0 : caption.back());
    }
    // True for WM_INITDIALOG lets the system set the first focus, and false elsewhere leaves the
    // message to the dialog's default handling.
    return message == win::WM_INITDIALOG;
}

TEST_F(Hosted, ADialogBoxComesFromTheModuleThatItNames) {
    const win::HINSTANCE first = win::RegisterModule("vbxhost-dialogs-a");
    const win::HINSTANCE second = win::RegisterModule("vbxhost-dialogs-b");
    win::DialogTemplate from_first, from_second;
    from_first.caption = "from A";
    from_second.caption = "from B";
    from_first.cx = from_second.cx = 80;
    from_first.cy = from_second.cy = 40;
    // Both modules carry a template of the same name that differs only in its caption, so the
    // result tells which module it came from.
    from_first.items =
        from_second.items = {{"button", "OK", win::IDOK, 4, 4, 40, 14, win::WS_TABSTOP | win::BS_DEFPUSHBUTTON}};
    ASSERT_TRUE(win::AddDialogResource(first, "Pick", from_first));
    ASSERT_TRUE(win::AddDialogResource(second, "Pick", from_second));
    // The key is queued beforehand because the dialog call returns only when the dialog has ended.
    // Return presses the default button, whose command reaches end_with_caption.
    win::testing::Key(win::VK_RETURN, "\r");
    // The module registered second is asked first, so a lookup that simply took the first template
    // named "Pick" would give 'A' and fail.
    EXPECT_EQ(VBDIALOGBOXPARAM(second, "Pick", end_with_caption, 0), 'B');
    win::testing::Key(win::VK_RETURN, "\r");
    EXPECT_EQ(VBDIALOGBOXPARAM(first, "Pick", end_with_caption, 0), 'A');
    win::FreeLibrary(second);
    win::FreeLibrary(first);
}

TEST_F(Hosted, FilesThatAreNotControlsOrFailOrLieOutsideTheSearchPathAreRefused) {
    const fs::path fake = scratch / "notes.VBX";
    std::ofstream(fake) << "not a shared object\n";
    std::string name = fake.string();
    uiString file = text(name);
    int16_t count = -1;
    uiString* names = nullptr;
    EXPECT_EQ(_UIVBCNE(context, &file, &count, &names), uivbFileUnusable);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(host(fake, ""), nullptr);

    setenv("VBXTEST_FAIL", "1", 1);
    // The file itself is good; it is the failing initialisation that must keep the control from
    // being created.
    EXPECT_EQ(host(test_controls / "models.VBX", "Dial"), nullptr);
    unsetenv("VBXTEST_FAIL");
    EXPECT_EQ(host(test_controls / "models.VBX", "NoSuchModel"), nullptr);

    // A name from a resource is a base name along the configured search path, never a path of its own.
    setenv("VBXHOST_PATH", shipped.c_str(), 1);
    EXPECT_EQ(host(shipped / "gauge.VBX", "", nullptr, true), nullptr);
    // Seen from the search folder this path leads to the real gauge file, so it is refused for
    // being a path and not because nothing is there.
    EXPECT_EQ(host("../controls/gauge.VBX", "", nullptr, true), nullptr);
    EXPECT_EQ(host(std::string(129, 'g'), "", nullptr, true), nullptr);
    uiView* found = host("gauge", "Dial", nullptr, true);
    EXPECT_NE(found, nullptr);
    // The check above does not stop the test, so a null view must be kept away from destroy().
    if (found) destroy(found);
    // The application's own bare name is found the same way, so that what it saves loads again.
    found = host("gauge", "VGauge");
    EXPECT_NE(found, nullptr);
    if (found) destroy(found);
    unsetenv("VBXHOST_PATH");
    // The same name and model worked while the search path was set, so the path alone made the
    // difference.
    EXPECT_EQ(host("gauge", "Dial", nullptr, true), nullptr);
}

}  // namespace
