// The window-system settings: the toolkit's window-system attribute record (cursor, event procedure, the
// application menu, document mode, key and layout options, device and terminal files, and the root frame)
// saved as a settings record and read back; and the root frame's saved geometry applied to the running
// application.
#include "event_names.h"
#include "records.h"

#include <cstring>

namespace defkit::serial {
namespace {

using W = uiWsAttrs;

constexpr const char* procedure_key = "eventprocname";
constexpr const char* argument_key = "eventargname";
constexpr const char* menu_key = "menu";
// apply_root_frame reaches the same record by the path "root.attrs", so a new name here would have
// to be followed there.
constexpr const char* root_key = "root";

// Unlike the window's own test, this one asks only for a pointer: an empty text that is set
// passes. The two predicates below work the same way.
bool has_cursor(const W& w) {
    return w.cursor.text != nullptr;
}
bool has_device(const W& w) {
    return w.system_name.text != nullptr;
}
bool has_terminal(const W& w) {
    return w.second_string.text != nullptr;
}

// Kept apart from the options because the cursor comes before the event names, the menu and the
// root frame, and the options come after them.
constexpr Key<W> cursor_keys[] = {
    {"cursor", NodeKind::Chars, uiWsCursor, &W::cursor, 0, has_cursor},
};

// After the event names, the menu and the root frame. "transientmenu" and "layoutdirection" are only read:
// the saver cuts the record first, which drops their bits.
constexpr Key<W> option_keys[] = {
    {"singledocument", NodeKind::Bool, uiWsTopLevelDocs, &W::top_level_documents},
    {"needappmenu", NodeKind::Bool, uiWsOption, &W::option},
    {"transientmenu", NodeKind::Bool, uiWsReserved, &W::reserved},
    // older settings keep the type-over mode as a flag
    {"typeovermode", NodeKind::Word, uiWsTypeOver, &W::type_over, 0, nullptr, 0, "typeovermode"},
    {"currentkeycs", NodeKind::Word, uiWsCharset, &W::charset},
    {"layoutdirection", NodeKind::Word, uiWsOrder, &W::order},
    {"devicename", NodeKind::Chars, uiWsSystemName, &W::system_name, 0, has_device},
    {"terminalfile", NodeKind::Chars, uiWsSecondString, &W::second_string, 0, has_terminal},
    {"use3D", NodeKind::Bool, uiWsAutoSubclass, &W::auto_subclass},
};

int save_settings(yvContext* context, W& w, kazNode* node, const char* name) {
    kazNode* record = find_or_make_record(context, node, name);
    if (!record) return 1;
    // This changes the caller's record, which is why it is not taken as const. It must come before
    // the first table, since the bits it drops decide what is written.
    _UIWSU(context, &w);
    const Walk walk{context, nullptr, 1};
    if (int code = save_keys<W>(walk, cursor_keys, w, record)) return code;
    if (w.mask & uiWsCallback) {
        // The callback and its argument are plain values that mean nothing in a file, so they are
        // saved by their registered names. Without a serialiser state both names stay empty and no
        // key is written.
        SerState* ser = ser_state(context);
        const char* procedure =
            ser && w.callback ? ser->procedures.name_of(reinterpret_cast<uintptr_t>(w.callback)) : "";
        const char* argument = ser && w.user_data ? ser->arguments.name_of(w.user_data) : "";
        if (procedure[0] && !_KAZNSC(context, record, procedure_key, make_name(procedure).data())) return 1;
        if (argument[0] && !_KAZNSC(context, record, argument_key, make_name(argument).data())) return 1;
    }
    // Both the bit and the pointer are needed here and for the root frame; a bit with a null
    // pointer is passed over.
    if ((w.mask & uiWsMenuBar) && w.menu_bar)
        if (int code = _KAZUMS(context, w.menu_bar, record, menu_key)) return code;
    if ((w.mask & uiWsRootFrame) && w.root_frame)
        if (int code = _KAZUWSA(context, w.root_frame, record, root_key)) return code;
    return save_keys<W>(walk, option_keys, w, record);
}

int load_settings(yvContext* context, W& w, kazNode* node, const char* name) {
    // Cleared before the record is looked up, so that a missing record also leaves no bit set.
    w.mask = 0;
    kazNode* record = _KAZNFD(context, node, name);
    if (!record) return 1;
    const Walk walk{context, nullptr, 1};
    if (!load_keys<W>(walk, cursor_keys, w, record)) return 1;
    ResourceName procedure = read_resource_name(context, record, procedure_key);
    ResourceName argument = read_resource_name(context, record, argument_key);
    uiEventCallback callback = procedure[0] ? event_procedure(context, view_of(procedure)) : nullptr;
    uintptr_t value = argument[0] ? event_argument(context, view_of(argument)) : 0;
    // One of the two is enough to set the bit; the other is then stored as null or 0.
    if (callback || value) {
        w.callback = callback;
        w.user_data = value;
        w.mask |= uiWsCallback;
    }
    // A menu that cannot be read is dropped and the load goes on, whereas running out of memory
    // for its block ends it.
    if (_KAZNFD(context, record, menu_key)) {
        auto* menu = static_cast<uiMenuDesc*>(allocate_zeroed(context, sizeof(uiMenuDesc)));
        if (!menu) return kazNoMemory;
        if (_KAZUML(context, menu, record, menu_key) == 0) {
            // The block is handed to the record, together with its bit, only after the menu was
            // read; until then it is released here.
            w.menu_bar = menu;
            w.mask |= uiWsMenuBar;
        } else {
            _KAZUMFR(context, menu);
            _KAZCFR(context, menu);
        }
    }
    if (_KAZNFD(context, record, root_key)) {
        // Zeroed, so that _KAZUWFR can release it even when the load stops before the first key.
        auto* root = static_cast<uiWindowAttrs*>(allocate_zeroed(context, sizeof(uiWindowAttrs)));
        if (!root) return kazNoMemory;
        // A root frame that cannot be read is dropped, not left half-read behind a clear bit.
        if (load_root_attributes(context, *root, record, root_key) == 0) {
            w.root_frame = root;
            w.mask |= uiWsRootFrame;
        } else {
            // First what was read into the record, then the block itself.
            _KAZUWFR(context, root);
            _KAZCFR(context, root);
        }
    }
    if (!load_keys<W>(walk, option_keys, w, record)) return 1;
    return 0;
}

// The bits stay set, but the menu and root frame pointers are cleared, so a second call passes
// over both. The callback and its argument own nothing and need no release.
void free_settings(yvContext* context, W& w) {
    free_texts<W>(context, cursor_keys, w);
    free_texts<W>(context, option_keys, w);
    if ((w.mask & uiWsMenuBar) && w.menu_bar) {
        // Releases the contents only; the block comes from allocate_zeroed in load_settings and is
        // given back separately.
        _KAZUMFR(context, w.menu_bar);
        _KAZCFR(context, w.menu_bar);
        w.menu_bar = nullptr;
    }
    if ((w.mask & uiWsRootFrame) && w.root_frame) {
        _KAZUWFR(context, w.root_frame);
        _KAZCFR(context, w.root_frame);
        w.root_frame = nullptr;
    }
}

}  // namespace
}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUWSS(yvContext* context, uiWsAttrs* attributes, kazNode* node, const char* name) {
    return attributes ? save_settings(context, *attributes, node, name) : 1;
}

DEFKIT_API int _KAZUWSL(yvContext* context, uiWsAttrs* attributes, kazNode* node, const char* name) {
    // Release the result with _KAZUWSFR after a failure too, as the menu or the root frame may
    // have been stored before a later step failed.
    return attributes ? load_settings(context, *attributes, node, name) : 1;
}

DEFKIT_API void _KAZUWSFR(yvContext* context, uiWsAttrs* attributes) {
    if (attributes) free_settings(context, *attributes);
}

DEFKIT_API int _KAZURLF(yvContext* context, kazNode* node, const char* name) {
    // The name is that of the whole settings record; the root frame is looked up inside it.
    return apply_root_frame(context, node, name);
}
