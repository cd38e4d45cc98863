/*
 * Moves copper islands and stores them as nested counted lists: an island count, then for each
 * island its outline and its list of holes. Readers and writers mirror each other field by field,
 * so a change in one needs the same change in the other.
 */
#include "routing/island.h"

#include <memory>

#include "core/stream.h"
#include "core/transform.h"
#include "layout/coordio.h"

// The array holds pointers, so the holes must be deleted here; the outline is a plain member.
ISLAND::~ISLAND() {
    holes.delete_all();
}

void ISLAND::transform(const TRANSFORM& t) {
    outline.transform(t);
    for (int32_t i = 0; i < holes.count(); ++i)
        holes[i]->transform(t);
}

int read_polygon_list(POLYGONLIST& list, STREAM& stream) {
    int32_t n = 0;
    if (!stream_read_int32(stream, &n) || n < 0) return 0;
    // Each polygon needs its own count on the stream, so a false count ends with the data.
    for (int32_t i = 0; i < n; ++i) {
        auto polygon = std::make_unique<POLYGON>();
        // On failure the half-read polygon is freed by its unique_ptr, while those inserted before
        // it stay in the list.
        if (!read_point_list(stream, *polygon)) return 0;
        list.insert(polygon.release(), -1);
    }
    return 1;
}

int write_polygon_list(const POLYGONLIST& list, STREAM& stream) {
    if (!stream_write_int32(stream, list.count())) return 0;
    for (int32_t i = 0; i < list.count(); ++i)
        if (!write_point_list(stream, list[i]->points(), list[i]->count())) return 0;
    return 1;
}

int read_island_list(ISLANDLIST& list, STREAM& stream) {
    int32_t n = 0;
    if (!stream_read_int32(stream, &n) || n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        auto island = std::make_unique<ISLAND>();
        if (!read_point_list(stream, island->outline)) return 0;
        if (!read_polygon_list(island->holes, stream)) return 0;
        // Ownership passes to the list only once outline and holes are complete.
        list.insert(island.release(), -1);
    }
    return 1;
}

int write_island_list(const ISLANDLIST& list, STREAM& stream) {
    if (!stream_write_int32(stream, list.count())) return 0;
    for (int32_t i = 0; i < list.count(); ++i) {
        const ISLAND* island = list[i];
        if (!write_point_list(stream, island->outline.points(), island->outline.count())) return 0;
        if (!write_polygon_list(island->holes, stream)) return 0;
    }
    return 1;
}
