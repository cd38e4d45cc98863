#pragma once
// A stream over a growable block of memory (undo snapshots, the clipboard, packed records).
// An owned buffer comes from malloc: buffers handed over with attach must come from malloc,
// and the buffer returned by detach is freed with free.
#include <cstdint>

#include "core/stream.h"

class MEMSTREAM : public STREAM {
public:
    MEMSTREAM() = default;
    ~MEMSTREAM() override;
    MEMSTREAM(const MEMSTREAM&) = delete;
    MEMSTREAM& operator=(const MEMSTREAM&) = delete;

    // Reads or overwrites a caller's buffer, which the stream never grows or frees.
    void from_buffer(void* data, int32_t size);
    // Size and position 0; the buffer is kept.
    void clear();
    // Frees an owned old buffer, then takes the new one (size = capacity = size, position 0).
    void attach(void* data, int32_t size, int owned);
    // Hands the buffer to the caller (an owned one first shrunk to the data size). With
    // empty set the stream forgets it; otherwise it keeps reading it without owning it.
    void* detach(int empty);

    int getc() override;
    int putc(int byte) override;
    int read(void* buffer, int n) override;
    int write(const void* data, int n) override;
    // A position beyond the data zero-fills the gap (when the buffer can grow; otherwise the
    // position stops at the size and the result is 0). A negative position becomes 0, result 0.
    int seek(long offset, int whence) override;
    long tell() override { return position_; }
    int has_flags(uint32_t mask) const override { return static_cast<int>(mask & flags_); }

    // Room for n more bytes at the position; 1 on success. Below 1 MB the capacity triples,
    // above it doubles plus 1 MB, by at least 4096 bytes and at least the shortfall.
    virtual int grow(int32_t n);

    unsigned char* data() const { return data_; }
    int32_t size() const { return size_; }
    int32_t capacity() const { return capacity_; }
    int owned() const { return owned_; }
    void set_flags(uint32_t flags) { flags_ = flags; }

protected:
    // Moves the data into a block of the given capacity; false (nothing changed) on failure.
    virtual bool resize_block(int64_t capacity);
    // Frees an owned buffer and forgets it.
    virtual void release_buffer();
    // Makes an owned buffer exactly size bytes long before it is handed out.
    virtual void shrink_to_size();

    unsigned char* data_ = nullptr;
    int32_t capacity_ = 0;
    int32_t size_ = 0;
    int32_t position_ = 0;
    int owned_ = 1;
    uint32_t flags_ = 0;
};
