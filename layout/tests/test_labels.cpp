// Labels and text blocks: placing them the right way up, measuring and drawing, and their
// binary and region-file records.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "core/stream.h"
#include "layout/coordio.h"
#include "layout/label.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "layout/textblock.h"
#include "output/dvc.h"
#include "output/testdevices/recorddvc.h"

namespace {
const TEXTSTYLE vector_style(VECTOR_FONT_NAME, 100, 60, 0xFF, 0);

class SCREENDVC : public RECORDDVC {
public:
    int is_screen() override { return 1; }
};

std::string bytes_of(const MEMSTREAM& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), static_cast<size_t>(s.size()));
}

void from_bytes(MEMSTREAM& s, const std::string& bytes) {
    s.clear();
    s.write(bytes.data(), static_cast<int>(bytes.size()));
    s.rewind();
}
} // namespace

// Keeping upright: a label turned past the reading direction turns a half turn more and its
// justification mirrors, unless centred or middle.
TEST(Labels, TransformsKeepThemUpright) {
    struct CASE {
        int16_t rotation;
        uint8_t flags;
        TRANSFORM t;
        int keep;
        int16_t want_rotation;
        uint8_t want_flags;
    };
    const CASE cases[] = {
        {1700, 0x00, {0, 0, 200, 0}, 1, 100, 0x05},
        {1700, 0x0A, {0, 0, 200, 0}, 1, 100, 0x0A},
        {1700, 0x00, {0, 0, 200, 0}, 0, -1700, 0x00},
        {0, 0x01, {0, 0, 900, 0}, 1, 900, 0x01},
        {900, 0x06, {0, 0, 1800, 0}, 1, 900, 0x06 ^ 0x04},
        {0, 0x00, {0, 0, 0, 3}, 1, 0, 0x05}, // both mirrors are a half turn
    };
    for (const CASE& c : cases) {
        LABEL l;
        l.placement.rotation = c.rotation;
        l.flags = c.flags;
        l.transform(c.t, c.keep);
        EXPECT_EQ(l.placement.rotation, c.want_rotation) << c.rotation << " by " << c.t.rotation;
        EXPECT_EQ(l.flags, c.want_flags) << c.rotation << " by " << c.t.rotation;
    }
    LABEL placed;
    placed.set_placement({100, 200, 2700, 0}, 0);
    EXPECT_EQ(placed.placement, (TRANSFORM{100, 200, 900, 0}));
    EXPECT_EQ(placed.flags, 0x05);
}

TEST(Labels, TextsMeasureAndDraw) {
    LABEL l("R12345678901234567890123456789012345", vector_style);
    EXPECT_EQ(std::string(l.text).size(), 30u);
    l.set_text("$$5");
    l.flags = 0;                                // left, bottom
    EXPECT_EQ(l.bounds(), BOX(0, 0, 120, 100)); // "$$" is one dollar sign
    l.set_placement({1000, 0, 900, 0}, 0);
    EXPECT_EQ(l.bounds(), BOX(900, 0, 1000, 120));
    EXPECT_TRUE(l.hit_test({950, 60}));
    EXPECT_FALSE(l.hit_test({950, 130}));

    RECORDDVC dvc;
    dvc.pass_through = false;
    l.draw(dvc, 0, 0x010000FF, -1);
    ASSERT_EQ(dvc.count("text "), 1);
    dvc.reset();
    l.draw(dvc, 3, 0x010000FF, -1);
    EXPECT_TRUE(dvc.log.empty());
    l.draw(dvc, 1, 0x123, -1);
    EXPECT_EQ(dvc.log, (std::vector<std::string>{"fill_box 900,0 1000,120 c123"}));

    LABEL hidden("X", TEXTSTYLE(VECTOR_FONT_NAME, 100, 60, -1, 0));
    EXPECT_TRUE(hidden.bounds().is_empty());
    EXPECT_FALSE(hidden.hit_test({0, 0}));
    LABEL empty;
    EXPECT_FALSE(empty.hit_test({0, 0}));
}

TEST(Labels, BinaryRecords) {
    LABEL l("U7", vector_style);
    l.placement = {10, 20, 900, 1};
    l.flags = 6;
    MEMSTREAM out;
    ASSERT_TRUE(l.write_binary(out));
    EXPECT_EQ(out.data()[0], 255);
    const std::string bytes = bytes_of(out);
    MEMSTREAM in;
    from_bytes(in, bytes);
    LABEL back;
    ASSERT_TRUE(back.read_binary(in));
    EXPECT_STREQ(back.text, "U7");
    EXPECT_EQ(back.placement, l.placement);
    EXPECT_EQ(back.flags, 6);
    EXPECT_EQ(back.style.height, 100);
    MEMSTREAM again;
    back.write_binary(again);
    EXPECT_EQ(bytes_of(again), bytes);
    from_bytes(in, bytes.substr(0, bytes.size() - 3));
    EXPECT_FALSE(back.read_binary(in));

    // The older form: a text of up to 254 characters (cut to 30), then height, width,
    // placement, flags and a spare byte.
    MEMSTREAM old;
    old.putc(254);
    old.write(std::string(254, 'Q').data(), 254);
    stream_write_int32(old, 40);
    stream_write_int32(old, 30);
    write_transform(old, {1, 2, 90, 0});
    old.putc(0x0A);
    old.putc(0);
    old.rewind();
    LABEL o;
    {
        const RECORDFORM thou{2540, LAYOUT_FORMAT}; // the form a reader of a file in thou lends
        const LENTFORM lent(old, thou);
        ASSERT_TRUE(o.read_binary(old));
    }
    EXPECT_EQ(std::string(o.text), std::string(30, 'Q'));
    EXPECT_EQ(o.style.height, 40 * 2540);
    EXPECT_EQ(o.placement, (TRANSFORM{2540, 5080, 900, 0}));
    EXPECT_EQ(o.flags, 0x0A);
    EXPECT_STREQ(o.style.font, VECTOR_FONT_NAME);
    EXPECT_TRUE(o.style.is_visible());
}

// Region text: quoted texts may be empty or hold quotes; the flags travel with the spare
// byte as one 16-bit value.
TEST(Labels, RegionText) {
    LABEL l("1/4\"", vector_style);
    l.placement = {5, 6, 0, 0};
    l.flags = 0x0A;
    LABEL empty;
    MEMSTREAM out;
    REGIONWRITER w(out);
    l.write_text(w);
    empty.write_text(w);
    const std::string text = bytes_of(out);
    EXPECT_EQ(text, "\"1/4\"\"\" 5 6 0 0 60 100 10\n\"\" 0 0 0 0 0 0 10\n");
    MEMSTREAM in;
    from_bytes(in, text + "\"" + std::string(50, 'z') + "\" 1 1 0 0 1 1 266\n");
    REGIONREADER r(in);
    LABEL a, b, c;
    ASSERT_TRUE(a.read_text(r));
    EXPECT_STREQ(a.text, "1/4\"");
    EXPECT_EQ(a.style.width, 60);
    ASSERT_TRUE(b.read_text(r));
    EXPECT_STREQ(b.text, "");
    EXPECT_EQ(b.flags, 0x0A);
    ASSERT_TRUE(c.read_text(r));
    EXPECT_EQ(std::string(c.text), std::string(30, 'z'));
    EXPECT_EQ(c.flags, 10);
    EXPECT_EQ(c.reserved, 1);
}

TEST(TextBlocks, StorageAndRecords) {
    for (size_t n : {30u, 31u, 400u}) {
        const std::string text(n, 'k');
        TEXTBLOCK block(text.c_str(), vector_style);
        MEMSTREAM out;
        ASSERT_TRUE(block.write_binary(out));
        LABEL label;
        out.rewind();
        ASSERT_TRUE(label.read_binary(out));
        int32_t length = 0;
        ASSERT_TRUE(stream_read_int32(out, &length));
        EXPECT_EQ(length, static_cast<int32_t>(n));
        // Thirty characters travel in the label; more follow the length.
        EXPECT_EQ(std::string(label.text), n <= 30 ? text : std::string());
        EXPECT_EQ(out.size() - out.tell(), n <= 30 ? 0 : static_cast<long>(n));
        out.rewind();
        TEXTBLOCK back(nullptr, TEXTSTYLE());
        ASSERT_TRUE(back.read_binary(out, 30));
        EXPECT_EQ(std::string(back.text()), text);
    }
    // Older files held 15 characters inline.
    MEMSTREAM old;
    LABEL("0123456789ABCDEF", vector_style).write_binary(old);
    stream_write_int32(old, 16);
    old.write("fedcba9876543210", 16);
    old.rewind();
    TEXTBLOCK b(nullptr, TEXTSTYLE());
    ASSERT_TRUE(b.read_binary(old, 15));
    EXPECT_STREQ(b.text(), "fedcba9876543210");

    // Negative, huge and short lengths are refused without reading beyond the data.
    for (int32_t length : {-1, 2147483647, 100}) {
        MEMSTREAM bad;
        LABEL().write_binary(bad);
        stream_write_int32(bad, length);
        bad.write("short", 5);
        bad.rewind();
        TEXTBLOCK t(nullptr, TEXTSTYLE());
        EXPECT_FALSE(t.read_binary(bad, 30)) << length;
    }

    TEXTBLOCK copy(std::string(50, 'c').c_str(), vector_style);
    TEXTBLOCK other(copy);
    copy.set_text("x");
    EXPECT_EQ(std::string(other.text()), std::string(50, 'c'));
}

TEST(TextBlocks, LinesMarkupAndThePlaceholder) {
    TEXTBLOCK block("AB\n{hidden}\nCDE", vector_style);
    block.label.flags = 0; // left, bottom: lines go upwards
    EXPECT_EQ(block.extent(0), BOX(0, 0, 180, 200));
    block.label.flags = JUST_TOP;
    EXPECT_EQ(block.extent(0), BOX(0, -200, 180, 0));

    RECORDDVC dvc;
    dvc.pass_through = false;
    block.label.flags = 0;
    block.draw(dvc, 0, 0);
    // From the last line upwards: CDE at the anchor, AB above it.
    std::vector<std::string> texts = dvc.lines("text ");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("text 0,0 ", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("\"CDE\""), std::string::npos);
    EXPECT_EQ(texts[1].rfind("text 0,100 ", 0), 0u) << texts[1];

    // A final line end adds an empty line to the extent but no room when drawn upwards.
    TEXTBLOCK ended("AB\n", vector_style);
    ended.label.flags = 0;
    dvc.reset();
    ended.draw(dvc, 0, 0);
    ASSERT_EQ(dvc.count("text "), 1);
    EXPECT_EQ(dvc.lines("text ")[0].rfind("text 0,0 ", 0), 0u);

    // Markup only: the placeholder's extent, drawn on screen devices alone.
    TEXTBLOCK markup("{{not}} {shown}", vector_style);
    EXPECT_EQ(std::string(markup.text()), "{{not}} {shown}");
    TEXTBLOCK hidden("{shown}", vector_style);
    hidden.label.flags = 0;
    EXPECT_EQ(hidden.extent(1), BOX(0, 0, 360, 100));
    EXPECT_TRUE(hidden.extent(0).is_empty());
    dvc.reset();
    hidden.draw(dvc, 0, 0);
    EXPECT_EQ(dvc.count("text "), 0);
    SCREENDVC screen;
    screen.pass_through = false;
    hidden.draw(screen, 0, 0);
    ASSERT_EQ(screen.count("text "), 1);
    EXPECT_NE(screen.lines("text ")[0].find("\"<TEXT>\""), std::string::npos);

    // A doubled brace is one brace that shows.
    markup.label.flags = 0;
    EXPECT_EQ(markup.extent(0), BOX(0, 0, 60 * 6, 100)); // "{not} "
}
