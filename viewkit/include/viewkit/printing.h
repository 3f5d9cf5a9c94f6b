// VIEWKIT: Printers, print jobs and the printer dialogs.
//
// A printer is a drawing surface: pass it (cast to uiSurface*) to _UISFDB, draw the first page with the ordinary
// primitives, call _UIPRNP before each further page (the first call makes no page break), end the drawing with
// _UISFDE and finish the job with _UIPRQJ. The printers are the system's; a PDF printer is always there and is
// the default. A job with an output file goes to that file.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct uiColormap uiColormap;
typedef struct uiPrinter uiPrinter;

/// Printer attributes; each field is read or written when its mask bit is set.
typedef struct uiPrAttrs {
    uint32_t mask;
    uiColormap* colormap;  // uiPrColormap
    uiString printer;      // uiPrPrinter: "device" or "device, port"; empty: the default printer
    uint16_t rendered;     // uiPrRendered: not set; reported as 0
    uint32_t userdata1;    // uiPrUserData1
    uint32_t userdata2;    // uiPrUserData2
    uint16_t canceldialog;  // uiPrCancelDialog: non-zero shows the Cancel dialog while a job runs
    uiString docname;       // uiPrDocName
    uint16_t firstpage;     // uiPrFirstPage
    uint16_t lastpage;      // uiPrLastPage: 0 for all pages
    uint16_t copies;        // uiPrCopies
    uint16_t landscape;     // uiPrLandscape
    void* devmode;          // uiPrDevMode: a copy of the printer's settings record
    uint16_t devmodesize;
    uint32_t userdata3;     // uiPrUserData3
    int16_t pagewidth, pageheight;  // uiPrPageSize: the physical page in device pixels (set keeps them only)
    uiString outputfile;            // uiPrOutputFile: non-empty prints into this file
    int16_t offsetx, offsety;       // uiPrOffset: get only, the printing offset
} uiPrAttrs;

enum {
    uiPrColormap = 0x1,
    uiPrPrinter = 0x2,
    uiPrRendered = 0x4,
    uiPrUserData1 = 0x8,
    uiPrUserData2 = 0x10,
    uiPrCancelDialog = 0x20,
    uiPrDocName = 0x40,
    uiPrFirstPage = 0x80,
    uiPrLastPage = 0x100,
    uiPrCopies = 0x200,
    uiPrLandscape = 0x400,
    uiPrDevMode = 0x800,
    uiPrUserData3 = 0x1000,
    uiPrPageSize = 0x2000,
    uiPrOutputFile = 0x4000,
    uiPrOffset = 0x8000,
};

/// A band of the current page.
typedef struct uiPrBand {
    int16_t x, y, width, height;
} uiPrBand;

/// A printer on the default printer, then the record applied as by _UIPRS; NULL on failure.
VIEWKIT_API uiPrinter* _UIPRC(yvContext* context, const uiPrAttrs* attributes);
VIEWKIT_API uiStatus _UIPRD(yvContext* context, uiPrinter* printer);
/// 9 while a job is started; 8 for an unknown printer or port; 9 for a settings copy of another printer.
/// On failure nothing changes.
VIEWKIT_API uiStatus _UIPRS(yvContext* context, uiPrinter* printer, const uiPrAttrs* attributes);
/// Strings and the settings copy are client copies that _UIPRF frees.
VIEWKIT_API uiStatus _UIPRG(yvContext* context, uiPrinter* printer, uiPrAttrs* attributes);
VIEWKIT_API void _UIPRF(yvContext* context, uiPrAttrs* attributes);
/// Clears the client-value bits of the mask.
VIEWKIT_API uiStatus _UIPRU(yvContext* context, uiPrAttrs* attributes);
/// The next band of the current page: 1 while more follow, 0 for the last (or nothing to draw).
VIEWKIT_API uiStatus _UIPRGB(yvContext* context, uiPrBand* band);
/// Starts the next page: 0; 1 when the job was cancelled; 9 when no printer is current; 4099 when the
/// printer fails (the job is then aborted).
VIEWKIT_API uiStatus _UIPRNP(yvContext* context);
/// Finishes the job: 0, or 4099.
VIEWKIT_API uiStatus _UIPRQJ(yvContext* context, uiPrinter* printer);

/// The printer set-up dialog: printer and orientation. `cancelled` (may be NULL) is 1 when the user cancelled,
/// and then nothing changes.
VIEWKIT_API uiStatus _UIPRRC(yvContext* context, uiPrinter* printer, uint16_t* cancelled);
/// The print dialog: pages, copies, print to file, for the next job.
VIEWKIT_API uiStatus _UIPRRJ(yvContext* context, uiPrinter* printer, uint16_t* cancelled);
/// Page set-up: does nothing; 0.
VIEWKIT_API uiStatus _UIPRRP(yvContext* context, uiPrinter* printer);

#ifdef __cplusplus
}
#endif
