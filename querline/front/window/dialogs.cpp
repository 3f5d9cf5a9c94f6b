/*
 * Builds the front end's modal dialogs in memory and turns what the user enters into a logon,
 * settings, a search, an editor definition or a file path. A public function fills a Layout with
 * texts and controls, sets the file-level state that its dialog procedure reads, and calls run,
 * which blocks until the procedure calls EndDialog; the number given there decides what the
 * function does next. No context is passed to the procedures, so dialog_terminal, logon_state,
 * options_state, editor_name and file_state carry data in and out and must be set before run.
 * Control ids tie a layout to its procedure and have to agree on both sides.
 */
#include "dialogs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <platform/base/config.h>

namespace querline::window {

using namespace win;
using K = msg::Kxw;

namespace {

// The push buttons have ids of their own besides the platform's IDOK and IDCANCEL, which is why
// is_ok and is_cancel accept either pair.
constexpr int ok_id = 800, cancel_id = 801;
// Both limits count bytes, not characters, because item_text compares them with std::string::size.
constexpr std::size_t field_limit = 499, short_field_limit = 127;

// A dialog template whose texts live as long as the template.
struct Layout {
    // Owns every string the template points at; the template itself holds bare pointers into this
    // vector.
    std::vector<std::string> texts;
    DialogTemplate tmpl;
    Layout(std::string caption, short cx, short cy) {
        // The reservation keeps the pointers from keep valid: if the vector grew, its strings
        // would move, and a short string stores its characters inside the object, so its c_str
        // would dangle. The caption and each control take one entry, also when the text is empty;
        // the set options dialog, the largest here, takes 12 of the 64.
        texts.reserve(64);
        tmpl.caption = keep(std::move(caption));
        tmpl.cx = cx;
        tmpl.cy = cy;
        tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    }
    // Returns a pointer that lives as long as this Layout, provided that no more than the reserved
    // 64 texts are stored.
    const char* keep(std::string text) {
        texts.push_back(std::move(text));
        return texts.back().c_str();
    }
    // Each control is a visible child window; callers pass just the styles that differ. Positions
    // and sizes are in dialog units, like the cx and cy of the template.
    void add(const char* cls, std::string text, int id, short x, short y, short cx, short cy, DWORD style) {
        tmpl.items.push_back(DialogItem{cls, keep(std::move(text)), id, x, y, cx, cy, WS_CHILD | WS_VISIBLE | style});
    }
    // The label sits 2 units below the given y, so that a label and an edit field given the same y
    // line up: the text is 10 high and the field 13.
    void label(std::string text, int id, short x, short y, short cx) { add("static", std::move(text), id, x, y + 2, cx, 10, SS_LEFT); }
    void edit(int id, short x, short y, short cx, DWORD extra = 0) {
        add("edit", "", id, x, y, cx, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | extra);
    }
    // Places the buttons from the right edge inwards with a margin of 7. For a width of 210, right
    // starts at 203, Cancel gets x 153, right drops by 56 to 147 and OK gets x 97, which leaves a
    // gap of 6 between them. Without Cancel, OK takes the outer place at 153.
    void buttons(const WindowTerminal& terminal, short y, bool with_cancel = true) {
        short right = short(tmpl.cx - 7);
        if (with_cancel) {
            add("button", terminal.text(K::button_cancel), cancel_id, short(right - 50), y, 50, 14, WS_TABSTOP | BS_PUSHBUTTON);
            right = short(right - 56);
        }
        add("button", terminal.text(K::button_ok), ok_id, short(right - 50), y, 50, 14,
            WS_TABSTOP | BS_DEFPUSHBUTTON);
    }
    // Modal: returns the number the procedure gave to EndDialog. The procedure already runs while
    // the window is being created, so the state it reads has to be in place before this call.
    int run(WindowTerminal& terminal, DLGPROC proc) {
        return DialogBoxIndirectParam(0, &tmpl, terminal.handle(), proc, 0);
    }
};

// Reads the text of a control and cuts it to at most limit bytes; a shorter text is returned
// whole.
std::string item_text(HWND dialog, int id, std::size_t limit) {
    std::string text = GetWindowTextString(GetDlgItem(dialog, id));
    if (text.size() > limit) text.resize(limit);
    return text;
}

// The platform's dialog handling can report Enter as IDOK and Escape as IDCANCEL without a click
// on a button, so the standard ids count as well as the ids used in the layouts.
bool is_ok(WPARAM wParam) { return LOWORD(wParam) == ok_id || LOWORD(wParam) == IDOK; }
bool is_cancel(WPARAM wParam) { return LOWORD(wParam) == cancel_id || LOWORD(wParam) == IDCANCEL; }

// ---- LOGON ------------------------------------------------------------------------------------------------

struct LogonState {
    // Written only when OK is accepted; after a cancel logon_dialog drops it unread.
    LogonFields fields;
} * logon_state = nullptr;

// Ends with 0 when the logon is accepted and 1 when it is cancelled, the reverse of the search and
// file dialogs; logon_dialog tests for exactly this.
BOOL logon_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // These ids must match the edit fields that logon_dialog lays out; the labels take the even
    // numbers 100, 102 and 104.
    constexpr int user = 101, password = 103, host = 105;
    auto user_given = [&] { return GetWindowTextLength(GetDlgItem(dialog, user)) > 0; };
    switch (message) {
        case WM_INITDIALOG:
            EnableWindow(GetDlgItem(dialog, ok_id), FALSE);
            SetFocus(GetDlgItem(dialog, user));
            // FALSE tells the dialog manager that the focus was set here; with TRUE it would move
            // the focus to its own first choice. The other procedures that call SetFocus at this
            // point do the same.
            return FALSE;
        case WM_COMMAND:
            // The control's id comes in the low word of wParam and the notification code in the
            // high word of lParam. A change in either field checks again, but only the user field
            // decides whether OK is enabled.
            if ((LOWORD(wParam) == user || LOWORD(wParam) == password) && HIWORD(lParam) == EN_CHANGE) {
                EnableWindow(GetDlgItem(dialog, ok_id), user_given());
                return TRUE;
            }
            if (is_ok(wParam)) {
                // OK can arrive through the keyboard although its button is disabled, so the user
                // field is tested again. The message counts as handled and the dialog stays open.
                if (!user_given()) return TRUE;
                logon_state->fields = {item_text(dialog, user, field_limit), item_text(dialog, password, field_limit),
                                       item_text(dialog, host, field_limit)};
                EndDialog(dialog, 0);
                return TRUE;
            }
            if (is_cancel(wParam)) {
                EndDialog(dialog, 1);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

// ---- ScreenBuffer -----------------------------------------------------------------------------------------

WindowTerminal* dialog_terminal = nullptr;

// Checks both numbers before changing anything: a bad one gives a message box, puts the focus in
// its field and leaves the dialog open, so resize_screen only sees a width and a length within the
// Scrollback limits.
BOOL screen_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr int width_field = 201, length_field = 203;
    // Bound on every message, including those sent during creation, so dialog_terminal must
    // already point to a live terminal.
    WindowTerminal& terminal = *dialog_terminal;
    using Box = WindowTerminal::BoxKind;
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemInt(dialog, width_field, UINT(terminal.screen().width()), FALSE);
            SetDlgItemInt(dialog, length_field, UINT(terminal.screen().length()), FALSE);
            return TRUE;
        case WM_COMMAND: {
            if (is_cancel(wParam)) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            if (!is_ok(wParam)) return FALSE;
            // GetDlgItemInt returns 0 for text that is not a number, so the flags are what tells a
            // typed 0 from a failed conversion.
            BOOL width_ok = FALSE, length_ok = FALSE;
            int width = int(GetDlgItemInt(dialog, width_field, &width_ok, FALSE));
            int length = int(GetDlgItemInt(dialog, length_field, &length_ok, FALSE));
            if (!width_ok || width < Scrollback::min_width || width > Scrollback::max_width) {
                terminal.box(terminal.text(K::screen_width_out_of_range, Scrollback::min_width, Scrollback::max_width),
                             Box::information);
                SetFocus(GetDlgItem(dialog, width_field));
                return TRUE;
            }
            if (!length_ok || length < Scrollback::min_length || length > Scrollback::max_length) {
                terminal.box(terminal.text(K::screen_length_out_of_range, Scrollback::min_length, Scrollback::max_length),
                             Box::information);
                SetFocus(GetDlgItem(dialog, length_field));
                return TRUE;
            }
            // OK with the values already in force only reports that nothing changed and skips the
            // resize; the dialog closes in both cases.
            if (width == terminal.screen().width() && length == terminal.screen().length())
                terminal.box(terminal.text(K::screen_buffer_unchanged), Box::information);
            else
                terminal.resize_screen(width, length);
            EndDialog(dialog, 1);
            return TRUE;
        }
        default: return FALSE;
    }
}

// ---- SystemVar ----------------------------------------------------------------------------------------------

struct Option {
    // Used three ways: as the list box entry, as the argument of cmd_show, and as the first word
    // of the argument of cmd_set.
    const char* name;
    long long Settings::*number;  // null: an ON/OFF switch
};
// The list box is filled in this order and has no sorting style, so a row number is also an index
// into this table. Rows can be added anywhere, but the list must not get a sorting style without
// another way to map rows back.
constexpr Option options[] = {
    {"arraysize", &Settings::arraysize}, {"autocommit", nullptr},   {"cmdsep", nullptr},
    {"concat", nullptr},                 {"copycommit", &Settings::copycommit}, {"define", nullptr},
    {"echo", nullptr},                   {"embedded", nullptr},     {"escape", nullptr},
    {"feedback", nullptr},               {"heading", nullptr},      {"headsep", nullptr},
    {"linesize", &Settings::linesize},   {"long", &Settings::long_size}, {"maxdata", &Settings::maxdata},
    {"newpage", &Settings::newpage},     {"numwidth", &Settings::numwidth}, {"pagesize", &Settings::pagesize},
    {"pause", nullptr},                  {"scan", nullptr},         {"showmode", nullptr},
    {"space", &Settings::space},         {"sqlnumber", nullptr},    {"sqlterminator", nullptr},
    {"tab", nullptr},                    {"termout", nullptr},      {"time", nullptr},
    {"timing", nullptr},                 {"trimout", nullptr},      {"underline", nullptr},
    {"verify", nullptr},
};
// CheckRadioButton takes a first and a last id and clears what lies between, so the two buttons of
// each pair need neighbouring ids: 303 and 304 here, 306 and 307 below.
constexpr int option_list = 301, on_radio = 303, off_radio = 304, switch_group = 302;
constexpr int value_group = 305, default_radio = 306, current_radio = 307, value_field = 308;

// What the procedure remembers between messages: the table index of the chosen option, or -1
// before a choice, and its value as text as it was when it was selected.
struct OptionsState {
    int selected = -1;
    std::string current;
} options_state;

void enable_items(HWND dialog, std::initializer_list<int> ids, bool on) {
    for (int id : ids) EnableWindow(GetDlgItem(dialog, id), on);
}

// Runs when a row is selected: asks the interpreter for the option's value, stores it in
// options_state, and enables either the ON/OFF pair or the value controls while greying the other
// set.
void select_option(HWND dialog, WindowTerminal& terminal) {
    int index = int(SendDlgItemMessage(dialog, option_list, LB_GETCURSEL, 0, 0));
    // With no row selected, LB_GETCURSEL gives a negative number; returning here keeps the earlier
    // selection and avoids indexing outside the table.
    if (index < 0 || index >= int(std::size(options))) return;
    const Option& option = options[index];
    options_state.selected = index;
    EnableWindow(GetDlgItem(dialog, ok_id), TRUE);
    // The value comes from the output of the show command, not from Settings, so switches and
    // numbers take the same path. The capture has to be read right after the run that fills it.
    terminal.run_captured(&Interpreter::cmd_show, option.name, false);
    std::string shown = terminal.capture();
    // Everything after the first blank is the value. If the output is "linesize 80" and a line
    // break, blank is 8, the rest is "80" with the break, and the loop below strips the break.
    // Output without a blank gives an empty value.
    std::size_t blank = shown.find(' ');
    std::string value = blank == std::string::npos ? std::string() : shown.substr(blank + 1);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    options_state.current = value;
    if (!option.number) {
        SetDlgItemText(dialog, value_field, "");
        enable_items(dialog, {switch_group, on_radio, off_radio}, true);
        enable_items(dialog, {value_group, default_radio, current_radio, value_field}, false);
        // Only a value containing OFF in capitals selects the off button; any other text, such as
        // a character the option is set to, counts as on.
        bool off = value.find("OFF") != std::string::npos;
        CheckRadioButton(dialog, on_radio, off_radio, off ? off_radio : on_radio);
        // Id 0 matches neither button of the pair, so both end up unchecked.
        CheckRadioButton(dialog, default_radio, current_radio, 0);
    } else {
        enable_items(dialog, {switch_group, on_radio, off_radio}, false);
        enable_items(dialog, {value_group, default_radio, current_radio, value_field}, true);
        CheckRadioButton(dialog, on_radio, off_radio, 0);
        CheckRadioButton(dialog, default_radio, current_radio, current_radio);
        // Takes the first run of digits and minus signs. For "about 50 rows", digits is 6, end is
        // 8 and the field shows "50". If the number ends the text, end is npos and the length is
        // still large enough to reach the end. A value without digits is shown whole.
        std::size_t digits = value.find_first_of("-0123456789");
        std::size_t end = value.find_first_not_of("-0123456789", digits == std::string::npos ? 0 : digits);
        SetDlgItemText(dialog, value_field,
                       digits == std::string::npos ? value.c_str() : value.substr(digits, end - digits).c_str());
    }
}

// Leads from the choice of a row to one SET command. Radio buttons and the field only change what
// the dialog shows; nothing reaches the interpreter until OK, and OK does nothing before an option
// is selected.
BOOL options_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowTerminal& terminal = *dialog_terminal;
    switch (message) {
        case WM_INITDIALOG:
            for (const Option& option : options)
                SendDlgItemMessage(dialog, option_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(option.name));
            // Everything that depends on a selection starts disabled, OK included; select_option
            // enables what fits the chosen option.
            enable_items(dialog, {ok_id, switch_group, on_radio, off_radio, value_group, default_radio, current_radio,
                                  value_field},
                         false);
            // The state is file-level and outlives a dialog, so the selection of an earlier run
            // has to be cleared.
            options_state = {};
            SetFocus(GetDlgItem(dialog, option_list));
            return FALSE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            if (id == option_list && HIWORD(lParam) == LBN_SELCHANGE) {
                select_option(dialog, terminal);
                return TRUE;
            }
            if (id == on_radio || id == off_radio) {
                CheckRadioButton(dialog, on_radio, off_radio, id);
                return TRUE;
            }
            if (id == default_radio && options_state.selected >= 0) {
                CheckRadioButton(dialog, default_radio, current_radio, id);
                const Option& option = options[options_state.selected];
                if (option.number) {
                    // A default-constructed Settings supplies the default values, and the member
                    // pointer from the table picks the right one. It is built once, on the first
                    // use.
                    static const Settings defaults;
                    SetDlgItemText(dialog, value_field, std::to_string(defaults.*option.number).c_str());
                }
                return TRUE;
            }
            if (id == current_radio && options_state.selected >= 0) {
                CheckRadioButton(dialog, default_radio, current_radio, id);
                SetDlgItemText(dialog, value_field, options_state.current.c_str());
                return TRUE;
            }
            if (is_cancel(wParam)) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            if (is_ok(wParam) && options_state.selected >= 0) {
                const Option& option = options[options_state.selected];
                std::string command = std::string(option.name) + " ";
                // The argument is the option's name, a blank and the value, for example "linesize
                // 100" or "echo off".
                if (option.number) {
                    BOOL translated = FALSE;
                    // With the signed flag the function still returns an unsigned number, so -5
                    // arrives as 4294967295 - 4; the cast to int turns it back into -5 before it
                    // is widened. Text that does not convert goes to the interpreter as typed, so
                    // that the command itself judges it.
                    long long value = static_cast<int>(GetDlgItemInt(dialog, value_field, &translated, TRUE));
                    command += translated ? std::to_string(value) : item_text(dialog, value_field, short_field_limit);
                } else {
                    command += IsDlgButtonChecked(dialog, off_radio) ? "off" : "on";
                }
                // The dialog closes only if the command succeeds; otherwise it stays open with the
                // focus in the value field for another try.
                if (terminal.run_captured(&Interpreter::cmd_set, command))
                    EndDialog(dialog, 1);
                else
                    SetFocus(GetDlgItem(dialog, value_field));
                return TRUE;
            }
            return FALSE;
        }
        default: return FALSE;
    }
}

// ---- About, Search, Editor --------------------------------------------------------------------------------

constexpr int about_icon = 704;

BOOL about_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SendDlgItemMessage(dialog, about_icon, STM_SETICON, dialog_terminal->icon(), 0);
        return TRUE;
    }
    // OK and Cancel both just close the dialog, so about_dialog ignores the result.
    if (message == WM_COMMAND && (is_ok(wParam) || is_cancel(wParam))) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

constexpr int pattern_field = 501, match_case_box = 502;

// Stores the pattern and the case choice in the terminal before it ends with 1; Cancel ends with 0
// and leaves the terminal's find settings as they were.
BOOL search_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowTerminal& terminal = *dialog_terminal;
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemText(dialog, pattern_field, terminal.find_pattern().c_str());
            // The earlier pattern is offered again, but the case choice is not: the box starts
            // unchecked each time.
            CheckDlgButton(dialog, match_case_box, BST_UNCHECKED);
            SetFocus(GetDlgItem(dialog, pattern_field));
            // Selects the whole pattern, so that typing replaces it.
            SendDlgItemMessage(dialog, pattern_field, EM_SETSEL, 0, -1);
            return FALSE;
        case WM_COMMAND:
            if (is_ok(wParam)) {
                terminal.set_find(item_text(dialog, pattern_field, short_field_limit),
                                  IsDlgButtonChecked(dialog, match_case_box) == BST_CHECKED);
                EndDialog(dialog, 1);
                return TRUE;
            }
            if (is_cancel(wParam)) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

constexpr int editor_field = 601;
// Goes in and out: editor_dialog puts the current name here before run, and the procedure replaces
// it with the typed one on OK.
std::string editor_name;

BOOL editor_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemText(dialog, editor_field, editor_name.c_str());
            SetFocus(GetDlgItem(dialog, editor_field));
            return FALSE;
        case WM_COMMAND:
            if (is_ok(wParam)) {
                std::string chosen = item_text(dialog, editor_field, short_field_limit);
                // OK with an untouched name ends with 0, just like Cancel, so editor_dialog
                // defines the variable again only after a real change.
                bool changed = chosen != editor_name;
                editor_name = chosen;
                EndDialog(dialog, changed ? 1 : 0);
                return TRUE;
            }
            if (is_cancel(wParam)) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

// Makes a dialog title from a menu text. The shortcut after the tab has to go before the dots, or
// the dots would not be at the end: "&Open...\tCtrl+O" becomes "Open...\tCtrl+O", then "Open..."
// and finally "Open".
std::string plain_menu_text(std::string text) {
    std::erase(text, '&');
    if (std::size_t tab = text.find('\t'); tab != std::string::npos) text.erase(tab);
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

// Each inner quote is written twice and the whole is enclosed: a"b, three characters, becomes
// "a""b", six characters. An empty text gives a pair of quotes.
std::string quoted_argument(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Returns nothing on Cancel and also if the dialog could not be shown, since only a result of 0
// counts as accepted.
std::optional<LogonFields> logon_dialog(WindowTerminal& terminal) {
    Layout layout(terminal.text(K::logon_caption), 210, 84);
    layout.label(terminal.text(K::logon_user_label), 100, 8, 8, 60);
    layout.edit(101, 72, 8, 130);
    layout.label(terminal.text(K::logon_password_label), 102, 8, 26, 60);
    layout.edit(103, 72, 26, 130, ES_PASSWORD);
    layout.label(terminal.text(K::logon_host_label), 104, 8, 44, 60);
    layout.edit(105, 72, 44, 130);
    layout.buttons(terminal, 64);
    LogonState state;
    // The state lives on this stack frame, so the pointer is valid just while run blocks and is
    // reset right after it.
    logon_state = &state;
    int result = layout.run(terminal, logon_procedure);
    logon_state = nullptr;
    if (result != 0) return std::nullopt;
    return state.fields;
}

void screen_buffer_dialog(WindowTerminal& terminal) {
    Layout layout(terminal.text(K::screen_buffer_caption), 200, 66);
    // The edit fields 201 and 203 are the ids that screen_procedure reads; the labels have numbers
    // of their own that no code looks up.
    layout.label(terminal.text(K::screen_buffer_width_label), 200, 8, 8, 130);
    layout.edit(201, 142, 8, 50);
    layout.label(terminal.text(K::screen_buffer_length_label), 202, 8, 26, 130);
    layout.edit(203, 142, 26, 50);
    layout.buttons(terminal, 46);
    dialog_terminal = &terminal;
    layout.run(terminal, screen_procedure);
}

void set_options_dialog(WindowTerminal& terminal) {
    Layout layout(terminal.text(K::set_options_caption), 210, 150);
    layout.label(terminal.text(K::set_options_list_label), 300, 8, 4, 80);
    layout.add("listbox", "", option_list, 8, 16, 90, 126, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY);
    layout.add("button", terminal.text(K::set_options_switch_group), switch_group, 106, 14, 96, 40, BS_GROUPBOX);
    // WS_GROUP starts a new radio group. Without it here and on the default button, the automatic
    // radio buttons of both pairs would clear each other.
    layout.add("button", terminal.text(K::set_options_on), on_radio, 114, 26, 80, 10, BS_AUTORADIOBUTTON | WS_GROUP);
    layout.add("button", terminal.text(K::set_options_off), off_radio, 114, 38, 80, 10, BS_AUTORADIOBUTTON);
    layout.add("button", terminal.text(K::set_options_value_group), value_group, 106, 60, 96, 58, BS_GROUPBOX);
    layout.add("button", terminal.text(K::set_options_default), default_radio, 114, 72, 80, 10,
               BS_AUTORADIOBUTTON | WS_GROUP);
    layout.add("button", terminal.text(K::set_options_current), current_radio, 114, 84, 80, 10, BS_AUTORADIOBUTTON);
    layout.edit(value_field, 114, 98, 80);
    // Placed by hand because the list reaches down beside the buttons and ends at x 98.
    // Layout::buttons would put OK at 97 for this width, touching the list; here OK runs from 106
    // to 148 and Cancel from 152 to 202.
    layout.add("button", terminal.text(K::button_cancel), cancel_id, 152, 128, 50, 14, WS_TABSTOP | BS_PUSHBUTTON);
    layout.add("button", terminal.text(K::button_ok), ok_id, 98 + 8, 128, 42, 14, WS_TABSTOP | BS_DEFPUSHBUTTON);
    dialog_terminal = &terminal;
    layout.run(terminal, options_procedure);
}

void about_dialog(WindowTerminal& terminal) {
    // Wide enough for the longest line of the catalogue's About texts on one line.
    constexpr short about_width = 300, line_width = about_width - 44;
    Layout layout(terminal.text(K::about_caption), about_width, 96);
    layout.add("static", "", about_icon, 10, 10, 20, 20, SS_ICON);
    // Reads four consecutive catalogue keys starting at window_caption, so those entries must stay
    // next to each other in this order. The lines get the ids 700 to 703, just below the icon's
    // 704, and the y positions 10, 24, 38 and 52.
    for (int line = 0; line < 4; ++line)
        layout.add("static", terminal.text(K(int(K::window_caption) + line)), 700 + line, 36, short(10 + line * 14),
                   line_width, 12, SS_CENTER);
    layout.buttons(terminal, 76, false);
    dialog_terminal = &terminal;
    layout.run(terminal, about_procedure);
}

bool search_dialog(WindowTerminal& terminal) {
    Layout layout(terminal.text(K::search_caption), 220, 62);
    layout.label(terminal.text(K::search_pattern_label), 500, 8, 8, 50);
    layout.edit(pattern_field, 60, 8, 152);
    layout.add("button", terminal.text(K::search_match_case), match_case_box, 8, 26, 100, 12,
               BS_AUTOCHECKBOX | WS_TABSTOP);
    layout.buttons(terminal, 42);
    dialog_terminal = &terminal;
    // Only 1 counts as OK; a cancel and a dialog that could not be shown both give false.
    return layout.run(terminal, search_procedure) == 1;
}

// Works on the interpreter's _editor variable. If it is undefined, the name comes from VISUAL,
// then EDITOR, then "vi", skipping empty settings, and the variable is defined even if the dialog
// is then cancelled.
void editor_dialog(WindowTerminal& terminal) {
    Interpreter* interpreter = terminal.interpreter();
    if (!interpreter) return;
    if (auto defined = interpreter->lookup_variable("_editor")) {
        // Cut to the same limit as the text read back on OK; otherwise a longer name would look
        // changed although nobody touched it.
        editor_name = defined->value.substr(0, short_field_limit);
    } else {
        if (auto visual = base::config_value("VISUAL"); visual && !visual->empty())
            editor_name = *visual;
        else if (auto plain = base::config_value("EDITOR"); plain && !plain->empty())
            editor_name = *plain;
        else
            editor_name = "vi";
        // The dialog shows the editor that EDIT uses, and from now on it is the variable's value.
        interpreter->define_text("_editor", editor_name);
    }
    Layout layout(terminal.text(K::editor_caption), 210, 60);
    layout.label(terminal.text(K::editor_name_label), 600, 8, 8, 194);
    layout.edit(editor_field, 8, 22, 194);
    layout.buttons(terminal, 40);
    if (layout.run(terminal, editor_procedure) == 1) interpreter->define_text("_editor", editor_name);
}

// ---- The file dialog ----------------------------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;
constexpr int folder_label = 900, name_field = 901, file_list = 902, filter_box = 903;

struct FileDialogState {
    // Reset by file_dialog at the start of each run, so nothing but remembered_folder carries over
    // from one file dialog to the next.
    WindowTerminal* terminal = nullptr;
    FileDialogKind kind = FileDialogKind::open_script;
    fs::path folder;
    std::vector<std::pair<std::string, std::string>> filters;  // description, pattern
    // Holds the rows of the list box in the same order, so a row number indexes it directly. No
    // entry is empty, and the final slash is what marks a folder.
    std::vector<std::string> entries;                          // folder names end in "/"
    std::optional<std::string> chosen;
} file_state;

// The folder of the last accepted file for each FileDialogKind, indexed by the enum's value; a
// further kind needs a larger array.
fs::path remembered_folder[3];

// Knows three forms: "*" alone, a star followed by a literal ending, and an exact name. For
// "*.sql" the suffix is ".sql", compared from the back without regard to case, so "REPORT.SQL"
// matches. An exact name is compared with case.
bool matches(const std::string& name, const std::string& pattern) {
    if (pattern == "*") return true;
    if (pattern.size() > 1 && pattern[0] == '*') {
        std::string suffix = pattern.substr(1);
        // The comparison below runs over the length of the suffix, so a shorter name has to be
        // rejected first or it would read past the name's start.
        if (name.size() < suffix.size()) return false;
        return std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    }
    return name == pattern;
}

// Reads the current folder again and rebuilds both the entries and the list box, so the two stay
// in step. It runs at the start, after a change of filter and after a change of folder.
void fill_list(HWND dialog) {
    FileDialogState& s = file_state;
    int filter = int(SendDlgItemMessage(dialog, filter_box, CB_GETCURSEL, 0, 0));
    // With no filter selected, the files are shown unfiltered.
    std::string pattern = filter >= 0 && filter < int(s.filters.size()) ? s.filters[filter].second : "*";
    std::vector<std::string> folders, files;
    std::error_code error;
    // The error_code forms do not throw for a folder that cannot be read: the loop ends and the
    // list shows what was found so far, perhaps only the way up.
    for (fs::directory_iterator it(s.folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // Names that begin with a dot are left out, files and folders alike.
        if (name.empty() || name[0] == '.') continue;
        std::error_code kind_error;
        // The filter applies to files only, so folders stay reachable whatever pattern is chosen.
        // An entry whose type cannot be determined is treated as a file.
        if (it->is_directory(kind_error))
            folders.push_back(name + "/");
        else if (matches(name, pattern))
            files.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    s.entries.clear();
    // A root such as "/" has itself as its parent path, so has_parent_path alone would offer a way
    // up from there too; the second test prevents that.
    if (s.folder.has_parent_path() && s.folder != s.folder.root_path()) s.entries.push_back("../");
    s.entries.insert(s.entries.end(), folders.begin(), folders.end());
    s.entries.insert(s.entries.end(), files.begin(), files.end());
    SendDlgItemMessage(dialog, file_list, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : s.entries)
        SendDlgItemMessage(dialog, file_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SetDlgItemText(dialog, folder_label, s.folder.string().c_str());
}

// Resolves "..", so that going up from "/home/a" leaves "/home" as the folder and not
// "/home/a/..". If the path cannot be resolved, it is used as given.
void enter_folder(HWND dialog, const fs::path& folder) {
    std::error_code error;
    fs::path target = fs::weakly_canonical(folder, error);
    file_state.folder = error ? folder : target;
    fill_list(dialog);
}

// OK or a double click on a name: a folder is opened, a file chosen.
bool accept_name(HWND dialog, const std::string& name) {
    // True means that s.chosen is set and the caller should end the dialog; false keeps it open,
    // be it for an empty name, an opened folder or a missing script.
    FileDialogState& s = file_state;
    if (name.empty()) return false;
    // A relative name counts from the folder shown in the dialog, not from the process's working
    // directory.
    fs::path path = fs::path(name).is_absolute() ? fs::path(name) : s.folder / name;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        enter_folder(dialog, path);
        SetDlgItemText(dialog, name_field, "");
        return false;
    }
    // Only opening needs an existing file; saving and spooling may name a new one.
    if (s.kind == FileDialogKind::open_script && !fs::exists(path, error)) {
        MessageBeep(0);
        return false;
    }
    // Removes "." and ".." steps by text alone, without looking at the disk.
    s.chosen = path.lexically_normal().string();
    return true;
}

// Every way to a file passes through accept_name, so a typed name and a double-clicked one follow
// the same rules.
BOOL file_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    FileDialogState& s = file_state;
    switch (message) {
        case WM_INITDIALOG:
            for (const auto& filter : s.filters)
                SendDlgItemMessage(dialog, filter_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.first.c_str()));
            // The first filter must be selected before fill_list runs, because fill_list asks the
            // combo box for the pattern.
            SendDlgItemMessage(dialog, filter_box, CB_SETCURSEL, 0, 0);
            fill_list(dialog);
            SetFocus(GetDlgItem(dialog, name_field));
            return FALSE;
        case WM_COMMAND: {
            int id = LOWORD(wParam), code = HIWORD(lParam);
            if (id == filter_box && code == CBN_SELCHANGE) {
                fill_list(dialog);
                return TRUE;
            }
            if (id == file_list && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
                int index = int(SendDlgItemMessage(dialog, file_list, LB_GETCURSEL, 0, 0));
                if (index < 0 || index >= int(s.entries.size())) return TRUE;
                // A copy, not a reference: entering a folder makes fill_list clear the entries
                // while the name is still in use.
                std::string entry = s.entries[index];
                bool folder = entry.back() == '/';
                if (code == LBN_SELCHANGE) {
                    // A single click copies a file's name to the field; a folder leaves the field
                    // alone, so a name typed for saving survives browsing.
                    if (!folder) SetDlgItemText(dialog, name_field, entry.c_str());
                    return TRUE;
                }
                if (folder) {
                    // The slash only marks folders in the list and is taken off again; "../"
                    // becomes ".." and enter_folder resolves it.
                    enter_folder(dialog, s.folder / entry.substr(0, entry.size() - 1));
                } else if (accept_name(dialog, entry)) {
                    EndDialog(dialog, 1);
                }
                return TRUE;
            }
            if (is_ok(wParam)) {
                if (accept_name(dialog, item_text(dialog, name_field, 4096))) EndDialog(dialog, 1);
                return TRUE;
            }
            if (is_cancel(wParam)) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        }
        default: return FALSE;
    }
}

}  // namespace

// Starts in the folder last used for this kind, else in the configured QUEL31 folder, else in the
// working directory. Opening and saving therefore each remember their own place.
std::optional<std::string> file_dialog(WindowTerminal& terminal, FileDialogKind kind) {
    FileDialogState& s = file_state;
    s = FileDialogState{};
    s.terminal = &terminal;
    s.kind = kind;
    int slot = int(kind);
    if (!remembered_folder[slot].empty()) {
        s.folder = remembered_folder[slot];
    } else if (auto home = base::config_value("QUEL31"); home && !home->empty()) {
        s.folder = *home;
    } else {
        std::error_code error;
        s.folder = fs::current_path(error);
    }
    std::string caption;
    if (kind == FileDialogKind::spool) {
        s.filters = {{terminal.text(K::filter_spool_name), terminal.text(K::filter_spool_pattern)}};
        caption = terminal.text(K::spool_dialog_title);
    } else {
        s.filters = {{terminal.text(K::filter_scripts_name), terminal.text(K::filter_scripts_pattern)}};
        if (kind == FileDialogKind::open_script)
            s.filters.push_back({terminal.text(K::filter_all_name), terminal.text(K::filter_all_pattern)});
        caption = plain_menu_text(terminal.text(kind == FileDialogKind::open_script ? K::menu_file_open
                                                                                      : K::menu_file_save_as));
    }
    Layout layout(caption, 240, 170);
    layout.add("static", "", folder_label, 8, 6, 224, 10, SS_LEFT);
    layout.add("listbox", "", file_list, 8, 20, 224, 100, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY);
    layout.edit(name_field, 8, 124, 224);
    // For a combo box the height includes the list that drops down, hence 60 units on a row whose
    // buttons are 14 high.
    layout.add("combobox", "", filter_box, 8, 150, 110, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    layout.buttons(terminal, 150);
    // Both tests are needed: a cancel gives 0, a failure to show the dialog another number, and
    // only accept_name fills chosen.
    if (layout.run(terminal, file_procedure) != 1 || !s.chosen) return std::nullopt;
    // Remembered only after a choice, so browsing and then cancelling does not change where the
    // next dialog starts.
    remembered_folder[slot] = fs::path(*s.chosen).parent_path();
    return s.chosen;
}

}  // namespace querline::window
