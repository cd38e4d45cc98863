// The bitmap device and the bitmap file writer: the sample exported at each depth and read back
// by Pillow (mode, size, colour table, ink), the file layout of a narrow monochrome bitmap, the
// packed form, the clipboard, handing the bitmap over, and the failures reported.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "output/bmpdvc.h"
#include "output/dibfile.h"
#include "output/gstyle.h"
#include "output/testdevices/filedevices.h"
#include "platform/winbase.h"
#include "platform/winshell.h"

TEST(BitmapExport, TheSampleIsReadByPillowAtEveryDepth) {
    struct CASE {
        int bits;
        const char* mode;
        int palette; // entries of the colour table
    };
    long true_colour_ink = -1;
    for (const CASE& c : {CASE{32, "RGB", 0}, CASE{8, "P", 256}, CASE{4, "P", 16}, CASE{1, "1", 2}}) {
        const std::string file = artifact("sample_" + std::to_string(c.bits) + "bit.bmp");
        {
            BMPDVC bmp(file.c_str(), 0, c.bits, 0xFFFFFF, INCH, 200);
            render(bmp, sample_area(), {0, 0}, [](DVC& d) { draw_sample(d, 1); });
        }
        const std::string bytes = read_file(file);
        ASSERT_GT(bytes.size(), 54u) << c.bits;
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(le32(bytes, 2), bytes.size());
        EXPECT_EQ(le32(bytes, 10), 54u + 4u * static_cast<uint32_t>(c.palette));
        EXPECT_EQ(le16(bytes, 28), c.bits);
        bool black = false, white = false;
        for (int i = 0; i < c.palette; ++i) {
            black = black || le32(bytes, 54 + 4 * static_cast<size_t>(i)) == 0;
            white = white || le32(bytes, 54 + 4 * static_cast<size_t>(i)) == 0xFFFFFF;
        }
        EXPECT_EQ(black && white, c.palette != 0) << "the table holds black and white";
        const std::string script =
            "import sys\n"
            "from PIL import Image\n"
            "im = Image.open(sys.argv[1])\n"
            "pal = im.getpalette()\n"
            "g = im.convert('L')\n"
            "dark = sum(1 for v in g.getdata() if v < 128)\n"
            "print(im.format, im.mode, im.size[0], im.size[1], len(pal) // 3 if pal else 0, dark)\n";
        const TOOLRUN run = run_tool({system_python(), "-c", script, file}, scratch_folder("pil"));
        ASSERT_EQ(run.code, 0) << run.err;
        char format[16] = {}, mode[16] = {};
        int w = 0, h = 0, palette = 0;
        long dark = 0;
        ASSERT_EQ(
            std::sscanf(run.out.c_str(), "%15s %15s %d %d %d %ld", format, mode, &w, &h, &palette, &dark), 6)
            << run.out;
        EXPECT_STREQ(format, "BMP");
        EXPECT_STREQ(mode, c.mode) << c.bits;
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 400);
        if (std::string(mode) == "P") {
            EXPECT_GE(palette, c.palette) << c.bits;
        }
        // The same ink, black on white, at every depth.
        if (true_colour_ink < 0) true_colour_ink = dark;
        EXPECT_GT(dark, 10000) << c.bits;
        EXPECT_NEAR(dark, true_colour_ink, true_colour_ink / 50) << c.bits;
        // Qt reads the file the same way round: each item of the sample in its own cell.
        const QImage image(QString::fromStdString(file));
        ASSERT_FALSE(image.isNull());
        expect_sample_coverage(image, 200, 0, 400, sample_items(), AREAS::NONE);
    }
}

TEST(BitmapExport, AOneBitBitmapThirtyThreeWideHasRowsOfEightBytes) {
    HBITMAP b = CreateBitmap(33, 3, 1, 1, nullptr);
    ASSERT_NE(b, nullptr);
    const std::string file = scratch_folder("dib") + "/narrow.bmp";
    ASSERT_NE(dib_write(file.c_str(), b, nullptr, 1), nullptr);
    const std::string bytes = read_file(file);
    EXPECT_EQ(le32(bytes, 10), 62u) << "the pixels follow two colour table entries";
    EXPECT_EQ(le32(bytes, 14), 40u);
    EXPECT_EQ(le32(bytes, 18), 33u);
    EXPECT_EQ(le32(bytes, 22), 3u);
    EXPECT_EQ(le16(bytes, 26), 1u);
    EXPECT_EQ(le32(bytes, 30), 0u);
    EXPECT_EQ(le32(bytes, 34), 8u * 3u) << "rows of 8 bytes";
    EXPECT_EQ(bytes.size(), 62u + 24u);
    EXPECT_EQ(le32(bytes, 2), bytes.size());
    // The header's helpers agree; the packed form is the file without its 14 bytes.
    EXPECT_EQ(dib_colour_count(bytes.data() + 14), 2);
    EXPECT_EQ(dib_colour_table_size(bytes.data() + 14), 8);
    HGLOBAL packed = dib_write(nullptr, b, nullptr, 1);
    ASSERT_NE(packed, nullptr);
    ASSERT_EQ(GlobalSize(packed), bytes.size() - 14);
    EXPECT_EQ(std::memcmp(GlobalLock(packed), bytes.data() + 14, bytes.size() - 14), 0);
    GlobalUnlock(packed);
    GlobalFree(packed);
    HGLOBAL header = dib_make_header(b, 24, 0);
    ASSERT_NE(header, nullptr);
    const std::string h(static_cast<const char*>(GlobalLock(header)), GlobalSize(header));
    GlobalUnlock(header);
    GlobalFree(header);
    EXPECT_EQ(h.size(), 40u);
    EXPECT_EQ(le16(h, 14), 24u);
    EXPECT_EQ(le32(h, 20), 100u * 3u) << "24-bit rows of 33 pixels take 100 bytes";
    DeleteObject(b);
    // The old 12-byte header has 3 bytes per entry.
    uint8_t core[12] = {12, 0, 0, 0, 4, 0, 4, 0, 1, 0, 4, 0};
    EXPECT_EQ(dib_colour_table_size(core), 48);
}

TEST(BitmapExport, TheClipboardOrTheCallerCanHaveTheBitmap) {
    {
        BMPDVC bmp(nullptr, 1, 32, 0xFFFFFF, INCH, 100);
        render(bmp, BOX::raw(0, 0, INCH, INCH), {0, 0},
               [](DVC& d) { d.draw_round_pad(0, 0, 0, 0, INCH / 2, 0, 1); });
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE on_clipboard = GetClipboardData(CF_BITMAP);
    EXPECT_NE(on_clipboard, nullptr);
    BITMAP bm{};
    EXPECT_NE(GetObject(on_clipboard, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, 100);
    CloseClipboard();
    HBITMAP taken;
    {
        BMPDVC bmp(nullptr, 0, 1, 0xFFFFFF, INCH, 100);
        render(bmp, BOX::raw(0, 0, INCH, INCH / 2), {0, 0}, [](DVC&) {});
        taken = bmp.take_bitmap();
        EXPECT_EQ(bmp.take_bitmap(), nullptr) << "the device has none left";
    }
    // The device is gone; the bitmap is the caller's.
    ASSERT_NE(GetObject(taken, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, 100);
    EXPECT_EQ(bm.bmHeight, 50);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(taken);
}

TEST(BitmapExport, FailuresAreReportedAndAnOldFileIsKept) {
    ERRORLOG log;
    // A file that cannot be written: reported, nothing else touched.
    const std::string folder = scratch_folder("dibfail");
    const std::string missing = folder + "/no/such/folder/board.bmp";
    {
        BMPDVC bmp(missing.c_str(), 0, 8, 0xFFFFFF, INCH, 100);
        render(bmp, BOX::raw(0, 0, INCH, INCH), {0, 0}, [](DVC&) {});
    }
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(missing), std::string::npos) << log.errors[0];
    // A bitmap beyond what can be made: reported, and drawing goes into nothing.
    log.errors.clear();
    {
        BMPDVC bmp(nullptr, 0, 32, 0xFFFFFF, INCH, 100);
        render(bmp, BOX::raw(0, 0, 800 * INCH, 800 * INCH), {0, 0},
               [](DVC& d) { d.draw_round_pad(0, 0, 0, 0, INCH, 0, 1); });
        EXPECT_EQ(bmp.take_bitmap(), nullptr);
    }
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("system error"), std::string::npos) << log.errors[0];
    // A write that fails part way (a full disk is the same) leaves the old file whole.
    const std::string kept = folder + "/kept.bmp";
    write_file(kept, "old contents");
    chmod(folder.c_str(), 0500);
    HBITMAP b = CreateBitmap(8, 8, 1, 1, nullptr);
    if (access(folder.c_str(), W_OK) != 0) {
        EXPECT_EQ(dib_write(kept.c_str(), b, nullptr, 1), nullptr);
        EXPECT_EQ(read_file(kept), "old contents");
    }
    chmod(folder.c_str(), 0700);
    DeleteObject(b);
}
