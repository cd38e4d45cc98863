#pragma once
// Library parts made from the tagged objects of the board, and back: a package (its pins, silk,
// mechanical and keep-out graphics, copper and property text), a symbol (its graphics), and the
// breaking of tagged components into free graphics, pads and script blocks. A new or replaced
// part also takes the place of the design's copy, and the other running copies of the program
// hear of the change through the registered message "MaldrinLibraryUpdateMessage".
#include <string>

#include "platform/winbase.h"

class DESIGNDOC;
class LIBRARY;

enum : int {
    MSG_STORE_FAILED = 4101, // %s the library's error
    MSG_NO_SYMBOL_LIBRARY = 4102,
    MSG_NO_SYMBOL_GRAPHICS = 4103,
    MSG_REPLACE_SYMBOL_IN_LIBRARY = 4104, // %s the name
    MSG_NO_PACKAGE_LIBRARY = 4109,
    MSG_REPLACE_PACKAGE_IN_LIBRARY = 4110, // %s the name
    MSG_NO_PINS = 4111,
    MSG_TOO_MANY_TEXTS = 4112,
};

// The wParam of the library message: symbol libraries changed, package libraries changed.
enum : WPARAM { LIBRARY_UPDATE_SYMBOLS = 1, LIBRARY_UPDATE_PACKAGES = 2 };

// The registered library message.
UINT library_update_message_id();
// Posts the library message to every top-level window (and through the platform to the other
// running copies), lParam the main window.
void broadcast_library_update(WPARAM kind);

// A package of the tagged objects stored in a writable package library. With a name (the DDE
// command) the given library is used without a question; without one the form "lb_mpf" asks
// for name, library and classification. 1 when a library was chosen and the package built;
// `made` then receives its name. Every run ends with the library message.
int make_package(DESIGNDOC& editor, const char* name, LIBRARY* library, std::string* made = nullptr);
// A symbol of the tagged graphics stored in the library chosen in "lb_msf": 1 when the form was
// accepted (`made` then receives the name when it was built). The library message follows every
// run past the form that was not cancelled and gave a name.
int make_symbol(DESIGNDOC& editor, std::string* made = nullptr);
// Breaks every tagged object that gives package parts into free graphics (on the layers of their
// lists), free pads (with their pin names) and script blocks on top silk, attached and tagged;
// the objects go to the deleted list (undo brings them back). Refused when the block check of
// locked objects declines. 1 when at least one object was broken up.
int decompose_tagged(DESIGNDOC& editor);
