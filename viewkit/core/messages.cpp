// The toolkit's message catalogue, read once per process, and the file search that finds the files of the
// toolkit and of the libraries above it along a configured path.
#include "messages.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <platform/base/catalogue.h>
#include <platform/base/config.h>

#include "app.h"

namespace viewkit {
namespace {

constexpr const char* configuration_key = "VK10";
constexpr const char* facility = "uiw";

const base::Catalogue& catalogue() {
    // Process-wide: the texts are the same for every application and never change while it runs.
    static const base::Catalogue texts = base::Catalogue::open(configuration_key, facility, base::message_language());
    return texts;
}

}  // namespace

std::string_view message_text(Msg number) {
    auto text = catalogue().text(static_cast<int>(number));
    return text ? *text : std::string_view();
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API const char* _UIZLMGT(void*, int number) {
    auto text = catalogue().text(number);
    return text ? text->data() : nullptr;
}

// ---- file search

namespace {

enum SearchStatus : int16_t {
    search_ok = 0,
    search_bad_arguments = -1,
    search_no_room = -2,
    search_not_found = -3,
    search_no_memory = -4,
};

constexpr int file_kinds = 28;
constexpr int kind_icon = 9;
constexpr int kind_help_first = 12;
constexpr int kind_first_without_path = 27;
constexpr std::size_t longest_version = 4;
constexpr std::size_t longest_prefix = 2;
constexpr std::size_t short_version = 2;  // a key with a longer version is tried once more with this many

// Extensions by file kind; the rows of other products' kinds are empty here.
constexpr const char* extensions[file_kinds] = {
    "",     ".res", "", "",     ".res", "", ".sql", "",     "",     ".ico", "", "", ".hlp", ".msg",
    ".cat", ".arg", "", ".inp", ".prn", "", "",     ".txt", ".res", "",     "", "", ".cfg", ".tif",
};

struct SearchState {
    std::string candidate;
    std::string last_path;
    int16_t status = 0;
};

void set_status(uiSearchStatus* status, int16_t code) {
    if (status) *status = uiSearchStatus{code, 0, 0};
}

/// A base name names a file inside the search path's directories, never a path of its own.
bool safe_base_name(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

std::vector<std::string> path_elements(std::string_view path) {
    std::vector<std::string> elements;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(";:", start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) elements.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return elements;
}

/// The search path configured for a record and file kind: the value named by the product code and version
/// ("_ICON" added for icons), else by the product code and the version's first two characters.
std::string configured_path(const uiFileSearch& search, int kind) {
    if (!search.product || !*search.product || kind >= kind_first_without_path) return {};
    const std::string product = search.product;
    const std::string version = search.version ? std::string(search.version).substr(0, longest_version) : "";
    const std::string suffix = kind == kind_icon ? "_ICON" : "";
    auto value = base::config_value(product + version + suffix);
    if (!value && version.size() > short_version)
        value = base::config_value(product + version.substr(0, short_version) + suffix);
    return value ? *value : std::string();
}

bool exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

VIEWKIT_API int _SLFINDINIT(uiSearchStatus* status, uiFileSearch* search) {
    set_status(status, search_ok);
    if (!search) {
        set_status(status, search_bad_arguments);
        return 0;
    }
    *search = uiFileSearch{};
    search->prefix = "w";
    search->state = new (std::nothrow) SearchState;
    if (!search->state) {
        set_status(status, search_no_memory);
        return 0;
    }
    return 1;
}

VIEWKIT_API int _SLFINDNINIT(uiSearchStatus* status, uiFileSearch* search) {
    return _SLFINDINIT(status, search);
}

VIEWKIT_API void _SLFINDDISPOSE(uiFileSearch* search) {
    if (!search) return;
    delete static_cast<SearchState*>(search->state);
    search->state = nullptr;
}

VIEWKIT_API int _SLFINDFILE(uiSearchStatus* status, uiFileSearch* search, int kind, const char* base_name,
                            int language_flag, int prefix_flag, char* buffer, size_t size) {
    set_status(status, search_ok);
    auto* state = search ? static_cast<SearchState*>(search->state) : nullptr;
    // The outcome goes to the caller's status record and stays in the search's state.
    auto finish = [&](int16_t code) {
        set_status(status, code);
        if (state) state->status = code;
    };
    if (!search || !base_name || !safe_base_name(base_name) || kind < 0 || kind >= file_kinds) {
        finish(search_bad_arguments);
        return 0;
    }
    std::string language = language_flag ? base::message_language() : std::string();
    std::string prefix = prefix_flag && search->prefix ? std::string(search->prefix).substr(0, longest_prefix) : "";
    std::vector<std::string> directories = path_elements(configured_path(*search, kind));
    directories.emplace_back(".");
    auto found = [&](const std::string& candidate) -> std::optional<std::string> {
        for (const std::string& directory : directories) {
            std::string full = (std::filesystem::path(directory) / candidate).string();
            if (state) state->last_path = full;
            if (exists(full)) return full;
        }
        return std::nullopt;
    };
    // The last resort is American English, as the system names it and then in lower case.
    std::vector<std::string> languages =
        language_flag ? std::vector<std::string>{language, "", "US", "us"} : std::vector<std::string>{""};
    std::vector<std::string> extension_passes;
    if (kind == kind_help_first) extension_passes.emplace_back(".hlp");
    extension_passes.emplace_back(extensions[kind]);
    for (const std::string& extension : extension_passes) {
        for (const std::string& code : languages) {
            std::string candidate = std::string(base_name) + code + prefix + extension;
            if (state) state->candidate = candidate;
            if (auto result = found(candidate)) {
                if (!buffer || result->size() + 1 > size) {
                    finish(search_no_room);
                    return 0;
                }
                std::memcpy(buffer, result->c_str(), result->size() + 1);
                finish(search_ok);
                return static_cast<int>(result->size() + 1);
            }
        }
    }
    finish(search_not_found);
    return 0;
}
