// The exported context-block and heap operations.
#include "heap.h"

#include <algorithm>
#include <iterator>

SUPPKIT_API yvContext* _YVCNC(void) {
    // The empty braces null every slot, which _YVCND relies on; nothrow turns a failed allocation
    // into null instead of an exception.
    return new (std::nothrow) yvContext{};
}

SUPPKIT_API int _YVCND(yvContext* context) {
    if (!context) return 0;
    // One set slot is enough to refuse, even one the application filled itself, such as slot 7, so
    // that must be cleared first.
    if (std::any_of(std::begin(context->slot), std::end(context->slot), [](void* slot) { return slot != nullptr; }))
        return yvContextInUse;
    delete context;
    return 0;
}

SUPPKIT_API int _SYVMMST(yvContext* context) {
    return suppkit::heap::start(context);
}
SUPPKIT_API int _SYVMMSH(yvContext* context) {
    return suppkit::heap::stop(context);
}
SUPPKIT_API void* _SYVMMAL(yvContext* context, size_t size) {
    return suppkit::heap::allocate(context, size);
}
SUPPKIT_API int _SYVMMFR(yvContext* context, void* pointer) {
    suppkit::heap::release(context, pointer);
    return 0;
}

SUPPKIT_API void* _SYVMMRL(yvContext* context, void* old, size_t size) {
    return suppkit::heap::reallocate(context, old, size, false);
}

// Shares its heap calls with the unlabelled functions, so an area from here may be released with
// _SYVMMFR.
SUPPKIT_API void* _SYVMMLA(yvContext* context, size_t size, const char*, int) {
    return suppkit::heap::allocate(context, size);
}

SUPPKIT_API void* _SYVMMLR(yvContext* context, void* old, size_t size, const char*, int) {
    // Only this flag differs from _SYVMMRL: true makes size 0 free `old` and give an empty area,
    // where false refuses.
    return suppkit::heap::reallocate(context, old, size, true);
}

SUPPKIT_API int _SYVMMLF(yvContext* context, void* pointer, const char*, int) {
    suppkit::heap::release(context, pointer);
    return 0;
}
