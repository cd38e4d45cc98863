#pragma once
// The maze router: it floods the active context's grids from the end pin's cells with a cost
// wave over the eight neighbour moves and the layer change, stops at the cheapest start-pin
// cell reached (in plane-via mode at the first via), and walks back down the wave to a route of
// straight runs, optional 45-degree chamfers and vias.
//
// The wave is a bucket-ordered expansion on integer costs: each sweep expands the queued cells
// whose value lies below the sweep's level and puts the others back, so cells are expanded in
// order of increasing cost without a priority queue. Wave values live in bits 0-27 of free cells
// (0: not reached; the seeds are 1); every write is logged in the context, which undoes them at
// its next update.
#include <cstdint>
#include <vector>

#include "routing/routegrid.h"

class ROUTE;

// Plane modes: a normal pass, the plane-via pass (the first via reached ends the search), the
// clean-up pass (cheaper bends and vias, no congestion).
enum : int { MAZE_NORMAL = 0, MAZE_PLANE_VIA = 1, MAZE_CLEANUP = 2 };

// The queues' first sizes.
constexpr int32_t MAZE_WAVE_QUEUE = 1000;
constexpr int32_t MAZE_FLOOD_QUEUE = 100;

// One straight run of a path (a via with no run has length 0).
struct MAZESEGMENT {
    GRIDCELL start;
    GRIDCELL end;
    int direction = 0; // 0-7
    int32_t length = 0;
};

// What a move from one cell to a neighbour (or to another layer) costs beyond the wave level's
// step: against the layer's preferred direction, diagonal, on an outer layer of a context with
// more than two layers, the via, and the target's congestion.
int32_t maze_move_extra(GRIDCELL from, GRIDCELL to, int direction, int mode);
// The via's extra: (100 / steps per inch) x 10 for POWER, x 25 for other strategies; in the
// clean-up pass x 5 for POWER.
int32_t maze_via_extra(int mode);

// Expansion from the end-pin cells of the seed queue: the goal's cost (0 when none) and the
// goal cell.
int32_t maze_expand(CELLQUEUE& seeds, GRIDCELL& out, int mode);
// The walk back from the goal: 1 when it reached a seed (a cell of value 1); the route receives
// the path, and finish the cell it ended on. Every move goes to a strictly smaller value, and a
// cell with no such move ends the walk with 0.
int maze_backtrace(GRIDCELL start, GRIDCELL goal, ROUTE& route, GRIDCELL* finish = nullptr);
// The runs of the walk, before chamfering (for tests).
int maze_collect_path(GRIDCELL goal, std::vector<MAZESEGMENT>& path);
// Cuts the 90-degree corners between a vertical and a horizontal run where the cells allow.
void maze_chamfer(std::vector<MAZESEGMENT>& path);
// Expansion, then back-trace: the found path's cost, 0 when none (also when the walk back
// failed). out receives the goal, finish the cell the route ends on.
int32_t maze_route(GRIDCELL start, GRIDCELL& out, ROUTE& route, CELLQUEUE& seeds, int mode,
                   GRIDCELL* finish = nullptr);
