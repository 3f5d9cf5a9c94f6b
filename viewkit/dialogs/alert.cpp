// Alerts: the toolkit's own message box. One native pop-up of the class "vkitAlert" with up to three push
// buttons, laid out and painted here so that colours, direction and labels follow the application. A run
// blocks in a loop of its own; a show answers later with a window-system event.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/messages.h>
#include <platform/window/styles.h>

#include "../core/app.h"
#include "../core/codes.h"
#include "../core/messages.h"
#include "../core/objects.h"
#include "../core/strings.h"
#include "../text/internal.h"
#include "../views/internal.h"
#include "../windows/window_internal.h"

using namespace viewkit;

namespace {

// The alert's life cycle. Attributes can be set, and a run or a show started, only while it is
// idle; build leaves the state alone, its caller sets the new one after success, and finish leads
// back to idle.
constexpr uint16_t idle = 1, shown_modeless = 2, running = 3;
// Private messages to the alert window: move_focus carries a step of -1 or 1 in wparam, focus_is
// the handle of the button that has just taken the focus.
constexpr win::UINT move_focus = win::WM_USER + 25;
constexpr win::UINT focus_is = win::WM_USER + 26;
constexpr const char* alert_class = "vkitAlert";
// The order yes, no, cancel is the index order of labels, mnemonics and table too. Each value
// serves as a bit of the button mask, as the control id and as the reported answer.
constexpr uint16_t ids[3] = {uiAlertYes, uiAlertNo, uiAlertCancel};

}  // namespace

// The alert outlives its native window: the attributes stay from one run or show to the next,
// while the handles and measures are filled by build and the handles cleared by forget_window.
struct uiAlert {
    bool use3d = false;
    uint16_t icon = uiAlertExclamation;
    uint16_t modality = uiAlertApplicationModal;
    uint16_t buttons = 7;
    // Compared with the ids of the built buttons; when none matches, the focus starts on the last
    // button.
    uint16_t default_button = 0;
    std::string title, message;  // in the application's set
    std::string labels[3];       // yes, no, cancel, with the mnemonic marker
    std::string shown_message;   // the message in the window layer's form, while the alert is built
    int32_t fgcolor = 0, bgcolor = 0;
    win::COLORREF fg_rgb = 0, bg_rgb = 0;
    // The id answered during a run. It stays 0 when the run ends without an answer, for instance
    // because the alert was hidden.
    uint16_t pressed = 0;
    uint16_t state = idle;
    win::HWND hwnd = 0;
    yvContext* context = nullptr;
    // Indexes created, not table, so it stays below count whenever there are buttons.
    uint16_t focus_index = 0;
    uint16_t count = 0;
    // Packed in order of creation, which is the order the focus moves in. With only yes and
    // cancel, created holds {yes, cancel, 0} while table holds {yes, 0, cancel}.
    win::HWND created[3] = {};
    uint32_t mnemonics[3] = {};  // of yes, no and cancel, lower case
    win::HWND table[3] = {};     // the buttons by yes, no, cancel
    // Worked out by build in pixels; painting relies on them, so the text has to be drawn with the
    // font and the break flags it was measured with.
    int text_height = 0, content_width = 0, width = 0, height = 0, icon_top = 0, button_top = 0;
    // 2 mirrors the icon, the text area and the buttons; other values lay out left to right.
    uint16_t direction = 1;
    // True until run_loop has returned, which is later than the moment finish sets the state back
    // to idle. Within that span the alert must not be freed.
    bool loop_running = false;
    bool destroy_pending = false;  // destroyed from inside its own run: freed when the run returns
};

namespace {

// An entry lives from just after the window's creation until forget_window. Messages outside that
// span find no alert and get the default treatment.
std::map<win::HWND, uiAlert*>& alerts_by_window() {
    static std::map<win::HWND, uiAlert*> table;
    return table;
}
// The procedure the native button class had before button_proc replaced it, kept from the first
// button built and used for them all.
win::WNDPROC button_procedure = nullptr;

uiAlert* alert_of(win::HWND hwnd) {
    auto& table = alerts_by_window();
    auto found = table.find(hwnd);
    return found == table.end() ? nullptr : found->second;
}

// Folds ASCII only; higher codes come back unchanged, which also keeps tolower within its valid
// range.
uint32_t lower(uint32_t c) {
    return c < 128 ? static_cast<uint32_t>(std::tolower(static_cast<int>(c))) : c;
}

/// The lower case of a single-byte character of the set.
uint32_t lower(const lang::Charset* set, unsigned char c) {
    // Without a single-byte set a high byte may be just a part of a character, so only ASCII is
    // folded then.
    if (c < 0x80 || !set || !set->single_byte()) return lower(c);
    const char one = static_cast<char>(c);
    const std::string folded = set->to_lower(std::string_view(&one, 1));
    // A folding that does not fit in one byte is dropped, since mnemonics are compared as single
    // codes.
    return folded.size() == 1 ? static_cast<unsigned char>(folded[0]) : c;
}

/// The character after the first single '&', 0 for none.
uint32_t mnemonic_of(const std::string& label, const lang::Charset* set) {
    // The loop ends before the last byte, so a trailing '&' marks nothing. "A&&B&C" skips the
    // doubled marker and gives 'c'.
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return lower(set, static_cast<unsigned char>(label[i + 1]));
    }
    return 0;
}

/// Every single '&' dropped; a doubled one leaves one.
std::string stripped(const std::string& label) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        // Steps over the first '&' of a marker and copies whatever follows it, so "A&&B&C" becomes
        // "A&BC". A single '&' at the very end is dropped by the other branch.
        if (label[i] == '&' && i + 1 < label.size())
            ++i;
        else if (label[i] == '&')
            continue;
        out += label[i];
    }
    return out;
}

/// The length of the character at `pos` in the application's language.
std::size_t character_at(const lang::Charset* set, const std::string& text, std::size_t pos) {
    // The result is at least 1, so a loop stepping by it advances, and it is cut to the bytes
    // left, so a character truncated at the end does not lead past the text.
    const std::size_t n = set ? set->char_length(text, pos) : 1;
    return n ? std::min(n, text.size() - pos) : 1;
}

/// A plain label with its mnemonic marked: a "(X)" group takes it, else the first single-byte character
/// that the other two buttons do not use, else the first character. In a multibyte language a label that
/// begins with a multibyte character and has no free single-byte one stays without a marker.
std::string prepare_label(const std::string& plain, const uint32_t mnemonics[3], int self, const lang::Charset* set) {
    if (plain.empty()) return {};
    std::vector<std::size_t> starts;
    // Collects where each character begins, so that the marker goes in between characters and
    // never into the middle of a multibyte one.
    for (std::size_t pos = 0; pos < plain.size(); pos += character_at(set, plain, pos)) starts.push_back(pos);
    auto single = [&](std::size_t k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : plain.size();
        return end - starts[k] == 1;
    };
    auto is = [&](std::size_t k, char c) { return single(k) && plain[starts[k]] == c; };
    // "Ja(J)" becomes "Ja(&J)". This form wins even if another button already uses the letter.
    for (std::size_t k = 0; k + 2 < starts.size(); ++k)
        if (is(k, '(') && single(k + 1) && is(k + 2, ')'))
            return plain.substr(0, starts[k + 1]) + "&" + plain.substr(starts[k + 1]);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const auto c = static_cast<unsigned char>(plain[starts[k]]);
        // A '&' cannot be a mnemonic, because a marker before it would read as a doubled, literal
        // one.
        if (!single(k) || c == '&') continue;
        bool taken = false;
        // The button's own entry still holds the mnemonic of its former label and must not block
        // the new one. If another button uses 'n', "No" becomes "N&o".
        for (int other = 0; other < 3; ++other)
            if (other != self && mnemonics[other] == lower(set, c)) taken = true;
        if (!taken) return plain.substr(0, starts[k]) + "&" + plain.substr(starts[k]);
    }
    if (set && !set->single_byte() && !single(0)) return plain;
    // Each candidate is taken, so the mnemonic is shared; button_proc then moves the focus between
    // the matching buttons instead of pressing one.
    return "&" + plain;
}

/// The set of the application's language, whose characters the labels' mnemonics step by.
const lang::Charset* language_set(yvContext* context) {
    return text::charset_of(context, 0);
}

win::COLORREF system_background(bool use3d) {
    return win::GetSysColor(use3d ? win::COLOR_BTNFACE : win::COLOR_WINDOW);
}

// Returns cell 0 when there is no colormap or the allocation fails, so a caller cannot tell that
// from a real cell 0.
int32_t allocate_cell(yvContext* context, win::COLORREF rgb) {
    uiColorDesc colour{};
    colour.mask = uiCdRgb;
    // 257 spreads 8 bits over the full 16-bit range: 0 stays 0, 128 becomes 0x8080 and 255 becomes
    // 0xFFFF.
    colour.red = static_cast<uint16_t>(win::GetRValue(rgb) * 257);
    colour.green = static_cast<uint16_t>(win::GetGValue(rgb) * 257);
    colour.blue = static_cast<uint16_t>(win::GetBValue(rgb) * 257);
    colour.index = -1;
    int32_t cell = 0;
    uiColormap* colormap = _UIWSDP(context);
    if (colormap && _UICOAD(context, colormap, &colour, &cell) == uiOk) return cell;
    return 0;
}

// Leaves *rgb untouched on failure.
uiStatus rgb_of_cell(yvContext* context, int32_t cell, win::COLORREF* rgb) {
    uiColormap* colormap = _UIWSDP(context);
    if (!colormap) return uiFailed;
    uiColorDesc colour{};
    colour.mask = uiCdRgb;
    if (uiStatus status = _UICOFI(context, colormap, cell, &colour)) return status;
    // Undoes the scaling by 257: 0x8080 gives 0x8081 >> 8 = 0x80. 0xFFFF needs its own case, since
    // 0x10000 >> 8 is 256 and would wrap to 0 in a byte.
    auto component = [](uint16_t v) { return static_cast<uint8_t>(v == 0xFFFF ? 255 : (v + 1) >> 8); };
    *rgb = win::RGB(component(colour.red), component(colour.green), component(colour.blue));
    return uiOk;
}

// An empty string may come without a text pointer; a nonzero length needs one, and -1 is the only
// negative length accepted.
uiStatus readable(const uiString& s) {
    return (s.length != 0 && !s.text) || s.length < -1 ? uiFailed : uiOk;
}

// Stores the attributes named in the mask. The labels are prepared in local copies and the strings
// checked first, so an unreadable string leaves the alert as it was.
uiStatus apply(yvContext* context, uiAlert* alert, const uiAlAttrs& a) {
    const uiString* given[3] = {&a.yeslabel, &a.nolabel, &a.cancellabel};
    const uint32_t bits[3] = {uiAlYesLabel, uiAlNoLabel, uiAlCancelLabel};
    std::string labels[3];
    uint32_t mnemonics[3];
    // A working copy, so that labels given together avoid each other's mnemonics: on a new alert,
    // yes "Save" becomes "&Save" and no "Skip" then becomes "S&kip".
    std::copy(alert->mnemonics, alert->mnemonics + 3, mnemonics);
    for (int i = 0; i < 3; ++i) {
        labels[i] = alert->labels[i];
        if (!(a.mask & bits[i])) continue;
        if (readable(*given[i])) return uiFailed;
        labels[i] = prepare_label(std::string(string_view_of(*given[i])), mnemonics, i, language_set(context));
        if (!labels[i].empty()) mnemonics[i] = mnemonic_of(labels[i], language_set(context));
    }
    if ((a.mask & uiAlMessage) && readable(a.message)) return uiFailed;
    if ((a.mask & uiAlTitle) && readable(a.title)) return uiFailed;
    for (int i = 0; i < 3; ++i) {
        alert->labels[i] = labels[i];
        alert->mnemonics[i] = mnemonics[i];
    }
    if (a.mask & uiAlButtons) alert->buttons = a.buttons & 7;
    if (a.mask & uiAlDefaultButton) alert->default_button = a.defaultbutton;
    if (a.mask & uiAlIcon) alert->icon = a.icon;
    if (a.mask & uiAlMessage) alert->message = std::string(string_view_of(a.message));
    if (a.mask & uiAlModality) alert->modality = a.modality;
    if (a.mask & uiAlTitle) alert->title = std::string(string_view_of(a.title));
    if (a.mask & uiAlFgColor) {
        alert->fgcolor = a.fgcolor;
        if (uiStatus status = rgb_of_cell(context, a.fgcolor, &alert->fg_rgb)) return status;
    }
    if (a.mask & uiAlUse3d) {
        alert->use3d = a.use3d != 0;
        // The background follows the 3D setting only if the same call names no background of its
        // own; an explicit colour wins whatever the setting.
        if (!(a.mask & uiAlBgColor)) {
            alert->bg_rgb = system_background(alert->use3d);
            alert->bgcolor = allocate_cell(context, alert->bg_rgb);
        }
    }
    if (a.mask & uiAlBgColor) {
        alert->bgcolor = a.bgcolor;
        if (uiStatus status = rgb_of_cell(context, a.bgcolor, &alert->bg_rgb)) return status;
    }
    if (a.mask & uiAlDirection) alert->direction = a.direction;
    return uiOk;
}

/// What Close and Escape answer; 0 when they are ignored.
uint16_t close_answer(const uiAlert* alert) {
    // Cancel is the natural answer if it is there. With yes and no alone neither can be assumed,
    // so the user has to choose; a lone button answers for itself.
    if (alert->buttons & uiAlertCancel) return uiAlertCancel;
    if ((alert->buttons & uiAlertYes) && (alert->buttons & uiAlertNo)) return 0;
    if (alert->buttons & uiAlertYes) return uiAlertYes;
    return uiAlertNo;
}

/// Right-to-left text: the application supports it and the alert reads right to left.
bool reads_right_to_left(const uiAlert* alert) {
    // This governs the alignment of the text only. The mirrored placement of icon, text area and
    // buttons goes by direction alone.
    return alert->direction == 2 && right_to_left_support(app_of(alert->context));
}

void forget_window(uiAlert* alert) {
    if (!alert->hwnd) return;
    win::HWND hwnd = alert->hwnd;
    // The handle and the table entry go before DestroyWindow, because destruction sends messages
    // to the alert and its buttons. These then find no alert and go to the default procedures, and
    // a nested call returns at the check above. The buttons are children and are destroyed along
    // with the window.
    alert->hwnd = 0;
    alerts_by_window().erase(hwnd);
    win::DestroyWindow(hwnd);
    alert->count = 0;
    std::fill(std::begin(alert->created), std::end(alert->created), win::HWND{0});
    std::fill(std::begin(alert->table), std::end(alert->table), win::HWND{0});
}

/// Takes the window down and gives the application its windows back; ends a modal run's loop.
void finish(uiAlert* alert) {
    // Read before the state is reset, as it decides below whether there is a loop to end.
    const bool was_running = alert->state == running;
    forget_window(alert);
    alert->state = idle;
    App* app = app_of(alert->context);
    enable_after_modal(alert->context, true);
    // The loop is named by the alert pointer that was given to run_loop; it is woken so that it
    // does not go on waiting for the next message.
    if (was_running && alert->loop_running) {
        stop_loops_to(alert->context, alert);
        wake_loop(alert->context);
    }
    (void)app;
}

// Commands in the idle state are ignored, so a click that arrives while the alert is still being
// built, or after it was answered, has no effect.
void answer(uiAlert* alert, uint16_t id) {
    if (alert->state == shown_modeless) {
        uiEvent event{};
        event.op = uiOpAlertAnswered;
        event.target = alert;
        event.data.command.item = id;
        // A modeless answer travels as an event that holds the alert's pointer and the button's
        // id; the window is taken down right after it is queued.
        post_event(alert->context, queue_first, event);
        finish(alert);
    } else if (alert->state == running) {
        // Stored before finish ends the loop, since _UIALRU reads it once run_loop returns.
        alert->pressed = id;
        finish(alert);
    }
}

// Flashes the button as pushed, then sends the command a real click would send. The answer takes
// the window down within that last call, so callers return at once and do not pass the key on to a
// button that may be gone.
void press(win::HWND button, uiAlert* alert, uint16_t id) {
    win::SendMessage(button, win::BM_SETSTATE, 1, 0);
    win::SendMessage(button, win::BM_SETSTATE, 0, 0);
    win::SendMessage(alert->hwnd, win::WM_COMMAND, id, static_cast<win::LPARAM>(button));
}

// Replaces the procedure of each button and does the keyboard work a dialog would do. The alert is
// found through the parent window; whatever is not answered here goes on to the button's own
// procedure.
win::LRESULT button_proc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    win::HWND parent = win::GetParent(hwnd);
    uiAlert* alert = alert_of(parent);
    if (!alert) return win::CallWindowProc(button_procedure, hwnd, message, wparam, lparam);
    const uint16_t id = static_cast<uint16_t>(win::GetDlgCtrlID(hwnd));
    switch (message) {
        case win::WM_KEYDOWN:
            switch (wparam) {
                case win::VK_TAB:
                    // A negative key state means Shift is held, which turns Tab backwards. The
                    // move is posted, so the focus changes only after this key message is done.
                    win::PostMessage(parent, move_focus, (win::GetKeyState(win::VK_SHIFT) < 0) ? -1 : 1, 0);
                    return 0;
                case win::VK_LEFT:
                case win::VK_UP:
                    win::PostMessage(parent, move_focus, static_cast<win::WPARAM>(-1), 0);
                    return 0;
                case win::VK_RIGHT:
                case win::VK_DOWN:
                    win::PostMessage(parent, move_focus, 1, 0);
                    return 0;
                case win::VK_RETURN:
                    press(hwnd, alert, id);
                    return 0;
                case win::VK_ESCAPE:
                    // The zero high word of wparam makes this look like a click. When closing is
                    // ignored, the key goes on to the button instead.
                    if (uint16_t close = close_answer(alert)) {
                        win::SendMessage(parent, win::WM_COMMAND, close, 0);
                        return 0;
                    }
                    break;
                case win::VK_F1: {
                    App* app = app_of(alert->context);
                    // The help event is sent only if the application has a callback for it; in
                    // either case the button still sees the key.
                    if (app && app->ws_callback) {
                        uiEvent event{};
                        event.op = uiOpHelpUnhandled;
                        _UIEDWS(alert->context, &event);
                    }
                    break;
                }
                default:
                    break;
            }
            break;
        case win::WM_CHAR:
        case win::WM_SYSCHAR: {
            // These keys also arrive as characters after their key-down. They are no mnemonics:
            // the space bar is the button's own push key, and the others were dealt with above.
            if (wparam == ' ' || wparam == '\r' || wparam == '\t' || wparam == 27) break;
            // The typed character in the application's set, its case folded as the labels' mnemonics are.
            const lang::Charset* set = language_set(alert->context);
            uint32_t c = set ? code_in_set(*set, static_cast<uint32_t>(wparam)) : lower(static_cast<uint32_t>(wparam));
            // A character that the set lacks or that needs more than one byte becomes 0, and the
            // search below skips buttons whose mnemonic is 0.
            if (set) c = c && c < 0x100 ? lower(set, static_cast<unsigned char>(c)) : 0;
            int matches = 0, first = -1, second = -1;
            for (int i = 0; i < 3; ++i)
                if (alert->table[i] && alert->mnemonics[i] && alert->mnemonics[i] == c) {
                    (matches == 0 ? first : second) = i;
                    ++matches;
                }
            if (matches == 1) {
                press(alert->table[first], alert, ids[first]);
                return 0;
            }
            // Two of three buttons share the key and one of them has the focus, so the other gets
            // it directly. If yes and cancel share it, a plain step from yes would land on no.
            if (matches == 2 && alert->count == 3 && (alert->table[first] == hwnd || alert->table[second] == hwnd)) {
                win::SetFocus(alert->table[first] == hwnd ? alert->table[second] : alert->table[first]);
                return 0;
            }
            // Otherwise the focus just moves on by one: with two buttons it alternates, with three
            // equal mnemonics it goes round.
            if (matches >= 2) {
                win::PostMessage(parent, move_focus, 1, 0);
                return 0;
            }
            break;
        }
        case win::WM_SETFOCUS:
            // Keeps the alert's focus_index right when the focus comes by mouse or from the
            // system, so that the next Tab steps from the proper button. The default frame follows
            // the focus here and is dropped again when the focus leaves.
            win::SendMessage(parent, focus_is, hwnd, 0);
            win::SendMessage(hwnd, win::BM_SETSTYLE, win::BS_DEFPUSHBUTTON, 1);
            break;
        case win::WM_KILLFOCUS:
            win::SendMessage(hwnd, win::BM_SETSTYLE, win::BS_PUSHBUTTON, 1);
            break;
        default:
            break;
    }
    return win::CallWindowProc(button_procedure, hwnd, message, wparam, lparam);
}

// Clicks, mnemonics, Return, Escape and the close box all come together in WM_COMMAND here, which
// passes the id to answer.
win::LRESULT alert_proc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    uiAlert* alert = alert_of(hwnd);
    // Messages sent during CreateWindowEx arrive before build has entered the window in the table.
    if (!alert) return win::DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
        case win::WM_PAINT: {
            win::PAINTSTRUCT paint{};
            win::HDC dc = win::BeginPaint(hwnd, &paint);
            const bool rtl = alert->direction == 2;
            static const win::WORD icons[] = {win::IDI_HAND, win::IDI_EXCLAMATION, win::IDI_ASTERISK};
            // Icon numbers 1 to 3 select from the table by number - 1; any other value draws no
            // icon.
            if (alert->icon >= 1 && alert->icon <= 3) {
                win::HICON icon = win::LoadIcon(0, win::MAKEINTRESOURCE(icons[alert->icon - 1]));
                int x = rtl ? alert->width - win::GetSystemMetrics(win::SM_CXICON) - 20 : 20;
                win::DrawIcon(dc, x, alert->icon_top, icon);
            }
            // Leaves 80 pixels on the icon's side and 20 on the other. For a content width of 300
            // and a window width of 400 the text spans 80 to 380, or 20 to 320 when mirrored.
            win::RECT text{rtl ? alert->width - alert->content_width - 80 : 80, 20,
                           rtl ? alert->width - 80 : alert->content_width + 80, alert->text_height + 20};
            win::SetTextColor(dc, alert->fg_rgb);
            win::SetBkColor(dc, alert->bg_rgb);
            win::HGDIOBJ old = win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
            win::DrawText(dc, alert->shown_message.c_str(), static_cast<int>(alert->shown_message.size()), &text,
                          win::DT_NOPREFIX | win::DT_NOCLIP | win::DT_WORDBREAK |
                              (reads_right_to_left(alert) ? win::DT_RIGHT : 0));
            win::SelectObject(dc, old);
            win::EndPaint(hwnd, &paint);
            return 0;
        }
        case win::WM_ERASEBKGND: {
            win::RECT all{};
            win::GetClientRect(hwnd, &all);
            win::HBRUSH brush = win::CreateSolidBrush(alert->bg_rgb);
            win::FillRect(static_cast<win::HDC>(wparam), &all, brush);
            win::DeleteObject(brush);
            // Tells the system that the background is done; painting uses the same colour behind
            // the text.
            return 1;
        }
        case win::WM_CLOSE:
            // Returning 0 in both cases keeps the message from DefWindowProc, which would destroy
            // the window without an answer.
            if (uint16_t close = close_answer(alert)) win::SendMessage(hwnd, win::WM_COMMAND, close, 0);
            return 0;
        case win::WM_COMMAND:
            // A high word of 0 is the click notification; other notifications of the buttons are
            // ignored.
            if (win::HIWORD(wparam) == 0) answer(alert, win::LOWORD(wparam));
            return 0;
        case move_focus: {
            if (alert->count == 0) return 0;
            // The step was sent as an unsigned wparam, so it is turned back into a signed number
            // first. With three buttons, 2 + 1 wraps to 0 and 0 - 1 wraps to 2.
            int index = alert->focus_index + static_cast<int>(static_cast<intptr_t>(wparam));
            if (index < 0) index = alert->count - 1;
            if (index >= alert->count) index = 0;
            alert->focus_index = static_cast<uint16_t>(index);
            win::SetFocus(alert->created[index]);
            return 0;
        }
        case focus_is:
            for (uint16_t i = 0; i < alert->count; ++i)
                if (alert->created[i] == static_cast<win::HWND>(wparam)) alert->focus_index = i;
            return 0;
        case win::WM_SETFOCUS:
            // The alert window has no use for the keyboard itself, so it hands the focus to the
            // button that had it last.
            if (alert->count) win::SetFocus(alert->created[alert->focus_index]);
            return 0;
        default:
            break;
    }
    return win::DefWindowProc(hwnd, message, wparam, lparam);
}

bool register_class() {
    win::WNDCLASS existing{};
    // The class outlives the single alert, so only the first build registers it and later ones
    // find it here.
    if (win::GetClassInfo(0, alert_class, &existing)) return true;
    win::WNDCLASS wc{};
    wc.style = win::CS_SAVEBITS | win::CS_GLOBALCLASS;
    wc.lpfnWndProc = alert_proc;
    wc.cbWndExtra = 30;
    wc.hCursor = win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_ARROW));
    wc.lpszClassName = alert_class;
    return win::RegisterClass(&wc) != 0;
}

/// The longest word of the message by characters of its set (the first of equal ones); words end at
/// blanks and line feeds.
std::string longest_word(const lang::Charset& charset, std::string_view text) {
    std::string_view best;
    std::size_t best_chars = 0, start = 0, chars = 0, pos = 0;
    auto word_ends = [&](std::size_t end) {
        // The strict comparison keeps the first of equally long words. Length counts characters
        // rather than bytes, so multibyte words are not favoured.
        if (chars > best_chars) best = text.substr(start, end - start), best_chars = chars;
        chars = 0;
    };
    while (pos < text.size()) {
        const std::size_t length = charset.char_length(text, pos);
        if (text[pos] == ' ' || text[pos] == '\n') {
            word_ends(pos);
            start = pos + length;
        } else {
            ++chars;
        }
        pos += length;
    }
    // The last word has no separator behind it and is closed here; in "Save the document" this is
    // the one that wins.
    word_ends(pos);
    return std::string(best);
}

// Creates, measures, lays out and shows the window for both a run and a show. The alert must be
// idle; on failure no window is left behind and the state is unchanged.
uiStatus build(yvContext* context, uiAlert* alert) {
    App* app = app_of(context);
    if (!app || !register_class()) return uiSystemCallFailed;
    win::HWND owner = 0;
    // Applications with top-level documents have their active window as owner, others the root
    // window; without either the alert has no owner.
    if (app->flags & app_flag::top_level_documents) {
        if (uiWindow* active = active_window(context)) owner = static_cast<win::HWND>(active->native_window);
    } else if (app->root) {
        owner = static_cast<win::HWND>(app->root->native_window);
    }
    // The native windows measure and show the texts in the window layer's form.
    const std::string title = layer_text(context, alert->title);
    std::string shown_labels[3];
    for (int i = 0; i < 3; ++i) shown_labels[i] = layer_text(context, alert->labels[i]);
    // Kept in the alert rather than in a local, because WM_PAINT draws it long after build has
    // returned.
    alert->shown_message = layer_text(context, alert->message);
    // Created hidden and with no size, since the size depends on texts that are measured in this
    // window's own device context.
    win::HWND hwnd =
        win::CreateWindowEx(win::WS_EX_DLGMODALFRAME, alert_class, title.c_str(),
                            win::WS_POPUP | win::WS_CAPTION | win::WS_CLIPCHILDREN, 0, 0, 0, 0, owner, 0, 0, context);
    if (!hwnd) return uiSystemCallFailed;
    alert->hwnd = hwnd;
    // Has to come before the buttons are made, as both window procedures look the alert up here.
    alerts_by_window()[hwnd] = alert;

    win::HDC dc = win::GetDC(hwnd);
    win::HGDIOBJ old = win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
    win::SIZE m{};
    // The "M" is the smallest label size and the unit of the padding; the widest and the tallest
    // label then set one common size for the buttons.
    win::GetTextExtentPoint(dc, "M", 1, &m);
    int label_width = m.cx, label_height = m.cy, n = 0;
    for (int i = 0; i < 3; ++i) {
        if (!(alert->buttons & ids[i])) continue;
        ++n;
        if (shown_labels[i].empty()) continue;
        win::SIZE size{};
        win::GetTextExtentPoint(dc, shown_labels[i].c_str(), static_cast<int>(shown_labels[i].size()), &size);
        label_width = std::max<int>(label_width, size.cx);
        label_height = std::max<int>(label_height, size.cy);
    }
    const int screen_width = win::GetSystemMetrics(win::SM_CXSCREEN);
    const int screen_height = win::GetSystemMetrics(win::SM_CYSCREEN);
    const lang::Charset* charset = text::charset_of(context, 0);
    // The word is found in the application's own set, where the character lengths are right, and
    // only then turned into the form that is measured.
    std::string word = layer_text(context, longest_word(charset ? *charset : lang::utf8(), alert->message));
    win::SIZE word_size{};
    if (!word.empty()) win::GetTextExtentPoint(dc, word.c_str(), static_cast<int>(word.size()) + 1, &word_size);
    // At least 300 pixels, more if the longest word needs it, but with the 100 pixels of margin no
    // wider than the screen. On a screen of 1024 a word of 250 gives 300, one of 1200 gives 924.
    int content = std::max<int>(300, word_size.cx);
    if (content >= screen_width - 100) content = screen_width - 100;
    const int width = content + 100;
    win::RECT measure{0, 0, content, 60};
    // DT_CALCRECT only measures: the text is wrapped at the content width and the return value is
    // its height.
    int text_height =
        win::DrawText(dc, alert->shown_message.c_str(), static_cast<int>(alert->shown_message.size()), &measure,
                      win::DT_CALCRECT | win::DT_WORDBREAK | win::DT_NOCLIP | win::DT_NOPREFIX |
                          (reads_right_to_left(alert) ? win::DT_RIGHT : 0));
    win::SelectObject(dc, old);
    win::ReleaseDC(hwnd, dc);

    // A label height of 16 gives a button height of 28.
    const int button_height = 7 * label_height / 4;
    int button_width = label_width + 2 * m.cx;
    // Caps the width so that the buttons fit side by side, for example at 400 / 3 = 133 for three.
    // Without buttons there is no division by zero.
    button_width = std::min(button_width, n ? width / n : width);
    // With a button height of 28 and a text height of 32 this is the caption plus 70 + 32 + 20 =
    // 122. The buttons start at 80 and end at 108, which leaves half a button height below them.
    const int height = win::GetSystemMetrics(win::SM_CYCAPTION) + 5 * button_height / 2 + text_height + 20;
    alert->content_width = content;
    alert->width = width;
    alert->text_height = text_height;
    alert->height = height;
    alert->icon_top = text_height / 2 + 4;
    alert->button_top = text_height + button_height + 20;
    win::SetWindowPos(hwnd, 0, (screen_width - width) / 2, (screen_height - height) / 2, width, height,
                      win::SWP_NOZORDER | win::SWP_NOREDRAW | win::SWP_NOACTIVATE);

    // Equal gaps between the buttons and at both edges: a width of 400 with three buttons of 100
    // gives a gap of 25 and positions of 25, 150 and 275. Without yes, no moves into the first
    // place.
    const int gap = (width - n * button_width) / (n + 1);
    int left[3] = {gap, (alert->buttons & uiAlertYes) ? 2 * gap + button_width : gap,
                   (button_width + gap) * (n - 1) + gap};
    // Only the positions are swapped. The buttons are still created as yes, no, cancel, so the
    // focus moves in reading direction. With two buttons, the two that exist change places,
    // whichever they are.
    if (alert->direction == 2 && n > 1) {
        if (n == 3)
            std::swap(left[0], left[2]);
        else {
            int present[2], k = 0;
            for (int i = 0; i < 3; ++i)
                if (alert->buttons & ids[i]) present[k++] = i;
            std::swap(left[present[0]], left[present[1]]);
        }
    }
    alert->count = 0;
    std::fill(std::begin(alert->table), std::end(alert->table), win::HWND{0});
    int default_index = -1;
    for (int i = 0; i < 3; ++i) {
        if (!(alert->buttons & ids[i])) continue;
        // Here the default labels get their mnemonics; apply only works them out for labels it is
        // given.
        if (!alert->labels[i].empty()) alert->mnemonics[i] = mnemonic_of(alert->labels[i], language_set(context));
        win::DWORD style = win::WS_CHILD | win::WS_VISIBLE | win::WS_TABSTOP;
        if (alert->default_button == ids[i]) {
            style |= win::BS_DEFPUSHBUTTON;
            default_index = alert->count;
        }
        // For a child window the menu argument is the control id, so a click reports the alert's
        // answer id directly.
        win::HWND button =
            win::CreateWindowEx(0, "button", shown_labels[i].c_str(), style, left[i], alert->button_top, button_width,
                                button_height, hwnd, static_cast<win::HMENU>(ids[i]), 0, nullptr);
        if (!button) {
            // Destroying the alert window takes the buttons created so far with it.
            forget_window(alert);
            return uiSystemCallFailed;
        }
        win::SendMessage(button, win::WM_SETFONT, win::GetStockObject(win::DEFAULT_GUI_FONT), 0);
        alert->created[alert->count++] = button;
        alert->table[i] = button;
        win::WNDPROC replaced = reinterpret_cast<win::WNDPROC>(
            win::SetWindowLong(button, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(button_proc)));
        if (!button_procedure) button_procedure = replaced;
    }
    // Without a matching default button the last one created starts with the focus.
    alert->focus_index =
        static_cast<uint16_t>(default_index >= 0 ? default_index : (alert->count ? alert->count - 1 : 0));
    note_dialog_owner(context);
    // Raised only around ShowWindow, because that call sends its messages before it returns.
    toolkit_showing = true;
    win::ShowWindow(hwnd, win::SW_SHOWNORMAL);
    toolkit_showing = false;
    // Done for a show as well as for a run; finish reverses it with enable_after_modal.
    disable_others(context, nullptr);
    win::SetForegroundWindow(hwnd);
    win::SetActiveWindow(hwnd);
    if (alert->count) win::SetFocus(alert->created[alert->focus_index]);
    return uiOk;
}

uiStatus export_text(yvContext* context, uiString* out, const std::string& text) {
    return client_string_from(context, out, text);
}

}  // namespace

// Fills in the defaults first and applies the attributes on top, so a caller may pass none. If
// they are refused, the half-made alert is freed and null returned.
VIEWKIT_API uiAlert* _UIALC(yvContext* context, uiAlAttrs* attributes) {
    if (!app_of(context)) return nullptr;
    uiAlert* alert = heap_new<uiAlert>(context);
    if (!alert) return nullptr;
    alert->context = context;
    alert->labels[0] = std::string(message_text(Msg::yes));
    alert->labels[1] = std::string(message_text(Msg::no));
    alert->labels[2] = std::string(message_text(Msg::cancel));
    // The default labels' mnemonics count once the labels are laid out.
    alert->fg_rgb = win::GetSysColor(win::COLOR_WINDOWTEXT);
    alert->use3d = (app_of(context)->flags & app_flag::auto_subclass) != 0;
    alert->bg_rgb = system_background(alert->use3d);
    alert->fgcolor = allocate_cell(context, alert->fg_rgb);
    alert->bgcolor = allocate_cell(context, alert->bg_rgb);
    App* app = app_of(context);
    alert->direction = app->layout_order == uiOrderRightToLeft ? 2 : 1;
    if (attributes && apply(context, alert, *attributes) != uiOk) {
        heap_delete(context, alert);
        return nullptr;
    }
    return alert;
}

VIEWKIT_API uiStatus _UIALD(yvContext* context, uiAlert* alert) {
    if (!alert) return uiOk;
    if (alert->state != idle) finish(alert);
    // finish has only asked the loop to stop. _UIALRU is still on the stack and will read the
    // alert, so it does the freeing once the loop has returned.
    if (alert->loop_running)
        alert->destroy_pending = true;
    else
        heap_delete(context, alert);
    return uiOk;
}

VIEWKIT_API uiStatus _UIALS(yvContext* context, uiAlert* alert, uiAlAttrs* attributes) {
    if (!alert || !attributes) return uiMissing;
    if (alert->state != idle) return uiWrongState;
    // Only the low fourteen mask bits can be changed after creation; any higher bit refuses the
    // whole call before something is stored.
    if (attributes->mask & ~0x3FFFu) return uiCreationOnly;
    return apply(context, alert, *attributes);
}

// Fills in the fields named in the mask. The strings are exported copies, to be released with
// _UIALF; they come first because only they can fail.
VIEWKIT_API uiStatus _UIALG(yvContext* context, uiAlert* alert, uiAlAttrs* attributes) {
    if (!alert || !attributes) return uiMissing;
    uiAlAttrs& a = *attributes;
    uint32_t exported = 0;
    auto fail = [&](uiStatus status) {
        // The mask is narrowed to the strings already exported, so that _UIALF releases just these
        // and does not touch fields that were never filled. The caller gets the narrowed mask
        // back.
        a.mask = exported;
        _UIALF(context, &a);
        return status;
    };
    uiString* label_out[3] = {&a.yeslabel, &a.nolabel, &a.cancellabel};
    const uint32_t bits[3] = {uiAlYesLabel, uiAlNoLabel, uiAlCancelLabel};
    const uint32_t wanted = a.mask;
    for (int i = 0; i < 3; ++i) {
        if (!(wanted & bits[i])) continue;
        // The label comes back plain, and is shown so until it is set again.
        alert->labels[i] = stripped(alert->labels[i]);
        if (uiStatus status = export_text(context, label_out[i], alert->labels[i])) return fail(status);
        exported |= bits[i];
    }
    if (wanted & uiAlTitle) {
        if (uiStatus status = export_text(context, &a.title, alert->title)) return fail(status);
        exported |= uiAlTitle;
    }
    if (wanted & uiAlMessage) {
        if (uiStatus status = export_text(context, &a.message, alert->message)) return fail(status);
        exported |= uiAlMessage;
    }
    if (wanted & uiAlIcon) a.icon = alert->icon;
    if (wanted & uiAlModality) a.modality = alert->modality;
    if (wanted & uiAlButtons) a.buttons = alert->buttons;
    if (wanted & uiAlDefaultButton) a.defaultbutton = alert->default_button;
    if (wanted & uiAlFgColor) a.fgcolor = alert->fgcolor;
    if (wanted & uiAlBgColor) a.bgcolor = alert->bgcolor;
    if (wanted & uiAlReserved) a.reserved = 0;
    if (wanted & uiAlDirection) a.direction = alert->direction;
    if (wanted & uiAlUse3d) a.use3d = alert->use3d ? 1 : 0;
    return uiOk;
}

// Goes by the mask alone, so it must name only strings that were really exported. The mask itself
// is not cleared.
VIEWKIT_API void _UIALF(yvContext* context, uiAlAttrs* attributes) {
    if (!attributes) return;
    if (attributes->mask & uiAlYesLabel) _UIZUTSTRINGFREECLIENT(context, &attributes->yeslabel);
    if (attributes->mask & uiAlNoLabel) _UIZUTSTRINGFREECLIENT(context, &attributes->nolabel);
    if (attributes->mask & uiAlCancelLabel) _UIZUTSTRINGFREECLIENT(context, &attributes->cancellabel);
    if (attributes->mask & uiAlMessage) _UIZUTSTRINGFREECLIENT(context, &attributes->message);
    if (attributes->mask & uiAlTitle) _UIZUTSTRINGFREECLIENT(context, &attributes->title);
}

VIEWKIT_API uint32_t _UIALU(yvContext*, uiAlAttrs* attributes) {
    if (!attributes) return 0;
    // Drops bit 0x0800 and everything above 0x3FFF: a mask of 0x3FFF comes back as 0x37FF.
    attributes->mask &= 0x37FFu;
    return attributes->mask;
}

// Blocks until the alert is answered, hidden or destroyed, or until the loop ends for another
// reason.
VIEWKIT_API uiStatus _UIALRU(yvContext* context, uiAlert* alert, uint16_t* button) {
    App* app = app_of(context);
    if (!alert || !app) return uiMissing;
    if (alert->state != idle) return uiWrongState;
    // Checked before build, so that there is no window to take down on refusal.
    if (app->modal_depth >= modal_stack_capacity) return uiModalStackFull;
    // A run never reports an earlier run's answer.
    alert->pressed = 0;
    if (uiStatus status = build(context, alert)) return status;
    alert->state = running;
    alert->loop_running = true;
    uiStatus status = run_loop(context, alert, true);
    alert->loop_running = false;
    // Still running here means that the loop ended without an answer. The window has to go all the
    // same, and the reported button stays 0.
    if (alert->state == running) finish(alert);
    if (button) *button = alert->pressed;
    // The last use of the alert; the answer and the status have been copied out by now.
    if (alert->destroy_pending) heap_delete(context, alert);
    return status;
}

// Returns as soon as the window is up. The state changes only after build has succeeded, and the
// answer comes later as an event.
VIEWKIT_API uiStatus _UIALSH(yvContext* context, uiAlert* alert) {
    if (!alert || !app_of(context)) return uiMissing;
    if (alert->state != idle) return uiWrongState;
    if (uiStatus status = build(context, alert)) return status;
    alert->state = shown_modeless;
    return uiOk;
}

VIEWKIT_API uiStatus _UIALHI(yvContext*, uiAlert* alert) {
    if (!alert) return uiMissing;
    // Hiding gives no answer: a modeless alert posts no event, and a run returns with button 0.
    if (alert->state != idle) finish(alert);
    return uiOk;
}
