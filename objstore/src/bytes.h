// Loads and stores of integers at any address, in the machine's order and big-endian. Pages and records place
// values at offsets that need not suit their width, so every access goes through memcpy.
#pragma once

#include <cstdint>
#include <cstring>

namespace objstore {

template <typename T>
inline T load(const void* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
inline void store(void* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

inline uint16_t swap16(uint16_t v) { return __builtin_bswap16(v); }
inline uint32_t swap32(uint32_t v) { return __builtin_bswap32(v); }
inline uint64_t swap64(uint64_t v) { return __builtin_bswap64(v); }

inline uint16_t load_be16(const void* at) { return swap16(load<uint16_t>(at)); }
inline uint32_t load_be32(const void* at) { return swap32(load<uint32_t>(at)); }
inline void store_be16(void* at, uint16_t v) { store(at, swap16(v)); }
inline void store_be32(void* at, uint32_t v) { store(at, swap32(v)); }

inline void swap_in_place16(uint8_t* at) { store(at, swap16(load<uint16_t>(at))); }
inline void swap_in_place32(uint8_t* at) { store(at, swap32(load<uint32_t>(at))); }
inline void swap_in_place64(uint8_t* at) { store(at, swap64(load<uint64_t>(at))); }

}  // namespace objstore
