// The geometry of drawing a route by hand: the 45-degree elbow, the rubber-banded leg and the
// step that turns a leg into route vertices or a via.
#include <cstdlib>

#include "core/layerset.h"
#include "core/pointarray.h"
#include "editor/layerbar.h"
#include "editor/pcbeditor.h"
#include "editor/routemodes.h"
#include "editor/views.h"
#include "layout/designsettings.h"
#include "layout/route.h"
#include "view/inputstep.h"
#include "view/mousetrack.h"
#include "view/rubberband.h"

// Turns pointer input into one leg of a route at a time. route_step reads the layer and styles,
// lets route_leg_input track the pointer until a click, and applies the result to the route as a
// vertex, a flattened curve or a via. route_elbow supplies the geometry when legs are held to 45
// degrees. The shared leg state carries the curve, the last bend and the escape flag from one step
// to the next, so it has to be reset before a new route is begun; callers loop on route_step until
// it returns 0.
ROUTELEGSTATE route_leg_state;
int16_t route_corner_adjust = 0;

namespace {

using WIDE = __int128;

int32_t sign_of(int64_t v) {
    return (v > 0) - (v < 0);
}

// The point lies on the line through the segment (a segment of no length has no line).
bool on_line_of(const ROUTESEGMENT* s, POINT p) {
    if (s == nullptr || (s->x1 == s->x2 && s->y1 == s->y2)) return false;
    const int64_t ax = int64_t{s->x2} - s->x1, ay = int64_t{s->y2} - s->y1;
    const int64_t bx = int64_t{p.x} - s->x1, by = int64_t{p.y} - s->y1;
    // Comparing cross products avoids a division, so vertical segments need no special case and no
    // rounding creeps in.
    return WIDE{ax} * by == WIDE{ay} * bx;
}

int32_t clamp32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

} // namespace

// An undecided bend is chosen here and handed back; a bend passed in already decided is kept. The
// elbow is where the first run ends, which may be short of the end point.
void route_elbow(POINT start, POINT end, POINT& elbow, int& bend) {
    const int64_t dx = int64_t{end.x} - start.x, dy = int64_t{end.y} - start.y;
    const WIDE xx = WIDE{dx} * dx, yy = WIDE{dy} * dy;
    if (bend == BEND_UNDECIDED) {
        const WIDE cross = 2 * (WIDE{dx} * dy < 0 ? -(WIDE{dx} * dy) : WIDE{dx} * dy);
        // This holds when the line is within 22.5 degrees of horizontal. For dx 100 and dy 20,
        // 4000 + 400 is less than 10000, so the bend is horizontal; for dx 100 and dy 60, 12000 +
        // 3600 is not, and the bend is diagonal.
        if (cross + yy < xx)
            bend = BEND_HORIZONTAL;
        else if (cross + xx < yy)
            bend = BEND_VERTICAL;
        else
            bend = BEND_DIAGONAL;
    }
    switch (bend) {
    case BEND_HORIZONTAL:
        elbow = {end.x, start.y};
        break;
    case BEND_VERTICAL:
        elbow = {start.x, end.y};
        break;
    default:
        // A 45-degree run from the start, then straight on to the pointer.
        if (yy > xx)
            elbow = {end.x, clamp32(start.y + sign_of(dy) * std::llabs(dx))};
        else
            elbow = {clamp32(start.x + sign_of(dx) * std::llabs(dy)), end.y};
        break;
    }
}

int route_leg_input(PCBEDITOR& editor, const ROUTESEGMENT* previous, POINT& leg_start, POINT& leg_end,
                    WINDVC& view, MOUSETRACK& track) {
    ROUTELEGSTATE& state = route_leg_state;
    state.escaped = 0;
    RUBBERBAND band(view, track);
    const POINT start = leg_start;
    POINT end = start;
    BEZIERSEG curve;
    bool curved = false;
    int bend = BEND_UNDECIDED;
    auto compute = [&] {
        const POINT p = track.snapped;
        // With Control held the leg is a curve, but only while the pointer is off both axes of the
        // start; a quarter ellipse needs extent in both directions.
        curved = (input_state.modifiers & INPUT_CONTROL) != 0 && p.x != start.x && p.y != start.y;
        bend = BEND_UNDECIDED;
        if (curved) {
            // The leaving direction is chosen once, from the longer side, and then kept, so the
            // curve does not flip as the pointer crosses the diagonal.
            if (state.curve_leaves == 0)
                state.curve_leaves =
                    std::llabs(int64_t{p.x} - start.x) >= std::llabs(int64_t{p.y} - start.y) ? 1 : 2;
            curve = BEZIERSEG::quarter_ellipse(start, p, state.curve_leaves == 1);
            end = p;
        } else if (!editor.route_45_degrees || on_line_of(previous, p)) {
            end = p;
        } else {
            route_elbow(start, p, end, bend);
        }
    };
    auto draw = [&] {
        if (curved)
            band.bezier(curve);
        else
            band.line(start, end);
    };
    // A leg ends on a fresh press. If the button is still down from the click that ended the last
    // leg, it must come up first, or that one click would end this leg too.
    bool released = !track.left;
    compute();
    for (;;) {
        draw();
        band.wait(true);
        // The second draw repeats the first with the same geometry to take it off again, so
        // compute must not run between the two.
        draw();
        track.fire_drag_callback();
        if (band.escape()) {
            // Escape is told apart from the right button: both end the route, but the caller
            // discards it on escape and keeps what was drawn otherwise.
            state.escaped = 1;
            return LEG_END;
        }
        if (track.right) return LEG_END;
        compute();
        if (!track.left)
            released = true;
        else if (released)
            break;
    }
    const POINT p = track.snapped;
    // A click without leaving the start asks for a via there.
    if (p == start) return LEG_VIA;
    leg_start = start;
    leg_end = end;
    if (curved) {
        state.curve = curve;
        return LEG_CURVE;
    }
    // The last corner moves so that the leg ends at the pointer.
    if (route_corner_adjust && previous != nullptr &&
        (previous->x1 != previous->x2 || previous->y1 != previous->y2) &&
        state.previous_bend != BEND_UNDECIDED) {
        const POINT before{previous->x1, previous->y1};
        POINT corner;
        if (state.previous_bend == BEND_DIAGONAL) {
            int kind = bend;
            route_elbow(p, before, corner, kind);
        } else {
            // The corner slides along the previous segment. With that segment from (0, 0) to (100,
            // 0) and the pointer at (130, 50), the corner becomes (130, 0) and the new leg runs
            // from there straight up to the pointer.
            int kind = previous->y1 == previous->y2   ? BEND_HORIZONTAL
                       : previous->x1 == previous->x2 ? BEND_VERTICAL
                                                      : BEND_DIAGONAL;
            route_elbow(before, p, corner, kind);
        }
        leg_start = corner;
        leg_end = p;
    }
    // Kept for the next leg, whose corner adjustment depends on how this one was bent.
    state.previous_bend = bend;
    // A curve after a straight leg leaves across it.
    if (leg_start.y == leg_end.y)
        state.curve_leaves = 2;
    else if (leg_start.x == leg_end.x)
        state.curve_leaves = 1;
    return LEG_STRAIGHT;
}

int route_step(ROUTE& route, PCBEDITOR& editor) {
    if (edit_view == nullptr || edit_track == nullptr) return 0;
    const int32_t layer = routing_layer();
    const int32_t style = routing_trace_style();
    if (route.first == nullptr) {
        route.append_vertex(edit_track->snapped.x, edit_track->snapped.y, layer, style, nullptr);
        route.compute_extent();
    }
    ROUTEVERTEX* last = route.last;
    // After a via there is no previous segment to offer, so the corner adjustment cannot move the
    // vertex the via sits on.
    const ROUTESEGMENT* previous = last->via ? nullptr : last->in;
    POINT start{last->x, last->y}, end = start;
    // Taken before the corner can move, so that the repaint below also covers where the route used
    // to be.
    const BOX before = route.extent;
    bool moved = false;
    const int leg = route_leg_input(editor, previous, start, end, *edit_view, *edit_track);
    switch (leg) {
    case LEG_END:
        return 0;
    case LEG_STRAIGHT:
        // A changed start means the corner was adjusted: the last vertex moves and its segments
        // must be brought into line before the new vertex is added.
        if (!(start == POINT{last->x, last->y})) {
            last->x = start.x;
            last->y = start.y;
            ROUTE::sync_segments(last);
            moved = true;
        }
        route.append_vertex(end.x, end.y, layer, style, nullptr);
        break;
    case LEG_CURVE: {
        POINTARRAY points;
        route_leg_state.curve.flatten(points, curve_tolerance);
        ROUTEVERTEX* first_added = nullptr;
        for (int32_t i = 0; i < points.count(); ++i) {
            const POINT p = points[i];
            // Points equal to the last vertex, such as the curve's own start, would add segments
            // of no length.
            if (p == POINT{route.last->x, route.last->y}) continue;
            ROUTEVERTEX* v = route.append_vertex(p.x, p.y, layer, style, nullptr);
            if (first_added == nullptr) first_added = v;
        }
        if (first_added != nullptr) {
            // The marks bracket the vertices that came from one curve; if just one was added, it
            // carries both.
            first_added->curve_marks |= ROUTE_CURVE_START;
            route.last->curve_marks |= ROUTE_CURVE_END;
        }
        break;
    }
    case LEG_VIA: {
        const LAYERSET span =
            layer_bar != nullptr ? LAYERSET(layer_bar->via_layers()) : LAYERSET(LAYERSET_ALL_COPPER);
        route.current = last;
        route.set_via(span, routing_via_style());
        // Switching the layer pair here takes effect on the next step, which reads the routing
        // layer afresh.
        if (layer_bar != nullptr) layer_bar->toggle_pair();
        break;
    }
    default:
        break;
    }
    // The leg may have stopped at an elbow short of the pointer; the next leg has to begin from
    // the route's real end.
    edit_track->snapped = POINT{route.last->x, route.last->y};
    // A moved corner leaves old drawing behind, so old and new extents are erased and redrawn.
    // Otherwise the route has only grown and can be drawn over what is there.
    if (moved) {
        BOX now = route.compute_extent();
        now.unite(before);
        editor.change_erase.unite(now);
        editor.change_draw.unite(now);
        editor.redraw_changes();
    } else {
        route.compute_extent();
        route.draw(*edit_view, 0);
    }
    return 1;
}
