#pragma once
// The DXF export device: a drawing in inches written through the output text file. The
// prologue "DXDVC.DXF" (header, tables and the blocks EPAD, a round pad of unit diameter, and
// RPAD, a unit square pad) is copied first; then an ENTITIES section of POLYLINE, CIRCLE,
// TEXT and INSERT entities. Touching line segments of one layer and width chain into one
// polyline. The DXF layer of an entity is the colour of the drawing call as a decimal number.
//
//   output_file_open("board.dxf");
//   DXDVC dxf(search_path, 2540000);   // the board renderer's run, then
//   output_file_close();
#include <cstdint>
#include <string>

#include "output/dvc.h"

class DXDVC : public DVC {
public:
    DXDVC(const char* search_path, double divisor);

    void begin_document() override;
    void end_document() override;
    void circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, const GSTYLE& style, int32_t colour) override;
    void text(POINT p, int rotation, int mirror, const char* text, const char* attributes,
              const TEXTSTYLE& style, int32_t stroke_width, int32_t colour) override;
    void pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y,
                   int32_t colour) override;
    void pad_shape(const TRANSFORM& placement, int32_t width, int32_t height, int32_t corner, int32_t hole_x,
                   int32_t hole_y, int32_t colour) override;
    void pad_polygon(POINT p, const POLYGON& polygon, int32_t hole_x, int32_t hole_y,
                     int32_t colour) override;
    void track(const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour) override;
    void track_end(POINT p, int32_t width_x, int32_t width_y, int32_t colour) override;
    void bitmap(const POINT* corners, const void* bits, const BITMAPINFO* info, int32_t colour) override;

private:
    // One line segment of the polyline chain.
    void segment(const SEGMENT& s, int32_t width, int32_t colour);
    void close_polyline();
    void vertex(int32_t layer, POINT p);
    void hole(POINT p, int32_t hole);
    // A world vector of the given length at the rotation as the page shows it: its length in
    // device units and its angle in degrees; false when the page reflects it.
    bool page_direction(int rotation, int32_t length, double& device_length, double& degrees);
    static void thin_line_cb(DVC& d, const SEGMENT& s, int32_t colour);
    static void wide_line_cb(DVC& d, const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour);

    std::string search_path_;
    int32_t open_layer_ = -1;
    int32_t open_width_ = 0;
    POINT open_end_{0, 0};
};
