#include "core/fontlist.h"

#include "core/stringlist.h"

namespace {

constexpr uint8_t pitch_vector = 0x02, pitch_truetype = 0x04;
constexpr uint32_t type_device = 0x02, type_truetype = 0x04;
constexpr int technology_plotter = 0;
constexpr int caps_rotate_any = 0x0010;

FONTSOURCE font_source = nullptr;

bool wanted(const FONTFACE& f, const FONTDEVICE& device, bool truetype_only) {
    if (truetype_only) return f.pitch_and_family & pitch_truetype;
    if (f.font_type & type_device) return device.text_caps & caps_rotate_any;
    bool truetype = f.font_type & type_truetype;
    return (truetype && device.technology != technology_plotter) || (f.pitch_and_family & pitch_vector);
}

} // namespace

FONTSOURCE set_font_source(FONTSOURCE source) {
    FONTSOURCE previous = font_source;
    font_source = source;
    return previous;
}

int32_t enum_fonts(STRINGLIST& list, int truetype_only) {
    FONTDEVICE device;
    if (font_source && font_source(device))
        for (const FONTFACE& f : device.faces)
            if (!f.name.empty() && wanted(f, device, truetype_only != 0)) list.add_unique(f.name.c_str());
    return list.count();
}
