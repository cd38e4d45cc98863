// The common controls: list view with its header, tooltips, toolbar, rebar and image lists.
#include <QImage>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/resfile.h"
#include "platform/tests/dlgfixture.h"

namespace {

// Checks list views, tooltips, image lists, toolbars and rebars through messages and injected
// input, comparing their state, their pixels and what they tell their parent. The base fixture
// makes the parent window and hooks the recorder, so that a WM_NOTIFY to that parent is kept as
// one of these records in notes_, in order of arrival. A test can set answer_ to reply in the
// parent's place, for instance to refuse a change. Tests pump messages after injecting input and
// before reading results. The builders of the list view and the toolbar empty notes_ at their end,
// so a test starts with what it caused itself.
struct NOTE {
    UINT code;
    // Stays -1 when the notification carries no item; the same goes for sub.
    int item;
    int sub;
    UINT newState;
    UINT oldState;
};

// Base of the fixtures for the single controls. It owns the parent window, the list of
// notifications and the optional reply.
class CcTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        parent_ = top(100, 100, 500, 400, WS_POPUP | WS_VISIBLE);
        SetActiveWindow(parent_);
        // The recorder's hook is shared and this lambda holds this, so TearDown must clear it.
        // Returning true means r is the answer to the message; false leaves the message to its
        // usual handling.
        RECORDER::hook() = [this](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
            if (h != parent_ || m != WM_NOTIFY) return false;
            auto* hdr = reinterpret_cast<NMHDR*>(lp);
            NOTE n{hdr->code, -1, -1, 0, 0};
            // Only the notifications that carry an NMLISTVIEW (or a record that begins as one).
            static const UINT withItem[] = {LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_INSERTITEM,
                                            LVN_DELETEITEM,   LVN_COLUMNCLICK, LVN_BEGINDRAG,
                                            LVN_ITEMACTIVATE};
            // The code has to be checked before the cast: other notifications come with other
            // records, and reading iItem from a bare NMHDR would run past its end.
            if (std::find(std::begin(withItem), std::end(withItem), hdr->code) != std::end(withItem)) {
                auto* lv = reinterpret_cast<NMLISTVIEW*>(lp);
                n.item = lv->iItem;
                n.sub = lv->iSubItem;
                n.newState = lv->uNewState;
                n.oldState = lv->uOldState;
            }
            // A list view sends these three with an NMITEMACTIVATE, which names the row and column
            // under the pointer.
            if (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK || hdr->code == NM_RCLICK) {
                auto* ia = reinterpret_cast<NMITEMACTIVATE*>(lp);
                n.item = ia->iItem;
                n.sub = ia->iSubItem;
            }
            // Noted before the reply is worked out, so a refused notification is counted as well.
            notes_.push_back(n);
            if (answer_) return answer_(hdr, r);
            return false;
        };
    }
    // The hook goes first, so notifications caused while the base class clears up no longer reach
    // this fixture.
    void TearDown() override {
        RECORDER::hook() = nullptr;
        answer_ = nullptr;
        WinTest::TearDown();
    }
    // For a child window the menu argument carries the control's id.
    HWND make(LPCSTR cls, DWORD style, int id, int x, int y, int w, int h) {
        return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
    // Codes in order of arrival, kept only if listed in only; an empty list keeps them all.
    // Filtering lets a test check the order of a few codes without caring about others in between.
    std::vector<UINT> codes(std::vector<UINT> only = {}) {
        std::vector<UINT> v;
        for (const NOTE& n : notes_)
            if (only.empty() || std::find(only.begin(), only.end(), n.code) != only.end())
                v.push_back(n.code);
        return v;
    }
    // For effects that hang on a timer: it keeps pumping, so the timer messages are handled while
    // it waits. It gives up after ms without failing, so the caller has to check the condition
    // again.
    void wait_until(const std::function<bool()>& done, int ms = 2000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            platform_test::pump_messages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    HWND parent_ = nullptr;
    std::vector<NOTE> notes_;
    // A reply in the parent's place: returns true when it has put the answer in its second
    // argument. Empty means that nothing is answered.
    std::function<bool(NMHDR*, LRESULT&)> answer_;
};

// ---- List view ----
class LvTest : public CcTest {
protected:
    // Three columns of 100 pixels and rows "part0", "part1" and so on, with lParam 100 + i. The
    // Type texts count down: with 3 rows, row 1 gets t2 and row 2 gets t1, so a test can see
    // whether subitems follow their row. The Library column is left empty.
    HWND table(DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS, int rows = 3) {
        HWND lv = make(WC_LISTVIEW, style, 70, 10, 10, 400, 200);
        const char* heads[] = {"Name", "Type", "Library"};
        for (int c = 0; c < 3; ++c) {
            LVCOLUMN col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            col.pszText = const_cast<LPSTR>(heads[c]);
            col.cx = 100;
            col.fmt = c == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
            SendMessage(lv, LVM_INSERTCOLUMN, WPARAM(c), reinterpret_cast<LPARAM>(&col));
        }
        for (int i = 0; i < rows; ++i) {
            std::string name = "part" + std::to_string(i);
            LVITEM it{};
            it.mask = LVIF_TEXT | LVIF_PARAM;
            it.iItem = i;
            it.pszText = name.data();
            it.lParam = 100 + i;
            SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
            char type[16];
            std::snprintf(type, sizeof type, "t%d", rows - i);
            // The row goes in wParam for this message, and only the column is taken from the
            // record.
            it.iSubItem = 1;
            it.pszText = type;
            SendMessage(lv, LVM_SETITEMTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&it));
        }
        // Drops the notes of filling the table, so counts and positions in notes_ start with the
        // test's own actions.
        notes_.clear();
        return lv;
    }
    std::string text(HWND lv, int i, int sub) {
        char buf[64] = {};
        LVITEM it{};
        it.iSubItem = sub;
        it.pszText = buf;
        it.cchTextMax = sizeof buf;
        SendMessage(lv, LVM_GETITEMTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&it));
        return buf;
    }
    // The screen point at the middle of a cell. LVM_GETSUBITEMRECT takes its input through the
    // rectangle: left says which part is wanted and top which column.
    POINT cell_point(HWND lv, int i, int sub) {
        RECT r{LVIR_BOUNDS, sub, 0, 0};
        SendMessage(lv, LVM_GETSUBITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
        // For column 0 the bounds are those of the whole row. With three columns of 100 the middle
        // would be at 150, inside column 1, so the width is cut to 100. This holds only while
        // column 0 has its first width.
        if (sub == 0) r.right = r.left + 100;
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(lv, &p);
        return p;
    }
};

TEST_F(LvTest, ColumnsRowsAndTheHeader) {
    HWND lv = table();
    EXPECT_EQ(SendMessage(lv, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(text(lv, 1, 0), "part1");
    EXPECT_EQ(text(lv, 1, 1), "t2");
    EXPECT_EQ(text(lv, 1, 2), "");
    auto header = reinterpret_cast<HWND>(SendMessage(lv, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(GetParent(header), lv);
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 3);
    char cls[32];
    GetClassName(header, cls, sizeof cls);
    EXPECT_STREQ(cls, "SysHeader32");
    // Widths: asked, fitted to the texts, and the last column filling what is left.
    EXPECT_EQ(SendMessage(lv, LVM_GETCOLUMNWIDTH, 1, 0), 100);
    // Fits the column to its widest text, which is shorter than the 100 pixels asked for at first.
    SendMessage(lv, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
    int fitted = int(SendMessage(lv, LVM_GETCOLUMNWIDTH, 0, 0));
    int textW = int(SendMessage(lv, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>("part2")));
    EXPECT_GE(fitted, textW);
    EXPECT_LT(fitted, 100);
    SendMessage(lv, LVM_SETCOLUMNWIDTH, 2, LVSCW_AUTOSIZE_USEHEADER);
    RECT rc;
    GetClientRect(lv, &rc);
    // The last column takes what the others leave, so the three widths add up to the client width.
    EXPECT_EQ(fitted + 100 + SendMessage(lv, LVM_GETCOLUMNWIDTH, 2, 0), rc.right);
    SendMessage(lv, LVM_DELETECOLUMN, 1, 0);
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 2);
    // There is no row 7. The call fails and sends no notification, as the list of codes at the end
    // shows.
    EXPECT_EQ(SendMessage(lv, LVM_DELETEITEM, 7, 0), FALSE);
    SendMessage(lv, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(SendMessage(lv, LVM_GETITEMCOUNT, 0, 0), 0);
    // One notice for the whole table, then one for each of the 3 rows.
    EXPECT_EQ(codes({LVN_DELETEALLITEMS, LVN_DELETEITEM}),
              (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM, LVN_DELETEITEM}));
}

TEST_F(LvTest, ClicksAndKeysChangeTheSelectionAndAreReported) {
    HWND lv = table();
    platform_test::inject_click(cell_point(lv, 1, 1));
    platform_test::pump_messages();
    EXPECT_EQ(GetFocus(), lv);
    // Starting at -1 searches from before the first row.
    EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1);
    EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 1);
    std::vector<UINT> seen = codes({LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK});
    EXPECT_EQ(seen, (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK}));
    // Taken by position, so the two change notes must be the first of the click; any note ahead of
    // them would shift this to another record.
    const NOTE& changed = notes_[1];
    EXPECT_EQ(changed.item, 1);
    EXPECT_EQ(changed.newState, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(changed.oldState, 0u);
    // Points into notes_, so it is good only until the next clear.
    const NOTE* click = nullptr;
    for (const NOTE& n : notes_)
        if (n.code == NM_CLICK) click = &n;
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->item, 1);
    EXPECT_EQ(click->sub, 1);
    // A parent that refuses a change keeps the selection where it is.
    notes_.clear();
    // TRUE in reply to LVN_ITEMCHANGING forbids the change, so the selection must stay on row 1.
    answer_ = [](NMHDR* h, LRESULT& r) {
        if (h->code != LVN_ITEMCHANGING) return false;
        r = TRUE;
        return true;
    };
    platform_test::inject_keystroke(VK_DOWN, true);
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1);
    // The key is reported before the change it would cause, and even when that change is refused.
    EXPECT_EQ(codes().front(), LVN_KEYDOWN);
    answer_ = nullptr;
    // The same key with nobody refusing: from row 1 to row 2.
    platform_test::inject_keystroke(VK_DOWN, true);
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
    // Double and right clicks, and a click on a column header.
    notes_.clear();
    POINT p = cell_point(lv, 0, 0);
    // Two clicks at the same point in quick succession; the second counts as a double click and
    // also activates the item.
    platform_test::inject_click(p);
    platform_test::inject_click(p);
    platform_test::inject_mouse(WM_RBUTTONDOWN, p);
    platform_test::inject_mouse(WM_RBUTTONUP, p);
    auto header = reinterpret_cast<HWND>(SendMessage(lv, LVM_GETHEADER, 0, 0));
    RECT hr;
    SendMessage(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&hr));
    POINT hp{(hr.left + hr.right) / 2, (hr.top + hr.bottom) / 2};
    ClientToScreen(header, &hp);
    platform_test::inject_click(hp);
    platform_test::pump_messages();
    EXPECT_EQ(codes({NM_CLICK, NM_DBLCLK, LVN_ITEMACTIVATE, NM_RCLICK, LVN_COLUMNCLICK}),
              (std::vector<UINT>{NM_CLICK, NM_DBLCLK, LVN_ITEMACTIVATE, NM_RCLICK, LVN_COLUMNCLICK}));
    // The header click was injected last, so its note is the last one.
    EXPECT_EQ(notes_.back().sub, 2) << "the column that was clicked";
    // Selecting all by the program is reported per item.
    notes_.clear();
    LVITEM all{};
    // The mask says which state bits to change and state gives their new values; row -1 in the
    // message means every row.
    all.stateMask = LVIS_SELECTED;
    all.state = LVIS_SELECTED;
    SendMessage(lv, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(SendMessage(lv, LVM_GETSELECTEDCOUNT, 0, 0), 3);
    // Row 0 was still selected from the clicks, so only rows 1 and 2 change.
    EXPECT_EQ(codes({LVN_ITEMCHANGED}).size(), 2u) << "one item was selected already";
}

TEST_F(LvTest, LabelEditingIsOfferedToTheParentWhichMayRefuseIt) {
    HWND lv = table(LVS_REPORT | LVS_EDITLABELS);
    answer_ = [](NMHDR* h, LRESULT& r) {
        if (h->code != LVN_BEGINLABELEDIT) return false;
        r = TRUE; // refused, as the error windows do
        return true;
    };
    // F2 goes to the window with the focus, and it edits the focused row, here the one just
    // clicked.
    SetFocus(lv);
    platform_test::inject_click(cell_point(lv, 0, 0));
    platform_test::inject_keystroke(VK_F1 + 1, false); // F2
    platform_test::pump_messages();
    // The refusal leaves no edit control behind.
    EXPECT_EQ(SendMessage(lv, LVM_GETEDITCONTROL, 0, 0), 0);
    EXPECT_EQ(codes({LVN_BEGINLABELEDIT}).size(), 1u);
    // Allowed: an edit over the label; Enter ends it and the parent takes the new text.
    answer_ = [](NMHDR* h, LRESULT& r) {
        if (h->code != LVN_ENDLABELEDIT) return false;
        // The record starts with the NMHDR, which is why the header pointer can be cast. TRUE
        // makes the list view take the new text; LVN_BEGINLABELEDIT gets no answer here, and that
        // allows the edit.
        auto* di = reinterpret_cast<NMLVDISPINFO*>(h);
        EXPECT_STREQ(di->item.pszText, "renamed");
        r = TRUE;
        return true;
    };
    auto edit = reinterpret_cast<HWND>(SendMessage(lv, LVM_EDITLABEL, 0, 0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(ctlimpl::text_of(edit), "part0");
    SetWindowText(edit, "renamed");
    platform_test::inject_keystroke(VK_RETURN);
    platform_test::pump_messages();
    // The edit window is destroyed when editing ends, so its handle must not be used from here on.
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(text(lv, 0, 0), "renamed");
    EXPECT_EQ(GetFocus(), lv);
}

// The list view passes the lParams of two rows, not their indices. The larger comes first: 102,
// 101, 100. It compares instead of subtracting, as the difference of two LPARAMs need not fit an
// int.
int by_param_down(LPARAM a, LPARAM b, LPARAM) {
    return a > b ? -1 : a < b ? 1 : 0;
}

TEST_F(LvTest, SortingSearchingAndHitTests) {
    HWND lv = table();
    SendMessage(lv, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(by_param_down));
    EXPECT_EQ(text(lv, 0, 0), "part2");
    // part2 was row 2 of 3, so its type is t1 (3 - 2).
    EXPECT_EQ(text(lv, 0, 1), "t1") << "the subitems move with their row";
    LVFINDINFO fi{};
    fi.flags = LVFI_STRING;
    fi.psz = "PART1";
    // "PART1" finds "part1": the search ignores case.
    EXPECT_EQ(SendMessage(lv, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&fi)), 1);
    fi.flags = LVFI_PARTIAL | LVFI_WRAP;
    fi.psz = "part";
    // The search begins after row 2, the last one, so only the wrap can find a match, at row 0.
    EXPECT_EQ(SendMessage(lv, LVM_FINDITEM, 2, reinterpret_cast<LPARAM>(&fi)), 0) << "wraps round";
    fi.flags = LVFI_PARAM;
    fi.lParam = 100;
    // 100 is the lParam of part0, which the sort moved to the last row.
    EXPECT_EQ(SendMessage(lv, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&fi)), 2);
    POINT p = cell_point(lv, 1, 2);
    ScreenToClient(lv, &p);
    LVHITTESTINFO ht{};
    ht.pt = p;
    EXPECT_EQ(SendMessage(lv, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&ht)), 1);
    EXPECT_EQ(ht.iSubItem, 2);
    EXPECT_TRUE(ht.flags & LVHT_ONITEMLABEL);
    // 199 is the last pixel line of the 200 pixel control, well below the three rows.
    ht.pt = POINT{p.x, 199};
    EXPECT_EQ(SendMessage(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), -1);
    EXPECT_EQ(ht.flags, LVHT_NOWHERE);
}

TEST_F(LvTest, ALongTableScrollsAndShowsItsSelection) {
    HWND lv = table(LVS_REPORT | LVS_SHOWSELALWAYS, 40);
    // wParam is the mask of the styles to change, lParam their new values.
    SendMessage(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(GetWindowLong(lv, GWL_STYLE) & WS_VSCROLL);
    int page = int(SendMessage(lv, LVM_GETCOUNTPERPAGE, 0, 0));
    SendMessage(lv, LVM_ENSUREVISIBLE, 30, FALSE);
    // Row 30 is brought in as the bottom row of the page, so the top one is 30 - page + 1.
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 31 - page);
    LVITEM sel{};
    sel.stateMask = sel.state = LVIS_SELECTED;
    SendMessage(lv, LVM_SETITEMSTATE, 30, reinterpret_cast<LPARAM>(&sel));
    // Without the focus the selection would be drawn in another colour than COLOR_HIGHLIGHT.
    SetFocus(lv);
    // Paints at once, as the pixel is read straight from the window.
    UpdateWindow(lv);
    POINT p = cell_point(lv, 30, 2);
    ScreenToClient(lv, &p);
    HDC hdc = GetDC(lv);
    // A spot in the empty Library cell, so no text is in the way. Without full row selection only
    // the first column would be highlighted.
    EXPECT_EQ(GetPixel(hdc, p.x - 30, p.y), GetSysColor(COLOR_HIGHLIGHT)) << "the whole row is highlighted";
    ReleaseDC(lv, hdc);
}

TEST_F(LvTest, DraggingAHeaderDividerResizesTheColumnUnlessRefused) {
    HWND lv = table();
    auto header = reinterpret_cast<HWND>(SendMessage(lv, LVM_GETHEADER, 0, 0));
    // Drags the first column's divider 30 pixels right.
    auto drag_divider = [header] {
        // Asked afresh on each run, because the first drag moves the divider from 100 to 130.
        RECT hr;
        SendMessage(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&hr));
        POINT a{hr.right, (hr.top + hr.bottom) / 2};
        ClientToScreen(header, &a);
        platform_test::inject_mouse(WM_LBUTTONDOWN, a);
        platform_test::inject_mouse(WM_MOUSEMOVE, POINT{a.x + 30, a.y});
        platform_test::inject_mouse(WM_LBUTTONUP, POINT{a.x + 30, a.y});
        platform_test::pump_messages();
    };
    drag_divider();
    // The 100 pixels it had plus the 30 dragged.
    EXPECT_EQ(SendMessage(lv, LVM_GETCOLUMNWIDTH, 0, 0), 130);
    EXPECT_EQ(codes({HDN_BEGINTRACK, HDN_ENDTRACK, HDN_ITEMCHANGED}).front(), HDN_BEGINTRACK);
    answer_ = [](NMHDR* h, LRESULT& r) {
        if (h->code != HDN_BEGINTRACK) return false;
        r = TRUE;
        return true;
    };
    drag_divider();
    // The refused second drag would have made it 160.
    EXPECT_EQ(SendMessage(lv, LVM_GETCOLUMNWIDTH, 0, 0), 130);
}

// ---- Tooltips ----
TEST_F(CcTest, ATooltipShowsTheTipOfTheToolUnderTheRestingPointer) {
    // A static control lets the mouse through to its parent unless it has SS_NOTIFY, so without it
    // the pointer would never be over the tool.
    HWND tool = make(WC_STATIC, SS_NOTIFY, 80, 20, 20, 80, 30);
    HWND tips = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                               parent_, nullptr, nullptr, nullptr);
    ASSERT_NE(tips, nullptr);
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    // The id is a window handle, so the whole window is the tool, and the tooltip watches that
    // window's mouse messages itself; the test relays none.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = parent_;
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    // The text is not given here but asked of ti.hwnd with TTN_GETDISPINFO when the tip is about
    // to show.
    ti.lpszText = LPSTR_TEXTCALLBACK;
    EXPECT_TRUE(SendMessage(tips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    // 5 milliseconds, so that the test need not sit through the usual delay.
    SendMessage(tips, TTM_SETDELAYTIME, TTDT_INITIAL, 5);
    answer_ = [](NMHDR* h, LRESULT&) {
        // The answer is written into the record's own buffer, so the reply can still return false.
        if (h->code == TTN_GETDISPINFO) std::strcpy(reinterpret_cast<NMTTDISPINFO*>(h)->szText, "Tip text");
        return false;
    };
    platform_test::inject_mouse(WM_MOUSEMOVE, centre_of(tool));
    wait_until([&] { return IsWindowVisible(tips) != FALSE; });
    EXPECT_TRUE(IsWindowVisible(tips));
    EXPECT_EQ(ctlimpl::text_of(tips), "Tip text");
    EXPECT_EQ(codes({TTN_GETDISPINFO, TTN_SHOW}), (std::vector<UINT>{TTN_GETDISPINFO, TTN_SHOW}));
    RECT tr;
    GetWindowRect(tips, &tr);
    EXPECT_GT(tr.top, centre_of(tool).y) << "below the pointer";
    // A press hides it.
    platform_test::inject_mouse(WM_LBUTTONDOWN, centre_of(tool));
    platform_test::inject_mouse(WM_LBUTTONUP, centre_of(tool));
    platform_test::pump_messages();
    EXPECT_FALSE(IsWindowVisible(tips));
    EXPECT_EQ(codes({TTN_POP}).size(), 1u);
    // The tool is found again by the window and id in the same record.
    SendMessage(tips, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(SendMessage(tips, TTM_GETTOOLCOUNT, 0, 0), 0);
    DestroyWindow(tips);
}

// ---- Image lists ----
HBITMAP strip(const std::vector<COLORREF>& colours, int w, int h) {
    // Created with undefined contents; the fills below cover it all.
    HBITMAP b = CreateBitmap(w * int(colours.size()), h, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    for (size_t i = 0; i < colours.size(); ++i) {
        // Tile i runs from i * w up to, but not including, (i + 1) * w: with w = 16, tile 1 covers
        // 16 to 31.
        RECT r{int(i) * w, 0, int(i + 1) * w, h};
        HBRUSH br = CreateSolidBrush(colours[i]);
        FillRect(dc, &r, br);
        DeleteObject(br);
    }
    // Only the first tile gets such a pixel, so only image 0 has a transparent spot to test.
    SetPixel(dc, 0, 0, RGB(192, 192, 192)); // a corner in the mask colour
    // The bitmap is taken out of the device context before that is deleted. It then belongs to the
    // caller, who deletes it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return b;
}

TEST_F(CcTest, ImageListsCutStripsAndKeepTheirTransparency) {
    HIMAGELIST il = ImageList_Create(16, 15, ILC_COLOR24 | ILC_MASK, 4, 40);
    HBITMAP b = strip({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}, 16, 15);
    // Returns the index of the first image added. The strip is 48 pixels wide and is cut into
    // three images of 16.
    EXPECT_EQ(ImageList_AddMasked(il, b, RGB(192, 192, 192)), 0);
    EXPECT_EQ(ImageList_GetImageCount(il), 3);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(il, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 15);
    // A window that paints itself white, so transparent pixels can be told from drawn ones.
    HWND w = make("Static", SS_WHITERECT, 81, 10, 10, 60, 30);
    UpdateWindow(w);
    HDC hdc = GetDC(w);
    ImageList_Draw(il, 1, hdc, 2, 2, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(hdc, 8, 8), RGB(0, 255, 0));
    // Drawn at (20, 2), so the transparent corner of image 0 lies exactly there, and (21, 3) is
    // already solid red.
    ImageList_Draw(il, 0, hdc, 20, 2, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(hdc, 20, 2), RGB(255, 255, 255)) << "the mask colour left the window's white";
    EXPECT_EQ(GetPixel(hdc, 21, 3), RGB(255, 0, 0));
    ReleaseDC(w, hdc);
    // The later images move down by one, so index 0 is the green one from here on.
    EXPECT_TRUE(ImageList_Remove(il, 0));
    EXPECT_EQ(ImageList_GetImageCount(il), 2);
    HICON icon = ImageList_GetIcon(il, 0, ILD_NORMAL);
    EXPECT_NE(icon, nullptr);
    // Two images were left, so the icon goes in at index 2.
    EXPECT_EQ(ImageList_AddIcon(il, icon), 2);
    EXPECT_FALSE(ImageList_Draw(il, 9, GetDC(w), 0, 0, ILD_NORMAL));
    DestroyIcon(icon);
    DeleteObject(b);
    EXPECT_TRUE(ImageList_Destroy(il));
    // The list is already gone, so a second destroy has to report failure.
    EXPECT_FALSE(ImageList_Destroy(il));
}

// A library holding one bitmap resource, written by hand in the library layout.
std::string bitmap_library(const std::string& name, int w, int h, COLORREF fill) {
    std::string dib;
    // Low byte first: 0x1234 becomes 34 12. put32 builds on it with the low half first.
    auto put16 = [](std::string& s, uint32_t v) {
        s.push_back(char(v & 0xFF));
        s.push_back(char((v >> 8) & 0xFF));
    };
    auto put32 = [&](std::string& s, uint32_t v) {
        put16(s, v & 0xFFFF);
        put16(s, v >> 16);
    };
    // The bitmap header: its own size, width, height, one plane, 24 bits per pixel, then six zero
    // fields. That makes 4 + 4 + 4 + 2 + 2 + 24 = 40 bytes, the size it states.
    put32(dib, 40);
    put32(dib, uint32_t(w));
    put32(dib, uint32_t(h));
    put16(dib, 1);
    put16(dib, 24);
    for (int i = 0; i < 6; ++i)
        put32(dib, 0);
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16, a width
    // of 32 needs 96 and takes 96.
    int row = (w * 3 + 3) & ~3;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            COLORREF c = x == 0 && y == h - 1 ? RGB(192, 192, 192) : fill; // top-left corner (bottom-up rows)
            // The pixels of a 24-bit bitmap are stored blue, green, red.
            dib.push_back(char(GetBValue(c)));
            dib.push_back(char(GetGValue(c)));
            dib.push_back(char(GetRValue(c)));
        }
        dib.append(size_t(row - w * 3), '\0');
    }
    std::string out(RESFILE_MAGIC, 16);
    put32(out, RESFILE_VERSION);
    put32(out, 1);
    std::string entry;
    put16(entry, RT_BITMAP);
    put16(entry, 0);
    // The length of the name is a single byte, so names must stay below 256 characters.
    entry.push_back(char(name.size()));
    entry += name;
    // The data follows the 24 bytes written so far, the entry and the 8 bytes of offset and size
    // still to come, rounded up to 4. For "TB_TEST" the entry has 2 + 2 + 1 + 7 = 12 bytes, so the
    // data starts at 24 + 12 + 8 = 44. The 8 must be counted before they are written, as the
    // offset is itself part of the entry.
    size_t dataAt = (24 + entry.size() + 8 + 3) & ~size_t(3);
    put32(entry, uint32_t(dataAt));
    put32(entry, uint32_t(dib.size()));
    out += entry;
    // Fills the gap up to the offset written in the entry, so that the two agree.
    out.resize(dataAt, '\0');
    return out + dib;
}

TEST_F(CcTest, ImageListsLoadFromABitmapResource) {
    std::string path = scratch_dir() + "/bitmaps.DLL";
    // 32 pixels wide, which the load below cuts into two images of 16.
    write_file(path, bitmap_library("TB_TEST", 32, 15, RGB(10, 20, 30)));
    HMODULE m = LoadLibrary(path.c_str());
    ASSERT_NE(m, nullptr);
    // Asked for in lower case although stored as TB_TEST: resource names are found without regard
    // to case.
    HIMAGELIST il =
        ImageList_LoadImage(m, "tb_test", 16, 40, RGB(192, 192, 192), IMAGE_BITMAP, LR_CREATEDIBSECTION);
    ASSERT_NE(il, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(il), 2);
    EXPECT_EQ(ImageList_LoadImage(m, "missing", 16, 40, CLR_NONE, IMAGE_BITMAP, 0), nullptr);
    ImageList_Destroy(il);
    FreeLibrary(m);
}

// ---- Toolbar ----
// Buttons as a 32-bit program lays them out: 20-byte records.
std::string records32(const std::vector<std::array<int, 4>>& buttons) {
    std::string s;
    for (const auto& b : buttons) {
        char rec[20] = {};
        // Picture and command as two 32-bit numbers in bytes 0 to 7, the state in byte 8 and the
        // style in byte 9; the rest stays zero. Building it byte by byte keeps the layout the same
        // whatever the pointer size of the test program.
        int32_t v[2] = {b[0], b[1]};
        std::memcpy(rec, v, 8);
        rec[8] = char(b[2]);
        rec[9] = char(b[3]);
        s.append(rec, 20);
    }
    return s;
}

// Adds a toolbar with one button of each kind the tests need and a reader for the commands it
// sends.
class TbTest : public CcTest {
protected:
    HWND bar(DWORD style = TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE) {
        HWND tb = make(TOOLBARCLASSNAME, style, 90, 10, 10, 300, 30);
        // Comes first, since the toolbar has to know the size of a record before it is given any.
        SendMessage(tb, TB_BUTTONSTRUCTSIZE, TBBUTTON_SIZE_32, 0);
        SendMessage(tb, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15));
        SendMessage(tb, TB_SETPADDING, 0, MAKELPARAM(5, 6));
        images_ = ImageList_Create(16, 15, ILC_COLOR24, 4, 40);
        HBITMAP b = strip({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)}, 16, 15);
        ImageList_Add(images_, b, nullptr);
        DeleteObject(b);
        SendMessage(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
        // By index: a plain button, a separator, a check button, two buttons of one group, and a
        // button without TBSTATE_ENABLED. The tests rely on these positions and on the commands
        // 101 to 105.
        std::string recs = records32({{0, 101, TBSTATE_ENABLED, BTNS_BUTTON},
                                      {0, 0, 0, BTNS_SEP},
                                      {1, 102, TBSTATE_ENABLED, BTNS_CHECK},
                                      {2, 103, TBSTATE_ENABLED, BTNS_CHECKGROUP},
                                      {3, 104, TBSTATE_ENABLED, BTNS_CHECKGROUP},
                                      {0, 105, 0, BTNS_BUTTON}});
        // The count in wParam must match the records above, as the toolbar gets only their
        // address.
        SendMessage(tb, TB_ADDBUTTONS, 6, reinterpret_cast<LPARAM>(recs.data()));
        notes_.clear();
        return tb;
    }
    // The image list is the fixture's to destroy. images_ stays null if no toolbar was made.
    void TearDown() override {
        if (images_) ImageList_Destroy(images_);
        CcTest::TearDown();
    }
    POINT button_point(HWND tb, int index) {
        RECT r;
        SendMessage(tb, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(tb, &p);
        return p;
    }
    // Taken from the recorder's log, not from notes_, as button presses arrive as WM_COMMAND. The
    // whole wParam is kept; its high word is 0 for these, so it equals the command.
    std::vector<WPARAM> commands() {
        std::vector<WPARAM> v;
        for (const LOGGED& e : RECORDER::log())
            if (e.hwnd == parent_ && e.msg == WM_COMMAND) v.push_back(e.wp);
        return v;
    }
    HIMAGELIST images_ = nullptr;
};

TEST_F(TbTest, ButtonsAreLaidOutFromTheirRecordsAndClickAsCommands) {
    HWND tb = bar();
    EXPECT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 6);
    // Picture plus padding: 16 + 5 across and 15 + 6 down.
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONSIZE, 0, 0), LRESULT(MAKELONG(21, 21)));
    RECT r0, r1, r2;
    SendMessage(tb, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
    SendMessage(tb, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r1));
    SendMessage(tb, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r2));
    EXPECT_EQ(r0.right, 21);
    EXPECT_EQ(r1.right - r1.left, 8) << "a separator";
    // The first button's 21 pixels plus 8 for the separator.
    EXPECT_EQ(r2.left, 29);
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, 103, 0), 3);
    char rec[20];
    EXPECT_TRUE(SendMessage(tb, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(rec)));
    int32_t id;
    // The command is the second 32-bit number of the record, at byte 4.
    std::memcpy(&id, rec + 4, 4);
    EXPECT_EQ(id, 102) << "read back in the record size given";

    // By index: the plain button once, the check button twice, both buttons of the group, and last
    // the disabled one.
    for (int i : {0, 2, 2, 3, 4, 5})
        platform_test::inject_click(button_point(tb, i));
    platform_test::pump_messages();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{101, 102, 102, 103, 104}))
        << "the disabled button gave nothing";
    EXPECT_FALSE(SendMessage(tb, TB_ISBUTTONCHECKED, 102, 0)) << "checked, then unchecked";
    EXPECT_FALSE(SendMessage(tb, TB_ISBUTTONCHECKED, 103, 0));
    EXPECT_TRUE(SendMessage(tb, TB_ISBUTTONCHECKED, 104, 0)) << "one button of a group at a time";
    SendMessage(tb, TB_ENABLEBUTTON, 105, TRUE);
    SendMessage(tb, TB_CHECKBUTTON, 103, TRUE);
    EXPECT_TRUE(SendMessage(tb, TB_ISBUTTONENABLED, 105, 0));
    // Set by the program, the check is added to the enabled state and does not replace it.
    EXPECT_EQ(SendMessage(tb, TB_GETSTATE, 103, 0), TBSTATE_ENABLED | TBSTATE_CHECKED);
    POINT hp{r2.left + 3, r2.top + 3};
    EXPECT_EQ(SendMessage(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&hp)), 2);
}

TEST_F(TbTest, ImagesHotTrackingTipsAndCustomDrawing) {
    HWND tb = bar();
    UpdateWindow(tb);
    HDC hdc = GetDC(tb);
    POINT c0 = button_point(tb, 0), c5 = button_point(tb, 5);
    ScreenToClient(tb, &c0);
    ScreenToClient(tb, &c5);
    // The middle of the button lies within its picture, the red tile.
    EXPECT_EQ(GetPixel(hdc, c0.x, c0.y), RGB(255, 0, 0));
    EXPECT_NE(GetPixel(hdc, c5.x, c5.y), RGB(255, 0, 0)) << "the disabled button is greyed";
    ReleaseDC(tb, hdc);

    platform_test::inject_mouse(WM_MOUSEMOVE, button_point(tb, 2));
    platform_test::pump_messages();
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), 2);
    EXPECT_EQ(codes({TBN_HOTITEMCHANGE}), (std::vector<UINT>{TBN_HOTITEMCHANGE}));

    // The tip of a button is asked of the toolbar's parent with the button's command.
    auto tips = reinterpret_cast<HWND>(SendMessage(tb, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    // The toolbar's own tooltip, shortened in the same way as in the tooltip test.
    SendMessage(tips, TTM_SETDELAYTIME, TTDT_INITIAL, 5);
    UINT_PTR asked = 0;
    answer_ = [&](NMHDR* h, LRESULT&) {
        if (h->code == TTN_GETDISPINFO) {
            // The id is the button's command, 102, not its index, 2.
            asked = h->idFrom;
            std::strcpy(reinterpret_cast<NMTTDISPINFO*>(h)->szText, "Check");
        }
        return false;
    };
    // The pointer already rests on this button, so one pixel more makes it a real move.
    platform_test::inject_mouse(WM_MOUSEMOVE, POINT{button_point(tb, 2).x + 1, button_point(tb, 2).y});
    wait_until([&] { return IsWindowVisible(tips) != FALSE; });
    EXPECT_EQ(asked, 102u);
    EXPECT_EQ(ctlimpl::text_of(tips), "Check");

    // Custom draw: the stages the parent asks for.
    notes_.clear();
    std::vector<DWORD> stages;
    answer_ = [&](NMHDR* h, LRESULT& r) {
        if (h->code != NM_CUSTOMDRAW) return false;
        auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(h);
        stages.push_back(cd->dwDrawStage);
        // Nothing but CDDS_PREPAINT is sent unless the reply to it asks for the items and for the
        // end of painting.
        r = cd->dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
        return true;
    };
    InvalidateRect(tb, nullptr, TRUE);
    UpdateWindow(tb);
    std::vector<DWORD> expect{CDDS_PREPAINT};
    // Five for six buttons: the separator has no item stage.
    for (int i = 0; i < 5; ++i)
        expect.push_back(CDDS_ITEMPREPAINT);
    expect.push_back(CDDS_POSTPAINT);
    EXPECT_EQ(stages, expect);
}

// ---- Rebar ----
class RbTest : public CcTest {
protected:
    // Covers the parent's full length along the direction of the bands. The 30 across is only a
    // start, as the rebar sets its own thickness from its bands.
    HWND rebar(DWORD style) {
        RECT rc;
        GetClientRect(parent_, &rc);
        bool vert = style & CCS_VERT;
        return make(REBARCLASSNAME,
                    style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT | RBS_BANDBORDERS |
                        RBS_DBLCLKTOGGLE | CCS_NODIVIDER | CCS_NOPARENTALIGN,
                    60, 0, 0, vert ? 30 : rc.right, vert ? rc.bottom : 30);
    }
    HWND pane(int w, int h) { return child(parent_, 0, 0, w, h, 0); }
    // Appends a band. The least length is half of len; a test that needs another least length has
    // to fill its own record.
    void add(HWND rb, HWND child, int len, int thick, UINT style = RBBS_GRIPPERALWAYS | RBBS_CHILDEDGE,
             UINT id = 0) {
        REBARBANDINFO bi{};
        bi.cbSize = sizeof bi;
        // The child field is named in the mask only if there is a child, so the placeholder band
        // has none.
        bi.fMask = RBBIM_STYLE | RBBIM_SIZE | RBBIM_CHILDSIZE | RBBIM_ID | (child ? RBBIM_CHILD : 0);
        bi.fStyle = style;
        bi.hwndChild = child;
        bi.cx = UINT(len);
        bi.cxMinChild = UINT(len / 2);
        bi.cyMinChild = UINT(thick);
        bi.wID = id;
        SendMessage(rb, RB_INSERTBAND, WPARAM(-1), reinterpret_cast<LPARAM>(&bi));
    }
    // MapWindowPoints takes the rectangle as two points, from the screen to whatever window is the
    // parent now; for a band's child that is the rebar.
    RECT in_parent(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

TEST_F(RbTest, BandsSetTheBarsThicknessAndPlaceTheirChildren) {
    HWND rb = rebar(CCS_TOP);
    add(rb, nullptr, 32, 1, RBBS_CHILDEDGE | RBBS_FIXEDBMP); // the empty host's placeholder
    int empty = int(SendMessage(rb, RB_GETBARHEIGHT, 0, 0));
    // The least thickness 1 plus 4 for the child edge. The same 4 gives 28 for a pane of 24 and 24
    // for one of 20.
    EXPECT_EQ(empty, 5);
    notes_.clear();
    HWND a = pane(120, 24);
    add(rb, a, 150, 24, RBBS_GRIPPERALWAYS | RBBS_CHILDEDGE, 11);
    SendMessage(rb, RB_SHOWBAND, 0, FALSE); // the placeholder hides while real bands exist
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 28);
    EXPECT_FALSE(codes({RBN_HEIGHTCHANGE}).empty());
    RECT ar = in_parent(a);
    EXPECT_EQ(GetParent(a), rb) << "a band's window becomes the rebar's child";
    EXPECT_EQ(ar.left, 10) << "after the gripper";
    // Half of the 4 pixels of edge lies above the child.
    EXPECT_EQ(ar.top, 2);
    RECT wr;
    GetWindowRect(rb, &wr);
    EXPECT_EQ(wr.bottom - wr.top, 28) << "the bar is as thick as its rows";
    // A second band on a row of its own; hiding it gives the row back.
    HWND b = pane(80, 20);
    add(rb, b, 100, 20, RBBS_GRIPPERALWAYS | RBBS_CHILDEDGE | RBBS_BREAK, 12);
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 2);
    // The two rows, 28 and 24, with 2 pixels between them.
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 28 + 2 + 24);
    // The hidden placeholder still counts: it is 0, the first pane 1 and this one 2.
    EXPECT_EQ(SendMessage(rb, RB_IDTOINDEX, 12, 0), 2);
    SendMessage(rb, RB_SHOWBAND, 2, FALSE);
    EXPECT_FALSE(IsWindowVisible(b));
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 28);
    REBARBANDINFO bi{};
    bi.cbSize = sizeof bi;
    // Only the fields named here are filled in.
    bi.fMask = RBBIM_STYLE | RBBIM_ID;
    SendMessage(rb, RB_GETBANDINFO, 2, reinterpret_cast<LPARAM>(&bi));
    EXPECT_TRUE(bi.fStyle & RBBS_HIDDEN);
    EXPECT_EQ(bi.wID, 12u);
    EXPECT_TRUE(SendMessage(rb, RB_DELETEBAND, 2, 0));
    // The placeholder and the first pane remain; hidden bands are counted.
    EXPECT_EQ(SendMessage(rb, RB_GETBANDCOUNT, 0, 0), 2);
}

TEST_F(RbTest, APressOnAGripperOffersTheDragAndTheOwnerCanDriveIt) {
    HWND rb = rebar(CCS_TOP);
    HWND a = pane(100, 22), b = pane(100, 22);
    add(rb, a, 150, 22, RBBS_GRIPPERALWAYS | RBBS_CHILDEDGE, 1);
    add(rb, b, 150, 22, RBBS_GRIPPERALWAYS | RBBS_CHILDEDGE, 2);
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 1);
    // The owner takes the drag, as the frame does for its panes.
    answer_ = [](NMHDR* h, LRESULT& r) {
        if (h->code != RBN_BEGINDRAG) return false;
        EXPECT_EQ(reinterpret_cast<NMREBAR*>(h)->wID, 2u);
        // Any answer but zero tells the rebar not to start its own drag.
        r = 1;
        return true;
    };
    RECT br;
    SendMessage(rb, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&br));
    POINT grip{br.left + 3, (br.top + br.bottom) / 2};
    // grip stays in the rebar's coordinates for RB_BEGINDRAG further down; only this copy is
    // turned into a screen point for the click.
    POINT sg = grip;
    ClientToScreen(rb, &sg);
    platform_test::inject_click(sg);
    platform_test::pump_messages();
    EXPECT_EQ(codes({RBN_BEGINDRAG}).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr) << "the rebar left the drag to its owner";
    notes_.clear();
    int before = int(SendMessage(rb, RB_GETBARHEIGHT, 0, 0));
    SendMessage(rb, RB_BEGINDRAG, 1, MAKELPARAM(WORD(grip.x), WORD(grip.y)));
    // The owner drives the drag with points in the rebar's coordinates.
    SendMessage(rb, RB_DRAGMOVE, 0, MAKELPARAM(WORD(grip.x), WORD(grip.y + 40))); // below the row: a new row
    SendMessage(rb, RB_ENDDRAG, 0, 0);
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 2);
    EXPECT_GT(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), before);
    // The new row changes the height while the drag still goes on, so that note comes before the
    // two sent at its end.
    EXPECT_EQ(codes({RBN_HEIGHTCHANGE, RBN_ENDDRAG, RBN_LAYOUTCHANGED}),
              (std::vector<UINT>{RBN_HEIGHTCHANGE, RBN_ENDDRAG, RBN_LAYOUTCHANGED}));
    // Dragged back up into the first row.
    SendMessage(rb, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&br));
    grip = POINT{br.left + 3, (br.top + br.bottom) / 2};
    SendMessage(rb, RB_BEGINDRAG, 1, MAKELPARAM(WORD(grip.x), WORD(grip.y)));
    // A height of 5 lies within the first row, and 200 further right puts the band beside the
    // other one.
    SendMessage(rb, RB_DRAGMOVE, 0, MAKELPARAM(WORD(grip.x + 200), 5));
    SendMessage(rb, RB_ENDDRAG, 0, 0);
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 1);
}

TEST_F(RbTest, ABandLongerThanTheRowGivesWayToTheNextInsteadOfPushingItDown) {
    HWND rb = rebar(CCS_TOP);
    RECT rc;
    GetClientRect(rb, &rc);
    // Sets the asked and the least length apart, which add cannot do.
    auto band = [&](HWND child, int len, int least, UINT id) {
        REBARBANDINFO bi{};
        bi.cbSize = sizeof bi;
        bi.fMask = RBBIM_STYLE | RBBIM_SIZE | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_CHILD;
        bi.fStyle = RBBS_GRIPPERALWAYS | RBBS_CHILDEDGE;
        bi.hwndChild = child;
        bi.cx = UINT(len);
        bi.cxMinChild = UINT(least);
        bi.cyMinChild = 20;
        bi.wID = id;
        SendMessage(rb, RB_INSERTBAND, WPARAM(-1), reinterpret_cast<LPARAM>(&bi));
    };
    band(pane(100, 20), 4 * rc.right, 100, 1); // asks for far more than the row
    band(pane(60, 20), 60, 60, 2);
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 1) << "both least lengths fit one row";
    RECT ar, br;
    SendMessage(rb, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&ar));
    SendMessage(rb, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&br));
    EXPECT_EQ(ar.top, br.top);
    EXPECT_LE(br.right, rc.right) << "the second band stays in view";
    EXPECT_GE(br.right - br.left, 60);
    // A band whose least length does not fit beside them still goes to a row of its own.
    band(pane(100, 20), 100, rc.right - 20, 3);
    // The least lengths, 100 + 60 + (the bar's width - 20), come to more than the row holds.
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 2);
}

TEST_F(RbTest, AVerticalRebarStacksItsBandsDownwards) {
    HWND rb = rebar(CCS_VERT | CCS_TOP);
    // For a vertical bar the 26 is the thickness and the 120 runs along the bar.
    HWND a = pane(26, 120);
    add(rb, a, 150, 26, RBBS_GRIPPERALWAYS | RBBS_CHILDEDGE, 3);
    RECT wr;
    GetWindowRect(rb, &wr);
    // 26 plus the same 4 pixels of edge as in a horizontal bar.
    EXPECT_EQ(wr.right - wr.left, 30) << "as wide as its column";
    RECT ar = in_parent(a);
    EXPECT_EQ(ar.top, 10) << "the gripper is above the band's window";
    // The places of a horizontal bar with the axes swapped: 10 along the bar for the gripper, 2
    // across for the edge.
    EXPECT_EQ(ar.left, 2);
    EXPECT_EQ(ar.right - ar.left, 26);
}

} // namespace
