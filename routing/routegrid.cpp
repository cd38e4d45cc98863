/*
 * Keeps the autorouter's cell grids: it sizes the routing area, allocates one grid per layer for
 * each set of routing rules, keeps their obstacle marks current and answers whether a step between
 * cells is possible. grid_setup must come first, since every allocation uses its cell count.
 * routing_context_select then finds or builds a context, copies its grid pointers and rules into
 * the shared router state and refreshes its marks. Writes made through grid_write go to the
 * context's undo log and are rolled back at a later selection. Invalidation only notes what is
 * stale; the work waits until the context is next selected.
 */
#include "routing/routegrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "core/errortrap.h"
#include "core/units.h"
#include "layout/padstyle.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "routing/autoroutemessages.h"
#include "routing/drccheck.h"

ROUTINGAREA routing_area;
ROUTERSTATE router;
std::map<std::string, std::unique_ptr<ROUTECONTEXT>> routing_contexts;

namespace {

// 100 th: the area's corners lie on multiples of it, so that every pitch divides them.
constexpr int32_t AREA_STEP = 254000;

// These own the maps; router.congestion holds plain pointers into them, so both must be reset
// together.
std::unique_ptr<uint16_t[]> congestion_maps[16];
std::unordered_map<NET, uint32_t> net_codes;

int64_t congestion_bytes() {
    int64_t n = 0;
    for (const auto& m : congestion_maps)
        if (m) n += int64_t{routing_area.cells} * 2;
    return n;
}

// Congestion maps take two bytes per cell and context grids four. Both count towards the one
// GRID_MEMORY_LIMIT.
int64_t grid_bytes_in_use() {
    int64_t n = congestion_bytes();
    for (const auto& [key, context] : routing_contexts)
        n += context->grid_bytes();
    return n;
}

[[noreturn]] void out_of_grid_memory() {
    ERRORTRAP::raise(ERRORTRAP::OUT_OF_MEMORY, "%s", AUTOROUTE_NO_MEMORY);
}

// Rounds down to a multiple of AREA_STEP and leaves a margin of at least half a step. 300000 gives
// 0. For -500000 the remainder is negative, so the first result is -508000, only 8000 away, and
// another step gives -762000.
int32_t area_low(int32_t v) {
    int32_t low = v - v % AREA_STEP - AREA_STEP;
    if (v - low < AREA_STEP / 2) low -= AREA_STEP;
    return low;
}

// 1 when the grids were all allocated (the context then has every layer's grid).
bool build_context(ROUTECONTEXT& c) {
    const int64_t need = int64_t{routing_area.cells} * 4;
    for (int32_t i = 0; i < c.layer_count; ++i) {
        const int32_t layer = c.layers[i];
        // A layer that already has its grid is passed over, so a call repeated after other
        // contexts were freed carries on where the last one stopped.
        if (c.grids[layer]) continue;
        if (grid_bytes_in_use() + need > GRID_MEMORY_LIMIT) return false;
        c.grids[layer].reset(new (std::nothrow) uint32_t[static_cast<size_t>(routing_area.cells)]());
        if (!c.grids[layer]) return false;
        uint32_t* g = c.grids[layer].get();
        const int32_t w = routing_area.width, h = routing_area.height;
        // The outermost cells are marked as border once, here. clear_interior never touches them,
        // so they last as long as the grid.
        for (int32_t x = 0; x < w; ++x) {
            g[x] = CELL_BORDER;
            g[(h - 1) * w + x] = CELL_BORDER;
        }
        for (int32_t y = 0; y < h; ++y) {
            g[y * w] = CELL_BORDER;
            g[y * w + w - 1] = CELL_BORDER;
        }
    }
    c.built = 1;
    // Fresh grids hold nothing but the border; this makes update_marks draw all obstacles before
    // use.
    c.full_rebuild = 1;
    return true;
}

// Every interior cell of every grid of the context whose centre lies in the box (empty: all)
// becomes 0.
void clear_interior(ROUTECONTEXT& c, const BOX& box) {
    const int32_t w = routing_area.width, h = routing_area.height;
    int32_t cx1 = 1, cy1 = 1, cx2 = w - 2, cy2 = h - 2;
    // An empty box means the whole interior and must bypass grid_cells_in_box, which answers false
    // for it. A box that holds no interior cell centre clears nothing.
    if (!box.is_empty() && !grid_cells_in_box(box, cx1, cy1, cx2, cy2)) return;
    for (int32_t i = 0; i < c.layer_count; ++i) {
        uint32_t* g = c.grids[c.layers[i]].get();
        for (int32_t y = cy1; y <= cy2; ++y)
            std::fill(g + y * w + cx1, g + y * w + cx2 + 1, 0u);
    }
}

// The router gets plain pointers into the context's grids, null for layers it lacks. They go stale
// when the context frees its grids.
void activate(ROUTECONTEXT& c) {
    for (int layer = 0; layer < 16; ++layer)
        router.grids[layer] = c.grids[layer].get();
    std::copy(std::begin(c.layers), std::end(c.layers), router.layers);
    router.layer_count = c.layer_count;
    router.balance = c.balance;
    router.via_span = c.via_span;
    std::copy(c.track_clearances, c.track_clearances + 6, router.track_clearances);
    std::copy(c.pad_clearances, c.pad_clearances + 6, router.pad_clearances);
    router.context = &c;
    router.log = &c.undo;
}

void undo_writes(ROUTECONTEXT& c) {
    // Newest first, so that a cell written twice ends at its oldest value: after 0 -> 5 -> 7 the
    // log restores 5 and then 0.
    for (auto it = c.undo.rbegin(); it != c.undo.rend(); ++it)
        *it->cell = it->before;
    c.undo.clear();
    c.queued.clear();
}

// The marks of the context brought up to date.
void update_marks(ROUTECONTEXT& c) {
    const int32_t reach = largest_clearance();
    if (c.full_rebuild) {
        c.undo.clear();
        c.queued.clear();
        clear_interior(c, BOX());
        // Obstacle marks are the base state and must survive undo_writes, so the log is off while
        // they are drawn.
        router.log = nullptr;
        grid_mark_obstacles(BOX(), BOX());
        router.log = &c.undo;
        c.full_rebuild = 0;
        c.dirty = BOX();
        return;
    }
    // Must come before the redraw below; undoing later would put old values over fresh marks.
    if (!c.queued.empty() || !c.undo.empty()) undo_writes(c);
    if (!c.dirty.is_empty()) {
        BOX cleared = c.dirty;
        // A changed obstacle marks cells beyond its own box, so the cleared area grows by the
        // largest clearance and by half of what the via exceeds the pitch. With a via of 60 and a
        // pitch of 20 that half is 20; a via narrower than the pitch adds nothing.
        cleared.inflate(reach + std::max(0, (router.via_diameter - routing_area.pitch) / 2));
        clear_interior(c, cleared);
        BOX search = cleared;
        // Obstacles outside the cleared box can reach into it, so they are searched for in a still
        // wider box, cut to the routing area.
        search.inflate(reach + router.via_diameter + routing_area.pitch);
        BOX area(routing_area.x1, routing_area.y1, routing_area.x2, routing_area.y2);
        search.intersect(area);
        router.log = nullptr;
        if (!search.is_empty()) grid_mark_obstacles(search, cleared);
        router.log = &c.undo;
        c.dirty = BOX();
    }
}

uint32_t layer_bit(int32_t layer) {
    return uint32_t{1} << layer;
}

// The routing layers of the values: each copper layer once, in order of first appearance.
void collect_layers(ROUTECONTEXT& c, const LAYERSET* values, int32_t count, uint32_t& mask) {
    mask = 0;
    c.layer_count = 0;
    std::fill(std::begin(c.balance), std::end(c.balance), 0);
    for (int32_t i = 0; i < count; ++i) {
        const LAYERSET v = values[i];
        if (v.value == LAYERSET_NONE) continue;
        const uint32_t bits = v.mask() & 0xFFFFu;
        for (int32_t layer = 0; layer < 16; ++layer) {
            if (!(bits & layer_bit(layer))) continue;
            // Counted for every appearance, before duplicates are dropped: values at even
            // positions take one off and those at odd positions add one. The pair (0, 3) leaves -1
            // for layer 0 and 1 for layer 3; adding the pair (3, 0) brings both back to 0.
            c.balance[layer] += i % 2 == 0 ? -1 : 1;
            if (mask & layer_bit(layer)) continue;
            // A context holds at most eight layers; further ones stay out of the mask and the
            // list.
            if (c.layer_count == 8) continue;
            mask |= layer_bit(layer);
            c.layers[c.layer_count++] = layer;
        }
    }
}

} // namespace

// ---- Cells ----

int direction_of(int32_t dx, int32_t dy) {
    for (int d = 0; d < 8; ++d)
        if (direction_dx[d] == dx && direction_dy[d] == dy) return d;
    return -1;
}

// A capacity of at least one keeps the wrap-around from dividing by zero.
CELLQUEUE::CELLQUEUE(int32_t capacity) : items_(static_cast<size_t>(std::max(capacity, 1))) {}

void CELLQUEUE::push(GRIDCELL cell) {
    // A full ring is copied out in queue order from slot 0, so head and tail can restart. The
    // separate count tells full from empty, as head equals tail in both cases.
    if (count_ == capacity()) {
        std::vector<GRIDCELL> grown(items_.size() + 500);
        for (int32_t i = 0; i < count_; ++i)
            grown[static_cast<size_t>(i)] = at(i);
        items_.swap(grown);
        head_ = 0;
        tail_ = count_;
    }
    items_[static_cast<size_t>(tail_)] = cell;
    tail_ = (tail_ + 1) % capacity();
    ++count_;
}

// The queue must not be empty; nothing is checked here.
GRIDCELL CELLQUEUE::pop() {
    const GRIDCELL c = items_[static_cast<size_t>(head_)];
    head_ = (head_ + 1) % capacity();
    --count_;
    return c;
}

GRIDCELL CELLQUEUE::at(int32_t n) const {
    return items_[static_cast<size_t>((head_ + n) % capacity())];
}

int32_t CELLQUEUE::find(GRIDCELL cell) const {
    for (int32_t i = 0; i < count_; ++i)
        if (at(i) == cell) return i;
    return -1;
}

void CELLQUEUE::append(const CELLQUEUE& other) {
    // The count is taken before the first push, so appending a queue to itself doubles it and
    // ends.
    const int32_t n = other.count();
    for (int32_t i = 0; i < n; ++i)
        push(other.at(i));
}

// ---- The area ----

GRIDCELL grid_cell_from_point(POINT p, int32_t layer) {
    const ROUTINGAREA& a = routing_area;
    if (a.pitch <= 0) return {layer, 0};
    // Adding half a pitch rounds to the nearest cell centre: with origin 0 and pitch 20, x = 29
    // gives column 1 and x = 30 gives column 2. Points outside the area land on its edge cells
    // through the clamp.
    const int64_t cx = (int64_t{p.x} + a.half_pitch - a.x1) / a.pitch;
    const int64_t cy = (int64_t{p.y} + a.half_pitch - a.y1) / a.pitch;
    const int32_t column = static_cast<int32_t>(std::clamp<int64_t>(cx, 0, a.width - 1));
    const int32_t row = static_cast<int32_t>(std::clamp<int64_t>(cy, 0, a.height - 1));
    return {layer, column + row * a.width};
}

POINT grid_cell_to_point(GRIDCELL cell) {
    return {routing_area.x1 + grid_column(cell.index) * routing_area.pitch,
            routing_area.y1 + grid_row(cell.index) * routing_area.pitch};
}

int32_t grid_column(int32_t index) {
    return routing_area.width > 0 ? index % routing_area.width : 0;
}

int32_t grid_row(int32_t index) {
    return routing_area.width > 0 ? index / routing_area.width : 0;
}

int32_t grid_index(int32_t column, int32_t row) {
    if (column < 0 || row < 0 || column >= routing_area.width || row >= routing_area.height) return -1;
    return column + row * routing_area.width;
}

// Gives the interior cells whose centres lie in the box, both ends included. With origin 0 and
// pitch 20, x from 21 to 59 gives column 2 alone, while 21 to 39 gives first 2 and last 1, hence
// false.
bool grid_cells_in_box(const BOX& box, int32_t& cx1, int32_t& cy1, int32_t& cx2, int32_t& cy2) {
    const ROUTINGAREA& a = routing_area;
    if (box.is_empty() || a.pitch <= 0) return false;
    auto up = [&](int64_t v, int32_t origin) { // the first cell centre at or after v
        const int64_t d = v - origin;
        return d <= 0 ? int64_t{0} : (d + a.pitch - 1) / a.pitch;
    };
    auto down = [&](int64_t v, int32_t origin) { // the last cell centre at or before v
        const int64_t d = v - origin;
        // Integer division would turn a small negative distance into 0 and wrongly include the
        // first centre, so it is answered apart.
        return d < 0 ? int64_t{-1} : d / a.pitch;
    };
    cx1 = static_cast<int32_t>(std::max<int64_t>(1, up(box.x1, a.x1)));
    cy1 = static_cast<int32_t>(std::max<int64_t>(1, up(box.y1, a.y1)));
    cx2 = static_cast<int32_t>(std::min<int64_t>(a.width - 2, down(box.x2, a.x1)));
    cy2 = static_cast<int32_t>(std::min<int64_t>(a.height - 2, down(box.y2, a.y1)));
    return cx1 <= cx2 && cy1 <= cy2;
}

// Makes no range check: the cell must be an interior one, or the index may wrap to another row or
// leave the grid.
int32_t grid_neighbour(int32_t index, int direction) {
    return index + direction_dx[direction] + direction_dy[direction] * routing_area.width;
}

void grid_setup(const BOX& bounds, int32_t steps, int cache) {
    // The old grids go first, because their size is known only through the area that is about to
    // be replaced.
    grid_free_all();
    ROUTINGAREA& a = routing_area;
    a = ROUTINGAREA();
    a.steps = steps > 0 ? steps : 100;
    a.cache = cache;
    a.pitch = LENGTH_INCH / a.steps;
    a.half_pitch = a.pitch / 2;
    const int64_t x1 = area_low(bounds.x1), y1 = area_low(bounds.y1);
    const int64_t x2 = int64_t{bounds.x2} + AREA_STEP, y2 = int64_t{bounds.y2} + AREA_STEP;
    // One more than the number of pitches, as cells are centred on both ends: 0.2 inch at 100
    // steps gives 21. The sizes stay in double until the limit check has passed, so the product
    // cannot overflow.
    const double w =
        std::round(static_cast<double>(a.steps) * static_cast<double>(x2 - x1) / LENGTH_INCH + 1);
    const double h =
        std::round(static_cast<double>(a.steps) * static_cast<double>(y2 - y1) / LENGTH_INCH + 1);
    if (x1 < INT32_MIN || y1 < INT32_MIN || x2 > INT32_MAX || y2 > INT32_MAX || w * h > GRID_CELL_LIMIT ||
        w < 3 || h < 3)
        out_of_grid_memory();
    a.x1 = static_cast<int32_t>(x1);
    a.y1 = static_cast<int32_t>(y1);
    a.x2 = static_cast<int32_t>(x2);
    a.y2 = static_cast<int32_t>(y2);
    a.width = static_cast<int32_t>(w);
    a.height = static_cast<int32_t>(h);
    a.cells = a.width * a.height;
}

void grid_free_all() {
    routing_contexts.clear();
    for (auto& m : congestion_maps)
        m.reset();
    router = ROUTERSTATE();
    net_codes.clear();
}

void grid_forget_design() {
    for (auto& [key, c] : routing_contexts) {
        // The grids stay allocated. Their owner codes and queued pads refer to the old design, so
        // the codes start afresh and the marks are redrawn in full at the next selection.
        c->full_rebuild = 1;
        c->queued.clear();
        c->dirty = BOX();
    }
    net_codes.clear();
    router.strategy = nullptr;
}

uint32_t grid_owner_of(NET net) {
    if (net == nullptr) return OWNER_NONE;
    auto found = net_codes.find(net);
    if (found != net_codes.end()) return found->second;
    // Codes are handed out as 0, 1, 2 in order of first request. When they run out, further nets
    // share OWNER_NONE with the null net.
    if (net_codes.size() >= OWNER_NONE) return OWNER_NONE;
    const auto code = static_cast<uint32_t>(net_codes.size());
    net_codes.emplace(net, code);
    return code;
}

// ---- Contexts ----

int64_t ROUTECONTEXT::grid_bytes() const {
    int64_t n = 0;
    for (const auto& g : grids)
        if (g) n += int64_t{routing_area.cells} * 4;
    return n;
}

void ROUTECONTEXT::free_grids() {
    for (auto& g : grids)
        g.reset();
    built = 0;
    full_rebuild = 1;
    // The undo log points into the grids just freed and must go with them.
    undo.clear();
    queued.clear();
    dirty = BOX();
}

void strategy_prepare_grids(const STRATEGY& strategy) {
    for (const LAYERPAIR& pair : strategy.layer_pairs)
        for (LAYERSET v : {pair.a, pair.b}) {
            if (v.value == LAYERSET_NONE) continue;
            const uint32_t bits = v.mask() & 0xFFFFu;
            for (int layer = 0; layer < 16; ++layer) {
                // Maps that exist are kept with their contents; only layers new to the strategy
                // get a zeroed map.
                if (!(bits & layer_bit(layer)) || congestion_maps[layer]) continue;
                if (grid_bytes_in_use() + int64_t{routing_area.cells} * 2 > GRID_MEMORY_LIMIT)
                    out_of_grid_memory();
                congestion_maps[layer].reset(new (std::nothrow)
                                                 uint16_t[static_cast<size_t>(routing_area.cells)]());
                if (!congestion_maps[layer]) out_of_grid_memory();
                router.congestion[layer] = congestion_maps[layer].get();
            }
        }
}

// Joins the values that tell contexts apart. Masks 0x8001 and 0xFFFF, styles A and V and
// clearances 1, 2, 3 give "8001#FFFF#A#V#1#2#3". The first trace style is not part of it and is
// set anew at each selection.
std::string routing_context_key(uint32_t layer_mask, uint32_t via_mask, const char* second_style,
                                const char* via_style, int32_t track_pad, int32_t track_track,
                                int32_t pad_pad) {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%04X#%04X#", layer_mask, via_mask);
    std::string key = numbers;
    key += second_style != nullptr ? second_style : "";
    key += '#';
    key += via_style != nullptr ? via_style : "";
    std::snprintf(numbers, sizeof numbers, "#%d#%d#%d", track_pad, track_track, pad_pad);
    key += numbers;
    return key;
}

namespace {
const char* style_name(const STYLETABLE& table, int32_t index) {
    if (index < 0 || index >= table.count()) return "";
    return table.style(index)->name();
}
int32_t via_width(const PADSTYLE& via) {
    const BOX b = via.bounds(TRANSFORM{0, 0, 0, 0});
    return b.x2 - b.x1;
}
int32_t trace_width_of(int32_t index) {
    const TRACESTYLE* t = index >= 0 && index < trace_styles.count() ? trace_styles.trace(index) : nullptr;
    return t != nullptr ? t->width : 0;
}
} // namespace

ROUTECONTEXT* routing_context_select(const LAYERSET* layer_values, int32_t count, int32_t trace_style,
                                     int32_t second_style, const int32_t track_clearances[6],
                                     LAYERSET via_span, int32_t via_style, const int32_t pad_clearances[6]) {
    ROUTECONTEXT probe;
    uint32_t mask = 0;
    collect_layers(probe, layer_values, count, mask);
    // A via needs two layers to join, so with fewer the via style is dropped before the key is
    // formed.
    if (probe.layer_count < 2) via_style = -1;
    const PADSTYLE* via = via_style >= 0 ? pad_styles.pad(via_style) : nullptr;
    if (via == nullptr) via_style = -1;
    const std::string key = routing_context_key(mask, via_span.mask(), style_name(trace_styles, second_style),
                                                via != nullptr ? via->name() : "", track_clearances[1],
                                                track_clearances[2], pad_clearances[0]);
    auto found = routing_contexts.find(key);
    if (found == routing_contexts.end()) {
        auto made = std::make_unique<ROUTECONTEXT>();
        made->key = key;
        std::copy(std::begin(probe.layers), std::end(probe.layers), made->layers);
        made->layer_count = probe.layer_count;
        std::copy(std::begin(probe.balance), std::end(probe.balance), made->balance);
        made->via_span = via_span;
        std::copy(track_clearances, track_clearances + 6, made->track_clearances);
        std::copy(pad_clearances, pad_clearances + 6, made->pad_clearances);
        found = routing_contexts.emplace(key, std::move(made)).first;
    }
    ROUTECONTEXT& c = *found->second;
    if (router.context != &c) {
        if (!c.built) {
            // With caching off, the grids of the context being left are released before the new
            // ones are built.
            if (!routing_area.cache && router.context != nullptr) router.context->free_grids();
            // Frees the built context with the lowest use count until the new one fits. Each round
            // removes one candidate, so the loop ends; with none left, the partial grids are
            // released and the error is raised.
            while (!build_context(c)) {
                ROUTECONTEXT* least = nullptr;
                for (auto& [k, other] : routing_contexts)
                    if (other.get() != &c && other->built &&
                        (least == nullptr || other->use_count < least->use_count))
                        least = other.get();
                if (least == nullptr) {
                    c.free_grids();
                    out_of_grid_memory();
                }
                least->free_grids();
                if (router.context == least) router.context = nullptr;
            }
        }
        activate(c);
    }
    c.trace_style = trace_style;
    c.second_style = second_style;
    c.via_style = via_style;
    // The styles and the via diameter must be set before update_marks, which sizes its boxes with
    // them. Without a via the trace width stands in for the diameter.
    router.trace_style = trace_style;
    router.second_style = second_style;
    router.second_width = trace_width_of(second_style);
    router.via_style = via_style;
    router.via_diameter = via != nullptr ? via_width(*via) : trace_width_of(trace_style);
    update_marks(c);
    ++c.use_count;
    return &c;
}

void grid_invalidate_all(const BOX& box) {
    for (auto& [key, c] : routing_contexts) {
        if (box.is_empty())
            c->full_rebuild = 1;
        else
            c->dirty.unite(box);
    }
}

void grid_queue_pad(PADREC* pad) {
    if (router.context != nullptr && pad != nullptr) router.context->queued.push_back(pad);
}

void grid_queue_pad_all(PADREC* pad) {
    if (pad == nullptr) return;
    for (auto& [key, c] : routing_contexts)
        c->queued.push_back(pad);
}

// ---- Cells of the active context ----

void grid_write(uint32_t* cell, uint32_t value) {
    // Unchanged cells are not logged, which keeps the undo log short.
    if (*cell == value) return;
    if (router.log != nullptr) router.log->push_back({cell, *cell});
    *cell = value;
}

bool grid_layer_in_via_span(int32_t layer) {
    return router.via_span.has_layer(layer) != 0;
}

int32_t grid_first_layer_of(LAYERSET layers) {
    for (int32_t i = 0; i < router.layer_count; ++i)
        if (layers.has_layer(router.layers[i])) return router.layers[i];
    return -1;
}

namespace {
// The corner bit of a cell at the signs of a corner (each -1 or 1).
uint32_t corner_bit(int32_t sx, int32_t sy) {
    // The four corners take consecutive bits: (-1, -1) the first, (1, -1) the second, (-1, 1) the
    // third and (1, 1) the fourth.
    return uint32_t{1} << (CELL_CORNER_FIRST + (sx > 0 ? 1 : 0) + (sy > 0 ? 2 : 0));
}
} // namespace

int grid_can_step(GRIDCELL cell, int direction) {
    if (direction == DIRECTION_VIA) {
        if (router.via_style < 0 || !grid_layer_in_via_span(cell.layer)) return 0;
        // A via passes through every routing layer in its span, so the same cell must be free on
        // all of them, not just on the two being joined.
        for (int32_t i = 0; i < router.layer_count; ++i) {
            const int32_t layer = router.layers[i];
            if (!grid_layer_in_via_span(layer)) continue;
            const uint32_t v = router.grids[layer][cell.index];
            if (cell_blocks(v) || (v & CELL_NO_VIA)) return 0;
        }
        return 1;
    }
    if (direction < 0 || direction > 7) return 0;
    const uint32_t* g = router.grids[cell.layer];
    const int32_t target = grid_neighbour(cell.index, direction);
    if (cell_blocks(g[target])) return 0;
    if (direction < 4) return 1;
    if (!router.diagonals) return 0;
    const int32_t sx = direction_dx[direction], sy = direction_dy[direction];
    // The move cuts the corner the cell shares with its two orthogonal neighbours.
    const uint32_t beside_x = g[cell.index + sx];
    const uint32_t beside_y = g[cell.index + sy * routing_area.width];
    // For a move of (1, 1) the neighbour in x is asked about its (-1, 1) corner and the neighbour
    // in y about its (1, -1) corner, the ones facing the path. A blocked neighbour without that
    // corner bit does not stop the move.
    if (cell_blocks(beside_x) && (beside_x & corner_bit(-sx, sy))) return 0;
    if (cell_blocks(beside_y) && (beside_y & corner_bit(sx, -sy))) return 0;
    return 1;
}

// Takes up to n steps and answers 1 on reaching a pin cell owned by OWNER_END, with that step
// counted. If the third cell ahead refuses, count is 2 and copper_bit tells whether that cell
// holds copper; after n free steps it stays 0.
int grid_walk(GRIDCELL cell, int direction, int32_t n, int32_t& count, int& copper_bit) {
    count = 0;
    copper_bit = 0;
    GRIDCELL at = cell;
    while (count < n) {
        if (!grid_can_step(at, direction)) {
            copper_bit = (grid_at({at.layer, grid_neighbour(at.index, direction)}) & CELL_COPPER) != 0;
            return 0;
        }
        at.index = grid_neighbour(at.index, direction);
        ++count;
        const uint32_t v = grid_at(at);
        if ((v & CELL_OCCUPIED) && cell_owner(v) == OWNER_END && (v & CELL_PIN)) return 1;
    }
    return 0;
}
