#pragma once
// The hook library's three entry points, written here: while a popup window is hooked, a button
// press outside it (client or frame, left or right) is taken from the queue before any window or
// loop sees it, and the popup gets WM_CANCELMODE, whichever message loop is running (the popup's
// own, a form's modal loop, the program's main loop).
#include "platform/winuser.h"

// Once at start-up with the library's instance handle (any value here); 1.
int trapwell_init(HINSTANCE library);
// Hooks the popup (a second call moves the hook to the new popup); 1, or 0 for no window.
int trapwell_hook(HWND popup);
// Ends it; 1 when a popup was hooked.
int trapwell_unhook();

// What both the library and the program's own message filter do with a message: a button press
// (client or frame, left or right) at a screen point outside the popup gives the popup
// WM_CANCELMODE and answers true (the press is then swallowed).
bool popup_cancel_on_press_outside(HWND popup, UINT message, POINT screen);
