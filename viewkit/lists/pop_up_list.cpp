// The pop-up list: a native "combobox" window that shows one value and drops down its items. Style 1 has an
// edit field whose text may be no item (the user item). The value index is derived from what the combo box
// shows; the reported value remembers what the application was told, so that each change is posted once.
#include <algorithm>
#include <cstring>
#include <string>

#include <platform/window/gdi.h>

#include "../controls/control_pattern.h"
#include "../controls/native_views.h"
#include "../core/strings.h"
#include "../fields/pop_up_edit.h"
#include "item_texts.h"

namespace viewkit::lists {
namespace {

using namespace viewkit::controls;

constexpr uint32_t generic_keep = 0xFFFFFE3F;  // no canvasmovable, canvasx/y or mnemonic
constexpr uint16_t flag_editable = 0x1, flag_names_item = 0x2;
constexpr int edit_margin = 2, caret_width = 1;  // an edit field's margin on each side of its text, its caret
constexpr int probe_width = 200;
constexpr int shown_items = 10;  // the drop-down shows at most this many items without scrolling
constexpr int no_items_width = 100;
// The combo box's right-to-left reading order: a style bit at creation and, later, a message with that bit.
constexpr win::DWORD right_to_left_style = 0x8000;
constexpr win::UINT reading_order_message = win::WM_USER + 0x31;

// The combo box holds the items and the selection; this record holds only what it cannot tell.
// reported stops a value from being posted twice, text_item tells an empty field that means item 0
// from one that means a user item, and flag_names_item remembers whether the text last named an
// item. derived_value computes the current value anew at each call, so code that changes the
// selection must bring these fields back in step.
struct PopUp {
    InstanceHeader header;
    uint16_t flags;
    int16_t reported;   // the value index last reported or set
    int16_t text_item;  // the item the edit text last matched, -1 while it is a user item
    uint16_t style;
    // Null for a drop-down list, and also when after_subclass finds no edit window, so users of
    // the edit test this field and not the style.
    win::HWND edit;
    int16_t open_height;
    uint16_t setting;  // nonzero while the toolkit itself changes the texts: no edit notification counts
};

// One variable serves the edit fields of all pop-up lists, which share the native "Edit"
// procedure.
win::WNDPROC edit_base = nullptr;  // the edit window's procedure from before the subclassing
// Nonzero while a pop-up list's box is losing the focus: a button release that the box takes meanwhile is the
// box's own and makes no toolkit event.
int losing_focus = 0;

// Declared ahead because pop_up_of needs its address, while its definition at the end needs the
// functions in between.
extern const Family family;

// Gives the record only for a view of this class. The exported functions test the result for null
// and answer uiMissing, or 0 where they return a count.
PopUp* pop_up_of(const uiView* view) {
    return static_cast<PopUp*>(instance_of(view, family));
}

win::LRESULT send(const uiView* view, win::UINT msg, win::WPARAM wparam = 0, win::LPARAM lparam = 0) {
    return win::SendMessage(view->native_window, msg, wparam, lparam);
}

// A failing message gives a negative result, which counts as no items, so that callers can use the
// number as a loop bound without a test.
int item_count(const uiView* view) {
    win::LRESULT n = send(view, win::CB_GETCOUNT);
    return n < 0 ? 0 : static_cast<int>(n);
}

// The combo box reports the length without the closing null but writes the null too, so the buffer
// has one byte more and is cut back afterwards. An index that names no item gives an empty string,
// which looks the same as an empty item; _UIPLGI therefore tests the index itself.
std::string item_text(const uiView* view, int index) {
    win::LRESULT length = send(view, win::CB_GETLBTEXTLEN, static_cast<win::WPARAM>(index));
    if (length < 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    send(view, win::CB_GETLBTEXT, static_cast<win::WPARAM>(index), reinterpret_cast<win::LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string edit_text(const PopUp& pop) {
    return pop.edit ? win::GetWindowTextString(pop.edit) : std::string();
}

/// Changes the texts as the toolkit: the edit notifications that follow are not the user's.
struct Setting {
    // A count rather than a flag, so that scopes may nest: notifications count again only when the
    // outermost one ends. The native calls send their notifications before they return, so the
    // scope has to enclose the call.
    PopUp& pop;
    explicit Setting(PopUp& p) : pop(p) { ++pop.setting; }
    ~Setting() { --pop.setting; }
};

void set_edit_text(PopUp& pop, const std::string& text) {
    if (!pop.edit) return;
    Setting setting(pop);
    win::SetWindowText(pop.edit, text.c_str());
}

// Chooses an item, or none for -1, and gives the index now chosen. CB_SETCURSEL answers -1 both
// when asked for no item and for an index past the end, and in both cases the selection is
// cleared. In a list with an edit field the choice also rewrites the field, so a text to be kept
// must be saved before and set again after.
int16_t set_current(const uiView* view, PopUp& pop, int index) {
    Setting setting(pop);
    // The index is widened with its sign first, so that -1 arrives as -1 in the wider parameter.
    win::LRESULT r = send(view, win::CB_SETCURSEL, static_cast<win::WPARAM>(static_cast<intptr_t>(index)));
    return r < 0 ? -1 : static_cast<int16_t>(r);
}

// Computes the value index from the native window without changing anything. A drop-down list
// gives its selection, or 0 when nothing is selected. A list with an edit field goes by the text
// and not by the selection: the first item that equals it exactly wins, so with items "a", "b",
// "a" the text "a" gives 0. A text that equals no item gives -1, the user item. matched becomes
// true only when the text was found among the items.
int16_t derived_value(const uiView* view, const PopUp& pop, bool* matched) {
    if (matched) *matched = false;
    if (pop.style == uiPlDropDown) {
        win::LRESULT current = send(view, win::CB_GETCURSEL);
        return current < 0 ? 0 : static_cast<int16_t>(current);
    }
    std::string text = edit_text(pop);
    int n = item_count(view);
    for (int i = 0; i < n; ++i) {
        if (item_text(view, i) == text) {
            if (matched) *matched = true;
            return static_cast<int16_t>(i);
        }
    }
    // With no items there is nothing to compare. An empty field then counts as value 0, unless
    // text_item says that the field held a user item; any text at all is a user item.
    if (n == 0) return !text.empty() || pop.text_item == -1 ? -1 : 0;
    return -1;
}

// The value travels as two bytes at the start of the event data. Posting does not touch reported;
// callers that record a change set it themselves.
void post_value(yvContext* context, uiView* view, int16_t value, bool late) {
    uiEvent event{};
    event.op = uiOpPopValue;
    std::memcpy(event.data.bytes, &value, sizeof value);
    if (late)
        native::post_late(context, view, event);
    else
        native::post_first(context, view, event);
}

// Posts the value if it differs from the one last reported. With reported at 2 and item 0 now
// shown, it stores 0 and posts one event; a second call finds both equal and does nothing. That is
// why focus loss, close-up and an outside press can all call it for the same change.
void check(yvContext* context, uiView* view, PopUp& pop) {
    int16_t v = derived_value(view, pop, nullptr);
    // A user item is left out here, because the CBN_EDITCHANGE branch of command reports the step
    // from an item to a user text.
    if (v == pop.reported || (pop.style != uiPlDropDown && v == -1)) return;
    pop.reported = v;
    post_value(context, view, v, true);
    if (pop.style != uiPlDropDown) pop.flags |= flag_names_item;
}

// Sizes the native window, whose height covers the closed field and the dropped list together.
// With a view height of 20, items 16 high and 12 of them, ten are shown: 20 + 160 + 1 makes 181.
// It must run again whenever the number of items or the size of the view changes. Without a native
// window it does nothing and succeeds.
uiStatus lay_out(uiView* view, PopUp& pop) {
    win::HWND hwnd = view->native_window;
    if (!hwnd) return uiOk;
    // The calls below can make the combo box rewrite its edit field, so the text is saved here,
    // compared at the end and put back if it differs.
    std::string kept = edit_text(pop);
    int n = std::min(item_count(view), shown_items);
    win::RECT rect{};
    win::GetWindowRect(hwnd, &rect);
    // However narrow the view is, the box stays one pixel wider than a scroll bar.
    int width = std::max<int>(rect.right - rect.left, win::GetSystemMetrics(win::SM_CXVSCROLL) + 1);
    int height = std::max<int>(view->height, 0);
    Setting setting(pop);
    // Index -1 means the closed field and not a list item. A view height of 0 leaves the field at
    // the height the box chose itself.
    if (height > 0) send(view, win::CB_SETITEMHEIGHT, static_cast<win::WPARAM>(-1), std::min(height, 255));
    win::LRESULT item_height = send(view, win::CB_GETITEMHEIGHT, 0);
    win::LRESULT field = send(view, win::CB_GETITEMHEIGHT, static_cast<win::WPARAM>(-1));
    int list_height = std::min<int>(static_cast<int>(std::max<win::LRESULT>(item_height, 0)) * n,
                                    win::GetSystemMetrics(win::SM_CYFULLSCREEN));
    int open = static_cast<int>(std::max<win::LRESULT>(field, 0)) + list_height + 1;
    // The field has 16 bits, so a larger height is cut to 32767; the window still gets the full
    // one.
    pop.open_height = static_cast<int16_t>(std::min(open, 0x7FFF));
    win::SetWindowPos(hwnd, 0, 0, 0, width, open, win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOREDRAW);
    // Start and end 0 leave nothing selected in the edit. While the edit has the focus this is
    // skipped, as it would move the user's caret.
    if (pop.edit && win::GetFocus() != pop.edit) send(view, win::CB_SETEDITSEL, 0, 0);
    // The size was set without drawing, so the box, and below it the edit, are marked for drawing
    // here.
    win::InvalidateRect(hwnd, nullptr, win::FALSE);
    if (pop.edit) {
        win::InvalidateRect(pop.edit, nullptr, win::FALSE);
        if (edit_text(pop) != kept) win::SetWindowText(pop.edit, kept.c_str());
    }
    return uiOk;
}

// Appends the items in the order given; style asks for no sorting, so the positions equal the
// array indexes. It stops at the first failure and leaves the items added so far in the list. A
// null array still adds count items, each made from a null string.
uiStatus add_items(yvContext* context, uiView* view, PopUp& pop, uint16_t count, const uiString* items) {
    Setting setting(pop);
    for (uint16_t i = 0; i < count; ++i) {
        ItemText text(context, items ? &items[i] : nullptr, false);
        if (!text.c_str()) return uiNoMemory;
        // A negative result covers both a general error and a lack of space in the list.
        if (send(view, win::CB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(text.c_str())) < 0) return uiFailed;
    }
    return uiOk;
}

// In callback event mode the edit field is read-only even if the list is editable. flag_editable
// keeps the application's wish, so the two can differ.
void set_read_only(const uiView* view, PopUp& pop) {
    if (!pop.edit) return;
    bool read_only = view->eventmode == uiEventModeCallback || !(pop.flags & flag_editable);
    win::SendMessage(pop.edit, win::EM_SETREADONLY, read_only ? win::TRUE : win::FALSE, 0);
}

/// Applies a record; creation mode also settles what a missing `editable` means.
uiStatus apply_attributes(yvContext* context, uiView* view, PopUp& pop, const uiPlAttrs& a, bool creating) {
    const bool with_edit = pop.style != uiPlDropDown;
    // The three tests come before any change, so a record refused here leaves the list as it was.
    // Index -1 may go with a user item, since -1 is what a user item is called.
    if ((a.mask & uiPlUserItem) && (a.mask & uiPlValueIndex) && a.valueindex != -1) return uiConflicting;
    if (!with_edit && (a.mask & (uiPlEditable | uiPlUserItem))) return uiConflicting;
    if (!with_edit && (a.mask & uiPlValueIndex) && a.valueindex == -1) return uiNoRoom;
    // Taken before the items are replaced, because afterwards the old text can no longer be
    // matched against them.
    int16_t cur = derived_value(view, pop, nullptr);
    if (a.mask & uiPlItems) {
        // A user item belongs to no item, so it outlives a new set of items: its text is saved,
        // the list emptied and the text put back.
        if (cur == -1 && with_edit) {
            std::string kept = edit_text(pop);
            {
                Setting setting(pop);
                send(view, win::CB_RESETCONTENT);
            }
            // Clearing the selection empties the edit field, so this has to come before the kept
            // text is set. When the record names an index, the branch for uiPlValueIndex settles
            // reported instead.
            if (!(a.mask & uiPlValueIndex)) pop.reported = set_current(view, pop, -1);
            set_edit_text(pop, kept);
            if (uiStatus status = add_items(context, view, pop, a.itemcnt, a.items)) return status;
        } else {
            {
                Setting setting(pop);
                send(view, win::CB_RESETCONTENT);
            }
            // The old value was an item of the old list, so its text goes too. Left in place, it
            // could pass for a user item of the new list.
            set_edit_text(pop, "");
            if (uiStatus status = add_items(context, view, pop, a.itemcnt, a.items)) return status;
            if (!(a.mask & uiPlValueIndex)) {
                set_current(view, pop, 0);
                // Asked of derived_value and not taken from set_current, since an empty list makes
                // set_current give -1 where the value can still be 0.
                pop.reported = derived_value(view, pop, nullptr);
                pop.text_item = pop.reported;
            }
        }
        // At creation after_create lays the list out once everything is applied.
        if (!creating)
            if (uiStatus status = lay_out(view, pop)) return status;
    }
    if (a.mask & uiPlEditable) {
        pop.flags = static_cast<uint16_t>(a.editable ? pop.flags | flag_editable : pop.flags & ~flag_editable);
        set_read_only(view, pop);
        // The edit commands follow at once when the list has the focus of the active window.
        if (!creating && view->window && view->window == active_window(context) && view->window->focus_owner == view)
            fields::pop_up_edit_commands(
                context, fields::PopUpList{view, view->native_window, pop.edit, view->native_procedure, edit_base,
                                           (pop.flags & flag_editable) != 0});
    } else if (creating) {
        // Without a word from the application, a list with an edit field starts editable and a
        // drop-down list does not.
        if (with_edit)
            pop.flags |= flag_editable;
        else
            pop.flags &= ~flag_editable;
        set_read_only(view, pop);
    }
    // A user text that equals an item is treated as that item. With items "blue" and "red", the
    // user item "red" selects index 1 and reports 1. Only a text that matches nothing leaves the
    // value at -1.
    if (a.mask & uiPlUserItem) {
        const std::string text = layer_text(context, string_view_of(a.useritem), a.useritem.charset);
        set_edit_text(pop, text);
        int16_t value = derived_value(view, pop, nullptr);
        if (value == -1) {
            pop.reported = set_current(view, pop, -1);
            set_edit_text(pop, text);  // choosing no item emptied the field
            pop.text_item = -1;
        } else {
            pop.reported = set_current(view, pop, value);
            pop.text_item = value;
        }
    }
    // Comes after the items and the user item, so the index refers to the new items, and -1 beside
    // a user item leaves the text just set alone.
    if (a.mask & uiPlValueIndex) {
        if (a.valueindex != -1) {
            // Indexes below -1 become 0. One past the end selects nothing and gives -1, which the
            // next line turns into 0 for a drop-down list, the same answer as derived_value gives.
            pop.reported = set_current(view, pop, std::max<int>(a.valueindex, 0));
            if (pop.style == uiPlDropDown && pop.reported < 0) pop.reported = 0;
            pop.text_item = pop.reported;
        } else if (!(a.mask & uiPlUserItem)) {
            // Index -1 without a user item means an empty user item: no selection, an empty field
            // and the value -1.
            set_current(view, pop, -1);
            set_edit_text(pop, "");
            pop.reported = -1;
            pop.text_item = -1;
        }
    }
    // The flag is taken from the text now shown, so that the next edit by the user is compared
    // with what the application has set.
    bool matched = false;
    derived_value(view, pop, &matched);
    pop.flags = static_cast<uint16_t>(matched ? pop.flags | flag_names_item : pop.flags & ~flag_names_item);
    return uiOk;
}

// Only the style is taken here, because the function style reads it to choose the window's style
// bits, before there is a window. The other attributes need the window and wait for apply.
uiStatus init(yvContext*, void* instance, const void* attributes) {
    auto& pop = *static_cast<PopUp*>(instance);
    if (const auto* a = static_cast<const uiPlAttrs*>(attributes))
        if (a->mask & uiPlStyle) pop.style = a->style;
    return uiOk;
}

win::DWORD style(const uiView* view, const void* instance) {
    const auto& pop = *static_cast<const PopUp*>(instance);
    // The scroll bar belongs to the dropped list, which needs it when there are more items than it
    // shows.
    win::DWORD style = win::WS_CLIPCHILDREN | win::WS_VSCROLL;
    style |= border_style(view);
    if (pop.style == uiPlDropDown)
        style |= win::CBS_DROPDOWNLIST;
    else if (pop.style == uiPlWithEdit)
        style |= win::CBS_DROPDOWN | win::CBS_AUTOHSCROLL;
    if (view->direction == uiOrderRightToLeft) style |= right_to_left_style;
    return style;
}

// Runs for each message of the subclassed edit field. The view is found through the edit's parent,
// which is the combo box.
win::LRESULT edit_procedure(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
    auto* view = static_cast<uiView*>(_UIZUTGETPARAMPROP(win::GetParent(hwnd)));
    PopUp* pop = pop_up_of(view);
    // The value is reported before the field handles the loss of focus.
    if (pop && msg == win::WM_KILLFOCUS && view->context) check(view->context, view, *pop);
    // Messages can arrive when no record is found for the view; they still go to the native
    // procedure, or to the default one if none was saved.
    if (!pop)
        return edit_base ? win::CallWindowProc(edit_base, hwnd, msg, wparam, lparam)
                         : win::DefWindowProc(hwnd, msg, wparam, lparam);
    return fields::pop_up_edit_procedure(view, hwnd, msg, wparam, lparam, edit_base);
}

void after_subclass(yvContext*, uiView* view, void* instance) {
    auto& pop = *static_cast<PopUp*>(instance);
    // In the extended interface the Down key opens the list and F4 no longer does.
    send(view, win::CB_SETEXTENDEDUI, win::TRUE);
    if (pop.style == uiPlDropDown) return;
    char name[16];
    // The combo box creates its edit field itself, so it is looked up among the children by its
    // class name. A longer name cut to the buffer's 15 characters cannot equal "Edit".
    for (win::HWND child = win::GetWindow(view->native_window, win::GW_CHILD); child;
         child = win::GetWindow(child, win::GW_HWNDNEXT)) {
        if (win::GetClassName(child, name, sizeof name) > 0 && std::strcmp(name, "Edit") == 0) {
            pop.edit = child;
            break;
        }
    }
    if (!pop.edit) return;
    auto previous = reinterpret_cast<win::WNDPROC>(
        win::SetWindowLong(pop.edit, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(edit_procedure)));
    // Saved once, from the first list with an edit field. The second test keeps edit_procedure
    // from being saved as its own base, which would make it call itself without end.
    if (!edit_base && previous != edit_procedure) edit_base = previous;
}

// A missing record becomes an empty one, so that apply_attributes still settles the defaults of a
// new list. The style bit is dropped because init has used it.
uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes) {
    auto& pop = *static_cast<PopUp*>(instance);
    uiPlAttrs a{};
    if (attributes) a = *static_cast<const uiPlAttrs*>(attributes);
    a.mask &= ~static_cast<uint32_t>(uiPlStyle);
    return apply_attributes(context, view, pop, a, true);
}

/// How much wider the box is than its edit field: its frame and arrow. Measured on the box made wide enough to
/// show them, and put back as it was.
int around_edit_field(win::HWND box, win::HWND edit) {
    win::RECT was{};
    win::GetWindowRect(box, &was);
    // GetWindowRect gives screen coordinates but MoveWindow expects those of the parent, so the
    // corner is converted; otherwise putting the box back would shift it.
    win::POINT corner{was.left, was.top};
    win::HWND parent = win::GetParent(box);
    if (parent) win::ScreenToClient(parent, &corner);
    const int width = was.right - was.left, height = was.bottom - was.top;
    win::MoveWindow(box, corner.x, corner.y, probe_width, height, 0);
    win::RECT field{};
    win::GetWindowRect(edit, &field);
    win::MoveWindow(box, corner.x, corner.y, width, height, 0);
    // Example: if the edit field is 177 wide in a box of 200, the rest is 23. The edit was
    // measured before the box went back to its old width.
    return probe_width - (field.right - field.left);
}

// The width follows the widest item, measured in the list's own font, and the height is that of
// the closed field, not of the dropped list. Example with an edit field: a widest text of 80, a
// scroll bar of 16 and 23 around the field give 80 + 16 + 5 = 101 and 80 + 23 + 4 + 1 = 108, so
// the width is 108 before the frame.
void natural_size(yvContext*, uiView* view, void* instance, int16_t* width, int16_t* height) {
    auto& pop = *static_cast<PopUp*>(instance);
    win::HWND hwnd = view->native_window;
    int n = item_count(view), widest = 0;
    if (n > 0) {
        win::HDC dc = win::GetDC(hwnd);
        auto font = static_cast<win::HFONT>(send(view, win::WM_GETFONT));
        // A fresh device context has the system font, so the list's font is selected for
        // measuring, and the old one goes back before the context is released.
        win::HGDIOBJ old = font ? win::SelectObject(dc, font) : 0;
        for (int i = 0; i < n; ++i) {
            std::string text = item_text(view, i);
            win::SIZE size{};
            win::GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
            widest = std::max<int>(widest, size.cx);
        }
        if (font) win::SelectObject(dc, old);
        win::ReleaseDC(hwnd, dc);
    }
    int w = n > 0 ? widest + win::GetSystemMetrics(win::SM_CXVSCROLL) + 5 : no_items_width;
    // A list with an edit field shows its text inside the field: beside the text go the field's margins and,
    // beside the field, the box's frame and arrow, as wide as the box now shows them.
    if (n > 0 && pop.edit) {
        const int around = around_edit_field(hwnd, pop.edit);
        if (around > 0) w = std::max(w, widest + around + 2 * edit_margin + caret_width);
    }
    // If the message fails, the clamp below still gives a height of at least 1.
    win::LRESULT field = send(view, win::CB_GETITEMHEIGHT, static_cast<win::WPARAM>(-1));
    bool bordered = win::GetWindowLong(hwnd, win::GWL_STYLE) & win::WS_BORDER;
    int frame = bordered ? 2 * win::GetSystemMetrics(win::SM_CXBORDER) : 0;
    *width = static_cast<int16_t>(std::min(w + frame, 0x7FFF));
    *height = static_cast<int16_t>(std::clamp<win::LRESULT>(field + frame, 1, 0x7FFF));
}

void after_create(yvContext*, uiView* view, void* instance, const uiViewAttrs&) {
    lay_out(view, *static_cast<PopUp*>(instance));
}

// Turns the combo box's notifications into toolkit events. The notification code is in the high
// half of lparam.
void command(yvContext* context, uiView* view, uintptr_t, intptr_t lparam) {
    PopUp* found = pop_up_of(view);
    if (!found) return;
    PopUp& pop = *found;
    App* app = app_of(context);
    switch (win::HIWORD(static_cast<uintptr_t>(lparam))) {
        case win::CBN_SELCHANGE: {
            // While the list is open the selection only follows the pointer or the keys;
            // CBN_CLOSEUP then reports where it ended.
            if (pop.setting || send(view, win::CB_GETDROPPEDSTATE)) break;
            win::LRESULT current = send(view, win::CB_GETCURSEL);
            int16_t index = current < 0 ? 0 : static_cast<int16_t>(current);
            // The same index counts as a change when the field held a user item before, since the
            // choice replaced that text.
            if (index != pop.reported || pop.text_item == -1) {
                pop.reported = index;
                pop.text_item = index;
                post_value(context, view, index, true);
                pop.flags |= flag_names_item;
            }
            break;
        }
        // Each edit posts either a value or a user text. With items "red" and "blue" and "red"
        // shown, typing "redd" posts the value -1 and then a user text, "reddi" posts a user text
        // only, and going back to "red" posts the value 0.
        case win::CBN_EDITCHANGE: {
            if (pop.setting) break;
            bool matched = false;
            int16_t v = derived_value(view, pop, &matched);
            if (matched) {
                if (v != pop.reported || !(pop.flags & flag_names_item)) post_value(context, view, v, true);
                pop.reported = v;
                pop.flags |= flag_names_item;
                pop.text_item = v;
            } else {
                // Only the first edit that leaves an item posts -1; flag_names_item is then clear
                // until a text matches again.
                if (pop.flags & flag_names_item) {
                    post_value(context, view, -1, true);
                    pop.flags &= ~flag_names_item;
                    pop.reported = -1;
                }
                uiEvent event{};
                event.op = uiOpPopUserText;
                native::post_late(context, view, event);
                pop.text_item = -1;
            }
            break;
        }
        case win::CBN_DROPDOWN:
            // A press elsewhere in the window closes the list and reports the value it left.
            if (app) app->dropdown_owner = view;
            break;
        case win::CBN_CLOSEUP:
            // Cleared only if this list is still the owner, so that a late close-up does not wipe
            // out another list's entry.
            if (app && app->dropdown_owner == view) app->dropdown_owner = nullptr;
            check(context, view, pop);
            break;
        default:
            break;
    }
}

// The edit field's keys and commands get the event first; what they handle does not reach the
// switch. True means that the event is finished.
bool event(yvContext* context, uiView* view, void* instance, uiEvent* e) {
    auto& pop = *static_cast<PopUp*>(instance);
    fields::PopUpList list{
        view, view->native_window, pop.edit, view->native_procedure, edit_base, (pop.flags & flag_editable) != 0};
    if (fields::pop_up_list_event(context, list, e)) return true;
    switch (e->op) {
        case uiOpPopValue:
            // In callback mode the value event ends here without this call, whereas the user text
            // event below makes it in every mode.
            if (view->eventmode != uiEventModeCallback) _UIEZCALLVWINSTANCE(context, e, view);
            return true;
        case uiOpPopUserText:
            _UIEZCALLVWINSTANCE(context, e, view);
            return true;
        case uiOpResize:
            lay_out(view, pop);
            return true;
        case uiOpOutsidePress:
            // Closing sends CB_SHOWDROPDOWN through message, which checks the value already. The
            // check that follows covers a list that was closed before, and posts nothing twice.
            if (send(view, win::CB_GETDROPPEDSTATE)) send(view, win::CB_SHOWDROPDOWN, win::FALSE);
            check(context, view, pop);
            return true;
        default:
            return false;
    }
}

// Sees the box's messages before the general handling. True means that result holds the answer;
// false lets the message go on as usual.
bool message(uiView* view, win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam,
             win::LRESULT* result) {
    PopUp* pop = pop_up_of(view);
    if (!pop || !view->context) return false;
    auto pass_on = [&] { return win::CallWindowProc(native_procedure_of(view), hwnd, msg, wparam, lparam); };
    // The colours and notifications of the box's own edit field and list are the box's business.
    if ((msg == win::WM_CTLCOLOR || msg == win::WM_COMMAND) && win::LOWORD(static_cast<uintptr_t>(lparam)) != 0) {
        *result = pass_on();
        return true;
    }
    if (msg == win::WM_KILLFOCUS) {
        check(view->context, view, *pop);
        // Counted up only while the native procedure runs, so that a button release sent from
        // inside it is recognised below and goes straight to the box. A count allows for nested
        // calls.
        ++losing_focus;
        *result = pass_on();
        --losing_focus;
        return true;
    }
    if (msg == win::WM_LBUTTONUP && losing_focus) {
        *result = pass_on();
        return true;
    }
    // A list about to close, by message or by a press while it is open, has its value reported
    // before the box acts. The message itself still goes on.
    bool closing = msg == win::CB_SHOWDROPDOWN && !wparam;
    bool press_while_open = msg == win::WM_LBUTTONDOWN && send(view, win::CB_GETDROPPEDSTATE);
    if (closing || press_while_open) check(view->context, view, *pop);
    return false;
}

/// A new reading order closes the list and is told to the combo box, which draws itself again.
uiStatus class_set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    uiStatus status = set_slot(context, view, instance, attributes);
    // Without a window nothing has to be told: style reads the direction when the window is
    // created.
    if (status != uiOk || !right_to_left_support(app_of(context)) || !view->native_window) return status;
    if ((attributes->mask & uiVwExtension) && (attributes->extension_mask & uiVwExtDirection)) {
        send(view, win::CB_SHOWDROPDOWN, win::FALSE);
        send(view, reading_order_message, view->direction == uiOrderRightToLeft ? right_to_left_style : 0);
        win::InvalidateRect(view->native_window, nullptr, win::TRUE);
    }
    return status;
}

/// An editable list has its line where its edit field has it; the other shows its value centred.
int16_t baseline(yvContext*, uiView* view, void*) {
    PopUp* pop = pop_up_of(view);
    // Without an edit field the line is computed from the box's font and the height of the view.
    if (!pop || !pop->edit) {
        const win::TEXTMETRIC metrics = native_text_metrics(view->native_window);
        return centred_baseline(view, metrics.tmAscent, metrics.tmHeight);
    }
    // EM_GETRECT answers in the edit's own coordinates and GetWindowRect in screen ones, so the
    // difference of the two window tops moves the line into the box. With a text top of 1, an
    // ascent of 12 and the edit 3 below the box's top, the baseline is 16, unless the text area
    // ends sooner.
    win::RECT format{}, edit{}, outer{};
    win::SendMessage(pop->edit, win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&format));
    win::GetWindowRect(pop->edit, &edit);
    win::GetWindowRect(view->native_window, &outer);
    const int ascent = native_text_metrics(pop->edit).tmAscent;
    // The edit field's place in the combo box, which takes the combo box's border into account.
    return static_cast<int16_t>(std::min<int>(format.top + ascent, format.bottom) + edit.top - outer.top);
}

/// A client copy, in the application's set, of a text that the native list or its edit holds.
uiStatus client_text(yvContext* context, uiString* out, const std::string& native) {
    // The caller owns the copy; the one in a record's useritem is released by _UIPLF.
    return client_string_from(context, out, application_text(context, native), default_charset(context));
}

uiViewClass pop_up_class =
    class_record<family>("poplist", event_mask::keys, uiClassBuiltIn | uiClassNoMapEvents | 0x100, class_set_slot);

const Family family{
    .view_class = &pop_up_class,
    .native_class = "combobox",
    .procedure = Slots<family>::procedure,
    .instance_size = sizeof(PopUp),
    .generic_keep = generic_keep,
    .init = init,
    .style = style,
    .after_subclass = after_subclass,
    .apply = apply,
    .natural_size = natural_size,
    .after_create = after_create,
    .command = command,
    .event = event,
    .message = message,
    .baseline = baseline,
};

}  // namespace

}  // namespace viewkit::lists

using namespace viewkit;
using namespace viewkit::lists;

VIEWKIT_API uiViewClass* _UIPLVC(yvContext*) {
    return &pop_up_class;
}

VIEWKIT_API uiView* _UIPLC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiPlAttrs* pop_attributes) {
    return _UIVWC(context, &pop_up_class, parent, attributes, pop_attributes);
}

VIEWKIT_API uiStatus _UIPLS(yvContext* context, uiView* view, uiPlAttrs* a) {
    PopUp* pop = pop_up_of(view);
    if (!pop || !a) return uiMissing;
    // The window's style bits are fixed at creation, so a record that mentions the style is
    // refused whole, even if the value is the same.
    if (a->mask & uiPlStyle) return uiCreationOnly;
    return apply_attributes(context, view, *pop, *a, false);
}

// Releases what _UIPLG put into the record, going by the mask, so the mask must still be the one
// used for the get.
VIEWKIT_API void _UIPLF(yvContext* context, uiPlAttrs* a) {
    if (!a) return;
    if ((a->mask & uiPlItems) && a->items) {
        for (uint16_t i = 0; i < a->itemcnt; ++i) _UIZUTSTRINGFREECLIENT(context, &a->items[i]);
        _UIAPCFR(context, a->items);
        // With the array gone from the record, a second call finds no items to release.
        a->items = nullptr;
        a->itemcnt = 0;
    }
    if (a->mask & uiPlUserItem) _UIZUTSTRINGFREECLIENT(context, &a->useritem);
}

// Makes all copies first and fills the record only when none has failed, so on an error the record
// is unchanged and fail has released the copies.
VIEWKIT_API uiStatus _UIPLG(yvContext* context, uiView* view, uiPlAttrs* a) {
    PopUp* pop = pop_up_of(view);
    if (!pop || !a) return uiMissing;
    int n = item_count(view);
    uiString* items = nullptr;
    auto fail = [&](uiStatus status) {
        if (items) {
            for (int i = 0; i < n; ++i) _UIZUTSTRINGFREECLIENT(context, &items[i]);
            _UIAPCFR(context, items);
        }
        return status;
    };
    if ((a->mask & uiPlItems) && n > 0) {
        items = static_cast<uiString*>(_UIAPCAL(context, sizeof(uiString) * static_cast<std::size_t>(n)));
        if (!items) return uiNoClientMemory;
        // Zeroed because fail goes over all n entries, also those that were never exported.
        std::memset(items, 0, sizeof(uiString) * static_cast<std::size_t>(n));
        uint16_t charset = default_charset(context);
        for (int i = 0; i < n; ++i) {
            std::string text = application_text(context, item_text(view, i));
            // The length has 16 bits with a sign, so a longer text is cut at 32767 bytes.
            uiString source{text.data(), static_cast<int16_t>(std::min<std::size_t>(text.size(), 0x7FFF)), charset};
            if (uiStatus status = _UIZUTSTRINGEXPORT(context, &items[i], &source)) return fail(status);
        }
    }
    int16_t value = derived_value(view, *pop, nullptr);
    uiString user{};
    if (a->mask & uiPlUserItem) {
        // The user item is empty while the value is an item, and so it is for a drop-down list.
        std::string text = pop->style != uiPlDropDown && value == -1 ? edit_text(*pop) : std::string();
        if (uiStatus status = client_text(context, &user, text)) return fail(status);
    }
    if (a->mask & uiPlItems) a->itemcnt = static_cast<uint16_t>(n), a->items = items;
    if (a->mask & uiPlValueIndex) a->valueindex = value;
    if (a->mask & uiPlStyle) a->style = pop->style;
    if (a->mask & uiPlEditable) a->editable = (pop->flags & flag_editable) ? 1 : 0;
    if (a->mask & uiPlUserItem) a->useritem = user;
    return uiOk;
}

// Cuts the mask to its five lowest bits, in the record as well, and returns them: 0x123 becomes
// 0x03.
VIEWKIT_API uint16_t _UIPLU(yvContext*, uiPlAttrs* a) {
    if (!a) return 0;
    a->mask &= 0x1F;
    return static_cast<uint16_t>(a->mask);
}

// Posts the value whether it changed or not, and leaves reported alone, so a change not yet
// reported is still found later.
VIEWKIT_API uiStatus _UIPLNO(yvContext* context, uiView* view) {
    PopUp* pop = pop_up_of(view);
    if (!pop) return uiMissing;
    post_value(context, view, derived_value(view, *pop, nullptr), false);
    return uiOk;
}

// Inserts one item and keeps the value on the same item, or the user text as it is. An index past
// the end fails and changes nothing.
VIEWKIT_API uiStatus _UIPLIN(yvContext* context, uiView* view, int16_t index, const uiString* item) {
    PopUp* found = pop_up_of(view);
    if (!found) return uiMissing;
    PopUp& pop = *found;
    // CB_INSERTSTRING would take -1 as a wish to append, so it is turned away here.
    if (index == -1) return uiMissing;
    // The value, the count, the selection and the text are read before the insertion, as the code
    // below compares with the state before it.
    int16_t cur = derived_value(view, pop, nullptr);
    bool was_empty = item_count(view) == 0;
    win::LRESULT selection = send(view, win::CB_GETCURSEL);
    ItemText text(context, item, false);
    if (!text.c_str()) return uiNoMemory;
    std::string kept = edit_text(pop);
    {
        Setting setting(pop);
        if (send(view, win::CB_INSERTSTRING, static_cast<win::WPARAM>(static_cast<intptr_t>(index)),
                 reinterpret_cast<win::LPARAM>(text.c_str())) < 0)
            return uiFailed;
    }
    // An insertion at or before the selected item pushes it down by one: with item 2 selected, a
    // new item at 1 moves the selection to 3. With no selection, as in a list that was empty, item
    // 0 is chosen.
    if (cur != -1) {
        if (selection < 0) {
            pop.reported = pop.text_item = set_current(view, pop, 0);
        } else if (selection >= index) {
            pop.reported = pop.text_item = set_current(view, pop, static_cast<int>(selection) + 1);
        }
    }
    uiStatus status = lay_out(view, pop);
    // Last, because choosing an item rewrites the field. A list that was empty and had no user
    // item now shows its new item; otherwise the old text returns.
    if (pop.edit) set_edit_text(pop, was_empty && cur != -1 ? std::string(text.c_str()) : kept);
    return status;
}

VIEWKIT_API uiStatus _UIPLDL(yvContext*, uiView* view, int16_t first, uint16_t count) {
    PopUp* found = pop_up_of(view);
    if (!found) return uiMissing;
    PopUp& pop = *found;
    if (first == -1) return uiMissing;
    // Nothing to delete is a success, and apart from -1 the index is not even looked at.
    if (count == 0) return uiOk;
    int n = item_count(view);
    if (first < 0 || first >= n) return uiMissing;
    int16_t cur = derived_value(view, pop, nullptr);
    std::string kept = edit_text(pop);
    win::LRESULT selection = send(view, win::CB_GETCURSEL);
    // A run past the end is cut there: with 6 items, first 4 and count 10 give last 5 and 2
    // deleted.
    int last = std::min<int>(first + count, n) - 1;
    int deleted = last - first + 1;
    {
        Setting setting(pop);
        // From the end backwards, so that the indexes still to be deleted do not move.
        for (int i = last; i >= first; --i) send(view, win::CB_DELETESTRING, static_cast<win::WPARAM>(i));
    }
    // An item behind the run keeps the value under a smaller index: selection 5 with items 1 and 2
    // deleted becomes 3. If the selected item itself went, item 0 takes over.
    if (selection > last) {
        pop.reported = pop.text_item = set_current(view, pop, static_cast<int>(selection) - deleted);
    } else if (send(view, win::CB_GETCURSEL) < 0 && cur != -1) {
        set_current(view, pop, 0);
        pop.reported = pop.text_item = 0;
    } else if (cur == -1) {
        set_edit_text(pop, kept);  // a user item stays what it was
    }
    return lay_out(view, pop);
}

VIEWKIT_API uint16_t _UIPLGC(yvContext*, uiView* view) {
    return pop_up_of(view) ? static_cast<uint16_t>(item_count(view)) : 0;
}

// Index -1 asks for the user item, which a drop-down list cannot have; while the value is an item,
// the answer is an empty string. A null out succeeds before the index is looked at.
VIEWKIT_API uiStatus _UIPLGI(yvContext* context, uiView* view, int16_t index, uiString* out) {
    PopUp* pop = pop_up_of(view);
    if (!pop) return uiMissing;
    if (!out) return uiOk;
    if (index == -1) {
        if (pop->style == uiPlDropDown) return uiNoRoom;
        bool user = derived_value(view, *pop, nullptr) == -1;
        return client_text(context, out, user ? edit_text(*pop) : std::string());
    }
    if (index < 0 || send(view, win::CB_GETLBTEXTLEN, static_cast<win::WPARAM>(index)) < 0) return uiMissing;
    return client_text(context, out, item_text(view, index));
}

// Both outputs are optional. For an empty list with value 0, the index is stored as 0 but asking
// for the text gives uiMissing, as there is no item 0.
VIEWKIT_API uiStatus _UIPLCI(yvContext* context, uiView* view, int16_t* index, uiString* out) {
    PopUp* pop = pop_up_of(view);
    if (!pop) return uiMissing;
    int16_t value = derived_value(view, *pop, nullptr);
    if (index) *index = value;
    return _UIPLGI(context, view, value, out);
}
