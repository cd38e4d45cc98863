/*
 * Keeps the stream's data in anonymous mapped pages, with mapped_ telling whether the present
 * block must go back through munmap or through the base class. Growing sets the flag; releasing or
 * shrinking to a heap block clears it.
 */
#include "core/vmemstream.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace {
void* map_pages(int64_t size) {
    void* p =
        mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}
} // namespace

VMEMSTREAM::~VMEMSTREAM() {
    // Pages must be unmapped here: once the base destructor runs, this override is out of reach.
    VMEMSTREAM::release_buffer();
}

void VMEMSTREAM::release_buffer() {
    if (mapped_) {
        if (data_ != nullptr) munmap(data_, static_cast<size_t>(capacity_));
        data_ = nullptr;
        capacity_ = size_ = position_ = 0;
        mapped_ = false;
        return;
    }
    MEMSTREAM::release_buffer();
}

void VMEMSTREAM::shrink_to_size() {
    if (!mapped_) {
        MEMSTREAM::shrink_to_size();
        return;
    }
    // The caller gets an ordinary heap block, so it frees it like any detached buffer.
    void* copy = std::malloc(size_ > 0 ? static_cast<size_t>(size_) : 1);
    // On failure the mapped block stays in use unchanged.
    if (copy == nullptr) return;
    if (size_ > 0) std::memcpy(copy, data_, static_cast<size_t>(size_));
    int32_t size = size_, position = position_;
    release_buffer();
    data_ = static_cast<unsigned char*>(copy);
    capacity_ = size_ = size;
    position_ = position;
}

bool VMEMSTREAM::resize_block(int64_t capacity) {
    void* p = map_pages(capacity);
    if (p == nullptr) return false;
    if (size_ > 0) std::memcpy(p, data_, static_cast<size_t>(size_));
    // Saved because release_buffer zeroes both along with the capacity, which munmap needs as its
    // length.
    const int32_t size = size_, position = position_;
    release_buffer();
    data_ = static_cast<unsigned char*>(p);
    capacity_ = static_cast<int32_t>(capacity);
    size_ = size;
    position_ = position;
    mapped_ = true;
    return true;
}
