// The scroll-bar and scroll-box serialisers. A scroll bar names the view it scrolls by that view's resource
// name and is bound to it when loaded, or as soon as a view of that name is loaded later. A scroll box keeps
// its content view in the record "content" beside "attrs".
#include "view_class.h"

#include <cstring>
#include <string>

namespace defkit::serial {
namespace {

using S = uiSbAttrs;
using Z = uiSxAttrs;

constexpr Key<S> scroll_bar_keys[] = {
    {"thumbvalue", NodeKind::S16, uiSbThumbValue, &S::thumbvalue},
    {"thumbsize", NodeKind::U16, uiSbThumbSize, &S::thumbsize},
    {"minimum", NodeKind::S16, uiSbRange, &S::minimum},
    {"maximum", NodeKind::S16, uiSbRange, &S::maximum},
    {"horizontal", NodeKind::Bool, uiSbHorizontal, &S::horizontal},
    {"reversedir", NodeKind::Bool, uiSbReverseDir, &S::reversedir},
    {"lineincrement", NodeKind::U16, uiSbLineIncrement, &S::lineincrement},
    {"pageincrement", NodeKind::U16, uiSbPageIncrement, &S::pageincrement},
};

constexpr const char* scrollee_key = "scrollee";

/// The scrollee is written by its resource name, and only when it has one.
int save_scrollee(yvContext* context, const S& a, kazNode* record, int code) {
    if (!(a.mask & uiSbScrollee) || !a.scrollee) return 0;
    char name[kazResourceNameSize];
    _KAZUVGN(context, a.scrollee, name);
    if (name[0] && !_KAZNSC(context, record, scrollee_key, name)) return code;
    return 0;
}

constexpr Key<Z> scroll_box_keys[] = {
    {"vsatype", NodeKind::EnumWord, uiSxVerticalBar, &Z::vsatype},
    {"hsatype", NodeKind::EnumWord, uiSxHorizontalBar, &Z::hsatype},
    {"hlabel", NodeKind::String, uiSxHorizontalLabel, &Z::hlabel, 0,
     [](const Z& a) { return a.hlabel.text != nullptr; }},
    {"vlabel", NodeKind::String, uiSxVerticalLabel, &Z::vlabel, 0, [](const Z& a) { return a.vlabel.text != nullptr; }},
    {"contentwd", NodeKind::MeasureH, uiSxContentSize, &Z::contentwd},
    {"contentht", NodeKind::MeasureV, uiSxContentSize, &Z::contentht},
};

constexpr const char* content_class_key = "contentclass";
constexpr const char* content_key = "content";
constexpr uint16_t area_is_view = 3;  // a window's scroll area holding a view of a given class

/// Forgets a view whose load failed after it was made, with what is below it, and destroys it.
void discard(yvContext* context, uiView* view) {
    _KAZUVDP(context, view);
    _UIVWD(context, view);
}

/// The places a scroll bar's scrollee is looked for: the content of the parent's window, then its scroll
/// areas that hold views.
int scrollee_scopes(yvContext* context, uiView* parent, uiView* (&scopes)[3]) {
    uiWindow* window = parent ? _UIVWGW(context, parent) : nullptr;
    if (!window) return 0;
    int count = 0;
    scopes[count++] = _UIWNGC(context, window);
    uiWindowAttrs areas{};
    areas.mask = uiWnVerticalScrollType | uiWnHorizontalScrollType;
    if (_UIWNG(context, window, &areas) == uiOk) {
        if ((areas.mask & uiWnHorizontalScrollType) && areas.hsatype == area_is_view)
            scopes[count++] = _UIWNGH(context, window);
        if ((areas.mask & uiWnVerticalScrollType) && areas.vsatype == area_is_view)
            scopes[count++] = _UIWNGV(context, window);
        _UIWNF(context, &areas);
    }
    return count;
}

/// Binds a loaded scroll bar to the view its record names, or leaves it waiting for that view: 0 or 2318.
int bind_scrollee(yvContext* context, uiView* bar, uiView* parent, kazNode* node, const char* name) {
    kazNode* record = _KAZNFD(context, node, name);
    yvString text{};
    if (!record || _KAZNGCS(context, record, "attrs.scrollee", &text) != 0) return 0;
    ResourceName scrollee = make_name(text.text);
    _KAZCFR(context, text.text);
    uiView* scopes[3] = {};
    int count = scrollee_scopes(context, parent, scopes);
    for (int i = 0; i < count; ++i) {
        uiView* found = scopes[i] ? _KAZUVF(context, scopes[i], scrollee.data()) : nullptr;
        if (!found) continue;
        uiSbAttrs binding{};
        binding.mask = uiSbScrollee;
        binding.scrollee = found;
        if (_UISBS(context, bar, &binding) != uiOk) return toolkit_failed(context, kazSerScrollBar);
        return 0;
    }
    return defer_scrollee(context, bar, scrollee.data()) == 0 ? 0 : kazSerScrollBar;
}

}  // namespace

const ViewClass<S> scroll_bar{.code = kazSerScrollBar,
                              .keys = scroll_bar_keys,
                              .all_bits = 0xFF,
                              .reduce = _UISBU,
                              .get = _UISBG,
                              .release = _UISBF,
                              .create = _UISBC,
                              .save_parts = save_scrollee};

const ViewClass<Z> scroll_box{
    .code = kazSerScrollBox,
    .keys = scroll_box_keys,
    .all_bits = uiSxVerticalBar | uiSxHorizontalBar | uiSxContentSize | uiSxHorizontalLabel | uiSxVerticalLabel,
    .reduce = _UISXU,
    .get = _UISXG,
    .release = _UISXF,
    .create = _UISXC};

namespace {

kazClassOps content_ops(yvContext* context, const char* class_name, uint32_t mask, int& status) {
    kazClassOps ops{};
    ops.mask = mask;
    uiString key{class_name, uiLengthMeasured, 0};
    status = _KAZUCSG(context, &key, &ops);
    return ops;
}

/// Writes the content's class and its two records, when the content's class has a serialiser.
int save_content(yvContext* context, uiColormap* colormap, const Z& a, kazNode* record) {
    if (!(a.mask & uiSxContent) || !a.content_class || !a.content_generic || !a.content_attributes) return 0;
    uiString class_name{};
    if (_KAZUVCN(context, a.content_class, &class_name) != 0) return kazSerScrollBox;
    int status = 0;
    kazClassOps ops = content_ops(context, class_name.text, kazOpSaveAttrs, status);
    int result = 0;
    if (status == 0 && ops.save_attributes) {
        if (!_KAZNSC(context, record, content_class_key, class_name.text) ||
            _KAZUGSA(context, colormap, a.content_generic, record, content_key) != 0 ||
            ops.save_attributes(context, colormap, a.content_attributes, record, content_key) != 0)
            result = kazSerScrollBox;
    }
    _KAZCFR(context, const_cast<char*>(class_name.text));
    return result;
}

int save_box_attributes(yvContext* context, uiColormap* colormap, const Z& a, kazNode* node, const char* name) {
    if (int code = save_class_attributes(context, scroll_box, a, node, name)) return code;
    return save_content(context, colormap, a, _KAZNFD(context, node, name));
}

void free_content(yvContext* context, Z& a) {
    if (!(a.mask & uiSxContent)) return;
    if (a.content_generic) {
        _KAZUGFR(context, a.content_generic);
        _KAZCFR(context, a.content_generic);
    }
    if (a.content_attributes) {
        if (a.content_class) _KAZUVWFR(context, a.content_class, a.content_attributes);
        _KAZCFR(context, a.content_attributes);
    }
    a.content_class = nullptr;
    a.content_generic = nullptr;
    a.content_attributes = nullptr;
    a.mask &= ~uint32_t(uiSxContent);
}

/// Reads the content's class and records, for a class the toolkit and the registry know: 0 or 2315.
int load_content(yvContext* context, uiColormap* colormap, Z& a, kazNode* record) {
    yvString class_text{};
    kazNode* content = _KAZNFD(context, record, content_key);
    if (!content || _KAZNGCS(context, record, content_class_key, &class_text) != 0) return 0;
    std::string class_name(class_text.text, class_text.length);
    _KAZCFR(context, class_text.text);
    uiString key{class_name.c_str(), uiLengthMeasured, 0};
    uiViewClass* content_class = _UIVCFD(context, &key);
    if (!content_class) return kazSerScrollBox;
    int status = 0;
    kazClassOps ops = content_ops(context, class_name.c_str(), kazOpLoadAttrs | kazOpRecordSize, status);
    if (status != 0 || !ops.load_attributes) return 0;
    auto* generic = static_cast<uiViewAttrs*>(_KAZCAL(context, sizeof(uiViewAttrs)));
    void* attributes = ops.record_size ? _KAZCAL(context, ops.record_size) : nullptr;
    a.mask |= uiSxContent;
    a.content_class = content_class;
    a.content_generic = generic;
    a.content_attributes = attributes;
    if (!generic || (ops.record_size && !attributes)) {
        free_content(context, a);
        fail(context, kazNoMemory);
        return kazSerScrollBox;
    }
    *generic = uiViewAttrs{};
    if (attributes) std::memset(attributes, 0, ops.record_size);
    if (_KAZUGLA(context, colormap, generic, content, nullptr) != 0 ||
        (attributes && ops.load_attributes(context, colormap, attributes, content, nullptr) != 0)) {
        free_content(context, a);
        return kazSerScrollBox;
    }
    return 0;
}

int load_box_attributes(yvContext* context, uiColormap* colormap, Z& a, kazNode* node, const char* name) {
    if (int code = load_class_attributes(context, scroll_box, a, node, name)) return code;
    kazNode* record = _KAZNFD(context, node, name);
    if (!_KAZNFD(context, record, class_record)) return 0;
    return load_content(context, colormap, a, record);
}

int free_box_attributes(yvContext* context, Z& a) {
    int result = free_class_attributes(context, scroll_box, a);
    free_content(context, a);
    return result;
}

}  // namespace

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUSSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_class_view(context, scroll_bar, view, node, name);
}
DEFKIT_API int _KAZUSSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerScrollBar;
    return save_class_attributes(context, scroll_bar, *static_cast<const uiSbAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUSLV(yvContext* context, uiView** out, uiView* parent, kazNode* node, const char* name) {
    uiView* bar = nullptr;
    if (out) *out = nullptr;
    if (int code = load_class_view(context, scroll_bar, &bar, parent, node, name)) return code;
    if (int code = bind_scrollee(context, bar, parent, node, name)) {
        discard(context, bar);
        return code;
    }
    if (out) *out = bar;
    return 0;
}
DEFKIT_API int _KAZUSLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerScrollBar;
    return load_class_attributes(context, scroll_bar, *static_cast<uiSbAttrs*>(attributes), node, name);
}

DEFKIT_API int _KAZUZSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    kazNode* record = _KAZNFD(context, node, name);
    if (!record) record = _KAZNCT(context, node, name);
    if (!record || !view) return kazSerScrollBox;
    if (int code = _KAZUGSV(context, view, node, name)) return code;
    uiSxAttrs attributes{};
    attributes.mask = scroll_box.all_bits;
    _UISXU(context, &attributes);
    if (_UISXG(context, view, &attributes) != uiOk) return toolkit_failed(context, kazSerScrollBox);
    int code = save_box_attributes(context, colormap_of(context, view), attributes, record, nullptr);
    _UISXF(context, &attributes);
    if (code) return code;
    uiView* content = _UISXGC(context, view);
    uiString class_name{};
    if (!content || _KAZUVCN(context, _UIVWGC(context, content), &class_name) != 0) return kazSerScrollBox;
    kazNode* written = _KAZNSC(context, record, content_class_key, class_name.text);
    _KAZCFR(context, const_cast<char*>(class_name.text));
    if (!written) return kazSerScrollBox;
    return _KAZUVSV(context, content, record, content_key);
}
DEFKIT_API int _KAZUZSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerScrollBox;
    return save_box_attributes(context, colormap, *static_cast<const uiSxAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUZLV(yvContext* context, uiView** out, uiView* parent, kazNode* node, const char* name) {
    if (out) *out = nullptr;
    kazNode* record = _KAZNFD(context, node, name);
    if (!record) return kazSerScrollBox;
    uiColormap* colormap = colormap_of(context, parent);
    uiViewAttrs generic{};
    if (int code = load_generic(context, colormap, generic, node, name)) return code;
    uiSxAttrs attributes{};
    if (int code = load_box_attributes(context, colormap, attributes, node, name)) {
        free_box_attributes(context, attributes);
        free_generic(context, generic);
        return code;
    }
    uiView* box = _UISXC(context, parent, &generic, &attributes);
    uint16_t mapped = generic.mapped;
    free_box_attributes(context, attributes);
    free_generic(context, generic);
    if (!box) return toolkit_failed(context, kazSerScrollBox);
    if (mapped == 1) _UIVWMP(context, box);
    if (_KAZNFD(context, record, content_key)) {
        if (int code = fill_view(context, _UISXGC(context, box), record, content_key)) {
            discard(context, box);
            return code;
        }
    }
    if (out) *out = box;
    return 0;
}
DEFKIT_API int _KAZUZLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerScrollBox;
    return load_box_attributes(context, colormap, *static_cast<uiSxAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUZFR(yvContext* context, void* attributes) {
    return attributes ? free_box_attributes(context, *static_cast<uiSxAttrs*>(attributes)) : 0;
}
