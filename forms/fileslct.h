#pragma once
// FILESLCT: the program's one way of asking the user for a file name to open or to save. It
// runs the system's open and save dialogues with a compact filter text, derives the default
// extension from the first pattern, remembers the initial folder and, as the settings section
// "Open Dialog Form" asks, enlarges the dialogue and lays its controls out again when it is
// resized.
//
//   FILESLCT selector("Load Layout", 0, "Layout Files/*.LYT/All Files/*.*", 1);
//   int read_only = 0;
//   if (selector.open("board.lyt", &read_only)) load(selector.file, read_only);
//
// Filter texts: names and patterns in turn, "/" or "|" between them ("Text Files/*.TXT/All
// Files/*.*"); several patterns of one name are separated by ";". An empty filter is
// "All Files/*.*". Names are paths of this system: "\" is taken as "/" and extensions match
// whatever their case.
//
// Settings ("Open Dialog Form"): "DoFixes" (default on) installs the selector's hook, which
// gives the dialogue the toolkit's look and wrappers (commdlghookfn), enlarges it by "ResizeBy"
// percent (default 130, only above 100), switches its file list to list mode ("SetListMode",
// default on; this system's dialogue has no toolbar, so there is nothing to switch) and lays
// the controls out again on every resize. "FixPlacesBar" asks for a temporary places bar: this
// system's dialogue has none, so nothing is written (the user's policy key is never touched).
#include <cstdint>
#include <string>

#include "platform/commdlg.h"

class FILESLCT {
public:
    // Own flags (bits 0-3; bits 0 and 3 are accepted and do nothing): the dialogue may change
    // the current folder (otherwise it stays as it was); open offers a name that does not exist
    // for creation instead of refusing it. Any value above 15 is reported to the internal-error
    // log and the dialogue still runs.
    enum : int32_t { CHANGE_FOLDER = 0x2, MAY_CREATE = 0x4 };
    // The file buffer, its terminating NUL included.
    static constexpr int FILE_SIZE = 517;

    FILESLCT(const char* title, int32_t flags, const char* filter, int32_t filter_index);
    ~FILESLCT();
    FILESLCT(const FILESLCT&) = delete;
    FILESLCT& operator=(const FILESLCT&) = delete;

    // A non-null title replaces the old one; the flags are stored; the filter list and default
    // extension are made from the filter text (indexes count from 1).
    void set_filter(const char* title, int32_t flags, const char* filter, int32_t filter_index);
    // The initial folder (null: the current folder); clears the file name.
    void set_directory(const char* folder);
    // The name made a full path (no file access): its folder becomes the initial folder and
    // the buffer takes the path. This selector when the buffer is not empty, else null.
    FILESLCT* set_file(const char* name);
    // Runs the dialogue: this selector (file holds the chosen name) or null when the user
    // cancelled. For open, a read-only flag (when given) shows the read-only box ticked as it
    // says and receives its state.
    FILESLCT* open(const char* initial, int* read_only);
    FILESLCT* save(const char* initial);

    char file[FILE_SIZE] = "";
    OPENFILENAME record{};
    int32_t flags = 0;

    // What the filter text made (NUL-separated names and patterns ending in two NULs).
    const std::string& filter_list() const { return filter_list_; }
    const std::string& default_extension() const { return default_ext_; }
    const std::string& initial_folder() const { return initial_folder_; }
    const std::string& title() const { return title_; }

private:
    FILESLCT* run(const char* initial, bool save, int* read_only);

    std::string filter_list_;
    std::string default_ext_;
    std::string initial_folder_;
    std::string title_;
};

// The selector's hook: the toolkit's look and wrappers, the enlarged dialogue and the relayout
// of its controls when it is resized.
UINT_PTR fileslct_hook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
