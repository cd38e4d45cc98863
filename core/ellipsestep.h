#pragma once
// Walks one quarter of an ellipse in unit steps. Start and end are offsets from the centre
// in the first quadrant (their absolute values are used); each point is mirrored into the
// walk's quadrant (1 and 2 negate x, 2 and 3 negate y) and offset by the centre.
//   ELLIPSESTEP e; ellipse_step_init(e, ...); draw(e.current);
//   while (ellipse_step_next(e)) draw(e.current);
#include "core/point.h"

class SLIST;

struct ELLIPSESTEP {
    POINT centre;
    POINT start, end; // first-quadrant offsets
    double rx, ry;
    int quadrant;
    POINT current; // the point reached, in board coordinates
    int active;
    POINT local; // the point reached, as a first-quadrant offset
};

void ellipse_step_init(ELLIPSESTEP& state, POINT centre, POINT start, POINT end, double rx, double ry,
                       int quadrant);
// One unit step in x or in y toward the end, keeping closest to the ellipse; 1 when a new
// point was reached (the walk ends, active clearing, when that point is the end); 0 after
// the end.
int ellipse_step_next(ELLIPSESTEP& state);

// The integer points of the quarter arc from start to end as point nodes of the list,
// pushed at the back (direction 0) or at the front (otherwise). The quadrant follows the
// signs of the radii: rx >= 1 and ry >= 1 give 0, rx < 1 and ry >= 1 give 1, both below 1
// give 2, rx >= 1 and ry < 1 give 3.
void ellipse_quadrant_points(POINT centre, POINT start, POINT end, double rx, double ry, SLIST& list,
                             int direction);
