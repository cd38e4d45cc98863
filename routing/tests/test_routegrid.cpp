// The routing grids: the area and its cells, the cell queue, routing contexts and their keys,
// obstacle marking around pads and tracks, the moves the grids allow, and the marks brought up
// to date after a change.
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/errortrap.h"
#include "layout/route.h"
#include "routing/fanout.h"
#include "routing/mazeroute.h"
#include "routing/patternroute.h"
#include "routing/routegrid.h"
#include "routing/tests/routeboard.h"

namespace {

constexpr int32_t PITCH = 25400; // 10 th

// Shares the grid set-up between the tests below. A test lays its parts first and then calls
// prepare(), because the routing area is derived from the bounds of the objects present. The grids
// live in globals (router, routing_area, routing_contexts), so a test can read and overwrite cells
// directly.
class GRIDS : public ROUTEBOARD {
protected:
    // The grids are freed before the base fixture takes the board down, so no routing area or
    // context built for one test's objects is still there when the next test starts.
    void TearDown() override {
        grid_free_all();
        ROUTEBOARD::TearDown();
    }
    // The area around the objects at 10 th, the SIGNAL context active.
    ROUTECONTEXT* prepare(int32_t steps = 100) {
        // The order matters: the area comes from the object bounds, the strategy's grids are sized
        // by the area, and selecting the context makes those grids the ones router.grids points
        // to. With no objects on the board bounds() would have nothing to report and the first
        // expectation would fail.
        BOX bounds;
        EXPECT_TRUE(object_list.bounds(0, bounds));
        grid_setup(bounds, steps, 1);
        strategy_prepare_grids(*signal_);
        return select_routing_context(signal_, PASS_MAZE, LAYERSET());
    }
    // The result is the closest cell, not an exact position. With the area's corner on a multiple
    // of 254000, the point (500000, 500000) used in many tests below is 19.7 pitches from 0 and so
    // gives the cell centred on (508000, 508000).
    static GRIDCELL at(POINT p, int32_t layer = 0) { return grid_cell_from_point(p, layer); }
    static uint32_t cell(POINT p, int32_t layer = 0) { return grid_at(at(p, layer)); }
    // Every cell of the active context's grids.
    static std::vector<uint32_t> snapshot() {
        // The layers are joined in the context's layer order, routing_area.cells words for each.
        // Two snapshots can be compared only while the area and the context's layers stay the
        // same.
        std::vector<uint32_t> all;
        for (int32_t i = 0; i < router.layer_count; ++i) {
            const uint32_t* g = router.grids[router.layers[i]];
            all.insert(all.end(), g, g + routing_area.cells);
        }
        return all;
    }
};

TEST(GridArea, CornersLieOnHundredThouWithMarginBelowAndAbove) {
    struct CASE {
        int32_t low;      // bounds.x1 (and y1)
        int32_t expected; // area x1
        const char* why;
    };
    // C's remainder keeps the dividend's sign: only a negative coordinate can leave less than
    // 50 th below it, and only then is another 100 th added. A positive multiple of 100 th gets
    // 100 th of margin below it, not 200.
    const CASE cases[] = {
        {508000, 254000, "positive multiple of 100 th: 100 th below"},
        {0, -254000, "zero: 100 th below"},
        {1000000, 508000, "positive: the multiple below, less 100 th"},
        {130000, -254000, "positive below 100 th"},
        {-508000, -762000, "negative multiple: 100 th below"},
        {-500000, -762000, "negative, 8000 below the multiple: 100 th more"},
        {-1000000, -1270000, "negative, 16000 below: 100 th more"},
        {-400000, -762000, "negative, 108000 below: 100 th more"},
        {-300000, -508000, "negative, 208000 below: enough"},
    };
    for (const CASE& c : cases) {
        grid_setup(BOX(c.low, c.low, c.low + 1000000, c.low + 500000), 100, 1);
        EXPECT_EQ(routing_area.x1, c.expected) << c.why;
        EXPECT_EQ(routing_area.y1, c.expected) << c.why;
        // The upper side is not rounded to a multiple: it is the upper bound plus 254000 exactly.
        // Only the lower corner has to fall on the 100 th raster, since cell positions are counted
        // from it.
        EXPECT_EQ(routing_area.x2, c.low + 1000000 + 254000) << c.why;
        EXPECT_EQ(routing_area.y2, c.low + 500000 + 254000) << c.why;
        EXPECT_GE(c.low - routing_area.x1, 127000) << c.why;
    }
    // Cells: round(steps x span / inch + 1); the pitch follows the steps.
    grid_setup(BOX(0, 0, 1000000, 500000), 100, 1);
    EXPECT_EQ(routing_area.pitch, PITCH);
    EXPECT_EQ(routing_area.width, 60);  // 1508000 / 25400 = 59.4, + 1
    EXPECT_EQ(routing_area.height, 41); // 1008000 / 25400 = 39.7, + 1
    EXPECT_EQ(routing_area.cells, 60 * 41);
    // Set up again over the existing area, with a fifth of the steps: the pitch becomes five times
    // as large, 2540000 / 20 = 127000, and the cell counts are worked out anew from the same span.
    grid_setup(BOX(0, 0, 1000000, 500000), 20, 1);
    EXPECT_EQ(routing_area.pitch, 127000);
    EXPECT_EQ(routing_area.width, 13); // 11.9 + 1
    grid_free_all();
}

TEST(GridArea, CellsAreTheClosestAndNeighboursAreIndexSteps) {
    grid_setup(BOX(0, 0, 1000000, 500000), 100, 1);
    // Read after grid_setup, because the points in the table are given relative to the corner and
    // width it has just worked out.
    const int32_t x1 = routing_area.x1, y1 = routing_area.y1, w = routing_area.width;
    struct CASE {
        POINT p;
        int32_t column, row;
    };
    const CASE cases[] = {
        {{x1, y1}, 0, 0},
        {{x1 + PITCH * 14 / 10, y1}, 1, 0}, // 1.4 pitches: the first
        {{x1 + PITCH * 3 / 2, y1}, 2, 0},   // half way: the next
        {{x1 + 3 * PITCH, y1 + 2 * PITCH + 100}, 3, 2},
        {{x1 - 10 * PITCH, y1 - 1}, 0, 0}, // outside: the nearest cell of the area
        {{routing_area.x2 + PITCH * 5, y1}, w - 1, 0},
    };
    // A point is rounded to the nearest cell, with halves going up, and then limited to the area.
    // A caller therefore gets a valid index for a point far outside, and must check the distance
    // itself if that matters. The layer is passed through unchanged.
    for (const CASE& c : cases) {
        const GRIDCELL g = grid_cell_from_point(c.p, 15);
        EXPECT_EQ(g.layer, 15);
        EXPECT_EQ(grid_column(g.index), c.column) << c.p.x;
        EXPECT_EQ(grid_row(g.index), c.row) << c.p.y;
    }
    EXPECT_EQ(grid_cell_to_point({0, 3 + 2 * w}), POINT({x1 + 3 * PITCH, y1 + 2 * PITCH}));
    // Column 5, row 5 is well inside the area, so its eight neighbours exist. The expected list
    // fixes the direction numbers used throughout the tests: 0 and 1 are -y and +y, 2 and 3 are -x
    // and +x, and 4 to 7 are the diagonals, 7 being +x+y.
    const int32_t i = 5 + 5 * w;
    const int32_t expected[8] = {i - w, i + w, i - 1, i + 1, i - w - 1, i - w + 1, i + w - 1, i + w + 1};
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(grid_neighbour(i, d), expected[d]) << d;
        EXPECT_EQ(direction_of(direction_dx[d], direction_dy[d]), d);
    }
    grid_free_all();
}

TEST(GridArea, AnAreaTooLargeIsOutOfMemoryNotAnAbort) {
    // The span of 4000000000 does not fit a signed 32-bit integer, and at 10 th the area would
    // need about 157500 cells a side, some 24.8 thousand million in total. The failure has to
    // arrive as a trapped error code with its message, so that the program can carry on.
    const int code =
        trap_run([] { grid_setup(BOX(-2000000000, -2000000000, 2000000000, 2000000000), 100, 1); });
    EXPECT_EQ(code, ERRORTRAP::OUT_OF_MEMORY);
    EXPECT_STREQ(ERRORTRAP::message(), "Insufficient memory for autorouting!");
    grid_free_all();
}

TEST(CellQueue, GrowsByFiveHundredKeepingTheOrder) {
    CELLQUEUE q(3);
    // Wrap the ring first, so that growing has to unroll it.
    q.push({0, 100});
    // Popping one of two cells moves the head off the first slot. The five pushes that follow run
    // past the end of the three slots, leaving the oldest cell somewhere other than slot 0 when
    // the queue has to grow.
    q.push({0, 101});
    EXPECT_EQ(q.pop().index, 100);
    for (int32_t i = 0; i < 5; ++i)
        q.push({1, i});
    // Six cells do not fit in three slots, so the queue grows once, to 3 + 500. Positions given to
    // at() and returned by find() count from the oldest cell: 101 is at 0, so {1, 3} is at 4.
    EXPECT_EQ(q.capacity(), 503);
    ASSERT_EQ(q.count(), 6);
    EXPECT_EQ(q.at(0).index, 101);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(q.at(i + 1), GRIDCELL({1, i}));
    EXPECT_EQ(q.find({1, 3}), 4);
    EXPECT_EQ(q.find({0, 3}), -1) << "another layer is another cell";
    CELLQUEUE other(1);
    other.append(q);
    EXPECT_EQ(other.count(), 6);
    EXPECT_EQ(other.at(5), GRIDCELL({1, 4}));
}

TEST(ContextKey, SeparatedFieldsNeverShareAKey) {
    // Run together, 25400|12700|0 and 2540|0|127000 read alike.
    EXPECT_NE(routing_context_key(0x8001, 0xFFFF, "T10", "V40", 25400, 12700, 0),
              routing_context_key(0x8001, 0xFFFF, "T10", "V40", 2540, 0, 127000));
    EXPECT_NE(routing_context_key(0x8001, 0xFFFF, "AB", "C", 1, 1, 1),
              routing_context_key(0x8001, 0xFFFF, "A", "BC", 1, 1, 1));
    // Style names of any length.
    const std::string key =
        routing_context_key(0x8001, 0xFFFF, "ABCDEFGHIJK", "LMNOPQRSTUV", 254000000, 254000000, 254000000);
    // The two masks are written in hexadecimal and the three distances in decimal, with a #
    // between fields. The key has to hold the longest names and values without cutting them, or
    // two different contexts could end up with one key.
    EXPECT_EQ(key, "8001#FFFF#ABCDEFGHIJK#LMNOPQRSTUV#254000000#254000000#254000000");
}

TEST_F(GRIDS, StrategiesWithTheSameRoutingShareOneContext) {
    part("U1", {{0, 0}, {1000000, 500000}});
    STRATEGY* fast = strategy_table.make("FAST");
    // Both new strategies get SIGNAL's track and via styles, so FAST matches it in what the key is
    // built from, and WIDE differs by its track clearance alone.
    std::memcpy(fast->trace_style, signal_->trace_style, sizeof fast->trace_style);
    std::memcpy(fast->via_style, signal_->via_style, sizeof fast->via_style);
    STRATEGY* wide = strategy_table.make("WIDE");
    std::memcpy(wide->trace_style, signal_->trace_style, sizeof wide->trace_style);
    std::memcpy(wide->via_style, signal_->via_style, sizeof wide->via_style);
    wide->clearance[CLEAR_TRACK_TRACK] = 20 * TH;
    ROUTECONTEXT* a = prepare();
    ROUTECONTEXT* b = select_routing_context(fast, PASS_MAZE, LAYERSET());
    EXPECT_EQ(a, b);
    EXPECT_EQ(routing_contexts.size(), 1u);
    // Two strategies now rest on one context, and the count records that. WIDE's doubled clearance
    // changes which cells are covered, so it must not reuse these marks and gets a context of its
    // own.
    EXPECT_EQ(a->use_count, 2u);
    ROUTECONTEXT* c = select_routing_context(wide, PASS_MAZE, LAYERSET());
    EXPECT_NE(c, a);
    EXPECT_EQ(routing_contexts.size(), 2u);
    // Caching keeps the first context's grids while the second is active.
    EXPECT_NE(a->grids[0], nullptr);
    EXPECT_EQ(router.context, c);
}

TEST_F(GRIDS, ContextLayersAndTheirPreferredDirections) {
    part("U1", {{0, 0}, {1000000, 500000}});
    signal_->layer_pairs[1] = {LAYERSET(1u), LAYERSET(0u)}; // inner 1, then top again
    ROUTECONTEXT* c = prepare();
    ASSERT_EQ(c->layer_count, 3);
    EXPECT_EQ(c->layers[0], 0);
    EXPECT_EQ(c->layers[1], 15);
    EXPECT_EQ(c->layers[2], 1);
    // Being first in a pair counts -1 and being second +1, summed over the pairs. Top is first
    // with bottom and second with inner 1, which gives 0; bottom gets +1 and inner 1 gets -1. Top
    // also appears once in the layer list although two pairs name it.
    EXPECT_EQ(c->balance[0], 0) << "first of one pair and second of another";
    EXPECT_EQ(c->balance[15], 1);
    EXPECT_EQ(c->balance[1], -1);
}

TEST_F(GRIDS, APadCoversTheCellsWithinItsClearance) {
    COMPONENT* u = part("U1", {{0, 0}, {1000000, 500000}});
    const NET a = join("A", {&u->pins[0]});
    prepare();
    const uint32_t owner = grid_owner_of(a);
    // The round 60 th pad at the origin: a track centre (half of 10 th) keeps 10 th from its
    // copper within 76200 + 25400 + 12700 = 114300; a via (half of 40 th) keeps 10 th within
    // 76200 + 25400 + 50800 = 152400.
    struct CASE {
        int32_t dx, dy; // cells from the pad
        bool occupied;
        bool no_via;
    };
    // The origin falls exactly on a cell centre, so distances are whole pitches: (4, 2) is 4.47
    // pitches or 113592, just inside 114300, while (4, 3) is 5 pitches or 127000 and only forbids
    // vias. A cell exactly on the limit, such as (6, 0) at 152400, is left free.
    const CASE cases[] = {
        {0, 0, true, true},  {4, 0, true, true},    {0, -4, true, true},    {4, 2, true, true},   // 113592
        {3, 3, true, true},  {4, 3, false, true},   {5, 0, false, true},    {6, 0, false, false}, // 152400
        {5, 2, false, true}, {-5, -3, false, true}, {-5, -4, false, false}, // 148108, 162634
    };
    for (const CASE& c : cases) {
        const uint32_t v = cell({c.dx * PITCH, c.dy * PITCH});
        EXPECT_EQ((v & CELL_OCCUPIED) != 0, c.occupied) << c.dx << "," << c.dy;
        EXPECT_EQ((v & CELL_NO_VIA) != 0, c.no_via) << c.dx << "," << c.dy;
        if (c.occupied) {
            EXPECT_EQ(cell_owner(v), owner);
            EXPECT_EQ(cell(POINT{c.dx * PITCH, c.dy * PITCH}, 15), v) << "a through-hole pin on both layers";
        }
    }
    // Corners of the cell 4 to the right: those toward the pad lie in the clearance.
    const uint32_t edge = cell({4 * PITCH, 0});
    // The corners lie half a pitch from the cell centre. Those on the left are at (88900, 12700),
    // about 89800 from the pad and inside 114300; those on the right are at (114300, 12700), about
    // 115000 and outside. Bits 18 and 20 are thus the two corners on the -x side.
    EXPECT_EQ(edge & CELL_CORNERS, (1u << 18) | (1u << 20));
    // The outer ring.
    EXPECT_EQ(router.grids[0][0], CELL_BORDER);
    EXPECT_EQ(router.grids[15][routing_area.cells - 1], CELL_BORDER);
}

TEST_F(GRIDS, ATrackIsCopperOnItsLayerAndForbidsViasBeside) {
    part("U1", {{0, 0}, {1000000, 1000000}});
    const NET b = net_table.intern("B");
    // The track's y of 508000 is 20 pitches from 0, so it runs along a row of cell centres and the
    // distances below are whole pitches. The probe at x = 500000 is far from both track ends and
    // from the pads, so the marks it reads come from the track.
    DESIGN::track(LAYER_TOP_COPPER, {{200000, 508000}, {800000, 508000}}, b);
    prepare();
    struct CASE {
        int32_t dy; // cells above the track
        bool occupied;
        bool no_via;
    };
    // Covered within 12700 + 25400 + 12700 = 50800, vias forbidden within 12700 + 25400 + 50800.
    const CASE cases[] = {{0, true, true},  {1, true, true},  {-1, true, true},
                          {2, false, true}, {3, false, true}, {4, false, false}};
    for (const CASE& c : cases) {
        const uint32_t top = cell({500000, 508000 + c.dy * PITCH}, 0);
        const uint32_t bottom = cell({500000, 508000 + c.dy * PITCH}, 15);
        EXPECT_EQ((top & CELL_OCCUPIED) != 0, c.occupied) << c.dy;
        EXPECT_EQ((top & CELL_NO_VIA) != 0, c.no_via) << c.dy;
        EXPECT_EQ((bottom & CELL_OCCUPIED) != 0, false) << "bottom copper is free beside it";
        EXPECT_EQ((bottom & CELL_NO_VIA) != 0, c.no_via) << "a via there would reach the track";
        if (c.occupied) {
            EXPECT_EQ(cell_owner(top), grid_owner_of(b));
            EXPECT_NE(top & CELL_COPPER, 0u);
        }
    }
}

TEST_F(GRIDS, MovesTheGridsAllow) {
    part("U1", {{0, 0}, {1000000, 1000000}});
    prepare();
    const GRIDCELL x = at({500000, 500000});
    const int32_t w = routing_area.width;
    // Writes straight into the active context's grids, so a case describes just the cells it cares
    // about and need not place real copper.
    auto set = [&](int32_t index, int32_t layer, uint32_t v) { router.grids[layer][index] = v; };
    auto reset = [&] {
        for (int32_t layer : {0, 15})
            for (int32_t d = -2 * w - 2; d <= 2 * w + 2; ++d)
                set(x.index + d, layer, 0);
    };
    const uint32_t blocked = CELL_OCCUPIED | 7;
    struct CASE {
        const char* what;
        std::function<void()> setup;
        int direction;
        int allowed;
    };
    // A straight move looks at the target cell, where the start and end codes are let through even
    // though the cell is occupied. A diagonal also looks at the two cells it passes between: an
    // occupied one refuses the move if the corner being cut is marked, and corner bits on a free
    // cell are ignored.
    const CASE cases[] = {
        {"free via", [] {}, DIRECTION_VIA, 1},
        {"no via on the other layer", [&] { set(x.index, 15, CELL_NO_VIA); }, DIRECTION_VIA, 0},
        {"no via on its own layer", [&] { set(x.index, 0, CELL_NO_VIA); }, DIRECTION_VIA, 0},
        {"other layer blocked", [&] { set(x.index, 15, blocked); }, DIRECTION_VIA, 0},
        {"other layer the start pin", [&] { set(x.index, 15, CELL_OCCUPIED | OWNER_START); }, DIRECTION_VIA,
         1},
        {"into an obstacle", [&] { set(x.index + 1, 0, blocked); }, 3, 0},
        {"into the start pin", [&] { set(x.index + 1, 0, CELL_OCCUPIED | OWNER_START | CELL_PIN); }, 3, 1},
        {"into an end escape", [&] { set(x.index - w, 0, CELL_OCCUPIED | OWNER_END); }, 0, 1},
        {"into two owners", [&] { set(x.index - w, 0, CELL_OCCUPIED | OWNER_MIXED); }, 0, 0},
        {"diagonal past an obstacle whose corner is clear", [&] { set(x.index + 1, 0, blocked); }, 7, 1},
        // Moving +x+y cuts the corner (-half, +half) of the cell at +x.
        {"diagonal cutting the corner of the cell beside", [&] { set(x.index + 1, 0, blocked | (1u << 20)); },
         7, 0},
        {"diagonal cutting the corner of the cell above", [&] { set(x.index + w, 0, blocked | (1u << 19)); },
         7, 0},
        {"diagonal past a corner that faces away", [&] { set(x.index + w, 0, blocked | (1u << 21)); }, 7, 1},
        {"diagonal past a free cell's corner bits", [&] { set(x.index + 1, 0, 1u << 20); }, 7, 1},
    };
    for (const CASE& c : cases) {
        reset();
        c.setup();
        EXPECT_EQ(grid_can_step(x, c.direction), c.allowed) << c.what;
    }
    reset();
    router.diagonals = 0;
    EXPECT_EQ(grid_can_step(x, 4), 0) << "no diagonals for the strategy";
    EXPECT_EQ(grid_can_step(x, 2), 1);
    // Diagonals are switched back on before the via check, so that the missing via style is the
    // one thing left that can refuse the move.
    router.diagonals = 1;
    router.via_style = -1;
    EXPECT_EQ(grid_can_step(x, DIRECTION_VIA), 0) << "no via style";
}

TEST_F(GRIDS, AWalkStopsAtObstaclesAndAtTheEndPin) {
    part("U1", {{0, 0}, {1000000, 1000000}});
    prepare();
    const GRIDCELL x = at({500000, 500000});
    for (int32_t i = 1; i <= 6; ++i)
        router.grids[0][x.index + i] = 0;
    router.grids[0][x.index + 4] = CELL_OCCUPIED | 3 | CELL_COPPER;
    int32_t count = 0;
    int copper = 0;
    // The obstacle is four cells on, so the walk makes three steps and reports copper as the
    // reason for stopping. In the next call the limit of two steps ends the walk before the
    // obstacle is reached.
    EXPECT_EQ(grid_walk(x, 3, 10, count, copper), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(copper, 1) << "stopped by copper";
    EXPECT_EQ(grid_walk(x, 3, 2, count, copper), 0);
    EXPECT_EQ(count, 2);
    router.grids[0][x.index + 2] = CELL_OCCUPIED | OWNER_END | CELL_PIN;
    // Reaching the end pin is the one outcome here that returns 1, and the pin's own cell is
    // included in the count of 2. The walk stops there although ten steps were allowed.
    EXPECT_EQ(grid_walk(x, 3, 10, count, copper), 1);
    EXPECT_EQ(count, 2);
}

TEST_F(GRIDS, StartAndEndMarksAreUndoneAtTheNextUpdate) {
    COMPONENT* u = part("U1", {{0, 0}, {1000000, 500000}});
    join("A", {&u->pins[0], &u->pins[1]});
    ROUTECONTEXT* c = prepare();
    // Taken before any pin is marked, as the state that the update further down has to bring back
    // cell for cell.
    const std::vector<uint32_t> before = snapshot();
    CELLQUEUE start(10), end(10);
    grid_mark_pin(&u->pins[0], MARK_START, &start);
    grid_mark_pin(&u->pins[1], MARK_END, &end);
    // The pin cells: the centre on both layers, taking the start or end code.
    ASSERT_EQ(start.count(), 2);
    EXPECT_EQ(start.at(0), at({0, 0}, 0));
    EXPECT_EQ(start.at(1), at({0, 0}, 15));
    const uint32_t centre = cell({0, 0});
    EXPECT_EQ(cell_owner(centre), OWNER_START);
    EXPECT_NE(centre & CELL_PIN, 0u);
    EXPECT_EQ(centre & CELL_NO_VIA, 0u) << "a route may leave the start pin through a via";
    EXPECT_EQ(cell_owner(cell({1000000, 500000})), OWNER_END);
    EXPECT_NE(snapshot(), before);
    // Both pads are queued for marking, and selecting the context again carries out the update. It
    // has to put back the ordinary owner and the via ban around the pins and empty the undo list;
    // a start or end code left behind would let later routes pass through these pins.
    grid_queue_pad(&u->pins[0]);
    grid_queue_pad(&u->pins[1]);
    select_routing_context(signal_, PASS_MAZE, LAYERSET());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(c->undo.empty());
}

TEST_F(GRIDS, MarksAfterAChangeEqualAFullRebuild) {
    COMPONENT* u = part("U1", {{0, 0}, {1000000, 500000}, {0, 500000}});
    const NET a = join("A", {&u->pins[0], &u->pins[1]});
    join("B", {&u->pins[2]});
    ROUTECONTEXT* c = prepare();
    // A committed route, then only the area around it marked again.
    ROUTE r(1, 0);
    r.append_vertex(0, 0, 0, 0, nullptr);
    r.append_vertex(500000, 0, 0, 0, nullptr);
    r.append_vertex(1000000, 500000, 0, 0, nullptr);
    ASSERT_TRUE(r.commit(0, 1));
    // The route's extent limits the update to the area its copper can affect. Without this step
    // the context would have no notice of the new tracks.
    grid_invalidate_all(r.compute_extent());
    select_routing_context(signal_, PASS_MAZE, LAYERSET());
    const std::vector<uint32_t> updated = snapshot();
    EXPECT_EQ(cell_owner(cell({250000, 0})), grid_owner_of(a));
    // Forces the same marks to be built from nothing. Equality with the partial update shows that
    // the extent was large enough and that no mark was lost or counted twice where the old and new
    // areas meet.
    c->full_rebuild = 1;
    select_routing_context(signal_, PASS_MAZE, LAYERSET());
    EXPECT_EQ(updated, snapshot());
    // And the copper gone again.
    copper_store.for_each_track(0, [](TRACK* t) { t->flags |= TRACK_DELETED; });
    grid_invalidate_all(r.compute_extent());
    select_routing_context(signal_, PASS_MAZE, LAYERSET());
    EXPECT_EQ(cell({250000, 0}) & CELL_OCCUPIED, 0u);
}

TEST_F(GRIDS, MoveCostsFollowTheGridStepsAndTheStrategy) {
    part("U1", {{0, 0}, {1000000, 1000000}});
    prepare();
    struct VIA {
        int32_t steps;
        int kind;
        int mode;
        int32_t expected;
    };
    // The cost is given for 100 steps per inch and scaled by 100 / steps, so that a via weighs the
    // same against a given length of track on a coarser grid: 25 becomes 125 at 20 steps. The
    // clean-up pass halves the power cost from 10 to 5 and leaves the signal cost alone.
    const VIA vias[] = {
        {100, STRATEGY_SIGNAL, MAZE_NORMAL, 25},  {100, STRATEGY_POWER, MAZE_NORMAL, 10},
        {100, STRATEGY_BUS, MAZE_NORMAL, 25},     {20, STRATEGY_SIGNAL, MAZE_NORMAL, 125},
        {20, STRATEGY_POWER, MAZE_NORMAL, 50},    {100, STRATEGY_POWER, MAZE_CLEANUP, 5},
        {100, STRATEGY_SIGNAL, MAZE_CLEANUP, 25}, {20, STRATEGY_POWER, MAZE_CLEANUP, 25},
    };
    const int32_t steps = routing_area.steps;
    for (const VIA& v : vias) {
        // Changes the step count alone, while the cells keep their size. This is enough for the
        // cost formula, but the real value has to be put back before anything uses the grid again.
        routing_area.steps = v.steps;
        router.kind = v.kind;
        EXPECT_EQ(maze_via_extra(v.mode), v.expected)
            << v.steps << " steps, kind " << v.kind << ", mode " << v.mode;
    }
    routing_area.steps = steps;
    router.kind = STRATEGY_SIGNAL;

    // Two layers: top prefers horizontal runs, bottom vertical ones; a step against the
    // preferred direction costs 2 more, a diagonal 4 more (1 in the clean-up pass, which also
    // ignores direction and congestion).
    const GRIDCELL x = at({500000, 500000});
    const int32_t w = routing_area.width;
    auto extra = [&](int32_t layer, int d, int mode) {
        const GRIDCELL from{layer, x.index};
        const GRIDCELL to{layer, grid_neighbour(x.index, d)};
        return maze_move_extra(from, to, d, mode);
    };
    struct STEP {
        int32_t layer;
        int direction;
        int mode;
        int32_t expected;
    };
    const STEP moves[] = {
        {0, 3, MAZE_NORMAL, 0}, {0, 1, MAZE_NORMAL, 2},  {15, 1, MAZE_NORMAL, 0}, {15, 3, MAZE_NORMAL, 2},
        {0, 7, MAZE_NORMAL, 4}, {0, 7, MAZE_CLEANUP, 1}, {0, 1, MAZE_CLEANUP, 0}, {15, 3, MAZE_CLEANUP, 0},
    };
    for (const STEP& m : moves)
        EXPECT_EQ(extra(m.layer, m.direction, m.mode), m.expected)
            << "layer " << m.layer << ", direction " << m.direction << ", mode " << m.mode;
    ASSERT_NE(router.congestion[0], nullptr);
    // The congestion is charged for the cell being entered, not the one being left: the step in +y
    // on top costs 2 for its direction plus 7 here, and nothing extra in the clean-up pass.
    router.congestion[0][x.index + w] = 7;
    EXPECT_EQ(extra(0, 1, MAZE_NORMAL), 2 + 7) << "congestion at the target";
    EXPECT_EQ(extra(0, 1, MAZE_CLEANUP), 0);
    EXPECT_EQ(maze_move_extra(x, {15, x.index}, DIRECTION_VIA, MAZE_NORMAL), 25);
}

TEST_F(GRIDS, PlaneViaModeEndsAtTheFirstVia) {
    COMPONENT* u = part("U1", {{0, 0}, {1000000, 1000000}}, 1);
    join("A", {&u->pins[0], &u->pins[1]});
    prepare();
    CELLQUEUE end(MAZE_FLOOD_QUEUE);
    grid_mark_pin(&u->pins[0], MARK_END, &end);
    GRIDCELL out;
    // The search spreads from the end pin's cells. The pin is surface-mounted on top, so the
    // bottom layer can be reached only through a via, and the cell handed back lies beyond that
    // via.
    const int32_t cost = maze_expand(end, out, MAZE_PLANE_VIA);
    ASSERT_GT(cost, 0);
    EXPECT_EQ(out.layer, LAYER_BOTTOM_COPPER) << "the via's far side";
    EXPECT_LT(cost, 2 + maze_via_extra(MAZE_PLANE_VIA) + 10) << "found within a few cells of the pin";
    // A normal search from the same pin goes on to the start pin.
    grid_invalidate_all(BOX());
    select_routing_context(signal_, PASS_MAZE, LAYERSET());
    CELLQUEUE start(MAZE_FLOOD_QUEUE), end2(MAZE_FLOOD_QUEUE);
    grid_mark_pin(&u->pins[1], MARK_START, &start);
    grid_mark_pin(&u->pins[0], MARK_END, &end2);
    EXPECT_GT(maze_expand(end2, out, MAZE_NORMAL), cost);
    // Compared as points, so that the layer on which the search arrives at the start pin does not
    // matter.
    EXPECT_EQ(grid_cell_to_point(out), grid_cell_to_point(at(u->pins[1].centre())));
}

TEST_F(GRIDS, TheBackTraceOnlyDescendsAndStopsWhereNothingIsSmaller) {
    part("U1", {{0, 0}, {1000000, 1000000}});
    prepare();
    const GRIDCELL x = at({500000, 500000});
    const int32_t w = routing_area.width;
    // Empties 7 rows of 13 cells around the centre on both layers, enough for the longest wave
    // below and its neighbours, so the back trace sees no values but those the case writes.
    auto clear = [&] {
        for (int32_t layer : {0, 15})
            for (int32_t r = -3; r <= 3; ++r)
                for (int32_t c = -6; c <= 6; ++c)
                    router.grids[layer][x.index + r * w + c] = 0;
    };
    std::vector<MAZESEGMENT> path;
    // A wave 4, 3, 2, 1 to the left: one run of three cells back to the seed.
    clear();
    for (int32_t i = 0; i < 4; ++i)
        router.grids[0][x.index - i] = static_cast<uint32_t>(4 - i);
    // The trace steps to a smaller value until it reaches 1, the seed. From 4 that is three steps
    // in direction 2, joined into one segment of length 3.
    EXPECT_EQ(maze_collect_path(x, path), 1);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].direction, 2);
    EXPECT_EQ(path[0].length, 3);
    struct CASE {
        const char* what;
        std::function<void()> setup;
    };
    const CASE stuck[] = {
        {"a plateau",
         [&] {
             for (int32_t layer : {0, 15})
                 for (int d = 0; d < 8; ++d)
                     router.grids[layer][grid_neighbour(x.index, d)] = 5;
             router.grids[0][x.index] = router.grids[15][x.index] = 5;
         }},
        {"only the other layer, at the same value",
         [&] { router.grids[0][x.index] = router.grids[15][x.index] = 5; }},
        {"only larger values around",
         [&] {
             router.grids[0][x.index] = 3;
             for (int d = 0; d < 8; ++d)
                 router.grids[0][grid_neighbour(x.index, d)] = 4;
         }},
    };
    // In these cases no step leads to a smaller value, so the trace must give up and return 0. If
    // it accepted an equal value it could wander on a plateau or jump between the layers without
    // end.
    for (const CASE& c : stuck) {
        clear();
        c.setup();
        EXPECT_EQ(maze_collect_path(x, path), 0) << c.what;
    }
    // A layer change down the wave counts with no run on the other layer.
    clear();
    // The values drop from 30 to 2 through the layer change and then to 1 one cell to the left.
    // The change adds no segment of its own: it shows in the first run starting on layer 15.
    router.grids[0][x.index] = 30;
    router.grids[15][x.index] = 2;
    router.grids[15][x.index - 1] = 1;
    EXPECT_EQ(maze_collect_path(x, path), 1);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].start.layer, 15);
    EXPECT_EQ(path[0].length, 1);
}

TEST_F(GRIDS, CornersAreCutWhereTheCellsAllow) {
    part("U1", {{0, 0}, {1000000, 1000000}});
    prepare();
    const GRIDCELL k = at({500000, 500000});
    const int32_t w = routing_area.width;
    // A run of three cells in +x to the corner K, then one or two cells in +y.
    const int32_t b = k.index - 1, d = b + w, c = k.index + 1;
    const uint32_t copper = CELL_OCCUPIED | 3 | CELL_COPPER;
    struct CASE {
        const char* what;
        uint32_t d_value, c_value;
        int32_t next_length;
        int corners;
        bool cut;
    };
    const CASE cases[] = {
        {"all free", 0, 0, 1, 1, true},
        {"past the corner lies copper, the new run is one cell", 0, copper, 1, 1, false},
        {"past the corner lies copper, the new run is longer", 0, copper, 2, 1, true},
        {"past the corner lies a pin's clearance", 0, CELL_OCCUPIED | 3, 1, 1, true},
        {"the diagonal cell is occupied, its corner clear", CELL_OCCUPIED | 3, 0, 1, 1, true},
        {"the diagonal cell's corner facing the cut is blocked", CELL_OCCUPIED | 3 | (1u << 19), 0, 1, 1,
         false},
        {"another corner of the diagonal cell is blocked", CELL_OCCUPIED | 3 | (1u << 20), 0, 1, 1, true},
        {"no corner cutting for the strategy", 0, 0, 1, 0, false},
    };
    for (const CASE& t : cases) {
        router.grids[0][d] = t.d_value;
        router.grids[0][c] = t.c_value;
        router.corners = t.corners;
        const GRIDCELL end{0, k.index + t.next_length * w};
        std::vector<MAZESEGMENT> path = {{{0, k.index - 3}, k, 3, 3}, {k, end, 1, t.next_length}};
        maze_chamfer(path);
        if (!t.cut) {
            EXPECT_EQ(path.size(), 2u) << t.what;
            continue;
        }
        ASSERT_GE(path.size(), 2u) << t.what;
        // The first run gives up its last cell and ends at b, and the diagonal goes on to the cell
        // above K. A new run of one cell is used up by the cut, leaving two segments; a run of two
        // keeps one cell as a third segment.
        EXPECT_EQ(path[0].end.index, b) << t.what;
        EXPECT_EQ(path[1].direction, 7) << t.what;
        EXPECT_EQ(path[1].end.index, k.index + w) << t.what;
        EXPECT_EQ(path.size(), t.next_length > 1 ? 3u : 2u) << t.what;
    }
    router.corners = 1;
}

TEST_F(GRIDS, FanOutGroupsOfCloseOffGridSurfaceMountPins) {
    struct CASE {
        const char* what;
        std::vector<POINT> at;
        uint16_t style;
        int32_t groups;
        int32_t pins; // in the first group
    };
    const int32_t off = 5080; // 2 th off the grid
    // A group needs surface-mount pins, at least one position off the 25400 raster, and neighbours
    // near enough: 38100 is 15 th and counts, 55880 is 22 th and does not. The last row has the
    // spacing of an accepted one but fails for its drill holes.
    const CASE cases[] = {
        {"every pin on the grid", {{0, 0}, {25400, 0}, {50800, 0}}, 1, 0, 0},
        {"a row 15 th apart", {{off, 0}, {off + 38100, 0}, {off + 76200, 0}}, 1, 1, 3},
        {"a column 15 th apart", {{off, 0}, {off, 38100}}, 1, 1, 2},
        {"further apart than 20 th", {{off, 0}, {off + 55880, 0}}, 1, 0, 0},
        {"pins with a drill hole", {{off, 0}, {off + 38100, 0}}, 0, 0, 0},
    };
    for (const CASE& c : cases) {
        object_list.free_live();
        COMPONENT* u = part("U1", c.at, c.style);
        part("U2", {{0, 1000000}});
        // The grids come before the groups, because whether a pin is off the grid and where its
        // escape cells lie depend on the routing area, which is worked out from this case's parts.
        prepare();
        EXPECT_EQ(fanout_build_object(u), c.groups) << c.what;
        if (c.groups > 0) {
            const FANOUTGROUP* g = fanout_group_of(u, &u->pins[0]);
            ASSERT_NE(g, nullptr) << c.what;
            EXPECT_EQ(g->count(), c.pins) << c.what;
            EXPECT_TRUE(u->pins[0].flags & PAD_FANOUT) << c.what;
            if (c.pins > 1) {
                EXPECT_EQ(fanout_pads_adjacent(&u->pins[0], &u->pins[1]), 1) << c.what;
            }
            CELLQUEUE escapes(4);
            EXPECT_EQ(fanout_push_escape_cells(u, &u->pins[0], escapes), 1) << c.what;
            EXPECT_EQ(escapes.count(), 2) << c.what;
        } else {
            EXPECT_EQ(fanout_group_of(u, &u->pins[0]), nullptr) << c.what;
        }
        // Freeing the groups must also clear the flag on the pins. The component is still live
        // here, as the objects are freed only at the start of the next case, so the flag can be
        // checked.
        free_fanout_groups();
        EXPECT_FALSE(u->pins[0].flags & PAD_FANOUT) << c.what;
        grid_free_all();
    }
}

TEST_F(GRIDS, CongestionRisesAroundAPinAndSaturates) {
    part("U1", {{0, 0}, {1000000, 1000000}});
    prepare();
    const POINT p{500000, 500000};
    // Enough calls to reach the limit and go on adding, which must hold the value there instead of
    // letting the 16-bit counter run over.
    for (int i = 0; i < 1100; ++i)
        congestion_add(p.x, p.y);
    for (int32_t layer : {0, 15}) {
        const uint16_t* map = router.congestion[layer];
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map[at(p, layer).index], CONGESTION_LIMIT);
        // This point is 5 cells off along both axes, about 179600 in a straight line, yet it is
        // raised, while 152400 along one axis is not. The raised area is thus a square around the
        // pin, not a circle.
        EXPECT_EQ(map[at({p.x + 127000, p.y - 127000}, layer).index], CONGESTION_LIMIT) << "50 th away";
        EXPECT_EQ(map[at({p.x + 152400, p.y}, layer).index], 0) << "60 th away";
    }
}

TEST_F(GRIDS, ThePatternRouterLaysAStraightRunAlongOneAxis) {
    COMPONENT* u = part("U1", {{0, 0}, {762000, 0}});
    join("A", {&u->pins[0], &u->pins[1]});
    prepare();
    CELLQUEUE start(MAZE_FLOOD_QUEUE), end(MAZE_FLOOD_QUEUE);
    grid_mark_pin(&u->pins[0], MARK_START, &start);
    grid_mark_pin(&u->pins[1], MARK_END, &end);
    ROUTE route(1, 0);
    // The pins are 30 cells apart on one row and both are marked before the call, so the route can
    // leave the one and be recognised on reaching the other. The result has no vertex in between,
    // and its ends are the pin centres themselves.
    ASSERT_EQ(pattern_route(at(u->pins[0].centre()), at(u->pins[1].centre()), route, &end), 1);
    ASSERT_NE(route.first, nullptr);
    EXPECT_EQ(route.first->next, route.last) << "two vertices";
    EXPECT_EQ(POINT(route.first->x, route.first->y), u->pins[0].centre());
    EXPECT_EQ(POINT(route.last->x, route.last->y), u->pins[1].centre());
    // A slanted search keeps within its pool.
    PATTERNSEARCH search;
    // Searches toward a target 30 cells across and 12 up, which needs both straight and slanted
    // steps and so many more branches than the straight run. The number of nodes kept must still
    // not exceed the pool's limit.
    pattern_search(at(u->pins[0].centre()), 0, pattern_octant(30, 12), search);
    EXPECT_LE(static_cast<int32_t>(search.pool.size()), PATTERN_POOL);
}

} // namespace
