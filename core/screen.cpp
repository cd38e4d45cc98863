/*
 * Does the colour and rectangle arithmetic for windows, then applies it to live windows, child
 * lookups and text drawing. A window position travels from save_window_position through a filtered
 * name into the settings as little-endian bytes; restore_window_position reads it back and clamps
 * it to the current work area before applying it, so a changed screen size cannot strand the
 * window. Path shortening measures each candidate through measure_text, which picks its font with
 * font_for. No state is kept between calls, and a device context obtained here is released by the
 * same function.
 */
#include "core/screen.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "core/registry.h"
#include "platform/lefield.h"

namespace {
int adjust(int c, int n) {
    // The division truncates toward zero, so small components may not move: 3 with n = 20 gives 3
    // + 60 / 100 = 3, while 200 with n = -30 gives 200 - 60 = 140. A component of 0 stays 0 for
    // every n.
    int v = c + c * n / 100;
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// One axis of the clamp; true when it moved.
bool clamp_axis(LONG& lo, LONG& hi, LONG area_lo, LONG area_hi) {
    LONG size = hi - lo;
    // Oversized spans must be handled first: the branches below keep the size, so they would push
    // the opposite side out of the area. With an area of 0 to 1000, -50 to 150 becomes 0 to 200,
    // but -50 to 1150 becomes 0 to 1000.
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
    // Both axes are clamped before the results are combined; calling clamp_axis inside the ||
    // would skip the vertical one whenever the horizontal one had moved.
    bool x = clamp_axis(rect->left, rect->right, area.left, area.right);
    bool y = clamp_axis(rect->top, rect->bottom, area.top, area.bottom);
    return x || y ? 1 : 0;
}

void window_position_name(const char* name, char* out, size_t size) {
    size_t n = 0;
    // The n + 1 test reserves room for the NUL and also stops at once when size is 0. "Main
    // Window-2" becomes "MainWindow2", so names that differ only in spaces or punctuation share
    // one saved position.
    for (const char* p = name ? name : ""; *p && n + 1 < size; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) out[n++] = *p;
    if (size) out[n] = '\0';
}

namespace {
RECT work_area() {
    // Preset to the whole screen because the result of the next call is ignored; if it fails, this
    // rectangle is the answer.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

struct CHILDSEARCH {
    int id;
    const char* class_name;
    HWND found;
};

// Enumeration callback: TRUE means go on, FALSE stops at the first match, which is left in the
// CHILDSEARCH behind data.
BOOL match_child(HWND child, LPARAM data) {
    auto* s = reinterpret_cast<CHILDSEARCH*>(data);
    if (s->id && GetDlgCtrlID(child) != s->id) return TRUE;
    if (s->class_name) {
        char name[256];
        GetClassName(child, name, sizeof name);
        if (strcasecmp(name, s->class_name) != 0) return TRUE;
    }
    s->found = child;
    return FALSE;
}

HFONT font_for(HFONT font, HWND window) {
    // WM_GETFONT answers null for a window that uses the system font, hence the second fallback
    // below. The result is borrowed in every case, so callers must not delete it.
    if (!font && window) font = reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}
} // namespace

int display_colour_bits(HDC device) {
    HDC dc = device ? device : GetDC(nullptr);
    int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    // Only the context obtained here is released; one passed in remains the caller's.
    if (!device) ReleaseDC(nullptr, dc);
    return bits;
}

void window_centre_position(HWND window, HWND over, int* x, int* y) {
    RECT w{}, o{};
    GetWindowRect(window, &w);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (over)
        GetWindowRect(over, &o);
    else
        o = RECT{0, 0, sw, sh};
    int width = w.right - w.left, height = w.bottom - w.top;
    int cx = o.left + ((o.right - o.left) - width) / 2;
    int cy = o.top + ((o.bottom - o.top) - height) / 2;
    // The lower bound is applied last so that it wins for a window larger than the screen. On a
    // screen 1000 wide, a window of 1200 gives -100, then min(-100, -201) = -201, then 0, which
    // keeps the top-left corner visible.
    cx = std::min(cx, sw - width - 1);
    cy = std::min(cy, sh - height - 1);
    *x = std::max(cx, 0);
    *y = std::max(cy, 0);
}

int rect_clamp_to_work_area(RECT* rect) {
    return rect_clamp_to_area(rect, work_area());
}

int save_window_position(HWND window, const char* name) {
    RECT r;
    if (IsIconic(window) || !GetWindowRect(window, &r)) return 0;
    char value[256];
    window_position_name(name, value, sizeof value);
    // Written byte by byte in a fixed order, so the stored value does not depend on the layout of
    // RECT; restore_window_position must read the same offsets.
    unsigned char bytes[16];
    put_le32(bytes, r.left);
    put_le32(bytes + 4, r.top);
    put_le32(bytes + 8, r.right);
    put_le32(bytes + 12, r.bottom);
    return settings_set_binary("Window Positions", value, bytes, 16);
}

int restore_window_position(HWND window, const char* name) {
    char value[256];
    window_position_name(name, value, sizeof value);
    unsigned char bytes[44];
    // The buffer fits the longer of the two accepted records, and the returned length tells them
    // apart. Any other length falls through to 0 and leaves the window where it is.
    int32_t n = settings_get_binary("Window Positions", value, bytes, sizeof bytes);
    if (n == 16) {
        RECT r{get_le32(bytes), get_le32(bytes + 4), get_le32(bytes + 8), get_le32(bytes + 12)};
        // Empty or inverted rectangles are refused before the clamp, which computes with right -
        // left and bottom - top and expects them not to be negative.
        if (r.right <= r.left || r.bottom <= r.top) return 0;
        rect_clamp_to_work_area(&r);
        return SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            SWP_NOACTIVATE | SWP_NOZORDER)
                   ? 1
                   : 0;
    }
    if (n == 44 && get_le32(bytes) == 44) {
        // The system's placement record, field by field.
        WINDOWPLACEMENT wp{};
        wp.length = 44;
        wp.flags = static_cast<UINT>(get_le32(bytes + 4));
        wp.showCmd = static_cast<UINT>(get_le32(bytes + 8));
        wp.ptMinPosition = POINT{get_le32(bytes + 12), get_le32(bytes + 16)};
        wp.ptMaxPosition = POINT{get_le32(bytes + 20), get_le32(bytes + 24)};
        wp.rcNormalPosition =
            RECT{get_le32(bytes + 28), get_le32(bytes + 32), get_le32(bytes + 36), get_le32(bytes + 40)};
        // Only the normal rectangle is clamped; the minimised and maximised points, the flags and
        // the show command are applied as stored.
        rect_clamp_to_work_area(&wp.rcNormalPosition);
        return SetWindowPlacement(window, &wp) ? 1 : 0;
    }
    return 0;
}

void child_window_rect(HWND window, HWND child, RECT* out) {
    GetWindowRect(child, out);
    // A null source window means screen coordinates. The RECT is converted as two points, left/top
    // and right/bottom, hence the count of 2.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(out), 2);
}

HWND find_child_window(HWND parent, int id, const char* class_name) {
    // An empty class name counts as none. With id 0 as well, no filter is left and the first
    // descendant enumerated is returned.
    CHILDSEARCH s{id, class_name && *class_name ? class_name : nullptr, nullptr};
    EnumChildWindows(parent, match_child, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND find_parent_window(HWND window, DWORD required, DWORD excluded) {
    // The walk starts at the parent, so the window itself is never the answer, even when its own
    // style fits.
    for (HWND w = window ? GetParent(window) : nullptr; w; w = GetParent(w)) {
        auto style = static_cast<DWORD>(GetWindowLong(w, GWL_STYLE));
        if ((style & required) == required && !(style & excluded)) return w;
    }
    return nullptr;
}

SIZE measure_text(const char* text, HFONT font, HWND window, int leading) {
    if (!text) text = "ABCpq^";
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font_for(font, window));
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only computes the rectangle and draws nothing. DT_NOPREFIX makes "&" count as an
    // ordinary character instead of an underline mark.
    UINT format = DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX | (std::strchr(text, '\n') ? 0 : DT_SINGLELINE) |
                  (leading ? DT_EXTERNALLEADING : 0);
    DrawText(dc, text, -1, &r, format);
    // The previous font goes back in before the context is released, so the measured font is not
    // left selected.
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void draw_text_aligned(HDC device, const RECT* rect, int alignment, const char* text, int length,
                       HBRUSH brush) {
    if (!text) text = "";
    if (length < 0) length = static_cast<int>(std::strlen(text));
    SIZE size{0, 0};
    GetTextExtentPoint32(device, text, length, &size);
    int x = rect->left + 2;
    if (alignment == 1)
        x = rect->left + ((rect->right - rect->left) - size.cx) / 2;
    else if (alignment == 2)
        x = rect->right - 2 - size.cx;
    // Applied after the alignment, so text that is too wide keeps its beginning and is clipped at
    // the right. In a rectangle from 0 to 50, centred text 80 wide would start at -15 and starts
    // at 2 instead.
    x = std::max(x, static_cast<int>(rect->left) + 2);
    int y = rect->top + ((rect->bottom - rect->top) - size.cy) / 2;
    if (brush) {
        // The brush paints full-height strips left and right of the text's column, not the column
        // itself. The std::min keeps the right strip from starting beyond the rectangle when the
        // text overflows it.
        RECT left{rect->left, rect->top, x, rect->bottom};
        RECT right{std::min(static_cast<LONG>(x + size.cx), rect->right), rect->top, rect->right,
                   rect->bottom};
        if (left.right > left.left) FillRect(device, &left, brush);
        if (right.right > right.left) FillRect(device, &right, brush);
    }
    ExtTextOut(device, x, y, ETO_CLIPPED, rect, text, static_cast<UINT>(length), nullptr);
}

// The caller owns the font and must delete it. As CreateFont defines it, a negative height is the
// character height and a positive one the cell height.
HFONT create_font(const char* face, int height, int bold, int charset) {
    return CreateFont(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, static_cast<DWORD>(charset), 0, 0,
                      0, 0, face);
}

void fill_rect_colour(HDC device, const RECT* rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(device, rect, brush);
    DeleteObject(brush);
}

int fit_path_text(HWND window, char* out, size_t size, const char* path, int width, int from_right) {
    // Works on a copy, so out may be the same buffer as path.
    std::string text = path ? path : "";
    auto fits = [&](const std::string& t) { return measure_text(t.c_str(), nullptr, window, 0).cx <= width; };
    // The folder names: spans between separators, not the file name.
    std::vector<std::pair<size_t, size_t>> folders;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '/' || text[i] == '\\') {
            // The length test drops the empty spans of a leading or doubled separator. The file
            // name has no separator after it and is therefore never recorded, while a drive such
            // as "C:" is recorded like a folder.
            if (i > start) folders.emplace_back(start, i - start);
            start = i + 1;
        }
    if (from_right) std::reverse(folders.begin(), folders.end());
    std::vector<bool> dotted(folders.size(), false);
    auto build = [&] {
        std::string t;
        size_t pos = 0;
        std::vector<std::pair<size_t, size_t>> order = folders;
        std::vector<size_t> idx(order.size());
        for (size_t i = 0; i < idx.size(); ++i)
            idx[i] = i;
        // The folders may be in reversed order for from_right, but the text has to be rebuilt from
        // left to right, so indices are sorted by position. dotted stays indexed by the order in
        // folders.
        std::sort(idx.begin(), idx.end(),
                  [&](size_t a, size_t b) { return order[a].first < order[b].first; });
        for (size_t k : idx) {
            t += text.substr(pos, order[k].first - pos);
            t += dotted[k] ? std::string("...") : text.substr(order[k].first, order[k].second);
            pos = order[k].first + order[k].second;
        }
        return t + text.substr(pos);
    };
    std::string t = text;
    bool ok = fits(t);
    for (size_t k = 0; !ok && k < folders.size(); ++k) {
        // Short names gain little or nothing from three dots. "C:\Work\Boards\a.brd" can only
        // become "C:\Work\...\a.brd", since "C:" and "Work" have at most 4 characters.
        if (folders[k].second <= 4) continue;
        dotted[k] = true;
        t = build();
        ok = fits(t);
    }
    std::snprintf(out, size, "%s", ok ? t.c_str() : text.c_str());
    return ok ? 1 : 0;
}
