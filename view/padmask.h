#pragma once
// A cached picture of one pad shape for the screen: a monochrome bitmap, white where nothing
// is set and black where the pad is (its width rounded up to a multiple of 8), with the pad's
// centre at the origin, held selected in a memory context compatible with the screen's.
#include <cstdint>

#include "platform/wingdi.h"

class PADMASK {
public:
    // An empty mask for a pad of width x height pixels: (width + 1) x (height + 1) with its
    // origin at (width / 2, height / 2).
    PADMASK(HDC screen, int32_t width, int32_t height);
    ~PADMASK();
    PADMASK(const PADMASK&) = delete;
    PADMASK& operator=(const PADMASK&) = delete;

    // The mask could be made.
    bool ok() const { return bitmap != nullptr; }
    // An ellipse of the radii about the origin, set or cleared row by row (either radius 0:
    // a line; both: the centre pixel, which clearing leaves alone).
    void ellipse(int32_t rx, int32_t ry, bool set);
    // A rectangle of half sizes about the origin with its corners cut by cx across and cy
    // down, as the devices draw chamfered pads.
    void chamfered_box(int32_t half_w, int32_t half_h, int32_t cx, int32_t cy);
    // The pixels from origin x + left to origin x + right of the row at origin y + dy.
    void row(int32_t dy, int32_t left, int32_t right, bool set);
    // The pixel at mask coordinates is set.
    bool at(int32_t x, int32_t y) const;
    // Draws the pad centred at the device point in the colour with the target's raster
    // operation.
    void draw(HDC target, int32_t x, int32_t y, COLORREF colour) const;

    HDC target = nullptr; // the memory context holding the bitmap
    HBITMAP bitmap = nullptr;
    int32_t width, height; // the pad's pixels
    int32_t origin_x, origin_y;

private:
    HGDIOBJ previous_ = nullptr;
};
