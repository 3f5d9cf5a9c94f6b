// The menu serialiser: a menu description saved as a record with a list of item records, submenus recursively;
// and the pop-up menu serialiser around it, which can also save a live pop-up menu and make one from a record.
#include "records.h"

#include <cstring>

namespace defkit::serial {
namespace {

using Item = uiMenuItemAttrs;

// Saving and loading share these names. Changing one makes menus that are already saved unreadable
// or drops part of them.
constexpr const char* count_key = "nitems";
constexpr const char* items_key = "items";
constexpr const char* accelerator_key = "accelerator";
constexpr const char* submenu_key = "submenu";

// The font bit may be set while the pointer is null; then no font key is written, and the item
// reads back without the bit.
bool has_font(const Item& item) {
    return item.font != nullptr;
}
// Skips an icon with a null or empty text, even when its bit is set.
bool has_icon(const Item& item) {
    return item.icon.text && item.icon.text[0];
}
// The type field means something only when its bit is set, so the tests below ask this first.
bool typed(const Item& item) {
    return item.mask & uiMiType;
}
bool check_or_radio(const Item& item) {
    return typed(item) && (item.type == uiItemCheck || item.type == uiItemRadio);
}
// Limits the writing of "startgroup" only; load_item reads that key for items of any type.
bool radio(const Item& item) {
    return typed(item) && item.type == uiItemRadio;
}

// The keys written before the accelerator, read in load_rank order: type, id, font, label, icon, mnemonic,
// OLE group, help.
constexpr Key<Item> head_keys[] = {
    {"type", NodeKind::EnumWord, uiMiType, &Item::type, 0, nullptr, 0},
    {"id", NodeKind::U16, uiMiId, &Item::id, 0, nullptr, 1},
    {"oleclientgroup", NodeKind::EnumWord, uiMiOleClientGroup, &Item::oleclientgroup, 0, nullptr, 6},
    {"help", NodeKind::String, uiMiHelp, &Item::help, 0, nullptr, 7},
    {"font", NodeKind::Font, uiMiFont, &Item::font, 0, has_font, 2},
    {"label", NodeKind::String, uiMiLabel, &Item::label, 0, nullptr, 3},
    {"icon", NodeKind::Chars, uiMiIcon, &Item::icon, 0, has_icon, 4},
    // an empty mnemonic (code 0) is no mnemonic
    {"mnemonic", NodeKind::Mnemonic, uiMiMnemonic, &Item::mnemonic, key_load_nonzero, nullptr, 5},
};

// The keys written after the accelerator; read before it. "tearoff" is never written: the mask is cut first.
constexpr Key<Item> tail_keys[] = {
    {"hidden", NodeKind::Bool, uiMiHidden, &Item::hidden},
    {"enabled", NodeKind::Bool, uiMiEnabled, &Item::enabled},
    {"state", NodeKind::Bool, uiMiState, &Item::state, 0, check_or_radio},
    {"startgroup", NodeKind::Bool, uiMiStartGroup, &Item::startgroup, 0, radio},
    {"tearoff", NodeKind::Bool, uiMiTearOff, &Item::tearoff},
};
// The index of "state" in tail_keys. load_item splits the table here into rows 0 and 1, row 2, and
// rows 3 and 4, so a row put in before "state" must move this number too.
constexpr size_t state_row = 2;

// Covers the 32-bit fields of a uiKey. Its cs is read and written as a 16-bit word, so it is
// handled apart from the table.
struct AcceleratorKey {
    const char* key;
    uint32_t uiKey::*field;
};
constexpr AcceleratorKey accelerator_keys[] = {
    {"keycap", &uiKey::keycap},
    {"keyval", &uiKey::keyval},
    {"modifiers", &uiKey::modifiers},
};
constexpr const char* accelerator_charset_key = "cs";

int save_accelerator(yvContext* context, const uiKey& key, kazNode* element) {
    kazNode* record = find_or_make_record(context, element, accelerator_key);
    if (!record) return kazSerMenu;
    for (const AcceleratorKey& row : accelerator_keys)
        if (!_KAZNSU4(context, record, row.key, key.*row.field)) return kazSerMenu;
    if (!_KAZNSUW(context, record, accelerator_charset_key, key.cs)) return kazSerMenu;
    return 0;
}

// All or nothing: a record that lacks one of the four values counts as no accelerator, and `key`
// is left untouched.
bool load_accelerator(yvContext* context, kazNode* element, uiKey& key) {
    kazNode* record = _KAZNFD(context, element, accelerator_key);
    if (!record) return false;
    // Filled first, so that a record that fails half-way does not leave a mix of values in `key`.
    uiKey read{};
    for (const AcceleratorKey& row : accelerator_keys)
        if (_KAZNGU4(context, record, row.key, &(read.*row.field)) != 0) return false;
    if (_KAZNGUW(context, record, accelerator_charset_key, &read.cs) != 0) return false;
    _UIKYNML(context, &read, &key);
    return true;
}

// Works on a copy because _UIMNIU changes the item it is given and the caller's must stay as it
// is. The copy is shallow: it shares texts, font and submenu with the original, so nothing of it
// is freed here.
int save_item(yvContext* context, const Item& given, kazNode* element) {
    Item item = given;
    _UIMNIU(context, &item);
    // The colormap can be null because neither key table has a colour row.
    const Walk walk{context, nullptr, kazSerMenu};
    if (int code = save_keys<Item>(walk, head_keys, item, element)) return code;
    if (item.mask & uiMiAccelerator)
        if (int code = save_accelerator(context, item.accelerator, element)) return code;
    if (int code = save_keys<Item>(walk, tail_keys, item, element)) return code;
    // A submenu without items is not written, so such an item reads back without uiMiSubmenu.
    // Otherwise _KAZUMS calls save_item again for each item present one level down.
    if ((item.mask & uiMiSubmenu) && item.submenu.nitems != 0)
        return _KAZUMS(context, &item.submenu, element, submenu_key);
    return 0;
}

// The item must come in zeroed, since bits are only added to its mask. The load fails only when
// memory for a text runs out; absent keys just leave their bits clear.
int load_item(yvContext* context, kazNode* element, Item& item) {
    const Walk walk{context, nullptr, kazSerMenu};
    if (!load_keys<Item>(walk, head_keys, item, element)) return kazSerMenu;
    // A state belongs to check and radio items only: for other items it is not read at all.
    const std::span<const Key<Item>> tail = tail_keys;
    if (!load_keys<Item>(walk, tail.first(state_row), item, element)) return kazSerMenu;
    // Depends on the head keys having been read: check_or_radio looks at the type and its bit,
    // which they set. An item saved without a type therefore gets no state.
    if (check_or_radio(item) && !load_keys<Item>(walk, tail.subspan(state_row, 1), item, element)) return kazSerMenu;
    if (!load_keys<Item>(walk, tail.subspan(state_row + 1), item, element)) return kazSerMenu;
    if (load_accelerator(context, element, item.accelerator)) item.mask |= uiMiAccelerator;
    item.submenu = uiMenuDesc{};
    // A failed _KAZUML leaves the items it had read in the description. They are freed here, which
    // also empties it, and the bit stays clear so that free_item does not go into it.
    if (_KAZNFD(context, element, submenu_key)) {
        // A submenu that cannot be read leaves the item without one; the rest of the menu still loads.
        if (_KAZUML(context, &item.submenu, element, submenu_key) == 0)
            item.mask |= uiMiSubmenu;
        else
            _KAZUMFR(context, &item.submenu);
    }
    return 0;
}

// Null slots occur when a load stops part-way. Only the head table holds texts, so the tail needs
// no call. The item's own block goes last because its mask is still needed to decide about the
// submenu.
void free_item(yvContext* context, Item* item) {
    if (!item) return;
    free_texts<Item>(context, head_keys, *item);
    if (item->mask & uiMiSubmenu) _KAZUMFR(context, &item->submenu);
    _KAZCFR(context, item);
}

// Overwrites `menu` without freeing it, so it must own nothing on entry. On failure the items read
// so far stay in it, and the caller has to pass it to _KAZUMFR, as load_item and _KAZUMPL do.
int load_menu(yvContext* context, uiMenuDesc& menu, kazNode* node, const char* name) {
    menu = uiMenuDesc{};
    kazNode* record = _KAZNFD(context, node, name);
    if (!record) return kazSerMenu;
    uint16_t count = 0;
    // A count that cannot be read returns the getter's own status; the other failures here give
    // kazSerMenu.
    if (int status = _KAZNGUW(context, record, count_key, &count)) return status;
    kazNode* list = _KAZNFD(context, record, items_key);
    if (!list) return kazSerMenu;
    // An empty menu loads with null items, but its list must exist all the same.
    if (count == 0) return 0;
    // Zeroed, so that a load that stops part-way leaves nothing for the free to trip over.
    auto* items = static_cast<Item**>(allocate_zeroed(context, sizeof(Item*) * count));
    if (!items) return kazSerMenu;
    // Attached before any item is read, so that _KAZUMFR can reach everything if the loop returns
    // early.
    menu.items = items;
    menu.nitems = count;
    kazNode* element = _KAZNFD(context, list, "@first");
    // A count above 0 with an empty list is an error, while a list that merely ends early is
    // accepted below.
    if (!element) return kazSerMenu;
    for (uint16_t i = 0; i < count; ++i) {
        auto* item = static_cast<Item*>(allocate_zeroed(context, sizeof(Item)));
        if (!item) return kazSerMenu;
        // Stored before it is loaded, so that a failing item is freed along with the others.
        items[i] = item;
        if (!element) continue;  // a list shorter than its count: the rest keep an empty mask
        if (int code = load_item(context, element, *item)) return code;
        element = _KAZNFD(context, element, "@next");
    }
    return 0;
}

}  // namespace

// The block is released with _KAZCFR. On failure kazNoMemory has already been reported, so callers
// only return their own code.
void* allocate_zeroed(yvContext* context, size_t size) {
    void* block = _KAZCAL(context, size);
    if (!block) {
        fail(context, kazNoMemory);
        return nullptr;
    }
    std::memset(block, 0, size);
    return block;
}

// A key that is absent or not a string gives an empty name and no error. The text read is this
// function's to free once make_name has used it.
ResourceName read_resource_name(yvContext* context, kazNode* record, const char* key) {
    ResourceName name{};
    yvString text{};
    if (_KAZNGCS(context, record, key, &text) != 0) return name;
    name = make_name(text.text);
    _KAZCFR(context, text.text);
    return name;
}

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUMS(yvContext* context, const uiMenuDesc* menu, kazNode* node, const char* name) {
    if (!menu) return kazSerMenu;
    kazNode* record = find_or_make_record(context, node, name);
    if (!record || !_KAZNSUW(context, record, count_key, menu->nitems)) return kazSerMenu;
    kazNode* list = _KAZNCL(context, record, items_key);  // emptied: earlier items go
    if (!list) return kazSerMenu;
    for (uint16_t i = 0; i < menu->nitems; ++i) {
        kazNode* element = _KAZNCT(context, list, "@tail");
        if (!element) return kazSerMenu;
        // The element stays, though empty, to keep list and count in step: for items A, null, B
        // three elements are written, and loading gives three items, the second with an empty
        // mask.
        if (!menu->items || !menu->items[i]) continue;
        if (int code = save_item(context, *menu->items[i], element)) return code;
    }
    return 0;
}

// After a failure the menu may hold part of the items; the caller frees them with _KAZUMFR.
DEFKIT_API int _KAZUML(yvContext* context, uiMenuDesc* menu, kazNode* node, const char* name) {
    return menu ? load_menu(context, *menu, node, name) : kazSerMenu;
}

// Frees the items, with their submenus, before the array that points to them. The description is
// empty afterwards, so a second call on it does nothing.
DEFKIT_API void _KAZUMFR(yvContext* context, uiMenuDesc* menu) {
    if (!menu || menu->nitems == 0 || !menu->items) return;
    for (uint16_t i = 0; i < menu->nitems; ++i) free_item(context, menu->items[i]);
    _KAZCFR(context, menu->items);
    *menu = uiMenuDesc{};
}

namespace {

constexpr const char* button_key = "button";
constexpr const char* menu_key = "menu";

}  // namespace

// Writes only the parts whose mask bits are set. When the menu fails, the caller gets the code of
// _KAZUMS, not kazSerPopupMenu.
DEFKIT_API int _KAZUMPS(yvContext* context, const uiPuAttrs* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerPopupMenu;
    kazNode* record = find_or_make_record(context, node, name);
    if (!record) return kazSerPopupMenu;
    if ((attributes->mask & uiPuButton) && !_KAZNSEW(context, record, button_key, attributes->button))
        return kazSerPopupMenu;
    if (attributes->mask & uiPuMenu) return _KAZUMS(context, &attributes->menu, record, menu_key);
    return 0;
}

// The mask set here asks _UIPUG for the menu and the button. If that fails, or `menu` is null,
// nothing was handed over and the function returns without _UIPUF.
DEFKIT_API int _KAZUMPT(yvContext* context, uiPullDown* menu, kazNode* node, const char* name) {
    uiPuAttrs attributes{};
    attributes.mask = uiPuMenu | uiPuButton;
    _UIPUU(context, &attributes);
    if (!menu || _UIPUG(context, menu, &attributes) != uiOk) return toolkit_failed(context, kazSerPopupMenu);
    // The toolkit reports the items wrapped in one item whose submenu holds them; the record keeps the items
    // themselves, so that a menu made from it is the menu saved.
    uiPuAttrs saved = attributes;
    const uiMenuDesc& reported = attributes.menu;
    // With one outer item whose submenu holds five, the record gets the five. A single item
    // without a submenu is no wrapper and is saved as reported.
    if ((saved.mask & uiPuMenu) && reported.nitems == 1 && reported.items && reported.items[0] &&
        (reported.items[0]->mask & uiMiSubmenu))
        saved.menu = reported.items[0]->submenu;
    int result = _KAZUMPS(context, &saved, node, name);
    // `saved` may point into the items that `attributes` owns, so the release comes after the save
    // and is given `attributes`, the structure the toolkit filled.
    _UIPUF(context, &attributes);
    return result;
}

// The old contents of `attributes` are overwritten, not freed. Menu and button are both optional:
// a record with neither loads with an empty mask and gives 0.
DEFKIT_API int _KAZUMPL(yvContext* context, uiPuAttrs* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerPopupMenu;
    kazNode* record = _KAZNFD(context, node, name);
    if (!record) return kazSerPopupMenu;
    attributes->mask = 0;
    attributes->menu = uiMenuDesc{};
    if (_KAZNFD(context, record, menu_key)) {
        // A menu that fails is freed here and uiPuMenu stays clear, so a later _KAZUMPFR finds
        // nothing left to free.
        if (int code = _KAZUML(context, &attributes->menu, record, menu_key)) {
            _KAZUMFR(context, &attributes->menu);
            return code;
        }
        attributes->mask |= uiPuMenu;
    }
    uint16_t button = 0;
    if (_KAZNGEW(context, record, button_key, &button) == 0) {
        attributes->button = button;
        attributes->mask |= uiPuButton;
    }
    return 0;
}

// Sets `*menu` to null first, so the caller sees null after any failure.
DEFKIT_API int _KAZUMPC(yvContext* context, uiPullDown** menu, kazNode* node, const char* name) {
    if (menu) *menu = nullptr;
    uiPuAttrs attributes{};
    int result = _KAZUMPL(context, &attributes, node, name);
    uiPullDown* made = nullptr;
    if (result == 0) made = _UIPUC(context, &attributes);
    // Runs whether or not the load and the creation worked; after a failed load the mask is 0 and
    // this does nothing.
    _KAZUMPFR(context, &attributes);
    if (result != 0) return result;
    if (!made) return kazSerPopupMenu;
    // Without a place to return it, the new menu would have no owner, so it goes to _UIPUD; the
    // call then only tells whether the record can be made into a menu.
    if (menu)
        *menu = made;
    else
        _UIPUD(context, made);
    return 0;
}

// The mask decides whether there is a menu to free. The bit stays set, but the menu itself is
// emptied, so calling again does no harm.
DEFKIT_API void _KAZUMPFR(yvContext* context, uiPuAttrs* attributes) {
    if (attributes && (attributes->mask & uiPuMenu)) _KAZUMFR(context, &attributes->menu);
}
