// How each pad kind draws itself on an output device in every draw mode. w, h, k, d and g are
// width, height, drill mark, drill hole and guard; modes are the low four bits of the draw
// mode, above 12 they draw as the default case of each kind.
#include "core/drawmode.h"
#include "core/exactmath.h"
#include "core/layerset.h"
#include "layout/cpadstyle.h"
#include "layout/csmpadstyle.h"
#include "layout/dpadstyle.h"
#include "layout/drilltool.h"
#include "layout/ecpadstyle.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/rsmpadstyle.h"
#include "layout/spadstyle.h"
#include "output/dvc.h"
#include "output/gstyle.h"

int32_t drill_screen_colour() {
    return layer_screen_colours[LAYER_DRILL];
}

int32_t drill_output_colour() {
    return layer_output_colours[LAYER_DRILL];
}

namespace {
// The device's rectangle pads turn only: a placement mirrored in one axis turns the other way.
int rect_rotation(const TRANSFORM& t) {
    // A full turn is 3600. Flags 1 and 2 mirror in one axis and negate the turn. Flags 3 mirror in
    // both axes, which equals a half turn and leaves a rectangle as it was, so the turn is kept.
    int r = t.rotation;
    if ((t.mirror_flags & 3) == 1 || (t.mirror_flags & 3) == 2) r = -r;
    // The remainder keeps the sign of its dividend, so a negative turn is lifted back into 0 to
    // 3599: 300 with flags 1 becomes -300 and then 3300.
    r %= 3600;
    return r < 0 ? r + 3600 : r;
}

void rect_pad(DVC& device, const TRANSFORM& t, int32_t w, int32_t h, int32_t hole, int32_t corner,
              int32_t c) {
    device.draw_rect_pad(t.x, t.y, rect_rotation(t), w, h, hole, corner, c);
}

// Unlike rect_pad, this hands rotation and mirror flags to the device unchanged, because the round
// pad call takes both.
void round_pad(DVC& device, const TRANSFORM& t, int32_t diameter, int32_t hole, int32_t c) {
    device.draw_round_pad(t.x, t.y, t.rotation, t.mirror_flags, diameter, hole, c);
}

void outline_circle(DVC& device, POINT centre, int32_t radius, int32_t c) {
    GSTYLE pen;
    pen.init_line(c, 0);
    device.draw_circle_at(centre, radius, pen, c);
}

bool no_growth(int mode) {
    return (mode & DRAW_NO_GROWTH) != 0;
}

// A pad's width or height in a mask drawing: grown by twice the guard, unless growth is off;
// sizes read from a file may be extreme, so the sum saturates.
int32_t mask_size(int mode, int32_t size, int32_t guard) {
    // Both terms are widened before the sum, so clamp32 sees the true value. Size 60 with guard 5
    // gives 70, a margin of 5 on either side. A negative guard never gets here: the callers test
    // it first and draw no opening, even with growth off.
    return no_growth(mode) ? size : clamp32(static_cast<WIDE>(size) + 2 * static_cast<WIDE>(guard));
}
} // namespace

// Paints a disc as wide as the hole over a pad that is already drawn, so it must follow the pad
// call. Without the pin flag the disc is painted in colour 0 rather than left out.
void PADSTYLE::fill_hole(const TRANSFORM& placement, int pin_flag, DVC& device) const {
    if (hole == 0) return;
    round_pad(device, placement, hole, 0, pin_flag ? drill_screen_colour() : 0);
}

// The shared hole drawing of the pad kinds. It takes its colour from the layer set alone, not from
// the style's colour(), and -1 there means that nothing is drawn. The draw methods below come here
// only in the drill modes; the other cases serve direct calls.
void PADSTYLE::draw_drill(LAYERSET layers, const TRANSFORM& placement, DVC& device, int mode) const {
    if (!has_hole()) return;
    const int32_t c = layers.colour(mode);
    if (c == -1) return;
    // The cast holds only because is_stack() was asked first. For other kinds the pointer stays
    // null and the slot fields are never read.
    const PADSTACK* stack = is_stack() ? static_cast<const PADSTACK*>(this) : nullptr;
    const int32_t d = hole;
    switch (mode & DRAW_MODE_MASK) {
    case DRAW_NORMAL:
    case DRAW_ERASE:
    case DRAW_FIXED:
    case DRAW_TAGGED: {
        GSTYLE fill;
        fill.init_fill(0, -1, c);
        device.draw_circle(placement.x, placement.y, d / 2, fill, c);
        return;
    }
    case DRAW_DRILL_PLOT: {
        // A slot is listed under its length A.
        const int32_t size = drill_tool != nullptr
                                 ? drill_tool->size
                                 : (stack != nullptr && stack->hole_kind == STACK_SLOT ? stack->slot_a : d);
        // The tool's symbol replaces the circle only if draw_drill_symbol reports success;
        // otherwise control falls through to the circle. The extra high bits go into the symbol's
        // colour only, and the circle keeps the plain one.
        if (drill_tool != nullptr && drill_tool->symbol != nullptr &&
            draw_drill_symbol(*drill_tool, placement.offset(), device, c | 0x0F000000))
            return;
        outline_circle(device, placement.offset(), size / 2, c);
        return;
    }
    case DRAW_DRILL_DATA:
        // Pad and hole have the same diameter here, so the call carries the hole size twice and no
        // copper width.
        round_pad(device, placement, d, d, c);
        return;
    default:
        return;
    }
}

// The hole argument of the pad call changes with the mode: the drill hole on screen and by
// default, the drill mark in artwork, and 0 where the disc must be solid. The pin flag matters
// only in the two modes that call fill_hole.
void CPADSTYLE::draw(LAYERSET layers, const TRANSFORM& placement, int pin_flag, DVC& device, int mode) const {
    const int32_t c = colour(layers, mode);
    if (c == -1) return;
    const int32_t w = width, k = mark, d = hole, g = guard;
    switch (mode & DRAW_MODE_MASK) {
    case DRAW_NORMAL:
    case DRAW_TAGGED:
        round_pad(device, placement, w, d, c);
        fill_hole(placement, pin_flag, device);
        return;
    case DRAW_ERASE:
        // Hole 0 makes the erasing disc solid, so whatever was painted in the hole goes too.
        round_pad(device, placement, w, 0, c);
        return;
    case DRAW_OUTLINE:
        outline_circle(device, placement.offset(), w / 2, c);
        if (d != 0) outline_circle(device, placement.offset(), d / 2, c);
        return;
    case DRAW_ARTWORK:
        round_pad(device, placement, w, k, c);
        return;
    case DRAW_RESIST:
        // A guard of 0 still gives an opening, exactly as wide as the pad; only a negative guard
        // leaves the pad covered.
        if (g >= 0) round_pad(device, placement, mask_size(mode, w, g), 0, c);
        return;
    case DRAW_PASTE:
    case DRAW_MECHANICAL:
        return;
    case DRAW_DRILL_PLOT:
    case DRAW_DRILL_DATA:
        draw_drill(layers, placement, device, mode);
        return;
    default: // 2, 3, 4 and above 12
        round_pad(device, placement, w, d, c);
        return;
    }
}

// The square counterpart of the round pad: w serves as both sides, and turning goes through
// rect_pad.
void SPADSTYLE::draw(LAYERSET layers, const TRANSFORM& placement, int pin_flag, DVC& device, int mode) const {
    const int32_t c = colour(layers, mode);
    if (c == -1) return;
    const int32_t w = width, k = mark, d = hole, g = guard;
    switch (mode & DRAW_MODE_MASK) {
    case DRAW_NORMAL:
    case DRAW_TAGGED:
        rect_pad(device, placement, w, w, d, 0, c);
        fill_hole(placement, pin_flag, device);
        return;
    case DRAW_ERASE:
        rect_pad(device, placement, w, w, 0, 0, c);
        return;
    case DRAW_OUTLINE: {
        GSTYLE pen;
        pen.init_line(c, 0);
        // The outline is the box around the placed pad, with sides parallel to the axes, so a pad
        // turned by an odd angle shows its enclosing box and not its turned edges.
        device.draw_box(bounds(placement), pen, c);
        if (d != 0) outline_circle(device, placement.offset(), d / 2, c);
        return;
    }
    case DRAW_ARTWORK:
        rect_pad(device, placement, w, w, k, 0, c);
        return;
    case DRAW_RESIST:
        if (g >= 0) {
            const int32_t s = mask_size(mode, w, g);
            rect_pad(device, placement, s, s, 0, 0, c);
        }
        return;
    case DRAW_PASTE:
    case DRAW_MECHANICAL:
        return;
    case DRAW_DRILL_PLOT:
    case DRAW_DRILL_DATA:
        draw_drill(layers, placement, device, mode);
        return;
    default:
        rect_pad(device, placement, w, w, d, 0, c);
        return;
    }
}

void DPADSTYLE::draw(LAYERSET layers, const TRANSFORM& placement, int pin_flag, DVC& device, int mode) const {
    const int32_t c = colour(layers, mode);
    if (c == -1) return;
    // The corner value comes from the width alone and in whole units: width 62 gives 12. The
    // resist opening uses the same r, so its corners don't grow with the guard.
    const int32_t w = width, h = height, k = mark, d = hole, g = guard, r = width / 5;
    switch (mode & DRAW_MODE_MASK) {
    case DRAW_NORMAL:
    case DRAW_TAGGED:
        rect_pad(device, placement, w, h, d, r, c);
        // Not the same as fill_hole: without the pin flag, or with a drill colour of 0, no disc is
        // painted at all, where fill_hole would paint one in colour 0.
        if (pin_flag && drill_screen_colour() != 0 && d != 0)
            round_pad(device, placement, d, 0, drill_screen_colour());
        return;
    case DRAW_ERASE:
        // Corner 0 erases the full rectangle, which also covers the rounded corners of the drawn
        // pad.
        rect_pad(device, placement, w, h, 0, 0, c);
        return;
    case DRAW_ARTWORK:
        rect_pad(device, placement, w, h, k, r, c);
        return;
    case DRAW_RESIST:
        if (g >= 0) {
            rect_pad(device, placement, mask_size(mode, w, g), mask_size(mode, h, g), 0, r, c);
        }
        return;
    case DRAW_PASTE:
    case DRAW_MECHANICAL:
        return;
    case DRAW_DRILL_PLOT:
    case DRAW_DRILL_DATA:
        draw_drill(layers, placement, device, mode);
        return;
    default: // 2, 3, 4, 6 and above 12
        rect_pad(device, placement, w, h, d, r, c);
        return;
    }
}

void ECPADSTYLE::draw(LAYERSET layers, const TRANSFORM& placement, int, DVC& device, int mode) const {
    const int32_t c = colour(layers, mode);
    if (c == -1) return;
    // From here on the pad is drawn at the finger's own placement. Using the caller's placement in
    // any case below would put that drawing out of line with the others.
    const TRANSFORM finger = finger_placement(placement);
    const int32_t w = width, h = height, g = guard;
    switch (mode & DRAW_MODE_MASK) {
    case DRAW_RESIST:
        if (g >= 0) {
            rect_pad(device, finger, mask_size(mode, w, g), mask_size(mode, h, g), 0, 0, c);
        }
        return;
    case DRAW_PASTE:
    case DRAW_DRILL_PLOT:
    case DRAW_DRILL_DATA:
    case DRAW_MECHANICAL:
        return;
    // Erase and outline modes land here as well, so the outline of this kind is a filled
    // rectangle.
    default:
        rect_pad(device, finger, w, h, 0, 0, c);
        return;
    }
}

// This kind passes hole 0 in every pad call and draws nothing in the drill modes. Its paste
// opening comes from the default case at the pad's own width, without the guard.
void CSMPADSTYLE::draw(LAYERSET layers, const TRANSFORM& placement, int, DVC& device, int mode) const {
    const int32_t c = colour(layers, mode);
    if (c == -1) return;
    const int32_t w = width, g = guard;
    switch (mode & DRAW_MODE_MASK) {
    case DRAW_OUTLINE:
        outline_circle(device, placement.offset(), w / 2, c);
        return;
    case DRAW_RESIST:
        if (g >= 0) round_pad(device, placement, mask_size(mode, w, g), 0, c);
        return;
    case DRAW_DRILL_PLOT:
    case DRAW_DRILL_DATA:
    case DRAW_MECHANICAL:
        return;
    default: // 9 (paste mask) and all others
        round_pad(device, placement, w, 0, c);
        return;
    }
}

// Follows the round surface pad with two sides, but has no outline case, so that mode fills the
// rectangle.
void RSMPADSTYLE::draw(LAYERSET layers, const TRANSFORM& placement, int, DVC& device, int mode) const {
    const int32_t c = colour(layers, mode);
    if (c == -1) return;
    const int32_t w = width, h = height, g = guard;
    switch (mode & DRAW_MODE_MASK) {
    case DRAW_RESIST:
        if (g >= 0) {
            rect_pad(device, placement, mask_size(mode, w, g), mask_size(mode, h, g), 0, 0, c);
        }
        return;
    case DRAW_DRILL_PLOT:
    case DRAW_DRILL_DATA:
    case DRAW_MECHANICAL:
        return;
    default: // 9 (paste mask) and all others
        rect_pad(device, placement, w, h, 0, 0, c);
        return;
    }
}

void PSMPADSTYLE::draw(LAYERSET layers, const TRANSFORM& placement, int, DVC& device, int mode) const {
    const int32_t c = colour(layers, mode);
    if (c == -1) return;
    const int32_t k = mark, d = hole, g = guard;
    // Hands over the polygon in pad coordinates together with the placement. Passing an already
    // transformed polygon would apply the placement twice.
    auto poly_pad = [&](const POLYGON& p, int32_t h) {
        device.draw_poly_pad(placement.x, placement.y, placement.rotation, placement.mirror_flags, p, h, c);
    };
    switch (mode & DRAW_MODE_MASK) {
    case DRAW_OUTLINE: {
        // fill_world_polygon takes no placement, so the points are moved first, on a copy because
        // the style is const.
        POLYGON placed = polygon;
        placed.transform(placement);
        device.fill_world_polygon(placed, c);
        if (d != 0) outline_circle(device, placement.offset(), d / 2, c);
        return;
    }
    case DRAW_ARTWORK:
        poly_pad(polygon, k);
        return;
    case DRAW_RESIST: {
        if (g < 0) return;
        if (no_growth(mode)) {
            poly_pad(polygon, 0);
            return;
        }
        // The grown outline on a copy: drawing never changes the style.
        POLYGON grown = polygon;
        grown.offset(g);
        // Moving the edges outward can make a concave outline cross itself. Such a result is
        // dropped, and a rectangle around the whole pad is opened instead.
        if (grown.is_simple()) {
            poly_pad(grown, 0);
            return;
        }
        const BOX b = bounds(placement);
        const POINT centre = b.centre();
        // The box already includes the placement, hence rotation 0. A box of 100 by 40 with guard
        // 5 opens 110 by 50 about the same centre.
        device.draw_rect_pad(centre.x, centre.y, 0, b.x2 - b.x1 + 2 * g, b.y2 - b.y1 + 2 * g, 0, 0, c);
        return;
    }
    case DRAW_PASTE:
        // Paste is applied only where is_smt() holds; with a hole argument of 0 the opening is
        // solid.
        if (is_smt()) poly_pad(polygon, 0);
        return;
    case DRAW_DRILL_PLOT:
    case DRAW_DRILL_DATA:
        draw_drill(layers, placement, device, mode);
        return;
    case DRAW_MECHANICAL:
        return;
    default:
        poly_pad(polygon, d);
        return;
    }
}

// The region call has no mirror flags, so the mirroring is folded into the angle by rect_rotation.
void PADSTACK::draw_slot(const TRANSFORM& placement, DVC& device, int32_t colour) const {
    device.draw_region_polygon(placement.x, placement.y, rect_rotation(placement), slot_a, slot_b, 0, slot_c,
                               colour);
}

// Draws the layer styles of the stack as one region and adds the hole itself. In these modes the
// layer styles get pin flag 0.
void PADSTACK::draw(LAYERSET layers, const TRANSFORM& placement, int, DVC& device, int mode) const {
    const int32_t c = colour(layers, mode);
    if (c == -1) return;
    const int m = mode & DRAW_MODE_MASK;
    switch (m) {
    case DRAW_NORMAL:
    case DRAW_TAGGED:
    case DRAW_FIXED:
    case DRAW_OUTLINE_VIEW:
    case DRAW_ARTWORK: {
        // Decides both the size and the moment of the hole. On screen it is hole wide and comes
        // after the region is closed; in the other modes it is mark wide and lies inside the
        // region. One of the two branches runs, so the hole is drawn once.
        const bool screen = m == DRAW_NORMAL || m == DRAW_TAGGED;
        device.begin_region(name_, placement, bounds(placement),
                            !screen && hole_kind == STACK_HOLE ? mark : 0, c);
        // Each style gets a set made from its own layer number, so it finds its colour for that
        // layer and not for the whole set.
        for (int layer = 0; layer < 16; ++layer)
            if (layer_styles_[layer] != nullptr && layers.has_layer(layer))
                layer_styles_[layer]->draw(LAYERSET(static_cast<uint32_t>(layer)), placement, 0, device,
                                           mode);
        if (!screen) {
            // The hole inside the region, in the drill layer's output colour.
            if (hole_kind == STACK_HOLE)
                device.draw_region_ellipse(placement.x, placement.y, mark / 2, mark / 2,
                                           drill_output_colour());
            else if (hole_kind == STACK_SLOT)
                draw_slot(placement, device, drill_output_colour());
        }
        // Closes the begin_region above; a return added between them would leave the region open.
        device.end_region();
        if (screen) {
            if (hole_kind == STACK_HOLE)
                device.draw_region_ellipse(placement.x, placement.y, hole / 2, hole / 2,
                                           drill_screen_colour());
            else if (hole_kind == STACK_SLOT)
                draw_slot(placement, device, drill_screen_colour());
        }
        return;
    }
    case DRAW_RESIST:
    case DRAW_PASTE: {
        const int top = m == DRAW_RESIST ? LAYER_TOP_RESIST : LAYER_TOP_MASK;
        const int bottom = m == DRAW_RESIST ? LAYER_BOTTOM_RESIST : LAYER_BOTTOM_MASK;
        // The copper layer on that side decides whether the opening is drawn: if it has no colour
        // in this mode, the side is skipped. The style then gets the caller's whole layer set,
        // unlike in the copper modes.
        if (LAYERSET(static_cast<uint32_t>(LAYER_TOP_COPPER)).colour(mode) != -1 &&
            layer_styles_[top] != nullptr)
            layer_styles_[top]->draw(layers, placement, 0, device, mode);
        if (LAYERSET(static_cast<uint32_t>(LAYER_BOTTOM_COPPER)).colour(mode) != -1 &&
            layer_styles_[bottom] != nullptr)
            layer_styles_[bottom]->draw(layers, placement, 0, device, mode);
        return;
    }
    case DRAW_DRILL_PLOT:
        draw_drill(layers, placement, device, mode);
        return;
    case DRAW_DRILL_DATA:
        // Only round holes appear in the drill data. Slots are drawn in mechanical mode instead,
        // so a stack's hole shows up in one of the two.
        if (hole_kind == STACK_HOLE)
            device.draw_region_ellipse(placement.x, placement.y, hole / 2, hole / 2, c);
        return;
    case DRAW_MECHANICAL:
        if (hole_kind == STACK_SLOT) draw_slot(placement, device, c);
        return;
    default: // 1, 4, 6 and others
        return;
    }
}
