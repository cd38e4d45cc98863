// The list view control in a form: columns and rows, sorting a column with its other columns,
// one cell edited in place by an edit or a combo and ended every way, the keys that move
// between cells, the empty-list text and the reports to the form.
#include <cstring>

#include "forms/combobox.h"
#include "forms/listview.h"
#include "forms/tests/formfixture.h"
#include "platform/commctrl.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// Every test gets a freshly opened TF_LISTVIEW with three empty columns, then fills rows and
// drives the list through lv_ directly. What the form hears goes to RECORDINGCALLBACK, whose
// answer() a test replaces to play the form's part. Tests that need a running message loop hand a
// function to drive() and call run(); the others show the form modeless and pump messages
// themselves.
class ListViewTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        register_form_callback("TF_LISTVIEW", RECORDINGCALLBACK::callback);
        opened_ = form_open("TF_LISTVIEW");
        ASSERT_NE(opened_.form->hwnd, nullptr) << recorded().errors;
        // The cast gives null when PARTS is missing or is another kind of control, and the assert
        // below then ends the setup before any column is inserted.
        lv_ = dynamic_cast<LISTVIEW*>(opened_.form->control_by_name("PARTS"));
        ASSERT_NE(lv_, nullptr);
        lv_->insert_column("Name", 'L', 70, 0);
        lv_->insert_column("Pins", 'R', 40, 1);
        lv_->insert_column("Package", 'C', 80, 2);
    }
    // Row i carries the data 100 + i, so a row can still be recognised after a sort has moved it.
    // The first text goes in with the item itself, so each row needs at least one text.
    void rows(const std::vector<std::vector<const char*>>& table) {
        int i = 0;
        for (const auto& row : table) {
            EXPECT_TRUE(lv_->insert_item(i, row[0], 100 + i));
            for (size_t c = 1; c < row.size(); ++c)
                lv_->set_item_text(i, static_cast<int>(c), row[c]);
            ++i;
        }
    }
    std::vector<std::string> column(int c) {
        std::vector<std::string> v;
        for (int i = 0; i < lv_->item_count(); ++i)
            v.push_back(lv_->item_text(i, c));
        return v;
    }
    // Asks the window for the state of each row, not the LISTVIEW object, and returns the selected
    // indexes in ascending order.
    std::vector<int> selected() {
        std::vector<int> v;
        for (int i = 0; i < lv_->item_count(); ++i)
            if (SendMessage(lv_->hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED))
                v.push_back(i);
        return v;
    }
    FORMOPENED opened_;
    // Points to a control of the form in opened_ and is not owned here.
    LISTVIEW* lv_ = nullptr;
};

using V = std::vector<std::string>;

} // namespace

TEST_F(ListViewTest, SortingAColumnTakesTheRowsOtherColumnsAndDataAlong) {
    rows({{"b", "14", "DIL14"}, {"a", "8", "SO8"}, {"c", "3", "TO92"}});
    // Row 0 is "b" at this point. After the sort "a" stands there with its data 101, and index 0
    // is still the selected one: selection belongs to the place, data to the row.
    lv_->set_item_selected(0, 1);
    lv_->sort_by_column(0);
    EXPECT_EQ(column(0), (V{"a", "b", "c"}));
    EXPECT_EQ(column(1), (V{"8", "14", "3"}));
    EXPECT_EQ(column(2), (V{"SO8", "DIL14", "TO92"}));
    EXPECT_EQ(lv_->item_data(0), 101);
    EXPECT_EQ(lv_->item_data(1), 100);
    EXPECT_EQ(selected(), (std::vector<int>{0})) << "the selection stays in its place";
    // Bytes compare: "14" before "3" before "8"; capitals before small letters.
    lv_->sort_by_column(1);
    EXPECT_EQ(column(0), (V{"b", "c", "a"}));
    // The rows now stand as b, c, a, so c becomes "B" and a becomes "ab". In byte order "B" (0x42)
    // comes before "ab" (0x61 first), which puts the packages in the order TO92, SO8, DIL14.
    lv_->set_item_text(1, 0, "B");
    lv_->set_item_text(2, 0, "ab");
    lv_->sort_by_column(0);
    EXPECT_EQ(column(0), (V{"B", "ab", "b"}));
    EXPECT_EQ(column(2), (V{"TO92", "SO8", "DIL14"}));
}

TEST_F(ListViewTest, ColumnsAreFittedAndDeleted) {
    rows({{"a fairly long part name", "1", "X"}, {"b", "2", "Y"}});
    // Column 0 was inserted 70 wide, so any greater width shows that the text widened it.
    lv_->fit_columns(0, 0, 0);
    const LRESULT fitted = SendMessage(lv_->hwnd, LVM_GETCOLUMNWIDTH, 0, 0);
    EXPECT_GT(fitted, 70) << "widened to its longest text";
    lv_->fit_columns(1, 120, 0);
    EXPECT_EQ(SendMessage(lv_->hwnd, LVM_GETCOLUMNWIDTH, 1, 0), 120) << "the minimum widens a narrow column";
    lv_->fit_columns(-1, 0, 1);
    EXPECT_GE(SendMessage(lv_->hwnd, LVM_GETCOLUMNWIDTH, 1, 0), 20);
    EXPECT_EQ(lv_->column_count(), 3);
    lv_->delete_columns();
    EXPECT_EQ(lv_->column_count(), 0);
}

TEST_F(ListViewTest, AnInPlaceEditEndsEveryWayAndTheFormMayRefuseTheChange) {
    struct CASE {
        const char* how;
        const char* typed;
        std::function<void(FORM&)> end;
        // A nonzero answer refuses the change: the cell keeps "SO8" although the form was told
        // once.
        int answer; // to DM_LVCELLCHANGED
        const char* cell;
        // How many DM_LVCELLCHANGED the form must hear; an unchanged text and Esc give none.
        int changes;
    };
    // The inner function copies vk because it runs long after press has returned.
    auto press = [](int vk) { return [vk](FORM&) { key(vk); }; };
    const CASE cases[] = {
        {"Enter, changed", "SO8W", press(VK_RETURN), 0, "SO8W", 1},
        {"Enter, unchanged", "SO8", press(VK_RETURN), 0, "SO8", 0},
        {"Enter, refused", "SO8W", press(VK_RETURN), 1, "SO8", 1},
        {"Esc", "SO8W", press(VK_ESCAPE), 0, "SO8", 0},
        {"the focus elsewhere", "QFN", [](FORM& f) { SetFocus(GetDlgItem(f.hwnd, IDOK)); }, 0, "QFN", 1},
        {"a scroll", "QFN", [&](FORM&) { SendMessage(lv_->hwnd, WM_VSCROLL, SB_LINEDOWN, 0); }, 0, "QFN", 1},
        {"a press on the list", "QFN",
         [&](FORM&) { SendMessage(lv_->hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)); }, 0, "QFN", 1},
    };
    rows({{"b", "14", "DIL14"}, {"a", "8", "SO8"}});
    for (const CASE& c : cases) {
        // The case before may have left "SO8W" or "QFN" in the cell, so each one starts again from
        // "SO8".
        lv_->set_item_text(1, 2, "SO8");
        RECORDINGCALLBACK::heard().clear();
        std::vector<LVCELLCHANGE> offered;
        std::vector<std::string> texts;
        RECORDINGCALLBACK::answer() = [&](FORM* f, UINT message, WPARAM wparam, LPARAM lparam) {
            if (message == DM_LVCELLCHANGED) {
                const auto* change = reinterpret_cast<const LVCELLCHANGE*>(lparam);
                offered.push_back(*change);
                // The texts are joined into a string of their own while the message is handled, so
                // the later checks do not depend on what the copied change refers to by then.
                texts.push_back(std::string(change->old_text) + ">" + change->new_text);
                return c.answer;
            }
            if (message == WM_TIMER && wparam == 1) {
                // The timer keeps ticking until it is killed, so returning here simply asks again
                // at the next tick.
                if (lv_->editing()) return 1; // the end is posted: wait for it
                // Killed before the key is sent, so that one Esc only reaches the form. In the Esc
                // case the form thus sees two: the first ends the edit, this one ends the run.
                KillTimer(f->hwnd, 1);
                key(VK_ESCAPE);
                return 1;
            }
            return 0;
        };
        drive([&](FORM& f) {
            DLGCONTROL* edit = lv_->begin_cell_edit(1, 2);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(GetDlgCtrlID(edit->hwnd), LV_EDIT_ID);
            EXPECT_EQ(GetParent(edit->hwnd), lv_->hwnd);
            EXPECT_EQ(text_of(edit->hwnd), "SO8");
            EXPECT_EQ(GetFocus(), edit->hwnd);
            SetWindowText(edit->hwnd, c.typed);
            c.end(f);
            // Started only after the edit has been told to end; its ticks then watch for the
            // editor to go and close the form.
            SetTimer(f.hwnd, 1, 0, nullptr);
        });
        EXPECT_EQ(opened_.form->run(FORMARGLIST{}), IDCANCEL) << c.how << ": Esc in the edit ends no form";
        EXPECT_FALSE(lv_->editing()) << c.how;
        EXPECT_EQ(GetDlgItem(lv_->hwnd, LV_EDIT_ID), nullptr) << c.how << ": the editor is gone";
        EXPECT_STREQ(lv_->item_text(1, 2), c.cell) << c.how;
        ASSERT_EQ(static_cast<int>(offered.size()), c.changes) << c.how;
        if (c.changes > 0) {
            EXPECT_EQ(offered[0].list, lv_->hwnd);
            EXPECT_EQ(offered[0].item, 1);
            EXPECT_EQ(offered[0].subitem, 2);
            EXPECT_EQ(texts[0], std::string("SO8>") + c.typed) << c.how;
        }
        EXPECT_EQ(selected(), (std::vector<int>{1})) << c.how << ": the edited row is selected again";
    }
}

TEST_F(ListViewTest, TabShiftTabUpAndDownAskTheFormToMoveToAnotherCell) {
    rows({{"b", "14", "DIL14"}, {"a", "8", "SO8"}});
    std::vector<std::pair<WPARAM, LPARAM>> moves;
    RECORDINGCALLBACK::answer() = [&](FORM* f, UINT message, WPARAM wparam, LPARAM lparam) {
        // Recorded but answered with 0, and the edit stays where it is, which is why all four
        // moves name the same cell.
        if (message == DM_LVNAVIGATE) moves.emplace_back(wparam, lparam);
        if (message == WM_TIMER && wparam == 1) {
            KillTimer(f->hwnd, 1);
            key(VK_ESCAPE); // the edit's
            key(VK_ESCAPE); // the form's
            return 1;
        }
        return 0;
    };
    drive([&](FORM& f) {
        lv_->begin_cell_edit(1, 1);
        key(VK_TAB);
        key(VK_TAB, false, true);
        key(VK_UP);
        key(VK_DOWN);
        SetTimer(f.hwnd, 1, 0, nullptr);
    });
    opened_.form->run(FORMARGLIST{});
    const LPARAM cell = (1 << 16) | 1;
    // The low word is 300 and the high word the letter: 'R' (0x52) gives 0x52012C. Tab asks for R,
    // Shift+Tab for L, Up for U and Down for D.
    auto move = [&](char letter) { return std::pair<WPARAM, LPARAM>{300u | (WPARAM(letter) << 16), cell}; };
    EXPECT_EQ(moves, (std::vector<std::pair<WPARAM, LPARAM>>{move('R'), move('L'), move('U'), move('D')}));
    EXPECT_STREQ(lv_->item_text(1, 1), "8") << "the keys typed nothing";
}

TEST_F(ListViewTest, AnInPlaceComboChoosesTheCellsTextAndASortFollowsTheEdit) {
    rows({{"b", "14", "DIL14"}, {"a", "8", "SO8"}, {"c", "3", "TO92"}});
    drive([&](FORM& f) {
        // The choices are a, b, d and the cell holds "b", so one Down reaches "d". The column then
        // reads d, a, c until the sort makes it a, c, d, with DIL14 following its row to the end.
        COMBOBOX* combo = lv_->begin_cell_combo(0, 0, {"a", "b", "d"}, 0, true);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->id(), LV_COMBO_ID);
        EXPECT_STREQ(combo->current_text(), "b") << "the cell's text chosen";
        key(VK_DOWN);   // d
        key(VK_RETURN); // kept
        SetTimer(f.hwnd, 1, 0, nullptr);
    });
    RECORDINGCALLBACK::answer() = [&](FORM* f, UINT message, WPARAM wparam, LPARAM) {
        // While the combo is still open the tick falls through to 0 and the timer goes on.
        if (message == WM_TIMER && wparam == 1 && !lv_->editing()) {
            KillTimer(f->hwnd, 1);
            key(VK_ESCAPE);
            return 1;
        }
        return 0;
    };
    opened_.form->run(FORMARGLIST{});
    EXPECT_EQ(column(0), (V{"a", "c", "d"})) << "changed to d and sorted after the edit";
    EXPECT_EQ(column(2), (V{"SO8", "TO92", "DIL14"}));
    EXPECT_EQ(RECORDINGCALLBACK::count(DM_LVCELLCHANGED), 1);
}

TEST_F(ListViewTest, MouseButtonsGoToTheFormFirstWithTheCellUnderThem) {
    rows({{"b", "14", "DIL14"}, {"a", "8", "SO8"}});
    // LVM_GETSUBITEMRECT reads its request from the rectangle it fills: left says which area, top
    // which column. The row, also 1, goes in wparam.
    RECT cell{LVIR_BOUNDS, 1, 0, 0};
    SendMessage(lv_->hwnd, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell));
    std::vector<LVMOUSE> heard;
    // Captured by reference, so setting it to 0 halfway lets the second click through to the list.
    int consume = 1;
    RECORDINGCALLBACK::answer() = [&](FORM*, UINT message, WPARAM, LPARAM lparam) {
        if (message != DM_LVMOUSE) return 0;
        heard.push_back(*reinterpret_cast<const LVMOUSE*>(lparam));
        return consume;
    };
    opened_.form->show(SHOW_MODELESS, FORMARGLIST{});
    const LPARAM at = MAKELPARAM(cell.left + 5, (cell.top + cell.bottom) / 2);
    SendMessage(lv_->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(lv_->hwnd, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(selected(), (std::vector<int>{})) << "consumed: the list never saw the click";
    consume = 0;
    SendMessage(lv_->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(lv_->hwnd, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(selected(), (std::vector<int>{1}));
    // Two clicks of a press and a release each: the form hears all four, whether it consumes them
    // or not.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].window, lv_->hwnd);
    EXPECT_EQ(heard[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(heard[0].keys, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(heard[0].item, 1);
    EXPECT_EQ(heard[0].subitem, 1);
    EXPECT_EQ(heard[1].message, static_cast<UINT>(WM_LBUTTONUP));
    opened_.form->close();
}

TEST_F(ListViewTest, TheEmptyListTextIsDrawnCentredAfterEveryPaintUntilCleared) {
    opened_.form->show(SHOW_MODELESS, FORMARGLIST{});
    lv_->set_empty_text(1, "No parts in %s.", "DIODES");
    EXPECT_STREQ(lv_->empty_text(), "No parts in DIODES.");
    RECORDINGCALLBACK::heard().clear();
    platform_test::pump_messages();
    EXPECT_GE(RECORDINGCALLBACK::count(DM_LVPAINTED), 1) << "the form hears each paint";
    RECT client{};
    GetClientRect(lv_->hwnd, &client);
    QImage shown = platform_test::grab_window(lv_->hwnd);
    // Image pixels for one client pixel, as the grabbed image may be larger than the client area:
    // 400 pixels for a width of 200 give 2. A client width of 0 is replaced by 1 to avoid dividing
    // by zero.
    const qreal k = shown.width() / qreal(client.right > 0 ? client.right : 1);
    // Takes the band in client pixels and scales it to the image: with k at 1.5, rows 44 to 56
    // become 66 to 84. Pixels with a grey value below 128 count as dark.
    auto dark_in_band = [&](int top, int bottom) {
        int dark = 0;
        for (int y = int(top * k); y < int(bottom * k); ++y)
            for (int x = 0; x < shown.width(); ++x)
                dark += qGray(shown.pixel(x, y)) < 128;
        return dark;
    };
    const int middle = client.bottom / 2;
    EXPECT_GT(dark_in_band(middle - 6, middle + 6), 20) << "text across the middle";
    EXPECT_TRUE(platform_test::save_window_image(opened_.form->hwnd, forms_artifact("list_view_empty.png")));
    lv_->set_empty_text(1, nullptr);
    platform_test::pump_messages();
    // The image is a snapshot, so the cleared list has to be grabbed again.
    shown = platform_test::grab_window(lv_->hwnd);
    EXPECT_EQ(dark_in_band(middle - 6, middle + 6), 0) << "cleared";
    opened_.form->close();
}

TEST_F(ListViewTest, APictureOfATableWithACellInEdit) {
    rows({{"R1", "2", "0805"}, {"U1", "14", "DIL14"}, {"C3", "2", "1206"}, {"Q2", "3", "TO92"}});
    // The order becomes C3, Q2, R1, U1, so the selected row 1 is Q2 and the edit below opens on
    // R1's package, "0805".
    lv_->sort_by_column(0);
    lv_->fit_columns(-1, 40, 1);
    opened_.form->show(SHOW_MODELESS, FORMARGLIST{});
    lv_->set_item_selected(1, 1);
    DLGCONTROL* edit = lv_->begin_cell_edit(2, 2);
    ASSERT_NE(edit, nullptr);
    SetWindowText(edit->hwnd, "SOIC14");
    platform_test::pump_messages();
    EXPECT_TRUE(platform_test::save_window_image(opened_.form->hwnd, forms_artifact("list_view.png")));
    // Ended only after the image is saved, so that the picture shows the editor open with "SOIC14"
    // in it.
    lv_->end_edit(0);
    opened_.form->close();
}
