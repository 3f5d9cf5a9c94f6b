// Listing the model classes of a control file.
#include "class_names.h"

#include "control_file.h"
#include "registration.h"
#include "strings.h"

#include <cstring>
#include <string>

namespace vbxhost {

namespace {

constexpr int16_t names_growth = 4;

struct Enumeration {
    yvContext* context;
    uiString* array = nullptr;
    int16_t count = 0;
    int16_t capacity = 0;

    // Appends the model's class name; 0 (the registration fails for the control) when memory runs out.
    int16_t add(const VBMODEL& model) {
        if (count == INT16_MAX) return 0;
        if (count == capacity) {
            auto wanted = int16_t(capacity + names_growth);
            auto* grown = static_cast<uiString*>(_SYVMMRL(context, array, sizeof(uiString) * size_t(wanted)));
            if (!grown) return 0;
            array = grown;
            capacity = wanted;
        }
        uiString& name = array[count];
        std::memset(&name, 0, sizeof name);
        if (_UIZUTSTRINGSETTEXTALLOC(context, &name, model.class_name ? model.class_name : "") != uiOk) return 0;
        ++count;
        return 1;
    }
};

}  // namespace

uivbStatus list_classes(yvContext* context, const uiString* file, int16_t* count, uiString** array) {
    if (count) *count = 0;
    if (array) *array = nullptr;
    if (!context || !file || !count || !array) return uivbFileUnusable;
    auto path = control_file_path(text_of(*file));
    uivbStatus status = uivbOk;
    auto& files = control_files();
    auto* loaded = files.open(path, &status);
    if (!loaded) return status;
    if (auto initialise = files.initializer(loaded)) {
        Enumeration names{context};
        {
            RegistrationScope scope([&names](const VBMODEL& model) { return names.add(model); });
            initialise(VB_HOST_VERSION, 1);
        }
        *count = names.count;
        *array = names.array;
    }
    files.release(loaded);
    return uivbOk;
}

void free_classes(yvContext* context, int16_t count, uiString* array) {
    if (!context || !array) return;
    for (int16_t i = 0; i < count; ++i) _UIZUTSTRINGFREEINTERNAL(context, &array[i]);
    _SYVMMFR(context, array);
}

}  // namespace vbxhost
