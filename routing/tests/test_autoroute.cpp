// The autorouter's runs on small boards: what it connects, what it cannot, how a run ends and
// what it shows, and that what it lays keeps the design rules.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/form.h"
#include "forms/tests/formdriver.h"
#include "forms/toolkit.h"
#include "layout/route.h"
#include "layout/strategy.h"
#include "layout/track.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/winuser.h"
#include "routing/routegrid.h"
#include "routing/tests/routeboard.h"

namespace {

// Lays out a few pins, joins them into nets, rebuilds the ratsnest and runs the autorouter, then
// judges the run by the connections left open, the copper laid and the messages a RUNLOG caught.
// The ratsnest has to be rebuilt after the nets are joined, because open_connections() walks its
// list. In these tests route() gives 1 whether the run finishes, is broken off or has nothing to
// do, so its result alone proves little. Two plain tests call the selection and time text
// functions without a board. The last fixture drives the options form by window messages from
// steps registered before the command is called.
class AUTOROUTE : public ROUTEBOARD {};

TEST_F(AUTOROUTE, ConnectsKnownPairsOnASmallBoard) {
    RUNLOG log;
    // Two rows of through-hole pins; each pin of the lower row joins the pin above and one
    // to the side, so that some connections cross.
    COMPONENT* a = part("U1", {{0, 0}, {200000, 0}, {400000, 0}, {600000, 0}});
    COMPONENT* b = part("U2", {{0, 800000}, {200000, 800000}, {400000, 800000}, {600000, 800000}});
    // With the lower x first, the nets run 0 to 400000, 200000 to 0, 400000 to 600000 and 600000
    // to 200000. So N1 crosses N2 and N4, and N3 crosses N4, which straight tracks on one layer
    // could not satisfy.
    join("N1", {&a->pins[0], &b->pins[2]});
    join("N2", {&a->pins[1], &b->pins[0]});
    join("N3", {&a->pins[2], &b->pins[3]});
    join("N4", {&a->pins[3], &b->pins[1]});
    ratsnest();
    // Four nets of two pins make four connections. Without this baseline an empty ratsnest would
    // also pass the check for 0 open ones below.
    ASSERT_EQ(open_connections(), 4);
    EXPECT_EQ(route(), 1);
    EXPECT_EQ(open_connections(), 0) << testing::PrintToString(log.shown);
    EXPECT_TRUE(log.warnings.empty()) << testing::PrintToString(log.warnings);
    EXPECT_TRUE(log.internal.empty()) << testing::PrintToString(log.internal);
    const std::vector<std::string> info = log.of_kind('I');
    ASSERT_FALSE(info.empty());
    // The shown line carries quotes that route_time_text() itself does not add. Time is cut to
    // whole seconds, so the text holds for a run of less than 1000 ms.
    EXPECT_EQ(info.back(), "'100% of selected routes completed in 0 seconds'");
    screenshot("small_board", 1000);
    // The rule check measures the finished copper separately from the router, so a track laid too
    // close fails here even though the net counts as connected.
    EXPECT_EQ(check_markers(), 0);
}

TEST_F(AUTOROUTE, AnEmptyDesignReturnsAtOnceWithoutAMessage) {
    RUNLOG log;
    EXPECT_EQ(route(), 1);
    EXPECT_TRUE(log.shown.empty()) << testing::PrintToString(log.shown);
    EXPECT_TRUE(log.warnings.empty());
    EXPECT_EQ(track_count(), 0);
}

TEST_F(AUTOROUTE, RouteOffShowsTheTidyStatusOrThatNothingWasRouted) {
    struct CASE {
        int tidy;
        char kind;            // the kind of the closing message
        const char* expected; // its text
    };
    const CASE cases[] = {
        {1, 'S', "Tidying routes..."},
        {0, 'E', "No connections were routed."},
    };
    COMPONENT* a = part("U1", {{0, 0}, {500000, 0}});
    join("N1", {&a->pins[0], &a->pins[1]});
    ratsnest();
    for (const CASE& c : cases) {
        // A log for each case keeps the first case's messages out of the second. The board itself
        // is shared, which works because routing is off and the connection is still open after
        // both.
        RUNLOG log;
        options_.route = 0;
        options_.tidy = c.tidy;
        EXPECT_EQ(route(), 1);
        const std::vector<std::string> closing = log.of_kind(c.kind);
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(closing.empty()) << c.expected << testing::PrintToString(log.shown);
        EXPECT_EQ(closing.back(), c.expected);
        EXPECT_TRUE(log.of_kind('I').empty()) << "no elapsed time without routing";
        EXPECT_EQ(open_connections(), 1) << "nothing routed";
    }
}

TEST_F(AUTOROUTE, PadsOnOneCellAreJoinedStraightWithoutARouter) {
    RUNLOG log;
    // Two surface-mount pads 4 th apart: one cell of the 10 th grid.
    COMPONENT* a = part("U1", {{0, 0}}, 1);
    // 10160 units are 4 th at 2540 units to the th, well under the 25400 of one grid cell, so both
    // centres fall to the same cell and leave a grid search no distance to cover.
    COMPONENT* b = part("U2", {{10160, 0}}, 1);
    join("N1", {&a->pins[0], &b->pins[0]});
    ratsnest();
    ASSERT_EQ(open_connections(), 1);
    EXPECT_EQ(route(), 1);
    EXPECT_EQ(open_connections(), 0);
    // The direct join still counts as an attempt in the run's counters.
    EXPECT_EQ(route_counters.attempts, 1);
    int32_t segments = 0;
    copper_store.for_each_track(LAYER_TOP_COPPER, [&](TRACK* t) { segments += t->segments; });
    EXPECT_EQ(segments, 1) << "one straight run between the centres";
    EXPECT_EQ(via_count(), 0);
}

// The pairs are vertical and 300000 apart, so none stands in another's way and the number routed
// depends on the moment of the break alone.
TEST_F(AUTOROUTE, EscEndsTheRunWithAUserBreakAndKeepsWhatWasRouted) {
    // Four independent vertical pairs; Esc is seen at the third poll.
    std::vector<POINT> lower, upper;
    for (int32_t i = 0; i < 4; ++i) {
        lower.push_back({i * 300000, 0});
        upper.push_back({i * 300000, 600000});
    }
    COMPONENT* a = part("U1", lower);
    COMPONENT* b = part("U2", upper);
    for (int32_t i = 0; i < 4; ++i)
        join(("N" + std::to_string(i)).c_str(), {&a->pins[i], &b->pins[i]});
    ratsnest();
    RUNLOG log;
    // user_abort() counts a poll before comparing, so polls 1 and 2 give 0 and poll 3, being above
    // 2, gives 1. Two of the four pairs are done by then, hence 2 open connections and 50% below.
    log.abort_after = 2;
    EXPECT_EQ(route(), 1);
    ASSERT_EQ(log.warnings.size(), 1u) << testing::PrintToString(log.warnings);
    EXPECT_EQ(log.warnings[0], "Autorouting stopped: User break");
    EXPECT_EQ(open_connections(), 2) << "the two routed before Esc stay";
    EXPECT_TRUE(log.questions.empty()) << "no copy was kept, so none is offered";
    const std::vector<std::string> info = log.of_kind('I');
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.back(), "'50% of selected routes completed in 0 seconds'");
}

TEST_F(AUTOROUTE, ReachingTheRipUpPassEndsTheRun) {
    // One connection routes; the other's top-side pad lies on no layer of its strategy, so it
    // waits for rip-up, and the rip-up step finds nothing to move.
    STRATEGY* bottom = strategy_table.make("BOTTOM");
    std::snprintf(bottom->trace_style, sizeof bottom->trace_style, "T10");
    std::snprintf(bottom->via_style, sizeof bottom->via_style, "V40");
    // Leaves the strategy bottom copper alone, while U3's surface-mount pad is on top. U1's pin is
    // through-hole and can be reached from below, so it is the pad at the other end that blocks
    // N2.
    bottom->layer_pairs[0] = {LAYERSET(LAYER_BOTTOM_COPPER), LAYERSET()};
    COMPONENT* a = part("U1", {{0, 0}, {600000, 0}});
    COMPONENT* b = part("U2", {{0, 600000}}, 1);
    COMPONENT* c = part("U3", {{600000, 600000}}, 1);
    join("N1", {&a->pins[0], &b->pins[0]});
    // The part after the equals sign ties the net to the strategy set up above; N1 has no such
    // suffix.
    join("N2=BOTTOM", {&a->pins[1], &c->pins[0]});
    ratsnest();
    struct CASE {
        int ripup;
        const char* expected;
    };
    const CASE cases[] = {
        {1, "Autorouting stopped: Non-moveable obstacles encountered!"},
        {0, "Autorouting stopped: Rip-up mode disabled!"},
    };
    // The board is not rebuilt between the cases. The second run starts from what the first left,
    // with N1 joined and N2 open, so both cases end with one open connection.
    for (const CASE& k : cases) {
        RUNLOG log;
        options_.ripup = k.ripup;
        EXPECT_EQ(route(), 1);
        ASSERT_EQ(log.warnings.size(), 1u) << testing::PrintToString(log.warnings);
        EXPECT_EQ(log.warnings[0], k.expected);
        EXPECT_EQ(open_connections(), 1);
        EXPECT_TRUE(log.questions.empty()) << "the kept copy is no better than the end";
        EXPECT_TRUE(log.internal.empty()) << testing::PrintToString(log.internal);
    }
}

TEST_F(AUTOROUTE, DiagonalsAndCornerCutsOnlyWhereTheStrategyAllowsThem) {
    struct CASE {
        int16_t diagonal, corner;
        bool any_diagonal;
    };
    const CASE cases[] = {{0, 0, false}, {1, 1, true}};
    for (const CASE& c : cases) {
        // The objects go before the store that holds their pins, as when a design is cleared.
        object_list.free_live();
        copper_store.clear();
        RUNLOG log;
        // A slope of 1 in 2 (the maze router's, not the no-via pass's), both pins on the grid.
        COMPONENT* a = part("U1", {{0, 0}});
        // 762000 by 381000 is 30 by 15 cells of 25400. The ratio of 0.5 is beyond what
        // novia_selectable() takes, so the connection is left to the router whose diagonal setting
        // is under test.
        COMPONENT* b = part("U2", {{762000, 381000}});
        join("N1", {&a->pins[0], &b->pins[0]});
        ratsnest();
        // The strategy outlives the clearing of objects and copper above, so both options are set
        // anew in each round; otherwise the values of the previous case would still apply.
        signal_->option2 = c.corner;
        signal_->option3 = c.diagonal;
        EXPECT_EQ(route(), 1);
        EXPECT_EQ(open_connections(), 0);
        bool diagonal = false;
        for (int layer = 0; layer < 16; ++layer)
            copper_store.for_each_track(layer, [&](TRACK* t) {
                // A track of n segments has n + 1 vertices, so v[i + 1] stays in range. A segment
                // is slanted when both coordinates change, which catches a cut corner as well as a
                // long diagonal.
                const POINT* v = t->vertices();
                for (int32_t i = 0; i < t->segments; ++i)
                    diagonal = diagonal || (v[i].x != v[i + 1].x && v[i].y != v[i + 1].y);
            });
        EXPECT_EQ(diagonal, c.any_diagonal) << c.diagonal;
    }
}

// The ratio is the shorter side over the longer, whichever axis that is: 500000 by 1000000 gives
// 0.5 and is refused. The limit for flat lines lies between 0.41 and 0.42, and exact diagonals are
// taken again. A bus passes at 0.5, while a strategy with a single routing layer is refused even
// for a horizontal line.
TEST(AutorouteSelection, TheNoViaPassTakesBusesFlatLinesAndDiagonalsOnly) {
    STRATEGY signal("SIGNAL"), bus("BUS"), single("SINGLE");
    single.layer_pairs[0] = {LAYERSET(LAYER_TOP_COPPER), LAYERSET()};
    struct CASE {
        const char* what;
        STRATEGY* strategy;
        int32_t dx, dy;
        int expected;
    };
    const CASE cases[] = {
        {"horizontal", &signal, 1000000, 0, 1},        {"vertical", &signal, 0, 1000000, 1},
        {"45 degrees", &signal, 500000, 500000, 1},    {"-45 degrees", &signal, -500000, 500000, 1},
        {"ratio 0.41", &signal, 1000000, 410000, 1},   {"ratio 0.42", &signal, 1000000, 420000, 0},
        {"ratio 0.5", &signal, 500000, 1000000, 0},    {"a bus at any slope", &bus, 1000000, 500000, 1},
        {"one routing layer", &single, 1000000, 0, 0},
    };
    for (const CASE& c : cases) {
        PADREC a{}, b{};
        a.init(LAYER_TOP_COPPER, 0, 0, 0, 0);
        b.init(LAYER_TOP_COPPER, c.dx, c.dy, 0, 0);
        CONNECTION line(&a, &b);
        // The pads belong to no net here, so the strategy is put straight into the connection's
        // cache instead of being found through one.
        line.cached_strategy = c.strategy;
        EXPECT_EQ(novia_selectable(&line), c.expected) << c.what;
    }
}

// Two units at most are named, and the rest is dropped, not rounded: 59999 ms stays at 59 seconds.
// From an hour on the seconds disappear, so 7380000 ms, being 7200 s and 180 s, reads 2 hours and
// 3 minutes. A zero second unit is still written, and 1 takes the singular.
TEST(AutorouteTime, ElapsedTimeTexts) {
    struct CASE {
        int64_t ms;
        const char* expected;
    };
    const CASE cases[] = {
        {0, "100% of selected routes completed in 0 seconds"},
        {1999, "100% of selected routes completed in 1 second"},
        {59999, "100% of selected routes completed in 59 seconds"},
        {61000, "100% of selected routes completed in 1 minute and 1 second"},
        {125000, "100% of selected routes completed in 2 minutes and 5 seconds"},
        {3600000, "100% of selected routes completed in 1 hour and 0 minutes"},
        {7380000, "100% of selected routes completed in 2 hours and 3 minutes"},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(route_time_text(c.ms, 100), c.expected) << c.ms;
    // The percentage is the caller's and does not affect the time part.
    EXPECT_EQ(route_time_text(61000, 42), "42% of selected routes completed in 1 minute and 1 second");
}

} // namespace

namespace {

// The command with its form, driven as a user would.
class AUTOROUTEFORM : public ROUTEBOARD {
protected:
    void SetUp() override {
        ROUTEBOARD::SetUp();
        ASSERT_TRUE(forms_ui_started());
        // The command's options are global and keep what an earlier form chose, so each test
        // starts again from the defaults.
        autoroute_options = AUTOROUTEOPTIONS();
    }
    void TearDown() override {
        // The driver goes first, so that a form shown while the remaining messages are pumped
        // cannot run steps that refer to locals of a finished test.
        set_form_test_driver(nullptr);
        platform_test::pump_messages();
        // The pitch is global too. A test may have changed it, so it goes back to 10 th for
        // whatever runs next.
        routing_pitch = LENGTH_INCH / 100;
        ROUTEBOARD::TearDown();
    }
    // The steps run once the form has been shown.
    static void when_shown(std::function<void(FORM&)> steps) { when_form_shown(std::move(steps)); }
    static HWND item(FORM& form, const char* name) {
        // An unknown name gives a null handle instead of ending the test, so a renamed control
        // shows up as a wrong value in the checks.
        const DLGCONTROL* c = form.control_by_name(name);
        return c != nullptr ? c->hwnd : nullptr;
    }
    static bool checked(FORM& form, const char* name) {
        return SendMessage(item(form, name), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    static bool enabled(FORM& form, const char* name) { return IsWindowEnabled(item(form, name)) != 0; }
};

TEST_F(AUTOROUTEFORM, TheFormStartsAtTheLastGridKeepsItsRulesAndRoutesWhatItChose) {
    COMPONENT* a = part("U1", {{0, 0}, {500000, 0}});
    join("N1", {&a->pins[0], &a->pins[1]});
    ratsnest();
    RUNLOG log;
    routing_pitch = LENGTH_INCH / 50; // 20 th
    // Every field starts at the opposite of what is expected, so the test fails if the form never
    // appears and the steps never run.
    struct SEEN {
        LRESULT grid = -1;
        bool cache_checked = false, cache_enabled = true;
        bool stalemate_options = false, without_ripup = true, with_ripup_again = false;
    } seen;
    when_shown([&](FORM& form) {
        EXPECT_TRUE(platform_test::save_window_image(form.hwnd, artifact("form_autoroute.png")));
        HWND grid = item(form, "GRID");
        seen.grid = SendMessage(grid, CB_GETCURSEL, 0, 0);
        seen.cache_checked = checked(form, "CACHE");
        seen.cache_enabled = enabled(form, "CACHE");
        // Both controls must be enabled here, but after the click below one enabled control is
        // already a failure, hence the "or" there.
        seen.stalemate_options = enabled(form, "AUTOTIDY") && enabled(form, "INFINITE");
        SendMessage(item(form, "RIPUP"), BM_CLICK, 0, 0);
        seen.without_ripup = enabled(form, "AUTOTIDY") || enabled(form, "INFINITE");
        // The second click turns rip-up on again, which the check of the ripup option after the
        // run relies on.
        SendMessage(item(form, "RIPUP"), BM_CLICK, 0, 0);
        seen.with_ripup_again = enabled(form, "AUTOTIDY") && enabled(form, "INFINITE");
        SendMessage(grid, CB_SETCURSEL, 3, 0);
        // Setting the selection by message does not notify the parent window, so the change notice
        // a user's pick would cause is sent by hand. Without it the form would not learn of entry
        // 3.
        SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(grid), CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(grid));
        // Posted, not sent, so these steps return before the form handles OK and closes.
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    // Shows the form and runs the steps above before it returns, which is why the values they
    // gathered are checked only now.
    EXPECT_EQ(autoroute(doc_), 1);
    EXPECT_EQ(seen.grid, 2) << "the entry of the last run's pitch";
    EXPECT_TRUE(seen.cache_checked);
    EXPECT_FALSE(seen.cache_enabled);
    EXPECT_TRUE(seen.stalemate_options);
    EXPECT_FALSE(seen.without_ripup) << "no stalemate options without rip-up";
    EXPECT_TRUE(seen.with_ripup_again);
    EXPECT_EQ(autoroute_options.grid, 3);
    // Entry 2 stood for 20 th and entry 3 stands for 10 th, so the choice has replaced the pitch
    // set before the form opened.
    EXPECT_EQ(routing_pitch, LENGTH_INCH / 100);
    EXPECT_EQ(autoroute_options.ripup, 1);
    EXPECT_EQ(open_connections(), 0);
}

TEST_F(AUTOROUTEFORM, ACancelledFormRoutesNothing) {
    COMPONENT* a = part("U1", {{0, 0}, {500000, 0}});
    join("N1", {&a->pins[0], &a->pins[1]});
    ratsnest();
    RUNLOG log;
    when_shown([](FORM& form) { PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0); });
    // The result of 0 sets a cancelled form apart from a run that merely connected nothing, which
    // gives 1.
    EXPECT_EQ(autoroute(doc_), 0);
    EXPECT_EQ(open_connections(), 1);
    EXPECT_TRUE(log.shown.empty()) << testing::PrintToString(log.shown);
}

} // namespace
