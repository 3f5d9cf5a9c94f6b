// Start and stop of the serialisers, and the helpers their files share.
#include "internal.h"

#include <cstring>

namespace defkit::serial {

SerState* ser_state(yvContext* context) {
    State* state = state_of(context);
    return state ? static_cast<SerState*>(state->serialisers) : nullptr;
}

ResourceName make_name(const char* text) {
    ResourceName name{};
    if (text) std::strncpy(name.data(), text, name_limit);
    return name;
}

uint16_t class_name_hash(std::string_view name) {
    uint32_t sum = 0;
    for (size_t i = 0; i < name.size(); ++i) sum += uint32_t(i + 1) * static_cast<unsigned char>(name[i]);
    return static_cast<uint16_t>(sum);
}

std::string_view text_of(const uiString* string) {
    if (!string || !string->text) return {};
    if (string->length < 0) return string->text;
    return {string->text, static_cast<size_t>(string->length)};
}

int toolkit_failed(yvContext* context, int code) {
    fail(context, kazToolkitFailed);
    return code;
}

namespace {

void destroy_info(yvContext* context, kazNode* info) {
    if (info) _KAZNDY(context, info, nullptr);
}

}  // namespace

}  // namespace defkit::serial

using namespace defkit;
using namespace defkit::serial;

DEFKIT_API int _KAZUSU(yvContext* context) {
    State* state = state_of(context);
    if (!state) return 1;
    if (SerState* existing = ser_state(context)) {
        ++existing->references;
        return 0;
    }
    yvCharsetAttrs charsets{};
    if (_YVCSSU(context, &charsets) != 0) return 1;
    auto* created = new (std::nothrow) SerState();
    if (!created) {
        fail(context, kazNoMemory);
        return 1;
    }
    created->references = 1;
    state->serialisers = created;
    return 0;
}

DEFKIT_API void _KAZUSD(yvContext* context) {
    SerState* ser = ser_state(context);
    if (!ser || --ser->references > 0) return;
    _YVCSSH(context);
    for (auto& bucket : ser->views)
        for (ViewRecord& record : bucket) destroy_info(context, record.info);
    for (auto& bucket : ser->windows)
        for (WindowRecord& record : bucket) destroy_info(context, record.info);
    delete ser;
    state_of(context)->serialisers = nullptr;
}
