// The screen device: a board drawn into a window against the same board on the 1-bit raster
// device, zoom to fit, the pad mask cache and its masks, grid dots, erasing, clipping,
// scrolling and text while rubber-banding.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "core/polygon.h"
#include "core/ptrarray.h"
#include "output/gstyle.h"
#include "output/testdevices/filedevices.h"
#include "output/testdevices/rasterdvc.h"
#include "output/textstyle.h"
#include "view/padmask.h"
#include "view/tests/viewfixture.h"

namespace {

using ScreenView = VIEWTEST;
constexpr int32_t U = VIEWTEST::UNIT;
constexpr int32_t INK = 0xFFFFFF | DVC_COLOUR_PEN;

// A small board in view pixels of U: its edge, pads with and without holes, a chamfered pad,
// tracks, a copper area with a hole, a circle and a reference.
void draw_board(DVC& d) {
    GSTYLE edge, ring;
    edge.init_line(0xFFFFFF, 0);
    ring.init_line(0xFFFFFF, 2 * U);
    d.draw_box(BOX::raw(-95 * U, -70 * U, 95 * U, 70 * U), edge, INK);
    for (int i = 0; i < 4; ++i)
        d.draw_round_pad((-70 + 20 * i) * U, 40 * U, 0, 0, 12 * U, 5 * U, INK);
    d.draw_rect_pad(30 * U, 40 * U, 0, 10 * U, 16 * U, 0, 0, INK);
    d.draw_rect_pad(55 * U, 40 * U, 0, 16 * U, 16 * U, 6 * U, 4 * U, INK);
    d.draw_round_pad(75 * U, 40 * U, 0, 0, 24 * U, 8 * U, INK);
    const POINT run[3] = {{-70 * U, 40 * U}, {-70 * U, 0}, {-10 * U, -30 * U}};
    d.draw_track(0, 4 * U, 0, 0, 2, run, INK);
    const POINT across[2] = {{-50 * U, 40 * U}, {30 * U, 40 * U}};
    d.draw_track(0, 3 * U, 0, 0, 1, across, INK);
    POLYGON area = POLYGON::from_box(BOX::raw(10 * U, -60 * U, 85 * U, 0));
    POLYGON hole = POLYGON::from_box(BOX::raw(30 * U, -45 * U, 50 * U, -20 * U));
    PTRARRAY holes;
    holes.insert(&hole, -1);
    d.draw_area(area, &holes, 0, 2 * U, INK);
    d.draw_circle(-60 * U, -40 * U, 18 * U, ring, INK | DVC_COLOUR_NO_FILL);
    TEXTSTYLE vector(VECTOR_FONT_NAME, 14 * U, 10 * U, 0xFFFFFF, TEXTSTYLE::VISIBLE);
    TEXTPLACEMENT t;
    t.x = -30 * U;
    t.y = -65 * U;
    t.text = "U12";
    t.style = &vector;
    t.colour = INK;
    t.stroke_width = 2 * U;
    d.draw_text(t);
}

bool ink(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFF) != 0;
}

} // namespace

TEST_F(ScreenView, ABoardInTheWindowMatchesTheRasterDevice) {
    draw_board(*view_);
    const QImage shown = picture();
    ASSERT_EQ(shown.width(), W);
    ASSERT_EQ(shown.height(), H);
    shown.save(QString::fromStdString(artifact("screen_board.png")));

    RASTERDVC raster(W, H, 1, true);
    raster.scale_x = view_->scale_x;
    raster.scale_y = view_->scale_y;
    raster.scale_mag_x = view_->scale_mag_x;
    raster.scale_mag_y = view_->scale_mag_y;
    raster.origin = view_->origin;
    raster.centre = view_->centre;
    draw_board(raster);
    raster.write_pbm(artifact("screen_board_raster.pbm"));

    // The two differ only where GDI and the raster device round an edge differently (the raster
    // device's wide lines cover every pixel within half their width, a GDI pen of even width
    // one pixel less): in fewer than 8% of the ink pixels, and never more than a pixel away
    // from the other's ink.
    int64_t both = 0, only_window = 0, only_raster = 0, far_off = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool w = ink(shown, x, y), r = raster.at(x, y);
            both += w && r;
            only_window += w && !r;
            only_raster += r && !w;
            if (w != r) {
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int nx = std::clamp(x + dx, 0, W - 1), ny = std::clamp(y + dy, 0, H - 1);
                        near = w ? raster.at(nx, ny) : ink(shown, nx, ny);
                    }
                far_off += !near;
            }
        }
    const int64_t total = both + only_window + only_raster;
    EXPECT_GT(both, 3000);
    EXPECT_LE(only_window + only_raster, total * 8 / 100)
        << "window only " << only_window << ", raster only " << only_raster << " of " << total;
    EXPECT_EQ(far_off, 0);
}

TEST_F(ScreenView, ZoomToFitTakesTheTighterSideWithinTheZoomLimit) {
    struct CASE {
        BOX box;
        double pixels_per_unit; // the scale of the view
        POINT corner_pixel;     // where the box's upper left corner lands
    };
    const CASE cases[] = {
        // Wider than the view: by width.
        {BOX::raw(0, 0, 400 * U, 100 * U), 0.5 / U, {0, 75 - 25}},
        // Taller: by height.
        {BOX::raw(0, 0, 100 * U, 300 * U), 0.5 / U, {100 - 25, 0}},
        // 30 units wide in 200 pixels: at most 30 / 3 = 10 pixels.
        {BOX::raw(0, 0, 30, 30), 10.0 / 30, {100 - 5, 75 - 5}},
        // A point: shown at the limit of one pixel per 3 units, about the point.
        {BOX::raw(500, 500, 500, 500), 1.0 / 3, {100, 75}},
    };
    for (const CASE& c : cases) {
        const POINT origin = c.box.centre();
        view_->begin_page(c.box, origin.x, origin.y);
        EXPECT_NEAR(view_->scale_x / view_->divisor, c.pixels_per_unit, 1e-9) << c.box.x2;
        EXPECT_NEAR(-view_->scale_y / view_->divisor, c.pixels_per_unit, 1e-9) << c.box.x2;
        POINT p;
        view_->map_point(p, c.box.x1, c.box.y2);
        EXPECT_NEAR(p.x, c.corner_pixel.x, 1) << c.box.x2;
        EXPECT_NEAR(p.y, c.corner_pixel.y, 1) << c.box.x2;
        POINT back;
        view_->unmap_point(back, 100, 75);
        EXPECT_NEAR(back.x, origin.x, 3) << "the origin is at the centre";
    }
}

TEST_F(ScreenView, PadCacheKeepsAShapeAndReplacesOneThatCollides) {
    POINT p{50, 50};
    view_->pad_round(p, 20, 20, 4, 4, 0xFFFFFF);
    const PADMASK* first = view_->round_pads[24].mask;
    ASSERT_NE(first, nullptr);
    view_->pad_round({80, 50}, 20, 20, 4, 4, 0x00FF00);
    EXPECT_EQ(view_->round_pads[24].mask, first) << "the same shape draws the same mask";
    // Equal size, other hole: another entry, the first stays.
    view_->pad_round({110, 50}, 20, 20, 6, 6, 0xFFFFFF);
    EXPECT_EQ(view_->round_pads[24].mask, first);
    EXPECT_NE(view_->round_pads[26].mask, nullptr);
    EXPECT_EQ(view_->round_pads[24].key[2], 4);
    // (20 + 52) mod 48 is 24 too: the new shape takes the entry.
    view_->pad_round({140, 50}, 20, 20, 52, 52, 0xFFFFFF);
    EXPECT_EQ(view_->round_pads[24].key[2], 52);
    EXPECT_FALSE(view_->round_pads[24].mask->at(10, 10)) << "the new mask is all hole";
    // Rectangles have their own cache: 0 + 10 * 21 + 0 = 210, entry 18.
    view_->pad_rect({50, 100}, 10, 20, 0, 0, 0, 0, 0xFFFFFF);
    EXPECT_NE(view_->rect_pads[210 % 48].mask, nullptr);
    const QImage shown = picture();
    EXPECT_EQ(shown.pixel(50, 50) & 0xFFFFFF, 0u) << "the hole";
    EXPECT_EQ(shown.pixel(58, 50) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(88, 50) & 0xFFFFFF, 0x00FF00u) << "the mask in another colour";
}

TEST_F(ScreenView, LargePadsAndPadsInARegionSkipTheCache) {
    view_->pad_round({100, 75}, 512, 20, 0, 0, 0xFFFFFF);
    view_->pad_rect({100, 75}, 20, 600, 0, 0, 0, 0, 0xFFFFFF);
    for (const auto& e : view_->round_pads)
        EXPECT_EQ(e.mask, nullptr);
    for (const auto& e : view_->rect_pads)
        EXPECT_EQ(e.mask, nullptr);
    const QImage shown = picture();
    EXPECT_EQ(shown.pixel(5, 75) & 0xFFFFFF, 0xFFFFFFu) << "the wide pad reaches across the view";
    EXPECT_EQ(shown.pixel(100, 2) & 0xFFFFFF, 0xFFFFFFu) << "the tall one from top to bottom";
    TRANSFORM at{0, 0, 0, 0};
    view_->begin_region("P", at, BOX::raw(-10 * U, -10 * U, 10 * U, 10 * U), 0, 0xFFFFFF);
    view_->draw_round_pad(0, 0, 0, 0, 10 * U, 0, 0xFFFFFF);
    view_->end_region();
    for (const auto& e : view_->round_pads)
        EXPECT_EQ(e.mask, nullptr);
}

TEST_F(ScreenView, PadMasksFollowTheEllipseWhateverItsShape) {
    struct CASE {
        int32_t w, h;
    };
    // Round, flat, tall, a pad one pixel wide and one of no size.
    for (const CASE& c : {CASE{20, 20}, CASE{100, 20}, CASE{10, 60}, CASE{1, 9}, CASE{0, 0}}) {
        PADMASK mask(view_->hdc(), c.w, c.h);
        ASSERT_TRUE(mask.ok());
        mask.ellipse(c.w / 2, c.h / 2, true);
        const int32_t rx = c.w / 2, ry = c.h / 2;
        int64_t set = 0;
        for (int32_t y = -ry; y <= ry; ++y) {
            const int32_t half = ellipse_extent(rx, ry, std::abs(y));
            for (int32_t x = -rx - 1; x <= rx + 1; ++x) {
                const bool expected = std::abs(x) <= half && (rx > 0 || ry > 0 ? true : x == 0 && y == 0);
                const bool got = mask.at(mask.origin_x + x, mask.origin_y + y);
                if (mask.origin_x + x >= 0) {
                    EXPECT_EQ(got, expected) << c.w << "x" << c.h << " at " << x << "," << y;
                }
                set += got;
            }
        }
        EXPECT_GT(set, 0) << c.w << "x" << c.h;
        // The middle row spans the whole width.
        EXPECT_TRUE(mask.at(mask.origin_x - rx, mask.origin_y));
        EXPECT_TRUE(mask.at(mask.origin_x + rx, mask.origin_y));
    }
    // A hole of no size clears nothing; a hole one pixel wide clears its column.
    PADMASK mask(view_->hdc(), 10, 10);
    mask.ellipse(5, 5, true);
    mask.ellipse(0, 0, false);
    EXPECT_TRUE(mask.at(5, 5));
    mask.ellipse(0, 2, false);
    EXPECT_FALSE(mask.at(5, 3));
    EXPECT_FALSE(mask.at(5, 7));
    EXPECT_TRUE(mask.at(4, 5));
}

TEST_F(ScreenView, GridDotsEveryStepOverTheView) {
    // Every 20 pixels (a / b = 40 U / 2) from the origin: 10 columns and 7 rows in view.
    view_->draw_grid({0, 0}, 40 * U, 2, R2_COPYPEN, 0x00FFFF);
    const QImage shown = picture();
    int dots = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != 0) {
                ++dots;
                EXPECT_EQ((x - 100) % 20, 0) << x;
                EXPECT_EQ((y - 75) % 20, 0) << y;
                EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, 0xFFFF00u) << "0x00BBGGRR yellow";
            }
    EXPECT_EQ(dots, 10 * 7);
    // No step: no dots, and no division by zero.
    view_->begin_page(BOX::raw(-100 * U, -75 * U, 100 * U, 75 * U), 0, 0);
    view_->draw_grid({0, 0}, 0, 1, R2_COPYPEN, 0xFFFFFF);
    view_->draw_grid({0, 0}, 20 * U, 0, R2_COPYPEN, 0xFFFFFF);
    const QImage empty = picture();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(empty.pixel(x, y) & 0xFFFFFF, 0u);
}

TEST_F(ScreenView, EraseAreaFillsTheBoxAndClipsToItUntilTheClipChanges) {
    GSTYLE filled;
    filled.init_fill(0, 0xFFFFFF, 0xFFFFFF);
    view_->draw_box(BOX::raw(-100 * U, -75 * U, 100 * U, 75 * U), filled, INK);
    view_->erase_area(BOX::raw(-10 * U, -10 * U, 10 * U, 10 * U));
    QImage shown = picture();
    EXPECT_EQ(shown.pixel(100, 75) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown.pixel(90, 65) & 0xFFFFFF, 0u) << "both corners";
    EXPECT_EQ(shown.pixel(110, 85) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown.pixel(89, 75) & 0xFFFFFF, 0xFFFFFFu);
    // Drawing now stays inside the erased box.
    GSTYLE red;
    red.init_fill(0, 0x0000FF, 0x0000FF);
    view_->draw_box(BOX::raw(-50 * U, -50 * U, 50 * U, 50 * U), red,
                    0x0000FF | DVC_COLOUR_PEN | DVC_COLOUR_FILL);
    shown = picture();
    EXPECT_EQ(shown.pixel(100, 75) & 0xFFFFFF, 0xFF0000u) << "0x00BBGGRR red";
    EXPECT_EQ(shown.pixel(60, 75) & 0xFFFFFF, 0xFFFFFFu) << "clipped";
    view_->set_clip(BOX::empty());
    view_->draw_box(BOX::raw(-50 * U, -50 * U, 50 * U, 50 * U), red,
                    0x0000FF | DVC_COLOUR_PEN | DVC_COLOUR_FILL);
    EXPECT_EQ(picture().pixel(60, 75) & 0xFFFFFF, 0xFF0000u);
    // An empty box erases nothing.
    view_->erase_area(BOX::empty());
    EXPECT_EQ(picture().pixel(60, 75) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ScreenView, ScrollingMovesThePictureWithTheWorld) {
    view_->draw_round_pad(0, 0, 0, 0, 10 * U, 0, 0xFFFFFF);
    ASSERT_EQ(picture().pixel(100, 75) & 0xFFFFFF, 0xFFFFFFu);
    POINT centre;
    view_->scroll_by(30 * U, 20 * U, centre);
    EXPECT_NEAR(centre.x, 30 * U, U);
    EXPECT_NEAR(centre.y, 20 * U, U);
    // The world point (0, 0) is now 30 pixels left of the middle and 20 below it.
    POINT p;
    view_->map_point(p, 0, 0);
    EXPECT_EQ(p.x, 70);
    EXPECT_EQ(p.y, 95);
    const QImage shown = picture();
    EXPECT_EQ(shown.pixel(70, 95) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(100, 75) & 0xFFFFFF, 0u);
}

TEST_F(ScreenView, FontTextWhileRubberBandingIsItsBoxAndTinyTextADot) {
    TEXTSTYLE sans("DejaVu Sans", 20 * U, 12 * U, 0xFFFFFF, TEXTSTYLE::VISIBLE);
    TEXTPLACEMENT t;
    t.x = -40 * U;
    t.y = 0;
    t.text = "Ag";
    t.style = &sans;
    t.colour = INK;
    SetROP2(view_->hdc(), R2_XORPEN);
    view_->draw_text(t);
    BOX extent;
    text_extent(extent, sans, 0, "Ag");
    const QImage boxed = picture();
    // The whole box is lit: the middle of its bottom row and of its top row.
    const int x = 60 + (extent.x2 / U) / 2;
    EXPECT_EQ(boxed.pixel(x, 74) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(boxed.pixel(x, 75 - extent.y2 / U + 1) & 0xFFFFFF, 0xFFFFFFu);
    view_->draw_text(t);
    const QImage cleared = picture();
    for (int yy = 0; yy < H; ++yy)
        for (int xx = 0; xx < W; ++xx)
            ASSERT_EQ(cleared.pixel(xx, yy) & 0xFFFFFF, 0u) << "drawn twice it is gone";
    SetROP2(view_->hdc(), R2_COPYPEN);
    TEXTSTYLE tiny("DejaVu Sans", 3 * U, 2 * U, 0xFFFFFF, TEXTSTYLE::VISIBLE);
    t.style = &tiny;
    view_->draw_text(t);
    int lit = 0;
    const QImage dot = picture();
    for (int yy = 0; yy < H; ++yy)
        for (int xx = 0; xx < W; ++xx)
            lit += (dot.pixel(xx, yy) & 0xFFFFFF) != 0;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(dot.pixel(60, 75) & 0xFFFFFF, 0xFFFFFFu);
}
