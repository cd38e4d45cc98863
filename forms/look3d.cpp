/*
 * Draws the 3-D look straight onto device contexts: edges as one-pixel lines, surfaces with
 * brushes, and captions and greyed text with DrawText. Borders, frames and bevels come down to
 * ring, which makes four calls of line; exchanging its two pens turns a raised shape into a sunken
 * one. Pens, brushes and colours come from ui_look on each call and stay the toolkit's, so they
 * are not deleted here, while objects created on the spot are. ui_look_flags picks between the
 * new-shell look and the older one. The functions that are handed a device leave its selected pen,
 * brush and font as they found them.
 */
#include "forms/look3d.h"

#include <cstring>

#include "core/strtable.h"
#include "forms/toolkit.h"
#include "platform/windlg.h"

namespace {

// A line from (x1, y1) to (x2, y2), the end point excluded, in the pen.
void line(HDC dc, HPEN pen, int x1, int y1, int x2, int y2) {
    // The previous pen goes back before returning, so a caller may delete its own pen right
    // afterwards, as draw_3d_border does; GDI does not delete a pen that is still selected.
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
}

// One ring of a rectangle: top and left in the first pen, bottom and right in the second.
void ring(HDC dc, const RECT& r, HPEN top_left, HPEN bottom_right) {
    // LineTo leaves out its end point, so the four lines are chained and the order settles the
    // corners. For a rectangle 0,0,10,10 the left line covers y 9 to 1, the top x 0 to 8, the
    // right y 0 to 8 and the bottom x 9 to 0. The top-right corner therefore belongs to the second
    // pen, and so does the bottom-left one, which is drawn twice and keeps the later colour.
    line(dc, top_left, r.left, r.bottom - 1, r.left, r.top);
    line(dc, top_left, r.left, r.top, r.right - 1, r.top);
    line(dc, bottom_right, r.right - 1, r.top, r.right - 1, r.bottom - 1);
    line(dc, bottom_right, r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1);
}

// Width 0 gives a pen one pixel wide whatever the mapping mode. The caller owns the pen and has to
// delete it.
HPEN pen_of_colour(COLORREF colour) {
    return CreatePen(PS_SOLID, 0, colour);
}

// The bitmap is kept between calls and loaded again when the string table's module has changed,
// since it came out of that module's resources. It stays owned here, so callers must not delete
// it. A failed load leaves null, which is tried again on the next call.
HBITMAP grey_pattern() {
    static HBITMAP pattern = nullptr;
    static HMODULE loaded_from = nullptr;
    HMODULE resources = strtable_module();
    if (pattern == nullptr || loaded_from != resources) {
        if (pattern != nullptr) DeleteObject(pattern);
        pattern = resources != nullptr ? LoadBitmap(resources, "GRAYBITMAP") : nullptr;
        loaded_from = resources;
    }
    return pattern;
}

} // namespace

// The result tells the caller whether the painting was done here: 0 means nothing was drawn. With
// paint_frame 0 the frame band is left alone but a caption is still painted.
int draw_3d_nonclient(HWND window, int paint_frame, int active) {
    if (ui_look_flags & LOOK_SYSTEM_FRAMES) return 0;
    const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    const DWORD ex = static_cast<DWORD>(GetWindowLong(window, GWL_EXSTYLE));
    if (style & WS_THICKFRAME) return 0;
    int frame;
    // The dialogue frame is tested before the plain border because WS_CAPTION contains both bits;
    // a captioned window must get the thicker frame. The one width found here serves all four
    // sides.
    if ((style & WS_DLGFRAME) || (style & DS_MODALFRAME) || (ex & WS_EX_DLGMODALFRAME))
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    else
        return 0;
    // GetWindowRect answers in screen coordinates, while the window DC has its origin at the
    // window's own top-left corner, so just the width and height are used from here on.
    RECT w;
    GetWindowRect(window, &w);
    const int width = w.right - w.left, height = w.bottom - w.top;
    HDC dc = GetWindowDC(window);
    if (dc == nullptr) return 0;
    const UILOOK& look = ui_look();
    if (paint_frame && frame > 0) {
        // Dark shadow along the right and bottom outer edges, a shadow rectangle inside it,
        // highlight along the left and top inner edges, the rest in the face.
        RECT band;
        // The four bands of face colour come first, because the edge lines are drawn inside them
        // and would be covered otherwise.
        SetRect(&band, 0, 0, width, frame);
        FillRect(dc, &band, look.face_brush);
        SetRect(&band, 0, height - frame, width, height);
        FillRect(dc, &band, look.face_brush);
        SetRect(&band, 0, 0, frame, height);
        FillRect(dc, &band, look.face_brush);
        SetRect(&band, width - frame, 0, width, height);
        FillRect(dc, &band, look.face_brush);
        line(dc, look.dark_shadow_pen, width - 1, 0, width - 1, height);
        line(dc, look.dark_shadow_pen, 0, height - 1, width, height - 1);
        // A frame one pixel thick has room for the dark shadow alone. With width 100 and a thicker
        // frame, the dark shadow is at x 99, the shadow ring runs from x 0 to 98, and the
        // highlight starts at x 1.
        if (frame > 1) {
            RECT inner{0, 0, width - 1, height - 1};
            ring(dc, inner, look.shadow_pen, look.shadow_pen);
            line(dc, look.highlight_pen, 1, height - 2, 1, 1);
            line(dc, look.highlight_pen, 1, 1, width - 2, 1);
        }
    }
    // WS_CAPTION is two bits, so both are compared; a window with just a border or just a dialogue
    // frame has no caption to paint.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        const int caption_height = GetSystemMetrics(SM_CYCAPTION);
        // With frame 3 and a caption height of 19 the groove spans y 3 to 21 (end excluded) and
        // its inside 4 to 20, which makes the system menu's box 16 pixels square.
        RECT caption{frame, frame, width - frame, frame + caption_height - 1};
        // The caption sits in a groove: shadow top and left, highlight bottom and right.
        ring(dc, caption, look.shadow_pen, look.highlight_pen);
        RECT inside{caption.left + 1, caption.top + 1, caption.right - 1, caption.bottom - 1};
        if (style & WS_SYSMENU) {
            // The system menu's box at the left, then a dark-shadow line.
            const int box = inside.bottom - inside.top;
            RECT menu{inside.left, inside.top, inside.left + box, inside.bottom};
            FillRect(dc, &menu, look.face_brush);
            // The bar is two pixels high, around the middle of the box: for a box of 16 at y 4 it
            // covers y 11 and 12.
            RECT bar{menu.left + 3, menu.top + box / 2 - 1, menu.right - 3, menu.top + box / 2 + 1};
            FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            line(dc, look.dark_shadow_pen, menu.right, inside.top, menu.right, inside.bottom);
            // The title's rectangle now begins after the dividing line, so the fill leaves the box
            // alone and the text is centred in what remains.
            inside.left = menu.right + 1;
        }
        HBRUSH fill = CreateSolidBrush(GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        FillRect(dc, &inside, fill);
        DeleteObject(fill);
        // A longer title is cut to 99 characters, the last place being the terminating zero.
        char title[100] = {};
        GetWindowText(window, title, sizeof title);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        DrawText(dc, title, -1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    ReleaseDC(window, dc);
    return 1;
}

void fill_face(HWND window, HDC device) {
    RECT r;
    if (device == nullptr || !GetClientRect(window, &r)) return;
    FillRect(device, &r, ui_look().face_brush);
}

// The rectangle is copied and shrunk ring by ring, so the fill starts inside the border: for
// 0,0,100,20 it covers 2,2,98,18 with the new-shell look and 1,1,99,19 without it. A null brush
// leaves the inside as it is.
void draw_3d_border(HDC device, const RECT* rect, HBRUSH fill, DWORD window_style, int sunken) {
    if (device == nullptr || rect == nullptr) return;
    const UILOOK& look = ui_look();
    RECT r = *rect;
    if (ui_look_flags & LOOK_NEW_SHELL) {
        if (sunken) {
            ring(device, r, look.shadow_pen, look.highlight_pen);
            InflateRect(&r, -1, -1);
            ring(device, r, look.dark_shadow_pen, look.light_pen);
        } else {
            ring(device, r, look.light_pen, look.dark_shadow_pen);
            InflateRect(&r, -1, -1);
            ring(device, r, look.highlight_pen, look.shadow_pen);
        }
    } else {
        ring(device, r, sunken ? look.shadow_pen : look.highlight_pen,
             sunken ? look.highlight_pen : look.shadow_pen);
        HPEN frame = pen_of_colour(GetSysColor(COLOR_WINDOWFRAME));
        // The edges next to the scroll bars are the bars' own frame.
        if (window_style & WS_VSCROLL) line(device, frame, r.right - 1, r.top, r.right - 1, r.bottom);
        // These lines go over the ring already drawn, so they have to follow it.
        if (window_style & WS_HSCROLL) line(device, frame, r.left, r.bottom - 1, r.right, r.bottom - 1);
        DeleteObject(frame);
    }
    InflateRect(&r, -1, -1);
    if (fill != nullptr) FillRect(device, &r, fill);
}

// A capital letter supplies a default fill when no brush is given; a small letter without a brush
// leaves the inside untouched. A brush that is given is used for both.
void draw_3d_frame(HDC device, const RECT* rect, char style, HBRUSH brush) {
    if (device == nullptr || rect == nullptr) return;
    const UILOOK& look = ui_look();
    RECT r = *rect;
    HBRUSH fill = brush;
    switch (style) {
    case 'B':
    case 'b':
        ring(device, r, look.shadow_pen, look.highlight_pen);
        if (fill == nullptr && style == 'B') fill = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        InflateRect(&r, -1, -1);
        break;
    case 'W':
    case 'w':
        ring(device, r, look.highlight_pen, look.shadow_pen);
        if (fill == nullptr && style == 'W') fill = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        InflateRect(&r, -1, -1);
        break;
    case 'G':
    case 'g': {
        // Two rings of one size, shifted by a pixel, make the groove. For 0,0,10,10 the shadow
        // ring has its sides at x 0 and 8 and the highlight ring at x 1 and 9, so the fill of 2 to
        // 7 touches neither. The highlight is drawn last and wins where the rings cross.
        RECT shadow{r.left, r.top, r.right - 1, r.bottom - 1};
        RECT highlight{r.left + 1, r.top + 1, r.right, r.bottom};
        if (fill == nullptr && style == 'G') fill = look.face_brush;
        if (fill != nullptr) {
            RECT inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
            FillRect(device, &inside, fill);
        }
        ring(device, shadow, look.shadow_pen, look.shadow_pen);
        ring(device, highlight, look.highlight_pen, look.highlight_pen);
        return;
    }
    default:
        return;
    }
    if (fill != nullptr) FillRect(device, &r, fill);
}

void draw_3d_diamond(HDC device, const RECT* rect, HBRUSH fill) {
    if (device == nullptr || rect == nullptr) return;
    const UILOOK& look = ui_look();
    // The last pixel is right - 1 and bottom - 1. A square of 13 puts the centre at 6 with 6
    // pixels on either side; an even size cannot be symmetrical.
    const int cx = (rect->left + rect->right - 1) / 2, cy = (rect->top + rect->bottom - 1) / 2;
    const POINT left{rect->left, cy}, top{cx, rect->top}, right{rect->right - 1, cy},
        bottom{cx, rect->bottom - 1};
    if (fill != nullptr) {
        POINT points[4] = {left, top, right, bottom};
        HGDIOBJ old_brush = SelectObject(device, fill);
        // The null pen keeps Polygon from drawing an outline of its own; the edges follow as
        // separate lines in their own colours.
        HGDIOBJ old_pen = SelectObject(device, GetStockObject(NULL_PEN));
        Polygon(device, points, 4);
        SelectObject(device, old_pen);
        SelectObject(device, old_brush);
    }
    // The four outer lines start where the one before stopped, so the corner left out by LineTo is
    // drawn by the next and the outline closes. The dark shadow runs one pixel further in, along
    // the upper-left edge alone.
    line(device, look.shadow_pen, left.x, left.y, top.x, top.y);
    line(device, look.dark_shadow_pen, left.x + 1, left.y, top.x, top.y + 1);
    line(device, look.shadow_pen, top.x, top.y, right.x, right.y);
    line(device, look.highlight_pen, right.x, right.y, bottom.x, bottom.y);
    line(device, look.highlight_pen, bottom.x, bottom.y, left.x, left.y);
}

void draw_3d_text(HDC device, HFONT font, const RECT* rect, const char* text, UINT flags) {
    if (device == nullptr || rect == nullptr || text == nullptr) return;
    // DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE. DT_NOPREFIX prints an
    // ampersand as it stands, so a caller takes mnemonics out first, as the menu button does.
    UINT format = DT_NOPREFIX | DT_SINGLELINE;
    if (flags & TEXT3D_CENTRE) format |= DT_CENTER;
    if (flags & TEXT3D_RIGHT) format |= DT_RIGHT;
    if (flags & TEXT3D_VCENTRE) format |= DT_VCENTER;
    if (flags & TEXT3D_BOTTOM) format |= DT_BOTTOM;
    const UILOOK& look = ui_look();
    HGDIOBJ old_font = font != nullptr ? SelectObject(device, font) : nullptr;
    const int old_mode = SetBkMode(device, TRANSPARENT);
    const COLORREF old_colour = GetTextColor(device);
    // A negative disabled_text means there is no such colour, which leads to the half-tone branch
    // just as TEXT3D_PATTERN does.
    if (look.disabled_text >= 0 && !(flags & TEXT3D_PATTERN)) {
        RECT r = *rect;
        if (ui_look_flags & LOOK_NEW_SHELL) {
            // Embossed: the highlight one pixel down and right, the shadow on top.
            OffsetRect(&r, 1, 1);
            SetTextColor(device, look.highlight);
            DrawText(device, text, -1, &r, format);
            OffsetRect(&r, -1, -1);
            SetTextColor(device, look.shadow);
        } else {
            SetTextColor(device, static_cast<COLORREF>(look.disabled_text));
        }
        DrawText(device, text, -1, &r, format);
    } else {
        // The text in black on a white monochrome bitmap, the half-tone pattern OR-ed over it,
        // and what stays black copied onto the device.
        const int w = rect->right - rect->left, h = rect->bottom - rect->top;
        // An empty rectangle creates no DC and no bitmap, and nothing is drawn, but the device's
        // settings are still restored below.
        HDC memory = w > 0 && h > 0 ? CreateCompatibleDC(device) : nullptr;
        HBITMAP mono = memory != nullptr ? CreateBitmap(w, h, 1, 1, nullptr) : nullptr;
        if (mono != nullptr) {
            HGDIOBJ old_bitmap = SelectObject(memory, mono);
            // A new memory DC starts with the system font, so without a font of its own the call
            // takes over the one selected in the device.
            HGDIOBJ old_memory_font =
                SelectObject(memory, font != nullptr ? font : GetCurrentObject(device, OBJ_FONT));
            RECT local{0, 0, w, h};
            FillRect(memory, &local, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SetBkMode(memory, TRANSPARENT);
            SetTextColor(memory, RGB(0, 0, 0));
            DrawText(memory, text, -1, &local, format);
            HBITMAP pattern = grey_pattern();
            HBRUSH halftone = pattern != nullptr ? CreatePatternBrush(pattern) : nullptr;
            if (halftone != nullptr) {
                HGDIOBJ old_brush = SelectObject(memory, halftone);
                // On the monochrome bitmap a set pattern bit turns a black text pixel white, while
                // the white background stays white. Without the pattern this step is skipped and
                // the text stays solid.
                PatBlt(memory, 0, 0, w, h, 0x00FA0089); // destination OR pattern
                SelectObject(memory, old_brush);
                DeleteObject(halftone);
            }
            // SRCAND leaves the device's pixel unchanged under white, so the background shows
            // through around and between the text dots. Going from monochrome to colour, GDI takes
            // the device's text and background colours for the two bit values.
            BitBlt(device, rect->left, rect->top, w, h, memory, 0, 0, SRCAND);
            SelectObject(memory, old_memory_font);
            SelectObject(memory, old_bitmap);
            DeleteObject(mono);
        }
        if (memory != nullptr) DeleteDC(memory);
    }
    SetTextColor(device, old_colour);
    SetBkMode(device, old_mode);
    if (old_font != nullptr) SelectObject(device, old_font);
}

// Any depth above 0 adds one outer ring, not more. With start 1 and depth 1 a rectangle 0,0,20,20
// gets rings at 1,1,19,19 and 2,2,18,18. The inside is not filled.
void draw_3d_bevel(HDC device, const RECT* rect, int start, int depth, int pressed) {
    if (device == nullptr || rect == nullptr) return;
    const UILOOK& look = ui_look();
    RECT r = *rect;
    InflateRect(&r, -start, -start);
    if (depth > 0) {
        ring(device, r, pressed ? look.dark_shadow_pen : look.light_pen,
             pressed ? look.light_pen : look.dark_shadow_pen);
        InflateRect(&r, -1, -1);
    }
    ring(device, r, pressed ? look.shadow_pen : look.highlight_pen,
         pressed ? look.highlight_pen : look.shadow_pen);
}

void draw_3d_window_frame(HWND window) {
    HDC dc = GetWindowDC(window);
    if (dc == nullptr) return;
    RECT w;
    GetWindowRect(window, &w);
    RECT frame{0, 0, w.right - w.left, w.bottom - w.top};
    // The small letter with a null brush draws the ring alone; a fill would paint over the client
    // area, which this DC covers as well.
    draw_3d_frame(dc, &frame, 'b', nullptr);
    ReleaseDC(window, dc);
}
