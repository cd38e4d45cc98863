#pragma once
// The minimum connections of one net: given the net's pins grouped by copper (each group's pins
// consecutive, groups in ascending order) and the groups that are already joined, the pairs of
// pins that join every group at the least total length.
//
// Lengths are the centre distances rounded to whole units, so equal lengths are common (pins on
// a pitch); one order among equals holds everywhere: the length, then the group of the pin in
// the lower group, then the group of the other pin, then the two pins' places in the array.
// Under that order the minimum set is unique, which is why the two methods below give the same
// pairs.
#include <cstdint>
#include <vector>

#include "core/point.h"

class DISJOINTSET;

struct RATSNESTPIN {
    POINT at;
    int32_t group;
};

// Two pins by their place in the pin array; a lies in the lower group.
struct RATSNESTPAIR {
    int32_t a;
    int32_t b;
    bool operator==(const RATSNESTPAIR&) const = default;
};

// Beyond this many candidate pairs the pairs are found without holding the candidates.
constexpr int64_t RATSNEST_CANDIDATE_LIMIT = int64_t{1} << 20;

// The distance of two centres, rounded.
int32_t ratsnest_distance(POINT a, POINT b);

// How many candidate pairs (pins of groups in different sets) the net has.
int64_t ratsnest_candidate_count(const std::vector<RATSNESTPIN>& pins, const DISJOINTSET& sets);

// The new pairs, in the order above. sets holds one element per group, with the groups that are
// joined already in common sets; each pair found joins its groups' sets.
// Every candidate pair in one array, sorted once and walked.
std::vector<RATSNESTPAIR> ratsnest_pairs_sorted(const std::vector<RATSNESTPIN>& pins, DISJOINTSET& sets);
// The sets grown one at a time from the first, each taking the least pair that leaves it
// (memory in proportion to the pins).
std::vector<RATSNESTPAIR> ratsnest_pairs_grown(const std::vector<RATSNESTPIN>& pins, DISJOINTSET& sets);
// The sorted method while the candidates stay within the limit, else the grown one.
std::vector<RATSNESTPAIR> ratsnest_pairs(const std::vector<RATSNESTPIN>& pins, DISJOINTSET& sets);
