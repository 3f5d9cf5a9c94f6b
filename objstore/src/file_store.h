// Operations of the file store that the library's upper layers (sessions, repacking) use and that are not
// exported: the status of the last open, write-back, record deletion by key, the next-match step and the array
// cursor behind the session's array fetches.
#pragma once

#include <objstore/objstore.h>

/// Status and detail of the last open or create of the context.
int qziLastStatus(yvContext* context, int* detail);

/// Writes back the dirty pages and the header of an unshadowed file and forces them to disk.
int qzrFlush(yvContext* context, qziFile* file);

/// As _QZRSSC, with the status of the registry insert in `status` (1 when it was stored or already there).
uint8_t qzrRegisterType(yvContext* context, qziFile* file, const char* name, const char* comment,
                                     int* status);

/// Deletes the first record matching the key in `entry` (-101 when none); the B-tree's delete operation.
int qzrDeleteOne(yvContext* context, qziFile* file, uint8_t* entry);

/// Deletes every record matching the key (0 when none matched).
int qzrDeleteAll(yvContext* context, qziFile* file, uint8_t* entry);

/// The next record matching the key of the last _QZRCLD (or of a restored array cursor).
int qzrLoadNext(yvContext* context, qziFile* file, uint8_t type_id, void** object, const qzsStrcD* desc,
                             void* reserved, uint8_t* key);

/// Array cursor: open loads the first batch of up to n objects, next the following batch, close ends it.
int qzrArrayOpen(yvContext* context, qziFile* file, int* cursor, uint8_t type_id, qzsObjArray** array,
                              const qzsStrcD* desc, const qzsQDesc* query, int n);
int qzrArrayNext(yvContext* context, qziFile* file, int cursor, uint8_t type_id, qzsObjArray** array,
                              const qzsStrcD* desc, int n);
int qzrArrayClose(yvContext* context, qziFile* file, int cursor);
