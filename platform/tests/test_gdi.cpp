// GDI on memory bitmaps and windows: raster operations, GDI's pixels for lines and rectangles, pen
// styles, brushes, mapping modes, blits between monochrome and colour bitmaps, DIBs, regions, paths,
// arcs, fill modes, SaveDC, objects, capabilities and system colours.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/tests/gdifixture.h"
#include "platform/tests/guardedbytes.h"
#include "platform/tests/winfixture.h"
#include "platform/wingdi.h"

namespace {

// Draws with GDI calls on small in-memory canvases, reads pixels or counts of a colour back and
// compares them with values worked out by hand. Typically a test makes a CANVAS, selects pens and
// brushes into its DC, draws, and checks with at, count or pixels. The blit and DIB tests pass
// bitmaps from one canvas to another or through raw bytes, and bmp_file supplies the bytes for the
// round trip. One test paints a real window through WM_PAINT instead. The expected numbers depend
// on exact pixels without blended edges and, for the mapping modes, on 96 pixels to the inch.
constexpr COLORREF WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), RED = RGB(255, 0, 0),
                   BLUE = RGB(0, 0, 255);

// XOR with the same value twice gives the old value back: a pixel 0x204060 drawn with the white
// pen becomes 0xDFBF9F and then 0x204060 again. That holds only if both passes hit the same pixels
// with the same colours, so blended edges or a moved starting point would leave traces.
TEST(Gdi, ExclusiveOrDrawingTwiceRestoresTheImage) {
    struct SHAPE {
        const char* name;
        std::function<void(HDC)> draw;
    };
    const POINT poly[] = {{5, 5}, {50, 10}, {30, 50}, {8, 40}};
    std::vector<SHAPE> shapes = {
        {"thin line",
         [](HDC d) {
             // Each pass has to start from the same point; LineTo leaves the current position at
             // its end, so without this the second pass would draw another line.
             MoveToEx(d, 2, 3, nullptr);
             LineTo(d, 60, 41);
         }},
        {"polyline", [&](HDC d) { Polyline(d, poly, 4); }},
        {"rectangle", [](HDC d) { Rectangle(d, 4, 4, 40, 30); }},
        {"ellipse", [](HDC d) { Ellipse(d, 10, 10, 50, 40); }},
        {"polygon", [&](HDC d) { Polygon(d, poly, 4); }},
        {"wide line",
         [](HDC d) {
             HPEN p = CreatePen(PS_SOLID, 7, RGB(0, 200, 0));
             HGDIOBJ o = SelectObject(d, p);
             MoveToEx(d, 5, 50, nullptr);
             LineTo(d, 55, 8);
             SelectObject(d, o);
             DeleteObject(p);
         }},
        {"dashed",
         [](HDC d) {
             HPEN p = CreatePen(PS_DOT, 0, RGB(255, 255, 255));
             HGDIOBJ o = SelectObject(d, p);
             Rectangle(d, 3, 3, 60, 60);
             SelectObject(d, o);
             DeleteObject(p);
         }},
        {"cross-hair",
         [](HDC d) {
             MoveToEx(d, 25, 25, nullptr);
             LineTo(d, 36, 36);
             MoveToEx(d, 25, 35, nullptr);
             LineTo(d, 36, 24);
         }},
    };
    for (const SHAPE& s : shapes) {
        CANVAS c(64, 64);
        c.gradient();
        std::vector<COLORREF> before = c.pixels();
        HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
        HGDIOBJ op = SelectObject(c.dc, pen);
        HBRUSH br = CreateSolidBrush(RGB(0x40, 0x80, 0xC0));
        HGDIOBJ ob = SelectObject(c.dc, br);
        SetROP2(c.dc, R2_XORPEN);
        s.draw(c.dc);
        EXPECT_NE(c.pixels(), before) << s.name << " draws something";
        s.draw(c.dc);
        EXPECT_EQ(c.pixels(), before) << s.name << " drawn twice in XOR leaves nothing";
        SelectObject(c.dc, op);
        SelectObject(c.dc, ob);
        DeleteObject(pen);
        DeleteObject(br);
    }
}

TEST(Gdi, LinesLeaveOutTheirLastPixelAndRectanglesTheirRightAndBottomEdge) {
    CANVAS c(20, 20);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    MoveToEx(c.dc, 2, 2, nullptr);
    LineTo(c.dc, 8, 2);
    // From x = 2 to 8 the line sets 2 to 7, six pixels, and leaves its end point alone.
    EXPECT_EQ(c.count(BLACK, RECT{0, 2, 20, 3}), 6);
    EXPECT_EQ(c.at(8, 2), WHITE);
    // The three-point polyline of the drawing devices sets the end pixel.
    POINT three[] = {{2, 5}, {8, 5}, {9, 5}};
    Polyline(c.dc, three, 3);
    EXPECT_EQ(c.at(8, 5), BLACK);
    EXPECT_EQ(c.at(9, 5), WHITE);
    // A box (x1, y1, x2 + 1, y2 + 1) covers both corners.
    Rectangle(c.dc, 10, 8, 15 + 1, 12 + 1);
    EXPECT_EQ(c.at(10, 8), BLACK);
    EXPECT_EQ(c.at(15, 12), BLACK);
    EXPECT_EQ(c.at(16, 12), WHITE);
    // Without a pen GDI fills one row and one column less.
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // The box spans 4 x 4 pixels, 2 to 5 across, but without a pen the fill stops at 4 across and
    // 16 down, which gives 3 x 3.
    Rectangle(c.dc, 2, 14, 6, 18);
    EXPECT_EQ(c.count(BLACK, RECT{0, 14, 20, 20}), 3 * 3);
    // FillRect fills the rectangle exactly.
    RECT r{10, 15, 14, 19};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.count(BLACK, RECT{8, 14, 20, 20}), 16);
}

TEST(Gdi, PenStylesOnThinLines) {
    struct CASE {
        int style;
        int on; // pixels set along the first 48
    };
    for (CASE k : {CASE{PS_SOLID, 48}, CASE{PS_DASH, 36}, CASE{PS_DOT, 24}, CASE{PS_DASHDOT, 24},
                   CASE{PS_DASHDOTDOT, 30}, CASE{PS_NULL, 0}}) {
        CANVAS c(60, 4);
        HPEN p = CreatePen(k.style, 0, RED);
        SelectObject(c.dc, p);
        // With a transparent background the gaps keep the canvas colour, so the red count is the
        // pen's share alone: 36 of 48 for dashes, half for dots.
        SetBkMode(c.dc, TRANSPARENT);
        MoveToEx(c.dc, 0, 1, nullptr);
        LineTo(c.dc, 48, 1);
        EXPECT_EQ(c.count(RED, RECT{0, 1, 48, 2}), k.on) << "style " << k.style;
        if (k.style != PS_SOLID && k.style != PS_NULL) { // an opaque background fills the gaps
            SetBkMode(c.dc, OPAQUE);
            SetBkColor(c.dc, BLUE);
            // Drawn on the next row to keep the two counts apart. Here the gaps take the
            // background colour: a dashed line has 36 red pixels and 48 - 36 = 12 blue ones.
            MoveToEx(c.dc, 0, 2, nullptr);
            LineTo(c.dc, 48, 2);
            EXPECT_EQ(c.count(BLUE, RECT{0, 2, 48, 3}), 48 - k.on);
        }
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(p);
    }
    // A styled pen wider than a pixel draws solid, as GDI does.
    CANVAS c(40, 10);
    HPEN wide = CreatePen(PS_DASH, 3, RED);
    SelectObject(c.dc, wide);
    MoveToEx(c.dc, 2, 5, nullptr);
    LineTo(c.dc, 38, 5);
    // The two pixels at either end are left out of the count, so the shape of the wide pen's ends
    // doesn't matter. The 32 between must be red without a gap.
    EXPECT_EQ(c.count(RED, RECT{4, 5, 36, 6}), 32);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

TEST(Gdi, HatchAndPatternBrushes) {
    CANVAS c(16, 16);
    HBRUSH h = CreateHatchBrush(HS_HORIZONTAL, RED);
    RECT r{0, 0, 16, 16};
    SetBkMode(c.dc, TRANSPARENT);
    FillRect(c.dc, &r, h);
    EXPECT_EQ(c.count(RED, r), 32) << "one row in eight";
    EXPECT_EQ(c.at(0, 3), RED);
    EXPECT_EQ(c.at(0, 4), WHITE) << "transparent background leaves the rest";
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, BLUE);
    FillRect(c.dc, &r, h);
    EXPECT_EQ(c.at(0, 4), BLUE);
    DeleteObject(h);

    // A monochrome pattern takes the text colour for black and the background colour for white.
    const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBITMAP pat = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pb = CreatePatternBrush(pat);
    SetTextColor(c.dc, RED);
    SetBkColor(c.dc, BLUE);
    FillRect(c.dc, &r, pb);
    EXPECT_EQ(c.at(0, 0), BLUE);
    EXPECT_EQ(c.at(1, 0), RED);
    EXPECT_EQ(c.at(0, 1), RED);
    DeleteObject(pb);
    DeleteObject(pat);
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_NULL);
}

TEST(Gdi, MappingModesConvertBothWays) {
    HDC dc = CreateCompatibleDC(nullptr);
    struct CASE {
        std::function<void(HDC)> set;
        POINT logical, device;
    };
    int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ASSERT_EQ(dpi, 96);
    // In the three fixed modes after MM_TEXT the x values make one inch: 254 tenths of a
    // millimetre, 1000 thousandths of an inch, 1440 twips, so 96 pixels. Y runs upwards there, so
    // 254 up is -96 and -500 is 48 down.
    std::vector<CASE> cases = {
        {[](HDC d) { SetMapMode(d, MM_TEXT); }, {7, 9}, {7, 9}},
        {[](HDC d) { SetMapMode(d, MM_LOMETRIC); }, {254, 254}, {96, -96}},
        {[](HDC d) { SetMapMode(d, MM_HIENGLISH); }, {1000, -500}, {96, 48}},
        {[](HDC d) { SetMapMode(d, MM_TWIPS); }, {1440, 0}, {96, 0}},
        // The metafile device's set-up: 600 units to a display inch.
        {[](HDC d) {
             SetMapMode(d, MM_ANISOTROPIC);
             SetWindowOrgEx(d, 0, 0, nullptr);
             SetWindowExtEx(d, 600, 600, nullptr);
             SetViewportOrgEx(d, 0, 0, nullptr);
             SetViewportExtEx(d, 96, 96, nullptr);
         },
         {600, 1200},
         {96, 192}},
        {[](HDC d) {
             // x: (110 - 100) * 20 / 10 + 50 = 70. y: (90 - 100) * 20 / -10 + 50 = 70; the
             // negative window extent turns the y axis round.
             SetMapMode(d, MM_ANISOTROPIC);
             SetWindowOrgEx(d, 100, 100, nullptr);
             SetWindowExtEx(d, 10, -10, nullptr);
             SetViewportOrgEx(d, 50, 50, nullptr);
             SetViewportExtEx(d, 20, 20, nullptr);
         },
         {110, 90},
         {70, 70}},
        // Isotropic: the larger scale gives way so units stay square.
        {[](HDC d) {
             // Across, the scale would be 200 / 100 = 2 and down 50 / 100 = 0.5. The smaller one
             // is used for both, so 100 becomes 50 each way. In this mode the window extent has to
             // be set before the viewport extent.
             SetMapMode(d, MM_ISOTROPIC);
             SetWindowExtEx(d, 100, 100, nullptr);
             SetViewportExtEx(d, 200, 50, nullptr);
         },
         {100, 100},
         {50, 50}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Origins outlast a change of mapping mode. Without this reset the isotropic case, which
        // sets no origins, would still have (100, 100) and (50, 50) from the case before it.
        SetMapMode(dc, MM_TEXT);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        cases[i].set(dc);
        POINT p = cases[i].logical;
        LPtoDP(dc, &p, 1);
        EXPECT_EQ(p.x, cases[i].device.x) << "case " << i;
        EXPECT_EQ(p.y, cases[i].device.y) << "case " << i;
        DPtoLP(dc, &p, 1);
        EXPECT_EQ(p.x, cases[i].logical.x) << "case " << i;
        EXPECT_EQ(p.y, cases[i].logical.y) << "case " << i;
    }
    // Extents mean nothing outside the two scalable modes.
    SetMapMode(dc, MM_TEXT);
    SetWindowExtEx(dc, 5, 5, nullptr);
    SIZE s;
    GetWindowExtEx(dc, &s);
    EXPECT_EQ(s.cx, 1);
    DeleteDC(dc);

    // Drawing goes through the mapping.
    CANVAS c(40, 40);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 10, 10, nullptr);
    SetViewportExtEx(c.dc, 20, 20, nullptr);
    SetViewportOrgEx(c.dc, 4, 4, nullptr);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    // Twice the size and shifted by 4, the box spans 4 to 16 in device pixels, right edge
    // excluded. Without a pen the fill stops one pixel earlier, so 14 is the last black one.
    Rectangle(c.dc, 0, 0, 6, 6);
    SetMapMode(c.dc, MM_TEXT);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    EXPECT_EQ(c.at(4, 4), BLACK);
    EXPECT_EQ(c.at(14, 14), BLACK);
    EXPECT_EQ(c.at(15, 15), WHITE);
    EXPECT_EQ(c.at(3, 3), WHITE);
}

TEST(Gdi, AMonochromeMaskBlittedInColour) {
    // A pad mask: black where the pad is, white around it.
    CANVAS mask(8, 8, true);
    SelectObject(mask.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(mask.dc, GetStockObject(NULL_PEN));
    Rectangle(mask.dc, 2, 2, 7, 7); // black 2..5
    CANVAS c(8, 8);
    c.gradient();
    std::vector<COLORREF> before = c.pixels();
    // Plain copy: black becomes the text colour, white the background colour.
    SetTextColor(c.dc, RED);
    SetBkColor(c.dc, BLUE);
    BitBlt(c.dc, 0, 0, 8, 8, mask.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(c.at(3, 3), RED);
    EXPECT_EQ(c.at(0, 0), BLUE);
    // The pad drawn over what is there: clear the pad area (AND, text 0, background white), then
    // merge the pad colour (text = colour, background 0) by OR.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(c.dc, x, y, before[size_t(y * 8 + x)]);
    SetTextColor(c.dc, BLACK);
    SetBkColor(c.dc, WHITE);
    // Within the pad D AND 0 = 0, then 0 OR the green gives the green. Outside, D AND white = D,
    // then D OR 0 = D. The clearing has to come first, or the old colour would mix into the pad.
    BitBlt(c.dc, 0, 0, 8, 8, mask.dc, 0, 0, SRCAND);
    SetTextColor(c.dc, RGB(0, 200, 0));
    SetBkColor(c.dc, BLACK);
    BitBlt(c.dc, 0, 0, 8, 8, mask.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(c.at(4, 4), RGB(0, 200, 0));
    EXPECT_EQ(c.at(0, 7), before[7 * 8 + 0]) << "outside the pad the image stays";
    EXPECT_EQ(c.at(7, 0), before[0 * 8 + 7]);
    // Colour to monochrome: the source's background colour becomes white, all else black.
    CANVAS m2(8, 8, true);
    SetBkColor(c.dc, RGB(0, 200, 0));
    // This direction reads the background colour of the source DC, which is why it is set on c and
    // not on m2. (4, 4) has exactly that green, while (0, 0) still has its own colour.
    BitBlt(m2.dc, 0, 0, 8, 8, c.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(m2.at(4, 4), WHITE);
    EXPECT_EQ(m2.at(0, 0), BLACK);
    // A new memory DC holds a monochrome bitmap, so a bitmap compatible with it is monochrome.
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(mem, 4, 4);
    BITMAP info{};
    GetObject(b, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteObject(b);
    DeleteDC(mem);
}

TEST(Gdi, RasterOperationsOfBlitsFollowTheirTruthTables) {
    const COLORREF S = RGB(0xF0, 0x0F, 0x55), D = RGB(0xCC, 0x33, 0xAA), P = RGB(0x99, 0xF0, 0x0F);
    // Complements also set the unused top byte of a COLORREF, which the expected pixel must not
    // have: ~S would start with 0xFF.
    auto v = [](COLORREF c) { return c & 0xFFFFFF; };
    struct CASE {
        DWORD rop;
        COLORREF expected;
    };
    // Worked on the red bytes, S = 0xF0 and D = 0xCC: OR gives 0xFC, AND 0xC0, XOR 0x3C. Bits 16
    // to 23 of a code are its truth table, with bit 4P + 2S + D for each combination. 0xB8 has
    // bits 3, 4, 5 and 7 set, so the result is D where S is set, else P.
    for (CASE k :
         {CASE{SRCCOPY, S}, CASE{SRCPAINT, v(S | D)}, CASE{SRCAND, S & D}, CASE{SRCINVERT, S ^ D},
          CASE{NOTSRCCOPY, v(~S)}, CASE{DSTINVERT, v(~D)}, CASE{PATCOPY, P}, CASE{PATINVERT, P ^ D},
          CASE{MERGECOPY, P & S}, CASE{BLACKNESS, BLACK}, CASE{WHITENESS, WHITE},
          CASE{0x00B8074A, v((S & D) | (~S & P))}}) { // the source keeps the destination, else the pattern
        CANVAS src(2, 2), dst(2, 2);
        SetPixel(src.dc, 0, 0, S);
        SetPixel(dst.dc, 0, 0, D);
        HBRUSH b = CreateSolidBrush(P);
        SelectObject(dst.dc, b);
        BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, k.rop);
        EXPECT_EQ(dst.at(0, 0), k.expected) << std::hex << k.rop;
        SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(b);
    }
    // Stretching picks the nearest pixels; a negative extent mirrors.
    CANVAS src(2, 1), dst(8, 2);
    SetPixel(src.dc, 0, 0, RED);
    SetPixel(src.dc, 1, 0, BLUE);
    StretchBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.at(3, 0), RED);
    EXPECT_EQ(dst.at(4, 0), BLUE);
    // Starts at x = 8 and runs 8 pixels to the left, so it covers 7 down to 0: the red source
    // pixel lands on 7 to 4 and the blue one on 3 to 0.
    StretchBlt(dst.dc, 8, 1, -8, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.at(0, 1), BLUE);
    EXPECT_EQ(dst.at(7, 1), RED);
}

// A BMP file as the bitmap writer makes it: file header, BITMAPINFOHEADER, palette, rows.
std::vector<BYTE> bmp_file(HBITMAP b, int bpp) {
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = 40;
    HDC dc = GetDC(nullptr);
    // With a bit count of 0 and no buffer this call just fills in the header: size, planes and
    // depth of the bitmap itself.
    GetDIBits(dc, b, 0, 0, nullptr, bi, DIB_RGB_COLORS);
    bi->bmiHeader.biBitCount = WORD(bpp);
    bi->bmiHeader.biCompression = BI_RGB;
    // Asks again in the wanted depth, still without a buffer, to get biSizeImage for it. The
    // buffer of the third call is sized from that value.
    GetDIBits(dc, b, 0, UINT(bi->bmiHeader.biHeight), nullptr, bi, DIB_RGB_COLORS);
    std::vector<BYTE> bits(bi->bmiHeader.biSizeImage);
    int lines = GetDIBits(dc, b, 0, UINT(bi->bmiHeader.biHeight), bits.data(), bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(lines, bi->bmiHeader.biHeight);
    size_t table = dib_colour_table_bytes(bi->bmiHeader);
    std::vector<BYTE> out;
    auto put16 = [&](uint32_t v) { out.push_back(BYTE(v)), out.push_back(BYTE(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    // For one bit per pixel: 14 bytes of file header, 40 of info header and 2 x 4 of colour table
    // put the rows at 62.
    uint32_t off = uint32_t(BITMAPFILEHEADER_SIZE + 40 + table);
    // Low byte first this gives 0x42 0x4D, the letters BM that open a BMP file.
    put16(0x4D42);
    put32(uint32_t(off + bits.size()));
    put32(0);
    put32(off);
    out.insert(out.end(), info.begin(), info.begin() + long(40 + table));
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

TEST(Gdi, DibsWrittenAndReadBackAgree) {
    // Width 13 makes the rows uneven: at 24 bits they have 39 bytes and are padded to 40, so a
    // slip in the padding would shift the picture.
    CANVAS c(13, 7);
    SetPixel(c.dc, 0, 0, RED);
    SetPixel(c.dc, 12, 6, BLUE);
    SetPixel(c.dc, 5, 3, RGB(1, 2, 3));
    for (int bpp : {24, 32}) {
        std::vector<BYTE> file = bmp_file(c.bmp, bpp);
        QImage back;
        ASSERT_TRUE(back.loadFromData(file.data(), int(file.size()), "BMP")) << bpp;
        EXPECT_EQ(back.size(), QSize(13, 7));
        // QImage returns 0xRRGGBB while a COLORREF is 0xBBGGRR, so red is 0xFF0000 here although
        // RGB(255, 0, 0) is 0x0000FF.
        EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0xFF0000u) << "the top row is the last in the file";
        EXPECT_EQ(back.pixel(12, 6) & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(back.pixel(5, 3) & 0xFFFFFF, 0x010203u);
        // And back into a bitmap through the packed DIB reader.
        HBITMAP again =
            bitmap_from_packed_dib(file.data() + BITMAPFILEHEADER_SIZE, file.size() - BITMAPFILEHEADER_SIZE);
        ASSERT_NE(again, nullptr);
        HDC m = CreateCompatibleDC(nullptr);
        SelectObject(m, again);
        EXPECT_EQ(GetPixel(m, 12, 6), BLUE);
        // Deleting the DC lets go of the bitmap, and DeleteObject refuses a bitmap that is still
        // selected.
        DeleteDC(m);
        DeleteObject(again);
    }
    // A monochrome bitmap as a 1-bit DIB with its two-colour table.
    CANVAS mono(10, 3, true);
    SetPixel(mono.dc, 1, 1, BLACK);
    std::vector<BYTE> file = bmp_file(mono.bmp, 1);
    QImage back;
    ASSERT_TRUE(back.loadFromData(file.data(), int(file.size()), "BMP"));
    EXPECT_EQ(back.pixel(1, 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(back.pixel(2, 1) & 0xFFFFFF, 0xFFFFFFu);
    HBITMAP m1 =
        bitmap_from_packed_dib(file.data() + BITMAPFILEHEADER_SIZE, file.size() - BITMAPFILEHEADER_SIZE);
    BITMAP bm{};
    GetObject(m1, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1) << "a black-and-white DIB stays monochrome";
    DeleteObject(m1);
    // Damaged DIBs are refused: cut short, impossible sizes, an unknown depth.
    const BYTE* dib = file.data() + BITMAPFILEHEADER_SIZE;
    size_t n = file.size() - BITMAPFILEHEADER_SIZE;
    EXPECT_EQ(bitmap_from_packed_dib(dib, n - 1), nullptr);
    EXPECT_EQ(bitmap_from_packed_dib(dib, 20), nullptr);
    std::vector<BYTE> bad(dib, dib + n);
    auto patch = [&](size_t at, int32_t v) { std::memcpy(bad.data() + at, &v, 4); };
    // Offset 4 is the width. Zero has no pixels, and 1 << 30 at one bit per pixel would need
    // 134217728 bytes for a row, far more than are there.
    patch(4, 0);
    EXPECT_EQ(bitmap_from_packed_dib(bad.data(), bad.size()), nullptr);
    patch(4, 1 << 30);
    EXPECT_EQ(bitmap_from_packed_dib(bad.data(), bad.size()), nullptr);
    bad.assign(dib, dib + n);
    bad[14] = 3; // 3 bits per pixel
    EXPECT_EQ(bitmap_from_packed_dib(bad.data(), bad.size()), nullptr);
}

// Sixteen-bit DIBs with colour masks: where the masks sit depends on the header size, and a
// header that claims more than the bytes hold is refused without reading past them.
TEST(Gdi, PackedDibMasksAreReadOnlyFromTheBytesGiven) {
    auto dib = [](uint32_t header_size, bool masks, bool pixel) {
        std::vector<uint8_t> b(40, 0);
        auto put = [&](size_t at, uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                b[at + size_t(i)] = uint8_t(v >> (8 * i));
        };
        put(0, header_size, 4);
        put(4, 1, 4);  // width
        put(8, 1, 4);  // height
        put(12, 1, 2); // planes
        put(14, 16, 2);
        put(16, BI_BITFIELDS, 4);
        if (masks) {
            // The masks sit at byte 40 in both layouts: behind a 40-byte header, inside a longer
            // one. The max keeps a 40-byte header from cutting them off again, as the buffer
            // already has 52 bytes.
            b.resize(b.size() + 12);
            put(40, 0xF800, 4);
            put(44, 0x07E0, 4);
            put(48, 0x001F, 4);
            b.resize(std::max<size_t>(b.size(), header_size)); // the rest of a longer header
        }
        // 0xF8 in the high byte of the 16 bits sets the five bits of the red mask 0xF800, full
        // red. Two more bytes pad the row to four.
        if (pixel) b.insert(b.end(), {0x00, 0xF8, 0, 0}); // one red pixel and its row padding
        return b;
    };
    struct CASE {
        const char* what;
        std::vector<uint8_t> bytes;
        bool readable;
    } cases[] = {
        {"a 40-byte header, masks after it", dib(40, true, true), true},
        {"a 52-byte header holding the masks", dib(52, true, true), true},
        {"a 108-byte header holding the masks", dib(108, true, true), true},
        {"a header that says 52 but only 40 bytes", dib(52, false, false), false},
        {"a header that says 108 but only 40 bytes", dib(108, false, false), false},
        {"a 40-byte header with no masks after it", dib(40, false, false), false},
        {"a header that says 56 cut before its masks end",
         [&] {
             // The masks end at byte 52; cutting at 51 takes away the last byte of the blue one.
             auto b = dib(56, true, false);
             b.resize(51);
             return b;
         }(),
         false},
    };
    for (const CASE& c : cases) {
        GUARDEDBYTES bytes(c.bytes);
        HBITMAP b = bitmap_from_packed_dib(bytes.data(), bytes.size());
        EXPECT_EQ(b != nullptr, c.readable) << c.what;
        if (b == nullptr) continue;
        HDC m = CreateCompatibleDC(nullptr);
        SelectObject(m, b);
        // The 5-bit value 31 has to be scaled up to 255; shifting alone would give 248.
        EXPECT_EQ(GetPixel(m, 0, 0), RED) << c.what;
        DeleteDC(m);
        DeleteObject(b);
    }
}

TEST(Gdi, StretchDibitsCountsASourceOriginFromTheBottom) {
    // A bottom-up 2 x 2 DIB: its first row in memory is the picture's bottom row.
    struct {
        BITMAPINFOHEADER h;
    } bi{{40, 2, 2, 1, 24, BI_RGB, 16, 0, 0, 0, 0}};
    // Each pixel is blue, green, red, so 0, 0, 255 is red. Two pixels take 6 bytes and the row is
    // padded to 8, which makes biSizeImage 16.
    BYTE bits[16] = {0,   0, 255, 0,   0, 255, 0, 0,  // bottom row: red red
                     255, 0, 0,   255, 0, 0,   0, 0}; // top row: blue blue
    CANVAS c(4, 4);
    StretchDIBits(c.dc, 0, 0, 2, 1, 0, 0, 2, 1, bits, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(c.at(0, 0), RED) << "source row 0 counts from the bottom";
    // The whole DIB at double width: the picture's top row goes to y = 1 and the bottom row to y =
    // 2.
    StretchDIBits(c.dc, 0, 1, 4, 2, 0, 0, 2, 2, bits, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(c.at(3, 1), BLUE);
    EXPECT_EQ(c.at(3, 2), RED);
}

TEST(Gdi, RegionsCombineAndClip) {
    // a covers 0 to 9 and b 5 to 14 in both directions. r starts empty because CombineRgn writes
    // into a region that already exists.
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), r = CreateRectRgn(0, 0, 0, 0);
    struct CASE {
        int mode, type;
        POINT in, out;
    };
    // The overlap is 5 to 9, so (7, 7) is in AND and OR but not in XOR or DIFF. AND and COPY leave
    // one rectangle, the others a shape of several.
    for (CASE k :
         {CASE{RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}}, CASE{RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
          CASE{RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}}, CASE{RGN_DIFF, COMPLEXREGION, {2, 8}, {7, 7}},
          CASE{RGN_COPY, SIMPLEREGION, {2, 2}, {12, 12}}}) {
        EXPECT_EQ(CombineRgn(r, a, b, k.mode), k.type) << k.mode;
        EXPECT_TRUE(PtInRegion(r, k.in.x, k.in.y)) << k.mode;
        EXPECT_FALSE(PtInRegion(r, k.out.x, k.out.y)) << k.mode;
    }
    RECT box;
    CombineRgn(r, a, b, RGN_OR);
    EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 15);
    HRGN e = CreateEllipticRgn(0, 0, 20, 20);
    EXPECT_TRUE(PtInRegion(e, 10, 10));
    EXPECT_FALSE(PtInRegion(e, 1, 1));

    // Clipping: nothing lands outside the clip region.
    CANVAS c(20, 20);
    SelectClipRgn(c.dc, a);
    ExcludeClipRect(c.dc, 0, 0, 3, 3);
    RECT all{0, 0, 20, 20};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.count(BLACK, all), 100 - 9);
    EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 10);
    SelectClipRgn(c.dc, nullptr);
    // FillRgn takes the region in logical units.
    SetViewportOrgEx(c.dc, 5, 5, nullptr);
    // With the origin at (5, 5) region b covers 10 to 19 on the device, so it reaches the far
    // corner and leaves (9, 9) black.
    FillRgn(c.dc, b, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    EXPECT_EQ(c.at(19, 19), RGB(128, 128, 128));
    EXPECT_EQ(c.at(9, 9), BLACK);
    for (HRGN h : {a, b, r, e})
        DeleteObject(h);
}

TEST(Gdi, PathsFillStrokeAndBecomeRegions) {
    CANVAS c(40, 40);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    HPEN red = CreatePen(PS_SOLID, 0, RED);
    SelectObject(c.dc, red);
    BeginPath(c.dc);
    MoveToEx(c.dc, 5, 5, nullptr);
    LineTo(c.dc, 35, 5);
    POINT curve[] = {{40, 20}, {30, 35}, {20, 35}};
    PolyBezierTo(c.dc, curve, 3);
    LineTo(c.dc, 5, 35);
    CloseFigure(c.dc);
    EndPath(c.dc);
    EXPECT_EQ(c.at(20, 20), WHITE) << "nothing drawn while the path is built";
    EXPECT_TRUE(StrokeAndFillPath(c.dc));
    EXPECT_EQ(c.at(20, 20), BLACK);
    EXPECT_EQ(c.at(20, 5), RED);
    EXPECT_FALSE(StrokeAndFillPath(c.dc)) << "the path is used up";
    BeginPath(c.dc);
    Rectangle(c.dc, 0, 0, 10, 10);
    EndPath(c.dc);
    HRGN r = PathToRegion(c.dc);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(PtInRegion(r, 5, 5));
    EXPECT_FALSE(PtInRegion(r, 15, 5));
    DeleteObject(r);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(red);
}

TEST(Gdi, ArcsRunCounterClockwiseFromStartToEndUnlessToldOtherwise) {
    struct CASE {
        int dir;
        POINT start, end, inside, outside;
    };
    // Circle of radius 20 about (25, 25); from the right (3 o'clock) to the top (12 o'clock).
    for (CASE k : {CASE{AD_COUNTERCLOCKWISE, {45, 25}, {25, 5}, {39, 11}, {11, 39}},
                   CASE{AD_CLOCKWISE, {45, 25}, {25, 5}, {11, 39}, {39, 11}}}) {
        CANVAS c(50, 50);
        SetArcDirection(c.dc, k.dir);
        HPEN p = CreatePen(PS_SOLID, 3, BLACK);
        SelectObject(c.dc, p);
        Arc(c.dc, 5, 5, 46, 46, k.start.x, k.start.y, k.end.x, k.end.y);
        EXPECT_GT(c.count(BLACK, RECT{k.inside.x - 2, k.inside.y - 2, k.inside.x + 3, k.inside.y + 3}), 0)
            << k.dir;
        EXPECT_EQ(c.count(BLACK, RECT{k.outside.x - 2, k.outside.y - 2, k.outside.x + 3, k.outside.y + 3}), 0)
            << k.dir;
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(p);
    }
    CANVAS c(50, 50);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Pie(c.dc, 5, 5, 46, 46, 45, 25, 25, 5);
    EXPECT_EQ(c.at(32, 18), BLACK) << "the pie fills its quarter";
    EXPECT_EQ(c.at(18, 32), WHITE);
}

TEST(Gdi, PolygonFillModes) {
    // The points go round the star so that its lines cross. The centre is wound round twice: even,
    // so ALTERNATE leaves it out, but not zero, so WINDING fills it. The tip at (20, 6) is wound
    // round once and filled either way.
    const POINT star[] = {{20, 2}, {31, 38}, {2, 14}, {38, 14}, {9, 38}};
    for (int mode : {ALTERNATE, WINDING}) {
        CANVAS c(40, 40);
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(c.dc, mode);
        Polygon(c.dc, star, 5);
        EXPECT_EQ(c.at(20, 20), mode == WINDING ? BLACK : WHITE) << mode;
        EXPECT_EQ(c.at(20, 6), BLACK);
    }
}

TEST(Gdi, SaveAndRestoreDeviceContexts) {
    CANVAS c(10, 10);
    HPEN p = CreatePen(PS_SOLID, 0, RED);
    int level = SaveDC(c.dc);
    EXPECT_EQ(level, 1);
    SelectObject(c.dc, p);
    SetMapMode(c.dc, MM_LOMETRIC);
    IntersectClipRect(c.dc, 0, 0, 1, 1);
    SetTextColor(c.dc, BLUE);
    EXPECT_EQ(SaveDC(c.dc), 2);
    SetTextColor(c.dc, RED);
    // -1 takes the latest saved state, made when the text was blue, and undoes just the change to
    // red. The next call names level 1 and brings back mapping mode, pen and clip from before the
    // changes.
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetTextColor(c.dc), BLUE);
    EXPECT_TRUE(RestoreDC(c.dc, level));
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    RECT box;
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box.right, 10);
    EXPECT_FALSE(RestoreDC(c.dc, 1)) << "nothing left to restore";
    DeleteObject(p);
}

TEST(Gdi, ObjectsSelectionAndDeletion) {
    CANVAS c(4, 4);
    HPEN p = CreatePen(PS_DASH, 0, RED);
    EXPECT_EQ(SelectObject(c.dc, p), GetStockObject(BLACK_PEN));
    LOGPEN lp{};
    EXPECT_EQ(GetObject(p, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_DASH);
    EXPECT_EQ(lp.lopnColor, RED);
    EXPECT_EQ(GetObjectType(p), OBJ_PEN);
    EXPECT_EQ(GetObjectType(c.dc), OBJ_MEMDC);
    // A pen deleted while selected keeps drawing until it is replaced.
    EXPECT_TRUE(DeleteObject(p));
    EXPECT_EQ(GetObjectType(p), 0u);
    SetPixel(c.dc, 0, 0, WHITE);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 3, 0);
    EXPECT_EQ(c.at(0, 0), RED);
    // A bitmap selected into a DC cannot be deleted, nor selected into a second DC.
    EXPECT_FALSE(DeleteObject(c.bmp));
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, c.bmp), nullptr);
    DeleteDC(other);
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock objects ignore deletion";
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT f = CreateFontIndirect(&lf);
    LOGFONT back{};
    EXPECT_EQ(GetObject(f, sizeof back, &back), int(sizeof(LOGFONT)));
    EXPECT_STREQ(back.lfFaceName, "Arial");
    DeleteObject(f);
}

TEST(Gdi, DeviceCapabilitiesAndSystemColours) {
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(GetDeviceCaps(ic, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(ic, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetDeviceCaps(ic, BITSPIXEL) * GetDeviceCaps(ic, PLANES), 32);
    EXPECT_TRUE(GetDeviceCaps(ic, RASTERCAPS) & RC_STRETCHBLT);
    EXPECT_GT(GetDeviceCaps(ic, HORZSIZE), 0);
    DeleteDC(ic);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
    LOGBRUSH lb{};
    GetObject(GetSysColorBrush(COLOR_3DSHADOW), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_3DSHADOW));
    RECT wa;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0));
    EXPECT_GT(wa.right, wa.left);
    NONCLIENTMETRICS ncm{};
    ncm.cbSize = sizeof ncm;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &ncm, 0));
    EXPECT_GT(ncm.iMenuHeight, 0);
}

TEST_F(WinTest, PaintingIsClippedToTheUpdateRegion) {
    HWND w = top(100, 100, 40, 40);
    // Lets the first paint pass, so that the update region later holds nothing but the part
    // invalidated below.
    platform_test::pump_messages();
    HDC dc = GetDC(w);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(w, dc);
    RECT part{10, 10, 20, 20};
    InvalidateRect(w, &part, FALSE);
    RECORDER::hook() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        // BeginPaint also marks the region as painted; without it WM_PAINT would keep coming.
        HDC pdc = BeginPaint(h, &ps);
        EXPECT_EQ(ps.rcPaint.left, 10);
        // Asks for the whole window, but BeginPaint's DC is clipped to 10 to 19 both ways: (15,
        // 15) turns black and (25, 25) keeps the white drawn earlier through GetDC.
        FillRect(pdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(h, &ps);
        return true;
    };
    platform_test::pump_messages();
    QImage img = platform_test::grab_window(w);
    EXPECT_EQ(img.pixel(15, 15) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(25, 25) & 0xFFFFFF, 0xFFFFFFu);
    // An own-DC class keeps its DC and what was selected into it.
    HWND v = top(0, 0, 10, 10, WS_POPUP | WS_VISIBLE, CS_OWNDC);
    HDC d1 = GetDC(v);
    SetTextColor(d1, RED);
    ReleaseDC(v, d1);
    HDC d2 = GetDC(v);
    // ReleaseDC leaves an own DC as it is, so both calls give one DC and the red text colour is
    // still set.
    EXPECT_EQ(d1, d2);
    EXPECT_EQ(GetTextColor(d2), RED);
    ReleaseDC(v, d2);
}

} // namespace

namespace {

TEST(Gdi, FramesFocusRectanglesAndInversionsUndoThemselves) {
    CANVAS c(30, 30);
    c.gradient();
    std::vector<COLORREF> before = c.pixels();
    RECT r{3, 4, 25, 20};
    DrawFocusRect(c.dc, &r);
    EXPECT_NE(c.pixels(), before);
    EXPECT_EQ(c.at(5, 10), before[size_t(10 * 30 + 5)]) << "only the dotted frame changes";
    DrawFocusRect(c.dc, &r);
    EXPECT_EQ(c.pixels(), before);
    InvertRect(c.dc, &r);
    InvertRect(c.dc, &r);
    EXPECT_EQ(c.pixels(), before);
    CANVAS f(30, 30);
    FrameRect(f.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The rectangle is 22 wide and 16 high: two full rows of 22, and two sides of 14 because the
    // corners are already in the rows.
    EXPECT_EQ(f.count(RGB(0, 0, 0), RECT{0, 0, 30, 30}), 2 * 22 + 2 * 14);
    EXPECT_EQ(f.at(24, 19), RGB(0, 0, 0));
    EXPECT_EQ(f.at(10, 10), RGB(255, 255, 255));
}

TEST(Gdi, TabbedTextReachesTheTabStops) {
    CANVAS c(300, 30);
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT f = CreateFontIndirect(&lf);
    SelectObject(c.dc, f);
    const INT stops[] = {100, 200};
    DWORD ext = GetTabbedTextExtent(c.dc, "a\tb\tc", 5, 2, stops);
    SIZE cw;
    GetTextExtentPoint32(c.dc, "c", 1, &cw);
    // b begins at 100 and c at 200, so the width is the second stop plus the width of c. It needs
    // a and b to end before their next stops.
    EXPECT_EQ(LOWORD(ext), 200 + cw.cx);
    SetBkMode(c.dc, TRANSPARENT);
    TabbedTextOut(c.dc, 0, 0, "\tx", 2, 2, stops, 0);
    EXPECT_GE(c.ink().left, 100);
    DeleteObject(f);
}

} // namespace
