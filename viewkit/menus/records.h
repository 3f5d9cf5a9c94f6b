// Menu records: the tree of items built from a description, the application's menu state with its command
// table, and the native drop-downs of the window layer built for them.
#pragma once

#include <map>
#include <vector>

#include <platform/window/api.h>

#include "core/app.h"
#include "core/objects.h"
#include "menus/menus_internal.h"

namespace lang {
class Charset;
}

namespace viewkit::menus {
struct MenuRecord;
}

/// A pop-up menu: one invisible top-level item whose drop-down holds the items.
struct uiPullDown {
    uint16_t button = uiButtonRight;
    viewkit::menus::MenuRecord* record = nullptr;
    uiView* view = nullptr;
    uint32_t user_value = 0;
    win::HMENU dropdown = 0;
    win::HMENU holder = 0;
};

namespace viewkit::menus {

/// The menus' texts in the toolkit's message catalogue.
namespace menu_msg {
constexpr int help = 200, about = 201, cut = 202, copy = 203, paste = 204, clear = 205, font = 206, exit = 207,
              print_setup = 208, page_setup = 209, print = 210, window = 211, undo = 212, file = 213,
              tile_horizontal = 214, tile_vertical = 215, select_window = 216, ok = 217, arrange_icons = 218,
              cascade = 219, tile = 220, more_windows = 221, cancel = 3;
}  // namespace menu_msg

struct MenuItem;
struct MenuRecord;

namespace item_state {
constexpr uint8_t enabled = 0x02;
constexpr uint8_t own_font = 0x08;
constexpr uint8_t hidden = 0x10;
constexpr uint8_t ready = 0x20;
constexpr uint8_t placed = 0x40;  // a standard item placed (or left out) by the level rules
constexpr uint8_t owner_drawn = 0x80;
}  // namespace item_state

namespace item_mark {
constexpr uint8_t group_start = 0x01;
constexpr uint8_t checked = 0x02;
constexpr uint8_t has_submenu = 0x04;
constexpr uint8_t tear_off = 0x08;
constexpr uint8_t top_level = 0x20;
}  // namespace item_mark

/// Command numbers: bit 15 for the application menu, bits 12 to 14 the range, bits 0 to 11 the slot.
namespace command {
constexpr uint16_t app_bit = 0x8000;
constexpr uint16_t range_mask = 0x7000;
constexpr uint16_t slot_mask = 0x0FFF;
constexpr uint16_t about = 0x0000, edit = 0x1000, font = 0x2000, other = 0x3000, unused = 0x4000, paste = 0x5000,
                   exit = 0x6000, window = 0x7000;
constexpr uint16_t arrange = 0x7000, cascade = 0x7001, tile = 0x7002, tile_horizontal = 0x7003, tile_vertical = 0x7004,
                   first_document = 0x7005, more_windows = 0x700E;
constexpr uint16_t system_first = 0xF000;
}  // namespace command

/// A table of slots with a chain of free ones. Slot 0 is never handed out, so that no command number is 0
/// (the window layer reads 0 as "nothing chosen").
struct SlotTable {
    struct Slot {
        MenuItem* item = nullptr;
        int16_t next_free = -1;
    };
    std::vector<Slot> slots;
    int16_t first_free = -1;
    uint16_t used = 0;
    uint16_t growth = 32;
    uint16_t limit = 0x7FFF;  // slots the index can address

    /// The slot for `item`: 0, 1 when the table is full, 12 when memory runs out.
    uiStatus take(MenuItem* item, uint16_t* out_index);
    void release(uint16_t index);
    MenuItem* at(uint16_t index) const {
        return index < slots.size() && slots[index].next_free == -1 ? slots[index].item : nullptr;
    }
};

struct ItemList {
    uint16_t position = 0;  // the owning item's place in its parent native menu
    win::HMENU native = 0;  // the drop-down built for the list (0 for a top list)
    std::vector<MenuItem*> items;
    MenuItem* owner = nullptr;
    uiWindow* window = nullptr;
    int16_t accel_column = 0, tallest = 0, widest = 0;  // owner-drawn measures; widest 0: measure again
    bool has_marks = false;
    bool has_owner_drawn = false;
};

struct MenuItem {
    uint32_t mask = 0;
    uint16_t type = 0, id = 0;
    uiFont* font = nullptr;  // the item's own copy of the font object (one block of the heap)
    uiString accel_text{}, native_text{}, label{}, icon{}, help{};
    uint16_t mnemonic_position = 0;
    bool has_mnemonic_position = false;
    uint32_t mnemonic = 0;
    uiKey accelerator{};
    int16_t accel_width = 0, accel_height = 0, label_width = 0, label_height = 0, icon_width = 0, icon_height = 0,
            item_height = 0, item_width = 0;
    ItemList* parent = nullptr;
    bool present = true;
    uint16_t ole_group = 0;
    uint8_t state = 0, marks = 0;
    bool has_command = false;
    uint16_t command = 0;
    ItemList* submenu = nullptr;
    MenuItem* next = nullptr;  // the record's chain of all items, in creation order
    MenuItem* previous = nullptr;
    MenuRecord* record = nullptr;
    int16_t accel_slot = -1;

    bool hidden() const { return state & item_state::hidden; }
    bool enabled() const { return state & item_state::enabled; }
    bool checked() const { return marks & item_mark::checked; }
};

/// The ids whose first item a record remembers.
enum Special { font1, font2, font4, font3, about, help, exit, window, special_count };

struct MenuRecord {
    std::vector<uint32_t> mnemonics;  // the bar titles' mnemonics, upper case
    MenuItem* first_of[special_count] = {};
    bool app_menu = false;
    bool pulldown = false;
    SlotTable accelerators;
    MenuItem* first = nullptr;
    MenuItem* last = nullptr;
    ItemList top;
    uint16_t exit_counter = 0;      // bars that appended Exit to one of this record's drop-downs
    ItemList* exit_list = nullptr;  // that drop-down
    bool exit_separator = false;    // a separator was added before Exit
    uiWindow* window = nullptr;
};

/// A bar installed on a native window, and what built it.
struct Bar {
    win::HMENU menu = 0;
    win::HMENU window_dropdown = 0, help_dropdown = 0, file_dropdown = 0;
    MenuRecord* app = nullptr;  // when the bar included the application menu
    MenuRecord* own = nullptr;
    MenuRecord* exit_record = nullptr;  // the record whose drop-down got Exit for this bar
    uiWindow* window = nullptr;         // the window whose menu it shows (null: the application menu alone)
};

struct MenuState {
    bool frame_bar = false;  // the frame's bar includes the application menu
    SlotTable commands;
    MenuRecord* app_menu = nullptr;
    std::map<uiWindow*, MenuRecord*> window_menus;
    std::map<win::HWND, Bar> bars;  // by the native window that shows them
    uiPullDown* current_pulldown = nullptr;
    std::vector<uiPullDown*> pulldowns;  // alive; their menus go with the state
    uiWindow* showing = nullptr;         // a document that is being shown counts as shown already
    bool help_request = false;
    struct {
        bool shown = false;  // an item was reported highlighted and not yet left
        uint8_t origin = 0;
    } highlight;
    win::HMENU window_list_menu = 0;
    int16_t mark_width = 0;
    uint8_t check_size[2] = {}, radio_size[2] = {}, arrow_size[2] = {};
};

MenuState* state_of(yvContext* context);
/// True while the item is alive (owner-drawn entries carry item pointers).
bool live_item(const void* item);

// ---- records
/// Builds a record: 0, 12, 17, 4118 or 1; an empty description gives no record.
uiStatus create_menu(yvContext* context, const uiMenuDesc* description, uiWindow* window, MenuRecord** out,
                     bool app_menu, bool pulldown);
void free_menu(yvContext* context, MenuRecord* record);
/// The item with that id, depth first, each item before its submenu.
MenuItem* find_item(ItemList& list, uint16_t id);
/// Builds or refreshes a list's native drop-down by the level rules; 0 or 1.
uiStatus build_dropdown(yvContext* context, MenuRecord* record, ItemList& list);
/// Appends the entries of one level to a native menu; answers how many.
int write_level(yvContext* context, MenuRecord* record, ItemList& list, win::HMENU menu);
/// Appends one item (a bar title or a merged entry) to a native menu: 0, or 1 when refused.
uiStatus append_item(yvContext* context, win::HMENU menu, MenuItem* item, bool title);
/// Applies a set to one item (label, mnemonic, icon, submenu, flags). 0 or a code.
uiStatus apply_item_attrs(yvContext* context, MenuRecord* record, MenuItem* item, const uiMenuItemAttrs& attrs);
/// The text of a standard command (its label), with the application's name in About.
std::string standard_text(yvContext* context, uint16_t id);
/// The text the window layer shows for an item: the label with its mnemonic marked, a tab, the accelerator.
uiStatus build_native_text(yvContext* context, MenuRecord* record, MenuItem* item);
/// The native text of a standard drop-down title (Help, Window) that the toolkit makes itself.
std::string standard_title(yvContext* context, uint16_t id);
/// The item fields as a client record (mask: what to fill).
uiStatus export_item(yvContext* context, const MenuItem* item, uint32_t mask, uiMenuItemAttrs* out);
/// Exports an item into the caller's record: only the fields its mask asks for are written, the others stay as the
/// caller left them; the mask comes back without the fields that the item does not have.
uiStatus export_asked(yvContext* context, const MenuItem* item, uiMenuItemAttrs* out);
/// A whole list as a client description.
uiStatus export_list(yvContext* context, const ItemList& list, uiMenuDesc* out);
/// A character code of the set in upper case (the code itself when it has no other case there).
uint32_t upper_case(const lang::Charset& set, uint32_t code);
/// The code of the character at a byte offset of a label, in the set, and its byte length through `out_length`.
uint32_t code_at(const lang::Charset& set, std::string_view text, std::size_t at, std::size_t* out_length = nullptr);
bool is_font_id(uint16_t id);

// ---- bars
/// Builds and installs the bar for a window (null: the root frame with the application menu).
uiStatus install_bar(yvContext* context, uiWindow* window, MenuRecord* own, bool with_app_menu);
/// Takes a bar apart: its own drop-downs are destroyed, those of the items are only removed.
void destroy_bar(yvContext* context, Bar& bar);
/// The records a window's bar is built from.
MenuRecord* record_of(yvContext* context, uiWindow* window);
/// Builds every bar that shows the record again.
uiStatus reinstall_bars_of(yvContext* context, MenuRecord* record);
/// The single-item update behind the item sets.
uiStatus update_item(yvContext* context, MenuRecord* record, uint16_t id, const uiMenuItemAttrs& attrs);

// ---- commands
// The application's active window is the core's active_window (objects.h).
/// The record whose bar shows for a window: its own, or in the frame the active document's.
MenuRecord* shown_record(yvContext* context, uiWindow* window);
/// True when the window's bar carries the application menu (also without a window).
bool takes_app_menu(uiWindow* window);
/// Gives a native window its own procedure back and forgets it.
void detach_window(win::HWND hwnd);
/// While a pop-up menu is tracked its owner's menu messages reach the menus too.
void subclass_for_tracking(yvContext* context, win::HWND hwnd, bool on);
bool subclassed_window(win::HWND hwnd);
/// What the edit commands act on in a window, from the probe or the window itself, with native edit controls asked.
EditState edit_state(yvContext* context, uiWindow* window);
/// Delivers a command event of a pop-up menu to its view.
void deliver_to_view(yvContext* context, uiView* view, uiEvent* event);
uiStatus run_item(yvContext* context, MenuRecord* record, uint16_t id);

// ---- owner-drawn items
bool measure_item(yvContext* context, win::MEASUREITEMSTRUCT* measure);
bool draw_item(yvContext* context, const win::DRAWITEMSTRUCT* draw);
void prepare_marks(MenuState& state);

}  // namespace viewkit::menus
