// Editing a zone as an area: cutting it by a drawn polygon, giving it cut-outs and merging it
// into another zone. Every operation that the polygon engine cannot carry out (no ring traced,
// or an inconsistent ring) leaves the outlines as they were.
#include "layout/msgtext.h"
#include "routing/polyboolean.h"
#include "routing/zone.h"

namespace {
// Edits outlines by asking the polygon engine for a difference or union and acting on the code it
// returns. Cutting turns a zone into copies handed back in pieces, while merging moves everything
// into the other zone and removes this one. Both pass holes through add_cutout, which may set
// zone_scratch when nothing of the zone is left, so its callers have to look at that flag
// afterwards.
enum : int {
    MSG_MERGE_INCONSISTENT = 8455,
    MSG_CLIP_INSIDE_CUTOUT = 8456,
};

void report_no_ring(int code) {
    if (code == POLYGON_NO_RING) warning_by_id(POLYGON_NO_RING_MESSAGE, "");
}

// The outline path and polygon of a zone become the polygon.
void take_outline(ZONE& zone, const POLYGON& polygon) {
    // Path and polygon must describe the same shape, since drawing uses the path for halftone
    // zones and the polygon for the others.
    zone.outline_path.clear();
    zone.outline_path.from_polygon(polygon);
    zone.outline = polygon;
    zone.changed = zone.dirty = zone.erase_pending = 1;
}
} // namespace

void ZONE::remove_self() {
    erase_pending = 1;
    detach();
}

// Answers 0 only when the layer does not match or the outline has fewer than three points; a
// polygon that misses the zone still answers 1.
int ZONE::split_by_polygon(LAYERSET on, const POLYGON& polygon, PTRARRAY& pieces) {
    if (!layers.intersects(on) || outline.count() < 3) return 0;
    POLYGONLIST parts;
    const int code = polygon_difference(outline, polygon, parts);
    report_no_ring(code);
    switch (code) {
    case POLYGON_SECOND_INSIDE:
    case POLYGON_BAD_RING:
        add_cutout(polygon);
        // Cut-out and halftone zones have no generated copper, so they stay valid.
        if (zone_type != ZONE_CUTOUT && zone_type != ZONE_HALFTONE) valid = 0;
        erase_pending = dirty = 1;
        break;
    // The polygon covers the whole outline, so nothing remains to keep.
    case POLYGON_FIRST_INSIDE:
        zone_scratch = 1;
        break;
    case POLYGON_CROSSING:
        for (int32_t i = 0; i < parts.count(); ++i) {
            ZONE* copy = ZONE_copy(this);
            take_outline(*copy, *parts[i]);
            // ZONE_copy brings no cut-outs, so each part is offered all of them. A cut-out lying
            // in the left part becomes a hole there and is ignored by the right part; one that
            // covers a part sets zone_scratch, and that copy is deleted.
            for (int32_t c = 0; c < cutouts.count(); ++c)
                copy->add_cutout(*cutouts[c]);
            if (copy->zone_scratch)
                delete copy;
            else
                pieces.insert(copy, -1);
        }
        zone_scratch = 1;
        break;
    default:
        break;
    }
    parts.delete_all();
    if (zone_scratch) remove_self();
    return 1;
}

// Taken by value because the polygon grows as it absorbs the cut-outs it overlaps.
void ZONE::add_cutout(POLYGON polygon) {
    if (polygon.count() < 3) return;
    // The index advances only when nothing was removed, since remove_at moves the next cut-out
    // into the same place.
    for (int32_t i = 0; i < cutouts.count();) {
        POLYGONLIST rings;
        const int code = polygon_union(polygon, *cutouts[i], rings, 1);
        report_no_ring(code);
        if (code == POLYGON_SECOND_INSIDE) {
            delete static_cast<POLYGON*>(cutouts.remove_at(i));
            continue;
        }
        if (code == POLYGON_FIRST_INSIDE || code == POLYGON_NO_RING) {
            rings.delete_all();
            return;
        }
        if (code == POLYGON_CROSSING) {
            // Copied out before delete_all frees the ring.
            polygon = *rings[0];
            rings.delete_all();
            delete static_cast<POLYGON*>(cutouts.remove_at(i));
            continue;
        }
        rings.delete_all();
        ++i;
    }
    if (outline.count() < 3) return;
    POLYGONLIST pieces;
    const int code = polygon_difference(outline, polygon, pieces);
    report_no_ring(code);
    // A polygon within the outline is kept as a hole; one that crosses the edge and leaves a
    // single piece reshapes the outline instead.
    if (code == POLYGON_SECOND_INSIDE || code == POLYGON_BAD_RING)
        cutouts.insert(new POLYGON(polygon), -1);
    else if (code == POLYGON_FIRST_INSIDE)
        zone_scratch = 1;
    else if (code == POLYGON_CROSSING && pieces.count() == 1)
        take_outline(*this, *pieces[0]);
    pieces.delete_all();
}

// The other zone survives and this one is removed. The answer is 1 whenever the pair was eligible,
// even if both stay as they were.
int ZONE::merge_with(LAYERSET on, const POLYGON& clip, LAYOUTOBJECT* other_object) {
    auto* other = dynamic_cast<ZONE*>(other_object);
    if (other == nullptr || other == this || !layers.intersects(on) || outline.count() < 3 ||
        other->outline.count() < 3)
        return 0;
    POLYGONLIST rings;
    const int code = polygon_union(outline, other->outline, rings, 1);
    if (code == POLYGON_NO_RING || code == POLYGON_BAD_RING) {
        // Both zones stay as they were: taking this outline would lose the other's own area.
        report_no_ring(code);
        if (code == POLYGON_BAD_RING) warning_by_id(MSG_MERGE_INCONSISTENT, "");
        rings.delete_all();
        return 1;
    }
    if (code == POLYGON_DISJOINT) {
        rings.delete_all();
        return 1;
    }
    // The remaining case, this zone inside the other, needs no new outline because the other
    // already covers it.
    if (code == POLYGON_SECOND_INSIDE) {
        take_outline(*other, outline);
    } else if (code == POLYGON_CROSSING) {
        take_outline(*other, *rings[0]);
        // Rings after the first become holes: two C shapes closing into a ring give the outer edge
        // first and the gap between them next.
        for (int32_t i = 1; i < rings.count(); ++i)
            other->add_cutout(*rings[i]);
    }
    if (code == POLYGON_SECOND_INSIDE || code == POLYGON_CROSSING) {
        // This runs after the outline is taken, because add_cutout tests each hole against the
        // other zone's outline. The clip area is taken out of each hole, so a hole entirely under
        // the clip disappears.
        for (int32_t c = 0; c < cutouts.count(); ++c) {
            POLYGONLIST pieces;
            const int cut = polygon_difference(*cutouts[c], clip, pieces);
            if (cut == POLYGON_DISJOINT || cut == POLYGON_BAD_RING || cut == POLYGON_NO_RING)
                other->add_cutout(*cutouts[c]);
            else if (cut == POLYGON_SECOND_INSIDE)
                warning_by_id(MSG_CLIP_INSIDE_CUTOUT, "");
            else if (cut == POLYGON_CROSSING)
                for (int32_t k = 0; k < pieces.count(); ++k)
                    other->add_cutout(*pieces[k]);
            pieces.delete_all();
        }
        // The other zone's outline changed: its copper is made again.
        other->invalidate();
        other->generate_pending = 1;
    }
    rings.delete_all();
    zone_scratch = 1;
    remove_self();
    return 1;
}
