/*
 * Registers four window classes from one table and supplies the procedures that pass window
 * messages on to WINDOW objects. Registration fills class_names, which window_class_name later
 * reads by enum value, registering first with a default word if nobody has. wincallback gets its
 * object from WINDOW::of and hookcallback from the window property keyed by object_atom; both fall
 * back to DefWindowProc when that gives null. ttcallback needs no object and paints from the
 * window's own text. The registration state is shared file-level data without a lock.
 */
#include "forms/windowclasses.h"

#include <cstdio>
#include <string>

#include "core/strtable.h"
#include "forms/toolkit.h"
#include "forms/window.h"
#include "platform/wingdi.h"

namespace {

constexpr const char* OBJECT_PROPERTY = "XJ_THISPTR";

ATOM object_atom = 0;
bool registered = false;
std::string class_names[4];

struct CLASSROW {
    const char* pattern;
    UINT style;
    WNDPROC proc;
    bool object; // keeps an object in window long 0
};
// Rows stand in the order of WINDOWCLASS, because window_class_name uses the enum value as an
// index: OWNDC is 2 and picks "XJ_%s_OwnDC". Reordering one without the other hands out the wrong
// class.
const CLASSROW class_rows[4] = {
    {"XJ_%s_NoDC", CS_HREDRAW | CS_VREDRAW, wincallback, true},
    {"XJ_%s_DClkNoDC", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, wincallback, true},
    {"XJ_%s_OwnDC", CS_OWNDC | CS_HREDRAW | CS_VREDRAW, wincallback, true},
    {"XJ_%s_TOOLTIP", CS_SAVEBITS, ttcallback, false},
};

} // namespace

int register_window_classes(const char* class_word) {
    if (registered) return 1;
    object_atom = GlobalAddAtom(OBJECT_PROPERTY);
    HMODULE resources = strtable_module();
    HICON icon = resources != nullptr ? LoadIcon(resources, "APPICON") : nullptr;
    bool all = object_atom != 0;
    for (int i = 0; i < 4; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, class_rows[i].pattern, class_word != nullptr ? class_word : "QUOR");
        // Copied to static storage because name ends with each pass, while window_class_name
        // returns pointers into these strings.
        class_names[i] = name;
        WNDCLASS wc{};
        wc.style = class_rows[i].style;
        wc.lpfnWndProc = class_rows[i].proc;
        // Windows zeroes the extra bytes of a new window, so the long reads as null until an
        // object is stored.
        wc.cbWndExtra = class_rows[i].object ? static_cast<int>(sizeof(LONG_PTR)) : 0;
        if (class_rows[i].object) {
            wc.hIcon = icon;
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        }
        wc.lpszClassName = class_names[i].c_str();
        // RegisterClass stands left of && so that it still runs after an earlier failure; swapped,
        // one failed row would skip the rows after it.
        all = RegisterClass(&wc) != 0 && all;
    }
    registered = true;
    return all ? 1 : 0;
}

void unregister_window_classes() {
    if (!registered) return;
    for (const std::string& name : class_names)
        UnregisterClass(name.c_str(), nullptr);
    if (object_atom != 0) GlobalDeleteAtom(object_atom);
    object_atom = 0;
    registered = false;
}

const char* window_class_name(WINDOWCLASS kind) {
    if (!registered) register_window_classes("QUOR");
    return class_names[static_cast<int>(kind)].c_str();
}

LPCSTR window_object_property() {
    return object_atom != 0 ? MAKEINTATOM(object_atom) : OBJECT_PROPERTY;
}

// The size test comes on top of the procedure test because reading window long 0 is valid only if
// the class reserved room for it.
bool is_framework_window(HWND window) {
    return window != nullptr &&
           GetClassLongPtr(window, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(&wincallback) &&
           GetClassLongPtr(window, GCL_CBWNDEXTRA) >= sizeof(LONG_PTR);
}

LRESULT wincallback(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    WINDOW* object = WINDOW::of(window);
    if (object != nullptr) return object->handle_message(window, message, wparam, lparam);
    return DefWindowProc(window, message, wparam, lparam);
}

LRESULT hookcallback(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* object = static_cast<WINDOW*>(GetProp(window, window_object_property()));
    if (object != nullptr) return object->handle_message(window, message, wparam, lparam);
    return DefWindowProc(window, message, wparam, lparam);
}

LRESULT ttcallback(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Reports the background as erased, since WM_PAINT fills the whole client area itself; a
        // separate erase could flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
        FillRect(dc, &r, background);
        DeleteObject(background);
        char text[200] = {};
        GetWindowText(window, text, sizeof text);
        HFONT font = ui_control_font(0);
        HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The dc gets its earlier font back before EndPaint gives the dc up.
        SelectObject(dc, old);
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProc(window, message, wparam, lparam);
    }
}
