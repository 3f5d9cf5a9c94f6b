// The five import and export dialogs: image import (kind "MMII") and export ("MMIE"), sound import ("MMSI") and
// export ("MMSE"), video import ("MMVI"). Each is a modal window from "mmmw.res" in which the user names where a
// media object comes from or goes (a file, or a client source that the application supplies through two
// callbacks) and in which format. The result is a media reference with the chosen format; the dialogs open and
// convert nothing: the application hands the result to the image, sound or video library. The export dialogs
// pick their destination with the toolkit's Open dialog, so nothing asks before an existing file is replaced.
//
// Every kind has the same seven operations (create, destroy, get, free, set, unset, run); its window
// attributes (position, size, title, icons, the notification callback) go through _MMMWS, _MMMWG and _MMMWF.
// Results are the media libraries' codes, or unchanged codes of the toolkit, the resource manager, the media
// utilities and the get-source callback.
#pragma once

#include <mediawid/mediawid.h>
#include <medstrm/medstrm.h>
#include <soundlib/soundlib.h>

#ifdef __cplusplus
extern "C" {
#endif

/// Asked when the user presses the client-source button, with a zeroed reference and a zeroed flag: fill the
/// reference, or set the flag to 1 when the user cancelled. A code other than 0 ends the run with that code.
typedef uint16_t (*mmmwSourceGetProc)(void* client_data, mmrpRef* reference, uint16_t* cancelled);
/// Called once the dialog has copied a filled reference, or when the user cancelled with the reference filled,
/// so that the application can release what it put into the reference.
typedef void (*mmmwSourceReleaseProc)(void* client_data, mmrpRef* reference);

/// Mask bits of the attribute records of all five kinds.
enum {
    mmmwIoFileLabel = 0x1,         // the label line of the file dialog
    mmmwIoResult = 0x2,            // get only
    mmmwIoClientSource = 0x4,      // label of the client radio button, the two callbacks, client data
    mmmwIoClientSelectable = 0x8,  // set only: 1 enables the client radio button, 0 disables it
};

typedef struct mmmwClientSource {
    uiString label;
    mmmwSourceGetProc get;  // a client source is offered in a run exactly when this is set
    mmmwSourceReleaseProc release;
    void* client_data;
} mmmwClientSource;

/// Mask bits of the result records (the sound dialogs' result is a mmosObjAttrs with its own flags).
enum {
    mmmwResultReference = 0x1,
    mmmwResultFormat = 0x2,
    mmiiResultQuality = 0x10,
    mmieResultCodec = 0x4,
    mmieResultDataType = 0x8,
    mmieResultQuality = 0x20,
};

typedef struct mmiiResult {
    uint32_t mask;
    mmrpRef reference;
    char type[12];  // the chosen format's code, NUL-terminated
    uint8_t quality;
} mmiiResult;

typedef struct mmieResult {
    uint32_t mask;
    mmrpRef reference;
    char type[6];
    uint16_t codec;
    int32_t data_type;  // a data type of imagelib.h, -1 for automatic
    uint32_t reserved;  // left 0
    uint8_t quality;
} mmieResult;

typedef struct mmviResult {
    uint32_t mask;
    mmrpRef reference;
    char type[6];
} mmviResult;

/// The attribute records: the label of the file dialog, the result of the last confirmed run (get only; its
/// strings belong to the caller until _MM..F), the client source and whether it may be chosen.
typedef struct mmiiAttr {
    uint32_t mask;
    uiString file_label;
    mmiiResult result;
    mmmwClientSource client;
    uint16_t client_selectable;
} mmiiAttr;

typedef struct mmieAttr {
    uint32_t mask;
    uiString file_label;
    mmieResult result;
    mmmwClientSource client;
    uint16_t client_selectable;
} mmieAttr;

/// The sound dialogs' result can go to _MMOSOC unchanged: import fills the reference and, unless automatic,
/// the type; export also the mode (create), rate, data type and encoding (-1 each for automatic) and the
/// compression codec.
typedef struct mmsiAttr {
    uint32_t mask;
    uiString file_label;
    mmosObjAttrs result;
    mmmwClientSource client;
    uint16_t client_selectable;
} mmsiAttr;

typedef struct mmsiAttr mmseAttr;

typedef struct mmviAttr {
    uint32_t mask;
    uiString file_label;
    mmviResult result;
    mmmwClientSource client;
    uint16_t client_selectable;
} mmviAttr;

typedef struct mmmwIoDialog mmmwIoDialog;

// Create: a new dialog with its window loaded (hidden) and the records applied, or null when the library is
// not started for the context, memory runs out, the window or the file-dialog filter message is missing from
// the resource file, or a toolkit call fails; nothing is left behind then. Either record may be null.
// Destroy: frees the dialog and its window (null is ignored).
// Get: fills the groups of the record's mask (result and labels as new copies): 0, or the code of the first
// copy that failed (the groups before it filled). A label text already in the record for 0x1 is freed first.
// Free: frees what get put into the record. Set: applies the record's groups: 0, or the first failure (the
// groups before it applied). Unset does nothing.
// Run: shows the dialog modally until OK, Cancel, Esc or a close: 0 with *cancelled written (1 cancelled, 0
// confirmed); mmNoMemory when memory runs out or the libraries hand no format table; the get-source
// callback's code; a toolkit or box code. *cancelled is written only when the run returns 0.

MEDIAWID_API mmmwIoDialog* _MMIIC(yvContext* context, const mmmwWinAttr* window, const mmiiAttr* attributes);
MEDIAWID_API void _MMIID(yvContext* context, mmmwIoDialog* dialog);
MEDIAWID_API mmStatus _MMIIG(yvContext* context, mmmwIoDialog* dialog, mmiiAttr* attributes);
MEDIAWID_API void _MMIIF(yvContext* context, mmiiAttr* attributes);
MEDIAWID_API mmStatus _MMIIS(yvContext* context, mmmwIoDialog* dialog, const mmiiAttr* attributes);
MEDIAWID_API void _MMIIU(yvContext* context, mmiiAttr* attributes);
MEDIAWID_API mmStatus _MMIIRU(yvContext* context, mmmwIoDialog* dialog, uint16_t* cancelled);

MEDIAWID_API mmmwIoDialog* _MMIEC(yvContext* context, const mmmwWinAttr* window, const mmieAttr* attributes);
MEDIAWID_API void _MMIED(yvContext* context, mmmwIoDialog* dialog);
MEDIAWID_API mmStatus _MMIEG(yvContext* context, mmmwIoDialog* dialog, mmieAttr* attributes);
MEDIAWID_API void _MMIEF(yvContext* context, mmieAttr* attributes);
MEDIAWID_API mmStatus _MMIES(yvContext* context, mmmwIoDialog* dialog, const mmieAttr* attributes);
MEDIAWID_API void _MMIEU(yvContext* context, mmieAttr* attributes);
MEDIAWID_API mmStatus _MMIERU(yvContext* context, mmmwIoDialog* dialog, uint16_t* cancelled);

MEDIAWID_API mmmwIoDialog* _MMSIC(yvContext* context, const mmmwWinAttr* window, const mmsiAttr* attributes);
MEDIAWID_API void _MMSID(yvContext* context, mmmwIoDialog* dialog);
MEDIAWID_API mmStatus _MMSIG(yvContext* context, mmmwIoDialog* dialog, mmsiAttr* attributes);
MEDIAWID_API void _MMSIF(yvContext* context, mmsiAttr* attributes);
MEDIAWID_API mmStatus _MMSIS(yvContext* context, mmmwIoDialog* dialog, const mmsiAttr* attributes);
MEDIAWID_API void _MMSIU(yvContext* context, mmsiAttr* attributes);
MEDIAWID_API mmStatus _MMSIRU(yvContext* context, mmmwIoDialog* dialog, uint16_t* cancelled);

MEDIAWID_API mmmwIoDialog* _MMSEC(yvContext* context, const mmmwWinAttr* window, const mmseAttr* attributes);
MEDIAWID_API void _MMSED(yvContext* context, mmmwIoDialog* dialog);
MEDIAWID_API mmStatus _MMSEG(yvContext* context, mmmwIoDialog* dialog, mmseAttr* attributes);
MEDIAWID_API void _MMSEF(yvContext* context, mmseAttr* attributes);
MEDIAWID_API mmStatus _MMSES(yvContext* context, mmmwIoDialog* dialog, const mmseAttr* attributes);
MEDIAWID_API void _MMSEU(yvContext* context, mmseAttr* attributes);
MEDIAWID_API mmStatus _MMSERU(yvContext* context, mmmwIoDialog* dialog, uint16_t* cancelled);

MEDIAWID_API mmmwIoDialog* _MMVIC(yvContext* context, const mmmwWinAttr* window, const mmviAttr* attributes);
MEDIAWID_API void _MMVID(yvContext* context, mmmwIoDialog* dialog);
MEDIAWID_API mmStatus _MMVIG(yvContext* context, mmmwIoDialog* dialog, mmviAttr* attributes);
MEDIAWID_API void _MMVIF(yvContext* context, mmviAttr* attributes);
MEDIAWID_API mmStatus _MMVIS(yvContext* context, mmmwIoDialog* dialog, const mmviAttr* attributes);
MEDIAWID_API void _MMVIU(yvContext* context, mmviAttr* attributes);
MEDIAWID_API mmStatus _MMVIRU(yvContext* context, mmmwIoDialog* dialog, uint16_t* cancelled);

#ifdef __cplusplus
}
#endif
