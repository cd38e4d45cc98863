#pragma once
// Inside the windowing layer: what the standard and common controls and the dialogue manager share.
// Included only by platform/ sources.
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "platform/commctrl.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/winobj.h"

namespace ctlimpl {

// The state object of a window of one of the layer's classes, made on first use.
template <class T> T* data(HWND hwnd) {
    WINOBJ* w = winimpl::window_raw(hwnd);
    if (!w) return nullptr;
    if (!w->ctl) w->ctl = std::make_unique<T>();
    return dynamic_cast<T*>(w->ctl.get());
}
template <class T> T* existing(HWND hwnd) {
    WINOBJ* w = winimpl::window_raw(hwnd);
    return w && w->ctl ? dynamic_cast<T*>(w->ctl.get()) : nullptr;
}

// Registers the layer's own window classes (once; called before any class lookup).
void register_system_classes();
void register_class(const char* name, UINT style, WNDPROC proc, int extra, LPCSTR cursor,
                    std::function<QWidget*(HWND, QWidget*)> factory = {}, bool widgetScrollBars = false);

DWORD style_of(HWND hwnd);
int id_of(HWND hwnd);
HWND parent_of(HWND hwnd); // the parent of a child, else the owner
// WM_COMMAND to the parent: (id, code), lParam the control.
void notify_parent(HWND ctl, WORD code);
// WM_NOTIFY to the parent with the header filled in; the answer.
LRESULT notify_parent(HWND ctl, NMHDR* hdr, UINT code);
// WM_CTLCOLOR... asked of the parent for the control's painting; the brush (never null).
HBRUSH ctl_colour(HWND ctl, HDC hdc, UINT msg);
// The font a control was given (WM_SETFONT), else the dialogue font of its parent, else the system
// font; selected into hdc.
HFONT select_font(HWND ctl, HDC hdc);
HFONT font_of(HWND ctl);
// The metrics of a control's font, and the extent of a text in it, measured on the control's DC.
TEXTMETRIC font_metrics(HWND ctl);
SIZE text_extent(HWND ctl, const std::string& text);
// WM_PAINT: paint(hdc) over the update region, between BeginPaint and EndPaint; the message's answer.
template <class F> LRESULT paint_update(HWND hwnd, F&& paint) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc) {
        paint(hdc);
        EndPaint(hwnd, &ps);
    }
    return 0;
}
std::string text_of(HWND hwnd);
bool enabled(HWND hwnd);
bool has_focus(HWND hwnd);
RECT client_rect(HWND hwnd);
// The position a scroll request (the wParam of WM_VSCROLL or WM_HSCROLL) asks for from pos: a line or a
// page either way, the thumb's position times thumbScale, and with end given 0 or end for the ends;
// nothing for any other request.
std::optional<int> scroll_request(WPARAM wp, int pos, int line, int page, int thumbScale = 1,
                                  std::optional<int> end = std::nullopt);
// The Qt font of a GDI font (the system font for null).
QFont qfont_of(HFONT font);

// Classic 3-D drawing in the system colours.
constexpr UINT EDGE_RAISED_OUTER = 1, EDGE_SUNKEN_OUTER = 2, EDGE_RAISED_INNER = 4, EDGE_SUNKEN_INNER = 8;
void draw_edge(HDC hdc, RECT& rc, UINT edge, bool adjust = true); // EDGE_ bits, outer then inner
void draw_button_face(HDC hdc, RECT rc, bool pushed, bool isDefault, bool flat = false);
void draw_check_mark(HDC hdc, RECT box, int state, bool radio, bool enabled, bool pushed);
void draw_arrow(HDC hdc, RECT rc, int direction, bool enabled); // 0 up 1 down 2 left 3 right
void fill_sys(HDC hdc, const RECT& rc, int colour);
void line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF c);
// Text in the current font, with the prefix character unless DT_NOPREFIX, greyed when disabled.
void draw_text(HDC hdc, const std::string& text, RECT rc, UINT format, bool enabled);

// The mnemonic character of a text ("&x"), 0 when none.
char mnemonic_of(const std::string& text);

// Keys and clicks of Qt widgets living inside layer windows go into the message queue; a control's
// procedure hands them back to the widget (replay) when its default processing runs.
void route_input(QWidget* widget, HWND hwnd);
bool replaying();
class REPLAY {
public:
    REPLAY();
    ~REPLAY();
};

// The procedures of the layer's classes.
LRESULT button_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT static_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT edit_proc(HWND, UINT, WPARAM, LPARAM);
QWidget* edit_widget(HWND, QWidget* parent);
LRESULT listbox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT combo_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT scrollbar_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT listview_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT header_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT tooltip_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT toolbar_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT rebar_proc(HWND, UINT, WPARAM, LPARAM);
// An image of a list drawn greyed (disabled toolbar buttons).
bool imagelist_draw_disabled(HIMAGELIST list, int index, HDC hdc, int x, int y);

} // namespace ctlimpl

namespace ctlimpl {

// The state of a dialogue (its class is "#32770", or one of the program's whose procedure calls
// DefDlgProc).
struct DLGDATA : CTLDATA {
    ~DLGDATA() override;
    HFONT font = nullptr; // WM_GETFONT
    bool ownFont = false; // made from the template, deleted with the dialogue
    int baseX = 0, baseY = 0;
    WORD defId = 0; // 0: none
    HWND focusSave = nullptr;
    bool modal = false, ended = false;
    INT_PTR result = 0;
    HWND disabledOwner = nullptr; // the owner a modal dialogue disabled
};
// The dialogue base units of a font (null: the system font).
void base_units(HFONT font, int& x, int& y);
// Sets the focus to a control of a dialogue as the dialogue manager does (an edit's text selected,
// the default push button following the focus).
void dlg_set_focus(HWND dlg, HWND ctl);
int muldiv(int a, int b, int c);

} // namespace ctlimpl
