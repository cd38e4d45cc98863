#pragma once
// A cubic Bézier curve graphic: start, two control points, end.
#include "core/bezierseg.h"
#include "layout/gobject.h"

struct ARCDESC;

class GBEZIER : public GOBJECT {
public:
    static constexpr int32_t SIZE = 68;

    GBEZIER();
    GBEZIER(const POINT* points, const char* style_name);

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
    int read_text(REGIONREADER& file) override;
    void make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t,
                         SHAPELIST& shapes) const override;

    void set_arc(const ARCDESC& arc);

    BEZIERSEG curve;

protected:
    int32_t body_values(int32_t* out) const override;
    void set_body_values(const int32_t* values, int32_t n) override;
    // The arc description of a record at offset 16, as the curve.
    void read_arc_record(RECORDBUF& reader);
    // A value passed over, then the eight values of an arc description.
    int read_arc_text(REGIONREADER& file);
};
