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
    qzsBool1 = 0x0000, qzsBool2 = 0x0800, qzsBool4 = 0x1000, qzsUb1 = 0x1800, qzsUb2 = 0x2000,
    qzsUb4 = 0x2800, qzsSb1 = 0x3000, qzsSb2 = 0x3800, qzsSb4 = 0x4000, qzsFloat = 0x4800,
    qzsDouble = 0x5000, qzsNumber = 0x5800, qzsTextChr = 0x6000, qzsTextArr = 0x6800, qzsTextP = 0x7000,
    qzsBinP = 0x7800, qzsVarChr = 0x8000, qzsDateP = 0x8800, qzsLfid = 0x9000, qzsTfid = 0x9800,
    qzsLTextP = 0xA000, qzsLBinP = 0xA800, qzsObject = 0xB000, qzsObjId = 0xB800, qzsObjKey = 0xC000,
    qzsObjP = 0xC800, qzsObjArrP = 0xD000, qzsVarCBin = 0xD800, qzsVsmDate = 0xE000,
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
    qzsCompareRaw = 0, qzsCompareEqual = 1, qzsCompareLess = 2, qzsCompareGreater = 3, qzsCompareAtMost = 4,
    qzsCompareAtLeast = 5, qzsCompareNotEqual = 6, qzsCompareLike = 7, qzsCompareEqualText = 8, qzsCompareLikeText = 9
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

OBJSTORE_API const char* _QZRTNM(yvContext* context, uint16_t type);
OBJSTORE_DATA const uint8_t _QZRSIZEMAP[29];
OBJSTORE_API int _QZRQDS(yvContext* context, qzsQDesc* query, int n, const char* column, uint8_t op, const void* value,
                         uint16_t type, uint8_t boolop);
OBJSTORE_API int32_t _QZRBFL(yvContext* context, const qzsStrcD* desc, const void* structure, int field);
OBJSTORE_API int32_t _QZRGRF(yvContext* context, const uint8_t* record, int index);

// ---------------------------------------------------------------------------------------------------------------
// System services: default memory callbacks, hex dumps, file names

OBJSTORE_API void* _SQZSMAL(void* context, size_t size);
OBJSTORE_API void* _SQZSMRA(void* context, void* block, size_t size);
OBJSTORE_API void _SQZSMFR(void* context, void* block);
OBJSTORE_API void _SQZSMLK(void* context, void* block);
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

OBJSTORE_API int _QZIINI(yvContext* context, int with_pool);
OBJSTORE_API int _QZITRM(yvContext* context);
/// Creates a store file. kind "OLE2STG" keeps it as the stream CONTENTS of a compound file. record_types 1 makes
/// an internal-types file ('r'), anything else client-defined ('R').
OBJSTORE_API int _QZICRE(yvContext* context, const char* name, const char* kind, int record_types,
                         int no_duplicates, int shadowing, int logging, uint32_t creator, const qzsMemory* memory);
OBJSTORE_API int _QZICMT(yvContext* context, qziFile* file);
OBJSTORE_API int _QZICLS(yvContext* context, qziFile* file);
OBJSTORE_API int32_t _QZIPID(yvContext* context, qziFile* file);
OBJSTORE_API int _QZIPKS(yvContext* context, qziFile* file);
OBJSTORE_API int _QZIPKC(yvContext* context, qziFile* file);
OBJSTORE_API int _QZIFST(yvContext* context, qziFile* file);
/// Copies the next record's index entry into `entry` (at least qziMaxEntry bytes).
OBJSTORE_API int _QZINXT(yvContext* context, qziFile* file, uint8_t* entry);
OBJSTORE_API int _QZIINS(yvContext* context, qziFile* file, uint8_t* entry);
OBJSTORE_API int _QZICOPN(yvContext* context, qziFile* file, void* caller_value);
OBJSTORE_API int _QZICSSV(yvContext* context, qziFile* file, int cursor);
OBJSTORE_API int _QZICRST(yvContext* context, qziFile* file, int cursor);
OBJSTORE_API int _QZICDST(yvContext* context, qziFile* file, int cursor);
OBJSTORE_API int32_t _QZIRCM(yvContext* context, const uint8_t* key, const uint8_t* entry);
OBJSTORE_API void _QZIRDM(yvContext* context, const uint8_t* payload);
/// Dumps the header (page 0) or one page to the trace log.
OBJSTORE_API void _QZIXPD(yvContext* context, qziFile* file, int32_t page);


// ---------------------------------------------------------------------------------------------------------------
// Record layer

/// Insert or delete operation handed to _QZRC2R and its callers.
typedef int (*qzrEntryOperation)(yvContext* context, qziFile* file, uint8_t* entry);

OBJSTORE_API int _QZRINI(yvContext* context, int with_pool);
OBJSTORE_API int _QZRTRM(yvContext* context);
OBJSTORE_API int _QZRSTP(yvContext* context, const char* path);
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
OBJSTORE_API qziFile* _QZROPN3(yvContext* context, void* storage, const char* name, const char* kind, const char* mode,
                               const qzsMemory* memory);
OBJSTORE_API int _QZRFIN(yvContext* context, qziFile* file);
OBJSTORE_API int _QZRCLS(yvContext* context, qziFile* file);
OBJSTORE_API int _QZRCMT(yvContext* context, qziFile* file);
OBJSTORE_API int _QZRRLL(yvContext* context, qziFile* file);
OBJSTORE_API int _QZRDST(yvContext* context, const char* name);
OBJSTORE_API int _QZRSMG(yvContext* context, qziFile* file);
OBJSTORE_API int _QZRPKS(yvContext* context, qziFile* file);
OBJSTORE_API int32_t _QZRID(yvContext* context, qziFile* file);
OBJSTORE_API int32_t _QZRVSN(yvContext* context, qziFile* file, int which);

OBJSTORE_API uint8_t _QZRSSC(yvContext* context, qziFile* file, const char* name, const char* comment,
                             const qzsStrcD* desc);
OBJSTORE_API uint8_t _QZRSSF(yvContext* context, qziFile* file, const char* name);

OBJSTORE_API int _QZRC2R(yvContext* context, qziFile* file, uint8_t type_id, const void* structure,
                         const qzsStrcD* desc, uint8_t* record, int limit, qzrEntryOperation operation,
                         uint8_t* entry);
OBJSTORE_API int _QZRR2C(yvContext* context, qziFile* file, const uint8_t* record, void* structure,
                         const qzsStrcD* desc);
OBJSTORE_API int _QZRCST(yvContext* context, qziFile* file, uint8_t type_id, const void* structure,
                         const qzsStrcD* desc);
OBJSTORE_API int _QZRAID(yvContext* context, qziFile* file, int32_t type_id, qzsObjArray* array, const qzsStrcD* desc,
                         void* reserved, char mode);

OBJSTORE_API int _QZRQCR(yvContext* context, qziFile* file, const qzsQDesc* query, uint8_t type_id, uint8_t* key,
                         size_t key_size);
OBJSTORE_API int _QZRCLD(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                         void* reserved, uint8_t* key);
OBJSTORE_API int _QZRCLDC(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                          void* reserved, uint8_t* key);
OBJSTORE_API int _QZRCNXC(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                          void* reserved, uint8_t* key);
OBJSTORE_API int _QZRAFT(yvContext* context, qziFile* file, uint8_t type_id, uint16_t reserved, qzsObjArray** array,
                         const qzsStrcD* desc, const qzsQDesc* query);
OBJSTORE_API int _QZRUFT(yvContext* context, qziFile* file, uint8_t type_id, uint16_t reserved, qzsObjArray** array,
                         const qzsStrcD* desc, const qzsQDesc* query, int n);
OBJSTORE_API int _QZRUFTC(yvContext* context, qziFile* file, uint8_t type_id, uint16_t reserved, qzsObjArray** array,
                          const qzsStrcD* desc, const qzsQDesc* query, int n);
OBJSTORE_API int _QZRMOF(yvContext* context, qziFile* file, void* object, const qzsStrcD* desc);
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

OBJSTORE_DATA const qzsStrcD _QZRCBIND;
OBJSTORE_DATA const qzsStrcD _QZSUISBIND;
OBJSTORE_DATA const qzsStrcD _QZSUISSBIND;
OBJSTORE_DATA const qzsStrcD _QZSUISGBDX;
OBJSTORE_DATA const qzsStrcD _QZSUISQBDX;

OBJSTORE_API int _QZRKFD(yvContext* context, qziFile* file, uint32_t appid, const char* key, qzrMapRow* row);
OBJSTORE_API int _QZRKIN(yvContext* context, qziFile* file, uint32_t appid, const char* key, uint32_t docid,
                         uint32_t objid, const char* comment);
OBJSTORE_API int _QZRKDL(yvContext* context, qziFile* file, uint32_t appid, const char* key);
OBJSTORE_API int _QZRQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                        uint16_t* kind);
OBJSTORE_API char* _QZRCPR(yvContext* context, char* buffer, size_t size, const char* product);

// Long fields
OBJSTORE_API int32_t _QZRLID(yvContext* context, qziFile* file);
OBJSTORE_API int32_t _QZRLEN(yvContext* context, qziFile* file, int32_t id);
OBJSTORE_API int _QZRLRD(yvContext* context, qziFile* file, int32_t id, int32_t offset, int32_t length, void* buffer);
OBJSTORE_API int _QZRLWR(yvContext* context, qziFile* file, int32_t id, int32_t offset, int32_t length,
                         const void* buffer);
OBJSTORE_API int _QZRLDS(yvContext* context, qziFile* file, int32_t id);
OBJSTORE_API int _QZRLTC(yvContext* context, qziFile* file, int32_t id, int32_t length);
OBJSTORE_API int32_t _QZRLEN1(yvContext* context, qziFile* file, int32_t id);
OBJSTORE_API int _QZRLR1(yvContext* context, qziFile* file, int32_t id, int32_t offset, int32_t length, void* buffer);

// ---------------------------------------------------------------------------------------------------------------
// Trace log "qzs.log" in the current directory, and dumps into it

OBJSTORE_API int _QZUTLP(const char* text);
OBJSTORE_API void _QZUTXC(yvContext* context, const void* structure, const qzsStrcD* desc);
OBJSTORE_API int _QZUTXR(yvContext* context, const uint8_t* record);
OBJSTORE_API int _QZUTXT(yvContext* context, const uint8_t* record, int verbose);
OBJSTORE_API void _QZUTXD(yvContext* context, const qzsStrcD* desc, int depth);
