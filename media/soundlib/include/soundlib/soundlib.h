// SOUNDLIB, the sound library: sound objects in four file formats (AU, AIFC, AIFF, WAV) reached through media
// streams, conversion of samples between forms and rates, copying between sound objects, and playback and
// recording on the wave devices.
//
// Inside the library samples are signed: 8-bit two's complement, 16-bit little-endian, stereo frames left then
// right. The format handlers convert at the file boundary. A single fetch or put moves at most 65000 bytes.
// Results are the media libraries' codes (segmem.h). Every operation takes the context block first. No exception
// leaves the library.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <medstrm/medstrm.h>
#include <segmem/segmem.h>
#include <viewkit/types.h>

#ifdef __cplusplus
#define SOUNDLIB_EXTERN_C extern "C"
#else
#define SOUNDLIB_EXTERN_C
#endif

#if defined(SOUNDLIB_BUILDING)
#define SOUNDLIB_API SOUNDLIB_EXTERN_C __attribute__((visibility("default")))
#else
#define SOUNDLIB_API SOUNDLIB_EXTERN_C
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Sample codes

/// Rate codes: one bit each; mmosUnspecified (-1) for none.
enum {
    mmosRate4000 = 1,
    mmosRate5563 = 2,
    mmosRate7418 = 4,
    mmosRate8000 = 8,
    mmosRate11025 = 16,
    mmosRate16000 = 32,
    mmosRate22050 = 64,
    mmosRate32000 = 128,
    mmosRate44100 = 256,
    mmosRate48000 = 512,
    mmosAllRates = 0x3FF,
};

/// Data types.
enum {
    mmosMono8 = 0x0800,
    mmosStereo8 = 0x1000,
    mmosMono16 = 0x2000,
    mmosStereo16 = 0x4000,
    mmosAllTypes = 0x7800,
};

/// Encodings. mmosOffsetBinary marks 8-bit samples whose silence is 0x80.
enum {
    mmosMuLaw = 1,
    mmosLinear = 2,
    mmosOffsetBinary = -2,
    mmosUnspecified = -1,
};

enum {
    mmosCodeSize = 5,  // four characters and a NUL
    mmosDescriptionSize = 256,
    mmosExtensionSize = 4,
    mmosMostBytes = 65000,  // the most one fetch or put moves
    mmosQueueSize = 32,
    mmosDefaultMaxSize = 1000000,
};

// ---------------------------------------------------------------------------------------------------------------
// Settings and devices

/// mmosSettings.flags: each bit selects a field.
enum {
    mmosSetBlock = 0x1,
    mmosSetVolume = 0x2,
    mmosSetLevel = 0x4,
    mmosSetOutput = 0x8,
    mmosSetInput = 0x10,
    mmosSetRate = 0x20,
    mmosSetType = 0x40,
    mmosSetEncoding = 0x80,
};

typedef struct mmosSettings {
    uint32_t flags;
    mmmmOptions* block;  // the application's memory options for sound data
    uint8_t output;      // output device index
    uint8_t input;       // input device index
    uint8_t volume;      // output volume, 0 to 255
    uint8_t level;       // input level (kept only)
    int32_t rate;        // recording rate code
    int32_t data_type;   // recording data type
    int32_t encoding;    // recording encoding
} mmosSettings;

typedef struct mmosDevice {
    char* name;  // 32 bytes: at most 31 and the NUL
    uint32_t rates;
    uint32_t* rate_values;  // Hz, ascending, one per bit of `rates`
    uint32_t types;
    uint32_t encodings;  // always mmosLinear
} mmosDevice;

typedef struct mmosDeviceInfo {
    uint8_t input_count;
    mmosDevice* inputs;
    uint8_t output_count;
    mmosDevice* outputs;
} mmosDeviceInfo;

// ---------------------------------------------------------------------------------------------------------------
// Sound objects

typedef struct mmosObject mmosObject;

/// mmosObjAttrs.flags.
enum {
    mmosAttrReference = 0x1,
    mmosAttrType = 0x2,
    mmosAttrMode = 0x4,
    mmosAttrRate = 0x8,
    mmosAttrDataType = 0x10,
    mmosAttrEncoding = 0x20,
    mmosAttrCompression = 0x40,
    mmosAttrHandlerValue = 0x80,
    mmosAttrMaxSize = 0x100,
    mmosAttrPosition = 0x200,
    mmosAttrCallback = 0x400,
};

enum {
    mmosOpenRead = 0,
    mmosOpenCreate = 1,
};

/// Completion notice states.
enum {
    mmosPlayed = 1,
    mmosRecorded = 2,
    mmosError = 3,
};

typedef struct mmosNotice {
    uint16_t state;
    uint16_t error;
    mmosObject* object;
} mmosNotice;

/// Called when a play or recording ends; the notice lives only during the call. The answer is ignored.
typedef int (*mmosCallback)(yvContext* context, const mmosNotice* notice, uintptr_t callback_context);

typedef struct mmosObjAttrs {
    uint32_t flags;
    mmrpRef reference;
    char type[mmosCodeSize];
    uint16_t mode;
    int32_t rate;
    int32_t data_type;
    int32_t encoding;
    uint16_t compression;  // index into the format's compression codes; 0 "NONE"
    uint16_t handler_value;
    uint32_t max_size;  // bytes
    uint32_t position;  // samples
    mmosCallback callback;
    uintptr_t callback_context;
} mmosObjAttrs;

/// mmosStreamFormat: the sample form a stream delivers or accepts.
typedef struct mmosStreamFormat {
    uint32_t flags;
    int32_t rate;
    int32_t data_type;
    int32_t encoding;
    uint16_t compression;
} mmosStreamFormat;

/// mmosExtraInfo.flags.
enum {
    mmosExtraText = 0x1,
    mmosExtraLength = 0x2,
    mmosExtraMaxSize = 0x4,
};

typedef struct mmosExtraInfo {
    uint32_t flags;
    uiString text;  // a get hands out a copy, which _MMOSOTF frees
    uint32_t data_length;
    uint32_t max_size;
} mmosExtraInfo;

enum {
    mmosReadMode = 0,
    mmosWriteMode = 1,
};

// ---------------------------------------------------------------------------------------------------------------
// Format handlers and the registry

/// The eleven operations through which the library reaches one file format; any may be null. `handler` is what
/// open answered.
typedef struct mmosFormatOps {
    int (*identify)(yvContext* context, mmosObjAttrs* attributes);
    void* (*open)(yvContext* context, mmosObjAttrs* attributes);
    mmStatus (*start)(yvContext* context, void* handler, mmosObject* object, mmosStreamFormat* format, uint32_t start,
                      uint16_t mode);
    mmStatus (*fetch)(yvContext* context, void* handler, uint32_t count, void* buffer);
    mmStatus (*put)(yvContext* context, void* handler, uint32_t count, void* buffer);
    mmStatus (*finish)(yvContext* context, void* handler);
    mmStatus (*close)(yvContext* context, void* handler);
    mmStatus (*get_extra)(yvContext* context, void* handler, mmosExtraInfo* extra);
    mmStatus (*set_extra)(yvContext* context, void* handler, mmosExtraInfo* extra);
    mmStatus (*free_extra)(yvContext* context, void* handler, mmosExtraInfo* extra);
    mmStatus (*describe)(yvContext* context, void* handler, mmosStreamFormat* format);
} mmosFormatOps;

/// mmosFormatEntry.flags.
enum {
    mmosEntryType = 0x1,
    mmosEntryDescription = 0x2,
    mmosEntryOps = 0x4,
    mmosEntryCopied = 0x8,
    mmosEntryFileType = 0x10,
    mmosEntryExtension = 0x20,
    mmosEntryAll = 0x3F,
};

typedef struct mmosFormatEntry {
    uint32_t flags;
    char type[mmosCodeSize];
    char description[mmosDescriptionSize];
    char file_type[mmosCodeSize];
    char extension[mmosExtensionSize];
    mmosFormatOps ops;
    uint32_t copied;  // extra-information items a copy carries over
    uint16_t compression_count;
    const char* compressions;  // four characters each, run together; index 0 is "NONE"
    uint32_t reserved;         // 15 for the built-in formats
    uint32_t rates;
    uint32_t types;
    uint32_t encodings;
} mmosFormatEntry;

typedef struct mmosFormatTable {
    uint16_t count;
    mmosFormatEntry* entries;
} mmosFormatTable;

// ---------------------------------------------------------------------------------------------------------------
// Start, stop and settings

/// Starts the library, counted; the shared record (imagelib.h) must exist. mmOk; mmMissing without the record;
/// mmNoMemory; mmBadArgument or mmWrongState from the settings, the start being undone then.
SOUNDLIB_API mmStatus _MMOSST(yvContext* context, const mmosSettings* settings);
/// Counts a start down; the last frees the state. It does not stop a play or recording. mmOk; mmNotStarted.
SOUNDLIB_API mmStatus _MMOSSD(yvContext* context);
/// Applies the settings the flags select: mmOk; mmBadArgument for a device index out of range or a code the
/// current input device lacks; mmWrongState for a code of more than one bit. Fields before an error stay set.
SOUNDLIB_API mmStatus _MMOSS(yvContext* context, const mmosSettings* settings);
/// Fills the fields the flags select: mmOk; mmCallFailed when a device query fails; mmNotStarted.
SOUNDLIB_API mmStatus _MMOSG(yvContext* context, mmosSettings* settings);
/// Nothing to free.
SOUNDLIB_API void _MMOSF(yvContext* context, mmosSettings* settings);
/// Fills the device information, which the caller frees with _MMOSIF: mmOk; mmNoMemory (record cleared).
SOUNDLIB_API mmStatus _MMOSIG(yvContext* context, mmosDeviceInfo* info);
SOUNDLIB_API mmStatus _MMOSIF(yvContext* context, mmosDeviceInfo* info);
/// Writes the media libraries' version numbers 2, 0, 5, 7, 0 and 4 through the pointers that are not null.
SOUNDLIB_API void _MMOSQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                          uint16_t* v6);

/// Registers a format: mmOk; mmFailed when its type code is taken; mmMaskMissing without the type, description
/// or operations; mmNoMemory.
SOUNDLIB_API mmStatus _MMOSFRG(yvContext* context, const mmosFormatEntry* entry);
/// A copy of the registry with each entry's flags replaced by `tag`; null when out of memory or not started.
SOUNDLIB_API mmosFormatTable* _MMOSFTC(yvContext* context, uint32_t tag);
SOUNDLIB_API void _MMOSFTD(yvContext* context, mmosFormatTable* table);
/// Copies the entry of a type code (four characters), keeping the caller's flags: mmOk; mmBadArgument.
SOUNDLIB_API mmStatus _MMOSFFG(yvContext* context, const char* type, mmosFormatEntry* entry);
SOUNDLIB_API void _MMOSFFF(yvContext* context, mmosFormatEntry* entry);
/// Writes the type code of the first format that recognises the reference's data: mmOk; mmFailed.
SOUNDLIB_API mmStatus _MMOSOID(yvContext* context, mmosObjAttrs* attributes, char* type);
/// 1 when the format can hold the combination, else 0.
SOUNDLIB_API int _MMOSOCK(yvContext* context, const char* type, int32_t rate, int32_t encoding, int32_t data_type,
                          uint16_t compression);
/// The rate in Hz of a rate code; 0 for any other value.
SOUNDLIB_API uint32_t _MMSURM2V(int32_t rate);

// ---------------------------------------------------------------------------------------------------------------
// Sound objects

/// A new sound object over the record's reference, or null (no reference, an unknown or unrecognised format, a
/// handler that refuses the data, a position beyond the sound).
SOUNDLIB_API mmosObject* _MMOSOC(yvContext* context, mmosObjAttrs* attributes);
/// Finishes an open stream, stops the object if it plays, is queued or records, closes it and frees it.
SOUNDLIB_API void _MMOSOD(yvContext* context, mmosObject* object);
/// Copies the attributes, keeping the caller's flags; the reference in the copy shares the object's strings.
SOUNDLIB_API mmStatus _MMOSOG(yvContext* context, mmosObject* object, mmosObjAttrs* attributes);
SOUNDLIB_API void _MMOSOF(yvContext* context, mmosObjAttrs* attributes);
/// Sets the selected attributes: mmOk; mmFailed when the data length cannot be learnt or a sample form is set on a
/// sound that holds data. A position beyond the sound is cut, and the cut value written back.
SOUNDLIB_API mmStatus _MMOSOS(yvContext* context, mmosObject* object, mmosObjAttrs* attributes);
/// Starts streaming at sample `start` for reading (mode 0) or writing (1): the handler's result; mmWrongState for
/// a start beyond the sound; mmFailed when already streaming.
SOUNDLIB_API mmStatus _MMOSOST(yvContext* context, mmosObject* object, mmosStreamFormat* format, uint32_t start,
                               uint16_t mode);
SOUNDLIB_API mmStatus _MMOSOFT(yvContext* context, mmosObject* object, uint32_t count, void* buffer);
/// Puts `count` frames; the caller's buffer is left converted to the file's form.
SOUNDLIB_API mmStatus _MMOSOPT(yvContext* context, mmosObject* object, uint32_t count, void* buffer);
SOUNDLIB_API mmStatus _MMOSOFS(yvContext* context, mmosObject* object);
SOUNDLIB_API mmStatus _MMOSOTG(yvContext* context, mmosObject* object, mmosExtraInfo* extra);
SOUNDLIB_API mmStatus _MMOSOTS(yvContext* context, mmosObject* object, mmosExtraInfo* extra);
SOUNDLIB_API mmStatus _MMOSOTF(yvContext* context, mmosObject* object, mmosExtraInfo* extra);
SOUNDLIB_API mmStatus _MMOSODC(yvContext* context, mmosObject* object, mmosStreamFormat* format);
/// Gives a sound in a database column another cursor: mmOk or _MMRPCS's code.
SOUNDLIB_API mmStatus _MMOSOCS(yvContext* context, mmosObject* object, int16_t cursor);

/// Copies `count` samples (-1: to the end) from `source` at `source_start` into `destination` at
/// `destination_start`, converting on the way: mmOk; mmWrongState for a span or start out of range (nothing is
/// written then); mmNoMemory; or the first failing handler result.
SOUNDLIB_API mmStatus _MMOSCP(yvContext* context, mmosObject* destination, mmosObject* source, uint32_t source_start,
                              uint32_t count, uint32_t destination_start);

// ---------------------------------------------------------------------------------------------------------------
// Playback and recording

enum {
    mmllNow = 0,
    mmllQueue = 1,
    mmllCurrentDevice = 255,
    mmllOutput = 1,
    mmllInput = 0,
};

/// Plays samples [start, end) of the object; with queue 1 it waits its turn. mmOk; mmWrongState (no device, a
/// busy device, a full queue); or the first failing step's code.
SOUNDLIB_API mmStatus _MMLLPL(yvContext* context, mmosObject* object, uint16_t queue, uint32_t start, uint32_t end);
/// Records into the object from sample `start` up to `end` or its maximum size: mmOk; mmBadArgument for queue 1;
/// mmWrongState; or the first failing step's code.
SOUNDLIB_API mmStatus _MMLLRE(yvContext* context, mmosObject* object, uint16_t queue, uint32_t start, uint32_t end);
/// Stops the object (null: the current one): mmOk; mmNotFound when not queued; mmFailed when another records.
SOUNDLIB_API mmStatus _MMLLST(yvContext* context, mmosObject* object);
/// 0 when the device can be used now, 1 when not; a busy engine's current object through `busy_with`.
SOUNDLIB_API int _MMLLBU(yvContext* context, uint8_t device, uint16_t direction, mmosObject** busy_with);

#ifdef __cplusplus
}
#endif
