// Zone generation on a board's obstacles, against Clipper doing the same.
//
// The board of the board-scale benchmarks as a zone, minus K seeded obstacles (round pads:
// 16-gons 1.524 mm across; track stubs: 12-corner stadiums 0.762 mm wide):
//   Generate/K        the zone's four steps on the obstacles (holes merged, reliefs, islands
//                     cut, connectivity), as a zone generation runs them on its job
//   Clipper/K         Clipper's union of the obstacles, the outer rings kept as merging keeps
//                     them, then the board minus those rings
// Counters: the copper area left (mm², equal up to the rounding of crossing points), the
// islands and the holes.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include "bench/benchrun.h"
#include "core/polygon.h"
#include "layout/obstacle.h"
#include "routing/tests/polyshapes.h"
#include "routing/zonejob.h"

namespace {

const BOX BOARD(-12700000, -10160000, 12700000, 10160000);
constexpr double UNITS_PER_MM2 = 1e10;

SEEDEDOBSTACLES obstacles_of(benchmark::State& state) {
    return seeded_obstacles(static_cast<int32_t>(state.range(0)), BOARD, 20240601);
}

void Generate(benchmark::State& state) {
    const SEEDEDOBSTACLES obstacles = obstacles_of(state);
    double copper = 0;
    int32_t islands = 0, holes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ZONEJOB job;
        job.outline = POLYGON::from_box(BOARD);
        for (const POLYGON& p : obstacles.polygons)
            job.obstacles.insert(new ZONEOBSTACLE(p), -1);
        state.ResumeTiming();
        generate_zone_job(job, nullptr);
        state.PauseTiming();
        copper = 0;
        holes = 0;
        islands = job.islands.count();
        for (int32_t i = 0; i < job.islands.count(); ++i) {
            copper += std::abs(area(job.islands[i]->outline));
            for (int32_t h = 0; h < job.islands[i]->holes.count(); ++h)
                copper -= std::abs(area(*job.islands[i]->holes[h]));
            holes += job.islands[i]->holes.count();
        }
        state.ResumeTiming();
    }
    state.counters["copper_mm2"] = copper / UNITS_PER_MM2;
    state.counters["islands"] = islands;
    state.counters["holes"] = holes;
}

ClipperLib::Path path_of(const POLYGON& p) {
    ClipperLib::Path path;
    for (int32_t i = 0; i < p.count(); ++i)
        path.emplace_back(p.points()[i].x, p.points()[i].y);
    return path;
}

void Clipper(benchmark::State& state) {
    const SEEDEDOBSTACLES obstacles = obstacles_of(state);
    double copper = 0;
    size_t outlines = 0;
    for (auto _ : state) {
        ClipperLib::Clipper merge;
        for (const POLYGON& p : obstacles.polygons)
            merge.AddPath(path_of(p), ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        merge.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        ClipperLib::Paths holes;
        for (const ClipperLib::PolyNode* node : tree.Childs)
            holes.push_back(node->Contour);
        ClipperLib::Clipper cut;
        cut.AddPath(path_of(POLYGON::from_box(BOARD)), ClipperLib::ptSubject, true);
        cut.AddPaths(holes, ClipperLib::ptClip, true);
        ClipperLib::Paths left;
        cut.Execute(ClipperLib::ctDifference, left, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        copper = 0;
        for (const ClipperLib::Path& p : left)
            copper += ClipperLib::Area(p);
        outlines = holes.size();
    }
    state.counters["copper_mm2"] = copper / UNITS_PER_MM2;
    state.counters["holes"] = static_cast<double>(outlines);
}

void obstacle_counts(benchmark::internal::Benchmark* b) {
    for (int k : {100, 1000, 5000, 20000})
        b->Arg(k);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(Generate)->Apply(obstacle_counts);
BENCHMARK(Clipper)->Apply(obstacle_counts);

} // namespace

int main(int argc, char** argv) {
    run_benchmarks(argc, argv);
    return 0;
}
