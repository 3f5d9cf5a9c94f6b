// IMAGELIB, the image library: image files in named formats ("BMPF", "TIFF", "PNGF", "JPEG") read into toolkit
// image sources and written from toolkit image consumers, over any media reference, with their resolutions;
// the list of those formats; and the media libraries' shared record in context slot 7 with its helpers.
//
// Results are the media libraries' codes (segmem.h). Every operation takes the application's context block
// first. No exception leaves the library.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <medstrm/medstrm.h>
#include <segmem/segmem.h>
#include <viewkit/images.h>
#include <viewkit/types.h>

#ifdef __cplusplus
#define IMAGELIB_EXTERN_C extern "C"
#else
#define IMAGELIB_EXTERN_C
#endif

#if defined(IMAGELIB_BUILDING)
#define IMAGELIB_API IMAGELIB_EXTERN_C __attribute__((visibility("default")))
#else
#define IMAGELIB_API IMAGELIB_EXTERN_C
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// The media libraries' shared record

/// Kept in context slot 7 (yvSlotMedia). Each library fills its own field on its first start and clears it on
/// its last stop; the application makes the record before it starts any media library and frees it after the
/// last has stopped.
typedef struct mmLibSlots {
    void* image;    // the image library
    void* sound;    // the sound library
    void* video;    // the video library
    void* widgets;  // the widget library
    void* players;  // the video players of the application
    void* codecs;   // the sound codec library
} mmLibSlots;

/// Makes the shared record, zeroed, in slot 7 of a context that has none (the toolkit must be started): mmOk,
/// also when one is there already; mmNoMemory; mmMissing for a null context.
IMAGELIB_API mmStatus _MMLSC(yvContext* context);
/// Frees the shared record and clears slot 7: mmOk, also when there is none; mmWrongState (nothing freed) while a
/// library still has its field set.
IMAGELIB_API mmStatus _MMLSD(yvContext* context);
/// The shared record of the context, or null.
IMAGELIB_API mmLibSlots* _MMLSG(yvContext* context);

// ---------------------------------------------------------------------------------------------------------------
// Start and the library record

/// Starts the library for the context, counted (at most 255 nested starts): mmOk; mmMissing without the shared
/// record; mmNoMemory; mmWrongState when the count is full.
IMAGELIB_API mmStatus _MMILST(yvContext* context);
/// Counts a start down; the last clears the library's field of the shared record. mmNotStarted when not started.
IMAGELIB_API mmStatus _MMILSD(yvContext* context);

enum { mmilLibOptions = 0x1 };

typedef struct mmilLibRecord {
    uint32_t mask;         // mmilLibOptions
    mmmmOptions* options;  // filled: the segmented-buffer options for image data; valid while the library runs
} mmilLibRecord;

/// Fills the record: mmOk; mmNotStarted; mmMaskMissing without mmilLibOptions; mmMissing for a null record.
IMAGELIB_API mmStatus _MMILG(yvContext* context, mmilLibRecord* record);
/// Releases what _MMILG filled; the options pointer stays valid.
IMAGELIB_API void _MMILF(yvContext* context, mmilLibRecord* record);

// ---------------------------------------------------------------------------------------------------------------
// Formats

enum {
    mmilSelectImport = 11,  // the formats that can be read
    mmilSelectExport = 19,  // the formats that can be written
    mmilCodeSize = 5,
    mmilDescriptionSize = 256,
    mmilCodecNone = 0,  // the format's own coding, the only codec the formats take
};

/// Data types: bits of a format's data-type mask, and the values a consumer's record names.
enum {
    mmilDataAutomatic = -1,
    mmilDataRaw = 1,
    mmilDataMonochrome = 2,
    mmilDataGrey8 = 4,
    mmilDataGrey4 = 8,
    mmilDataTable2 = 32,
    mmilDataTable4 = 64,
    mmilDataTable8 = 128,
    mmilDataRgb16 = 256,
    mmilDataRgb24 = 512,
    mmilDataRgb24Planar = 1024,
};

typedef struct mmilFormatEntry {
    uint32_t flags;  // the selector the list was made with
    char code[mmilCodeSize];
    char description[mmilDescriptionSize];
    char extension[4];
    uint32_t import_capability;  // not 0: the format can be read
    uint32_t export_capability;  // not 0: the format can be written
    uint32_t data_types;         // the data types the format holds
} mmilFormatEntry;

typedef struct mmilFormatList {
    uint16_t count;
    mmilFormatEntry* entries;
} mmilFormatList;

/// A new list of the importable (mmilSelectImport) or exportable (mmilSelectExport) formats, any other selector
/// listing all; `reserved` is not read. Null when memory runs out. Free it with _MMILFLD.
IMAGELIB_API mmilFormatList* _MMILFLC(yvContext* context, uint32_t selector, uint32_t reserved);
IMAGELIB_API void _MMILFLD(yvContext* context, mmilFormatList* list);
/// 1 when the format of that code can be written with the data type (mmilDataAutomatic: any) and the codec.
IMAGELIB_API int _MMILAC(yvContext* context, const char* code, int32_t data_type, uint16_t codec);

// ---------------------------------------------------------------------------------------------------------------
// Sources and consumers over media references

/// What mmilMediaRecord.mask names.
enum {
    mmilMediaReference = 0x1,
    mmilMediaType = 0x2,
    mmilMediaCodec = 0x4,
    mmilMediaDataType = 0x8,
    mmilMediaQuality = 0x10,
};

typedef struct mmilMediaRecord {
    uint32_t mask;
    mmrpRef reference;        // where the image file is or goes
    char type[mmilCodeSize];  // the format's code; a source without one recognises the format
    uint16_t codec;           // mmilCodecNone
    int32_t data_type;        // how a consumer stores pixels; mmilDataAutomatic: as they arrive
    uint8_t quality;          // JPEG: 0 to 255; without it the format's default
} mmilMediaRecord;

/// A source that reads the image file the record names, read and checked now: null for a missing reference, a
/// file that is not of the format, or storage that cannot be read. Rows arrive as grey, RGB or colour-table
/// indices with their table, never with alpha. _UIIMSD destroys it.
IMAGELIB_API uiImageSource* _MMILSRC(yvContext* context, const mmilMediaRecord* record);
/// A consumer that writes what is copied into it as an image file of the record's format to the record's
/// reference when the copy ends (a memory buffer is cut to the file's size). Null without a reference or a
/// writable format. _UIIMKD destroys it.
IMAGELIB_API uiImageConsumer* _MMILKC(yvContext* context, const mmilMediaRecord* record);

enum {
    mmilInfoSize = 0x1,
    mmilInfoResolution = 0x2,
    mmilInfoAll = 0x3,
    mmilUnitInch = 0,
    mmilUnitCentimetre = 1,
};

typedef struct mmilInfo {
    uint32_t mask;
    int32_t width, height;  // mmilInfoSize
    uint16_t unit;          // mmilInfoResolution: mmilUnitInch or mmilUnitCentimetre
    uint16_t x_resolution;  // pixels per unit; 0 none
    uint16_t y_resolution;
} mmilInfo;

/// Fills what the record's mask asks of a source made by _MMILSRC: mmOk; mmBadArgument when nothing asked is
/// known (another maker's source, a file without a resolution); mmMissing for a null argument.
IMAGELIB_API mmStatus _MMILIG(yvContext* context, uiImageSource* source, mmilInfo* info);
/// Gives a consumer made by _MMILKC the resolution to store (a file already written is written again): mmOk;
/// mmBadArgument when the consumer cannot use it (another maker's, no resolution, a y resolution of 0); the
/// write's code when writing again fails.
IMAGELIB_API mmStatus _MMILIP(yvContext* context, uiImageConsumer* consumer, const mmilInfo* info);
/// Releases what _MMILIG filled (nothing is allocated).
IMAGELIB_API void _MMILIF(yvContext* context, mmilInfo* info);

#ifdef __cplusplus
}
#endif
