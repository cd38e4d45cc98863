// Records of the graphics: binary records, records of old layout files and old libraries,
// region-file text, and the coordinate codecs on streams.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/arcdesc.h"
#include "core/polygon.h"
#include "core/recordfields.h"
#include "layout/garc.h"
#include "layout/gbox.h"
#include "layout/gcircle.h"
#include "layout/gline.h"
#include "layout/gpath.h"
#include "layout/gpolyline.h"
#include "layout/gsymbol.h"
#include "layout/gtext.h"
#include "layout/tests/gfx_fixture.h"

using GraphicsRecords = GFXTEST;

namespace {
void put32(BYTES& b, size_t at, int32_t v) {
    put_le32(b.data() + at, v);
}

// A record of an older layout file: length, object size without a style, kind, version,
// then int32 values from offset 16.
BYTES old_record(int kind, int version, int32_t old_size, const std::vector<int32_t>& values) {
    BYTES b(16 + 4 * values.size(), 0);
    put32(b, 0, static_cast<int32_t>(b.size()));
    put32(b, 4, old_size);
    b[8] = static_cast<uint8_t>(kind);
    b[9] = static_cast<uint8_t>(version);
    for (size_t i = 0; i < values.size(); ++i)
        put32(b, 16 + 4 * i, values[i]);
    return b;
}

// An old-library record: uint16 length, uint16 kind, then int16 values from offset 10.
BYTES legacy_record(int kind, const std::vector<int16_t>& values, const std::string& tail = "") {
    BYTES b(10 + 2 * values.size(), 0);
    for (size_t i = 0; i < values.size(); ++i)
        put_le16(b.data() + 10 + 2 * i, static_cast<uint16_t>(values[i]));
    b.insert(b.end(), tail.begin(), tail.end());
    put_le16(b.data(), static_cast<uint16_t>(b.size()));
    put_le16(b.data() + 2, static_cast<uint16_t>(kind));
    return b;
}

std::unique_ptr<GOBJECT> from_legacy(BYTES bytes) {
    RECORDBUF reader;
    reader.from_packed(bytes.data(), bytes.size(), 0);
    return std::unique_ptr<GOBJECT>(read_legacy_gobject(reader));
}

PATH curved_path() {
    PATH p;
    p.append_point({0, 0});
    BEZIERSEG c;
    const POINT pts[4] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
    c.copy(pts);
    p.append_bezier(c);
    p.append_segment({{1000, 0}, {0, 0}});
    p.tidy();
    return p;
}
} // namespace

// Every kind written, read back and written again gives the same bytes.
TEST_F(GraphicsRecords, BinaryRoundTripsAreByteExact) {
    GSTYLE parent_style;
    parent_style.init_fill(100, 0xFF, 0xFF00);
    graphic_styles.add(new NAMEDGSTYLE(parent_style, "Fill", 0));
    auto* symbol = new SYMBOL("SYM");
    symbol_cache.add(symbol);
    auto* marker = new SYMBOL("$MKRORIGIN");
    symbol_cache.add(marker);

    const POINT curve[4] = {{0, 0}, {-1, 7}, {8, 9}, {10, -3}};
    const std::vector<POINT> pts = {{1, 2}, {3, 4}, {-5, 6}};
    GBOX box(BOX(-10, -20, 30, 40), "Fill");
    box.placement.rotation = 450;
    box.placement.mirror_flags = 1;
    GTEXT text({5, 6, 900, 2}, "Fill", "Hello \"there\"");
    text.justification = 0x0A;
    text.text_flags = 3;
    text.set_font("Arial");
    std::vector<std::unique_ptr<GOBJECT>> all;
    all.push_back(std::make_unique<GLINE>(SEGMENT{{1, 2}, {3, 4}}, nullptr));
    all.push_back(std::unique_ptr<GOBJECT>(box.clone(0)));
    all.push_back(std::make_unique<GCIRCLE>(-7, 8, 9, "Fill"));
    all.push_back(std::make_unique<GBEZIER>(curve, nullptr));
    all.push_back(std::make_unique<GARC>(ARCDESC{0, 0, 100, 0, 0, 100, 100, 100}, nullptr));
    all.push_back(std::unique_ptr<GOBJECT>(text.clone(1)));
    all.push_back(std::make_unique<GPOLYLINE>(pts.data(), pts.data() + 2, nullptr));
    all.push_back(std::make_unique<GSYMBOL>(TRANSFORM{11, 12, 1800, 1}, symbol));
    all.push_back(std::make_unique<GSYMBOL>(TRANSFORM{0, 0, 0, 0}, marker));
    all.push_back(std::make_unique<GPATH>(curved_path(), "Fill"));
    for (const auto& g : all) {
        const BYTES first = record_of(*g);
        std::unique_ptr<GOBJECT> back = from_record(first);
        ASSERT_NE(back, nullptr) << g->kind;
        EXPECT_EQ(back->kind, g->kind);
        EXPECT_EQ(back->object_size, g->object_size) << g->kind;
        EXPECT_EQ(record_of(*back), first) << "kind " << g->kind;
        EXPECT_EQ(back->style.parent, g->style.parent);
    }
    // An arc is stored as a curve and reads back as one.
    EXPECT_NE(dynamic_cast<GBEZIER*>(from_record(record_of(*all[4])).get()), nullptr);
    EXPECT_EQ(dynamic_cast<GARC*>(from_record(record_of(*all[4])).get()), nullptr);
}

// The layouts byte by byte: the header, the packed style, the body up to the object size.
TEST_F(GraphicsRecords, RecordLayouts) {
    const BYTES line = record_of(GLINE(SEGMENT{{1, 2}, {3, 4}}, nullptr));
    ASSERT_EQ(line.size(), 10u + 25u + 16u);
    EXPECT_EQ(get_le32(line.data()), 51);
    EXPECT_EQ(get_le32(line.data() + 4), 52);
    EXPECT_EQ(line[8], 0);
    EXPECT_EQ(line[9], 2);
    EXPECT_EQ(get_le32(line.data() + 10), 25); // the style, without a parent name
    EXPECT_EQ(get_le32(line.data() + 35 + 12), 4);

    GTEXT text({0, 0, 0, 0}, nullptr, "AB");
    const BYTES t = record_of(text);
    EXPECT_EQ(get_le32(t.data() + 4), 99);
    EXPECT_EQ(t.size(), 10u + 25u + 99u - 36u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t[35 + 24])), "Default Font");
    EXPECT_EQ(t[35 + 24 + 33], 0); // the rest of the font field is cleared
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t[35 + 60]), 3), std::string("AB\0", 3));

    symbol_cache.add(new SYMBOL("NAMED"));
    const BYTES s = record_of(GSYMBOL({7, -8, 900, 2}, find_symbol("NAMED")));
    ASSERT_EQ(s.size(), 48u);
    EXPECT_EQ(get_le32(s.data()), 48);
    EXPECT_EQ(get_le32(s.data() + 4), 52);
    EXPECT_EQ(s[8], 6);
    EXPECT_EQ(get_le32(s.data() + 16), 7);
    EXPECT_EQ(get_le32(s.data() + 20), -8);
    EXPECT_EQ(get_le16(s.data() + 24), 900);
    EXPECT_EQ(get_le16(s.data() + 26), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s[28])), "NAMED");

    // A polyline made from points writes its points only; one made empty (as read from
    // region text) the whole array.
    const POINT pts[2] = {{1, 1}, {2, 2}};
    EXPECT_EQ(get_le32(record_of(GPOLYLINE(pts, pts + 1, nullptr)).data() + 4), 56);
    EXPECT_EQ(get_le32(record_of(GPOLYLINE()).data() + 4), 2088);
}

// Records that claim more than they hold, or more than their class holds, are refused
// through the error trap; nothing is read past a record or into a body beyond its class.
TEST_F(GraphicsRecords, MalformedRecordsAreRefused) {
    const BYTES line = record_of(GLINE(SEGMENT{{1, 2}, {3, 4}}, nullptr));
    const BYTES text = record_of(GTEXT({0, 0, 0, 0}, nullptr, "AB"));
    auto with = [](BYTES b, size_t at, int32_t v) {
        put32(b, at, v);
        return b;
    };
    BYTES path = record_of(GPATH(curved_path(), nullptr));
    BYTES negative_path = path;
    put_le16(negative_path.data() + 35, 0xFFFF); // point count -1
    BYTES zero_run = path;
    zero_run[35 + 22 + 8 * 5 + 2 * 1 + 1] = 0; // the run length of the curve element
    struct CASE {
        const char* what;
        BYTES bytes;
    } cases[] = {
        {"object size beyond the class", with(line, 4, 56)},
        {"object size below the header", with(line, 4, 20)},
        {"body beyond the record", with(BYTES(line.begin(), line.end() - 8), 0, 43)},
        {"record longer than the data", with(line, 0, 60)},
        {"text object size beyond 352", with(text, 4, 400)},
        {"text object size too small", with(text, 4, 96)},
        {"symbol record too short", with(BYTES(40, 0), 0, 40)},
        {"path of -1 points", negative_path},
        {"path run of 0", zero_run},
        {"old record beyond the class", old_record(0, 1, 32, std::vector<int32_t>(5, 0))},
        {"old record beyond itself", old_record(0, 1, 28, {1, 2, 3})},
    };
    cases[6].bytes[8] = 6;
    cases[6].bytes[9] = 2;
    for (CASE& c : cases)
        EXPECT_EQ(raised_by([&] { from_record(c.bytes); }), RECORDBUF::DAMAGED) << c.what;

    // A record of an unknown kind gives nothing and is passed over whole.
    BYTES unknown = line;
    unknown[8] = 42;
    RECORDBUF block(4096, 1);
    block.append_bytes(unknown.data(), static_cast<int32_t>(unknown.size()));
    block.append_bytes(line.data(), static_cast<int32_t>(line.size()));
    EXPECT_EQ(read_gobject_record(block), nullptr);
    std::unique_ptr<GOBJECT> next(read_gobject_record(block));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(static_cast<GLINE*>(next.get())->line.b, (POINT{3, 4}));
    EXPECT_EQ(block.remaining(), 0);
}

// A polyline count is only believed as far as points follow it.
TEST_F(GraphicsRecords, PolylineCountsAreClampedOnEveryRead) {
    const POINT pts[2] = {{10, 0}, {0, 10}};
    BYTES b = record_of(GPOLYLINE(pts, pts + 1, nullptr));
    put32(b, 35, 100000);
    auto g = from_record(b);
    EXPECT_EQ(static_cast<GPOLYLINE*>(g.get())->count, 2);
    put32(b, 35, -5);
    EXPECT_EQ(static_cast<GPOLYLINE*>(from_record(b).get())->count, 0);

    TEXTSOURCE text("POLYLINE 5 300 1 2 3 4\nPOLYLINE 514 1\nCIRCLE 3 0 0 10\n");
    auto short_list = text.next();
    ASSERT_NE(short_list, nullptr);
    EXPECT_EQ(static_cast<GPOLYLINE*>(short_list.get())->count, 2);
    EXPECT_EQ(short_list->object_size, 2088);
    EXPECT_EQ(text.next(), nullptr); // more values than a polyline holds
    auto circle = text.next();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(static_cast<GCIRCLE*>(circle.get())->radius, 10);

    auto legacy = from_legacy(legacy_record(38, {50, 1, 2, 3, 4}));
    EXPECT_EQ(static_cast<GPOLYLINE*>(legacy.get())->count, 2);
}

// Records of older layout files (versions 0 and 1).
TEST_F(GraphicsRecords, OlderLayoutRecords) {
    // Version 0 of kind 3: an arc, the part of the quarter ellipse between start and end.
    auto arc = from_record(old_record(3, 0, 44, {0, 0, 100, 0, 71, 71, 100, 100}));
    ASSERT_NE(arc, nullptr);
    const BEZIERSEG want = BEZIERSEG::from_arc(ARCDESC{0, 0, 100, 0, 71, 71, 100, 100});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<GBEZIER*>(arc.get())->curve.p[i], want.p[i]);
    EXPECT_EQ(static_cast<GBEZIER*>(arc.get())->curve.p[0], (POINT{100, 0}));

    auto box = from_record(old_record(1, 0, 28, {50, 60, 10, 20}));
    EXPECT_EQ(static_cast<GBOX*>(box.get())->placement, (TRANSFORM{10, 20, 0, 0}));
    EXPECT_EQ(static_cast<GBOX*>(box.get())->width, 40);

    auto line = from_record(old_record(0, 1, 28, {1, 2, 3, 4}));
    EXPECT_EQ(static_cast<GLINE*>(line.get())->line, (SEGMENT{{1, 2}, {3, 4}}));
    EXPECT_EQ(line->object_size, 52);
    EXPECT_EQ(line->style.flags, 0x7F80); // the style stays as made

    BYTES t = old_record(4, 1, 0, {7, 8, 0x0000'0384, 0x0002, 1000, 500});
    put_le16(t.data() + 24, 900);
    put_le16(t.data() + 26, 2);
    put_le16(t.data() + 28, 8);
    put_le16(t.data() + 30, 0);
    const std::string s = "OLD";
    t.insert(t.end(), s.begin(), s.end());
    t.push_back(0);
    put32(t, 0, static_cast<int32_t>(t.size()));
    put32(t, 32, 1000);
    put32(t, 36, 500);
    auto text = from_record(t);
    auto* gt = static_cast<GTEXT*>(text.get());
    EXPECT_EQ(gt->placement, (TRANSFORM{7, 8, 900, 2}));
    EXPECT_EQ(gt->justification, 8);
    EXPECT_EQ(gt->height, 1000);
    EXPECT_EQ(gt->width, 500);
    EXPECT_STREQ(gt->text, "OLD");
    EXPECT_STREQ(gt->font, "Default Font");
    EXPECT_EQ(gt->object_size, 100);

    // A version-1 symbol record named ORIGIN is the origin marker.
    auto* origin = new SYMBOL("$MKRORIGIN");
    symbol_cache.add(origin);
    BYTES sym(48, 0);
    put32(sym, 0, 48);
    put32(sym, 4, 28);
    sym[8] = 6;
    sym[9] = 1;
    std::memcpy(&sym[28], "origin", 6);
    auto marker = from_record(sym);
    EXPECT_EQ(marker->kind, GOBJECT::MARKER);
    EXPECT_EQ(static_cast<GSYMBOL*>(marker.get())->definition, origin);
}

// Old libraries: int16 values, Y downwards, whole degrees and thou.
TEST_F(GraphicsRecords, OldLibraryRecords) {
    auto line = from_legacy(legacy_record(32, {2, 3, 4, 5}));
    EXPECT_EQ(static_cast<GLINE*>(line.get())->line, (SEGMENT{{2, -3}, {4, -5}}));
    auto box = from_legacy(legacy_record(33, {0, 0, 10, 20}));
    EXPECT_EQ(static_cast<GBOX*>(box.get())->placement, (TRANSFORM{0, -20, 0, 0}));
    EXPECT_EQ(static_cast<GBOX*>(box.get())->height, 20);
    auto circle = from_legacy(legacy_record(34, {5, 6, 7}));
    EXPECT_EQ(static_cast<GCIRCLE*>(circle.get())->centre, (POINT{5, -6}));
    EXPECT_EQ(static_cast<GCIRCLE*>(circle.get())->radius, 7);
    auto poly = from_legacy(legacy_record(38, {2, 1, 2, 3, 4}));
    EXPECT_EQ(static_cast<GPOLYLINE*>(poly.get())->points[1], (POINT{3, -4}));
    EXPECT_EQ(from_legacy(legacy_record(40, {1, 2})), nullptr);

    // Angles turn with the Y axis; with the symbol's scaling by 25400 they become tenths
    // once: 90 degrees are -900, and a large angle no longer overflows.
    const std::string string("T1\0", 3);
    auto text = from_legacy(legacy_record(36, {10, 20, 90, 0, 4, -50, 30}, string));
    auto* gt = static_cast<GTEXT*>(text.get());
    EXPECT_EQ(gt->justification, 0x1004);
    EXPECT_EQ(gt->height, 50);
    EXPECT_STREQ(gt->text, "T1");
    gt->scale(SYMBOL::OLD_UNITS, 1);
    EXPECT_EQ(gt->placement, (TRANSFORM{254000, -508000, -900, 0}));
    EXPECT_EQ(gt->height, 1270000);
    auto turned = from_legacy(legacy_record(36, {0, 0, 350, 0, 0, 1, 1}, string));
    turned->scale(SYMBOL::OLD_UNITS, 1);
    EXPECT_EQ(static_cast<GTEXT*>(turned.get())->placement.rotation, -3500);
}

TEST_F(GraphicsRecords, RegionTextRoundTrips) {
    GBOX box(BOX(10, 20, 110, 70), nullptr);
    box.placement.rotation = 900;
    box.placement.mirror_flags = 1;
    const std::string line = text_of(box);
    EXPECT_EQ(line, "BOX 5 10 20 66436 100 50\n");
    TEXTSOURCE source(line);
    auto back = source.next();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(text_of(*back), line);

    GTEXT text({1, 2, 900, 0}, nullptr, "1/4\" \"quoted\"");
    text.justification = 6;
    const std::string t = text_of(text);
    EXPECT_EQ(t, "TEXT 1 2 900 0 152400 127000 6 \"1/4\"\" \"\"quoted\"\"\"\n");
    TEXTSOURCE read(t + "LINE 4 1 2 3 4\n");
    auto text_back = read.next();
    ASSERT_NE(text_back, nullptr);
    EXPECT_STREQ(static_cast<GTEXT*>(text_back.get())->text, "1/4\" \"quoted\"");
    EXPECT_EQ(static_cast<GTEXT*>(text_back.get())->justification, 6);
    EXPECT_NE(read.next(), nullptr); // the next record is where it should be

    for (const char* word : {"arc", "ARC", "Arc"}) {
        TEXTSOURCE arc(std::string(word) + " 9 0 0 100 0 0 100 100 100\n");
        auto g = arc.next();
        ASSERT_NE(g, nullptr) << word;
        EXPECT_EQ(static_cast<GBEZIER*>(g.get())->curve.p[3], (POINT{0, 100}));
    }
}

TEST_F(GraphicsRecords, RegionTextOfOlderVersionsAndBadRecords) {
    // The first value is passed over, the next four are the corners.
    TEXTSOURCE old_box("BOX 4 10 20 60 0\n", 250);
    auto corners = old_box.next();
    EXPECT_EQ(static_cast<GBOX*>(corners.get())->placement, (TRANSFORM{10, 0, 0, 0}));
    EXPECT_EQ(static_cast<GBOX*>(corners.get())->width, 50);
    EXPECT_EQ(static_cast<GBOX*>(corners.get())->height, 20);
    TEXTSOURCE old_curve("BEZIER 9 0 0 100 0 0 100 100 100\n", 299);
    EXPECT_EQ(static_cast<GBEZIER*>(old_curve.next().get())->curve.p[3], (POINT{0, 100}));
    TEXTSOURCE no_justification("TEXT 1 2 0 0 300 200 \"A\"\n", 205);
    auto t = no_justification.next();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(static_cast<GTEXT*>(t.get())->justification, 0);
    EXPECT_STREQ(static_cast<GTEXT*>(t.get())->text, "A");

    // Refused records are passed over to the end of their line.
    TEXTSOURCE bad("LINE 5 1 2 3 4 5\nWHATEVER 1 2\nTEXT 1 2 0 0 3 4 5 \"unended\nCIRCLE 3 0 0 9\n");
    EXPECT_EQ(bad.next(), nullptr);
    EXPECT_EQ(bad.next(), nullptr);
    EXPECT_EQ(bad.next(), nullptr);
    auto c = bad.next();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<GCIRCLE*>(c.get())->radius, 9);

    // Long strings are cut to 255 characters and the rest of the string is passed over.
    TEXTSOURCE long_text("TEXT 0 0 0 0 1 1 0 \"" + std::string(400, 'x') + "\" LINE 4 0 0 1 1\n");
    auto cut = long_text.next();
    EXPECT_EQ(std::strlen(static_cast<GTEXT*>(cut.get())->text), 255u);
    EXPECT_EQ(cut->object_size, 97 + 255);
}

// Every record read from a region file is scaled by the unit factor, rotations of files in
// thou being whole degrees; paths keep the size they have.
TEST_F(GraphicsRecords, RegionTextIsScaledByTheUnitFactor) {
    TEXTSOURCE source("LINE 4 1 2 3 4\nTEXT 1 1 90 0 10 5 0 \"X\"\nPATH 3 0 0 100 0 100 100\n");
    source.reader.set_unit_factor(2540);
    auto line = source.next();
    EXPECT_EQ(static_cast<GLINE*>(line.get())->line, (SEGMENT{{2540, 5080}, {7620, 10160}}));
    auto text = source.next();
    EXPECT_EQ(static_cast<GTEXT*>(text.get())->placement, (TRANSFORM{2540, 2540, 900, 0}));
    EXPECT_EQ(static_cast<GTEXT*>(text.get())->height, 25400);
    auto path = source.next();
    ASSERT_NE(path, nullptr);
    const PATH& p = static_cast<GPATH*>(path.get())->path;
    EXPECT_EQ(p.points[2], (POINT{100, 100}));
}

// A path travels as the polygon of its flattened outline and comes back grey: what it keeps
// is the outline within the flattening tolerance, closed.
TEST_F(GraphicsRecords, PathTextKeepsTheFlattenedOutline) {
    GPATH path(curved_path(), nullptr);
    path.style.pen_colour = 0xFF;
    const std::string t = text_of(path);
    ASSERT_EQ(t.rfind("PATH ", 0), 0u);
    TEXTSOURCE source(t);
    auto back = source.next();
    ASSERT_NE(back, nullptr);
    const auto* read = static_cast<GPATH*>(back.get());
    EXPECT_TRUE(read->path.is_closed());
    EXPECT_EQ(read->path.flags & PATH::HAS_BEZIER, 0);
    EXPECT_EQ(read->style.pen_colour, 0xC0C0C0);
    EXPECT_EQ(read->style.fill_colour, 0xC0C0C0);
    POLYGON flat;
    path.path.to_polygon(flat, GPATH::TEXT_TOLERANCE);
    EXPECT_EQ(read->path.count(), flat.count() + 1);
    for (int32_t i = 0; i < flat.count(); ++i)
        EXPECT_EQ(read->path.points[i], flat.points()[i]);
    TEXTSOURCE too_many("PATH 40000 0 0\n");
    EXPECT_EQ(too_many.next(), nullptr);
}

TEST_F(GraphicsRecords, ScalingStaysWithin32Bits) {
    GLINE line(SEGMENT{{2000000, -2000000}, {1, -1}}, nullptr);
    line.scale(2540, 1);
    EXPECT_EQ(line.line.a, (POINT{2147483647, -2147483647 - 1}));
    EXPECT_EQ(line.line.b, (POINT{2540, -2540}));
    GCIRCLE circle(0, 0, 1000, nullptr);
    circle.scale(254000, 10);
    EXPECT_EQ(circle.radius, 25400000);
    GPATH path(curved_path(), nullptr);
    path.scale(2540, 1);
    EXPECT_EQ(path.path.points[3], (POINT{1000, 0}));
}

TEST_F(GraphicsRecords, CoordinateCodecs) {
    MEMSTREAM out;
    ASSERT_TRUE(write_transform(out, {10, -20, 90, 1}));
    ASSERT_TRUE(write_point(out, {5, 6}));
    ASSERT_TRUE(write_point(out, {1, 2}));
    const POINT list[3] = {{1, 1}, {2, 2}, {3, 3}};
    ASSERT_TRUE(write_point_list(out, list, 3));
    ASSERT_TRUE(write_path(out, curved_path()));
    out.rewind();
    const RECORDFORM thou{2540, LAYOUT_FORMAT}; // the form a reader of a file in thou lends
    const LENTFORM lent(out, thou);
    TRANSFORM t;
    ASSERT_TRUE(read_transform(out, t));
    EXPECT_EQ(t, (TRANSFORM{25400, -50800, 900, 1}));
    BOX b;
    ASSERT_TRUE(read_box(out, b));
    EXPECT_EQ(b, BOX(2540, 5080, 12700, 15240));
    POLYGON poly;
    ASSERT_TRUE(read_point_list(out, poly));
    EXPECT_EQ(poly.count(), 3);
    EXPECT_EQ(poly.points()[2], (POINT{7620, 7620}));
    PATH p;
    ASSERT_TRUE(read_path(out, p));
    EXPECT_EQ(p.count(), curved_path().count());
    EXPECT_EQ(p.points[3], (POINT{1000, 0})); // paths are not scaled

    // Counts beyond the data end the read without taking memory for them.
    MEMSTREAM bad;
    stream_write_int32(bad, 2000000000);
    write_point(bad, {1, 1});
    bad.rewind();
    EXPECT_FALSE(read_point_list(bad, poly));
    EXPECT_EQ(poly.count(), 0);
    MEMSTREAM negative;
    stream_write_int32(negative, -1);
    negative.rewind();
    EXPECT_FALSE(read_point_list(negative, poly));
}
