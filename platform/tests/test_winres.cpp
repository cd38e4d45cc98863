/*
 * Builds a small resource library byte by byte, writes it to the scratch directory and loads it
 * through the module and resource calls. One test looks resources up by name and number; the other
 * damages single fields of the same bytes and expects the load to fail. Since the damaged copies
 * patch fixed positions, any change to the sample's layout must be carried over to those indices.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/tests/scratch.h"
#include "platform/winbase.h"
#include "platform/winres.h"

namespace {
// Low byte first, whatever the host's order: 0x0102 is written as 02 01.
void put16(std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, unsigned v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// A library of two resources written by hand: RCDATA "Keys" = "abc", RT_DIALOG 7 = "dlg!".
std::string sample_library() {
    std::string s(RESFILE_MAGIC, 16);
    put32(s, RESFILE_VERSION);
    put32(s, 2);
    // Header of 16 + 4 + 4 bytes, then the entries: type, number and name length (5 bytes), the
    // name, and offset and size (8). That is 24 + 17 + 13 = 54, rounded up to 56 for the data.
    size_t data = 24 + (5 + 4 + 8) + (5 + 8);
    data = (data + 3) & ~size_t(3);
    put16(s, RT_RCDATA);
    // A named entry has number 0 and carries its name; a numbered one has name length 0.
    put16(s, 0);
    s.push_back(4);
    s += "Keys";
    put32(s, static_cast<unsigned>(data));
    put32(s, 3);
    put16(s, RT_DIALOG);
    put16(s, 7);
    s.push_back(0);
    put32(s, static_cast<unsigned>(data + 4));
    put32(s, 4);
    s.resize(data, '\0');
    // The explicit length keeps the NUL, which pads "abc" to 4 bytes so that "dlg!" starts at data
    // + 4, as its entry says.
    s += std::string("abc\0", 4) + "dlg!";
    return s;
}

std::string write_library(const std::string& name, const std::string& bytes) {
    std::string path = scratch_dir() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}
} // namespace

TEST(Resources, FindsResourcesByNameAndNumber) {
    std::string path = write_library("sample.DLL", sample_library());
    HMODULE m = LoadLibrary(path.c_str());
    ASSERT_NE(m, nullptr);
    // The stored name is "Keys"; lookup ignores case.
    HRSRC r = FindResource(m, "KEYS", RT_RCDATA);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(SizeofResource(m, r), 3u);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(m, r)), "abc", 3), 0);
    HRSRC d = FindResource(m, 7, RT_DIALOG);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(m, d)), "dlg!", 4), 0);
    // Text of the form #7 means the number 7 and finds the same entry.
    EXPECT_EQ(FindResource(m, "#7", RT_DIALOG), d);
    EXPECT_EQ(FindResource(m, "Other", RT_RCDATA), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // The error tells the cases apart: above, the type exists but the name does not; here no entry
    // has the type at all.
    EXPECT_EQ(FindResource(m, "Keys", RT_MENU), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    char buf[MAX_PATH];
    EXPECT_GT(GetModuleFileName(m, buf, sizeof buf), 0u);
    EXPECT_EQ(path, buf);
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_EQ(FindResource(m, "Keys", RT_RCDATA), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Resources, RefusesDamagedLibraries) {
    std::string good = sample_library();
    struct CASE {
        const char* what;
        std::string bytes;
    };
    std::string bad_offset = good, bad_size = good, bad_count = good, bad_magic = good;
    // The first entry's offset follows its 5 fixed bytes and 4-letter name. Its low byte changes
    // from 56 to 127, while the file is 64 bytes long.
    bad_offset[24 + 9] = 0x7F; // offset of the first entry far past the end
    // The size becomes 16, and 56 + 16 = 72 also passes the end.
    bad_size[24 + 13] = 0x10;  // size of the first entry past the end
    bad_count[20] = 9;         // more entries than the directory holds
    bad_magic[3] = 'X';
    const CASE cases[] = {{"empty", ""},
                          {"header only", good.substr(0, 16)},
                          {"truncated directory", good.substr(0, 30)},
                          {"truncated data", good.substr(0, good.size() - 2)},
                          {"offset", bad_offset},
                          {"size", bad_size},
                          {"count", bad_count},
                          {"magic", bad_magic}};
    for (const CASE& c : cases) {
        std::string path = write_library("bad.DLL", c.bytes);
        EXPECT_EQ(LoadLibrary(path.c_str()), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT) << c.what;
    }
    // A file that does not exist gives a different error from one that is damaged.
    EXPECT_EQ(LoadLibrary((scratch_dir() + "/none.DLL").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}
