/*
 * Checks that create_library writes an empty library identical to a stored sample, and that it
 * raises CREATE_FAILED for a folder that does not exist and for a negative entry count. The error
 * cases run under trap_run, which returns the raised code.
 */
#include <gtest/gtest.h>

#include "core/errortrap.h"
#include "layout/library.h"
#include "libman/libraryfiles.h"
#include "platform/tests/scratch.h"

TEST(CreateLibrary, WritesTheEmptyLibraryByteForByte) {
    const std::string path = scratch_dir() + "/new.lib";
    LIBRARY lib;
    create_library(lib, path.c_str(), "PACKAGE LIBRARY\x1A", 2, 3);
    EXPECT_EQ(read_file(path), read_file(QUOR_TEST_DATA_DIR "/new_2x3.lib"));
    EXPECT_EQ(lib.version(), 300);
    EXPECT_EQ(lib.max_entries(), 3);

    // 100 objects and no prefixes: 32 + 3200 bytes. A shorter type text is zero-filled.
    create_library(lib, path.c_str(), "SYMBOL LIBRARY\x1A", 0, 100);
    const std::string file = read_file(path);
    EXPECT_EQ(file.size(), 3232u);
    // The text has 15 characters, and the given length of 16 makes the string include the zero
    // that fills the field.
    EXPECT_EQ(file.substr(0, 16), std::string("SYMBOL LIBRARY\x1A\0", 16));
    ASSERT_EQ(lib.open(path.c_str(), "SYMBOL LIBRARY\x1A", 0, 0), 1);
    EXPECT_EQ(lib.directory().count(), 0);
    EXPECT_EQ(lib.read_only(), 0);
}

TEST(CreateLibrary, RaisesWhenTheFileCannotBeMade) {
    LIBRARY lib;
    const std::string path = scratch_dir() + "/no such folder/x.lib";
    // The message is read straight after this, before another trap_run could replace it.
    EXPECT_EQ(trap_run([&] { create_library(lib, path.c_str(), "PACKAGE LIBRARY\x1A", 0, 10); }),
              LIBRARY::CREATE_FAILED);
    EXPECT_EQ(std::string(ERRORTRAP::message()), "Cannot create library " + path);
    EXPECT_EQ(trap_run([&] {
                  create_library(lib, (scratch_dir() + "/neg.lib").c_str(), "MODEL LIBRARY\x1A", 0, -1);
              }),
              LIBRARY::CREATE_FAILED);
}
