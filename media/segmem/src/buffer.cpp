/*
 * Keeps a byte buffer as a table of chunks in which each chunk in use is full except possibly the
 * last, so that a division by chunk_size turns an offset into a chunk and a place in it. Creation,
 * growth and shrinking meet in resize, which lets grow or shrink change the chunks and only then
 * records the new chunk count and data size. Copies in both directions and the zeroing of growth
 * go through walk, which locks one chunk at a time. lock_at instead leaves its chunk locked for
 * the caller, and resize refuses to run until unlock_at has undone such locks.
 */
#include "buffer.h"

#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace segmem {
namespace {

// This caps the data at 65535 times the chunk size: 4259775000 bytes with the default of 65000,
// and only 65535 bytes with a chunk size of 1.
constexpr uint32_t most_chunks = UINT16_MAX;  // the chunk count and the table capacity are 16-bit

// The default chunk memory: the process heap, whose blocks never move, so a handle is simply the address. New
// chunks come zeroed from it.
uintptr_t heap_allocate(uintptr_t, size_t count) {
    return reinterpret_cast<uintptr_t>(std::calloc(count ? count : 1, 1));
}
uintptr_t heap_reallocate(uintptr_t, uintptr_t handle, size_t count) {
    // What realloc adds is not zeroed, which resize makes up for. On failure the old block stays
    // valid, so the handle still in the table remains good.
    return reinterpret_cast<uintptr_t>(std::realloc(reinterpret_cast<void*>(handle), count ? count : 1));
}
void heap_free(uintptr_t, uintptr_t handle) {
    std::free(reinterpret_cast<void*>(handle));
}
void* heap_lock(uintptr_t, uintptr_t handle) {
    return reinterpret_cast<void*>(handle);
}
void heap_unlock(uintptr_t, uintptr_t) {}

uint32_t chunks_for(const mmmmBuffer& buffer, uint64_t size) {
    // Rounds up: with chunks of 65000, a size of 65000 gives 1 and 65001 gives 2. A size of 0 is
    // set apart because size - 1 would wrap.
    return size == 0 ? 0 : static_cast<uint32_t>((size - 1) / buffer.chunk_size + 1);
}

/// Bytes held by the last chunk in use.
uint32_t last_chunk_fill(const mmmmBuffer& buffer) {
    return buffer.data_size - (buffer.chunks_in_use - 1u) * static_cast<uint32_t>(buffer.chunk_size);
}

// The lock callback runs only for the first of several nested locks; the later ones reuse its
// address. The count goes up even when the callback answers null, so a caller that gets null must
// still call unlock_chunk.
std::byte* lock_chunk(mmmmBuffer& buffer, uint32_t index) {
    mmmmChunk& chunk = buffer.table[index];
    void* address;
    if (!buffer.lock) {
        address = reinterpret_cast<void*>(chunk.handle);
    } else if (chunk.lock_count == 0) {
        address = chunk.address = buffer.lock(buffer.callback_context, chunk.handle);
    } else {
        address = chunk.address;
    }
    ++chunk.lock_count;
    return static_cast<std::byte*>(address);
}

mmStatus unlock_chunk(mmmmBuffer& buffer, uint32_t index) {
    if (!buffer.table) return mmOk;
    mmmmChunk& chunk = buffer.table[index];
    if (chunk.lock_count == 0) return mmWrongState;
    if (--chunk.lock_count == 0 && buffer.unlock) buffer.unlock(buffer.callback_context, chunk.handle);
    return mmOk;
}

bool any_locked(const mmmmBuffer& buffer) {
    if (!buffer.table) return false;
    return std::any_of(buffer.table, buffer.table + buffer.table_capacity,
                       [](const mmmmChunk& chunk) { return chunk.lock_count > 0; });
}

bool ensure_table(yvContext* context, mmmmBuffer& buffer, uint32_t needed) {
    if (buffer.table_capacity >= needed) return true;
    // For 3 needed chunks the table gets 3 + 5 = 8 entries, so the next few chunks do not resize
    // it again. resize has already refused more than 65535.
    uint32_t capacity = std::min(needed + mmmmTableSlack, most_chunks);
    size_t bytes = capacity * sizeof(mmmmChunk);
    auto* table =
        static_cast<mmmmChunk*>(buffer.table ? _UIAPCRL(context, buffer.table, bytes) : _UIAPCAL(context, bytes));
    if (!table) return false;
    for (uint32_t i = buffer.table_capacity; i < capacity; ++i) table[i] = mmmmChunk{0, 0, nullptr};
    buffer.table = table;
    buffer.table_capacity = static_cast<uint16_t>(capacity);
    return true;
}

/// Walks [offset, offset + count) chunk by chunk, each locked while `step` sees its part; returns the bytes seen.
template <typename Step>
uint32_t walk(mmmmBuffer& buffer, uint32_t offset, uint32_t count, Step step) {
    if (offset >= buffer.data_size) return 0;
    count = std::min(count, buffer.data_size - offset);
    // Offset 129990 with chunks of 65000 is byte 64990 of chunk 1; 20 bytes from there are taken
    // as 10 in chunk 1 and 10 from the start of chunk 2.
    uint32_t index = offset / buffer.chunk_size;
    uint32_t within = offset % buffer.chunk_size;
    uint32_t done = 0;
    while (done < count && index < buffer.chunks_in_use) {
        uint32_t part = std::min<uint32_t>(buffer.chunk_size - within, count - done);
        std::byte* address = lock_chunk(buffer, index);
        if (!address) {  // a lock callback that failed
            unlock_chunk(buffer, index);
            break;
        }
        step(address + within, done, part);
        unlock_chunk(buffer, index);
        done += part;
        within = 0;
        ++index;
    }
    return done;
}

mmStatus grow(yvContext* context, mmmmBuffer& buffer, uint32_t size, uint32_t needed) {
    if (!ensure_table(context, buffer, needed)) return mmNoMemory;
    uint32_t remaining = size - buffer.data_size;
    if (buffer.chunks_in_use > 0) {
        uint32_t fill = last_chunk_fill(buffer);
        uint32_t room = buffer.chunk_size - fill;
        if (room > 0) {
            uint32_t added = std::min(room, remaining);
            mmmmChunk& last = buffer.table[buffer.chunks_in_use - 1];
            uintptr_t handle = buffer.reallocate(buffer.callback_context, last.handle, fill + added);
            if (!handle) return mmNoMemory;
            // Stored at once because the old handle may no longer be valid. If an allocation below
            // fails, the chunk merely stays longer than needed, as its fill is reckoned from
            // data_size.
            last.handle = handle;
            remaining -= added;
        }
    }
    uint32_t first_new = buffer.chunks_in_use;
    uint32_t next = first_new;
    while (remaining > 0) {
        uint32_t part = std::min<uint32_t>(buffer.chunk_size, remaining);
        uintptr_t handle = buffer.allocate(buffer.callback_context, part);
        if (!handle) {
            // Only the chunks added by this call are given back; those before first_new hold data.
            for (uint32_t i = first_new; i < next; ++i) {
                buffer.free(buffer.callback_context, buffer.table[i].handle);
                buffer.table[i].handle = 0;
            }
            return mmNoMemory;
        }
        buffer.table[next++].handle = handle;
        remaining -= part;
    }
    return mmOk;
}

mmStatus shrink(mmmmBuffer& buffer, uint32_t size, uint32_t needed) {
    if (needed > 0) {
        // For 70000 bytes in two chunks of 65000, the second keeps 5000. This step can fail and so
        // comes before the loop that frees chunks.
        uint32_t keep = size - (needed - 1) * static_cast<uint32_t>(buffer.chunk_size);
        mmmmChunk& last = buffer.table[needed - 1];
        uintptr_t handle = buffer.reallocate(buffer.callback_context, last.handle, keep);
        if (!handle) return mmNoMemory;
        last.handle = handle;
    }
    for (uint32_t i = needed; i < buffer.chunks_in_use; ++i) {
        buffer.free(buffer.callback_context, buffer.table[i].handle);
        buffer.table[i].handle = 0;
    }
    return mmOk;
}

bool options_usable(const mmmmOptions* options) {
    if (!options) return true;
    if ((options->flags & mmmmTakeMemory) && (!options->allocate || !options->reallocate || !options->free))
        return false;
    return !((options->flags & mmmmTakeChunkSize) && options->chunk_size == 0);
}

}  // namespace

mmmmBuffer* create(yvContext* context, uint32_t size, const mmmmOptions* options) {
    if (!options_usable(options)) return nullptr;
    auto* buffer = static_cast<mmmmBuffer*>(_UIAPCAL(context, sizeof(mmmmBuffer)));
    if (!buffer) return nullptr;
    *buffer = mmmmBuffer{heap_allocate,
                         heap_reallocate,
                         heap_free,
                         heap_lock,
                         heap_unlock,
                         reinterpret_cast<uintptr_t>(context),
                         mmmmDefaultChunkSize,
                         0,
                         0,
                         0,
                         nullptr};
    uint32_t flags = options ? options->flags : 0;
    if (flags & mmmmTakeMemory) {
        buffer->allocate = options->allocate;
        buffer->reallocate = options->reallocate;
        buffer->free = options->free;
        buffer->callback_context = options->callback_context;
    }
    if (flags & mmmmTakeLocking) {
        buffer->lock = options->lock;
        buffer->unlock = options->unlock;
    } else if (flags & mmmmTakeMemory) {
        buffer->lock = nullptr;
        buffer->unlock = nullptr;
    }
    if (flags & mmmmTakeChunkSize) buffer->chunk_size = options->chunk_size;
    // The chunk size has to be set by now, since resize lays out the chunks by it. destroy copes
    // with the still empty buffer that a failed resize leaves.
    if (resize(context, *buffer, size) != mmOk) {
        destroy(context, buffer);
        return nullptr;
    }
    return buffer;
}

mmStatus resize(yvContext* context, mmmmBuffer& buffer, uint32_t size) {
    // Reallocating or freeing a locked chunk could leave its holder with a dead address.
    if (any_locked(buffer)) return mmWrongState;
    if (size == buffer.data_size) return mmOk;
    uint32_t needed = chunks_for(buffer, size);
    if (needed > most_chunks) return mmNoMemory;
    uint32_t old_size = buffer.data_size;
    mmStatus status = size > old_size ? grow(context, buffer, size, needed) : shrink(buffer, size, needed);
    if (status != mmOk) return status;
    uint64_t old_end = uint64_t{buffer.chunks_in_use} * buffer.chunk_size;  // where the old last chunk ended
    buffer.chunks_in_use = static_cast<uint16_t>(needed);
    // walk clips to data_size, so the new size must be in place before the zeroing below.
    buffer.data_size = size;
    // Fresh bytes read as zero, so that a buffer grown ahead of its data never shows stale memory. New chunks of
    // the default memory are zero already; what a reallocation added to the old last chunk is not.
    if (size > old_size) {
        // From 100 to 70000 bytes, the default memory needs zeros only up to old_end = 65000,
        // because the second chunk is fresh from calloc. Other allocate callbacks promise no
        // zeros, so everything from old_size on is cleared.
        uint32_t zero_to =
            buffer.allocate == heap_allocate ? static_cast<uint32_t>(std::min<uint64_t>(size, old_end)) : size;
        if (zero_to > old_size)
            walk(buffer, old_size, zero_to - old_size,
                 [](std::byte* at, uint32_t, uint32_t part) { std::memset(at, 0, part); });
    }
    return mmOk;
}

void destroy(yvContext* context, mmmmBuffer* buffer) {
    if (!buffer) return;
    for (uint32_t i = 0; i < buffer->chunks_in_use; ++i) {
        while (buffer->table[i].lock_count > 0) unlock_chunk(*buffer, i);
        buffer->free(buffer->callback_context, buffer->table[i].handle);
    }
    _UIAPCFR(context, buffer->table);
    _UIAPCFR(context, buffer);
}

uint32_t copy_out(mmmmBuffer& buffer, void* destination, uint32_t offset, uint32_t count) {
    auto* to = static_cast<std::byte*>(destination);
    return walk(buffer, offset, count,
                [to](std::byte* at, uint32_t done, uint32_t part) { std::memcpy(to + done, at, part); });
}

// Clipped to the data like copy_out: in a buffer of 10 bytes, a count of 5 at offset 8 copies 2.
uint32_t copy_in(mmmmBuffer& buffer, const void* source, uint32_t offset, uint32_t count) {
    auto* from = static_cast<const std::byte*>(source);
    return walk(buffer, offset, count,
                [from](std::byte* at, uint32_t done, uint32_t part) { std::memcpy(at, from + done, part); });
}

uint32_t lock_at(mmmmBuffer& buffer, void** address, uint32_t offset) {
    *address = nullptr;
    if (offset >= buffer.data_size) return 0;
    uint32_t index = offset / buffer.chunk_size;
    uint32_t within = offset % buffer.chunk_size;
    std::byte* chunk = lock_chunk(buffer, index);
    if (!chunk) {
        unlock_chunk(buffer, index);
        return 0;
    }
    *address = chunk + within;
    // With 70000 bytes in chunks of 65000, offset 64990 gives 10, up to the end of its chunk, and
    // offset 69000 gives 1000, up to the end of the data.
    return std::min<uint32_t>(buffer.chunk_size - within, buffer.data_size - offset);
}

mmStatus unlock_at(mmmmBuffer& buffer, uint32_t offset) {
    if (offset >= buffer.data_size) return mmOutOfRange;
    // Only the chunk number counts, so any offset in the same chunk undoes the lock, one call for
    // each successful lock_at.
    return unlock_chunk(buffer, offset / buffer.chunk_size);
}

}  // namespace segmem
