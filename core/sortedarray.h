#pragma once
// A pointer array kept in ascending order under a compare function, with a duplicate policy
// and a pinned head: the first pinned() items stay in the order they were added, ahead of
// the sorted run. Lookup by key is a linear scan (search: a binary one), insertion a binary
// search.
#include "core/ptrarray.h"

using COMPAREFN = int (*)(const char*, const char*);

class SORTEDARRAY : public PTRARRAY {
public:
    // What insert does when an equal item exists.
    enum : int16_t {
        REPLACE = 0,          // the slot takes the new pointer; the old item is not freed
        FREE_AND_REPLACE = 1, // the old item goes through delete_item first
        INSERT_AFTER = 2,     // the new item goes after the run of equal items
        KEEP = 3,             // nothing is stored (any other value acts the same)
    };

    // A null compare function means natural_compare; a grow step of 0 means 100.
    SORTEDARRAY(int32_t grow_step, int16_t policy, COMPAREFN compare);

    // The key under which an item sorts; the item itself unless overridden.
    virtual const void* key_of(const void* item) const;
    virtual void* item_at(int32_t index) const;
    // The compare function applied to the key and the item's key.
    virtual int compare(const void* key, const void* item) const;

    // Where the item now is, or for KEEP where the equal item is.
    int32_t insert(const void* key, void* item);
    // The item whose key tests equal, removed (not deleted); null when absent or key null.
    void* remove(const void* key);
    // The removed item or null; the pinned count falls when the index lay in the pinned head.
    void* remove_at(int32_t index);
    // The first item from index 0 that tests equal; -1 when none or the key is null.
    int32_t index_of(const void* key) const;
    void* find(const void* key) const;
    // The same answer as index_of, found by a scan of the pinned head and a binary search of
    // the sorted run: for arrays whose items all came in through insert (so the run is in
    // order), in logarithmic time.
    int32_t search(const void* key) const;

    int32_t pinned() const { return pinned_; }
    void set_pinned(int32_t pinned) { pinned_ = pinned < 0 ? 0 : pinned; }
    int16_t policy() const { return policy_; }
    COMPAREFN compare_function() const { return compare_; }

private:
    int16_t policy_;
    int32_t pinned_ = 0;
    COMPAREFN compare_;
};

// A sorted array that owns items of one type (deleted with their own destructor) and sorts
// them by a key function of the type, for example a name field.
template <class T, const char* (*KEY)(const T*)> class SORTEDARRAYOF : public SORTEDARRAY {
public:
    explicit SORTEDARRAYOF(int32_t grow_step = 100, int16_t policy = KEEP, COMPAREFN compare = nullptr)
        : SORTEDARRAY(grow_step, policy, compare) {}
    void delete_item(void* item) override { delete static_cast<T*>(item); }
    const void* key_of(const void* item) const override { return KEY(static_cast<const T*>(item)); }
    T* operator[](int32_t index) const { return static_cast<T*>(at(index)); }
};
