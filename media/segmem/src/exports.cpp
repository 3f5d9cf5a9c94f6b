// The exported names: each checks its arguments and calls the readable operation.
#include "buffer.h"

// Forwards each call to the segmem operations and keeps null pointers away from those that take
// the buffer by reference. A missing buffer is answered in the form of the result: mmMissing for a
// status, 0 for a count or a size. Creating and destroying pass their pointers on unchecked, and
// only those two and resizing pass the context on.
SEGMEM_API mmmmBuffer* _MMMMSA(yvContext* context, uint32_t size, const mmmmOptions* options) {
    return segmem::create(context, size, options);
}

SEGMEM_API mmStatus _MMMMSR(yvContext* context, mmmmBuffer* buffer, uint32_t size) {
    return buffer ? segmem::resize(context, *buffer, size) : mmMissing;
}

SEGMEM_API void _MMMMSF(yvContext* context, mmmmBuffer* buffer) {
    segmem::destroy(context, buffer);
}

SEGMEM_API uint16_t _MMMMSG(yvContext*, mmmmBuffer* buffer, void* destination, uint32_t offset, uint16_t count) {
    if (!buffer || !destination) return 0;
    return static_cast<uint16_t>(segmem::copy_out(*buffer, destination, offset, count));
}

SEGMEM_API uint16_t _MMMMSS(yvContext*, mmmmBuffer* buffer, const void* source, uint32_t offset, uint16_t count) {
    if (!buffer || !source) return 0;
    return static_cast<uint16_t>(segmem::copy_in(*buffer, source, offset, count));
}

SEGMEM_API uint32_t _MMMMLA(yvContext*, mmmmBuffer* buffer, void** address, uint32_t offset) {
    if (!address) return 0;
    // The address is cleared here as well, so a caller who overlooks the 0 holds no stale pointer.
    if (!buffer) {
        *address = nullptr;
        return 0;
    }
    return segmem::lock_at(*buffer, address, offset);
}

SEGMEM_API mmStatus _MMMMUA(yvContext*, mmmmBuffer* buffer, uint32_t offset) {
    return buffer ? segmem::unlock_at(*buffer, offset) : mmMissing;
}

SEGMEM_API uint32_t _MMMMGS(yvContext*, mmmmBuffer* buffer) {
    return buffer ? buffer->data_size : 0;
}

SEGMEM_API void _MMMMQV(yvContext*, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                        uint16_t* v6) {
    constexpr uint16_t version[] = {2, 0, 5, 7, 0, 4};
    uint16_t* out[] = {v1, v2, v3, v4, v5, v6};
    for (int i = 0; i < 6; ++i) {
        // A null pointer skips its own number without shifting the later ones.
        if (out[i]) *out[i] = version[i];
    }
}
