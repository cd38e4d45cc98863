#pragma once
// The library manager's operations on the libraries of one set, apart from its form: the form
// passes the libraries of its two sides (null where a side has none), the names selected in the
// source list and the current part, and refills its lists afterwards. Questions, warnings and
// the progress line with its Esc poll go through LIBMANHOOKS; every library change goes through
// the library layer (layout/library.h, layout/libset.h).
//
// Each operation is run by the form inside run_library_operation, so that an error the library
// layer raises (library full, read-only, a write that failed, a part that cannot be read) ends
// that operation alone and leaves both libraries as the library layer left them.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/errortrap.h"
#include "layout/libset.h"
#include "libman/adiscript.h"

class LIBRARY;

// The program's name in the manager's messages and the name of its settings key.
inline constexpr const char* LIBMAN_PROGRAM = "QUOR";

// Button lists of the manager's questions ("\" between labels, "+" before the default).
inline constexpr const char* YES_NO = "&Yes\\+&No";
inline constexpr const char* YES_NO_STOP_ALL = "&Yes\\+&No\\&Stop\\&All";

// Shows "Internal Exception: \"<the last error's text>\"\nOperation Aborted.".
void report_operation_error();
// Runs one operation in an error trap: 0, or the code of the error that ended it (reported).
template <class WORK> int run_library_operation(WORK&& work) {
    const int code = trap_run(std::forward<WORK>(work));
    if (code != 0) report_operation_error();
    return code;
}

// The name the manager shows for a library: its file name without folder and extension.
std::string library_display_name(const LIBRARY& library);
// The set's element of the library, or null.
LIBSET::ELEMENT* element_of(const LIBSET& set, const LIBRARY* library);

// ---- Parts between two libraries ----

// Whether parts may go between the two: the same version, else warning 61461 (both versions
// and the program's name).
bool same_version(const LIBRARY& source, const LIBRARY& destination);

struct COPYRESULT {
    int selected = 0;     // names asked for
    int processed = 0;    // names looked at (a part skipped on the user's answer counts)
    int added = 0;        // parts written into the destination
    bool refused = false; // nothing was done: no libraries, other versions, or the user said No
    bool stopped = false; // Esc or Stop
};
// Copies (or moves) the named parts of the source into the destination, in the order given:
// refused for other versions before any question; then the question (with a warning of too
// little room when the destination lacks free entries), and per part the progress line, where
// Esc stops, and for a name the destination has already the question Yes, No, Stop or All. A
// new name when the destination's table is full ends the loop. A part moved takes its other
// names along where the destination has them free (the rest stay with it in the source); then
// the source no longer holds it. When fewer names were processed than asked for, the
// information "Only %d of %d items copied." (moved: 61452). The destination is held open
// meanwhile. Raises the library layer's errors, and LIBRARY::CORRUPTED for a part of the source
// that cannot be read.
COPYRESULT copy_parts(LIBRARY* source, LIBRARY* destination, const std::vector<std::string>& names,
                      bool move);

// After a beep and the question, removes the named parts with all their names (the progress
// line per part; Esc stops): how many parts went.
int delete_parts(LIBRARY* library, const std::vector<std::string>& names);

// What the rename form offers for a name: a pinout script's name ("[NAME]") without its
// brackets in at most 17 characters (prompt 61494), any other name in at most 19 (61495).
struct RENAMEPROMPT {
    std::string text;
    size_t max_length = 19;
    int prompt_id = 61495;
    bool script = false;
};
RENAMEPROMPT rename_prompt(const char* name);
// Gives the part the edited name (a pinout script's brackets put back, cut to the prompt's
// length): 1 when renamed, 0 for an empty or unchanged name, a read-only library, or a name in
// use (warning 61456).
int rename_part(LIBRARY& library, const char* old_name, const char* edited);

// The names of one part as the names form edits them: its names at its data offset, and as many
// more as the library has free entries.
class PARTNAMES {
public:
    PARTNAMES(const LIBRARY& library, const char* part);

    bool valid() const { return offset_ != 0; }
    const std::vector<std::string>& names() const { return names_; }
    int maximum() const { return maximum_; }
    // The list's title: "&Names (maximum %d):".
    std::string title() const;
    // The edit's text as a name: blanks around it dropped, cut to 19 characters.
    static std::string name_of(const std::string& edit);
    // Add is enabled for a name that is new, not empty, while the list is below the maximum.
    bool can_add(const std::string& edit) const;
    bool add(const std::string& edit);
    // The selected name replaced by the edit's name, or removed when that is empty.
    bool replace(size_t index, const std::string& edit);
    bool remove(size_t index);
    // Names separated by line ends or commas, added up to the maximum: false when a character
    // that no name holds (a control character) stopped it there, and the caller beeps.
    bool paste(const char* text);
    // The part's names replaced by the list (LIBRARY::set_names): 1 when done, 0 when the part
    // is gone or a name belongs to another part. Raises LIBRARY::FULL ("Library is full").
    int apply(LIBRARY& library) const;

private:
    int32_t offset_ = 0;
    int maximum_ = 0;
    std::vector<std::string> names_;
};

// The texts of the information form: the library, then the current part (when there is none the
// part's fields read 61509 and has_part is false; an index value the part lacks reads 61510).
struct LIBINFO {
    std::string path, version, max_objects, max_prefixes;
    bool has_part = false;
    std::string name, modified, offset, checksum, cat, subcat, desc, mfr;
};
LIBINFO library_information(LIBRARY& library, const char* part);

// ---- ADI scripts ----

// Whether a script may run: a source library (61441) of devices or packages of version 3.00 or
// later (61442); over the selection, some parts selected (61445); over every library, the
// question 61463.
bool adi_allowed(const LIBRARY* library, bool every_library, size_t selected);
// Applies the script to the named parts, the library held open, the progress line "ADI" per
// part (Esc stops): whether it was stopped.
bool adi_over_parts(const ADISCRIPT& script, LIBRARY& library, const std::vector<std::string>& names);
// Applies it to every part of every writable library of the set; each library is passed to
// visiting first (the form selects it in the source list). Whether it was stopped.
bool adi_over_set(const ADISCRIPT& script, LIBSET& set,
                  const std::function<void(LIBSET::ELEMENT&)>& visiting = nullptr);

// ---- Library files ----

// Makes an empty library of the objects at path with the type text, no prefixes, and adds it to
// the set: its element, or null. An existing file is refused (61444); a folder outside the
// ';'-separated library path asks 61440 first (No cancels). Raises LIBRARY::CREATE_FAILED.
LIBSET::ELEMENT* create_set_library(LIBSET& set, const char* path, const char* type_text, int objects,
                                    const char* library_path);
// Its two steps, for a caller that asks for the number of objects between them: the checks of
// the path (false when refused or cancelled), then the library made and added.
bool new_library_allowed(const char* path, const char* library_path);
LIBSET::ELEMENT* make_set_library(LIBSET& set, const char* path, const char* type_text, int objects);
// After a beep and question 61457, deletes the library's file and takes it out of the set: 1
// when done; a read-only library is refused (61453), a failure warned (61458).
int delete_set_library(LIBSET& set, LIBRARY* library);
// After question 61454, compacts the library (compact_library, progress 61490). A read-only
// library is refused (61453). When it cannot be opened again it is warned (61455) and taken
// out of the set: 0 then, else 1.
int compact_set_library(LIBSET& set, LIBRARY* library);
// Copies each of the two that is open to its ".BAK" (progress 61498): how many were backed up.
int backup_libraries(LIBRARY* left, LIBRARY* right);
// After question 61447 (make read-only) or 61446 (make writable), toggles the library's
// read-only attribute through the set: 1 when changed; a failure warns 61443.
int toggle_read_only(LIBSET& set, LIBRARY* library);
// The set's search order becomes the names' order (the hidden ones stay hidden), stored.
void set_library_order(LIBSET& set, const std::vector<std::string>& names);
// Opens "LIBMAN.HLP" beside the program at its contents: 1, or warning 61460 and 0.
int library_manager_help();
