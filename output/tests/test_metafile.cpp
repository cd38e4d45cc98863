// The metafile device: the sample exported and converted by emf2svg, its records (curves as
// polylines, the mapping to 600 units per inch, the page clip), the clipboard, and a metafile
// that cannot be written.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "output/emfdvc.h"
#include "output/testdevices/filedevices.h"
#include "platform/winshell.h"

namespace {

// How many records of each type the file holds; empty when the records do not walk to its end.
std::map<uint32_t, int> record_types(const std::string& emf) {
    std::map<uint32_t, int> types;
    for (size_t at = 0; at + 8 <= emf.size();) {
        const uint32_t type = le32(emf, at), size = le32(emf, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > emf.size()) return {};
        ++types[type];
        at += size;
        if (type == EMR_EOF) return at == emf.size() ? types : std::map<uint32_t, int>{};
    }
    return {};
}

std::string metafile_of(const std::string& file) {
    {
        EMFDVC emf(file.c_str(), 0, 1, 0xFFFFFF, INCH);
        render(emf, sample_area(), {0, 0}, [](DVC& d) { draw_sample(d, 1); });
    }
    return read_file(file);
}

} // namespace

TEST(MetafileExport, TheSampleConvertsWithEmf2svg) {
    const std::string file = artifact("sample.emf");
    const std::string emf = metafile_of(file);
    ASSERT_GT(emf.size(), 1000u);
    EXPECT_EQ(le32(emf, 0), EMR_HEADER);
    EXPECT_EQ(le32(emf, 40), ENHMETA_SIGNATURE);
    const std::string svg = artifact("sample_emf.svg");
    const TOOLRUN run = run_tool({"emf2svg-conv", "-i", file, "-o", svg}, scratch_folder("emf2svg"));
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    const std::string text = read_file(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    // Every kind of shape the device wrote comes out as an SVG shape.
    size_t shapes = 0;
    for (const char* tag : {"<path", "<polyline", "<polygon", "<rect", "<ellipse"})
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
            ++shapes;
    EXPECT_GT(shapes, 50u);
    EXPECT_NE(text.find("</svg>"), std::string::npos);
}

TEST(MetafileExport, CurvesArriveAsPolylinesAtSixHundredUnitsPerInch) {
    const std::string emf = metafile_of(scratch_folder("emf") + "/records.emf");
    const std::map<uint32_t, int> types = record_types(emf);
    ASSERT_FALSE(types.empty()) << "the records walk to the end record";
    for (uint32_t curve : {EMR_POLYBEZIER, EMR_POLYBEZIER16, EMR_POLYBEZIERTO, EMR_POLYBEZIERTO16,
                           EMR_BEGINPATH, EMR_STROKEANDFILLPATH, EMR_FILLPATH})
        EXPECT_EQ(types.count(curve), 0u) << "record " << curve;
    EXPECT_GT(types.count(EMR_POLYLINE16) + types.count(EMR_POLYLINE), 0u);
    EXPECT_GT(types.count(EMR_ELLIPSE), 0u);
    EXPECT_GT(types.count(EMR_SETMAPMODE), 0u);
    // Window extents of 600 units for the display's inch, and the page of 4 x 2 inches.
    bool extent = false;
    for (size_t at = 0; at + 16 <= emf.size();) {
        const uint32_t type = le32(emf, at), size = le32(emf, at + 4);
        if (type == EMR_SETWINDOWEXTEX) extent = le32(emf, at + 8) == 600 && le32(emf, at + 12) == 600;
        if (size < 8) break;
        at += size;
    }
    EXPECT_TRUE(extent);
    // The drawing's bounds (display pixels) span the 4 inches of the sample, at the display's
    // pixels per inch.
    HDC display = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    const int dpi = GetDeviceCaps(display, LOGPIXELSX);
    DeleteDC(display);
    const auto right = static_cast<int32_t>(le32(emf, 16)), left = static_cast<int32_t>(le32(emf, 8));
    EXPECT_NEAR(right - left, 4 * dpi, 4);
}

TEST(MetafileExport, WithoutAFileTheMetafileGoesToTheClipboard) {
    {
        EMFDVC emf(nullptr, 0, 0, 0xFFFFFF, INCH);
        render(emf, BOX::raw(0, 0, INCH, INCH), {0, 0},
               [](DVC& d) { d.draw_round_pad(0, 0, 0, 0, INCH / 2, 0, 1); });
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE on_clipboard = GetClipboardData(CF_ENHMETAFILE);
    ASSERT_NE(on_clipboard, nullptr);
    ENHMETAHEADER header{};
    EXPECT_GT(GetEnhMetaFileHeader(static_cast<HENHMETAFILE>(on_clipboard), sizeof header, &header), 0u);
    EXPECT_EQ(header.dSignature, ENHMETA_SIGNATURE);
    CloseClipboard();
    // The same with a name but no file wanted.
    const std::string unwanted = scratch_folder("emfnofile") + "/unwanted.emf";
    {
        EMFDVC emf(unwanted.c_str(), 1, 0, 0xFFFFFF, INCH);
        render(emf, BOX::raw(0, 0, INCH, INCH), {0, 0}, [](DVC&) {});
    }
    EXPECT_EQ(read_file(unwanted), "");
}

TEST(MetafileExport, AMetafileThatCannotBeWrittenIsReported) {
    ERRORLOG log;
    const std::string missing = scratch_folder("emffail") + "/no/such/folder/board.emf";
    {
        EMFDVC emf(missing.c_str(), 0, 1, 0xFFFFFF, INCH);
        render(emf, BOX::raw(0, 0, INCH, INCH), {0, 0},
               [](DVC& d) { d.draw_round_pad(0, 0, 0, 0, INCH / 2, 0, 1); });
    }
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(missing), std::string::npos) << log.errors[0];
}

TEST(MetafileExport, ABitmapLandsInTheDisplayPixelsOfThePage) {
    const MONODIB dib;
    const std::string file = scratch_folder("emfbitmap") + "/bitmap.emf";
    {
        EMFDVC emf(file.c_str(), 0, 0, 0xFFFFFF, INCH);
        render(emf, BOX::raw(0, 0, INCH, INCH), {0, 0}, [&](DVC& d) {
            BITMAPPLACEMENT b;
            b.placement = TRANSFORM{INCH / 4, INCH / 4, 0, 0};
            b.width = b.height = INCH / 2;
            b.bits = dib.rows;
            b.info = dib.info();
            b.colour = 1;
            d.draw_bitmap(b);
        });
    }
    const std::string emf = read_file(file);
    ASSERT_FALSE(record_types(emf).empty());
    // The header's bounds (display pixels) are the bitmap's: from a quarter to three quarters
    // of the display's inch.
    HDC display = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    const int dpi = GetDeviceCaps(display, LOGPIXELSX);
    DeleteDC(display);
    EXPECT_NEAR(static_cast<int32_t>(le32(emf, 8)), dpi / 4, 2);
    EXPECT_NEAR(static_cast<int32_t>(le32(emf, 12)), dpi / 4, 2);
    EXPECT_NEAR(static_cast<int32_t>(le32(emf, 16)), 3 * dpi / 4, 2);
    EXPECT_NEAR(static_cast<int32_t>(le32(emf, 20)), 3 * dpi / 4, 2);
}
