/*
 * Gives a test its own folder under /tmp and runs a program there in a child process. The folder
 * lives as long as its SCRATCH object, whose destructor deletes it with its contents. The child's
 * standard output comes back through a pipe, and its exit code is collected after the pipe is
 * drained.
 */
#include "scratch.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace bs1test {

SCRATCH::SCRATCH() {
    char name[] = "/tmp/kelpmoor-test-XXXXXX";
    dir = ::mkdtemp(name);
}

SCRATCH::~SCRATCH() {
    fs::remove_all(dir);
}

void SCRATCH::write(const std::string& name, const std::string& text, fs::perms perms) {
    // The temporary stream closes at the end of this statement, so the text is written before a
    // read-only mode can apply.
    std::ofstream(dir / name, std::ios::binary) << text;
    fs::permissions(dir / name, perms);
}

std::string SCRATCH::read(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> SCRATCH::names() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

int run_program(const fs::path& dir, const std::vector<std::string>& args, std::string& output,
                const std::string& program, unsigned long file_size_limit) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        // _exit keeps the forked child from flushing stream buffers copied from the test process.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::signal(SIGXFSZ, SIG_DFL);
        if (file_size_limit != 0) {
            const rlimit limit{file_size_limit, file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::unsetenv("KELPMOOR");
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buf[4096];
    ssize_t n;
    // Reading ends once every write end is closed, hence the parent's close above. Waiting first
    // could hang, with the child blocked on a full pipe.
    while ((n = ::read(out[0], buf, sizeof buf)) > 0)
        output.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace bs1test
