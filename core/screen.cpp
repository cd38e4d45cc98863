#include "core/screen.h"

#include <cctype>
#include <cstddef>

namespace {
int adjust(int c, int n) {
    int v = c + c * n / 100;
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// One axis of the clamp; true when it moved.
bool clamp_axis(LONG& lo, LONG& hi, LONG area_lo, LONG area_hi) {
    LONG size = hi - lo;
    if (size > area_hi - area_lo) {
        bool moved = lo != area_lo || hi != area_hi;
        lo = area_lo;
        hi = area_hi;
        return moved;
    }
    if (lo < area_lo) {
        lo = area_lo;
        hi = area_lo + size;
        return true;
    }
    if (hi > area_hi) {
        hi = area_hi;
        lo = area_hi - size;
        return true;
    }
    return false;
}
} // namespace

COLORREF colour_adjust_percent(COLORREF colour, int n) {
    return RGB(static_cast<BYTE>(adjust(GetRValue(colour), n)),
               static_cast<BYTE>(adjust(GetGValue(colour), n)),
               static_cast<BYTE>(adjust(GetBValue(colour), n)));
}

int rect_clamp_to_area(RECT* rect, const RECT& area) {
    bool x = clamp_axis(rect->left, rect->right, area.left, area.right);
    bool y = clamp_axis(rect->top, rect->bottom, area.top, area.bottom);
    return x || y ? 1 : 0;
}

void window_position_name(const char* name, char* out, size_t size) {
    size_t n = 0;
    for (const char* p = name ? name : ""; *p && n + 1 < size; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) out[n++] = *p;
    if (size) out[n] = '\0';
}
