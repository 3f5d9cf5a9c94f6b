// A document-container library that keeps, for each container view, the attributes it was created with, and
// one container object with a list of container views and a title. It cannot report the in-out flag.
#include "test_libraries.h"

#include <platform/window/api.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The mask records which attributes were given at creation; _uidcg reports no others, even though
// the remaining fields hold values.
struct Container {
    uint32_t mask = 0;
    uint16_t activation_style = 0;
    uint16_t aspect = 0;
    std::vector<kazDcMenuItem> items;
    std::string host_name;
    std::vector<std::string> classes;
};

struct Object {
    std::vector<uiView*> views;
    std::string title;
};

// Attributes outside this set are dropped twice: from the stored mask in _uidcc and from the
// caller's mask in _uidcu.
constexpr uint32_t reported = kazDcActivationStyle | kazDcAspect | kazDcMenuItems | kazDcHostAppName | kazDcClasses;

std::map<uiView*, Container> containers;
// The one object behind test_documents_object; its address serves as the handle.
Object object;

// strdup allocates with malloc, which is why the free functions below release these texts with
// std::free.
char* copy(const std::string& text) {
    return strdup(text.c_str());
}

}  // namespace

extern "C" {

uiViewClass* _uidcvc(yvContext* context) {
    return test_libraries::class_named(context, "doccontainer");
}

uiView* _uidcc(yvContext* context, uiView* parent, uiViewAttrs* generic, kazDcAttrs* record) {
    uiView* view = test_libraries::new_view(context, _uidcvc(context), parent, generic);
    if (!view) return nullptr;
    Container& container = containers[view];
    // Without a record the mask is 0, so a later _uidcg succeeds but reports no attribute.
    container.mask = record ? record->mask & reported : 0;
    if (!record) return view;
    // These two are taken without looking at the mask, since container.mask decides later whether
    // they count.
    container.activation_style = record->activationstyle;
    container.aspect = record->aspect;
    if (record->mask & kazDcMenuItems)
        container.items.assign(record->menuitems, record->menuitems + record->nmenuitems);
    if ((record->mask & kazDcHostAppName) && record->hostappname.text) container.host_name = record->hostappname.text;
    // The names are copied into strings, so the caller's array may go away afterwards. Each must
    // have a text, as a std::string cannot be built from null.
    if (record->mask & kazDcClasses)
        for (uint16_t i = 0; i < record->nclasses; ++i) container.classes.emplace_back(record->classes[i].text);
    return view;
}

void _uidcu(yvContext*, kazDcAttrs* record) {
    record->mask &= reported;
}

int _uidcg(yvContext*, uiView* view, kazDcAttrs* record) {
    auto found = containers.find(view);
    if (found == containers.end()) return 1;
    const Container& container = found->second;
    // What remains is what was both asked for and given at creation: a request for aspect and
    // classes on a container made with classes alone comes back with classes alone.
    record->mask &= container.mask;
    // From here on the fields are filled whatever the mask says, and _uidcf relies on that by
    // releasing all of them without looking at it.
    record->activationstyle = container.activation_style;
    record->aspect = container.aspect;
    record->nmenuitems = static_cast<uint16_t>(container.items.size());
    // The extra element keeps the requested size above zero, so an empty list does not depend on
    // what calloc returns for nothing.
    record->menuitems = static_cast<kazDcMenuItem*>(std::calloc(container.items.size() + 1, sizeof(kazDcMenuItem)));
    std::copy(container.items.begin(), container.items.end(), record->menuitems);
    record->hostappname = uiString{copy(container.host_name), -1, 0};
    record->nclasses = static_cast<uint16_t>(container.classes.size());
    record->classes = static_cast<uiString*>(std::calloc(container.classes.size() + 1, sizeof(uiString)));
    for (size_t i = 0; i < container.classes.size(); ++i)
        record->classes[i] = uiString{copy(container.classes[i]), -1, 0};
    return 0;
}

// Meant for a record filled by _uidcg, because the arrays and texts must come from malloc or
// calloc. The record is cleared at the end, so a second call frees only null pointers.
void _uidcf(yvContext*, kazDcAttrs* record) {
    std::free(record->menuitems);
    std::free(const_cast<char*>(record->hostappname.text));
    for (uint16_t i = 0; i < record->nclasses; ++i) std::free(const_cast<char*>(record->classes[i].text));
    std::free(record->classes);
    *record = kazDcAttrs{};
}

// Hands out copies of the array and the title, to be released by _uidcpf; the views in the array
// are the stored pointers themselves. Any handle but the address of object is refused with 1.
int _uidcpg(yvContext*, uintptr_t handle, kazDcProps* properties) {
    if (handle != reinterpret_cast<uintptr_t>(&object)) return 1;
    properties->nviews = static_cast<uint16_t>(object.views.size());
    properties->views = static_cast<uiView**>(std::calloc(object.views.size() + 1, sizeof(uiView*)));
    std::copy(object.views.begin(), object.views.end(), properties->views);
    properties->updatetitle = uiString{copy(object.title), -1, 0};
    return 0;
}

void _uidcpf(yvContext*, kazDcProps* properties) {
    std::free(properties->views);
    std::free(const_cast<char*>(properties->updatetitle.text));
    *properties = kazDcProps{};
}

// Changes only the properties named in the mask and keeps the others. The list replaces the old
// one, and a title named in the mask must have a text.
int _uidcpc(yvContext*, kazDcProps* properties, uintptr_t handle) {
    if (handle != reinterpret_cast<uintptr_t>(&object)) return 1;
    if (properties->mask & kazDcPropViews)
        object.views.assign(properties->views, properties->views + properties->nviews);
    if (properties->mask & kazDcPropUpdateTitle) object.title = properties->updatetitle.text;
    return 0;
}

uint16_t test_documents_load(yvContext*) {
    return win::RegisterLibraryModule("DOCCNTR", reinterpret_cast<const void*>(&_uidcc));
}

uintptr_t test_documents_object() {
    return reinterpret_cast<uintptr_t>(&object);
}
}
