#pragma once
// The editor's callback of the output set-up forms: at the start it fills MODE with the output
// modes and LAYERS with the layers of the mode chosen (each selected as the settings say); a new
// mode refills the list, buttons 162 and 163 select or clear every layer of it, and acceptance
// stores the mode and the layers chosen into the settings.
#include <cstdint>

#include "core/box.h"
#include "platform/wintypes.h"

class FORM;

int output_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);

// The overlay bitmap's size in pixels for the output area at the resolution (sides exchanged
// when rotated), computed in 64 bits: false when the area is empty or the bitmap would be larger
// than OVERLAY_MAX_SIDE a side or OVERLAY_MAX_PIXELS in all.
constexpr int64_t OVERLAY_MAX_SIDE = 32767, OVERLAY_MAX_PIXELS = 100000000;
bool overlay_bitmap_size(const BOX& area, int rotate, int32_t dpi, int64_t& width, int64_t& height);
