// OBJSTORE, the object store. This header holds its file store: bind and query descriptors, the index file
// (paged store file, buffer pool, shadow pages, B-tree and cursors), the record layer (record types, packed
// records, searches and object arrays, long fields, the object map) and the trace dumps. The session API, the
// database back end, the catalog and the script language sit on top of these and come in their own sections.
//
// Results are statuses: 1 success, 0 plain failure, negative codes as listed in qzsStatusCode. No exception leaves
// the library. Objects, strings and arrays handed to a caller come from the memory callbacks of the open file and
// go back through _QZRMOF and _QZRMAF. On disk every integer is big-endian; docs/store-file-format.md has the bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <suppkit/suppkit.h>

#ifdef __cplusplus
#define OBJSTORE_EXTERN_C extern "C"
#else
#define OBJSTORE_EXTERN_C
#endif

#if defined(OBJSTORE_BUILDING)
#define OBJSTORE_API OBJSTORE_EXTERN_C __attribute__((visibility("default")))
#else
#define OBJSTORE_API OBJSTORE_EXTERN_C
#endif

// Exported data: in C++ the extern "C" block already makes the declaration extern.
#ifdef __cplusplus
#define OBJSTORE_DATA OBJSTORE_API
#else
#define OBJSTORE_DATA extern OBJSTORE_API
#endif

// ---------------------------------------------------------------------------------------------------------------
// Status codes of the file store

enum qzsStatusCode {
    qzsOk = 1,
    qzsFailed = 0,
    qzsNoMemoryCursor = -2,
    qzsAllPinned = -100,  // every pool slot pinned; also: end of the file in a traversal
    qzsNotFound = -101,
    qzsKeyExists = -102,
    qzsTooLarge = -103,
    qzsBadKind = -104,  // also: a long-field read at or past an inline field's end, an unreadable page
    qzsUnknownKind = -106,
    qzsNullHandle = -107,
    qzsBadTypeId = -108,
    qzsBadFieldCount = -109,
    qzsStorageFailed = -200,
    qzsDuplicate = -201,
    qzsRetryInsert = -205,
    qzsUncommitted = -207,
    qzsNewerVersion = -211,
    qzsHeaderUnreadable = -215,
    qzsBadPageSize = -221,
    qzsCommitPending = -222,
    qzsBadByteOrder = -223,
    qzsBadSignature = -225,
    qzsFreePageInTree = -226,
    qzsNoFirstPosition = -230,
    qzsShadowMapFull = -240,
    qzsNoPage = -301,
    qzsNoMemory = -401,
    qzsNoMemoryList = -402,
    qzsDamaged = -250,  // sizes, offsets, counts, depths or links read from the file do not hold together
    qzsFileTooLarge = -251,
    qzsLocked = -252,  // another process holds the file for writing (or reading, when opening for writing)
};

// ---------------------------------------------------------------------------------------------------------------
// Bind and query descriptors (caller-owned)

/// Type words: the type code times 2048.
enum qzsType {
    qzsBool1 = 0x0000,
    qzsBool2 = 0x0800,
    qzsBool4 = 0x1000,
    qzsUb1 = 0x1800,
    qzsUb2 = 0x2000,
    qzsUb4 = 0x2800,
    qzsSb1 = 0x3000,
    qzsSb2 = 0x3800,
    qzsSb4 = 0x4000,
    qzsFloat = 0x4800,
    qzsDouble = 0x5000,
    qzsNumber = 0x5800,
    qzsTextChr = 0x6000,
    qzsTextArr = 0x6800,
    qzsTextP = 0x7000,
    qzsBinP = 0x7800,
    qzsVarChr = 0x8000,
    qzsDateP = 0x8800,
    qzsLfid = 0x9000,
    qzsTfid = 0x9800,
    qzsLTextP = 0xA000,
    qzsLBinP = 0xA800,
    qzsObject = 0xB000,
    qzsObjId = 0xB800,
    qzsObjKey = 0xC000,
    qzsObjP = 0xC800,
    qzsObjArrP = 0xD000,
    qzsVarCBin = 0xD800,
    qzsVsmDate = 0xE000,
};

enum { qzsFieldNotLoaded = 8 };  // fdmask: written to the record, never loaded into the structure

typedef struct qzsStrcD qzsStrcD;

/// One field of an application structure. Offsets come from offsetof; pointer fields have the machine's width.
typedef struct qzsFieldD {
    const char* fdnameP;      // field name, may be null
    uint16_t fdoffs;          // offset inside the structure
    uint16_t fdtype;          // type word
    const qzsStrcD* fdstrcP;  // nested descriptor of an object field
    int16_t fdmaxl;           // textarr: array size; binP/ltextP/lbinP: index of the length field
    uint16_t fdmask;          // qzsFieldNotLoaded
    uint32_t fdflag;          // first entry only: number of leading key fields, 0 = all
} qzsFieldD;

/// A bind descriptor: the layout of an application structure.
struct qzsStrcD {
    const char* sdnameP;      // record-type (or table) name
    int16_t sdnflds;          // number of fields
    int16_t sdnbytes;         // size of the structure
    const qzsFieldD* sdfldP;  // the sdnflds fields, in stored order
};

/// Compare operators of a predicate (qdcompop). The text forms write the value into the statement as it stands;
/// the others bind it to a placeholder. qzsCompareRaw takes the column text as the whole condition.
enum qzsCompareOperator {
    qzsCompareRaw = 0,
    qzsCompareEqual = 1,
    qzsCompareLess = 2,
    qzsCompareGreater = 3,
    qzsCompareAtMost = 4,
    qzsCompareAtLeast = 5,
    qzsCompareNotEqual = 6,
    qzsCompareLike = 7,
    qzsCompareEqualText = 8,
    qzsCompareLikeText = 9
};
/// Boolean operators joining a predicate to the next (qdboolop); the last predicate has none.
enum qzsBooleanOperator { qzsBooleanNone = 0, qzsBooleanAnd = 9, qzsBooleanOr = 10 };

typedef struct qzsQPred {
    const char* qdcolnmP;
    uint8_t qdcompop;
    uint8_t qdboolop;
    uint16_t qdvtype;
    uint16_t qdvlen;
    const void* qdvalueP;
    uint16_t reserved;
} qzsQPred;

/// A query: the values of its predicates, in order, are the leading values of a search key.
typedef struct qzsQDesc {
    uint8_t qdnpreds;
    uint8_t qdordrco;
    qzsQPred* qdpredP;  // room for qdnpreds predicates
} qzsQDesc;

/// A UI string row; the first 12 bytes belong to the caller and are not stored.
typedef struct qzsUiString {
    uint8_t caller[12];
    uint32_t groupid;
    uint32_t stringid;
    uint32_t lfid;
    char* str;
    uint16_t len;
    uint16_t cs;
} qzsUiString;

/// Memory callbacks of an open store file; null everywhere selects the context heap (_SQZSMAL, ...).
typedef struct qzsMemory {
    void* user;
    void* (*allocate)(void* user, size_t size);
    void* (*reallocate)(void* user, void* old, size_t size);
    void (*release)(void* user, void* block);
} qzsMemory;

/// Object array: a count followed by that many object pointers.
typedef struct qzsObjArray {
    uint32_t count;
    void* objects[1];
} qzsObjArray;

/// The name of a type word's type code ("textP", ...). The type must be one of qzsType.
OBJSTORE_API const char* _QZRTNM(yvContext* context, uint16_t type);
/// Bytes of a value of each type code in a record; 0 for the codes whose size the record says.
OBJSTORE_DATA const uint8_t _QZRSIZEMAP[29];
/// Fills predicate n (from 1) of a query: column, compare operator (qzsCompareOperator), value, type word and
/// boolean operator (qzsBooleanOperator); the value length comes from the type. 1, or 0 when n is out of range.
OBJSTORE_API int _QZRQDS(yvContext* context, qzsQDesc* query, int n, const char* column, uint8_t op, const void* value,
                         uint16_t type, uint8_t boolop);
/// The value of the length field that field `field` of a structure names (its fdmaxl); 0 when there is none.
OBJSTORE_API int32_t _QZRBFL(yvContext* context, const qzsStrcD* desc, const void* structure, int field);
/// The integer value `index` of a packed record; 0 when the record has no such integer value.
OBJSTORE_API int32_t _QZRGRF(yvContext* context, const uint8_t* record, int index);

// ---------------------------------------------------------------------------------------------------------------
// System services: default memory callbacks, hex dumps, file names

/// Default allocate callback: a block from the context heap, zeroed when at most 4096 bytes; null when none.
OBJSTORE_API void* _SQZSMAL(void* context, size_t size);
/// Default reallocate callback on the context heap; null when the block cannot grow (it is left as it was).
OBJSTORE_API void* _SQZSMRA(void* context, void* block, size_t size);
/// Default free callback; a null block is ignored.
OBJSTORE_API void _SQZSMFR(void* context, void* block);
/// Lock callback; heap blocks never move, so it does nothing.
OBJSTORE_API void _SQZSMLK(void* context, void* block);
/// Unlock callback; does nothing.
OBJSTORE_API void _SQZSMUL(void* context, void* block);
/// Hex and character dump, 16 bytes a line, to the stream (a FILE*), or to the trace log when it is null.
OBJSTORE_API void _SQZSMSH(yvContext* context, const void* data, size_t count, void* stream);
/// Continuous hex string, 32 bytes a line, to the stream (a FILE*).
OBJSTORE_API void _SQZSMDM(yvContext* context, const void* data, size_t count, void* stream);
/// Copies `source` into `destination` (of `size` bytes) with the extension replaced or added; the extension is
/// replaced only in the last path component. 0 when the result does not fit.
OBJSTORE_API int _SQZSCFN(yvContext* context, const char* source, char* destination, size_t size,
                          const char* extension);

// ---------------------------------------------------------------------------------------------------------------
// Index file

typedef struct qziFile qziFile;

/// Why the context's last open or create of a store file failed. While the index-file layer is started
/// (_QZIINI to the last _QZITRM), context->slot[yvSlotIndexFile] points to this record, the head of the layer's
/// own: status 1 (success), 0 (failure) or qzsStorageFailed (the file could not be made or opened), and the
/// detail, 1 after a success, else the reason: a negated system error number when the file could not be opened,
/// qzsLocked, qzsCommitPending, qzsDamaged, qzsHeaderUnreadable, qzsBadByteOrder, qzsBadSignature, qzsBadPageSize,
/// qzsNoFirstPosition, qzsNoMemory; a file of a newer version opens with status 0 and detail qzsNewerVersion.
typedef struct qziLayer {
    int16_t status;
    int16_t detail;
} qziLayer;

/// A key compare: positive when the key sorts after the page entry, 0 equal, negative before; two special values
/// (qziCompareInner, qziComparePattern) are negative and steer searches.
typedef int32_t (*qziCompare)(yvContext* context, const uint8_t* key, const uint8_t* entry);
typedef void (*qziKeyLength)(yvContext* context, uint8_t* separator);
typedef void (*qziRecordDump)(yvContext* context, const uint8_t* payload);

#define qziCompareInner ((int32_t)0x80000001)
#define qziComparePattern ((int32_t)0x80000002)

enum {
    qziPageSize = 4096,
    qziAreaSize = 4080,
    qziMaxEntry = 2012,  // rounded size of the largest index entry
    qziMaxRecord = 2008,
    qziLevels = 10,
    qziCursors = 4,
};

/// Starts the context's index-file layer (counted), with the buffer pool when with_pool is nonzero. 1; 0 when the
/// context heap cannot start; qzsNoMemory.
OBJSTORE_API int _QZIINI(yvContext* context, int with_pool);
/// Stops one start of the layer; the last frees the pool and the shadow file. 1, or 0 when it was not started.
OBJSTORE_API int _QZITRM(yvContext* context);
/// Creates a store file. kind "OLE2STG" keeps it as the stream CONTENTS of a compound file. record_types 1 makes
/// an internal-types file ('r'), anything else client-defined ('R').
OBJSTORE_API int _QZICRE(yvContext* context, const char* name, const char* kind, int record_types, int no_duplicates,
                         int shadowing, int logging, uint32_t creator, const qzsMemory* memory);
/// Commits the file's changes: 1; qzsStorageFailed when a write or sync failed (the changes then stay uncommitted,
/// and no later open applies them), or another failing status of the store's; 0 for a read-only file. A shadowed
/// commit that answers 1 survives a crash whole.
OBJSTORE_API int _QZICMT(yvContext* context, qziFile* file);
/// Closes the file and frees its handle. 1; qzsUncommitted when shadowed changes were left uncommitted (they are
/// lost); qzsNullHandle; or the failing write of an unshadowed file.
OBJSTORE_API int _QZICLS(yvContext* context, qziFile* file);
/// Hands out the next record-type id of the file (1 to 255) and counts it; 0 when they are used up.
OBJSTORE_API int32_t _QZIPID(yvContext* context, qziFile* file);
/// Packs inserts from now on: splits leave full pages, for keys that arrive in order. 1.
OBJSTORE_API int _QZIPKS(yvContext* context, qziFile* file);
/// Ends packing of inserts. 1.
OBJSTORE_API int _QZIPKC(yvContext* context, qziFile* file);
/// Positions the file before its first record. 1; qzsNoPage when the tree cannot be read; qzsNullHandle.
OBJSTORE_API int _QZIFST(yvContext* context, qziFile* file);
/// Copies the next record's index entry into `entry` (at least qziMaxEntry bytes).
OBJSTORE_API int _QZINXT(yvContext* context, qziFile* file, uint8_t* entry);
/// Inserts an index entry (its first six bytes are set here). 1; qzsDuplicate when equal keys are refused;
/// qzsTooLarge; qzsNoPage or qzsDamaged; qzsFileTooLarge; 0 for a read-only file.
OBJSTORE_API int _QZIINS(yvContext* context, qziFile* file, uint8_t* entry);
/// Opens one of the file's four saved cursors with a caller value: its number, qzsNotFound when all are in use, or
/// qzsNoMemoryCursor.
OBJSTORE_API int _QZICOPN(yvContext* context, qziFile* file, void* caller_value);
/// Saves the file's position in cursor `cursor`. The pool slot of the saved leaf page, qzsNotFound when that page is
/// not in the pool, or 0 for a cursor that is not open.
OBJSTORE_API int _QZICSSV(yvContext* context, qziFile* file, int cursor);
/// Moves the file back to the position saved in the cursor. 1, or 0 for a cursor that is not open.
OBJSTORE_API int _QZICRST(yvContext* context, qziFile* file, int cursor);
/// Closes a cursor. 1 (also for one that was not open).
OBJSTORE_API int _QZICDST(yvContext* context, qziFile* file, int cursor);
/// The default key compare: the texts before the NULs of the two payloads, as qziCompare says.
OBJSTORE_API int32_t _QZIRCM(yvContext* context, const uint8_t* key, const uint8_t* entry);
/// The default record dump: the payload's bytes in hex to the trace log.
OBJSTORE_API void _QZIRDM(yvContext* context, const uint8_t* payload);
/// Dumps the header (page 0) or one page to the trace log.
OBJSTORE_API void _QZIXPD(yvContext* context, qziFile* file, int32_t page);

// ---------------------------------------------------------------------------------------------------------------
// Record layer

/// Insert or delete operation handed to _QZRC2R and its callers.
typedef int (*qzrEntryOperation)(yvContext* context, qziFile* file, uint8_t* entry);

/// Starts the record layer (the index-file layer, with_pool as there). Results as _QZIINI.
OBJSTORE_API int _QZRINI(yvContext* context, int with_pool);
/// Stops one start of the record layer. Results as _QZITRM.
OBJSTORE_API int _QZRTRM(yvContext* context);
/// Sets the directory of the shadow file (at most 128 bytes; empty: the system's). 1, or qzsNullHandle.
OBJSTORE_API int _QZRSTP(yvContext* context, const char* path);
/// Creates a store file with the six internal record types, replacing a file of that name: it is made beside the
/// name and renamed to it once whole, so a creation cut short leaves the name as it was (or an empty file). 1; 0 for
/// a null name or a failed create (the layer record, qziLayer, has status qzsStorageFailed); qzsStorageFailed while
/// a writer has the store open; or the failing status.
OBJSTORE_API int _QZRCRE(yvContext* context, const char* name, const char* kind, int no_duplicates, int shadowing,
                         int logging, uint32_t creator, const qzsMemory* memory);
/// As _QZRCRE; `storage` is reserved for an open compound storage and must be null.
OBJSTORE_API int _QZRCRE3(yvContext* context, void* storage, const char* name, const char* kind, int no_duplicates,
                          int shadowing, int logging, uint32_t creator, const qzsMemory* memory);
/// Opens a store file: mode "wxn" read-write, "rxn" read-only. Null on failure.
OBJSTORE_API qziFile* _QZROPN(yvContext* context, const char* name, const char* kind, const char* mode,
                              const qzsMemory* memory);
/// As _QZROPN with a shadowing option: "d" as the file says, "s" on, anything else off.
OBJSTORE_API qziFile* _QZROPN2(yvContext* context, const char* name, const char* kind, const char* mode,
                               const char* shadowing, const qzsMemory* memory);
/// As _QZROPN; `storage` is reserved for an open compound storage and must be null.
OBJSTORE_API qziFile* _QZROPN3(yvContext* context, void* storage, const char* name, const char* kind, const char* mode,
                               const qzsMemory* memory);
/// Installs the record layer's key compare, separator shortening and record dump on a file opened at the index
/// level. 1, or 0 for a handle that is not open.
OBJSTORE_API int _QZRFIN(yvContext* context, qziFile* file);
/// Closes a store file. Results as _QZICLS.
OBJSTORE_API int _QZRCLS(yvContext* context, qziFile* file);
/// Commits a store file. Results as _QZICMT.
OBJSTORE_API int _QZRCMT(yvContext* context, qziFile* file);
/// Forgets the uncommitted changes of a shadowed file. 1; 0 for an unshadowed file or an unreadable header;
/// qzsNoPage; or the failing status when a commit that stood cannot be finished in the store yet (nothing is
/// forgotten then).
OBJSTORE_API int _QZRRLL(yvContext* context, qziFile* file);
/// Deletes a store file, with its journal and lock file. 1, or 0 when the file could not be removed.
OBJSTORE_API int _QZRDST(yvContext* context, const char* name);
/// 1 when the file is open with shadowing, else 0.
OBJSTORE_API int _QZRSMG(yvContext* context, qziFile* file);
/// Packs inserts from now on. 1.
OBJSTORE_API int _QZRPKS(yvContext* context, qziFile* file);
/// Hands out the file's next object id and counts it; 0 for a handle that is not open.
OBJSTORE_API int32_t _QZRID(yvContext* context, qziFile* file);
/// The file's version number (which 1) or the code's (any other); 0 for a handle that is not open.
OBJSTORE_API int32_t _QZRVSN(yvContext* context, qziFile* file, int which);

/// The id of record type `name`, registering it with its comment and descriptor when new; 0 when it cannot be
/// registered (ids used up, write failed).
OBJSTORE_API uint8_t _QZRSSC(yvContext* context, qziFile* file, const char* name, const char* comment,
                             const qzsStrcD* desc);
/// The id of a registered record type; 0 when there is none or the registry cannot be read.
OBJSTORE_API uint8_t _QZRSSF(yvContext* context, qziFile* file, const char* name);

/// Packs a structure into `record` (at most `limit` bytes, inside `entry`) and, with an operation, applies it to the
/// entry. The operation's result, or 1; 0 when the record does not fit; qzsBadFieldCount.
OBJSTORE_API int _QZRC2R(yvContext* context, qziFile* file, uint8_t type_id, const void* structure,
                         const qzsStrcD* desc, uint8_t* record, int limit, qzrEntryOperation operation, uint8_t* entry);
/// Unpacks a record into a structure, allocating its pointer fields. 1; qzsUnknownKind or qzsDamaged for a
/// record that does not fit the descriptor; qzsNoMemory; qzsBadFieldCount; qzsNullHandle.
OBJSTORE_API int _QZRR2C(yvContext* context, qziFile* file, const uint8_t* record, void* structure,
                         const qzsStrcD* desc);
/// Packs a structure and inserts it as a record of the type. 1, or the statuses of _QZRC2R and _QZIINS.
OBJSTORE_API int _QZRCST(yvContext* context, qziFile* file, uint8_t type_id, const void* structure,
                         const qzsStrcD* desc);
/// Inserts (mode 'e') or deletes ('f') each object of the array as a record of the type. 1, or the first failing
/// status (qzsNotFound for a delete that matched nothing); qzsBadTypeId.
OBJSTORE_API int _QZRAID(yvContext* context, qziFile* file, int32_t type_id, qzsObjArray* array, const qzsStrcD* desc,
                         void* reserved, char mode);

/// Builds the search key of a query into `key` (key_size bytes). 1, or 0 when it does not fit.
OBJSTORE_API int _QZRQCR(yvContext* context, qziFile* file, const qzsQDesc* query, uint8_t type_id, uint8_t* key,
                         size_t key_size);
/// Loads the first record matching the key into *object (allocated when null) and positions the file there. 1;
/// 0 when nothing matches; qzsDamaged or qzsNoPage when the tree cannot be read; the statuses of _QZRR2C.
OBJSTORE_API int _QZRCLD(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                         void* reserved, uint8_t* key);
/// As _QZRCLD, then converts the text of a UI-string record to the application's character set.
OBJSTORE_API int _QZRCLDC(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                          void* reserved, uint8_t* key);
/// Loads the next record matching the key of the last _QZRCLD, with the conversion of _QZRCLDC. 1; 0 when the
/// next record does not match; qzsAllPinned at the end; qzsDamaged or qzsNoPage.
OBJSTORE_API int _QZRCNXC(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                          void* reserved, uint8_t* key);
/// Loads every record matching the query into a new array (count at least 1). 1; qzsNotFound when none matches;
/// qzsDamaged or qzsNoPage when the tree cannot be read (nothing is handed out); when memory runs out part-way,
/// 1 with the records loaded so far.
OBJSTORE_API int _QZRAFT(yvContext* context, qziFile* file, uint8_t type_id, uint16_t reserved, qzsObjArray** array,
                         const qzsStrcD* desc, const qzsQDesc* query);
/// Loads the first match and up to n - 1 following records of the same type into a new array. 1; qzsNotFound;
/// qzsDamaged or qzsNoPage.
OBJSTORE_API int _QZRUFT(yvContext* context, qziFile* file, uint8_t type_id, uint16_t reserved, qzsObjArray** array,
                         const qzsStrcD* desc, const qzsQDesc* query, int n);
/// As _QZRUFT, then converts UI-string texts; the conversion's status.
OBJSTORE_API int _QZRUFTC(yvContext* context, qziFile* file, uint8_t type_id, uint16_t reserved, qzsObjArray** array,
                          const qzsStrcD* desc, const qzsQDesc* query, int n);
/// Frees an object and its pointer fields through the file's free callback. 1, or qzsNullHandle.
OBJSTORE_API int _QZRMOF(yvContext* context, qziFile* file, void* object, const qzsStrcD* desc);
/// Frees every object of an array and the array. 1, or qzsNullHandle.
OBJSTORE_API int _QZRMAF(yvContext* context, qziFile* file, qzsObjArray* array, const qzsStrcD* desc);

// Internal record types and the object map
enum {
    qzrTypeStructs = 1,
    qzrTypeAttribs = 2,
    qzrTypeReserved = 3,
    qzrTypeStrings = 4,
    qzrTypeLongFields = 5,
    qzrTypeObjectMap = 6,
};

/// A registry row of the record type "QZSSTRUCTS".
typedef struct qzrTypeRow {
    char clname[80];
    uint16_t clssID;
    uint16_t cnflds;
    char commnt[80];
} qzrTypeRow;

/// An object-map row.
typedef struct qzrMapRow {
    uint32_t appid;
    char mapkey[256];
    uint32_t docid;
    uint32_t objid;
    char mapcmt[256];
} qzrMapRow;

/// Descriptor of a registry row (qzrTypeRow).
OBJSTORE_DATA const qzsStrcD _QZRCBIND;
/// Descriptor of a UI-string row (qzsUiString), with its text.
OBJSTORE_DATA const qzsStrcD _QZSUISBIND;
/// Descriptor of a UI-string row without its text.
OBJSTORE_DATA const qzsStrcD _QZSUISSBIND;
/// Key descriptor of UI strings by group.
OBJSTORE_DATA const qzsStrcD _QZSUISGBDX;
/// Key descriptor of UI strings by group and string id.
OBJSTORE_DATA const qzsStrcD _QZSUISQBDX;

/// Finds the object-map row of (appid, key). 1 with the row; 0 when there is none; qzsDamaged or qzsNoPage.
OBJSTORE_API int _QZRKFD(yvContext* context, qziFile* file, uint32_t appid, const char* key, qzrMapRow* row);
/// Adds an object-map row. 1; qzsKeyExists; qzsBadKind for appid 0; 0 for a missing key; or the insert's status.
OBJSTORE_API int _QZRKIN(yvContext* context, qziFile* file, uint32_t appid, const char* key, uint32_t docid,
                         uint32_t objid, const char* comment);
/// Removes the object-map row of (appid, key). 1; qzsNotFound; 0 for a missing key.
OBJSTORE_API int _QZRKDL(yvContext* context, qziFile* file, uint32_t appid, const char* key);
/// The code's version digits (2, 1, 2, 4, 0) and kind (0) into each non-null pointer. 1.
OBJSTORE_API int _QZRQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                        uint16_t* kind);
/// Writes the product's name and version lines into `buffer` (size bytes, cut to fit) and returns it.
OBJSTORE_API char* _QZRCPR(yvContext* context, char* buffer, size_t size, const char* product);

// Long fields
/// A new long-field id (an object id of the file); 0 for a handle that is not open.
OBJSTORE_API int32_t _QZRLID(yvContext* context, qziFile* file);
/// The length of a long field; qzsNotFound when there is none; qzsDamaged; qzsNullHandle.
OBJSTORE_API int32_t _QZRLEN(yvContext* context, qziFile* file, int32_t id);
/// Reads `length` bytes of a long field from `offset`. 1; qzsNotFound; qzsTooLarge past the end; qzsBadKind when
/// a page of the field cannot be read; qzsDamaged; qzsNullHandle.
OBJSTORE_API int _QZRLRD(yvContext* context, qziFile* file, int32_t id, int32_t offset, int32_t length, void* buffer);
/// Writes `length` bytes into a long field at `offset`, creating or growing it. 1; qzsTooLarge past 2 GB;
/// qzsNoPage or qzsBadKind when a page cannot be had; 0 for a negative id; qzsNullHandle.
OBJSTORE_API int _QZRLWR(yvContext* context, qziFile* file, int32_t id, int32_t offset, int32_t length,
                         const void* buffer);
/// Deletes a long field and frees its pages. 1; qzsNotFound; qzsNullHandle.
OBJSTORE_API int _QZRLDS(yvContext* context, qziFile* file, int32_t id);
/// Kept for callers that cut a long field short; a field keeps its length. 1.
OBJSTORE_API int _QZRLTC(yvContext* context, qziFile* file, int32_t id, int32_t length);
/// The length of a long field kept in two parts (body and tail); negative when neither part exists.
OBJSTORE_API int32_t _QZRLEN1(yvContext* context, qziFile* file, int32_t id);
/// Reads from a long field kept in two parts, as _QZRLRD. 0 for an offset past its end.
OBJSTORE_API int _QZRLR1(yvContext* context, qziFile* file, int32_t id, int32_t offset, int32_t length, void* buffer);

// ---------------------------------------------------------------------------------------------------------------
// Trace log "qzs.log" in the current directory, and dumps into it

/// Appends a text to the trace log. 0, or -1 when the log cannot be written.
OBJSTORE_API int _QZUTLP(const char* text);
/// Dumps a structure by its descriptor to the trace log.
OBJSTORE_API void _QZUTXC(yvContext* context, const void* structure, const qzsStrcD* desc);
/// Dumps a packed record to the trace log; the number of its values.
OBJSTORE_API int _QZUTXR(yvContext* context, const uint8_t* record);
/// Dumps a packed record to the trace log, in full when verbose; the number of values, or 0 for no record.
OBJSTORE_API int _QZUTXT(yvContext* context, const uint8_t* record, int verbose);
/// Dumps a descriptor and its nested ones to the trace log.
OBJSTORE_API void _QZUTXD(yvContext* context, const qzsStrcD* desc, int depth);
