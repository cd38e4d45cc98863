#pragma once
// The file-name edit (kind 0xAD): a frame holding a text edit for a file or folder name and a
// browse button that opens the file selector (or the folder browser). A name is kept relative
// to the base folder (the current folder when none is set) unless it is kept as typed.
//
// Parameters (after NAME,FLAGS): OPTIONS,FILTER,MAXIMUM,SELECTOR,VALUE
//   OPTIONS   A as typed (never made relative), E may be empty, G grey background, M must
//             exist, N names only, P a folder, R read-only
//   FILTER    the edit's filter: "*" from the arguments, DEFAULT (the characters of a file name;
//             with N no folder separators), else a specification (charset.h); control codes pass
//   MAXIMUM   a number, "*" or "-" (259)
//   SELECTOR  the file selector's filter list ("Layouts/*.LYT/All Files/*.*")
//   VALUE     bound: a char buffer from the arguments (its size bounds the store); "*" a text
//             argument; else the text
#include <string>

#include "forms/button.h"
#include "forms/textedit.h"

// The ids of the inner edit and the browse button in the frame.
constexpr int FNAME_EDIT_ID = 0x100, FNAME_BUTTON_ID = 0x200;
// The longest name kept.
constexpr size_t FNAME_MAX = 259;

class FNAMEEDIT : public DLGCONTROL {
public:
    explicit FNAMEEDIT(const CONTROLSPEC& spec);
    ~FNAMEEDIT() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    int validate(int quiet) override;
    void transfer(int direction) override;

    // The folder names are made relative to (null: the current folder).
    void set_base_folder(const char* folder);
    // Stores a name as the edit keeps it (as typed with A, else relative) and shows it.
    void set_name_text(const char* text);
    // The browse button: the file selector or the folder browser; 1 when a name was chosen.
    int browse();

    std::string name_text; // the current name
    std::string selector_filter;
    std::string base_folder;
    bool names_only = false, folder = false, must_exist = false, as_typed = false, grey = false;
    TEXTEDIT* edit = nullptr;
    GRAPHICBTN* button = nullptr;

private:
    void layout();
    // The full name: as typed with A, else joined to the base (or the current) folder.
    std::string full_name() const;

    FORMVARIABLE buffer_;
};

DLGCONTROL* make_file_name_edit(const CONTROLSPEC& spec);
