// The graphics wrapper: text through a matrix with its justification, text sizes, bitmaps into
// parallelograms, stretched bitmap handles and the product of transforms.
#include <cmath>
#include <cstring>

#include "platform/sheencall.h"
#include "platform/tests/gdifixture.h"
#include "platform/tests/winfixture.h"

namespace {

// Draws text and bitmaps onto small canvases and checks where the colour landed, by the box around
// the ink or by single pixels. The text tests share one font record and take their expected boxes
// from the measured text size, so measuring and drawing have to agree. The transform test uses
// plain numbers and draws nothing.
constexpr COLORREF WHITE = RGB(255, 255, 255);

// Fields not set here are zero, so the record itself adds no rotation or slant. The face name must
// fit lfFaceName with its final zero.
LOGFONT record(const char* face) {
    LOGFONT lf{};
    lf.lfHeight = 100;
    lf.lfWeight = 400;
    lf.lfCharSet = 1;
    lf.lfOutPrecision = 7;
    lf.lfQuality = 3;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

TEST(Sheencall, TextSizesScaleWithTheTextAndStartupCounts) {
    EXPECT_EQ(_gdiplus_startup(), 1);
    LOGFONT rec = record("Arial");
    float w1 = 0, h1 = 0, w4 = 0, h4 = 0;
    ASSERT_TRUE(_gdiplus_textsize(&rec, "W", &w1, &h1));
    ASSERT_TRUE(_gdiplus_textsize(&rec, "WWWW", &w4, &h4));
    // Four equal letters must measure four times one letter, so no margin may be added around the
    // text.
    EXPECT_NEAR(w4, 4 * w1, 0.5);
    EXPECT_FLOAT_EQ(h1, h4);
    EXPECT_NEAR(h1, 116.4, 2.0) << "ascent plus descent of an em of 100";
    LOGFONT vec = record("Vector Font");
    float vw = 0;
    // The height pointer may be null when only the width is wanted.
    EXPECT_TRUE(_gdiplus_textsize(&vec, "W", &vw, nullptr));
    EXPECT_GT(vw, 0);
    _gdiplus_shutdown();
}

TEST(Sheencall, TextIsJustifiedAboutItsOriginThroughTheMatrix) {
    LOGFONT rec = record("Arial");
    float w = 0, h = 0;
    _gdiplus_textsize(&rec, "HHHH", &w, &h);
    // The font is 100 units high, and this scale brings it to 20 pixels.
    const double s = 0.2;
    struct CASE {
        int just;
        double x0, y0; // expected box corner relative to the origin, in device pixels
    };
    // The three cases put the box right of and above the origin, left of and below it, and centred
    // on it.
    for (CASE k : {CASE{0 | 0, 0, -h * s}, CASE{1 | 4, -w * s, 0}, CASE{2 | 8, -w * s / 2, -h * s / 2}}) {
        CANVAS c(200, 100);
        // The last two values move the origin to 100, 50, the middle of the canvas, which leaves
        // room on each side.
        float m[6] = {float(s), 0, 0, float(s), 100, 50};
        ASSERT_TRUE(_gdiplus_drawtext(c.dc, m, &rec, k.just, "HHHH", nullptr, RGB(0, 0, 0)));
        RECT ink = c.ink();
        ASSERT_GT(ink.right, ink.left) << k.just;
        EXPECT_NEAR(ink.left, 100 + k.x0, 3) << k.just;
        EXPECT_NEAR(ink.right, 100 + k.x0 + w * s, 3) << k.just;
        // Letters fill only part of the line's height, so top and bottom are held within the box,
        // while left and right must meet it closely.
        EXPECT_GE(ink.top, 50 + k.y0 - 1) << k.just;
        EXPECT_LE(ink.bottom, 50 + k.y0 + h * s + 1) << k.just;
    }
    // A quarter turn stands the text up; an overline reaches above the letters.
    CANVAS up(100, 200);
    // With this matrix y is 150 - 0.2 * x, so the text runs upwards from near the bottom of the
    // canvas.
    float turn[6] = {0, float(-s), float(s), 0, 50, 150};
    _gdiplus_drawtext(up.dc, turn, &rec, 0, "HHHH", nullptr, RGB(0, 0, 0));
    RECT ink = up.ink();
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
    CANVAS plain(200, 100), over(200, 100);
    float m[6] = {float(s), 0, 0, float(s), 10, 60};
    _gdiplus_drawtext(plain.dc, m, &rec, 0, "HH", nullptr, RGB(0, 0, 0));
    // One attribute byte stands for each letter of "HH", and a zero ends the string.
    const char attrs[] = {char(0x80), char(0x80), 0};
    _gdiplus_drawtext(over.dc, m, &rec, 0, "HH", attrs, RGB(0, 0, 0));
    EXPECT_LT(over.ink().top, plain.ink().top);
}

// The order shows in the shift: scaling first leaves it at 10, 20, while shifting first lets the
// scale double it to 20, 40.
TEST(Sheencall, TransformsCombineFirstThenSecond) {
    float scale[6] = {2, 0, 0, 2, 0, 0}, shift[6] = {1, 0, 0, 1, 10, 20}, out[6];
    _gdiplus_combinetransform(out, scale, shift);
    const float a[6] = {2, 0, 0, 2, 10, 20};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(out[i], a[i]);
    _gdiplus_combinetransform(out, shift, scale);
    const float b[6] = {2, 0, 0, 2, 20, 40};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(out[i], b[i]);
}

TEST(Sheencall, BitmapsFillTheirParallelogram) {
    // A 4 x 2 monochrome DIB: the colour fills the dark part of the parallelogram, light pixels stay clear.
    struct {
        // The palette follows the header directly, as BITMAPINFO expects, so the pair can be
        // passed through a cast.
        BITMAPINFOHEADER h;
        RGBQUAD pal[2];
    } bi{{40, 4, 2, 1, 1, BI_RGB, 8, 0, 0, 2, 0}, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    // 0x30 is 0011 0000, and the first four bits are the four pixels. Each line is padded to 4
    // bytes.
    const BYTE bits[8] = {0x30, 0, 0, 0, 0x30, 0, 0, 0}; // left half dark (0), right half light (1)
    CANVAS c(100, 100);
    // The width runs from the first corner to the second. Four pixels over 40 make 10 each, so x =
    // 15 lies in the first, dark one and x = 45 in the last, light one.
    POINT corners[4] = {{10, 10}, {50, 10}, {50, 30}, {10, 30}};
    ASSERT_TRUE(_gdiplus_drawbitmap(c.dc, corners, bits, reinterpret_cast<BITMAPINFO*>(&bi), RGB(255, 0, 0)));
    EXPECT_EQ(GetPixel(c.dc, 15, 20), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 45, 20), WHITE);
    // Turned a quarter: the width now runs down.
    CANVAS t(100, 100);
    POINT turned[4] = {{50, 10}, {50, 50}, {30, 50}, {30, 10}};
    _gdiplus_drawbitmap(t.dc, turned, bits, reinterpret_cast<BITMAPINFO*>(&bi), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(t.dc, 40, 15), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(t.dc, 40, 45), WHITE);
    // A bitmap handle stretched into a rectangle.
    HDC m = CreateCompatibleDC(nullptr);
    HBITMAP b = CreateBitmap(2, 2, 1, 32, nullptr);
    SelectObject(m, b);
    SetPixel(m, 0, 0, RGB(0, 0, 255));
    SetPixel(m, 1, 0, RGB(0, 0, 255));
    SetPixel(m, 0, 1, RGB(0, 0, 255));
    SetPixel(m, 1, 1, RGB(0, 0, 255));
    // This also releases the bitmap from the DC, so it can be drawn elsewhere and deleted later.
    DeleteDC(m);
    CANVAS s(100, 100);
    // The rectangle covers x from 20 to 60 and y from 20 to 50, so 40, 35 is its middle and 70, 35
    // lies outside.
    ASSERT_TRUE(_gdiplus_drawhbitmap(s.dc, b, 20, 20, 40, 30));
    EXPECT_EQ(GetPixel(s.dc, 40, 35), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(s.dc, 70, 35), WHITE);
    DeleteObject(b);
}

} // namespace
