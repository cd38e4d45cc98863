// Copper lifted into routes and taken out again: the chains of track that the editor drags
// and the autorouter rips up, and the copper a route replaces.
#include <vector>

#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/route.h"

namespace {
// The far end of a chain at one end of a track: the tracks and the pad met there, found from
// that end (its last vertex when at_last).
struct ENDSEARCH {
    int ends = 0;
    PADREC* pad = nullptr;
    PTRARRAY tracks;
};

void search_end(COPPERSTORE& store, TRACK* track, bool at_last, ENDSEARCH& out) {
    const uint32_t saved = track->flags & TRACK_FROM_START;
    track->flags = at_last ? track->flags | TRACK_FROM_START : track->flags & ~TRACK_FROM_START;
    out.ends = store.track_end_neighbours(track, nullptr, &out.pad, out.tracks);
    // The search marks what it reached; the caller reads the entry flags first, then clears.
    track->flags = (track->flags & ~TRACK_FROM_START) | saved;
}
} // namespace

void COPPERSTORE::route_from_chain(TRACK* track, int tagged_only, ROUTE& route) {
    if (track == nullptr || track->is_deleted()) return;
    std::vector<TRACK*> lifted{track};
    // The track runs in the route from its entry end to its exit end.
    const bool entry_first = (track->flags & TRACK_FROM_START) != 0;
    track_to_route(track, 1, 1, route);
    // Extends the route at one end, track by track, while exactly one other track and no pin
    // meet there.
    auto extend = [&](TRACK* from, bool from_at_last, bool append) {
        for (;;) {
            ENDSEARCH e;
            search_end(*this, from, from_at_last, e);
            TRACK* next = nullptr;
            bool next_from_start = false;
            int others = 0;
            for (int32_t i = 0; i < e.tracks.count(); ++i) {
                auto* t = static_cast<TRACK*>(e.tracks.at(i));
                if (t == from) continue;
                ++others;
                next = t;
                next_from_start = (t->flags & TRACK_FROM_START) != 0;
            }
            clear_track_marks(e.tracks);
            from->flags &= ~TRACK_VISITED;
            if (e.pad != nullptr && !e.pad->is_owned()) {
                if (append)
                    route.set_end_pad(e.pad);
                else
                    route.set_start_pad(e.pad);
            }
            const int self_ends = (from->first() == from->last()) ? 2 : 1;
            if (e.pad != nullptr && e.pad->is_owned()) return;
            if (others != 1 || e.ends != self_ends + 1 || next->segments < 1) return;
            if ((tagged_only && !next->is_tagged()) || route.contains_track(next) ||
                next->layer >= COPPER_STORES)
                return;
            // The search told at which vertex the next track was reached: it runs on from there.
            next->flags = next_from_start ? next->flags | TRACK_FROM_START : next->flags & ~TRACK_FROM_START;
            track_to_route(next, 0, append ? 1 : 0, route);
            lifted.push_back(next);
            from = next;
            from_at_last = next_from_start;
            next->flags &= ~TRACK_FROM_START;
        }
    };
    extend(track, entry_first, true);
    extend(track, !entry_first, false);
    bool all_autorouted = true;
    uint32_t work = 0;
    for (TRACK* t : lifted) {
        all_autorouted = all_autorouted && (t->flags & TRACK_AUTOROUTED) != 0;
        if ((t->flags & TRACK_WORK_BITS) > work) work = t->flags & TRACK_WORK_BITS;
    }
    if (all_autorouted) route.mode = 1;
    route.work_bits = work;
}

int COPPERSTORE::routes_through_point(LAYERSET layers, POINT p, int tagged_only, PTRARRAY& routes) {
    auto contained = [&](const TRACK* t) {
        for (int32_t i = 0; i < routes.count(); ++i)
            if (static_cast<ROUTE*>(routes.at(i))->contains_track(t)) return true;
        return false;
    };
    for (int layer = 0; layer < COPPER_STORES; ++layer) {
        if (!layers.has_layer(layer)) continue;
        std::vector<TRACK*> hit;
        for_each_track(layer, [&](TRACK* t) {
            if ((!tagged_only || t->is_tagged()) && t->hit_test(p)) hit.push_back(t);
        });
        for (TRACK* t : hit) {
            if (contained(t)) continue;
            auto* route = new ROUTE(0, 0);
            route_from_chain(t, tagged_only, *route);
            routes.insert(route, -1);
        }
    }
    return routes.count();
}

void COPPERSTORE::remove_route_copper(ROUTE& route, int mark) {
    for (ROUTEVERTEX* v = route.first; v != nullptr; v = v->next) {
        ROUTESEGMENT* s = v->out;
        if (s == nullptr || s->source_track == nullptr) continue;
        TRACK* t = s->source_track;
        if (!t->is_deleted()) {
            t->flags |= TRACK_DELETED | TRACK_CHANGED | TRACK_ERASE;
            if (mark) t->flags |= TRACK_REMERGE;
            t->detach_all(nullptr);
        }
        if (mark) s->source_track = nullptr;
    }
    for (ROUTEVERTEX* v = route.first; v != nullptr; v = v->next) {
        PADREC* via = v->pad != nullptr ? v->pad : pad_at_point(v->layers, {v->x, v->y});
        if (via == nullptr || via->is_owned() || via->is_deleted()) continue;
        if (!remove_via_if_unjoined(via) || !mark) continue;
        via->flags |= PAD_MARKED;
        v->pad = nullptr;
    }
    connection_list.mark_net_dirty(route.single_net());
}

void COPPERSTORE::delete_tracks_and_orphan_vias(PTRARRAY& vias, PTRARRAY& track_list, int mark) {
    for (int32_t i = 0; i < track_list.count(); ++i) {
        auto* t = static_cast<TRACK*>(track_list.at(i));
        if (t == nullptr || t->is_deleted()) continue;
        t->flags |= TRACK_DELETED | TRACK_CHANGED | TRACK_ERASE;
        if (mark) t->flags |= TRACK_REMERGE;
        connection_list.mark_net_dirty(t->net);
    }
    for (int32_t i = 0; i < vias.count(); ++i) {
        auto* via = static_cast<PADREC*>(vias.at(i));
        if (via == nullptr || via->is_owned() || via->is_deleted()) continue;
        if (remove_via_if_unjoined(via) && mark) via->flags |= PAD_MARKED;
    }
}
