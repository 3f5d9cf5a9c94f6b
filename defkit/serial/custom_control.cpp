// The serialiser of views that host a custom control. The host is reached through its bridge, so saving and
// loading a view need the host loaded; saving and loading a record do not.
#include "bridges.h"
#include "view_class.h"

namespace defkit::serial {
namespace {

using U = kazVbAttrs;

constexpr Key<U> control_keys[] = {
    {"vbxname", NodeKind::String, kazVbFileName, &U::filename},
    {"valprop", NodeKind::Word, kazVbValueProperty, &U::valprop},
    {"isrunmode", NodeKind::Bool, kazVbRunMode, &U::runmode},
};

/// The fields that are saved; the host is asked for them alone.
constexpr uint32_t saved_bits = kazVbFileName | kazVbValueProperty | kazVbRunMode;

}  // namespace

const ViewClass<U> custom_control{.code = kazSerCustomControl, .keys = control_keys, .needs_record = true};

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUUSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    if (int code = save_live_generic(context, view, node, name)) return code;
    Library host = bind_control_host(context);
    if (!host) return toolkit_failed(context, kazSerCustomControl);
    kazVbAttrs attributes{};
    // The host's unset step empties the mask (it can unset nothing); the saved fields are asked for after it.
    host_unset(context, &attributes, host);
    attributes.mask = saved_bits;
    if (host_get(context, view, &attributes, host) != 0) return toolkit_failed(context, kazSerCustomControl);
    int result = save_class_attributes(context, custom_control, attributes, node, name);
    host_free(context, &attributes, host);
    return result;
}
DEFKIT_API int _KAZUUSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerCustomControl;
    return save_class_attributes(context, custom_control, *static_cast<const kazVbAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUULV(yvContext* context, uiView** out, uiView* parent, kazNode* node, const char* name) {
    if (out) *out = nullptr;
    uiViewAttrs generic{};
    if (int code = load_generic(context, colormap_of(context, parent), generic, node, name)) return code;
    kazVbAttrs attributes{};
    int code = load_class_attributes(context, custom_control, attributes, node, name);
    uiView* view = nullptr;
    if (code == 0) {
        Library host = bind_control_host(context);
        view = host ? host_create(context, parent, &generic, &attributes, host) : nullptr;
        if (view && generic.mapped != 0) _UIVWMP(context, view);
    }
    free_class_attributes(context, custom_control, attributes);
    free_generic(context, generic);
    if (code) return code;
    if (!view) return kazSerCustomControl;
    if (out) *out = view;
    return 0;
}
DEFKIT_API int _KAZUULA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerCustomControl;
    return load_class_attributes(context, custom_control, *static_cast<kazVbAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUUFR(yvContext* context, void* attributes) {
    return attributes ? free_class_attributes(context, custom_control, *static_cast<kazVbAttrs*>(attributes)) : 0;
}
