/*
 * Builds pad shapes in a one-bit bitmap and stamps them onto a device context in a chosen colour.
 * The shape routines reduce a pad to horizontal runs, which row() paints relative to the origin.
 * Later runs overwrite earlier ones, so a hole is cleared after the body around it is set.
 */
#include "view/padmask.h"

#include "output/dvc.h"

PADMASK::PADMASK(HDC screen, int32_t w, int32_t h) : width(w), height(h), origin_x(w / 2), origin_y(h / 2) {
    if (w < 0 || h < 0) return;
    target = CreateCompatibleDC(screen);
    if (target == nullptr) return;
    bitmap = CreateBitmap((w + 1 + 7) & ~7, h + 1, 1, 1, nullptr);
    if (bitmap == nullptr) return;
    previous_ = SelectObject(target, bitmap);
    PatBlt(target, 0, 0, (w + 1 + 7) & ~7, h + 1, WHITENESS);
}

PADMASK::~PADMASK() {
    // A bitmap still selected into a context cannot be deleted, so the old object goes back first.
    if (target != nullptr && previous_ != nullptr) SelectObject(target, previous_);
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (target != nullptr) DeleteDC(target);
}

void PADMASK::row(int32_t dy, int32_t left, int32_t right, bool set) {
    if (!ok() || right < left) return;
    PatBlt(target, origin_x + left, origin_y + dy, right - left + 1, 1, set ? BLACKNESS : WHITENESS);
}

void PADMASK::ellipse(int32_t rx, int32_t ry, bool set) {
    if (rx < 0 || ry < 0) return;
    if (rx == 0 && ry == 0) {
        if (set) row(0, 0, 0, true);
        return;
    }
    for (int32_t y = 0; y <= ry; ++y) {
        const int32_t x = ellipse_extent(rx, ry, y);
        if (x < 0) continue;
        row(-y, -x, x, set);
        if (y != 0) row(y, -x, x, set);
    }
}

void PADMASK::chamfered_box(int32_t half_w, int32_t half_h, int32_t cx, int32_t cy) {
    for (int64_t i = 0; i <= half_h; ++i) {
        int64_t half = half_w;
        // The cut grows linearly over the last cy rows: with half_w 20, half_h 10 and cx = cy = 4,
        // row 8 reaches 18 and row 10 reaches 16.
        if (cy > 0 && i > half_h - cy) half = half_w + static_cast<int64_t>(cx) * (half_h - i) / cy - cx;
        const auto x = static_cast<int32_t>(half);
        row(static_cast<int32_t>(i), -x, x, true);
        if (i != 0) row(static_cast<int32_t>(-i), -x, x, true);
    }
}

bool PADMASK::at(int32_t x, int32_t y) const {
    // Outside the bitmap GetPixel gives CLR_INVALID, whose low 24 bits are not zero, so such a
    // point counts as unset.
    return ok() && (GetPixel(target, x, y) & 0xFFFFFF) == 0;
}

void PADMASK::draw(HDC dc, int32_t x, int32_t y, COLORREF colour) const {
    if (!ok()) return;
    const int rop = GetROP2(dc);
    const int32_t left = x - origin_x, top = y - origin_y, w = width + 1, h = height + 1;
    const COLORREF old_text = GetTextColor(dc), old_back = GetBkColor(dc);
    if (rop != R2_MASKPEN && rop != R2_MERGEPEN && rop != R2_XORPEN) {
        // The pad's area first becomes black, so that the colour is ORed onto nothing.
        SetTextColor(dc, 0x000000);
        SetBkColor(dc, 0xFFFFFF);
        BitBlt(dc, left, top, w, h, target, 0, 0, SRCAND);
    }
    // Black mask bits take the text colour and white ones the background colour; ORing or XORing
    // black leaves the pixels around the pad unchanged.
    SetTextColor(dc, colour);
    SetBkColor(dc, 0x000000);
    const DWORD blit = rop == R2_MASKPEN ? SRCAND : rop == R2_XORPEN ? SRCINVERT : SRCPAINT;
    BitBlt(dc, left, top, w, h, target, 0, 0, blit);
    SetTextColor(dc, old_text);
    SetBkColor(dc, old_back);
}
