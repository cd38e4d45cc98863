/*
 * Checks the objects a board is built from (free pads, graphics, bitmaps, dimensions and script
 * blocks) through the interface they share: kind and layers, hit testing, handles, drawing, binary
 * records and conversion into package lists. Records are tested by a round trip: record_of writes
 * an object, read_body reads the bytes into an empty one, and writing that one again must give the
 * same bytes. Shortened or altered records must raise RECORDBUF::DAMAGED. Drawing is checked by
 * counting the calls logged by a RECORDDVC, and dib builds bitmaps whose header can disagree with
 * their data.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/edithandle.h"
#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "core/stringlist.h"
#include "layout/bitmapobject.h"
#include "layout/dimension.h"
#include "layout/graphicobject.h"
#include "layout/gsymbol.h"
#include "layout/gtext.h"
#include "layout/layouthooks.h"
#include "layout/padobject.h"
#include "layout/scriptblock.h"
#include "layout/tests/board_fixture.h"

namespace {

using BYTES = std::vector<uint8_t>;

// The result starts with the type byte, which the tests check and read_body skips.
BYTES record_of(LAYOUTOBJECT& o) {
    MEMSTREAM s;
    o.write_binary(s);
    return BYTES(s.data(), s.data() + s.size());
}

// Reads the body of a record (after its type byte) into the object: 0, or the code raised.
int read_body(LAYOUTOBJECT& o, const BYTES& record, size_t length = static_cast<size_t>(-1)) {
    // The length counts body bytes without the type byte, and the default is large enough to mean
    // the whole body. The record must not be empty, or the subtraction would wrap round.
    const size_t n = std::min(length, record.size() - 1);
    MEMSTREAM s;
    s.from_buffer(const_cast<uint8_t*>(record.data() + 1), static_cast<int32_t>(n));
    return trap_run([&] { o.read_binary(s); });
}

// A packed monochrome bitmap w x h with the colour count and table entries given, its rows
// of pixels all set.
BYTES dib(int32_t w, int32_t h, uint32_t used, int entries, int rows_present = -1, uint16_t bits = 1) {
    // Rows are padded to whole groups of four bytes: 100 pixels of 1 bit give (100 + 31) / 32 = 4
    // groups, or 16 bytes.
    const int32_t stride = (w * bits + 31) / 32 * 4;
    // A negative height marks a top-down bitmap, so its size without the sign is the number of
    // rows. Giving rows_present changes the data alone; the header still claims the full height.
    const int32_t rows = rows_present < 0 ? (h < 0 ? -h : h) : rows_present;
    // For 100 x 10 pixels of 1 bit with two table entries this is 40 + 8 + 160 = 208 bytes.
    BYTES out(40 + 4 * static_cast<size_t>(entries) + static_cast<size_t>(stride) * static_cast<size_t>(rows),
              0);
    put_le32(out.data(), 40);
    put_le32(out.data() + 4, w);
    put_le32(out.data() + 8, h);
    put_le16(out.data() + 12, 1);
    put_le16(out.data() + 14, bits);
    // The colour count in the header is independent of the table entries really present, so a test
    // can make the two disagree.
    put_le32(out.data() + 32, static_cast<int32_t>(used));
    for (int e = 0; e < entries; ++e)
        put_le32(out.data() + 40 + 4 * e, e == 0 ? 0 : 0xFFFFFF);
    std::fill(out.begin() + 40 + 4 * entries, out.end(), 0xFF);
    return out;
}

// Counts the block editors run and answers as told.
class BLOCKEDITOR : public LAYOUTHOOKS {
public:
    // The hooks are installed while old_, the last member, is initialised, so the title list and
    // the answer are ready before an editor call can arrive.
    explicit BLOCKEDITOR(int accept) : accept_(accept), old_(set_layout_hooks(this)) {}
    ~BLOCKEDITOR() override { set_layout_hooks(old_); }
    int edit_script_block(TEXTBLOCK& block, const char* title) override {
        titles.emplace_back(title);
        // The text changes only when the answer is to accept; a refused edit leaves the block as
        // it came.
        if (accept_) block.set_text("KEY=edited");
        return accept_;
    }
    std::vector<std::string> titles;

private:
    int accept_;
    LAYOUTHOOKS* old_;
};

// Adds nothing to BOARD; the class gives these tests a suite name of their own.
class BOARDOBJECTS : public BOARD {};

const LAYERSET top_silk(static_cast<uint32_t>(LAYER_TOP_SILK));
const LAYERSET top_copper(static_cast<uint32_t>(LAYER_TOP_COPPER));

} // namespace

TEST_F(BOARDOBJECTS, AFreePadDescribesItselfAndTravelsInItsRecord) {
    PADOBJECT pad(top_copper, 100000, 200000, 900, 1);
    EXPECT_EQ(pad.layers, pad.pad->layers);
    EXPECT_EQ(pad.pad->owner, &pad);
    EXPECT_TRUE(pad.pad->is_owned());
    int32_t kind = 0;
    LAYERSET layers;
    pad.get_kind_and_layers(kind, layers);
    // The kind of a free pad is a base value plus the number of its style family, so it varies
    // with the pad's style.
    EXPECT_EQ(kind, SELECT_FREE_PAD + static_cast<int32_t>(STYLE_RSMPAD));
    char short_name[32], long_text[96];
    pad.describe_pin(pad.pad, short_name, sizeof short_name, long_text, sizeof long_text);
    EXPECT_STREQ(short_name, "PIN:<NONE>");
    EXPECT_STREQ(long_text, "Number <NONE>, Net <NONE>, Style SMD");
    // The distance goes in as the farthest hit allowed and comes back as the one found: 99 becomes
    // 0 at the pad's centre.
    int32_t d = 99;
    EXPECT_EQ(pad.hit_test(top_copper, 100000, 200000, d), 2);
    EXPECT_EQ(d, 0);

    pad.set_name("A12345678");
    EXPECT_STREQ(pad.name, "A123456") << "seven characters";
    pad.pad->net = net_table.intern("GND");
    const BYTES record = record_of(pad);
    EXPECT_EQ(record[0], 2);
    PADOBJECT back;
    ASSERT_EQ(read_body(back, record), 0);
    EXPECT_STREQ(back.name, "A123456");
    EXPECT_STREQ(back.pad->net, "GND");
    EXPECT_EQ(back.pad->placement(), pad.pad->placement());
    // Comparing the rewritten bytes also covers stored fields that have no check of their own
    // here.
    EXPECT_EQ(record_of(back), record);
    PADOBJECT cut;
    // Six body bytes end in the middle of the record, which must raise the code and not leave a
    // half-read pad that passes for good.
    EXPECT_EQ(read_body(cut, record, 6), RECORDBUF::DAMAGED);

    // Into a package it goes as a pin row with its name.
    PTRARRAY markers, graphics[PACKAGE_LAYER_LISTS], rows, tracks, texts;
    ASSERT_EQ(pad.add_to_package(markers, graphics, rows, tracks, texts), 1);
    ASSERT_EQ(rows.count(), 1);
    // The package arrays hold plain pointers and don't free what they are given, so the test takes
    // over the new row.
    std::unique_ptr<PINROW> row(static_cast<PINROW*>(rows.at(0)));
    EXPECT_STREQ(row->name, "A123456");
    EXPECT_EQ(row->pad.x, 100000);
}

TEST_F(BOARDOBJECTS, AGraphicIsDrawnInThePassOfItsLayer) {
    layerset_reset_colours();
    struct CASE {
        const char* what;
        LAYERSET layer;
        bool marker;
        int mode;
        int pad_pass, top_pass; // drawings in each pass
        int32_t colour;         // of the top pass's drawing, -1: the layer's
    } cases[] = {
        {"on silk: the top pass", top_silk, false, 0, 0, 1, -1},
        {"on copper: the pad pass", top_copper, false, 0, 1, 0, -1},
        {"on copper in artwork mode: still the pad pass", top_copper, false, 7, 1, 0, -1},
        {"on copper in resist mode: nowhere", top_copper, false, 8, 0, 0, -1},
        {"a marker on copper: the top pass in its own colour", top_copper, true, 0, 0, 1, 0xC00000},
        {"a marker in another mode: its layer's colour", top_silk, true, 7, 0, 1, -1},
    };
    // The marker's symbol holds exactly one line, so a marker and a plain graphic both count as
    // one "line " call when drawn.
    SYMBOL* mark = new SYMBOL("$MKRORIGIN");
    mark->append(new GLINE(SEGMENT{{0, 0}, {1000, 0}}, nullptr));
    symbol_cache.add(mark);
    for (const CASE& c : cases) {
        GOBJECT* g = c.marker ? static_cast<GOBJECT*>(new GSYMBOL({0, 0, 0, 0}, mark))
                              : new GLINE(SEGMENT{{0, 0}, {254000, 0}}, nullptr);
        GRAPHICOBJECT object(c.layer, g);
        RECORDDVC pad_dvc, top_dvc;
        // Each pass gets a device of its own, so a line drawn in the wrong pass shows up in the
        // counts.
        pad_dvc.pass_through = top_dvc.pass_through = false;
        object.draw_pad_pass(pad_dvc, c.mode);
        object.draw_top_pass(top_dvc, c.mode);
        EXPECT_EQ(pad_dvc.count("line "), c.pad_pass) << c.what;
        EXPECT_EQ(top_dvc.count("line "), c.top_pass) << c.what;
        if (c.top_pass == 1) {
            // A colour of -1 stands for the layer's colour in this mode, cut to its low 24 bits
            // before the pen and fill flags are added.
            const int32_t want = c.colour != -1 ? c.colour : c.layer.colour(c.mode) & 0xFFFFFF;
            char hex[16];
            // The device logs a colour as "c" and hexadecimal digits with the flags included, so
            // the expected text must carry them too.
            std::snprintf(hex, sizeof hex, "c%X",
                          static_cast<unsigned>(want | DVC_COLOUR_PEN | DVC_COLOUR_FILL));
            EXPECT_NE(top_dvc.lines("line ")[0].find(hex), std::string::npos)
                << c.what << top_dvc.lines("line ")[0];
        }
    }
}

TEST_F(BOARDOBJECTS, AGraphicKeepsItsPrimitiveInItsOwnFrame) {
    auto* box = new GBOX(BOX(1000000, 2000000, 1254000, 2127000), nullptr);
    GRAPHICOBJECT object(top_silk, box);
    // A box places itself by its centre: that is the object's placement.
    EXPECT_EQ(object.placement, (TRANSFORM{1127000, 2063500, 0, 0}));
    // The box is now held relative to the object's placement: its lower left corner lies half the
    // width of 254000 and half the height of 127000 below the centre, at (-127000, -63500).
    EXPECT_EQ(box->placement, (TRANSFORM{-127000, -63500, 0, 0}));
    BOX b;
    EXPECT_EQ(object.get_bounds(b, BOUNDS_BODY), BOX(1000000, 2000000, 1254000, 2127000));
    int32_t kind = 0;
    LAYERSET l;
    object.get_kind_and_layers(kind, l);
    EXPECT_EQ(kind, 33);
    // Rotation is in tenths of a degree, so 900 is a quarter turn about the origin. It takes (x,
    // y) to (-y, x), which turns the y range 2000000 to 2127000 into x from -2127000 to -2000000.
    object.move_by({0, 0, 900, 0});
    EXPECT_EQ(object.get_bounds(b, BOUNDS_BODY), BOX(-2127000, 1000000, -2000000, 1254000));
    int32_t d = 10;
    EXPECT_EQ(object.hit_test(top_silk, -2127000, 1100000, d), 1) << "on the turned box's edge";
    // Set again because the hit test above may have changed it; it is the limit for the next call.
    d = 10;
    EXPECT_EQ(object.hit_test(top_copper, -2127000, 1100000, d), 0) << "not on its layer";
    // The handles come out on the board.
    PTRARRAYOF<EDITHANDLE> handles;
    ASSERT_EQ(object.get_handles(handles), 1);
    // The first handle is the lower left corner (1000000, 2000000), carried through the same
    // quarter turn.
    EXPECT_EQ(handles[0]->position, POINT(-2000000, 1000000));
    // The handles are made for the caller, who has to free them.
    handles.delete_all();

    const BYTES record = record_of(object);
    EXPECT_EQ(record[0], 3);
    GRAPHICOBJECT back;
    ASSERT_EQ(read_body(back, record), 0);
    EXPECT_EQ(record_of(back), record);
    GRAPHICOBJECT cut;
    // The full body is one byte shorter than the record, so this length leaves off its last two
    // bytes.
    EXPECT_EQ(read_body(cut, record, record.size() - 3), RECORDBUF::DAMAGED);
}

TEST_F(BOARDOBJECTS, AGraphicGoesIntoThePackageListOfItsLayer) {
    struct CASE {
        int layer;
        int list; // -1: not taken
    } cases[] = {{LAYER_TOP_SILK, 0}, {LAYER_BOTTOM_SILK, 1}, {LAYER_KEEPOUT, 2},     {LAYER_OCCUPANCY, 3},
                 {LAYER_MECH_1, 4},   {LAYER_MECH_1 + 3, 7},  {LAYER_TOP_COPPER, -1}, {LAYER_BOARD_EDGE, -1}};
    // A refused layer must return 0 and leave all the lists empty. An accepted one must put its
    // graphic in the expected list and in no other.
    for (const CASE& c : cases) {
        GRAPHICOBJECT object(LAYERSET(static_cast<uint32_t>(c.layer)),
                             new GLINE(SEGMENT{{0, 0}, {1000, 0}}, nullptr));
        object.move_by({500, 0, 0, 0});
        PTRARRAY markers, graphics[PACKAGE_LAYER_LISTS], rows, tracks, texts;
        EXPECT_EQ(object.add_to_package(markers, graphics, rows, tracks, texts), c.list >= 0 ? 1 : 0)
            << c.layer;
        for (int i = 0; i < PACKAGE_LAYER_LISTS; ++i) {
            EXPECT_EQ(graphics[i].count(), i == c.list ? 1 : 0) << c.layer << " list " << i;
            for (int32_t k = 0; k < graphics[i].count(); ++k) {
                std::unique_ptr<GOBJECT> g(static_cast<GOBJECT*>(graphics[i].at(k)));
                BOX b;
                // The line ran from 0 to 1000 and the object was moved by 500, so the package's
                // copy must span 500 to 1500 with no placement left to apply.
                EXPECT_EQ(g->bounds(b), BOX(500, 0, 1500, 0)) << "taken through the placement";
            }
        }
    }
    // A marker stays an instance: the package finds its labels' places from it.
    SYMBOL* mark = new SYMBOL("$MKRREFERENCE");
    symbol_cache.add(mark);
    GRAPHICOBJECT marker(top_silk, new GSYMBOL({300, 400, 0, 0}, mark));
    PTRARRAY markers, graphics[PACKAGE_LAYER_LISTS], rows, tracks, texts;
    ASSERT_EQ(marker.add_to_package(markers, graphics, rows, tracks, texts), 1);
    ASSERT_EQ(graphics[0].count(), 1);
    std::unique_ptr<GOBJECT> kept(static_cast<GOBJECT*>(graphics[0].at(0)));
    TRANSFORM at;
    // The instance still answers to its symbol's name, and its position (300, 400) comes back
    // through the transform.
    EXPECT_TRUE(kept->is_symbol("$MKRREFERENCE", &at, nullptr));
    EXPECT_EQ(at, (TRANSFORM{300, 400, 0, 0}));
}

TEST_F(BOARDOBJECTS, EverySizeInABitmapHeaderIsCheckedAgainstItsData) {
    // A 1-bit image has a palette of two entries, so its pixels start at 40 + 8 = 48. A colour
    // count of 0 stands for those same two, which is why it fails when the table is absent. A
    // 24-bit image needs no table and its pixels start at 40.
    struct CASE {
        const char* what;
        BYTES data;
        bool good;
        int32_t pixels_at;
    } cases[] = {
        {"two colours counted", dib(100, 10, 2, 2), true, 48},
        {"a count of 0 is the whole palette", dib(100, 10, 0, 2), true, 48},
        {"a count of 0 without its table", dib(100, 10, 0, 0), false, 0},
        {"more colours than the palette", dib(8, 1, 3, 3), false, 0},
        {"rows missing", dib(100, 10, 2, 2, 9), false, 0},
        {"a top-down bitmap", dib(100, -10, 2, 2), true, 48},
        {"no width", dib(0, 10, 2, 2), false, 0},
        {"no height", dib(100, 0, 2, 2), false, 0},
        {"three bits a pixel", dib(8, 1, 2, 2, -1, 3), false, 0},
        {"24 bits, no table", dib(10, 2, 0, 0, -1, 24), true, 40},
        {"shorter than a header", BYTES(39, 0), false, 0},
    };
    for (const CASE& c : cases) {
        BITMAPOBJECT::DIBLAYOUT layout;
        EXPECT_EQ(BITMAPOBJECT::dib_layout(c.data.data(), c.data.size(), layout), c.good) << c.what;
        if (c.good) {
            EXPECT_EQ(layout.pixel_offset(), c.pixels_at) << c.what;
        }
    }
    struct EDIT {
        const char* what;
        size_t at;
        int32_t value;
    } edits[] = {{"a header longer than the data", 0, 100000},
                 {"a header below 40 bytes", 0, 12},
                 {"compressed", 16, 1},
                 {"two planes", 12, 2}};
    for (const EDIT& e : edits) {
        // Each edit starts from a fresh, well-formed bitmap, so the one changed field is the
        // reason for the refusal.
        BYTES data = dib(16, 4, 2, 2);
        // The plane count is 16 bits wide with the bits per pixel right behind it. A 32-bit write
        // would clear that second field and get the bitmap refused for another reason.
        if (e.at == 12)
            put_le16(data.data() + e.at, static_cast<uint16_t>(e.value));
        else
            put_le32(data.data() + e.at, e.value);
        BITMAPOBJECT::DIBLAYOUT layout;
        EXPECT_FALSE(BITMAPOBJECT::dib_layout(data.data(), data.size(), layout)) << e.what;
    }
}

TEST_F(BOARDOBJECTS, ABitmapDrawsOnlyWhatItsHeaderProves) {
    layerset_reset_colours();
    BITMAPOBJECT good(top_silk, BOX(0, 0, 254000, 25400), dib(100, 10, 2, 2));
    // The header claims ten rows but the data holds three, so the pixels can't be drawn and a box
    // takes their place.
    BITMAPOBJECT bad(top_silk, BOX(0, 0, 254000, 25400), dib(100, 10, 2, 2, 3));
    struct CASE {
        BITMAPOBJECT* bitmap;
        int mode;
        int bitmaps, boxes;
    } cases[] = {{&good, 0, 1, 0},  {&good, 3, 0, 1}, {&good, 2, 0, 1}, {&good, 8, 0, 0},
                 {&good, 12, 0, 0}, {&bad, 0, 0, 1},  {&good, 7, 1, 0}};
    for (const CASE& c : cases) {
        RECORDDVC dvc;
        dvc.pass_through = false;
        c.bitmap->draw_top_pass(dvc, c.mode);
        EXPECT_EQ(dvc.count("bitmap "), c.bitmaps) << c.mode << (c.bitmap == &bad ? " damaged" : "");
        // The frame may be logged under any of these three calls, so their counts are added up.
        EXPECT_EQ(dvc.count("box ") + dvc.count("polygon_outline ") + dvc.count("polygon "), c.boxes)
            << c.mode;
    }
    layerset_set_screen_visible(0);
    RECORDDVC hidden;
    hidden.pass_through = false;
    good.draw_top_pass(hidden, 0);
    EXPECT_TRUE(hidden.log.empty()) << "nothing while the layer is not shown";
    // Layer visibility and colours are shared state, so they are put back for whatever runs next.
    layerset_reset_colours();
    EXPECT_EQ(good.edit_properties(top_silk, 0, 0), 0) << "no property form";
    int32_t kind = 0;
    LAYERSET l;
    good.get_kind_and_layers(kind, l);
    EXPECT_EQ(kind, SELECT_BITMAP);
}

TEST_F(BOARDOBJECTS, BitmapHandlesMoveTheirCornerOrEdge) {
    // Handles 0 and 2 are the lower left and upper right corners; 4 to 7 are the edges and ignore
    // the coordinate along their edge. Moving the bottom edge to -100 gives y = -100 and a height
    // of 600. Dragging the right edge to -300 passes the left edge at 0, so the sides change
    // places: x = -300, width 300.
    struct CASE {
        int handle;
        POINT to;
        TRANSFORM placement;
        int32_t width, height;
    } cases[] = {
        {4, {500, -100}, {0, -100, 0, 0}, 1000, 600}, // the bottom edge only
        {5, {500, 700}, {0, 0, 0, 0}, 1000, 700},     // the top edge
        {6, {200, 300}, {200, 0, 0, 0}, 800, 500},    // the left edge
        {7, {1200, 300}, {0, 0, 0, 0}, 1200, 500},    // the right edge
        {0, {-100, -200}, {-100, -200, 0, 0}, 1100, 700}, {2, {1500, 900}, {0, 0, 0, 0}, 1500, 900},
        {7, {-300, 300}, {-300, 0, 0, 0}, 300, 500}, // dragged past the other edge
    };
    for (const CASE& c : cases) {
        BITMAPOBJECT b(top_silk, BOX(0, 0, 1000, 500), dib(8, 8, 2, 2));
        EDITHANDLE h;
        h.index = c.handle;
        h.position = c.to;
        ASSERT_EQ(b.move_handle(h), 1) << c.handle;
        EXPECT_EQ(b.placement, c.placement) << c.handle;
        EXPECT_EQ(b.width, c.width) << c.handle;
        EXPECT_EQ(b.height, c.height) << c.handle;
    }
    BITMAPOBJECT b(top_silk, BOX(0, 0, 1000, 500), dib(8, 8, 2, 2));
    EDITHANDLE none;
    // The handles are numbered 0 to 7, so 8 is the first number that must be refused.
    none.index = 8;
    EXPECT_EQ(b.move_handle(none), 0);
    PTRARRAYOF<EDITHANDLE> handles;
    b.get_handles(handles);
    ASSERT_EQ(handles.count(), 8);
    // Handle 4 sits in the middle of the bottom edge and moves only up and down, hence the cursor.
    EXPECT_EQ(handles[4]->position, POINT(500, 0));
    EXPECT_EQ(handles[4]->cursor, CURSOR_SIZENS);
    handles.delete_all();
}

TEST_F(BOARDOBJECTS, ABitmapRecordTrustsItsSizeOnlyAsFarAsTheDataGoes) {
    BITMAPOBJECT b(top_silk, BOX(100, 200, 1100, 700), dib(16, 4, 2, 2));
    const BYTES record = record_of(b);
    EXPECT_EQ(record[0], 5);
    BITMAPOBJECT back;
    ASSERT_EQ(read_body(back, record), 0);
    EXPECT_EQ(back.data, b.data);
    EXPECT_EQ(record_of(back), record);
    // A size of 2 GB with a few bytes behind it is refused without taking the memory.
    BYTES greedy = record;
    const size_t size_at = 1 + 4 + 12 + 8; // type, layers, placement, width and height
    const int32_t claimed = 0x7FFFFFF0;
    // Makes sure the four bytes about to be overwritten lie inside the record.
    ASSERT_GT(greedy.size(), size_at + 4);
    std::memcpy(&greedy[size_at], &claimed, 4);
    BITMAPOBJECT refused;
    EXPECT_EQ(read_body(refused, greedy), RECORDBUF::DAMAGED);
    // The claimed size has to be compared with the bytes left in the stream before any storage is
    // set aside.
    EXPECT_TRUE(refused.data.empty());
}

TEST_F(BOARDOBJECTS, DimensionTextsFollowTheirFormat) {
    struct CASE {
        const char* format;
        int32_t unit;
        int32_t length;
        const char* text;
    } cases[] = {
        {"%T th", 2540, 254000, "100 th"}, {"%A", 2540, 254000, "100th"},
        {"%A", 100000, 254000, "2.54mm"},  {"%a", 100000, 254000, "2.54mm"},
        {"%M", 2540, 254000, "2.54"},      {"%C cm", 2540, 254000, "0.254 cm"},
        {"%I in", 2540, 2540000, "1 in"},  {"%Q", 2540, 254000, "%Q"},
        {"100%%", 2540, 254000, "100%"},   {"%1", 2540, 254000, "%1"},
        {"L=%T", 2540, 127000, "L=50"},    {"end %", 2540, 254000, "end %"},
    };
    for (const CASE& c : cases) {
        DIMENSION d(top_silk, {0, 0}, {c.length, 0});
        std::strcpy(d.format, c.format);
        // The format was written straight into its field, so the label has to be rebuilt by a
        // change of units. Going by way of the other unit makes the second call a real change
        // whatever unit the dimension started with.
        d.set_units(c.unit == 2540 ? 100000 : 2540);
        d.set_units(c.unit);
        EXPECT_STREQ(d.label.text, c.text) << c.format;
    }
}

TEST_F(BOARDOBJECTS, ADimensionHitsItsLabelThenItsLine) {
    DIMENSION d(top_silk, {0, 0}, {1000000, 0});
    // 1000000 / 2540 is 393.7007..., shown with three decimals.
    EXPECT_STREQ(d.label.text, "393.701th");
    EXPECT_EQ(POINT(d.label.placement.x, d.label.placement.y), POINT(500000, 0)) << "the label sits mid-line";
    // The arrowheads: 127 000 along the line, 127 000 to either side.
    EXPECT_EQ(d.arrows[0], POINT(127000, 127000));
    EXPECT_EQ(d.arrows[1], POINT(127000, -127000));
    EXPECT_EQ(d.arrows[2], POINT(1000000 - 127000, -127000));
    int32_t distance = 50000;
    // The point lies 30000 from the line, so it is hit within a limit of 50000 but not within
    // 10000.
    EXPECT_EQ(d.hit_test(top_silk, 100000, 30000, distance), 1);
    EXPECT_EQ(distance, 30000);
    distance = 10000;
    EXPECT_EQ(d.hit_test(top_silk, 100000, 30000, distance), 0) << "farther than the distance";
    distance = 10000;
    // This point is on the line as well as on the label, and the label's code 4 is returned
    // because it is tried first.
    EXPECT_EQ(d.hit_test(top_silk, 500000, 0, distance), 4) << "the label";
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(d.hit_test(top_copper, 100000, 0, distance), 0);

    // Moving an end recomputes the text; a quarter turn puts the label back on the line.
    EDITHANDLE h;
    h.index = 1;
    h.position = {508000, 0};
    ASSERT_EQ(d.move_handle(h), 1);
    // The end is now 508000 from the start, and 508000 / 2540 = 200.
    EXPECT_STREQ(d.label.text, "200th");
    d.move_by({0, 0, 900, 0});
    EXPECT_EQ(d.end, POINT(0, 508000));
    EXPECT_EQ(POINT(d.label.placement.x, d.label.placement.y), POINT(0, 254000));
    EXPECT_EQ(d.label.placement.rotation, 900);

    const BYTES record = record_of(d);
    EXPECT_EQ(record[0], 6);
    DIMENSION back;
    ASSERT_EQ(read_body(back, record), 0);
    EXPECT_EQ(record_of(back), record);
    EXPECT_EQ(back.arrows[3], d.arrows[3]);

    RECORDDVC same;
    // Both ends are the same point, so the line has no direction from which arrowheads could be
    // laid out.
    DIMENSION point(top_silk, {5, 5}, {5, 5});
    point.draw_top_pass(same, 0);
    EXPECT_TRUE(same.log.empty()) << "a dimension of no length draws nothing";
}

TEST_F(BOARDOBJECTS, AScriptBlockIsEditedWhenMadeAndEmptyWhenTheEditorIsCancelled) {
    {
        // The editor lives only inside this block. Its destructor puts the earlier hooks back, so
        // the next script block is made without one.
        BLOCKEDITOR editor(1);
        SCRIPTBLOCK made(top_silk, 1000, 2000, "KEY=first");
        ASSERT_EQ(editor.titles.size(), 1u);
        EXPECT_EQ(editor.titles[0], "CREATE NEW SCRIPT BLOCK");
        EXPECT_STREQ(made.block.text(), "KEY=edited");
        EXPECT_EQ(made.block.label.placement, (TRANSFORM{1000, 2000, 0, 0}));
    }
    SCRIPTBLOCK cancelled(top_silk, 0, 0, "KEY=first");
    // The starting text is dropped too: a cancelled creation doesn't keep "KEY=first".
    EXPECT_STREQ(cancelled.block.text(), "") << "no editor: cancelled";

    TEXTBLOCK text("NAME=R1\nVALUE=a text longer than thirty characters",
                   TEXTSTYLE(VECTOR_FONT_NAME, 25400, 20000, 0, 0));
    // Building from a finished TEXTBLOCK doesn't ask the editor; with none installed the text
    // would otherwise have been emptied, and the checks below find it whole.
    SCRIPTBLOCK block(top_silk, text);
    block.move_by({0, 0, 1800, 0});
    EXPECT_EQ(block.block.label.placement.rotation, 1800) << "turned, not kept upright";
    int32_t kind = 0;
    LAYERSET l;
    block.get_kind_and_layers(kind, l);
    EXPECT_EQ(kind, 37);
    const BYTES record = record_of(block);
    EXPECT_EQ(record[0], 7);
    SCRIPTBLOCK back;
    ASSERT_EQ(read_body(back, record), 0);
    EXPECT_STREQ(back.block.text(), text.text());
    EXPECT_EQ(record_of(back), record);
    PTRARRAY markers, graphics[PACKAGE_LAYER_LISTS], rows, tracks, texts;
    ASSERT_EQ(block.add_to_package(markers, graphics, rows, tracks, texts), 1);
    // The script block goes into the markers list as a separate copy, which the test must free
    // while the object keeps its own.
    std::unique_ptr<TEXTBLOCK> copy(static_cast<TEXTBLOCK*>(markers.at(0)));
    EXPECT_STREQ(copy->text(), text.text());
}
