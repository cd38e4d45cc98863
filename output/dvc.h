#pragma once
// The output device behind every drawing. Objects draw in world coordinates (length units,
// angles in tenths of a degree) through the non-virtual draw_ and fill_world_ operations,
// which map to device units and call the virtual operations. Every virtual operation has a
// default here that reduces it to simpler ones, ending in three primitives each device
// supplies at construction: set one pixel (optional), a line one device unit wide including
// both ends, and a line of a given width. A device overrides only what its medium does
// better natively.
//
// Implementing a device: derive, pass the three primitive callbacks and the divisor (length
// units per scale unit, 2540000 for an inch) to the constructor, call set_resolution, and
// override the virtual operations the medium draws itself. Colour words: -1 draws nothing;
// bits 0-23 are 0x00BBGGRR; the DVC_COLOUR_ flags below modify a drawing call.
#include <cstdint>

#include "core/box.h"
#include "core/point.h"
#include "core/segment.h"
#include "core/transform.h"
#include "platform/wintypes.h"

class PATH;
class POLYGON;
class PTRARRAY;
struct ARCDESC;
struct BITMAPINFO;
struct GSTYLE;
struct TEXTSTYLE;

enum : int32_t {
    DVC_NO_COLOUR = -1,
    DVC_BACKGROUND = -2,                 // GDI devices: the device background
    DVC_COLOUR_PEN = 0x01000000,         // the word's colour replaces the style's pen colour
    DVC_COLOUR_FILL = 0x02000000,        // replaces the fill colour (GDI devices)
    DVC_COLOUR_HATCH = 0x04000000,       // replaces the hatch background (GDI devices)
    DVC_COLOUR_THIN = 0x08000000,        // thinnest pen (GDI devices)
    DVC_COLOUR_NO_FILL = 0x10000000,     // no fill whatever the style
    DVC_COLOUR_SOLID = 0x20000000,       // solid line whatever the style (GDI devices)
    DVC_COLOUR_CROSS_HATCH = 0x40000000, // cross-hatched fill (GDI devices)
};

// Justification bits of texts.
enum : int {
    JUST_LEFT = 0,
    JUST_RIGHT = 1,
    JUST_CENTRE = 2,
    JUST_BOTTOM = 0,
    JUST_TOP = 4,
    JUST_MIDDLE = 8,
    JUST_MARKED_BIT7 = 0x2000,   // characters with bit 7 set are marked (overlined)
    JUST_MARKED_DOLLAR = 0x4000, // "$" toggles the marking, "$$" is a dollar sign
};

class DVC;

// A text to draw: anchor, rotation, mirror, justification, the text, its style, the stroke
// width of vector text (-1: a tenth of the height) and the colour.
struct TEXTPLACEMENT {
    int32_t x = 0, y = 0;
    int16_t rotation = 0, mirror = 0, justification = 0;
    const char* text = "";
    const TEXTSTYLE* style = nullptr;
    int32_t stroke_width = -1;
    int32_t colour = 0;
};

// A bitmap stretched over the box (0, 0, width, height) placed by the transform.
struct BITMAPPLACEMENT {
    TRANSFORM placement{0, 0, 0, 0};
    int32_t width = 0, height = 0;
    const void* bits = nullptr;
    const BITMAPINFO* info = nullptr;
    int32_t colour = 0;
};

// The mapping as a 2 x 3 matrix: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct DVCMATRIX {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// The scratch state of the track operations, in device units: the two ends (after their
// cut-backs), the width and half width in x and y, the cut-backs and the two long sides.
struct TRACKSTATE {
    POINT start{0, 0}, end{0, 0};
    POINT width{0, 0}, half{0, 0};
    POINT start_cut{0, 0}, end_cut{0, 0};
    SEGMENT side_a{{0, 0}, {0, 0}}, side_b{{0, 0}, {0, 0}};
};

class DVC {
public:
    using SETPIXELFN = void (*)(DVC& dvc, POINT p, int32_t colour);
    using THINLINEFN = void (*)(DVC& dvc, const SEGMENT& s, int32_t colour);
    using WIDELINEFN = void (*)(DVC& dvc, const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour);

    DVC(SETPIXELFN set_pixel, THINLINEFN thin_line, WIDELINEFN wide_line, double divisor);
    virtual ~DVC();
    DVC(const DVC&) = delete;
    DVC& operator=(const DVC&) = delete;

    // ---- Virtual operations, in slot order ----
    virtual void begin_document();
    // Sets the origin and the page size from the world box (an empty box: no page).
    virtual void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y);
    // Nonzero when no further pass over the drawing is wanted.
    virtual int next_pass();
    virtual void end_page();
    virtual void end_document();
    // The device to draw the world box into; the default draws directly.
    virtual DVC* begin_offscreen(const BOX& world);
    virtual void end_offscreen();
    virtual HDC hdc();
    virtual int is_screen();
    // Colours are pen numbers.
    virtual int is_plotter();
    // The world box in view; the universe box when the device has no page.
    virtual void visible_area(BOX& out);
    virtual void map_size(POINT& out, int32_t dx, int32_t dy);
    virtual void map_point(POINT& out, int32_t x, int32_t y);
    // Fills the track state from a world segment, width and cut-backs.
    virtual void track_outline(const SEGMENT& world, int32_t width, int32_t start_cut, int32_t end_cut);
    virtual void line(const SEGMENT& s, const GSTYLE& style, int32_t colour);
    virtual void box(const BOX& b, const GSTYLE& style, int32_t colour);
    virtual void circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, const GSTYLE& style, int32_t colour);
    // One quarter arc; the signs of the radii give the quadrant.
    virtual void arc(const ARCDESC& a, const GSTYLE& style, int32_t colour);
    // Steps the quarter ellipse of the quadrant from offset (x1, y1) to (x2, y2).
    virtual void elliptic_arc(const ARCDESC& a, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t rx,
                              int32_t ry, int quadrant, const GSTYLE& style, int32_t colour);
    virtual void bezier(const POINT* p, const GSTYLE& style, int32_t colour);
    virtual void polyline(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour);
    virtual void polygon_outline(const POLYGON& polygon, int32_t colour);
    virtual void polygon(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour);
    virtual void path(const PATH& path, const GSTYLE& style, int32_t colour);
    virtual void fill_box(const BOX& b, int32_t colour);
    // The offset of the text origin from its anchor; answers the justification.
    virtual int text_box(const TEXTSTYLE& style, int justification, const char* text, POINT& offset);
    virtual void justify(int32_t height, int32_t width, int justification, POINT& offset);
    virtual void text(POINT p, int rotation, int mirror, const char* text, const char* attributes,
                      const TEXTSTYLE& style, int32_t stroke_width, int32_t colour);
    virtual void text_font(POINT p, int rotation, int mirror, const char* text, const char* attributes,
                           const TEXTSTYLE& style, int justification, int32_t colour);
    virtual void text_vector(POINT p, int rotation, int mirror, int32_t height, int32_t width,
                             int32_t stroke_width, const char* text, const char* attributes, int32_t colour);
    virtual void text_overline(POINT p, int rotation, int mirror, int32_t height, int32_t width,
                               int32_t stroke_width, const char* text, const char* attributes,
                               int32_t colour);
    virtual void region_begin(const char* key, const BOX& b, int32_t x, int32_t y);
    virtual void region_fill(int32_t colour);
    virtual void pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y,
                           int32_t colour);
    virtual void pad_rect(POINT p, int32_t size_x, int32_t size_y, int32_t corner_x, int32_t corner_y,
                          int32_t hole_x, int32_t hole_y, int32_t colour);
    // A pad in world sizes at a world placement.
    virtual void pad_shape(const TRANSFORM& placement, int32_t width, int32_t height, int32_t corner,
                           int32_t hole_x, int32_t hole_y, int32_t colour);
    // The polygon's points are relative to the point.
    virtual void pad_polygon(POINT p, const POLYGON& polygon, int32_t hole_x, int32_t hole_y, int32_t colour);
    virtual void region_ellipse(POINT p, int32_t rx, int32_t ry, int32_t colour);
    virtual void region_polygon(const POLYGON& polygon, int32_t width_x, int32_t width_y, int32_t colour);
    virtual void track(const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour);
    virtual void track_quadrant(int32_t corner_x, int32_t corner_y, int32_t leg_x, int32_t leg_y,
                                int32_t width_x, int32_t width_y, int32_t colour);
    virtual void track_end(POINT p, int32_t width_x, int32_t width_y, int32_t colour);
    virtual void line_horizontal(int32_t colour);
    virtual void line_vertical(int32_t colour);
    virtual void line_sloped(int32_t colour);
    // Holes: a PTRARRAY of world POLYGONs, or null.
    virtual void fill_polygon(const POLYGON& polygon, const PTRARRAY* holes, int32_t colour);
    // Axis 0 scans rows (y), axis 4 columns (x); spans become tracks of the pen widths when
    // either is nonzero, else thin lines.
    virtual void fill_scan(const POLYGON& polygon, const PTRARRAY* holes, int axis, int32_t step,
                           int32_t pen_x, int32_t pen_y, int32_t colour);
    virtual void bitmap(const POINT* corners, const void* bits, const BITMAPINFO* info, int32_t colour);
    // Thin lines for the lit runs (colour at least 0xC0C0C0) of a raster in a native context.
    virtual void raster(HDC context, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);

    // ---- Set-up ----
    void set_resolution(int32_t x, int32_t y, int16_t base, int y_is_up, int centred);
    // Scale nx / d and ny / d of the resolution, page rotation and mirror.
    void set_rotation(int32_t nx, int32_t ny, int32_t d, int16_t rotation, int16_t mirror_flags);
    void set_origin(int32_t x, int32_t y);
    void set_page_size(int32_t w, int32_t h);
    void set_page_box(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy);
    void set_aspect(float fx, float fy);
    void scroll_by(int32_t dx, int32_t dy, POINT& out);
    void unmap_point(POINT& out, int32_t dx, int32_t dy);
    void device_matrix(int with_translation, DVCMATRIX& out) const;

    // ---- World-coordinate drawing ----
    void clear(const BOX& world);
    void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const GSTYLE& style, int32_t colour);
    void draw_box(const BOX& world, const GSTYLE& style, int32_t colour);
    void draw_placed_box(const BOX& world, const TRANSFORM& t, const GSTYLE& style, int32_t colour);
    void draw_circle(int32_t cx, int32_t cy, int32_t r, const GSTYLE& style, int32_t colour);
    void draw_circle_at(POINT centre, int32_t r, const GSTYLE& style, int32_t colour);
    void draw_arc(POINT centre, POINT start, POINT end, int32_t rx, int32_t ry, const GSTYLE& style,
                  int32_t colour);
    void draw_bezier(const POINT* p, const GSTYLE& style, int32_t colour);
    void draw_polyline(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour);
    void draw_polygon(const POINT* p, int32_t n, const GSTYLE& style, int32_t colour);
    void draw_path(const PATH& path, const GSTYLE& style, int32_t colour);
    void draw_text(const TEXTPLACEMENT& t);
    // The world forms of fill_box and fill_polygon.
    void fill_world_box(const BOX& world, int32_t colour);
    void fill_placed_box(const BOX& world, const TRANSFORM& t, int32_t colour);
    void begin_region(const char* prefix, const TRANSFORM& t, const BOX& world, int32_t hole, int32_t colour);
    void end_region();
    void draw_round_pad(int32_t x, int32_t y, int rotation, int mirror, int32_t diameter, int32_t hole,
                        int32_t colour);
    void draw_rect_pad(int32_t x, int32_t y, int rotation, int32_t width, int32_t height, int32_t hole,
                       int32_t corner, int32_t colour);
    void draw_poly_pad(int32_t x, int32_t y, int rotation, int mirror, const POLYGON& polygon, int32_t hole,
                       int32_t colour);
    void draw_region_ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry, int32_t colour);
    void draw_region_polygon(int32_t x, int32_t y, int rotation, int32_t width, int32_t height,
                             int32_t corner, int32_t outline_width, int32_t colour);
    // n segments through points p[0..n]; an arc track's points are a quarter circle.
    void draw_track(int arc, int32_t width, int32_t start_cut, int32_t end_cut, int32_t n, const POINT* p,
                    int32_t colour);
    void draw_track_outline(const SEGMENT& world, int32_t width, int32_t start_cut, int32_t end_cut,
                            int32_t colour);
    void fill_world_polygon(const POLYGON& world, int32_t colour);
    // A zone: outline and holes stroked with the width, then filled solid (spacing 0) or
    // cross-hatched at the spacing.
    void draw_area(const POLYGON& world, const PTRARRAY* holes, int32_t spacing, int32_t width,
                   int32_t colour);
    void draw_arrow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t half_width, int32_t length,
                    int32_t colour);
    void draw_bitmap(const BITMAPPLACEMENT& b);
    // The world size maps to at least 4 device units both ways.
    int is_visible_size(int32_t w, int32_t h);

    // ---- Helpers for devices ----
    // The primitives (the set-pixel one does nothing when absent).
    void set_pixel(POINT p, int32_t colour);
    void thin_line(const SEGMENT& s, int32_t colour);
    void wide_line(const SEGMENT& s, int32_t width_x, int32_t width_y, int32_t colour);
    int32_t masked(int32_t colour) const { return colour & colour_mask; }
    // A world length in device units along x and y (by the scale magnitudes).
    int32_t scale_x_size(int32_t v) const;
    int32_t scale_y_size(int32_t v) const;
    // A point of a text's own frame, mirrored, turned and mapped to a device offset from base.
    POINT text_point(POINT q, POINT base, int rotation, int mirror);
    // The colour of a styled operation: the word's with DVC_COLOUR_PEN, else the pen's.
    static int32_t pen_colour(const GSTYLE& style, int32_t colour);
    // Whether a styled operation fills.
    static bool wants_fill(const GSTYLE& style, int32_t colour);
    // Default decompositions callable from overrides.
    void ellipse_fill(POINT p, int32_t w, int32_t h, int32_t colour);
    void convex_fill(const POLYGON& polygon, int32_t colour);
    void track_fill(int32_t colour);
    // The pad outline polygon (rectangle, or octagon cut by the corner) at a device point.
    void pad_outline(POLYGON& out, POINT p, int rotation, int32_t w, int32_t h, int32_t corner);

    // ---- State ----
    TRACKSTATE trk;
    SETPIXELFN set_pixel_fn;
    THINLINEFN thin_line_fn;
    WIDELINEFN wide_line_fn;
    int16_t rotation = 0;
    int16_t mirror = 0;
    POINT origin{0, 0};
    int32_t pen_width = 0;
    double resolution_x, resolution_y;
    int16_t base_rotation = 0;
    int32_t y_up = 0;
    int32_t centred_page = 0;
    int32_t centre_pending = 0;
    BOX page_box = BOX::zero();
    POINT centre{0, 0};
    int32_t readable_text = 0;
    int32_t font_text = 0;
    int32_t pad_outlines = 0;
    int32_t device_kind = 0; // 2: the device draws straight track segments itself
    int32_t fill_mode = 0;   // 0 fill_world_polygon fills; 1, 2 outline only
    int32_t colour_mask = 0xFFFFFF;
    int32_t background = -1;
    TRANSFORM page_transform{0, 0, 0, 0};
    int32_t axis_swap = 0;
    int32_t aspect = 0;
    double scale_x, scale_y;
    double scale_mag_x, scale_mag_y;
    double divisor;
    float aspect_x = 1.0f, aspect_y = 1.0f;
    POINT raster_step{1, 1};
    int32_t region_active = 0;
    POINT region_point{0, 0};
    int32_t region_hole = 0;
    int32_t region_colour = 0;
    int32_t justification = 0;

private:
    POINT map(POINT p);
    // A raster for the platform's graphics to draw the device box into; null without one.
    HDC open_raster(const BOX& area, int32_t& w, int32_t& h);
    void stroke_edges(const POLYGON& device, int32_t width_x, int32_t width_y, int32_t colour, int wide);
    void set_track_sides(double dx, double dy);
};

// The product of two matrices: first applied, then second (the graphics wrapper's).
DVCMATRIX combine_matrices(const DVCMATRIX& first, const DVCMATRIX& second);

// Half the width of an ellipse of radii a, b at a distance r from its centre line, rounded;
// -1 beyond the ellipse. The rows of every filled ellipse the devices draw.
int32_t ellipse_extent(double a, double b, int64_t r);

// The box a text takes relative to its anchor, for its style and justification (markings
// removed first).
void text_extent(BOX& out, const TEXTSTYLE& style, int justification, const char* text);
