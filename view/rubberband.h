#pragma once
// Interactive drawing of lines, boxes, circles, arcs and paths on a view: each routine draws
// the shape being formed in exclusive-or (so that drawing it again erases it), follows the
// view's pointer tracker, shows coordinates and sizes in the status bar, and answers 1 when the
// user accepted the shape and 0 when it was cancelled (Escape, or the button not used for
// drawing) or came out empty. Nothing stays on the screen when a routine returns, and the
// pointer is confined to the view while it runs.
#include <cstdint>

#include "core/box.h"
#include "core/point.h"
#include "core/segment.h"
#include "output/gstyle.h"

class MOUSETRACK;
class PATH;
class WINDVC;
struct ARCDESC;
struct BEZIERSEG;

// What every rubber band does, for the routines below and for other interactive input of the
// same kind: the pointer confined to the view while it lives, the pen (the tag colour, which
// exclusive-or turns into itself on the background; drawing a shape again erases it) and the
// wait for a change of the pointer, the buttons or a key.
class RUBBERBAND {
public:
    RUBBERBAND(WINDVC& view, MOUSETRACK& track);
    ~RUBBERBAND();
    RUBBERBAND(const RUBBERBAND&) = delete;
    RUBBERBAND& operator=(const RUBBERBAND&) = delete;

    void xor_mode();
    void line(POINT a, POINT b);
    void box(POINT a, POINT b);
    void circle(POINT c, int32_t r);
    void arc(const ARCDESC& a);
    void bezier(const BEZIERSEG& c);
    // The elements of the path from point index first on, one by one, as they were appended.
    void path_elements(const PATH& p, int32_t first);
    // Shows the cross-hair and waits until the snapped pointer moves, a button or (with
    // modifiers) a modifier key changes, a key is pressed or the tracker reports an event of
    // its own (its answer, nonzero).
    int wait(bool modifiers = false);
    // The last key was Escape.
    bool escape() const;

    WINDVC& view;
    MOUSETRACK& track;
    GSTYLE pen;
    int32_t colour;

private:
    int old_rop_;
};

struct CIRCLEDESC {
    POINT centre{0, 0};
    int32_t radius = 0;
};

// From the pointer to the next press of the left button (the press that started it counts
// only once released): 1 when ended by that press with two different ends.
int rubber_band_line(SEGMENT& out, WINDVC& view, MOUSETRACK& track);
// While the left (right_button: the right) button is held: 1 when ended by its release with two
// different ends.
int drag_line(SEGMENT& out, WINDVC& view, MOUSETRACK& track, int right_button);
// A box spanned by the anchor and the pointer while the button is held: 1 when the pointer
// ended away from the anchor. A cancelled box is still given (the box spanned so far), with 0.
int drag_box(BOX& out, WINDVC& view, MOUSETRACK& track, int right_button);
// A circle about the pointer's start while the left button is held: 1 for a radius other than 0.
int rubber_band_circle(CIRCLEDESC& out, WINDVC& view, MOUSETRACK& track);
// A quarter ellipse dragged with the left button from one end to the other (the first movement
// decides which way it bends); with refine, a second drag trims it between the ellipse's
// points at the pointer's height and at its horizontal position. 1 when an arc was formed.
int rubber_band_arc(ARCDESC& out, WINDVC& view, MOUSETRACK& track, int refine);
// Segments appended to the path at each press of the left button, each from the last to the
// pointer (a quarter-ellipse curve while Control is held), until a press on the path's first
// point or on a point of the closing list; the path is tidied. 1 unless cancelled.
int rubber_band_path(PATH& path, WINDVC& view, MOUSETRACK& track, const PATH* closing, const POINT* start);
// An outline carried with the pointer from start: the box displaced by the pointer's movement
// until a button is pressed (a button already held counts once released) or Escape. 1 with the
// offset for a press of the left button, else 0 with a zero offset.
int drag_outline(const BOX& outline, POINT start, POINT& offset, WINDVC& view, MOUSETRACK& track);
