// What fields and text edits share: their text lives in a native edit window that counts bytes (and CR LF
// line breaks), while their interface counts characters (a UTF-8 character of up to four bytes, and a line
// break, are one each). The state record is the common head of both instance records; the services here
// convert positions, keep the maximum length for typing, pasting and replacing, replay key events into the
// native window and answer the selection and test queries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <platform/window/api.h>
#include <viewkit/fields.h>

#include "../controls/control_pattern.h"

namespace viewkit::fields {

/// The mask bits that the field's and the text edit's records share, with the same field names.
namespace text_attr {
constexpr uint32_t alignment = uiFiAlignment, cwidth = uiFiCwidth, cursorpos = uiFiCursorPos, editable = uiFiEditable,
                   maxlen = uiFiMaxLen, value = uiFiValue, selection = uiFiSelection, alwayshome = uiFiAlwaysHome,
                   casefold = uiFiCaseFold;
static_assert(alignment == uiTeAlignment && cwidth == uiTeCwidth && cursorpos == uiTeCursorPos &&
              editable == uiTeEditable && maxlen == uiTeMaxLen && value == uiTeValue && selection == uiTeSelection &&
              alwayshome == uiTeAlwaysHome && casefold == uiTeCaseFold);
}  // namespace text_attr

struct EditState {
    controls::InstanceHeader header;
    bool multiline = false;  // a text edit: line breaks are CR LF in the native window
    bool editable = true;
    bool secure = false;
    bool alwayshome = true;
    bool setting_text = false;   // the toolkit changes the native text: no change event
    uiStatus bar_answer = uiOk;  // what an attached scroll bar answered while the toolkit set the text
    bool replaying = false;      // a key is being replayed into the native procedure
    bool clicked = false;        // the focus came by a mouse click
    int16_t alignment = 3;
    int16_t cwidth = 20;
    int16_t cheight = 1;
    int16_t casefold = 3;
    int16_t wrapstyle = 3;
    int32_t maxlen = 0;
    std::size_t stored_first = 0, stored_last = static_cast<std::size_t>(-1);  // kept while unfocused
    uint16_t change_op = 0;
};

/// The number of characters of a text; with `multiline` a CR LF pair counts one.
std::size_t count_characters(std::string_view text, bool multiline);
/// The byte offset of character position `position` (clamped to the end).
std::size_t byte_offset(std::string_view text, std::size_t position, bool multiline);
/// The character position of byte offset `offset`.
std::size_t character_position(std::string_view text, std::size_t offset, bool multiline);
/// The first `count` characters of a text.
std::string_view first_characters(std::string_view text, std::size_t count, bool multiline);
/// LF to CR LF (a CR LF already there is kept), and back.
std::string to_native_lines(std::string_view text);
std::string from_native_lines(std::string_view text);

/// The native window's text.
std::string native_text(win::HWND hwnd);
/// The native selection as character positions, first <= last.
void native_selection(win::HWND hwnd, const EditState& state, std::size_t* first, std::size_t* last);
/// Sets the native selection from character positions; (0, -1) selects everything.
void set_native_selection(win::HWND hwnd, const EditState& state, int64_t first, int64_t last);
/// Replaces the native text with the toolkit holding back the change event; false when the window refuses it.
bool set_native_text(win::HWND hwnd, EditState& state, std::string_view text);

/// How many characters may still be inserted in place of the present selection (SIZE_MAX without a limit).
std::size_t room(win::HWND hwnd, const EditState& state);
/// WM_PASTE under the maximum length: the native paste when the clipboard's text fits, else the part that
/// fits replaces the selection (a change the user made, so the change event follows). The message result.
win::LRESULT paste(win::HWND hwnd, EditState& state, win::WNDPROC native);
/// _UIFIRE and _UITERE: replaces characters first to last - 1.
uiStatus replace(yvContext* context, uiView* view, EditState& state, int32_t first, int32_t last, const uiString* text);

/// Applies what a uiFiAttrs or uiTeAttrs record gives of the shared attributes (all but cwidth): uiConflicting
/// when the value or maxlen would break the maximum length and uiNoRoom for an alignment outside 0..4, with
/// nothing changed. A selection or caret given while unfocused is the one the focus brings back.
template <class Attrs>
uiStatus apply_shared(uiView* view, EditState& state, const Attrs& attributes);
/// Fills the shared attributes that the record's mask names; the value is client memory (uiNoClientMemory).
template <class Attrs>
uiStatus get_shared(yvContext* context, const uiView* view, const EditState& state, Attrs* attributes);

/// The set slot of both families: the shared one; a new event mode changes whether the user may edit.
uiStatus edit_set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes);
/// The prepare step of both families: a border unless the caller says otherwise.
void bordered_by_default(const void* attributes, uiViewAttrs* generic);
/// The after-subclass step of both families: the maximum length is the toolkit's, in characters, so the
/// native window takes any number of bytes.
void lift_native_limit(yvContext* context, uiView* view, void* instance);
/// The native styles both families take from the state: alignment, border, case folding, password.
win::DWORD edit_style(const uiView* view, const EditState& state);
/// The native alignment style of an alignment value in the view's reading order.
win::DWORD alignment_style(const uiView* view, int16_t alignment);
/// The width of the view's border in pixels, 0 without one.
int border_width(const uiView* view);
/// Posts the family's change event, as the user's change would.
uiStatus post_change(yvContext* context, uiView* view, const EditState& state);

/// The family's message hook: keys replayed by the toolkit go straight on, pastes keep the maximum length,
/// a secure field copies nothing, a mouse activation is remembered. True when done, with the result.
bool edit_message(uiView* view, EditState& state, win::WNDPROC native, win::HWND hwnd, win::UINT message,
                  win::WPARAM wparam, win::LPARAM lparam, win::LRESULT* result);
/// The events fields and text edits handle alike: keys, focus, the edit commands, the selection and test
/// queries. True when the event was taken.
bool edit_event(yvContext* context, uiView* view, EditState& state, win::WNDPROC native, uiEvent* event);
/// EN_CHANGE from the native window becomes the family's change event, unless the toolkit set the text.
void edit_command(yvContext* context, uiView* view, EditState& state, intptr_t lparam);
/// The standard edit commands of a window after its focus owner's selection or editability changed: Cut,
/// Copy and Clear by the selection, Paste by the clipboard; a read-only selection may only be copied.
void update_edit_commands(yvContext* context, uiWindow* window, bool has_selection, bool editable,
                          bool toolbar_in_frame_mode_only = false);
/// The edit commands for a field's or text edit's present selection, when it has the focus.
void selection_changed(yvContext* context, uiView* view, const EditState& state);
/// Answers a selection data request with a piece of text, in as many blocks as it takes.
uiStatus put_selection_data(yvContext* context, std::string_view piece);
/// Marks a key event as used by the control; true.
bool take_key(uiEvent* event);
/// A client copy, in the application's set, of a native window's text of any length (uiNoClientMemory).
uiStatus export_text(yvContext* context, uiString* out, std::string_view text);

/// Whether a view is a field or a text edit.
bool is_field(const uiView* view);
bool is_text_edit(const uiView* view);

/// The metrics of the view's font on its native window: average character width and line height.
void font_metrics(win::HWND hwnd, int* average_width, int* line_height, int* maximum_width);
/// The baseline of a single-line edit window's text: the top of its format rectangle and the font's ascent,
/// within the rectangle, inside the view's border.
int16_t format_baseline(const uiView* view);
/// EM_SETREADONLY by the editable flag and the view's event mode.
void apply_read_only(const uiView* view, const EditState& state);

}  // namespace viewkit::fields
