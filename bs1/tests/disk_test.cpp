// The program itself on real files: started in a scratch folder with an argument vector.
#include "harness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct SCRATCH {
    fs::path dir;
    SCRATCH() {
        char name[] = "/tmp/kelpmoor-test-XXXXXX";
        dir = ::mkdtemp(name);
    }
    ~SCRATCH() { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        std::ofstream(dir / name, std::ios::binary) << text;
        fs::permissions(dir / name, perms);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Runs the program in `dir`; returns its exit code and what it printed.
int run_program(const fs::path& dir, const std::vector<std::string>& args, std::string& output,
                const std::string& program = std::string(QUOR_BIN_DIR) + "/kelpmoor") {
    int out[2];
    if (::pipe(out) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        std::vector<char*> argv {const_cast<char*>(program.c_str())};
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::unsetenv("KELPMOOR");
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) output.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(Disk, CompilesIntoTheCurrentFolder) {
    SCRATCH s;
    fs::create_directory(s.dir / "src");
    s.write("src/blink.bs1", "LOOP: HIGH 0 : PAUSE 500 : LOW 0 : PAUSE 500 : GOTO LOOP\r\n");
    std::string out;
    EXPECT_EQ(run_program(s.dir, {"src/BLINK", "/QUIET"}, out), 0) << out;
    EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;
    // The outputs, named from the file as found, and nothing else left behind.
    EXPECT_EQ(s.names(), (std::vector<std::string> {"CODE.OBJ", "blink.OBJ", "blink.PRN", "src"}));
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
    EXPECT_NE(out.find("Cannot delete file prog.ERR because it is read only or is a system file"), std::string::npos)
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
