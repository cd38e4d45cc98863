#include "editor/preferences.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "cam/outputjobs.h"
#include "core/layerset.h"
#include "core/pathutil.h"
#include "core/registry.h"
#include "editor/autosave.h"
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "forms/alert.h"
#include "layout/connectionlist.h"
#include "layout/designsettings.h"
#include "layout/designstyles.h"
#include "layout/layouthooks.h"
#include "layout/library.h"
#include "layout/libset.h"
#include "layout/package.h"
#include "layout/pinname.h"
#include "layout/strategy.h"
#include "layout/stylefile.h"
#include "layout/symbol.h"
#include "output/namedgstyle.h"
#include "output/namedtextstyle.h"
#include "platform/winbase.h"
#include "platform/winreg.h"
#include "routing/electraform.h"
#include "routing/zonesettings.h"

namespace {
int read_this_run = 0;
}

// ---- The preferences block ----

namespace {

constexpr char SIGNATURE[] = "QUOR CONFIGURATION FILE\x1A";

void put16(uint8_t* b, int at, int32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* b, int at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
int32_t get16(const uint8_t* b, int at) {
    return static_cast<int16_t>(static_cast<uint16_t>(b[at] | b[at + 1] << 8));
}
int32_t get32(const uint8_t* b, int at) {
    return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
                                static_cast<uint32_t>(b[at + 2]) << 16 |
                                static_cast<uint32_t>(b[at + 3]) << 24);
}
// A real is kept as its 32-bit pattern.
void put_float(uint8_t* b, int at, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    put32(b, at, static_cast<int32_t>(bits));
}
float get_float(const uint8_t* b, int at) {
    const auto bits = static_cast<uint32_t>(get32(b, at));
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The ranges of the printer and plotter settings: a value outside its range keeps the built-in
// one.
struct INTRANGE {
    int at;
    int32_t low, high;
};
constexpr INTRANGE print_plot_ranges[] = {
    {PREFS_PLOT_DIALECT, 16, 19},
    {PREFS_PLOT_PEN_WIDTH, 1, PREFS_PEN_WIDTH_MAX},
    {PREFS_PLOT_VELOCITY, -1, 1000},
    {PREFS_PLOT_SEGMENTATION, 0, 1000},
    {PREFS_PRINTER_PLOTTER_PEN, 1, PREFS_PEN_WIDTH_MAX},
    {PREFS_PRINT_PLOTTER, 0, 1},
    {PREFS_PRINT_SCALE, 0, 5},
    {PREFS_PRINT_ONLY_SHRINK, 0, 1},
};
constexpr int print_plot_factors[] = {PREFS_PRINT_ASPECT_X, PREFS_PRINT_ASPECT_Y};
bool sound_factor(float f) {
    return std::isfinite(f) && f > 0.0f && f < 1000.0f;
}

PREFSBLOCK built_in() {
    PREFSBLOCK p{};
    uint8_t* b = p.bytes.data();
    std::memcpy(b, SIGNATURE, PREFS_SIGNATURE_SIZE);
    put16(b, PREFS_AUTOSAVE_MINUTES, 15);
    put16(b, PREFS_UNDO_DEPTH, 20);
    put16(b, 32, 4);
    put16(b, PREFS_TOOLTIP_DELAY, 1000);
    const int32_t grids[PREFS_GRID_COUNT] = {2540, 12700, 63500, 127000, 10000, 50000, 100000, 250000};
    for (int i = 0; i < PREFS_GRID_COUNT; ++i)
        put32(b, PREFS_GRIDS + 4 * i, grids[i]);
    put32(b, 80, 8);
    put32(b, 84, 152400), put32(b, 88, 127000), put32(b, 92, 1);
    put32(b, 96, 152400), put32(b, 100, 127000), put32(b, 104, 0);
    put32(b, 148, 152400), put32(b, 152, 127000);
    const int32_t rules[CLEARANCE_COUNT] = {25400, 25400, 25400, 38100, 38100};
    for (int i = 0; i < CLEARANCE_COUNT; ++i)
        put32(b, PREFS_DESIGN_RULES + 4 * i, rules[i]);
    put32(b, 180, 127000), put32(b, 184, 2540), put32(b, 188, 100);
    put32(b, 192, 20320);
    put32(b, PREFS_ZONE_AUTO_REGENERATE, 1), put32(b, PREFS_ZONE_FAST_DRAWING, 0);
    put32(b, PREFS_ZONE_BACKGROUND_THRESHOLD, 1000);
    std::memcpy(b + 208, "T10", 3);
    std::memcpy(b + 220, "RELIEF", 6);
    const int32_t pairs[16] = {15, 2, 1, 4, 3, 6, 5, 8, 7, 10, 11, 9, 13, 14, 12, 0};
    for (int i = 0; i < 16; ++i)
        put32(b, PREFS_LAYER_PAIRS + 4 * i, pairs[i]);
    for (int layer = 0; layer < 30; ++layer)
        put32(b, PREFS_LAYER_COLOURS + 4 * layer, layer == 0 ? 0x0000C0 : layer == 15 ? 0xC00000 : 0xC0C0C0);
    put32(b, PREFS_RATSNEST_COLOUR, 0x80FFFF);
    put32(b, PREFS_HIGHLIGHT_COLOUR, 0xFFFFFF);
    put32(b, PREFS_BACKGROUND_COLOUR, 0x000000);
    put32(b, PREFS_FORCE_VECTOR_COLOUR, 0xFF80FF);
    put32(b, PREFS_PIN_NAME_COLOUR, 0xFFFFC0);
    const PRINTPLOTDEFAULTS jobs;
    put32(b, PREFS_PLOT_DIALECT, jobs.plot_dialect);
    put32(b, PREFS_PLOT_PEN_WIDTH, jobs.plot_pen_width);
    put32(b, PREFS_PLOT_VELOCITY, jobs.plot_velocity);
    put32(b, PREFS_PLOT_SEGMENTATION, jobs.plot_segmentation);
    put32(b, PREFS_PRINTER_PLOTTER_PEN, jobs.printer_plotter_pen_width);
    put32(b, PREFS_PRINT_PLOTTER, jobs.print_plotter);
    put32(b, PREFS_PRINT_SCALE, jobs.print_scale_index);
    put32(b, PREFS_PRINT_ONLY_SHRINK, jobs.print_only_shrink);
    put_float(b, PREFS_PRINT_ASPECT_X, jobs.print_aspect_x);
    put_float(b, PREFS_PRINT_ASPECT_Y, jobs.print_aspect_y);
    return p;
}

PREFSBLOCK& live() {
    static PREFSBLOCK block = built_in();
    return block;
}

// The image checked and taken into the live block: its signature must match; a field that would
// index or divide out of range keeps its built-in value, the rest is used. 0 when refused.
int take_image(const uint8_t* data, size_t size) {
    if (data == nullptr || size != PREFS_SIZE || std::memcmp(data, SIGNATURE, PREFS_SIGNATURE_SIZE) != 0)
        return 0;
    const PREFSBLOCK defaults = built_in();
    PREFSBLOCK taken;
    std::memcpy(taken.bytes.data(), data, PREFS_SIZE);
    uint8_t* b = taken.bytes.data();
    auto keep32 = [&](int at) { std::memcpy(b + at, defaults.bytes.data() + at, 4); };
    for (int i = 0; i < 16; ++i) {
        const int32_t to = get32(b, PREFS_LAYER_PAIRS + 4 * i);
        if (to < 0 || to > 15) keep32(PREFS_LAYER_PAIRS + 4 * i);
    }
    for (int i = 0; i < PREFS_GRID_COUNT; ++i)
        if (get32(b, PREFS_GRIDS + 4 * i) <= 0) keep32(PREFS_GRIDS + 4 * i);
    for (int i = 0; i < CLEARANCE_COUNT; ++i)
        if (get32(b, PREFS_DESIGN_RULES + 4 * i) < 0) keep32(PREFS_DESIGN_RULES + 4 * i);
    if (get16(b, PREFS_AUTOSAVE_MINUTES) < 0)
        std::memcpy(b + PREFS_AUTOSAVE_MINUTES, defaults.bytes.data() + PREFS_AUTOSAVE_MINUTES, 2);
    if (get16(b, PREFS_UNDO_DEPTH) <= 0)
        std::memcpy(b + PREFS_UNDO_DEPTH, defaults.bytes.data() + PREFS_UNDO_DEPTH, 2);
    if (get16(b, PREFS_TOOLTIP_DELAY) < 0)
        std::memcpy(b + PREFS_TOOLTIP_DELAY, defaults.bytes.data() + PREFS_TOOLTIP_DELAY, 2);
    for (const INTRANGE& r : print_plot_ranges) {
        const int32_t v = get32(b, r.at);
        if (v < r.low || v > r.high) keep32(r.at);
    }
    for (int at : print_plot_factors)
        if (!sound_factor(get_float(b, at))) keep32(at);
    live() = taken;
    return 1;
}

// The globals that stand for the block's fields.
void apply_block() {
    const uint8_t* b = live().bytes.data();
    for (int i = 0; i < CLEARANCE_COUNT; ++i)
        design_rule_defaults[i] = get32(b, PREFS_DESIGN_RULES + 4 * i);
    ratsnest_colour = get32(b, PREFS_RATSNEST_COLOUR) & 0xFFFFFF;
    force_vector_colour = get32(b, PREFS_FORCE_VECTOR_COLOUR) & 0xFFFFFF;
    pin_name_colour = get32(b, PREFS_PIN_NAME_COLOUR) & 0xFFFFFF;
    autosave_minutes = get16(b, PREFS_AUTOSAVE_MINUTES);
    pcb_editor.undo_depth = static_cast<uint16_t>(get16(b, PREFS_UNDO_DEPTH));
    zone_settings.auto_regenerate = get32(b, PREFS_ZONE_AUTO_REGENERATE) != 0;
    zone_settings.fast_drawing = get32(b, PREFS_ZONE_FAST_DRAWING) != 0;
    zone_settings.background_threshold = get32(b, PREFS_ZONE_BACKGROUND_THRESHOLD);
    // The editor's switch (the menu check of the regenerate command) follows.
    cmd_zone_settings(0, pcb_editor.zone_option);
}

int read_stored_block() {
    if (settings_value_size(nullptr, "Preferences") != PREFS_SIZE) return 0;
    std::vector<uint8_t> stored(PREFS_SIZE);
    if (settings_get_binary(nullptr, "Preferences", stored.data(), PREFS_SIZE) != PREFS_SIZE) return 0;
    return take_image(stored.data(), stored.size());
}

} // namespace

const PREFSBLOCK& preferences_block() {
    return live();
}

void reset_preferences() {
    live() = built_in();
    apply_block();
    apply_print_plot_preferences();
}

void apply_print_plot_preferences() {
    const uint8_t* b = live().bytes.data();
    PRINTPLOTDEFAULTS& d = print_plot_defaults;
    d.plot_dialect = static_cast<int16_t>(get32(b, PREFS_PLOT_DIALECT));
    d.plot_pen_width = get32(b, PREFS_PLOT_PEN_WIDTH);
    d.plot_velocity = get32(b, PREFS_PLOT_VELOCITY);
    d.plot_segmentation = get32(b, PREFS_PLOT_SEGMENTATION);
    d.printer_plotter_pen_width = get32(b, PREFS_PRINTER_PLOTTER_PEN);
    d.print_plotter = get32(b, PREFS_PRINT_PLOTTER);
    d.print_scale_index = get32(b, PREFS_PRINT_SCALE);
    d.print_only_shrink = get32(b, PREFS_PRINT_ONLY_SHRINK);
    d.print_aspect_x = get_float(b, PREFS_PRINT_ASPECT_X);
    d.print_aspect_y = get_float(b, PREFS_PRINT_ASPECT_Y);
    print_plot_defaults_changed();
}

int32_t preference_layer_pair(int layer) {
    if (layer < 0 || layer > 15) return layer;
    return get32(live().bytes.data(), PREFS_LAYER_PAIRS + 4 * layer);
}

int32_t preference_grid_step(int index) {
    if (index < 0 || index >= PREFS_GRID_COUNT) return 0;
    return get32(live().bytes.data(), PREFS_GRIDS + 4 * index);
}

void preferences_keep_zone_settings() {
    uint8_t* b = live().bytes.data();
    put32(b, PREFS_ZONE_AUTO_REGENERATE, zone_settings.auto_regenerate);
    put32(b, PREFS_ZONE_FAST_DRAWING, zone_settings.fast_drawing);
    put32(b, PREFS_ZONE_BACKGROUND_THRESHOLD, zone_settings.background_threshold);
}

int32_t preference_zone_threshold() {
    return get32(live().bytes.data(), PREFS_ZONE_BACKGROUND_THRESHOLD);
}

int32_t preference_get32(int at) {
    return at >= 0 && at + 4 <= PREFS_SIZE ? get32(live().bytes.data(), at) : 0;
}

int32_t preference_get16(int at) {
    return at >= 0 && at + 2 <= PREFS_SIZE ? get16(live().bytes.data(), at) : 0;
}

void preference_set32(int at, int32_t value) {
    if (at >= 0 && at + 4 <= PREFS_SIZE) put32(live().bytes.data(), at, value);
}

void preference_set16(int at, int32_t value) {
    if (at >= 0 && at + 2 <= PREFS_SIZE) put16(live().bytes.data(), at, value);
}

float preference_get_float(int at) {
    return at >= 0 && at + 4 <= PREFS_SIZE ? get_float(live().bytes.data(), at) : 0.0f;
}

int preference_take32(int at, int32_t value) {
    if (at < 0 || at + 4 > PREFS_SIZE) return 0;
    for (const INTRANGE& r : print_plot_ranges)
        if (r.at == at && (value < r.low || value > r.high)) return 0;
    put32(live().bytes.data(), at, value);
    return 1;
}

int preference_take_float(int at, float value) {
    if (at < 0 || at + 4 > PREFS_SIZE || !sound_factor(value)) return 0;
    put_float(live().bytes.data(), at, value);
    return 1;
}

void apply_preferences() {
    apply_block();
}

int32_t load_preferences_image(PCBEDITOR&, const void* data, size_t size) {
    if (!take_image(static_cast<const uint8_t*>(data), size)) return PREFS_SIZE;
    apply_block();
    apply_print_plot_preferences();
    layout_hooks()->redraw_all();
    return 0;
}

namespace {
void write_sections();
} // namespace

int write_preferences() {
    const PREFSBLOCK& b = live();
    if (settings_set_binary(nullptr, "Preferences", b.bytes.data(), PREFS_SIZE) != 1) {
        alert_warning_id(1793); // the preferences could not be written
        return 0;
    }
    if (!pcb_editor.cadcam_path.empty())
        settings_set_string(nullptr, "CADCAM Path", pcb_editor.cadcam_path.c_str());
    write_sections();
    return 1;
}

PREFFONTS preference_fonts;

namespace {

constexpr int FONT_FIELD = 41; // 40 characters
constexpr int LAYER_NAME_FIELD = 25;

std::string folder_of(const char* program_path) {
    char folder[MAX_PATH] = "";
    if (program_path == nullptr || path_dir(folder, program_path) == nullptr) return "";
    return folder;
}

std::string joined(const std::string& folder, const char* name) {
    char out[MAX_PATH] = "";
    if (folder.empty() || path_join(out, folder.c_str(), name) == nullptr) return name;
    return out;
}

void read_font(const char* name, std::string& font) {
    char text[FONT_FIELD] = "";
    if (settings_get_string("Fonts", name, text, sizeof text) > 1 && text[0] != '\0') font = text;
}

// The layer names and fonts of the settings; each keeps its built-in value when absent.
void read_sections() {
    for (int layer = 0; layer < 30; ++layer) {
        char name[LAYER_NAME_FIELD] = "";
        if (settings_get_string("Layers", layer_code(layer), name, sizeof name) > 1 && name[0] != '\0')
            layer_set_name(layer, name);
    }
    load_layer_settings();
    char probe[FONT_FIELD] = "";
    preference_fonts.stored = settings_get_string("Fonts", "Part Reference", probe, sizeof probe) > 1;
    read_font("Part Reference", preference_fonts.part_reference);
    read_font("Part Value", preference_fonts.part_value);
    read_font("Graphics", preference_fonts.graphics);
    read_font("Pin Number", preference_fonts.pin_number);
    uint32_t flags = 0;
    if (settings_get_dword("Fonts", "Pin Number Flags", &flags)) preference_fonts.pin_number_flags = flags;
}

void write_sections() {
    for (int layer = 0; layer < 30; ++layer)
        settings_set_string("Layers", layer_code(layer), layer_name(layer));
    settings_set_int("Layers", "Track Layers", static_cast<int32_t>(track_layers.mask() | 0x80000000u));
    settings_set_int("Layers", "Graphic Layers", static_cast<int32_t>(graphic_layers.mask() | 0x80000000u));
    settings_set_string("Fonts", "Part Reference", preference_fonts.part_reference.c_str());
    settings_set_string("Fonts", "Part Value", preference_fonts.part_value.c_str());
    settings_set_string("Fonts", "Graphics", preference_fonts.graphics.c_str());
    settings_set_string("Fonts", "Pin Number", preference_fonts.pin_number.c_str());
    settings_set_int("Fonts", "Pin Number Flags", static_cast<int32_t>(preference_fonts.pin_number_flags));
}

} // namespace

// The outside autorouter's folder, as its installer records it; empty when it is not recorded or
// does not fit (a cut path would name another folder).
void read_electra_install_path() {
    electra_install_path[0] = '\0';
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\KONEKT\\ELECTRA", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    char path[517] = "";
    DWORD type = 0, size = sizeof path - 1;
    if (RegQueryValueEx(key, "InstallPath", nullptr, &type, reinterpret_cast<BYTE*>(path), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ && std::strlen(path) < sizeof electra_install_path)
        std::strcpy(electra_install_path, path);
    RegCloseKey(key);
}

STARTUPSETTINGS read_startup_settings(const char* program_path) {
    read_electra_install_path();
    STARTUPSETTINGS s;
    s.program_folder = folder_of(program_path);
    s.help_folder = joined(s.program_folder, "HELP");
    s.library_folder = joined(s.program_folder, "Library");
    s.tooltip_delay_ms = get16(live().bytes.data(), PREFS_TOOLTIP_DELAY);
    s.menu_options = get16(live().bytes.data(), 32);
    return s;
}

int read_preferences(const char*, int skip) {
    read_this_run = skip ? 0 : 1;
    if (!skip) {
        if (read_stored_block()) {
            // The stored layer colours are the screen's.
            for (int layer = 0; layer < 30; ++layer)
                layer_screen_colours[layer] =
                    get32(live().bytes.data(), PREFS_LAYER_COLOURS + 4 * layer) & 0xFFFFFF;
        }
        char path[517] = "";
        if (settings_get_string(nullptr, "CADCAM Path", path, sizeof path) > 1) pcb_editor.cadcam_path = path;
        read_sections();
    }
    apply_block();
    apply_print_plot_preferences();
    return read_this_run;
}

namespace {

struct TEXTGROUP {
    const char* style;
    int at; // height, then width
    std::string PREFFONTS::*font;
};
const TEXTGROUP text_groups[] = {
    {"PART REFERENCE", PREFS_REFERENCE_TEXT, &PREFFONTS::part_reference},
    {"PART VALUE", PREFS_VALUE_TEXT, &PREFFONTS::part_value},
    {"DEFAULT", PREFS_OTHER_TEXT, &PREFFONTS::graphics},
};

} // namespace

void text_styles_from_preferences() {
    init_default_styles();
    const uint8_t* b = live().bytes.data();
    for (const TEXTGROUP& g : text_groups) {
        NAMEDTEXTSTYLE* entry = text_styles.find_name(g.style);
        if (entry == nullptr) continue;
        TEXTSTYLE& s = entry->style;
        if (preference_fonts.stored) {
            s.store_font((preference_fonts.*g.font).c_str());
            s.classify_font();
        }
        if (get32(b, g.at) > 0) s.height = get32(b, g.at);
        if (get32(b, g.at + 4) > 0) s.width = get32(b, g.at + 4);
    }
    const int32_t width = get32(b, PREFS_GRAPHIC_WIDTH);
    for (int32_t i = 0; i < 2 && i < graphic_styles.count() && width >= 0; ++i)
        graphic_styles[i]->style.set_width(width, 1);
}

void text_styles_to_preferences() {
    uint8_t* b = live().bytes.data();
    for (const TEXTGROUP& g : text_groups) {
        const NAMEDTEXTSTYLE* entry = text_styles.find_name(g.style);
        if (entry == nullptr) continue;
        const TEXTSTYLE& s = entry->style;
        put32(b, g.at, s.height);
        put32(b, g.at + 4, s.width);
        preference_fonts.*g.font = s.font;
    }
    if (graphic_styles.count() > 0) put32(b, PREFS_GRAPHIC_WIDTH, graphic_styles[0]->style.width);
    preference_fonts.stored = true;
}

void scan_part_libraries() {
    char path[2048] = "";
    style_search_path(path, sizeof path);
    package_libraries.scan(path, LIBRARY::kind_text(LIBRARY::PACKAGE));
    symbol_libraries.scan(path, LIBRARY::kind_text(LIBRARY::SYMBOL));
}

void close_part_libraries() {
    package_libraries.close();
    symbol_libraries.close();
}

int preferences_read() {
    return read_this_run;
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
