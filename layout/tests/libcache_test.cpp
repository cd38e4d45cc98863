/*
 * Exercises a cache of library parts: loading by name, reloading, previewing, numbering names that
 * clash, clearing, and the section it writes to a layout file. The items carry a text body, so
 * comparing bodies tells which of several parts of one name a call returned. Tests that load from
 * disk build a library first, through PARTS or byte by byte; the others add items straight to a
 * cache that has no set behind it. The expected name lists also pin the cache order, fixed items
 * first and the rest sorted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/memstream.h"
#include "core/stringlist.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "layout/tests/libfixture.h"
#include "layout/tests/testitem.h"

namespace {
// The cast holds because the caches here are filled with TESTITEMs alone. A missing item reads as
// "(none)", so a failed lookup shows up as a mismatch, not a crash.
std::string body(const LIBITEM* item) {
    return item ? static_cast<const TESTITEM*>(item)->body : "(none)";
}

std::vector<std::string> names_of(const LIBCACHE& cache) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < cache.count(); ++i)
        names.emplace_back(cache.at(i)->name());
    return names;
}

// One library "parts.lib" in a folder of its own, opened in a set.
struct PARTS {
    // The library is closed before the scan, so the set meets a finished file. The folder holds
    // nothing else, which makes it library 0 of the set.
    explicit PARTS(const std::string& folder) : path(scratch_subdir(folder) + "/parts.lib"), set(20, 0) {
        LIBRARY lib;
        write_new_library(path, package_type, 0, 10);
        lib.open(path.c_str(), package_type, 0, 0);
        lib.add("DIL14", TESTITEM::block_of("dil").data());
        lib.add("SO8", TESTITEM::block_of("so").data());
        lib.close();
        set.scan(std::filesystem::path(path).parent_path().c_str(), package_type);
    }
    LIBRARY& library() { return set.search(0)->library; }
    std::string path;
    LIBSET set;
};
} // namespace

TEST(LibraryCache, GetLoadsOnceFromTheSet) {
    PARTS parts("cacheget");
    LIBCACHE cache(50, TESTITEM::create, &parts.set);
    LIBITEM* dil = cache.get("DIL14", nullptr, 0);
    ASSERT_NE(dil, nullptr);
    EXPECT_EQ(body(dil), "dil");
    EXPECT_EQ(dil->time_stamp(), parts.library().find("DIL14")->time_stamp);
    // The same pointer shows that the second call found the cached item and did not load another.
    EXPECT_EQ(cache.get("DIL14", nullptr, 0), dil);
    EXPECT_EQ(cache.get("SO8", &parts.library(), 0)->name(), std::string("SO8"));
    EXPECT_EQ(cache.get("NONE", nullptr, 0), nullptr);
    EXPECT_EQ(names_of(cache), (std::vector<std::string>{"DIL14", "SO8"}));

    // An alternate name finds its item too, ignoring case; the last such item wins.
    cache.at(0)->set_alternate("ALIAS");
    cache.at(1)->set_alternate("alias");
    EXPECT_EQ(cache.index_of("Alias"), 1);
    EXPECT_EQ(cache.index_of("DIL14"), 0);
}

TEST(LibraryCache, BadBlocksAreNotLoaded) {
    PARTS parts("cachebad");
    LIBRARY& lib = parts.library();
    const int32_t at = lib.offset_of("SO8");
    std::string file = read_file(parts.path);
    // Body text starts 12 bytes into a block, so byte 13 is the second letter of "so" and turns
    // into "n". The lengths stay valid; only the checksum gives the change away.
    file[static_cast<size_t>(at) + 13] ^= 1; // checksum fails
    // The other part claims more body than its block holds; its checksum is off, so only
    // the part's own reader can tell.
    put32(file, static_cast<size_t>(lib.offset_of("DIL14")) + 8, 5000);
    // The directory starts at byte 32, and a zero at offset 28 of its first entry turns DIL14's
    // check off. That block is 12 + 3 = 15 bytes long, far short of the 5000 claimed.
    put16(file, 32 + 28, 0);
    write_file(parts.path, file);
    // The file was rewritten behind the open library, so the library has to catch up before the
    // cache asks it for parts.
    lib.refresh();
    LIBCACHE cache(50, TESTITEM::create, &parts.set);
    EXPECT_EQ(cache.get("SO8", nullptr, 0), nullptr);
    EXPECT_EQ(cache.get("DIL14", nullptr, 0), nullptr);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.preview("DIL14", &lib, nullptr), 0);
}

TEST(LibraryCache, AReloadNeverFreesAnItemStillInUse) {
    PARTS parts("cachereload");
    LIBCACHE cache(50, TESTITEM::create, &parts.set);
    LIBITEM* first = cache.get("DIL14", nullptr, 0);
    parts.library().replace(parts.library().offset_of("DIL14"), TESTITEM::block_of("dil v2").data());

    LIBITEM* old = nullptr;
    // The 1 asks for a reload even though the part is cached. Because old is passed, the replaced
    // item is handed out and the caller must delete it once nothing points at it.
    LIBITEM* second = cache.get("DIL14", nullptr, 1, &old);
    EXPECT_EQ(old, first);
    EXPECT_NE(second, first);
    EXPECT_EQ(body(second), "dil v2");
    EXPECT_EQ(body(first), "dil"); // still whole: its users are moved over by the caller
    delete old;

    // Without a taker the cache keeps the old item alive itself.
    LIBITEM* third = cache.get("DIL14", nullptr, 1);
    // The reload above replaced second, yet it must stay readable: objects may still point at it.
    // The count of 1 below shows that it is no longer listed.
    EXPECT_EQ(body(second), "dil v2");
    EXPECT_EQ(cache.at(cache.index_of("DIL14")), third);
    EXPECT_EQ(cache.count(), 1);
}

TEST(LibraryCache, NarrowBlocksOfOldLibraries) {
    // A version-250 library with one part whose block has 16-bit lengths.
    std::string file(32 + 32, '\0');
    put_bytes(file, 0, package_type, 16);
    put16(file, 16, 250);
    put16(file, 20, 1);
    put16(file, 24, 1);
    put_bytes(file, 32, "OLD", 3);
    // The header and the single directory entry take 32 bytes each, so the block appended below
    // starts at 64.
    put32(file, 32 + 20, 64);
    TESTITEM narrow("", "old body");
    MEMSTREAM stream;
    // The flag must be set before the write, since it decides that the block gets the 16-bit
    // lengths expected in a library this old.
    stream.set_flags(LIBITEM::NARROW_BLOCKS);
    narrow.write(stream);
    file.append(reinterpret_cast<const char*>(stream.data()), static_cast<size_t>(stream.size()));
    const std::string path = scratch_subdir("cachenarrow") + "/old.lib";
    write_file(path, file);
    LIBRARY lib;
    ASSERT_EQ(lib.open(path.c_str(), package_type, 0, 0), 1);
    // With no set to search, the library has to be passed to the get call itself.
    LIBCACHE cache(50, TESTITEM::create, nullptr);
    EXPECT_EQ(body(cache.get("OLD", &lib, 0)), "old body");
}

TEST(LibraryCache, PreviewDrawsATemporaryItem) {
    PARTS parts("cachepreview");
    LIBCACHE cache(50, TESTITEM::create, &parts.set);
    // The counter is static and outlives a single test, so it is reset before counting.
    TESTITEM::draws = 0;
    EXPECT_EQ(cache.preview("SO8", &parts.library(), nullptr), 1);
    EXPECT_EQ(TESTITEM::draws, 1);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.preview("NONE", &parts.library(), nullptr), 0);
    EXPECT_EQ(TESTITEM::draws, 1);
}

TEST(LibraryCache, AddUniqueNumbersDifferentPartsOfOneName) {
    LIBCACHE cache(50, TESTITEM::create, nullptr);
    cache.add(new TESTITEM("R1", "first"));
    LIBITEM* second = cache.add_unique(new TESTITEM("R1", "second"));
    // The clash renames both parts: the cached "R1" becomes "R1#1" and the newcomer "R1#2", with
    // "R1" kept as its alternate name.
    EXPECT_EQ(names_of(cache), (std::vector<std::string>{"R1#1", "R1#2"}));
    EXPECT_STREQ(second->alternate(), "R1");
    LIBITEM* third = cache.add_unique(new TESTITEM("R1", "third"));
    EXPECT_STREQ(third->name(), "R1#3");
    // An identical part is not added: the cached one answers to the name it came with.
    LIBITEM* same = cache.add_unique(new TESTITEM("R1#7", "second"));
    // Content decides here, not the number: the body "second" matches R1#2, so that item is
    // returned and its alternate changes from "R1" to "R1#7".
    EXPECT_EQ(same, second);
    EXPECT_STREQ(second->alternate(), "R1#7");
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(body(cache.add_unique(new TESTITEM("C5", "other"))), "other");
    EXPECT_EQ(cache.count(), 4);
}

// The cached part to be numbered takes the first free number: a part already called "#1"
// keeps its place in the cache.
TEST(LibraryCache, AddUniqueNeverNumbersOntoANameInUse) {
    LIBCACHE cache(50, TESTITEM::create, nullptr);
    cache.add(new TESTITEM("R1", "a"));
    cache.add(new TESTITEM("R1#1", "b"));
    cache.add(new TESTITEM("R1#x", "c"));
    EXPECT_EQ(body(cache.add_unique(new TESTITEM("R1", "d"))), "d");
    // "#x" is not a number, so that part is the one to be numbered: it moves to R1#2, the first
    // free number, and the newcomer takes R1#3.
    EXPECT_EQ(names_of(cache), (std::vector<std::string>{"R1", "R1#1", "R1#2", "R1#3"}));
    std::vector<std::string> bodies;
    for (int32_t i = 0; i < cache.count(); ++i)
        bodies.push_back(body(cache.at(i)));
    EXPECT_EQ(bodies, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(LibraryCache, AddUniqueKeepsNumberedNamesWithin19Characters) {
    LIBCACHE cache(50, TESTITEM::create, nullptr);
    const char* long_name = "ABCDEFGHIJKLMNOPQRS"; // 19 characters
    cache.add(new TESTITEM(long_name, "v0"));
    // The base is cut to 16 letters, which leaves room for "#" and two digits: 16 + 3 = 19.
    EXPECT_STREQ(cache.add_unique(new TESTITEM(long_name, "v1"))->name(), "ABCDEFGHIJKLMNOP#2");
    EXPECT_STREQ(cache.at(0)->name(), "ABCDEFGHIJKLMNOP#1");
    cache.add(new TESTITEM("ABCDEFGHIJKLMNOP#99", "v99"));
    LIBITEM* hundred = cache.add_unique(new TESTITEM(long_name, "v100"));
    // A newcomer counts on from the highest number in use, 99, although 3 is free. Three digits
    // need another place, so the base shrinks to 15 letters: 15 + 4 = 19.
    EXPECT_STREQ(hundred->name(), "ABCDEFGHIJKLMNO#100");
    // The cache now holds this base cut at 16 and at 15 letters; both must count as one family, or
    // 100 could be missed.
    EXPECT_STREQ(cache.add_unique(new TESTITEM(long_name, "v101"))->name(), "ABCDEFGHIJKLMNO#101");
    for (int32_t i = 0; i < cache.count(); ++i)
        EXPECT_LE(std::strlen(cache.at(i)->name()), 19u);
    EXPECT_EQ(cache.count(), 5);
}

TEST(LibraryCache, FixedItemsSurviveClearing) {
    LIBCACHE cache(50, TESTITEM::create, nullptr);
    cache.add_fixed(new TESTITEM("$MKRORIGIN"));
    cache.add_fixed(new TESTITEM("$MKRMISSING"));
    for (const char* n : {"C1", "B1", "A1"})
        cache.add(new TESTITEM(n));
    // Fixed items keep the order in which they were added, while the others went in as C1, B1, A1
    // and come out sorted.
    EXPECT_EQ(names_of(cache), (std::vector<std::string>{"$MKRORIGIN", "$MKRMISSING", "A1", "B1", "C1"}));
    TESTITEM twin("B1");
    // A refused item stays with the caller, which is why a local object can be offered here.
    EXPECT_EQ(cache.add(&twin), -1); // would be a second B1: not taken
    STRINGLIST used;
    used.add("B1");
    cache.remove_unused(used);
    EXPECT_EQ(names_of(cache), (std::vector<std::string>{"$MKRORIGIN", "$MKRMISSING", "B1"}));
    cache.clear();
    EXPECT_EQ(names_of(cache), (std::vector<std::string>{"$MKRORIGIN", "$MKRMISSING"}));
}

TEST(LibraryCache, IsListed) {
    struct {
        const char* name;
        // A leading "$" does not hide a part by itself: $DRILL01 is listed, $MKRVALUE is not.
        int listed;
    } cases[] = {{"DIL14", 1}, {"$MKRVALUE", 0}, {"$DRILL01", 1}, {"[PINOUT]", 0}, {"", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(TESTITEM(c.name).is_listed(), c.listed) << c.name;
}

TEST(LibraryCache, LayoutFileSectionRoundTrip) {
    LIBCACHE cache(50, TESTITEM::create, nullptr);
    auto* a = new TESTITEM("A1", "alpha");
    a->set_time_stamp(0x01020304);
    cache.add(a);
    auto* b = new TESTITEM("B2", "be");
    b->set_time_stamp(7);
    cache.add(b);
    MEMSTREAM out;
    ASSERT_EQ(cache.write(out), 1);
    const std::string bytes(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(out.size()));
    // The length byte stands in a literal of its own because a hex escape swallows the hex digits
    // after it, such as the "A1" of the name. Pieces with zero bytes get explicit lengths, or they
    // would end at the first zero. Each block is 12 bytes plus its body: 17 for "alpha", 14 for
    // "be".
    const std::string expected =
        std::string("\xFE\xFF", 2) +
        "\x02"
        "A1" +
        std::string("\x04\x03\x02\x01", 4) +
        std::string(reinterpret_cast<const char*>(TESTITEM::block_of("alpha").data()), 17) +
        "\x02"
        "B2" +
        std::string("\x07\0\0\0", 4) +
        std::string(reinterpret_cast<const char*>(TESTITEM::block_of("be").data()), 14) +
        std::string(1, '\0');
    EXPECT_EQ(bytes, expected);

    LIBCACHE back(50, TESTITEM::create, nullptr);
    back.add(new TESTITEM("B2", "kept"));
    // The write left the stream at its end, so reading has to start over.
    out.rewind();
    EXPECT_EQ(back.read(out), 1);
    EXPECT_EQ(names_of(back), (std::vector<std::string>{"A1", "B2"}));
    EXPECT_EQ(body(back.at(0)), "alpha");
    EXPECT_EQ(back.at(0)->time_stamp(), 0x01020304);
    EXPECT_EQ(body(back.at(1)), "kept"); // an item of a name already there is dropped

    // Older files: a positive count, no stamps and no terminator.
    const std::string counted =
        std::string("\x01\x00", 2) +
        "\x02"
        "C3" +
        std::string(reinterpret_cast<const char*>(TESTITEM::block_of("c").data()), 13);
    MEMSTREAM old;
    old.from_buffer(const_cast<char*>(counted.data()), static_cast<int32_t>(counted.size()));
    LIBCACHE from_old(50, TESTITEM::create, nullptr);
    EXPECT_EQ(from_old.read(old), 1);
    EXPECT_EQ(body(from_old.at(from_old.index_of("C3"))), "c");

    // The cuts fall inside the leading word, right after A1's name, inside A1's block (bytes 9 to
    // 25) and just before the final zero. The last loses no item, yet the read must still report
    // failure.
    for (size_t cut : {size_t{1}, size_t{5}, size_t{20}, bytes.size() - 1}) {
        MEMSTREAM partial;
        partial.from_buffer(const_cast<char*>(bytes.data()), static_cast<int32_t>(cut));
        LIBCACHE c(50, TESTITEM::create, nullptr);
        EXPECT_EQ(c.read(partial), 0) << cut;
    }
    // A record whose block holds a damaged part is passed over; the rest are read.
    std::string damaged = bytes;
    // Two bytes of leading word, three of name, four of stamp and eight into the block give byte
    // 17. The block's own length is untouched, so the reader can step over A1 to B2.
    put32(damaged, 2 + 3 + 4 + 8, 999); // A1's body length
    MEMSTREAM in;
    in.from_buffer(damaged.data(), static_cast<int32_t>(damaged.size()));
    LIBCACHE d(50, TESTITEM::create, nullptr);
    // A result of 0 does not mean that nothing was loaded: B2 is in the cache all the same.
    EXPECT_EQ(d.read(in), 0);
    EXPECT_EQ(names_of(d), (std::vector<std::string>{"B2"}));
}
