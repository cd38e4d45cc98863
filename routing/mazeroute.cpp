/*
 * Finds a path between two marked pins by spreading a wave of rising costs from the end pin until
 * it meets the start pin, then walking down the wave and turning the walk into route vertices.
 * maze_route runs both halves, and the wave lives in the routing grid itself, so the cells must
 * not be rewritten between them. The pins must be marked with OWNER_START and OWNER_END
 * beforehand. Expansion frees the end region and the start cells it enters, so those marks do not
 * survive a run.
 */
#include "routing/mazeroute.h"

#include <algorithm>

#include "layout/route.h"
#include "layout/strategy.h"

namespace {

// Occupied cells use their low bits for the owner, so they read as 0. A free cell that was not
// reached gives 0 too; callers that care must also ask is_free.
uint32_t wave_of(uint32_t v) {
    return (v & CELL_OCCUPIED) ? 0 : v & CELL_WAVE;
}

bool is_free(uint32_t v) {
    return (v & CELL_OCCUPIED) == 0;
}

// The value written where the wave reaches: freed, its bits 28-30 kept.
uint32_t wave_value(uint32_t v, uint32_t t) {
    return (v & CELL_KEEP) | (t & CELL_WAVE);
}

bool vertical(int direction) {
    return direction == 0 || direction == 1;
}
bool horizontal(int direction) {
    return direction == 2 || direction == 3;
}

// The via-span routing layers other than the cell's own.
template <class F> void for_other_layers(GRIDCELL c, F f) {
    for (int32_t i = 0; i < router.layer_count; ++i) {
        const int32_t layer = router.layers[i];
        if (layer != c.layer && grid_layer_in_via_span(layer)) f(GRIDCELL{layer, c.index});
    }
}

// The corner bit of a cell at the signs of a corner.
uint32_t corner_bit(int32_t sx, int32_t sy) {
    return uint32_t{1} << (CELL_CORNER_FIRST + (sx > 0 ? 1 : 0) + (sy > 0 ? 2 : 0));
}

// A step sequence in one direction. With via set, from lies on another layer than the walk's
// current cell, and a length of 0 is then still a real move.
struct RUN {
    GRIDCELL from;
    GRIDCELL to;
    int direction;
    int32_t length;
    bool via;
};

// From a cell, as far as each next cell is free with a smaller non-zero value and the move is
// allowed.
RUN run_from(GRIDCELL from, int direction, bool via) {
    RUN r{from, from, direction, 0, via};
    for (;;) {
        const GRIDCELL next{r.to.layer, grid_neighbour(r.to.index, direction)};
        const uint32_t here = wave_of(grid_at(r.to));
        const uint32_t v = grid_at(next);
        // Values need only fall, not by exactly one, because moves carry extra costs. From 9, the
        // cells 8, 4, 6 give a run of two that ends on 4.
        if (!is_free(v) || wave_of(v) == 0 || wave_of(v) >= here || !grid_can_step(r.to, direction)) break;
        r.to = next;
        ++r.length;
    }
    return r;
}

} // namespace

int32_t maze_via_extra(int mode) {
    // Scaled by the steps so that a via costs about the same on fine and coarse grids: 4 steps
    // give a unit of 25 and a via 625, or 250 for a power strategy and 125 in its cleanup. The max
    // guards the division.
    const int32_t unit = 100 / std::max(routing_area.steps, 1);
    if (router.kind == STRATEGY_POWER) return unit * (mode == MAZE_CLEANUP ? 5 : 10);
    return unit * 25;
}

// The cost on top of the wave level. Cleanup ignores layer direction, outer layers and congestion,
// leaving just the via and diagonal costs.
int32_t maze_move_extra(GRIDCELL from, GRIDCELL to, int direction, int mode) {
    const bool cleanup = mode == MAZE_CLEANUP;
    int32_t extra = 0;
    if (direction == DIRECTION_VIA) {
        extra += maze_via_extra(mode);
    } else {
        // With two layers both have a preferred direction; with more, the outer layers 0 and 15
        // are exempt and carry a flat surcharge instead.
        const bool against_applies =
            router.layer_count == 2 || (to.layer != 0 && to.layer != 15 && router.layer_count > 2);
        const int32_t balance = router.balance != nullptr ? router.balance[to.layer] : 0;
        if (!cleanup && against_applies &&
            ((balance > 0 && horizontal(direction)) || (balance < 0 && vertical(direction))))
            extra += 2;
        if (direction >= 4) extra += cleanup ? 1 : 4;
    }
    if (!cleanup && router.layer_count > 2 && (to.layer == 0 || to.layer == 15)) extra += 2;
    if (!cleanup && router.congestion[to.layer] != nullptr) extra += router.congestion[to.layer][to.index];
    (void)from;
    return extra;
}

int32_t maze_expand(CELLQUEUE& seeds, GRIDCELL& out, int mode) {
    CELLQUEUE flood(MAZE_FLOOD_QUEUE), wave(MAZE_WAVE_QUEUE);
    // The whole end-pin region opens; its pin cells seed the wave.
    auto open = [&](GRIDCELL c) {
        // Clearing CELL_OCCUPIED before the push keeps a cell from being queued twice, as visit
        // accepts occupied cells only.
        grid_write(c, grid_at(c) & ~CELL_OCCUPIED);
        flood.push(c);
    };
    for (int32_t i = 0; i < seeds.count(); ++i) {
        const GRIDCELL c = seeds.at(i);
        const uint32_t v = grid_at(c);
        if ((v & CELL_OCCUPIED) && cell_owner(v) == OWNER_END) open(c);
    }
    while (!flood.empty()) {
        const GRIDCELL c = flood.pop();
        const uint32_t v = grid_at(c);
        if (v & CELL_PIN) {
            grid_write(c, wave_value(v, 1));
            wave.push(c);
        } else {
            grid_write(c, v & CELL_KEEP);
        }
        auto visit = [&](GRIDCELL n) {
            const uint32_t w = grid_at(n);
            if ((w & CELL_OCCUPIED) && cell_owner(w) == OWNER_END) open(n);
        };
        for (int d = 0; d < 8; ++d)
            visit({c.layer, grid_neighbour(c.index, d)});
        for_other_layers(c, visit);
    }

    // Pin cells hold 1, so the first cells reached get at least 2 and the value 1 marks the walk's
    // destination.
    uint32_t level = 2;
    uint32_t best = 0;
    bool found = false;
    while (!wave.empty() && !found) {
        const int32_t n = wave.count();
        for (int32_t k = 0; k < n; ++k) {
            const GRIDCELL x = wave.pop();
            // A costly cell waits in the queue until the level passes its value: one reached by a
            // via at 627 is expanded at level 628. This lets cheaper ways round it arrive first.
            if (wave_of(grid_at(x)) >= level) {
                wave.push(x);
                continue;
            }
            for (int d = 0; d < GRID_DIRECTIONS; ++d) {
                if (!grid_can_step(x, d)) continue;
                auto reach = [&](GRIDCELL y) {
                    const uint32_t t = level + static_cast<uint32_t>(maze_move_extra(x, y, d, mode));
                    const uint32_t v = grid_at(y);
                    const bool improved =
                        is_free(v) ? (wave_of(v) == 0 || wave_of(v) > t) : cell_owner(v) >= OWNER_START;
                    if (!improved) return;
                    // The goal test needs the start's pin cell while it is still occupied, so it
                    // must come before grid_write frees it. In MAZE_PLANE_VIA mode any via that is
                    // reached ends the search.
                    const bool goal = (!is_free(v) && cell_owner(v) == OWNER_START && (v & CELL_PIN)) ||
                                      (mode == MAZE_PLANE_VIA && d == DIRECTION_VIA);
                    if (goal && (!found || t < best)) {
                        best = t;
                        out = y;
                        found = true;
                    }
                    wave.push(y);
                    grid_write(y, wave_value(v, t));
                };
                if (d == DIRECTION_VIA)
                    for_other_layers(x, reach);
                else
                    reach({x.layer, grid_neighbour(x.index, d)});
            }
        }
        ++level;
    }
    // Read back from the grid rather than taken from best, because the rest of the level may have
    // lowered the cell after it was found.
    return found ? static_cast<int32_t>(wave_of(grid_at(out))) : 0;
}

// Walks from the start pin's cell down to a cell of value 1, taking the longest run at each turn
// to keep bends few. Every move lowers the value, so the loop ends.
int maze_collect_path(GRIDCELL goal, std::vector<MAZESEGMENT>& path) {
    path.clear();
    GRIDCELL current = goal;
    while (wave_of(grid_at(current)) >= 2) {
        const uint32_t here = wave_of(grid_at(current));
        RUN best{};
        bool have = false;
        auto consider = [&](const RUN& r) {
            if (r.length == 0 && !r.via) return;
            // Ties keep the earlier run, so staying on the layer beats a via of equal length in
            // the same direction.
            if (!have || r.length > best.length) {
                best = r;
                have = true;
            }
        };
        auto try_direction = [&](int d) {
            consider(run_from(current, d, false));
            if (!grid_can_step(current, DIRECTION_VIA)) return;
            for_other_layers(current, [&](GRIDCELL other) {
                const uint32_t v = grid_at(other);
                // A layer change must go down the wave too, or the walk could go back and forth.
                if (!is_free(v) || wave_of(v) == 0 || wave_of(v) >= here) return;
                consider(run_from(other, d, true));
            });
        };
        for (int d = 0; d < 4; ++d)
            try_direction(d);
        if (!have && router.diagonals)
            for (int d = 4; d < 8; ++d)
                try_direction(d);
        if (!have) return 0;
        // Diagonals are taken one cell at a time, so that straight runs are tried again from the
        // next cell.
        if (best.direction >= 4 && best.length > 1) {
            best.to = {best.from.layer, grid_neighbour(best.from.index, best.direction)};
            best.length = 1;
        }
        path.push_back({best.from, best.to, best.direction, best.length});
        current = best.to;
    }
    return wave_of(grid_at(current)) == 1;
}

void maze_chamfer(std::vector<MAZESEGMENT>& path) {
    if (!router.corners) return;
    const int32_t w = routing_area.width;
    for (size_t i = 1; i < path.size(); ++i) {
        MAZESEGMENT& prev = path[i - 1];
        MAZESEGMENT& next = path[i];
        if (next.start.layer != prev.end.layer || !(next.start == prev.end)) continue;
        if (prev.length < 1 || next.length < 1) continue;
        const int dp = prev.direction, dn = next.direction;
        if (!((vertical(dp) && horizontal(dn)) || (horizontal(dp) && vertical(dn)))) continue;
        const int32_t layer = prev.end.layer;
        const int32_t k = prev.end.index;
        // b lies one cell before the corner k, f one after it, and dcell completes the square.
        // Arriving at (5, 5) along +x and leaving along +y gives b (4, 5), f (5, 6) and dcell (4,
        // 6); the cut from b to f passes dcell's corner at +x, -y.
        const int32_t b = k - direction_dx[dp] - direction_dy[dp] * w;
        const int32_t f = grid_neighbour(k, dn);
        const int32_t dcell = grid_neighbour(b, dn);
        const int32_t c = grid_neighbour(k, dp);
        const uint32_t dv = router.grids[layer][dcell];
        const uint32_t cv = router.grids[layer][c];
        // The corner of D that the cut passes: toward the corner cell.
        const int32_t sx = direction_dx[dp] - direction_dx[dn], sy = direction_dy[dp] - direction_dy[dn];
        bool cut;
        if (is_free(dv))
            cut = next.length >= 2 || is_free(cv) || !(cv & CELL_COPPER);
        else
            cut = (dv & corner_bit(sx, sy)) == 0;
        if (!cut) continue;
        const int diagonal =
            direction_of(direction_dx[dp] + direction_dx[dn], direction_dy[dp] + direction_dy[dn]);
        prev.end = {layer, b};
        --prev.length;
        const MAZESEGMENT cut_segment{{layer, b}, {layer, f}, diagonal, 1};
        if (next.length > 1) {
            next.start = {layer, f};
            --next.length;
            // The insert may move the vector's storage, so prev and next must not be used after
            // it. Lengths 3 and 4 become 2, 1 and 3, and the extra increment steps past the new
            // diagonal.
            path.insert(path.begin() + static_cast<std::ptrdiff_t>(i), cut_segment);
            ++i;
        } else {
            next = cut_segment;
        }
    }
}

int maze_backtrace(GRIDCELL start, GRIDCELL goal, ROUTE& route, GRIDCELL* finish) {
    (void)start;
    std::vector<MAZESEGMENT> path;
    if (!maze_collect_path(goal, path) || path.empty()) return 0;
    maze_chamfer(path);
    const int32_t style = router.trace_style;
    for (size_t i = 0; i < path.size(); ++i) {
        const MAZESEGMENT& s = path[i];
        if (i == 0) {
            const POINT p = grid_cell_to_point(s.start);
            route.prepend_vertex(p.x, p.y, s.start.layer, style, nullptr);
            if (s.start.layer != goal.layer) route.set_via(router.via_span, router.via_style);
        } else if (s.start.layer != path[i - 1].end.layer) {
            // The via belongs to the last vertex of the previous layer, so that vertex is made
            // current before set_via.
            route.current = route.last;
            route.set_via(router.via_span, router.via_style);
        }
        const POINT e = grid_cell_to_point(s.end);
        // Runs of length 0, left by a via or a chamfer, would otherwise repeat the vertex.
        if (route.last == nullptr || route.last->x != e.x || route.last->y != e.y)
            route.append_vertex(e.x, e.y, s.end.layer, style, nullptr);
    }
    if (finish != nullptr) *finish = path.back().end;
    return 1;
}

// Returns the wave's cost, or 0 when no path was found. If only the backtrace fails, the route is
// emptied, but out and the grid have already changed.
int32_t maze_route(GRIDCELL start, GRIDCELL& out, ROUTE& route, CELLQUEUE& seeds, int mode,
                   GRIDCELL* finish) {
    const int32_t cost = maze_expand(seeds, out, mode);
    if (cost == 0) return 0;
    if (!maze_backtrace(start, out, route, finish)) {
        route.clear(0);
        return 0;
    }
    return cost;
}
