#include "core/point.h"

#include <cmath>

#include "core/exactmath.h"
#include "core/rounding.h"
#include "core/transform.h"

POINT POINT::add(POINT other) const {
    return {wrap32(static_cast<int64_t>(x) + other.x), wrap32(static_cast<int64_t>(y) + other.y)};
}

POINT POINT::sub(POINT other) const {
    return {wrap32(static_cast<int64_t>(x) - other.x), wrap32(static_cast<int64_t>(y) - other.y)};
}

POINT POINT::negate() const {
    return {wrap32(-static_cast<int64_t>(x)), wrap32(-static_cast<int64_t>(y))};
}

int32_t POINT::distance(POINT a, POINT b) {
    double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return truncate_to_int(std::sqrt(dx * dx + dy * dy));
}

void POINT::mirror(int flags) {
    if (flags & 1) x = wrap32(-static_cast<int64_t>(x));
    if (flags & 2) y = wrap32(-static_cast<int64_t>(y));
}

void POINT::rotate(int angle) {
    const int64_t px = x, py = y;
    switch (angle) {
    case 0:
        return;
    case 900:
    case -2700:
        x = wrap32(-py);
        y = wrap32(px);
        return;
    case 1800:
    case -1800:
        x = wrap32(-px);
        y = wrap32(-py);
        return;
    case 2700:
    case -900:
        x = wrap32(py);
        y = wrap32(-px);
        return;
    default: {
        double theta = angle * M_PI / 1800.0;
        double c = std::cos(theta), s = std::sin(theta);
        x = round_to_int(static_cast<double>(px) * c - static_cast<double>(py) * s);
        y = round_to_int(static_cast<double>(px) * s + static_cast<double>(py) * c);
    }
    }
}

void POINT::place(POINT origin, int angle, int flags) {
    mirror(flags);
    rotate(angle);
    *this = add(origin);
}

void POINT::unplace(POINT origin, int angle, int flags) {
    *this = sub(origin);
    rotate(-angle);
    mirror(flags);
}

void POINT::transform(const TRANSFORM& t) {
    place(t.offset(), t.rotation, t.mirror_flags);
}
