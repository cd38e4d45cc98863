#pragma once
// A buffer of length-prefixed records, in which objects pack themselves into blocks (library
// parts, packages, graphics, styles) and from which they unpack again. A packed block starts
// with a length prefix counting the whole block including itself: 32-bit when the buffer is
// wide, else 16-bit; both little-endian, like every field appended here.
//
// Reading checks every length against the data: a take beyond the end of the block raises
// RECORDBUF::DAMAGED through the error trap, so damaged data never reads past its block.
#include <cstddef>
#include <cstdint>
#include <memory>

class STREAM;

class RECORDBUF {
public:
    enum : int { DAMAGED = 110 };

    // An empty buffer with room for capacity bytes (4096 is the common size).
    explicit RECORDBUF(int32_t capacity = 4096, int wide = 1);
    RECORDBUF(const RECORDBUF&) = delete;
    RECORDBUF& operator=(const RECORDBUF&) = delete;
    ~RECORDBUF();

    // Reads an existing packed block in place (not owned) of which available bytes can be
    // read; the block's length is taken from its prefix and the read position is at the
    // prefix. 0, leaving nothing to read, when the prefix is shorter than itself or longer
    // than what is available.
    int from_packed(const void* block, size_t available, int wide);

    // n zero bytes appended at the end. The pointer is valid until the next append.
    void* append(int32_t n);
    // The next n bytes at the read position, which advances by n; n = -1 takes the whole
    // nested block whose prefix is at the read position.
    const void* take(int32_t n);

    // Reads one packed block from the stream: 1, or 0 when the prefix is impossible or the
    // stream ends before the block does (the buffer is then empty).
    int read(STREAM& stream);
    // Stores the total length in the first bytes and writes the whole block: 1 when all was
    // written, 0 when the data is shorter than a prefix or too long for a 16-bit one.
    int write(STREAM& stream);

    // Little-endian fields.
    void append_int16(int16_t v);
    void append_int32(int32_t v);
    void append_bytes(const void* data, int32_t n);
    int16_t take_int16();
    int32_t take_int32();

    int wide() const { return wide_; }
    int prefix_size() const { return wide_ ? 4 : 2; }
    // Start of the data, its length (end - start), the read offset and what is left after it.
    uint8_t* data() { return start_; }
    const uint8_t* data() const { return start_; }
    int32_t length() const { return static_cast<int32_t>(end_ - start_); }
    int32_t position() const { return static_cast<int32_t>(read_ - start_); }
    int32_t remaining() const { return static_cast<int32_t>(end_ - read_); }
    void rewind() { read_ = start_; }
    // Empties an owned buffer (the storage is kept).
    void clear();

private:
    [[noreturn]] void damaged(int32_t wanted) const;
    bool reserve(int64_t total);
    uint32_t prefix_at(const uint8_t* p) const;

    int wide_;
    int32_t owned_capacity_ = 0;
    std::unique_ptr<uint8_t[]> owned_;
    uint8_t* start_ = nullptr;
    const uint8_t* read_ = nullptr;
    uint8_t* end_ = nullptr;
};
