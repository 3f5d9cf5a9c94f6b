// Task registration, the application record's start and stop, application attributes and client memory.
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

#include <platform/base/config.h>
#include <platform/lang/charset.h>
#include <platform/window/api.h>

#include "app.h"
#include "messages.h"
#include "strings.h"
#include "../graphics/graphics_state.h"
#include "menus/menus_internal.h"

namespace viewkit {

namespace {

constexpr std::size_t task_slots = 255;
// With its terminating zero this array is seven bytes long, while an entry keeps six, so copying
// and comparing go by the size of the entry's field.
constexpr char task_signature[] = "VKTASK";
// There is one task per process here; every registration belongs to it.
constexpr uint16_t this_task = 1;

struct TaskEntry {
    char signature[6];
    uint16_t instance;
    uint16_t previous;
    uint16_t show;
};

// A slot with task 0 is free. The slot owns its entry: _SSUIAPST allocates it, and find_task
// deletes one whose signature does not match.
struct TaskSlot {
    TaskEntry* entry = nullptr;
    uint16_t task = 0;
};

// Shared by every application of the loaded toolkit: the registered tasks and the count of started ones.
struct Module {
    std::array<TaskSlot, task_slots> tasks{};
    int started = 0;
};

// The instance is built on the first call, so it is ready whatever the order in which static
// objects are initialised.
Module& module() {
    static Module instance;
    return instance;
}

// Returns the first slot of this task that holds a valid entry, so the earliest registration wins:
// after _SSUIAPST with instance 7 and then with 9, _SSUIAPHI answers 7. Null means that no task is
// registered.
const TaskEntry* find_task() {
    for (TaskSlot& slot : module().tasks) {
        if (slot.task != this_task) continue;
        if (slot.entry && std::memcmp(slot.entry->signature, task_signature, sizeof slot.entry->signature) == 0)
            return slot.entry;
        // A slot that claims the task without a valid entry is emptied on the way, which makes it
        // free for a later _SSUIAPST. Deleting a null entry does nothing.
        delete slot.entry;
        slot = TaskSlot{};
    }
    return nullptr;
}

// Arguments that steer the toolkit itself and are not kept for the application.
constexpr std::string_view toolkit_arguments[] = {"-uirules", "-uinommext"};

// The comparison is exact and minds case: "-uirules" is held back, while "-UIRULES" or
// "-uirules=1" stays with the application's arguments.
bool is_toolkit_argument(std::string_view argument) {
    for (std::string_view name : toolkit_arguments)
        if (argument == name) return true;
    return false;
}

// _UIAPST passes the context itself as the user data of these three functions, which is why it can
// be cast back here. They must not be paired with other user data.
void* heap_allocate(uintptr_t user_data, size_t size) {
    return _SYVMMAL(reinterpret_cast<yvContext*>(user_data), size);
}
void* heap_reallocate(uintptr_t user_data, void* old, size_t size) {
    return _SYVMMRL(reinterpret_cast<yvContext*>(user_data), old, size);
}
void heap_free(uintptr_t user_data, void* pointer) {
    _SYVMMFR(reinterpret_cast<yvContext*>(user_data), pointer);
}

constexpr const char* product_name = "Viewkit GUI toolkit";

// Undoes what _UIAPZST put into the record and its slot, and nothing more: timers, graphics,
// agent, fonts and the module's count have to be dealt with before or beside it. The caller's app
// pointer is dead afterwards.
void release_record(yvContext* context, App* app) {
    _UIZUTSTRINGFREEINTERNAL(context, &app->name);
    _UIZUTSTRINGFREEINTERNAL(context, &app->second_name);
    heap_delete(context, app);
    // Without this the slot would keep the address of the deleted record.
    context->slot[yvSlotApplication] = nullptr;
}

// Replaces an internal string with a copy of the given value. The new copy is made before the old
// text is freed, so a failed import leaves the field as it was.
uiStatus replace_string(yvContext* context, uiString* field, const uiString& value) {
    uiString copy{};
    // The status is tested as a truth value, which relies on uiOk being zero; the same form is
    // used throughout for passing errors on.
    if (uiStatus status = _UIZUTSTRINGIMPORT(context, &copy, &value)) return status;
    _UIZUTSTRINGFREEINTERNAL(context, field);
    *field = copy;
    return uiOk;
}

/// The attributes that may change after the start; `at_start` adds the start-only ones.
uiStatus apply_attributes(yvContext* context, App* app, const uiAppAttrs& attributes, bool at_start) {
    // Attributes are applied one after another without a way back, so after an error those handled
    // earlier stay changed. With at_start false, start-only bits in the mask are passed over
    // without an error.
    uint32_t mask = attributes.mask;
    if (at_start) {
        if (mask & uiAppName)
            if (uiStatus status = replace_string(context, &app->name, attributes.name)) return status;
        if (mask & uiAppArguments) {
            for (uint16_t i = 0; i < attributes.argument_count; ++i) {
                // Null arrays and null elements are tolerated, so fewer arguments may be kept than
                // were counted: of "a", null, "-uirules" and "b", the record gets "a" and "b".
                const char* argument = attributes.arguments ? attributes.arguments[i] : nullptr;
                if (argument && !is_toolkit_argument(argument)) app->arguments.emplace_back(argument);
            }
        }
        if (mask & uiAppDefaultCharset) {
            if (attributes.default_charset == 0) return uiFailed;
            // This overrides the set that take_language chose, because _UIAPZST calls
            // take_language first.
            app->default_charset = app->current_charset = attributes.default_charset;
        }
    }
    if (mask & uiAppUserValue) app->user_value = attributes.user_value;
    if (mask & uiAppClientMemory) {
        // Client copies are made and freed through all three; a missing one would lose or leak them.
        if (!attributes.allocate || !attributes.reallocate || !attributes.free) return uiFailed;
        // The user data and the three functions are replaced together, since the functions are
        // handed this value on each call.
        app->client_user_data = attributes.client_user_data;
        app->allocate = attributes.allocate;
        app->reallocate = attributes.reallocate;
        app->free = attributes.free;
    }
    if (mask & uiAppSecondName)
        if (uiStatus status = replace_string(context, &app->second_name, attributes.second_name)) return status;
    if (mask & uiAppTextOrder) app->text_order = attributes.text_order;
    if (mask & uiAppLayoutOrder) app->layout_order = attributes.layout_order;
    return uiOk;
}

/// How the Window menu tiles documents, from the text resource "uiTileStyle" (type "TEXT") that an
/// application adds to its module before it starts the toolkit; 0 without one or for an unknown text.
uint16_t tile_style_of(win::HINSTANCE module) {
    struct Style {
        std::string_view text;
        uint16_t style;
    };
    constexpr Style styles[] = {{"uiTILESTYLE_VERTONLY", tile_vertical_only}, {"uiTILESTYLE_BOTH", tile_both_ways}};
    // Without a module there is nothing to search, and the lookup is skipped.
    win::HRSRC resource = module ? win::FindResource(module, "uiTileStyle", "TEXT") : 0;
    if (!resource) return tile_horizontal_only;
    win::HGLOBAL block = win::LoadResource(module, resource);
    const char* bytes = block ? static_cast<const char*>(win::LockResource(block)) : nullptr;
    if (!bytes) return tile_horizontal_only;
    // Resource data need not end in a zero byte, so the view is bounded by the resource's size and
    // then cut at the first zero, if there is one. A text followed by padding zeros therefore
    // still matches.
    std::string_view text(bytes, win::SizeofResource(module, resource));
    text = text.substr(0, text.find('\0'));
    for (const Style& style : styles)
        if (text == style.text) return style.style;
    return tile_horizontal_only;
}

constexpr std::size_t longest_language_name = 255;

// Letters, spaces and hyphens pass, and so does an empty part, which lets a name leave out its
// language or territory. The cast matters because std::isalpha is undefined for negative char
// values.
bool is_name_part(std::string_view part) {
    for (char c : part)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ' && c != '-') return false;
    return true;
}

/// The application's language: the name given at the start, of the form language_territory.charset, or
/// else the configured one (NLS_LANG). Its character set becomes the application's default and current
/// set; a given name without a set part means UTF-8. False for a given name that is not of that form or
/// names a set the system does not know.
bool take_language(App* app, const char* given) {
    // The record is written at the very end, so a refused name leaves it untouched.
    const lang::Charset* set = nullptr;
    std::string name;
    if (given) {
        name = given;
        // An empty or overlong given name is an error; it does not fall back to the configured
        // language.
        if (name.empty() || name.size() > longest_language_name) return false;
        const base::NlsSetting parts = base::parse_nls_setting(name);
        if (!is_name_part(parts.language) || !is_name_part(parts.territory)) return false;
        set = parts.charset.empty() ? &lang::utf8() : lang::find_charset(parts.charset);
        if (!set) return false;
    } else {
        // The configured name is treated more leniently: it is cut to 255 characters and not
        // checked, and its set comes from lang::default_charset() instead of from the text. With
        // no setting the name is empty.
        name = base::config_value("NLS_LANG").value_or("").substr(0, longest_language_name);
        set = &lang::default_charset();
    }
    app->language_name = name;
    app->default_charset = app->current_charset = set->id();
    return true;
}

}  // namespace

// Reads the resource at the first request and keeps the answer. The member is tested for holding a
// value, not for being nonzero, so the horizontal style, which is 0, is remembered too.
uint16_t tile_style_of_app(App* app) {
    if (!app->tile_style) app->tile_style = tile_style_of(app->instance);
    return *app->tile_style;
}

int started_applications() {
    return module().started;
}

}  // namespace viewkit

using namespace viewkit;

// Takes the first free slot and leaves earlier registrations alone. It fails when no slot is free
// or memory runs out, and it must succeed before _UIAPST can start an application.
VIEWKIT_API uiStatus _SSUIAPST(uint16_t instance, uint16_t previous, uint16_t show) {
    for (TaskSlot& slot : module().tasks) {
        if (slot.task) continue;
        auto* entry = new (std::nothrow) TaskEntry{};
        if (!entry) return uiFailed;
        std::memcpy(entry->signature, task_signature, sizeof entry->signature);
        entry->instance = instance;
        entry->previous = previous;
        entry->show = show;
        slot = TaskSlot{entry, this_task};
        return uiOk;
    }
    return uiFailed;
}

// The three getters answer 0 when no task is registered, which a caller cannot tell from a
// registered value of 0.
VIEWKIT_API uint16_t _SSUIAPHI(void) {
    const TaskEntry* entry = find_task();
    return entry ? entry->instance : 0;
}
VIEWKIT_API uint16_t _SSUIAPHP(void) {
    const TaskEntry* entry = find_task();
    return entry ? entry->previous : 0;
}
VIEWKIT_API uint16_t _SSUIAPCS(void) {
    const TaskEntry* entry = find_task();
    return entry ? entry->show : 0;
}
VIEWKIT_API void _SSUIAPCL(void) {}

// Starts the application with the toolkit's own memory functions, or adds a use when the context
// already has a record. In that second case the attributes are not looked at. Each successful call
// needs its own _UIAPSH.
VIEWKIT_API uiStatus _UIAPST(yvContext* context, const uiAppAttrs* attributes) {
    if (!context) return uiFailed;
    if (App* app = app_of(context)) {
        ++app->use_count;
        return uiOk;
    }
    // From here on, a failing path has to call _SYVMMSH to balance this call; after a successful
    // start, the last _UIAPSH does it.
    if (_SYVMMST(context) != 0) return uiFailed;
    const TaskEntry* task = find_task();
    if (!task) {
        _SYVMMSH(context);
        return uiFailed;
    }
    uiStatus status = _UIAPZST(context, attributes, task->instance, task->previous,
                               reinterpret_cast<uintptr_t>(context), heap_allocate, heap_reallocate, heap_free);
    if (status != uiOk) _SYVMMSH(context);
    return status;
}

// Builds the record from explicit task values and memory functions. Unlike _UIAPST it refuses a
// context that already has a record, and it does not call _SYVMMST itself.
VIEWKIT_API uiStatus _UIAPZST(yvContext* context, const uiAppAttrs* attributes, uint16_t instance, uint16_t previous,
                              uintptr_t client_user_data, uiClientAllocate allocate, uiClientReallocate reallocate,
                              uiClientFree free) {
    if (!context) return uiFailed;
    if (app_of(context)) return uiWrongState;
    App* app = heap_new<App>(context);
    if (!app) return uiNoMemory;
    // The record is put in its slot before the steps below, which are given the context and may
    // look the record up through it.
    context->slot[yvSlotApplication] = app;
    app->use_count = 1;
    app->context = context;
    app->instance = instance;
    app->previous_instance = previous;
    app->client_user_data = client_user_data;
    app->allocate = allocate;
    app->reallocate = reallocate;
    app->free = free;
    // A language bit with a null pointer counts as no language, so the configured one is used.
    const bool language_given = attributes && (attributes->mask & uiAppLanguage) && attributes->language;
    uiStatus status = take_language(app, language_given ? attributes->language : nullptr) ? uiOk : uiFailed;
    // The steps form a chain: after the first failure the rest are skipped and one cleanup below
    // serves them all. Memory functions named in the attributes replace those passed as
    // parameters.
    if (status == uiOk && attributes) status = apply_attributes(context, app, *attributes, true);
    if (status == uiOk && !app->name.text) status = _UIZUTSTRINGSETNULL(context, &app->name);
    if (status == uiOk && !app->second_name.text) status = _UIZUTSTRINGSETNULL(context, &app->second_name);
    // Fonts come last among the steps that can fail, so release_record is enough to undo the
    // others.
    if (status == uiOk) status = start_fonts(context);
    if (status != uiOk) {
        release_record(context, app);
        return status;
    }
    // Counted after the last failing step, so a failed start never has to be taken off the count.
    ++module().started;
    // No result is looked at here, so the start succeeds with or without an agent; _UIAPQAP tells
    // which it was.
    load_agent(context);
    return uiOk;
}

// Gives back one use; the last one takes the application down. With a use count of 2 the first
// call merely lowers it to 1, and the second releases everything. A context without a record is
// accepted as already stopped.
VIEWKIT_API uiStatus _UIAPSH(yvContext* context) {
    App* app = app_of(context);
    if (!app) return uiOk;
    if (app->use_count > 1) {
        --app->use_count;
        return uiOk;
    }
    // The window system must be ended first. The use count stays at 1, so the call can be repeated
    // afterwards.
    if (app->flags & app_flag::ws_started) return uiWrongState;
    // These steps still work with the context's record, so they come before release_record.
    destroy_timers_of(context);
    graphics::release_graphics(context);
    unload_agent(context);
    stop_fonts(context);
    release_record(context, app);
    // The count is read before it is lowered, so 1 means that this is the last application of the
    // module; the shared keyboard state is dropped with it.
    if (module().started == 1) forget_keyboard();
    --module().started;
    // The record is already gone here, so even uiFailed means that the application has stopped.
    return _SYVMMSH(context) == 0 ? uiOk : uiFailed;
}

VIEWKIT_API uiStatus _UIAPS(yvContext* context, const uiAppAttrs* attributes) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    if (!attributes) return uiMissing;
    return apply_attributes(context, app, *attributes, false);
}

// Fills in the attributes that the mask asks for. Strings and the argument list are copies in
// client memory, which _UIAPF releases for the arguments and the two names. The work is done on a
// local copy, so the caller's structure is unchanged after an error.
VIEWKIT_API uiStatus _UIAPG(yvContext* context, uiAppAttrs* attributes) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    if (!attributes) return uiMissing;
    uint32_t mask = attributes->mask;
    uiAppAttrs result = *attributes;
    // Releases what has been copied so far. The mask is narrowed to the three attributes that
    // _UIAPF handles.
    auto fail = [&](uiStatus status) {
        result.mask = mask & (uiAppArguments | uiAppName | uiAppSecondName);
        _UIAPF(context, &result);
        return status;
    };
    if (mask & uiAppUserValue) result.user_value = app->user_value;
    // Cleared whether asked for or not, so that fail never frees pointers the caller happened to
    // leave in the structure.
    result.arguments = nullptr;
    result.name = result.second_name = uiString{};
    if (mask & uiAppArguments) {
        std::size_t count = app->arguments.size();
        // The count grows with each finished copy, so after a failure at the third argument _UIAPF
        // frees exactly two strings and the array. Without arguments the result is a null array
        // and 0.
        result.argument_count = 0;
        if (count) {
            result.arguments = static_cast<char**>(_UIAPCAL(context, count * sizeof(char*)));
            if (!result.arguments) return fail(uiNoClientMemory);
            for (const std::string& argument : app->arguments) {
                uiString copy{};
                if (client_string_from(context, &copy, argument) != uiOk) return fail(uiNoClientMemory);
                result.arguments[result.argument_count++] = const_cast<char*>(copy.text);  // the caller's copy
            }
        }
    }
    if (mask & uiAppName)
        if (uiStatus status = _UIZUTSTRINGEXPORT(context, &result.name, &app->name)) return fail(status);
    if (mask & uiAppSecondName)
        if (uiStatus status = _UIZUTSTRINGEXPORT(context, &result.second_name, &app->second_name)) return fail(status);
    if (mask & (uiAppUnused1)) result.unused_word1 = 0, result.unused_value1 = 0;
    if (mask & (uiAppUnused2)) result.unused_word2 = 0, result.unused_value2 = 0;
    if (mask & uiAppClientMemory) {
        result.client_user_data = app->client_user_data;
        result.allocate = app->allocate;
        result.reallocate = app->reallocate;
        result.free = app->free;
    }
    if (mask & uiAppDefaultCharset) result.default_charset = app->default_charset;
    if (mask & uiAppTextOrder) result.text_order = app->text_order;
    if (mask & uiAppLayoutOrder) result.layout_order = app->layout_order;
    if (mask & uiAppLanguage) {
        // This is the last step that can fail, so there is no later error for which fail would
        // have to release the language copy.
        uiString copy{};
        if (client_string_from(context, &copy, app->language_name) != uiOk) return fail(uiNoClientMemory);
        result.language = copy.text;
    }
    *attributes = result;
    return uiOk;
}

// Frees the copies made by _UIAPG through the application's own free function, so it has to run
// while the record still exists. Only attributes named in the mask are touched.
VIEWKIT_API void _UIAPF(yvContext* context, uiAppAttrs* attributes) {
    if (!attributes) return;
    if ((attributes->mask & uiAppArguments) && attributes->arguments) {
        for (uint16_t i = 0; i < attributes->argument_count; ++i) _UIAPCFR(context, attributes->arguments[i]);
        _UIAPCFR(context, attributes->arguments);
        // Clearing the pointer makes a second call skip the arguments instead of freeing them
        // twice.
        attributes->arguments = nullptr;
        attributes->argument_count = 0;
    }
    if (attributes->mask & uiAppName) _UIZUTSTRINGFREECLIENT(context, &attributes->name);
    if (attributes->mask & uiAppSecondName) _UIZUTSTRINGFREECLIENT(context, &attributes->second_name);
}

VIEWKIT_API uint16_t _UIAPU(yvContext*, uiAppAttrs* attributes) {
    if (!attributes) return 0;
    // The mask is changed in place as well as returned: bits above the low 16 and the layout order
    // bit are dropped.
    attributes->mask &= 0xFFFF & ~static_cast<uint32_t>(uiAppLayoutOrder);
    return static_cast<uint16_t>(attributes->mask);
}

// A null result can mean no application, a size of 0 or a refusal by the client's allocator;
// callers here turn it into uiNoClientMemory.
VIEWKIT_API void* _UIAPCAL(yvContext* context, size_t size) {
    App* app = app_of(context);
    if (!app || size == 0 || !app->allocate) return nullptr;
    return app->allocate(app->client_user_data, size);
}

// A null pointer is filtered out here, so the client's function is never called with one.
VIEWKIT_API void _UIAPCFR(yvContext* context, const void* pointer) {
    App* app = app_of(context);
    if (app && pointer && app->free) app->free(app->client_user_data, const_cast<void*>(pointer));
}

// A size of 0 frees the block and returns null, so null is not a sign of failure in that case. For
// other sizes the client's function decides what becomes of the old block.
VIEWKIT_API void* _UIAPCRL(yvContext* context, void* pointer, size_t size) {
    App* app = app_of(context);
    if (!app) return nullptr;
    if (size == 0) {
        _UIAPCFR(context, pointer);
        return nullptr;
    }
    return app->reallocate ? app->reallocate(app->client_user_data, pointer, size) : nullptr;
}

VIEWKIT_API uintptr_t _UIAPGC(yvContext* context) {
    App* app = app_of(context);
    return app ? app->user_value : 0;
}

VIEWKIT_API int _UIAPQAP(yvContext* context) {
    App* app = app_of(context);
    return app && (app->flags & app_flag::agent_loaded) ? 1 : 0;
}

VIEWKIT_API int _UIAPQP(void) {
    return uiPlatformCode;
}

// Callers may pass null for numbers they do not want. The first number, 2, is also the return
// value.
VIEWKIT_API int _UIAPQV(yvContext*, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                        uint16_t* v6) {
    constexpr uint16_t version[] = {2, 1, 4, 9, 6, 0};
    uint16_t* outs[] = {v1, v2, v3, v4, v5, v6};
    for (int i = 0; i < 6; ++i)
        if (outs[i]) *outs[i] = version[i];
    return version[0];
}

VIEWKIT_API uiStatus _UIAPQN(yvContext* context, uiString* out_name) {
    if (!out_name) return uiOk;
    std::string_view name = message_text(Msg::product_name);
    // The built-in name stands in when the message text is empty, so the caller gets a name either
    // way. The copy is in client memory and belongs to the caller.
    return client_string_from(context, out_name, name.empty() ? std::string_view(product_name) : name);
}

VIEWKIT_API uiStatus _UIAPRS(yvContext*) {
    return uiOk;
}

VIEWKIT_API uiStatus _SSUIAPSF_SETFLAG(yvContext* context, uint16_t flag, uint16_t on) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    switch (flag) {
        case uiFlagExposeAtOnce:
            if (on)
                app->flags |= app_flag::expose_at_once;
            else
                app->flags &= ~app_flag::expose_at_once;
            return uiOk;
        case uiFlagHelpMode:
            // Help mode is kept by the menus and not in app->flags, so both this function and
            // _SSUIAPGF_GETFLAG go there for it.
            menus::set_help_mode(context, on != 0);
            return uiOk;
        default: return uiUnknownFlag;
    }
}

VIEWKIT_API uiStatus _SSUIAPGF_GETFLAG(yvContext* context, uint16_t flag, uint16_t* out_on) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    // The flag is checked before the out pointer, so an unknown flag is reported as such even when
    // out_on is null.
    if (flag != uiFlagExposeAtOnce && flag != uiFlagHelpMode) return uiUnknownFlag;
    if (!out_on) return uiMissing;
    const bool on = flag == uiFlagHelpMode ? menus::help_mode(context) : (app->flags & app_flag::expose_at_once);
    *out_on = on ? 1 : 0;
    return uiOk;
}

VIEWKIT_API uiWindow* _SSUIAPTM_TOPMODAL(yvContext* context) {
    App* app = app_of(context);
    // The stack's top lies one below the depth: with two modal windows open it is element 1. At
    // depth 0 there is none, and the result is null.
    return app && app->modal_depth ? app->modal_stack[app->modal_depth - 1] : nullptr;
}

VIEWKIT_API uiStatus _UIHPIN(yvContext*) {
    return uiNotSupported;
}
VIEWKIT_API uiStatus _UIFLGT(yvContext*) {
    return uiNotSupported;
}
VIEWKIT_API uiStatus _UIFLST(yvContext*) {
    return uiNotSupported;
}
VIEWKIT_API uiStatus _UIFLGC(yvContext*) {
    return uiNotSupported;
}
VIEWKIT_API uiStatus _UIFLSC(yvContext*) {
    return uiNotSupported;
}

// ---- path records

VIEWKIT_API uiPath* _UIPAC(yvContext* context) {
    auto* path = static_cast<uiPath*>(_SYVMMAL(context, sizeof(uiPath)));
    if (path) *path = uiPath{};
    return path;
}

namespace {
// Copies the data and links a new element to the end of the path. The path owns both blocks until
// _UIPAD frees them, so the caller may reuse its data at once.
uiStatus append_element(yvContext* context, uiPath* path, uint16_t kind, const void* data, std::size_t size) {
    if (!path || !data) return uiFailed;
    auto* element = static_cast<uiPathElement*>(_SYVMMAL(context, sizeof(uiPathElement)));
    void* copy = _SYVMMAL(context, size);
    // Nothing has been linked yet, so a failure of either allocation leaves the path as it was.
    if (!element || !copy) {
        _SYVMMFR(context, element);
        _SYVMMFR(context, copy);
        return uiNoMemory;
    }
    std::memcpy(copy, data, size);
    *element = uiPathElement{kind, nullptr, copy};
    // In an empty path last is null, and the new element becomes the first as well as the last.
    if (path->last)
        path->last->next = element;
    else
        path->first = element;
    path->last = element;
    return uiOk;
}
}  // namespace

VIEWKIT_API uiStatus _UIPAAA(yvContext* context, uiPath* path, const void* arc) {
    // The arc is copied as raw bytes, so the caller's block must hold at least
    // uiArcDescriptionSize of them.
    return append_element(context, path, uiPathArc, arc, uiArcDescriptionSize);
}

VIEWKIT_API uiStatus _UIPAAL(yvContext* context, uiPath* path, uint32_t first, uint32_t second) {
    const uint32_t points[2] = {first, second};
    return append_element(context, path, uiPathLine, points, sizeof points);
}

VIEWKIT_API void _UIPACL(yvContext*, uiPath*) {}

// Frees the elements, their data and the path itself; the caller's pointer is dead afterwards.
VIEWKIT_API void _UIPAD(yvContext* context, uiPath* path) {
    if (!path) return;
    for (uiPathElement* element = path->first; element;) {
        // The successor is read before the element that holds it is freed.
        uiPathElement* next = element->next;
        _SYVMMFR(context, element->data);
        _SYVMMFR(context, element);
        element = next;
    }
    _SYVMMFR(context, path);
}
