// The printer set-up dialog (device, orientation, copies) and the print dialog (pages, copies, print to file),
// both on templates of our own, modal over the application's windows. Cancel leaves the printer as it was.
#include <cstdlib>
#include <string>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/messages.h>
#include <platform/window/styles.h>
#include <viewkit/viewkit.h>

#include "../core/app.h"
#include "../core/objects.h"
#include "../core/strings.h"
#include "../windows/window_internal.h"
#include "printers.h"

namespace viewkit::printing {

namespace {

namespace id {
constexpr int device = 0x402;
constexpr int portrait = 0x420;
constexpr int landscape = 0x421;
constexpr int all = 0x422;
constexpr int pages = 0x423;
constexpr int from = 0x480;
constexpr int to = 0x481;
constexpr int copies = 0x482;
constexpr int to_file = 0x410;
}  // namespace id

struct Choice {
    bool setup = false;
    std::vector<Device> list;
    std::string device;
    bool landscape = false;
    int copies = 1;
    bool page_range = false;
    int from = 1, to = 1;
    bool to_file = false, to_file_fixed = false;
};

Choice* running = nullptr;  // the dialogs are modal: one at a time

constexpr win::DWORD child = win::WS_CHILD | win::WS_VISIBLE;

win::DialogTemplate setup_template() {
    win::DialogTemplate t;
    t.cx = 200, t.cy = 110;
    t.caption = "Printer Setup";
    t.items = {
        {"static", "&Printer:", -1, 8, 8, 50, 10, child},
        {"combobox", "", id::device, 60, 6, 132, 80, child | win::WS_TABSTOP | win::CBS_DROPDOWNLIST},
        {"button", "P&ortrait", id::portrait, 16, 38, 70, 12, child | win::WS_TABSTOP | win::WS_GROUP | win::BS_AUTORADIOBUTTON},
        {"button", "&Landscape", id::landscape, 100, 38, 80, 12, child | win::BS_AUTORADIOBUTTON},
        {"static", "&Copies:", -1, 8, 74, 50, 10, child},
        {"edit", "", id::copies, 60, 72, 40, 12, child | win::WS_TABSTOP | win::WS_BORDER},
        {"button", "OK", win::IDOK, 86, 90, 50, 14, child | win::WS_TABSTOP | win::BS_DEFPUSHBUTTON},
        {"button", "Cancel", win::IDCANCEL, 142, 90, 50, 14, child | win::WS_TABSTOP},
        // Group boxes last, under the items they frame.
        {"button", "Orientation", -1, 8, 26, 184, 40, child | win::BS_GROUPBOX},
    };
    return t;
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
            win::CheckRadioButton(dialog, id::portrait, id::landscape, c->landscape ? id::landscape : id::portrait);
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
    c->copies = number_in(dialog, id::copies, c->copies, 1, 9999);
    if (c->setup) {
        auto index = static_cast<std::size_t>(win::SendDlgItemMessage(dialog, id::device, win::CB_GETCURSEL, 0, 0));
        if (index < c->list.size()) c->device = c->list[index].name;
        c->landscape = win::IsDlgButtonChecked(dialog, id::landscape) != 0;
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

/// Runs a template modally over the application's windows; 1 for OK.
int run_dialog(yvContext* context, const win::DialogTemplate& tmpl, Choice& choice) {
    App* app = app_of(context);
    win::HWND owner = dialog_owner(context);
    disable_others(context, nullptr);
    app->flags |= app_flag::expose_at_once;
    running = &choice;
    int result = win::DialogBoxIndirectParam(0, &tmpl, owner, dialog_proc, 0);
    running = nullptr;
    app->flags &= ~app_flag::expose_at_once;
    enable_after_modal(context, true);
    return result;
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
    Choice choice;
    choice.setup = true;
    choice.list = devices();
    choice.device = printer->device;
    choice.landscape = (printer->flags & flag::landscape) != 0;
    choice.copies = printer->copies;
    if (run_dialog(context, setup_template(), choice) != 1) {
        if (cancelled) *cancelled = 1;
        return uiOk;
    }
    uiPrinter before = *printer;
    bool device_changed = choice.device != printer->device;
    bool changed = false;
    if (device_changed) {
        const Device* device = find_device(choice.list, choice.device);
        if (!device) return uiSystemCallFailed;
        bind(printer, *device);
        printer->flags |= flag::system_settings;
    }
    if (choice.landscape != ((printer->flags & flag::landscape) != 0)) changed = true;
    if (choice.copies != printer->settings.dmCopies) changed = true;
    set_landscape(printer, choice.landscape);
    printer->settings.dmCopies = static_cast<short>(choice.copies);
    printer->settings.dmFields |= win::DM_COPIES;
    if (changed && !device_changed) printer->flags &= ~flag::system_settings;
    if (make_dc(printer) != uiOk) {
        printer->device = before.device, printer->driver = before.driver, printer->port = before.port;
        printer->settings = before.settings;
        printer->flags = before.flags;
        return uiSystemCallFailed;
    }
    printer->copies = static_cast<uint16_t>(printer->settings.dmCopies);
    if (device_changed) {
        uiString name{};
        if (string_from(context, &name, reported_name(printer), uiCharsetLiteral) == uiOk) {
            _UIZUTSTRINGFREEINTERNAL(context, &printer->name);
            printer->name = name;
        }
    }
    return uiOk;
}

uiStatus job_dialog(yvContext* context, uiPrinter* printer, uint16_t* cancelled) {
    if (cancelled) *cancelled = 0;
    if (!started(context)) return uiOk;
    if (!printer) return uiMissing;
    if (printer->flags & flag::document_started) return uiWrongState;
    Choice choice;
    bool port_is_file = printer->port == file_port;
    bool has_output = !string_view_of(printer->outputfile).empty();
    choice.to_file = port_is_file || has_output;
    choice.to_file_fixed = port_is_file;
    choice.page_range = printer->last_page != 0;
    choice.from = choice.page_range ? printer->first_page : 1;
    choice.to = choice.page_range ? printer->last_page : 1;
    choice.copies = printer->copies;
    if (run_dialog(context, job_template(), choice) != 1) {
        if (cancelled) *cancelled = 1;
        return uiOk;
    }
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
VIEWKIT_API uiStatus _UIPRRP(yvContext*, uiPrinter*) { return uiOk; }
