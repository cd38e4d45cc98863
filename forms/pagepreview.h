#pragma once
// PAGEPREVIEW (template kind 0xB2): a sheet of paper drawn to scale with the printer's
// unprintable margins and the rectangle where the output image will be printed. The user drags
// the image on the paper, aligns it to a margin or centres it from the context menu
// "PAGEPREVIEW_POPUPMENU", and types its distances from the paper edges in the margins form
// "PAGEPREVIEW_SETMARGINS" (a double click, or the menu).
//
// Page quantities are printer dots; the resolution (dots per inch) converts them to millimetres
// or inches. A control point (cx, cy) shows the page point
//   ((cx - 5) x numerator / denominator + offset x, (cy - 5) x numerator / denominator + offset y)
// where the scale numerator / denominator is page dots per pixel of the axis that fits (at zoom 1
// the whole paper fits the client area less a 5-pixel border, centred on the other axis).
//
// Parameter text: only the common head (NAME,FLAGS). The owning form sets the page, the
// resolution, the image size and the image by code; the parent form hears DM_PREVIEWMOVED after
// the user moved the image and is offered the mouse wheel first (DM_PREVIEWWHEEL).
//
// A control too small for its border, or not yet sized, draws only its frame. A control made
// without a window (copies) draws nothing and ignores readout updates.
#include <cstdint>
#include <memory>
#include <string>

#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"
#include "platform/wingdi.h"

// To the parent form: id, 0 after the user moved the image (a drag, an alignment, the margins
// form); id, the wheel message's wParam: a nonzero answer means the form used the wheel.
constexpr UINT DM_PREVIEWMOVED = 0x840;
constexpr UINT DM_PREVIEWWHEEL = 0x841;

// The commands of the context menu.
enum : int {
    PREVIEW_ZOOM_1 = 208, // 208-212: zoom 1 to 5
    PREVIEW_ZOOM_5 = 212,
    PREVIEW_TO_TOP = 218,
    PREVIEW_TO_BOTTOM = 219,
    PREVIEW_TO_LEFT = 220,
    PREVIEW_TO_RIGHT = 221,
    PREVIEW_CENTRE = 222,
    PREVIEW_MARGINS_FORM = 223,
    PREVIEW_PRINTER_MARGINS = 224,
};

// Warning shown when the image leaves the printable area (it may be hidden in future).
constexpr int MSG_PREVIEW_NOT_FIT = 60800;

class PAGEPREVIEW : public DLGCONTROL {
public:
    explicit PAGEPREVIEW(const CONTROLSPEC& spec);
    // A preview without a window: a copy to compute with.
    PAGEPREVIEW();
    ~PAGEPREVIEW() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // Every setting back to its default (a 1 x 1 dot paper at 300 dots per inch, no margins, no
    // image, zoom 1, millimetres, white paper with a black edge, unlocked, margins form offered).
    void reset();
    // The settings, resolution, paper, minimum margins, margin switch, image rectangle, image and
    // unit of the other preview; this one keeps its window, its colours and its readout.
    void copy_from(const PAGEPREVIEW& other);
    // Paper size and the printer's minimum margins (dots); the image is clamped again.
    void set_page(int32_t width, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Dots per inch (at least 1).
    void set_resolution(int32_t x, int32_t y);
    // The image size, then its position through the clamps (a negative position keeps the
    // current one, clamped again).
    void set_image_size(int32_t width, int32_t height, double x, double y);
    // The picture drawn stretched into the image rectangle, with its own size in pixels. The
    // preview takes the bitmap: it is deleted when the last preview showing it lets it go.
    void set_image(HBITMAP bitmap, int32_t bitmap_width, int32_t bitmap_height);
    void set_locked(int flag);
    // A negative value is ignored; otherwise the image's x is limited to
    // [left margin, max(left margin, paper width - right margin - image width)], rounded to a
    // whole dot. clamp_y likewise with the top and bottom margins.
    void clamp_x(double x);
    void clamp_y(double y);
    // Centres the image in the printable area; a switch other than -1 first sets the
    // printer-margins switch (at zoom 1).
    void centre(int printer_margins_switch);
    // The image's centre from the printable area's left (top) edge; for a disabled control the
    // centre of the printable area.
    int32_t image_centre_x() const;
    int32_t image_centre_y() const;
    // A distance from one paper edge in the control's unit (millimetres when metric, else
    // inches): 'L' places the image's left edge, 'T' its top, 'R' its right edge, 'B' its bottom,
    // each through the clamps.
    void set_edge_distance(char edge, double value);
    // Whether the image rectangle lies inside the printable area.
    bool fits() const;
    // Whether the image lies inside the printable area (always for the margins form's own
    // preview); otherwise, unless quiet, warning 60800 asks whether to go on.
    bool check_fit(int quiet);
    // Zoom 1 to 5: the scale, the visible extent, the page offsets and the scroll bars.
    void set_zoom(int zoom, int redraw);
    // The page point's text into the readout window.
    void show_position(int32_t x, int32_t y);
    // "X:%5.1f  Y:%5.1f mm" (metric) or "X:%3.2f  Y:%3.2f in" of a page point.
    std::string position_text(int32_t x, int32_t y) const;
    // The readout window (null for none).
    void set_readout(HWND window) { readout = window; }

    // ---- Mapping ----
    POINT to_page(int cx, int cy) const;
    int to_control_x(int32_t x) const;
    int to_control_y(int32_t y) const;
    // The drawing area (client less the border) and the scale.
    int area_width() const { return area_w_; }
    int area_height() const { return area_h_; }
    int64_t scale_numerator() const { return numerator_; }
    int64_t scale_denominator() const { return denominator_; }
    int32_t visible_x() const { return visible_x_; }
    int32_t visible_y() const { return visible_y_; }
    int32_t offset_x() const { return offset_x_; }
    int32_t offset_y() const { return offset_y_; }
    HBITMAP image() const { return image_ ? static_cast<HBITMAP>(image_.get()) : nullptr; }

    // ---- The user's commands (the context menu's) ----
    void command(int id);
    // The margins form; true when it was accepted.
    bool run_margins_form();

    int locked = 0;
    int zoom_allowed = 0;
    int margins_form = 1;     // the menu offers the margins form
    int printer_margins = 1;  // the printable area is the paper less the minimum margins
    int for_margins_form = 0; // the margins form's own preview: always fits
    COLORREF paper_colour = RGB(255, 255, 255);
    COLORREF edge_colour = RGB(0, 0, 0);
    int32_t resolution_x = 300, resolution_y = 300;
    int32_t paper_width = 1, paper_height = 1;
    int32_t min_left = 0, min_top = 0, min_right = 0, min_bottom = 0;
    int32_t margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
    int32_t image_x = 0, image_y = 0, image_width = 0, image_height = 0;
    int32_t bitmap_width = 0, bitmap_height = 0;
    int zoom = 1;
    int dragging = 0;
    int last_x = -1, last_y = -1;
    HWND readout = nullptr;
    int metric = 1;

private:
    // The drawing area and scale from the client size, the paper and the zoom.
    void compute_scale();
    void use_margins();
    void paint(HDC device);
    void draw_drag_outline();
    RECT image_rect() const;
    RECT printable_rect() const;
    void moved();
    void context_menu(int x, int y);
    void scroll(int bar, int code);
    bool pointer_over_image(int cx, int cy) const;

    std::shared_ptr<void> image_;
    int area_w_ = 0, area_h_ = 0;
    bool sized_ = false; // the client area holds more than the border
    int64_t numerator_ = 1, denominator_ = 1;
    int32_t visible_x_ = 1, visible_y_ = 1;
    int32_t offset_x_ = 0, offset_y_ = 0;
};

// The callback of the margins form "PAGEPREVIEW_SETMARGINS" (registered under that name when the
// form is first opened); its argument is the preview it edits.
int setmargins_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);

// The constructor of kind 0xB2.
DLGCONTROL* make_page_preview(const CONTROLSPEC& spec);
