#pragma once
// The polygon engine of copper zones: the union or the difference of two simple polygons with
// integer coordinates, or only how they lie to each other.
//
// Both polygons become circular rings of nodes; every crossing of their boundaries becomes a
// node of both rings, and the result outlines are traced by walking the rings and taking, at
// each junction, the rightmost turn (union) or the leftmost (difference). The inputs are never
// changed; their orientation does not matter. Crossing points are rounded to whole units, and
// crossings and vertices are compared exactly.
//
// Every operation runs under polygon_lock, from building the rings to freeing them, so the zone
// worker thread and the user-interface thread may both call the engine. The engine shows
// nothing: a caller on the user-interface thread reports POLYGON_NO_RING with the warning
// POLYGON_NO_RING_MESSAGE.
//
//     POLYGONLIST rings;
//     if (polygon_union(hole, obstacle, rings, 1) == POLYGON_CROSSING) ... rings[0] is the outline
#include <mutex>

#include "routing/island.h"

class POLYGON;

// Result codes of polygon_boolean and its wrappers.
enum : int {
    // The boundaries cross but no ring was traced (union and difference); nothing is written.
    // Also the answer for a polygon of fewer than three points, which has no area to combine.
    POLYGON_NO_RING = -1,
    // The boundaries do not cross and neither polygon holds the other's first point.
    POLYGON_DISJOINT = 0,
    // The boundaries do not cross and the first polygon holds the second's first point; also
    // two identical polygons for union and test.
    POLYGON_SECOND_INSIDE = 1,
    // The boundaries do not cross and the second polygon holds the first's first point; also
    // two identical polygons for difference.
    POLYGON_FIRST_INSIDE = 2,
    // The boundaries cross (or touch); union and difference wrote at least one ring.
    POLYGON_CROSSING = 3,
    // A traced ring closed at the wrong node, or a ring was found broken: the operation
    // stopped at once.
    POLYGON_BAD_RING = 4,
};

// The warning a user-interface caller shows for POLYGON_NO_RING.
constexpr int POLYGON_NO_RING_MESSAGE = 4609;

enum : int {
    POLYGON_UNION = 0,
    POLYGON_DIFFERENCE = 1, // the first minus the second
    POLYGON_TEST = 2,
};

// How the crossings of the two outlines are found. Both searches meet the crossings in the
// same order (every segment of the first ring in turn, against the segments of the second in
// ring order) and so give the same result; the indexed one looks only at the segments of the
// second ring near each segment of the first. AUTOMATIC indexes long rings.
enum class CROSSING_SEARCH { AUTOMATIC, EVERY_PAIR, INDEXED };

// Serialises every engine operation (the zone worker and the user-interface thread).
extern std::mutex polygon_lock;

// op POLYGON_UNION, POLYGON_DIFFERENCE or POLYGON_TEST. New rings are appended to out (the
// caller owns them): anticlockwise outlines and clockwise holes, in tracing order. On
// POLYGON_NO_RING out is emptied (its rings deleted); on POLYGON_BAD_RING the rings traced
// before the fault stay in out.
int polygon_boolean(const POLYGON& a, const POLYGON& b, int op, POLYGONLIST& out,
                    CROSSING_SEARCH search = CROSSING_SEARCH::AUTOMATIC);

// The union. On POLYGON_CROSSING a single ring is appended as it is; with several rings the
// anticlockwise ring that encloses the others is inserted at index 0 and, with keep_holes, the
// clockwise rings (holes of the union) follow in tracing order. No anticlockwise ring gives
// POLYGON_NO_RING. Rings not delivered are deleted, whatever the code.
int polygon_union(const POLYGON& a, const POLYGON& b, POLYGONLIST& out, int keep_holes);
// a minus b. On POLYGON_CROSSING every anticlockwise ring (a piece of a) is appended; the
// others are deleted.
int polygon_difference(const POLYGON& a, const POLYGON& b, POLYGONLIST& out);
// How a and b lie: the code of the table, nothing written.
int polygon_test(const POLYGON& a, const POLYGON& b);
