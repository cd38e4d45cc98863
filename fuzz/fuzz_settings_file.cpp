// The platform's settings file on arbitrary bytes: read, walked and written back, never a
// crash, a hang or a runaway recursion.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/winreg.h"

namespace {
// The directory is made once per process, on the first call, and each input overwrites the same
// file in it. An empty result means mkdtemp failed, and the run is then skipped.
const std::string& scratch_file() {
    static const std::string path = [] {
        char tmpl[] = "/tmp/fuzz-settings-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        if (dir == nullptr) return std::string();
        // Static because the exit handler captures nothing and runs long after this call. It is
        // constructed before the handler is registered, so the handler runs before it is
        // destroyed.
        static std::string folder = dir;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return folder + "/registry";
    }();
    return path;
}

// Keys at depth 0 to 7 have their subkeys opened; one at depth 8 only has its values listed, which
// bounds the recursion however deep the file nests.
void walk(HKEY key, int depth) {
    char name[256];
    for (DWORD i = 0; depth < 8 && RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
        HKEY sub = nullptr;
        if (RegOpenKeyEx(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        walk(sub, depth + 1);
        RegCloseKey(sub);
    }
    BYTE data[64];
    for (DWORD i = 0; i < 64; ++i) {
        // Both sizes are overwritten by the call, so they are set again on each pass. A value too
        // large for the buffers does not end the loop; only the end of the list or 64 values does.
        DWORD length = sizeof name, size = sizeof data;
        if (RegEnumValue(key, i, name, &length, nullptr, nullptr, data, &size) == ERROR_NO_MORE_ITEMS) break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = scratch_file();
    if (path.empty()) return 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    // The damaged-file notice goes nowhere; stderr comes back afterwards, so that the fuzzer's
    // own reports (a crash's above all) are still seen.
    std::fflush(stderr);
    const int saved_stderr = dup(STDERR_FILENO);
    if (std::FILE* null = std::fopen("/dev/null", "w")) {
        dup2(fileno(null), STDERR_FILENO);
        std::fclose(null);
    }
    set_registry_file(path.c_str());
    walk(HKEY_CURRENT_USER, 0);
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                       nullptr) == ERROR_SUCCESS) {
        const DWORD v = 1;
        RegSetValueEx(key, "Written", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
        RegCloseKey(key);
    }
    set_registry_file(nullptr);
    // Removed so that one input's leftover does not meet the next.
    std::remove((path + ".damaged").c_str());
    // Flushed while stderr still points at /dev/null, or buffered notices would come out on the
    // restored one.
    std::fflush(stderr);
    if (saved_stderr >= 0) {
        dup2(saved_stderr, STDERR_FILENO);
        close(saved_stderr);
    }
    return 0;
}
