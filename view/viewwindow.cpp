#include "view/viewwindow.h"

#include "forms/window.h"

namespace {

constexpr const char* CLASS_NAME = "QuorView";

} // namespace

LRESULT view_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the device erases what it draws over
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case VIEW_INITIALISE:
        return 0;
    default:
        break;
    }
    WINDOW* object = WINDOW::of(window);
    if (object != nullptr && object->hwnd == window) return object->handle_message(message, wparam, lparam);
    return DefWindowProc(window, message, wparam, lparam);
}

const char* view_window_class() {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = view_window_proc;
        wc.cbWndExtra = static_cast<int>(2 * sizeof(LONG_PTR));
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = nullptr;
        wc.lpszClassName = CLASS_NAME;
        registered = RegisterClass(&wc) != 0;
    }
    return CLASS_NAME;
}
