// The pointer tracker with injected pointer and key input: mappings, snapping about the anchor,
// nudging with the arrow keys, edges and the callbacks, waiting for buttons, the cross-hair and
// the cursor lock.
#include <gtest/gtest.h>

#include "view/tests/viewfixture.h"

namespace {

using PointerTracker = VIEWTEST;
constexpr int32_t U = VIEWTEST::UNIT;

// Takes every input queued now through the trackers.
void follow(MOUSETRACK& track) {
    while (input_next_event(INPUT_TRACKERS, 0) != 0) {
    }
    track.poll(MOUSETRACK::POLL_NOTHING, 0, 0);
}

DRAGRECORD last_record;
int record_drag(DRAGRECORD& record, MOUSETRACK&) {
    last_record = record;
    return 7;
}
int edges_fired = 0;
int count_edge(DRAGRECORD& record) {
    ++edges_fired;
    return record.at_right ? 2 : 1;
}

} // namespace

TEST_F(PointerTracker, MappingFollowsTheFlipsAndTheCentre) {
    struct CASE {
        int flags, y_mode, centred;
        POINT top_left; // the world point at the client's top left pixel
    };
    const CASE cases[] = {
        {0, 1, 1, {-100 * U, 75 * U}}, // the view's own mapping
        {0, 0, 0, {0, 0}},             // reference at the top left, y down
        {0, 1, 0, {0, 149 * U}},       // reference at the bottom left, y up
        {1, 0, 0, {199 * U, 0}},       // reference at the top right, x to the left
        {1, 1, 1, {100 * U, 75 * U}},  // centred, both flipped
    };
    for (const CASE& c : cases) {
        track_->set_mapping(c.flags, c.y_mode, c.centred);
        EXPECT_EQ(track_->client_to_world({0, 0}), c.top_left) << c.flags << c.y_mode << c.centred;
        const POINT w{37 * U, -12 * U};
        EXPECT_EQ(track_->client_to_world(track_->world_to_client(w)), w) << "the two ways agree";
    }
    // The view and its tracker agree on every pixel.
    track_->set_mapping(0, 1, 1);
    for (POINT world :
         {POINT{0, 0}, POINT{-100 * U, 75 * U}, POINT{99 * U, -74 * U}, POINT{13 * U, 41 * U}}) {
        POINT device;
        view_->map_point(device, world.x, world.y);
        EXPECT_EQ(track_->world_to_client(world), device);
    }
}

TEST_F(PointerTracker, SnapsToTheClosestGridPointAboutTheAnchor) {
    struct CASE {
        POINT anchor;
        int32_t grid_x, grid_y, scale;
        POINT pointer, snapped;
    };
    const CASE cases[] = {
        {{0, 0}, 2540, 2540, 1, {1271, 0}, {2540, 0}},
        {{0, 0}, 2540, 2540, 1, {1269, 0}, {0, 0}},
        {{0, 0}, 2540, 2540, 1, {1270, -1270}, {2540, -2540}}, // halves away from zero
        {{0, 0}, 2540, 2540, 1, {-3811, 3809}, {-5080, 2540}},
        {{100, 100}, 2540, 2540, 1, {1371, 100}, {2640, 100}}, // about the anchor
        {{0, 0}, 2540, 0, 1, {1271, 1271}, {2540, 1271}},      // no grid in y
        {{0, 0}, 5080, 5080, 2, {1271, 1269}, {2540, 0}},      // grid scale 2: steps of 2540
    };
    // One unit per pixel here; each case takes a pixel of its own so that the pointer moves.
    track_->scale_x = track_->scale_y = 1;
    track_->scale_denominator = 1;
    int i = 0;
    for (const CASE& c : cases) {
        ++i;
        track_->set_anchor(c.anchor, c.grid_x, c.grid_y, c.scale);
        track_->world_reference = {c.pointer.x - i, c.pointer.y + i};
        platform_test::inject_mouse(WM_MOUSEMOVE, screen_of_pixel(100 + i, 75 + i));
        follow(*track_);
        ASSERT_TRUE(track_->inside);
        EXPECT_EQ(track_->position, c.pointer) << i;
        EXPECT_EQ(track_->snapped, c.snapped) << c.pointer.x << "," << c.pointer.y;
    }
}

TEST_F(PointerTracker, ArrowKeysNudgeByAGridStepAndThePointerFollows) {
    track_->set_anchor({0, 0}, 10 * U, 10 * U, 1);
    move(px(20, 10));
    follow(*track_);
    ASSERT_EQ(track_->snapped, px(20, 10));
    struct CASE {
        int vk;
        POINT snapped;
    };
    // y grows upward here, so up adds a step.
    for (const CASE& c : {CASE{VK_LEFT, px(10, 10)}, CASE{VK_LEFT, px(0, 10)}, CASE{VK_UP, px(0, 20)},
                          CASE{VK_DOWN, px(0, 10)}, CASE{VK_RIGHT, px(10, 10)}}) {
        key(c.vk, true);
        follow(*track_);
        EXPECT_EQ(track_->snapped, c.snapped) << c.vk;
        // The screen pointer is put on the new point, and following it keeps the point.
        POINT at;
        GetCursorPos(&at);
        EXPECT_EQ(at, screen(c.snapped)) << c.vk;
        follow(*track_);
        EXPECT_EQ(track_->snapped, c.snapped) << c.vk;
    }
    // Without nudging the keys move nothing; Enter is the left button while nudging.
    track_->key_nudging = 0;
    key(VK_LEFT, true);
    follow(*track_);
    EXPECT_EQ(track_->snapped, px(10, 10));
    track_->key_nudging = 1;
    platform_test::inject_key(VK_RETURN, true);
    input_next_event(INPUT_TRACKERS, 0);
    EXPECT_EQ(track_->left, 1);
}

TEST_F(PointerTracker, AfterTheMappingChangesTheStillPointerStandsForItsNewWorldPoint) {
    track_->set_anchor({0, 0}, 10 * U, 10 * U, 1);
    const POINT pixel = screen_of_pixel(130, 45);
    platform_test::inject_mouse(WM_MOUSEMOVE, pixel);
    follow(*track_);
    ASSERT_TRUE(track_->inside);
    // The view scrolls (or zooms) under a pointer that does not move.
    track_->world_reference = {35 * U, -20 * U};
    track_->set_mapping(0, 1, 1);
    POINT c = pixel;
    ScreenToClient(view_->hwnd, &c);
    EXPECT_EQ(track_->position, track_->client_to_world(c));
    // Then it moves along one axis only: the other one is taken under the new mapping too.
    track_->scale_x = track_->scale_y = 2;
    track_->set_mapping(0, 1, 1);
    platform_test::inject_mouse(WM_MOUSEMOVE, POINT{pixel.x + 20, pixel.y});
    follow(*track_);
    c.x += 20;
    EXPECT_EQ(track_->position, track_->client_to_world(c));
    // A nudge is still kept while the pointer stays where it is.
    const POINT before = track_->snapped;
    key(VK_LEFT, true);
    follow(*track_);
    EXPECT_EQ(track_->snapped, (POINT{before.x - 10 * U, before.y}));
    follow(*track_);
    EXPECT_EQ(track_->snapped, (POINT{before.x - 10 * U, before.y}));
}

TEST_F(PointerTracker, EdgesAreToldToTheCallbacks) {
    track_->set_callbacks(record_drag, count_edge, 42);
    edges_fired = 0;
    move(px(0, 0));
    follow(*track_);
    EXPECT_EQ(track_->callback_result, 7);
    EXPECT_EQ(last_record.user, 42);
    EXPECT_TRUE(last_record.inside);
    EXPECT_FALSE(last_record.any_edge);
    EXPECT_EQ(last_record.position, px(0, 0));
    EXPECT_EQ(track_->fire_drag_callback(), 0) << "not at an edge";
    EXPECT_EQ(edges_fired, 0);
    struct CASE {
        int x, y;
        int top, bottom, left, right;
    };
    for (const CASE& c : {CASE{199, 70, 0, 0, 0, 1}, CASE{0, 70, 0, 0, 1, 0}, CASE{100, 0, 1, 0, 0, 0},
                          CASE{100, 149, 0, 1, 0, 0}, CASE{199, 149, 0, 1, 0, 1}}) {
        platform_test::inject_mouse(WM_MOUSEMOVE, screen_of_pixel(c.x, c.y));
        follow(*track_);
        EXPECT_EQ(last_record.at_top, c.top) << c.x << "," << c.y;
        EXPECT_EQ(last_record.at_bottom, c.bottom) << c.x << "," << c.y;
        EXPECT_EQ(last_record.at_left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(last_record.at_right, c.right) << c.x << "," << c.y;
        EXPECT_TRUE(last_record.any_edge);
        EXPECT_EQ(track_->fire_drag_callback(), c.right ? 2 : 1);
    }
    EXPECT_EQ(edges_fired, 5);
    // With x flipped the right edge of the window is the left of the board.
    track_->set_mapping(1, 1, 1);
    platform_test::inject_mouse(WM_MOUSEMOVE, screen_of_pixel(199, 70));
    follow(*track_);
    EXPECT_EQ(last_record.at_left, 1);
    EXPECT_EQ(last_record.at_right, 0);
    // A poll at an edge answers 1.
    platform_test::inject_mouse(WM_MOUSEMOVE, screen_of_pixel(199, 70));
    EXPECT_EQ(track_->poll(MOUSETRACK::POLL_READ, 0, 1), 1);
    platform_test::inject_mouse(WM_MOUSEMOVE, screen_of_pixel(100, 70));
    EXPECT_EQ(track_->poll(MOUSETRACK::POLL_READ, 0, 1), 0);
}

TEST_F(PointerTracker, WaitsForButtonsAndKeepsThePointerInside) {
    move(px(10, 10));
    down(px(10, 10));
    track_->wait_press();
    EXPECT_EQ(track_->left, 1);
    EXPECT_EQ(track_->snapped, px(10, 10));
    move(px(20, 10));
    up(px(20, 10));
    track_->wait_release();
    EXPECT_EQ(track_->left, 0);
    EXPECT_EQ(track_->snapped, px(20, 10));
    // The right button counts too.
    down(px(20, 10), WM_RBUTTONDOWN);
    track_->wait_press();
    EXPECT_EQ(track_->right, 1);
    up(px(20, 10), WM_RBUTTONUP);
    track_->wait_release();
    // Outside the view (over the window around it), mode 2 puts the pointer back on the
    // closest pixel of the view.
    platform_test::inject_mouse(WM_MOUSEMOVE, screen_of_pixel(205, 70));
    track_->poll(MOUSETRACK::POLL_KEEP_INSIDE, 0, 1);
    EXPECT_FALSE(track_->inside);
    POINT at;
    GetCursorPos(&at);
    EXPECT_EQ(at, screen_of_pixel(199, 70));
    track_->poll(MOUSETRACK::POLL_KEEP_INSIDE, 0, 1);
    EXPECT_TRUE(track_->inside);
    // A wait with a time-out and nothing coming answers 1.
    EXPECT_EQ(track_->poll(MOUSETRACK::POLL_READ, 20, 1), 1);
}

TEST_F(PointerTracker, TheCrossHairFollowsThePointerAndLeavesNothingBehind) {
    const QImage before = picture();
    move(px(0, 0));
    follow(*track_);
    cursor_show();
    QImage shown = picture();
    EXPECT_EQ(shown.pixel(5, 75) & 0xFFFFFF, 0xFFFFFFu) << "a full cross-hair through the pointer";
    EXPECT_EQ(shown.pixel(100, 140) & 0xFFFFFF, 0xFFFFFFu);
    move(px(30, -20));
    follow(*track_);
    shown = picture();
    EXPECT_EQ(shown.pixel(5, 75) & 0xFFFFFF, 0u) << "moved away";
    EXPECT_EQ(shown.pixel(5, 95) & 0xFFFFFF, 0xFFFFFFu);
    cursor_hide();
    EXPECT_EQ(picture(), before);
    // The small cross.
    track_->set_cursor_kind(MOUSETRACK::CURSOR_SMALL_CROSS);
    cursor_show();
    shown = picture();
    EXPECT_EQ(shown.pixel(130 + 3, 95 + 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(5, 95) & 0xFFFFFF, 0u);
    cursor_hide();
    EXPECT_EQ(picture(), before);
}

TEST_F(PointerTracker, ALockedCursorStaysUntilTheSavedOneIsRestored) {
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    track_->set_cursor(IDC_CROSS, 1);
    HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    EXPECT_EQ(GetCursor(), cross);
    track_->set_cursor(IDC_WAIT, 0);
    EXPECT_EQ(GetCursor(), cross) << "locked";
    EXPECT_EQ(track_->cursor, cross);
    track_->set_cursor(nullptr, 0);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(track_->cursor_locked, 0);
    track_->set_cursor(IDC_WAIT, 0);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    // A cursor the program's resources lack shows none.
    track_->set_cursor("NOSUCHCURSOR", 0);
    EXPECT_EQ(GetCursor(), nullptr);
    track_->set_cursor(nullptr, 0);
}
