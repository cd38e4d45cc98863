#pragma once
// The copper store: every pad record (pins of layout objects, free pads, vias) and every track,
// kept per layer in 22 pools (layers 0-21; 0-15 are copper). One global instance for the whole
// run. Records are walked with POOLCURSOR; deleted records stay in their pools, so that the
// next repaint can erase them and undo snapshots taken before can still see them, until
// release_free_chunks drops the chunks whose records are all deleted.
//
// The store keeps a spatial index of its records (COPPERINDEX): the point and box queries
// answer from it, in the order the walks give. Code that moves a pad's centre or a track's
// vertices other than through the record methods tells the store (pad_moved, track_moved).
#include <cstdint>
#include <vector>

#include "core/box.h"
#include "core/layerset.h"
#include "core/poolcursor.h"
#include "core/ptrarray.h"
#include "core/transform.h"
#include "layout/copperindex.h"
#include "layout/net.h"
#include "layout/padpool.h"
#include "layout/padrec.h"
#include "layout/track.h"
#include "layout/trackpool.h"

class DVC;
class LAYOUTOBJECT;
class ROUTE;

constexpr int TRACK_STORES = 22;
constexpr int COPPER_STORES = 16;

// Modes of the tracer's point search.
enum : int {
    POINT_SEARCH_PLAIN = 0,
    POINT_SEARCH_COUNT = 1,
    POINT_SEARCH_FOLLOW_LINKS = 2,
};

// Options of COPPERSTORE::tag_in_area.
enum : int {
    TAG_AREA_TRACKS = 4,
    TAG_AREA_FREE_PADS = 8,
};

class COPPERSTORE {
public:
    COPPERSTORE();
    ~COPPERSTORE();
    COPPERSTORE(const COPPERSTORE&) = delete;
    COPPERSTORE& operator=(const COPPERSTORE&) = delete;

    // Allocation. Records come zero-filled; free pads and vias one to a chunk, the
    // pins of one object as one run.
    PADREC* alloc_pads(int32_t n);
    PADREC* alloc_pad();
    // A track of n segments (n >= 1) in the store of the layer (0-21), its head set by
    // TRACK::init from the points; null for a layer without a store.
    TRACK* alloc_track(int layer, int square, int32_t n, const POINT* points);
    // A copy of a track (its net, owner, flags and radii included; no attachments) in the store
    // of its layer.
    TRACK* copy_track(const TRACK& track);

    // Pins of objects.
    PADREC* realloc_pins(PADREC* run, int32_t old_count, int32_t new_count);
    void release_pins(PADREC* run, int32_t count);
    void bind_pins(PADREC* run, int32_t count);
    void unbind_pins(PADREC* run, int32_t count);
    void drag_pin_tracks(PADREC* run, int32_t count, int32_t dx, int32_t dy);
    void unbind_pad(PADREC* pad);
    void delete_owned_tracks(const LAYOUTOBJECT* object);
    void take_tagged_vias(PTRARRAY& list);
    // The block delete: the tagged free pads and vias (unbind_pad) and the tagged tracks are
    // marked deleted (undo brings them back); the number of records deleted.
    int32_t delete_tagged();
    // The block copy: an untagged copy, moved by dx, dy and marked for redraw, of every tagged
    // free pad, via and track that no object owns (nets kept); a copied track's ends are bound
    // to the pads they land on. The number of records copied.
    int32_t copy_tagged_by(int32_t dx, int32_t dy);
    // Copy or move to another layer: every track of the layer that no object owns (with an area,
    // those with every vertex in it) gets a copy on the other layer, its ends bound to the pads
    // there; moved, the original is marked deleted. The number of tracks copied.
    int32_t copy_tracks_to_layer(int from, int to, const BOX* area, int move);
    // A track's end bindings anew: bound where a pad on its layer lies.
    void bind_track_ends(TRACK& track) const;
    void delete_vias_at(LAYERSET layers, int32_t x, int32_t y);

    // Tags.
    void tag_in_area(const BOX& box, int options, LAYERSET layers);
    void untag_all();
    void reset_tags();
    void clear_track_work_bits();
    void clear_void_nets();

    // Block moves (the editor's): the tagged live free pads and vias in the box move by the
    // transform, and the tagged tracks (TRACK::transform with the box; a track crossing the box
    // edge is stretched through a work route that is then committed).
    void transform_tagged(const BOX& box, const TRANSFORM& t);
    void remerge_flagged_tracks();
    void release_free_chunks();

    // A pad's centre or a track's vertices changed: the index refiles it (nothing for records
    // that are not the store's).
    void pad_moved(const PADREC* pad) { index_.pad_moved(pad); }
    void track_moved(const TRACK* track) { index_.track_moved(track); }

    // Queries.
    // The live pads whose centre lies in the box, and the live tracks of one store (layer
    // 0-21) with a segment meeting it, in storage order. Sizes are the caller's: grow the box
    // by the largest pad or half width that matters.
    void pads_in_box(const BOX& box, std::vector<PADREC*>& out) const;
    void tracks_in_box(int layer, const BOX& box, std::vector<TRACK*>& out) const;
    // The live pads with their centre at the point, and the live tracks of one store with
    // their first or last vertex there, in storage order. f must not move or allocate records.
    template <class F> void for_each_pad_at(POINT p, F f) const {
        index_.for_each_at(p, [&](const void* r, int store) {
            auto* pad = const_cast<PADREC*>(static_cast<const PADREC*>(r));
            if (store == COPPERINDEX::PAD_STORE && !pad->is_deleted()) f(pad);
        });
    }
    template <class F> void for_each_track_end_at(int layer, POINT p, F f) const {
        index_.for_each_at(p, [&](const void* r, int store) {
            auto* t = const_cast<TRACK*>(static_cast<const TRACK*>(r));
            if (store == layer && !t->is_deleted()) f(t);
        });
    }
    // The same for the stores of the layers of a set, store by store.
    template <class F> void for_each_track_end_in(LAYERSET layers, POINT p, F f) const {
        index_.for_each_at(p, [&](const void* r, int store) {
            auto* t = const_cast<TRACK*>(static_cast<const TRACK*>(r));
            if (store >= 0 && layers.has_layer(store) && !t->is_deleted()) f(t);
        });
    }
    double total_track_length() const;
    int extent(int tagged_only, BOX& out) const;
    int find_at_point(LAYERSET layers, POINT p, PADREC** pad, TRACK** track, NET* net) const;
    void grow_layer_extents(const BOX& box, LAYERSET layers);

    // Repaint. The view is the screen device (any device serves); the passes set their raster
    // operations on its drawing context when it has one.
    void refresh(BOX& erase, BOX& draw);
    void draw_area(const BOX& box, int all, DVC& view, int mode);
    void draw_changes(DVC& view);
    void draw_flagged(DVC& view, int force);
    void draw_to_device(DVC& device, int mode);

    void clear();

    // The connectivity tracer. Lists receive PADREC and TRACK pointers.
    int trace(PADREC* start_pad, LAYERSET start_layers, POINT start, PADREC* target_pad,
              LAYERSET target_layers, POINT target, PTRARRAY& out_pads, PTRARRAY& out_tracks);
    void trace_from_pad(PADREC* pad, PTRARRAY& out_pads, PTRARRAY& out_tracks);
    void trace_from_track(TRACK* track, PTRARRAY& out_pads, PTRARRAY& out_tracks);
    void trace_from_point(POINT p, LAYERSET layers, PTRARRAY& out_pads, PTRARRAY& out_tracks);
    int trace_pad_to_pad(PADREC* a, PADREC* b, PTRARRAY& path_pads, PTRARRAY& path_tracks);
    int pads_connected(PADREC* a, PADREC* b);
    void tag_connected(PADREC* pad);
    void set_trace_scope(NET net, int tagged_only);
    void set_trace_scope_lists(PTRARRAY& pads, PTRARRAY& tracks);
    void clear_trace_scope();
    // The point search; the tracks it reaches stay marked visited (callers clear the marks).
    int tracks_at_point(LAYERSET layers, POINT p, int mode, PTRARRAY& out);
    PADREC* pad_at_point(LAYERSET layers, POINT p) const;
    int track_end_neighbours(TRACK* track, POINT* out_point, PADREC** out_pad, PTRARRAY& out);
    void propagate_pin_nets(PTRARRAY& pads, PTRARRAY& tracks);
    // The via test: a free via whose centre meets track ends on fewer than two layers (on its
    // own layers) is removed (unbind_pad). 1 when it was removed.
    int remove_via_if_unjoined(PADREC* via);
    // Clears the tracer's visited marks of the listed tracks.
    static void clear_track_marks(PTRARRAY& tracks);

    // Copper and routes.
    void track_to_route(TRACK* track, int with_first, int append, ROUTE& route);
    void route_from_chain(TRACK* track, int tagged_only, ROUTE& route);
    int routes_through_point(LAYERSET layers, POINT p, int tagged_only, PTRARRAY& routes);
    void remove_route_copper(ROUTE& route, int mark);
    void delete_tracks_and_orphan_vias(PTRARRAY& vias, PTRARRAY& tracks, int mark);

    // Board tidy: vias on "{VOID}" and vias that only repeat a pin at their centre go; tracks on
    // "{VOID}" go and chains of unlinked track that simplify shortens are re-committed. Each
    // item is highlighted on the view (none: nothing drawn) while it is looked at; Esc stops.
    void check_vias(DVC* view);
    void check_tracks(DVC* view);

    // Walks the pads, or the tracks of one store (layer 0-21), in storage order; deleted records
    // are skipped unless asked for. Records allocated during the walk are met too.
    template <class F> void for_each_pad(F f, int with_deleted = 0) const {
        POOLCURSOR c(!with_deleted);
        for (void* r = c.begin(pads); r != nullptr; r = c.next())
            f(static_cast<PADREC*>(r));
    }
    template <class F> void for_each_track(int layer, F f, int with_deleted = 0) const {
        if (layer < 0 || layer >= TRACK_STORES) return;
        POOLCURSOR c(!with_deleted);
        for (void* r = c.begin(tracks[layer]); r != nullptr; r = c.next())
            f(static_cast<TRACK*>(r));
    }

    bool scope_active() const { return scope_active_ != 0; }
    bool scope_tagged_only() const { return scope_tagged_only_ != 0; }

    PADPOOL pads;
    TRACKPOOL tracks[TRACK_STORES];
    int viewer_mode = 0;
    int untagged_redraw = 0;
    PTRARRAY flagged_pads;
    PTRARRAY flagged_tracks;
    int highlight_phase = 0;
    BOX layer_extents[TRACK_STORES];

private:
    // Frees the attachment nodes of every record (before their chunks go).
    void free_attachments(int deleted_only);
    // Builds with checks: the index's answer at the point is the walk's (a record moved without
    // telling the store shows here first).
    void check_index_at(LAYERSET layers, POINT p) const;

    // Trace scope: the store's own lists and the two the tracer reads.
    int scope_active_ = 0;
    int scope_tagged_only_ = 0;
    PTRARRAY scope_pads_;
    PTRARRAY scope_tracks_;
    PTRARRAY* trace_pads_ = &scope_pads_;
    PTRARRAY* trace_tracks_ = &scope_tracks_;
    COPPERINDEX index_;
};

extern COPPERSTORE copper_store;
