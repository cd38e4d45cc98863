// The autorouter on two kinds of board, each routed once per benchmark run from a fresh board:
//
// - seeded boards (BM_AutorouteSeeded/<connections>): two-pin parts, through-hole and surface
//   mount mixed by a fixed seed, in slots of 400 by 300 th, their pins joined in pairs of nearby
//   parts into 50, 150 or 300 two-pin nets; the strategy "SIGNAL" routes 10 th tracks with 40 th
//   vias on top and bottom copper at 10 th clearances;
// - the signal nets of the synthetic board (BM_AutorouteSynthetic/<percent>: bench/synthboard.h,
//   its two-pin signal nets tagged and routed alone, at 1% and 25% of the default board).
//
// Counters per board: connections, routed (joined by copper after the run), completion in
// percent, the router's own routed count and how many of those are not joined by copper (0
// expected), vias, track length in inches, the design-check markers after the run (each listed on
// stderr with the routed segment beside it, counted by whether that segment runs to an off-grid
// end, a pad's centre or a fan-out stub, or lies on the grid) and the process's peak memory. A
// run stops at its first rip-up pass (the rip-up search finds nothing to move), so these figures
// are the baseline of the passes before it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/benchrun.h"
#include "bench/synthboard.h"
#include "core/propertytext.h"
#include "core/ptrarray.h"
#include "core/segment.h"
#include "core/units.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/designdoc.h"
#include "layout/libcache.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/rsmpadstyle.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "layout/track.h"
#include "routing/autoroute.h"
#include "routing/drccheck.h"
#include "routing/drcerrors.h"
#include "routing/drcmarker.h"

namespace {

constexpr int32_t TH = LENGTH_MIL;

DESIGNDOC& doc() {
    static DESIGNDOC d;
    return d;
}

enum : uint16_t { STYLE_PIN = 0, STYLE_SMD = 1, STYLE_VIA = 2 };

// Two pins 100 th apart (through-hole) or 60 th apart (surface mount).
PACKAGE* two_pin_package(const char* name, uint16_t style, int32_t spacing) {
    PTRARRAY graphics[PACKAGE_LAYER_LISTS];
    PTRARRAY rows, tracks;
    for (int k = 0; k < 2; ++k) {
        auto* row = new PINROW{};
        row->pad.init(LAYER_TOP_COPPER, k * spacing, 0, 0, style);
        row->pad.flags = 0;
        std::snprintf(row->name, sizeof row->name, "%d", k + 1);
        rows.insert(row, -1);
    }
    return new PACKAGE(name, {0, 0, 0, 0}, graphics, rows, tracks, PROPERTYTEXT(""));
}

void routing_styles() {
    clear_synthetic_board();
    create_reserved_nets(net_table);
    pad_styles.add_or_replace(new CPADSTYLE("PIN", 60 * TH, 30 * TH));
    pad_styles.add_or_replace(new RSMPADSTYLE("SMD", 30 * TH, 50 * TH));
    auto* via = new CPADSTYLE("VIA", 40 * TH, 20 * TH);
    via->set_type_code(STYLE_CVIA);
    pad_styles.add_or_replace(via);
    trace_styles.add_or_replace(new TRACESTYLE("T10", 10 * TH));
}

void signal_strategy() {
    STRATEGY* s = strategy_table.make("SIGNAL");
    std::snprintf(s->trace_style, sizeof s->trace_style, "T10");
    std::snprintf(s->via_style, sizeof s->via_style, "VIA");
}

// The seeded board of n two-pin nets: n parts in a square of slots in a random order, each pin
// paired with a free pin of another part among the next eight in slot order.
int32_t build_seeded_board(int32_t n, uint32_t seed) {
    routing_styles();
    trace_styles.add_or_replace(new TRACESTYLE("T8", 8 * TH));
    signal_strategy();
    PACKAGE* th = two_pin_package("TH2", STYLE_PIN, 100 * TH);
    PACKAGE* sm = two_pin_package("SM2", STYLE_SMD, 60 * TH);
    package_cache.add(th);
    package_cache.add(sm);
    std::mt19937 random(seed);
    const auto columns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int32_t slot_w = 400 * TH, slot_h = 300 * TH;
    const int32_t x0 = -columns * slot_w / 2, y0 = -((n + columns - 1) / columns) * slot_h / 2;
    std::vector<PADREC*> pins;
    char name[32];
    for (int32_t i = 0; i < n; ++i) {
        const bool smd = random() % 2 == 0;
        const int32_t c = i % columns, r = i / columns;
        // Parts sit anywhere in the middle of their slot, on the 10 th grid or off it.
        const int32_t jitter_x = static_cast<int32_t>(random() % 100) * TH;
        const int32_t jitter_y = static_cast<int32_t>(random() % 150) * TH;
        const TRANSFORM at{x0 + c * slot_w + 50 * TH + jitter_x, y0 + r * slot_h + 75 * TH + jitter_y, 0, 0};
        std::snprintf(name, sizeof name, "%s%d", smd ? "R" : "J", i + 1);
        auto* part =
            new COMPONENT(name, "", smd ? sm : th, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), at);
        object_list.add(part);
        pins.push_back(&part->pins[0]);
        pins.push_back(&part->pins[1]);
    }
    int32_t nets = 0;
    std::vector<char> used(pins.size(), 0);
    for (size_t i = 0; i < pins.size(); ++i) {
        if (used[i]) continue;
        std::vector<size_t> choices;
        for (size_t j = i + 1; j < pins.size() && j <= i + 8; ++j)
            if (!used[j] && pins[j]->owner != pins[i]->owner) choices.push_back(j);
        if (choices.empty()) continue;
        const size_t j = choices[random() % choices.size()];
        used[i] = used[j] = 1;
        std::snprintf(name, sizeof name, "S%d", nets + 1);
        NET net = net_table.intern(name);
        pins[i]->set_net(net);
        pins[j]->set_net(net);
        ++nets;
    }
    connection_list.rebuild_all();
    connection_list.clear_dirty();
    return nets;
}

// The synthetic board with its two-pin signal nets tagged: only those are routed.
int32_t build_synthetic_signals(int32_t percent) {
    build_synthetic_board(synthboard_scaled(percent / 100.0));
    STRATEGY* s = strategy_table.make("SIGNAL");
    std::snprintf(s->trace_style, sizeof s->trace_style, "T8");
    std::snprintf(s->via_style, sizeof s->via_style, "VIA");
    connection_list.rebuild_all();
    connection_list.clear_dirty();
    int32_t tagged = 0;
    for (int32_t i = 0; i < connection_list.count(); ++i) {
        CONNECTION* c = connection_list.at(i);
        if (c->is_gone() || c->end_a->net == nullptr || net_text(c->end_a->net)[0] != 'N') continue;
        c->tag();
        ++tagged;
    }
    return tagged;
}

struct FIGURES {
    int32_t connections = 0;
    int32_t joined = 0;
    int32_t counted = 0;
    int32_t counted_not_joined = 0;
    int32_t vias = 0;
    double inches = 0;
    int32_t markers = 0;
    // Markers whose routed track, where it passes closest, runs to an off-grid end (a pad's centre
    // or a fan-out stub), and those whose routed track lies on the grid there.
    int32_t markers_off_grid_end = 0;
    int32_t markers_on_grid = 0;
};

bool on_grid(POINT p) {
    const int32_t pitch = LENGTH_INCH / 100; // the routing area's corners lie on 100 th
    return p.x % pitch == 0 && p.y % pitch == 0;
}

// The autorouted segment closest to the point on a copper edge (its centre line within 6 th), as
// its two ends; false when none.
bool routed_segment_at(POINT p, SEGMENT& out) {
    int32_t best = 6 * TH + 1;
    for (int layer = 0; layer < 16; ++layer)
        copper_store.for_each_track(layer, [&](TRACK* t) {
            if (!(t->flags & TRACK_AUTOROUTED)) return;
            const POINT* v = t->vertices();
            for (int32_t i = 0; i < t->segments; ++i) {
                const SEGMENT s{v[i], v[i + 1]};
                const int32_t d = s.distance_to(p);
                if (d < best) {
                    best = d;
                    out = s;
                }
            }
        });
    return best <= 6 * TH;
}

// The connections of the run (every connection, or only those that were tagged).
std::vector<CONNECTION*> chosen(bool tagged_only) {
    std::vector<CONNECTION*> out;
    for (int32_t i = 0; i < connection_list.count(); ++i) {
        CONNECTION* c = connection_list.at(i);
        if (c->end_a == nullptr || c->end_b == nullptr) continue;
        if (tagged_only && c->kind() != CONNECTION_TAGGED) continue;
        if (!tagged_only && c->kind() != CONNECTION_OPEN) continue;
        out.push_back(c);
    }
    return out;
}

FIGURES measure(const std::vector<std::pair<PADREC*, PADREC*>>& ends) {
    FIGURES f;
    f.connections = static_cast<int32_t>(ends.size());
    for (const auto& [a, b] : ends)
        f.joined += copper_store.pads_connected(a, b) ? 1 : 0;
    f.counted = route_counters.routed;
    f.counted_not_joined = std::max(0, f.counted - f.joined);
    copper_store.for_each_pad([&](PADREC* p) { f.vias += !p->is_owned() && p->style == STYLE_VIA; });
    int64_t length = 0;
    for (int layer = 0; layer < 16; ++layer)
        copper_store.for_each_track(layer, [&](TRACK* t) { length += t->length(); });
    f.inches = static_cast<double>(length) / LENGTH_INCH;
    drc_run(doc());
    f.markers = drc_errors().count();
    // Each marker on stderr, so that it can be looked at and explained.
    for (int32_t i = 0; i < f.markers && !ends.empty(); ++i)
        if (const DRCMARKER* m = drc_errors().marker_at(i)) {
            SEGMENT s;
            const char* kind = "no routed track";
            if (routed_segment_at(m->end1, s) || routed_segment_at(m->end2, s)) {
                const bool off = !on_grid(s.a) || !on_grid(s.b);
                kind = off ? "routed segment to an off-grid end" : "routed segment on the grid";
                ++(off ? f.markers_off_grid_end : f.markers_on_grid);
            }
            std::fprintf(stderr,
                         "marker %s at (%.1f, %.1f) th: %.2f th of %.2f th, %s (%.1f, %.1f)-(%.1f, %.1f)\n",
                         m->name, m->midpoint().x / double(TH), m->midpoint().y / double(TH),
                         m->actual / double(TH), m->required / double(TH), kind, s.a.x / double(TH),
                         s.a.y / double(TH), s.b.x / double(TH), s.b.y / double(TH));
        }
    drc_errors().clear();
    return f;
}

void report(benchmark::State& state, const FIGURES& before, const FIGURES& f) {
    state.counters["connections"] = f.connections;
    state.counters["routed"] = f.joined;
    state.counters["completion_pct"] = f.connections > 0 ? 100.0 * f.joined / f.connections : 0.0;
    state.counters["router_counted"] = f.counted;
    state.counters["counted_not_joined"] = f.counted_not_joined;
    state.counters["vias"] = f.vias - before.vias;
    state.counters["track_in"] = f.inches - before.inches;
    state.counters["markers"] = f.markers;
    state.counters["markers_before"] = before.markers;
    state.counters["markers_off_grid_end"] = f.markers_off_grid_end;
    state.counters["markers_on_grid"] = f.markers_on_grid;
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
}

void route_board(benchmark::State& state, bool tagged_only, const std::function<void()>& build) {
    FIGURES before, after;
    for (auto _ : state) {
        state.PauseTiming();
        build();
        std::vector<std::pair<PADREC*, PADREC*>> ends;
        for (CONNECTION* c : chosen(tagged_only))
            ends.emplace_back(c->end_a, c->end_b);
        before = measure({});
        AUTOROUTEOPTIONS options;
        options.grid = 3; // 10 th
        options.connections = tagged_only ? 1 : 0;
        state.ResumeTiming();
        autoroute_run(doc(), options);
        state.PauseTiming();
        after = measure(ends);
        clear_synthetic_board();
        state.ResumeTiming();
    }
    report(state, before, after);
}

void BM_AutorouteSeeded(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    route_board(state, false, [&] { build_seeded_board(n, 20261231u + static_cast<uint32_t>(n)); });
}
BENCHMARK(BM_AutorouteSeeded)
    ->ArgName("connections")
    ->Arg(50)
    ->Arg(150)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_AutorouteSynthetic(benchmark::State& state) {
    const auto percent = static_cast<int32_t>(state.range(0));
    route_board(state, true, [&] { build_synthetic_signals(percent); });
}
BENCHMARK(BM_AutorouteSynthetic)
    ->ArgName("percent")
    ->Arg(1)
    ->Arg(25)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    run_benchmarks(argc, argv);
    return 0;
}
