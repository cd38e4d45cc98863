// The connectivity tracer: floods over the copper store from a pad, a track or a point. Joining
// is exact (equal coordinates only) and a track joins at its first or last vertex only; end
// links join tracks of one net that carry the same link value. The visited marks live in the
// records and are all cleared before a trace returns.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "layout/copperstore.h"
#include "layout/layoutobject.h"

namespace {

// One item reached. The adjacency count is 15 bits wide: it saturates.
struct NODE {
    NODE* parent = nullptr;
    PADREC* pad = nullptr;
    TRACK* track = nullptr;
    uint16_t adjacency : 15 = 0;
    uint16_t exit_last : 1 = 0; // a track node continues from its last vertex
    bool listed = false;        // its track went to the out list when it was found
    POINT point{0, 0};
    LAYERSET layers;
};

constexpr int ADJACENCY_MAX = 0x7FFF;

// What a flood does at the nodes it settles.
class FLOOD {
public:
    FLOOD(COPPERSTORE& store, int link_mode, PTRARRAY* immediate_tracks)
        : store_(store), link_mode_(link_mode), immediate_(immediate_tracks) {}
    ~FLOOD() { clear_marks(); }

    NODE* root(PADREC* pad, LAYERSET layers, POINT point) {
        NODE* n = make(nullptr, pad, nullptr, false, false);
        n->point = point;
        n->layers = layers;
        return n;
    }

    NODE* next() {
        if (work_.empty()) return nullptr;
        NODE* n = work_.front();
        work_.pop_front();
        return n;
    }

    // Works out the node's point, layers and pad; false when the node ends here (its pad was
    // reached already).
    bool settle(NODE* n) {
        bool look = false;
        if (n->pad != nullptr) {
            n->point = n->pad->centre();
            n->layers = n->pad->layers;
            return true;
        }
        if (n->track != nullptr) {
            n->point = n->exit_last ? n->track->last() : n->track->first();
            n->layers = LAYERSET(n->track->layer);
            look = (n->track->flags & (n->exit_last ? TRACK_END_BOUND : TRACK_START_BOUND)) != 0;
        } else {
            look = true; // the start point always looks for a pad
        }
        if (!look) return true;
        PADREC* pad = store_.pad_at_point(n->layers, n->point);
        if (pad == nullptr) return true;
        if (pad->flags & PAD_VISITED) return false;
        n->pad = pad;
        n->layers = pad->layers;
        return true;
    }

    // Marks the node's pad, asks the attached zones and searches the tracks at the node; the
    // items found become new nodes. The number of tracks found.
    int expand(NODE* n) {
        // The lists are the flood's own, emptied for each node, so that a node costs no allocation.
        PTRARRAY &zone_pads = zone_pads_, &zone_tracks = zone_tracks_, &found = found_;
        empty(zone_pads);
        empty(zone_tracks);
        empty(found);
        if (n->pad != nullptr) {
            n->pad->flags |= PAD_VISITED;
            n->pad->trace_visit(nullptr, zone_pads, zone_tracks);
        }
        store_.tracks_at_point(n->layers, n->point, link_mode_, found);
        if (n->track != nullptr) n->track->trace_visit(nullptr, zone_pads, zone_tracks, 0);
        n->adjacency = static_cast<uint16_t>(found.count() < ADJACENCY_MAX ? found.count() : ADJACENCY_MAX);
        const bool tagged_only = store_.scope_active() && store_.scope_tagged_only();
        for (int32_t i = 0; i < zone_pads.count(); ++i) {
            auto* pad = static_cast<PADREC*>(zone_pads.at(i));
            if (tagged_only && !pad->is_tagged()) {
                pad->flags &= ~PAD_VISITED;
                continue;
            }
            make(n, pad, nullptr, false, false);
        }
        int added = 0;
        auto take = [&](TRACK* t) {
            if (tagged_only && !t->is_tagged()) {
                t->flags &= ~(TRACK_VISITED | TRACK_FROM_START);
                return;
            }
            ++added;
            const bool entered_first = (t->flags & TRACK_FROM_START) != 0;
            if (link_mode_ == POINT_SEARCH_FOLLOW_LINKS && (t->start_link != 0 || t->end_link != 0)) {
                // Linked copper is listed at once; the flood goes on only from the ends that
                // lead further than the link group already collected.
                if (immediate_ != nullptr) immediate_->insert(t, -1);
                linked_.push_back(t);
                const bool differ = t->start_link != t->end_link;
                if ((t->flags & TRACK_START_BOUND) || (differ && !entered_first))
                    make(n, nullptr, t, false, true)->listed = true;
                if ((t->flags & TRACK_END_BOUND) || (entered_first && differ))
                    make(n, nullptr, t, true, true)->listed = true;
                return;
            }
            make(n, nullptr, t, entered_first, true);
        };
        for (int32_t i = 0; i < found.count(); ++i)
            take(static_cast<TRACK*>(found.at(i)));
        for (int32_t i = 0; i < zone_tracks.count(); ++i)
            take(static_cast<TRACK*>(zone_tracks.at(i)));
        return added + zone_pads.count();
    }

    // The path from the start to the node, in order, at the front of the lists.
    static void put_path(NODE* n, PTRARRAY& pads, PTRARRAY& tracks) {
        for (; n != nullptr; n = n->parent) {
            if (n->pad != nullptr) pads.insert(n->pad, 0);
            if (n->track != nullptr) tracks.insert(n->track, 0);
        }
    }

    // Every visited pad and track, in the order their nodes were made, each once.
    void append_visited(PTRARRAY& pads, PTRARRAY& tracks) {
        // Room for all at once: the lists grow by a fixed step otherwise.
        const auto most = static_cast<int32_t>(nodes_.size());
        for (PTRARRAY* list : {&pads, &tracks})
            if (list->capacity() - list->count() < most)
                list->grow(most - (list->capacity() - list->count()));
        for (NODE& n : nodes_) {
            if (n.pad != nullptr && (n.pad->flags & PAD_VISITED)) {
                pads.insert(n.pad, -1);
                n.pad->flags &= ~PAD_VISITED;
            }
            if (n.track != nullptr && !n.listed && (n.track->flags & TRACK_VISITED)) {
                tracks.insert(n.track, -1);
                n.track->flags &= ~(TRACK_VISITED | TRACK_FROM_START);
            }
        }
    }

    void clear_marks() {
        for (NODE& n : nodes_) {
            if (n.pad != nullptr) n.pad->flags &= ~PAD_VISITED;
            if (n.track != nullptr) n.track->flags &= ~(TRACK_VISITED | TRACK_FROM_START);
        }
        for (TRACK* t : linked_)
            t->flags &= ~(TRACK_VISITED | TRACK_FROM_START);
        linked_.clear();
    }

private:
    // Track nodes go to the front of what is still to do, so that chains of track are followed
    // before the flood branches off at pads, which go to the back.
    NODE* make(NODE* parent, PADREC* pad, TRACK* track, bool exit_last, bool front) {
        NODE* n = &nodes_.emplace_back();
        n->parent = parent;
        n->pad = pad;
        n->track = track;
        n->exit_last = exit_last ? 1 : 0;
        if (front)
            work_.push_front(n);
        else
            work_.push_back(n);
        return n;
    }

    static void empty(PTRARRAY& list) {
        while (list.count() > 0)
            list.remove_at(list.count() - 1);
    }

    COPPERSTORE& store_;
    PTRARRAY zone_pads_, zone_tracks_, found_;
    int link_mode_;
    PTRARRAY* immediate_;
    std::deque<NODE> nodes_; // addresses stay put as it grows
    std::deque<NODE*> work_;
    std::vector<TRACK*> linked_;
};

} // namespace

int COPPERSTORE::trace(PADREC* start_pad, LAYERSET start_layers, POINT start, PADREC* target_pad,
                       LAYERSET target_layers, POINT target, PTRARRAY& out_pads, PTRARRAY& out_tracks) {
    const bool targeted = target_pad != nullptr || target_layers != LAYERSET();
    FLOOD flood(*this, targeted ? POINT_SEARCH_PLAIN : POINT_SEARCH_FOLLOW_LINKS,
                targeted ? nullptr : &out_tracks);
    flood.root(start_pad, start_layers, start);
    int reached = 0;
    while (NODE* n = flood.next()) {
        if (!flood.settle(n)) continue;
        if (targeted) {
            bool hit = target_pad != nullptr ? n->pad == target_pad
                                             : n->layers.intersects(target_layers) && n->point == target;
            if (hit) {
                FLOOD::put_path(n, out_pads, out_tracks);
                reached = 1;
                break;
            }
        }
        flood.expand(n);
    }
    if (!targeted) flood.append_visited(out_pads, out_tracks);
    flood.clear_marks();
    return reached;
}

void COPPERSTORE::trace_from_pad(PADREC* pad, PTRARRAY& out_pads, PTRARRAY& out_tracks) {
    if (pad == nullptr) return;
    trace(pad, pad->layers, pad->centre(), nullptr, LAYERSET(), {0, 0}, out_pads, out_tracks);
}

void COPPERSTORE::trace_from_track(TRACK* track, PTRARRAY& out_pads, PTRARRAY& out_tracks) {
    if (track == nullptr) return;
    trace(nullptr, LAYERSET(track->layer), track->first(), nullptr, LAYERSET(), {0, 0}, out_pads, out_tracks);
}

void COPPERSTORE::trace_from_point(POINT p, LAYERSET layers, PTRARRAY& out_pads, PTRARRAY& out_tracks) {
    trace(nullptr, layers, p, nullptr, LAYERSET(), {0, 0}, out_pads, out_tracks);
}

int COPPERSTORE::trace_pad_to_pad(PADREC* a, PADREC* b, PTRARRAY& path_pads, PTRARRAY& path_tracks) {
    if (a == nullptr || b == nullptr) return 0;
    return trace(a, a->layers, a->centre(), b, b->layers, b->centre(), path_pads, path_tracks);
}

int COPPERSTORE::pads_connected(PADREC* a, PADREC* b) {
    PTRARRAY pads_found, tracks_found;
    return trace_pad_to_pad(a, b, pads_found, tracks_found);
}

void COPPERSTORE::tag_connected(PADREC* pad) {
    PTRARRAY pads_found, tracks_found;
    trace_from_pad(pad, pads_found, tracks_found);
    for (int32_t i = 0; i < pads_found.count(); ++i) {
        auto* p = static_cast<PADREC*>(pads_found.at(i));
        p->set_tagged(1);
        p->tell_zones_tagged();
    }
    for (int32_t i = 0; i < tracks_found.count(); ++i) {
        auto* t = static_cast<TRACK*>(tracks_found.at(i));
        t->set_tagged(1);
        t->tell_zones_tagged();
    }
}

void COPPERSTORE::set_trace_scope(NET net, int tagged_only) {
    if (net == nullptr && !tagged_only) return;
    clear_trace_scope();
    for_each_pad([&](PADREC* p) {
        if ((net == nullptr || p->net == net) && (!tagged_only || p->is_tagged())) scope_pads_.insert(p, -1);
    });
    for (int layer = 0; layer < COPPER_STORES; ++layer)
        for_each_track(layer, [&](TRACK* t) {
            if ((net == nullptr || t->net == net) && (!tagged_only || t->is_tagged()))
                scope_tracks_.insert(t, -1);
        });
    scope_active_ = 1;
    scope_tagged_only_ = tagged_only ? 1 : 0;
}

void COPPERSTORE::set_trace_scope_lists(PTRARRAY& pad_list, PTRARRAY& track_list) {
    trace_pads_ = &pad_list;
    trace_tracks_ = &track_list;
    scope_active_ = 1;
}

void COPPERSTORE::clear_trace_scope() {
    while (scope_pads_.count() > 0)
        scope_pads_.remove_at(scope_pads_.count() - 1);
    while (scope_tracks_.count() > 0)
        scope_tracks_.remove_at(scope_tracks_.count() - 1);
    trace_pads_ = &scope_pads_;
    trace_tracks_ = &scope_tracks_;
    scope_active_ = 0;
    scope_tagged_only_ = 0;
}

void COPPERSTORE::check_index_at(LAYERSET layers, POINT p) const {
#ifdef NDEBUG
    (void)layers;
    (void)p;
#else
    std::vector<const void*> walked, indexed;
    for_each_pad([&](PADREC* pad) {
        if (pad->centre() == p) walked.push_back(pad);
    });
    for_each_pad_at(p, [&](PADREC* pad) { indexed.push_back(pad); });
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        if (layers.has_layer(layer))
            for_each_track(layer, [&](TRACK* t) {
                if (t->first() == p || t->last() == p) walked.push_back(t);
            });
    for_each_track_end_in(layers, p, [&](TRACK* t) { indexed.push_back(t); });
    if (walked != indexed) {
        std::fprintf(stderr, "copper store: the index at (%d, %d) differs from the store\n", p.x, p.y);
        std::abort();
    }
#endif
}

PADREC* COPPERSTORE::pad_at_point(LAYERSET layers, POINT p) const {
    if (scope_active_) {
        for (int32_t i = 0; i < trace_pads_->count(); ++i) {
            auto* pad = static_cast<PADREC*>(trace_pads_->at(i));
            if (!pad->is_deleted() && pad->centre() == p && pad->layers.intersects(layers)) return pad;
        }
        return nullptr;
    }
    check_index_at(LAYERSET(), p);
    PADREC* found = nullptr;
    for_each_pad_at(p, [&](PADREC* pad) {
        if (found == nullptr && pad->layers.intersects(layers)) found = pad;
    });
    return found;
}

int COPPERSTORE::tracks_at_point(LAYERSET layers, POINT p, int mode, PTRARRAY& out) {
    int count = 0;
    // The tracks of one layer and net that carry the link at either end.
    auto collect_linked = [&](const TRACK* from, uint8_t link) {
        auto join = [&](TRACK* t) {
            if (t->is_deleted() || (t->flags & TRACK_VISITED) || t->layer != from->layer ||
                t->net != from->net)
                return;
            if (t->start_link != link && t->end_link != link) return;
            t->flags |= TRACK_VISITED;
            if (t->start_link == link)
                t->flags |= TRACK_FROM_START;
            else
                t->flags &= ~TRACK_FROM_START;
            out.insert(t, -1);
            ++count;
        };
        if (scope_active_) {
            for (int32_t i = 0; i < trace_tracks_->count(); ++i)
                join(static_cast<TRACK*>(trace_tracks_->at(i)));
        } else {
            for_each_track(from->layer, join);
        }
    };
    auto consider = [&](TRACK* t) {
        if (t->is_deleted() || !layers.has_layer(t->layer)) return;
        const bool at_first = t->first() == p, at_last = t->last() == p;
        if (t->flags & TRACK_VISITED) {
            if (mode == POINT_SEARCH_COUNT) count += (at_first ? 1 : 0) + (at_last ? 1 : 0);
            return;
        }
        uint8_t link = 0;
        if (at_first) {
            t->flags |= TRACK_VISITED | TRACK_FROM_START;
            link = t->end_link;
        } else if (at_last) {
            t->flags = (t->flags | TRACK_VISITED) & ~TRACK_FROM_START;
            link = t->start_link;
        } else {
            return;
        }
        if (mode == POINT_SEARCH_FOLLOW_LINKS && link != 0) {
            t->flags &= ~(TRACK_VISITED | TRACK_FROM_START);
            collect_linked(t, link);
            return;
        }
        out.insert(t, -1);
        count += mode == POINT_SEARCH_COUNT && at_first && at_last ? 2 : 1;
    };
    if (scope_active_) {
        for (int32_t i = 0; i < trace_tracks_->count(); ++i)
            consider(static_cast<TRACK*>(trace_tracks_->at(i)));
    } else {
        // Only tracks with an end at the point can be joined there.
        check_index_at(layers, p);
        for_each_track_end_in(layers, p, consider);
    }
    return count;
}

int COPPERSTORE::track_end_neighbours(TRACK* track, POINT* out_point, PADREC** out_pad, PTRARRAY& out) {
    if (track == nullptr) return 0;
    const bool at_last = (track->flags & TRACK_FROM_START) != 0;
    POINT p = at_last ? track->last() : track->first();
    PADREC* pad = nullptr;
    if (track->flags & (at_last ? TRACK_END_BOUND : TRACK_START_BOUND))
        pad = pad_at_point(LAYERSET(track->layer), p);
    if (out_point != nullptr) *out_point = p;
    if (out_pad != nullptr) *out_pad = pad;
    return tracks_at_point(pad != nullptr ? pad->layers : LAYERSET(track->layer), p, POINT_SEARCH_COUNT, out);
}

void COPPERSTORE::clear_track_marks(PTRARRAY& list) {
    for (int32_t i = 0; i < list.count(); ++i)
        static_cast<TRACK*>(list.at(i))->flags &= ~(TRACK_VISITED | TRACK_FROM_START);
}

int COPPERSTORE::remove_via_if_unjoined(PADREC* via) {
    if (via == nullptr || via->is_owned() || via->is_deleted()) return 0;
    PTRARRAY found;
    tracks_at_point(via->layers, via->centre(), POINT_SEARCH_COUNT, found);
    LAYERSET joined;
    for (int32_t i = 0; i < found.count(); ++i)
        joined.add(LAYERSET(static_cast<TRACK*>(found.at(i))->layer));
    clear_track_marks(found);
    const uint32_t bits = joined.mask();
    if (bits != 0 && (bits & (bits - 1)) != 0) return 0;
    unbind_pad(via);
    return 1;
}

void COPPERSTORE::propagate_pin_nets(PTRARRAY& pad_list, PTRARRAY& track_list) {
    // 1. The seeds: pins of the list that have a net.
    std::vector<PADREC*> seeds;
    for (int32_t i = 0; i < pad_list.count(); ++i) {
        auto* p = static_cast<PADREC*>(pad_list.at(i));
        if (p->is_owned() && p->net != nullptr) seeds.push_back(p);
    }
    const int tag = seeds.empty() ? 0 : 1;
    // 2. Free pads, vias and unlinked copper lose their nets; tagged, they are what no seed
    //    reaches.
    for (int32_t i = 0; i < pad_list.count(); ++i) {
        auto* p = static_cast<PADREC*>(pad_list.at(i));
        if (p->is_owned()) continue;
        p->set_net(nullptr);
        p->set_tagged(tag);
    }
    for (int32_t i = 0; i < track_list.count(); ++i) {
        auto* t = static_cast<TRACK*>(track_list.at(i));
        bool unlinked = t->start_link == 0 && t->end_link == 0;
        bool bound = (t->flags & (TRACK_START_BOUND | TRACK_END_BOUND)) != 0;
        if (!unlinked && t->start_link == t->end_link && !bound) continue;
        t->set_tagged(tag);
        t->net = nullptr;
        t->flags &= ~TRACK_HIGHLIGHT;
    }
    // 3. Each seed floods; at every end point the path from the seed gets the seed's net when
    //    the end has no pad or a pad of that net or of none.
    for (size_t s = 0; s < seeds.size(); ++s) {
        PADREC* seed = seeds[s];
        NET net = seed->net;
        if (net == nullptr || net == net_nc()) continue;
        FLOOD flood(*this, POINT_SEARCH_FOLLOW_LINKS, nullptr);
        flood.root(seed, seed->layers, seed->centre());
        while (NODE* n = flood.next()) {
            if (!flood.settle(n)) continue;
            bool end_point;
            if (n->pad != nullptr && n->pad != seed && n->pad->is_owned()) {
                end_point = true; // a pin: the flood stops here
                n->pad->flags |= PAD_VISITED;
            } else {
                end_point = flood.expand(n) == 0;
            }
            if (!end_point) continue;
            if (n->pad != nullptr && n->pad->net != nullptr && n->pad->net != net) continue;
            for (NODE* m = n; m != nullptr; m = m->parent) {
                if (m->pad != nullptr) {
                    if (m->pad->net == nullptr && m->pad != seed) seeds.push_back(m->pad);
                    m->pad->set_net(net);
                    m->pad->set_tagged(0);
                }
                if (m->track != nullptr) {
                    m->track->net = net;
                    m->track->set_tagged(0);
                }
            }
        }
    }
    // 4. What is still tagged joins pins of different nets, or no pin at all.
    NET void_net = net_void();
    for (int32_t i = 0; i < pad_list.count(); ++i) {
        auto* p = static_cast<PADREC*>(pad_list.at(i));
        if (!p->is_tagged()) continue;
        // Pins keep their nets: their tag only told the caller they still had to be handled.
        if (!p->is_owned()) p->set_net(void_net);
        p->flags &= ~PAD_TAGGED;
        p->mark_redraw();
    }
    for (int32_t i = 0; i < track_list.count(); ++i) {
        auto* t = static_cast<TRACK*>(track_list.at(i));
        if (!t->is_tagged()) continue;
        t->net = void_net;
        t->flags &= ~TRACK_TAGGED;
    }
}
