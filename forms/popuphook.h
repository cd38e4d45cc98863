#pragma once
// The click-outside hook of popup windows (the colour palette, the path edit's list): while a
// popup is hooked, a button press outside it (client or frame, left or right) is swallowed and
// the popup gets WM_CANCELMODE. The hook library does it when the toolkit has its entry points;
// otherwise the toolkit's own message-filter hook does, for the program's own input.
#include "platform/winuser.h"

void popup_hook_start(HWND popup);
void popup_hook_stop();
