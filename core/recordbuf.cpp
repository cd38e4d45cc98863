/*
 * Moves a window of three pointers, start_, read_ and end_, over one block that lies either in
 * owned_ or in a caller's memory. Appending extends the end and taking advances the read position,
 * whether the block was built here or came through read or from_packed. A caller building a block
 * appends room for the prefix first, because write stores the length over the first bytes.
 */
#include "core/recordbuf.h"

#include <cstring>

#include "core/errortrap.h"
#include "core/stream.h"
#include "platform/lefield.h"

RECORDBUF::RECORDBUF(int32_t capacity, int wide) : wide_(wide ? 1 : 0) {
    if (capacity > 0) {
        owned_ = std::make_unique_for_overwrite<uint8_t[]>(
            static_cast<size_t>(capacity)); // append zeroes what it gives out
        owned_capacity_ = capacity;
    }
    start_ = end_ = owned_.get();
    read_ = start_;
}

RECORDBUF::~RECORDBUF() = default;

uint32_t RECORDBUF::prefix_at(const uint8_t* p) const {
    return wide_ ? get_le32_unsigned(p) : get_le16(p);
}

void RECORDBUF::damaged(int32_t wanted) const {
    ERRORTRAP::raise(DAMAGED, "Damaged data block: %d bytes wanted at offset %d, %d left.", wanted,
                     position(), remaining());
}

int RECORDBUF::from_packed(const void* block, size_t available, int wide) {
    wide_ = wide ? 1 : 0;
    // append first copies a borrowed block through reserve, and write skips the prefix store, so
    // neither changes the caller's bytes.
    auto* p = static_cast<uint8_t*>(const_cast<void*>(block));
    size_t ps = static_cast<size_t>(prefix_size());
    uint32_t total = block && available >= ps ? prefix_at(p) : 0;
    if (total < ps || total > available || total > INT32_MAX) {
        start_ = end_ = nullptr;
        read_ = nullptr;
        return 0;
    }
    start_ = p;
    end_ = p + total;
    read_ = start_;
    return 1;
}

bool RECORDBUF::reserve(int64_t total) {
    // With a borrowed block owned is false, so even an append of 0 bytes copies it into storage of
    // its own.
    bool owned = start_ != nullptr && start_ == owned_.get();
    if (owned && total <= owned_capacity_) return true;
    if (total > INT32_MAX) return false;
    // Doubling keeps packing a large block linear in its size.
    int64_t capacity = owned ? owned_capacity_ : 0;
    // From 4096 bytes a total of 5000 gives 8192, while 10000 gives exactly 10000.
    int64_t wanted = capacity * 2 > total ? capacity * 2 : total;
    if (wanted > INT32_MAX) wanted = total;
    auto storage = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(wanted));
    // Both offsets are taken, and the bytes copied, before the move below frees the old storage
    // the pointers refer to.
    int32_t len = length(), pos = position();
    if (len) std::memcpy(storage.get(), start_, static_cast<size_t>(len));
    owned_ = std::move(storage);
    owned_capacity_ = static_cast<int32_t>(wanted);
    start_ = owned_.get();
    end_ = start_ + len;
    read_ = start_ + pos;
    return true;
}

void* RECORDBUF::append(int32_t n) {
    if (n < 0) n = 0;
    // The sum is made in 64 bits, so a length near the 32-bit limit is refused instead of
    // wrapping.
    if (!reserve(static_cast<int64_t>(length()) + n)) ERRORTRAP::raise_out_of_memory();
    uint8_t* p = end_;
    if (n) std::memset(p, 0, static_cast<size_t>(n));
    end_ += n;
    return p;
}

const void* RECORDBUF::take(int32_t n) {
    if (n == -1) {
        if (remaining() < prefix_size()) damaged(prefix_size());
        uint32_t total = prefix_at(read_);
        // Checked before read_ moves, so the error reports the offset of the bad prefix.
        if (total < static_cast<uint32_t>(prefix_size()) || total > static_cast<uint32_t>(remaining()))
            damaged(static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total));
        n = static_cast<int32_t>(total);
    } else if (n < 0 || n > remaining()) {
        damaged(n);
    }
    const uint8_t* p = read_;
    read_ += n;
    return p;
}

// Also lets go of a borrowed block and returns to owned_, which is null when no storage was ever
// made.
void RECORDBUF::clear() {
    start_ = owned_.get();
    end_ = start_;
    read_ = start_;
}

int RECORDBUF::read(STREAM& stream) {
    clear();
    uint8_t prefix[4];
    int ps = prefix_size();
    if (stream.read(prefix, ps) != ps) return 0;
    uint32_t total = prefix_at(prefix);
    if (total < static_cast<uint32_t>(ps) || total > INT32_MAX) return 0;
    append_bytes(prefix, ps);
    // Read in pieces, so a damaged prefix on a short stream costs no more memory than the
    // data that is really there.
    while (length() < static_cast<int32_t>(total)) {
        int32_t piece = static_cast<int32_t>(total) - length();
        if (piece > 65536) piece = 65536;
        uint8_t* p = static_cast<uint8_t*>(append(piece));
        int got = stream.read(p, piece);
        if (got < piece) {
            clear();
            return 0;
        }
    }
    read_ = start_;
    return 1;
}

int RECORDBUF::write(STREAM& stream) {
    int32_t len = length();
    if (len < prefix_size() || (!wide_ && len > 0xFFFF)) return 0;
    uint8_t prefix[4];
    // Little-endian order puts the low half first, so a 16-bit prefix is just the first two bytes:
    // length 300 is 2C 01 00 00, stored as 2C 01.
    put_le32(prefix, static_cast<uint32_t>(len));
    // A block read in place already carries its own length.
    if (start_ == owned_.get()) std::memcpy(start_, prefix, static_cast<size_t>(prefix_size()));
    return stream.write(start_, len) == len;
}

void RECORDBUF::append_int16(int16_t v) {
    uint8_t b[2];
    put_le16(b, static_cast<uint16_t>(v));
    append_bytes(b, 2);
}

void RECORDBUF::append_int32(int32_t v) {
    uint8_t b[4];
    put_le32(b, static_cast<uint32_t>(v));
    append_bytes(b, 4);
}

// data has to lie outside this buffer, since append may replace the storage before the copy.
void RECORDBUF::append_bytes(const void* data, int32_t n) {
    if (n <= 0) return;
    void* p = append(n);
    std::memcpy(p, data, static_cast<size_t>(n));
}

int16_t RECORDBUF::take_int16() {
    return get_le16_signed(take(2));
}

int32_t RECORDBUF::take_int32() {
    return get_le32(take(4));
}
