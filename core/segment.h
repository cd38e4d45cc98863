#pragma once
// A directed segment from a to b (never normalised).
#include <cstdint>

#include "core/point.h"

struct BOX;

struct SEGMENT {
    POINT a;
    POINT b;

    bool operator==(const SEGMENT&) const = default;

    // The normalised box of the two ends.
    BOX bounds() const;
    // POINT::distance of the ends (truncated).
    int32_t length() const;
    // Direction from a to b in tenths of a degree anticlockwise from +x, rounded: 0..3600,
    // where 3600 occurs for directions within a twentieth of a degree below +x (callers that
    // need 0..3599 take it modulo 3600). Zero length gives 0.
    int angle() const;
    // 1 when p lies left of the directed segment, -1 right, 0 on its line (exact).
    int side_of(POINT p) const;
    // Distance from p to the segment: to an end when the foot of the perpendicular lies
    // beyond it (truncated), else line_distance.
    int32_t distance_to(POINT p) const;
    // Distance from p to the segment's line: exact for horizontal and vertical segments,
    // else rounded.
    int32_t line_distance(POINT p) const;
    POINT midpoint() const;
    // The point at distance d from a toward b (from b toward a); a for a zero-length segment.
    POINT point_from_start(int32_t d) const;
    POINT point_from_end(int32_t d) const;
    // clip_segment_to_box: 1 when a part remains (the segment now holds it).
    int clip(const BOX& box);
};
