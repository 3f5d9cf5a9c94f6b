// SEGMEM, segmented memory buffers: byte buffers of any size kept as a chain of separately allocated chunks
// (65000 bytes each unless the creator chooses otherwise). The buffer header and its chunk table come from the
// toolkit's client memory; the chunks come from five memory callbacks, by default the process heap.
//
// This header also names the result codes that every media library answers. Every operation takes the
// application's context block first. No exception leaves the library.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <viewkit/types.h>

#ifdef __cplusplus
#define SEGMEM_EXTERN_C extern "C"
#else
#define SEGMEM_EXTERN_C
#endif

#if defined(SEGMEM_BUILDING)
#define SEGMEM_API SEGMEM_EXTERN_C __attribute__((visibility("default")))
#else
#define SEGMEM_API SEGMEM_EXTERN_C
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Result codes of the media libraries

typedef int mmStatus;

enum {
    mmOk = 0,
    mmFailed = 1,          // failure, or nothing found
    mmCreationOnly = 4,    // an attribute that may only be given at creation
    mmNotReportable = 5,   // an attribute that a get cannot report
    mmUnsupportedBit = 6,  // a mask bit that is not supported
    mmNotStarted = 9,      // the library is not started
    mmNoMemory = 12,
    mmNoClientMemory = 13,
    mmBadArgument = 14,  // a bad argument, an unsupported value or an operation that is not available
    mmOutOfRange = 17,   // an offset out of range
    mmMissing = 100,     // a required handle, string or file is missing or invalid
    mmNotFound = 101,
    mmMaskMissing = 102,  // a required mask bit is missing
    mmWrongState = 103,
    mmCallFailed = 111,  // a device, timer or database call failed
    mmNotThere = 4117,   // a kind tag, message or file that is not there
};

// ---------------------------------------------------------------------------------------------------------------
// Segmented buffers

enum {
    mmmmDefaultChunkSize = 65000,
    mmmmTableSlack = 5,  // spare chunk-table entries added whenever the table grows
};

/// Memory callbacks. A handle names one chunk; without a lock callback the handle is the chunk's address.
/// Handles and the callback context are pointer-sized. A handle of 0 reports failure.
typedef uintptr_t (*mmmmAllocateFn)(uintptr_t callback_context, size_t count);
/// Resizes a chunk, keeping its first bytes; the handle returned replaces the old one (0: failed, old kept).
typedef uintptr_t (*mmmmReallocateFn)(uintptr_t callback_context, uintptr_t handle, size_t count);
typedef void (*mmmmFreeFn)(uintptr_t callback_context, uintptr_t handle);
/// The address of the chunk's first byte.
typedef void* (*mmmmLockFn)(uintptr_t callback_context, uintptr_t handle);
typedef void (*mmmmUnlockFn)(uintptr_t callback_context, uintptr_t handle);

/// One entry of a buffer's chunk table.
typedef struct mmmmChunk {
    uintptr_t handle;
    uint16_t lock_count;
    void* address;  // the lock callback's answer, valid while lock_count is above 0
} mmmmChunk;

/// The buffer header. Callers hold a pointer to it and treat it as opaque.
typedef struct mmmmBuffer {
    mmmmAllocateFn allocate;
    mmmmReallocateFn reallocate;
    mmmmFreeFn free;
    mmmmLockFn lock;      // may be null: handles are then addresses
    mmmmUnlockFn unlock;  // may be null
    uintptr_t callback_context;
    uint16_t chunk_size;
    uint32_t data_size;
    uint16_t chunks_in_use;
    uint16_t table_capacity;
    mmmmChunk* table;  // null until the first chunk is needed
} mmmmBuffer;

/// What mmmmOptions.flags takes from the record.
enum {
    mmmmTakeMemory = 0x1,     // allocate, reallocate, free and the callback context
    mmmmTakeLocking = 0x2,    // lock and unlock (either may be null)
    mmmmTakeChunkSize = 0x4,  // chunk_size
};

/// The creator's choices. With mmmmTakeMemory but not mmmmTakeLocking the buffer has no lock callbacks, so the
/// allocate callback must return addresses. Without mmmmTakeMemory the callback context is the context block.
typedef struct mmmmOptions {
    uint32_t flags;
    mmmmAllocateFn allocate;
    mmmmReallocateFn reallocate;
    mmmmFreeFn free;
    mmmmLockFn lock;
    mmmmUnlockFn unlock;
    uintptr_t callback_context;
    uint16_t chunk_size;  // 1 to 65535
} mmmmOptions;

/// A new buffer of `size` bytes, zeroed, with the options' callbacks and chunk size (the defaults for a null
/// record). Null, with nothing kept, when memory runs out, or when the options take memory callbacks of which one
/// is null or a chunk size of 0.
SEGMEM_API mmmmBuffer* _MMMMSA(yvContext* context, uint32_t size, const mmmmOptions* options);
/// Resizes the buffer. Growth is zeroed; shrinking frees the chunks no longer needed, and the chunk table keeps
/// its capacity. mmNoMemory (size unchanged), mmWrongState while any chunk is locked (even for the same size),
/// mmMissing for a null buffer.
SEGMEM_API mmStatus _MMMMSR(yvContext* context, mmmmBuffer* buffer, uint32_t size);
/// Frees the buffer, its chunks (unlocking those still locked) and its table. A null buffer is ignored.
SEGMEM_API void _MMMMSF(yvContext* context, mmmmBuffer* buffer);
/// Copies up to `count` bytes at `offset` out of the buffer; the count is clipped to the data. Returns the bytes
/// copied: 0 at or past the end, or for a null buffer or destination.
SEGMEM_API uint16_t _MMMMSG(yvContext* context, mmmmBuffer* buffer, void* destination, uint32_t offset, uint16_t count);
/// Copies up to `count` bytes into the buffer at `offset`; never grows it. Returns the bytes copied.
SEGMEM_API uint16_t _MMMMSS(yvContext* context, mmmmBuffer* buffer, const void* source, uint32_t offset,
                            uint16_t count);
/// Locks the chunk that holds `offset`, stores the address of that byte in *address and returns how many bytes
/// follow it contiguously (to the end of the chunk or of the data). At or past the end: null and 0. The chunk stays
/// locked until _MMMMUA is called with an offset in it.
SEGMEM_API uint32_t _MMMMLA(yvContext* context, mmmmBuffer* buffer, void** address, uint32_t offset);
/// Unlocks the chunk that holds `offset`: mmOk, mmWrongState when it is not locked, mmOutOfRange at or past the
/// end, mmMissing for a null buffer.
SEGMEM_API mmStatus _MMMMUA(yvContext* context, mmmmBuffer* buffer, uint32_t offset);
/// The number of bytes the buffer holds; 0 for a null buffer.
SEGMEM_API uint32_t _MMMMGS(yvContext* context, mmmmBuffer* buffer);
/// Writes the media libraries' version numbers 2, 0, 5, 7, 0 and 4 through those pointers that are not null.
SEGMEM_API void _MMMMQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                        uint16_t* v6);

#ifdef __cplusplus
}
#endif
