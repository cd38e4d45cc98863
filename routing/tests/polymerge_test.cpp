// Merging obstacle polygons into holes: against merging in entry order and against Clipper.
#include "routing/polymerge.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/polygon.h"
#include "routing/polyboolean.h"
#include "routing/tests/ordermerge.h"
#include "routing/tests/polyshapes.h"

#if QUOR_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace {

// What a zone keeps of a set of holes: a hole whose first point lies in another hole goes,
// and its entries count as covered by that one. Per entry its outermost hole, and per kept
// hole its area.
struct COVER {
    std::vector<int32_t> outer_of;
    std::map<int32_t, double> area_of;
};

COVER cover(const std::vector<const POLYGON*>& holes, const std::vector<int32_t>& hole_of) {
    std::vector<int32_t> outer(holes.size());
    for (size_t h = 0; h < holes.size(); ++h) {
        outer[h] = static_cast<int32_t>(h);
        const POINT first = holes[h]->points()[0];
        for (size_t k = 0; k < holes.size(); ++k)
            if (k != h && holes[k]->bbox().contains(first) && holes[k]->contains(first) &&
                std::fabs(area(*holes[k])) > std::fabs(area(*holes[h])))
                outer[h] = static_cast<int32_t>(k);
    }
    COVER c;
    for (int32_t h : hole_of)
        c.outer_of.push_back(h < 0 ? -1 : outer[static_cast<size_t>(h)]);
    for (size_t h = 0; h < holes.size(); ++h)
        if (outer[h] == static_cast<int32_t>(h))
            c.area_of[static_cast<int32_t>(h)] = std::fabs(area(*holes[h]));
    return c;
}

// The groups of entries covered by one hole, each as its sorted entries, with the hole's area.
std::map<std::vector<int32_t>, double> groups(const COVER& c) {
    std::map<int32_t, std::vector<int32_t>> by_hole;
    for (int32_t i = 0; i < static_cast<int32_t>(c.outer_of.size()); ++i)
        if (c.outer_of[static_cast<size_t>(i)] >= 0) by_hole[c.outer_of[static_cast<size_t>(i)]].push_back(i);
    std::map<std::vector<int32_t>, double> out;
    for (auto& [hole, entries] : by_hole)
        out[entries] = c.area_of.at(hole);
    return out;
}

struct MERGED {
    MERGEDHOLES holes;
    std::vector<const POLYGON*> list;
};

void run_merge(const SEEDEDOBSTACLES& obstacles, MERGED& merged) {
    std::vector<std::unique_ptr<POLYGON>> polygons;
    for (const POLYGON& p : obstacles.polygons)
        polygons.push_back(std::make_unique<POLYGON>(p));
    ASSERT_EQ(merge_polygons(polygons, obstacles.boxes, merged.holes), 1);
    for (int32_t h = 0; h < merged.holes.holes.count(); ++h)
        merged.list.push_back(merged.holes.holes[h]);
}

TEST(PolygonMerge, HolesCoverTheEntriesThatMergingInOrderGives) {
    // Sparse to crowded: from pairs and small clusters to one cluster over most of the area.
    struct CASE {
        int32_t count;
        int32_t side;
        unsigned seed;
    };
    const CASE cases[] = {
        {60, 2000000, 1}, {200, 2000000, 2}, {300, 1500000, 3}, {400, 1000000, 4}, {150, 400000, 5}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " obstacles over " << c.side);
        const SEEDEDOBSTACLES obstacles = seeded_obstacles(c.count, BOX(0, 0, c.side, c.side), c.seed);
        MERGED merged;
        run_merge(obstacles, merged);
        const ORDERMERGE reference = merge_in_entry_order(obstacles.polygons, obstacles.boxes);
        std::vector<const POLYGON*> reference_list;
        for (const auto& h : reference.holes)
            reference_list.push_back(h.get());

        const auto got = groups(cover(merged.list, merged.holes.hole_of));
        const auto want = groups(cover(reference_list, reference.hole_of));
        ASSERT_EQ(got.size(), want.size());
        for (const auto& [entries, hole_area] : want) {
            auto it = got.find(entries);
            ASSERT_NE(it, got.end()) << "a hole of " << entries.size() << " entries from " << entries[0];
            // Crossing points are rounded to whole units: a fraction of a unit along each edge.
            EXPECT_NEAR(it->second, hole_area, 2.0 * 16 * static_cast<double>(entries.size()) * 10000);
        }
        // Holes hold the entries in the order of their first entry.
        int32_t next = 0;
        for (int32_t h : merged.holes.hole_of)
            if (h >= 0) {
                EXPECT_LE(h, next);
                next = std::max(next, h + 1);
            }
        EXPECT_EQ(next, merged.holes.holes.count());
    }
}

TEST(PolygonMerge, EntriesWithoutPolygonsTakeNoPart) {
    std::vector<std::unique_ptr<POLYGON>> polygons;
    polygons.push_back(std::make_unique<POLYGON>(square(0, 0, 1000)));
    polygons.push_back(nullptr);
    polygons.push_back(std::make_unique<POLYGON>(square(500, 500, 1000)));
    polygons.push_back(std::make_unique<POLYGON>(square(5000, 5000, 1000)));
    // Boxes that meet decide which pairs are tried: these two overlap, but their boxes say not.
    polygons.push_back(std::make_unique<POLYGON>(square(5500, 5500, 1000)));
    const std::vector<BOX> boxes = {square(0, 0, 1000).bbox(), BOX(0, 0, 9000, 9000),
                                    square(500, 500, 1000).bbox(), BOX(5000, 5000, 5400, 5400),
                                    BOX(6000, 6000, 6500, 6500)};
    MERGEDHOLES out;
    ASSERT_EQ(merge_polygons(polygons, boxes, out), 1);
    EXPECT_EQ(out.hole_of, (std::vector<int32_t>{0, -1, 0, 1, 2}));
    ASSERT_EQ(out.holes.count(), 3);
    EXPECT_DOUBLE_EQ(area(*out.holes[0]), 1750000);
    for (const auto& p : polygons)
        EXPECT_EQ(p, nullptr);
}

TEST(PolygonMerge, InsideAndTouchingPairs) {
    struct CASE {
        const char* name;
        POLYGON first, second;
        std::vector<int32_t> hole_of;
        double first_hole_area;
    };
    const CASE cases[] = {
        {"second inside", square(0, 0, 3000), square(1000, 1000, 500), {0, 0}, 9e6},
        {"first inside", square(1000, 1000, 500), square(0, 0, 3000), {0, 0}, 9e6},
        {"identical", square(0, 0, 3000), square(0, 0, 3000), {0, 0}, 9e6},
        // Meeting only at a corner: the union is refused, the two stay apart.
        {"corner", square(0, 0, 1000), square(1000, 1000, 1000), {0, 1}, 1e6},
        {"side", square(0, 0, 1000), square(1000, 0, 1000), {0, 0}, 2e6},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<POLYGON>> polygons;
        polygons.push_back(std::make_unique<POLYGON>(c.first));
        polygons.push_back(std::make_unique<POLYGON>(c.second));
        MERGEDHOLES out;
        ASSERT_EQ(merge_polygons(polygons, {c.first.bbox(), c.second.bbox()}, out), 1);
        EXPECT_EQ(out.hole_of, c.hole_of);
        EXPECT_DOUBLE_EQ(std::fabs(area(*out.holes[0])), c.first_hole_area);
    }
}

TEST(PolygonMerge, StopsWhenAskedTo) {
    const SEEDEDOBSTACLES obstacles = seeded_obstacles(300, BOX(0, 0, 1000000, 1000000), 9);
    std::vector<std::unique_ptr<POLYGON>> polygons;
    for (const POLYGON& p : obstacles.polygons)
        polygons.push_back(std::make_unique<POLYGON>(p));
    int asked = 0;
    MERGEDHOLES out;
    EXPECT_EQ(merge_polygons(polygons, obstacles.boxes, out, [&] { return ++asked < 5; }), 0);
    EXPECT_EQ(asked, 5);
}

#if QUOR_HAVE_CLIPPER
TEST(PolygonMerge, AreaAgreesWithClipper) {
    // Clipper unites everything at once.
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        const SEEDEDOBSTACLES obstacles = seeded_obstacles(1500, BOX(0, 0, 4000000, 4000000), seed);
        MERGED merged;
        run_merge(obstacles, merged);
        double ours = 0;
        for (const auto& [hole, a] : cover(merged.list, merged.holes.hole_of).area_of)
            ours += a;
        ClipperLib::Clipper clipper;
        for (const POLYGON& p : obstacles.polygons) {
            ClipperLib::Path path;
            for (int32_t i = 0; i < p.count(); ++i)
                path.emplace_back(p.points()[i].x, p.points()[i].y);
            clipper.AddPath(path, ClipperLib::ptSubject, true);
        }
        // Outlines at the top of Clipper's tree: what lies in their holes is filled.
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        double theirs = 0;
        for (const ClipperLib::PolyNode* outline : tree.Childs)
            theirs += ClipperLib::Area(outline->Contour);
        EXPECT_NEAR(ours, theirs, 1e-6 * theirs);
    }
}
#endif

} // namespace
