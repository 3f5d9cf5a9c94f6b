// The radio group: private toolkit radio buttons, one per label, placed by the group; the group keeps the
// selected index itself, so exclusivity is its own and does not depend on how the host groups buttons.
#include <defkit/radio_group.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "controls/counted_string.h"
#include "controls/create_in.h"
#include "frame.h"

namespace defkit::controls {
namespace {

// Lays out and drives one set of choices inside a view. Its state is a Group, which the class
// methods get as their instance, button_callback as user data and the exported calls through
// group_of. Creation and _WGRGS both run through apply, which rebuilds the buttons, settles the
// selection and calls arrange; fill copies the same state back into a record whose arrays
// free_attributes releases. A click travels from a button to button_callback, which stores the
// index and raises a selection event on the group view. Saving and loading go through
// group_family, which leads back to the same create, get and free code.
struct Group {
    // Index into buttons, or wgrgNone; apply never leaves an index at or above count here.
    uint16_t selected;
    // Number of entries of buttons that hold a live view. The array can be longer, so loops must
    // stop at count.
    uint16_t count;
    // Array owned by the group: make_buttons grows it and release frees it. It outlives
    // destroy_buttons, which only resets count.
    uiView** buttons;
    // Columns of a horizontal group; 0 puts all the buttons in a single row. A vertical group
    // ignores it.
    uint16_t columns;
    uint16_t horizontal;
    // The caller's tab stop. The group view never takes it itself; make_buttons and set_method
    // turn it into settings of the buttons.
    uint16_t tabstop;
    // The view that selection events are raised on, stored here because button_callback gets only
    // the Group.
    uiView* view;
};

// Width and height used when the buttons can't be measured, or when there are none and the surface
// gives no resolution.
constexpr int16_t fallback_size = 100;
/// The generic attributes the group hands on to its buttons.
constexpr uint32_t passed_to_buttons =
    uiVwEnabled | uiVwFgColor | uiVwBgColor | uiVwBgPattern | uiVwFont | uiVwDeviceAttribute;
// Changes that need the group view itself redrawn. The font is not among them, since a new font
// makes set_method arrange the buttons again.
constexpr uint32_t redraw_bits = uiVwFgColor | uiVwBgColor | uiVwBgPattern | uiVwDeviceAttribute;

// Declared ahead because group_class holds their addresses, and group_of, which the exported calls
// use, needs group_class.
uiView* create_method(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus set_method(yvContext*, uiView*, void*, const uiViewAttrs*);
uiStatus event_method(yvContext*, uiView*, void*, uiEvent*);

// The bits in methods match the fields filled in below them: create, set, event and containment.
const ClassSpec group_class{
    .name = "radiog",
    .methods = uiVcCreate | uiVcSet | uiVcEvent | uiVcContainment,
    .create = create_method,
    .set = set_method,
    .event = event_method,
    .containment = 1,
};

// Finds the Group behind a view by way of group_class. The exported calls test the result for null
// before they use it.
Group* group_of(yvContext* context, uiView* view) {
    return instance_of<Group>(context, view, group_class);
}

void switch_button(yvContext* context, uiView* button, uint16_t on) {
    uiRdAttrs radio{};
    radio.mask = uiRdValue;
    radio.value = on;
    _UIRDS(context, button, &radio);
}

// Runs for events of the buttons, with the Group's address as user data, so a Group must stay
// where it is for as long as its buttons exist. Everything but a radio selection from a known
// button is dropped.
void button_callback(yvContext* context, uiEvent* event, uintptr_t user_data) {
    auto* group = reinterpret_cast<Group*>(user_data);
    if (!group || !event || event->op != uiOpRadioSelected) return;
    auto* begin = group->buttons;
    auto* end = group->buttons + group->count;
    // The index comes from the button's place in the array, which make_buttons fills in label
    // order.
    auto* found = std::find(begin, end, static_cast<uiView*>(event->target));
    if (found == end) return;
    auto index = static_cast<uint16_t>(found - begin);
    // A click on the button that is already selected ends here, so the caller hears only of real
    // changes.
    if (index == group->selected) return;
    // Stored before the event is raised, so a handler that reads the group back with _WGRGG sees
    // the new index.
    group->selected = index;
    uiEvent selection{};
    selection.op = wgrgOpSelected;
    selection.target = group->view;
    // The index travels as the first two bytes of the event data; _WGRGNO writes it the same way.
    std::memcpy(selection.data.bytes, &index, sizeof index);
    _UIVRCE(context, group->view, &selection);
}

// Destroys the button views but keeps the pointer array for make_buttons to resize. Setting count
// to 0 keeps later loops away from the destroyed views.
void destroy_buttons(yvContext* context, Group& group) {
    for (uint16_t i = 0; i < group.count; ++i)
        if (group.buttons[i]) _UIVWD(context, group.buttons[i]);
    group.count = 0;
}

// Replaces all the buttons with one for each label in the record. Nothing of the old set is kept,
// so a failure part way leaves the group with just the new buttons made so far. The selection is
// not touched here; apply settles it afterwards.
uint16_t make_buttons(yvContext* context, uiView* view, Group& group, const wgrgAttrs& a) {
    // Reads the group view's own colours, which each new button is then given explicitly.
    uiViewAttrs colours{};
    colours.mask = uiVwFgColor | uiVwBgColor;
    _UIVWG(context, view, &colours);
    destroy_buttons(context, group);
    // With no items the old array is left as it is; count is already 0, so nothing reads it.
    if (a.count > 0) {
        void* grown = _UIAPCRL(context, group.buttons, sizeof(uiView*) * a.count);
        // buttons still holds the old pointer at this point, so release has a valid array to free.
        if (!grown) return wgNoMemory;
        group.buttons = static_cast<uiView**>(grown);
    }
    for (uint16_t i = 0; i < a.count; ++i) {
        uiRdAttrs radio{};
        // The automatic tab stop is named in the mask only if the group has a tab stop; otherwise
        // the value set below is not part of the request.
        radio.mask = uiRdLabel | uiRdAutoCoordinate | (group.tabstop ? uint32_t{uiRdAutoTabstop} : 0u);
        // A null items array with a count is accepted and gives buttons with empty labels.
        radio.label = a.items ? a.items[i] : uiString{};
        radio.autocoordinate = 1;
        radio.autotabstop = 1;
        uiViewAttrs generic{};
        generic.mask = uiVwFgColor | uiVwBgColor | uiVwCallback | uiVwPrivate | uiVwGroup | uiVwTabStop;
        generic.fgcolor = colours.fgcolor;
        generic.bgcolor = colours.bgcolor;
        generic.callback = button_callback;
        // The Group itself is the user data, which is how button_callback gets from a button to
        // its siblings.
        generic.userdata = reinterpret_cast<uintptr_t>(&group);
        generic.private_view = 1;
        // Only the first button has group set to 1, and only it can start as the tab stop. The
        // bits are in the mask for the others too, so those get an explicit 0.
        generic.group = i == 0 ? 1 : 0;
        generic.tabstop = i == 0 && group.tabstop ? 1 : 0;
        uiView* button = _UIRDC(context, view, &generic, &radio);
        if (!button) return wgNoMemory;
        group.buttons[i] = button;
        // Raised one button at a time, so count matches the views that exist even if the next
        // creation fails, and destroy_buttons can clean up.
        group.count = static_cast<uint16_t>(i + 1);
        _UIVWMP(context, button);
    }
    return wgOk;
}

// Totals over all the buttons. They may be used only if ok is true, since a failed measurement
// leaves them partly summed.
struct Measured {
    int widest = 0, sum = 0, height = 0;
    bool ok = false;
};

// Asks each button for its preferred size and, if widths is given, stores the widths there; that
// array needs room for count entries. The height is that of the last button asked, so the layout
// treats all buttons as equally high.
Measured measure_buttons(yvContext* context, const Group& group, int* widths) {
    Measured m;
    for (uint16_t i = 0; i < group.count; ++i) {
        uiViewGeometry geometry{};
        if (_UIVWGR(context, group.buttons[i], &geometry) != uiOk) return m;
        int width = geometry.answer[2];
        if (widths) widths[i] = width;
        m.widest = std::max(m.widest, width);
        m.sum += width;
        m.height = geometry.answer[3];
    }
    m.ok = true;
    return m;
}

/// Columns for the arrangement and the natural size.
int columns_of(const Group& group) {
    // Three buttons give 1 column when vertical, 3 when horizontal with columns 0, 2 with columns
    // 2, and 3 with columns 5. The result is at least 1, so arrange can divide by it.
    if (!group.horizontal) return 1;
    int c = group.count;
    if (group.columns != 0 && group.columns < c) c = group.columns;
    return std::max(c, 1);
}

// Works out the size the group would like, from the preferred sizes of its buttons. Setup uses it
// when the caller gave no size, and event_method answers geometry requests with it.
uiViewGeometry natural_size(yvContext* context, const Group& group) {
    int width = 0, height = 0;
    Measured m = group.count ? measure_buttons(context, group, nullptr) : Measured{};
    const int h = m.height, n = group.count;
    if (n > 0 && m.ok) {
        if (!group.horizontal) {
            width = m.widest;
            // Rows are a third of their height apart, with no gap after the last. Three buttons 15
            // high take 20 * 3 - 5 = 55, which is three rows of 15 and two gaps of 5.
            height = (4 * h / 3) * n - h / 3;
        } else if (group.columns != 0) {
            const int c = group.columns;
            // Rounds up, so a part-filled last row counts: 5 buttons in 2 columns give (2 + 5 - 1)
            // / 2 = 3 rows.
            const int rows = (c + n - 1) / c;
            width = (h + m.widest) * c;
            height = (4 * h / 3) * rows - h / 3;
        } else {
            // One row with a button's height as the gap: widths 40, 50 and 60 at height 15 take 2
            // * 15 + 150 = 180.
            width = (n - 1) * h + m.sum;
            height = h;
        }
    } else {
        width = height = fallback_size;
        uiSurfaceAttrs surface{};
        surface.mask = uiSfResolution;
        // Only an empty group takes the surface's resolution, which makes it one inch square.
        // Buttons that couldn't be measured leave the fallback size in place.
        if (n == 0 && _UISFG(context, nullptr, &surface) == uiOk && surface.pixels_per_inch_x > 0 &&
            surface.pixels_per_inch_y > 0) {
            width = surface.pixels_per_inch_x;
            height = surface.pixels_per_inch_y;
        }
    }
    uiViewGeometry geometry{};
    // Both pairs of the answer get the same size, cut to what a signed 16-bit field can hold.
    // Setup and arrange read the second pair.
    geometry.answer[0] = geometry.answer[2] = static_cast<int16_t>(std::clamp(width, 0, 0x7FFF));
    geometry.answer[1] = geometry.answer[3] = static_cast<int16_t>(std::clamp(height, 0, 0x7FFF));
    return geometry;
}

// Spreads the buttons over the view's present inner size, row by row. With no buttons, no memory
// or no measurement it moves nothing and still returns uiOk; only a failed placement gives an
// error, and it stops the loop there.
uiStatus arrange(yvContext* context, uiView* view, const Group& group) {
    if (group.count == 0) return uiOk;
    auto* widths = static_cast<int*>(_UIAPCAL(context, sizeof(int) * group.count));
    if (!widths) return uiOk;
    Measured m = measure_buttons(context, group, widths);
    uiStatus result = uiOk;
    uiViewAttrs inner{};
    inner.mask = uiVwInnerSize;
    if (m.ok && _UIVWG(context, view, &inner) == uiOk) {
        const int n = group.count, h = m.height;
        const int c = columns_of(group);
        const int r = (n + c - 1) / c;
        // The height left over is shared between the rows: 3 rows of 20 in 100 leave (100 - 60) /
        // 2 = 20 between them. In a view that is too low the gap turns negative and the rows
        // overlap.
        const int vertical_gap = r > 1 ? (inner.innerht - h * r) / (r - 1) : 0;
        // Only a single row without a column count gets gaps of its own; the other arrangements
        // step by equal cells.
        const int horizontal_gap =
            group.horizontal && group.columns == 0 && c > 1 ? (inner.innerwd - m.sum) / (c - 1) : 0;
        const int cell = inner.innerwd / c;
        int x = 0, y = 0;
        for (int i = 0; i < n && result == uiOk; ++i) {
            if (i > 0 && i % c == 0) {
                x = 0;
                y += h + vertical_gap;
            }
            uiViewAttrs place{};
            place.mask = uiVwPosition | uiVwOuterSize;
            place.x = static_cast<int16_t>(x);
            place.y = static_cast<int16_t>(y);
            place.outerwd = static_cast<int16_t>(widths[i]);
            place.outerht = static_cast<int16_t>(h);
            result = _UIVWS(context, group.buttons[i], &place);
            // For widths 40, 50 and 60 in 180 the gap is 15, so the buttons start at 0, 55 and 120
            // and the last one ends at the edge.
            x += horizontal_gap == 0 ? cell : widths[i] + horizontal_gap;
        }
    }
    _UIAPCFR(context, widths);
    return result;
}

// Carries out the parts of a record named in its mask. The order matters: columns come first
// because the layout needs them, items next because the selection is checked against the new
// count, then the enabled flags, which can cancel that selection, and the layout last. A failure
// does not undo the steps before it.
uint16_t apply(yvContext* context, uiView* view, Group& group, const wgrgAttrs& a) {
    bool relayout = false, made = false;
    if (a.mask & wgrgColumns) {
        group.columns = a.columns;
        group.horizontal = a.horizontal;
        relayout = true;
    }
    if (a.mask & wgrgItems) {
        if (uint16_t code = make_buttons(context, view, group, a)) return code;
        made = relayout = true;
    }
    if (a.mask & (wgrgSelected | wgrgItems)) {
        uint16_t old = group.selected;
        // New items without a selection keep the old index if it still fits the new count.
        if (a.mask & wgrgSelected) group.selected = a.selected;
        // An index beyond the last button becomes no selection: 5 in a group of 3 is stored as
        // wgrgNone.
        if (group.selected >= group.count) group.selected = wgrgNone;
        // After a rebuild the old button is gone and the new ones start unselected, so there is
        // nothing to switch off. The range test also skips an old value of wgrgNone.
        if (!made && old < group.count) switch_button(context, group.buttons[old], 0);
        if (group.selected != wgrgNone) switch_button(context, group.buttons[group.selected], 1);
    }
    // The array must have an entry for each button the group has now; its length is not passed
    // separately.
    if ((a.mask & wgrgEnabled) && a.enabled) {
        for (uint16_t i = 0; i < group.count; ++i) {
            uiViewAttrs enabled{};
            enabled.mask = uiVwEnabled;
            enabled.enabled = a.enabled[i] ? 1 : 0;
            _UIVWS(context, group.buttons[i], &enabled);
        }
        // A disabled button can't stay selected. With button 1 selected and flags 1, 0, 1 it is
        // switched off and the selection becomes wgrgNone, with no selection event.
        if (group.selected != wgrgNone && !a.enabled[group.selected]) {
            switch_button(context, group.buttons[group.selected], 0);
            group.selected = wgrgNone;
        }
    }
    if (relayout) return static_cast<uint16_t>(arrange(context, view, group));
    return wgOk;
}

// Answers the parts named in the mask. Arrays are allocated here and belong to the caller
// afterwards; on an error the record may be half filled, and _WGRGG then releases it.
uint16_t fill(yvContext* context, const Group& group, wgrgAttrs& a) {
    if (a.mask & wgrgSelected) a.selected = group.selected;
    if (a.mask & wgrgColumns) {
        a.columns = group.columns;
        a.horizontal = group.horizontal;
    }
    if (a.mask & wgrgItems) {
        a.count = group.count;
        // Both pointers are cleared before anything can fail or return early, so free_attributes
        // never meets a leftover pointer of the caller's.
        a.items = nullptr;
    }
    if (a.mask & wgrgEnabled) a.enabled = nullptr;
    if (group.count == 0) return wgOk;
    if (a.mask & wgrgItems) {
        a.items = static_cast<uiString*>(_UIAPCAL(context, sizeof(uiString) * group.count));
        if (!a.items) return wgFailed;
        // Zeroed so that, if reading a label fails half way, the entries not yet reached have no
        // text for free_attributes to release.
        std::memset(a.items, 0, sizeof(uiString) * group.count);
        for (uint16_t i = 0; i < group.count; ++i) {
            uiRdAttrs radio{};
            radio.mask = uiRdLabel;
            if (uiStatus code = _UIRDG(context, group.buttons[i], &radio)) return static_cast<uint16_t>(code);
            // The string is taken over as answered, without another copy; free_attributes releases
            // it later.
            a.items[i] = radio.label;
        }
    }
    if (a.mask & wgrgEnabled) {
        a.enabled = static_cast<uint16_t*>(_UIAPCAL(context, sizeof(uint16_t) * group.count));
        if (!a.enabled) return wgFailed;
        for (uint16_t i = 0; i < group.count; ++i) {
            uiViewAttrs enabled{};
            enabled.mask = uiVwEnabled;
            if (uiStatus code = _UIVWG(context, group.buttons[i], &enabled)) return static_cast<uint16_t>(code);
            a.enabled[i] = enabled.enabled;
        }
    }
    return wgOk;
}

// Releases what fill or load_items allocated. It goes by the mask and count in the record, so
// neither may be changed between the two calls. The pointers are cleared, so a second call does
// nothing.
void free_attributes(yvContext* context, wgrgAttrs& a) {
    if ((a.mask & wgrgItems) && a.items) {
        for (uint16_t i = 0; i < a.count; ++i)
            if (a.items[i].text && a.items[i].length != 0) clear_string(context, a.items[i]);
        _UIAPCFR(context, a.items);
        a.items = nullptr;
    }
    if ((a.mask & wgrgEnabled) && a.enabled) {
        _UIAPCFR(context, a.enabled);
        a.enabled = nullptr;
    }
}

// ---- class methods

void release(yvContext* context, Group& group) {
    if (group.buttons) _UIAPCFR(context, group.buttons);  // the buttons themselves go with the group's subtree
    group.buttons = nullptr;
    group.count = 0;
}

// Prepares a new Group. The view, selection and tab stop are set before apply, because
// make_buttons reads the tab stop and apply reads the old selection.
int setup(yvContext* context, uiView* view, Group& group, wgrgAttrs* attributes, const uiViewAttrs* generic, uint16_t) {
    group.view = view;
    group.selected = wgrgNone;
    group.tabstop = generic ? generic->tabstop : 0;  // the create method keeps the caller's tab stop here
    if (attributes && apply(context, view, group, *attributes) != wgOk) {
        destroy_buttons(context, group);
        return wgFailed;
    }
    // Without a size from the caller the view takes its natural size, which is known only now that
    // the buttons exist, and they are arranged once more to fit it.
    if (!generic || !(generic->mask & (uiVwInnerSize | uiVwOuterSize))) {
        uiViewGeometry natural = natural_size(context, group);
        uiViewAttrs size{};
        size.mask = uiVwInnerSize;
        size.innerwd = natural.answer[2];
        size.innerht = natural.answer[3];
        if (_UIVRS(context, view, &size, nullptr) == uiOk) arrange(context, view, group);
    }
    return wgOk;
}

uiView* create_method(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* generic,
                      void* attributes, uint16_t kind) {
    static const uiViewAttrs none{};
    // Works on a copy, so the caller's record keeps its tab stop bit.
    uiViewAttrs copy = generic ? *generic : none;
    // The tab stop is the group's, kept for its buttons; the group view itself takes none.
    if (!(copy.mask & uiVwTabStop)) copy.tabstop = 0;
    copy.mask &= ~uiVwTabStop;
    return create_view<Group, wgrgAttrs>(context, view_class, parent, &copy, static_cast<wgrgAttrs*>(attributes), kind,
                                         setup, release);
}

// Sets the group view first and then hands the suitable attributes on to each button. The first
// button that fails ends the loop, and those after it keep their old attributes.
uiStatus set_method(yvContext* context, uiView* view, void* instance, const uiViewAttrs* generic) {
    auto* group = static_cast<Group*>(instance);
    uiViewAttrs copy = *generic;
    const bool tabstop_given = copy.mask & uiVwTabStop;
    if (tabstop_given && group) group->tabstop = copy.tabstop;
    copy.mask &= ~uiVwTabStop;
    uiStatus code = _UIVRS(context, view, &copy, nullptr);
    if (code != uiOk || !group) return code;
    if (generic->mask & redraw_bits) _UIVWAD(context, view, nullptr);
    uiViewAttrs onward = *generic;
    onward.mask &= passed_to_buttons;
    // Turning the tab stop off clears it on each button as well. Turning it on only sets the
    // automatic tab stop below, so that not every button becomes a stop.
    if (tabstop_given && group->tabstop == 0) {
        onward.mask |= uiVwTabStop;
        onward.tabstop = 0;
    }
    for (uint16_t i = 0; i < group->count; ++i) {
        if (onward.mask)
            if (uiStatus failed = _UIVWS(context, group->buttons[i], &onward)) return failed;
        if (tabstop_given) {
            uiRdAttrs radio{};
            radio.mask = uiRdAutoTabstop;
            radio.autotabstop = group->tabstop;
            if (uiStatus failed = _UIRDS(context, group->buttons[i], &radio)) return failed;
        }
    }
    // Another font changes the buttons' preferred sizes, so their places have to be worked out
    // again.
    if (generic->mask & uiVwFont) return arrange(context, view, *group);
    return uiOk;
}

// Answers layout events from the Group and hands creation, destruction, focus, geometry and client
// events to pass_on. All others end here with uiOk.
uiStatus event_method(yvContext* context, uiView* view, void* instance, uiEvent* event) {
    auto* group = static_cast<Group*>(instance);
    if (!group || !event) return uiOk;
    switch (event->op) {
        case uiOpViewCreated:
        case uiOpViewDestroy:
        case uiOpFocusIn:
        case uiOpFocusOut:
            return pass_on(context, view, group, event, release);
        case uiOpGeometryRequest:
            if (auto* geometry = static_cast<uiViewGeometry*>(event->data.request.record)) {
                uiViewGeometry natural = natural_size(context, *group);
                // The record is filled in before the event is passed on, so whoever handles it
                // next sees the natural size.
                std::copy(std::begin(natural.answer), std::end(natural.answer), geometry->answer);
            }
            return pass_on(context, view, group, event, release);
        case uiOpResize:
            arrange(context, view, *group);
            return uiOk;
        default:
            if (event->op >= uiOpClient) return pass_on(context, view, group, event, release);
            return uiOk;
    }
}

// ---- resources

constexpr const char* items_key = "items";
constexpr const char* count_key = "itemcnt";
constexpr const char* enabled_key = "enabled";

constexpr const char* columns_key = "columns";
constexpr const char* horizontal_key = "ishoriz";

// The keys are written as selected, itemcnt, items, enabled, columns, ishoriz: the table holds the first, and
// save_items the rest.
constexpr Key<wgrgAttrs> group_keys[] = {
    // 65535 (none) is written as an unsigned word: the enumeration setter would refuse it
    {"selected", NodeKind::Word, wgrgSelected, &wgrgAttrs::selected},
};

// Writes both values under the one mask bit. The node setters succeed with a non-zero result,
// whereas the getters used for loading succeed with 0.
int save_columns(yvContext* context, const wgrgAttrs& a, kazNode* attrs) {
    if (!(a.mask & wgrgColumns)) return wgOk;
    if (!_KAZNSEW(context, attrs, columns_key, a.columns)) return wgFailed;
    return _KAZNSBO(context, attrs, horizontal_key, a.horizontal ? 1 : 0) ? wgOk : wgFailed;
}

/// Columns and ishoriz each start at 0; either one found sets the bit.
void load_columns(yvContext* context, wgrgAttrs& a, kazNode* attrs) {
    a.columns = 0;
    a.horizontal = 0;
    uint16_t value = 0;
    if (_KAZNGEW(context, attrs, columns_key, &value) == 0) a.columns = value, a.mask |= wgrgColumns;
    if (_KAZNGBO(context, attrs, horizontal_key, &value) == 0) a.horizontal = value, a.mask |= wgrgColumns;
}

// Writes the items and flags if the record has items, and the columns in either case. Flags
// without items are not written, as their number is the item count.
int save_items(yvContext* context, const wgrgAttrs& a, kazNode* attrs) {
    if (!(a.mask & wgrgItems)) return save_columns(context, a, attrs);
    if (!_KAZNSEW(context, attrs, count_key, a.count)) return wgFailed;
    if (!_KAZNCL(context, attrs, items_key)) return wgFailed;
    for (uint16_t i = 0; i < a.count; ++i) {
        uiString item = a.items ? a.items[i] : uiString{};
        std::string_view text = string_view(item);
        // The string only points at the item's characters, which stay the record's; the cast is
        // there because yvString takes a pointer to non-const.
        yvString value{const_cast<char*>(text.data()), static_cast<uint16_t>(text.size()), item.charset};
        if (!_KAZNSS(context, attrs, "items.@tail", &value)) return wgFailed;
    }
    if (a.mask & wgrgEnabled) {
        if (!_KAZNCL(context, attrs, enabled_key)) return wgFailed;
        for (uint16_t i = 0; i < a.count; ++i)
            if (!_KAZNSBO(context, attrs, "enabled.@tail", a.enabled && a.enabled[i] ? 1 : 0)) return wgFailed;
    }
    return save_columns(context, a, attrs);
}

/// One element of the items list, as a string with its character set or as plain text (character set 0), into
/// client memory.
bool read_item(yvContext* context, kazNode* element, uiString& out) {
    yvString text{};
    if (_KAZNTY(context, element, "") != kazTypeChars && _KAZNGSG(context, element, "", &text) == 0) {
        if (!text.text) return copy_string(context, out, uiString{nullptr, 0, text.charset}) == 0;
        // The text ends at its first zero byte or its stated length, whichever comes first, and is
        // cut to 32767 bytes because uiString has a signed 16-bit length.
        uiString bounded{text.text, static_cast<int16_t>(std::min<size_t>(strnlen(text.text, text.length), 0x7FFF)),
                         text.charset};
        int code = copy_string(context, out, bounded);
        // The characters read from the node are freed whether or not the copy worked, since out
        // has its own.
        _KAZCFR(context, text.text);
        return code == 0;
    }
    uint32_t length = 0;
    char* chars = nullptr;
    if (_KAZNGCH(context, element, "", &length, &chars) != 0 || !chars) return false;
    uiString plain{chars, static_cast<int16_t>(strnlen(chars, std::min<uint32_t>(length, 0x7FFF))), 0};
    int code = copy_string(context, out, plain);
    _KAZCFR(context, chars);
    return code == 0;
}

// Reads the columns first, so they are loaded even when there is no item count. An unreadable item
// shortens the group and is no error, while unusable flags fail the load; _WGRGRLA then releases
// what was read.
int load_items(yvContext* context, wgrgAttrs& a, kazNode* attrs) {
    load_columns(context, a, attrs);
    uint16_t count = 0;
    if (_KAZNGEW(context, attrs, count_key, &count) != 0) return wgOk;
    kazNode* list = _KAZNFD(context, attrs, items_key);
    // The count is bounded by the list that is really there.
    const int32_t present = list ? _KAZNNC(context, list, "") : 0;
    // A stored count of 10 with 3 elements in the list becomes 3, and a missing list gives 0.
    count = static_cast<uint16_t>(std::clamp<int32_t>(count, 0, std::max(present, 0)));
    // Count grows only after an item has been read, so it never covers an entry without a string.
    a.count = 0;
    a.items = count ? static_cast<uiString*>(_UIAPCAL(context, sizeof(uiString) * count)) : nullptr;
    if (count && !a.items) return wgFailed;
    if (a.items) std::memset(a.items, 0, sizeof(uiString) * count);
    a.mask |= wgrgItems;
    kazNode* element = count ? _KAZNFD(context, list, "@first") : nullptr;
    for (; element && a.count < count; element = _KAZNFD(context, element, "@next")) {
        if (!read_item(context, element, a.items[a.count])) return wgOk;  // the load ends at an unreadable item
        ++a.count;
    }
    kazNode* flags = _KAZNFD(context, attrs, enabled_key);
    if (!flags || a.count == 0) return wgOk;
    // Surplus flags are ignored, as the loop below stops at the item count.
    if (_KAZNNC(context, flags, "") < a.count) return wgFailed;  // fewer flags than items
    a.enabled = static_cast<uint16_t*>(_UIAPCAL(context, sizeof(uint16_t) * a.count));
    if (!a.enabled) return wgFailed;
    // Set before the flags are read, because free_attributes frees the array only if this bit is
    // there.
    a.mask |= wgrgEnabled;
    uint16_t read = 0;
    for (kazNode* flag = _KAZNFD(context, flags, "@first"); flag && read < a.count;
         flag = _KAZNFD(context, flag, "@next")) {
        uint16_t value = 1;
        if (_KAZNGBO(context, flag, "", &value) != 0) return wgFailed;
        a.enabled[read++] = value;
    }
    return wgOk;
}

// Declared here because group_family needs their addresses; they are defined after the exported
// calls they forward to.
uiView* create_for_load(yvContext* context, uiView* parent, uiViewAttrs* generic, wgrgAttrs* attributes);
uint16_t get_for_save(yvContext* context, uiView* view, wgrgAttrs* attributes);
void free_for_load(yvContext* context, wgrgAttrs* attributes) {
    if (attributes) free_attributes(context, *attributes);
}
uiViewClass* view_class(yvContext* context) {
    return find_or_create_class(context, group_class);
}

// What the shared save and load functions need to know about radio groups. The get and free
// entries belong together: what get_for_save allocates, free_for_load can release.
const Family<wgrgAttrs> group_family{
    .spec = group_class,
    .view_class = view_class,
    .keys = group_keys,
    .save_mask = wgrgAll,
    .create = create_for_load,
    .get = get_for_save,
    .free = free_for_load,
    .save_more = save_items,
    .load_more = load_items,
};

}  // namespace
}  // namespace defkit::controls

using namespace defkit::controls;

DEFKIT_API uint16_t _WGRGSU(yvContext* context) {
    return start_up(context, group_class);
}

DEFKIT_API uiViewClass* _WGRGVC(yvContext* context) {
    return view_class(context);
}

DEFKIT_API uiView* _WGRGC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgrgAttrs* attributes) {
    return create_in(context, _WGRGVC(context), parent, generic, attributes);
}

// Fails if the view has no Group or the record is null; otherwise apply does the work.
DEFKIT_API uint16_t _WGRGS(yvContext* context, uiView* view, wgrgAttrs* attributes) {
    Group* group = group_of(context, view);
    if (!group || !attributes) return wgFailed;
    return apply(context, view, *group, *attributes);
}

// The caller sets the mask to choose what is answered and releases the result with _WGRGF. After a
// failure the arrays have been released already.
DEFKIT_API uint16_t _WGRGG(yvContext* context, uiView* view, wgrgAttrs* attributes) {
    Group* group = group_of(context, view);
    if (!group || !attributes) return wgFailed;
    uint16_t code = fill(context, *group, *attributes);
    if (code != wgOk) free_attributes(context, *attributes);
    return code;
}

DEFKIT_API void _WGRGF(yvContext* context, wgrgAttrs* attributes) {
    if (attributes) free_attributes(context, *attributes);
}

DEFKIT_API void _WGRGU(yvContext*, wgrgAttrs*) {}

// Queues a selection event with the present index, even if nothing changed; without a selection
// the event carries wgrgNone.
DEFKIT_API uiStatus _WGRGNO(yvContext* context, uiView* view) {
    Group* group = group_of(context, view);
    if (!group) return wgFailed;
    uiEvent event{};
    event.op = wgrgOpSelected;
    event.target = view;
    std::memcpy(event.data.bytes, &group->selected, sizeof group->selected);
    return _UIEQVW(context, view, &event, sizeof event);
}

namespace defkit::controls {
namespace {
uiView* create_for_load(yvContext* context, uiView* parent, uiViewAttrs* generic, wgrgAttrs* attributes) {
    return _WGRGC(context, parent, generic, attributes);
}
uint16_t get_for_save(yvContext* context, uiView* view, wgrgAttrs* attributes) {
    return _WGRGG(context, view, attributes);
}
}  // namespace
}  // namespace defkit::controls

DEFKIT_API int _WGRGRSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_view(context, group_family, view, node, name);
}

DEFKIT_API int _WGRGRSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    return save_attrs(context, group_family, *static_cast<const wgrgAttrs*>(attributes), node, name);
}

DEFKIT_API int _WGRGRLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_view(context, group_family, view, parent, node, name);
}

// Reads a record without creating a view. On failure the partly loaded arrays are released here,
// so the caller has nothing to free.
DEFKIT_API int _WGRGRLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    auto& a = *static_cast<wgrgAttrs*>(attributes);
    int code = load_attrs(context, group_family, a, node, name);
    if (code != wgOk) free_attributes(context, a);
    return code;
}

// The entries are positional, so their order has to follow kazClassOps; the null ones have no
// handler here.
DEFKIT_API int _WGRGREG(yvContext* context) {
    const kazClassOps ops{0, _WGRGRSV, _WGRGRSA, _WGRGRLV, nullptr, _WGRGRLA, 0, nullptr};
    return register_family<group_family>(context, ops);
}
