// The dialog shown while a print job runs, with the document's name and a Cancel button, and the message pump
// that lets the application's windows, and that button, work between the pages of a job.
#include <string>

#include <platform/window/api.h>
#include <platform/window/messages.h>
#include <platform/window/styles.h>
#include <viewkit/viewkit.h>

#include "../core/app.h"
#include "../core/messages.h"
#include "../core/strings.h"
#include "../graphics/graphics_state.h"
#include "../text/internal.h"
#include "printers.h"

namespace viewkit::printing {

namespace {

namespace id {
constexpr int cancel = 401;
constexpr int document = 402;
constexpr int printing = 403;
}  // namespace id

constexpr win::DWORD child = win::WS_CHILD | win::WS_VISIBLE;

// The caption and item texts stay empty here; cancel_proc fills them in on WM_INITDIALOG.
win::DialogTemplate cancel_template() {
    win::DialogTemplate t;
    t.style = win::WS_POPUP | win::WS_VISIBLE | win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME;
    t.x = 11, t.y = 19, t.cx = 94, t.cy = 51;
    t.caption = "";
    t.items = {
        {"button", "", id::cancel, 29, 36, 40, 14, child | win::WS_TABSTOP | win::BS_DEFPUSHBUTTON},
        {"static", "", id::printing, 1, 7, 93, 10, child | win::SS_CENTER},
        {"static", "", id::document, 1, 21, 94, 8, child | win::SS_CENTER},
    };
    return t;
}

struct Showing {
    yvContext* context = nullptr;
    uiPrinter* printer = nullptr;
};
// cancel_proc reads its context and printer from here, since the dialog is created with a zero
// parameter.
Showing showing;  // the dialog of the running job; there is one job at a time

win::BOOL cancel_proc(win::HWND dialog, win::UINT message, win::WPARAM, win::LPARAM) {
    switch (message) {
        case win::WM_INITDIALOG: {
            if (!showing.printer) return 1;
            App* app = app_of(showing.context);
            std::string caption(app ? string_view_of(app->name) : std::string_view());
            win::SetWindowText(dialog, caption.c_str());
            win::SetDlgItemText(dialog, id::cancel, std::string(message_text(Msg::cancel)).c_str());
            win::SetDlgItemText(dialog, id::printing, std::string(message_text(Msg::printing)).c_str());
            win::SetDlgItemText(dialog, id::document,
                                layer_text(showing.context, string_view_of(showing.printer->docname),
                                                 showing.printer->docname.charset)
                                    .c_str());
            // Without the Close command the title bar's close box is disabled too, which leaves
            // WM_COMMAND as the way to cancel.
            if (win::HMENU menu = win::GetSystemMenu(dialog, 0))
                win::DeleteMenu(menu, win::SC_CLOSE, win::MF_BYCOMMAND);
            return 1;
        }
        // Every command counts as a cancel, whatever its id, so Escape, which IsDialogMessage
        // turns into IDCANCEL, works like the button. The dialog stays up; only the flags change.
        case win::WM_COMMAND:
            if (showing.printer) showing.printer->flags |= flag::cancelled;
            running_job().cancelled = true;
            return 1;
        // Clearing the handle and `showing` here keeps both from outliving the window, whoever
        // destroys it.
        case win::WM_DESTROY:
            if (showing.printer) showing.printer->cancel_dialog = 0;
            showing = Showing{};
            return 1;
        default:
            return 0;
    }
}

}  // namespace

RunningJob& running_job() {
    static RunningJob job;
    return job;
}

void show_cancel_dialog(yvContext* context, uiPrinter* printer) {
    App* app = app_of(context);
    if (!app || !(app->flags & app_flag::ws_started) || !(printer->flags & flag::cancel_dialog)) return;
    // This must come before the creation call, which sends WM_INITDIALOG before it returns; with
    // `showing` still empty the texts would stay blank.
    showing = Showing{context, printer};
    const win::DialogTemplate tmpl = cancel_template();
    printer->cancel_dialog = win::CreateDialogIndirectParam(0, &tmpl, dialog_owner(context), cancel_proc, 0);
    if (!printer->cancel_dialog) showing = Showing{};
}

void close_cancel_dialog(uiPrinter* printer) {
    // DestroyWindow runs the WM_DESTROY case before it returns, and that also resets `showing`.
    if (printer->cancel_dialog) win::DestroyWindow(printer->cancel_dialog);
    printer->cancel_dialog = 0;
}

// Handles what is waiting in the queue without blocking, and returns false once the job is
// cancelled.
bool keep_windows_working(yvContext* context, uiPrinter* printer) {
    graphics::Graphics* g = graphics::graphics_of(context);
    win::MSG message{};
    // The flag is tested before the peek, so after a cancel no further message is taken out and
    // lost; the rest wait for the next loop.
    while (!running_job().cancelled && win::PeekMessage(&message, 0, 0, 0, win::PM_REMOVE)) {
        // PM_REMOVE has taken the quit message out, so it is posted again. The loop must then
        // stop, or it would fetch the same message forever. Quitting does not itself cancel the
        // job.
        if (message.message == win::WM_QUIT) {
            win::PostQuitMessage(static_cast<int>(message.wParam));  // for the application's own loop
            break;
        }
        // Handlers may draw into views; the job's page stays the current surface.
        uiSurface* current = g ? g->current : nullptr;
        // The handle is read afresh for each message because a handler may have destroyed the
        // dialog. A message that IsDialogMessage has processed must not be dispatched a second
        // time.
        if (!printer->cancel_dialog || !win::IsDialogMessage(printer->cancel_dialog, &message)) {
            win::TranslateMessage(&message);
            win::DispatchMessage(&message);
        }
        if (g) g->current = current;
    }
    return !running_job().cancelled;
}

}  // namespace viewkit::printing
