/*
 * Reads and writes go through one position in a single block, with position, data size and
 * capacity tracked separately. Writing calls grow() when the room runs out, and grow() enlarges
 * only a block the stream owns. Ownership changes hands in attach and detach, and release_buffer
 * and the growing code depend on it.
 */
#include "core/memstream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {
constexpr int64_t one_megabyte = 1048576;
constexpr int64_t max_capacity = std::numeric_limits<int32_t>::max();
} // namespace

MEMSTREAM::~MEMSTREAM() {
    // Virtual calls in a destructor don't reach derived classes, so a class overriding
    // release_buffer must release its block in its own destructor.
    MEMSTREAM::release_buffer();
}

void MEMSTREAM::release_buffer() {
    if (owned_ && data_ != nullptr) std::free(data_);
    data_ = nullptr;
    capacity_ = size_ = position_ = 0;
}

void MEMSTREAM::shrink_to_size() {
    // An empty stream keeps its block, as realloc to zero bytes may free it. If shrinking fails,
    // the larger block simply stays in use.
    if (size_ <= 0 || size_ == capacity_) return;
    if (void* p = std::realloc(data_, static_cast<size_t>(size_))) {
        data_ = static_cast<unsigned char*>(p);
        capacity_ = size_;
    }
}

void MEMSTREAM::from_buffer(void* data, int32_t size) {
    attach(data, size, 0);
}

void MEMSTREAM::clear() {
    size_ = position_ = 0;
}

void MEMSTREAM::attach(void* data, int32_t size, int owned) {
    // Must come before owned_ is replaced, because it decides by the old flag whether to free the
    // old block.
    release_buffer();
    data_ = static_cast<unsigned char*>(data);
    capacity_ = size_ = data != nullptr && size > 0 ? size : 0;
    position_ = 0;
    owned_ = owned ? 1 : 0;
}

void* MEMSTREAM::detach(int empty) {
    // A borrowed block must never reach realloc.
    if (owned_) shrink_to_size();
    void* buffer = data_;
    if (empty) {
        data_ = nullptr;
        capacity_ = size_ = position_ = 0;
        owned_ = 1; // an emptied stream grows again with the next write
    } else {
        owned_ = 0;
    }
    return buffer;
}

bool MEMSTREAM::resize_block(int64_t capacity) {
    void* p = std::realloc(data_, static_cast<size_t>(capacity));
    if (p == nullptr) return false;
    data_ = static_cast<unsigned char*>(p);
    capacity_ = static_cast<int32_t>(capacity);
    return true;
}

int MEMSTREAM::grow(int32_t n) {
    const int64_t shortfall = static_cast<int64_t>(position_) + n - capacity_;
    if (shortfall <= 0) return data_ != nullptr ? 1 : 0;
    if (!owned_) return 0;
    int64_t increment =
        capacity_ < one_megabyte ? 2 * static_cast<int64_t>(capacity_) : capacity_ + one_megabyte;
    // With capacity and position 4096 and n = 100, the shortfall is 100 and the increment 8192, so
    // 12288 bytes are asked for. If that allocation fails, the exact need of 4196 is tried.
    increment = std::max({increment, static_cast<int64_t>(4096), shortfall});
    const int64_t least = capacity_ + shortfall;
    // Sizes are 32-bit: a block the fields cannot describe is refused, never truncated.
    if (least > max_capacity) return 0;
    const int64_t wanted = std::min(capacity_ + increment, max_capacity);
    return resize_block(wanted) || resize_block(least) ? 1 : 0;
}

int MEMSTREAM::getc() {
    if (position_ >= size_) return -1;
    return data_[position_++];
}

int MEMSTREAM::putc(int byte) {
    if (position_ >= capacity_ && !grow(1)) return -1;
    data_[position_++] = static_cast<unsigned char>(byte);
    size_ = std::max(size_, position_);
    return 0;
}

int MEMSTREAM::read(void* buffer, int n) {
    if (n <= 0 || position_ >= size_) return 0;
    n = std::min(n, size_ - position_);
    std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int MEMSTREAM::write(const void* data, int n) {
    if (n <= 0) return 0;
    // A write that exactly fills the block also calls grow, which then finds no shortfall and
    // succeeds, even for a borrowed block. A write that doesn't fit there stores nothing.
    if (static_cast<int64_t>(position_) + n >= capacity_ && !grow(n)) return 0;
    unsigned char* to = data_ + position_;
    if (n <= 8) {
        // Records are written a field at a time: a call of memcpy would cost more than the copy.
        const auto* from = static_cast<const unsigned char*>(data);
        for (int i = 0; i < n; ++i)
            to[i] = from[i];
    } else {
        std::memcpy(to, data, static_cast<size_t>(n));
    }
    position_ += n;
    if (position_ > size_) size_ = position_;
    return n;
}

int MEMSTREAM::seek(long offset, int whence) {
    // Any whence other than 0 or 1 counts from the end of the data.
    int64_t base = whence == 0 ? 0 : whence == 1 ? position_ : size_;
    int64_t target = base + offset;
    if (target < 0) {
        position_ = 0;
        return 0;
    }
    if (target <= size_) {
        position_ = static_cast<int32_t>(target);
        return 1;
    }
    if (target > max_capacity || !grow(static_cast<int32_t>(target - position_))) {
        position_ = size_;
        return 0;
    }
    // The gap may hold old bytes, since clear() keeps the block. With size 100 and target 150,
    // bytes 100 to 149 are zeroed.
    std::memset(data_ + size_, 0, static_cast<size_t>(target - size_));
    position_ = size_ = static_cast<int32_t>(target);
    return 1;
}
