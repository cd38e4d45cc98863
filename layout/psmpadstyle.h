#pragma once
// A polygonal surface-mount pad (PSMPAD): a polygon of vertices relative to the pad origin.
// Made empty, with mark, hole and guard 0.
#include "core/polygon.h"
#include "layout/padstyle.h"

// Most vertices a style line may announce room for; more lines are still read, the polygon
// growing as they come.
constexpr uint32_t PSMPAD_RESERVE_MAX = 1024;

class PSMPADSTYLE : public PADSTYLE {
public:
    explicit PSMPADSTYLE(const char* name);

    int edit(STYLEEDITCONTEXT& context) override;
    void read_fields(const char* line, STREAM& stream) override;
    void write_fields(char* buffer, size_t size, STREAM& stream) const override;
    BOX bounds(const TRANSFORM& placement) const override;
    int hit_test(int32_t x, int32_t y) const override;
    void draw(LAYERSET layers, const TRANSFORM& placement, int pin_flag, DVC& device,
              int mode) const override;
    // The polygon under the placement.
    void add_clearance_shapes(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                              SHAPELIST& shapes) const override;
    void add_zone_obstacle(int layer, const TRANSFORM& placement, int32_t growth,
                           PTRARRAY& obstacles) const override;
    void write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const override;

    // A copy of the polygon moved by the negated origin, so that the point becomes the pad
    // origin.
    void set_shape(const POLYGON& shape, POINT origin);
    // At least three vertices and no crossing edges.
    int is_valid() const;

    POLYGON polygon;
};
