#pragma once
// A block of key=value text placed on the board, drawn with its label's placement and style.
#include <cstdint>

#include "layout/layoutobject.h"
#include "layout/textblock.h"

class SCRIPTBLOCK : public LAYOUTOBJECT {
public:
    // The title of the block editor when a new block is made.
    static constexpr const char* CREATE_TITLE = "CREATE NEW SCRIPT BLOCK";

    // A new block on the layer at the point with the text, which the user then edits in the
    // block editor; the text is empty when the editor is cancelled.
    SCRIPTBLOCK(LAYERSET layer, int32_t x, int32_t y, const char* text);
    // A block on the layer from an existing text block (copied).
    SCRIPTBLOCK(LAYERSET layer, const TEXTBLOCK& text);
    // Empty, for the file reader.
    SCRIPTBLOCK();

    int hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) override;
    int get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) override;
    int get_placement(TRANSFORM& out) override;
    void duplicate(int32_t dx, int32_t dy) override;
    int move_by(TRANSFORM t) override;
    BOX& get_bounds(BOX& out, int mode) override;
    void draw_top_pass(DVC& device, int mode) override;
    int edit_properties(LAYERSET layer, int32_t x, int32_t y) override;
    int add_to_package(PTRARRAY& markers, PTRARRAY* graphics, PTRARRAY& pins, PTRARRAY& tracks,
                       PTRARRAY& texts) override;
    void refresh_text_styles() override;
    // On a copper layer the box of its text as a filled SHAPE_GRAPHIC rectangle.
    void add_clearance_shapes(SHAPELIST& shapes) override;
    int read_region(REGIONREADER& reader) override;
    void write_region(REGIONWRITER& writer) override;
    void read_binary(STREAM& stream) override;
    void write_binary(STREAM& stream) override;

    TEXTBLOCK block;
};
