// The segmented buffer's operations behind the exported names. A buffer is a header (client memory) with a table
// of chunk entries (client memory) naming chunks that its own memory callbacks provide.
#pragma once

#include <segmem/segmem.h>

#include <cstdint>

namespace segmem {

mmmmBuffer* create(yvContext* context, uint32_t size, const mmmmOptions* options);
mmStatus resize(yvContext* context, mmmmBuffer& buffer, uint32_t size);
void destroy(yvContext* context, mmmmBuffer* buffer);
uint32_t copy_out(mmmmBuffer& buffer, void* destination, uint32_t offset, uint32_t count);
uint32_t copy_in(mmmmBuffer& buffer, const void* source, uint32_t offset, uint32_t count);
uint32_t lock_at(mmmmBuffer& buffer, void** address, uint32_t offset);
mmStatus unlock_at(mmmmBuffer& buffer, uint32_t offset);

}  // namespace segmem
