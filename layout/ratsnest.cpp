/*
 * Links pins of separate sets with the shortest lines that join them all, which is a minimum
 * spanning tree over the sets. ratsnest_pairs counts the candidate pairs and either sorts them all
 * or grows the tree set by set, which needs no list of candidates. Both ways compare by the same
 * KEY, so they give the same pairs in the same order. Both also join the linked groups in the
 * caller's sets.
 */
#include "layout/ratsnest.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/disjointset.h"
#include "core/rounding.h"

namespace {

// The order among candidates: length, lower group, upper group, lower pin, upper pin. Pins lie
// in group order, so the pin with the lower place is the one in the lower group.
struct KEY {
    int32_t d, ga, gb, a, b;
    bool operator<(const KEY& o) const {
        return std::tie(d, ga, gb, a, b) < std::tie(o.d, o.ga, o.gb, o.a, o.b);
    }
};

// Puts the two pins in order first, so p,q and q,p give the same key. Since the pin numbers are
// part of it, two different pairs never tie.
KEY key_of(const std::vector<RATSNESTPIN>& pins, int32_t d, int32_t p, int32_t q) {
    const int32_t lo = std::min(p, q), hi = std::max(p, q);
    return {d, pins[lo].group, pins[hi].group, lo, hi};
}

void sort_pairs(const std::vector<RATSNESTPIN>& pins, std::vector<RATSNESTPAIR>& pairs) {
    std::sort(pairs.begin(), pairs.end(), [&](const RATSNESTPAIR& x, const RATSNESTPAIR& y) {
        return key_of(pins, ratsnest_distance(pins[x.a].at, pins[x.b].at), x.a, x.b) <
               key_of(pins, ratsnest_distance(pins[y.a].at, pins[y.b].at), y.a, y.b);
    });
}

} // namespace

int32_t ratsnest_distance(POINT a, POINT b) {
    // The difference is taken in 64 bits, since two far apart coordinates can exceed the 32-bit
    // range. Offsets 3 and 4 give 5.
    const double dx = static_cast<double>(int64_t{a.x} - b.x), dy = static_cast<double>(int64_t{a.y} - b.y);
    return round_to_int(std::sqrt(dx * dx + dy * dy));
}

int64_t ratsnest_candidate_count(const std::vector<RATSNESTPIN>& pins, const DISJOINTSET& sets) {
    // Pairs in different sets: all pairs less those within one set.
    std::vector<int64_t> per_set(static_cast<size_t>(sets.count()), 0);
    for (const RATSNESTPIN& p : pins)
        if (sets.valid(p.group)) ++per_set[static_cast<size_t>(sets.label(p.group))];
    const auto n = static_cast<int64_t>(pins.size());
    int64_t same = 0;
    for (int64_t c : per_set)
        same += c * c;
    // Both squares count ordered pairs, and pins paired with themselves cancel out, so half the
    // difference is the answer. Five pins in sets of 3 and 2 give (25 - 13) / 2 = 6, which is 3
    // times 2.
    return (n * n - same) / 2;
}

std::vector<RATSNESTPAIR> ratsnest_pairs_sorted(const std::vector<RATSNESTPIN>& pins, DISJOINTSET& sets) {
    struct CANDIDATE {
        int32_t d, a, b;
    };
    std::vector<CANDIDATE> candidates;
    candidates.reserve(static_cast<size_t>(ratsnest_candidate_count(pins, sets)));
    const auto n = static_cast<int32_t>(pins.size());
    for (int32_t a = 0; a < n; ++a)
        for (int32_t b = a + 1; b < n; ++b)
            if (sets.label(pins[a].group) != sets.label(pins[b].group))
                candidates.push_back({ratsnest_distance(pins[a].at, pins[b].at), a, b});
    std::sort(candidates.begin(), candidates.end(), [&](const CANDIDATE& x, const CANDIDATE& y) {
        return key_of(pins, x.d, x.a, x.b) < key_of(pins, y.d, y.a, y.b);
    });
    std::vector<RATSNESTPAIR> pairs;
    for (const CANDIDATE& c : candidates) {
        const int32_t ga = pins[c.a].group, gb = pins[c.b].group;
        // The labels are asked for again because earlier joins in this loop may have brought the
        // two groups together. Without the test the links would form loops.
        if (sets.label(ga) == sets.label(gb)) continue;
        pairs.push_back({c.a, c.b});
        sets.join(ga, gb);
    }
    return pairs;
}

std::vector<RATSNESTPAIR> ratsnest_pairs_grown(const std::vector<RATSNESTPIN>& pins, DISJOINTSET& sets) {
    const auto n = static_cast<int32_t>(pins.size());
    std::vector<RATSNESTPAIR> pairs;
    if (n < 2) return pairs;
    const auto labels = static_cast<size_t>(sets.count());
    // A snapshot of the labels. It stays right because the sets aren't joined until the tree is
    // complete.
    std::vector<int32_t> label(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        label[static_cast<size_t>(i)] = sets.label(pins[static_cast<size_t>(i)].group);
    // The pins of each set, by a counting sort on the labels.
    std::vector<int32_t> start(labels + 1, 0), members(static_cast<size_t>(n));
    // Counting one place higher makes the running sums come out as start positions: labels 0,1,0
    // give start 0,2,3 and members 0,2,1. Set l then lies from start[l] up to, but not including,
    // start[l + 1].
    for (int32_t l : label)
        ++start[static_cast<size_t>(l) + 1];
    for (size_t i = 0; i < labels; ++i)
        start[i + 1] += start[i];
    {
        // The positions are advanced in a copy, as take_set still needs start unchanged.
        std::vector<int32_t> fill(start.begin(), start.end() - 1);
        for (int32_t i = 0; i < n; ++i)
            members[static_cast<size_t>(fill[static_cast<size_t>(label[static_cast<size_t>(i)])]++)] = i;
    }
    // For every pin outside the tree: its least pair into the tree (partner -1: none yet).
    std::vector<char> in_tree(labels, 0);
    std::vector<int32_t> best_d(static_cast<size_t>(n), 0), best_q(static_cast<size_t>(n), -1);
    std::vector<int32_t> outside;
    outside.reserve(static_cast<size_t>(n));
    // Moves a whole set into the tree. Its pins leave the outside list first, then each pin still
    // outside is compared with the new members only, since its best pair with older ones is
    // already stored.
    auto take_set = [&](int32_t l) {
        in_tree[static_cast<size_t>(l)] = 1;
        size_t kept = 0;
        for (int32_t p : outside)
            if (!in_tree[static_cast<size_t>(label[static_cast<size_t>(p)])]) outside[kept++] = p;
        outside.resize(kept);
        for (int32_t m = start[static_cast<size_t>(l)]; m < start[static_cast<size_t>(l) + 1]; ++m) {
            const int32_t q = members[static_cast<size_t>(m)];
            for (int32_t p : outside) {
                const auto pi = static_cast<size_t>(p);
                const int32_t d = ratsnest_distance(pins[pi].at, pins[static_cast<size_t>(q)].at);
                if (best_q[pi] < 0 || key_of(pins, d, p, q) < key_of(pins, best_d[pi], p, best_q[pi])) {
                    best_d[pi] = d;
                    best_q[pi] = q;
                }
            }
        }
    };
    for (int32_t i = 0; i < n; ++i)
        outside.push_back(i);
    // Any first set would do, as the strict order of keys allows just one least tree. After this
    // call every outside pin has a partner, so best_q is never -1 in the loop below.
    take_set(label[0]);
    while (!outside.empty()) {
        int32_t pick = -1;
        KEY best{};
        for (int32_t p : outside) {
            const auto pi = static_cast<size_t>(p);
            const KEY k = key_of(pins, best_d[pi], p, best_q[pi]);
            if (pick < 0 || k < best) {
                best = k;
                pick = p;
            }
        }
        pairs.push_back({best.a, best.b});
        // Pins of one set are already connected, so the picked pin brings its whole set with it.
        // Each round takes in one more set, which ends the loop.
        take_set(label[static_cast<size_t>(pick)]);
    }
    // Reported in the order the sorted walk finds them, and joined as it joins them.
    sort_pairs(pins, pairs);
    for (const RATSNESTPAIR& p : pairs)
        sets.join(pins[static_cast<size_t>(p.a)].group, pins[static_cast<size_t>(p.b)].group);
    return pairs;
}

std::vector<RATSNESTPAIR> ratsnest_pairs(const std::vector<RATSNESTPIN>& pins, DISJOINTSET& sets) {
    // The count is checked before anything is allocated, because the sorted way reserves room for
    // every candidate.
    if (ratsnest_candidate_count(pins, sets) <= RATSNEST_CANDIDATE_LIMIT)
        return ratsnest_pairs_sorted(pins, sets);
    return ratsnest_pairs_grown(pins, sets);
}
