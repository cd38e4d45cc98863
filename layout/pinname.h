#pragma once
// Pin names drawn on the screen over the pins of components, free pads and package previews.
#include <cstdint>

class DVC;
struct PADREC;

// The pin-name colour (0x00BBGGRR); 0 in its low 24 bits switches the names off. An editor
// setting; 0xFFFFC0 until the editor sets it.
extern int32_t pin_name_colour;

// On a screen device, in modes other than 2 and 3 and while the colour is on: the name centred
// on the pin in "Arial", 0.7 of the smaller side of the pin's extent high and half that wide,
// when that size shows on the device (at least 4 device units).
void draw_pin_name(DVC& device, const PADREC& pin, const char* name, int mode);
