// Reading the settings file: a file of many keys, each with one value, and a file of one key
// with many values, read from scratch (as at start-up, or after another program changed it).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/winreg.h"

namespace {

// n keys "Key000000".. under one parent, each holding one number; or one key holding n values.
std::string settings_file(int64_t n, bool values) {
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("quor-bench-settings-" + std::to_string(getpid()) + (values ? "-values" : "-keys")))
            .string();
    std::ofstream out(path, std::ios::binary);
    out << "QUOR REGISTRY 1\n";
    char line[96];
    if (values) out << "[HKEY_CURRENT_USER\\Software\\Bench\\Values]\n";
    for (int64_t i = 0; i < n; ++i) {
        if (values) {
            std::snprintf(line, sizeof line, "\"Value%06lld\"=dword:%08llx\n", static_cast<long long>(i),
                          static_cast<unsigned long long>(i));
        } else {
            std::snprintf(line, sizeof line,
                          "[HKEY_CURRENT_USER\\Software\\Bench\\Key%06lld]\n\"Count\"=dword:%08llx\n",
                          static_cast<long long>(i), static_cast<unsigned long long>(i));
        }
        out << line;
    }
    return path;
}

// One read of the whole file: naming the file again makes the store read it on the next access.
void read_settings(benchmark::State& state, bool values) {
    const std::string path = settings_file(state.range(0), values);
    const std::string last = values ? "Software\\Bench\\Values" : "Software\\Bench\\Key" + [&] {
        char name[24];
        std::snprintf(name, sizeof name, "%06lld", static_cast<long long>(state.range(0) - 1));
        return std::string(name);
    }();
    for (auto _ : state) {
        set_registry_file(path.c_str());
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, last.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            state.SkipWithError("the last key was not read");
            break;
        }
        RegCloseKey(key);
    }
    set_registry_file(nullptr);
    std::remove(path.c_str());
    state.counters["entries"] = static_cast<double>(state.range(0));
}

void BM_ReadSettingsKeys(benchmark::State& state) {
    read_settings(state, false);
}
BENCHMARK(BM_ReadSettingsKeys)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadSettingsValues(benchmark::State& state) {
    read_settings(state, true);
}
BENCHMARK(BM_ReadSettingsValues)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
