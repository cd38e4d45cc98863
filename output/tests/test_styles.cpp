// Line, fill and text styles: initialisers, inheritance from named parents, the packed
// records byte for byte, their stream form and the named style tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/recordbuf.h"
#include "output/gstyleedit.h"
#include "output/namedgstyle.h"
#include "output/namedtextstyle.h"
#include "output/testdevices/recorddvc.h"

namespace {

// Copies only the bytes in use, up to length(), not the whole buffer.
std::vector<uint8_t> bytes_of(const RECORDBUF& b) {
    return std::vector<uint8_t>(b.data(), b.data() + b.length());
}

// Spells out the little-endian order independently of the machine and of the code under test. The
// shifts are done on an unsigned value, so a negative number gives its two's complement bytes, for
// example FF FF FF FF for -1.
std::vector<uint8_t> le32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// The + 1 takes the closing NUL along, since names are stored terminated.
void append_text(std::vector<uint8_t>& out, const char* text) {
    out.insert(out.end(), text, text + std::strlen(text) + 1);
}

// A buffer holding the given record bytes, read from the start.
struct PACKED {
    RECORDBUF buffer{4096, 1};
    explicit PACKED(const std::vector<uint8_t>& bytes) {
        // append makes room and returns the place to fill, so the bytes are copied in after the
        // buffer's length has grown.
        std::memcpy(buffer.append(static_cast<int32_t>(bytes.size())), bytes.data(), bytes.size());
    }
};

// The three colours differ in every byte that is set, so a mix-up of pen, fill and hatch colour
// shows in any test that uses this style.
GSTYLE parent_style() {
    GSTYLE s;
    s.init_full(GSTYLE::LINE_DASH, 2540, 0x0000FF, GSTYLE::FILL_HATCHED | 0x30, 0x00FF00, 0xFF0000,
                GSTYLE::OPAQUE_HATCH);
    return s;
}

} // namespace

TEST(GStyle, InitialisersSetPatternsFromTheColours) {
    GSTYLE s;
    // A colour of -1 means none: the matching pattern is switched off and the colour is held as
    // 0xFFFFFF rather than as -1.
    s.init_fill(100, -1, -1);
    EXPECT_EQ(s.line_pattern, GSTYLE::LINE_NONE);
    EXPECT_EQ(s.pen_colour, 0xFFFFFF);
    EXPECT_EQ(s.fill_pattern, GSTYLE::FILL_NONE);
    EXPECT_EQ(s.fill_colour, 0xFFFFFF);
    EXPECT_EQ(s.hatch_colour, 0xFFFFFF);
    EXPECT_EQ(s.flags, 0x7F02);
    // The same object is used again, so each initialiser must also overwrite what the one before
    // left. A solid fill gives its colour, 0x20, to the hatch as well.
    s.init_fill(100, 0x10, 0x20);
    EXPECT_EQ(s.line_pattern, GSTYLE::LINE_SOLID);
    EXPECT_EQ(s.fill_pattern, GSTYLE::FILL_SOLID);
    EXPECT_EQ(s.hatch_colour, 0x20);
    s.init_line(0x30, 500);
    EXPECT_EQ(s.fill_pattern, GSTYLE::FILL_NONE);
    EXPECT_EQ(s.flags, GSTYLE::INHERIT_ALL);
    // The missing colour wins over the pattern asked for: a dotted line and a solid fill both end
    // up as none.
    s.init_full(GSTYLE::LINE_DOT, 1, -1, GSTYLE::FILL_SOLID, -1, -1, 0);
    EXPECT_EQ(s.line_pattern, GSTYLE::LINE_NONE);
    EXPECT_EQ(s.fill_pattern, GSTYLE::FILL_NONE);
}

TEST(GStyle, ResolveAttachesOnceAndCopiesOnlyInheritedFields) {
    NAMEDGSTYLE parent(parent_style(), "Silk", 0);
    GSTYLE s;
    // The pen colour has no inherit bit here, so 0x777777 must survive although the parent has
    // 0x0000FF.
    s.flags = GSTYLE::ATTACH | GSTYLE::INHERIT_WIDTH | GSTYLE::INHERIT_OPAQUE;
    s.pen_colour = 0x777777;
    s.resolve(&parent);
    // The style keeps a pointer to the parent, not a copy, so the parent has to live as long as
    // the style uses it.
    EXPECT_EQ(s.parent, &parent);
    EXPECT_EQ(s.flags & GSTYLE::ATTACH, 0);
    EXPECT_EQ(s.width, 2540);
    EXPECT_EQ(s.pen_colour, 0x777777); // not inherited
    // This setting is itself a bit of the flags, so inheriting it means changing that bit and
    // leaving the others alone.
    EXPECT_TRUE(s.flags & GSTYLE::OPAQUE_HATCH);
    // Attached now: another parent is not taken, unless the current one is a placeholder.
    NAMEDGSTYLE other(GSTYLE{}, "Other", 0);
    s.resolve(&other);
    EXPECT_EQ(s.parent, &parent);
    parent.flags |= NAMEDGSTYLE::PLACEHOLDER;
    s.resolve(&other);
    EXPECT_EQ(s.parent, &other);
    // The width's inherit bit is still set, so the new parent's default width of 0 replaces the
    // 2540 taken from the first.
    EXPECT_EQ(s.width, 0);
}

TEST(GStyle, SettersBreakInheritanceOnlyOnARealChange) {
    NAMEDGSTYLE parent(parent_style(), "Silk", 0);
    GSTYLE s;
    s.flags = GSTYLE::INHERIT_ALL;
    s.parent = &parent;
    // The result says whether something changed. Setting the value already held returns 0 and
    // keeps the inheritance; a second argument of 1 makes the same value count as the style's own.
    EXPECT_EQ(s.set_width(2540, 0), 0);
    EXPECT_TRUE(s.flags & GSTYLE::INHERIT_WIDTH);
    EXPECT_EQ(s.set_width(2540, 1), 1);
    EXPECT_FALSE(s.flags & GSTYLE::INHERIT_WIDTH);
    EXPECT_EQ(s.set_width(100, 0), 1);
    // The parent's patterns are not solid: a colour setting breaks inheritance.
    EXPECT_EQ(s.set_colour(0x0000FF, 0), 1);
    EXPECT_EQ(s.flags &
                  (GSTYLE::INHERIT_PEN_COLOUR | GSTYLE::INHERIT_FILL_PATTERN | GSTYLE::INHERIT_FILL_COLOUR),
              0);
    // Setting one colour turns the hatched fill into a solid one, which is why the fill pattern's
    // inheritance has to go along with those of the colours.
    EXPECT_EQ(s.fill_pattern, GSTYLE::FILL_SOLID);
    GSTYLE solid;
    solid.init_full(0, 0, 0x55, 0, 0x55, 0, 0);
    NAMEDGSTYLE solid_parent(solid, "Solid", 0);
    GSTYLE t;
    t.flags = GSTYLE::INHERIT_ALL;
    t.parent = &solid_parent;
    // Pen and fill of this parent already have the colour 0x55 and no other pattern, so the call
    // would change nothing and the inherit bits stay.
    EXPECT_EQ(t.set_colour(0x55, 0), 0);
    EXPECT_TRUE(t.flags & GSTYLE::INHERIT_PEN_COLOUR);
}

TEST(GStyle, PackedRecordIsByteExact) {
    GSTYLE s = parent_style();
    RECORDBUF b(4096, 1);
    s.pack(b);
    // The length counts itself: 4 + 1 + 4 + 4 + 1 + 4 + 4 for the fields, 2 for the flags and 1
    // for the NUL of the empty name make 25.
    std::vector<uint8_t> want = le32(25);
    want.push_back(GSTYLE::LINE_DASH);
    append(want, le32(2540));
    append(want, le32(0x0000FF));
    want.push_back(GSTYLE::FILL_HATCHED | 0x30);
    append(want, le32(0x00FF00));
    append(want, le32(0xFF0000));
    want.push_back(0x02);
    want.push_back(0x00);
    want.push_back(0); // no parent: an empty name
    EXPECT_EQ(bytes_of(b), want);

    NAMEDGSTYLE parent(s, "Board", 0);
    GSTYLE child;
    child.parent = &parent;
    RECORDBUF c(4096, 1);
    child.pack(c);
    // The 25 already include the name's NUL, so "Board" adds just its 5 letters. The name starts
    // at 24, after the fixed fields.
    EXPECT_EQ(c.length(), 25 + 5);
    EXPECT_EQ(std::memcmp(c.data(), le32(30).data(), 4), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(c.data() + 24), "Board");
}

TEST(GStyle, StreamRoundTripFindsTheParentByName) {
    GSTYLETABLE table;
    // An entry that is not static belongs to the table, which frees it, so the test does not
    // delete it.
    auto* entry = new NAMEDGSTYLE(parent_style(), "Board", 0);
    table.add(entry);
    GSTYLE s;
    // The pen colour is inherited but never set in s, so finding 0x0000FF after reading shows that
    // it came from the parent.
    s.flags = GSTYLE::INHERIT_PEN_COLOUR;
    s.parent = entry;
    s.width = 77;
    MEMSTREAM m;
    ASSERT_EQ(s.write(m), 1);
    m.rewind();
    GSTYLE back;
    ASSERT_EQ(back.read(m, &table), 1);
    EXPECT_EQ(back.parent, entry);
    EXPECT_EQ(back.width, 77);
    EXPECT_EQ(back.pen_colour, 0x0000FF); // refreshed from the parent
    // A name the table lacks leaves the style without a parent and with its own values.
    GSTYLETABLE empty;
    // The same bytes are read a second time, now with a table in which "Board" cannot be found;
    // this is not an error and the read still returns 1.
    m.rewind();
    GSTYLE orphan;
    ASSERT_EQ(orphan.read(m, &empty), 1);
    EXPECT_EQ(orphan.parent, nullptr);
    EXPECT_EQ(orphan.width, 77);
}

TEST(TextStyle, ConstructorClassifiesTheFontExactly) {
    // The names are compared with their case: "vector font" is an ordinary font. The default font
    // counts as a vector font too and so carries both bits.
    struct {
        const char* font;
        int32_t bits;
    } cases[] = {
        {"Default Font", TEXTSTYLE::VECTOR | TEXTSTYLE::DEFAULT},
        {"Vector Font", TEXTSTYLE::VECTOR},
        {"vector font", 0},
        {"Arial", 0},
    };
    for (const auto& c : cases) {
        // 0x12345 has a bit above the low sixteen. The upper half of the flags must come out as
        // exactly INHERIT_ALL, whatever the caller passes there.
        TEXTSTYLE t(c.font, 100, 80, 0, 0x12345);
        EXPECT_EQ(t.flags & (TEXTSTYLE::VECTOR | TEXTSTYLE::DEFAULT), c.bits) << c.font;
        EXPECT_EQ(t.flags & 0xFFFF0000, TEXTSTYLE::INHERIT_ALL); // the low 16 bits of the flags kept only
        EXPECT_TRUE(t.is_visible());
    }
    // A colour of -1 makes the text invisible, as it switches off the patterns of a GSTYLE.
    EXPECT_FALSE(TEXTSTYLE("Arial", 1, 1, -1, 0).is_visible());
}

TEST(TextStyle, InheritanceAndSetters) {
    TEXTSTYLE base("Arial", 1000, 800, 0x11, TEXTSTYLE::BOLD);
    NAMEDTEXTSTYLE parent(base, "Ref", 0);
    TEXTSTYLE t("Vector Font", 10, 10, 0x22, TEXTSTYLE::ITALIC);
    // The constructor turns all inheritance on, so the flags are replaced to leave only font, bold
    // and height to the parent.
    t.flags = TEXTSTYLE::ATTACH | TEXTSTYLE::INHERIT_FONT | TEXTSTYLE::INHERIT_BOLD |
              TEXTSTYLE::INHERIT_HEIGHT | TEXTSTYLE::ITALIC | TEXTSTYLE::VISIBLE;
    t.resolve(&parent);
    EXPECT_STREQ(t.font, "Arial");
    // The vector bit must follow the font name; left over from "Vector Font" it would give Arial
    // the wrong kind.
    EXPECT_FALSE(t.is_vector_font());
    EXPECT_EQ(t.height, 1000);
    // The width has no inherit bit and keeps its 10, while the height beside it took the parent's
    // 1000.
    EXPECT_EQ(t.width, 10);
    EXPECT_TRUE(t.flags & TEXTSTYLE::BOLD);
    EXPECT_TRUE(t.flags & TEXTSTYLE::ITALIC);
    EXPECT_EQ(t.set_font("Arial", 0), 0);
    EXPECT_TRUE(t.flags & TEXTSTYLE::INHERIT_FONT);
    // The change of name breaks the inheritance and also sorts the font anew, so the text is a
    // vector font again.
    EXPECT_EQ(t.set_font("Default Font", 0), 1);
    EXPECT_FALSE(t.flags & TEXTSTYLE::INHERIT_FONT);
    EXPECT_TRUE(t.is_vector_font());
    EXPECT_EQ(t.set_height(1000, 0), 0);
    EXPECT_EQ(t.set_visible(0, 0), 1);
    EXPECT_FALSE(t.is_visible());
}

TEST(TextStyle, PackedRecordHoldsBothNamesAndTheReservedBytes) {
    TEXTSTYLE base("Arial", 1, 2, 3, 0);
    NAMEDTEXTSTYLE parent(base, "Ref", 0);
    TEXTSTYLE t("Vector Font", 1000, 800, 0x0000FF, 0);
    t.parent = &parent;
    RECORDBUF b(4096, 1);
    t.pack(b);
    // 26 + font name + parent name: the fields, the two terminated names, 4 reserved zeros.
    std::vector<uint8_t> want = le32(26 + 11 + 3);
    // The fixed 26 are 4 for the length, 16 for the four numbers, 2 for the closing NULs and 4
    // reserved. With 11 and 3 letters the record has 40 bytes.
    append(want, le32(1000));
    append(want, le32(800));
    append(want, le32(0x0000FF));
    // The flags are taken from t because the constructor adds bits to the 0 passed in.
    append(want, le32(t.flags));
    append_text(want, "Vector Font");
    append_text(want, "Ref");
    append(want, {0, 0, 0, 0});
    EXPECT_EQ(bytes_of(b), want);
}

TEST(TextStyle, UnpackTrustsTheLengthAndResolvesTheParent) {
    TEXTSTYLETABLE table;
    auto* ref = new NAMEDTEXTSTYLE(TEXTSTYLE("Arial", 5, 6, 7, 0), "Ref", 0);
    table.add(ref);
    // A record without the reserved bytes and one with extra bytes both read, and the record
    // after each is found where its length says.
    for (int extra : {-4, 0, 9}) {
        // The lengths tried are 36, 40 and 49.
        std::vector<uint8_t> rec = le32(26 + 11 + 3 + extra);
        append(rec, le32(1000));
        append(rec, le32(800));
        append(rec, le32(0x12));
        append(rec, le32(TEXTSTYLE::INHERIT_COLOUR | TEXTSTYLE::VISIBLE));
        append_text(rec, "Vector Font");
        append_text(rec, "Ref");
        // Adds the bytes the length promises after the names: none for -4, the usual 4 for 0, and
        // 13 for 9.
        rec.resize(rec.size() + static_cast<size_t>(4 + extra), 0);
        // This marker stands for the next record. It is read correctly only if unpack moved on by
        // the stored length and not by the bytes it understood.
        append(rec, le32(0x5A5A5A5A));
        PACKED p(rec);
        TEXTSTYLE t;
        t.unpack(p.buffer, &table);
        EXPECT_EQ(t.parent, ref) << extra;
        EXPECT_EQ(t.colour, 7) << extra; // inherited
        // Height has no inherit bit in these flags, so the stored 1000 stays although the parent
        // has 5.
        EXPECT_EQ(t.height, 1000) << extra;
        EXPECT_TRUE(t.is_vector_font()) << extra;
        EXPECT_EQ(p.buffer.take_int32(), 0x5A5A5A5A) << extra;
    }
}

TEST(Styles, DamagedRecordsRaiseInsteadOfReadingBeyondThem) {
    std::vector<uint8_t> unterminated = le32(30);
    unterminated.resize(30, 'x'); // the parent's name runs to the end of the record
    std::vector<uint8_t> short_length = le32(10);
    // 10 is less than the fixed part of either record, 25 or 26 bytes, even though the buffer
    // itself holds 40. The next case is the reverse: 400 claimed with only 40 there.
    short_length.resize(40, 0);
    std::vector<uint8_t> past_end = le32(400);
    past_end.resize(40, 0);
    for (const auto* bytes : {&unterminated, &short_length, &past_end}) {
        // Each reader gets its own buffer, because reading moves the position and the second would
        // otherwise not start at the record.
        PACKED g(*bytes), t(*bytes);
        EXPECT_EQ(trap_run([&] { GSTYLE().unpack(g.buffer, nullptr); }), RECORDBUF::DAMAGED);
        EXPECT_EQ(trap_run([&] { TEXTSTYLE().unpack(t.buffer, nullptr); }), RECORDBUF::DAMAGED);
    }
}

TEST(NamedStyles, TableRoundTripAndReadingOverAnExistingEntry) {
    GSTYLETABLE table;
    GSTYLE a = parent_style();
    table.add(new NAMEDGSTYLE(a, "Alpha", 0x01));
    GSTYLE b;
    b.init_line(0x42, 300);
    auto* beta = new NAMEDGSTYLE(b, "Beta", NAMEDSTYLE_STATIC | 0x02);
    // "Alpha" has to be in the table before it can be looked up here. It also comes first in the
    // stream, so it is already known when "Beta" is read back.
    beta->style.parent = table.find_name("Alpha");
    // Beta's own pen colour 0x42 is now marked as inherited, so it has to give way to Alpha's
    // 0x0000FF on reading.
    beta->style.flags = GSTYLE::INHERIT_PEN_COLOUR;
    table.add(beta);
    MEMSTREAM m;
    ASSERT_EQ(NAMEDGSTYLE::write_table(table, m), 1);

    m.rewind();
    GSTYLETABLE back;
    ASSERT_EQ(NAMEDGSTYLE::read_table(back, m), 1);
    ASSERT_EQ(back.count(), 2);
    EXPECT_STREQ(back[1]->name, "Beta");
    EXPECT_EQ(back[1]->flags, 0x02); // the static flag is never stored
    EXPECT_EQ(back[1]->style.parent, back[0]);
    EXPECT_EQ(back[1]->style.width, 300);
    EXPECT_EQ(back[1]->style.pen_colour, 0x0000FF); // inherited from Alpha on reading

    // Reading into a table that has "Beta" already: its value is replaced in place.
    GSTYLETABLE existing;
    // Only "Alpha" is present beforehand. It keeps its object and its place and takes the stored
    // style, so pointers to it stay valid; "Beta" is added, which makes two.
    auto* old_alpha = new NAMEDGSTYLE(GSTYLE{}, "Alpha", 0);
    existing.add(old_alpha);
    m.rewind();
    ASSERT_EQ(NAMEDGSTYLE::read_table(existing, m), 1);
    EXPECT_EQ(existing.count(), 2);
    EXPECT_EQ(existing[0], old_alpha);
    EXPECT_EQ(old_alpha->style.width, 2540);

    // A table cut short anywhere is refused (and what was read before stays).
    for (int32_t size : {1, 5, m.size() - 1}) {
        // The last size lacks just one byte, so a missing end is noticed as surely as a missing
        // beginning.
        MEMSTREAM cut;
        cut.write(m.data(), size);
        cut.rewind();
        GSTYLETABLE partial;
        EXPECT_EQ(NAMEDGSTYLE::read_table(partial, cut), 0) << size;
    }
    // The table is emptied before beta is deleted, so it never holds a pointer to a freed entry.
    table.clear();
    delete beta; // static: the table did not free it
}

TEST(NamedStyles, FillTableCopiesAllButStaticEntries) {
    // The array is static because the table will point at its first entry directly. The
    // default-made entry closes the list: with a count of -1 only the two before it are taken.
    static NAMEDTEXTSTYLE builtin[] = {
        NAMEDTEXTSTYLE(TEXTSTYLE("Vector Font", 1, 1, 0, 0), "Reference", NAMEDSTYLE_STATIC),
        NAMEDTEXTSTYLE(TEXTSTYLE("Arial", 2, 2, 0, 0), "Value", 0),
        NAMEDTEXTSTYLE(),
    };
    TEXTSTYLETABLE table;
    EXPECT_EQ(NAMEDTEXTSTYLE::fill_table(table, builtin, -1), 2);
    EXPECT_EQ(table.find_name("Reference"), &builtin[0]);
    // The ordinary entry is a copy, so changing it in the table leaves the built-in one as it was.
    EXPECT_NE(table.find_name("Value"), &builtin[1]);
    EXPECT_EQ(table.find_name("Value")->style.height, 2);
}

TEST(StyleForms, ParentInheritBitsAndEnabling) {
    GSTYLETABLE table;
    // The entry with the empty name stands for having no parent, which is why the form selects it
    // for a style whose parent is null.
    auto* none = new NAMEDGSTYLE(GSTYLE{}, "", 0);
    auto* hatch = new NAMEDGSTYLE(parent_style(), "Hatch", 0);
    table.add(none);
    table.add(hatch);
    GSTYLE s;
    s.init_line(0x10, 500);
    // Only the fill pattern is inherited, so choosing a parent must replace that and leave the
    // width of 500 alone.
    s.flags = GSTYLE::INHERIT_FILL_PATTERN;
    GSTYLEEDIT form(s, &table, 1);
    EXPECT_EQ(form.selected_entry(), none); // no parent: the empty entry
    form.choose_parent(hatch);
    EXPECT_EQ(form.working().fill_pattern, GSTYLE::FILL_HATCHED | 0x30);
    EXPECT_EQ(form.working().width, 500);
    // Switching the width's inherit bit on takes the parent's width.
    form.set_inherit(GSTYLE::INHERIT_FILL_PATTERN | GSTYLE::INHERIT_WIDTH);
    EXPECT_EQ(form.working().width, 2540);

    // Each control has two expected answers, with the lock on and with it off. Only the background
    // colour controls differ: unlocked, they are enabled even though the hatch is not opaque. An
    // inherited field stays disabled either way.
    struct {
        GSTYLEEDIT::CONTROL control;
        int locked, unlocked;
    } cases[] = {
        {GSTYLEEDIT::PWIDTH, 0, 0},                                   // inherited
        {GSTYLEEDIT::PSTYLE, 1, 1},       {GSTYLEEDIT::BSTYLE, 0, 0}, // inherited
        {GSTYLEEDIT::OPAQUE, 1, 1},                                   // hatched, not inherited
        {GSTYLEEDIT::BBKCOLOUR, 0, 1},                                // hatched but not opaque
        {GSTYLEEDIT::FP_BBKCOLOUR, 0, 1}, {GSTYLEEDIT::FP_PWIDTH, 1, 1},
    };
    // The lock is a static member shared by all forms, so it is set here instead of relying on
    // what an earlier form left.
    GSTYLEEDIT::lock = 1;
    for (const auto& c : cases)
        EXPECT_EQ(form.enabled(c.control), c.locked) << c.control;
    form.set_lock(0);
    for (const auto& c : cases)
        EXPECT_EQ(form.enabled(c.control), c.unlocked) << c.control;
    form.set_lock(1);
    // A dashed pen is the thinnest; its width can no longer be set.
    form.set_inherit(0);
    form.set_line_pattern(GSTYLE::LINE_DASH);
    // No field is inherited any more, so the 0 comes from the choice of pattern and not from the
    // parent, whose width is 2540.
    EXPECT_EQ(form.working().width, 0);
    EXPECT_EQ(form.enabled(GSTYLEEDIT::PWIDTH), 0);
    GSTYLE out;
    form.store(out);
    // The parent is stored even though no inherit bit is left; the two are independent.
    EXPECT_EQ(out.parent, hatch);
    // A line form has no brush.
    GSTYLEEDIT line_form(s, &table, 0);
    // The same control can be enabled in a form made with 1 as its last argument; here the kind of
    // form alone decides.
    EXPECT_EQ(line_form.enabled(GSTYLEEDIT::BSTYLE), 0);
}

TEST(StyleForms, SampleIsTheBoxOrTheDiagonal) {
    GSTYLE s;
    s.init_line(0x10, 0);
    RECORDDVC d;
    d.pass_through = false;
    // The last argument picks the shape, 1 for the box and 0 for the diagonal. No table is needed
    // to draw a sample.
    GSTYLEEDIT(s, nullptr, 1).draw_sample(d);
    EXPECT_EQ(d.count("box -2540000,-10160000 2540000,10160000"), 1);
    // Clears the record, so the count that follows concerns the second drawing only.
    d.reset();
    GSTYLEEDIT(s, nullptr, 0).draw_sample(d);
    EXPECT_EQ(d.count("line -2540000,-2540000 2540000,2540000"), 1);
}
