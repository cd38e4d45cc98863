/*
 * Draws world geometry into a window's device context through a scale, origin and centre that
 * begin_page sets and map_point applies. Both constructors bind a window and context and end in
 * construct, which reads the client area; begin_page picks its scale from that area, so it must be
 * current by then. Erasing and clipping map a world box by two opposite corners and cut it to the
 * same client area. Small pads are stamped from two tables of cached masks, while large ones, and
 * those drawn while a region is active, bypass the tables.
 */
#include "view/windvc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "core/rounding.h"
#include "view/padmask.h"
#include "view/viewstate.h"
#include "view/viewwindow.h"

namespace {

// The result is one less than the pixel count of an inclusive range, so callers add 1: 10 to 209
// gives 199, a width of 200. Subtracting as doubles keeps far-apart ends from overflowing.
int32_t span(int32_t a, int32_t b) {
    return saturate_to_int(static_cast<double>(b) - a);
}

} // namespace

WINDVC::WINDVC(HWND parent, int child_id, const BOX& pixels, int border_flag, int32_t div)
    : GDIDVC(nullptr, view_state.screen_background, div) {
    own_window = 1;
    border = border_flag;
    own_class_ = true;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (border_flag ? WS_BORDER : 0);
    // For a child window the menu argument carries the child id. The size given is the outer one,
    // so a border leaves a smaller client area.
    HWND window = CreateWindowEx(0, view_window_class(), "", style, pixels.x1, pixels.y1,
                                 span(pixels.x1, pixels.x2) + 1, span(pixels.y1, pixels.y2) + 1, parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(child_id)), nullptr, nullptr);
    attach(window);
    context = reference_context = window != nullptr ? GetDC(window) : nullptr;
    construct(div);
    // Sent last, once the object is attached and its mapping and client area are set.
    if (window != nullptr) SendMessage(window, VIEW_INITIALISE, 0, 0);
}

WINDVC::WINDVC(HWND window, HDC dc, int border_flag, int32_t div)
    : GDIDVC(dc, view_state.screen_background, div) {
    // own_window stays 0 here, so the destructor neither releases the caller's context nor
    // destroys the caller's window.
    border = border_flag;
    // Only a view window keeps its object in its first window long; another class's extra
    // bytes are that class's own.
    char name[64] = {};
    own_class_ = window != nullptr && GetClassName(window, name, sizeof name) > 0 &&
                 std::string_view(name) == view_window_class();
    if (own_class_)
        attach(window);
    else
        hwnd = window;
    if (dc != nullptr) {
        SetMapMode(dc, MM_TEXT);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, 1, 1, nullptr);
        SetViewportExtEx(dc, 1, 1, nullptr);
    }
    construct(div);
}

void WINDVC::construct(int32_t div) {
    if (context != nullptr) SetPolyFillMode(context, WINDING);
    set_resolution(div, div, 0, 0, 0);
    set_rotation(1, 1, 1, 0, 0);
    // An empty box moves nothing but still reads the client area and sets the page size from it.
    set_position(BOX::empty(), 0);
}

WINDVC::~WINDVC() {
    for (PADCACHEENTRY& e : round_pads)
        delete e.mask;
    for (PADCACHEENTRY& e : rect_pads)
        delete e.mask;
    end_offscreen();
    if (region != nullptr) {
        DeleteObject(region);
        region = nullptr;
    }
    if (own_window) {
        // The context is released while its window still exists, and the object is detached before
        // DestroyWindow, whose messages could otherwise reach it half destroyed. The IsWindow test
        // covers a child that has already gone down with its parent.
        if (context != nullptr) ReleaseDC(hwnd, context);
        context = reference_context = nullptr;
        detach();
        if (hwnd != nullptr && IsWindow(hwnd)) DestroyWindow(hwnd);
    } else if (own_class_) {
        detach();
    }
    hwnd = nullptr;
}

// ---- Device operations ----

void WINDVC::begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) {
    const int64_t cw = client_rect.right - client_rect.left, ch = client_rect.bottom - client_rect.top;
    const int64_t w = static_cast<int64_t>(world.x2) - world.x1,
                  h = static_cast<int64_t>(world.y2) - world.y1;
    int64_t t, v;
    // Compares ch / h with cw / w by cross-multiplying, so the tighter side gives the scale t / v.
    // A 200 x 150 view of a 400 x 600 box compares 60000 with 120000 and takes 150 / 600, at which
    // the width needs only 100 pixels.
    if (ch * w < cw * h) {
        t = ch;
        v = h;
    } else {
        t = cw;
        v = w;
    }
    // A box of no size still has a scale, and the view never shows less than the zoom limit
    // per pixel: a box smaller than one pixel at the limit is shown at the limit.
    v = std::max<int64_t>(v, 1);
    const int64_t limit = std::max<int32_t>(zoom_limit, 1);
    // Capping t keeps v / t at or above the limit: 300 units across 200 pixels at a limit of 3
    // become 100 / 300.
    t = std::min(t, v / limit);
    // Reached when v is below the limit, and also when the client area is empty and t is 0.
    if (t < 1) {
        t = 1;
        v = limit;
    }
    // An earlier clip is dropped first, or the fill would miss what lies outside it.
    SelectClipRgn(context, nullptr);
    fill_rect(client_rect);
    set_rotation(saturate_to_int(static_cast<double>(t)), saturate_to_int(static_cast<double>(t)),
                 saturate_to_int(static_cast<double>(v)), 0, 0);
    centre_pending = 1;
    set_origin(origin_x, origin_y);
    SetROP2(context, R2_COPYPEN);
}

int WINDVC::is_screen() {
    return 1;
}

void WINDVC::map_size(POINT& out, int32_t dx, int32_t dy) {
    // A size is a difference, so neither origin nor centre enters.
    out = {truncate_to_int(scale_x * dx / divisor), truncate_to_int(scale_y * dy / divisor)};
}

void WINDVC::map_point(POINT& out, int32_t x, int32_t y) {
    const double ox = static_cast<double>(x) - origin.x, oy = static_cast<double>(y) - origin.y;
    // The offset is truncated before the centre is added, so rounding goes towards the origin on
    // both sides: an offset of -1.5 pixels at centre 100 gives 99, where truncating the sum would
    // give 98.
    out = {truncate_to_int(std::trunc(scale_x * ox / divisor) + centre.x),
           truncate_to_int(std::trunc(scale_y * oy / divisor) + centre.y)};
}

// Different pads can share a slot, so the whole key is compared. A miss frees the old mask, which
// ends the life of a pointer returned earlier for that slot. When made is set, the caller has to
// draw the shape into the mask.
PADMASK* WINDVC::cached(PADCACHEENTRY& entry, const int32_t* key, int32_t w, int32_t h, bool& made) {
    made = false;
    if (entry.mask != nullptr && std::equal(key, key + 6, entry.key)) return entry.mask;
    delete entry.mask;
    std::copy(key, key + 6, entry.key);
    entry.mask = new PADMASK(context, w, h);
    made = true;
    return entry.mask;
}

void WINDVC::pad_round(POINT p, int32_t w, int32_t h, int32_t hole_x, int32_t hole_y, int32_t colour) {
    if (region_active || w >= LARGE_PAD || h >= LARGE_PAD || w < 0 || h < 0) {
        GDIDVC::pad_round(p, w, h, hole_x, hole_y, colour);
        return;
    }
    const int32_t key[6] = {w, h, hole_x, hole_y, 0, 0};
    // The second modulo keeps the index from going negative when hole_x is. Width 60 with hole 30
    // gives 90 % 48 = 42, and so does width 50 with hole 40, so these two evict each other.
    const auto index =
        static_cast<size_t>((static_cast<int64_t>(w) + hole_x) % PAD_CACHE_SIZE + PAD_CACHE_SIZE) %
        PAD_CACHE_SIZE;
    bool made;
    PADMASK* mask = cached(round_pads[index], key, w, h, made);
    if (made) {
        mask->ellipse(w / 2, h / 2, true);
        if (hole_x != 0 || hole_y != 0) mask->ellipse(hole_x / 2, hole_y / 2, false);
    }
    // A mask that failed stays in its slot, so the same pad comes this way again without another
    // attempt to build it.
    if (!mask->ok()) {
        GDIDVC::pad_round(p, w, h, hole_x, hole_y, colour);
        return;
    }
    mask->draw(context, p.x, p.y, device_colour(colour));
}

void WINDVC::pad_rect(POINT p, int32_t w, int32_t h, int32_t cx, int32_t cy, int32_t hole_x, int32_t hole_y,
                      int32_t colour) {
    if (region_active || w >= LARGE_PAD || h >= LARGE_PAD || w < 0 || h < 0) {
        // A plain rectangle needs no outline, so a box fill does; an active region still needs the
        // base operation.
        if (!region_active && cx == 0 && cy == 0 && hole_x == 0 && hole_y == 0)
            fill_box(BOX(p.x - w / 2, p.y - h / 2, p.x + w / 2, p.y + h / 2), colour);
        else
            GDIDVC::pad_rect(p, w, h, cx, cy, hole_x, hole_y, colour);
        return;
    }
    const int32_t key[6] = {w, h, hole_x, hole_y, cx, cy};
    const int64_t slot =
        static_cast<int64_t>(cx) + static_cast<int64_t>(w) * (static_cast<int64_t>(h) + 1) + hole_x;
    // A 20 x 10 pad without corners or hole has slot 20 * 11 = 220 and index 28.
    const auto index = static_cast<size_t>((slot % PAD_CACHE_SIZE + PAD_CACHE_SIZE) % PAD_CACHE_SIZE);
    bool made;
    PADMASK* mask = cached(rect_pads[index], key, w, h, made);
    if (made) {
        mask->chamfered_box(w / 2, h / 2, cx, cy);
        if (hole_x != 0 || hole_y != 0) mask->ellipse(hole_x / 2, hole_y / 2, false);
    }
    if (!mask->ok()) {
        GDIDVC::pad_rect(p, w, h, cx, cy, hole_x, hole_y, colour);
        return;
    }
    mask->draw(context, p.x, p.y, device_colour(colour));
}

// ---- The view ----

void WINDVC::fill_rect(const RECT& r) {
    HBRUSH brush = CreateSolidBrush(device_colour(background));
    FillRect(context, &r, brush);
    DeleteObject(brush);
}

void WINDVC::erase_area(const BOX& world) {
    if (world.is_empty()) return;
    POINT a, b;
    map_point(a, world.x1, world.y1);
    map_point(b, world.x2, world.y2);
    BOX area = BOX::from_corners(a, b);
    if (!area.intersect(BOX::raw(client_rect.left, client_rect.top, client_rect.right, client_rect.bottom)))
        return;
    const RECT r{area.x1, area.y1, area.x2 + 1, area.y2 + 1};
    SelectClipRgn(context, nullptr);
    fill_rect(r);
    HRGN clip = CreateRectRgnIndirect(&r);
    SelectClipRgn(context, clip);
    DeleteObject(clip);
}

void WINDVC::draw_grid(POINT g, int32_t a, int32_t b, int raster_op, int32_t colour) {
    // A step of no length (or a zero denominator) has no dots.
    if (a == 0 || b == 0) return;
    BOX area;
    visible_area(area);
    // Dot i lies at g + a * i / b, and this inverts that for the area's edge. With a = 100, b = 3,
    // origin 0 and an edge at 50 it gives i = 1, the dot at 33.
    const int64_t first_column = static_cast<int64_t>(b) * (static_cast<int64_t>(area.x1) - g.x) / a;
    const int64_t first_row = static_cast<int64_t>(b) * (static_cast<int64_t>(area.y1) - g.y) / a;
    const int64_t columns = static_cast<int64_t>(b) * (static_cast<int64_t>(area.x2) - area.x1) / a + 1;
    const int64_t rows = static_cast<int64_t>(b) * (static_cast<int64_t>(area.y2) - area.y1) / a + 1;
    const int old_rop = SetROP2(context, raster_op);
    const COLORREF c = device_colour(colour);
    for (int64_t j = first_row; j < first_row + rows; ++j) {
        // Multiplying before dividing keeps the error from adding up: for 100 / 3 the dots fall at
        // 0, 33, 66 and 100.
        const int32_t y = saturate_to_int(static_cast<double>(g.y + static_cast<int64_t>(a) * j / b));
        for (int64_t i = first_column; i < first_column + columns; ++i) {
            const int32_t x = saturate_to_int(static_cast<double>(g.x + static_cast<int64_t>(a) * i / b));
            POINT p;
            map_point(p, x, y);
            SetPixel(context, p.x, p.y, c);
        }
    }
    SetROP2(context, old_rop);
}

void WINDVC::set_clip(const BOX& world) {
    if (world.is_empty()) {
        SelectClipRgn(context, nullptr);
    } else {
        POINT a, b;
        map_point(a, world.x1, world.y1);
        map_point(b, world.x2, world.y2);
        BOX area = BOX::from_corners(a, b);
        // A box outside the client area becomes an empty region that blocks all drawing; a null
        // region would instead lift the clip.
        if (!area.intersect(
                BOX::raw(client_rect.left, client_rect.top, client_rect.right - 1, client_rect.bottom - 1)))
            area = BOX::raw(0, 0, -1, -1);
        HRGN clip = CreateRectRgn(area.x1, area.y1, area.x2 + 1, area.y2 + 1);
        SelectClipRgn(context, clip);
        // SelectClipRgn works on a copy, so the region can be deleted at once.
        DeleteObject(clip);
    }
    SetROP2(context, R2_COPYPEN);
}

void WINDVC::begin_update() {
    // Only the outermost begin clears the box; nested updates share it.
    if (update_depth++ == 0) dirty_box = BOX::empty();
}

void WINDVC::end_update(int invalidate_flag) {
    if (update_depth == 0) return;
    // The flag of the outermost end alone decides; nested ones are ignored. An end without a begin
    // has already returned, so the depth can't go negative.
    if (--update_depth == 0 && !dirty_box.is_empty() && invalidate_flag && hwnd != nullptr) {
        const RECT r{dirty_box.x1, dirty_box.y1, dirty_box.x2 + 1, dirty_box.y2 + 1};
        InvalidateRect(hwnd, &r, FALSE);
    }
}

void WINDVC::read_client() {
    // Without a window the area stays zero.
    RECT r{0, 0, 0, 0};
    if (hwnd != nullptr) GetClientRect(hwnd, &r);
    client_rect = r;
    page_rect = r;
}

void WINDVC::set_position(const BOX& pixels, int repaint) {
    if (!pixels.is_empty() && hwnd != nullptr)
        MoveWindow(hwnd, pixels.x1, pixels.y1, span(pixels.x1, pixels.x2) + 1, span(pixels.y1, pixels.y2) + 1,
                   repaint);
    SelectClipRgn(context, nullptr);
    // Read after the move, since the page size must follow the new client area.
    read_client();
    set_page_size(client_rect.right - client_rect.left, client_rect.bottom - client_rect.top);
}

void WINDVC::set_position(int x, int y, int width, int height, UINT flags) {
    // The box is inclusive: x 10 and width 200 become 10 to 209, which the other overload turns
    // back into 200.
    set_position(BOX(x, y, x + width - 1, y + height - 1), (flags & SWP_NOREDRAW) == 0);
}

LRESULT WINDVC::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT answer = 0;
    if (view_paint_stand_in(window, message, answer)) return answer;
    return WINDOW::handle_message(window, message, wparam, lparam);
}

void WINDVC::scroll_by(int32_t dx, int32_t dy, POINT& out) {
    // The base class moves the centre, and the change in it is the distance the window's pixels
    // have to be shifted to match.
    const POINT before = centre;
    DVC::scroll_by(dx, dy, out);
    if (hwnd != nullptr) ScrollWindow(hwnd, centre.x - before.x, centre.y - before.y, nullptr, nullptr);
    read_client();
}

void WINDVC::client_box_to_world(BOX& out, const BOX& pixels) {
    POINT a, b;
    unmap_point(a, pixels.x1, pixels.y1);
    unmap_point(b, pixels.x2, pixels.y2);
    out = BOX::from_corners(a, b);
}
