// Marking the active context's grids: what every item of the board forbids around it.
//
// A cell is covered by a shape when the shape's copper edge lies nearer its centre than the
// marking distance: the larger of the shape's clearance against tracks and the strategy's track
// clearance against the shape's kind, plus half the second style's width. A via is forbidden
// at the cell when the context has no via style, or when the shape shares a via-span layer and
// lies nearer than the via distance (the pad clearances and half the via's diameter).
#include <algorithm>
#include <vector>

#include "core/ptrarray.h"
#include "layout/clearshape.h"
#include "layout/copperstore.h"
#include "layout/layoutobject.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "layout/padstyle.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "routing/drccheck.h"
#include "routing/fanout.h"
#include "routing/routegrid.h"

namespace {

// Either escape owner counts, so escape cells that overlap merge to OWNER_TWO_ESCAPES instead of
// the general OWNER_MIXED.
bool is_escape(uint32_t owner) {
    return owner == OWNER_ESCAPE || owner == OWNER_TWO_ESCAPES;
}

// The owner of a covered cell and its bits; the corner bits ORed in.
uint32_t covered_value(uint32_t v, uint32_t owner, int type, uint32_t corners) {
    // A free cell is rebuilt from scratch: only CELL_NO_VIA survives, so any wave value left in it
    // cannot be read as owner bits.
    if (!(v & CELL_OCCUPIED)) {
        v = (v & CELL_NO_VIA) | CELL_OCCUPIED | owner;
        if (type == MARK_COPPER) v |= CELL_COPPER;
        if (type == MARK_BLOCK || owner == OWNER_ESCAPE) v |= CELL_NO_VIA;
    } else {
        // Owners of the route's two ends win over ordinary ones. A start cell touched by another
        // net stays a start cell, a net's cell touched by the start becomes one, start and end
        // together give OWNER_START_END, and two ordinary nets give OWNER_MIXED.
        const uint32_t current = cell_owner(v);
        if (current != owner) {
            uint32_t merged = OWNER_MIXED;
            if (is_escape(current) && is_escape(owner))
                merged = OWNER_TWO_ESCAPES;
            else if (current >= OWNER_START && owner >= OWNER_START)
                merged = OWNER_START_END;
            else if (current >= OWNER_START)
                merged = current;
            else if (owner >= OWNER_START)
                merged = owner;
            v = (v & ~CELL_OWNER) | merged;
        } else if (type == MARK_COPPER) {
            v |= CELL_COPPER;
        }
    }
    // Blocking also strips CELL_PIN and CELL_COPPER from a cell marked earlier, so pin bits set
    // before a blocking shape is marked over them are lost.
    if (type == MARK_BLOCK) v = (v | CELL_NO_VIA) & ~(CELL_PIN | CELL_COPPER);
    return v | corners;
}

// The sums are made in 64 bits and clamped, so a box near the coordinate limits cannot wrap round.
// An empty box stays empty however large the margin.
BOX grown(BOX b, int64_t d) {
    if (b.is_empty()) return b;
    const auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return BOX::raw(clamp(int64_t{b.x1} - d), clamp(int64_t{b.y1} - d), clamp(int64_t{b.x2} + d),
                    clamp(int64_t{b.y2} + d));
}

BOX whole_area() {
    return BOX(routing_area.x1, routing_area.y1, routing_area.x2, routing_area.y2);
}

// The class range is half open: SELECT_GRAPHIC itself is outside. A null owner, or an object that
// reports no kind, is not a free pad.
bool is_free_pad_object(LAYOUTOBJECT* owner) {
    int32_t selection_class = -1;
    LAYERSET layers;
    return owner != nullptr && owner->get_kind_and_layers(selection_class, layers) &&
           selection_class >= SELECT_FREE_PAD && selection_class < SELECT_GRAPHIC;
}

// Pins of objects are obstacles that forbid vias; free pads, vias and fan-out pins are copper.
int pad_mark_type(const PADREC* p) {
    if (!p->is_owned() || (p->flags & PAD_FANOUT) || is_free_pad_object(p->owner)) return MARK_COPPER;
    return MARK_BLOCK;
}

void mark_shapes(const SHAPELIST& shapes, uint32_t owner, int type, const BOX& clip) {
    for (int32_t i = 0; i < shapes.count(); ++i)
        grid_mark_shape(*shapes[i], owner, type, clip);
}

// The differences are taken in 64 bits so that a far-off point cannot overflow. The test covers
// alignment only; a point outside the area can pass it.
bool on_grid(POINT p) {
    const ROUTINGAREA& a = routing_area;
    return (int64_t{p.x} - a.x1) % a.pitch == 0 && (int64_t{p.y} - a.y1) % a.pitch == 0;
}

// An empty clip means no limit. Otherwise the cell's centre decides, not its whole square.
bool clip_holds(const BOX& clip, GRIDCELL c) {
    return clip.is_empty() || clip.contains(grid_cell_to_point(c));
}

// The whole extent is taken, not half of it, which leaves room for rotation: a centred 100 by 100
// pad turned by 45 degrees reaches about 71 from its centre.
int32_t largest_pad_reach() {
    int32_t reach = 0;
    for (int32_t i = 0; i < pad_styles.count(); ++i)
        if (const PADSTYLE* s = pad_styles.pad(i)) {
            const BOX b = s->bounds(TRANSFORM{0, 0, 0, 0});
            reach = std::max({reach, b.x2 - b.x1, b.y2 - b.y1});
        }
    return reach;
}

int32_t widest_trace() {
    int32_t widest = 0;
    for (int32_t i = 0; i < trace_styles.count(); ++i)
        if (const TRACESTYLE* t = trace_styles.trace(i)) widest = std::max(widest, t->width);
    return widest;
}

void mark_pin_cells(PADREC* pad, uint32_t owner, CELLQUEUE* list, const BOX& clip);

} // namespace

// Tests each cell near the shape twice, once for a track and once for a via. Coverage is written
// on the shape's own layers only, a forbidden via on every routing layer, since a via would pass
// through them.
void grid_mark_shape(const CLEARSHAPE& shape, uint32_t owner, int type, const BOX& clip) {
    const ROUTINGAREA& a = routing_area;
    // The clamp keeps an out-of-range kind from indexing past the strategy's clearance tables.
    const int32_t kind = std::clamp(shape.kind, 0, SHAPE_KINDS - 1);
    // Halves round up, so an odd width of 7 counts as 4 and the clearance is never short by half a
    // unit.
    const int32_t d = std::max(shape.clearances[SHAPE_TRACE], router.track_clearances[kind]) +
                      (router.second_width + 1) / 2;
    const int32_t via_d =
        std::max(shape.clearances[SHAPE_PAD], router.pad_clearances[kind]) + (router.via_diameter + 1) / 2;
    // A thin shape reaches at least half a pitch, so that its centre line blocks every cell it
    // passes through.
    int32_t extra = 0;
    // With a half pitch of 50, d of 30 and a half width of 5, extra becomes 16, and 5 + 30 + 16 =
    // 51 reaches just past half a pitch. Vias and shapes without a half width keep their true
    // distance.
    if (shape.kind != SHAPE_VIA && shape.half_width != 0 && shape.half_width < a.half_pitch - d + 1)
        extra = a.half_pitch - d + 1 - shape.half_width;
    // The larger of the two distances sizes the search, because a cell can be out of reach for a
    // track and still be forbidden to a via.
    BOX reach = grown(shape.box, int64_t{std::max(d, via_d)} + extra + a.half_pitch);
    if (!clip.is_empty() && !reach.intersect(clip)) return;
    int32_t cx1, cy1, cx2, cy2;
    if (!grid_cells_in_box(reach, cx1, cy1, cx2, cy2)) return;
    const bool via_layers = shape.layers.intersects(router.via_span) != 0;
    const int32_t h = a.half_pitch;
    for (int32_t row = cy1; row <= cy2; ++row)
        for (int32_t column = cx1; column <= cx2; ++column) {
            const int32_t index = column + row * a.width;
            const POINT c{a.x1 + column * a.pitch, a.y1 + row * a.pitch};
            const bool covered = shape.within(c, d + extra) != 0;
            const bool no_via = router.via_style < 0 || (via_layers && shape.within(c, via_d + extra));
            if (!covered && !no_via) continue;
            uint32_t corners = 0;
            if (covered) {
                // The order of the signs fixes which bit stands for which corner: k = 1 is +x, -y.
                // corner_bit in the maze router computes the same numbering, so the two must
                // change together.
                static constexpr int32_t sx[4] = {-1, 1, -1, 1}, sy[4] = {-1, -1, 1, 1};
                for (int k = 0; k < 4; ++k)
                    if (shape.within({c.x + sx[k] * h, c.y + sy[k] * h}, d + extra))
                        corners |= uint32_t{1} << (CELL_CORNER_FIRST + k);
            }
            for (int32_t i = 0; i < router.layer_count; ++i) {
                const int32_t layer = router.layers[i];
                uint32_t* cell = &router.grids[layer][index];
                uint32_t v = *cell;
                if (covered && shape.layers.has_layer(layer)) v = covered_value(v, owner, type, corners);
                if (no_via) v |= CELL_NO_VIA;
                grid_write(cell, v);
            }
        }
}

// Marks the box as given, with no clearance added and no corner bits set; a caller that wants a
// margin must grow the box first.
void grid_mark_box(const BOX& box, LAYERSET layers, uint32_t owner, int type) {
    int32_t cx1, cy1, cx2, cy2;
    if (!grid_cells_in_box(box, cx1, cy1, cx2, cy2)) return;
    for (int32_t i = 0; i < router.layer_count; ++i) {
        const int32_t layer = router.layers[i];
        if (!layers.has_layer(layer)) continue;
        for (int32_t row = cy1; row <= cy2; ++row)
            for (int32_t column = cx1; column <= cx2; ++column) {
                uint32_t* cell = &router.grids[layer][column + row * routing_area.width];
                grid_write(cell, covered_value(*cell, owner, type, 0));
            }
    }
}

// The default BOX is empty, so no cell is clipped away.
void grid_mark_pad_cells(PADREC* pad, uint32_t owner, CELLQUEUE* list) {
    mark_pin_cells(pad, owner, list, BOX());
}

namespace {
// Expects the pad's clearance shapes to be marked already, because on the pad's layers it only
// upgrades cells that the owner holds. For a fan-out pad the escape cells stand in for the pin; if
// none can be pushed, the pad is treated like any other.
void mark_pin_cells(PADREC* pad, uint32_t owner, CELLQUEUE* list, const BOX& clip) {
    if (pad->flags & PAD_FANOUT) {
        CELLQUEUE escapes(2);
        if (fanout_push_escape_cells(pad->owner, pad, escapes)) {
            for (int32_t i = 0; i < escapes.count(); ++i) {
                const GRIDCELL c = escapes.at(i);
                if (router.grids[c.layer] == nullptr || !clip_holds(clip, c)) continue;
                uint32_t* cell = &grid_at(c);
                // A start or end pin takes its escape cell over whatever owner was there, keeping
                // just the via and corner bits. Any other owner is recorded as an escape and
                // merged by covered_value, so a second escape on the same cell shows up as two.
                const uint32_t keep = *cell & (CELL_NO_VIA | CELL_CORNERS);
                if (owner >= OWNER_START) {
                    grid_write(cell, keep | CELL_OCCUPIED | owner | CELL_PIN);
                    if (list != nullptr) list->push(c);
                } else {
                    grid_write(cell, covered_value(*cell, OWNER_ESCAPE, MARK_COPPER, 0));
                }
            }
            return;
        }
    }
    const PADSTYLE* style = pad->style_object();
    for (int32_t i = 0; i < router.layer_count; ++i) {
        const int32_t layer = router.layers[i];
        const GRIDCELL c = grid_cell_from_point(pad->centre(), layer);
        if (!clip_holds(clip, c)) continue;
        uint32_t* cell = &grid_at(c);
        if (pad->layers.has_layer(layer)) {
            // A cell whose owner was merged with a foreign one no longer matches and does not
            // become a pin, so the wave cannot end there.
            if (!(*cell & CELL_OCCUPIED) || cell_owner(*cell) != owner) continue;
            uint32_t v = *cell | CELL_PIN;
            // At the route's own ends a via is allowed inside a pad that shares a layer with the
            // via span, so the route may change layers on the pin.
            if (owner >= OWNER_START && pad->layers.intersects(router.via_span)) v &= ~CELL_NO_VIA;
            grid_write(cell, v);
            if (list != nullptr) list->push(c);
        } else if (style != nullptr && style->has_hole()) {
            // The drill goes through layers the pad has no copper on.
            uint32_t v = *cell | CELL_OCCUPIED | CELL_NO_VIA;
            // Only a free cell gets OWNER_NONE; an occupied one keeps the owner it has.
            if (!(*cell & CELL_OCCUPIED)) v = (v & ~CELL_OWNER) | OWNER_NONE;
            grid_write(cell, v);
        }
    }
}
} // namespace

void grid_mark_track_cells(const TRACK* track, uint32_t owner, CELLQUEUE* list) {
    // The layer is checked first because it indexes the grid table; a layer without a grid has
    // nothing to mark.
    if (track->layer >= 16 || router.grids[track->layer] == nullptr) return;
    const POINT* v = track->vertices();
    for (int32_t k = 0; k < track->segments; ++k) {
        const POINT a = v[k], b = v[k + 1];
        // Only segments that run from cell centre to cell centre can be walked by index. Others
        // are skipped here, though their copper was marked as a shape.
        if (!on_grid(a) || !on_grid(b)) continue;
        const int32_t dx = (b.x - a.x) / routing_area.pitch, dy = (b.y - a.y) / routing_area.pitch;
        // Steps must be straight or at 45 degrees: (3, 3) visits four cells, (3, 1) is skipped.
        if (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy)) continue;
        const int32_t n = std::max(std::abs(dx), std::abs(dy));
        const int32_t sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        GRIDCELL c = grid_cell_from_point(a, track->layer);
        for (int32_t s = 0; s <= n; ++s) {
            const int32_t column = grid_column(c.index), row = grid_row(c.index);
            // The outermost rows and columns are left out, so a listed cell always has neighbours
            // on all sides.
            if (column > 0 && row > 0 && column < routing_area.width - 1 && row < routing_area.height - 1) {
                uint32_t* cell = &grid_at(c);
                // The cell must still belong to the owner and hold its copper. A vertex shared by
                // two segments is pushed twice, which maze_expand tolerates because opening a cell
                // clears CELL_OCCUPIED.
                if ((*cell & CELL_OCCUPIED) && cell_owner(*cell) == owner && (*cell & CELL_COPPER)) {
                    grid_write(cell, *cell | CELL_PIN);
                    if (list != nullptr) list->push(c);
                }
            }
            c.index += sx + sy * routing_area.width;
        }
    }
}

void grid_collect_island(PADREC* pad, PTRARRAY& pads, PTRARRAY& tracks) {
    copper_store.trace_from_pad(pad, pads, tracks);
    void** items = pads.items();
    // The pad itself is added when the trace did not list it, so an unconnected pad still forms an
    // island of one.
    if (std::find(items, items + pads.count(), pad) == items + pads.count()) pads.insert(pad, 0);
}

// Marks everything already joined to the pad by copper, so a route may start or end anywhere on
// that island. Types other than start and end use the owner of the pad's net.
void grid_mark_pin(PADREC* pad, int type, CELLQUEUE* list) {
    if (pad == nullptr) return;
    const uint32_t owner = type == MARK_START ? OWNER_START
                           : type == MARK_END ? OWNER_END
                                              : grid_owner_of(pad->net);
    PTRARRAY pads, tracks;
    grid_collect_island(pad, pads, tracks);
    for (int32_t i = 0; i < pads.count(); ++i) {
        auto* p = static_cast<PADREC*>(pads.at(i));
        SHAPELIST shapes;
        p->add_clearance_shapes(shapes);
        mark_shapes(shapes, owner, pad_mark_type(p), BOX());
    }
    for (int32_t i = 0; i < tracks.count(); ++i) {
        auto* t = static_cast<TRACK*>(tracks.at(i));
        if (t->layer >= COPPER_STORES) continue;
        SHAPELIST shapes;
        t->add_clearance_shapes(shapes);
        mark_shapes(shapes, owner, MARK_COPPER, BOX());
    }
    // Cells are marked as pins only after all shapes of the island are down: the checks need the
    // owner and copper bits, and a later blocking shape would clear CELL_PIN again.
    for (int32_t i = 0; i < pads.count(); ++i)
        mark_pin_cells(static_cast<PADREC*>(pads.at(i)), owner, list, BOX());
    for (int32_t i = 0; i < tracks.count(); ++i)
        grid_mark_track_cells(static_cast<TRACK*>(tracks.at(i)), owner, list);
}

// The box chooses which items are looked at, the clip limits which cells are written. An empty box
// stands for the whole routing area.
void grid_mark_obstacles(const BOX& box, const BOX& clip) {
    const BOX area = box.is_empty() ? whole_area() : box;
    // What lies this far outside the box can still cover cells in it.
    const int32_t reach =
        largest_clearance() + router.second_width + router.via_diameter + routing_area.pitch;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        fanout_mark_grid(o, area);
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        PADREC* first = nullptr;
        int32_t count = 0;
        if (o->get_pins(first, count) && count > 0) continue; // its pins come with the pads
        BOX bounds;
        o->get_bounds(bounds, BOUNDS_ALL);
        if (!bounds.overlaps(grown(area, reach))) continue;
        SHAPELIST shapes;
        o->add_clearance_shapes(shapes);
        mark_shapes(shapes, OWNER_NONE, MARK_BLOCK, clip);
    }
    std::vector<PADREC*> pads;
    copper_store.pads_in_box(grown(area, int64_t{reach} + largest_pad_reach()), pads);
    for (PADREC* p : pads) {
        SHAPELIST shapes;
        p->add_clearance_shapes(shapes);
        const uint32_t owner = grid_owner_of(p->net);
        mark_shapes(shapes, owner, pad_mark_type(p), clip);
        mark_pin_cells(p, owner, nullptr, clip);
    }
    // A track's edge lies half its width from its centre line, so the search also grows by the
    // widest trace style.
    const BOX track_box = grown(area, int64_t{reach} + widest_trace());
    // Every copper store is walked, including layers that are not routed, since a track there can
    // still forbid a via through its layer.
    for (int layer = 0; layer < COPPER_STORES; ++layer) {
        std::vector<TRACK*> tracks;
        copper_store.tracks_in_box(layer, track_box, tracks);
        for (TRACK* t : tracks) {
            SHAPELIST shapes;
            t->add_clearance_shapes(shapes);
            mark_shapes(shapes, grid_owner_of(t->net), MARK_COPPER, clip);
        }
    }
}
