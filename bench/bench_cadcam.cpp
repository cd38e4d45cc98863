// The full CADCAM set (copper, silk, resist, paste and drill layers, the tool information file,
// as a ZIP archive) of a board held in memory: rows of two-pin parts of through-hole and
// surface-mount pads joined by tracks on the top and bottom copper through a via each. The
// argument is the number of parts (two pads, two tracks and a via each).
#include <clocale>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/rsmpadstyle.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "output/cadcam.h"
#include "output/outputeditor.h"

namespace {

constexpr int32_t THOU = 2540;

class BENCHEDITOR : public OUTPUTEDITOR {
public:
    bool edit_cadcam_settings(CADCAMSETTINGS& s) override {
        for (int& f : s.output.layers)
            f = 0;
        for (int layer : {0, 15, 16, 17, 18, 19, 20, 21, 29})
            s.output.layers[layer] = 1;
        s.generate_zip = 1;
        return true;
    }
};

PADREC* pad(POINT at, uint16_t style, LAYERSET layers) {
    PADREC* p = copper_store.alloc_pad();
    p->init(LAYER_TOP_COPPER, at.x, at.y, 0, style);
    p->flags &= ~PAD_OWNED;
    p->layers = layers;
    p->extent = p->extent_of(0);
    return p;
}

void track(int layer, POINT a, POINT b) {
    const POINT points[2] = {a, b};
    TRACK* t = copper_store.alloc_track(layer, 0, 1, points);
    t->extent = t->extent_of();
}

// Parts on a 200 by 150 th pitch in rows of 50.
void make_board(int parts) {
    object_list.free_live();
    copper_store.clear();
    connection_list.clear();
    pad_styles.clear();
    trace_styles.clear();
    pad_styles.add_or_replace(new CPADSTYLE("C60", 60 * THOU, 30 * THOU));
    pad_styles.add_or_replace(new RSMPADSTYLE("SMD", 40 * THOU, 60 * THOU));
    auto* via = new CPADSTYLE("V40", 40 * THOU, 20 * THOU);
    via->set_type_code(STYLE_CVIA);
    pad_styles.add_or_replace(via);
    trace_styles.add_or_replace(new TRACESTYLE("T10", 10 * THOU));
    if (net_nc() == nullptr) create_reserved_nets(net_table);
    for (int i = 0; i < parts; ++i) {
        const POINT a{(i % 50) * 200 * THOU, (i / 50) * 150 * THOU};
        const POINT b{a.x + 100 * THOU, a.y};
        const POINT v{a.x + 50 * THOU, a.y + 75 * THOU};
        pad(a, 0, LAYERSET_ALL_COPPER);
        pad(b, 1, LAYERSET(static_cast<uint32_t>(LAYER_TOP_COPPER)));
        pad(v, 2, LAYERSET_ALL_COPPER);
        track(LAYER_TOP_COPPER, b, v);
        track(LAYER_BOTTOM_COPPER, v, a);
    }
}

void BM_CadcamSet(benchmark::State& state) {
    std::setlocale(LC_ALL, "C");
    make_board(static_cast<int>(state.range(0)));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quor-bench-cadcam-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    BENCHEDITOR editor;
    editor.set_name("bench.LYT");
    editor.cadcam_path = folder.string();
    for (auto _ : state)
        benchmark::DoNotOptimize(cadcam_output(editor));
    std::error_code ec;
    state.counters["zip_bytes"] =
        static_cast<double>(std::filesystem::file_size(folder / "bench - CADCAM.ZIP", ec));
    std::filesystem::remove_all(folder, ec);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CadcamSet)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
