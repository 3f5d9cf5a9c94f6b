#pragma once
// A counted registry of loaded shared libraries. A library is loaded only by open(); find() and
// symbol() never load anything. The registry owns the loaded libraries and unloads those still
// open when it is destroyed.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace base {

class ModuleRegistry {
  public:
    /// Opaque record of one loaded library, owned by the registry.
    class Module;

    ModuleRegistry();
    ~ModuleRegistry();
    ModuleRegistry(const ModuleRegistry&) = delete;
    ModuleRegistry& operator=(const ModuleRegistry&) = delete;

    /// Loads the shared library at `path` (which must hold a '/': a bare name is refused rather than
    /// searched for), or adds a use when this registry has loaded it already.
    /// nullptr on failure, with the loader's reason in `error` when given.
    Module* open(std::string_view path, std::string* error = nullptr);

    /// The module loaded from `path`, or nullptr when it is not loaded. Never loads.
    Module* find(std::string_view path) const;

    /// The address of the exported symbol `name` in the module, or nullptr when there is none.
    void* symbol(const Module* module, std::string_view name) const;

    /// How many opens of the module are not yet released (0 for nullptr).
    int use_count(const Module* module) const;

    /// Drops one use; the library is unloaded when the last use goes. A nullptr is ignored.
    void release(Module* module);

  private:
    std::map<std::string, std::unique_ptr<Module>, std::less<>> modules_;
};

}  // namespace base
