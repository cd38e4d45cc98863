/*
 * Filters the font faces that the user interface supplies and merges the accepted names into the
 * caller's list.
 */
#include "core/fontlist.h"

#include "core/stringlist.h"
#include "core/uihooks.h"

namespace {

constexpr uint8_t pitch_vector = 0x02, pitch_truetype = 0x04;
constexpr uint32_t type_device = 0x02, type_truetype = 0x04;
constexpr int technology_plotter = 0;
constexpr int caps_rotate_any = 0x0010;

bool wanted(const FONTFACE& f, const FONTDEVICE& device, bool truetype_only) {
    if (truetype_only) return f.pitch_and_family & pitch_truetype;
    if (f.font_type & type_device) return device.text_caps & caps_rotate_any;
    bool truetype = f.font_type & type_truetype;
    return (truetype && device.technology != technology_plotter) || (f.pitch_and_family & pitch_vector);
}

} // namespace

// Names already in the list stay and are counted too. Without a font device the list is unchanged,
// and faces with an empty name are skipped.
int32_t enum_fonts(STRINGLIST& list, int truetype_only) {
    FONTDEVICE device;
    if (ui_hooks()->font_device(device))
        for (const FONTFACE& f : device.faces)
            if (!f.name.empty() && wanted(f, device, truetype_only != 0)) list.add_unique(f.name.c_str());
    return list.count();
}
