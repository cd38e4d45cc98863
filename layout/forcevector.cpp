/*
 * Keeps the arrow that shows where a component's connections pull it. reset takes the pin centre
 * and clears the sums, add_pull then adds one pad position per call, and target turns the sums
 * into the two ends. update compares these with the ends it stored last time and reports what to
 * erase and draw, so drawn_from and drawn_to must keep describing the arrow on the screen until
 * then.
 */
#include "layout/forcevector.h"

#include "core/rounding.h"
#include "layout/connectionlist.h"
#include "layout/layoutobject.h"
#include "layout/padrec.h"
#include "output/dvc.h"

namespace {
// Arrow head sizes (half width and length), and the margin around a drawn arrow.
constexpr int32_t ARROW_HALF_WIDTH = 101600;
constexpr int32_t ARROW_LENGTH = 203200;
constexpr int32_t ARROW_MARGIN = 203200;

// The centre of the box of the object's pins; false without pins.
bool pin_centre(LAYOUTOBJECT& object, POINT& out, bool* copper_attached) {
    PADREC* pins = nullptr;
    int32_t n = 0;
    object.get_pins(pins, n);
    BOX box;
    for (int32_t i = 0; pins != nullptr && i < n; ++i) {
        box.extend(pins[i].centre());
        // Only ever set to true, so the caller has to start it at false; a null pointer skips the
        // test.
        if (copper_attached != nullptr && (pins[i].flags & PAD_COPPER)) *copper_attached = true;
    }
    if (box.is_empty()) return false;
    out = box.centre();
    return true;
}

BOX line_box(POINT a, POINT b) {
    BOX box = BOX::from_corners(a, b);
    box.inflate(ARROW_MARGIN);
    return box;
}
} // namespace

FORCEVECTOR::FORCEVECTOR() = default;

void FORCEVECTOR::reset(LAYOUTOBJECT& object) {
    owner = &object;
    sum_x = sum_y = 0;
    count = 0;
    bool attached = false;
    if (!pin_centre(object, centre, &attached)) centre = {0, 0};
    // With -1, add_pull ignores its pads and target gives the empty line until the next reset.
    if (attached) count = -1;
}

void FORCEVECTOR::add_pull(const PADREC& pad) {
    if (count < 0 || net_is_unnamed(pad.net)) return;
    sum_x += pad.x;
    sum_y += pad.y;
    ++count;
}

void FORCEVECTOR::target(POINT& from, POINT& to) const {
    if (count < 1) {
        from = to = {0, 0};
        return;
    }
    from = centre;
    // Pulls at (0, 0) and (300, 100) give the end (150, 50).
    to = {round_to_int(sum_x / count), round_to_int(sum_y / count)};
}

void FORCEVECTOR::update(BOX& erase, BOX& draw, int& redraw, DVC* view) {
    POINT from, to;
    target(from, to);
    // Without pulls both ends are the origin, so an object that had no arrow and still has none
    // leaves here.
    if (from == drawn_from && to == drawn_to) return;
    if (!(drawn_from == drawn_to)) {
        if (view != nullptr) {
            // With a view the old arrow is drawn over at once, which needs the stored ends before
            // they are replaced; without one its box is left to the caller.
            draw_line(*view, 1);
            redraw = 1;
        } else {
            erase.unite(line_box(drawn_from, drawn_to));
        }
    }
    // The new arrow is not drawn here; its box only joins the area to draw.
    if (!(from == to)) draw.unite(line_box(from, to));
    drawn_from = from;
    drawn_to = to;
}

void FORCEVECTOR::draw(DVC& view) {
    if (count < 1) return;
    // The object may have moved since the last update (it draws itself while dragged).
    if (owner != nullptr) pin_centre(*owner, centre, nullptr);
    POINT from, to;
    target(from, to);
    view.draw_arrow(from.x, from.y, to.x, to.y, ARROW_HALF_WIDTH, ARROW_LENGTH, force_vector_colour);
}

void FORCEVECTOR::draw_line(DVC& view, int colour_index) {
    if (colour_index < 0 || colour_index > 6 || drawn_from == drawn_to) return;
    const int32_t colour = colour_index == 0 ? force_vector_colour : colour_table_entry(colour_index);
    view.draw_arrow(drawn_from.x, drawn_from.y, drawn_to.x, drawn_to.y, ARROW_HALF_WIDTH, ARROW_LENGTH,
                    colour);
}

BOX FORCEVECTOR::extent() const {
    if (drawn_from == drawn_to) return BOX();
    return line_box(drawn_from, drawn_to);
}
