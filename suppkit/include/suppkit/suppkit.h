// SUPPKIT, the bottom of the library stack: the context block that every layer hangs its state off, the
// sub-allocating heap, the error stack with registered facilities, chained hash tables, key-binding tables and
// character-set conversion. Every operation takes the application's context block first.
//
// Results: 0 is success unless a declaration says otherwise; creators return a pointer or null. No exception
// leaves the library. Memory handed back to a caller comes from the context's heap unless stated otherwise.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define SUPPKIT_EXTERN_C extern "C"
#else
#define SUPPKIT_EXTERN_C
#endif

#if defined(SUPPKIT_BUILDING)
#define SUPPKIT_API SUPPKIT_EXTERN_C __attribute__((visibility("default")))
#else
#define SUPPKIT_API SUPPKIT_EXTERN_C
#endif

// ---------------------------------------------------------------------------------------------------------------
// Shared records

/// A text tagged with its character set. `length` 0xFFFF (yvMeasured) means up to the terminating NUL.
/// The toolkit's string descriptor has the same layout.
typedef struct yvString {
    char* text;
    uint16_t length;
    uint16_t charset;
} yvString;

enum {
    yvMeasured = 0xFFFF,       // a tagged string's length that asks for the NUL-terminated text to be measured
    yvCharsetApplication = 0,  // the application's character set
    yvCharsetAscii = 1,
    yvCharsetLiteral = 31,  // the library's own literal texts
    yvCharsetUtf8 = 2000,
};

// ---------------------------------------------------------------------------------------------------------------
// Context block

enum {
    yvSlotCount = 20,
    yvSlotApplication = 0,  // the toolkit's application record
    yvSlotResources = 1,    // the resource manager
    yvSlotTerminal = 3,     // the terminal definitions
    yvSlotErrors = 4,       // the error stack
    yvSlotIndexFile = 5,    // the object store's index-file layer
    yvSlotMedia = 7,        // the media libraries' shared record, set by the application
    yvSlotHeap = 9,         // the heap
    yvSlotCharset = 13,     // the character-set state
};

/// One slot per layer; a layer fills its slot on its first start and clears it on its last stop.
typedef struct yvContext {
    void* slot[yvSlotCount];
} yvContext;

enum { yvContextInUse = 1 };

/// Creates a context block with every slot null; null when memory runs out.
SUPPKIT_API yvContext* _YVCNC(void);
/// Destroys a context block; yvContextInUse (and nothing freed) while any slot is set. A null context gives 0.
SUPPKIT_API int _YVCND(yvContext* context);

// ---------------------------------------------------------------------------------------------------------------
// Heap: small records carved out of 16 KB blocks, 16-byte aligned. Started and stopped with reference counts;
// the last stop releases every block, whatever is still allocated.

enum { yvHeapFailed = 1 };

/// Starts the heap or adds a reference; yvHeapFailed when its header cannot be allocated.
SUPPKIT_API int _SYVMMST(yvContext* context);
/// Drops a reference; the last one releases every block. yvHeapFailed when no heap is started.
SUPPKIT_API int _SYVMMSH(yvContext* context);
/// At least `size` bytes; null for size 0, no heap, or no memory.
SUPPKIT_API void* _SYVMMAL(yvContext* context, size_t size);
/// Moves `old` to a new area of `size` bytes and frees it; null (and `old` untouched) for size 0 or no memory.
/// A null `old` allocates. A pointer that is not from this heap gives null.
SUPPKIT_API void* _SYVMMRL(yvContext* context, void* old, size_t size);
/// Frees an area of this heap; null and pointers that are not from this heap are ignored. Always 0.
SUPPKIT_API int _SYVMMFR(yvContext* context, void* pointer);
/// As _SYVMMAL; the label and line are the caller's source position and are not used.
SUPPKIT_API void* _SYVMMLA(yvContext* context, size_t size, const char* label, int line);
/// As _SYVMMRL, except that size 0 gives a fresh empty area and frees `old`.
SUPPKIT_API void* _SYVMMLR(yvContext* context, void* old, size_t size, const char* label, int line);
/// As _SYVMMFR.
SUPPKIT_API int _SYVMMLF(yvContext* context, void* pointer, const char* label, int line);

// ---------------------------------------------------------------------------------------------------------------
// Error stack: the most recent errors of an application, packed into a fixed area (oldest dropped first), each an
// error of a registered facility with text parameters that message templates insert with @1, @2, ...

enum {
    yvErrNoHeap = 1,
    yvErrBadDefinition = 2,
    yvErrNoMemory = 3,
    yvErrBadIndex = 4,

    yvErrFacility = 10001,  // the library's own facility, "ERR"; its codes:
    yvErrCodeInvalidArgument = 2,
    yvErrCodeOutOfMemory = 3,
    yvErrCodeOutOfRange = 4,
    yvErrCodeUnregistered = 5,  // an error of an unregistered facility; @1 the facility, @2 the code

    yvErrPackedLimit = 512,  // packed bytes of one error; beyond it the parameters are dropped
    yvErrAreaSize = 518,     // the entry area: 6 bytes of entry header per error plus its packed bytes
};

/// An error as pushed and as read back. `params` holds `count` tagged strings.
typedef struct yvErrRecord {
    uint16_t facility;
    uint16_t code;
    uint16_t count;
    yvString* params;
} yvErrRecord;

/// One stretch of a formatted text that is in one character set.
typedef struct yvRun {
    const char* text;
    size_t length;
    uint16_t charset;
} yvRun;

/// Formats an error into `buffer` (at most `size` bytes) and describes its runs; 1 when the text was cut.
typedef int (*yvErrFormatter)(yvContext* context, const yvErrRecord* error, char* buffer, size_t size, yvRun* runs,
                              size_t max_runs, uintptr_t user_data, size_t* out_length, size_t* out_runs);
/// Packs an error into at most `capacity` bytes of `buffer`.
typedef void (*yvErrPacker)(yvContext* context, const yvErrRecord* error, unsigned char* buffer, size_t capacity,
                            uintptr_t user_data, size_t* out_size);
/// Rebuilds an error from its packed bytes; the parameters it allocates are released by the facility's freer.
typedef void (*yvErrUnpacker)(yvContext* context, yvErrRecord* out_error, const unsigned char* packed, size_t length,
                              uintptr_t user_data);
/// Finds the message template of an error; 1 when found, with `out` describing it.
typedef int (*yvErrLookup)(yvContext* context, const yvErrRecord* error, char* buffer, size_t size, uintptr_t user_data,
                           yvString* out);
/// Releases what the unpacker allocated.
typedef void (*yvErrFreer)(yvContext* context, yvErrRecord* error, uintptr_t user_data);

enum {
    yvFacilityHasId = 0x1,
    yvFacilityHasName = 0x2,
    yvFacilityHasFormatter = 0x4,
    yvFacilityHasPacker = 0x8,
    yvFacilityHasUnpacker = 0x10,
    yvFacilityHasLookup = 0x20,
    yvFacilityHasFreer = 0x40,
    yvFacilityHasUserData = 0x80,
};

/// A facility to register: id and name are required; missing callbacks get the library's defaults.
typedef struct yvFacilityDef {
    uint32_t mask;
    uint16_t id;
    const yvString* name;
    yvErrFormatter formatter;
    yvErrPacker packer;
    yvErrUnpacker unpacker;
    yvErrLookup lookup;
    yvErrFreer freer;
    uintptr_t user_data;
} yvFacilityDef;

/// Starts the error stack or adds a reference; yvErrNoHeap or yvErrNoMemory on failure.
SUPPKIT_API int _YVERST(yvContext* context);
/// Clears the stack and drops a reference; the last one frees the state and gives the heap stop's result.
SUPPKIT_API int _YVERSH(yvContext* context);
/// Registers facilities; yvErrBadDefinition (nothing of the call kept) or yvErrNoMemory, each also pushed. An id
/// registered again is pushed, unpacked and formatted through its latest registration, while its name, its
/// messages and the freeing of what was read come from its first.
SUPPKIT_API int _YVERRE(yvContext* context, const yvFacilityDef* const* definitions, size_t count);
/// Pushes an error, dropping the oldest entries that no longer fit; returns the code pushed.
SUPPKIT_API int _YVERPU(yvContext* context, const yvErrRecord* error);
/// Clears the stack, then pushes the error.
SUPPKIT_API int _YVERS(yvContext* context, const yvErrRecord* error);
/// Reads entry `index` (0 = newest); release its parameters with _YVERFR. yvErrBadIndex replaces the stack.
SUPPKIT_API int _YVERG(yvContext* context, yvErrRecord* out_error, size_t index);
/// Releases the parameters of an error read with _YVERG, through the freer of its facility's first registration.
SUPPKIT_API void _YVERFR(yvContext* context, yvErrRecord* error);
/// The number of entries on the stack.
SUPPKIT_API size_t _YVERDE(yvContext* context);
/// Formats entry `index` (0 = newest) into `buffer`, NUL-terminated; `out_truncated` is 1 when it was cut.
SUPPKIT_API void _YVERTR(yvContext* context, size_t index, char* buffer, size_t size, yvRun* runs, size_t max_runs,
                         size_t* out_length, size_t* out_runs, int* out_truncated);
/// Empties the stack and forgets the last facility and code; the severity stays.
SUPPKIT_API void _YVERCL(yvContext* context);
/// The facility of the last error pushed; 0 when none or not started.
SUPPKIT_API int _YVERGPD(yvContext* context);
/// The code of the last error pushed; 0 when none or not started.
SUPPKIT_API int _YVERGCD(yvContext* context);
/// The severity kept for the application; 0 when not started.
SUPPKIT_API int _YVERGSV(yvContext* context);
/// Sets the severity; returns `value` (0 when not started).
SUPPKIT_API int _YVERSS(yvContext* context, int value);
/// Raises the severity to `value` when that is higher; returns `value` (0 when not started).
SUPPKIT_API int _YVERMS(yvContext* context, int value);

// ---------------------------------------------------------------------------------------------------------------
// Hash tables: chains linked through a pointer field inside the caller's entries, at `link_offset`. The table never
// allocates, copies or frees entries.

typedef struct yvHashTable yvHashTable;
/// Maps a key to a bucket below the table's bucket count.
typedef size_t (*yvHashFunction)(yvContext* context, const void* key);
/// 0 when `entry` has the key.
typedef int (*yvHashCompare)(yvContext* context, const void* key, const void* entry);

/// A table of `buckets` chains; null for no buckets, a missing callback or no memory. Holds a heap reference.
SUPPKIT_API yvHashTable* _YVHAC(yvContext* context, size_t buckets, size_t link_offset, yvHashFunction hash,
                                yvHashCompare compare);
/// Frees the table, not its entries, and drops its heap reference.
SUPPKIT_API void _YVHAD(yvContext* context, yvHashTable* table);
/// Puts the entry at the head of its key's chain; no duplicate check.
SUPPKIT_API void _YVHAIN(yvContext* context, yvHashTable* table, const void* key, void* entry);
/// The most recently inserted entry with the key, or null.
SUPPKIT_API void* _YVHALK(yvContext* context, yvHashTable* table, const void* key);
/// Unlinks the most recently inserted entry with the key; nothing when there is none.
SUPPKIT_API void _YVHARE(yvContext* context, yvHashTable* table, const void* key);
/// The number of entries.
SUPPKIT_API size_t _YVHASZ(yvContext* context, yvHashTable* table);
/// The head of the lowest non-empty bucket, or null.
SUPPKIT_API void* _YVHAGFT(yvContext* context, yvHashTable* table);
/// The entry after `entry` (whose key is `key`): its chain successor, else the head of the next non-empty bucket,
/// wrapping round; null when the scan comes back to the entry's bucket. A walk stops after _YVHASZ entries.
SUPPKIT_API void* _YVHAGNX(yvContext* context, yvHashTable* table, const void* entry, const void* key);

// ---------------------------------------------------------------------------------------------------------------
// Key-binding tables: key sequences mapped to commands, walked one key at a time by binding states.

/// A key event; the toolkit's key record has this layout. Caps Lock is ignored and `cs` is never compared.
typedef struct yvKey {
    uint32_t keycap;     // virtual key of a named key, else 0
    uint32_t keyval;     // character code, lead byte high, else 0
    uint32_t modifiers;  // yvModShift | yvModCapsLock | yvModControl | yvModAlt
    uint16_t cs;         // character set of keyval
} yvKey;

enum { yvModShift = 0x1, yvModCapsLock = 0x2, yvModControl = 0x4, yvModAlt = 0x8 };

enum {
    yvBindingKeys = 0x1,
    yvBindingName = 0x2,
    yvBindingValue = 0x4,
    yvBindAttrBindings = 0x1,  // yvBindAttrs.bindings and count are present
};

/// One binding: a key sequence and its command (a name and a value).
typedef struct yvBinding {
    uint32_t mask;
    yvKey* keys;
    size_t key_count;
    yvString name;
    uint16_t value;
} yvBinding;

typedef struct yvBindAttrs {
    uint32_t mask;
    yvBinding** bindings;
    size_t count;
} yvBindAttrs;

typedef struct yvBindTable yvBindTable;
typedef struct yvBindState yvBindState;

enum {
    yvBindNoMemoryForCopy = 2,
    yvBindInUse = 9,
    yvBindNoMemory = 12,
    yvBindConflict = 17,  // one key sequence equals another or starts it

    yvBindPrefix = 1,  // answers of _YVBNSAP
    yvBindMatch = 2,
    yvBindNoMatch = 3,
};

/// A table filled with `attributes` (may be null); null on failure.
SUPPKIT_API yvBindTable* _YVBNTC(yvContext* context, const yvBindAttrs* attributes);
/// Replaces every binding; yvBindInUse while states exist, yvBindNoMemory, yvBindConflict. On failure the table
/// keeps what it had. Bindings without keys are skipped.
SUPPKIT_API int _YVBNTS(yvContext* context, yvBindTable* table, const yvBindAttrs* attributes);
/// Reads every binding back into a new array (release it with _YVBNTF); yvBindNoMemory or yvBindNoMemoryForCopy.
SUPPKIT_API int _YVBNTG(yvContext* context, yvBindTable* table, yvBindAttrs* attributes);
/// Frees what _YVBNTG returned.
SUPPKIT_API void _YVBNTF(yvContext* context, yvBindAttrs* attributes);
/// Cuts the mask to what _YVBNTG can report and returns it.
SUPPKIT_API uint32_t _YVBNTU(yvContext* context, yvBindAttrs* attributes);
/// Destroys the table, or, while states use it, when the last of them is destroyed.
SUPPKIT_API void _YVBNTD(yvContext* context, yvBindTable* table);
/// A state at the table's root; null for a null table or no memory.
SUPPKIT_API yvBindState* _YVBNSC(yvContext* context, yvBindTable* table);
/// Advances by one key: yvBindPrefix, yvBindMatch (with the command's value in `out_value`) or yvBindNoMatch
/// (the state stays where it was).
SUPPKIT_API int _YVBNSAP(yvContext* context, yvBindState* state, const yvKey* key, uint16_t* out_value);
/// The number of keys matched so far.
SUPPKIT_API size_t _YVBNSPC(yvContext* context, yvBindState* state);
/// The `n`-th matched key (0 = first); 1 when `n` is not below the count.
SUPPKIT_API int _YVBNSPF(yvContext* context, yvBindState* state, size_t n, yvKey* out_key);
/// Back to the root.
SUPPKIT_API void _YVBNSRE(yvContext* context, yvBindState* state);
/// Frees the state; a table whose destroy waits for its last state goes with it.
SUPPKIT_API void _YVBNSD(yvContext* context, yvBindState* state);

// ---------------------------------------------------------------------------------------------------------------
// Character-set conversion of tagged strings and single characters. Set 0 is the application's set, taken from
// NLS_LANG (UTF-8 by default).

typedef void* (*yvAllocate)(uintptr_t user_data, size_t size);
typedef void* (*yvReallocate)(uintptr_t user_data, void* old, size_t size);
typedef void (*yvFree)(uintptr_t user_data, void* pointer);

enum { yvCharsetHasAllocator = 0x1 };

/// Start attributes: an allocator for conversion results in place of the context's heap.
typedef struct yvCharsetAttrs {
    uint32_t mask;
    uintptr_t user_data;
    yvAllocate allocate;
    yvReallocate reallocate;
    yvFree free;
} yvCharsetAttrs;

/// A conversion result in a new buffer, NUL-terminated; freed through the state's free callback.
typedef struct yvConverted {
    char* text;
    size_t length;
} yvConverted;

enum {
    yvCsNoText = 1,  // no text, or a character set that cannot be selected
    yvCsNotStarted = 2,
    yvCsNothingToDo = 3,
    yvCsNotPossible = 4,  // the conversion is not possible or produced nothing
    yvCsNoMemory = 5,
    yvCsInPlace = 6,    // converted in place; the tag now names the target set
    yvCsNewBuffer = 7,  // converted into a new buffer
};

/// Starts the conversion layer or adds a reference; 1 on failure. `attributes` may be null.
SUPPKIT_API int _YVCSSU(yvContext* context, const yvCharsetAttrs* attributes);
/// Drops a reference; the last one frees the state. yvCsNotStarted when not started.
SUPPKIT_API int _YVCSSH(yvContext* context);
/// Converts `text` into the application's set (a yvCs code).
SUPPKIT_API int _YVCSCV(yvContext* context, yvString* text, yvConverted* result);
/// Converts `text` into the set of `target->charset`; a new buffer goes into target's text and length, which is
/// yvMeasured when the result is 0xFFFF bytes or longer (the buffer is NUL-terminated).
SUPPKIT_API int _YVCSCVD(yvContext* context, yvString* text, yvString* target);
/// Decodes the first character of `bytes` in set `charset` into its code (its bytes, lead byte high); 0, 1 when
/// the set or the character is unknown (the code is then the first byte). Not started, it does nothing and
/// answers 0.
SUPPKIT_API int _YVCSSTC(yvContext* context, const char* bytes, uint16_t charset, uint32_t* out_code);
/// Writes the bytes of character `code` of set `charset` into `buffer`; the byte count, 0 on failure.
SUPPKIT_API size_t _YVCSCTS(yvContext* context, uint32_t code, char* buffer, uint16_t charset, size_t size);
