// Store sessions: one handle on a store file, a database, or both, with the caller's memory callbacks, an
// optional name cache and an error record that keeps the outcome of the last call.
//
// The same object calls (fetch, insert, update, delete, their array forms, long fields) work on a store file and
// on a database reached through the database client (SQLite, PostgreSQL, or an ODBC data source). Results are
// statuses: 1 success, 0 plain failure, negative codes of qzsStatusCode and qzsSessionCode. No exception leaves
// the library. What a call hands out comes from the session's allocate callback and goes back through _QZSMOF,
// _QZSMAF or _QZSMFR.
//
// Trusted input: the compare operators 0 (the column text is written into the statement as it stands), 8 and 9
// (the value text is written after "=" or "like") put raw SQL into a statement. They exist for the program's own
// queries; never fill them from outside input. Class, field and table names are checked to be identifiers.
#pragma once

#include <objstore/objstore.h>

typedef struct qzsSession qzsSession;

enum qzsSessionCode {
    qzsEndOfData = -100,
    qzsPastEnd = -103,
    qzsNoEntryTable = -105,
    qzsNoDescriptor = -109,
    qzsStoreFile = -200,
    qzsClientFailed = -300,
    qzsScriptError = -500,
    qzsFieldUnknown = -256,
    qzsNotSupported = -999,
    qzsLogonFailed = -1017,
};

/// Kind mask bits.
enum { qzsKindDatabase = 1, qzsKindFile = 2, qzsKindNames = 4 };

/// Presence bits of qzsOpenOpts.flags.
enum {
    qzsOptKind = 0x1,
    qzsOptLogon = 0x2,
    qzsOptConnection = 0x4,
    qzsOptArraySize = 0x8,
    qzsOptWorkSize = 0x10,
    qzsOptFileName = 0x20,
    qzsOptReservedWord = 0x40,
    qzsOptOpenMode = 0x80,
    qzsOptNoDuplicates = 0x100,
    qzsOptShadowing = 0x200,
    qzsOptLogging = 0x400,
    qzsOptStorageKind = 0x800,
    qzsOptReservedText = 0x1000,
    qzsOptMemory = 0x2000,
    qzsOptCodeVersion = 0x4000,
    qzsOptFileVersion = 0x8000,
    qzsOptOwner = 0x10000,
    qzsOptAppId = 0x20000,
    qzsOptValueA = 0x40000,
    qzsOptValueB = 0x100000,
    qzsOptTempPath = 0x200000,
    qzsOptStorage = 0x1000000,
};

typedef void* (*qzsAllocate)(void* user, size_t size);
typedef void* (*qzsReallocate)(void* user, void* block, size_t size);
typedef void (*qzsRelease)(void* user, void* block);
typedef void (*qzsLockFn)(void* user, void* block);

/// Open options: owned and filled by the caller; a member counts only when its presence bit is set.
typedef struct qzsOpenOpts {
    uint32_t flags;
    uint32_t kind;             // qzsKind* bits
    const char* logon;         // "user/password@database"; the text after '@' picks the engine (see dbclient)
    const char* password;      // null: empty
    void* connection;          // a session whose database connection this one shares (never logged off here)
    int16_t array_size;        // largest n of an array call (default 1)
    uint16_t work_size;        // database work buffer, at least 20000
    uint16_t reserved_word;
    const char* file_name;     // default "QZSFILE"
    const char* open_mode;     // default "w" (read-write); "r" read-only
    uint8_t no_duplicates;     // create: default 1
    uint8_t shadowing;         // create: default 1
    uint8_t logging;           // create: default 0
    const char* storage_kind;  // default "PLAIN"
    const char* reserved_text;
    int16_t status;            // out
    int16_t detail;            // out
    char code_version[16];     // out (_QZSGTA)
    char file_version[16];     // out (_QZSGTA)
    uint16_t versions[6];      // out (_QZSGTA)
    void* mem_user;
    qzsAllocate allocate;
    qzsReallocate reallocate;
    qzsRelease release;
    qzsLockFn lock;
    qzsLockFn unlock;
    char* owner;               // in: at most 31 characters; _QZSGTA copies into it (32 bytes)
    uint32_t app_id;           // default 999
    uint32_t value_a;
    uint32_t value_b;
    const char* temp_path;     // _QZSINI only
    void* storage;             // reserved for a caller's compound storage
} qzsOpenOpts;

/// Access-path table of a database session: 200 native dictionary, 220 ODBC.
typedef struct qzbTable {
    uint16_t access_path;
    uint16_t entries[81];  // the client's entry numbers, in slot order
} qzbTable;

// --- start, sessions -------------------------------------------------------------------------------------------
/// Starts the object store in a context (counted) with the options' memory callbacks. 1, the status of the
/// record layer's start, or qzsNullHandle without options.
OBJSTORE_API int _QZSINI(yvContext* context, qzsOpenOpts* options);
/// Stops one start of the object store. 1, or 0 when it was not started.
OBJSTORE_API int _QZSTRM(yvContext* context);
/// Creates what the kind mask names: the repository of a database (dropping what an earlier creation made, with
/// its rows) and/or a store file. 1, the failing step's status, or qzsNullHandle without options.
OBJSTORE_API int _QZSCRE(yvContext* context, qzsOpenOpts* options);
/// Opens a session on a database and/or a store file, as the options say; null when it cannot. The options'
/// status and detail say how the store file's open went (detail qzsCommitPending: a commit left in the journal
/// waits for a writer; qzsDamaged; qzsLocked; qzsNewerVersion with a session all the same).
OBJSTORE_API qzsSession* _QZSOPN(yvContext* context, qzsOpenOpts* options);
/// 1, or the status of a failed store-file close or log-off (the session is released either way).
OBJSTORE_API int _QZSCLS(yvContext* context, qzsSession* session);
/// Writes an unshadowed store file's changes to disk. 1 or the failing status; 0 for a database session.
OBJSTORE_API int _QZSFRC(yvContext* context, qzsSession* session);
/// Commits the session's changes. 1 or the failing status; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSCMT(yvContext* context, qzsSession* session);
/// Rolls the session's uncommitted changes back. 1 or the failing status; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSROL(yvContext* context, qzsSession* session);
/// A new object id of a store-file session; qzsNotSupported on a database; 0 without a session.
OBJSTORE_API int32_t _QZSID(yvContext* context, qzsSession* session);
/// Fills the options that their flags ask for (the code's version, the session's kind, the file's version, ...).
/// 1, or qzsNullHandle without a session or options.
OBJSTORE_API int _QZSGTA(yvContext* context, qzsSession* session, qzsOpenOpts* options);
/// Takes new options for an open session; 0 when they ask to change its memory callbacks (refused), else 1;
/// qzsNullHandle.
OBJSTORE_API int _QZSSTA(yvContext* context, qzsSession* session, qzsOpenOpts* options);
/// The code's version digits into each non-null pointer.
OBJSTORE_API void _QZSQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                         uint16_t* v6);
/// Sets the session's memory callbacks. 1, or 0 without a session.
OBJSTORE_API int _QZSMST(yvContext* context, qzsSession* session, void* user, qzsAllocate allocate,
                         qzsReallocate reallocate, qzsRelease release, qzsLockFn lock, qzsLockFn unlock);
/// A block from the session's allocate callback; null when there is none.
OBJSTORE_API void* _QZSMAL(yvContext* context, qzsSession* session, size_t size);
/// A block resized by the session's reallocate callback; null when it cannot grow (the block stays as it was).
OBJSTORE_API void* _QZSMRL(yvContext* context, qzsSession* session, void* block, size_t size);
/// Frees a block through the session's free callback. 1.
OBJSTORE_API int _QZSMFR(yvContext* context, qzsSession* session, void* block);
/// The session's last error: code, sub-code and message (cut to size bytes). 1, or qzsNullHandle.
OBJSTORE_API int _QZSERR(yvContext* context, qzsSession* session, int16_t* code, int16_t* subcode, char* message,
                         size_t size);
/// Records an error in the session. 1, or qzsNullHandle.
OBJSTORE_API int _QZSERS(yvContext* context, qzsSession* session, int16_t code, int16_t subcode,
                         const char* message);

// --- back-end selector ------------------------------------------------------------------------------------------
/// The access path of a database text: 220 for "ODBC:name", else 200 (the native dictionary).
OBJSTORE_API int16_t _QZBCON(yvContext* context, const char* text);
/// The entry table of an access path (200 or 220); null for any other.
OBJSTORE_API const qzbTable* _QZBCRE(yvContext* context, int16_t access_path);
/// Releases an entry table; the tables are static, so nothing happens. 0.
OBJSTORE_API int _QZBDST(yvContext* context, const qzbTable* table);

// --- objects ----------------------------------------------------------------------------------------------------
/// Fetches every object of the class matching the query into a new array. 1; qzsNotFound when none matches;
/// qzsDamaged or qzsNoPage for a damaged store file; a client status on a database; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSFET(yvContext* context, qzsSession* session, const char* cls, qzsObjArray** array,
                         const qzsStrcD* desc, const qzsQDesc* query);
/// As _QZSFET, then converts the text of UI-string objects to the application's character set.
OBJSTORE_API int _QZSFETC(yvContext* context, qzsSession* session, const char* cls, qzsObjArray** array,
                          const qzsStrcD* desc, const qzsQDesc* query);
/// Fetches the matching objects, on a database n at a time (for update and waiting as asked), on a store file all
/// at once. Results as _QZSFET.
OBJSTORE_API int _QZSAFT(yvContext* context, qzsSession* session, const char* cls, qzsObjArray** array,
                         const qzsStrcD* desc, const qzsQDesc* query, int n, void* reserved, int for_update,
                         int wait);
/// Opens an array cursor over the matching objects and fetches its first n. 1; qzsNotFound; qzsDamaged; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSUASO(yvContext* context, qzsSession* session, int* cursor, const char* cls,
                          qzsObjArray** array, const qzsStrcD* desc, const qzsQDesc* query, int n, int for_update,
                          int wait);
/// The next n objects of an array cursor. 1; qzsNotFound at the end; qzsDamaged; qzsNotSupported on a
/// database; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSUASN(yvContext* context, qzsSession* session, int cursor, const char* cls,
                          qzsObjArray** array, const qzsStrcD* desc, int n);
/// Closes an array cursor. 1; qzsNotSupported on a database; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSUASC(yvContext* context, qzsSession* session, int cursor);
/// Inserts the array's objects. 1, or the first failing status (qzsDuplicate, a client status, ...); qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSINS(yvContext* context, qzsSession* session, const char* cls, qzsObjArray* array,
                         const qzsStrcD* desc);
/// Inserts the array's objects with the key values of `keys` before the fields. Results as _QZSINS.
OBJSTORE_API int _QZSINF(yvContext* context, qzsSession* session, const char* cls, qzsObjArray* array,
                         const qzsStrcD* desc, const qzsQDesc* keys);
/// Inserts the array's objects n at a time, with the key values of `keys`. Results as _QZSINS.
OBJSTORE_API int _QZSAIF(yvContext* context, qzsSession* session, const char* cls, qzsObjArray* array,
                         const qzsStrcD* desc, const qzsQDesc* keys, int n, void* reserved);
/// Inserts the array's objects n at a time. Results as _QZSINS.
OBJSTORE_API int _QZSAIN(yvContext* context, qzsSession* session, const char* cls, qzsObjArray* array,
                         const qzsStrcD* desc, int n, void* reserved);
/// Deletes the objects matching the query (database) or the array's objects (store file). 1; qzsNotFound; the
/// failing status; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSDEL(yvContext* context, qzsSession* session, const char* cls, qzsObjArray* array,
                         const qzsStrcD* desc, const qzsQDesc* query);
/// Deletes n at a time, as _QZSDEL. Results as _QZSDEL.
OBJSTORE_API int _QZSADL(yvContext* context, qzsSession* session, const char* cls, qzsObjArray* array,
                         const qzsStrcD* desc, const qzsQDesc* query, int n, void* reserved);
/// Updates the rows matching the query with the array's objects. 1 or a client status; qzsNotSupported on a
/// store file; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSUPD(yvContext* context, qzsSession* session, const char* cls, qzsObjArray* array,
                         const qzsStrcD* desc, const qzsQDesc* query);

/// Frees an object and its pointer fields through the session's free callback. 1, or qzsNullHandle.
OBJSTORE_API int _QZSMOF(yvContext* context, qzsSession* session, void* object, const qzsStrcD* desc);
/// Frees every object of an array and the array. 1, or qzsNullHandle.
OBJSTORE_API int _QZSMAF(yvContext* context, qzsSession* session, qzsObjArray* array, const qzsStrcD* desc);
/// Copies `count` objects between the application form and the bind form (by mode), with their null indicators.
/// 1, or qzsNullHandle.
OBJSTORE_API int _QZSCPYN(yvContext* context, qzsSession* session, const void* source, int count,
                          const qzsStrcD* desc, void* target, int16_t* indicators, int mode);
/// Sets one field (by index, or by name with index qzsFieldUnknown) from `value`, or clears it when `value` is null;
/// 1, or 0 for a field the descriptor does not have (written to the trace log with the descriptor).
OBJSTORE_API int _QZSCFS(yvContext* context, qzsSession* session, int index, const char* name, const void* value,
                         void* object, const qzsStrcD* desc);
/// Copies one field out (text types as NUL-terminated text, pointers' data as it stands); 1 or 0.
OBJSTORE_API int _QZSCFG(yvContext* context, qzsSession* session, int index, const char* name, void* buffer,
                         const void* object, const qzsStrcD* desc);
/// The bytes that the bound form of a structure takes, each field rounded up to 4; 0 without a descriptor.
OBJSTORE_API int32_t _QZSCSIZ(yvContext* context, const qzsStrcD* desc);
/// Fills predicate n (from 1) of a query, as _QZRQDS.
OBJSTORE_API int _QZSQDS(yvContext* context, qzsQDesc* query, int n, const char* column, uint8_t op,
                         const void* value, uint16_t type, uint8_t boolop);
/// Sets the field that orders a query's rows. 1, or qzsNullHandle.
OBJSTORE_API int _QZSQOS(yvContext* context, qzsQDesc* query, int field);
/// The descriptor of a class that the session keeps; null when it has none.
OBJSTORE_API const qzsStrcD* _QZSBDG(yvContext* context, qzsSession* session, const char* cls, int32_t version);
/// Packs inserts into a store file from now on. 1; 0 without a store file.
OBJSTORE_API int _QZSPKS(yvContext* context, qzsSession* session);
/// Ends packing of inserts. 1; 0 without a store file.
OBJSTORE_API int _QZSPKC(yvContext* context, qzsSession* session);

// --- class descriptors kept by the repository --------------------------------------------------------------------
/// A class row: owner (database only), name, id, field count, comment.
typedef struct qzsPrsStrcDesc {
    char* owner;
    char* name;
    uint16_t id;
    uint16_t nflds;
    char* comment;
} qzsPrsStrcDesc;

/// A field row of a class.
typedef struct qzsPrsDefn {
    char* owner;
    char* clsname;
    uint16_t relpos;
    char* fname;
    uint16_t type;
    uint16_t maxlen;
    uint16_t mask;
    uint32_t flag;
} qzsPrsDefn;

/// The repository row of a class (owner null: the session's). 1; qzsNotFound; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSCPS(yvContext* context, qzsSession* session, const char* cls, const char* owner,
                         qzsPrsStrcDesc** row);
/// The field rows of a class into a new array. 1; qzsNotFound; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSCPF(yvContext* context, qzsSession* session, const char* cls, const char* owner,
                         qzsObjArray** rows);
/// Builds the descriptor of a class from its repository rows, on the context heap (free with _QZSCBF). 1;
/// qzsNotFound; qzsNoMemory; 0 when a row cannot be used; qzsNullHandle.
OBJSTORE_API int _QZSCBD(yvContext* context, qzsSession* session, const char* cls, const char* owner,
                         qzsStrcD** desc);
/// Frees a descriptor built by _QZSCBD. 1.
OBJSTORE_API int _QZSCBF(yvContext* context, qzsSession* session, qzsStrcD* desc);
/// Fills the repository row of one field of a class; the field's flag word, or 0 without a field or row.
OBJSTORE_API uint32_t _QZSCPD(yvContext* context, qzsSession* session, const char* cls, const qzsFieldD* field,
                              int position, qzsPrsDefn* row);
/// Creates a class: its table and repository rows (database) or its record type (store file). 1 (or the new
/// type id on a store file); 0 when it cannot; qzsBadKind for a session of neither kind; qzsNullHandle.
OBJSTORE_API int _QZSTCR(yvContext* context, qzsSession* session, const char* cls, const char* comment,
                         const qzsStrcD* desc);
/// A file session: the record-type id of a class, 0 when it has none or the session has no store file. A database
/// session: 1 when the repository holds the class under the session's owner, else the fetch's status (qzsNotFound).
/// 0 for a session of neither kind.
OBJSTORE_API int _QZSTFD(yvContext* context, qzsSession* session, const char* cls);
/// The record-type id of a class, registering it when new; 0 when it cannot be had.
OBJSTORE_API int _QZSTID(yvContext* context, qzsSession* session, const char* name);

// --- name hash, object map, long fields --------------------------------------------------------------------------
/// Finds a name of a kind in the session's name cache, with its two values. 1, or 0 when it is not there.
OBJSTORE_API int _QZSHFD(yvContext* context, qzsSession* session, uint32_t kind, const char* name, uint32_t* v1,
                         uint32_t* v2);
/// Enters a name of a kind with two values into the session's name cache. 1, or 0 when it cannot.
OBJSTORE_API int _QZSHIN(yvContext* context, qzsSession* session, uint32_t kind, const char* name, uint32_t v1,
                         uint32_t v2);
/// The first value of a cached name, entering it with v1 and v2 when absent; 0 when it cannot be entered.
OBJSTORE_API uint32_t _QZSHFA(yvContext* context, qzsSession* session, uint32_t kind, const char* name,
                              uint32_t v1, uint32_t v2);
/// Finds the object-map row of (appid, key) in a store file. 1; 0 when there is none; qzsNotSupported on a
/// database; qzsNullHandle.
OBJSTORE_API int _QZSKFD(yvContext* context, qzsSession* session, uint32_t appid, const char* key, qzrMapRow* row);
/// Adds an object-map row to a store file. 1; qzsKeyExists; qzsNotSupported on a database; qzsNullHandle.
OBJSTORE_API int _QZSKIN(yvContext* context, qzsSession* session, uint32_t appid, const char* key, uint32_t docid,
                         uint32_t objid, const char* comment);
/// Long fields. `table` names the database's long-field table ("QZSLFDESC" binary, "QZSTFDESC" text); option 1
/// binary, 0 text. Store-file sessions ignore table, module and option.
OBJSTORE_API int32_t _QZSLID(yvContext* context, qzsSession* session, const char* table, int32_t module);
/// The length of a long field; qzsNotFound when there is none; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int32_t _QZSLEN(yvContext* context, qzsSession* session, const char* table, int32_t module,
                             int32_t id);
/// Reads `length` bytes of a long field from `offset`. 1; qzsNotFound; qzsPastEnd or qzsTooLarge past its end;
/// qzsDamaged; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSLRD(yvContext* context, qzsSession* session, const char* table, int32_t module, int32_t id,
                         int32_t offset, int32_t length, void* buffer, int16_t option);
/// Writes `length` bytes into a long field at `offset`, creating or growing it. 1 or the failing status; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSLWR(yvContext* context, qzsSession* session, const char* table, int32_t module, int32_t id,
                         int32_t offset, int32_t length, const void* buffer, int16_t option);
/// Deletes a long field. 1; qzsNotFound; qzsNullHandle without a session; qzsUnknownKind for a session of neither kind.
OBJSTORE_API int _QZSLDS(yvContext* context, qzsSession* session, const char* table, int32_t module, int32_t id);

/// Copies a store file into a new, packed one, entry by entry in index order; the source is left as it was.
OBJSTORE_API int _QZSRPK(yvContext* context, const char* source, const char* target);
