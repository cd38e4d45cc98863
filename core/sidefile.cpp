#include "core/sidefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "core/pathutil.h"

SIDEFILE::SIDEFILE(int create_allowed) : create_allowed_(create_allowed ? 1 : 0) {}

SIDEFILE::~SIDEFILE() {
    close();
}

std::string SIDEFILE::with_extension(const char* base_path) const {
    if (!base_path || !*base_path) return {};
    std::vector<char> out(std::string(base_path).size() + extension_.size() + 2);
    return path_set_ext(out.data(), out.size(), base_path, extension_.c_str()) ? out.data() : std::string();
}

void SIDEFILE::set_path(const char* base_path, const char* extension) {
    close();
    extension_ = extension ? extension : "";
    path_ = with_extension(base_path);
}

int SIDEFILE::open(int keep_open) {
    if (file_) return 1;
    if (path_.empty()) return 0;
    file_ = std::fopen(path_.c_str(), "r");
    // "x": a file that exists but could not be read is never truncated.
    if (!file_ && create_allowed_) file_ = std::fopen(path_.c_str(), "w+x");
    if (!file_) return 0;
    if (!keep_open) close();
    return 1;
}

void SIDEFILE::close() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    struct stat st;
    if (!path_.empty() && stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        unlink(path_.c_str());
}

int SIDEFILE::move_to(const char* base_path) {
    std::string moved = with_extension(base_path);
    if (!file_) {
        path_ = moved;
        return 1;
    }
    if (moved == path_) return 1;
    close();
    path_ = moved;
    int opened = open(1);
    // Closing deletes the file only when it is empty: a companion file that already has
    // content at the new path stays.
    if (opened && create_allowed_) close();
    return opened;
}
