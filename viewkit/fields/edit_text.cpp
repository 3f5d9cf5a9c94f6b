// Positions, the maximum length, pastes, replacing, key replay and the queries shared by fields and text edits.
#include "edit_text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <platform/window/gdi.h>
#include <viewkit/agent.h>
#include <viewkit/controls.h>
#include <viewkit/text.h>
#include <viewkit/toolbar.h>
#include <viewkit/views.h>
#include <viewkit/windows.h>

#include "../controls/native_views.h"
#include "../core/codes.h"
#include "../core/strings.h"
#include "../menus/menus_internal.h"

namespace viewkit::fields {
namespace {

constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
constexpr const char* text_format = "vesmit_text";

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

/// The byte after the character at `p`; a CR LF pair is one character of a multi-line text.
std::size_t next_character(std::string_view t, std::size_t p, bool multiline) {
    if (p >= t.size()) return t.size();
    if (multiline && t[p] == '\r' && p + 1 < t.size() && t[p + 1] == '\n') return p + 2;
    ++p;
    while (p < t.size() && continuation(static_cast<unsigned char>(t[p]))) ++p;
    return p;
}

/// What the native window keeps of an inserted text: a field stops at the first line break, a text edit
/// has CR LF line breaks.
std::string as_inserted(std::string_view text, bool multiline) {
    if (multiline) return to_native_lines(text);
    return std::string(text.substr(0, std::min(text.find_first_of("\r\n"), text.size())));
}

std::string clipboard_text(win::HWND hwnd) {
    std::string result;
    if (!win::OpenClipboard(hwnd)) return result;
    if (win::HANDLE block = win::GetClipboardData(win::CF_TEXT)) {
        if (const char* p = static_cast<const char*>(win::GlobalLock(block)))
            result.assign(p, strnlen(p, win::GlobalSize(block)));
        win::GlobalUnlock(block);
    }
    win::CloseClipboard();
    return result;
}

win::LRESULT call(win::WNDPROC native, win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return native ? win::CallWindowProc(native, hwnd, message, wparam, lparam)
                  : win::DefWindowProc(hwnd, message, wparam, lparam);
}

/// The selected text in the application's set.
std::string selected_text(yvContext* context, win::HWND hwnd, const EditState& state) {
    std::string text = native_text(hwnd);
    win::DWORD a = 0, b = 0;
    win::SendMessage(hwnd, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&a), reinterpret_cast<win::LPARAM>(&b));
    std::size_t first = std::min<std::size_t>(std::min(a, b), text.size());
    std::size_t last = std::min<std::size_t>(std::max(a, b), text.size());
    std::string piece = text.substr(first, last - first);
    return application_text(context, state.multiline ? from_native_lines(piece) : piece);
}

uiStatus export_selection(yvContext* context, win::HWND hwnd, const EditState& state, const uiString* format) {
    if (!format || string_view_of(*format) != text_format || state.secure) return uiFailed;
    return put_selection_data(context, selected_text(context, hwnd, state));
}

uiStatus answer_query(yvContext* context, uiView* view, const EditState& state, uiQaFieldRequest* request) {
    win::HWND hwnd = view->native_window;
    switch (request->action) {
        case uiQaAskAttributes: {
            uint16_t bits = uiQaFieldPresent;
            if (!state.editable || view->eventmode == uiEventModeCallback) bits |= uiQaFieldReadOnly;
            if (state.multiline) bits |= uiQaFieldMultiLine;
            if (state.secure) bits |= uiQaFieldSecure;
            request->attributes = bits;
            return uiOk;
        }
        case uiQaAskText: {
            // A secure field's text is never given out.
            std::string text = state.secure ? std::string() : native_text(hwnd);
            if (state.multiline) text = from_native_lines(text);
            return export_text(context, &request->text, text);
        }
        case uiQaAskSelection: {
            std::size_t first = 0, last = 0;
            native_selection(hwnd, state, &first, &last);
            request->start = static_cast<int32_t>(first);
            request->end = static_cast<int32_t>(last);
            return uiOk;
        }
        case uiQaAskSetSelection:
            set_native_selection(hwnd, state, request->start, request->end);
            return uiOk;
        default:
            return uiMissing;
    }
}

uiWindow* window_of(const uiView* view) {
    return view ? view->window : nullptr;
}

void take_focus(yvContext* context, uiView* view, EditState& state) {
    win::HWND hwnd = view->native_window;
    // A field with alwayshome that the keyboard comes to takes its kept selection: its whole text once it was
    // left, or what its creation gave. Without alwayshome it keeps the selection its native window has. A
    // text edit keeps its native selection too.
    if (!state.multiline && state.alwayshome && !state.clicked) {
        set_native_selection(hwnd, state, static_cast<int64_t>(state.stored_first),
                             static_cast<int64_t>(state.stored_last));
    } else if (!state.multiline && !state.alwayshome) {
        native_selection(hwnd, state, &state.stored_first, &state.stored_last);
        set_native_selection(hwnd, state, static_cast<int64_t>(state.stored_first),
                             static_cast<int64_t>(state.stored_last));
    }
    state.clicked = false;
    // A secure field offers nothing to copy.
    if (!state.secure) _UISETA(context, view);
    if (state.editable && view->eventmode != uiEventModeCallback)
        _UITGTA(context, view);
    else
        _UITGRE(context, window_of(view));
    selection_changed(context, view, state);
}

void lose_focus(yvContext* context, uiView* view, EditState& state) {
    win::HWND hwnd = view->native_window;
    if (state.alwayshome) {
        // A text edit's caret goes home; a field's whole text is selected, ready for the next visit.
        state.stored_first = 0, state.stored_last = unlimited;
        if (state.multiline)
            set_native_selection(hwnd, state, 0, 0);
        else
            set_native_selection(hwnd, state, 0, -1);
    } else {
        native_selection(hwnd, state, &state.stored_first, &state.stored_last);
    }
    if (window_of(view) && window_of(view)->edit_target == view) _UITGRE(context, window_of(view));
    _UISERL(context, view);
}

/// The keys that still act on a read-only control: the caret's moves (and, in a text edit, the scrolling ones).
bool moves_read_only(uint32_t code, bool multiline) {
    switch (code) {
        case win::VK_END:
        case win::VK_HOME:
        case win::VK_LEFT:
        case win::VK_RIGHT:
            return true;
        case win::VK_PRIOR:
        case win::VK_NEXT:
        case win::VK_UP:
        case win::VK_DOWN:
            return multiline;
        default:
            return false;
    }
}

/// Keys that belong to the window whatever the control: Escape, the function keys, the two lock keys.
bool left_to_window(uint32_t code) {
    return code == win::VK_ESCAPE || (code >= win::VK_F1 && code <= win::VK_F12) || code == win::VK_NUMLOCK ||
           code == win::VK_SCROLL;
}

/// The letters that Control takes to the native window as it types them (copy, cut, paste, undo, and j).
bool native_control_letter(uint32_t character) {
    if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
    return character == 'c' || character == 'j' || character == 'x' || character == 'v' || character == 'z';
}

/// The key's rules: what reaches the native procedure, and whether the maximum length lets a character in. A
/// key this leaves unhandled goes on to the view's callback and the window.
bool replay_key(uiView* view, EditState& state, win::WNDPROC native, uiEvent* event) {
    win::HWND hwnd = view->native_window;
    const uint32_t code = event->data.key.code;
    const uint32_t modifiers = event->data.key.modifiers & (uiModShift | uiModControl | uiModAlt);
    const bool alt = modifiers & uiModAlt, control = modifiers & uiModControl, shift = modifiers & uiModShift;
    const bool writable = state.editable && view->eventmode != uiEventModeCallback;
    auto send = [&](win::UINT message, win::WPARAM wparam, win::LPARAM lparam = 0) {
        state.replaying = true;
        call(native, hwnd, message, wparam, lparam);
        state.replaying = false;
    };
    auto done = [&]() { return take_key(event); };
    auto full = [&]() { return room(hwnd, state) == 0; };
    if (!writable && !moves_read_only(code, state.multiline)) return false;
    if (code >= uiKeyCharacter) {
        // The event carries a code of its set (0 the application's); the native window takes the character.
        const uint32_t character =
            unicode_of(set_or_application(view->context, event->data.key.charset), code - uiKeyCharacter);
        // Control with a letter went to the native window as it was typed.
        if (modifiers == uiModControl) return native_control_letter(character) ? done() : false;
        if (modifiers != 0 && modifiers != uiModShift && !(control && alt)) return false;
        if (character == 8) {
            send(win::WM_CHAR, 8);
            return done();
        }
        if (character == '\r' || character == '\n' || character == '\t') {
            if (!state.multiline) return false;
            if (full()) return win::MessageBeep(0), done();
            send(win::WM_CHAR, character == '\n' ? '\r' : character);
            return done();
        }
        if (character < 0x20 || character == 0x7F) return false;
        if (full()) return win::MessageBeep(0), done();
        send(win::WM_CHAR, character);
        return done();
    }
    if (left_to_window(code)) return false;
    switch (code) {
        case win::VK_BACK:
            if (alt) return false;
            send(win::WM_CHAR, 8);
            return done();
        case win::VK_TAB: {
            // A document window's text edit takes Tab itself; elsewhere Tab moves the focus and Control+Tab
            // types the tab.
            if (!state.multiline) return false;
            const bool document = window_of(view) && window_of(view)->kind == uiWindowDocument;
            const bool takes = document ? (modifiers == 0 || modifiers == uiModShift) : (control && !shift);
            if (!takes) return false;
            if (full()) return win::MessageBeep(0), done();
            static const char tab[] = "\t";
            send(win::EM_REPLACESEL, 1, reinterpret_cast<win::LPARAM>(tab));
            return done();
        }
        case win::VK_RETURN:
            // A field leaves Enter to its window; a text edit takes it as a line break.
            if (!state.multiline || alt || control) return false;
            if (full()) return win::MessageBeep(0), done();
            send(win::WM_CHAR, '\r');
            return done();
        case win::VK_END:
        case win::VK_HOME:
        case win::VK_LEFT:
        case win::VK_RIGHT:
            if (alt) return false;
            send(win::WM_KEYDOWN, code);
            return done();
        case win::VK_UP:
        case win::VK_DOWN:
        case win::VK_PRIOR:
        case win::VK_NEXT:
            if (!state.multiline || alt || control) return false;
            send(win::WM_KEYDOWN, code);
            return done();
        case win::VK_DELETE:
            if (alt || (control && shift)) return false;
            send(win::WM_KEYDOWN, code);
            return done();
        case win::VK_INSERT:
            if (control) {
                if (!state.secure) win::SendMessage(hwnd, win::WM_COPY, 0, 0);
                return done();
            }
            if (shift) {
                win::SendMessage(hwnd, win::WM_PASTE, 0, 0);
                constexpr uint16_t refresh_cut_copy_clear = 0x40;
                menus::edit_commands_changed(view->context, window_of(view), refresh_cut_copy_clear);
                return done();
            }
            return false;
        default:
            // Any other key counts as a character typed: it reaches the native window while there is room.
            if (full()) return false;
            send(win::WM_KEYDOWN, code);
            return done();
    }
}

}  // namespace

template <class Attrs>
uiStatus apply_shared(uiView* view, EditState& state, const Attrs& a) {
    win::HWND hwnd = view->native_window;
    std::string value;
    if (a.mask & text_attr::value)
        value = as_inserted(layer_text(view->context, string_view_of(a.value), a.value.charset), state.multiline);
    const std::size_t value_count = count_characters(value, state.multiline);
    const std::size_t present = count_characters(native_text(hwnd), state.multiline);
    if (a.mask & text_attr::maxlen) {
        if (a.maxlen < 0) return uiConflicting;
        std::size_t holding = (a.mask & text_attr::value) ? value_count : present;
        if (a.maxlen && static_cast<std::size_t>(a.maxlen) < holding) return uiConflicting;
    } else if ((a.mask & text_attr::value) && state.maxlen && static_cast<std::size_t>(state.maxlen) < value_count) {
        return uiConflicting;
    }
    // A secure field keeps its alignment.
    if ((a.mask & text_attr::alignment) && !state.secure) {
        if (a.alignment < uiAlignCentre || a.alignment > uiAlignTrailing) return uiNoRoom;
        if (a.alignment != state.alignment) {
            // The native window takes a new alignment in place: its text, font, limit, read-only state and
            // mapping stay as they are.
            state.alignment = a.alignment;
            auto style = static_cast<win::DWORD>(win::GetWindowLong(hwnd, win::GWL_STYLE));
            style = (style & ~(win::ES_CENTER | win::ES_RIGHT)) | alignment_style(view, state.alignment);
            win::SetWindowLong(hwnd, win::GWL_STYLE, static_cast<win::LONG_PTR>(style));
            win::InvalidateRect(hwnd, nullptr, 1);
        }
    }
    if (a.mask & text_attr::alwayshome) state.alwayshome = a.alwayshome != 0;
    if (a.mask & text_attr::editable) state.editable = a.editable != 0;
    apply_read_only(view, state);
    if (a.mask & text_attr::maxlen) state.maxlen = a.maxlen;
    // An empty value on an empty text changes nothing.
    if ((a.mask & text_attr::value) && !(value.empty() && present == 0)) {
        state.bar_answer = uiOk;
        const bool taken = set_native_text(hwnd, state, value);
        // A text edit's new text counts as modified; one its window refuses ends the set, the text as it was
        // (a caret given with it is still placed). A scroll bar that refuses its new range ends it too.
        if (state.multiline && !taken) {
            state.bar_answer = uiOk;
            if (a.mask & text_attr::cursorpos) {
                const int32_t caret = std::max(0, a.cursorpos);
                if (!(view->flags & view_flag::created))
                    state.stored_first = state.stored_last = static_cast<std::size_t>(caret);
                set_native_selection(hwnd, state, caret, caret);
            }
            return uiFailed;
        }
        if (state.multiline) win::SendMessage(hwnd, win::EM_SETMODIFY, 1, 0);
        if (const uiStatus answer = state.bar_answer) {
            state.bar_answer = uiOk;
            return answer;
        }
    }
    // What creation gives is also the selection kept for the first visit; later sets go to the native window
    // alone.
    const bool creating = !(view->flags & view_flag::created);
    if (a.mask & text_attr::cursorpos) {
        const int32_t caret = std::max(0, a.cursorpos);
        if (creating) state.stored_first = state.stored_last = static_cast<std::size_t>(caret);
        set_native_selection(hwnd, state, caret, caret);
    }
    if ((a.mask & text_attr::selection) && a.fselect >= 0 && (a.lselect >= a.fselect || a.lselect == -1)) {
        if (creating) {
            state.stored_first = static_cast<std::size_t>(a.fselect);
            state.stored_last = a.lselect < 0 ? unlimited : static_cast<std::size_t>(a.lselect);
        }
        set_native_selection(hwnd, state, a.fselect, a.lselect);
        // A focused control's Cut, Copy and Clear follow the selection it was given.
        if (!creating && view->context) selection_changed(view->context, view, state);
    }
    return uiOk;
}

template <class Attrs>
uiStatus get_shared(yvContext* context, const uiView* view, const EditState& state, Attrs* a) {
    win::HWND hwnd = view->native_window;
    if (a->mask & text_attr::value) {
        std::string text = native_text(hwnd);
        if (state.multiline) text = from_native_lines(text);
        if (export_text(context, &a->value, text) != uiOk) return uiNoClientMemory;
    }
    if (a->mask & text_attr::alignment) a->alignment = state.alignment;
    if (a->mask & text_attr::cwidth) a->cwidth = state.cwidth;
    if (a->mask & text_attr::casefold) a->casefold = state.casefold;
    if (a->mask & text_attr::maxlen) a->maxlen = state.maxlen;
    if (a->mask & text_attr::editable) a->editable = state.editable ? 1 : 0;
    if (a->mask & text_attr::alwayshome) a->alwayshome = state.alwayshome ? 1 : 0;
    if (a->mask & (text_attr::cursorpos | text_attr::selection)) {
        std::size_t first = 0, last = 0;
        native_selection(hwnd, state, &first, &last);
        if (a->mask & text_attr::cursorpos) a->cursorpos = static_cast<int32_t>(last);
        if (a->mask & text_attr::selection)
            a->fselect = static_cast<int32_t>(first), a->lselect = static_cast<int32_t>(last);
    }
    return uiOk;
}

template uiStatus apply_shared(uiView*, EditState&, const uiFiAttrs&);
template uiStatus apply_shared(uiView*, EditState&, const uiTeAttrs&);
template uiStatus get_shared(yvContext*, const uiView*, const EditState&, uiFiAttrs*);
template uiStatus get_shared(yvContext*, const uiView*, const EditState&, uiTeAttrs*);

uiStatus edit_set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    uiStatus status = controls::set_slot(context, view, instance, attributes);
    if (instance && attributes && (attributes->mask & uiVwEventMode))
        apply_read_only(view, *static_cast<EditState*>(instance));
    return status;
}

void bordered_by_default(const void*, uiViewAttrs* generic) {
    if (generic->mask & uiVwBorderUse) return;
    generic->mask |= uiVwBorderUse;
    generic->borderuse = 1;
}

void lift_native_limit(yvContext*, uiView* view, void*) {
    win::SendMessage(view->native_window, win::EM_LIMITTEXT, 0, 0);
}

win::DWORD alignment_style(const uiView* view, int16_t alignment) {
    // The leading edge is the right one in a right-to-left view, and the trailing edge then the left one.
    const bool right_to_left = view && view->direction == uiOrderRightToLeft;
    switch (alignment) {
        case uiAlignCentre:
            return win::ES_CENTER;
        case uiAlignRight:
            return win::ES_RIGHT;
        case uiAlignLeading:
            return right_to_left ? win::ES_RIGHT : win::ES_LEFT;
        case uiAlignTrailing:
            return right_to_left ? win::ES_LEFT : win::ES_RIGHT;
        default:
            return win::ES_LEFT;
    }
}

win::DWORD edit_style(const uiView* view, const EditState& state) {
    win::DWORD style = alignment_style(view, state.alignment) | controls::border_style(view);
    if (state.secure) style |= win::ES_PASSWORD;
    if (state.casefold == uiCaseLower) style |= win::ES_LOWERCASE;
    if (state.casefold == uiCaseUpper) style |= win::ES_UPPERCASE;
    return style;
}

int border_width(const uiView* view) {
    return (view->flags & view_flag::bordered) ? std::max<int>(1, view->border_width) : 0;
}

uiStatus post_change(yvContext* context, uiView* view, const EditState& state) {
    uiEvent event{};
    event.op = state.change_op;
    return native::post_first(context, view, event);
}

void update_edit_commands(yvContext* context, uiWindow* window, bool has_selection, bool editable,
                          bool toolbar_in_frame_mode_only) {
    constexpr uint16_t has_owner = 0x4, has_target = 0x8, refresh_cut_copy_clear = 0x40, refresh_paste = 0x80;
    if (!window) return;
    if (has_selection && !editable) {
        // A selection that cannot change may only be copied.
        for (auto [id, on] :
             {std::pair{uiCmdCopy, true}, {uiCmdCut, false}, {uiCmdClear, false}, {uiCmdPaste, false}}) {
            uiMenuItemAttrs item{};
            item.mask = uiMiEnabled;
            item.enabled = on ? 1 : 0;
            _UIWNSI(context, window, static_cast<uint16_t>(id), &item);
            _UIWSSI(context, static_cast<uint16_t>(id), &item);
            if (uiView* bar = menus::root_toolbar(context, toolbar_in_frame_mode_only))
                _UITBSI(context, bar, static_cast<uint16_t>(id), &item);
        }
        return;
    }
    uint16_t flags = refresh_cut_copy_clear | refresh_paste;
    if (editable) flags |= has_target;
    if (has_selection) flags |= has_owner;
    menus::edit_commands_changed(context, window, flags);
}

void selection_changed(yvContext* context, uiView* view, const EditState& state) {
    if (!view->native_window || !view->window || view->window->focus_owner != view) return;
    win::DWORD a = 0, b = 0;
    win::SendMessage(view->native_window, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&a),
                     reinterpret_cast<win::LPARAM>(&b));
    // A secure field has nothing to copy.
    bool has_selection = a != b && !state.secure;
    update_edit_commands(context, view->window, has_selection,
                         state.editable && view->eventmode != uiEventModeCallback);
}

uiStatus put_selection_data(yvContext* context, std::string_view piece) {
    if (uiStatus status = _UISEPB(context, static_cast<uint32_t>(piece.size()))) return status;
    for (std::size_t at = 0; at < piece.size();) {
        auto count = static_cast<uint16_t>(std::min<std::size_t>(piece.size() - at, 0xFFFF));
        if (uiStatus status = _UISEPO(context, piece.data() + at, count)) return status;
        at += count;
    }
    return _UISEPE(context);
}

bool take_key(uiEvent* event) {
    event->data.key.consumed = 1;
    uiSetKeyHandled(event, 1);
    return true;
}

uiStatus export_text(yvContext* context, uiString* out, std::string_view native) {
    const std::string text = application_text(context, native);
    auto* block = static_cast<char*>(_UIAPCAL(context, text.size() + 1));
    if (!block) return uiNoClientMemory;
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = 0;
    out->text = block;
    // A text longer than a descriptor's length can say is measured up to its NUL.
    out->length = text.size() > 0x7FFF ? int16_t(uiLengthMeasured) : static_cast<int16_t>(text.size());
    out->charset = default_charset(context);
    return uiOk;
}

std::size_t count_characters(std::string_view text, bool multiline) {
    std::size_t count = 0;
    for (std::size_t p = 0; p < text.size(); p = next_character(text, p, multiline)) ++count;
    return count;
}

std::size_t byte_offset(std::string_view text, std::size_t position, bool multiline) {
    std::size_t p = 0;
    for (std::size_t i = 0; i < position && p < text.size(); ++i) p = next_character(text, p, multiline);
    return p;
}

std::size_t character_position(std::string_view text, std::size_t offset, bool multiline) {
    std::size_t count = 0;
    for (std::size_t p = 0; p < text.size() && p < offset; p = next_character(text, p, multiline)) ++count;
    return count;
}

std::string_view first_characters(std::string_view text, std::size_t count, bool multiline) {
    return text.substr(0, byte_offset(text, count, multiline));
}

std::string to_native_lines(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string from_native_lines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

std::string native_text(win::HWND hwnd) {
    std::string text;
    if (!hwnd) return text;
    auto length = static_cast<std::size_t>(win::SendMessage(hwnd, win::WM_GETTEXTLENGTH, 0, 0));
    text.resize(length + 1);
    auto copied = static_cast<std::size_t>(
        win::SendMessage(hwnd, win::WM_GETTEXT, length + 1, reinterpret_cast<win::LPARAM>(text.data())));
    text.resize(std::min(copied, length));
    return text;
}

void native_selection(win::HWND hwnd, const EditState& state, std::size_t* first, std::size_t* last) {
    win::DWORD a = 0, b = 0;
    win::SendMessage(hwnd, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&a), reinterpret_cast<win::LPARAM>(&b));
    std::string text = native_text(hwnd);
    *first = character_position(text, std::min(a, b), state.multiline);
    *last = character_position(text, std::max(a, b), state.multiline);
}

void set_native_selection(win::HWND hwnd, const EditState& state, int64_t first, int64_t last) {
    if (!hwnd) return;
    std::string text = native_text(hwnd);
    std::size_t end = text.size();
    if (first < 0) first = 0;
    std::size_t a = byte_offset(text, static_cast<std::size_t>(first), state.multiline);
    std::size_t b = last < 0 ? end : byte_offset(text, static_cast<std::size_t>(last), state.multiline);
    win::SendMessage(hwnd, win::EM_SETSELEX, a, static_cast<win::LPARAM>(b));
}

bool set_native_text(win::HWND hwnd, EditState& state, std::string_view text) {
    std::string copy(text);
    bool held = state.setting_text;
    state.setting_text = true;
    const bool taken = win::SetWindowText(hwnd, copy.c_str()) != 0;
    state.setting_text = held;
    return taken;
}

std::size_t room(win::HWND hwnd, const EditState& state) {
    if (state.maxlen <= 0) return unlimited;
    std::size_t first = 0, last = 0;
    native_selection(hwnd, state, &first, &last);
    std::size_t used = count_characters(native_text(hwnd), state.multiline) - (last - first);
    auto limit = static_cast<std::size_t>(state.maxlen);
    return limit > used ? limit - used : 0;
}

win::LRESULT paste(win::HWND hwnd, EditState& state, win::WNDPROC native) {
    if (!state.editable) return 0;
    if (state.maxlen <= 0) return call(native, hwnd, win::WM_PASTE, 0, 0);
    std::string inserted = as_inserted(clipboard_text(hwnd), state.multiline);
    if (inserted.empty()) return 0;
    std::size_t space = room(hwnd, state);
    if (count_characters(inserted, state.multiline) <= space) return call(native, hwnd, win::WM_PASTE, 0, 0);
    std::string part(first_characters(inserted, space, state.multiline));
    if (part.empty()) {
        win::MessageBeep(0);
        return 0;
    }
    // The user's paste, cut to what fits: the native window reports it as a change.
    call(native, hwnd, win::EM_REPLACESEL, 1, reinterpret_cast<win::LPARAM>(part.c_str()));
    return 0;
}

uiStatus replace(yvContext* context, uiView* view, EditState& state, int32_t first, int32_t last,
                 const uiString* text) {
    win::HWND hwnd = view->native_window;
    if (!hwnd) return uiMissing;
    std::string present = native_text(hwnd);
    std::size_t count = count_characters(present, state.multiline);
    if (first < 0 || last < first || static_cast<std::size_t>(last) > count) return uiMissing;
    std::string given = text ? layer_text(context, string_view_of(*text), text->charset) : std::string();
    std::string inserted = as_inserted(given, state.multiline);
    std::size_t after = count - static_cast<std::size_t>(last - first) + count_characters(inserted, state.multiline);
    if (state.maxlen > 0 && after > static_cast<std::size_t>(state.maxlen)) return uiMissing;
    std::size_t a = byte_offset(present, static_cast<std::size_t>(first), state.multiline);
    std::size_t b = byte_offset(present, static_cast<std::size_t>(last), state.multiline);
    std::string result = present.substr(0, a) + inserted + present.substr(b);
    set_native_text(hwnd, state, result);
    std::size_t caret = a + inserted.size();
    win::SendMessage(hwnd, win::EM_SETSELEX, caret, static_cast<win::LPARAM>(caret));
    return uiOk;
}

bool edit_message(uiView* view, EditState& state, win::WNDPROC native, win::HWND hwnd, win::UINT message,
                  win::WPARAM wparam, win::LPARAM lparam, win::LRESULT* result) {
    switch (message) {
        case win::WM_CHAR:
        case win::WM_KEYDOWN:
            if (!state.replaying) return false;
            *result = call(native, hwnd, message, wparam, lparam);
            return true;
        case win::WM_PASTE:
            *result = view->eventmode == uiEventModeCallback ? 0 : paste(hwnd, state, native);
            return true;
        case win::WM_COPY:
            if (!state.secure) return false;
            *result = 0;
            return true;
        case win::WM_CUT:
        case win::WM_CLEAR: {
            if (message == win::WM_CUT && state.secure) {
                *result = 0;
                return true;
            }
            // The native window deletes the selection with a Backspace that it sends itself: that goes
            // straight on, never through the key handling (which would take it for the previous key's).
            const bool held = state.replaying;
            state.replaying = true;
            *result = call(native, hwnd, message, wparam, lparam);
            state.replaying = held;
            return true;
        }
        case win::WM_MOUSEACTIVATE:
            state.clicked = true;
            return false;
        case win::WM_KEYUP:
            *result = call(native, hwnd, message, wparam, lparam);
            if (view->eventmode != uiEventModeCallback) selection_changed(view->context, view, state);
            return true;
        case win::WM_LBUTTONUP: {
            // The pointer's own handling first, then the edit commands follow the selection made.
            uint16_t not_handled = 1;
            *result = _UIVWZDEFWNDPROC(view, hwnd, message, wparam, lparam, &not_handled);
            if (!win::IsWindow(hwnd)) return true;
            if (not_handled) *result = call(native, hwnd, message, wparam, lparam);
            if (view->eventmode != uiEventModeCallback) selection_changed(view->context, view, state);
            return true;
        }
        default:
            return false;
    }
}

bool edit_event(yvContext* context, uiView* view, EditState& state, win::WNDPROC native, uiEvent* event) {
    win::HWND hwnd = view->native_window;
    switch (event->op) {
        case uiOpKey:
            if (!hwnd) return false;
            replay_key(view, state, native, event);
            selection_changed(context, view, state);
            return true;
        case uiOpFocusIn:
            if (hwnd) take_focus(context, view, state);
            _UIEZCALLVWINSTANCE(context, event, view);
            return true;
        case uiOpFocusOut:
            if (hwnd && (view->flags & view_flag::mapped)) lose_focus(context, view, state);
            _UIEZCALLVWINSTANCE(context, event, view);
            return true;
        case uiOpViewActivated:
            if (window_of(view) && window_of(view)->focus_owner == view) {
                selection_changed(context, view, state);
                if (state.editable && view->eventmode != uiEventModeCallback)
                    _UITGTA(context, view);
                else
                    _UITGRE(context, window_of(view));
            }
            return true;
        case uiOpCut:
        case uiOpClear:
        case uiOpPaste: {
            if (!hwnd) return true;
            // A text edit is given Paste and Clear even when read-only: its native control refuses them.
            const bool changes = state.editable && view->eventmode != uiEventModeCallback;
            const bool refused = !changes && (event->op == uiOpCut || (event->op == uiOpClear && !state.multiline));
            if (refused) return true;
            const win::UINT message = event->op == uiOpCut     ? win::WM_CUT
                                      : event->op == uiOpClear ? win::WM_CLEAR
                                                               : win::WM_PASTE;
            win::SendMessage(hwnd, message, 0, 0);
            // The selection changed with the text: Cut, Copy and Clear follow it.
            constexpr uint16_t refresh_cut_copy_clear = 0x40;
            menus::edit_commands_changed(context, window_of(view), refresh_cut_copy_clear);
            return true;
        }
        case uiOpCopy:
            if (!hwnd) return true;
            win::SendMessage(hwnd, win::WM_COPY, 0, 0);
            // A field that can change stays its window's edit target.
            if (!state.multiline && state.editable && view->eventmode != uiEventModeCallback) _UITGTA(context, view);
            return true;
        case uiOpConvertSelection:
            if (hwnd) export_selection(context, hwnd, state, static_cast<const uiString*>(event->data.request.record));
            return true;
        case uiOpControlNotice3: {
            // The selection's text for a selection request; a secure field gives none.
            if (!hwnd || state.secure) return true;
            std::string piece = selected_text(context, hwnd, state);
            _UITXSRP(context, piece.c_str(), default_charset(context), static_cast<int32_t>(piece.size()));
            return true;
        }
        case uiOpSelectionFormats: {
            if (state.secure) return true;
            uiString format{};
            string_from_literal(&format, text_format);
            _UISEFRP(context, &format, 1);
            return true;
        }
        case uiOpRequestFirst: {
            auto* request = static_cast<uiQaFieldRequest*>(event->data.request.record);
            if (!request || request->mask != uiRqQaField || !hwnd) return false;
            event->data.request.answered = static_cast<uint16_t>(answer_query(context, view, state, request));
            return true;
        }
        default:
            return false;
    }
}

void edit_command(yvContext* context, uiView* view, EditState& state, intptr_t lparam) {
    // The notification code is the high word of lParam.
    if (win::HIWORD(static_cast<win::DWORD>(lparam)) != win::EN_CHANGE || state.setting_text || !state.change_op)
        return;
    uiEvent event{};
    event.op = state.change_op;
    native::post_first(context, view, event);
}

void font_metrics(win::HWND hwnd, int* average_width, int* line_height, int* maximum_width) {
    win::TEXTMETRIC metrics{};
    win::HDC dc = win::GetDC(hwnd);
    if (dc) {
        auto font = static_cast<win::HFONT>(win::SendMessage(hwnd, win::WM_GETFONT, 0, 0));
        win::HGDIOBJ old = font ? win::SelectObject(dc, font) : 0;
        win::GetTextMetrics(dc, &metrics);
        if (old) win::SelectObject(dc, old);
        win::ReleaseDC(hwnd, dc);
    }
    if (average_width) *average_width = std::max(1, metrics.tmAveCharWidth);
    if (line_height) *line_height = std::max(1, metrics.tmHeight + metrics.tmExternalLeading);
    if (maximum_width) *maximum_width = std::max(1, metrics.tmMaxCharWidth);
}

int16_t format_baseline(const uiView* view) {
    win::RECT format{};
    win::SendMessage(view->native_window, win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&format));
    const int ascent = controls::native_text_metrics(view->native_window).tmAscent;
    return static_cast<int16_t>(std::min<int>(format.top + ascent, format.bottom) + controls::border_of(view));
}

void apply_read_only(const uiView* view, const EditState& state) {
    if (!view->native_window) return;
    bool read_only = !state.editable || view->eventmode == uiEventModeCallback;
    win::SendMessage(view->native_window, win::EM_SETREADONLY, read_only ? 1 : 0, 0);
    if (view->context) selection_changed(view->context, const_cast<uiView*>(view), state);
}

}  // namespace viewkit::fields
