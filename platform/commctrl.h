/*
 * Declares the constants, records and functions through which a program drives the common
 * controls. A caller creates a window by class name and sends it messages, many of which carry a
 * record; its parent gets WM_NOTIFY with a record that starts with an NMHDR. Where a record has a
 * mask member, its bits say which other members count, and where it has a size member the caller
 * puts the record's own size there. Notification codes run downwards from a separate start for
 * each control. Image lists are not windows and are reached by handle through functions.
 */
#pragma once
// The common controls the system uses: list view (report view) with its header, tooltips, toolbar,
// rebar and image lists, with the Win32 class names, messages (the 8-bit forms), notifications and
// records. They are windows of the layer drawn in the classic look with the layer's GDI; their
// notifications reach the parent as WM_NOTIFY (NM_CUSTOMDRAW stages included where stated).
// The version the program asks of the common controls is 6.0 (DllGetVersion, winres.h).
#include "platform/winuser.h"

QUOR_DECLARE_HANDLE(HIMAGELIST);

inline const LPCSTR WC_LISTVIEW = "SysListView32", WC_HEADER = "SysHeader32",
                    TOOLTIPS_CLASS = "tooltips_class32", TOOLBARCLASSNAME = "ToolbarWindow32",
                    REBARCLASSNAME = "ReBarWindow32";

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x1, ICC_TREEVIEW_CLASSES = 0x2, ICC_BAR_CLASSES = 0x4,
                ICC_TAB_CLASSES = 0x8, ICC_UPDOWN_CLASS = 0x10, ICC_PROGRESS_CLASS = 0x20,
                ICC_WIN95_CLASSES = 0xFF, ICC_COOL_CLASSES = 0x400;
// The classes exist from the start; these only check their argument.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc);
void InitCommonControls();

// ---- Notifications ----
struct NMHDR {
    // lParam of WM_NOTIFY points here. The parent reads hwndFrom and code first and then casts the
    // same pointer to the fuller record, which works as long as the header stays at the start of
    // the notification records below.
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
// The codes are negative numbers held in a UINT: NM_CUSTOMDRAW is -12, or 0xFFFFFFF4. Compare them
// as UINT, because a 64-bit signed -12 does not equal that value.
constexpr UINT NM_OUTOFMEMORY = UINT(-1), NM_CLICK = UINT(-2), NM_DBLCLK = UINT(-3), NM_RETURN = UINT(-4),
               NM_RCLICK = UINT(-5), NM_RDBLCLK = UINT(-6), NM_SETFOCUS = UINT(-7), NM_KILLFOCUS = UINT(-8),
               NM_CUSTOMDRAW = UINT(-12), NM_HOVER = UINT(-13), NM_RELEASEDCAPTURE = UINT(-16);

// Custom drawing (toolbars).
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
};
// The item stages are CDDS_ITEM plus a base stage, so 0x10000 + 0x1 gives CDDS_ITEMPREPAINT.
// Compare the whole value: CDDS_PREERASE (3) contains the bits of both CDDS_PREPAINT (1) and
// CDDS_POSTPAINT (2).
constexpr DWORD CDDS_PREPAINT = 0x1, CDDS_POSTPAINT = 0x2, CDDS_PREERASE = 0x3, CDDS_POSTERASE = 0x4,
                CDDS_ITEM = 0x10000, CDDS_ITEMPREPAINT = 0x10001, CDDS_ITEMPOSTPAINT = 0x10002;
// The parent's answer to NM_CUSTOMDRAW. Item stages follow when it returns CDRF_NOTIFYITEMDRAW
// from CDDS_PREPAINT; a handler that answers CDRF_DODEFAULT there sees no items.
constexpr LRESULT CDRF_DODEFAULT = 0x0, CDRF_NEWFONT = 0x2, CDRF_SKIPDEFAULT = 0x4,
                  CDRF_NOTIFYPOSTPAINT = 0x10, CDRF_NOTIFYITEMDRAW = 0x20, CDRF_NOTIFYPOSTERASE = 0x40;
constexpr UINT CDIS_SELECTED = 0x1, CDIS_GRAYED = 0x2, CDIS_DISABLED = 0x4, CDIS_CHECKED = 0x8,
               CDIS_FOCUS = 0x10, CDIS_DEFAULT = 0x20, CDIS_HOT = 0x40, CDIS_INDETERMINATE = 0x100;

// ---- Common styles of bars ----
constexpr DWORD CCS_TOP = 0x1, CCS_NOMOVEY = 0x2, CCS_BOTTOM = 0x3, CCS_NORESIZE = 0x4,
                CCS_NOPARENTALIGN = 0x8, CCS_ADJUSTABLE = 0x20, CCS_NODIVIDER = 0x40, CCS_VERT = 0x80,
                CCS_LEFT = 0x81, CCS_RIGHT = 0x83;

// A marker, not an address: code that takes a text pointer must compare with it before reading the
// text. It is inline const because a reinterpret_cast cannot appear in a constexpr initialiser.
inline const LPSTR LPSTR_TEXTCALLBACK = reinterpret_cast<LPSTR>(intptr_t(-1));

// ---- Image lists ----
constexpr UINT ILC_MASK = 0x1, ILC_COLOR = 0x0, ILC_COLORDDB = 0xFE, ILC_COLOR4 = 0x4, ILC_COLOR8 = 0x8,
               ILC_COLOR16 = 0x10, ILC_COLOR24 = 0x18, ILC_COLOR32 = 0x20;
// Two pairs share a value: ILD_FOCUS is ILD_BLEND25 and ILD_SELECTED is ILD_BLEND50, so drawing
// cannot tell them apart.
constexpr UINT ILD_NORMAL = 0x0, ILD_TRANSPARENT = 0x1, ILD_FOCUS = 0x2, ILD_BLEND25 = 0x2,
               ILD_SELECTED = 0x4, ILD_BLEND50 = 0x4, ILD_MASK = 0x10;
// A COLORREF made by RGB() has a zero top byte, so these two, with 0xFF there, cannot collide with
// a real colour such as white, 0x00FFFFFF.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF, CLR_DEFAULT = 0xFF000000;
constexpr UINT LR_LOADTRANSPARENT = 0x20, LR_CREATEDIBSECTION = 0x2000;
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// The bitmap is cut into images of the list's width, left to right; the index of the first, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// As ImageList_Add, the pixels of the mask colour becoming transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon); // index -1 appends
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) {
    return ImageList_ReplaceIcon(list, -1, icon);
}
BOOL ImageList_Remove(HIMAGELIST list, int index); // -1 removes all
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF c);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF bk,
                      COLORREF fg, UINT style);
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT style);
// A bitmap resource of the module cut into images cx pixels wide; the mask colour becomes
// transparent (CLR_NONE: none). Only IMAGE_BITMAP is supported.
HIMAGELIST ImageList_LoadImage(HINSTANCE inst, LPCSTR name, int cx, int grow, COLORREF mask, UINT type,
                               UINT flags);

// ---- List view (report view; icon views show as a plain list) ----
constexpr DWORD LVS_ICON = 0x0, LVS_REPORT = 0x1, LVS_SMALLICON = 0x2, LVS_LIST = 0x3, LVS_TYPEMASK = 0x3,
                LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_SORTASCENDING = 0x10,
                LVS_SORTDESCENDING = 0x20, LVS_SHAREIMAGELISTS = 0x40, LVS_NOLABELWRAP = 0x80,
                LVS_AUTOARRANGE = 0x100, LVS_EDITLABELS = 0x200, LVS_OWNERDATA = 0x1000,
                LVS_NOSCROLL = 0x2000, LVS_NOCOLUMNHEADER = 0x4000, LVS_NOSORTHEADER = 0x8000;
// A set of its own, changed with LVM_SETEXTENDEDLISTVIEWSTYLE and not through the window style,
// where the same bits mean other things: 0x4 is LVS_EX_CHECKBOXES here and LVS_SINGLESEL above.
constexpr DWORD LVS_EX_GRIDLINES = 0x1, LVS_EX_SUBITEMIMAGES = 0x2, LVS_EX_CHECKBOXES = 0x4,
                LVS_EX_TRACKSELECT = 0x8, LVS_EX_HEADERDRAGDROP = 0x10, LVS_EX_FULLROWSELECT = 0x20,
                LVS_EX_ONECLICKACTIVATE = 0x40, LVS_EX_TWOCLICKACTIVATE = 0x80, LVS_EX_INFOTIP = 0x400,
                LVS_EX_LABELTIP = 0x4000;
// Messages are offsets from this base; LVM_SETEXTENDEDLISTVIEWSTYLE, at 54, is 0x1036. The offsets
// are part of the Win32 interface, so gaps such as the one between 9 and 12 must stay.
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0, LVM_SETBKCOLOR = LVM_FIRST + 1,
               LVM_GETIMAGELIST = LVM_FIRST + 2, LVM_SETIMAGELIST = LVM_FIRST + 3,
               LVM_GETITEMCOUNT = LVM_FIRST + 4, LVM_GETITEM = LVM_FIRST + 5, LVM_SETITEM = LVM_FIRST + 6,
               LVM_INSERTITEM = LVM_FIRST + 7, LVM_DELETEITEM = LVM_FIRST + 8,
               LVM_DELETEALLITEMS = LVM_FIRST + 9, LVM_GETNEXTITEM = LVM_FIRST + 12,
               LVM_FINDITEM = LVM_FIRST + 13, LVM_GETITEMRECT = LVM_FIRST + 14,
               LVM_GETSTRINGWIDTH = LVM_FIRST + 17, LVM_HITTEST = LVM_FIRST + 18,
               LVM_ENSUREVISIBLE = LVM_FIRST + 19, LVM_SCROLL = LVM_FIRST + 20,
               LVM_REDRAWITEMS = LVM_FIRST + 21, LVM_EDITLABEL = LVM_FIRST + 23,
               LVM_GETEDITCONTROL = LVM_FIRST + 24, LVM_GETCOLUMN = LVM_FIRST + 25,
               LVM_SETCOLUMN = LVM_FIRST + 26, LVM_INSERTCOLUMN = LVM_FIRST + 27,
               LVM_DELETECOLUMN = LVM_FIRST + 28, LVM_GETCOLUMNWIDTH = LVM_FIRST + 29,
               LVM_SETCOLUMNWIDTH = LVM_FIRST + 30, LVM_GETHEADER = LVM_FIRST + 31,
               LVM_GETTEXTCOLOR = LVM_FIRST + 35, LVM_SETTEXTCOLOR = LVM_FIRST + 36,
               LVM_GETTEXTBKCOLOR = LVM_FIRST + 37, LVM_SETTEXTBKCOLOR = LVM_FIRST + 38,
               LVM_GETTOPINDEX = LVM_FIRST + 39, LVM_GETCOUNTPERPAGE = LVM_FIRST + 40,
               LVM_UPDATE = LVM_FIRST + 42, LVM_SETITEMSTATE = LVM_FIRST + 43,
               LVM_GETITEMSTATE = LVM_FIRST + 44, LVM_GETITEMTEXT = LVM_FIRST + 45,
               LVM_SETITEMTEXT = LVM_FIRST + 46, LVM_SORTITEMS = LVM_FIRST + 48,
               LVM_GETSELECTEDCOUNT = LVM_FIRST + 50, LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54,
               LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55, LVM_GETSUBITEMRECT = LVM_FIRST + 56,
               LVM_SUBITEMHITTEST = LVM_FIRST + 57, LVM_GETSELECTIONMARK = LVM_FIRST + 66,
               LVM_SETSELECTIONMARK = LVM_FIRST + 67, LVM_GETTOOLTIPS = LVM_FIRST + 78;
constexpr UINT LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8, LVIF_INDENT = 0x10;
constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_CUT = 0x4, LVIS_DROPHILITED = 0x8;
// LVNI_ALL is 0, the absence of a condition. A search with LVM_GETNEXTITEM starts after the given
// row, so -1 begins at the top, and the answer -1 ends a loop over the selection.
constexpr UINT LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2, LVNI_ABOVE = 0x100,
               LVNI_BELOW = 0x200;
constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3;
// LVHT_ONITEM joins the icon, label and state icon bits: 2 + 4 + 8 = 0xE. LVHT_ABOVE shares 0x8
// with LVHT_ONITEMSTATEICON, so look at iItem, which is -1 off the rows, before reading that bit.
constexpr UINT LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4, LVHT_ONITEMSTATEICON = 0x8,
               LVHT_ONITEM = 0xE, LVHT_ABOVE = 0x8, LVHT_BELOW = 0x10, LVHT_TORIGHT = 0x20,
               LVHT_TOLEFT = 0x40;
constexpr UINT LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4, LVCF_SUBITEM = 0x8;
// The alignment is a number, not separate bits: mask fmt with LVCFMT_JUSTIFYMASK and compare the
// result.
constexpr int LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2, LVCFMT_JUSTIFYMASK = 3;
constexpr int LVSCW_AUTOSIZE = -1, LVSCW_AUTOSIZE_USEHEADER = -2;
constexpr UINT LVFI_PARAM = 0x1, LVFI_STRING = 0x2, LVFI_PARTIAL = 0x8, LVFI_WRAP = 0x20;
constexpr UINT LVN_FIRST = UINT(-100);
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0, LVN_ITEMCHANGED = LVN_FIRST - 1,
               LVN_INSERTITEM = LVN_FIRST - 2, LVN_DELETEITEM = LVN_FIRST - 3,
               LVN_DELETEALLITEMS = LVN_FIRST - 4, LVN_BEGINLABELEDIT = LVN_FIRST - 5,
               LVN_ENDLABELEDIT = LVN_FIRST - 6, LVN_COLUMNCLICK = LVN_FIRST - 8,
               LVN_BEGINDRAG = LVN_FIRST - 9, LVN_ITEMACTIVATE = LVN_FIRST - 14,
               LVN_GETDISPINFO = LVN_FIRST - 50, LVN_KEYDOWN = LVN_FIRST - 55,
               LVN_GETINFOTIP = LVN_FIRST - 57;
// Describes a row or one of its cells, for setting and for getting. iItem and iSubItem choose the
// place, both counted from 0, with iSubItem 0 for the row itself.
struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    // The bits of state that are meant. To clear the selection, pass LVIS_SELECTED here and 0 in
    // state; bits outside the mask are left as they are.
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    // The caller's own value for the row; LVM_SORTITEMS hands those of the two rows being compared
    // to the PFNLVCOMPARE function.
    LPARAM lParam;
    int iIndent;
};
struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};
struct LVFINDINFO {
    UINT flags;
    LPCSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
// Old and new state come together so that a handler can see the change: a row has just been
// selected when uNewState holds LVIS_SELECTED and uOldState does not. For LVN_COLUMNCLICK the
// column is in iSubItem and iItem is -1.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
// Has the members of NMLISTVIEW in the same order, with the modifier keys added at the end, so
// code that reads an NMLISTVIEW can read this too.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
// LVN_GETINFOTIP (LVS_EX_INFOTIP): the parent writes the tip of row iItem into pszText.
constexpr int INFOTIPSIZE = 1024;
struct NMLVGETINFOTIP {
    NMHDR hdr;
    DWORD dwFlags;
    LPSTR pszText;
    int cchTextMax;
    int iItem;
    int iSubItem;
    LPARAM lParam;
};
// For LVN_GETDISPINFO, item.mask names what the control wants, and the parent answers by filling
// those members of the same record.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// ---- Header (the column header of a list view is its child with id 0) ----
constexpr DWORD HDS_HORZ = 0x0, HDS_BUTTONS = 0x2, HDS_HOTTRACK = 0x4, HDS_HIDDEN = 0x8, HDS_FULLDRAG = 0x80;
constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0, HDM_INSERTITEM = HDM_FIRST + 1,
               HDM_DELETEITEM = HDM_FIRST + 2, HDM_GETITEM = HDM_FIRST + 3, HDM_SETITEM = HDM_FIRST + 4,
               HDM_LAYOUT = HDM_FIRST + 5, HDM_HITTEST = HDM_FIRST + 6, HDM_GETITEMRECT = HDM_FIRST + 7;
// HDI_WIDTH and HDI_HEIGHT are the same bit because HDITEM has one extent, cxy, which is a width
// in a horizontal header.
constexpr UINT HDI_WIDTH = 0x1, HDI_HEIGHT = 0x1, HDI_TEXT = 0x2, HDI_FORMAT = 0x4, HDI_LPARAM = 0x8;
constexpr int HDF_LEFT = 0, HDF_RIGHT = 1, HDF_CENTER = 2, HDF_STRING = 0x4000;
constexpr UINT HHT_NOWHERE = 0x1, HHT_ONHEADER = 0x2, HHT_ONDIVIDER = 0x4;
constexpr UINT HDN_FIRST = UINT(-300);
constexpr UINT HDN_ITEMCHANGING = HDN_FIRST - 0, HDN_ITEMCHANGED = HDN_FIRST - 1,
               HDN_ITEMCLICK = HDN_FIRST - 2, HDN_ITEMDBLCLICK = HDN_FIRST - 3,
               HDN_DIVIDERDBLCLICK = HDN_FIRST - 5, HDN_BEGINTRACK = HDN_FIRST - 6,
               HDN_ENDTRACK = HDN_FIRST - 7, HDN_TRACK = HDN_FIRST - 8;
struct HDITEM {
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
struct NMHEADER {
    NMHDR hdr;
    int iItem;
    int iButton;
    // Null for notifications that carry no item data, so check the pointer before use, and then
    // its mask.
    HDITEM* pitem;
};
struct HDHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
};
// For HDM_LAYOUT: prc gives the space on offer, and the header writes to pwpos the position it
// wants, which the caller passes on to SetWindowPos.
struct HDLAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
};

// ---- Tooltips: a popup of the class above showing the tip of a tool (a window, or a rectangle of
// one) after the pointer rested there for the initial delay; TTF_SUBCLASS lets it watch the tool's
// pointer messages itself, otherwise the owner relays them with TTM_RELAYEVENT. ----
constexpr DWORD TTS_ALWAYSTIP = 0x1, TTS_NOPREFIX = 0x2;
// With TTF_IDISHWND the uId of the tool is a window handle; without it, uId is a number the caller
// chose and rect bounds the tool inside hwnd.
constexpr UINT TTF_IDISHWND = 0x1, TTF_CENTERTIP = 0x2, TTF_SUBCLASS = 0x10, TTF_TRACK = 0x20,
               TTF_ABSOLUTE = 0x80, TTF_TRANSPARENT = 0x100, TTF_DI_SETITEM = 0x8000;
constexpr WPARAM TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3;
// Messages from WM_USER up belong to the window class, so the same number differs between
// controls: WM_USER + 1 is TTM_ACTIVATE here, TB_ENABLEBUTTON for a toolbar and RB_INSERTBAND for
// a rebar. Sent to the wrong window, a message is taken for something else.
constexpr UINT TTM_ACTIVATE = WM_USER + 1, TTM_SETDELAYTIME = WM_USER + 3, TTM_ADDTOOL = WM_USER + 4,
               TTM_DELTOOL = WM_USER + 5, TTM_NEWTOOLRECT = WM_USER + 6, TTM_RELAYEVENT = WM_USER + 7,
               TTM_GETTOOLINFO = WM_USER + 8, TTM_SETTOOLINFO = WM_USER + 9, TTM_HITTEST = WM_USER + 10,
               TTM_GETTEXT = WM_USER + 11, TTM_UPDATETIPTEXT = WM_USER + 12, TTM_GETTOOLCOUNT = WM_USER + 13,
               TTM_GETDELAYTIME = WM_USER + 21, TTM_SETMAXTIPWIDTH = WM_USER + 24,
               TTM_GETMAXTIPWIDTH = WM_USER + 25, TTM_POP = WM_USER + 28, TTM_UPDATE = WM_USER + 29;
constexpr UINT TTN_FIRST = UINT(-520);
constexpr UINT TTN_GETDISPINFO = TTN_FIRST - 0, TTN_NEEDTEXT = TTN_FIRST - 0, TTN_SHOW = TTN_FIRST - 1,
               TTN_POP = TTN_FIRST - 2;
// hwnd and uId together identify a tool in later messages, so the pair used for TTM_DELTOOL or
// TTM_NEWTOOLRECT must match the one given to TTM_ADDTOOL.
struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText; // a text, LPSTR_TEXTCALLBACK (TTN_GETDISPINFO asks), or a string id of hinst
    LPARAM lParam;
};
// The parent answers by copying a short text to szText, at most 79 characters and a terminator, or
// by pointing lpszText at a longer one, which must outlive the handler.
struct NMTTDISPINFO {
    NMHDR hdr;
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};

// ---- Toolbar. TB_BUTTONSTRUCTSIZE takes the 64-bit record below or the 20-byte record of 32-bit
// programs (iBitmap, idCommand, fsState, fsStyle, two reserved bytes, 32-bit dwData and iString). ----
constexpr BYTE TBSTATE_CHECKED = 0x1, TBSTATE_PRESSED = 0x2, TBSTATE_ENABLED = 0x4, TBSTATE_HIDDEN = 0x8,
               TBSTATE_INDETERMINATE = 0x10, TBSTATE_WRAP = 0x20;
constexpr BYTE BTNS_BUTTON = 0x0, BTNS_SEP = 0x1, BTNS_CHECK = 0x2, BTNS_GROUP = 0x4, BTNS_CHECKGROUP = 0x6,
               BTNS_DROPDOWN = 0x8, BTNS_AUTOSIZE = 0x10, BTNS_NOPREFIX = 0x20;
constexpr BYTE TBSTYLE_BUTTON = BTNS_BUTTON, TBSTYLE_SEP = BTNS_SEP, TBSTYLE_CHECK = BTNS_CHECK,
               TBSTYLE_GROUP = BTNS_GROUP, TBSTYLE_CHECKGROUP = BTNS_CHECKGROUP;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x100, TBSTYLE_WRAPABLE = 0x200, TBSTYLE_ALTDRAG = 0x400,
                TBSTYLE_FLAT = 0x800, TBSTYLE_LIST = 0x1000, TBSTYLE_CUSTOMERASE = 0x2000,
                TBSTYLE_TRANSPARENT = 0x8000;
constexpr UINT TB_ENABLEBUTTON = WM_USER + 1, TB_CHECKBUTTON = WM_USER + 2, TB_PRESSBUTTON = WM_USER + 3,
               TB_HIDEBUTTON = WM_USER + 4, TB_INDETERMINATE = WM_USER + 5, TB_ISBUTTONENABLED = WM_USER + 9,
               TB_ISBUTTONCHECKED = WM_USER + 10, TB_ISBUTTONPRESSED = WM_USER + 11,
               TB_ISBUTTONHIDDEN = WM_USER + 12, TB_SETSTATE = WM_USER + 17, TB_GETSTATE = WM_USER + 18,
               TB_ADDBUTTONS = WM_USER + 20, TB_INSERTBUTTON = WM_USER + 21, TB_DELETEBUTTON = WM_USER + 22,
               TB_GETBUTTON = WM_USER + 23, TB_BUTTONCOUNT = WM_USER + 24, TB_COMMANDTOINDEX = WM_USER + 25,
               TB_GETITEMRECT = WM_USER + 29, TB_BUTTONSTRUCTSIZE = WM_USER + 30,
               TB_SETBUTTONSIZE = WM_USER + 31, TB_SETBITMAPSIZE = WM_USER + 32, TB_AUTOSIZE = WM_USER + 33,
               TB_GETTOOLTIPS = WM_USER + 35, TB_SETTOOLTIPS = WM_USER + 36, TB_CHANGEBITMAP = WM_USER + 43,
               TB_GETBITMAP = WM_USER + 44, TB_SETIMAGELIST = WM_USER + 48, TB_GETIMAGELIST = WM_USER + 49,
               TB_GETRECT = WM_USER + 51, TB_SETSTYLE = WM_USER + 56, TB_GETSTYLE = WM_USER + 57,
               TB_GETBUTTONSIZE = WM_USER + 58, TB_SETMAXTEXTROWS = WM_USER + 60,
               TB_GETBUTTONINFO = WM_USER + 65, TB_SETBUTTONINFO = WM_USER + 66, TB_HITTEST = WM_USER + 69,
               TB_GETHOTITEM = WM_USER + 71, TB_SETHOTITEM = WM_USER + 72, TB_GETMAXSIZE = WM_USER + 83,
               TB_SETEXTENDEDSTYLE = WM_USER + 84, TB_GETEXTENDEDSTYLE = WM_USER + 85,
               TB_GETPADDING = WM_USER + 86, TB_SETPADDING = WM_USER + 87;
constexpr UINT TBN_FIRST = UINT(-700);
constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10, TBN_HOTITEMCHANGE = TBN_FIRST - 13;
// TBIF_BYINDEX changes how the message finds its button: wParam is then a position, where it is
// otherwise a command id.
constexpr DWORD TBIF_IMAGE = 0x1, TBIF_TEXT = 0x2, TBIF_STATE = 0x4, TBIF_STYLE = 0x8, TBIF_LPARAM = 0x10,
                TBIF_COMMAND = 0x20, TBIF_SIZE = 0x40, TBIF_BYINDEX = 0x80000000;
constexpr DWORD HICF_OTHER = 0x0, HICF_MOUSE = 0x1, HICF_ARROWKEYS = 0x2, HICF_ENTERING = 0x10,
                HICF_LEAVING = 0x20;
struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    // Six bytes bring dwData to offset 16 (4 + 4 + 1 + 1 + 6), and the two 8-byte members after it
    // make the record 32 bytes long.
    BYTE bReserved[6];
    DWORD_PTR dwData;
    INT_PTR iString;
};
// The sum 4 + 4 + 1 + 1 + 2 + 4 + 4. The size sent with TB_BUTTONSTRUCTSIZE tells this layout from
// the 32-byte one, so it has to arrive before buttons are added.
constexpr size_t TBBUTTON_SIZE_32 = 20;
struct TBBUTTONINFO {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPSTR pszText;
    int cchText;
};
struct NMTOOLBAR {
    NMHDR hdr;
    int iItem;
    TBBUTTON tbButton;
    int cchText;
    LPSTR pszText;
    RECT rcButton;
};
struct NMTBHOTITEM {
    NMHDR hdr;
    int idOld;
    int idNew;
    DWORD dwFlags;
};
// Starts with an NMCUSTOMDRAW, so a handler can read the stage and item before it treats the
// record as a toolbar's. It may then change the colours that follow to alter how the item is
// drawn.
struct NMTBCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    HBRUSH hbrMonoDither;
    HBRUSH hbrLines;
    HPEN hpenLines;
    COLORREF clrText;
    COLORREF clrMark;
    COLORREF clrTextHighlight;
    COLORREF clrBtnFace;
    COLORREF clrBtnHighlight;
    COLORREF clrHighlightHotTrack;
    RECT rcText;
    int nStringBkMode;
    int nHLStringBkMode;
    int iListGap;
};

// ---- Rebar. Bands in rows; a band is a gripper, then its child window. A vertical rebar
// (CCS_VERT) lays its rows out left to right and its bands top to bottom. ----
constexpr DWORD RBS_TOOLTIPS = 0x100, RBS_VARHEIGHT = 0x200, RBS_BANDBORDERS = 0x400, RBS_FIXEDORDER = 0x800,
                RBS_AUTOSIZE = 0x2000, RBS_VERTICALGRIPPER = 0x4000, RBS_DBLCLKTOGGLE = 0x8000;
// RBBS_BREAK puts the band at the start of a new row; without it the band follows the previous
// one.
constexpr UINT RBBS_BREAK = 0x1, RBBS_FIXEDSIZE = 0x2, RBBS_CHILDEDGE = 0x4, RBBS_HIDDEN = 0x8,
               RBBS_NOVERT = 0x10, RBBS_FIXEDBMP = 0x20, RBBS_VARIABLEHEIGHT = 0x40,
               RBBS_GRIPPERALWAYS = 0x80, RBBS_NOGRIPPER = 0x100;
constexpr UINT RBBIM_STYLE = 0x1, RBBIM_COLORS = 0x2, RBBIM_TEXT = 0x4, RBBIM_IMAGE = 0x8, RBBIM_CHILD = 0x10,
               RBBIM_CHILDSIZE = 0x20, RBBIM_SIZE = 0x40, RBBIM_BACKGROUND = 0x80, RBBIM_ID = 0x100,
               RBBIM_IDEALSIZE = 0x200, RBBIM_LPARAM = 0x400, RBBIM_HEADERSIZE = 0x800;
constexpr UINT RBIM_IMAGELIST = 0x1;
constexpr UINT RB_INSERTBAND = WM_USER + 1, RB_DELETEBAND = WM_USER + 2, RB_GETBARINFO = WM_USER + 3,
               RB_SETBARINFO = WM_USER + 4, RB_SETBANDINFO = WM_USER + 6, RB_HITTEST = WM_USER + 8,
               RB_GETRECT = WM_USER + 9, RB_GETBANDCOUNT = WM_USER + 12, RB_GETROWCOUNT = WM_USER + 13,
               RB_GETROWHEIGHT = WM_USER + 14, RB_IDTOINDEX = WM_USER + 16, RB_BEGINDRAG = WM_USER + 24,
               RB_ENDDRAG = WM_USER + 25, RB_DRAGMOVE = WM_USER + 26, RB_GETBARHEIGHT = WM_USER + 27,
               RB_GETBANDINFO = WM_USER + 29, RB_GETBANDBORDERS = WM_USER + 34, RB_SHOWBAND = WM_USER + 35,
               RB_MOVEBAND = WM_USER + 39;
constexpr UINT RBN_FIRST = UINT(-831);
constexpr UINT RBN_HEIGHTCHANGE = RBN_FIRST - 0, RBN_LAYOUTCHANGED = RBN_FIRST - 2,
               RBN_BEGINDRAG = RBN_FIRST - 4, RBN_ENDDRAG = RBN_FIRST - 5, RBN_DELETINGBAND = RBN_FIRST - 6,
               RBN_DELETEDBAND = RBN_FIRST - 7, RBN_CHILDSIZE = RBN_FIRST - 8;
constexpr UINT RBHT_NOWHERE = 0x1, RBHT_CAPTION = 0x2, RBHT_CLIENT = 0x3, RBHT_GRABBER = 0x4;
constexpr DWORD RBNM_ID = 0x1, RBNM_STYLE = 0x2, RBNM_LPARAM = 0x4;
struct REBARINFO {
    UINT cbSize;
    UINT fMask;
    HIMAGELIST himl;
};
struct REBARBANDINFO {
    UINT cbSize;
    UINT fMask;
    UINT fStyle;
    COLORREF clrFore;
    COLORREF clrBack;
    LPSTR lpText;
    UINT cch;
    int iImage;
    HWND hwndChild;
    UINT cxMinChild;
    UINT cyMinChild;
    UINT cx;
    HBITMAP hbmBack;
    // The id stays with the band while its index changes as bands are moved; turn it into an index
    // with RB_IDTOINDEX before sending a message that wants one.
    UINT wID;
    UINT cyChild;
    UINT cyMaxChild;
    UINT cyIntegral;
    UINT cxIdeal;
    LPARAM lParam;
    UINT cxHeader;
};
struct NMREBAR {
    NMHDR hdr;
    // RBNM_ bits for the members that hold something: test RBNM_ID before wID, RBNM_STYLE before
    // fStyle and RBNM_LPARAM before lParam.
    DWORD dwMask;
    UINT uBand;
    UINT fStyle;
    UINT wID;
    LPARAM lParam;
};
struct RBHITTESTINFO {
    POINT pt;
    UINT flags;
    // Index of the band hit, or -1 when the point is on none.
    int iBand;
};
