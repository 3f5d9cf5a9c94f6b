// The heap: blocks of at least 16 KB from the system allocator, each a row of chunks. A chunk starts with a
// 16-byte header (a link word, then its size with the in-use flag in bit 0) and hands out the bytes after it, so
// every area is 16-byte aligned. A block's free chunks form a list in address order; a free merges neighbours and a
// block goes back to the system as soon as its last chunk is freed. Blocks are tried newest first, chunks best fit.
//
// The link word of a chunk in use holds the size the caller asked for: reallocation copies no more than that, and
// under AddressSanitizer every byte beyond it, every header and every free chunk is poisoned.
#include "heap.h"

#include "poison.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace suppkit::heap {
namespace {

constexpr std::size_t chunk_header = 16;
constexpr std::size_t granule = 16;
constexpr std::size_t minimum_chunk = 32;      // a header and one granule; smaller remainders are not split off
constexpr std::size_t standard_block = 16384;  // most blocks; larger requests get a block of their own size
constexpr std::size_t in_use_flag = 1;

struct ChunkHeader {
    std::size_t link;  // next free chunk's address while free; the requested size while in use
    std::size_t size;  // header included, a multiple of granule; bit 0 set while in use
};

struct Block {
    Block* next;
    std::byte* base;
    std::size_t size;
    std::byte* first_free;
    std::size_t chunks_in_use;
    std::size_t free_bytes;
};

struct Heap {
    int use_count = 1;
    Block* first = nullptr;                       // newest first
    std::map<std::uintptr_t, Block*> by_address;  // base address → block, to find a pointer's block
};

Heap* heap_of(yvContext* context) {
    return context ? static_cast<Heap*>(context->slot[yvSlotHeap]) : nullptr;
}

ChunkHeader load(const std::byte* chunk) {
    ChunkHeader header;
    unpoison(chunk, chunk_header);
    std::memcpy(&header, chunk, chunk_header);
    poison(chunk, chunk_header);
    return header;
}

void store(std::byte* chunk, ChunkHeader header) {
    unpoison(chunk, chunk_header);
    std::memcpy(chunk, &header, chunk_header);
    poison(chunk, chunk_header);
}

std::byte* as_chunk(std::size_t link) {
    return reinterpret_cast<std::byte*>(link);
}
std::size_t as_link(std::byte* chunk) {
    return reinterpret_cast<std::size_t>(chunk);
}

/// The chunk size that holds `size` bytes, or 0 when no chunk can.
std::size_t chunk_size_for(std::size_t size) {
    if (size > SIZE_MAX - chunk_header - granule) return 0;
    std::size_t needed = (size + chunk_header + granule - 1) / granule * granule;
    return std::max(needed, minimum_chunk);
}

Block* create_block(Heap& heap, std::size_t needed) {
    std::size_t size = std::max(needed, standard_block);
    auto* base = static_cast<std::byte*>(::operator new (size, std::align_val_t{granule}, std::nothrow));
    if (!base) return nullptr;
    auto* block = new (std::nothrow) Block{heap.first, base, size, base, 0, size};
    if (!block) {
        ::operator delete (base, std::align_val_t{granule});
        return nullptr;
    }
    try {
        heap.by_address.emplace(reinterpret_cast<std::uintptr_t>(base), block);
    } catch (...) {
        delete block;
        ::operator delete (base, std::align_val_t{granule});
        return nullptr;
    }
    poison(base, size);
    store(base, {0, size});
    heap.first = block;
    return block;
}

void free_block_memory(Block* block) {
    unpoison(block->base, block->size);
    ::operator delete (block->base, std::align_val_t{granule});
    delete block;
}

void release_block(Heap& heap, Block* block) {
    Block** link = &heap.first;
    while (*link != block) link = &(*link)->next;
    *link = block->next;
    heap.by_address.erase(reinterpret_cast<std::uintptr_t>(block->base));
    free_block_memory(block);
}

/// Takes a chunk of `needed` bytes from the block's free list by best fit (lowest address among equal sizes);
/// null when none is large enough.
std::byte* take_chunk(Block& block, std::size_t needed) {
    if (block.free_bytes < needed) return nullptr;
    std::byte* best = nullptr;
    std::byte* best_previous = nullptr;
    std::size_t best_size = 0;
    std::byte* previous = nullptr;
    for (std::byte* chunk = block.first_free; chunk;) {
        ChunkHeader header = load(chunk);
        if (header.size >= needed && (!best || header.size < best_size)) {
            best = chunk;
            best_previous = previous;
            best_size = header.size;
        }
        previous = chunk;
        chunk = as_chunk(header.link);
    }
    if (!best) return nullptr;

    ChunkHeader header = load(best);
    std::size_t taken = best_size;
    std::byte* replacement = as_chunk(header.link);
    if (best_size - needed >= minimum_chunk) {
        taken = needed;
        replacement = best + needed;
        store(replacement, {header.link, best_size - needed});
    }
    if (best_previous) {
        ChunkHeader previous_header = load(best_previous);
        store(best_previous, {as_link(replacement), previous_header.size});
    } else {
        block.first_free = replacement;
    }
    block.free_bytes -= taken;
    ++block.chunks_in_use;
    store(best, {0, taken});
    return best;
}

/// Marks the chunk as in use for `size` bytes and opens those bytes to the caller.
void* hand_out(std::byte* chunk, std::size_t size) {
    ChunkHeader header = load(chunk);
    store(chunk, {size, header.size | in_use_flag});
    std::byte* area = chunk + chunk_header;
    unpoison(area, size);
    return area;
}

void* allocate_chunk(Heap& heap, std::size_t size) {
    std::size_t needed = chunk_size_for(size);
    if (needed == 0) return nullptr;
    for (Block* block = heap.first; block; block = block->next)
        if (std::byte* chunk = take_chunk(*block, needed)) return hand_out(chunk, size);
    Block* block = create_block(heap, needed);
    if (!block) return nullptr;
    return hand_out(take_chunk(*block, needed), size);
}

struct Found {
    Block* block;
    std::byte* chunk;
    ChunkHeader header;
};

/// The block and in-use chunk that `pointer` was handed out from; block null when it is no area of this heap.
Found find_area(Heap& heap, const void* pointer) {
    auto address = reinterpret_cast<std::uintptr_t>(pointer);
    auto after = heap.by_address.upper_bound(address);
    if (after == heap.by_address.begin()) return {};
    Block* block = std::prev(after)->second;
    auto base = reinterpret_cast<std::uintptr_t>(block->base);
    if (address < base + chunk_header || address >= base + block->size || (address - base) % granule != 0) return {};
    std::byte* chunk = block->base + (address - base) - chunk_header;
    if (!poisoned(chunk, chunk_header)) return {};  // a caller's bytes, not a header
    ChunkHeader header = load(chunk);
    std::size_t size = header.size & ~in_use_flag;
    if (!(header.size & in_use_flag) || size < minimum_chunk || size % granule != 0 ||
        size > block->size - static_cast<std::size_t>(chunk - block->base) || header.link > size - chunk_header)
        return {};
    return {block, chunk, header};
}

/// Puts a chunk back into its block's free list in address order, merging it with free neighbours.
void insert_free(Block& block, std::byte* chunk, std::size_t size) {
    std::byte* previous = nullptr;
    std::byte* next = block.first_free;
    while (next && next < chunk) {
        previous = next;
        next = as_chunk(load(next).link);
    }
    if (next && chunk + size == next) {
        ChunkHeader next_header = load(next);
        size += next_header.size;
        next = as_chunk(next_header.link);
    }
    if (previous) {
        ChunkHeader previous_header = load(previous);
        if (previous + previous_header.size == chunk) {
            store(previous, {as_link(next), previous_header.size + size});
            return;
        }
        store(previous, {as_link(chunk), previous_header.size});
    } else {
        block.first_free = chunk;
    }
    store(chunk, {as_link(next), size});
}

void free_area(Heap& heap, void* pointer) {
    Found found = find_area(heap, pointer);
    if (!found.block) return;
    Block& block = *found.block;
    std::size_t size = found.header.size & ~in_use_flag;
    block.free_bytes += size;
    if (--block.chunks_in_use == 0) {
        release_block(heap, &block);
        return;
    }
    poison(found.chunk + chunk_header, size - chunk_header);
    // The header stays behind when the chunk merges into the free chunk before it; it must no longer read as in use.
    store(found.chunk, {0, size});
    insert_free(block, found.chunk, size);
}

}  // namespace

int start(yvContext* context) {
    if (!context) return yvHeapFailed;
    if (Heap* heap = heap_of(context)) {
        ++heap->use_count;
        return 0;
    }
    Heap* heap = new (std::nothrow) Heap;
    if (!heap) return yvHeapFailed;
    context->slot[yvSlotHeap] = heap;
    return 0;
}

int stop(yvContext* context) {
    Heap* heap = heap_of(context);
    if (!heap) return yvHeapFailed;
    if (--heap->use_count > 0) return 0;
    for (Block* block = heap->first; block;) {
        Block* next = block->next;
        free_block_memory(block);
        block = next;
    }
    context->slot[yvSlotHeap] = nullptr;
    delete heap;
    return 0;
}

void* allocate(yvContext* context, std::size_t size) {
    Heap* heap = heap_of(context);
    if (!heap || size == 0) return nullptr;
    return allocate_chunk(*heap, size);
}

void* reallocate(yvContext* context, void* old, std::size_t size, bool empty_allowed) {
    Heap* heap = heap_of(context);
    if (!heap || (size == 0 && !empty_allowed)) return nullptr;
    if (!old) return allocate_chunk(*heap, size);
    Found found = find_area(*heap, old);
    if (!found.block) return nullptr;
    std::size_t kept = std::min(size, found.header.link);
    void* area = allocate_chunk(*heap, size);
    if (!area) return nullptr;
    std::memcpy(area, old, kept);
    free_area(*heap, old);
    return area;
}

void release(yvContext* context, void* pointer) {
    Heap* heap = heap_of(context);
    if (heap && pointer) free_area(*heap, pointer);
}

char* copy_text(yvContext* context, const char* text, std::size_t length) {
    if (length == SIZE_MAX) return nullptr;
    auto* copy = static_cast<char*>(allocate(context, length + 1));
    if (!copy) return nullptr;
    if (text && length) std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

}  // namespace suppkit::heap
