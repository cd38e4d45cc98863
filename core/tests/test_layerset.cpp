/*
 * Exercises sets of board layers whose 32-bit value has two forms: a plain number for a single
 * layer, or a mask with bit 31 set and one bit per layer. Results that come down to one layer are
 * expected as the plain number, and values are compared bit for bit, so the form counts as much as
 * the layers. The colour tests change global visibility masks and colour tables and share a
 * fixture that puts them back. The name test changes a global table too and resets it by hand near
 * its end.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "core/layerset.h"
#include "core/transform.h"

namespace {

// Bit 31 tells a mask from a plain number: mask_of({3, 4}) is 0x80000018, while a bare 3 means
// layer 3. Layers must lie in 0 to 30, because 31 is the marker bit itself.
constexpr uint32_t mask_of(std::initializer_list<int> layers) {
    uint32_t m = 0x80000000;
    for (int n : layers)
        m |= 1u << n;
    return m;
}

// Restores the global visibility masks and colour tables after each test.
class LayerColours : public testing::Test {
protected:
    // gtest runs this after a failed assertion too, so the masks and table entry 35 changed by a
    // test cannot leak into the next one.
    void TearDown() override { layerset_reset_colours(); }
};

} // namespace

TEST(LayerSet, AddAndIntersect) {
    struct CASE {
        uint32_t a, b, sum, common;
    };
    // {0, 15, 30} and {15, 30} share two bits, yet the result is the plain 15: layer 30 is dropped
    // and the one layer left becomes a number. Two layers left, as with {1, 2}, stay a mask.
    const CASE cases[] = {
        {3, 3, 3, 3},
        {3, 4, 0x80000018, LAYERSET_NONE},
        {LAYERSET_NONE, 5, 5, LAYERSET_NONE},
        {5, LAYERSET_NONE, 5, LAYERSET_NONE},
        {0, 5, mask_of({0, 5}), LAYERSET_NONE}, // layer 0 is a layer, not an empty set
        {mask_of({0, 15, 30}), mask_of({15, 30}), mask_of({0, 15, 30}), 15},
        {mask_of({1, 2}), mask_of({1, 2}), mask_of({1, 2}), mask_of({1, 2})},
        {LAYERSET_ALL_COPPER, mask_of({0, 16, 30}),
         mask_of({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 30}), 0},
        {30, 30, 30, LAYERSET_NONE}, // layer 30 never survives an intersection
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b);
        LAYERSET s(c.a);
        s.add(c.b);
        EXPECT_EQ(s.value, c.sum);
        LAYERSET t(c.a);
        t.intersect_with(c.b);
        EXPECT_EQ(t.value, c.common);
        // Unlike intersect_with(), intersects() lets layer 30 meet itself, so the 30 and 30 row is
        // true here although its common set is empty.
        EXPECT_EQ(LAYERSET(c.a).intersects(c.b), c.common != LAYERSET_NONE || (c.a == 30 && c.b == 30));
    }
    int flags[30] = {};
    flags[2] = flags[5] = flags[29] = 1;
    // Layer 3 falls out because flags[3] is 0. The array is indexed by layer and covers 0 to 29.
    LAYERSET f(mask_of({2, 3, 5}));
    f.intersect_flags(flags);
    EXPECT_EQ(f.value, mask_of({2, 5}));
    LAYERSET g(29);
    g.intersect_flags(flags);
    EXPECT_EQ(g.value, 29u);
    EXPECT_TRUE(LAYERSET(LAYERSET_ALL_COPPER).contains_all(mask_of({0, 7})));
    EXPECT_FALSE(LAYERSET(LAYERSET_ALL_COPPER).contains_all(16));
    EXPECT_EQ(LAYERSET(7).has_layer(7), 1);
    EXPECT_EQ(LAYERSET(mask_of({7})).has_layer(8), 0);
    EXPECT_EQ(LAYERSET(31).mask(), 0u); // no layer
}

TEST(LayerSet, RangesFlipsAndEnds) {
    LAYERSET r;
    r.set_range(15, 0);
    EXPECT_EQ(r.value, LAYERSET_ALL_COPPER);
    // A new range replaces the old content. The ends may come in either order, a range of one
    // layer gives the plain number, and a negative end leaves the set empty.
    r.set_range(5, 2);
    EXPECT_EQ(r.value, mask_of({2, 3, 4, 5}));
    r.set_range(7, 7);
    EXPECT_EQ(r.value, 7u);
    r.set_range(29, 30);
    EXPECT_EQ(r.value, mask_of({29, 30}));
    r.set_range(-1, 4);
    EXPECT_EQ(r.value, LAYERSET_NONE);

    LAYERSET f(mask_of({0, 16, 22}));
    f.flip();
    EXPECT_EQ(f.value, mask_of({15, 17, 22}));
    // Outer layers swap with their partner on the other side, in both directions; an inner layer
    // such as 5, or 28, maps to itself.
    for (auto [from, to] : {std::pair{0, 15}, {15, 0}, {16, 17}, {19, 18}, {21, 20}, {5, 5}, {28, 28}}) {
        LAYERSET s(static_cast<uint32_t>(from));
        s.flip();
        EXPECT_EQ(s.value, static_cast<uint32_t>(to));
    }
    LAYERSET m(0);
    m.transform({0, 0, 0, 1});
    EXPECT_EQ(m.value, 15u);
    // Starting from 15 shows that nothing happened: a single flip would have brought back 0.
    m.transform({0, 0, 0, 3}); // both axes: no change
    EXPECT_EQ(m.value, 15u);

    EXPECT_EQ(LAYERSET(mask_of({3, 29})).last(), 3u);
    EXPECT_EQ(LAYERSET(mask_of({3, 29})).first(), 3u);
    // In a mask last() passes over layers 29 and 30, but a plain 29 is returned as it stands.
    EXPECT_EQ(LAYERSET(mask_of({29, 30})).last(), LAYERSET_NONE);
    EXPECT_EQ(LAYERSET(LAYERSET_NONE).first(), LAYERSET_NONE);
    EXPECT_EQ(LAYERSET(LAYERSET_NONE).last(), LAYERSET_NONE);
    EXPECT_EQ(LAYERSET(29).last(), 29u);
    EXPECT_EQ(LAYERSET(LAYERSET_BOTTOM_SIDE).is_bottom(), 1);
    EXPECT_EQ(LAYERSET(19).is_bottom(), 1);
    // The form matters: plain 15 counts as bottom in the loop below, the mask holding only 15 does
    // not.
    EXPECT_EQ(LAYERSET(mask_of({15})).is_bottom(), 0);
    EXPECT_EQ(LAYERSET(mask_of({15, 17, 19})).is_bottom(), 0);
    // Of the single layers only the bottom copper, silk, resist and paste mask are bottom ones.
    for (uint32_t layer = 0; layer < LAYER_COUNT; ++layer) {
        const bool bottom = layer == 15 || layer == 17 || layer == 19 || layer == 21;
        EXPECT_EQ(LAYERSET(layer).is_bottom(), bottom ? 1 : 0) << layer;
    }
}

TEST_F(LayerColours, ClassesBySetAndMode) {
    struct CASE {
        uint32_t set;
        int mode;
        int32_t colour;
    };
    // Mixed sets take a class entry from 32 to 39, and mode bit 0x20 selects the upper four: {0,
    // 15} goes from 32 to 36, {3, 4} from 35 to 39. With 0x10 or 0x20 single copper layers use
    // classes as well, so plain 0 takes 33 or 37.
    const CASE cases[] = {
        {mask_of({0, 15}), 0, 0xC000C0},     // class 32
        {mask_of({0, 15}), 0x20, 0x008080},  // class 36
        {mask_of({0, 3}), 0, 0x0000C0},      // 33
        {mask_of({15, 3}), 0x26, 0xC00000},  // 38
        {mask_of({3, 4}), 0, 0xC0C0C0},      // 35
        {mask_of({3, 4}), 0x20, 0x808040},   // 39
        {LAYERSET_TOP_SIDE, 0x20, 0xFFFF00}, // 16
        {LAYERSET_BOTTOM_SIDE, 0, 0xFF00FF}, // 17
        {0, 0x10, 0x0000C0},                 // 33
        {15, 0x10, 0xC00000},                // 34
        {7, 0x20, 0x808040},                 // inner: 39
        {0, 0x20, 0x0000C0},                 // 37
        {16, 0x20, 0xFFFF00},                // others keep their layer
        {28, 0, 0x00FFFF},
        {4, 4, 0x00FFFF}, // fixed colours ignore the layers
        {4, 13, 0xC00000},
        {31, 0, -1}, // no layer
    };
    for (const CASE& c : cases)
        EXPECT_EQ(LAYERSET(c.set).colour(c.mode), c.colour) << std::hex << c.set << " mode " << c.mode;
}

TEST_F(LayerColours, VisibilityAndSpanCodes) {
    // Bit n stands for layer n, so only layer 16 keeps its colour on screen; -1 means nothing is
    // drawn.
    layerset_set_screen_visible(1u << 16);
    EXPECT_EQ(LAYERSET(16).colour(0), 0xFFFF00);
    EXPECT_EQ(LAYERSET(17).colour(0), -1);
    EXPECT_EQ(LAYERSET(17).colour(7), layer_output_colours[17]); // output runs use their own mask
    layer_output_visible = 1u << 5;
    layer_output_colours[35] = 0x123456;
    // One visible layer, 5, is enough for the whole set to be coloured, here from the changed
    // class entry 35.
    EXPECT_EQ(LAYERSET(mask_of({4, 5})).colour(9), 0x123456);
    EXPECT_EQ(LAYERSET(4).colour(9), -1);
    EXPECT_EQ(LAYERSET(5).colour(11), 0x0505);
    // Mode 11 returns a span, not a colour: first layer in the high byte, last in the low one.
    // Layers 2 and 9 count although only 5 is visible.
    EXPECT_EQ(LAYERSET(mask_of({2, 5, 9})).colour(11), 0x0209);
    layer_output_visible = 0xFFFFFFFF;
    EXPECT_EQ(LAYERSET(29).colour(11), 15); // drill: the span 0 to 15
    // The screen mask still holds only layer 16, so this colour shows that mode 2 does not go by
    // it.
    EXPECT_EQ(LAYERSET(3).colour(2), 0x00C000);
}

TEST(LayerNames, TablesAndCurrentNames) {
    EXPECT_STREQ(layer_code(0), "TOP");
    EXPECT_STREQ(layer_code(15), "BOT");
    EXPECT_STREQ(layer_code(30), "OC");
    EXPECT_STREQ(layer_code(31), "");
    EXPECT_STREQ(layer_default_name(26), "ECO Rip");
    EXPECT_STREQ(layer_long_name(3), "Inner  3");
    EXPECT_STREQ(layer_long_name(10), "Inner 10");
    EXPECT_STREQ(layer_long_name(21), "Bottom SMT Paste Mask");
    EXPECT_STREQ(layer_name(-1), "");
    layer_set_name(16, "Component side silk screen print");
    EXPECT_STREQ(layer_name(16), "Component side silk scre"); // 24 characters fit the slot
    // Each row is one layer's slot of 25 bytes, 24 characters and the terminator, which makes 800
    // bytes for 32 layers.
    char(*block)[25] = layer_names_block();
    EXPECT_EQ(block[16][24], '\0');
    EXPECT_EQ(sizeof(block[0]) * 32, 800u);
    layer_names_reset();
    EXPECT_STREQ(layer_name(16), "Top Silk");
}

TEST(LayerSet, CopperMasks) {
    layerset_make_copper_masks();
    EXPECT_EQ(layerset_copper.value, LAYERSET_ALL_COPPER);
    // The bits stand for layers 0, 15 to 25 and 27 to 30; the inner copper layers 1 to 14 and
    // layer 26 are left out, and the marker bit 31 is clear.
    EXPECT_EQ(layerset_outer_layers, 0x7BFF8001u);
}
