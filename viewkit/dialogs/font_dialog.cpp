// The font dialog behind the menus' font commands: a template of our own with the installed font families,
// the style, the size in points (with a tenth where one is wanted), strike-out and underline, and a sample in the font
// as chosen so far. It edits a window font record and leaves the choice for the application's next font lookup.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/messages.h>
#include <platform/window/styles.h>

#include "../core/app.h"
#include "../core/objects.h"
#include "../fonts/font_charsets.h"
#include "../fonts/font_objects.h"
#include "../windows/window_internal.h"
#include "window_fonts.h"

namespace viewkit {

namespace {

namespace id = font_dialog_id;

// Runs a modal font picker built from an in-memory dialog template and writes the result back to a
// window font record. run_font_command copies the record into a Run, run_modally publishes that
// Run through one pointer while the dialog is up, and dialog_proc fills the controls from it.
// While the dialog is open the controls hold the current choice: shown_font reads them afresh for
// each sample and once more on OK, which is the one place the Run takes the choice over. The
// record is touched after the dialog has closed, and its font spec is rebuilt on Cancel too.
constexpr int points_per_inch = 72;
// The record keeps sizes in hundredths of a point and the dialog works in tenths: 1050 in the
// record is 105 here, shown as 10.5.
constexpr uint32_t tenths_per_point = 10, hundredths_per_tenth = 10;
constexpr uint32_t smallest_tenths = 10, largest_tenths = 9999;  // 1 to 999.9 points
constexpr const char* sample_text = "AaBbYyZz 123";

struct StyleChoice {
    const char* label;
    bool italic, bold;
};
// The position in this table is also the index in the style list box, and shown_font maps the
// selection straight back. The list must therefore stay unsorted and be filled in this order.
constexpr std::array<StyleChoice, 4> styles = {{
    {"Regular", false, false},
    {"Italic", true, false},
    {"Bold", false, true},
    {"Bold Italic", true, true},
}};

/// What one run of the dialog works on.
struct Run {
    // Stays as it came in until OK. Samples are built from copies of it, so fields the dialog has
    // no control for keep their values.
    win::LOGFONT logical{};  // in: the record's font; out, on OK: the choice
    uint32_t tenths = 120;   // the size shown and chosen, in tenths of a point
    // Stands when no measuring device context is available.
    int dpi = 96;
    FontSwitches switches;
    std::vector<std::string> families;
    // Owned by the Run: show_sample replaces it and run_modally deletes the last one once the
    // dialog is gone.
    win::HFONT sample = 0;
    bool ok = false;
};

// Points at a Run on run_font_command's stack, so it is set only for the length of the modal call.
Run* running = nullptr;  // the dialog is modal: one at a time

constexpr win::DWORD child = win::WS_CHILD | win::WS_VISIBLE;

win::DialogTemplate font_template() {
    win::DialogTemplate t;
    // Positions and sizes in the template are dialog units, not pixels.
    t.cx = 260, t.cy = 170;
    t.caption = font_dialog_title;
    // Item order is tab order, and each label stands directly before its control because a
    // static's mnemonic moves the focus to the next control that can take it.
    t.items = {
        {"static", "&Font:", id::face_label, 8, 6, 110, 10, child},
        {"listbox", "", id::face, 8, 18, 110, 86,
         child | win::WS_TABSTOP | win::WS_BORDER | win::WS_VSCROLL | win::LBS_NOTIFY},
        {"static", "Font st&yle:", id::style_label, 126, 6, 70, 10, child},
        {"listbox", "", id::style, 126, 18, 70, 50, child | win::WS_TABSTOP | win::WS_BORDER | win::LBS_NOTIFY},
        {"static", "&Size:", id::size_label, 204, 6, 48, 10, child},
        {"edit", "", id::size, 204, 18, 48, 13, child | win::WS_TABSTOP | win::WS_BORDER | win::ES_AUTOHSCROLL},
        {"button", "Stri&ke-out", id::strike_out, 134, 84, 60, 12, child | win::WS_TABSTOP | win::BS_AUTOCHECKBOX},
        {"button", "&Underline", id::underline, 200, 84, 52, 12, child | win::WS_TABSTOP | win::BS_AUTOCHECKBOX},
        {"static", "", id::sample, 16, 122, 176, 28, child | win::SS_CENTER},
        {"button", "OK", win::IDOK, 202, 114, 50, 14, child | win::WS_TABSTOP | win::BS_DEFPUSHBUTTON},
        {"button", "Cancel", win::IDCANCEL, 202, 132, 50, 14, child | win::WS_TABSTOP},
        // Group boxes last, under the items they frame.
        {"button", "Effects", id::effects, 126, 72, 130, 30, child | win::BS_GROUPBOX},
        {"button", "Sample", -1, 8, 110, 190, 46, child | win::BS_GROUPBOX},
    };
    return t;
}

// The result is negative, which asks the font mapper for a character height rather than a cell
// height. Half the divisor is added to round to the nearest pixel: 12 points at 96 dpi is (120 *
// 96 + 360) / 720 = 16, returned as -16.
int height_for_tenths(uint32_t tenths, int dpi) {
    const int scale = points_per_inch * static_cast<int>(tenths_per_point);
    return -((static_cast<int>(tenths) * dpi + scale / 2) / scale);
}

/// A size as the box shows it: whole points, and the tenth when there is one ("10.5").
std::string size_text(uint32_t tenths) {
    std::string text = std::to_string(tenths / tenths_per_point);
    // The remainder is a single digit, so it needs no padding: 105 gives 10 and 5, while 120 gives
    // plain 12. typed_tenths reads either form back to the same number.
    if (tenths % tenths_per_point) text += "." + std::to_string(tenths % tenths_per_point);
    return text;
}

/// A typed size in tenths of a point: whole points, with at most one decimal; nothing otherwise.
std::optional<uint32_t> typed_tenths(const std::string& typed) {
    const std::size_t first = typed.find_first_not_of(' '), last = typed.find_last_not_of(' ');
    // Empty or all-blank text has no first character to cut from.
    if (first == std::string::npos) return std::nullopt;
    const std::string text = typed.substr(first, last - first + 1);
    const std::size_t point = text.find('.');
    // Without a point, find gives npos and substr takes the whole text.
    const std::string whole = text.substr(0, point);
    const std::string tenth = point == std::string::npos ? "" : text.substr(point + 1);
    auto digits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    // At most three digits reach stoi, so it can neither throw nor overflow. The digits test
    // passes an empty string, hence the separate checks: "10" is accepted, while "10." and ".5"
    // are not. "1.2.3" fails because everything after the first point counts as the decimal part.
    if (whole.empty() || whole.size() > 3 || !digits(whole) || tenth.size() > 1 || !digits(tenth) ||
        (point != std::string::npos && tenth.empty()))
        return std::nullopt;
    const uint32_t tenths = static_cast<uint32_t>(std::stoi(whole)) * tenths_per_point +
                            (tenth.empty() ? 0 : static_cast<uint32_t>(tenth[0] - '0'));
    // The digit checks still let through sizes under one point: "0.9" becomes 9 and is refused
    // here.
    if (tenths < smallest_tenths || tenths > largest_tenths) return std::nullopt;
    return tenths;
}

std::string item_text(win::HWND dialog, int list, int index) {
    auto length = win::SendDlgItemMessage(dialog, list, win::LB_GETTEXTLEN, static_cast<win::WPARAM>(index), 0);
    // LB_GETTEXTLEN answers a bad index with a negative error code, which must not become a buffer
    // size.
    if (length <= 0) return {};
    // One byte more than the length, for the terminator LB_GETTEXT writes; the resize below drops
    // it again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    win::SendDlgItemMessage(dialog, list, win::LB_GETTEXT, static_cast<win::WPARAM>(index),
                            reinterpret_cast<win::LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int selected(win::HWND dialog, int list) {
    return static_cast<int>(win::SendDlgItemMessage(dialog, list, win::LB_GETCURSEL, 0, 0));
}

/// The font as the controls show it now.
win::LOGFONT shown_font(win::HWND dialog, const Run& run, uint32_t* out_tenths) {
    // Works on a copy, so a list without a selection leaves the incoming face or style in place.
    win::LOGFONT logical = run.logical;
    int face = selected(dialog, id::face);
    if (face >= 0) {
        // Cut to leave room for the terminator in the fixed-size face field, which is cleared
        // first so that no tail of a longer old name remains.
        std::string name = item_text(dialog, id::face, face).substr(0, win::LF_FACESIZE - 1);
        std::fill(std::begin(logical.lfFaceName), std::end(logical.lfFaceName), '\0');
        std::copy(name.begin(), name.end(), logical.lfFaceName);
        // The character set follows the new face where one is known for it; otherwise the old one
        // is kept.
        logical.lfCharSet = face_charset(name).value_or(logical.lfCharSet);
    }
    int style = selected(dialog, id::style);
    if (style >= 0 && style < static_cast<int>(styles.size())) {
        logical.lfItalic = styles[static_cast<std::size_t>(style)].italic ? 1 : 0;
        logical.lfWeight = styles[static_cast<std::size_t>(style)].bold ? win::FW_BOLD : win::FW_NORMAL;
    }
    logical.lfStrikeOut = win::IsDlgButtonChecked(dialog, id::strike_out) ? 1 : 0;
    logical.lfUnderline = win::IsDlgButtonChecked(dialog, id::underline) ? 1 : 0;
    char typed[32] = {};
    win::GetDlgItemText(dialog, id::size, typed, sizeof typed);
    // Half-typed or invalid text falls back to the size in the Run. The OK branch passes that same
    // field as the output, so it has to be read here before it is written below.
    const uint32_t tenths = typed_tenths(typed).value_or(run.tenths);
    logical.lfHeight = height_for_tenths(tenths, run.dpi);
    *out_tenths = tenths;
    return logical;
}

void show_sample(win::HWND dialog, Run& run) {
    uint32_t tenths = 0;
    win::LOGFONT logical = shown_font(dialog, run, &tenths);
    win::HFONT font = win::CreateFontIndirect(&logical);
    // The control uses the font without owning it, so the new one goes in before the old one is
    // deleted. The last argument asks for an immediate redraw.
    win::SendDlgItemMessage(dialog, id::sample, win::WM_SETFONT, static_cast<win::WPARAM>(font), 1);
    if (run.sample) win::DeleteObject(run.sample);
    run.sample = font;
}

void disable_group(win::HWND dialog, std::initializer_list<int> controls) {
    for (int control : controls) win::EnableWindow(win::GetDlgItem(dialog, control), 0);
}

void fill_controls(win::HWND dialog, const Run& run) {
    // The current family is selected: the face itself when it is installed, else the family it is drawn in.
    int chosen = -1, drawn_in = -1;
    const std::string drawn_family = win::InstalledFamilyOf(run.logical);
    for (std::size_t i = 0; i < run.families.size(); ++i) {
        win::SendDlgItemMessage(dialog, id::face, win::LB_ADDSTRING, 0,
                                reinterpret_cast<win::LPARAM>(run.families[i].c_str()));
        // The loop index doubles as the list index, which holds because the list is unsorted and
        // each string is appended.
        if (equal_ignoring_case(run.families[i], run.logical.lfFaceName)) chosen = static_cast<int>(i);
        if (equal_ignoring_case(run.families[i], drawn_family)) drawn_in = static_cast<int>(i);
    }
    if (chosen < 0) chosen = drawn_in;
    if (chosen >= 0) win::SendDlgItemMessage(dialog, id::face, win::LB_SETCURSEL, static_cast<win::WPARAM>(chosen), 0);
    // Weights from FW_BOLD up count as bold and lighter ones do not, so exactly one of the four
    // styles matches.
    const bool italic = run.logical.lfItalic != 0, bold = run.logical.lfWeight >= win::FW_BOLD;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        win::SendDlgItemMessage(dialog, id::style, win::LB_ADDSTRING, 0,
                                reinterpret_cast<win::LPARAM>(styles[i].label));
        if (styles[i].italic == italic && styles[i].bold == bold)
            win::SendDlgItemMessage(dialog, id::style, win::LB_SETCURSEL, i, 0);
    }
    win::SetDlgItemText(dialog, id::size, size_text(run.tenths).c_str());
    win::CheckDlgButton(dialog, id::strike_out, run.logical.lfStrikeOut ? 1 : 0);
    win::CheckDlgButton(dialog, id::underline, run.logical.lfUnderline ? 1 : 0);
    win::SetDlgItemText(dialog, id::sample, sample_text);
}

win::BOOL dialog_proc(win::HWND dialog, win::UINT message, win::WPARAM wparam, win::LPARAM) {
    Run* run = running;
    if (!run) return 0;
    switch (message) {
        case win::WM_INITDIALOG:
            fill_controls(dialog, *run);
            // Disabled controls keep their contents, so shown_font still reads them like the
            // others.
            if (run->switches.face) disable_group(dialog, {id::face_label, id::face});
            if (run->switches.size) disable_group(dialog, {id::size_label, id::size});
            if (run->switches.style)
                disable_group(dialog, {id::style_label, id::style, id::strike_out, id::underline, id::effects});
            // Setting a list selection by message sends no selection notification, so the first
            // complete sample is drawn explicitly, after all controls are filled.
            show_sample(dialog, *run);
            return 1;
        case win::WM_COMMAND: {
            // The notification code in the high word is not looked at: any notification from the
            // five input controls redraws the sample.
            const int control = win::LOWORD(wparam);
            if (control == win::IDOK) {
                run->logical = shown_font(dialog, *run, &run->tenths);
                run->ok = true;
                win::EndDialog(dialog, win::IDOK);
            } else if (control == win::IDCANCEL) {
                win::EndDialog(dialog, win::IDCANCEL);
            } else if (control == id::face || control == id::style || control == id::size ||
                       control == id::strike_out || control == id::underline) {
                show_sample(dialog, *run);
            }
            return 1;
        }
        default:
            return 0;
    }
}

/// The owner of the dialog: the active window, else the root frame.
win::HWND dialog_owner(yvContext* context) {
    if (uiWindow* active = active_window(context)) return static_cast<win::HWND>(active->native_window);
    App* app = app_of(context);
    return app && app->root ? static_cast<win::HWND>(app->root->native_window) : 0;
}

// Needs a context that has an App, which run_font_command checks beforehand. Disabling the other
// windows, the expose flag and the running pointer are each undone once the dialog returns,
// whichever button ended it.
void run_modally(yvContext* context, Run& run) {
    App* app = app_of(context);
    win::DialogTemplate t = font_template();
    disable_others(context, nullptr);
    app->flags |= app_flag::expose_at_once;  // a standard dialog is running
    running = &run;
    win::DialogBoxIndirectParam(0, &t, dialog_owner(context), dialog_proc, 0);
    running = nullptr;
    app->flags &= ~app_flag::expose_at_once;
    enable_after_modal(context, true);
    // The dialog and its sample control are gone by now, so nothing uses the font any more.
    if (run.sample) win::DeleteObject(run.sample);
    run.sample = 0;
}

}  // namespace

uiStatus run_font_command(yvContext* context, uiWindowFont* record, const FontSwitches& switches, uint16_t* out_ok) {
    // Cleared first, so every early return reports that nothing was chosen.
    if (out_ok) *out_ok = 0;
    if (!app_of(context) || !record) return uiMissing;
    Run run;
    run.logical = record->logical;
    run.tenths = record->spec.size / hundredths_per_tenth;
    run.switches = switches;
    run.families = win::InstalledFontFamilies();
    if (win::HDC dc = measuring_dc(context, record->surface)) run.dpi = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    run_modally(context, run);
    // Kept so that a failed rebuild can put the record's logical font back as it was.
    const win::LOGFONT before = record->logical;
    if (run.ok) record->logical = run.logical;
    // The choice waits for the next lookup whichever button ended the dialog.
    if (uiStatus status = rebuild_font_spec(context, record, run.tenths * hundredths_per_tenth)) {
        record->logical = before;
        return status;
    }
    // Reached after Cancel as well, with the record's own logical font; out_ok is what tells the
    // caller which button it was.
    if (uiStatus status = set_font_choice(context, record->spec, record->logical)) return status;
    if (out_ok) *out_ok = run.ok ? 1 : 0;
    return uiOk;
}

}  // namespace viewkit
