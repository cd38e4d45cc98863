/*
 * Builds, edits, measures and hit-tests a route held as a doubly linked chain. Two neighbouring
 * vertices share one segment: a->out and a->next->in are the same object, and the segment repeats
 * the coordinates of both vertices. Edits therefore have to keep the links and those copies in
 * step, mostly through sync_segments. Building and splitting leave their vertex in current, which
 * set_via then acts on. The route owns its vertices and segments, while pads, source tracks and
 * net names are only pointed to.
 */
#include "layout/route.h"

#include <algorithm>

#include "core/geometry.h"
#include "layout/copperstore.h"
#include "layout/nettable.h"
#include "layout/padstyle.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"

namespace {
// Nets by name, then by identity: the first net does not depend on where the strings live.
int route_net_compare(const char* a, const char* b) {
    // The same string needs no name comparison; two different strings with equal names fall
    // through to the identity, so they stay separate nets.
    if (a == b) return 0;
    if (int c = net_name_compare(a, b)) return c;
    return net_identity_compare(a, b);
}
} // namespace

// After a step forward the segment lies ahead of the vertex, after route_cursor_prev it lies
// behind it. Code that takes a cursor must accept both, as split_segment and hit_test_segment do.
ROUTEVERTEX* route_cursor_next(ROUTECURSOR& cursor) {
    cursor.vertex = cursor.vertex != nullptr ? cursor.vertex->next : nullptr;
    cursor.segment = cursor.vertex != nullptr ? cursor.vertex->out : nullptr;
    return cursor.vertex;
}

ROUTEVERTEX* route_cursor_prev(ROUTECURSOR& cursor) {
    cursor.vertex = cursor.vertex != nullptr ? cursor.vertex->prev : nullptr;
    cursor.segment = cursor.vertex != nullptr ? cursor.vertex->in : nullptr;
    return cursor.vertex;
}

ROUTE::ROUTE(int32_t route_mode, int32_t link)
    : mode(route_mode), end_link(link), nets(10, SORTEDARRAY::KEEP, route_net_compare) {}

ROUTE::~ROUTE() {
    clear(0);
}

void ROUTE::clear(int keep) {
    for (ROUTEVERTEX* v = first; v != nullptr;) {
        ROUTEVERTEX* next = v->next;
        // Each segment is freed once, through the vertex it leaves; the next vertex's in points to
        // the same object and must not be freed as well.
        delete v->out;
        delete v;
        v = next;
    }
    first = last = current = nullptr;
    while (nets.count() > 0)
        nets.remove_at(nets.count() - 1);
    no_net_count = 0;
    changed = 0;
    if (!keep) extent = BOX();
}

namespace {
// The vertex that stops being an end gets the new segment's layer; more than one layer needs a
// via there; a single-layer inner vertex between segments of one style is no track end.
void join_inner(ROUTEVERTEX* v, int32_t layer) {
    v->layers.add(LAYERSET(static_cast<uint32_t>(layer)));
    // A mask and itself less one share a bit only when two or more bits are set: 6 & 5 is 4, so
    // two layers meet here, while 4 & 3 is 0.
    if (v->layers.is_mask() && v->layers.mask() != 0 && (v->layers.mask() & (v->layers.mask() - 1)) != 0)
        v->bound = 1;
    if (v->in != nullptr && v->out != nullptr && !v->layers.is_mask() && v->in->style == v->out->style)
        v->is_break = 0;
}
} // namespace

ROUTEVERTEX* ROUTE::append_vertex(int32_t x, int32_t y, int32_t layer, int32_t style, TRACK* source) {
    // A repeated point makes no zero-length segment: the layer, style and source given are then
    // ignored and changed is left alone. Appending (0,0), (100,0), (100,0) gives two vertices and
    // one segment.
    if (last != nullptr && last->x == x && last->y == y) return current = last;
    auto* v = new ROUTEVERTEX;
    v->x = x;
    v->y = y;
    v->end_link = static_cast<uint8_t>(end_link);
    v->layers = LAYERSET(static_cast<uint32_t>(layer));
    if (last == nullptr) {
        first = last = v;
    } else {
        auto* s = new ROUTESEGMENT{last->x, last->y, x, y, layer, style, source};
        last->out = s;
        v->in = s;
        v->prev = last;
        last->next = v;
        // Runs after both links of the old end are set, since it compares the styles of its
        // incoming and outgoing segments, and before last moves on.
        join_inner(last, layer);
        last = v;
    }
    changed = 1;
    return current = v;
}

ROUTEVERTEX* ROUTE::prepend_vertex(int32_t x, int32_t y, int32_t layer, int32_t style, TRACK* source) {
    if (first != nullptr && first->x == x && first->y == y) return current = first;
    auto* v = new ROUTEVERTEX;
    v->x = x;
    v->y = y;
    v->end_link = static_cast<uint8_t>(end_link);
    v->layers = LAYERSET(static_cast<uint32_t>(layer));
    if (first == nullptr) {
        first = last = v;
    } else {
        // The segment starts at the new point, so segments keep running from first towards last
        // however the route grows.
        auto* s = new ROUTESEGMENT{x, y, first->x, first->y, layer, style, source};
        first->in = s;
        v->out = s;
        v->next = first;
        first->prev = v;
        join_inner(first, layer);
        first = v;
    }
    changed = 1;
    return current = v;
}

void ROUTE::set_start_properties(int32_t bound, int32_t end_radius, uint8_t link) {
    if (first == nullptr) return;
    first->bound = bound;
    first->end_radius = end_radius;
    first->end_link = link;
}

void ROUTE::set_end_properties(int32_t bound, int32_t end_radius, uint8_t link) {
    if (last == nullptr) return;
    last->bound = bound;
    last->end_radius = end_radius;
    last->end_link = link;
}

void ROUTE::mark_end(int which, uint16_t marks) {
    ROUTEVERTEX* v = which == 0 ? first : last;
    if (v != nullptr) v->end_marks |= marks;
}

void ROUTE::add_net(NET net) {
    if (net == nullptr)
        ++no_net_count;
    else
        nets.insert(net, const_cast<char*>(net));
}

NET ROUTE::single_net() const {
    // Null means either no net or several; items without a net, counted in no_net_count, do not
    // alter the answer.
    return nets.count() == 1 ? static_cast<NET>(nets.at(0)) : nullptr;
}

int32_t ROUTE::vertex_count() const {
    int32_t n = 0;
    for (const ROUTEVERTEX* v = first; v != nullptr; v = v->next)
        ++n;
    return n;
}

int32_t ROUTE::length() const {
    // Summed in 64 bits, so a long route is capped at INT32_MAX and does not wrap.
    int64_t total = 0;
    for (const ROUTEVERTEX* v = first; v != nullptr; v = v->next)
        if (v->out != nullptr) total += POINT::distance({v->out->x1, v->out->y1}, {v->out->x2, v->out->y2});
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

int ROUTE::contains_track(const TRACK* track) const {
    for (const ROUTEVERTEX* v = first; v != nullptr; v = v->next)
        if (v->out != nullptr && v->out->source_track == track) return 1;
    return 0;
}

void ROUTE::transform_vertices(ROUTEVERTEX* from, ROUTEVERTEX* to, const TRANSFORM& t) {
    // Both ends of the range are included. When the last vertex given is null or lies before the
    // first, the walk goes on to the end of the route.
    for (ROUTEVERTEX* v = from; v != nullptr; v = v->next) {
        POINT p{v->x, v->y};
        p.transform(t);
        v->x = p.x;
        v->y = p.y;
        sync_segments(v);
        if (v == to) break;
    }
    changed = 1;
}

void ROUTE::copy_from(const ROUTE& other) {
    // Copying onto itself must stop here, because clear would free the vertices about to be read.
    if (&other == this) return;
    clear(keep_extent);
    mode = other.mode;
    end_link = other.end_link;
    for (const ROUTEVERTEX* v = other.first; v != nullptr; v = v->next) {
        // The plain copy still holds the other route's links, so all four are replaced below. The
        // incoming segment is the one already copied for the previous vertex, which keeps it
        // shared; pad and source track pointers stay those of the other route.
        auto* c = new ROUTEVERTEX(*v);
        c->next = nullptr;
        c->prev = last;
        c->in = last != nullptr ? last->out : nullptr;
        c->out = v->out != nullptr ? new ROUTESEGMENT(*v->out) : nullptr;
        if (last != nullptr)
            last->next = c;
        else
            first = c;
        last = c;
        // Finds the counterpart of the other route's current vertex; when that is null, current
        // stays null from clear.
        if (v == other.current) current = c;
    }
    for (int32_t i = 0; i < other.nets.count(); ++i)
        nets.insert(other.nets.at(i), other.nets.at(i));
    no_net_count = other.no_net_count;
    changed = 1;
}

ROUTEVERTEX* ROUTE::split_segment(ROUTECURSOR& cursor, int32_t x, int32_t y) {
    ROUTESEGMENT* s = cursor.segment;
    if (s == nullptr || cursor.vertex == nullptr) return nullptr;
    // Finds the vertex the segment leaves, whether the cursor holds it as outgoing or incoming.
    // The checks that follow refuse a cursor whose segment is not beside its vertex.
    ROUTEVERTEX* a = cursor.vertex->out == s ? cursor.vertex : cursor.vertex->prev;
    if (a == nullptr || a->out != s || a->next == nullptr) return nullptr;
    ROUTEVERTEX* b = a->next;
    if (a->x == x && a->y == y) {
        current = a;
    } else if (b->x == x && b->y == y) {
        current = b;
    } else {
        auto* v = new ROUTEVERTEX;
        v->x = x;
        v->y = y;
        v->layers = LAYERSET(static_cast<uint32_t>(s->layer));
        v->end_link = static_cast<uint8_t>(end_link);
        // The old segment keeps the first part and a new one takes the rest: (0,0)-(100,0) split
        // at (40,0) becomes (0,0)-(40,0) and (40,0)-(100,0), both with the same layer, style and
        // source. The rest must be made before x2 and y2 are overwritten. The point is not tested
        // for lying on the segment, so one beside it bends the route there.
        auto* rest = new ROUTESEGMENT{x, y, s->x2, s->y2, s->layer, s->style, s->source_track};
        s->x2 = x;
        s->y2 = y;
        v->prev = a;
        v->next = b;
        v->in = s;
        v->out = rest;
        a->next = v;
        b->prev = v;
        b->in = rest;
        current = v;
    }
    current->split = 1;
    current->is_break = 1;
    changed = 1;
    return current;
}

// Acts on current, so the vertex must be chosen first. The via is bound and a break, which keeps
// simplify from dropping it as a needless point on a straight run.
void ROUTE::set_via(LAYERSET via_layers, int32_t via_style) {
    if (current == nullptr) return;
    current->via = 1;
    current->bound = 1;
    current->is_break = 1;
    current->layers = via_layers;
    current->via_style = via_style;
    const PADSTYLE* style = pad_styles.pad(via_style);
    current->end_radius = style != nullptr ? style->drill_margin_radius() : 0;
    changed = 1;
}

namespace {
void set_end_pad_of(ROUTE& route, ROUTEVERTEX* v, PADREC* pad) {
    if (v == nullptr) return;
    v->pad = pad;
    // Without a pad only the via and bound flags are cleared; the layers, via style and end radius
    // stay, and current is not moved.
    if (pad == nullptr) {
        v->via = 0;
        v->bound = 0;
        return;
    }
    // set_via works on the current vertex, so the end has to be made current first and remains so
    // afterwards.
    route.current = v;
    route.set_via(pad->layers, pad->style);
    route.add_net(pad->net);
}
} // namespace

void ROUTE::set_start_pad(PADREC* pad) {
    set_end_pad_of(*this, first, pad);
}

void ROUTE::set_end_pad(PADREC* pad) {
    set_end_pad_of(*this, last, pad);
}

BOX& ROUTE::compute_extent() {
    BOX box;
    int32_t widest = 0;
    for (const ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
        box.extend({v->x, v->y});
        if (v->via)
            if (const PADSTYLE* style = pad_styles.pad(v->via_style))
                box.unite(style->bounds(TRANSFORM{v->x, v->y, 0, 0}));
        if (v->out != nullptr)
            if (const TRACESTYLE* style = trace_styles.trace(v->out->style))
                widest = std::max(widest, style->width);
    }
    // One margin, from the widest trace, serves the whole route. The 1 makes up for the halving
    // that rounds down: a width of 25 gives 12 + 1 = 13.
    box.inflate(widest / 2 + 1);
    extent = box;
    return extent;
}

int ROUTE::hit_test_segment(const ROUTECURSOR& cursor, LAYERSET layers, POINT p) const {
    const ROUTEVERTEX* v = cursor.vertex;
    if (v == nullptr) return 0;
    auto at = [&](const ROUTEVERTEX* w) {
        return w->x == p.x && w->y == p.y && w->layers.intersects(layers);
    };
    const ROUTESEGMENT* s = cursor.segment;
    if (s == nullptr) return at(v) ? 5 : 0;
    // A cursor from route_cursor_prev holds the incoming segment, so the start is then the vertex
    // before.
    const ROUTEVERTEX* a = v->out == s ? v : v->prev;
    if (a == nullptr || a->next == nullptr) return 0;
    // Vertices are tested before the run between them, since a point on a vertex also lies within
    // 2 units of the segment and would otherwise answer 7.
    if (at(a)) return 5;
    if (at(a->next)) return 6;
    if (layers.has_layer(s->layer) && SEGMENT{{s->x1, s->y1}, {s->x2, s->y2}}.distance_to(p) <= 2) return 7;
    return 0;
}

int ROUTE::hit_test(LAYERSET layers, POINT p) const {
    // The segment before an inner vertex is tried first, so a point on that vertex usually answers
    // 6 from there and not 5. The last position has no outgoing segment, which lets a route of one
    // vertex still be hit.
    for (ROUTEVERTEX* v = first; v != nullptr; v = v->next)
        if (int r = hit_test_segment(ROUTECURSOR{v, v->out}, layers, p)) return r;
    return 0;
}

void ROUTE::sync_segments(ROUTEVERTEX* v) {
    if (v->in != nullptr) {
        v->in->x2 = v->x;
        v->in->y2 = v->y;
    }
    if (v->out != nullptr) {
        v->out->x1 = v->x;
        v->out->y1 = v->y;
    }
}

void ROUTE::remove_vertex(ROUTEVERTEX* v, int with_incoming) {
    ROUTEVERTEX* prev = v->prev;
    ROUTEVERTEX* next = v->next;
    // The segment that stays runs from prev to next.
    ROUTESEGMENT* gone = with_incoming ? v->in : v->out;
    ROUTESEGMENT* kept = with_incoming ? v->out : v->in;
    // An end vertex has at most one segment, which goes with it whatever was asked, and the
    // neighbour is left with no segment on that side. A lone vertex has none, and deleting null
    // does nothing.
    if (prev == nullptr || next == nullptr) {
        gone = v->in != nullptr ? v->in : v->out;
        kept = nullptr;
    }
    delete gone;
    if (prev != nullptr) {
        prev->next = next;
        prev->out = kept;
    }
    if (next != nullptr) {
        next->prev = prev;
        next->in = kept;
    }
    // A kept segment implies both neighbours exist. It is stretched over the gap with its own
    // layer and style: removing B from A-B-C without its incoming segment turns A-B into A-C.
    if (kept != nullptr) {
        kept->x1 = prev->x;
        kept->y1 = prev->y;
        kept->x2 = next->x;
        kept->y2 = next->y;
    }
    if (first == v) first = next;
    if (last == v) last = prev;
    if (current == v) current = next != nullptr ? next : prev;
    delete v;
    changed = 1;
}

namespace {
// What a vertex that goes at a point hands to the one that stays there.
void merge_into(ROUTEVERTEX* keep, const ROUTEVERTEX* gone) {
    // The via flag and via style are not handed over, so a caller must not drop a via in favour of
    // a plain vertex. A pad or end radius already on the kept vertex wins over that of the other.
    keep->bound |= gone->bound;
    keep->end_marks |= gone->end_marks;
    if (keep->pad == nullptr) keep->pad = gone->pad;
    if (keep->end_radius == 0) keep->end_radius = gone->end_radius;
    keep->layers.add(gone->layers);
}

bool same_point(const ROUTEVERTEX* a, const ROUTEVERTEX* b) {
    return a != nullptr && b != nullptr && a->x == b->x && a->y == b->y;
}
} // namespace

int ROUTE::simplify() {
    int result = 0;
    // Each removal starts the walk again.
    auto step = [&]() {
        for (ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
            // A via at the same point as a plain vertex is not dropped here; when the walk reaches
            // the plain vertex, the next test merges that one back into the via.
            if (v->out != nullptr && same_point(v, v->next) && !(v->via && !v->next->via)) {
                merge_into(v->next, v);
                // Removes the zero-length outgoing segment; the incoming one is then joined to the
                // next vertex, which lies at the same place.
                remove_vertex(v, 0);
                return true;
            }
            if (v->in != nullptr && same_point(v, v->prev) && !(v->via && !v->prev->via)) {
                merge_into(v->prev, v);
                remove_vertex(v, 1);
                return true;
            }
            // A vertex is needless only between two segments of one layer and style, and when
            // neither a binding nor an end mark holds it.
            if (v->bound || v->end_marks || v->in == nullptr || v->out == nullptr ||
                v->in->layer != v->out->layer || v->in->style != v->out->style)
                continue;
            const SEGMENT in{{v->in->x1, v->in->y1}, {v->in->x2, v->in->y2}};
            const SEGMENT out{{v->out->x1, v->out->y1}, {v->out->x2, v->out->y2}};
            // The result 2 is taken to mean that both segments run along one line, so the incoming
            // one can be stretched over the vertex.
            if (segment_intersection_tol(in, out, 0.001, nullptr) == 2) {
                remove_vertex(v, 0);
                return true;
            }
            // A corner between like segments stays as a vertex but no longer ends a track. This
            // counts as a change without a new walk, as nothing was freed.
            if (v->is_break) {
                v->is_break = 0;
                result = 1;
            }
        }
        return false;
    };
    // A removal frees the vertex the walk stands on, so the walk cannot go on from it. Each round
    // that returns true shortens the chain by one vertex, so the loop ends.
    while (step())
        result = 1;
    return result;
}

void ROUTE::offset(int32_t dx, int32_t dy) {
    for (ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
        v->x += dx;
        v->y += dy;
        // Each segment end is copied from its vertex and not moved by itself, so a segment between
        // two moved vertices is shifted exactly once.
        sync_segments(v);
    }
    changed = 1;
}

void ROUTE::transform(const TRANSFORM& t) {
    for (ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
        POINT p{v->x, v->y};
        p.transform(t);
        v->x = p.x;
        v->y = p.y;
        // Segments take the transformed vertex positions, so rounding cannot pull a segment end
        // away from its vertex.
        sync_segments(v);
    }
    changed = 1;
}

int ROUTE::commit_between_pads(PADREC* start_pad, PADREC* end_pad, int quiet) {
    // Cuts the end segment where it leaves the pad and brings the end vertex onto the centre.
    auto land = [&](PADREC* pad, bool at_start) {
        ROUTEVERTEX* end = at_start ? first : last;
        // An end already on the centre needs neither cut nor move, and a null pad leaves that end
        // where it is.
        if (pad == nullptr || end == nullptr || (end->x == pad->x && end->y == pad->y)) return;
        ROUTESEGMENT* s = at_start ? end->out : end->in;
        if (s != nullptr) {
            SEGMENT cut{{s->x1, s->y1}, {s->x2, s->y2}};
            if (cut.clip(pad->extent_of(0))) {
                // The clipped end farther from the pad end of the route.
                const POINT far = at_start ? cut.b : cut.a;
                ROUTECURSOR c{at_start ? end : end->prev, s};
                // The cut comes before the end moves, so only the piece inside the pad changes
                // direction. With a pad centred on (0,0) reaching to x = 50 and a route from
                // (10,5) to (200,5), the split falls at (50,5); the end then moves, giving
                // (0,0)-(50,5), while (50,5)-(200,5) stays straight.
                split_segment(c, far.x, far.y);
            }
        }
        end->x = pad->x;
        end->y = pad->y;
        // Goes through the vertex and not through s: after a cut at the end pad, s stops at the
        // cut and the last vertex has a new incoming segment.
        sync_segments(end);
        changed = 1;
    };
    // Both ends are landed before the commit, so the copper is written with the route already
    // reaching the pad centres.
    land(start_pad, true);
    land(end_pad, false);
    return commit(0, quiet);
}
