// The order-names form: its moves as a table over the names, its enabling, and the form driven
// as a user would, which reorders the caller's array in place and keeps the order on Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libman/ordernames.h"
#include "libman/tests/formtest.h"
#include "libman/tests/libmantest.h"

namespace {
using NAMES = std::vector<std::string>;

NAMES as_names(const std::vector<const char*>& pointers) {
    return NAMES(pointers.begin(), pointers.end());
}

struct MOVECASE {
    const char* what;
    NAMES names;
    std::vector<int> selected;
    ORDERMOVE move;
    NAMES result;
    std::vector<int> selected_after;
};
} // namespace

TEST(ORDERNAMES, MovesOfTheSelectedNames) {
    const NAMES abcde = {"A", "B", "C", "D", "E"};
    const MOVECASE cases[] = {
        {"up: the first two rows stay", abcde, {0, 1}, ORDERMOVE::UP, abcde, {0, 1}},
        {"up: rows 2 and 4 become 1 and 3", abcde, {1, 3}, ORDERMOVE::UP, {"B", "A", "D", "C", "E"}, {0, 2}},
        {"up: a row below one that stayed moves",
         abcde,
         {0, 2},
         ORDERMOVE::UP,
         {"A", "C", "B", "D", "E"},
         {0, 1}},
        {"up: a block moves together", abcde, {2, 3}, ORDERMOVE::UP, {"A", "C", "D", "B", "E"}, {1, 2}},
        {"down: the last two rows stay", abcde, {3, 4}, ORDERMOVE::DOWN, abcde, {3, 4}},
        {"down: from the last backwards", abcde, {0, 2}, ORDERMOVE::DOWN, {"B", "A", "D", "C", "E"}, {1, 3}},
        {"down: a row above one that stayed moves",
         abcde,
         {2, 4},
         ORDERMOVE::DOWN,
         {"A", "B", "D", "C", "E"},
         {3, 4}},
        {"top keeps their order", abcde, {2, 4}, ORDERMOVE::TOP, {"C", "E", "A", "B", "D"}, {0, 1}},
        {"bottom keeps their order", abcde, {0, 2}, ORDERMOVE::BOTTOM, {"B", "D", "E", "A", "C"}, {3, 4}},
        {"sort ignores case, within their places",
         {"delta", "Alpha", "charlie", "Bravo"},
         {0, 1, 3},
         ORDERMOVE::SORT,
         {"Alpha", "Bravo", "charlie", "delta"},
         {0, 1, 3}},
        {"sort of one row changes nothing", abcde, {3}, ORDERMOVE::SORT, abcde, {3}},
        {"reverse within their places",
         abcde,
         {0, 2, 4},
         ORDERMOVE::REVERSE,
         {"E", "B", "C", "D", "A"},
         {0, 2, 4}},
        {"nothing selected moves nothing", abcde, {}, ORDERMOVE::TOP, abcde, {}},
        {"rows outside the list are ignored",
         abcde,
         {-1, 1, 9},
         ORDERMOVE::TOP,
         {"B", "A", "C", "D", "E"},
         {0}},
    };
    for (const MOVECASE& c : cases) {
        std::vector<const char*> pointers;
        for (const std::string& n : c.names)
            pointers.push_back(n.c_str());
        std::vector<int> selected = c.selected;
        order_names_move(pointers.data(), static_cast<int>(pointers.size()), selected, c.move);
        EXPECT_EQ(as_names(pointers), c.result) << c.what;
        EXPECT_EQ(selected, c.selected_after) << c.what;
    }
}

TEST(ORDERNAMES, ButtonsAreEnabledByTheSelection) {
    struct {
        int count, selected;
        bool moves, all, none;
    } const cases[] = {
        {5, 0, false, true, false},
        {5, 2, true, true, true},
        {5, 5, true, false, true},
        {0, 0, false, false, false},
    };
    for (const auto& c : cases) {
        const ORDERENABLING e = order_names_enabling(c.count, c.selected);
        EXPECT_EQ(e.moves, c.moves) << c.count << " " << c.selected;
        EXPECT_EQ(e.all, c.all) << c.count << " " << c.selected;
        EXPECT_EQ(e.none, c.none) << c.count << " " << c.selected;
    }
}

TEST(ORDERNAMES, TheFormReordersTheCallersArrayAndCancelKeepsIt) {
    LIBMANLOG log;
    ASSERT_TRUE(start_forms_toolkit());
    const char* names[] = {"alpha", "beta", "gamma", "delta"};
    enum { ITEMS = 300, ALL = 160, NONE = 161, TOP = 162, UP = 163, SORT = 166 };
    FORMSTEPS steps;
    NAMES rows_after_up, title;
    std::vector<int> selection_after_up;
    bool up_disabled_at_first = false, none_disabled_at_first = false, all_disabled_after_all = false;
    steps.on(
        "df_ordernames",
        [&](FORM& form) {
            title.push_back(window_text(form.hwnd));
            HWND items = GetDlgItem(form.hwnd, ITEMS);
            EXPECT_EQ(list_rows(items), (NAMES{"alpha", "beta", "gamma", "delta"}));
            up_disabled_at_first = !enabled(form, UP);
            none_disabled_at_first = !enabled(form, NONE);
            select_rows(form.hwnd, ITEMS, {1, 3});
            EXPECT_TRUE(enabled(form, UP));
            press(form, UP);
            rows_after_up = list_rows(items);
            selection_after_up = list_selection(items);
            press(form, ALL);
            all_disabled_after_all = !enabled(form, ALL);
            press(form, SORT); // every row sorted
            press(form, NONE);
            EXPECT_FALSE(enabled(form, TOP));
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        },
        "df_ordernames.png");
    steps.install();
    EXPECT_EQ(order_names("Library Search Order", names, 4), 0);
    EXPECT_EQ(title, NAMES{"Library Search Order"});
    EXPECT_TRUE(up_disabled_at_first);
    EXPECT_TRUE(none_disabled_at_first);
    EXPECT_EQ(rows_after_up, (NAMES{"beta", "alpha", "delta", "gamma"}));
    EXPECT_EQ(selection_after_up, (std::vector<int>{0, 2}));
    EXPECT_TRUE(all_disabled_after_all);
    // Cancel kept the order reached.
    EXPECT_EQ(as_names({names[0], names[1], names[2], names[3]}), (NAMES{"alpha", "beta", "delta", "gamma"}));
}
