// A custom-control host that keeps, for each hosted control, the file name, value property and run mode it was
// created with.
#include "test_libraries.h"

#include <platform/window/api.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// The defaults are what _uivbg reports for an attribute that was not given at creation.
struct Control {
    std::string file;
    uint16_t value_property = 0;
    uint16_t run_mode = 0;
};

std::map<uiView*, Control> controls;

}  // namespace

extern "C" {

uiViewClass* _uivbvc(yvContext* context) {
    return test_libraries::class_named(context, "VBXControl");
}

uiView* _uivbc(yvContext* context, uiView* parent, uiViewAttrs* generic, kazVbAttrs* record) {
    uiView* view = test_libraries::new_view(context, _uivbvc(context), parent, generic);
    if (!view) return nullptr;
    // The entry is made even without a record, so _uivbg finds each view made here.
    Control& control = controls[view];
    if (record && (record->mask & kazVbFileName) && record->filename.text) control.file = record->filename.text;
    if (record && (record->mask & kazVbValueProperty)) control.value_property = record->valprop;
    if (record && (record->mask & kazVbRunMode)) control.run_mode = record->runmode;
    return view;
}

// Fills just the fields the caller asks for by mask. The file name is a fresh copy that the caller
// gives back through _uivbf; a view not made here gives 1 and leaves the record alone.
int _uivbg(yvContext*, uiView* view, kazVbAttrs* record) {
    auto found = controls.find(view);
    if (found == controls.end()) return 1;
    if (record->mask & kazVbFileName) record->filename = uiString{strdup(found->second.file.c_str()), -1, 0};
    if (record->mask & kazVbValueProperty) record->valprop = found->second.value_property;
    if (record->mask & kazVbRunMode) record->runmode = found->second.run_mode;
    return 0;
}

void _uivbf(yvContext*, kazVbAttrs* record) {
    // The mask must still be the one _uivbg was called with: without the file name bit the pointer
    // is taken as not allocated here and is not freed.
    if ((record->mask & kazVbFileName) && record->filename.text) std::free(const_cast<char*>(record->filename.text));
    // Clearing the pointer makes a second call free nothing.
    record->filename = uiString{};
}

void _uivbu(yvContext*, kazVbAttrs* record) {
    // Leaves no attribute selected, whatever the caller had set.
    record->mask = 0;
}

uint16_t test_host_load(yvContext*) {
    return win::RegisterLibraryModule("VBXHOST", reinterpret_cast<const void*>(&_uivbc));
}
}
