// Editing modes in the running program: the mode follows the Mode tool bar and the group
// commands, and the right button of the placement modes tags, deletes and starts a tag box.
#include <gtest/gtest.h>

#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/toolbars.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "layout/layoutobject.h"
#include "layout/objectlist.h"
#include "platform/platform_test.h"

namespace {

int32_t tagged_count() {
    int32_t tagged = 0, total = 0;
    object_list.count(tagged, total);
    return tagged;
}

} // namespace

TEST_F(EditorRun, TheModeFollowsTheModeToolBarAndTheGroupCommands) {
    struct CASE {
        int32_t toolbar;  // the tool bar's value before the command (-1: left as it is)
        uint32_t command; // 0x100 or a group command 0x8 | g << 12
        int32_t mode;     // the mode after it
        int32_t previous; // the mode before it
    };
    const CASE cases[] = {
        {0x00, 0x100, 0, 0},   {0x02, 0x100, 2, 0},   {0x07, 0x100, 7, 2},  {0x13, 0x100, 19, 7},
        {0x25, 0x100, 37, 19}, {-1, 0x2008, 16, 37},  {-1, 0xF008, 37, 16}, {-1, 0x1008, 0, 37},
        {-1, 0x3008, 32, 0},   {0x30, 0x100, 32, 32}, // a fourth group changes nothing
    };
    for (const CASE& c : cases) {
        step([&] {
            if (c.toolbar >= 0) modes_toolbar_select(c.toolbar);
            post_command(c.command);
        });
        step([&] {
            EXPECT_EQ(pcb_editor.mode, c.mode) << std::hex << c.command << " " << c.toolbar;
            EXPECT_EQ(pcb_editor.previous_mode, c.previous) << std::hex << c.command << " " << c.toolbar;
            // The placement modes answer the right button; the track mode does not.
            if (c.mode == 2) {
                EXPECT_EQ(pcb_editor.right_button, nullptr);
            }
            if (c.mode == 0 || c.mode == 37) {
                EXPECT_NE(pcb_editor.right_button, nullptr);
            }
        });
    }
    EXPECT_EQ(run("/Q " + sample_copy("modes")), 0);
}

TEST_F(EditorRun, RightClicksTagThenDeleteAndOnEmptyBoardStartATagBox) {
    LAYOUTOBJECT* target = nullptr;
    POINT at{0, 0};
    int32_t before = 0;
    step([&] {
        modes_toolbar_select(0);
        post_command(0x100);
    });
    step([&] {
        // An object whose centre hits it and no other object first.
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
            BOX b;
            o->get_bounds(b, 0);
            const POINT c = b.centre();
            if (object_list.hit_test(LAYERSET(0xFFFFFFFFu), c.x, c.y, pcb_editor.hit_tolerance) == o) {
                target = o;
                at = c;
                break;
            }
        }
        ASSERT_NE(target, nullptr);
        int32_t total = 0;
        object_list.count(before, total);
        before = total;
        click_board(at, WM_RBUTTONDOWN);
    });
    wait_for([&] { return target->tagged != 0; });
    step([&] {
        EXPECT_EQ(pcb_editor.current_object, target);
        EXPECT_EQ(tagged_count(), 1);
        // The tagged component is drawn in the tag colour under the cross-hair.
        platform_test::save_window_image(main_window(), artifact("frame_selection.png"));
        click_board(at, WM_RBUTTONDOWN);
    });
    wait_for([&] {
        int32_t tagged = 0, total = 0;
        object_list.count(tagged, total);
        return total == before - 1;
    });
    step([&] {
        EXPECT_EQ(pcb_editor.current_object, nullptr);
        // A right click far off the board: a tag box of no size tags nothing.
        click_board(POINT{-900000000, -900000000}, WM_RBUTTONDOWN);
    });
    step([&] {
        EXPECT_EQ(tagged_count(), 0);
        EXPECT_TRUE(pcb_editor.tag_box.is_empty());
        // Undo brings the deleted object back.
        post_command(0x41);
    });
    step([&] {
        int32_t tagged = 0, total = 0;
        object_list.count(tagged, total);
        EXPECT_EQ(total, before);
    });
    EXPECT_EQ(run("/Q " + sample_copy("tagging")), 0);
}
