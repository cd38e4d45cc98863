#pragma once
// Writes a ZIP archive through minizip, or the same entries as loose files in the archive's
// folder, or both. The first error is latched: its number and text stay, and every later
// operation does nothing and answers 0 until clear_error; each answers 1 while no error is latched.
//
// An archive's entries are deflated (level 9) on worker threads while the next entries are
// made: each entry is held whole in memory, deflated on its own as minizip would deflate it,
// and written into the archive in the order the entries were begun, as soon as it and every
// entry before it are done (at the latest by close). An archive entry that cannot be written
// latches its error at the end_entry, begin_entry or close that writes it. Loose files are
// written through a buffer.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <future>
#include <string>
#include <vector>

#include "core/strtable.h"

class ZIPARCHIVE {
public:
    ZIPARCHIVE(int write_archive, int write_loose_files, int keep_paths);
    ~ZIPARCHIVE();
    ZIPARCHIVE(const ZIPARCHIVE&) = delete;
    ZIPARCHIVE& operator=(const ZIPARCHIVE&) = delete;

    // Closes an open archive first; the path's folder takes the loose files. append adds to an
    // existing archive.
    int open(const char* path, int append);
    // Ends the current entry first. A DOS date and time of 0 means now.
    int begin_entry(const char* name, uint32_t dos_date_time, uint8_t attributes);
    int write(const void* data, size_t n);
    // Formats into 1023 characters and writes with every "\n" turned into "\r\n".
    int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int write_text(const char* text);
    int end_entry();
    // An entry named by the path (its file-name part without keep-paths) holding the file.
    int add_file(const char* path);
    // A comment of white space only counts as none. The archive is closed in any case.
    int close(const char* comment);
    void clear_error();

    int error() const { return error_; }
    const char* error_text() const { return error_text_.c_str(); }

    // The table of error texts, and the argument kinds each number's text takes (a letter each,
    // as printf_signature gives them).
    static STRTABLE& error_table();
    static const char* error_arguments(int number);
    // The text of an error of a table: the entry formatted with the arguments when it takes
    // exactly the kinds expected, else the text for an unknown error number.
    static std::string format_error(const STRTABLE& table, int number, const char* expected, va_list args);

private:
    // An entry deflated, or being deflated, and not yet in the archive.
    struct DEFLATED {
        std::vector<unsigned char> bytes;
        unsigned long crc = 0;
        unsigned long size = 0;
        int rc = 0; // zlib's answer
    };
    struct QUEUED {
        std::string name;
        uint32_t dos_date_time;
        uint8_t attributes;
        std::future<DEFLATED> deflated;
    };
    static DEFLATED deflate_entry(std::vector<unsigned char> data);

    int copy_file(const char* path);
    void latch(int number, ...);
    void flush_loose();
    void close_loose(bool report);
    void close_entry(bool report);
    // Writes the queued entries that are done into the archive, in order; with wait, every one.
    void write_queued(bool wait);
    void write_entry(QUEUED& entry);

    int write_archive_;
    int write_loose_;
    int keep_paths_;
    char folder_[264];
    void* archive_ = nullptr;
    std::string archive_name_;
    std::string loose_path_;
    std::string entry_name_;
    bool entry_open_ = false;
    uint32_t entry_date_time_ = 0;
    uint8_t entry_attributes_ = 0;
    std::vector<unsigned char> entry_bytes_;
    std::deque<QUEUED> queued_;
    std::FILE* loose_ = nullptr;
    std::vector<unsigned char> loose_buffer_;
    int error_ = 0;
    std::string error_text_;
};
