#include "forms/scrollbar.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "forms/ctlparams.h"
#include "forms/form.h"
#include "platform/winctl.h"

SCROLLBAR::SCROLLBAR(const CONTROLSPEC& spec) : DLGCONTROL(spec.window, nullptr) {
    const char* p = parse_caption(spec.params, 1);
    if (p != nullptr) {
        type = param_field_trimmed(p) == "L" ? 'L' : 'S';
        int64_t n = 0;
        for (int32_t* field : {&minimum, &maximum, &line, &page})
            if (param_int(param_field_trimmed(p), spec.form, name(), n))
                *field = static_cast<int32_t>(clamp_to_type(n));
        const std::string value = param_field_trimmed(p);
        if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
            FORMVARIABLE v;
            if (spec.form != nullptr && spec.form->args.take_variable(v, type == 'L' ? 4 : 2, name()))
                variable_ = v.pointer;
        } else if (param_int(value, spec.form, name(), n)) {
            position = static_cast<int32_t>(clamp_to_type(n));
        }
    }
    if (maximum < minimum) std::swap(minimum, maximum);
    if (spec.window != nullptr) {
        SetScrollRange(spec.window, SB_CTL, minimum, maximum, FALSE);
        subclass(spec.window);
    }
    if (variable_ != nullptr)
        transfer(1);
    else
        set_position(position);
}

int64_t SCROLLBAR::clamp_to_type(int64_t v) const {
    return type == 'L' ? std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)
                       : std::clamp<int64_t>(v, INT16_MIN, INT16_MAX);
}

void SCROLLBAR::set_position(int64_t value) {
    position = static_cast<int32_t>(std::clamp<int64_t>(clamp_to_type(value), minimum, maximum));
    if (hwnd != nullptr) SetScrollPos(hwnd, SB_CTL, position, TRUE);
}

int SCROLLBAR::on_scroll(int code, HWND) {
    int64_t p = position;
    switch (code) {
    case SB_LINEUP:
        p -= line;
        break;
    case SB_LINEDOWN:
        p += line;
        break;
    case SB_PAGEUP:
        p -= page;
        break;
    case SB_PAGEDOWN:
        p += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The whole position, not the 16 bits of the message.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (hwnd != nullptr && GetScrollInfo(hwnd, SB_CTL, &info)) p = info.nTrackPos;
        break;
    }
    case SB_TOP:
        p = minimum;
        break;
    case SB_BOTTOM:
        p = maximum;
        break;
    default:
        return 0;
    }
    p = std::clamp<int64_t>(p, minimum, maximum);
    if (p != position) {
        set_position(p);
        transfer(0);
    }
    return 0;
}

void SCROLLBAR::transfer(int direction) {
    if (variable_ == nullptr) return;
    if (direction == 1) {
        int64_t v;
        if (type == 'L') {
            int32_t l;
            std::memcpy(&l, variable_, sizeof l);
            v = l;
        } else {
            int16_t s;
            std::memcpy(&s, variable_, sizeof s);
            v = s;
        }
        set_position(v);
    } else if (type == 'L') {
        std::memcpy(variable_, &position, sizeof position);
    } else {
        const auto s = static_cast<int16_t>(position);
        std::memcpy(variable_, &s, sizeof s);
    }
}

DLGCONTROL* make_scroll_bar(const CONTROLSPEC& spec) {
    return new SCROLLBAR(spec);
}
