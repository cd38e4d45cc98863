#pragma once
// An edge-connector finger (ECPAD): a rectangle width x height whose centre lies at
// (0, (height - width) / 2), so that the origin is width / 2 from its end at smaller y. It has
// no hole. Both sizes 0 give 152400 x 1016000.
#include "layout/padstyle.h"

class ECPADSTYLE : public PADSTYLE {
public:
    ECPADSTYLE(const char* name, int32_t pad_width, int32_t pad_height);

    int edit(STYLEEDITCONTEXT& context) override;
    void read_fields(const char* line, STREAM& stream) override;
    void write_fields(char* buffer, size_t size, STREAM& stream) const override;
    BOX bounds(const TRANSFORM& placement) const override;
    int hit_test(int32_t x, int32_t y) const override;
    // The placement of the finger's centre.
    TRANSFORM finger_placement(const TRANSFORM& placement) const;
    void draw(LAYERSET layers, const TRANSFORM& placement, int pin_flag, DVC& device,
              int mode) const override;
    // The finger's box under the placement.
    void add_clearance_shapes(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                              SHAPELIST& shapes) const override;
    void add_zone_obstacle(int layer, const TRANSFORM& placement, int32_t growth,
                           PTRARRAY& obstacles) const override;
    void write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const override;
};
