#pragma once
// One island of a copper zone: an outline with the holes cut into it, both owned. Zones keep
// their generated copper as islands and store it in the layout file as island lists.
#include "core/polygon.h"
#include "core/ptrarray.h"

class STREAM;
struct TRANSFORM;

// A pointer array owning polygons.
using POLYGONLIST = PTRARRAYOF<POLYGON>;

class ISLAND {
public:
    ISLAND() = default;
    explicit ISLAND(const POLYGON& island_outline) : outline(island_outline) {}
    ~ISLAND();
    ISLAND(const ISLAND&) = delete;
    ISLAND& operator=(const ISLAND&) = delete;

    // The outline and every hole.
    void transform(const TRANSFORM& t);

    POLYGONLIST holes;
    POLYGON outline;
};

// A pointer array owning islands.
using ISLANDLIST = PTRARRAYOF<ISLAND>;

// int32 count, then each polygon as a point list. Reading appends; 0 when the stream ends
// early (what was complete is kept).
int read_polygon_list(POLYGONLIST& list, STREAM& stream);
int write_polygon_list(const POLYGONLIST& list, STREAM& stream);
// int32 island count; per island its outline as a point list, an int32 hole count and each
// hole as a point list. Reading appends whole islands; 0 when the stream ends early or a
// count is negative.
int read_island_list(ISLANDLIST& list, STREAM& stream);
int write_island_list(const ISLANDLIST& list, STREAM& stream);
