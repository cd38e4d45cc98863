/*
 * Declares the window, message, menu and painting calls through which the program's window
 * procedures run, and supplies the small pieces they share: pointer-sized packing helpers, plain
 * structs and constants. A class is registered first, CreateWindowEx then makes windows of it, and
 * input and posted messages pass through GetMessage, TranslateMessage and DispatchMessage to the
 * class's WNDPROC, while SendMessage gets its answer directly. Coordinates, key flags and commands
 * are packed into WPARAM and LPARAM as 16-bit halves and taken apart again by the GET_ helpers.
 * Resource numbers and atoms travel in string parameters, so such a pointer may be a small number
 * and not text. Handles obtained from a call have a matching release call, such as BeginPaint with
 * EndPaint or GetDC with ReleaseDC.
 */
#pragma once
// Windows, classes, messages and the message queue, input, timers, menus, cursors, drag and drop,
// the notification-area icon and system colours and metrics: the Win32 windowing subset the
// system's code calls, with the Win32 names and numeric values, implemented on Qt 6.
// Strings are 8-bit Windows-1252 texts, as the system stores them.
#include "platform/msgbox.h"
#include "platform/wingdi.h"
#include "platform/winshell.h"
#include "platform/wintypes.h"

// Each handle gets its own struct type, so passing an HDWP where an HDROP or HWND is expected
// fails to compile.
QUOR_DECLARE_HANDLE(HDWP);
QUOR_DECLARE_HANDLE(HDROP);

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// Integer resource and atom names travel in pointer-sized arguments, as in Win32.
inline LPSTR MAKEINTRESOURCE(uintptr_t id) {
    // The mask keeps the low 16 bits, so that IS_INTRESOURCE recognises the result: 0x12345
    // becomes 0x2345. The pointer carries a number and must not be dereferenced.
    return reinterpret_cast<LPSTR>(id & 0xFFFF);
}
inline LPSTR MAKEINTATOM(ATOM a) {
    // An ATOM is already 16 bits wide and needs no mask. Widening it through uintptr_t fills the
    // upper bits with zeros, so atom 0xC001 becomes the pointer value 0xC001.
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(a));
}
inline bool IS_INTRESOURCE(LPCSTR p) {
    // True when nothing is left above the low 16 bits. Test this before reading a name as text,
    // because a number such as 32512 is not a readable address. A null pointer also answers true.
    return (reinterpret_cast<uintptr_t>(p) >> 16) == 0;
}
inline constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    // MAKELONG gives an unsigned 32-bit value, so the widening to 64 bits adds zeros and not sign
    // bits. MAKELPARAM(0xFFFF, 0xFFFF) is 0xFFFFFFFF, that is 4294967295, and does not compare
    // equal to -1.
    return static_cast<LPARAM>(MAKELONG(lo, hi));
}
inline constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<WPARAM>(MAKELONG(lo, hi));
}
inline constexpr int GET_X_LPARAM(LPARAM lp) {
    // The cast to SHORT restores the sign that LOWORD drops. A low word of 0xFFF6 gives -10, as
    // happens on a monitor to the left of the primary one; plain LOWORD would give 65526.
    return static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lp)));
}
inline constexpr int GET_Y_LPARAM(LPARAM lp) {
    // Takes bits 16 to 31 and ignores the upper half of the 64-bit value. For 0xFFF60005 this
    // gives y = -10, while GET_X_LPARAM gives x = 5.
    return static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lp)));
}
inline constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM wp) {
    // The high word is signed: 0xFF88 is -120, one WHEEL_DELTA towards the user.
    return static_cast<SHORT>(HIWORD(wp));
}
inline constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wp) {
    // The low word of a wheel message holds the MK_ bits, so the wheel distance must be split off
    // before the flags are compared.
    return LOWORD(wp);
}

// GetMessage and PeekMessage fill this and DispatchMessage takes it back. A copy of a message must
// carry lPrivate along with the other fields, since it ties the message to what the queue holds
// for it.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
    DWORD lPrivate; // the queue's own reference (typed text of a key, data of a copied message)
};

// lpszClassName may hold an atom made with MAKEINTATOM, and lpszMenuName a number made with
// MAKEINTRESOURCE. cbWndExtra counts bytes for each window, which are reached through zero or
// positive indexes of GetWindowLongPtr.
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// Not interchangeable with WNDCLASS by a cast: cbSize comes first and pushes style from offset 0
// to 4. Set cbSize to sizeof(WNDCLASSEX) before the call.
struct WNDCLASSEX {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// The lParam of WM_NCCREATE and WM_CREATE points to this. The geometry runs cy, cx, y, x, the
// reverse of CreateWindowEx's parameters, so fill it by name and not by position. style is signed
// here: with WS_POPUP set it is negative, so cast it to DWORD before comparing or shifting.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// cx and cy are a width and a height, not a right and bottom edge. They mean nothing when flags
// has SWP_NOSIZE, and likewise x and y with SWP_NOMOVE. A handler of WM_WINDOWPOSCHANGING may
// change the fields to alter the coming move.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// The size fields are POINTs whose x is a width and y a height; ptMaxPosition alone is a place. A
// handler of WM_GETMINMAXINFO changes the limits in place.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// rgrc[0] is used in both directions in WM_NCCALCSIZE: it arrives as the proposed window rectangle
// and leaves as the client rectangle. Shrinking its edges is what reserves room for a frame.
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

// In WM_STYLECHANGING a handler may still edit styleNew; in WM_STYLECHANGED the change has already
// been made. wParam says whether the normal or the extended style is meant.
struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};

// BeginPaint fills this and EndPaint needs the same structure back. Drawing may be limited to
// rcPaint, which is in client coordinates.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// iContextType decides how to read hItemHandle: a window handle for HELPINFO_WINDOW, a menu handle
// for HELPINFO_MENUITEM. Check it before casting.
struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};

// length must be set to the structure's size before either placement call. rcNormalPosition is the
// restored rectangle, and it is kept while the window is minimized or maximized, which makes it
// the one to store between runs.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// fMask selects which fields are read or written. When a text is fetched, cch goes in as the room
// in dwTypeData and comes back as the text's length, so it must be set again before the structure
// is reused for the next item.
struct MENUITEMINFO {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};

// Sent with WM_MEASUREITEM. The handler's answer is what it writes into itemWidth and itemHeight;
// the fields before them identify the item.
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};

// For ODT_MENU, hwndItem carries the menu's handle in an HWND, so it must not go to window calls.
// itemAction takes ODA_ bits and itemState ODS_ bits, and their values differ.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};

// uFlags tells which of uCallbackMessage, hIcon and szTip are valid. The pair hWnd and uID names
// the icon, so changing or deleting it needs the pair it was added with. szTip holds 127
// characters and the closing null.
struct NOTIFYICONDATA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[128];
};

// The hot spot counts when fIcon is FALSE, that is for a cursor. With a null hbmColor, hbmMask is
// twice the icon's height and holds the AND half above the XOR half: a 32 by 32 cursor has a 32 by
// 64 mask.
struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

// ---- Special window handles ----
inline const HWND HWND_DESKTOP = nullptr;
// These handles are numbers in pointer form and are not constexpr, because a constant expression
// may not contain reinterpret_cast.
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(0xFFFF);
// Null, the same value as HWND_DESKTOP; the parameter it is passed in decides the meaning.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
// The -1 is sign-extended to the full pointer width, so compare with this constant and not with
// 0xFFFFFFFF.
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// 0x80000000 does not fit a positive int. The cast gives the lowest int, -2147483648, a value no
// real coordinate is likely to take.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ---- Class styles ----
constexpr UINT CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008, CS_OWNDC = 0x0020,
               CS_CLASSDC = 0x0040, CS_PARENTDC = 0x0080, CS_NOCLOSE = 0x0200, CS_SAVEBITS = 0x0800,
               CS_GLOBALCLASS = 0x4000;

// ---- Window styles ----
constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000,
                WS_CLIPSIBLINGS = 0x04000000, WS_CLIPCHILDREN = 0x02000000, WS_MAXIMIZE = 0x01000000,
                WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000,
                WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000,
                WS_THICKFRAME = 0x00040000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
                WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000, WS_OVERLAPPEDWINDOW = 0x00CF0000,
                WS_POPUPWINDOW = 0x80880000, WS_CHILDWINDOW = WS_CHILD;
// Extended styles reuse the bits of ordinary ones: WS_EX_CONTROLPARENT and WS_TABSTOP are both
// 0x00010000. They belong in CreateWindowEx's first parameter or under GWL_EXSTYLE, never in the
// plain style.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001, WS_EX_NOPARENTNOTIFY = 0x00000004,
                WS_EX_TOPMOST = 0x00000008, WS_EX_ACCEPTFILES = 0x00000010, WS_EX_TRANSPARENT = 0x00000020,
                WS_EX_TOOLWINDOW = 0x00000080, WS_EX_WINDOWEDGE = 0x00000100, WS_EX_CLIENTEDGE = 0x00000200,
                WS_EX_CONTEXTHELP = 0x00000400, WS_EX_CONTROLPARENT = 0x00010000,
                WS_EX_STATICEDGE = 0x00020000, WS_EX_APPWINDOW = 0x00040000, WS_EX_LAYERED = 0x00080000,
                WS_EX_NOACTIVATE = 0x08000000;

// ---- Window longs and class longs ----
constexpr int GWL_WNDPROC = -4, GWLP_WNDPROC = -4, GWL_HINSTANCE = -6, GWLP_HINSTANCE = -6,
              GWL_HWNDPARENT = -8, GWLP_HWNDPARENT = -8, GWL_ID = -12, GWLP_ID = -12, GWL_STYLE = -16,
              GWL_EXSTYLE = -20, GWL_USERDATA = -21, GWLP_USERDATA = -21;
// The class indexes overlap the window indexes: -12 is GCLP_HCURSOR here and GWL_ID above, and -16
// is GCLP_HMODULE and GWL_STYLE. Passing one to the other family of calls compiles and reaches a
// different value.
constexpr int GCLP_MENUNAME = -8, GCLP_HBRBACKGROUND = -10, GCLP_HCURSOR = -12, GCLP_HICON = -14,
              GCLP_HMODULE = -16, GCL_CBWNDEXTRA = -18, GCL_CBCLSEXTRA = -20, GCLP_WNDPROC = -24,
              GCL_STYLE = -26, GCW_ATOM = -32, GCLP_HICONSM = -34;

// ---- Window messages ----
constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
               WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
               WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E,
               WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUERYENDSESSION = 0x0011, WM_QUIT = 0x0012,
               WM_ERASEBKGND = 0x0014, WM_SYSCOLORCHANGE = 0x0015, WM_ENDSESSION = 0x0016,
               WM_SHOWWINDOW = 0x0018, WM_ACTIVATEAPP = 0x001C, WM_CANCELMODE = 0x001F, WM_SETCURSOR = 0x0020,
               WM_MOUSEACTIVATE = 0x0021, WM_GETMINMAXINFO = 0x0024, WM_DRAWITEM = 0x002B,
               WM_MEASUREITEM = 0x002C, WM_SETFONT = 0x0030, WM_GETFONT = 0x0031,
               WM_WINDOWPOSCHANGING = 0x0046, WM_WINDOWPOSCHANGED = 0x0047, WM_COPYDATA = 0x004A,
               WM_NOTIFY = 0x004E, WM_HELP = 0x0053, WM_CONTEXTMENU = 0x007B, WM_STYLECHANGING = 0x007C,
               WM_STYLECHANGED = 0x007D, WM_GETICON = 0x007F, WM_SETICON = 0x0080, WM_NCCREATE = 0x0081,
               WM_NCDESTROY = 0x0082, WM_NCCALCSIZE = 0x0083, WM_NCHITTEST = 0x0084, WM_NCPAINT = 0x0085,
               WM_NCACTIVATE = 0x0086, WM_GETDLGCODE = 0x0087, WM_NCMOUSEMOVE = 0x00A0,
               WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONUP = 0x00A2, WM_NCLBUTTONDBLCLK = 0x00A3,
               WM_NCRBUTTONDOWN = 0x00A4, WM_NCRBUTTONUP = 0x00A5, WM_NCRBUTTONDBLCLK = 0x00A6,
               WM_NCMBUTTONDOWN = 0x00A7, WM_NCMBUTTONUP = 0x00A8, WM_NCMBUTTONDBLCLK = 0x00A9,
               WM_KEYFIRST = 0x0100, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102,
               WM_DEADCHAR = 0x0103, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106,
               WM_SYSDEADCHAR = 0x0107, WM_KEYLAST = 0x0108, WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111,
               WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115,
               WM_INITMENU = 0x0116, WM_INITMENUPOPUP = 0x0117, WM_MENUSELECT = 0x011F, WM_MENUCHAR = 0x0120,
               WM_ENTERIDLE = 0x0121, WM_UNINITMENUPOPUP = 0x0125, WM_CHANGEUISTATE = 0x0127,
               WM_UPDATEUISTATE = 0x0128, WM_QUERYUISTATE = 0x0129, WM_CTLCOLORMSGBOX = 0x0132,
               WM_CTLCOLOREDIT = 0x0133, WM_CTLCOLORLISTBOX = 0x0134, WM_CTLCOLORBTN = 0x0135,
               WM_CTLCOLORDLG = 0x0136, WM_CTLCOLORSCROLLBAR = 0x0137, WM_CTLCOLORSTATIC = 0x0138,
               WM_MOUSEFIRST = 0x0200, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
               WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
               WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208,
               WM_MBUTTONDBLCLK = 0x0209, WM_MOUSEWHEEL = 0x020A, WM_MOUSELAST = 0x020D,
               WM_PARENTNOTIFY = 0x0210, WM_ENTERMENULOOP = 0x0211, WM_EXITMENULOOP = 0x0212,
               WM_CAPTURECHANGED = 0x0215, WM_DROPFILES = 0x0233, WM_PRINTCLIENT = 0x0318, WM_USER = 0x0400,
               WM_APP = 0x8000;

// WM_SIZE, WM_ACTIVATE, WM_MOUSEACTIVATE, WM_NCHITTEST answers.
constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;
// WORD, because only the low word of WM_ACTIVATE's wParam holds the state; the high word tells
// whether the window is minimized. Comparing the whole wParam fails for a minimized window.
constexpr WORD WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
constexpr LRESULT MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3, MA_NOACTIVATEANDEAT = 4;
// Two answers are negative, so keep the result in a signed type. The sizing edges and corners run
// without a gap from HTLEFT (10) to HTBOTTOMRIGHT (17), which permits a range test.
constexpr LRESULT HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3,
                  HTMENU = 5, HTHSCROLL = 6, HTVSCROLL = 7, HTMINBUTTON = 8, HTMAXBUTTON = 9, HTLEFT = 10,
                  HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16,
                  HTBOTTOMRIGHT = 17, HTBORDER = 18, HTCLOSE = 20, HTHELP = 21;
constexpr int HELPINFO_WINDOW = 1, HELPINFO_MENUITEM = 2;
constexpr WPARAM ICON_SMALL = 0, ICON_BIG = 1;

// Mouse key flags of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008,
                 MK_MBUTTON = 0x0010;
// One notch of the wheel. A distance of 360 is three notches, but a fine wheel may send 40, and 40
// / 120 is 0 in integers, so add up the remainders before dividing.
constexpr int WHEEL_DELTA = 120;

// System commands.
constexpr WPARAM SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                 SC_NEXTWINDOW = 0xF040, SC_CLOSE = 0xF060, SC_KEYMENU = 0xF100, SC_RESTORE = 0xF120,
                 SC_CONTEXTHELP = 0xF180;

// ---- ShowWindow, SetWindowPos, GetWindow, GetAncestor ----
// SW_HIDE, SW_SHOWNORMAL, SW_NORMAL and SW_SHOW come with the shell's declarations.
constexpr int SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4,
              SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7, SW_SHOWNA = 8, SW_RESTORE = 9, SW_SHOWDEFAULT = 10;
// The NO flags switch parts off. With flags of 0, SetWindowPos moves, resizes, reorders and
// activates the window, so a call meant to do one thing has to exclude the rest.
constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOREDRAW = 0x0008,
               SWP_NOACTIVATE = 0x0010, SWP_FRAMECHANGED = 0x0020, SWP_SHOWWINDOW = 0x0040,
               SWP_HIDEWINDOW = 0x0080, SWP_NOCOPYBITS = 0x0100, SWP_NOOWNERZORDER = 0x0200,
               SWP_NOSENDCHANGING = 0x0400;
// A plain number and not a set of bits: GW_HWNDPREV is 3, not GW_HWNDLAST combined with
// GW_HWNDNEXT.
constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4,
               GW_CHILD = 5, GW_ENABLEDPOPUP = 6;
constexpr UINT GA_PARENT = 1, GA_ROOT = 2, GA_ROOTOWNER = 3;
// CWP_ALL is 0, so it cannot be tested with a bitwise and; it means that no skip bit is set.
constexpr UINT CWP_ALL = 0, CWP_SKIPINVISIBLE = 1, CWP_SKIPDISABLED = 2, CWP_SKIPTRANSPARENT = 4;

// ---- Painting ----
constexpr UINT RDW_INVALIDATE = 0x0001, RDW_INTERNALPAINT = 0x0002, RDW_ERASE = 0x0004, RDW_VALIDATE = 0x0008,
               RDW_NOINTERNALPAINT = 0x0010, RDW_NOERASE = 0x0020, RDW_NOCHILDREN = 0x0040,
               RDW_ALLCHILDREN = 0x0080, RDW_UPDATENOW = 0x0100, RDW_ERASENOW = 0x0200, RDW_FRAME = 0x0400,
               RDW_NOFRAME = 0x0800;
// Flags for ScrollWindowEx, despite the prefix shared with the ShowWindow commands. SW_INVALIDATE
// and SW_SHOWMINIMIZED are both 2, and the compiler will not notice a mix-up.
constexpr UINT SW_SCROLLCHILDREN = 0x0001, SW_INVALIDATE = 0x0002, SW_ERASE = 0x0004;
constexpr UINT DCX_WINDOW = 0x0001, DCX_CACHE = 0x0002, DCX_CLIPCHILDREN = 0x0008, DCX_CLIPSIBLINGS = 0x0010,
               DCX_PARENTCLIP = 0x0020, DCX_EXCLUDERGN = 0x0040, DCX_INTERSECTRGN = 0x0080;

// ---- Message queue ----
constexpr UINT PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001, PM_NOYIELD = 0x0002;
// The combined masks are sums of the single bits: QS_MOUSE is 0x0002 + 0x0004 = 0x0006, and
// QS_INPUT adds QS_KEY to make 0x0007. A new input bit would have to be added to them by hand.
constexpr DWORD QS_KEY = 0x0001, QS_MOUSEMOVE = 0x0002, QS_MOUSEBUTTON = 0x0004, QS_POSTMESSAGE = 0x0008,
                QS_TIMER = 0x0010, QS_PAINT = 0x0020, QS_MOUSE = 0x0006, QS_INPUT = 0x0007,
                QS_ALLINPUT = 0x00FF;

// ---- Virtual keys ----
constexpr int VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04, VK_BACK = 0x08,
              VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
              VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
              VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
              VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SELECT = 0x29, VK_PRINT = 0x2A, VK_SNAPSHOT = 0x2C,
              VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_HELP = 0x2F, VK_LWIN = 0x5B, VK_RWIN = 0x5C,
              VK_APPS = 0x5D, VK_SLEEP = 0x5F, VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A,
              VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
              VK_F1 = 0x70, VK_F4 = 0x73, VK_F10 = 0x79, VK_F12 = 0x7B, VK_F24 = 0x87, VK_NUMLOCK = 0x90,
              VK_SCROLL = 0x91, VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3,
              VK_LMENU = 0xA4, VK_RMENU = 0xA5, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC,
              VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB,
              VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_8 = 0xDF, VK_OEM_102 = 0xE2;
constexpr UINT MAPVK_VK_TO_VSC = 0, MAPVK_VSC_TO_VK = 1, MAPVK_VK_TO_CHAR = 2;

// ---- Menus ----
constexpr UINT MF_INSERT = 0x0000, MF_CHANGE = 0x0080, MF_APPEND = 0x0100, MF_DELETE = 0x0200,
               MF_REMOVE = 0x1000, MF_BYCOMMAND = 0x0000, MF_BYPOSITION = 0x0400, MF_SEPARATOR = 0x0800,
               MF_ENABLED = 0x0000, MF_GRAYED = 0x0001, MF_DISABLED = 0x0002, MF_UNCHECKED = 0x0000,
               MF_CHECKED = 0x0008, MF_USECHECKBITMAPS = 0x0200, MF_STRING = 0x0000, MF_BITMAP = 0x0004,
               MF_OWNERDRAW = 0x0100, MF_POPUP = 0x0010, MF_MENUBARBREAK = 0x0020, MF_MENUBREAK = 0x0040,
               MF_UNHILITE = 0x0000, MF_HILITE = 0x0080, MF_DEFAULT = 0x1000, MF_SYSMENU = 0x2000,
               MF_HELP = 0x4000, MF_RIGHTJUSTIFY = 0x4000, MF_MOUSESELECT = 0x8000, MF_END = 0x0080;
// MFT_STRING is 0, so an item is a text item when the other type bits are clear. MFT_RADIOCHECK
// shares 0x0200 with MF_USECHECKBITMAPS and MF_DELETE, so it belongs in fType and not in the flags
// of the older menu calls.
constexpr UINT MFT_STRING = MF_STRING, MFT_BITMAP = MF_BITMAP, MFT_MENUBARBREAK = MF_MENUBARBREAK,
               MFT_MENUBREAK = MF_MENUBREAK, MFT_OWNERDRAW = MF_OWNERDRAW, MFT_RADIOCHECK = 0x0200,
               MFT_SEPARATOR = MF_SEPARATOR, MFT_RIGHTORDER = 0x2000, MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;
// MFS_GRAYED is 0x0003, MF_GRAYED and MF_DISABLED together. MFS_ENABLED, MFS_UNCHECKED and
// MFS_UNHILITE are 0 and can be recognised only by the absence of the opposite bit.
constexpr UINT MFS_GRAYED = 0x0003, MFS_DISABLED = MFS_GRAYED, MFS_CHECKED = MF_CHECKED,
               MFS_HILITE = MF_HILITE, MFS_ENABLED = MF_ENABLED, MFS_UNCHECKED = MF_UNCHECKED,
               MFS_UNHILITE = MF_UNHILITE, MFS_DEFAULT = MF_DEFAULT;
constexpr UINT MIIM_STATE = 0x0001, MIIM_ID = 0x0002, MIIM_SUBMENU = 0x0004, MIIM_CHECKMARKS = 0x0008,
               MIIM_TYPE = 0x0010, MIIM_DATA = 0x0020, MIIM_STRING = 0x0040, MIIM_BITMAP = 0x0080,
               MIIM_FTYPE = 0x0100;
// The zero values are the defaults: left button, left and top alignment. TPM_RETURNCMD changes
// what the BOOL result of the tracking calls means: it becomes the chosen command's identifier, or
// 0 for no choice.
constexpr UINT TPM_LEFTBUTTON = 0x0000, TPM_RIGHTBUTTON = 0x0002, TPM_LEFTALIGN = 0x0000,
               TPM_CENTERALIGN = 0x0004, TPM_RIGHTALIGN = 0x0008, TPM_TOPALIGN = 0x0000,
               TPM_VCENTERALIGN = 0x0010, TPM_BOTTOMALIGN = 0x0020, TPM_NONOTIFY = 0x0080,
               TPM_RETURNCMD = 0x0100;
constexpr UINT ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4, ODT_STATIC = 5;
constexpr UINT ODA_DRAWENTIRE = 0x0001, ODA_SELECT = 0x0002, ODA_FOCUS = 0x0004;
// Do not mix these with the ODA_ bits: 0x0002 is ODS_GRAYED here but ODA_SELECT there, and 0x0004
// is ODS_DISABLED here but ODA_FOCUS there.
constexpr UINT ODS_SELECTED = 0x0001, ODS_GRAYED = 0x0002, ODS_DISABLED = 0x0004, ODS_CHECKED = 0x0008,
               ODS_FOCUS = 0x0010, ODS_DEFAULT = 0x0020, ODS_NOACCEL = 0x0100;

// ---- Cursors and icons ----
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512), IDC_IBEAM = MAKEINTRESOURCE(32513),
                    IDC_WAIT = MAKEINTRESOURCE(32514), IDC_CROSS = MAKEINTRESOURCE(32515),
                    IDC_UPARROW = MAKEINTRESOURCE(32516), IDC_SIZE = MAKEINTRESOURCE(32640),
                    IDC_ICON = MAKEINTRESOURCE(32641), IDC_SIZENWSE = MAKEINTRESOURCE(32642),
                    IDC_SIZENESW = MAKEINTRESOURCE(32643), IDC_SIZEWE = MAKEINTRESOURCE(32644),
                    IDC_SIZENS = MAKEINTRESOURCE(32645), IDC_SIZEALL = MAKEINTRESOURCE(32646),
                    IDC_NO = MAKEINTRESOURCE(32648), IDC_HAND = MAKEINTRESOURCE(32649),
                    IDC_APPSTARTING = MAKEINTRESOURCE(32650), IDC_HELP = MAKEINTRESOURCE(32651);
// Icon and cursor numbers overlap: 32512 is both IDI_APPLICATION and IDC_ARROW, so the choice of
// LoadIcon or LoadCursor decides which is meant. An alias such as IDI_ERROR must stay after the
// name it copies.
inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512), IDI_HAND = MAKEINTRESOURCE(32513),
                    IDI_ERROR = IDI_HAND, IDI_QUESTION = MAKEINTRESOURCE(32514),
                    IDI_EXCLAMATION = MAKEINTRESOURCE(32515), IDI_WARNING = IDI_EXCLAMATION,
                    IDI_ASTERISK = MAKEINTRESOURCE(32516), IDI_INFORMATION = IDI_ASTERISK,
                    IDI_WINLOGO = MAKEINTRESOURCE(32517);
// DI_NORMAL is DI_MASK and DI_IMAGE together, 0x0001 + 0x0002 = 0x0003.
constexpr UINT DI_MASK = 0x0001, DI_IMAGE = 0x0002, DI_NORMAL = 0x0003, DI_DEFAULTSIZE = 0x0008;
constexpr UINT LR_DEFAULTCOLOR = 0x0000, LR_MONOCHROME = 0x0001, LR_DEFAULTSIZE = 0x0040, LR_SHARED = 0x8000;

// ---- The tray icon (MessageBox, MessageBeep and WinHelp come with msgbox.h and winshell.h) ----
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr DWORD NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2;
constexpr UINT NIF_MESSAGE = 0x0001, NIF_ICON = 0x0002, NIF_TIP = 0x0004;

// ---- System colours, metrics and parameters ----
constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_DESKTOP = 1, COLOR_ACTIVECAPTION = 2,
              COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6,
              COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10,
              COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13,
              COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_3DFACE = 15, COLOR_BTNSHADOW = 16,
              COLOR_3DSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19,
              COLOR_BTNHIGHLIGHT = 20, COLOR_3DHILIGHT = 20, COLOR_3DHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21,
              COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24, COLOR_HOTLIGHT = 26,
              COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28, COLOR_MENUHILIGHT = 29,
              COLOR_MENUBAR = 30;
// Some metrics have two names for one index, such as SM_CXFRAME and SM_CXSIZEFRAME, so both cannot
// be cases of one switch. The virtual screen's origin may be negative when a monitor lies left of
// or above the primary one.
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
              SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CXFIXEDFRAME = 7, SM_CYDLGFRAME = 8,
              SM_CYFIXEDFRAME = 8, SM_CYVTHUMB = 9, SM_CXHTHUMB = 10, SM_CXICON = 11, SM_CYICON = 12,
              SM_CXCURSOR = 13, SM_CYCURSOR = 14, SM_CYMENU = 15, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17,
              SM_MOUSEPRESENT = 19, SM_CYVSCROLL = 20, SM_CXHSCROLL = 21, SM_DEBUG = 22, SM_SWAPBUTTON = 23,
              SM_CXMIN = 28, SM_CYMIN = 29, SM_CXSIZE = 30, SM_CYSIZE = 31, SM_CXFRAME = 32,
              SM_CXSIZEFRAME = 32, SM_CYFRAME = 33, SM_CYSIZEFRAME = 33, SM_CXMINTRACK = 34,
              SM_CYMINTRACK = 35, SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37, SM_CXICONSPACING = 38,
              SM_CYICONSPACING = 39, SM_MENUDROPALIGNMENT = 40, SM_CMOUSEBUTTONS = 43, SM_CXEDGE = 45,
              SM_CYEDGE = 46, SM_CXSMICON = 49, SM_CYSMICON = 50, SM_CYSMCAPTION = 51, SM_CXSMSIZE = 52,
              SM_CYSMSIZE = 53, SM_CXMENUSIZE = 54, SM_CYMENUSIZE = 55, SM_CXMAXIMIZED = 61,
              SM_CYMAXIMIZED = 62, SM_CXMENUCHECK = 71, SM_CYMENUCHECK = 72, SM_MOUSEWHEELPRESENT = 75,
              SM_XVIRTUALSCREEN = 76, SM_YVIRTUALSCREEN = 77, SM_CXVIRTUALSCREEN = 78,
              SM_CYVIRTUALSCREEN = 79, SM_CMONITORS = 80;
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029, SPI_GETWORKAREA = 0x0030, SPI_GETICONTITLELOGFONT = 0x001F;

// ---- Windows ----
ATOM RegisterClass(const WNDCLASS* wc);
// Zero means failure. The atom can stand for the class name in later calls when wrapped with
// MAKEINTATOM.
ATOM RegisterClassEx(const WNDCLASSEX* wc);
BOOL UnregisterClass(LPCSTR name, HINSTANCE inst);
BOOL GetClassInfo(HINSTANCE inst, LPCSTR name, WNDCLASS* out);
int GetClassName(HWND hwnd, LPSTR buf, int size);
ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
// Class values are shared, so a change here touches every window of the class and not just hwnd.
ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);
// For a WS_CHILD window, menu carries the child's identifier and not a menu handle. The window
// procedure already receives WM_NCCREATE and WM_CREATE during this call, before the caller has the
// returned handle; param reaches it as lpCreateParams.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
inline HWND CreateWindow(LPCSTR cls, LPCSTR title, DWORD style, int x, int y, int w, int h, HWND parent,
                         HMENU menu, HINSTANCE inst, LPVOID param) {
    return CreateWindowEx(0, cls, title, style, x, y, w, h, parent, menu, inst, param);
}
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// LONG is 32 bits, so a pointer read this way loses its upper half: 0x00007F1234567890 would come
// back as 0x34567890. GWL_USERDATA and GWLP_USERDATA have the same value, so the compiler does not
// catch it; use the Ptr calls for pointers and handles.
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
// Answers the previous value. When replacing GWLP_WNDPROC, keep that answer, since the new
// procedure needs it for CallWindowProc.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
BOOL SetWindowText(HWND hwnd, LPCSTR text);
// size counts the closing null, and the answer does not: a buffer of 8 takes at most 7 characters.
// Allocate GetWindowTextLength plus one.
int GetWindowText(HWND hwnd, LPSTR buf, int size);
int GetWindowTextLength(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND parent);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetTopWindow(HWND parent);
HWND GetDesktopWindow();
BOOL IsChild(HWND parent, HWND hwnd);
// proc answers TRUE to go on and FALSE to stop; lp is handed to it unchanged.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lp);
HWND FindWindow(LPCSTR className, LPCSTR title);
// The property list holds the handle and not what it refers to. Whoever set it should take it off
// with RemoveProp and free the data before the window is gone.
BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data);
HANDLE GetProp(HWND hwnd, LPCSTR name);
HANDLE RemoveProp(HWND hwnd, LPCSTR name);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// ---- Atoms (one table for the program; string atoms from 0xC000) ----
ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalFindAtom(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);
UINT GlobalGetAtomName(ATOM atom, LPSTR buf, int size);
inline ATOM AddAtom(LPCSTR name) {
    // Uses the same table as GlobalAddAtom, so an atom added through either name can be found and
    // deleted through the other.
    return GlobalAddAtom(name);
}
inline ATOM FindAtom(LPCSTR name) {
    return GlobalFindAtom(name);
}
inline ATOM DeleteAtom(ATOM atom) {
    // There is no private table behind this name: the deletion acts on the atoms that the Global
    // calls use too.
    return GlobalDeleteAtom(atom);
}

// ---- Messages and the queue ----
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Returns before the message is handled, so a pointer to the caller's local data would be stale by
// the time it is read. PostMessageWithData exists for that case.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// A posted message whose wParam points at a copy of data (size bytes) that the queue owns: the copy
// lives until the message has been dispatched (or dropped), so a worker thread can hand over values
// that the receiver reads after the sender has moved on. lParam is passed as given.
BOOL PostMessageWithData(HWND hwnd, UINT msg, const void* data, size_t size, LPARAM lp);
void PostQuitMessage(int code);
// Answers 0 for WM_QUIT and -1 for an error, and -1 also counts as true in a bare while condition.
// With first and last both 0 there is no filter by message number.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags);
// Call it before DispatchMessage: it turns key-down messages into queued character messages, and
// without it edit fields would see keys but no WM_CHAR.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL WaitMessage();
// Waits until the queue holds a message of a kind in wakeMask (QS_ bits: one already queued counts,
// seen by an earlier peek or not) or until milliseconds have passed (INFINITE: no limit). Answers
// WAIT_OBJECT_0 + count for a message, WAIT_TIMEOUT when the time is up. The layer has no kernel
// objects to wait on: with handles (count > 0) it fails with ERROR_INVALID_HANDLE.
constexpr DWORD INFINITE = 0xFFFFFFFFu;
// WAIT_OBJECT_0 is 0, so a successful wait for a message with no handles answers 0; compare with
// the names and do not test for truth. WAIT_FAILED has the same bits as INFINITE, one being an
// answer and the other a time limit.
constexpr DWORD WAIT_OBJECT_0 = 0, WAIT_TIMEOUT = 258, WAIT_FAILED = 0xFFFFFFFFu;
// Callers pass a count of 0. With a limit of 50 milliseconds the answer is then 0 when a message
// of a wanted kind is queued, or 258 when the time has run out.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);
DWORD GetQueueStatus(UINT flags);
// A 32-bit millisecond count that wraps after about 49.7 days. Subtract two times as DWORDs and
// the difference stays right: 0x00000010 - 0xFFFFFFF0 is 0x20, or 32 ms.
DWORD GetMessageTime();
// Packs the position as two 16-bit halves; use GET_X_LPARAM and GET_Y_LPARAM so that negative
// coordinates survive.
DWORD GetMessagePos();
BOOL InSendMessage();
UINT RegisterWindowMessage(LPCSTR name);

// ---- Input ----
SHORT GetKeyState(int vk);
// The top bit means the key is down, which makes the SHORT negative, so test for < 0. GetKeyState
// differs in reporting the state as of the message being handled.
SHORT GetAsyncKeyState(int vk);
// state must have room for 256 bytes, one for each virtual key.
BOOL GetKeyboardState(BYTE* state);
UINT MapVirtualKey(UINT code, UINT type);
// Takes the lParam of a key message, whose scan code lies in bits 16 to 23: 0x001E0001 means scan
// code 0x1E.
int GetKeyNameText(LONG lParam, LPSTR buf, int size);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND GetLastActivePopup(HWND owner);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// The answer tells whether the window was disabled before the call, not whether the call
// succeeded.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
UINT GetDoubleClickTime();
BOOL DragDetect(HWND hwnd, POINT pt);

// ---- Geometry and visibility ----
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
HDWP BeginDeferWindowPos(int count);
// May answer a different handle from the one passed in, so carry the result into the next call and
// finally into EndDeferWindowPos. A null answer ends the batch.
HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP dwp);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, RECT* rc);
BOOL GetClientRect(HWND hwnd, RECT* rc);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp);
BOOL AdjustWindowRect(RECT* rc, DWORD style, BOOL menu);
// Grows a wanted client rectangle to the window rectangle around it, so left and top may become
// negative. The size for CreateWindowEx is right - left and bottom - top, not right and bottom.
BOOL AdjustWindowRectEx(RECT* rc, DWORD style, BOOL menu, DWORD exStyle);
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
// A null window stands for the screen, so one call can convert between two windows or between a
// window and the screen.
int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count);
HWND WindowFromPoint(POINT pt);
// pt is in the parent's client coordinates here, whereas WindowFromPoint takes screen coordinates.
HWND ChildWindowFromPoint(HWND parent, POINT pt);
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags);
BOOL FlashWindow(HWND hwnd, BOOL invert);
BOOL AnimateWindow(HWND hwnd, DWORD time, DWORD flags);
constexpr DWORD AW_HOR_POSITIVE = 0x1, AW_HOR_NEGATIVE = 0x2, AW_VER_POSITIVE = 0x4, AW_VER_NEGATIVE = 0x8,
                AW_CENTER = 0x10, AW_HIDE = 0x10000, AW_ACTIVATE = 0x20000, AW_SLIDE = 0x40000,
                AW_BLEND = 0x80000;

// ---- Painting ----
BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
// Takes area out of the update region. A WM_PAINT handler that neither validates nor calls
// BeginPaint leaves the region in place and WM_PAINT keeps coming.
BOOL ValidateRect(HWND hwnd, const RECT* rc);
BOOL ValidateRgn(HWND hwnd, HRGN rgn);
BOOL GetUpdateRect(HWND hwnd, RECT* rc, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
// Sends WM_PAINT at once, past the queue, when there is something to update; with an empty update
// region nothing is sent.
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN rgn, UINT flags);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
// Must follow each BeginPaint. A device context from BeginPaint ends here, while one from GetDC,
// GetDCEx or GetWindowDC goes to ReleaseDC.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HWND WindowFromDC(HDC hdc);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rc, const RECT* clip);
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* rc, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT flags);
BOOL LockWindowUpdate(HWND hwnd);

// ---- Timers ----
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
// Needs the same window and id as SetTimer. A WM_TIMER that is already queued may still arrive, so
// its handler should cope with a stopped timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- Rectangles ----
BOOL SetRect(RECT* rc, int l, int t, int r, int b);
BOOL SetRectEmpty(RECT* rc);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rc);
// The right and bottom edges lie outside: (0, 0, 10, 10) contains (9, 9) but not (10, 10).
// Adjoining rectangles therefore never both claim a point.
BOOL PtInRect(const RECT* rc, POINT pt);
BOOL OffsetRect(RECT* rc, int dx, int dy);
// Moves each edge outward, so the width changes by twice dx. Negative values shrink: (10, 10, 50,
// 50) by -5 and -5 becomes (15, 15, 45, 45).
BOOL InflateRect(RECT* rc, int dx, int dy);
// Answers FALSE and an empty dst when nothing overlaps. Touching edges do not count: (0, 0, 10,
// 10) and (10, 0, 20, 10) have no common area.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
// Cuts b out only when a rectangle remains. (0, 0, 100, 100) less (60, 0, 100, 100) gives (0, 0,
// 60, 100), but a hole in the middle leaves a unchanged.
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// ---- Menus ----
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// id is pointer-sized because with MF_POPUP it carries the submenu's handle instead of a command
// number.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item);
BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCSTR item);
BOOL ModifyMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCSTR item);
BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags);
// Detaches a submenu but leaves it alive, so its handle can be used again or must be destroyed;
// DeleteMenu destroys the submenu with the item.
BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
int GetMenuItemCount(HMENU menu);
// An item that opens a submenu has no command, and the answer is -1 seen as a UINT, 0xFFFFFFFF.
UINT GetMenuItemID(HMENU menu, int pos);
HMENU GetSubMenu(HMENU menu, int pos);
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuString(HMENU menu, UINT id, LPSTR buf, int size, UINT flags);
// MF_ENABLED and MF_BYCOMMAND are both 0, so flags of 0 enable the item with that command number.
// Compare the result with -1, since a previous state of enabled is 0 and would look like failure.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags); // answers the previous state, or -1
DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags); // answers the previous state, or -1
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// The unchecked bitmap comes first here, while MENUITEMINFO lists hbmpChecked first.
BOOL SetMenuItemBitmaps(HMENU menu, UINT pos, UINT flags, HBITMAP unchecked, HBITMAP checked);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPos);
// The menu being replaced is not destroyed; fetch it with GetMenu first if it is no longer needed.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rc);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
BOOL EndMenu();
// A menu from the classic menu template (a header of two words, then items of an option word, an
// identifier and a UTF-16 text, popups holding their items up to the one with MF_END); truncated or
// malformed bytes give null. LoadMenu reads the template from a module's resources.
HMENU menu_from_template(const void* bytes, size_t size);
HMENU LoadMenu(HINSTANCE inst, LPCSTR name);
// The low word is the width and the high word the height, to be split with LOWORD and HIWORD.
LONG GetMenuCheckMarkDimensions();

// ---- Cursors and icons ----
HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name);
// Answers the previous cursor, which allows it to be put back. The next WM_SETCURSOR may replace
// the choice, so a lasting cursor is set in that message's handler.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Changes a counter and answers its new value; the cursor shows while it is 0 or more. Each hiding
// call therefore needs one showing call to undo it.
int ShowCursor(BOOL show);
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(POINT* pt);
BOOL ClipCursor(const RECT* rc);
BOOL GetClipCursor(RECT* rc);
// Both planes have one bit for each pixel, in rows padded to 16 bits. A 32 by 32 cursor needs 4
// bytes for each of 32 rows, 128 bytes in each plane.
HCURSOR CreateCursor(HINSTANCE inst, int xHot, int yHot, int w, int h, const void* andPlane,
                     const void* xorPlane);
BOOL DestroyCursor(HCURSOR cursor);
HICON LoadIcon(HINSTANCE inst, LPCSTR name);
HICON CreateIconIndirect(ICONINFO* info);
// bits is the data of a single image and not the icon directory; LookupIconIdFromDirectoryEx picks
// the image's resource number first.
HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD version, int cx, int cy,
                               UINT flags);
// Takes no length, so dir must hold the complete directory that its own header announces. Use
// lookup_icon_id where the number of bytes is known.
int LookupIconIdFromDirectoryEx(const BYTE* dir, BOOL icon, int cx, int cy, UINT flags);
// The same for a directory of size bytes: entries beyond them are refused.
int lookup_icon_id(const BYTE* dir, size_t size, BOOL icon, int cx, int cy, UINT flags);
BOOL DestroyIcon(HICON icon);
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// A cx or cy of 0 means the system's icon size with DI_DEFAULTSIZE and the image's own size
// without it.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);

// ---- Drag and drop of files and the notification-area icon ----
void DragAcceptFiles(HWND hwnd, BOOL accept);
// An index of 0xFFFFFFFF asks for the number of files. With a null buf the answer is the length of
// that file's name without the null, so add one for the buffer.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buf, UINT size);
BOOL DragQueryPoint(HDROP drop, POINT* pt);
// Ends the life of the handle from WM_DROPFILES, so query the names and the point before this
// call.
void DragFinish(HDROP drop);
BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* data);

// ---- System colours, metrics and parameters ----
DWORD GetSysColor(int index);
// The brush belongs to the system and must not be deleted by the caller.
HBRUSH GetSysColorBrush(int index);
int GetSystemMetrics(int index);
// action decides what pvParam must point to: a RECT for SPI_GETWORKAREA, a font description for
// SPI_GETICONTITLELOGFONT. The void pointer hides a wrong type from the compiler.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni);
