// Printers and print jobs. A printer object names a device and its port, keeps the device's settings record
// and the device context made from it, and is the drawing surface of a job. The devices are the system's; the
// PDF printer is always there, first, and is the default. Its pages go to the job's output file; a job for one
// of the system's queues goes to that queue, unless the printer has an output file or its port is "FILE:".
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <platform/window/gdi.h>
#include <viewkit/viewkit.h>

#include "../controls/native_views.h"
#include "../core/app.h"
#include "../core/strings.h"
#include "../graphics/graphics_state.h"
#include "../text/internal.h"
#include "../windows/window_internal.h"
#include "printers.h"

namespace viewkit::printing {

namespace {

// Lengths are compared first, so std::equal never reads past the end of the shorter text. The
// casts to unsigned char matter because std::tolower is undefined for negative values, which a
// plain char holds for bytes above 127 on many platforms.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

// The list is never empty and each device has two ports, its own one first. The calls of front()
// in bind, apply and create rely on both.
std::vector<Device> devices() {
    std::vector<Device> list{Device{pdf_device, pdf_driver, {pdf_port, file_port}}};
    // A queue's own port sends its jobs to it; "FILE:" writes them to a file like the PDF printer's.
    for (const std::string& name : win::PrintQueues())
        if (!same_ignoring_case(name, pdf_device)) list.push_back(Device{name, pdf_driver, {name + ":", file_port}});
    return list;
}

// The result points into the caller's list, so it lasts only as long as that list stays alive and
// unchanged. Null means that no device has the name.
const Device* find_device(const std::vector<Device>& list, std::string_view name) {
    for (const Device& device : list)
        if (same_ignoring_case(device.name, name)) return &device;
    return nullptr;
}

// Builds the record from zero, so the device name must already be in the printer. A name longer
// than dmDeviceName is cut, but it still ends in a zero byte.
void reset_settings(uiPrinter* printer) {
    win::DEVMODE fresh{};
    std::snprintf(fresh.dmDeviceName, sizeof fresh.dmDeviceName, "%s", printer->device.c_str());
    fresh.dmFields = win::DM_ORIENTATION | win::DM_COPIES | win::DM_PAPERSIZE | win::DM_SCALE | win::DM_DEFAULTSOURCE;
    fresh.dmDefaultSource = win::DMBIN_AUTO;
    printer->settings = fresh;
}

// Gives the printer back the port and output file that were put aside for one job. begin_printer
// calls it right after make_dc, when the device context has already been made with the job's own
// target.
void restore_put_aside(yvContext* context, uiPrinter* printer) {
    if (printer->port_aside) {
        printer->port = printer->aside_port;
        printer->port_aside = false;
    }
    if (printer->output_aside) {
        _UIZUTSTRINGFREEINTERNAL(context, &printer->outputfile);
        // The string changes owner here without being copied. Clearing aside_output afterwards
        // keeps destroy from freeing the same memory twice.
        printer->outputfile = printer->aside_output;
        printer->aside_output = uiString{};
        printer->output_aside = false;
    }
}

// Moves the printer to a device and its first port but leaves the device context alone; the caller
// has to run make_dc afterwards.
uiStatus bind(uiPrinter* printer, const Device& device) {
    win::DEVMODE before = printer->settings;
    bool had = printer->bound;
    printer->device = device.name;
    printer->driver = device.driver;
    printer->port = device.ports.front();
    reset_settings(printer);
    // The number of copies and the orientation belong to the user rather than to the device, so
    // they survive the move. A printer set to 3 copies in landscape keeps both, while the rest of
    // the record starts afresh. A zero dmCopies means there was no such choice to carry over.
    if (had && before.dmCopies) {
        printer->settings.dmCopies = before.dmCopies;
        printer->settings.dmOrientation = before.dmOrientation;
    }
    printer->bound = true;
    return uiOk;
}

// Gives the output name for CreateDC. With no output file it is the port; "report.pdf" becomes
// "./report.pdf", and "/tmp/report.pdf" stays as it is.
std::string output_of(const uiPrinter* printer) {
    std::string_view file = string_view_of(printer->outputfile);
    if (file.empty()) return printer->port;
    // A file is always given with a folder, so that no file name can be taken for a port.
    if (file.find('/') == std::string_view::npos) return "./" + std::string(file);
    return std::string(file);
}

// Makes a device context from the printer's present device, port, output file and settings. The
// old context is deleted only after the new one exists and has told its page size, so a failure
// leaves the old context and page size in use.
uiStatus make_dc(uiPrinter* printer) {
    std::string output = output_of(printer);
    win::HDC dc = win::CreateDC(printer->driver.c_str(), printer->device.c_str(), output.c_str(), &printer->settings);
    if (!dc) return uiFailed;
    win::POINT page{};
    // A result of zero or less means that the driver failed or doesn't know the escape. Without a
    // page size the clip area and the bands couldn't be set, so the new context is dropped.
    if (win::Escape(dc, win::GETPHYSPAGESIZE, 0, nullptr, &page) <= 0) {
        win::DeleteDC(dc);
        return uiFailed;
    }
    if (printer->surface.dc) win::DeleteDC(printer->surface.dc);
    printer->surface.dc = dc;
    printer->page_width = static_cast<int16_t>(page.x);
    printer->page_height = static_cast<int16_t>(page.y);
    return uiOk;
}

// Uses the same "device, port" form that apply takes apart, as in "Office, FILE:", so a reported
// name can be given back as a printer name.
std::string reported_name(const uiPrinter* printer) {
    return printer->device + ", " + printer->port;
}

namespace {

// Holds what apply changes before its last step that can fail. The printer's name and document
// name aren't needed here, since they are replaced only after that step.
struct Rollback {
    std::string device, driver, port;
    win::DEVMODE settings;
    uint32_t flags;
    bool had_output;
};

// Works in two stages: first everything that can fail, ending with make_dc, then plain
// assignments. A failed call therefore leaves the printer as it was. Only the fields named in the
// mask are read from the attributes.
uiStatus apply(yvContext* context, uiPrinter* printer, const uiPrAttrs& a, bool creating) {
    uint32_t mask = a.mask;
    Rollback saved{printer->device, printer->driver, printer->port, printer->settings, printer->flags, false};
    // The document name is copied before anything in the printer changes, so running out of memory
    // here needs no rollback. Later failures free the copy through fail.
    uiString docname{};
    if (mask & uiPrDocName)
        if (uiStatus status = string_from(context, &docname, string_view_of(a.docname), a.docname.charset))
            return status;
    // The output file isn't covered here: it is put back separately where make_dc fails, the one
    // failure that can follow its replacement.
    auto fail = [&](uiStatus status) {
        printer->device = saved.device, printer->driver = saved.driver, printer->port = saved.port;
        printer->settings = saved.settings;
        printer->flags = saved.flags;
        _UIZUTSTRINGFREEINTERNAL(context, &docname);
        return status;
    };
    // The device and port.
    const std::vector<Device> list = devices();
    // Null means that the printer stays on its device. Otherwise this points into list, which must
    // outlive it.
    const Device* chosen = nullptr;
    std::string port, new_port;  // new_port: another port of the current device, which keeps its settings
    bool device_changes = false, name_given_empty = false;
    if (mask & uiPrPrinter) {
        std::string_view text = string_view_of(a.printer);
        // An empty name asks for the default device, the first in the list. If the printer is
        // already on it, nothing is chosen and its settings stay.
        if (text.empty()) {
            name_given_empty = true;
            if (!same_ignoring_case(printer->device, list.front().name)) chosen = &list.front();
        } else {
            // "Office, FILE:" gives the device "Office" and the port "FILE:". Without a comma,
            // find returns npos, substr takes the whole text, and the port stays empty.
            std::size_t comma = text.find(',');
            std::string device = trimmed(text.substr(0, comma));
            if (comma != std::string_view::npos) port = trimmed(text.substr(comma + 1));
            // Naming the present device, with no port or with its present port, is no change.
            // Without this test bind would throw away the settings.
            bool same = same_ignoring_case(device, printer->device) &&
                        (port.empty() || same_ignoring_case(port, printer->port));
            if (!same) {
                chosen = find_device(list, device);
                if (!chosen) return fail(uiNoRoom);
                auto listed = std::find_if(chosen->ports.begin(), chosen->ports.end(),
                                           [&](const std::string& p) { return same_ignoring_case(p, port); });
                if (!port.empty() && listed == chosen->ports.end()) return fail(uiNoRoom);
                // Same device, so only the port differs. The port can't be empty here, as that
                // would have counted as the same printer, and an unlisted one was refused just
                // above, so listed points at a real entry. Clearing chosen keeps bind from
                // resetting the settings.
                if (same_ignoring_case(chosen->name, printer->device)) {
                    new_port = *listed;
                    chosen = nullptr;
                }
            }
        }
        device_changes = chosen != nullptr;
    }
    if (device_changes) {
        bind(printer, *chosen);
        // bind has set the first port, so a named one has to follow it. The search can't miss,
        // because the port was checked above, and it takes the list's spelling rather than the
        // caller's.
        if (!port.empty())
            printer->port = *std::find_if(chosen->ports.begin(), chosen->ports.end(),
                                          [&](const std::string& p) { return same_ignoring_case(p, port); });
        printer->flags |= flag::system_settings;
    }
    if (!new_port.empty()) printer->port = new_port;
    // The settings.
    bool changed = false;
    // The whole record goes in first, and the copies and orientation given in the same call are
    // then laid over it.
    if (mask & uiPrDevMode) {
        // The size must match exactly, since the record is copied as raw bytes into a local of
        // that type.
        if (!a.devmode || a.devmodesize != sizeof(win::DEVMODE)) return fail(uiWrongState);
        win::DEVMODE given;
        std::memcpy(&given, a.devmode, sizeof given);
        // The caller's name may lack its closing zero; setting one keeps the comparison below
        // inside the array. The name is compared with the device chosen by this same call, so a
        // new device and its record can be set together.
        given.dmDeviceName[sizeof given.dmDeviceName - 1] = '\0';
        if (!same_ignoring_case(given.dmDeviceName, printer->device)) return fail(uiWrongState);
        printer->settings = given;
        changed = true;
    }
    if (mask & uiPrCopies) {
        if (a.copies != static_cast<uint16_t>(printer->settings.dmCopies)) changed = true;
        // Zero copies count as one. The count passes through a short and is cast back to uint16_t
        // where it is read, so 40000 is held as -25536 and comes back as 40000.
        printer->settings.dmCopies = static_cast<short>(std::max<uint16_t>(1, a.copies));
        printer->settings.dmFields |= win::DM_COPIES;
    }
    if (mask & uiPrLandscape) {
        bool landscape = a.landscape != 0;
        if (landscape != ((printer->flags & flag::landscape) != 0)) changed = true;
        printer->flags = landscape ? printer->flags | flag::landscape : printer->flags & ~flag::landscape;
        printer->settings.dmOrientation = landscape ? win::DMORIENT_LANDSCAPE : win::DMORIENT_PORTRAIT;
        printer->settings.dmFields |= win::DM_ORIENTATION;
    }
    // Only the handle is copied: the old text stays allocated until make_dc has decided which of
    // the two strings the printer keeps.
    uiString old_output = printer->outputfile;
    if (mask & uiPrOutputFile) {
        uiString output{};
        if (uiStatus status = string_from(context, &output, string_view_of(a.outputfile), a.outputfile.charset))
            return fail(status);
        printer->outputfile = output;
    }
    // Also right after another device was chosen: the call's own settings are no longer the device's.
    if (changed) printer->flags &= ~flag::system_settings;
    // Has to come after the device, port, settings and output file are all in place, since make_dc
    // reads them from the printer. On failure the new output string is freed and the old one put
    // back before fail restores the rest.
    if (make_dc(printer) != uiOk) {
        if (mask & uiPrOutputFile) {
            _UIZUTSTRINGFREEINTERNAL(context, &printer->outputfile);
            printer->outputfile = old_output;
        }
        return fail(uiWrongState);
    }
    if (mask & uiPrOutputFile) _UIZUTSTRINGFREEINTERNAL(context, &old_output);
    // What remains cannot fail.
    if (device_changes || !new_port.empty() || name_given_empty || creating) {
        std::string name = name_given_empty ? reported_name(printer) : printer->device;
        if (!port.empty()) name = reported_name(printer);
        uiString fresh{};
        if (string_from(context, &fresh, name, uiCharsetLiteral) == uiOk) {
            _UIZUTSTRINGFREEINTERNAL(context, &printer->name);
            printer->name = fresh;
        }
    }
    if (mask & uiPrDocName) {
        _UIZUTSTRINGFREEINTERNAL(context, &printer->docname);
        printer->docname = docname;
    }
    if (mask & uiPrColormap) printer->colormap = a.colormap;
    if (mask & uiPrFirstPage) printer->first_page = a.firstpage;
    if (mask & uiPrLastPage) printer->last_page = a.lastpage;
    // Read back from the settings rather than from the attributes, so that a request for 0 copies
    // is reported as 1.
    if (mask & uiPrCopies) printer->copies = static_cast<uint16_t>(printer->settings.dmCopies);
    if (mask & uiPrCancelDialog)
        printer->flags = a.canceldialog ? printer->flags | flag::cancel_dialog : printer->flags & ~flag::cancel_dialog;
    if (mask & uiPrUserData1) printer->userdata1 = a.userdata1;
    if (mask & uiPrUserData2) printer->userdata2 = a.userdata2;
    if (mask & uiPrUserData3) printer->userdata3 = a.userdata3;
    // Kept apart from page_width and page_height, which make_dc measures and get reports.
    if (mask & uiPrPageSize) printer->kept_width = a.pagewidth, printer->kept_height = a.pageheight;
    return uiOk;
}

// Gives the printer being drawn on, or null when there is no drawing or it goes to another kind of
// surface. The cast relies on surface standing at the start of uiPrinter, so the kind must be
// tested first.
uiPrinter* current_printer(yvContext* context) {
    graphics::Graphics* g = graphics::graphics_of(context);
    if (!g || !g->current || g->current->kind != uiSurfacePrinter) return nullptr;
    return reinterpret_cast<uiPrinter*>(g->current);
}

/// Brings the drawing state back after a page break: the objects selected again and the graphic state as it was.
uiStatus suspend_drawing(yvContext* context, uiPrinter* printer, uiGcAttrs* saved) {
    saved->mask = 0x63BF;
    // The state is read while the device context is still in use. The status tells the caller
    // whether saved holds anything to restore and free.
    uiStatus status = _UIGRG(context, saved);
    graphics::release_dc(context, &printer->surface);
    if (uiColormap* colormap = printer->colormap) graphics::unselect_palette(context, colormap);
    // Tells end_printer that the context and palette have already been given up, so that it
    // doesn't release them a second time.
    printer->flags |= flag::not_drawing;
    return status;
}

// Selects the palette and sets up a fresh graphic state clipped to the whole page. Used when a job
// begins, when drawing on a running job begins again, and after each page break.
uiStatus reset_drawing(yvContext* context, uiPrinter* printer) {
    uiColormap* colormap = printer->colormap ? printer->colormap : graphics::default_colormap(context);
    int32_t first = 0, second = 1;
    graphics::standard_colors(context, colormap, &first, &second);
    if (colormap) graphics::select_palette(context, colormap, printer->surface.dc);
    graphics::ClipRect clip{0, 0, printer->page_width, printer->page_height};
    uiStatus status =
        graphics::reset_gc(context, &printer->surface, clip, colormap, first, second, nullptr, nullptr, 0, false);
    printer->flags &= ~flag::not_drawing;
    return status;
}

uiStatus resume_drawing(yvContext* context, uiPrinter* printer, uiGcAttrs* saved, bool have_saved) {
    uiStatus status = reset_drawing(context, printer);
    // The saved state is laid over the fresh one, so the reset has to come first. It is freed even
    // when the reset failed, which ends the caller's duty to free it.
    if (have_saved) {
        if (status == uiOk) status = _UIGRS(context, saved);
        _UIGRF(context, saved);
    }
    return status;
}

/// The printer no longer runs a job: its dialog goes away.
void job_over(uiPrinter* printer) {
    printer->flags &= ~(flag::document_started | flag::page_pending);
    close_cancel_dialog(printer);
    // The record is cleared only if it names this printer; destroying an idle printer must not end
    // another one's job.
    if (running_job().printer == printer) running_job() = RunningJob{};
}

/// Ends a job that failed or was cancelled: what it printed is thrown away and the printer is idle.
void abort_job(uiPrinter* printer) {
    // The flag has to be read before job_over clears it. The cancelled flag is left as it is, so
    // new_page and next_band go on refusing until begin_printer clears it for the next job.
    if (printer->flags & flag::document_started) win::AbortDoc(printer->surface.dc);
    job_over(printer);
}

}  // namespace

// Gives the document name cut to 64 characters of UTF-8, not 64 bytes.
std::string document_name(yvContext* context, const uiPrinter* printer) {
    constexpr std::size_t longest = 64;  // characters
    std::string name = layer_text(context, string_view_of(printer->docname), printer->docname.charset);
    std::size_t characters = 0, end = 0;
    while (end < name.size() && characters < longest) {
        // Each round takes a first byte and then its continuation bytes, those of the form
        // 10xxxxxx. An "é", stored as C3 A9, counts as one character and moves end by 2, so the
        // cut never splits a character.
        ++characters;
        ++end;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    }
    name.resize(end);
    return name;
}

namespace {

// Runs when drawing on a printer begins. If its job is already running, only the drawing state is
// set up again; otherwise a new job is started.
uiStatus begin_printer(yvContext* context, uiSurface* surface) {
    auto* printer = reinterpret_cast<uiPrinter*>(surface);
    App* app = app_of(context);
    if (printer->flags & flag::document_started) {
        if (printer->cancel_dialog || (app && app->modal_depth == 0)) disable_others(context, nullptr);
        return reset_drawing(context, printer);
    }
    // One job runs at a time. A second printer is refused here, before its flags, its dialog or
    // the running job's record are touched.
    if (running_job().printer && running_job().printer != printer) return uiWrongState;
    // Must stay a local that outlives StartDoc, because the DOCINFO below holds only a pointer to
    // its text.
    const std::string docname = document_name(context, printer);
    running_job() = RunningJob{printer, false};
    printer->flags &= ~flag::cancelled;
    show_cancel_dialog(context, printer);
    disable_others(context, nullptr);
    // The device context is made anew for each job, so that it writes where the printer points now.
    uiStatus made = make_dc(printer);
    // Done before the result of make_dc is looked at, so the printer gets its own port and file
    // back even if the job can't start.
    restore_put_aside(context, printer);
    win::DOCINFO info{};
    info.lpszDocName = docname.c_str();
    // The order counts: StartDoc needs the new context and StartPage needs an open document. The
    // first page is thus already open when drawing begins, which is why the first call of new_page
    // doesn't open one.
    if (made != uiOk || win::StartDoc(printer->surface.dc, &info) <= 0 || win::StartPage(printer->surface.dc) <= 0) {
        // No context has been set up for drawing, so end_printer must have nothing to release.
        printer->flags |= flag::not_drawing;
        abort_job(printer);
        enable_after_modal(context, true);
        return uiSystemCallFailed;
    }
    printer->flags |= flag::document_started | flag::page_pending;
    printer->flags &= ~(flag::first_page_begun | flag::banding | flag::device_bands);
    uiStatus status = reset_drawing(context, printer);
    // A busy or help cursor, or the application's own, shows at once rather than at the next pointer move.
    native::set_cursor(context, nullptr);
    return status;
}

// Ends the drawing but not the job: unless it was cancelled, the document stays open for more
// drawing until finish_job.
uiStatus end_printer(yvContext* context, uiSurface* surface) {
    auto* printer = reinterpret_cast<uiPrinter*>(surface);
    if (!(printer->flags & flag::not_drawing)) {
        graphics::release_dc(context, surface);
        // Unselects the palette that reset_drawing selected: the printer's own, or the default one
        // if it has none.
        if (printer->colormap)
            graphics::unselect_palette(context, printer->colormap);
        else if (uiColormap* colormap = graphics::default_colormap(context))
            graphics::unselect_palette(context, colormap);
        printer->flags |= flag::not_drawing;
    }
    enable_after_modal(context, false);
    // The abort waits until the drawing objects have been released from the context.
    if (printer->flags & flag::cancelled) abort_job(printer);
    return uiOk;
}

uiColormap* colormap_of(uiSurface* surface) {
    return reinterpret_cast<uiPrinter*>(surface)->colormap;
}

}  // namespace

// Connects printer surfaces to the drawing code. create calls it each time, which merely stores
// the same functions again.
void install_hooks() {
    graphics::printer_hooks().begin = begin_printer;
    graphics::printer_hooks().end = end_printer;
    graphics::printer_hooks().colormap = colormap_of;
}

// Gives back a printer with a working device context, or null. It is bound to the default device
// before the attributes are applied, because apply compares the request with the present device
// and settings.
uiPrinter* create(yvContext* context, const uiPrAttrs* attributes) {
    if (!app_of(context)) return nullptr;
    install_hooks();
    uiPrinter* printer = heap_new<uiPrinter>(context);
    if (!printer) return nullptr;
    printer->surface.kind = uiSurfacePrinter;
    printer->flags = flag::initial;
    printer->colormap = graphics::default_colormap(context);
    printer->first_page = 1;
    printer->copies = 1;
    bind(printer, devices().front());
    // An empty mask changes nothing, but apply must still run without attributes: it makes the
    // device context and sets the name.
    uiPrAttrs none{};
    uiStatus status = apply(context, printer, attributes ? *attributes : none, true);
    if (status != uiOk) {
        // destroy copes with a half-made printer, as it deletes the context only if there is one.
        destroy(context, printer);
        return nullptr;
    }
    // A settings record given by the caller may carry an orientation and a number of copies of its
    // own. Taking them over here makes get report landscape for such a record even when the
    // landscape attribute wasn't given.
    if (printer->settings.dmFields & win::DM_ORIENTATION) {
        bool landscape = printer->settings.dmOrientation == win::DMORIENT_LANDSCAPE;
        printer->flags = landscape ? printer->flags | flag::landscape : printer->flags & ~flag::landscape;
    }
    if (printer->settings.dmFields & win::DM_COPIES)
        printer->copies = static_cast<uint16_t>(printer->settings.dmCopies);
    return printer;
}

uiStatus destroy(yvContext* context, uiPrinter* printer) {
    if (!printer) return uiOk;
    graphics::Graphics* g = graphics::graphics_of(context);
    // Drawing must end first, while the context and the printer still exist; AbortDoc in turn
    // needs the context, so that is deleted after the job is over.
    if (g && g->current == &printer->surface) _UISFDE(context);
    if (printer->flags & flag::document_started) abort_job(printer);
    job_over(printer);
    if (printer->surface.dc) win::DeleteDC(printer->surface.dc);
    _UIZUTSTRINGFREEINTERNAL(context, &printer->name);
    _UIZUTSTRINGFREEINTERNAL(context, &printer->docname);
    _UIZUTSTRINGFREEINTERNAL(context, &printer->outputfile);
    _UIZUTSTRINGFREEINTERNAL(context, &printer->aside_output);
    heap_delete(context, printer);
    return uiOk;
}

uiStatus set(yvContext* context, uiPrinter* printer, const uiPrAttrs* attributes) {
    if (!printer || !attributes) return uiMissing;
    // Applying attributes makes a new device context and deletes the old one, which would pull it
    // away from a running job.
    if (printer->flags & flag::document_started) return uiWrongState;
    return apply(context, printer, *attributes, false);
}

// Collects everything in a copy and writes it to the caller's record only at the end, so a failure
// leaves that record untouched. The strings and the settings are client memory, which _UIPRF
// frees.
uiStatus get(yvContext* context, uiPrinter* printer, uiPrAttrs* a) {
    if (!printer || !a) return uiMissing;
    uint32_t mask = a->mask;
    uiPrAttrs out = *a;
    auto undo = [&](uiStatus status) {
        if (mask & uiPrPrinter) _UIZUTSTRINGFREECLIENT(context, &out.printer);
        if (mask & uiPrDocName) _UIZUTSTRINGFREECLIENT(context, &out.docname);
        if (mask & uiPrOutputFile) _UIZUTSTRINGFREECLIENT(context, &out.outputfile);
        if ((mask & uiPrDevMode) && out.devmode) _UIAPCFR(context, out.devmode);
        return status;
    };
    // Cleared before anything is filled in, so that undo meets either an empty field or one made
    // by this call, never a pointer of the caller's.
    out.printer = out.docname = out.outputfile = uiString{};
    out.devmode = nullptr;
    if (mask & uiPrColormap) out.colormap = printer->colormap;
    if ((mask & uiPrPrinter) &&
        client_string_from(context, &out.printer, string_view_of(printer->name), printer->name.charset))
        return undo(uiNoClientMemory);
    if (mask & uiPrRendered) out.rendered = 0;
    if (mask & uiPrUserData1) out.userdata1 = printer->userdata1;
    if (mask & uiPrUserData2) out.userdata2 = printer->userdata2;
    if (mask & uiPrUserData3) out.userdata3 = printer->userdata3;
    if (mask & uiPrCancelDialog) out.canceldialog = (printer->flags & flag::cancel_dialog) ? 1 : 0;
    if ((mask & uiPrDocName) &&
        client_string_from(context, &out.docname, string_view_of(printer->docname), printer->docname.charset))
        return undo(uiNoClientMemory);
    if (mask & uiPrFirstPage) out.firstpage = printer->first_page;
    if (mask & uiPrLastPage) out.lastpage = printer->last_page;
    if (mask & uiPrCopies) out.copies = printer->copies;
    if (mask & uiPrLandscape) out.landscape = (printer->flags & flag::landscape) ? 1 : 0;
    if (mask & uiPrDevMode) {
        out.devmode = _UIAPCAL(context, sizeof(win::DEVMODE));
        if (!out.devmode) return undo(uiNoClientMemory);
        std::memcpy(out.devmode, &printer->settings, sizeof(win::DEVMODE));
        out.devmodesize = sizeof(win::DEVMODE);
    }
    if (mask & uiPrPageSize) out.pagewidth = printer->page_width, out.pageheight = printer->page_height;
    if ((mask & uiPrOutputFile) &&
        client_string_from(context, &out.outputfile, string_view_of(printer->outputfile), printer->outputfile.charset))
        return undo(uiNoClientMemory);
    if (mask & uiPrOffset) {
        win::POINT offset{};
        if (win::Escape(printer->surface.dc, win::GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0)
            return undo(uiSystemCallFailed);
        out.offsetx = static_cast<int16_t>(offset.x), out.offsety = static_cast<int16_t>(offset.y);
    }
    // Fields that weren't asked for were cleared above and get the caller's values back, or the
    // final copy would wipe them.
    if (!(mask & uiPrPrinter)) out.printer = a->printer;
    if (!(mask & uiPrDocName)) out.docname = a->docname;
    if (!(mask & uiPrOutputFile)) out.outputfile = a->outputfile;
    if (!(mask & uiPrDevMode)) out.devmode = a->devmode;
    *a = out;
    return uiOk;
}

// Meant to be called in a loop until the band is empty. On a page of 2480 by 3508 the first call
// gives {0, 0, 2480, 3508} and the second an empty band. With no current printer or a cancelled
// job the band is empty too and the status uiOk, so the loop just ends.
uiStatus next_band(yvContext* context, uiPrBand* band) {
    uiPrinter* printer = current_printer(context);
    if (band) *band = uiPrBand{};
    if (!printer) return uiOk;
    if ((printer->flags & flag::cancelled) || !(printer->flags & flag::page_pending)) return uiOk;
    printer->flags |= flag::banding;
    // The page is drawn whole: one band covers it.
    if (band) *band = uiPrBand{0, 0, printer->page_width, printer->page_height};
    printer->flags &= ~flag::page_pending;
    return uiOk;
}

uiStatus new_page(yvContext* context) {
    uiPrinter* printer = current_printer(context);
    if (!printer) return uiWrongState;
    auto cancel = [&] {
        printer->flags |= flag::cancelled;
        abort_job(printer);
        return uiFailed;
    };
    // A cancelled job is tested for before a missing one. Aborting clears document_started but
    // leaves the cancelled flag, so a repeated call still answers uiFailed and not uiWrongState.
    if ((printer->flags & flag::cancelled) || (running_job().printer == printer && running_job().cancelled))
        return cancel();
    if (!(printer->flags & flag::document_started)) return uiWrongState;
    uiGcAttrs saved{};
    // From here on each way out must free saved if it was filled: the two failures do so
    // themselves, and resume_drawing does it otherwise.
    bool have_saved = suspend_drawing(context, printer, &saved) == uiOk;
    if (!keep_windows_working(context, printer)) {
        if (have_saved) _UIGRF(context, &saved);
        return cancel();
    }
    // begin_printer has already opened the first page, so the first call only marks it as begun.
    // The second call closes page 1 and opens page 2, so three calls make three pages.
    if (!(printer->flags & flag::first_page_begun)) {
        printer->flags |= flag::first_page_begun;
    } else if (win::EndPage(printer->surface.dc) <= 0 || win::StartPage(printer->surface.dc) <= 0) {
        if (have_saved) _UIGRF(context, &saved);
        printer->flags |= flag::cancelled;
        abort_job(printer);
        return uiSystemCallFailed;
    }
    // Needed for the first page as well, since suspend_drawing has given up the palette and the
    // context in either case.
    uiStatus status = resume_drawing(context, printer, &saved, have_saved);
    printer->flags &= ~flag::banding;
    // Lets next_band hand out the new page once.
    printer->flags |= flag::page_pending;
    return status == uiOk ? uiOk : uiSystemCallFailed;
}

uiStatus finish_job(yvContext* context, uiPrinter* printer) {
    if (!printer) return uiMissing;
    graphics::Graphics* g = graphics::graphics_of(context);
    if (g && g->current == &printer->surface) _UISFDE(context);
    uiStatus status = uiOk;
    // The flags are read only after drawing has ended, because end_printer may already have
    // aborted a cancelled job and cleared document_started.
    if ((printer->flags & flag::document_started) && !(printer->flags & flag::cancelled)) {
        close_cancel_dialog(printer);
        App* app = app_of(context);
        if (app) app->flags |= app_flag::expose_at_once;  // the end of a print job is running
        if (win::EndDoc(printer->surface.dc) <= 0) status = uiSystemCallFailed;
        if (app) app->flags &= ~app_flag::expose_at_once;
    } else if (printer->flags & flag::document_started) {
        win::AbortDoc(printer->surface.dc);
    }
    // Runs whatever EndDoc answered: after a failure the status is reported, but the printer is
    // idle and can take a new job.
    job_over(printer);
    return status;
}

}  // namespace viewkit::printing

using namespace viewkit::printing;

VIEWKIT_API uiPrinter* _UIPRC(yvContext* context, const uiPrAttrs* attributes) {
    return create(context, attributes);
}
VIEWKIT_API uiStatus _UIPRD(yvContext* context, uiPrinter* printer) {
    return destroy(context, printer);
}
VIEWKIT_API uiStatus _UIPRS(yvContext* context, uiPrinter* printer, const uiPrAttrs* attributes) {
    return set(context, printer, attributes);
}
VIEWKIT_API uiStatus _UIPRG(yvContext* context, uiPrinter* printer, uiPrAttrs* attributes) {
    return get(context, printer, attributes);
}
// Frees what get handed out, going by the mask, so the mask must still be the one get was called
// with.
VIEWKIT_API void _UIPRF(yvContext* context, uiPrAttrs* a) {
    if (!a) return;
    if (a->mask & uiPrPrinter) _UIZUTSTRINGFREECLIENT(context, &a->printer);
    if (a->mask & uiPrDocName) _UIZUTSTRINGFREECLIENT(context, &a->docname);
    if (a->mask & uiPrOutputFile) _UIZUTSTRINGFREECLIENT(context, &a->outputfile);
    if ((a->mask & uiPrDevMode) && a->devmode) {
        _UIAPCFR(context, a->devmode);
        // Keeps a second call on the same record from freeing the settings again.
        a->devmode = nullptr;
    }
}
VIEWKIT_API uiStatus _UIPRU(yvContext*, uiPrAttrs* a) {
    if (a) a->mask &= ~(uiPrUserData1 | uiPrUserData2);
    return uiOk;
}
VIEWKIT_API uiStatus _UIPRGB(yvContext* context, uiPrBand* band) {
    return next_band(context, band);
}
VIEWKIT_API uiStatus _UIPRNP(yvContext* context) {
    return new_page(context);
}
VIEWKIT_API uiStatus _UIPRQJ(yvContext* context, uiPrinter* printer) {
    return finish_job(context, printer);
}
