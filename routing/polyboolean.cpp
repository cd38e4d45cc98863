#include "routing/polyboolean.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/geometry.h"
#include "routing/segmenttree.h"

std::mutex polygon_lock;

namespace {

// A node of a working ring. Ring 0 is built from the first polygon, ring 1 from the second; a
// node is in ring k when both its ring-k links are set, and a node of both rings is a junction.
// The jump-ahead links lead past runs of segments that lie wholly outside the other polygon's
// box. Nodes are never freed one by one, so a node unlinked from a ring stays readable (the
// crossing search may still stand on one) until the operation ends.
struct POLYNODE {
    POLYNODE* prev[2] = {nullptr, nullptr};
    POLYNODE* next[2] = {nullptr, nullptr};
    POLYNODE* skip[2] = {nullptr, nullptr};
    int32_t x = 0, y = 0;
    int visited = 0;
    // The indexed search's record of where the node stands in ring 1: its place in ring order
    // (the edge of the second polygon it lies on in the high half), while it is part of ring 1.
    int64_t key = 0;
    bool indexed = false;
    // A crossing of the two outlines (not a vertex of either), and whether a written ring
    // passes through the node.
    bool crossing = false;
    bool outlined = false;

    bool in_ring(int k) const { return prev[k] != nullptr && next[k] != nullptr; }
    POINT point() const { return {x, y}; }
    bool at(POINT p) const { return x == p.x && y == p.y; }
};

bool same_point(const POLYNODE* a, const POLYNODE* b) {
    return a->x == b->x && a->y == b->y;
}

// Chooses between the exits c1 and c2 from p, reached from a: without flip the most clockwise,
// with flip the most anticlockwise; null when the two cannot be told apart.
POLYNODE* pick_turn(bool flip, const POLYNODE* a, const POLYNODE* p, POLYNODE* c1, POLYNODE* c2) {
    const POLYNODE* u = flip ? c2 : c1;
    const POLYNODE* w = flip ? c1 : c2;
    // Positive for a clockwise turn a -> p -> q, zero straight on.
    auto turn = [&](const POLYNODE* q) {
        return (static_cast<double>(p->x) - q->x) * (static_cast<double>(a->y) - p->y) -
               (static_cast<double>(p->y) - q->y) * (static_cast<double>(a->x) - p->x);
    };
    auto length = [&](const POLYNODE* q) {
        return std::hypot(static_cast<double>(p->x) - q->x, static_cast<double>(p->y) - q->y);
    };
    const double tu = turn(u), tw = turn(w);
    if (tu >= 0 && tw < 0) return c1;
    if (tw >= 0 && tu < 0) return c2;
    const int ku = corner_angle_class(a->point(), p->point(), u->point());
    const int kw = corner_angle_class(a->point(), p->point(), w->point());
    if (kw < ku) return tu >= 0 ? c1 : c2;
    if (ku < kw) return tw >= 0 ? c2 : c1;
    const double lu = length(u), lw = length(w);
    if (tu * lw > tw * lu) return ku == 1 ? c2 : c1;
    if (tw * lu > tu * lw) return ku == -1 ? c2 : c1;
    return nullptr;
}

// The exit from p, reached from prev. A trace that runs inside the other polygon dies at its
// first junction (null): the reversed incoming edge of the other ring turns further than its
// best exit.
POLYNODE* choose_exit(bool flip, POLYNODE* prev, POLYNODE* p) {
    if (!p->in_ring(1)) return p->next[0];
    if (!p->in_ring(0)) return p->next[1];
    POLYNODE* p0 = p->prev[0];
    POLYNODE* p1 = p->prev[1];
    POLYNODE* n0 = p->next[0];
    POLYNODE* n1 = p->next[1];
    if (p0 == p1) return n0 != n1 ? pick_turn(flip, prev, p, n0, n1) : n0;
    if (n0 == n1) {
        POLYNODE* r = prev == p0 ? pick_turn(flip, prev, p, p1, n0) : pick_turn(flip, prev, p, p0, n0);
        return r == n0 ? n0 : nullptr;
    }
    if (p0 == n1) return prev == p1 ? n0 : nullptr;
    if (p1 == n0) return prev == p0 ? n1 : nullptr;
    POLYNODE* r = pick_turn(flip, prev, p, n0, n1);
    if (r == nullptr) return nullptr;
    if (prev == p0) return pick_turn(flip, prev, p, p1, r) == r ? r : nullptr;
    if (prev == p1) return pick_turn(flip, prev, p, p0, r) == r ? r : nullptr;
    return r;
}

// Ring 1's segments for the indexed crossing search: each edge of the second polygon with the
// nodes now lying on it in ring order, and a tree of the edges' boxes. Nodes that the search
// adds to ring 1 always lie on the edge (crossing points fall inside both segments' boxes), so
// an edge's box bounds every piece it is split into.
class RINGINDEX {
public:
    // Ring 1 as it stands after the box filter, from its head.
    explicit RINGINDEX(POLYNODE* head) {
        POLYNODE* n = head;
        do {
            n->key = static_cast<int64_t>(edges_.size()) << 32;
            n->indexed = true;
            edges_.push_back({n});
            n = n->next[1];
        } while (n != head);
        std::vector<SEGMENTTREE::ITEM> items;
        items.reserve(edges_.size());
        for (size_t e = 0; e < edges_.size(); ++e) {
            POLYNODE* start = edges_[e][0];
            if (start->skip[1] != nullptr) continue; // wholly outside the first polygon's box
            items.push_back(
                {BOX::from_corners(start->point(), start->next[1]->point()), static_cast<int32_t>(e)});
        }
        tree_.build(std::move(items));
    }

    // The nodes of ring 1 whose segments may meet the box, in ring order.
    void candidates(const BOX& box, std::vector<POLYNODE*>& out) {
        out.clear();
        found_.clear();
        tree_.query(box, found_);
        std::sort(found_.begin(), found_.end());
        for (int32_t e : found_)
            out.insert(out.end(), edges_[static_cast<size_t>(e)].begin(),
                       edges_[static_cast<size_t>(e)].end());
    }

    // The crossing search changes ring 1 in three ways, and keeps the record only while the ring
    // stays a plain ring in which each node stands once. Each answers false when it cannot
    // (the ring met itself at a repeated point): the search must then start again without the
    // index, which walks whatever the links say.

    // Ring-0 node a takes the place of ring-1 node y.
    bool replace(POLYNODE* y, POLYNODE* a) {
        if (y == a) return true;
        if (y->skip[1] != nullptr) return false;
        // y already gave its place to a, and hands a the same links again.
        if (a->indexed) return !y->indexed && a->prev[1] == y->prev[1] && a->next[1] == y->next[1];
        if (!y->indexed) return false;
        std::vector<POLYNODE*>& chain = edge_of(y);
        chain[static_cast<size_t>(place_in(chain, y))] = a;
        a->key = y->key;
        a->indexed = true;
        y->indexed = false;
        return true;
    }

    // v goes into ring 1 right after c.
    bool insert_after(POLYNODE* c, POLYNODE* v) {
        if (v->indexed || !c->indexed) return false;
        const int64_t edge = c->key >> 32;
        std::vector<POLYNODE*>& chain = edges_[static_cast<size_t>(edge)];
        int32_t i = place_in(chain, c);
        auto next_key = [&] {
            return static_cast<size_t>(i) + 1 < chain.size() ? chain[static_cast<size_t>(i) + 1]->key
                                                             : (edge + 1) << 32;
        };
        if (next_key() - c->key < 2) {
            // Spread the edge's nodes evenly again; the order stays, and with it the order of
            // every candidate list already made.
            const int64_t step = (int64_t{1} << 32) / static_cast<int64_t>(chain.size() + 1);
            for (size_t k = 0; k < chain.size(); ++k)
                chain[k]->key = (edge << 32) + static_cast<int64_t>(k) * step;
        }
        v->key = c->key + (next_key() - c->key) / 2;
        v->indexed = true;
        chain.insert(chain.begin() + i + 1, v);
        return true;
    }

private:
    std::vector<POLYNODE*>& edge_of(const POLYNODE* n) { return edges_[static_cast<size_t>(n->key >> 32)]; }
    static int32_t place_in(const std::vector<POLYNODE*>& chain, const POLYNODE* n) {
        auto it = std::lower_bound(chain.begin(), chain.end(), n->key,
                                   [](const POLYNODE* m, int64_t key) { return m->key < key; });
        return static_cast<int32_t>(it - chain.begin());
    }

    std::vector<std::vector<POLYNODE*>> edges_;
    SEGMENTTREE tree_;
    std::vector<int32_t> found_;
};

// The index pays from this many segments of ring 1 near the first polygon, asked about this
// many segments of ring 0 near the second; with fewer, every pair is tested.
constexpr int32_t INDEX_FROM_RING1 = 32;
constexpr int32_t INDEX_FROM_RING0 = 16;

// One engine operation: the rings, their node pool and the counts of the crossing search.
class RINGWALK {
public:
    RINGWALK(const POLYGON& a, const POLYGON& b, int op) : a_(a), b_(b), op_(op) {}

    int run(POLYGONLIST& out, CROSSING_SEARCH search) {
        bool crossable = build();
        if (crossable) {
            if (search == CROSSING_SEARCH::AUTOMATIC)
                search = touching_[1] >= INDEX_FROM_RING1 && touching_[0] >= INDEX_FROM_RING0
                             ? CROSSING_SEARCH::INDEXED
                             : CROSSING_SEARCH::EVERY_PAIR;
            SEARCH_END end = search == CROSSING_SEARCH::INDEXED ? search_indexed() : search_every_pair();
            if (end == SEARCH_END::RESTART) {
                crossable = build();
                end = search_every_pair();
            }
            if (end == SEARCH_END::BROKEN) return POLYGON_BAD_RING;
        }
        if (!crossable || total_ == 0) {
            if (a_.contains(b_.points()[0])) return POLYGON_SECOND_INSIDE;
            if (b_.contains(a_.points()[0])) return POLYGON_FIRST_INSIDE;
            return POLYGON_DISJOINT;
        }
        if (a_.count() == b_.count() && merges_ == a_.count() + b_.count() && splices_ == 0 &&
            crossings_ == 0)
            return op_ == POLYGON_DIFFERENCE ? POLYGON_FIRST_INSIDE : POLYGON_SECOND_INSIDE;
        if (op_ == POLYGON_TEST) return POLYGON_CROSSING;
        const int32_t written = out.count();
        if (!trace_all(out)) return POLYGON_BAD_RING;
        return out.count() > written ? POLYGON_CROSSING : POLYGON_NO_RING;
    }

private:
    enum class SEARCH_END { DONE, BROKEN, RESTART };

    POLYNODE* new_node(POINT p) {
        POLYNODE& n = pool_.emplace_back();
        n.x = p.x;
        n.y = p.y;
        return &n;
    }

    // From point 0 on; against the polygon's own order: 0, n-1, ..., 1.
    POLYNODE* build_ring(const POLYGON& polygon, int ring, bool against) {
        const int32_t n = polygon.count();
        POLYNODE* head = new_node(polygon.points()[0]);
        POLYNODE* last = head;
        for (int32_t i = 1; i < n; ++i) {
            POLYNODE* node = new_node(polygon.points()[against ? n - i : i]);
            last->next[ring] = node;
            node->prev[ring] = last;
            last = node;
        }
        last->next[ring] = head;
        head->prev[ring] = last;
        return head;
    }

    // Links every run of segments wholly outside the box to the start of the segment that ends
    // it; false when no segment reaches the box. Counts the segments that do.
    bool mark_outside_runs(POLYNODE*& head, const BOX& box, int ring) {
        POLYNODE* run = nullptr;
        POLYNODE* n = head;
        bool lapped = false;
        int32_t touching = 0;
        for (;;) {
            SEGMENT s{n->point(), n->next[ring]->point()};
            if (!clip_segment_to_box(s, box)) {
                if (run == nullptr) run = n;
            } else {
                if (!lapped) ++touching;
                for (POLYNODE* m = run; m != nullptr && m != n; m = m->next[ring])
                    m->skip[ring] = n;
                run = nullptr;
            }
            n = n->next[ring];
            if (n == head) {
                if (touching == 0) return false;
                lapped = true;
            }
            if (lapped && run == nullptr) break;
        }
        if (head->skip[ring] != nullptr) head = head->skip[ring];
        touching_[ring] = touching;
        return true;
    }

    // Rings and box filters; false when either ring lies wholly outside the other's box.
    bool build() {
        pool_.clear();
        merges_ = splices_ = crossings_ = total_ = 0;
        last_junction_ = nullptr;
        index_.reset();
        head_[0] = build_ring(a_, 0, a_.orientation() == 0);
        const bool b_anticlockwise = b_.orientation() == 1;
        head_[1] = build_ring(b_, 1, op_ == POLYGON_DIFFERENCE ? b_anticlockwise : !b_anticlockwise);
        return mark_outside_runs(head_[0], b_.bbox(), 0) && mark_outside_runs(head_[1], a_.bbox(), 1);
    }

    static void splice_node(POLYNODE* v, int ring, POLYNODE* before, POLYNODE* after) {
        v->prev[ring] = before;
        v->next[ring] = after;
        before->next[ring] = v;
        after->prev[ring] = v;
    }

    // Ring-0 node a takes ring-1 node y's place in ring 1.
    void merge_nodes(POLYNODE* y, POLYNODE* a) {
        if (y == a) return;
        a->prev[1] = y->prev[1];
        a->next[1] = y->next[1];
        y->prev[1]->next[1] = a;
        y->next[1]->prev[1] = a;
        if (head_[1] == y) head_[1] = a;
    }

    // The crossing x of segments a->b (ring 0) and c->d (ring 1); false when the index cannot
    // follow the change.
    bool meet(POLYNODE* a, POLYNODE* b, POLYNODE* c, POLYNODE* d, POINT x) {
        POLYNODE* y = nullptr; // ring-1 node merged into ring-0 node
        POLYNODE* into = nullptr;
        if (a->at(x) && c->at(x)) {
            y = c, into = a;
        } else if (a->at(x) && d->at(x)) {
            y = d, into = a;
        } else if (b->at(x) && c->at(x)) {
            y = c, into = b;
        } else if (b->at(x) && d->at(x)) {
            y = d, into = b;
        }
        ++total_;
        if (y != nullptr) {
            if (index_ && !index_->replace(y, into)) return false;
            merge_nodes(y, into);
            ++merges_;
            last_junction_ = into;
            return true;
        }
        if (a->at(x) || b->at(x)) {
            POLYNODE* v = a->at(x) ? a : b;
            if (index_ && !index_->insert_after(c, v)) return false;
            splice_node(v, 1, c, d);
            ++splices_;
            last_junction_ = v;
            return true;
        }
        if (c->at(x) || d->at(x)) {
            POLYNODE* v = c->at(x) ? c : d;
            splice_node(v, 0, a, b);
            ++splices_;
            last_junction_ = v;
            return true;
        }
        POLYNODE* node = new_node(x);
        node->visited = 1;
        node->crossing = true;
        if (index_ && !index_->insert_after(c, node)) return false;
        splice_node(node, 0, a, b);
        splice_node(node, 1, c, d);
        ++crossings_;
        return true;
    }

    bool test(POLYNODE* a, POLYNODE* c, POLYNODE* d) {
        POLYNODE* b = a->next[0];
        POINT x;
        if (segment_intersection(SEGMENT{a->point(), b->point()}, SEGMENT{c->point(), d->point()}, &x) != 1)
            return true;
        return meet(a, b, c, d, x);
    }

    // Ring 0's segments in ring order, with the segments found by inner (true when done).
    template <class INNER> SEARCH_END each_ring0_segment(INNER inner) {
        POLYNODE* a = head_[0];
        size_t steps = 0;
        do {
            const SEARCH_END end = inner(a);
            if (end != SEARCH_END::DONE) return end;
            a = a->next[0];
            if (a->skip[0] != nullptr) a = a->skip[0];
            if (++steps > pool_.size()) return SEARCH_END::BROKEN;
        } while (a != head_[0]);
        return SEARCH_END::DONE;
    }

    // Every segment of ring 1, from its head, against each of ring 0. After a split only the
    // first piece of a->b is tested further, and a node just put after c is passed over.
    SEARCH_END search_every_pair() {
        return each_ring0_segment([this](POLYNODE* a) {
            POLYNODE* start = head_[1];
            POLYNODE* c = start;
            size_t steps = 0;
            do {
                POLYNODE* d = c->next[1];
                test(a, c, d);
                c = d;
                if (c->skip[1] != nullptr) c = c->skip[1];
                if (++steps > pool_.size()) return SEARCH_END::BROKEN;
                // Back at the start, whether the walk reaches the node that took the head's
                // place or the old head itself.
            } while (c != start && c != head_[1]);
            return SEARCH_END::DONE;
        });
    }

    // The same crossings in the same order, looking only at ring-1 segments near a->b.
    SEARCH_END search_indexed() {
        index_ = std::make_unique<RINGINDEX>(head_[1]);
        std::vector<POLYNODE*> near;
        return each_ring0_segment([&](POLYNODE* a) {
            index_->candidates(BOX::from_corners(a->point(), a->next[0]->point()), near);
            for (POLYNODE* c : near)
                if (!test(a, c, c->next[1])) return SEARCH_END::RESTART;
            return SEARCH_END::DONE;
        });
    }

    enum class TRACE_END { DROPPED, CLOSED, BROKEN };

    TRACE_END trace(POLYNODE* start, int ring, POLYGONLIST& out) {
        const bool flip = op_ == POLYGON_DIFFERENCE;
        std::vector<POLYNODE*>& nodes = trace_nodes_;
        nodes.clear();
        POLYNODE* prev = start->prev[ring];
        POLYNODE* node = start;
        for (;;) {
            node->visited = 1;
            nodes.push_back(node);
            POLYNODE* next = node->skip[0] != nullptr   ? node->next[0]
                             : node->skip[1] != nullptr ? node->next[1]
                                                        : choose_exit(flip, prev, node);
            if (next == nullptr) return TRACE_END::DROPPED;
            if (next == start) break;
            // A walk that never comes back to its start has lost its way in a broken ring.
            if (nodes.size() > pool_.size()) return TRACE_END::BROKEN;
            prev = node;
            node = next;
        }
        if (!same_point(nodes.back(), start->prev[ring])) return TRACE_END::BROKEN;
        auto ring_polygon = std::make_unique<POLYGON>();
        ring_polygon->set_capacity(static_cast<int32_t>(nodes.size()));
        for (const POLYNODE* n : nodes)
            ring_polygon->append(n->point());
        ring_polygon->close();
        out.insert(ring_polygon.release(), -1);
        for (POLYNODE* n : nodes)
            n->outlined = true;
        return TRACE_END::CLOSED;
    }

    // Starts a trace at every node not yet visited, ring 0 from the last junction, then ring 1.
    // A ring made only of crossings (a corner of one polygon inside the other, the other's
    // notch beyond it) has no such node; it is traced last from a crossing that no ring passed,
    // entering it along ring 0 or else along ring 1.
    bool trace_all(POLYGONLIST& out) {
        if (last_junction_ != nullptr) head_[0] = last_junction_;
        for (int ring = 0; ring < 2; ++ring) {
            POLYNODE* n = head_[ring];
            size_t steps = 0;
            do {
                if (n->visited == 0 && trace(n, ring, out) == TRACE_END::BROKEN) return false;
                n = n->next[ring];
                if (++steps > pool_.size()) return false;
            } while (n != head_[ring]);
        }
        POLYNODE* n = head_[0];
        size_t steps = 0;
        do {
            if (n->crossing && !n->outlined) {
                TRACE_END end = trace(n, 0, out);
                if (end == TRACE_END::DROPPED) end = trace(n, 1, out);
                if (end == TRACE_END::BROKEN) return false;
            }
            n = n->next[0];
            if (++steps > pool_.size()) return false;
        } while (n != head_[0]);
        return true;
    }

    const POLYGON& a_;
    const POLYGON& b_;
    const int op_;
    std::deque<POLYNODE> pool_;
    POLYNODE* head_[2] = {nullptr, nullptr};
    int32_t touching_[2] = {0, 0};
    int32_t merges_ = 0, splices_ = 0, crossings_ = 0, total_ = 0;
    POLYNODE* last_junction_ = nullptr;
    std::unique_ptr<RINGINDEX> index_;
    std::vector<POLYNODE*> trace_nodes_;
};

} // namespace

int polygon_boolean(const POLYGON& a, const POLYGON& b, int op, POLYGONLIST& out, CROSSING_SEARCH search) {
    if (a.count() < 3 || b.count() < 3) return POLYGON_NO_RING;
    std::lock_guard<std::mutex> hold(polygon_lock);
    RINGWALK walk(a, b, op);
    return walk.run(out, search);
}

namespace {
double signed_area(const POLYGON& p) {
    double sum = 0;
    for (int32_t i = 0; i < p.count(); ++i) {
        const POINT& u = p.points()[i];
        const POINT& v = p.at(i + 1);
        sum += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return sum / 2;
}

} // namespace

int polygon_union(const POLYGON& a, const POLYGON& b, POLYGONLIST& out, int keep_holes) {
    POLYGONLIST rings;
    int code = polygon_boolean(a, b, POLYGON_UNION, rings);
    if (code == POLYGON_CROSSING) {
        // The enclosing ring is the anticlockwise one of the largest area.
        int32_t outer = -1;
        for (int32_t i = 0; i < rings.count(); ++i)
            if (rings[i]->orientation() == 1 &&
                (outer < 0 || std::fabs(signed_area(*rings[i])) > std::fabs(signed_area(*rings[outer]))))
                outer = i;
        if (outer < 0) {
            code = POLYGON_NO_RING;
        } else if (rings.count() == 1) {
            out.insert(rings.remove_at(0), -1);
        } else {
            POLYGON* enclosing = rings[outer];
            std::vector<POLYGON*> holes;
            for (int32_t i = 0; i < rings.count(); ++i)
                if (keep_holes && rings[i]->orientation() == 0) holes.push_back(rings[i]);
            out.insert(enclosing, 0);
            rings.remove(enclosing);
            for (POLYGON* hole : holes) {
                out.insert(hole, -1);
                rings.remove(hole);
            }
        }
    }
    rings.delete_all();
    return code;
}

int polygon_difference(const POLYGON& a, const POLYGON& b, POLYGONLIST& out) {
    POLYGONLIST rings;
    const int code = polygon_boolean(a, b, POLYGON_DIFFERENCE, rings);
    if (code == POLYGON_CROSSING)
        for (int32_t i = 0; i < rings.count(); ++i)
            if (rings[i]->orientation() == 1) out.insert(rings.remove_at(i--), -1);
    rings.delete_all();
    return code;
}

int polygon_test(const POLYGON& a, const POLYGON& b) {
    POLYGONLIST none;
    const int code = polygon_boolean(a, b, POLYGON_TEST, none);
    none.delete_all();
    return code;
}
