#pragma once
// The autorouter's grids. The routers work on one grid of cells per routing layer, covering the
// routing area at the routing pitch. What a cell holds depends on the clearances, the widths of
// the track and the via and the layers in use, so grids belong to a routing context: the
// routing layers, via span, second (track or neck) style, via style and three clearances of a
// strategy and pass, kept under a text key. Selecting a context makes it active (the router
// state below) and brings its marks up to date; after every committed route only the area
// around it is cleared and marked again.
//
// Cells are 32-bit values in flat arrays indexed by column + row x width, so that a move to a
// neighbour is an index addition; the outer ring of every grid is a wall, so no move needs a
// bounds check. Lengths are in 10 nm units.
//
// Allocation failures (and an area larger than the grids may take) raise error 100
// "Insufficient memory for autorouting!" through the error trap, after other contexts' grids
// have been freed in vain.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/box.h"
#include "core/layerset.h"
#include "core/point.h"
#include "layout/net.h"

class CLEARSHAPE;
class PTRARRAY;
class STRATEGY;
struct PADREC;
struct TRACK;

// ---- Cells ----

// One cell of one routing layer's grid.
struct GRIDCELL {
    int32_t layer = 0; // copper layer 0-15
    int32_t index = 0; // column + row x width
    bool operator==(const GRIDCELL&) const = default;
};

// Cell value bits.
enum : uint32_t {
    CELL_OCCUPIED = 0x80000000u, // the low 16 bits name the owner
    CELL_NO_VIA = 0x40000000u,
    CELL_WORK_HIGH = 0x30000000u, // router work bits 28, 29
    CELL_WORK_LOW = 0x00C00000u,  // router work bits 22, 23
    // An obstacle's clearance covers the cell's corner at (-half, -half), (+half, -half),
    // (-half, +half), (+half, +half): diagonal moves that cut that corner are refused.
    CELL_CORNER_FIRST = 18,
    CELL_CORNERS = 0x003C0000u,
    CELL_COPPER = 0x00020000u, // the owner's copper lies here as a track or free pad
    CELL_PIN = 0x00010000u,    // a route of the owner may end here
    CELL_OWNER = 0x0000FFFFu,
    CELL_WAVE = 0x0FFFFFFFu, // a free cell's wave value (0: not reached)
    CELL_KEEP = 0x70000000u, // what a free cell keeps when the wave writes it
    // The outer ring: occupied, no via, every corner blocked, no net.
    CELL_BORDER = 0xC03CFFF0u,
};

// Owners of occupied cells; a net's own code is below OWNER_NONE. Codes from OWNER_START up do
// not block a move.
constexpr uint32_t OWNER_NONE = 0xFFF0;        // no net: a hard obstacle (also the border)
constexpr uint32_t OWNER_ESCAPE = 0xFFF1;      // escape cell of a fan-out pin
constexpr uint32_t OWNER_TWO_ESCAPES = 0xFFF2; // two escape owners
constexpr uint32_t OWNER_MIXED = 0xFFF3;       // two different owners
constexpr uint32_t OWNER_START = 0xFFF8;       // start pin
constexpr uint32_t OWNER_END = 0xFFF9;         // end pin
constexpr uint32_t OWNER_START_END = 0xFFFA;   // both

// What a pin is marked as: an obstacle (its net's code), the start pin, the end pin.
enum : int { MARK_OBSTACLE = 0, MARK_START = 1, MARK_END = 2 };
// How a shape is marked: an obstacle that also forbids vias (pins), or copper (tracks, vias,
// free pads, fan-out pins), whose cells carry CELL_COPPER.
enum : int { MARK_BLOCK = 0, MARK_COPPER = 1 };

// Neighbour directions: 0 -y, 1 +y, 2 -x, 3 +x, 4 -x-y, 5 +x-y, 6 -x+y, 7 +x+y; 8 is a layer
// change (a via).
constexpr int GRID_DIRECTIONS = 9;
constexpr int DIRECTION_VIA = 8;
// Column and row steps of the eight directions.
constexpr int32_t direction_dx[8] = {0, 0, -1, 1, -1, 1, -1, 1};
constexpr int32_t direction_dy[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
// The direction of a column and row step (each -1, 0 or 1; not both 0).
int direction_of(int32_t dx, int32_t dy);

// A ring buffer of cells. A push onto a full queue grows it by 500 entries, keeping the order.
class CELLQUEUE {
public:
    explicit CELLQUEUE(int32_t capacity = 100);
    void push(GRIDCELL cell);
    // The head; the queue must not be empty.
    GRIDCELL pop();
    // The position from the head of the first equal cell, -1 when absent.
    int32_t find(GRIDCELL cell) const;
    // Pushes every cell of the other queue, in order.
    void append(const CELLQUEUE& other);
    void clear() { head_ = tail_ = count_ = 0; }
    int32_t count() const { return count_; }
    int32_t capacity() const { return static_cast<int32_t>(items_.size()); }
    bool empty() const { return count_ == 0; }
    // The n-th cell from the head.
    GRIDCELL at(int32_t n) const;

private:
    std::vector<GRIDCELL> items_;
    int32_t head_ = 0, tail_ = 0, count_ = 0;
};

// ---- The routing area ----

// Set once per run by grid_setup.
struct ROUTINGAREA {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t steps = 0; // grid steps per inch
    int32_t pitch = 0, half_pitch = 0;
    int32_t width = 0, height = 0; // cells
    int32_t cells = 0;             // per layer
    int cache = 1;                 // keep the grids of every context
};
extern ROUTINGAREA routing_area;

// The most cells one grid may have, and the most bytes all grids and congestion maps of a run
// may take together.
constexpr int64_t GRID_CELL_LIMIT = 64 * 1024 * 1024;
constexpr int64_t GRID_MEMORY_LIMIT = int64_t{1} << 30;

// The cell closest to the point (a point outside the area: the nearest cell of the area).
GRIDCELL grid_cell_from_point(POINT p, int32_t layer);
POINT grid_cell_to_point(GRIDCELL cell);
int32_t grid_column(int32_t index);
int32_t grid_row(int32_t index);
// The index of a cell of the area, -1 outside it.
int32_t grid_index(int32_t column, int32_t row);
// The interior columns and rows whose cell centres lie in the box; false when there are none.
bool grid_cells_in_box(const BOX& box, int32_t& cx1, int32_t& cy1, int32_t& cx2, int32_t& cy2);
// The cell's index moved by a direction 0-7.
int32_t grid_neighbour(int32_t index, int direction);

// The area over the bounds: x1 = bounds.x1 - (bounds.x1 mod 254000) - 254000 (C's remainder),
// 254000 more when that leaves less than 127000 below bounds.x1; y1 alike; x2 = bounds.x2 +
// 254000, y2 likewise. Raises error 100 when a grid of it would exceed GRID_CELL_LIMIT.
void grid_setup(const BOX& bounds, int32_t steps, int cache);
// Frees every grid, congestion map and context, and forgets the net codes.
void grid_free_all();

// The design was replaced (its copper, pads and nets are new): every context rebuilds its
// marks at its next update and the net codes start again.
void grid_forget_design();

// ---- Owners ----

// The code of a net for the run (numbered as first met, so that what the grids hold stays
// true while the net table changes); OWNER_NONE for no net or when the codes are used up.
uint32_t grid_owner_of(NET net);

// ---- Contexts ----

// An undone write: the cell and its value before.
struct CELLWRITE {
    uint32_t* cell;
    uint32_t before;
};

class ROUTECONTEXT {
public:
    std::string key;
    int built = 0;
    int full_rebuild = 1;
    // Cleared and marked again at the next update; empty when clean.
    BOX dirty;
    // Pads whose start or end marks (and the routers' wave) are undone at the next update.
    std::vector<PADREC*> queued;
    // The routing layers (distinct copper layers of the layer pairs, in order of first
    // appearance) and their direction balance (-1 for each appearance as the first member of
    // a pair, +1 as the second: the layer's preferred direction, vertical for +1).
    int32_t layers[8] = {};
    int32_t layer_count = 0;
    int32_t balance[22] = {};
    std::unique_ptr<uint32_t[]> grids[16];
    // The styles of its last activation and how often it was chosen.
    int32_t trace_style = 0, second_style = 0, via_style = -1;
    uint32_t use_count = 0;
    // What the key holds, for marking.
    LAYERSET via_span;
    int32_t track_clearances[6] = {};
    int32_t pad_clearances[6] = {};
    // Writes to undo at the next update (start and end marks, the wave), in order.
    std::vector<CELLWRITE> undo;

    int64_t grid_bytes() const;
    void free_grids();
};

// The active context as the routers see it.
struct ROUTERSTATE {
    ROUTECONTEXT* context = nullptr;
    uint32_t* grids[16] = {};
    int32_t layers[8] = {};
    int32_t layer_count = 0;
    const int32_t* balance = nullptr; // 22 entries
    int32_t trace_style = 0;
    int32_t second_style = 0;
    int32_t second_width = 0;
    int32_t via_style = -1;   // -1: one layer, or no via style
    int32_t via_diameter = 0; // the via style's width, else the trace width
    LAYERSET via_span;
    int32_t track_clearances[6] = {};
    int32_t pad_clearances[6] = {};
    // Of the strategy being routed (select_routing_context sets them).
    const STRATEGY* strategy = nullptr;
    int diagonals = 1;
    int corners = 1;
    int kind = 2;
    // Congestion per copper layer (shared by all contexts); null counts as 0.
    uint16_t* congestion[16] = {};
    // Undo log of the active context (null: writes are not logged).
    std::vector<CELLWRITE>* log = nullptr;
};
extern ROUTERSTATE router;

// The contexts by key.
extern std::map<std::string, std::unique_ptr<ROUTECONTEXT>> routing_contexts;

// The congestion maps of the strategy's layers (each copper layer once, shared by every
// context). Raises error 100 when one cannot be had.
void strategy_prepare_grids(const STRATEGY& strategy);

// The key of a context: the routing layer mask, the via span's mask, the second style's name,
// the via style's name and the track-pad, track-track and pad-pad clearances, each field
// separated, so that no two different contexts share a key.
std::string routing_context_key(uint32_t layer_mask, uint32_t via_mask, const char* second_style,
                                const char* via_style, int32_t track_pad, int32_t track_track,
                                int32_t pad_pad);

// Finds or creates the context of the layer values (8 values, LAYERSET_NONE for none), styles,
// clearances, via span and via style, builds it when needed (freeing others' grids when
// memory is short), activates it, brings its marks up to date and counts the use.
ROUTECONTEXT* routing_context_select(const LAYERSET* layer_values, int32_t count, int32_t trace_style,
                                     int32_t second_style, const int32_t track_clearances[6],
                                     LAYERSET via_span, int32_t via_style, const int32_t pad_clearances[6]);

// Every context clears and marks the box again at its next update; the empty box asks for a
// full rebuild.
void grid_invalidate_all(const BOX& box);
// The pad's marks are undone at the active context's (or every context's) next update.
void grid_queue_pad(PADREC* pad);
void grid_queue_pad_all(PADREC* pad);

// ---- Cells of the active context ----

inline uint32_t& grid_at(GRIDCELL c) {
    return router.grids[c.layer][c.index];
}
// Writes a cell of the active context, logging the old value when a log is kept.
void grid_write(uint32_t* cell, uint32_t value);
inline void grid_write(GRIDCELL c, uint32_t value) {
    grid_write(&grid_at(c), value);
}
// An occupied cell whose owner blocks a move.
inline bool cell_blocks(uint32_t v) {
    return (v & CELL_OCCUPIED) != 0 && (v & CELL_OWNER) < OWNER_START;
}
inline uint32_t cell_owner(uint32_t v) {
    return v & CELL_OWNER;
}
// The via-span routing layers of the active context.
bool grid_layer_in_via_span(int32_t layer);
// The first routing layer of the active context that the set holds, -1 when none.
int32_t grid_first_layer_of(LAYERSET layers);

// Whether the move is allowed. Via: refused when at the cell, on any via-span routing layer
// (its own included), the cell blocks or forbids a via. Orthogonal: refused when the target
// blocks. Diagonal: refused without diagonals for the strategy, when the target blocks, or
// when either orthogonal neighbour blocks and its corner facing the move lies in clearance.
int grid_can_step(GRIDCELL cell, int direction);
// Moves up to n cells in a direction while the steps are allowed: the count moved, whether an
// end-pin cell (owner OWNER_END with CELL_PIN) was reached (the walk stops there), and the
// CELL_COPPER bit of the cell that stopped it. 1 when an end-pin cell was reached.
int grid_walk(GRIDCELL cell, int direction, int32_t n, int32_t& count, int& copper_bit);

// ---- Marking (gridmark.cpp) ----

// The pad and the copper joined to it (the pad first when the tracer leaves it out).
void grid_collect_island(PADREC* pad, PTRARRAY& pads, PTRARRAY& tracks);

// Marks what lies in the box (empty: the whole area) into the active context, cells outside
// the clip box (empty: no clip) left alone: the fan-out corridors, the shapes of objects
// without pins (no net), every pad and via and every track of the copper layers (each with
// its own net's code; pins are obstacles that forbid vias, tracks, vias, free pads and fan-out
// pins copper).
void grid_mark_obstacles(const BOX& box, const BOX& clip);
// Marks the pad and the copper joined to it with the owner of the type (start, end, or for an
// obstacle its net's code); the pin cells marked go to the list.
void grid_mark_pin(PADREC* pad, int type, CELLQUEUE* list);
// One shape with the owner and type (0 an obstacle that forbids vias, 1 copper), cells outside
// the clip box (empty: none) left alone.
void grid_mark_shape(const CLEARSHAPE& shape, uint32_t owner, int type, const BOX& clip);
// The pin cells of a pad and of a track, for the owner: into the list when given.
void grid_mark_pad_cells(PADREC* pad, uint32_t owner, CELLQUEUE* list);
void grid_mark_track_cells(const TRACK* track, uint32_t owner, CELLQUEUE* list);
// A filled box on the routing layers it shares with the set, with the owner and type.
void grid_mark_box(const BOX& box, LAYERSET layers, uint32_t owner, int type);
