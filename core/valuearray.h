#pragma once
// A growable array of plain values (points, 16-bit codes), grown linearly by its grow step.
// Containers never raise errors: a bad index changes nothing.
#include <cstdint>
#include <cstring>
#include <type_traits>

template <class T> class VALUEARRAY {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

public:
    explicit VALUEARRAY(int32_t grow_step = 0) : grow_step_(grow_step > 0 ? grow_step : 0) {}
    // Storage for exactly the count; the grow step becomes count / 2.
    VALUEARRAY(const VALUEARRAY& other)
        : capacity_(other.count_), grow_step_(other.count_ / 2), count_(other.count_) {
        items_ = copy_of(other.items_, count_);
    }
    VALUEARRAY& operator=(const VALUEARRAY& other) {
        assign(other);
        return *this;
    }
    ~VALUEARRAY() { delete[] items_; }

    // Grow step and count from the other; capacity = count.
    void assign(const VALUEARRAY& other) {
        if (&other == this) return;
        T* items = copy_of(other.items_, other.count_);
        delete[] items_;
        items_ = items;
        grow_step_ = other.grow_step_;
        capacity_ = count_ = other.count_;
    }

    // Index -1 appends; an index below 0 or above the count changes nothing. Later values
    // move up. When full the capacity grows by the grow step (by one when it is 0).
    int32_t insert(T value, int32_t index) {
        if (index == -1) index = count_;
        if (index < 0 || index > count_) return index;
        if (count_ == capacity_) reserve(capacity_ + (grow_step_ > 0 ? grow_step_ : 1));
        std::memmove(items_ + index + 1, items_ + index, sizeof(T) * static_cast<size_t>(count_ - index));
        items_[index] = value;
        ++count_;
        return index;
    }
    // Nothing when a < 0 or n <= 0; removes n values from a, or cuts the array at a when the
    // range reaches the end.
    void remove_range(int32_t a, int32_t n) {
        if (a < 0 || n <= 0 || a >= count_) return;
        if (static_cast<int64_t>(a) + n < count_) {
            std::memmove(items_ + a, items_ + a + n, sizeof(T) * static_cast<size_t>(count_ - a - n));
            count_ -= n;
        } else {
            count_ = a;
        }
    }
    void reserve(int32_t capacity) {
        if (capacity <= capacity_) return;
        T* items = new T[static_cast<size_t>(capacity)];
        if (count_ > 0) std::memcpy(items, items_, sizeof(T) * static_cast<size_t>(count_));
        delete[] items_;
        items_ = items;
        capacity_ = capacity;
    }
    void clear() { count_ = 0; }

    int32_t count() const { return count_; }
    int32_t capacity() const { return capacity_; }
    int32_t grow_step() const { return grow_step_; }
    T* items() { return items_; }
    const T* items() const { return items_; }
    // Unchecked access, for indexes the caller has checked against count().
    T& operator[](int32_t index) { return items_[index]; }
    const T& operator[](int32_t index) const { return items_[index]; }

private:
    static T* copy_of(const T* items, int32_t n) {
        if (n <= 0) return nullptr;
        T* copy = new T[static_cast<size_t>(n)];
        std::memcpy(copy, items, sizeof(T) * static_cast<size_t>(n));
        return copy;
    }

    int32_t capacity_ = 0;
    int32_t grow_step_ = 0;
    int32_t count_ = 0;
    T* items_ = nullptr;
};
