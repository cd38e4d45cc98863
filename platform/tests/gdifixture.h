/*
 * Tests draw through the dc member and read the result back with GetPixel, as single colours, a
 * full copy, a count or a bounding box. The object owns the DC and bitmap and releases both when
 * it goes out of scope.
 */
#pragma once
// Shared by the drawing tests: a memory DC with a bitmap of its own, white at first.
#include <vector>

#include "platform/wingdi.h"
#include "platform/winuser.h"

struct CANVAS {
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    int w, h;
    CANVAS(int width, int height, bool mono = false) : w(width), h(height) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made compatible with the screen, since a new memory DC holds a monochrome bitmap and
        // would yield another.
        bmp = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bmp);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~CANVAS() {
        // Deselects the bitmap before its deletion, and any font, pen or brush a test left
        // selected.
        SelectObject(dc, old);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    // Row by row: pixel (x, y) is at index y * w + x.
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> v;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                v.push_back(GetPixel(dc, x, y));
        return v;
    }
    int count(COLORREF c, RECT r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += GetPixel(dc, x, y) == c;
        return n;
    }
    // The box of the pixels that are not white.
    RECT ink() const {
        // Starts inverted, so an all-white canvas returns {w, h, -1, -1}; one dark pixel at (3, 5)
        // gives {3, 5, 4, 6}.
        RECT r{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    void gradient() {
        // Pixel (10, 20) gets (40, 80, 60). Colours are distinct up to 64 by 64; beyond that red
        // and green wrap.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(dc, x, y, RGB(x * 4, y * 4, (x + y) * 2));
    }
};
