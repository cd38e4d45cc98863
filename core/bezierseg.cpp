/*
 * Turns elliptic arcs into cubic segments, cuts segments by subdivision and measures distances on
 * their flattened form. Points are integers; the arithmetic between them runs in doubles and is
 * rounded when a point is stored. Flattening halves a segment until it is flat or the depth limit
 * is reached, and both distance() and closest_parameter() work on the resulting line pieces, so
 * their precision follows the tolerance given.
 */
#include "core/bezierseg.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/arcdesc.h"
#include "core/exactmath.h"
#include "core/pointarray.h"
#include "core/rounding.h"
#include "core/segment.h"
#include "core/slist.h"

// The value must not be negative, as std::sqrt then gives NaN.
int32_t sqrt_round(double value) {
    return round_to_int(std::sqrt(value));
}

double sqrt_double(double value) {
    return std::sqrt(value);
}

namespace {

struct DPOINT {
    double x, y;
};

DPOINT d(POINT p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

POINT rounded(DPOINT p) {
    return {round_to_int(p.x), round_to_int(p.y)};
}

DPOINT lerp(DPOINT a, DPOINT b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double piece_length(POINT a, POINT b) {
    // The difference is taken in doubles, since that of two far apart int32 coordinates would
    // overflow.
    double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The parameter of an arc end along its quarter ellipse. A point on the centre's horizontal
// line (the centre itself included) is at the quarter's start; that also keeps a zero radius
// from giving 0/0.
double arc_parameter(const ARCDESC& a, POINT s, POINT p0, POINT p3) {
    // These comparisons give exactly 0.0 and 1.0 at the quarter's ends, which from_arc() tests for
    // by equality.
    if (s == p0) return 0.0;
    if (s == p3) return 1.0;
    double num = std::fabs(static_cast<double>(a.rx) * (static_cast<double>(s.y) - a.cy));
    double den = std::fabs(static_cast<double>(a.ry) * (static_cast<double>(s.x) - a.cx));
    if (num == 0.0) return 0.0;
    if (den == 0.0) return 1.0;
    // num / den is the tangent of the ellipse's parametric angle, here scaled from 0..90 degrees
    // to 0..1. With equal radii a point at 45 degrees has num = den and gives 0.5.
    return std::atan(num / den) / (std::numbers::pi / 2);
}

template <class APPEND> void flatten_into(const BEZIERSEG& b, int32_t tolerance, int depth, APPEND& append) {
    // Depths 0 to 8 may split, which gives at most 2^9 = 512 pieces and ends the recursion even if
    // the tolerance is never met. Only end points are appended, left half first, so the points
    // come in curve order and a joint appears once.
    if (depth > BEZIERSEG::MAX_DEPTH || b.is_flat(tolerance)) {
        append(b.p[3]);
        return;
    }
    BEZIERSEG left, right;
    b.halve(left, right);
    flatten_into(left, tolerance, depth + 1, append);
    flatten_into(right, tolerance, depth + 1, append);
}

} // namespace

void BEZIERSEG::copy(const POINT* points) {
    std::copy(points, points + 4, p);
}

BEZIERSEG BEZIERSEG::from_arc(const ARCDESC& a) {
    // 64 bits, so that centre plus radius can't overflow before clamp32 limits it.
    const int64_t cx = a.cx, cy = a.cy;
    BEZIERSEG quarter;
    // Runs from the horizontal axis to the vertical one, the signs of the radii choosing the
    // quadrant. Centre 0, 0 with both radii 1600 gives (1600, 0), (1600, 900), (900, 1600), (0,
    // 1600).
    quarter.p[0] = {clamp32(cx + a.rx), a.cy};
    quarter.p[1] = {clamp32(cx + a.rx), round_to_int(static_cast<double>(cy) + QUARTER * a.ry)};
    quarter.p[2] = {round_to_int(static_cast<double>(cx) + QUARTER * a.rx), clamp32(cy + a.ry)};
    quarter.p[3] = {a.cx, clamp32(cy + a.ry)};

    const POINT s{a.sx, a.sy}, e{a.ex, a.ey};
    double ts = arc_parameter(a, s, quarter.p[0], quarter.p[3]);
    double te = arc_parameter(a, e, quarter.p[0], quarter.p[3]);
    double t1 = std::min(ts, te), t2 = std::max(ts, te);

    BEZIERSEG result;
    if (t1 == 0.0 && t2 == 1.0) {
        result = quarter;
    } else if (t1 >= 1.0) {
        // Both ends at the quarter's end: an arc of no length there (the second split would
        // divide 0 by 0).
        for (POINT& q : result.p)
            q = quarter.p[3];
    } else {
        BEZIERSEG left, right, rest;
        quarter.split_at(t1, left, right);
        // The second cut is a parameter of the remaining part, not of the quarter: from 0.25 to
        // 0.75 it is 0.5 / 0.75 = 2/3. t1 is below 1 here, so the divisor isn't 0.
        right.split_at((t2 - t1) / (1.0 - t1), result, rest);
    }
    // The exact arc ends replace the rounded ones. The end farther from the centre in x comes
    // first, as in the quarter, so the result may run from the arc's end to its start.
    if (std::llabs(static_cast<int64_t>(a.sx) - a.cx) <= std::llabs(static_cast<int64_t>(a.ex) - a.cx)) {
        result.p[0] = e;
        result.p[3] = s;
    } else {
        result.p[0] = s;
        result.p[3] = e;
    }
    return result;
}

BEZIERSEG BEZIERSEG::quarter_ellipse(POINT s, POINT e, int horizontal_first) {
    // Each control point lies 0.5625 of the way from its end to the corner: from (0, 0) to (1600,
    // 800), horizontal first, they are (900, 0) and (1600, 350).
    const double k = 1.0 - QUARTER;
    BEZIERSEG b;
    b.p[0] = s;
    b.p[3] = e;
    if (horizontal_first) {
        b.p[1] = {round_to_int(k * s.x + QUARTER * e.x), s.y};
        b.p[2] = {e.x, round_to_int(k * e.y + QUARTER * s.y)};
    } else {
        b.p[1] = {s.x, round_to_int(k * s.y + QUARTER * e.y)};
        b.p[2] = {round_to_int(k * e.x + QUARTER * s.x), e.y};
    }
    return b;
}

BOX BEZIERSEG::bounds() const {
    BOX box;
    for (const POINT& q : p)
        box.extend(q);
    return box;
}

int BEZIERSEG::is_flat(int32_t tolerance) const {
    SEGMENT chord{p[0], p[3]};
    return chord.line_distance(p[1]) <= tolerance && chord.line_distance(p[2]) <= tolerance;
}

void BEZIERSEG::halve(BEZIERSEG& left, BEZIERSEG& right) const {
    // Both halves are computed from the unrounded sums and share one rounded middle, so they meet
    // without a gap. They are assigned last, which lets left or right be this segment itself.
    DPOINT a = d(p[0]), b = d(p[1]), c = d(p[2]), e = d(p[3]);
    DPOINT m{0.125 * a.x + 0.375 * b.x + 0.375 * c.x + 0.125 * e.x,
             0.125 * a.y + 0.375 * b.y + 0.375 * c.y + 0.125 * e.y};
    POINT mid = rounded(m);
    BEZIERSEG l, r;
    l.p[0] = p[0];
    l.p[1] = rounded({0.5 * a.x + 0.5 * b.x, 0.5 * a.y + 0.5 * b.y});
    l.p[2] = rounded({0.25 * a.x + 0.5 * b.x + 0.25 * c.x, 0.25 * a.y + 0.5 * b.y + 0.25 * c.y});
    l.p[3] = mid;
    r.p[0] = mid;
    r.p[1] = rounded({0.25 * b.x + 0.5 * c.x + 0.25 * e.x, 0.25 * b.y + 0.5 * c.y + 0.25 * e.y});
    r.p[2] = rounded({0.5 * c.x + 0.5 * e.x, 0.5 * c.y + 0.5 * e.y});
    r.p[3] = p[3];
    left = l;
    right = r;
}

void BEZIERSEG::split_at(double t, BEZIERSEG& left, BEZIERSEG& right) const {
    DPOINT p01 = lerp(d(p[0]), d(p[1]), t), p12 = lerp(d(p[1]), d(p[2]), t), p23 = lerp(d(p[2]), d(p[3]), t);
    DPOINT p012 = lerp(p01, p12, t), p123 = lerp(p12, p23, t);
    POINT m = rounded(lerp(p012, p123, t));
    BEZIERSEG l, r;
    l.p[0] = p[0];
    l.p[1] = rounded(p01);
    l.p[2] = rounded(p012);
    l.p[3] = m;
    r.p[0] = m;
    r.p[1] = rounded(p123);
    r.p[2] = rounded(p23);
    r.p[3] = p[3];
    left = l;
    right = r;
}

void BEZIERSEG::flatten(POINTARRAY& out, int32_t tolerance) const {
    // With points already present the start is taken to be the last of them, so joined segments
    // don't repeat it.
    if (out.count() == 0) out.insert(p[0], -1);
    auto append = [&out](POINT q) { out.insert(q, -1); };
    flatten_into(*this, tolerance, 0, append);
}

void BEZIERSEG::flatten_to_list(SLIST& list, int32_t tolerance) const {
    if (list.empty()) point_slist_push_back(list, p[0]);
    auto append = [&list](POINT q) { point_slist_push_back(list, q); };
    flatten_into(*this, tolerance, 0, append);
}

int32_t BEZIERSEG::distance(POINT point, int32_t tolerance) const {
    POINTARRAY pieces(16);
    flatten(pieces, tolerance);
    int32_t best = -1;
    for (int32_t i = 1; i < pieces.count(); ++i) {
        int32_t dist = SEGMENT{pieces[i - 1], pieces[i]}.distance_to(point);
        if (best < 0 || dist < best) best = dist;
    }
    return best;
}

double BEZIERSEG::closest_parameter(POINT point, int32_t maximum) const {
    POINTARRAY pieces(16);
    // Half the maximum as tolerance keeps the flattening error below the search distance.
    flatten(pieces, maximum / 2);
    double total = 0.0, found_at = -1.0;
    int32_t best = maximum;
    for (int32_t i = 1; i < pieces.count(); ++i) {
        double length = piece_length(pieces[i - 1], pieces[i]);
        int32_t dist = SEGMENT{pieces[i - 1], pieces[i]}.distance_to(point);
        // Starting at the maximum rules out farther pieces; on a tie the later piece wins. The
        // answer is the middle of the piece: lengths 100 and 300 with a hit on the second give
        // (100 + 150) / 400 = 0.625.
        if (dist <= best) {
            best = dist;
            found_at = total + length / 2;
        }
        total += length;
    }
    if (found_at < 0.0 || total == 0.0) return -1.0;
    return found_at / total;
}
