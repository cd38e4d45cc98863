// The autorouter's runs on small boards: what it connects, what it cannot, how a run ends and
// what it shows, and that what it lays keeps the design rules.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout/route.h"
#include "routing/routegrid.h"
#include "routing/tests/routeboard.h"

namespace {

class AUTOROUTE : public ROUTEBOARD {};

TEST_F(AUTOROUTE, ConnectsKnownPairsOnASmallBoard) {
    RUNLOG log;
    // Two rows of through-hole pins; each pin of the lower row joins the pin above and one
    // to the side, so that some connections cross.
    COMPONENT* a = part("U1", {{0, 0}, {200000, 0}, {400000, 0}, {600000, 0}});
    COMPONENT* b = part("U2", {{0, 800000}, {200000, 800000}, {400000, 800000}, {600000, 800000}});
    join("N1", {&a->pins[0], &b->pins[2]});
    join("N2", {&a->pins[1], &b->pins[0]});
    join("N3", {&a->pins[2], &b->pins[3]});
    join("N4", {&a->pins[3], &b->pins[1]});
    ratsnest();
    ASSERT_EQ(open_connections(), 4);
    EXPECT_EQ(route(), 1);
    EXPECT_EQ(open_connections(), 0) << testing::PrintToString(log.shown);
    EXPECT_TRUE(log.warnings.empty()) << testing::PrintToString(log.warnings);
    EXPECT_TRUE(log.internal.empty()) << testing::PrintToString(log.internal);
    const std::vector<std::string> info = log.of_kind('I');
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.back(), "'100% of selected routes completed in 0 seconds'");
    screenshot("small_board", 1000);
    EXPECT_EQ(check_markers(), 0);
}

} // namespace
