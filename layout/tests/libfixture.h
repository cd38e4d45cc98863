#pragma once
// Small library files for the tests: blocks made by hand, new libraries, raw header edits.
// New libraries are laid out here byte by byte from the file format, not by the library
// manager's writer, which stands on a floor above the layout database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errortrap.h"
#include "core/uihooks.h"
#include "layout/library.h"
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

// An empty version-300 library file at path: the type text in 16 bytes, version 300, the two
// maxima, both counts 0, six reserved bytes, then zeroed prefix slots (8 bytes each) and a
// zeroed directory (32 bytes an entry).
inline void write_new_library(const std::string& path, const char* type, int16_t max_prefixes,
                              int16_t max_entries) {
    std::string file(32 + 8 * static_cast<size_t>(max_prefixes) + 32 * static_cast<size_t>(max_entries),
                     '\0');
    put_bytes(file, 0, type, std::min<size_t>(std::strlen(type), 16));
    put16(file, 16, 300);
    put16(file, 18, max_prefixes);
    put16(file, 20, max_entries);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ(std::fwrite(file.data(), 1, file.size(), f), file.size());
    std::fclose(f);
}

inline std::string new_library(const std::string& name, int16_t max_prefixes, int16_t max_entries,
                               const char* type = package_type) {
    std::string path = scratch_dir() + "/" + name;
    write_new_library(path, type, max_prefixes, max_entries);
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
