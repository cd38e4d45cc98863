/*
 * Owns one heap text and moves it to and from streams and record buffers. The constructors,
 * assignment and set go through assign_bytes, which keeps text_ null for an empty text and
 * otherwise allocates the length plus one. Reading and unpacking first cut the received bytes at
 * their first NUL, then call the virtual set, so a derived class's set sees loaded texts as well.
 * Writing and packing put a length ahead of the text so that the reader knows how much to take.
 */
#include "core/stringobj.h"

#include <cstring>
#include <new>
#include <string>

#include "core/errortrap.h"
#include "core/recordbuf.h"
#include "core/stream.h"

// The text of n stored bytes, which end with a NUL unless the data is damaged.
static std::string text_of(const void* bytes, int32_t n) {
    auto* p = static_cast<const char*>(bytes);
    const void* nul = std::memchr(p, 0, static_cast<size_t>(n));
    return std::string(p, nul ? static_cast<const char*>(nul) - p : n);
}

STRINGOBJ::STRINGOBJ(const char* text) {
    set(text);
}

STRINGOBJ::STRINGOBJ(const STRINGOBJ& other) {
    assign_bytes(other.text(), other.length());
}

STRINGOBJ& STRINGOBJ::operator=(const STRINGOBJ& other) {
    if (this != &other) assign_bytes(other.text(), other.length());
    return *this;
}

STRINGOBJ::~STRINGOBJ() {
    delete[] text_;
}

size_t STRINGOBJ::length() const {
    return text_ ? std::strlen(text_) : 0;
}

void STRINGOBJ::assign_bytes(const char* bytes, size_t n) {
    const char* nul = n ? static_cast<const char*>(std::memchr(bytes, 0, n)) : nullptr;
    if (nul) n = static_cast<size_t>(nul - bytes);
    if (n == 0) {
        delete[] text_;
        text_ = nullptr;
        allocated_ = 0;
        return;
    }
    // Copied before the old storage is freed, so the source may lie inside the present text, and a
    // throwing new leaves the object as it was.
    char* copy = new char[n + 1];
    std::memcpy(copy, bytes, n);
    copy[n] = 0;
    delete[] text_;
    text_ = copy;
    allocated_ = n + 1;
}

void STRINGOBJ::set(const char* text) {
    assign_bytes(text ? text : "", text ? std::strlen(text) : 0);
}

char* STRINGOBJ::reserve(size_t n) {
    char* grown = new (std::nothrow) char[n + 1];
    if (!grown) return nullptr;
    size_t len = length();
    if (len > n) len = n;
    if (len) std::memcpy(grown, text_, len);
    grown[len] = 0;
    delete[] text_;
    text_ = grown;
    allocated_ = n + 1;
    return text_;
}

int STRINGOBJ::write(STREAM& stream) const {
    size_t len = length();
    // Keeps 4 + len + 1 within int32; the text "abc" gives 4 + 3 + 1 = 8.
    if (len > INT32_MAX - 5) return 0;
    int32_t n = len ? static_cast<int32_t>(4 + len + 1) : 4;
    if (!stream_write_int32(stream, n)) return 0;
    if (!len) return 1;
    return stream.write(text_, static_cast<int>(len + 1)) == static_cast<int>(len + 1);
}

int STRINGOBJ::read(STREAM& stream) {
    RECORDBUF block(0, 1);
    if (!block.read(stream)) return 0;
    // Steps over the leading length, leaving just the text and its NUL, or nothing for an empty
    // text.
    block.take(4);
    int32_t n = block.remaining();
    set(text_of(block.take(n), n).c_str());
    return 1;
}

void STRINGOBJ::pack(RECORDBUF& buffer) const {
    size_t len = length();
    // A narrow length holds at most 65535 bytes, the NUL included.
    size_t limit = buffer.wide() ? static_cast<size_t>(INT32_MAX) - 1 : 0xFFFE;
    if (len > limit) len = limit;
    // At the narrow limit n is 0xFFFE + 1 = 65535, which goes out as the int16 -1; unpack casts it
    // back to uint16_t and gets 65535.
    int32_t n = len ? static_cast<int32_t>(len + 1) : 0;
    if (buffer.wide())
        buffer.append_int32(n);
    else
        buffer.append_int16(static_cast<int16_t>(static_cast<uint16_t>(n)));
    if (!n) return;
    auto* p = static_cast<char*>(buffer.append(n));
    std::memcpy(p, text_, len);
}

void STRINGOBJ::unpack(RECORDBUF& buffer) {
    int32_t n = buffer.wide() ? buffer.take_int32() : static_cast<uint16_t>(buffer.take_int16());
    if (n < 0) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged data block: text length %d.", n);
    if (n == 0) {
        set(nullptr);
        return;
    }
    set(text_of(buffer.take(n), n).c_str());
}
