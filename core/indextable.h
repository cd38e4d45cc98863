#pragma once
// A table of fixed-size records addressed by index. Using an index beyond the end grows the
// table by half (at least to index + 10). Records are plain data moved as bytes; storage
// that was never used reads as zero bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/errortrap.h"

template <class T> class INDEXTABLE {
    static_assert(std::is_trivially_copyable_v<T>, "records are moved as bytes");

public:
    // Room for highest + 1 records (none when highest is -1).
    explicit INDEXTABLE(int32_t highest = -1) {
        if (highest >= 0) reallocate(highest);
    }
    ~INDEXTABLE() { std::free(records_); }
    INDEXTABLE(const INDEXTABLE&) = delete;
    INDEXTABLE& operator=(const INDEXTABLE&) = delete;

    // Record i, the table growing to reach it; null for a negative index or one beyond
    // what 32-bit indexes can address.
    T* at(int32_t i) {
        if (i < 0) return nullptr;
        if (i <= last_) return records_ + i;
        if (i > highest_ && !grow_to(i)) return nullptr;
        last_ = i;
        return records_ + i;
    }
    // Record i when it is in use (0..last), else null; never grows.
    const T* get(int32_t i) const { return i >= 0 && i <= last_ ? records_ + i : nullptr; }

    // Room up to index i at least: highest + highest / 2, or i + 10 when that is not above i.
    bool grow_to(int32_t i) {
        int64_t highest = static_cast<int64_t>(highest_) + highest_ / 2;
        if (highest <= i) highest = static_cast<int64_t>(i) + 10;
        if (highest >= std::numeric_limits<int32_t>::max() / static_cast<int64_t>(sizeof(T))) return false;
        return reallocate(static_cast<int32_t>(highest));
    }
    void free() {
        std::free(records_);
        records_ = nullptr;
        last_ = highest_ = -1;
    }

    int32_t last() const { return last_; }
    int32_t highest() const { return highest_; }
    T* records() const { return records_; }

private:
    bool reallocate(int32_t highest) {
        size_t old_bytes = static_cast<size_t>(highest_ + 1) * sizeof(T);
        size_t bytes = static_cast<size_t>(highest + 1) * sizeof(T);
        void* p = std::realloc(records_, bytes);
        if (p == nullptr) ERRORTRAP::raise_out_of_memory();
        std::memset(static_cast<char*>(p) + old_bytes, 0, bytes - old_bytes);
        records_ = static_cast<T*>(p);
        highest_ = highest;
        return true;
    }

    int32_t last_ = -1;
    int32_t highest_ = -1;
    T* records_ = nullptr;
};
