#pragma once
// A set-merging structure over element indices 0..count-1 (connectivity of pads and nets).
// Each element has a parent link and a set label; join merges one set into another.
#include <cstdint>
#include <memory>

struct DISJOINTENTRY {
    int32_t parent;
    int32_t label;
};

class DISJOINTSET {
public:
    // n <= 0: no storage yet and a growth step of 100; otherwise room for n elements and a
    // growth step of n. With each_alone, elements 0..n-1 exist at once, each its own set.
    explicit DISJOINTSET(int32_t n = 0, int each_alone = 0);
    DISJOINTSET(const DISJOINTSET&) = delete;
    DISJOINTSET& operator=(const DISJOINTSET&) = delete;
    ~DISJOINTSET();

    // A new element that is a set of its own; the storage grows by the growth step, which
    // then doubles.
    int32_t add();
    // Nothing when a and b carry the same label (or either is not an element). Otherwise
    // b's root takes a's label as parent, and the labels along the parent links from that
    // label become b's label.
    void join(int32_t a, int32_t b);

    int32_t count() const { return count_; }
    int32_t capacity() const { return capacity_; }
    int32_t label(int32_t i) const { return valid(i) ? entries_[i].label : -1; }
    int32_t parent(int32_t i) const { return valid(i) ? entries_[i].parent : -1; }
    bool valid(int32_t i) const { return i >= 0 && i < count_; }

private:
    void grow_to(int32_t capacity);
    int32_t root_of(int32_t i) const;

    std::unique_ptr<DISJOINTENTRY[]> entries_;
    int32_t capacity_ = 0;
    int32_t step_ = 100;
    int32_t count_ = 0;
};
