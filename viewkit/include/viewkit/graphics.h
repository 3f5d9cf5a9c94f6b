// VIEWKIT: Drawing surfaces and graphic contexts, fill patterns, pixmaps, bitmaps, icons, colours, colormaps and
// colour tables.
//
// All drawing goes to the application's one current surface, between a begin-drawing (_UIVWDB for views,
// _UISFDB for pixmaps, bitmaps and printers) and the matching end-drawing. While a surface is current the
// application's single graphic state says how the primitives draw; every begin resets it in full.
// Colours are cells of colormaps (signed 32-bit indexes), never RGB triples.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Drawing surfaces. Every surface record starts with this head; pixmaps and bitmaps carry more after it.

enum {
    uiSurfaceView = 1,  // the application's display surface, drawing a view
    uiSurfacePrinter = 2,
    uiSurfacePixmap = 3,
    uiSurfaceBitmap = 4,
};

typedef struct uiSurface {
    uint16_t kind;
    uint16_t dc;      // the device context drawn into
    uint16_t window;  // the display surface: the native window whose device context is held; else 0
    uint16_t saved_brush, saved_pen, saved_font;  // what the device context held before drawing began
    uint32_t options;                             // printers: option flags of the print job
    uiView* view;                                 // the display surface: the view being drawn
    int16_t exposed_x, exposed_y, exposed_width, exposed_height;  // the display surface: the exposed rectangle
} uiSurface;

/// A colour off-screen surface in the display's format, drawn through its own colormap.
typedef struct uiPixmap {
    uiSurface surface;
    int16_t width, height;
    uiColormap* colormap;
    uint16_t bitmap;
    uint16_t previous_bitmap;
} uiPixmap;

/// A monochrome off-screen surface; it is always drawn black on white.
typedef struct uiBitmap {
    uiSurface surface;
    int16_t width, height;
    uint16_t bitmap;
    uint16_t previous_bitmap;
} uiBitmap;

enum { uiPmSize = 0x1, uiPmColormap = 0x2 };
typedef struct uiPixmapAttrs {
    uint32_t mask;
    int16_t width, height;
    uiColormap* colormap;
} uiPixmapAttrs;

enum { uiBmSize = 0x1 };
typedef struct uiBitmapAttrs {
    uint32_t mask;
    int16_t width, height;
} uiBitmapAttrs;

enum {
    uiSfKind = 0x1,
    uiSfSize = 0x2,
    uiSfColor = 0x4,
    uiSfVisualClass = 0x8,
    uiSfColors = 0x10,
    uiSfBits = 0x20,  // the three bit counts, or the monochrome flag on a device of two colours
    uiSfResolution = 0x40,
};

enum { uiVisualBitmap = 1, uiVisualIndexed = 2, uiVisualDirect = 3 };

typedef struct uiSurfaceAttrs {
    uint32_t mask;
    uint16_t kind;
    int16_t width, height;  // pixels
    uint16_t color;
    uint16_t visual_class;
    uint32_t colors;
    uint16_t red_bits, green_bits, blue_bits;
    uint16_t monochrome;
    int16_t pixels_per_inch_x, pixels_per_inch_y;
} uiSurfaceAttrs;

// ---------------------------------------------------------------------------------------------------------------
// The graphic context.

/// Drawing functions. The four stippled ones fill in two passes, a mask and a colour pass.
typedef enum uiDrawFunction {
    uiFnCopy = 1,
    uiFnCopyInverted = 2,  // foreground and background exchanged
    uiFnStipple = 4,
    uiFnStippleTransparent = 8,
    uiFnStippleInverted = 16,
    uiFnStippleInvertedTransparent = 32,
    uiFnEquivalent = 64,  // not-xor with the destination
    uiFnXor = 128,
} uiDrawFunction;

typedef enum uiLineStyle {
    uiLineSolid = 1,
    uiLineDot = 2,
    uiLineDash = 4,
    uiLineDashDot = 8,
    uiLineLongDash = 32,
    uiLineDashDotDot = 64,
} uiLineStyle;

enum { uiArcChord = 1, uiArcPie = 2 };

enum {
    uiGcClip = 0x1,
    uiGcFont = 0x2,
    uiGcForeground = 0x4,
    uiGcBackground = 0x8,
    uiGcPattern = 0x10,
    uiGcPatternOrigin = 0x20,
    uiGcReserved1 = 0x40,  // not supported, reported 0
    uiGcFunction = 0x80,
    uiGcLineWidth = 0x100,
    uiGcLineStyle = 0x200,
    uiGcReserved2 = 0x400,  // not supported, reported 0
    uiGcPairFirst = 0x800,  // accepted and kept, never realised
    uiGcPairSecond = 0x1000,
    uiGcArcMode = 0x2000,
    uiGcOrigin = 0x4000,
    uiGcReserved3 = 0x8000,  // not supported, reported 0
    uiGcTextAngle = 0x10000,
    uiGcTextDirection = 0x20000,
    uiGcAll = 0x363BF,  // everything _UIGRG reports
};

/// Clip width and height -1 mean no clip. A cleared pattern name means solid.
typedef struct uiGcAttrs {
    uint32_t mask;
    int16_t clip_x, clip_y, clip_width, clip_height;
    uiFont* font;  // null: the toolkit's system font
    int32_t foreground, background;
    uiString pattern;
    int16_t pattern_x, pattern_y;
    int16_t reserved1;
    uint16_t function;
    uint16_t line_width;  // 0 draws as 1
    uint16_t line_style;
    uint32_t unused;
    int16_t reserved2;
    int16_t pair_first, pair_second;
    uint16_t arc_mode;
    int16_t origin_x, origin_y;
    int16_t reserved3;
    int16_t text_angle;  // 1/64 degree
    uint16_t text_direction;
} uiGcAttrs;

// Begin and end drawing on printers, pixmaps and bitmaps. Beginning ends the drawing in progress first.
VIEWKIT_API uiStatus _UISFDB(yvContext* context, uiSurface* surface);
/// 0 when nothing is current; 9 while a view is current (views end with _UIVWDE).
VIEWKIT_API uiStatus _UISFDE(yvContext* context);
/// Fills what the mask asks for; a null surface is the display surface.
VIEWKIT_API uiStatus _UISFG(yvContext* context, uiSurface* surface, uiSurfaceAttrs* attributes);
VIEWKIT_API void _UISFF(yvContext* context, uiSurfaceAttrs* attributes);
/// The face name of the toolkit's fixed-pitch system font, as a client copy.
VIEWKIT_API uiStatus _UISFMFF(yvContext* context, uiSurface* surface, uint16_t flag, uiString* face);
/// The default font of a surface (two names for one operation).
VIEWKIT_API uiFont* _UISFGA(yvContext* context, uiSurface* surface, uint16_t charset);
VIEWKIT_API uiFont* _UISFGS(yvContext* context, uiSurface* surface, uint16_t charset);
/// The application's display surface.
VIEWKIT_API uiSurface* _UIWSGS(yvContext* context, uint16_t kind);
/// The device context of the current surface; 0 when nothing is being drawn, or on a printer whose job keeps
/// its device context to itself (option flag 4).
VIEWKIT_API uint16_t _SSUIAPDC_DC(yvContext* context);

/// Stores and realises every attribute the mask names; on 8 or 4099 the previous values stay in force.
/// Without a current surface nothing is stored and the answer is 0.
VIEWKIT_API uiStatus _UIGRS(yvContext* context, const uiGcAttrs* attributes);
VIEWKIT_API uiStatus _UIGRSA(yvContext* context, uint16_t arc_mode);
VIEWKIT_API uiStatus _UIGRSB(yvContext* context, int32_t background);
VIEWKIT_API uiStatus _UIGRSC(yvContext* context, const int16_t* clip_x_y_width_height);
VIEWKIT_API uiStatus _UIGRSD(yvContext* context, uint16_t line_style);
VIEWKIT_API uiStatus _UIGRSE(yvContext* context, uint16_t text_direction);
VIEWKIT_API uiStatus _UIGRSF(yvContext* context, int32_t foreground);
VIEWKIT_API uiStatus _UIGRSL(yvContext* context, int16_t text_angle);
VIEWKIT_API uiStatus _UIGRSM(yvContext* context);
VIEWKIT_API uiStatus _UIGRSN(yvContext* context, uiFont* font);
VIEWKIT_API uiStatus _UIGRSO(yvContext* context, int16_t x, int16_t y);
VIEWKIT_API uiStatus _UIGRSP(yvContext* context, const uiString* pattern);
VIEWKIT_API uiStatus _UIGRSR(yvContext* context, int16_t value);
VIEWKIT_API uiStatus _UIGRSS(yvContext* context, int16_t first, int16_t second);
VIEWKIT_API uiStatus _UIGRST(yvContext* context, uint16_t function);
VIEWKIT_API uiStatus _UIGRSW(yvContext* context, uint16_t line_width);
VIEWKIT_API uiStatus _UIGRSX(yvContext* context, int16_t x, int16_t y);
/// Fills what the mask asks for; the pattern name is a client copy that _UIGRF frees.
VIEWKIT_API uiStatus _UIGRG(yvContext* context, uiGcAttrs* attributes);
VIEWKIT_API void _UIGRF(yvContext* context, uiGcAttrs* attributes);
VIEWKIT_API void _UIGRU(yvContext* context, uint32_t* mask);
VIEWKIT_API uint16_t _UIGRGA(yvContext* context);
VIEWKIT_API int32_t _UIGRGB(yvContext* context);
VIEWKIT_API void _UIGRGC(yvContext* context, int16_t* x, int16_t* y, int16_t* width, int16_t* height);
VIEWKIT_API uiColormap* _UIGRGCP(yvContext* context);
VIEWKIT_API void _UIGRGD(yvContext* context, uint16_t* line_style, uint8_t* extra);
VIEWKIT_API uint16_t _UIGRGE(yvContext* context);
VIEWKIT_API int32_t _UIGRGF(yvContext* context);
VIEWKIT_API int16_t _UIGRGL(yvContext* context);
VIEWKIT_API uint16_t _UIGRGM(yvContext* context);
VIEWKIT_API uiFont* _UIGRGN(yvContext* context);
VIEWKIT_API void _UIGRGO(yvContext* context, int16_t* x, int16_t* y);
VIEWKIT_API uiStatus _UIGRGP(yvContext* context, uiString* pattern);
VIEWKIT_API int16_t _UIGRGR(yvContext* context);
VIEWKIT_API void _UIGRGS(yvContext* context, int16_t* first, int16_t* second);
VIEWKIT_API uiSurface* _UIGRGSU(yvContext* context);
VIEWKIT_API uint16_t _UIGRGT(yvContext* context);
VIEWKIT_API uiView* _UIGRGVW(yvContext* context);
VIEWKIT_API uint16_t _UIGRGW(yvContext* context);
VIEWKIT_API void _UIGRGX(yvContext* context, int16_t* x, int16_t* y);
// Capabilities: the supported line styles and drawing functions as masks, and three fixed answers.
VIEWKIT_API uint32_t _UIGRQL(yvContext* context);
VIEWKIT_API uint32_t _UIGRQT(yvContext* context);
VIEWKIT_API uint32_t _UIGRQC(yvContext* context);
VIEWKIT_API uint32_t _UIGRQJ(yvContext* context);
VIEWKIT_API uint32_t _UIGRQD(yvContext* context);

// ---------------------------------------------------------------------------------------------------------------
// Fill patterns (8 x 8 tiles named by strings; "solid" and "transparent" are built in), pixmaps and bitmaps.

/// The number of named patterns: the toolkit's list and the application's own lists.
VIEWKIT_API uint16_t _UIPNC(yvContext* context);
/// The name of pattern `index`, as a client copy. 8 when the index is not below the count.
VIEWKIT_API uiStatus _UIPNL(yvContext* context, uint16_t index, uiString* name);

/// A pixmap (default 100 x 100 in the default colormap), or null.
VIEWKIT_API uiPixmap* _UIPMC(yvContext* context, const uiPixmapAttrs* attributes);
/// Destroys a pixmap; drawing on it ends first when it is current.
VIEWKIT_API uiStatus _UIPMD(yvContext* context, uiPixmap* pixmap);
VIEWKIT_API uiStatus _UIPMG(yvContext* context, uiPixmap* pixmap, uiPixmapAttrs* attributes);
VIEWKIT_API uiStatus _UIPMS(yvContext* context, uiPixmap* pixmap, const uiPixmapAttrs* attributes);
VIEWKIT_API void _UIPMF(yvContext* context, uiPixmapAttrs* attributes);
VIEWKIT_API void _UIPMU(yvContext* context, uiPixmapAttrs* attributes);

VIEWKIT_API uiBitmap* _UIBMC(yvContext* context, const uiBitmapAttrs* attributes);
VIEWKIT_API uiStatus _UIBMD(yvContext* context, uiBitmap* bitmap);
VIEWKIT_API uiStatus _UIBMG(yvContext* context, uiBitmap* bitmap, uiBitmapAttrs* attributes);
VIEWKIT_API void _UIBMF(yvContext* context, uiBitmapAttrs* attributes);
VIEWKIT_API void _UIBMU(yvContext* context, uiBitmapAttrs* attributes);
/// A bitmap surface holding a copy of the clipboard's bitmap; null when the clipboard is not open or has none.
VIEWKIT_API uiBitmap* _UIBMCR(yvContext* context);
/// Puts a copy of the bitmap on the open clipboard: 0, 9 when it is not open, 1 when the copy fails.
VIEWKIT_API uiStatus _UIBMCW(yvContext* context, uiBitmap* bitmap);

// ---------------------------------------------------------------------------------------------------------------
// Drawing primitives, on the current surface with the graphic context. Coordinates are the surface's logical
// ones (the context's origin applies); angles are in 1/64 degree, clockwise from three o'clock.

typedef struct uiPoint {
    int16_t x, y;
} uiPoint;

typedef struct uiRect {
    int16_t x, y, width, height;
} uiRect;

/// The radii of a rounded rectangle's corners.
typedef struct uiCorner {
    int16_t x_radius, y_radius;
} uiCorner;

typedef struct uiArc {
    int16_t start, end;  // 1/64 degree; 23040 is a full turn
    int16_t x, y, width, height;
} uiArc;

/// Paths (uiPath, viewkit.h) hold uiArc records and pairs of points packed as x in the low, y in the high 16 bits.
typedef struct uiPath uiPath;

/// A line with both end points.
VIEWKIT_API int _UIOLIN(yvContext* context, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
VIEWKIT_API void _UIOPLN(yvContext* context, const uiPoint* points, int16_t count);
/// Separate lines between points 0-1, 2-3, ...; answers the count given.
VIEWKIT_API int16_t _UIOSEG(yvContext* context, const uiPoint* points, int16_t count);
VIEWKIT_API void _UIOPNT(yvContext* context, int16_t x, int16_t y);
VIEWKIT_API int16_t _UIOPTS(yvContext* context, const uiPoint* points, int16_t count);
VIEWKIT_API void _UIOPA(yvContext* context, const uiPath* path);
VIEWKIT_API void _UIORT(yvContext* context, const uiRect* rectangle);
VIEWKIT_API void _UIORS(yvContext* context, const uiRect* rectangles, int16_t count);
VIEWKIT_API void _UIORRT(yvContext* context, const uiRect* rectangle, const uiCorner* corner);
VIEWKIT_API void _UIORRS(yvContext* context, const uiRect* rectangles, const uiCorner* corners, int16_t count);
VIEWKIT_API void _UIOFRT(yvContext* context, const uiRect* rectangle);
VIEWKIT_API void _UIOFRS(yvContext* context, const uiRect* rectangles, int16_t count);
VIEWKIT_API void _UIORFR(yvContext* context, const uiRect* rectangle, const uiCorner* corner);
VIEWKIT_API void _UIORFS(yvContext* context, const uiRect* rectangles, const uiCorner* corners, int16_t count);
VIEWKIT_API void _UIOPGN(yvContext* context, const uiPoint* points, int16_t count);
VIEWKIT_API void _UIOFPG(yvContext* context, const uiPoint* points, int16_t count);
/// An arc or ellipse outline; boxes of 3000 pixels or more are drawn only on printers.
VIEWKIT_API void _UIOARC(yvContext* context, const uiArc* arc);
VIEWKIT_API void _UIOARS(yvContext* context, const uiArc* arcs, int16_t count);
/// A filled chord or pie, as the context's arc mode says.
VIEWKIT_API void _UIOFAR(yvContext* context, const uiArc* arc);
VIEWKIT_API void _UIOFAS(yvContext* context, const uiArc* arcs, int16_t count);
/// Copies a bitmap's or a pixmap's contents (all of it at 0, 0 by default) to the current surface.
VIEWKIT_API void _UIOBM(yvContext* context, uiBitmap* bitmap, const uiRect* source, const uiPoint* destination);
VIEWKIT_API void _UIOPM(yvContext* context, uiPixmap* pixmap, const uiRect* source, const uiPoint* destination);

// ---------------------------------------------------------------------------------------------------------------
// Three-dimensional frames and separators: edges in a light and a dark shade of the text colour.

/// Frame styles: 0 plain, 1 sunken, 2 raised (both two-toned when thicker than 1), 3 raised, 4 sunken, 5 as 3,
/// 6 dark top and left over the background colour.
enum { uiFrPosition = 0x1, uiFrSize = 0x2, uiFrThickness = 0x4, uiFrStyle = 0x8 };
typedef struct uiFrameAttrs {
    uint32_t mask;
    int16_t x, y;
    int16_t width, height;
    int16_t thickness;
    int16_t style;
} uiFrameAttrs;

/// A separator line is horizontal or vertical; styles 1 and 2 draw it as an etched pair.
enum { uiSpEnds = 0x1, uiSpThickness = 0x2, uiSpStyle = 0x4 };
typedef struct uiSeparatorAttrs {
    uint32_t mask;
    int16_t x1, y1, x2, y2;
    int16_t thickness;
    int16_t style;
} uiSeparatorAttrs;

VIEWKIT_API void _UIOFR(yvContext* context, const uiFrameAttrs* frame);
/// A frame of styles 0 to 6 into any device context; position and size pack x (width) low and y (height) high.
VIEWKIT_API void _UIFRZRECTANGLE(yvContext* context, uint16_t dc, uint32_t position, uint32_t size,
                                 int16_t thickness, int16_t style, uint32_t base_color);
VIEWKIT_API uiStatus _UIOSP(yvContext* context, const uiSeparatorAttrs* separator);
/// Copies a record with its mask rebuilt from the fields copied.
VIEWKIT_API uiStatus _UIFRDF(yvContext* context, const uiFrameAttrs* source, uiFrameAttrs* destination);
VIEWKIT_API uiStatus _UISPDF(yvContext* context, const uiSeparatorAttrs* source, uiSeparatorAttrs* destination);

// ---------------------------------------------------------------------------------------------------------------
// Icons: named pictures, resolved once per application and kept.

/// Draws the icon with its top-left corner at the point (x in the low, y in the high 16 bits).
VIEWKIT_API uiStatus _UIOIC(yvContext* context, const uiString* name, uint32_t point);
/// The icon's size when drawn on the surface (null: the current one or the screen). 4117: no such icon.
VIEWKIT_API uiStatus _UIICGS(yvContext* context, uiSurface* surface, const uiString* name, int16_t* width,
                             int16_t* height);

// ---------------------------------------------------------------------------------------------------------------
// Colours, colormaps and palettes.

enum { uiCellShared = 1, uiCellReserved = 2, uiCellReadWrite = 3, uiCellFree = 0x7FFF };

enum {
    uiCdType = 0x1,
    uiCdRgb = 0x2,
    uiCdTolerance = 0x4,
    uiCdIndex = 0x8,
    uiCdSynthesized = 0x10,
};

/// A colour: components 0..0xFFFF.
typedef struct uiColorDesc {
    uint32_t mask;
    uint16_t type;
    uint16_t red, green, blue;
    uint16_t tolerance;
    int32_t index;
    uint16_t synthesized;
} uiColorDesc;

enum { uiCpColors = 0x1 };
typedef struct uiColormapAttrs {
    uint32_t mask;
    uiColorDesc** colors;
    int16_t count;
} uiColormapAttrs;

typedef struct uiColorTable uiColorTable;

VIEWKIT_API uiColormap* _UICPC(yvContext* context, const uiColormapAttrs* attributes);
/// 1 for the default colormap, which lives as long as the application.
VIEWKIT_API uiStatus _UICPD(yvContext* context, uiColormap* colormap);
/// Cells in use.
VIEWKIT_API uint16_t _UICPGS(yvContext* context, uiColormap* colormap);
VIEWKIT_API uiColormap* _UICPFCT(yvContext* context, uiColorTable* table);
VIEWKIT_API uiStatus _UICPZBUILD(yvContext* context, uiColormap* colormap);
/// The palette-relative colour of a cell.
VIEWKIT_API uint32_t _UICPZCOLORREF(yvContext* context, uiColormap* colormap, int32_t cell);
/// Allocates a cell (a shared colour already present is reused); its index goes to `cell` when given.
VIEWKIT_API uiStatus _UICOAD(yvContext* context, uiColormap* colormap, const uiColorDesc* color, int32_t* cell);
/// Reads a cell as the descriptor's mask asks; 17 for a cell that is not in use.
VIEWKIT_API uiStatus _UICOFI(yvContext* context, uiColormap* colormap, int32_t cell, uiColorDesc* color);
/// Reads the n-th cell in use.
VIEWKIT_API uiStatus _UICOFX(yvContext* context, uiColormap* colormap, int32_t n, uiColorDesc* color);
VIEWKIT_API void _UICOF(yvContext* context, uiColorDesc* color);
/// Changes the read-write cell the descriptor's index names; other cells stay as they are.
VIEWKIT_API uiStatus _UICOCH(yvContext* context, uiColormap* colormap, const uiColorDesc* color);
/// Releases a cell; 1 for a shared cell.
VIEWKIT_API uiStatus _UICORE(yvContext* context, uiColormap* colormap, int32_t cell);

// ---------------------------------------------------------------------------------------------------------------
// Colour tables: at most 256 colours of 8-bit components, with a serial number that names their contents.

enum { uiColorTableLimit = 256 };
enum { uiCtEntries = 0x1 };

typedef struct uiColorTableEntry {
    uint8_t red, green, blue, unused;
} uiColorTableEntry;

enum { uiCtRgb = 0x1, uiCtDitherValid = 0x2 };

struct uiColorTable {
    uiColorTableEntry* entries;
    uint8_t* inverse;  // 4096 entry indexes over a 16 x 16 x 16 grid
    uint8_t* dither;   // 2 x 8192 bytes, null until first needed
    uint8_t flags;
    uint16_t count;
    uint64_t serial;  // never reused while the application runs
    uint16_t inverse_built;
    yvContext* context;
};

/// Components are triples of 16-bit red, green, blue.
typedef struct uiColorTableAttrs {
    uint32_t mask;
    uint16_t count;
    uint16_t* components;
} uiColorTableAttrs;

VIEWKIT_API uiColorTable* _UICTC(yvContext* context, const uiColorTableAttrs* attributes);
VIEWKIT_API uiStatus _UICTS(yvContext* context, uiColorTable* table, const uiColorTableAttrs* attributes);
VIEWKIT_API uiStatus _UICTG(yvContext* context, uiColorTable* table, uiColorTableAttrs* attributes);
VIEWKIT_API void _UICTF(yvContext* context, uiColorTableAttrs* attributes);
VIEWKIT_API uint32_t _UICTU(yvContext* context, uiColorTableAttrs* attributes);
VIEWKIT_API uiStatus _UICTD(yvContext* context, uiColorTable* table);
/// A copy with the same entries and serial number; null for a table without entries or when memory fails.
VIEWKIT_API uiColorTable* _UICTCP(yvContext* context, uiColorTable* table);

#ifdef __cplusplus
}
#endif
