#pragma once
// A companion file of the design beside it (the netlist file, extension "SDF"): it follows the
// design's path with its own extension and deletes itself when left empty.
#include <cstdio>
#include <string>

class SIDEFILE {
public:
    explicit SIDEFILE(int create_allowed = 1);
    ~SIDEFILE();
    SIDEFILE(const SIDEFILE&) = delete;
    SIDEFILE& operator=(const SIDEFILE&) = delete;

    // Closes an open file, then takes the base path with its extension replaced by the given
    // one, and remembers the extension.
    void set_path(const char* base_path, const char* extension);
    // 1 when the file could be opened: already open; else opened for reading, or, when that
    // fails and creation is allowed, created for update (an existing file is never
    // truncated). Without keep_open it is closed again at once: a check that it exists or
    // can be made, which leaves no empty file behind.
    int open(int keep_open);
    // Closes the file and deletes it when it is empty.
    void close();
    // Follows the design to a new base path. With no file open only the path changes (1).
    // Otherwise, for a new path, the open file is closed (deleted when empty) and the file at
    // the new path opened; with creation allowed it is then closed again, and deleted only
    // when empty. The result of opening.
    int move_to(const char* base_path);

    const char* path() const { return path_.c_str(); }
    std::FILE* file() const { return file_; }
    int is_open() const { return file_ != nullptr; }

private:
    std::string with_extension(const char* base_path) const;

    int create_allowed_;
    std::string path_;
    std::string extension_;
    std::FILE* file_ = nullptr;
};
