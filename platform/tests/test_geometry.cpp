// Geometry, deferred positioning, hit testing, the non-client area, drawing outside painting, scrolling,
// minimising, and grabbing a window as an image.
#include <QDir>

#include "platform/tests/winfixture.h"

namespace {

using MSGS = std::vector<UINT>;

// Each call grabs the window afresh, so it sees whatever was drawn up to that moment. The mask
// drops alpha and leaves 0xRRGGBB, whereas a COLORREF keeps red in the low byte: RGB(255, 0, 0)
// reads back here as 0xFF0000.
QRgb pixel_at(HWND w, int x, int y) {
    QImage img = platform_test::grab_window(w);
    return img.pixel(x, y) & 0xFFFFFF;
}

TEST_F(WinTest, SetWindowPosNotifiesAndDeferredMovesWaitForTheBatch) {
    HWND p = top(50, 50, 300, 200);
    HWND a = child(p, 0, 0, 10, 10);
    HWND b = child(p, 20, 0, 10, 10);
    // Creating the windows logs messages too; clearing leaves those of the one SetWindowPos call.
    RECORDER::log().clear();
    SetWindowPos(a, nullptr, 5, 6, 70, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(RECORDER::of(a, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (MSGS{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    EXPECT_EQ(LOWORD(uintptr_t(RECORDER::last(a, WM_SIZE)->lp)), 70);
    RECT r;
    GetWindowRect(a, &r);
    // The child's position is relative to the parent's client area, GetWindowRect answers in
    // screen coordinates: 50 + 5 = 55 and 50 + 6 = 56.
    EXPECT_EQ(r.left, 55);
    EXPECT_EQ(r.top, 56);

    HDWP dwp = BeginDeferWindowPos(2);
    // DeferWindowPos may hand back a different handle, so the result is stored each time. The
    // flags make it ignore the zeros: a keeps its size, b below keeps its place.
    dwp = DeferWindowPos(dwp, a, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dwp = DeferWindowPos(dwp, b, nullptr, 0, 0, 33, 44, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(b, &r);
    EXPECT_EQ(r.right, 10) << "nothing moves while the batch is open";
    EXPECT_TRUE(EndDeferWindowPos(dwp));
    GetClientRect(b, &r);
    EXPECT_EQ(r.right, 33);
    GetWindowRect(a, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_FALSE(EndDeferWindowPos(dwp)) << "a batch ends once";
}

TEST_F(WinTest, WindowFromPointSkipsHiddenWindowsAndAnswersForDisabledChildren) {
    HWND p = top(100, 100, 200, 200);
    HWND a = child(p, 10, 10, 50, 50);
    // Without WS_VISIBLE the child starts hidden; on the screen it would cover 200..250 by
    // 110..160, which is where the 205,115 probe lands.
    HWND hidden = child(p, 100, 10, 50, 50, 0, WS_CHILD);
    HWND off = child(p, 10, 100, 50, 50);
    EnableWindow(off, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{115, 115}), a);
    EXPECT_EQ(WindowFromPoint(POINT{205, 115}), p);
    EXPECT_EQ(WindowFromPoint(POINT{115, 205}), p);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);
    // This form takes client coordinates of the parent, so 105,15 is the same spot as 205,115 on
    // the screen.
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{105, 15}), hidden) << "the plain form does not skip";
    EXPECT_EQ(ChildWindowFromPointEx(p, POINT{105, 15}, CWP_SKIPINVISIBLE), p);
    POINT q{0, 0};
    // Maps a's origin into off's coordinates: a starts at 110,110 and off at 110,200 on the
    // screen, giving 0 and 110 - 200 = -90.
    MapWindowPoints(a, off, &q, 1);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, -90);
}

TEST_F(WinTest, TheNonClientAreaOfABorderedChild) {
    HWND p = top(100, 100, 200, 200);
    HWND c = child(p, 10, 10, 60, 40, 0, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, WS_EX_CLIENTEDGE);
    RECT cr, wr;
    GetClientRect(c, &cr);
    GetWindowRect(c, &wr);
    // The border takes 1 pixel and the client edge 2 on each side, so 6 are lost per dimension.
    EXPECT_EQ(cr.right, 60 - 6);
    EXPECT_EQ(cr.bottom, 40 - 6);
    RECT adj{0, 0, 54, 34};
    AdjustWindowRectEx(&adj, WS_CHILD | WS_BORDER, FALSE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(adj.right - adj.left, 60);
    // WM_NCHITTEST carries screen coordinates. One pixel in still lies in the 3 pixel frame, ten
    // pixels in is past it.
    EXPECT_EQ(SendMessage(c, WM_NCHITTEST, 0, MAKELPARAM(WORD(wr.left + 1), WORD(wr.top + 1))), HTBORDER);
    EXPECT_EQ(SendMessage(c, WM_NCHITTEST, 0, MAKELPARAM(WORD(wr.left + 10), WORD(wr.top + 10))), HTCLIENT);
    platform_test::pump_messages();
    EXPECT_FALSE(RECORDER::of(c, {WM_NCPAINT}).empty());
    // The default frame is painted into the window's own pixels; GetWindowDC draws there too.
    EXPECT_EQ(pixel_at(c, 0, 0), 0u) << "black window frame";
    // The origin of a window DC is the window's corner, not the client area's, so the 60 by 40
    // fill covers the frame as well.
    HDC dc = GetWindowDC(c);
    RECT full{0, 0, 60, 40};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &full, red);
    ReleaseDC(c, dc);
    DeleteObject(red);
    EXPECT_EQ(pixel_at(c, 0, 0), 0xFF0000u);
}

TEST_F(WinTest, GetDCDrawsOutsidePaintingAndTheGrabShowsIt) {
    HWND w = top(100, 100, 120, 80);
    HWND c = child(w, 60, 0, 60, 80);
    // Takes the painting due from creation first, so that it cannot run over what is drawn below.
    platform_test::pump_messages();
    HDC dc = GetDC(w);
    RECT r{0, 0, 120, 80};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &r, blue);
    ReleaseDC(w, dc);
    HDC cdc = GetDC(c);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // The rectangle is wider than the child, but its DC starts at the child's corner and clips to
    // it, so only x from 60 on turns green.
    FillRect(cdc, &r, green);
    ReleaseDC(c, cdc);
    DeleteObject(blue);
    DeleteObject(green);
    EXPECT_EQ(pixel_at(w, 10, 10), 0x0000FFu);
    EXPECT_EQ(pixel_at(w, 70, 10), 0x00FF00u) << "children show over their parent";
    std::string file = std::string(QUOR_ARTIFACTS_DIR) + "/platform_grab.png";
    EXPECT_TRUE(platform_test::save_window_image(w, file));
    QImage back(QString::fromStdString(file));
    EXPECT_EQ(back.size(), QSize(120, 80));
}

TEST_F(WinTest, ScrollWindowMovesPixelsAndInvalidatesWhatItUncovers) {
    HWND w = top(100, 100, 100, 100);
    platform_test::pump_messages();
    HDC dc = GetDC(w);
    RECT all{0, 0, 100, 100}, mark{0, 0, 10, 10};
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(dc, &all, white);
    FillRect(dc, &mark, black);
    ReleaseDC(w, dc);
    HWND c = child(w, 50, 50, 10, 10);
    // Empties the pending updates, so the update rectangle read below stems from the scroll.
    platform_test::pump_messages();
    // With no rectangle given the whole client area scrolls and the children go along. The mark at
    // 0..10 lands on 20..30 by 30..40, with 25,35 in its middle.
    ScrollWindow(w, 20, 30, nullptr, nullptr);
    EXPECT_EQ(pixel_at(w, 25, 35), 0u) << "the mark moved";
    RECT upd;
    EXPECT_TRUE(GetUpdateRect(w, &upd, FALSE));
    EXPECT_EQ(upd.left, 0);
    EXPECT_EQ(upd.top, 0);
    RECT cr;
    GetWindowRect(c, &cr);
    // 100 for the parent, 50 for the child's old place and 20 for the scroll.
    EXPECT_EQ(cr.left, 100 + 70) << "children move with the contents";
}

TEST_F(WinTest, MinimisingDeactivatesWithTheMinimisedFlag) {
    HWND w = top(100, 100, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetActiveWindow(w);
    RECORDER::log().clear();
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    const LOGGED* a = RECORDER::last(w, WM_ACTIVATE);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(LOWORD(a->wp), WA_INACTIVE);
    // The high word of wParam tells that the window is minimised while it loses activation.
    EXPECT_NE(HIWORD(a->wp), 0);
    EXPECT_EQ(RECORDER::last(w, WM_SIZE)->wp, SIZE_MINIMIZED);
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 100);
    WINDOWPLACEMENT wp{};
    EXPECT_TRUE(GetWindowPlacement(w, &wp));
    // The structure goes in zeroed and the call fills in its length: three UINTs, two POINTs and a
    // RECT, 12 + 16 + 16 = 44.
    EXPECT_EQ(wp.length, 44u);
    EXPECT_EQ(wp.showCmd, UINT(SW_SHOWNORMAL));
}

TEST_F(WinTest, AnimateWindowShowsAndHidesAndFlashWindowAlternates) {
    HWND w = top(100, 100, 100, 100, WS_POPUP);
    EXPECT_TRUE(AnimateWindow(w, 200, AW_BLEND | AW_ACTIVATE));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_TRUE(AnimateWindow(w, 200, AW_BLEND | AW_HIDE));
    EXPECT_FALSE(IsWindowVisible(w));
    int before = platform_test::flash_count(w);
    // FlashWindow returns the state before the call, so the first call answers FALSE and the
    // second, seeing the first one's flash, TRUE.
    EXPECT_FALSE(FlashWindow(w, TRUE));
    EXPECT_TRUE(FlashWindow(w, TRUE));
    EXPECT_EQ(platform_test::flash_count(w), before + 2);
}

} // namespace
