#include "editor/childwindow.h"

#include "core/box.h"
#include "editor/rebarhost.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "platform/wingdi.h"

CHILDWINDOW::CHILDWINDOW(HWND parent, int id, int32_t w, int32_t h, int vertical_ok)
    : vertical_allowed(vertical_ok), width(w), height(h) {
    HWND window =
        CreateWindowEx(0, window_class_name(WINDOWCLASS::NODC), "",
                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, w, h, parent,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    attach(window);
}

CHILDWINDOW::~CHILDWINDOW() {
    if (host != nullptr) host->remove_band(*this);
    HWND window = hwnd;
    detach();
    hwnd = nullptr;
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
}

void CHILDWINDOW::dock(REBARHOST& target, int position) {
    if (host != nullptr) return;
    host = &target;
    target.add_band(*this, position);
}

void CHILDWINDOW::pane_box(BOX& out) {
    RECT r{0, 0, 0, 0};
    if (hwnd != nullptr) {
        GetWindowRect(hwnd, &r);
        HWND parent = GetParent(hwnd);
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(parent, &a);
        ScreenToClient(parent, &b);
        r = RECT{a.x, a.y, b.x, b.y};
    }
    out = BOX::raw(r.left, r.top, r.right - 1, r.bottom - 1);
}

int32_t CHILDWINDOW::length() {
    return host != nullptr && host->vertical() ? height : width;
}

int32_t CHILDWINDOW::thickness() const {
    return host != nullptr && host->vertical() ? width : height;
}

void CHILDWINDOW::begin_drag() {
    if (host == nullptr || hwnd == nullptr) return;
    dragging = 1;
    drag_target = nullptr;
    SetCapture(hwnd);
    host->begin_drag(*this);
    restore_cursor = GetCursor();
}

void CHILDWINDOW::show(int show_command) {
    if (host != nullptr)
        host->show_band(*this, show_command != SW_HIDE);
    else if (hwnd != nullptr)
        ShowWindow(hwnd, show_command);
}

void CHILDWINDOW::paint(HDC device, const RECT& client) {
    FillRect(device, &client, ui_look().face_brush);
}

LRESULT CHILDWINDOW::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        paint(dc, r);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        if (dragging && host != nullptr) {
            POINT at;
            GetCursorPos(&at);
            HWND frame = GetParent(host->hwnd);
            POINT in_frame = at;
            ScreenToClient(frame, &in_frame);
            HWND under = ChildWindowFromPoint(frame, in_frame);
            REBARHOST* other = under != nullptr ? rebar_host_of(under) : nullptr;
            if (other == host) {
                drag_target = nullptr;
                SetCursor(restore_cursor);
                host->drag_move();
            } else if (other != nullptr && (!other->vertical() || vertical_allowed)) {
                drag_target = other->hwnd;
                SetCursor(LoadCursor(nullptr, IDC_HAND));
            } else {
                drag_target = nullptr;
                SetCursor(LoadCursor(nullptr, IDC_NO));
                host->drag_move();
            }
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (dragging) {
            REBARHOST* from = host;
            if (from != nullptr) from->end_drag();
            ReleaseCapture();
            dragging = 0;
            REBARHOST* target = drag_target != nullptr ? rebar_host_of(drag_target) : nullptr;
            drag_target = nullptr;
            if (target != nullptr && target != from && from != nullptr) {
                from->remove_band(*this);
                host = nullptr;
                dock(*target, -1);
            }
            return 0;
        }
        break;
    case WM_DESTROY:
        // The pane belongs to its window.
        if (host != nullptr) host->remove_band(*this);
        host = nullptr;
        detach();
        hwnd = nullptr;
        delete this;
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wparam, lparam);
}
