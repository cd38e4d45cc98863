// Drawing pads and tracks, and the repaint passes of the copper store. The draw mode's low four
// bits select the pass; for pads the class bit (0x10 a pin of an object, 0x20 a free pad or via)
// is added for the colour lookup.
#include "layout/copperstore.h"
#include "layout/padstyle.h"
#include "output/dvc.h"
#include "output/gstyle.h"
#include "platform/wingdi.h"

namespace {
// The mode stays selected in the DC until the next call, so a pass that depends on one sets its
// own. A device with no HDC is left as it is.
void set_raster_op(DVC& view, int op) {
    if (HDC dc = view.hdc()) SetROP2(dc, op);
}

int pad_class(const PADREC& pad) {
    return pad.is_owned() ? DRAW_PIN : DRAW_FREE_PAD;
}
} // namespace

namespace {
// A pad without a style object draws nothing. The drill branch needs the layer set to equal the
// drill set exactly; drill combined with other layers takes the general path.
void draw_pad_as(const PADREC& pad, DVC& device, int mode) {
    const PADSTYLE* style = pad.style_object();
    if (style == nullptr) return;
    if (pad.layers == LAYERSET(static_cast<uint32_t>(LAYER_DRILL)))
        style->draw_drill(pad.layers, pad.placement(), device, mode);
    else
        style->draw(pad.layers, pad.placement(), pad.is_owned() ? 1 : 0, device, mode);
}
} // namespace

// In the normal and tagged passes the pad's own state picks the colour, and tagged wins over
// highlighted. Either state drops the class bit, so pins and free pads then use the same colour
// mode. Only these two passes set PAD_DRAWN.
void PADREC::draw(DVC& device, int mode) {
    const int m = mode & DRAW_MODE_MASK;
    if (m == DRAW_NORMAL || m == DRAW_TAGGED) {
        int use = mode | pad_class(*this);
        if (is_tagged())
            use = DRAW_TAGGED;
        else if (flags & PAD_HIGHLIGHT)
            use = DRAW_HIGHLIGHT;
        draw_pad_as(*this, device, use);
        flags |= PAD_DRAWN;
        return;
    }
    if (m == DRAW_OUTLINE_VIEW) return;
    // Pads on the void net show in the two passes above but are left out of the rest.
    if (net != nullptr && net == net_void()) return;
    draw_pad_as(*this, device, mode | pad_class(*this));
}

// Skips the tag, net and PAD_DRAWN handling of draw, so the caller's mode applies as given and the
// flags stay unchanged.
void PADREC::draw_highlight(DVC& device, int mode) {
    draw_pad_as(*this, device, mode | pad_class(*this));
}

namespace {
void draw_polyline(const TRACK& t, DVC& device, int32_t colour) {
    device.draw_track(t.flags & TRACK_SQUARE, t.width(), t.start_radius, t.end_radius, t.segments,
                      t.vertices(), colour);
}
} // namespace

void TRACK::draw(DVC& device, int mode) {
    const int m = mode & DRAW_MODE_MASK;
    const LAYERSET on(layer);
    switch (m) {
    case DRAW_NORMAL:
    case DRAW_TAGGED: {
        // A tagged track is filled in its normal colour even in the tagged pass, because the
        // outline below shows the tag.
        const int colour_mode = is_tagged() ? DRAW_NORMAL : (flags & TRACK_HIGHLIGHT) ? DRAW_HIGHLIGHT : mode;
        draw_polyline(*this, device, on.colour(colour_mode));
        if (is_tagged() || (flags & TRACK_VISITED)) {
            const int32_t outline = (flags & TRACK_VISITED) ? 0x00FF00 : on.colour(DRAW_TAGGED);
            const POINT* v = vertices();
            // A track has one more vertex than segments. With 3 segments, v[0] to v[3] are read:
            // the first outline gets start_radius, the last end_radius and the middle one 0 for
            // both.
            for (int32_t i = 0; i < segments; ++i)
                device.draw_track_outline(SEGMENT{v[i], v[i + 1]}, width(), i == 0 ? start_radius : 0,
                                          i == segments - 1 ? end_radius : 0, outline);
        }
        flags |= TRACK_DRAWN;
        return;
    }
    case DRAW_ERASE:
        draw_polyline(*this, device, on.colour(DRAW_ERASE));
        return;
    case DRAW_OUTLINE_VIEW: {
        // This view shows silk tracks alone, as thin lines that ignore the track's width and end
        // radii.
        if (layer != LAYER_TOP_SILK && layer != LAYER_BOTTOM_SILK) return;
        const int32_t c = on.colour(mode);
        GSTYLE thin;
        thin.init_line(c, 0);
        const POINT* v = vertices();
        for (int32_t i = 0; i < segments; ++i)
            device.draw_line(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, thin, c);
        return;
    }
    case DRAW_RESIST:
        if (layer == LAYER_TOP_RESIST || layer == LAYER_BOTTOM_RESIST)
            draw_polyline(*this, device, on.colour(mode));
        return;
    case DRAW_PASTE:
        if (layer == LAYER_TOP_MASK || layer == LAYER_BOTTOM_MASK)
            draw_polyline(*this, device, on.colour(mode));
        return;
    case DRAW_DRILL_PLOT:
    case DRAW_DRILL_DATA:
    case DRAW_MECHANICAL:
        return;
    default:
        // Void copper is left out of these passes; the cases above return without testing the net.
        if (net != nullptr && net == net_void() &&
            (m == DRAW_FIXED || m == DRAW_HIGHLIGHT || m == DRAW_OUTLINE || m == DRAW_ARTWORK || m >= 13))
            return;
        draw_polyline(*this, device, on.colour(mode));
        return;
    }
}

void TRACK::draw_highlight(DVC& device, int mode) {
    draw_polyline(*this, device, LAYERSET(layer).colour(mode));
}

// With all set, everything that overlaps the box is drawn, otherwise just items with a redraw bit.
// Changed items outside the box keep their bit for a later pass, and so do pins, which are skipped
// here.
void COPPERSTORE::draw_area(const BOX& box, int all, DVC& view, int mode) {
    const int m = mode & DRAW_MODE_MASK;
    // R2_MERGEPEN ORs the pen into the screen, so crossing tracks mix their colours. R2_COPYPEN
    // below lets pads cover them, except in viewer mode.
    set_raster_op(view, R2_MERGEPEN);
    for (int layer = m == DRAW_OUTLINE_VIEW ? LAYER_TOP_SILK : 0; layer < TRACK_STORES; ++layer)
        for_each_track(layer, [&](TRACK* t) {
            if (!t->extent.overlaps(box) || (!all && !(t->flags & TRACK_REDRAW))) return;
            t->draw(view, mode);
            t->flags &= ~TRACK_REDRAW;
        });
    set_raster_op(view, viewer_mode ? R2_MERGEPEN : R2_COPYPEN);
    if (m == DRAW_OUTLINE_VIEW) return;
    for_each_pad([&](PADREC* p) {
        if (p->is_owned() || !p->extent.overlaps(box) || (!all && !(p->flags & PAD_REDRAW))) return;
        p->draw(view, mode);
        p->flags &= ~PAD_REDRAW;
    });
}

// Erasing comes first because it overwrites pixels: done later, it would wipe live copper just
// drawn at the same place. Pass 1 leaves the change bits set, since pass 2 still needs them to
// find the items.
void COPPERSTORE::draw_changes(DVC& view) {
    auto pad_changed = [](const PADREC* p) {
        return !p->is_owned() && (p->flags & (PAD_REDRAW | PAD_ERASE));
    };
    auto track_changed = [](const TRACK* t) { return (t->flags & (TRACK_REDRAW | TRACK_ERASE)) != 0; };
    // Pass 1: what was deleted is erased.
    set_raster_op(view, R2_COPYPEN);
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(
            layer,
            [&](TRACK* t) {
                if (t->is_deleted() && track_changed(t)) t->draw(view, DRAW_ERASE);
            },
            1);
    for_each_pad(
        [&](PADREC* p) {
            if (p->is_deleted() && pad_changed(p)) p->draw(view, DRAW_ERASE);
        },
        1);
    // Pass 2: what lives is drawn again, and every item seen loses its redraw bits.
    set_raster_op(view, untagged_redraw ? R2_COPYPEN : R2_MERGEPEN);
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(
            layer,
            [&](TRACK* t) {
                if (!track_changed(t)) return;
                // A live track with just the erase bit, as draw_flagged leaves it, is repainted
                // too; a deleted one only loses its bits.
                if (!t->is_deleted()) t->draw(view, DRAW_NORMAL);
                t->flags &= ~(TRACK_ERASE | TRACK_REDRAW);
            },
            1);
    for_each_pad(
        [&](PADREC* p) {
            if (!pad_changed(p)) return;
            if (!p->is_deleted()) p->draw(view, DRAW_NORMAL);
            p->flags &= ~(PAD_ERASE | PAD_REDRAW);
        },
        1);
}

void COPPERSTORE::draw_flagged(DVC& view, int force) {
    // Starting from 0, successive calls give phases 1, 0, 1; force gives 1 whatever came before.
    highlight_phase = force || highlight_phase == 0 ? 1 : 0;
    const int mode = highlight_phase ? 4 : 0;
    BOX visible;
    view.visible_area(visible);
    set_raster_op(view, R2_COPYPEN);
    for (int32_t i = 0; i < flagged_pads.count(); ++i) {
        auto* p = static_cast<PADREC*>(flagged_pads.at(i));
        if (p->is_deleted() || !p->extent.overlaps(visible)) continue;
        p->draw_highlight(view, mode);
        // The erase bit on a live pad makes the next draw_changes repaint it in its normal state.
        if (highlight_phase) p->flags |= PAD_ERASE;
    }
    for (int32_t i = 0; i < flagged_tracks.count(); ++i) {
        auto* t = static_cast<TRACK*>(flagged_tracks.at(i));
        if (t->is_deleted() || !t->extent.overlaps(visible)) continue;
        t->draw_highlight(view, mode);
        if (highlight_phase) t->flags |= TRACK_ERASE;
    }
}

// Sets no raster mode and clears no redraw bits. Tracks go first so that pads lie on top of them.
void COPPERSTORE::draw_to_device(DVC& device, int mode) {
    BOX visible;
    device.visible_area(visible);
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(layer, [&](TRACK* t) {
            if (t->extent.overlaps(visible)) t->draw(device, mode);
        });
    for_each_pad([&](PADREC* p) {
        if (!p->is_owned() && p->extent.overlaps(visible)) p->draw(device, mode);
    });
}
