#include "control_file.h"

#include <platform/base/modules.h>
#include <viewkit/viewkit.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace vbxhost {

namespace {

// The start of an ELF file header: identification bytes, then type and machine.
constexpr std::array<unsigned char, 4> elf_magic = {0x7F, 'E', 'L', 'F'};
constexpr size_t elf_class_at = 4, elf_data_at = 5, elf_type_at = 16, elf_machine_at = 18, elf_header_start = 20;
constexpr unsigned char elf_class_64 = 2, elf_class_32 = 1, elf_little_endian = 1, elf_big_endian = 2;
constexpr uint16_t elf_type_shared = 3;

#if defined(__x86_64__)
constexpr uint16_t this_machine = 62;
#elif defined(__aarch64__)
constexpr uint16_t this_machine = 183;
#elif defined(__i386__)
constexpr uint16_t this_machine = 3;
#elif defined(__riscv)
constexpr uint16_t this_machine = 243;
#else
#error "the ELF machine number of this processor is not known"
#endif

constexpr unsigned char this_class = sizeof(void*) == 8 ? elf_class_64 : elf_class_32;
constexpr unsigned char this_data =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? elf_little_endian : elf_big_endian;

uint16_t read_half(const unsigned char* bytes) {
    return this_data == elf_little_endian ? uint16_t(bytes[0] | bytes[1] << 8) : uint16_t(bytes[0] << 8 | bytes[1]);
}

constexpr std::string_view default_suffix = ".VBX";

// The file search of resources' control files: the configuration value VBXHOST_PATH, files of the plain kind
// (no extension added).
constexpr const char* search_product = "VBXHOST_";
constexpr const char* search_version = "PATH";
constexpr int search_kind_plain = 0;

}  // namespace

std::string control_file_path(std::string_view name) {
    if (name.empty() || name.size() > max_file_name || name.find('\0') != std::string_view::npos) return {};
    std::string path(name);
    if (path.find('.') == std::string::npos) path += default_suffix;
    if (path.find('/') == std::string::npos) {
        // A bare name is found as a resource's would be, so that a saved control loads again.
        if (std::string found = resource_file_path(name); !found.empty()) return found;
        path.insert(0, "./");
    }
    return path;
}

std::string resource_file_path(std::string_view name) {
    if (name.empty() || name.size() > max_file_name || name.find('\0') != std::string_view::npos) return {};
    if (name.find('/') != std::string_view::npos || name == "." || name == "..") return {};
    std::string base(name);
    if (base.find('.') == std::string::npos) base += default_suffix;
    uiSearchStatus status{};
    uiFileSearch search{};
    if (!_SLFINDINIT(&status, &search)) return {};
    search.product = search_product;
    search.version = search_version;
    std::string found(4096, '\0');
    int length = _SLFINDFILE(&status, &search, search_kind_plain, base.c_str(), 0, 0, found.data(), found.size());
    _SLFINDDISPOSE(&search);
    if (length <= 0) return {};
    found.resize(size_t(length) - 1);
    return found;
}

bool is_native_shared_object(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, elf_header_start> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
    if (!std::equal(elf_magic.begin(), elf_magic.end(), header.begin())) return false;
    return header[elf_class_at] == this_class && header[elf_data_at] == this_data &&
           read_half(&header[elf_type_at]) == elf_type_shared && read_half(&header[elf_machine_at]) == this_machine;
}

class ControlFiles::File {};

base::ModuleRegistry& ControlFiles::registry() const {
    // Loaded code is process-wide; one registry keeps the use counts of every control file.
    static base::ModuleRegistry modules;
    return modules;
}

ControlFiles::File* ControlFiles::open(const std::string& path, uivbStatus* status) {
    *status = uivbFileUnusable;
    if (path.empty() || !is_native_shared_object(path)) return nullptr;
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(path, error);
    auto* module = registry().open(error ? path : canonical.string());
    if (!module) return nullptr;
    *status = uivbOk;
    return reinterpret_cast<File*>(module);
}

VBINITCCPROC ControlFiles::initializer(const File* file) const {
    auto* module = reinterpret_cast<const base::ModuleRegistry::Module*>(file);
    return reinterpret_cast<VBINITCCPROC>(registry().symbol(module, "VBINITCC"));
}

int ControlFiles::use_count(const File* file) const {
    return registry().use_count(reinterpret_cast<const base::ModuleRegistry::Module*>(file));
}

void ControlFiles::release(File* file) {
    if (!file) return;
    auto* module = reinterpret_cast<base::ModuleRegistry::Module*>(file);
    if (registry().use_count(module) <= 1) {
        if (auto terminate = reinterpret_cast<VBTERMCCPROC>(registry().symbol(module, "VBTERMCC"))) terminate();
    }
    registry().release(module);
}

ControlFiles& control_files() {
    static ControlFiles files;
    return files;
}

}  // namespace vbxhost
