#pragma once
// The photoplotter device: the board renderer's drawing as a Gerber file, RS274X (apertures
// defined in the file, "%FSLAX24Y24*%" and "%MOIN*%") or RS274D (apertures listed only in
// the tool information file). It writes into the current entry of the run's archive. All
// files of a run share one aperture list, so a D-code means one aperture throughout the run.
//
// Device units are 0.0001 inch, relative to the output origin, y upwards, nothing clipped.
// RS274X takes two passes over the drawing: the first defines the apertures the layer uses,
// the second draws; RS274D draws in one. Lines and fills arrive as draws of round apertures,
// round and rectangular pads as flashes, polygon pads and elliptic round pads as an outline
// painted with one round aperture and filled with it.
//
//   GERBDVC gerber(apertures, 1, 2540000, archive);   // renderer: begin_document,
//   gerber.set_line_width_class(2);                    // set_rotation, begin_page, draw
//   archive.begin_entry(name, 0, 0); ...render...      // while next_pass answers 0,
//   archive.end_entry();                               // end_page, end_document
#include <cstdint>
#include <string>
#include <unordered_map>

#include "output/aperture.h"
#include "output/dvc.h"

class ZIPARCHIVE;

class GERBDVC : public DVC {
public:
    // The largest coordinate the 2.4 format holds: 99.9999 inches.
    static constexpr int32_t FORMAT_LIMIT = 999999;

    GERBDVC(APERTURELIST& apertures, int extended, double divisor, ZIPARCHIVE& archive);

    // 0 to 3: thin pen 8, 4, 2 or 1 thou with its aperture of 10, 5, 2.5 or 1.25 thou.
    void set_line_width_class(int line_class);

    void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) override;
    int next_pass() override;
    void end_page() override;
    void pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y,
                   int32_t colour) override;
    void pad_rect(POINT p, int32_t size_x, int32_t size_y, int32_t corner_x, int32_t corner_y, int32_t hole_x,
                  int32_t hole_y, int32_t colour) override;
    void pad_polygon(POINT p, const POLYGON& polygon, int32_t hole_x, int32_t hole_y,
                     int32_t colour) override;
    void track(const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour) override;
    void track_end(POINT p, int32_t width_x, int32_t width_y, int32_t colour) override;

    // Apertures. Sizes are in units of scale length units (254: device units, 1: length
    // units); a flash and a draw of one size are two apertures.
    void circle_aperture(int32_t diameter, int32_t scale, int flash);
    void square_aperture(int32_t side, int32_t scale, int flash);
    void obround_aperture(int32_t width, int32_t height, int32_t scale, int flash);
    void rect_aperture(int32_t width, int32_t height, int32_t scale, int flash);
    // Finds or appends the aperture of the description. Drawing: selects it ("G54D%02d") and
    // answers -1. The defining pass of RS274X: answers its index.
    int32_t select_aperture(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The defining pass of RS274X: "%ADD%02d%s*%" once per file for the index (not -1).
    void define_aperture(int32_t index, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void move_to(POINT p);
    void draw_to(POINT p);
    void flash_at(POINT p);
    // A command ends "*\r\n", a line "\r\n".
    void put_command(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void put_line(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The D-code of the aperture at an index of the list.
    static int32_t d_code(int32_t index);

    // Coordinates written in this file that the 2.4 format cannot hold, for the run to warn.
    int32_t out_of_range() const { return out_of_range_; }
    int32_t thin_aperture() const { return thin_aperture_; }

private:
    enum class SHAPE : int32_t { CIRCLE, SQUARE, OBROUND, RECT };
    // An aperture as the renderer asks for it: what its description is made from (the forced
    // output unit included, which the description's sizes are written in).
    struct KEY {
        SHAPE shape;
        int32_t width, height, scale, flash, unit;
        bool operator==(const KEY&) const = default;
    };
    struct KEYHASH {
        size_t operator()(const KEY& k) const;
    };

    bool drawing() const { return !extended_ || pass_ == 1; }
    // What select_aperture answers for the aperture of the key. The index of each key is kept,
    // so a pad costs neither a description nor a search through the list's texts.
    int32_t aperture(SHAPE shape, int32_t width, int32_t height, int32_t scale, int flash);
    // The list's index of the description, the aperture appended when it is new.
    int32_t index_of(const std::string& description);
    // Selects the aperture while drawing (-1), or answers its index.
    int32_t select_index(int32_t index);
    // "X<x>Y<y>D0<code>*" with signed coordinates, as "X%+dY%+dD0%c" writes them.
    void coordinate(char code, POINT p);
    void write_text(const std::string& text);
    static void thin_line_cb(DVC& d, const SEGMENT& s, int32_t colour);
    static void wide_line_cb(DVC& d, const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour);

    ZIPARCHIVE& archive_;
    APERTURELIST& apertures_;
    int32_t extended_;
    int32_t thin_aperture_ = 0;
    int32_t current_ = -1;
    int32_t pass_ = 0;
    bool position_known_ = false;
    POINT last_{0, 0};
    int32_t out_of_range_ = 0;
    std::unordered_map<KEY, int32_t, KEYHASH> known_;
};
