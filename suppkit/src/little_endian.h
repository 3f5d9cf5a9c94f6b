// Little-endian fields of the error stack's packed entries, written and read byte by byte.
#pragma once

#include <cstdint>

namespace suppkit {

inline void put16(unsigned char* at, std::uint16_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

inline void put32(unsigned char* at, std::uint32_t value) {
    put16(at, static_cast<std::uint16_t>(value));
    put16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

inline std::uint16_t get16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline std::uint32_t get32(const unsigned char* at) {
    return get16(at) | std::uint32_t{get16(at + 2)} << 16;
}

}  // namespace suppkit
