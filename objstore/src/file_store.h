// Operations behind the exported names, for the library's upper layers (sessions, repacking) and its tests: the
// status of the last open, write-back, deletion by key, the next-match step and the array cursor. They have C
// linkage like the exported names but are not in the library's list, so the library does not export them.
#pragma once

#include <objstore/objstore.h>

/// Status and detail of the last open or create of the context.
OBJSTORE_API int qziLastStatus(yvContext* context, int* detail);

/// Writes back the dirty pages and the header of an unshadowed file and forces them to disk.
OBJSTORE_API int qzrFlush(yvContext* context, qziFile* file);

/// As _QZRSSC, with the status of the registry insert in `status` (1 when it was stored or already there).
OBJSTORE_API uint8_t qzrRegisterType(yvContext* context, qziFile* file, const char* name, const char* comment,
                                     int* status);

/// Deletes the first record matching the key in `entry` (-101 when none); the B-tree's delete operation.
OBJSTORE_API int qzrDeleteOne(yvContext* context, qziFile* file, uint8_t* entry);

/// Deletes every record matching the key (0 when none matched).
OBJSTORE_API int qzrDeleteAll(yvContext* context, qziFile* file, uint8_t* entry);

/// The next record matching the key of the last _QZRCLD (or of a restored array cursor).
OBJSTORE_API int qzrLoadNext(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                             void* reserved, uint8_t* key);

/// Array cursor: open loads the first batch of up to n objects, next the following batch, close ends it.
OBJSTORE_API int qzrArrayOpen(yvContext* context, qziFile* file, int* cursor, uint8_t type_id, qzsObjArray** array,
                              const qzsStrcD* desc, const qzsQDesc* query, int n);
OBJSTORE_API int qzrArrayNext(yvContext* context, qziFile* file, int cursor, uint8_t type_id, qzsObjArray** array,
                              const qzsStrcD* desc, int n);
OBJSTORE_API int qzrArrayClose(yvContext* context, qziFile* file, int cursor);
