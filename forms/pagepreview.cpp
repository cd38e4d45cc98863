/*
 * Shows a scaled picture of a printed page with one image on it, lets the user drag, place, zoom
 * and scroll it, and runs a form for exact distances. Page, margins and image position are kept in
 * printer dots; compute_scale derives one fraction and a view offset from them and the client
 * size, and to_page and to_control_x/y convert between dots and pixels with these. Changes of
 * position go through clamp_x and clamp_y, which read the margins in force, so use_margins or
 * set_zoom has to run before them. The form works on its own preview, filled by copy_from, and
 * copies it back only on IDOK. The parent window hears of the user's moves through
 * DM_PREVIEWMOVED.
 */
#include "forms/pagepreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/strtable.h"
#include "forms/alert.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/offscreen.h"
#include "forms/static.h"
#include "forms/toolkit.h"
#include "platform/sheencall.h"
#include "platform/winctl.h"

namespace {

constexpr int BORDER = 5; // pixels between the client edge and the drawing area

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t round_dot(double v) {
    return static_cast<int32_t>(std::llround(v));
}

// The deleter of the shared pointer in image_: the bitmap goes when the last preview holding it
// lets go.
void delete_bitmap(void* bitmap) {
    if (bitmap != nullptr) DeleteObject(static_cast<HGDIOBJ>(bitmap));
}

} // namespace

// reset comes before set_zoom, which reads the paper, margin and zoom fields that reset fills.
// Without a window there is nothing to subclass, and the scale stays the one reset computed.
PAGEPREVIEW::PAGEPREVIEW(const CONTROLSPEC& spec) : DLGCONTROL(spec.window, nullptr) {
    parse_caption(spec.params, 1);
    reset();
    if (spec.window != nullptr) {
        subclass(spec.window);
        set_zoom(1, 0);
    }
}

PAGEPREVIEW::PAGEPREVIEW() : DLGCONTROL(nullptr, nullptr) {
    reset();
}

// Capture is released only when this window holds it, so another window's drag is not cut off.
PAGEPREVIEW::~PAGEPREVIEW() {
    if (hwnd != nullptr && GetCapture() == hwnd) ReleaseCapture();
}

// The last two calls read the fields set above them. compute_scale also leaves numerator_ and
// denominator_ at 1 or more, so the conversions can divide from here on, even before a page is
// set.
void PAGEPREVIEW::reset() {
    locked = 0;
    zoom_allowed = 0;
    margins_form = 1;
    printer_margins = 1;
    for_margins_form = 0;
    paper_colour = RGB(255, 255, 255);
    edge_colour = RGB(0, 0, 0);
    resolution_x = resolution_y = 300;
    paper_width = paper_height = 1;
    min_left = min_top = min_right = min_bottom = 0;
    image_x = image_y = image_width = image_height = 0;
    bitmap_width = bitmap_height = 0;
    image_.reset();
    zoom = 1;
    dragging = 0;
    last_x = last_y = -1;
    metric = 1;
    use_margins();
    compute_scale();
}

// Takes over page, image, position and units, but not margins_form, for_margins_form or the
// readout, which belong to the place a preview has. This lets the margins form copy its preview
// back without switching off the form in the main one. Colours are set to black on white and the
// zoom to 1, whatever the other preview has.
void PAGEPREVIEW::copy_from(const PAGEPREVIEW& other) {
    locked = other.locked;
    zoom_allowed = other.zoom_allowed;
    printer_margins = other.printer_margins;
    resolution_x = other.resolution_x;
    resolution_y = other.resolution_y;
    paper_width = other.paper_width;
    paper_height = other.paper_height;
    min_left = other.min_left;
    min_top = other.min_top;
    min_right = other.min_right;
    min_bottom = other.min_bottom;
    image_x = other.image_x;
    image_y = other.image_y;
    image_width = other.image_width;
    image_height = other.image_height;
    // Both previews share the one bitmap after this; it is not duplicated.
    image_ = other.image_;
    bitmap_width = other.bitmap_width;
    bitmap_height = other.bitmap_height;
    metric = other.metric;
    paper_colour = RGB(255, 255, 255);
    edge_colour = RGB(0, 0, 0);
    set_zoom(1, 1);
}

// margin_* are the margins in force and min_* the ones set_page was given. A change to min_* or
// printer_margins has no effect on clamping or drawing until this has run.
void PAGEPREVIEW::use_margins() {
    if (printer_margins) {
        margin_left = min_left;
        margin_top = min_top;
        margin_right = min_right;
        margin_bottom = min_bottom;
    } else {
        margin_left = margin_top = margin_right = margin_bottom = 0;
    }
}

void PAGEPREVIEW::compute_scale() {
    int client_w = 0, client_h = 0;
    if (hwnd != nullptr) {
        RECT r{};
        GetClientRect(hwnd, &r);
        client_w = r.right;
        client_h = r.bottom;
    }
    // A control too small for its border (or without a size yet) still gets a scale: the
    // drawing area is at least one pixel, and only the frame is drawn.
    sized_ = client_w > 2 * BORDER && client_h > 2 * BORDER;
    area_w_ = std::max(1, client_w - 2 * BORDER);
    area_h_ = std::max(1, client_h - 2 * BORDER);
    // 64-bit values keep the products of dots and pixels below from overflowing.
    const int64_t pw = std::max(1, paper_width), ph = std::max(1, paper_height);
    // The axis on which the paper fills the area decides the scale (compared exactly, so that
    // the paper always fits).
    if (pw * area_h_ > ph * area_w_) {
        numerator_ = pw;
        denominator_ = area_w_;
    } else {
        numerator_ = ph;
        denominator_ = area_h_;
    }
    // Zoom enlarges the denominator, so a pixel covers fewer dots: at zoom 2 the example becomes
    // 2480 / 400, and 1240 x 1860 dots are visible.
    denominator_ *= std::clamp(zoom, 1, 5);
    visible_x_ = static_cast<int32_t>((area_w_ * numerator_ + denominator_ / 2) / denominator_);
    visible_y_ = static_cast<int32_t>((area_h_ * numerator_ + denominator_ / 2) / denominator_);
    // Centres the view and so discards any scrolled position. A negative offset means the view is
    // larger than the paper on that axis: at zoom 1 in the example, 3720 dots are visible in
    // height against 3508, the offset is -106, and the paper sits in the middle.
    offset_x_ = (paper_width - visible_x_) / 2;
    offset_y_ = (paper_height - visible_y_) / 2;
}

// Besides setting the zoom, this is the general refresh after a change of page, margins or window
// size: it brings the margins in force and the scale up to date, in that order. The view is
// centred again each time, even when the zoom stays the same.
void PAGEPREVIEW::set_zoom(int value, int redraw) {
    value = std::clamp(value, 1, 5);
    if (hwnd != nullptr) {
        // A range of 0 to 0 hides a scroll bar and 0 to 1 shows it. This comes before
        // compute_scale because the bars take room from the client area measured there; the real
        // ranges need its result and follow below.
        SetScrollRange(hwnd, SB_HORZ, 0, value > 1 ? 1 : 0, FALSE);
        SetScrollRange(hwnd, SB_VERT, 0, value > 1 ? 1 : 0, FALSE);
    }
    use_margins();
    zoom = value;
    compute_scale();
    if (value > 1 && hwnd != nullptr) {
        // The range is counted in page dots, the same unit as offset_x_ and offset_y_. An axis
        // that is wholly visible despite the zoom gets 0 to 0 and so no bar.
        SetScrollRange(hwnd, SB_HORZ, 0, std::max(0, paper_width - visible_x_), FALSE);
        SetScrollRange(hwnd, SB_VERT, 0, std::max(0, paper_height - visible_y_), FALSE);
        SetScrollPos(hwnd, SB_HORZ, std::max(0, offset_x_), TRUE);
        SetScrollPos(hwnd, SB_VERT, std::max(0, offset_y_), TRUE);
    }
    if (redraw && hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
}

// Sizes below 1 and negative margins are raised to the least allowed value, which keeps the
// scale's divisions valid.
void PAGEPREVIEW::set_page(int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                           int32_t bottom) {
    paper_width = std::max(1, width);
    paper_height = std::max(1, height);
    min_left = std::max(0, left);
    min_top = std::max(0, top);
    min_right = std::max(0, right);
    min_bottom = std::max(0, bottom);
    set_zoom(zoom, 0);
    // The image is clamped again after set_zoom has put the new margins in force, since its old
    // position may lie outside the new printable area.
    clamp_x(image_x);
    clamp_y(image_y);
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
}

void PAGEPREVIEW::set_resolution(int32_t x, int32_t y) {
    resolution_x = std::max(1, x);
    resolution_y = std::max(1, y);
}

// The size is stored first because the clamps use it. A negative x or y keeps the present
// position, which is still clamped again, as a larger image may now reach past the far margin.
void PAGEPREVIEW::set_image_size(int32_t width, int32_t height, double x, double y) {
    image_width = std::max(0, width);
    image_height = std::max(0, height);
    clamp_x(x >= 0 ? x : image_x);
    clamp_y(y >= 0 ? y : image_y);
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
}

// Takes ownership of the bitmap, so the caller must not delete it; the previous one is let go.
// Null removes the picture. The size on the page comes from set_image_size, not from the width and
// height given here.
void PAGEPREVIEW::set_image(HBITMAP bitmap, int32_t width, int32_t height) {
    image_ = bitmap != nullptr ? std::shared_ptr<void>(bitmap, delete_bitmap) : nullptr;
    bitmap_width = width;
    bitmap_height = height;
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
}

void PAGEPREVIEW::set_locked(int flag) {
    locked = flag != 0;
}

// Moves the image to x dots from the paper's left edge, kept between the margins. With paper of
// 2480, margins of 59 and an image 1000 wide, the range is 59 to 1421, so 0 gives 59 and 2480
// gives 1421. A negative x is ignored rather than clamped, so callers that mean the near side must
// pass 0.
void PAGEPREVIEW::clamp_x(double x) {
    if (x < 0) return;
    const int32_t low = margin_left;
    // An image wider than the printable area would put the upper bound below the lower one, which
    // std::clamp does not permit; such an image is held at the left margin.
    const int32_t high = std::max(low, paper_width - margin_right - image_width);
    image_x = std::clamp(round_dot(x), low, high);
}

void PAGEPREVIEW::clamp_y(double y) {
    if (y < 0) return;
    const int32_t low = margin_top;
    const int32_t high = std::max(low, paper_height - margin_bottom - image_height);
    image_y = std::clamp(round_dot(y), low, high);
}

// With -1 the margin switch stays as it is; any other value sets it and returns to zoom 1. Neither
// redrawing nor telling the parent is done here, so the caller sees to both.
void PAGEPREVIEW::centre(int printer_margins_switch) {
    if (printer_margins_switch != -1) {
        printer_margins = printer_margins_switch != 0;
        set_zoom(1, 0);
    }
    // The middle of the printable area, not of the paper: paper 2480, margins 100 left and 60
    // right and an image of 1000 give (2480 + 100 - 60 - 1000) / 2 = 760.
    const int32_t x = (paper_width + margin_left - margin_right - image_width) / 2;
    const int32_t y = (paper_height + margin_top - margin_bottom - image_height) / 2;
    // An image too large gives a negative middle, which clamp_x would ignore; 0 brings it to the
    // near margin instead.
    clamp_x(std::max(0, x));
    clamp_y(std::max(0, y));
}

int32_t PAGEPREVIEW::image_centre_x() const {
    if (hwnd != nullptr && !IsWindowEnabled(hwnd)) return (paper_width + margin_left - margin_right) / 2;
    return round_dot(image_width / 2.0) + image_x - margin_left;
}

int32_t PAGEPREVIEW::image_centre_y() const {
    if (hwnd != nullptr && !IsWindowEnabled(hwnd)) return (paper_height + margin_top - margin_bottom) / 2;
    return round_dot(image_height / 2.0) + image_y - margin_top;
}

// The value is in millimetres or inches as metric says, and runs from the paper's edge, not from
// the margin. A distance that would put the image before the paper's start is ignored by the
// clamps.
void PAGEPREVIEW::set_edge_distance(char edge, double value) {
    const bool horizontal = edge == 'L' || edge == 'R' || edge == 'l' || edge == 'r';
    const double resolution = horizontal ? resolution_x : resolution_y;
    // At 300 dots an inch, 10 mm is 10 * 300 / 25.4 = 118.1, so 118 dots. As a right distance on
    // paper of 2480 with an image of 1000, that puts the image at 2480 - 118 - 1000 = 1362.
    const int32_t dots = round_dot(metric ? value * resolution / 25.4 : value * resolution);
    switch (edge) {
    case 'L':
    case 'l':
        clamp_x(dots);
        break;
    case 'T':
    case 't':
        clamp_y(dots);
        break;
    case 'R':
    case 'r':
        clamp_x(static_cast<double>(paper_width) - dots - image_width);
        break;
    case 'B':
    case 'b':
        clamp_y(static_cast<double>(paper_height) - dots - image_height);
        break;
    default:
        return;
    }
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
}

// The clamps hold an image that is too large at the near margin, so it fails here on the far side.
bool PAGEPREVIEW::fits() const {
    return image_x >= margin_left && image_y >= margin_top &&
           image_x + image_width <= paper_width - margin_right &&
           image_y + image_height <= paper_height - margin_bottom;
}

// In the margins form's own preview this is true without a test, so no question is put there.
// Otherwise a quiet call just reports the misfit, and a loud one leaves the choice to the user,
// with 0 taken as going on.
bool PAGEPREVIEW::check_fit(int quiet) {
    if (for_margins_form || fits()) return true;
    if (quiet) return false;
    return alert_show_id(ALERT_WARNING, "+&Yes\\-&No", MSG_PREVIEW_NOT_FIT) == 0;
}

// From client pixels to page dots. In the example of 2480 / 200 with offset 0, pixel 105 gives 100
// * 2480 / 200 = 1240, the middle of the paper's width. The result can lie outside the paper.
POINT PAGEPREVIEW::to_page(int cx, int cy) const {
    return POINT{static_cast<LONG>((cx - BORDER) * numerator_ / denominator_ + offset_x_),
                 static_cast<LONG>((cy - BORDER) * numerator_ / denominator_ + offset_y_)};
}

// The inverse of to_page, but the division drops fractions both ways, so a trip there and back
// need not give the same dot.
int PAGEPREVIEW::to_control_x(int32_t x) const {
    return static_cast<int>((static_cast<int64_t>(x) - offset_x_) * denominator_ / numerator_ + BORDER);
}

int PAGEPREVIEW::to_control_y(int32_t y) const {
    return static_cast<int>((static_cast<int64_t>(y) - offset_y_) * denominator_ / numerator_ + BORDER);
}

RECT PAGEPREVIEW::image_rect() const {
    return RECT{to_control_x(image_x), to_control_y(image_y), to_control_x(image_x + image_width),
                to_control_y(image_y + image_height)};
}

RECT PAGEPREVIEW::printable_rect() const {
    return RECT{to_control_x(margin_left), to_control_y(margin_top), to_control_x(paper_width - margin_right),
                to_control_y(paper_height - margin_bottom)};
}

// The right and bottom edges do not belong to the image, as usual for a RECT.
bool PAGEPREVIEW::pointer_over_image(int cx, int cy) const {
    const RECT r = image_rect();
    return cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom;
}

std::string PAGEPREVIEW::position_text(int32_t x, int32_t y) const {
    char text[64];
    if (metric)
        std::snprintf(text, sizeof text, "X:%5.1f  Y:%5.1f mm", x * 25.4 / resolution_x,
                      y * 25.4 / resolution_y);
    else
        std::snprintf(text, sizeof text, "X:%3.2f  Y:%3.2f in", static_cast<double>(x) / resolution_x,
                      static_cast<double>(y) / resolution_y);
    return text;
}

// The readout is another window that may be gone before this control, hence the IsWindow test.
void PAGEPREVIEW::show_position(int32_t x, int32_t y) {
    if (hwnd == nullptr || readout == nullptr || !IsWindow(readout)) return;
    SetWindowText(readout, position_text(x, y).c_str());
}

// SendMessage returns only after the parent has dealt with it, so the position must be final
// before this is called. The parent may call back into the preview meanwhile.
void PAGEPREVIEW::moved() {
    if (hwnd != nullptr && GetParent(hwnd) != nullptr)
        SendMessage(GetParent(hwnd), DM_PREVIEWMOVED, static_cast<WPARAM>(id()), 0);
}

// Drawn with XOR, so a second call at the same image position wipes the outline out. A drag
// therefore calls it before and after each change of image_x and image_y.
void PAGEPREVIEW::draw_drag_outline() {
    if (hwnd == nullptr) return;
    HDC dc = GetDC(hwnd);
    if (dc == nullptr) return;
    const RECT r = image_rect();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(192, 0, 0));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int old_rop = SetROP2(dc, R2_XORPEN);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SetROP2(dc, old_rop);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
    ReleaseDC(hwnd, dc);
}

// Draws back to front: background, paper, image clipped to the printable area, then margin lines.
// A disabled control shows a notice in place of the image. Each pen, brush and font is deselected
// before it is deleted or the device goes, as GDI requires.
void PAGEPREVIEW::paint(HDC device) {
    RECT client{};
    GetClientRect(hwnd, &client);
    {
        // Its destructor copies the finished picture to the window at the end of this block.
        OFFSCREENDC off(device, client);
        HDC target = off.device();
        FillRect(target, &client, ui_look().face_brush);
        if (sized_) {
            const bool enabled = IsWindowEnabled(hwnd) != FALSE;
            const RECT paper{to_control_x(0), to_control_y(0), to_control_x(paper_width),
                             to_control_y(paper_height)};
            HPEN edge = CreatePen(PS_SOLID, 1, edge_colour);
            HBRUSH fill = CreateSolidBrush(enabled ? paper_colour : GetSysColor(COLOR_BTNFACE));
            HGDIOBJ old_pen = SelectObject(target, edge);
            HGDIOBJ old_brush = SelectObject(target, fill);
            // Rectangle leaves out its right and bottom edges; the added 1 puts the border on the
            // pixels that paper.right and paper.bottom name.
            Rectangle(target, paper.left, paper.top, paper.right + 1, paper.bottom + 1);
            SelectObject(target, old_brush);
            SelectObject(target, old_pen);
            DeleteObject(fill);
            DeleteObject(edge);
            if (enabled) {
                const RECT printable = printable_rect();
                const RECT image = image_rect();
                const int saved = SaveDC(target);
                IntersectClipRect(target, printable.left, printable.top, printable.right + 1,
                                  printable.bottom + 1);
                if (image_ != nullptr)
                    _gdiplus_drawhbitmap(target, static_cast<HBITMAP>(image_.get()), image.left, image.top,
                                         image.right - image.left, image.bottom - image.top);
                HGDIOBJ old = SelectObject(target, GetStockObject(NULL_BRUSH));
                HGDIOBJ old_outline = SelectObject(target, GetStockObject(BLACK_PEN));
                Rectangle(target, image.left, image.top, image.right + 1, image.bottom + 1);
                SelectObject(target, old_outline);
                SelectObject(target, old);
                // Lifts the clipping; the margin lines run across the whole paper, beyond the
                // printable area.
                RestoreDC(target, saved);
                // The margin lines that are not the paper's edge.
                HPEN grey = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
                HGDIOBJ old_grey = SelectObject(target, grey);
                auto line = [&](int x0, int y0, int x1, int y1) {
                    MoveToEx(target, x0, y0, nullptr);
                    LineTo(target, x1, y1);
                };
                if (margin_left > 0) line(printable.left, paper.top + 1, printable.left, paper.bottom);
                if (margin_right > 0) line(printable.right, paper.top + 1, printable.right, paper.bottom);
                if (margin_top > 0) line(paper.left + 1, printable.top, paper.right, printable.top);
                if (margin_bottom > 0) line(paper.left + 1, printable.bottom, paper.right, printable.bottom);
                SelectObject(target, old_grey);
                DeleteObject(grey);
            } else {
                static const char text[] = "Preview\nNot\nAvailable";
                HGDIOBJ old_font = SelectObject(target, font());
                RECT measure{0, 0, paper.right - paper.left, 0};
                // DT_CALCRECT draws nothing and only sets the rectangle's height, from which the
                // text is centred vertically: a paper from 13 to 297 and a height of 48 give 131
                // to 179.
                DrawText(target, text, -1, &measure, DT_CENTER | DT_CALCRECT);
                const int height = measure.bottom - measure.top;
                RECT at{paper.left, (paper.top + paper.bottom - height) / 2, paper.right,
                        (paper.top + paper.bottom + height) / 2};
                SetBkMode(target, TRANSPARENT);
                SetTextColor(target, GetSysColor(COLOR_GRAYTEXT));
                DrawText(target, text, -1, &at, DT_CENTER);
                SelectObject(target, old_font);
            }
        }
    }
    // Done after the block, when the offscreen picture is already on the window.
    if (!(flags & CTL_3D)) draw_frame_around(*this, 'b');
}

// Takes screen coordinates. The menu is loaded afresh each time, so the items deleted, ticked or
// greyed below need no undoing.
void PAGEPREVIEW::context_menu(int x, int y) {
    HMENU loaded = LoadMenu(strtable_module(), "PAGEPREVIEW_POPUPMENU");
    if (loaded == nullptr) return;
    HMENU menu = GetSubMenu(loaded, 0);
    if (menu == nullptr) {
        DestroyMenu(loaded);
        return;
    }
    if (zoom_allowed) {
        CheckMenuItem(menu, static_cast<UINT>(207 + zoom), MF_BYCOMMAND | MF_CHECKED);
    } else {
        for (int id = PREVIEW_ZOOM_1; id <= PREVIEW_ZOOM_5; ++id)
            DeleteMenu(menu, static_cast<UINT>(id), MF_BYCOMMAND);
        // Position 0 is counted after the zoom items above have gone, so this must stay behind the
        // loop.
        DeleteMenu(menu, 0, MF_BYPOSITION);
    }
    if (!margins_form) DeleteMenu(menu, PREVIEW_MARGINS_FORM, MF_BYCOMMAND);
    if (locked || printer_margins) CheckMenuItem(menu, PREVIEW_PRINTER_MARGINS, MF_BYCOMMAND | MF_CHECKED);
    if (locked) {
        for (int id = PREVIEW_TO_TOP; id <= PREVIEW_CENTRE; ++id)
            EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_GRAYED);
        EnableMenuItem(menu, PREVIEW_PRINTER_MARGINS, MF_BYCOMMAND | MF_GRAYED);
    }
    // TPM_RETURNCMD hands back the chosen id instead of sending WM_COMMAND; 0 means nothing was
    // chosen.
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, hwnd, nullptr);
    // Destroying the loaded menu destroys its submenu too. It goes before command, which may run a
    // whole form.
    DestroyMenu(loaded);
    if (chosen != 0) command(chosen);
}

void PAGEPREVIEW::command(int id) {
    if (id >= PREVIEW_ZOOM_1 && id <= PREVIEW_ZOOM_5) {
        // The inverse of the 207 + zoom used to tick the item in context_menu.
        set_zoom(id - 207, 1);
        return;
    }
    // This test and the loop in context_menu need the placement ids to be consecutive, with
    // PREVIEW_TO_TOP first and PREVIEW_CENTRE last.
    const bool moves = id >= PREVIEW_TO_TOP && id <= PREVIEW_CENTRE;
    if (moves && locked) return;
    switch (id) {
    case PREVIEW_TO_TOP:
        clamp_y(margin_top);
        break;
    case PREVIEW_TO_BOTTOM:
        clamp_y(std::max(0, paper_height - margin_bottom - image_height));
        break;
    case PREVIEW_TO_LEFT:
        clamp_x(margin_left);
        break;
    case PREVIEW_TO_RIGHT:
        clamp_x(std::max(0, paper_width - margin_right - image_width));
        break;
    case PREVIEW_CENTRE:
        centre(-1);
        break;
    case PREVIEW_MARGINS_FORM:
        if (margins_form) run_margins_form();
        return;
    case PREVIEW_PRINTER_MARGINS:
        if (locked) return;
        printer_margins = !printer_margins;
        // Has to precede the clamps, as it puts the switched margins in force.
        set_zoom(1, 1);
        // The image stays inside the area the switch gives.
        clamp_x(image_x);
        clamp_y(image_y);
        moved();
        if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
        return;
    default:
        return;
    }
    moved();
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
}

void PAGEPREVIEW::scroll(int bar, int code) {
    if (zoom <= 1 || hwnd == nullptr) return;
    const bool horizontal = bar == SB_HORZ;
    // A reference to the member, so the assignment further down moves the view itself.
    int32_t& offset = horizontal ? offset_x_ : offset_y_;
    const int32_t limit = std::max(0, (horizontal ? paper_width - visible_x_ : paper_height - visible_y_));
    const int32_t page = horizontal ? visible_x_ : visible_y_;
    // A line is a tenth of the visible part: with 1240 of 2480 dots visible, a step is 124 and the
    // limit 1240, so from 620 a line down gives 744 and a page down stops at 1240.
    const int32_t line = std::max<int32_t>(1, page / 10);
    int32_t v = offset;
    switch (code) {
    case SB_LINEUP:
        v -= line;
        break;
    case SB_LINEDOWN:
        v += line;
        break;
    case SB_PAGEUP:
        v -= page;
        break;
    case SB_PAGEDOWN:
        v += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        v = GetScrollPos(hwnd, bar);
        break;
    case SB_TOP:
        v = 0;
        break;
    case SB_BOTTOM:
        v = limit;
        break;
    default:
        return;
    }
    v = std::clamp(v, 0, limit);
    if (v == offset) return;
    offset = v;
    SetScrollPos(hwnd, bar, v, TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT PAGEPREVIEW::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
    switch (message) {
    case WM_PAINT:
        return answer_paint(window, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        // Claims the background as erased; paint fills the whole client area itself, and erasing
        // first would flicker.
        return 1;
    case WM_NCHITTEST:
        return HTCLIENT; // the pointer never passes through to the window below
    case WM_SIZE:
        // The scale depends on the client size. The zoom is kept, but the view is centred again.
        set_zoom(zoom, 1);
        return default_proc(message, wparam, lparam);
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return default_proc(message, wparam, lparam);
    case WM_SETCURSOR: {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        const bool over = sized_ && !locked && IsWindowEnabled(window) && pointer_over_image(p.x, p.y);
        SetCursor(LoadCursor(nullptr, over ? IDC_HAND : IDC_ARROW));
        // TRUE ends the handling, so the cursor is not set again by default processing.
        return TRUE;
    }
    case WM_LBUTTONDOWN:
        if (locked || !sized_ || !IsWindowEnabled(window)) return 0;
        dragging = 1;
        last_x = x;
        last_y = y;
        // The first outline; the first move wipes it out before drawing the next. The image itself
        // is not repainted until the drag ends.
        draw_drag_outline();
        SetCapture(window);
        return 0;
    case WM_MOUSEMOVE: {
        if (dragging) {
            draw_drag_outline();
            // Pixels to dots with the current scale: 3 pixels at 2480 / 200 are 37.2, rounded to
            // 37 below.
            const double dx = static_cast<double>(x - last_x) * numerator_ / denominator_;
            const double dy = static_cast<double>(y - last_y) * numerator_ / denominator_;
            // To whole dots first; the clamps keep the image in the printable area (a position
            // before the area's start goes to its start).
            clamp_x(std::max<double>(0, image_x + std::round(dx)));
            clamp_y(std::max<double>(0, image_y + std::round(dy)));
            last_x = x;
            last_y = y;
            draw_drag_outline();
            moved();
        }
        const POINT p = to_page(x, y);
        show_position(p.x, p.y);
        return 0;
    }
    case WM_LBUTTONUP:
        // Ends the drag by the same path as a cancel from the system, so there is one place that
        // clears up.
        if (dragging) SendMessage(window, WM_CANCELMODE, 0, 0);
        return 0;
    case WM_CANCELMODE:
        if (dragging) {
            // Cleared before the capture is released, so messages that follow from the release
            // find no drag in progress.
            dragging = 0;
            if (GetCapture() == window) ReleaseCapture();
            InvalidateRect(window, nullptr, FALSE);
        }
        return default_proc(message, wparam, lparam);
    case WM_LBUTTONDBLCLK:
        command(PREVIEW_MARGINS_FORM);
        return 0;
    case WM_RBUTTONUP: {
        POINT p{x, y};
        // lparam holds client coordinates, while TrackPopupMenu takes screen ones.
        ClientToScreen(window, &p);
        context_menu(p.x, p.y);
        return 0;
    }
    case WM_CONTEXTMENU:
        return 0; // the button-up message opened it
    case WM_MOUSEWHEEL: {
        HWND parent = GetParent(window);
        // The parent is asked first and can take the wheel for itself by answering other than 0.
        if (parent != nullptr && SendMessage(parent, DM_PREVIEWWHEEL, static_cast<WPARAM>(id()), wparam) != 0)
            return 0;
        if (!zoom_allowed) return 0;
        // The cast keeps the sign: 0xFF88 is -120, a turn towards the user, and lowers the zoom.
        const int delta = static_cast<int16_t>(HIWORD(wparam));
        const int z = delta > 0 ? std::min(5, zoom + 1) : std::max(1, zoom - 1);
        if (z != zoom) set_zoom(z, 1);
        return 0;
    }
    case WM_HSCROLL:
        scroll(SB_HORZ, LOWORD(wparam));
        return 0;
    case WM_VSCROLL:
        scroll(SB_VERT, LOWORD(wparam));
        return 0;
    default:
        return DLGCONTROL::handle_message(window, message, wparam, lparam);
    }
}

// ---- The margins form ----

namespace {

constexpr const char* MAIN_PREVIEW_PROPERTY = "XJ_MAINPREVIEW";
// The buttons that place the image: 0x400 | the placement (low four bits 1 top, 2 centred, 4
// bottom; the next four 1 left, 2 centred, 4 right).
constexpr int PLACE_FIRST = 0x400, PLACE_LAST = 0x4FF;
// The order matters: even places are horizontal in fill_margin_texts, whose distances follow the
// same order, and the first letter of each name selects the edge in set_edge_distance.
constexpr const char* EDGE_EDITS[] = {"LEFT", "TOP", "RIGHT", "BOTTOM"};

// Null when the form has no such control or it is of another class; callers test for this.
PAGEPREVIEW* form_preview(FORM* form) {
    return dynamic_cast<PAGEPREVIEW*>(form->control_by_name("PREVIEW"));
}

HWND named(FORM* form, const char* name) {
    DLGCONTROL* c = form->control_by_name(name);
    return c != nullptr ? c->hwnd : nullptr;
}

void set_named_text(FORM* form, const char* name, const char* text) {
    if (HWND w = named(form, name)) SetWindowText(w, text);
}

// Fills every text of the form from its preview.
void fill_margin_texts(FORM* form) {
    PAGEPREVIEW* p = form_preview(form);
    if (p == nullptr) return;
    const char* unit = p->metric ? "mm" : "in";
    // Dots back to the unit shown. A typed 10 mm became 118 dots at 300 an inch, so it reappears
    // as 118 * 25.4 / 300 = 9.99.
    auto length = [p](int32_t dots, bool horizontal) {
        const double resolution = horizontal ? p->resolution_x : p->resolution_y;
        return p->metric ? dots * 25.4 / resolution : dots / resolution;
    };
    char text[64];
    const struct {
        const char* name;
        int32_t dots;
        bool horizontal;
    } margins[] = {{"LMARGIN", p->min_left, true},
                   {"TMARGIN", p->min_top, false},
                   {"RMARGIN", p->min_right, true},
                   {"BMARGIN", p->min_bottom, false}};
    for (const auto& m : margins) {
        std::snprintf(text, sizeof text, "%.2f %s", length(m.dots, m.horizontal), unit);
        set_named_text(form, m.name, text);
    }
    std::snprintf(text, sizeof text, "%.2f x %.2f %s", length(p->paper_width, true),
                  length(p->paper_height, false), unit);
    set_named_text(form, "PDIMENSIONS", text);
    std::snprintf(text, sizeof text, "%.2f x %.2f %s", length(p->image_width, true),
                  length(p->image_height, false), unit);
    set_named_text(form, "ODIMENSIONS", text);
    // Left, top, right, bottom, each from the paper's edge to the image's; the last two turn
    // negative when the image reaches past the paper.
    const int32_t distances[] = {p->image_x, p->image_y, p->paper_width - p->image_width - p->image_x,
                                 p->paper_height - p->image_height - p->image_y};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, "%.2f", length(distances[i], i % 2 == 0));
        set_named_text(form, EDGE_EDITS[i], text);
    }
    if (HWND metric = named(form, "METRIC"))
        SendMessage(metric, BM_SETCHECK, p->metric ? BST_CHECKED : BST_UNCHECKED, 0);
    // Must stay last: writing to the edit that has the focus raises EN_CHANGE, which marks it as
    // typed in, and this takes that mark away again.
    RemoveProp(form->hwnd, "XJ_EDGEDIRTY");
}

// The edge edit of a window, or null.
const char* edge_of(FORM* form, HWND window) {
    // The null test keeps a missing edit, for which named also gives null, from matching a null
    // window.
    for (const char* name : EDGE_EDITS)
        if (window != nullptr && named(form, name) == window) return name;
    return nullptr;
}

// The typed distance of an edge edit applied through the preview.
void apply_edge(FORM* form, const char* name) {
    PAGEPREVIEW* p = form_preview(form);
    HWND edit = named(form, name);
    if (p == nullptr || edit == nullptr) return;
    char text[64] = {};
    GetWindowText(edit, text, sizeof text);
    char* end = nullptr;
    // Reads as far as the text is a number, so "12abc" counts as 12. When nothing could be read,
    // the image stays and the edit is filled with the real distance again.
    const double value = std::strtod(text, &end);
    if (end != text) {
        p->set_edge_distance(name[0], value);
        InvalidateRect(p->hwnd, nullptr, FALSE);
    }
    fill_margin_texts(form);
}

void place(FORM* form, int code) {
    PAGEPREVIEW* p = form_preview(form);
    if (p == nullptr || p->locked) return;
    // A code of 0x22 has 2 in both halves and centres the image both ways; 0x41 places it at the
    // top right.
    const int vertical = code & 0xF, horizontal = (code >> 4) & 0xF;
    // The far side: a position past the paper, clamped to the far margin.
    if (vertical & 1) p->clamp_y(0);
    if (vertical & 2)
        p->clamp_y(std::max(0, (p->paper_height + p->margin_top - p->margin_bottom - p->image_height) / 2));
    if (vertical & 4) p->clamp_y(p->paper_height);
    if (horizontal & 1) p->clamp_x(0);
    if (horizontal & 2)
        p->clamp_x(std::max(0, (p->paper_width + p->margin_left - p->margin_right - p->image_width) / 2));
    if (horizontal & 4) p->clamp_x(p->paper_width);
    InvalidateRect(p->hwnd, nullptr, FALSE);
    fill_margin_texts(form);
}

} // namespace

int setmargins_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case DM_INITIALISE: {
        FORMVARIABLE v;
        if (!form->args.take_variable(v, sizeof(PAGEPREVIEW), "the page preview")) return 3;
        auto* main = static_cast<PAGEPREVIEW*>(v.pointer);
        PAGEPREVIEW* p = form_preview(form);
        if (p == nullptr) return 3;
        // Only a borrowed pointer: the main preview has to outlive the form, which holds because
        // run_margins_form runs the form from within that preview's own method.
        SetProp(form->hwnd, MAIN_PREVIEW_PROPERTY, main);
        p->copy_from(*main);
        // Keeps the form's preview from opening the same form again on a double click or from its
        // menu.
        p->margins_form = 0;
        p->for_margins_form = 1;
        p->set_readout(named(form, "CURSORPOS"));
        set_named_text(form, "CURSORPOS", "");
        if (main->locked)
            for (const char* name : EDGE_EDITS)
                if (HWND e = named(form, name)) SendMessage(e, EM_SETREADONLY, TRUE, 0);
        fill_margin_texts(form);
        return 0;
    }
    case DM_SUSPEND:
        if (wparam == IDOK) {
            // A distance typed and not yet applied counts.
            if (const char* edge = edge_of(form, GetFocus())) apply_edge(form, edge);
            auto* main = static_cast<PAGEPREVIEW*>(GetProp(form->hwnd, MAIN_PREVIEW_PROPERTY));
            PAGEPREVIEW* p = form_preview(form);
            // The only place where the main preview is changed; leaving the form any other way
            // discards the work. It follows apply_edge so that the last typed distance is
            // included.
            if (main != nullptr && p != nullptr) main->copy_from(*p);
        }
        return 0;
    case DM_PREVIEWMOVED:
        fill_margin_texts(form);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wparam), code = HIWORD(wparam);
        auto control = reinterpret_cast<HWND>(lparam);
        if (id >= PLACE_FIRST && id <= PLACE_LAST && code == BN_CLICKED) {
            place(form, id - PLACE_FIRST);
            return 1;
        }
        if (control != nullptr && control == named(form, "METRIC") && code == BN_CLICKED) {
            if (PAGEPREVIEW* p = form_preview(form))
                p->metric = SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
            fill_margin_texts(form);
            return 1;
        }
        if (const char* edge = edge_of(form, control)) {
            // The focus test tells typing from the texts fill_margin_texts writes into the other
            // edits.
            if (code == EN_CHANGE && GetFocus() == control) SetProp(form->hwnd, "XJ_EDGEDIRTY", control);
            if (code == EN_SETFOCUS) SendMessage(control, EM_SETSEL, 0, -1);
            // Only an edit marked as typed in is applied, so merely passing through one does not
            // move the image by a rounding.
            if (code == EN_KILLFOCUS && GetProp(form->hwnd, "XJ_EDGEDIRTY") == control)
                apply_edge(form, edge);
            return 0;
        }
        // Enter in an edge edit applies it and keeps the form.
        if (id == IDOK && code == BN_CLICKED && control == nullptr) {
            if (const char* edge = edge_of(form, GetFocus())) {
                apply_edge(form, edge);
                SendMessage(GetFocus(), EM_SETSEL, 0, -1);
                return 1;
            }
        }
        return 0;
    }
    case DM_TERMINATE:
        // Detaches the readout so that the preview no longer writes to it, then removes the window
        // properties before the window goes.
        if (PAGEPREVIEW* p = form_preview(form)) p->set_readout(nullptr);
        RemoveProp(form->hwnd, MAIN_PREVIEW_PROPERTY);
        RemoveProp(form->hwnd, "XJ_EDGEDIRTY");
        return 0;
    default:
        return 0;
    }
}

// Opens the form and returns when the user closes it. False means that it could not be opened or
// was left other than by IDOK.
bool PAGEPREVIEW::run_margins_form() {
    // Registers the callback on first use only; later calls find it by name.
    if (find_form_callback("PAGEPREVIEW_SETMARGINS") == nullptr)
        register_form_callback("PAGEPREVIEW_SETMARGINS", setmargins_callback);
    // The form gets the address of this preview as its argument, which DM_INITIALISE takes out
    // again.
    PAGEPREVIEW* self = this;
    const FORMARG items[] = {FORMARG(self)};
    HWND owner = hwnd != nullptr ? GetAncestor(hwnd, GA_ROOT) : active_form_window();
    FORM form(owner, "PAGEPREVIEW_SETMARGINS", 0, find_form_callback("PAGEPREVIEW_SETMARGINS"),
              FORMARGLIST{items, 1});
    if (form.hwnd == nullptr) return false;
    const bool accepted = form.run(FORMARGLIST{items, 1}) == IDOK;
    if (accepted) {
        // By now DM_SUSPEND has copied the form's values into this object; what remains is to
        // refresh the view and tell the parent.
        set_zoom(zoom, 1);
        moved();
    }
    return accepted;
}

DLGCONTROL* make_page_preview(const CONTROLSPEC& spec) {
    return new PAGEPREVIEW(spec);
}
