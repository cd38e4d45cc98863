/*
 * Draws the progress of a long operation as a two-coloured bar with a percentage centred over it.
 * Messages change the range, position and format and then only invalidate the window; the next
 * WM_PAINT draws from those fields. set_format checks a format before storing it, so that painting
 * can hand it to snprintf with one int. While the maximum is not above the minimum, no text is
 * drawn and the whole bar has the remaining colour.
 */
#include "forms/activitybar.h"

#include <algorithm>
#include <cstdio>

#include "core/printfsig.h"
#include "core/usermsg.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "forms/look3d.h"
#include "forms/offscreen.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"

ACTIVITYBAR::ACTIVITYBAR(const CONTROLSPEC& spec)
    : DLGCONTROL(spec.window, nullptr), remaining(ui_look().face) {
    const char* p = parse_caption(spec.params, 1);
    if (p != nullptr) {
        progress_messages = param_field_trimmed(p) == "H";
        const std::string f = param_field_trimmed(p);
        if (param_is_argument(f)) {
            const char* t = nullptr;
            if (spec.form != nullptr && spec.form->args.take_text(t, name()) && t != nullptr) set_format(t);
        }
    }
    if (spec.window == nullptr) return;
    if (is_framework_window(spec.window))
        attach(spec.window);
    else
        subclass(spec.window);
}

ACTIVITYBAR::~ACTIVITYBAR() {
    // The window may by now belong to another object or to none; it is released only while it
    // still maps to this one.
    if (hwnd != nullptr && WINDOW::of(hwnd) == this) detach();
}

bool ACTIVITYBAR::set_format(const char* text) {
    std::string signature;
    // A refused format leaves the earlier one in place, so the bar keeps a text it can print.
    if (text != nullptr && printf_signature(text, &signature) && signature == "i") {
        format = text;
        return true;
    }
    internal_error("ACTIVITYBAR (ID=%04X): the format '%s' does not print one integer.",
                   static_cast<unsigned>(id()), text != nullptr ? text : "");
    return false;
}

std::string ACTIVITYBAR::shown_text() const {
    // Besides giving no text, this keeps the division below from dividing by zero.
    if (minimum >= maximum) return "";
    // With a range of 0 to 200 and position 50 this is 50 * 100 / 200 = 25. The later clamp only
    // makes the cast to int fit; it does not limit the text to 100.
    const int64_t percent =
        (static_cast<int64_t>(position) - minimum) * 100 / (static_cast<int64_t>(maximum) - minimum);
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(),
                  static_cast<int>(std::clamp<int64_t>(percent, INT32_MIN, INT32_MAX)));
    return text;
}

void ACTIVITYBAR::paint(HDC device) {
    RECT r;
    GetClientRect(hwnd, &r);
    InflateRect(&r, -1, -1);
    draw_3d_frame(device, &r, 'b', nullptr);
    RECT inside = r;
    InflateRect(&inside, -1, -1);
    HBRUSH rest = CreateSolidBrush(remaining);
    if (minimum < maximum && inside.right > inside.left) {
        // 64 bits: a position of a 32-bit range times the width overflows 32.
        const int64_t width = inside.right - inside.left;
        // A width of 200 with a range of 0 to 50 and position 10 fills 10 * 200 / 50 = 40 pixels.
        // The clamp keeps a position outside the range from drawing over the frame.
        const int64_t filled = std::clamp<int64_t>((static_cast<int64_t>(position) - minimum) * width /
                                                       (static_cast<int64_t>(maximum) - minimum),
                                                   0, width);
        RECT left = inside, right = inside;
        left.right = inside.left + static_cast<LONG>(filled);
        right.left = left.right;
        HBRUSH brush = CreateSolidBrush(done);
        FillRect(device, &left, brush);
        DeleteObject(brush);
        FillRect(device, &right, rest);
        const std::string text = shown_text();
        HGDIOBJ old = SelectObject(device, ui_control_font(1) != nullptr ? ui_control_font(1) : font());
        SetBkMode(device, TRANSPARENT);
        SetTextColor(device, text_colour);
        DrawText(device, text.c_str(), -1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(device, old);
    } else {
        FillRect(device, &inside, rest);
    }
    DeleteObject(rest);
}

LRESULT ACTIVITYBAR::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case ACTIVITY_START:
        if (!progress_messages) return 0;
        minimum = 0;
        position = 0;
        // WPARAM is unsigned and may be wider than 32 bits; limiting it first keeps the cast from
        // turning a large maximum negative.
        maximum = static_cast<int32_t>(std::min<WPARAM>(wparam, INT32_MAX));
        if (lparam != 0) set_format(reinterpret_cast<const char*>(lparam));
        InvalidateRect(window, nullptr, FALSE);
        return 1;
    case ACTIVITY_SET:
        if (!progress_messages) return 0;
        position = static_cast<int32_t>(std::min<WPARAM>(wparam, INT32_MAX));
        InvalidateRect(window, nullptr, FALSE);
        return 1;
    case WM_PAINT:
        return answer_paint(window, [this](HDC dc) { paint(dc); });
    // Claiming the erase as done stops the default background fill, which would flicker at every
    // step.
    case WM_ERASEBKGND:
        return 1;
    default:
        return DLGCONTROL::handle_message(window, message, wparam, lparam);
    }
}

DLGCONTROL* make_activity_bar(const CONTROLSPEC& spec) {
    return new ACTIVITYBAR(spec);
}
