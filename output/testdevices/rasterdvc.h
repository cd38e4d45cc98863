#pragma once
// A device for tests that draws into a 1-bit raster of width x height pixels: every colour
// but 0 sets pixels, colour 0 clears them (so pad holes come out empty). Pixels outside the
// raster are dropped. Wide lines cover every pixel within half the width of the segment
// (round ends); widths of 1 or less draw the one-pixel line.
//
//   RASTERDVC dvc(64, 64, 100);  // 100 world units per pixel, world (0, 0) at pixel (0, 0)
//   dvc.draw_text(...);
//   EXPECT_EQ(dvc.ascii(), "...#...\n...");
//
// The mapping can be changed with the usual set-up operations (set_rotation, set_origin).
// Link the target output_testdevices.
#include <cstdint>
#include <string>
#include <vector>

#include "output/dvc.h"

class RASTERDVC : public DVC {
public:
    // units_per_pixel world units make one pixel; y grows upward (row 0 at the bottom of
    // ascii()) unless y_down; with_pixel installs the set-pixel primitive.
    RASTERDVC(int32_t width, int32_t height, int32_t units_per_pixel = 1, bool y_down = false,
              bool with_pixel = true);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool at(int32_t x, int32_t y) const;
    void put(int32_t x, int32_t y, bool on);
    int32_t count() const;
    // The set pixels' bounding box in device pixels; empty when none.
    BOX extent() const;
    void erase();
    // One text line per row, '#' set and '.' clear, the top row first.
    std::string ascii() const;
    // The raster as a plain PBM file (for a person to look at); 1 on success.
    int write_pbm(const std::string& file) const;

    void plot_line(const SEGMENT& s, bool on);
    void plot_wide(const SEGMENT& s, int32_t width_x, int32_t width_y, bool on);

private:
    int32_t width_, height_;
    bool y_down_;
    std::vector<uint8_t> bits_;
};
