#pragma once
// The settings of one kind of output (each output command and the CADCAM set keep their own)
// and the board renderer that every output runs: it fills the defaults, chooses the area and
// origin, picks the layers and their colours or pens, draws the copper store and the objects
// in every pass the device asks for (with a drill legend on drill plots) and reports a latched
// write error of the output text file.
//
//   OUTPUTSETTINGS s;                          // mode 0: defaults on first use
//   output_settings_prepare(editor, s);
//   output_render_board(editor, s, device, "board.plt");
#include <cstdint>
#include <string>

#include "core/box.h"
#include "core/drawmode.h"
#include "core/point.h"

class DVC;
class OUTPUTEDITOR;

// Output mode codes: the draw modes of the manufacturing passes (core/drawmode.h); the whole
// code reaches every draw.
enum : int32_t {
    OUTPUT_ARTWORK = DRAW_ARTWORK,
    OUTPUT_RESIST = DRAW_RESIST,
    OUTPUT_RESIST_NO_GROWTH = DRAW_RESIST | DRAW_NO_GROWTH, // 72
    OUTPUT_PASTE = DRAW_PASTE,
    OUTPUT_DRILL_PLOT = DRAW_DRILL_PLOT,
    OUTPUT_DRILL_DATA = DRAW_DRILL_DATA,
    OUTPUT_MECH_WITH_COPPER = DRAW_MECHANICAL,
};

constexpr int OUTPUT_LAYER_FLAGS = 30;
constexpr int OUTPUT_COLOUR_CLASSES = 40;

struct OUTPUTSETTINGS {
    BOX area = BOX::empty();
    POINT origin{0, 0};
    int32_t mode = 0; // 0: never used
    int32_t scale_index = 1;
    int32_t rotate = 0;
    int32_t mirror = 0;
    int32_t colour = 0;
    int32_t invert = 0;
    // By layer 0-29; the Board Edge flag (28) adds the edge to every layer.
    int32_t layers[OUTPUT_LAYER_FLAGS] = {};
    int32_t cadcam_layer = 0;
    float scale_factor_x = 1.0f, scale_factor_y = 1.0f;

    // What the output commands keep besides (the CADCAM set leaves them alone).
    // A scale of fit-to-page (the print command's last choice) never enlarges.
    int32_t only_shrink = 0;
    // Print to the output file (bitmaps and metafiles: to the file rather than the clipboard).
    int32_t to_file = 0;
    // Print through the printer driven as a pen plotter.
    int32_t plotter = 0;
    // Metafiles and bitmaps start from a page cleared to the background.
    int32_t erase_background = 1;
    // Bitmaps: resolution 0-4 (100, 200, 300, 400, 600 dots per inch) and colours 0-3 (1, 4 or
    // 8 bits a pixel, or the display's depth).
    int32_t resolution_index = 0;
    int32_t colour_index = 0;
    std::string output_file;
    // Where the page's centre lies on a printed page, in the printer's pixels from the top left
    // of its printable area; unset, the middle of the paper.
    int32_t has_preview_centre = 0;
    POINT preview_centre{0, 0};
};

// The pen a plotter takes for each colour class when several layers are drawn. No stored
// table fills it yet: every class starts with pen 1.
extern int32_t plotter_pen_table[OUTPUT_COLOUR_CLASSES];

// The layers the mode may draw, into out (at least 31 entries); their count.
int output_mode_layers(int32_t mode, int* out);
// The board's size on the page per unit of its own size at the scale choice (an unknown choice
// counts as 1:1).
double output_scale(int32_t scale_index);
// Defaults on first use; the area (the whole board for the CADCAM command or while no output
// area is set, else the editor's output area) and the editor's output origin.
void output_settings_prepare(OUTPUTEDITOR& editor, OUTPUTSETTINGS& settings);
// One complete run onto the device; file is the output text file (null: none). An empty area
// shows error 5385 and draws nothing.
void output_render_board(OUTPUTEDITOR& editor, OUTPUTSETTINGS& settings, DVC& device, const char* file);
