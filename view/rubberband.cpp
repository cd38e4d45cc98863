/*
 * Runs the modal loops behind interactive line, box, circle, arc, path and outline input. A loop
 * draws the current shape, waits for a change, draws the same shape again to remove it, fires the
 * tracker's drag callback while that shape is off the screen, and then reads the new pointer
 * position. The order matters: taking the new position before the second drawing would leave the
 * old shape behind and add a stray one. The RUBBERBAND object in a loop holds the raster operation
 * and the cursor clip, and its destructor gives both back whichever way the routine returns.
 */
#include "view/rubberband.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/arcdesc.h"
#include "core/bezierseg.h"
#include "core/layerset.h"
#include "core/path.h"
#include "core/rounding.h"
#include "core/usermsg.h"
#include "output/gstyle.h"
#include "view/coordformat.h"
#include "view/crosshair.h"
#include "view/inputstep.h"
#include "view/mousetrack.h"
#include "view/viewstate.h"
#include "view/windvc.h"

namespace {

constexpr int32_t KEY_ESCAPE = 27;

// Coordinates and lengths as the status bar shows them.
struct POINTTEXT {
    char x[COORD_TEXT_SIZE], y[COORD_TEXT_SIZE];
    explicit POINTTEXT(POINT p) { format_cursor_point(view_state, p.x, p.y, x, y, nullptr); }
};

struct LENGTHTEXT {
    char text[COORD_TEXT_SIZE];
    const char* unit = "";
    // Takes 64 bits because the difference of two 32-bit coordinates may not fit in 32; a length
    // beyond the int range is shown as the nearest limit instead of wrapping.
    explicit LENGTHTEXT(int64_t length) {
        format_length(view_state, saturate_to_int(static_cast<double>(length)), text, &unit);
    }
};

} // namespace

RUBBERBAND::RUBBERBAND(WINDVC& v, MOUSETRACK& t) : view(v), track(t) {
    const int32_t tag = LAYERSET(0).colour(5);
    // XOR of this value with the background yields the tag colour: tag 0x00FF00 on background
    // 0x000080 gives 0x00FF80, and 0x00FF80 ^ 0x000080 is 0x00FF00 again. Over other pixels the
    // result is a different colour, but a second drawing still restores them.
    colour = (tag ^ view.background) & 0xFFFFFF;
    pen.init_line(colour, 0);
    old_rop_ = GetROP2(view.hdc());
    track.clip_cursor();
}

RUBBERBAND::~RUBBERBAND() {
    release_cursor_clip();
    SetROP2(view.hdc(), old_rop_);
}

// Called before each primitive rather than once per band, so that a raster operation left in the
// context by drawing between two passes cannot spoil the erasing.
void RUBBERBAND::xor_mode() {
    SetROP2(view.hdc(), R2_XORPEN);
}
void RUBBERBAND::line(POINT a, POINT b) {
    xor_mode();
    view.draw_line(a.x, a.y, b.x, b.y, pen, colour);
}
void RUBBERBAND::box(POINT a, POINT b) {
    xor_mode();
    view.draw_box(BOX::from_corners(a, b), pen, colour);
}
void RUBBERBAND::circle(POINT c, int32_t r) {
    xor_mode();
    view.draw_circle_at(c, r, pen, colour);
}
void RUBBERBAND::arc(const ARCDESC& a) {
    xor_mode();
    view.draw_arc({a.cx, a.cy}, {a.sx, a.sy}, {a.ex, a.ey}, a.rx, a.ry, pen, colour);
}
void RUBBERBAND::bezier(const BEZIERSEG& c) {
    xor_mode();
    view.draw_bezier(c.p, pen, colour);
}

// Draws segment by segment because under exclusive-or the pixels must be hit equally often when
// drawing and when erasing; joining segments into one polyline could treat shared end points
// differently. The point at first serves as the start of the first element, so first must lie on
// an element boundary.
void RUBBERBAND::path_elements(const PATH& p, int32_t first) {
    for (int32_t i = first + 1; i < p.count();) {
        // At least 1, so that the loop advances whatever run length is reported.
        const int run = std::max(1, p.run_at(i));
        if (p.kind_at(i) == PATH::KIND_BEZIER) {
            // A curve takes three new points and starts at the point before them: a run of six
            // from index 1 gives curves starting at points 0 and 3. An incomplete group at the end
            // is not drawn.
            for (int32_t k = i; k + 2 < i + run && k + 2 < p.count(); k += 3) {
                BEZIERSEG c;
                c.copy(&p.points[k - 1]);
                bezier(c);
            }
        } else {
            for (int32_t k = i; k < i + run && k < p.count(); ++k)
                line(p.points[k - 1], p.points[k]);
        }
        i += run;
    }
}

// Compares against the state at entry, so a change made before the call does not end the wait. The
// cross-hair is visible only during the wait; it is hidden again before the caller touches its
// shape.
int RUBBERBAND::wait(bool modifiers) {
    const POINT p = track.snapped;
    const int32_t l = track.left, r = track.right, m = track.middle, mods = input_state.modifiers;
    cursor_show();
    int answer = 0;
    for (;;) {
        answer = track.poll(MOUSETRACK::POLL_KEEP_INSIDE, 0, 1);
        if (answer != 0 || !(track.snapped == p) || track.left != l || track.right != r ||
            track.middle != m || track.key != 0 || (modifiers && input_state.modifiers != mods))
            break;
    }
    cursor_hide();
    return answer;
}

bool RUBBERBAND::escape() const {
    return track.key == KEY_ESCAPE;
}

namespace {

using BAND = RUBBERBAND;

void line_status(POINT a, POINT b) {
    const POINTTEXT p1(a), p2(b);
    const LENGTHTEXT length(POINT::distance(a, b));
    status_message("Line:\tP1:%12s %12s\tP2:%12s %12s\tLength:%12s %s.", p1.x, p1.y, p2.x, p2.y, length.text,
                   length.unit);
}

// A line that follows the pointer while a button is held (drag_line and drag_box).
template <class DRAW, class STATUS>
int drag_shape(WINDVC& view, MOUSETRACK& track, int right_button, POINT& anchor, POINT& end, DRAW draw,
               STATUS status, bool& cancelled) {
    BAND band(view, track);
    // The button is expected to be down already; if it is not, the loop ends as released after the
    // first wait.
    anchor = end = track.snapped;
    bool released = false;
    cancelled = false;
    status(anchor, end);
    for (;;) {
        draw(band, anchor, end);
        band.wait();
        draw(band, anchor, end);
        track.fire_drag_callback();
        end = track.snapped;
        status(anchor, end);
        const int32_t held = right_button ? track.right : track.left;
        const int32_t other = right_button ? track.left : track.right;
        // Tested before the release, so letting go in the same step as Escape or the other button
        // still counts as cancelled.
        if (band.escape() || other) {
            cancelled = true;
            break;
        }
        if (!held) {
            released = true;
            break;
        }
    }
    return released;
}

} // namespace

int rubber_band_line(SEGMENT& out, WINDVC& view, MOUSETRACK& track) {
    BAND band(view, track);
    set_status_fields("MLLLL", 50, 150, 150, 120);
    const POINT start = track.snapped;
    POINT end = start;
    // When a press started the routine, left is down and released is false, so that press cannot
    // end the line. The button must be seen up once before the next press is accepted.
    bool released = !track.left, pressed = false;
    line_status(start, end);
    for (;;) {
        band.line(start, end);
        band.wait();
        band.line(start, end);
        track.fire_drag_callback();
        end = track.snapped;
        line_status(start, end);
        if (band.escape() || track.right) break;
        if (!track.left) {
            released = true;
        } else if (released) {
            pressed = true;
            break;
        }
    }
    // Filled in on a cancel too; callers have to go by the return value.
    out = {start, end};
    return pressed && !(start == end) ? 1 : 0;
}

int drag_line(SEGMENT& out, WINDVC& view, MOUSETRACK& track, int right_button) {
    set_status_fields("MLLLL", 50, 150, 150, 120);
    POINT start, end;
    bool cancelled;
    const bool released = drag_shape(
        view, track, right_button, start, end, [](BAND& b, POINT p, POINT q) { b.line(p, q); }, line_status,
        cancelled);
    out = {start, end};
    return released && !cancelled && !(start == end) ? 1 : 0;
}

int drag_box(BOX& out, WINDVC& view, MOUSETRACK& track, int right_button) {
    set_status_fields("MLLLLL", 50, 150, 150, 120, 120);
    auto status = [](POINT a, POINT b) {
        const BOX box = BOX::from_corners(a, b);
        const POINTTEXT p1(a), p2(b);
        const LENGTHTEXT w(static_cast<int64_t>(box.x2) - box.x1), h(static_cast<int64_t>(box.y2) - box.y1);
        status_message("Box:\tP1:%12s %12s\tP2:%12s %12s\tWidth: %12s%s\tHeight: %12s%s.", p1.x, p1.y, p2.x,
                       p2.y, w.text, w.unit, h.text, h.unit);
    };
    POINT anchor, end;
    bool cancelled;
    // The returned flag is not needed: the drag ends either cancelled or released, so not
    // cancelled already means released.
    drag_shape(
        view, track, right_button, anchor, end, [](BAND& b, POINT p, POINT q) { b.box(p, q); }, status,
        cancelled);
    out = BOX::from_corners(anchor, end);
    // A cancelled box is not one the user chose, whatever its size.
    return !cancelled && !(end == anchor) ? 1 : 0;
}

int rubber_band_circle(CIRCLEDESC& out, WINDVC& view, MOUSETRACK& track) {
    BAND band(view, track);
    set_status_fields("MLLLL", 50, 150, 150, 120);
    const POINT centre = track.snapped;
    POINT at = centre;
    int32_t radius = 0;
    bool cancelled = false;
    auto status = [&] {
        const POINTTEXT p1(centre), p2(at);
        const LENGTHTEXT r(radius);
        status_message("Circle:\tP1:%12s %12s\tP2:%12s %12s\tRadius: %12s%s", p1.x, p1.y, p2.x, p2.y, r.text,
                       r.unit);
    };
    status();
    // Without the left button down at entry the loop is skipped, and the radius comes out as the
    // distance from the start point to itself, which gives 0.
    while (track.left) {
        band.circle(centre, radius);
        band.wait();
        band.circle(centre, radius);
        track.fire_drag_callback();
        at = track.snapped;
        radius = POINT::distance(centre, at);
        status();
        if (band.escape() || track.right) {
            cancelled = true;
            break;
        }
    }
    out.centre = centre;
    out.radius = POINT::distance(centre, track.snapped);
    return !cancelled && out.radius != 0 ? 1 : 0;
}

int rubber_band_arc(ARCDESC& out, WINDVC& view, MOUSETRACK& track, int refine) {
    BAND band(view, track);
    set_status_fields("MLLLL", 50, 150, 150, 150);
    const POINT p1 = track.snapped;
    POINT p2 = p1;
    enum { UNDECIDED, VERTICAL_FIRST, HORIZONTAL_FIRST } form = UNDECIDED;
    ARCDESC a{p1.x, p1.y, p1.x, p1.y, p1.x, p1.y, 0, 0};
    bool formed = false, cancelled = false;
    auto shape = [&] {
        // Both forms keep the start at (cx + rx, cy) and the end at (cx, cy + ry) with signed
        // radii, which the trimming below relies on. The horizontal form therefore has p2 as its
        // start: p1 (0,0) and p2 (10,5) give centre (0,5), start (10,5), end (0,0), rx 10 and ry
        // -5.
        if (form == VERTICAL_FIRST) {
            a = {p2.x, p1.y, p1.x, p1.y, p2.x, p2.y, p1.x - p2.x, p2.y - p1.y};
        } else {
            a = {p1.x, p2.y, p2.x, p2.y, p1.x, p1.y, p2.x - p1.x, p1.y - p2.y};
        }
        // Worked out anew at each step: a drag brought back level with its start, or straight
        // above or below it, shows a line again and is refused if it ends there.
        formed = form != UNDECIDED && p1.x != p2.x && p1.y != p2.y;
    };
    auto draw = [&] {
        if (formed)
            band.arc(a);
        else
            band.line(p1, p2);
    };
    auto status = [&] {
        const POINTTEXT s({a.sx, a.sy}), e({a.ex, a.ey}), c({a.cx, a.cy});
        status_message("Arc:\tP1:%12s %12s\tP2:%12s %12s\tOrigin: %12s %12s", s.x, s.y, e.x, e.y, c.x, c.y);
    };
    status();
    while (track.left) {
        draw();
        band.wait();
        draw();
        track.fire_drag_callback();
        p2 = track.snapped;
        // The first movement decides the way the arc bends for the rest of the drag.
        if (form == UNDECIDED && !(p2 == p1)) form = p2.x == p1.x ? VERTICAL_FIRST : HORIZONTAL_FIRST;
        shape();
        status();
        if (band.escape() || track.right) {
            cancelled = true;
            break;
        }
    }
    if (refine && formed && !cancelled) {
        // The arc is trimmed between the ellipse's points level with the pointer, while the
        // pointer stays within the first drag's rectangle.
        const ARCDESC full = a;
        // Both corners come from the finished first drag; p2 is not changed while trimming.
        const BOX span = BOX::from_corners(p1, p2);
        track.warp_pointer({a.cx, a.cy});
        POINT at = track.snapped;
        bool pressed = false;
        auto draw_refined = [&] {
            band.line(at, {a.sx, a.sy});
            band.line(at, {a.ex, a.ey});
            band.arc(a);
        };
        for (;;) {
            draw_refined();
            band.wait();
            draw_refined();
            track.fire_drag_callback();
            at = track.snapped;
            // Outside the rectangle the arc keeps its last trim, while the two guide lines go on
            // following the pointer.
            if (span.contains(at)) {
                const double dx = static_cast<double>(at.x) - full.cx,
                             dy = static_cast<double>(at.y) - full.cy;
                const double rx = full.rx, ry = full.ry;
                // Solves the ellipse equation for x at the pointer's height, and below for y at
                // its horizontal position. With centre (0,0), rx 10, ry 5 and the pointer at
                // (6,3), the start becomes (8,3) and the end (6,4). Dividing by the absolute
                // radius keeps the sign of rx or ry, so the points stay in the arc's own quadrant.
                a.sx = ry != 0 ? round_to_int(full.cx + rx * std::sqrt(std::max(0.0, ry * ry - dy * dy)) /
                                                            std::fabs(ry))
                               : full.sx;
                a.sy = at.y;
                a.ex = at.x;
                a.ey = rx != 0 ? round_to_int(full.cy + ry * std::sqrt(std::max(0.0, rx * rx - dx * dx)) /
                                                            std::fabs(rx))
                               : full.ey;
            }
            status();
            if (band.escape() || track.right) {
                cancelled = true;
                break;
            }
            // The first drag ended with the button up, so trimming follows the free pointer until
            // a new press and finishes when that press is released.
            if (track.left)
                pressed = true;
            else if (pressed)
                break;
        }
        track.wait_release();
    }
    out = a;
    return formed && !cancelled ? 1 : 0;
}

int rubber_band_path(PATH& path, WINDVC& view, MOUSETRACK& track, const PATH* closing, const POINT* start) {
    BAND band(view, track);
    set_status_fields("MLLL", 50, 150, 150);
    // The last point already in the path is where the first new element starts, so drawing from
    // here covers the new elements and leaves the older ones alone.
    const int32_t first_new = path.count() > 0 ? path.count() - 1 : 0;
    POINT from = start != nullptr ? *start : track.snapped;
    POINT at = track.snapped;
    enum { UNDECIDED, HORIZONTAL_FIRST, VERTICAL_FIRST } leave = UNDECIDED;
    bool released = !track.left, cancelled = false;
    // Reads the modifier state and both ends afresh at each call, so two calls may disagree. With
    // the ends on one row or column there is no quarter ellipse, and a straight line is used even
    // with Control held.
    auto curved = [&] {
        return (input_state.modifiers & INPUT_CONTROL) != 0 && at.x != from.x && at.y != from.y;
    };
    auto segment_curve = [&] { return BEZIERSEG::quarter_ellipse(from, at, leave != VERTICAL_FIRST); };
    auto draw_segment = [&] {
        if (curved())
            band.bezier(segment_curve());
        else
            band.line(from, at);
    };
    auto status = [&] {
        const POINTTEXT p1(from), p2(at);
        status_message("Path:\tP1:%12s %12s\tP2:%12s %12s", p1.x, p1.y, p2.x, p2.y);
    };
    status();
    for (;;) {
        // The curve's shape depends on the modifier state at the time it is drawn, which must be
        // the same when it is erased.
        const bool was_curved = curved();
        const BEZIERSEG curve = segment_curve();
        const POINT drawn_from = from, drawn_at = at;
        draw_segment();
        // Modifier changes must end this wait, since pressing or releasing Control switches
        // between line and curve without any movement.
        const int answer = band.wait(true);
        if (was_curved)
            band.bezier(curve);
        else
            band.line(drawn_from, drawn_at);
        // The tracker reported an event of its own, so the appended elements are taken off the
        // screen around the callback as well and drawn again afterwards.
        if (answer != 0) {
            band.path_elements(path, first_new);
            track.fire_drag_callback();
            band.path_elements(path, first_new);
        }
        at = track.snapped;
        // The direction is fixed by the first movement away from the segment's start and is reset
        // after a press, so each segment chooses its own bend.
        if (leave == UNDECIDED && !(at == from)) leave = at.y == from.y ? HORIZONTAL_FIRST : VERTICAL_FIRST;
        status();
        if (band.escape() || track.right) {
            cancelled = true;
            break;
        }
        if (!track.left) {
            released = true;
            continue;
        }
        // The button is still down from an earlier press; without this check one long press would
        // append a segment at each pointer step.
        if (!released) continue;
        // A press: the segment joins the path, stays on the screen, and the next one starts here.
        released = false;
        if (!(at == from)) {
            const int32_t before = path.count();
            const int appended =
                curved() ? path.append_bezier(segment_curve()) : path.append_segment({from, at});
            // Draws just the new element, beginning at the point that was last before; redrawing
            // the older ones would erase them.
            if (appended) band.path_elements(path, before > 0 ? before - 1 : 0);
        }
        from = at;
        leave = UNDECIDED;
        // Checked even when the press appended nothing, so pressing again without moving can still
        // end the path on a closing point. More than one point is required, or the very first
        // point would close the path onto itself.
        const bool closed = path.count() > 1 && at == path.points[0];
        if (closed || (closing != nullptr && closing->find_point(at) >= 0)) break;
    }
    // Takes the new elements off the screen before tidy(), while the path still holds the points
    // they were drawn from. A cancel comes through here too and does not take back the segments
    // already appended.
    band.path_elements(path, first_new);
    path.tidy();
    return cancelled ? 0 : 1;
}

int drag_outline(const BOX& outline, POINT start, POINT& offset, WINDVC& view, MOUSETRACK& track) {
    BAND band(view, track);
    // Set first, so that the exits answering 0 leave a zero offset.
    offset = POINT{0, 0};
    POINT at = track.snapped;
    bool released = !track.left && !track.right;
    auto shown = [&](POINT p) {
        const int32_t dx = p.x - start.x, dy = p.y - start.y;
        return BOX::raw(outline.x1 + dx, outline.y1 + dy, outline.x2 + dx, outline.y2 + dy);
    };
    for (;;) {
        // Kept for both drawings, so the erased box is the one drawn even though the pointer has
        // moved during the wait.
        BOX b = shown(at);
        band.box(POINT{b.x1, b.y1}, POINT{b.x2, b.y2});
        band.wait();
        band.box(POINT{b.x1, b.y1}, POINT{b.x2, b.y2});
        track.fire_drag_callback();
        at = track.snapped;
        if (band.escape()) return 0;
        // Both buttons must be seen up before a press counts, so the click that began the
        // operation cannot drop the outline at once.
        if (!track.left && !track.right) {
            released = true;
        } else if (released) {
            if (!track.left || track.right) return 0;
            // Measured from start, not from the pointer's position at entry: start (100,100) and a
            // press at (130,90) give (30,-10).
            offset = POINT{at.x - start.x, at.y - start.y};
            return 1;
        }
    }
}
