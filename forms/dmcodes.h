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

// Notifications of the edits, numeric edits, buttons, spin edits and menu buttons (wParam the
// control id unless said otherwise; the form's answer is the callback's).
constexpr UINT DM_HOVER = 0x503;       // edit window or button window, id: the pointer is over it
constexpr UINT DM_BUTTONCLICK = 0x620; // id, the class's change record (button.h)
constexpr UINT DM_OTHERBUTTON = 0x621; // id, the button-up message << 16: a mouse button that does not click
constexpr UINT DM_ODERASE = 0x626;     // device context, window: erase an owner-drawn button
constexpr UINT DM_ODPAINT = 0x627;     // device context, window: paint it
constexpr UINT DM_ODPAINTPRESSED = 0x628; // device context, window: paint it pressed
constexpr UINT DM_TEXTCHANGED = 0x640;    // id, 0: the text of an edit changed
constexpr UINT DM_INTCHANGED = 0x641;     // id, 0: the text of an integer edit changed
constexpr UINT DM_REALCHANGED = 0x642;    // id, 0: the text of a real edit changed
constexpr UINT DM_TEXTFOCUS = 0x643;      // id, EN_SETFOCUS or EN_KILLFOCUS
constexpr UINT DM_INTFOCUS = 0x644;       // id, EN_SETFOCUS or EN_KILLFOCUS
constexpr UINT DM_REALFOCUS = 0x645;      // id, EN_SETFOCUS or EN_KILLFOCUS
constexpr UINT DM_KEYDOWN = 0x647;        // virtual key << 16 | id, key data: nonzero consumes it
constexpr UINT DM_KEYUP = 0x648;          // virtual key << 16 | id, key data: nonzero consumes it
constexpr UINT DM_CHAR = 0x649;           // character << 16 | id, edit window: nonzero consumes it
constexpr UINT DM_DBLCLK = 0x64A;         // id, key state: a double click in an edit
constexpr UINT DM_SPINCHANGED = 0x680;    // id, 0: a spin edit stepped its value
constexpr UINT DM_KEYASSIGNED = 0x730;    // id, key code: the key edit took a key
constexpr UINT DM_MENUPOPUP = 0x738;      // id, the popup menu: answer 1 and it is not shown
constexpr UINT DM_MENUSELECT = 0x739;     // id << 16 | item, the menu: an item is highlighted
constexpr UINT DM_MENUCOMMAND = 0x73A;    // id, the command chosen
constexpr UINT DM_MENUNONE = 0x73B;       // id, 0: the menu closed without a choice
constexpr UINT DM_MENUCLOSED = 0x73C;     // id, the popup menu: after it closed (always)
