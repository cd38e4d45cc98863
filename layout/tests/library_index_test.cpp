/*
 * Follows the index texts of library parts from the property text of a block into an index file
 * beside the library, back into memory on opening, and on into the searches. The tests of the
 * index file start from indexed_library, whose own handle is gone when it returns, and judge a
 * fresh handle by its texts, its status lines and the bytes of the file. The searches run on a
 * directory filled in memory, with no file behind it. There keyword_search leaves its result as
 * marks on the entries, and collect_index_values can take those marks as its selection.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "core/stringlist.h"
#include "layout/keywords.h"
#include "layout/tests/libfixture.h"

namespace {
// The extra text goes in as it stands after the DESC line, so a caller must end its lines with a
// newline, as in "TYPE=T1\nMFR=M1\n".
std::string index_props(const char* cat, const char* desc, const char* extra = "") {
    return std::string("*INDEX\nCAT=") + cat + "\nDESC=" + desc + "\n" + extra;
}

// A std::string cannot be made from a null pointer, so an absent field becomes "(none)". That also
// keeps it apart from a field that is present but empty.
std::string text_of(const char* field) {
    return field ? field : "(none)";
}

// The index file as its format gives it, from the entries' own stamps and texts.
std::string expected_index(const LIBRARY& lib) {
    // The header text is padded with zeros to 32 bytes, the version 101 follows at byte 32, the
    // record count at 36 and the records from 40 on. AnInvalidIndexFileIsRebuilt edits files at
    // these positions, so a change of the layout must be carried over there.
    std::string out("PACKAGE LIBRARY INDEX");
    out.resize(32, '\0');
    auto put = [&](int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    put(101);
    put(lib.directory().count());
    for (int32_t i = 0; i < lib.directory().count(); ++i) {
        const LIBENTRY* e = lib.directory()[i];
        put(e->time_stamp);
        // A null text still takes its one NUL byte, so a record has five NULs and at least 4 + 5 =
        // 9 bytes. The reader can tell the texts apart by their order alone.
        for (const char* t : {e->cat, e->type, e->subcat, e->mfr, e->desc})
            out += std::string(t ? t : "") + '\0';
    }
    put(0x12345678);
    return out;
}

// A library in its own folder with three classified parts and one without an index section.
std::string indexed_library(const std::string& folder) {
    const std::string dir = scratch_subdir(folder);
    const std::string path = dir + "/parts.lib";
    LIBRARY lib;
    write_new_library(path, package_type, 0, 10);
    // The 1 turns the index on, so the adds below also bring parts.IDX up to date. The handle is
    // destroyed on return, before a caller opens the path again.
    lib.open(path.c_str(), package_type, 1, 0);
    lib.add("A1", make_block("a", index_props("Alpha", "first", "TYPE=T1\nMFR=M1\n")).data());
    lib.add("B1", make_block("b", index_props("Beta", "second")).data());
    lib.add("C1", make_block("c", index_props("Gamma", "third")).data());
    lib.add("PLAIN", make_block("p").data());
    return path;
}

// A map makes the comparison independent of the order of the directory, which a rename can change.
std::map<std::string, std::string> cats_of(const LIBRARY& lib) {
    std::map<std::string, std::string> cats;
    for (int32_t i = 0; i < lib.directory().count(); ++i)
        cats[lib.directory()[i]->name] = text_of(lib.directory()[i]->cat);
    return cats;
}
} // namespace

// The library is opened without the index and holds no parts; take_index works on an entry that is
// not in its directory. What the library does lend is its file name: fields.lib gives the
// subcategory "fields" to a part without a usable category.
TEST(LibraryIndex, FieldsComeFromTheIndexSectionOfTheBlock) {
    const std::string path = new_library("fields.lib", 0, 4);
    LIBRARY lib;
    lib.open(path.c_str(), package_type, 0, 0);
    auto cut_text = [] {
        LIBRARY::BLOCK b = make_block("x", index_props("Open", "no end"));
        b.pop_back(); // the text runs to the end of the block without a NUL
        // The stored length has to follow the removed byte, or the block would claim more than it
        // holds. Setting the lowest byte is enough: the block now has 37 bytes, so the other three
        // length bytes are 0.
        b[0] = static_cast<uint8_t>(b.size());
        return b;
    };
    // Bytes 4 to 7 of a block hold the offset of its property text. make_block sets 9 here, for 8
    // header bytes and the body "x"; the rows put in values that lie outside the block.
    auto at_offset = [](int32_t at) {
        LIBRARY::BLOCK b = make_block("x", index_props("Moved", "d"));
        std::memcpy(b.data() + 4, &at, 4);
        return b;
    };
    // A null in a row means that the field must be absent. Trailing blanks are dropped, and a
    // value of blanks alone counts as absent. The category decides over the whole section: when
    // CAT is blank, even the description "d" is not taken.
    struct {
        const char* what;
        LIBRARY::BLOCK block;
        const char *cat, *type, *subcat, *mfr, *desc;
    } cases[] = {
        {"all five",
         make_block("x", index_props("Resistor ", "Thick film  ", "TYPE=SMD\nSUBCAT=0805\nMFR=Acme\n")),
         "Resistor", "SMD", "0805", "Acme", "Thick film"},
        {"blank type", make_block("x", index_props("R", "d", "TYPE=  \n")), "R", nullptr, nullptr, nullptr,
         "d"},
        {"no index section", make_block("x", "*OTHER\nCAT=x\n"), nullptr, nullptr, "fields", nullptr,
         nullptr},
        {"blank category", make_block("x", index_props("  ", "d")), nullptr, nullptr, "fields", nullptr,
         nullptr},
        {"no property text", make_block("x"), nullptr, nullptr, "fields", nullptr, nullptr},
        {"text without its NUL", cut_text(), "Open", nullptr, nullptr, nullptr, "no end"},
        {"offset beyond the block", at_offset(4000), nullptr, nullptr, "fields", nullptr, nullptr},
        {"negative offset", at_offset(-5), nullptr, nullptr, "fields", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // A new entry for each row, so that texts set by the row before cannot make a check pass.
        LIBENTRY entry("P", 0, 0, 0);
        lib.take_index(&entry, c.block);
        EXPECT_EQ(text_of(entry.cat), text_of(c.cat)) << c.what;
        EXPECT_EQ(text_of(entry.type), text_of(c.type)) << c.what;
        EXPECT_EQ(text_of(entry.subcat), text_of(c.subcat)) << c.what;
        EXPECT_EQ(text_of(entry.mfr), text_of(c.mfr)) << c.what;
        EXPECT_EQ(text_of(entry.desc), text_of(c.desc)) << c.what;
    }
}

TEST(LibraryIndex, IndexFileIsWrittenWithTheDirectoryAndUsedOnOpening) {
    const std::string path = indexed_library("written");
    // The last three characters, "lib", give way to "IDX", so parts.lib leads to parts.IDX.
    const std::string idx = path.substr(0, path.size() - 3) + "IDX";
    LIBRARY lib;
    // The log puts itself in place of the hooks when it is built, so it must stand before the open
    // whose status lines it is to collect.
    SPLASHLOG splash;
    ASSERT_EQ(lib.open(path.c_str(), package_type, 1, 0), 1);
    EXPECT_EQ(splash.count_starting("Indexing library"), 0); // the index file was valid
    EXPECT_EQ(read_file(idx), expected_index(lib));
    EXPECT_EQ(cats_of(lib), (std::map<std::string, std::string>{
                                {"A1", "Alpha"}, {"B1", "Beta"}, {"C1", "Gamma"}, {"PLAIN", "(none)"}}));
    EXPECT_STREQ(lib.find("A1")->mfr, "M1");
    EXPECT_STREQ(lib.find("PLAIN")->subcat, "parts");
}

TEST(LibraryIndex, AnInvalidIndexFileIsRebuilt) {
    const std::string path = indexed_library("invalid");
    const std::string idx = path.substr(0, path.size() - 3) + "IDX";
    const std::string good = read_file(idx);
    // Changes one 32-bit field in a copy, so the damaged files stay independent of each other.
    auto with32 = [&](size_t at, int32_t v) {
        std::string f = good;
        put32(f, at, v);
        return f;
    };
    // The smallest possible file has 32 + 4 + 4 + 4 = 44 bytes, so 43 is one too few. "cut short"
    // takes out the five bytes ahead of the terminator: the last record loses its closing NULs
    // while header, count and terminator still look right. The last row keeps the 40 header bytes
    // and the first stamp, then offers 200 bytes without a NUL in which a text could end.
    struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"missing", ""},
        {"too short", good.substr(0, 43)},
        {"cut short", good.substr(0, good.size() - 9) + good.substr(good.size() - 4)},
        {"other header", "SYMBOL" + good.substr(6)},
        {"other version", with32(32, 100)},
        {"one record fewer", with32(36, 3)},
        {"one record more", with32(36, 5)},
        {"no terminator", with32(good.size() - 4, 0)},
        {"texts run past the end", good.substr(0, 44) + std::string(200, 'x') + good.substr(good.size() - 4)},
    };
    for (const auto& c : cases) {
        // An empty string stands for no file at all, not for a file of length 0.
        if (c.file.empty())
            std::filesystem::remove(idx);
        else
            write_file(idx, c.file);
        SPLASHLOG splash;
        LIBRARY lib;
        ASSERT_EQ(lib.open(path.c_str(), package_type, 1, 0), 1) << c.what;
        // Four parts are read, with one line ahead of each: 0/4, 1/4, 2/4 and 3/4. A count of 0
        // would mean that the damaged file had been accepted.
        EXPECT_EQ(splash.count_starting("Indexing library 'parts.lib' ("), 4) << c.what; // 0, 25, 50, 75 %
        EXPECT_EQ(cats_of(lib).at("C1"), "Gamma") << c.what;
        // The rebuilt file can equal the first one byte for byte because the stamps come from the
        // library's directory, which indexing leaves alone.
        EXPECT_EQ(read_file(idx), good) << c.what; // written again
    }
}

TEST(LibraryIndex, RecordsWithOtherStampsAreReadFromTheLibraryInMemoryOnly) {
    const std::string path = indexed_library("stamps");
    const std::string idx = path.substr(0, path.size() - 3) + "IDX";
    std::string file;
    {
        LIBRARY lib;
        lib.open(path.c_str(), package_type, 1, 0);
        // Records kept by stamp show the index file's texts; a changed stamp makes the part be read.
        LIBENTRY* a = lib.find("A1");
        LIBENTRY* b = lib.find("B1");
        // The blocks keep their own texts, so a category shows where it was read: "FromIndex" and
        // "Stale" stand in the index file, "Alpha" and "Beta" in the blocks.
        LIBENTRY::set_text(a->cat, "FromIndex");
        LIBENTRY::set_text(b->cat, "Stale");
        // The record of B1 will carry a stamp one higher than the directory in the library file.
        // If both had the same stamp, "Stale" would be believed on the next opening.
        b->time_stamp += 1;
        lib.write_index();
        file = read_file(idx);
    }
    LIBRARY lib;
    SPLASHLOG splash;
    lib.open(path.c_str(), package_type, 1, 0);
    EXPECT_EQ(cats_of(lib).at("A1"), "FromIndex");
    EXPECT_EQ(cats_of(lib).at("B1"), "Beta");
    // Reading one part again is not a rebuild, so no progress is shown.
    EXPECT_EQ(splash.count_starting("Indexing"), 0);
    EXPECT_EQ(read_file(idx), file); // not rewritten by a directory read
}

TEST(LibraryIndex, RenamedPartsKeepTheirOwnTexts) {
    // Parts added within one second share a stamp; after a rename the records must still
    // belong to the parts they were taken from.
    const std::string path = indexed_library("renamed");
    {
        LIBRARY lib;
        lib.open(path.c_str(), package_type, 1, 0);
        // The block and its texts stay the same, but D1 may stand at another place in the
        // directory than A1 did. Records matched by place and stamp alone could then hand one part
        // the texts of another.
        ASSERT_EQ(lib.rename("A1", "D1"), 1);
    }
    {
        LIBRARY fresh;
        fresh.open(path.c_str(), package_type, 1, 0);
        EXPECT_EQ(cats_of(fresh),
                  (std::map<std::string, std::string>{
                      {"B1", "Beta"}, {"C1", "Gamma"}, {"D1", "Alpha"}, {"PLAIN", "(none)"}}));
    }
    // A change made without the index leaves no stale index file behind.
    {
        LIBRARY plain;
        plain.open(path.c_str(), package_type, 0, 0);
        ASSERT_EQ(plain.rename("B1", "E1"), 1);
    }
    // The index is on again here, so E1 must show "Beta" although the last change was made by a
    // handle that kept no index.
    LIBRARY fresh;
    fresh.open(path.c_str(), package_type, 1, 0);
    EXPECT_EQ(cats_of(fresh), (std::map<std::string, std::string>{
                                  {"C1", "Gamma"}, {"D1", "Alpha"}, {"E1", "Beta"}, {"PLAIN", "(none)"}}));
}

TEST(LibraryIndex, AnIndexFileOfOtherCaseIsTheOneUsed) {
    const std::string dir = scratch_subdir("case");
    const std::string path = dir + "/lower.lib";
    LIBRARY lib;
    write_new_library(path, package_type, 0, 4);
    // The file must be there before the library is opened, and its content is no valid index, so
    // it has to be replaced while its name is kept.
    write_file(dir + "/lower.idx", "stale");
    lib.open(path.c_str(), package_type, 1, 0);
    lib.add("P", make_block("p", index_props("Cat", "d")).data());
    // Where file names differ by case, a second index file could appear beside the first, and one
    // of them would go out of date.
    EXPECT_FALSE(std::filesystem::exists(dir + "/lower.IDX"));
    EXPECT_EQ(read_file(dir + "/lower.idx"), expected_index(lib));
}

namespace {
// Entries with index texts set directly, for the searches.
struct SEARCHLIB {
    // Absent fields are left null, which the searches must treat like empty text. "[PINOUT]" and
    // "$MKR" carry texts that fit the keywords "4700" and "cap", to show that parts with such
    // names are left out of the results.
    SEARCHLIB() {
        struct {
            const char *name, *cat, *type, *subcat, *mfr, *desc;
        } parts[] = {
            {"RES1", "Resistor", nullptr, nullptr, nullptr, "4700.001 ohm"},
            {"RES2", "Resistor", nullptr, nullptr, nullptr, "4701 ohm"},
            {"C1", "Capacitor", nullptr, nullptr, nullptr, "CAP 100n"},
            {"C2", "Capacitor", nullptr, nullptr, nullptr, "capacitor ceramic"},
            {"DIL14", "IC", "THT", "DIP", nullptr, nullptr},
            {"SO14.W", "IC", "SMD, Reflow", nullptr, "Acme, Beta", nullptr},
            {"[PINOUT]", "Script", nullptr, nullptr, nullptr, "4700 cap"},
            {"$MKR", "Marker", nullptr, nullptr, nullptr, "cap"},
        };
        for (const auto& p : parts) {
            auto* e = new LIBENTRY(p.name, 100, 0, 0);
            LIBENTRY::set_text(e->cat, p.cat);
            LIBENTRY::set_text(e->type, p.type);
            LIBENTRY::set_text(e->subcat, p.subcat);
            LIBENTRY::set_text(e->mfr, p.mfr);
            LIBENTRY::set_text(e->desc, p.desc);
            lib.directory().insert(e->name, e);
        }
    }
    std::set<std::string> marked() const {
        std::set<std::string> names;
        for (int32_t i = 0; i < lib.directory().count(); ++i)
            if (lib.directory()[i]->match) names.insert(lib.directory()[i]->name);
        return names;
    }
    LIBRARY lib;
};

std::set<std::string> items(const STRINGLIST& list) {
    std::set<std::string> s;
    for (int32_t i = 0; i < list.count(); ++i)
        s.insert(list[i]);
    return s;
}
} // namespace

// The rows share one library, so a search has to clear the marks of the search before it. Several
// keywords must all fit: "res" fits both resistors, "4701" only RES2, so one part remains.
TEST(LibraryIndex, KeywordSearch) {
    SEARCHLIB s;
    struct {
        std::vector<const char*> keywords;
        int whole;
        const char *cat, *type, *mfr;
        std::set<std::string> expected;
    } cases[] = {
        {{"4700"}, 0, nullptr, nullptr, nullptr, {"RES1"}}, // 4700.001 is within 4700 / 10^6, 4701 is not
        {{"4k7"}, 0, nullptr, nullptr, nullptr, {"RES1"}},
        {{"cap"}, 1, nullptr, nullptr, nullptr, {"C1"}}, // whole words: not "capacitor"
        {{"cap"}, 0, nullptr, nullptr, nullptr, {"C1", "C2"}},
        {{"14"}, 0, nullptr, nullptr, nullptr, {"DIL14", "SO14.W"}}, // the digits of the name
        {{"1"}, 1, nullptr, nullptr, nullptr, {"RES1", "C1"}},
        {{"1"}, 0, nullptr, nullptr, nullptr, {"RES1", "RES2", "C1", "DIL14", "SO14.W"}}, // RES2: in "4701"
        {{"1?"}, 1, nullptr, nullptr, nullptr, {"DIL14", "SO14.W"}}, // wildcards over the digits
        {{"dil*"}, 1, nullptr, nullptr, nullptr, {"DIL14"}},
        {{"res", "4701"}, 0, nullptr, nullptr, nullptr, {"RES2"}},
        {{"ceramic"}, 1, "Capacitor", nullptr, nullptr, {"C2"}},
        {{}, 0, "IC", nullptr, nullptr, {"DIL14", "SO14.W"}},
        {{}, 0, "ic", nullptr, nullptr, {}},             // filters compare exactly
        {{}, 0, nullptr, "Reflow", nullptr, {"SO14.W"}}, // items without their blanks
        {{}, 0, nullptr, nullptr, "Beta", {"SO14.W"}},
        {{}, 0, "Resistor", "", nullptr, {"RES1", "RES2"}}, // an absent field is the empty text
        {{}, 0, nullptr, nullptr, nullptr, {"RES1", "RES2", "C1", "C2", "DIL14", "SO14.W"}},
    };
    for (const auto& c : cases) {
        std::vector<KEYWORD> k(c.keywords.size());
        for (size_t i = 0; i < k.size(); ++i)
            std::strcpy(k[i], c.keywords[i]);
        // A null filter lets any value pass, while "" asks for an absent field. Without keywords
        // the count is 0 and the filters alone choose.
        const int n = s.lib.keyword_search(k.data(), static_cast<int>(k.size()), c.cat, c.type, nullptr,
                                           c.mfr, c.whole);
        const std::string label = c.keywords.empty() ? "(filters)" : c.keywords[0];
        EXPECT_EQ(s.marked(), c.expected) << label;
        EXPECT_EQ(n, static_cast<int>(c.expected.size())) << label;
    }
}

TEST(LibraryIndex, CollectIndexValues) {
    SEARCHLIB s;
    STRINGLIST cats, types, subcats, mfrs, suffixes;
    // The result has a bit for a requested list whose field is absent in some part looked at: 2
    // for the type, 4 for the subcategory, 8 for the maker. Names without a suffix add no bit.
    EXPECT_EQ(s.lib.collect_index_values(nullptr, nullptr, &cats, &types, &subcats, &mfrs, &suffixes, 0),
              2 | 4 | 8);
    EXPECT_EQ(items(cats), (std::set<std::string>{"Capacitor", "IC", "Resistor"}));
    EXPECT_EQ(items(types), (std::set<std::string>{"Reflow", "SMD", "THT"}));
    EXPECT_EQ(items(mfrs), (std::set<std::string>{"Acme", "Beta"}));
    EXPECT_EQ(items(suffixes), (std::set<std::string>{"W"}));

    STRINGLIST ic_types;
    // Unlike the filters of keyword_search, this category is compared without regard to case. Both
    // IC parts have a type, so the result is 0, and "SMD, Reflow" is split into two items.
    EXPECT_EQ(s.lib.collect_index_values("ic", nullptr, nullptr, &ic_types, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(items(ic_types), (std::set<std::string>{"Reflow", "SMD", "THT"}));

    KEYWORD k = "cap";
    s.lib.keyword_search(&k, 1, nullptr, nullptr, nullptr, nullptr, 0);
    STRINGLIST matched;
    // The final 1 limits the collection to the parts marked by the search above, C1 and C2.
    // Neither has a subcategory, which gives 4; their missing types do not count because no list
    // of types was asked for.
    EXPECT_EQ(s.lib.collect_index_values(nullptr, nullptr, &matched, nullptr, &subcats, nullptr, nullptr, 1),
              4);
    EXPECT_EQ(items(matched), (std::set<std::string>{"Capacitor"}));
}

TEST(LibraryIndex, SplitKeywords) {
    const std::string long_word(60, 'k');
    // A quoted phrase stays one keyword, an empty one is dropped, and a missing closing quote ends
    // with the text. Without given separators "_" belongs to a word but "-" does not. New keywords
    // go in behind the first start slots, and a long one is cut to 49 characters, which leaves
    // room for its NUL.
    struct {
        const char* text;
        const char* separators;
        int start, max;
        std::vector<std::string> expected;
    } cases[] = {
        {"0805 \"low esr\"", nullptr, 0, 50, {"0805", "low esr"}},
        {"  a_b, c-d ", nullptr, 0, 50, {"a_b", "c", "d"}},
        {"a-b c", " ", 0, 50, {"a-b", "c"}},
        {"\"\"x \"open", nullptr, 0, 50, {"x", "open"}},
        {"one two three", nullptr, 0, 2, {"one", "two"}},
        {"two three", nullptr, 1, 50, {"", "two", "three"}},
        {long_word.c_str(), nullptr, 0, 50, {std::string(49, 'k')}},
    };
    for (const auto& c : cases) {
        // The slots are zeroed so that slot 0 reads as "" in the row that starts at 1.
        KEYWORD slots[50] = {};
        int count = c.start;
        split_keywords(c.text, slots, count, c.max, c.separators);
        std::vector<std::string> got(slots, slots + count);
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(LibraryIndex, FindListItem) {
    const char* list = "A,BB,,C";
    // The comparisons are of pointers, so the place in the list counts and not just the text.
    // Items must fit whole: "B" is not found inside "BB".
    EXPECT_EQ(find_list_item("BB", list, ','), list + 2);
    EXPECT_EQ(find_list_item("B", list, ','), nullptr);
    // The empty item lies between the commas at 4 and 5, so it starts at 5, on the second comma.
    EXPECT_EQ(find_list_item("", list, ','), list + 5);
    EXPECT_EQ(find_list_item("C", list, ','), list + 6);
    EXPECT_EQ(find_list_item("A,BB", list, ','), nullptr);
}
