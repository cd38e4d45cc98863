#pragma once
// Little-endian fields of the stored and exchanged formats (layout, library, index, settings,
// resources, bitmaps, records), read and written byte by byte whatever the host's byte order.
// The one set of helpers every folder uses; it stands on the lowest floor so that the layer's
// own formats share it.
#include <cstdint>

inline uint16_t get_le16(const void* at) {
    const auto* p = static_cast<const uint8_t*>(at);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline int16_t get_le16_signed(const void* at) {
    return static_cast<int16_t>(get_le16(at));
}
inline uint32_t get_le32_unsigned(const void* at) {
    const auto* p = static_cast<const uint8_t*>(at);
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t get_le32(const void* at) {
    return static_cast<int32_t>(get_le32_unsigned(at));
}
inline void put_le16(void* at, uint16_t v) {
    auto* p = static_cast<uint8_t*>(at);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put_le32(void* at, uint32_t v) {
    auto* p = static_cast<uint8_t*>(at);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
