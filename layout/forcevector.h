#pragma once
// A component's arrow from the centre of its pins to the mean position of the pins its
// connections pull towards (a member of each component).
#include <cstdint>

#include "core/box.h"
#include "core/point.h"

class DVC;
class LAYOUTOBJECT;
struct PADREC;

struct FORCEVECTOR {
    FORCEVECTOR();
    // Sums and count 0, the centre that of the box of the object's pins; no arrow (count -1)
    // when copper is attached to any pin. The object is remembered for drawing.
    void reset(LAYOUTOBJECT& object);
    // Pins without a net or on an automatic net do not pull.
    void add_pull(const PADREC& pad);
    // From the centre to the mean of the pulls, rounded; the empty line (both points the
    // origin) without pulls.
    void target(POINT& from, POINT& to) const;
    void update(BOX& erase, BOX& draw, int& redraw, DVC* view);
    // The arrow from the centre of the pins as they are now to the mean.
    void draw(DVC& view);
    // The arrow last drawn, in colour table entry (index), 0 the force-vector colour; indexes
    // above 6 draw nothing.
    void draw_line(DVC& view, int colour_index);
    BOX extent() const;

    POINT centre{0, 0};
    double sum_x = 0;
    double sum_y = 0;
    int32_t count = 0; // -1: no force vector is shown
    POINT drawn_from{0, 0};
    POINT drawn_to{0, 0};
    LAYOUTOBJECT* owner = nullptr; // set by reset
};
