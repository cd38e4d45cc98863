#pragma once
// The list of installed font names that the text style forms offer: the faces of the fonts
// of the default printer, or of the display when there is no printer, as the user interface
// gives them (UIHOOKS::font_device; without one there is no font to list).
#include <cstdint>
#include <string>
#include <vector>

class STRINGLIST;

// One font face as the system enumerates it.
struct FONTFACE {
    std::string name;
    uint8_t pitch_and_family = 0; // TMPF_ bits: 0x02 vector, 0x04 TrueType
    uint32_t font_type = 0;       // 0x01 raster, 0x02 device, 0x04 TrueType
};

// The faces of a device with the device's technology (0 plotter) and text capabilities
// (0x0010: characters can be rotated to any angle).
struct FONTDEVICE {
    int technology = 1;
    int text_caps = 0;
    std::vector<FONTFACE> faces;
};

// Adds the face names into the sorted list and returns the list's count. With truetype_only
// a face is taken when it is TrueType; otherwise when it is not a device font and either
// TrueType on a device that is not a plotter, or a vector font; or when it is a device font
// and the device can rotate characters to any angle.
int32_t enum_fonts(STRINGLIST& list, int truetype_only);
