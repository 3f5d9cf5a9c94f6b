// The per-context state: reference-counted start and stop, the error facility, the allocator handed to callers,
// the string conversion setting and the version.
#include "internal.h"

#include "../serial/bridges.h"

namespace defkit {
namespace {

constexpr char facility_name[] = "KAZ";

void* heap_allocate(void* user, size_t size) {
    return _SYVMMAL(static_cast<yvContext*>(user), size);
}
void* heap_reallocate(void* user, void* block, size_t size) {
    return _SYVMMRL(static_cast<yvContext*>(user), block, size);
}
int heap_release(void* user, void* block) {
    _SYVMMFR(static_cast<yvContext*>(user), block);
    return 0;
}

void register_facility(yvContext* context) {
    static const yvString name{const_cast<char*>(facility_name), 3, yvCharsetAscii};
    yvFacilityDef definition{};
    definition.mask = yvFacilityHasId | yvFacilityHasName;
    definition.id = kazFacility;
    definition.name = &name;
    const yvFacilityDef* definitions[] = {&definition};
    _YVERST(context);
    _YVERRE(context, definitions, 1);
}

}  // namespace

State* state_of(yvContext* context) {
    return context ? static_cast<State*>(context->slot[yvSlotResources]) : nullptr;
}

int fail(yvContext* context, int code) {
    _KAZEP(context, static_cast<uint16_t>(code));
    return code;
}

int store_failed(yvContext* context, int status) {
    _KAZY4RE(context, status);
    _KAZEP(context, kazStoreFailed);
    return kazStoreFailed;
}

}  // namespace defkit

using namespace defkit;

DEFKIT_API int _KAZSU(yvContext* context, const kazStartOptions* options) {
    if (!context) return kazToolkitFailed;
    if (State* state = state_of(context)) {
        ++state->references;
        return kazOk;
    }
    if (_QZIINI(context, 1) != 1) return kazStoreFailed;
    if (_SYVMMST(context) != 0) {
        _QZITRM(context);
        return kazToolkitFailed;
    }
    void* memory = _SYVMMAL(context, sizeof(State));
    if (!memory) {
        _QZITRM(context);
        _SYVMMSH(context);
        return kazNoMemory;
    }
    auto* state = new (memory) State;
    state->references = 1;
    if (options && (options->mask & kazStartAllocator) && options->allocate && options->reallocate &&
        options->release) {
        state->user = options->user;
        state->allocate = options->allocate;
        state->reallocate = options->reallocate;
        state->release = options->release;
    } else {
        state->user = context;
        state->allocate = heap_allocate;
        state->reallocate = heap_reallocate;
        state->release = heap_release;
    }
    if (options && (options->mask & kazStartConversion)) state->conversion = options->conversion;
    context->slot[yvSlotResources] = state;
    state->pool = create_pool(context);
    if (!state->pool) {
        _QZITRM(context);
        state->~State();
        _SYVMMFR(context, state);
        context->slot[yvSlotResources] = nullptr;
        _SYVMMSH(context);
        return kazNoMemory;
    }
    register_facility(context);
    // Texts fetched from string tables are converted through the context's character-set service.
    state->charset_started = _YVCSSU(context, nullptr) == 0;
    return kazOk;
}

DEFKIT_API void _KAZSD(yvContext* context) {
    State* state = state_of(context);
    if (!state) return;
    if (--state->references > 0) return;
    _YVERSH(context);
    while (kazFile* file = state->first_file) _KAZFCL(context, file);
    destroy_pool(context, state->pool);
    serial::release_bridges(context);
    if (state->charset_started) _YVCSSH(context);
    state->~State();
    _SYVMMFR(context, state);
    _SYVMMSH(context);
    context->slot[yvSlotResources] = nullptr;
    _QZITRM(context);
}

DEFKIT_API int _KAZEP(yvContext* context, uint16_t code) {
    yvErrRecord record{kazFacility, code, 0, nullptr};
    return _YVERPU(context, &record);
}

DEFKIT_API int _KAZY4RE(yvContext* context, int status) {
    yvErrRecord record{kazFacility, static_cast<uint16_t>(status), 0, nullptr};
    return _YVERPU(context, &record);
}

DEFKIT_API void* _KAZCAL(yvContext* context, size_t size) {
    State* state = state_of(context);
    if (!state || size == 0) return nullptr;
    return state->allocate(state->user, size);
}

DEFKIT_API void* _KAZCRL(yvContext* context, void* block, size_t size) {
    State* state = state_of(context);
    if (!state) return nullptr;
    return state->reallocate(state->user, block, size);
}

DEFKIT_API int _KAZCFR(yvContext* context, void* block) {
    State* state = state_of(context);
    if (!state) return 1;
    return state->release(state->user, block);
}

DEFKIT_API int _KAZSCST(yvContext* context, uint16_t setting) {
    State* state = state_of(context);
    if (!state) return 1;
    state->conversion = setting;
    return kazOk;
}

DEFKIT_API uint16_t _KAZGCST(yvContext* context) {
    State* state = state_of(context);
    return state ? state->conversion : 0;
}

DEFKIT_API void _KAZQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                       uint16_t* v6) {
    const uint16_t values[6] = {2, 1, 4, 5, 0, 0};
    uint16_t* out[6] = {v1, v2, v3, v4, v5, v6};
    for (int i = 0; i < 6; ++i)
        if (out[i]) *out[i] = values[i];
}
