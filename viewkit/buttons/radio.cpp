// The radio button: a native button in a non-automatic style. A click selects it and deselects the other
// radios of its group; setting a value never touches the group.
#include <viewkit/buttons.h>

#include <platform/window/messages.h>
#include <platform/window/styles.h>

#include "../controls/control_pattern.h"
#include "../core/strings.h"
#include "button_text.h"

namespace viewkit::buttons {
namespace {

using namespace viewkit::controls;

constexpr uint32_t generic_keep = 0xFFFFFF3F;  // no canvasmovable, canvasx/y
// The attribute bits a radio knows. _UIRDU clears the rest from a record's mask.
constexpr uint32_t reported = uiRdLabel | uiRdValue | uiRdAutoTabstop | uiRdAutoCoordinate;
constexpr win::DWORD right_to_left_styles = 0x6020;
// Bits of Radio::flags. The selected bit is the state that the code reads back; the native check
// mark is set from it.
constexpr uint16_t flag_selected = 0x1, flag_autotabstop = 0x2, flag_autocoordinate = 0x4;
constexpr int text_allowance = 25;
// Counted in UTF-8 characters, not bytes, so accented text is not cut earlier than plain text.
constexpr int measured_characters = 127;

struct Radio {
    LabelledInstance head;
    uint16_t flags;
};

// Declared ahead because radio_of needs it, while its definition further down needs the functions
// that call radio_of.
extern const Family family;

// Callers take a null result to mean that the view is not a radio.
Radio* radio_of(const uiView* view) {
    return static_cast<Radio*>(instance_of(view, family));
}

// A radio whose attributes name neither automatic setting keeps both on, and starts deselected.
uiStatus init(yvContext*, void* instance, const void*) {
    static_cast<Radio*>(instance)->flags = flag_autotabstop | flag_autocoordinate;
    return uiOk;
}

win::DWORD style(const uiView* view, const void*) {
    // This style does not check itself when clicked, so the mark changes through show_check and
    // cannot run ahead of the flag.
    win::DWORD s = win::BS_RADIOBUTTON;
    if (view->direction != direction_left_to_right) s |= right_to_left_styles;
    s |= border_style(view);
    return s;
}

// Without a native window nothing is sent; the selected flag still holds the state.
void show_check(const uiView* view, bool selected) {
    if (view->native_window) win::SendMessage(view->native_window, win::BM_SETCHECK, selected ? 1 : 0, 0);
}

void set_tabstop(uiView* view, bool on) {
    if (on)
        view->flags |= view_flag::tabstop;
    else
        view->flags &= ~view_flag::tabstop;
}

// Turns one bit on or off and leaves the others: 0x7 with 0x1 turned off gives 0x6. The cast
// undoes the promotion to int.
void set_flag(Radio& radio, uint16_t flag, bool on) {
    radio.flags = static_cast<uint16_t>(on ? radio.flags | flag : radio.flags & ~flag);
}

// Changes just what the mask names. The label goes first because storing it can fail, and a
// failure then returns before the flags, tab stop or check mark have changed.
uiStatus apply_record(yvContext* context, uiView* view, Radio& radio, const uiRdAttrs& a) {
    if (a.mask & uiRdLabel)
        if (uiStatus status = store_label(context, view, &radio.head.label, &a.label, true)) return status;
    // Read before the value, so that a record carrying both has its value judged by the new
    // setting: autotabstop 0 with value 1 selects the radio and leaves its tab stop alone.
    if (a.mask & uiRdAutoTabstop) set_flag(radio, flag_autotabstop, a.autotabstop != 0);
    if (a.mask & uiRdValue) {
        const bool selected = a.value != 0;
        // Done even when the value stays the same, which brings the tab stop back in line with the
        // selection.
        if (radio.flags & flag_autotabstop) set_tabstop(view, selected);
        // The cast turns the masked bit into true or false, so that it compares with the requested
        // value. An unchanged selection sends no native message.
        if (selected != static_cast<bool>(radio.flags & flag_selected)) {
            show_check(view, selected);
            set_flag(radio, flag_selected, selected);
        }
    }
    if (a.mask & uiRdAutoCoordinate) set_flag(radio, flag_autocoordinate, a.autocoordinate != 0);
    return uiOk;
}

// Null attributes are valid and change nothing.
uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes) {
    if (!attributes) return uiOk;
    return apply_record(context, view, *static_cast<Radio*>(instance), *static_cast<const uiRdAttrs*>(attributes));
}

// Takes the tab stop from a radio that ends its creation deselected. A selected one got its tab
// stop in apply_record, and with the automatic tab stop off the view's own setting stands.
void after_create(yvContext*, uiView* view, void* instance, const uiViewAttrs&) {
    const auto& radio = *static_cast<Radio*>(instance);
    if (!(radio.flags & flag_selected) && (radio.flags & flag_autotabstop)) set_tabstop(view, false);
}

void natural_size(yvContext* context, uiView* view, void* instance, int16_t* width, int16_t* height) {
    std::string shown = native_label(context, static_cast<Radio*>(instance)->head.label, view->mnemonic);
    // The native text, cut at a character boundary within the first characters.
    std::size_t end = 0, characters = 0;
    while (end < shown.size() && characters < measured_characters) {
        // Steps over a lead byte, then over its continuation bytes. For C3 A9 the first step takes
        // C3 and the inner loop A9, and the two count as one character.
        ++end;
        while (end < shown.size() && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) ++end;
        ++characters;
    }
    // With a text 40 wide and a border of 1, the width comes to 40 + 25 + 2 = 67.
    TextSize text = measure(context, view, std::string_view(shown).substr(0, end));
    // The inside of the button; its border goes round it.
    const int border = 2 * border_of(view);
    *width = static_cast<int16_t>(text.width + text_allowance + border);
    *height = static_cast<int16_t>(text.height + text.descent + border);
}

/// Deselects the coordinated radios of the group and shows the radio selected.
void coordinate(uiView* view, Radio& radio) {
    // Stays null when the radio does not coordinate, or when neither it nor an earlier sibling
    // starts a group. The loop below then does nothing and the other radios keep their state.
    uiView* start = nullptr;
    if (radio.flags & flag_autocoordinate)
        for (uiView* v = view; v; v = v->previous_sibling)
            if (v->flags & view_flag::group) {
                start = v;
                break;
            }
    // Walks from the group's first view up to the next group start. With siblings A (group), B, C
    // and D (group), a click on B visits A, B and C and stops at D.
    for (uiView* v = start; v; v = v->next_sibling) {
        if (v != start && (v->flags & view_flag::group)) break;
        Radio* other = radio_of(v);
        // A sibling that is not a radio ends the group too.
        if (!other) break;
        // A selected radio that does not coordinate keeps its selection, even though it stands in
        // the group.
        if (v == view || !(other->flags & flag_selected) || !(other->flags & flag_autocoordinate)) continue;
        set_flag(*other, flag_selected, false);
        show_check(v, false);
        if (other->flags & flag_autotabstop) set_tabstop(v, false);
    }
    // Sets the mark and tab stop but not the selected flag, which both callers make sure of before
    // they call.
    show_check(view, true);
    if (radio.flags & flag_autotabstop) set_tabstop(view, true);
}

void command(yvContext* context, uiView* view, uintptr_t, intptr_t lparam) {
    Radio* radio = radio_of(view);
    if (!radio || win::HIWORD(static_cast<uintptr_t>(lparam)) != win::BN_CLICKED) return;
    // A click on the selected radio changes nothing and posts no event.
    if (radio->flags & flag_selected) return;
    // Must be set here, since coordinate passes over the clicked radio when it changes flags.
    set_flag(*radio, flag_selected, true);
    coordinate(view, *radio);
    post(context, view, uiOpRadioSelected);
}

bool event(yvContext*, uiView*, void*, uiEvent* e) {
    // The arrow keys move within a group; a radio leaves its keys to the window.
    return e->op == uiOpKey;
}

uiViewClass radio_class = class_record<family>(
    "radio", event_mask::keys, uiClassBuiltIn | uiClassNoResizeEvents | uiClassNoMapEvents, toggle_set_slot);

// Hands the functions above to the shared control code, which calls them through this table.
const Family family{
    .view_class = &radio_class,
    .native_class = "button",
    .procedure = Slots<family>::procedure,
    .instance_size = sizeof(Radio),
    .generic_keep = generic_keep,
    .notification_op = uiOpRadioSelected,
    .init = init,
    .style = style,
    .apply = apply,
    .natural_size = natural_size,
    .after_create = after_create,
    .command = command,
    .event = event,
    .show_label = show_instance_label,
    .release = release_label,
};

}  // namespace
}  // namespace viewkit::buttons

using namespace viewkit;
using namespace viewkit::buttons;

VIEWKIT_API uiView* _UIRDC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiRdAttrs* radio_attributes) {
    return _UIVWC(context, &radio_class, parent, attributes, radio_attributes);
}

VIEWKIT_API uiViewClass* _UIRDVC(yvContext*) {
    return &radio_class;
}

// Fills just the fields that the caller's mask names. The label comes last, as its export has a
// status of its own to return; _UIRDF frees it.
VIEWKIT_API uiStatus _UIRDG(yvContext* context, uiView* view, uiRdAttrs* a) {
    Radio* radio = radio_of(view);
    if (!radio || !a) return uiMissing;
    if (a->mask & uiRdValue) a->value = (radio->flags & flag_selected) ? 1 : 0;
    if (a->mask & uiRdAutoTabstop) a->autotabstop = radio->flags & flag_autotabstop;
    if (a->mask & uiRdAutoCoordinate) a->autocoordinate = radio->flags & flag_autocoordinate;
    if (a->mask & uiRdLabel) return controls::export_label(context, &a->label, radio->head.label);
    return uiOk;
}

// Goes by the mask, so the record must still have the label bit with which it was filled.
VIEWKIT_API void _UIRDF(yvContext* context, uiRdAttrs* a) {
    if (a && (a->mask & uiRdLabel)) _UIZUTSTRINGFREECLIENT(context, &a->label);
}

VIEWKIT_API uiStatus _UIRDS(yvContext* context, uiView* view, uiRdAttrs* a) {
    Radio* radio = radio_of(view);
    if (!radio || !a) return uiMissing;
    return apply_record(context, view, *radio, *a);
}

// Narrows the mask in the caller's record and also returns it. A null record gives 0.
VIEWKIT_API uint16_t _UIRDU(yvContext*, uiRdAttrs* a) {
    if (!a) return 0;
    a->mask &= reported;
    return static_cast<uint16_t>(a->mask);
}

// Carries out the group's part for a radio selected through its value, since apply_record leaves
// the other radios alone. A deselected radio gives uiOk with no change and no event.
VIEWKIT_API uiStatus _UIRDNO(yvContext* context, uiView* view) {
    Radio* radio = radio_of(view);
    if (!radio) return uiMissing;
    if (!(radio->flags & flag_selected)) return uiOk;
    coordinate(view, *radio);
    return post(context, view, uiOpRadioSelected);
}
