// A style file with a style of every kind checked against a reviewed expected file in
// tests/data: reading the expected text must give every field its value, and writing must give
// the expected text line for line, so a field that writer and reader both move is caught.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "core/numformat.h"
#include "layout/component.h"
#include "layout/designdoc.h"
#include "layout/gbox.h"
#include "layout/gline.h"
#include "layout/graphicobject.h"
#include "layout/padobject.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/regionfile.h"
#include "layout/styletable.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/expectedtext.h"
#include "layout/tracestyle.h"

namespace {
// One pad style's fields as the expected style file gives them, in thou.
struct PADFIELDS {
    const char* name;
    int32_t type;
    int32_t width, height, hole, guard, mark;
};
// Internal units in one thou, so 60 * TH is 152400.
constexpr int32_t TH = 2540;
} // namespace

TEST(STYLETEXT, AStyleOfEveryKindReadsFieldByFieldAndIsWrittenBackAsTheFile) {
    const std::string expected = data_file("every_kind.sty");
    ASSERT_FALSE(expected.empty());
    MEMSTREAM in;
    in.write(expected.data(), static_cast<int>(expected.size()));
    // Without the rewind, reading would begin at the end of the text just written.
    in.rewind();
    STYLETABLE pads(STYLETABLE::PAD_STYLES), traces(STYLETABLE::TRACE_STYLES);
    // Both reads take from one stream, the second going on where the first stopped, so they must
    // follow the order of the sections in the file.
    pads.read_section(in, nullptr);
    traces.read_section(in, nullptr);

    // The rows stand in the file's order, because the loop pairs them with the table by position.
    // K2 and K3 have the 50800 hole that a new padstack starts with, which is 20 thou.
    const PADFIELDS fields[] = {
        {"C60", STYLE_CPAD, 60 * TH, 60 * TH, 30 * TH, 10 * TH, 24 * TH},
        {"S60", STYLE_SPAD, 60 * TH, 60 * TH, 32 * TH, 8 * TH, 20 * TH},
        {"D60", STYLE_DPAD, 60 * TH, 100 * TH, 36 * TH, 6 * TH, 16 * TH},
        {"EC1", STYLE_ECPAD, 60 * TH, 400 * TH, 0, 12 * TH, 0},
        {"CS40", STYLE_CSMPAD, 40 * TH, 40 * TH, 0, 5 * TH, 0},
        {"R1", STYLE_RSMPAD, 40 * TH, 60 * TH, 0, -2 * TH, 0},
        {"P3", STYLE_PSMPAD, 0, 0, 0, 4 * TH, 0},
        {"K1", STYLE_STACK, 0, 0, 36 * TH, PAD_DEFAULT_GUARD, 22 * TH},
        {"K2", STYLE_STACK, 0, 0, 50800, PAD_DEFAULT_GUARD, 25400},
        {"K3", STYLE_STACK, 0, 0, 50800, PAD_DEFAULT_GUARD, 25400},
        {"V40", STYLE_CVIA, 40 * TH, 40 * TH, 20 * TH, 10 * TH, 14 * TH},
        {"SV40", STYLE_SVIA, 40 * TH, 40 * TH, 18 * TH, 6 * TH, 12 * TH},
    };
    // This has to stop the test: the loop runs to the table's count, and a longer table would read
    // past the end of the array.
    ASSERT_EQ(pads.count(), static_cast<int32_t>(std::size(fields)));
    for (int32_t i = 0; i < pads.count(); ++i) {
        const PADFIELDS& f = fields[i];
        const PADSTYLE* p = pads.pad(i);
        EXPECT_STREQ(p->name(), f.name);
        EXPECT_EQ(p->type_code(), f.type) << f.name;
        // A polygon's extent comes from its outline and a stack's from its layers, so the zeros in
        // those rows are not compared.
        if (f.type != STYLE_PSMPAD && f.type != STYLE_STACK) {
            EXPECT_EQ(p->width, f.width) << f.name;
            EXPECT_EQ(p->height, f.height) << f.name;
        }
        EXPECT_EQ(p->hole, f.hole) << f.name;
        EXPECT_EQ(p->guard, f.guard) << f.name;
        EXPECT_EQ(p->mark, f.mark) << f.name;
    }
    // The edge-connector finger: its origin half a width from the end at smaller y.
    const PADSTYLE* finger = pads.pad(3);
    // Half the width of 60 thou lies on the smaller side of the origin, and the other end is at
    // 400 - 30 = 370 thou.
    EXPECT_EQ(finger->bounds(TRANSFORM{0, 0, 0, 0}), BOX(-30 * TH, -30 * TH, 30 * TH, 370 * TH));
    EXPECT_FALSE(finger->has_hole());
    EXPECT_TRUE(pads.pad(4)->is_smt());

    // These casts rely on position: entry 6 is P3 and entries 7 to 9 are K1 to K3, so a row
    // inserted before them shifts these numbers too.
    const auto* polygon = static_cast<const PSMPADSTYLE*>(pads.pad(6));
    ASSERT_EQ(polygon->polygon.count(), 3);
    EXPECT_EQ(polygon->polygon.points()[1], (POINT{40 * TH, 0}));
    EXPECT_EQ(polygon->polygon.points()[2], (POINT{0, 30 * TH}));

    const auto* hole = static_cast<const PADSTACK*>(pads.pad(7));
    EXPECT_EQ(hole->hole_kind, STACK_HOLE);
    // The pointers themselves are compared: a stack refers to the table's own styles, not to
    // copies, so those entries must live as long as the stack is used. A layer without a style
    // gives null.
    EXPECT_EQ(hole->layer_style(0), pads.pad(0));
    EXPECT_EQ(hole->layer_style(1), nullptr);
    EXPECT_EQ(hole->layer_style(15), pads.pad(1));
    EXPECT_EQ(hole->layer_style(18), pads.pad(4));
    EXPECT_EQ(hole->layer_style(19), nullptr);
    EXPECT_EQ(hole->layer_style(21), pads.pad(5));
    const auto* slot = static_cast<const PADSTACK*>(pads.pad(8));
    EXPECT_EQ(slot->hole_kind, STACK_SLOT);
    // The three slot sizes differ, so two fields swapped by the reader would show.
    EXPECT_EQ(slot->slot_a, 25 * TH);
    EXPECT_EQ(slot->slot_b, 50 * TH);
    EXPECT_EQ(slot->slot_c, 5 * TH);
    EXPECT_EQ(slot->layer_style(0), pads.pad(2));
    const auto* smt = static_cast<const PADSTACK*>(pads.pad(9));
    EXPECT_EQ(smt->hole_kind, STACK_SMT);
    EXPECT_EQ(smt->layer_style(0), pads.pad(5));
    EXPECT_EQ(smt->layer_style(18), pads.pad(4));
    EXPECT_EQ(smt->layer_style(20), pads.pad(5));
    EXPECT_EQ(smt->layer_style(21), nullptr);

    ASSERT_EQ(traces.count(), 2);
    EXPECT_STREQ(traces.trace(1)->name(), "T25");
    EXPECT_EQ(traces.trace(1)->width, 25 * TH);

    // The output unit outlives this test, so it is set to one thou to match the file's numbers and
    // put back before anything is compared.
    const int32_t previous = set_output_unit(TH);
    MEMSTREAM out;
    // Both sections go to one stream in the order they were read, so a single comparison covers
    // the whole text.
    pads.write_section(out, "PAD STYLES");
    traces.write_section(out, "TRACE STYLES");
    set_output_unit(previous);
    const std::string got = text_of(out);
    EXPECT_EQ(got, expected) << first_line_difference(expected, got);
}
