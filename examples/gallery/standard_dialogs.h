// The toolkit's standard dialogs as the gallery runs them: an alert, the file dialog for opening and for saving,
// the colour dialog, and printing a page through the print dialog. Each logs what it showed and what the user
// answered.
#pragma once

#include <string>

#include "gallery.h"

namespace gallery {

void run_alert(yvContext* context);
void run_file_dialog(yvContext* context, bool save);
void run_colour_dialog(yvContext* context);
void run_printer_setup(yvContext* context);

/// Runs the print dialog and prints one page, drawn by `draw` on the printer's canvas, into a PDF file: the
/// file GALLERY_PRINT_FILE names, else `file_name` in the current directory.
void print_page(yvContext* context, const Canvas& screen, const std::string& file_name, void (*draw)(Canvas&));

/// Destroys what the dialogs keep between runs (the colour and the printer).
void end_dialogs(yvContext* context);

}  // namespace gallery
