/*
 * Runs the toolkit's dialogs one call at a time: each function makes its dialog, runs it, logs the
 * answer and destroys it before returning. Printing differs: one printer object is made on first
 * use, shared by the setup dialog and the print job, and destroyed in end_dialogs. That printer
 * and the last chosen colour live in a file-wide record, so a later run starts from what an
 * earlier one left there. Results are read back from a dialog or printer after its run, and the
 * records filled that way are freed once their text is copied.
 */
#include "standard_dialogs.h"

#include <cstdlib>

namespace gallery {
namespace {

/// Kept between runs: the colour last chosen, and the printer with its settings.
struct Kept {
    // Components are 16 bits wide; these starting values are logged as #2060C0 if chosen
    // unchanged.
    uint16_t red = 0x2000, green = 0x6000, blue = 0xC000;
    uiPrinter* printer = nullptr;
} kept;

// Only the high byte counts: 0xC000 gives byte 0xC0, whose two halves index the digits "C" and
// "0". The low byte is dropped, so 0xC0FF also gives "C0".
std::string hex(uint16_t component) {
    static const char digits[] = "0123456789ABCDEF";
    const unsigned byte = component >> 8;
    return {digits[byte >> 4], digits[byte & 0xF]};
}

// Returns null when creation fails; as nothing is kept then, the next call tries again. The record
// owns the printer, so callers must not destroy it.
uiPrinter* printer(yvContext* context) {
    if (!kept.printer) kept.printer = _UIPRC(context, nullptr);
    return kept.printer;
}

}  // namespace

void run_alert(yvContext* context) {
    uiAlAttrs a{};
    a.mask = uiAlIcon | uiAlButtons | uiAlDefaultButton | uiAlMessage | uiAlTitle;
    a.icon = uiAlertExclamation;
    a.buttons = uiAlertYes | uiAlertNo | uiAlertCancel;
    a.defaultbutton = uiAlertYes;
    a.message = text("Keep the changes made to this document?\nNo throws them away; Cancel goes back to it.");
    a.title = text("Gallery Alert");
    uiAlert* alert = _UIALC(context, &a);
    if (!alert) {
        log("alert could not be made");
        return;
    }
    log("alert shown");
    uint16_t button = 0;
    const uiStatus status = _UIALRU(context, alert, &button);
    const char* answer = button == uiAlertYes ? "yes" : button == uiAlertNo ? "no" : button == uiAlertCancel ? "cancel" : "none";
    log("alert answered " + std::string(answer) + " " + std::to_string(status));
    _UIALD(context, alert);
}

void run_file_dialog(yvContext* context, bool save) {
    const std::string kind = save ? "save" : "open";
    uiFdAttrs a{};
    a.mask = uiFdType | uiFdTitle | uiFdFileType;
    a.type = save ? uiFileSaveChecked : uiFileOpen;
    a.title = text(save ? "Save a Copy As" : "Open a File");
    a.filetype = text("Text files (*.txt)!*.txt!All files!*.*!");
    if (save) {
        a.mask |= uiFdFileName;
        a.filename = text("untitled.txt");
    }
    uiFileDialog* dialog = _UIFDC(context, &a);
    if (!dialog) {
        log("file dialog " + kind + " could not be made");
        return;
    }
    log("file dialog " + kind + " shown");
    // Starting at 1 makes a run that never writes the flag count as cancelled.
    uint16_t cancelled = 1;
    const uiStatus status = _UIFDRU(context, dialog, &cancelled);
    if (status != uiOk || cancelled) {
        log("file dialog " + kind + " cancelled " + std::to_string(status));
    } else {
        uiFdAttrs chosen{};
        chosen.mask = uiFdPath;
        if (_UIFDG(context, dialog, &chosen) == uiOk) {
            // The path is copied into the log message before the record that holds it is freed.
            log("file dialog " + kind + " chose " + string_of(chosen.path));
            _UIFDF(context, &chosen);
        }
    }
    _UIFDD(context, dialog);
}

void run_colour_dialog(yvContext* context) {
    uiCdAttrs a{};
    a.mask = uiCdColor | uiCdTitle;
    a.red = kept.red;
    a.green = kept.green;
    a.blue = kept.blue;
    a.title = text("Choose a Colour");
    uiColorDialog* dialog = _UICDC(context, &a);
    if (!dialog) {
        log("colour dialog could not be made");
        return;
    }
    log("colour dialog shown");
    uint16_t cancelled = 1;
    _UICDRU(context, dialog, &cancelled);
    uiCdAttrs chosen{};
    chosen.mask = uiCdColor;
    // The kept colour changes only when the result was confirmed and read, so a cancelled run
    // leaves the earlier choice to open the next dialog with.
    if (!cancelled && _UICDG(context, dialog, &chosen) == uiOk) {
        kept.red = chosen.red;
        kept.green = chosen.green;
        kept.blue = chosen.blue;
        log("colour dialog chose #" + hex(kept.red) + hex(kept.green) + hex(kept.blue));
    } else {
        log("colour dialog cancelled");
    }
    _UICDD(context, dialog);
}

void run_printer_setup(yvContext* context) {
    uiPrinter* chosen = printer(context);
    if (!chosen) {
        log("printer could not be made");
        return;
    }
    log("printer setup shown");
    uint16_t cancelled = 1;
    const uiStatus status = _UIPRRC(context, chosen, &cancelled);
    log(std::string("printer setup ") + (status != uiOk || cancelled ? "cancelled" : "changed"));
}

void print_page(yvContext* context, const Canvas& screen, const std::string& file_name, void (*draw)(Canvas&)) {
    uiPrinter* chosen = printer(context);
    if (!chosen) {
        log("printer could not be made");
        return;
    }
    const char* named = std::getenv("GALLERY_PRINT_FILE");
    // A variable that is set but empty counts as unset, so the caller's file name is used.
    const std::string path = named && *named ? named : file_name;
    // The printer outlives the job, so file and document name are set again each time.
    uiPrAttrs output{};
    output.mask = uiPrOutputFile | uiPrDocName;
    output.outputfile = text(path.c_str());
    output.docname = text(file_name.c_str());
    if (_UIPRS(context, chosen, &output) != uiOk) {
        log("print could not name its file");
        return;
    }
    log("print dialog shown");
    uint16_t cancelled = 1;
    uiStatus status = _UIPRRJ(context, chosen, &cancelled);
    if (status != uiOk || cancelled) {
        log("print cancelled " + std::to_string(status));
        return;
    }
    // The dialog may have sent the job elsewhere ("print to file" cleared): the file is then the default one.
    uiPrAttrs now{};
    now.mask = uiPrOutputFile;
    std::string target = "the printer's default file";
    if (_UIPRG(context, chosen, &now) == uiOk) {
        if (now.outputfile.text && *now.outputfile.text) target = string_of(now.outputfile);
        _UIPRF(context, &now);
    }
    status = _UISFDB(context, reinterpret_cast<uiSurface*>(chosen));
    if (status == uiOk) {
        // The caller's canvas is const and draw takes a mutable one, so the page is drawn through
        // a copy. The printer was made the drawing target just before.
        Canvas paper = screen;
        draw(paper);
        status = _UISFDE(context);
        // The job is queued only after the drawing has ended well; status keeps the first failure
        // for the log.
        if (status == uiOk) status = _UIPRQJ(context, chosen);
    }
    log(status == uiOk ? "printed " + target : "print failed " + std::to_string(status));
}

// Clearing the pointer makes a repeated call do nothing and lets a later print make a new printer.
// Call it while the context still exists.
void end_dialogs(yvContext* context) {
    if (kept.printer) _UIPRD(context, kept.printer);
    kept.printer = nullptr;
}

}  // namespace gallery
