#pragma once
// Switches the C library to a locale whose decimal separator is a comma, as the program
// runs under a European user's settings. Where no such locale is installed, one is compiled
// with localedef into a temporary folder. Restores the C locale when it goes out of scope.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

class COMMALOCALE {
public:
    COMMALOCALE() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (use(name)) return;
        std::error_code ec;
        dir_ = std::filesystem::temp_directory_path(ec) / ("quor-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_, ec);
        std::string out = (dir_ / "de_DE.UTF-8").string();
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        setenv("LOCPATH", dir_.string().c_str(), 1);
        use("de_DE.UTF-8");
    }
    ~COMMALOCALE() {
        std::setlocale(LC_ALL, "C");
        if (!dir_.empty()) {
            unsetenv("LOCPATH");
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    bool active() const { return active_; }

private:
    bool use(const char* name) {
        if (!std::setlocale(LC_ALL, name)) return false;
        active_ = std::localeconv()->decimal_point[0] == ',';
        return active_;
    }
    std::filesystem::path dir_;
    bool active_ = false;
};
