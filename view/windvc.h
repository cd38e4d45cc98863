#pragma once
// The output device of an on-screen view (the edit view, the overview, previews, style
// samples): a window object and a GDI device drawing into its device context, with a
// zoom-to-fit page, background erasing, grid dots, scrolling, update batching and cached
// masks of the small pads a repaint draws by the thousand. Its mapping has no axis swap or
// aspect: device = centre + trunc(scale * (world - origin) / divisor).
#include <cstdint>

#include "core/box.h"
#include "forms/window.h"
#include "output/gdidvc.h"

class PADMASK;

class WINDVC : public WINDOW, public GDIDVC {
public:
    static constexpr int PAD_CACHE_SIZE = 48;
    // Pads this wide or high (pixels) are drawn by the GDI pad operations.
    static constexpr int32_t LARGE_PAD = 512;

    // A device with a child window of its own of the view class at the pixel box (right and
    // bottom inclusive) in the parent.
    WINDVC(HWND parent, int child_id, const BOX& pixels, int border, int32_t divisor);
    // A device on a given window and context (set to plain pixel mapping).
    WINDVC(HWND window, HDC dc, int border, int32_t divisor);
    ~WINDVC() override;

    // ---- Device operations ----
    // Zoom to fit: the box fills the view (at most one pixel per zoom-limit units) with the
    // origin at its centre; the view is erased.
    void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) override;
    int is_screen() override;
    void map_size(POINT& out, int32_t dx, int32_t dy) override;
    void map_point(POINT& out, int32_t x, int32_t y) override;
    void pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y,
                   int32_t colour) override;
    void pad_rect(POINT p, int32_t size_x, int32_t size_y, int32_t corner_x, int32_t corner_y, int32_t hole_x,
                  int32_t hole_y, int32_t colour) override;

    // ---- The view ----
    // Fills the mapped box (cut to the client area) with the background and clips further
    // drawing to it; nothing for an empty box.
    void erase_area(const BOX& world);
    // Dots every a / b length units from the grid origin over the visible area, set with the
    // raster operation in the colour; nothing for a zero step.
    void draw_grid(POINT grid_origin, int32_t a, int32_t b, int raster_op, int32_t colour);
    // No clip for the empty box, else the mapped box within the client area; copy mode.
    void set_clip(const BOX& world);
    void begin_update();
    void end_update(int invalidate);
    // Moves the window to a non-empty pixel box, drops the clip and takes the client area
    // as the page.
    void set_position(const BOX& pixels, int repaint);
    // The window's move (SWP_NOREDRAW: without repainting).
    void set_position(int x, int y, int width, int height, UINT flags) override;
    // Paints what the device drew (paint and background messages), the rest as any window.
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    // Scrolls the view by a world offset: the picture moves with it; answers the new centre of
    // the visible area.
    void scroll_by(int32_t dx, int32_t dy, POINT& out);
    void client_box_to_world(BOX& out, const BOX& pixels);
    // Re-reads the client area.
    void read_client();

    int32_t own_window = 0;
    int32_t update_depth = 0;
    RECT page_rect{0, 0, 0, 0};
    RECT client_rect{0, 0, 0, 0}; // as GetClientRect gives it
    BOX dirty_box;                // pixels to invalidate when the outermost update ends
    int32_t border = 0;
    int32_t zoom_limit = 3; // the least length one pixel may show

    struct PADCACHEENTRY {
        int32_t key[6] = {};
        PADMASK* mask = nullptr;
    };
    PADCACHEENTRY round_pads[PAD_CACHE_SIZE];
    PADCACHEENTRY rect_pads[PAD_CACHE_SIZE];

private:
    void construct(int32_t divisor);
    // The entry's mask when it holds the key; else a new empty mask of the size takes the
    // entry, and new is set.
    PADMASK* cached(PADCACHEENTRY& entry, const int32_t* key, int32_t w, int32_t h, bool& made);
    void fill_rect(const RECT& r);
    bool own_class_ = false;
};
