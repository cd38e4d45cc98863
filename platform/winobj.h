#pragma once
// Inside the windowing layer: window classes and window objects behind the handles. Included only by
// platform/ sources. Every window is a WINOBJ found through its handle; the Qt widget that shows it
// (a HOSTWIDGET, or a widget a class factory supplies) follows the object, never the other way round.
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/winuser.h"

class HOSTWIDGET;
class QMenuBar;

// A window class. Classes registered by the program draw into a backing image; classes of the
// standard controls may supply a factory that makes their own Qt widget as the client.
struct WNDCLASSOBJ {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbWndExtra = 0;
    std::vector<uint8_t> clsExtra;
    HINSTANCE inst = nullptr;
    HICON icon = nullptr;
    HICON iconSm = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    bool menuNameIsId = false;
    // Makes the Qt widget of a window of this class inside parentWidget (null for a top-level
    // window); null answer: the default backing-image widget.
    std::function<QWidget*(HWND, QWidget* parentWidget)> widgetFactory;
    // The window's Qt widget (a combo box: its list) draws its own scroll bars: WS_HSCROLL and
    // WS_VSCROLL take no room of the non-client area.
    bool widgetScrollBars = false;
};

// The state of a window of one of the layer's own classes (controls, dialogues), kept with the
// window and freed with it.
struct CTLDATA {
    virtual ~CTLDATA() = default;
};

// A window's own scroll bar (SB_HORZ, SB_VERT) or the state of a scroll-bar control.
struct SCROLLSTATE {
    int min = 0, max = 100;
    unsigned page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
    unsigned arrows = 0; // ESB_ bits of disabled arrows
    int pressed = 0;     // the part held down: 0 none, else a hit code of the bar
};

struct WINPROP {
    ATOM atom; // the property's atom (names are atoms too)
    HANDLE data;
};

struct WINOBJ {
    HWND handle = nullptr;
    std::shared_ptr<WNDCLASSOBJ> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // child windows
    HWND owner = nullptr;  // top-level windows
    LONG_PTR id = 0;       // GWL_ID of a child
    HINSTANCE inst = nullptr;
    LONG_PTR userData = 0;
    std::string text;
    std::vector<uint8_t> extra;
    std::vector<WINPROP> props;
    HMENU menu = nullptr;    // menu bar of a top-level window
    HMENU sysMenu = nullptr; // created on first GetSystemMenu
    HICON iconBig = nullptr, iconSmall = nullptr;
    HFONT font = nullptr; // WM_SETFONT of the default procedure

    RECT rect{};                // window rectangle: screen for top-level windows, parent client for children
    RECT nc{};                  // thickness of the non-client area on each side
    std::vector<HWND> children; // in z-order, topmost first

    QPointer<QWidget> widget;   // shows the whole window rectangle
    HOSTWIDGET* host = nullptr; // the widget when it is the default backing-image widget
    QPointer<QMenuBar> menuBar; // Qt's bar for `menu`
    QImage backing;             // the window rectangle's pixels (GetWindowDC, GetDC, BeginPaint), at
                                // the screen's device pixel ratio (gdiobj.h: image_rect)
    QRegion update;             // client coordinates
    bool erasePending = false;
    bool ncDirty = true;
    bool internalPaint = false;
    bool minimized = false, maximized = false;
    RECT normalRect{};   // before minimising or maximising
    HDC ownDC = nullptr; // CS_OWNDC and CS_CLASSDC
    HWND lastActivePopup = nullptr;
    bool acceptFiles = false;
    bool destroying = false;
    bool destroyed = false;
    int inPaint = 0;
    std::unique_ptr<CTLDATA> ctl; // windows of the layer's classes
    SCROLLSTATE hscroll, vscroll; // the window's own bars

    bool isChild() const { return (style & WS_CHILD) != 0; }
    int clientWidth() const { return std::max(0, int(rect.right - rect.left - nc.left - nc.right)); }
    int clientHeight() const { return std::max(0, int(rect.bottom - rect.top - nc.top - nc.bottom)); }
};

namespace winimpl {

// The object behind a handle; null for a handle that is not a live window (destroyed windows keep
// their object alive while a call into them is on the stack, so a caller may hold a shared_ptr).
std::shared_ptr<WINOBJ> window(HWND hwnd);
WINOBJ* window_raw(HWND hwnd);
bool is_ui_thread();
bool have_gui();
std::vector<HWND> top_level_windows(); // z-order, topmost first
std::vector<HWND> all_windows();       // creation order
std::shared_ptr<WNDCLASSOBJ> find_class(LPCSTR name);
void raise_top_level(HWND hwnd);
void lower_top_level(HWND hwnd);
void make_widget(WINOBJ& w);
// Gives a window's enabled state to its widget. Qt draws every widget below a disabled one
// disabled, owned windows included; Win32 draws the children and owned windows of a disabled
// window as they are. So only a child window's own state reaches Qt: a disabled top-level window
// (the owner of a modal form or message) refuses input here, by its style.
void apply_enabled(WINOBJ& w);
void raise_widget(QWidget* w); // not on the headless display, which cannot

// Geometry helpers in screen coordinates.
QPoint client_origin_on_screen(const WINOBJ& w);
QPoint window_origin_on_screen(const WINOBJ& w);
void compute_nc(WINOBJ& w);
void sync_widget_geometry(WINOBJ& w);
void ensure_backing(WINOBJ& w);
void widget_changed(WINOBJ& w, const QRect& windowRect); // pixels of the backing image changed
HWND top_level_of(HWND hwnd);
bool window_visible(const WINOBJ& w); // WS_VISIBLE on the window and its ancestors

// The default painting of the non-client area (borders) into the backing image.
void paint_default_nc(WINOBJ& w);

// Messages.
LRESULT send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void post_internal(const MSG& m);
void drop_messages_for(HWND hwnd);
void wake_ui();
// Deletes a Qt object of the layer once no Qt event handler can be using it: when the program's
// loop next takes a message from outside any of Qt's event handlers (the program never runs Qt's own
// loop, where deleteLater would do it).
void dispose(QObject* o);

// Input, focus and activation.
void focus_lost_window(HWND destroyed);
void activate_window(HWND hwnd, WORD how);
HWND active_window();
void set_async_key(int vk, bool down);
DWORD now_ms();

// Menus of a window.
void menu_attach(WINOBJ& w);
void menu_destroy_tree(HMENU menu);

// Timers of a window are killed when it is destroyed.
void kill_timers_of(HWND hwnd);

// Bytes of a resource of the resources library (or of another module), empty when there is none.
std::vector<BYTE> resource_data(HINSTANCE inst, LPCSTR name, LPCSTR type);

// Text in the system's 8-bit code page and Qt's strings.
QString from_ansi(const char* s, int len = -1);
QString from_oem(const char* s, int len = -1);
std::string to_ansi(const QString& s);

// Input from the display (HOSTWIDGET) into the raw queue.
void input_from_qt(HWND hwnd, class QEvent* e);
// The window system moved, resized, minimised or activated a top-level window.
void display_geometry_changed(HWND hwnd);
void display_state_changed(HWND hwnd);
void display_activation_changed(HWND hwnd, bool active);
void display_files_dropped(HWND hwnd, const QStringList& files, QPoint clientPos);

} // namespace winimpl
