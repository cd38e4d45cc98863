/*
 * Builds a closed polygon from placed points and decides by counting edge crossings whether a
 * point lies inside. The diagonal is taken after the box has grown by half_width, so the limit it
 * sets for inside_rule includes the stroke.
 */
#include "layout/clearpoly.h"

#include <vector>

CLEARPOLY::CLEARPOLY(int32_t item_kind, const STRATEGY* strategy, LAYERSET on_layers,
                     const TRANSFORM& placement, const POINT* points, int32_t n, int is_filled,
                     int32_t line_width)
    : CLEAROUTLINE(item_kind, strategy, on_layers, is_filled, line_width) {
    if (points == nullptr || n <= 0) return;
    std::vector<POINT> placed(points, points + n);
    for (POINT& p : placed)
        p.transform(placement);
    edges.reserve(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        // The modulo joins the last point to the first; a single point gives one edge of zero
        // length.
        edges.push_back({placed[i], placed[(i + 1) % placed.size()]});
        box.extend(placed[i]);
    }
    box.inflate(half_width);
    reference = placed[0];
    diagonal = point_distance({box.x1, box.y1}, {box.x2, box.y2});
}

int CLEARPOLY::contains(POINT p) const {
    if (!filled || edges.empty()) return 0;
    int count = 0;
    // Counts the edges to the left of p. In the square from (0, 0) to (10, 10), the point (5, 5)
    // has only the edge at x = 0 on its left, so the count is 1 and it is inside.
    for (const SEGMENT& e : edges) {
        const POINT a = e.a, b = e.b;
        if (p == a) return 1;
        if (p.y == a.y && p.y == b.y && ((p.x >= a.x && p.x <= b.x) || (p.x >= b.x && p.x <= a.x))) return 1;
        if ((p.y > a.y && p.y < b.y) || (p.y < a.y && p.y > b.y)) {
            // Computed in double because the products of coordinate differences can exceed 32
            // bits.
            const double h = (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) -
                             (static_cast<double>(b.y) - a.y) * (static_cast<double>(p.x) - a.x);
            if (h == 0) return 1;
            // An edge that merely ends at p's height counts only if it rises from there (the
            // branch below). A corner between a rising and a falling edge is thus counted once,
            // not twice.
            if ((b.y > a.y && h < 0) || (b.y < a.y && h > 0)) ++count;
        } else if ((p.y == a.y && p.x >= a.x && b.y > p.y) || (p.y == b.y && p.x >= b.x && a.y > p.y)) {
            ++count;
        }
    }
    return count % 2;
}
