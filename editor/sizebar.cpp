/*
 * Draws a thin bar and turns mouse drags on it into size proposals for the parent window. The
 * constructor loads the size from the settings and the destructor writes it back, so value must
 * hold the accepted size by then. While a drag lasts, mouse moves post SPLITTER_MOVED, but the bar
 * itself neither moves nor changes value; place moves it when called.
 */
#include "editor/sizebar.h"

#include "core/registry.h"
#include "core/strfuncs.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "platform/wingdi.h"

namespace {

constexpr const char* SIZEBARS_KEY = "SizeBars";
constexpr int THICKNESS = 3;

} // namespace

SIZEBAR::SIZEBAR(HWND parent, int id, const char* name, int32_t default_value, int moves_sideways)
    : orientation(moves_sideways ? 1 : 0), value(default_value) {
    str_copy_limited(setting, name, sizeof setting - 1);
    uint32_t stored = 0;
    // Without a stored number the default stays. The cast brings back the sign, so 0xFFFFFF38 is
    // read as -200.
    if (settings_get_dword(SIZEBARS_KEY, setting, &stored) == 1) value = static_cast<int32_t>(stored);
    HWND window = CreateWindowEx(0, window_class_name(WINDOWCLASS::NODC), "",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, THICKNESS, THICKNESS, parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    attach(window);
}

SIZEBAR::~SIZEBAR() {
    settings_set_int(SIZEBARS_KEY, setting, value);
    // The handle is kept here because hwnd is cleared first; IsWindow covers a parent that has
    // already destroyed its children.
    HWND window = hwnd;
    detach();
    hwnd = nullptr;
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
}

void SIZEBAR::place(int32_t across_from, int32_t across_to, int32_t along, UINT flags) {
    if (orientation == 1)
        set_position(along - 1, across_from, THICKNESS, across_to - across_from + 1, flags);
    else
        set_position(across_from, along - 1, across_to - across_from + 1, THICKNESS, flags);
}

int32_t SIZEBAR::proposed(int32_t pointer_along) const {
    // The pointer is relative to the bar, so value and position have to change together. With
    // value 200, a pointer at 1 (the middle pixel) proposes 200 and one at 6 proposes 205.
    return pointer_along + value - THICKNESS / 2;
}

LRESULT SIZEBAR::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(wparam), &r, ui_look().face_brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        FillRect(dc, &r, ui_look().face_brush);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_SETCURSOR:
        SetCursor(LoadCursor(nullptr, orientation == 1 ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
    case WM_LBUTTONDOWN:
        // Capture keeps the moves coming once the pointer leaves the bar; coordinates may then be
        // negative.
        SetCapture(window);
        dragging = 1;
        pressed = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        return 0;
    case WM_MOUSEMOVE:
        if (dragging) {
            const int32_t along = orientation == 1 ? GET_X_LPARAM(lparam) : GET_Y_LPARAM(lparam);
            PostMessage(GetParent(window), SPLITTER_MOVED, static_cast<WPARAM>(id()),
                        static_cast<LPARAM>(proposed(along)));
        }
        return 0;
    case WM_LBUTTONUP:
        if (dragging) {
            dragging = 0;
            ReleaseCapture();
        }
        return 0;
    default:
        return DefWindowProc(window, message, wparam, lparam);
    }
}
