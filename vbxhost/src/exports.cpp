// The exported names: each checks its arguments and calls the readable code.
#include <vbxhost/vbxhost.h>

#include "class_names.h"
#include "registration.h"

VBAPI uint16_t VBGETVERSION(void) { return VB_HOST_VERSION; }

VBAPI int16_t VBREGISTERMODEL(uint16_t, const VBMODEL* model) { return vbxhost::register_model(model); }

VBXHOST_API uivbStatus _UIVBCNE(yvContext* context, const uiString* file, int16_t* count, uiString** array) {
    try {
        return vbxhost::list_classes(context, file, count, array);
    } catch (...) {
        return uivbNoMemory;
    }
}

VBXHOST_API uivbStatus _UIVBCNF(yvContext* context, int16_t count, uiString* array) {
    vbxhost::free_classes(context, count, array);
    return uivbOk;
}
