// Menus: the classic menu template, item state, the menu bar of a window, the messages of a pick,
// popup menus, the system menu and owner-drawn items.
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <cstring>

#include "platform/tests/winfixture.h"

namespace {

using MSGS = std::vector<UINT>;

// Builds the bytes of a classic menu template.
struct TEMPLATE {
    // A classic template opens with two zero words, its version and its header size, so the first
    // item starts at byte 4. Setting the first byte to 1 makes the version that of the extended
    // form, which a test below uses.
    std::vector<BYTE> b{0, 0, 0, 0};
    // Low byte first, as the template stores its words: the identifier 0x11 goes in as 11 00.
    void word(WORD w) {
        b.push_back(BYTE(w & 0xFF));
        b.push_back(BYTE(w >> 8));
    }
    // Template text is made of 16-bit units. Going through unsigned char keeps a byte above 0x7F
    // from being sign-extended into 0xFFxx. An empty string leaves just the closing zero word.
    void text(const char* s) {
        for (const char* p = s; *p; ++p)
            word(static_cast<unsigned char>(*p));
        word(0);
    }
    // A popup carries no identifier word: MF_POPUP in the flags tells the reader that the text
    // follows at once. The entries written next belong to this popup until one of them carries
    // MF_END.
    void popup(WORD flags, const char* t) {
        word(WORD(MF_POPUP | flags));
        text(t);
    }
    void item(WORD flags, WORD id, const char* t) {
        word(flags);
        word(id);
        text(t);
    }
};

// MF_END marks the last entry of its own level, so the order of the calls is the tree. "one.lyt"
// ends Recent, and Recent, itself the last entry of File, ends File. View is then read at the top
// level again, which gives two entries in the bar and four in File.
TEMPLATE app_menu() {
    TEMPLATE t;
    t.popup(0, "&File");
    t.item(0, 0x11, "&Open...\tCtrl+O");
    t.item(0, 0, ""); // separator
    t.item(MF_GRAYED, 0x12, "&Save");
    t.popup(MF_END, "&Recent");
    t.item(MF_CHECKED | MF_END, 0x1D, "one.lyt");
    t.popup(MF_END, "&View");
    t.item(MF_END, 0x31, "&Mirror");
    return t;
}

TEST(Menu, TemplatesBuildMenusAndDamagedOnesAreRefused) {
    TEMPLATE t = app_menu();
    HMENU m = menu_from_template(t.b.data(), t.b.size());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetMenuItemCount(m), 2);
    HMENU file = GetSubMenu(m, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 0x11u);
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(m, 0x12, MF_BYCOMMAND) & MF_GRAYED) << "found through the submenus";
    EXPECT_TRUE(GetMenuState(m, 0x1D, MF_BYCOMMAND) & MF_CHECKED);
    char text[64];
    GetMenuString(m, 0x11, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuItemID(file, 3), UINT(-1)) << "a popup has no identifier";
    DestroyMenu(m);
    EXPECT_FALSE(IsMenu(m));
    EXPECT_FALSE(IsMenu(file)) << "submenus go with their menu";
    // Cut at every length: never a menu from incomplete bytes, never a crash.
    for (size_t n = 0; n < t.b.size(); ++n)
        EXPECT_EQ(menu_from_template(t.b.data(), n), nullptr) << n;
    // The change is made to a copy, so the refusal comes from the version byte alone; the same
    // bytes with version 0 were accepted above.
    TEMPLATE ext = t;
    ext.b[0] = 1; // the extended form is not the classic template
    EXPECT_EQ(menu_from_template(ext.b.data(), ext.b.size()), nullptr);
    // Popups nested without end are refused rather than followed forever.
    TEMPLATE deep;
    // Each popup opens inside the one before it, so the single item lies a hundred levels down.
    for (int i = 0; i < 100; ++i)
        deep.popup(0, "x");
    deep.item(MF_END, 1, "y");
    EXPECT_EQ(menu_from_template(deep.b.data(), deep.b.size()), nullptr);
}

TEST(Menu, EnablingCheckingAndItemInformation) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 10, "Ten");
    AppendMenu(m, MF_STRING, 11, "Eleven");
    AppendMenu(m, MF_STRING, 12, "Twelve");
    // EnableMenuItem and CheckMenuItem return the state before the call, so each expected value is
    // the one the previous line left behind. An unknown identifier gives -1.
    EXPECT_EQ(EnableMenuItem(m, 11, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(m, 11, MF_ENABLED), BOOL(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(m, 99, MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(m, 10, MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(m, 10, MF_UNCHECKED), DWORD(MF_CHECKED));
    // The mark moves within the range 10 to 12: item 11 gets it and the others in the range lose
    // it.
    CheckMenuRadioItem(m, 10, 12, 11, MF_BYCOMMAND);
    EXPECT_TRUE(GetMenuState(m, 11, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(m, 10, MF_BYCOMMAND) & MF_CHECKED);
    // The item is replaced where it stands: identifier 12 becomes 13, still at position 2.
    ModifyMenu(m, 12, MF_BYCOMMAND | MF_STRING, 13, "Thirteen");
    EXPECT_EQ(GetMenuItemID(m, 2), 13u);
    // The separator goes in front, so "Ten" moves from position 0 to 1, where GetMenuItemInfo
    // looks for it below.
    InsertMenu(m, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    EXPECT_EQ(GetMenuItemCount(m), 4);
    // Owner-drawn items keep their text apart from their data.
    MENUITEMINFO mii{};
    mii.cbSize = sizeof mii;
    // fMask names the members that count. MIIM_STRING is left out here, so the item becomes
    // owner-drawn with new data while its text "Ten" stays.
    mii.fMask = MIIM_FTYPE | MIIM_DATA;
    mii.fType = MFT_OWNERDRAW;
    mii.dwItemData = 0x5150;
    ASSERT_TRUE(SetMenuItemInfo(m, 10, FALSE, &mii));
    char buf[32];
    MENUITEMINFO back{};
    back.cbSize = sizeof back;
    back.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING | MIIM_ID;
    back.dwTypeData = buf;
    // On the way in, cch is the room in the buffer; without it the call would not know how much
    // text it may copy.
    back.cch = sizeof buf;
    ASSERT_TRUE(GetMenuItemInfo(m, 1, TRUE, &back));
    EXPECT_EQ(back.wID, 10u);
    EXPECT_TRUE(back.fType & MFT_OWNERDRAW);
    EXPECT_EQ(back.dwItemData, 0x5150u);
    EXPECT_STREQ(buf, "Ten");
    MENUITEMINFO ins{};
    ins.cbSize = sizeof ins;
    ins.fMask = MIIM_ID | MIIM_STRING;
    ins.wID = 20;
    // dwTypeData points to non-const characters, so a string literal will not do.
    char twenty[] = "Twenty";
    ins.dwTypeData = twenty;
    // Position 1 is taken from "Ten", which moves to 2 and comes back to 1 once item 20 is
    // deleted.
    ASSERT_TRUE(InsertMenuItem(m, 1, TRUE, &ins));
    EXPECT_EQ(GetMenuItemID(m, 1), 20u);
    EXPECT_TRUE(DeleteMenu(m, 20, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemID(m, 1), 10u);
    DestroyMenu(m);
}

TEST_F(WinTest, AMenuBarTakesItsHeightAndAPickSendsTheWin32Sequence) {
    TEMPLATE t = app_menu();
    HMENU m = menu_from_template(t.b.data(), t.b.size());
    HWND w = top(100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT before, after;
    GetClientRect(w, &before);
    ASSERT_TRUE(SetMenu(w, m));
    GetClientRect(w, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(GetMenu(w), m);
    RECORDER::log().clear();
    // The program greys an item as the popup opens; the pick then finds it grey.
    RECORDER::hook() = [](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT&) {
        // wParam of WM_INITMENUPOPUP is the handle of the popup about to open. The item is greyed
        // after the pick has begun, so a pick that looked at the state just once at the start
        // would wrongly succeed.
        if (msg == WM_INITMENUPOPUP) EnableMenuItem(reinterpret_cast<HMENU>(wp), 0x11, MF_GRAYED);
        return false;
    };
    EXPECT_FALSE(platform_test::pick_menu_item(w, 0x11));
    // Left in place, the hook would grey the item again whenever File opens.
    RECORDER::hook() = nullptr;
    EnableMenuItem(m, 0x11, MF_ENABLED);
    RECORDER::log().clear();
    EXPECT_TRUE(platform_test::pick_menu_item(w, 0x1D));
    // The command may still wait in the queue after the pick returns, so the queue is emptied
    // before the log is read.
    platform_test::pump_messages();
    // Item 0x1D lies in Recent inside File, so two popups open and WM_INITMENUPOPUP comes twice.
    // WM_COMMAND follows WM_EXITMENULOOP: the program acts on the command once the menu is closed.
    EXPECT_EQ(RECORDER::of(w, {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT,
                               WM_EXITMENULOOP, WM_COMMAND}),
              (MSGS{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_INITMENUPOPUP, WM_MENUSELECT,
                    WM_MENUSELECT, WM_EXITMENULOOP, WM_COMMAND}));
    EXPECT_EQ(LOWORD(RECORDER::last(w, WM_COMMAND)->wp), 0x1D);
    EXPECT_EQ(HIWORD(uintptr_t(RECORDER::last(w, WM_MENUSELECT)->wp)), 0xFFFF)
        << "the last one closes the menu";
    // The Qt bar follows the menu object.
    platform_test::pump_messages();
    QImage shot = platform_test::grab_window(w);
    EXPECT_FALSE(shot.isNull());
}

TEST_F(WinTest, PopupMenusAnswerWithTheChosenCommand) {
    HWND w = top();
    HMENU pop = CreatePopupMenu();
    AppendMenu(pop, MF_STRING, 5, "Five");
    AppendMenu(pop, MF_STRING | MF_GRAYED, 6, "Six");
    // The function stands in for the user: it returns the identifier of the item to choose.
    platform_test::set_menu_answer([](HMENU) { return 5u; });
    // With TPM_RETURNCMD the choice is the return value and no WM_COMMAND is sent. With flags 0,
    // as below, the return value just tells success and the choice arrives as a message.
    EXPECT_EQ(TrackPopupMenu(pop, TPM_RETURNCMD | TPM_NONOTIFY, 10, 10, 0, w, nullptr), 5);
    EXPECT_TRUE(RECORDER::of(w, {WM_COMMAND}).empty());
    RECORDER::log().clear();
    EXPECT_TRUE(TrackPopupMenu(pop, 0, 10, 10, 0, w, nullptr));
    platform_test::pump_messages();
    EXPECT_EQ(RECORDER::of(w, {WM_INITMENUPOPUP, WM_COMMAND}), (MSGS{WM_INITMENUPOPUP, WM_COMMAND}));
    platform_test::set_menu_answer([](HMENU) { return 6u; });
    EXPECT_EQ(TrackPopupMenu(pop, TPM_RETURNCMD, 10, 10, 0, w, nullptr), 0) << "a grey item cannot be chosen";
    DestroyMenu(pop);
}

TEST_F(WinTest, APopupMenuRunsTheProgramsOwnMessageLoopWhileItIsOpen) {
    HWND w = top();
    HMENU pop = CreatePopupMenu();
    AppendMenu(pop, MF_STRING, 5, "Five");
    // With no answer set, the menu stays open and waits, which this test needs.
    platform_test::set_menu_answer({});
    RECORDER::log().clear();
    // Posted before the menu opens: delivered while it is open, before the menu closes again.
    PostMessage(w, WM_USER + 5, 0, 0);
    // A zero timer fires once an event loop runs. The next loop is the one inside TrackPopupMenu,
    // so EndMenu finds the menu open.
    QTimer::singleShot(0, [] { EndMenu(); });
    EXPECT_EQ(TrackPopupMenu(pop, TPM_RETURNCMD, 10, 10, 0, w, nullptr), 0) << "closed without a choice";
    // No pump_messages call follows TrackPopupMenu, so the message must have been delivered while
    // that call was running.
    EXPECT_EQ(RECORDER::of(w, {WM_USER + 5}), (MSGS{WM_USER + 5}));
    DestroyMenu(pop);
}

TEST_F(WinTest, TheSystemMenuTakesExtraItemsAndAltSpaceOpensIt) {
    HWND w = top(100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HMENU sys = GetSystemMenu(w, FALSE);
    ASSERT_NE(sys, nullptr);
    EXPECT_NE(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND), UINT(-1));
    AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
    // WM_SYSCOMMAND keeps the low four bits of its command for the system. They are zero in
    // 0xF800, so the identifier can be compared as it stands further down.
    AppendMenu(sys, MF_STRING, 0xF800, "&Save Window Position");
    EXPECT_EQ(GetSystemMenu(w, FALSE), sys);
    // The answer is given for the system menu alone; another menu opening here would get 0 and no
    // 0xF800 command would be logged.
    platform_test::set_menu_answer([sys](HMENU m) { return m == sys ? 0xF800u : 0u; });
    SetFocus(w);
    // Alt has to be down while the space is struck, so its release comes last.
    platform_test::inject_key(VK_MENU, true);
    platform_test::inject_keystroke(VK_SPACE, false, " ");
    platform_test::inject_key(VK_MENU, false);
    platform_test::pump_messages();
    const LOGGED* sc = nullptr;
    for (const LOGGED& e : RECORDER::log())
        if (e.hwnd == w && e.msg == WM_SYSCOMMAND && e.wp == 0xF800) sc = &e;
    EXPECT_NE(sc, nullptr);
    // TRUE puts the standard system menu back, dropping the added items, and returns null in place
    // of a handle.
    EXPECT_EQ(GetSystemMenu(w, TRUE), nullptr);
}

TEST_F(WinTest, OwnerDrawnItemsAreMeasuredAndPaintedByTheirOwner) {
    HWND w = top();
    HMENU pop = CreatePopupMenu();
    AppendMenu(pop, MF_STRING, 1, "Plain");
    // With MF_OWNERDRAW the last argument is a value for the owner, not text; it comes back as
    // itemData when the item is drawn.
    AppendMenu(pop, MF_OWNERDRAW, 2, reinterpret_cast<LPCSTR>(uintptr_t(0xABC)));
    ULONG_PTR drawnData = 0;
    RECORDER::hook() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT& r) {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
            // The size is the owner's reply, written into the structure that lParam points to. The
            // returned TRUE says that the message was handled.
            mis->itemWidth = 120;
            mis->itemHeight = 30;
            r = TRUE;
            return true;
        }
        if (m == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            drawnData = dis->itemData;
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dis->hDC, &dis->rcItem, red);
            DeleteObject(red);
            r = TRUE;
            return true;
        }
        return false;
    };
    // A popup shown on the display: its owner-drawn item comes out red.
    QMenu* qm = nullptr;
    platform_test::set_menu_answer(nullptr);
    // The timer fires inside TrackPopupMenu, which does not return until the popup closes, so the
    // locals captured by reference are still alive.
    QTimer::singleShot(50, [&] {
        qm = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!qm) return;
        // grab renders the popup into an image, items included, so it needs no picture of the real
        // screen.
        QImage img = qm->grab().toImage();
        bool red = false;
        // The mask drops the alpha byte: an opaque red pixel 0xFFFF0000 becomes 0xFF0000. Both
        // loops stop at the first hit.
        for (int y = 0; y < img.height() && !red; ++y)
            for (int x = 0; x < img.width() && !red; ++x)
                red = (img.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        EXPECT_TRUE(red);
        // Closing the popup ends TrackPopupMenu without a choice; otherwise the test would wait
        // there.
        qm->close();
    });
    TrackPopupMenu(pop, TPM_RETURNCMD, 10, 10, 0, w, nullptr);
    // The pointer is compared and not followed, as the popup may be gone by now.
    ASSERT_NE(qm, nullptr) << "the popup was shown";
    EXPECT_FALSE(RECORDER::of(w, {WM_MEASUREITEM}).empty());
    EXPECT_FALSE(RECORDER::of(w, {WM_DRAWITEM}).empty());
    EXPECT_EQ(drawnData, 0xABCu);
    DestroyMenu(pop);
}

} // namespace
