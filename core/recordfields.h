#pragma once
// Little-endian fields inside packed records, and the checks every record reader makes
// before it trusts a record: its length prefix and the termination of its texts.
#include <cstdint>
#include <cstring>

#include "core/errortrap.h"
#include "core/recordbuf.h"

inline void put_le16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put_le32(uint8_t* p, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint16_t get_le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline int32_t get_le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The record whose 32-bit length prefix (counting itself) is at the read position; the read
// position moves past it. A prefix that does not fit raises RECORDBUF::DAMAGED.
inline const uint8_t* take_record(RECORDBUF& buffer, int32_t* length) {
    const auto* p = static_cast<const uint8_t*>(buffer.take(4));
    *length = get_le32(p);
    if (*length < 4) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged record: length %d.", *length);
    buffer.take(*length - 4); // the rest follows the prefix; a record past the end raises
    return p;
}

// The NUL-terminated text at the offset when it ends inside the record's length; else null.
inline const char* record_text(const uint8_t* record, int32_t length, int32_t offset) {
    if (offset < 0 || offset >= length) return nullptr;
    const void* end = std::memchr(record + offset, 0, static_cast<size_t>(length - offset));
    return end != nullptr ? reinterpret_cast<const char*>(record + offset) : nullptr;
}
