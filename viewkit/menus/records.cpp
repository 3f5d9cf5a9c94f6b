// Menu records: items built from descriptions, command numbers and accelerator slots, the texts the window
// layer shows for items, and the native drop-downs written by the level rules.
#include "menus/records.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_set>

#include <platform/lang/charset.h>

#include "core/codes.h"
#include "core/messages.h"
#include "core/strings.h"
#include "fonts/font_objects.h"

namespace viewkit::menus {

namespace {

// Turns menu descriptions into a tree of lists and items, writes native drop-downs from that tree
// and copies it back out for clients. A record also chains all its items, nested ones included,
// and owns their accelerator slots, while command slots come from a table shared by the context.
// Building goes from create_menu through build_list and create_item, which call each other for
// submenus; freeing takes the same path and returns slots, strings and native menus. Labels are
// stored with '&' doubled, and the text for the native menu is derived from them, so it must be
// rebuilt when label, mnemonic or accelerator change. The set returned here holds the items that
// exist at the moment and is itself never destroyed.
std::unordered_set<const void*>& live_items() {
    static auto* items = new std::unordered_set<const void*>();
    return *items;
}

// Seventeen ids map onto sixteen rows, because the first two share one.
constexpr uint16_t standard_first = 0x8000;
constexpr uint16_t standard_last = 0x8010;
constexpr uint16_t command_table_growth = 128;
constexpr uint16_t command_table_limit = command::slot_mask + 1;  // 12 bits of slot index
constexpr uint16_t accelerator_growth = 32;

/// A standard command: its message, mnemonic, accelerator and command range.
struct StandardRow {
    int message;  // -1: no text
    // Looked for in the label in this case first, then in the other case.
    char mnemonic;
    uiKey accelerator;
    // Combined with the slot index to form the command number of the item.
    uint16_t range;
};

// The key is given by its character here, while the Delete row uses the virtual key field instead.
constexpr uiKey ctrl(char c) {
    return uiKey{0, static_cast<uint32_t>(c), uiModControl, 0};
}

// Indexed by id - 0x8001; 0x8000 shares the Help row.
constexpr StandardRow standard_rows[] = {
    {menu_msg::help, 'H', {}, command::other},
    {menu_msg::about, 'A', {}, command::about},
    {menu_msg::cut, 't', ctrl('X'), command::edit},
    {menu_msg::copy, 'C', ctrl('C'), command::edit},
    {menu_msg::paste, 'P', ctrl('V'), command::paste},
    {menu_msg::clear, 'e', uiKey{win::VK_DELETE, 0, 0, 0}, command::edit},
    {menu_msg::font, 'F', {}, command::font},
    {menu_msg::font, 'F', {}, command::font},
    {menu_msg::font, 'F', {}, command::font},
    {menu_msg::font, 'F', {}, command::font},
    {menu_msg::exit, 'x', {}, command::exit},
    {menu_msg::print_setup, 'r', {}, command::other},
    {menu_msg::page_setup, 't', {}, command::other},
    {menu_msg::print, 'P', {}, command::other},
    {menu_msg::window, 'W', {}, command::window},
    {menu_msg::undo, 'U', ctrl('Z'), command::other},
};

// Null for an id outside the standard range. For example 0x8003 gives index 2, Cut, and 0x8010
// gives index 15, Undo.
const StandardRow* standard_row(uint16_t id) {
    if (id < standard_first || id > standard_last) return nullptr;
    return &standard_rows[id == standard_first ? 0 : id - standard_first - 1];
}

bool given(const uiMenuItemAttrs& a, uint32_t bit) {
    return a.mask & bit;
}

// Reads the item's mask and id, so both must be stored before a command number is composed.
uint16_t range_of(const MenuItem& item) {
    if (!(item.mask & uiMiId)) return command::other;
    const StandardRow* row = standard_row(item.id);
    return row && item.id != standard_first ? row->range : command::other;
}

// Gives the index into a record's first_of table; special_count stands for an id that has no entry
// there.
Special special_of(uint16_t id) {
    switch (id) {
        case uiCmdFont1:
            return font1;
        case uiCmdFont2:
            return font2;
        case uiCmdFont4:
            return font4;
        case uiCmdFont3:
            return font3;
        case uiCmdAbout:
            return about;
        case uiCmdHelp:
            return help;
        case uiCmdExit:
            return exit;
        case uiCmdWindow:
            return window;
        default:
            return special_count;
    }
}

// ---- characters of labels, in the application's set

uint32_t lower_case(const lang::Charset& set, uint32_t code) {
    // ASCII letters are folded directly when the set contains ASCII, so 'A' (65) becomes 97. Other
    // codes go through the set's own table.
    if (code < 0x80 && set.ascii_based()) return code >= 'A' && code <= 'Z' ? code + 32 : code;
    return set.lower_code(code);
}

// False for digits, for instance, where a second search ignoring case could find nothing new.
bool has_other_case(const lang::Charset& set, uint32_t code) {
    return lower_case(set, code) != code || upper_case(set, code) != code;
}

/// Where the mnemonic stands in a stored label (its '&' doubled): the byte offset, or npos. Doubled '&' are
/// literal text and never the mnemonic.
std::size_t find_mnemonic(const lang::Charset& set, std::string_view stored, uint32_t mnemonic, bool ignore_case) {
    if (!mnemonic) return std::string_view::npos;
    for (std::size_t at = 0; at < stored.size();) {
        // A pair is skipped as a unit: in the stored label "R&&D" the mnemonic D is found at
        // offset 3.
        if (stored[at] == '&' && at + 1 < stored.size() && stored[at + 1] == '&') {
            at += 2;
            continue;
        }
        // The search moves by whole characters, so a trailing byte of a multibyte character is not
        // taken for a letter. The length is at least 1 here, which guarantees progress.
        std::size_t length = 0;
        const uint32_t code = code_at(set, stored, at, &length);
        if (code == mnemonic || (ignore_case && lower_case(set, code) == lower_case(set, mnemonic))) return at;
        at += length;
    }
    return std::string_view::npos;
}

// "Save & Exit" becomes "Save && Exit", so the native menu shows the '&' instead of underlining
// what follows.
std::string doubled(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

void free_strings(yvContext* context, MenuItem* item) {
    for (uiString* s : {&item->accel_text, &item->native_text, &item->label, &item->icon, &item->help})
        _UIZUTSTRINGFREEINTERNAL(context, s);
    // The font copy was allocated with _SYVMMAL, and this is the matching release.
    _SYVMMFR(context, item->font);
    item->font = nullptr;
}

void free_list(yvContext* context, ItemList& list);

// The chain spans the whole record, across submenus. Where a neighbour is missing, the record's
// own first or last pointer is updated instead.
void unchain(MenuRecord* record, MenuItem* item) {
    (item->previous ? item->previous->next : record->first) = item->next;
    (item->next ? item->next->previous : record->last) = item->previous;
    item->next = item->previous = nullptr;
}

/// Frees one item; it leaves the record's chain, its remembered firsts, the command table and the
/// accelerator table.
void free_item(yvContext* context, MenuItem*& item) {
    if (!item) return;
    MenuRecord* record = item->record;
    // Children go first; they take themselves out of the same record's chain and tables, so the
    // record must still be intact.
    if (item->submenu) {
        free_list(context, *item->submenu);
        heap_delete(context, item->submenu);
        item->submenu = nullptr;
    }
    // The slot index is the low part of the command number; the range and application bits are
    // masked off.
    if (MenuState* state = state_of(context); state && item->has_command)
        state->commands.release(item->command & command::slot_mask);
    if (record) {
        if (item->accel_slot >= 0) record->accelerators.release(static_cast<uint16_t>(item->accel_slot));
        // The entry is emptied, not handed to another item with the same id.
        for (MenuItem*& first : record->first_of)
            if (first == item) first = nullptr;
        if (record->exit_list && record->exit_list->owner == item) record->exit_list = nullptr;
        unchain(record, item);
    }
    free_strings(context, item);
    // From here on live_item() answers false for this address.
    live_items().erase(item);
    heap_delete(context, item);
    // The parameter is a reference, so the caller's pointer is cleared as well.
    item = nullptr;
}

// Clears the caller's handle, so a second call does nothing.
void destroy_native(win::HMENU& menu) {
    if (!menu) return;
    // Entries that open drop-downs of other lists are only removed: those belong to their own lists.
    while (win::GetMenuItemCount(menu) > 0) win::RemoveMenu(menu, 0, win::MF_BYPOSITION);
    win::DestroyMenu(menu);
    menu = 0;
}

// Empties the list but does not delete it: a submenu's list is deleted by whoever called, and the
// top list is part of its record.
void free_list(yvContext* context, ItemList& list) {
    for (MenuItem*& item : list.items) free_item(context, item);
    list.items.clear();
    destroy_native(list.native);
}

// Declared ahead because submenus make create_item and build_list call each other.
uiStatus create_item(yvContext* context, MenuRecord* record, const uiMenuItemAttrs& a, uiWindow* window, MenuItem** out,
                     ItemList* parent);

uiStatus build_list(yvContext* context, MenuRecord* record, const uiMenuDesc& description, uiWindow* window,
                    ItemList& list) {
    list.window = window;
    // With the room reserved, push_back below cannot fail and lose an item that has just been
    // created.
    list.items.reserve(description.nitems);
    for (uint16_t i = 0; i < description.nitems; ++i) {
        const uiMenuItemAttrs* a = description.items ? description.items[i] : nullptr;
        uiMenuItemAttrs empty{};
        MenuItem* item = nullptr;
        // A null entry is built from zeroed attributes. On failure create_item has already freed
        // its own item, so the list holds just the finished ones.
        if (uiStatus status = create_item(context, record, a ? *a : empty, window, &item, &list)) {
            free_list(context, list);
            return status;
        }
        list.items.push_back(item);
    }
    return uiOk;
}

/// The label, mnemonic and accelerator of an item, from its attributes or the standard table.
uiStatus set_label(yvContext* context, MenuRecord* record, MenuItem* item, const uiMenuItemAttrs& a) {
    std::string label;
    uint32_t mnemonic = 0;
    uiKey key{};
    // The standard values come first and the given attributes override them one by one: Cut with
    // its own label still keeps 't' and Ctrl+X unless those are given too.
    if (given(a, uiMiId) && a.id >= standard_first) {
        if (const StandardRow* row = standard_row(a.id)) {
            label = standard_text(context, a.id);
            mnemonic = static_cast<unsigned char>(row->mnemonic);
            key = row->accelerator;
        }
    }
    if (given(a, uiMiLabel)) label = std::string(string_view_of(a.label));
    if (given(a, uiMiMnemonic)) mnemonic = a.mnemonic;
    if (given(a, uiMiAccelerator)) key = a.accelerator;
    const lang::Charset& set = application_set(context);
    std::string stored = doubled(label);
    // An exact match wins over one in the other case. With mnemonic 'c', "Copy c" is marked at its
    // last letter, not its first.
    std::size_t at = find_mnemonic(set, stored, mnemonic, false);
    if (at == std::string::npos && has_other_case(set, mnemonic)) at = find_mnemonic(set, stored, mnemonic, true);
    if (at != std::string::npos)
        item->mnemonic = code_at(set, stored, at);
    else if (!record->pulldown && !stored.empty())
        item->mnemonic = code_at(set, stored, 0);
    // Pop-ups carry no mnemonics, whatever the attributes or the standard row said.
    if (record->pulldown) item->mnemonic = 0;
    // Stored in upper case by the key's own character set, or the application's if it names none,
    // so 'x' and 'X' give the same accelerator.
    if (key.keyval) key.keyval = upper_case(set_or_application(context, key.cs), key.keyval);
    // The 0x10 bit is replaced by the control bit and the other modifiers are kept.
    if (key.modifiers & 0x10) key.modifiers = (key.modifiers & ~0x10u) | uiModControl;
    item->accelerator = key;
    if (uiStatus status = string_from(context, &item->label, stored)) return status;
    // Items without a key take no slot, so their accel_slot keeps its initial value.
    if (key.keycap || key.keyval) {
        uint16_t slot = 0;
        if (uiStatus status = record->accelerators.take(item, &slot)) return status;
        item->accel_slot = static_cast<int16_t>(slot);
    }
    return uiOk;
}

}  // namespace

// ---- tables

uiStatus SlotTable::take(MenuItem* item, uint16_t* out_index) {
    // Free slots form a list through next_free, ended by -1. A slot in use also has -1, and slot 0
    // has -2, which keeps it out of both groups.
    if (slots.empty()) {
        // Slot 0 stays empty: no command number or slot index of an item is 0.
        slots.push_back(Slot{nullptr, -2});
        ++used;
    }
    // The table grows only when the free list is empty. With growth 32, the first call extends it
    // from 1 to 33 slots, hands out slot 1 and leaves slot 2 as the next free one.
    if (first_free < 0) {
        std::size_t capacity = slots.size();
        // The table cannot grow past its limit; being full is reported as uiFailed, unlike a lack
        // of memory.
        if (capacity >= limit) return uiFailed;
        std::size_t grown = std::min<std::size_t>(capacity + growth, limit);
        // A failed resize leaves the vector unchanged, so the table stays usable and the caller
        // receives a status instead of an exception.
        try {
            slots.resize(grown);
        } catch (...) {
            return uiNoMemory;
        }
        // The free list was empty, so the chain through the new slots becomes the whole list.
        for (std::size_t i = capacity; i < grown; ++i)
            slots[i].next_free = i + 1 < grown ? static_cast<int16_t>(i + 1) : int16_t{-1};
        first_free = static_cast<int16_t>(capacity);
    }
    auto index = static_cast<uint16_t>(first_free);
    first_free = slots[index].next_free;
    slots[index] = Slot{item, -1};
    ++used;
    *out_index = index;
    return uiOk;
}

// The slot goes to the head of the free list, so the next take() returns the same index. A number
// kept after its release can therefore soon mean another item.
void SlotTable::release(uint16_t index) {
    // Slot 0, with its -2, must never enter the free list.
    if (index == 0 || index >= slots.size() || slots[index].next_free != -1) return;
    slots[index] = Slot{nullptr, first_free};
    first_free = static_cast<int16_t>(index);
    --used;
}

// Only the address is compared and nothing is read through it, so a pointer to an item already
// freed may be passed.
bool live_item(const void* item) {
    return item && live_items().count(item);
}

// Null when the context has no application; callers have to test for it, also while freeing.
MenuState* state_of(yvContext* context) {
    App* app = app_of(context);
    return app ? static_cast<MenuState*>(app->menus) : nullptr;
}

bool is_font_id(uint16_t id) {
    return id >= uiCmdFont1 && id <= uiCmdFont4;
}

// The counterpart of lower_case with the same ASCII shortcut: 'x' (120) becomes 88.
uint32_t upper_case(const lang::Charset& set, uint32_t code) {
    if (code < 0x80 && set.ascii_based()) return code >= 'a' && code <= 'z' ? code - 32 : code;
    return set.upper_code(code);
}

uint32_t code_at(const lang::Charset& set, std::string_view text, std::size_t at, std::size_t* out_length) {
    // A character counts as at least one byte, so a caller that steps by the length cannot stand
    // still.
    const std::size_t length = std::max<std::size_t>(1, set.char_length(text, at));
    // The length is cut to the bytes that remain: a two-byte character whose second byte is
    // missing reports 1. At or past the end it is 0, and so is the code.
    if (out_length) *out_length = std::min(length, text.size() - std::min(at, text.size()));
    if (at >= text.size()) return 0;
    return set.decode(text.substr(at, length)).code;
}

// Empty for an id without a row or without a message.
std::string standard_text(yvContext* context, uint16_t id) {
    const StandardRow* row = standard_row(id);
    if (!row || row->message < 0) return {};
    std::string text(message_text(static_cast<Msg>(row->message)));
    if (row->message == menu_msg::about) {
        App* app = app_of(context);
        // The second name is used when it is not empty, otherwise the first. Without an
        // application the name stays empty and the placeholder is still removed.
        std::string_view name;
        if (app)
            name = resolved_length(app->second_name) ? string_view_of(app->second_name) : string_view_of(app->name);
        // The name goes in as text, never as a format.
        if (std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, name);
    }
    return text;
}

std::string standard_title(yvContext* context, uint16_t id) {
    const StandardRow* row = standard_row(id);
    std::string plain;
    // Any '&' of the message is dropped first, so the one inserted below is the only mark. The
    // text "Cut" with the letter 't' gives "Cu&t".
    for (char c : standard_text(context, id))
        if (c != '&') plain += c;
    if (!row || !row->mnemonic) return plain;
    const lang::Charset& set = application_set(context);
    std::size_t at = find_mnemonic(set, plain, static_cast<unsigned char>(row->mnemonic), false);
    if (at == std::string::npos) at = find_mnemonic(set, plain, static_cast<unsigned char>(row->mnemonic), true);
    // A translated title without the row's letter is marked at its first character, as items are.
    if (at == std::string::npos && !plain.empty()) at = 0;
    if (at != std::string::npos) plain.insert(at, "&");
    return plain;
}

/// The native text: the stored label with the mnemonic marked, then a tab and the accelerator's name.
uiStatus build_native_text(yvContext* context, MenuRecord* record, MenuItem* item) {
    // The label already has its '&' doubled, so it can be used in the native text as it stands.
    std::string stored(string_view_of(item->label));
    const lang::Charset& set = application_set(context);
    std::size_t at = find_mnemonic(set, stored, item->mnemonic, false);
    if (at == std::string::npos) at = find_mnemonic(set, stored, item->mnemonic, true);
    // An item of a pop-up has mnemonic 0, which finds nothing, and is left unmarked here; other
    // items fall back to their first character.
    if (at == std::string::npos && !record->pulldown && !stored.empty()) at = 0;
    std::string text = stored;
    item->has_mnemonic_position = at != std::string::npos;
    // The offset refers to the stored label, before the '&' is inserted. For "Cut" with 't' it is
    // 2, while the native text begins "Cu&t".
    item->mnemonic_position = item->has_mnemonic_position ? static_cast<uint16_t>(at) : 0;
    if (item->has_mnemonic_position) {
        // The mnemonic of the item is the character marked.
        text.insert(at, "&");
    }
    if (item->accelerator.keycap || item->accelerator.keyval) {
        std::string name = key_name_text(context, item->accelerator);
        // A key without a name leaves the previous accelerator text in place.
        if (!name.empty()) {
            _UIZUTSTRINGFREEINTERNAL(context, &item->accel_text);
            if (uiStatus status = string_from(context, &item->accel_text, name)) return status;
        }
    }
    // An entry without a label gets one blank as its text. An accelerator name then follows that
    // blank directly, without a tab.
    if (text.empty()) text = " ";
    std::string_view accel = string_view_of(item->accel_text);
    if (!accel.empty()) {
        if (!stored.empty()) text += '\t';
        text += accel;
    }
    // The function also runs again for an existing item, so the earlier text is released before
    // the new one is stored.
    _UIZUTSTRINGFREEINTERNAL(context, &item->native_text);
    return string_from(context, &item->native_text, text);
}

namespace {

uiStatus create_item(yvContext* context, MenuRecord* record, const uiMenuItemAttrs& a, uiWindow* window, MenuItem** out,
                     ItemList* parent) {
    MenuState* state = state_of(context);
    MenuItem* item = heap_new<MenuItem>(context);
    if (!item) return uiNoMemory;
    // Being registered and chained before anything can fail lets free_item undo the work at any
    // later point.
    live_items().insert(item);
    // range_of reads mask and id from the item, so these are stored before the command number is
    // made.
    item->mask = a.mask;
    item->record = record;
    item->parent = parent;
    item->previous = record->last;
    (record->last ? record->last->next : record->first) = item;
    record->last = item;
    if (given(a, uiMiType)) item->type = a.type;
    if (given(a, uiMiId)) item->id = a.id;
    // free_item gives back whatever the item has gathered so far: slots, strings, font and its
    // place in the chain.
    auto fail = [&](uiStatus status) {
        free_item(context, item);
        return status;
    };
    // A submenu bit without entries does not make a submenu: the item becomes an ordinary command,
    // unless it is a separator.
    if (given(a, uiMiSubmenu) && a.submenu.nitems && a.submenu.items) {
        item->submenu = heap_new<ItemList>(context);
        if (!item->submenu) return fail(uiNoMemory);
        item->submenu->owner = item;
        item->marks |= item_mark::has_submenu;
        if (uiStatus status = build_list(context, record, a.submenu, window, *item->submenu)) {
            // build_list has already freed the children. Only the empty list is left, and the
            // pointer is cleared so that free_item does not go into it again.
            heap_delete(context, item->submenu);
            item->submenu = nullptr;
            return fail(status);
        }
    } else if (item->type != uiItemSeparator) {
        if (!state) return fail(uiWrongState);
        uint16_t slot = 0;
        if (uiStatus status = state->commands.take(item, &slot)) return fail(status);
        item->has_command = true;
        // The low 12 bits are the slot and the rest tells the range and whether the application's
        // menu owns the item. Slot 5 of a Cut item gives 5 | command::edit.
        item->command = static_cast<uint16_t>(slot | range_of(*item) | (record->app_menu ? command::app_bit : 0));
    }
    if (given(a, uiMiFont) && a.font) {
        // The item's own copy: the application may free or reuse its font record once the menu is set.
        item->font = copy_font(context, a.font, _SYVMMAL);
        if (!item->font) return fail(uiNoMemory);
        item->state |= item_state::own_font;
    }
    // The native text is made from the label, mnemonic and accelerator that set_label stores, so
    // this order is fixed.
    if (uiStatus status = set_label(context, record, item, a)) return fail(status);
    if (uiStatus status = build_native_text(context, record, item)) return fail(status);
    if (given(a, uiMiIcon))
        if (uiStatus status = _UIZUTSTRINGIMPORT(context, &item->icon, &a.icon)) return fail(status);
    if (given(a, uiMiHelp))
        if (uiStatus status = _UIZUTSTRINGIMPORT(context, &item->help, &a.help)) return fail(status);
    // The parent list is needed from here on; build_list passes the list being filled.
    if (item->type == uiItemCheck) parent->has_marks = true;
    // A single radio item makes its whole list owner-drawn, because append_item also looks at the
    // list's flag.
    if (item->type == uiItemRadio) {
        item->state |= item_state::owner_drawn;
        parent->has_marks = parent->has_owner_drawn = true;
    }
    // The first item to get here is remembered and later ones with the same id do not replace it.
    // Children are created before this point, so they come ahead of their parent.
    if (given(a, uiMiId))
        if (Special s = special_of(a.id); s != special_count && !record->first_of[s]) record->first_of[s] = item;
    // Only the value 1 switches these on. Enabled works the other way round: an item is enabled
    // unless the field is given as 0.
    if (given(a, uiMiHidden) && a.hidden == 1) item->state |= item_state::hidden;
    if (!(given(a, uiMiEnabled) && a.enabled == 0)) item->state |= item_state::enabled;
    if (given(a, uiMiState) && a.state == 1) item->marks |= item_mark::checked;
    if (given(a, uiMiStartGroup) && a.startgroup == 1) item->marks |= item_mark::group_start;
    if (given(a, uiMiTearOff) && a.tearoff == 1) item->marks |= item_mark::tear_off;
    // A font or an icon also makes the whole list owner-drawn.
    if ((given(a, uiMiFont) && a.font) || given(a, uiMiIcon)) {
        item->state |= item_state::owner_drawn;
        parent->has_owner_drawn = true;
    }
    if (given(a, uiMiOleClientGroup)) item->ole_group = a.oleclientgroup;
    *out = item;
    return uiOk;
}

// True for the drop-down of the record's first title. The wrapper title of a pop-up is such a
// title too, so the Exit rule in write_level applies there as well.
bool first_title_of_top(const MenuRecord* record, const ItemList& list) {
    const MenuItem* owner = list.owner;
    return owner && owner->parent && owner->parent == &record->top && !owner->parent->items.empty() &&
           owner->parent->items.front() == owner;
}

}  // namespace

// Searches depth first, testing an item before its submenu, and returns the first match when an id
// is used more than once.
MenuItem* find_item(ItemList& list, uint16_t id) {
    for (MenuItem* item : list.items) {
        if (item->id == id) return item;
        if (item->submenu)
            if (MenuItem* found = find_item(*item->submenu, id)) return found;
    }
    return nullptr;
}

uiStatus append_item(yvContext* context, win::HMENU menu, MenuItem* item, bool title) {
    win::UINT flags = item->enabled() ? 0 : win::MF_GRAYED;
    // The checked mark can be set on any item, but it is shown for check and radio items only, and
    // not on titles.
    if (!title && (item->marks & item_mark::checked) && (item->type == uiItemCheck || item->type == uiItemRadio))
        flags |= win::MF_CHECKED;
    // The window layer reads the native text as UTF-8; the record keeps it in the application's set.
    std::string text = layer_text(context, string_view_of(item->native_text));
    // A title is a single text without an accelerator column, so the separating tab becomes a
    // blank.
    if (title)
        if (std::size_t tab = text.find('\t'); tab != std::string::npos) text[tab] = ' ';
    // One owner-drawn item turns its neighbours into owner-drawn entries too; titles are exempt.
    const bool owner_drawn =
        !title && ((item->state & item_state::owner_drawn) || (item->parent && item->parent->has_owner_drawn));
    const char* data = text.c_str();
    if (owner_drawn) {
        flags |= win::MF_OWNERDRAW;
        // The native entry stores the item's address, so the entry must be gone before the item's
        // memory is used for anything else.
        data = reinterpret_cast<const char*>(item);
    }
    // A plain entry carries its command number, a submenu entry the native handle. That handle
    // must exist already, so the drop-down is built before this call.
    std::uintptr_t target = item->command;
    if (item->submenu) {
        flags |= win::MF_POPUP;
        target = item->submenu->native;
    }
    return win::AppendMenu(menu, flags, target, data) ? uiOk : uiFailed;
}

int write_level(yvContext* context, MenuRecord* record, ItemList& list, win::HMENU menu) {
    // Of the four font commands only the first one shown is written; it is enabled when any of them is.
    MenuItem* font_entry = nullptr;
    bool any_font_enabled = false;
    // The search goes by id and only then by position: with uiCmdFont2 at index 0 and uiCmdFont1
    // at index 3, the entry written is the one at index 3.
    for (uint16_t id : {uiCmdFont1, uiCmdFont2, uiCmdFont3, uiCmdFont4})
        for (MenuItem* item : list.items)
            if ((item->mask & uiMiId) && item->id == id && !item->hidden()) {
                if (!font_entry) font_entry = item;
                any_font_enabled |= item->enabled();
            }
    // Counts the entries in the native menu, so it is also the position the next one will get.
    // This relies on the menu being empty at the start.
    int written = 0;
    bool last_separator = false;
    MenuItem* separator = nullptr;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        MenuItem* item = list.items[i];
        item->present = false;
        if (item->hidden()) continue;
        if (item->type == uiItemSeparator) {
            // Drops leading and repeated separators: separator, A, separator, separator, B,
            // separator gives A, separator, B once the trailing one is removed below.
            if (written > 0 && !last_separator && win::AppendMenu(menu, win::MF_SEPARATOR, 0, nullptr)) {
                ++written;
                last_separator = true;
                separator = item;
                item->present = true;
            }
            continue;
        }
        const bool standard = (item->mask & uiMiId) && item->id >= standard_first;
        if (standard) {
            const uint16_t id = item->id;
            bool write = true;
            // These four are not written into a drop-down at all; they are marked as placed and
            // lose their check.
            if (id == uiCmdHelp || id == uiCmdAbout || id == uiCmdPageSetup || id == uiCmdWindow) write = false;
            if (is_font_id(id)) write = item == font_entry;
            // Exit is written only as the very last item of the first title's drop-down. A hidden
            // item after it still counts, because the test goes by list index.
            if (id == uiCmdExit) write = i + 1 == list.items.size() && first_title_of_top(record, list);
            if (id == uiCmdHelp || id == uiCmdAbout || id == uiCmdPageSetup || id == uiCmdWindow || is_font_id(id) ||
                id == uiCmdExit) {
                item->state |= item_state::placed;
                item->marks &= ~item_mark::checked;
            }
            if (!write) continue;
        }
        // Saved after the placed flag was set, so that flag survives. What is undone later is the
        // borrowed enabled state of the font entry.
        uint8_t saved_state = item->state;
        if (is_font_id(item->id) && (item->mask & uiMiId)) {
            if (any_font_enabled)
                item->state |= item_state::enabled;
            else
                item->state &= ~item_state::enabled;
        }
        if (item->submenu) {
            // The nested drop-down is built first, both for its handle and to see whether anything
            // is in it. A submenu that comes out empty is not shown.
            if (build_dropdown(context, record, *item->submenu) != uiOk ||
                win::GetMenuItemCount(item->submenu->native) <= 0) {
                item->state = saved_state;
                continue;
            }
            // Its position in the parent, which is the count before this entry is added.
            item->submenu->position = static_cast<uint16_t>(written);
        }
        uiStatus status = append_item(context, menu, item, false);
        item->state = saved_state;
        // An entry that the system refused is not counted and stays marked as not present.
        if (status) continue;
        item->present = true;
        ++written;
        last_separator = false;
    }
    // A separator left at the end is taken back. It is the last entry, at written - 1, and
    // separator points to its item.
    if (last_separator) {
        win::RemoveMenu(menu, static_cast<win::UINT>(written - 1), win::MF_BYPOSITION);
        --written;
        separator->present = false;
    }
    return written;
}

uiStatus build_dropdown(yvContext* context, MenuRecord* record, ItemList& list) {
    // An existing native menu is emptied and filled again under the same handle, so menus that
    // already refer to it stay valid.
    if (!list.native) {
        list.native = win::CreatePopupMenu();
        if (!list.native) return uiFailed;
    } else {
        while (win::GetMenuItemCount(list.native) > 0) win::RemoveMenu(list.native, 0, win::MF_BYPOSITION);
    }
    // An empty result is not an error; a caller that cares checks the entry count.
    int written = write_level(context, record, list, list.native);
    // A bar put Exit at the end of this drop-down: it stays there when the drop-down is written again.
    if (record->exit_list == &list && record->exit_counter > 0) {
        // The Exit item of the application's menu, if there is one, takes precedence over the
        // record's own.
        MenuItem* exit_item = record->first_of[exit];
        if (MenuState* state = state_of(context); state && state->app_menu && state->app_menu->first_of[exit])
            exit_item = state->app_menu->first_of[exit];
        if (exit_item) {
            // The separator goes in only if something stands above it, and the record notes
            // whether it was added.
            record->exit_separator = written > 0;
            if (written > 0) win::AppendMenu(list.native, win::MF_SEPARATOR, 0, nullptr);
            append_item(context, list.native, exit_item, false);
        }
    }
    return uiOk;
}

uiStatus create_menu(yvContext* context, const uiMenuDesc* description, uiWindow* window, MenuRecord** out,
                     bool app_menu, bool pulldown) {
    if (!out) return uiMissing;
    *out = nullptr;
    if (!description) return uiMissing;
    // An empty description succeeds with a null record, so a caller must not take uiOk as proof of
    // a record.
    if (description->nitems == 0) return uiOk;
    if (!description->items) return uiMissing;
    // Top-level entries must be plain commands and not font commands. This is checked before
    // anything is built, so a refusal leaves nothing to undo; null entries pass.
    for (uint16_t i = 0; i < description->nitems; ++i) {
        const uiMenuItemAttrs* a = description->items[i];
        if (!a) continue;
        if ((given(*a, uiMiType) && a->type != uiItemCommand) || (given(*a, uiMiId) && is_font_id(a->id)))
            return uiNotForMenuBar;
    }
    MenuRecord* record = heap_new<MenuRecord>(context);
    if (!record) return uiNoMemory;
    record->app_menu = app_menu;
    record->pulldown = pulldown;
    record->window = window;
    record->accelerators.growth = accelerator_growth;
    // build_list has emptied the top list on failure, so deleting the record is enough.
    if (uiStatus status = build_list(context, record, *description, window, record->top)) {
        heap_delete(context, record);
        return status;
    }
    for (MenuItem* item : record->top.items) {
        item->marks |= item_mark::top_level;
        const uint16_t id = (item->mask & uiMiId) ? item->id : 0;
        // Help, About and Window titles get neither a drop-down nor the ready flag here.
        if (id == uiCmdHelp || id == uiCmdAbout || id == uiCmdWindow) continue;
        if (id == uiCmdExit) {
            item->present = false;
            continue;
        }
        if (item->submenu) {
            if (uiStatus status = build_dropdown(context, record, *item->submenu)) {
                // By now the items are complete, with strings, slots and perhaps native menus, so
                // the full release is needed.
                free_menu(context, record);
                return status;
            }
        }
        item->state |= item_state::ready;
    }
    *out = record;
    return uiOk;
}

void free_menu(yvContext* context, MenuRecord* record) {
    if (!record) return;
    // No bar may still show what goes now.
    if (MenuState* state = state_of(context)) {
        // A bar can refer to the record in three ways, and any one of them is enough to remove it.
        // The window lets go of its menu before the bar is destroyed, and erase supplies the next
        // iterator.
        for (auto it = state->bars.begin(); it != state->bars.end();) {
            if (it->second.app == record || it->second.own == record || it->second.exit_record == record) {
                win::SetMenu(it->first, 0);
                destroy_bar(context, it->second);
                it = state->bars.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The items release their accelerator slots into the record, so the record is deleted last.
    free_list(context, record->top);
    heap_delete(context, record);
}

// Works in two stages: new lists, strings and slots are obtained first, and a failure there leaves
// the item as it was. After that the item is changed. The native entry of the item is not
// rewritten here.
uiStatus apply_item_attrs(yvContext* context, MenuRecord* record, MenuItem* item, const uiMenuItemAttrs& a) {
    MenuState* state = state_of(context);
    ItemList* fresh_list = nullptr;
    bool drop_list = false;
    if (given(a, uiMiSubmenu)) {
        // A submenu without entries means removal: an item that has a drop-down loses it and
        // becomes a command.
        if (a.submenu.nitems && a.submenu.items) {
            fresh_list = heap_new<ItemList>(context);
            if (!fresh_list) return uiNoMemory;
            fresh_list->owner = item;
            if (uiStatus status = build_list(context, record, a.submenu, item->parent ? item->parent->window : nullptr,
                                             *fresh_list)) {
                // build_list has already freed the new children, so only the list itself is
                // deleted.
                heap_delete(context, fresh_list);
                return status;
            }
            // The native drop-down is made before the exchange, so the old one is still in place
            // if this fails.
            if (uiStatus status = build_dropdown(context, record, *fresh_list)) {
                free_list(context, *fresh_list);
                heap_delete(context, fresh_list);
                return status;
            }
        } else if (item->submenu) {
            drop_list = true;
        }
    }
    uiString label{}, icon{};
    // Releases what was prepared. It is called only before the item is changed, while label and
    // icon still belong to this function.
    auto discard = [&](uiStatus status) {
        _UIZUTSTRINGFREEINTERNAL(context, &label);
        _UIZUTSTRINGFREEINTERNAL(context, &icon);
        if (fresh_list) {
            free_list(context, *fresh_list);
            heap_delete(context, fresh_list);
        }
        return status;
    };
    if (given(a, uiMiLabel))
        if (uiStatus status = string_from(context, &label, doubled(string_view_of(a.label)))) return discard(status);
    if (given(a, uiMiIcon))
        if (uiStatus status = _UIZUTSTRINGIMPORT(context, &icon, &a.icon)) return discard(status);
    if (drop_list) {
        if (!state) return discard(uiWrongState);
        uint16_t slot = 0;
        // An item with a drop-down has no command number, so it needs one now. Taking the slot is
        // the last preparation that can fail, and it comes before the old list is freed.
        if (uiStatus status = state->commands.take(item, &slot)) return discard(status);
        item->has_command = true;
        item->command = static_cast<uint16_t>(slot | range_of(*item) | (record->app_menu ? command::app_bit : 0));
        free_list(context, *item->submenu);
        heap_delete(context, item->submenu);
        item->submenu = nullptr;
        item->marks &= ~item_mark::has_submenu;
    }
    if (fresh_list) {
        // The item opens a drop-down from now on and gives its slot back. Command 0 belongs to no
        // item, because slot 0 is never handed out.
        if (item->has_command && state) state->commands.release(item->command & command::slot_mask);
        item->has_command = false;
        item->command = 0;
        if (item->submenu) {
            free_list(context, *item->submenu);
            heap_delete(context, item->submenu);
        }
        item->submenu = fresh_list;
        item->marks |= item_mark::has_submenu;
    }
    if (given(a, uiMiLabel)) {
        _UIZUTSTRINGFREEINTERNAL(context, &item->label);
        // Ownership of the string passes to the item.
        item->label = label;
        // The sizes describe the old text, so they are reset to 0 together with the widest entry
        // of the list.
        item->label_width = item->label_height = item->item_width = item->item_height = 0;
        if (item->parent) item->parent->widest = 0;
    }
    if (given(a, uiMiIcon)) {
        _UIZUTSTRINGFREEINTERNAL(context, &item->icon);
        item->icon = icon;
        item->icon_width = item->icon_height = item->item_width = item->item_height = 0;
        if (item->parent) {
            item->parent->widest = 0;
            item->parent->has_owner_drawn = true;
        }
        item->state |= item_state::owner_drawn;
    }
    // Stored as given, in whatever case; build_native_text finds the letter ignoring case.
    if (given(a, uiMiMnemonic)) item->mnemonic = record->pulldown ? 0 : a.mnemonic;
    if (given(a, uiMiLabel) || given(a, uiMiMnemonic)) {
        // With a new label alone, the old mnemonic stays if it still occurs in the text. 'S' from
        // "Save" is lost in "Open", which then gets 'O'.
        if (given(a, uiMiLabel) && !given(a, uiMiMnemonic) && !record->pulldown) {
            std::string_view stored = string_view_of(item->label);
            const lang::Charset& set = application_set(context);
            if (find_mnemonic(set, stored, item->mnemonic, true) == std::string::npos && !stored.empty())
                item->mnemonic = code_at(set, stored, 0);
        }
        if (uiStatus status = build_native_text(context, record, item)) return status;
    }
    // Any nonzero value sets the flag here, zero clears it, and a field that is not given leaves
    // it alone.
    auto flag = [&](uint32_t bit, uint16_t value, uint8_t& field, uint8_t on) {
        if (!given(a, bit)) return;
        field = value ? (field | on) : (field & ~on);
    };
    flag(uiMiEnabled, a.enabled, item->state, item_state::enabled);
    flag(uiMiHidden, a.hidden, item->state, item_state::hidden);
    flag(uiMiState, a.state, item->marks, item_mark::checked);
    if (given(a, uiMiOleClientGroup)) item->ole_group = a.oleclientgroup;
    // Type, id, font, accelerator and help are not changed by this function, so their bits are not
    // added.
    item->mask |= a.mask & (uiMiSubmenu | uiMiLabel | uiMiIcon | uiMiMnemonic | uiMiEnabled | uiMiHidden | uiMiState |
                            uiMiOleClientGroup);
    // The submenu bit was added just above and is taken out again, since the drop-down is gone.
    if (drop_list) item->mask &= ~static_cast<uint32_t>(uiMiSubmenu);
    return uiOk;
}

// ---- export into client memory

uiStatus export_item(yvContext* context, const MenuItem* item, uint32_t mask, uiMenuItemAttrs* out) {
    *out = uiMenuItemAttrs{};
    // A tear-off flag and help texts are never reported.
    mask &= ~static_cast<uint32_t>(uiMiTearOff | uiMiHelp);
    out->mask = mask;
    auto clear = [&](uint32_t bit) { out->mask &= ~bit; };
    if (mask & uiMiType) out->type = item->type;
    if (mask & uiMiId) out->id = item->id;
    if (mask & uiMiMnemonic) out->mnemonic = item->mnemonic;
    if (mask & uiMiAccelerator) {
        // An item without a key does not report the field, even when asked.
        if (item->accelerator.keycap || item->accelerator.keyval)
            out->accelerator = item->accelerator;
        else
            clear(uiMiAccelerator);
    }
    // The flags are reported from the current state, so they are there even if the item's
    // description never gave them.
    if (mask & uiMiHidden) out->hidden = item->hidden() ? 1 : 0;
    if (mask & uiMiEnabled) out->enabled = item->enabled() ? 1 : 0;
    if (mask & uiMiState) out->state = item->checked() ? 1 : 0;
    if (mask & uiMiStartGroup) out->startgroup = (item->marks & item_mark::group_start) ? 1 : 0;
    if (mask & uiMiOleClientGroup) out->oleclientgroup = item->ole_group;
    auto fail = [&](uiStatus status) {
        _UIMNIF(context, out);
        *out = uiMenuItemAttrs{};
        return status;
    };
    // The bits of the fields that need memory are taken out first and put back as the fields are
    // filled, so the mask does not claim a copy that was not made.
    out->mask &= ~static_cast<uint32_t>(uiMiLabel | uiMiIcon | uiMiSubmenu | uiMiFont);
    if ((mask & uiMiFont) && item->font) {
        // A copy in client memory, which the item free operation gives back.
        out->font = copy_font(context, item->font, _UIAPCAL);
        if (!out->font) return fail(uiNoClientMemory);
        out->mask |= uiMiFont;
    }
    if (mask & uiMiLabel) {
        // The label comes back as the application gave it: the doubled '&' of the stored label are single again.
        if (uiStatus status = client_string_from(context, &out->label, single_ampersands(string_view_of(item->label)),
                                                 item->label.charset))
            return fail(status);
        out->mask |= uiMiLabel;
    }
    if ((mask & uiMiIcon) && item->icon.text) {
        if (uiStatus status = _UIZUTSTRINGEXPORT(context, &out->icon, &item->icon)) return fail(status);
        out->mask |= uiMiIcon;
    }
    // Goes down recursively, so the whole tree below the item is copied.
    if ((mask & uiMiSubmenu) && item->submenu) {
        out->mask |= uiMiSubmenu;
        if (uiStatus status = export_list(context, *item->submenu, &out->submenu)) return fail(status);
    }
    return uiOk;
}

/// Exports one item into the caller's record: only the fields that its mask asks for are written, the others
/// stay as the caller left them; the mask comes back without the fields that the item does not have.
uiStatus export_asked(yvContext* context, const MenuItem* found, uiMenuItemAttrs* item) {
    // Exported into a separate record first, so a failure leaves the caller's record unchanged.
    uiMenuItemAttrs exported{};
    const uint32_t asked = item->mask;
    if (uiStatus status = export_item(context, found, asked, &exported)) return status;
    // A field asked for but missing is overwritten with zero and loses its bit: label and submenu
    // asked of a plain command return the label, an empty submenu and just the label bit.
    if (asked & uiMiType) item->type = exported.type;
    if (asked & uiMiId) item->id = exported.id;
    if (asked & uiMiFont) item->font = exported.font;
    if (asked & uiMiLabel) item->label = exported.label;
    if (asked & uiMiIcon) item->icon = exported.icon;
    if (asked & uiMiMnemonic) item->mnemonic = exported.mnemonic;
    if (asked & uiMiAccelerator) item->accelerator = exported.accelerator;
    if (asked & uiMiHidden) item->hidden = exported.hidden;
    if (asked & uiMiEnabled) item->enabled = exported.enabled;
    if (asked & uiMiState) item->state = exported.state;
    if (asked & uiMiStartGroup) item->startgroup = exported.startgroup;
    if (asked & uiMiSubmenu) item->submenu = exported.submenu;
    if (asked & uiMiOleClientGroup) item->oleclientgroup = exported.oleclientgroup;
    item->mask = exported.mask;
    return uiOk;
}

uiStatus export_list(yvContext* context, const ItemList& list, uiMenuDesc* out) {
    *out = uiMenuDesc{};
    if (list.items.empty()) return uiOk;
    auto* items = static_cast<uiMenuItemAttrs**>(_UIAPCAL(context, list.items.size() * sizeof(uiMenuItemAttrs*)));
    if (!items) return uiNoClientMemory;
    // The entries start as null, so a release halfway through does not meet uninitialised
    // pointers.
    std::memset(items, 0, list.items.size() * sizeof(uiMenuItemAttrs*));
    // Entered into the result before the loop, so that _UIMNF can reach the array and the items
    // copied so far.
    out->items = items;
    out->nitems = static_cast<uint16_t>(list.items.size());
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        auto* record = static_cast<uiMenuItemAttrs*>(_UIAPCAL(context, sizeof(uiMenuItemAttrs)));
        if (!record) {
            _UIMNF(context, out);
            return uiNoClientMemory;
        }
        // Stored before it is filled. export_item zeroes it first and again on failure, so the
        // release below finds it in a defined state.
        items[i] = record;
        if (uiStatus status = export_item(context, list.items[i], 0x1FFF, record)) {
            _UIMNF(context, out);
            return status;
        }
    }
    return uiOk;
}

}  // namespace viewkit::menus
