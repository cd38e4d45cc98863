// Dropped files, the notification-area icon, cursors and icons, the pointer position and its
// confinement.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QWidget>
#include <cstring>

#include "platform/tests/winfixture.h"

namespace {

// The same drop travels two ways: first through the test helper, then as Qt drag events sent to
// the widget under the child. Both must end as a WM_DROPFILES logged for the frame, although the
// drop lands on its child.
TEST_F(WinTest, DroppedFilesArriveAsWmDropFilesAtTheAcceptingWindow) {
    HWND frame = top(100, 100, 200, 200);
    HWND view = child(frame, 10, 10, 100, 100);
    DragAcceptFiles(frame, TRUE);
    EXPECT_TRUE(GetWindowLong(frame, GWL_EXSTYLE) & LONG(WS_EX_ACCEPTFILES));
    // The point is in the child's client coordinates; the child sits at 10,10 in the frame, which
    // is why the point read back below is shifted.
    ASSERT_TRUE(platform_test::drop_files(view, {"/tmp/a.LYT", "/tmp/b.lyt"}, POINT{5, 6}));
    platform_test::pump_messages();
    const LOGGED* d = RECORDER::last(frame, WM_DROPFILES);
    ASSERT_NE(d, nullptr) << "the child does not take files, its parent does";
    auto drop = reinterpret_cast<HDROP>(d->wp);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    char name[MAX_PATH];
    // The answer counts characters without the terminator: "/tmp/a.LYT" has 10, and its capitals
    // must survive.
    EXPECT_EQ(DragQueryFile(drop, 0, name, sizeof name), 10u);
    EXPECT_STREQ(name, "/tmp/a.LYT");
    EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), 10u) << "length without a buffer";
    POINT p;
    ASSERT_TRUE(DragQueryPoint(drop, &p));
    // The drop at x 5 in the child plus the child's offset of 10 gives 15 in the frame.
    EXPECT_EQ(p.x, 15) << "in the accepting window's client coordinates";
    // The receiver of WM_DROPFILES owns the handle and must release it; a query after that finds
    // no files.
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    DragAcceptFiles(frame, FALSE);
    // The view was never registered and the frame has just withdrawn, so no window on the way up
    // takes the drop.
    EXPECT_FALSE(platform_test::drop_files(view, {"/tmp/c"}, POINT{0, 0}));

    // The display's drop goes the same way.
    DragAcceptFiles(frame, TRUE);
    // Without clearing, last() could find the first drop's entry and the second half would pass
    // with nothing delivered.
    RECORDER::log().clear();
    POINT s{20, 20};
    ClientToScreen(view, &s);
    QWidget* target = QApplication::widgetAt(QPoint(s.x, s.y));
    ASSERT_NE(target, nullptr);
    // Both events keep just a pointer to the mime data, so it has to outlive them.
    QMimeData md;
    md.setUrls({QUrl::fromLocalFile("/tmp/dropped.LYT")});
    QPointF local = target->mapFromGlobal(QPointF(s.x, s.y));
    // A real drag enters the widget before it drops, and the two events keep that order.
    QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop2(local, Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop2);
    platform_test::pump_messages();
    d = RECORDER::last(frame, WM_DROPFILES);
    ASSERT_NE(d, nullptr);
    DragQueryFile(reinterpret_cast<HDROP>(d->wp), 0, name, sizeof name);
    EXPECT_STREQ(name, "/tmp/dropped.LYT");
    DragFinish(reinterpret_cast<HDROP>(d->wp));
}

// An icon is identified by its window and id together. The test takes one such pair through add,
// click and delete, and then checks that the pair is unknown.
TEST_F(WinTest, TrayIconsAreRecordedAndTheirClicksPosted) {
    HWND w = top();
    NOTIFYICONDATA nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = w;
    nid.uID = 1;
    nid.uFlags = NIF_MESSAGE | NIF_TIP | NIF_ICON;
    // Clicks on the icon come back to the window under this message number, which the log is
    // searched for below.
    nid.uCallbackMessage = 0x50E;
    std::strcpy(nid.szTip, "QUOR");
    if (!platform_is_headless() && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // A desktop without a notification area: the icon is refused, so nobody hides a window
        // the user could not bring back.
        EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &nid));
        return;
    }
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &nid));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &nid)) << "once per window and id";
    auto icons = platform_test::tray_icons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].tip, "QUOR");
    ASSERT_TRUE(platform_test::click_tray_icon(w, 1));
    platform_test::pump_messages();
    const LOGGED* c = RECORDER::last(w, 0x50E);
    ASSERT_NE(c, nullptr);
    // The callback carries the mouse message itself in lParam.
    EXPECT_EQ(c->lp, LPARAM(WM_LBUTTONDOWN));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &nid));
    EXPECT_TRUE(platform_test::tray_icons().empty());
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &nid));
}

// A cursor resource as the resource compiler stores it: hot spot, then a DIB with its masks.
std::vector<BYTE> cursor_resource(int hx, int hy) {
    std::vector<BYTE> r;
    // Words are stored low byte first, so a hot spot of 3 becomes the bytes 3, 0.
    auto w16 = [&](int v) { r.push_back(BYTE(v)), r.push_back(BYTE(v >> 8)); };
    w16(hx);
    w16(hy);
    // The height of 64 is twice the 32 rows of the image, because it counts the colour part and
    // the AND mask stacked on each other.
    BITMAPINFOHEADER h{40, 32, 64, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    const BYTE* hb = reinterpret_cast<const BYTE*>(&h);
    r.insert(r.end(), hb, hb + 40);
    const BYTE pal[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    r.insert(r.end(), pal, pal + 8);
    // A row of 32 pixels at one bit takes 4 bytes, already a multiple of four, so each part is 128
    // bytes. The whole resource is 4 + 40 + 8 + 128 + 128 = 308 bytes.
    r.insert(r.end(), 32 * 4, 0);    // colour part: black
    r.insert(r.end(), 32 * 4, 0xFF); // AND mask: all transparent
    return r;
}

TEST_F(WinTest, CursorsFromTheSystemFromPlanesAndFromResources) {
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow) << "shared";
    EXPECT_NE(LoadCursor(nullptr, IDC_SIZEWE), arrow);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(12345)), nullptr);
    EXPECT_EQ(LoadCursor(reinterpret_cast<HINSTANCE>(0x1), "NULLCURSOR"), nullptr)
        << "a missing cursor is none";
    // SetCursor answers the cursor it replaces; that one is kept and put back so the test leaves
    // the pointer as it found it.
    HCURSOR old = SetCursor(arrow);
    EXPECT_EQ(SetCursor(LoadCursor(nullptr, IDC_WAIT)), arrow);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    SetCursor(old);

    std::vector<BYTE> res = cursor_resource(3, 4);
    // FALSE asks for a cursor rather than an icon, so the first four bytes are read as the hot
    // spot and not as part of the header.
    HCURSOR c = CreateIconFromResourceEx(res.data(), DWORD(res.size()), FALSE, 0x00030000, 32, 32, 0);
    ASSERT_NE(c, nullptr);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(c, &ii));
    EXPECT_EQ(ii.xHotspot, 3u);
    EXPECT_EQ(ii.yHotspot, 4u);
    // GetIconInfo hands out new bitmaps that belong to the caller, separate from the cursor.
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    EXPECT_TRUE(DestroyCursor(c));
    // The lengths cut the resource at nothing, inside the hot spot, inside the header and one byte
    // before the end of the mask. Each must be refused rather than read past the given length.
    for (size_t n : {size_t(0), size_t(3), size_t(30), res.size() - 1})
        EXPECT_EQ(CreateIconFromResourceEx(res.data(), DWORD(n), FALSE, 0x00030000, 32, 32, 0), nullptr) << n;
    // The directory picks the image nearest the size asked for.
    std::vector<BYTE> dir = {0, 0, 2, 0, 2, 0};
    // A cursor directory entry is 14 bytes and gives the height doubled, as the image header does,
    // so a 16-pixel cursor is entered as 32.
    auto entry = [&](int w, int h, int id) {
        const BYTE e[14] = {BYTE(w), 0, BYTE(h * 2), 0, 1, 0, 1, 0, 0, 1, 0, 0, BYTE(id), 0};
        dir.insert(dir.end(), e, e + 14);
    };
    entry(16, 16, 7);
    entry(32, 32, 9);
    // The answer is the identifier of the entry, not its position: the exact 32 by 32 match is the
    // second entry, with identifier 9.
    EXPECT_EQ(LookupIconIdFromDirectoryEx(dir.data(), FALSE, 32, 32, 0), 9);
    EXPECT_EQ(LookupIconIdFromDirectoryEx(dir.data(), TRUE, 32, 32, 0), 0) << "not an icon directory";

    const WORD andPlane[32] = {}, xorPlane[32] = {};
    HCURSOR planes = CreateCursor(nullptr, 1, 1, 16, 16, andPlane, xorPlane);
    EXPECT_NE(planes, nullptr);
    DestroyCursor(planes);
    EXPECT_NE(LoadIcon(nullptr, IDI_WARNING), nullptr);
}

TEST_F(WinTest, ThePointerPositionAndItsConfinement) {
    HWND w = top(100, 100, 200, 200);
    SetActiveWindow(w);
    // Activating the window may log messages of its own; after clearing, a mouse move found below
    // comes from SetCursorPos.
    RECORDER::log().clear();
    ASSERT_TRUE(SetCursorPos(150, 160));
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 150);
    EXPECT_EQ(p.y, 160);
    platform_test::pump_messages();
    const LOGGED* mv = RECORDER::last(w, WM_MOUSEMOVE);
    ASSERT_NE(mv, nullptr) << "moving the pointer is a mouse move";
    // The message holds client coordinates: screen x 150 less the window's left edge at 100 is 50.
    EXPECT_EQ(GET_X_LPARAM(mv->lp), 50);
    RECT clip{110, 110, 200, 200};
    ASSERT_TRUE(ClipCursor(&clip));
    // Both coordinates lie outside the rectangle and are pulled to its nearest inner pixel: 400
    // becomes 200 - 1 = 199, and 50 becomes the top edge, 110.
    SetCursorPos(400, 50);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 199) << "right and bottom are outside the confinement";
    EXPECT_EQ(p.y, 110);
    RECT got;
    GetClipCursor(&got);
    EXPECT_EQ(got.left, 110);
    // The confinement belongs to the whole session and not to a window, so it must be lifted
    // before the pointer can reach 400 again.
    ClipCursor(nullptr);
    SetCursorPos(400, 50);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 400);
    GetClipCursor(&got);
    // With no confinement the rectangle is the whole virtual screen, here expected to begin at x 0
    // so that its right edge equals its width.
    EXPECT_EQ(got.right, GetSystemMetrics(SM_CXVIRTUALSCREEN));
}

} // namespace
