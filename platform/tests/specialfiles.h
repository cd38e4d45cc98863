#pragma once
// What a file reader or writer meets besides regular files, for tests of this folder and of
// later folders: a pipe nobody writes to, links to endless devices and a folder, each under the
// same file name in a folder of its own; a watchdog that ends the test process when a call it
// guards does not come back; and work run in a child process under a file-size limit.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct SPECIALFILE {
    const char* what;
    std::string path;
};

// dir/<kind>/name for each kind; the folders are made, and so are the files.
inline std::vector<SPECIALFILE> special_files(const std::string& dir, const std::string& name) {
    std::vector<SPECIALFILE> out = {{"a pipe nobody writes to", dir + "/pipe/" + name},
                                    {"a link to /dev/zero", dir + "/zero/" + name},
                                    {"a link to /dev/urandom", dir + "/random/" + name},
                                    {"a folder", dir + "/folder/" + name}};
    for (const SPECIALFILE& f : out)
        std::filesystem::create_directories(std::filesystem::path(f.path).parent_path());
    mkfifo(out[0].path.c_str(), 0600);
    std::filesystem::create_symlink("/dev/zero", out[1].path);
    std::filesystem::create_symlink("/dev/urandom", out[2].path);
    std::filesystem::create_directory(out[3].path);
    return out;
}

// While it lives, the process is ended by SIGALRM after the given seconds: a call that would
// block or loop for ever fails its test instead of stalling the run.
class WATCHDOG {
public:
    explicit WATCHDOG(unsigned seconds) {
        signal(SIGALRM, SIG_DFL);
        alarm(seconds);
    }
    ~WATCHDOG() { alarm(0); }
    WATCHDOG(const WATCHDOG&) = delete;
    WATCHDOG& operator=(const WATCHDOG&) = delete;
};

// Runs the work in a child process whose files may not grow beyond the limit, with SIGXFSZ at
// its default (so the child does what the program's own start-up makes of it). The work's
// result as exit code, or minus the signal that ended the child.
inline int run_with_file_size_limit(rlim_t limit, const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        _exit(work());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1000;
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}
