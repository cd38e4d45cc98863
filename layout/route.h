#pragma once
// A path of track being placed or edited: a chain of vertices joined by segments, each segment
// with its own layer and trace style, vertices possibly vias. Manual routing and the autorouter
// build routes; existing copper is lifted into routes for dragging and editing; commit turns a
// route into tracks and vias of the copper store. Routes live in memory only.
#include <cstdint>

#include "core/box.h"
#include "core/layerset.h"
#include "core/sortedarray.h"
#include "core/transform.h"
#include "layout/net.h"

class DVC;
class LAYOUTOBJECT;
class PADSTYLE;
class TRACESTYLE;
struct PADREC;
struct TRACK;

// End marks of a vertex.
enum : uint16_t {
    ROUTE_SQUARE_START = 1,
    ROUTE_SQUARE_END = 2,
};
// Curve marks of a vertex: where a curve drawn as flattened segments begins and ends.
enum : uint8_t {
    ROUTE_CURVE_START = 1,
    ROUTE_CURVE_END = 2,
};

struct ROUTESEGMENT {
    int32_t x1, y1, x2, y2;
    int32_t layer;
    int32_t style;       // trace style index
    TRACK* source_track; // the track it was lifted from, or null
};

struct ROUTEVERTEX {
    ROUTEVERTEX* next = nullptr;
    ROUTEVERTEX* prev = nullptr;
    ROUTESEGMENT* out = nullptr; // outgoing segment (null at the last vertex)
    ROUTESEGMENT* in = nullptr;  // incoming segment (null at the first)
    int32_t bound = 0;           // on a pad or via, or joining two layers: the track end is bound
    int32_t is_break = 1;        // a committed track ends here
    int32_t via = 0;
    int32_t split = 0;
    uint16_t end_marks = 0;
    LAYERSET layers;
    int32_t x = 0, y = 0;
    int32_t via_style = 0;
    int32_t end_radius = 0;
    uint8_t end_link = 0;
    uint8_t curve_marks = 0;
    PADREC* pad = nullptr;
};

// A position in a route: a vertex and the segment beside it.
struct ROUTECURSOR {
    ROUTEVERTEX* vertex;
    ROUTESEGMENT* segment;
};
// The next vertex and its outgoing segment; the previous vertex and its incoming segment.
// Both give null at the end.
ROUTEVERTEX* route_cursor_next(ROUTECURSOR& cursor);
ROUTEVERTEX* route_cursor_prev(ROUTECURSOR& cursor);

class ROUTE {
public:
    ROUTE(int32_t route_mode, int32_t link);
    ~ROUTE();
    ROUTE(const ROUTE&) = delete;
    ROUTE& operator=(const ROUTE&) = delete;

    // Mode, end link, every vertex and segment and the net list of the other route.
    void copy_from(const ROUTE& other);
    void copy(const ROUTE& other) { copy_from(other); }
    // Frees every vertex and segment; the extent is reset unless kept.
    void clear(int keep);

    // A point equal to the last (first) vertex answers that vertex; else a new vertex joined by
    // a new segment of the layer and style.
    ROUTEVERTEX* append_vertex(int32_t x, int32_t y, int32_t layer, int32_t style, TRACK* source);
    ROUTEVERTEX* prepend_vertex(int32_t x, int32_t y, int32_t layer, int32_t style, TRACK* source);
    // At a point equal to either end of the cursor's segment that vertex, else a new vertex
    // splitting the segment; it becomes current and a break. Null without a segment.
    ROUTEVERTEX* split_segment(ROUTECURSOR& cursor, int32_t x, int32_t y);
    // The current vertex becomes a via of the style on the layers.
    void set_via(LAYERSET via_layers, int32_t via_style);
    // The end vertex records the pad; with a pad it becomes a via of the pad's style and layers
    // and the pad's net joins the nets; with null it is neither via nor bound.
    void set_start_pad(PADREC* pad);
    void set_end_pad(PADREC* pad);
    void set_start_properties(int32_t bound, int32_t end_radius, uint8_t end_link);
    void set_end_properties(int32_t bound, int32_t end_radius, uint8_t end_link);
    // which 0: the first vertex, else the last.
    void mark_end(int which, uint16_t marks);
    // Null counts an item without a net.
    void add_net(NET net);
    NET single_net() const;
    int32_t vertex_count() const;
    int32_t length() const;
    // Vertices and via shapes, grown by half the widest trace plus 1; kept in extent.
    BOX& compute_extent();
    int contains_track(const TRACK* track) const;
    // 5 at the segment's start vertex (layers meet, same position), 6 at its end vertex, 7 within
    // 2 units of the segment on one of the layers, else 0. A cursor without a segment tests its
    // vertex alone.
    int hit_test_segment(const ROUTECURSOR& cursor, LAYERSET layers, POINT p) const;
    // The first answer of hit_test_segment over the cursor positions.
    int hit_test(LAYERSET layers, POINT p) const;
    // The route's own tidy: zero-length segments and needless vertices out. 1 when it changed.
    int simplify();

    // Mode 2: every segment as an outline of its trace width and every via as an outline, in
    // exclusive-or (drawing again erases). Other modes: the tracks filled in their layer colours,
    // then the via pads, and a marker circle at each via not yet written to the copper store.
    void draw(DVC& view, int mode) const;
    // Tags (on) or untags the copper the route was lifted from or written to: its tracks and its
    // free pads and vias. Records that change are marked for repainting.
    void tag_copper(int on);
    // The extent kept before (old) and the extent now (now, which is kept).
    void changed_extent(BOX& old, BOX& now);
    // Every segment's owner, every segment's trace style (its index in the trace style table,
    // 0 when the table lacks it), every via's style (its index in the pad style table).
    void set_owner(LAYOUTOBJECT* object);
    void set_trace_style(const TRACESTYLE* style);
    void set_via_style(const PADSTYLE* style);

    // The editor's moves.
    void offset(int32_t dx, int32_t dy);
    void transform(const TRANSFORM& t);
    // Transforms the vertices from first to last; the segments beside them stretch to follow.
    void transform_vertices(ROUTEVERTEX* from, ROUTEVERTEX* to, const TRANSFORM& t);
    // Transforms the vertices from first to last (either order). A segment joining the section to
    // the rest of the route keeps its direction: when horizontal the moved end's y offset is carried
    // along the horizontal run beyond it, when vertical its x offset along the vertical run, and
    // with keep_angles a segment of any other direction carries the whole offset along its run in
    // line. Where the carried run meets a segment of another direction a new vertex at the run's old
    // end joins it to the rest, which stays where it was. With keep_ends a first or last vertex of
    // the route that moves leaves a new end vertex at its old place (keeping its pad, via and marks)
    // joined to it, so the route stays attached; without, route ends move with the section or run.
    void transform_section(ROUTEVERTEX* from, ROUTEVERTEX* to, const TRANSFORM& t, int keep_angles,
                           int keep_ends);

    // The ends brought onto the pads' centres (the end segment cut at the pad's edge), then
    // commit (not forced).
    int commit_between_pads(PADREC* start_pad, PADREC* end_pad, int quiet);
    // Writes the route into the copper store, merged with the copper it touches, on the one net
    // that copper has; refused (with a message unless quiet) when it touches more nets or
    // "{NC}", unless forced. Whether the copper was written.
    int commit(int force, int quiet);

    // Ordered by name, so that the first net is the same whatever the order of touching.
    NET net_at(int32_t index) const { return static_cast<NET>(nets.at(index)); }
    int has_net(NET net) const { return net != nullptr && nets.index_of(net) >= 0; }

    ROUTEVERTEX* first = nullptr;
    ROUTEVERTEX* last = nullptr;
    int32_t mode;
    int32_t end_link;
    const char* neck_style = nullptr;
    ROUTEVERTEX* current = nullptr;
    SORTEDARRAY nets;
    LAYOUTOBJECT* owner = nullptr;
    int32_t no_net_count = 0;
    uint32_t work_bits = 0;
    BOX extent;
    int32_t keep_extent = 0;
    int32_t changed = 0;
    int32_t refused = 0;

    // The vertex's position copied into the ends of its segments (after the vertex moved).
    static void sync_segments(ROUTEVERTEX* v);
    // Relinks the route as the chain of vertices given, in order: each vertex keeps its own
    // outgoing segment (the last one's is dropped, a missing one made from the neighbour's
    // layer and style), the segment ends taken from the vertices.
    void relink(ROUTEVERTEX* const* chain, int32_t n);

private:
    // Unlinks and frees a vertex with its outgoing (or incoming) segment; the other segment then
    // joins the two neighbours.
    void remove_vertex(ROUTEVERTEX* v, int with_incoming);
};

// Editing a route by hand. A section is a run of vertices from first to last.

// The section under the point on the layer: at a vertex that vertex; inside an axis-parallel
// segment the run of segments in line with it (same direction, same sense); inside a diagonal
// segment the new vertex splitting it. A section reaching an end of the route gets a new vertex
// there, so the end stays where it was when the section moves. 0 when the point is not on the
// route.
int route_grab_section(ROUTE& route, int32_t layer, int32_t x, int32_t y, ROUTEVERTEX** first,
                       ROUTEVERTEX** last);
// A one-vertex section moves by (dx, dy); a longer one moves in x when dx is not 0, else in y.
// The segments beside the section follow.
void route_move_section(ROUTE& route, ROUTEVERTEX* first, ROUTEVERTEX* last, int32_t dx, int32_t dy);
// Keeps the stretch of the route between two points (each on its layer): the vertices before it
// go to the head route and those after it to the tail route (freed when none is given). 1 when
// both points lie on the route at different places; else the route is left as it was.
int route_trim_to_section(ROUTE& route, int32_t layer1, int32_t x1, int32_t y1, int32_t layer2, int32_t x2,
                          int32_t y2, ROUTE* head, ROUTE* tail);
// Replaces the stretch of the route between the drawn route's first and last points by the drawn
// route (turned round when it runs against the route); the drawn route is left empty. A via or
// pad at a replaced end vertex passes to the drawn route's vertex there. 1 when spliced; 0 when
// the drawn route begins where it ends or either end is not on the route (nothing changes).
int route_splice(ROUTE& route, ROUTE& drawn);

// Messages of route commits.
enum : int {
    MSG_ROUTE_NC = 6913,
    MSG_ROUTE_TWO_NETS = 6914,
    MSG_ROUTE_MANY_NETS = 6915,
    MSG_ROUTE_NECK_FAILED = 6917,
    MSG_ROUTE_NET_GIVEN = 6918,
};
