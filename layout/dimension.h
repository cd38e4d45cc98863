#pragma once
// A measured line with arrowheads and a label showing its length, formatted from codes such
// as %A (the length in the dimension's unit with the unit's name).
#include <cstdint>
#include <string>

#include "core/point.h"
#include "core/units.h"
#include "layout/label.h"
#include "layout/layoutobject.h"
#include "output/gstyle.h"

class DIMENSION : public LAYOUTOBJECT {
public:
    static constexpr int FORMAT_MAX = 31;
    static constexpr int32_t ARROW_SIZE = 50 * LENGTH_MIL;
    static constexpr int32_t UNIT_THOU = LENGTH_MIL;
    static constexpr int32_t UNIT_MM = LENGTH_MM;

    // From start to end on the layer: both arrowheads, arrows of 127 000, format "%A", thou.
    DIMENSION(LAYERSET layer, POINT from, POINT to);
    // Empty, for the file reader.
    DIMENSION();

    int hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) override;
    LABEL* label_at(LAYERSET layer, int32_t x, int32_t y) override;
    int get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) override;
    int get_placement(TRANSFORM& out) override;
    int get_handles(PTRARRAY& handles) override;
    int move_handle(EDITHANDLE& handle) override;
    void duplicate(int32_t dx, int32_t dy) override;
    int move_by(TRANSFORM t) override;
    int apply_graphic_style(const GSTYLE& style) override;
    void set_units(int32_t new_unit) override;
    BOX& get_bounds(BOX& out, int mode) override;
    void draw_top_pass(DVC& device, int mode) override;
    int edit_properties(LAYERSET layer, int32_t x, int32_t y) override;
    void refresh_text_styles() override;
    // On a copper layer: the line and the barbs of its arrowheads as SHAPE_GRAPHIC segments of
    // the line width, and its label's text box.
    void add_clearance_shapes(SHAPELIST& shapes) override;
    int read_region(REGIONREADER& reader) override;
    void write_region(REGIONWRITER& writer) override;
    void read_binary(STREAM& stream) override;
    void write_binary(STREAM& stream) override;

    // The arrowheads and the label text recomputed; with reposition the label goes to the
    // middle of the line, turned to its direction.
    void update_text(int reposition);
    // The label text for a length by the format.
    std::string format_length(double length) const;
    // The direction of the line from start to end, in tenths of a degree (0-3599).
    int16_t direction() const;

    POINT start{0, 0}, end{0, 0};
    int32_t start_arrow = 1, end_arrow = 1;
    int32_t arrow_length = ARROW_SIZE, arrow_width = ARROW_SIZE;
    GSTYLE line_style;
    char format[FORMAT_MAX + 1] = "%A";
    LABEL label;
    POINT arrows[4] = {}; // the side points of the start's arrowhead, then of the end's
    int32_t unit = UNIT_THOU;
};
