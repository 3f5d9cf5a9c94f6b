// A document window with a menu bar and one control of each class in `controls`, saved into a resource file
// by one process and loaded by another; window_roundtrip_desktop.sh drives the two on a display.
//   defkit_window_roundtrip save FILE        makes the window, saves and commits it, shows it
//   defkit_window_roundtrip load FILE AGAIN  loads it, saves it again into AGAIN, shows it
// Each prints a line when its window is up ("saved", "loaded"), a line for each click that reaches the
// procedure registered as "on_click" ("clicked NAME"), and quits when its window is closed.
#include <defkit/defkit.h>
#include <vbxhost/vbxhost.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "panel_class.h"

namespace {

constexpr const char* resource = "form";
constexpr uint16_t send_command = 1;
constexpr const char* resource_type = "window";

uiString text(const char* value) {
    return uiString{const_cast<char*>(value), -1, 0};
}

void on_click(yvContext* context, uiEvent* event, uintptr_t) {
    if (event->op != uiOpButtonActivated) return;
    char name[kazResourceNameSize];
    std::printf("clicked %s\n", _KAZUVGN(context, static_cast<uiView*>(event->target), name));
    std::fflush(stdout);
}

void on_window(yvContext* context, uiEvent* event, uintptr_t) {
    if (event->op == uiOpCloseRequest) _UIWSQU(context);
}

bool start(yvContext* context) {
    uiWsAttrs system{};
    system.mask = uiWsTopLevelDocs;
    system.top_level_documents = 1;
    if (_UIAPST(context, nullptr) != uiOk || _UIWSST(context, &system) != uiOk) return false;
    if (_KAZSU(context, nullptr) != 0 || _KAZUSU(context) != 0 || _KAZUCSI(context) != 0) return false;
    // The content panel: a container of the application's own, with the generic attributes only.
    if (!panel_class::register_panel(context)) return false;
    // Hosted controls are saved only by applications that register their serialiser under the host's class.
    kazClassOps hosted{};
    hosted.mask = panel_class::operations | kazOpFreeAttrs;
    hosted.save_view = _KAZUUSV;
    hosted.save_attributes = _KAZUUSA;
    hosted.load_view = _KAZUULV;
    hosted.load_attributes = _KAZUULA;
    hosted.record_size = sizeof(kazVbAttrs);
    hosted.free_attributes = _KAZUUFR;
    const uiString hosted_class = text("VBXControl");
    if (_KAZUCSS(context, &hosted_class, &hosted) != 0) return false;
    kazEventProcPair procedures[] = {{"on_click", on_click}, {"on_window", on_window}};
    _KAZUER(context, procedures, 2);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The controls, one row per class: each makes its control at (x, y) of the panel and names it.

uiViewAttrs place(int16_t x, int16_t y, int16_t width, int16_t height) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwPosition | uiVwInnerSize;
    attributes.x = x;
    attributes.y = y;
    attributes.innerwd = width;
    attributes.innerht = height;
    return attributes;
}

// A label given a character width is as wide as that says, whatever width in pixels it is given.
uiView* make_label(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 200, 20);
    uiLbAttrs label{};
    label.mask = uiLbLabel | uiLbCharWidth;
    label.label = text("Customer: Ada Lovelace");
    label.cwidth = 30;
    return _UILBC(context, panel_view, &at, &label);
}

uiView* make_push_button(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 90, 26);
    uiPbAttrs button{};
    button.mask = uiPbLabel | uiPbIsDefault;
    button.label = text("Send");
    button.isdefault = 1;
    uiView* view = _UIPBC(context, panel_view, &at, &button);
    if (view) _KAZUVSE(context, view, 0, on_click, 0);
    return view;
}

uiView* make_check_box(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 200, 22);
    uiCbAttrs box{};
    box.mask = uiCbLabel | uiCbValue;
    box.label = text("Deliver by post");
    box.value = 1;
    return _UICBC(context, panel_view, &at, &box);
}

uiView* make_radio(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 200, 22);
    uiRdAttrs radio{};
    radio.mask = uiRdLabel | uiRdValue;
    radio.label = text("Express");
    radio.value = 1;
    return _UIRDC(context, panel_view, &at, &radio);
}

uiView* make_field(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 0, 0);
    at.mask = uiVwPosition;
    uiFiAttrs field{};
    field.mask = uiFiValue | uiFiCwidth;
    field.value = text("12 Crescent Road");
    field.cwidth = 30;
    return _UIFIC(context, panel_view, &at, &field);
}

// A field whose text must never reach the file; the desktop test looks for it there.
constexpr const char* secret_text = "swordfish-4711";

uiView* make_secure_field(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 0, 0);
    at.mask = uiVwPosition;
    uiFiAttrs field{};
    field.mask = uiFiValue | uiFiCwidth | uiFiSecure;
    field.value = text(secret_text);
    field.cwidth = 20;
    field.secure = 1;
    return _UIFIC(context, panel_view, &at, &field);
}

uiView* make_text_edit(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 0, 0);
    at.mask = uiVwPosition;
    uiTeAttrs edit{};
    edit.mask = uiTeValue | uiTeCwidth | uiTeCheight;
    edit.value = text("Leave at the door.\nRing twice.");
    edit.cwidth = 30;
    edit.cheight = 2;
    return _UITEC(context, panel_view, &at, &edit);
}

uiString list_items[] = {text("Small"), text("Medium"), text("Large")};

uiView* make_text_list(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 200, 60);
    uiTlAttrs list{};
    list.mask = uiTlItems;
    list.itemcnt = 3;
    list.items = list_items;
    return _UITLC(context, panel_view, &at, &list);
}

uiView* make_pop_list(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 200, 0);
    at.mask = uiVwPosition;
    uiPlAttrs list{};
    list.mask = uiPlItems | uiPlValueIndex;
    list.itemcnt = 3;
    list.items = list_items;
    list.valueindex = 1;
    return _UIPLC(context, panel_view, &at, &list);
}

uiView* make_drawn(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 200, 30);
    uiDnAttrs drawn{};
    return _UIDNC(context, panel_view, &at, &drawn);
}

// Made before the list it scrolls, which it names by its resource name.
uiView* make_scroll_bar(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 200, 16);
    uiSbAttrs bar{};
    bar.mask = uiSbHorizontal | uiSbRange;
    bar.horizontal = 1;
    bar.minimum = 0;
    bar.maximum = 100;
    return _UISBC(context, panel_view, &at, &bar);
}

uiView* make_scroll_box(yvContext* context, uiView* panel_view, int16_t y) {
    uiViewAttrs at = place(12, y, 200, 60);
    uiSxAttrs box{};
    box.mask = uiSxContentSize;
    box.contentwd = 400;
    box.contentht = 200;
    return _UISXC(context, panel_view, &at, &box);
}

// Push buttons for commands of the menu and one that no menu has, a separator and a toggle held down.
uiView* make_tool_bar(yvContext* context, uiView* panel_view, int16_t y) {
    struct Tool {
        uint16_t id, type, state;
        const char* icon;
        const char* label;
    };
    static const Tool tools[] = {
        {send_command, uiTbPush, 0, "SAVE", "Send"},
        {7, uiTbPush, 0, "OPEN", "Open"},
        {0, uiTbSeparator, 0, nullptr, nullptr},
        {8, uiTbToggle, 1, "BOLD", "Bold"},
    };
    uiMenuItemAttrs items[std::size(tools)]{};
    uiMenuItemAttrs* pointers[std::size(tools)];
    for (size_t i = 0; i < std::size(tools); ++i) {
        items[i].mask = uiMiType | uiMiId;
        items[i].type = tools[i].type;
        items[i].id = tools[i].id;
        if (tools[i].icon) {
            items[i].mask |= uiMiIcon | uiMiLabel | uiMiState;
            items[i].icon = text(tools[i].icon);
            items[i].label = text(tools[i].label);
            items[i].state = tools[i].state;
        }
        pointers[i] = &items[i];
    }
    uiTbAttrs bar{};
    bar.mask = uiTbMenu;
    bar.nitems = static_cast<uint16_t>(std::size(tools));
    bar.items = pointers;
    // Wider than high, so that the buttons stand in a row.
    uiViewAttrs at = place(12, y, 200, 30);
    return _UITBC(context, panel_view, &at, &bar);
}

struct Control {
    const char* name;
    uiView* (*make)(yvContext*, uiView*, int16_t y);
    int16_t height;
};

// The scroll bar comes before the list it scrolls ("sizes"), which it finds once the list is named.
constexpr Control controls[] = {
    {"customer", make_label, 28},  {"send", make_push_button, 36}, {"post", make_check_box, 28},
    {"express", make_radio, 28},   {"address", make_field, 30},    {"pin", make_secure_field, 30},
    {"notes", make_text_edit, 48}, {"bar", make_scroll_bar, 24},   {"sizes", make_text_list, 68},
    {"size", make_pop_list, 30},   {"picture", make_drawn, 38},    {"map", make_scroll_box, 68},
    {"tools", make_tool_bar, 36},
};
// Controls of the custom-control host, in a column of their own to the right: the gauge and the item list.
// Their control files are found along VBXHOST_PATH by base name, as a loaded window finds them.
// Each is given a value property, which is saved with it.
struct Hosted {
    const char* name;
    const char* file;
    int16_t y;
    const char* value_property;
};
constexpr Hosted hosted_controls[] = {{"gauge", "gauge.VBX", 12, "Value"}, {"choices", "itemlist.VBX", 124, "List"}};
constexpr int16_t hosted_left = 236, hosted_size = 100;

uiView* make_hosted(yvContext* context, uiView* panel_view, const Hosted& control) {
    uiViewAttrs at = place(hosted_left, control.y, hosted_size, hosted_size);
    uivbAttrs attributes{};
    attributes.mask = uivbFile;
    attributes.file = text(control.file);
    uiView* view = _UIVBC(context, panel_view, &at, &attributes);
    int16_t index = -1;
    const uiString property = text(control.value_property);
    if (!view || _UIVBPGI(context, view, &property, &index) != uivbOk) return view;
    attributes.mask = uivbValueProperty;
    attributes.value_property = static_cast<uint16_t>(index);
    _UIVBS(context, view, &attributes);
    return view;
}

constexpr const char* scroll_bar_name = "bar";
constexpr const char* scrollee_name = "sizes";
constexpr const char* focus_name = "post";

uiWindow* make_window(yvContext* context) {
    uiMenuItemAttrs quit{};
    quit.mask = uiMiType | uiMiId | uiMiLabel;
    quit.id = 2;
    quit.label = text("Quit");
    uiMenuItemAttrs send{};
    send.mask = uiMiType | uiMiId | uiMiLabel;
    send.id = send_command;
    send.label = text("Send order");
    uiMenuItemAttrs* file_items[] = {&send, &quit};
    uiMenuItemAttrs file{};
    file.mask = uiMiType | uiMiId | uiMiLabel | uiMiSubmenu;
    file.id = 100;
    file.label = text("File");
    file.submenu = uiMenuDesc{2, file_items};
    uiMenuItemAttrs* bar[] = {&file};
    uiViewAttrs content{};
    uiWindowAttrs a{};
    a.mask = uiWnType | uiWnTitle | uiWnPosition | uiWnSize | uiWnMenu | uiWnContent;
    a.type = uiWindowDocument;
    a.title = text("Round trip");
    a.x = 40;
    a.y = 40;
    a.wd = hosted_left + hosted_size + 12;
    a.ht = 40;
    for (const Control& control : controls) a.ht = static_cast<int16_t>(a.ht + control.height);
    a.menu = uiMenuDesc{1, bar};
    a.content = uiWindowPart{panel_class::panel, &content, nullptr};
    uiWindow* window = _UIWNC(context, &a);
    if (!window) return nullptr;
    uiView* panel_view = _UIWNGC(context, window);
    int16_t y = 12;
    for (const Control& control : controls) {
        uiView* view = control.make(context, panel_view, y);
        if (!view) return nullptr;
        _KAZUVSN(context, view, control.name);
        _UIVWMP(context, view);
        y = static_cast<int16_t>(y + control.height);
    }
    for (const Hosted& control : hosted_controls) {
        uiView* view = make_hosted(context, panel_view, control);
        if (!view) return nullptr;
        _KAZUVSN(context, view, control.name);
        _UIVWMP(context, view);
    }
    uiSbAttrs scroll{};
    scroll.mask = uiSbScrollee;
    scroll.scrollee = _KAZUVF(context, panel_view, scrollee_name);
    _UISBS(context, _KAZUVF(context, panel_view, scroll_bar_name), &scroll);
    _KAZUWSE(context, window, 0, on_window, 0);
    _KAZUWSN(context, window, resource);
    return window;
}

// A property's value as text: a string as it stands, a number from its cell.
std::string property_value(yvContext* context, uiView* view, const char* property) {
    int16_t index = -1;
    const uiString name = text(property);
    if (_UIVBPGI(context, view, &name, &index) != uivbOk) return "?";
    uivbPropInfo info{};
    info.mask = uivbPiValue | uivbPiValueKind;
    if (_UIVBPG(context, view, static_cast<uint16_t>(index), &info) != uivbOk) return "?";
    std::string value;
    if (info.kind == 1 && info.value) {
        auto* string = static_cast<uiString*>(info.value);
        value.assign(string->text, string->length < 0 ? std::strlen(string->text) : size_t(string->length));
    } else if (info.value) {
        int32_t number = 0;
        std::memcpy(&number, info.value, sizeof number);
        value = std::to_string(number);
    }
    _UIVBPF(context, &info);
    return value;
}

// One line for each hosted control: its file, model, value property and run mode, place and size, and the
// values of the properties named. The saving and the loading process print the same lines when the controls
// came back alike.
void print_hosted(yvContext* context, uiWindow* window) {
    static const char* const shown[][4] = {{"Value", "Min", "Max", "BarColor"}, {"ListCount", nullptr}};
    uiView* content = _UIWNGC(context, window);
    for (size_t i = 0; i < std::size(hosted_controls); ++i) {
        uiView* view = _KAZUVF(context, content, hosted_controls[i].name);
        uivbAttrs a{};
        a.mask = uivbFile | uivbClassName | uivbValueProperty | uivbRunMode;
        uiViewAttrs at{};
        at.mask = uiVwPosition | uiVwInnerSize;
        if (_UIVBG(context, view, &a) != uivbOk || _UIVWG(context, view, &at) != uiOk) {
            std::printf("hosted %s unreadable\n", hosted_controls[i].name);
            continue;
        }
        std::printf("hosted %s file %s model \"%s\" valprop %u runmode %u at %d,%d size %dx%d", hosted_controls[i].name,
                    a.file.text, a.class_name.text, a.value_property, a.run_mode, at.x, at.y, at.innerwd, at.innerht);
        for (const char* property : shown[i]) {
            if (!property) break;
            std::printf(" %s %s", property, property_value(context, view, property).c_str());
        }
        std::printf("\n");
        _UIVBF(context, &a);
    }
}

bool save(yvContext* context, uiWindow* window, const char* path) {
    kazNode* tree = _KAZNCR(context);
    kazFileOptions options{kazFilePath, path, kazAccessReadWrite, nullptr, nullptr, 0};
    kazFile* file = _KAZFCR(context, &options);
    bool saved = file && _KAZUWSV(context, window, tree, resource) == 0 &&
                 _KAZRCR(context, file, resource, resource_type) == 0 &&
                 _KAZRSC(context, file, resource, resource_type, tree, resource) == 0 && _KAZFCO(context, file) == 0;
    if (file) _KAZFCL(context, file);
    _KAZNDY(context, tree, nullptr);
    return saved;
}

uiWindow* load(yvContext* context, const char* path) {
    kazFileOptions options{kazFilePath, path, kazAccessRead, nullptr, nullptr, 0};
    kazFile* file = _KAZFOP(context, &options);
    if (!file) return nullptr;
    kazNode* tree = _KAZNCR(context);
    uiWindow* window = nullptr;
    if (_KAZRGC(context, file, resource, resource_type, tree, resource) != 0 ||
        _KAZUWLD(context, &window, nullptr, tree, resource) != 0)
        window = nullptr;
    _KAZNDY(context, tree, nullptr);
    _KAZFCL(context, file);
    if (!window) return nullptr;
    uiView* content = _UIWNGC(context, window);
    for (const Control& control : controls)
        if (!_KAZUVF(context, content, control.name)) {
            std::fprintf(stderr, "the loaded window has no view named %s\n", control.name);
            return nullptr;
        }
    for (const Hosted& control : hosted_controls)
        if (!_KAZUVF(context, content, control.name)) {
            std::fprintf(stderr, "the loaded window has no hosted control named %s\n", control.name);
            return nullptr;
        }
    uiSbAttrs bar{};
    bar.mask = uiSbScrollee;
    if (_UISBG(context, _KAZUVF(context, content, scroll_bar_name), &bar) != uiOk ||
        bar.scrollee != _KAZUVF(context, content, scrollee_name)) {
        std::fprintf(stderr, "the scroll bar loaded before its list is not bound to it\n");
        return nullptr;
    }
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    const bool saving = argc == 3 && std::strcmp(argv[1], "save") == 0;
    const bool loading = argc == 4 && std::strcmp(argv[1], "load") == 0;
    if (!saving && !loading) {
        std::fprintf(stderr, "usage: defkit_window_roundtrip save FILE | load FILE AGAIN\n");
        return 2;
    }
    if (_SSUIAPST(1, 0, 1) != uiOk) return 1;
    yvContext* context = _SSYVCNC();
    if (!start(context)) return 1;
    uiWindow* window = saving ? make_window(context) : load(context, argv[2]);
    if (!window) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    if (!save(context, window, saving ? argv[2] : argv[3])) {
        std::fprintf(stderr, "the window could not be saved\n");
        return 1;
    }
    _UIWNSH(context, window);
    // The same control has the focus in both windows, so that neither shows a caret or a selection the other
    // does not.
    _UIFST(context, _KAZUVF(context, _UIWNGC(context, window), focus_name));
    print_hosted(context, window);
    std::printf("%s\n", saving ? "saved" : "loaded");
    std::fflush(stdout);
    _UIWSRU(context);
    _KAZUWDP(context, window);
    _UIWND(context, window);
    _KAZUSD(context);
    _KAZSD(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _SSYVCND(context);
    return 0;
}
