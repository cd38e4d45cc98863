// The GDI device on a memory bitmap: the sample with every primitive where it was drawn, the
// last pixels of boxes and thin lines, pads with and without corners, copper regions with their
// cut-outs, arcs in each quadrant, the colours and pens of styled operations and drawing
// offscreen.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>

#include "core/arcdesc.h"
#include "core/polygon.h"
#include "output/bmpdvc.h"
#include "output/gdidvc.h"
#include "output/gstyle.h"
#include "output/testdevices/filedevices.h"
#include "platform/wingdi.h"

namespace {

constexpr int32_t U = 25400; // world units per pixel of the canvases

// A memory bitmap like the screen's, cleared to a colour, with a GDI device over it whose
// world has y up, U units per pixel and (0, 0) at the centre.
class CANVAS {
public:
    CANVAS(int w, int h, COLORREF paper = 0xFFFFFF, int16_t mirror = 0) : w_(w), h_(h) {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, w, h);
        DeleteDC(screen);
        old_ = SelectObject(dc_, bitmap_);
        HBRUSH b = CreateSolidBrush(paper);
        const RECT r{0, 0, w, h};
        FillRect(dc_, &r, b);
        DeleteObject(b);
        device = std::make_unique<GDIDVC>(dc_, static_cast<int32_t>(paper), 2540000);
        device->set_resolution(2540000, 2540000, 0, 0, 0);
        device->set_rotation(1, 1, U, 0, mirror);
        device->set_page_size(w, h);
        device->set_origin(0, 0);
    }
    ~CANVAS() {
        device.reset();
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }
    // The world point of a pixel.
    POINT world(int x, int y) const { return {(x - w_ / 2) * U, (h_ / 2 - y) * U}; }
    int count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                n += at(x, y) == c;
        return n;
    }

    std::unique_ptr<GDIDVC> device;

private:
    int w_, h_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

GSTYLE thin(int32_t colour) {
    GSTYLE s;
    s.init_line(colour, 0);
    return s;
}

} // namespace

TEST(GdiDevice, TheSampleLandsWhereItWasDrawn) {
    // At 1000 dots per inch on white, where GDI's leaving out the right and bottom edges of a
    // fill matters little: every item in its cell, with its area where it has one.
    BMPDVC bmp(nullptr, 0, 32, 0xFFFFFF, INCH, 1000);
    std::vector<SAMPLEITEM> items;
    render(bmp, sample_area(), {0, 0}, [&](DVC& d) { items = draw_sample(d, 1); });
    HBITMAP bitmap = bmp.take_bitmap();
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    ASSERT_NE(GetObject(bitmap, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, 4000);
    EXPECT_EQ(bm.bmHeight, 2000);
    QImage image(bm.bmWidth, bm.bmHeight, QImage::Format_RGB32);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = -bm.bmHeight; // top-down, as the image
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    ASSERT_EQ(
        GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(bm.bmHeight), image.bits(), &info, DIB_RGB_COLORS),
        bm.bmHeight);
    DeleteObject(bitmap);
    image.save(QString::fromStdString(artifact("sample_gdi.png")));
    expect_sample_coverage(image, 1000, 0, 2000, items, AREAS::PICTURE);
}

TEST(GdiDevice, BoxesAndThinLinesPaintTheirLastPixel) {
    CANVAS c(60, 60);
    GDIDVC& d = *c.device;
    d.box(BOX::raw(10, 10, 20, 15), thin(0), 0);
    EXPECT_EQ(c.at(10, 10), 0u);
    EXPECT_EQ(c.at(20, 15), 0u) << "the far corner is painted";
    EXPECT_EQ(c.at(21, 16), 0xFFFFFFu);
    // A filled box without pen (as pads are) is as wide and high as the box's size.
    d.fill_box(BOX::raw(30, 30, 35, 32), 0x0000FF);
    EXPECT_EQ(c.count(0x0000FF), 5 * 2);
    EXPECT_EQ(c.at(30, 30), 0x0000FFu);
    d.line({{5, 50}, {25, 50}}, thin(0), 0);
    EXPECT_EQ(c.at(25, 50), 0u) << "the last pixel of a thin line";
    EXPECT_EQ(c.at(26, 50), 0xFFFFFFu);
    d.thin_line({{5, 55}, {25, 55}}, 0);
    EXPECT_EQ(c.at(25, 55), 0u);
}

TEST(GdiDevice, PadsWithoutCornersAreRectanglesAndWithCornersOctagons) {
    CANVAS c(80, 40);
    GDIDVC& d = *c.device;
    d.pad_rect({20, 20}, 20, 20, 0, 0, 0, 0, 0);
    d.pad_rect({60, 20}, 20, 20, 6, 6, 8, 8, 0);
    EXPECT_EQ(c.at(10, 10), 0u) << "a plain rectangle has its corners";
    EXPECT_EQ(c.at(29, 29), 0u);
    EXPECT_EQ(c.at(50, 10), 0xFFFFFFu) << "the octagon's corners are cut";
    EXPECT_EQ(c.at(70, 30), 0xFFFFFFu);
    EXPECT_EQ(c.at(60, 11), 0u);
    EXPECT_EQ(c.at(51, 20), 0u);
    EXPECT_EQ(c.at(60, 20), 0xFFFFFFu) << "the hole in the background";
}

TEST(GdiDevice, RegionsGatherPadsAndCutOutsAndAnEarlyCutOutLeavesThemEmpty) {
    CANVAS c(100, 40);
    GDIDVC& d = *c.device;
    const POINT left = c.world(25, 20), right = c.world(75, 20);
    const TRANSFORM at{0, 0, 0, 0};
    // A cut-out before any pad changes nothing; the pads after it are added.
    d.begin_region("C", at, BOX::raw(-50 * U, -20 * U, 50 * U, 20 * U), 0, 0x00FF00);
    d.draw_region_ellipse(left.x, left.y, 4 * U, 4 * U, 0x00FF00);
    d.draw_round_pad(left.x, left.y, 0, 0, 20 * U, 0, 0x00FF00);
    // A pad, then a cut-out in it: the cut-out stays open.
    d.draw_rect_pad(right.x, right.y, 0, 20 * U, 20 * U, 0, 0, 0x00FF00);
    d.draw_region_ellipse(right.x, right.y, 4 * U, 4 * U, 0x00FF00);
    EXPECT_EQ(c.at(25, 20), 0xFFFFFFu) << "nothing is painted before the region ends";
    d.end_region();
    EXPECT_EQ(c.at(25, 20), 0x00FF00u);
    EXPECT_EQ(c.at(25, 12), 0x00FF00u);
    EXPECT_EQ(c.at(75, 20), 0xFFFFFFu);
    EXPECT_EQ(c.at(68, 13), 0x00FF00u);
    EXPECT_EQ(d.region, nullptr);
}

TEST(GdiDevice, AnArcRunsInItsOwnQuadrantWhicheverEndComesFirst) {
    for (int qx : {1, -1})
        for (int qy : {1, -1})
            for (bool swapped : {false, true}) {
                CANVAS c(100, 100);
                const int32_t cx = 50, cy = 50, rx = 30 * qx, ry = 30 * qy;
                ARCDESC a{cx, cy, cx + rx, cy, cx, cy + ry, rx, ry};
                if (swapped) {
                    std::swap(a.sx, a.ex);
                    std::swap(a.sy, a.ey);
                }
                c.device->arc(a, thin(0), 0);
                int drawn = 0;
                for (int y = 0; y < 100; ++y)
                    for (int x = 0; x < 100; ++x)
                        if (c.at(x, y) == 0) {
                            ++drawn;
                            EXPECT_GE((x - cx) * qx, -1) << qx << "," << qy << " " << swapped;
                            EXPECT_GE((y - cy) * qy, -1) << qx << "," << qy << " " << swapped;
                        }
                EXPECT_GE(drawn, 40) << qx << "," << qy << " " << swapped;
                EXPECT_LE(drawn, 70) << qx << "," << qy << " " << swapped;
                int middle = 0; // the middle of the quarter, 30 / sqrt(2) from the centre both ways
                for (int d = 20; d <= 22; ++d)
                    for (int e = 20; e <= 22; ++e)
                        middle += c.at(cx + qx * d, cy + qy * e) == 0;
                EXPECT_GT(middle, 0) << qx << "," << qy << " " << swapped;
            }
}

TEST(GdiDevice, StyledOperationsTakeTheirColoursFromTheWordOrTheStyle) {
    GSTYLE s;
    s.init_full(GSTYLE::LINE_SOLID, 0, 0x0000FF, GSTYLE::FILL_SOLID, 0x00FF00, 0x00FF00, 0);
    GSTYLE background_pen = s;
    background_pen.pen_colour = DVC_BACKGROUND;
    struct CASE {
        const GSTYLE* style;
        int32_t word;
        COLORREF outline, inside;
    };
    const CASE cases[] = {
        {&s, 0, 0x0000FF, 0x00FF00},
        {&s, DVC_COLOUR_PEN | 0xFF0000, 0xFF0000, 0x00FF00},
        {&s, DVC_COLOUR_FILL | 0xFF0000, 0x0000FF, 0xFF0000},
        {&s, DVC_COLOUR_NO_FILL, 0x0000FF, 0xFFFFFF},
        {&background_pen, 0, 0xC0C0C0, 0x00FF00},
    };
    for (const CASE& k : cases) {
        CANVAS c(50, 50);
        c.device->background = 0xC0C0C0;
        c.device->box(BOX::raw(10, 10, 40, 40), *k.style, k.word);
        EXPECT_EQ(c.at(10, 25), k.outline) << std::hex << k.word;
        EXPECT_EQ(c.at(25, 25), k.inside) << std::hex << k.word;
    }
    // Pens: the style's width scaled, the thinnest with the flag; a dash pattern unless solid is
    // asked for.
    GSTYLE wide;
    wide.init_line(0, 5 * U);
    GSTYLE dashed = thin(0);
    dashed.line_pattern = GSTYLE::LINE_DASH;
    struct PEN {
        const GSTYLE* style;
        int32_t word;
        int across, along; // pixels lit across the line at its middle and along a row of it
    };
    const PEN pens[] = {
        {&wide, 0, 5, 81}, {&wide, DVC_COLOUR_THIN, 1, 81}, {&dashed, DVC_COLOUR_SOLID, 1, 81}};
    for (const PEN& p : pens) {
        CANVAS c(100, 40);
        c.device->line({{10, 20}, {90, 20}}, *p.style, p.word);
        int across = 0, along = 0;
        for (int y = 0; y < 40; ++y)
            across += c.at(50, y) == 0;
        for (int x = 0; x < 100; ++x)
            along += c.at(x, 20) == 0;
        EXPECT_EQ(across, p.across) << std::hex << p.word;
        EXPECT_GE(along, p.along) << std::hex << p.word;
    }
    CANVAS c(100, 40);
    c.device->line({{10, 20}, {90, 20}}, dashed, 0);
    int along = 0;
    for (int x = 0; x < 100; ++x)
        along += c.at(x, 20) == 0;
    EXPECT_GT(along, 20);
    EXPECT_LT(along, 75) << "dashes have gaps";
}

TEST(GdiDevice, OffscreenDrawingLandsWhereTheDeviceWouldHaveDrawn) {
    auto draw = [](DVC& d) {
        GSTYLE pen;
        pen.init_line(0xFFFFFF, 2 * U);
        d.draw_line(-30 * U, -10 * U, 25 * U, 15 * U, pen, 0xFFFFFF | DVC_COLOUR_PEN);
        d.draw_round_pad(10 * U, -5 * U, 0, 0, 12 * U, 4 * U, 0xFFFFFF);
        d.draw_rect_pad(-20 * U, 10 * U, 0, 8 * U, 14 * U, 0, 0, 0xFFFFFF);
    };
    for (int16_t mirror : {0, 1}) {
        CANVAS direct(100, 60, 0, mirror), offscreen(100, 60, 0, mirror);
        draw(*direct.device);
        DVC* inner = offscreen.device->begin_offscreen(BOX::raw(-40 * U, -25 * U, 40 * U, 25 * U));
        ASSERT_NE(inner, offscreen.device.get());
        draw(*inner);
        offscreen.device->end_offscreen();
        int lit = 0, differ = 0;
        for (int y = 6; y < 54; ++y)
            for (int x = 11; x < 89; ++x) {
                lit += direct.at(x, y) != 0;
                differ += (direct.at(x, y) != 0) != (offscreen.at(x, y) != 0);
            }
        EXPECT_GT(lit, 200) << "mirror " << mirror;
        EXPECT_LE(differ, lit / 20) << "mirror " << mirror;
        // The mirrored view has the line's upper end on the left.
        EXPECT_NE(offscreen.at(mirror ? 25 : 75, 15), 0u) << "mirror " << mirror;
    }
}

TEST(GdiDevice, ABitmapFillsItsPlacedBox) {
    // Its dark pixels take the colour.
    const MONODIB dib;
    CANVAS c(60, 60);
    BITMAPPLACEMENT b;
    b.placement = TRANSFORM{c.world(10, 40).x, c.world(10, 40).y, 0, 0};
    b.width = 16 * U;
    b.height = 16 * U;
    b.bits = dib.rows;
    b.info = dib.info();
    b.colour = 0x0000FF;
    c.device->draw_bitmap(b);
    const int red = c.count(0x0000FF);
    EXPECT_GE(red, 15 * 15);
    EXPECT_LE(red, 17 * 17);
    EXPECT_EQ(c.at(18, 32), 0x0000FFu) << "the middle of the box from (10, 24) to (26, 40)";
    EXPECT_EQ(c.at(30, 32), 0xFFFFFFu);
}
