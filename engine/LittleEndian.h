#pragma once

// Little-endian integers at a byte offset: the byte order of the data, memo
// and index files and of PERTERM.STM. Callers check the bounds; these only
// assemble the bytes.

#include <cstdint>

namespace orvita::little_endian {

inline std::uint16_t ReadU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::uint32_t ReadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void WriteU16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void WriteU32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// The signed forms are the same bytes in two's complement.
inline std::int16_t ReadInt16(const unsigned char* p) { return static_cast<std::int16_t>(ReadU16(p)); }

inline std::int32_t ReadInt32(const unsigned char* p) { return static_cast<std::int32_t>(ReadU32(p)); }

inline void WriteInt16(unsigned char* p, std::int16_t v) { WriteU16(p, static_cast<std::uint16_t>(v)); }

inline void WriteInt32(unsigned char* p, std::int32_t v) { WriteU32(p, static_cast<std::uint32_t>(v)); }

} // namespace orvita::little_endian
