// The layer's start-up and shut-down: the device name, the device class, and the device's terminal definition,
// logical attributes and bind tables, kept per context in slot 3.
#include "internal.h"

#include <viewkit/viewkit.h>

#include <cstring>

namespace defkit::termdef {
namespace {

constexpr const char* device_name_type = "char";
// This name serves three times in take_device_name: as the resource asked for, as the node under
// the state's root that receives it, and as the path it is read back from.
constexpr const char* device_name_resource = "devicename";
constexpr const char* device_class_type = "deviceclass";
constexpr const char* device_attributes = "cm_logicals";
constexpr const char* toolkit_family = "vk2";
constexpr const char* toolkit_component = "vk2";

// Empties a list through free_tables, then gives back the list's own block, which new_heap_list
// took from the context's heap. The contents go first because their arrays are reached through
// that block. The pointer is passed by reference and nulled, so a second call does nothing.
void free_list(yvContext* context, yvtNameList*& list, void (*free_tables)(yvContext*, yvtNameList*)) {
    if (!list) return;
    free_tables(context, list);
    _SYVMMFR(context, list);
    list = nullptr;
}

/// Frees everything of the state and empties the slot.
void shut_down(yvContext* context, State* state) {
    // The lists, the definition and the node tree are released while the resource layer is still
    // started; _KAZSD, which pairs with the _KAZSU of start_explicitly, therefore comes last.
    free_list(context, state->bind_tables, free_bind_table_list);
    free_list(context, state->attributes, free_attribute_list);
    free_definition(context, *state);
    if (state->root) _KAZNDY(context, state->root, nullptr);
    delete state;
    context->slot[yvSlotTerminal] = nullptr;
    _KAZSD(context);
}

/// The device name from the caller's record, else from the file's "devicename" resource, folded to lower case.
bool take_device_name(yvContext* context, State& state, kazFile* file, const yvtDeviceName* device) {
    // A record with length 0 counts as no name and falls through to the file. A negative length
    // means the text ends at its NUL, a positive one is a byte count.
    if (device && device->text && device->length != 0) {
        std::string_view text = device->length < 0 ? std::string_view(device->text)
                                                   : std::string_view(device->text, size_t(device->length));
        // A counted text may hold a NUL inside its length; the name ends there. With length 7 and
        // the bytes "VT220", NUL, "x", the device becomes "vt220".
        state.device = lower_copy(text.substr(0, text.find('\0')));
        return true;
    }
    // With neither a name nor a file the start still succeeds and device stays unset, in which
    // case _YVTTDNG returns 1.
    if (!file) return true;
    if (_KAZRGC(context, file, device_name_resource, device_name_type, state.root, device_name_resource) != 0)
        return false;
    auto name = read_chars(context, state.root, device_name_resource);
    // Once the file has to supply the name, a missing, non-char or empty resource fails the whole
    // start.
    if (!name || name->empty()) return false;
    state.device = lower_copy(*name);
    return true;
}

/// The first record node, depth first with children in order, named exactly `name`.
kazNode* find_device(kazNode* node, std::string_view name) {
    for (kazNode* child = node->value.children.first; child; child = child->next) {
        if (name_of(child) == name) return child;
        if (child->type == kazTypeRecord)
            if (kazNode* found = find_device(child, name)) return found;
    }
    return nullptr;
}

/// Reads the platform's "deviceclass" resource and makes the device-class path; false when the resource exists
/// and does not hold the device.
bool find_device_class(yvContext* context, State& state, kazFile* file) {
    // class_path holds just the platform name at this point; it is both the name of the resource
    // to read and the first part of the finished path.
    const std::string platform = state.class_path;
    if (_KAZRGC(context, file, platform.c_str(), device_class_type, state.root, device_class_type) != 0)
        return true;  // no device classes: the platform alone is the class
    kazNode* classes = _KAZNFD(context, state.root, device_class_type);
    kazNode* device =
        classes && classes->type == kazTypeRecord && state.device ? find_device(classes, *state.device) : nullptr;
    // Reached when the resource exists but is no record, no device name is set, or the device is
    // not in the tree. start_from_window_system then undoes the start.
    if (!device) return false;
    // For device "vt220" found under "dec" on platform "windows", class_path becomes
    // "windows.dec.vt220". The attribute lookup later shortens this path from its right end.
    state.class_path = platform + "." + path_below(device, classes);
    return true;
}

yvtNameList* new_heap_list(yvContext* context) {
    auto* list = static_cast<yvtNameList*>(_SYVMMAL(context, sizeof(yvtNameList)));
    // The block is set to an empty list before use because load_attribute_list refuses a list
    // whose count is not 0. The heap mark makes list_allocate and list_release use the context's
    // heap for the arrays.
    if (list) *list = yvtNameList{}, list->heap = 1;
    return list;
}

// Needs the state in its slot and the finished class path, since attributes are resolved against
// it while they load. A list that fails to load does not fail the start: its pointer stays null
// and its block is freed here, the loader having released the arrays.
void load_device_lists(yvContext* context, State& state, kazFile* file) {
    if (yvtNameList* list = new_heap_list(context)) {
        if (load_attribute_list(context, _UIWSDP(context), file, device_attributes, list) == 0)
            state.attributes = list;
        else
            _SYVMMFR(context, list);
    }
    if (yvtNameList* list = new_heap_list(context)) {
        if (load_bind_table_list(context, file, toolkit_family, toolkit_component, list) == 0)
            state.bind_tables = list;
        else
            _SYVMMFR(context, list);
    }
}

// A first start builds the state; a later one on the same context just adds a reference and
// ignores its file and device. The file stays the caller's to close, whether the start works or
// not.
int start_explicitly(yvContext* context, kazFile* file, const yvtDeviceName* device) {
    if (!context) return 1;
    if (State* state = layer_of(context)) {
        ++state->references;
        return 0;
    }
    auto* state = new (std::nothrow) State;
    if (!state) return 1;
    if (_KAZSU(context, nullptr) != 0) {
        delete state;
        return 1;
    }
    state->root = _KAZNCR(context);
    state->class_path = platform_name();
    // From here on layer_of finds the state, and a failure is undone through shut_down, which also
    // empties the slot again. Before this line the state is simply deleted.
    context->slot[yvSlotTerminal] = state;
    // The order matters: take_device_name reads the resource into the root, so the root is tested
    // first, and the terminal definition is loaded only after the device name has been settled.
    bool started =
        state->root && take_device_name(context, *state, file, device) && (!file || _YVTTITL(context, file) == 0);
    if (!started) {
        shut_down(context, state);
        return 1;
    }
    return 0;
}

int start_from_window_system(yvContext* context) {
    if (!context) return 1;
    if (State* state = layer_of(context)) {
        ++state->references;
        return 0;
    }
    const int platform = _UIAPQP();
    uiWsAttrs settings{};
    // The second string is the path of the resource file. The system name is requested just for
    // character mode, the one platform where it names the device.
    settings.mask = uiWsSecondString | (platform == yvtPlatformCharmode ? uint32_t(uiWsSystemName) : 0u);
    if (_UIWSG(context, &settings) != uiOk) return 1;
    std::string path;
    if (settings.second_string.text && settings.second_string.length != 0)
        path = settings.second_string.length < 0
                   ? std::string(settings.second_string.text)
                   : std::string(settings.second_string.text, size_t(settings.second_string.length));
    // Freeing the settings leaves their second string to us.
    _UIZUTSTRINGFREECLIENT(context, &settings.second_string);
    kazFile* file = nullptr;
    // An empty path means running without a file, which is allowed; a path that cannot be opened
    // is an error.
    if (!path.empty()) {
        kazFileOptions options{kazFilePath | kazFileAccess, path.c_str(), kazAccessRead, nullptr, nullptr, 0};
        file = _KAZFOP(context, &options);
        if (!file) {
            _UIWSF(context, &settings);
            return 1;
        }
    }
    // Both strings are copied into std::string before _UIWSF, as the settings must not be read
    // after that call.
    std::string name;
    if (platform == yvtPlatformCharmode && settings.system_name.text)
        name = settings.system_name.length < 0
                   ? std::string(settings.system_name.text)
                   : std::string(settings.system_name.text, size_t(settings.system_name.length));
    else
        name = platform_name();
    _UIWSF(context, &settings);
    yvtDeviceName device{name.c_str(), -1};
    // The device name is passed explicitly, so the file's "devicename" resource is not consulted
    // on this way in.
    if (name.empty() || start_explicitly(context, file, &device) != 0) {
        if (file) _KAZFCL(context, file);
        return 1;
    }
    State* state = layer_of(context);
    state->file_path = path;
    // Without a file the class path stays the bare platform name and both lists stay null.
    if (!file) return 0;
    if (!find_device_class(context, *state, file)) {
        _KAZFCL(context, file);
        shut_down(context, state);
        return 1;
    }
    load_device_lists(context, *state, file);
    // The file is needed just while loading; the lists live on in the state, so it can be closed
    // here.
    _KAZFCL(context, file);
    return 0;
}

}  // namespace
}  // namespace defkit::termdef

using namespace defkit::termdef;

DEFKIT_API int _YVTSU(yvContext* context) {
    return start_from_window_system(context);
}

// Starts with a file and device chosen by the caller. Unlike _YVTSU it reads no device classes and
// loads no lists, so after such a first start _YVTKBTL and _YVTCLAL return null.
DEFKIT_API int _YVTISU(yvContext* context, kazFile* file, const yvtDeviceName* device) {
    return start_explicitly(context, file, device);
}

// Pairs with one successful _YVTSU or _YVTISU. After two starts the first call lowers the count
// from 2 to 1 and the second frees the state. Calling it without a started layer is harmless and
// also returns 0.
DEFKIT_API int _YVTSD(yvContext* context) {
    State* state = layer_of(context);
    if (!state) return 0;
    if (--state->references == 0) shut_down(context, state);
    return 0;
}

// Any of the six pointers may be null; that number is then skipped.
DEFKIT_API void _YVTQV(yvContext*, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5, uint16_t* v6) {
    const uint16_t numbers[] = {2, 1, 4, 5, 0, 4};
    uint16_t* out[] = {v1, v2, v3, v4, v5, v6};
    for (size_t i = 0; i < 6; ++i)
        if (out[i]) *out[i] = numbers[i];
}

// The list still belongs to the layer and goes away with the last _YVTSD, so the caller must
// neither free it nor keep it longer.
DEFKIT_API yvtNameList* _YVTKBTL(yvContext* context) {
    State* state = layer_of(context);
    return state ? state->bind_tables : nullptr;
}

DEFKIT_API int _YVTKBT(yvContext* context, const char* name, yvBindTable** out_table) {
    State* state = layer_of(context);
    if (!state || !state->bind_tables) {
        // The caller's table is cleared when there is no list to search, so it never keeps an old
        // pointer on this path.
        if (out_table) *out_table = nullptr;
        return 1;
    }
    return _YVTBTLI(context, state->bind_tables, name, out_table);
}

DEFKIT_API yvtNameList* _YVTCLAL(yvContext* context) {
    State* state = layer_of(context);
    return state ? state->attributes : nullptr;
}

DEFKIT_API int _YVTCLA(yvContext* context, const char* name, yvtLogicalAttr* out) {
    State* state = layer_of(context);
    if (!state || !state->attributes) return 1;
    return find_attribute(state->attributes, name, out);
}

DEFKIT_API int _YVTTDNG(yvContext* context, char* buffer, size_t size) {
    State* state = layer_of(context);
    // The buffer needs room for the NUL: "vt220" takes 6 bytes, and with size 5 the call returns 1
    // and leaves the buffer untouched.
    if (!state || !state->device || !buffer || state->device->size() + 1 > size) return 1;
    std::memcpy(buffer, state->device->c_str(), state->device->size() + 1);
    return 0;
}
