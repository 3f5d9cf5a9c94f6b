// The resource manager: its start and stop, errors and allocator; typed node trees addressed by paths; the node
// stream that packs a tree into bytes and back; resource files with their directory, node-name table and
// per-language string tables. docs/defkit.md describes the calls, docs/resource-file-format.md the bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <defkit/api.h>
#include <suppkit/suppkit.h>

// ---------------------------------------------------------------------------------------------------------------
// Codes of facility 31415

enum kazError {
    kazOk = 0,
    kazFacility = 31415,
    kazNoMemory = 1000,
    kazCopyFailed = 1001,           // a raw file copy could not open, create, read or write a file
    kazNoPath = 2000,               // a file options record without its path
    kazTooManyHeaderIds = 2001,     // more than ten long-field ids for a file header
    kazNotResourceFile = 2002,      // the store file's header tag is not "RESFILE"
    kazRenameRefused = 2003,        // the file system refused the rename (for one: the target exists)
    kazNotWritable = 2004,          // the resource file is open read-only
    kazBadPath = 2100,              // a malformed path component, or a malformed name in a node stream
    kazNoNode = 2101,               // nothing at the path
    kazNothingToEmpty = 2102,       // no node given to be emptied
    kazNotContainer = 2103,         // not a list or record where one is needed, or not below the ancestor
    kazBufferTooSmall = 2104,       // a path buffer that is too small, or no size given
    kazWrongType = 2105,            // the node has another type than the operation reads
    kazNegativeEnumeration = 2106,  // a negative value for an enumeration word
    kazResourceExists = 2200,
    kazNoResource = 2201,
    kazSerialiserFirst = 2300,  // 2300-2325: the serialiser of one class failed
    kazSerialiserLast = 2325,
    kazToolkitFailed = 10000,  // a toolkit call failed, or the heap could not be started
    kazStoreFailed = 20000,    // an object-store call failed; its status was pushed just before
};

// ---------------------------------------------------------------------------------------------------------------
// State, errors and memory

/// The resource manager's allocator: user data first. Sizes are native, never cut to 16 bits.
typedef void* (*kazAllocate)(void* user, size_t size);
typedef void* (*kazReallocate)(void* user, void* block, size_t size);
typedef int (*kazRelease)(void* user, void* block);

enum {
    kazStartAllocator = 0x1,   // user data and all three callbacks are given
    kazStartReserved = 0x2,    // not read
    kazStartConversion = 0x4,  // the string conversion setting is given
};

/// Options of _KAZSU, read once by the first start of a context.
typedef struct kazStartOptions {
    uint32_t mask;
    void* user;
    kazAllocate allocate;
    kazReallocate reallocate;
    kazRelease release;
    uint32_t reserved;
    uint16_t conversion;  // 1: texts read from string tables come in the application's set; 0: as stored
} kazStartOptions;

/// Starts the resource manager for the context or adds a reference (later starts ignore their options).
/// kazStoreFailed (the index-file layer), kazToolkitFailed (the heap) or kazNoMemory, none of them pushed.
/// Options may be null for the defaults: the context's heap and conversion on.
DEFKIT_API int _KAZSU(yvContext* context, const kazStartOptions* options);
/// Drops a reference; the last closes every open resource file and stops. Nothing happens when not started.
DEFKIT_API void _KAZSD(yvContext* context);
/// Pushes {31415, code}; returns what the error stack returned.
DEFKIT_API int _KAZEP(yvContext* context, uint16_t code);
/// Pushes an object-store status (a negative one as its 16-bit pattern) under facility 31415. Callers follow
/// it with _KAZEP(kazStoreFailed).
DEFKIT_API int _KAZY4RE(yvContext* context, int status);
/// A block from the allocator of the first start; null for size 0 (the allocator is not called).
DEFKIT_API void* _KAZCAL(yvContext* context, size_t size);
DEFKIT_API void* _KAZCRL(yvContext* context, void* block, size_t size);
/// Frees a block that the resource manager handed out; the free callback's result.
DEFKIT_API int _KAZCFR(yvContext* context, void* block);
/// Sets the string conversion setting; 1 when not started.
DEFKIT_API int _KAZSCST(yvContext* context, uint16_t setting);
/// The string conversion setting; 0 when not started.
DEFKIT_API uint16_t _KAZGCST(yvContext* context);
/// Stores the version numbers 2, 1, 4, 5, 0, 0 through the pointers that are not null.
DEFKIT_API void _KAZQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                       uint16_t* v6);

// ---------------------------------------------------------------------------------------------------------------
// Nodes. A node is a leaf with a typed value, a list of elements addressed by number, or a record of children
// addressed by name. A path is a text of components separated by dots, below a start node: child names (folded to
// lower case, at most 31 characters), element ids under a list, and the keywords @next, @prev, @parent, @first,
// @last; setters also take @tail, @head, @before and @after, which make a new element. A null or empty path is
// the start node itself.

typedef struct kazNode kazNode;

enum kazNodeType {
    kazTypeNone = 0,
    kazTypeBool = 1,
    kazTypeU8 = 2,
    kazTypeU16 = 3,
    kazTypeU32 = 4,
    kazTypeWord = 5,  // also the enumeration word; distinct from kazTypeU16
    kazTypeS8 = 6,
    kazTypeS16 = 7,
    kazTypeS32 = 8,
    kazTypeSignedWord = 9,
    kazTypeBlob = 11,
    kazTypeChars = 12,    // a text stored with its NUL
    kazTypeString = 13,   // a text with its character-set id; kept in string tables inside resource files
    kazTypeValue16 = 14,  // a 16-bit value with no stored form: a node stream refuses it
    kazTypeList = 15,
    kazTypeRecord = 16,
    kazTypeMeasure = 17,
};

/// A length in a coordinate unit: unit kind, axis (0 horizontal, 1 vertical) and value. Stored as 6 bytes.
typedef struct kazMeasure {
    uint8_t unit;
    uint8_t axis;
    int32_t value;
} kazMeasure;

/// A new root: an empty record named "root"; null (kazNoMemory pushed) when memory fails.
DEFKIT_API kazNode* _KAZNCR(yvContext* context);
/// The node at the path, or null; pushes kazBadPath for a malformed component and kazNotContainer for a child
/// step under a leaf, nothing when the path leads nowhere.
DEFKIT_API kazNode* _KAZNFD(yvContext* context, kazNode* start, const char* path);
/// The dotted path of `node` below `ancestor`, into `*text` (of `size` bytes), allocated with _KAZCAL when
/// `*text` is null. The length is stored first. kazNotContainer when the node is not below the ancestor,
/// kazBufferTooSmall for size 0 (not pushed) or a short buffer, kazNoMemory.
DEFKIT_API int _KAZNNM(yvContext* context, kazNode* ancestor, kazNode* node, uint16_t size, uint16_t* length,
                       char** text);

// Setters find or create the node, empty it, give it the type and value and return it; null on failure (error
// pushed). Getters return 0, 1 when there is no node (nothing pushed), kazWrongType (pushed) for another type.
DEFKIT_API kazNode* _KAZNSBO(yvContext* context, kazNode* start, const char* path, uint16_t value);
DEFKIT_API kazNode* _KAZNSU1(yvContext* context, kazNode* start, const char* path, uint16_t value);
DEFKIT_API kazNode* _KAZNSU2(yvContext* context, kazNode* start, const char* path, uint16_t value);
DEFKIT_API kazNode* _KAZNSU4(yvContext* context, kazNode* start, const char* path, uint32_t value);
DEFKIT_API kazNode* _KAZNSUW(yvContext* context, kazNode* start, const char* path, uint16_t value);
/// An enumeration word: a negative value gives null with kazNegativeEnumeration, and changes nothing.
DEFKIT_API kazNode* _KAZNSEW(yvContext* context, kazNode* start, const char* path, int16_t value);
DEFKIT_API kazNode* _KAZNSS1(yvContext* context, kazNode* start, const char* path, int16_t value);
DEFKIT_API kazNode* _KAZNSS2(yvContext* context, kazNode* start, const char* path, int16_t value);
DEFKIT_API kazNode* _KAZNSS4(yvContext* context, kazNode* start, const char* path, int32_t value);
DEFKIT_API kazNode* _KAZNSSW(yvContext* context, kazNode* start, const char* path, int16_t value);
DEFKIT_API kazNode* _KAZNSD(yvContext* context, kazNode* start, const char* path, uint16_t value);
DEFKIT_API kazNode* _KAZNSL(yvContext* context, kazNode* start, const char* path, const kazMeasure* value);
DEFKIT_API kazNode* _KAZNSB(yvContext* context, kazNode* start, const char* path, uint32_t length, const void* bytes);
/// A char string: a copy of the text with its NUL (a null text stores the empty value).
DEFKIT_API kazNode* _KAZNSC(yvContext* context, kazNode* start, const char* path, const char* text);
/// A string with its charset: `length` bytes (yvMeasured: up to the NUL; a null text: none), no NUL kept.
DEFKIT_API kazNode* _KAZNSS(yvContext* context, kazNode* start, const char* path, const yvString* text);

DEFKIT_API int _KAZNGBO(yvContext* context, kazNode* start, const char* path, uint16_t* value);
DEFKIT_API int _KAZNGU1(yvContext* context, kazNode* start, const char* path, uint8_t* value);
DEFKIT_API int _KAZNGU2(yvContext* context, kazNode* start, const char* path, uint16_t* value);
DEFKIT_API int _KAZNGU4(yvContext* context, kazNode* start, const char* path, uint32_t* value);
DEFKIT_API int _KAZNGUW(yvContext* context, kazNode* start, const char* path, uint16_t* value);
DEFKIT_API int _KAZNGEW(yvContext* context, kazNode* start, const char* path, uint16_t* value);
DEFKIT_API int _KAZNGS1(yvContext* context, kazNode* start, const char* path, int8_t* value);
DEFKIT_API int _KAZNGS2(yvContext* context, kazNode* start, const char* path, int16_t* value);
DEFKIT_API int _KAZNGS4(yvContext* context, kazNode* start, const char* path, int32_t* value);
DEFKIT_API int _KAZNGSW(yvContext* context, kazNode* start, const char* path, int16_t* value);
DEFKIT_API int _KAZNGD(yvContext* context, kazNode* start, const char* path, uint16_t* value);
DEFKIT_API int _KAZNGL(yvContext* context, kazNode* start, const char* path, kazMeasure* value);
/// Stored lengths: blob bytes; char string bytes with the NUL; string bytes without NUL.
DEFKIT_API int _KAZNGBL(yvContext* context, kazNode* start, const char* path, uint32_t* length);
DEFKIT_API int _KAZNGCL(yvContext* context, kazNode* start, const char* path, uint32_t* length);
DEFKIT_API int _KAZNGSL(yvContext* context, kazNode* start, const char* path, uint32_t* length);
/// Copy min(size, stored length) bytes into the caller's buffer and report the stored length. _KAZNLC answers 1
/// for an empty text. _KAZNLS fills text->text, sets its length and charset (length 0 for no node or another type).
DEFKIT_API int _KAZNLB(yvContext* context, kazNode* start, const char* path, uint32_t size, uint32_t* length,
                       void* buffer);
DEFKIT_API int _KAZNLC(yvContext* context, kazNode* start, const char* path, uint32_t size, uint32_t* length,
                       char* buffer);
DEFKIT_API int _KAZNLS(yvContext* context, kazNode* start, const char* path, uint32_t size, yvString* text);
/// New copies (_KAZCAL; free with _KAZCFR): the bytes; the char string with its NUL; an empty value gives null
/// and length 0. kazNoMemory when memory fails.
DEFKIT_API int _KAZNGB(yvContext* context, kazNode* start, const char* path, uint32_t* length, void** bytes);
DEFKIT_API int _KAZNGCH(yvContext* context, kazNode* start, const char* path, uint32_t* length, char** text);
/// A new NUL-terminated copy of a string node's text, its length and charset (length 0 for no node or another
/// type).
DEFKIT_API int _KAZNGSG(yvContext* context, kazNode* start, const char* path, yvString* text);
/// A new copy of a char string (charset 1) or string (its charset), cut at its first NUL; 1 also for an empty
/// value.
DEFKIT_API int _KAZNGCS(yvContext* context, kazNode* start, const char* path, yvString* text);

/// The node made an empty record or list; null on failure.
DEFKIT_API kazNode* _KAZNCT(yvContext* context, kazNode* start, const char* path);
DEFKIT_API kazNode* _KAZNCL(yvContext* context, kazNode* start, const char* path);
/// The node's type; 0 when there is none.
DEFKIT_API uint16_t _KAZNTY(yvContext* context, kazNode* start, const char* path);
/// Children of a list or record; -1 when there is no node, -2 for another type.
DEFKIT_API int32_t _KAZNNC(yvContext* context, kazNode* start, const char* path);
/// Empties the node (it keeps its name and type); kazNoNode, not pushed, when there is none.
DEFKIT_API int _KAZNEY(yvContext* context, kazNode* start, const char* path);
/// Destroys the node and its subtree; kazNoNode, not pushed, when there is none.
DEFKIT_API int _KAZNDY(yvContext* context, kazNode* start, const char* path);
/// Deep copy of the source to the target path: 0; kazNoNode (not pushed) without a source; 1 when the target
/// lies inside the source or a setter fails; a getter's code.
DEFKIT_API int _KAZNCP(yvContext* context, kazNode* target_start, const char* target_path, kazNode* source_start,
                       const char* source_path);
/// Moves the source's value or children to the target (which keeps its name and place); the source goes. 1 when
/// there is no source or the target lies inside it.
DEFKIT_API int _KAZNMV(yvContext* context, kazNode* target_start, const char* target_path, kazNode* source_start,
                       const char* source_path);

// ---------------------------------------------------------------------------------------------------------------
// Node stream: one tag byte per node, big-endian integers, list and record framing, child names inline or as ids
// of a name table. Bytes are handed on in blocks of kazStreamBlock.

enum {
    kazStreamBlock = 4080,
    kazStreamPlain = 0,
    kazStreamResource = 1,  // texts moved into string-table rows, names as ids: for resource contents only
};

typedef struct kazStreamWriter kazStreamWriter;
typedef struct kazStreamReader kazStreamReader;

/// Takes the first `count` bytes of writer->data.
typedef void (*kazFlushProc)(yvContext* context, void* user, uint32_t count, kazStreamWriter* writer);
/// The id of a child name.
typedef uint16_t (*kazNameToIdProc)(yvContext* context, void* user, const char* name);
/// Fills reader->data. It may lower reader->fill (set to `capacity` before the call) to the bytes it had; 0 says
/// that the stream has ended, which makes the read fail.
typedef void (*kazRefillProc)(yvContext* context, void* user, uint32_t capacity, kazStreamReader* reader);
/// The name of an id, NUL-terminated; null for an id that names nothing, which makes the read fail.
typedef const char* (*kazIdToNameProc)(yvContext* context, void* user, uint16_t id);

struct kazStreamWriter {
    uint8_t data[kazStreamBlock];
    uint32_t capacity;
    uint32_t count;
    void* user;
    kazFlushProc flush;
    kazNameToIdProc name_to_id;  // null: names inline
    uint16_t mode;
};

struct kazStreamReader {
    uint8_t data[kazStreamBlock];
    uint32_t capacity;
    uint32_t position;
    uint32_t fill;
    void* user;
    kazRefillProc refill;
    kazIdToNameProc id_to_name;
    uint16_t mode;
};

/// Bytes the packer writes for the node in the plain form (names as ids when the flag is set); 0 for no node.
DEFKIT_API uint32_t _KAZSNPS(yvContext* context, kazNode* start, const char* path, uint16_t names_as_ids);
/// Appends the node's stream to the writer. 1 for no node, a node with no stored form or a value over the
/// format's limits; kazNoMemory; kazStoreFailed.
DEFKIT_API int _KAZSNPK(yvContext* context, kazNode* start, const char* path, kazStreamWriter* writer);
/// Packs the node through a writer of its own and flushes the rest. In kazStreamResource mode `user` must be the
/// resource manager's own content sink, so applications use kazStreamPlain.
DEFKIT_API int _KAZSNW(yvContext* context, kazNode* start, const char* path, void* user, kazFlushProc flush,
                       kazNameToIdProc name_to_id, uint16_t mode);
/// Reads one node from the reader and stores it at the path (an existing node is emptied and reused). 1 when a
/// node cannot be stored or the stream is malformed or ends early; bytes that are no node tag store nothing.
DEFKIT_API int _KAZSNU(yvContext* context, kazNode* start, const char* path, kazStreamReader* reader);
/// Reads a node through a reader of its own.
DEFKIT_API int _KAZSNR(yvContext* context, kazNode* start, const char* path, void* user, kazRefillProc refill,
                       kazIdToNameProc id_to_name, uint16_t mode);

// ---------------------------------------------------------------------------------------------------------------
// Resource files: store files whose object map names a 310-byte header tagged "RESFILE". Changes reach the file
// only at _KAZFCO: a writable file is shadowed unless its options say otherwise.

typedef struct kazFile kazFile;

enum {
    kazFilePath = 0x1,
    kazFileAccess = 0x2,
    kazFileKind = 0x4,
    kazFileCreator = 0x8,
    kazFileShadowing = 0x10,
    kazAccessRead = 0,
    kazAccessReadWrite = 1,
};

typedef struct kazFileOptions {
    uint32_t mask;
    const char* path;
    uint16_t access;      // kazAccessRead (the default) or kazAccessReadWrite; open only
    const char* kind;     // "RSRC" (the default) or "OLE2STG" for a compound file; create only
    const char* creator;  // four characters, kept in the store's header; create only
    uint16_t shadowing;   // 0 off, otherwise on
} kazFileOptions;

/// Opens a resource file (a compound file is recognised by its signature). Null on failure: kazNoPath,
/// kazNoMemory, kazNotResourceFile, kazStoreFailed; nothing pushed for a store file without a resource header.
DEFKIT_API kazFile* _KAZFOP(yvContext* context, const kazFileOptions* options);
/// Creates a resource file, writable; it is deleted again when closed before its first commit.
DEFKIT_API kazFile* _KAZFCR(yvContext* context, const kazFileOptions* options);
/// Writes the directory, node-name table and header and commits: 0; 1 for a read-only file (not pushed), a
/// store failure or a failed write; kazNoMemory.
DEFKIT_API int _KAZFCO(yvContext* context, kazFile* file);
/// Rolls back to the last commit and reloads the header and directory: 0 or 1.
DEFKIT_API int _KAZFCA(yvContext* context, kazFile* file);
/// Closes and frees the file: 0, or 1 when its store reported a failure (the record is freed all the same).
DEFKIT_API int _KAZFCL(yvContext* context, kazFile* file);
/// Renames the file on disk and goes on with it there: 0, or 1 (kazRenameRefused when the target exists; a file
/// with changes not committed is refused with the store's -207 and kazStoreFailed).
DEFKIT_API int _KAZFRN(yvContext* context, kazFile* file, const char* new_path);
/// Copies the file and goes on with the copy: 0; -2 the copy failed, the file goes on at its old path; -1 the
/// copy could not be opened, -3 neither could the old file: the file record is freed for both.
DEFKIT_API int _KAZFCPY(yvContext* context, kazFile* file, const char* new_path);
/// Sets the description (256 bytes, NUL-padded), written at the next commit.
DEFKIT_API int _KAZFSD(yvContext* context, kazFile* file, const char* text);
/// Copies at most min(size, 256) bytes of the description and sets buffer[size - 1] to NUL.
DEFKIT_API int _KAZFGD(yvContext* context, kazFile* file, uint16_t size, char* buffer);

// ---------------------------------------------------------------------------------------------------------------
// The resource directory: resources named by (name, type name), each with a description, its packed node tree
// and its texts in the string tables, grouped under its serial.

/// A directory entry as the listings give it.
typedef struct kazEntryHeader {
    char name[32];
    char type[32];
    char description[80];
    uint32_t serial;
    uint32_t strings;  // texts kept in string-table rows
} kazEntryHeader;

/// The entry count into `*count` and, for 1 to 400 entries, a new array (_KAZCFR) in listing order. 1 (not
/// pushed) for more than 400 entries; kazNoMemory.
DEFKIT_API int _KAZRLST(yvContext* context, kazFile* file, uint16_t* count, kazEntryHeader** entries);
DEFKIT_API uint16_t _KAZRNO(yvContext* context, kazFile* file);
/// Copies entries from `first` (listing order) up to `capacity`; the number copied.
DEFKIT_API uint16_t _KAZRLH(yvContext* context, kazFile* file, uint16_t first, kazEntryHeader* entries,
                            uint16_t capacity);
/// The most recently opened file of the context that has the resource, or null.
DEFKIT_API kazFile* _KAZRFF(yvContext* context, const char* name, const char* type);
/// Names are cut to 31 characters before they are compared or stored.
DEFKIT_API int _KAZRCR(yvContext* context, kazFile* file, const char* name, const char* type);
DEFKIT_API int _KAZRDY(yvContext* context, kazFile* file, const char* name, const char* type);
DEFKIT_API int _KAZRRN(yvContext* context, kazFile* file, const char* new_name, const char* new_type,
                       const char* old_name, const char* old_type);
/// Loads the resource's tree to (node, path), replacing what is there, with texts of the file's read table.
DEFKIT_API int _KAZRGC(yvContext* context, kazFile* file, const char* name, const char* type, kazNode* node,
                       const char* path);
/// Writes the node at (node, path) as the resource's content and its texts as string-table rows. The tree is
/// packed and checked before anything stored changes: a failure leaves the old content and texts.
DEFKIT_API int _KAZRSC(yvContext* context, kazFile* file, const char* name, const char* type, kazNode* node,
                       const char* path);
DEFKIT_API int _KAZRGD(yvContext* context, kazFile* file, const char* name, const char* type, uint16_t size,
                       char* buffer);
/// Keeps at most 79 characters.
DEFKIT_API int _KAZRSD(yvContext* context, kazFile* file, const char* name, const char* type, const char* text);

// ---------------------------------------------------------------------------------------------------------------
// String tables: record types of UI-string rows (group id = a resource's serial, string id = the text's number
// in its packed tree). "QZSSTRINGS" (id 4) is the default table; "QZSSTRINGS_" + a language code of one to three
// characters is a language's. A file reads texts from its language's table where it has one and writes them to
// the default table.

enum { kazDefaultTable = 4 };

/// A serial and the number of texts of one resource.
typedef struct kazSerialCount {
    uint32_t serial;
    uint32_t strings;
} kazSerialCount;

/// The current language code (from NLS_LANG) into `buffer` (at least 8 bytes); 1 when there is none.
DEFKIT_API int _KAZYGCL(yvContext* context, char* buffer);
/// The character-set id of the current language.
DEFKIT_API uint16_t _KAZYGDC(yvContext* context);
/// `*flag` = 1 when the character set has characters of more than one byte; 1 when the set is unknown.
DEFKIT_API int _KAZYBIC(uint16_t charset, uint16_t* flag);
/// Sets the language code of the file's header (1-3 characters), written at the next commit.
DEFKIT_API int _KAZYSBL(yvContext* context, kazFile* file, const char* code);
/// The header's language code ("US" in place of "___") into `buffer` (at least 4 bytes).
DEFKIT_API int _KAZYGBL(yvContext* context, kazFile* file, char* buffer);
/// Selects the tables read from and written to: null or "" keeps one, "___" is the default table. 1 when a table
/// does not exist (status 0 and kazStoreFailed pushed).
DEFKIT_API int _KAZYSL(yvContext* context, kazFile* file, const char* read_code, const char* write_code);
/// The number of string tables, the default included; with `codes`, codes[i] (4 bytes each) gets the code of
/// table i from 1 on. 0 when the store query fails.
DEFKIT_API uint16_t _KAZYQL(yvContext* context, kazFile* file, char** codes);
/// The table id of the language, creating the table when missing; 4 for no code, "", "___" or 4 characters and
/// more; -1 on failure.
DEFKIT_API int32_t _KAZYCR(yvContext* context, kazFile* file, const char* code);
/// As _KAZYCR without creating: -1 when there is no such table.
DEFKIT_API int32_t _KAZYFD(yvContext* context, kazFile* file, const char* code);
/// Sets a row, replacing one with the same key: 0 or kazStoreFailed.
DEFKIT_API int _KAZYSS(yvContext* context, kazFile* file, uint32_t table, uint32_t group, uint32_t string,
                       const yvString* text);
DEFKIT_API int _KAZYUS(yvContext* context, kazFile* file, uint32_t table, uint32_t group, uint32_t string,
                       const yvString* text);
/// Inserts a row without looking for one with the same key.
DEFKIT_API int _KAZYIS(yvContext* context, kazFile* file, uint32_t table, uint32_t group, uint32_t string,
                       const yvString* text);
DEFKIT_API int _KAZYDS(yvContext* context, kazFile* file, uint32_t table, uint32_t group, uint32_t string);
/// The row's text as a new NUL-terminated copy (_KAZCFR), its length and charset: 0, kazNoMemory or
/// kazStoreFailed.
DEFKIT_API int _KAZYGS(yvContext* context, kazFile* file, uint32_t table, uint32_t group, uint32_t string,
                       yvString* text);
/// The row at a 1-based position of the table (0 and 1 give the first), then the rows after it: 0; 1 at the
/// end or when a row cannot be loaded (not pushed); kazNoMemory.
DEFKIT_API int _KAZYLS(yvContext* context, kazFile* file, uint32_t table, uint32_t position, uint32_t* group,
                       uint32_t* string, yvString* text);
DEFKIT_API int _KAZYNS(yvContext* context, kazFile* file, uint32_t table, uint32_t* group, uint32_t* string,
                       yvString* text);
/// Gives the resource a serial; the file's next serial grows past it when needed. kazResourceExists (pushed) when
/// another resource of the file has that serial, since a serial groups the texts of one resource.
DEFKIT_API int _KAZYSRI(yvContext* context, kazFile* file, const char* name, const char* type, uint32_t serial);
/// The number of resources and a new array (_KAZCFR) of their serials and text counts in listing order.
DEFKIT_API int _KAZYSNL(yvContext* context, kazFile* file, uint16_t* count, kazSerialCount** serials);
