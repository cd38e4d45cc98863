#pragma once
// A growable array of pointers. It deletes items only when asked (delete_all), through
// delete_item, which arrays of a particular element type override. Containers never raise
// errors: a bad index is refused without effect or answered with null.
#include <cstdint>

class PTRARRAY {
public:
    PTRARRAY() = default;
    // A grow step of 0 (or below) means the default, 100.
    explicit PTRARRAY(int32_t grow_step);
    static PTRARRAY with_grow_step(int32_t grow_step);
    // Frees the pointer storage; the items are not deleted.
    virtual ~PTRARRAY();
    PTRARRAY(PTRARRAY&& other) noexcept;
    PTRARRAY(const PTRARRAY&) = delete;
    PTRARRAY& operator=(const PTRARRAY&) = delete;

    // Deletes one item; the default is the ordinary delete of a plain record (operator delete).
    virtual void delete_item(void* item);

    // Shallow copy of the other array's pointers.
    void assign(const PTRARRAY& other);
    // Index -1 appends. An index below 0 or above the count changes nothing and is returned.
    int32_t insert(void* item, int32_t index);
    // Removes every occurrence of the pointer (none is deleted); returns the item.
    void* remove(void* item);
    // The removed item, or null for an index outside 0..count-1.
    void* remove_at(int32_t index);
    void grow(int32_t n);
    void shrink();
    // delete_item on every item in index order, then count 0; the storage is kept.
    void delete_all();

    int32_t count() const { return count_; }
    int32_t capacity() const { return capacity_; }
    int32_t grow_step() const { return grow_step_; }
    // The item at the index, or null outside 0..count-1.
    void* at(int32_t index) const { return index >= 0 && index < count_ ? items_[index] : nullptr; }
    void** items() const { return items_; }

protected:
    // Replaces the pointer at a valid index.
    void set_at(int32_t index, void* item) { items_[index] = item; }
    void reallocate(int32_t capacity);

private:
    int32_t capacity_ = 0;
    int32_t grow_step_ = 100;
    int32_t count_ = 0;
    void** items_ = nullptr;
};

// A pointer array of one element type that owns its items: delete_all and removal through
// delete_item run the element's own destructor.
template <class T> class PTRARRAYOF : public PTRARRAY {
public:
    using PTRARRAY::PTRARRAY;
    void delete_item(void* item) override { delete static_cast<T*>(item); }
    T* operator[](int32_t index) const { return static_cast<T*>(at(index)); }
};
