// VIDEOLIB, the video library: a registry of video file formats (AVI is the one registered), video objects that
// name a video file through a media reference, recognition of a file's format, and single frames of a video
// handed out as toolkit image sources.
//
// Results are the media libraries' codes (segmem.h). Every operation takes the application's context block
// first. The library keeps its state in the video field of the media libraries' shared record (imagelib.h),
// which must exist before the first start. No exception leaves the library.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <imagelib/imagelib.h>
#include <medstrm/medstrm.h>
#include <segmem/segmem.h>
#include <viewkit/images.h>
#include <viewkit/types.h>

#ifdef __cplusplus
#define VIDEOLIB_EXTERN_C extern "C"
#else
#define VIDEOLIB_EXTERN_C
#endif

#if defined(VIDEOLIB_BUILDING)
#define VIDEOLIB_API VIDEOLIB_EXTERN_C __attribute__((visibility("default")))
#else
#define VIDEOLIB_API VIDEOLIB_EXTERN_C
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    mmovCodeSize = 5,  // four letters and a NUL
    mmovDescriptionSize = 256,
    mmovExtensionSize = 4,  // three letters and a NUL
    mmovMostFormats = 5,
    mmovAviFlags = 27,  // the flags of the AVI entry; their bits mean nothing to the library
};

/// What mmovObjAttrs.mask names.
enum {
    mmovAttrReference = 0x1,
    mmovAttrType = 0x2,
};

/// The attributes of a video object: the media reference of its file and the format's type code.
typedef struct mmovObjAttrs {
    uint32_t mask;
    mmrpRef reference;
    char type[mmovCodeSize];
} mmovObjAttrs;

/// 1 when the file that the record's reference names is of the format.
typedef int (*mmovIdentifyFn)(yvContext* context, const mmovObjAttrs* attributes);

typedef struct mmovFormatEntry {
    uint32_t flags;  // in copies handed out: the caller's tag, or the caller's own first field
    char type[mmovCodeSize];
    char description[mmovDescriptionSize];
    char file_type[mmovCodeSize];
    char extension[mmovExtensionSize];
    mmovIdentifyFn identify;
} mmovFormatEntry;

/// A copy of the format registry (_MMOVFTC), freed with _MMOVFTD.
typedef struct mmovFormatTable {
    uint16_t count;
    mmovFormatEntry* entries;
} mmovFormatTable;

enum { mmovStartSettings = 0x1 };

/// The start record: the application's memory options, of which the library keeps a copy.
typedef struct mmovStartRecord {
    uint32_t mask;  // mmovStartSettings
    const mmmmOptions* settings;
} mmovStartRecord;

/// What _MMOVG fills: a new copy of the kept settings, or null when none were given.
typedef struct mmovSettingsRecord {
    uint32_t mask;
    mmmmOptions* settings;
} mmovSettingsRecord;

/// A video object: the format's type code and the object's own copy of the reference.
typedef struct mmovObject {
    char type[mmovCodeSize];
    mmrpRef reference;
} mmovObject;

/// Starts the library, counted (at most 255 nested starts; a later start keeps the first one's settings): mmOk;
/// mmFailed without the shared record or when the count is full; mmNoMemory.
VIDEOLIB_API mmStatus _MMOVST(yvContext* context, const mmovStartRecord* start);
/// Counts a start down; the last frees the library's state and clears its field. Nothing when not started.
VIDEOLIB_API void _MMOVSD(yvContext* context);
/// Stores a new copy of the start's settings (null when there were none) in the record: mmOk; mmNotStarted;
/// mmNoMemory; mmMissing for a null record. Free it with _MMOVF.
VIDEOLIB_API mmStatus _MMOVG(yvContext* context, mmovSettingsRecord* record);
VIDEOLIB_API void _MMOVF(yvContext* context, mmovSettingsRecord* record);

/// A copy of the registry with every entry's flags replaced by `tag`; null when memory runs out or the library
/// is not started.
VIDEOLIB_API mmovFormatTable* _MMOVFTC(yvContext* context, uint32_t tag);
VIDEOLIB_API void _MMOVFTD(yvContext* context, mmovFormatTable* table);
/// Copies the registered entry whose code begins with the four characters of `type` into the entry, whose flags
/// keep the caller's value: mmOk; mmNotFound (also when not started); mmMissing for null arguments.
VIDEOLIB_API mmStatus _MMOVFFG(yvContext* context, const char* type, mmovFormatEntry* entry);
/// Releases what _MMOVFFG filled (nothing is allocated).
VIDEOLIB_API void _MMOVFFF(yvContext* context, mmovFormatEntry* entry);
/// Writes the code of the first registered format that recognises the record's file into `type` (five bytes):
/// mmOk; mmNotFound when none does (also when not started); mmMaskMissing without the reference.
VIDEOLIB_API mmStatus _MMOVSID(yvContext* context, const mmovObjAttrs* attributes, char* type);

/// A new video object for the record's reference, of the format the record names (which must recognise the
/// file) or else of the one that recognises it; null when there is none, or the record lacks the reference.
VIDEOLIB_API mmovObject* _MMOVOC(yvContext* context, const mmovObjAttrs* attributes);
/// Frees the object and what its reference owns.
VIDEOLIB_API void _MMOVOD(yvContext* context, mmovObject* object);
/// Copies the type code (mmovAttrType) and a copy of the reference with its own strings (mmovAttrReference) into
/// the record: mmOk, or the reference copy's code. Free it with _MMOVOF.
VIDEOLIB_API mmStatus _MMOVOG(yvContext* context, const mmovObject* object, mmovObjAttrs* attributes);
VIDEOLIB_API void _MMOVOF(yvContext* context, mmovObjAttrs* attributes);
/// Always mmCreationOnly: a video object's attributes cannot change.
VIDEOLIB_API mmStatus _MMOVOS(yvContext* context, mmovObject* object, const mmovObjAttrs* attributes);
/// Always mmBadArgument: not supported.
VIDEOLIB_API mmStatus _MMOVOCS(yvContext* context, mmovObject* object, const mmovObjAttrs* attributes);

/// The frame at `position` (0 the first) of the object's video as an image source over a BMP file image, which
/// the source frees when it is destroyed (_UIIMSD). Null past the end, for a video that cannot be read, or when
/// the library is not started. The object may be destroyed while the source lives.
VIDEOLIB_API uiImageSource* _MMOVFEX(yvContext* context, const mmovObject* object, int32_t position);

/// Writes the media libraries' version numbers 2, 0, 5, 7, 0 and 4 through those pointers that are not null.
VIDEOLIB_API void _MMOVQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                          uint16_t* v6);

#ifdef __cplusplus
}
#endif
