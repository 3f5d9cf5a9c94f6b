#include "registration.h"

#include <utility>

namespace vbxhost {

namespace {

ModelHook& current_hook() {
    // Process-wide because VBREGISTERMODEL carries no context: the control only names its model.
    static ModelHook hook;
    return hook;
}

}  // namespace

RegistrationScope::RegistrationScope(ModelHook hook) : previous_(std::exchange(current_hook(), std::move(hook))) {}

RegistrationScope::~RegistrationScope() { current_hook() = std::move(previous_); }

int16_t register_model(const VBMODEL* model) {
    if (!model) return 0;
    auto& hook = current_hook();
    return hook ? hook(*model) : 1;
}

}  // namespace vbxhost
