/*
 * Tests the pad and trace styles by themselves first, then the STYLETABLE that holds them. A
 * PADSTACK refers to other styles for its layers, by pointer and by name, so most table tests
 * check that those references still lead to the right style after a replacement, a registration or
 * a merge. Lengths are in units of 10 nm, with 2540 to the thou, and angles in tenths of a degree,
 * so 900 is a quarter turn.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "core/numformat.h"
#include "layout/cpadstyle.h"
#include "layout/csmpadstyle.h"
#include "layout/dpadstyle.h"
#include "layout/drilltool.h"
#include "layout/ecpadstyle.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/rsmpadstyle.h"
#include "layout/spadstyle.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"

namespace {
struct SIZES {
    // The mark stands before the hole here, whereas a line of a style file gives hole, guard,
    // mark. Mind the order when adding expected values.
    int32_t width, height, mark, hole, guard;
    bool operator==(const SIZES&) const = default;
};
SIZES sizes(const PADSTYLE& s) {
    return {s.width, s.height, s.mark, s.hole, s.guard};
}
} // namespace

TEST(Styles, ConstructorsGiveTheirDefaults) {
    // A size of 0 and a hole of -1 ask for the defaults: 152400 is 60 thou, 50800 is 20 and 25400
    // is 10.
    EXPECT_EQ(sizes(CPADSTYLE("C", 0, -1)), (SIZES{152400, 152400, 25400, 50800, 25400}));
    // The hole of 30 brings the mark to 30 as well, while the default hole above goes with a mark
    // of 25400.
    EXPECT_EQ(sizes(CPADSTYLE("C", 100, 30)), (SIZES{100, 100, 30, 30, 25400}));
    EXPECT_EQ(sizes(SPADSTYLE("S", 0, -1)), (SIZES{152400, 152400, 25400, 50800, 25400}));
    EXPECT_EQ(sizes(DPADSTYLE("D", 0, 0, -1)), (SIZES{152400, 254000, 25400, 50800, 25400}));
    EXPECT_EQ(sizes(ECPADSTYLE("E", 0, 0)), (SIZES{152400, 1016000, 0, 0, 25400}));
    EXPECT_EQ(sizes(CSMPADSTYLE("M", 0)), (SIZES{152400, 152400, 0, 0, 25400}));
    EXPECT_EQ(sizes(RSMPADSTYLE("R", 0, 0)), (SIZES{152400, 254000, 0, 0, 25400}));
    EXPECT_EQ(sizes(PSMPADSTYLE("P")), (SIZES{0, 0, 0, 0, 0}));
    PADSTACK stack("K", nullptr);
    EXPECT_EQ(stack.mark, 25400);
    EXPECT_EQ(stack.hole, 50800);
    EXPECT_EQ(stack.hole_kind, STACK_HOLE);
    EXPECT_EQ(stack.slot_a, 63500);
    EXPECT_EQ(TRACESTYLE("T", 0).width, 25400);
    // Names are cut after 11 characters.
    EXPECT_STREQ(CPADSTYLE("A_VERY_LONG_NAME", 0, -1).name(), "A_VERY_LONG");
    EXPECT_STREQ(CPADSTYLE("C", 0, -1).keyword(), "CPAD");
}

TEST(Styles, HolesAndSurfaceMount) {
    // A hole of 0 means no hole at all, unlike -1, which would give the default one. Registering
    // such a pad adds no tool and leaves its pointer null.
    CPADSTYLE undrilled("C", 100, 0);
    EXPECT_FALSE(undrilled.has_hole());
    DRILLTOOLLIST tools;
    undrilled.register_drill_tool(tools);
    EXPECT_EQ(tools.count(), 0);
    EXPECT_EQ(undrilled.drill_tool, nullptr);

    RSMPADSTYLE smd("R", 0, 0);
    EXPECT_TRUE(smd.is_smt());
    smd.hole = 25400; // a hole given in its file line
    EXPECT_FALSE(smd.is_smt());
    EXPECT_FALSE(CPADSTYLE("C", 0, -1).is_smt());
    PADSTACK smt("K", nullptr);
    // The stack still has its default hole size of 50800, so here it is hole_kind that decides,
    // not the size as for the pad above.
    smt.hole_kind = STACK_SMT;
    EXPECT_TRUE(smt.is_smt());
    EXPECT_FALSE(smt.has_hole());
    // Half the default hole of 50800 is 25400, and a margin of 12700 is added to it.
    EXPECT_EQ(CPADSTYLE("C", 0, -1).drill_margin_radius(), 25400 + 12700);
}

TEST(Styles, DrillToolsAreSharedByKeyAndTheirTextsBounded) {
    DRILLTOOLLIST tools;
    // The size of huge is close to the largest 32-bit number, ten digits long, to see that the
    // tool's text stays within its 11 characters.
    CPADSTYLE a("A", 0, 50800), b("B", 0, 50800), huge("H", 0, 2147483000);
    a.register_drill_tool(tools);
    b.register_drill_tool(tools);
    EXPECT_EQ(tools.count(), 1);
    EXPECT_EQ(a.drill_tool, b.drill_tool);
    EXPECT_EQ(a.drill_tool->size, 50800);
    huge.register_drill_tool(tools);
    ASSERT_NE(huge.drill_tool, nullptr);
    EXPECT_LE(std::strlen(huge.drill_tool->text), 11u);
    PADSTACK slot("K", nullptr);
    slot.hole_kind = STACK_SLOT;
    slot.register_drill_tool(tools);
    EXPECT_STREQ(slot.drill_tool->text, "SLOT");
    // For a slot the tool takes its size from slot_a, 63500 by default, and not from the hole of
    // 50800.
    EXPECT_EQ(slot.drill_tool->size, 63500);
}

TEST(Styles, BoundsFollowThePlacement) {
    CPADSTYLE round("C", 152401, 0);
    // Half of 152401 is 76200.5, rounded up to 76201 so that the box does not cut into the pad.
    EXPECT_EQ(round.bounds(TRANSFORM{0, 0, 0, 0}), BOX(-76201, -76201, 76201, 76201));
    DPADSTYLE dil("D", 100000, 200000, 0);
    // The quarter turn swaps the sides: half the height, 100000, now lies along x on both sides of
    // 1000, and half the width, 50000, along y.
    EXPECT_EQ(dil.bounds(TRANSFORM{1000, 0, 900, 0}), BOX(1000 - 100000, -50000, 1000 + 100000, 50000));
    ECPADSTYLE finger("E", 100000, 500000);
    // The origin of a finger is not its middle: it lies half a width, 50000, from one end and
    // 450000 from the other.
    EXPECT_EQ(finger.bounds(TRANSFORM{0, 0, 0, 0}), BOX(-50000, -50000, 50000, 450000));
    EXPECT_TRUE(finger.hit_test(0, 440000));
    EXPECT_FALSE(finger.hit_test(0, -60000));
    // The middle of the finger is (450000 - 50000) / 2 = 200000 from its origin, and a half turn
    // puts it on the negative side.
    EXPECT_EQ(finger.finger_placement(TRANSFORM{0, 0, 1800, 0}).y, -200000);

    PSMPADSTYLE poly("P");
    POLYGON shape;
    for (POINT p : {POINT{0, 0}, POINT{100, 0}, POINT{100, 50}})
        shape.push(p);
    // The second argument becomes the origin, so x from 0 to 100 turns into -50 to 50.
    poly.set_shape(shape, {50, 0});
    EXPECT_EQ(poly.bounds(TRANSFORM{0, 0, 0, 0}), BOX(-50, 0, 50, 50));
    EXPECT_TRUE(poly.hit_test(40, 10));
    // This is (10, 40) in the shape as drawn. The slanted edge is only 5 high there, so the point
    // is inside the bounding box but outside the triangle.
    EXPECT_FALSE(poly.hit_test(-40, 40));

    PADSTACK empty("K", nullptr);
    EXPECT_TRUE(empty.bounds(TRANSFORM{0, 0, 0, 0}).is_empty());
    EXPECT_FALSE(empty.hit_test(0, 0));
    EXPECT_EQ(empty.copper_layers(LAYERSET_ALL_COPPER), LAYERSET());
    PADSTACK stack("K", &round);
    stack.set_layer_style(15, &dil);
    // The box joins all the layers: round gives 76201 along x and dil 100000 along y.
    EXPECT_EQ(stack.bounds(TRANSFORM{0, 0, 0, 0}), BOX(-76201, -100000, 76201, 100000));
    // The round pad ends at about 76200, so this hit comes from dil on layer 15. One layer is
    // enough.
    EXPECT_TRUE(stack.hit_test(0, 90000));
    EXPECT_EQ(stack.copper_layers(LAYERSET(0x80008001u)), LAYERSET(0x80008001u));
}

TEST(Styles, RoundHitTestsHoldFarFromTheOrigin) {
    // Squares of coordinates beyond 46340 units leave 32 bits.
    CPADSTYLE big("C", 200000, 0);
    CSMPADSTYLE big_smd("M", 200000);
    struct CASE {
        int32_t x, y;
        bool hit;
    } cases[] = {{60000, 60000, true}, {80000, 80000, false}, {99999, 0, true}, {0, -100001, false}};
    for (const CASE& c : cases) {
        EXPECT_EQ(big.hit_test(c.x, c.y) != 0, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(big_smd.hit_test(c.x, c.y) != 0, c.hit) << c.x << "," << c.y;
    }
}

TEST(StyleTables, ReplacingKeepsTheIndexAndRebindsStacks) {
    STYLETABLE table(STYLETABLE::PAD_STYLES);
    auto* old_c = new CPADSTYLE("C", 100, 0);
    EXPECT_EQ(table.add_or_replace(old_c), 0);
    EXPECT_EQ(table.add_or_replace(new SPADSTYLE("S", 0, -1)), 1);
    auto* stack = new PADSTACK("K", old_c);
    EXPECT_EQ(table.add_or_replace(stack), 2);
    EXPECT_EQ(table.add_or_replace(stack), 2); // the same object: nothing happens
    auto* new_c = new CPADSTYLE("C", 300, 0);
    // The new C takes index 0, so indexes stored elsewhere stay valid. The layers of the stack
    // pointed to the old object and have to be moved over too.
    EXPECT_EQ(table.add_or_replace(new_c), 0);
    EXPECT_EQ(table.style(0), new_c);
    EXPECT_EQ(stack->layer_style(0), new_c);
    EXPECT_EQ(stack->layer_style(15), new_c);
    EXPECT_EQ(table.count(), 3);

    // The second argument is what comes back when nothing matches.
    EXPECT_EQ(table.find(nullptr, 7), 7);
    EXPECT_EQ(table.find("c", -1), -1); // names compare byte for byte
    EXPECT_EQ(table.index_of(nullptr, 9), 9);
    STYLELIST list;
    // The result is not the number found: it is 0 although one style was collected.
    EXPECT_EQ(table.collect_type(STYLE_SPAD, list), 0);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.style_at(0)->type_code(), STYLE_SPAD);
}

TEST(StyleTables, EachTableTakesOnlyItsKind) {
    STYLETABLE pads(STYLETABLE::PAD_STYLES), traces(STYLETABLE::TRACE_STYLES);
    // Plain locals will do here, because both tables refuse them and a refused style stays with
    // its maker.
    TRACESTYLE trace("T", 0);
    CPADSTYLE pad("C", 0, -1);
    EXPECT_EQ(pads.add_or_replace(&trace), -1);
    EXPECT_EQ(traces.add_or_replace(&pad), -1);
    EXPECT_EQ(pads.count() + traces.count(), 0);
    EXPECT_EQ(trace.register_in(pads), -1);
    EXPECT_EQ(traces.pad(0), nullptr);
}

TEST(StyleTables, StackLayersNeverLeadToAStack) {
    STYLETABLE table(STYLETABLE::PAD_STYLES);
    table.add_or_replace(new CPADSTYLE("C", 100, 0));
    auto* other = new PADSTACK("OTHER", nullptr);
    table.add_or_replace(other);
    auto* stack = new PADSTACK("SELF", nullptr);
    stack->set_layer_name(0, "SELF");
    stack->set_layer_name(1, "OTHER");
    stack->set_layer_name(2, "C");
    stack->set_layer_name(3, "MISSING");
    table.add_or_replace(stack);
    // Names set by set_layer_name become styles only here. A name that leads to a stack, its own
    // included, stays unset, so walking the layers never has to go from stack to stack.
    stack->resolve_references(table);
    EXPECT_EQ(stack->layer_style(0), nullptr);
    EXPECT_EQ(stack->layer_style(1), nullptr);
    EXPECT_EQ(stack->layer_style(2), table.style(0));
    EXPECT_EQ(stack->layer_style(3), nullptr);
    EXPECT_STREQ(stack->layer_name(3), "MISSING"); // kept, so that it is written back
    // The same rule holds when a style is set directly and not by name.
    stack->set_layer_style(4, other);
    EXPECT_EQ(stack->layer_style(4), nullptr);
    // Replacing a layer's style by a stack of that name unsets the layer.
    auto* c_stack = new PADSTACK("C", nullptr);
    table.add_or_replace(c_stack);
    EXPECT_EQ(stack->layer_style(2), nullptr);
    EXPECT_TRUE(stack->bounds(TRANSFORM{0, 0, 0, 0}).is_empty());
}

TEST(StyleTables, RegisteringAStackBringsItsLayersAlong) {
    STYLETABLE source(STYLETABLE::PAD_STYLES), target(STYLETABLE::PAD_STYLES);
    auto* c = new CPADSTYLE("C", 100, 0);
    source.add_or_replace(c);
    target.add_or_replace(new CPADSTYLE("C", 999, 0)); // the target has its own C
    auto* d = new DPADSTYLE("D", 0, 0, -1);
    auto* stack = new PADSTACK("K", nullptr);
    stack->set_layer_style(0, c);
    stack->set_layer_style(1, d);
    int32_t index = stack->register_in(target);
    // The layers go in before the stack: C is already at 0, D is added at 1, and the stack gets 2.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(stack->layer_style(0), target.style(0)); // the target's C, not the source's
    EXPECT_EQ(stack->layer_style(1), d);
    EXPECT_EQ(target.style(1), d);
}

TEST(StyleTables, MergingPackageStylesKeepsTheBoardsOwn) {
    STYLETABLE board(STYLETABLE::PAD_STYLES), package(STYLETABLE::PAD_STYLES);
    auto* board_c = new CPADSTYLE("C", 100, 0);
    board.add_or_replace(board_c);
    package.add_or_replace(new CPADSTYLE("C", 555, 0));
    auto* new_one = new CPADSTYLE("N", 200, 0);
    package.add_or_replace(new_one);
    auto* stack = new PADSTACK("K", nullptr);
    stack->set_layer_style(0, package.pad(0)); // the package's C, about to be dropped
    stack->set_layer_style(1, new_one);
    package.add_or_replace(stack);
    // The board's C wins over the package's, so layer 0 of the stack must be moved to it before
    // the dropped one is gone. N is new and goes over as the same object.
    board.merge_from(package);
    EXPECT_EQ(package.count(), 0);
    ASSERT_EQ(board.count(), 3);
    EXPECT_EQ(board.pad(0)->width, 100);
    EXPECT_EQ(stack->layer_style(0), board_c);
    EXPECT_EQ(stack->layer_style(1), new_one);
}

TEST(StyleTables, PinsOfAThroughHoleStackTakeAllItsCopperWhenFlipped) {
    CPADSTYLE round("C", 100, 0);
    PADSTACK stack("K", nullptr);
    stack.set_layer_style(0, &round);
    stack.set_layer_style(15, &round);
    // A drilled stack has copper on both sides, so asking for one side gives all of its copper
    // layers.
    EXPECT_EQ(stack.side_layers(LAYER_BOTTOM_COPPER), LAYERSET(0x80008001u));
    stack.hole_kind = STACK_SMT;
    stack.set_layer_style(15, nullptr);
    EXPECT_EQ(stack.side_layers(LAYER_TOP_COPPER), LAYERSET(0u));
    // With only layer 0 set, a surface-mount stack goes to the side asked for: 0 for the top, 15
    // for the bottom.
    EXPECT_EQ(stack.side_layers(LAYER_BOTTOM_COPPER), LAYERSET(15u));
    // The side counts, not the very layer: bottom silk also leads to the bottom copper, 15.
    EXPECT_EQ(RSMPADSTYLE("R", 0, 0).side_layers(LAYER_BOTTOM_SILK), LAYERSET(15u));
    EXPECT_EQ(CPADSTYLE("C", 0, -1).side_layers(LAYER_BOTTOM_COPPER), LAYERSET(LAYERSET_ALL_COPPER));
}
