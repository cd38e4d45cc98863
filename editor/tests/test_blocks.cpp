// Block and edit commands in the running program: deleting and moving the tagged block (undo
// brings it back), the refusal when something tagged is locked, and the drawing order.
#include <gtest/gtest.h>

#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "layout/copperstore.h"
#include "layout/dimension.h"
#include "layout/layoutobject.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "platform/platform_test.h"
#include "view/viewstate.h"

namespace {

int32_t live_count() {
    int32_t tagged = 0, total = 0;
    object_list.count(tagged, total);
    return total;
}
int32_t tagged_count() {
    int32_t tagged = 0, total = 0;
    object_list.count(tagged, total);
    return tagged;
}
BOX bounds_of(LAYOUTOBJECT* o) {
    BOX b;
    o->get_bounds(b, 0);
    return b;
}
// The first n live objects, tagged.
void tag_first(int n) {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr && n > 0; o = OBJECTLIST::next(o), --n)
        o->tag();
}

} // namespace

TEST_F(EditorRun, BlockDeleteDetachesTheTaggedObjectsAndUndoBringsThemBack) {
    int32_t before = 0;
    step([&] {
        before = live_count();
        ASSERT_GE(before, 3);
        tag_first(2);
        post_command(0x107);
    });
    step([&] {
        EXPECT_EQ(live_count(), before - 2);
        EXPECT_EQ(tagged_count(), 0);
        EXPECT_TRUE(pcb_editor.tag_box.is_empty());
        // Nothing tagged now: no block, and nothing changes.
        post_command(0x107);
    });
    step([&] {
        EXPECT_EQ(live_count(), before - 2);
        post_command(0x41);
    });
    step([&] { EXPECT_EQ(live_count(), before); });
    EXPECT_EQ(run("/Q " + sample_copy("blockdelete")), 0);
}

TEST_F(EditorRun, ALockedObjectInTheBlockStopsTheCommandAndIsShownTagged) {
    int32_t before = 0;
    LAYOUTOBJECT* locked = nullptr;
    step([&] {
        before = live_count();
        tag_first(3);
        locked = OBJECTLIST::next(object_list.head());
        locked->locked = 1;
        answer_alerts({0}); // yes: show the locked objects
        post_command(0x107);
    });
    step([&] {
        EXPECT_EQ(live_count(), before);
        ASSERT_FALSE(alerts.empty());
        EXPECT_NE(alerts.back().find("1 of the tagged objects are locked"), std::string::npos)
            << alerts.back();
        EXPECT_EQ(tagged_count(), 1);
        EXPECT_TRUE(locked->tagged);
        locked->locked = 0;
    });
    EXPECT_EQ(run("/Q " + sample_copy("blocklocked")), 0);
}

TEST_F(EditorRun, BlockMoveCarriesTheBlockByTheDragAndUndoPutsItBack) {
    LAYOUTOBJECT* moved = nullptr;
    BOX was, block;
    step([&] {
        moved = object_list.head();
        moved->tag();
        was = bounds_of(moved);
        ASSERT_TRUE(block_box(block));
        // The drag starts at the block's low corner; the click ends it 10 grid steps away.
        const int32_t d = 10 * std::max(pcb_editor.snap_grid, 1);
        post_command(0x106);
        click_board(POINT{block.x1 + d, block.y1 + d});
    });
    step([&] {
        const int32_t d = 10 * std::max(pcb_editor.snap_grid, 1);
        const BOX now = bounds_of(moved);
        EXPECT_EQ(now.x1 - was.x1, d);
        EXPECT_EQ(now.y1 - was.y1, d);
        EXPECT_EQ(pcb_editor.tag_box.x1, block.x1 + d);
        post_command(0x41);
    });
    // Undo rebuilds the objects: the first one is back where it was.
    step([&] { EXPECT_EQ(bounds_of(object_list.head()), was); });
    EXPECT_EQ(run("/Q " + sample_copy("blockmove")), 0);
}

TEST_F(EditorRun, FrontAndBackMoveTheTaggedObjectsInTheDrawingOrder) {
    LAYOUTOBJECT* first = nullptr;
    LAYOUTOBJECT* second = nullptr;
    step([&] {
        first = object_list.head();
        second = OBJECTLIST::next(first);
        first->tag();
        second->tag();
        post_command(0x46);
    });
    step([&] {
        // To the tail in their own order: drawn last, on top.
        EXPECT_EQ(object_list.tail(), second);
        EXPECT_EQ(OBJECTLIST::prev(second), first);
        post_command(0x47);
    });
    step([&] {
        EXPECT_EQ(object_list.head(), first);
        EXPECT_EQ(OBJECTLIST::next(first), second);
    });
    EXPECT_EQ(run("/Q " + sample_copy("frontback")), 0);
}

TEST_F(EditorRun, TaggedViasBecomePadObjectsAndUndoTakesThemBack) {
    int32_t before = 0, vias = 0;
    step([&] {
        before = live_count();
        copper_store.for_each_pad([&](PADREC* p) {
            if (!p->is_owned()) {
                p->set_tagged(1);
                ++vias;
            }
        });
        ASSERT_GT(vias, 0);
        post_command(0x48);
    });
    step([&] {
        EXPECT_EQ(live_count(), before + vias);
        EXPECT_EQ(tagged_count(), vias);
        post_command(0x41);
    });
    step([&] { EXPECT_EQ(live_count(), before); });
    EXPECT_EQ(run("/Q " + sample_copy("viastopads")), 0);
}

TEST_F(EditorRun, TheUnitsCommandGivesDimensionsTheDisplayUnit) {
    DIMENSION* dimension = nullptr;
    int32_t was = 0;
    step([&] {
        dimension = new DIMENSION();
        dimension->attach();
        was = view_state.metric_units;
        post_command(0x34);
    });
    step([&] {
        EXPECT_NE(view_state.metric_units, was);
        EXPECT_EQ(dimension->unit, view_state.metric_units ? DIMENSION::UNIT_MM : DIMENSION::UNIT_THOU);
    });
    EXPECT_EQ(run("/Q " + sample_copy("units")), 0);
}
