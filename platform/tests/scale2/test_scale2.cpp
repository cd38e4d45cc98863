// Windows on a screen of device pixel ratio 2: the backing image has two image pixels a side for
// every device pixel, so text and shapes are drawn at the screen's resolution, edges land on whole
// device pixels, and the operations GDI defines pixel by pixel (thin lines, set pixels, raster
// operations of blits, scrolling) act on whole device pixels. Pictures go under artifacts/platform/.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/msgbox.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/winuser.h"

namespace {

std::function<void(HDC)>& painter() {
    static std::function<void(HDC)> p;
    return p;
}

LRESULT paint_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (painter()) painter()(hdc);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

std::string artifact(const char* name) {
    std::string dir = std::string(QUOR_ARTIFACTS_DIR) + "/platform";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

constexpr int W = 240, H = 160; // the window's client size in device pixels
constexpr QRgb WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;

class Scale2 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = paint_proc;
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = "QuorScale2";
            registered = RegisterClass(&wc) != 0;
        }
        painter() = nullptr;
        wnd_ = CreateWindowEx(0, "QuorScale2", "", WS_POPUP | WS_VISIBLE, 40, 40, W, H, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_NE(wnd_, nullptr);
        platform_test::pump_messages();
    }
    void TearDown() override {
        painter() = nullptr;
        DestroyWindow(wnd_);
        platform_test::pump_messages();
    }
    // The window as the screen shows it, repainted first.
    QImage shown() {
        platform_test::pump_messages();
        return platform_test::grab_window(wnd_).convertToFormat(QImage::Format_RGB32);
    }
    void repaint(std::function<void(HDC)> p) {
        painter() = std::move(p);
        InvalidateRect(wnd_, nullptr, TRUE);
        UpdateWindow(wnd_);
    }
    // True when every image pixel of device pixel (x, y) has the colour.
    static bool device_pixel_is(const QImage& img, int x, int y, QRgb c) {
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (img.pixel(2 * x + dx, 2 * y + dy) != c) return false;
        return true;
    }
    // The device pixels of an area whose image pixels are not all one colour: detail finer than a
    // device pixel, which a picture drawn at one pixel per device pixel and scaled up never has.
    static int mixed_blocks(const QImage& img, QRect area) {
        area &= QRect(0, 0, img.width() / 2, img.height() / 2);
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += !device_pixel_is(img, x, y, img.pixel(2 * x, 2 * y));
        return n;
    }
    HWND wnd_ = nullptr;
};

} // namespace

// Text and curves carry detail finer than a device pixel (a picture at half size scaled up has none),
// while a filled rectangle's edges fall exactly on device pixel boundaries, unblurred.
TEST_F(Scale2, DrawingIsAtTheScreensResolutionWithSharpEdges) {
    repaint([](HDC hdc) {
        HFONT f = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(hdc, f);
        SetBkMode(hdc, TRANSPARENT);
        TextOut(hdc, 10, 10, "QUOR 0123 sharp", 15);
        SelectObject(hdc, old);
        DeleteObject(f);
        HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 160));
        old = SelectObject(hdc, pen);
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
        Ellipse(hdc, 150, 50, 230, 130);
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, old);
        DeleteObject(pen);
        RECT box{20, 60, 60, 100};
        HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
        FillRect(hdc, &box, red);
        DeleteObject(red);
    });
    QImage img = shown();
    img.save(QString::fromStdString(artifact("scale2_drawing.png")));
    ASSERT_EQ(img.size(), QSize(2 * W, 2 * H));
    EXPECT_GT(mixed_blocks(img, QRect(10, 10, 140, 25)), 20)
        << "the text is drawn at the screen's resolution";
    EXPECT_GT(mixed_blocks(img, QRect(150, 50, 80, 80)), 20) << "so is the ellipse";
    const QRgb red = qRgb(200, 0, 0);
    for (int y = 60; y < 100; ++y) {
        EXPECT_TRUE(device_pixel_is(img, 19, y, WHITE) && device_pixel_is(img, 20, y, red) &&
                    device_pixel_is(img, 59, y, red) && device_pixel_is(img, 60, y, WHITE))
            << "row " << y;
    }
    for (int x = 20; x < 60; ++x)
        EXPECT_TRUE(device_pixel_is(img, x, 59, WHITE) && device_pixel_is(img, x, 60, red) &&
                    device_pixel_is(img, x, 99, red) && device_pixel_is(img, x, 100, WHITE))
            << "column " << x;
}

// A set pixel and a thin line cover whole device pixels and read back as set; an exclusive-or
// drawing (a rubber band, a focus frame) drawn twice leaves the window exactly as it was, text and
// all, at the screen's resolution.
TEST_F(Scale2, PixelOperationsCoverWholeDevicePixelsAndUndoExactly) {
    repaint([](HDC hdc) {
        SetBkMode(hdc, TRANSPARENT);
        TextOut(hdc, 10, 10, "Rubber band over text", 21);
    });
    const QImage before = shown();
    HDC hdc = GetDC(wnd_);
    EXPECT_EQ(SetPixel(hdc, 5, 50, RGB(0, 128, 0)), RGB(0, 128, 0));
    EXPECT_EQ(GetPixel(hdc, 5, 50), RGB(0, 128, 0));
    EXPECT_EQ(GetPixel(hdc, 6, 50), RGB(255, 255, 255));
    MoveToEx(hdc, 10, 60, nullptr);
    LineTo(hdc, 40, 60); // device pixels 10 .. 39 of row 60
    QImage img = shown();
    EXPECT_TRUE(device_pixel_is(img, 5, 50, qRgb(0, 128, 0)));
    EXPECT_TRUE(device_pixel_is(img, 6, 50, WHITE));
    for (int x = 10; x < 40; ++x)
        EXPECT_TRUE(device_pixel_is(img, x, 60, BLACK)) << x;
    EXPECT_TRUE(device_pixel_is(img, 40, 60, WHITE)) << "the last pixel is left out";
    EXPECT_TRUE(device_pixel_is(img, 20, 59, WHITE) && device_pixel_is(img, 20, 61, WHITE))
        << "a thin line is one device pixel thick";
    SetPixel(hdc, 5, 50, RGB(255, 255, 255));
    RECT white{10, 60, 40, 61};
    FillRect(hdc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_EQ(shown(), before);

    // Twice in exclusive or: an inverting diagonal, a dotted focus frame and an inverted box.
    for (int pass = 0; pass < 2; ++pass) {
        SetROP2(hdc, R2_NOT);
        MoveToEx(hdc, 0, 0, nullptr);
        LineTo(hdc, 200, 37);
        SetROP2(hdc, R2_COPYPEN);
        RECT focus{8, 8, 120, 30};
        DrawFocusRect(hdc, &focus);
        RECT inv{12, 12, 60, 24};
        InvertRect(hdc, &inv);
        if (pass == 0) EXPECT_NE(shown(), before);
    }
    ReleaseDC(wnd_, hdc);
    EXPECT_EQ(shown(), before);
}

// Blits between places of the window keep its resolution; a bitmap of device pixels blitted to the
// window shows each of its pixels as a whole device pixel; a blit from the window to a bitmap takes one
// colour per device pixel; scrolling moves the image pixels by whole device pixels.
TEST_F(Scale2, BlitsAndScrollingMoveWholeDevicePixels) {
    repaint([](HDC hdc) {
        SetBkMode(hdc, TRANSPARENT);
        TextOut(hdc, 4, 4, "Copy me", 7);
        RECT blue{100, 100, 110, 110};
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(hdc, &blue, b);
        DeleteObject(b);
    });
    const QImage before = shown();
    HDC hdc = GetDC(wnd_);
    EXPECT_TRUE(BitBlt(hdc, 120, 4, 60, 20, hdc, 4, 4, SRCCOPY));
    QImage img = shown();
    EXPECT_EQ(img.copy(240, 8, 120, 40), before.copy(8, 8, 120, 40)) << "the copy has the original's detail";

    // A 2 x 2 bitmap: four device pixels of four colours.
    HDC mem = CreateCompatibleDC(hdc);
    HBITMAP bmp = CreateCompatibleBitmap(hdc, 2, 2);
    HGDIOBJ old = SelectObject(mem, bmp);
    SetPixel(mem, 0, 0, RGB(255, 0, 0));
    SetPixel(mem, 1, 0, RGB(0, 255, 0));
    SetPixel(mem, 0, 1, RGB(0, 0, 255));
    SetPixel(mem, 1, 1, RGB(255, 255, 0));
    EXPECT_TRUE(BitBlt(hdc, 50, 120, 2, 2, mem, 0, 0, SRCCOPY));
    img = shown();
    EXPECT_TRUE(device_pixel_is(img, 50, 120, qRgb(255, 0, 0)));
    EXPECT_TRUE(device_pixel_is(img, 51, 120, qRgb(0, 255, 0)));
    EXPECT_TRUE(device_pixel_is(img, 50, 121, qRgb(0, 0, 255)));
    EXPECT_TRUE(device_pixel_is(img, 51, 121, qRgb(255, 255, 0)));
    EXPECT_TRUE(device_pixel_is(img, 52, 120, WHITE));
    // From the window into the bitmap: the blue box's colour, one pixel per device pixel.
    EXPECT_TRUE(BitBlt(mem, 0, 0, 2, 2, hdc, 104, 104, SRCCOPY));
    BITMAP bm{};
    GetObject(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(GetPixel(mem, 1, 1), RGB(0, 0, 255));
    // With a raster operation: the destination inverted where the source is white.
    EXPECT_TRUE(PatBlt(mem, 0, 0, 2, 2, WHITENESS));
    EXPECT_TRUE(BitBlt(hdc, 100, 100, 2, 2, mem, 0, 0, SRCINVERT));
    img = shown();
    EXPECT_TRUE(device_pixel_is(img, 100, 100, qRgb(255, 255, 0)));
    EXPECT_TRUE(device_pixel_is(img, 102, 100, qRgb(0, 0, 255)));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(wnd_, hdc);

    const QImage unscrolled = shown();
    painter() = nullptr; // what scrolls in stays white
    RECT area{0, 0, W, H};
    ScrollWindowEx(wnd_, 0, 10, &area, &area, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    img = shown();
    EXPECT_EQ(img.copy(0, 20, 2 * W, 2 * H - 20), unscrolled.copy(0, 0, 2 * W, 2 * H - 20));
}

// The controls of a dialogue are drawn at the screen's resolution too (a picture is kept to look at).
TEST_F(Scale2, AMessageBoxIsDrawnAtTheScreensResolution) {
    QImage box;
    platform_test::set_message_box_driver([&](HWND dlg) {
        platform_test::pump_messages();
        box = platform_test::grab_window(dlg);
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(MessageBox(wnd_, "The board was saved as BOARD.LYT.", "QUOR", MB_OK | MB_ICONINFORMATION),
              IDOK);
    platform_test::set_message_box_driver(nullptr);
    ASSERT_FALSE(box.isNull());
    box.save(QString::fromStdString(artifact("scale2_message_box.png")));
    EXPECT_GT(mixed_blocks(box.convertToFormat(QImage::Format_RGB32), QRect(0, 0, 10000, 10000)), 50)
        << "the text and the icon carry detail finer than a device pixel";
}
