// The bitmap import: monochrome bitmap files built here field by field, placed as bitmap objects
// of their size on Top Silk; files that are damaged, of more colours, or too large for a board
// refused with their warning and nothing placed; placing cancelled.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cam/bmpimport.h"
#include "cam/tests/cadcamboard.h"
#include "core/recordfields.h"
#include "layout/bitmapobject.h"
#include "layout/objectlist.h"

namespace {

// A bitmap file: the 14-byte file header, the 40-byte information header, the colour table and
// the pixel rows (each padded to 4 bytes), every field little-endian at its offset.
struct BMPFILE {
    int32_t width = 100, height = 50;
    uint16_t bits = 1;
    int32_t x_ppm = 0, y_ppm = 0;
    uint32_t colours_used = 0;
    uint32_t compression = 0;
    uint32_t info_size = 40;
    uint32_t gap = 0;         // bytes between the colour table and the pixels
    int32_t bits_offset = -1; // -1: where the pixels are

    std::vector<uint8_t> bytes() const {
        // A count of 0 means the full table: 2 entries for 1 bit, 256 for 8 bits. Above 8 bits
        // there is no table.
        const uint32_t entries = bits <= 8 ? (colours_used != 0 ? colours_used : 1u << bits) : 0;
        // Rounds the row up to whole 32-bit words: 100 pixels of 1 bit take 131 / 32 = 4 words, 16
        // bytes; 33 pixels take 2 words, 8 bytes.
        const uint32_t stride = (static_cast<uint32_t>(width) * bits + 31) / 32 * 4;
        const uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
        // For the default file this is 14 + 40 + 8 + 0 = 62, and 50 rows of 16 bytes make the file
        // 862 bytes long.
        const uint32_t pixels_at = 14 + info_size + 4 * entries + gap;
        std::vector<uint8_t> b(pixels_at + stride * rows, 0);
        b[0] = 'B';
        b[1] = 'M';
        put_le32(&b[2], static_cast<int32_t>(b.size()));
        // Only the header's claim changes with bits_offset; the pixels themselves stay at
        // pixels_at, which is how a test makes the two disagree.
        put_le32(&b[10], bits_offset >= 0 ? bits_offset : static_cast<int32_t>(pixels_at));
        uint8_t* info = &b[14];
        put_le32(info, static_cast<int32_t>(info_size));
        put_le32(info + 4, width);
        put_le32(info + 8, height);
        put_le16(info + 12, 1);
        put_le16(info + 14, bits);
        put_le32(info + 16, static_cast<int32_t>(compression));
        put_le32(info + 20, static_cast<int32_t>(stride * rows));
        put_le32(info + 24, x_ppm);
        put_le32(info + 28, y_ppm);
        put_le32(info + 32, static_cast<int32_t>(colours_used));
        // A table of one entry has no colour 1, and writing it would spill into the gap or the
        // pixels. Colour 0 stays black from the zero fill.
        if (entries >= 2) put_le32(&b[14 + info_size + 4], 0xFFFFFF); // colour 1 white
        // A diagonal of set pixels, so the rows can be told apart.
        for (uint32_t y = 0; y < rows && bits == 1 && width > 0; ++y) {
            const uint32_t x = y % static_cast<uint32_t>(width);
            // The leftmost pixel is the top bit of its byte: x = 9 sets 0x40 in byte 1 of the row.
            b[pixels_at + y * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        return b;
    }
};

// Walks the whole object list and keeps what casts to a bitmap. The pointers are borrowed from the
// list, so they must not be used after the design is reset.
std::vector<BITMAPOBJECT*> bitmaps() {
    std::vector<BITMAPOBJECT*> out;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* b = dynamic_cast<BITMAPOBJECT*>(o)) out.push_back(b);
    return out;
}

// The user places the outline where it was offered, moved by the offset, or cancels (Escape).
class PLACER : public LAYOUTHOOKS {
public:
    // Installs itself as the layout hooks and remembers the previous ones, which the destructor
    // puts back. A PLACER must therefore live for the whole import it answers.
    PLACER() : old_(set_layout_hooks(this)) {}
    ~PLACER() override { set_layout_hooks(old_); }
    int block_drag(const BOX& outline, POINT& offset) override {
        // The outline is recorded before the answer is given, so a cancelled placement still
        // counts as offered.
        offered.push_back(outline);
        offset = move;
        return place;
    }
    POINT view_centre() override { return {1000000, 1000000}; }
    bool choose_file(int, const char* title, const char* filter, char* path, int size, int*) override {
        // Recorded before the cancel below, so a test can check the title and filter even when no
        // file is chosen.
        asked = std::string(title) + " | " + filter;
        if (chosen.empty()) return false;
        std::snprintf(path, static_cast<size_t>(size), "%s", chosen.c_str());
        return true;
    }
    std::vector<BOX> offered;
    POINT move{0, 0};
    int place = 1;
    std::string chosen, asked;

private:
    LAYOUTHOOKS* old_;
};

} // namespace

class BMPIMPORTS : public SAMPLEBOARD {
protected:
    void SetUp() override {
        SAMPLEBOARD::SetUp();
        // The sample board is cleared because the tests count every bitmap in the design and
        // expect to start from none.
        reset_design();
        folder_ = scratch_folder("bmpimport");
    }
    std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = folder_ + "/" + name;
        write_file(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    std::string folder_;
};

TEST_F(BMPIMPORTS, AMonochromeBitmapIsPlacedOfItsSizeOnTopSilk) {
    struct CASE {
        const char* what;
        BMPFILE bmp;
        int32_t width, height; // length units on the board
    };
    BMPFILE plain;
    BMPFILE dpi200;
    // At 7874 pixels a metre and 100000000 units a metre, 100 pixels are 1270002.54 units,
    // expected as 1270003, and 50 pixels are 635001.27, expected as 635001.
    dpi200.x_ppm = dpi200.y_ppm = 7874; // 200 dots per inch
    BMPFILE one_resolution;
    one_resolution.x_ppm = 7874; // the other is 0: 100 pixels an inch
    BMPFILE negative;
    negative.x_ppm = negative.y_ppm = -7874; // no resolution either
    BMPFILE top_down;
    top_down.height = -50;
    BMPFILE wide;
    // 33 pixels at 100 an inch are 33 * 25400 = 838200 units; the padding bits of each row add
    // nothing to the width.
    wide.width = 33; // rows of 8 bytes
    BMPFILE gap;
    gap.gap = 6; // the pixels where the file header says, after six bytes of nothing
    BMPFILE one_colour;
    // The table shrinks to 4 bytes and the pixels start at 58, yet the placed bitmap must still
    // carry two colours.
    one_colour.colours_used = 1;
    const CASE cases[] = {
        {"100 pixels without a resolution are an inch", plain, 2540000, 1270000},
        {"at 200 dots per inch (7874 a metre)", dpi200, 1270003, 635001},
        {"a resolution in one direction only", one_resolution, 2540000, 1270000},
        {"negative resolutions count as none", negative, 2540000, 1270000},
        {"rows from the top", top_down, 2540000, 1270000},
        {"33 pixels wide", wide, 838200, 1270000},
        {"a gap before the pixels", gap, 2540000, 1270000},
        {"one colour in the table", one_colour, 2540000, 1270000},
    };
    for (const CASE& c : cases) {
        reset_design();
        PLACER user;
        // A tenth of an inch in x only, so the checks below see the offset applied in x and y left
        // as offered.
        user.move = {254000, 0};
        const std::string path = file("ok.bmp", c.bmp.bytes());
        ASSERT_EQ(bmp_import_place(editor, path.c_str()), 1) << c.what;
        ASSERT_EQ(user.offered.size(), 1u);
        const BOX outline = user.offered[0];
        EXPECT_EQ(outline.x2 - outline.x1, c.width) << c.what;
        EXPECT_EQ(outline.y2 - outline.y1, c.height) << c.what;
        EXPECT_EQ(outline.centre(), (POINT{1000000, 1000000})) << "centred on the view: " << c.what;
        const std::vector<BITMAPOBJECT*> placed = bitmaps();
        ASSERT_EQ(placed.size(), 1u) << c.what;
        const BITMAPOBJECT& b = *placed[0];
        EXPECT_EQ(b.layers.first(), static_cast<uint32_t>(LAYER_TOP_SILK)) << c.what;
        EXPECT_EQ(b.placement.x, outline.x1 + 254000) << c.what;
        EXPECT_EQ(b.placement.y, outline.y1) << c.what;
        EXPECT_EQ(b.width, c.width) << c.what;
        EXPECT_EQ(b.height, c.height) << c.what;
        EXPECT_TRUE(b.drawable()) << c.what;
        // Kept packed: the header with two colours, then the rows as the file had them.
        ASSERT_GE(b.data.size(), 48u);
        EXPECT_EQ(get_le32(b.data.data() + 32), 2) << c.what;
        const std::vector<uint8_t> bytes = c.bmp.bytes();
        // The start of the pixels is read from the file's own header, so the comparison holds for
        // the case with a gap and the one with a short table.
        const size_t pixels_in_file = static_cast<size_t>(get_le32(bytes.data() + 10));
        EXPECT_EQ(std::vector<uint8_t>(b.data.begin() + 48, b.data.end()),
                  std::vector<uint8_t>(bytes.begin() + static_cast<long>(pixels_in_file), bytes.end()))
            << c.what;
    }
}

TEST_F(BMPIMPORTS, UnsoundFilesAreRefusedWithTheirWarning) {
    struct CASE {
        const char* what;
        std::function<std::vector<uint8_t>()> bytes;
        const char* warning;
    };
    // Changes the fields before the file is built, so sizes and offsets are worked out from them.
    // edited below damages the finished bytes instead, leaving the rest of the file as it was.
    const auto with = [](std::function<void(BMPFILE&)> change) {
        // change is captured by value because the returned function runs later, in the loop over
        // the cases, when the parameter no longer exists.
        return [change] {
            BMPFILE b;
            change(b);
            return b.bytes();
        };
    };
    const auto edited = [](std::function<void(std::vector<uint8_t>&)> change) {
        return [change] {
            std::vector<uint8_t> b = BMPFILE{}.bytes();
            change(b);
            return b;
        };
    };
    const CASE cases[] = {
        {"24 bits a pixel", with([](BMPFILE& b) { b.bits = 24; }), "is not a monochrome bitmap"},
        {"8 bits a pixel", with([](BMPFILE& b) { b.bits = 8; }), "is not a monochrome bitmap"},
        {"not a bitmap", edited([](std::vector<uint8_t>& b) { b[0] = 'P'; }), "is not a Windows bitmap"},
        {"the pixels cut short", edited([](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }),
         "is not a Windows bitmap"},
        {"only the file header", edited([](std::vector<uint8_t>& b) { b.resize(14); }),
         "is not a Windows bitmap"},
        {"pixels said to lie past the end", with([](BMPFILE& b) { b.bits_offset = 100000; }),
         "is not a Windows bitmap"},
        {"pixels said to lie inside the header", with([](BMPFILE& b) { b.bits_offset = 20; }),
         "is not a Windows bitmap"},
        {"the old 12-byte header", with([](BMPFILE& b) { b.info_size = 12; }), "is not a Windows bitmap"},
        {"no width", with([](BMPFILE& b) { b.width = 0; }), "is not a Windows bitmap"},
        {"compressed", with([](BMPFILE& b) { b.compression = 1; }), "is not a Windows bitmap"},
        {"more colours than one bit has", with([](BMPFILE& b) { b.colours_used = 3; }),
         "is not a Windows bitmap"},
        {"a file size of nonsense does not matter, the width does: 2^31 pixels",
         edited([](std::vector<uint8_t>& b) { put_le32(&b[18], 0x7FFFFFFF); }), "is not a Windows bitmap"},
        {"a pixel a metre makes it kilometres wide", with([](BMPFILE& b) { b.x_ppm = b.y_ppm = 1; }),
         "is too large to place"},
        {"100000 pixels at 100 an inch", with([](BMPFILE& b) {
             // 100000 pixels at 25400 units each are 2540000000, more than a signed 32-bit
             // coordinate holds (2147483647). One row keeps the file to 12500 bytes of pixels.
             b.width = 100000;
             b.height = 1;
         }),
         "is too large to place"},
    };
    for (const CASE& c : cases) {
        // Each case must give exactly one warning, so those of the case before are dropped first.
        editor.warnings.clear();
        PLACER user;
        const std::string path = file("bad.bmp", c.bytes());
        EXPECT_EQ(bmp_import_place(editor, path.c_str()), 0) << c.what;
        ASSERT_EQ(editor.warnings.size(), 1u) << c.what;
        EXPECT_NE(editor.warnings[0].find(c.warning), std::string::npos)
            << c.what << ": " << editor.warnings[0];
        EXPECT_NE(editor.warnings[0].find("bad.bmp"), std::string::npos) << c.what;
        // The refusal has to come before the user is asked to place anything, not after.
        EXPECT_TRUE(user.offered.empty()) << c.what;
        EXPECT_TRUE(bitmaps().empty()) << c.what;
    }
    editor.warnings.clear();
    EXPECT_EQ(bmp_import_place(editor, (folder_ + "/none.bmp").c_str()), 0);
    ASSERT_EQ(editor.warnings.size(), 1u);
    EXPECT_NE(editor.warnings[0].find("cannot be opened"), std::string::npos) << editor.warnings[0];
}

TEST_F(BMPIMPORTS, EscapeWhilePlacingAndACancelledSelectorLeaveTheDesignAlone) {
    PLACER user;
    // The outline is offered once and declined. Cancelling is not an error, so no warning may
    // appear.
    user.place = 0;
    const std::string path = file("ok.bmp", BMPFILE{}.bytes());
    EXPECT_EQ(bmp_import_place(editor, path.c_str()), 0);
    EXPECT_EQ(user.offered.size(), 1u);
    EXPECT_TRUE(bitmaps().empty());
    EXPECT_TRUE(editor.warnings.empty());
    // The command asks for the file first; nothing chosen, nothing done.
    EXPECT_EQ(bmp_file_import(editor), 0);
    EXPECT_EQ(user.asked, "Import BMP File | BMP Files/*.BMP/All Files/*.*");
    // The same hooks now choose the file and accept the place. A count of one bitmap also shows
    // that the two cancelled attempts left none behind.
    user.chosen = path;
    user.place = 1;
    EXPECT_EQ(bmp_file_import(editor), 1);
    EXPECT_EQ(bitmaps().size(), 1u);
}
