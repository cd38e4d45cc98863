/*
 * Works out which pins of a net still lack copper between them and keeps the connections that
 * stand for the missing joins. A rebuild traces the net's pins into groups already joined by
 * copper, drops connections that have become needless or too long, and adds new ones until the
 * groups hang together. The grouping is shared working state, filled for one net at a time and
 * cleared afterwards, and the live list borrows the connections that still count for that net.
 * Edits mark nets dirty; update rebuilds those, then refreshes every line and finally the force
 * vectors.
 */
#include "layout/connectionlist.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/disjointset.h"
#include "core/slist.h"
#include "layout/copperstore.h"
#include "layout/forcevector.h"
#include "layout/layoutobject.h"
#include "layout/msgtext.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "layout/ratsnest.h"

int32_t ratsnest_colour = 0x80FFFF;
int32_t force_vector_colour = 0xFF80FF;

int32_t colour_table_entry(int entry) {
    // The fixed colours belong to the draw modes 1-5 and 13-15; any layer answers them.
    if (!((entry >= 1 && entry <= 5) || (entry >= 13 && entry <= 15))) return -1;
    return LAYERSET(static_cast<uint32_t>(LAYER_TOP_COPPER)).colour(entry);
}

namespace {
// The addresses are compared as integers because ordering pointers into unrelated arrays is
// unspecified in C++. The pad itself is not read.
bool in_run(const PADREC* pad, const PADREC* run, int32_t count) {
    auto p = reinterpret_cast<uintptr_t>(pad), r = reinterpret_cast<uintptr_t>(run);
    return pad != nullptr && p >= r && p < r + sizeof(PADREC) * static_cast<size_t>(count);
}
} // namespace

CONNECTIONLIST::CONNECTIONLIST() : connections_(100), dirty_(100, SORTEDARRAY::KEEP, net_identity_compare) {}

CONNECTIONLIST::~CONNECTIONLIST() {
    clear();
}

void CONNECTIONLIST::add(CONNECTION* connection) {
    if (connection != nullptr) connections_.insert(connection, -1);
}

// The connections are owned and deleted here; the live list only borrows them, so its entries are
// just taken out.
void CONNECTIONLIST::clear() {
    connections_.delete_all();
    clear_dirty();
    clear_groups();
    while (live_.count() > 0)
        live_.remove_at(live_.count() - 1);
}

void CONNECTIONLIST::mark_net_dirty(NET net) {
    if (net == nullptr || net == net_nc() || net == net_void()) return;
    dirty_.insert(net, const_cast<char*>(net));
}

int CONNECTIONLIST::is_net_dirty(NET net) const {
    return net != nullptr && dirty_.index_of(net) >= 0;
}

void CONNECTIONLIST::clear_dirty() {
    while (dirty_.count() > 0)
        dirty_.remove_at(dirty_.count() - 1);
}

// Matches by address range, so one call covers all pins of a component. Walking backwards keeps
// the removals from shifting entries not yet visited.
void CONNECTIONLIST::remove_for_pads(const PADREC* pads, int32_t count) {
    if (pads == nullptr || count <= 0) return;
    for (int32_t i = connections_.count() - 1; i >= 0; --i) {
        CONNECTION* c = connections_[i];
        bool hit = in_run(c->end_a, pads, count) || in_run(c->end_b, pads, count);
        if (!hit) continue;
        connections_.remove_at(i);
        for (int32_t k = live_.count() - 1; k >= 0; --k)
            if (live_.at(k) == c) live_.remove_at(k);
        delete c;
    }
}

void CONNECTIONLIST::untag_all() {
    for (int32_t i = 0; i < connections_.count(); ++i)
        connections_[i]->untag();
}

// A picked connection also leaves the live list before it is deleted, or a later grouping pass
// would follow a dangling pointer.
void CONNECTIONLIST::remove_where(bool (*picked)(const CONNECTION* c)) {
    for (int32_t i = connections_.count() - 1; i >= 0; --i) {
        CONNECTION* c = connections_[i];
        if (!picked(c)) continue;
        connections_.remove_at(i);
        live_.remove(c);
        delete c;
    }
}

void CONNECTIONLIST::remove_deleted_ends() {
    remove_where([](const CONNECTION* c) {
        return (c->end_a != nullptr && c->end_a->is_deleted()) ||
               (c->end_b != nullptr && c->end_b->is_deleted());
    });
}

void CONNECTIONLIST::drop_gone() {
    remove_where([](const CONNECTION* c) { return c->is_gone(); });
}

// ---- Grouping ----

std::vector<PADREC*> CONNECTIONLIST::group(int32_t g) const {
    // The starts hold one entry more than there are groups: groups of 3 and 2 pins give 0, 3, 5,
    // so group 1 is pins 3 and 4. An index out of range gives an empty list.
    if (g < 0 || g >= group_count()) return {};
    return std::vector<PADREC*>(pins_.begin() + group_start_[static_cast<size_t>(g)],
                                pins_.begin() + group_start_[static_cast<size_t>(g) + 1]);
}

int32_t CONNECTIONLIST::group_of(const PADREC* pad) const {
    auto it = group_index_.find(pad);
    return it != group_index_.end() ? it->second : -1;
}

// Writes to every grouped pin, so a grouping has to be cleared while its pad records still exist.
void CONNECTIONLIST::clear_groups() {
    // Only the grouped pins leave the index: clearing it whole would wipe all its buckets, as
    // many as the largest net grouped so far needed, once for every net of a rebuild.
    for (PADREC* p : pins_) {
        p->group = -1;
        group_index_.erase(p);
    }
    pins_.clear();
    group_start_.assign(1, 0);
    group_pins_ = 0;
}

void CONNECTIONLIST::add_group(const std::vector<PADREC*>& pins, bool copper) {
    const int32_t g = group_count();
    for (PADREC* p : pins) {
        p->group = g;
        if (copper)
            p->flags |= PAD_COPPER;
        else
            p->flags &= ~PAD_COPPER;
        group_index_[p] = g;
        pins_.push_back(p);
    }
    group_start_.push_back(static_cast<int32_t>(pins_.size()));
    group_pins_ = static_cast<int32_t>(pins_.size());
}

// Gathers pins, pads, tracks and connections by net in one walk, so that rebuilding many nets need
// not walk the design for each. The entries are bare pointers and hold only while the design
// stands still; rebuilding respects this by marking connections done instead of deleting them.
CONNECTIONLIST::NETINDEX CONNECTIONLIST::index_nets() const {
    NETINDEX index;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        PADREC* pins = nullptr;
        int32_t n = 0;
        o->get_pins(pins, n);
        for (int32_t i = 0; pins != nullptr && i < n; ++i)
            if (pins[i].net != nullptr) index[pins[i].net].pins.push_back(&pins[i]);
    }
    // Gathered in vectors first: the pointer arrays grow by a fixed step.
    std::unordered_map<NET, std::pair<std::vector<void*>, std::vector<void*>>> copper;
    copper_store.for_each_pad([&](PADREC* p) {
        if (p->net != nullptr) copper[p->net].first.push_back(p);
    });
    for (int layer = 0; layer < COPPER_STORES; ++layer)
        copper_store.for_each_track(layer, [&](TRACK* t) {
            if (t->net != nullptr) copper[t->net].second.push_back(t);
        });
    for (auto& [net, lists] : copper) {
        NETITEMS& items = index[net];
        items.pads.grow(static_cast<int32_t>(lists.first.size()));
        for (void* p : lists.first)
            items.pads.insert(p, -1);
        items.tracks.grow(static_cast<int32_t>(lists.second.size()));
        for (void* t : lists.second)
            items.tracks.insert(t, -1);
    }
    for (int32_t i = 0; i < connections_.count(); ++i) {
        CONNECTION* c = connections_[i];
        if (c->end_a == nullptr || c->end_b == nullptr) continue;
        if (c->end_a->net != nullptr) index[c->end_a->net].connections.push_back(c);
        // A connection whose ends lie on different nets is listed under both, and one within a
        // single net only once.
        if (c->end_b->net != nullptr && c->end_b->net != c->end_a->net)
            index[c->end_b->net].connections.push_back(c);
    }
    return index;
}

int32_t CONNECTIONLIST::group_net_pins(NET net) {
    return group_pins(net, nullptr);
}

// Fills the grouping with the copper islands of the net and returns their number. Pins come from
// the index if one is given, otherwise from the object list; the groups stay until clear_groups.
int32_t CONNECTIONLIST::group_pins(NET net, NETINDEX* index) {
    clear_groups();
    std::vector<PADREC*> collected;
    NETITEMS* items = nullptr;
    NETITEMS none;
    if (index != nullptr) {
        auto it = index->find(net);
        items = it != index->end() ? &it->second : &none;
        collected = items->pins;
    } else {
        SLIST list;
        object_list.pins_on_net(net, list);
        void* payload = nullptr;
        while (ptr_slist_pop(list, &payload))
            collected.push_back(static_cast<PADREC*>(payload));
    }
    for (PADREC* p : collected)
        p->group = -1;
    // Groups as the traces find them; the tracer reaches some ends from one side only (a track
    // end lying on a pin without being bound to it), so a trace may reach pins of an earlier
    // group: such groups are one copper island and are merged below.
    std::vector<std::vector<PADREC*>> found;
    std::vector<char> copper;
    std::unordered_map<const PADREC*, int32_t> found_in;
    std::vector<std::pair<int32_t, int32_t>> joined;
    if (items != nullptr) {
        // The scope the net would get from the store, without walking the store for it.
        copper_store.clear_trace_scope();
        copper_store.set_trace_scope_lists(items->pads, items->tracks);
    } else {
        copper_store.set_trace_scope(net, 0);
    }
    for (PADREC* start : collected) {
        // A pin reached by an earlier trace already has its group, so each island is normally
        // traced once.
        if (found_in.count(start) != 0) continue;
        PTRARRAY pads, tracks;
        copper_store.trace_from_pad(start, pads, tracks);
        const auto g = static_cast<int32_t>(found.size());
        found.emplace_back();
        copper.push_back(tracks.count() > 0);
        for (int32_t i = 0; i < pads.count(); ++i) {
            auto* q = static_cast<PADREC*>(pads.at(i));
            if (!q->is_owned()) continue;
            // If the trace from P1 finds only P1, and the one from P2 finds P2 and P1, then P1
            // stays in group 0, P2 enters group 1 and the pair (0,1) is noted. The merge below
            // makes them one island.
            auto [it, fresh] = found_in.emplace(q, g);
            if (fresh)
                found.back().push_back(q);
            else if (it->second != g)
                joined.emplace_back(it->second, g);
        }
    }
    // The scope belongs to the shared copper store, so it must not stay set for later traces.
    copper_store.clear_trace_scope();
    const auto n = static_cast<int32_t>(found.size());
    DISJOINTSET sets(n, 1);
    for (const auto& [a, b] : joined)
        sets.join(a, b);
    // Each island in the place of its first group.
    std::unordered_map<int32_t, size_t> island_of;
    std::vector<std::vector<PADREC*>> islands;
    std::vector<char> island_copper;
    for (int32_t g = 0; g < n; ++g) {
        auto [it, fresh] = island_of.emplace(sets.label(g), islands.size());
        if (fresh) {
            islands.emplace_back();
            island_copper.push_back(0);
        }
        auto& island = islands[it->second];
        island.insert(island.end(), found[static_cast<size_t>(g)].begin(),
                      found[static_cast<size_t>(g)].end());
        // An island counts as having copper if one of its traces met a track, or if it was merged
        // from several groups, since only a trace can have linked them.
        island_copper[it->second] |= static_cast<char>(copper[static_cast<size_t>(g)] || !fresh);
    }
    for (size_t i = 0; i < islands.size(); ++i)
        add_group(islands[i], island_copper[i] != 0);
    return group_count();
}

void CONNECTIONLIST::collect_live(NET net) {
    while (live_.count() > 0)
        live_.remove_at(live_.count() - 1);
    for (int32_t i = 0; i < connections_.count(); ++i) {
        CONNECTION* c = connections_[i];
        if (!c->is_gone() &&
            ((c->end_a != nullptr && c->end_a->net == net) || (c->end_b != nullptr && c->end_b->net == net)))
            live_.insert(c, -1);
    }
}

// Retires each connection of the pin's net that is longer than the way from the pin to one of its
// ends on that net, since the pin may now offer a shorter join. With a connection of length 100, a
// pin 60 from an end drops it and a pin exactly 100 away does not. A connection ending on the pin
// itself has distance 0 and goes too, unless its length is 0. All connections are searched, not
// just the live ones, because the pin may belong to another net than the one being rebuilt.
void CONNECTIONLIST::drop_longer(const PADREC* pin, NET rebuilding, PTRARRAY* out_dropped) {
    NET net = pin->net;
    if (net == nullptr || net == net_nc() || net == net_void()) return;
    bool dropped = false;
    for (int32_t i = 0; i < connections_.count(); ++i) {
        CONNECTION* c = connections_[i];
        if (c->is_gone() || c->end_a == nullptr || c->end_b == nullptr) continue;
        const int32_t d = c->length();
        const bool near_a = c->end_a->net == net && ratsnest_distance(c->end_a->centre(), pin->centre()) < d;
        const bool near_b = c->end_b->net == net && ratsnest_distance(c->end_b->centre(), pin->centre()) < d;
        if (!near_a && !near_b) continue;
        c->mark_done();
        live_.remove(c);
        if (out_dropped != nullptr) out_dropped->insert(c, -1);
        dropped = true;
    }
    // Connections of another net were taken: that net must be joined up again too.
    if (dropped && net != rebuilding) mark_net_dirty(net);
}

// Live connections count as joins already made: with groups 0, 1 and 2 and a live connection
// between 0 and 1, only group 2 is left to be linked. Fewer than two groups need nothing.
void CONNECTIONLIST::add_minimum_connections(PTRARRAY* out_new) {
    const int32_t groups = group_count();
    if (groups < 2) return;
    DISJOINTSET sets(groups, 1);
    for (int32_t i = 0; i < live_.count(); ++i) {
        auto* c = static_cast<CONNECTION*>(live_.at(i));
        if (c->is_gone()) continue;
        const int32_t ga = group_of(c->end_a), gb = group_of(c->end_b);
        if (ga >= 0 && gb >= 0) sets.join(ga, gb);
    }
    std::vector<RATSNESTPIN> pins;
    pins.reserve(pins_.size());
    // The pins are listed in the same order as the grouped pins, so the indexes in each resulting
    // pair lead straight back to the pad records.
    for (size_t g = 0; g + 1 < group_start_.size(); ++g)
        for (int32_t k = group_start_[g]; k < group_start_[g + 1]; ++k)
            pins.push_back({pins_[static_cast<size_t>(k)]->centre(), static_cast<int32_t>(g)});
    for (const RATSNESTPAIR& p : ratsnest_pairs(pins, sets)) {
        auto* c = new CONNECTION(pins_[static_cast<size_t>(p.a)], pins_[static_cast<size_t>(p.b)]);
        // With an output array the new connections are not entered in this list, and the caller
        // has to take them over.
        if (out_new != nullptr)
            out_new->insert(c, -1);
        else
            add(c);
    }
}

// ---- Rebuilding ----

void CONNECTIONLIST::rebuild_all() {
    // Everything starts afresh, so tagged and failed marks are lost. The live list must be emptied
    // as well, because add_minimum_connections reads it and its entries have just been deleted.
    connections_.delete_all();
    while (live_.count() > 0)
        live_.remove_at(live_.count() - 1);
    NETINDEX index = index_nets();
    for (int32_t i = 0; i < net_table.count(); ++i) {
        NET net = net_table.net_at(i);
        if (net == net_nc() || net == net_void()) continue;
        group_pins(net, &index);
        add_minimum_connections(nullptr);
        clear_groups();
    }
}

void CONNECTIONLIST::rebuild_net(NET net, PTRARRAY* out_new, PTRARRAY* out_dropped) {
    rebuild_net_from(net, out_new, out_dropped, nullptr);
}

// Sorts the net's connections into finished and still live, lets changed pins push out longer
// ones, then links the groups that remain apart. Finished ones are only marked done and stay in
// the list until a later removal.
void CONNECTIONLIST::rebuild_net_from(NET net, PTRARRAY* out_new, PTRARRAY* out_dropped, NETINDEX* index) {
    if (net == nullptr || net == net_nc() || net == net_void()) return;
    group_pins(net, index);
    while (live_.count() > 0)
        live_.remove_at(live_.count() - 1);
    std::vector<PADREC*> review;
    const std::vector<CONNECTION*>* on_net = nullptr;
    if (index != nullptr) {
        auto it = index->find(net);
        static const std::vector<CONNECTION*> none;
        on_net = it != index->end() ? &it->second.connections : &none;
    }
    const auto listed = static_cast<int32_t>(on_net != nullptr ? on_net->size() : connections_.count());
    for (int32_t i = 0; i < listed; ++i) {
        CONNECTION* c = on_net != nullptr ? (*on_net)[static_cast<size_t>(i)] : connections_[i];
        if (c->is_gone() || c->end_a == nullptr || c->end_b == nullptr) continue;
        if (c->end_a->net != net && c->end_b->net != net) continue;
        const int32_t ga = group_of(c->end_a), gb = group_of(c->end_b);
        // Both ends in one group means copper now joins them. A group of -1 is excluded, or two
        // ungrouped ends would seem joined.
        if (ga >= 0 && ga == gb) {
            c->mark_done();
        } else {
            bool queued = false;
            // An end that changed net, or now lies on another one, makes the connection obsolete.
            // Both ends are checked, and each such pin is queued once to compete for shorter
            // joins.
            for (PADREC* end : {c->end_a, c->end_b})
                if ((end->flags & PAD_NET_CHANGED) || end->net != net) {
                    if (std::find(review.begin(), review.end(), end) == review.end()) review.push_back(end);
                    queued = true;
                }
            if (queued) c->mark_done();
        }
        if (c->is_gone()) {
            if (out_dropped != nullptr) out_dropped->insert(c, -1);
        } else {
            live_.insert(c, -1);
        }
    }
    // This has to come before new connections are made, as the dropped ones leave the live list
    // and no longer hold their groups together.
    for (const PADREC* pin : review)
        drop_longer(pin, net, out_dropped);
    add_minimum_connections(out_new);
    clear_groups();
}

// Joins a run of pins to their nets. Going net by net groups each net once, at its first pin in
// the run, however many pins share it. With drop set, longer connections give way to the new pins
// first.
void CONNECTIONLIST::connect_pins(PADREC* run, int32_t count, PTRARRAY* out_new, PTRARRAY* out_dropped,
                                  int drop) {
    if (run == nullptr || count <= 0) return;
    for (int32_t i = 0; i < count; ++i)
        run[i].group = -1;
    for (int32_t t = 0; t < net_table.count(); ++t) {
        NET net = net_table.net_at(t);
        if (net == net_nc()) continue;
        bool grouped = false;
        for (int32_t i = 0; i < count; ++i) {
            PADREC* pin = &run[i];
            if (pin->net != net) continue;
            if (!grouped) {
                group_net_pins(net);
                collect_live(net);
                grouped = true;
            }
            // A pin the grouping did not reach, such as one whose object is not in the object
            // list, becomes a group of its own so that it still gets connected.
            if (group_of(pin) < 0) add_group({pin}, (pin->flags & PAD_COPPER) != 0);
            if (drop) drop_longer(pin, net, out_dropped);
        }
        if (!grouped) continue;
        add_minimum_connections(out_new);
        clear_groups();
    }
}

// ---- Editing ----

void CONNECTIONLIST::delete_tagged() {
    // Only connections with an end on an unnamed net are split. The others are left as they are
    // and reported by one message after the loop, however many there were.
    bool named = false;
    for (int32_t i = 0; i < connections_.count(); ++i) {
        CONNECTION* c = connections_[i];
        if (c->is_gone() || c->kind() != CONNECTION_TAGGED) continue;
        if (c->has_unnamed_end())
            split_net_at_connection(c);
        else
            named = true;
    }
    if (named) error_text_by_id(8961, "");
}

CONNECTION* CONNECTIONLIST::hit_test(POINT p, int32_t distance) const {
    CONNECTION* best = nullptr;
    for (int32_t i = 0; i < connections_.count(); ++i)
        if (connections_[i]->closer_than(p, distance)) best = connections_[i];
    return best;
}

// ---- After every change ----

void CONNECTIONLIST::update(BOX& erase, BOX& draw, int& redraw, DVC* view, int ratsnest_on,
                            int force_vectors) {
    // A rebuild may take connections of another net, which is then rebuilt in the same pass.
    while (dirty_.count() > 0) {
        // The nets are copied out and the list emptied first, because the rebuilds below may enter
        // further nets in it for the next pass.
        std::vector<NET> nets;
        for (int32_t i = 0; i < dirty_.count(); ++i)
            nets.push_back(dirty_net(i));
        clear_dirty();
        // One net is rebuilt from the design itself; for more, one walk gathers what they need.
        NETINDEX index;
        if (nets.size() > 1) index = index_nets();
        for (NET net : nets)
            rebuild_net_from(net, nullptr, nullptr, nets.size() > 1 ? &index : nullptr);
    }
    for (int32_t i = connections_.count() - 1; i >= 0; --i) {
        CONNECTION* c = connections_[i];
        // Refresh must run before the removal, since it marks lines with deleted ends as done and
        // collects the area where the old line has to be erased.
        c->refresh(erase, draw, redraw, ratsnest_on, view);
        if (!c->is_gone()) continue;
        connections_.remove_at(i);
        live_.remove(c);
        delete c;
    }
    std::vector<FORCEVECTOR*> vectors;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        FORCEVECTOR* fv = nullptr;
        if (!o->get_force_vector(fv) || fv == nullptr) continue;
        // The vectors are reset even when their display is off, so no pulls from an earlier state
        // remain.
        fv->reset(*o);
        vectors.push_back(fv);
    }
    if (!force_vectors) return;
    auto pull = [](PADREC* from, const PADREC* towards) {
        FORCEVECTOR* fv = nullptr;
        if (from->is_owned() && from->owner != nullptr && from->owner->get_force_vector(fv) && fv != nullptr)
            fv->add_pull(*towards);
    };
    for (int32_t i = 0; i < connections_.count(); ++i) {
        CONNECTION* c = connections_[i];
        // A connection between two pins of one object would pull it towards itself and is skipped.
        // Failed connections still pull, although they are not shown; gone ones were removed
        // above.
        if (c->end_a == nullptr || c->end_b == nullptr || c->end_a->owner == c->end_b->owner) continue;
        pull(c->end_a, c->end_b);
        pull(c->end_b, c->end_a);
    }
    // The vectors are updated only after every connection has added its pull to both ends.
    for (FORCEVECTOR* fv : vectors)
        fv->update(erase, draw, redraw, view);
}
