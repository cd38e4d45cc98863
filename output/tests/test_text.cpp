// The stroke font and text on devices: glyph decoding, character placement, mirroring and
// rotation, readable text, markings, justification and the text box.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/box.h"
#include "output/dvc.h"
#include "output/dvcgraphics.h"
#include "output/testdevices/rasterdvc.h"
#include "output/testdevices/recorddvc.h"
#include "output/textstyle.h"
#include "output/vectorfont.h"

namespace {

std::vector<std::string> strokes_of(int code, int32_t w, int32_t h) {
    VECTORSTROKE s[VECTOR_GLYPH_MAX_STROKES];
    int n = vector_glyph_strokes(code, w, h, s);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(segment_text({s[i].a, s[i].b}));
    return out;
}

std::multiset<std::string> wide_lines(const RECORDDVC& d) {
    std::multiset<std::string> out;
    for (const auto& p : d.of_kind('w'))
        out.insert(segment_text(p.s));
    return out;
}

const TEXTSTYLE vector_style(VECTOR_FONT_NAME, 1000, 800, 0x123456, 0);

} // namespace

TEST(VectorFont, GlyphsDecodeToTheirStrokes) {
    // Cell 800 x 1000: grid x in eighths of the width, grid y 0 at 0.8 and 6 at 0.2 of the height.
    struct {
        int code;
        std::vector<std::string> strokes;
    } cases[] = {
        {'!', {"300,800 300,400", "300,200 300,200"}}, // a stroke and a separate dot
        {'T', {"0,800 600,800", "300,800 300,200"}},
        {'L', {"0,800 0,200", "0,200 600,200"}},
        {'_', {"0,100 600,100"}}, // descender row 7
        {' ', {}},                // 0xFF: no strokes, not a dot at (7, 7)
    };
    for (const auto& c : cases)
        EXPECT_EQ(strokes_of(c.code, 800, 1000), c.strokes) << static_cast<char>(c.code);
}

TEST(VectorFont, CodesOutsideTheTableDrawTheQuestionMark) {
    const auto question = strokes_of('?', 800, 1000);
    ASSERT_FALSE(question.empty());
    for (int code : {10, 0, 31, 128, 200, 255})
        EXPECT_EQ(strokes_of(code, 800, 1000), question) << code;
}

TEST(VectorFont, EveryGlyphEndsAtItsLastByteAndStaysInItsCell) {
    for (int code = 33; code < 128; ++code) {
        const uint8_t* g = vector_glyph(code);
        int last = 0;
        while (last < VECTOR_GLYPH_BYTES && !(g[last] & VECTOR_GLYPH_LAST))
            ++last;
        ASSERT_LT(last, VECTOR_GLYPH_BYTES) << code;
        for (int i = last + 1; i < VECTOR_GLYPH_BYTES; ++i)
            EXPECT_EQ(g[i], 0xFF) << code;
        VECTORSTROKE s[VECTOR_GLYPH_MAX_STROKES];
        int n = vector_glyph_strokes(code, 800, 1000, s);
        EXPECT_GT(n, 0) << code;
        for (int i = 0; i < n; ++i)
            for (POINT p : {s[i].a, s[i].b}) {
                EXPECT_TRUE(p.x >= 0 && p.x <= 700 && p.y >= 100 && p.y <= 800) << code;
            }
    }
}

TEST(VectorText, CharactersAdvanceByTheWidthAndFollowMirrorAndRotation) {
    struct {
        int rotation, mirror;
        std::multiset<std::string> lines;
    } cases[] = {
        {0, 0, {"0,800 600,800", "300,800 300,200", "800,800 800,200", "800,200 1400,200"}},
        // Mirrored in x: the glyphs turn over and the second one lies left of the origin.
        {0, 1, {"0,800 -600,800", "-300,800 -300,200", "-800,800 -800,200", "-800,200 -1400,200"}},
        // A quarter turn: (x, y) goes to (-y, x).
        {900, 0, {"-800,0 -800,600", "-800,300 -200,300", "-800,800 -200,800", "-200,800 -200,1400"}},
    };
    for (const auto& c : cases) {
        RECORDDVC d;
        d.text_vector({0, 0}, c.rotation, c.mirror, 1000, 800, 100, "TL", nullptr, 0x123456);
        EXPECT_EQ(wide_lines(d), c.lines) << c.rotation << "/" << c.mirror;
        for (const auto& p : d.of_kind('w'))
            EXPECT_EQ(p.width_x, 100);
    }
}

TEST(VectorText, CellsTooSmallToSeeBecomeOneDotEach) {
    RECORDDVC d(true);
    d.text_vector({10, 20}, 0, 0, 3, 3, 1, "AB", nullptr, 7);
    EXPECT_EQ(d.lines("pixel"), (std::vector<std::string>{"pixel 10,20 c7", "pixel 13,20 c7"}));
    EXPECT_EQ(d.count("wide"), 0);
}

TEST(DrawText, PlacesByJustificationAndDrawsInTheStyleColour) {
    RECORDDVC d;
    TEXTPLACEMENT t;
    t.x = 1000;
    t.y = 2000;
    t.text = "TL";
    t.style = &vector_style;
    t.stroke_width = -1; // a tenth of the height
    t.colour = 0x5;
    t.justification = JUST_RIGHT | JUST_TOP;
    d.draw_text(t);
    // Right and top: the origin moves back by the two cells and down by the height.
    EXPECT_TRUE(d.has("text_vector -600,1000 r0 m0 800,1000 sw100 \"TL\" c123456"));
    d.reset();
    t.colour = DVC_COLOUR_PEN | 0xABCDEF;
    t.justification = JUST_CENTRE | JUST_MIDDLE;
    d.draw_text(t);
    EXPECT_TRUE(d.has("text_vector 200,1500 r0 m0 800,1000 sw100 \"TL\" cABCDEF"));
}

TEST(DrawText, ReadableTextOnAMirroredDeviceReadsNormally) {
    RECORDDVC d;
    d.set_rotation(1, 1, 1, 0, 1); // x mirrored
    d.readable_text = 1;
    TEXTPLACEMENT t;
    t.text = "TL";
    t.style = &vector_style;
    t.stroke_width = 100;
    t.colour = 1;
    d.draw_text(t);
    // Left justification became right: the text ends at the anchor and its glyphs run in
    // increasing device x, as on an unmirrored device.
    EXPECT_EQ(wide_lines(d), (std::multiset<std::string>{"-1600,800 -1000,800", "-1300,800 -1300,200",
                                                         "-800,800 -800,200", "-800,200 -200,200"}));
}

TEST(DrawText, NothingForNoColourOrAnInvisibleStyle) {
    RECORDDVC d;
    TEXTSTYLE hidden(VECTOR_FONT_NAME, 1000, 800, -1, 0); // colour -1: not visible
    TEXTPLACEMENT t;
    t.text = "A";
    t.style = &hidden;
    d.draw_text(t);
    t.style = &vector_style;
    t.colour = -1;
    d.draw_text(t);
    EXPECT_TRUE(d.log.empty());
}

TEST(DrawText, MarkingsBecomeAttributesAndOverlines) {
    struct {
        int justification;
        const char* text;
        const char* shown;
        const char* attributes;
    } cases[] = {
        {JUST_MARKED_DOLLAR, "$A$B", "\"AB\"", "\"\xA1!\""}, // A marked, B not
        {JUST_MARKED_DOLLAR, "A$$B", "\"A$B\"", "null"},     // "$$" is a dollar sign
        {JUST_MARKED_BIT7, "A\xC2", "\"AB\"", "\"A\xC2\""},  // bit 7 marks B
        {JUST_MARKED_BIT7, "AB", "\"AB\"", "null"},          {0, "$A", "\"$A\"", "null"},
    };
    for (const auto& c : cases) {
        RECORDDVC d;
        d.pass_through = false;
        TEXTPLACEMENT t;
        t.text = c.text;
        t.style = &vector_style;
        t.stroke_width = 100;
        t.colour = 1;
        t.justification = static_cast<int16_t>(c.justification);
        d.draw_text(t);
        ASSERT_EQ(d.count("text "), 1) << c.text;
        EXPECT_EQ(d.lines("text ")[0],
                  std::string("text 0,0 r0 m0 ") + c.shown + " " + c.attributes + " sw100 c1")
            << c.text;
    }
    // The overline of the marked first character runs across its cell at the top.
    RECORDDVC d;
    d.text_overline({0, 0}, 0, 0, 1000, 800, 100, "AB", "\xA1!", 1);
    EXPECT_EQ(d.lines("wide"), (std::vector<std::string>{"wide 0,1000 799,1000 w100,100 c1"}));
}

TEST(TextExtent, BoxFollowsTheJustification) {
    struct {
        int justification;
        BOX box;
    } cases[] = {
        {JUST_LEFT | JUST_BOTTOM, BOX::raw(0, 0, 1600, 1000)},
        {JUST_RIGHT | JUST_TOP, BOX::raw(-1600, -1000, 0, 0)},
        {JUST_CENTRE | JUST_MIDDLE, BOX::raw(-800, -500, 800, 500)},
        {JUST_LEFT | JUST_BOTTOM | JUST_MARKED_DOLLAR, BOX::raw(0, 0, 1600, 1000)},
    };
    for (const auto& c : cases) {
        BOX b;
        text_extent(b, vector_style, c.justification, c.justification & JUST_MARKED_DOLLAR ? "$T$L" : "TL");
        EXPECT_EQ(b, c.box) << c.justification;
    }
}

TEST(FontText, WithoutThePlatformGraphicsDrawsTheStrokeFont) {
    const DVCGRAPHICS* platform = set_dvc_graphics(nullptr);
    RECORDDVC d;
    d.font_text = 1;
    TEXTSTYLE arial("Arial", 1000, 800, 1, 0);
    TEXTPLACEMENT t;
    t.text = "TL";
    t.style = &arial;
    t.colour = 1;
    t.justification = JUST_RIGHT;
    d.draw_text(t);
    EXPECT_EQ(d.count("text_font 0,0"), 1);
    set_dvc_graphics(platform);
    EXPECT_TRUE(d.has("text_vector -1600,0 r0 m0 800,1000 sw100 \"TL\" c1"));
}

namespace {

// The platform's graphics as a test sees them: what was asked for, and one lit pixel.
struct FAKEGRAPHICS {
    static inline int32_t raster_w = 0, raster_h = 0, bitmap_colour = 0;
    static inline DVCMATRIX matrix;
    static inline FONTRECORD font;
    static inline POINT corners[4];
    static HDC begin(int32_t w, int32_t h) {
        raster_w = w;
        raster_h = h;
        return reinterpret_cast<HDC>(0x10);
    }
    static void end(HDC) {}
    static void text(HDC, const DVCMATRIX& m, const FONTRECORD& f, int, const char*, const char*, int32_t) {
        matrix = m;
        font = f;
    }
    static void bitmap(HDC, const POINT* c, const void*, const BITMAPINFO*, int32_t colour) {
        std::copy(c, c + 4, corners);
        bitmap_colour = colour;
    }
    static COLORREF pixel(HDC, int x, int y) { return x == 0 && y == 0 ? 0xFFFFFF : 0; }
};

} // namespace

TEST(FontText, RasterisedThroughThePlatformGraphics) {
    DVCGRAPHICS g;
    g.raster_begin = FAKEGRAPHICS::begin;
    g.raster_end = FAKEGRAPHICS::end;
    g.draw_text = FAKEGRAPHICS::text;
    g.draw_bitmap = FAKEGRAPHICS::bitmap;
    g.get_pixel = FAKEGRAPHICS::pixel;
    const DVCGRAPHICS* platform = set_dvc_graphics(&g);
    RECORDDVC d;
    d.font_text = 1;
    TEXTSTYLE arial("Arial", 1000, 800, 1, TEXTSTYLE::BOLD);
    TEXTPLACEMENT t;
    t.text = "TL";
    t.style = &arial;
    t.colour = 1;
    d.draw_text(t);
    // The text's box, grown by half the height, is the raster; the em size is 0.925 of the
    // height in hundredths, y turned over, moved to the text's place in the raster.
    EXPECT_EQ(FAKEGRAPHICS::raster_w, 2602);
    EXPECT_EQ(FAKEGRAPHICS::raster_h, 2002);
    EXPECT_FLOAT_EQ(FAKEGRAPHICS::matrix.m11, 9.25f);
    EXPECT_FLOAT_EQ(FAKEGRAPHICS::matrix.m22, -9.25f);
    EXPECT_FLOAT_EQ(FAKEGRAPHICS::matrix.m12, 0.0f);
    EXPECT_FLOAT_EQ(FAKEGRAPHICS::matrix.dx, 500.0f);
    EXPECT_FLOAT_EQ(FAKEGRAPHICS::matrix.dy, 500.0f);
    EXPECT_EQ(FAKEGRAPHICS::font.weight, 900);
    EXPECT_STREQ(FAKEGRAPHICS::font.face, "Arial");
    EXPECT_TRUE(d.has("raster -500,-500 2601,2001 c1"));
    EXPECT_TRUE(d.has("thin -500,-500 -499,-500 c1"));

    d.reset();
    BITMAPPLACEMENT b;
    b.placement = {100, 100, 0, 0};
    b.width = 50;
    b.height = 20;
    b.colour = 1;
    d.draw_bitmap(b);
    set_dvc_graphics(platform);
    EXPECT_EQ(FAKEGRAPHICS::raster_w, 52);
    EXPECT_EQ(FAKEGRAPHICS::corners[2], (POINT{50, 20}));
    EXPECT_EQ(FAKEGRAPHICS::bitmap_colour, 0xFFFFFF);
    EXPECT_TRUE(d.has("raster 100,100 51,21 c1"));
}

TEST(FontText, PlatformGraphicsRasteriseAnInstalledFont) {
    ASSERT_EQ(dvc_graphics(), platform_dvc_graphics());
    RASTERDVC r(120, 80, 1000); // 1000 units a pixel
    r.font_text = 1;
    TEXTSTYLE sans("DejaVu Sans", 40000, 30000, 1, 0);
    TEXTPLACEMENT t;
    t.x = 10000;
    t.y = 20000;
    t.text = "H";
    t.style = &sans;
    t.colour = 1;
    r.draw_text(t);
    // An H of 40 pixels' height stands on the anchor, in the raster's lit runs.
    BOX drawn = r.extent();
    ASSERT_FALSE(drawn.is_empty());
    EXPECT_GE(drawn.x1, 10);
    EXPECT_LE(drawn.x2, 10 + 40);
    EXPECT_GE(drawn.y1, 19);
    EXPECT_LE(drawn.y2, 20 + 40);
    EXPECT_GT(drawn.y2 - drawn.y1, 15);
    EXPECT_GT(r.count(), 100);
    r.write_pbm(std::string(QUOR_ARTIFACTS_DIR) + "/font_text_H.pbm");
}
