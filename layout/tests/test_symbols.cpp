// Symbol definitions and their instances: definitions made from graphics, bounds and drawing,
// bodies in the libraries' forms, definitions that hold themselves, and symbols in region text.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "core/ptrarray.h"
#include "core/recordfields.h"
#include "core/stringlist.h"
#include "layout/drilltool.h"
#include "layout/gbox.h"
#include "layout/gcircle.h"
#include "layout/gline.h"
#include "layout/gpath.h"
#include "layout/gsymbol.h"
#include "layout/libset.h"
#include "layout/tests/gfx_fixture.h"
#include "layout/tests/libfixture.h"
#include "output/testdevices/recorddvc.h"

using Symbols = GFXTEST;

namespace {
const TRANSFORM identity{0, 0, 0, 0};
const char* const symbol_type = "SYMBOL LIBRARY\x1A";

// A definition in the cache holding a line from (0, 0) to (100, 0) and whatever else given.
SYMBOL* cached(const char* name, std::vector<GOBJECT*> more = {}) {
    auto* s = new SYMBOL(name);
    s->append(new GLINE(SEGMENT{{0, 0}, {100, 0}}, nullptr));
    for (GOBJECT* g : more)
        s->append(g);
    symbol_cache.add(s);
    return s;
}

struct OWNED : PTRARRAYOF<GOBJECT> {
    ~OWNED() { delete_all(); }
};

BYTES body_of(const SYMBOL& s) {
    RECORDBUF b(4096, 1);
    s.write(b);
    return BYTES(b.data(), b.data() + b.length());
}

void read_body(SYMBOL& s, const BYTES& bytes, int wide = 1) {
    RECORDBUF reader(4096, wide);
    reader.append_bytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    s.read(reader);
}
} // namespace

TEST_F(Symbols, DefinitionsTakeTheirGraphicsIntoSymbolCoordinates) {
    PTRARRAY graphics;
    graphics.insert(new GLINE(SEGMENT{{110, 50}, {110, 150}}, nullptr), -1);
    graphics.insert(new GCIRCLE(100, 50, 5, nullptr), -1);
    SYMBOL s("S", {100, 50, 900, 0}, graphics);
    EXPECT_EQ(graphics.count(), 0);
    ASSERT_EQ(s.members.count(), 2);
    EXPECT_EQ(static_cast<GLINE*>(s.members[0])->line, (SEGMENT{{0, -10}, {100, -10}}));
    EXPECT_EQ(static_cast<GCIRCLE*>(s.members[1])->centre, (POINT{0, 0}));

    // Placed again through an instance, the graphics are back where they were.
    GSYMBOL instance({100, 50, 900, 0}, &s);
    OWNED loose;
    instance.explode_into(nullptr, loose, identity);
    ASSERT_EQ(loose.count(), 2);
    EXPECT_EQ(static_cast<GLINE*>(loose[0])->line, (SEGMENT{{110, 50}, {110, 150}}));
}

TEST_F(Symbols, InstancesAndMarkers) {
    SYMBOL* origin = cached("$MKRORIGIN");
    SYMBOL* r = cached("R1");
    EXPECT_EQ(GSYMBOL(identity, origin).kind, GOBJECT::MARKER);
    GSYMBOL inst({0, 0, 900, 0}, r);
    EXPECT_EQ(inst.kind, GOBJECT::SYMBOL_INSTANCE);
    TRANSFORM at;
    SYMBOL* def = nullptr;
    EXPECT_TRUE(inst.is_symbol("r1", &at, &def));
    EXPECT_EQ(def, r);
    EXPECT_EQ(at.rotation, 900);
    EXPECT_FALSE(inst.is_symbol("R2", nullptr, nullptr));
    EXPECT_TRUE(inst.is_symbol(nullptr, nullptr, nullptr));
    EXPECT_FALSE(GLINE().is_symbol(nullptr, nullptr, nullptr));

    BOX b;
    EXPECT_EQ(inst.bounds(b), BOX(0, 0, 0, 100));
    int32_t best = 5;
    EXPECT_TRUE(inst.hit_test({3, 50}, best));
    EXPECT_EQ(best, 3);
    best = 5;
    EXPECT_FALSE(inst.hit_test({50, 3}, best));
    EXPECT_EQ(inst.edit_style(), 0); // symbols have no style form
}

// Nested instances count for nothing in a definition's bounds, hit test and drawing, but
// the preview draws them first in their own colour.
TEST_F(Symbols, NestedInstancesShowOnlyInThePreview) {
    SYMBOL* inner = cached("INNER", {new GCIRCLE(0, 0, 10, nullptr)});
    SYMBOL* outer = cached("OUTER", {new GSYMBOL({1000, 1000, 0, 0}, inner)});
    BOX b;
    EXPECT_EQ(outer->bounds(b), BOX(0, 0, 100, 0));
    int32_t best = 10;
    EXPECT_FALSE(outer->hit_test({1000, 1010}, best));
    RECORDDVC dvc;
    dvc.pass_through = false;
    outer->draw(identity, dvc, 0);
    EXPECT_EQ(dvc.log, (std::vector<std::string>{"line 0,0 100,0 w0 pen0 c0"}));

    dvc.reset();
    outer->draw(identity, &dvc);
    ASSERT_EQ(dvc.log.size(), 5u);
    EXPECT_EQ(dvc.log[0], "begin_page -127000,-127000 128100,128010 550,505");
    EXPECT_EQ(dvc.log[1], "line 1000,1000 1100,1000 w0 pen0 c7C00000");
    EXPECT_EQ(dvc.log[2], "circle 1000,1000 10,10 w0 pen0 c7C00000");
    EXPECT_EQ(dvc.log[3], "line 0,0 100,0 w0 pen0 c0");
    EXPECT_EQ(dvc.log[4], "end_page");

    // A drill tool's symbol draws at the hole.
    DRILLTOOL tool{};
    tool.symbol = inner;
    dvc.reset();
    EXPECT_EQ(draw_drill_symbol(tool, {5, 5}, dvc, 0x0F0000FF), 1);
    EXPECT_EQ(dvc.count("circle 5,5"), 1);
}

TEST_F(Symbols, BodiesRoundTripAndRefuseWhatTheyCannotHold) {
    SYMBOL* inner = cached("INNER");
    SYMBOL s("BODY");
    s.append(new GBOX(BOX(0, 0, 10, 20), nullptr));
    s.append(new GSYMBOL({5, 5, 0, 0}, inner));
    const BYTES body = body_of(s);
    EXPECT_EQ(get_le32(body.data()), static_cast<int32_t>(body.size()));
    EXPECT_EQ(get_le32(body.data() + 4), 2);
    EXPECT_EQ(get_le32(body.data() + 8), 1);
    SYMBOL back("BODY");
    read_body(back, body);
    ASSERT_EQ(back.members.count(), 2);
    EXPECT_EQ(body_of(back), body);
    EXPECT_EQ(static_cast<GSYMBOL*>(back.members[1])->definition, inner);

    // The stream form a library holds, and the members scaled by the body's own factor.
    MEMSTREAM stream;
    ASSERT_TRUE(s.write(stream));
    put_le32(stream.data() + 8, 2540);
    stream.rewind();
    SYMBOL scaled("BODY");
    ASSERT_TRUE(scaled.read(stream));
    EXPECT_EQ(static_cast<GBOX*>(scaled.members[0])->height, 20 * 2540);

    SYMBOL empty("E");
    read_body(empty, BYTES(4, 0));
    EXPECT_EQ(empty.members.count(), 0);

    BYTES many = body;
    put_le32(many.data() + 4, 1000000);
    BYTES no_factor = body;
    put_le32(no_factor.data() + 8, 0);
    BYTES negative = body;
    put_le32(negative.data() + 4, -1);
    for (const BYTES& bad : {many, no_factor, negative}) {
        SYMBOL target("BAD");
        EXPECT_EQ(raised_by([&] { read_body(target, bad); }), RECORDBUF::DAMAGED);
    }
}

// Old libraries: 16-bit lengths, a 6-byte head with the member count, members in thou.
TEST_F(Symbols, OldLibraryBodies) {
    BYTES body(6, 0);
    put_le16(body.data() + 4, 2);
    const int16_t line[] = {14, 32, 0, 0, 0, 2, 3, 4, 5};
    const int16_t unknown[] = {12, 99, 0, 0, 0, 1};
    for (int16_t v : line)
        body.insert(body.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
    body.erase(body.end() - 4, body.end() - 2); // the record is 14 bytes: two unused words
    for (int16_t v : unknown)
        body.insert(body.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
    put_le16(body.data(), static_cast<uint16_t>(body.size()));
    SYMBOL s("OLD");
    read_body(s, body, 0);
    ASSERT_EQ(s.members.count(), 1);
    EXPECT_EQ(static_cast<GLINE*>(s.members[0])->line.a, (POINT{2 * 25400, -3 * 25400}));
    put_le16(body.data() + 4, 500);
    SYMBOL bad("OLD");
    EXPECT_EQ(raised_by([&] { read_body(bad, body, 0); }), RECORDBUF::DAMAGED);
}

// A definition that holds itself, directly or through another, is walked once: every walk
// through nested definitions ends.
TEST_F(Symbols, SelfReferencingDefinitionsEnd) {
    SYMBOL* a = cached("A");
    SYMBOL* b = cached("B");
    a->append(new GSYMBOL({0, 0, 0, 0}, a));
    a->append(new GSYMBOL({1000, 0, 0, 0}, b));
    b->append(new GSYMBOL({0, 1000, 0, 0}, a));
    GSYMBOL top({0, 0, 0, 0}, a);

    STRINGLIST names;
    PTRARRAY styles;
    top.collect_used(names, styles);
    EXPECT_EQ(names.count(), 2);

    OWNED loose;
    top.explode_into(nullptr, loose, identity);
    EXPECT_EQ(loose.count(), 3); // the line and the two nested instances, kept whole
    STRINGLIST keep;
    keep.add("OTHER");
    OWNED deep;
    top.explode_into(&keep, deep, identity);
    // A's line, A met again (kept whole), B's line, and A met again inside B.
    EXPECT_EQ(deep.count(), 4);

    PATH path;
    EXPECT_EQ(top.add_to_path(path, identity, 0), 1);

    const std::string text = text_of(top);
    EXPECT_NE(text.find("SYMBOL 0 0 0 0 \"A\" 0\n"), std::string::npos); // met again: no members

    SYMBOL* c = cached("C");
    top.replace_symbol(c, b);
    top.replace_symbol(b, c); // B's instances inside A now refer to C
    EXPECT_EQ(static_cast<GSYMBOL*>(a->members[2])->definition, c);
}

TEST_F(Symbols, MissingDefinitionsGetStandIns) {
    GSYMBOL named({0, 0, 0, 0}, cached("GONE"));
    const BYTES record = record_of(named);
    symbol_cache.clear();
    auto first = from_record(record);
    auto second = from_record(record);
    const auto* missing = static_cast<GSYMBOL*>(first.get())->definition;
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing->name(), "$MKRMISSING");
    EXPECT_EQ(static_cast<GSYMBOL*>(second.get())->definition, missing);
    EXPECT_EQ(symbol_cache.count(), 1);

    // Region text: an empty definition of the missing name, which a later definition of that
    // name can replace.
    TEXTSOURCE marker("MARKER 1 2 0 0 \"$MKRREF\"\n");
    auto m = marker.next();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, GOBJECT::MARKER);
    EXPECT_STREQ(static_cast<GSYMBOL*>(m.get())->name(), "$MKRREF");
    TEXTSOURCE old("SYMBOL 1 2 0 0 \"OLDSYM\"\nLINE 4 0 0 1 1\n", 150);
    auto o = old.next();
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(static_cast<GSYMBOL*>(o.get())->name(), "OLDSYM");
    EXPECT_EQ(static_cast<GSYMBOL*>(o.get())->definition->members.count(), 0);
    EXPECT_NE(old.next(), nullptr); // the line is a record of its own in old files
}

// In region text an instance carries its members in design coordinates; the definition made
// from them must match whatever units the file is in.
TEST_F(Symbols, RegionSymbolsPlaceTheirMembersInAnyUnits) {
    SYMBOL* s = cached("PART", {new GCIRCLE(50, 0, 5, nullptr)});
    GSYMBOL inst({1000, 0, 900, 0}, s);
    const std::string text = text_of(inst);
    EXPECT_EQ(text, "SYMBOL 1000 0 900 0 \"PART\" 2\nLINE 4 1000 0 1000 100\nCIRCLE 3 1000 50 5\n");
    TEXTSOURCE same(text);
    auto back = same.next();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<GSYMBOL*>(back.get())->definition, s); // identical: the cached one is kept
    EXPECT_EQ(symbol_cache.count(), 1);

    // A file in thou with angles in degrees.
    TEXTSOURCE thou("SYMBOL 10 0 90 0 \"T\" 1\nLINE 4 10 0 20 0\n");
    thou.reader.set_unit_factor(2540);
    auto t = thou.next();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(static_cast<GSYMBOL*>(t.get())->placement, (TRANSFORM{25400, 0, 900, 0}));
    OWNED loose;
    t->explode_into(nullptr, loose, identity);
    ASSERT_EQ(loose.count(), 1);
    EXPECT_EQ(static_cast<GLINE*>(loose[0])->line, (SEGMENT{{25400, 0}, {50800, 0}}));

    // A different definition of a name in use gets a numbered name.
    TEXTSOURCE other("SYMBOL 0 0 0 0 \"PART\" 1\nCIRCLE 3 0 0 7\n");
    auto renamed = other.next();
    EXPECT_STREQ(static_cast<GSYMBOL*>(renamed.get())->name(), "PART#2");
}

TEST_F(Symbols, DeeplyNestedRegionSymbolsAreRefused) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "SYMBOL 0 0 0 0 \"N" + std::to_string(i) + "\" 1\n";
    text += "LINE 4 0 0 1 1\n";
    TEXTSOURCE deep(text);
    auto g = deep.next();
    EXPECT_NE(g, nullptr);
    EXPECT_LE(symbol_cache.count(), SYMBOL::MAX_NESTING + 1);
}

// Loading a library symbol that holds itself, directly or through another, ends: the inner
// reference finds the definition still loading and takes the stand-in.
TEST_F(Symbols, LibrarySymbolsThatHoldThemselvesLoad) {
    const std::string path = scratch_subdir("selfsym") + "/loops.lib";
    {
        LIBRARY lib;
        write_new_library(path, symbol_type, 0, 10);
        lib.open(path.c_str(), symbol_type, 0, 0);
        auto add = [&](const char* name, const char* refers_to) {
            SYMBOL stand_in(refers_to);
            SYMBOL s(name);
            s.append(new GLINE(SEGMENT{{0, 0}, {10, 0}}, nullptr));
            s.append(new GSYMBOL({0, 0, 0, 0}, &stand_in));
            MEMSTREAM block;
            s.write(block);
            lib.add(name, block.data());
        };
        add("LOOP", "LOOP");
        add("PING", "PONG");
        add("PONG", "PING");
        lib.close();
    }
    ASSERT_NE(symbol_libraries.add_library(path.c_str()), nullptr);
    SYMBOL* loop = find_symbol("LOOP");
    ASSERT_NE(loop, nullptr);
    EXPECT_STREQ(static_cast<GSYMBOL*>(loop->members[1])->name(), "$MKRMISSING");
    SYMBOL* ping = find_symbol("PING");
    ASSERT_NE(ping, nullptr);
    SYMBOL* pong = static_cast<GSYMBOL*>(ping->members[1])->definition;
    EXPECT_STREQ(pong->name(), "PONG");
    EXPECT_STREQ(static_cast<GSYMBOL*>(pong->members[1])->name(), "$MKRMISSING");
    symbol_cache.clear();
    EXPECT_TRUE(symbol_libraries.delete_library("loops"));
}
