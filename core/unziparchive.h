#pragma once
// Reads a ZIP archive through minizip: walks its entries, finds one by a wildcard pattern and
// extracts entries into a folder or into a new folder in the per-user temporary folder, which it
// can remove again. Errors are latched as in ZIPARCHIVE.
#include <cstdint>
#include <string>

#include "core/strtable.h"

class UNZIPARCHIVE {
public:
    UNZIPARCHIVE();
    ~UNZIPARCHIVE();
    UNZIPARCHIVE(const UNZIPARCHIVE&) = delete;
    UNZIPARCHIVE& operator=(const UNZIPARCHIVE&) = delete;

    int open(const char* path);
    // 1 when an entry is current; the end of the list leaves none and is no error.
    int first();
    int next();
    // The first entry from the start whose name matches the pattern without regard to case, or
    // null. An error met on the way (a damaged archive) stays latched; finding nothing is none.
    const char* find(const char* pattern);
    // Extracts the current entry as a file named by the last component of its name (folders in
    // the archive are not made); an entry for a folder is passed over. A name whose last
    // component is "." or ".." is refused (error 9), so no entry writes outside the folder.
    // folder: in and out, MAX_PATH bytes; null or use_temp: the per-user temporary folder.
    int extract(char* folder, int use_temp);
    // Every entry from the first into one folder (with new_folder a fresh "~UNZ%04X" in it);
    // stops at the first failure.
    int extract_all(char* folder, int use_temp, int new_folder);
    // Deletes the files of the folder the reader made (not those beginning with '.') and the
    // folder; the result of removing the folder, 0 when none was made.
    int remove_folder();
    int close();
    void clear_error();

    int error() const { return error_; }
    const char* error_text() const { return error_text_.c_str(); }
    const char* current_name() const { return index_ >= 0 ? name_.c_str() : nullptr; }
    int32_t current_index() const { return index_; }
    const std::string& created_folder() const { return created_folder_; }

    static STRTABLE& error_table();
    static const char* error_arguments(int number);

private:
    int read_current(int failure);
    bool choose_folder(const char* given, int use_temp, int new_folder, std::string& out);
    int extract_into(const std::string& folder);
    void latch(int number, ...);

    void* archive_ = nullptr;
    std::string archive_name_;
    int32_t index_ = -1;
    std::string name_;
    void* info_; // minizip's entry record
    std::string created_folder_;
    int error_ = 0;
    std::string error_text_;
};
