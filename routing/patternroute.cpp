/*
 * Tries every usable layer for a path between two cells and writes the highest-scoring one to the
 * route. pattern_route turns the cell offset into an octant and calls pattern_search for each
 * layer, where GROWER extends partial paths in queue order. A node is one run in one move class,
 * linked to the run before it, so scoring and writing a path both walk from its leaf back to the
 * root. The layers share one PATTERNSEARCH, so node pointers hold only until the next search
 * clears the pool.
 */
#include "routing/patternroute.h"

#include <cmath>
#include <cstdlib>
#include <deque>

#include "layout/route.h"
#include "layout/strategy.h"

// Major comes out as the longer offset and is never negative, while minor keeps a sign that tells
// the side. Equal offsets take the dy branches. For dx 3, dy 10 the result is major 10, minor -3.
PATTERNOCTANT pattern_octant(int32_t dx, int32_t dy) {
    if (std::abs(dy) < std::abs(dx)) {
        if (dx >= 1) return {{3, 5, 7, 0, 1}, dx, dy};
        return {{2, 6, 4, 1, 0}, -dx, -dy};
    }
    if (dy >= 1) return {{1, 7, 6, 3, 2}, dy, -dx};
    return {{0, 4, 5, 2, 3}, -dy, dx};
}

// With major 10 and minor 3, r is 0.3, h is 612 and h2 is 356. The cap of 0.6 holds h to 900 and
// h2 to 500; a zero major takes the cap, which avoids the division.
PATTERNLIMITS pattern_limits(int32_t major, int32_t minor) {
    PATTERNLIMITS l;
    l.r = major != 0 ? std::min(0.6, std::abs(static_cast<double>(minor)) / major) : 0.6;
    l.h = static_cast<int32_t>(std::lround(2000 * l.r / (l.r + 1) + 150));
    l.h2 = l.h / 2 + 50;
    l.look = routing_area.steps / 10;
    return l;
}

// Only cells along the major axis earn points. A sideways move that takes minor further from zero
// costs 10, one that brings it back costs nothing.
void PATTERNNODE::step(const PATTERNOCTANT& octant) {
    current.index = grid_neighbour(current.index, octant.directions[move_class]);
    auto rule_a = [&] {
        if (minor > 0) score -= 10;
        ++minor;
    };
    auto rule_b = [&] {
        if (minor < 0) score -= 10;
        --minor;
    };
    switch (move_class) {
    case 0:
        --major;
        score += 10;
        break;
    case 1:
        --major;
        rule_a();
        break;
    case 2:
        --major;
        rule_b();
        break;
    case 3:
        rule_a();
        break;
    default:
        rule_b();
        break;
    }
    ++steps;
}

namespace {

class GROWER {
public:
    GROWER(PATTERNSEARCH& s) : s_(s) {}

    void run(GRIDCELL start) {
        PATTERNNODE root;
        root.start = root.current = {s_.layer, start.index};
        root.move_class = 0;
        root.major = s_.octant.major;
        root.minor = s_.octant.minor;
        s_.pool.push_back(root);
        open_.push_back(0);
        // Each pass either ends a node or spends one major cell on it or its children, so the loop
        // finishes. Dropping nodes with major below 1 also protects the division in expand.
        while (!open_.empty()) {
            const int32_t i = open_.front();
            open_.pop_front();
            PATTERNNODE& n = s_.pool[static_cast<size_t>(i)];
            if (n.major == 0 && n.minor == 0) {
                s_.leaves.push_back(i);
                continue;
            }
            if (n.major < 1) continue; // minor left with nothing to spend it on
            expand(i);
        }
    }

private:
    int direction(int c) const { return s_.octant.directions[c]; }

    // The walk ahead in the class: L cells, or up to an end-pin cell.
    bool clear_ahead(const PATTERNNODE& n, int c) const {
        int32_t count = 0;
        int copper = 0;
        return grid_walk(n.current, direction(c), s_.limits.look, count, copper) != 0 ||
               count == s_.limits.look;
    }

    int32_t balance_ahead(const PATTERNNODE& n, int c) const {
        (void)n;
        (void)c;
        // The layer's balance: the same one cell ahead in any class.
        return router.balance != nullptr ? router.balance[s_.layer] : 0;
    }

    // A child of the node in the class, stepped once; -1 when the pool is full.
    int32_t child(int32_t parent, int c) {
        if (static_cast<int32_t>(s_.pool.size()) >= PATTERN_POOL) return -1;
        const PATTERNNODE& p = s_.pool[static_cast<size_t>(parent)];
        PATTERNNODE n;
        n.parent = &s_.pool[static_cast<size_t>(parent)];
        n.start = n.current = p.current;
        n.move_class = c;
        n.major = p.major;
        n.minor = p.minor;
        n.step(s_.octant);
        // Added once for each new run, not for each cell, so it weighs the number of bends.
        if (router.kind == STRATEGY_POWER) n.score += balance_ahead(n, c);
        s_.pool.push_back(n);
        const auto index = static_cast<int32_t>(s_.pool.size()) - 1;
        open_.push_back(index);
        return index;
    }

    // Steers by the remaining slope s in per mille; between h2 and h the node keeps its class.
    // With major 10, minor 3 and nothing in the way, s climbs from 300 to 600 over the first
    // straight steps, passes 612 at major 4 (750), and three class 2 steps then bring minor to 0
    // before a last straight one.
    void expand(int32_t i) {
        PATTERNNODE& n = s_.pool[static_cast<size_t>(i)];
        const int32_t s = n.minor * 1000 / n.major;
        int c;
        if (s > s_.limits.h)
            c = 2;
        else if (s < -s_.limits.h)
            c = 1;
        else if (std::abs(s) < s_.limits.h2)
            c = 0;
        else {
            int proposal = n.move_class;
            if (n.move_class == 0) proposal = s >= 1 ? 2 : s < 0 ? 1 : 0;
            if ((n.move_class == 1 && proposal == 2) || (n.move_class == 2 && proposal == 1)) proposal = 0;
            c = balance_ahead(n, n.move_class) < balance_ahead(n, proposal) ? proposal : n.move_class;
        }
        if (clear_ahead(n, c)) {
            if (c == n.move_class) {
                n.step(s_.octant);
                open_.push_back(i);
                return;
            }
            // With the pool full no child is made, and the code below can still carry the node on
            // in its own class.
            if (child(i, c) >= 0) return;
        }
        // Blocked: the classes that can step at once.
        bool can_continue = false;
        int made = 0;
        for (int k : {0, 2, 1}) {
            if (k == c) continue;
            const PATTERNNODE& node = s_.pool[static_cast<size_t>(i)];
            if (!grid_can_step(node.current, direction(k))) continue;
            if (k == node.move_class) {
                can_continue = true;
                continue;
            }
            // Refuses a diagonal that would widen an offset already above a fifth of the remaining
            // major length.
            if ((k == 1 && s > 200) || (k == 2 && s < -200)) continue;
            if (child(i, k) >= 0) ++made;
        }
        // When the blocked class was the node's own, the node ends here and only its children go
        // on.
        if (!can_continue) return;
        // Once the node has children, its own class must continue as a child too: stepping the
        // node itself would add to a score that its other children also sum.
        if (made > 0) {
            child(i, s_.pool[static_cast<size_t>(i)].move_class);
        } else {
            PATTERNNODE& node = s_.pool[static_cast<size_t>(i)];
            node.step(s_.octant);
            open_.push_back(i);
        }
    }

    PATTERNSEARCH& s_;
    std::deque<int32_t> open_;
};

} // namespace

void pattern_search(GRIDCELL start, int32_t layer, const PATTERNOCTANT& octant, PATTERNSEARCH& search) {
    search.pool.clear();
    // Children hold pointers to their parents in this vector, so it must never reallocate; child
    // stops at the same limit.
    search.pool.reserve(PATTERN_POOL);
    search.leaves.clear();
    search.octant = octant;
    search.layer = layer;
    search.limits = pattern_limits(octant.major, octant.minor);
    GROWER(search).run(start);
}

int32_t pattern_score(const PATTERNNODE* leaf) {
    int32_t sum = 0;
    // For the path traced in expand the runs give 60, 0 and 10, so 70, before any balance is
    // added.
    for (const PATTERNNODE* n = leaf; n != nullptr; n = n->parent)
        sum += n->score;
    return sum;
}

void pattern_to_route(const PATTERNNODE* leaf, ROUTE& route) {
    const int32_t style = router.trace_style;
    const POINT end = grid_cell_to_point(leaf->current);
    route.prepend_vertex(end.x, end.y, leaf->current.layer, style, nullptr);
    for (const PATTERNNODE* n = leaf; n != nullptr; n = n->parent) {
        const POINT p = grid_cell_to_point(n->start);
        // A node that branched before its first step starts where its child starts, and would
        // otherwise give a duplicate vertex.
        if (route.first->x != p.x || route.first->y != p.y)
            route.prepend_vertex(p.x, p.y, n->start.layer, style, nullptr);
    }
}

int pattern_route(GRIDCELL start, GRIDCELL end, ROUTE& route, CELLQUEUE* seeds) {
    (void)seeds;
    const int32_t dx = grid_column(end.index) - grid_column(start.index);
    const int32_t dy = grid_row(end.index) - grid_row(start.index);
    const PATTERNOCTANT octant = pattern_octant(dx, dy);
    const int32_t way = std::abs(dy) >= std::abs(dx) ? 1 : -1;
    bool written = false;
    int32_t best = 0;
    PATTERNSEARCH search;
    for (int32_t i = 0; i < router.layer_count; ++i) {
        const int32_t layer = router.layers[i];
        if (!grid_layer_in_via_span(layer)) continue;
        const int32_t balance = router.balance != nullptr ? router.balance[layer] : 0;
        // A layer with a balance of 0 takes connections of both ways, others only the one matching
        // their sign.
        if (balance != 0 && balance != way) continue;
        if ((start.layer != layer && !grid_can_step(start, DIRECTION_VIA)) ||
            (end.layer != layer && !grid_can_step(end, DIRECTION_VIA)))
            continue;
        pattern_search({layer, start.index}, layer, octant, search);
        const PATTERNNODE* leaf = nullptr;
        int32_t score = 0;
        for (int32_t k : search.leaves) {
            const PATTERNNODE* n = &search.pool[static_cast<size_t>(k)];
            const int32_t sc = pattern_score(n);
            if (leaf == nullptr || sc > score) {
                leaf = n;
                score = sc;
            }
        }
        // Ties keep the earlier layer, and the route is left untouched until a path is found.
        if (leaf == nullptr || (written && score <= best)) continue;
        route.clear(0);
        pattern_to_route(leaf, route);
        // An end pin without copper on this layer is reached through a via at its cell.
        if (start.layer != layer) {
            route.current = route.first;
            route.set_via(router.via_span, router.via_style);
        }
        if (end.layer != layer) {
            route.current = route.last;
            route.set_via(router.via_span, router.via_style);
        }
        best = score;
        written = true;
    }
    return written ? 1 : 0;
}
