#pragma once
// A DIL pad (DPAD): a rectangle width x height with corners rounded by width / 5. Both sizes 0
// give 152400 x 254000; the hole as for round pads.
#include "layout/padstyle.h"

class DPADSTYLE : public PADSTYLE {
public:
    DPADSTYLE(const char* name, int32_t pad_width, int32_t pad_height, int32_t hole_size);

    int edit(STYLEEDITCONTEXT& context) override;
    void read_fields(const char* line, STREAM& stream) override;
    void write_fields(char* buffer, size_t size, STREAM& stream) const override;
    void draw(LAYERSET layers, const TRANSFORM& placement, int pin_flag, DVC& device,
              int mode) const override;
    void write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const override;
};
