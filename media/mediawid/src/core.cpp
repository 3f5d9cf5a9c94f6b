// The library's start and stop, its resource file, its messages and its version.
#include "core.h"

#include <defkit/box.h>
#include <defkit/serial.h>
#include <imagelib/imagelib.h>
#include <platform/base/paths.h>
#include <viewkit/viewkit.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace mediawid {
namespace {

constexpr const char* resource_file_name = "mmmw.res";
constexpr const char* resource_extension = ".res";
constexpr const char* installed_folder = "mediawid";  // below the program's data directory
constexpr const char* search_product = "mm";          // the search path is the configuration value mm20
constexpr const char* search_version = "20";
constexpr int search_kind_resource = 1;
constexpr int search_with_language = 1;
constexpr std::size_t path_buffer_size = 4096;
constexpr std::size_t found_buffer_size = 256;

constexpr const char* message_type = "msg_string";
constexpr const char* message_prefix = "mmMSG:";
// With the six characters of message_prefix, a name of 58 gives exactly longest_resource_name: 6 +
// 58 = 64. Raise either limit or lengthen the prefix only together with the other.
constexpr std::size_t longest_message_name = 58;
constexpr std::size_t longest_resource_name = 64;
constexpr const char* direction_message = "DIRECTION";
constexpr const char* direction_left_to_right = "to_right";
constexpr uint8_t most_starts = 255;

mmLibSlots* slots_of(yvContext* context) {
    return _MMLSG(context);
}

/// The services the widgets load their windows with; the first refusal fails the start.
bool start_services(yvContext* context) {
    if (_KAZUSU(context) != 0) return false;
    if (_KAZUCSI(context) != 0 || _WGBXSU(context) != 0 || _WGBXREG(context) != 0) {
        _KAZUSD(context);
        return false;
    }
    return true;
}

/// The direction of the installed language: left to right only for the exact text "to_right".
mmStatus read_direction(yvContext* context, uint16_t* direction) {
    uiString* message = get_message(context, direction_message);
    if (!message) return mmNotThere;
    bool empty = !message->text || !*message->text;
    if (!empty)
        *direction = std::strcmp(message->text, direction_left_to_right) == 0 ? mmmwLeftToRight : mmmwRightToLeft;
    free_message(context, message);
    return empty ? mmNotThere : mmOk;
}

// Clearing the slot makes app_block return null again, so the next _MMMWST is a first start. The
// serialisers are left running: both callers stop them with _KAZUSD afterwards, once the file is
// closed.
void release(yvContext* context, mmmwAppBlock* block) {
    if (block->resources) _KAZFCL(context, block->resources);
    _UIAPCFR(context, block);
    if (mmLibSlots* slots = slots_of(context)) slots->widgets = nullptr;
}

mmStatus first_start(yvContext* context, mmLibSlots* slots) {
    if (slots->image)
        if (mmStatus status = _MMIVST(context); status != mmOk) return status;
    if (!start_services(context)) return mmFailed;
    auto* block = static_cast<mmmwAppBlock*>(_UIAPCAL(context, sizeof(mmmwAppBlock)));
    auto* path = static_cast<char*>(_UIAPCAL(context, path_buffer_size));
    if (!block || !path) {
        _UIAPCFR(context, block);
        _UIAPCFR(context, path);
        _KAZUSD(context);
        return mmNoMemory;
    }
    *block = mmmwAppBlock{};
    // The block must be in the slot before read_direction runs, because get_message finds the open
    // file through app_block.
    slots->widgets = block;
    find_resource_file(context, path, path_buffer_size, resource_file_name);
    kazFileOptions options{kazFilePath, path, kazAccessRead, nullptr, nullptr, 0};
    // An empty path means that the search found nothing or that the result did not fit; no open is
    // tried then and the start ends with mmFailed.
    block->resources = *path ? _KAZFOP(context, &options) : nullptr;
    _UIAPCFR(context, path);
    mmStatus status = block->resources ? read_direction(context, &block->direction) : mmFailed;
    if (status != mmOk) {
        release(context, block);
        _KAZUSD(context);
        return status;
    }
    // Nothing after this point can fail the start, so the error path above has no pictures to
    // withdraw.
    register_pictures(context, block->resources);
    block->use_count = 1;
    return mmOk;
}

}  // namespace

// Null both without the shared record and while the library is not started.
mmmwAppBlock* app_block(yvContext* context) {
    mmLibSlots* slots = slots_of(context);
    return slots ? static_cast<mmmwAppBlock*>(slots->widgets) : nullptr;
}

// Leaves an empty string in the buffer when no file is found. The configured search path is asked
// first, then the program's own data folder.
void find_resource_file(yvContext* context, char* buffer, std::size_t size, const char* file_name) {
    (void)context;
    if (!buffer || size == 0) return;
    *buffer = '\0';
    std::string base = file_name ? file_name : "";
    // The search gets the bare name, so "mmmw.res" becomes "mmmw"; the fallback below adds the
    // extension again.
    if (base.find(resource_extension) != std::string::npos && base.size() >= 4) base.resize(base.size() - 4);
    std::string path;
    uiSearchStatus status{};
    uiFileSearch search{};
    if (_SLFINDINIT(&status, &search)) {
        search.product = search_product;
        search.version = search_version;
        char found[found_buffer_size];
        if (_SLFINDFILE(&status, &search, search_kind_resource, base.c_str(), search_with_language, 0, found,
                        sizeof found) > 0)
            path = found;
        _SLFINDDISPOSE(&search);
    }
    // Files of ours are found beside the program too, with no set-up.
    if (path.empty()) {
        // With an error code passed in, is_regular_file reports an unreadable path as false and
        // does not throw.
        std::error_code error;
        std::filesystem::path installed = base::program_data_dir() / installed_folder / (base + resource_extension);
        if (std::filesystem::is_regular_file(installed, error)) path = installed.string();
    }
    // The terminating NUL counts: a buffer of 4096 takes a path of up to 4095 characters, and a
    // longer one is dropped whole, never cut short.
    if (path.size() + 1 > size) return;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
}

// Reads the resource into a node below a temporary root, takes the string out of it and destroys
// both nodes. The result belongs to the caller, who gives it to free_message; null stands for
// every failure.
uiString* get_message(yvContext* context, const char* name) {
    mmmwAppBlock* block = app_block(context);
    if (!block || !block->resources || !name || std::strlen(name) > longest_message_name) return nullptr;
    kazNode* root = _KAZNCR(context);
    if (!root) return nullptr;
    auto* message = static_cast<uiString*>(_UIAPCAL(context, sizeof(uiString)));
    char resource[longest_resource_name + 1];
    std::snprintf(resource, sizeof resource, "%s%s", message_prefix, name);
    yvString text{};
    bool read = message && _KAZRGC(context, block->resources, resource, message_type, root, resource) == 0 &&
                _KAZNGSG(context, root, resource, &text) == 0 && text.text;
    // The nodes go on success and failure alike; the text is still used after this, and is
    // released separately.
    _KAZNDY(context, root, resource);
    _KAZNDY(context, root, nullptr);
    if (!read) {
        if (text.text) _KAZCFR(context, text.text);
        _UIAPCFR(context, message);
        return nullptr;
    }
    *message = uiString{text.text, static_cast<int16_t>(text.length), text.charset};
    return message;
}

// The record and its text come from different allocators, so each needs its own release call.
void free_message(yvContext* context, uiString* message) {
    if (!message) return;
    if (message->text) _KAZCFR(context, const_cast<char*>(message->text));
    _UIAPCFR(context, message);
}

}  // namespace mediawid

using namespace mediawid;

MEDIAWID_API mmStatus _MMMWST(yvContext* context) {
    mmLibSlots* slots = slots_of(context);
    if (!slots) return mmMissing;
    if (auto* block = static_cast<mmmwAppBlock*>(slots->widgets)) {
        // use_count is eight bits wide; one more start after 255 would wrap it to 0 while the
        // library is in use.
        if (block->use_count == most_starts) return mmWrongState;
        ++block->use_count;
        return mmOk;
    }
    return first_start(context, slots);
}

MEDIAWID_API mmStatus _MMMWSD(yvContext* context) {
    mmmwAppBlock* block = app_block(context);
    // A stop without a running library ends here before the count is touched, so surplus stops do
    // no harm.
    if (!block || --block->use_count > 0) return mmOk;
    release(context, block);
    // The image slot is looked at again here, not remembered from the start, so the class is
    // destroyed only if the image library is still present.
    if (slots_of(context)->image) _MMIVSD(context);
    _KAZUSD(context);
    return mmOk;
}

MEDIAWID_API void _MMMWQV(yvContext*, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                          uint16_t* v6) {
    constexpr uint16_t numbers[] = {2, 0, 5, 7, 0, 4};
    uint16_t* targets[] = {v1, v2, v3, v4, v5, v6};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        if (targets[i]) *targets[i] = numbers[i];
}
