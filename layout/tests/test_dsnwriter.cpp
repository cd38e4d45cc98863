// The outside autorouter's description writer: its conversions and quoting, line breaks and
// nesting, the pad styles' shape clauses and a component's placement and image against a
// reviewed file.
#include <string>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "core/tests/comma_locale.h"
#include "layout/component.h"
#include "layout/cpadstyle.h"
#include "layout/csmpadstyle.h"
#include "layout/dpadstyle.h"
#include "layout/dsnwriter.h"
#include "layout/ecpadstyle.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/rsmpadstyle.h"
#include "layout/spadstyle.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/expectedtext.h"

namespace {

// What one write gives (the line ended so that it reaches the stream).
template <class... ARGS> std::string written(const char* format, ARGS... args) {
    // Only one newline is taken off again, so a line break that the writer added by itself stays
    // visible in the result.
    MEMSTREAM s;
    DSNWRITER w(s);
    dsn_write(w, format, args...);
    dsn_write(w, "\n");
    std::string text = text_of(s);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

} // namespace

// Lengths are divided by 100000 and carry five decimals, so 2540 gives 0.02540. Angles are in
// tenths of a degree and lose a zero decimal: 450 gives 45, -15 gives -1.5.
TEST(DsnWriter, Conversions) {
    EXPECT_EQ(written("%c", 2540), "0.02540");
    EXPECT_EQ(written("%c", -5), "-0.00005");
    EXPECT_EQ(written("%c", 0), "0.00000");
    EXPECT_EQ(written("%c", 2147483647), "21474.83647");
    // The smallest int has no positive counterpart, so a conversion that negated it first would
    // overflow. It is spelled as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(written("%c", -2147483647 - 1), "-21474.83648");
    EXPECT_EQ(written("%p", 100000, -250000), "1.00000 -2.50000");
    EXPECT_EQ(written("%a %a %a %a", 450, 0, -15, 3599), "45 0 -1.5 359.9");
    EXPECT_EQ(written("%d", -42), "-42");
    EXPECT_EQ(written("%m %m %m %m", 0, 1, 2, 3), "off X Y XY");
    EXPECT_EQ(written("%s", "TOP"), "TOP");
    // Any other conversion is a single percent sign; the character after it is dropped.
    EXPECT_EQ(written("100%% %x!"), "100% %!");
}

TEST(DsnWriter, NumbersDoNotFollowTheLocale) {
    COMMALOCALE comma;
    // If the comma locale were not in force, the check below would pass without proving anything,
    // so the test stops here.
    ASSERT_TRUE(comma.active());
    EXPECT_EQ(written("%c %p %a", 123456, -1, 2, 455), "1.23456 -0.00001 0.00002 45.5");
}

// %r quotes a name only when it has to, here when it is empty or has a space, a hyphen or a
// parenthesis. %n cuts the name at '=' and quotes whatever is left, even nothing. A replaced
// character does not call for quotes by itself, so A_B stays bare under %r, and a carriage return
// and line feed become two underscores.
TEST(DsnWriter, NamesAreQuotedWhenTheyMustBeAndNeverBreakTheClause) {
    struct CASE {
        const char* name;
        const char* reference; // %r
        const char* net;       // %n
    } cases[] = {
        {"R12", "R12", "\"R12\""},
        {"U 1", "\"U 1\"", "\"U 1\""},
        {"IC-3", "\"IC-3\"", "\"IC-3\""},
        {"X(1)", "\"X(1)\"", "\"X(1)\""},
        {"", "\"\"", "\"\""},
        // The strategy after '=' is not part of the net's name.
        {"GND=POWER", "GND=POWER", "\"GND\""},
        {"=POWER", "=POWER", "\"\""},
        // The format has no escape: quotes and line ends become '_'.
        {"A\"B", "A_B", "\"A_B\""},
        {"a b\"c", "\"a b_c\"", "\"a b_c\""},
        {"L1\r\nL2", "L1__L2", "\"L1__L2\""},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(written("%r", c.name), c.reference) << c.name;
        EXPECT_EQ(written("%n", c.name), c.net) << c.name;
    }
    // A name of 255 characters is written whole (on a line of its own: it is longer than a line).
    const std::string long_name(255, 'N');
    // The writer breaks the line after the long name and the helper adds its own newline but
    // removes just one, so one is left.
    EXPECT_EQ(written("%n", long_name.c_str()), "\"" + long_name + "\"\n");
}

TEST(DsnWriter, LinesBreakAfterTheClauseThatCrossesEightyAndIndentByNesting) {
    MEMSTREAM s;
    DSNWRITER w(s);
    // What is opened here raises the nesting until its dsn_close, and each level indents by one
    // space.
    dsn_open(w, "(plane %n\n", "VCC=POWER");
    dsn_write(w, "(polygon %s %c", "BOT", 25400);
    // The line has 21 characters before the first point and each point adds 16: three points reach
    // 69 and the fourth 85. The break therefore comes after the fourth point, since a line may run
    // past 80 but a point is not split.
    for (int i = 0; i < 6; ++i)
        dsn_write(w, " %p", i * 100000, 200000);
    dsn_write(w, ")\n");
    dsn_open(w, "(window");
    dsn_write(w, " x");
    // The window clause has not ended its line, so its parenthesis follows on the same line. The
    // plane's comes after a finished line and stands alone.
    dsn_close(w);
    dsn_close(w);
    EXPECT_EQ(text_of(s),
              "(plane \"VCC\"\n"
              " (polygon BOT 0.25400 0.00000 2.00000 1.00000 2.00000 2.00000 2.00000 3.00000 2.00000\n"
              "  4.00000 2.00000 5.00000 2.00000)\n"
              " (window x)\n"
              ")\n");
    // A clause opened while a partial line waits ends that line first.
    MEMSTREAM t;
    DSNWRITER v(t);
    // A parenthesis written with dsn_write does not count as nesting, which is why the clause
    // opened next has no indent.
    dsn_write(v, "(a");
    dsn_open(v, "(b\n");
    dsn_close(v);
    EXPECT_EQ(text_of(t), "(a\n(b\n)\n");
}

TEST(DsnWriter, PadShapes) {
    CPADSTYLE round("C60", 152400, 76200);
    CSMPADSTYLE round_smt("CS", 100000);
    SPADSTYLE square("S", 100000, 50800);
    DPADSTYLE dil("D", 100000, 60000, 50800);
    RSMPADSTYLE rect("R", 100000, 60000);
    // The centre moves along y by (400000 - 100000) / 2 = 150000, so the finger reaches from
    // 150000 - 200000 = -50000 to 350000.
    ECPADSTYLE finger("E", 100000, 400000);
    PSMPADSTYLE polygonal("P");
    // A quarter turn takes x,y to -y,x, so the far corner 100000,50000 is expected at -0.50000
    // 1.00000.
    polygonal.set_shape(POLYGON::from_box(BOX(0, 0, 100000, 50000)), {0, 0});
    PADSTACK stack("STK", nullptr);
    // Only layer 15 gets a style. BOT finds it, while TOP must give no text at all, not an empty
    // clause.
    stack.set_layer_style(15, &rect);
    // At a quarter turn a rectangle swaps its sides and is still a rect. At an eighth it no longer
    // follows the axes and needs a polygon: the corner -50000,-30000 goes to x = (-50000 + 30000)
    // * 0.7071 = -14142 and y = (-50000 - 30000) * 0.7071 = -56569.
    const TRANSFORM none{0, 0, 0, 0}, quarter{0, 0, 900, 0}, eighth{0, 0, 450, 0};
    struct CASE {
        const char* what;
        const PADSTYLE* style;
        const char* layer;
        TRANSFORM t;
        const char* expected;
    } cases[] = {
        {"round", &round, "TOP", quarter, "(circle TOP 1.52400 0 0)"},
        {"round SMT", &round_smt, "BOT", none, "(circle BOT 1.00000 0 0)"},
        {"square", &square, "TOP", none, "(rect TOP -0.50000 -0.50000 0.50000 0.50000)"},
        {"DIL", &dil, "TOP", none, "(rect TOP -0.50000 -0.30000 0.50000 0.30000)"},
        {"rectangle at a quarter turn", &rect, "TOP", quarter,
         "(rect TOP -0.30000 -0.50000 0.30000 0.50000)"},
        {"rectangle at an eighth: four corners", &rect, "TOP", eighth,
         "(polygon TOP 0 -0.14142 -0.56569 0.56569 0.14142 0.14142 0.56569 -0.56569 -0.14142)"},
        {"finger moved along y", &finger, "TOP", none, "(rect TOP -0.50000 -0.50000 0.50000 3.50000)"},
        {"polygon", &polygonal, "TOP", quarter,
         "(polygon TOP 0 0.00000 0.00000 -0.50000 0.00000 -0.50000 1.00000 0.00000 1.00000)"},
        {"stack: the layer's style", &stack, "BOT", none, "(rect BOT -0.50000 -0.30000 0.50000 0.30000)"},
        {"stack: no style on the layer", &stack, "TOP", none, ""},
    };
    for (const CASE& c : cases) {
        MEMSTREAM s;
        DSNWRITER w(s);
        c.style->write_dsn_shape(w, c.layer, c.t);
        dsn_write(w, "\n");
        std::string text = text_of(s);
        // A clause longer than a line was ended after it already.
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        EXPECT_EQ(text, c.expected) << c.what;
    }
}

namespace {
class DSNCOMPONENTS : public BOARD {};
} // namespace

TEST_F(DSNCOMPONENTS, PlacementAndImageClausesAsReviewed) {
    // One package serves all three components, which differ in side, turn, mirroring and name: one
    // has an empty name, and another has characters that call for quotes.
    PACKAGE* p = cached(
        collect("SO8", {0, 0, 0, 0},
                {{{-100000, -50000}, 1, "1"}, {{-100000, 50000}, 1, "2", 900}, {{100000, 0}, 0, "3"}}));
    auto* top = new COMPONENT("U1", "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)),
                              {1000000, 500000, 900, 0});
    auto* bottom = new COMPONENT("", "", p, LAYERSET(static_cast<uint32_t>(LAYER_BOTTOM_SILK)),
                                 {2000000, -500000, 2700, 2});
    auto* named =
        new COMPONENT("J-1 (A)", "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 1});
    for (COMPONENT* c : {top, bottom, named}) {
        // The work field carries each pin's padstack number into the image. The numbers start at
        // 10, so they cannot be mistaken for the pin names 1 to 3. They must be set before the
        // image is written, since that resets them to -1.
        c->attach();
        for (int32_t i = 0; i < c->pin_count; ++i)
            c->pins[i].work = static_cast<uint32_t>(10 + i);
    }
    MEMSTREAM s;
    DSNWRITER w(s);
    int counter = 1;
    for (COMPONENT* c : {top, bottom, named})
        c->write_dsn_placement(w, counter++);
    // The count starts again and the components come in the same order, so each has the same
    // number in its placement and its image.
    counter = 1;
    for (COMPONENT* c : {top, bottom, named})
        c->write_dsn_image(w, counter++);
    const std::string expected = data_file("dsn_components.txt");
    EXPECT_EQ(text_of(s), expected) << first_line_difference(expected, text_of(s));
    // Writing the image hands the padstack numbers back.
    for (int32_t i = 0; i < top->pin_count; ++i)
        EXPECT_EQ(static_cast<int32_t>(top->pins[i].work), -1);
}
