// List boxes, combo boxes and scroll bars: items and their order, selection by mouse and keys with
// its notifications, owner drawing, the drop-down list, and the bars of windows and the control.
#include "platform/tests/dlgfixture.h"

namespace {

// Each test starts with a fresh visible popup as parent, and the helpers create controls as its
// children. Notifications are checked afterwards in the shared RECORDER log, so a test clears that
// log between steps when it wants only the newer codes.
class ListTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        parent_ = top(100, 100, 400, 300, WS_POPUP | WS_VISIBLE);
        SetActiveWindow(parent_);
    }
    HWND make(LPCSTR cls, DWORD style, int id, int x, int y, int w, int h, DWORD ex = 0) {
        // For a child window the menu argument carries the control's id. The id comes back in the
        // low word of WM_COMMAND, which is how codes() tells controls apart.
        return CreateWindowEx(ex, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
    HWND list(DWORD style, const std::vector<const char*>& items, int h = 100) {
        // The id is fixed at 10, so tests read notifications with codes(10). A test that needs a
        // second list at this id and place destroys the first one before making it.
        HWND l = make(WC_LISTBOX, style, 10, 10, 10, 150, h);
        for (const char* t : items)
            SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        return l;
    }
    std::vector<WORD> codes(int id) {
        std::vector<WORD> v;
        // This scans the whole log since the last clear and keeps the order of arrival, so
        // comparing the result checks both which notifications came and their sequence. The high
        // word of wParam is the notification code.
        for (const LOGGED& e : RECORDER::log())
            if (e.hwnd == parent_ && e.msg == WM_COMMAND && LOWORD(e.wp) == id) v.push_back(HIWORD(e.wp));
        return v;
    }
    // A point of an item of a list box, in screen coordinates.
    POINT item_point(HWND l, int i) {
        // LB_GETITEMRECT answers in client coordinates and injected mouse input wants screen ones.
        // An item from 40 to 60 gives y = 50 before the conversion. The item has to be scrolled
        // into view for a click there to reach it.
        RECT r;
        SendMessage(l, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
        POINT p{r.left + 5, (r.top + r.bottom) / 2};
        ClientToScreen(l, &p);
        return p;
    }
    // The modifier keys are held down until the pump returns, because the list handles the click
    // during the pump. Both are then released whatever was asked, so a modifier cannot leak into
    // the next step.
    void click(POINT p, WPARAM keys = 0) {
        if (keys & MK_SHIFT) platform_test::set_key_state(VK_SHIFT, true);
        if (keys & MK_CONTROL) platform_test::set_key_state(VK_CONTROL, true);
        platform_test::inject_click(p);
        platform_test::pump_messages();
        platform_test::set_key_state(VK_SHIFT, false);
        platform_test::set_key_state(VK_CONTROL, false);
    }
    // Returns the selected indices of a multiple or extended selection list. A single-selection
    // list answers the count with LB_ERR, which is -1, and the clamp to 0 keeps that from turning
    // into a huge vector size.
    std::vector<int> selected(HWND l) {
        int n = int(SendMessage(l, LB_GETSELCOUNT, 0, 0));
        std::vector<int> v(size_t(std::max(0, n)));
        SendMessage(l, LB_GETSELITEMS, WPARAM(n), reinterpret_cast<LPARAM>(v.data()));
        return v;
    }
    // The text must fit in 63 characters plus the terminator, since LB_GETTEXT is given no buffer
    // size.
    std::string text(HWND l, int i) {
        char buf[64] = {};
        SendMessage(l, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    HWND parent_ = nullptr;
};

TEST_F(ListTest, ItemsKeepTheirOrderDataAndSearches) {
    HWND l = list(LBS_SORT, {"pear", "Apple", "banana", "apricot"});
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i)
        order.push_back(text(l, i));
    EXPECT_EQ(order, (std::vector<std::string>{"Apple", "apricot", "banana", "pear"}))
        << "sorted without case";
    // LB_INSERTSTRING ignores LBS_SORT, so the list is now Apple, zebra, apricot, banana, pear.
    // The indices in the checks below rest on this order.
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zebra")), 1)
        << "inserts where told";
    EXPECT_EQ(SendMessage(l, LB_GETTEXTLEN, 1, 0), 5);
    SendMessage(l, LB_SETITEMDATA, 1, 0x5678);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 1, 0), 0x5678);
    // A start of -1 searches from the first item. Matching is by prefix and without case, so "AP"
    // finds Apple at 0. A start of 0 begins at item 1, passes zebra and finds apricot at 2. A
    // start of 3 tries pear, then wraps to Apple.
    EXPECT_EQ(SendMessage(l, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("AP")), 0);
    EXPECT_EQ(SendMessage(l, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("ap")), 2)
        << "searches after the start";
    EXPECT_EQ(SendMessage(l, LB_FINDSTRING, 3, reinterpret_cast<LPARAM>("ap")), 0) << "and wraps";
    EXPECT_EQ(SendMessage(l, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("apple")), 0);
    // The exact search needs the whole text to match, though still without case: "apple" finds
    // Apple, while the prefix "appl" finds nothing.
    EXPECT_EQ(SendMessage(l, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("appl")), LB_ERR);
    // The result is the number of items left: five less zebra makes 4. Index 9 is past the end, so
    // deleting or reading there gives LB_ERR.
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 1, 0), 4);
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), LB_ERR) << "a single-selection list has no count";
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListTest, SingleSelectionFollowsClicksAndKeysAndReportsChanges) {
    // Without LBS_NOTIFY a list box does not report its selection changes to the parent.
    HWND l = list(LBS_NOTIFY, {"alpha", "beta", "charlie", "delta"});
    click(item_point(l, 2));
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), l);
    // The click moves the focus to the list before it changes the selection, hence this order of
    // codes.
    EXPECT_EQ(codes(10), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
    RECORDER::log().clear();
    // Down moves from 2 to 3, the last item, so End has nowhere to go. The letter search then
    // starts after 3 and wraps to alpha at 0. Three keys therefore give two LBN_SELCHANGE.
    platform_test::inject_keystroke(VK_DOWN, true);
    platform_test::inject_keystroke(VK_END, true); // already there: nothing changes
    platform_test::inject_keystroke('A', false, "a");
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 0)
        << "typing a letter selects the next item that starts so";
    EXPECT_EQ(codes(10), (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE}));
    RECORDER::log().clear();
    SendMessage(l, LB_SETCURSEL, 3, 0);
    EXPECT_TRUE(codes(10).empty()) << "the program's own changes are not reported";
    // Both clicks are queued at the same point before the pump, so the second arrives as a double
    // click. The first moves the selection from 3 to 1. The second finds 1 already selected and
    // reports just LBN_DBLCLK.
    POINT p = item_point(l, 1);
    platform_test::inject_click(p);
    platform_test::inject_click(p);
    platform_test::pump_messages();
    EXPECT_EQ(codes(10), (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(ListTest, ExtendedAndMultipleSelection) {
    HWND l = list(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e"});
    // The plain click selects item 1 and makes it the anchor. Shift then extends from the anchor
    // to 3, and Control toggles item 2 alone, leaving 1 and 3.
    click(item_point(l, 1));
    click(item_point(l, 3), MK_SHIFT);
    EXPECT_EQ(selected(l), (std::vector<int>{1, 2, 3}));
    click(item_point(l, 2), MK_CONTROL);
    EXPECT_EQ(selected(l), (std::vector<int>{1, 3}));
    // A click without modifiers drops the earlier selection and moves the anchor to 4. Two
    // Shift+Up strokes then take the caret to 2, which selects the range from 2 to 4.
    click(item_point(l, 4));
    EXPECT_EQ(selected(l), (std::vector<int>{4}));
    platform_test::set_key_state(VK_SHIFT, true);
    platform_test::inject_keystroke(VK_UP, true);
    platform_test::inject_keystroke(VK_UP, true);
    platform_test::pump_messages();
    platform_test::set_key_state(VK_SHIFT, false);
    EXPECT_EQ(selected(l), (std::vector<int>{2, 3, 4}));
    // An index of -1 applies LB_SETSEL to the whole list, here clearing it.
    SendMessage(l, LB_SETSEL, FALSE, -1);
    EXPECT_TRUE(selected(l).empty());
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 1, 0), LB_ERR) << "not for a list of several selections";
    // The next list has the same position and id, so this one must be gone before points are
    // clicked there.
    DestroyWindow(l);
    // A multiple-selection list toggles each clicked item.
    HWND m = list(LBS_MULTIPLESEL, {"a", "b", "c"});
    click(item_point(m, 0));
    // The click on item 2 also separates the two clicks on item 0, so they count as two single
    // clicks and toggle it on and off again.
    click(item_point(m, 2));
    click(item_point(m, 0));
    EXPECT_EQ(selected(m), (std::vector<int>{2}));
}

TEST_F(ListTest, ALongListScrollsThroughItsOwnBar) {
    // LBS_STANDARD includes WS_VSCROLL, but two items fit in the height of 100, so the list takes
    // the style bit off again.
    HWND small = list(LBS_STANDARD, {"one", "two"});
    EXPECT_FALSE(GetWindowLong(small, GWL_STYLE) & WS_VSCROLL) << "nothing to scroll, no bar";
    DestroyWindow(small);
    std::vector<const char*> many;
    static std::vector<std::string> names;
    // The vector is static and outlives one run of the test, so a repeated run would otherwise add
    // to the old names.
    names.clear();
    for (int i = 0; i < 40; ++i)
        names.push_back("item " + std::to_string(100 + i));
    // The pointers are taken in a second loop, once names has stopped growing. Taking them while
    // it grows would leave them dangling when the vector reallocates and moves its strings.
    for (const std::string& n : names)
        many.push_back(n.c_str());
    HWND l = list(LBS_NOTIFY | WS_VSCROLL, many);
    EXPECT_TRUE(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL);
    RECT wr, cr;
    GetWindowRect(l, &wr);
    GetClientRect(l, &cr);
    // The list has no border, so the client area is narrower than the window by exactly the bar's
    // width.
    EXPECT_EQ(cr.right, wr.right - wr.left - GetSystemMetrics(SM_CXVSCROLL));
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(l, SB_VERT, &si);
    // The range counts items from 0, so 40 items give a maximum of 39, and the page size is the
    // number of rows in view.
    EXPECT_EQ(si.nMax, 39);
    int rows = int(si.nPage);
    EXPECT_GT(rows, 1);
    // A click on the bar's lower arrow scrolls by one item.
    EXPECT_EQ(SendMessage(l, WM_NCHITTEST, 0, MAKELPARAM(wr.right - 4, wr.bottom - 4)), HTVSCROLL);
    // Four pixels in from the lower right corner lies in the arrow at the end of the bar.
    platform_test::inject_click(POINT{wr.right - 4, wr.bottom - 4});
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(l, SB_VERT), 1);
    // The caret stays in view.
    SetFocus(l);
    platform_test::inject_keystroke(VK_END, true);
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 39);
    // The list scrolls just far enough to show the last item at the bottom: with 7 rows in view
    // the top index would be 33.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 40 - rows);
    // A positive delta turns the wheel away from the user and scrolls up. One notch moves three
    // items, so a top index of 33 would become 30.
    platform_test::inject_wheel(centre_of(l), WHEEL_DELTA);
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 40 - rows - 3);
}

TEST_F(ListTest, OwnerDrawnListsAskTheirParent) {
    std::vector<std::pair<UINT, UINT>> drawn; // item, state
    // The hook has to be in place before the list is created, because a fixed-height owner-drawn
    // list asks for its item height during creation. Messages it does not answer return false and
    // take their usual course.
    RECORDER::hook() = [&](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
        if (h != parent_) return false;
        if (m == WM_MEASUREITEM) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 20;
            r = TRUE;
            return true;
        }
        if (m == WM_DRAWITEM) {
            auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            EXPECT_EQ(di->CtlType, UINT(ODT_LISTBOX));
            // The state is masked down to the selection bit, so that other flags, such as focus,
            // do not affect the comparison.
            drawn.emplace_back(di->itemID, di->itemState & ODS_SELECTED);
            r = TRUE;
            return true;
        }
        return false;
    };
    HWND l = make(WC_LISTBOX, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 11, 10, 10, 150, 100);
    EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, 0, 0), 20);
    for (const char* t : {"a", "b", "c"})
        SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessage(l, LB_SETCURSEL, 1, 0);
    // This paints at once instead of waiting for the pump. The selection is already set, so one
    // pass draws the three items in order with item 1 selected.
    UpdateWindow(l);
    EXPECT_EQ(drawn, (std::vector<std::pair<UINT, UINT>>{{0, 0}, {1, ODS_SELECTED}, {2, 0}}));
    RECT r;
    SendMessage(l, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    // With a height of 20, item 2 spans 40 to 60, and y = 45 falls in it. The items end at 60, so
    // y = 90 is inside the list but below them, which sets the high word of the answer to 1.
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 45)), 2);
    EXPECT_EQ(HIWORD(uintptr_t(SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 90)))), 1)
        << "below the items";
    // The hook refers to the local vector, so it must be removed before the test returns.
    RECORDER::hook() = nullptr;
}

TEST_F(ListTest, ItemsFlowIntoColumns) {
    // LBS_NOINTEGRALHEIGHT keeps the height at 64 instead of rounding it to whole items, which the
    // division below relies on.
    HWND l = make(WC_LISTBOX, LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT, 12, 10, 10, 200, 64);
    for (const char* t : {"a", "b", "c", "d", "e", "f", "g", "h"})
        SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessage(l, LB_SETCOLUMNWIDTH, 60, 0);
    int h = int(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
    // Items fill a column from the top before the next one starts. With a height of 16 there are 4
    // rows, so item 4 sits at the top of the second column, at x = 60, and the point (70, 1) hits
    // it.
    int rows = 64 / h;
    RECT r;
    SendMessage(l, LB_GETITEMRECT, WPARAM(rows), reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, 60) << "the item after a full column opens the next";
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(70, 1)), rows);
}

// ---- Combo boxes ----
class ComboTest : public ListTest {
protected:
    // The height of 120 covers the field and the dropped list together. There is no CBS_SORT here
    // or in the callers' styles, so red, green and blue keep the indices 0, 1 and 2.
    HWND combo(DWORD style) {
        HWND c = make(WC_COMBOBOX, style, 20, 10, 10, 150, 120);
        for (const char* t : {"red", "green", "blue"})
            SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        return c;
    }
    // The dropped list is a top-level window, not a child of the combo, so it is found by class,
    // owner and visibility. A closed list is not visible and gives null. The match does not
    // involve the combo itself, so a test should have one list dropped at a time.
    HWND dropped_list(HWND c) {
        for (HWND h : winimpl::top_level_windows()) {
            char cls[32];
            GetClassName(h, cls, sizeof cls);
            if (std::string(cls) == "ComboLBox" && GetWindow(h, GW_OWNER) == parent_ && IsWindowVisible(h))
                return h;
        }
        (void)c;
        return nullptr;
    }
};

TEST_F(ComboTest, ADropDownListChoosesFromItsPopup) {
    HWND c = combo(CBS_DROPDOWNLIST);
    RECT wr;
    GetWindowRect(c, &wr);
    EXPECT_LT(wr.bottom - wr.top, 60) << "the closed combo is as high as its field";
    click(centre_of(c));
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    HWND l = dropped_list(c);
    ASSERT_NE(l, nullptr);
    RECT lr;
    GetWindowRect(l, &lr);
    EXPECT_EQ(lr.top, wr.bottom) << "below the field";
    click(item_point(l, 1));
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(ctlimpl::text_of(c), "green");
    // The list closes before the choice is reported, so a parent handling CBN_SELCHANGE already
    // sees the combo closed.
    EXPECT_EQ(codes(20),
              (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE, CBN_SELENDOK}));
    // A press outside the dropped list closes it and keeps the choice.
    RECORDER::log().clear();
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    // The point is 300 to the right of a combo 150 wide, clear of both the field and its list but
    // still over the parent. The combo already has the focus, so no second CBN_SETFOCUS is
    // expected.
    click(POINT{wr.left + 300, wr.top + 200});
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(codes(20), (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELENDCANCEL}));
    // A drop-down list has no free text: setting its text selects the item that matches. "blue"
    // selects 2, and "purple" matches no item and fails.
    EXPECT_EQ(SetWindowText(c, "blue"), TRUE);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("purple")), CB_ERR);
}

TEST_F(ComboTest, ASizeGivenToADropDownComboIsItsFieldAndList) {
    for (DWORD kind : {DWORD(CBS_DROPDOWNLIST), DWORD(CBS_DROPDOWN)}) {
        HWND c = combo(kind);
        RECT field;
        GetWindowRect(c, &field);
        const int fieldH = field.bottom - field.top;
        // The height given is the total of field and dropped list. With a field of 24 this asks
        // for 94: the window stays 24 high, and the dropped rectangle, which includes the field,
        // becomes 94.
        MoveWindow(c, 10, 10, 180, fieldH + 70, TRUE);
        RECT after;
        GetWindowRect(c, &after);
        EXPECT_EQ(after.bottom - after.top, fieldH) << "the field keeps its height";
        EXPECT_EQ(after.right - after.left, 180);
        RECT dropped;
        SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_EQ(dropped.bottom - dropped.top, fieldH + 70) << "the rest is the dropped list's";
        DestroyWindow(c);
    }
    HWND simple = combo(CBS_SIMPLE);
    MoveWindow(simple, 10, 10, 150, 90, TRUE);
    RECT r;
    GetWindowRect(simple, &r);
    EXPECT_EQ(r.bottom - r.top, 90) << "a simple combo shows its list within its height";
    // WS_VSCROLL, as templates give combos, is the dropped list's bar: the field keeps its width.
    HWND scrolled = make(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL, 21, 10, 40, 150, 120);
    RECT client;
    GetWindowRect(scrolled, &r);
    GetClientRect(scrolled, &client);
    EXPECT_EQ(client.right, r.right - r.left);
}

TEST_F(ComboTest, KeysStepTheSelectionOrWorkTheDroppedList) {
    HWND c = combo(CBS_DROPDOWNLIST);
    SetFocus(c);
    // Clearing after SetFocus keeps CBN_SETFOCUS out of the codes compared below.
    RECORDER::log().clear();
    // Nothing is selected at first, so the first Down selects 0 and the second 1, with a
    // notification for each step.
    platform_test::inject_keystroke(VK_DOWN, true);
    platform_test::inject_keystroke(VK_DOWN, true);
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(codes(20), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE}));
    RECORDER::log().clear();
    // F4 drops the list, where Down moves just the highlight. Escape then discards the highlight,
    // so the choice is still 1.
    platform_test::inject_keystroke(VK_F4);
    platform_test::inject_keystroke(VK_DOWN, true);
    platform_test::pump_messages();
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1) << "moving in the dropped list chooses nothing yet";
    platform_test::inject_keystroke(VK_ESCAPE);
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    platform_test::inject_keystroke(VK_F4);
    platform_test::inject_keystroke(VK_DOWN, true);
    platform_test::inject_keystroke(VK_RETURN);
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    // The Down strokes inside the dropped list leave no code. CBN_SELCHANGE appears once, when
    // Enter takes item 2.
    EXPECT_EQ(codes(20), (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELENDCANCEL, CBN_DROPDOWN,
                                            CBN_CLOSEUP, CBN_SELCHANGE, CBN_SELENDOK}));
    platform_test::inject_keystroke('R', false, "r");
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0) << "a letter chooses the item it starts";
}

TEST_F(ComboTest, ADropDownComboHasAnEditChildOfItsOwn) {
    HWND c = combo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    HWND e = GetDlgItem(c, COMBO_EDIT_ID);
    ASSERT_NE(e, nullptr);
    char cls[16];
    GetClassName(e, cls, sizeof cls);
    EXPECT_STREQ(cls, "Edit");
    RECORDER::log().clear();
    SendMessage(c, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(ctlimpl::text_of(e), "blue");
    EXPECT_TRUE(codes(20).empty()) << "the combo's own change of its edit is no edit change";
    SetFocus(e);
    // Selecting from 0 to -1 marks the whole text, so the typed x replaces "blue" instead of being
    // added to it.
    SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    platform_test::inject_keystroke('X', false, "x");
    platform_test::pump_messages();
    EXPECT_EQ(ctlimpl::text_of(c), "x");
    EXPECT_EQ(codes(20), (std::vector<WORD>{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2) << "typing keeps the list's selection";
    // The limit of 2 leaves room for y after the x, and z is refused.
    SendMessage(c, CB_LIMITTEXT, 2, 0);
    platform_test::inject_keystroke('Y', false, "y");
    platform_test::inject_keystroke('Z', false, "z");
    platform_test::pump_messages();
    EXPECT_EQ(ctlimpl::text_of(c), "xy");
    // Down in the edit steps the list.
    platform_test::inject_keystroke(VK_UP, true);
    platform_test::pump_messages();
    // Typing left the list's selection at 2, so Up steps from there to 1, and the item's text
    // replaces what was typed.
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(ctlimpl::text_of(c), "green");
}

TEST_F(ComboTest, OwnerDrawnCombosDrawTheirFieldAndItems) {
    std::vector<std::pair<UINT, UINT>> drawn; // item, state
    RECORDER::hook() = [&](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
        if (h != parent_ || m != WM_DRAWITEM) return false;
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        EXPECT_EQ(di->CtlType, UINT(ODT_COMBOBOX));
        EXPECT_EQ(di->CtlID, 20u);
        // ODS_COMBOBOXEDIT marks a drawing of the field rather than of a row in the list, so the
        // two can be told apart by the recorded state.
        drawn.emplace_back(di->itemID, di->itemState & ODS_COMBOBOXEDIT);
        r = TRUE;
        return true;
    };
    HWND c = combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    SendMessage(c, CB_SETCURSEL, 1, 0);
    UpdateWindow(c);
    ASSERT_FALSE(drawn.empty());
    // Just the last drawing is checked, since the field may also have been painted before the
    // selection was set.
    EXPECT_EQ(drawn.back(), (std::pair<UINT, UINT>{1, ODS_COMBOBOXEDIT}));
    drawn.clear();
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    HWND l = dropped_list(c);
    ASSERT_NE(l, nullptr);
    UpdateWindow(l);
    EXPECT_EQ(drawn, (std::vector<std::pair<UINT, UINT>>{{0, 0}, {1, 0}, {2, 0}}));
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    RECORDER::hook() = nullptr;
}

TEST_F(ComboTest, EnterClosesTheDroppedListBeforeTheDialogueSeesIt) {
    HMODULE m = compile_library("dialog D style WS_POPUP rect 0 0 150 100\n"
                                " control 30 COMBOBOX \"\" 5 5 80 60 style CBS_DROPDOWNLIST | WS_TABSTOP\n"
                                " control 1 BUTTON \"OK\" 5 40 40 14 style BS_DEFPUSHBUTTON | WS_TABSTOP\n"
                                "end\n");
    ASSERT_NE(m, nullptr);
    HWND d = CreateDialogParam(m, "D", nullptr, DLGRECORDER::proc, 0);
    ASSERT_NE(d, nullptr);
    ShowWindow(d, SW_SHOW);
    HWND c = GetDlgItem(d, 30);
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
    SetFocus(c);
    DLGRECORDER::log().clear();
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    platform_test::inject_keystroke(VK_DOWN, true);
    platform_test::inject_keystroke(VK_RETURN);
    drive(d);
    // Down went from no selection to item 0, and Enter took it while closing the list.
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    for (WPARAM w : DLGRECORDER::commands())
        EXPECT_NE(LOWORD(w), IDOK) << "the default button was not pressed";
    platform_test::inject_keystroke(VK_RETURN);
    drive(d);
    // With the list closed, the second Enter reaches the default button. The combo's own
    // notifications are in the same record, so the last command is the one compared.
    EXPECT_EQ(DLGRECORDER::commands().back(), MAKEWPARAM(IDOK, BN_CLICKED));
    DestroyWindow(d);
    FreeLibrary(m);
}

// ---- Scroll bars ----
TEST_F(ListTest, TheScrollBarControlReportsToItsParent) {
    HWND sb = make(WC_SCROLLBAR, SBS_VERT, 40, 10, 10, 16, 120);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 95, 0};
    // The highest position is the maximum less the page plus one: 100 - 10 + 1 = 91, so the
    // requested 95 is cut to 91.
    EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), 91) << "the position stops where the last page begins";
    EXPECT_EQ(SendMessage(sb, SBM_GETPOS, 0, 0), 91);
    SendMessage(sb, SBM_SETPOS, 50, TRUE);
    std::vector<std::pair<WORD, WORD>> heard;
    // The hook listens but neither answers nor moves the thumb. The position therefore stays at 50
    // throughout, which the thumb calculation below depends on.
    RECORDER::hook() = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT&) {
        if (h == parent_ && m == WM_VSCROLL) {
            EXPECT_EQ(reinterpret_cast<HWND>(l), sb);
            heard.emplace_back(LOWORD(w), HIWORD(w));
        }
        return false;
    };
    RECT r;
    GetWindowRect(sb, &r);
    platform_test::inject_click(POINT{r.left + 8, r.bottom - 4}); // the lower arrow
    platform_test::pump_messages();
    // The arrow takes the first 16 pixels and the thumb starts at 59, so an offset of 20 is in the
    // track above it and pages up.
    platform_test::inject_click(POINT{r.left + 8, r.top + 20}); // the track above the thumb
    platform_test::pump_messages();
    EXPECT_EQ(heard, (std::vector<std::pair<WORD, WORD>>{
                         {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}));
    // Dragging the thumb to the bottom tracks, then gives the last position.
    heard.clear();
    // This repeats the control's own geometry. Two arrows of 16 leave a track of 120 - 32 = 88.
    // The thumb is 88 * 10 / 101 = 8 long, and position 50 of 91 puts it 80 * 50 / 91 = 43 below
    // the arrow.
    int len = (r.bottom - r.top) - 32;
    int thumbLen = std::max(8, len * 10 / 101);
    int thumbTop = r.top + 16 + (len - thumbLen) * 50 / 91;
    POINT grab{r.left + 8, thumbTop + thumbLen / 2};
    platform_test::inject_mouse(WM_LBUTTONDOWN, grab);
    // The pointer goes 50 below the bar, so the tracked position is held at its highest value, 91.
    platform_test::inject_mouse(WM_MOUSEMOVE, POINT{grab.x, r.bottom + 50});
    platform_test::inject_mouse(WM_LBUTTONUP, POINT{grab.x, r.bottom + 50});
    platform_test::pump_messages();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], (std::pair<WORD, WORD>{SB_THUMBTRACK, 91}));
    EXPECT_EQ(heard[1], (std::pair<WORD, WORD>{SB_THUMBPOSITION, 91}));
    EXPECT_EQ(heard[2].first, SB_ENDSCROLL);
    EXPECT_EQ(SendMessage(sb, SBM_GETPOS, 0, 0), 50) << "the parent moves the thumb itself";
    RECORDER::hook() = nullptr;
}

TEST_F(ListTest, AWindowsOwnBarComesAndGoesWithItsRange) {
    HWND w = child(parent_, 10, 10, 200, 150, 50);
    RECT before;
    GetClientRect(w, &before);
    SetScrollRange(w, SB_VERT, 0, 50, TRUE);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    RECT with;
    GetClientRect(w, &with);
    EXPECT_EQ(with.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
    const LOGGED* size = RECORDER::last(w, WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(LOWORD(uintptr_t(size->lp)), with.right) << "the window hears of its smaller client area";
    RECT wr;
    GetWindowRect(w, &wr);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(wr.right - 4, wr.top + 40)), HTVSCROLL);
    // The WM_SIZE entry found above points into this log and must not be used after the clear.
    RECORDER::log().clear();
    platform_test::inject_click(POINT{wr.right - 4, wr.top + 4}); // the upper arrow
    platform_test::pump_messages();
    const LOGGED* v = nullptr;
    // The first WM_VSCROLL is wanted, because a click also ends with SB_ENDSCROLL. The pointer
    // refers to an entry in the log, so it is read before later calls can add to it.
    for (const LOGGED& e : RECORDER::log())
        if (e.hwnd == w && e.msg == WM_VSCROLL) {
            v = &e;
            break;
        }
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(LOWORD(v->wp), SB_LINEUP);
    // A window's own bar has no control handle to pass, unlike the scroll bar control, which sends
    // its HWND here.
    EXPECT_EQ(v->lp, 0);
    SetScrollRange(w, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    // A range of 0 to 0 normally removes the bar, as just checked. SIF_DISABLENOSCROLL brings it
    // back in a disabled state.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL) << "kept, disabled, when asked";
}

} // namespace
