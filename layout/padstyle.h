#pragma once
// The common part of pad and via styles: sizes, drill data and the shape operations every pad
// kind answers (extent, hit test, drawing in every draw mode, drill tools). Lengths in length
// units; 2540 is one thou.
#include <cstdint>

#include "core/box.h"
#include "core/drawmode.h"
#include "core/layerset.h"
#include "core/transform.h"
#include "core/units.h"
#include "layout/style.h"

class DSNWRITER;
class DVC;
class DRILLTOOLLIST;
class PTRARRAY;
class SHAPELIST;
class STRATEGY;
struct DRILLTOOL;

// The default solder-resist growth (10 th) and the drill margin added to half a hole.
constexpr int32_t PAD_DEFAULT_GUARD = 10 * LENGTH_MIL;
constexpr int32_t DRILL_MARGIN = 5 * LENGTH_MIL;

class PADSTYLE : public STYLE {
public:
    explicit PADSTYLE(const char* name);

    // ---- Virtual operations 8-19 (after those of STYLE) ----
    // The pad's box at the placement.
    virtual BOX bounds(const TRANSFORM& placement) const;
    virtual int is_stack() const;
    virtual int has_hole() const;
    virtual int is_smt() const;
    virtual LAYERSET copper_layers(LAYERSET layers) const;
    // A point relative to the pad origin (unrotated) lies on the pad.
    virtual int hit_test(int32_t x, int32_t y) const;
    virtual void register_drill_tool(DRILLTOOLLIST& tools);
    // pin_flag: the pad is a pin of a placed object (its hole is filled in the drill layer's
    // screen colour).
    virtual void draw(LAYERSET layers, const TRANSFORM& placement, int pin_flag, DVC& device,
                      int mode) const = 0;
    // LAYERSET::colour of the layers in the mode; -1: not drawn.
    virtual int32_t colour(LAYERSET layers, int mode) const;
    // The clearance shapes (SHAPE_PAD, filled) of a pad on the layers at the placement, with the
    // net strategy's clearances. The base: the rectangle of the two sizes about the origin.
    virtual void add_clearance_shapes(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                                      SHAPELIST& shapes) const;
    // The obstacle a copper zone on the layer keeps clear of: the pad grown by the growth on
    // every side (a negative growth shrinks it). The base: a RECTOBSTACLE of the pad's box at
    // the placement, centred on the pad.
    virtual void add_zone_obstacle(int layer, const TRANSFORM& placement, int32_t growth,
                                   PTRARRAY& obstacles) const;
    // The pad's shape clause in the outside autorouter's design description, on the layer of
    // that code, under the pad's transform.
    virtual void write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const = 0;

    // ---- Non-virtual operations ----
    // The drill hole as an edge of every copper layer (a filled SHAPE_EDGE circle of half the
    // hole at the pad); nothing without a hole.
    void add_hole_shape(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                        SHAPELIST& shapes) const;
    // The hole alone (modes 0, 1, 2, 5 a filled circle, 10 the tool's symbol or circle, 11 a
    // drilled round pad).
    void draw_drill(LAYERSET layers, const TRANSFORM& placement, DVC& device, int mode) const;
    int32_t drill_margin_radius() const { return hole / 2 + DRILL_MARGIN; }
    // The layers of a pad of this style placed on the side of the given layer: its copper
    // layers when it has a hole; else the top copper layer (a stack: its copper layers), turned
    // to the bottom for a bottom-side layer.
    LAYERSET side_layers(int side_layer) const;

    int32_t width = 0;
    int32_t height = 0;
    int32_t mark = 0;                  // drill mark: hole left open on artwork output
    int32_t hole = 0;                  // plated hole diameter; 0: none
    int32_t guard = PAD_DEFAULT_GUARD; // resist growth per side; negative: covered
    DRILLTOOL* drill_tool = nullptr;   // not owned

protected:
    // Reads NAME,KEYWORD,WIDTH,HEIGHT,HOLE,GUARD[,MARK] into the fields (missing or unreadable
    // lengths keep their values; a missing MARK becomes HOLE).
    void read_pad_line(const char* line);
    void write_pad_line(char* buffer, size_t size, STREAM& stream) const;
    // The hole fill of a pin in the normal modes: a round pad of the hole's size in the drill
    // layer's screen colour (a pin) or colour 0.
    void fill_hole(const TRANSFORM& placement, int pin_flag, DVC& device) const;
    // A RECTOBSTACLE at the centre: the box grown by the growth on every side.
    static void add_box_obstacle(POINT centre, const BOX& box, int32_t growth, PTRARRAY& obstacles);
    // The shape clause of a box about the pad origin under the transform: "(rect ...)" for
    // quarter turns, else "(polygon ...)" of its four corners.
    static void write_dsn_box(DSNWRITER& writer, const char* layer, const BOX& box, const TRANSFORM& t);
};

// The drill layer's screen and output colours (layer 29).
int32_t drill_screen_colour();
int32_t drill_output_colour();
