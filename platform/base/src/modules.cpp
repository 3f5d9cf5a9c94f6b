#include <platform/base/modules.h>

#include <dlfcn.h>

namespace base {

class ModuleRegistry::Module {
  public:
    Module(std::string path, void* handle) : path(std::move(path)), handle(handle) {}
    std::string path;
    void* handle;
    int uses = 1;
};

ModuleRegistry::ModuleRegistry() = default;

ModuleRegistry::~ModuleRegistry() {
    for (auto& [path, module] : modules_) ::dlclose(module->handle);
}

ModuleRegistry::Module* ModuleRegistry::open(std::string_view path, std::string* error) {
    if (Module* loaded = find(path)) {
        ++loaded->uses;
        return loaded;
    }
    const std::string name(path);
    // A bare name would make the loader search its own path list; the caller names the file it means.
    if (name.find('/') == std::string::npos) {
        if (error) *error = "not a path: " + name;
        return nullptr;
    }
    ::dlerror();
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* reason = ::dlerror();
            *error = reason ? reason : "cannot load " + name;
        }
        return nullptr;
    }
    auto module = std::make_unique<Module>(name, handle);
    Module* result = module.get();
    modules_.emplace(name, std::move(module));
    return result;
}

ModuleRegistry::Module* ModuleRegistry::find(std::string_view path) const {
    const auto it = modules_.find(path);
    return it == modules_.end() ? nullptr : it->second.get();
}

void* ModuleRegistry::symbol(const Module* module, std::string_view name) const {
    if (!module) return nullptr;
    return ::dlsym(module->handle, std::string(name).c_str());
}

int ModuleRegistry::use_count(const Module* module) const {
    return module ? module->uses : 0;
}

void ModuleRegistry::release(Module* module) {
    if (!module || --module->uses > 0) return;
    ::dlclose(module->handle);
    modules_.erase(module->path);
}

}  // namespace base
