/*
 * Implements a graphic held as a centre and a radius by overriding the virtual operations of
 * GOBJECT. Operations given a transform apply it to the centre and use the radius unchanged, so
 * placing a circle never resizes it. Records and scaling reach the two fields through body_values
 * and set_body_values, which the base class calls.
 */
#include "layout/gcircle.h"

#include <cstdlib>

#include "core/edithandle.h"
#include "core/ellipsestep.h"
#include "core/exactmath.h"
#include "core/path.h"
#include "core/ptrarray.h"
#include "core/slist.h"
#include "layout/clearcircle.h"
#include "output/dvc.h"

GCIRCLE::GCIRCLE() : GOBJECT(CIRCLE, SIZE) {}

GCIRCLE::GCIRCLE(int32_t cx, int32_t cy, int32_t r, const char* style_name)
    : GOBJECT(CIRCLE, SIZE, style_name), centre{cx, cy}, radius(r) {}

GOBJECT* GCIRCLE::clone(int) const {
    return new GCIRCLE(*this);
}

BOX& GCIRCLE::bounds(BOX& out) const {
    // A circle read from a file may reach past the coordinate range: its box stops at the edge.
    const WIDE r = radius;
    // The sums are made in WIDE because centre.x + r could overflow int32 before clamp32 sees it.
    out = BOX(clamp32(centre.x - r), clamp32(centre.y - r), clamp32(centre.x + r), clamp32(centre.y + r));
    return widened(out);
}

// Measures to the outline: with radius 100, points 97 and 103 away from the centre both give 3. An
// equal distance still hits, so of two equally near graphics the one tested later wins.
int GCIRCLE::hit_test(POINT p, int32_t& best) const {
    const int32_t d = std::abs(POINT::distance(p, centre) - radius);
    if (best < d) return 0;
    best = d;
    return 1;
}

int GCIRCLE::get_handles(PTRARRAY& handles) const {
    const int32_t x = centre.x, y = centre.y, r = radius;
    add_handle(handles, 0, {x, y - r}, edithandle_end_colour, CURSOR_SIZENS);
    add_handle(handles, 1, {x + r, y}, edithandle_end_colour, CURSOR_SIZEWE);
    add_handle(handles, 2, {x, y + r}, edithandle_end_colour, CURSOR_SIZENS);
    add_handle(handles, 3, {x - r, y}, edithandle_end_colour, CURSOR_SIZEWE);
    return 1;
}

// Each of the four handles sets the radius to its new distance from the centre, which stays put.
int GCIRCLE::move_handle(const EDITHANDLE& handle) {
    if (handle.index < 0 || handle.index > 3) return 0;
    radius = POINT::distance(centre, handle.position);
    return 1;
}

void GCIRCLE::transform(const TRANSFORM& t) {
    centre.transform(t);
}

void GCIRCLE::draw(const TRANSFORM& t, DVC& device, int32_t colour) const {
    POINT c = centre;
    c.transform(t);
    device.draw_circle(c.x, c.y, radius, style, colour);
}

int GCIRCLE::edit_style() {
    return run_style_form("Circle", 1);
}

int GCIRCLE::add_to_path(PATH& path, const TRANSFORM& t, int direction) const {
    if (path.count() != 0) return 0;
    POINT c = centre;
    c.transform(t);
    const int32_t r = radius;
    const POINT radii[4] = {{r, r}, {-r, r}, {-r, -r}, {r, -r}};
    // Each quarter starts where the one before ended: for r = 5 the offsets run (5,0), (0,5),
    // (-5,0), (0,-5) and back to (5,0).
    for (int q = 0; q < 4; ++q) {
        const POINT rx{radii[q].x, 0}, ry{0, radii[q].y};
        // Quadrants 0 and 2 run from the x axis to the y axis, 1 and 3 the other way.
        const POINT from = q % 2 == 0 ? rx : ry, to = q % 2 == 0 ? ry : rx;
        SLIST points;
        ellipse_quadrant_points(c, from, to, radii[q].x, radii[q].y, points, direction);
        POINT p{0, 0};
        while (point_slist_pop(points, &p))
            path.append_point(p);
    }
    path.close();
    return 1;
}

void GCIRCLE::make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t, SHAPELIST& shapes) const {
    POINT c = centre;
    c.transform(t);
    // Occupancy takes a radius one unit smaller and no line width; the other kinds keep the full
    // radius and the style's width.
    if (shape_kind == SHAPE_OCCUPANCY)
        shapes.add(new CLEARCIRCLE(shape_kind, nullptr, layers, c, radius - 1, 1, 0));
    else
        shapes.add(new CLEARCIRCLE(shape_kind, nullptr, layers, c, radius, 0, style.width));
}

int32_t GCIRCLE::body_values(int32_t* out) const {
    out[0] = centre.x;
    out[1] = centre.y;
    out[2] = radius;
    return 3;
}

// Reads the order body_values writes; a value the record lacks becomes 0.
void GCIRCLE::set_body_values(const int32_t* v, int32_t n) {
    centre = {value_at(v, n, 0), value_at(v, n, 1)};
    radius = value_at(v, n, 2);
}
