/*
 * Collects close surface-mount pins of a component into lines and computes, for each pin, two grid
 * cells outside the line where a route can attach. build_fanout_groups walks the objects, raises
 * the congestion around their pins and calls fanout_build_object, which forms the groups and has
 * escape_cells compute the cells. The result hangs on the object's fan-out slot, where the marking
 * and lookup functions read it until free_fanout_groups deletes it. Groups hold pointers into the
 * object's pin array, so that array must not move meanwhile, and routing_area must be set
 * beforehand.
 */
#include "routing/fanout.h"

#include <algorithm>
#include <cstdlib>

#include "layout/layoutobject.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "layout/padstyle.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"

namespace {

// Null covers a missing object, an object without a slot and an empty slot alike; callers treat
// them all as having no groups.
FANOUTGROUPS* groups_of(LAYOUTOBJECT* object) {
    void** slot = nullptr;
    if (object == nullptr || !object->get_fanout_slot(slot) || slot == nullptr) return nullptr;
    return static_cast<FANOUTGROUPS*>(*slot);
}

// An unknown style name yields width 0 rather than an error.
int32_t trace_width_named(const char* name) {
    const int32_t index = trace_styles.find(name, -1);
    const TRACESTYLE* t = index >= 0 ? trace_styles.trace(index) : nullptr;
    return t != nullptr ? t->width : 0;
}

bool smt_pin(const PADREC& p) {
    const PADSTYLE* s = p.style_object();
    return s != nullptr && s->is_smt() && !s->has_hole();
}

bool off_grid(const PADREC& p) {
    const ROUTINGAREA& a = routing_area;
    // A pin is on the grid when both distances from the area's corner are whole pitches: with x1 =
    // 50 and pitch 100, x = 350 is on it and 380 is not. The 64-bit subtraction cannot overflow,
    // but the pitch must not be 0.
    return (int64_t{p.x} - a.x1) % a.pitch != 0 || (int64_t{p.y} - a.y1) % a.pitch != 0;
}

// Along and across the group's line.
int32_t along(const FANOUTGROUP& g, const PADREC* p) {
    return g.kind == FANOUT_COLUMN ? p->y : p->x;
}
int32_t across(const FANOUTGROUP& g, const PADREC* p) {
    return g.kind == FANOUT_COLUMN ? p->x : p->y;
}

// The grid coordinate closest to v along an axis starting at origin.
int32_t snap(int64_t v, int32_t origin) {
    const int32_t pitch = routing_area.pitch;
    const int64_t d = v - origin;
    // Integer division truncates toward zero, so negative distances are mirrored to round alike.
    // With pitch 100 and origin 0, 149 gives 100, 150 gives 200 and -150 gives -200.
    const int64_t n = d >= 0 ? (d + pitch / 2) / pitch : -((-d + pitch / 2) / pitch);
    return static_cast<int32_t>(origin + n * pitch);
}

int32_t cells_needed(const PADREC* pin) {
    const STRATEGY* s = strategy_for_net(pin->net);
    const int32_t width = s != nullptr ? trace_width_named(s->trace_style) : 0;
    const int32_t clearance = s != nullptr ? s->clearance[CLEAR_TRACK_TRACK] : 0;
    // Rounds width plus clearance up to whole cells: 10 + 8 with pitch 10 gives 17 / 10 + 1 = 2.
    // Without a strategy both are 0 and, for a pitch above 1, the result is one cell.
    return (width + clearance - 1) / routing_area.pitch + 1;
}

GRIDCELL cell_at(const FANOUTGROUP& g, int32_t along_v, int32_t across_v) {
    // The cell is taken on the group's first layer, or on layer 0 when that number is not below
    // 16.
    const uint32_t first = g.layers.first();
    const int32_t layer = first < 16 ? static_cast<int32_t>(first) : 0;
    const POINT p = g.kind == FANOUT_COLUMN ? POINT{across_v, along_v} : POINT{along_v, across_v};
    return grid_cell_from_point(p, layer);
}

// Needs the pins sorted along the line, at least one of them, and kind, common and layers already
// set. Fills escape and straight in pin order, so one index serves all three vectors.
void escape_cells(FANOUTGROUP& g, POINT centre) {
    const int32_t pitch = routing_area.pitch;
    const int32_t along_origin = g.kind == FANOUT_COLUMN ? routing_area.y1 : routing_area.x1;
    const int32_t across_origin = g.kind == FANOUT_COLUMN ? routing_area.x1 : routing_area.y1;
    std::vector<int32_t> need;
    int32_t sum = 0;
    for (const PADREC* p : g.pins) {
        need.push_back(cells_needed(p));
        sum += need.back();
    }
    const int32_t first = along(g, g.pins.front()), last = along(g, g.pins.back());
    // Three pins needing 2 cells each make a sum of 6, so with pitch 100 they must span at least
    // 500 to fit.
    g.fits = int64_t{last} - first >= int64_t{sum - 1} * pitch;
    // Outwards, away from the component's centre.
    const BOX e = g.pins.front()->extent_of(0);
    const int32_t extent_across = g.kind == FANOUT_COLUMN ? e.x2 - e.x1 : e.y2 - e.y1;
    // An extent of 300 with pitch 100 gives 150 + 100 = 250. A group that does not fit moves out
    // at least one and a half pitches, which matters for pins narrower than a pitch.
    int32_t offset = extent_across / 2 + pitch;
    if (!g.fits) offset = std::max(offset, pitch + pitch / 2);
    const int32_t centre_across = g.kind == FANOUT_COLUMN ? centre.x : centre.y;
    if (g.common < centre_across) offset = -offset;
    g.offset = offset;
    const int32_t line = snap(int64_t{g.common} + offset, across_origin);

    // A fitting group starts so that the first cell lands on the snapped first pin. Otherwise the
    // block is centred on the line's middle: needs of 2, 2, 2 around 1000 with pitch 100 start at
    // 700 and put the cells at 800, 1000 and 1200.
    int64_t pos = g.fits
                      ? int64_t{snap(first, along_origin)} - int64_t{need[0] / 2} * pitch
                      : int64_t{snap((int64_t{first} + last) / 2, along_origin)} - int64_t{sum / 2} * pitch;
    g.escape.clear();
    g.straight.clear();
    for (size_t i = 0; i < g.pins.size(); ++i) {
        const int32_t at = along(g, g.pins[i]);
        const int32_t half = need[i] / 2;
        // Free positions are skipped until the cell is no more than half a pitch short of its pin.
        // Pins at 30, 280 and 530 needing 2 cells each get 0, 300 and 500 with pitch 100 and
        // origin 0. The position never moves back, so the space reserved for earlier pins is kept.
        if (g.fits)
            while (pos + int64_t{half} * pitch < int64_t{at} - pitch / 2)
                pos += pitch;
        pos += int64_t{half} * pitch;
        g.escape.push_back(cell_at(g, static_cast<int32_t>(pos), line));
        pos += int64_t{need[i] - half} * pitch;
        // Uses the pin's own coordinate and the unsnapped offset, unlike the escape cell, which
        // lies on the snapped line and may be shifted along it.
        g.straight.push_back(cell_at(g, at, static_cast<int32_t>(int64_t{across(g, g.pins[i])} + offset)));
    }
}

BOX cell_box(GRIDCELL a, GRIDCELL b, POINT p, POINT q) {
    BOX box;
    box.extend(grid_cell_to_point(a));
    box.extend(grid_cell_to_point(b));
    box.extend(p);
    box.extend(q);
    return box;
}

} // namespace

// Each call adds to what the maps already hold, so pins close together build up a higher value
// between them. Nothing here resets the maps.
void congestion_add(int32_t x, int32_t y) {
    const ROUTINGAREA& a = routing_area;
    if (a.pitch <= 0) return;
    for (int layer = 0; layer < 16; ++layer) {
        uint16_t* map = router.congestion[layer];
        if (map == nullptr) continue;
        // Steps run from the pin, not from the area's corner. A pitch of 25400 gives 11 steps each
        // way, so 121 cells per layer when all lie inside. The 64-bit counters cannot overflow
        // near the coordinate limits.
        for (int64_t cx = int64_t{x} - CONGESTION_REACH; cx <= int64_t{x} + CONGESTION_REACH; cx += a.pitch) {
            if (cx <= a.x1 || cx >= a.x2) continue;
            for (int64_t cy = int64_t{y} - CONGESTION_REACH; cy <= int64_t{y} + CONGESTION_REACH;
                 cy += a.pitch) {
                // Rows outside the area have no cells either.
                if (cy <= a.y1 || cy >= a.y2) continue;
                const GRIDCELL c =
                    grid_cell_from_point({static_cast<int32_t>(cx), static_cast<int32_t>(cy)}, layer);
                if (map[c.index] < CONGESTION_LIMIT) ++map[c.index];
            }
        }
    }
}

int32_t fanout_build_object(LAYOUTOBJECT* object) {
    void** slot = nullptr;
    PADREC* pins = nullptr;
    int32_t n = 0;
    if (object == nullptr || !object->get_fanout_slot(slot) || slot == nullptr) return 0;
    if (!object->get_pins(pins, n) || n <= 0) return 0;
    // Old groups and flags go before the later early returns, so an object that no longer
    // qualifies does not keep groups from a previous build.
    delete static_cast<FANOUTGROUPS*>(*slot);
    *slot = nullptr;
    for (int32_t i = 0; i < n; ++i)
        pins[i].flags &= ~PAD_FANOUT;
    const int32_t pitch = routing_area.pitch;
    // Must come before off_grid, which divides by the pitch.
    if (pitch <= 0) return 0;
    // A single off-grid pin qualifies the whole object; its pins that do lie on the grid are then
    // grouped as well.
    bool any_off = false;
    for (int32_t i = 0; i < n; ++i)
        any_off = any_off || off_grid(pins[i]);
    if (!any_off) return 0;

    const int32_t default_width = trace_width_named("DEFAULT");
    // The reach is three default widths once the width is at least the pitch, else two pitches:
    // width 300 with pitch 200 gives 900, width 100 gives 400.
    const int32_t limit = 2 * default_width >= 2 * pitch ? (6 * default_width + 1) / 2 : 2 * pitch;
    POINT centre{0, 0};
    {
        // The centre is that of the box around the pin centres, not their average, so a dense side
        // does not pull it over. It decides which way is outwards.
        BOX all;
        for (int32_t i = 0; i < n; ++i)
            all.extend(pins[i].centre());
        centre = all.centre();
    }
    std::vector<char> grouped(static_cast<size_t>(n), 0);
    auto* made = new FANOUTGROUPS;
    for (int32_t i = 0; i < n; ++i) {
        if (grouped[static_cast<size_t>(i)] || !smt_pin(pins[i])) continue;
        // Searching later pins is enough: an earlier pin still alone has already been compared
        // with this one. The first partner in array order fixes whether the group is a row or a
        // column.
        int32_t j = i + 1;
        int kind = FANOUT_ROW;
        for (; j < n; ++j) {
            if (grouped[static_cast<size_t>(j)] || !smt_pin(pins[j])) continue;
            if (pins[j].x == pins[i].x && std::abs(int64_t{pins[i].y} - pins[j].y) < limit) {
                kind = FANOUT_COLUMN;
                break;
            }
            if (pins[j].y == pins[i].y && std::abs(int64_t{pins[i].x} - pins[j].x) < limit) {
                kind = FANOUT_ROW;
                break;
            }
        }
        if (j >= n) continue; // stays alone
        FANOUTGROUP g;
        g.kind = kind;
        // The layers are those of the pin that started the group, which need not be the first
        // after sorting.
        g.layers = pins[i].layers;
        g.common = kind == FANOUT_COLUMN ? pins[i].x : pins[i].y;
        g.pins = {&pins[i], &pins[j]};
        grouped[static_cast<size_t>(i)] = grouped[static_cast<size_t>(j)] = 1;
        auto by_along = [&](const PADREC* a, const PADREC* b) { return along(g, a) < along(g, b); };
        std::sort(g.pins.begin(), g.pins.end(), by_along);
        // Repeated until a round adds nothing, because each new pin can extend the reach. With
        // limit 400 and pins at 0 and 300, a pin at 900 is passed over until the one at 600 has
        // joined.
        for (bool added = true; added;) {
            added = false;
            for (int32_t k = 0; k < n; ++k) {
                if (grouped[static_cast<size_t>(k)] || !smt_pin(pins[k])) continue;
                if (across(g, &pins[k]) != g.common) continue;
                const int64_t at = along(g, &pins[k]);
                if (at < int64_t{along(g, g.pins.front())} - limit ||
                    at > int64_t{along(g, g.pins.back())} + limit)
                    continue;
                g.pins.push_back(&pins[k]);
                // Sorted after each addition, as the reach test reads the ends of the line from
                // front and back.
                std::stable_sort(g.pins.begin(), g.pins.end(), by_along);
                grouped[static_cast<size_t>(k)] = 1;
                added = true;
            }
        }
        for (PADREC* p : g.pins)
            p->flags |= PAD_FANOUT;
        escape_cells(g, centre);
        made->groups.push_back(std::move(g));
    }
    if (made->groups.empty()) {
        delete made;
        return 0;
    }
    *slot = made;
    return static_cast<int32_t>(made->groups.size());
}

// The congestion rises for all pins of an object with a slot, also when it ends up without groups.
void build_fanout_groups() {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        void** slot = nullptr;
        PADREC* pins = nullptr;
        int32_t n = 0;
        if (!o->get_fanout_slot(slot) || slot == nullptr || !o->get_pins(pins, n) || n <= 0) continue;
        for (int32_t i = 0; i < n; ++i)
            congestion_add(pins[i].x, pins[i].y);
        fanout_build_object(o);
    }
}

void free_fanout_groups() {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        void** slot = nullptr;
        if (!o->get_fanout_slot(slot) || slot == nullptr || *slot == nullptr) continue;
        auto* groups = static_cast<FANOUTGROUPS*>(*slot);
        // The flags are cleared through the stored pin pointers, so this must run while the pins
        // still exist.
        for (FANOUTGROUP& g : groups->groups)
            for (PADREC* p : g.pins)
                p->flags &= ~PAD_FANOUT;
        delete groups;
        *slot = nullptr;
    }
}

void fanout_mark_grid(LAYOUTOBJECT* object, const BOX& box) {
    const FANOUTGROUPS* groups = groups_of(object);
    if (groups == nullptr) return;
    const int32_t width = trace_width_named("FANOUT");
    for (const FANOUTGROUP& g : groups->groups) {
        if (g.pins.empty()) continue;
        const POINT p = g.pins.front()->centre(), q = g.pins.back()->centre();
        // Each group can give two corridors, one from the pins to the escape line and one to the
        // straight cells, widened by the \"FANOUT\" track width. One that meets the box is passed
        // on whole, not cut to it.
        for (const std::vector<GRIDCELL>* cells : {&g.escape, &g.straight}) {
            BOX corridor = cell_box(cells->front(), cells->back(), p, q);
            corridor.inflate(width);
            if (corridor.overlaps(box)) grid_mark_box(corridor, g.layers, OWNER_ESCAPE, MARK_COPPER);
        }
    }
}

const FANOUTGROUP* fanout_group_of(LAYOUTOBJECT* object, const PADREC* pad) {
    const FANOUTGROUPS* groups = groups_of(object);
    if (groups == nullptr || pad == nullptr) return nullptr;
    for (const FANOUTGROUP& g : groups->groups)
        if (fanout_pin_index(g, pad) >= 0) return &g;
    return nullptr;
}

int fanout_push_escape_cells(LAYOUTOBJECT* object, const PADREC* pad, CELLQUEUE& queue) {
    const FANOUTGROUP* g = fanout_group_of(object, pad);
    if (g == nullptr) return 0;
    // The index cannot be -1 here, since fanout_group_of found the group by the same test.
    const auto i = static_cast<size_t>(fanout_pin_index(*g, pad));
    queue.push(g->escape[i]);
    queue.push(g->straight[i]);
    return 1;
}

// A result of 0 means a row as well as no group; a caller that must tell them apart needs
// fanout_group_of.
int fanout_group_kind(LAYOUTOBJECT* object, const PADREC* pad) {
    const FANOUTGROUP* g = fanout_group_of(object, pad);
    return g != nullptr ? g->kind : 0;
}

int fanout_pads_adjacent(const PADREC* a, const PADREC* b) {
    if (a == nullptr || b == nullptr || !(a->flags & PAD_FANOUT) || !(b->flags & PAD_FANOUT)) return 0;
    if (!a->is_owned() || a->owner != b->owner) return 0;
    const FANOUTGROUP* g = fanout_group_of(a->owner, a);
    if (g == nullptr) return 0;
    const int32_t ia = fanout_pin_index(*g, a), ib = fanout_pin_index(*g, b);
    // Neighbours differ by one in the sorted order. The test of ib is needed because a pad from
    // another group has index -1, which would look adjacent to index 0.
    return ib >= 0 && std::abs(ia - ib) == 1;
}

int32_t fanout_pin_index(const FANOUTGROUP& group, const PADREC* pad) {
    // The line test rejects most foreign pads cheaply; after it the pad is matched by address, not
    // by position.
    if (pad == nullptr || across(group, pad) != group.common) return -1;
    for (size_t i = 0; i < group.pins.size(); ++i)
        if (group.pins[i] == pad) return static_cast<int32_t>(i);
    return -1;
}
