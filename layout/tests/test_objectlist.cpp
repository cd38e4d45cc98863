/*
 * Drives the shared object_list with small test objects and checks what it answers: picking at a
 * point, lookups by text, box selection, tagging, update boxes, bounds, placement and pin rows. A
 * test adds objects through add(), sets their public fields directly to reach the wanted state,
 * then calls the list or the object. The list outlives a table row, so the looped tests empty it
 * with free_live() before building the next one. Cached state such as extent, dirty and the pin
 * flags is set by hand where a result depends on it.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/slist.h"
#include "layout/tests/design_fixture.h"

namespace {
class OBJECTS : public DESIGN {
protected:
    // An object added to the live list.
    static TESTOBJECT* add(BOX body, const char* reference = nullptr) {
        // No test deletes what it adds; the object is left to the list, so it has to come from new
        // and not from the stack.
        auto* o = new TESTOBJECT(body, reference);
        object_list.add(o);
        return o;
    }
};

const LAYERSET silk(LAYER_TOP_SILK);
} // namespace

// Both objects have the same body around (50, 50), so a row differs just by its labels and tags.
// In the fourth row the first object has the better score through its label, yet the tagged second
// one is hit.
TEST_F(OBJECTS, PickingPrefersTaggedThenHigherScoreThenTheObjectNearerTheHead) {
    struct CASE {
        const char* what;
        bool label_first, label_second, tag_first, tag_second;
        int expected; // 0 the first added, 1 the second
    } cases[] = {
        {"equal scores: nearer the head", false, false, false, false, 0},
        {"a label beats a body", false, true, false, false, 1},
        {"a label beats a body, either order", true, false, false, false, 0},
        {"tagged beats untagged whatever the scores", true, false, false, true, 1},
        {"both tagged: the score decides", true, false, true, true, 0},
    };
    for (const CASE& c : cases) {
        // Objects left from the row before would stand nearer the head and win the ties.
        object_list.free_live();
        TESTOBJECT* first = add(BOX(0, 0, 100, 100));
        TESTOBJECT* second = add(BOX(0, 0, 100, 100));
        if (c.label_first) first->label_ = BOX(40, 40, 60, 60);
        if (c.label_second) second->label_ = BOX(40, 40, 60, 60);
        if (c.tag_first) first->tag();
        if (c.tag_second) second->tag();
        LAYOUTOBJECT* hit = object_list.hit_test(silk, 50, 50, 0);
        EXPECT_EQ(hit, c.expected == 0 ? first : second) << c.what;
    }
}

TEST_F(OBJECTS, PickingAPinScoresTwoAndTheToleranceReachesBeyondTheExtent) {
    TESTOBJECT* part = add(BOX(0, 0, 400000, 400000), "U1");
    part->add_pins({{500000, 0}}, 0, LAYERSET_ALL_COPPER);
    TESTOBJECT* label = add(BOX(0, 0, 10, 10));
    label->label_ = BOX(490000, -10, 510000, 10);
    label->layers = LAYERSET_ALL_COPPER;
    // The label itself covers (500000, 0), but the search over the list goes by the cached extent
    // first, so this object cannot be hit there.
    label->extent = BOX(0, 0, 10, 10); // the label lies outside the cached extent
    // The distance goes in as a limit and comes back as what was found: 5 becomes 0, since the
    // point is the pin's own position.
    int32_t distance = 5;
    EXPECT_EQ(part->hit_test(LAYERSET(0u), 500000, 0, distance), 2);
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(object_list.hit_test(LAYERSET(0u), 500000, 0, 0), nullptr) << "neither extent holds the point";
    // Widened to x 600000, the extent now holds the pin at x 500000, which lies outside the body,
    // and the list reaches the part.
    part->extent = BOX(0, 0, 600000, 400000);
    EXPECT_EQ(object_list.hit_test(LAYERSET(0u), 500000, 0, 0), part);
    EXPECT_EQ(object_list.pin_at(LAYERSET(0u), 500000, 0), part->pin(0));
    EXPECT_EQ(object_list.pin_at(LAYERSET(16u), 500000, 0), nullptr);
    // The point (398000, 200000) is inside the body but 3000 past this extent: tolerance 0 misses
    // it and 5000 reaches it.
    part->extent = BOX(0, 0, 395000, 395000); // a cached extent a little short of the body
    EXPECT_EQ(object_list.hit_test(silk, 398000, 200000, 0), nullptr);
    EXPECT_EQ(object_list.hit_test(silk, 398000, 200000, 5000), part) << "within the tolerance";
    EXPECT_EQ(object_list.hit_test(silk, 700000, 700000, 20000), nullptr);
}

// Three objects share the reference U1. The lookup by reference takes the first, while find_pin
// passes over it because it has no pins and settles on u1; U1:3 then fails although a later U1 has
// a third pin.
TEST_F(OBJECTS, FindingPinsByReferenceAndName) {
    TESTOBJECT* no_pins = add(BOX(0, 0, 1, 1), "U1");
    TESTOBJECT* u1 = add(BOX(0, 0, 1, 1), "U1");
    u1->add_pins({{0, 0}, {10, 0}}, 0, LAYERSET_ALL_COPPER);
    TESTOBJECT* later = add(BOX(0, 0, 1, 1), "U1");
    later->add_pins({{0, 0}, {10, 0}, {20, 0}}, 0, LAYERSET_ALL_COPPER);
    add(BOX(0, 0, 1, 1), "R1");
    EXPECT_EQ(object_list.find_by_reference("U1"), no_pins);
    EXPECT_EQ(object_list.find_by_reference("u1"), nullptr); // case counts
    EXPECT_EQ(object_list.find_pin("U1:2"), u1->pin(1));
    EXPECT_EQ(object_list.find_pin("U1:3"), nullptr) << "only the first object of the reference with pins";
    EXPECT_EQ(object_list.find_pin("U1"), nullptr);
    EXPECT_EQ(object_list.find_pin(":2"), nullptr);
    EXPECT_EQ(object_list.find_pin("R1:1"), nullptr);
}

TEST_F(OBJECTS, BoxSelectionByClassBitsAndLayers) {
    // The class decides which bits of the mask count: 32 is taken under 0x3FF0000, but 48 goes by
    // 0x3 and is not taken under 0x3FF0000.
    struct CASE {
        int32_t selection_class;
        uint32_t mask;
        bool tagged;
    } cases[] = {
        {1, 0x3, true},         {0, 0x3, true},        {4, 0x10, true},
        {16 + 2, 0xFF00, true}, {32, 0x3FF0000, true}, {40, 0x3FF0000, true},
        {16, 0x3, false},       {36, 0xFF00, false},   {48, 0x3, true}, // bitmaps answer to the component bit
        {48, 0x3FF0000, false},
    };
    for (const CASE& c : cases) {
        object_list.free_live();
        TESTOBJECT* o = add(BOX(10, 10, 20, 20));
        o->selection_class_ = c.selection_class;
        object_list.tag_in_box(BOX(0, 0, 100, 100), c.mask, silk);
        EXPECT_EQ(o->tagged != 0, c.tagged) << c.selection_class << " " << c.mask;
    }
    object_list.free_live();
    TESTOBJECT* across = add(BOX(50, 50, 150, 150));
    // Class 1 under mask 0x3 was tagged in the table above, so here the box or the layer alone
    // must keep an object out.
    across->selection_class_ = 1;
    TESTOBJECT* other_layer = add(BOX(10, 10, 20, 20));
    other_layer->selection_class_ = 1;
    other_layer->layers = LAYERSET(LAYER_BOTTOM_SILK);
    object_list.tag_in_box(BOX(0, 0, 100, 100), 0x3, silk);
    EXPECT_FALSE(across->tagged); // not wholly inside
    EXPECT_FALSE(other_layer->tagged);
    int32_t tagged = 0, total = 0;
    object_list.count(tagged, total);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(tagged, 0);
}

TEST_F(OBJECTS, TaggingMarksThePinsForRedraw) {
    TESTOBJECT* o = add(BOX(0, 0, 1, 1), "U1");
    o->add_pins({{0, 0}, {10, 0}}, 0, LAYERSET_ALL_COPPER);
    o->pin(1)->flags |= PAD_TAGGED;
    // Cleared so that the dirty flag seen below can come from tag() alone.
    o->dirty = 0;
    o->tag();
    EXPECT_TRUE(o->dirty);
    EXPECT_TRUE(o->pin(0)->flags & PAD_REDRAW);
    EXPECT_FALSE(o->pin(1)->flags & PAD_REDRAW); // already tagged
    o->dirty = 0;
    // tag() has set this bit; without clearing it the check after untag_all() would prove nothing.
    o->pin(0)->flags &= ~PAD_REDRAW;
    object_list.untag_all();
    EXPECT_FALSE(o->tagged);
    EXPECT_TRUE(o->dirty);
    EXPECT_FALSE(o->pin(0)->flags & PAD_TAGGED);
    EXPECT_TRUE(o->pin(0)->flags & PAD_REDRAW);
}

TEST_F(OBJECTS, ARemovedObjectsOldExtentIsErasedOnce) {
    TESTOBJECT* o = add(BOX(0, 0, 100, 100));
    BOX erase, redraw;
    object_list.update_all(erase, redraw);
    EXPECT_EQ(redraw, BOX(0, 0, 100, 100));
    EXPECT_TRUE(erase.is_empty());
    // The object moves to the deleted list and stays valid, because its old place on the screen is
    // still to be erased.
    object_list.remove(o);
    EXPECT_EQ(object_list.deleted_head(), o);
    erase = redraw = BOX();
    object_list.update_all(erase, redraw);
    EXPECT_EQ(erase, BOX(0, 0, 100, 100));
    EXPECT_FALSE(o->erase_pending);
    erase = BOX();
    // With dirty cleared too, a second erase could come just from a pending one, and there is none
    // left.
    o->dirty = 0;
    object_list.update_all(erase, redraw);
    EXPECT_TRUE(erase.is_empty());
}

TEST_F(OBJECTS, BoundsOfNothingAndOfTheTaggedOnes) {
    // Starts with a real box to show that bounds() empties it when it finds nothing and returns 0.
    BOX b(1, 2, 3, 4);
    EXPECT_EQ(object_list.bounds(0, b), 0);
    EXPECT_TRUE(b.is_empty());
    add(BOX(0, 0, 10, 10));
    add(BOX(100, 100, 110, 110))->tag();
    EXPECT_EQ(object_list.bounds(0, b), 1);
    EXPECT_EQ(b, BOX(0, 0, 110, 110));
    EXPECT_EQ(object_list.bounds(1, b), 1);
    EXPECT_EQ(b, BOX(100, 100, 110, 110));
}

TEST_F(OBJECTS, PlacingTurnsAboutThePlacementAndFlipsLayers) {
    struct PLACED : TESTOBJECT {
        PLACED() : TESTOBJECT(BOX(-10, -10, 10, 10), "U1") {}
        int get_placement(TRANSFORM& out) override {
            out = at;
            return 1;
        }
        // Keeps the placement in step with the pins; otherwise the second set_placement() would
        // start from a stale one.
        int move_by(TRANSFORM t) override {
            at.compose(t);
            return LAYOUTOBJECT::move_by(t);
        }
        TRANSFORM at{1000, 0, 0, 0};
    };
    auto* o = new PLACED;
    object_list.add(o);
    o->add_pins({{1100, 0}}, 1, LAYERSET(0u));
    o->flippable = 1;
    // Turning over about x 1000 takes the pin from 1100 to 900, and layer 0 becomes 15.
    o->set_placement(LAYERSET(0u), TRANSFORM{5555, 5555, 0, 1});
    EXPECT_EQ(o->pin(0)->x, 900); // mirrored about the placement, not moved to (5555, 5555)
    EXPECT_EQ(o->pin(0)->layers, LAYERSET(15u));
    EXPECT_EQ(o->layers, LAYERSET(LAYER_BOTTOM_SILK));
    EXPECT_EQ(o->pin(0)->mirror, 1);

    // An object that cannot be flipped takes the given layers for itself and its pins, while the
    // mirroring is still undone: 900 goes back to 1100.
    o->flippable = 0;
    o->set_placement(LAYERSET(3u), TRANSFORM{0, 0, 0, 0});
    EXPECT_EQ(o->pin(0)->x, 1100);
    EXPECT_EQ(o->pin(0)->mirror, 0);
    EXPECT_EQ(o->pin(0)->layers, LAYERSET(3u));
    EXPECT_EQ(o->layers, LAYERSET(3u));
}

TEST_F(OBJECTS, PinsOnANetAndPinUpdates) {
    NET n = net_table.intern("N");
    TESTOBJECT* a = add(BOX(0, 0, 1, 1), "U1");
    a->add_pins({{0, 0}, {10, 0}}, 0, LAYERSET_ALL_COPPER);
    TESTOBJECT* b = add(BOX(0, 0, 1, 1), "U2");
    b->add_pins({{20, 0}}, 0, LAYERSET_ALL_COPPER);
    a->pin(1)->net = n;
    b->pin(0)->net = n;
    SLIST list;
    object_list.pins_on_net(n, list);
    std::vector<void*> found;
    void* payload;
    for (SLISTNODE* c = list.head(); ptr_slist_next(&c, &payload);)
        found.push_back(payload);
    ptr_slist_clear(list);
    EXPECT_EQ(found, (std::vector<void*>{a->pin(1), b->pin(0)}));

    PADREC row = *b->pin(0);
    // Cleared to show that update_pin() sets the owner itself and does not take the row's.
    row.owner = nullptr;
    EXPECT_EQ(a->update_pin(0, &row), 1);
    EXPECT_EQ(a->pin(0)->x, 20);
    EXPECT_EQ(a->pin(0)->owner, a);
    row.x = 10;
    // Index -1 leaves the pin to be found from the row: x 10 matches a's second pin. On a silk
    // layer no pin fits, and index 5 is beyond the two pins.
    EXPECT_EQ(a->update_pin(-1, &row), 1);
    row.layers = LAYERSET(LAYER_TOP_SILK);
    EXPECT_EQ(a->update_pin(-1, &row), 0);
    EXPECT_EQ(a->update_pin(5, &row), 0);
}
