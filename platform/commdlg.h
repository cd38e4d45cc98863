#pragma once
// The common dialogues: open and save file, colour, font, print set-up and the folder browser,
// under their Win32 names and values.
//
// Each is a modal dialogue of this layer (a template of its own with standard controls under the
// Win32 control ids: edt1, lst1, cmb1 ...), so the dialogue manager drives it and a test can
// answer it like any dialogue. A hook given with the ENABLEHOOK flag of the record is called for
// the dialogue's messages: WM_INITDIALOG (lParam the caller's record) after the dialogue set
// itself up, then every message before the dialogue's own handling (a nonzero answer means
// handled), WM_DESTROY last. The dialogue's controls are children of the window the hook gets,
// so a hook can find, wrap, move and subclass them. There are no Explorer notifications
// (CDN_*), no toolbar and no places bar; templates of the caller (ENABLETEMPLATE) are not used.
// OFN_ENABLESIZING makes the file dialogue sizable (its hook hears WM_SIZE and may lay out the
// controls again).
//
// Texts are the system's 8-bit texts; paths are those of this system (both separators accepted
// in typed names).
#include "platform/msgbox.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"
#include "platform/winspool.h"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPCCHOOKPROC = LPOFNHOOKPROC;
using LPCFHOOKPROC = LPOFNHOOKPROC;
using LPPRINTHOOKPROC = LPOFNHOOKPROC;
using LPSETUPHOOKPROC = LPOFNHOOKPROC;

// Why the last common dialogue failed (0: it was cancelled).
DWORD CommDlgExtendedError();
constexpr DWORD CDERR_STRUCTSIZE = 0x0001, CDERR_INITIALIZATION = 0x0002, CDERR_NOTEMPLATE = 0x0003,
                CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD PDERR_NODEVICES = 0x1007, PDERR_NODEFAULTPRN = 0x1008, PDERR_RETDEFFAILURE = 0x1009,
                PDERR_PRINTERNOTFOUND = 0x100B;
constexpr DWORD CFERR_NOFONTS = 0x2001, CFERR_MAXLESSTHANMIN = 0x2002;
constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001, FNERR_INVALIDFILENAME = 0x3002, FNERR_BUFFERTOOSMALL = 0x3003;

// Control ids of the dialogues.
constexpr int chx1 = 0x0410, chx2 = 0x0411, rad1 = 0x0420, rad2 = 0x0421, grp1 = 0x0430, stc1 = 0x0440,
              stc2 = 0x0441, stc3 = 0x0442, stc4 = 0x0443, stc5 = 0x0444, lst1 = 0x0460, lst2 = 0x0461,
              cmb1 = 0x0470, cmb2 = 0x0471, cmb3 = 0x0472, cmb4 = 0x0473, cmb13 = 0x047C, edt1 = 0x0480,
              psh1 = 0x0400, psh15 = 0x040E, pshHelp = psh15;

// ---- Open and save ----
// lStructSize names the record's version: 76 (OPENFILENAME_SIZE_VERSION_400) or more; the
// fields are this record's, whatever the number.
struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; // pairs of NUL-terminated name and pattern(s), ";" between patterns, NUL NUL
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // from 1
    LPSTR lpstrFile;    // in: the proposed name; out: the full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
constexpr DWORD OPENFILENAME_SIZE_VERSION_400 = 76;
constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_NOCHANGEDIR = 0x8,
                OFN_SHOWHELP = 0x10, OFN_ENABLEHOOK = 0x20, OFN_ENABLETEMPLATE = 0x40,
                OFN_ENABLETEMPLATEHANDLE = 0x80, OFN_NOVALIDATE = 0x100, OFN_ALLOWMULTISELECT = 0x200,
                OFN_EXTENSIONDIFFERENT = 0x400, OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000,
                OFN_CREATEPROMPT = 0x2000, OFN_SHAREAWARE = 0x4000, OFN_NOREADONLYRETURN = 0x8000,
                OFN_NOTESTFILECREATE = 0x10000, OFN_NONETWORKBUTTON = 0x20000, OFN_NOLONGNAMES = 0x40000,
                OFN_EXPLORER = 0x80000, OFN_NODEREFERENCELINKS = 0x100000, OFN_LONGNAMES = 0x200000,
                OFN_ENABLEINCLUDENOTIFY = 0x400000, OFN_ENABLESIZING = 0x800000;
// The open dialogue: the folder (cmb2, "Look in"), its folders and the files of the chosen type
// (lst1; a double click opens a folder or takes a file), the name (edt1), the type (cmb1), the
// read-only box (chx1). OK takes a typed folder as the folder to show, a typed pattern as the
// filter, otherwise the name (joined to the folder when relative) with the checks the flags ask
// for, asking through message boxes. TRUE with the name in lpstrFile; FALSE when cancelled, or
// when the name does not fit (FNERR_BUFFERTOOSMALL, the size needed in the first two bytes).
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

// ---- Colour ----
struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors; // 16 colours, kept up to date
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
constexpr DWORD CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_PREVENTFULLOPEN = 0x4, CC_SHOWHELP = 0x8,
                CC_ENABLEHOOK = 0x10, CC_ENABLETEMPLATE = 0x20, CC_ENABLETEMPLATEHANDLE = 0x40,
                CC_SOLIDCOLOR = 0x80, CC_ANYCOLOR = 0x100;
// Controls of the colour dialogue: the basic colours (COLOR_BOX1 + 0 ... 47, owner-drawn
// buttons) and the custom ones (COLOR_CUSTOM1 + 0 ... 15), the red, green and blue edits, the
// current colour (COLOR_CURRENT) and "Add to Custom Colours" (COLOR_ADD), which fills the
// custom colour chosen last (or the next free one).
constexpr int COLOR_HUE = 703, COLOR_SAT = 704, COLOR_LUM = 705, COLOR_RED = 706, COLOR_GREEN = 707,
              COLOR_BLUE = 708, COLOR_CURRENT = 709, COLOR_ADD = 712, COLOR_MIX = 719, COLOR_BOX1 = 0x1000,
              COLOR_CUSTOM1 = 0x1100;
BOOL ChooseColor(CHOOSECOLOR* cc);

// ---- Font ----
struct CHOOSEFONT {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC; // the printer's, for CF_PRINTERFONTS
    LOGFONT* lpLogFont;
    INT iPointSize; // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    WORD nFontType;
    INT nSizeMin; // points, with CF_LIMITSIZE
    INT nSizeMax;
};
constexpr DWORD CF_SCREENFONTS = 0x1, CF_PRINTERFONTS = 0x2, CF_BOTH = 0x3, CF_SHOWHELP = 0x4,
                CF_ENABLEHOOK = 0x8, CF_ENABLETEMPLATE = 0x10, CF_ENABLETEMPLATEHANDLE = 0x20,
                CF_INITTOLOGFONTSTRUCT = 0x40, CF_USESTYLE = 0x80, CF_EFFECTS = 0x100, CF_APPLY = 0x200,
                CF_ANSIONLY = 0x400, CF_SCRIPTSONLY = 0x400, CF_NOVECTORFONTS = 0x800,
                CF_NOSIMULATIONS = 0x1000, CF_LIMITSIZE = 0x2000, CF_FIXEDPITCHONLY = 0x4000,
                CF_WYSIWYG = 0x8000, CF_FORCEFONTEXIST = 0x10000, CF_SCALABLEONLY = 0x20000,
                CF_TTONLY = 0x40000, CF_NOFACESEL = 0x80000, CF_NOSTYLESEL = 0x100000,
                CF_NOSIZESEL = 0x200000;
constexpr WORD SIMULATED_FONTTYPE = 0x8000, PRINTER_FONTTYPE = 0x4000, SCREEN_FONTTYPE = 0x2000,
               BOLD_FONTTYPE = 0x0100, ITALIC_FONTTYPE = 0x0200, REGULAR_FONTTYPE = 0x0400;
// The font dialogue: face (cmb1, a drop-down combo), style (cmb2: Regular, Italic, Bold, Bold
// Italic), size in points (cmb3, typed or chosen), and with CF_EFFECTS strikeout (chx1),
// underline (chx2) and colour (cmb4, the 16 standard colours). A size outside the limits is
// refused with a message box.
BOOL ChooseFont(CHOOSEFONT* cf);

// ---- Print set-up ----
struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;  // DEVMODE in movable memory; replaced on success
    HGLOBAL hDevNames; // DEVNAMES in movable memory; replaced on success
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
constexpr DWORD PD_ALLPAGES = 0x0, PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4,
                PD_NOPAGENUMS = 0x8, PD_COLLATE = 0x10, PD_PRINTTOFILE = 0x20, PD_PRINTSETUP = 0x40,
                PD_NOWARNING = 0x80, PD_RETURNDC = 0x100, PD_RETURNIC = 0x200, PD_RETURNDEFAULT = 0x400,
                PD_SHOWHELP = 0x800, PD_ENABLEPRINTHOOK = 0x1000, PD_ENABLESETUPHOOK = 0x2000,
                PD_ENABLEPRINTTEMPLATE = 0x4000, PD_ENABLESETUPTEMPLATE = 0x8000,
                PD_DISABLEPRINTTOFILE = 0x80000, PD_HIDEPRINTTOFILE = 0x100000, PD_USEDEVMODECOPIES = 0x40000,
                PD_NONETWORKBUTTON = 0x200000;
// With PD_RETURNDEFAULT no dialogue is shown: hDevMode and hDevNames (which must be null) receive
// the default printer's records. Otherwise the print set-up dialogue (PD_PRINTSETUP; the print
// dialogue is the same here, with copies) shows the printers (cmb4, starting at the one
// hDevNames names), paper sizes (cmb2), portrait and landscape (rad1, rad2) and, for the print
// dialogue, copies (edt1); the hook is lpfnSetupHook with PD_ENABLESETUPHOOK (lpfnPrintHook with
// PD_ENABLEPRINTHOOK). On OK both records are replaced (the old blocks freed) and PD_RETURNDC or
// PD_RETURNIC make hDC. FALSE with PDERR_NODEFAULTPRN when there is no printer.
BOOL PrintDlg(PRINTDLG* pd);

// ---- Folder browser ----
struct ITEMIDLIST; // a folder, as SHBrowseForFolder returns it
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND hwnd, UINT msg, LPARAM lp, LPARAM data);
struct BROWSEINFO {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot; // null: the whole file system
    LPSTR pszDisplayName;   // MAX_PATH: the chosen folder's name
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
constexpr UINT BIF_RETURNONLYFSDIRS = 0x1, BIF_DONTGOBELOWDOMAIN = 0x2, BIF_STATUSTEXT = 0x4,
               BIF_RETURNFSANCESTORS = 0x8, BIF_EDITBOX = 0x10, BIF_VALIDATE = 0x20,
               BIF_NEWDIALOGSTYLE = 0x40, BIF_USENEWUI = 0x50, BIF_BROWSEFORCOMPUTER = 0x1000,
               BIF_BROWSEFORPRINTER = 0x2000;
// Callback messages (to lpfn) and messages the callback may send to the dialogue.
constexpr UINT BFFM_INITIALIZED = 1, BFFM_SELCHANGED = 2, BFFM_VALIDATEFAILED = 3;
constexpr UINT BFFM_SETSTATUSTEXT = WM_USER + 100, BFFM_ENABLEOK = WM_USER + 101,
               BFFM_SETSELECTION = WM_USER + 102; // wParam TRUE: lParam is a path
// The folder browser: the title (stc1), the chosen folder's path (stc2), its subfolders with ".."
// first (lst1; a double click opens one), with BIF_EDITBOX a name edit (edt1) and with
// BIF_NEWDIALOGSTYLE "Make New Folder" (psh1). OK takes the typed name (joined to the folder when
// relative) when there is one: an existing folder is chosen; another one, with BIF_VALIDATE, is
// offered to the callback (BFFM_VALIDATEFAILED, lParam the text), which answers 0 to close the
// dialogue (no folder) or nonzero to keep it open. The result is released with CoTaskMemFree.
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* bi);
BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR path); // MAX_PATH bytes
void CoTaskMemFree(void* p);
