// The printer object and what the printer dialogs share with print jobs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <platform/window/gdi.h>
#include <viewkit/viewkit.h>

namespace viewkit::printing {

namespace flag {
constexpr uint32_t landscape = 0x1;
constexpr uint32_t cancel_dialog = 0x2;
constexpr uint32_t cancelled = 0x4;
constexpr uint32_t banding = 0x8;
constexpr uint32_t device_bands = 0x10;
constexpr uint32_t not_drawing = 0x20;
constexpr uint32_t page_pending = 0x40;
constexpr uint32_t document_started = 0x80;
constexpr uint32_t first_page_begun = 0x100;
constexpr uint32_t system_settings = 0x200;  // the settings follow the device's defaults
constexpr uint32_t initial = 0x220;
}  // namespace flag

constexpr const char* pdf_device = "PDF";
constexpr const char* pdf_driver = "PRINTER";
constexpr const char* pdf_port = "PDF:";
constexpr const char* file_port = "FILE:";

struct Device {
    std::string name, driver;
    std::vector<std::string> ports;  // the first is the usual one
};

/// The printers of the system, the PDF printer first (the default).
std::vector<Device> devices();
const Device* find_device(const std::vector<Device>& list, std::string_view name);

}  // namespace viewkit::printing

struct uiPrinter {
    uiSurface surface{};
    uint32_t flags = 0;
    uiColormap* colormap = nullptr;
    uiString name{}, docname{}, outputfile{};
    uint16_t first_page = 1, last_page = 0, copies = 1;
    uint32_t userdata1 = 0, userdata2 = 0, userdata3 = 0;
    int16_t kept_width = 0, kept_height = 0;  // page size given to set: kept, of no effect
    std::string device, driver, port;
    bool bound = false;
    win::DEVMODE settings{};
    int16_t page_width = 0, page_height = 0;
    // A print-to-file choice of the print dialog holds for one job: what it replaced waits here.
    bool port_aside = false, output_aside = false;
    std::string aside_port;
    uiString aside_output{};
    win::HWND cancel_dialog = 0;  // shown while a job runs, when the application asked for it
};

namespace viewkit::printing {

void install_hooks();
uiPrinter* create(yvContext* context, const uiPrAttrs* attributes);
uiStatus destroy(yvContext* context, uiPrinter* printer);
uiStatus set(yvContext* context, uiPrinter* printer, const uiPrAttrs* attributes);
uiStatus get(yvContext* context, uiPrinter* printer, uiPrAttrs* attributes);
uiStatus next_band(yvContext* context, uiPrBand* band);
uiStatus new_page(yvContext* context);
uiStatus finish_job(yvContext* context, uiPrinter* printer);
/// The device's own settings for the printer: portrait, one copy, Letter at full size from the usual tray.
void reset_settings(uiPrinter* printer);
/// Binds the printer to a device: its usual port and its default settings (copies and orientation kept).
uiStatus bind(uiPrinter* printer, const Device& device);
/// A new device context for the printer's device, settings and output; 1 when it cannot be made.
uiStatus make_dc(uiPrinter* printer);
/// Where the printer's jobs go: its output file when it has one, else its port.
std::string output_of(const uiPrinter* printer);
/// A choice of the print dialog that held for one job is undone: the port or output file it put aside is back.
void restore_put_aside(yvContext* context, uiPrinter* printer);
/// "device, port".
std::string reported_name(const uiPrinter* printer);
/// The document name as the job and its dialog show it: in the window layer's set, at most 64 characters.
std::string document_name(yvContext* context, const uiPrinter* printer);

}  // namespace viewkit::printing

namespace viewkit::printing {

/// The job that runs and whether its Cancel was pressed. Process-wide: the print system takes one job at a time,
/// whichever application starts it.
struct RunningJob {
    uiPrinter* printer = nullptr;
    bool cancelled = false;
};
RunningJob& running_job();

/// The window that owns the printing dialogs: the active window when documents are top-level windows, else the
/// root frame.
win::HWND dialog_owner(yvContext* context);
/// Shows the dialog whose Cancel button cancels the running job; the printer keeps it until the job ends.
void show_cancel_dialog(yvContext* context, uiPrinter* printer);
void close_cancel_dialog(uiPrinter* printer);
/// Dispatches the messages that wait, so that the application's windows (and the Cancel button) keep working
/// while the printer works; false once the job is cancelled.
bool keep_windows_working(yvContext* context, uiPrinter* printer);

uiStatus setup_dialog(yvContext* context, uiPrinter* printer, uint16_t* cancelled);
uiStatus job_dialog(yvContext* context, uiPrinter* printer, uint16_t* cancelled);
}  // namespace viewkit::printing
