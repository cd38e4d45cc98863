#pragma once
// Bytes placed at the very end of a readable page with a page that cannot be read right after
// them: a reader that looks even one byte past what it was given faults at once, in any
// build, rather than reading what happens to follow.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class GUARDEDBYTES {
public:
    explicit GUARDEDBYTES(const std::vector<uint8_t>& bytes) : size_(bytes.size()) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        span_ = (size_ + page - 1) / page * page + page;
        void* m = mmap(nullptr, span_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = m == MAP_FAILED ? nullptr : static_cast<uint8_t*>(m);
        if (base_ == nullptr) return;
        mprotect(base_ + span_ - page, page, PROT_NONE);
        data_ = base_ + span_ - page - size_;
        if (size_ > 0) std::memcpy(data_, bytes.data(), size_);
    }
    ~GUARDEDBYTES() {
        if (base_ != nullptr) munmap(base_, span_);
    }
    GUARDEDBYTES(const GUARDEDBYTES&) = delete;
    GUARDEDBYTES& operator=(const GUARDEDBYTES&) = delete;

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
    size_t size_ = 0, span_ = 0;
};
