/*
 * Writes real library files into a scratch folder and checks what a LIBSET makes of them: which
 * files a scan accepts, which library answers for a part, and how libraries are ordered, hidden,
 * added, made read-only and deleted. The body of a part is "library:part", so reading it back
 * through the set shows which file it came from. The fixture makes the scratch folder current and
 * opens a settings file in it, because the tests use relative paths and the set loads and saves
 * its order through the settings. Many checks compare name lists taken from the set's three views:
 * all, search and writable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/registry.h"
#include "layout/libset.h"
#include "layout/tests/libfixture.h"
#include "layout/tests/testitem.h"
#include "platform/winreg.h"

namespace {
// The same string is written into a new library and given to scan, which takes only libraries of
// that type, so the two uses must agree to the byte.
const char* const symbol_type = "SYMBOL LIBRARY\x1A";

// A library of parts whose bodies name the library and the part.
void make_library(const std::string& path, std::initializer_list<const char*> parts,
                  const char* type = package_type) {
    LIBRARY lib;
    write_new_library(path, type, 0, 10);
    lib.open(path.c_str(), type, 0, 0);
    // The stem keeps the spelling of the path: "A/x.LIB" with the part "DIL14" gets the body
    // "x:DIL14".
    const std::string stem = std::filesystem::path(path).stem().string();
    for (const char* part : parts)
        lib.add(part, TESTITEM::block_of(stem + ":" + part).data());
}

// The time stamp of a part, changed in the file.
void set_stamp(const std::string& path, const char* part, int32_t stamp) {
    std::string file = read_file(path);
    // Entries are read as 32-byte slots from offset 32 on. The comparison runs one byte past the
    // name to take in its ending zero, so "P" can't match a longer name that starts with P.
    for (size_t at = 32; at + 32 <= file.size(); at += 32)
        if (file.compare(at, std::strlen(part) + 1, part, std::strlen(part) + 1) == 0) {
            put32(file, at + 24, stamp);
            // The 16-bit field behind the stamp is cleared as well, so two parts given the same
            // stamp also agree there.
            put16(file, at + 28, 0);
            write_file(path, file);
            return;
        }
    // FAIL leaves only this helper; the calling test is marked as failed but carries on.
    FAIL() << part;
}

// The count and the accessor come in as member pointers and must belong to the same view, since
// the one bounds the index given to the other.
std::vector<std::string> names(const LIBSET& set, int32_t (LIBSET::*count)() const,
                               LIBSET::ELEMENT* (LIBSET::*at)(int32_t) const) {
    std::vector<std::string> list;
    for (int32_t i = 0; i < (set.*count)(); ++i)
        list.emplace_back((set.*at)(i)->name);
    return list;
}
std::vector<std::string> all_of(const LIBSET& s) {
    return names(s, &LIBSET::all_count, &LIBSET::all);
}
std::vector<std::string> search_of(const LIBSET& s) {
    return names(s, &LIBSET::search_count, &LIBSET::search);
}
std::vector<std::string> writable_of(const LIBSET& s) {
    return names(s, &LIBSET::writable_count, &LIBSET::writable);
}

// The block is only read; the cast is there because from_buffer takes a pointer to non-const
// bytes. An unreadable item gives "(none)", which matches no expected body.
std::string body_of(const LIBRARY::BLOCK& block) {
    TESTITEM item("");
    MEMSTREAM stream;
    stream.from_buffer(const_cast<uint8_t*>(block.data()), static_cast<int32_t>(block.size()));
    return item.read(stream) ? item.body : "(none)";
}

// The test's own folder as the current folder, and a settings file of its own.
class LibrarySet : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = scratch_subdir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The current folder is shared by the whole process, so the old one is kept here and put
        // back in TearDown.
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        registry_open_file((dir_ + "/QUOR.DAT").c_str());
    }
    void TearDown() override {
        registry_close();
        std::filesystem::current_path(old_);
    }
    std::string dir_;
    std::filesystem::path old_;
};

class WARNINGLOG : public UIHOOKS {
public:
    // Installing the hooks returns the ones in force before, which the destructor puts back.
    // Nested logs must therefore end in the reverse order of their making.
    WARNINGLOG() : old_(set_ui_hooks(this)) {}
    ~WARNINGLOG() override { set_ui_hooks(old_); }
    void alert_warning(const char* text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;

private:
    UIHOOKS* old_;
};
} // namespace

TEST_F(LibrarySet, ScanFindsEachLibraryOnceAndSkipsBadOnes) {
    std::filesystem::create_directories("A");
    std::filesystem::create_directories("B");
    make_library("X.lib", {"DIL14"});
    make_library("A/x.LIB", {"DIL14"}); // the same name in a later folder
    make_library("A/Y.LIB", {"SO8"});
    make_library("A/S.lib", {"SYM"}, symbol_type);
    make_library("A/D.lib", {"P"});
    // D.lib is an ordinary library until the 16-bit field at offset 16 becomes 301; the scan then
    // refuses it with the warning checked below.
    std::string newer = read_file("A/D.lib");
    put16(newer, 16, 301);
    write_file("A/D.lib", newer);
    write_file("A/E.lib", "short");
    make_library("B/Z.lib", {"DIL14"});

    WARNINGLOG warnings;
    LIBSET set(20, 0);
    // The current folder is searched before the listed ones although the list doesn't name it: X
    // comes from "./X.lib", and A/x.LIB is dropped because names are compared without regard to
    // case. A closing backslash on a folder is accepted.
    set.scan("A;B\\", package_type);
    EXPECT_EQ(all_of(set), (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(search_of(set), all_of(set));
    EXPECT_EQ(writable_of(set), all_of(set));
    EXPECT_STREQ(set.all(0)->library.path(), "./X.lib");
    // The one warning is for D.lib. The five-byte E.lib and the library of the other type are
    // passed over silently.
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("newer version"), std::string::npos);

    LIBSET symbols(10, 0);
    symbols.scan("A;B", symbol_type);
    EXPECT_EQ(all_of(symbols), (std::vector<std::string>{"S"}));
}

TEST_F(LibrarySet, TheNewestPartWinsThenTheEarlierLibrary) {
    make_library("P.lib", {"DIL14", "SO8"});
    make_library("Q.lib", {"DIL14", "SO8"});
    set_stamp("P.lib", "DIL14", 1000);
    set_stamp("Q.lib", "DIL14", 2000);
    set_stamp("P.lib", "SO8", 500);
    set_stamp("Q.lib", "SO8", 500);
    LIBSET set(20, 0);
    set.scan("", package_type);
    // DIL14 has stamps 1000 in P and 2000 in Q, so Q wins in both orders. SO8 has 500 in both, so
    // the library listed first wins.
    for (auto order : {std::vector<const char*>{"P", "Q"}, std::vector<const char*>{"Q", "P"}}) {
        set.load_order(order.data(), 2, nullptr, 0);
        EXPECT_EQ(body_of(set.read_part("DIL14")), "Q:DIL14") << order[0]; // later stamp, whatever the order
        const std::string tie = std::string(order[0]) + ":SO8";
        EXPECT_EQ(body_of(set.read_part("SO8")), tie) << order[0];
    }
    LIBENTRY* entry = nullptr;
    LIBRARY* library = nullptr;
    EXPECT_FALSE(set.find_entry("NONE", &entry, &library));
    EXPECT_EQ(entry, nullptr);
    EXPECT_TRUE(set.read_part("NONE").empty());

    // A hidden library stays open but is never searched.
    const char* hidden[] = {"q"};
    set.load_order(nullptr, 0, hidden, 1);
    EXPECT_EQ(search_of(set), (std::vector<std::string>{"P"}));
    EXPECT_EQ(all_of(set).size(), 2u);
    EXPECT_EQ(set.all(1)->library.is_open(), 1);
    // With Q hidden, P's copy is found although its stamp of 1000 is older than Q's 2000.
    EXPECT_EQ(body_of(set.read_part("DIL14")), "P:DIL14");
}

TEST_F(LibrarySet, SearchOrderComesFromTheSettings) {
    for (const char* lib : {"X.lib", "Y.lib", "Z.lib"})
        make_library(lib, {"P"});
    settings_set_string("Package Library\\Order", "000", "Z");
    settings_set_string("Package Library\\Order", "001", "GONE"); // no longer there: skipped
    // Names in the settings match without regard to case, so "x" places X after Z. The numbers are
    // read upwards from 000 and end at the first one missing, here 003.
    settings_set_string("Package Library\\Order", "002", "x");
    settings_set_string("Package Library\\Order", "004", "Y"); // after a gap: not read
    LIBSET set(20, 0);
    set.scan(nullptr, package_type);
    ASSERT_EQ(all_of(set).size(), 3u);
    const std::vector<std::string> search = search_of(set);
    ASSERT_EQ(search.size(), 3u);
    EXPECT_EQ(search[0], "Z");
    EXPECT_EQ(search[1], "X");
    EXPECT_EQ(search[2], "Y"); // new libraries follow the ordered ones

    settings_set_string("Package Library\\Hidden", "000", "Z");
    // With null lists, load_order takes both the order and the hidden names from the settings, so
    // the change just stored takes effect.
    set.load_order(nullptr, 0, nullptr, 0);
    EXPECT_EQ(search_of(set), (std::vector<std::string>{"X", "Y"}));

    // Only X and Y are in the search order now, so they are saved as 000 and 001, and the former
    // entry 002 must be gone: reading it gives -1.
    set.close(); // saves the order it had
    EXPECT_EQ(all_of(set).size(), 0u);
    char text[32];
    EXPECT_GT(settings_get_string("Package Library\\Order", "000", text, sizeof text), 0);
    EXPECT_STREQ(text, "X");
    settings_get_string("Package Library\\Order", "001", text, sizeof text);
    EXPECT_STREQ(text, "Y");
    EXPECT_EQ(settings_get_string("Package Library\\Order", "002", text, sizeof text), -1);
}

TEST_F(LibrarySet, SectionNames) {
    // A word's first letter stays a capital and the rest become small. Spaces are kept, while
    // underscores and the closing control character are dropped; an underscore starts no new word,
    // hence "Quorsymlib".
    struct {
        const char* type;
        const char* section;
    } cases[] = {
        {"PACKAGE LIBRARY\x1A", "Package Library"},
        {"SYMBOL LIBRARY\x1A", "Symbol Library"},
        {"DEVICE LIBRARY\x1A", "Device Library"},
        {"QUOR_SYM_LIB\x1A", "Quorsymlib"},
        {"", ""},
    };
    for (const auto& c : cases) {
        char out[64];
        LIBSET::section_name(c.type, out, sizeof out);
        EXPECT_STREQ(out, c.section) << c.type;
    }
}

TEST_F(LibrarySet, AddDeleteAndReadOnly) {
    make_library("X.lib", {"P"});
    LIBSET set(20, 0);
    set.scan(nullptr, package_type);
    // Made after the scan, so the set knows nothing of it until add_library is called.
    make_library("New.lib", {"N"}, symbol_type);
    LIBSET::ELEMENT* added = set.add_library((dir_ + "/New.lib").c_str()); // any type
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->name, "New");
    EXPECT_EQ(set.add_library((dir_ + "/Absent.lib").c_str()), nullptr);
    EXPECT_EQ(writable_of(set), (std::vector<std::string>{"X", "New"}));
    int32_t where[3];
    // New is the second library, so its index is 1 in the result and in the checked slots. A name
    // not found gives -1 in both places.
    EXPECT_EQ(set.find_library("new", where), 1);
    EXPECT_EQ(where[1], 1);
    EXPECT_EQ(where[2], 1);

    EXPECT_EQ(set.set_read_only("X", 1), 1);
    EXPECT_EQ(writable_of(set), (std::vector<std::string>{"New"}));
    EXPECT_EQ(set.set_read_only("X", 1), 1); // already so
    EXPECT_EQ(set.delete_library("X"), 0);   // only writable libraries are deleted
    // The value -1 makes the library writable again. It rejoins at the end of the writable list,
    // so X now follows New.
    EXPECT_EQ(set.set_read_only("X", -1), 1);
    EXPECT_EQ(writable_of(set), (std::vector<std::string>{"New", "X"}));
    EXPECT_EQ(set.set_read_only("NONE", 1), 0);

    // Deleting removes the file from the disk as well as the library from the set.
    EXPECT_EQ(set.delete_library("NEW"), 1);
    EXPECT_FALSE(std::filesystem::exists("New.lib"));
    EXPECT_EQ(all_of(set), (std::vector<std::string>{"X"}));
    EXPECT_EQ(set.find_library("New", where), -1);
    EXPECT_EQ(where[1], -1);
}
