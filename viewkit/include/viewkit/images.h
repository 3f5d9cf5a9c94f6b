// VIEWKIT: The image transfer engine, its sources and consumers, the colour quantizer and the dithering stages,
// and rasters. An image moves from a source, which describes it and hands out rows top-down, to a consumer, which
// says what it wants and takes rows; _UIIMCP drives both and converts, scales and reduces colours in between.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// Colour tables (at most 256 RGB entries) are made and read by the graphics part of the toolkit.
typedef struct uiColorTable uiColorTable;
typedef struct uiColorTableAttrs uiColorTableAttrs;
typedef struct uiSurface uiSurface;

// ---------------------------------------------------------------------------------------------------------------
// Image types and descriptions

/// Pixel types of a row. Grey: one byte, 0 black .. 255 white. RGB: red, green, blue bytes. Bilevel: one bit,
/// eight to a byte, leftmost pixel in the high bit, 1 white. Index: one byte naming a colour-table entry.
enum {
    uiImageGrey = 1,
    uiImageRgb = 2,
    uiImageBilevel = 3,
    uiImageIndex = 4,
    uiImageQuad = 5,  // four bytes a pixel
};

/// The description mask: which fields of a uiImageDesc are asked for or given.
enum {
    uiImdSize = 0x01,
    uiImdType = 0x02,
    uiImdDepth = 0x04,  // the four bit counts
    uiImdColorCount = 0x08,
    uiImdColorTable = 0x10,
    uiImdAll = 0x1F,
};

typedef struct uiImageDesc {
    uint32_t mask;
    int16_t width, height;
    uint16_t type;
    uint16_t redbits, greenbits, bluebits, indexbits;
    uint16_t colorcount;       // colours an index image may use; 0 = no limit given
    uiColorTable* colortable;  // never owned by the description
} uiImageDesc;

typedef struct uiImageRect {
    int16_t x, y, width, height;
} uiImageRect;

typedef struct uiImagePoint {
    int16_t x, y;
} uiImagePoint;

/// One tag of an image's tag list. Value types: 1 bytes, 2 text bytes, 3 16-bit values, 4 32-bit values,
/// 5 pairs of 32-bit values (numerator first).
typedef struct uiImageTag {
    uint16_t id;
    uint16_t type;
    uint32_t count;
    void* values;
} uiImageTag;

typedef struct uiImageTags {
    uint16_t header;
    uint16_t count;
    uiImageTag* tags;
} uiImageTags;

/// Direct access to an image's device form: a device context, or a bottom-up device-independent bitmap.
enum { uiImdirDc = 0x1, uiImdirBits = 0x2, uiImdirHeader = 0x4 };

typedef struct uiImageDirect {
    uint16_t mask;
    uint16_t unused;
    uintptr_t dc;
    void* bits;
    void* header;
} uiImageDirect;

// ---------------------------------------------------------------------------------------------------------------
// Sources and consumers: records of operations with the maker's user data. Every slot may be empty.

typedef uiStatus (*uiImOp)(void* user_data);
typedef uiStatus (*uiImDescOp)(void* user_data, uiImageDesc* description);
typedef uiStatus (*uiImTagsOp)(uiImageTags* tags, void* user_data);
typedef uiStatus (*uiImRectOp)(const uiImageRect* rectangle, void* user_data);
typedef uiStatus (*uiImRowOp)(uint8_t* row, void* user_data);
typedef uiStatus (*uiImConstRowOp)(const uint8_t* row, void* user_data);
typedef uiStatus (*uiImNegotiateOp)(const uiImageDesc* other, void* user_data, uiImageDesc* own);
typedef uiStatus (*uiImDirectOp)(void* user_data, uiImageDirect* direct);
typedef uiStatus (*uiImStartOp)(const uiImagePoint* position, uiImageDesc* description, void* user_data);
typedef uiStatus (*uiImLineOp)(void* argument, void* user_data);

typedef struct uiImageSource uiImageSource;
typedef struct uiImageConsumer uiImageConsumer;

/// States of a source (idle, started, reading) and of a consumer (idle, started).
enum { uiImIdle = 0, uiImStarted = 1, uiImReading = 2 };

/// The source attribute mask.
enum {
    uiImsInitialise = 0x1,
    uiImsStart = 0x2,
    uiImsLimit = 0x4,
    uiImsRead = 0x8,
    uiImsEnd = 0x10,
    uiImsDescribe = 0x20,
    uiImsDestroy = 0x40,
    uiImsTags = 0x80,  // both tag operations
    uiImsUserData = 0x100,
    uiImsSize = 0x200,  // read only
    uiImsType = 0x400,  // read only
    uiImsNegotiate = 0x800,
    uiImsFilter = 0x1000,
    uiImsDepth = 0x2000,       // read only
    uiImsColorTable = 0x4000,  // read only
    uiImsRows = 0x8000,
    uiImsBeginRows = 0x10000,
};

typedef struct uiImageSourceAttrs {
    uint32_t mask;
    uiImOp initialise;
    uiImDescOp start;
    uiImRectOp limit;
    uiImRowOp read;
    uiImOp end;
    uiImDescOp describe;
    uiImOp destroy;
    uiImTagsOp gettags;
    uiImTagsOp releasetags;
    void* userdata;
    int16_t width, height;
    uint16_t type;
    uiImNegotiateOp negotiate;
    uiImDescOp filter;
    uint16_t redbits, greenbits, bluebits, indexbits;
    uiColorTable* colortable;
    uiImDirectOp rows;
    uiImOp beginrows;
} uiImageSourceAttrs;

/// The consumer attribute mask (only the low 16 bits are read).
enum {
    uiImkInitialise = 0x1,
    uiImkStart = 0x2,
    uiImkOutput = 0x4,
    uiImkEnd = 0x8,
    uiImkDestroy = 0x10,
    uiImkTags = 0x20,
    uiImkUserData = 0x40,
    uiImkNegotiate = 0x80,
    uiImkFilter = 0x100,
    uiImkWriteLine = 0x200,
    uiImkDirectRows = 0x400,
    uiImkBeginRows = 0x800,
};

typedef struct uiImageConsumerAttrs {
    uint32_t mask;
    uiImOp initialise;
    uiImStartOp start;
    uiImConstRowOp output;
    uiImOp end;
    uiImOp destroy;
    uiImTagsOp puttags;
    void* userdata;
    uiImNegotiateOp negotiate;
    uiImDescOp filter;
    uiImLineOp writeline;
    uiImDirectOp directrows;
    uiImOp beginrows;
} uiImageConsumerAttrs;

/// Makes a source from the caller's table of operations; null when the table names a read-only field, memory
/// runs out or the initialise operation fails.
VIEWKIT_API uiImageSource* _UIIMSC(yvContext* context, const uiImageSourceAttrs* attributes);
/// Starts a source: it fills the description asked for. 9 unless idle; 1 without start, limit or read, or for an
/// invalid description (the source is ended again).
VIEWKIT_API uiStatus _UIIMST(yvContext* context, uiImageSource* source, uiImageDesc* description);
/// Limits a started source to a rectangle; it is then reading.
VIEWKIT_API uiStatus _UIIMSL(yvContext* context, uiImageSource* source, const uiImageRect* rectangle);
/// Reads the next row of a reading source.
VIEWKIT_API uiStatus _UIIMSB(yvContext* context, uiImageSource* source, uint8_t* row);
/// Ends a source that is not idle; a failing end leaves it as it was.
VIEWKIT_API uiStatus _UIIMSN(yvContext* context, uiImageSource* source);
/// Ends a running source, destroys its user data and frees the record.
VIEWKIT_API void _UIIMSD(yvContext* context, uiImageSource* source);
VIEWKIT_API uiStatus _UIIMSG(yvContext* context, uiImageSource* source, uiImageSourceAttrs* attributes);
/// 4 for a read-only field.
VIEWKIT_API uiStatus _UIIMSS(yvContext* context, uiImageSource* source, const uiImageSourceAttrs* attributes);
VIEWKIT_API void _UIIMSF(yvContext* context, uiImageSource* source, uiImageSourceAttrs* attributes);
VIEWKIT_API uiStatus _UIIMSI(yvContext* context, uiImageSource* source, uiImageTags* tags);
VIEWKIT_API uiStatus _UIIMSR(yvContext* context, uiImageSource* source, uiImageTags* tags);
/// Lets a started source change its description to suit a consumer's.
VIEWKIT_API uiStatus _UIIMSIN(yvContext* context, uiImageSource* source, const uiImageDesc* consumer_description,
                              uiImageDesc* source_description);
/// Cuts a description request down to what the source can answer.
VIEWKIT_API uiStatus _UIIMSU(yvContext* context, uiImageSource* source, uiImageDesc* description);
VIEWKIT_API uiStatus _UIIMSGN(yvContext* context, uiImageSource* source, uiImageDirect* direct);
VIEWKIT_API uiStatus _UIIMSSI(yvContext* context, uiImageSource* source);

VIEWKIT_API uiImageConsumer* _UIIMKC(yvContext* context, const uiImageConsumerAttrs* attributes);
VIEWKIT_API uiStatus _UIIMKT(yvContext* context, uiImageConsumer* consumer, const uiImagePoint* position,
                             uiImageDesc* description);
VIEWKIT_API uiStatus _UIIMKO(yvContext* context, uiImageConsumer* consumer, const uint8_t* row);
VIEWKIT_API uiStatus _UIIMKN(yvContext* context, uiImageConsumer* consumer);
VIEWKIT_API void _UIIMKD(yvContext* context, uiImageConsumer* consumer);
VIEWKIT_API uiStatus _UIIMKG(yvContext* context, uiImageConsumer* consumer, uiImageConsumerAttrs* attributes);
VIEWKIT_API uiStatus _UIIMKS(yvContext* context, uiImageConsumer* consumer, const uiImageConsumerAttrs* attributes);
VIEWKIT_API void _UIIMKF(yvContext* context, uiImageConsumer* consumer, uiImageConsumerAttrs* attributes);
VIEWKIT_API uiStatus _UIIMKI(yvContext* context, uiImageConsumer* consumer, uiImageTags* tags);
VIEWKIT_API uiStatus _UIIMKIN(yvContext* context, uiImageConsumer* consumer, const uiImageDesc* source_description,
                              uiImageDesc* consumer_description);
VIEWKIT_API uiStatus _UIIMKU(yvContext* context, uiImageConsumer* consumer, uiImageDesc* description);
VIEWKIT_API uiStatus _UIIMKL(yvContext* context, uiImageConsumer* consumer, void* argument);
VIEWKIT_API uiStatus _UIIMKGN(yvContext* context, uiImageConsumer* consumer, uiImageDirect* direct);
VIEWKIT_API uiStatus _UIIMKSI(yvContext* context, uiImageConsumer* consumer);

// ---------------------------------------------------------------------------------------------------------------
// The transfer engine

/// Transfer options. Method 1 dithers in order and samples when scaling; 2 diffuses the error along the row and
/// 3 to the rows below as well, and both average when shrinking. Dither 0 reduces colours by thresholds and
/// nearest colours.
enum { uiImoMethod = 0x1, uiImoForceGrey = 0x2, uiImoDither = 0x4 };
enum { uiImMethodOrdered = 1, uiImMethodRowDiffusion = 2, uiImMethodDiffusion = 3 };

typedef struct uiImageOptions {
    uint32_t mask;
    uint16_t method;
    uint16_t forcegrey;
    uint16_t dither;
} uiImageOptions;

/// Copies an image from a source into a consumer, converting, scaling and reducing its colours on the way. Both
/// ends are started and ended here. Without a source rectangle the whole image; without a destination rectangle
/// the source rectangle's size at (0, 0). 1 for a rectangle outside the image.
VIEWKIT_API uiStatus _UIIMCP(yvContext* context, uiImageConsumer* consumer, uiImageSource* source,
                             const uiImageOptions* options, const uiImageRect* source_rectangle,
                             const uiImageRect* destination_rectangle);

// ---------------------------------------------------------------------------------------------------------------
// The colour quantizer: a consumer that chooses at most maxcolors colours for the image copied into it.

enum { uiImqMethod = 0x1, uiImqMaxColors = 0x2, uiImqResult = 0x4 };
enum { uiQuantPopularity = 0, uiQuantMedianCut = 1, uiQuantTree = 2 };

typedef struct uiQuantizerAttrs {
    uint32_t mask;
    uint16_t method;
    uint16_t maxcolors;         // 1..256
    uiColorTableAttrs* result;  // made by _UIIMQG, freed by _UIIMQF
} uiQuantizerAttrs;

VIEWKIT_API uiImageConsumer* _UIIMQC(yvContext* context, const uiQuantizerAttrs* attributes);
/// 4 for the result; 8 for a method or colour count out of range. A different method or count drops the result.
VIEWKIT_API uiStatus _UIIMQS(yvContext* context, uiImageConsumer* quantizer, const uiQuantizerAttrs* attributes);
/// The result is a colour-table attribute record of its own (mask, count, 16-bit components) for _UICTC.
VIEWKIT_API uiStatus _UIIMQG(yvContext* context, uiImageConsumer* quantizer, uiQuantizerAttrs* attributes);
VIEWKIT_API void _UIIMQF(yvContext* context, uiQuantizerAttrs* attributes);
VIEWKIT_API uint32_t _UIIMQU(yvContext* context, uiQuantizerAttrs* attributes);
VIEWKIT_API void _UIIMQD(yvContext* context, uiImageConsumer* quantizer);

// ---------------------------------------------------------------------------------------------------------------
// Rasters: an image converted once into the form a surface shows fastest.

typedef struct uiRaster uiRaster;

enum {
    uiImrSource = 0x1,
    uiImrOptions = 0x2,
    uiImrSourceRect = 0x4,
    uiImrSize = 0x8,
    uiImrSurface = 0x10,
    uiImrColormap = 0x20,
    uiImrKind = 0x40,
};

/// Raster kinds: 0 the device's own form, 1 grey, 3 monochrome, 4 colour-table indices.
enum { uiRasterDevice = 0, uiRasterGrey = 1, uiRasterMono = 3, uiRasterIndex = 4 };

typedef struct uiRasterAttrs {
    uint32_t mask;
    uiImageSource* source;
    uiImageOptions* options;
    uiImageRect* sourcerect;
    int16_t width, height;
    uiSurface* surface;
    uiColormap* colormap;
    uint16_t kind;
} uiRasterAttrs;

VIEWKIT_API uiRaster* _UIIMRC(yvContext* context, const uiRasterAttrs* attributes);
/// Size, surface, colormap and kind; 5 for the source, options or source rectangle, which are not kept.
VIEWKIT_API uiStatus _UIIMRG(yvContext* context, uiRaster* raster, uiRasterAttrs* attributes);
VIEWKIT_API void _UIIMRF(yvContext* context, uiRasterAttrs* attributes);
VIEWKIT_API void _UIIMRD(yvContext* context, uiRaster* raster);
/// A consumer that paints an image into the raster at the transfer's destination position.
VIEWKIT_API uiImageConsumer* _UIIMRKC(yvContext* context, uiRaster* raster);
/// A source that reads the raster back.
VIEWKIT_API uiImageSource* _UIIMRSC(yvContext* context, uiRaster* raster);
/// Draws (part of) the raster on the current surface at a point; what lies outside the raster is not drawn.
/// 1 when nothing is being drawn.
VIEWKIT_API uiStatus _UIOIMR(yvContext* context, uiRaster* raster, const uiImageRect* source_rectangle,
                             const uiImagePoint* destination);
/// A new raster turned clockwise by an angle whose high 16 bits are 1/64 degrees.
VIEWKIT_API uiRaster* _UIIMRROT(yvContext* context, uiRaster* raster, int32_t angle);
/// A device bitmap of the raster's image for the caller, who owns it from now on (1 bit a pixel for a monochrome
/// raster, else in the display's form); 0 when it cannot be made.
VIEWKIT_API uint16_t _UIIMRZBITMAP(yvContext* context, uiRaster* raster);
/// The raster's own colour table, or null; it stays the raster's.
VIEWKIT_API uiColorTable* _UIIMRZCOLORTABLE(yvContext* context, uiRaster* raster);

// ---------------------------------------------------------------------------------------------------------------
// Images of devices, of the screen and of the clipboard, and image drawing.

typedef struct uiPixmap uiPixmap;
typedef struct uiBitmap uiBitmap;

/// A bilevel source over a bitmap surface (1 white); a rectangle's first column is the first pixel of its rows.
VIEWKIT_API uiImageSource* _UIIMBSC(yvContext* context, uiBitmap* bitmap);
/// A source over the whole screen, read as it is when the source is limited: RGB, or on a palette display
/// indices of the colormap's colours (of the system palette without one). Where the host cannot give its
/// picture of the screen, the screen shows this program's own windows on white.
VIEWKIT_API uiImageSource* _UIIMDSC(yvContext* context, uiColormap* colormap);
/// A source over a pixmap surface: RGB, or on a palette display indices of its colormap's palette.
VIEWKIT_API uiImageSource* _UIIMPSC(yvContext* context, uiPixmap* pixmap);

/// A consumer that puts an image on the clipboard, which must be open (else its start answers 9): indices as an
/// 8-bit packed bitmap with their colour entries, a bilevel image as a monochrome bitmap, anything else as a
/// 24-bit packed bitmap; its tags go beside it in the "vesmit_imagetags" format. Other programs see the image.
VIEWKIT_API uiImageConsumer* _UIIMCKC(yvContext* context);
/// A source over the image on the clipboard, which must be open (9): a packed bitmap of 1, 4 or 8 bits (indices),
/// or 16, 24 or 32 bits (RGB), or a bitmap; a block that does not hold what its header says, a compressed one,
/// and one of another depth are refused (1), as is an empty clipboard.
VIEWKIT_API uiImageSource* _UIIMCSC(yvContext* context);
/// 1 when the clipboard holds an image.
VIEWKIT_API int _UIIMCLA(yvContext* context);

/// Draws (part of) an image on the current surface: the source rectangle (the whole image without one) at the
/// destination rectangle (the source rectangle without one), scaled to it. 9 when nothing is being drawn; the
/// source's or the transfer's status; 1 when the surface cannot take the image; 12 without memory.
VIEWKIT_API uiStatus _UIOIM(yvContext* context, uiImageSource* source, const uiImageOptions* options,
                            const uiImageRect* source_rectangle, const uiImageRect* destination_rectangle);

#ifdef __cplusplus
}
#endif
