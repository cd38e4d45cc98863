#include "forms/window.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "core/box.h"
#include "core/screen.h"
#include "forms/windowclasses.h"

namespace {

HDWP deferred_batch = nullptr;

// SetWindowPos, or DeferWindowPos while a batch is open.
void place(HWND window, int x, int y, int width, int height, UINT flags) {
    if (window == nullptr) return;
    flags |= SWP_NOZORDER | SWP_NOACTIVATE;
    if (deferred_batch != nullptr) {
        HDWP next = DeferWindowPos(deferred_batch, window, nullptr, x, y, width, height, flags);
        if (next != nullptr) {
            deferred_batch = next;
            return;
        }
        // The batch failed: it is gone, so the move is made at once.
        deferred_batch = nullptr;
    }
    SetWindowPos(window, nullptr, x, y, width, height, flags);
}

} // namespace

WINDOW::~WINDOW() {
    unsubclass();
    detach();
}

LRESULT WINDOW::handle_message(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
    return default_proc(message, wparam, lparam);
}

void WINDOW::invalidate(const RECT* rectangle, BOOL erase) {
    if (hwnd != nullptr) InvalidateRect(hwnd, rectangle, erase);
}

void WINDOW::update() {
    if (hwnd != nullptr) UpdateWindow(hwnd);
}

void WINDOW::set_focus() {
    if (hwnd != nullptr) SetFocus(hwnd);
}

void WINDOW::set_position(int x, int y, int width, int height, UINT flags) {
    place(hwnd, x, y, width, height, flags);
}

void WINDOW::set_text(const char* text) {
    if (hwnd != nullptr) SetWindowText(hwnd, text != nullptr ? text : "");
}

int WINDOW::id() {
    return hwnd != nullptr ? GetDlgCtrlID(hwnd) : 0;
}

bool WINDOW::ask_parent_help_name(char (&out)[100]) {
    out[0] = '\0';
    HWND parent = hwnd != nullptr ? GetParent(hwnd) : nullptr;
    if (parent == nullptr) return false;
    HELPNAMEREQUEST request{this, {}};
    if (SendMessage(parent, HELPNAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request)) == 0) return false;
    request.name[sizeof request.name - 1] = '\0';
    std::snprintf(out, sizeof out, "%s", request.name);
    return out[0] != '\0';
}

const char* WINDOW::query_help_name() {
    if (!help_built_) {
        char answer[100];
        make_help_name(ask_parent_help_name(answer) ? answer : nullptr);
    }
    return help_context_.c_str();
}

const char* WINDOW::make_help_name(const char* answered) {
    std::string name;
    HWND parent = hwnd != nullptr ? GetParent(hwnd) : nullptr;
    WINDOW* parent_object = from_window(parent);
    // Marked built first: a parent that asks its children in turn cannot loop back here.
    help_built_ = true;
    if (parent_object != nullptr && parent_object != this) {
        name = parent_object->query_help_name();
        name += '_';
    }
    if (answered != nullptr && answered[0] != '\0') {
        std::string own(answered);
        if (own.size() > 32) own.resize(32);
        for (char& c : own)
            if (c == ' ') c = '-';
        name += own;
    } else {
        char number[16];
        std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(id()) & 0xFFFF);
        name += number;
    }
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    help_context_ = name;
    return help_context_.c_str();
}

int WINDOW::group_index() {
    return 0;
}

void WINDOW::hook(LPARAM) {}

void WINDOW::set_textf(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    set_text(text);
}

void WINDOW::move(int x, int y) {
    place(hwnd, x, y, 0, 0, SWP_NOSIZE);
}

void WINDOW::resize(int width, int height) {
    place(hwnd, 0, 0, width, height, SWP_NOMOVE);
}

void WINDOW::client_box(BOX& out) const {
    RECT r{0, 0, 0, 0};
    if (hwnd == nullptr || !GetClientRect(hwnd, &r)) {
        out = BOX::empty();
        return;
    }
    out = BOX::raw(r.left, r.top, r.right - 1, r.bottom - 1);
}

void WINDOW::window_box(BOX& out) const {
    RECT r{0, 0, 0, 0};
    if (hwnd == nullptr || !GetWindowRect(hwnd, &r)) {
        out = BOX::empty();
        return;
    }
    out = BOX::raw(r.left, r.top, r.right - 1, r.bottom - 1);
}

void WINDOW::client_size(int& width, int& height) const {
    RECT r{0, 0, 0, 0};
    if (hwnd != nullptr) GetClientRect(hwnd, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
}

void WINDOW::window_size(int& width, int& height) const {
    RECT r{0, 0, 0, 0};
    if (hwnd != nullptr) GetWindowRect(hwnd, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
}

void WINDOW::centre_over(HWND other) {
    if (hwnd == nullptr) return;
    int x = 0, y = 0;
    window_centre_position(hwnd, other, &x, &y);
    // A child's position is in its parent's client coordinates.
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) {
        POINT p{x, y};
        ScreenToClient(GetParent(hwnd), &p);
        x = p.x;
        y = p.y;
    }
    move(x, y);
}

void WINDOW::keep_on_screen() {
    RECT r;
    if (hwnd == nullptr || !GetWindowRect(hwnd, &r)) return;
    if (rect_clamp_to_work_area(&r)) move(r.left, r.top);
}

int WINDOW::subclass(HWND window, WINDOW* owner) {
    if (saved_proc != nullptr || !IsWindow(window)) return 0;
    // A second object on the same window would keep hookcallback as the old procedure and
    // call itself for ever.
    if (GetProp(window, window_object_property()) != nullptr) return 0;
    WINDOW* target = owner != nullptr ? owner : this;
    if (!SetProp(window, window_object_property(), target)) return 0;
    auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
    if (old == nullptr) {
        RemoveProp(window, window_object_property());
        return 0;
    }
    hwnd = window;
    saved_proc = old;
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hookcallback));
    return 1;
}

void WINDOW::unsubclass() {
    if (saved_proc == nullptr) return;
    if (hwnd != nullptr && IsWindow(hwnd)) {
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved_proc));
        RemoveProp(hwnd, window_object_property());
    }
    saved_proc = nullptr;
}

LRESULT WINDOW::default_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (saved_proc != nullptr) return CallWindowProc(saved_proc, hwnd, message, wparam, lparam);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

WINDOW* WINDOW::from_window(HWND window) {
    if (window == nullptr || !IsWindow(window)) return nullptr;
    if (HANDLE p = GetProp(window, window_object_property())) return static_cast<WINDOW*>(p);
    // Only the program's own classes keep an object in their first window long: the extra
    // bytes of any other class are that class's own.
    return is_framework_window(window) ? of(window) : nullptr;
}

WINDOW* WINDOW::of(HWND window) {
    return window != nullptr ? reinterpret_cast<WINDOW*>(GetWindowLongPtr(window, 0)) : nullptr;
}

void WINDOW::attach(HWND window) {
    hwnd = window;
    if (window != nullptr) SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(this));
}

void WINDOW::detach() {
    if (hwnd != nullptr && saved_proc == nullptr && IsWindow(hwnd) && is_framework_window(hwnd) &&
        of(hwnd) == this)
        SetWindowLongPtr(hwnd, 0, 0);
}

int deferred_positions_begin(int count) {
    if (deferred_batch == nullptr) deferred_batch = BeginDeferWindowPos(count > 0 ? count : 1);
    return deferred_batch != nullptr;
}

int deferred_positions_end() {
    HDWP batch = deferred_batch;
    deferred_batch = nullptr;
    return batch != nullptr && EndDeferWindowPos(batch);
}

bool deferred_positions_open() {
    return deferred_batch != nullptr;
}

void fill_box_inclusive(HDC device, const BOX& box, HBRUSH brush) {
    RECT r{box.x1, box.y1, box.x2 + 1, box.y2 + 1};
    FillRect(device, &r, brush);
}
