// The polygon engine on random pairs: areas against Clipper's, and the indexed crossing search
// against the plain one, ring for ring.
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/polygon.h"
#include "routing/polyboolean.h"
#include "routing/tests/polyshapes.h"

#if QUOR_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace {

struct RINGS {
    POLYGONLIST list;
    ~RINGS() { list.delete_all(); }
};

// A pair of random shapes: stars of 3 to 40 corners, or (kind 1) rectangles on a coarse grid,
// whose edges meet along lines and at corners.
std::pair<POLYGON, POLYGON> random_pair(std::mt19937& rng, int kind) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    if (kind == 1) {
        auto grid_rect = [&] {
            const int x = pick(0, 8), y = pick(0, 8);
            return rectangle(x * 1000, y * 1000, pick(1, 6) * 1000, pick(1, 6) * 1000);
        };
        return {grid_rect(), grid_rect()};
    }
    const int32_t r1 = pick(2000, 200000), r2 = pick(2000, 200000);
    POLYGON a = star(0, 0, r1 / 4, r1, rng(), pick(3, 40));
    POLYGON b = star(pick(-r1 - r2, r1 + r2), pick(-r1 - r2, r1 + r2), r2 / 4, r2, rng(), pick(3, 40));
    if (pick(0, 1)) a = reversed(a);
    if (pick(0, 1)) b = reversed(b);
    return {std::move(a), std::move(b)};
}

#if QUOR_HAVE_CLIPPER
double ring_sum(const POLYGONLIST& rings) {
    double sum = 0;
    for (int32_t i = 0; i < rings.count(); ++i)
        sum += area(*rings[i]);
    return sum;
}

// What the engine says the area of the result is, from its code and rings.
double engine_area(const POLYGON& a, const POLYGON& b, int op, int code, const POLYGONLIST& rings) {
    const double sa = std::fabs(area(a)), sb = std::fabs(area(b));
    if (code == POLYGON_CROSSING) return ring_sum(rings);
    if (op == POLYGON_UNION)
        return code == POLYGON_DISJOINT ? sa + sb : code == POLYGON_SECOND_INSIDE ? sa : sb;
    return code == POLYGON_DISJOINT ? sa : code == POLYGON_SECOND_INSIDE ? sa - sb : 0;
}

std::string describe(const POLYGON& p) {
    std::ostringstream s;
    s << "{";
    for (int32_t i = 0; i < p.count(); ++i)
        s << "{" << p.points()[i].x << ", " << p.points()[i].y << "}, ";
    s << "}\n";
    return s.str();
}

ClipperLib::Path to_path(const POLYGON& p) {
    ClipperLib::Path path;
    for (int32_t i = 0; i < p.count(); ++i)
        path.emplace_back(p.points()[i].x, p.points()[i].y);
    return path;
}

double clipper_area(const POLYGON& a, const POLYGON& b, int op) {
    ClipperLib::Clipper clipper;
    clipper.AddPath(to_path(a), ClipperLib::ptSubject, true);
    clipper.AddPath(to_path(b), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    clipper.Execute(op == POLYGON_UNION ? ClipperLib::ctUnion : ClipperLib::ctDifference, result,
                    ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double sum = 0;
    for (const ClipperLib::Path& path : result)
        sum += ClipperLib::Area(path);
    return sum;
}

TEST(PolygonRandom, AreasAgreeWithClipper) {
    std::mt19937 rng(20240601);
    for (int kind = 0; kind < 2; ++kind)
        for (int i = 0; i < 1500; ++i) {
            auto [a, b] = random_pair(rng, kind);
            for (int op : {POLYGON_UNION, POLYGON_DIFFERENCE}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " pair " << i << " op " << op << "\n"
                                                << describe(a) << describe(b));
                RINGS rings;
                const int code = op == POLYGON_UNION ? polygon_union(a, b, rings.list, 1)
                                                     : polygon_difference(a, b, rings.list);
                // Shapes in general position always combine; rectangles are refused only when
                // they meet at nothing but a corner, and never answered wrongly.
                if (code == POLYGON_NO_RING || code == POLYGON_BAD_RING) {
                    BOX common = a.bbox();
                    common.intersect(b.bbox());
                    ASSERT_TRUE(kind == 1 && common.x1 == common.x2 && common.y1 == common.y2)
                        << "code " << code;
                    continue;
                }
                // Each crossing point is rounded to whole units.
                const double tolerance = perimeter(a) + perimeter(b);
                EXPECT_NEAR(engine_area(a, b, op, code, rings.list), clipper_area(a, b, op), tolerance)
                    << "code " << code;
            }
        }
}
#endif

// A pair whose outlines meet along lines and at shared corners and whose corners repeat: snapped
// to a coarse grid, the shapes may even touch themselves.
std::pair<POLYGON, POLYGON> snapped_pair(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto snap = [&](const POLYGON& p) {
        std::vector<POINT> v;
        for (int32_t i = 0; i < p.count(); ++i)
            v.push_back({p.points()[i].x / 500 * 500, p.points()[i].y / 500 * 500});
        return from_vector(v);
    };
    return {snap(star(0, 0, 500, 5000, rng(), pick(40, 120))),
            snap(star(pick(-3000, 3000), pick(-3000, 3000), 500, 5000, rng(), pick(40, 120)))};
}

TEST(PolygonRandom, IndexedSearchFindsWhatThePlainOneFinds) {
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        auto [a, b] = i % 3 == 2 ? snapped_pair(rng) : random_pair(rng, i % 2);
        if (i % 25 == 0) {
            // Long rings, where the index pays.
            a = star(0, 0, 50000, 100000, rng(), 400);
            b = star(30000, 0, 50000, 100000, rng(), 300);
        }
        for (int op : {POLYGON_UNION, POLYGON_DIFFERENCE, POLYGON_TEST}) {
            SCOPED_TRACE(testing::Message() << "pair " << i << " op " << op);
            RINGS plain, indexed;
            const int plain_code = polygon_boolean(a, b, op, plain.list, CROSSING_SEARCH::EVERY_PAIR);
            const int indexed_code = polygon_boolean(a, b, op, indexed.list, CROSSING_SEARCH::INDEXED);
            ASSERT_EQ(indexed_code, plain_code);
            ASSERT_EQ(indexed.list.count(), plain.list.count());
            for (int32_t k = 0; k < plain.list.count(); ++k)
                ASSERT_EQ(point_list(*indexed.list[k]), point_list(*plain.list[k]));
        }
    }
}

} // namespace
