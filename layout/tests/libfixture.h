#pragma once
// Small library files for the tests: blocks made by hand, new libraries, raw header edits.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/errortrap.h"
#include "core/uihooks.h"
#include "layout/library.h"
#include "libman/libraryfiles.h"
#include "platform/tests/scratch.h"

inline const char* const package_type = "PACKAGE LIBRARY\x1A";

inline void put_bytes(std::string& file, size_t at, const void* data, size_t n) {
    file.replace(at, n, static_cast<const char*>(data), n);
}
inline void put16(std::string& file, size_t at, int16_t v) {
    put_bytes(file, at, &v, 2);
}
inline void put32(std::string& file, size_t at, int32_t v) {
    put_bytes(file, at, &v, 4);
}

// A version-300 block: length, property-text offset (0 without properties), the body, then
// the property text and its NUL.
inline LIBRARY::BLOCK make_block(const std::string& body, const std::string& properties = "") {
    std::string raw = std::string(8, '\0') + body;
    const int32_t at = properties.empty() ? 0 : static_cast<int32_t>(raw.size());
    if (at) raw += properties + '\0';
    const int32_t n = static_cast<int32_t>(raw.size());
    put_bytes(raw, 0, &n, 4);
    put_bytes(raw, 4, &at, 4);
    return LIBRARY::BLOCK(raw.begin(), raw.end());
}

inline std::string new_library(const std::string& name, int16_t max_prefixes, int16_t max_entries,
                               const char* type = package_type) {
    std::string path = scratch_dir() + "/" + name;
    LIBRARY lib;
    create_library(lib, path.c_str(), type, max_prefixes, max_entries);
    return path;
}

// The code raised by the work (0 when none was).
template <class WORK> int raised(WORK&& work) {
    return trap_run(std::forward<WORK>(work));
}

// The time stamps of a version-300 file's directory set to 0, for comparing whole files.
inline std::string without_stamps(std::string file) {
    const int16_t max_p = *reinterpret_cast<const int16_t*>(&file[18]);
    const int16_t used = *reinterpret_cast<const int16_t*>(&file[24]);
    for (int i = 0; i < used; ++i)
        put32(file, 32 + 8 * static_cast<size_t>(max_p) + 32 * static_cast<size_t>(i) + 24, 0);
    return file;
}

// Collects the splash window's status lines.
class SPLASHLOG : public UIHOOKS {
public:
    SPLASHLOG() : old_(set_ui_hooks(this)) {}
    ~SPLASHLOG() override { set_ui_hooks(old_); }
    void splash_status(const char* text) override { lines.emplace_back(text); }
    int count_starting(const char* start) const {
        int n = 0;
        for (const std::string& l : lines)
            n += l.rfind(start, 0) == 0;
        return n;
    }
    std::vector<std::string> lines;

private:
    UIHOOKS* old_;
};
