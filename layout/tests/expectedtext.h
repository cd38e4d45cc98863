#pragma once
// Reviewed expected files of the tests (FOLDER/tests/data): reading one, a stream's text, and the
// first line at which a text differs from the expected one, for a readable failure.
#include <fstream>
#include <sstream>
#include <string>

#include "core/memstream.h"

inline std::string data_file(const char* name) {
    std::ifstream in(std::string(QUOR_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string text_of(MEMSTREAM& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), static_cast<size_t>(s.size()));
}

// The first line at which two texts differ, for a readable failure.
inline std::string first_line_difference(const std::string& expected, const std::string& got) {
    std::istringstream a(expected), b(got);
    std::string x, y;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(a, x));
        const bool more_b = static_cast<bool>(std::getline(b, y));
        if (!more_a && !more_b) return "none";
        if (!more_a || !more_b || x != y)
            return "line " + std::to_string(line) + ": expected [" + (more_a ? x : "") + "] got [" +
                   (more_b ? y : "") + "]";
    }
}
