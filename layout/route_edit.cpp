// Editing routes by hand: grabbing and moving sections, trimming to a stretch, splicing a drawn
// path in, drawing, tagging and restyling.
#include <vector>

#include "core/exactmath.h"
#include "layout/padrec.h"
#include "layout/padstyle.h"
#include "layout/route.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "layout/track.h"
#include "output/dvc.h"
#include "output/gstyle.h"
#include "platform/wingdi.h"

namespace {

int sign(int64_t v) {
    return (v > 0) - (v < 0);
}

bool same_place(const ROUTEVERTEX* a, const ROUTEVERTEX* b) {
    return a->x == b->x && a->y == b->y;
}

// Whether b is a or comes after it.
bool at_or_after(const ROUTEVERTEX* a, const ROUTEVERTEX* b) {
    for (const ROUTEVERTEX* v = a; v != nullptr; v = v->next)
        if (v == b) return true;
    return false;
}

// The first segment (walking from the start, or from the end) that the point meets on the layers.
ROUTEVERTEX* segment_at(const ROUTE& route, LAYERSET on, POINT p, bool from_end) {
    if (from_end) {
        for (ROUTEVERTEX* v = route.last != nullptr ? route.last->prev : nullptr; v != nullptr; v = v->prev)
            if (route.hit_test_segment(ROUTECURSOR{v, v->out}, on, p)) return v;
    } else {
        for (ROUTEVERTEX* v = route.first; v != nullptr && v->out != nullptr; v = v->next)
            if (route.hit_test_segment(ROUTECURSOR{v, v->out}, on, p)) return v;
    }
    return nullptr;
}

ROUTEVERTEX* split_at(ROUTE& route, ROUTEVERTEX* segment_start, POINT p) {
    ROUTECURSOR c{segment_start, segment_start->out};
    return route.split_segment(c, p.x, p.y);
}

// A new end vertex in place of the end vertex v, joined to it by a segment of no length: the new
// one keeps what the end was bound to (pad, via, marks), v becomes a plain corner.
void anchor_end(ROUTE& route, ROUTEVERTEX* v, bool at_start) {
    const ROUTESEGMENT* beside = at_start ? v->out : v->in;
    if (beside == nullptr) return;
    auto* anchor = new ROUTEVERTEX(*v);
    anchor->next = anchor->prev = nullptr;
    anchor->in = anchor->out = nullptr;
    anchor->is_break = 1;
    auto* joint =
        new ROUTESEGMENT{v->x, v->y, v->x, v->y, beside->layer, beside->style, beside->source_track};
    if (at_start) {
        anchor->out = joint;
        anchor->next = v;
        v->prev = anchor;
        v->in = joint;
        route.first = anchor;
    } else {
        anchor->in = joint;
        anchor->prev = v;
        v->next = anchor;
        v->out = joint;
        route.last = anchor;
    }
    v->via = 0;
    v->bound = 0;
    v->pad = nullptr;
    v->end_marks = 0;
    v->end_radius = 0;
    v->layers = LAYERSET(static_cast<uint32_t>(beside->layer));
    route.changed = 1;
}

// Whether the segment has length and lies along the direction (dx, dy).
bool runs_along(const ROUTESEGMENT* s, int64_t dx, int64_t dy) {
    const int64_t sx = int64_t{s->x2} - s->x1, sy = int64_t{s->y2} - s->y1;
    if (sx == 0 && sy == 0) return false;
    return static_cast<WIDE>(sx) * dy == static_cast<WIDE>(sy) * dx;
}

// A new corner at v's place between v and its neighbour before (or after) it, joined to v by a
// segment of no length in the layer and style of the segment it cuts off: when v then moves, the
// rest of the route beyond the new corner stays where it was.
void joint_beside(ROUTEVERTEX* v, bool before) {
    ROUTESEGMENT* outer = before ? v->in : v->out;
    if (outer == nullptr) return;
    auto* j = new ROUTEVERTEX;
    j->x = v->x;
    j->y = v->y;
    j->layers = LAYERSET(static_cast<uint32_t>(outer->layer));
    j->end_link = v->end_link;
    j->is_break = 0;
    auto* joint = new ROUTESEGMENT{v->x, v->y, v->x, v->y, outer->layer, outer->style, outer->source_track};
    if (before) {
        ROUTEVERTEX* p = v->prev;
        j->prev = p;
        j->next = v;
        j->in = outer;
        j->out = joint;
        p->next = j;
        v->prev = j;
        v->in = joint;
    } else {
        ROUTEVERTEX* n = v->next;
        j->prev = v;
        j->next = n;
        j->in = joint;
        j->out = outer;
        v->out = joint;
        v->next = j;
        n->prev = j;
    }
}

// The vertices beyond a moved section end that follow it so that the joining segment keeps its
// direction, and the offset they take: a horizontal segment carries the y offset along the
// horizontal run beyond it, a vertical one the x offset along the vertical run, and (keeping
// angles) any other the whole offset along its run in line. Nothing for a segment of no length.
struct CARRIED {
    std::vector<ROUTEVERTEX*> run;
    int32_t dx = 0, dy = 0;
};

CARRIED carried_beyond(ROUTEVERTEX* end, int32_t dx, int32_t dy, bool before, bool keep_angles) {
    CARRIED c;
    const ROUTESEGMENT* join = before ? end->in : end->out;
    if (join == nullptr) return c;
    const int64_t jx = int64_t{join->x2} - join->x1, jy = int64_t{join->y2} - join->y1;
    if (jx == 0 && jy == 0) return c;
    if (jy == 0)
        c.dy = dy;
    else if (jx == 0)
        c.dx = dx;
    else if (keep_angles) {
        c.dx = dx;
        c.dy = dy;
    }
    if (c.dx == 0 && c.dy == 0) return c;
    for (ROUTEVERTEX* v = before ? end->prev : end->next; v != nullptr; v = before ? v->prev : v->next) {
        c.run.push_back(v);
        const ROUTESEGMENT* beyond = before ? v->in : v->out;
        if (beyond == nullptr || !runs_along(beyond, jx, jy)) break;
    }
    return c;
}

// Frees the vertices from a to b with their outgoing segments.
void free_run(ROUTEVERTEX* a, ROUTEVERTEX* b) {
    for (ROUTEVERTEX* v = a; v != nullptr;) {
        ROUTEVERTEX* next = v->next;
        delete v->out;
        delete v;
        if (v == b) break;
        v = next;
    }
}

// What a route end bound at a vertex hands to the vertex of a drawn path that takes its place.
void take_binding(ROUTEVERTEX* to, const ROUTEVERTEX* from) {
    if (from->via && !to->via) {
        to->via = 1;
        to->via_style = from->via_style;
        to->end_radius = from->end_radius;
        to->layers.add(from->layers);
    }
    if (to->pad == nullptr) to->pad = from->pad;
    to->bound |= from->bound;
}

// The route turned round: vertices in the other order, each segment running the other way.
void reverse_route(ROUTE& route) {
    std::vector<ROUTEVERTEX*> chain;
    for (ROUTEVERTEX* v = route.first; v != nullptr; v = v->next)
        chain.push_back(v);
    if (chain.size() < 2) return;
    // Vertex i's incoming segment becomes its outgoing one.
    std::vector<ROUTESEGMENT*> outs(chain.size(), nullptr);
    for (size_t i = 1; i < chain.size(); ++i)
        outs[i] = chain[i]->in;
    std::vector<ROUTEVERTEX*> reversed(chain.rbegin(), chain.rend());
    for (size_t i = 0; i < chain.size(); ++i) {
        chain[i]->out = outs[i];
        chain[i]->in = nullptr;
        const uint16_t m = chain[i]->end_marks;
        chain[i]->end_marks = static_cast<uint16_t>((m & ~3u) | ((m & 1u) << 1) | ((m & 2u) >> 1));
    }
    route.relink(reversed.data(), static_cast<int32_t>(reversed.size()));
}

} // namespace

void ROUTE::relink(ROUTEVERTEX* const* chain, int32_t n) {
    first = n > 0 ? chain[0] : nullptr;
    last = n > 0 ? chain[n - 1] : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        ROUTEVERTEX* v = chain[i];
        if (i + 1 == n) {
            delete v->out;
            v->out = nullptr;
        } else if (v->out == nullptr) {
            const ROUTESEGMENT* like = v->in != nullptr ? v->in : chain[i + 1]->out;
            v->out = new ROUTESEGMENT{
                0, 0, 0, 0, like != nullptr ? like->layer : 0, like != nullptr ? like->style : 0, nullptr};
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        ROUTEVERTEX* v = chain[i];
        v->prev = i > 0 ? chain[i - 1] : nullptr;
        v->next = i + 1 < n ? chain[i + 1] : nullptr;
        v->in = i > 0 ? chain[i - 1]->out : nullptr;
    }
    for (int32_t i = 0; i < n; ++i)
        sync_segments(chain[i]);
    current = last;
    changed = 1;
}

int route_grab_section(ROUTE& route, int32_t layer, int32_t x, int32_t y, ROUTEVERTEX** out_first,
                       ROUTEVERTEX** out_last) {
    const LAYERSET on(static_cast<uint32_t>(layer));
    const POINT p{x, y};
    ROUTEVERTEX* a = nullptr;
    ROUTEVERTEX* b = nullptr;
    for (ROUTEVERTEX* v = route.first; v != nullptr && a == nullptr; v = v->next) {
        ROUTECURSOR c{v, v->out};
        switch (route.hit_test_segment(c, on, p)) {
        case 5:
            a = b = v;
            break;
        case 6:
            a = b = v->next;
            break;
        case 7:
            if (v->out->x1 == v->out->x2 || v->out->y1 == v->out->y2) {
                a = v;
                b = v->next;
            } else {
                a = b = route.split_segment(c, x, y);
            }
            break;
        default:
            break;
        }
    }
    if (a == nullptr) return 0;
    if (a != b) {
        // A straight run: its neighbours in line with it, running the same way, join it.
        const bool horizontal = a->y == b->y;
        const int sense = horizontal ? sign(int64_t{b->x} - a->x) : sign(int64_t{b->y} - a->y);
        auto in_line = [&](const ROUTESEGMENT* s) {
            if (s == nullptr) return false;
            if (horizontal) return s->y1 == s->y2 && s->y1 == a->y && sign(int64_t{s->x2} - s->x1) == sense;
            return s->x1 == s->x2 && s->x1 == a->x && sign(int64_t{s->y2} - s->y1) == sense;
        };
        while (in_line(a->in))
            a = a->prev;
        while (in_line(b->out))
            b = b->next;
    }
    if (a == route.first) anchor_end(route, a, true);
    if (b == route.last) anchor_end(route, b, false);
    if (out_first != nullptr) *out_first = a;
    if (out_last != nullptr) *out_last = b;
    return 1;
}

void ROUTE::transform_section(ROUTEVERTEX* from, ROUTEVERTEX* to, const TRANSFORM& t, int keep_angles,
                              int keep_ends) {
    if (from == nullptr || to == nullptr) return;
    if (!at_or_after(from, to)) std::swap(from, to);
    auto moved = [&](const ROUTEVERTEX* v) {
        POINT p{v->x, v->y};
        p.transform(t);
        return p;
    };
    const POINT from_to = moved(from), to_to = moved(to);
    const bool from_moves = from_to.x != from->x || from_to.y != from->y;
    const bool to_moves = to_to.x != to->x || to_to.y != to->y;
    // Everything is decided on the route as it stands, then the new corners go in, then the moves.
    CARRIED sides[2] = {
        carried_beyond(from, from_to.x - from->x, from_to.y - from->y, true, keep_angles != 0),
        carried_beyond(to, to_to.x - to->x, to_to.y - to->y, false, keep_angles != 0),
    };
    for (int side = 0; side < 2; ++side) {
        if (sides[side].run.empty()) continue;
        const bool before = side == 0;
        ROUTEVERTEX* outermost = sides[side].run.back();
        const ROUTESEGMENT* beyond = before ? outermost->in : outermost->out;
        if (beyond != nullptr) {
            // A segment along the carried offset only changes length; any other gets a new corner.
            if (!runs_along(beyond, sides[side].dx, sides[side].dy)) joint_beside(outermost, before);
        } else if (keep_ends) {
            anchor_end(*this, outermost, before);
        }
    }
    if (keep_ends) {
        // (A route of one vertex has no segment to join an end by: it just moves.)
        if (from == first && from_moves) anchor_end(*this, from, true);
        if (to == last && to_moves) anchor_end(*this, to, false);
    }
    transform_vertices(from, to, t);
    for (const CARRIED& c : sides)
        for (ROUTEVERTEX* v : c.run) {
            v->x += c.dx;
            v->y += c.dy;
        }
    for (ROUTEVERTEX* v = first; v != nullptr; v = v->next)
        sync_segments(v);
    changed = 1;
}

void route_move_section(ROUTE& route, ROUTEVERTEX* first, ROUTEVERTEX* last, int32_t dx, int32_t dy) {
    if (first == nullptr || last == nullptr) return;
    for (ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
        if (first == last) {
            v->x += dx;
            v->y += dy;
        } else if (dx != 0) {
            v->x += dx;
        } else {
            v->y += dy;
        }
        ROUTE::sync_segments(v);
        if (v == last) break;
    }
    route.changed = 1;
}

int route_trim_to_section(ROUTE& route, int32_t layer1, int32_t x1, int32_t y1, int32_t layer2, int32_t x2,
                          int32_t y2, ROUTE* head, ROUTE* tail) {
    const POINT p1{x1, y1}, p2{x2, y2};
    if (p1 == p2) return 0;
    const LAYERSET on1(static_cast<uint32_t>(layer1)), on2(static_cast<uint32_t>(layer2));
    if (segment_at(route, on1, p1, false) == nullptr || segment_at(route, on2, p2, true) == nullptr) return 0;
    ROUTEVERTEX* a = split_at(route, segment_at(route, on1, p1, false), p1);
    ROUTEVERTEX* b = split_at(route, segment_at(route, on2, p2, true), p2);
    if (a == nullptr || b == nullptr || a == b) return 0;
    if (!at_or_after(a, b)) std::swap(a, b);

    // The head ends at a copy of a, the tail starts at a copy of b.
    std::vector<ROUTEVERTEX*> before, after;
    for (ROUTEVERTEX* v = route.first; v != a; v = v->next)
        before.push_back(v);
    for (ROUTEVERTEX* v = b->next; v != nullptr; v = v->next)
        after.push_back(v);
    if (!before.empty()) {
        auto* end = new ROUTEVERTEX(*a);
        end->out = nullptr;
        before.push_back(end);
    }
    if (!after.empty()) {
        auto* start = new ROUTEVERTEX(*b);
        start->out = b->out;
        b->out = nullptr;
        after.insert(after.begin(), start);
    }
    std::vector<ROUTEVERTEX*> kept;
    for (ROUTEVERTEX* v = a;; v = v->next) {
        kept.push_back(v);
        if (v == b) break;
    }
    auto give = [](std::vector<ROUTEVERTEX*>& chain, ROUTE* to) {
        if (chain.empty()) return;
        if (to == nullptr) {
            for (ROUTEVERTEX* v : chain) {
                delete v->out;
                delete v;
            }
            return;
        }
        to->clear(0);
        to->relink(chain.data(), static_cast<int32_t>(chain.size()));
    };
    give(before, head);
    give(after, tail);
    route.relink(kept.data(), static_cast<int32_t>(kept.size()));
    return 1;
}

int route_splice(ROUTE& route, ROUTE& drawn) {
    if (drawn.first == nullptr || drawn.last == nullptr || same_place(drawn.first, drawn.last)) return 0;
    const POINT ps{drawn.first->x, drawn.first->y}, pe{drawn.last->x, drawn.last->y};
    const LAYERSET on_s = drawn.first->layers, on_e = drawn.last->layers;
    if (segment_at(route, on_s, ps, false) == nullptr || segment_at(route, on_e, pe, true) == nullptr)
        return 0;
    ROUTEVERTEX* s = split_at(route, segment_at(route, on_s, ps, false), ps);
    ROUTEVERTEX* e = split_at(route, segment_at(route, on_e, pe, true), pe);
    if (s == nullptr || e == nullptr || s == e) return 0;
    if (!at_or_after(s, e)) {
        std::swap(s, e);
        reverse_route(drawn);
    }
    take_binding(drawn.first, s);
    take_binding(drawn.last, e);

    std::vector<ROUTEVERTEX*> chain;
    for (ROUTEVERTEX* v = route.first; v != s; v = v->next)
        chain.push_back(v);
    for (ROUTEVERTEX* v = drawn.first; v != nullptr; v = v->next)
        chain.push_back(v);
    ROUTEVERTEX* rest = e->next;
    for (ROUTEVERTEX* v = rest; v != nullptr; v = v->next)
        chain.push_back(v);
    // The drawn path's last vertex takes the segment that led on from e.
    drawn.last->out = e->out;
    e->out = nullptr;
    e->next = nullptr;
    free_run(s, e);
    drawn.first = drawn.last = drawn.current = nullptr;
    drawn.changed = 1;
    route.relink(chain.data(), static_cast<int32_t>(chain.size()));
    return 1;
}

void ROUTE::draw(DVC& view, int mode) const {
    HDC dc = view.hdc();
    const int old_rop = dc != nullptr ? GetROP2(dc) : 0;
    auto width_of = [](const ROUTESEGMENT* s) {
        const TRACESTYLE* style = trace_styles.trace(s->style);
        return style != nullptr ? style->width : 0;
    };
    if (mode == 2) {
        if (dc != nullptr) SetROP2(dc, R2_XORPEN);
        for (const ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
            if (const ROUTESEGMENT* s = v->out) {
                const int32_t colour = LAYERSET(static_cast<uint32_t>(s->layer)).colour(DRAW_NORMAL);
                if (colour >= 0)
                    view.draw_track_outline(SEGMENT{{s->x1, s->y1}, {s->x2, s->y2}}, width_of(s), 0, 0,
                                            colour);
            }
            if (v->via) {
                const PADSTYLE* style = pad_styles.pad(v->via_style);
                if (style == nullptr) continue;
                const BOX b = style->bounds(TRANSFORM{v->x, v->y, 0, 0});
                const int32_t colour = v->layers.colour(DRAW_NORMAL | DRAW_FREE_PAD);
                GSTYLE pen;
                pen.init_line(colour >= 0 ? colour : 0xFFFFFF, 0);
                view.draw_circle_at({v->x, v->y}, (b.x2 - b.x1) / 2, pen, colour >= 0 ? colour : 0xFFFFFF);
            }
        }
    } else {
        for (int pass = 0; pass < 2; ++pass) {
            if (dc != nullptr) SetROP2(dc, pass == 0 ? R2_COPYPEN : R2_MERGEPEN);
            for (const ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
                const ROUTESEGMENT* s = v->out;
                if (s == nullptr) continue;
                const int32_t colour = LAYERSET(static_cast<uint32_t>(s->layer)).colour(mode);
                if (colour < 0) continue;
                const POINT ends[2] = {{s->x1, s->y1}, {s->x2, s->y2}};
                view.draw_track(0, width_of(s), 0, 0, 1, ends, colour);
            }
        }
        for (const ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
            if (!v->via) continue;
            if (const PADSTYLE* style = pad_styles.pad(v->via_style))
                style->draw(v->layers, TRANSFORM{v->x, v->y, 0, 0}, 0, view, mode | DRAW_FREE_PAD);
            if (v->pad == nullptr) {
                GSTYLE pen;
                pen.init_line(0xFFFF, 0);
                view.draw_circle_at({v->x, v->y}, 25400, pen, 0xFFFF);
            }
        }
    }
    if (dc != nullptr) SetROP2(dc, old_rop);
}

void ROUTE::tag_copper(int on) {
    for (ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
        if (v->pad != nullptr && !v->pad->is_owned() && !v->pad->is_deleted()) v->pad->set_tagged(on);
        if (v->out != nullptr && v->out->source_track != nullptr && !v->out->source_track->is_deleted())
            v->out->source_track->set_tagged(on);
    }
}

void ROUTE::changed_extent(BOX& old, BOX& now) {
    old = extent;
    now = compute_extent();
}

void ROUTE::set_owner(LAYOUTOBJECT* object) {
    owner = object;
    changed = 1;
}

void ROUTE::set_trace_style(const TRACESTYLE* style) {
    const int32_t index = trace_styles.index_of(style, 0);
    for (ROUTEVERTEX* v = first; v != nullptr; v = v->next)
        if (v->out != nullptr) v->out->style = index;
    changed = 1;
}

void ROUTE::set_via_style(const PADSTYLE* style) {
    const int32_t index = pad_styles.index_of(style, 0);
    for (ROUTEVERTEX* v = first; v != nullptr; v = v->next) {
        if (!v->via) continue;
        v->via_style = index;
        v->end_radius = style != nullptr ? style->drill_margin_radius() : 0;
    }
    changed = 1;
}
