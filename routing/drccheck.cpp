#include "routing/drccheck.h"

#include "layout/clearshape.h"
#include "layout/copperstore.h"
#include "layout/padstyle.h"
#include "layout/style.h"

int drc_check_item(const CLEARSHAPE& shape, NET net, PTRARRAY*) {
    if (shape.layer < 0 || shape.layer >= COPPER_STORES) return 0;
    const int32_t reach = shape.largest_clearance();
    int violated = 0;
    copper_store.for_each_pad([&](PADREC* p) {
        if (violated || p->is_tagged() || !p->layers.has_layer(shape.layer)) return;
        if (net != nullptr && p->net == net) return;
        BOX b = p->extent_of(0);
        BOX near = b;
        near.inflate(reach);
        if (b.is_empty() || !near.overlaps(shape.extent)) return;
        const PADSTYLE* style = p->style_object();
        const bool via = !p->is_owned() && style != nullptr &&
                         (style->type_code() == STYLE_CVIA || style->type_code() == STYLE_SVIA);
        if (shape.distance_to_box(b) < shape.clearance_to(via ? 2 : 0)) violated = 1;
    });
    if (violated) return 1;
    const int32_t keep = shape.clearance_to(1);
    copper_store.for_each_track(shape.layer, [&](TRACK* t) {
        if (violated || t->is_tagged() || (net != nullptr && t->net == net)) return;
        if (!t->extent_of().overlaps(shape.extent)) return;
        const POINT* v = t->vertices();
        for (int32_t i = 0; i < t->segments && !violated; ++i)
            if (shape.distance_to_track(SEGMENT{v[i], v[i + 1]}, t->width()) < keep) violated = 1;
    });
    return violated;
}
