// Model registration: while a control file's VBINITCC runs, VBREGISTERMODEL hands each model to the one hook
// that the caller installed for that call.
#pragma once

#include <functional>

#include <vbxhost/control.h>

namespace vbxhost {

/// Called with each registered model; answers VBREGISTERMODEL's result (1 accepted, 0 refused).
using ModelHook = std::function<int16_t(const VBMODEL& model)>;

/// Installs `hook` for the lifetime of the object, then restores the previous hook. Only one VBINITCC call
/// runs at a time (there are no threads of ours), so one slot suffices; nesting is still restored correctly.
class RegistrationScope {
  public:
    explicit RegistrationScope(ModelHook hook);
    ~RegistrationScope();
    RegistrationScope(const RegistrationScope&) = delete;
    RegistrationScope& operator=(const RegistrationScope&) = delete;

  private:
    ModelHook previous_;
};

/// What VBREGISTERMODEL answers for `model`: the hook's result, 1 without a hook, 0 for a null model.
int16_t register_model(const VBMODEL* model);

}  // namespace vbxhost
