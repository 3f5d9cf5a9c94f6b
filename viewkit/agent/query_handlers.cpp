// The toolkit's answers to the test agent's queries. Views are reported as what they are: a control by its
// kind, a view without a native window of its own at its place inside its parent's, a field by its lines and
// selection (never a secure field's text). Whatever is not the toolkit's goes on to the agent's next handler.
//
// Records that come in with a query are never trusted: a view is used only when it is found in the view
// trees of an application that loaded the agent.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <platform/window/window.h>

#include "agent_link.h"
#include "core/app.h"
#include "core/objects.h"
#include "core/strings.h"
#include "edit_queries.h"
#include "toolbar/toolbar_items.h"

namespace viewkit {

namespace {

constexpr std::string_view multiple_document_client = "MDIClient";
constexpr std::string_view toolkit_frames = "vkitM";

struct ControlKind {
    std::string_view toolkit_class;
    uint16_t type;
    std::string_view reported_class;
    bool label_is_text;  // the native window's text is the control's label
};

constexpr ControlKind control_kinds[] = {
    {"pushb", uiQaPushButton, "PushButton", true},  {"radio", uiQaRadioButton, "RadioButton", true},
    {"checkbox", uiQaCheckBox, "CheckBox", true},   {"label", uiQaStaticText, "StaticText", true},
    {"scrollbar", uiQaScrollBar, "ScrollBar", false}, {"tlist", uiQaListBox, "ListBox", false},
    {"field", uiQaTextField, "TextField", false},   {"tedit", uiQaTextField, "TextField", false},
};
constexpr std::string_view pop_up_list = "poplist";
constexpr std::string_view field_class = "field";
// A field drawn by the toolkit in its parent's window shows text that cannot be edited.
constexpr int display_only_field = uiQaFieldPresent | uiQaFieldReadOnly | uiQaFieldNoCaret;

struct Located {
    yvContext* context = nullptr;
    uiView* view = nullptr;
};

template <class Visit>
bool walk(uiView* view, Visit& visit) {
    for (; view; view = view->next_sibling) {
        if (visit(view)) return true;
        if (walk(view->first_child, visit)) return true;
    }
    return false;
}

/// The first view of the agent's applications for which `test` holds.
template <class Test>
Located find_view(Test test) {
    Located found;
    for (yvContext* context : agent_link().contexts) {
        App* app = app_of(context);
        if (!app) continue;
        for (uiWindow* window = app->first_window; window; window = window->next) {
            auto visit = [&](uiView* view) {
                if (!test(view)) return false;
                found = Located{context, view};
                return true;
            };
            if (walk(window->top_view, visit)) return found;
        }
    }
    return found;
}

Located known_view(const void* record) {
    if (!record) return {};
    return find_view([&](uiView* view) { return view == record; });
}

bool is_window_record(win::HWND hwnd) {
    void* linked = _UIZUTGETPARAMPROP(hwnd);
    if (!linked) return false;
    for (yvContext* context : agent_link().contexts)
        if (App* app = app_of(context))
            for (uiWindow* window = app->first_window; window; window = window->next)
                if (window == linked) return true;
    return false;
}

std::string class_name_of(win::HWND hwnd) {
    char name[uiQaClassNameSize] = {};
    win::GetClassName(hwnd, name, sizeof name);
    return name;
}

bool windowless(const uiView* view) {
    return (view->flags & view_flag::windowless) != 0;
}

/// The native window a view draws in: its own, or the nearest ancestor's.
win::HWND host_of(const uiView* view) {
    for (; view; view = view->parent)
        if (view->native_window && !windowless(view)) return view->native_window;
    return 0;
}

/// A windowless view's frame in the client coordinates of its host window.
uiQaRect frame_of(const uiView* view) {
    int32_t x = view->x, y = view->y;
    for (const uiView* up = view->parent; up && windowless(up); up = up->parent) {
        x += up->x;
        y += up->y;
    }
    return uiQaRect{x, y, x + view->width, y + view->height};
}

uiQaRect client_rect_of(win::HWND hwnd) {
    win::RECT r{};
    win::GetClientRect(hwnd, &r);
    return uiQaRect{r.left, r.top, r.right, r.bottom};
}

std::string_view toolkit_class_name(const uiView* view) {
    return view->view_class ? string_view_of(view->view_class->name) : std::string_view();
}

void copy_text(char* destination, std::size_t size, std::string_view text) {
    std::size_t length = std::min(text.size(), size - 1);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    if (length) std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

/// Type code, class name and text of a view, by its toolkit class.
void describe(yvContext* context, const uiView* view, uiQaWindowInfo* info) {
    std::string_view name = toolkit_class_name(view);
    App* app = app_of(context);
    std::string text(app ? string_view_of(app->name) : std::string_view());
    std::string_view reported = name;
    if (name == pop_up_list) {
        bool editable = view->native_window && (win::GetWindowLong(view->native_window, win::GWL_STYLE) & 0x3) !=
                                                   win::CBS_DROPDOWNLIST;
        info->control_type = editable ? uiQaComboBox : uiQaPopupList;
        reported = editable ? "ComboBox" : "PopupList";
    }
    for (const ControlKind& kind : control_kinds) {
        if (name != kind.toolkit_class) continue;
        info->control_type = kind.type;
        reported = kind.reported_class;
        if (kind.label_is_text && view->native_window && !windowless(view))
            text = single_ampersands(win::GetWindowTextString(view->native_window));
    }
    copy_text(info->class_name, sizeof info->class_name, reported);
    copy_text(info->text, sizeof info->text, text);
}

void fill(const AgentEntries& e, win::HWND hwnd, uiView* view, const std::string& class_name, const uiQaRect& rect,
          uiQaWindowInfo* info) {
    e.set_child(hwnd, view, nullptr, class_name.c_str(), &rect, info);
}

/// Describes an entry of a view in `info`.
void fill_view(yvContext* context, uiView* view, uiQaWindowInfo* info) {
    const AgentEntries& e = agent_link().entries;
    win::HWND host = host_of(view);
    uiQaRect rect = windowless(view) ? frame_of(view) : client_rect_of(host);
    fill(e, host, view, class_name_of(host), rect, info);
    describe(context, view, info);
}

/// Takes a native window for the toolkit when it is one of its views.
bool claim(uiQaWindowInfo* info) {
    if (!info || info->ask != uiQaAskToolkit || info->foreign) return false;
    win::HWND hwnd = info->native_window;
    if (!hwnd || !win::IsWindow(hwnd)) return false;
    std::string name = class_name_of(hwnd);
    if (name.starts_with(multiple_document_client) || name.starts_with(toolkit_frames) || is_window_record(hwnd))
        return false;
    Located found = find_view([&](uiView* view) { return view->native_window == hwnd && !windowless(view); });
    if (!found.view) return false;
    info->record = found.view;
    info->item = nullptr;
    describe(found.context, found.view, info);
    return true;
}

/// The view an entry stands for: its record when that is a live view, else the view of its native window.
Located view_of(uiQaWindowInfo* info) {
    if (!info || info->ask != uiQaAskToolkit || info->foreign) return {};
    if (info->record) return known_view(info->record);
    win::HWND hwnd = info->native_window;
    if (!hwnd || is_window_record(hwnd)) return {};
    return find_view([&](uiView* view) { return view->native_window == hwnd && !windowless(view); });
}

template <class Handler>
Handler next_handler(uint16_t service) {
    const AgentEntries& e = agent_link().entries;
    return e.next_service ? reinterpret_cast<Handler>(e.next_service(service)) : nullptr;
}

using EnumChildren = int (*)(uiQaWindowInfo*, uiQaChildCallback, uintptr_t);
using AtPoint = int (*)(uiQaWindowInfo*, int32_t, int32_t, uiQaWindowInfo*);
using Parent = int (*)(uiQaWindowInfo*, uint32_t, uiQaWindowInfo*);
using FieldAttributes = int (*)(uiQaWindowInfo*);
using FieldLines = int (*)(uiQaWindowInfo*, uiQaLineCallback, uintptr_t, uint32_t);
using FieldGetSelection = int (*)(uiQaWindowInfo*, uiQaRange*);
using FieldSetSelection = int (*)(uiQaWindowInfo*, const uiQaRange*);

bool is_built_in_control(const uiView* view) {
    const uiViewClass* c = view->view_class;
    return c && (c->flags & uiClassBuiltIn) && !(c->flags & uiClassClipsChildren) &&
           toolkit_class_name(view) != "scrollbox";
}

bool shown(const uiView* view) {
    return view->flags & (windowless(view) ? view_flag::windowless_shown : view_flag::mapped);
}

/// Passes on a shown native child of a view's window that no view owns; the views' own were reported with
/// them, and a hidden one (a field's edit waiting for its next field) is nothing to drive.
int foreign_child(uiQaWindowInfo* info, uint32_t id, const char* text, uintptr_t wrapper) {
    auto* caller = reinterpret_cast<const uiQaChildWrapper*>(wrapper);
    if (!caller || !caller->callback || !info || !win::IsWindowVisible(info->native_window)) return 0;
    if (find_view([&](uiView* view) { return view->native_window == info->native_window; }).view) return 0;
    return caller->callback(info, id, text, caller->user_data);
}

/// Reports a view's children: one drawn in its parent's window with its frame there, any other in its own
/// window with that window's client rectangle.
int enumerate_children(yvContext* context, uiView* parent, uiQaChildCallback callback, uintptr_t user_data) {
    for (uiView* child = parent->first_child; child; child = child->next_sibling) {
        if (child->flags & view_flag::being_destroyed) continue;
        uiQaWindowInfo local{};
        agent_link().entries.init_info(&local);
        fill_view(context, child, &local);
        if (int answer = callback(&local, 0, local.text, user_data)) return answer;
    }
    return 0;
}

/// The topmost shown windowless child of a view under a point of its host's client area. Any view is searched,
/// as its windowless children show in its window, not only one whose class clips its children.
uiView* windowless_at(uiView* view, win::POINT point) {
    for (uiView* child = view->last_child; child; child = child->previous_sibling) {
        if (!windowless(child) || !shown(child)) continue;
        uiQaRect r = frame_of(child);
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return child;
    }
    return nullptr;
}

// ---- toolbar buttons, which the toolbar draws in its own area

struct ItemKind {
    uint16_t tool_type;
    uint16_t control_type;
    std::string_view name;
};

constexpr ItemKind item_kinds[] = {
    {uiTbPush, uiQaPushButton, "PushButton"},
    {uiTbToggle, uiQaCheckBox, "CheckBox"},
    {uiTbRadio, uiQaRadioButton, "RadioButton"},
};

/// How a button is reported; null for a separator, which is not.
const ItemKind* kind_of_item(uint16_t type) {
    for (const ItemKind& kind : item_kinds)
        if (kind.tool_type == type) return &kind;
    return nullptr;
}

/// Where a view's own coordinates start in its host window.
win::POINT origin_in_host(const uiView* view) {
    if (!windowless(view)) return win::POINT{0, 0};
    uiQaRect frame = frame_of(view);
    return win::POINT{frame.left, frame.top};
}

void fill_item(uiView* toolbar, const toolbar::ShownItem& item, const ItemKind& kind, uiQaWindowInfo* info) {
    win::POINT origin = origin_in_host(toolbar);
    uiQaRect rect{item.left + origin.x, item.top + origin.y, item.right + origin.x, item.bottom + origin.y};
    agent_link().entries.set_child(host_of(toolbar), toolbar, const_cast<void*>(item.item), kind.name.data(), &rect,
                                   info);
    info->control_type = kind.control_type;
    copy_text(info->class_name, sizeof info->class_name, kind.name);
    copy_text(info->text, sizeof info->text, item.label);
}

/// Reports each button of a shown toolbar with its identifier and label.
int enumerate_items(yvContext* context, uiView* toolbar, uiQaChildCallback callback, uintptr_t user_data) {
    std::vector<toolbar::ShownItem> items;
    if (!toolbar::shown_items(context, toolbar, &items)) return 0;
    for (const toolbar::ShownItem& item : items) {
        const ItemKind* kind = kind_of_item(item.type);
        if (!kind) continue;
        uiQaWindowInfo local{};
        agent_link().entries.init_info(&local);
        fill_item(toolbar, item, *kind, &local);
        if (int answer = callback(&local, item.id, local.text, user_data)) return answer;
    }
    return 0;
}

/// True when `item` names a shown button of the toolbar.
bool holds_item(yvContext* context, uiView* toolbar, const void* item) {
    std::vector<toolbar::ShownItem> items;
    if (!item || !toolbar::shown_items(context, toolbar, &items)) return false;
    for (const toolbar::ShownItem& shown : items)
        if (shown.item == item && kind_of_item(shown.type)) return true;
    return false;
}

/// Fills `out` with the button under a point of the toolbar's host window; false when there is none.
bool item_at_point(yvContext* context, uiView* toolbar, win::POINT point, uiQaWindowInfo* out) {
    win::POINT origin = origin_in_host(toolbar);
    toolbar::ShownItem item;
    if (!toolbar::item_at(context, toolbar, static_cast<int16_t>(point.x - origin.x),
                          static_cast<int16_t>(point.y - origin.y), &item))
        return false;
    const ItemKind* kind = kind_of_item(item.type);
    if (!kind) return false;
    fill_item(toolbar, item, *kind, out);
    return true;
}

// ---- field queries through the view's class

/// Asks a view's class; true when it answered.
bool ask_class(yvContext* context, uiView* view, uiQaFieldRequest* request) {
    request->mask = uiRqQaField;
    return _UIVWSRG(context, view, request) == uiOk;
}

int class_attributes(yvContext* context, uiView* view, bool* answered) {
    uiQaFieldRequest request{};
    request.action = uiQaAskAttributes;
    *answered = ask_class(context, view, &request);
    return request.attributes;
}

}  // namespace

void install_query_handlers(AgentLink& link) {
    struct Installed {
        uint16_t service;
        uiQaHandler handler;
    };
    const Installed handlers[] = {
        {uiQaEnumChildren, reinterpret_cast<uiQaHandler>(&_UIQAEC_ENUMCHILDREN)},
        {uiQaAtPoint, reinterpret_cast<uiQaHandler>(&_UIQAGAP_GETATPOINT)},
        {uiQaParent, reinterpret_cast<uiQaHandler>(&_UIQAGP_GETPARENT)},
        {uiQaFieldGetAttributes, reinterpret_cast<uiQaHandler>(&_UIQAFGA_FIELDGETATTR)},
        {uiQaFieldEnumLines, reinterpret_cast<uiQaHandler>(&_UIQAFEL_FIELDENUMLINES)},
        {uiQaFieldGetSelection, reinterpret_cast<uiQaHandler>(&_UIQAFGSR_FIELDGETSELRANGE)},
        {uiQaFieldSetSelection, reinterpret_cast<uiQaHandler>(&_UIQAFSSR_FIELDSETSELRANGE)},
    };
    for (const Installed& h : handlers) link.entries.subclass_service(h.service, h.handler, 0);
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API int _UIQAEC_ENUMCHILDREN(uiQaWindowInfo* info, uiQaChildCallback callback, uintptr_t user_data) {
    if (!agent_link().bound || !callback || !info) return 0;
    Located found = view_of(info);
    auto next = next_handler<EnumChildren>(uiQaEnumChildren);
    if (found.view) {
        if (is_built_in_control(found.view)) {
            if (info->item || !shown(found.view)) return 0;
            return enumerate_items(found.context, found.view, callback, user_data);
        }
        if (int answer = enumerate_children(found.context, found.view, callback, user_data)) return answer;
        if (windowless(found.view) || !next) return 0;
        // Then the window's native children that are no views of the toolkit.
        if (info->record) info->native_window = found.view->native_window;
        uiQaChildWrapper others{callback, user_data};
        return next(info, &foreign_child, reinterpret_cast<uintptr_t>(&others));
    }
    uiQaChildWrapper wrapper{callback, user_data};
    return next ? next(info, reinterpret_cast<uiQaChildCallback>(&_UIQACP_CHILDPROC),
                       reinterpret_cast<uintptr_t>(&wrapper))
                : 0;
}

VIEWKIT_API int _UIQACP_CHILDPROC(uiQaWindowInfo* info, uint32_t id, const char* text, uintptr_t wrapper) {
    auto* caller = reinterpret_cast<const uiQaChildWrapper*>(wrapper);
    if (!caller || !caller->callback) return 0;
    if (agent_link().bound) claim(info);
    return caller->callback(info, id, text, caller->user_data);
}

VIEWKIT_API int _UIQAGAP_GETATPOINT(uiQaWindowInfo* info, int32_t x, int32_t y, uiQaWindowInfo* out) {
    if (!agent_link().bound || !info || !out) return 0;
    if (info->ask == uiQaAskNotAtPoint) {
        auto next = next_handler<AtPoint>(uiQaAtPoint);
        return next ? next(info, x, y, out) : 0;
    }
    agent_link().entries.copy_info(info, out);
    if (!claim(out)) return 0;
    Located found = known_view(out->record);
    if (!found.view) return 0;
    win::POINT point{x, y};
    win::ScreenToClient(host_of(found.view), &point);
    uiView* target = found.view;
    if (uiView* hit = windowless_at(found.view, point)) {
        fill_view(found.context, hit, out);
        target = hit;
    }
    item_at_point(found.context, target, point, out);
    return 1;
}

VIEWKIT_API int _UIQAGP_GETPARENT(uiQaWindowInfo* info, uint32_t flags, uiQaWindowInfo* out) {
    if (!agent_link().bound || !info || !out) return 0;
    Located found = view_of(info);
    if (found.view && info->item) {
        if (!holds_item(found.context, found.view, info->item)) return 0;
        agent_link().entries.init_info(out);
        fill_view(found.context, found.view, out);
        return 1;
    }
    if (found.view && windowless(found.view) && found.view->parent) {
        uiView* parent = found.view->parent;
        agent_link().entries.init_info(out);
        win::HWND host = host_of(parent);
        fill(agent_link().entries, host, parent, std::string(toolkit_class_name(parent)), client_rect_of(host), out);
        describe(found.context, parent, out);
        return 1;
    }
    auto next = next_handler<Parent>(uiQaParent);
    int answer = next ? next(info, flags, out) : 0;
    if (answer) claim(out);
    return answer;
}

VIEWKIT_API int _UIQAFGA_FIELDGETATTR(uiQaWindowInfo* info) {
    if (!agent_link().bound || !info) return 0;
    if (Located found = view_of(info); found.view) {
        bool answered = false;
        int bits = class_attributes(found.context, found.view, &answered);
        if (answered) return bits;
        if (windowless(found.view) && toolkit_class_name(found.view) == field_class) return display_only_field;
        if (edit_queries::is_edit(found.view->native_window)) return edit_queries::attributes(found.view->native_window);
    }
    auto next = next_handler<FieldAttributes>(uiQaFieldGetAttributes);
    return next ? next(info) : 0;
}

VIEWKIT_API int _UIQAFEL_FIELDENUMLINES(uiQaWindowInfo* info, uiQaLineCallback callback, uintptr_t user_data,
                                        uint32_t flags) {
    if (!agent_link().bound || !info || !callback) return 0;
    if (Located found = view_of(info); found.view) {
        bool answered = false;
        int bits = class_attributes(found.context, found.view, &answered);
        if (answered) {
            if (bits & uiQaFieldSecure) return 0;
            uiQaFieldRequest request{};
            request.action = uiQaAskText;
            if (!ask_class(found.context, found.view, &request)) return 0;
            std::string text(string_view_of(request.text));
            _UIZUTSTRINGFREECLIENT(found.context, &request.text);
            uint32_t number = 0;
            for (const std::string& line : edit_queries::split_lines(text))
                if (int answer = callback(number++, line.c_str(), user_data)) return answer;
            return 0;
        }
        if (edit_queries::is_edit(found.view->native_window))
            return edit_queries::enumerate_lines(found.view->native_window, callback, user_data);
    }
    auto next = next_handler<FieldLines>(uiQaFieldEnumLines);
    return next ? next(info, callback, user_data, flags) : 0;
}

VIEWKIT_API int _UIQAFGSR_FIELDGETSELRANGE(uiQaWindowInfo* info, uiQaRange* out) {
    if (!agent_link().bound || !info || !out) return 0;
    if (Located found = view_of(info); found.view) {
        uiQaFieldRequest request{};
        request.action = uiQaAskSelection;
        if (ask_class(found.context, found.view, &request)) {
            *out = uiQaRange{0, request.start, 0, request.end};
            return 1;
        }
        if (edit_queries::is_edit(found.view->native_window))
            return edit_queries::get_selection(found.view->native_window, out);
    }
    auto next = next_handler<FieldGetSelection>(uiQaFieldGetSelection);
    return next ? next(info, out) : 0;
}

VIEWKIT_API int _UIQAFSSR_FIELDSETSELRANGE(uiQaWindowInfo* info, const uiQaRange* range) {
    if (!agent_link().bound || !info || !range) return 0;
    if (Located found = view_of(info); found.view) {
        uiQaFieldRequest request{};
        request.action = uiQaAskSetSelection;
        request.start = range->start;
        request.end = range->end;
        if (ask_class(found.context, found.view, &request)) return 1;
        if (edit_queries::is_edit(found.view->native_window))
            return edit_queries::set_selection(found.view->native_window, range);
    }
    auto next = next_handler<FieldSetSelection>(uiQaFieldSetSelection);
    return next ? next(info, range) : 0;
}

VIEWKIT_API void _UIQAVWG(void) {}
