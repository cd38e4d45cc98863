#pragma once
// The PostScript and EPS export device: a DSC-structured program written through the output
// text file. The prologue "PSDVC.PS" defines the drawing procedures (line, quadrant, bezier,
// eblob, pblob, track) and the scale from device units of 0.001 inch to points; each page is
// a clip rectangle and one procedure call per drawn element. An EPS file has one page and no
// page comments; the bounding box and page count are given at the end.
//
//   output_file_open("board.eps");
//   PSDVC ps(search_path, "board.lyt", PSDVC::encapsulated_for("board.eps"), 2540000);
//   ...the board renderer's run...
//   output_file_close();
#include <cstdint>
#include <string>

#include "output/dvc.h"

class PSDVC : public DVC {
public:
    PSDVC(const char* search_path, const char* title, int encapsulated, double divisor);

    // An export named ".ps" is a page description; any other name gets EPS.
    static int encapsulated_for(const char* path);

    void begin_document() override;
    void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) override;
    void end_page() override;
    void end_document() override;
    void elliptic_arc(const ARCDESC& a, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t rx,
                      int32_t ry, int quadrant, const GSTYLE& style, int32_t colour) override;
    void bezier(const POINT* p, const GSTYLE& style, int32_t colour) override;
    void pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y,
                   int32_t colour) override;
    void pad_shape(const TRANSFORM& placement, int32_t width, int32_t height, int32_t corner, int32_t hole_x,
                   int32_t hole_y, int32_t colour) override;
    void pad_polygon(POINT p, const POLYGON& polygon, int32_t hole_x, int32_t hole_y,
                     int32_t colour) override;
    void track(const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour) override;
    void track_end(POINT p, int32_t width_x, int32_t width_y, int32_t colour) override;

    int32_t pages() const { return pages_; }

private:
    int32_t curve_pen(const GSTYLE& style, int32_t colour) const;
    // The polygon's points, last first, moved by the offset, as one pblob.
    void blob(const POLYGON& polygon, POINT offset);
    void hole(POINT p, int32_t hole_x, int32_t hole_y);
    static void thin_line_cb(DVC& d, const SEGMENT& s, int32_t colour);
    static void wide_line_cb(DVC& d, const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour);

    std::string search_path_;
    std::string title_;
    int32_t encapsulated_;
    int32_t pages_ = 0;
    int32_t widest_ = 0, tallest_ = 0;
};
