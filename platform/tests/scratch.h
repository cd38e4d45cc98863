#pragma once
// A private scratch folder for one test process: the per-user folders (XDG runtime, config,
// cache and state) point into it, so tests never touch the home folder and never see each other's files.
// It is removed when the process that made it ends.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

inline const std::string& scratch_dir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/quor-test-XXXXXX";
        std::string d = mkdtemp(tmpl);
        setenv("XDG_RUNTIME_DIR", (d + "/run").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (d + "/cache").c_str(), 1);
        setenv("XDG_STATE_HOME", (d + "/state").c_str(), 1);
        static const pid_t owner = getpid();
        static std::string remove_at_exit = d;
        std::atexit([] {
            if (getpid() == owner) {
                std::error_code ignored;
                std::filesystem::remove_all(remove_at_exit, ignored);
            }
        });
        return d;
    }();
    return dir;
}

// A fresh folder inside the scratch folder.
inline std::string scratch_subdir(const std::string& name) {
    std::string d = scratch_dir() + "/" + name;
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
