#pragma once
// PATHEDIT (template kind 0xAF): a search path, which the caller keeps as one text with ";"
// between the folders, edited as a numbered list of folders (with the folder icon "SMALLFOLDER",
// or "SMALLFOLDERX" for a folder that does not exist) beside the buttons up, down, remove and
// add; or, when the setting "Manual Path Edits" is on, as a multi-line edit with one folder a
// line. Commands (the menu "PATHEDITMENU" on a right click, keys, the buttons):
//   208 Ctrl+A select all          209 add (Ctrl+I; the folder browser)   210 remove (Delete)
//   211 up   212 down              213 cut (Ctrl+X)   214 copy (Ctrl+C)   215 paste (Ctrl+V)
//   216 remove the paths whose folders do not exist
//
// Parameter text (after NAME,FLAGS): MAXIMUM,PATHS
//   MAXIMUM  the number of paths allowed, a number or "*" (-1 or nothing: no limit)
//   PATHS    a bound control takes a buffer (pointer and size) from the arguments; otherwise
//            "*" a text from the arguments, or the rest of the parameter text
//
// A folder path is at most 259 characters and is never cut: one typed, pasted or browsed that
// is longer is refused with a warning; one loaded from the caller's buffer is kept whole and
// left to the validation. Paths that do not fit the caller's buffer are never dropped silently:
// the validation warns and the form stays open, and no shortened text is stored.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"

class GRAPHICBTN;

// The longest folder path a list holds.
constexpr size_t PATH_MAX_LENGTH = 259;

// Commands of the path list.
enum : int {
    PATH_SELECT_ALL = 208,
    PATH_ADD = 209,
    PATH_REMOVE = 210,
    PATH_UP = 211,
    PATH_DOWN = 212,
    PATH_CUT = 213,
    PATH_COPY = 214,
    PATH_PASTE = 215,
    PATH_REMOVE_MISSING = 216,
};
// The child windows' ids.
constexpr int PATH_LIST_ID = 0x100, PATH_UP_ID = 0xBA, PATH_DOWN_ID = 0xBB, PATH_REMOVE_ID = 0x81,
              PATH_ADD_ID = 0x9B;

// The parts of a search path: split at ";", each part trimmed (an empty part an empty path);
// an empty text has no parts.
std::vector<std::string> split_search_path(const char* text);
// The paths joined with ";".
std::string join_search_path(const std::vector<std::string>& paths);

// Runs the shell's folder dialogue (owner, title, the folder it starts at or null); 1 when a
// folder was chosen and its path, trimmed, is not empty: the path in out (size bytes; a path
// that does not fit is refused, never cut).
int browse_for_folder(HWND owner, const char* title, const char* start, char* out, size_t size, int flag);

class PATHEDIT : public DLGCONTROL {
public:
    explicit PATHEDIT(const CONTROLSPEC& spec);
    ~PATHEDIT() override;
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    int validate(int quiet) override;
    void transfer(int direction) override;

    // Inserts the text's paths at the position (-1 replaces all; in manual mode each is a line
    // appended); with D stores. from_user: a path over PATH_MAX_LENGTH is refused with a warning
    // (false), else it is kept whole.
    bool set_paths(const char* text, int position, bool from_user = false);
    // The paths (all, or the selected ones) joined with ";" into the buffer as far as whole paths
    // fit; the length the whole text needs (without its NUL).
    size_t get_paths(char* buffer, size_t size, int selected_only) const;
    // The paths as the control holds them (manual mode: the non-empty lines, trailing white space
    // removed).
    std::vector<std::string> paths() const;
    std::vector<int> selection() const;
    void select_only(const std::vector<int>& indexes);
    void clear(int notify);
    void remove_missing();
    void command(int id);

    bool manual() const { return manual_; }
    HWND list = nullptr; // the list, or the manual edit
    int max_paths = -1;
    char* buffer = nullptr;
    size_t buffer_size = 0;

private:
    void layout();
    void update_buttons();
    void store_if_bound();
    void insert_at(const std::vector<std::string>& paths, int position);
    void remove_selected();
    void move_selected(int step);
    bool copy_selected();
    void paste();
    void browse();
    void tidy_manual_text();
    std::string label() const;
    void draw_item(DRAWITEMSTRUCT* item);
    LRESULT list_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    bool manual_ = false;
    std::vector<std::unique_ptr<GRAPHICBTN>> buttons_;
    HWND tooltip_ = nullptr;
    std::unique_ptr<WINDOW> list_hook_;
};

DLGCONTROL* make_path_edit(const CONTROLSPEC& spec);
