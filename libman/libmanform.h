#pragma once
// The library manager's form "LM_MEF": the libraries of one set two at a time, a left and a
// right library each with its list of parts, and the operations between them (libmanager.h).
// The list that last took the focus is the source, the other the destination; the icon DIR
// shows the direction. After every operation the sides it changed are refilled, the side
// texts say what each library is (none, older than version 3.00, read-only, writable) and the
// buttons are enabled by what the operation needs:
//   137 copy, 138 move   parts selected, two libraries, the destination (move: both) writable
//   129 delete, 164 ADI  parts selected, the source writable
//   134 rename           a current part, the source writable
//   151 information, 165 dump   a source library
//   136 new library      the set has a type, or there is a source library
//   139 delete library, 148 compact   the source writable
//   142 back up          either library
//   170 read-only        the setting "Allow Change Attributes"
//   146, 147 all, none   the source list has parts
//   149 names, 174 order, 166 help   always
// Settings, section "Library Manager": "Allow Change Attributes", "Sort Library Lists" and
// "Source LIbrary Left" (flags, default Yes), "Left Library", "Right Library", "Last ADI File".
//
// While it runs, the manager's questions, warnings and progress line are its own (alerts and
// its STATUS line, where Esc stops a long operation and the Cancel that key makes is swallowed
// once), unless other LIBMANHOOKS are installed (tests), which then hear them.
#include <string>

#include "forms/form.h"
#include "layout/libset.h"

// Opens the manager over the set (its type text, or none) with the title; returns when the
// user closes it.
void library_manager(LIBSET& set, const char* title);
// The manager's title for a picker pane's caption: "PACKAGES" gives "Package Libraries Manager"
// (first letter upper case, the rest lower case, a final S dropped).
std::string library_manager_title(const char* caption);

// The form's callback.
int library_manager_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);

// The progress line in the status control: no label clears it; with a total it shows
// "\"label\": nn%" when the percentage of done is a multiple of 5 (other steps only poll Esc);
// without a total the label. The form's owner is repainted first. 1 when Esc was pressed since
// the last call.
int library_progress(HWND status, const char* label, int done, int total);

// One side of the form: the set's library named by the drop-down (ignoring case, in search
// order), or null. The list gets its entry names in columns (six fifths of the widest name,
// at least 24 pixels) and the count control "%d Items (%d Free).".
LIBRARY* library_side_refresh(LIBSET& set, HWND drop_down, HWND list, HWND count);

// The names form "LM_ENF" over a PARTNAMES (libmanager.h), its callback.
int names_list_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
