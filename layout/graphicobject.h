#pragma once
// One 2-D graphics primitive on a board layer. The primitive is held in its own frame and the
// object's placement puts it on the board.
#include <cstdint>

#include "core/transform.h"
#include "layout/layoutobject.h"

class GOBJECT;

class GRAPHICOBJECT : public LAYOUTOBJECT {
public:
    // Takes the primitive: the object's placement is the primitive's, into whose frame the
    // primitive is moved; the cached extent is the primitive's bounds.
    GRAPHICOBJECT(LAYERSET layer, GOBJECT* graphic);
    // Empty, for the file reader.
    GRAPHICOBJECT();
    ~GRAPHICOBJECT() override;

    int hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) override;
    int get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) override;
    int get_placement(TRANSFORM& out) override;
    int get_handles(PTRARRAY& handles) override;
    int edit_at_point(int handle, int32_t x, int32_t y, int32_t tolerance, int operation, int modifiers,
                      POINT board) override;
    int move_handle(EDITHANDLE& handle) override;
    void copy_to_layer(LAYERSET layer) override;
    void duplicate(int32_t dx, int32_t dy) override;
    int move_by(TRANSFORM t) override;
    int apply_graphic_style(const GSTYLE& style) override;
    BOX& get_bounds(BOX& out, int mode) override;
    void draw_pad_pass(DVC& device, int mode) override;
    void draw_top_pass(DVC& device, int mode) override;
    int edit_properties(LAYERSET layer, int32_t x, int32_t y) override;
    int add_to_package(PTRARRAY& markers, PTRARRAY* graphics, PTRARRAY& pins, PTRARRAY& tracks,
                       PTRARRAY& texts) override;
    int add_to_symbol(PTRARRAY& markers, PTRARRAY& graphics) override;
    int add_outline_segment(LAYERSET layer, PATH& path) override;
    void refresh_text_styles() override;
    int symbol_replaced(SYMBOL* old_symbol, SYMBOL* new_symbol) override;
    void collect_used_library_items(STRINGLIST& packages, STRINGLIST& symbols) override;
    // On a copper layer the graphic's own shapes (SHAPE_GRAPHIC); on the keep-out and board-edge
    // layers edges of every copper layer; elsewhere none.
    void add_clearance_shapes(SHAPELIST& shapes) override;
    int read_region(REGIONREADER& reader) override;
    void write_region(REGIONWRITER& writer) override;
    void read_binary(STREAM& stream) override;
    void write_binary(STREAM& stream) override;

    // The package layer list a graphic on the layer goes into (0 Top Silk, 1 Bottom Silk,
    // 2 Keepout, 3 Occupancy, 4-7 Mech 1-4), or -1 for a layer packages do not take.
    static int package_list_of(LAYERSET layer);

    TRANSFORM placement{0, 0, 0, 0};
    GOBJECT* primitive = nullptr; // owned, in its own frame

private:
    bool on_copper() const;
    bool is_marker() const;
};
