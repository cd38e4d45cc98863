/*
 * Sizes, fills, measures, moves and repaints track records, and links them to the objects attached
 * to them. Width is not stored in the record but looked up through the style index, so a changed
 * style reaches hit tests and extents without editing tracks. Changes set flag bits and leave the
 * old extent in place; refresh later turns those bits into erase and draw areas, so it has to run
 * before the stored extent can be relied on again.
 */
#include "layout/track.h"

#include <cstdio>
#include <cstring>

#include "core/closeststate.h"
#include "core/ptrarray.h"
#include "core/segment.h"
#include "layout/copperstore.h"
#include "layout/layoutobject.h"
#include "layout/route.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"

int32_t TRACK::size_for(int32_t n) {
    if (n < 1) n = 1;
    // The largest count of vertices whose bytes still fit an int32 beside the head. A count beyond
    // it gives 0, which callers must take as failure; 3 segments give the head plus 4 points.
    constexpr int64_t limit =
        (INT32_MAX - static_cast<int64_t>(sizeof(TRACK))) / static_cast<int64_t>(sizeof(POINT));
    if (static_cast<int64_t>(n) + 1 > limit) return 0;
    return static_cast<int32_t>(sizeof(TRACK) + sizeof(POINT) * static_cast<size_t>(n + 1));
}

void TRACK::init(int track_layer, int square, int32_t n, const POINT* points) {
    layer = static_cast<uint16_t>(track_layer);
    // Flags are only added to, so the record's flags must hold a defined value before init.
    if (square) flags |= TRACK_SQUARE;
    segments = n;
    std::memcpy(vertices(), points, sizeof(POINT) * static_cast<size_t>(n + 1));
    copper_store.track_moved(this);
}

void TRACK::attach_zone(LAYOUTOBJECT* object) {
    if (object != nullptr) attachment_add(attachments, object);
}

void TRACK::detach_zone(LAYOUTOBJECT* object) {
    if (object == nullptr)
        detach_all(nullptr);
    else
        attachment_remove(attachments, object);
}

void TRACK::detach_all(TRACK* replacement) {
    // A track named as its own replacement gets no target list, since it cannot receive the list
    // being emptied; the objects are still told of the replacement as passed.
    attachments_hand_over(attachments,
                          replacement != nullptr && replacement != this ? &replacement->attachments : nullptr,
                          [&](LAYOUTOBJECT* object) { object->track_replaced(this, replacement); });
}

TRACESTYLE* TRACK::style_object() const {
    return trace_styles.trace(style);
}

int32_t TRACK::width() const {
    const TRACESTYLE* s = style_object();
    return s != nullptr ? s->width : 0;
}

int32_t TRACK::length() const {
    int64_t total = 0;
    const POINT* v = vertices();
    for (int32_t i = 0; i < segments; ++i)
        total += POINT::distance(v[i], v[i + 1]);
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

int TRACK::hit_test(POINT p) const {
    if (!extent.contains(p)) return 0;
    const int32_t half = width() / 2;
    const POINT* v = vertices();
    for (int32_t i = 0; i < segments; ++i)
        if (SEGMENT{v[i], v[i + 1]}.distance_to(p) <= half) return 1;
    return 0;
}

int TRACK::distance_within(POINT p, int32_t& distance) const {
    const int32_t half = width() / 2;
    const POINT* v = vertices();
    int any = 0;
    for (int32_t i = 0; i < segments; ++i) {
        int32_t d = SEGMENT{v[i], v[i + 1]}.distance_to(p);
        if (static_cast<int64_t>(d) > static_cast<int64_t>(distance) + half) continue;
        distance = d - half > 0 ? d - half : 0;
        any = 1;
    }
    return any;
}

int TRACK::hover_text(POINT pointer, int32_t distance, char* buffer, int size) const {
    if (!(flags & TRACK_DRAWN) || buffer == nullptr || size <= 0) return 0;
    if (distance == 0) distance = width() / 2;
    BOX area = extent;
    area.inflate(distance);
    if (!area.contains(pointer)) return 0;
    const POINT* v = vertices();
    CLOSESTSTATE closest{pointer, pointer};
    int found = 0;
    for (int32_t i = 0; i < segments; ++i)
        closest_on_segment(SEGMENT{v[i], v[i + 1]}, found, closest, distance);
    if (!found) return 0;
    const TRACESTYLE* s = style_object();
    std::snprintf(buffer, static_cast<size_t>(size), "Net - %s, Style - %s", net_text(net),
                  s != nullptr ? s->name() : "<NONE>");
    return 1;
}

int TRACK::transform(const BOX* area, const TRANSFORM& t, ROUTE* work_route) {
    POINT* v = vertices();
    int32_t inside = 0;
    for (int32_t i = 0; i <= segments; ++i)
        if (area == nullptr || area->contains(v[i])) ++inside;
    // A null area counts every vertex as inside and always ends here, so the code below can use
    // area without a test.
    if (inside == segments + 1) {
        for (int32_t i = 0; i <= segments; ++i)
            v[i].transform(t);
        copper_store.track_moved(this);
        mark_redraw();
        if (t.rotation % 900 != 0) flags &= ~TRACK_SQUARE;
        return 0;
    }
    if (inside == 0 || work_route == nullptr) return 0;
    copper_store.track_to_route(this, 1, 1, *work_route);
    ROUTEVERTEX* from = nullptr;
    ROUTEVERTEX* to = nullptr;
    // The range runs from the first to the last vertex inside the box. With vertices 0 and 2
    // inside, vertex 1 lies in the range too, even when it is outside the box.
    for (ROUTEVERTEX* r = work_route->first; r != nullptr; r = r->next)
        if (area->contains({r->x, r->y})) {
            if (from == nullptr) from = r;
            to = r;
        }
    if (from != nullptr) work_route->transform_vertices(from, to, t);
    // Erase and changed without redraw: refresh clears the old place, and the moved copper comes
    // back through the work route.
    flags = (flags | TRACK_DELETED | TRACK_CHANGED | TRACK_ERASE) & ~TRACK_SQUARE;
    return 1;
}

BOX TRACK::extent_of() const {
    BOX b;
    const POINT* v = vertices();
    for (int32_t i = 0; i <= segments; ++i)
        b.extend(v[i]);
    // The extra 1 makes up for the halving: width 5 gives 2 + 1, which covers the true 2.5.
    b.inflate(width() / 2 + 1);
    return b;
}

void TRACK::refresh(BOX& erase, BOX& draw, BOX* layer_extents) {
    BOX* own = layer_extents != nullptr && layer < TRACK_STORES ? &layer_extents[layer] : nullptr;
    // The old extent must be collected before the redraw step overwrites it, or the track's former
    // place would stay on screen.
    if (flags & TRACK_ERASE) {
        erase.unite(extent);
        if ((flags & TRACK_CHANGED) && own != nullptr) own->unite(extent);
        flags &= ~TRACK_ERASE;
    }
    if (flags & TRACK_REDRAW) {
        extent = extent_of();
        draw.unite(extent);
    }
    if ((flags & TRACK_CHANGED) && own != nullptr) own->unite(extent);
    if (is_deleted())
        detach_all(nullptr);
    else if (!is_tagged() && ((flags & TRACK_HIGHLIGHT) || (net != nullptr && net == net_void())))
        copper_store.flagged_tracks.insert(this, -1);
    // The redraw bit is left set here; only the erase and changed requests are used up.
    flags &= ~TRACK_CHANGED;
}

int32_t TRACK::touch_if_style(const TRACESTYLE* s) {
    if (s != nullptr && style_object() == s) flags |= TRACK_MARK_REDRAW;
    return style;
}

void TRACK::trace_visit(LAYOUTOBJECT* zone, PTRARRAY& found_pads, PTRARRAY& found_tracks, int from_start) {
    if (zone != nullptr) {
        // Marking before the loop below ends cycles, as an attached object may lead back to this
        // track. The bit must be cleared before a new trace. A null zone skips all this, so a
        // starting track is neither marked nor recorded.
        if (flags & TRACK_VISITED) return;
        flags |= TRACK_VISITED;
        if (from_start)
            flags |= TRACK_FROM_START;
        else
            flags &= ~TRACK_FROM_START;
        found_tracks.insert(this, -1);
    }
    for (ATTACHMENT* a = attachments; a != nullptr; a = a->next)
        if (a->object != zone) a->object->trace_from_track(this, found_pads, found_tracks);
}

void TRACK::tell_zones_tagged() {
    for (ATTACHMENT* a = attachments; a != nullptr; a = a->next)
        a->object->mark_island_by_track(this);
}

int TRACK::set_tagged(int tag) {
    bool was = is_tagged();
    if (was == (tag != 0)) return 0;
    if (tag)
        flags |= TRACK_TAGGED;
    else
        flags &= ~TRACK_TAGGED;
    mark_redraw();
    return 1;
}
