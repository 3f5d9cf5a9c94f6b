// VIEWKIT: Fonts, the font alias file and the font-name mapper.
//
// An application describes the font it wants with a uiFontSpec and looks it up; the toolkit answers a font
// object that it keeps until the application stops (font objects are never freed one by one). The mapper
// puts the site's alias file between a request and the lookup: per output device it renames faces and
// changes sizes, styles, weights, widths and character sets.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/// A drawing surface (the display, a printer, a pixmap or a bitmap); made by the graphics operations.
typedef struct uiSurface uiSurface;
/// The font-name mapper of an application; made by _UIFNMZS_STARTUP.
typedef struct uiFontMapper uiFontMapper;

// ---------------------------------------------------------------------------------------------------------------
// Font specifications. The mask names the fields present; absent fields take their defaults.

enum {
    uiFnDevice = 0x1,         // null or absent: the display
    uiFnFace = 0x2,           // face name
    uiFnSize = 0x4,           // 1/100 point; uiFnSizeDefault and absence mean 12 point
    uiFnStyle = 0x8,          // uiFnStyle... bits
    uiFnWeight = 0x10,        // class 1 to 9; absent: 5
    uiFnWidth = 0x20,         // class 1 to 9, 5 normal; lookups do not compare it, the alias tables do
    uiFnImageText = 0x40,     // boolean
    uiFnKerning = 0x80,       // boolean
    uiFnMatchNearest = 0x100, // boolean; absent: 1; 0 asks for an exact match
    uiFnCanSynthesize = 0x200,// boolean; absent: 1; 0 forbids attributes the device would have to simulate
    uiFnCharset = 0x400,      // toolkit character-set id; 0: the application's
    uiFnAll = 0xFFFFFFFF,
};

enum { uiFnSizeDefault = 0xFFFFFFFF, uiFnSizeTwelvePoint = 1200 };

enum {
    uiFnPlain = 0,
    uiFnItalic = 0x01,
    uiFnOblique = 0x02,
    uiFnUnderline = 0x04,
    uiFnOutline = 0x08,
    uiFnShadow = 0x10,
    uiFnInverted = 0x20,
    uiFnOverstrike = 0x40,
    uiFnBlink = 0x80,
};

enum {
    uiFnUltraLight = 1,
    uiFnExtraLight = 2,
    uiFnLight = 3,
    uiFnDemiLight = 4,
    uiFnMedium = 5,
    uiFnDemiBold = 6,
    uiFnBold = 7,
    uiFnExtraBold = 8,
    uiFnUltraBold = 9,
};

enum {
    uiFnUltraDense = 1,
    uiFnExtraDense = 2,
    uiFnDense = 3,
    uiFnSemiDense = 4,
    uiFnNormalWidth = 5,
    uiFnSemiExpand = 6,
    uiFnExpand = 7,
    uiFnExtraExpand = 8,
    uiFnUltraExpand = 9,
};

typedef struct uiFontSpec {
    uint32_t mask;
    uiSurface* device;
    uiString face;
    uint32_t size;
    uint16_t style;
    uint16_t weight;
    uint16_t width;
    uint16_t imagetext;
    uint16_t kerning;
    uint16_t matchnearest;
    uint16_t cansynthesize;
    uint16_t cs;
} uiFontSpec;

// ---------------------------------------------------------------------------------------------------------------
// Font metrics, in units of the font's device.

enum {
    uiFmAscent = 0x1,
    uiFmDescent = 0x2,
    uiFmEmHeight = 0x4,         // character height without internal leading
    uiFmReferenceHeight = 0x8,  // height of the text "x"
    uiFmInternalLeading = 0x10,
    uiFmExternalLeading = 0x20,
    uiFmLineSpacing = 0x40,
    uiFmAverageWidth = 0x80,
    uiFmMaximumWidth = 0x100,
    uiFmReserved1 = 0x200,  // always 0
    uiFmReserved2 = 0x400,  // always 0
    uiFmEscapement = 0x800, // degrees
    uiFmPitch = 0x1000,     // 1 when the device reports the font's pitch bit (set for variable pitch)
    uiFmSynthesized = 0x2000,
};

typedef struct uiFontMetrics {
    uint32_t mask;
    int16_t ascent;
    int16_t descent;
    int16_t emheight;
    int16_t refheight;
    int16_t internal_leading;
    int16_t external_leading;
    int16_t line_spacing;
    int16_t average_width;
    int16_t maximum_width;
    int16_t reserved1;
    int16_t reserved2;
    int16_t escapement;
    int16_t pitch;
    int16_t synthesized;
} uiFontMetrics;

// ---------------------------------------------------------------------------------------------------------------
// Fonts. Font objects belong to the application and live until it stops; null means failure.

/// Looks a font up: a cached font object that matches the requested font, or a new one. Null when the request
/// cannot be met (an exact match that the device cannot give) or memory fails.
VIEWKIT_API uiFont* _UIFNLK(yvContext* context, const uiFontSpec* spec);
/// The font with the fields that `spec`'s mask names replaced. Null for a null font.
VIEWKIT_API uiFont* _UIFNDE(yvContext* context, uiFont* font, const uiFontSpec* spec);
/// The same font for another surface (null: the display); the font itself when it is already for it.
VIEWKIT_API uiFont* _UIFNRE(yvContext* context, uiFont* font, uiSurface* surface);
/// Fills the fields that `spec`'s mask asks for; the face is a client copy that _UIFNF frees. Width comes back
/// 5; matchnearest and cansynthesize are never filled. 1 for a null font or record.
VIEWKIT_API uiStatus _UIFNG(yvContext* context, uiFont* font, uiFontSpec* spec);
/// Frees what _UIFNG handed out.
VIEWKIT_API void _UIFNF(yvContext* context, uiFontSpec* spec);
/// Fills the metrics that the record's mask asks for; a null font or record fills nothing. Answers 0.
VIEWKIT_API uiStatus _UIFNGM(yvContext* context, uiFont* font, uiFontMetrics* metrics);
/// The font's character-set id; 0xFFFF for a null font.
VIEWKIT_API uint16_t _UIFNGC(yvContext* context, uiFont* font);

// ---------------------------------------------------------------------------------------------------------------
// The font alias file and the font-name mapper.

enum {
    uiFnmReadAtStart = 0x01,   // read the alias file when the mapper starts, not at the first lookup
    uiFnmPrintErrors = 0x10,   // show every parser message, not only the ones that are always shown
    uiFnmDiagnostics = 0x3E,   // options that keep a diagnostic buffer
};

enum { uiFnmKindError = 1, uiFnmKindWarning = 2 };

/// Starts the application's mapper, or adds a use and ORs in non-zero options when it runs. `charset` is the
/// alias file's character set (0: the application's); an unknown set answers 1. The mapper and its tag
/// separator are stored through the optional out pointers. 13 when client memory fails; the parser's code
/// when uiFnmReadAtStart made it read the file and that failed.
VIEWKIT_API uiStatus _UIFNMZS_STARTUP(yvContext* context, uint32_t options, uint16_t charset,
                                      uiFontMapper** out_mapper, char* out_separator);
/// Drops one use; the last frees every alias table and the mapper. Answers 0.
VIEWKIT_API uiStatus _UIFNMZH_SHUTDOWN(yvContext* context);
/// Looks a font up through the alias tables of its device; `out_resolved` (optional) says 1 when an alias
/// applied. Without an alias file, or with a faulty one, the request is looked up unchanged.
VIEWKIT_API uiFont* _UIFNMLK(yvContext* context, const uiFontSpec* spec, uint16_t* out_resolved);
/// The same font for another surface (null: the display), through the alias tables.
VIEWKIT_API uiFont* _UIFNMRE(yvContext* context, uiFont* font, uiSurface* surface, uint16_t* out_resolved);

/// Reads the alias file (null: found along the toolkit's search path as "fontalias.cfg") into the mapper's
/// tables. 0 when the whole file parsed, 1 after any error (the mapper then uses no alias), 13 when memory
/// fails at the start, 9 when the mapper is not started.
VIEWKIT_API uiStatus _UIFNMYP_PARSEALIASFILE(yvContext* context, const char* file_name);
/// The path of the alias file: a given name copied when it fits, else the search result. 0 when a path was
/// produced, else 1.
VIEWKIT_API uiStatus _UIFNMYH_GETFILEPATH(yvContext* context, const char* file_name, char* out_path,
                                          size_t size);
/// Shows "<kind>: <text>" in the alias file's message box (kind uiFnmKindError, uiFnmKindWarning or other).
VIEWKIT_API int _UIFNMZE_PRINTERROR(yvContext* context, int kind, const char* text);
/// Shows a text in the alias file's message box; answers the box's result.
VIEWKIT_API int _SUIFNMG_MESSAGE(yvContext* context, const char* text);

#ifdef __cplusplus
}
#endif
