// The full CADCAM set of the synthetic board (by default 2,000 components of 10 pads, 50,000
// track segments, 2,000 vias): copper, silk, resist, paste and drill layers and the tool
// information file, as a ZIP archive and as loose files, at 0.25x to 4x the default board (the
// second argument is the factor in percent). The archive's size is reported. Beside them, the
// deflate (level 9, as the archive's) of the set's largest file alone: the archive's entries
// are deflated while the next are drawn, so the archive should cost no more than the loose
// files and that one deflate.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include <benchmark/benchmark.h>

#include "bench/benchrun.h"
#include "bench/synthboard.h"
#include "cam/cadcam.h"
#include "cam/camhooks.h"
#include "cam/outputeditor.h"

namespace {

class BENCHEDITOR : public OUTPUTEDITOR, public CAMHOOKS {
public:
    explicit BENCHEDITOR(int zip) : zip_(zip), old_(set_cam_hooks(this)) {}
    ~BENCHEDITOR() override { set_cam_hooks(old_); }
    bool edit_cadcam_settings(CADCAMSETTINGS& s) override {
        for (int& f : s.output.layers)
            f = 0;
        for (int layer : {0, 15, 16, 17, 18, 19, 20, 21, 29})
            s.output.layers[layer] = 1;
        s.generate_zip = zip_;
        return true;
    }

private:
    int zip_;
    CAMHOOKS* old_;
};

void BM_CadcamSet(benchmark::State& state) {
    build_synthetic_board(synthboard_scaled(static_cast<double>(state.range(1)) / 100.0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quor-bench-cadcam-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    BENCHEDITOR editor(static_cast<int>(state.range(0)));
    editor.set_name("synthetic.LYT");
    editor.cadcam_path = folder.string();
    for (auto _ : state)
        benchmark::DoNotOptimize(cadcam_output(editor));
    std::error_code ec;
    if (state.range(0))
        state.counters["zip_bytes"] =
            static_cast<double>(std::filesystem::file_size(folder / "synthetic - CADCAM.ZIP", ec));
    std::filesystem::remove_all(folder, ec);
    clear_synthetic_board();
}
void BM_DeflateLargestFile(benchmark::State& state) {
    build_synthetic_board(synthboard_scaled(static_cast<double>(state.range(0)) / 100.0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quor-bench-deflate-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        BENCHEDITOR editor(0);
        editor.set_name("synthetic.LYT");
        editor.cadcam_path = folder.string();
        cadcam_output(editor);
    }
    std::filesystem::path largest;
    for (const auto& f : std::filesystem::directory_iterator(folder))
        if (largest.empty() || f.file_size() > std::filesystem::file_size(largest)) largest = f.path();
    std::ifstream in(largest, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<unsigned char> out(compressBound(static_cast<uLong>(bytes.size())) + 64);
    uLong packed = 0;
    for (auto _ : state) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        z.next_in = bytes.data();
        z.avail_in = static_cast<uInt>(bytes.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("the deflate did not finish");
        packed = z.total_out;
        deflateEnd(&z);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["deflated_bytes"] = static_cast<double>(packed);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    clear_synthetic_board();
}
BENCHMARK(BM_DeflateLargestFile)->Apply(growth_args)->Unit(benchmark::kMillisecond)->Iterations(3);

void set_args(benchmark::internal::Benchmark* b) {
    b->ArgNames({"zip", "percent"});
    for (int zip : {1, 0})
        for (int percent : SYNTHBOARD_GROWTH)
            b->Args({zip, percent});
}
BENCHMARK(BM_CadcamSet)->Apply(set_args)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    run_benchmarks(argc, argv);
    return 0;
}
