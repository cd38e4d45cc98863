// The clearance shapes of the copper store's own records: pads, vias and tracks.
#include "layout/clearseg.h"
#include "layout/padrec.h"
#include "layout/padstyle.h"
#include "layout/strategy.h"
#include "layout/track.h"

void PADREC::add_clearance_shapes(SHAPELIST& shapes) const {
    if (is_tagged()) return;
    const PADSTYLE* s = style_object();
    if (s == nullptr) return;
    const STRATEGY* strategy = strategy_for_net(net);
    const TRANSFORM at = placement();
    if (layers != LAYERSET(static_cast<uint32_t>(LAYER_DRILL)))
        s->add_clearance_shapes(strategy, layers, at, shapes);
    // A pin's hole reaches through every copper layer, also those where it has no copper.
    if (is_owned() && s->hole != 0 && layers != LAYERSET(LAYERSET_ALL_COPPER))
        s->add_hole_shape(strategy, layers, at, shapes);
}

void TRACK::add_clearance_shapes(SHAPELIST& shapes) const {
    if (is_tagged()) return;
    const STRATEGY* strategy = strategy_for_net(net);
    const int32_t kind = (flags & TRACK_AUTOROUTED) ? SHAPE_VIA : SHAPE_TRACE;
    add_segment_chain(shapes, kind, strategy, LAYERSET(static_cast<uint32_t>(layer)), vertices(),
                      segments + 1, width());
}
