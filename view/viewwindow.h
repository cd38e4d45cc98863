#pragma once
// The window class of the board views (the edit view, the overview, the previews): the
// screen devices create their windows of this class. Its procedure hands each message to the
// view's window object (WINDOW::handle_message) when one is attached; the paint and
// background messages are answered so that what the device drew stays on the screen until the
// editor repaints it.
#include "platform/winuser.h"

// The message a screen device sends to a window it has just created: the view's
// initialisation.
constexpr UINT VIEW_INITIALISE = 1281;

// Registers the class on first use; answers its name.
const char* view_window_class();
LRESULT view_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
