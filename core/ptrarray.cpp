#include "core/ptrarray.h"

#include <cstring>
#include <new>

namespace {
int32_t sound_grow_step(int32_t grow_step) {
    return grow_step > 0 ? grow_step : 100;
}
} // namespace

PTRARRAY::PTRARRAY(int32_t grow_step) : grow_step_(sound_grow_step(grow_step)) {}

PTRARRAY PTRARRAY::with_grow_step(int32_t grow_step) {
    return PTRARRAY(grow_step);
}

PTRARRAY::PTRARRAY(PTRARRAY&& other) noexcept
    : capacity_(other.capacity_), grow_step_(other.grow_step_), count_(other.count_), items_(other.items_) {
    other.capacity_ = other.count_ = 0;
    other.items_ = nullptr;
}

PTRARRAY::~PTRARRAY() {
    delete[] items_;
}

void PTRARRAY::delete_item(void* item) {
    ::operator delete(item);
}

void PTRARRAY::reallocate(int32_t capacity) {
    if (capacity < count_) capacity = count_;
    void** items = capacity > 0 ? new void*[static_cast<size_t>(capacity)] : nullptr;
    if (count_ > 0) std::memcpy(items, items_, sizeof(void*) * static_cast<size_t>(count_));
    delete[] items_;
    items_ = items;
    capacity_ = capacity;
}

void PTRARRAY::assign(const PTRARRAY& other) {
    if (&other == this) return;
    if (capacity_ < other.count_) {
        delete[] items_;
        items_ = nullptr;
        count_ = 0;
        capacity_ = 0;
        reallocate(other.capacity_);
        grow_step_ = other.grow_step_;
    }
    count_ = other.count_;
    if (count_ > 0) std::memcpy(items_, other.items_, sizeof(void*) * static_cast<size_t>(count_));
}

int32_t PTRARRAY::insert(void* item, int32_t index) {
    if (index == -1) index = count_;
    if (index < 0 || index > count_) return index;
    if (count_ + 1 > capacity_) reallocate(capacity_ + grow_step_);
    std::memmove(items_ + index + 1, items_ + index, sizeof(void*) * static_cast<size_t>(count_ - index));
    items_[index] = item;
    ++count_;
    return index;
}

void* PTRARRAY::remove(void* item) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count_; ++i)
        if (items_[i] != item) items_[kept++] = items_[i];
    count_ = kept;
    return item;
}

void* PTRARRAY::remove_at(int32_t index) {
    if (index < 0 || index >= count_) return nullptr;
    void* item = items_[index];
    std::memmove(items_ + index, items_ + index + 1, sizeof(void*) * static_cast<size_t>(count_ - index - 1));
    --count_;
    return item;
}

void PTRARRAY::grow(int32_t n) {
    if (n > 0) reallocate(capacity_ + n);
}

void PTRARRAY::shrink() {
    reallocate(count_);
}

void PTRARRAY::delete_all() {
    for (int32_t i = 0; i < count_; ++i)
        delete_item(items_[i]);
    count_ = 0;
}
