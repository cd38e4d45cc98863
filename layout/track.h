#pragma once
// One polyline of track on one layer: a fixed head followed by its n + 1 vertices, kept in the
// copper store's pool of that layer. Like pads, tracks are never freed singly.
#include <cstddef>
#include <cstdint>

#include "core/box.h"
#include "core/point.h"
#include "core/transform.h"
#include "layout/net.h"
#include "layout/padrec.h"

class DVC;
class LAYOUTOBJECT;
class ROUTE;
class SHAPELIST;
class TRACESTYLE;

// Track flag bits.
enum : uint32_t {
    TRACK_SQUARE = 0x1,        // one axis-parallel rectangle from the first to the last vertex
    TRACK_START_BOUND = 0x2,   // the first vertex is bound to a pin or via
    TRACK_END_BOUND = 0x4,     // the last vertex is bound
    TRACK_DELETED = 0x8,       // the pool's deleted test
    TRACK_REMERGE = 0x10,      // lifted and re-committed when a new route overlaps it
    TRACK_TAGGED = 0x20,       // selected
    TRACK_REDRAW = 0x40,       // extent to be recomputed and the track drawn
    TRACK_ERASE = 0x80,        // the old extent to be erased
    TRACK_CHANGED = 0x100,     // per-layer extents to be brought up to date
    TRACK_VISITED = 0x200,     // visited by the connectivity tracer
    TRACK_FROM_START = 0x400,  // the tracer entered at the first vertex and leaves at the last
    TRACK_DRAWN = 0x800,       // drawn in the normal pass; only such tracks answer hover queries
    TRACK_AUTOROUTED = 0x1000, // laid by the autorouter
    TRACK_HIGHLIGHT = 0x2000,  // highlighted (flagged list); also forced commits joining nets
    TRACK_WORK_BITS = 0xFFFF0000u,
    // A redraw request.
    TRACK_MARK_REDRAW = TRACK_CHANGED | TRACK_ERASE | TRACK_REDRAW,
};

struct TRACK {
    int32_t segments; // n >= 1; n + 1 vertices follow the head
    uint16_t layer;   // 0-21, the index of the store that holds the track
    uint16_t style;   // index into the trace style table
    BOX extent;       // box of the vertices grown by half the width plus 1
    int32_t start_radius;
    int32_t end_radius;
    uint32_t flags;
    NET net;
    uint8_t start_link;
    uint8_t end_link;
    LAYOUTOBJECT* owner; // owning object (package copper of a component), else null
    ATTACHMENT* attachments;
    int32_t number; // reference number while a file or snapshot is written or read

    // Bytes of a track of n segments (head and vertices).
    static int32_t size_for(int32_t segments);
    int32_t size() const { return size_for(segments); }

    // The vertices follow the head directly (the head's size keeps them aligned).
    POINT* vertices() {
        return reinterpret_cast<POINT*>(reinterpret_cast<unsigned char*>(this) + sizeof(TRACK));
    }
    const POINT* vertices() const {
        return reinterpret_cast<const POINT*>(reinterpret_cast<const unsigned char*>(this) + sizeof(TRACK));
    }
    POINT first() const { return vertices()[0]; }
    POINT last() const { return vertices()[segments]; }

    // Layer, square flag, n and the n + 1 vertices (the record must have room for them).
    void init(int track_layer, int square, int32_t n, const POINT* points);

    void attach_zone(LAYOUTOBJECT* object);
    void detach_zone(LAYOUTOBJECT* object);
    void detach_all(TRACK* replacement);

    // The trace style, or null when the index lies beyond the trace style table.
    TRACESTYLE* style_object() const;
    int32_t width() const;
    int32_t length() const;
    int hit_test(POINT p) const;
    int distance_within(POINT p, int32_t& distance) const;
    int hover_text(POINT pointer, int32_t distance, char* buffer, int size) const;
    // With no box or all vertices in it: moved whole. With some in it: lifted into the work
    // route and marked deleted (the caller commits the route). Whether it was deleted.
    int transform(const BOX* area, const TRANSFORM& t, ROUTE* work_route);
    BOX extent_of() const;
    void refresh(BOX& erase, BOX& draw, BOX* layer_extents);
    void draw(DVC& device, int mode);
    void draw_highlight(DVC& device, int mode);
    int32_t touch_if_style(const TRACESTYLE* style);

    void trace_visit(LAYOUTOBJECT* zone, PTRARRAY& found_pads, PTRARRAY& found_tracks, int from_start);
    void tell_zones_tagged();
    // One segment shape per segment of the trace style's width with the net's strategy
    // (copperclearance.cpp): SHAPE_VIA for tracks flagged TRACK_AUTOROUTED, else SHAPE_TRACE;
    // nothing when tagged.
    void add_clearance_shapes(SHAPELIST& shapes) const;

    bool is_deleted() const { return (flags & TRACK_DELETED) != 0; }
    bool is_tagged() const { return (flags & TRACK_TAGGED) != 0; }
    void mark_redraw() { flags |= TRACK_MARK_REDRAW; }
    int set_tagged(int tagged);
};
