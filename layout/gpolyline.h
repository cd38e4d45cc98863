#pragma once
// A polyline graphic of at most 256 points: a line from each point to the next.
#include "layout/gobject.h"

class GPOLYLINE : public GOBJECT {
public:
    static constexpr int32_t MAX_POINTS = 256;
    static constexpr int32_t SIZE = 40 + 8 * MAX_POINTS;

    // No points; the object size of the whole array.
    GPOLYLINE();
    // The points from first to last inclusive, the first 256 of them when there are more.
    GPOLYLINE(const POINT* first, const POINT* last, const char* style_name);

    GOBJECT* clone(int compact_copy) const override;
    BOX& bounds(BOX& out) const override;
    // A polyline of one point is never hit.
    int hit_test(POINT p, int32_t& best) const override;
    void transform(const TRANSFORM& t) override;
    void draw(const TRANSFORM& t, DVC& device, int32_t colour) const override;
    int edit_style() override;
    int add_to_path(PATH& path, const TRANSFORM& t, int direction) const override;
    void read_legacy(RECORDBUF& reader) override;
    void scale(int32_t numerator, int32_t denominator) override;
    void make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t,
                         SHAPELIST& shapes) const override;

    // Every reader keeps the count within 0..256 and within the points it was given.
    int32_t count = 0;
    POINT points[MAX_POINTS]{};

protected:
    int32_t body_values(int32_t* out) const override;
    void set_body_values(const int32_t* values, int32_t n) override;
};
