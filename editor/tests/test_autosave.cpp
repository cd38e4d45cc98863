// Autosave and recovery: this run's file and its number beside the files other running copies
// hold (in this process and in other quor processes), the design written when it has changed,
// recovery of a kept file, a file declined, and damaged files put aside without harming the
// start.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "editor/appmain.h"
#include "editor/autosave.h"
#include "editor/pcbeditor.h"
#include "editorfixture.h"
#include "layout/objectlist.h"
#include "platform/tests/scratch.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string state_folder() {
    return scratch_dir() + "/state/quor";
}

std::string autosave_file(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "QUOR%04X.ASV", static_cast<unsigned>(n));
    return state_folder() + "/" + name;
}

void clear_state_folder() {
    fs::remove_all(state_folder());
    fs::create_directories(state_folder());
    fs::permissions(state_folder(), fs::perms::owner_all);
}

// A file held as another running copy holds it: open and locked.
struct HELD {
    int fd = -1;
    explicit HELD(const std::string& path) {
        fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
        EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HELD() { close(fd); }
};

int object_count() {
    int n = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        ++n;
    return n;
}

bool contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

} // namespace

class Autosave : public EditorRun {
protected:
    void SetUp() override {
        EditorRun::SetUp();
        clear_state_folder();
    }

    // The autosave image of the sample board, changed, as a run writes it.
    std::string saved_image(std::string& board) {
        board = sample_copy("autosave_image");
        std::string image;
        step([&] {
            pcb_editor.modified = 1;
            EXPECT_EQ(autosave_write(pcb_editor), 1);
            image = read_file(autosave_path());
        });
        EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
        EXPECT_FALSE(fs::exists(autosave_file(0))) << "a normal end deletes the file";
        EXPECT_GT(image.size(), 10u);
        return image;
    }
};

TEST_F(Autosave, ThisRunsFileIsPrivateAndNumberedAboveTheFilesOthersHold) {
    struct CASE {
        std::vector<int> held;
        int expected;
    } cases[] = {{{}, 0}, {{0}, 1}, {{0, 1}, 2}, {{1}, 2}, {{1, 0}, 2}, {{3, 1}, 4}};
    for (const CASE& c : cases) {
        clear_state_folder();
        std::vector<std::unique_ptr<HELD>> held;
        for (int n : c.held)
            held.push_back(std::make_unique<HELD>(autosave_file(n)));
        std::string own;
        mode_t mode = 0;
        step([&] {
            own = autosave_path();
            struct stat st {};
            if (lstat(own.c_str(), &st) == 0) mode = st.st_mode;
        });
        EXPECT_EQ(run("/Q"), EXIT_NORMAL);
        EXPECT_EQ(own, autosave_file(c.expected)) << c.held.size();
        EXPECT_TRUE(S_ISREG(mode));
        EXPECT_EQ(mode & 0777, 0600u);
        for (int n : c.held)
            EXPECT_TRUE(fs::exists(autosave_file(n))) << "another copy's file is left alone";
        EXPECT_FALSE(fs::exists(own)) << "deleted at a normal end";
    }

    // A link planted under the next name is never followed: the number after it is taken.
    clear_state_folder();
    const std::string target = scratch_dir() + "/planted_target";
    write_file(target, "keep");
    fs::create_symlink(target, autosave_file(0));
    std::string own;
    step([&] { own = autosave_path(); });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    EXPECT_EQ(own, autosave_file(1));
    EXPECT_EQ(read_file(target), "keep");
}

TEST_F(Autosave, CopiesOfTheProgramRunningTogetherTakeTheNextNumbers) {
    char self[4096] = "";
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    const std::string program = (fs::path(self).parent_path() / "quor").string();
    ASSERT_TRUE(fs::exists(program));
    std::vector<pid_t> started;
    for (int copy = 0; copy < 3; ++copy) {
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("/Q"), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        started.push_back(pid);
        // Each copy is up (its file made) before the next starts.
        for (int tick = 0; tick < 300 && !fs::exists(autosave_file(copy)); ++tick)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(fs::exists(autosave_file(copy))) << copy;
        if (copy == 1) {
            EXPECT_FALSE(fs::exists(autosave_file(2))) << "two copies: 0000 and 0001";
        }
    }
    for (pid_t pid : started) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

TEST_F(Autosave, AKeptFileIsOfferedAndItsDesignRecovered) {
    std::string board;
    const std::string image = saved_image(board);
    write_file(autosave_file(0), image);

    // Accepted: the design is back under its own name, changed, and the file is this run's.
    answer_alerts({0});
    std::string own, name;
    int objects = -1, modified = -1;
    step([&] {
        own = autosave_path();
        name = pcb_editor.file_name;
        objects = object_count();
        modified = pcb_editor.modified;
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    EXPECT_TRUE(contains(alerts, "Recover design: '" + board + "'?"));
    EXPECT_EQ(own, autosave_file(0));
    EXPECT_EQ(name, board);
    EXPECT_EQ(objects, 6);
    EXPECT_EQ(modified, 1);

    // Declined: the file is deleted and the start goes on with a new design.
    write_file(autosave_file(0), image);
    alerts.clear();
    answer_alerts({1});
    step([&] { name = pcb_editor.file_name; });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    EXPECT_TRUE(contains(alerts, "Recover design:"));
    EXPECT_EQ(name, "UNTITLED.LYT");
    EXPECT_FALSE(fs::exists(autosave_file(0)));

    // A file that holds no design (emptied after a save) is removed without a question.
    write_file(autosave_file(0), std::string(4, '\0'));
    alerts.clear();
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    EXPECT_FALSE(contains(alerts, "Recover design"));
    EXPECT_FALSE(fs::exists(autosave_file(0)));
}

TEST_F(Autosave, DamagedFilesArePutAsideWithAWarningAndTheStartGoesOn) {
    std::string board;
    const std::string image = saved_image(board);
    std::string garbled = image;
    for (size_t i = 8; i + 40 < garbled.size(); i += 7)
        garbled[i] = static_cast<char>(0xA5);
    struct CASE {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", image.substr(0, image.size() / 2)},
        {"too short for its offset", image.substr(0, 3)},
        {"offset past the end", image.substr(0, image.size() - 4) + std::string("\xff\xff\xff\x7f", 4)},
        {"negative offset", image.substr(0, image.size() - 4) + std::string("\x00\x00\x00\x80", 4)},
        {"image garbled", garbled},
    };
    for (const CASE& c : cases) {
        clear_state_folder();
        write_file(autosave_file(0), c.bytes);
        alerts.clear();
        answer_alerts({0, 0, 0, 0});
        std::string name, own;
        int objects = -1;
        step([&] {
            name = pcb_editor.file_name;
            objects = object_count();
            own = autosave_path();
        });
        EXPECT_EQ(run("/Q"), EXIT_NORMAL) << c.what;
        EXPECT_TRUE(contains(alerts, "could not be read back")) << c.what;
        EXPECT_EQ(name, "UNTITLED.LYT") << c.what;
        EXPECT_EQ(objects, 0) << c.what;
        EXPECT_FALSE(fs::exists(autosave_file(0))) << c.what;
        EXPECT_TRUE(fs::exists(autosave_file(0) + ".damaged")) << c.what << ": kept aside for the user";
        EXPECT_FALSE(own.empty()) << c.what << ": autosave still works for the run";
    }
}
