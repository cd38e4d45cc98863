/*
 * Checks the copper store and its pad and track records on small boards placed by hand, mostly at
 * round coordinates so that expected positions can be worked out on paper. Tests set up records
 * through the fixture, often write flags or coordinates straight into them, then call a store
 * operation and look at the records again. Deletion is a flag: a deleted record keeps its memory
 * and stays readable until its chunk is released. The store also looks records up by position, so
 * coordinates written by hand must be followed by pad_moved or track_moved before the next
 * operation that searches at a point.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "layout/tests/design_fixture.h"

using COPPER = DESIGN;

TEST_F(COPPER, RecordsStayInTheirPoolsUntilTheirChunksAreReleased) {
    PADREC* a = free_pad(0, 0);
    PADREC* b = free_pad(100000, 0);
    TRACK* t = track(3, {{0, 0}, {10, 10}, {20, 0}});
    EXPECT_EQ(t->segments, 2);
    EXPECT_EQ(t->layer, 3);
    EXPECT_EQ(copper_store.alloc_track(22, 0, 1, t->vertices()), nullptr); // no store above 21
    // A track needs at least one segment; asking for zero gives null, not an empty record.
    EXPECT_EQ(copper_store.alloc_track(0, 0, 0, t->vertices()), nullptr);

    int live = 0, all = 0;
    a->flags |= PAD_DELETED;
    copper_store.for_each_pad([&](PADREC*) { ++live; });
    // The trailing 1 makes the walk include deleted records, so it counts both pads where the
    // default walk counts only the live one.
    copper_store.for_each_pad([&](PADREC*) { ++all; }, 1);
    EXPECT_EQ(live, 1);
    EXPECT_EQ(all, 2);
    // Pointers to deleted records are dead after this call, so the pad a must not be read below.
    // The live b keeps its address, which the next walk checks.
    copper_store.release_free_chunks();
    all = 0;
    copper_store.for_each_pad(
        [&](PADREC* p) {
            ++all;
            EXPECT_EQ(p, b);
        },
        1);
    EXPECT_EQ(all, 1);
    EXPECT_EQ(t->vertices()[2], (POINT{20, 0})); // untouched by the compaction
}

TEST_F(COPPER, RefreshCollectsTheAreasToEraseAndDraw) {
    NET void_net = net_void();
    PADREC* moved = free_pad(0, 0);
    // Copied before the move, because refresh recomputes the extent and the area to erase is where
    // the pad used to be.
    BOX old = moved->extent;
    moved->x = 500000;
    copper_store.pad_moved(moved); // moved by hand: the store is told
    moved->mark_redraw();
    TRACK* gone = track(0, {{0, 900000}, {100000, 900000}});
    gone->flags |= TRACK_DELETED | TRACK_ERASE | TRACK_CHANGED;
    // A pad on the void net is collected in flagged_pads without any highlight flag; the track
    // below gets into flagged_tracks by its highlight.
    PADREC* lost = free_pad(0, -500000, 2, LAYERSET_ALL_COPPER, void_net);
    TRACK* highlighted = track(16, {{0, 0}, {1000, 0}});
    highlighted->flags |= TRACK_HIGHLIGHT;

    BOX erase, draw;
    copper_store.refresh(erase, draw);
    EXPECT_TRUE(erase.contains_box(old));
    EXPECT_TRUE(erase.contains_box(gone->extent));
    EXPECT_TRUE(draw.contains_box(moved->extent));
    EXPECT_EQ(moved->extent.centre(), (POINT{500000, 0}));
    EXPECT_FALSE(moved->flags & (PAD_ERASE | PAD_CHANGED));
    EXPECT_TRUE(moved->flags & PAD_REDRAW); // cleared by the draw passes
    // Only the deleted track reaches y = 900000, so this shows that a record still waiting to be
    // erased counts towards the extent of its layer.
    EXPECT_TRUE(copper_store.layer_extents[0].contains_box(gone->extent));
    EXPECT_TRUE(copper_store.layer_extents[15].contains_box(moved->extent));
    EXPECT_TRUE(copper_store.layer_extents[16].is_empty());
    EXPECT_EQ(items(copper_store.flagged_pads), (std::vector<void*>{lost}));
    EXPECT_EQ(items(copper_store.flagged_tracks), (std::vector<void*>{highlighted}));

    // After the import step that drops {VOID} the pad is no longer flagged.
    copper_store.clear_void_nets();
    EXPECT_EQ(lost->net, nullptr);
    // The flagged lists are rebuilt by each refresh, so dropping the net shows up only after this
    // second call.
    copper_store.refresh(erase, draw);
    EXPECT_EQ(copper_store.flagged_pads.count(), 0);
}

TEST_F(COPPER, RefreshOfAReleasedPinNeedsNoOwner) {
    auto* part = new TESTOBJECT(BOX(0, 0, 10, 10), "U1");
    part->add_pins({{0, 0}}, 0, LAYERSET_ALL_COPPER);
    PADREC* pin = part->pin(0);
    pin->mark_redraw();
    pin->attach_zone(part); // as a component groups pins of one name
    delete part;            // releases the pin: deleted, owner gone, no attachment left
    EXPECT_EQ(pin->attachments, nullptr);
    EXPECT_TRUE(pin->is_deleted());
    EXPECT_EQ(pin->owner, nullptr);
    BOX erase, draw;
    copper_store.refresh(erase, draw);
    SUCCEED();
}

TEST_F(COPPER, PlacingAnObjectBindsTrackEndsAndReplacesViasUnderItsPins) {
    PADREC* under = free_pad(0, 0);
    PADREC* elsewhere = free_pad(0, 0, 1, LAYERSET(15u)); // no layer in common with the pin
    TRACK* both = track(0, {{0, 0}, {50000, 50000}, {100000, 0}}, nullptr, false);
    TRACK* one = track(0, {{100000, 0}, {100000, 300000}}, nullptr, false);
    auto* part = new TESTOBJECT(BOX(-50000, -50000, 150000, 50000), "U1");
    // Both pins are on layer 0 alone. The pad under the first pin shares that layer and is
    // replaced; the one on layer 15 lies at the same point but survives.
    part->add_pins({{0, 0}, {100000, 0}}, 1, LAYERSET(0u));
    part->attach();
    EXPECT_TRUE(under->is_deleted());
    EXPECT_FALSE(elsewhere->is_deleted());
    EXPECT_EQ(both->flags & (TRACK_START_BOUND | TRACK_END_BOUND), TRACK_START_BOUND | TRACK_END_BOUND);
    EXPECT_EQ(both->start_radius, DRILL_MARGIN); // no hole: the margin alone
    EXPECT_TRUE(one->flags & TRACK_START_BOUND);
    EXPECT_TRUE(part->pin(0)->flags & PAD_COPPER);
    EXPECT_EQ(object_list.tail(), part);

    // Moving the object: a track between its pins moves whole, one bound at one end stretches.
    copper_store.drag_pin_tracks(part->pin(0), 2, 1000, 2000);
    // The middle vertex is at neither pin, so its shift from (50000, 50000) by (1000, 2000) proves
    // that the whole track moved and not just its two ends.
    EXPECT_EQ(both->vertices()[1], (POINT{51000, 52000}));
    EXPECT_EQ(one->first(), (POINT{101000, 2000}));
    EXPECT_EQ(one->last(), (POINT{100000, 300000}));

    // The drag moves tracks but leaves the pins where they were, and it finds tracks by the pin
    // centres. A caller moving a part must therefore drag first and transform the pins afterwards.
    copper_store.drag_pin_tracks(part->pin(0), 2, 0, 0); // nothing at the pins any more: no change
    EXPECT_EQ(one->first(), (POINT{101000, 2000}));
    // Puts the ends back on the pin centres, since detach looks for the ends to unbind there.
    one->vertices()[0] = {100000, 0};
    both->vertices()[0] = {0, 0};
    both->vertices()[2] = {100000, 0};
    copper_store.track_moved(one); // vertices written by hand: the store is told
    copper_store.track_moved(both);
    part->detach();
    EXPECT_EQ(object_list.deleted_head(), part);
    EXPECT_TRUE(part->erase_pending);
    EXPECT_TRUE(part->pin(0)->is_deleted());
    // The track ends at the pin centres lose their binding.
    EXPECT_FALSE(one->flags & TRACK_START_BOUND);
    EXPECT_FALSE(both->flags & (TRACK_START_BOUND | TRACK_END_BOUND));
}

TEST_F(COPPER, ReallocatingPinsMovesAttachmentsAndTellsTheOwner) {
    struct OWNER : TESTOBJECT {
        OWNER() : TESTOBJECT(BOX(0, 0, 10, 10), "U1") {}
        void pad_replaced(PADREC* old_pad, PADREC* new_pad) override { told.push_back({old_pad, new_pad}); }
        std::vector<std::pair<PADREC*, PADREC*>> told;
    } owner, zone;
    owner.add_pins({{0, 0}, {1, 1}, {2, 2}}, 0, LAYERSET_ALL_COPPER);
    PADREC* old = owner.pin(0);
    old->attach_zone(&zone);
    // Three pins shrink to two: the first two are carried over with their positions, and the third
    // is left deleted. Old pointers must be replaced by those in the new array.
    PADREC* fresh = copper_store.realloc_pins(old, 3, 2);
    EXPECT_EQ(fresh[1].x, 1);
    EXPECT_EQ(fresh[0].attachments->object, &zone);
    EXPECT_EQ(old->attachments, nullptr);
    // The attached zone hears of the one pad it was attached to and gets its replacement, while
    // the owner gets null and has to fetch its pins anew.
    EXPECT_EQ(zone.told.size(), 1u);
    EXPECT_EQ(zone.told[0].second, &fresh[0]);
    EXPECT_EQ(owner.told.size(), 3u); // every old record, each with null
    EXPECT_TRUE(old[2].is_deleted());
    // The attachment points at a local object, so it is taken off before that object goes out of
    // scope.
    fresh[0].detach_zone(&zone);
    copper_store.release_pins(fresh, 2);
}

TEST_F(COPPER, FindingAtAPointPrefersTaggedItems) {
    NET n = net_table.intern("N");
    TRACK* low = track(0, {{0, 0}, {100000, 0}});
    TRACK* high = track(5, {{0, 0}, {100000, 0}}, n);
    PADREC* pad = free_pad(0, 0);
    PADREC* found_pad = nullptr;
    TRACK* found_track = nullptr;
    NET found_net = nullptr;
    ASSERT_TRUE(
        copper_store.find_at_point(LAYERSET_ALL_COPPER, {80000, 0}, nullptr, &found_track, &found_net));
    // With nothing tagged, the track on layer 0 wins over the one on layer 5. Tagging the latter
    // reverses this below.
    EXPECT_EQ(found_track, low);
    high->flags |= TRACK_TAGGED;
    copper_store.find_at_point(LAYERSET_ALL_COPPER, {80000, 0}, &found_pad, &found_track, &found_net);
    EXPECT_EQ(found_track, high);
    EXPECT_EQ(found_net, n); // the track's net overrides the pad's
    EXPECT_EQ(found_pad, nullptr);
    EXPECT_TRUE(copper_store.find_at_point(LAYERSET_ALL_COPPER, {0, 0}, &found_pad, nullptr, nullptr));
    EXPECT_EQ(found_pad, pad);
    EXPECT_FALSE(copper_store.find_at_point(LAYERSET(20u), {80000, 0}, nullptr, &found_track, nullptr));
}

TEST_F(COPPER, TaggingAndUntaggingMarkForRedraw) {
    PADREC* in = free_pad(0, 0);
    PADREC* out = free_pad(900000, 0);
    TRACK* t = track(2, {{800000, 800000}, {10, 10}});
    // The top bit makes the value a mask of layers, here bit 2 for the track's layer; without it
    // the number names a single layer, as in LAYERSET(20u). The track runs far out of the box, so
    // reaching into it is enough to be tagged.
    copper_store.tag_in_area(BOX(-10, -10, 20, 20), TAG_AREA_FREE_PADS | TAG_AREA_TRACKS,
                             LAYERSET(0x80000004u));
    EXPECT_TRUE(in->is_tagged());
    EXPECT_FALSE(out->is_tagged());
    EXPECT_TRUE(t->is_tagged());
    EXPECT_EQ(in->flags & PAD_MARK_REDRAW, PAD_MARK_REDRAW);
    // Cleared so that the marks checked after untag_all can only come from that call.
    t->flags &= ~TRACK_MARK_REDRAW;
    copper_store.untag_all();
    EXPECT_FALSE(t->is_tagged());
    EXPECT_EQ(t->flags & TRACK_MARK_REDRAW, TRACK_MARK_REDRAW);
    // A pad and a track were both untagged, yet the value is 1: it says that something needs
    // redrawing and does not count records.
    EXPECT_EQ(copper_store.untagged_redraw, 1);
    copper_store.reset_tags();
    EXPECT_EQ(copper_store.untagged_redraw, 0);
}

TEST_F(COPPER, TransformingTracksAndTheSquareFlag) {
    struct CASE {
        int16_t rotation;
        // Angles are in tenths of a degree: 450 is 45 degrees and loses the flag, while 900, a
        // quarter turn, keeps it.
        bool square_kept;
    } cases[] = {{450, false}, {900, true}, {0, true}};
    for (const CASE& c : cases) {
        TRACK* t = track(0, {{0, 0}, {100000, 0}});
        t->flags |= TRACK_SQUARE;
        EXPECT_EQ(t->transform(nullptr, TRANSFORM{0, 0, c.rotation, 0}, nullptr), 0);
        EXPECT_EQ((t->flags & TRACK_SQUARE) != 0, c.square_kept) << c.rotation;
        EXPECT_EQ(t->flags & TRACK_MARK_REDRAW, TRACK_MARK_REDRAW);
    }
    TRACK* t = track(0, {{0, 0}, {100000, 0}});
    BOX nowhere(500000, 500000, 600000, 600000);
    // The box misses the track, so nothing moves. The result is 0 here as well as for the
    // transforms above, so it does not tell whether the track changed.
    EXPECT_EQ(t->transform(&nowhere, TRANSFORM{10, 10, 0, 0}, nullptr), 0);
    EXPECT_EQ(t->first(), (POINT{0, 0}));
}

TEST_F(COPPER, ABlockMoveStretchesTracksCrossingItsEdge) {
    TRACK* crossing = track(0, {{0, 0}, {100000, 0}, {200000, 0}});
    crossing->flags |= TRACK_TAGGED;
    // Only the vertex at x = 200000 is inside the box. It goes to (200000, 50000) while the other
    // two stay, so the last segment stretches. The result is a new track with the old one flagged
    // deleted, so pointers to a tagged track may be stale after this call.
    copper_store.transform_tagged(BOX(150000, -10, 250000, 10), TRANSFORM{0, 50000, 0, 0});
    EXPECT_TRUE(crossing->is_deleted());
    std::vector<TRACK*> live;
    copper_store.for_each_track(0, [&](TRACK* t) { live.push_back(t); });
    ASSERT_EQ(live.size(), 1u);
    // The ends are counted in either order, as the new track may run in the opposite direction.
    std::vector<POINT> ends{live[0]->first(), live[0]->last()};
    EXPECT_TRUE(std::count(ends.begin(), ends.end(), POINT{0, 0}) == 1);
    EXPECT_TRUE(std::count(ends.begin(), ends.end(), POINT{200000, 50000}) == 1);
    EXPECT_EQ(live[0]->segments, 2);
}

TEST_F(COPPER, HoverTextsNameNetAndStyle) {
    PADREC* pad = free_pad(0, 0);
    char text[128] = "";
    EXPECT_EQ(pad->hover_text({0, 0}, 0, text, sizeof text), 0); // not drawn yet
    pad->flags |= PAD_DRAWN;
    ASSERT_EQ(pad->hover_text({1000, 0}, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "Net - <NONE>, Style - V40");
    EXPECT_EQ(pad->hover_text({90000, 0}, 0, text, sizeof text), 0);

    TRACK* t = track(0, {{0, 0}, {100000, 0}}, net_table.intern("GND"));
    t->flags |= TRACK_DRAWN;
    // The point is 12000 off the centre line and hits, while 13000 misses: half the track's width
    // lies between the two.
    ASSERT_EQ(t->hover_text({50000, 12000}, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "Net - GND, Style - T10");
    EXPECT_EQ(t->hover_text({50000, 13000}, 0, text, sizeof text), 0);
}

TEST_F(COPPER, StyleIndexesBeyondTheTableAreHarmless) {
    PADREC* pad = free_pad(0, 0, 40);
    EXPECT_EQ(pad->style_object(), nullptr);
    // With no style to give a size, the extent shrinks to a point box and the hit test fails even
    // at the pad's own centre.
    EXPECT_EQ(pad->extent_of(0), BOX::raw(0, 0, 0, 0));
    EXPECT_FALSE(pad->hit_test(LAYERSET_ALL_COPPER, 0, 0));
    TRACK* t = track(0, {{0, 0}, {10, 0}});
    t->style = 99;
    EXPECT_EQ(t->width(), 0);
}

TEST_F(COPPER, ViasAtAPointAreDeletedAndMarked) {
    PADREC* via = free_pad(0, 0);
    TRACK* t = track(0, {{0, 0}, {100000, 0}});
    // Asserted because the unbinding checked below would prove nothing if the start had never been
    // bound.
    ASSERT_TRUE(t->flags & TRACK_START_BOUND);
    // The point is 1000 off the via's centre, so the via is found by its shape, not by an exact
    // match of centres. The track end is still unbound although it lies at the centre and not at
    // the given point.
    copper_store.delete_vias_at(LAYERSET(0u), 1000, 0);
    EXPECT_TRUE(via->is_deleted());
    EXPECT_TRUE(via->flags & PAD_MARKED);
    EXPECT_FALSE(t->flags & TRACK_START_BOUND);
    EXPECT_EQ(t->start_radius, 0);
    // The visited mark must not be left set for whatever walks the tracks next.
    EXPECT_FALSE(t->flags & TRACK_VISITED);
}

TEST_F(COPPER, PadRecordsTravelFieldByField) {
    PADREC* pin = free_pad(-123456, 654321, 1, LAYERSET(15u), net_table.intern("CLK=FAST"));
    pin->flags |= PAD_OWNED | PAD_COPPER | 0x2000 | PAD_TAGGED;
    pin->rotation = 2700;
    pin->mirror = 1;
    MEMSTREAM out;
    ASSERT_EQ(pin->write_record(out), 1);
    // 32 bytes in all. The last 8 are the letters of CLK=FAST, so the length of a record varies
    // with its net name.
    EXPECT_EQ(out.size(), 4 + 2 + 1 + 12 + 4 + 1 + 8);
    EXPECT_EQ(out.data()[6], 0x1 | 0x2 | 0x8); // owned, copper, 0x2000; the tag is not stored

    out.rewind();
    PADREC back{};
    ASSERT_EQ(back.read_record(out, 1), 1);
    EXPECT_EQ(back.layers, LAYERSET(15u));
    EXPECT_EQ(back.style, 1);
    EXPECT_EQ(back.centre(), (POINT{-123456, 654321}));
    EXPECT_EQ(back.rotation, 2700);
    EXPECT_EQ(back.mirror, 1);
    // Compares pointers, not text: reading interns the name and so arrives at the string the pin
    // already uses.
    EXPECT_EQ(back.net, pin->net); // the same interned string
    EXPECT_EQ(back.flags, PAD_OWNED | PAD_COPPER | 0x2000u);

    // Older units: coordinates scaled, rotations in degrees; a new net name is made.
    MEMSTREAM old;
    PADREC source{};
    source.layers = LAYERSET(0u);
    source.x = 10;
    source.rotation = 90;
    source.net = "NEWNET";
    source.write_record(old);
    old.rewind();
    PADREC scaled{};
    // A scale other than 1 also selects the old angle unit: x becomes 10 * 2540 = 25400 and 90
    // degrees becomes 900 tenths. The read above with scale 1 left 2700 as it was.
    ASSERT_EQ(scaled.read_record(old, 2540), 1);
    EXPECT_EQ(scaled.x, 25400);
    EXPECT_EQ(scaled.rotation, 900);
    EXPECT_TRUE(net_table.contains(scaled.net));
    EXPECT_STREQ(scaled.net, "NEWNET");

    MEMSTREAM cut;
    // Only 10 of the 32 bytes are kept, so the data ends inside the record and the read must
    // report 0.
    cut.write(out.data(), 10);
    cut.rewind();
    PADREC short_record{};
    EXPECT_EQ(short_record.read_record(cut, 1), 0);
}
