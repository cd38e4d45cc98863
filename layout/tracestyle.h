#pragma once
// A trace style: the width of tracks (0 gives 25400, 10 th).
#include <cstdint>

#include "layout/style.h"

class TRACESTYLE : public STYLE {
public:
    TRACESTYLE(const char* name, int32_t track_width);

    int edit(STYLEEDITCONTEXT& context) override;
    // NAME,WIDTH: the width from the second field (a line whose second field is no length
    // keeps its width).
    void read_fields(const char* line, STREAM& stream) override;
    void write_fields(char* buffer, size_t size, STREAM& stream) const override;

    int32_t width;
};
