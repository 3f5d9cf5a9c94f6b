// Tells AddressSanitizer which bytes of the heap's blocks a caller may touch: free chunks and chunk headers are
// poisoned, so that overruns and use after free are reported. Without the sanitizer these do nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace suppkit {

inline void poison(const void* address, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_poison_memory_region(address, size);
#else
    (void)address;
    (void)size;
#endif
}

inline void unpoison(const void* address, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_unpoison_memory_region(address, size);
#else
    (void)address;
    (void)size;
#endif
}

/// Whether every 8-byte granule of [address, address + size) is poisoned; always true without the sanitizer.
inline bool poisoned(const void* address, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    for (std::size_t at = 0; at < size; at += 8)
        if (!__asan_address_is_poisoned(static_cast<const char*>(address) + at)) return false;
#else
    (void)address;
    (void)size;
#endif
    return true;
}

}  // namespace suppkit
