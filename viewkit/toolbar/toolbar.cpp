// The toolbar: icon buttons for menu commands, laid out in a row or a column and drawn by the toolkit.
// Items are kept in order; the layout holds only the shown ones and is rebuilt when the set of shown
// buttons or their sizes change. A held button is remembered by its item's command number and icon, so
// that a command that rebuilds the toolbar leaves nothing pointing into the old layout.
#include <viewkit/toolbar.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <viewkit/graphics.h>
#include <viewkit/text.h>
#include <viewkit/windows.h>

#include "../core/app.h"
#include "../core/messages.h"
#include "../core/objects.h"
#include "../core/strings.h"
#include "../menus/menus_internal.h"
#include "tool_tips.h"
#include "toolbar_items.h"

namespace viewkit::toolbar {
namespace {

// The mask bits that _UITBG accepts; a request with a bit outside them is refused before a field
// is filled in.
constexpr uint32_t toolbar_fields = uiTbMenu | uiTbIconSize | uiTbShowLabels | uiTbBevelWidth;
// apply_item refuses a later change whose mask holds one of these bits, and does so before
// touching the item, so such a request changes nothing at all.
constexpr uint32_t item_only_at_creation = 0x1 | 0x2 | 0x40 | 0x800;  // type, id, accelerator, tearoff
// One bit for each field of an item record, and every_item_group is all fifteen together. _UITBG
// asks for all of them, which is also what makes free_item release all three strings of each
// record later.
constexpr uint32_t item_type = 0x1, item_id = 0x2, item_font = 0x4, item_label = 0x8, item_icon = 0x10,
                   item_mnemonic = 0x20, item_accelerator = 0x40, item_hidden = 0x80, item_enabled = 0x100,
                   item_state = 0x200, item_startgroup = 0x400, item_tearoff = 0x800, item_submenu = 0x1000,
                   item_ole = 0x2000, item_help = 0x4000, every_item_group = 0x7FFF;
constexpr uint16_t accelerator_charset = 351;
// Sixteen ids, both ends included, that index the sixteen rows of the standards table. Widening
// the range without adding rows would make apply_standard read past the table.
constexpr uint16_t first_standard = 0x8001, last_standard = 0x8010;
constexpr int16_t margin = 3, label_gap = 2;
// The side of the icon area, to which box_side adds a bevel on both sides.
constexpr int16_t medium_side = 18, large_side = 24;
constexpr uint32_t generic_set_cut = 0xFB57F93F;  // the generic cut and no canvas, navigable or tabstop
// A change to one of these generic attributes alters how buttons look but not where they stand, so
// set_slot damages the view without a new layout.
constexpr uint32_t redraw_generic = uiVwEnabled | uiVwFgColor | uiVwBgColor | uiVwBgPattern;

// One item as the client described it, shown or not. Layout entries refer to items by index, so
// the vector must not be reordered or shortened while entries exist; set_items clears the entries
// along with the swap.
struct Item {
    std::string label, help, icon;  // the icon's base name, without the size letter
    uiFont* font = nullptr;
    uint16_t id = 0;
    uint8_t type = uiTbPush;
    bool hidden = false, enabled = true, state = false, startgroup = false;
    // The cached answer of in_app_menu, which is asked for on first use. Fresh items start with it
    // unknown, so replacing the items also drops the old answers.
    bool app_menu_known = false, app_menu = false;
};

// The place of one shown item. Positions are relative to the inner area and leave out
// drawing_inset, which drawing, damage and pointer tests add themselves.
struct Entry {
    int16_t x = 0, y = 0, width = 0, height = 0;                          // the button box
    int16_t label_x = 0, label_y = 0, label_width = 0, label_height = 0;  // label extent, y the negative ascent
    // From the box's corner to the point where the label text is drawn; zero while labels are not
    // shown.
    int16_t offset_x = 0, offset_y = 0;
    // The room the label takes in the layout. It is kept apart from the measured extent because it
    // drops to zero when labels are off.
    int16_t area_width = 0, area_height = 0;
    // The box with its outline and label. Despite the name it serves the natural size and the test
    // against the exposed area; pointer hits are tested against the box alone.
    int16_t hit_left = 0, hit_top = 0, hit_right = 0, hit_bottom = 0;
    std::size_t item = 0;
};

// The state behind one toolbar view, stored as the view's instance and freed when the view is
// destroyed.
struct Toolbar {
    uiView* view = nullptr;
    std::vector<Item> items;
    // laid_out says that entries matches the items; while it is false, ensure_layout builds them
    // on first need. labels_measured says that the label extents in the entries are current.
    bool laid_out = false, labels_measured = false;
    std::vector<Entry> entries;
    // The inner size the layout was made for. draw and the resize event compare the view's present
    // size with it to find out whether the layout is stale.
    int16_t inner_width = 0, inner_height = 0;
    bool horizontal = true;
    uint16_t show_labels = uiTbToolTips;
    // The letter appended to an icon's base name. The separator and bevel below change together
    // with it: 8 and 1 for 'M', 16 and 2 for 'L'.
    char letter = 'M';
    int16_t separator = 8, bevel = 1;
    // the held button: its index in the entries while it is held, and the help it reported
    int pressed = -1;
    // Whether the held button looks sunk at the moment; it follows the pointer in and out of the
    // box while pressed stays the same.
    bool drawn_pressed = false;
    int tip_entry = -1;  // the button under the pointer whose tip is pending or shown
    bool help_shown = false;
    uint16_t help_id = 0;
    // Where the help went, kept so that its end goes to the same receiver even if the item has
    // been replaced since.
    bool help_app_menu = false;
};

struct Standard {
    Msg message;
    const char* icon;
    bool hidden;
};

// The rows follow the order of the standard ids, so a row's place is its id less first_standard:
// 0x8003 gives row 2, "CUT". Moving a row would give its text and icon to another id.
constexpr Standard standards[] = {
    {Msg(7), "HELP", true},    {Msg(8), "ABOUT", false},  {Msg(9), "CUT", false},   {Msg(10), "COPY", false},
    {Msg(11), "PASTE", false}, {Msg(12), "CLEAR", false}, {Msg(21), "FONT", true},  {Msg(21), "FONT", true},
    {Msg(21), "FONT", true},   {Msg(21), "FONT", true},   {Msg(13), "QUIT", false}, {Msg(14), "CHSPRNT", false},
    {Msg(15), "PGSTP", true},  {Msg(16), "PRINT", false}, {Msg(17), "WN", true},    {Msg(18), "UNDO", false},
};

uiView* create_slot(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus set_slot(yvContext*, uiView*, void*, const uiViewAttrs*);
uiStatus event_slot(yvContext*, uiView*, void*, uiEvent*);
int release_class(yvContext*, uiViewClass*);

uiViewClass toolbar_class = {
    {const_cast<char*>("toolbar"), 7, uiCharsetLiteral},
    release_class,
    create_slot,
    set_slot,
    nullptr,
    nullptr,
    event_slot,
    0,
    ~uint32_t(event_mask::keys),
    0,
    uiClassBuiltIn | uiClassNoResizeEvents | uiClassGetsActivation | uiClassClient,
};

// Recognises a toolbar by the address of its class, so a null view or a view of another class
// gives null. The instance is null as well once destruction has detached it, and callers check for
// that in the same test.
Toolbar* toolbar_of(const uiView* view) {
    if (!view || view->view_class != &toolbar_class) return nullptr;
    return static_cast<Toolbar*>(view->instance);
}

std::string text_of(const uiString& s) {
    return std::string(string_view_of(s));
}

// Points into the given string without copying it, so the string must outlive the result and stay
// unchanged. That is why callers keep the icon name in a local variable.
uiString string_of(const std::string& s) {
    return {const_cast<char*>(s.c_str()), static_cast<int16_t>(s.size()), 0};
}

// For example "CUT" becomes "CUTM" on a medium toolbar and "CUTL" on a large one.
std::string icon_name(const Toolbar& bar, const Item& item) {
    return item.icon + bar.letter;
}

bool icon_size(yvContext* context, const Toolbar& bar, const Item& item, int16_t* width, int16_t* height) {
    std::string name = icon_name(bar, item);
    uiString s = string_of(name);
    return _UIICGS(context, nullptr, &s, width, height) == uiOk;
}

// Medium gives 18 + 2 * 1 = 20 and large gives 24 + 2 * 2 = 28.
int16_t box_side(const Toolbar& bar) {
    const int16_t side = bar.letter == 'M' ? medium_side : bar.letter == 'L' ? large_side : 16;
    return static_cast<int16_t>(side + 2 * bar.bevel);
}

// Bars that belong to an edge of the frame have a fixed direction. Otherwise the longer side
// decides, and a square view, including one still without a size, counts as horizontal.
bool is_horizontal(const Toolbar& bar, int16_t inner_width, int16_t inner_height) {
    switch (bar.view->kind) {
        case uiKindHorizontalScrollBar:
        case uiKindHorizontalFrameBar:
        case uiKindStatusBar:
            return true;
        case uiKindVerticalScrollBar:
        case uiKindVerticalFrameBar:
            return false;
        default:
            return inner_width >= inner_height;
    }
}

void inner_size(const uiView* view, int16_t* width, int16_t* height) {
    *width = static_cast<int16_t>(std::max(0, view->width - 2 * view->border_width));
    *height = static_cast<int16_t>(std::max(0, view->height - 2 * view->border_width));
}

void measure_labels(yvContext* context, Toolbar& bar) {
    for (Entry& e : bar.entries) {
        const Item& item = bar.items[e.item];
        // An empty label is measured as a space, so that it still gets the height of its font. The
        // reference keeps the temporary string alive until the end of the loop body.
        const std::string& text = item.label.empty() ? std::string(" ") : item.label;
        uiTextRect r{};
        _UITXME(context, text.data(), static_cast<int32_t>(text.size()), item.font, 0, 0, -1, &r);
        e.label_x = r.x, e.label_y = r.y, e.label_width = r.width, e.label_height = r.height;
        e.area_width = bar.show_labels == uiTbLabelsShown ? r.width : 0;
        e.area_height = bar.show_labels == uiTbLabelsShown ? r.height : 0;
    }
    bar.labels_measured = true;
}

void cancel_tip_of(yvContext* context, Toolbar& bar) {
    // The index is forgotten too, because a new layout may give the same number to a different
    // button.
    bar.tip_entry = -1;
    cancel_tip(context, bar.view);
}

// Places the existing entries along the bar, beginning at the margin, and centres them across it.
// Box sizes and the choice of entries come from build_layout; this can be repeated alone when only
// the view's size, its direction or the labels change.
void lay_out(yvContext* context, Toolbar& bar) {
    cancel_tip_of(context, bar);
    inner_size(bar.view, &bar.inner_width, &bar.inner_height);
    bar.horizontal = is_horizontal(bar, bar.inner_width, bar.inner_height);
    const bool labels = bar.show_labels == uiTbLabelsShown;
    if (labels && !bar.labels_measured) measure_labels(context, bar);
    // A column separates a button from the label under it by this gap; in a row it is zero.
    const int16_t gap = labels && !bar.horizontal ? label_gap : 0;
    int p = margin;
    for (Entry& e : bar.entries) {
        const Item& item = bar.items[e.item];
        if (labels) {
            // Centres the label on the box. With a box of 20, a label 40 wide and label_x 0 this
            // is -10, so the text begins 10 pixels left of the box.
            e.offset_x = static_cast<int16_t>((e.width + e.label_x - e.label_width) / 2);
            // The label's y is the negative ascent, so subtracting it moves down to the baseline:
            // with a box of 20 and an ascent of 10 the text is drawn at 31, its top just below the
            // box's outline.
            e.offset_y = static_cast<int16_t>(e.height - e.label_y + 1);
        } else {
            e.offset_x = e.offset_y = 0;
        }
        if (!labels) e.area_width = e.area_height = 0;
        if (bar.horizontal) {
            // One pixel between boxes is enough for the outline that two neighbours share. Medium
            // boxes start at 3, 24 and 45; the line right of the first is at 23, which is also the
            // line left of the second.
            int step = e.width + 1;
            e.x = static_cast<int16_t>(p);
            // A label wider than the button sets the step instead. For a label of 40 under a box
            // of 20 the box moves 10 to the right, so that the centred label starts at p, and the
            // next entry begins 42 further on.
            if (e.area_width > e.width + 1) {
                e.x = static_cast<int16_t>(p + (e.area_width - e.width) / 2);
                step = e.area_width + 2;
            }
            e.y = static_cast<int16_t>((bar.inner_height - e.height - e.area_height - gap) / 2);
            p += step;
        } else {
            e.x = static_cast<int16_t>((bar.inner_width - e.width) / 2);
            e.y = static_cast<int16_t>(p);
            p += e.height + 1;
            // Without labels both the gap and the label's height are zero, so the step is then
            // just the box and its line.
            if (!item.label.empty()) p += gap + e.area_height;
        }
        // Other directions mirror the position: in an inner width of 200 the first box of 20 goes
        // from 3 to 177.
        if (bar.view->direction != direction_left_to_right) e.x = static_cast<int16_t>(bar.inner_width - e.width - e.x);
        const int left =
            bar.labels_measured ? std::min(e.x - 1, e.x + e.offset_x - e.label_x) : std::min(e.x - 1, e.x + e.offset_x);
        e.hit_left = static_cast<int16_t>(left);
        e.hit_top = static_cast<int16_t>(e.y - 1);
        // The two extra pixels are the outline on both sides of the box; a wider label takes over
        // as the width.
        e.hit_right = static_cast<int16_t>(left + std::max<int>(e.width + 2, e.area_width));
        e.hit_bottom = static_cast<int16_t>(e.y + e.height + e.area_height + 1);
    }
}

void end_help(yvContext* context, Toolbar& bar);

/// The shown items, each in its box. An item whose icon cannot be found is hidden instead.
void build_layout(yvContext* context, Toolbar& bar) {
    // Tip and help end first, since the buttons they belong to are about to be dropped. A held
    // button is let go as well, so a release that arrives afterwards finds none and runs nothing.
    cancel_tip_of(context, bar);
    end_help(context, bar);
    bar.entries.clear();
    bar.pressed = -1;
    bar.drawn_pressed = false;
    bar.labels_measured = false;
    for (std::size_t i = 0; i < bar.items.size(); ++i) {
        Item& item = bar.items[i];
        if (item.hidden) continue;
        Entry e;
        e.item = i;
        if (item.type == uiTbSeparator) {
            // A separator is an empty square with no icon to look up; its side is the space it
            // takes along the bar.
            e.width = e.height = bar.separator;
        } else {
            int16_t w = 0, h = 0;
            if (!icon_size(context, bar, item, &w, &h)) {
                // The flag is changed in the item itself, so later builds skip it without another
                // lookup until _UITBSI clears hidden again.
                item.hidden = true;
                continue;
            }
            // The lookup above decides whether the item is shown, but the icon's own size is not
            // used: all buttons of a toolbar get the same box.
            e.width = e.height = box_side(bar);
        }
        bar.entries.push_back(e);
    }
    bar.laid_out = true;
    lay_out(context, bar);
}

void damage_all(yvContext* context, uiView* view) {
    _UIVWAD(context, view, nullptr);
}

void damage_box(yvContext* context, const Toolbar& bar, const Entry& e) {
    // The outline around the box is left out, since it looks the same in every state of the
    // button.
    uiViewRect r{static_cast<int16_t>(e.x + drawing_inset(bar.view)),
                 static_cast<int16_t>(e.y + drawing_inset(bar.view)), e.width, e.height};
    _UIVWAD(context, bar.view, &r);
}

/// The box less its bevel, where only the icon changes; a button that is on keeps its icon moved by the bevel,
/// so its inside reaches to the far edge less one bevel.
void damage_inside(yvContext* context, const Toolbar& bar, const Entry& e) {
    const int16_t b = drawing_inset(bar.view);
    // With a bevel of 1 and a box of 20, a button that is off damages columns 1 to 18. One that is
    // on damages 1 to 19, because its 18 pixel icon starts at column 2.
    const int16_t less = static_cast<int16_t>(bar.items[e.item].state ? bar.bevel : 2 * bar.bevel);
    uiViewRect r{static_cast<int16_t>(e.x + b + bar.bevel), static_cast<int16_t>(e.y + b + bar.bevel),
                 static_cast<int16_t>(std::max(0, e.width - less)), static_cast<int16_t>(std::max(0, e.height - less))};
    _UIVWAD(context, bar.view, &r);
}

// ---- item records

void apply_standard(yvContext* context, Item& item, bool* ignore_hidden) {
    // The caller must have checked the id against the standard range, as the table is indexed
    // directly.
    const Standard& s = standards[item.id - first_standard];
    std::string text(message_text(s.message));
    // "About" names the application.
    if (auto at = text.find("{}"); at != std::string::npos) {
        App* app = app_of(context);
        // Without an application the placeholder is simply removed.
        text.replace(at, 2, app ? std::string(string_view_of(app->name)) : std::string());
    }
    // Label and help start out the same. A record that also carries a label, a help text or an
    // icon replaces these afterwards, because apply_item handles those fields later.
    item.label = item.help = text;
    item.icon = s.icon;
    // A row that starts hidden also makes apply_item ignore the record's own hidden flag, so such
    // an item is shown only after a later _UITBSI.
    item.hidden = s.hidden;
    *ignore_hidden = s.hidden;
}

/// How much a changed item asks to redraw: 1 its inside, 2 its box, 3 new labels, 4 and 5 a new layout.
enum Redraw { none = 0, inside = 1, box = 2, labels = 3, sizes = 4, shown = 5 };

// Copies the fields chosen by the mask into the item, and raises redraw to the largest amount of
// work that one of them needs, so the caller acts once for the whole record. For a first record,
// where the whole layout is dropped anyway, set_items ignores both redraw and icon_changed.
uiStatus apply_item(yvContext* context, Toolbar& bar, Item& item, const uiMenuItemAttrs& a, bool initial, int* redraw,
                    bool* icon_changed) {
    const uint32_t m = a.mask;
    if (!initial && (m & item_only_at_creation)) return uiCreationOnly;
    bool ignore_hidden = false;
    if (initial) {
        // An initial record starts from the defaults and the view's font, so fields its mask
        // leaves out have known values.
        item = Item{};
        item.font = bar.view->font;
    }
    // Only an initial record gets this far with an id, a type or the standard texts.
    if (m & item_id) {
        // The id comes first because the standard texts it brings in must be in place before the
        // record's own fields override them.
        item.id = a.id;
        if (item.id >= first_standard && item.id <= last_standard) apply_standard(context, item, &ignore_hidden);
    }
    if ((m & item_enabled) && item.enabled != (a.enabled != 0)) {
        // Enabling or disabling changes only how the icon is drawn, so the frame and the label
        // need no redraw.
        item.enabled = a.enabled != 0;
        *redraw = std::max(*redraw, int(inside));
    }
    if ((m & item_hidden) && !ignore_hidden && item.hidden != (a.hidden != 0)) {
        // Showing or hiding changes the set of entries, which needs a complete rebuild.
        item.hidden = a.hidden != 0;
        *redraw = shown;
    }
    // No redraw is asked for, because the group start is used only by choose_radio.
    if (m & item_startgroup) item.startgroup = a.startgroup != 0;
    if (m & item_type) {
        // What the record gave before its type stays with the item, whether the type is good or not.
        if (a.type > uiTbSeparator) return uiMissing;
        item.type = static_cast<uint8_t>(a.type);
        // A separator ends here: state, label, font, help and icon in its record are not taken.
        if (item.type == uiTbSeparator) return uiOk;
    }
    // Push buttons keep their state off. Turning on a radio this way leaves the others of its
    // group as they are; only a click goes through choose_radio.
    if ((m & item_state) && (item.type == uiTbToggle || item.type == uiTbRadio) && item.state != (a.state != 0)) {
        item.state = a.state != 0;
        *redraw = std::max(*redraw, int(box));
    }
    if (m & item_label) {
        item.label = text_of(a.label);
        // The extents are marked stale even while labels are hidden, so that they are measured
        // again once labels are shown.
        bar.labels_measured = false;
        if (bar.show_labels == uiTbLabelsShown && !item.label.empty()) *redraw = std::max(*redraw, int(labels));
    }
    if ((m & item_font) && a.font != item.font) {
        item.font = a.font;
        bar.labels_measured = false;
        if (bar.show_labels == uiTbLabelsShown && !item.label.empty()) *redraw = std::max(*redraw, int(labels));
    }
    if (m & item_help) item.help = text_of(a.help);
    if (m & item_icon) {
        // Reported even when the name is the same as before; set_item then compares the icon sizes
        // to decide how much to redraw.
        item.icon = text_of(a.icon);
        *icon_changed = true;
    }
    return uiOk;
}

/// Replaces the items (`replaced` says so) unless the records are missing or the heap is exhausted; the result is
/// the first record's error, the items of later records being made all the same.
uiStatus set_items(yvContext* context, Toolbar& bar, uint16_t count, uiMenuItemAttrs* const* records, bool* replaced) {
    *replaced = false;
    // A count of zero needs no records and empties the toolbar.
    if (count && !records) return uiMissing;
    std::vector<Item> fresh;
    try {
        // All new items are allocated before the old ones are touched, so running out of memory
        // here leaves the toolbar as it was.
        fresh.resize(count);
    } catch (const std::bad_alloc&) {
        return uiNoMemory;
    }
    uiStatus result = uiOk;
    for (uint16_t i = 0; i < count; ++i) {
        int redraw = none;
        bool icon = false;
        const uiMenuItemAttrs nothing{};
        // A null record counts as one with an empty mask and gives an item with the defaults, so
        // the item count still matches the caller's.
        uiStatus status = apply_item(context, bar, fresh[i], records[i] ? *records[i] : nothing, true, &redraw, &icon);
        if (status != uiOk && result == uiOk) result = status;
    }
    // The old layout points into the old items: it goes with them.
    cancel_tip_of(context, bar);
    end_help(context, bar);
    // The old items leave through fresh and are destroyed on return, after the tip and the help
    // that concerned them have ended.
    bar.items.swap(fresh);
    bar.entries.clear();
    bar.pressed = -1;
    bar.laid_out = false;
    *replaced = true;
    return result;
}

// Applies the fields in a fixed order and notes the work in level: 3 for labels switched on or
// off, 2 for another icon size, 1 for new items. A later field overwrites the level, so labels and
// icon size changed together end at 2, whose rebuild measures the labels too. Fields applied
// before an error stay applied.
uiStatus apply_toolbar(yvContext* context, Toolbar& bar, const uiTbAttrs& a, bool creating) {
    int level = 0;
    // New items drop the old layout; whether there was one still decides whether the view is redrawn.
    const bool had_layout = bar.laid_out;
    if (a.mask & uiTbShowLabels) {
        if (a.showlabels > uiTbLabelsShown) return uiNoRoom;
        // Switching between tips and nothing moves no button, so only a change to or from shown
        // labels asks for a layout.
        if ((a.showlabels == uiTbLabelsShown) != (bar.show_labels == uiTbLabelsShown)) level = 3;
        bar.show_labels = a.showlabels;
    }
    if (a.mask & uiTbIconSize) {
        if (a.iconsize > uiTbLarge) return uiNoRoom;
        // Every accepted size other than large is treated as medium.
        const char letter = a.iconsize == uiTbLarge ? 'L' : 'M';
        if (letter != bar.letter) {
            bar.letter = letter;
            bar.separator = letter == 'L' ? 16 : 8;
            bar.bevel = letter == 'L' ? 2 : 1;
            level = 2;
        }
    }
    uiStatus result = uiOk;
    if (a.mask & uiTbMenu) {
        bool replaced = false;
        result = set_items(context, bar, a.nitems, a.items, &replaced);
        if (!replaced) return result;
        level = 1;
    }
    // At creation, create_slot takes care of size and layout. Later, a toolbar without a layout
    // has not been drawn yet, since draw builds one, so there is nothing to refresh and the layout
    // is made on first need.
    if (creating || level == 0 || !had_layout) return result;
    if (level == 3) {
        // Boxes and entries stay the same when labels are switched; measuring and placing again is
        // enough.
        bar.labels_measured = false;
        lay_out(context, bar);
    } else {
        build_layout(context, bar);
    }
    damage_all(context, bar.view);
    return result;
}

// ---- geometry and drawing

void ensure_layout(yvContext* context, Toolbar& bar) {
    // Callers that look at entries run this first, because new items leave them empty until
    // someone asks.
    if (!bar.laid_out) build_layout(context, bar);
}

// The length ends a margin after the last entry, and the thickness is that of the largest entry
// with a margin on both sides. Three medium buttons in a left to right row without labels have
// their last box at 45, whose outlined area ends at 66: 69 long and 22 + 6 = 28 thick.
void natural_size(yvContext* context, Toolbar& bar, int16_t* width, int16_t* height) {
    ensure_layout(context, bar);
    if (bar.entries.empty()) {
        // An empty toolbar is as thick as one with a button, and as long as its margins.
        const int16_t thickness = static_cast<int16_t>(box_side(bar) + 2 + 2 * margin);
        *width = bar.horizontal ? 2 * margin : thickness;
        *height = bar.horizontal ? thickness : 2 * margin;
        // For a medium toolbar the thickness is 20 + 2 + 6 = 28, the same as with a button, so
        // adding the first button does not make the bar thicker.
        return;
    }
    const Entry& last = bar.entries.back();
    int w = last.hit_right + margin, h = last.hit_bottom + margin;
    int across = 0;
    for (const Entry& e : bar.entries)
        across = std::max<int>(across, bar.horizontal ? e.hit_bottom - e.hit_top : e.hit_right - e.hit_left);
    if (bar.horizontal)
        h = across + 2 * margin;
    else
        w = across + 2 * margin;
    *width = static_cast<int16_t>(std::min(w, int(INT16_MAX)));
    *height = static_cast<int16_t>(std::min(h, int(INT16_MAX)));
}

uiStatus geometry_answer(yvContext* context, Toolbar& bar, uiEvent* e) {
    auto* g = static_cast<uiViewGeometry*>(e->data.request.record);
    if (!g) return uiMissing;
    int16_t w = g->width, h = g->height;
    // A size is kept only when both sides are given. If either is zero, both are replaced by the
    // natural size.
    if (!(g->width && g->height)) natural_size(context, bar, &w, &h);
    g->answer[0] = g->answer[2] = w;
    g->answer[1] = g->answer[3] = h;
    return uiOk;
}

int32_t colour_cell(yvContext* context, uint16_t level) {
    int32_t cell = _UIWSFC(context, level, level, level);
    // A negative result means that no cell was obtained; cell 0 is used so that drawing can go on.
    return cell < 0 ? 0 : cell;
}

void draw_icon(yvContext* context, const Toolbar& bar, const Item& item, int16_t x, int16_t y) {
    std::string name = icon_name(bar, item);
    uiString s = string_of(name);
    // Packs x into the low and y into the high sixteen bits. The casts to uint16_t keep a negative
    // x from spilling into y: (-1, 2) gives 0x0002FFFF.
    auto point = [](int px, int py) { return uint32_t(uint16_t(px)) | (uint32_t(uint16_t(py)) << 16); };
    if (item.enabled) {
        _UIOIC(context, &s, point(x, y));
        return;
    }
    // Engraved: white, then mid grey one pixel up and to the left, as a mask and a colour pass.
    uiGcAttrs saved{};
    // Foreground and function are both changed below, so both are read here and put back at the
    // end for the drawing that follows.
    saved.mask = uiGcForeground | uiGcFunction;
    _UIGRG(context, &saved);
    uiGcAttrs engraved{};
    engraved.mask = uiGcForeground | uiGcFunction;
    engraved.function = 4;
    engraved.foreground = colour_cell(context, 0xFFFF);
    _UIGRS(context, &engraved);
    _UIOIC(context, &s, point(x, y));
    // Only the colour changes for the second pass; the function set for the first stays in force.
    engraved.mask = uiGcForeground;
    engraved.foreground = colour_cell(context, 0x7FFF);
    _UIGRS(context, &engraved);
    _UIOIC(context, &s, point(x - 1, y - 1));
    _UIGRS(context, &saved);
}

// Draws the frame, fills its inside with the view's background and puts the icon on top. Filling
// first matters because the icon moves with the pressed look, and its former place has to be
// cleared.
void draw_button(yvContext* context, const Toolbar& bar, const Entry& e, bool pressed) {
    const Item& item = bar.items[e.item];
    const int16_t b = drawing_inset(bar.view);
    const int16_t x = static_cast<int16_t>(e.x + b), y = static_cast<int16_t>(e.y + b);
    uiFrameAttrs frame{};
    frame.mask = uiFrPosition | uiFrSize | uiFrThickness | uiFrStyle;
    frame.x = x, frame.y = y, frame.width = e.width, frame.height = e.height;
    frame.thickness = bar.bevel;
    frame.style = pressed ? 6 : 5;
    _UIOFR(context, &frame);
    uiRect inside{static_cast<int16_t>(x + bar.bevel), static_cast<int16_t>(y + bar.bevel),
                  static_cast<int16_t>(e.width - 2 * bar.bevel), static_cast<int16_t>(e.height - 2 * bar.bevel)};
    uiGcAttrs saved{};
    saved.mask = uiGcForeground;
    _UIGRG(context, &saved);
    uiGcAttrs fill{};
    fill.mask = uiGcForeground;
    fill.foreground = static_cast<int32_t>(bar.view->bgcolor);
    _UIGRS(context, &fill);
    _UIOFRT(context, &inside);
    // The outlines of the next button and the label under this one are drawn in the foreground, so
    // the fill colour must not stay behind.
    _UIGRS(context, &saved);
    // The icon moves down and to the right by one bevel so that the button looks pushed in.
    const int16_t shift = pressed ? bar.bevel : 0;
    const int16_t icon_x = static_cast<int16_t>(inside.x + shift), icon_y = static_cast<int16_t>(inside.y + shift);
    // An icon larger than the inside is cut to it, so that it never covers the frame.
    uiGcAttrs clip{};
    clip.mask = uiGcClip;
    _UIGRG(context, &clip);
    // The clip in force is kept so that it can be restored for the next button, as the one below
    // is good for this icon only.
    const uiGcAttrs kept = clip;
    const int left = std::max<int>(icon_x, clip.clip_x), top = std::max<int>(icon_y, clip.clip_y);
    // The new clip is the overlap of the icon's area with the old clip. An icon area from 24 to 42
    // under a clip that ends at 30 leaves 6 columns; where the two do not meet the difference is
    // negative and the size becomes 0.
    const int right = std::min<int>(icon_x + inside.width, clip.clip_x + clip.clip_width);
    const int bottom = std::min<int>(icon_y + inside.height, clip.clip_y + clip.clip_height);
    clip.clip_x = static_cast<int16_t>(left), clip.clip_y = static_cast<int16_t>(top);
    clip.clip_width = static_cast<int16_t>(std::max(0, right - left));
    clip.clip_height = static_cast<int16_t>(std::max(0, bottom - top));
    _UIGRS(context, &clip);
    draw_icon(context, bar, item, icon_x, icon_y);
    _UIGRS(context, &kept);
}

bool looks_pressed(const Toolbar& bar, std::size_t index) {
    // An item that is on looks sunk whether held or not; the held one looks so only while the
    // pointer is over it.
    return bar.items[bar.entries[index].item].state || (int(index) == bar.pressed && bar.drawn_pressed);
}

/// Whether the view's size across the bar is no longer the one laid out.
bool across_changed(const Toolbar& bar) {
    int16_t w = 0, h = 0;
    inner_size(bar.view, &w, &h);
    // Boxes are centred across the bar, so a change on that side moves them all.
    return bar.horizontal ? h != bar.inner_height : w != bar.inner_width;
}

// Draws the buttons that touch the exposed area. Layout work may happen here first, so the
// positions used below must be read after it.
void draw(yvContext* context, Toolbar& bar, const uiEvent& e) {
    ensure_layout(context, bar);
    int16_t w = 0, h = 0;
    inner_size(bar.view, &w, &h);
    // A resize event only damages the view; this is where the layout catches up with the new size,
    // or with a view that has turned from a row into a column.
    const bool horizontal = is_horizontal(bar, w, h);
    if (horizontal != bar.horizontal || (horizontal ? h != bar.inner_height : w != bar.inner_width))
        lay_out(context, bar);
    const int16_t b = drawing_inset(bar.view);
    const auto& x = e.data.expose;
    for (std::size_t i = 0; i < bar.entries.size(); ++i) {
        const Entry& entry = bar.entries[i];
        const Item& item = bar.items[entry.item];
        if (item.type == uiTbSeparator) continue;
        // The wider area with outline and label is compared, so a button is drawn again even when
        // only its label was exposed. The inset is added because the exposed area is in view
        // coordinates.
        if (entry.hit_right + b < x.x || entry.hit_left + b > x.x + x.width || entry.hit_bottom + b < x.y ||
            entry.hit_top + b > x.y + x.height)
            continue;
        // The outline lies one pixel outside the box on each side, in the space that lay_out
        // leaves between buttons.
        const int16_t left = static_cast<int16_t>(entry.x + b - 1), top = static_cast<int16_t>(entry.y + b - 1);
        const int16_t right = static_cast<int16_t>(entry.x + b + entry.width),
                      bottom = static_cast<int16_t>(entry.y + b + entry.height);
        _UIOLIN(context, left, top, left, bottom);
        _UIOLIN(context, right, top, right, bottom);
        _UIOLIN(context, left, top, right, top);
        _UIOLIN(context, left, bottom, right, bottom);
        draw_button(context, bar, entry, looks_pressed(bar, i));
        if (bar.show_labels == uiTbLabelsShown && !item.label.empty())
            _UIOTX(context, item.label.data(), static_cast<int32_t>(item.label.size()), item.font,
                   static_cast<int16_t>(entry.x + b + entry.offset_x),
                   static_cast<int16_t>(entry.y + b + entry.offset_y), -1);
    }
}

void redraw_entry(yvContext* context, Toolbar& bar, std::size_t index) {
    // Nothing is drawn at once: the damaged box is painted when the expose event reaches draw. The
    // index must belong to the current layout.
    damage_box(context, bar, bar.entries[index]);
}

// ---- help and commands

bool in_app_menu(yvContext* context, const Toolbar& bar, Item& item) {
    if (!item.app_menu_known) {
        // The menus are asked once per item and the answer is kept, because both help and commands
        // need it to choose their receiver.
        item.app_menu = menus::is_system_command(context, item.id, bar.view->window) == 1;
        item.app_menu_known = true;
    }
    return item.app_menu;
}

void send(yvContext* context, const Toolbar& bar, bool app_menu, uiEvent& event) {
    // A toolbar without a window sends to the application, as there is no window to take the
    // event.
    if (app_menu || !bar.view->window)
        _UIEDWS(context, &event);
    else
        _UIEDWN(context, bar.view->window, &event);
}

// Reports the item's help text as a highlight event. Only one help is open at a time: a second
// call does nothing until end_help has run, which is why press ends the old one first. The event
// holds a pointer into the item's own string, not a copy.
void begin_help(yvContext* context, Toolbar& bar, Item& item) {
    if (bar.help_shown) return;
    const bool app_menu = in_app_menu(context, bar, item);
    uiEvent event{};
    event.op = app_menu ? uiOpAppItemHighlight : uiOpWindowItemHighlight;
    event.target = app_menu ? nullptr : bar.view->window;
    uiToolbarHelp help{item.help.c_str(),
                       static_cast<int32_t>(item.help.size()),
                       item.id,
                       item.state ? uint16_t(1) : uint16_t(0),
                       default_charset(context),
                       1};
    // The fields are copied one directly after another, without the padding a struct could have.
    // Their order and types are therefore the layout the receiver reads, and memcpy allows for
    // fields that end up unaligned.
    unsigned char* p = event.data.bytes;
    auto put = [&p](const auto& field) {
        std::memcpy(p, &field, sizeof field);
        p += sizeof field;
    };
    put(help.text), put(help.length), put(help.id), put(help.state), put(help.charset), put(help.begins);
    // Noted before sending, so that if the receiver calls back into the toolbar, the help already
    // counts as open and can be ended.
    bar.help_shown = true;
    bar.help_id = item.id;
    bar.help_app_menu = app_menu;
    send(context, bar, app_menu, event);
}

void end_help(yvContext* context, Toolbar& bar) {
    if (!bar.help_shown) return;
    // Cleared before sending, so a nested call during the event sends no second end.
    bar.help_shown = false;
    uiEvent event{};
    event.op = bar.help_app_menu ? uiOpAppItemUnhighlight : uiOpWindowItemUnhighlight;
    event.target = bar.help_app_menu ? nullptr : bar.view->window;
    send(context, bar, bar.help_app_menu, event);
}

// Lets the menu that owns the command run it by number. If the menu does not know the number, the
// command is sent as an event instead, and a disabled menu item leads only to _UIWSBL.
void run_command(yvContext* context, Toolbar& bar, Item& item) {
    // Number and state are copied first, because running the command may replace the items and
    // leave the reference dangling. For a toggle the state is already the new one, since release
    // flips it before calling.
    const uint16_t id = item.id;
    const bool state = item.state;
    const bool app_menu = in_app_menu(context, bar, item);
    uiStatus status = app_menu || !bar.view->window ? _UIWSMNO(context, id) : _UIWNMNO(context, bar.view->window, id);
    if (status == uiMissing) {
        uiEvent event{};
        event.op = app_menu ? uiOpAppCommand : uiOpWindowCommand;
        event.target = app_menu ? nullptr : bar.view->window;
        event.data.command.item = id;
        event.data.command.checked = state ? 1 : 0;
        send(context, bar, app_menu, event);
    } else if (status == uiNotEnabled) {
        _UIWSBL(context);
    }
}

/// The radios of the clicked one's group: back to the one that starts it, on to the next start.
void choose_radio(yvContext* context, Toolbar& bar, std::size_t clicked) {
    // Groups are found among the shown entries, and an entry of another type ends a group just as
    // a start mark does. With radios A (start), B, C, D (start), a click on C walks back to A and
    // stops before D, so A and B go off and D keeps its state.
    auto is_radio = [&](std::size_t i) { return bar.items[bar.entries[i].item].type == uiTbRadio; };
    std::size_t first = clicked;
    while (first > 0 && !bar.items[bar.entries[first].item].startgroup && is_radio(first - 1)) --first;
    std::size_t last = clicked;
    while (last + 1 < bar.entries.size() && is_radio(last + 1) && !bar.items[bar.entries[last + 1].item].startgroup)
        ++last;
    for (std::size_t i = first; i <= last; ++i) {
        Item& item = bar.items[bar.entries[i].item];
        const bool on = i == clicked;
        // Radios that already have the right state are skipped, so only buttons that change are
        // damaged.
        if (item.state == on) continue;
        item.state = on;
        redraw_entry(context, bar, i);
    }
}

// Takes view coordinates and returns an entry index, or -1. The far edges are excluded: with no
// inset a box at 3 of width 20 takes 3 to 22, and 23, the line between two buttons, hits nothing.
// Labels and separators do not count.
int hit(const Toolbar& bar, int16_t x, int16_t y) {
    const int16_t b = drawing_inset(bar.view);
    for (std::size_t i = 0; i < bar.entries.size(); ++i) {
        const Entry& e = bar.entries[i];
        if (bar.items[e.item].type == uiTbSeparator) continue;
        if (x >= e.x + b && x < e.x + b + e.width && y >= e.y + b && y < e.y + b + e.height) return int(i);
    }
    return -1;
}

bool inside_box(const Toolbar& bar, int index, int16_t x, int16_t y) {
    return hit(bar, x, y) == index;
}

uiStatus press(yvContext* context, Toolbar& bar, const uiEvent& e) {
    cancel_tip_of(context, bar);
    ensure_layout(context, bar);
    const int index = hit(bar, e.data.press.x, e.data.press.y);
    // The failure tells event_slot that the press was not used by a button.
    if (index < 0) return uiFailed;
    bar.pressed = index;
    Item& item = bar.items[bar.entries[index].item];
    // A disabled button is still held and shows its help, but it does not sink and release will
    // not run it.
    if (item.enabled) {
        bar.drawn_pressed = true;
        redraw_entry(context, bar, index);
    }
    end_help(context, bar);
    begin_help(context, bar, item);
    return uiOk;
}

/// Without a held button, the pointer resting on a button shows its tip; each motion over it starts the
/// delay again, and a motion anywhere else cancels the tip.
void track_tip(yvContext* context, Toolbar& bar, const uiEvent& e) {
    // Building a layout clears the tip, so it has to come before the hit test and before the new
    // index is noted.
    ensure_layout(context, bar);
    const int index = hit(bar, e.data.motion.x, e.data.motion.y);
    if (bar.tip_entry >= 0 && index != bar.tip_entry) cancel_tip_of(context, bar);
    if (index < 0) return;
    bar.tip_entry = index;
    // The entry's index is what the tip code hands back to tip_button and tip_help_begins, which
    // both check it again in case the layout has changed meanwhile.
    start_tip_delay(context, bar.view, std::size_t(index));
}

void motion(yvContext* context, Toolbar& bar, const uiEvent& e) {
    if (bar.pressed < 0) {
        track_tip(context, bar, e);
        return;
    }
    const Item& item = bar.items[bar.entries[bar.pressed].item];
    // A disabled button does not sink, and one that is on looks sunk anyway, so the pointer
    // changes nothing for either.
    if (!item.enabled || item.state) return;
    const bool inside = inside_box(bar, bar.pressed, e.data.motion.x, e.data.motion.y);
    // Redraws only when the pointer crosses the edge of the box, not on every motion inside or
    // outside it.
    if (inside == bar.drawn_pressed) return;
    bar.drawn_pressed = inside;
    redraw_entry(context, bar, bar.pressed);
}

// Ends the hold and, if the pointer is still on the same enabled button, switches its state and
// runs its command. A release elsewhere takes the press back: the button is redrawn raised, the
// help ends and nothing runs.
uiStatus release(yvContext* context, Toolbar& bar, const uiEvent& e) {
    if (bar.pressed < 0) {
        end_help(context, bar);
        return uiFailed;
    }
    const int index = bar.pressed;
    // The hold is cleared before anything else, so events that arrive while the command runs see
    // no held button.
    bar.pressed = -1;
    bar.drawn_pressed = false;
    Item& item = bar.items[bar.entries[index].item];
    if (!item.enabled || !inside_box(bar, index, e.data.release.x, e.data.release.y)) {
        redraw_entry(context, bar, index);
        end_help(context, bar);
        return uiOk;
    }
    bool runs = true;
    if (item.type == uiTbToggle) {
        // Flipped before the command runs, so that the command event reports the new state.
        item.state = !item.state;
    } else if (item.type == uiTbRadio) {
        // Clicking the radio that is already on neither changes the group nor runs the command.
        runs = !item.state;
        if (runs) choose_radio(context, bar, index);
    }
    // Copies, because they have to identify the button after the command, when the item itself may
    // be gone.
    const uint16_t id = item.id;
    const std::string icon = item.icon;
    redraw_entry(context, bar, index);
    // The command may rebuild this toolbar: nothing below uses the item or entry found above.
    if (runs) run_command(context, bar, bar.items[bar.entries[index].item]);
    if (_UIVWID(context, bar.view)) return uiOk;  // the command destroyed the toolbar
    int again = -1;
    // Several items may share a command number, so number and icon together are tried first. The
    // second loop goes by number alone, for a command that changed its own button's icon.
    for (std::size_t i = 0; i < bar.entries.size() && again < 0; ++i) {
        const Item& now = bar.items[bar.entries[i].item];
        if (now.id == id && now.icon == icon) again = int(i);
    }
    for (std::size_t i = 0; i < bar.entries.size() && again < 0; ++i)
        if (bar.items[bar.entries[i].item].id == id) again = int(i);
    if (again >= 0) redraw_entry(context, bar, std::size_t(again));
    end_help(context, bar);
    return uiOk;
}

// ---- class slots

void free_toolbar(Toolbar* bar) {
    delete bar;
}

// Builds in steps that are undone in reverse on failure: tip resources, Toolbar, generic view,
// toolbar attributes, size. Null is returned for each failure, and by then both the Toolbar and
// the view have been released.
uiView* create_slot(yvContext* context, uiViewClass*, uiView* parent, const uiViewAttrs* generic, void* attributes,
                    uint16_t kind) {
    if (make_tip_resources(context) != uiOk) return nullptr;
    auto* bar = new (std::nothrow) Toolbar;
    if (!bar) return nullptr;
    uiViewAttrs copy{};
    if (generic) copy = *generic;
    if (!(copy.mask & uiVwFont)) {
        copy.mask |= uiVwFont;
        // The default goes in through the generic attributes, so that the view carries it and
        // items without a font of their own take it from there.
        copy.font = toolbar_font(context);
    }
    uiView* view = _UIVRC(context, &toolbar_class, bar, parent, &copy);
    if (!view) {
        free_toolbar(bar);
        return nullptr;
    }
    // Kind and back pointer are set before the attributes are applied: the items read the view's
    // font through the pointer, and the layout reads the kind to choose between row and column.
    view->kind = kind;
    bar->view = view;
    // At creation an error in a single item record makes the whole creation fail, whereas _UITBS
    // reports such an error but still installs the items.
    if (attributes && apply_toolbar(context, *bar, *static_cast<const uiTbAttrs*>(attributes), true) != uiOk) {
        // Detached first, so that event_slot and toolbar_of turn away whatever reaches the view
        // while it is being freed.
        view->instance = nullptr;
        _UIVWZFREE(context, view, 1);
        free_toolbar(bar);
        return nullptr;
    }
    if (!(copy.mask & (uiVwInnerSize | uiVwOuterSize))) {
        uiViewAttrs size{};
        size.mask = uiVwInnerSize;
        int16_t w = 0, h = 0;
        natural_size(context, *bar, &w, &h);
        size.innerwd = w, size.innerht = h;
        _UIVRS(context, view, &size, nullptr);
        // natural_size laid the buttons out for the view's earlier size; now that the size is set
        // they are centred again.
        lay_out(context, *bar);
    }
    return view;
}

uiStatus set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    if (!view || !attributes || !instance) return uiMissing;
    auto& bar = *static_cast<Toolbar*>(instance);
    uiViewAttrs copy = *attributes;
    // Bits that a toolbar does not let change are dropped silently and cause no error.
    copy.mask &= generic_set_cut;
    if (copy.mask & uiVwExtension) copy.extension_mask &= uiVwExtMapRequest | uiVwExtDirection | uiVwExtDefaultKeys;
    uiStatus status = _UIVRS(context, view, &copy, nullptr);
    // Size and direction move the buttons. If no layout exists yet there is nothing to move, and
    // the first one will use the new values.
    const bool relayout = (copy.mask & (uiVwInnerSize | uiVwOuterSize)) ||
                          ((copy.mask & uiVwExtension) && (copy.extension_mask & uiVwExtDirection));
    if (relayout && bar.laid_out) lay_out(context, bar);
    if (relayout || (copy.mask & redraw_generic)) damage_all(context, view);
    return status;
}

/// The click that brought the application to the front from another program presses no button.
bool activating_click(yvContext* context) {
    const App* app = app_of(context);
    return app && (app->flags & app_flag::activated_by_click);
}

bool take_activating_click(yvContext* context) {
    // Clearing the flag limits this to one press. With no button held, the release that follows
    // finds nothing to run.
    if (!activating_click(context)) return false;
    app_of(context)->flags &= ~app_flag::activated_by_click;
    return true;
}

/// The pointer tracks buttons and tips only while the application is in front. Only the frame of the
/// documents hears when that changes, so with top-level documents the pointer is always followed.
bool in_front(yvContext* context) {
    const App* app = app_of(context);
    if (!app || (app->flags & app_flag::top_level_documents) || !app->root) return true;
    return (app->flags & app_flag::application_active) != 0;
}

// Handles the toolbar's part of an event and then passes it on to _UIVRCEP. Two paths return
// before that: destruction, and a release whose command destroyed the view.
uiStatus event_slot(yvContext* context, uiView* view, void* instance, uiEvent* e) {
    if (!view || !e || !instance) return uiMissing;
    auto& bar = *static_cast<Toolbar*>(instance);
    uiStatus result = uiOk;
    bool missed = false;
    switch (e->op) {
        case uiOpViewDestroy:
            // Tip and help end while the view and its window can still be used. The instance is
            // cleared before the view is freed, and the Toolbar goes last because the steps before
            // it still read it.
            cancel_tip_of(context, bar);
            end_help(context, bar);
            _UIVRCE(context, view, e);
            view->instance = nullptr;
            _UIVWZFREE(context, view, 1);
            free_toolbar(&bar);
            return uiOk;
        case uiOpButtonPress:
            if (take_activating_click(context)) break;
            missed = press(context, bar, *e) != uiOk;
            break;
        case uiOpButtonRelease:
            if (activating_click(context)) break;
            missed = release(context, bar, *e) != uiOk;
            // The command may have destroyed the view, and the Toolbar with it, so neither may be
            // touched from here on.
            if (_UIVWID(context, view)) return uiOk;
            break;
        case uiOpPointerMotion:
            if (in_front(context)) motion(context, bar, *e);
            break;
        case uiOpExpose:
            draw(context, bar, *e);
            break;
        case uiOpPointerLeave:
        case uiOpViewUnmapped:
            cancel_tip_of(context, bar);
            break;
        case uiOpViewDeactivated:
            check_tip_pointer(context);
            break;
        case uiOpResize:
            // Only damage is added; draw makes the new layout. An unmapped view or one without a
            // layout needs nothing yet.
            if (bar.laid_out && (view->flags & view_flag::mapped) && across_changed(bar)) damage_all(context, view);
            break;
        case uiOpGeometryRequest:
            result = geometry_answer(context, bar, e);
            break;
        default:
            break;
    }
    const uint16_t op = e->op;
    // These events are passed on with 0 as the last argument, the others with 1. A press or
    // release counts among them only when no button took it.
    const bool always = op == uiOpViewCreated || op == uiOpFocusIn || op == uiOpFocusOut || op == uiOpHelpRequest ||
                        op == uiOpKey || op == uiOpMayLoseFocus || (op & uiOpClient) ||
                        ((op == uiOpButtonPress || op == uiOpButtonRelease) && missed);
    _UIVRCEP(context, view, e, always ? 0 : 1);
    return result;
}

// ---- client copies of items

uiStatus export_item(yvContext* context, const Toolbar& bar, const Item& item, uiMenuItemAttrs* a) {
    // Fills in just the fields that the record's mask asks for. The strings are client copies that
    // the caller must release, with _UITBIF for a single record or _UITBF for a whole list.
    const uint32_t m = a->mask;
    if (m & item_type) a->type = item.type;
    if (m & item_id) a->id = item.id;
    if (m & item_font) a->font = item.font;
    if (m & item_mnemonic) a->mnemonic = 0;
    if (m & item_accelerator) {
        a->accelerator = uiKey{};
        a->accelerator.cs = accelerator_charset;
    }
    if (m & item_hidden) a->hidden = item.hidden;
    if (m & item_enabled) a->enabled = item.enabled;
    if (m & item_state) a->state = item.state;
    if (m & item_startgroup) a->startgroup = item.startgroup;
    if (m & item_tearoff) a->tearoff = 0;
    // Toolbar items have no submenu, mnemonic, tearoff or accelerator, so these fields get fixed
    // empty values.
    if (m & item_submenu) a->submenu = uiMenuDesc{0, nullptr};
    if (m & item_ole) a->oleclientgroup = 0;
    (void)bar;
    // Strings last, each freed again when a later one fails.
    if (m & item_label) a->label = uiString{};
    if (m & item_icon) a->icon = uiString{};
    if (m & item_help) a->help = uiString{};
    if ((m & item_label) && client_string_from(context, &a->label, item.label) != uiOk) return uiNoMemory;
    if ((m & item_icon) && client_string_from(context, &a->icon, item.icon) != uiOk) {
        _UIZUTSTRINGFREECLIENT(context, &a->label);
        return uiNoMemory;
    }
    if ((m & item_help) && client_string_from(context, &a->help, item.help) != uiOk) {
        _UIZUTSTRINGFREECLIENT(context, &a->label);
        _UIZUTSTRINGFREECLIENT(context, &a->icon);
        return uiNoMemory;
    }
    return uiOk;
}

void free_item(yvContext* context, uiMenuItemAttrs* a) {
    // The mask decides what is freed, so it must be the same as when the record was exported.
    if (a->mask & item_label) _UIZUTSTRINGFREECLIENT(context, &a->label);
    if (a->mask & item_icon) _UIZUTSTRINGFREECLIENT(context, &a->icon);
    if (a->mask & item_help) _UIZUTSTRINGFREECLIENT(context, &a->help);
}

// Searches hidden items as well and returns the first match, so of several items with the same
// number only the first can be reached this way. The pointer is good until the items are replaced.
Item* item_with(Toolbar& bar, uint16_t id, std::size_t* index) {
    for (std::size_t i = 0; i < bar.items.size(); ++i)
        if (bar.items[i].id == id) {
            *index = i;
            return &bar.items[i];
        }
    return nullptr;
}

int entry_of(const Toolbar& bar, std::size_t item) {
    for (std::size_t i = 0; i < bar.entries.size(); ++i)
        if (bar.entries[i].item == item) return int(i);
    // A hidden item has no entry.
    return -1;
}

// Changes one item and does the least redrawing that covers it: its inside, its box, new positions
// for new labels, or a full rebuild.
uiStatus set_item(yvContext* context, Toolbar& bar, uint16_t id, const uiMenuItemAttrs& a) {
    std::size_t index = 0;
    Item* item = item_with(bar, id, &index);
    if (!item) return uiMissing;
    int16_t old_w = 0, old_h = 0;
    // Measured before the change, because apply_item overwrites the icon name and the old size
    // could not be found afterwards.
    const bool had_icon = icon_size(context, bar, *item, &old_w, &old_h);
    int redraw = none;
    bool icon_changed = false;
    // The one error possible for an existing item is a field fixed at creation, and it is reported
    // before anything has changed.
    if (uiStatus status = apply_item(context, bar, *item, a, false, &redraw, &icon_changed)) return status;
    if (!bar.laid_out || (redraw == none && !icon_changed)) return uiOk;
    const int entry = entry_of(bar, index);
    // Changes to a hidden item show nowhere, unless the change is the one that makes it visible.
    if (entry < 0 && redraw != shown) return uiOk;
    if (icon_changed) {
        int16_t w = 0, h = 0;
        const bool same = had_icon && icon_size(context, bar, *item, &w, &h) && w == old_w && h == old_h;
        // A new icon of the same size needs only the button's inside. If the size differs, or
        // either icon cannot be found, the layout is rebuilt, which also hides an item whose icon
        // is missing.
        redraw = std::max(redraw, same ? int(inside) : int(sizes));
    }
    if (redraw <= box && entry >= 0) {
        const Entry& e = bar.entries[std::size_t(entry)];
        if (redraw == inside)
            damage_inside(context, bar, e);
        else
            damage_box(context, bar, e);
        return uiOk;
    }
    if (redraw == labels) {
        // The set of entries and their boxes still hold, so placing them again with fresh label
        // extents is enough.
        bar.labels_measured = false;
        lay_out(context, bar);
    } else {
        build_layout(context, bar);
    }
    damage_all(context, bar.view);
    return uiOk;
}

int release_class(yvContext* context, uiViewClass*) {
    release_tips(context);
    return 0;
}

}  // namespace

// Gives the tip code what it needs about one button, or false if the view is no toolbar or the
// index no longer exists. The position is relative to the inner area, without the inset that
// shown_item adds.
bool tip_button(yvContext*, uiView* view, std::size_t entry, TipButton* out) {
    const Toolbar* bar = toolbar_of(view);
    if (!bar || entry >= bar->entries.size()) return false;
    const Entry& e = bar->entries[entry];
    const Item& item = bar->items[e.item];
    out->x = e.x, out->y = e.y, out->width = e.width, out->height = e.height;
    out->label = item.label;
    out->font = item.font;
    // Read each time, so a change of the label setting takes effect without a new layout.
    out->tips_wanted = bar->show_labels == uiTbToolTips;
    out->horizontal = bar->horizontal;
    return true;
}

namespace {

// Describes an entry in view coordinates, with the right and bottom edges just outside the box.
// The first field points at the item itself and is good only until the items are replaced.
ShownItem shown_item(const Toolbar& bar, const Entry& e) {
    const Item& item = bar.items[e.item];
    const int16_t b = drawing_inset(bar.view);
    return ShownItem{&item,
                     item.type,
                     item.id,
                     item.label,
                     static_cast<int16_t>(e.x + b),
                     static_cast<int16_t>(e.y + b),
                     static_cast<int16_t>(e.x + b + e.width),
                     static_cast<int16_t>(e.y + b + e.height)};
}

}  // namespace

// Lists the entries in layout order, separators included. For a view that is not a toolbar the
// output is left untouched.
bool shown_items(yvContext* context, uiView* view, std::vector<ShownItem>* out) {
    Toolbar* bar = toolbar_of(view);
    if (!bar) return false;
    ensure_layout(context, *bar);
    out->clear();
    for (const Entry& e : bar->entries) out->push_back(shown_item(*bar, e));
    return true;
}

// Uses the same test as a press, so separators and labels are not found here.
bool item_at(yvContext* context, uiView* view, int16_t x, int16_t y, ShownItem* out) {
    Toolbar* bar = toolbar_of(view);
    if (!bar) return false;
    ensure_layout(context, *bar);
    const int index = hit(*bar, x, y);
    if (index < 0) return false;
    *out = shown_item(*bar, bar->entries[static_cast<std::size_t>(index)]);
    return true;
}

void tip_help_begins(yvContext* context, uiView* view, std::size_t entry) {
    Toolbar* bar = toolbar_of(view);
    // The index may come from a layout that is gone, so it is checked before use. If a help is
    // already open, begin_help leaves it as it is.
    if (bar && entry < bar->entries.size()) begin_help(context, *bar, bar->items[bar->entries[entry].item]);
}

void tip_help_ends(yvContext* context, uiView* view) {
    if (Toolbar* bar = toolbar_of(view)) end_help(context, *bar);
}

}  // namespace viewkit::toolbar

using namespace viewkit;
using namespace viewkit::toolbar;

VIEWKIT_API uiView* _UITBC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiTbAttrs* toolbar_attributes) {
    return _UIVWC(context, _UITBVC(context), parent, attributes, toolbar_attributes);
}

VIEWKIT_API uiViewClass* _UITBVC(yvContext* context) {
    // Registered with the application, so that the class's release frees the shared tip.
    if (app_of(context)) _UIVCRG(context, &toolbar_class);
    return &toolbar_class;
}

VIEWKIT_API uiStatus _UITBS(yvContext* context, uiView* view, uiTbAttrs* a) {
    Toolbar* bar = toolbar_of(view);
    if (!bar || !a) return uiMissing;
    // Bits the toolbar does not know are ignored here, whereas _UITBG refuses them.
    return apply_toolbar(context, *bar, *a, false);
}

VIEWKIT_API uiStatus _UITBG(yvContext* context, uiView* view, uiTbAttrs* a) {
    Toolbar* bar = toolbar_of(view);
    if (!bar || !a) return uiMissing;
    if (a->mask & ~toolbar_fields) return uiTbMaskRefused;
    if (a->mask & uiTbIconSize) a->iconsize = bar->letter == 'L' ? uiTbLarge : uiTbMedium;
    if (a->mask & uiTbShowLabels) a->showlabels = bar->show_labels;
    if (!(a->mask & uiTbMenu)) return uiOk;
    const std::size_t count = bar->items.size();
    // One block holds the pointer array followed by the records it points to, so that _UITBF can
    // release both with a single call. For three items that is three pointers and then three
    // records.
    const std::size_t bytes = count * (sizeof(uiMenuItemAttrs*) + sizeof(uiMenuItemAttrs));
    // At least one byte is requested, so that an empty toolbar still gets a real block and null
    // can only mean a lack of memory.
    auto* block = static_cast<unsigned char*>(_UIAPCAL(context, bytes ? bytes : 1));
    if (!block) return uiNoMemory;
    auto** pointers = reinterpret_cast<uiMenuItemAttrs**>(block);
    auto* records = reinterpret_cast<uiMenuItemAttrs*>(block + count * sizeof(uiMenuItemAttrs*));
    for (std::size_t i = 0; i < count; ++i) {
        records[i] = uiMenuItemAttrs{};
        // Asking for every field also marks all three strings for free_item later.
        records[i].mask = every_item_group;
        pointers[i] = &records[i];
        if (export_item(context, *bar, bar->items[i], &records[i]) != uiOk) {
            // Only the earlier records are freed here, because export_item has already released
            // the strings of the one that failed. The caller's count and list have not been
            // written yet at this point.
            for (std::size_t j = 0; j < i; ++j) free_item(context, &records[j]);
            _UIAPCFR(context, block);
            return uiNoMemory;
        }
    }
    a->nitems = static_cast<uint16_t>(count);
    a->items = pointers;
    return uiOk;
}

// Releases what _UITBG handed out. The mask must still contain uiTbMenu, otherwise nothing is
// freed.
VIEWKIT_API void _UITBF(yvContext* context, uiTbAttrs* a) {
    if (!a || !(a->mask & uiTbMenu) || !a->items) return;
    for (uint16_t i = 0; i < a->nitems; ++i)
        if (a->items[i]) free_item(context, a->items[i]);
    // The list pointer is also the start of the shared block, so this releases the records too,
    // and the strings inside them had to go first. Clearing the pointer below makes a second call
    // harmless.
    _UIAPCFR(context, a->items);
    a->items = nullptr;
    a->nitems = 0;
}

VIEWKIT_API uint16_t _UITBU(yvContext*, uiTbAttrs* a) {
    if (!a) return 0;
    // Cuts the caller's mask down to the supported fields and returns what is left; the bevel
    // width is not among them, although _UITBG accepts its bit.
    a->mask &= uiTbMenu | uiTbIconSize | uiTbShowLabels;
    return static_cast<uint16_t>(a->mask);
}

VIEWKIT_API uiStatus _UITBSI(yvContext* context, uiView* view, uint16_t id, uiMenuItemAttrs* a) {
    Toolbar* bar = toolbar_of(view);
    if (!bar || !a) return uiMissing;
    return set_item(context, *bar, id, *a);
}

// The record's mask selects the fields to read. If no item has the number, the record is left as
// it was.
VIEWKIT_API uiStatus _UITBGI(yvContext* context, uiView* view, uint16_t id, uiMenuItemAttrs* a) {
    Toolbar* bar = toolbar_of(view);
    if (!bar || !a) return uiMissing;
    std::size_t index = 0;
    Item* item = item_with(*bar, id, &index);
    if (!item) return uiMissing;
    return export_item(context, *bar, *item, a);
}

VIEWKIT_API void _UITBIF(yvContext* context, uiMenuItemAttrs* a) {
    if (a) free_item(context, a);
}

VIEWKIT_API uint16_t _UITBMNIU(yvContext*, uiMenuItemAttrs* a) {
    if (!a) return 0;
    // Changes the caller's record as well as returning the reduced mask, so the record can be
    // passed on directly.
    a->mask &= uiTbItemFields;
    return static_cast<uint16_t>(a->mask);
}
