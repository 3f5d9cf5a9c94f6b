// Loads the ICU module beside this library at the first question that needs ICU.
#include "icu_functions.h"

#include <platform/base/library_path.h>
#include <platform/base/modules.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lang {

namespace {

using TableEntry = const IcuFunctions* (*)();

const IcuFunctions* load_icu_module(std::string& error) {
    // Process-wide and never unloaded: converters and collators opened from it live as long as the sets.
    static auto* const modules = new base::ModuleRegistry;
    const auto folder = base::library_dir_of(reinterpret_cast<const void*>(&load_icu_module));
    if (!folder) {
        error = "the folder of the character-set library is unknown";
        return nullptr;
    }
    const std::string path = (*folder / PLATFORM_LANG_ICU_MODULE).string();
    base::ModuleRegistry::Module* module = modules->open(path, &error);
    if (!module) return nullptr;
    auto entry = reinterpret_cast<TableEntry>(modules->symbol(module, "platform_lang_icu_functions"));
    if (!entry) {
        error = path + " has no platform_lang_icu_functions";
        return nullptr;
    }
    return entry();
}

}  // namespace

const IcuFunctions& icu() {
    static const IcuFunctions* const functions = [] {
        std::string error;
        const IcuFunctions* loaded = load_icu_module(error);
        if (!loaded) {
            std::fprintf(stderr, "character sets: the Unicode library cannot be loaded: %s\n", error.c_str());
            std::abort();
        }
        return loaded;
    }();
    return *functions;
}

}  // namespace lang
