#pragma once
// The window classes the program registers and the exported window procedures that hand
// messages to window objects (window.h).
//
// Four classes are registered once at start-up with the entry's class word ("QUOR"):
// "XJ_%s_NoDC" (child panes), "XJ_%s_DClkNoDC" (the frame: double clicks), "XJ_%s_OwnDC" (the
// board views) and "XJ_%s_TOOLTIP" (tooltip windows). The first three keep their object in the
// first window long, pointer-sized: a creator calls CreateWindowEx with the class name and then
// WINDOW::attach; its destructor clears the long (WINDOW::detach) before DestroyWindow. Messages
// that arrive before the object is stored or after it is cleared get DefWindowProc.
#include "platform/winuser.h"

enum class WINDOWCLASS { NODC, DCLKNODC, OWNDC, TOOLTIP };

// Adds the atom "XJ_THISPTR" and registers the four classes; 1 when all were registered (a
// second call while registered changes nothing and answers 1).
int register_window_classes(const char* class_word);
// Unregisters them and deletes the atom.
void unregister_window_classes();
// The class name; the classes are registered with the word "QUOR" when nobody registered them.
const char* window_class_name(WINDOWCLASS kind);

// The name of the window property that holds an attached object: the atom "XJ_THISPTR" (the
// name itself while the atom does not exist).
LPCSTR window_object_property();
// True for a window whose class procedure is wincallback (the framework classes and the
// toolkit's own classes): its first window long holds its object.
bool is_framework_window(HWND window);

// The framework classes' procedure: the object in window long 0, else DefWindowProc.
LRESULT wincallback(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The procedure of subclassed windows: the object named by the "XJ_THISPTR" property.
LRESULT hookcallback(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Tooltip windows: the window text on one line, centred, on the tooltip colours.
LRESULT ttcallback(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
