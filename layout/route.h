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

class LAYOUTOBJECT;
struct PADREC;
struct TRACK;

// End marks of a vertex.
enum : uint16_t {
    ROUTE_SQUARE_START = 1,
    ROUTE_SQUARE_END = 2,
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

    void copy_from(const ROUTE& other);
    void clear(int keep);

    // A point equal to the last (first) vertex answers that vertex; else a new vertex joined by
    // a new segment of the layer and style.
    ROUTEVERTEX* append_vertex(int32_t x, int32_t y, int32_t layer, int32_t style, TRACK* source);
    ROUTEVERTEX* prepend_vertex(int32_t x, int32_t y, int32_t layer, int32_t style, TRACK* source);
    ROUTEVERTEX* split_segment(ROUTECURSOR& cursor, int32_t x, int32_t y);
    void set_via(LAYERSET via_layers, int32_t via_style);
    void set_start_pad(PADREC* pad);
    void set_end_pad(PADREC* pad);
    void set_start_properties(int32_t bound, int32_t end_radius, uint8_t end_link);
    void set_end_properties(int32_t bound, int32_t end_radius, uint8_t end_link);
    // which 0: the first vertex, else the last.
    void mark_end(int which, uint16_t marks);
    void add_net(NET net);
    NET single_net() const;
    int32_t vertex_count() const;
    int32_t length() const;
    BOX& compute_extent();
    int contains_track(const TRACK* track) const;
    int hit_test_segment(const ROUTECURSOR& cursor, LAYERSET layers, POINT p) const;
    int hit_test(LAYERSET layers, POINT p) const;
    int simplify();

    // The editor's moves.
    void offset(int32_t dx, int32_t dy);
    void transform(const TRANSFORM& t);
    // Moves the vertices from first to last and re-joins the segments beside the section.
    void transform_section(ROUTEVERTEX* from, ROUTEVERTEX* to, const TRANSFORM& t, int stretch);

    int commit_between_pads(PADREC* start_pad, PADREC* end_pad, int quiet);
    // Writes the route into the copper store; whether the copper was written.
    int commit(int force, int quiet);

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
};
