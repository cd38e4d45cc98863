#pragma once
// Merging many polygons that overlap (the clearance shapes of a zone's obstacles) into holes,
// pair by pair with the polygon engine.
//
// Two entries are tried together when their boxes meet (touching counts), and polygon_union
// decides: POLYGON_SECOND_INSIDE or POLYGON_FIRST_INSIDE keep the outer polygon for both,
// POLYGON_CROSSING gives both the union's outer ring (its holes are filled), and any other code
// leaves the two apart. Entries are not merged one after another in entry order, which grows
// one ever longer outline and costs the square of a cluster's size: each cluster of entries
// whose boxes meet is split in halves by position, each half merged, and then the pairs across
// the halves are tried, so neighbours meet first and long outlines are united only with long
// ones. The holes cover the same entries and the same area as merging in entry order, up to the
// rounding of crossing points.
//
//     MERGEDHOLES merged;
//     if (!merge_polygons(polygons, boxes, merged, [&] { return !cancelled; })) return;
//     ... merged.holes[merged.hole_of[i]] is the hole that covers entry i
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/box.h"
#include "routing/island.h"

class POLYGON;

struct MERGEDHOLES {
    MERGEDHOLES() = default;
    MERGEDHOLES(const MERGEDHOLES&) = delete;
    MERGEDHOLES& operator=(const MERGEDHOLES&) = delete;
    ~MERGEDHOLES() { holes.delete_all(); }

    // Owned, in the order of the first entry each covers.
    POLYGONLIST holes;
    // Per entry: its hole's index in holes, -1 for an entry without a polygon.
    std::vector<int32_t> hole_of;
    // polygon_union calls made, and those that failed (POLYGON_NO_RING, POLYGON_BAD_RING);
    // no_ring counts the failures that traced no ring.
    int32_t unions = 0;
    int32_t failed = 0;
    int32_t no_ring = 0;
};

// polygons[i] (null: the entry takes no part) with its box boxes[i]; the polygons are taken
// over (the vector is left with nulls). keep_going, when given, is asked after every union and
// every cluster: false stops the merge, which then answers 0 (out holds nothing useful).
// Answers 1 when done.
int merge_polygons(std::vector<std::unique_ptr<POLYGON>>& polygons, const std::vector<BOX>& boxes,
                   MERGEDHOLES& out, const std::function<bool()>& keep_going = nullptr);
