// The ratsnest of one large net: free-standing pads on a pitch (every pair a candidate, many of
// equal length), rebuilt from nothing. Peak memory is reported as the process's maximum
// resident size after the runs.

#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/benchrun.h"

#include "core/disjointset.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/layoutobject.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/ratsnest.h"
#include "layout/styletable.h"

namespace {

// A free pad: one pin of its own.
class FREEPAD : public LAYOUTOBJECT {
public:
    FREEPAD(POINT at, NET net) {
        pin_ = copper_store.alloc_pads(1);
        pin_->init(LAYER_TOP_COPPER, at.x, at.y, 0, 0);
        pin_->owner = this;
        pin_->net = net;
        extent = BOX(at.x - 1000, at.y - 1000, at.x + 1000, at.y + 1000);
    }
    ~FREEPAD() override { release_pins(pin_, 1); }
    int get_pins(PADREC*& first, int32_t& count) override {
        first = pin_;
        count = 1;
        return 1;
    }
    BOX& get_bounds(BOX& out, int) override { return out = extent; }
    int read_region(REGIONREADER&) override { return 0; }
    void write_region(REGIONWRITER&) override {}

private:
    PADREC* pin_;
};

// A net of n pads on a 50 th pitch, in rows of 100.
NET make_net(int n) {
    object_list.free_live();
    copper_store.clear();
    connection_list.clear();
    if (pad_styles.count() == 0) pad_styles.add_or_replace(new CPADSTYLE("C60", 152400, 76200));
    if (net_nc() == nullptr) create_reserved_nets(net_table);
    NET net = net_table.intern("GND");
    for (int i = 0; i < n; ++i)
        object_list.add(new FREEPAD({(i % 100) * 127000, (i / 100) * 127000}, net));
    return net;
}

void BM_RebuildNet(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    NET net = make_net(n);
    for (auto _ : state) {
        connection_list.clear();
        connection_list.rebuild_net(net, nullptr, nullptr);
        benchmark::DoNotOptimize(connection_list.count());
    }
    if (connection_list.count() != n - 1) state.SkipWithError("wrong number of connections");
    state.counters["connections"] = static_cast<double>(connection_list.count());
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
    object_list.free_live();
    copper_store.clear();
    connection_list.clear();
}
BENCHMARK(BM_RebuildNet)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The two ways of finding the pairs on pins alone (no copper store).
std::vector<RATSNESTPIN> grid_pins(int n) {
    std::vector<RATSNESTPIN> pins;
    for (int i = 0; i < n; ++i)
        pins.push_back({{(i % 100) * 127000, (i / 100) * 127000}, i});
    return pins;
}

void BM_PairsGrown(benchmark::State& state) {
    const auto pins = grid_pins(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DISJOINTSET sets(static_cast<int32_t>(pins.size()), 1);
        benchmark::DoNotOptimize(ratsnest_pairs_grown(pins, sets));
    }
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
}
BENCHMARK(BM_PairsGrown)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PairsSorted(benchmark::State& state) {
    const auto pins = grid_pins(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DISJOINTSET sets(static_cast<int32_t>(pins.size()), 1);
        benchmark::DoNotOptimize(ratsnest_pairs_sorted(pins, sets));
    }
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb());
}
BENCHMARK(BM_PairsSorted)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    run_benchmarks(argc, argv);
    return 0;
}
