// The copper checks of the board tidy: redundant vias, tracks on "{VOID}" and chains of
// unlinked track that can be simplified.
#include <vector>

#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/layouthooks.h"
#include "layout/route.h"
#include "output/dvc.h"
#include "platform/wingdi.h"

namespace {
constexpr int HIGHLIGHT_MODE = 5;

// XOR drawing undoes itself: painting the same shape twice restores the screen, so each highlight
// needs a matching second call.
void use_xor(DVC* view) {
    if (view == nullptr) return;
    if (HDC dc = view->hdc()) SetROP2(dc, R2_XORPEN);
}

void highlight(DVC* view, PADREC* pad) {
    if (view != nullptr) pad->draw_highlight(*view, HIGHLIGHT_MODE);
}

void highlight(DVC* view, const std::vector<TRACK*>& chain) {
    if (view == nullptr) return;
    for (TRACK* t : chain)
        t->draw_highlight(*view, HIGHLIGHT_MODE);
}

void delete_track(TRACK* t) {
    if (t->is_deleted()) return;
    t->flags |= TRACK_DELETED | TRACK_CHANGED | TRACK_ERASE;
    t->detach_all(nullptr);
    connection_list.mark_net_dirty(t->net);
}
} // namespace

// Removes free pads that are on the void net or doubled by a pin. The candidates are collected
// first, so unbind_pad cannot disturb the walk.
void COPPERSTORE::check_vias(DVC* view) {
    use_xor(view);
    NET void_net = net_void();
    std::vector<PADREC*> vias;
    for_each_pad([&](PADREC* p) {
        if (!p->is_owned()) vias.push_back(p);
    });
    for (PADREC* via : vias) {
        if (via->is_deleted()) continue;
        highlight(view, via);
        bool redundant = void_net != nullptr && via->net == void_net;
        if (!redundant) {
            const LAYERSET low(via->layers.first());
            const LAYERSET high(via->layers.last());
            // The pin must share the exact centre and have both of the via's end layers; layers
            // between them are not compared.
            for_each_pad([&](PADREC* pin) {
                if (redundant || !pin->is_owned() || pin->centre() != via->centre()) return;
                if (low.value != LAYERSET_NONE && high.value != LAYERSET_NONE &&
                    pin->layers.has_layer(static_cast<int>(low.value)) &&
                    pin->layers.has_layer(static_cast<int>(high.value)))
                    redundant = true;
            });
        }
        if (redundant) unbind_pad(via);
        highlight(view, via);
        if (layout_hooks()->user_abort()) break;
    }
}

// Lifts chains of unlinked track into routes and replaces a chain when its route comes out
// simpler. The tag marks tracks already handled, so a chain of four tracks is worked once. Tracks
// tagged beforehand are therefore skipped, and untag_all drops their tags as well.
void COPPERSTORE::check_tracks(DVC* view) {
    use_xor(view);
    NET void_net = net_void();
    std::vector<TRACK*> shown;
    bool stopped = false;
    for (int layer = 0; layer < COPPER_STORES && !stopped; ++layer) {
        std::vector<TRACK*> list;
        for_each_track(layer, [&](TRACK* t) { list.push_back(t); });
        for (TRACK* t : list) {
            // Work on an earlier chain may have deleted this entry since the list was made.
            if (t->is_deleted()) continue;
            if (void_net != nullptr && t->net == void_net) {
                delete_track(t);
                continue;
            }
            if (t->start_link != 0 || t->end_link != 0 || t->is_tagged()) continue;
            ROUTE route(0, 0);
            // Limits the chain search to this net; with a null net no scope is set and the whole
            // store is searched. It is cleared before commit, as its lists hold only the copper
            // present now.
            set_trace_scope(t->net, 0);
            route_from_chain(t, 0, route);
            clear_trace_scope();
            std::vector<TRACK*> chain;
            for (ROUTEVERTEX* v = route.first; v != nullptr; v = v->next)
                if (v->out != nullptr && v->out->source_track != nullptr) {
                    TRACK* s = v->out->source_track;
                    // A track with 3 segments can be the source of 3 route segments in a row, but
                    // is listed once.
                    if (chain.empty() || chain.back() != s) chain.push_back(s);
                }
            if (chain.empty()) chain.push_back(t);
            highlight(view, shown);
            for (TRACK* c : chain)
                c->set_tagged(1);
            highlight(view, chain);
            shown = chain;
            // Lifting already drops repeated points, so a route shorter than its tracks has
            // changed as well.
            int32_t lifted = 0;
            for (TRACK* c : chain)
                lifted += c->segments;
            const bool simplified = route.simplify() != 0;
            if (simplified || route.vertex_count() - 1 != lifted) {
                // Marked deleted, the old tracks are passed over by point searches while commit
                // runs.
                for (TRACK* c : chain)
                    c->flags |= TRACK_DELETED;
                if (route.commit(0, 0)) {
                    for (TRACK* c : chain) {
                        // The bit has to come off first: delete_track returns at once on a deleted
                        // track and would skip the detaching and the net update.
                        c->flags &= ~TRACK_DELETED;
                        delete_track(c);
                    }
                } else {
                    for (TRACK* c : chain)
                        c->flags &= ~TRACK_DELETED;
                }
            }
            if (layout_hooks()->user_abort()) {
                stopped = true;
                break;
            }
        }
    }
    // Takes the last chain's highlight off the screen, after a user abort as well.
    highlight(view, shown);
    untag_all();
}
