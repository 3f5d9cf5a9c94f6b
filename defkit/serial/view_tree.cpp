// Saving a view with everything below it into a view record, and building views back from such records. Each
// class plugs in through its registry entry; this frame handles what every view has: class name, event names,
// resource name, info tree and sub-views.
#include "event_names.h"
#include "internal.h"

#include <string>

namespace defkit::serial {
namespace {

constexpr uint16_t children_saved = 2;  // child policies whose children belong to the view's resource
constexpr uint16_t children_saved_too = 3;

std::string class_name(yvContext* context, uiView* view) {
    uiVcAttrs attributes{};
    attributes.mask = uiVcName;
    if (_UIVCG(context, _UIVWGC(context, view), &attributes) != uiOk) return {};
    std::string name(text_of(&attributes.name));
    _UIVCF(context, &attributes);
    return name;
}

bool is_private(yvContext* context, uiView* view) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwPrivate;
    return _UIVWG(context, view, &attributes) == uiOk && attributes.private_view;
}

kazClassOps class_ops(yvContext* context, std::string_view name, uint32_t mask, int& status) {
    kazClassOps ops{};
    ops.mask = mask;
    std::string text(name);
    uiString key{text.data(), uiLengthMeasured, 0};
    status = _KAZUCSG(context, &key, &ops);
    return ops;
}

int save_names(yvContext* context, uiView* view, kazNode* record) {
    char procedure[kazResourceNameSize];
    char argument[kazResourceNameSize];
    if (view_event_names(context, view, procedure, argument) != 0) return kazSerViewTree;
    if (procedure[0] && !_KAZNSC(context, record, "eventprocname", procedure)) return kazSerViewTree;
    if (argument[0] && !_KAZNSC(context, record, "eventargname", argument)) return kazSerViewTree;
    char name[kazResourceNameSize];
    _KAZUVGN(context, view, name);
    if (name[0] && !_KAZNSC(context, record, "name", name)) return kazSerViewTree;
    if (kazNode* info = _KAZUVGI(context, view))
        if (int code = _KAZNCP(context, record, "info", info, nullptr)) return code;
    return 0;
}

int save_children(yvContext* context, uiView* view, kazNode* record) {
    uiVcAttrs attributes{};
    attributes.mask = uiVcContainment;
    if (_UIVCG(context, _UIVWGC(context, view), &attributes) != uiOk) return toolkit_failed(context, kazSerViewTree);
    uint16_t policy = attributes.containment;
    _UIVCF(context, &attributes);
    if ((policy != children_saved && policy != children_saved_too) || !_UIVWGZ(context, view)) return 0;
    kazNode* list = _KAZNCL(context, record, "subviews");
    if (!list) return kazSerViewTree;
    for (uiView* child = _UIVWGZ(context, view); child; child = _UIVWGA(context, child)) {
        if (is_private(context, child)) continue;
        if (int code = _KAZUVSV(context, child, list, "@tail")) return code;
    }
    return 0;
}

/// Reads a name key into a 34-byte buffer, cut to 33 characters; false when absent.
bool read_name(yvContext* context, kazNode* record, const char* key, ResourceName& name) {
    yvString text{};
    if (_KAZNGCS(context, record, key, &text) != 0) return false;
    name = make_name(text.text);
    _KAZCFR(context, text.text);
    return true;
}

int fill_events(yvContext* context, uiView* view, kazNode* record) {
    ResourceName procedure{};
    if (!read_name(context, record, "eventprocname", procedure)) return 0;
    ResourceName argument{};
    read_name(context, record, "eventargname", argument);
    uiEventCallback callback = event_procedure(context, view_of(procedure));
    uintptr_t value = event_argument(context, view_of(argument));
    if (_KAZUVSE(context, view, 0, callback, value) != 0) return kazSerViewTree;
    remember_event_names(context, procedure.data(), argument.data());
    return 0;
}

int fill_info(yvContext* context, uiView* view, kazNode* record) {
    kazNode* info = _KAZNFD(context, record, "info");
    if (!info) return 0;
    kazNode* copy = _KAZNCR(context);
    if (!copy) return kazNoMemory;
    if (int code = _KAZNCP(context, copy, nullptr, info, nullptr)) {
        _KAZNDY(context, copy, nullptr);
        return code;
    }
    return _KAZUVSI(context, view, copy, nullptr);
}

int fill_children(yvContext* context, uiView* view, kazNode* record) {
    kazNode* list = _KAZNFD(context, record, "subviews");
    if (!list) return 0;
    for (kazNode* element = _KAZNFD(context, list, "@first"); element; element = _KAZNFD(context, element, "@next")) {
        uiView* child = nullptr;
        int code = _KAZUVLD(context, &child, view, element, nullptr);
        if (code != 0 && code != kazSerNoClass) return kazSerViewTree;
    }
    return 0;
}

/// Forgets a view that a failed load made, and everything below it, then destroys it.
void discard_view(yvContext* context, uiView* view) {
    _KAZUVDP(context, view);
    _UIVWD(context, view);
}

}  // namespace

int fill_view(yvContext* context, uiView* view, kazNode* node, const char* path) {
    kazNode* record = _KAZNFD(context, node, path);
    if (!record) return kazSerViewTree;
    if (int code = fill_events(context, view, record)) return code;
    ResourceName name{};
    if (read_name(context, record, "name", name)) {
        _KAZUVSN(context, view, name.data());
        resolve_scrollee(context, name.data(), view);
    }
    if (int code = fill_info(context, view, record)) return code;
    if (int code = fill_children(context, view, record)) return code;
    // A plain view of the toolkit's (a window's default content view) has no class, so no fix-up either.
    uiViewClass* view_class = _UIVWGC(context, view);
    if (!view_class) return 0;
    uiVcAttrs attributes{};
    attributes.mask = uiVcName;
    if (_UIVCG(context, view_class, &attributes) != uiOk) return toolkit_failed(context, kazSerViewTree);
    std::string type(text_of(&attributes.name));
    _UIVCF(context, &attributes);
    ClassEntry* entry = find_class(context, type);
    if (!entry) fail(context, kazSerNoClass);  // as the class lookup reports it
    if (!entry || !entry->ops.load_fix_up) return 0;
    return entry->ops.load_fix_up(context, view, record, nullptr);
}

int defer_scrollee(yvContext* context, uiView* scroll_bar, const char* name) {
    SerState* ser = ser_state(context);
    if (!ser) return 1;
    ResourceName text = make_name(name);
    try {
        ser->pending_scrollees[name_hash(view_of(text)) % 17].push_front(PendingScrollee{text, scroll_bar});
    } catch (const std::bad_alloc&) {
        return fail(context, kazNoMemory);
    }
    return 0;
}

void resolve_scrollee(yvContext* context, const char* name, uiView* view) {
    SerState* ser = ser_state(context);
    if (!ser) return;
    ResourceName text = make_name(name);
    ser->pending_scrollees[name_hash(view_of(text)) % 17].remove_if([&](const PendingScrollee& pending) {
        if (pending.name != text) return false;
        uiSbAttrs attributes{};
        attributes.mask = uiSbScrollee;
        attributes.scrollee = view;
        _UISBS(context, pending.scroll_bar, &attributes);
        return true;
    });
}

void forget_scrollee(yvContext* context, uiView* scroll_bar) {
    SerState* ser = ser_state(context);
    if (!ser) return;
    for (auto& bucket : ser->pending_scrollees)
        bucket.remove_if([&](const PendingScrollee& pending) { return pending.scroll_bar == scroll_bar; });
}

}  // namespace defkit::serial

using namespace defkit;
using namespace defkit::serial;

DEFKIT_API int _KAZUVSV(yvContext* context, uiView* view, kazNode* node, const char* path) {
    kazNode* record = _KAZNCT(context, node, path);
    if (!record || !view) return kazSerViewTree;
    if (int code = save_names(context, view, record)) return code;
    std::string type = class_name(context, view);
    if (type.empty()) return toolkit_failed(context, kazSerViewTree);
    if (!_KAZNSC(context, record, "type", type.c_str())) return kazSerViewTree;
    int status = 0;
    kazClassOps ops = class_ops(context, type, kazOpSaveView, status);
    if (status != 0 || !ops.save_view) return kazSerViewTree;
    if (int code = ops.save_view(context, view, record, nullptr)) return code;
    return save_children(context, view, record);
}

DEFKIT_API int _KAZUVLD(yvContext* context, uiView** out, uiView* parent, kazNode* node, const char* path) {
    if (out) *out = nullptr;
    kazNode* record = _KAZNFD(context, node, path);
    if (!record) return kazSerViewTree;
    yvString type{};
    if (_KAZNGCS(context, record, "type", &type) != 0) return kazSerViewTree;
    std::string name(type.text, type.length);
    _KAZCFR(context, type.text);
    int status = 0;
    kazClassOps ops = class_ops(context, name, kazOpLoadView, status);
    if (status != 0) return status;
    if (!ops.load_view) return 0;
    uiView* view = nullptr;
    if (int code = ops.load_view(context, &view, parent, record, nullptr)) return code;
    if (!view) return kazSerViewTree;
    if (int code = fill_view(context, view, record, nullptr)) {
        discard_view(context, view);
        return code;
    }
    if (out) *out = view;
    return 0;
}
