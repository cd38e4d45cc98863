#pragma once
// Manual routing: the route being drawn, the input of its legs (45-degree elbows, quarter-ellipse
// curves with Ctrl, a click on the leg's own start for a via) and the styles new copper takes.
#include <cstdint>

#include "core/bezierseg.h"
#include "core/point.h"

class MOUSETRACK;
class PCBEDITOR;
class PTRARRAY;
class ROUTE;
class WINDVC;
struct ROUTESEGMENT;

// The route being drawn (made at start-up, emptied after every route) and the ratsnest lines
// highlighted while it is drawn.
extern ROUTE& current_route;
extern PTRARRAY& current_route_connections;

// Bend types of a leg.
enum : int { BEND_UNDECIDED = 0, BEND_HORIZONTAL = 1, BEND_VERTICAL = 2, BEND_DIAGONAL = 3 };

// The end of the longest horizontal, vertical or 45-degree leg from start towards end: within
// 22.5 degrees of horizontal a horizontal leg to end's x, within 22.5 degrees of vertical a
// vertical one to end's y, else the diagonal that reaches end's x or end's y, whichever comes
// first. An undecided bend type is chosen and given back; a decided one is kept.
void route_elbow(POINT start, POINT end, POINT& elbow, int& bend);

// Results of the leg input.
enum : int { LEG_END = 0, LEG_STRAIGHT = 1, LEG_CURVE = 2, LEG_VIA = 3 };

// What the leg input keeps from one leg to the next.
struct ROUTELEGSTATE {
    int previous_bend = BEND_UNDECIDED;
    // Which way the next curve leaves its start: 0 not yet known, 1 horizontally, 2 vertically.
    int curve_leaves = 0;
    // The input ended with Escape (rather than the right button).
    int escaped = 0;
    BEZIERSEG curve; // the accepted curve (LEG_CURVE)
};
extern ROUTELEGSTATE route_leg_state;

// When set, a click moves the last corner so that the leg ends at the pointer instead of being
// cut short (16-bit option; off by default).
extern int16_t route_corner_adjust;

// One leg from leg_start (the route's last vertex) rubber-banded in exclusive-or until a click,
// the right button or Escape: LEG_END when ended, LEG_STRAIGHT or LEG_CURVE with the leg's
// (possibly moved) start and its end, LEG_VIA for a click on the leg's own start.
int route_leg_input(PCBEDITOR& editor, const ROUTESEGMENT* previous, POINT& leg_start, POINT& leg_end,
                    WINDVC& view, MOUSETRACK& track);
// Adds one leg (or a via) to the route; 0 when the user ended the route.
int route_step(ROUTE& route, PCBEDITOR& editor);

// The trace style and via style new copper takes (indexes in the trace and pad style tables).
int32_t routing_trace_style();
int32_t routing_via_style();
void set_routing_trace_style(int32_t index);
void set_routing_via_style(int32_t index);
// The copper layer the routing modes work on (the layer bar's), 0 without a bar.
int32_t routing_layer();
