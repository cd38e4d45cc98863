#pragma once
// A splitter bar: a thin child window that the user drags to change a signed size kept in the
// settings ("SizeBars", the value named by the splitter). While dragged it proposes a new size
// to its parent (message 0x535: wParam its identifier, lParam the size), which decides; the
// value is stored when the bar goes.
#include <cstdint>

#include "forms/window.h"

// The parent's answer is 1 when it took the size.
constexpr UINT SPLITTER_MOVED = 0x535;

class SIZEBAR : public WINDOW {
public:
    // orientation 1: the bar moves left and right; 0: up and down.
    SIZEBAR(HWND parent, int id, const char* setting, int32_t default_value, int orientation);
    ~SIZEBAR() override;

    // A bar 3 pixels thick from along - 1 to along + 2, across from..to (for a bar that moves
    // up and down, along is y and across x).
    void place(int32_t across_from, int32_t across_to, int32_t along, UINT flags);
    // The size proposed for a pointer at the client position along the moving axis.
    int32_t proposed(int32_t pointer_along) const;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    char setting[32] = {};
    int32_t orientation = 1;
    int32_t dragging = 0;
    POINT pressed{0, 0};
    int32_t value = 0;
};
