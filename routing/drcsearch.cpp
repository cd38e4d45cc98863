/*
 * Finds objects, pads and tracks near a box in a repeatable order. The constructor measures how
 * far pads and tracks can reach from the styles and, on request, files the objects into grid
 * cells. The queries then gather candidates generously and keep those whose own extent overlaps
 * the box. Reaches and grid are not updated afterwards, so styles and object extents must stay as
 * they were.
 */
#include "routing/drcsearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/copperstore.h"
#include "layout/objectlist.h"
#include "layout/padstyle.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"

// Each half passes through uint32_t so that a negative cy cannot spread sign bits into the cx
// half: (0, -1) gives 0x00000000FFFFFFFF.
uint64_t DRCSEARCH::cell_key(int32_t cx, int32_t cy) {
    return static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32 | static_cast<uint32_t>(cy);
}

DRCSEARCH::DRCSEARCH(int with_objects) {
    for (int32_t i = 0; i < pad_styles.count(); ++i)
        if (const PADSTYLE* s = pad_styles.pad(i)) {
            const BOX b = s->bounds(TRANSFORM{0, 0, 0, 0});
            if (b.is_empty()) continue;
            // Any turn keeps the corners within the half diagonal of the unturned box.
            const double x = std::max(std::abs(double(b.x1)), std::abs(double(b.x2)));
            const double y = std::max(std::abs(double(b.y1)), std::abs(double(b.y2)));
            // A box from -30 to 30 by -40 to 40 has a half diagonal of 50 and gives a reach of 51.
            pad_reach_ = std::max(pad_reach_, static_cast<int32_t>(std::ceil(std::sqrt(x * x + y * y))) + 1);
        }
    // The added 1 makes up for the integer halving: width 7 gives 3 + 1, which covers 3.5.
    for (int32_t i = 0; i < trace_styles.count(); ++i)
        if (const TRACESTYLE* s = trace_styles.trace(i))
            track_reach_ = std::max(track_reach_, s->width / 2 + 1);
    if (!with_objects) return;
    int32_t order = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o), ++order) {
        const BOX& e = o->extent;
        if (e.is_empty()) continue;
        // The shift rounds down, so an extent from -1 to 1 covers cells -1 and 0 rather than 0
        // alone.
        const int32_t cx1 = e.x1 >> CELL_SHIFT, cy1 = e.y1 >> CELL_SHIFT;
        const int32_t cx2 = e.x2 >> CELL_SHIFT, cy2 = e.y2 >> CELL_SHIFT;
        const int64_t cells = (int64_t{cx2} - cx1 + 1) * (int64_t{cy2} - cy1 + 1);
        // An extent of 16 by 16 cells makes 256 and is still filed; 17 by 16 makes 272 and goes to
        // wide_.
        if (cells > MOST_CELLS) {
            wide_.push_back({o, order});
            continue;
        }
        for (int32_t cx = cx1; cx <= cx2; ++cx)
            for (int32_t cy = cy1; cy <= cy2; ++cy)
                cells_[cell_key(cx, cy)].push_back({o, order});
    }
}

void DRCSEARCH::objects_in(const BOX& box, std::vector<LAYOUTOBJECT*>& out) const {
    out.clear();
    if (box.is_empty()) return;
    std::vector<FILED> found;
    for (const FILED& f : wide_)
        if (f.object->extent.overlaps(box)) found.push_back(f);
    const int32_t cx1 = box.x1 >> CELL_SHIFT, cy1 = box.y1 >> CELL_SHIFT;
    const int32_t cx2 = box.x2 >> CELL_SHIFT, cy2 = box.y2 >> CELL_SHIFT;
    if ((int64_t{cx2} - cx1 + 1) * (int64_t{cy2} - cy1 + 1) > static_cast<int64_t>(cells_.size())) {
        // A box wider than what is filed: every filed object once.
        for (const auto& [key, list] : cells_)
            for (const FILED& f : list)
                if (f.object->extent.overlaps(box)) found.push_back(f);
    } else {
        for (int32_t cx = cx1; cx <= cx2; ++cx)
            for (int32_t cy = cy1; cy <= cy2; ++cy) {
                const auto it = cells_.find(cell_key(cx, cy));
                if (it == cells_.end()) continue;
                for (const FILED& f : it->second)
                    if (f.object->extent.overlaps(box)) found.push_back(f);
            }
    }
    // An object filed in four cells can be found four times; sorting by list order puts the copies
    // side by side, so the loop below can drop them and still keep the design's order.
    std::sort(found.begin(), found.end(), [](const FILED& a, const FILED& b) { return a.order < b.order; });
    for (size_t i = 0; i < found.size(); ++i)
        if (i == 0 || found[i].order != found[i - 1].order) out.push_back(found[i].object);
}

void DRCSEARCH::pads_in(const BOX& box, std::vector<PADREC*>& out) const {
    out.clear();
    if (box.is_empty()) return;
    BOX wide = box;
    wide.inflate(pad_reach_);
    copper_store.pads_in_box(wide, out);
    std::erase_if(out, [&](const PADREC* p) { return !p->extent.overlaps(box); });
}

void DRCSEARCH::tracks_in(int layer, const BOX& box, std::vector<TRACK*>& out) const {
    out.clear();
    if (box.is_empty()) return;
    BOX wide = box;
    wide.inflate(track_reach_);
    copper_store.tracks_in_box(layer, wide, out);
    std::erase_if(out, [&](const TRACK* t) { return !t->extent.overlaps(box); });
}
