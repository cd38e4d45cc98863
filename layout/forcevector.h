#pragma once
// A component's arrow from the centre of its pins to the mean position of the pins its
// connections pull towards (a member of each component).
#include <cstdint>

#include "core/box.h"
#include "core/point.h"

class COMPONENT;
class DVC;
struct PADREC;

struct FORCEVECTOR {
    FORCEVECTOR();
    void reset(COMPONENT& component);
    void add_pull(const PADREC& pad);
    void update(BOX& erase, BOX& draw, int& redraw, DVC* view);
    void draw(DVC& view);
    void draw_line(DVC& view, int colour_index);
    BOX extent() const;

    POINT centre{0, 0};
    double sum_x = 0;
    double sum_y = 0;
    int32_t count = 0; // -1: no force vector is shown
    POINT drawn_from{0, 0};
    POINT drawn_to{0, 0};
};
