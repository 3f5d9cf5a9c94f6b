// The application's registry of view classes, and classes that clients make at run time.
#include <algorithm>

#include "app.h"
#include "objects.h"
#include "strings.h"

namespace viewkit {
namespace {

// A class made without a containment of its own gets this value. It is not 0, the one value for
// which create_generic refuses to put views inside a view of the class.
constexpr uint16_t client_containment = 3;

// Takes only the pointer out of the list: the record is neither released nor freed. False means it
// was not listed, which _SSUIVCUNREGISTER reports and _UIVCD ignores.
bool remove_registration(App* app, uiViewClass* view_class) {
    auto found = std::find(app->classes.begin(), app->classes.end(), view_class);
    if (found == app->classes.end()) return false;
    app->classes.erase(found);
    return true;
}

// The name's text is a heap block of its own, reachable only through the record, so it has to go
// first.
void free_client_class(yvContext* context, uiViewClass* view_class) {
    _UIZUTSTRINGFREEINTERNAL(context, &view_class->name);
    heap_delete(context, view_class);
}

}  // namespace

void release_classes(yvContext* context) {
    App* app = app_of(context);
    if (!app) return;
    std::vector<uiViewClass*> classes;
    // The list is emptied before any release callback runs, so a callback that registers or
    // removes a class changes app->classes and not the vector being walked.
    classes.swap(app->classes);
    for (uiViewClass* view_class : classes) {
        // Unlike in _UIVCD, a nonzero code does not keep the class alive here.
        if (view_class->release) view_class->release(context, view_class);
        // A registered record without the built-in flag is freed here, so it must come from the
        // context's heap.
        if (!(view_class->flags & uiClassBuiltIn)) free_client_class(context, view_class);
    }
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiStatus _UIVCRG(yvContext* context, uiViewClass* view_class) {
    App* app = app_of(context);
    if (!app || !view_class) return uiMissing;
    // Compares addresses, not names: registering the same record again changes nothing, while two
    // records may share a name.
    if (std::find(app->classes.begin(), app->classes.end(), view_class) != app->classes.end()) return uiOk;
    // Newest first, so _UIVCFD prefers later classes: after A and then B are registered under one
    // name, the list is B, A and the search returns B.
    app->classes.insert(app->classes.begin(), view_class);
    return uiOk;
}

VIEWKIT_API uiStatus _SSUIVCUNREGISTER(yvContext* context, uiViewClass* view_class) {
    App* app = app_of(context);
    if (!app || !view_class) return uiUnknownFlag;
    // The class is told that it leaves the application even when it was never registered with it.
    if (view_class->release)
        if (int code = view_class->release(context, view_class)) return code;
    return remove_registration(app, view_class) ? uiOk : uiUnknownFlag;
}

// Case counts: "List" does not find "list".
VIEWKIT_API uiViewClass* _UIVCFD(yvContext* context, const uiString* name) {
    App* app = app_of(context);
    if (!app || !name) return nullptr;
    for (uiViewClass* view_class : app->classes)
        if (strings_equal(context, view_class->name, *name, false)) return view_class;
    return nullptr;
}

VIEWKIT_API uiViewClass* _UIVCC(yvContext* context, const uiVcAttrs* attributes) {
    App* app = app_of(context);
    if (!app) return nullptr;
    uiViewClass* view_class = heap_new<uiViewClass>(context);
    if (!view_class) return nullptr;
    view_class->flags = uiClassClient;
    view_class->containment = client_containment;
    view_class->event_mask = event_mask::all;
    if (attributes) {
        const uiVcAttrs& a = *attributes;
        // The class keeps its own copy of the name. It is not yet in the registry at this point,
        // so a failed copy needs only the record freed.
        if ((a.mask & uiVcName) && _UIZUTSTRINGIMPORT(context, &view_class->name, &a.name) != uiOk) {
            free_client_class(context, view_class);
            return nullptr;
        }
        if (a.mask & uiVcRelease) view_class->release = a.release;
        if (a.mask & uiVcCreate) view_class->create = a.create;
        if (a.mask & uiVcSet) view_class->set = a.set;
        if (a.mask & uiVcGet) view_class->get = a.get;
        if (a.mask & uiVcUnset) view_class->unset = a.unset;
        if (a.mask & uiVcEvent) view_class->event = a.event;
        if (a.mask & uiVcScrolling) {
            // Added to the flags, so that uiClassClient stays set.
            if (a.scrolls_horizontally) view_class->flags |= uiClassScrollsHorizontally;
            if (a.scrolls_vertically) view_class->flags |= uiClassScrollsVertically;
        }
        if (a.mask & uiVcContainment) view_class->containment = a.containment;
        if (a.mask & uiVcEventMask) view_class->event_mask = a.event_mask;
        if (a.mask & uiVcAttributeMask) view_class->attribute_mask = a.attribute_mask;
    }
    app->classes.insert(app->classes.begin(), view_class);
    return view_class;
}

VIEWKIT_API uiStatus _UIVCD(yvContext* context, uiViewClass* view_class) {
    App* app = app_of(context);
    if (!app || !view_class) return uiMissing;
    if (view_class->flags & uiClassBuiltIn) return uiWrongState;
    // A nonzero code from the class stops the deletion, leaving it registered and intact.
    if (view_class->release)
        if (int code = view_class->release(context, view_class)) return code;
    // Unlisted before it is freed, or _UIVCFD would read a dead record.
    remove_registration(app, view_class);
    free_client_class(context, view_class);
    return uiOk;
}

VIEWKIT_API uiStatus _UIVCG(yvContext* context, uiViewClass* view_class, uiVcAttrs* attributes) {
    if (!view_class || !attributes) return uiMissing;
    uint32_t mask = attributes->mask;
    // The name comes first because only its copy can fail, so on failure no other field has been
    // written. The caller gives the copy back through _UIVCF.
    if (mask & uiVcName)
        if (uiStatus status = _UIZUTSTRINGEXPORT(context, &attributes->name, &view_class->name)) return status;
    if (mask & uiVcScrolling) {
        attributes->scrolls_horizontally = (view_class->flags & uiClassScrollsHorizontally) ? 1 : 0;
        attributes->scrolls_vertically = (view_class->flags & uiClassScrollsVertically) ? 1 : 0;
    }
    if (mask & uiVcContainment) attributes->containment = view_class->containment;
    if (mask & uiVcEventMask) attributes->event_mask = view_class->event_mask;
    if (mask & uiVcAttributeMask) attributes->attribute_mask = view_class->attribute_mask;
    return uiOk;
}

VIEWKIT_API void _UIVCF(yvContext* context, uiVcAttrs* attributes) {
    // The mask must still have the name bit from the _UIVCG call, or the copy is not freed.
    if (attributes && (attributes->mask & uiVcName)) _UIZUTSTRINGFREECLIENT(context, &attributes->name);
}
