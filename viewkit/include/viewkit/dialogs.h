// VIEWKIT: Alerts, the file dialog, the colour dialog and window fonts.
//
// Each dialog is a small object made from an attribute record and run as often as wanted. Attribute records
// follow the controls' conventions: the mask names the fields given to create and set or wanted from get;
// strings that get hands out belong to the client and are released with the matching free operation.
#pragma once

#include <viewkit/types.h>
#include <viewkit/fonts.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Alerts: a captioned pop-up with an icon, a word-wrapped message and up to three buttons.

typedef struct uiAlert uiAlert;
typedef struct uiWindowFont uiWindowFont;

enum {
    uiAlIcon = 0x1,
    uiAlModality = 0x2,
    uiAlButtons = 0x4,
    uiAlDefaultButton = 0x8,
    uiAlYesLabel = 0x10,
    uiAlNoLabel = 0x20,
    uiAlCancelLabel = 0x40,
    uiAlMessage = 0x80,
    uiAlTitle = 0x100,
    uiAlFgColor = 0x200,
    uiAlBgColor = 0x400,
    uiAlReserved = 0x800,
    uiAlDirection = 0x1000,
    uiAlUse3d = 0x2000,
};

enum {
    uiAlertStop = 1,
    uiAlertExclamation = 2,
    uiAlertInformation = 3,
};

enum {
    uiAlertYes = 1,
    uiAlertNo = 2,
    uiAlertCancel = 4,
};

enum {
    uiAlertApplicationModal = 1,
    uiAlertSystemModal = 2,
};

/// The window-system event of a modelessly shown alert's answer: the alert is the target, and the button id
/// is the first data word (data.command.item).
enum { uiOpAlertAnswered = 0x000A };

typedef struct uiAlAttrs {
    uint32_t mask;
    uint16_t icon;
    uint16_t modality;
    uint16_t buttons;        // uiAlertYes | uiAlertNo | uiAlertCancel
    uint16_t defaultbutton;  // 0: none
    uiString yeslabel;       // plain text: the alert chooses the mnemonic
    uiString nolabel;
    uiString cancellabel;
    uiString message;  // a line feed breaks the line
    uiString title;
    int32_t fgcolor;  // colour values of the application's default colormap
    int32_t bgcolor;
    uint32_t reserved;
    uint16_t direction;  // 1 left to right, 2 right to left
    uint16_t use3d;
} uiAlAttrs;

VIEWKIT_API uiAlert* _UIALC(yvContext* context, uiAlAttrs* attributes);
VIEWKIT_API uiStatus _UIALD(yvContext* context, uiAlert* alert);
VIEWKIT_API uiStatus _UIALS(yvContext* context, uiAlert* alert, uiAlAttrs* attributes);
VIEWKIT_API uiStatus _UIALG(yvContext* context, uiAlert* alert, uiAlAttrs* attributes);
VIEWKIT_API void _UIALF(yvContext* context, uiAlAttrs* attributes);
VIEWKIT_API uint32_t _UIALU(yvContext* context, uiAlAttrs* attributes);
/// Runs the alert modally; the pressed button's id goes to `button` (may be null).
VIEWKIT_API uiStatus _UIALRU(yvContext* context, uiAlert* alert, uint16_t* button);
/// Shows the alert without waiting; the answer arrives as uiOpAlertAnswered.
VIEWKIT_API uiStatus _UIALSH(yvContext* context, uiAlert* alert);
VIEWKIT_API uiStatus _UIALHI(yvContext* context, uiAlert* alert);

// ---------------------------------------------------------------------------------------------------------------
// The file dialog: a file to open, a name to save under, or a directory. Paths use '/'.

typedef struct uiFileDialog uiFileDialog;

enum {
    uiFdType = 0x1,
    uiFdMessage = 0x2,
    uiFdFilter = 0x4,
    uiFdDirCheck = 0x8,
    uiFdFileName = 0x10,
    uiFdPath = 0x20,
    uiFdDirectory = 0x40,
    uiFdFileType = 0x80,
    uiFdCreator = 0x100,
    uiFdFgColor = 0x200,
    uiFdBgColor = 0x400,
    uiFdSelectFile = 0x800,  // creation only
    uiFdSelectDir = 0x1000,  // creation only
    uiFdReserved = 0x2000,
    uiFdTitle = 0x4000,
};

enum {
    uiFileOpen = 1,
    uiFileSaveChecked = 2,  // a save dialog that checks the name and asks before replacing a file
};

/// Decides whether a file is listed: 0 leaves it out. The last two texts are empty.
typedef uint16_t (*uiFdFilterProc)(uint32_t data, uiString* directory, uiString* name, uiString* path,
                                   uiString* empty1, uiString* empty2);
/// Accepts (nonzero) or refuses (0) the directory chosen in directory mode; the text ends in '/'.
typedef uint16_t (*uiFdDirCheckProc)(uint32_t data, uiString* directory);

typedef struct uiFdAttrs {
    uint32_t mask;
    uint16_t type;
    uiString message;
    uint32_t filterdata;
    uiFdFilterProc filterproc;
    uint32_t dircheckdata;
    uiFdDirCheckProc dircheckproc;
    uiString filename;   // a bare name
    uiString path;       // a directory part and a name
    uiString directory;
    uiString filetype;   // descriptions and patterns, each ended by the text's last character
    uiString creator;
    int32_t fgcolor;
    int32_t bgcolor;
    uint16_t selectfile;
    uint16_t selectdir;
    uint32_t reserved;
    uiString title;
} uiFdAttrs;

VIEWKIT_API uiFileDialog* _UIFDC(yvContext* context, uiFdAttrs* attributes);
VIEWKIT_API uiStatus _UIFDD(yvContext* context, uiFileDialog* dialog);
VIEWKIT_API uiStatus _UIFDS(yvContext* context, uiFileDialog* dialog, uiFdAttrs* attributes);
VIEWKIT_API uiStatus _UIFDG(yvContext* context, uiFileDialog* dialog, uiFdAttrs* attributes);
VIEWKIT_API void _UIFDF(yvContext* context, uiFdAttrs* attributes);
VIEWKIT_API uint32_t _UIFDU(yvContext* context, uiFdAttrs* attributes);
/// Runs the dialog; `cancelled` (may be null) is 1 when the user cancelled.
VIEWKIT_API uiStatus _UIFDRU(yvContext* context, uiFileDialog* dialog, uint16_t* cancelled);
VIEWKIT_API uint16_t _UIFDQC(yvContext* context);

// ---------------------------------------------------------------------------------------------------------------
// The colour dialog. Components are 16 bits; the dialog shows and takes their high bytes. The sixteen
// custom colours are kept between runs in the user's settings.

typedef struct uiColorDialog uiColorDialog;

enum {
    uiCdColor = 0x1,
    uiCdSecond = 0x2,
    uiCdUnused1 = 0x4,
    uiCdUnused2 = 0x8,
    uiCdUnused3 = 0x10,
    uiCdTitle = 0x20,
};

typedef struct uiCdAttrs {
    uint32_t mask;
    uint16_t red, green, blue;
    uiString second;  // not used by the dialog; freed by _UICDF when its bit is set
    uint32_t unused1, unused2, unused3;
    uiString title;
} uiCdAttrs;

VIEWKIT_API uiColorDialog* _UICDC(yvContext* context, uiCdAttrs* attributes);
VIEWKIT_API uiStatus _UICDS(yvContext* context, uiColorDialog* dialog, uiCdAttrs* attributes);
VIEWKIT_API uiStatus _UICDG(yvContext* context, uiColorDialog* dialog, uiCdAttrs* attributes);
VIEWKIT_API void _UICDF(yvContext* context, uiCdAttrs* attributes);
VIEWKIT_API uint32_t _UICDU(yvContext* context, uiCdAttrs* attributes);
VIEWKIT_API uiStatus _UICDD(yvContext* context, uiColorDialog* dialog);
/// Runs the dialog; `cancelled` (may be null) is 1 when the user cancelled.
VIEWKIT_API uiStatus _UICDRU(yvContext* context, uiColorDialog* dialog, uint16_t* cancelled);

// ---------------------------------------------------------------------------------------------------------------
// Window fonts: the font record of a window (_UIWNGF) or of the window system (_UIWSGF).

enum {
    uiFmSurface = 0x1,
    uiFmFont = 0x2,
    uiFmFlag = 0x4,
    uiFmEntries = 0x8,
};

typedef struct uiFmAttrs {
    uint32_t mask;
    uiSurface* surface;
    uiFontSpec* font;  // get: a client copy
    uint16_t flag;
    uint32_t* entries;  // get: a client copy
    uint16_t entrycount;
} uiFmAttrs;

VIEWKIT_API uiStatus _UIFMG(yvContext* context, uiWindowFont* record, uiFmAttrs* attributes);
VIEWKIT_API void _UIFMF(yvContext* context, uiFmAttrs* attributes);
VIEWKIT_API uiStatus _UIFMS(yvContext* context, uiWindowFont* record, uiFmAttrs* attributes);

#ifdef __cplusplus
}
#endif
