#pragma once
// A device for tests that writes down every call: each virtual operation it receives (all but
// the queries map_point, map_size, visible_area, justify, hdc, is_screen and is_plotter, which
// answer as the defaults do) and each primitive (pixel, thin line, wide line) the defaults
// reduce them to, one text line per call, plus the primitives as records for geometric checks.
// Link the target output_testdevices.
//
//   RECORDDVC dvc;                     // 1:1, world units are device units, y up
//   dvc.draw_circle(0, 0, 100, style, 0x01000000 | 0xFF);
//   EXPECT_EQ(dvc.count("wide"), ...); // primitives
//   EXPECT_TRUE(dvc.has("circle 0,0 100,100"));
//
// With pass_through cleared the virtual operations are only written down, not decomposed,
// so that a test of a world-coordinate operation sees the exact call it makes.
#include <cstdint>
#include <string>
#include <vector>

#include "output/dvc.h"

class RECORDDVC : public DVC {
public:
    struct PRIMITIVE {
        char kind; // 'p' pixel, 't' thin line, 'w' wide line
        SEGMENT s;
        int32_t width_x, width_y;
        int32_t colour;
    };

    // Divisor and resolution both 2540000 and scale 1:1, so a world point maps to the same
    // device point; y grows upward; the set-pixel primitive only with_pixel.
    explicit RECORDDVC(bool with_pixel = false, double divisor = 2540000);

    std::vector<std::string> log;
    std::vector<PRIMITIVE> primitives;
    bool pass_through = true;

    void reset();
    // Lines of the log beginning with the prefix (an operation's name and a blank, or the
    // whole line), in order.
    std::vector<std::string> lines(const std::string& prefix) const;
    int count(const std::string& prefix) const { return static_cast<int>(lines(prefix).size()); }
    bool has(const std::string& line) const;
    // The box of every primitive's points.
    BOX extent() const;
    // The primitives of one kind.
    std::vector<PRIMITIVE> of_kind(char kind) const;

    void begin_document() override;
    void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) override;
    int next_pass() override;
    void end_page() override;
    void end_document() override;
    DVC* begin_offscreen(const BOX& world) override;
    void end_offscreen() override;
    void track_outline(const SEGMENT& world, int32_t width, int32_t start_cut, int32_t end_cut) override;
    void line(const SEGMENT& s, const GSTYLE& style, int32_t colour) override;
    void box(const BOX& b, const GSTYLE& style, int32_t colour) override;
    void circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, const GSTYLE& style, int32_t colour) override;
    void arc(const ARCDESC& a, const GSTYLE& style, int32_t colour) override;
    void elliptic_arc(const ARCDESC& a, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t rx,
                      int32_t ry, int quadrant, const GSTYLE& style, int32_t colour) override;
    void bezier(const POINT* p, const GSTYLE& style, int32_t colour) override;
    void polyline(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour) override;
    void polygon_outline(const POLYGON& polygon, int32_t colour) override;
    void polygon(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour) override;
    void path(const PATH& path, const GSTYLE& style, int32_t colour) override;
    void fill_box(const BOX& b, int32_t colour) override;
    int text_box(const TEXTSTYLE& style, int justification, const char* text, POINT& offset) override;
    void text(POINT p, int rotation, int mirror, const char* text, const char* attributes,
              const TEXTSTYLE& style, int32_t stroke_width, int32_t colour) override;
    void text_font(POINT p, int rotation, int mirror, const char* text, const char* attributes,
                   const TEXTSTYLE& style, int justification, int32_t colour) override;
    void text_vector(POINT p, int rotation, int mirror, int32_t height, int32_t width, int32_t stroke_width,
                     const char* text, const char* attributes, int32_t colour) override;
    void text_overline(POINT p, int rotation, int mirror, int32_t height, int32_t width, int32_t stroke_width,
                       const char* text, const char* attributes, int32_t colour) override;
    void region_begin(const char* key, const BOX& b, int32_t x, int32_t y) override;
    void region_fill(int32_t colour) override;
    void pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y,
                   int32_t colour) override;
    void pad_rect(POINT p, int32_t size_x, int32_t size_y, int32_t corner_x, int32_t corner_y, int32_t hole_x,
                  int32_t hole_y, int32_t colour) override;
    void pad_shape(const TRANSFORM& placement, int32_t width, int32_t height, int32_t corner, int32_t hole_x,
                   int32_t hole_y, int32_t colour) override;
    void pad_polygon(POINT p, const POLYGON& polygon, int32_t hole_x, int32_t hole_y,
                     int32_t colour) override;
    void region_ellipse(POINT p, int32_t rx, int32_t ry, int32_t colour) override;
    void region_polygon(const POLYGON& polygon, int32_t width_x, int32_t width_y, int32_t colour) override;
    void track(const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour) override;
    void track_quadrant(int32_t corner_x, int32_t corner_y, int32_t leg_x, int32_t leg_y, int32_t width_x,
                        int32_t width_y, int32_t colour) override;
    void track_end(POINT p, int32_t width_x, int32_t width_y, int32_t colour) override;
    void line_horizontal(int32_t colour) override;
    void line_vertical(int32_t colour) override;
    void line_sloped(int32_t colour) override;
    void fill_polygon(const POLYGON& polygon, const PTRARRAY* holes, int32_t colour) override;
    void fill_scan(const POLYGON& polygon, const PTRARRAY* holes, int axis, int32_t step, int32_t pen_x,
                   int32_t pen_y, int32_t colour) override;
    void bitmap(const POINT* corners, const void* bits, const BITMAPINFO* info, int32_t colour) override;
    void raster(HDC context, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) override;

private:
    void note(const std::string& line);
};

// "x,y" and "x1,y1 x2,y2", the forms the log uses.
std::string point_text(POINT p);
std::string segment_text(const SEGMENT& s);
