// Route commits with routing's design check registered: the neck-down of a track that passes
// too close to another net's copper.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout/msgtext.h"
#include "layout/route.h"
#include "layout/strategy.h"
#include "layout/tests/messagelog.h"
#include "layout/tests/route_fixture.h"

TEST_F(ROUTES, NeckDownWhereClearanceIsShort) {
    MESSAGELOG log;
    strategy_table.make("SIGNAL"); // clearances 10 th
    // The route runs along y = 0 at 10 th; the other net's round 60 th pad sits above it. Clear
    // of the pad by 10 th (less the tolerance) takes y >= 114200 at full width, 107850 at 5 th.
    auto run = [&](int32_t pad_y, int mode) {
        reset_design();
        SetUp();
        strategy_table.make("SIGNAL");
        pin({0, 0}, a_);
        pin({1000000, 0}, a_);
        free_pad(500000, pad_y, 0, LAYERSET(0u), b_);
        ROUTE r(mode, 0);
        path({{0, 0}, {1000000, 0}}, 0, 0, &r);
        r.neck_style = "T5";
        return r.commit(0, 0);
    };
    ASSERT_EQ(run(110000, 0), 1);
    auto tracks = live_tracks();
    ASSERT_EQ(tracks.size(), 3u);
    std::sort(tracks.begin(), tracks.end(), [](TRACK* x, TRACK* y) { return x->first().x < y->first().x; });
    EXPECT_EQ(tracks[0]->style, 0);
    EXPECT_EQ(tracks[1]->style, 1);
    EXPECT_EQ(tracks[2]->style, 0);
    EXPECT_EQ(tracks[0]->first(), POINT({0, 0}));
    EXPECT_EQ(tracks[2]->last(), POINT({1000000, 0}));
    // The narrow part covers where the round pad is too near and no more than the halving step
    // beyond: the full-width track keeps its clearance while its end lies at least 114200 from
    // the pad's centre (radius, half width and clearance less the 100 units of tolerance, with
    // rounded distances), which at 110000 off the track is 30685 either side.
    const int32_t left = tracks[1]->first().x, right = tracks[1]->last().x;
    EXPECT_GE(left, 500000 - 30686);
    EXPECT_LE(left, 500000 - 30685);
    EXPECT_GE(right, 500000 + 30685);
    EXPECT_LE(right, 500000 + 30686);
    EXPECT_TRUE(log.shown.empty());

    // Too close even necked down: an autorouter route is refused, another one is laid with a
    // message.
    EXPECT_EQ(run(100000, 1), 0);
    EXPECT_TRUE(live_tracks().empty());
    EXPECT_EQ(run(100000, 0), 1);
    EXPECT_EQ(live_tracks().size(), 3u);
    EXPECT_EQ(log.shown, (std::vector<std::string>{"E:" + message_text(MSG_ROUTE_NECK_FAILED, "")}));
}
