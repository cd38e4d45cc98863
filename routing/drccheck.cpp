/*
 * Measures clearances between copper and layout objects and puts a marker on the board for each
 * violating pair of shapes. The whole-board run walks pads, then tracks, and grows each untagged
 * one into its group of joined copper. It tags the group, measures its members against what lies
 * nearby and places the markers before the next group starts. Tags are the shared state: they
 * record what has been grouped, so a run starts and ends by resetting them. A separate entry tests
 * a single shape against nearby pads and tracks and can hand back the shapes that offend.
 */
#include "routing/drccheck.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/drawmode.h"
#include "core/ptrarray.h"
#include "core/usermsg.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/strategy.h"
#include "output/dvc.h"
#include "platform/wingdi.h"
#include "routing/drcerrors.h"
#include "routing/drcsearch.h"

namespace {

enum : int {
    MSG_DRC_CHECKING_NET = 2561, // status: the net being checked (%s)
    MSG_DRC_DONE = 2562,         // information: the number of markers (%d)
    MSG_DRC_RUNNING = 2563,      // long operation: the check has begun
};
// Each item is drawn in the tagged colour, exclusive or, while it is checked.
constexpr int HIGHLIGHT_MODE = DRAW_TAGGED;

// The copper of each net in store order, gathered in one walk: what the tracer's scope of a net
// holds, without a walk of the store for every group.
struct NETCOPPER {
    PTRARRAY pads;
    PTRARRAY tracks;
};
using NETINDEX = std::unordered_map<NET, NETCOPPER>;

// Copper without a net gets no entry, so a group started from it finds no scope and is traced
// without one. The lists hold plain pointers into the store, so the index is valid only while that
// copper stays in place.
NETINDEX index_net_copper() {
    NETINDEX index;
    copper_store.for_each_pad([&](PADREC* p) {
        if (p->net != nullptr) index[p->net].pads.insert(p, -1);
    });
    for (int layer = 0; layer < COPPER_STORES; ++layer)
        copper_store.for_each_track(layer, [&](TRACK* t) {
            if (t->net != nullptr) index[t->net].tracks.insert(t, -1);
        });
    return index;
}

void set_raster_op(DVC* view, int rop) {
    if (view == nullptr) return;
    if (HDC dc = view->hdc()) SetROP2(dc, rop);
}

// Repaints what the tags and the markers changed.
void repaint_changes() {
    BOX erase, draw;
    object_list.update_all(erase, draw);
    copper_store.refresh(erase, draw);
    erase.unite(draw);
    if (!erase.is_empty()) layout_hooks()->repaint_area(erase);
}

// One run of the whole-board check.
class BOARDCHECK {
public:
    // The search, the reach and the net index are built once here and reused for every group, so
    // nets, strategies and copper must not change while the check exists.
    BOARDCHECK() : search_(1), reach_(largest_clearance()), index_(index_net_copper()) {
        view_ = layout_hooks()->edit_view();
    }

    int32_t markers_placed() const { return placed_; }

    // The group of copper joined to the pad (or track) within its net, checked.
    void check_from(PADREC* pad, TRACK* track) {
        const NET net = pad != nullptr ? pad->net : track->net;
        PTRARRAY pads, tracks;
        const auto scope = net != nullptr ? index_.find(net) : index_.end();
        if (scope != index_.end())
            copper_store.set_trace_scope_lists(scope->second.pads, scope->second.tracks);
        if (pad != nullptr)
            copper_store.trace_from_pad(pad, pads, tracks);
        else
            copper_store.trace_from_track(track, pads, tracks);
        // The scope is set on the shared store, so it is dropped at once; otherwise the next trace
        // without a net would still be confined to this net's lists.
        copper_store.clear_trace_scope();
        // Only what no group took yet: copper without a net can lead into a group checked
        // before, whose pairs were measured then.
        std::vector<PADREC*> group_pads;
        std::vector<TRACK*> group_tracks;
        for (int32_t i = 0; i < pads.count(); ++i) {
            auto* p = static_cast<PADREC*>(pads.at(i));
            if (!p->is_tagged()) group_pads.push_back(p);
        }
        for (int32_t i = 0; i < tracks.count(); ++i) {
            auto* t = static_cast<TRACK*>(tracks.at(i));
            if (!t->is_tagged() && t->layer < COPPER_STORES) group_tracks.push_back(t);
        }
        // The starting item is added even when the trace did not return it, so whatever the caller
        // starts from is tagged and measured. The find keeps it from being measured twice.
        if (pad != nullptr && !pad->is_tagged() &&
            std::find(group_pads.begin(), group_pads.end(), pad) == group_pads.end())
            group_pads.push_back(pad);
        if (track != nullptr && !track->is_tagged() &&
            std::find(group_tracks.begin(), group_tracks.end(), track) == group_tracks.end())
            group_tracks.push_back(track);
        // The whole group is tagged before the first measurement, so the search meets the same tag
        // state whichever member is measured first.
        for (PADREC* p : group_pads)
            p->set_tagged(1);
        for (TRACK* t : group_tracks)
            t->set_tagged(1);
        status_message("%s",
                       message_text(MSG_DRC_CHECKING_NET, "s", net != nullptr ? net : "<NO NAME>").c_str());

        // Drawing the same highlight twice in exclusive-or mode restores the pixels, so the two
        // calls around each measurement must use the same mode and view.
        set_raster_op(view_, R2_XORPEN);
        for (PADREC* p : group_pads) {
            if (view_ != nullptr) p->draw_highlight(*view_, HIGHLIGHT_MODE);
            SHAPELIST shapes;
            // The tag is off only while the item's own shapes are gathered. It is back on before
            // the search, which therefore sees this pad tagged like the rest of its group.
            p->flags &= ~PAD_TAGGED;
            p->add_clearance_shapes(shapes);
            p->flags |= PAD_TAGGED;
            drc_check_shapes_in_box(p->extent_of(0), shapes, &markers_, search_, reach_);
            if (view_ != nullptr) p->draw_highlight(*view_, HIGHLIGHT_MODE);
        }
        for (TRACK* t : group_tracks) {
            if (view_ != nullptr) t->draw_highlight(*view_, HIGHLIGHT_MODE);
            SHAPELIST shapes;
            t->flags &= ~TRACK_TAGGED;
            t->add_clearance_shapes(shapes);
            t->flags |= TRACK_TAGGED;
            drc_check_shapes_in_box(t->extent_of(), shapes, &markers_, search_, reach_);
            if (view_ != nullptr) t->draw_highlight(*view_, HIGHLIGHT_MODE);
        }
        place_markers();
    }

private:
    // The group's markers go onto the board, drawn as they come.
    void place_markers() {
        // Markers must stay visible, so the exclusive-or mode of the highlights ends here; the
        // next group sets it again.
        set_raster_op(view_, R2_COPYPEN);
        for (auto& m : markers_) {
            // Ownership leaves the list with the release, so the clear below drops only empty
            // pointers and the attached markers live on.
            DRCMARKER* marker = m.release();
            if (view_ != nullptr) marker->draw_top_pass(*view_, DRAW_NORMAL);
            marker->attach();
            ++placed_;
        }
        markers_.clear();
    }

    DRCSEARCH search_;
    int32_t reach_;
    NETINDEX index_;
    DVC* view_ = nullptr;
    MARKERLIST markers_;
    int32_t placed_ = 0;
};

// The shapes of a pad or track into the list when they violate the shape; 1 when they did.
template <class ITEM> int offends(const CLEARSHAPE& shape, ITEM* item, SHAPELIST& out) {
    SHAPELIST theirs;
    item->add_clearance_shapes(theirs);
    // One violating shape is enough to pass on all shapes of the item, not just the one that
    // violates.
    if (!shape_violates_any(shape, theirs)) return 0;
    out.take_all(theirs);
    return 1;
}

// An item without a net that copper joins to tagged copper belongs to the shape's own copper.
bool joins_tagged(PADREC* pad, TRACK* track) {
    PTRARRAY pads, tracks;
    if (pad != nullptr)
        copper_store.trace_from_pad(pad, pads, tracks);
    else
        copper_store.trace_from_track(track, pads, tracks);
    for (int32_t i = 0; i < pads.count(); ++i)
        if (static_cast<PADREC*>(pads.at(i))->is_tagged()) return true;
    for (int32_t i = 0; i < tracks.count(); ++i)
        if (static_cast<TRACK*>(tracks.at(i))->is_tagged()) return true;
    return false;
}

} // namespace

// The result bounds how far a search box must grow: with largest values of 8 and 12 in two
// strategies it is 12. An empty strategy table gives 0.
int32_t largest_clearance() {
    int32_t largest = 0;
    for (int32_t i = 0; i < strategy_table.count(); ++i) {
        const STRATEGY* s = strategy_table.strategy_at(i);
        for (int kind : {ITEM_PAD, ITEM_TRACK}) {
            int32_t values[6];
            s->clearances(kind, values);
            largest = std::max(largest, int_array_max(values, 6));
        }
    }
    return largest;
}

// Counts pairs, not items: 2 shapes against 3 make 6 tests and up to 6 violations. Without a
// marker list it only counts.
int drc_count_violations(const SHAPELIST& a, const SHAPELIST& b, MARKERLIST* markers) {
    int count = 0;
    for (int32_t i = 0; i < a.count(); ++i)
        for (int32_t j = 0; j < b.count(); ++j) {
            int32_t pair[2];
            if (!a[i]->violates(*b[j], pair)) continue;
            if (markers != nullptr)
                markers->push_back(std::make_unique<DRCMARKER>(*a[i], *b[j], pair[0], pair[1]));
            ++count;
        }
    return count;
}

// Builds a search and scans the strategies on every call; a caller with many items should make
// both once and use the longer form.
int drc_check_shapes_in_box(const BOX& box, const SHAPELIST& shapes, MARKERLIST* markers) {
    const DRCSEARCH search(1);
    return drc_check_shapes_in_box(box, shapes, markers, search, largest_clearance());
}

int drc_check_shapes_in_box(const BOX& box, const SHAPELIST& shapes, MARKERLIST* markers,
                            const DRCSEARCH& search, int32_t reach) {
    if (shapes.empty()) return 0;
    BOX near = box;
    near.inflate(reach);
    int count = 0;
    SHAPELIST theirs;
    std::vector<LAYOUTOBJECT*> objects;
    search.objects_in(near, objects);
    for (LAYOUTOBJECT* o : objects) {
        o->add_clearance_shapes(theirs);
        count += drc_count_violations(shapes, theirs, markers);
        // The list is reused for the next object, so shapes left in it would be counted again.
        clear_shape_list(theirs);
    }
    std::vector<PADREC*> pads;
    search.pads_in(near, pads);
    for (PADREC* p : pads) {
        // Owned pads add nothing in this loop; the single-shape check below has no such exception.
        if (p->is_owned()) continue;
        p->add_clearance_shapes(theirs);
        count += drc_count_violations(shapes, theirs, markers);
        clear_shape_list(theirs);
    }
    std::vector<TRACK*> tracks;
    for (int layer = 0; layer < COPPER_STORES; ++layer) {
        search.tracks_in(layer, near, tracks);
        for (TRACK* t : tracks) {
            t->add_clearance_shapes(theirs);
            count += drc_count_violations(shapes, theirs, markers);
            clear_shape_list(theirs);
        }
    }
    return count;
}

// Counts items, not pairs: a pad with three violating shapes adds 1. Items of the given net are
// skipped. With a null net, the caller must have tagged the shape's own copper beforehand, because
// only the tags tell it from foreign copper without a net.
int drc_check_item(const CLEARSHAPE& shape, NET net, SHAPELIST* offenders) {
    BOX near = shape.box;
    near.inflate(largest_clearance());
    const DRCSEARCH search(0);
    SHAPELIST found;
    int count = 0;
    std::vector<PADREC*> pads;
    search.pads_in(near, pads);
    for (PADREC* p : pads) {
        if (net != nullptr && p->net == net) continue;
        if (!p->layers.intersects(shape.layers)) continue;
        SHAPELIST theirs;
        if (!offends(shape, p, theirs)) continue;
        // Tracing comes last because it follows joined copper through the store; only items that
        // already offend pay for it.
        if (net == nullptr && p->net == nullptr && joins_tagged(p, nullptr)) continue;
        found.take_all(theirs);
        ++count;
    }
    std::vector<TRACK*> tracks;
    for (int layer = 0; layer < COPPER_STORES; ++layer) {
        if (!shape.layers.has_layer(layer)) continue;
        search.tracks_in(layer, near, tracks);
        for (TRACK* t : tracks) {
            if (net != nullptr && t->net == net) continue;
            SHAPELIST theirs;
            if (!offends(shape, t, theirs)) continue;
            if (net == nullptr && t->net == nullptr && joins_tagged(nullptr, t)) continue;
            found.take_all(theirs);
            ++count;
        }
    }
    // Offending shapes are added to what the caller's list already holds; a null list asks for the
    // count alone.
    if (offenders != nullptr) offenders->take_all(found);
    return count;
}

int drc_run(DESIGNDOC&) {
    process_message("%s", message_text(MSG_DRC_RUNNING, "").c_str());
    // Validation comes before the index and the searches are built, and old tags and markers go
    // before the first group, so that no copper is passed over as already grouped.
    object_list.validate_all();
    copper_store.reset_tags();
    drc_errors().clear();
    repaint_changes();

    int32_t placed = 0;
    {
        BOARDCHECK check;
        // If pads A and B are joined by track T, visiting A tags all three, so B and T start no
        // group of their own.
        copper_store.for_each_pad([&](PADREC* p) {
            if (!p->is_tagged()) check.check_from(p, nullptr);
        });
        // Copper that no pad reaches: each piece is a group of its own.
        for (int layer = 0; layer < COPPER_STORES; ++layer)
            copper_store.for_each_track(layer, [&](TRACK* t) {
                if (!t->is_tagged()) check.check_from(nullptr, t);
            });
        placed = check.markers_placed();
    }

    // The tags served as visited marks, so they are removed before the final repaint.
    object_list.untag_all();
    copper_store.untag_all();
    repaint_changes();
    info_message("%s", message_text(MSG_DRC_DONE, "i", static_cast<int>(placed)).c_str());
    return 1;
}
