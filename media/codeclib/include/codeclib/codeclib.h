// CODECLIB, the sound codec library: the list of sound codecs, their information and lookup, and the coding of
// sound data held in segmented buffers, in one call or in steps. Two codecs are offered: "NONE" (id 0), which
// copies samples as they are, and "MSAD" (id 1), the block ADPCM of WAV files, which takes unsigned 8-bit mono
// or stereo samples (silence 0x80) and decodes to the same form.
//
// Results are the media libraries' codes (segmem.h). Every operation takes the application's context block
// first and needs the library started for that context. No exception leaves the library.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <segmem/segmem.h>
#include <viewkit/types.h>

#ifdef __cplusplus
#define CODECLIB_EXTERN_C extern "C"
#else
#define CODECLIB_EXTERN_C
#endif

#if defined(CODECLIB_BUILDING)
#define CODECLIB_API CODECLIB_EXTERN_C __attribute__((visibility("default")))
#else
#define CODECLIB_API CODECLIB_EXTERN_C
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Start and stop

enum {
    mmclCodecNone = 0,        // "NONE": samples as they are
    mmclCodecBlockAdpcm = 1,  // "MSAD": block ADPCM, 4 bits a sample
    mmclCodeSize = 5,         // four characters and a NUL
    mmclDescriptionSize = 257,
};

/// mmclStartRecord.flags.
enum { mmclStartOptions = 0x1 };

typedef struct mmclStartRecord {
    uint32_t flags;        // mmclStartOptions when `options` is given
    mmmmOptions* options;  // the application's memory options, or null
} mmclStartRecord;

/// Starts the library for the context, counted (at most 255 nested starts); the media libraries' shared record
/// (imagelib.h) must exist. A null record is a start without options. The library makes no segmented buffers of
/// its own (every call codes into the caller's), so the options are checked but not kept. mmOk; mmMissing without the shared record
/// or with mmclStartOptions and no options; mmNoMemory; mmWrongState when the count is full.
CODECLIB_API mmStatus _MMCLST(yvContext* context, const mmclStartRecord* record);
/// Counts a start down; the last ends every run still open and frees the library's state. mmOk; mmNotStarted.
CODECLIB_API mmStatus _MMCLSD(yvContext* context);

// ---------------------------------------------------------------------------------------------------------------
// The codec list and codec information

/// One codec of a list: 288 bytes. The fields lie at the offsets that callers read (+4, +6, +11, +268, +272,
/// +280); the others are zero.
typedef struct mmclCodecEntry {
    uint32_t flags;                         // +0: the list's first argument
    int16_t id;                             // +4: the compression index; -1 marks an entry never offered
    char code[mmclCodeSize];                // +6: four characters and a NUL
    char description[mmclDescriptionSize];  // +11: NUL-terminated
    uint32_t data_types;                    // +268: the sound data types it takes (soundlib.h); all ones: any
    uint16_t quality;                       // +272: 1 when it takes a quality factor
    uint16_t reserved1;
    uint32_t reserved2;
    uint32_t offered;  // +280: not 0 when a format may offer it under its code
    uint32_t reserved3;
} mmclCodecEntry;

typedef struct mmclCodecList {
    uint16_t count;
    mmclCodecEntry* entries;
} mmclCodecList;

/// A new list of every codec, in id order; the three words (callers pass 75, 0 and 1) choose nothing more, and
/// the first is kept in each entry's flags. Null when out of memory or not started. Free it with _MMCLLD.
CODECLIB_API mmclCodecList* _MMCLLC(yvContext* context, uint16_t kind, uint16_t first, uint16_t last);
/// Frees a list made by _MMCLLC; a null list is ignored.
CODECLIB_API void _MMCLLD(yvContext* context, mmclCodecList* list);

/// What mmclCodecInfo.mask asks for.
enum {
    mmclInfoCode = 0x2,
    mmclInfoName = 0x4,
    mmclInfoDataTypes = 0x8,
};

/// The information of one codec: 288 bytes, laid out as a list entry except that the code has no NUL and the
/// byte at +10 holds the name's length.
typedef struct mmclCodecInfo {
    uint32_t mask;                   // +0: the items asked for
    uint16_t reserved1;              // +4
    char code[4];                    // +6: mmclInfoCode
    uint8_t name_length;             // +10: mmclInfoName
    char name[mmclDescriptionSize];  // +11: mmclInfoName, NUL-terminated
    uint32_t data_types;             // +268: mmclInfoDataTypes
    uint8_t reserved2[16];
} mmclCodecInfo;

/// Fills the items the mask asks for; items not asked for are left alone. mmOk; mmNotFound for an index that
/// names no codec; mmMissing for a null record; mmNotStarted.
CODECLIB_API mmStatus _MMCLIG(yvContext* context, uint16_t index, mmclCodecInfo* info);
/// Releases what _MMCLIG filled (nothing is allocated).
CODECLIB_API void _MMCLIF(yvContext* context, mmclCodecInfo* info);

/// The index of the codec other than "NONE" with that four-character code that takes the data type (-1: any);
/// 0 when there is none, for a null code, for a `reserved` other than 0 or when not started.
CODECLIB_API uint16_t _MMCLLK(yvContext* context, const char* code, int32_t data_type, uint16_t reserved);

// ---------------------------------------------------------------------------------------------------------------
// Coding

/// mmosCodecRequest.flags.
enum {
    mmclRequestWork = 11,    // a block of work: encode or decode
    mmclRequestMeasure = 3,  // measure, or close a run
};

/// What one call codes. The input is `count` bytes at `offset` of `buffer`. Encoding takes samples of the
/// `data_type` (`samples` frames); decoding takes coded data that holds `samples` frames (0: as many as it holds)
/// and delivers them from frame `first_frame` on.
typedef struct mmosCodecRequest {
    uint32_t flags;  // mmclRequestWork or mmclRequestMeasure
    mmmmBuffer* buffer;
    int32_t data_type;  // soundlib.h: mmosMono8 and the rest
    uint32_t offset;
    uint32_t count;
    uint32_t samples;
    uint32_t one;          // 1
    uint32_t first_frame;  // decoding only
} mmosCodecRequest;

/// The codec format record that block ADPCM codes by, 52 little-endian bytes: the size of the WAV format chunk
/// that follows (2), then that chunk's fields: format tag 2 (2), channels (2), rate (4), bytes a second (4),
/// block size (2), bits a sample (2), extension size (2), frames a block (2), coefficient pairs (2, 1 to 7) and
/// seven pairs of signed coefficients (28). A caller places it at offset 0 of the output buffer before a one-shot
/// call or the first step of a run; the output then replaces it. Without it (a shorter buffer or another tag) the
/// codec takes 256-byte blocks a channel with 500 frames each and the seven standard pairs.
enum {
    mmclFormatRecordSize = 52,
    mmclFormatTagAdpcm = 2,
};

/// mmclMeasure.mask.
enum { mmclMeasureFrames = 0x2 };

typedef struct mmclMeasure {
    uint32_t mask;  // out: mmclMeasureFrames when `frames` is known
    uint32_t reserved;
    uint32_t frames;  // +8: the sample frames the data holds
} mmclMeasure;

/// Measures the request's data: mmOk with the frame count that its coded bytes hold (the request's `samples` when
/// it gives fewer); mmNotFound for an unknown index; mmMissing for a null request or record, or a null buffer with
/// a count; mmOutOfRange when the input lies beyond the buffer; mmBadArgument for a data type the codec does not
/// take.
CODECLIB_API mmStatus _MMCLMS(yvContext* context, uint16_t index, const mmosCodecRequest* request,
                              mmclMeasure* measure);

/// Codes the whole request at once into `output` (a buffer of the caller's, created empty or holding the format
/// record), which afterwards holds exactly the result from offset 0; the result's size goes to *produced.
/// Results as _MMCLMS, and mmNoMemory (output may then hold anything) or mmBadArgument for a damaged format
/// record or damaged coded data.
CODECLIB_API mmStatus _MMCLEN(yvContext* context, uint16_t index, const mmosCodecRequest* request, mmmmBuffer* output,
                              uint32_t* produced);
CODECLIB_API mmStatus _MMCLDE(yvContext* context, uint16_t index, const mmosCodecRequest* request, mmmmBuffer* output,
                              uint32_t* produced);

/// One step of a run. *state is 0 before a run's first step; the library keeps the run in it between steps, and
/// a step with count 0 ends the run (freeing it and setting *state to 0; an encoding run then delivers what it
/// still held). Each step leaves exactly what it produced at offset 0 of `output`, its size in *produced.
/// Encoding takes `count` more input bytes from the request (at its offset; at most its count) and delivers the
/// blocks they complete. Decoding delivers the next `count` decoded bytes (fewer at the end of the data), reading
/// the request's coded data afresh each step. Results as _MMCLEN, and mmBadArgument for a state that is not an
/// open run of this library or one of another codec; a failed step leaves the run open.
CODECLIB_API mmStatus _MMCLES(yvContext* context, uintptr_t* state, uint16_t index, const mmosCodecRequest* request,
                              mmmmBuffer* output, uint32_t* produced, uint32_t count);
CODECLIB_API mmStatus _MMCLDS(yvContext* context, uintptr_t* state, uint16_t index, const mmosCodecRequest* request,
                              mmmmBuffer* output, uint32_t* produced, uint32_t count);

#ifdef __cplusplus
}
#endif
