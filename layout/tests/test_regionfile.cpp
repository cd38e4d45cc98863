/*
 * Checks that a board written as region text and read back is the same board, and how old, damaged
 * or foreign files are handled. The fixture fills the shared stores (object_list, copper_store,
 * package_cache) and exports them as text. Tests then clear the board, save that text or a
 * hand-written variant in a scratch folder and import it. Results are looked up in the stores, so
 * leftovers from an earlier import would count too. Installed hooks give the answers a user would
 * give: the block, the drag and the chosen file.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "layout/component.h"
#include "layout/designdoc.h"
#include "layout/designfile.h"
#include "layout/gline.h"
#include "layout/graphicobject.h"
#include "layout/layouthooks.h"
#include "layout/padobject.h"
#include "layout/regionfile.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/messagelog.h"
#include "platform/tests/scratch.h"
#include "platform/tests/specialfiles.h"

namespace {

// A block box to export and a drag that moves the outline by a fixed step.
class BLOCK : public LAYOUTHOOKS {
public:
    // The hooks are a single program-wide pointer. The previous one is kept and put back by the
    // destructor, so it is restored even when a failed ASSERT leaves the test early. Nested
    // instances must be destroyed in reverse order of creation.
    BLOCK() : old_(set_layout_hooks(this)) {}
    ~BLOCK() override { set_layout_hooks(old_); }
    int block_box(BOX& out) override {
        out = box;
        // An empty box is reported as no block at all, which makes the export cover the whole
        // board.
        return !box.is_empty();
    }
    int block_drag(const BOX& outline, POINT& offset) override {
        given = outline;
        offset = drag;
        // Zero stands for a drag that was given up, and the import then fails without adding
        // anything.
        return accept;
    }
    // The file dialogue picks the chosen file, when there is one.
    bool choose_file(int, const char*, const char*, char* path, int size, int*) override {
        if (chosen.empty()) return false;
        // snprintf cuts the path to the caller's buffer size and always terminates it.
        std::snprintf(path, static_cast<size_t>(size), "%s", chosen.c_str());
        return true;
    }
    std::string chosen;
    BOX box;
    BOX given;
    POINT drag{0, 0};
    int accept = 1;

private:
    LAYOUTHOOKS* old_;
};

// The warning boxes shown while it lives, with the program's message texts.
class SHOWNALERTS : public MESSAGELOG {
public:
    void alert_warning(const char* text) override { warnings.emplace_back(text); }
    std::vector<std::string> warnings;
};

std::string text_of(MEMSTREAM& s) {
    // The length is passed explicitly because the stream's bytes are not relied on to end in a
    // null character.
    return std::string(reinterpret_cast<const char*>(s.data()), static_cast<size_t>(s.size()));
}

class REGIONFILE : public BOARD {
protected:
    void SetUp() override {
        BOARD::SetUp();
        dir_ = scratch_subdir("regionfile");
    }
    // Everything on the board, in one text.
    static std::string exported(const BOX* filter = nullptr) {
        MEMSTREAM s;
        // The box is only the area stated in the header: with a null filter, objects far outside
        // it, such as U2 at x 3000000, are written as well. EXPECT is needed here because ASSERT
        // returns without a value and would not compile in a function returning a string.
        EXPECT_TRUE(write_region_stream(s, BOX(-100, -100, 100, 100), filter));
        return text_of(s);
    }
    std::string file(const std::string& name, const std::string& text) const {
        const std::string path = dir_ + "/" + name;
        // Binary mode keeps the line ends exactly as given, which matters for the text with CRLF.
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. An existing file of that name is replaced.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The design cleared, with the fixture's styles again (region files carry none).
    void clear_board() {
        // Pointers to components or pads found earlier must not be used after this; tests look
        // them up again. Tests that want packages to come from the file also empty package_cache.
        layout_clear(doc_);
        add_styles();
    }
    // A board of two components (one mirrored), a free pad, a graphic, a via and tracks (the
    // zones are routing's: its tests export and import them).
    static void populate(const char* reference = "U1", const char* pad_name = "TP1") {
        // Both components share this one cached package, so a correct import ends with a single
        // DIL4 in the cache and not two.
        PACKAGE* pkg = cached(dil4(true));
        auto* u1 = new COMPONENT(reference, "74HC00", pkg, LAYERSET(LAYER_TOP_SILK),
                                 TRANSFORM{1000000, 500000, 900, 0});
        u1->attach();
        auto* u2 = new COMPONENT("U2", "10k", pkg, LAYERSET(LAYER_BOTTOM_SILK), TRANSFORM{3000000, 0, 0, 1});
        u2->attach();
        auto* tp = new PADOBJECT(LAYERSET(LAYER_TOP_COPPER), 2000000, 2000000, 0, 1);
        tp->set_name(pad_name);
        tp->attach();
        auto* line = new GRAPHICOBJECT(LAYERSET(LAYER_TOP_SILK),
                                       new GLINE(SEGMENT{{0, 0}, {254000, 127000}}, nullptr));
        line->attach();
        // Style 2 is the one exported as "V40". The via lies exactly on the first point of the
        // copper track below, which gives the import a track end to bind to it.
        free_pad(-500000, -500000, 2, LAYERSET_ALL_COPPER);
        track(LAYER_TOP_COPPER, {{-500000, -500000}, {-500000, 500000}, {0, 600000}});
        // This track runs at y -700000, below the box used in the block test, so that test can
        // tell it from the copper track, which lies wholly inside.
        track(LAYER_TOP_SILK, {{0, -700000}, {700000, -700000}});
    }
    // Walks only object_list, so vias and tracks are not counted: populate() gives 4, from two
    // components, one pad and one graphic.
    static int count_objects() {
        int n = 0;
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            ++n;
        return n;
    }
    // Returns the first component whose reference matches exactly, including case, or null when
    // there is none. The pointer is good only until the board is cleared.
    static COMPONENT* component(const char* reference) {
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            if (auto* c = dynamic_cast<COMPONENT*>(o);
                c != nullptr && std::strcmp(c->reference_label.text, reference) == 0)
                return c;
        return nullptr;
    }
    std::string dir_;
    DESIGNDOC doc_;
};

} // namespace

TEST_F(REGIONFILE, ExportThenImportGivesTheSameBoard) {
    populate();
    const std::string first = exported();
    // rfind with position 0 can match only at the start, so this tests a prefix without searching
    // the rest of the text.
    EXPECT_EQ(first.rfind("QUOR REGION FILE\n\n*HEADER\nVERSION 606 600\nUNITS 10nm\n", 0), 0u) << first;
    EXPECT_NE(first.find("\"V40\" ALL -500000 -500000 0 0\n"), std::string::npos) << first;
    EXPECT_NE(first.find("*LAYER TS\n"), std::string::npos);
    clear_board();
    // With the cache emptied as well, the DIL4 checked below has to come from the import.
    package_cache.clear();
    const std::string path = file("board.rgn", first);
    BOX area;
    ASSERT_TRUE(read_region_file(doc_, path.c_str(), 1, &area));
    EXPECT_EQ(count_objects(), 4);
    EXPECT_EQ(area, BOX(-100, -100, 100, 100));
    const std::string second = exported();
    // Comparing the texts covers every exported field at once, and also the order in which things
    // are written.
    EXPECT_EQ(second, first);
    // The component brought its package; the track on top copper is bound to the via again, the
    // one on Top Silk is as it was.
    ASSERT_EQ(package_cache.count(), 1);
    EXPECT_STREQ(package_cache.at(0)->name(), "DIL4");
    bool bound = false;
    copper_store.for_each_track(LAYER_TOP_COPPER, [&](TRACK* t) {
        // The track is recognised by having either end on the via's centre, so the check does not
        // depend on the direction in which it is stored.
        if (t->first() == POINT{-500000, -500000} || t->last() == POINT{-500000, -500000})
            bound = bound || (t->flags & (TRACK_START_BOUND | TRACK_END_BOUND)) != 0;
    });
    EXPECT_TRUE(bound);

    // Imported again (dragged into place) it reuses the identical package; a different package
    // of that name gets a numbered one.
    BLOCK hooks;
    hooks.drag = POINT{2540000, 0};
    // The last argument 0 places the region through block_drag, where 1 kept the file's own
    // coordinates. The four objects are added to the four already there, giving 8.
    ASSERT_TRUE(read_region_file(doc_, path.c_str(), 0));
    EXPECT_EQ(count_objects(), 8);
    EXPECT_EQ(package_cache.count(), 1);
    std::string changed = first;
    const size_t at = changed.find("\"DIL4\"");
    ASSERT_NE(at, std::string::npos);
    // The search starts at the package name so that the style replaced belongs to a pad of DIL4.
    // Only this first occurrence changes, which is enough to make the package differ from the
    // cached one.
    const size_t pin = changed.find("\"C60\"", at);
    ASSERT_NE(pin, std::string::npos);
    changed.replace(pin, 5, "\"SMD\"");
    const std::string other = file("other.rgn", changed);
    ASSERT_TRUE(read_region_file(doc_, other.c_str(), 0));
    EXPECT_EQ(package_cache.count(), 2);
    EXPECT_GE(package_cache.index_of("DIL4#1"), 0);
    hooks.accept = 0;
    ASSERT_FALSE(read_region_file(doc_, path.c_str(), 0));
    // Still 12, that is 4 from each of the three accepted imports: the refused one left nothing
    // behind.
    EXPECT_EQ(count_objects(), 12);
}

TEST_F(REGIONFILE, NamesHoldingQuotesReadBack) {
    populate("R\"1", "P\"Q");
    COMPONENT* c = component("R\"1");
    ASSERT_NE(c, nullptr);
    c->value_label.set_text("say \"hi\"");
    const std::string first = exported();
    // A quote inside a name is written twice, so R"1 appears in the file as "R""1".
    EXPECT_NE(first.find("\"R\"\"1\""), std::string::npos);
    clear_board();
    package_cache.clear();
    ASSERT_TRUE(read_region_file(doc_, file("quotes.rgn", first).c_str(), 1));
    c = component("R\"1");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->value_label.text, "say \"hi\"");
    bool found = false;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* p = dynamic_cast<PADOBJECT*>(o)) found = std::strcmp(p->name, "P\"Q") == 0;
    EXPECT_TRUE(found);
    EXPECT_EQ(exported(), first);
}

// A value without the top bit is a single code, such as TOP or ALL. With the top bit set, each
// lower bit is one layer and the text is a bracketed list: 0x80008001 has bits 0 and 15 and
// becomes [TOP,BOT]. Both directions are checked on the same stream.
TEST_F(REGIONFILE, LayerSetsAsCodes) {
    struct CASE {
        uint32_t set;
        const char* text;
    } cases[] = {
        {LAYER_TOP_COPPER, "TOP"},
        {LAYER_OCCUPANCY, "OC"},
        {LAYERSET_ALL_COPPER, "ALL"},
        {0x80008001, "[TOP,BOT]"},
        {0x80000000u | (1u << LAYER_TOP_SILK) | (1u << LAYER_OCCUPANCY), "[TS,OC]"},
        {LAYERSET_NONE, "[]"},
    };
    for (const CASE& c : cases) {
        MEMSTREAM s;
        REGIONWRITER w(s);
        write_layerset_text(w, LAYERSET(c.set));
        EXPECT_EQ(text_of(s), c.text);
        // Writing leaves the position at the end, so the reader would find nothing without this.
        s.rewind();
        REGIONREADER r(s);
        LAYERSET back;
        ASSERT_TRUE(read_layerset_text(r, back, 1)) << c.text;
        EXPECT_EQ(back.value, c.set) << c.text;
    }
    // In turn: a list that is never closed, an unknown code, an unknown code inside a list, and no
    // text at all. The empty list [] is different and is accepted above.
    const char* refused[] = {"[TOP,BOT", "XYZ", "[TOP,ZZ]", ""};
    for (const char* t : refused) {
        MEMSTREAM s;
        s.write(t, static_cast<int>(std::strlen(t)));
        s.rewind();
        REGIONREADER r(s);
        LAYERSET back;
        EXPECT_FALSE(read_layerset_text(r, back, 1)) << t;
    }
    MEMSTREAM s;
    s.write("[top,i1]", 8);
    s.rewind();
    REGIONREADER r(s);
    LAYERSET back;
    ASSERT_TRUE(read_layerset_text(r, back, 1));
    // Codes are read without regard to case; top is bit 0 and i1 is bit 1, which with the top bit
    // gives 0x80000003.
    EXPECT_EQ(back.value, 0x80000003u);
}

// Coordinates are held in units of 10 nm. A thou is 2540 of them, so 10 20 in the first text
// becomes 25400 50800; a millimetre is 100000, so 1 2 in the second becomes 100000 200000. Numeric
// layers come as a pair: 0 15 reads as all copper and 0 0 as top copper alone.
TEST_F(REGIONFILE, HeadersUnitsAndOlderForms) {
    struct CASE {
        const char* text;
        BOX area;
        POINT via;
        uint32_t layers;
    } cases[] = {
        // Without a header, an AREA section is read unscaled and the file is of the oldest form;
        // coordinates are in thou.
        {"QUOR REGION FILE\n*AREA\n1 2 3 4\n*VIAS\nV40 0 15 10 20 0\n*END_VIAS\n",
         BOX(1, 2, 3, 4),
         {25400, 50800},
         LAYERSET_ALL_COPPER},
        {"quor region file\r\n\r\n*HEADER\r\nVERSION 606 600\r\nUNITS 1mm\r\nAREA 0 0 10 10\r\n\r\n*vias\r\n"
         "\"V40\" [TOP,BOT] 1 2 0 0\r\n*END_VIAS\r\n",
         BOX(0, 0, 1000000, 1000000),
         {100000, 200000},
         0x80008001},
        // Before version 300 layers are numbers.
        {"QUOR REGION FILE\n\n*HEADER\nVERSION 0 250\nUNITS 10nm\nAREA 0 0 5 5\n\n*VIAS\n\"V40\" 0 15 7 8 0 "
         "0\n",
         BOX(0, 0, 5, 5),
         {7, 8},
         LAYERSET_ALL_COPPER},
        {"QUOR REGION FILE\n\n*HEADER\nVERSION 0 150\nUNITS 10nm\n\n*VIAS\nV40 0 0 9 9 900\n",
         BOX(),
         {9, 9},
         LAYER_TOP_COPPER},
    };
    int n = 0;
    for (const CASE& c : cases) {
        // Each text must leave exactly one via, so the one from the previous round has to go
        // first.
        clear_board();
        BOX area;
        const std::string name = std::to_string(n++) + "h.rgn";
        ASSERT_TRUE(read_region_file(doc_, file(name, c.text).c_str(), 1, &area)) << c.text;
        EXPECT_EQ(area, c.area) << c.text;
        std::vector<PADREC*> vias;
        copper_store.for_each_pad([&](PADREC* p) { vias.push_back(p); });
        ASSERT_EQ(vias.size(), 1u) << c.text;
        EXPECT_EQ(vias[0]->centre(), c.via) << c.text;
        EXPECT_EQ(vias[0]->layers.value, c.layers) << c.text;
        EXPECT_EQ(vias[0]->style, 2) << c.text;
        MEMSTREAM next;
        EXPECT_EQ(record_form(next).unit_factor, 1); // the file's unit does not outlive its reader
    }
    // Opened as a design, the work area grows to hold the region with a margin.
    doc_.work_area = BOX(0, 0, 100, 100);
    ASSERT_TRUE(read_region_file(doc_, file("1h.rgn", cases[1].text).c_str(), 1));
    // The region spans 0 to 1000000 each way, and the margin is 1270000 (500 thou) on every side:
    // 0 - 1270000 and 1000000 + 1270000.
    EXPECT_EQ(doc_.work_area, BOX(-1270000, -1270000, 2270000, 2270000));
}

TEST_F(REGIONFILE, FilesThatAreNotRegionFilesAreRefused) {
    MESSAGELOG log;
    EXPECT_FALSE(read_region_file(doc_, (dir_ + "/missing").c_str(), 1));
    ASSERT_EQ(log.shown.size(), 1u);
    // The name was given without an extension, and the message shows that .RGN was added before
    // opening.
    EXPECT_NE(log.shown[0].find("missing.RGN"), std::string::npos) << log.shown[0];
    EXPECT_EQ(log.shown[0][0], 'E');
    log.shown.clear();
    EXPECT_FALSE(read_region_file(doc_, file("not.rgn", "PCB LAYOUT FILE\n").c_str(), 1));
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_NE(log.shown[0].find("is not a region file"), std::string::npos) << log.shown[0];
    // Pipes, endless devices and folders are refused at once as files that cannot be opened.
    WATCHDOG watchdog(30);
    for (const SPECIALFILE& f : special_files(dir_ + "/special", "x.RGN")) {
        log.shown.clear();
        EXPECT_FALSE(read_region_file(doc_, f.path.c_str(), 1)) << f.what;
        ASSERT_EQ(log.shown.size(), 1u) << f.what;
        EXPECT_EQ(log.shown[0][0], 'E') << f.what;
    }
    // A region file without header or area is read as empty.
    EXPECT_TRUE(read_region_file(
        doc_, file("bare.reg", "QUOR REGION FILE\n*OBJECTS\nPAD \"A\" \"V40\" ALL 1 1 0 0\n").c_str(), 1));
    // The pad line is valid in itself but is not read, because neither a header nor an AREA
    // section came before it.
    EXPECT_EQ(count_objects(), 0);
}

TEST_F(REGIONFILE, DamagedLinesKeepWhatWasReadAndAreReportedOnce) {
    MESSAGELOG log;
    const std::string head = "QUOR REGION FILE\n\n*HEADER\nVERSION 606 600\nUNITS 10nm\nAREA 0 0 1 1\n\n";
    const std::string text =
        head + "*OBJECTS\n"
               "PAD \"A\" \"V40\" ALL 100 200\n"             // placement cut short
               "GRAPHIC XYZ LINE 4 0 0 10 10\n"              // no such layer
               "COMPONENT 5 5 0 0\n\"R1\" 0 0 0 0 10 10 0\n" // the value label is missing
               "UNKNOWN words are passed over\n"
               "PAD \"B\" \"V40\" TOP 300 400 0 0\n"
               "*END_OBJECTS\n"
               "*VIAS\n\"V40\" ALL x y\n\"V40\" ALL 5 6 0 0\ngarbage\n*END_VIAS\n"
               "*LAYER TOP\n\"T10\" S 2 0 0 10 10\n\"T10\" S -1 0 0\n\"T10\" S 1 0 0 50 0\n*END_LAYER\n"
               "*LAYER NOWHERE\n\"T10\" S 1 0 0 50 0\n";
    ASSERT_TRUE(read_region_file(doc_, file("damaged.rgn", text).c_str(), 1));
    // Only a lower bound, so the test does not fix which of the half-read objects are kept. Pad B,
    // which follows the damaged lines, must be read in full.
    EXPECT_GE(count_objects(), 2);
    bool b_read = false;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* p = dynamic_cast<PADOBJECT*>(o); p != nullptr && std::strcmp(p->name, "B") == 0)
            b_read = p->pad->centre() == POINT{300, 400};
    EXPECT_TRUE(b_read);
    int errors = 0;
    for (const std::string& s : log.shown)
        if (s[0] == 'E') {
            ++errors;
            EXPECT_NE(s.find("line(s) of the region file"), std::string::npos) << s;
        }
    // Several lines are bad, yet they are gathered into one error message instead of one each.
    EXPECT_EQ(errors, 1);
    // Truncated at every length, nothing hangs or crashes.
    for (size_t cut = 0; cut < text.size(); cut += 7) {
        clear_board();
        // The result is ignored because either answer is acceptable: a cut at 0 gives an empty
        // file, while later cuts hold a complete header.
        read_region_file(doc_, file("cut.rgn", text.substr(0, cut)).c_str(), 1);
    }
}

TEST_F(REGIONFILE, ABlockExportsOnlyWhatIsTaggedAndInside) {
    populate();
    COMPONENT* u1 = component("U1");
    ASSERT_NE(u1, nullptr);
    // Objects are chosen by their tag, while the via below is expected although this test never
    // tags it; it only lies inside the box.
    u1->tag();
    BLOCK hooks;
    hooks.box = BOX(-600000, -600000, 1500000, 1500000);
    const std::string path = dir_ + "/block.rgn";
    ASSERT_TRUE(export_region_file(doc_, path.c_str()));
    std::ifstream in(path);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("AREA -600000 -600000 1500000 1500000"), std::string::npos);
    EXPECT_NE(text.find("\"U1\""), std::string::npos);
    EXPECT_EQ(text.find("\"U2\""), std::string::npos);
    EXPECT_EQ(text.find("PAD \"TP1\""), std::string::npos);
    EXPECT_NE(text.find("\"V40\" ALL -500000 -500000"), std::string::npos);
    EXPECT_EQ(text.find("*LAYER TS"), std::string::npos); // its ends lie outside the box
    EXPECT_NE(text.find("*LAYER TOP"), std::string::npos);
    // Without a block everything goes, in the objects' bounds on the grid.
    hooks.box = BOX();
    // U1 is still tagged, but without a block the tag no longer limits the export: U2 and the silk
    // track now appear.
    ASSERT_TRUE(export_region_file(doc_, path.c_str()));
    std::ifstream all(path);
    const std::string every((std::istreambuf_iterator<char>(all)), std::istreambuf_iterator<char>());
    EXPECT_NE(every.find("\"U2\""), std::string::npos);
    EXPECT_NE(every.find("*LAYER TS"), std::string::npos);
    MESSAGELOG log;
    EXPECT_FALSE(export_region_file(doc_, (dir_ + "/no/such/folder/x.rgn").c_str()));
    ASSERT_FALSE(log.shown.empty());
    EXPECT_EQ(log.shown.back()[0], 'E');
}

TEST_F(REGIONFILE, OpeningARegionFileMakesItTheDesign) {
    populate();
    const std::string text = exported();
    clear_board();
    package_cache.clear();
    const std::string path = file("opened.REG", text);
    // Opening a design makes its folder the current one.
    const std::filesystem::path old = std::filesystem::current_path();
    layout_open_file(doc_, path.c_str(), 0);
    // The current folder belongs to the whole process, so it is put back before any check can end
    // the test and leave later tests in the scratch folder.
    std::filesystem::current_path(old);
    EXPECT_EQ(count_objects(), 4);
    EXPECT_STREQ(doc_.file_name, path.c_str());
    ASSERT_NE(component("U2"), nullptr);
    // The parentheses are needed because the macro would otherwise split its arguments at the
    // commas inside the braces.
    EXPECT_EQ(component("U2")->placement, (TRANSFORM{3000000, 0, 0, 1}));
}

TEST_F(REGIONFILE, OldComponentsTakeTheirPackageFromTheLibraries) {
    // DIL4 is made available beforehand, so looking it up by name succeeds and the single warning
    // expected below can come only from NOPE.
    cached(dil4(false));
    SHOWNALERTS alerts;
    const std::string text =
        "QUOR REGION FILE\n\n*HEADER\nVERSION 0 150\nUNITS 10nm\n\n*OBJECTS\n"
        "COMPONENT 16 1000000 0 0 0\n\"R1\" 1000000 0 0 0 10 10 0\n\"1k\" 1000000 0 0 0 10 10 0\n"
        "NOPE 2\nV40 0 15 1000000 0 0\nV40 0 15 1100000 0 0\n"
        "COMPONENT 16 3000000 0 0 0\n\"U1\" 3000000 0 0 0 10 10 0\n\"\" 3000000 0 0 0 10 10 0\n"
        "DIL4 4\nV40 0 15 0 0 0\nV40 0 15 0 0 0\nV40 0 15 0 0 0\nV40 0 15 0 0 0\n";
    ASSERT_TRUE(read_region_file(doc_, file("old.rgn", text).c_str(), 1));
    COMPONENT* r1 = component("R1");
    ASSERT_NE(r1, nullptr);
    ASSERT_NE(r1->package, nullptr);
    EXPECT_STREQ(r1->package->name(), "NOPE");
    ASSERT_EQ(r1->pin_count, 2);
    // With no package called NOPE to be found, one is built from the pads listed in the file, and
    // the second pin keeps its place at x 1100000.
    EXPECT_EQ(r1->pins[1].centre(), (POINT{1100000, 0}));
    ASSERT_EQ(alerts.warnings.size(), 1u);
    EXPECT_NE(alerts.warnings[0].find("NOPE"), std::string::npos);
    COMPONENT* u1 = component("U1");
    ASSERT_NE(u1, nullptr);
    EXPECT_STREQ(u1->package->name(), "DIL4");
    EXPECT_EQ(u1->pin_count, 4);
}

TEST_F(REGIONFILE, TheImportCommandConvertsADrawingFirst) {
    // A converter that turns any drawing into a region file with one via beside it.
    static std::string product;
    static const CONVERTERLIB converter = {
        [](int, int, STREAM*, void*) {},
        [](char* name, int size, const CONVERTARGS*) {
            // Reports the converted file by writing its path into the caller's buffer. The drawing
            // itself is never read, so its content does not matter here.
            std::snprintf(name, static_cast<size_t>(size), "%s", product.c_str());
            return 1;
        },
        []() -> const char* { return "converted"; },
        []() {},
        nullptr,
    };
    product =
        file("drawing.rgn", "QUOR REGION FILE\n\n*HEADER\nVERSION 606 600\nUNITS 10nm\nAREA 0 0 10 10\n\n"
                            "*VIAS\n\"V40\" ALL 5 5 0 0\n*END_VIAS\n");
    const std::string dxf = file("drawing.dxf", "0\nEOF\n");
    register_converter("vectorimp", &converter);
    DESIGNDOC doc;
    BLOCK hooks;
    hooks.chosen = dxf;
    EXPECT_EQ(cmd_import_region(doc), 1);
    int vias = 0;
    copper_store.for_each_pad([&](PADREC*) { ++vias; });
    EXPECT_EQ(vias, 1);
    // Takes the converter out again so that later tests do not find it. The checks above are
    // EXPECTs, which let the test run on to this line even when they fail.
    register_converter("vectorimp", nullptr);
}
