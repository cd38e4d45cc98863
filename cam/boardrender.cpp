// The board renderer: every output of the board is this one drawing run over a device.
#include <cstdio>

#include "cam/outputeditor.h"
#include "cam/outputsettings.h"
#include "core/layerset.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "layout/copperstore.h"
#include "layout/drilltool.h"
#include "layout/libcache.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/padstyle.h"
#include "layout/styletable.h"
#include "layout/symbol.h"
#include "output/dvc.h"
#include "output/gstyle.h"
#include "output/outputfile.h"
#include "output/textstyle.h"

// The plotter pen for each colour class, used when several layers are plotted together; a single
// layer takes pen 0.
int32_t plotter_pen_table[OUTPUT_COLOUR_CLASSES] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

constexpr int32_t TENTH_INCH = LENGTH_INCH / 10;
constexpr int32_t LEGEND_CELL = 1016000;        // 0.4 inch
constexpr int32_t LEGEND_ROW = 50 * LENGTH_MIL; // 0.05 inch
// Five cells of LEGEND_CELL, just enough for LEGEND_COLUMNS columns.
constexpr int32_t LEGEND_MIN_WIDTH = 5080000;
constexpr int32_t LEGEND_COLUMNS = 5;

struct SCALE {
    int32_t numerator, denominator;
};
// Picked by scale_index; entry 1, full size, also stands in for an index out of range.
constexpr SCALE scales[] = {{1, 2}, {1, 1}, {3, 2}, {2, 1}, {4, 1}, {5, 1}};

// The drill plot's legend: one cell per hole size, laid out in columns below the board.
struct LEGEND {
    DRILLTOOLLIST tools;
    POINT corner{0, 0};
    int32_t columns = LEGEND_COLUMNS;
};

// Fills the rows from the corner to the right and then downwards, as y gets smaller. A tool whose
// symbol is not drawn gets a circle of its own hole size instead. columns is a divisor here and
// must not be 0.
void drill_legend_draw(const LEGEND& legend, DVC& device, int32_t mode) {
    if (legend.tools.count() == 0) return;
    const int32_t colour = LAYERSET(LAYERSET_ALL_COPPER).colour(mode & DRAW_MODE_MASK);
    if (colour == -1) return;
    const TEXTSTYLE style(VECTOR_FONT_NAME, LEGEND_ROW, LEGEND_ROW * 4 / 5, colour, 0);
    GSTYLE pen;
    pen.init_line(colour, 0);
    int32_t x = legend.corner.x, y = legend.corner.y;
    for (int32_t i = 0; i < legend.tools.count(); ++i) {
        const DRILLTOOL& tool = *legend.tools[i];
        const POINT centre{x + LEGEND_ROW / 2, y - LEGEND_ROW / 2};
        if (!draw_drill_symbol(tool, centre, device, colour | 0x0F000000))
            device.draw_circle(centre.x, centre.y, tool.size / 2, pen, colour | DVC_COLOUR_PEN);
        TEXTPLACEMENT t;
        t.x = x + LEGEND_ROW * 3 / 2;
        t.y = y - LEGEND_ROW / 2;
        t.justification = JUST_MIDDLE;
        t.text = tool.text;
        t.style = &style;
        t.colour = colour;
        device.draw_text(t);
        // With 5 columns, tool 4 ends the first row, as (4 + 1) % 5 is 0, and tool 5 starts at the
        // left one row lower.
        if ((i + 1) % legend.columns == 0) {
            x = legend.corner.x;
            y -= LEGEND_ROW;
        } else {
            x += LEGEND_CELL;
        }
    }
}

// One bit a layer, so the layer numbers must be below 32.
uint32_t layers_mask(const int* layers, int n) {
    uint32_t mask = 0;
    for (int i = 0; i < n; ++i)
        mask |= 1u << layers[i];
    return mask;
}

} // namespace

// Writes the layers the mode may show and returns how many. out needs room for the longest list,
// the 23 entries of artwork; a mode not in the switch gives 0 and leaves out untouched.
int output_mode_layers(int32_t mode, int* out) {
    static const int artwork[] = {0, 15, 16, 17, 22, 23, 24, 25, 1,  2,  3, 4,
                                  5, 6,  7,  8,  9,  10, 11, 12, 13, 14, 28};
    static const int resist[] = {18, 19, 28};
    static const int paste[] = {20, 21, 28};
    static const int drill[] = {29, 28};
    static const int mech[] = {22, 23, 24, 25};
    const int* list = nullptr;
    int n = 0;
    switch (mode) {
    case OUTPUT_ARTWORK:
        list = artwork, n = static_cast<int>(std::size(artwork));
        break;
    case OUTPUT_RESIST:
    case OUTPUT_RESIST_NO_GROWTH:
        list = resist, n = 3;
        break;
    case OUTPUT_PASTE:
        list = paste, n = 3;
        break;
    case OUTPUT_DRILL_PLOT:
    case OUTPUT_DRILL_DATA:
        list = drill, n = 2;
        break;
    case OUTPUT_MECH_WITH_COPPER:
        list = mech, n = 4;
        break;
    default:
        break;
    }
    for (int i = 0; i < n; ++i)
        out[i] = list[i];
    return n;
}

double output_scale(int32_t scale_index) {
    const SCALE scale = scales[scale_index >= 0 && scale_index < 6 ? scale_index : 1];
    return static_cast<double>(scale.numerator) / scale.denominator;
}

void output_settings_prepare(OUTPUTEDITOR& editor, OUTPUTSETTINGS& s) {
    // Mode 0 means no settings were made yet; any other mode keeps what is there.
    if (s.mode == 0) {
        s.mode = OUTPUT_ARTWORK;
        s.scale_index = 1;
        s.rotate = s.mirror = s.colour = 0;
        for (int layer : {0, 15, 16, 19, 20, 28, 29})
            s.layers[layer] = 1;
        s.scale_factor_x = s.scale_factor_y = 1.0f;
    }
    // Without a chosen area the box is put round the objects and tracks; a CMD_CADCAM run does so
    // even when an area is set.
    if (editor.command == CMD_CADCAM || editor.output_area.is_empty()) {
        BOX area;
        object_list.bounds(0, area);
        for (int layer = 0; layer < TRACK_STORES; ++layer)
            copper_store.for_each_track(layer, [&](TRACK* t) { area.unite(t->extent_of()); });
        // An empty box must stay empty: grown by the margin, it could pass the empty test in
        // output_render_board.
        if (!area.is_empty() && editor.command == CMD_OUTPUT_MARGIN) area.inflate(TENTH_INCH);
        s.area = area;
    } else {
        s.area = editor.output_area;
    }
    s.origin = editor.output_origin;
}

// Works in a fixed order: colours, visible layers, output file, legend, then the device calls.
// Colours and visible layers go into globals, which stay changed after the run.
// output_settings_prepare fills the area and origin used here, so it comes first.
void output_render_board(OUTPUTEDITOR& editor, OUTPUTSETTINGS& s, DVC& device, const char* file) {
    if (s.area.is_empty()) {
        error_text_by_id(5385, "");
        return;
    }
    const SCALE scale = scales[s.scale_index >= 0 && s.scale_index < 6 ? s.scale_index : 1];
    const int32_t mode = s.mode;

    // Layers and their colours or pens.
    LAYERSET set;
    if (editor.command == CMD_CADCAM) {
        for (int i = 0; i < OUTPUT_LAYER_FLAGS; ++i)
            layer_output_colours[i] = 1;
        set = LAYERSET(static_cast<uint32_t>(s.cadcam_layer));
    } else {
        for (int layer = 0; layer < OUTPUT_LAYER_FLAGS; ++layer)
            if (s.layers[layer]) set.add(LAYERSET(static_cast<uint32_t>(layer)));
        // m & (m - 1) clears the lowest bit set, so something is left only with two or more
        // layers: binary 0101 & 0100 leaves 0100, but 0100 & 0011 leaves 0.
        const bool several = set.is_mask() && (set.mask() & (set.mask() - 1)) != 0;
        const bool plotter = device.is_plotter() != 0;
        for (int i = 0; i < OUTPUT_COLOUR_CLASSES; ++i) {
            // A plotter gets pen numbers, other devices colours, which are black unless colour
            // output is on. Inverting flips 24 bits, so black (0) becomes white (0xFFFFFF); pens
            // are not affected.
            int32_t c;
            if (plotter)
                c = several ? plotter_pen_table[i] : 0;
            else
                c = (s.colour ? layer_screen_colours[i] : 0) ^ (s.invert ? 0xFFFFFF : 0);
            layer_output_colours[i] = c;
        }
    }
    int allowed[LAYER_COUNT];
    const int n = output_mode_layers(mode, allowed);
    // Layers both chosen and allowed by the mode. Copper is added only after this step, since the
    // intersection would drop any layer that the mode's list lacks; in viewer mode none is added.
    uint32_t visible = set.mask() & layers_mask(allowed, n);
    if (!copper_store.viewer_mode) {
        const uint32_t copper = layerset_copper.mask();
        switch (mode & DRAW_MODE_MASK) {
        case OUTPUT_RESIST:
            if (set.has_layer(LAYER_TOP_RESIST)) visible |= 1u << LAYER_TOP_COPPER;
            if (set.has_layer(LAYER_BOTTOM_RESIST)) visible |= 1u << LAYER_BOTTOM_COPPER;
            break;
        case OUTPUT_PASTE:
            if (set.has_layer(LAYER_TOP_MASK)) visible |= 1u << LAYER_TOP_COPPER;
            if (set.has_layer(LAYER_BOTTOM_MASK)) visible |= 1u << LAYER_BOTTOM_COPPER;
            break;
        case OUTPUT_DRILL_PLOT:
        case OUTPUT_DRILL_DATA:
            if (set.has_layer(LAYER_DRILL)) visible |= copper;
            break;
        case OUTPUT_MECH_WITH_COPPER:
            visible |= copper;
            break;
        default:
            break;
        }
    }
    // The board edge depends on its flag alone, not on the mode's list.
    if (s.layers[LAYER_BOARD_EDGE]) visible |= 1u << LAYER_BOARD_EDGE;
    layer_output_visible = visible;

    output_file_open(file);

    // A copy, so the legend's rows lengthen the page but not the area kept in s.
    BOX page = s.area;
    LEGEND legend;
    const bool with_legend = mode == OUTPUT_DRILL_PLOT;
    if (with_legend) {
        // The tools are collected before the page begins, because their number decides how far the
        // page must reach down.
        copper_store.for_each_pad([&](PADREC* p) {
            if (PADSTYLE* style = p->style_object()) style->register_drill_tool(legend.tools);
        });
        for (int32_t i = 0; i < legend.tools.count(); ++i) {
            char name[24];
            // Symbols go by place in the list: the first tool takes $DRILL00, the second $DRILL01.
            std::snprintf(name, sizeof name, "$DRILL%02d", static_cast<int>(i));
            legend.tools[i]->symbol = dynamic_cast<SYMBOL*>(symbol_cache.get(name, nullptr, 0));
        }
        legend.corner = {s.area.x1 + TENTH_INCH, s.area.y1};
        // In 64 bits, as the difference of two 32-bit coordinates can overflow 32.
        const int64_t width = static_cast<int64_t>(s.area.x2) - s.area.x1;
        if (width >= LEGEND_MIN_WIDTH) {
            legend.columns = static_cast<int32_t>(width / LEGEND_CELL);
        } else {
            legend.columns = LEGEND_COLUMNS;
            s.area.x2 = s.area.x1 + LEGEND_MIN_WIDTH; // remembered for the next run
        }
        // Rounded up: 12 tools in 5 columns give (12 + 4) / 5 = 3 rows. No tools give 0 rows, and
        // the page keeps its height.
        const int32_t rows = (legend.tools.count() + legend.columns - 1) / legend.columns;
        page.y1 -= rows * LEGEND_ROW;
    }

    device.begin_document();
    device.set_rotation(scale.numerator, scale.numerator, scale.denominator,
                        static_cast<int16_t>(s.rotate ? 900 : 0), static_cast<int16_t>(s.mirror ? 1 : 0));
    device.readable_text = 0;
    device.begin_page(page, s.origin.x, s.origin.y);
    // The whole board is drawn at least once and again for each further pass the device asks for,
    // so the drawing calls must be repeatable.
    do {
        copper_store.draw_to_device(device, mode);
        object_list.draw_to_device(device, mode);
        if (with_legend) drill_legend_draw(legend, device, mode);
    } while (device.next_pass() == 0);
    device.end_page();
    device.end_document();
    output_file_close();

    // The file's error counts only when a file name was given, and it is read after the close; at
    // most one message follows.
    const int32_t latch = file ? output_file_error() : 0;
    if (latch == 305)
        error_text_by_id(5383, "");
    else if (latch == OUTPUT_FILE_WRITE_ERROR)
        warning_by_id(5378, "");
    else if (latch != 0)
        warning_by_id(5384, "");

    // The pad styles keep the record they were registered under: it goes with the list.
    if (with_legend)
        for (int32_t i = 0; i < pad_styles.count(); ++i)
            if (auto* style = dynamic_cast<PADSTYLE*>(pad_styles.style(i))) style->drill_tool = nullptr;
}
