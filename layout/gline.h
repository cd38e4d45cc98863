/*
 * Declares the line as a GOBJECT whose body is the four coordinates of its ends, which the base
 * class handles through the two protected overrides.
 */
#pragma once
// A straight line graphic between two points.
#include "core/segment.h"
#include "layout/gobject.h"

class GLINE : public GOBJECT {
public:
    // The 36 header bytes plus four values of 4 bytes; it must equal the LINE entry of the table
    // behind class_size.
    static constexpr int32_t SIZE = 52;

    GLINE();
    GLINE(const SEGMENT& segment, const char* style_name);

    GOBJECT* clone(int compact_copy) const override;
    BOX& bounds(BOX& out) const override;
    int hit_test(POINT p, int32_t& best) const override;
    int get_handles(PTRARRAY& handles) const override;
    int move_handle(const EDITHANDLE& handle) override;
    void transform(const TRANSFORM& t) override;
    void draw(const TRANSFORM& t, DVC& device, int32_t colour) const override;
    int edit_style() override;
    int add_to_path(PATH& path, const TRANSFORM& t, int direction) const override;
    void make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t,
                         SHAPELIST& shapes) const override;

    SEGMENT line{{0, 0}, {0, 0}};

protected:
    int32_t body_values(int32_t* out) const override;
    void set_body_values(const int32_t* values, int32_t n) override;
};
