#pragma once
// Painting without flicker: a memory device of the window's size that is copied onto the
// window's device in one piece when the object goes. Where no memory device can be made, the
// painting goes straight to the window's device.
#include <algorithm>

#include "platform/wingdi.h"
#include "platform/winuser.h"

class OFFSCREENDC {
public:
    OFFSCREENDC(HDC target, const RECT& client) : target_(target), client_(client) {
        dc_ = CreateCompatibleDC(target);
        if (dc_ == nullptr) return;
        bitmap_ =
            CreateCompatibleBitmap(target, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
        if (bitmap_ == nullptr) {
            DeleteDC(dc_);
            dc_ = nullptr;
            return;
        }
        old_ = SelectObject(dc_, bitmap_);
    }
    ~OFFSCREENDC() {
        if (dc_ == nullptr) return;
        BitBlt(target_, 0, 0, client_.right, client_.bottom, dc_, 0, 0, SRCCOPY);
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    OFFSCREENDC(const OFFSCREENDC&) = delete;
    OFFSCREENDC& operator=(const OFFSCREENDC&) = delete;
    // Where to paint.
    HDC device() const { return dc_ != nullptr ? dc_ : target_; }

private:
    HDC target_;
    RECT client_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// The answer to WM_PAINT of a window that paints its whole client area itself: paint(dc) with
// the window's paint device, when one could be had; the update region is validated either way.
template <class PAINT> LRESULT answer_paint(HWND window, PAINT&& paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc != nullptr) paint(dc);
    EndPaint(window, &ps);
    return 0;
}
