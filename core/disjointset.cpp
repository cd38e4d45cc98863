/*
 * Merges sets through parent links and labels kept in one growing array. join compares the labels,
 * hangs b's root under a's label, then relabels along the parent links from there.
 */
#include "core/disjointset.h"

#include <cstring>

DISJOINTSET::DISJOINTSET(int32_t n, int each_alone) {
    if (n <= 0) return;
    step_ = n;
    grow_to(n);
    if (each_alone)
        for (int32_t i = 0; i < n; ++i)
            add();
}

DISJOINTSET::~DISJOINTSET() = default;

void DISJOINTSET::grow_to(int32_t capacity) {
    auto grown = std::make_unique<DISJOINTENTRY[]>(static_cast<size_t>(capacity));
    if (count_) std::memcpy(grown.get(), entries_.get(), sizeof(DISJOINTENTRY) * static_cast<size_t>(count_));
    entries_ = std::move(grown);
    capacity_ = capacity;
}

int32_t DISJOINTSET::add() {
    if (count_ == capacity_) {
        // With the default step the capacity runs 0, 100, 300, 700.
        grow_to(capacity_ + step_);
        step_ *= 2;
    }
    int32_t i = count_++;
    entries_[i] = {i, i};
    return i;
}

// Stops at an element that is its own parent, or after count_ steps at the latest.
int32_t DISJOINTSET::root_of(int32_t i) const {
    for (int32_t n = 0; entries_[i].parent != i && valid(entries_[i].parent) && n < count_; ++n)
        i = entries_[i].parent;
    return i;
}

void DISJOINTSET::join(int32_t a, int32_t b) {
    if (!valid(a) || !valid(b)) return;
    int32_t la = entries_[a].label, lb = entries_[b].label;
    if (la == lb) return;
    // Linking a root below its own tree would make a loop; every walk is bounded as well.
    int32_t root = root_of(b);
    if (valid(la) && root_of(la) != root) entries_[root].parent = la;
    // For two fresh elements, join(0, 1) makes 0 the parent of 1 and sets the label of 0 to 1, so
    // both carry label 1.
    int32_t i = la;
    for (int32_t n = 0; valid(i) && entries_[i].label != lb && n <= count_; ++n) {
        entries_[i].label = lb;
        i = entries_[i].parent;
    }
}
