#pragma once
// Shapes and measures for the polygon engine's tests.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "core/polygon.h"

inline POLYGON from_points(std::initializer_list<POINT> points) {
    return POLYGON::from_points(points.begin(), static_cast<int32_t>(points.size()));
}

inline POLYGON from_vector(const std::vector<POINT>& points) {
    return POLYGON::from_points(points.data(), static_cast<int32_t>(points.size()));
}

// Anticlockwise from the lower left corner.
inline POLYGON rectangle(int32_t x, int32_t y, int32_t w, int32_t h) {
    return from_points({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

inline POLYGON square(int32_t x, int32_t y, int32_t size) {
    return rectangle(x, y, size, size);
}

inline POLYGON triangle(POINT a, POINT b, POINT c) {
    return from_points({a, b, c});
}

inline std::vector<POINT> point_list(const POLYGON& p) {
    return std::vector<POINT>(p.points(), p.points() + p.count());
}

inline POLYGON reversed(const POLYGON& p) {
    std::vector<POINT> v = point_list(p);
    std::reverse(v.begin(), v.end());
    return from_vector(v);
}

// The points in a fixed order, to compare rings that may start anywhere.
inline std::vector<std::pair<int32_t, int32_t>> point_set(const POLYGON& p) {
    std::vector<std::pair<int32_t, int32_t>> v;
    for (int32_t i = 0; i < p.count(); ++i)
        v.emplace_back(p.points()[i].x, p.points()[i].y);
    std::sort(v.begin(), v.end());
    return v;
}

// Signed: positive anticlockwise.
inline double area(const POLYGON& p) {
    double sum = 0;
    for (int32_t i = 0; i < p.count(); ++i) {
        const POINT& u = p.points()[i];
        const POINT& v = p.at(i + 1);
        sum += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return sum / 2;
}

inline double perimeter(const POLYGON& p) {
    double sum = 0;
    for (int32_t i = 0; i < p.count(); ++i) {
        const POINT& u = p.points()[i];
        const POINT& v = p.at(i + 1);
        sum += std::hypot(static_cast<double>(v.x) - u.x, static_cast<double>(v.y) - u.y);
    }
    return sum;
}

// A regular polygon of n corners around (cx, cy), corners at radius r, the first at angle
// phase (radians), anticlockwise.
inline POLYGON regular(int32_t cx, int32_t cy, double r, int n, double phase = 0) {
    std::vector<POINT> v;
    for (int i = 0; i < n; ++i) {
        const double t = phase + 2 * std::numbers::pi * i / n;
        v.push_back({cx + static_cast<int32_t>(std::lround(r * std::cos(t))),
                     cy + static_cast<int32_t>(std::lround(r * std::sin(t)))});
    }
    return from_vector(v);
}

inline POLYGON octagon(int32_t cx, int32_t cy, int32_t r) {
    return regular(cx, cy, r, 8, std::numbers::pi / 8);
}

// A simple polygon of n corners around (cx, cy), each at a random radius between rmin and rmax
// (a star: every corner sees the centre, so no two edges cross).
inline POLYGON star(int32_t cx, int32_t cy, int32_t rmin, int32_t rmax, unsigned seed, int n = 24) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> radius(rmin, rmax);
    std::vector<POINT> v;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        const double r = radius(rng);
        v.push_back({cx + static_cast<int32_t>(std::lround(r * std::cos(t))),
                     cy + static_cast<int32_t>(std::lround(r * std::sin(t)))});
    }
    return from_vector(v);
}

// A stadium of width w round the segment from p to q: each end a half circle of six corners.
inline POLYGON stadium(POINT p, POINT q, double w) {
    const double angle = std::atan2(static_cast<double>(q.y) - p.y, static_cast<double>(q.x) - p.x);
    std::vector<POINT> v;
    auto half = [&](POINT centre, double from) {
        for (int k = 0; k < 6; ++k) {
            const double t = from + std::numbers::pi * k / 5;
            v.push_back({centre.x + static_cast<int32_t>(std::lround(w / 2 * std::cos(t))),
                         centre.y + static_cast<int32_t>(std::lround(w / 2 * std::sin(t)))});
        }
    };
    half(q, angle - std::numbers::pi / 2);
    half(p, angle + std::numbers::pi / 2);
    return from_vector(v);
}

// Seeded obstacles of a board: round pads (16-gons 1.524 mm across) and track stubs (12-corner
// stadiums 0.762 mm wide, 0.5 to 3 mm long, at any angle), half of each, at random over the
// area; each with its box.
struct SEEDEDOBSTACLES {
    std::vector<POLYGON> polygons;
    std::vector<BOX> boxes;
};

inline SEEDEDOBSTACLES seeded_obstacles(int32_t count, const BOX& area, unsigned seed) {
    constexpr double PAD = 152400, STUB_WIDTH = 76200;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> x(area.x1, area.x2), y(area.y1, area.y2);
    std::uniform_real_distribution<double> length(50000, 300000), turn(0, 2 * std::numbers::pi);
    SEEDEDOBSTACLES out;
    for (int32_t i = 0; i < count; ++i) {
        const POINT p{x(rng), y(rng)};
        if (i % 2 == 0) {
            out.polygons.push_back(regular(p.x, p.y, PAD / 2, 16));
        } else {
            const double l = length(rng), t = turn(rng);
            const POINT q{p.x + static_cast<int32_t>(std::lround(l * std::cos(t))),
                          p.y + static_cast<int32_t>(std::lround(l * std::sin(t)))};
            out.polygons.push_back(stadium(p, q, STUB_WIDTH));
        }
        out.boxes.push_back(out.polygons.back().bbox());
    }
    return out;
}
