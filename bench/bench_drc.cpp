// The design rule check of the whole synthetic board (bench/synthboard.h: by default 2,000
// components of 10 pads, 50,000 track segments, 2,000 vias) with its real clearances (the SIGNAL
// strategy, 10 th) and a row of planted violations below the board: pairs of vias of two nets
// touching, one marker each. The board itself keeps every clearance, so the run must find
// exactly the planted markers. Every benchmark runs at 0.25x to 4x the default board (the
// argument is the factor in percent); bench/growth.py gives k of time ~ n^k. Peak memory is the
// process's maximum resident size after the run.

#include <algorithm>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/benchrun.h"
#include "bench/synthboard.h"
#include "core/units.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/nettable.h"
#include "routing/drccheck.h"
#include "routing/drcerrors.h"

namespace {

DESIGNDOC& doc() {
    static DESIGNDOC d;
    return d;
}

// Pairs of 40 th vias (the board's via style) of two nets, their copper touching, an inch apart
// in a row an inch below the board: one violation each, 20 at the default board and as many
// more as the board grows.
int32_t plant_violations(const SYNTHBOARDSPEC& spec, int32_t percent) {
    const int32_t pairs = std::max(5, 20 * percent / 100);
    const int32_t y = -spec.height / 2 - LENGTH_INCH;
    char name[32];
    for (int32_t i = 0; i < pairs; ++i) {
        const int32_t x = -spec.width / 2 + i * LENGTH_INCH;
        for (int k = 0; k < 2; ++k) {
            std::snprintf(name, sizeof name, "PLANTED%d_%d", i, k);
            PADREC* via = copper_store.alloc_pad();
            via->init(LAYER_TOP_COPPER, x + k * 40 * LENGTH_MIL, y, 0, 2);
            via->flags &= ~PAD_OWNED;
            via->layers = LAYERSET(LAYERSET_ALL_COPPER);
            via->net = net_table.intern(name);
            via->extent = via->extent_of(0);
        }
    }
    return pairs;
}

void BM_DrcRun(benchmark::State& state) {
    const int32_t percent = static_cast<int32_t>(state.range(0));
    const SYNTHBOARDSPEC spec = synthboard_scaled(percent / 100.0);
    const SYNTHBOARD board = build_synthetic_board(spec);
    const int32_t planted = plant_violations(spec, percent);
    int32_t markers = 0;
    for (auto _ : state) {
        drc_run(doc());
        markers = drc_errors().count();
    }
    if (markers != planted)
        state.SkipWithError(
            ("found " + std::to_string(markers) + " markers, planted " + std::to_string(planted)).c_str());
    state.counters["components"] = board.components;
    state.counters["segments"] = board.segments;
    state.counters["markers"] = markers;
    state.counters["planted"] = planted;
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
    drc_errors().clear();
    clear_synthetic_board();
}
void growth_args(benchmark::internal::Benchmark* b) {
    b->ArgName("percent");
    for (int percent : SYNTHBOARD_GROWTH)
        b->Arg(percent);
}
BENCHMARK(BM_DrcRun)->Apply(growth_args)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    run_benchmarks(argc, argv);
    return 0;
}
