#pragma once
// A round through-hole pad (CPAD), or a round via (CVIA): a circle of diameter width, height
// equal to it. Diameter 0 gives 152400; hole -1 gives mark 25400 and hole 50800, any other
// value sets both.
#include "layout/padstyle.h"

class CPADSTYLE : public PADSTYLE {
public:
    CPADSTYLE(const char* name, int32_t diameter, int32_t hole_size);

    int edit(STYLEEDITCONTEXT& context) override;
    void read_fields(const char* line, STREAM& stream) override;
    void write_fields(char* buffer, size_t size, STREAM& stream) const override;
    int hit_test(int32_t x, int32_t y) const override;
    void draw(LAYERSET layers, const TRANSFORM& placement, int pin_flag, DVC& device,
              int mode) const override;
    // A circle of the diameter at the pad.
    void add_clearance_shapes(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                              SHAPELIST& shapes) const override;
    void add_zone_obstacle(int layer, const TRANSFORM& placement, int32_t growth,
                           PTRARRAY& obstacles) const override;
    void write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const override;
};
