// Enhanced metafiles from the project's own writer: the file's structure record by record, and a
// conversion by the outside converter emf2svg-conv.
#include <QFile>
#include <QProcess>
#include <cstring>
#include <string>

#include "platform/sheencall.h"
#include "platform/tests/winfixture.h"
#include "platform/wingdi.h"

namespace {

// Records GDI calls into enhanced metafiles and checks the resulting bytes and handles.
// draw_sample draws one picture into a metafile DC; the first test closes that DC, walks the file
// record by record and hands it to a converter. The second test takes a metafile without a file
// name through copying and damaged input, and the third checks that the clipboard deletes what it
// was given. Closing the DC yields the handle the bytes are read from, and that handle needs its
// own delete unless the clipboard took it.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

std::string artifact(const char* name) {
    return std::string(QUOR_ARTIFACTS_DIR) + "/" + name;
}

// Draws what the metafile device draws: the 600-units-per-inch mapping, pens, brushes, shapes, text,
// regions, a bitmap and the graphics wrapper's text.
void draw_sample(HDC dc) {
    // The scalable mode has to be set first, since extents are ignored in the fixed modes. 600
    // logical units then cover LOGPIXELSX device pixels, so at 96 pixels to the inch x = 600 lands
    // on 96.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 600, 600, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), nullptr);
    HPEN pen = CreatePen(PS_SOLID, 12, RGB(200, 0, 0));
    // Width 0 means one device pixel under any mapping. The dashes need it, because a PS_DASH pen
    // wider than a pixel draws solid.
    HPEN dash = CreatePen(PS_DASH, 0, RGB(0, 0, 160));
    LOGBRUSH lb{BS_SOLID, RGB(0, 120, 0), 0};
    HPEN round = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 30, &lb, 0, nullptr);
    HBRUSH fill = CreateSolidBrush(RGB(255, 220, 0));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
    HGDIOBJ op = SelectObject(dc, pen);
    HGDIOBJ ob = SelectObject(dc, fill);
    Rectangle(dc, 60, 60, 600, 400);
    SelectObject(dc, hatch);
    Ellipse(dc, 700, 60, 1200, 400);
    SelectObject(dc, dash);
    // Coordinates stay within 16 bits, which is what lets the test look for the POLYLINE16 and
    // POLYPOLYGON16 records.
    const POINT line[] = {{60, 500}, {300, 700}, {600, 500}, {900, 700}};
    Polyline(dc, line, 4);
    SelectObject(dc, round);
    MoveToEx(dc, 60, 800, nullptr);
    LineTo(dc, 1200, 800);
    SelectObject(dc, pen);
    const POINT tri[] = {{1300, 60}, {1700, 60}, {1500, 400}, {1350, 500}, {1650, 500}, {1500, 700}};
    // Splits the six points into two triangles of three; the counts must add up to the number of
    // points in the array.
    const INT counts[] = {3, 3};
    PolyPolygon(dc, tri, counts, 2);
    // The box centre is (280, 1100): the arc runs from 3 o'clock at (500, 1100) counter-clockwise
    // to 12 o'clock at (280, 900), the upper right quarter.
    Arc(dc, 60, 900, 500, 1300, 500, 1100, 280, 900);
    SaveDC(dc);
    IntersectClipRect(dc, 600, 900, 1100, 1300);
    HRGN r = CreateRectRgn(600, 900, 900, 1200);
    FillRgn(dc, r, hatch);
    DeleteObject(r);
    // -1 undoes the latest SaveDC and with it the clip rectangle; otherwise the shapes and text
    // that follow, which lie outside it, would be cut off.
    RestoreDC(dc, -1);
    RECT fr{1200, 900, 1500, 1200};
    FillRect(dc, &fr, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    SetPixel(dc, 1600, 1000, RGB(0, 0, 0));
    // A path stands for a polygon here.
    BeginPath(dc);
    MoveToEx(dc, 1600, 1100, nullptr);
    LineTo(dc, 1800, 1100);
    LineTo(dc, 1700, 1300);
    CloseFigure(dc);
    EndPath(dc);
    // Uses the selected pen and the hatch brush, still selected since the ellipse. FillRgn and
    // FillRect took their brushes as arguments and left the selection alone.
    StrokeAndFillPath(dc);
    // Text in a font of its own.
    LOGFONT lf{};
    lf.lfHeight = -120;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ of = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOut(dc, 60, 1400, "QUOR board", 10);
    SelectObject(dc, of);
    // A bitmap copied in.
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(8, 8, 1, 32, nullptr);
    HGDIOBJ obmp = SelectObject(mem, bmp);
    for (int i = 0; i < 8; ++i)
        SetPixel(mem, i, i, RGB(255, 0, 255));
    // Back to one unit per pixel: the 8 x 8 bitmap becomes a 64 x 64 pixel square at (300, 250),
    // and the 600-unit mapping no longer applies to what follows.
    SetMapMode(dc, MM_TEXT);
    StretchBlt(dc, 300, 250, 64, 64, mem, 0, 0, 8, 8, SRCCOPY);
    SelectObject(mem, obmp);
    DeleteObject(bmp);
    DeleteDC(mem);
    // Text of the graphics wrapper arrives as outlines.
    LOGFONT rec{};
    rec.lfHeight = 100;
    std::strcpy(rec.lfFaceName, "Arial");
    float m[6] = {0.3f, 0, 0, 0.3f, 200, 360};
    _gdiplus_drawtext(dc, m, &rec, 0, "Wrap", nullptr, RGB(0, 90, 0));
    SelectObject(dc, op);
    SelectObject(dc, ob);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(dash), static_cast<HGDIOBJ>(round),
                      static_cast<HGDIOBJ>(fill), static_cast<HGDIOBJ>(hatch), static_cast<HGDIOBJ>(font)})
        DeleteObject(o);
}

TEST(Emf, TheWriterMakesAWellFormedFileThatConvertsCleanly) {
    std::string path = artifact("platform_sample.emf");
    // A file left from an earlier run could otherwise pass for the output of this one.
    QFile::remove(QString::fromStdString(path));
    // The description is two strings, each ended by a zero, with one more zero to close the list;
    // the literal's own terminator supplies that last one.
    HDC dc = CreateEnhMetaFile(nullptr, path.c_str(), nullptr, "QUOR\0Sample board\0");
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), OBJ_ENHMETADC);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY) << "the reference device answers";
    draw_sample(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ASSERT_NE(emf, nullptr);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray raw = f.readAll();
    std::vector<uint8_t> b(raw.begin(), raw.end());
    std::vector<uint8_t> held(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, UINT(held.size()), held.data());
    EXPECT_EQ(held, b) << "the handle and the file hold the same bytes";

    // Header, then records of sizes that add up, ended by EMR_EOF.
    ASSERT_GE(b.size(), 108u);
    // Fixed offsets in the header: record type at 0, signature at 40, total file size in bytes at
    // 48.
    EXPECT_EQ(u32(b, 0), EMR_HEADER);
    EXPECT_EQ(u32(b, 40), ENHMETA_SIGNATURE);
    EXPECT_EQ(u32(b, 48), b.size());
    ENHMETAHEADER h{};
    ASSERT_EQ(GetEnhMetaFileHeader(emf, sizeof h, &h), sizeof h);
    EXPECT_LT(h.rclBounds.left, h.rclBounds.right);
    EXPECT_GT(h.rclFrame.right, 0);
    EXPECT_EQ(h.szlDevice.cx, GetSystemMetrics(SM_CXSCREEN));
    size_t at = 0;
    DWORD records = 0, last = 0;
    std::vector<DWORD> types;
    while (at < b.size()) {
        ASSERT_LE(at + 8, b.size());
        DWORD type = u32(b, at), size = u32(b, at + 4);
        // A size counts the record's own 8 bytes of type and size. Anything smaller is refused
        // here, as a size of 0 would keep the loop on the same record forever.
        ASSERT_GE(size, 8u) << "record " << records;
        ASSERT_EQ(size % 4, 0u) << "record " << records;
        ASSERT_LE(at + size, b.size());
        types.push_back(type);
        last = type;
        at += size;
        ++records;
    }
    EXPECT_EQ(records, h.nRecords);
    EXPECT_EQ(last, EMR_EOF);
    for (DWORD t :
         {EMR_SETMAPMODE, EMR_CREATEPEN, EMR_RECTANGLE, EMR_ELLIPSE, EMR_POLYLINE16, EMR_POLYPOLYGON16,
          EMR_ARC, EMR_FILLRGN, EMR_EXTTEXTOUTW, EMR_STRETCHDIBITS, EMR_SAVEDC, EMR_RESTOREDC, EMR_BEGINPATH,
          EMR_STROKEANDFILLPATH, EMR_DELETEOBJECT, EMR_EXTCREATEFONTINDIRECTW})
        EXPECT_NE(std::find(types.begin(), types.end(), t), types.end()) << "record type " << t;

    // The outside converter reads it without complaint.
    std::string svg = artifact("platform_sample.svg");
    QProcess conv;
    conv.start("emf2svg-conv", {"-v", "-i", QString::fromStdString(path), "-o", QString::fromStdString(svg)});
    // Also fails when the converter can't be started, so emf2svg-conv must be on the search path.
    // The limit is 20 seconds.
    ASSERT_TRUE(conv.waitForFinished(20000));
    EXPECT_EQ(conv.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(conv.exitCode(), 0) << conv.readAllStandardError().toStdString();
    QByteArray report = conv.readAllStandardOutput() + conv.readAllStandardError();
    EXPECT_FALSE(report.contains("corruption")) << "every record reads as well-formed";
    QFile s(QString::fromStdString(svg));
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    QByteArray text = s.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("QUOR board")) << "the text record";
    EXPECT_GE(text.count("<path") + text.count("<rect") + text.count("<ellipse") + text.count("<polygon"), 5);
    DeleteEnhMetaFile(emf);
}

TEST(Emf, MetafilesInMemoryCopiesAndDamagedBytes) {
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    Rectangle(dc, 0, 0, 10, 10);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ASSERT_NE(emf, nullptr);
    std::vector<BYTE> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    ASSERT_EQ(GetEnhMetaFileBits(emf, UINT(bytes.size()), bytes.data()), bytes.size());
    HENHMETAFILE again = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(again, nullptr);
    std::string path = artifact("platform_copy.emf");
    HENHMETAFILE copy = CopyEnhMetaFile(again, path.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(QFile(QString::fromStdString(path)).size(), qint64(bytes.size()));
    // The signature starts at byte 40, so these 40 bytes end just before it.
    EXPECT_EQ(SetEnhMetaFileBits(40, bytes.data()), nullptr) << "cut short";
    std::vector<BYTE> bad = bytes;
    bad[40] ^= 0xFF;
    EXPECT_EQ(SetEnhMetaFileBits(UINT(bad.size()), bad.data()), nullptr) << "no signature";
    EXPECT_EQ(CreateEnhMetaFile(nullptr, "/nonexistent-folder/x.emf", nullptr, nullptr), nullptr);
    EXPECT_EQ(CloseEnhMetaFile(GetDC(nullptr)), nullptr) << "not a metafile DC";
    for (HENHMETAFILE h : {emf, again, copy})
        EXPECT_TRUE(DeleteEnhMetaFile(h));
}

TEST(Emf, GraphicsObjectsOnTheClipboardBelongToIt) {
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    Ellipse(dc, 0, 0, 20, 20);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    HBITMAP b1 = CreateBitmap(4, 4, 1, 32, nullptr), b2 = CreateBitmap(4, 4, 1, 32, nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // On success the clipboard owns the handle, which is why this test deletes neither the bitmaps
    // nor the metafile.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, b1), b1);
    EXPECT_EQ(SetClipboardData(CF_ENHMETAFILE, emf), emf);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(GetClipboardData(CF_ENHMETAFILE), emf);
    SetClipboardData(CF_BITMAP, b2);
    EXPECT_EQ(GetObjectType(b1), 0u) << "the replaced bitmap was deleted";
    EXPECT_EQ(SetClipboardData(CF_BITMAP, reinterpret_cast<HANDLE>(0x1234)), nullptr) << "not a bitmap";
    EmptyClipboard();
    EXPECT_EQ(GetObjectType(b2), 0u);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    CloseClipboard();
}

} // namespace
