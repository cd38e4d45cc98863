#pragma once
// The part libraries of one kind (package or symbol libraries): every library file of that
// type found in the current folder and on the library path, the order in which they are
// searched (newest part wins, earlier library on a tie) and the hidden ones, which stay open
// but are never searched. The order lives in the settings under the set's section name.
#include <cstdint>

#include "core/ptrarray.h"
#include "layout/library.h"

class LIBSET {
public:
    // One library of the set: the file name without folder and extension, and the library.
    struct ELEMENT {
        char name[LIBRARY::PATH_SIZE] = {};
        LIBRARY library;
    };

    LIBSET(int32_t grow_step, int indexed);
    ~LIBSET();
    LIBSET(const LIBSET&) = delete;
    LIBSET& operator=(const LIBSET&) = delete;

    // Opens every library of the type in the current folder, then in each folder of the
    // ";"-separated list (a file name met in an earlier folder is skipped), then loads the
    // search order. A library that cannot be opened is left out with a warning naming the
    // error; the others are still found.
    void scan(const char* folders, const char* type_text);
    // The search and writable lists from the order and hidden names (null: from the settings).
    void load_order(const char* const* order, int order_count, const char* const* hidden, int hidden_count);
    // The search order into the settings ("000", "001", ... under the section's "\Order").
    void save_order();
    // Every library not held open re-reads its directory.
    void refresh();
    // save_order, then every library is closed and freed.
    void close();

    // A library file opened without type check and appended to every list (writable unless
    // read-only); null when it does not exist or cannot be read.
    ELEMENT* add_library(const char* path);
    // Closes a writable library, takes it out of the lists and deletes its file: whether the
    // file was deleted (0 for a name not in the writable list).
    int delete_library(const char* name);
    // Closes a library of the set and takes it out of the lists, leaving its file alone (one
    // that could not be opened again after a change of its file): whether it was in the set.
    int remove_library(const char* name);
    // Mode 1 makes a library of the search order read-only, 0 writable, -1 toggles; the
    // writable list follows. The result of the attribute change, 1 when nothing was needed,
    // 0 for a name not in the search order.
    int set_read_only(const char* name, int mode);

    // The entry of the name with the latest time stamp over the search order (the earlier
    // library on equal stamps): whether one was found.
    bool find_entry(const char* name, LIBENTRY** entry, LIBRARY** library) const;
    // A copy of that entry's block, or empty.
    LIBRARY::BLOCK read_part(const char* name) const;
    // The positions of the library of that name (ignoring case) in all, search and writable
    // (-1 where absent); the result is the position in all.
    int32_t find_library(const char* name, int32_t positions[3] = nullptr) const;

    // "Package Library" for "PACKAGE LIBRARY": letters, digits and spaces, each word
    // capitalised; the settings section of the set.
    static void section_name(const char* type_text, char* out, size_t size);

    const char* type_text() const { return type_text_; }
    int indexed() const { return indexed_; }
    ELEMENT* all(int32_t i) const { return static_cast<ELEMENT*>(all_.at(i)); }
    ELEMENT* search(int32_t i) const { return static_cast<ELEMENT*>(search_.at(i)); }
    ELEMENT* writable(int32_t i) const { return static_cast<ELEMENT*>(writable_.at(i)); }
    int32_t all_count() const { return all_.count(); }
    int32_t search_count() const { return search_.count(); }
    int32_t writable_count() const { return writable_.count(); }

private:
    ELEMENT* open_element(const char* path, const char* type_text);
    void append_searched(ELEMENT* element);

    char type_text_[LIBRARY::TYPE_SIZE + 1] = {};
    int indexed_;
    PTRARRAYOF<ELEMENT> all_;
    PTRARRAY search_;
    PTRARRAY writable_;
};
