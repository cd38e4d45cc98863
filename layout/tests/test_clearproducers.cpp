// The clearance shapes the board's items give: pad styles of every kind, pad records with their
// drill holes, tracks, the 2-D graphics and the layout objects that carry them.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/path.h"
#include "layout/bitmapobject.h"
#include "layout/clearcircle.h"
#include "layout/clearpoly.h"
#include "layout/clearrect.h"
#include "layout/clearseg.h"
#include "layout/csmpadstyle.h"
#include "layout/dimension.h"
#include "layout/dpadstyle.h"
#include "layout/ecpadstyle.h"
#include "layout/gbezier.h"
#include "layout/gbox.h"
#include "layout/gcircle.h"
#include "layout/gline.h"
#include "layout/gpath.h"
#include "layout/gpolyline.h"
#include "layout/graphicobject.h"
#include "layout/gsymbol.h"
#include "layout/gtext.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/spadstyle.h"
#include "layout/symbol.h"
#include "layout/tests/design_fixture.h"

namespace {

constexpr int32_t TH = LENGTH_MIL;
const LAYERSET TOP(0u), BOTTOM(15u), ALL_COPPER(LAYERSET_ALL_COPPER);

// Gives null both for an index past the end and for a shape of another class, so one null check
// covers a missing and a wrong shape. Test the result before reading through it.
template <class T> const T* as(const SHAPELIST& list, int32_t i) {
    return i < list.count() ? dynamic_cast<const T*>(list[i]) : nullptr;
}

// Keeps the list's order but skips shapes that are not segments, so the size can be smaller than
// list.count().
std::vector<SEGMENT> segments_of(const SHAPELIST& list) {
    std::vector<SEGMENT> out;
    for (int32_t i = 0; i < list.count(); ++i)
        if (const auto* s = dynamic_cast<const CLEARSEG*>(list[i])) out.push_back(s->segment);
    return out;
}

SEGMENT seg(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return SEGMENT{{x1, y1}, {x2, y2}};
}

} // namespace

class CLEARPRODUCERS : public DESIGN {};

// Every pad style class gives the shape of its kind, filled, of kind PAD, at the placement.
TEST_F(CLEARPRODUCERS, PadStylesByClass) {
    // The angle 900 is a quarter turn, which is why the boxes expected below have width and height
    // swapped.
    const TRANSFORM at{100000, 50000, 900, 0};
    STRATEGY s("S");
    {
        SHAPELIST l;
        // Both styles append to the same list, so index 0 is the 60 thou circle with radius 30 and
        // index 1 the 40 thou one with radius 20. A count of two also shows that a style on its
        // own adds no shape for its hole.
        CPADSTYLE("C", 60 * TH, 30 * TH).add_clearance_shapes(&s, TOP, at, l);
        CSMPADSTYLE("CS", 40 * TH).add_clearance_shapes(&s, TOP, at, l);
        ASSERT_EQ(l.count(), 2);
        const auto* c = as<CLEARCIRCLE>(l, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->centre, POINT({100000, 50000}));
        EXPECT_EQ(c->radius, 30 * TH);
        EXPECT_EQ(c->kind, SHAPE_PAD);
        EXPECT_TRUE(c->filled);
        EXPECT_EQ(c->layers, TOP);
        // A shape's clearances are indexed by the kind of the other shape, so the PAD entry of a
        // pad holds the strategy's pad-to-pad distance.
        EXPECT_EQ(c->clearances[SHAPE_PAD], s.clearance[CLEAR_PAD_PAD]);
        ASSERT_NE(as<CLEARCIRCLE>(l, 1), nullptr);
        EXPECT_EQ(as<CLEARCIRCLE>(l, 1)->radius, 20 * TH);
    }
    // The rectangular kinds: w x h about the origin, turned with the pad.
    std::unique_ptr<PADSTYLE> rects[] = {std::make_unique<SPADSTYLE>("S", 40 * TH, 0),
                                         std::make_unique<DPADSTYLE>("D", 40 * TH, 20 * TH, 10 * TH),
                                         std::make_unique<RSMPADSTYLE>("R", 40 * TH, 20 * TH)};
    for (const auto& style : rects) {
        SHAPELIST l;
        style->add_clearance_shapes(&s, TOP, at, l);
        const auto* r = as<CLEARRECT>(l, 0);
        ASSERT_NE(r, nullptr) << style->name();
        EXPECT_EQ(l.count(), 1);
        EXPECT_TRUE(r->filled);
        // For D, 40 by 20 thou, w is 20 and h is 10 thou: after the turn the box reaches 10 thou
        // either side in x and 20 in y. The square S looks the same either way, so only the other
        // two prove the turn.
        const int32_t w = style->width / 2, h = style->height / 2;
        EXPECT_EQ(r->box, BOX(100000 - h, 50000 - w, 100000 + h, 50000 + w)) << style->name();
    }
    {
        // The edge connector's finger: from -w/2 below the origin to h - w/2 above it.
        SHAPELIST l;
        // With w = 20 and h = 100 the finger runs from -10 to 90 thou in y. It is not centred on
        // the origin, so it is tested apart from the loop and without a turn.
        ECPADSTYLE("E", 20 * TH, 100 * TH).add_clearance_shapes(&s, TOP, TRANSFORM{0, 0, 0, 0}, l);
        ASSERT_NE(as<CLEARRECT>(l, 0), nullptr);
        EXPECT_EQ(as<CLEARRECT>(l, 0)->box, BOX(-10 * TH, -10 * TH, 10 * TH, 90 * TH));
    }
    {
        PSMPADSTYLE p("P");
        const POINT tri[] = {{0, 0}, {1000, 0}, {0, 2000}};
        p.set_shape(POLYGON::from_points(tri, 3), {0, 0});
        SHAPELIST l;
        p.add_clearance_shapes(&s, TOP, TRANSFORM{500, 500, 0, 0}, l);
        const auto* poly = as<CLEARPOLY>(l, 0);
        ASSERT_NE(poly, nullptr);
        // Three points give three edges, since the closing one from (0, 2000) back to (0, 0)
        // counts too. The placement adds 500 to both coordinates, so the first edge runs from
        // (500, 500) to (1500, 500).
        ASSERT_EQ(poly->edges.size(), 3u);
        EXPECT_EQ(poly->edges[0], seg(500, 500, 1500, 500));
        EXPECT_TRUE(poly->filled);
        SHAPELIST none;
        PSMPADSTYLE("EMPTY").add_clearance_shapes(&s, TOP, TRANSFORM{0, 0, 0, 0}, none);
        EXPECT_EQ(none.count(), 0) << "a polygonal pad without a shape gives nothing";
    }
}

TEST_F(CLEARPRODUCERS, PadStackTakesEachLayersStyleAndTheHoleWhereOneIsMissing) {
    CPADSTYLE big("BIG", 80 * TH, 0), small("SMALL", 50 * TH, 0);
    PADSTACK stack("STK", nullptr);
    // Only the two outer layers get a style; the layers between them stay empty on purpose for the
    // second block.
    stack.set_layer_style(0, &big);
    stack.set_layer_style(15, &small);
    const TRANSFORM at{1000, 2000, 0, 0};
    {
        SHAPELIST l;
        // Bits 0 and 15 pick the two layers that have styles, so each gives its own circle and no
        // hole is needed. The strategy may be null here.
        stack.add_clearance_shapes(nullptr, LAYERSET(0x80008001u), at, l);
        ASSERT_EQ(l.count(), 2);
        EXPECT_EQ(as<CLEARCIRCLE>(l, 0)->layers, TOP);
        EXPECT_EQ(as<CLEARCIRCLE>(l, 0)->radius, 40 * TH);
        EXPECT_EQ(as<CLEARCIRCLE>(l, 1)->layers, BOTTOM);
        EXPECT_EQ(as<CLEARCIRCLE>(l, 1)->radius, 25 * TH);
    }
    {
        // Inner layer 1 has no style: the hole is an edge of every copper layer.
        SHAPELIST l;
        // The pads come first and the hole last. However many inner layers lack a style, a single
        // hole shape stands for them, so the count is three.
        stack.add_clearance_shapes(nullptr, ALL_COPPER, at, l);
        ASSERT_EQ(l.count(), 3);
        const auto* hole = as<CLEARCIRCLE>(l, 2);
        ASSERT_NE(hole, nullptr);
        EXPECT_EQ(hole->kind, SHAPE_EDGE);
        EXPECT_EQ(hole->layers, ALL_COPPER);
        // The test sets no hole size, so the expected radius is read from the stack itself.
        EXPECT_EQ(hole->radius, stack.hole / 2);
        EXPECT_EQ(hole->centre, POINT({1000, 2000}));
    }
}

TEST_F(CLEARPRODUCERS, PadRecords) {
    // A pin of style C60 (30 th hole) on top copper only: its copper, and its hole on every
    // copper layer; on all copper layers the hole needs no shape of its own.
    auto* o = new TESTOBJECT(BOX(-1000, -1000, 1000, 1000));
    o->add_pins({{0, 0}, {200000, 0}}, 0, TOP);
    // Widening this pin to all copper is the only difference between the two: its pad then covers
    // the hole on each copper layer.
    o->pin(1)->layers = ALL_COPPER;
    object_list.add(o);
    struct CASE {
        PADREC* pad;
        int32_t shapes;
    } cases[] = {{o->pin(0), 2}, {o->pin(1), 1}};
    for (const CASE& c : cases) {
        SHAPELIST l;
        c.pad->add_clearance_shapes(l);
        EXPECT_EQ(l.count(), c.shapes);
    }
    SHAPELIST pin_shapes;
    o->pin(0)->add_clearance_shapes(pin_shapes);
    ASSERT_NE(as<CLEARCIRCLE>(pin_shapes, 1), nullptr);
    EXPECT_EQ(as<CLEARCIRCLE>(pin_shapes, 1)->kind, SHAPE_EDGE);
    // The copper is at index 0 and the hole at index 1; a 30 thou hole has a radius of 15.
    EXPECT_EQ(as<CLEARCIRCLE>(pin_shapes, 1)->radius, 15 * TH);
    // The object gives its untagged pins' shapes.
    SHAPELIST from_object;
    o->add_clearance_shapes(from_object);
    // Two shapes from pin 0 and one from pin 1.
    EXPECT_EQ(from_object.count(), 3);
    o->pin(1)->set_tagged(1);
    // Shapes are appended, never replaced. Without the clearing, the second call would bring the
    // count to five instead of the two that pin 0 gives.
    clear_shape_list(from_object);
    o->add_clearance_shapes(from_object);
    EXPECT_EQ(from_object.count(), 2);

    // Free pads: no hole shape (not a pin); none when tagged; none on the drill layer alone or
    // with a style beyond the table.
    PADREC* via = free_pad(0, 0, 2, ALL_COPPER);
    // One list is shared by the calls below. The via adds the only shape, so a count that stays at
    // one means the latest call appended nothing.
    SHAPELIST l;
    via->add_clearance_shapes(l);
    EXPECT_EQ(l.count(), 1);
    via->set_tagged(1);
    via->add_clearance_shapes(l);
    EXPECT_EQ(l.count(), 1);
    PADREC* drill = free_pad(0, 0, 0, LAYERSET(static_cast<uint32_t>(LAYER_DRILL)));
    drill->add_clearance_shapes(l);
    EXPECT_EQ(l.count(), 1);
    PADREC* stray = free_pad(0, 0, 0, TOP);
    stray->style = 999;
    stray->add_clearance_shapes(l);
    EXPECT_EQ(l.count(), 1);
}

TEST_F(CLEARPRODUCERS, Tracks) {
    // The expected clearance is read through find_strategy, which gives null for a missing name,
    // so SIGNAL has to exist. Net A names no strategy of its own.
    strategy_table.make("SIGNAL");
    TRACK* t = track(0, {{0, 0}, {1000, 0}, {1000, 2000}}, net_table.intern("A"));
    SHAPELIST l;
    t->add_clearance_shapes(l);
    ASSERT_EQ(l.count(), 2);
    // Three points give two segments, in the order of the track, each starting where the one
    // before ended.
    EXPECT_EQ(segments_of(l), (std::vector<SEGMENT>{seg(0, 0, 1000, 0), seg(1000, 0, 1000, 2000)}));
    EXPECT_EQ(l[0]->kind, SHAPE_TRACE);
    EXPECT_EQ(l[0]->half_width, 5 * TH);
    EXPECT_EQ(l[0]->layers, TOP);
    EXPECT_EQ(l[0]->clearances[SHAPE_TRACE],
              strategy_table.find_strategy("SIGNAL")->clearance[CLEAR_TRACK_TRACK]);
    TRACK* via_segment = track(15, {{0, 0}, {0, 500}});
    // This flag alone changes the kind from TRACE to VIA. The printed name stays "TRACE", so code
    // that must tell the two apart has to compare kind, not kind_name().
    via_segment->flags |= TRACK_AUTOROUTED;
    via_segment->add_clearance_shapes(l);
    ASSERT_EQ(l.count(), 3);
    EXPECT_EQ(l[2]->kind, SHAPE_VIA);
    EXPECT_STREQ(l[2]->kind_name(), "TRACE");
    // A tagged track gives nothing, so the count stays at three.
    t->set_tagged(1);
    t->add_clearance_shapes(l);
    EXPECT_EQ(l.count(), 3);
}

TEST_F(CLEARPRODUCERS, GraphicsByClass) {
    const TRANSFORM t{1000, 0, 0, 0};
    // Each call returns a fresh list, and the transform shifts x by 1000. Assigning a new result
    // to l frees the old list, so pointers taken from it with as<> must not be kept across calls.
    auto shapes = [&](const GOBJECT& g, int kind, LAYERSET on = TOP) {
        auto l = std::make_unique<SHAPELIST>();
        g.make_drc_shapes(kind, on, t, *l);
        return l;
    };
    GLINE line(seg(0, 0, 100, 0), nullptr);
    line.style.width = 10;
    auto l = shapes(line, SHAPE_GRAPHIC);
    EXPECT_EQ(segments_of(*l), (std::vector<SEGMENT>{seg(1000, 0, 1100, 0)}));
    // A line encloses no area, so it occupies nothing.
    EXPECT_EQ((*l)[0]->half_width, 5);
    EXPECT_EQ(shapes(line, SHAPE_OCCUPANCY)->count(), 0);

    GBOX box(BOX(0, 0, 100, 50), nullptr);
    box.style.width = 4;
    l = shapes(box, SHAPE_EDGE);
    ASSERT_NE(as<CLEARRECT>(*l, 0), nullptr);
    EXPECT_FALSE(as<CLEARRECT>(*l, 0)->filled) << "an outline";
    // The outline grows by half the pen width, 4 / 2 = 2: x from 1000 - 2 to 1100 + 2, y from -2
    // to 52.
    EXPECT_EQ(as<CLEARRECT>(*l, 0)->box, BOX(998, -2, 1102, 52));
    l = shapes(box, SHAPE_OCCUPANCY);
    ASSERT_NE(as<CLEARRECT>(*l, 0), nullptr);
    EXPECT_TRUE(as<CLEARRECT>(*l, 0)->filled);
    // The pen width plays no part here. Because of the shrinking, boxes that share an edge at x =
    // 1100 do not overlap: one ends at 1099, the other begins at 1101.
    EXPECT_EQ(as<CLEARRECT>(*l, 0)->box, BOX(1001, 1, 1099, 49)) << "shrunk by one";

    GCIRCLE circle(0, 0, 500, nullptr);
    l = shapes(circle, SHAPE_GRAPHIC);
    ASSERT_NE(as<CLEARCIRCLE>(*l, 0), nullptr);
    EXPECT_FALSE(as<CLEARCIRCLE>(*l, 0)->filled);
    EXPECT_EQ(as<CLEARCIRCLE>(*l, 0)->centre, POINT({1000, 0}));
    l = shapes(circle, SHAPE_OCCUPANCY);
    EXPECT_TRUE(as<CLEARCIRCLE>(*l, 0)->filled);
    // Shrunk by one like the box, from 500 to 499.
    EXPECT_EQ(as<CLEARCIRCLE>(*l, 0)->radius, 499);

    const POINT pts[] = {{0, 0}, {100, 0}, {100, 100}};
    // The second pointer is the last point itself, not one past it: pts + 2 gives three points and
    // two segments. Passing pts twice, as below, means a single point and so no segment.
    GPOLYLINE poly(pts, pts + 2, nullptr);
    EXPECT_EQ(segments_of(*shapes(poly, SHAPE_GRAPHIC)),
              (std::vector<SEGMENT>{seg(1000, 0, 1100, 0), seg(1100, 0, 1100, 100)}));
    // Here the layer, not the kind, asks for occupancy, and that is enough for the polyline to
    // give nothing.
    EXPECT_EQ(shapes(poly, SHAPE_GRAPHIC, LAYERSET(static_cast<uint32_t>(LAYER_OCCUPANCY)))->count(), 0);
    GPOLYLINE single(pts, pts, nullptr);
    EXPECT_EQ(shapes(single, SHAPE_GRAPHIC)->count(), 0);

    // A curve: a chain of segments from its start to its end, each within the tolerance.
    const POINT controls[] = {{0, 0}, {0, 100000}, {100000, 100000}, {100000, 0}};
    GBEZIER curve(controls, nullptr);
    l = shapes(curve, SHAPE_GRAPHIC);
    const auto chain = segments_of(*l);
    // The number of pieces depends on the tolerance, so only a minimum is required. The two ends
    // must be exact, 0 and 100000 shifted by 1000, and neighbours must share a point, or the chain
    // would leave gaps that a clearance check could miss.
    ASSERT_GE(chain.size(), 4u);
    EXPECT_EQ(chain.front().a, POINT({1000, 0}));
    EXPECT_EQ(chain.back().b, POINT({101000, 0}));
    for (size_t i = 1; i < chain.size(); ++i)
        EXPECT_EQ(chain[i].a, chain[i - 1].b);

    PATH outline;
    outline.set_box(BOX(0, 0, 200, 100));
    GPATH path(outline, nullptr);
    l = shapes(path, SHAPE_GRAPHIC);
    ASSERT_NE(as<CLEARPOLY>(*l, 0), nullptr);
    EXPECT_TRUE(as<CLEARPOLY>(*l, 0)->filled) << "an area of copper on one layer";
    EXPECT_TRUE(as<CLEARPOLY>(*l, 0)->contains({1100, 50}));
    l = shapes(path, SHAPE_EDGE, ALL_COPPER);
    EXPECT_FALSE(as<CLEARPOLY>(*l, 0)->filled) << "an edge of every copper layer: its outline";
    l = shapes(path, SHAPE_OCCUPANCY);
    ASSERT_NE(as<CLEARRECT>(*l, 0), nullptr);
    // The path occupies its full bounding box; unlike the box and the circle it is not shrunk by
    // one.
    EXPECT_EQ(as<CLEARRECT>(*l, 0)->box, BOX(1000, 0, 1200, 100));

    GTEXT text(TRANSFORM{0, 0, 0, 0}, nullptr, "ABC");
    l = shapes(text, SHAPE_GRAPHIC);
    ASSERT_NE(as<CLEARRECT>(*l, 0), nullptr);
    BOX text_box;
    // Text gives one filled rectangle instead of its strokes. The bounds are in the text's own
    // coordinates, so they need the same transform before they can be compared.
    text.bounds(text_box);
    text_box.transform(t);
    EXPECT_EQ(as<CLEARRECT>(*l, 0)->box, text_box);
    EXPECT_TRUE(as<CLEARRECT>(*l, 0)->filled);
    EXPECT_EQ(shapes(text, SHAPE_OCCUPANCY)->count(), 0);

    // A symbol gives its members' shapes under its placement and the transform.
    SYMBOL* definition = new SYMBOL("TESTSYM");
    definition->append(new GLINE(seg(0, 0, 10, 0), nullptr));
    definition->append(new GCIRCLE(0, 0, 5, nullptr));
    // Both placements add up: 100 from the instance and 1000 from the transform put the line's
    // start at (1100, 100). The shapes follow the order in which the members were appended, so the
    // circle is at index 1.
    GSYMBOL instance(TRANSFORM{100, 100, 0, 0}, definition);
    l = shapes(instance, SHAPE_GRAPHIC);
    ASSERT_EQ(l->count(), 2);
    EXPECT_EQ(segments_of(*l), (std::vector<SEGMENT>{seg(1100, 100, 1110, 100)}));
    EXPECT_EQ(as<CLEARCIRCLE>(*l, 1)->centre, POINT({1100, 100}));
    // The instance lives until the end of the test, so its link is cut before the definition is
    // deleted; otherwise it would hold a dangling pointer.
    instance.definition = nullptr;
    delete definition;
}

TEST_F(CLEARPRODUCERS, LayoutObjectsByLayer) {
    auto shapes_of = [](LAYOUTOBJECT& o) {
        auto l = std::make_unique<SHAPELIST>();
        o.add_clearance_shapes(*l);
        return l;
    };
    // A keepout or board edge counts for copper on each layer, so its shape carries the whole
    // copper set instead of the object's own layer. Where the count is zero, kind and layers are
    // not used.
    struct CASE {
        int layer;
        int32_t count;
        int32_t kind;
        uint32_t layers;
    } cases[] = {
        {0, 1, SHAPE_GRAPHIC, 0},
        {7, 1, SHAPE_GRAPHIC, 7},
        {LAYER_KEEPOUT, 1, SHAPE_EDGE, LAYERSET_ALL_COPPER},
        {LAYER_BOARD_EDGE, 1, SHAPE_EDGE, LAYERSET_ALL_COPPER},
        {LAYER_TOP_SILK, 0, 0, 0},
        {LAYER_MECH_1, 0, 0, 0},
        {LAYER_OCCUPANCY, 0, 0, 0},
    };
    for (const CASE& c : cases) {
        GRAPHICOBJECT g(LAYERSET(static_cast<uint32_t>(c.layer)),
                        new GLINE(seg(100, 100, 5000, 100), nullptr));
        const auto l = shapes_of(g);
        ASSERT_EQ(l->count(), c.count) << c.layer;
        // The list is empty for these rows, so (*l)[0] must not be read.
        if (c.count == 0) continue;
        EXPECT_EQ((*l)[0]->kind, c.kind) << c.layer;
        EXPECT_EQ((*l)[0]->layers, LAYERSET(c.layers)) << c.layer;
        EXPECT_EQ(segments_of(*l), (std::vector<SEGMENT>{seg(100, 100, 5000, 100)})) << "on the board";
    }

    BITMAPOBJECT bitmap(TOP, BOX(100, 200, 1100, 700), {});
    auto l = shapes_of(bitmap);
    ASSERT_NE(as<CLEARRECT>(*l, 0), nullptr);
    // The last constructor argument is empty, yet the shape is the full rectangle: it comes from
    // the box alone.
    EXPECT_EQ(as<CLEARRECT>(*l, 0)->box, BOX(100, 200, 1100, 700));
    EXPECT_TRUE(as<CLEARRECT>(*l, 0)->filled);
    BITMAPOBJECT silk_bitmap(LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), BOX(0, 0, 10, 10), {});
    EXPECT_EQ(shapes_of(silk_bitmap)->count(), 0);

    // A dimension: its line, the two barbs at each end and its label's box.
    DIMENSION dim(TOP, {0, 0}, {1000000, 0});
    dim.update_text(1);
    l = shapes_of(dim);
    const auto lines = segments_of(*l);
    // One line plus two barbs at each of two ends. The line comes first, then the start's barbs
    // with arrows 0 and 1, then the end's with 2 and 3. Each barb begins at the end point it
    // belongs to.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], seg(0, 0, 1000000, 0));
    EXPECT_EQ(lines[1], seg(0, 0, dim.arrows[0].x, dim.arrows[0].y));
    EXPECT_EQ(lines[4], seg(1000000, 0, dim.arrows[3].x, dim.arrows[3].y));
    // A hidden label adds no box. A visible one comes after the five segments, at index 5, and
    // segments_of leaves it out.
    ASSERT_EQ(l->count(), dim.label.is_visible() ? 6 : 5);
    if (dim.label.is_visible()) {
        EXPECT_EQ(as<CLEARRECT>(*l, 5)->box, dim.label.bounds());
    }
    // Turning off the start arrow drops its two barbs, leaving the line and the two at the far
    // end.
    dim.start_arrow = 0;
    EXPECT_EQ(segments_of(*shapes_of(dim)).size(), 3u);
    DIMENSION on_silk(LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0}, {1000, 0});
    EXPECT_EQ(shapes_of(on_silk)->count(), 0);
}
