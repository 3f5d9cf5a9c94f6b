// The colour dialog: a dialog of our own template with the colour's red, green and blue (0 to 255), a row
// of sixteen custom colours and a button that keeps the current colour among them. The custom colours are
// shared by every application of the library and saved in the user's settings after every run.
#include <array>
#include <cstdio>
#include <fstream>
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

struct uiColorDialog {
    uint16_t red = 0, green = 0, blue = 0;
    std::string title;
};

namespace {

constexpr const char* section = "[VESMIT]";
constexpr win::COLORREF white = 0x00FFFFFF;
constexpr int id_red = 101, id_green = 102, id_blue = 103, id_keep = 110, id_first_custom = 120;

std::array<win::COLORREF, 16> custom;
bool custom_read = false;
int next_custom = 0;

std::filesystem::path settings_file() {
    auto dir = base::user_dir(base::UserDir::config);
    return dir ? *dir / "colours.ini" : std::filesystem::path();
}

/// Eight upper-case hexadecimal digits, else white.
win::COLORREF parse_colour(const std::string& value) {
    if (value.size() != 8) return white;
    for (char c : value)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return white;
    return static_cast<win::COLORREF>(std::stoul(value, nullptr, 16));
}

void read_custom() {
    custom.fill(white);
    std::ifstream in(settings_file());
    std::string line;
    bool in_section = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            in_section = line == section;
            continue;
        }
        if (!in_section || line.rfind("uiColor", 0) != 0) continue;
        std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        int index = -1;
        try {
            index = std::stoi(line.substr(7, equals - 7));
        } catch (...) {
            continue;
        }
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
        std::snprintf(value, sizeof value, "%.8lX", static_cast<unsigned long>(custom[static_cast<std::size_t>(i)]));
        text += "uiColor" + std::to_string(i) + '=' + value + '\n';
    }
    base::write_file_replacing(file, text);
}

struct Run {
    uiColorDialog* dialog;
    win::COLORREF colour;
};

void show_components(win::HWND dialog, win::COLORREF colour) {
    win::SetDlgItemInt(dialog, id_red, win::GetRValue(colour), 0);
    win::SetDlgItemInt(dialog, id_green, win::GetGValue(colour), 0);
    win::SetDlgItemInt(dialog, id_blue, win::GetBValue(colour), 0);
}

win::COLORREF typed_colour(win::HWND dialog) {
    auto component = [&](int id) {
        win::BOOL ok = 0;
        unsigned value = win::GetDlgItemInt(dialog, id, &ok, 0);
        return static_cast<uint8_t>(value > 255 ? 255 : value);
    };
    return win::RGB(component(id_red), component(id_green), component(id_blue));
}

std::string swatch_text(win::COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", win::GetRValue(c), win::GetGValue(c), win::GetBValue(c));
    return text;
}

win::BOOL dialog_proc(win::HWND dialog, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    Run* run = reinterpret_cast<Run*>(win::GetWindowLong(dialog, win::DWL_USER));
    switch (message) {
        case win::WM_INITDIALOG:
            run = reinterpret_cast<Run*>(lparam);
            win::SetWindowLong(dialog, win::DWL_USER, lparam);
            win::SetWindowText(dialog, run->dialog->title.c_str());
            show_components(dialog, run->colour);
            for (int i = 0; i < 16; ++i)
                win::SetDlgItemText(dialog, id_first_custom + i,
                                    swatch_text(custom[static_cast<std::size_t>(i)]).c_str());
            return 1;
        case win::WM_COMMAND: {
            const int id = win::LOWORD(wparam);
            if (id == win::IDOK) {
                run->colour = typed_colour(dialog);
                win::EndDialog(dialog, win::IDOK);
            } else if (id == win::IDCANCEL) {
                win::EndDialog(dialog, win::IDCANCEL);
            } else if (id == id_keep) {
                custom[static_cast<std::size_t>(next_custom)] = typed_colour(dialog);
                win::SetDlgItemText(dialog, id_first_custom + next_custom,
                                    swatch_text(custom[static_cast<std::size_t>(next_custom)]).c_str());
                next_custom = (next_custom + 1) % 16;
            } else if (id >= id_first_custom && id < id_first_custom + 16) {
                show_components(dialog, custom[static_cast<std::size_t>(id - id_first_custom)]);
            }
            return 1;
        }
        default:
            return 0;
    }
}

win::DialogTemplate colour_template() {
    win::DialogTemplate t;
    t.style = win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME;
    t.cx = 236;
    t.cy = 120;
    t.items = {
        {"static", "&Red:", -1, 8, 10, 30, 10, win::SS_LEFT},
        {"edit", "", id_red, 40, 8, 30, 13, win::WS_BORDER | win::WS_TABSTOP},
        {"static", "&Green:", -1, 80, 10, 30, 10, win::SS_LEFT},
        {"edit", "", id_green, 112, 8, 30, 13, win::WS_BORDER | win::WS_TABSTOP},
        {"static", "&Blue:", -1, 152, 10, 30, 10, win::SS_LEFT},
        {"edit", "", id_blue, 184, 8, 30, 13, win::WS_BORDER | win::WS_TABSTOP},
        {"static", "Custom colours:", -1, 8, 30, 100, 10, win::SS_LEFT},
        {"button", "&Keep as custom colour", id_keep, 8, 80, 100, 14, win::WS_TABSTOP},
        {"button", "OK", win::IDOK, 124, 100, 50, 14, win::WS_TABSTOP | win::BS_DEFPUSHBUTTON},
        {"button", "Cancel", win::IDCANCEL, 178, 100, 50, 14, win::WS_TABSTOP},
    };
    for (int i = 0; i < 16; ++i)
        t.items.push_back({"button", "", id_first_custom + i, static_cast<short>(8 + (i % 8) * 27),
                           static_cast<short>(42 + (i / 8) * 16), 26, 14, win::WS_TABSTOP});
    return t;
}

}  // namespace

VIEWKIT_API uiColorDialog* _UICDC(yvContext* context, uiCdAttrs* attributes) {
    if (!app_of(context) || !attributes) return nullptr;
    uiColorDialog* dialog = heap_new<uiColorDialog>(context);
    if (!dialog) return nullptr;
    dialog->title = (attributes->mask & uiCdTitle) ? std::string(string_view_of(attributes->title))
                                                   : std::string(message_text(Msg::colour));
    if (attributes->mask & uiCdColor) {
        dialog->red = attributes->red;
        dialog->green = attributes->green;
        dialog->blue = attributes->blue;
    }
    return dialog;
}

VIEWKIT_API uiStatus _UICDS(yvContext*, uiColorDialog* dialog, uiCdAttrs* attributes) {
    if (!dialog || !attributes) return uiMissing;
    if (attributes->mask & uiCdTitle) dialog->title = std::string(string_view_of(attributes->title));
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
    Run run{dialog, win::RGB(dialog->red >> 8, dialog->green >> 8, dialog->blue >> 8)};
    win::HWND owner = 0;
    if (uiWindow* active = active_window(context))
        owner = static_cast<win::HWND>(active->native_window);
    else if (app->root)
        owner = static_cast<win::HWND>(app->root->native_window);
    win::DialogTemplate t = colour_template();
    disable_others(context, nullptr);
    const int result = win::DialogBoxIndirectParam(0, &t, owner, dialog_proc, reinterpret_cast<win::LPARAM>(&run));
    enable_after_modal(context, true);
    const bool chosen = result == win::IDOK;
    if (chosen) {
        dialog->red = static_cast<uint16_t>(win::GetRValue(run.colour) << 8);
        dialog->green = static_cast<uint16_t>(win::GetGValue(run.colour) << 8);
        dialog->blue = static_cast<uint16_t>(win::GetBValue(run.colour) << 8);
    }
    if (cancelled) *cancelled = chosen ? 0 : 1;
    write_custom();
    return uiOk;
}
