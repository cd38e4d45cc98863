#include "forms/window.h"

#include "core/box.h"

WINDOW::~WINDOW() {
    detach();
}

LRESULT WINDOW::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    if (saved_proc != nullptr) return CallWindowProc(saved_proc, hwnd, message, wparam, lparam);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

void WINDOW::invalidate() {
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, TRUE);
}

void WINDOW::update() {
    if (hwnd != nullptr) UpdateWindow(hwnd);
}

void WINDOW::set_focus() {
    if (hwnd != nullptr) SetFocus(hwnd);
}

void WINDOW::set_position(int x, int y, int width, int height, int repaint) {
    if (hwnd != nullptr) MoveWindow(hwnd, x, y, width, height, repaint);
}

void WINDOW::set_text(const char* text) {
    if (hwnd != nullptr) SetWindowText(hwnd, text != nullptr ? text : "");
}

int WINDOW::id() {
    return hwnd != nullptr ? GetDlgCtrlID(hwnd) : 0;
}

const char* WINDOW::help_name() {
    return help_context;
}

void WINDOW::client_box(BOX& out) const {
    RECT r{0, 0, 0, 0};
    if (hwnd == nullptr || !GetClientRect(hwnd, &r)) {
        out = BOX::empty();
        return;
    }
    out = BOX::raw(r.left, r.top, r.right - 1, r.bottom - 1);
}

void WINDOW::window_size(int& width, int& height) const {
    RECT r{0, 0, 0, 0};
    if (hwnd != nullptr) GetWindowRect(hwnd, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
}

WINDOW* WINDOW::of(HWND window) {
    return window != nullptr ? reinterpret_cast<WINDOW*>(GetWindowLongPtr(window, 0)) : nullptr;
}

void WINDOW::attach(HWND window) {
    hwnd = window;
    if (window != nullptr) SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(this));
}

void WINDOW::detach() {
    if (hwnd != nullptr && IsWindow(hwnd) && of(hwnd) == this) SetWindowLongPtr(hwnd, 0, 0);
}
