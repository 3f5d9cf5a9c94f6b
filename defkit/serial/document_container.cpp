// The document-container serialisers: the container view, the property record of a container object with
// its container views, and the tenant record of one embedded object. The library is reached through its
// bridge; records are saved and loaded without it.
#include "bridges.h"
#include "counted_list.h"
#include "view_class.h"

namespace defkit::serial {
namespace {

using Y = kazDcAttrs;
using Item = kazDcMenuItem;
using Tenant = kazDcTenant;

constexpr Key<Y> container_keys[] = {
    {"activationstyle", NodeKind::U16, kazDcActivationStyle, &Y::activationstyle},
    {"resizestyle", NodeKind::U16, kazDcResizeStyle, &Y::resizestyle},
    {"tenanttypes", NodeKind::U16, kazDcTenantTypes, &Y::tenanttypes},
    {"showpopup", NodeKind::Bool, kazDcShowPopup, &Y::showpopup},
    {"hostappname", NodeKind::String, kazDcHostAppName, &Y::hostappname},
    {"clientdocname", NodeKind::String, kazDcClientDocName, &Y::clientdocname},
    {"showtenanttype", NodeKind::Bool, kazDcShowTenantType, &Y::showtenanttype},
    {"doinplace", NodeKind::Bool, kazDcDoInPlace, &Y::doinplace},
    {"doinout", NodeKind::Bool, kazDcDoInOut, &Y::doinout},
    {"deactivationstyle", NodeKind::U16, kazDcDeactivationStyle, &Y::deactivationstyle},
    {"inplacestyle", NodeKind::U16, kazDcInPlaceStyle, &Y::inplacestyle},
    {"aspect", NodeKind::U16, kazDcAspect, &Y::aspect},
};

constexpr Key<Item> item_keys[] = {
    {"type", NodeKind::SignedWord, kazDcItemType, &Item::type},
    {"id", NodeKind::U16, kazDcItemId, &Item::id},
    {"hidden", NodeKind::Bool, kazDcItemHidden, &Item::hidden},
    {"enabled", NodeKind::Bool, kazDcItemEnabled, &Item::enabled},
};

constexpr Key<Tenant> tenant_keys[] = {
    {"tenanttype", NodeKind::U16, kazDcTenantType, &Tenant::tenanttype},
    {"classname", NodeKind::String, kazDcTenantClassName, &Tenant::classname},
    {"filename", NodeKind::String, kazDcTenantFileName, &Tenant::filename},
    {"aspect", NodeKind::U16, kazDcTenantAspect, &Tenant::aspect},
    {"reload", NodeKind::Bool, kazDcTenantReload, &Tenant::reload},
    {"editable", NodeKind::Bool, kazDcTenantEditable, &Tenant::editable},
    {"wd", NodeKind::MeasureH, kazDcTenantSize, &Tenant::wd},
    {"ht", NodeKind::MeasureV, kazDcTenantSize, &Tenant::ht},
};

/// Everything the library may report; its unset step leaves what it can give.
constexpr uint32_t container_bits = 0x7FFE;
constexpr uint32_t property_bits = kazDcPropViews | kazDcPropUpdateTitle;
constexpr const char* list_tail = "@tail";

int save_menu_items(yvContext* context, const Y& a, kazNode* record, int code) {
    if (!_KAZNSUW(context, record, "mitemcnt", a.nmenuitems)) return code;
    kazNode* list = _KAZNCL(context, record, "mitemarr");
    if (!list) return code;
    for (uint16_t i = 0; i < a.nmenuitems; ++i) {
        kazNode* item = a.menuitems ? _KAZNCT(context, list, list_tail) : nullptr;
        if (!item) return code;
        if (save_keys<Item>(Walk{context, nullptr, code}, item_keys, a.menuitems[i], item)) return code;
    }
    return 0;
}

/// The rows in their order, with the two counted lists where they stand among them: after "showpopup" the menu
/// items, after "showtenanttype" the class names.
int save_container(yvContext* context, const Y& a, kazNode* record, int code) {
    const std::span<const Key<Y>> rows = container_keys;
    const Walk walk{context, nullptr, code};
    if (int failed = save_keys<Y>(walk, rows.subspan(0, 4), a, record)) return failed;
    if (a.mask & kazDcMenuItems)
        if (int failed = save_menu_items(context, a, record, code)) return failed;
    if (int failed = save_keys<Y>(walk, rows.subspan(4, 3), a, record)) return failed;
    if (a.mask & kazDcClasses)
        if (int failed = save_text_list(context, record, "classcnt", "classarr", a.nclasses, a.classes, code))
            return failed;
    return save_keys<Y>(walk, rows.subspan(7), a, record);
}

/// Reads at most "mitemcnt" items, the count becoming the number of elements walked.
int load_menu_items(yvContext* context, Y& a, kazNode* record, int code) {
    uint16_t wanted = 0;
    if (_KAZNGUW(context, record, "mitemcnt", &wanted) != 0) return 0;
    auto* items = wanted ? static_cast<Item*>(_KAZCAL(context, sizeof(Item) * wanted)) : nullptr;
    if (wanted && !items) {
        fail(context, kazNoMemory);
        return code;
    }
    uint16_t walked = 0;
    kazNode* list = _KAZNFD(context, record, "mitemarr");
    for (kazNode* element = list ? _KAZNFD(context, list, "@first") : nullptr; element && walked < wanted;
         element = _KAZNFD(context, element, "@next")) {
        items[walked] = Item{};
        load_keys<Item>(Walk{context, nullptr, code}, item_keys, items[walked], element);
        ++walked;
    }
    a.nmenuitems = walked;
    a.menuitems = items;
    a.mask |= kazDcMenuItems;
    return 0;
}

int load_container_parts(yvContext* context, Y& a, kazNode* record, int code) {
    if (int failed = load_menu_items(context, a, record, code)) return failed;
    switch (load_text_list(context, record, "classcnt", "classarr", a.nclasses, a.classes)) {
        case ListLoad::NoMemory:
            return code;
        case ListLoad::Loaded:
            a.mask |= kazDcClasses;
            break;
        case ListLoad::Absent: {
            // A count of 0 is a list all the same: no class names.
            uint16_t stored = 0;
            if (_KAZNGUW(context, record, "classcnt", &stored) == 0) {
                a.nclasses = 0;
                a.classes = nullptr;
                a.mask |= kazDcClasses;
            }
            break;
        }
    }
    return 0;
}

int free_container_parts(yvContext* context, Y& a) {
    int result = 0;
    if ((a.mask & kazDcMenuItems) && a.menuitems) result = _KAZCFR(context, a.menuitems);
    a.menuitems = nullptr;
    a.nmenuitems = 0;
    if (a.mask & kazDcClasses) result = free_text_list(context, a.nclasses, a.classes);
    return result;
}

}  // namespace

const ViewClass<Y> container{.code = kazSerDocument,
                             .keys = container_keys,
                             .save_parts = save_container,
                             .load_parts = load_container_parts,
                             .free_parts = free_container_parts,
                             .parts_write_rows = true,
                             .needs_record = true};

const ViewClass<Tenant> tenant{.code = kazSerDocument, .keys = tenant_keys, .needs_record = true};

namespace {

/// The "attrs" record below node.name, found or made; null when neither works.
kazNode* attrs_record(yvContext* context, kazNode* node, const char* name) {
    kazNode* record = _KAZNFD(context, node, name);
    if (!record) record = _KAZNCT(context, node, name);
    kazNode* attrs = record ? _KAZNFD(context, record, class_record) : nullptr;
    if (record && !attrs) attrs = _KAZNCT(context, record, class_record);
    return attrs;
}

int save_properties(yvContext* context, const kazDcProps& properties, kazNode* node, const char* name) {
    kazNode* attrs = attrs_record(context, node, name);
    if (!attrs) return kazSerDocument;
    if (properties.mask & kazDcPropViews) {
        if (!_KAZNSUW(context, attrs, "itemcnt", properties.nviews)) return kazSerDocument;
        kazNode* list = _KAZNCL(context, attrs, "itemarr");
        if (!list) return kazSerDocument;
        // Each view record is one new element: the element is made first, as the save finds its record twice.
        for (uint16_t i = 0; i < properties.nviews; ++i) {
            kazNode* element = properties.views ? _KAZNCT(context, list, list_tail) : nullptr;
            if (!element || _KAZUYSV(context, properties.views[i], element, nullptr) != 0) return kazSerDocument;
        }
    }
    if (properties.mask & kazDcPropUpdateTitle) {
        yvString title{const_cast<char*>(properties.updatetitle.text),
                       static_cast<uint16_t>(text_of(&properties.updatetitle).size()), properties.updatetitle.charset};
        if (!_KAZNSS(context, attrs, "updatetitle", &title)) return kazSerDocument;
    }
    return 0;
}

int load_properties(yvContext* context, kazDcProps& properties, kazNode* node, const char* name) {
    kazNode* record = _KAZNFD(context, node, name);
    kazNode* attrs = record ? _KAZNFD(context, record, class_record) : nullptr;
    if (!attrs) return kazSerDocument;
    properties.mask = 0;
    uint16_t wanted = 0;
    if (_KAZNGUW(context, attrs, "itemcnt", &wanted) == 0) {
        auto* views = wanted ? static_cast<uiView**>(_KAZCAL(context, sizeof(uiView*) * wanted)) : nullptr;
        if (wanted && !views) {
            fail(context, kazNoMemory);
            return kazSerDocument;
        }
        uint16_t made = 0;
        kazNode* list = _KAZNFD(context, attrs, "itemarr");
        for (kazNode* element = list ? _KAZNFD(context, list, "@first") : nullptr; element && made < wanted;
             element = _KAZNFD(context, element, "@next")) {
            if (_KAZUYLV(context, &views[made], nullptr, element, nullptr) != 0) break;
            ++made;
        }
        properties.nviews = made;
        properties.views = views;
        properties.mask |= kazDcPropViews;
    }
    Walk walk{context, nullptr, kazSerDocument};
    bool no_memory = false;
    if (detail::read_text(walk, attrs, "updatetitle", NodeKind::String, properties.updatetitle, no_memory))
        properties.mask |= kazDcPropUpdateTitle;
    return no_memory ? kazSerDocument : 0;
}

int free_properties(yvContext* context, kazDcProps& properties) {
    int result = 0;
    if ((properties.mask & kazDcPropViews) && properties.views) result = _KAZCFR(context, properties.views);
    properties.views = nullptr;
    properties.nviews = 0;
    if ((properties.mask & kazDcPropUpdateTitle) && properties.updatetitle.text)
        result = _KAZCFR(context, const_cast<char*>(properties.updatetitle.text));
    properties.updatetitle = uiString{};
    return result;
}

}  // namespace

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUYSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    if (int code = save_live_generic(context, view, node, name)) return code;
    Library library = bind_document_library(context);
    if (!library) return kazSerDocument;
    kazDcAttrs attributes{};
    attributes.mask = container_bits;
    container_unset(context, &attributes, library);
    if (container_get(context, view, &attributes, library) != 0) return toolkit_failed(context, kazSerDocument);
    int result = save_class_attributes(context, container, attributes, node, name);
    container_free(context, &attributes, library);
    return result;
}
DEFKIT_API int _KAZUYSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerDocument;
    return save_class_attributes(context, container, *static_cast<const kazDcAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUYLV(yvContext* context, uiView** out, uiView* parent, kazNode* node, const char* name) {
    if (out) *out = nullptr;
    uiViewAttrs generic{};
    if (int code = load_generic(context, colormap_of(context, parent), generic, node, name)) return code;
    kazDcAttrs attributes{};
    int code = load_class_attributes(context, container, attributes, node, name);
    uiView* view = nullptr;
    if (code == 0) {
        Library library = bind_document_library(context);
        view = library ? container_create(context, parent, &generic, &attributes, library) : nullptr;
        if (view && generic.mapped != 0) _UIVWMP(context, view);
    }
    free_class_attributes(context, container, attributes);
    free_generic(context, generic);
    if (code) return code;
    if (!view) return kazSerDocument;
    if (out) *out = view;
    return 0;
}
DEFKIT_API int _KAZUYLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerDocument;
    return load_class_attributes(context, container, *static_cast<kazDcAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUYFA(yvContext* context, void* attributes) {
    return attributes ? free_class_attributes(context, container, *static_cast<kazDcAttrs*>(attributes)) : 0;
}

DEFKIT_API int _KAZUYSQ(yvContext* context, uiColormap*, kazDcProps* properties, kazNode* node, const char* name) {
    return properties ? save_properties(context, *properties, node, name) : kazSerDocument;
}
DEFKIT_API int _KAZUYSP(yvContext* context, uintptr_t object, kazNode* node, const char* name) {
    Library library = bind_document_library(context);
    if (!library) return kazSerDocument;
    kazDcProps properties{};
    properties.mask = property_bits;
    if (container_get_properties(context, object, &properties, library) != 0)
        return toolkit_failed(context, kazSerDocument);
    int result = save_properties(context, properties, node, name);
    container_free_properties(context, &properties, library);
    return result;
}
DEFKIT_API int _KAZUYLQ(yvContext* context, uiColormap*, kazDcProps* properties, kazNode* node, const char* name) {
    return properties ? load_properties(context, *properties, node, name) : kazSerDocument;
}
DEFKIT_API int _KAZUYLP(yvContext* context, uintptr_t object, uint32_t, kazNode* node, const char* name) {
    kazDcProps properties{};
    int code = load_properties(context, properties, node, name);
    Library library = code == 0 ? bind_document_library(context) : 0;
    if (code == 0 && !library) code = kazSerDocument;
    if (code == 0 && container_apply_properties(context, &properties, object, library) != 0) code = kazSerDocument;
    free_properties(context, properties);
    return code;
}
DEFKIT_API int _KAZUYFP(yvContext* context, kazDcProps* properties) {
    return properties ? free_properties(context, *properties) : 0;
}

DEFKIT_API int _KAZUYST(yvContext* context, uiColormap*, kazDcTenant* record, kazNode* node, const char* name) {
    return record ? save_class_attributes(context, tenant, *record, node, name) : kazSerDocument;
}
DEFKIT_API int _KAZUYLT(yvContext* context, uiColormap*, kazDcTenant* record, kazNode* node, const char* name) {
    return record ? load_class_attributes(context, tenant, *record, node, name) : kazSerDocument;
}
DEFKIT_API int _KAZUYFT(yvContext* context, kazDcTenant* record) {
    return record ? free_class_attributes(context, tenant, *record) : 0;
}
