#pragma once
// The scroll bar control (kind 0x9B): a system scroll bar bound to a 16- or 32-bit integer.
//
// Parameters (after NAME,FLAGS): TYPE,MINIMUM,MAXIMUM,LINE,PAGE,VALUE
//   TYPE    S (16 bits, the default) or L (32 bits)
//   MINIMUM, MAXIMUM, LINE, PAGE  numbers or "*" (an integer argument)
//   VALUE   bound: the variable from the arguments (its value read); "*" an argument; else a
//           number
// Lines and pages stop at the limits; the thumb's position is read whole (32 bits with L).
#include <cstdint>

#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"

class SCROLLBAR : public DLGCONTROL {
public:
    explicit SCROLLBAR(const CONTROLSPEC& spec);

    int on_scroll(int code, HWND scroll_bar) override;
    void transfer(int direction) override;
    // Moves the thumb (held within the limits and the type).
    void set_position(int64_t value);

    char type = 'S';
    int32_t position = 0, minimum = 0, maximum = 0, line = 1, page = 10;

private:
    int64_t clamp_to_type(int64_t v) const;
    void* variable_ = nullptr;
};

DLGCONTROL* make_scroll_bar(const CONTROLSPEC& spec);
