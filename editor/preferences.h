#pragma once
// The user's preferences: the start-up settings and the preferences block with the settings it
// stands for (design-rule defaults, colours, undo depth, autosave interval, layer pairs, grids).
// The settings forms and the commands 0x91-0x9e are in settingsforms.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct STARTUPSETTINGS {
    int32_t tooltip_delay_ms = 1000;
    int32_t menu_options = 4; // the environment's tooltip option bits
    std::string program_folder, help_folder, library_folder;
};

// The start-up settings (read before the frame is made, after the preferences): the program's,
// help ("HELP" beside the program) and library ("Library" beside it) folders, and the tooltip
// delay and options of the preferences block.
STARTUPSETTINGS read_startup_settings(const char* program_path);
// Fills electra_install_path from the installer's record (read_startup_settings does it first).
void read_electra_install_path();
// The part libraries of the library path (style_search_path) opened into the package and symbol
// sets; closed (their search order stored) at the end.
void scan_part_libraries();
void close_part_libraries();

// The fonts section of the settings ("Fonts"): the fonts of part references, part values,
// graphics texts and pin numbers, and the pin number flags.
struct PREFFONTS {
    std::string part_reference = "Vector Font", part_value = "Vector Font", graphics = "Vector Font";
    std::string pin_number = "Arial";
    uint32_t pin_number_flags = 0;
    bool stored = false; // read from the settings or taken from the styles: the styles follow it
};
extern PREFFONTS preference_fonts;

// Offsets of the text group: part reference and part value height, width and shown flag, other
// text height and width, the default graphic line width.
enum : int {
    PREFS_REFERENCE_TEXT = 84, // height, width, flag
    PREFS_VALUE_TEXT = 96,     // height, width, flag
    PREFS_OTHER_TEXT = 148,    // height, width
    PREFS_GRAPHIC_WIDTH = 192,
};
// The stored text sizes (and fonts, once stored) put into the default text styles (PART REFERENCE,
// PART VALUE, DEFAULT) and the graphic width into the first two graphic styles (start-up, and a
// design that brings no text styles).
void text_styles_from_preferences();
// The other way: the current styles' sizes and fonts into the preferences (a design that
// brings its own text styles, and the text style form).
void text_styles_to_preferences();
// The stored preferences, unless skip is set (the switches "/r", "/R", "/m", "/M"); 1 when read.
int read_preferences(const char* program_path, int skip);
// Whether the stored preferences were read this run.
int preferences_read();

// The default styles every design has: graphic styles "DEFAULT" (a line, no fill), "SOLID"
// (line and fill) and "MARKER" as the first three, and the text styles "DEFAULT", "PART
// REFERENCE", "PART VALUE", "DIMENSION" and "SCRIPT". Those missing from the design's tables
// are added (a design read from a file keeps the styles it brought).
void init_default_styles();

// ---- The preferences block ----
// The live settings: one block of PREFS_SIZE bytes, stored whole as the binary value
// "Preferences" at the root of the program's settings. It begins with a signature; numbers are
// little-endian. A stored block (or an image loaded by the user) is taken only when it has
// exactly PREFS_SIZE bytes and the signature; a field that would index or divide out of range (a
// layer pair outside 0-15, a grid step of 0 or less, a negative clearance, an undo depth of 0 or
// less), and a printer or plotter setting outside its range, keeps its built-in value while the
// rest of the block is used.
class PCBEDITOR;

constexpr int PREFS_SIZE = 1828;
constexpr int PREFS_SIGNATURE_SIZE = 24;
// Offsets of the fields the program reads.
enum : int {
    PREFS_AUTOSAVE_MINUTES = 26, // int16, minutes between autosaves (0: none)
    PREFS_UNDO_DEPTH = 28,       // int16
    PREFS_TOOLTIP_DELAY = 34,    // int16, milliseconds
    PREFS_GRIDS = 48,            // 8 int32: four imperial, then four metric snap grid steps
    PREFS_GRID_COUNT = 8,
    PREFS_DESIGN_RULES = 160,              // int32 per clearance of the design-rule defaults
    PREFS_ZONE_AUTO_REGENERATE = 196,      // int32, zones regenerated after edits
    PREFS_ZONE_FAST_DRAWING = 200,         // int32, zones drawn with a thin pen on screen
    PREFS_ZONE_BACKGROUND_THRESHOLD = 204, // int32, obstacles from which the worker thread runs
    PREFS_LAYER_PAIRS = 232,               // int32 per copper layer 0-15: the layer it pairs with
    PREFS_LAYER_COLOURS = 360,             // int32 RGB per layer 0-29
    PREFS_RATSNEST_COLOUR = 488,
    PREFS_HIGHLIGHT_COLOUR = 492,
    PREFS_BACKGROUND_COLOUR = 496,
    PREFS_FORCE_VECTOR_COLOUR = 500,
    PREFS_PIN_NAME_COLOUR = 504,
    // The printer and plotter settings: the values the print and plot jobs start from.
    PREFS_PLOT_DIALECT = 520,        // int32, 16-19: the pen plotter's language
    PREFS_PLOT_PEN_WIDTH = 524,      // int32, the pen plotter's pen width
    PREFS_PLOT_VELOCITY = 528,       // int32, -1 (none) to 1000
    PREFS_PLOT_SEGMENTATION = 532,   // int32, 0 (the language's circles) to 1000
    PREFS_PRINTER_PLOTTER_PEN = 536, // int32, the pen width of a printer driven as a plotter
    PREFS_PRINT_PLOTTER = 540,       // int32 flag, print as a plotter
    PREFS_PRINT_SCALE = 544,         // int32, the print scale choice 0-5 (5: fit to the page)
    PREFS_PRINT_ONLY_SHRINK = 548,   // int32 flag, a fit to the page never enlarges
    PREFS_PRINT_ASPECT_X = 1808,     // float, the printer's horizontal aspect factor
    PREFS_PRINT_ASPECT_Y = 1816,     // float, its vertical one
};
// The largest pen width the printer and plotter settings take (under 1000 thou).
constexpr int32_t PREFS_PEN_WIDTH_MAX = 2539999;

struct PREFSBLOCK {
    std::array<uint8_t, PREFS_SIZE> bytes{};
};

const PREFSBLOCK& preferences_block();
// Back to the built-in block (and the globals that stand for its fields).
void reset_preferences();
// The printer and plotter settings of the block given to the print and plot jobs (at start-up,
// with a new block and when the settings form is accepted).
void apply_print_plot_preferences();
// The layer the pair toggle and via span go to from a copper layer (always 0-15); another layer
// answers itself.
int32_t preference_layer_pair(int layer);
// Snap grid step i (0-7), always above 0.
int32_t preference_grid_step(int index);
// The zone settings in use into the live block (stored with the next write_preferences).
void preferences_keep_zone_settings();
// The stored obstacle count from which zones regenerate on the worker thread.
int32_t preference_zone_threshold();
// An image chosen by the user: refused (answering PREFS_SIZE, the size expected) unless it is
// a sound block; otherwise it becomes the live block, the views are redrawn, 0.
int32_t load_preferences_image(PCBEDITOR& editor, const void* data, size_t size);
// Stores the block and the CADCAM path; 0 after message 1793 when the block cannot be written.
int write_preferences();
// The block's fields by offset (little-endian; an offset outside the block reads 0 and writes
// nothing), and the globals that stand for them fed again after the settings forms changed them.
int32_t preference_get32(int at);
int32_t preference_get16(int at);
void preference_set32(int at, int32_t value);
void preference_set16(int at, int32_t value);
float preference_get_float(int at);
// A printer or plotter setting written only when it is within its field's range (any value for
// a field without one); 1 when written.
int preference_take32(int at, int32_t value);
int preference_take_float(int at, float value);
void apply_preferences();
