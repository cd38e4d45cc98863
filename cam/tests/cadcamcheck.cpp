/*
 * Turns a CADCAM set and the board it came from into values a test can compare directly. Copper
 * comes down to counts of ink and missed pixels, taken from a raster or from the picture gerbv
 * draws. Drill hits and board holes both become the same map of diameter to positions, so plain
 * equality compares them. The board side reads the global copper store, so it describes whatever
 * design is loaded at the time of the call.
 */
#include "cam/tests/cadcamcheck.h"

#include <QImage>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/scanner.h"
#include "layout/copperstore.h"
#include "layout/padstyle.h"
#include "output/testdevices/rasterdvc.h"

TOOLRUN gerbv_png(const std::string& file, const std::string& png, int dpi) {
    const std::string d = std::to_string(dpi);
    return run_tool({"gerbv", "-x", "png", "-o", png, "-D", d, "-O", "0x0", "-W", "3x2", "-B", "0", "-b",
                     "#FFFFFF", "-f", "#000000FF", file},
                    std::filesystem::path(file).parent_path().string());
}

namespace {
// The test runs both ways, so copper only in a and copper only in b both count. A pixel is counted
// once even if both pictures hold it.
template <class A, class B> COMPARISON compare(int w, int h, A a, B b) {
    COMPARISON c;
    auto near = [&](auto& f, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (f(x + dx, y + dy)) return true;
        return false;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool in_a = a(x, y), in_b = b(x, y);
            if (!in_a && !in_b) continue;
            ++c.ink;
            if ((in_a && !near(b, x, y)) || (in_b && !near(a, x, y))) ++c.misses;
        }
    return c;
}
} // namespace

COMPARISON compare_copper(const RASTERDVC& board, const QImage& plot) {
    const int w = board.width(), h = board.height();
    // One pixel of ink and one miss is a loss of 100%, so pictures of different sizes fail a
    // tolerance test.
    if (plot.width() != w || plot.height() != h) return {1, 1};
    auto a = [&](int x, int y) { return board.at(x, y); };
    auto b = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        // Image rows count from the top and board rows from the bottom: with h = 1000, board row 0
        // is image row 999.
        return qGray(plot.pixel(x, h - 1 - y)) < 128;
    };
    return compare(w, h, a, b);
}

COMPARISON compare_copper(const RASTERDVC& first, const RASTERDVC& second) {
    auto a = [&](int x, int y) { return first.at(x, y); };
    auto b = [&](int x, int y) { return second.at(x, y); };
    return compare(first.width(), first.height(), a, b);
}

DRILLHITS drill_hits(const std::string& drill_file, const std::vector<std::string>& tool_info) {
    std::map<std::string, int32_t> sizes;
    for (const std::string& line : tool_info) {
        char token[64], size[64], span[64];
        if (std::sscanf(line.c_str(), "%63s %63s %63s", token, size, span) == 3 && token[0] == 'T' &&
            std::strcmp(span, "(0-15)") == 0) {
            const char* cursor = size;
            int32_t v = 0;
            if (scan_coord(cursor, v, 2540, 1)) sizes[token] = v;
        }
    }
    DRILLHITS out;
    // Hits under a tool with no known size are kept under -1, so they show up as a difference
    // instead of vanishing.
    int32_t tool = -1;
    for (const std::string& line : crlf_lines(drill_file)) {
        if (line.size() == 3 && line[0] == 'T') {
            auto it = sizes.find(line);
            tool = it == sizes.end() ? -1 : it->second;
        } else if (!line.empty() && line[0] == 'X') {
            int x = 0, y = 0;
            if (std::sscanf(line.c_str(), "X%dY%d", &x, &y) == 2) out[tool].insert({x, y});
        }
    }
    return out;
}

DRILLHITS board_holes() {
    DRILLHITS out;
    copper_store.for_each_pad([&](PADREC* p) {
        const PADSTYLE* s = p->style_object();
        // There are 2540000 length units to the inch, so dividing by 254 gives 0.0001 inch.
        if (s && s->has_hole()) out[s->hole].insert({p->x / 254, p->y / 254});
    });
    return out;
}

void leave_set_as_artifacts(const std::string& folder, const std::string& name) {
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file())
            write_file(artifact(name + "/" + e.path().filename().string()), read_file(e.path().string()));
}
