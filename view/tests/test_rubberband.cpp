// The rubber bands on a view with injected pointer and key input: what each routine answers and
// gives back, cancelling by Escape or the other button, the status texts, the arc's two phases,
// paths with curves and closing points, and a view that is left as it was found.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/arcdesc.h"
#include "core/path.h"
#include "view/rubberband.h"
#include "view/tests/viewfixture.h"

namespace {

constexpr int32_t U = VIEWTEST::UNIT;

// The most pixels lit while a routine ran, seen on each update of the tracker.
int most_lit = 0;
int watch(DRAGRECORD&, MOUSETRACK& track) {
    const QImage image = platform_test::grab_window(track.window);
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
    most_lit = std::max(most_lit, lit);
    return 0;
}

class RubberBand : public VIEWTEST {
protected:
    void SetUp() override {
        VIEWTEST::SetUp();
        most_lit = 0;
        before_ = picture();
    }
    // The pointer at a point, the left button held when asked, as the editor's loop leaves the
    // tracker when it starts a routine.
    void start_at(POINT at, bool pressed = true) {
        move(at);
        if (pressed) down(at);
        while (input_next_event(INPUT_TRACKERS, 0) != 0) {
        }
        track_->poll(MOUSETRACK::POLL_NOTHING, 0, 0);
        ASSERT_EQ(track_->snapped, at);
    }
    // Nothing of the routine is left on the screen, and the pointer is free again.
    void expect_view_as_before() {
        EXPECT_EQ(picture(), before_) << "the view is left as it was";
        RECT clip{};
        GetClipCursor(&clip);
        EXPECT_NE(clip.right - clip.left, W) << "the pointer is released";
        EXPECT_EQ(cursor_show_count(), 0);
    }
    // Consecutive moves reach the program as one (as the display delivers them); a key of no
    // meaning between them keeps them apart.
    void separate() {
        platform_test::inject_key(VK_SHIFT, true);
        platform_test::inject_key(VK_SHIFT, false);
    }
    std::string last_status() const { return status_.texts.empty() ? "" : status_.texts.back(); }

    QImage before_;
};

} // namespace

TEST_F(RubberBand, ALineRunsFromThePressToTheNextPress) {
    track_->set_callbacks(watch, nullptr, 0);
    start_at(px(-50, 0));
    move(px(-20, 10));
    up(px(-20, 10)); // the press that started the routine ends only once released
    move(px(40, 30));
    down(px(40, 30));
    finish(px(40, 30));
    SEGMENT line;
    EXPECT_EQ(rubber_band_line(line, *view_, *track_), 1);
    EXPECT_EQ(line.a, px(-50, 0));
    EXPECT_EQ(line.b, px(40, 30));
    EXPECT_GT(most_lit, 90) << "the line was shown while it followed the pointer";
    expect_view_as_before();
    ASSERT_FALSE(status_.fields.empty());
    EXPECT_EQ(status_.fields.back(), "MLLLL 50 150 150 120");
    // 10 thou per pixel: from (-500, 0) to (400, 300) thou, 948.7 thou long.
    EXPECT_EQ(last_status(), "S:Line:\tP1:      -500.0         +0.0\tP2:      +400.0       +300.0\tLength:"
                             "       948.7 th.");
}

TEST_F(RubberBand, ALineIsRefusedWhenCancelledOrOfNoLength) {
    struct CASE {
        const char* what;
        int ending; // 0 a press on the start, 1 Escape, 2 the right button
    };
    for (const CASE& c : {CASE{"second press on the start", 0}, CASE{"Escape", 1}, CASE{"right button", 2}}) {
        platform_test::reset_input();
        start_at(px(0, 0));
        move(px(30, 0));
        up(px(30, 0));
        if (c.ending == 0) {
            move(px(0, 0));
            down(px(0, 0));
        } else if (c.ending == 1) {
            key(VK_ESCAPE);
        } else {
            down(px(30, 0), WM_RBUTTONDOWN);
        }
        finish(px(30, 0));
        SEGMENT line;
        EXPECT_EQ(rubber_band_line(line, *view_, *track_), 0) << c.what;
        expect_view_as_before();
    }
}

TEST_F(RubberBand, DragsEndOnTheReleaseOfTheirButtonAndTheOtherCancels) {
    struct CASE {
        const char* what;
        int right_button;
        UINT press, release, other; // the held button, and the other one or 0
        int result;
    };
    const CASE cases[] = {
        {"left released", 0, WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 1},
        {"right released", 1, WM_RBUTTONDOWN, WM_RBUTTONUP, 0, 1},
        {"left with the right pressed", 0, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, 0},
        {"right with the left pressed", 1, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDOWN, 0},
    };
    for (const CASE& c : cases) {
        platform_test::reset_input();
        move(px(-40, -20));
        down(px(-40, -20), c.press);
        start_at(px(-40, -20), false);
        move(px(10, 20));
        if (c.other != 0) down(px(10, 20), c.other);
        up(px(10, 20), c.release);
        finish(px(10, 20));
        SEGMENT line;
        EXPECT_EQ(drag_line(line, *view_, *track_, c.right_button), c.result) << c.what;
        if (c.result) {
            EXPECT_EQ(line.a, px(-40, -20)) << c.what;
            EXPECT_EQ(line.b, px(10, 20)) << c.what;
        }
        expect_view_as_before();
    }
}

TEST_F(RubberBand, ABoxCancelledByEscapeIsNotTaken) {
    // Escape after moving: the box spanned so far, answered 0 (callers would otherwise zoom to,
    // tag or print a box the user threw away).
    start_at(px(30, 20));
    move(px(-20, -10));
    key(VK_ESCAPE);
    finish(px(-20, -10));
    BOX box;
    EXPECT_EQ(drag_box(box, *view_, *track_, 0), 0);
    EXPECT_EQ(box, BOX::from_corners(px(-20, -10), px(30, 20)));
    expect_view_as_before();
    // Released: taken, normalised.
    platform_test::reset_input();
    start_at(px(30, 20));
    move(px(-20, -10));
    up(px(-20, -10));
    finish(px(-20, -10));
    EXPECT_EQ(drag_box(box, *view_, *track_, 0), 1);
    EXPECT_EQ(box, BOX::raw(-20 * U, -10 * U, 30 * U, 20 * U));
    EXPECT_EQ(status_.fields.back(), "MLLLLL 50 150 150 120 120");
    EXPECT_EQ(last_status(),
              "S:Box:\tP1:      +300.0       +200.0\tP2:      -200.0       -100.0\tWidth:        "
              "500.0th\tHeight:        300.0th.");
    expect_view_as_before();
    // Released where it started: no box.
    platform_test::reset_input();
    start_at(px(30, 20));
    move(px(0, 0));
    move(px(30, 20));
    up(px(30, 20));
    finish(px(30, 20));
    EXPECT_EQ(drag_box(box, *view_, *track_, 0), 0);
    expect_view_as_before();
}

TEST_F(RubberBand, ACircleNeedsARadius) {
    track_->set_callbacks(watch, nullptr, 0);
    start_at(px(0, 0));
    move(px(30, 40));
    up(px(30, 40));
    finish(px(30, 40));
    CIRCLEDESC circle;
    EXPECT_EQ(rubber_band_circle(circle, *view_, *track_), 1);
    EXPECT_EQ(circle.centre, px(0, 0));
    EXPECT_EQ(circle.radius, 50 * U);
    EXPECT_GT(most_lit, 250);
    EXPECT_EQ(last_status(),
              "S:Circle:\tP1:        +0.0         +0.0\tP2:      +300.0       +400.0\tRadius:        "
              "500.0th");
    expect_view_as_before();
    // Released without moving; cancelled by Escape.
    for (bool escape : {false, true}) {
        platform_test::reset_input();
        start_at(px(0, 0));
        if (escape) {
            move(px(20, 0));
            key(VK_ESCAPE);
        }
        up(px(escape ? 20 : 0, 0));
        finish(px(0, 0));
        EXPECT_EQ(rubber_band_circle(circle, *view_, *track_), 0) << escape;
        expect_view_as_before();
    }
}

TEST_F(RubberBand, AnArcBendsTheWayItsFirstMovementWent) {
    struct CASE {
        const char* what;
        std::vector<POINT> path; // pointer positions after the anchor
        int result;
        ARCDESC arc;
    };
    const POINT p1 = px(-40, -30);
    const CASE cases[] = {
        // Up first: the centre is level with the anchor, under the end.
        {"vertical first",
         {px(-40, -10), px(30, 40)},
         1,
         {30 * U, -30 * U, -40 * U, -30 * U, 30 * U, 40 * U, -70 * U, 70 * U}},
        // Across first (a diagonal counts as across): the centre is under the anchor.
        {"horizontal first",
         {px(-10, -29), px(30, 40)},
         1,
         {-40 * U, 40 * U, 30 * U, 40 * U, -40 * U, -30 * U, 70 * U, -70 * U}},
        {"purely horizontal", {px(0, -30), px(30, -30)}, 0, {}},
    };
    for (const CASE& c : cases) {
        platform_test::reset_input();
        start_at(p1);
        for (POINT p : c.path) {
            move(p);
            separate();
        }
        up(c.path.back());
        finish(c.path.back());
        ARCDESC arc{};
        EXPECT_EQ(rubber_band_arc(arc, *view_, *track_, 0), c.result) << c.what;
        if (c.result) {
            EXPECT_EQ(std::vector<int32_t>({arc.cx, arc.cy, arc.sx, arc.sy, arc.ex, arc.ey, arc.rx, arc.ry}),
                      std::vector<int32_t>(
                          {c.arc.cx, c.arc.cy, c.arc.sx, c.arc.sy, c.arc.ex, c.arc.ey, c.arc.rx, c.arc.ry}))
                << c.what;
        }
        expect_view_as_before();
    }
}

TEST_F(RubberBand, ARefinedArcIsTrimmedBetweenTheEllipsePointsLevelWithThePointer) {
    // Radii of 70 and 40 pixels (17.8 and 10.2 mm): their squares are far beyond 32 bits.
    const POINT p1 = px(-40, -20), p2 = px(30, 20);
    start_at(p1);
    move(px(-40, 0)); // vertical first: centre (30, -20), start p1, end p2
    separate();
    move(p2);
    up(p2);
    // The second phase begins with the pointer put on the centre; the pointer then moves inside
    // the first drag's rectangle and clicks.
    const POINT q = px(-10, 0);
    move(q);
    down(q);
    up(q);
    finish(q);
    ARCDESC arc{};
    EXPECT_EQ(rubber_band_arc(arc, *view_, *track_, 1), 1);
    EXPECT_EQ(arc.cx, 30 * U);
    EXPECT_EQ(arc.cy, -20 * U);
    EXPECT_EQ(arc.rx, -70 * U);
    EXPECT_EQ(arc.ry, 40 * U);
    // The ellipse point at the pointer's height and the one at its horizontal position.
    const double rx = 70.0 * U, ry = 40.0 * U, dx = -40.0 * U, dy = 20.0 * U;
    EXPECT_EQ(arc.sy, q.y);
    EXPECT_NEAR(arc.sx, 30.0 * U - rx * std::sqrt(ry * ry - dy * dy) / ry, 1);
    EXPECT_EQ(arc.ex, q.x);
    EXPECT_NEAR(arc.ey, -20.0 * U + ry * std::sqrt(rx * rx - dx * dx) / rx, 1);
    expect_view_as_before();
}

TEST_F(RubberBand, APathClosesOnItsFirstPointAndGrowsElsewhere) {
    track_->set_callbacks(watch, nullptr, 0);
    const POINT a = px(-50, -30), b = px(40, -30), c = px(40, 30), d = px(-10, 40);
    start_at(a);
    up(a);
    for (POINT p : {b, c, d, a}) {
        move(p);
        down(p);
        up(p);
    }
    finish(a);
    PATH path;
    EXPECT_EQ(rubber_band_path(path, *view_, *track_, nullptr, nullptr), 1);
    ASSERT_EQ(path.count(), 5);
    EXPECT_EQ(path.points[0], a);
    EXPECT_EQ(path.points[1], b);
    EXPECT_EQ(path.points[3], d);
    EXPECT_TRUE(path.is_closed());
    EXPECT_EQ(path.kind_at(1), PATH::KIND_LINE);
    EXPECT_GT(most_lit, 300) << "the segments stay shown while the path grows";
    EXPECT_EQ(status_.fields.back(), "MLLL 50 150 150");
    expect_view_as_before();
}

TEST_F(RubberBand, APathEndsOnAClosingPointOrAnEscape) {
    PATH closing;
    closing.append_point(px(60, 60));
    closing.append_point(px(70, 60));
    for (bool escape : {false, true}) {
        platform_test::reset_input();
        start_at(px(0, 0));
        up(px(0, 0));
        move(px(20, 0));
        down(px(20, 0));
        up(px(20, 0));
        if (escape) {
            move(px(40, 40));
            key(VK_ESCAPE);
        } else {
            move(px(70, 60));
            down(px(70, 60));
            up(px(70, 60));
        }
        finish(px(0, 0));
        PATH path;
        EXPECT_EQ(rubber_band_path(path, *view_, *track_, &closing, nullptr), escape ? 0 : 1);
        EXPECT_EQ(path.count(), escape ? 2 : 3);
        EXPECT_FALSE(path.is_closed());
        expect_view_as_before();
    }
}

TEST_F(RubberBand, ControlMakesQuarterEllipsesExceptLevelWithTheStart) {
    platform_test::set_key_state(VK_CONTROL, true);
    const POINT s = px(-40, -20);
    start_at(s);
    up(s);
    // Across first, then up: a curve leaving the start horizontally.
    move(px(-20, -20));
    separate();
    move(px(20, 30));
    down(px(20, 30));
    up(px(20, 30));
    // Level with the segment's start: a straight line however Control is held. It ends on a
    // closing point (Escape with Control held is another key).
    move(px(60, 30));
    down(px(60, 30));
    up(px(60, 30));
    finish(px(60, 30));
    PATH closing;
    closing.append_point(px(60, 30));
    PATH path;
    EXPECT_EQ(rubber_band_path(path, *view_, *track_, &closing, &s), 1);
    platform_test::set_key_state(VK_CONTROL, false);
    ASSERT_EQ(path.count(), 5);
    EXPECT_EQ(path.kind_at(1), PATH::KIND_BEZIER);
    EXPECT_EQ(path.points[3], px(20, 30));
    EXPECT_EQ(path.kind_at(4), PATH::KIND_LINE);
    EXPECT_EQ(path.points[4], px(60, 30));
    // Leaving horizontally: the first control point is level with the start.
    EXPECT_EQ(path.points[1].y, s.y);
    EXPECT_NE(path.points[1].x, s.x);
    expect_view_as_before();
}
