// MEDSTRM, media references and streams. A media reference (mmrpRef) names where a piece of media data lives: a
// segmented buffer, a file, a long field of an object-store session, a column of one database row, or a set of
// caller callbacks. A stream (mmrpStream) opened on a reference reads, writes, seeks and tells with the same
// behaviour whatever the storage. The library also has three small helpers: a bit-run copy and two helpers for
// toolkit string records.
//
// Results are the media libraries' codes (segmem.h). Every operation takes the application's context block
// first, except _MMUT_BITS_COPY. No exception leaves the library.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <objstore/session.h>
#include <segmem/segmem.h>
#include <viewkit/types.h>

#ifdef __cplusplus
#define MEDSTRM_EXTERN_C extern "C"
#else
#define MEDSTRM_EXTERN_C
#endif

#if defined(MEDSTRM_BUILDING)
#define MEDSTRM_API MEDSTRM_EXTERN_C __attribute__((visibility("default")))
#else
#define MEDSTRM_API MEDSTRM_EXTERN_C
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Media references

/// Storage kinds, the first field of a reference.
enum {
    mmrpKindMemory = 1,     // a segmented buffer
    mmrpKindFile = 2,       // a file, by name
    mmrpKindStore = 4,      // a long field of an object-store session
    mmrpKindDatabase = 8,   // a column of one row of a database table
    mmrpKindCallback = 16,  // the caller's own callbacks
    mmrpKindNone = 32,      // no storage: may be copied, never opened
};

enum {
    mmrpStoreTableSize = 32,  // the long-field table name with its NUL
    mmrpDbNameSize = 31,      // a database table or column name with its NUL
    mmrpModeSize = 6,         // a mode string: at most 5 letters and the NUL
    mmrpDbTypeLongRaw = 24,   // the database column types a reference accepts
    mmrpDbTypeLongVarRaw = 95,
};

/// Seek origins.
enum {
    mmrpSeekStart = 0,
    mmrpSeekCurrent = 1,
    mmrpSeekEnd = 2,
};

/// The callbacks of kind 16. All six are required. A handle of 0 from open reports failure.
typedef uintptr_t (*mmrpOpenFn)(uintptr_t callback_context, const char* mode);
typedef void (*mmrpCloseFn)(uintptr_t callback_context, uintptr_t handle);
typedef uint16_t (*mmrpReadFn)(uintptr_t callback_context, uintptr_t handle, uint16_t count, void* buffer);
typedef uint16_t (*mmrpWriteFn)(uintptr_t callback_context, uintptr_t handle, uint16_t count, const void* buffer);
/// Origin as mmrpSeekStart..End; the answer is handed to the caller of _MMRPS as it stands (1 done, 0 refused).
typedef int16_t (*mmrpSeekFn)(uintptr_t callback_context, uintptr_t handle, int32_t offset, uint16_t origin);
typedef uint32_t (*mmrpTellFn)(uintptr_t callback_context, uintptr_t handle);

typedef struct mmrpCallbackRef {
    uintptr_t context;
    mmrpOpenFn open;
    mmrpCloseFn close;
    mmrpReadFn read;
    mmrpWriteFn write;
    mmrpSeekFn seek;
    mmrpTellFn tell;
} mmrpCallbackRef;

/// A placeholder of a database statement and the caller's value for it, as the bind callback sees it. For a
/// described placeholder the stream fills `name` (a buffer of mmrpDbNameSize bytes), `name_capacity` (30) and
/// `name_length`; the callback fills `value`, `type` and `indicator`, and `size` when the type does not tell it.
typedef struct mmrpBindDesc {
    void* value;
    uint32_t size;      // bytes at value; 0: from the type (NUL-terminated text, the counted forms, 8-byte numbers)
    int16_t precision;  // -1: not given
    int16_t scale;      // -1: not given
    int16_t reserved1;
    int16_t type;        // the database client's external type code (5 text, 3 integer, 95 counted long bytes ...)
    int16_t* indicator;  // -1 binds NULL; null: never NULL
    char* name;          // without the colon
    int16_t name_capacity;
    int16_t name_length;
    uint8_t reserved2[16];
} mmrpBindDesc;

/// The application's bind callback: fill in the `count` descriptors of the where-clause's placeholders. 0 goes on;
/// any other answer is handed back to the caller of the stream operation that needed the binds.
typedef int (*mmrpBindFn)(uintptr_t callback_context, uint16_t count, mmrpBindDesc* descriptors);

/// The fields of kind 8. Table and column must be plain identifiers (letters, digits, '_', '$' and '#', not
/// starting with a digit; the table may be qualified by one schema name and a dot). The where-clause is the
/// application's own SQL, appended as it stands: it starts with its keyword and may hold :name placeholders.
typedef struct mmrpDbRef {
    void* connection;  // a logged-on dbclient::Connection
    char table[mmrpDbNameSize];
    char column[mmrpDbNameSize];
    int16_t type;     // mmrpDbTypeLongRaw or mmrpDbTypeLongVarRaw
    char* where;      // owned by the reference
    int16_t cursor;   // an open cursor of the connection; _MMRPCS replaces it
    mmrpBindFn bind;  // may be null: the where-clause then has no placeholders
    uintptr_t bind_context;
} mmrpDbRef;

/// The fields of kind 4.
typedef struct mmrpStoreRef {
    qzsSession* session;
    int32_t id;  // the long field
    char table[mmrpStoreTableSize];
    int32_t module;
} mmrpStoreRef;

/// A media reference, copied by value. Kind 2 owns its file name's text and kind 8 its where-clause; _MMRPCP
/// duplicates them and _MMRPF frees them.
typedef struct mmrpRef {
    uint32_t kind;
    union {
        mmmmBuffer* buffer;         // kind 1
        uiString file;              // kind 2
        mmrpStoreRef store;         // kind 4
        mmrpDbRef database;         // kind 8
        mmrpCallbackRef callbacks;  // kind 16
    };
} mmrpRef;

/// Copies a reference with its own strings. mmOk; mmFailed for an unknown kind or a missing callback; mmNoMemory;
/// mmMissing for a missing session, connection or where-clause, a table or column that is not an identifier, or a
/// column type other than 24 and 95. A file reference without a name copies as one (opening it is refused). On
/// failure the destination owns nothing.
MEDSTRM_API mmStatus _MMRPCP(yvContext* context, mmrpRef* destination, const mmrpRef* source);
/// Frees what a reference owns and clears those fields; always mmOk.
MEDSTRM_API mmStatus _MMRPF(yvContext* context, mmrpRef* reference);

// ---------------------------------------------------------------------------------------------------------------
// Streams

typedef struct mmrpStream mmrpStream;

/// Opens a stream. The mode holds "r" (read) or "w" (write), and may add "+" (read and write), "b" (binary) and,
/// for files, "n" (unbuffered): "rb", "wb", "r+b", "rn+b". At most 5 letters. Opening for writing starts the data
/// over: an existing long field is destroyed, a file emptied, a column replaced when the stream closes. Null
/// when the mode, the reference or the storage cannot be used; nothing is left allocated then.
MEDSTRM_API mmrpStream* _MMRPO(yvContext* context, const mmrpRef* reference, const char* mode);
/// Closes the stream and frees it. Written data that must still go to its storage goes there now: mmCallFailed
/// when it could not (a file that fails to close, a column update that fails or finds no row), mmNoMemory when
/// memory ran out; mmOk otherwise, also for a null stream. A memory buffer is not trimmed: it keeps the size it
/// grew to, which may exceed the data written (seek to the end and tell before closing to learn the data size).
MEDSTRM_API mmStatus _MMRPC(yvContext* context, mmrpStream* stream);
/// Reads up to `count` bytes at the position; the bytes read (0 on failure or without "r" or "+").
MEDSTRM_API uint16_t _MMRPR(yvContext* context, mmrpStream* stream, uint16_t count, void* buffer);
/// Writes `count` bytes at the position; the bytes written (0 on failure or without "w" or "+"). A memory buffer
/// grows to one and a half times its size plus the count when a write does not fit.
MEDSTRM_API uint16_t _MMRPW(yvContext* context, mmrpStream* stream, uint16_t count, const void* buffer);
/// Moves the position: 1 done, 0 refused (outside 0 to the data size). Kind 16 answers its seek callback's result.
MEDSTRM_API int _MMRPS(yvContext* context, mmrpStream* stream, int32_t offset, uint16_t origin);
/// The position; kind 16 answers its tell callback's result. 0 for a null stream.
MEDSTRM_API uint32_t _MMRPT(yvContext* context, mmrpStream* stream);
/// Gives a database stream another cursor of its connection; the next read runs its select on it. mmWrongState
/// for any other kind. `unused` is not read.
MEDSTRM_API mmStatus _MMRPCS(yvContext* context, mmrpStream* stream, void* unused, int16_t cursor);
/// Binds the placeholders of the statement parsed on a database stream's cursor through the reference's bind
/// callback; with `first_is_data` 1 the first placeholder is left out (it carries the data). mmOk (also with no
/// callback or nothing to bind), mmFailed when counting fails, mmNoMemory, mmCallFailed when describing or binding
/// fails, or the callback's own non-zero answer; mmWrongState for a stream of another kind, mmMissing for none.
MEDSTRM_API int _MMRPDBB_DATABASEBIND(yvContext* context, mmrpStream* stream, uint16_t first_is_data);

// ---------------------------------------------------------------------------------------------------------------
// Helpers

/// Copies `count` single bits. Bits run from the most significant (mask 0x80) down, then on into the next byte;
/// the destination's other bits keep their values. No context block.
MEDSTRM_API void _MMUT_BITS_COPY(const void* source, void* destination, uint8_t source_bit, uint8_t destination_bit,
                                 uint32_t count);
/// Copies a string record's text into client memory (_UIAPCAL), NUL-terminated: the destination gets the copy,
/// length -1 and the source's character set. A null source or text clears the destination. mmNoMemory leaves the
/// destination's text null and its other fields as they were. The owner frees the copy with _UIAPCFR.
MEDSTRM_API mmStatus _MMUTCPYSTR(yvContext* context, uiString* destination, const uiString* source);
/// The record's length in bytes, measured up to the NUL when it is -1; 0 for a null record.
MEDSTRM_API uint16_t _MMUTSTRLEN(yvContext* context, const uiString* string);

#ifdef __cplusplus
}
#endif
