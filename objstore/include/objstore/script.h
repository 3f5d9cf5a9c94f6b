// Store scripts: a text form of classes, objects and constant mappings that a session reads into its back end
// (_QZSGPR) and writes out from it (_QZSGDS, _QZSGDF, _QZSGSM). A script block serves one file: _QZSGIN, then
// _QZSGFOP (read) or _QZSGFOH (write), the reading or writing calls, _QZSGFCL and _QZSGTM. The session needs a
// name cache (kind bit qzsKindNames). Errors are recorded in the session's error record with code qzsScriptError and the
// script's own code (-1 to -47) as sub-code; the stop level passed to the block says which codes end the reading.
#pragma once

#include <objstore/session.h>

typedef struct qzsgBlock qzsgBlock;

/// Keyword ids (17), type ids (20) and the type names' value-type words (20), in table order.
OBJSTORE_DATA const int32_t _QZSGKWTKIDS[17];
OBJSTORE_DATA const int32_t _QZSGTPTKIDS[20];
OBJSTORE_DATA const uint16_t _QZSGVTS[20];

/// A new script block for the session: mode 1 prepares a writer, any other mode a reader; null without a session
/// or memory. Codes of the script at or above stop_level are reported and passed over.
OBJSTORE_API qzsgBlock* _QZSGIN(yvContext* context, qzsSession* session, int16_t stop_level, int mode);
/// Opens a script file for reading. 1, or 0 when it cannot be opened.
OBJSTORE_API int _QZSGFOP(yvContext* context, qzsgBlock* block, const char* file_name, const char* mode);
/// Reads the open script into the session's back end, with `desc` for classes not described in it. 1 when it held
/// something; qzsScriptError when it held nothing; else the first script code below the stop level (negative,
/// also recorded in the session's error record under qzsScriptError).
OBJSTORE_API int _QZSGPR(yvContext* context, qzsgBlock* block, int16_t stop_level, const qzsStrcD* desc);
/// 1 when the file was closed and everything written reached it; 0 otherwise.
OBJSTORE_API int _QZSGFCL(yvContext* context, qzsgBlock* block);
/// Frees a script block (closing its file without checks). 1.
OBJSTORE_API int _QZSGTM(yvContext* context, qzsgBlock* block);
/// Opens a script file for writing and writes the header line. 1, or 0 when it cannot be opened.
OBJSTORE_API int _QZSGFOH(yvContext* context, qzsgBlock* block, const char* file_name, const char* mode,
                          const char* header);
/// Writes the class description of `cls` (from `desc`, or built from the session) and hands back the descriptor
/// used. 1; a script code when no descriptor can be had or a field type has no script form; qzsNullHandle.
OBJSTORE_API int _QZSGDS(yvContext* context, qzsgBlock* block, const char* cls, const qzsStrcD* desc,
                         const qzsStrcD** out);
/// Writes one object of class `cls` as an instance. 1; a script code when it cannot be written; qzsNullHandle.
OBJSTORE_API int _QZSGDF(yvContext* context, qzsgBlock* block, const void* object, const qzsStrcD* desc,
                         const char* cls);
/// Writes the constant mappings and their usage. 1; a script code when the session's long fields that hold them
/// cannot be read; qzsNullHandle.
OBJSTORE_API int _QZSGSM(yvContext* context, qzsgBlock* block);

/// Appends to *buffer (of `size` bytes) the lines of a source file between "/*CBEG("tag")*/" and "/*CEND*/";
/// item is "@FRAG=file tag". The length appended goes to *length. 1, or 0 when the file cannot be read.
OBJSTORE_API int _QZSLUR(yvContext* context, qzsSession* session, const char* item, int32_t* length, char* buffer,
                         int32_t size);
