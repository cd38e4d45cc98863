// Files replaced through a temporary file beside them: whole or not at all, under any name that
// fits, never waiting on a pipe, and under a file-size limit a failure rather than the end of
// the program.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/filebeside.h"
#include "platform/tests/failinglink.h"
#include "platform/tests/scratch.h"
#include "platform/tests/specialfiles.h"
#include "platform/winbase.h"

namespace {
namespace fs = std::filesystem;

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 0777;
}
} // namespace

TEST(FileBeside, ReplacesWholeKeepsPermissionsAndLeavesNothingElse) {
    const std::string dir = scratch_subdir("beside_whole");
    // A name as long as a name may be still gets its temporary file.
    const std::string names[] = {"plain.txt", std::string(251, 'n') + ".LYT"};
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        write_file(path, "old contents");
        chmod(path.c_str(), 0640);
        ASSERT_TRUE(write_file_beside(path, "new", 3)) << name.size() << ": " << std::strerror(errno);
        EXPECT_EQ(read_file(path), "new");
        EXPECT_EQ(mode_of(path), 0640u);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{name});
        fs::remove(path);
    }
    // A new file takes the usual permissions.
    const mode_t mask = umask(022);
    ASSERT_TRUE(write_file_beside(dir + "/new.txt", "", 0));
    umask(mask);
    EXPECT_EQ(mode_of(dir + "/new.txt"), 0644u);
    EXPECT_EQ(read_file(dir + "/new.txt"), "");
}

TEST(FileBeside, TargetsThatAreNoRegularFileAreRefusedOrWrittenWithoutWaiting) {
    const std::string dir = scratch_subdir("beside_special");
    WATCHDOG watchdog(20);
    for (const SPECIALFILE& f : special_files(dir, "target")) {
        SCOPED_TRACE(f.what);
        errno = 0;
        EXPECT_FALSE(write_file_beside(f.path, "x", 1));
        EXPECT_EQ(errno, EINVAL);
        EXPECT_FALSE(save_file_atomic(f.path.c_str(), "x", 1));
        EXPECT_EQ(fs::symlink_status(f.path).type() == fs::file_type::regular, false) << "left as it was";
        EXPECT_EQ(names_in(fs::path(f.path).parent_path().string()).size(), 1u) << "no temporary file";
    }
    // Devices, for outputs that go to a port: written directly; a pipe nobody reads fails at
    // once instead of waiting for a reader.
    std::string temporary;
    std::FILE* null = open_beside("/dev/null", temporary, true);
    ASSERT_NE(null, nullptr);
    EXPECT_TRUE(temporary.empty());
    std::fputs("gone", null);
    EXPECT_TRUE(close_beside(null, temporary, "/dev/null", true));
    EXPECT_EQ(open_beside(dir + "/pipe/target", temporary, true), nullptr);
    EXPECT_EQ(errno, ENXIO);
}

TEST(FileBeside, AFileSizeLimitFailsTheWriteAndLeavesTheOldFile) {
    const std::string dir = scratch_subdir("beside_limit");
    const std::string path = dir + "/big.dat";
    write_file(path, "old");
    const std::string bytes(64 * 1024, 'b');
    // The programs ignore the signal at start-up; the write then fails with its error.
    const int code = run_with_file_size_limit(4096, [&] {
        signal(SIGXFSZ, SIG_IGN);
        errno = 0;
        if (write_file_beside(path, bytes.data(), bytes.size())) return 1;
        return errno == EFBIG ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_file(path), "old");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"big.dat"}) << "the temporary file is removed";
}

TEST(FileBeside, ASecondNameIsALinkOrAWholeCopy) {
    const std::string dir = scratch_subdir("beside_link");
    const std::string from = dir + "/design.LYT", to = dir + "/Backup Of design.LBK";
    write_file(from, "design bytes");
    chmod(from.c_str(), 0600);
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "copied" : "linked");
        fs::remove(to);
        links_refused = refused;
        const bool made = link_or_copy(from, to);
        links_refused = false;
        ASSERT_TRUE(made) << std::strerror(errno);
        EXPECT_EQ(read_file(to), "design bytes");
        EXPECT_EQ(read_file(from), "design bytes");
        EXPECT_EQ(mode_of(to), 0600u);
        EXPECT_EQ(fs::hard_link_count(from), refused ? 1u : 2u);
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"Backup Of design.LBK", "design.LYT"}));
        // A file already under the second name is never replaced.
        fs::remove(to);
        write_file(to, "other");
        links_refused = refused;
        errno = 0;
        EXPECT_FALSE(link_or_copy(from, to));
        links_refused = false;
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(read_file(to), "other");
    }
    EXPECT_FALSE(link_or_copy(dir + "/missing", dir + "/other"));
}
