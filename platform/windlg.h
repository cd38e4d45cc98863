#pragma once
// Dialogues from classic DLGTEMPLATE bytes, the dialogue manager (keyboard navigation, default
// button, mnemonics, DWLP_MSGRESULT) and message hooks, under their Win32 names and values.
//
// Templates are the classic form only (the extended DLGTEMPLATEEX form is refused): a header, the
// menu, class and caption fields, with DS_SETFONT a point size and a face name, then the items,
// each on a 4-byte boundary, with its class (an ordinal 0x80-0x85 or a name), its title (a text or
// an ordinal) and a creation-data word. Texts are UTF-16 units whose low bytes are the 8-bit
// window texts, so a title keeps every byte as written (kind bytes of the form toolkit included).
// Item coordinates are dialogue units of the template's font: x * average width / 4 and
// y * height / 8, the average width being that of the 52 letters (rounded), as Win32 measures.
// Creation data reaches the control's WM_CREATE as lpCreateParams pointing at its size word.
#include "platform/winuser.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int code, WPARAM, LPARAM);
QUOR_DECLARE_HANDLE(HHOOK);

// The fixed parts of the template and of an item (their byte layout; read them field by field).
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18);

// ---- Dialogue styles ----
constexpr DWORD DS_ABSALIGN = 0x01, DS_SYSMODAL = 0x02, DS_3DLOOK = 0x04, DS_FIXEDSYS = 0x08,
                DS_NOFAILCREATE = 0x10, DS_LOCALEDIT = 0x20, DS_SETFONT = 0x40, DS_MODALFRAME = 0x80,
                DS_NOIDLEMSG = 0x100, DS_SETFOREGROUND = 0x200, DS_CONTROL = 0x400, DS_CENTER = 0x800,
                DS_CENTERMOUSE = 0x1000, DS_CONTEXTHELP = 0x2000;

// ---- Window extra bytes of dialogues (the 64-bit offsets; the DWL_ names are the same offsets) ----
constexpr int DWLP_MSGRESULT = 0, DWLP_DLGPROC = 8, DWLP_USER = 16;
constexpr int DWL_MSGRESULT = DWLP_MSGRESULT, DWL_DLGPROC = DWLP_DLGPROC, DWL_USER = DWLP_USER;
constexpr int DLGWINDOWEXTRA = 48;

// ---- Dialogue manager messages and answers ----
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1, DM_REPOSITION = WM_USER + 2;
constexpr WORD DC_HASDEFID = 0x534B;
constexpr LRESULT DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_WANTALLKEYS = 0x0004,
                  DLGC_WANTMESSAGE = 0x0004, DLGC_HASSETSEL = 0x0008, DLGC_DEFPUSHBUTTON = 0x0010,
                  DLGC_UNDEFPUSHBUTTON = 0x0020, DLGC_RADIOBUTTON = 0x0040, DLGC_WANTCHARS = 0x0080,
                  DLGC_STATIC = 0x0100, DLGC_BUTTON = 0x2000;
// The class of the dialogues themselves.
inline const LPCSTR WC_DIALOG = MAKEINTATOM(0x8002);

// ---- Hooks: WH_MSGFILTER (CallMsgFilter: the dialogue manager, modal dialogue loops, scroll-bar
// tracking) and WH_MOUSE (every pointer message taken from the queue; a nonzero answer drops it).
// Hooks run on the user-interface thread; SetWindowsHookEx with another kind fails. ----
constexpr int WH_MSGFILTER = -1, WH_KEYBOARD = 2, WH_GETMESSAGE = 3, WH_CALLWNDPROC = 4, WH_MOUSE = 7;
constexpr int HC_ACTION = 0, HC_NOREMOVE = 3;
constexpr int MSGF_DIALOGBOX = 0, MSGF_MESSAGEBOX = 1, MSGF_MENU = 2, MSGF_SCROLLBAR = 5, MSGF_NEXTWINDOW = 6,
              MSGF_USER = 0x1000;
struct MOUSEHOOKSTRUCT {
    POINT pt; // screen
    HWND hwnd;
    UINT wHitTestCode;
    ULONG_PTR dwExtraInfo;
};
HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp);
// Offers the message to the WH_MSGFILTER hooks (innermost installed first); TRUE when one took it.
// The hooks may change the message in place.
BOOL CallMsgFilter(MSG* msg, int code);

// ---- Dialogues ----
// The template's byte size is taken from the memory block or resource that holds it when the layer
// knows one (GlobalAlloc blocks, resources of a loaded library); a template the program built in
// memory of its own is read as it stands. Null on a malformed or extended template, and on one
// whose dialogue and items would cover more than 64 million pixels in all (a damaged size or
// font field; ERROR_INVALID_DATA).
HWND CreateDialogIndirectParam(HINSTANCE inst, const DLGTEMPLATE* tmpl, HWND owner, DLGPROC proc,
                               LPARAM init);
HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init);
INT_PTR DialogBoxIndirectParam(HINSTANCE inst, const DLGTEMPLATE* tmpl, HWND owner, DLGPROC proc,
                               LPARAM init);
INT_PTR DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init);
// The same from bytes of a known size (every field is checked against it).
HWND create_dialog_from_bytes(HINSTANCE inst, const void* bytes, size_t size, HWND owner, DLGPROC proc,
                              LPARAM init);
BOOL EndDialog(HWND dlg, INT_PTR result);
LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Keyboard handling of a dialogue: Tab and Shift+Tab over the tab stops, arrows within a group
// (checking radio buttons), mnemonics (Alt+letter, or the letter where the focus takes no
// characters), Enter for the focused or default push button, Esc for IDCANCEL; each asks the
// focused control's WM_GETDLGCODE first. Every other message of the dialogue's windows is
// translated and dispatched here. FALSE for a message of another window.
BOOL IsDialogMessage(HWND dlg, MSG* msg);
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);
BOOL MapDialogRect(HWND dlg, RECT* rc);
LONG GetDialogBaseUnits();
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp);
BOOL SetDlgItemText(HWND dlg, int id, LPCSTR text);
UINT GetDlgItemText(HWND dlg, int id, LPSTR buf, int size);
BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND dlg, int id);
BOOL CheckRadioButton(HWND dlg, int first, int last, int check);
