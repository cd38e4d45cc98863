/*
 * Draws group boxes itself, over what the system's button class has painted. The constructors set
 * the font and subclass the window, so that its messages come to handle_message, which lets the
 * system act first and then calls paint. The frame either has its title centred in the top edge or
 * is broken around another control, the heading. With CTL_3D set, all messages go to the base
 * class instead.
 */
#include "forms/groupbox.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/usermsg.h"
#include "forms/ctlparams.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"
#include "platform/winctl.h"

namespace {

// Needs at least one point. The offset lets the same points serve for the shadow and the highlight
// line, and the old pen is put back so that the caller's DC is unchanged.
void polyline(HDC dc, HPEN pen, const POINT* points, int n, int dx, int dy) {
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, points[0].x + dx, points[0].y + dy, nullptr);
    for (int i = 1; i < n; ++i)
        LineTo(dc, points[i].x + dx, points[i].y + dy);
    SelectObject(dc, old);
}

} // namespace

// Parameters may begin with the hexadecimal id of a heading control: "0x012C,Size" makes control
// 300 the heading and "Size" the title. Whatever stands before the first comma is dropped, and
// without a comma the whole rest is the title. If parse_caption gives null, the window keeps its
// text.
GROUPBOX::GROUPBOX(const CONTROLSPEC& spec) : DLGCONTROL(spec.window, nullptr) {
    const char* p = parse_caption(spec.params, 1);
    if (p != nullptr) {
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            const char* digits = p + 2;
            char* end = nullptr;
            const unsigned long heading_id = std::strtoul(digits, &end, 16);
            // strtoul would also accept leading spaces or a sign, so the first character is
            // checked separately: "0x-5" is refused.
            if (end == digits || !std::isxdigit(static_cast<unsigned char>(*digits))) {
                internal_error("Control ID expected in group box (0x%04X).\n",
                               static_cast<unsigned>(spec.id));
            } else if (spec.window != nullptr) {
                // The heading is a sibling in the same dialogue. It may come later in the
                // template, as the windows all exist before load_template wraps the first one.
                heading = GetDlgItem(GetParent(spec.window), static_cast<int>(heading_id));
                if (heading == nullptr)
                    internal_error("Control ID 0x%04X specified for group box 0x%04X not found.\n",
                                   static_cast<unsigned>(heading_id), static_cast<unsigned>(spec.id));
            }
            p = end != nullptr ? end : digits;
        }
        const char* comma = std::strchr(p, ',');
        const char* title = comma != nullptr ? comma + 1 : p;
        if (spec.window != nullptr) SetWindowText(spec.window, title);
    }
    if (spec.window != nullptr) {
        if (HFONT f = ui_control_font(2))
            SendMessage(spec.window, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
        subclass(spec.window);
    }
}

// Wraps an existing window: its text is left alone and there is no heading.
GROUPBOX::GROUPBOX(HWND window) : DLGCONTROL(window, nullptr) {
    if (window != nullptr) {
        if (HFONT f = ui_control_font(2)) SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
        subclass(window);
    }
}

void GROUPBOX::paint() {
    if (hwnd == nullptr || !IsWindowVisible(hwnd)) return;
    // GetDC and not BeginPaint, because the system's own paint has already validated the window by
    // the time this runs.
    HDC dc = GetDC(hwnd);
    if (dc == nullptr) return;
    RECT r;
    GetClientRect(hwnd, &r);
    const int w = r.right, h = r.bottom;
    HWND form = GetParent(hwnd);
    // The parent is asked for the background brush just as a system button asks, so the box
    // matches a form that colours its controls; without an answer the face colour is used.
    auto brush = reinterpret_cast<HBRUSH>(
        form != nullptr
            ? SendMessage(form, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd))
            : 0);
    if (brush == nullptr) brush = ui_look().face_brush;
    FillRect(dc, &r, brush);
    const UILOOK& look = ui_look();
    // Selected before the title is measured, since the extent depends on the font in the DC.
    HFONT f = ui_control_font(2) != nullptr ? ui_control_font(2) : font();
    HGDIOBJ old_font = SelectObject(dc, f);
    if (heading != nullptr && IsWindow(heading)) {
        RECT hr;
        GetWindowRect(heading, &hr);
        // Two points make up the rectangle, which is converted from screen to this window's
        // coordinates.
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&hr), 2);
        const int mid = (hr.top + hr.bottom) / 2;
        // Runs from the heading's left edge round the box to its right edge, leaving a gap where
        // the heading stands. The far sides are at w - 2 and h - 2 to leave room for the
        // highlight, drawn one pixel further: with w = 100 they fall on 98 and 99.
        const POINT line[6] = {{hr.left, mid}, {0, mid},     {0, h - 2},
                               {w - 2, h - 2}, {w - 2, mid}, {hr.right, mid}};
        polyline(dc, look.shadow_pen, line, 6, 0, 0);
        polyline(dc, look.highlight_pen, line, 6, 1, 1);
    } else {
        char title[256] = {};
        GetWindowText(hwnd, title, sizeof title);
        // An untitled box is measured with "X", so that its top edge lies at half a text line just
        // like that of a titled one.
        const std::string shown = title[0] != '\0' ? without_mnemonics(title) : std::string("X");
        SIZE extent{0, 0};
        GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
        RECT frame{0, extent.cy / 2, w, h};
        draw_3d_frame(dc, &frame, 'g', nullptr);
        if (title[0] != '\0') {
            // Centred with two pixels to spare on each side: w = 200 and a text 60 wide give 68 to
            // 132. The width was measured without the mnemonic marks, which are not drawn as
            // characters.
            RECT t{(w - extent.cx) / 2 - 2, 0, (w + extent.cx) / 2 + 2, extent.cy};
            if (IsWindowEnabled(hwnd)) {
                SetBkMode(dc, OPAQUE);
                SetBkColor(dc, look.face);
                SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
                DrawText(dc, title, -1, &t, DT_CENTER | DT_SINGLELINE);
            } else {
                // Clears the piece of frame behind the title before the disabled text is drawn.
                FillRect(dc, &t, look.face_brush);
                draw_3d_text(dc, f, &t, without_mnemonics(title).c_str(), TEXT3D_CENTRE);
            }
        }
    }
    SelectObject(dc, old_font);
    ReleaseDC(hwnd, dc);
}

LRESULT GROUPBOX::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (flags & CTL_3D) return DLGCONTROL::handle_message(window, message, wparam, lparam);
    switch (message) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ENABLE:
    // The system's button can redraw itself on WM_ENABLE and BM_SETSTATE without a WM_PAINT, so
    // the frame is drawn again after these too.
    case BM_SETSTATE: {
        // The system's paint first: it shapes the window to its frame, so that the controls
        // inside show through.
        const LRESULT r = default_proc(message, wparam, lparam);
        paint();
        return r;
    }
    case WM_SIZE:
    case WM_SETTEXT: {
        // The default handling must come first, as it stores the new text that paint reads back.
        // No erase is asked for, since paint fills the whole client area.
        const LRESULT r = default_proc(message, wparam, lparam);
        InvalidateRect(window, nullptr, FALSE);
        return r;
    }
    default:
        return DLGCONTROL::handle_message(window, message, wparam, lparam);
    }
}

DLGCONTROL* make_group_box(const CONTROLSPEC& spec) {
    return new GROUPBOX(spec);
}

DLGCONTROL* wrap_group_box(HWND window) {
    return new GROUPBOX(window);
}
