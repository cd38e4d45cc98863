// Committing a route: the copper it touches decides its net, the tracks it meets are cut where it
// joins them, and it is written into the copper store as tracks and vias.
//
// Crossing points are computed exactly and rounded to the nearest unit (halves to even). Where
// the point is not a whole unit, the route and the crossed track are both cut at the rounded
// point (the track is found through the route's own 2-unit hit test), so that the two meet at
// one exact vertex: joining is by equal coordinates only.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/geometry.h"
#include "core/pointarray.h"
#include "core/usermsg.h"
#include "layout/clearseg.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/msgtext.h"
#include "layout/padstyle.h"
#include "layout/registry.h"
#include "layout/route.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"

namespace {

SEGMENT segment_of(const ROUTESEGMENT& s) {
    return SEGMENT{{s.x1, s.y1}, {s.x2, s.y2}};
}

int32_t trace_width(int32_t style) {
    const TRACESTYLE* t = trace_styles.trace(style);
    return t != nullptr ? t->width : 0;
}

bool lies_on(const SEGMENT& s, POINT p) {
    return s.bounds().contains(p) && s.side_of(p) == 0;
}

// A single-segment track, as the dedupe of lifted copper compares them.
struct WRITTEN {
    int layer;
    POINT a, b;
};

// Writes a route as tracks and vias on the net: a track from each track end (a break, end marks,
// or where the layer or style changes) to the next. Single-segment tracks written go to `singles`
// when it is given; a single-segment track equal to one of `against` is deleted at once.
void write_route(ROUTE& route, NET net, std::vector<WRITTEN>* singles, const std::vector<WRITTEN>* against) {
    POINTARRAY points;
    ROUTEVERTEX* start = route.first;
    if (start == nullptr) return;
    for (ROUTEVERTEX* v = route.first; v != nullptr; v = v->next) {
        if (v->via) {
            PADREC* via = copper_store.alloc_pad();
            via->layers = v->layers;
            via->style = static_cast<uint16_t>(v->via_style);
            via->x = v->x;
            via->y = v->y;
            copper_store.pad_moved(via);
            via->net = net;
            via->group = -1;
            via->flags = PAD_CHANGED | PAD_REDRAW;
            via->extent = via->extent_of(0);
            v->pad = via;
        }
        if (v == start) {
            points.clear();
            points.insert({v->x, v->y}, -1);
            continue;
        }
        points.insert({v->x, v->y}, -1);
        const ROUTESEGMENT* first_segment = start->out;
        const bool change = v->out != nullptr &&
                            (v->out->layer != first_segment->layer || v->out->style != first_segment->style);
        if (!(v->is_break || v->end_marks || v->next == nullptr || change)) continue;
        const int square = (start->end_marks & ROUTE_SQUARE_START) && (v->end_marks & ROUTE_SQUARE_END);
        TRACK* t = copper_store.alloc_track(first_segment->layer, square, points.count() - 1, points.items());
        if (t != nullptr) {
            // The route's segments now stand for the track written (tagging the route tags it).
            for (ROUTEVERTEX* w = start; w != v; w = w->next)
                if (w->out != nullptr) w->out->source_track = t;
            t->style = static_cast<uint16_t>(first_segment->style);
            if (start->bound) t->flags |= TRACK_START_BOUND;
            if (v->bound) t->flags |= TRACK_END_BOUND;
            t->start_radius = start->bound ? start->end_radius : 0;
            t->end_radius = v->bound ? v->end_radius : 0;
            t->start_link = start->end_link;
            t->end_link = v->end_link;
            t->net = net;
            t->owner = route.owner;
            t->flags |= (route.work_bits & TRACK_WORK_BITS) | TRACK_CHANGED | TRACK_REDRAW;
            if (route.mode == 1) t->flags |= TRACK_AUTOROUTED;
            if (route.refused) t->flags |= TRACK_HIGHLIGHT;
            t->extent = t->extent_of();
            if (t->segments == 1) {
                const WRITTEN w{t->layer, t->first(), t->last()};
                if (singles != nullptr) singles->push_back(w);
                if (against != nullptr)
                    for (const WRITTEN& o : *against)
                        if (o.layer == w.layer &&
                            ((o.a == w.a && o.b == w.b) || (o.a == w.b && o.b == w.a))) {
                            t->flags = (t->flags | TRACK_DELETED) & ~(TRACK_CHANGED | TRACK_REDRAW);
                            break;
                        }
            }
        }
        start = v;
        points.clear();
        points.insert({v->x, v->y}, -1);
    }
}

// The pads and tracks of other nets that the neck-down test must not see are tagged for it.
class TEMPORARYTAGS {
public:
    void tag(PADREC* p) {
        if (p->is_tagged()) return;
        p->flags |= PAD_TAGGED;
        pads_.push_back(p);
    }
    void tag(TRACK* t) {
        if (t->is_tagged()) return;
        t->flags |= TRACK_TAGGED;
        tracks_.push_back(t);
    }
    ~TEMPORARYTAGS() {
        for (PADREC* p : pads_)
            p->flags &= ~PAD_TAGGED;
        for (TRACK* t : tracks_)
            t->flags &= ~TRACK_TAGGED;
    }

private:
    std::vector<PADREC*> pads_;
    std::vector<TRACK*> tracks_;
};

} // namespace

int ROUTE::commit(int force, int quiet) {
    if (first == nullptr) return 0; // nothing to write
    // 1. The entry net; the copper touched decides the net unless the route's nets are preset.
    NET entry = nets.count() > 0 ? net_at(0) : nullptr;
    refused = 1;
    if (end_link == 0) {
        while (nets.count() > 0)
            nets.remove_at(nets.count() - 1);
        no_net_count = 0;
    }
    std::vector<PADREC*> touched_pads, absorbed, newly_marked_pads;
    std::vector<TRACK*> touched_tracks, newly_remerged;
    std::vector<TRACK*> contacted;

    if (first != nullptr) {
        compute_extent();
        // 2. Pads at the vertices and on the segments.
        copper_store.for_each_pad([&](PADREC* p) {
            if (!extent.contains(p->centre())) return;
            bool touched = false, absorb = false;
            for (ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
                if (v->x == p->x && v->y == p->y && v->layers.intersects(p->layers)) {
                    touched = true;
                    if (v->via) {
                        v->layers = p->layers;
                        if (p->is_owned()) {
                            v->via = 0;
                            v->bound = 1;
                            v->is_break = 1;
                            v->end_radius = p->drill_margin_radius();
                            v->pad = p;
                        } else {
                            absorb = true;
                        }
                    } else {
                        v->bound = 1;
                        v->is_break = 1;
                        v->end_radius = p->drill_margin_radius();
                        v->pad = p;
                    }
                } else if (v->out != nullptr && p->layers.has_layer(v->out->layer) &&
                           segment_of(*v->out).distance_to(p->centre()) <= 2 &&
                           !(v->next->x == p->x && v->next->y == p->y)) {
                    touched = true;
                    ROUTECURSOR c{v, v->out};
                    ROUTEVERTEX* at = split_segment(c, p->x, p->y);
                    at->bound = 1;
                    at->end_radius = p->drill_margin_radius();
                    at->pad = p;
                    v = at; // the new vertex is this pad's already
                }
            }
            if (!touched) return;
            add_net(p->net);
            touched_pads.push_back(p);
            if (absorb) {
                absorbed.push_back(p);
                if (!(p->flags & PAD_MARKED)) newly_marked_pads.push_back(p);
                p->flags |= PAD_MARKED;
            }
        });

        // 3. Tracks crossed, met or overlapped.
        if (end_link == 0) {
            for (int layer = 0; layer < COPPER_STORES; ++layer) {
                std::vector<TRACK*> candidates;
                copper_store.for_each_track(layer, [&](TRACK* t) {
                    if (t->extent_of().overlaps(extent)) candidates.push_back(t);
                });
                for (TRACK* t : candidates) {
                    bool contact = false, partial = false, via_contact = false;
                    const POINT* tv = t->vertices();
                    for (int32_t k = 0; k < t->segments; ++k) {
                        const SEGMENT ts{tv[k], tv[k + 1]};
                        for (ROUTEVERTEX* v = first; v != nullptr; v = v->next)
                            if (v->via && v->layers.has_layer(layer) && lies_on(ts, {v->x, v->y}))
                                contact = partial = via_contact = true;
                        for (ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
                            if (v->out == nullptr || v->out->layer != layer) continue;
                            POINT at{0, 0};
                            const int r = segment_intersection(segment_of(*v->out), ts, &at);
                            if (r == 1) {
                                contact = true;
                                ROUTEVERTEX* before = v->next;
                                ROUTECURSOR c{v, v->out};
                                ROUTEVERTEX* cut = split_segment(c, at.x, at.y);
                                if (cut != nullptr && cut != v && cut != before &&
                                    t->start_link == t->end_link)
                                    cut->end_link = t->start_link;
                                if (at != t->first() && at != t->last()) partial = true;
                            } else if (r == 2) {
                                // Collinear: the route is cut at the track's ends inside the
                                // segment, and the track is re-cut where the route's vertices lie
                                // on it, so that no copper is laid twice.
                                contact = partial = true;
                                for (POINT e : {ts.a, ts.b}) {
                                    const SEGMENT rs = segment_of(*v->out);
                                    if (e == rs.a || e == rs.b || !lies_on(rs, e)) continue;
                                    ROUTECURSOR c{v, v->out};
                                    ROUTEVERTEX* cut = split_segment(c, e.x, e.y);
                                    if (cut == nullptr) continue;
                                    if (e == t->first())
                                        cut->end_link = t->start_link;
                                    else if (e == t->last())
                                        cut->end_link = t->end_link;
                                }
                            }
                        }
                    }
                    if (!contact) continue;
                    add_net(t->net);
                    contacted.push_back(t);
                    const bool unlinked = t->start_link == 0 && t->end_link == 0;
                    if (via_contact || unlinked || t->start_link != t->end_link) touched_tracks.push_back(t);
                    if (partial) {
                        if (!(t->flags & TRACK_REMERGE)) newly_remerged.push_back(t);
                        t->flags |= TRACK_REMERGE;
                    }
                }
            }
        }
    }

    // 4. The net check.
    if (nets.count() <= 1 && !has_net(net_nc())) {
        entry = nets.count() == 1 ? net_at(0) : nullptr;
        refused = 0;
    } else if (!quiet) {
        if (has_net(net_nc()))
            error_text_by_id(MSG_ROUTE_NC, "");
        else if (nets.count() == 2)
            error_text_by_id(MSG_ROUTE_TWO_NETS, "ss", net_at(0), net_at(1));
        else
            error_text_by_id(MSG_ROUTE_MANY_NETS, "");
    }

    // 5. Neck-down: where a segment comes too close to other copper, that part takes the neck
    //    style, and must then keep its clearance.
    if ((force || !refused) && neck_style != nullptr && neck_style[0] != '\0' && first != nullptr) {
        const NET net = nets.count() > 0 ? net_at(0) : nullptr;
        const STRATEGY* strategy = no_net_count == 0 && net != nullptr ? strategy_for_net(net) : nullptr;
        const int32_t neck = std::max(trace_styles.find(neck_style, 0), 0);
        TEMPORARYTAGS hidden;
        for (PADREC* p : touched_pads)
            hidden.tag(p);
        for (TRACK* t : contacted)
            hidden.tag(t);
        bool failed = false;
        for (ROUTEVERTEX* v = first; v != nullptr && v->out != nullptr && !failed; v = v->next) {
            const ROUTESEGMENT& s = *v->out;
            CLEARSEG shape(SHAPE_TRACE, strategy, s.layer, s.x1, s.y1, s.x2, s.y2, trace_width(s.style));
            SHAPELIST offenders;
            if (!check_clearance(shape, net, &offenders)) continue;
            POINT from{s.x1, s.y1}, to{s.x2, s.y2};
            POINT clear_to = to, clear_from = from;
            shape.clip_to_clearance(from, clear_to, offenders);
            shape.clip_to_clearance(to, clear_from, offenders);
            // The violating part runs from where the start's clear part ends to where the end's
            // begins.
            POINT cut1 = clear_to, cut2 = clear_from;
            if (POINT::distance(from, cut1) > POINT::distance(from, cut2)) std::swap(cut1, cut2);
            ROUTECURSOR c{v, v->out};
            ROUTEVERTEX* m1 = split_segment(c, cut1.x, cut1.y);
            ROUTECURSOR c2{m1, m1->out};
            ROUTEVERTEX* m2 = m1->out != nullptr ? split_segment(c2, cut2.x, cut2.y) : m1;
            if (m1->out != nullptr && m1 != m2) {
                ROUTESEGMENT& middle = *m1->out;
                middle.style = neck;
                const CLEARSEG necked(SHAPE_TRACE, strategy, middle.layer, middle.x1, middle.y1, middle.x2,
                                      middle.y2, trace_width(neck));
                if (check_clearance(necked, net, nullptr)) failed = true;
            } else {
                failed = true;
            }
            v = m2; // what follows the cut keeps its clearance
        }
        if (failed) {
            if (mode == 1)
                refused = 1;
            else if (!quiet)
                error_text_by_id(MSG_ROUTE_NECK_FAILED, "");
        }
    }

    // 6. Writing.
    int done = 0;
    NET net = entry;
    if (force || !refused) {
        std::vector<std::unique_ptr<ROUTE>> lifted;
        if (force && (refused || entry == nullptr)) {
            // a. Laid apart from what it touches.
            for (ROUTEVERTEX* v = first; v != nullptr; v = v->next)
                if (v != first && v != last && !v->via) {
                    v->bound = 0;
                    v->is_break = 0;
                }
            simplify();
        } else {
            // b. Absorbed vias go (a new one is written in their place); tracks met part-way
            //    are lifted, to be written again cut where this route meets them.
            for (PADREC* p : absorbed)
                p->flags |= PAD_DELETED | PAD_CHANGED | PAD_ERASE;
            for (TRACK* t : touched_tracks) {
                if (!(t->flags & TRACK_REMERGE) || t->is_deleted()) continue;
                auto r = std::make_unique<ROUTE>((t->flags & TRACK_AUTOROUTED) ? 1 : 0, 0);
                // Walked from its first vertex, so that it is written again the same way round.
                t->flags |= TRACK_FROM_START;
                copper_store.track_to_route(t, 1, 1, *r);
                r->work_bits = t->flags & TRACK_WORK_BITS;
                t->flags = (t->flags | TRACK_DELETED | TRACK_CHANGED | TRACK_ERASE) &
                           ~(TRACK_REMERGE | TRACK_FROM_START);
                for (ROUTEVERTEX* v = first; v != nullptr; v = v->next)
                    for (ROUTEVERTEX* w = r->first; w != nullptr; w = w->next) {
                        ROUTECURSOR c{w, w->out};
                        // Inside a segment or on one of its vertices: a track also ends where
                        // the route meets it at a vertex between two of its segments.
                        if (w->out == nullptr || r->hit_test_segment(c, v->layers, {v->x, v->y}) == 0)
                            continue;
                        r->split_segment(c, v->x, v->y);
                        break;
                    }
                lifted.push_back(std::move(r));
            }
        }
        // c. The route, then what was lifted.
        std::vector<WRITTEN> singles;
        write_route(*this, net, &singles, nullptr);
        for (auto& r : lifted)
            write_route(*r, net, nullptr, &singles);
        for (PADREC* p : touched_pads)
            if (!p->is_deleted()) p->flags |= PAD_COPPER;
        // d. Copper without a net joined to this route takes its net.
        if (!force && net != nullptr && no_net_count > 0) {
            if (!quiet) info_message("%s", message_text(MSG_ROUTE_NET_GIVEN, "s", net).c_str());
            PTRARRAY pads, tracks;
            copper_store.trace_from_point({first->x, first->y}, first->layers, pads, tracks);
            for (int32_t i = 0; i < pads.count(); ++i)
                static_cast<PADREC*>(pads.at(i))->set_net(net);
            for (int32_t i = 0; i < tracks.count(); ++i) {
                auto* t = static_cast<TRACK*>(tracks.at(i));
                if (t->net != net) {
                    t->net = net;
                    t->flags |= TRACK_CHANGED;
                }
            }
        }
        changed = 1;
        done = 1;
    }

    // 7. The ratsnest of the net; a refusal takes its marks back.
    if (done) connection_list.mark_net_dirty(net);
    if (refused) {
        for (PADREC* p : newly_marked_pads)
            p->flags &= ~PAD_MARKED;
        for (TRACK* t : newly_remerged)
            t->flags &= ~TRACK_REMERGE;
    }
    return done;
}
