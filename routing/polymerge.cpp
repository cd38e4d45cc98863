/*
 * Joins overlapping polygons through two union-find forests: one groups entries whose boxes meet
 * into clusters, the other, inside MERGE, records which entries share a polygon. merge_polygons
 * finds the meeting pairs and hands each cluster to MERGE::cluster, which orders the members by
 * position and files each pair under the split where its two ends part. The recursion in halves
 * then works from the smallest ranges outwards and unites pieces through try_pair. In both forests
 * the lower entry becomes the root, and the order of the finished holes rests on that. The polygon
 * of a piece is held at its root.
 */
#include "routing/polymerge.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "core/polygon.h"
#include "routing/polyboolean.h"

namespace {

// Follows parents to the root and shortens the path on the way by pointing each visited entry at
// its grandparent. With the chain 3 -> 2 -> 1 -> 0, a search from 3 sets parent[3] to 1, steps to
// 1 and ends at 0.
int32_t find_root(std::vector<int32_t>& parent, int32_t i) {
    while (parent[static_cast<size_t>(i)] != i) {
        int32_t& p = parent[static_cast<size_t>(i)];
        p = parent[static_cast<size_t>(p)];
        i = p;
    }
    return i;
}

// Every pair of entries with polygons whose boxes meet, the lower entry first.
std::vector<std::pair<int32_t, int32_t>> meeting_pairs(const std::vector<std::unique_ptr<POLYGON>>& polygons,
                                                       const std::vector<BOX>& boxes) {
    std::vector<int32_t> order;
    for (int32_t i = 0; i < static_cast<int32_t>(polygons.size()); ++i)
        if (polygons[static_cast<size_t>(i)] != nullptr) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return boxes[static_cast<size_t>(a)].x1 < boxes[static_cast<size_t>(b)].x1;
    });
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (size_t k = 0; k < order.size(); ++k) {
        const BOX& box = boxes[static_cast<size_t>(order[k])];
        // The order is sorted by left edge, so the first box that starts beyond box.x2 ends the
        // scan: those after it start at least as far right. A box starting exactly at box.x2 is
        // still looked at.
        for (size_t m = k + 1; m < order.size() && boxes[static_cast<size_t>(order[m])].x1 <= box.x2; ++m)
            if (box.overlaps(boxes[static_cast<size_t>(order[m])]))
                pairs.emplace_back(std::min(order[k], order[m]), std::max(order[k], order[m]));
    }
    return pairs;
}

// The entries of one cluster ordered so that each half of any range [lo, hi) split at its middle
// lies on one side of a line: the range is halved across the longer side of its centres' box.
void order_by_halves(std::vector<int32_t>& members, size_t lo, size_t hi, const std::vector<BOX>& boxes) {
    // Two entries need no ordering, since the split puts one on each side whichever comes first.
    if (hi - lo < 3) return;
    // The sum of both edges is twice the centre. Leaving it undivided avoids rounding, and 64 bits
    // keep two large coordinates from overflowing.
    auto cx = [&](int32_t i) {
        return static_cast<int64_t>(boxes[static_cast<size_t>(i)].x1) + boxes[static_cast<size_t>(i)].x2;
    };
    auto cy = [&](int32_t i) {
        return static_cast<int64_t>(boxes[static_cast<size_t>(i)].y1) + boxes[static_cast<size_t>(i)].y2;
    };
    int64_t x1 = INT64_MAX, y1 = INT64_MAX, x2 = INT64_MIN, y2 = INT64_MIN;
    for (size_t k = lo; k < hi; ++k) {
        x1 = std::min(x1, cx(members[k]));
        x2 = std::max(x2, cx(members[k]));
        y1 = std::min(y1, cy(members[k]));
        y2 = std::max(y2, cy(members[k]));
    }
    const bool across_x = x2 - x1 >= y2 - y1;
    // This must stay the same midpoint that cluster and halves compute. Otherwise their ranges
    // would no longer be the two sides separated here.
    const size_t mid = (lo + hi) / 2;
    std::nth_element(members.begin() + static_cast<std::ptrdiff_t>(lo),
                     members.begin() + static_cast<std::ptrdiff_t>(mid),
                     members.begin() + static_cast<std::ptrdiff_t>(hi),
                     [&](int32_t a, int32_t b) { return across_x ? cx(a) < cx(b) : cy(a) < cy(b); });
    order_by_halves(members, lo, mid, boxes);
    order_by_halves(members, mid, hi, boxes);
}

// One merge run: the pieces (sets of entries sharing one polygon) of every cluster.
class MERGE {
public:
    MERGE(std::vector<std::unique_ptr<POLYGON>>& polygons, MERGEDHOLES& out,
          const std::function<bool()>& keep_going)
        : polygons_(polygons), out_(out), keep_going_(keep_going), piece_(polygons.size()),
          version_(polygons.size(), 0), place_(polygons.size(), 0) {
        std::iota(piece_.begin(), piece_.end(), 0);
    }

    // The pairs of one cluster, in the halving order of its members; false when stopped.
    bool cluster(std::vector<int32_t>& members, const std::vector<std::pair<int32_t, int32_t>>& pairs,
                 const std::vector<BOX>& boxes) {
        order_by_halves(members, 0, members.size(), boxes);
        for (size_t k = 0; k < members.size(); ++k)
            place_[static_cast<size_t>(members[k])] = static_cast<int32_t>(k);
        // Each pair is tried where its two entries first fall into different halves: at the
        // split of that range, found by its middle (every range has its own).
        std::vector<std::vector<std::pair<int32_t, int32_t>>> at_split(members.size());
        for (const auto& [i, j] : pairs) {
            const int32_t pi = place_[static_cast<size_t>(i)], pj = place_[static_cast<size_t>(j)];
            const int32_t p = std::min(pi, pj), q = std::max(pi, pj);
            int32_t lo = 0, hi = static_cast<int32_t>(members.size());
            // Ends because the two places differ, so some split parts them. With five members,
            // places 3 and 4 go from range [0, 5) to [2, 5) and [3, 5), and are filed under split
            // 4; places 0 and 3 part at once under split 2.
            for (;;) {
                const int32_t mid = (lo + hi) / 2;
                if (q < mid) {
                    hi = mid;
                } else if (p >= mid) {
                    lo = mid;
                } else {
                    at_split[static_cast<size_t>(mid)].emplace_back(i, j);
                    break;
                }
            }
        }
        return halves(0, static_cast<int32_t>(members.size()), at_split);
    }

    // The entry whose polygon the piece of entry i shares: its lowest entry.
    int32_t piece_of(int32_t i) { return find_root(piece_, i); }

private:
    bool halves(int32_t lo, int32_t hi, std::vector<std::vector<std::pair<int32_t, int32_t>>>& at_split) {
        if (hi - lo < 2) return true;
        const int32_t mid = (lo + hi) / 2;
        if (!halves(lo, mid, at_split) || !halves(mid, hi, at_split)) return false;
        std::vector<std::pair<int32_t, int32_t>>& pairs = at_split[static_cast<size_t>(mid)];
        // The sweep delivers pairs by left edge; sorting makes the order of unions within a split
        // follow the entry numbers.
        std::sort(pairs.begin(), pairs.end());
        for (const auto& [i, j] : pairs)
            if (!try_pair(i, j)) return false;
        std::vector<std::pair<int32_t, int32_t>>().swap(pairs);
        return true;
    }

    // The pieces of entries i and j, the one holding the lower entry first.
    bool try_pair(int32_t i, int32_t j) {
        // The entries may have been merged since the pair was found, so the work is done on the
        // roots. Equal roots already share a polygon.
        int32_t a = find_root(piece_, i), b = find_root(piece_, j);
        if (a == b) return true;
        if (b < a) std::swap(a, b);
        // Both roots fit one 64-bit key, the lower root in the upper half; a < b gives each pair
        // of pieces a single key.
        const uint64_t key = (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b);
        auto tried = refused_.find(key);
        const std::pair<int32_t, int32_t> now{version_[static_cast<size_t>(a)],
                                              version_[static_cast<size_t>(b)]};
        // A refusal holds only while both versions are unchanged. Once either piece has taken in
        // another, its polygon may have grown and the pair is tried again.
        if (tried != refused_.end() && tried->second == now) return true;
        POLYGONLIST rings;
        const int code =
            polygon_union(*polygons_[static_cast<size_t>(a)], *polygons_[static_cast<size_t>(b)], rings, 1);
        ++out_.unions;
        switch (code) {
        case POLYGON_CROSSING:
            // Ring 0 is the outer outline and leaves the list with its ownership. The hole rings
            // that remain are deleted after the switch, which fills the holes.
            polygons_[static_cast<size_t>(a)].reset(static_cast<POLYGON*>(rings.remove_at(0)));
            join(a, b);
            break;
        case POLYGON_SECOND_INSIDE:
            join(a, b);
            break;
        case POLYGON_FIRST_INSIDE:
            // Here b's polygon encloses a's. The swap brings the outer one to the lower root, and
            // join then frees the inner one.
            std::swap(polygons_[static_cast<size_t>(a)], polygons_[static_cast<size_t>(b)]);
            join(a, b);
            break;
        default:
            // Disjoint polygons are a normal answer and not counted as failures, but they are
            // remembered as refused like the rest.
            if (code != POLYGON_DISJOINT) ++out_.failed;
            if (code == POLYGON_NO_RING) ++out_.no_ring;
            refused_[key] = now;
        }
        rings.delete_all();
        return !keep_going_ || keep_going_();
    }

    // b's entries join a's piece, which keeps a's polygon.
    void join(int32_t a, int32_t b) {
        // Expects a and b to be roots with a < b, which keeps every root the lowest entry of its
        // piece.
        piece_[static_cast<size_t>(b)] = a;
        polygons_[static_cast<size_t>(b)].reset();
        ++version_[static_cast<size_t>(a)];
    }

    std::vector<std::unique_ptr<POLYGON>>& polygons_; // the polygon of a piece is at its root
    MERGEDHOLES& out_;
    const std::function<bool()>& keep_going_;
    std::vector<int32_t> piece_;
    std::vector<int32_t> version_;
    std::vector<int32_t> place_;
    std::unordered_map<uint64_t, std::pair<int32_t, int32_t>> refused_;
};

} // namespace

int merge_polygons(std::vector<std::unique_ptr<POLYGON>>& polygons, const std::vector<BOX>& boxes,
                   MERGEDHOLES& out, const std::function<bool()>& keep_going) {
    const size_t n = polygons.size();
    out.holes.delete_all();
    out.hole_of.assign(n, -1);
    const std::vector<std::pair<int32_t, int32_t>> pairs = meeting_pairs(polygons, boxes);

    // Clusters: the entries joined by meeting boxes.
    std::vector<int32_t> cluster(n);
    std::iota(cluster.begin(), cluster.end(), 0);
    for (const auto& [i, j] : pairs) {
        const int32_t a = find_root(cluster, i), b = find_root(cluster, j);
        if (a != b) cluster[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
    }
    std::vector<std::vector<int32_t>> members(n);
    std::vector<std::vector<std::pair<int32_t, int32_t>>> cluster_pairs(n);
    for (int32_t i = 0; i < static_cast<int32_t>(n); ++i)
        if (polygons[static_cast<size_t>(i)] != nullptr)
            members[static_cast<size_t>(find_root(cluster, i))].push_back(i);
    // Both entries of a pair belong to the same cluster, so looking up the first is enough.
    for (const auto& pair : pairs)
        cluster_pairs[static_cast<size_t>(find_root(cluster, pair.first))].push_back(pair);

    // Recorded before merging, because join empties the slots of absorbed entries and they would
    // then look like entries that never had a polygon.
    std::vector<char> taking_part(n);
    for (size_t i = 0; i < n; ++i)
        taking_part[i] = polygons[i] != nullptr;
    MERGE merge(polygons, out, keep_going);
    for (size_t c = 0; c < n; ++c) {
        if (members[c].size() < 2) continue;
        // When stopped, hole_of still holds -1 throughout and out.holes is empty.
        if (!merge.cluster(members[c], cluster_pairs[c], boxes)) return 0;
        std::vector<std::pair<int32_t, int32_t>>().swap(cluster_pairs[c]);
        if (keep_going && !keep_going()) return 0;
    }
    std::vector<int32_t> hole_at(n, -1);
    for (size_t i = 0; i < n; ++i)
        if (polygons[i] != nullptr) {
            // Roots are visited in ascending order and each is its piece's lowest entry, which
            // gives the promised order of holes. If entries 0 and 2 merged and 1 stayed alone,
            // hole_at is 0, 1, -1 and hole_of becomes 0, 1, 0.
            hole_at[i] = out.holes.count();
            out.holes.insert(polygons[i].release(), -1);
        }
    for (int32_t i = 0; i < static_cast<int32_t>(n); ++i)
        if (taking_part[static_cast<size_t>(i)])
            out.hole_of[static_cast<size_t>(i)] = hole_at[static_cast<size_t>(merge.piece_of(i))];
    return 1;
}
