#pragma once
// The folder browser of the path controls: the shell's folder dialogue, starting at a folder.
// (The path list edit itself comes with the path controls' own work.)
#include <cstddef>

#include "platform/winuser.h"

// Runs the folder dialogue (owner, title, the folder it starts at or null); 1 when a folder
// was chosen and its path, trimmed, is not empty: the path in out (size bytes; a path that
// does not fit is refused, never cut).
int browse_for_folder(HWND owner, const char* title, const char* start, char* out, size_t size, int flag);
