#include "routing/drcsearch.h"

#include <algorithm>

#include "layout/copperstore.h"
#include "layout/objectlist.h"

uint64_t DRCSEARCH::cell_key(int32_t cx, int32_t cy) {
    return static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32 | static_cast<uint32_t>(cy);
}

DRCSEARCH::DRCSEARCH(int with_objects) {
    if (!with_objects) return;
    int32_t order = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o), ++order) {
        const BOX& e = o->extent;
        if (e.is_empty()) continue;
        const int32_t cx1 = e.x1 >> CELL_SHIFT, cy1 = e.y1 >> CELL_SHIFT;
        const int32_t cx2 = e.x2 >> CELL_SHIFT, cy2 = e.y2 >> CELL_SHIFT;
        const int64_t cells = (int64_t{cx2} - cx1 + 1) * (int64_t{cy2} - cy1 + 1);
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
    std::sort(found.begin(), found.end(), [](const FILED& a, const FILED& b) { return a.order < b.order; });
    for (size_t i = 0; i < found.size(); ++i)
        if (i == 0 || found[i].order != found[i - 1].order) out.push_back(found[i].object);
}

void DRCSEARCH::pads_in(const BOX& box, std::vector<PADREC*>& out) const {
    out.clear();
    copper_store.for_each_pad([&](PADREC* p) {
        if (p->extent.overlaps(box)) out.push_back(p);
    });
}

void DRCSEARCH::tracks_in(int layer, const BOX& box, std::vector<TRACK*>& out) const {
    out.clear();
    copper_store.for_each_track(layer, [&](TRACK* t) {
        if (t->extent.overlaps(box)) out.push_back(t);
    });
}
