#pragma once
// The program's one way of asking for a file name to open or to save: the system's open and
// save dialogues with a compact filter text ("Text Files/*.TXT/All Files/*.*", '/' or '|'
// between names and patterns) from which the default extension is taken, and the initial
// folder remembered.
//
//   FILESLCT selector("Load Layout", 0, "Layout Files/*.LYT/All Files/*.*", 1);
//   if (selector.open("board.lyt", &read_only)) use(selector.file);
//
// So far the dialogue itself; the enlarged dialogue with its relayout, the list mode and the
// places bar of the "Open Dialog Form" settings come with the file selector's own work.
#include <cstdint>
#include <string>

class FILESLCT {
public:
    // Own flags: the dialogue may change the current folder; open offers a name that does not
    // exist for creation.
    enum : int32_t { CHANGE_FOLDER = 0x2, MAY_CREATE = 0x4 };
    static constexpr int FILE_SIZE = 517;

    FILESLCT(const char* title, int32_t flags, const char* filter, int32_t filter_index);

    // A non-null title replaces the old one; an empty filter is "All Files/*.*" with index 1.
    void set_filter(const char* title, int32_t flags, const char* filter, int32_t filter_index);
    // The initial folder (null: the current folder); clears the file name.
    void set_directory(const char* folder);
    // The name made a full path (no file access): its folder becomes the initial folder. This
    // selector when the name is not empty, else null.
    FILESLCT* set_file(const char* name);
    // Run the dialogue: this selector with the chosen name in file, or null when cancelled. For
    // open, read_only (when given) shows the read-only box and receives its state.
    FILESLCT* open(const char* initial, int* read_only);
    FILESLCT* save(const char* initial);

    char file[FILE_SIZE] = "";
    std::string title;
    std::string filter_list; // names and patterns, each NUL-ended, and a final NUL
    int32_t filter_index = 1;
    std::string default_ext;
    std::string initial_folder;
    int32_t flags = 0;

private:
    FILESLCT* run(const char* initial, bool save, int* read_only);
};
