/*
 * Keeps a picture as one byte per pixel and supplies the pixel, thin-line and wide-line callbacks
 * through which the base device draws. The callbacks reduce a colour to set or clear and go on to
 * the plotting methods, which write through put, where clipping to the raster happens. The text
 * and PBM outputs read the pixels back through at and turn the rows so that the top one comes
 * first.
 */
#include "output/testdevices/rasterdvc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/linestepper.h"

namespace {

// The cast holds because these callbacks are installed solely by the RASTERDVC constructor.
RASTERDVC& self(DVC& d) {
    return static_cast<RASTERDVC&>(d);
}

bool ink(int32_t colour) {
    // Flag bits above the low 24 are masked off, so colour 0 with flags still clears.
    return (colour & 0xFFFFFF) != 0;
}

void raster_pixel(DVC& d, POINT p, int32_t colour) {
    self(d).put(p.x, p.y, ink(colour));
}

void raster_thin(DVC& d, const SEGMENT& s, int32_t colour) {
    self(d).plot_line(s, ink(colour));
}

void raster_wide(DVC& d, const SEGMENT& s, int32_t wx, int32_t wy, int32_t colour) {
    self(d).plot_wide(s, wx, wy, ink(colour));
}

} // namespace

// Sizes below 1 become 1. bits_ is sized from the clamped members, which works because width_ and
// height_ are declared before it.
RASTERDVC::RASTERDVC(int32_t width, int32_t height, int32_t units_per_pixel, bool y_down, bool with_pixel)
    : DVC(with_pixel ? raster_pixel : nullptr, raster_thin, raster_wide, 2540000), width_(std::max(1, width)),
      height_(std::max(1, height)), y_down_(y_down),
      bits_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {
    set_resolution(2540000, 2540000, 0, y_down ? 0 : 1, 0);
    set_rotation(1, 1, std::max(1, units_per_pixel), 0, 0);
    // The page box names the last pixel, not one past it.
    page_box = BOX::raw(0, 0, width_ - 1, height_ - 1);
    centre = {0, 0};
    if (y_down) centre = {0, height_ - 1};
}

bool RASTERDVC::at(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return bits_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] != 0;
}

void RASTERDVC::put(int32_t x, int32_t y, bool on) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    bits_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = on ? 1 : 0;
}

int32_t RASTERDVC::count() const {
    // Counting ones is enough, as put stores nothing but 0 and 1.
    return static_cast<int32_t>(std::count(bits_.begin(), bits_.end(), 1));
}

BOX RASTERDVC::extent() const {
    BOX b;
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x)
            if (at(x, y)) b.extend({x, y});
    return b;
}

void RASTERDVC::erase() {
    std::fill(bits_.begin(), bits_.end(), 0);
}

std::string RASTERDVC::ascii() const {
    std::string out;
    for (int32_t r = 0; r < height_; ++r) {
        // With y upward and a height of 3, output rows 0, 1, 2 show y = 2, 1, 0.
        const int32_t y = y_down_ ? r : height_ - 1 - r;
        for (int32_t x = 0; x < width_; ++x)
            out += at(x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

int RASTERDVC::write_pbm(const std::string& file) const {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (f == nullptr) return 0;
    std::fprintf(f, "P1\n%d %d\n", width_, height_);
    for (int32_t r = 0; r < height_; ++r) {
        const int32_t y = y_down_ ? r : height_ - 1 - r;
        for (int32_t x = 0; x < width_; ++x)
            std::fputs(at(x, y) ? "1 " : "0 ", f);
        std::fputc('\n', f);
    }
    // Buffered output may fail as late as the close, so its result decides the answer.
    return std::fclose(f) == 0 ? 1 : 0;
}

void RASTERDVC::plot_line(const SEGMENT& s, bool on) {
    LINESTEPPER st;
    st.start(s);
    // The start pixel is set before stepping, so even a segment of no length leaves one pixel.
    put(st.x, st.y, on);
    for (;;) {
        st.step();
        if (!st.active) break;
        put(st.x, st.y, on);
    }
}

void RASTERDVC::plot_wide(const SEGMENT& s, int32_t wx, int32_t wy, bool on) {
    if (wx <= 1 && wy <= 1) {
        plot_line(s, on);
        return;
    }
    // Every pixel whose centre lies within half the width of the segment (scaled to a circle
    // when the two widths differ).
    const double rx = std::max(0.5, wx / 2.0), ry = std::max(0.5, wy / 2.0);
    // 64-bit bounds cannot overflow near the limits of int32_t; the loops clip them to the raster.
    const int64_t x1 = std::min(s.a.x, s.b.x) - static_cast<int64_t>(rx) - 1;
    const int64_t x2 = std::max(s.a.x, s.b.x) + static_cast<int64_t>(rx) + 1;
    const int64_t y1 = std::min(s.a.y, s.b.y) - static_cast<int64_t>(ry) - 1;
    const int64_t y2 = std::max(s.a.y, s.b.y) + static_cast<int64_t>(ry) + 1;
    const double ax = s.a.x / rx, ay = s.a.y / ry, bx = s.b.x / rx, by = s.b.y / ry;
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    for (int64_t y = std::max<int64_t>(y1, 0); y <= std::min<int64_t>(y2, height_ - 1); ++y)
        for (int64_t x = std::max<int64_t>(x1, 0); x <= std::min<int64_t>(x2, width_ - 1); ++x) {
            const double px = x / rx, py = y / ry;
            double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
            // Clamping t to the segment makes the ends round, and a segment of no length becomes a
            // filled ellipse. From (10, 10) to (20, 10) with widths of 4, pixel (15, 12) is at
            // distance 1 and is set, while (15, 13) is at 1.5 and is not.
            t = std::clamp(t, 0.0, 1.0);
            const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
            if (ex * ex + ey * ey <= 1.0) put(static_cast<int32_t>(x), static_cast<int32_t>(y), on);
        }
}
