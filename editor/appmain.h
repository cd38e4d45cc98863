#pragma once
// The program's entry: binds the program to its resources library (the program's own path with
// the extension "DLL"), opens the settings, builds the windows and the editor, reads the command
// line and either builds a package library from a layout without showing a window (batch mode)
// or shows the frame and runs the editing loop until the user quits; then takes everything down
// again in a fixed order.
//
// The command line is a list of words (a word in double quotes may hold blanks). A word is a
// switch only when it is one of the program's switches as a whole word, beginning with '/' or
// '-': "/Q" (no splash form), "/r" (delete every stored setting), "/R", "/m", "/M" (start
// without the stored preferences; "/r" too), "/C<x>" with an optional "=name" or ":name" ("/CL"
// after the layout name builds a package library), "/M=name" or "/M:name" (a macro file), "/S=name"
// or "/S:name" (the DDE service name), "/D" (a session only for DDE clients: the frame is not
// shown, and the program ends when its last client disconnects). Letters after the switch character are taken
// in any case except Q and r, whose entry tests are exact. Every other word, such as /home/me/board.lyt, is a
// file name; a later one replaces an earlier one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

class PCBEDITOR;

// Exit codes: a normal run or batch build, a missing resources library, a batch build that
// could not open its target library or wrote no package.
enum : int { EXIT_NORMAL = 0, EXIT_NO_RESOURCES = 1, EXIT_BATCH_FAILED = 2 };

// Longest layout name and target library name taken from the command line.
constexpr size_t COMMAND_LINE_NAME_MAX = 256;
constexpr size_t TARGET_LIBRARY_MAX = 516;

int app_main(HINSTANCE instance, HINSTANCE previous, const char* command_line, int show);

// The words of a command line.
std::vector<std::string> command_line_words(const char* command_line);
// One word as a switch: the switch character, the letter (upper-cased), the sub-letter of C
// (upper-cased, 0 otherwise), whether "=" or ":" and a value follow, and the value. False for a
// word that is not one of the program's switches.
struct SWITCHWORD {
    char lead = 0;
    char letter = 0;
    char sub = 0;
    bool has_value = false;
    std::string value;
};
bool parse_switch_word(const std::string& word, SWITCHWORD& out);

// The entry's own tests: "/r" deletes the settings, "/Q" hides the splash, and "/r", "/R",
// "/m", "/M" (with or without a value) skip the stored preferences.
bool command_line_deletes_settings(const char* command_line);
bool command_line_no_splash(const char* command_line);
bool command_line_skips_preferences(const char* command_line);
// "/D" (any case): the frame is never shown.
bool command_line_dde_only(const char* command_line);

// Fills the layout name and the batch target (both empty when absent) and sets the editor's
// macro file and DDE service name. A name longer than its limit is refused with a warning,
// never cut. With ignore_layout (a design was recovered) the layout name is not taken but the
// switches are.
void parse_command_line(PCBEDITOR& editor, const char* command_line, std::string& layout_name,
                        std::string& target_library, int ignore_layout = 0);

// The window part of shut-down.
void app_shutdown(PCBEDITOR& editor);

// The resources library of the run (null before it is loaded).
extern HMODULE app_resources;
