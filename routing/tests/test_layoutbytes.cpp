// A layout file written byte by byte from the record descriptions, not by the program's writer:
// one record of every object kind, a free via, tracks, strategies and a connection. Reading it
// must give every field its value, and writing the design again must give the same bytes, so a
// field that writer and reader both move or swap is caught here. It stands with routing's tests
// because the zone, one of the kinds, is routing's (registered by the test entry).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "layout/bitmapobject.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/designdoc.h"
#include "layout/designsettings.h"
#include "layout/designstyles.h"
#include "layout/dimension.h"
#include "layout/gbox.h"
#include "layout/gline.h"
#include "layout/graphicobject.h"
#include "layout/layoutfile.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/padobject.h"
#include "layout/padstyle.h"
#include "layout/scriptblock.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/symbol.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/filebytes.h"
#include "layout/tracestyle.h"
#include "routing/zone.h"

namespace {

using BYTES = std::vector<uint8_t>;

// The writer's view of the bytes, with the record helpers of the layout file.
class LAYOUTBYTES : public FILEBYTES {
public:
    // A packed line-and-fill style: its length (25 + the parent's name), pattern, width, pen
    // colour, fill pattern, fill colour, hatch colour, flags and the parent's name.
    void gstyle(uint8_t line, int32_t width, int32_t pen, uint8_t fill, int32_t fill_colour, int32_t hatch,
                uint16_t flags, const char* parent) {
        i32(25 + static_cast<int32_t>(std::strlen(parent)));
        u8(line);
        i32(width);
        i32(pen);
        u8(fill);
        i32(fill_colour);
        i32(hatch);
        i16(static_cast<int16_t>(flags));
        zstr(parent);
    }
    // A packed text style: its length (26 + the font's and parent's names), height, width,
    // colour, flags, the font, the parent's name and four reserved zeros.
    void textstyle(int32_t height, int32_t width, int32_t colour, int32_t flags, const char* font,
                   const char* parent) {
        i32(26 + static_cast<int32_t>(std::strlen(font) + std::strlen(parent)));
        i32(height);
        i32(width);
        i32(colour);
        i32(flags);
        zstr(font);
        zstr(parent);
        zeros(4);
    }
    // A label: the mark 255, the text, the placement, the justification, a reserved byte and
    // the text style.
    void label(const char* s, int32_t x, int32_t y, int16_t rotation, uint8_t justification, int32_t height,
               int32_t width, int32_t flags, const char* parent) {
        u8(255);
        str(s);
        transform(x, y, rotation, 0);
        u8(justification);
        u8(0);
        textstyle(height, width, 0xC0C0C0, flags, "Vector Font", parent);
    }
    // A pad record: layers, style index, flags byte, placement, and the net when there is one.
    void pad(uint32_t layers, int16_t style, uint8_t flag_bits, int32_t x, int32_t y, int16_t rotation,
             const char* net) {
        u32(layers);
        i16(style);
        u8(flag_bits);
        transform(x, y, rotation, 0);
        i32(net != nullptr ? 1 : 0);
        if (net != nullptr) str(net);
    }
    // A polygon: its point count and points.
    void polygon(const std::vector<POINT>& points) {
        i32(static_cast<int32_t>(points.size()));
        for (const POINT& p : points)
            point(p.x, p.y);
    }
};

// Text styles: visible, the stroke font, and every field taken from the parent.
constexpr int32_t VISIBLE_VECTOR = 0x1001;
constexpr int32_t INHERIT_ALL_TEXT = 0x1FF0000;

// The values the file carries, which the reading is checked against.
constexpr int32_t PITCH = 63500;
constexpr uint32_t TRACK_LAYER_SET = 0x80008001;   // top and bottom copper
constexpr uint32_t GRAPHIC_LAYER_SET = 0x80030000; // the two silk layers
constexpr int32_t STAMP = 1000000000;

const char PAD_SECTION[] = ";PS\nC60,CPAD,60th,60th,30th,10th,30th\nV40,CVIA,40th,40th,20th,10th,20th\n*\n";
const char TRACE_SECTION[] = ";TS\nT10,10th\nT20,20th\n*\n";
const char PACKAGE_STYLES[] = ";PAD STYLES\nC60,CPAD,60th,60th,30th,10th,30th\n*\n;TRACE STYLES\n*\n";
const char PACKAGE_PROPERTIES[] = "*INDEX\nCAT=R\n";
const char SCRIPT_TEXT[] = "PROGRAM=TEST\nSTEP=ONE MORE LINE HERE";

// The whole file. With the unstored records, the object section ends with a design-check
// marker (type 254 and its trailer) and an obsolete 24-byte record (type 4), which reading
// drops; without them the bytes are what writing the design read back must give.
BYTES sample_file(bool with_unstored) {
    LAYOUTBYTES f;
    // Header: the text, 0x1A and 0; version 606; flags 0x20; format offset 60.
    f.text("PCB LAYOUT FILE\x1A");
    f.u8(0);
    f.i16(606);
    f.u8(0x20);
    f.u8(60);

    // Settings head: unit factor; work area; grid origin; routing grid pitch; rule and relief
    // trace styles; the layer count flag; zeros up to offset 128.
    f.i32(1);
    f.point(-10160000, -7620000);
    f.point(10160000, 7620000);
    f.point(2540, 5080);
    f.i32(PITCH);
    f.str("T20");
    f.str("RELIEF");
    f.i16(1);
    f.pad_to(128);

    // Graphic-style table: count, then name, flags byte and packed style of each entry.
    f.i16(1);
    f.str("THIN");
    f.u8(0);
    f.gstyle(0, 2540, 0x0000FF, 1, 0xFFFFFF, 0xFFFFFF, 0, "");
    // Text-style table, the same way.
    f.i16(1);
    f.str("PART REFERENCE");
    f.u8(0);
    f.textstyle(50800, 40640, 0xC0C0C0, VISIBLE_VECTOR, "Vector Font", "");

    // Layer names: 32 fields of 25 bytes.
    for (int i = 0; i < 32; ++i)
        f.field(i == 0 ? "Component side" : i == 15 ? "Solder side" : "", 25);
    // The layers offered for tracks and for graphics.
    f.u32(TRACK_LAYER_SET);
    f.u32(GRAPHIC_LAYER_SET);
    // Design notes: count, then per note its length, the name, 0, the value, 0.
    f.i32(1);
    f.i32(6 + 10 + 2);
    f.zstr("CADCAM");
    f.zstr("layers=1,2");

    // Pad and trace styles as text sections.
    f.text(PAD_SECTION);
    f.text(TRACE_SECTION);

    // Package cache: 254, 255; per package its name, time stamp and block; an empty name.
    f.u8(254);
    f.u8(255);
    f.str("R2");
    f.i32(STAMP);
    {
        // Package block head: total length; where the properties start; unit factor 1;
        // format 660; pin count 2; track count 0; eight zeros.
        const size_t block = f.begin_length();
        const size_t property_offset = f.bytes.size();
        f.i32(0);
        f.i16(1);
        f.i16(660);
        f.i32(2);
        f.i32(0);
        f.zeros(8);
        // Layer lists: top silk holds one line; the seven others are empty (the word 4).
        // A symbol body: its length, member count 1, unit factor 1, then each graphic record.
        const size_t body = f.begin_length();
        f.i32(1);
        f.i32(1);
        {
            // Graphic record: length, object size (52 for a line), kind 0, version 2, packed
            // style without a parent, then the two end points.
            const size_t record = f.begin_length();
            f.i32(52);
            f.u8(0);
            f.u8(2);
            f.gstyle(0, 0, 0xFFFFFF, 1, 0xFFFFFF, 0xFFFFFF, 0, "");
            f.point(-100000, -60000);
            f.point(100000, -60000);
            f.end_length(record);
        }
        f.end_length(body);
        for (int list = 1; list < 8; ++list)
            f.i32(4);
        // Pins, 36 bytes each: layer set, x, y, rotation, mirror, pad style name (12 bytes) and
        // pin name (8 bytes).
        f.u32(LAYERSET_ALL_COPPER);
        f.transform(-50000, 0, 0, 0);
        f.field("C60", 12);
        f.field("1", 8);
        f.u32(LAYERSET_ALL_COPPER);
        f.transform(50000, 0, 900, 0);
        f.field("C60", 12);
        f.field("2", 8);
        // The styles the pins use: the length of the text + 4, then the two sections.
        f.i32(static_cast<int32_t>(std::strlen(PACKAGE_STYLES)) + 4);
        f.text(PACKAGE_STYLES);
        // The property text with its NUL, where the head's second word says.
        f.put32(property_offset, static_cast<uint32_t>(f.bytes.size() - block));
        f.zstr(PACKAGE_PROPERTIES);
        f.end_length(block);
    }
    f.u8(0);
    // Symbol cache: empty.
    f.u8(254);
    f.u8(255);
    f.u8(0);

    // Gates: count; name, element id, type number, letter.
    f.i32(1);
    f.str("R1:A");
    f.i32(17);
    f.u8(3);
    f.u8('A');
    // Netlist parts: count; reference, value, device, package; pin rows (net, gate record,
    // position in the gate, swap group, pin index); the property list.
    f.i32(1);
    f.str("R1");
    f.str("10k");
    f.str("RES");
    f.str("R2");
    f.i32(2);
    f.str("GND");
    f.i32(0);
    f.u8(1);
    f.u8(2);
    f.i16(0);
    f.str("SIG");
    f.i32(-1);
    f.u8(0);
    f.u8(0);
    f.i16(1);
    f.i32(1);
    f.i32(3 + 2 + 2);
    f.zstr("EID");
    f.zstr("7A");

    // Object 0, a component: type 0; placement; netlist reference; package name; reference and
    // value labels; pin count and pin records; locked byte.
    f.u8(0);
    f.transform(1000000, 500000, 900, 0);
    f.str("R1");
    f.str("R2");
    f.label("R1", 1000000, 600000, 0, 0x0A, 50800, 40640, VISIBLE_VECTOR | INHERIT_ALL_TEXT,
            "PART REFERENCE");
    f.label("10k", 1000000, 400000, 0, 0x0A, 40640, 30480, VISIBLE_VECTOR, "");
    f.i32(2);
    f.pad(LAYERSET_ALL_COPPER, 0, 0x01, 1000000, 450000, 900, "GND");
    f.pad(LAYERSET_ALL_COPPER, 0, 0x03, 1000000, 550000, 1800, "SIG");
    f.u8(0);

    // Object 1, a free pad object: type 2; pad record (owned); pin name; locked byte (set).
    f.u8(2);
    f.pad(LAYERSET_ALL_COPPER, 1, 0x01, 200000, 700000, 450, nullptr);
    f.str("TP1");
    f.u8(1);

    // Object 2, a graphic: type 3; layer set; placement; a block holding the graphic record: a
    // box (object size 56, kind 1, version 2) whose style follows THIN, its width inherited,
    // then the box's own placement, width and height.
    f.u8(3);
    f.u32(LAYER_TOP_SILK);
    f.transform(-300000, -300000, 0, 0);
    {
        const size_t block = f.begin_length();
        const size_t record = f.begin_length();
        f.i32(56);
        f.u8(1);
        f.u8(2);
        f.gstyle(0, 2540, 0x00FF00, 1, 0xFFFFFF, 0xFFFFFF, 0x0200, "THIN");
        f.transform(0, 0, 0, 0);
        f.i32(600000);
        f.i32(500000);
        f.end_length(record);
        f.end_length(block);
    }
    f.u8(0);

    // Object 3, a bitmap: type 5; layer set; placement; width; height; data size; a 2 x 2
    // one-bit bitmap: its 40-byte header, two colours, two rows of four bytes.
    f.u8(5);
    f.u32(LAYER_BOTTOM_SILK);
    f.transform(-2000000, -1000000, 0, 0);
    f.i32(254000);
    f.i32(127000);
    f.i32(40 + 8 + 8);
    f.i32(40); // header size
    f.i32(2);  // width
    f.i32(2);  // height
    f.i16(1);  // planes
    f.i16(1);  // bits per pixel
    f.i32(0);  // no compression
    f.i32(8);  // image size
    f.i32(0);
    f.i32(0);
    f.i32(2); // colours used
    f.i32(0);
    f.u32(0x00000000);
    f.u32(0x00FFFFFF);
    f.u32(0x40000000);
    f.u32(0x80000000);
    f.u8(0);

    // Object 4, a dimension: type 6; layer set; start; end; the two arrow flags; arrow length
    // and width; line style; text format; the label with the measured length.
    f.u8(6);
    f.u32(LAYER_TOP_SILK);
    f.point(0, -900000);
    f.point(254000, -900000);
    f.u8(1);
    f.u8(0);
    f.i32(127000);
    f.i32(63500);
    f.gstyle(0, 5080, 0xFF0000, 1, 0xFFFFFF, 0xFFFFFF, 0, "");
    f.str("%A");
    f.label("100th", 127000, -900000, 0, 0x0A, 40640, 30480, VISIBLE_VECTOR, "");
    f.u8(0);

    // Object 5, a script block: type 7; layer set; the text block: its label (no text of its
    // own when the text is longer than 30 characters), the text length and the characters.
    f.u8(7);
    f.u32(LAYER_TOP_SILK);
    f.label("", -500000, 1500000, 0, 0x04, 25400, 20320, VISIBLE_VECTOR, "");
    f.i32(static_cast<int32_t>(std::strlen(SCRIPT_TEXT)));
    f.text(SCRIPT_TEXT);
    f.u8(0);

    // Object 6, a zone on bottom copper: type 1; layer; the outline path in a block; net; zone
    // pad style; relief style; clearance; hatch step; relief flag; three option bytes; type;
    // island flag; then the islands, one label per island, the reliefs and the track ends.
    f.u8(1);
    f.u8(LAYER_BOTTOM_COPPER);
    {
        // Path: point count, two zeros, bounds, flags (no curves), points, element codes
        // (kind and run length: the start, then one run of four line vertices).
        const size_t block = f.begin_length();
        const std::vector<POINT> corners = {{2000000, 2000000},
                                            {2000000, 4000000},
                                            {4000000, 4000000},
                                            {4000000, 2000000},
                                            {2000000, 2000000}};
        f.i16(5);
        f.i16(0);
        f.point(2000000, 2000000);
        f.point(4000000, 4000000);
        f.i16(0);
        for (const POINT& p : corners)
            f.point(p.x, p.y);
        f.u8(0);
        f.u8(1);
        for (int k = 1; k < 5; ++k) {
            f.u8(1);
            f.u8(k == 1 ? 4 : 1);
        }
        f.end_length(block);
    }
    f.str("GND");
    f.str("V40");
    f.str("T20");
    f.i32(25400);
    f.i32(50800);
    f.i16(1);
    f.u8(0);
    f.u8(1);
    f.u8(0);
    f.i16(ZONE_HATCHED);
    f.i16(1);
    f.i32(1); // one island: outline, hole count, holes
    f.polygon({{2100000, 2100000}, {2100000, 3900000}, {3900000, 3900000}, {3900000, 2100000}});
    f.i32(1);
    f.polygon({{3000000, 3000000}, {3000000, 3100000}, {3100000, 3100000}, {3100000, 3000000}});
    f.i32(0); // the island's label
    f.i32(1); // one relief: centre, four spokes, the free via (bit 31), island
    f.point(2500000, 2500000);
    f.i32(10);
    f.i32(20);
    f.i32(30);
    f.i32(40);
    f.u32(0x80000000);
    f.i32(0);
    f.i32(1); // one track end: point, the second track, island
    f.point(3000000, 2500000);
    f.i32(1);
    f.i32(0);
    f.u8(0);

    if (with_unstored) {
        f.u8(254); // a design-check marker: its trailer only
        f.u8(0);
        f.u8(4); // an obsolete record: 24 bytes, no trailer
        f.zeros(24);
    }
    f.u8(255);

    // Copper: free pads, each announced by the word 44, then 0: one via on GND, a track end
    // bound to it (flags bit 1).
    f.i32(44);
    f.pad(LAYERSET_ALL_COPPER, 1, 0x02, 2500000, 2500000, 0, "GND");
    f.i32(0);
    // 22 track lists, each ended by 0. Top copper: a track of two segments from the
    // component's second pin, owned by the component (object 0). Bottom copper: one segment
    // from the via.
    for (int list = 0; list < 22; ++list) {
        if (list == LAYER_TOP_COPPER) {
            TRACKFIELDS t;
            t.layer = LAYER_TOP_COPPER;
            t.style = 1;
            t.end_radius = 12700;
            t.start_bound = 1;
            t.end_link = 3;
            t.autorouted = 1;
            t.vertices = {{1000000, 550000}, {1500000, 550000}, {1500000, 900000}};
            t.owner = 0;
            t.net = "SIG";
            track_record(f, t, LAYOUT_FORMAT);
        }
        if (list == LAYER_BOTTOM_COPPER) {
            TRACKFIELDS t;
            t.layer = LAYER_BOTTOM_COPPER;
            t.start_bound = 1;
            t.vertices = {{2500000, 2500000}, {3000000, 2500000}};
            t.net = "GND";
            track_record(f, t, LAYOUT_FORMAT);
        }
        f.i32(0);
    }

    // Net strategies: count; per strategy its name; trace, via styles; layer mode; option 1,
    // kind, option 2, option 3; four layer pairs (empty string, 0, two layer sets); neck style;
    // hide-ratsnest byte; five clearances.
    f.i32(2);
    struct STRAT {
        const char* name;
        const char* trace;
        const char* via;
        int16_t words[5];
        uint32_t pair_a, pair_b;
        const char* neck;
        uint8_t hide;
        int32_t clearances[5];
    } const strategies[] = {
        {"POWER", "T20", "V40", {2, 3, 0, 5, 6}, 0, 15, "T10", 1, {25400, 30480, 35560, 38100, 40640}},
        {"SIGNAL", "T10", "V40", {0, 1, 2, 1, 1}, 0, 15, "", 0, {25400, 25400, 25400, 38100, 38100}},
    };
    for (const STRAT& s : strategies) {
        f.str(s.name);
        f.str(s.trace);
        f.str(s.via);
        for (int16_t w : s.words)
            f.i16(w);
        for (int pair = 0; pair < 4; ++pair) {
            f.u8(0);
            f.i32(0);
            f.u32(pair == 0 ? s.pair_a : 0);
            f.u32(pair == 0 ? s.pair_b : 0);
        }
        f.str(s.neck);
        f.u8(s.hide);
        for (int32_t c : s.clearances)
            f.i32(c);
    }

    // Connections: count; per connection two pad references (the first pin, the via by bit
    // 31) and the kind.
    f.i32(1);
    f.i32(0);
    f.u32(0x80000000);
    f.u8(0);
    return f.bytes;
}

template <class T> T* nth_object(int n) {
    LAYOUTOBJECT* o = object_list.head();
    for (int i = 0; i < n && o != nullptr; ++i)
        o = OBJECTLIST::next(o);
    return dynamic_cast<T*>(o);
}

class LAYOUTBYTESTEST : public BOARD {
protected:
    void SetUp() override {
        BOARD::SetUp();
        // The style tables are the design's and are not cleared with it: the file's entries
        // are to be all they hold.
        text_styles.clear();
    }
    void TearDown() override {
        layout_clear(doc);
        BOARD::TearDown();
    }
    int read(const BYTES& bytes) {
        MEMSTREAM s;
        s.from_buffer(const_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        s.set_flags(STREAM_PORTABLE);
        return layout_read(doc, s);
    }
    BYTES write() {
        MEMSTREAM s;
        s.set_flags(STREAM_PORTABLE);
        EXPECT_EQ(layout_write(doc, s), 1);
        return BYTES(s.data(), s.data() + s.size());
    }

    DESIGNDOC doc;
};

// The first offset at which two byte strings differ, for a readable failure.
std::string first_difference(const BYTES& a, const BYTES& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size()) return "none";
    std::string s = "offset " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" +
                    std::to_string(b.size()) + ":";
    for (size_t k = i; k < i + 12; ++k)
        s += " " + (k < a.size() ? std::to_string(a[k]) : std::string("-")) + "/" +
             (k < b.size() ? std::to_string(b[k]) : std::string("-"));
    return s;
}

} // namespace

TEST_F(LAYOUTBYTESTEST, WritingTheDesignReadGivesBackTheSameBytes) {
    ASSERT_EQ(read(sample_file(false)), 1) << ERRORTRAP::message();
    const BYTES expected = sample_file(false);
    const BYTES written = write();
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << first_difference(expected, written);
    // The unstored records leave nothing behind.
    ASSERT_EQ(read(sample_file(true)), 1) << ERRORTRAP::message();
    const BYTES again = write();
    EXPECT_TRUE(again == expected) << first_difference(expected, again);
}

TEST_F(LAYOUTBYTESTEST, EveryFieldIsReadFromItsPlace) {
    ASSERT_EQ(read(sample_file(true)), 1) << ERRORTRAP::message();

    // Header flags and the settings head.
    EXPECT_EQ(doc.file_flags & 0x20u, 0x20u);
    EXPECT_EQ(doc.work_area, BOX(-10160000, -7620000, 10160000, 7620000));
    EXPECT_EQ(doc.grid_origin, (POINT{2540, 5080}));
    EXPECT_EQ(doc.snap_origin, (POINT{2540, 5080}));
    EXPECT_EQ(routing_grid_pitch, PITCH);
    EXPECT_STREQ(rule_trace_style, "T20");
    EXPECT_STREQ(relief_trace_style, "RELIEF");

    // The style tables.
    ASSERT_EQ(graphic_styles.count(), 1);
    const NAMEDGSTYLE* thin = graphic_styles[0];
    EXPECT_STREQ(thin->name, "THIN");
    EXPECT_EQ(thin->style.line_pattern, 0);
    EXPECT_EQ(thin->style.width, 2540);
    EXPECT_EQ(thin->style.pen_colour, 0x0000FF);
    EXPECT_EQ(thin->style.fill_pattern, 1);
    EXPECT_EQ(thin->style.fill_colour, 0xFFFFFF);
    EXPECT_EQ(thin->style.hatch_colour, 0xFFFFFF);
    ASSERT_EQ(text_styles.count(), 1);
    const NAMEDTEXTSTYLE* reference = text_styles[0];
    EXPECT_STREQ(reference->name, "PART REFERENCE");
    EXPECT_EQ(reference->style.height, 50800);
    EXPECT_EQ(reference->style.width, 40640);
    EXPECT_EQ(reference->style.colour, 0xC0C0C0);
    EXPECT_STREQ(reference->style.font, "Vector Font");
    EXPECT_TRUE(reference->style.is_visible());

    // Layer names and sets, design notes.
    EXPECT_STREQ(layer_names_block()[0], "Component side");
    EXPECT_STREQ(layer_names_block()[1], "");
    EXPECT_STREQ(layer_names_block()[15], "Solder side");
    EXPECT_EQ(track_layers.value, TRACK_LAYER_SET);
    EXPECT_EQ(graphic_layers.value, GRAPHIC_LAYER_SET);
    EXPECT_STREQ(design_notes.value("CADCAM"), "layers=1,2");

    // Pad and trace styles, in file order.
    ASSERT_EQ(pad_styles.count(), 2);
    const PADSTYLE* c60 = pad_styles.pad(0);
    EXPECT_STREQ(c60->name(), "C60");
    EXPECT_EQ(c60->width, 152400);
    EXPECT_EQ(c60->height, 152400);
    EXPECT_EQ(c60->hole, 76200);
    EXPECT_EQ(c60->guard, 25400);
    EXPECT_EQ(c60->mark, 76200);
    const PADSTYLE* v40 = pad_styles.pad(1);
    EXPECT_STREQ(v40->name(), "V40");
    EXPECT_EQ(v40->hole, 50800);
    EXPECT_EQ(v40->mark, 50800);
    ASSERT_EQ(trace_styles.count(), 2);
    EXPECT_STREQ(trace_styles.style(1)->name(), "T20");
    EXPECT_EQ(static_cast<TRACESTYLE*>(trace_styles.style(1))->width, 50800);

    // The package: its time stamp, the line of its top silk, its pins and properties.
    ASSERT_EQ(package_cache.count(), 1);
    const auto* r2 = static_cast<const PACKAGE*>(package_cache.at(0));
    EXPECT_STREQ(r2->name(), "R2");
    EXPECT_EQ(r2->time_stamp(), STAMP);
    ASSERT_NE(r2->layers[PACKAGE_TOP_SILK], nullptr);
    for (int list = 1; list < PACKAGE_LAYER_LISTS; ++list)
        EXPECT_EQ(r2->layers[list], nullptr) << list;
    ASSERT_EQ(r2->layers[PACKAGE_TOP_SILK]->members.count(), 1);
    const auto* silk = dynamic_cast<const GLINE*>(r2->layers[PACKAGE_TOP_SILK]->members[0]);
    ASSERT_NE(silk, nullptr);
    EXPECT_EQ(silk->line.a, (POINT{-100000, -60000}));
    EXPECT_EQ(silk->line.b, (POINT{100000, -60000}));
    EXPECT_EQ(silk->style.pen_colour, 0xFFFFFF);
    ASSERT_EQ(r2->pin_count, 2);
    EXPECT_STREQ(r2->pins[1].name, "2");
    EXPECT_EQ(r2->pins[1].pad.x, 50000);
    EXPECT_EQ(r2->pins[1].pad.y, 0);
    EXPECT_EQ(r2->pins[1].pad.rotation, 900);
    EXPECT_EQ(r2->pins[1].pad.style, 0);
    EXPECT_EQ(r2->pins[1].pad.layers.value, LAYERSET_ALL_COPPER);
    EXPECT_EQ(r2->properties.get("INDEX", "CAT").value_or(""), "R");
    EXPECT_EQ(symbol_cache.count(), 0);

    // Gate and netlist part, with its pin rows and properties.
    ASSERT_EQ(gate_records.count(), 1);
    const GATE* gate = gate_records[0];
    EXPECT_STREQ(gate->name, "R1:A");
    EXPECT_EQ(gate->element_id, 17);
    EXPECT_EQ(gate->type, 3);
    EXPECT_EQ(gate->letter, 'A');
    ASSERT_EQ(netlist_parts.count(), 1);
    const NETLISTPART* part = netlist_parts.part(0);
    EXPECT_STREQ(part->reference, "R1");
    EXPECT_STREQ(part->value, "10k");
    EXPECT_STREQ(part->device, "RES");
    EXPECT_EQ(part->package, r2);
    EXPECT_EQ(gate->part, part);
    ASSERT_NE(part->pin_map, nullptr);
    EXPECT_STREQ(part->pin_map[0].net, "GND");
    EXPECT_EQ(part->pin_map[0].gate, gate);
    EXPECT_EQ(part->pin_map[0].position, 1);
    EXPECT_EQ(part->pin_map[0].swap_group, 2);
    EXPECT_EQ(part->pin_map[0].index, 0);
    EXPECT_STREQ(part->pin_map[1].net, "SIG");
    EXPECT_EQ(part->pin_map[1].gate, nullptr);
    EXPECT_EQ(part->pin_map[1].index, 1);
    EXPECT_STREQ(part->properties.value("EID"), "7A");
    EXPECT_EQ(unplaced_parts.count(), 0) << "the component places it";

    // Objects in file order; the unstored records made none.
    int objects = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        ++objects;
    EXPECT_EQ(objects, 7);

    auto* component = nth_object<COMPONENT>(0);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->placement.x, 1000000);
    EXPECT_EQ(component->placement.y, 500000);
    EXPECT_EQ(component->placement.rotation, 900);
    EXPECT_EQ(component->part, part);
    EXPECT_EQ(component->package, r2);
    EXPECT_EQ(component->layers.value, static_cast<uint32_t>(LAYER_TOP_SILK));
    EXPECT_EQ(component->locked, 0);
    EXPECT_STREQ(component->reference_label.text, "R1");
    EXPECT_EQ(component->reference_label.placement.y, 600000);
    EXPECT_EQ(component->reference_label.flags, 0x0A);
    EXPECT_EQ(component->reference_label.style.parent, reference);
    EXPECT_STREQ(component->value_label.text, "10k");
    EXPECT_EQ(component->value_label.placement.y, 400000);
    EXPECT_EQ(component->value_label.style.height, 40640);
    EXPECT_EQ(component->value_label.style.width, 30480);
    ASSERT_EQ(component->pin_count, 2);
    const PADREC& pin1 = component->pins[0];
    const PADREC& pin2 = component->pins[1];
    EXPECT_EQ(pin1.x, 1000000);
    EXPECT_EQ(pin1.y, 450000);
    EXPECT_EQ(pin1.rotation, 900);
    EXPECT_STREQ(pin1.net, "GND");
    EXPECT_EQ(pin1.owner, component);
    EXPECT_EQ(pin1.flags & PAD_COPPER, 0u);
    EXPECT_EQ(pin2.y, 550000);
    EXPECT_EQ(pin2.rotation, 1800);
    EXPECT_STREQ(pin2.net, "SIG");
    EXPECT_NE(pin2.flags & PAD_COPPER, 0u);

    auto* test_point = nth_object<PADOBJECT>(1);
    ASSERT_NE(test_point, nullptr);
    EXPECT_EQ(test_point->locked, 1);
    EXPECT_STREQ(test_point->name, "TP1");
    ASSERT_NE(test_point->pad, nullptr);
    EXPECT_EQ(test_point->pad->x, 200000);
    EXPECT_EQ(test_point->pad->y, 700000);
    EXPECT_EQ(test_point->pad->rotation, 450);
    EXPECT_EQ(test_point->pad->net, nullptr);
    EXPECT_STREQ(pad_styles.style(test_point->pad->style)->name(), "V40");

    auto* graphic = nth_object<GRAPHICOBJECT>(2);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->layers.value, static_cast<uint32_t>(LAYER_TOP_SILK));
    EXPECT_EQ(graphic->placement.x, -300000);
    EXPECT_EQ(graphic->placement.y, -300000);
    const auto* box = dynamic_cast<const GBOX*>(graphic->primitive);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width, 600000);
    EXPECT_EQ(box->height, 500000);
    EXPECT_EQ(box->style.parent, thin);
    EXPECT_EQ(box->style.pen_colour, 0x00FF00);
    EXPECT_EQ(box->style.width, 2540);

    auto* bitmap = nth_object<BITMAPOBJECT>(3);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->layers.value, static_cast<uint32_t>(LAYER_BOTTOM_SILK));
    EXPECT_EQ(bitmap->placement.x, -2000000);
    EXPECT_EQ(bitmap->placement.y, -1000000);
    EXPECT_EQ(bitmap->width, 254000);
    EXPECT_EQ(bitmap->height, 127000);
    ASSERT_EQ(bitmap->size(), 56);
    EXPECT_EQ(bitmap->data[48], 0x00);
    EXPECT_EQ(bitmap->data[51], 0x40);
    EXPECT_EQ(bitmap->data[55], 0x80);

    auto* dimension = nth_object<DIMENSION>(4);
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->start, (POINT{0, -900000}));
    EXPECT_EQ(dimension->end, (POINT{254000, -900000}));
    EXPECT_EQ(dimension->start_arrow, 1);
    EXPECT_EQ(dimension->end_arrow, 0);
    EXPECT_EQ(dimension->arrow_length, 127000);
    EXPECT_EQ(dimension->arrow_width, 63500);
    EXPECT_EQ(dimension->line_style.width, 5080);
    EXPECT_EQ(dimension->line_style.pen_colour, 0xFF0000);
    EXPECT_STREQ(dimension->format, "%A");
    EXPECT_STREQ(dimension->label.text, "100th");
    EXPECT_EQ(dimension->label.placement.x, 127000);

    auto* script = nth_object<SCRIPTBLOCK>(5);
    ASSERT_NE(script, nullptr);
    EXPECT_STREQ(script->block.text(), SCRIPT_TEXT);
    EXPECT_EQ(script->block.label.placement.x, -500000);
    EXPECT_EQ(script->block.label.placement.y, 1500000);
    EXPECT_EQ(script->block.label.flags, 0x04);
    EXPECT_EQ(script->block.label.style.height, 25400);

    auto* zone = nth_object<ZONE>(6);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->layer, LAYER_BOTTOM_COPPER);
    EXPECT_EQ(zone->outline_path.points.count(), 5);
    EXPECT_EQ(zone->outline_path.bounds, BOX(2000000, 2000000, 4000000, 4000000));
    EXPECT_STREQ(zone->net_name, "GND");
    EXPECT_STREQ(zone->zone_style, "V40");
    EXPECT_STREQ(zone->relief_style, "T20");
    EXPECT_EQ(zone->clearance, 25400);
    EXPECT_EQ(zone->hatch_step, 50800);
    EXPECT_EQ(zone->use_reliefs, 1);
    EXPECT_EQ(zone->isolate_tracks, 0);
    EXPECT_EQ(zone->drop_unconnected, 1);
    EXPECT_EQ(zone->power_plane, 0);
    EXPECT_EQ(zone->zone_type, ZONE_HATCHED);
    EXPECT_EQ(zone->valid, 1);
    ASSERT_EQ(zone->islands.count(), 1);
    EXPECT_EQ(zone->islands[0]->outline.count(), 4);
    ASSERT_EQ(zone->islands[0]->holes.count(), 1);
    ASSERT_EQ(zone->reliefs.count(), 1);
    const RELIEF* relief = zone->reliefs[0];
    EXPECT_EQ(relief->left, 10);
    EXPECT_EQ(relief->right, 20);
    EXPECT_EQ(relief->down, 30);
    EXPECT_EQ(relief->up, 40);
    EXPECT_EQ(relief->index, 0);
    ASSERT_EQ(zone->track_ends.count(), 1);
    EXPECT_EQ(zone->track_ends[0]->x, 3000000);

    // The free via, which the zone's relief names.
    std::vector<PADREC*> free_pads;
    copper_store.for_each_pad([&](PADREC* p) {
        if (!p->is_owned()) free_pads.push_back(p);
    });
    ASSERT_EQ(free_pads.size(), 1u);
    const PADREC* via = free_pads[0];
    EXPECT_EQ(via->x, 2500000);
    EXPECT_EQ(via->y, 2500000);
    EXPECT_STREQ(via->net, "GND");
    EXPECT_STREQ(pad_styles.style(via->style)->name(), "V40");
    EXPECT_NE(via->flags & PAD_COPPER, 0u);
    EXPECT_EQ(relief->pad, via);

    // The tracks, with their styles remapped and the owner resolved.
    std::vector<TRACK*> top, bottom;
    copper_store.for_each_track(LAYER_TOP_COPPER, [&](TRACK* t) { top.push_back(t); });
    copper_store.for_each_track(LAYER_BOTTOM_COPPER, [&](TRACK* t) { bottom.push_back(t); });
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(bottom.size(), 1u);
    TRACK* owned = top[0];
    EXPECT_EQ(owned->segments, 2);
    EXPECT_STREQ(trace_styles.style(owned->style)->name(), "T20");
    EXPECT_EQ(owned->start_radius, 0);
    EXPECT_EQ(owned->end_radius, 12700);
    EXPECT_EQ(owned->flags & (TRACK_SQUARE | TRACK_START_BOUND | TRACK_END_BOUND), TRACK_START_BOUND);
    EXPECT_EQ(owned->start_link, 0);
    EXPECT_EQ(owned->end_link, 3);
    EXPECT_NE(owned->flags & TRACK_AUTOROUTED, 0u);
    EXPECT_EQ(owned->flags & TRACK_HIGHLIGHT, 0u);
    EXPECT_EQ(owned->vertices()[1], (POINT{1500000, 550000}));
    EXPECT_EQ(owned->last(), (POINT{1500000, 900000}));
    EXPECT_EQ(owned->owner, component);
    EXPECT_STREQ(owned->net, "SIG");
    EXPECT_EQ(bottom[0]->owner, nullptr);
    EXPECT_STREQ(trace_styles.style(bottom[0]->style)->name(), "T10");
    EXPECT_EQ(zone->track_ends[0]->track, bottom[0]);

    // Strategies.
    const STRATEGY* power = strategy_table.find_strategy("POWER");
    ASSERT_NE(power, nullptr);
    EXPECT_STREQ(power->trace_style, "T20");
    EXPECT_STREQ(power->via_style, "V40");
    EXPECT_EQ(power->layer_mode, 2);
    EXPECT_EQ(power->option1, 3);
    EXPECT_EQ(power->kind, 0);
    EXPECT_EQ(power->option2, 5);
    EXPECT_EQ(power->option3, 6);
    EXPECT_EQ(power->layer_pairs[0].a.value, 0u);
    EXPECT_EQ(power->layer_pairs[0].b.value, 15u);
    EXPECT_STREQ(power->neck_style, "T10");
    EXPECT_EQ(power->hide_ratsnest, 1);
    const int32_t clearances[] = {25400, 30480, 35560, 38100, 40640};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(power->clearance[k], clearances[k]) << k;
    EXPECT_EQ(strategy_table.count(), 2);

    // The connection between the first pin and the via.
    ASSERT_EQ(connection_list.count(), 1);
    const CONNECTION* c = connection_list.at(0);
    EXPECT_EQ(c->end_a, &pin1);
    EXPECT_EQ(c->end_b, via);
    EXPECT_EQ(c->kind(), 0u);
}
