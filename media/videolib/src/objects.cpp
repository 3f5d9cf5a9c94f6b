// Video objects: a type code and the object's own copy of a media reference.
#include <viewkit/viewkit.h>

#include <cstring>

#include "state.h"

using namespace videolib;

// With a type in the mask, only that format is asked about the file; without one, _MMOVSID asks
// the registered formats in turn. Both ways need a started library, as the lookups find nothing
// otherwise.
VIDEOLIB_API mmovObject* _MMOVOC(yvContext* context, const mmovObjAttrs* attributes) {
    if (!context || !attributes || !(attributes->mask & mmovAttrReference)) return nullptr;
    char type[mmovCodeSize] = {};
    if (attributes->mask & mmovAttrType) {
        mmovFormatEntry format{};
        if (_MMOVFFG(context, attributes->type, &format) != mmOk) return nullptr;
        if (format.identify && format.identify(context, attributes) != 1) return nullptr;
        // Takes the registry's code rather than the caller's text, of which only four letters were
        // compared.
        std::memcpy(type, format.type, mmovCodeSize);
    } else if (_MMOVSID(context, attributes, type) != mmOk) {
        return nullptr;
    }
    auto* object = static_cast<mmovObject*>(_UIAPCAL(context, sizeof(mmovObject)));
    if (!object) return nullptr;
    std::memset(object, 0, sizeof *object);
    std::memcpy(object->type, type, mmovCodeSize);
    // The copy lets the caller change or free its own reference afterwards. If it fails, only the
    // object's memory is given back.
    if (_MMRPCP(context, &object->reference, &attributes->reference) != mmOk) {
        _UIAPCFR(context, object);
        return nullptr;
    }
    return object;
}

VIDEOLIB_API void _MMOVOD(yvContext* context, mmovObject* object) {
    if (!object) return;
    _MMRPF(context, &object->reference);
    _UIAPCFR(context, object);
}

// The caller sets the mask to choose what is filled. The type is written before the reference is
// copied, so it is already there when the copy fails.
VIDEOLIB_API mmStatus _MMOVOG(yvContext* context, const mmovObject* object, mmovObjAttrs* attributes) {
    if (!object || !attributes) return mmMissing;
    if (attributes->mask & mmovAttrType) std::memcpy(attributes->type, object->type, mmovCodeSize);
    if (attributes->mask & mmovAttrReference) return _MMRPCP(context, &attributes->reference, &object->reference);
    return mmOk;
}

// Goes by the mask, so the caller must leave it as it was for _MMOVOG.
VIDEOLIB_API void _MMOVOF(yvContext* context, mmovObjAttrs* attributes) {
    if (attributes && (attributes->mask & mmovAttrReference)) _MMRPF(context, &attributes->reference);
}

VIDEOLIB_API mmStatus _MMOVOS(yvContext*, mmovObject*, const mmovObjAttrs*) {
    return mmCreationOnly;
}

VIDEOLIB_API mmStatus _MMOVOCS(yvContext*, mmovObject*, const mmovObjAttrs*) {
    return mmBadArgument;
}
