#pragma once
// A path graphic: an outline of lines and Bézier segments. Its records carry the path record;
// in region files it travels as the polygon of its flattened outline.
#include "core/path.h"
#include "core/units.h"
#include "layout/gobject.h"

class GPATH : public GOBJECT {
public:
    static constexpr int32_t SIZE = 88;
    // The flattening tolerance of the region-file form and the colour a path read from it takes.
    static constexpr int32_t TEXT_TOLERANCE = LENGTH_MIL;
    static constexpr int32_t TEXT_COLOUR = 0xC0C0C0;

    GPATH();
    GPATH(const PATH& outline, const char* style_name);

    GOBJECT* clone(int compact_copy) const override;
    BOX& bounds(BOX& out) const override;
    int hit_test(POINT p, int32_t& best) const override;
    int get_handles(PTRARRAY& handles) const override;
    int edit_handle(const EDITHANDLE& handle, int32_t x, int32_t y, int32_t tolerance, int operation,
                    int modifiers) override;
    int move_handle(const EDITHANDLE& handle) override;
    void transform(const TRANSFORM& t) override;
    void draw(const TRANSFORM& t, DVC& device, int32_t colour) const override;
    int edit_style() override;
    // Into an empty path only, as a transformed copy; 1 in every case.
    int add_to_path(PATH& target, const TRANSFORM& t, int direction) const override;
    void write_binary(RECORDBUF& buffer) const override;
    void read_binary(RECORDBUF& reader) override;
    // Paths keep their size whatever the units.
    void scale(int32_t numerator, int32_t denominator) override;
    int read_text(REGIONREADER& file) override;
    void write_text(REGIONWRITER& file) const override;
    void make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t,
                         SHAPELIST& shapes) const override;

    PATH path;
};
