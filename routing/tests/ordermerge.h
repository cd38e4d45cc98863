#pragma once
// Merging obstacle polygons one pair after another in entry order: for each entry a, each later
// entry b whose box meets a's, united with polygon_union while they hold different polygons.
// The plain way, slow for large clusters, kept as the measure of merge_polygons.
#include <memory>
#include <vector>

#include "core/box.h"
#include "core/polygon.h"
#include "routing/polyboolean.h"

// hole_of[i]: an id shared by the entries that ended with one polygon (-1 for none); the
// polygons by id.
struct ORDERMERGE {
    std::vector<int32_t> hole_of;
    std::vector<std::shared_ptr<POLYGON>> holes;
};

inline ORDERMERGE merge_in_entry_order(const std::vector<POLYGON>& polygons, const std::vector<BOX>& boxes) {
    const size_t n = polygons.size();
    std::vector<std::shared_ptr<POLYGON>> entry(n);
    for (size_t i = 0; i < n; ++i)
        if (polygons[i].count() > 0) entry[i] = std::make_shared<POLYGON>(polygons[i]);
    auto replace = [&](const std::shared_ptr<POLYGON> old, const std::shared_ptr<POLYGON>& by) {
        for (auto& e : entry)
            if (e == old) e = by;
    };
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            if (!entry[a] || !entry[b] || entry[a] == entry[b] || !boxes[a].overlaps(boxes[b])) continue;
            POLYGONLIST rings;
            const int code = polygon_union(*entry[a], *entry[b], rings, 1);
            if (code == POLYGON_SECOND_INSIDE) {
                replace(entry[b], entry[a]);
            } else if (code == POLYGON_FIRST_INSIDE) {
                replace(entry[a], entry[b]);
                rings.delete_all();
                break;
            } else if (code == POLYGON_CROSSING) {
                auto merged = std::shared_ptr<POLYGON>(static_cast<POLYGON*>(rings.remove_at(0)));
                const auto first = entry[a], second = entry[b];
                replace(first, merged);
                replace(second, merged);
            }
            rings.delete_all();
        }
    ORDERMERGE out;
    out.hole_of.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        if (!entry[i]) continue;
        auto it = std::find(out.holes.begin(), out.holes.end(), entry[i]);
        out.hole_of[i] = static_cast<int32_t>(it - out.holes.begin());
        if (it == out.holes.end()) out.holes.push_back(entry[i]);
    }
    return out;
}
