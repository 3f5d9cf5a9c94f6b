// The test agent: a module that the toolkit loads into an application (when asked to) and that answers a
// test driver's questions about its windows over a local socket.
//
// The socket is <private socket dir>/agent-<pid>.sock; only processes of the same user may connect. A
// request is one line; the answer is lines ending with a line holding a single ".":
//
//   windows                              top-level windows
//   children <hwnd> <record> [<item>]    the entries inside an entry
//   at <x> <y>                           the entry under a point of the screen
//   parent <hwnd> <record> [<item>]      the entry around an entry (a toolbar button's is its toolbar)
//   field <hwnd> <record>                a field's attribute bits
//   lines <hwnd> <record>                a field's lines: <number> TAB <text>
//   selection <hwnd> <record>            <start line> <start> <end line> <end>
//   select <hwnd> <record> <sl> <s> <el> <e>
//
// An entry is: hwnd TAB record TAB item TAB type TAB class TAB left,top,right,bottom TAB text, with the
// record and item in hexadecimal (0 for none) and tabs, line feeds and backslashes of texts escaped.
// Services are answered by chains of handlers: the toolkit puts its own in front of the agent's.
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <platform/base/local_socket.h>
#include <platform/window/watch.h>
#include <platform/window/window.h>

#include "../edit_queries.h"

namespace {

namespace eq = viewkit::edit_queries;

constexpr char sink_class[] = "vkitAgentSink";
constexpr win::UINT descriptor_ready = win::WM_USER + 0x300;
constexpr std::size_t longest_request = 4096;
constexpr char end_of_answer[] = ".\n";

using EnumChildren = int (*)(uiQaWindowInfo*, uiQaChildCallback, uintptr_t);
using AtPoint = int (*)(uiQaWindowInfo*, int32_t, int32_t, uiQaWindowInfo*);
using Parent = int (*)(uiQaWindowInfo*, uint32_t, uiQaWindowInfo*);
using FieldAttributes = int (*)(uiQaWindowInfo*);
using FieldLines = int (*)(uiQaWindowInfo*, uiQaLineCallback, uintptr_t, uint32_t);
using FieldGetSelection = int (*)(uiQaWindowInfo*, uiQaRange*);
using FieldSetSelection = int (*)(uiQaWindowInfo*, const uiQaRange*);

// ---- entries of records

void init_info(uiQaWindowInfo* info) {
    *info = uiQaWindowInfo{};
    info->ask = uiQaAskToolkit;
}

void copy_text(char* destination, std::size_t size, const char* text) {
    std::snprintf(destination, size, "%s", text ? text : "");
}

void set_child(uint16_t hwnd, void* record, void* item, const char* class_name, const uiQaRect* rect,
               uiQaWindowInfo* info) {
    info->native_window = hwnd;
    info->record = record;
    info->item = item;
    copy_text(info->class_name, sizeof info->class_name, class_name);
    if (rect) info->rect = *rect;
}

/// A plain native window as an entry; a password edit's text is left out.
void describe_native(win::HWND hwnd, uiQaWindowInfo* info) {
    char name[uiQaClassNameSize] = {};
    win::GetClassName(hwnd, name, sizeof name);
    win::RECT r{};
    win::GetClientRect(hwnd, &r);
    uiQaRect rect{r.left, r.top, r.right, r.bottom};
    set_child(hwnd, nullptr, nullptr, name, &rect, info);
    bool secret = eq::is_edit(hwnd) && (eq::attributes(hwnd) & uiQaFieldSecure);
    copy_text(info->text, sizeof info->text, secret ? "" : win::GetWindowTextString(hwnd).c_str());
}

// ---- the agent's own handlers, at the end of each chain

struct ChildSearch {
    win::HWND parent;
    std::vector<win::HWND> found;
};

/// A window's shown children: a hidden one (a display field's edit waiting for the focus) is nothing to drive.
win::BOOL collect_child(win::HWND child, win::LPARAM data) {
    auto* search = reinterpret_cast<ChildSearch*>(data);
    if (win::GetParent(child) == search->parent && win::IsWindowVisible(child)) search->found.push_back(child);
    return 1;
}

int own_children(uiQaWindowInfo* info, uiQaChildCallback callback, uintptr_t user_data) {
    if (!info || !callback || !win::IsWindow(info->native_window)) return 0;
    ChildSearch search{info->native_window, {}};
    win::EnumChildWindows(info->native_window, &collect_child, reinterpret_cast<win::LPARAM>(&search));
    for (win::HWND child : search.found) {
        uiQaWindowInfo local;
        init_info(&local);
        describe_native(child, &local);
        if (int answer = callback(&local, 0, local.text, user_data)) return answer;
    }
    return 0;
}

int own_at_point(uiQaWindowInfo* info, int32_t x, int32_t y, uiQaWindowInfo* out) {
    if (!info || !out || !win::IsWindow(info->native_window)) return 0;
    win::POINT point{x, y};
    win::ScreenToClient(info->native_window, &point);
    win::HWND child = win::ChildWindowFromPoint(info->native_window, point);
    if (!child) return 0;
    init_info(out);
    describe_native(child, out);
    return 1;
}

int own_parent(uiQaWindowInfo* info, uint32_t, uiQaWindowInfo* out) {
    if (!info || !out || !win::IsWindow(info->native_window)) return 0;
    win::HWND parent = win::GetParent(info->native_window);
    if (!parent) return 0;
    init_info(out);
    describe_native(parent, out);
    return 1;
}

int own_field_attributes(uiQaWindowInfo* info) {
    return info && eq::is_edit(info->native_window) ? eq::attributes(info->native_window) : 0;
}

int own_field_lines(uiQaWindowInfo* info, uiQaLineCallback callback, uintptr_t user_data, uint32_t) {
    return info && eq::is_edit(info->native_window) ? eq::enumerate_lines(info->native_window, callback, user_data)
                                                     : 0;
}

int own_get_selection(uiQaWindowInfo* info, uiQaRange* out) {
    return info && eq::is_edit(info->native_window) ? eq::get_selection(info->native_window, out) : 0;
}

int own_set_selection(uiQaWindowInfo* info, const uiQaRange* range) {
    return info && eq::is_edit(info->native_window) ? eq::set_selection(info->native_window, range) : 0;
}

// ---- service chains

struct Chain {
    std::vector<uiQaHandler> handlers;  // the newest first
    uiQaHandler own = nullptr;
    std::size_t depth = 0;  // the handler now running
};

std::map<uint16_t, Chain>& chains() {
    static std::map<uint16_t, Chain> table = {
        {uiQaEnumChildren, {{}, reinterpret_cast<uiQaHandler>(&own_children), 0}},
        {uiQaAtPoint, {{}, reinterpret_cast<uiQaHandler>(&own_at_point), 0}},
        {uiQaParent, {{}, reinterpret_cast<uiQaHandler>(&own_parent), 0}},
        {uiQaFieldGetAttributes, {{}, reinterpret_cast<uiQaHandler>(&own_field_attributes), 0}},
        {uiQaFieldEnumLines, {{}, reinterpret_cast<uiQaHandler>(&own_field_lines), 0}},
        {uiQaFieldGetSelection, {{}, reinterpret_cast<uiQaHandler>(&own_get_selection), 0}},
        {uiQaFieldSetSelection, {{}, reinterpret_cast<uiQaHandler>(&own_set_selection), 0}},
    };
    return table;
}

uiQaHandler handler_at(Chain& chain, std::size_t depth) {
    return depth < chain.handlers.size() ? chain.handlers[depth] : chain.own;
}

/// The first handler of a service, for a request from the driver.
template <class Handler>
Handler first(uint16_t service) {
    Chain& chain = chains()[service];
    chain.depth = 0;
    return reinterpret_cast<Handler>(handler_at(chain, 0));
}

// ---- the driver's connection

std::string escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out;
}

std::string hex(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
    return text;
}

std::string entry_line(const uiQaWindowInfo& info) {
    std::ostringstream line;
    line << info.native_window << '\t' << hex(info.record) << '\t' << hex(info.item) << '\t' << info.control_type
         << '\t' << escape(info.class_name) << '\t' << info.rect.left << ',' << info.rect.top << ','
         << info.rect.right << ',' << info.rect.bottom << '\t' << escape(info.text) << '\n';
    return line.str();
}

struct Collected {
    std::string text;
};

int collect_entry(uiQaWindowInfo* info, uint32_t, const char*, uintptr_t user_data) {
    reinterpret_cast<Collected*>(user_data)->text += entry_line(*info);
    return 0;
}

int collect_line(uint32_t number, const char* text, uintptr_t user_data) {
    reinterpret_cast<Collected*>(user_data)->text += std::to_string(number) + '\t' + escape(text) + '\n';
    return 0;
}

win::BOOL collect_top_level(win::HWND hwnd, win::LPARAM data) {
    char name[uiQaClassNameSize] = {};
    win::GetClassName(hwnd, name, sizeof name);
    if (std::string_view(name) == sink_class) return 1;
    uiQaWindowInfo info;
    init_info(&info);
    describe_native(hwnd, &info);
    reinterpret_cast<Collected*>(data)->text += entry_line(info);
    // The documents of a frame live in its document area; they are windows of the application as well.
    for (win::HWND child = win::GetWindow(hwnd, win::GW_CHILD); child; child = win::GetWindow(child, win::GW_HWNDNEXT)) {
        char child_class[uiQaClassNameSize] = {};
        win::GetClassName(child, child_class, sizeof child_class);
        if (std::string_view(child_class) != "MDIClient") continue;
        for (win::HWND document = win::GetWindow(child, win::GW_CHILD); document;
             document = win::GetWindow(document, win::GW_HWNDNEXT))
            collect_top_level(document, data);
    }
    return 1;
}

void* pointer_of(const std::string& hex_text) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(std::strtoull(hex_text.c_str(), nullptr, 16)));
}

/// An entry named by a request: its native window, record and, after them, perhaps a toolbar item.
std::optional<uiQaWindowInfo> named_entry(std::istringstream& words, bool may_name_item) {
    unsigned long hwnd = 0;
    std::string record;
    if (!(words >> hwnd >> record)) return std::nullopt;
    uiQaWindowInfo info;
    init_info(&info);
    info.native_window = static_cast<uint16_t>(hwnd);
    info.record = pointer_of(record);
    if (std::string item; may_name_item && words >> item) info.item = pointer_of(item);
    return info;
}

std::string answer(const std::string& request) {
    std::istringstream words(request);
    std::string verb;
    words >> verb;
    Collected out;
    if (verb == "windows") {
        win::EnumWindows(&collect_top_level, reinterpret_cast<win::LPARAM>(&out));
        return out.text;
    }
    if (verb == "at") {
        long x = 0, y = 0;
        if (!(words >> x >> y)) return "? at needs x and y\n";
        win::POINT point{static_cast<int>(x), static_cast<int>(y)};
        win::HWND hwnd = win::WindowFromPoint(point);
        if (!hwnd) return "";
        uiQaWindowInfo info, result;
        init_info(&info);
        describe_native(hwnd, &info);
        init_info(&result);
        if (first<AtPoint>(uiQaAtPoint)(&info, static_cast<int32_t>(x), static_cast<int32_t>(y), &result))
            return entry_line(result);
        return entry_line(info);
    }
    std::optional<uiQaWindowInfo> entry = named_entry(words, verb == "children" || verb == "parent");
    if (!entry) return "? " + verb + " needs a window and a record\n";
    if (verb == "children") {
        first<EnumChildren>(uiQaEnumChildren)(&*entry, &collect_entry, reinterpret_cast<uintptr_t>(&out));
        return out.text;
    }
    if (verb == "parent") {
        uiQaWindowInfo result;
        init_info(&result);
        return first<Parent>(uiQaParent)(&*entry, 0, &result) ? entry_line(result) : "";
    }
    if (verb == "field") return std::to_string(first<FieldAttributes>(uiQaFieldGetAttributes)(&*entry)) + '\n';
    if (verb == "lines") {
        first<FieldLines>(uiQaFieldEnumLines)(&*entry, &collect_line, reinterpret_cast<uintptr_t>(&out), 0);
        return out.text;
    }
    if (verb == "selection") {
        uiQaRange range{};
        if (!first<FieldGetSelection>(uiQaFieldGetSelection)(&*entry, &range)) return "";
        return std::to_string(range.start_line) + ' ' + std::to_string(range.start) + ' ' +
               std::to_string(range.end_line) + ' ' + std::to_string(range.end) + '\n';
    }
    if (verb == "select") {
        uiQaRange range{};
        if (!(words >> range.start_line >> range.start >> range.end_line >> range.end)) return "? select needs a range\n";
        return first<FieldSetSelection>(uiQaFieldSetSelection)(&*entry, &range) ? "ok\n" : "";
    }
    return "? unknown request: " + verb + '\n';
}

struct Agent {
    std::optional<base::LocalListener> listener;
    win::HWND sink = 0;
    std::map<int, std::string> clients;  // descriptor: what was read of its next request
};

Agent*& agent() {
    static Agent* instance = nullptr;
    return instance;
}

void drop_client(Agent& a, int fd) {
    win::UnwatchDescriptor(fd);
    base::close_descriptor(fd);
    a.clients.erase(fd);
}

void serve_client(Agent& a, int fd) {
    char buffer[1024];
    for (;;) {
        long count = base::read_available(fd, buffer, sizeof buffer);
        if (count == -1) break;
        if (count <= 0) return drop_client(a, fd);
        std::string& pending = a.clients[fd];
        pending.append(buffer, static_cast<std::size_t>(count));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string request = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!request.empty() && request.back() == '\r') request.pop_back();
            if (!base::write_all(fd, answer(request) + end_of_answer)) return drop_client(a, fd);
        }
        if (pending.size() > longest_request) return drop_client(a, fd);
    }
    win::ResumeDescriptor(fd);
}

void serve(int fd) {
    Agent* a = agent();
    if (!a) return;
    if (a->listener && fd == a->listener->descriptor()) {
        for (int client; (client = a->listener->accept_same_user()) >= 0;) {
            if (!win::WatchDescriptor(client, a->sink, descriptor_ready)) {
                base::close_descriptor(client);
                continue;
            }
            a->clients[client];
        }
        win::ResumeDescriptor(fd);
        return;
    }
    if (a->clients.count(fd)) serve_client(*a, fd);
}

win::LRESULT sink_procedure(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == descriptor_ready) {
        try {
            serve(static_cast<int>(wParam));
        } catch (...) {
        }
        return 0;
    }
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

void stop(Agent* a) {
    for (auto it = a->clients.begin(); it != a->clients.end();) {
        win::UnwatchDescriptor(it->first);
        base::close_descriptor(it->first);
        it = a->clients.erase(it);
    }
    if (a->listener) win::UnwatchDescriptor(a->listener->descriptor());
    if (a->sink) win::DestroyWindow(a->sink);
    win::UnregisterClass(sink_class, 0);
    delete a;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int _ASST_Initialize(void) {
    try {
        if (agent()) return 1;
        std::optional<std::filesystem::path> directory = base::private_socket_dir();
        if (!directory || !win::Startup()) return 0;
        auto* a = new Agent;
        win::WNDCLASS description;
        description.lpfnWndProc = &sink_procedure;
        description.lpszClassName = sink_class;
        win::RegisterClass(&description);
        a->sink = win::CreateWindow(sink_class, "", win::WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
        a->listener = base::LocalListener::open(*directory / ("agent-" + std::to_string(base::current_process_id()) + ".sock"));
        if (!a->sink || !a->listener || !win::WatchDescriptor(a->listener->descriptor(), a->sink, descriptor_ready)) {
            stop(a);
            return 0;
        }
        agent() = a;
        return 1;
    } catch (...) {
        return 0;
    }
}

__attribute__((visibility("default"))) void _ASST_Terminate(void) {
    if (Agent* a = agent()) {
        agent() = nullptr;
        stop(a);
    }
    for (auto& [service, chain] : chains()) chain.handlers.clear();
}

__attribute__((visibility("default"))) void _ASST_InitWinInfo(uiQaWindowInfo* info) {
    if (info) init_info(info);
}

__attribute__((visibility("default"))) void _ASST_SetChildWinInfo(uint16_t hwnd, void* record, void* item,
                                                                  const char* class_name, const uiQaRect* rect,
                                                                  uiQaWindowInfo* info) {
    if (info) set_child(hwnd, record, item, class_name, rect, info);
}

__attribute__((visibility("default"))) uiQaHandler __ASST_GetNextGuiService(uint16_t service) {
    auto found = chains().find(service);
    if (found == chains().end()) return nullptr;
    Chain& chain = found->second;
    return handler_at(chain, ++chain.depth);
}

__attribute__((visibility("default"))) int __ASST_SubclassGuiService(uint16_t service, uiQaHandler handler,
                                                                    uint32_t) {
    auto found = chains().find(service);
    if (found == chains().end() || !handler) return 0;
    found->second.handlers.insert(found->second.handlers.begin(), handler);
    return 1;
}

__attribute__((visibility("default"))) void _ASST_CopyWinInfo(const uiQaWindowInfo* source,
                                                              uiQaWindowInfo* destination) {
    if (source && destination) *destination = *source;
}

}  // extern "C"
