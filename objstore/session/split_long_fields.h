// Two-part long fields of store files: long field c is the plain field 2c (the body, whole 4080-byte pages) followed
// by the plain field 2c + 1 (the tail, the last page's bytes while they are fewer than 1920, which then stay in the
// descriptor record instead of taking a page of their own).
#pragma once

#include <objstore/objstore.h>

namespace qzs {

/// Writes length bytes at offset into the two-part field id, creating or extending it; never-written bytes read as
/// zeros. 1 or the first failing step's status.
int split_write(yvContext* context, qziFile* file, int32_t id, int32_t offset, int32_t length, const void* buffer);

/// Destroys both parts; 1 when at least one existed, else the status of the body's destruction (-101).
int split_destroy(yvContext* context, qziFile* file, int32_t id);

}  // namespace qzs
