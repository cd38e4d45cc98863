/*
 * Checks what library files contain after changes and how damaged, full, held or read-only files
 * are met. Many tests make a file with new_library, change it through one LIBRARY and then look at
 * the bytes with read_file or at the contents through a second LIBRARY, which has no earlier state
 * in memory to hide a change that was not written. Damage is done by editing bytes at positions
 * that follow from the number of prefix slots and entries given to new_library. A refusal shows up
 * either as a code caught by raised or as a plain 0 or empty block, and the tests fix which of the
 * two applies.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/stringlist.h"
#include "layout/tests/libfixture.h"
#include "platform/winbase.h"

namespace {
// Names come in directory order, so a comparison checks that order too.
std::vector<std::string> names_of(const LIBRARY& lib) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < lib.directory().count(); ++i)
        names.emplace_back(lib.directory()[i]->name);
    return names;
}

// Aliases are directory entries with the same block offset, so the offset is what identifies a
// part here.
std::vector<std::string> aliases(const LIBRARY& lib, int32_t offset) {
    STRINGLIST list;
    lib.names_at(offset, list);
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.count(); ++i)
        names.emplace_back(list[i]);
    return names;
}

// Lets a test write a name list in place as an argument; the temporary lives until the call has
// returned.
struct list_of : STRINGLIST {
    list_of(std::initializer_list<const char*> names) {
        for (const char* n : names)
            add(n);
    }
};

// An old-format library by hand: the given version, no prefixes, one part "OLD1" whose block
// has a 16-bit length (16-byte entries below version 200).
std::string old_library(int16_t version) {
    const bool small_entries = version < 200;
    // The block lies behind room for two entries: at 32 + 2 * 16 = 64 with small entries, at 32 +
    // 2 * 32 = 96 with large ones.
    const size_t esize = small_entries ? 16 : 32, dir = 32, data = dir + 2 * esize;
    std::string file(data, '\0');
    put_bytes(file, 0, package_type, 16);
    put16(file, 16, version);
    put16(file, 20, 2);
    put16(file, 24, 1);
    put_bytes(file, dir, "OLD1", 4);
    // The offset stands behind the name field, which has 12 bytes in a small entry and 20 in a
    // large one.
    put32(file, dir + (small_entries ? 12 : 20), static_cast<int32_t>(data));
    // The literal is split because "a" to "d" are hex digits and would otherwise be read as part
    // of the escape \x00. The length 6 is given because the text contains a NUL; it is also the
    // value in the block, which counts its own two length bytes.
    std::string block("\x06\x00"
                      "abcd",
                      6);
    return file + block;
}
} // namespace

TEST(LibraryFile, PrefixPartsAndAliasesGiveTheExpectedFile) {
    const std::string path = new_library("golden.lib", 1, 4);
    LIBRARY lib;
    ASSERT_EQ(lib.open(path.c_str(), package_type, 0, 0), 1);
    char slot[8] = "CONN-";
    lib.set_prefixes(slot, 1);
    const LIBRARY::BLOCK b1 = make_block("ABCD"), b2 = make_block("WXYZ0123");
    const int32_t before = static_cast<int32_t>(std::time(nullptr));
    // The first block follows the tables: 32 + 8 * 1 + 32 * 4 = 168. It has 8 + 4 = 12 bytes, so
    // the next one lands at 180.
    EXPECT_EQ(lib.add("CONN-SIL10", b1.data()), 168);
    const int32_t off2 = lib.add("DIL14", b2.data());
    EXPECT_EQ(off2, 180);
    EXPECT_EQ(lib.set_names(off2, list_of({"DIL14", "DIP14"})), 1);
    // The stamps hold the time of the run and are set to 0, so that the other bytes can be
    // compared with a stored file.
    EXPECT_EQ(without_stamps(read_file(path)), read_file(QUOR_TEST_DATA_DIR "/three_names.lib"));

    // A second handle has to find in the file what the first one wrote.
    LIBRARY other;
    ASSERT_EQ(other.open(path.c_str(), package_type, 0, 0), 1);
    EXPECT_EQ(other.read("SIL10"), b1);
    EXPECT_EQ(other.read("CONN-SIL10"), b1); // the prefix names the same entry
    EXPECT_EQ(other.read("DIP14"), b2);
    EXPECT_EQ(aliases(other, off2), (std::vector<std::string>{"DIL14", "DIP14"}));
    EXPECT_EQ(other.offset_of("SIL10"), 168);
    EXPECT_EQ(other.offset_of("NONE"), 0);
    EXPECT_TRUE(other.read("NONE").empty());
    // Stamps count seconds, so the value can only be held between the times taken before and after
    // the add.
    EXPECT_GE(other.find("SIL10")->time_stamp, before);
    EXPECT_LE(other.find("SIL10")->time_stamp, static_cast<int32_t>(std::time(nullptr)));
    EXPECT_TRUE(other.is_type(LIBRARY::PACKAGE));
    EXPECT_FALSE(other.is_type(LIBRARY::SYMBOL));
}

TEST(LibraryFile, NamesLoseTheirLongestPrefixAndAreCutTo19) {
    const std::string path = new_library("names.lib", 4, 20);
    LIBRARY lib;
    lib.open(path.c_str(), package_type, 0, 0);
    char slots[3][8] = {"CON", "CONN-", ""};
    lib.set_prefixes(slots[0], 3);
    const LIBRARY::BLOCK b = make_block("x");
    // The longest prefix wins: "CONN-SIL10" becomes "SIL10" and not "N-SIL10". The prefix goes
    // before the cut to 19 characters, so the last two names end up with the same key.
    struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"CONN-SIL10", "SIL10"},
        {"CONX1", "X1"},
        {"CONN-", "CONN-"}, // the prefix is the whole name: no prefix
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRS"},
        {"CONN-ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRS"},
    };
    for (const auto& c : cases) {
        lib.add(c.name, b.data());
        EXPECT_NE(lib.find(c.key), nullptr) << c.name;
        EXPECT_EQ(lib.find(c.name), lib.find(c.key)) << c.name;
    }
    EXPECT_EQ(lib.add("", b.data()), 0); // an empty name would be an unused entry
    // Five names were added, but the last two share a key, which leaves four entries. The empty
    // name added none.
    EXPECT_EQ(lib.directory().count(), 4);

    // Held open for a batch, names are taken whole.
    ASSERT_EQ(lib.hold_open(1), 1);
    lib.add("CONN-X2", b.data());
    EXPECT_NE(lib.find("CONN-X2"), nullptr);
    lib.hold_open(0);
    lib.refresh();
    // The directory is asked directly because lib.find takes prefixes off outside a batch and
    // would look for "X2".
    EXPECT_NE(lib.directory().find("CONN-X2"), nullptr);
}

TEST(LibraryFile, ChecksumGuardsEveryReadUnlessZero) {
    const std::string path = new_library("sum.lib", 0, 4);
    LIBRARY lib;
    lib.open(path.c_str(), package_type, 0, 0);
    const LIBRARY::BLOCK b = make_block("payload");
    const int32_t at = lib.add("P1", b.data());
    EXPECT_EQ(lib.find("P1")->checksum, LIBRARY::checksum(b.data(), b.size()));

    std::string file = read_file(path);
    // The body starts 8 bytes into the block, so this turns the "a" of "payload" into "A" and
    // leaves length and offset as they were.
    file[static_cast<size_t>(at) + 9] ^= 0x20; // one body byte changes
    write_file(path, file);
    EXPECT_TRUE(lib.read("P1").empty());

    // The first directory entry starts at byte 32, as there are no prefix slots, and its checksum
    // stands 28 bytes into it.
    put16(file, 32 + 28, 0); // a stored checksum of 0 is not checked
    write_file(path, file);
    // The handle still has the old checksum in memory; it must read the directory again to see the
    // 0.
    lib.refresh();
    LIBRARY::BLOCK damaged = lib.read("P1");
    ASSERT_EQ(damaged.size(), b.size());
    EXPECT_NE(damaged, b);
}

TEST(LibraryFile, BlockLengthsAndOffsetsFromTheFileAreChecked) {
    const std::string path = new_library("bounds.lib", 0, 2);
    LIBRARY lib;
    lib.open(path.c_str(), package_type, 0, 0);
    const int32_t at = lib.add("P1", make_block("abcdef").data());
    const std::string good = read_file(path);
    // The first three rows edit the length at the start of the block, the others the offset in the
    // directory entry, which stands 20 bytes into it. A length counts its own four bytes, so 3
    // cannot be right.
    struct {
        const char* what;
        size_t field;
        int32_t value;
    } cases[] = {
        {"length below its own field", static_cast<size_t>(at), 3},
        {"negative length", static_cast<size_t>(at), -20},
        {"length past the end of the file", static_cast<size_t>(at), 0x7FFFFFF0},
        {"offset past the end", 32 + 20, 1 << 30},
        {"offset inside the header", 32 + 20, 4},
        {"negative offset", 32 + 20, -8},
    };
    for (const auto& c : cases) {
        std::string file = good;
        put32(file, c.field, c.value);
        // With a checksum of 0 the checksum test is off, so the bounds checks alone must turn the
        // block away.
        put16(file, 32 + 28, 0); // no checksum to hide behind
        write_file(path, file);
        lib.refresh();
        EXPECT_TRUE(lib.read("P1").empty()) << c.what;
    }
}

TEST(LibraryFile, ReplacedBlocksStayWhenTheyFitAndMoveWithAllAliasesWhenNot) {
    const std::string path = new_library("replace.lib", 0, 8);
    LIBRARY lib;
    lib.open(path.c_str(), package_type, 0, 0);
    const int32_t a = lib.add("A", make_block("0123456789").data());
    lib.set_names(a, list_of({"A", "A2"}));
    const LIBRARY::BLOCK b = make_block("other");
    const int32_t boff = lib.add("B", b.data());

    const LIBRARY::BLOCK shorter = make_block("short");
    // 13 bytes fit into the 18 of the old block, so the part keeps its offset and A2 needs no new
    // one.
    EXPECT_EQ(lib.replace(a, shorter.data()), a);
    EXPECT_EQ(lib.read("A2"), shorter);

    const LIBRARY::BLOCK longer = make_block("a good deal longer than before");
    const int32_t moved = lib.replace(a, longer.data());
    // The new block has 38 bytes, and B follows directly behind the old place. It therefore goes
    // to the end of the file, where the size less the block's length gives its offset.
    EXPECT_EQ(moved, static_cast<int32_t>(read_file(path).size() - longer.size()));
    LIBRARY other;
    other.open(path.c_str(), package_type, 0, 0);
    EXPECT_EQ(other.read("A"), longer);
    EXPECT_EQ(other.read("A2"), longer);
    // Moving a part must update offset and checksum in the entries of both names, or A2 would lead
    // to the old block.
    EXPECT_EQ(other.find("A2")->checksum, LIBRARY::checksum(longer.data(), longer.size()));
    EXPECT_EQ(other.read("B"), b);
    EXPECT_EQ(other.offset_of("B"), boff);
    // No directory entry has this offset, so nothing is replaced and the result is 0.
    EXPECT_EQ(lib.replace(12345, longer.data()), 0); // no part there
}

TEST(LibraryFile, APartWhoseOffsetIsTheLargestIsReplacedAtTheEnd) {
    // A damaged directory may place a part at the very last offset there is: replacing it
    // writes the new block at the end of the file.
    const std::string path = new_library("far.lib", 0, 8);
    {
        LIBRARY lib;
        lib.open(path.c_str(), package_type, 0, 0);
        lib.add("A", make_block("0123456789").data());
    }
    std::string file = read_file(path);
    // From this offset no block length can be added in 32 bits: INT32_MAX + 1 already overflows. A
    // check of whether the new block fits must not depend on such a sum.
    put32(file, 32 + 20, INT32_MAX); // the first directory entry's offset
    write_file(path, file);
    LIBRARY lib;
    ASSERT_EQ(lib.open(path.c_str(), package_type, 0, 0), 1);
    ASSERT_EQ(lib.offset_of("A"), INT32_MAX);
    const LIBRARY::BLOCK block = make_block("new");
    int32_t at = 0;
    EXPECT_EQ(raised([&] { at = lib.replace(INT32_MAX, block.data()); }), 0);
    // The size was taken before the replacement, so the new block starts exactly where the file
    // used to end.
    EXPECT_EQ(at, static_cast<int32_t>(file.size()));
    EXPECT_EQ(lib.read("A"), block);
}

TEST(LibraryFile, RenameRefusesANameInUse) {
    const std::string path = new_library("rename.lib", 0, 8);
    LIBRARY lib;
    lib.open(path.c_str(), package_type, 0, 0);
    const LIBRARY::BLOCK x = make_block("x"), y = make_block("yy");
    lib.add("R10", x.data());
    lib.add("R2", y.data());

    // Refused renames return 0 and raise nothing. A part may take its own name, which counts as a
    // success and changes nothing.
    EXPECT_EQ(lib.rename("R10", "R2"), 0); // would drop R2's only entry
    EXPECT_EQ(lib.rename("NONE", "R3"), 0);
    EXPECT_EQ(lib.rename("R10", ""), 0);
    EXPECT_EQ(lib.rename("R10", "R10"), 1);
    EXPECT_EQ(lib.rename("R10", "R1"), 1);

    // The refused attempts must not have left a trace in the file, and both blocks must still be
    // under their own names.
    LIBRARY other;
    other.open(path.c_str(), package_type, 0, 0);
    EXPECT_EQ(names_of(other), (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(other.read("R1"), x);
    EXPECT_EQ(other.read("R2"), y);
}

TEST(LibraryFile, SetNamesIsAllOrNothing) {
    const std::string path = new_library("setnames.lib", 0, 4);
    LIBRARY lib;
    lib.open(path.c_str(), package_type, 0, 0);
    const int32_t p = lib.add("P", make_block("p").data());
    const int32_t q = lib.add("Q", make_block("q").data());
    // P, P1 and Q now take three of the four entries.
    lib.set_names(p, list_of({"P", "P1"}));

    // Three names for P would make five entries: refused before any name goes, in a batch too.
    EXPECT_EQ(raised([&] { lib.set_names(p, list_of({"P", "P1", "P2", "P3"})); }), LIBRARY::FULL);
    EXPECT_EQ(aliases(lib, p), (std::vector<std::string>{"P", "P1"}));
    lib.hold_open(1);
    // None of the old names is in this list. Were they dropped before the room was counted, P
    // would be left without a name, and the end of the batch would write that to the file.
    EXPECT_EQ(raised([&] { lib.set_names(p, list_of({"P7", "P8", "P9", "P10"})); }), LIBRARY::FULL);
    lib.hold_open(0);
    lib.refresh();
    EXPECT_EQ(aliases(lib, p), (std::vector<std::string>{"P", "P1"}));

    // One name that belongs to another block refuses the whole list, and the result is 0 instead
    // of a raised code.
    EXPECT_EQ(lib.set_names(p, list_of({"P", "Q"})), 0); // Q is another part's name
    EXPECT_EQ(aliases(lib, q), (std::vector<std::string>{"Q"}));
    EXPECT_EQ(lib.set_names(999, list_of({"Z"})), 0);

    // The list replaces the old names: P and P1 go, the empty one is skipped, and the long one is
    // cut to its first 19 characters.
    EXPECT_EQ(lib.set_names(p, list_of({"", "P0", "A_NAME_OF_MORE_THAN_19"})), 1);
    EXPECT_EQ(aliases(lib, p), (std::vector<std::string>{"A_NAME_OF_MORE_THAN", "P0"}));
    // The result counts the names removed with the part, here both aliases.
    EXPECT_EQ(lib.remove(p), 2);
    EXPECT_EQ(names_of(lib), (std::vector<std::string>{"Q"}));
}

TEST(LibraryFile, AFullDirectoryRefusesNewNamesAndLeavesTheFile) {
    const std::string path = new_library("full.lib", 0, 2);
    LIBRARY lib;
    lib.open(path.c_str(), package_type, 0, 0);
    lib.add("A", make_block("a").data());
    lib.add("B", make_block("b").data());
    const std::string before = read_file(path);
    EXPECT_EQ(raised([&] { lib.add("C", make_block("c").data()); }), LIBRARY::FULL);
    EXPECT_STREQ(ERRORTRAP::message(), "Library is full");
    // The room is checked before the block is appended; otherwise the file would have grown by a
    // block that no name leads to.
    EXPECT_EQ(read_file(path), before);

    const LIBRARY::BLOCK b2 = make_block("new b");
    EXPECT_GT(lib.add("B", b2.data()), 0); // a name already there takes the new block
    EXPECT_EQ(lib.read("B"), b2);
}

TEST(LibraryFile, TwoHandlesSeeEachOthersChanges) {
    const std::string path = new_library("shared.lib", 0, 2);
    LIBRARY a, b;
    ASSERT_EQ(a.open(path.c_str(), package_type, 0, 0), 1);
    ASSERT_EQ(b.open(path.c_str(), package_type, 0, 0), 1);
    const LIBRARY::BLOCK p1 = make_block("one"), p2 = make_block("two");
    a.add("P1", p1.data());
    b.add("P2", p2.data()); // b re-reads first, so P1 stays
    // a still believes one entry is free; the file says otherwise.
    EXPECT_EQ(raised([&] { a.add("P3", make_block("three").data()); }), LIBRARY::FULL);

    // A third handle shows what is in the file: both parts, and nothing of the refused P3.
    LIBRARY c;
    c.open(path.c_str(), package_type, 0, 0);
    EXPECT_EQ(names_of(c), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(c.read("P1"), p1);
    EXPECT_EQ(c.read("P2"), p2);
}

TEST(LibraryFile, AHeldLibraryKeepsOtherHandlesOut) {
    const std::string path = new_library("held.lib", 0, 4);
    LIBRARY a, b;
    a.open(path.c_str(), package_type, 0, 0);
    b.open(path.c_str(), package_type, 0, 0);
    // During the batch the blocks go to the file, but the directory changes stay in memory until
    // the hold ends.
    ASSERT_EQ(a.hold_open(1), 1);
    const LIBRARY::BLOCK p = make_block("batch");
    a.add("P1", p.data());
    a.add("P2", p.data());
    EXPECT_EQ(read_file(path).substr(24, 2), std::string(2, '\0')); // directory not yet written

    // The file cannot be opened for writing while a holds it, and b reports that as read only. A
    // new handle cannot be opened at all and raises a different code, as c shows below.
    EXPECT_EQ(raised([&] { b.add("Q", p.data()); }), LIBRARY::READ_ONLY);
    EXPECT_TRUE(b.read("P1").empty());
    LIBRARY c;
    EXPECT_EQ(raised([&] { c.open(path.c_str(), package_type, 0, 0); }), LIBRARY::OPEN_FAILED);

    // The result is the new state, 0 for not held. The directory has been written by then, so b
    // sees the parts once it reads again.
    EXPECT_EQ(a.hold_open(0), 0);
    b.refresh();
    EXPECT_EQ(b.read("P2"), p);
    // Closing a held library writes its tables back too.
    a.hold_open(1);
    a.add("P3", p.data());
    a.close();
    b.refresh();
    EXPECT_EQ(names_of(b), (std::vector<std::string>{"P1", "P2", "P3"}));
}

TEST(LibraryFile, ReadOnlyLibrariesRefuseChanges) {
    const std::string path = new_library("ro.lib", 1, 4);
    {
        LIBRARY lib;
        lib.open(path.c_str(), package_type, 0, 0);
        lib.add("P", make_block("p").data());
    }
    // The part was added first because the file takes no changes from here on.
    chmod(path.c_str(), 0444);
    LIBRARY lib;
    SPLASHLOG splash;
    ASSERT_EQ(lib.open(path.c_str(), package_type, 0, 0), 1);
    // The whole list is compared, so an extra status line would fail the test as well.
    EXPECT_EQ(splash.lines, (std::vector<std::string>{"Loading library 'ro.lib' (read-only)"}));
    EXPECT_EQ(lib.read_only(), 1);
    const LIBRARY::BLOCK b = make_block("b");
    const int32_t at = lib.offset_of("P");
    char slot[8] = "X";
    // The changes are kept as callables so that one check covers them all. The offset is a valid
    // one, so the refusal comes from the write protection and not from a part that is not found.
    for (auto change : std::initializer_list<std::function<void()>>{
             [&] { lib.add("Q", b.data()); }, [&] { lib.replace(at, b.data()); },
             [&] { lib.set_names(at, list_of({"P"})); }, [&] { lib.remove(at); },
             [&] { lib.set_prefixes(slot, 1); }})
        EXPECT_EQ(raised(change), LIBRARY::READ_ONLY);
    EXPECT_STREQ(ERRORTRAP::message(), "Library is read only.");
    // rename answers with 0 where the other changes raise a code.
    EXPECT_EQ(lib.rename("P", "P9"), 0);
    EXPECT_FALSE(lib.read("P").empty());

    // This lifts the protection of the file itself, not just a flag in the handle: the add that
    // follows has to write.
    EXPECT_EQ(lib.set_read_only(0), 1);
    EXPECT_EQ(lib.read_only(), 0);
    EXPECT_GT(lib.add("Q", b.data()), 0);
    EXPECT_EQ(lib.set_read_only(1), 1);
    // The attribute is read from the file by its path, apart from what the handle believes.
    EXPECT_EQ(GetFileAttributes(path.c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(raised([&] { lib.add("R", b.data()); }), LIBRARY::READ_ONLY);
    chmod(path.c_str(), 0644);
}

TEST(LibraryFile, VersionsAndTypeTexts) {
    const std::string dir = scratch_subdir("versions");
    // A code of 0 means that the library must open. The null type accepts any library, and the
    // last row shows that an older type text is taken as a package library too.
    struct {
        const char* what;
        std::string file;
        const char* expected_type;
        int code;
    } cases[] = {
        {"newer version",
         [] {
             std::string f = old_library(250);
             put16(f, 16, 301);
             return f;
         }(),
         package_type, LIBRARY::NEWER_VERSION},
        {"symbol expected", old_library(250), "SYMBOL LIBRARY\x1A", LIBRARY::CORRUPTED},
        {"version 250", old_library(250), package_type, 0},
        {"version 150", old_library(150), package_type, 0},
        {"any type", old_library(250), nullptr, 0},
        {"old package type",
         [] {
             std::string f = old_library(250);
             put_bytes(f, 0, "QUOR_PKG_LIB\x1A\0\0\0", 16);
             return f;
         }(),
         package_type, 0},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/old.lib";
        write_file(path, c.file);
        LIBRARY lib;
        int opened = 0;
        EXPECT_EQ(raised([&] { opened = lib.open(path.c_str(), c.expected_type, 0, 0); }), c.code) << c.what;
        // A refused file leaves nothing to examine, so the remaining checks are for rows that
        // open.
        if (c.code) continue;
        EXPECT_EQ(opened, 1) << c.what;
        EXPECT_EQ(lib.read_only(), 1) << c.what; // 16-bit block lengths are never written
        EXPECT_EQ(lib.length_field_size(), 2) << c.what;
        EXPECT_TRUE(lib.is_type(LIBRARY::PACKAGE)) << c.what;
        // The block comes back with its own 16-bit length in front, just as it stands in the file.
        EXPECT_EQ(lib.read("OLD1"), LIBRARY::BLOCK({6, 0, 'a', 'b', 'c', 'd'})) << c.what;
        // A 16-byte entry has no room for a stamp, with 12 bytes for the name and 4 for the
        // offset. In the 32-byte entry made here the stamp bytes are 0.
        EXPECT_EQ(lib.find("OLD1")->time_stamp, 0) << c.what;
        EXPECT_EQ(raised([&] { lib.add("NEW", make_block("n").data()); }), LIBRARY::READ_ONLY) << c.what;
        EXPECT_EQ(read_file(path), c.file) << c.what; // the old type text stays in the file
    }
}

TEST(LibraryFile, DamagedFilesAreRefusedOrCleaned) {
    const std::string path = new_library("damaged.lib", 2, 4);
    {
        LIBRARY lib;
        lib.open(path.c_str(), package_type, 0, 0);
        lib.add("P", make_block("p").data());
    }
    const std::string good = read_file(path);
    auto edited = [&](size_t at, int16_t v) {
        std::string f = good;
        put16(f, at, v);
        return f;
    };
    // The tables need 32 + 2 * 8 + 4 * 32 = 176 bytes; "directory cut short" ends at 144, one
    // entry too early. The edited fields are 16 for the version, 18 and 20 for the maxima of
    // prefixes and entries, and 22 and 24 for the numbers in use.
    struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"shorter than a header", good.substr(0, 20)},
        {"directory cut short", good.substr(0, 32 + 16 + 32 * 3)},
        {"more entries in use than room", edited(24, 5)},
        {"more prefixes in use than room", edited(22, 3)},
        {"negative maximum of entries", edited(20, -1)},
        {"negative maximum of prefixes", edited(18, -4)},
        {"version 0", edited(16, 0)},
        {"not a library", std::string(200, 'x')},
    };
    for (const auto& c : cases) {
        write_file(path, c.file);
        LIBRARY lib;
        EXPECT_EQ(raised([&] { lib.open(path.c_str(), package_type, 0, 0); }), LIBRARY::CORRUPTED) << c.what;
        // A refused file must not leave the handle half open.
        EXPECT_EQ(lib.is_open(), 0) << c.what;
    }

    // A prefix slot and a name that fill their fields have no terminator: they are cut.
    std::string f = good;
    put_bytes(f, 32, "ABCDEFGH", 8);
    // One prefix is declared in use, or the slot filled above would not be read.
    put16(f, 22, 1);
    // The first entry starts at 32 + 2 * 8 = 48, and its name field has 20 bytes.
    put_bytes(f, 48, "NNNNNNNNNNNNNNNNNNNN", 20);
    write_file(path, f);
    LIBRARY lib;
    ASSERT_EQ(lib.open(path.c_str(), package_type, 0, 0), 1);
    ASSERT_EQ(lib.prefixes().count(), 1);
    EXPECT_STREQ(lib.prefixes()[0], "ABCDEFG");
    EXPECT_EQ(names_of(lib), (std::vector<std::string>{std::string(19, 'N')}));

    LIBRARY none;
    // Starting at -1 shows that open returned 0 itself. A missing file is an ordinary result and
    // raises no code, unlike a damaged one.
    int opened = -1;
    EXPECT_EQ(raised([&] { opened = none.open((path + ".absent").c_str(), package_type, 0, 0); }), 0);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(none.open(scratch_dir().c_str(), package_type, 0, 0), 0); // a folder
}

TEST(LibraryFile, AFailedWriteIsReportedAndLeavesTheLibrary) {
    const std::string path = new_library("nospace.lib", 0, 4);
    LIBRARY lib;
    lib.open(path.c_str(), package_type, 0, 0);
    const LIBRARY::BLOCK p = make_block("p");
    lib.add("P", p.data());
    const std::string before = read_file(path);

    // A file size limit makes the append fail as a full disk would.
    struct rlimit old_limit;
    getrlimit(RLIMIT_FSIZE, &old_limit);
    struct rlimit limit = old_limit;
    // The new block needs 108 bytes but only 10 more may be written, so the append can fail part
    // of the way. Only the soft limit is lowered; the hard one stays, which allows the old value
    // to be set again.
    limit.rlim_cur = before.size() + 10;
    // Going over the limit sends SIGXFSZ, which would end the process. With the signal ignored the
    // write fails with an error instead.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    const int code = raised([&] { lib.add("Q", make_block(std::string(100, 'q')).data()); });
    // The limit holds for the whole process, so it is lifted before a check can fail and write its
    // report.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(code, LIBRARY::WRITE_FAILED);
    EXPECT_EQ(std::string(ERRORTRAP::message()), "Could not write library '" + path + "'.");
    // What was written of the block has to be gone again, and the directory must not name Q.
    EXPECT_EQ(read_file(path), before);
    LIBRARY other;
    other.open(path.c_str(), package_type, 0, 0);
    EXPECT_EQ(names_of(other), (std::vector<std::string>{"P"}));
    EXPECT_EQ(other.read("P"), p);
}

TEST(LibraryFile, PrefixTableRoundTrip) {
    const std::string path = new_library("prefixes.lib", 2, 4);
    LIBRARY lib;
    lib.open(path.c_str(), package_type, 0, 0);
    lib.add("P", make_block("p").data());
    // The table has two slots: "R-" and "C-" take them, "L-" is left out.
    char in[4][8] = {"R-", "", "C-", "L-"};
    lib.set_prefixes(in[0], 4); // the empty slot is skipped; only two fit
    LIBRARY other;
    other.open(path.c_str(), package_type, 0, 0);
    char out[3][8];
    // The buffer is filled with "x" so that the zeros in the unused third slot must come from
    // get_prefixes.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(other.get_prefixes(out[0], 3), 2);
    // Prefixes come back in sorted order, not in the order in which they were given.
    EXPECT_STREQ(out[0], "C-");
    EXPECT_STREQ(out[1], "R-");
    EXPECT_EQ(std::string(out[2], 8), std::string(8, '\0'));
    EXPECT_NE(other.find("P"), nullptr); // the header written with the table kept the entry
}
