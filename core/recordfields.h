#pragma once
// Little-endian fields inside packed records (platform/lefield.h), and the checks every record
// reader makes before it trusts a record: its length prefix and the termination of its texts.
#include <cstdint>
#include <cstring>

#include "core/errortrap.h"
#include "core/recordbuf.h"
#include "platform/lefield.h"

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
