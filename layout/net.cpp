#include "layout/net.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/ptrarray.h"
#include "layout/connection.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/nettable.h"

// The net store: every net string of the design, freed only by nets_clear (defined with the
// other globals of the design, ahead of everything that points at nets).
extern std::vector<std::unique_ptr<char[]>> net_store_strings;

namespace {
std::vector<std::unique_ptr<char[]>>& store() {
    return net_store_strings;
}

NET reserved_nc = nullptr;
NET reserved_void = nullptr;

// The island of the pad: its copper, then the far ends of open connections that leave the
// collected pads, until nothing new is queued. Membership is decided here, not by the tag bit,
// so that pads already tagged (a selection) neither drop out of the island nor pull in pads
// beyond it. With tag set the collected pads are tagged, as the public operation promises.
void collect_island(PADREC* pad, PTRARRAY& pads, PTRARRAY& tracks, bool tag) {
    std::unordered_set<PADREC*> collected;
    std::unordered_set<TRACK*> reached_tracks;
    std::vector<PADREC*> queue;
    if (pad != nullptr) queue.push_back(pad);
    while (!queue.empty()) {
        while (!queue.empty()) {
            PADREC* p = queue.back();
            queue.pop_back();
            if (collected.count(p) != 0) continue;
            PTRARRAY found_pads, found_tracks;
            copper_store.trace_from_pad(p, found_pads, found_tracks);
            for (int32_t i = 0; i < found_pads.count(); ++i) {
                auto* q = static_cast<PADREC*>(found_pads.at(i));
                if (!collected.insert(q).second) continue;
                pads.insert(q, -1);
                if (tag) q->set_tagged(1);
            }
            for (int32_t i = 0; i < found_tracks.count(); ++i) {
                auto* t = static_cast<TRACK*>(found_tracks.at(i));
                if (reached_tracks.insert(t).second) tracks.insert(t, -1);
            }
        }
        for (int32_t i = 0; i < connection_list.count(); ++i) {
            CONNECTION* c = connection_list.at(i);
            if (c->is_gone()) continue;
            bool a = collected.count(c->end_a) != 0, b = collected.count(c->end_b) != 0;
            if (a && !b) queue.push_back(c->end_b);
            if (b && !a) queue.push_back(c->end_a);
        }
    }
}

void give_net(PTRARRAY& pads, PTRARRAY& tracks, NET net) {
    for (int32_t i = 0; i < pads.count(); ++i)
        static_cast<PADREC*>(pads.at(i))->set_net(net);
    for (int32_t i = 0; i < tracks.count(); ++i) {
        auto* track = static_cast<TRACK*>(tracks.at(i));
        if (track->net != net) {
            track->net = net;
            track->mark_redraw();
        }
    }
}
} // namespace

NET net_new_string(const char* name) {
    if (name == nullptr) name = "";
    size_t n = strnlen(name, NET_NAME_MAX);
    auto text = std::make_unique<char[]>(n + 1);
    std::memcpy(text.get(), name, n);
    text[n] = '\0';
    NET net = text.get();
    store().push_back(std::move(text));
    return net;
}

void nets_clear() {
    while (net_table.count() > 0)
        net_table.remove_at(net_table.count() - 1);
    store().clear();
    reserved_nc = reserved_void = nullptr;
}

int32_t net_store_count() {
    return static_cast<int32_t>(store().size());
}

NET net_nc() {
    return reserved_nc;
}

NET net_void() {
    return reserved_void;
}

void create_reserved_nets(NETTABLE& table) {
    if (reserved_nc == nullptr) reserved_nc = net_new_string("{NC}");
    if (reserved_void == nullptr) reserved_void = net_new_string("{VOID}");
    table.add(reserved_nc);
    table.add(reserved_void);
}

int net_identity_compare(const char* a, const char* b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool net_is_unnamed(NET net) {
    return net == nullptr || net[0] == '%';
}

NET new_auto_net() {
    char name[32];
    for (int32_t n = 0;; ++n) {
        std::snprintf(name, sizeof name, "%%%05d", n);
        if (net_table.find_net(name) == nullptr) return net_table.add(net_new_string(name));
    }
}

void collect_net_island(PADREC* pad, PTRARRAY& pads, PTRARRAY& tracks) {
    collect_island(pad, pads, tracks, true);
}

void set_island_net(PADREC* pad, NET net) {
    PTRARRAY pads, tracks;
    collect_island(pad, pads, tracks, false);
    give_net(pads, tracks, net);
    connection_list.mark_net_dirty(net);
}

int join_pad_nets(PADREC* a, PADREC* b) {
    if (a == nullptr || b == nullptr) return 0;
    if (a == b) return 1;
    if (a->net == nullptr && b->net == nullptr) {
        NET net = new_auto_net();
        set_island_net(a, net);
        set_island_net(b, net);
    } else if (a->net != b->net) {
        NET old = nullptr;
        if (a->net != nullptr && net_is_unnamed(b->net)) {
            old = b->net;
            set_island_net(b, a->net);
        } else if (b->net != nullptr && net_is_unnamed(a->net)) {
            old = a->net;
            set_island_net(a, b->net);
        }
        // The old name leaves the table; its string stays valid for records still on it.
        if (old != nullptr) net_table.remove_net(old);
    }
    return a->net == b->net;
}

int split_net_at_connection(CONNECTION* connection) {
    if (connection == nullptr) return 0;
    connection->mark_done();
    PADREC* a = connection->end_a;
    PADREC* b = connection->end_b;
    NET net = a != nullptr && a->net != nullptr ? a->net : (b != nullptr ? b->net : nullptr);
    if (net == nullptr || net_is_user_named(net) || a == nullptr || b == nullptr) return 0;
    PTRARRAY pads_a, tracks_a, pads_b, tracks_b;
    collect_island(a, pads_a, tracks_a, false);
    // Still joined by other copper or connections: the net is not split.
    for (int32_t i = 0; i < pads_a.count(); ++i)
        if (pads_a.at(i) == b) return 0;
    collect_island(b, pads_b, tracks_b, false);
    bool keep_a = pads_a.count() > 1 || tracks_a.count() > 0;
    bool keep_b = pads_b.count() > 1 || tracks_b.count() > 0;
    give_net(pads_a, tracks_a, keep_a ? net : nullptr);
    NET net_b = nullptr;
    if (keep_b) net_b = keep_a ? new_auto_net() : net;
    give_net(pads_b, tracks_b, net_b);
    if (!keep_a && net_b != net) net_table.remove_net(net);
    connection_list.mark_net_dirty(net);
    connection_list.mark_net_dirty(net_b);
    return 1;
}
