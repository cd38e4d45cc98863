// Compaction and back-up of library files: what a compacted library keeps, where the old file
// goes, and that every failure leaves the library as it was and says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/stringlist.h"
#include "layout/library.h"
#include "layout/tests/libfixture.h"
#include "libman/libraryfiles.h"
#include "libman/tests/libmantest.h"

namespace fs = std::filesystem;

namespace {
struct PART {
    std::vector<std::string> names;
    std::string body, properties;
    int32_t stamp;
};

// A library with prefixes, a part of three names, parts replaced by longer blocks and removed
// ones (whose space compaction takes back), each part with its own old time stamp.
class COMPACTION : public ::testing::Test {
protected:
    void SetUp() override {
        folder = scratch_subdir("compact");
        path = folder + "/parts.lib";
        write_new_library(path, package_type, 4, 20);
        parts = {
            {{"DIP14", "DIL14", "SO14W"}, "fourteen pins", "*COMPONENT\nVALUE=7400\n", 1000000000},
            {{"R0805"}, "a resistor", "", 1100000000},
            {{"[PINOUT]"}, "a script", "", 1200000000},
        };
        ASSERT_EQ(lib.open(path.c_str(), package_type, 0, 0), 1);
        const char prefixes[16] = "CONN-\0\0\0IC-";
        lib.set_prefixes(prefixes, 2);
        for (const PART& p : parts) {
            const LIBRARY::BLOCK first = make_block("x");
            const int32_t at = lib.add(p.names[0].c_str(), first.data());
            STRINGLIST names;
            for (const std::string& n : p.names)
                names.add(n.c_str());
            lib.set_names(at, names);
            // A longer block moves to the end and leaves the old one behind.
            const LIBRARY::BLOCK block = make_block(p.body, p.properties);
            lib.replace(at, block.data());
        }
        const LIBRARY::BLOCK gone = make_block("removed later");
        lib.remove(lib.add("GONE", gone.data()));
        // The time stamps become the parts' own.
        lib.hold_open(1);
        for (const PART& p : parts)
            for (const std::string& n : p.names)
                lib.find(n.c_str())->time_stamp = p.stamp;
        lib.hold_open(0);
        old_file = read_file(path);
    }

    LIBMANLOG log;
    std::string folder, path, old_file;
    std::vector<PART> parts;
    LIBRARY lib;
};

size_t live_size(const std::vector<PART>& parts) {
    size_t n = 32 + 4 * 8 + 20 * 32;
    for (const PART& p : parts)
        n += make_block(p.body, p.properties).size();
    return n;
}
} // namespace

TEST_F(COMPACTION, KeepsEveryPartWithItsNamesAndStampAndTheOldFileAsBak) {
    ASSERT_EQ(compact_library(lib, nullptr), 1);
    EXPECT_TRUE(log.warnings.empty()) << log.warnings[0];
    EXPECT_EQ(read_file(folder + "/parts.BAK"), old_file);
    EXPECT_FALSE(fs::exists(folder + "/parts.TMP"));
    EXPECT_EQ(fs::file_size(path), live_size(parts));

    // The library object works on the compacted file again, and so does a fresh opening.
    LIBRARY fresh;
    ASSERT_EQ(fresh.open(path.c_str(), package_type, 0, 0), 1);
    for (LIBRARY* l : {&lib, &fresh}) {
        EXPECT_EQ(l->directory().count(), 5);
        char slots[16];
        EXPECT_EQ(l->get_prefixes(slots, 2), 2);
        EXPECT_STREQ(slots, "CONN-");
        EXPECT_STREQ(slots + 8, "IC-");
        for (const PART& p : parts) {
            const LIBENTRY* e = l->find(p.names[0].c_str());
            ASSERT_NE(e, nullptr) << p.names[0];
            EXPECT_EQ(l->read_entry(e), make_block(p.body, p.properties)) << p.names[0];
            STRINGLIST names;
            EXPECT_EQ(l->names_at(e->offset, names), static_cast<int>(p.names.size())) << p.names[0];
            for (const std::string& n : p.names) {
                const LIBENTRY* alias = l->find(n.c_str());
                ASSERT_NE(alias, nullptr) << n;
                EXPECT_EQ(alias->offset, e->offset) << n;
                EXPECT_EQ(alias->time_stamp, p.stamp) << n;
            }
        }
    }
}

TEST_F(COMPACTION, IntoATargetOtherThanTheLibraryLeavesTheLibraryFileAlone) {
    const std::string target = folder + "/copy.lib";
    ASSERT_EQ(compact_library(lib, target.c_str()), 1);
    EXPECT_EQ(read_file(path), old_file);
    EXPECT_EQ(fs::file_size(target), live_size(parts));
    EXPECT_FALSE(fs::exists(folder + "/copy.BAK")); // there was no file to keep
    LIBRARY copy;
    ASSERT_EQ(copy.open(target.c_str(), package_type, 0, 0), 1);
    EXPECT_EQ(copy.read(parts[0].names[2].c_str()), make_block(parts[0].body, parts[0].properties));
}

// Whatever step fails, the library file keeps every byte, no ".TMP" stays behind, a warning
// says what failed, and the library is open and usable afterwards. (Directories stand where
// the files must go, so this holds for a test run as root too.)
TEST_F(COMPACTION, AFailureAtAnyStepKeepsTheOriginalAndWarns) {
    struct CASE {
        const char* what;
        std::string target;     // where the compacted copy is asked for ("" in place)
        std::string in_the_way; // a folder with a file in it where a file must go
    } cases[] = {
        {"the target's folder is a file", folder + "/plain/copy.lib", ""},
        {"the .TMP cannot be written", "", folder + "/parts.TMP"},
        {"the old file cannot become the .BAK", "", folder + "/parts.BAK"},
    };
    write_file(folder + "/plain", "a file, not a folder");
    for (const CASE& c : cases) {
        log.warnings.clear();
        if (!c.in_the_way.empty()) {
            fs::create_directories(c.in_the_way);
            write_file(c.in_the_way + "/keep", "x");
        }
        EXPECT_EQ(compact_library(lib, c.target.empty() ? nullptr : c.target.c_str()), 1) << c.what;
        EXPECT_EQ(read_file(path), old_file) << c.what;
        ASSERT_EQ(log.warnings.size(), 1u) << c.what;
        EXPECT_EQ(log.warnings[0].rfind("The library " + path + " could not be compacted (", 0), 0u)
            << log.warnings[0];
        EXPECT_FALSE(fs::exists(folder + "/plain/copy.TMP")) << c.what;
        EXPECT_FALSE(fs::is_regular_file(folder + "/parts.TMP")) << c.what;
        EXPECT_TRUE(lib.is_open()) << c.what;
        EXPECT_EQ(lib.read("DIL14"), make_block(parts[0].body, parts[0].properties)) << c.what;
        if (!c.in_the_way.empty()) fs::remove_all(c.in_the_way);
    }
}

TEST_F(COMPACTION, PartsThatCannotBeReadAreNamedAndStayInTheBak) {
    // One byte of R0805's block changed: its checksum no longer fits.
    LIBENTRY* e = lib.find("R0805");
    std::string damaged = old_file;
    damaged[static_cast<size_t>(e->offset) + 10] ^= 0x55;
    write_file(path, damaged);
    ASSERT_EQ(compact_library(lib, nullptr), 1);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_EQ(log.warnings[0],
              "These parts of " + path +
                  " could not be read and are not in the compacted library: R0805. The old file is kept as " +
                  folder + "/parts.BAK.");
    EXPECT_EQ(read_file(folder + "/parts.BAK"), damaged);
    EXPECT_EQ(lib.find("R0805"), nullptr);
    EXPECT_NE(lib.find("SO14W"), nullptr);
}

TEST_F(COMPACTION, ReadOnlyLibrariesAreRefused) {
    chmod(path.c_str(), 0444);
    LIBRARY ro;
    ASSERT_EQ(ro.open(path.c_str(), package_type, 0, 0), 1);
    ASSERT_EQ(ro.read_only(), 1);
    EXPECT_EQ(compact_library(ro, nullptr), 1);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_EQ(log.warnings[0], "The library \"" + path + "\" is read-only.");
    EXPECT_EQ(read_file(path), old_file);
    EXPECT_FALSE(fs::exists(folder + "/parts.BAK"));
    chmod(path.c_str(), 0644);
}

TEST_F(COMPACTION, ACopyOfTheLayoutHasTheTypePrefixesAndTheMaximumAsked) {
    const struct { int objects, maximum; } cases[] = {{SAME_MAXIMUM, 20}, {DOUBLE_MAXIMUM, 40}, {7, 7}};
    for (const auto& c : cases) {
        const std::string copy_path = folder + "/layout" + std::to_string(c.maximum) + ".lib";
        LIBRARY copy;
        copy_library_layout(copy, copy_path.c_str(), lib, c.objects);
        EXPECT_EQ(copy.is_held(), 1);
        EXPECT_EQ(copy.max_entries(), c.maximum);
        EXPECT_EQ(copy.max_prefixes(), 4);
        EXPECT_TRUE(copy.is_type(LIBRARY::PACKAGE));
        copy.close();
        const std::string file = read_file(copy_path);
        ASSERT_EQ(file.size(), 32u + 4 * 8 + 32u * static_cast<size_t>(c.maximum));
        EXPECT_EQ(file.substr(32, 16), std::string("CONN-\0\0\0IC-\0\0\0\0\0", 16));
        EXPECT_EQ(file[22], 2); // prefixes in use
        EXPECT_EQ(file[24], 0); // no entries
    }
}

TEST_F(COMPACTION, ABackUpIsTheWholeFileAndAFailedOneSaysSo) {
    ASSERT_EQ(backup_library(lib), 1);
    EXPECT_EQ(read_file(folder + "/parts.BAK"), old_file);
    // A newer back-up replaces the old one.
    lib.remove(lib.offset_of("R0805"));
    ASSERT_EQ(backup_library(lib), 1);
    EXPECT_EQ(read_file(folder + "/parts.BAK"), read_file(path));
    EXPECT_TRUE(log.warnings.empty());

    // A folder where the back-up must go: nothing is written and the user is told.
    fs::remove(folder + "/parts.BAK");
    fs::create_directories(folder + "/parts.BAK/inside");
    EXPECT_EQ(backup_library(lib), 0);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_EQ(log.warnings[0], "The back-up " + folder +
                                   "/parts.BAK could not be written: no back-up was made of " + path + ".");
    EXPECT_TRUE(fs::is_directory(folder + "/parts.BAK/inside"));
}
