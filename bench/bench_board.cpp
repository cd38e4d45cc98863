// The layout database at board scale, on the synthetic board (by default 2,000 components of
// 10 pads, 50,000 track segments, 2,000 vias over 10 by 8 inches): building it in memory,
// tracing its largest net, rebuilding the ratsnest, saving the layout file beside copying the
// same bytes, loading it, clearing the design, one undo and 100 undo snapshots of steps that
// each move one component. Every benchmark runs at 0.25x to 4x the default board (the argument
// is the factor in percent), so that the growth of each shows: bench/growth.py gives k of
// time ~ n^k. Peak memory is the process's maximum resident size after each stage (the stages
// run in this order).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/benchrun.h"
#include "bench/synthboard.h"
#include "core/memstream.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/designfile.h"
#include "layout/layoutfile.h"
#include "layout/objectlist.h"
#include "layout/undosnapshot.h"
#include "platform/filebeside.h"

namespace {

DESIGNDOC& doc() {
    static DESIGNDOC d;
    return d;
}

// The board of the benchmark's argument (percent of the default's components).
SYNTHBOARD build(const benchmark::State& state) {
    return build_synthetic_board(synthboard_scaled(static_cast<double>(state.range(0)) / 100.0));
}

std::string scratch_file(const char* name) {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/quor-bench-XXXXXX";
        std::string d = mkdtemp(tmpl);
        static std::string remove_at_exit = d;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(remove_at_exit, ignored);
        });
        return d;
    }();
    return dir + "/" + name;
}

// The board of the argument saved as a layout file (the design then holds it, ratsnest built).
std::string saved_board(benchmark::State& state) {
    build(state);
    connection_list.rebuild_all();
    const std::string path = scratch_file(("board" + std::to_string(state.range(0)) + ".LYT").c_str());
    doc().modified = 1;
    layout_save_file(doc(), path.c_str());
    if (doc().modified) state.SkipWithError("the save failed");
    return path;
}

void report(benchmark::State& state, const SYNTHBOARD& b) {
    state.counters["components"] = b.components;
    state.counters["pads"] = b.pads;
    state.counters["vias"] = b.vias;
    state.counters["segments"] = b.segments;
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
}

void BM_Build(benchmark::State& state) {
    SYNTHBOARD b;
    for (auto _ : state)
        b = build(state);
    report(state, b);
}
BENCHMARK(BM_Build)->Apply(growth_args)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TraceLargestNet(benchmark::State& state) {
    SYNTHBOARD b = build(state);
    int32_t pads = 0, tracks = 0;
    for (auto _ : state) {
        PTRARRAY found_pads, found_tracks;
        copper_store.trace_from_pad(b.largest_net_pin, found_pads, found_tracks);
        pads = found_pads.count();
        tracks = found_tracks.count();
    }
    if (pads != b.components) state.SkipWithError("the trace missed ground pins");
    state.counters["pads_found"] = pads;
    state.counters["tracks_found"] = tracks;
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
}
BENCHMARK(BM_TraceLargestNet)->Apply(growth_args)->Unit(benchmark::kMillisecond);

void BM_Ratsnest(benchmark::State& state) {
    build(state);
    for (auto _ : state) {
        connection_list.clear();
        connection_list.rebuild_all();
    }
    state.counters["connections"] = connection_list.count();
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
}
BENCHMARK(BM_Ratsnest)->Apply(growth_args)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Save(benchmark::State& state) {
    const std::string path = saved_board(state);
    for (auto _ : state) {
        doc().modified = 1;
        layout_save_file(doc(), path.c_str());
        if (doc().modified) state.SkipWithError("the save failed");
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
}
BENCHMARK(BM_Save)->Apply(growth_args)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the save is measured against: the same bytes from memory into a file, written beside
// it and put in its place as the save does.
void BM_CopyFileBytes(benchmark::State& state) {
    const std::string path = saved_board(state);
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string copy = scratch_file("copy.LYT");
    for (auto _ : state)
        if (!write_file_beside(copy, bytes.data(), bytes.size())) state.SkipWithError("the copy failed");
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_CopyFileBytes)->Apply(growth_args)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Load(benchmark::State& state) {
    const std::string path = saved_board(state);
    int32_t connections = 0;
    for (auto _ : state) {
        layout_open_file(doc(), path.c_str(), 0);
        connections = connection_list.count();
    }
    if (!doc().loaded_from_file) state.SkipWithError("the load failed");
    state.counters["connections"] = connections;
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
}
BENCHMARK(BM_Load)->Apply(growth_args)->Unit(benchmark::kMillisecond)->Iterations(5);

// The design clear of a board with its ratsnest (what a load, a close and every undo do first).
void BM_Clear(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        build(state);
        connection_list.rebuild_all();
        state.ResumeTiming();
        layout_clear(doc());
    }
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
}
BENCHMARK(BM_Clear)->Apply(growth_args)->Unit(benchmark::kMillisecond)->Iterations(3);

// One undo of a step that moved one component (the redo snapshot it takes included).
void BM_Undo(benchmark::State& state) {
    build(state);
    connection_list.rebuild_all();
    DESIGNDOC& d = doc();
    d.free_undo_lists();
    d.undo_depth = 20;
    for (auto _ : state) {
        state.PauseTiming();
        layout_undo_checkpoint(d, UNDO_BEGIN);
        object_list.head()->move_by(TRANSFORM{2540, 0, 0, 0});
        layout_undo_checkpoint(d, UNDO_COMMIT);
        d.command = CMD_UNDO;
        state.ResumeTiming();
        layout_undo_redo(d);
    }
    d.command = 0;
    d.free_undo_lists();
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
}
BENCHMARK(BM_Undo)->Apply(growth_args)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 steps, each a snapshot before moving one component and its commit.
void BM_UndoSnapshots(benchmark::State& state) {
    build(state);
    connection_list.rebuild_all();
    DESIGNDOC& d = doc();
    d.undo_depth = 100;
    int64_t own_bytes = 0;
    for (auto _ : state) {
        d.free_undo_lists();
        LAYOUTOBJECT* o = object_list.head();
        for (int step = 0; step < 100 && o != nullptr; ++step) {
            layout_undo_checkpoint(d, UNDO_BEGIN);
            o->move_by(TRANSFORM{2540, 0, 0, 0});
            layout_undo_checkpoint(d, UNDO_COMMIT);
            o = OBJECTLIST::next(o);
        }
    }
    for (DLISTLINK* n = d.undo_list.head(); n != nullptr; n = n->next)
        own_bytes += static_cast<UNDOSNAPSHOT*>(n)->size;
    state.counters["snapshot_bytes"] = static_cast<double>(own_bytes);
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
    d.free_undo_lists();
}
BENCHMARK(BM_UndoSnapshots)->Apply(growth_args)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    run_benchmarks(argc, argv);
    clear_synthetic_board();
    return 0;
}
