/*
 * Exercises the registry calls against a store kept in a text file, checking both the returned
 * codes and the text that lands on disk. The fixture gives each test a scratch directory named
 * after that test and points the store at a file inside it. Data flows both ways: some tests write
 * through the calls and compare the file, others write the file by hand and read it through the
 * calls. Handles come from the create helper or RegOpenKeyEx, and the test that obtained one
 * closes it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/tests/scratch.h"
#include "platform/winreg.h"

namespace {
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name becomes the directory name, so two tests never share a registry
        // file.
        dir_ = scratch_subdir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        file_ = dir_ + "/registry";
        set_registry_file(file_.c_str());
    }
    void TearDown() override { set_registry_file(nullptr); }

    // Uses EXPECT_EQ because gtest's ASSERT macros cannot be used in a function that returns a
    // value; a failure is recorded and the test goes on. The caller closes the returned key.
    HKEY create(HKEY root, const char* path) {
        HKEY k = nullptr;
        EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), 0);
        return k;
    }
    // The size passed on counts the closing NUL, so "x" is stored as 2 bytes. A null name sets the
    // key's default value, which the file shows as @.
    static void set_string(HKEY k, const char* name, const char* text) {
        EXPECT_EQ(RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                static_cast<DWORD>(std::strlen(text) + 1)),
                  0);
    }
    static void set_dword(HKEY k, const char* name, DWORD v) {
        EXPECT_EQ(RegSetValueEx(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), 0);
    }

    std::string dir_, file_;
};
} // namespace

TEST_F(Registry, ValuesRoundTripThroughTheFile) {
    // Only the last key of this path gets a heading in the file: Software, Maker and Product hold
    // no values and are implied by the longer path.
    HKEY k = create(HKEY_CURRENT_USER, "Software\\Maker\\Product\\6");
    set_string(k, "Name", "line \"one\"\nline\\two");
    set_dword(k, "Count", 42);
    const BYTE blob[] = {0, 1, 0xFF};
    ASSERT_EQ(RegSetValueEx(k, "Block", 0, REG_BINARY, blob, 3), 0);
    // Two bytes without a terminator cannot be written in the quoted form, which stands for text
    // plus NUL. They are kept exactly as hex(1), where 1 is the number of REG_SZ.
    ASSERT_EQ(RegSetValueEx(k, "Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>("ab"), 2), 0); // no NUL
    RegCloseKey(k);
    HKEY m = create(HKEY_LOCAL_MACHINE, "Software\\Maker");
    set_string(m, nullptr, "default");
    RegCloseKey(m);

    // The whole file is compared, so the order of keys and values, the escapes and the digit
    // counts are all part of the format. For example, 42 becomes the eight digits 0000002a, and a
    // newline inside text becomes \x0a so that a value stays on one line.
    EXPECT_EQ(read_file(file_), "QUOR REGISTRY 1\n"
                                "[HKEY_CURRENT_USER\\Software\\Maker\\Product\\6]\n"
                                "\"Name\"=\"line \\\"one\\\"\\x0aline\\\\two\"\n"
                                "\"Count\"=dword:0000002a\n"
                                "\"Block\"=hex:00,01,ff\n"
                                "\"Raw\"=hex(1):61,62\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\Maker]\n"
                                "@=\"default\"\n");

    // Read back by a fresh load of the same file.
    set_registry_file((file_ + ".other").c_str());
    set_registry_file(file_.c_str());
    // The path differs in case from the one created, because key lookup ignores case. The value
    // lookup of "name" below does the same.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\MAKER\\product\\6", 0, KEY_READ, &k), 0);
    char text[64];
    DWORD type = 0, size = sizeof text;
    ASSERT_EQ(RegQueryValueEx(k, "name", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), 0);
    EXPECT_EQ(type, REG_SZ);
    // 19 characters plus the NUL; the escapes seen in the file are not counted.
    EXPECT_EQ(size, 20u);
    EXPECT_STREQ(text, "line \"one\"\nline\\two");
    DWORD v = 0;
    size = 4;
    ASSERT_EQ(RegQueryValueEx(k, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size), 0);
    EXPECT_EQ(v, 42u);
    EXPECT_EQ(type, REG_DWORD);
    // A buffer of 2 bytes is too small for the 3 stored. The call must fail and still report the
    // needed size, so that a caller can allocate and ask again.
    size = 2;
    EXPECT_EQ(RegQueryValueEx(k, "Block", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
    // With no data buffer the call only reports the size: 2, showing that the missing NUL was not
    // added on reload.
    EXPECT_EQ(RegQueryValueEx(k, "Raw", nullptr, &type, nullptr, &size), 0);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(RegQueryValueEx(k, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
}

TEST_F(Registry, EnumerationAndDeletion) {
    HKEY k = create(HKEY_CURRENT_USER, "Base");
    set_string(k, "X", "x");
    set_dword(k, "Y", 1);
    RegCloseKey(create(HKEY_CURRENT_USER, "Base\\b2"));
    RegCloseKey(create(HKEY_CURRENT_USER, "Base\\A1\\deep"));
    char name[100];
    std::vector<std::string> keys;
    for (DWORD i = 0; RegEnumKey(k, i, name, sizeof name) == 0; ++i)
        keys.push_back(name);
    // Sub-keys come in name order although b2 was created first, and "deep" is absent because only
    // direct children are listed.
    EXPECT_EQ(keys, (std::vector<std::string>{"A1", "b2"}));
    std::vector<std::string> values;
    // The length is the buffer size on the way in and the name length on the way out, so the loop
    // must reset it each round or later names would be given too little room.
    DWORD type, len = sizeof name;
    for (DWORD i = 0; RegEnumValue(k, i, name, &len, nullptr, &type, nullptr, nullptr) == 0;
         ++i, len = sizeof name)
        values.push_back(std::to_string(type) + name);
    // Each entry is the type number followed by the name: REG_SZ is 1 and REG_DWORD is 4.
    EXPECT_EQ(values, (std::vector<std::string>{"1X", "4Y"}));
    EXPECT_EQ(RegEnumKey(k, 2, name, sizeof name), ERROR_NO_MORE_ITEMS);

    EXPECT_EQ(RegDeleteKey(k, "A1"), ERROR_ACCESS_DENIED); // still has a sub-key
    EXPECT_EQ(RegDeleteKey(k, "A1\\deep"), 0);
    // Works now only because "deep" went first; a tree has to be deleted from the leaves up.
    EXPECT_EQ(RegDeleteKey(k, "a1"), 0);
    EXPECT_EQ(RegDeleteValue(k, "x"), 0);
    EXPECT_EQ(RegDeleteValue(k, "x"), ERROR_FILE_NOT_FOUND);
    HKEY gone;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Base\\A1", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    // A handle whose key was deleted meanwhile answers so.
    HKEY b2;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Base\\b2", 0, KEY_READ, &b2), 0);
    EXPECT_EQ(RegDeleteKey(k, "b2"), 0);
    EXPECT_EQ(RegEnumKey(b2, 0, name, sizeof name), ERROR_KEY_DELETED);
    RegCloseKey(b2);
    RegCloseKey(k);
    // A second close of the same handle must be reported as an error.
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, ChangesOfAnotherProcessAreReadIn) {
    HKEY k = create(HKEY_CURRENT_USER, "Shared");
    set_dword(k, "Mine", 1);
    // Another program rewrites the file (a different size, so the change is seen at once).
    std::ofstream(file_, std::ios::binary | std::ios::trunc)
        << "QUOR REGISTRY "
           "1\r\n[HKEY_CURRENT_USER\\Shared]\r\n\"Mine\"=dword:00000001\r\n\"Theirs\"=\"t\"\r\n";
    // The write has to take in the other program's file before saving. If it saved only what was
    // in memory, "Theirs" would be lost. The handle opened before the rewrite must keep working,
    // and the CRLF line ends must be accepted.
    set_dword(k, "Later", 2);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(k, "Theirs", nullptr, nullptr, nullptr, &size), 0);
    // "t" and its NUL.
    EXPECT_EQ(size, 2u);
    EXPECT_NE(read_file(file_).find("\"Theirs\"=\"t\""), std::string::npos);
    EXPECT_NE(read_file(file_).find("\"Later\"=dword:00000002"), std::string::npos);
    RegCloseKey(k);
}

TEST_F(Registry, DamagedFileIsKeptAside) {
    std::ofstream(file_, std::ios::binary) << "QUOR REGISTRY 1\n[HKEY_CURRENT_USER\\Ok]\n\"A\"=dword:1\n"
                                              "\"B\"=dword:zz\n[NOROOT\\x]\n";
    HKEY k;
    // The file has two faults, a number that is not hexadecimal and a heading with an unknown
    // root. Neither may cost the readable value before them, and the short form dword:1 still
    // reads as 1.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Ok", 0, KEY_READ, &k), 0); // what was readable is there
    DWORD v = 0, size = 4;
    EXPECT_EQ(RegQueryValueEx(k, "A", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), 0);
    EXPECT_EQ(v, 1u);
    set_dword(k, "C", 3);
    RegCloseKey(k);
    // After a write the original text is found under the .damaged name, while the live file holds
    // only what could be understood.
    EXPECT_NE(read_file(file_ + ".damaged").find("dword:zz"), std::string::npos);
    EXPECT_EQ(read_file(file_).find("zz"), std::string::npos);
}

TEST_F(Registry, KeysNestedBeyondTheLimitMakeTheFileDamaged) {
    auto nested = [](int depth) {
        std::string path = "HKEY_CURRENT_USER";
        for (int i = 0; i < depth; ++i)
            path += "\\k";
        return path;
    };
    // One row per depth: 64 is the deepest path accepted, 65 is one too many, and 45000 gives a
    // heading of about 90,000 characters that must be refused just as cleanly.
    struct CASE {
        int depth;
        bool readable;
    } cases[] = {{64, true}, {65, false}, {45000, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.depth);
        // Removes the copy left by the previous round; otherwise the 45000 round would pass its
        // check on the file set aside by the 65 round.
        std::remove((file_ + ".damaged").c_str());
        std::ofstream(file_, std::ios::binary | std::ios::trunc)
            << "QUOR REGISTRY 1\n[HKEY_CURRENT_USER\\Other]\n\"A\"=dword:00000001\n[" << nested(c.depth)
            << "]\n\"Deep\"=dword:00000002\n";
        set_registry_file(file_.c_str());
        HKEY other = nullptr;
        // Excess depth is treated more strictly than a bad value: even "Other", which stands
        // before the deep key, cannot be opened.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Other", 0, KEY_READ, &other) == 0, c.readable);
        RegCloseKey(other);
        // A write goes on as for any damaged file: the file is kept aside and the store
        // starts empty.
        HKEY k = create(HKEY_CURRENT_USER, "After");
        set_dword(k, "B", 3);
        RegCloseKey(k);
        const std::string now = read_file(file_);
        EXPECT_NE(now.find("[HKEY_CURRENT_USER\\After]"), std::string::npos);
        // "Deep" must end up in exactly one place: in the live file when the depth was allowed, in
        // the set-aside copy when it was not.
        EXPECT_EQ(now.find("Deep") != std::string::npos, c.readable);
        EXPECT_EQ(read_file(file_ + ".damaged").find("Deep") != std::string::npos, !c.readable);
    }
    // Keys are not made deeper than a file may hold.
    std::string too_deep = nested(65).substr(std::strlen("HKEY_CURRENT_USER\\"));
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, too_deep.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                             nullptr),
              ERROR_INVALID_PARAMETER);
    // Dropping the first two characters, "k\", turns 65 levels into 64, so the limit is tested
    // from both sides.
    HKEY deepest = create(HKEY_CURRENT_USER, too_deep.substr(2).c_str());
    RegCloseKey(deepest);
}

TEST_F(Registry, AFileInAnyOrderReadsAsTheTreeItDescribes) {
    // Keys out of order and named again in another case, a value named twice: one key per name
    // in name order, the value in its first place with its last content.
    std::ofstream(file_, std::ios::binary)
        << "QUOR REGISTRY 1\n"
           "[HKEY_CURRENT_USER\\Top\\Zeta]\n\"v\"=\"z\"\n"
           "[HKEY_CURRENT_USER\\Top\\alpha]\n\"First\"=dword:00000001\n\"Second\"=dword:00000002\n"
           "[HKEY_CURRENT_USER\\Top\\Mid]\n"
           "[HKEY_CURRENT_USER\\TOP\\ALPHA]\n\"FIRST\"=dword:00000009\n\"Third\"=dword:00000003\n";
    HKEY top = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "top", 0, KEY_READ, &top), 0);
    std::vector<std::string> keys;
    char name[64];
    for (DWORD i = 0; RegEnumKey(top, i, name, sizeof name) == 0; ++i)
        keys.emplace_back(name);
    // The order ignores case: by byte values "Mid" and "Zeta" would come before "alpha". The key
    // also keeps its first spelling, not the later ALPHA.
    EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "Mid", "Zeta"}));
    HKEY alpha = nullptr;
    ASSERT_EQ(RegOpenKeyEx(top, "Alpha", 0, KEY_READ, &alpha), 0);
    std::vector<std::string> values;
    for (DWORD i = 0;; ++i) {
        // Both sizes are overwritten by the call, so they are set afresh for each value.
        DWORD length = sizeof name, v = 0, size = 4;
        if (RegEnumValue(alpha, i, name, &length, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size) != 0)
            break;
        values.push_back(std::string(name) + "=" + std::to_string(v));
    }
    // The repeated value keeps its first position but takes the later spelling and number, 9
    // instead of 1.
    EXPECT_EQ(values, (std::vector<std::string>{"FIRST=9", "Second=2", "Third=3"}));
    RegCloseKey(alpha);
    RegCloseKey(top);
}

TEST_F(Registry, RefusesBadArguments) {
    HKEY k;
    // One character over the longest key name, 255.
    std::string long_name(256, 'k');
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, long_name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                             nullptr),
              ERROR_INVALID_PARAMETER);
    k = create(HKEY_CURRENT_USER, "Args");
    // A REG_DWORD must be given exactly its 4 bytes; 2 are refused rather than padded.
    EXPECT_EQ(RegSetValueEx(k, "D", 0, REG_DWORD, reinterpret_cast<const BYTE*>("ab"), 2),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
    // The address of a local variable was never handed out as a key, so it must be recognised as
    // foreign.
    EXPECT_EQ(RegQueryValueEx(reinterpret_cast<HKEY>(&k), "x", nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    RegCloseKey(k);
    // A folder in place of the file: the change fails and nothing is pretended.
    set_registry_file(dir_.c_str());
    k = nullptr;
    EXPECT_NE(RegCreateKeyEx(HKEY_CURRENT_USER, "X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), 0);
    // The key that could not be saved must not linger in memory either.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "X", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
}
