#pragma once
// A rectangle graphic: the box (0, 0)-(width, height) in its own coordinates, placed by a
// transform. A box is never normalised: dragging an edge past the opposite one gives a
// negative width or height.
#include "layout/gobject.h"

class GBOX : public GOBJECT {
public:
    static constexpr int32_t SIZE = 56;

    GBOX();
    // Placed at the box's lower corner, unrotated.
    GBOX(const BOX& box, const char* style_name);

    GOBJECT* clone(int compact_copy) const override;
    BOX& bounds(BOX& out) const override;
    int hit_test(POINT p, int32_t& best) const override;
    int get_handles(PTRARRAY& handles) const override;
    int move_handle(const EDITHANDLE& handle) override;
    void transform(const TRANSFORM& t) override;
    void draw(const TRANSFORM& t, DVC& device, int32_t colour) const override;
    int edit_style() override;
    int add_to_path(PATH& path, const TRANSFORM& t, int direction) const override;
    void read_binary(RECORDBUF& reader) override;
    void read_legacy(RECORDBUF& reader) override;
    void scale(int32_t numerator, int32_t denominator) override;
    int read_text(REGIONREADER& file) override;
    void make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t,
                         SHAPELIST& shapes) const override;

    // The corners (0,0), (w,0), (w,h), (0,h) placed by the box's placement and then by t.
    void corners(const TRANSFORM& t, POINT* out) const;
    void set_box(const BOX& box);

    TRANSFORM placement{0, 0, 0, 0};
    int32_t width = 0;
    int32_t height = 0;

protected:
    int32_t body_values(int32_t* out) const override;
    void set_body_values(const int32_t* values, int32_t n) override;
};
