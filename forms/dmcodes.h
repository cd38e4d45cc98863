#pragma once
// The forms toolkit's own window messages: the DM protocol between a form, its callback and
// its controls (0x600 + n), and the notifications controls send their form (0x620 and up).
#include "platform/wintypes.h"

constexpr UINT DM_INITIALISE = 0x601; // 0, 0: callback 3 aborts, 2 skips the defaults, 4 keeps the focus
constexpr UINT DM_SHOWN = 0x602;      // the form became visible
constexpr UINT DM_SUSPEND = 0x603;    // result id; LOWORD(lParam) validate, HIWORD its argument
constexpr UINT DM_CLOSE = 0x604;      // result id: answer 1 when the values are stored back
constexpr UINT DM_TERMINATE = 0x605;  // the last message of a closing form
constexpr UINT DM_UPDATEARGS = 0x606; // every control stores its value (callback 2 skips)
constexpr UINT DM_NEXTTAB = 0x607;    // Ctrl+Tab: wParam 0x8000 with Shift; nonzero consumes it
constexpr UINT DM_ENDFORM = 0x608;    // result id: a page ends its tabbed form
constexpr UINT DM_PAGESHOWN = 0x609;  // to a page: 1 shown, 0 hidden
constexpr UINT DM_GETLABEL = 0x60A;   // id << 16 | buffer size, buffer: 1 with a label
constexpr UINT DM_GETHELPID = 0x60B;  // to controls: 0 or forced, the HELPINFO record
constexpr UINT DM_SETACTIVE = 0x60C;  // bit 0: draw the 3-D caption always active
constexpr UINT DM_WANTKEY = 0x60E;    // to the window a key goes to: nonzero skips navigation
constexpr UINT DM_GETNAME = 0x60F;    // size, buffer: the template name
constexpr UINT DM_BUTTON = 0x620;     // button id: a button of a tabbed form was pressed
