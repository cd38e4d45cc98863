#include "layout/route.h"

#include "core/pointarray.h"

#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/padstyle.h"
#include "layout/styletable.h"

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
    : mode(route_mode), end_link(link), nets(10, SORTEDARRAY::KEEP, net_identity_compare) {}

ROUTE::~ROUTE() {
    clear(0);
}

void ROUTE::clear(int keep) {
    for (ROUTEVERTEX* v = first; v != nullptr;) {
        ROUTEVERTEX* next = v->next;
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
    if (v->layers.is_mask() && v->layers.mask() != 0 && (v->layers.mask() & (v->layers.mask() - 1)) != 0)
        v->bound = 1;
    if (v->in != nullptr && v->out != nullptr && !v->layers.is_mask() && v->in->style == v->out->style)
        v->is_break = 0;
}
} // namespace

ROUTEVERTEX* ROUTE::append_vertex(int32_t x, int32_t y, int32_t layer, int32_t style, TRACK* source) {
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
    return nets.count() == 1 ? static_cast<NET>(nets.at(0)) : nullptr;
}

int32_t ROUTE::vertex_count() const {
    int32_t n = 0;
    for (const ROUTEVERTEX* v = first; v != nullptr; v = v->next)
        ++n;
    return n;
}

int32_t ROUTE::length() const {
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

void ROUTE::transform_section(ROUTEVERTEX* from, ROUTEVERTEX* to, const TRANSFORM& t, int) {
    for (ROUTEVERTEX* v = from; v != nullptr; v = v->next) {
        POINT p{v->x, v->y};
        p.transform(t);
        v->x = p.x;
        v->y = p.y;
        if (v->in != nullptr) {
            v->in->x2 = p.x;
            v->in->y2 = p.y;
        }
        if (v->out != nullptr) {
            v->out->x1 = p.x;
            v->out->y1 = p.y;
        }
        if (v == to) break;
    }
    changed = 1;
}

// Writes the route as it stands: a track from each track end (a break or end marks) to the
// next, and a free via at every via vertex, all on the route's single net. Merging with the
// copper the route touches comes with the full commit.
int ROUTE::commit(int, int) {
    if (first == nullptr) return 0;
    NET net = single_net();
    int written = 0;
    POINTARRAY points;
    ROUTEVERTEX* start = first;
    for (ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
        if (v->via) {
            PADREC* pad = copper_store.alloc_pad();
            pad->layers = v->layers;
            pad->style = static_cast<uint16_t>(v->via_style);
            pad->x = v->x;
            pad->y = v->y;
            pad->net = net;
            pad->flags = PAD_CHANGED | PAD_REDRAW;
            written = 1;
        }
        if (v == start) {
            points.clear();
            points.insert({v->x, v->y}, -1);
            continue;
        }
        points.insert({v->x, v->y}, -1);
        if (!(v->is_break || v->end_marks || v->next == nullptr)) continue;
        const ROUTESEGMENT* seg = start->out;
        int square = (start->end_marks & ROUTE_SQUARE_START) && (v->end_marks & ROUTE_SQUARE_END);
        TRACK* track = copper_store.alloc_track(seg->layer, square, points.count() - 1, points.items());
        if (track != nullptr) {
            track->style = static_cast<uint16_t>(seg->style);
            if (start->bound) track->flags |= TRACK_START_BOUND;
            if (v->bound) track->flags |= TRACK_END_BOUND;
            track->start_radius = start->end_radius;
            track->end_radius = v->end_radius;
            track->start_link = start->end_link;
            track->end_link = v->end_link;
            track->net = net;
            track->owner = owner;
            track->flags |= (work_bits & TRACK_WORK_BITS) | TRACK_CHANGED | TRACK_REDRAW;
            if (mode == 1) track->flags |= TRACK_AUTOROUTED;
            if (refused) track->flags |= TRACK_HIGHLIGHT;
            written = 1;
        }
        start = v;
        points.clear();
        points.insert({v->x, v->y}, -1);
    }
    if (written) connection_list.mark_net_dirty(net);
    changed = 1;
    return written;
}
