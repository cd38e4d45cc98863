/*
 * Packs boxes bottom-up into a tree kept in flat vectors, where nodes name their children by
 * position instead of by pointer. Building sorts the items, groups them into leaves, then sorts
 * and groups each level until one root remains. A query walks down from that root with an explicit
 * stack. Stored positions hold only while the level they point into keeps its order.
 */
#include "routing/segmenttree.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
constexpr size_t FANOUT = 16;

// Twice the centre: halving would not change the order, and 64 bits keep the sum from overflowing.
int64_t centre_x(const BOX& b) {
    return static_cast<int64_t>(b.x1) + b.x2;
}
int64_t centre_y(const BOX& b) {
    return static_cast<int64_t>(b.y1) + b.y2;
}

// Orders entries into vertical slices by x and each slice by y, so that runs of FANOUT
// neighbours make compact nodes.
template <class T, class BOXOF> void sort_tiles(std::vector<T>& v, BOXOF box_of) {
    const size_t nodes = (v.size() + FANOUT - 1) / FANOUT;
    const size_t slices =
        std::max<size_t>(1, static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(nodes)))));
    // A multiple of FANOUT, so no node straddles two slices: 1000 entries give 63 nodes, 8 slices
    // and 128 entries per slice.
    const size_t per_slice = ((nodes + slices - 1) / slices) * FANOUT;
    std::sort(v.begin(), v.end(),
              [&](const T& a, const T& b) { return centre_x(box_of(a)) < centre_x(box_of(b)); });
    for (size_t s = 0; s < v.size(); s += per_slice) {
        auto first = v.begin() + static_cast<std::ptrdiff_t>(s);
        auto last = v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), s + per_slice));
        std::sort(first, last,
                  [&](const T& a, const T& b) { return centre_y(box_of(a)) < centre_y(box_of(b)); });
    }
}
} // namespace

void SEGMENTTREE::build(std::vector<ITEM> items) {
    items_ = std::move(items);
    levels_.clear();
    if (items_.empty()) return;
    sort_tiles(items_, [](const ITEM& i) -> const BOX& { return i.box; });
    std::vector<NODE> level;
    for (size_t i = 0; i < items_.size(); i += FANOUT) {
        NODE node{BOX(), static_cast<int32_t>(i), static_cast<int32_t>(std::min(FANOUT, items_.size() - i))};
        for (int32_t k = 0; k < node.count; ++k)
            node.box.unite(items_[i + static_cast<size_t>(k)].box);
        level.push_back(node);
    }
    levels_.push_back(std::move(level));
    while (levels_.back().size() > 1) {
        std::vector<NODE>& below = levels_.back();
        // Must precede the grouping, since parents record positions in this order; the nodes' own
        // child positions move with them.
        sort_tiles(below, [](const NODE& n) -> const BOX& { return n.box; });
        std::vector<NODE> above;
        for (size_t i = 0; i < below.size(); i += FANOUT) {
            NODE node{BOX(), static_cast<int32_t>(i),
                      static_cast<int32_t>(std::min(FANOUT, below.size() - i))};
            for (int32_t k = 0; k < node.count; ++k)
                node.box.unite(below[i + static_cast<size_t>(k)].box);
            above.push_back(node);
        }
        // May reallocate levels_ and leave below dangling, so it comes last.
        levels_.push_back(std::move(above));
    }
}

void SEGMENTTREE::query(const BOX& box, std::vector<int32_t>& out) const {
    if (levels_.empty() || box.is_empty()) return;
    struct AT {
        size_t level;
        int32_t node;
    };
    // Each pop adds at most 15 entries net, so even 8 levels need only 106.
    AT stack[64 * FANOUT];
    size_t depth = 0;
    stack[depth++] = {levels_.size() - 1, 0};
    while (depth > 0) {
        const AT at = stack[--depth];
        const NODE& node = levels_[at.level][static_cast<size_t>(at.node)];
        if (!node.box.overlaps(box)) continue;
        if (at.level == 0) {
            for (int32_t k = 0; k < node.count; ++k) {
                const ITEM& item = items_[static_cast<size_t>(node.first + k)];
                if (item.box.overlaps(box)) out.push_back(item.id);
            }
        } else {
            for (int32_t k = 0; k < node.count; ++k)
                stack[depth++] = {at.level - 1, node.first + k};
        }
    }
}
