#include "core/sortedarray.h"

#include "core/natural_compare.h"

SORTEDARRAY::SORTEDARRAY(int32_t grow_step, int16_t policy, COMPAREFN compare)
    : PTRARRAY(grow_step), policy_(policy), compare_(compare != nullptr ? compare : natural_compare) {}

const void* SORTEDARRAY::key_of(const void* item) const {
    return item;
}

void* SORTEDARRAY::item_at(int32_t index) const {
    return at(index);
}

int SORTEDARRAY::compare(const void* key, const void* item) const {
    return compare_(static_cast<const char*>(key), static_cast<const char*>(key_of(item)));
}

int32_t SORTEDARRAY::insert(const void* key, void* item) {
    const int32_t n = count();
    int32_t found = -1;
    for (int32_t i = 0; i < pinned_ && i < n && found < 0; ++i)
        if (compare(key, item_at(i)) == 0) found = i;

    if (found < 0) {
        if (n < pinned_) return PTRARRAY::insert(item, -1);
        int32_t lo = pinned_, hi = n, mid = (lo + hi) / 2;
        if (mid >= n) return PTRARRAY::insert(item, -1);
        int r = 0;
        for (;;) {
            r = compare(key, item_at(mid));
            if (r == 0) {
                found = mid;
                break;
            }
            if (r < 0)
                hi = mid;
            else
                lo = mid;
            int32_t next = (lo + hi) / 2;
            if (next == mid) break;
            mid = next;
        }
        if (found < 0) return PTRARRAY::insert(item, r < 0 ? mid : mid + 1);
    }

    switch (policy_) {
    case REPLACE:
        set_at(found, item);
        return found;
    case FREE_AND_REPLACE: {
        void* old = item_at(found);
        // Replacing an item by itself must not free it.
        if (old != item) delete_item(old);
        set_at(found, item);
        return found;
    }
    case INSERT_AFTER: {
        int32_t last = found;
        while (last + 1 < count() && compare(key, item_at(last + 1)) == 0)
            ++last;
        int32_t at_index = PTRARRAY::insert(item, last + 1);
        // A twin of a pinned item joins the pinned head rather than break the sorted run.
        if (found < pinned_) ++pinned_;
        return at_index;
    }
    default:
        return found;
    }
}

void* SORTEDARRAY::remove(const void* key) {
    int32_t index = index_of(key);
    return index >= 0 ? remove_at(index) : nullptr;
}

void* SORTEDARRAY::remove_at(int32_t index) {
    if (index < 0 || index >= count()) return nullptr;
    if (index < pinned_) --pinned_;
    return PTRARRAY::remove_at(index);
}

int32_t SORTEDARRAY::index_of(const void* key) const {
    if (key == nullptr) return -1;
    for (int32_t i = 0; i < count(); ++i)
        if (compare(key, item_at(i)) == 0) return i;
    return -1;
}

int32_t SORTEDARRAY::search(const void* key) const {
    if (key == nullptr) return -1;
    const int32_t n = count();
    for (int32_t i = 0; i < pinned_ && i < n; ++i)
        if (compare(key, item_at(i)) == 0) return i;
    // The first item of the run that does not sort before the key.
    int32_t lo = pinned_ < n ? pinned_ : n, hi = n;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (compare(key, item_at(mid)) > 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < n && compare(key, item_at(lo)) == 0 ? lo : -1;
}

void* SORTEDARRAY::find(const void* key) const {
    int32_t index = index_of(key);
    return index >= 0 ? item_at(index) : nullptr;
}
