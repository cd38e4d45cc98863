#pragma once
// The pen plotter device. Everything drawn is reduced to nine pen operations (defaults,
// begin, end, velocity, pen, move, draw, line, circle), which a dialect turns into commands:
// HPGL (16, and 17 with the page centred on the origin), the MA/DA/CA language (18) and the
// AU/AD language (19) are written through the output text file; dialect 20 drives a printer
// as a plotter. Filled shapes are drawn as strokes of the one pen, its width apart or half
// its width apart.
//
//   output_file_open("board.hgl");
//   PLOTDVC plot(PLOTDVC::HPGL, 20320, 50, 0, 2540000);  // 8 thou pen, velocity 50
//   ...the board renderer's run...
//   output_file_close();
//
// A printer plotter draws on a printer's context inside the document the print job has
// started there, one printed page per page; each drawing's colour becomes a thin pen.
#include <cstdint>

#include "output/dvc.h"
#include "platform/wingdi.h"

class PLOTDVC : public DVC {
public:
    enum : int16_t { HPGL = 16, HPGL_CENTRED = 17, MADACA = 18, AUAD = 19, GDI = 20 };
    // Message (kind E): the printer's horizontal and vertical resolutions differ.
    enum : int { MSG_UNEQUAL_RESOLUTION = 0xE220 };
    enum : int {
        OP_DEFAULTS = 0,
        OP_BEGIN = 1,
        OP_END = 2,
        OP_VELOCITY = 3,
        OP_PEN = 4,
        OP_MOVE = 5,
        OP_DRAW = 6,
        OP_LINE = 7,
        OP_CIRCLE = 8,
    };

    // A plotter file: the dialect, the pen width in length units, the velocity (none when
    // negative), the circle segmentation (0: the dialect's circle command; otherwise chords)
    // and the length units per inch.
    PLOTDVC(int16_t dialect, int32_t pen_width, int32_t velocity, int32_t segmentation, double divisor);
    // A printer driven as a plotter (dialect 20).
    PLOTDVC(HDC printer, int32_t pen_width, int32_t segmentation, double divisor);
    ~PLOTDVC() override;

    // False when the device cannot draw on its medium (a printer plotter without a context).
    bool is_open() const { return dialect_ != GDI || printer_ != nullptr; }
    int16_t dialect() const { return dialect_; }
    int32_t plotter_resolution() const { return resolution_; }
    int32_t pen() const { return pen_; }
    int32_t segmentation() const { return segmentation_; }

    // One pen operation with its arguments in device units.
    void plot(int op, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0);

    void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) override;
    int next_pass() override;
    void end_page() override;
    int is_plotter() override;
    void circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, const GSTYLE& style, int32_t colour) override;
    void pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y,
                   int32_t colour) override;
    void pad_rect(POINT p, int32_t size_x, int32_t size_y, int32_t corner_x, int32_t corner_y, int32_t hole_x,
                  int32_t hole_y, int32_t colour) override;
    void pad_polygon(POINT p, const POLYGON& polygon, int32_t hole_x, int32_t hole_y,
                     int32_t colour) override;
    void track_quadrant(int32_t corner_x, int32_t corner_y, int32_t leg_x, int32_t leg_y, int32_t width_x,
                        int32_t width_y, int32_t colour) override;
    void track_end(POINT p, int32_t width_x, int32_t width_y, int32_t colour) override;
    void line_horizontal(int32_t colour) override;
    void line_vertical(int32_t colour) override;
    void line_sloped(int32_t colour) override;

private:
    void defaults();
    void plot_gdi(int op, int32_t a, int32_t b, int32_t c, int32_t d);
    void select_pen(int32_t colour);
    void stroke(POINT a, POINT b, int32_t colour);
    // A circle by the circle rule: the dialect's circle, or chords of the midpoint walk.
    void circle_rule(POINT c, int32_t r);
    void ring(POINT c, int32_t rx, int32_t ry, int32_t colour);
    void straight_fill(bool horizontal, int32_t colour);
    static void line_cb(DVC& d, const SEGMENT& s, int32_t colour);
    static void wide_line_cb(DVC& d, const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour);

    int16_t dialect_;
    HDC printer_ = nullptr;
    HPEN gdi_pen_ = nullptr; // the pen made for the printer, selected there
    int32_t resolution_ = 0;
    int32_t centred_ = 0;
    int32_t pen_ = 1;
    int32_t velocity_;
    int32_t segmentation_;
    int32_t current_pen_ = -1;
    POINT position_{0, 0};
    bool position_known_ = false;
    bool pen_down_ = false;
};
