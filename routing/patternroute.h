#pragma once
// The pattern router of the no-via pass: it joins a connection on a single layer with a short
// pattern of straight and 45-degree runs, without the cost of a maze search. The search works
// in a normalised octant (the longer axis of the connection is the major axis, the other the
// minor one; every move is one of five classes relative to them) and grows a small tree of
// partial paths, at most PATTERN_POOL nodes per layer; complete paths are scored and the best
// becomes the route.
#include <cstdint>
#include <vector>

#include "routing/routegrid.h"

class ROUTE;

constexpr int32_t PATTERN_POOL = 200;

// Move classes: 0 along the major axis, 1 and 2 the diagonals that add 1 to and take 1 from the
// remaining minor offset, 3 and 4 along the minor axis only (adding, taking).
struct PATTERNOCTANT {
    int directions[5]; // the neighbour direction of each class
    int32_t major;
    int32_t minor;
};
// The octant of a connection of dx, dy cells.
PATTERNOCTANT pattern_octant(int32_t dx, int32_t dy);

struct PATTERNNODE {
    PATTERNNODE* parent = nullptr;
    GRIDCELL start;
    GRIDCELL current;
    int move_class = 0;
    int32_t major = 0; // remaining
    int32_t minor = 0; // remaining
    int32_t steps = 0;
    int32_t score = 0;

    // Advances one cell in the node's class, updating its counters and score.
    void step(const PATTERNOCTANT& octant);
};

// The limits of one search: r = |minor| / major (at most 0.6), the slope limit H (per mille),
// H2 and the look-ahead L (steps per inch / 10 cells).
struct PATTERNLIMITS {
    double r = 0;
    int32_t h = 0;
    int32_t h2 = 0;
    int32_t look = 0;
};
PATTERNLIMITS pattern_limits(int32_t major, int32_t minor);

// One layer's search from the start cell, the tree in the pool (at most PATTERN_POOL nodes);
// the complete leaves found, in the order found.
struct PATTERNSEARCH {
    std::vector<PATTERNNODE> pool;
    std::vector<int32_t> leaves; // pool indices
    PATTERNOCTANT octant{};
    PATTERNLIMITS limits;
    int32_t layer = 0;
};
void pattern_search(GRIDCELL start, int32_t layer, const PATTERNOCTANT& octant, PATTERNSEARCH& search);

// The sum of the scores of the leaf and its ancestors.
int32_t pattern_score(const PATTERNNODE* leaf);
// The vertices of the path from the root's start to the leaf, on the layer, in the context's
// trace style.
void pattern_to_route(const PATTERNNODE* leaf, ROUTE& route);

// The router of the no-via pass: 1 when a route was written. An end whose cell is on another
// layer than the route's (a pad without copper there) gets a via at its cell.
int pattern_route(GRIDCELL start, GRIDCELL end, ROUTE& route, CELLQUEUE* seeds);
