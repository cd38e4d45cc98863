// The program itself on real files: started in a scratch folder with an argument vector.
#include "harness.h"
#include "scratch.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace bs1test;
using bs1test::SCRATCH;

TEST(Disk, CompilesIntoTheCurrentFolder) {
    SCRATCH s;
    fs::create_directory(s.dir / "src");
    s.write("src/blink.bs1", "LOOP: HIGH 0 : PAUSE 500 : LOW 0 : PAUSE 500 : GOTO LOOP\r\n");
    std::string out;
    EXPECT_EQ(run_program(s.dir, {"src/BLINK", "/QUIET"}, out), 0) << out;
    EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;
    // The outputs, named from the file as found, and nothing else left behind.
    EXPECT_EQ(s.names(), (std::vector<std::string>{"CODE.OBJ", "blink.OBJ", "blink.PRN", "src"}));
    EXPECT_EQ(s.read("blink.OBJ").size(), 256u);
    EXPECT_EQ(s.read("blink.OBJ"), s.read("CODE.OBJ"));
    EXPECT_NE(s.read("blink.PRN").find("Source File : src/blink.bs1\n"), std::string::npos);
}

TEST(Disk, ReadOnlyOutputIsNotDeleted) {
    SCRATCH s;
    s.write("prog.bs1", "HIGH 1\n");
    s.write("prog.ERR", "keep me", fs::perms::owner_read);
    std::string out;
    EXPECT_EQ(run_program(s.dir, {"prog", "/QUIET"}, out), 1);
    EXPECT_NE(out.find("Cannot delete file prog.ERR because it is read only or is a system file"),
              std::string::npos)
        << out;
    EXPECT_EQ(s.read("prog.ERR"), "keep me");
}

TEST(Disk, ErrorsGoToTheErrorFile) {
    SCRATCH s;
    s.write("bad.bas", "HIGH PIN3\n");
    std::string out;
    EXPECT_EQ(run_program(s.dir, {"BAD"}, out), 1);
    EXPECT_EQ(out.rfind("KELPMOOR - Version 2.01", 0), 0u) << out;
    EXPECT_NE(s.read("bad.ERR").find("^ This variable cannot be used to specify a pin number (PIN3)"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(s.dir / "bad.OBJ"));
}

TEST(Disk, OutputsWhoseNamesJustFitAreWritten) {
    // A stem of up to 251 characters: "<stem>.bs1" and "<stem>.OBJ" still fit a name of 255.
    for (const size_t length : {245u, 251u}) {
        SCRATCH s;
        const std::string stem(length, 'p');
        s.write(stem + ".bs1", "HIGH 1\r\n");
        std::string out;
        EXPECT_EQ(run_program(s.dir, {stem, "/QUIET"}, out), 0) << length << ": " << out;
        EXPECT_EQ(s.read(stem + ".OBJ").size(), 256u) << length;
        EXPECT_EQ(s.names(),
                  (std::vector<std::string>{"CODE.OBJ", stem + ".OBJ", stem + ".PRN", stem + ".bs1"}))
            << length;
    }
}

TEST(Disk, AFileSizeLimitStopsTheCompileWithItsMessage) {
    // The 256-byte image does not fit under a limit of 100 bytes: the write fails and is
    // reported, nothing half-written is left, and the program ends by itself.
    SCRATCH s;
    s.write("prog.bs1", "HIGH 1\r\n");
    std::string out;
    EXPECT_EQ(run_program(s.dir, {"prog", "/QUIET"}, out, std::string(QUOR_BIN_DIR) + "/kelpmoor", 100), 1)
        << out;
    EXPECT_NE(out.find("Cannot write file prog.OBJ"), std::string::npos) << out;
    EXPECT_EQ(s.names(), (std::vector<std::string>{"prog.bs1"}));
}
