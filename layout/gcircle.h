/*
 * Declares the circle as a GOBJECT whose body is three int32 values, so the base class can read,
 * write and scale it through the two protected overrides.
 */
#pragma once
// A circle graphic: centre and radius.
#include "layout/gobject.h"

class GCIRCLE : public GOBJECT {
public:
    // The 36 header bytes plus three values of 4 bytes; it must equal the CIRCLE entry of the
    // table behind class_size, which limits what records may fill.
    static constexpr int32_t SIZE = 48;

    GCIRCLE();
    GCIRCLE(int32_t cx, int32_t cy, int32_t r, const char* style_name);

    GOBJECT* clone(int compact_copy) const override;
    BOX& bounds(BOX& out) const override;
    int hit_test(POINT p, int32_t& best) const override;
    int get_handles(PTRARRAY& handles) const override;
    int move_handle(const EDITHANDLE& handle) override;
    void transform(const TRANSFORM& t) override;
    void draw(const TRANSFORM& t, DVC& device, int32_t colour) const override;
    int edit_style() override;
    // Only into an empty path: the integer points of the four quarters, closed.
    int add_to_path(PATH& path, const TRANSFORM& t, int direction) const override;
    void make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t,
                         SHAPELIST& shapes) const override;

    POINT centre{0, 0};
    int32_t radius = 0;

protected:
    int32_t body_values(int32_t* out) const override;
    void set_body_values(const int32_t* values, int32_t n) override;
};
