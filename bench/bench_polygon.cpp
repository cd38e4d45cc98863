// The polygon engine of zones on a board's obstacles, against Clipper doing the same.
//
// K seeded obstacles (round pads: 16-gons 1.524 mm across; track stubs: 12-corner stadiums
// 0.762 mm wide), at random over the 10 by 8 inch board of the board-scale benchmarks:
//   Merge/K          the obstacles merged into holes (merge_polygons: outer rings, holes filled)
//   BoardMinus/K     merged, then the holes cut out of the board one by one as a zone cuts them
//                    (each hole against each island: polygon_difference)
//   ClipperMerge/K   Clipper's union of all of them, the outer rings kept
//   ClipperBoardMinus/K  the board minus those outer rings
// Counters: the copper area left (mm², to compare with Clipper's) and the holes made. The
// zone generation benchmark builds on these obstacles (seeded_obstacles).
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include "bench/benchrun.h"
#include "core/polygon.h"
#include "routing/polyboolean.h"
#include "routing/polymerge.h"
#include "routing/tests/polyshapes.h"

namespace {

const BOX BOARD(-12700000, -10160000, 12700000, 10160000);
constexpr double UNITS_PER_MM2 = 1e10;

SEEDEDOBSTACLES obstacles_of(benchmark::State& state) {
    return seeded_obstacles(static_cast<int32_t>(state.range(0)), BOARD, 20240601);
}

// One timed merge (making the polygons it takes over is not timed).
void merge_timed(benchmark::State& state, const SEEDEDOBSTACLES& obstacles, MERGEDHOLES& merged) {
    state.PauseTiming();
    std::vector<std::unique_ptr<POLYGON>> polygons;
    for (const POLYGON& p : obstacles.polygons)
        polygons.push_back(std::make_unique<POLYGON>(p));
    state.ResumeTiming();
    merge_polygons(polygons, obstacles.boxes, merged);
}

// The islands left of the board after cutting each hole, as a zone cuts them: a hole whose
// first point lies in another hole goes; a hole inside an island is kept apart (it becomes
// one of its holes), one that cuts an island replaces it by the pieces.
double board_minus(const POLYGONLIST& all_holes, int32_t& kept) {
    std::vector<const POLYGON*> by_x;
    for (int32_t h = 0; h < all_holes.count(); ++h)
        by_x.push_back(all_holes[h]);
    std::sort(by_x.begin(), by_x.end(),
              [](const POLYGON* a, const POLYGON* b) { return a->bbox().x1 < b->bbox().x1; });
    std::vector<const POLYGON*> holes;
    for (int32_t h = 0; h < all_holes.count(); ++h) {
        const POINT first = all_holes[h]->points()[0];
        bool inside = false;
        for (size_t k = 0; k < by_x.size() && by_x[k]->bbox().x1 <= first.x && !inside; ++k)
            inside = by_x[k] != all_holes[h] && by_x[k]->bbox().contains(first) && by_x[k]->contains(first);
        if (!inside) holes.push_back(all_holes[h]);
    }
    POLYGONLIST islands;
    islands.insert(new POLYGON(POLYGON::from_box(BOARD)), -1);
    double inside = 0;
    kept = 0;
    for (const POLYGON* each : holes) {
        const POLYGON& hole = *each;
        for (int32_t i = 0; i < islands.count(); ++i) {
            if (!islands[i]->bbox().overlaps(hole.bbox())) continue;
            POLYGONLIST pieces;
            const int code = polygon_difference(*islands[i], hole, pieces);
            if (code == POLYGON_SECOND_INSIDE) {
                inside += std::abs(area(hole));
                ++kept;
                break;
            }
            if (code == POLYGON_FIRST_INSIDE || code == POLYGON_CROSSING) {
                delete static_cast<POLYGON*>(islands.remove_at(i));
                for (int32_t k = 0; k < pieces.count(); ++k)
                    islands.insert(pieces[k], i + k);
                i += pieces.count() - 1;
                break;
            }
            pieces.delete_all();
        }
    }
    double left = 0;
    for (int32_t i = 0; i < islands.count(); ++i)
        left += area(*islands[i]);
    islands.delete_all();
    return left - inside;
}

void Merge(benchmark::State& state) {
    const SEEDEDOBSTACLES obstacles = obstacles_of(state);
    int32_t holes = 0, unions = 0, failed = 0;
    for (auto _ : state) {
        MERGEDHOLES merged;
        merge_timed(state, obstacles, merged);
        holes = merged.holes.count();
        unions = merged.unions;
        failed = merged.failed;
    }
    state.counters["holes"] = holes;
    state.counters["unions"] = unions;
    // Pairs that meet only at a point, whose union closes at the wrong node.
    state.counters["failed"] = failed;
}

void BoardMinus(benchmark::State& state) {
    const SEEDEDOBSTACLES obstacles = obstacles_of(state);
    double left = 0;
    int32_t kept = 0;
    for (auto _ : state) {
        MERGEDHOLES merged;
        merge_timed(state, obstacles, merged);
        left = board_minus(merged.holes, kept);
    }
    state.counters["copper_mm2"] = left / UNITS_PER_MM2;
    state.counters["holes"] = kept;
}

ClipperLib::Path path_of(const POLYGON& p) {
    ClipperLib::Path path;
    for (int32_t i = 0; i < p.count(); ++i)
        path.emplace_back(p.points()[i].x, p.points()[i].y);
    return path;
}

// Clipper's union of the obstacles, only the outlines at the top of its tree (what lies in
// their holes is filled, as merging fills them).
ClipperLib::Paths clipper_outlines(const SEEDEDOBSTACLES& obstacles) {
    ClipperLib::Clipper clipper;
    for (const POLYGON& p : obstacles.polygons)
        clipper.AddPath(path_of(p), ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::Paths outlines;
    for (const ClipperLib::PolyNode* node : tree.Childs)
        outlines.push_back(node->Contour);
    return outlines;
}

void ClipperMerge(benchmark::State& state) {
    const SEEDEDOBSTACLES obstacles = obstacles_of(state);
    size_t holes = 0;
    for (auto _ : state)
        holes = clipper_outlines(obstacles).size();
    state.counters["holes"] = static_cast<double>(holes);
}

void ClipperBoardMinus(benchmark::State& state) {
    const SEEDEDOBSTACLES obstacles = obstacles_of(state);
    double left = 0;
    size_t outlines = 0;
    for (auto _ : state) {
        const ClipperLib::Paths holes = clipper_outlines(obstacles);
        ClipperLib::Clipper clipper;
        clipper.AddPath(path_of(POLYGON::from_box(BOARD)), ClipperLib::ptSubject, true);
        clipper.AddPaths(holes, ClipperLib::ptClip, true);
        ClipperLib::Paths copper;
        clipper.Execute(ClipperLib::ctDifference, copper, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        left = 0;
        for (const ClipperLib::Path& p : copper)
            left += ClipperLib::Area(p);
        outlines = holes.size();
    }
    state.counters["copper_mm2"] = left / UNITS_PER_MM2;
    state.counters["holes"] = static_cast<double>(outlines);
}

// One union of two long outlines, with and without the indexed crossing search.
void LongRings(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const POLYGON a = star(0, 0, 4990000, 5000000, 1, n), b = star(3000000, 0, 4990000, 5000000, 2, n);
    const CROSSING_SEARCH search = state.range(1) ? CROSSING_SEARCH::INDEXED : CROSSING_SEARCH::EVERY_PAIR;
    int code = 0;
    for (auto _ : state) {
        POLYGONLIST rings;
        code = polygon_boolean(a, b, POLYGON_UNION, rings, search);
        rings.delete_all();
    }
    state.counters["code"] = code;
}

void obstacle_counts(benchmark::internal::Benchmark* b) {
    for (int k : {100, 1000, 5000, 20000})
        b->Arg(k);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(Merge)->Apply(obstacle_counts);
BENCHMARK(ClipperMerge)->Apply(obstacle_counts);
BENCHMARK(BoardMinus)->Apply(obstacle_counts);
BENCHMARK(ClipperBoardMinus)->Apply(obstacle_counts);
BENCHMARK(LongRings)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    run_benchmarks(argc, argv);
    return 0;
}
