// The property table: selecting rows, stepping a row's state, editing names and values in place
// with the keys that move the edit, deleting selected rows, and the layout of rows without text.
#include <cstring>

#include "forms/proptable.h"
#include "forms/tests/controlfixture.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

class PropTableTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        register_form_callback("TC_PROPTABLE", RECORDINGCALLBACK::callback);
        RECORDINGCALLBACK::heard().clear();
    }
    std::unique_ptr<FORM> table_form() {
        auto f = open("TC_PROPTABLE", {&bound_, "Given title"});
        table = dynamic_cast<PROPTABLE*>(f->control_by_name("TABLE"));
        EXPECT_NE(table, nullptr);
        return f;
    }
    // A press, a move of (dx, dy) with the button held, and the release, inside the table.
    void drag(int x, int y, int dx, int dy, bool ctrl = false) {
        const WPARAM keys = MK_LBUTTON | (ctrl ? MK_CONTROL : 0);
        SendMessage(table->hwnd, WM_LBUTTONDOWN, keys, MAKELPARAM(x, y));
        if (dx != 0 || dy != 0) SendMessage(table->hwnd, WM_MOUSEMOVE, keys, MAKELPARAM(x + dx, y + dy));
        SendMessage(table->hwnd, WM_LBUTTONUP, ctrl ? MK_CONTROL : 0, MAKELPARAM(x + dx, y + dy));
        pump();
    }
    int row_y(int row) const {
        return (row - table->first_visible) * table->row_height + table->row_height / 2;
    }
    int state_x() const { return table->value_right + 5; }
    int value_x() const { return table->name_right + 10; }
    int selected_count() const {
        int n = 0;
        for (const PROPROW& r : table->rows())
            n += r.selected != 0;
        return n;
    }
    char bound_[16] = "bound";
    PROPTABLE* table = nullptr;
};

} // namespace

TEST_F(PropTableTest, ParametersAndLayout) {
    auto f = table_form();
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->section, "Parts");
    EXPECT_EQ(text_of(table->hwnd), "Part Properties");
    auto* b = dynamic_cast<PROPTABLE*>(f->control_by_name("BOUND"));
    EXPECT_EQ(b->bound, static_cast<void*>(bound_));
    EXPECT_STREQ(b->section, "Pins");
    EXPECT_EQ(text_of(f->control_by_name("GIVEN")->hwnd), "Given title");
    ASSERT_EQ(table->rows().size(), 20u);
    EXPECT_EQ(table->rows()[19].name, "Property 19");
    EXPECT_EQ(table->rows()[19].value, "Value 19");
    RECT client;
    GetClientRect(table->hwnd, &client);
    EXPECT_LE(table->name_right, client.right * 4 / 10 + 8);
    EXPECT_EQ(table->value_right, client.right * 9 / 10);
    EXPECT_GT(table->row_height, 1);
    EXPECT_EQ(table->visible_rows, client.bottom / table->row_height);
    EXPECT_TRUE(platform_test::save_window_image(f->hwnd, forms_artifact("property_table.png")));
    // Rows without any text keep a height of one pixel at least.
    table->set_rows({PROPROW{}, PROPROW{}});
    EXPECT_EQ(table->row_height, 1);
    EXPECT_EQ(table->visible_rows, client.bottom);
    EXPECT_EQ(table->name_right, 8);
}

TEST_F(PropTableTest, StateCellCyclesAndDragsOpenTheEditor) {
    auto f = table_form();
    ASSERT_NE(table, nullptr);
    const uint16_t expected[] = {1, 2, 3, 0};
    for (uint16_t s : expected) {
        drag(state_x(), row_y(2), 0, 0);
        EXPECT_EQ(table->rows()[2].state, s);
    }
    EXPECT_EQ(table->edit_window, nullptr);
    // A press moved 5 pixels ending on the pressed row opens the editor; 6 pixels do not.
    drag(value_x(), row_y(1) - 2, 5, 0);
    ASSERT_NE(table->edit_window, nullptr);
    EXPECT_EQ(table->edit_row, 1);
    EXPECT_EQ(table->edit_column, 1);
    EXPECT_EQ(text_of(table->edit_window), "Value 1");
    drag(value_x(), row_y(3) - 2, 6, 0);
    EXPECT_EQ(table->edit_window, nullptr);
    // The drag selected the row instead.
    EXPECT_TRUE(table->rows()[3].selected);
}

TEST_F(PropTableTest, EditKeysKeepOrDropTheText) {
    auto f = table_form();
    ASSERT_NE(table, nullptr);
    drag(10, row_y(0), 0, 0);
    ASSERT_NE(table->edit_window, nullptr);
    EXPECT_EQ(table->edit_column, 0);
    type("Width");
    press_key(VK_TAB); // to the value, the name kept
    EXPECT_EQ(table->rows()[0].name, "Width");
    ASSERT_NE(table->edit_window, nullptr);
    EXPECT_EQ(table->edit_column, 1);
    EXPECT_EQ(table->edit_row, 0);
    type("12");
    press_key(VK_DOWN);
    EXPECT_EQ(table->rows()[0].value, "12");
    EXPECT_EQ(table->edit_row, 1);
    EXPECT_EQ(table->edit_column, 1);
    type("lost");
    press_key(VK_ESCAPE);
    EXPECT_EQ(table->edit_window, nullptr);
    EXPECT_EQ(table->rows()[1].value, "Value 1");
    EXPECT_TRUE(IsWindowVisible(f->hwnd)); // Esc in the edit does not end the form
    // Down in the last row beeps and keeps the edit there.
    table->set_rows({PROPROW{"a", "1"}, PROPROW{"b", "2"}});
    drag(value_x(), row_y(1), 0, 0);
    ASSERT_NE(table->edit_window, nullptr);
    const int beeps = platform_test::beep_count();
    press_key(VK_DOWN);
    EXPECT_EQ(platform_test::beep_count(), beeps + 1);
    EXPECT_EQ(table->edit_row, 1);
    ASSERT_NE(table->edit_window, nullptr);
    type("3");
    press_key(VK_RETURN);
    EXPECT_EQ(table->edit_window, nullptr);
    EXPECT_EQ(table->rows()[1].value, "3");
    EXPECT_EQ(SendMessage(table->hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
}

TEST_F(PropTableTest, SelectionAndDelete) {
    auto f = table_form();
    ASSERT_NE(table, nullptr);
    SetFocus(table->hwnd);
    // Delete with nothing selected removes nothing.
    press_key(VK_DELETE);
    EXPECT_EQ(table->rows().size(), 20u);
    // A drag from row 1 to row 3 selects the three rows; Ctrl toggles a further one.
    drag(10, row_y(1), 0, 2 * table->row_height);
    EXPECT_EQ(selected_count(), 3);
    drag(10, row_y(6), 0, 0, true);
    EXPECT_EQ(selected_count(), 4);
    drag(10, row_y(6), 0, 0, true);
    EXPECT_EQ(selected_count(), 3);
    EXPECT_TRUE(table->select_all(1));
    EXPECT_FALSE(table->select_all(1));
    EXPECT_TRUE(table->select_range(2, 4, 1, 1));
    SetFocus(table->hwnd);
    press_key(VK_DELETE);
    ASSERT_EQ(table->rows().size(), 17u);
    EXPECT_EQ(table->rows()[2].name, "Property 5");
    // Esc in the table cancels the form.
    press_key(VK_ESCAPE);
    EXPECT_EQ(f->result, IDCANCEL);
}
