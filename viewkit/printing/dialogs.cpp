// The printer set-up dialog (device, paper size and source, orientation, scale, copies) and the print dialog
// (pages, copies, print to file), both on templates of our own, modal over the application's windows. Before a
// dialog the printer is brought in line with the system's printers; Cancel leaves it as it was.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/messages.h>
#include <platform/window/styles.h>
#include <viewkit/viewkit.h>

#include "../core/app.h"
#include "../core/objects.h"
#include "../core/strings.h"
#include "../toolbar/tool_tips.h"
#include "../windows/window_internal.h"
#include "printers.h"

namespace viewkit::printing {

namespace {

namespace id {
constexpr int device = 0x402;
constexpr int paper_size = 0x471;
constexpr int paper_source = 0x472;
constexpr int scale = 0x483;
constexpr int portrait = 0x420;
constexpr int landscape = 0x421;
constexpr int all = 0x422;
constexpr int pages = 0x423;
constexpr int from = 0x480;
constexpr int to = 0x481;
constexpr int copies = 0x482;
constexpr int to_file = 0x410;
}  // namespace id

struct Named {
    short value;
    const char* name;
};
constexpr Named paper_sizes[] = {
    {win::DMPAPER_LETTER, "Letter"},
    {win::DMPAPER_LEGAL, "Legal"},
    {win::DMPAPER_A4, "A4"},
    {win::DMPAPER_A5, "A5"},
};
constexpr Named paper_sources[] = {
    {win::DMBIN_AUTO, "Automatic"},
    {win::DMBIN_UPPER, "Upper tray"},
    {win::DMBIN_LOWER, "Lower tray"},
    {win::DMBIN_MANUAL, "Manual feed"},
};
constexpr int least_scale = 10, most_scale = 400, most_copies = 9999;

struct Choice {
    bool setup = false;
    std::vector<Device> list;
    std::string device;
    bool landscape = false;
    int copies = 1;
    short paper = win::DMPAPER_LETTER, source = win::DMBIN_AUTO;
    int scale = 100;
    bool page_range = false;
    int from = 1, to = 1;
    bool to_file = false, to_file_fixed = false;
};

Choice* running = nullptr;  // the dialogs are modal: one at a time

constexpr win::DWORD child = win::WS_CHILD | win::WS_VISIBLE;

win::DialogTemplate setup_template() {
    win::DialogTemplate t;
    t.cx = 220, t.cy = 150;
    t.caption = "Printer Setup";
    t.items = {
        {"static", "&Printer:", -1, 8, 8, 50, 10, child},
        {"combobox", "", id::device, 60, 6, 152, 80, child | win::WS_TABSTOP | win::CBS_DROPDOWNLIST},
        {"static", "Si&ze:", -1, 16, 38, 40, 10, child},
        {"combobox", "", id::paper_size, 60, 36, 144, 80, child | win::WS_TABSTOP | win::CBS_DROPDOWNLIST},
        {"static", "&Source:", -1, 16, 54, 40, 10, child},
        {"combobox", "", id::paper_source, 60, 52, 144, 80, child | win::WS_TABSTOP | win::CBS_DROPDOWNLIST},
        {"button", "P&ortrait", id::portrait, 16, 84, 70, 12,
         child | win::WS_TABSTOP | win::WS_GROUP | win::BS_AUTORADIOBUTTON},
        {"button", "&Landscape", id::landscape, 100, 84, 80, 12, child | win::BS_AUTORADIOBUTTON},
        {"static", "Sc&ale (%):", -1, 8, 110, 50, 10, child},
        {"edit", "", id::scale, 60, 108, 36, 12, child | win::WS_TABSTOP | win::WS_BORDER | win::WS_GROUP},
        {"static", "&Copies:", -1, 116, 110, 40, 10, child},
        {"edit", "", id::copies, 158, 108, 36, 12, child | win::WS_TABSTOP | win::WS_BORDER},
        {"button", "OK", win::IDOK, 106, 130, 50, 14, child | win::WS_TABSTOP | win::BS_DEFPUSHBUTTON},
        {"button", "Cancel", win::IDCANCEL, 162, 130, 50, 14, child | win::WS_TABSTOP},
        // Group boxes last, under the items they frame.
        {"button", "Paper", -1, 8, 24, 204, 46, child | win::BS_GROUPBOX},
        {"button", "Orientation", -1, 8, 72, 204, 30, child | win::BS_GROUPBOX},
    };
    return t;
}

void fill_list(win::HWND dialog, int item, std::span<const Named> rows, short current) {
    int selected = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        win::SendDlgItemMessage(dialog, item, win::CB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(rows[i].name));
        if (rows[i].value == current) selected = static_cast<int>(i);
    }
    win::SendDlgItemMessage(dialog, item, win::CB_SETCURSEL, static_cast<win::WPARAM>(selected), 0);
}

short chosen_in(win::HWND dialog, int item, std::span<const Named> rows, short fallback) {
    auto index = static_cast<std::size_t>(win::SendDlgItemMessage(dialog, item, win::CB_GETCURSEL, 0, 0));
    return index < rows.size() ? rows[index].value : fallback;
}

win::DialogTemplate job_template() {
    win::DialogTemplate t;
    t.cx = 200, t.cy = 120;
    t.caption = "Print";
    t.items = {
        {"button", "&All", id::all, 16, 18, 60, 12, child | win::WS_TABSTOP | win::WS_GROUP | win::BS_AUTORADIOBUTTON},
        {"button", "Pa&ges", id::pages, 16, 34, 40, 12, child | win::BS_AUTORADIOBUTTON},
        {"static", "&From:", -1, 60, 36, 22, 10, child},
        {"edit", "", id::from, 84, 34, 30, 12, child | win::WS_TABSTOP | win::WS_BORDER},
        {"static", "&To:", -1, 120, 36, 16, 10, child},
        {"edit", "", id::to, 138, 34, 30, 12, child | win::WS_TABSTOP | win::WS_BORDER},
        {"static", "&Copies:", -1, 8, 60, 40, 10, child},
        {"edit", "", id::copies, 50, 58, 30, 12, child | win::WS_TABSTOP | win::WS_BORDER},
        {"button", "Print to fi&le", id::to_file, 8, 78, 100, 12, child | win::WS_TABSTOP | win::BS_AUTOCHECKBOX},
        {"button", "OK", win::IDOK, 86, 100, 50, 14, child | win::WS_TABSTOP | win::BS_DEFPUSHBUTTON},
        {"button", "Cancel", win::IDCANCEL, 142, 100, 50, 14, child | win::WS_TABSTOP},
        {"button", "Print range", -1, 8, 6, 184, 46, child | win::BS_GROUPBOX},
    };
    return t;
}

int number_in(win::HWND dialog, int item, int fallback, int low, int high) {
    win::BOOL ok = 0;
    int value = static_cast<int>(win::GetDlgItemInt(dialog, item, &ok, 0));
    if (!ok) return fallback;
    return value < low ? low : value > high ? high : value;
}

win::BOOL dialog_proc(win::HWND dialog, win::UINT message, win::WPARAM wparam, win::LPARAM) {
    Choice* c = running;
    if (!c) return 0;
    if (message == win::WM_INITDIALOG) {
        if (c->setup) {
            int selected = 0;
            for (std::size_t i = 0; i < c->list.size(); ++i) {
                win::SendDlgItemMessage(dialog, id::device, win::CB_ADDSTRING, 0,
                                        reinterpret_cast<win::LPARAM>(c->list[i].name.c_str()));
                if (c->list[i].name == c->device) selected = static_cast<int>(i);
            }
            win::SendDlgItemMessage(dialog, id::device, win::CB_SETCURSEL, static_cast<win::WPARAM>(selected), 0);
            fill_list(dialog, id::paper_size, paper_sizes, c->paper);
            fill_list(dialog, id::paper_source, paper_sources, c->source);
            win::CheckRadioButton(dialog, id::portrait, id::landscape, c->landscape ? id::landscape : id::portrait);
            win::SetDlgItemInt(dialog, id::scale, static_cast<win::UINT>(c->scale), 0);
        } else {
            win::CheckRadioButton(dialog, id::all, id::pages, c->page_range ? id::pages : id::all);
            win::SetDlgItemInt(dialog, id::from, static_cast<win::UINT>(c->from), 0);
            win::SetDlgItemInt(dialog, id::to, static_cast<win::UINT>(c->to), 0);
            win::CheckDlgButton(dialog, id::to_file, c->to_file ? 1 : 0);
            if (c->to_file_fixed) win::EnableWindow(win::GetDlgItem(dialog, id::to_file), 0);
        }
        win::SetDlgItemInt(dialog, id::copies, static_cast<win::UINT>(c->copies), 0);
        return 1;
    }
    if (message != win::WM_COMMAND) return 0;
    int command = static_cast<int>(wparam & 0xFFFF);
    if (command == win::IDCANCEL) {
        win::EndDialog(dialog, 0);
        return 1;
    }
    if (command != win::IDOK) return 0;
    c->copies = number_in(dialog, id::copies, c->copies, 1, most_copies);
    if (c->setup) {
        auto index = static_cast<std::size_t>(win::SendDlgItemMessage(dialog, id::device, win::CB_GETCURSEL, 0, 0));
        if (index < c->list.size()) c->device = c->list[index].name;
        c->landscape = win::IsDlgButtonChecked(dialog, id::landscape) != 0;
        c->paper = chosen_in(dialog, id::paper_size, paper_sizes, c->paper);
        c->source = chosen_in(dialog, id::paper_source, paper_sources, c->source);
        c->scale = number_in(dialog, id::scale, c->scale, least_scale, most_scale);
    } else {
        c->page_range = win::IsDlgButtonChecked(dialog, id::pages) != 0;
        c->from = number_in(dialog, id::from, c->from, 1, 0xFFFF);
        c->to = number_in(dialog, id::to, c->to, 1, 0xFFFF);
        if (c->to < c->from) c->to = c->from;
        c->to_file = win::IsDlgButtonChecked(dialog, id::to_file) != 0;
    }
    win::EndDialog(dialog, 1);
    return 1;
}

/// Runs a template modally over the application's windows; 1 for OK. A tool tip that shows goes first; the
/// keyboard comes back to the active window's focus view after.
int run_dialog(yvContext* context, const win::DialogTemplate& tmpl, Choice& choice) {
    App* app = app_of(context);
    win::HWND owner = dialog_owner(context);
    disable_others(context, nullptr);
    app->flags |= app_flag::expose_at_once;
    toolbar::cancel_showing_tip(context);
    running = &choice;
    int result = win::DialogBoxIndirectParam(0, &tmpl, owner, dialog_proc, 0);
    running = nullptr;
    app->flags &= ~app_flag::expose_at_once;
    enable_after_modal(context, true);
    uiWindow* active = active_window(context);
    if (active && active->focus_owner && active->focus_owner->native_window)
        win::SetFocus(static_cast<win::HWND>(active->focus_owner->native_window));
    return result;
}

/// Port names compare without the case of A to Z.
bool same_port(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

/// What a dialog's answer leaves to the caller: false when the choices are not taken over (the user cancelled
/// and the caller asked to know). A dialog that could not be shown is `failed`.
bool take_over(int answer, uint16_t* cancelled, bool* failed) {
    *failed = answer == -1;
    if (answer == 1 || *failed) return !*failed;
    if (!cancelled) return true;  // without the flag the dialog's values are taken in any case
    *cancelled = 1;
    return false;
}

void rename(yvContext* context, uiPrinter* printer, const std::string& name) {
    uiString fresh{};
    if (string_from(context, &fresh, name, uiCharsetLiteral) != uiOk) return;
    _UIZUTSTRINGFREEINTERNAL(context, &printer->name);
    printer->name = fresh;
}

/// Brings the printer in line with the system's printers before a dialog. A printer the system no longer has
/// gives way to the default printer (and its name to the default's): that answers the binding's result, and
/// the printer also takes a device context of the default printer when one can be made (else it keeps the one
/// it had until the dialog makes its own), so that it never draws to the printer that went. A port the printer
/// no longer has gives way to its usual one. With `settings` the printer takes the device's own settings. 0, or
/// 1 when no device context can be made for a printer still there (the printer keeps the one it had).
uiStatus refresh_from_system(yvContext* context, uiPrinter* printer, bool settings) {
    const std::vector<Device> list = devices();
    const Device* device = find_device(list, printer->device);
    if (!device) {
        const uiStatus bound = bind(printer, list.front());
        printer->flags |= flag::system_settings;
        rename(context, printer, printer->device);
        if (bound == uiOk) make_dc(printer);
        return bound;
    }
    if (std::none_of(device->ports.begin(), device->ports.end(),
                     [&](const std::string& port) { return same_port(port, printer->port); }))
        printer->port = device->ports.front();
    if (settings) reset_settings(printer);
    return make_dc(printer) == uiOk ? uiOk : uiFailed;
}

bool started(yvContext* context) {
    App* app = app_of(context);
    return app && (app->flags & app_flag::ws_started);
}

void set_landscape(uiPrinter* printer, bool landscape) {
    printer->flags = landscape ? printer->flags | flag::landscape : printer->flags & ~flag::landscape;
    printer->settings.dmOrientation = landscape ? win::DMORIENT_LANDSCAPE : win::DMORIENT_PORTRAIT;
    printer->settings.dmFields |= win::DM_ORIENTATION;
}

}  // namespace

win::HWND dialog_owner(yvContext* context) {
    App* app = app_of(context);
    if (!app) return 0;
    if (app->flags & app_flag::top_level_documents) {
        uiWindow* active = active_window(context);
        return active ? static_cast<win::HWND>(active->native_window) : 0;
    }
    return app->root ? static_cast<win::HWND>(app->root->native_window) : 0;
}

uiStatus setup_dialog(yvContext* context, uiPrinter* printer, uint16_t* cancelled) {
    if (cancelled) *cancelled = 0;
    if (!started(context)) return uiOk;
    if (!printer) return uiMissing;
    if (printer->flags & flag::document_started) return uiWrongState;
    if (printer->flags & flag::system_settings)
        if (uiStatus status = refresh_from_system(context, printer, true)) return status;
    Choice choice;
    choice.setup = true;
    choice.list = devices();
    choice.device = printer->device;
    choice.landscape = (printer->flags & flag::landscape) != 0;
    choice.copies = printer->copies;
    choice.paper = printer->settings.dmPaperSize;
    choice.source = printer->settings.dmDefaultSource;
    choice.scale = printer->settings.dmScale;
    bool failed = false;
    if (!take_over(run_dialog(context, setup_template(), choice), cancelled, &failed))
        return failed ? uiSystemCallFailed : uiOk;
    uiPrinter before = *printer;
    bool device_changed = choice.device != printer->device;
    if (device_changed) {
        const Device* device = find_device(choice.list, choice.device);
        if (!device) return uiSystemCallFailed;
        bind(printer, *device);
        printer->flags |= flag::system_settings;
    }
    // Against the settings in force now (the new device's own, when it changed): another orientation, paper
    // size, scale or paper source is the user's own choice, and the printer stops following the device's
    // settings. Copies are the job's, not the device's.
    const win::DEVMODE& now = printer->settings;
    bool changed = choice.landscape != (now.dmOrientation == win::DMORIENT_LANDSCAPE) ||
                   choice.paper != now.dmPaperSize || choice.scale != now.dmScale ||
                   choice.source != now.dmDefaultSource;
    set_landscape(printer, choice.landscape);
    printer->settings.dmCopies = static_cast<short>(choice.copies);
    printer->settings.dmPaperSize = choice.paper;
    printer->settings.dmScale = static_cast<short>(choice.scale);
    printer->settings.dmDefaultSource = choice.source;
    printer->settings.dmFields |= win::DM_COPIES | win::DM_PAPERSIZE | win::DM_SCALE | win::DM_DEFAULTSOURCE;
    if (changed) printer->flags &= ~flag::system_settings;
    if (make_dc(printer) != uiOk) {
        printer->device = before.device, printer->driver = before.driver, printer->port = before.port;
        printer->settings = before.settings;
        printer->flags = before.flags;
        return uiSystemCallFailed;
    }
    printer->copies = static_cast<uint16_t>(printer->settings.dmCopies);
    if (device_changed) rename(context, printer, reported_name(printer));
    return uiOk;
}

uiStatus job_dialog(yvContext* context, uiPrinter* printer, uint16_t* cancelled) {
    if (cancelled) *cancelled = 0;
    if (!started(context)) return uiOk;
    if (!printer) return uiMissing;
    if (printer->flags & flag::document_started) return uiWrongState;
    if (uiStatus status = refresh_from_system(context, printer, (printer->flags & flag::system_settings) != 0)) {
        restore_put_aside(context, printer);
        return status;
    }
    Choice choice;
    bool port_is_file = printer->port == file_port;
    bool has_output = !string_view_of(printer->outputfile).empty();
    choice.to_file = port_is_file || has_output;
    choice.to_file_fixed = port_is_file;
    choice.page_range = printer->last_page != 0;
    choice.from = choice.page_range ? printer->first_page : 1;
    choice.to = choice.page_range ? printer->last_page : 1;
    choice.copies = printer->copies;
    bool failed = false;
    if (!take_over(run_dialog(context, job_template(), choice), cancelled, &failed))
        return failed ? uiSystemCallFailed : uiOk;
    if ((printer->flags & flag::system_settings) && choice.copies != printer->copies)
        printer->flags &= ~flag::system_settings;
    printer->settings.dmCopies = static_cast<short>(choice.copies);
    printer->settings.dmFields |= win::DM_COPIES;
    printer->copies = static_cast<uint16_t>(choice.copies);
    printer->first_page = static_cast<uint16_t>(choice.from);
    printer->last_page = choice.page_range ? static_cast<uint16_t>(choice.to) : 0;
    // A print-to-file choice holds for the next job only: what it replaces is put aside until that job starts.
    if (!port_is_file && !has_output && choice.to_file && !printer->port_aside) {
        printer->aside_port = printer->port;
        printer->port_aside = true;
        printer->port = file_port;
    } else if (has_output && !port_is_file && !choice.to_file && !printer->output_aside) {
        printer->aside_output = printer->outputfile;
        printer->outputfile = uiString{};
        printer->output_aside = true;
    }
    if (uiStatus status = make_dc(printer)) {
        if (printer->port_aside) printer->port = printer->aside_port, printer->port_aside = false;
        if (printer->output_aside) {
            printer->outputfile = printer->aside_output;
            printer->aside_output = uiString{};
            printer->output_aside = false;
        }
        return status == uiFailed ? uiSystemCallFailed : status;
    }
    return uiOk;
}

}  // namespace viewkit::printing

VIEWKIT_API uiStatus _UIPRRC(yvContext* context, uiPrinter* printer, uint16_t* cancelled) {
    return viewkit::printing::setup_dialog(context, printer, cancelled);
}
VIEWKIT_API uiStatus _UIPRRJ(yvContext* context, uiPrinter* printer, uint16_t* cancelled) {
    return viewkit::printing::job_dialog(context, printer, cancelled);
}
VIEWKIT_API uiStatus _UIPRRP(yvContext*, uiPrinter*) {
    return uiOk;
}
