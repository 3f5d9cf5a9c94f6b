#include <platform/base/library_path.h>

#include <dlfcn.h>

namespace base {

std::optional<std::filesystem::path> library_dir_of(const void* address) {
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return std::nullopt;
    std::error_code error;
    std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    if (error) return std::nullopt;
    return file.parent_path();
}

}  // namespace base
