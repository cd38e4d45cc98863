#include "editor/preferences.h"

#include "editor/commands.h"
#include "layout/designstyles.h"
#include "output/namedgstyle.h"
#include "output/namedtextstyle.h"

namespace {
int read_this_run = 0;
}

STARTUPSETTINGS read_startup_settings() {
    return STARTUPSETTINGS{};
}

int read_preferences(const char*, int skip) {
    read_this_run = skip ? 0 : 1;
    return read_this_run;
}

int preferences_read() {
    return read_this_run;
}

int cmd_settings_form(PCBEDITOR&) {
    return 0;
}

namespace {

constexpr int32_t STYLE_COLOUR = 0xC0C0C0;
constexpr int32_t TEXT_HEIGHT = 152400, TEXT_WIDTH = 127000;

} // namespace

void init_default_styles() {
    struct GROW {
        const char* name;
        int32_t width, pen, fill;
    };
    const GROW graphics[] = {{"DEFAULT", 0, STYLE_COLOUR, -1},
                             {"SOLID", 0, STYLE_COLOUR, STYLE_COLOUR},
                             {"MARKER", 1, STYLE_COLOUR, -1}};
    int32_t at = 0;
    for (const GROW& g : graphics) {
        if (graphic_styles.find_name(g.name) != nullptr) {
            ++at;
            continue;
        }
        GSTYLE style;
        style.init_fill(g.width, g.pen, g.fill);
        // The first three places are the defaults', in this order.
        graphic_styles.PTRARRAY::insert(new NAMEDGSTYLE(style, g.name, 0), at++);
    }
    struct TROW {
        const char* name;
        int32_t colour;
    };
    const TROW texts[] = {{"DEFAULT", -1},
                          {"PART REFERENCE", STYLE_COLOUR},
                          {"PART VALUE", STYLE_COLOUR},
                          {"DIMENSION", STYLE_COLOUR},
                          {"SCRIPT", STYLE_COLOUR}};
    for (const TROW& t : texts) {
        if (text_styles.find_name(t.name) != nullptr) continue;
        TEXTSTYLE style("Arial", TEXT_HEIGHT, TEXT_WIDTH, t.colour, 0);
        style.flags |= TEXTSTYLE::VISIBLE; // no colour of its own: the layer's
        text_styles.add(new NAMEDTEXTSTYLE(style, t.name, 0));
    }
}
