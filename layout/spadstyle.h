#pragma once
// A square through-hole pad (SPAD), or a square via (SVIA): a square of side width, height
// equal to it. Side 0 gives 152400; the hole as for round pads.
#include "layout/padstyle.h"

class SPADSTYLE : public PADSTYLE {
public:
    SPADSTYLE(const char* name, int32_t side, int32_t hole_size);

    int edit(STYLEEDITCONTEXT& context) override;
    void read_fields(const char* line, STREAM& stream) override;
    void write_fields(char* buffer, size_t size, STREAM& stream) const override;
    void draw(LAYERSET layers, const TRANSFORM& placement, int pin_flag, DVC& device,
              int mode) const override;
    void write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const override;
};
