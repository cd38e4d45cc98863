#pragma once
// What the list and combo classes share in talking to their form: notifications sent to the
// form (the control window's parent) and the filter of system commands a control reports
// instead of carrying out.
#include "forms/dlgcontrol.h"

// Sends the notification to the control's form; the form's answer (0 without a window).
LRESULT notify_form(const DLGCONTROL& control, UINT message, WPARAM wparam, LPARAM lparam);
// The key code and the control id of a key notification: key << 16 | id.
WPARAM key_and_id(const DLGCONTROL& control, WPARAM key);
// Whether the control reports the system command instead of carrying it out: flag S (CTL_S)
// and the secondary style bit n, where n is the command's code shifted right by 4, modulo 32.
bool reports_system_command(const DLGCONTROL& control, WPARAM command);
// The 3-D border over the window's own border (after the default non-client paint), for
// controls without the 3-D flag that have a border; 1 when drawn.
int draw_control_border(const DLGCONTROL& control);
