// Window classes, atoms, window objects and their handles, creation and destruction, window longs,
// properties, texts and the relations between windows.
#include <QApplication>
#include <QScreen>
#include <QSessionManager>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/bcastchannel.h"
#include "platform/ctlimpl.h"
#include "platform/gdiobj.h"
#include "platform/hostwidget.h"
#include "platform/userstate.h"
#include "platform/winbase.h"
#include "platform/winerror.h"
#include "platform/winobj.h"

namespace {

// Changes ASCII letters alone, whatever the locale, so names compare alike everywhere; bytes above
// 127 stay as they are.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// ---- Atoms: one table for global atoms, property names and registered messages ----
struct ATOMTABLE {
    // Guards the two maps and the counter. The maps mirror each other: the lower-case name leads
    // to an atom, and that atom leads back to the name, so entries must be added and removed in
    // pairs.
    std::mutex m;
    std::unordered_map<std::string, ATOM> byName;                 // lower-case name
    std::unordered_map<ATOM, std::pair<std::string, int>> byAtom; // name as given, reference count
    // String atoms run from 0xC000 to 0xFFFF. The step after that wraps a 16-bit ATOM to 0, which
    // atom_add takes as the sign of a full table.
    ATOM next = 0xC000;
};
ATOMTABLE& atoms() {
    static ATOMTABLE t;
    return t;
}

ATOM atom_add(LPCSTR name, bool counted) {
    // A result of 0 means failure. The flag counted tells whether adding a known name raises its
    // reference count: GlobalAddAtom asks for that, while classes, messages and properties do not.
    // A new entry starts at 1 in both cases.
    if (!name) return 0;
    if (IS_INTRESOURCE(name)) {
        auto v = ATOM(reinterpret_cast<uintptr_t>(name));
        // An integer atom stands for itself and needs no entry: MAKEINTATOM(123) gives 123.
        if (v > 0 && v < 0xC000) return v;
        // A string atom given as MAKEINTATOM names itself when it exists.
        ATOMTABLE& t = atoms();
        std::lock_guard<std::mutex> lock(t.m);
        auto it = t.byAtom.find(v);
        if (it == t.byAtom.end()) return 0;
        if (counted) it->second.second++;
        return v;
    }
    if (name[0] == '#') { // "#123" is an integer atom
        char* end = nullptr;
        unsigned long v = std::strtoul(name + 1, &end, 10);
        // Text such as "#12a" or "#0" fails the test and goes on as an ordinary name.
        if (end && !*end && v > 0 && v < 0xC000) return ATOM(v);
    }
    size_t len = std::strlen(name);
    if (len == 0 || len > 255) return 0;
    ATOMTABLE& t = atoms();
    std::lock_guard<std::mutex> lock(t.m);
    std::string key = lower(name);
    auto it = t.byName.find(key);
    if (it != t.byName.end()) {
        // The name kept in byAtom stays the one of the first add, even if this one differs in
        // case.
        if (counted) t.byAtom[it->second].second++;
        return it->second;
    }
    if (t.next == 0) return 0; // table full
    ATOM a = t.next++;
    t.byName[key] = a;
    t.byAtom[a] = {name, 1};
    return a;
}

ATOM atom_find(LPCSTR name) {
    if (!name) return 0;
    if (IS_INTRESOURCE(name)) return ATOM(reinterpret_cast<uintptr_t>(name));
    ATOMTABLE& t = atoms();
    // A look-up makes no entry, so asking for an unknown name does not use up the table.
    std::lock_guard<std::mutex> lock(t.m);
    auto it = t.byName.find(lower(name));
    return it == t.byName.end() ? 0 : it->second;
}

// ---- Classes ----
std::vector<std::shared_ptr<WNDCLASSOBJ>>& classes() {
    // Windows hold their class by shared pointer too, and UnregisterClass and FindWindow compare
    // classes by object, not by name.
    static std::vector<std::shared_ptr<WNDCLASSOBJ>> v;
    return v;
}

// ---- The handle table ----
struct WINTABLE {
    std::mutex m; // worker threads ask IsWindow and post
    // The owner of the windows; the two lists below hold handles alone. CreateWindowEx fills these
    // together under the lock and release_tree clears them together.
    std::unordered_map<uintptr_t, std::shared_ptr<WINOBJ>> live;
    std::vector<HWND> order;    // creation order
    std::vector<HWND> topLevel; // z-order, topmost first
    // Goes up by 4 for each window and numbers are not handed out again, so an old handle is
    // simply not found instead of naming a newer window.
    uintptr_t next = 0x10000;
};
WINTABLE& table() {
    static WINTABLE t;
    return t;
}

HWND desktop_handle() {
    // No WINOBJ stands behind this value, so IsWindow denies it. Functions that take or return a
    // parent compare with it by hand.
    return reinterpret_cast<HWND>(uintptr_t(0x10));
}

void remove_from(std::vector<HWND>& v, HWND h) {
    v.erase(std::remove(v.begin(), v.end(), h), v.end());
}

} // namespace

namespace winimpl {

bool is_ui_thread() {
    // False as long as there is no application object.
    return qApp && QThread::currentThread() == qApp->thread();
}
void raise_widget(QWidget* w) {
    if (!w) return;
    // On the offscreen platform top-level windows are left alone; child widgets are still raised.
    if (w->isWindow() && QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    w->raise();
}

bool have_gui() {
    // A plain QCoreApplication does not count, since widgets need a QApplication.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

std::shared_ptr<WINOBJ> window(HWND hwnd) {
    // The shared pointer keeps the object alive after it has left the table. DestroyWindow and
    // release_tree rely on this, as they read the object after its removal.
    WINTABLE& t = table();
    std::lock_guard<std::mutex> lock(t.m);
    auto it = t.live.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == t.live.end() ? nullptr : it->second;
}

WINOBJ* window_raw(HWND hwnd) {
    // The pointer is borrowed and good only while the window stays in the table. Any message sent
    // may destroy the window, so after a send it has to be looked up again.
    WINTABLE& t = table();
    std::lock_guard<std::mutex> lock(t.m);
    auto it = t.live.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == t.live.end() ? nullptr : it->second.get();
}

std::vector<HWND> top_level_windows() {
    // The copy lets callers send messages and change windows while they walk the list. The lock is
    // not held during the walk, and a handle in the copy may be dead by then.
    std::lock_guard<std::mutex> lock(table().m);
    return table().topLevel;
}

std::vector<HWND> all_windows() {
    std::lock_guard<std::mutex> lock(table().m);
    return table().order;
}

void raise_top_level(HWND hwnd) {
    std::lock_guard<std::mutex> lock(table().m);
    auto& v = table().topLevel;
    // Without this test a child or unknown handle would be inserted as a top-level window.
    if (std::find(v.begin(), v.end(), hwnd) == v.end()) return;
    remove_from(v, hwnd);
    v.insert(v.begin(), hwnd);
}

void lower_top_level(HWND hwnd) {
    std::lock_guard<std::mutex> lock(table().m);
    auto& v = table().topLevel;
    if (std::find(v.begin(), v.end(), hwnd) == v.end()) return;
    remove_from(v, hwnd);
    v.push_back(hwnd);
}

std::shared_ptr<WNDCLASSOBJ> find_class(LPCSTR name) {
    // The layer's own classes (controls, dialogues) exist before the program's first look-up.
    static bool registering = false, registered = false;
    // RegisterClassEx calls this function in turn; the registering flag keeps a registration made
    // from here from starting the whole step again.
    if (!registered && !registering) {
        registering = true;
        ctlimpl::register_system_classes();
        registered = true;
        registering = false;
    }
    if (!name) return nullptr;
    // The atom returned by RegisterClassEx may stand for the name.
    if (IS_INTRESOURCE(name)) {
        auto a = ATOM(reinterpret_cast<uintptr_t>(name));
        for (auto& c : classes())
            if (c->atom == a) return c;
        return nullptr;
    }
    std::string key = lower(name);
    for (auto& c : classes())
        if (lower(c->name) == key) return c;
    return nullptr;
}

HWND top_level_of(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    // Climbs parent links, not owners, so an owned dialogue is its own top. A child whose parent
    // is gone is returned itself, an unknown handle gives null.
    while (w && w->isChild()) {
        WINOBJ* p = window_raw(w->parent);
        if (!p) break;
        hwnd = w->parent;
        w = p;
    }
    return w ? hwnd : nullptr;
}

bool window_visible(const WINOBJ& w) {
    const WINOBJ* p = &w;
    while (p) {
        // One hidden window on the way up hides the whole branch, even if the child has its own
        // WS_VISIBLE bit.
        if (!(p->style & WS_VISIBLE)) return false;
        if (!p->isChild()) return true;
        p = window_raw(p->parent);
    }
    // Reached when a child's parent is no longer in the table.
    return false;
}

QPoint window_origin_on_screen(const WINOBJ& w) {
    if (!w.isChild()) return QPoint(w.rect.left, w.rect.top);
    WINOBJ* p = window_raw(w.parent);
    if (!p) return QPoint(w.rect.left, w.rect.top);
    // The rect of a child is relative to its parent's client area, so this and
    // client_origin_on_screen call each other up to the top-level window. With a top window at
    // (100, 50), edges of 4 left and 23 above, a child at (10, 10) starts at (114, 83).
    return client_origin_on_screen(*p) + QPoint(w.rect.left, w.rect.top);
}

QPoint client_origin_on_screen(const WINOBJ& w) {
    return window_origin_on_screen(w) + QPoint(w.nc.left, w.nc.top);
}

} // namespace winimpl

using namespace winimpl;

// ---- Atoms ----
ATOM GlobalAddAtom(LPCSTR name) {
    return atom_add(name, true);
}
ATOM GlobalFindAtom(LPCSTR name) {
    return atom_find(name);
}

ATOM GlobalDeleteAtom(ATOM atom) {
    // The result follows Win32: 0 is success and the atom itself is failure. Integer atoms have no
    // entry and succeed.
    if (atom < 0xC000) return 0;
    ATOMTABLE& t = atoms();
    std::lock_guard<std::mutex> lock(t.m);
    auto it = t.byAtom.find(atom);
    if (it == t.byAtom.end()) return atom;
    if (--it->second.second <= 0) {
        // The name is taken from the entry, so byName has to be cleared before the entry goes.
        t.byName.erase(lower(it->second.first));
        t.byAtom.erase(it);
    }
    return 0;
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buf, int size) {
    if (!buf || size <= 0) return 0;
    std::string name;
    if (atom < 0xC000) {
        if (atom == 0) return 0;
        // An integer atom reads as text in the form atom_add accepts: 123 gives "#123".
        name = std::string("#").append(std::to_string(atom));
    } else {
        ATOMTABLE& t = atoms();
        std::lock_guard<std::mutex> lock(t.m);
        auto it = t.byAtom.find(atom);
        if (it == t.byAtom.end()) return 0;
        name = it->second.first;
    }
    // A longer name is cut to leave room for the terminator, and the result counts the bytes
    // without it.
    size_t n = std::min(name.size(), size_t(size - 1));
    std::memcpy(buf, name.data(), n);
    buf[n] = 0;
    return UINT(n);
}

UINT RegisterWindowMessage(LPCSTR name) {
    if (!name || IS_INTRESOURCE(name) || !*name) return 0;
    // Messages share the atom table, so the same text in any case gives the same number, taken
    // from the range above all fixed messages.
    return atom_add(name, false);
}

// ---- Classes ----
ATOM RegisterClassEx(const WNDCLASSEX* wc) {
    // The sizes are checked before they are used to allocate: the extra bytes of a window and of a
    // class may be 0 to 40000.
    if (!wc || !wc->lpszClassName || wc->cbWndExtra < 0 || wc->cbClsExtra < 0 || wc->cbWndExtra > 40000 ||
        wc->cbClsExtra > 40000)
        return 0;
    if (IS_INTRESOURCE(wc->lpszClassName)) return 0;
    // Names are one space for the whole program, without regard to case or hInstance, and the
    // system's own classes count as taken.
    if (find_class(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WNDCLASSOBJ>();
    c->name = wc->lpszClassName;
    // The atom is fetched before the class joins the list, so a failure here leaves no
    // half-registered class.
    c->atom = atom_add(wc->lpszClassName, false);
    if (!c->atom) return 0;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->cbWndExtra = wc->cbWndExtra;
    c->clsExtra.assign(size_t(wc->cbClsExtra), 0);
    c->inst = wc->hInstance;
    c->icon = wc->hIcon;
    c->iconSm = wc->hIconSm;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName) {
        if (IS_INTRESOURCE(wc->lpszMenuName)) {
            c->menuNameIsId = true;
            // A menu given by number is kept as decimal text with the flag set, so 5 becomes "5";
            // CreateWindowEx turns it back into a number.
            c->menuName = std::to_string(reinterpret_cast<uintptr_t>(wc->lpszMenuName));
        } else {
            c->menuName = wc->lpszMenuName;
        }
    }
    classes().push_back(c);
    return c->atom;
}

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) return 0;
    // The values are matched by position, so they follow the field order of WNDCLASSEX. The last
    // is the small icon, which WNDCLASS does not have.
    WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                  wc->cbWndExtra,     wc->hInstance,    wc->hIcon,         wc->hCursor,
                  wc->hbrBackground,  wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassEx(&ex);
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
    auto c = find_class(name);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The windows are searched for the class object itself, so the class cannot leave the list
    // while one of them uses it.
    for (HWND h : all_windows()) {
        WINOBJ* w = window_raw(h);
        if (w && w->cls == c) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS); // windows of the class still exist
            return FALSE;
        }
    }
    auto& v = classes();
    // The name's atom is not given back here.
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR name, WNDCLASS* out) {
    auto c = find_class(name);
    // The name placed in the result points into the class object, so it is good only as long as
    // the class exists.
    if (!c || !out) return FALSE;
    *out = WNDCLASS{c->style, c->proc,   int(c->clsExtra.size()), c->cbWndExtra, c->inst,
                    c->icon,  c->cursor, c->background,           nullptr,       c->name.c_str()};
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buf, int size) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !buf || size <= 0) return 0;
    // The name is the one given at registration, in its own case, cut to fit the buffer.
    size_t n = std::min(w->cls->name.size(), size_t(size - 1));
    std::memcpy(buf, w->cls->name.data(), n);
    buf[n] = 0;
    return int(n);
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return 0;
    WNDCLASSOBJ& c = *w->cls;
    switch (index) {
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c.iconSm);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c.inst);
    case GCL_CBWNDEXTRA:
        return ULONG_PTR(c.cbWndExtra);
    case GCL_CBCLSEXTRA:
        return ULONG_PTR(c.clsExtra.size());
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE:
        return c.style;
    case GCW_ATOM:
        return c.atom;
    default:
        // The named indices are negative; from 0 up the index is a byte offset into the class's
        // extra bytes. With 12 extra bytes and values of 8, offsets 0 to 4 are accepted. memcpy is
        // used as the offset need not be aligned.
        if (index >= 0 && size_t(index) + sizeof(ULONG_PTR) <= c.clsExtra.size()) {
            ULONG_PTR v;
            std::memcpy(&v, c.clsExtra.data() + index, sizeof v);
            return v;
        }
        return 0;
    }
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return 0;
    // The class object is shared, so the change reaches its existing windows too.
    WNDCLASSOBJ& c = *w->cls;
    ULONG_PTR old = GetClassLongPtr(hwnd, index);
    switch (index) {
    case GCLP_HBRBACKGROUND:
        c.background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCLP_HCURSOR:
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HICON:
        c.icon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_HICONSM:
        c.iconSm = reinterpret_cast<HICON>(value);
        break;
    case GCLP_WNDPROC:
        // Windows copied the procedure when they were created, so a new one applies to windows
        // made from now on.
        c.proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCL_STYLE:
        c.style = UINT(value);
        break;
    default:
        if (index >= 0 && size_t(index) + sizeof(ULONG_PTR) <= c.clsExtra.size())
            std::memcpy(c.clsExtra.data() + index, &value, sizeof value);
        else
            return 0;
    }
    return old;
}

// ---- Creation ----
namespace {

Qt::WindowFlags top_level_flags(DWORD style, DWORD ex, UINT classStyle) {
    Qt::WindowFlags f = Qt::Window;
    // WS_CAPTION consists of two bits, and a window with just one of them, such as WS_BORDER, has
    // no caption. A thick frame counts as one.
    bool caption = (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME);
    if (ex & WS_EX_TOOLWINDOW) f = Qt::Tool;
    // Popups of a class that saves what lies below (tooltips) never take the focus.
    if ((classStyle & CS_SAVEBITS) && (style & WS_POPUP) && !caption) f = Qt::ToolTip;
    if (!caption) f |= Qt::FramelessWindowHint;
    if (ex & WS_EX_TOPMOST) f |= Qt::WindowStaysOnTopHint;
    if (caption) {
        // CustomizeWindowHint switches off Qt's default set of buttons, so those named by the
        // style bits below are the ones that appear.
        f |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX) f |= Qt::WindowMinimizeButtonHint;
        if (style & WS_MAXIMIZEBOX) f |= Qt::WindowMaximizeButtonHint;
    }
    return f;
}

QRect screen_rect() {
    if (!have_gui() || !QGuiApplication::primaryScreen()) return QRect(0, 0, 1024, 768);
    return QGuiApplication::primaryScreen()->geometry();
}

} // namespace

namespace winimpl {

void apply_enabled(WINOBJ& w) {
    // A disabled top-level window keeps its widget enabled, whereas Qt would disable the child
    // widgets along with it. For that window the style bit alone tells the state.
    if (w.widget) w.widget->setEnabled(!w.isChild() || !(w.style & WS_DISABLED));
}

void make_widget(WINOBJ& w) {
    // Without a GUI a window lives on with no widget, which is why other code tests w.widget
    // before use.
    if (!have_gui() || !is_ui_thread()) return;
    QWidget* parentWidget = nullptr;
    if (w.isChild()) {
        WINOBJ* p = window_raw(w.parent);
        parentWidget = p ? p->widget.data() : nullptr;
    } else if (w.owner) {
        // The owner's widget becomes the Qt parent, which keeps an owned window above its owner.
        WINOBJ* o = window_raw(w.owner);
        parentWidget = o ? o->widget.data() : nullptr;
    }
    QWidget* made = nullptr;
    if (w.cls->widgetFactory) {
        made = w.cls->widgetFactory(w.handle, parentWidget);
        // A factory's widget that shows the backing image is the window's host as well.
        w.host = dynamic_cast<HOSTWIDGET*>(made);
    }
    if (!made) {
        Qt::WindowFlags flags = w.isChild() ? Qt::Widget : top_level_flags(w.style, w.exStyle, w.cls->style);
        w.host = new HOSTWIDGET(w.handle, parentWidget, flags);
        made = w.host;
        // Showing must not activate by itself; activation is a separate step, as in Win32.
        if (!w.isChild()) made->setAttribute(Qt::WA_ShowWithoutActivating, true);
    }
    w.widget = made;
    made->hide();
    if (w.isChild()) made->lower(); // a new child sits below its older siblings, as in Win32
    if (!w.isChild()) made->setWindowTitle(from_ansi(w.text.c_str()));
}

// With the first top-level window the program joins the other copies' channel and hears of the
// session ending.
void program_started() {
    static bool started = false;
    // The mark is set only when a GUI exists, so a call without one does not use up the single
    // start.
    if (started || !have_gui()) return;
    started = true;
    bcast_start();
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager& manager) {
        // One refusal is enough to cancel, yet the remaining windows are still asked. A second
        // round then tells them the outcome in wParam. IsWindow is asked each time because a
        // handler may destroy windows of the copied list.
        bool ok = true;
        for (HWND h : top_level_windows())
            if (IsWindow(h) && !send(h, WM_QUERYENDSESSION, 0, 0)) ok = false;
        if (!ok) manager.cancel();
        for (HWND h : top_level_windows())
            if (IsWindow(h)) send(h, WM_ENDSESSION, ok ? TRUE : FALSE, 0);
    });
}

} // namespace winimpl

// The window enters the table first, then gets its messages in this order: WM_GETMINMAXINFO where
// it has a caption or frame, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE and the
// notice to its parent; showing comes last. Handlers may destroy the window at several of these
// points, so the handle is looked up again, while w keeps the object itself alive. Null is
// returned if the window does not survive.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param) {
    if (!is_ui_thread()) return nullptr;
    auto cls = find_class(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // The desktop as parent means no parent, and a child is then refused below.
    if (parent == HWND_DESKTOP || parent == desktop_handle()) parent = nullptr;
    if ((style & WS_CHILD) && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (parent && !window_raw(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }

    auto w = std::make_shared<WINOBJ>();
    w->cls = cls;
    // The window has its own copy, so SetWindowLongPtr with GWLP_WNDPROC subclasses this window
    // alone.
    w->proc = cls->proc;
    w->style = style;
    w->exStyle = exStyle;
    w->inst = inst;
    w->extra.assign(size_t(cls->cbWndExtra), 0);
    // Neither child nor popup means overlapped, and such a window gets a caption even when the
    // caller did not ask for it.
    if (!(style & (WS_CHILD | WS_POPUP))) w->style |= WS_CLIPSIBLINGS | WS_CAPTION; // overlapped windows
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child the menu argument carries the control's id, as in Win32.
        w->id = reinterpret_cast<LONG_PTR>(menu);
    } else {
        // An owner is a top-level window: if a child is passed, its top-level window takes its
        // place.
        w->owner = parent ? top_level_of(parent) : nullptr;
        w->menu = menu;
    }
    w->style &= ~WS_VISIBLE; // shown after WM_CREATE

    // Default placement of top-level windows.
    QRect scr = screen_rect();
    if (!(style & WS_CHILD)) {
        // The default value in x decides for y as well, whatever y holds; width does the same for
        // height.
        if (x == CW_USEDEFAULT) {
            x = scr.left() + 40;
            y = scr.top() + 40;
        }
        if (width == CW_USEDEFAULT) {
            // On a screen of 1024 by 768 this gives 768 by 576.
            width = scr.width() * 3 / 4;
            height = scr.height() * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    // Negative sizes count as 0, so right and bottom do not come before left and top.
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};

    {
        WINTABLE& t = table();
        // The block ends the lock before the first message goes out. The mutex is not recursive,
        // and a handler that asked for a window would block on it.
        std::lock_guard<std::mutex> lock(t.m);
        w->handle = reinterpret_cast<HWND>(t.next);
        t.next += 4;
        t.live[reinterpret_cast<uintptr_t>(w->handle)] = w;
        t.order.push_back(w->handle);
        // A new top-level window starts on top, while a new child goes to the end of its parent's
        // list, the bottom.
        if (!w->isChild()) t.topLevel.insert(t.topLevel.begin(), w->handle);
    }
    HWND hwnd = w->handle;
    if (w->isChild()) window_raw(parent)->children.push_back(hwnd);
    // The class's menu is loaded only when the caller passed none.
    if (!w->isChild() && !w->menu && !cls->menuName.empty()) {
        LPCSTR mname = cls->menuNameIsId ? MAKEINTRESOURCE(std::stoul(cls->menuName)) : cls->menuName.c_str();
        w->menu = LoadMenu(cls->inst, mname);
    }
    // A first set of edges, needed before any message is sent; the answer to WM_NCCALCSIZE
    // replaces it further down.
    compute_nc(*w);
    make_widget(*w);

    // Matched by position: height comes before width and y before x. The structure lives on this
    // stack and serves both WM_NCCREATE and WM_CREATE.
    CREATESTRUCT cs{param, inst, menu,           parent, height,    width,
                    y,     x,    LONG(w->style), title,  className, exStyle};
    if (!w->isChild() && (w->style & (WS_CAPTION | WS_THICKFRAME))) {
        // The system's values first, as in Win32; a least tracking size the procedure sets limits
        // what the user may make of the window.
        MINMAXINFO mmi{};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        POINT given = mmi.ptMinTrackSize;
        send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        // The default minimum is not forced on the widget; a value counts only if the procedure
        // changed it and both sides are above 0.
        bool changed = mmi.ptMinTrackSize.x != given.x || mmi.ptMinTrackSize.y != given.y;
        if (w->widget && changed && mmi.ptMinTrackSize.x > 0 && mmi.ptMinTrackSize.y > 0)
            w->widget->setMinimumSize(mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y);
    }
    if (!w->isChild()) program_started();
    // A result of 0 refuses the window, and it is taken down again.
    if (!send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!window_raw(hwnd)) return nullptr;
    {
        NCCALCSIZE_PARAMS p{};
        p.rgrc[0] = w->rect;
        send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
        // The procedure has turned the window rectangle into the client rectangle, and the
        // differences are the four edges. A window (100, 100, 300, 200) with client (104, 123,
        // 296, 196) gives 4, 23, 4 and 4.
        w->nc = RECT{p.rgrc[0].left - w->rect.left, p.rgrc[0].top - w->rect.top,
                     w->rect.right - p.rgrc[0].right, w->rect.bottom - p.rgrc[0].bottom};
        // A negative edge would put the client area outside the window, so the computed edges are
        // used instead.
        if (w->nc.left < 0 || w->nc.top < 0 || w->nc.right < 0 || w->nc.bottom < 0) compute_nc(*w);
    }
    ensure_backing(*w);
    sync_widget_geometry(*w);
    menu_attach(*w);
    // Here -1 refuses the window, unlike WM_NCCREATE, where 0 does.
    if (send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!window_raw(hwnd)) return nullptr;
    send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(w->clientWidth()), WORD(w->clientHeight())));
    // The position sent is that of the client area, so the edges are added to the rect.
    send(hwnd, WM_MOVE, 0, MAKELPARAM(WORD(w->rect.left + w->nc.left), WORD(w->rect.top + w->nc.top)));
    if (w->isChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        send(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, WORD(w->id)), reinterpret_cast<LPARAM>(hwnd));
    if (!window_raw(hwnd)) return nullptr;
    // The style argument is tested because w->style lost its WS_VISIBLE bit above. WS_MINIMIZE
    // wins if both size bits are set.
    if (style & WS_VISIBLE) {
        if (style & WS_MINIMIZE)
            ShowWindow(hwnd, SW_SHOWMINIMIZED);
        else if (style & WS_MAXIMIZE)
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        else
            ShowWindow(hwnd, SW_SHOW);
    }
    return window_raw(hwnd) ? hwnd : nullptr;
}

// ---- Destruction ----
namespace {

void send_destroy_tree(HWND hwnd) {
    // A parent hears WM_DESTROY before its children, and the children are still in place while it
    // handles it.
    send(hwnd, WM_DESTROY, 0, 0);
    WINOBJ* w = window_raw(hwnd);
    if (!w) return;
    // A copy, as a handler may change the list of children.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        WINOBJ* cw = window_raw(c);
        if (cw && !cw->destroying) {
            // Marked before the message goes out, so a DestroyWindow for this child from a handler
            // returns at once and the child is not destroyed twice.
            cw->destroying = true;
            send_destroy_tree(c);
        }
    }
}

void release_tree(HWND hwnd) {
    // Holds the object while it is taken out of the table and its last fields are cleared.
    std::shared_ptr<WINOBJ> w = window(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    // Children go first, so WM_NCDESTROY travels from the bottom up, opposite to WM_DESTROY.
    for (HWND c : kids)
        release_tree(c);
    send(hwnd, WM_NCDESTROY, 0, 0);
    // These three come after the last message, so a timer set or a message posted by its handler
    // is cleared too.
    kill_timers_of(hwnd);
    focus_lost_window(hwnd);
    drop_messages_for(hwnd);
    if (w->menu && !w->isChild()) menu_destroy_tree(w->menu);
    if (w->sysMenu) menu_destroy_tree(w->sysMenu);
    w->menu = w->sysMenu = nullptr;
    if (DCOBJ* d = gdiimpl::dc(w->ownDC)) {
        d->ownDC = false; // the window's own DC goes with it
        DeleteDC(w->ownDC);
    }
    w->ownDC = nullptr;
    if (w->isChild()) {
        WINOBJ* p = window_raw(w->parent);
        if (p) remove_from(p->children, hwnd);
    }
    // Other windows may remember this one as their last active popup; the dead handle must not
    // stay there.
    for (HWND h : all_windows()) {
        WINOBJ* o = window_raw(h);
        if (o && o->lastActivePopup == hwnd) o->lastActivePopup = nullptr;
    }
    {
        WINTABLE& t = table();
        std::lock_guard<std::mutex> lock(t.m);
        // From here on IsWindow denies the handle, and the object lives through w alone, or
        // through DestroyWindow's pointer as well.
        t.live.erase(reinterpret_cast<uintptr_t>(hwnd));
        remove_from(t.order, hwnd);
        remove_from(t.topLevel, hwnd);
    }
    w->destroyed = true;
    if (w->widget) {
        QWidget* qw = w->widget.data();
        qw->hide();
        // Without a parent the widget is no longer deleted along with the parent's widget, so
        // dispose is its single end.
        qw->setParent(nullptr);
        dispose(qw);
    }
    w->widget = nullptr;
    w->host = nullptr;
}

} // namespace

BOOL DestroyWindow(HWND hwnd) {
    // Kept to the end, because w->owner is still read after release_tree has removed the window.
    std::shared_ptr<WINOBJ> w = window(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (!w || !is_ui_thread()) return FALSE;
    // A second call from a handler, while the first is at work, changes nothing and reports
    // success.
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Owned windows go first.
    for (HWND h : top_level_windows()) {
        // The list is a copy, so a window in it may already have gone with one destroyed earlier
        // in this loop.
        WINOBJ* o = window_raw(h);
        if (o && o->owner == hwnd && !o->destroying) DestroyWindow(h);
    }
    if (w->style & WS_VISIBLE)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (w->isChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && window_raw(w->parent))
        send(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, WORD(w->id)), reinterpret_cast<LPARAM>(hwnd));
    USERSTATE& st = state();
    // The capture is given up before WM_DESTROY if the window or one of its descendants holds it.
    if (st.capture && (st.capture == hwnd || IsChild(hwnd, st.capture))) ReleaseCapture();
    send_destroy_tree(hwnd);
    // Asked while the window is still in the table; afterwards its handle is cleared from the
    // focus.
    bool wasActive = active_window() == hwnd;
    release_tree(hwnd);
    if (wasActive) {
        // The owner is the first choice if it is visible and enabled, then the topmost window that
        // is both. If there is none, activate_window gets null.
        HWND next = nullptr;
        if (w->owner && IsWindow(w->owner) && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner))
            next = w->owner;
        if (!next)
            for (HWND h : top_level_windows())
                if (IsWindowVisible(h) && IsWindowEnabled(h)) {
                    next = h;
                    break;
                }
        activate_window(next, WA_ACTIVE);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return window_raw(hwnd) != nullptr;
}

// ---- Window longs ----
namespace {

LONG_PTR get_long(WINOBJ& w, int index, size_t size) {
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w.proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w.inst);
    case GWLP_HWNDPARENT:
        // The index has two readings: the parent of a child and the owner of a top-level window.
        return reinterpret_cast<LONG_PTR>(w.isChild() ? w.parent : w.owner);
    case GWLP_ID:
        return w.id;
    case GWL_STYLE:
        // Goes through a signed 32-bit LONG, so a style with WS_POPUP comes back negative.
        return LONG(w.style);
    case GWL_EXSTYLE:
        return LONG(w.exStyle);
    case GWLP_USERDATA:
        return w.userData;
    default:
        // size matters for the extra bytes only: it is 4 from GetWindowLong and the size of a
        // pointer from GetWindowLongPtr. With 8 extra bytes, a read of 4 may start at 0 to 4 and a
        // read of 8 at 0 alone.
        if (index >= 0 && size_t(index) + size <= w.extra.size()) {
            if (size == 4) {
                LONG v;
                std::memcpy(&v, w.extra.data() + index, 4);
                return v;
            }
            LONG_PTR v;
            std::memcpy(&v, w.extra.data() + index, sizeof v);
            return v;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR set_long(HWND hwnd, WINOBJ& w, int index, LONG_PTR value, size_t size) {
    LONG_PTR old = get_long(w, index, size);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is refused and the present one stays.
        if (!value) return 0;
        w.proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        w.inst = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        // For a child this moves it to another parent with all that entails; for a top-level
        // window just the owner changes.
        if (w.isChild())
            SetParent(hwnd, reinterpret_cast<HWND>(value));
        else
            w.owner = value ? top_level_of(reinterpret_cast<HWND>(value)) : nullptr;
        break;
    case GWLP_ID:
        w.id = value;
        break;
    case GWLP_USERDATA:
        w.userData = value;
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        // The procedure may alter styleNew while handling WM_STYLECHANGING, so the value stored
        // below is read back from ss.
        STYLESTRUCT ss{index == GWL_STYLE ? w.style : w.exStyle, DWORD(value)};
        send(hwnd, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
        // w refers to the window object, which the handler may just have destroyed.
        if (!window_raw(hwnd)) return old;
        // Taken from the plain style in both cases. When the extended style is set, w.style does
        // not change and the two comparisons below find no difference.
        DWORD before = w.style;
        if (index == GWL_STYLE)
            w.style = ss.styleNew;
        else
            w.exStyle = ss.styleNew;
        if ((before ^ w.style) & WS_DISABLED) {
            apply_enabled(w);
        }
        if (((before ^ w.style) & WS_VISIBLE) && w.widget) w.widget->setVisible(w.style & WS_VISIBLE);
        RECT oldNc = w.nc;
        compute_nc(w);
        // The widget's geometry is redone only if the new style gave other edges, for instance
        // when a border was added.
        if (std::memcmp(&oldNc, &w.nc, sizeof oldNc) != 0) {
            w.ncDirty = true;
            sync_widget_geometry(w);
        }
        send(hwnd, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
        break;
    }
    default:
        if (index >= 0 && size_t(index) + size <= w.extra.size()) {
            if (size == 4) {
                LONG v = LONG(value);
                std::memcpy(w.extra.data() + index, &v, 4);
            } else {
                std::memcpy(w.extra.data() + index, &value, sizeof value);
            }
        } else {
            SetLastError(ERROR_INVALID_INDEX); // extra bytes hold pointers only when sized for them
            return 0;
        }
    }
    return old;
}

} // namespace

namespace {
WINOBJ* checked(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}
} // namespace

LONG GetWindowLong(HWND hwnd, int index) {
    WINOBJ* w = checked(hwnd);
    return w ? LONG(get_long(*w, index, 4)) : 0;
}
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    WINOBJ* w = checked(hwnd);
    return w ? LONG(set_long(hwnd, *w, index, value, 4)) : 0;
}
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    WINOBJ* w = checked(hwnd);
    return w ? get_long(*w, index, sizeof(LONG_PTR)) : 0;
}
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    WINOBJ* w = checked(hwnd);
    return w ? set_long(hwnd, *w, index, value, sizeof(LONG_PTR)) : 0;
}
WORD GetWindowWord(HWND hwnd, int index) {
    WINOBJ* w = window_raw(hwnd);
    // Words reach the extra bytes only. With 6 extra bytes the last index is 4.
    if (!w || index < 0 || size_t(index) + 2 > w->extra.size()) return 0;
    WORD v;
    std::memcpy(&v, w->extra.data() + index, 2);
    return v;
}
WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || index < 0 || size_t(index) + 2 > w->extra.size()) return 0;
    WORD old;
    std::memcpy(&old, w->extra.data() + index, 2);
    std::memcpy(w->extra.data() + index, &value, 2);
    return old;
}

int GetDlgCtrlID(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    // A top-level window has no control id and gives 0.
    return w && w->isChild() ? int(w->id) : 0;
}

HWND GetDlgItem(HWND parent, int id) {
    WINOBJ* p = window_raw(parent);
    if (!p) return nullptr;
    // Looks at direct children only; of several with the same id, the first in z-order is found.
    for (HWND c : p->children) {
        WINOBJ* w = window_raw(c);
        if (w && int(w->id) == id) return c;
    }
    return nullptr;
}

// ---- Text ----
BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!window_raw(hwnd)) return FALSE;
    // The text goes through the window's procedure, so a control or a subclass decides what
    // becomes of it. Null is sent as an empty text.
    return send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buf, int size) {
    if (!buf || size <= 0) return 0;
    // Leaves a valid empty string when the window is unknown or its procedure does not answer.
    buf[0] = 0;
    if (!window_raw(hwnd)) return 0;
    return int(send(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND hwnd) {
    if (!window_raw(hwnd)) return 0;
    return int(send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- Relations ----
HWND GetParent(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return nullptr;
    // A top-level window gives its owner, whereas GetAncestor with GA_PARENT gives the desktop.
    return w->isChild() ? w->parent : w->owner;
}

HWND GetDesktopWindow() {
    return desktop_handle();
}

HWND SetParent(HWND hwnd, HWND parent) {
    std::shared_ptr<WINOBJ> w = window(hwnd);
    if (!w) return nullptr;
    if (parent == desktop_handle()) parent = nullptr;
    // A window cannot go below itself or a descendant: the parent links would form a ring, and
    // loops that climb them, such as IsChild, would not end.
    if (parent && (!window_raw(parent) || parent == hwnd || IsChild(hwnd, parent))) return nullptr;
    // Read before the links change. Null marks a former top-level window, for which the desktop is
    // returned at the end, so a null result is left to mean failure.
    HWND old = w->isChild() ? w->parent : nullptr;
    if (w->isChild()) {
        WINOBJ* p = window_raw(w->parent);
        if (p) remove_from(p->children, hwnd);
    } else {
        std::lock_guard<std::mutex> lock(table().m);
        // The window leaves its old list first and then joins the new one, so no handle stands in
        // two lists.
        remove_from(table().topLevel, hwnd);
    }
    if (parent) {
        // isChild and the search for siblings depend on this bit, so it must change together with
        // the parent and the lists.
        w->style |= WS_CHILD;
        w->style &= ~WS_POPUP;
        w->parent = parent;
        // Goes to the front, which is the top of the z-order.
        window_raw(parent)->children.insert(window_raw(parent)->children.begin(), hwnd);
    } else {
        w->style &= ~WS_CHILD;
        w->parent = nullptr;
        std::lock_guard<std::mutex> lock(table().m);
        table().topLevel.insert(table().topLevel.begin(), hwnd);
    }
    if (w->widget) {
        // Qt hides a widget when its parent changes, so the state kept in the style is applied
        // again below.
        bool vis = w->style & WS_VISIBLE;
        WINOBJ* p = window_raw(parent);
        if (p && p->widget)
            w->widget->setParent(p->widget, Qt::Widget);
        else
            w->widget->setParent(nullptr, top_level_flags(w->style, w->exStyle, w->cls->style));
        compute_nc(*w);
        sync_widget_geometry(*w);
        w->widget->setVisible(vis && (!p || window_visible(*p) || true));
        if (vis && w->widget) raise_widget(w->widget);
    }
    return old ? old : desktop_handle();
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return nullptr;
    std::vector<HWND> siblings;
    if (w->isChild()) {
        WINOBJ* p = window_raw(w->parent);
        if (p) siblings = p->children;
    } else {
        siblings = top_level_windows();
    }
    // Siblings stand topmost first, so GW_HWNDNEXT goes down and GW_HWNDPREV goes up. The window
    // may be missing from the list, as when its parent is gone; both then give null.
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (cmd) {
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front();
    case GW_OWNER:
        return w->isChild() ? nullptr : w->owner;
    case GW_HWNDFIRST:
        return siblings.empty() ? nullptr : siblings.front();
    case GW_HWNDLAST:
        return siblings.empty() ? nullptr : siblings.back();
    case GW_HWNDNEXT:
        return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.end() || it == siblings.begin() ? nullptr : *(it - 1);
    case GW_ENABLEDPOPUP:
        // Finds the topmost owned window that is visible and enabled.
        for (HWND h : top_level_windows()) {
            WINOBJ* o = window_raw(h);
            if (o && o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return h;
        }
        return nullptr;
    default:
        return nullptr;
    }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return nullptr;
    switch (flags) {
    case GA_PARENT:
        return w->isChild() ? w->parent : desktop_handle();
    case GA_ROOT:
        return top_level_of(hwnd);
    case GA_ROOTOWNER: {
        HWND h = top_level_of(hwnd);
        // Climbs from owner to owner and stops at a window without a living one: a message box
        // owned by a dialogue that the main window owns leads to the main window.
        while (WINOBJ* o = window_raw(h)) {
            if (!o->owner || !window_raw(o->owner)) break;
            h = o->owner;
        }
        return h;
    }
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND parent) {
    if (!parent || parent == desktop_handle()) {
        auto v = top_level_windows();
        return v.empty() ? nullptr : v.front();
    }
    return GetWindow(parent, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    while (w && w->isChild()) {
        // Matches at any depth, but a window is not its own child, and an owned window is no child
        // of its owner.
        if (w->parent == parent) return TRUE;
        w = window_raw(w->parent);
    }
    return FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp) {
    if (!proc) return FALSE;
    // The handles are gathered before the first call, as proc may create or destroy windows. A
    // child is followed by its own descendants: A with a child A1, then B, gives A, A1, B.
    std::vector<HWND> list;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(HWND)> collect = [&](HWND h) {
        WINOBJ* w = window_raw(h);
        if (!w) return;
        for (HWND c : w->children) {
            list.push_back(c);
            collect(c);
        }
    };
    if (parent && parent != desktop_handle())
        collect(parent);
    else
        list = top_level_windows();
    // Handles that died during the walk are skipped. FALSE from proc ends the walk, yet the result
    // stays TRUE.
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lp)) break;
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lp) {
    if (!proc) return FALSE;
    for (HWND h : top_level_windows())
        if (IsWindow(h) && !proc(h, lp)) break;
    return TRUE;
}

HWND FindWindow(LPCSTR className, LPCSTR title) {
    // A null class name or title matches anything, but an unknown class name fails at once. Search
    // runs from the top of the z-order.
    auto cls = className ? find_class(className) : nullptr;
    if (className && !cls) return nullptr;
    for (HWND h : top_level_windows()) {
        WINOBJ* w = window_raw(h);
        if (!w) continue;
        if (cls && w->cls != cls) continue;
        // The title must match in full and in case, and is compared with the stored text without a
        // message to the window.
        if (title && w->text != title) continue;
        return h;
    }
    return nullptr;
}

// ---- Properties ----
BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    WINOBJ* w = window_raw(hwnd);
    // Properties are kept by atom, so their names compare without regard to case and MAKEINTATOM
    // values work too.
    ATOM a = atom_add(name, false);
    if (!w || !a) return FALSE;
    for (auto& p : w->props)
        if (p.atom == a) {
            // Setting a name again replaces the value, so a window holds one entry per name.
            p.data = data;
            return TRUE;
        }
    w->props.push_back(WINPROP{a, data});
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    WINOBJ* w = window_raw(hwnd);
    // atom_find makes no entry, so a name nobody has used gives null here.
    ATOM a = atom_find(name);
    if (!w || !a) return nullptr;
    for (auto& p : w->props)
        if (p.atom == a) return p.data;
    return nullptr;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    WINOBJ* w = window_raw(hwnd);
    ATOM a = atom_find(name);
    if (!w || !a) return nullptr;
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (it->atom == a) {
            // The value is handed back because the window merely stores it; freeing what it refers
            // to is left to the caller.
            HANDLE d = it->data;
            w->props.erase(it);
            return d;
        }
    return nullptr;
}
