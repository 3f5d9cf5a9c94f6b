// The colour dialog: a dialog of our own template with swatches of basic and custom colours, a preview of
// the current colour, its red, green and blue (whole numbers from 0 to 255, checked before they are taken)
// and a button that keeps the current colour among the custom ones. The custom colours are
// shared by every application of the library and saved in the user's settings after every run.
#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include <platform/base/files.h>
#include <platform/base/paths.h>
#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/messages.h>
#include <platform/window/styles.h>

#include "../core/app.h"
#include "../core/messages.h"
#include "../core/strings.h"
#include "../windows/window_internal.h"

using namespace viewkit;

// Runs a modal colour picker in which the three number fields are the one place the current colour
// lives. A click on a swatch writes its colour into the fields, the change notice from the fields
// redraws the swatches, and painting, keeping and OK each read the colour back from there. An
// accepted colour reaches the caller through a Run on the stack of _UICDRU, which then copies it
// into this object. The sixteen custom colours are module-wide: they are read from the settings
// once, before the first dialog, and written after each run, a cancelled one included.
struct uiColorDialog {
    // Components have 16 bits, of which a run uses the high byte: 0xFFFF is shown as 255 and comes
    // back from an accepted run as 0xFF00.
    uint16_t red = 0, green = 0, blue = 0;
    std::string title;        // in the application's set
    std::string shown_title;  // in the window layer's form
};

namespace {

// read_custom compares whole lines with this and write_custom writes it, so the two must go on
// sharing it.
constexpr const char* section = "[VESMIT]";
constexpr win::COLORREF white = 0x00FFFFFF;
// The custom swatches take 120 to 135, the preview 140 and the basic swatches 150 to 173.
// swatch_colour tells them apart by range alone, so the ranges must not overlap.
constexpr int id_red = 101, id_green = 102, id_blue = 103, id_keep = 110, id_first_custom = 120;

std::array<win::COLORREF, 16> custom;
// Set by the first run. Reading again later would put the saved colours over the ones in memory.
bool custom_read = false;
// The slot the next kept colour goes to, 0 to 15. It is not saved, so each process starts again at
// slot 0.
int next_custom = 0;

// Gives an empty path when there is no configuration directory: reading then finds nothing to open
// and writing is skipped.
std::filesystem::path settings_file() {
    auto dir = base::user_dir(base::UserDir::config);
    return dir ? *dir / "colours.ini" : std::filesystem::path();
}

/// Eight upper-case hexadecimal digits, else white.
win::COLORREF parse_colour(const std::string& value) {
    // Exactly eight digits keep the value within 32 bits, and with the digit check below
    // std::stoul has nothing to throw about. For example, "000000FF" gives 255, which is full red.
    if (value.size() != 8) return white;
    for (char c : value)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return white;
    return static_cast<win::COLORREF>(std::stoul(value, nullptr, 16));
}

// Starts from sixteen whites, so a missing file, a missing entry or an unreadable value leaves
// white in its slot. When an index occurs twice, the later line wins.
void read_custom() {
    custom.fill(white);
    std::ifstream in(settings_file());
    std::string line;
    bool in_section = false;
    while (std::getline(in, line)) {
        // A file with CR LF line ends would otherwise never match the section header, and its
        // values would be nine characters long and be refused.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Another header switches reading off again, so keys of the same name in other
            // sections are not taken.
            in_section = line == section;
            continue;
        }
        if (!in_section || line.rfind("uiColor", 0) != 0) continue;
        std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        int index = -1;
        // std::stoi throws when no number follows the prefix or it is too large for an int; such a
        // line is passed over and reading goes on.
        try {
            index = std::stoi(line.substr(7, equals - 7));
        } catch (...) {
            continue;
        }
        // In "uiColor3=000000FF" the '=' is at position 8, so one character from position 7 gives
        // index 3 and the rest is the value. The range check keeps a stray index out of the array.
        if (index >= 0 && index < 16) custom[static_cast<std::size_t>(index)] = parse_colour(line.substr(equals + 1));
    }
}

/// Writes the custom colours aside and renames them over the settings, so a failed write keeps the old ones.
void write_custom() {
    std::filesystem::path file = settings_file();
    if (file.empty()) return;
    std::string text = std::string(section) + '\n';
    for (int i = 0; i < 16; ++i) {
        char value[16];
        // Upper case padded to eight digits is the one form parse_colour takes back; lower case
        // would be read as white. The cast matches the 'l' in the format.
        std::snprintf(value, sizeof value, "%.8lX", static_cast<unsigned long>(custom[static_cast<std::size_t>(i)]));
        text += "uiColor" + std::to_string(i) + '=' + value + '\n';
    }
    base::write_file_replacing(file, text);
}

/// The basic colours, in rows of eight: light, full and dark tones of each hue, then greys.
constexpr std::array<win::COLORREF, 24> basic = {
    win::RGB(255, 128, 128), win::RGB(255, 255, 128), win::RGB(128, 255, 128), win::RGB(128, 255, 255),
    win::RGB(128, 128, 255), win::RGB(255, 128, 255), win::RGB(255, 192, 128), win::RGB(255, 255, 255),
    win::RGB(255, 0, 0),     win::RGB(255, 255, 0),   win::RGB(0, 255, 0),     win::RGB(0, 255, 255),
    win::RGB(0, 0, 255),     win::RGB(255, 0, 255),   win::RGB(255, 128, 0),   win::RGB(192, 192, 192),
    win::RGB(128, 0, 0),     win::RGB(128, 128, 0),   win::RGB(0, 128, 0),     win::RGB(0, 128, 128),
    win::RGB(0, 0, 128),     win::RGB(128, 0, 128),   win::RGB(128, 64, 0),    win::RGB(0, 0, 0),
};
// Gives the 24 basic colours three rows and the 16 custom ones two; colour_template places its
// controls to suit.
constexpr int swatches_per_row = 8;
constexpr int id_first_basic = 150, id_preview = 140;
constexpr int component_ids[] = {id_red, id_green, id_blue};

// Lives on the stack of _UICDRU while the modal dialog runs; the dialog window holds a pointer to
// it. The colour goes in as the one to start with and changes only on an accepted OK.
struct Run {
    uiColorDialog* dialog;
    win::COLORREF colour;
};

// Each of these calls makes its edit field send EN_CHANGE, which brings command to redraw the
// swatches. The fields mix two colours for a moment, but invalidated swatches are painted later,
// from all three.
void show_components(win::HWND dialog, win::COLORREF colour) {
    win::SetDlgItemInt(dialog, id_red, win::GetRValue(colour), 0);
    win::SetDlgItemInt(dialog, id_green, win::GetGValue(colour), 0);
    win::SetDlgItemInt(dialog, id_blue, win::GetBValue(colour), 0);
}

/// A component as typed: a whole number from 0 to 255, blanks around it allowed; nothing otherwise.
std::optional<uint8_t> component_of(const std::string& text) {
    std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const std::string digits = text.substr(first, last - first + 1);
    // Three digits at most keep std::stoi from overflowing, and the digit test refuses signs and
    // inner blanks. So " 007 " gives 7, while "+7", "1 2" and "0255" give nothing.
    if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int value = std::stoi(digits);
    // Three digits can still say 256 to 999.
    if (value > 255) return std::nullopt;
    return static_cast<uint8_t>(value);
}

std::optional<uint8_t> typed_component(win::HWND dialog, int id) {
    char text[32] = {};
    win::GetDlgItemText(dialog, id, text, sizeof text);
    return component_of(text);
}

/// The colour the three fields give, or nothing when one of them does not hold a component.
std::optional<win::COLORREF> typed_colour(win::HWND dialog) {
    auto red = typed_component(dialog, id_red), green = typed_component(dialog, id_green),
         blue = typed_component(dialog, id_blue);
    if (!red || !green || !blue) return std::nullopt;
    return win::RGB(*red, *green, *blue);
}

/// The colour the fields give; when one of them holds no component, says so and puts the keyboard there.
std::optional<win::COLORREF> checked_colour(win::HWND dialog, const Run& run) {
    // Goes through red, green and blue in that order and stops at the first bad field, so one
    // message appears at a time.
    for (int id : component_ids) {
        if (typed_component(dialog, id)) continue;
        win::HWND field = win::GetDlgItem(dialog, id);
        win::MessageBox(dialog, std::string(message_text(Msg::colour_component_invalid)).c_str(),
                        run.dialog->shown_title.c_str(), win::MB_OK | win::MB_ICONEXCLAMATION);
        // Comes after the message box, which takes the focus while it is open.
        win::SetFocus(field);
        // The range travels in the last argument, start 0 and end 0xFFFF, and so takes in the
        // whole text: the next key typed replaces the bad value.
        win::SendMessage(field, win::EM_SETSEL, 0, win::MAKELPARAM(0, 0xFFFF));
        return std::nullopt;
    }
    return typed_colour(dialog);
}

/// The colour a swatch button shows.
std::optional<win::COLORREF> swatch_colour(int id) {
    // Id 158, for instance, is basic[8], the full red that starts the second row.
    if (id >= id_first_basic && id < id_first_basic + static_cast<int>(basic.size()))
        return basic[static_cast<std::size_t>(id - id_first_basic)];
    if (id >= id_first_custom && id < id_first_custom + static_cast<int>(custom.size()))
        return custom[static_cast<std::size_t>(id - id_first_custom)];
    return std::nullopt;
}

// The brush belongs to this function and is deleted once used; as this runs for each swatch
// painted, a brush left behind would add up quickly.
void fill(win::HDC dc, const win::RECT& rect, win::COLORREF colour) {
    win::HBRUSH brush = win::CreateSolidBrush(colour);
    win::FillRect(dc, &rect, brush);
    win::DeleteObject(brush);
}

void frame(win::HDC dc, win::RECT rect, win::COLORREF colour, int thickness) {
    win::HBRUSH brush = win::CreateSolidBrush(colour);
    for (int i = 0; i < thickness; ++i) {
        // FrameRect draws a border one unit wide, so a thicker frame is made of several, each one
        // unit further in. The rectangle is a copy and the caller's stays as it was.
        win::FrameRect(dc, &rect, brush);
        rect = win::RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
    win::DeleteObject(brush);
}

/// A swatch: its colour in a dark frame, framed twice over when it is the current colour, with the focus
/// marked inside; the preview shows the current colour, or the dialog's background while the fields give
/// none.
void draw_swatch(win::HWND dialog, const win::DRAWITEMSTRUCT& item) {
    const int id = static_cast<int>(item.CtlID);
    // Parsed from the fields at each paint, as no other copy of the current colour is kept.
    const std::optional<win::COLORREF> current = typed_colour(dialog);
    const std::optional<win::COLORREF> colour = id == id_preview ? current : swatch_colour(id);
    win::RECT r = item.rcItem;
    fill(item.hDC, r, colour ? *colour : win::GetSysColor(win::COLOR_BTNFACE));
    // Swatches are matched by colour, not by position, so several can be marked at once: with
    // white current, the basic white and each custom slot still white get the thick frame.
    const bool chosen = id != id_preview && colour && current && *colour == *current;
    frame(item.hDC, r, win::RGB(64, 64, 64), chosen ? 2 : 1);
    if (item.itemState & win::ODS_FOCUS) {
        // Three units in, the focus mark clears even the frame of thickness 2.
        win::RECT inside{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
        win::DrawFocusRect(item.hDC, &inside);
    }
}

// A new current colour can take the thick frame from one swatch and give it to another, so they
// are all redrawn. The background need not be erased, since draw_swatch fills the whole rectangle.
void redraw_swatches(win::HWND dialog) {
    win::InvalidateRect(win::GetDlgItem(dialog, id_preview), nullptr, win::FALSE);
    for (std::size_t i = 0; i < basic.size(); ++i)
        win::InvalidateRect(win::GetDlgItem(dialog, id_first_basic + static_cast<int>(i)), nullptr, win::FALSE);
    for (std::size_t i = 0; i < custom.size(); ++i)
        win::InvalidateRect(win::GetDlgItem(dialog, id_first_custom + static_cast<int>(i)), nullptr, win::FALSE);
}

void keep_as_custom(win::HWND dialog, const Run& run) {
    const std::optional<win::COLORREF> colour = checked_colour(dialog, run);
    if (!colour) return;
    // Changes the array in memory only; write_custom saves it when the run ends, so a colour kept
    // before Cancel stays kept.
    custom[static_cast<std::size_t>(next_custom)] = *colour;
    win::InvalidateRect(win::GetDlgItem(dialog, id_first_custom + next_custom), nullptr, win::FALSE);
    // After slot 15 comes slot 0 again, so the seventeenth colour kept replaces the first.
    next_custom = (next_custom + 1) % static_cast<int>(custom.size());
}

void command(win::HWND dialog, Run& run, int id, win::WORD code) {
    if (id == win::IDOK) {
        // With a bad field checked_colour has already told the user, and the dialog stays open
        // with run.colour untouched.
        if (std::optional<win::COLORREF> colour = checked_colour(dialog, run)) {
            run.colour = *colour;
            win::EndDialog(dialog, win::IDOK);
        }
    } else if (id == win::IDCANCEL) {
        win::EndDialog(dialog, win::IDCANCEL);
    } else if (id == id_keep) {
        keep_as_custom(dialog, run);
    } else if (std::optional<win::COLORREF> colour = swatch_colour(id)) {
        // Only the fields are set here; the redrawing follows from their change notices.
        show_components(dialog, *colour);
    } else if ((id == id_red || id == id_green || id == id_blue) && code == win::EN_CHANGE) {
        redraw_swatches(dialog);
    }
}

win::BOOL dialog_proc(win::HWND dialog, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    // The slot holds nothing until WM_INITDIALOG has filled it, and messages can come earlier,
    // hence the null test before command is called.
    Run* run = reinterpret_cast<Run*>(win::GetWindowLong(dialog, win::DWL_USER));
    switch (message) {
        case win::WM_INITDIALOG:
            run = reinterpret_cast<Run*>(lparam);
            // Must come before show_components, whose change notices arrive back here as
            // WM_COMMAND and need the pointer.
            win::SetWindowLong(dialog, win::DWL_USER, lparam);
            win::SetWindowText(dialog, run->dialog->shown_title.c_str());
            show_components(dialog, run->colour);
            return 1;
        case win::WM_COMMAND:
            // The notification code is in the high word of lparam, and the control's id in the low
            // word of wparam.
            if (run) command(dialog, *run, win::LOWORD(wparam), win::HIWORD(static_cast<std::uintptr_t>(lparam)));
            return 1;
        case win::WM_DRAWITEM:
            if (const auto* item = reinterpret_cast<const win::DRAWITEMSTRUCT*>(lparam);
                item && item->CtlType == win::ODT_BUTTON) {
                draw_swatch(dialog, *item);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

void add_swatches(win::DialogTemplate& t, int first_id, std::size_t count, short top) {
    for (std::size_t i = 0; i < count; ++i) {
        // Cells are 28 by 16 units and buttons 26 by 14, which leaves a gap of 2. The eighth
        // column ends at 8 + 7 * 28 + 26 = 230, inside the width of 240.
        const int column = static_cast<int>(i) % swatches_per_row, row = static_cast<int>(i) / swatches_per_row;
        t.items.push_back({"button", "", first_id + static_cast<int>(i), static_cast<short>(8 + column * 28),
                           static_cast<short>(top + row * 16), 26, 14, win::WS_TABSTOP | win::BS_OWNERDRAW});
    }
}

win::DialogTemplate colour_template() {
    win::DialogTemplate t;
    t.style = win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME;
    t.cx = 240;
    t.cy = 176;
    // The fields come first: the red one has the keyboard when the dialog opens.
    t.items = {
        {"static", "&Red:", -1, 8, 138, 26, 10, win::SS_LEFT},
        {"edit", "", id_red, 36, 136, 30, 13, win::WS_BORDER | win::WS_TABSTOP},
        {"static", "&Green:", -1, 76, 138, 28, 10, win::SS_LEFT},
        {"edit", "", id_green, 106, 136, 30, 13, win::WS_BORDER | win::WS_TABSTOP},
        {"static", "&Blue:", -1, 146, 138, 24, 10, win::SS_LEFT},
        {"edit", "", id_blue, 172, 136, 30, 13, win::WS_BORDER | win::WS_TABSTOP},
        {"button", "OK", win::IDOK, 128, 156, 50, 14, win::WS_TABSTOP | win::BS_DEFPUSHBUTTON},
        {"button", "Cancel", win::IDCANCEL, 182, 156, 50, 14, win::WS_TABSTOP},
        {"button", "&Keep as custom colour", id_keep, 8, 114, 100, 14, win::WS_TABSTOP},
        {"static", "Current:", -1, 116, 116, 34, 10, win::SS_LEFT},
        {"button", "", id_preview, 152, 112, 80, 18, win::BS_OWNERDRAW | win::WS_DISABLED},
        {"static", "Basic colours:", -1, 8, 6, 100, 10, win::SS_LEFT},
        {"static", "Custom colours:", -1, 8, 68, 100, 10, win::SS_LEFT},
    };
    // Rows from 16 end at 62, above the label at 68; the custom rows from 78 end at 108, above the
    // button at 114. Another row of either kind would mean moving what lies below.
    add_swatches(t, id_first_basic, basic.size(), 16);
    add_swatches(t, id_first_custom, custom.size(), 78);
    return t;
}

}  // namespace

// Gives null without an application, a record or memory. A record without a title gets the stock
// one, and without a colour the object starts black.
VIEWKIT_API uiColorDialog* _UICDC(yvContext* context, uiCdAttrs* attributes) {
    if (!app_of(context) || !attributes) return nullptr;
    uiColorDialog* dialog = heap_new<uiColorDialog>(context);
    if (!dialog) return nullptr;
    dialog->title = (attributes->mask & uiCdTitle) ? std::string(string_view_of(attributes->title))
                                                   : std::string(message_text(Msg::colour));
    dialog->shown_title = layer_text(context, dialog->title);
    if (attributes->mask & uiCdColor) {
        dialog->red = attributes->red;
        dialog->green = attributes->green;
        dialog->blue = attributes->blue;
    }
    return dialog;
}

VIEWKIT_API uiStatus _UICDS(yvContext* context, uiColorDialog* dialog, uiCdAttrs* attributes) {
    if (!dialog || !attributes) return uiMissing;
    if (attributes->mask & uiCdTitle) {
        dialog->title = std::string(string_view_of(attributes->title));
        // Both forms of the title change together; the run shows only this one, while _UICDG hands
        // out the other.
        dialog->shown_title = layer_text(context, dialog->title);
    }
    if (attributes->mask & uiCdColor) {
        dialog->red = attributes->red;
        dialog->green = attributes->green;
        dialog->blue = attributes->blue;
    }
    return uiOk;
}

VIEWKIT_API uiStatus _UICDG(yvContext* context, uiColorDialog* dialog, uiCdAttrs* attributes) {
    if (!dialog || !attributes) return uiMissing;
    if (attributes->mask & uiCdColor) {
        attributes->red = dialog->red;
        attributes->green = dialog->green;
        attributes->blue = dialog->blue;
    }
    // Comes last, so its status is the result and the colour is filled in even if the title cannot
    // be copied. The copy is the caller's to release with _UICDF.
    if (attributes->mask & uiCdTitle) return client_string_from(context, &attributes->title, dialog->title);
    return uiOk;
}

VIEWKIT_API void _UICDF(yvContext* context, uiCdAttrs* attributes) {
    if (!attributes) return;
    if (attributes->mask & uiCdTitle) _UIZUTSTRINGFREECLIENT(context, &attributes->title);
    if (attributes->mask & uiCdSecond) _UIZUTSTRINGFREECLIENT(context, &attributes->second);
}

VIEWKIT_API uint32_t _UICDU(yvContext*, uiCdAttrs* attributes) {
    if (!attributes) return 0;
    // Only bits 0 and 5 survive, so a mask of 0x3F becomes 0x21; the caller's record is changed as
    // well as the result.
    attributes->mask &= 0x21u;
    return attributes->mask;
}

VIEWKIT_API uiStatus _UICDD(yvContext* context, uiColorDialog* dialog) {
    if (dialog) heap_delete(context, dialog);
    return uiOk;
}

VIEWKIT_API uiStatus _UICDRU(yvContext* context, uiColorDialog* dialog, uint16_t* cancelled) {
    App* app = app_of(context);
    if (!dialog || !app) return uiMissing;
    if (!custom_read) {
        read_custom();
        custom_read = true;
    }
    // Keeps the high byte of each component: 0x80FF becomes 128, and the low byte plays no part.
    Run run{dialog, win::RGB(dialog->red >> 8, dialog->green >> 8, dialog->blue >> 8)};
    win::HWND owner = 0;
    if (uiWindow* active = active_window(context))
        owner = static_cast<win::HWND>(active->native_window);
    else if (app->root)
        owner = static_cast<win::HWND>(app->root->native_window);
    win::DialogTemplate t = colour_template();
    // Paired with enable_after_modal below, which must be reached however the dialog ends.
    disable_others(context, nullptr);
    app->flags |= app_flag::expose_at_once;  // a standard dialog is running
    const int result = win::DialogBoxIndirectParam(0, &t, owner, dialog_proc, reinterpret_cast<win::LPARAM>(&run));
    app->flags &= ~app_flag::expose_at_once;
    enable_after_modal(context, true);
    // Any result but IDOK counts as cancelled, including a dialog that could not be created, and
    // leaves the object's colour alone.
    const bool chosen = result == win::IDOK;
    if (chosen) {
        // 128 goes back as 0x8000, with the low byte zero.
        dialog->red = static_cast<uint16_t>(win::GetRValue(run.colour) << 8);
        dialog->green = static_cast<uint16_t>(win::GetGValue(run.colour) << 8);
        dialog->blue = static_cast<uint16_t>(win::GetBValue(run.colour) << 8);
    }
    if (cancelled) *cancelled = chosen ? 0 : 1;
    write_custom();
    return uiOk;
}
