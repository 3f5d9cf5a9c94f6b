// The window serialiser: a window record holds the window's attribute keys under "attrs", a view record for
// its content view and for each area view that a class of the application fills, and the window's event
// names, resource name and info tree. Windows are saved live or from an attribute record, read back into an
// attribute record, or made whole again.
#include "event_names.h"
#include "records.h"

#include <vector>

namespace defkit::serial {
namespace {

using A = uiWindowAttrs;

// This record holds the table keys, the menu and the palette. The area records and the area class
// names are its siblings, directly in the window record. apply_root_frame spells the same name out
// in "root.attrs", so both have to change together.
constexpr const char* attributes_key = "attrs";
constexpr const char* menu_key = "menu";
constexpr const char* palette_key = "colorpal";
constexpr uint16_t scroll_area_filled = 3;  // a scroll area of the application's class
constexpr uint16_t bar_area_filled = 2;     // a toolbar or status area of the application's class

// Names are written only when they are set: an empty text is no name.
bool named(const uiString& text) {
    // The pointer is tested first because the second test reads through it. Both an empty first
    // character and a length of exactly zero count as unset.
    return text.text && text.text[0] && text.length != 0;
}
// A predicate for the key tables: a row that carries one depends on its text being set as well as
// on its mask bit.
bool has_cursor(const A& a) {
    return named(a.cursor);
}
bool has_icon_name(const A& a) {
    return named(a.iconname);
}
bool has_icon_image(const A& a) {
    return named(a.iconimage);
}
bool has_pattern(const A& a) {
    return named(a.bgpattern);
}

// Written in this order: head, icon, middle, the menu, tail, the area views, colours.
constexpr Key<A> head_keys[] = {
    {"type", NodeKind::EnumWord, uiWnType, &A::type},
    {"modality", NodeKind::Word, uiWnModality, &A::modality},
    {"mouserelative", NodeKind::Bool, uiWnMouseRelative, &A::mouserelative},
    {"x", NodeKind::MeasureH, uiWnPosition, &A::x},
    {"y", NodeKind::MeasureV, uiWnPosition, &A::y},
    {"wd", NodeKind::MeasureH, uiWnSize, &A::wd},
    {"ht", NodeKind::MeasureV, uiWnSize, &A::ht},
    {"minwd", NodeKind::MeasureH, uiWnMinimum, &A::minwd},
    {"minht", NodeKind::MeasureV, uiWnMinimum, &A::minht},
    {"maxwd", NodeKind::MeasureH, uiWnMaximum, &A::maxwd},
    {"maxht", NodeKind::MeasureV, uiWnMaximum, &A::maxht},
    {"incwd", NodeKind::MeasureH, uiWnIncrements, &A::incwd},
    {"incht", NodeKind::MeasureV, uiWnIncrements, &A::incht},
    {"title", NodeKind::String, uiWnTitle, &A::title},
    {"canresize", NodeKind::Bool, uiWnCanResize, &A::canresize},
    {"canclose", NodeKind::Bool, uiWnCanClose, &A::canclose},
    {"canmove", NodeKind::Bool, uiWnCanMove, &A::canmove},
    {"canminimize", NodeKind::Bool, uiWnCanMinimize, &A::canminimize},
    {"canmaximize", NodeKind::Bool, uiWnCanMaximize, &A::canmaximize},
    {"cantitle", NodeKind::Bool, uiWnCanTitle, &A::cantitle},
};

// Written by this table, read by load_icon.
constexpr Key<A> icon_keys[] = {
    {"iconname", NodeKind::String, uiWnIcon, &A::iconname, 0, has_icon_name},
    {"iconimage", NodeKind::Chars, uiWnIcon, &A::iconimage, 0, has_icon_image},
};

// A table of its own because the icon keys before it are read by load_icon, while these rows go
// through load_keys like the other tables.
constexpr Key<A> middle_keys[] = {
    {"appmenu", NodeKind::Bool, uiWnAppMenu, &A::appmenu},
    {"navigation", NodeKind::Bool, uiWnNavigation, &A::navigation},
    {"cursor", NodeKind::Chars, uiWnCursor, &A::cursor, 0, has_cursor},
    {"colormapredraw", NodeKind::Bool, uiWnColormapRedraw, &A::colormapredraw},
};

// The area types here must be loaded before the areas, since area_filled decides by them. The
// scroll types use bits of the main mask; the other eight rows are flagged key_extension, which
// makes rows_for drop them for the root frame.
constexpr Key<A> tail_keys[] = {
    {"vsatype", NodeKind::Word, uiWnVerticalScrollType, &A::vsatype},
    {"hsatype", NodeKind::Word, uiWnHorizontalScrollType, &A::hsatype},
    {"vtatype", NodeKind::Word, uiWnExtVerticalToolbarType, &A::vtatype, key_extension},
    {"htatype", NodeKind::Word, uiWnExtHorizontalToolbarType, &A::htatype, key_extension},
    {"statustype", NodeKind::Word, uiWnExtStatusType, &A::statustype, key_extension},
    {"maximized", NodeKind::Bool, uiWnExtMaximized, &A::maximized, key_extension},
    {"iconified", NodeKind::Bool, uiWnExtIconified, &A::iconified, key_extension},
    {"direction", NodeKind::Word, uiWnExtDirection, &A::direction, key_extension},
    {"use3D", NodeKind::Bool, uiWnExtUse3D, &A::use3D, key_extension},
    {"dirchange", NodeKind::U32, uiWnExtDirChange, &A::dirchange, key_extension},
};

// For the root frame rows_for drops the two Color rows and keeps "bgpattern", which needs no
// colormap.
constexpr Key<A> colour_keys[] = {
    {"fgcolor", NodeKind::Color, uiWnFgColor, &A::fgcolor},
    {"bgcolor", NodeKind::Color, uiWnBgColor, &A::bgcolor},
    {"bgpattern", NodeKind::Chars, uiWnBgPattern, &A::bgpattern, 0, has_pattern},
};

/// A window's content view or one of its area views.
struct Area {
    // Names the area's view record in the window record; bind_scroll_bar also builds its path to
    // the scrollee name from it.
    const char* key;
    // Names the class of the area. It is written beside the view record, because the class must be
    // known before that record can be read.
    const char* class_key;
    // Selects the part of the attribute record that holds the view class, the view attributes and
    // the class's own attributes.
    uiWindowPart A::*part;
    // Says that the part is set. load_area sets it last, so a set bit stands for a complete part.
    uint32_t class_bit;
    uint32_t type_bit;  // 0: the content view, always there
    bool extension;     // both bits are extension bits
    // Null for the content view alone; area_filled returns before it would be used there.
    uint16_t A::*type;
    uint16_t filled;  // the type for which the application's class fills the area
    uiView* (*view)(yvContext*, uiWindow*);
};

// In the order they are loaded.
constexpr Area areas[] = {
    {"content", "contentclass", &A::content, uiWnContent, 0, false, nullptr, 0, _UIWNGC},
    {"vsa", "vsaclass", &A::vsaclass, uiWnVerticalScrollClass, uiWnVerticalScrollType, false, &A::vsatype,
     scroll_area_filled, _UIWNGV},
    {"hsa", "hsaclass", &A::hsaclass, uiWnHorizontalScrollClass, uiWnHorizontalScrollType, false, &A::hsatype,
     scroll_area_filled, _UIWNGH},
    {"vta", "vtaclass", &A::vtaclass, uiWnExtVerticalToolbarClass, uiWnExtVerticalToolbarType, true, &A::vtatype,
     bar_area_filled, _UIWNGVT},
    {"hta", "htaclass", &A::htaclass, uiWnExtHorizontalToolbarClass, uiWnExtHorizontalToolbarType, true, &A::htatype,
     bar_area_filled, _UIWNGHT},
    {"status", "statusclass", &A::statusclass, uiWnExtStatusClass, uiWnExtStatusType, true, &A::statustype,
     bar_area_filled, _UIWNGST},
};
// This must refer to the array element and not to a copy, because load_area recognises the content
// view by comparing addresses.
constexpr const Area& content_area = areas[0];
// This and the next reference depend on the positions in the areas table, as do the pointers in
// live_order; a reordered table needs all of them adjusted.
constexpr const Area& vertical_area = areas[1];
constexpr const Area& horizontal_area = areas[2];
/// The order in which a live window's areas are saved.
constexpr const Area* live_order[] = {&areas[2], &areas[1], &areas[3], &areas[4], &areas[5]};

// An extension bit counts only while uiWnExtension is set in the main mask, so a leftover
// extension_mask without that bit is ignored.
bool bit_set(const A& a, uint32_t bit, bool extension) {
    if (!extension) return a.mask & bit;
    return (a.mask & uiWnExtension) && (a.extension_mask & bit);
}

/// Whether the record's type makes the area one that the application's class fills.
bool area_filled(const A& a, const Area& area) {
    // The content view has no type member, so it has to leave here: the next line would go through
    // a null member pointer.
    if (!area.type_bit) return true;
    // With its type bit set, a vertical scroll area of type 3 is filled and one of type 2 is not,
    // whereas a toolbar area needs type 2. A type whose bit is clear does not count, whatever its
    // value.
    return bit_set(a, area.type_bit, area.extension) && a.*area.type == area.filled;
}

// The counterpart of bit_set: for an extension area it sets uiWnExtension too, without which
// bit_set would not see the class bit.
void set_class_bit(A& a, const Area& area) {
    if (!area.extension) {
        a.mask |= area.class_bit;
        return;
    }
    a.mask |= uiWnExtension;
    a.extension_mask |= area.class_bit;
}

// Gives the name as an own copy. An empty result is ambiguous, since a lookup without a name also
// gives one, so callers have to test the code instead.
std::string class_name_of(yvContext* context, uiViewClass* view_class, int& code) {
    uiString name{};
    code = _KAZUVCN(context, view_class, &name);
    if (code != 0) return {};
    std::string text(name.text ? name.text : "");
    // The text has been copied by now, so the block that the lookup handed out can go back. The
    // cast is needed because uiString holds its text as const.
    _KAZCFR(context, const_cast<char*>(name.text));
    return text;
}

// An area without a class, or whose class has no attribute saver, is passed over with result 0 and
// leaves no class name behind. An unknown class is also reported through fail, but the rest of the
// window is still saved.
int save_area_attributes(yvContext* context, uiColormap* colormap, const A& a, const Area& area, kazNode* window) {
    const uiWindowPart& part = a.*area.part;
    if (!part.view_class) return 0;
    int code = 0;
    std::string name = class_name_of(context, part.view_class, code);
    if (code != 0) return code;
    ClassEntry* entry = find_class(context, name);
    if (!entry) fail(context, kazSerNoClass);  // as the class lookup reports it
    if (!entry || !entry->ops.save_attributes) return 0;
    // The class name goes into the window record and not into the area's record, where load_area
    // looks for it.
    if (!_KAZNSC(context, window, area.class_key, name.c_str())) return kazSerWindow;
    // The common view attributes and then the class's own are written under the same area key, so
    // both share one record; load_area reads them back from it in the same order.
    if (part.attributes)
        if (int result = _KAZUGSA(context, colormap, part.attributes, window, area.key)) return result;
    if (part.class_attributes)
        if (int result = entry->ops.save_attributes(context, colormap, part.class_attributes, window, area.key))
            return result;
    return 0;
}

// Serves attribute records given by a caller as well as live windows. _KAZUWSV passes the window
// record itself with a null name, so no further level is wanted there. The tables are written in a
// fixed order around the menu and the areas, and the first failure ends the save with what was
// written so far left in place.
int save_attributes(yvContext* context, const A& a, kazNode* node, const char* name) {
    kazNode* window = find_or_make_record(context, node, name);
    kazNode* record = window ? find_or_make_record(context, window, attributes_key) : nullptr;
    if (!record) return kazSerWindow;
    // Colours are saved relative to a colormap, so the record's own one is used where it is set,
    // and otherwise the default one.
    uiColormap* colormap = (a.mask & uiWnColormap) && a.colormap ? a.colormap : _UIWSDP(context);
    const Walk walk{context, colormap, kazSerWindow};
    if (int code = save_keys<A>(walk, head_keys, a, record)) return code;
    if (int code = save_keys<A>(walk, icon_keys, a, record)) return code;
    if (int code = save_keys<A>(walk, middle_keys, a, record)) return code;
    if (a.mask & uiWnMenu)
        if (int code = _KAZUMS(context, &a.menu, record, menu_key)) return code;
    if (int code = save_keys<A>(walk, tail_keys, a, record)) return code;
    for (const Area& area : areas) {
        // The class bit alone is not enough: an hsaclass that is set while hsatype is not 3
        // belongs to an area that the class does not fill, and is left out. For the content view
        // the class bit decides alone.
        if (!bit_set(a, area.class_bit, area.extension) || !area_filled(a, area)) continue;
        if (int code = save_area_attributes(context, colormap, a, area, window)) return code;
    }
    return save_keys<A>(walk, colour_keys, a, record);
}

// ---------------------------------------------------------------------------------------------------------------
// Loading attributes

enum class Reading {
    whole,  // every key, the areas with their attributes
    root,   // the settings' root frame: no geometry, colours, palette or extension keys; empty area records
};

// Gives a filtered copy, as the tables are constant. Of the 20 head rows the root frame keeps 10,
// losing the position, size, limit and increment rows; of the tail rows it keeps only the two
// scroll types. A whole reading keeps every row.
std::vector<Key<A>> rows_for(std::span<const Key<A>> rows, Reading reading) {
    std::vector<Key<A>> kept;
    for (const Key<A>& row : rows) {
        const bool geometry = row.kind == NodeKind::MeasureH || row.kind == NodeKind::MeasureV;
        if (reading == Reading::root && (geometry || row.kind == NodeKind::Color || (row.flags & key_extension)))
            continue;
        kept.push_back(row);
    }
    return kept;
}

/// The icon: a name alone, an image alone (with an empty name) or both; the root frame's settings take it only
/// with both. False when memory fails.
bool load_icon(const Walk& walk, A& a, kazNode* record, Reading reading) {
    // One mask bit covers both icon fields, so the pair is read here together instead of row by
    // row. Each path that sets the bit leaves both fields defined.
    const bool has_name = _KAZNFD(walk.context, record, "iconname");
    const bool has_image = _KAZNFD(walk.context, record, "iconimage");
    if (reading == Reading::root && !(has_name && has_image)) return true;
    // read_text gives false for a text that could not be had; this flag tells whether memory was
    // the reason, and only then does the load fail.
    bool no_memory = false;
    if (!has_name) {
        if (detail::read_text(walk, record, "iconimage", NodeKind::Chars, a.iconimage, no_memory)) {
            // The bit also vouches for the name, so a value left in the field from before must not
            // stay.
            a.iconname = uiString{};
            a.mask |= uiWnIcon;
        }
        return !no_memory;
    }
    // A name that is there but cannot be read leaves the whole icon unset, even if an image is
    // present.
    if (!detail::read_text(walk, record, "iconname", NodeKind::String, a.iconname, no_memory)) return !no_memory;
    a.mask |= uiWnIcon;
    // Emptied before the read, because the image is optional here: when it is missing, the bit is
    // already set and the field must hold an empty text.
    a.iconimage = uiString{};
    detail::read_text(walk, record, "iconimage", NodeKind::Chars, a.iconimage, no_memory);
    return !no_memory;
}

// For each attribute record the contents go first, then the block that held them. The class must
// still be known, as it is needed to release the class's own attributes. The pointers are cleared
// so that a second call finds nothing to do.
void free_part(yvContext* context, uiWindowPart& part) {
    if (part.attributes) {
        _KAZUGFR(context, part.attributes);
        _KAZCFR(context, part.attributes);
    }
    if (part.class_attributes) {
        _KAZUVWFR(context, part.view_class, part.class_attributes);
        _KAZCFR(context, part.class_attributes);
    }
    part.attributes = nullptr;
    part.class_attributes = nullptr;
}

/// Finds the area's class and, for a class with a serialiser, reads its attribute records (left empty for
/// the root frame's settings).
int load_area(yvContext* context, uiColormap* colormap, A& a, const Area& area, kazNode* window, Reading reading) {
    // A content class that the toolkit does not know gives 1, and an unknown class of another area
    // gives kazSerWindow, so a caller can tell the two apart.
    const int missing_class = &area == &content_area ? 1 : kazSerWindow;
    kazNode* record = _KAZNFD(context, window, area.key);
    yvString name{};
    // No class name, or a name without a view record, means that the area was not saved. Neither
    // is an error: the area is skipped with its class bit clear.
    if (_KAZNGCS(context, window, area.class_key, &name) != 0) return 0;
    std::string class_name(name.text, name.length);
    _KAZCFR(context, name.text);
    if (!record) return 0;
    uiWindowPart& part = a.*area.part;
    // The key borrows the storage of class_name, which therefore has to outlive the lookup.
    uiString key{class_name.data(), static_cast<int16_t>(class_name.size()), 0};
    part.view_class = _UIVCFD(context, &key);
    if (!part.view_class) return missing_class;
    ClassEntry* entry = find_class(context, class_name);
    if (!entry) fail(context, kazSerNoClass);  // as the class lookup reports it
    // The view class stays filled in here while the class bit is clear. That is why
    // free_attributes and bind_scroll_bar test the bit before they use the class.
    if (!entry || !entry->ops.load_attributes) return 0;
    // The blocks start zeroed, and for the root frame they stay so, because only a whole reading
    // fills them.
    part.attributes = static_cast<uiViewAttrs*>(allocate_zeroed(context, sizeof(uiViewAttrs)));
    if (!part.attributes) return kazSerWindow;
    // A record size of 0 means that the class keeps no attributes of its own, so no block is made
    // for them.
    if (entry->ops.record_size != 0) {
        part.class_attributes = allocate_zeroed(context, entry->ops.record_size);
        if (!part.class_attributes) {
            free_part(context, part);
            return kazSerWindow;
        }
    }
    if (reading == Reading::whole) {
        int code = _KAZUGLA(context, colormap, part.attributes, record, nullptr);
        if (code == 0) code = entry->ops.load_attributes(context, colormap, part.class_attributes, record, nullptr);
        // The part is released here because its class bit is not set yet: free_attributes would
        // pass over it and lose both blocks.
        if (code != 0) {
            free_part(context, part);
            return code;
        }
    }
    // Set only now that everything has succeeded, which hands the part over to free_attributes.
    set_class_bit(a, area);
    return 0;
}

/// The colormap rule: a saved palette, else the caller's colormap, else the default one (bit left clear). A
/// palette that cannot be made falls back the same way.
uiColormap* choose_colormap(yvContext* context, A& a, uiColormap* given, kazNode* record) {
    uiColormap* loaded = nullptr;
    // A palette that is there but fails to load is no error; control falls through to the caller's
    // colormap.
    if (_KAZNFD(context, record, palette_key) && _KAZUPLD(context, &loaded, record, palette_key) == 0 && loaded) {
        a.colormap = loaded;
        a.mask |= uiWnColormap;
        return loaded;
    }
    if (given) {
        a.colormap = given;
        a.mask |= uiWnColormap;
        return given;
    }
    // The record's colormap field is not touched, so later code must look at the bit before it
    // reads the field.
    return _UIWSDP(context);
}

// Works through the tables, then the menu, then the areas. On failure the record keeps what was
// read until then, with the bits to match, and the caller has to release it with free_attributes.
// A missing record gives 1 for the root frame and kazSerWindow otherwise.
int load_attributes(yvContext* context, A& a, uiColormap* given, kazNode* node, const char* name, Reading reading) {
    kazNode* window = _KAZNFD(context, node, name);
    kazNode* record = window ? _KAZNFD(context, window, attributes_key) : nullptr;
    if (!record) return reading == Reading::root ? 1 : kazSerWindow;
    // The masks alone say which fields count, so they are cleared before anything is read, and old
    // field values lose their meaning.
    a.mask = 0;
    a.extension_mask = 0;
    // The root frame needs no colormap: rows_for drops its Color rows, and load_area reads no
    // attributes for it.
    uiColormap* colormap = reading == Reading::whole ? choose_colormap(context, a, given, record) : nullptr;
    const Walk walk{context, colormap, kazSerWindow};
    const int no_memory = kazSerWindow;
    if (!load_keys<A>(walk, rows_for(head_keys, reading), a, record)) return no_memory;
    if (!load_icon(walk, a, record, reading)) return no_memory;
    if (!load_keys<A>(walk, rows_for(middle_keys, reading), a, record)) return no_memory;
    // Has to run before the areas loop, which asks area_filled about the types that are read here.
    if (!load_keys<A>(walk, rows_for(tail_keys, reading), a, record)) return no_memory;
    if (!load_keys<A>(walk, rows_for(colour_keys, reading), a, record)) return no_memory;
    if (_KAZNFD(context, record, menu_key)) {
        if (_KAZUML(context, &a.menu, record, menu_key) != 0) {
            // What was read of the menu is released at once, since its bit is still clear and
            // free_attributes would not touch it.
            _KAZUMFR(context, &a.menu);
            return reading == Reading::root ? 1 : kazSerWindow;
        }
        a.mask |= uiWnMenu;
    }
    for (const Area& area : areas) {
        if (reading == Reading::root && area.extension) continue;
        // An area of another type is passed over even if the record names a class for it.
        if (!area_filled(a, area)) continue;
        if (int code = load_area(context, colormap, a, area, window, reading)) return code;
    }
    return 0;
}

// The tail table is left out because none of its rows holds a text. The menu and the areas are
// released only where their bits are set. The colormap is not released here; load_window deals
// with one made from a saved palette.
void free_attributes(yvContext* context, A& a) {
    free_texts<A>(context, head_keys, a);
    free_texts<A>(context, icon_keys, a);
    free_texts<A>(context, middle_keys, a);
    free_texts<A>(context, colour_keys, a);
    if (a.mask & uiWnMenu) _KAZUMFR(context, &a.menu);
    for (const Area& area : areas) {
        uiWindowPart& part = a.*area.part;
        if (bit_set(a, area.class_bit, area.extension) && part.view_class) free_part(context, part);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Saving a live window and making one

/// What a live save asks of a window: everything that can be set again, the menu bar only of documents.
constexpr uint32_t live_mask = 0xF1BFEFFD;
constexpr uint32_t live_extension_mask = 0x1F1C;

// Saves a live view, whose class name comes from the view itself and not from an attribute record.
// An area without a view is no error. A class that cannot be named gives kazSerWindow, whatever
// code the lookup gave.
int save_view_area(yvContext* context, uiView* view, const char* class_key, kazNode* window, const char* key) {
    if (!view) return 0;
    int code = 0;
    std::string name = class_name_of(context, _UIVWGC(context, view), code);
    if (code != 0 || !_KAZNSC(context, window, class_key, name.c_str())) return kazSerWindow;
    return _KAZUVSV(context, view, window, key);
}

int save_names(yvContext* context, uiWindow* window, kazNode* record) {
    char procedure[kazResourceNameSize];
    char argument[kazResourceNameSize];
    // Fills both buffers in one call; an empty one means that there is no name to write, and its
    // key is left out.
    window_event_names(context, window, procedure, argument);
    if (procedure[0] && !_KAZNSC(context, record, "eventprocname", procedure)) return kazSerWindow;
    if (argument[0] && !_KAZNSC(context, record, "eventargname", argument)) return kazSerWindow;
    char name[kazResourceNameSize];
    _KAZUWGN(context, window, name);
    if (name[0] && !_KAZNSC(context, record, "name", name)) return kazSerWindow;
    // The info tree is copied into the record, so the saved tree does not share nodes with the
    // window.
    if (kazNode* info = _KAZUWGI(context, window)) return _KAZNCP(context, record, "info", info, nullptr);
    return 0;
}

/// Forgets a window that a failed load made, with its views and their waiting bindings, and destroys it.
void discard_window(yvContext* context, uiWindow* window) {
    // Must come before the window is destroyed: a binding put off by defer_scrollee refers to a
    // scroll bar of this window and would otherwise outlive it.
    _KAZUWDP(context, window);
    _UIWND(context, window);
}

/// Binds an application-class scroll bar of the window to the view its record names, or has it wait for a
/// view of that name.
int bind_scroll_bar(yvContext* context, uiWindow* window, const A& a, const Area& bar, const Area& other,
                    kazNode* record) {
    // The class counts only with its bit set, so the bit is tested first. Areas filled by a class
    // other than the toolkit's scroll bar have nothing to bind.
    if (!bit_set(a, bar.class_bit, false) || (a.*bar.part).view_class != _UISBVC(context)) return 0;
    // For the vertical bar this reads "vsa.attrs.scrollee" in the window record.
    ResourceName name = read_resource_name(context, record, (std::string(bar.key) + ".attrs.scrollee").c_str());
    if (!name[0]) return 0;
    uiView* scroll_bar = bar.view(context, window);
    if (!scroll_bar) return 0;
    // The content view is searched first, then the other scroll area if the application's class
    // fills it. So when both hold a view of that name, the one in the content wins.
    uiView* scrollee = _KAZUVF(context, _UIWNGC(context, window), name.data());
    if (!scrollee && area_filled(a, other)) scrollee = _KAZUVF(context, other.view(context, window), name.data());
    // Not finding the view is no failure, as it may be made later; the name then waits together
    // with the scroll bar.
    if (!scrollee) return defer_scrollee(context, scroll_bar, name.data());
    uiSbAttrs attributes{};
    attributes.mask = uiSbScrollee;
    attributes.scrollee = scrollee;
    _UISBS(context, scroll_bar, &attributes);
    return 0;
}

int fill_areas(yvContext* context, uiWindow* window, const A& a, kazNode* record) {
    for (const Area& area : areas) {
        // Only areas with a saved record and a fitting type are filled, in table order and so with
        // the content first. The types come from the attribute record.
        if (!_KAZNFD(context, record, area.key) || !area_filled(a, area)) continue;
        uiView* view = area.view(context, window);
        if (!view) continue;
        if (int code = fill_view(context, view, record, area.key)) return code;
    }
    return 0;
}

int fill_window(yvContext* context, uiWindow* window, kazNode* record) {
    ResourceName procedure = read_resource_name(context, record, "eventprocname");
    ResourceName argument = read_resource_name(context, record, "eventargname");
    uiEventCallback callback = procedure[0] ? event_procedure(context, view_of(procedure)) : nullptr;
    uintptr_t value = argument[0] ? event_argument(context, view_of(argument)) : 0;
    // Either half is enough: a procedure without an argument is set with value 0, and an argument
    // without a procedure with a null callback. When neither is found the window's setting is left
    // alone.
    if ((callback || value) && _KAZUWSE(context, window, 0, callback, value) != 0) return kazSerWindow;
    ResourceName name = read_resource_name(context, record, "name");
    if (name[0]) _KAZUWSN(context, window, name.data());
    kazNode* info = _KAZNFD(context, record, "info");
    if (!info) return 0;
    // The window gets its own copy, because the record belongs to the caller's tree and may be
    // gone before the window is.
    kazNode* copy = _KAZNCR(context);
    if (!copy) return kazNoMemory;
    if (int code = _KAZNCP(context, copy, nullptr, info, nullptr)) {
        // The copy has not been handed to the window yet, so it has to be destroyed here.
        _KAZNDY(context, copy, nullptr);
        return code;
    }
    return _KAZUWSI(context, window, copy, nullptr);
}

int load_window(yvContext* context, uiWindow** out, uiColormap* given, kazNode* node, const char* name) {
    *out = nullptr;
    kazNode* record = _KAZNFD(context, node, name);
    if (!record) return kazSerWindow;
    A a{};
    // load_attributes resets the masks but not these fields, so the presets have to be in place
    // before it runs. The value differs from bar_area_filled.
    a.vtatype = a.htatype = a.statustype = 1;
    int result = load_attributes(context, a, given, node, name, Reading::whole);
    // A colormap made from the saved palette is the window's; a window that is not made does not keep it.
    uiColormap* loaded = (a.mask & uiWnColormap) && a.colormap != given ? a.colormap : nullptr;
    if (result != 0) {
        // A failed load can leave texts, a menu and some areas behind; their bits tell
        // free_attributes what there is.
        free_attributes(context, a);
        if (loaded) _UICPD(context, loaded);
        return result;
    }
    uiWindow* window = _UIWNC(context, &a);
    if (!window) {
        free_attributes(context, a);
        // No window took over the palette's colormap, so it is destroyed here. One given by the
        // caller is never destroyed, as loaded is null for it.
        if (loaded) _UICPD(context, loaded);
        return kazSerWindow;
    }
    // Each bar is tried with the other one as its second place to search. This runs before
    // fill_areas, so a scrollee that only the filling brings about is not found yet and has to
    // wait.
    int code = bind_scroll_bar(context, window, a, horizontal_area, vertical_area, record);
    if (code == 0) code = bind_scroll_bar(context, window, a, vertical_area, horizontal_area, record);
    if (code == 0) code = fill_areas(context, window, a, record);
    // Released on success and failure alike, and not before fill_areas, which still needs the
    // types; fill_window works from the record alone.
    free_attributes(context, a);
    if (code == 0) code = fill_window(context, window, record);
    if (code != 0) {
        // From here on the window exists, so a failure has to destroy it. The caller's pointer is
        // still null, as it is set only after the last step.
        discard_window(context, window);
        return code;
    }
    *out = window;
    return 0;
}

}  // namespace

// _UIWNSU runs only over a record that was read completely. After a failure the caller still has
// to release what was read, as load_settings does.
int load_root_attributes(yvContext* context, uiWindowAttrs& attributes, kazNode* node, const char* name) {
    if (int code = load_attributes(context, attributes, nullptr, node, name, Reading::root)) return code;
    _UIWNSU(context, uiWindowRootFrame, &attributes);
    return 0;
}

int apply_root_frame(yvContext* context, kazNode* node, const char* name) {
    kazNode* settings = _KAZNFD(context, node, name);
    // Missing settings are a failure, but settings without a root frame, or an application without
    // one running, give 0 because there is nothing to apply.
    if (!settings) return 1;
    kazNode* record = _KAZNFD(context, settings, "root.attrs");
    if (!record) return 0;
    uiWindow* root = nullptr;
    if (_UIWSGR(context, &root) != uiOk) return 1;
    if (!root) return 0;
    // A running frame keeps its colormap and its limits, which only its making can give: the saved colours are
    // found in its own colormap, and of the geometry its place and size are applied.
    uiColormap* colormap = _UIWNGP(context, root);
    const Walk walk{context, colormap ? colormap : _UIWSDP(context), 1};
    std::vector<Key<A>> rows;
    for (const Key<A>& row : head_keys)
        if (row.kind == NodeKind::MeasureH || row.kind == NodeKind::MeasureV) rows.push_back(row);
    // The background pattern is not taken along. The record then holds numbers and colours only,
    // so there is no text to release at the end.
    for (const Key<A>& row : colour_keys)
        if (row.kind == NodeKind::Color) rows.push_back(row);
    A a{};
    load_keys<A>(walk, rows, a, record);
    // The measure rows also bring in the minimum, maximum and increments. Clearing their bits
    // keeps them from the running frame: a record with "x" and "minwd" changes the position and
    // not the limit.
    a.mask &= uiWnPosition | uiWnSize | uiWnFgColor | uiWnBgColor;
    _UIWNSU(context, uiWindowRootFrame, &a);
    return _UIWNS(context, root, &a) == uiOk ? 0 : 1;
}

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUWSA(yvContext* context, const uiWindowAttrs* attributes, kazNode* node, const char* name) {
    return attributes ? save_attributes(context, *attributes, node, name) : kazSerWindow;
}

DEFKIT_API int _KAZUWSV(yvContext* context, uiWindow* window, kazNode* node, const char* name) {
    if (!window) return kazSerWindow;
    kazNode* record = find_or_make_record(context, node, name);
    if (!record || !find_or_make_record(context, record, attributes_key)) return kazSerWindow;
    A kind{};
    // The type is asked for on its own first, because it decides whether the full request below
    // may include the menu.
    kind.mask = uiWnType;
    if (_UIWNG(context, window, &kind) != uiOk) return toolkit_failed(context, kazSerWindow);
    A a{};
    a.mask = live_mask | (kind.type == uiWindowDocument ? uint32_t(uiWnMenu) : 0u);
    a.extension_mask = live_extension_mask;
    _UIWNU(context, &a);
    if (_UIWNG(context, window, &a) != uiOk) return toolkit_failed(context, kazSerWindow);
    int code = save_attributes(context, a, record, nullptr);
    // Must follow the save, which still reads the texts and the menu in this record, and comes
    // before the code is tested so that a failed save releases them too.
    _UIWNF(context, &a);
    if (code != 0) return code;
    // The content view is saved by itself because live_order leaves it out: it has no type to
    // test.
    if (int result =
            save_view_area(context, _UIWNGC(context, window), content_area.class_key, record, content_area.key))
        return result;
    for (const Area* area : live_order) {
        if (!area_filled(a, *area)) continue;
        if (int result = save_view_area(context, area->view(context, window), area->class_key, record, area->key))
            return result;
    }
    return save_names(context, window, record);
}

DEFKIT_API int _KAZUWLA(yvContext* context, uiWindowAttrs* attributes, uiColormap* colormap, kazNode* node,
                        const char* name) {
    // On failure the record may be partly filled, so the caller releases it with _KAZUWFR either
    // way.
    return attributes ? load_attributes(context, *attributes, colormap, node, name, Reading::whole) : kazSerWindow;
}

DEFKIT_API int _KAZUWLD(yvContext* context, uiWindow** window, uiColormap* colormap, kazNode* node, const char* name) {
    if (!window) return kazSerWindow;
    return load_window(context, window, colormap, node, name);
}

DEFKIT_API void _KAZUWFR(yvContext* context, uiWindowAttrs* attributes) {
    if (attributes) free_attributes(context, *attributes);
}
