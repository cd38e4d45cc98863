#pragma once
// The output device over a GDI device context: lines, outlines and fills become pens,
// brushes, paths and regions, and text and bitmaps go through the graphics wrapper. The
// screen views, printers, memory bitmaps and enhanced metafiles are devices of this kind.
//
// Colour words as for every device; -2 (DVC_BACKGROUND) in a style's colours stands for the
// device background. Styled operations take their pen and brush from the style and the flags
// of the colour word, and restore the context's pen, brush and background afterwards.
#include <cstdint>

#include "core/box.h"
#include "output/dvc.h"
#include "platform/wingdi.h"

class GDIDVC : public DVC {
public:
    // A device drawing into the context (none for devices that make theirs at begin_page).
    GDIDVC(HDC context, int32_t background_colour, double divisor);
    ~GDIDVC() override;

    void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) override;
    DVC* begin_offscreen(const BOX& world) override;
    void end_offscreen() override;
    HDC hdc() override;
    int is_plotter() override;
    void line(const SEGMENT& s, const GSTYLE& style, int32_t colour) override;
    void box(const BOX& b, const GSTYLE& style, int32_t colour) override;
    void circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, const GSTYLE& style, int32_t colour) override;
    void arc(const ARCDESC& a, const GSTYLE& style, int32_t colour) override;
    void bezier(const POINT* p, const GSTYLE& style, int32_t colour) override;
    void polyline(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour) override;
    void polygon_outline(const POLYGON& polygon, int32_t colour) override;
    void polygon(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour) override;
    void path(const PATH& path, const GSTYLE& style, int32_t colour) override;
    void fill_box(const BOX& b, int32_t colour) override;
    void text_font(POINT p, int rotation, int mirror, const char* text, const char* attributes,
                   const TEXTSTYLE& style, int justification, int32_t colour) override;
    void text_vector(POINT p, int rotation, int mirror, int32_t height, int32_t width, int32_t stroke_width,
                     const char* text, const char* attributes, int32_t colour) override;
    void region_begin(const char* key, const BOX& b, int32_t x, int32_t y) override;
    void region_fill(int32_t colour) override;
    void pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y,
                   int32_t colour) override;
    void pad_rect(POINT p, int32_t size_x, int32_t size_y, int32_t corner_x, int32_t corner_y, int32_t hole_x,
                  int32_t hole_y, int32_t colour) override;
    void pad_polygon(POINT p, const POLYGON& polygon, int32_t hole_x, int32_t hole_y,
                     int32_t colour) override;
    void region_ellipse(POINT p, int32_t rx, int32_t ry, int32_t colour) override;
    void region_polygon(const POLYGON& polygon, int32_t width_x, int32_t width_y, int32_t colour) override;
    void track(const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour) override;
    void track_end(POINT p, int32_t width_x, int32_t width_y, int32_t colour) override;
    void fill_polygon(const POLYGON& polygon, const PTRARRAY* holes, int32_t colour) override;
    void bitmap(const POINT* corners, const void* bits, const BITMAPINFO* info, int32_t colour) override;

    // The colour a style's or word's colour stands for on this device: -2 the background,
    // else masked.
    COLORREF device_colour(int32_t colour) const;
    // The font quality of text: 3 on the screen, 0 elsewhere.
    virtual int font_quality();

    HDC context;
    HDC reference_context;
    int32_t no_curves = 0; // curves and paths arrive flattened
    BOX offscreen_box;
    HDC offscreen_context = nullptr;
    HBITMAP offscreen_bitmap = nullptr;
    HGDIOBJ offscreen_previous = nullptr;
    GDIDVC* offscreen_device = nullptr;
    BOX region_box;
    HRGN region = nullptr;

protected:
    // Adds a shape to the region being built: OR for pads, DIFF for cut-outs (a cut-out
    // while the region is still empty leaves it empty). Takes the shape.
    void region_add(HRGN shape, int cut_out);
    // A filled ellipse without pen (the hole of a pad in the background colour).
    void solid_ellipse(POINT p, int32_t w, int32_t h, COLORREF colour);
    void solid_polygon(const POINT* p, int32_t n, int fill_mode, COLORREF colour);
    void hole(POINT p, int32_t hole_x, int32_t hole_y);
};
