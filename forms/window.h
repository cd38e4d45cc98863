#pragma once
// The base of the program's window objects: every window of the program (the frame, views,
// panes, forms and the control wrappers) is an object of a class derived from WINDOW, which owns
// the window handle and receives the window's messages through handle_message.
//
// An object reaches its messages one of two ways:
// - windows of the program's own classes (windowclasses.h) keep the object in their first
//   window long; their procedure `wincallback` hands it every message (attach/detach);
// - a window the program did not create (a dialogue item, a common control) is subclassed: the
//   window property "XJ_THISPTR" names the object and the window procedure becomes
//   `hookcallback`, the old one being kept for default_proc (subclass/unsubclass).
//
// Moves and resizes made while a deferred batch is open (deferred_positions_begin) are collected
// and applied together when it ends. Help-context names are built once, on first request, from
// the parent's help name and the name the parent answers for the window (message 0x507).
#include <string>

#include "platform/winuser.h"

struct BOX;
class WINDOW;

// Sent to a window's parent for the help name of a child: wParam 0, lParam a HELPNAMEREQUEST.
// A nonzero answer means the name is in the request's buffer.
constexpr UINT HELPNAME_REQUEST = 0x507;
// Sent to the main window with a help request: lParam the HELPINFO record.
constexpr UINT HELP_REQUEST = 0x530;

struct HELPNAMEREQUEST {
    WINDOW* object;
    char name[100];
};

class WINDOW {
public:
    WINDOW() = default;
    WINDOW(const WINDOW&) = delete;
    WINDOW& operator=(const WINDOW&) = delete;

    // ---- Virtual operations, in slot order ----
    // Detaches the object from its window (unsubclassing it, clearing window long 0).
    virtual ~WINDOW();
    // The base passes the message on (default_proc).
    virtual LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // The rectangle (client coordinates) or the whole client area when null.
    virtual void invalidate(const RECT* rectangle = nullptr, BOOL erase = TRUE);
    virtual void update();
    virtual void set_focus();
    // SetWindowPos with the caller's flags plus SWP_NOZORDER and SWP_NOACTIVATE, or added to the
    // deferred batch while one is open.
    virtual void set_position(int x, int y, int width, int height, UINT flags = 0);
    // Sets the window text (set_textf formats it first).
    virtual void set_text(const char* text);
    // The control identifier (0 without a window).
    virtual int id();
    // The help-context name, built on first request: the parent's help name and "_" (when the
    // parent has an object), then the name the parent answers for this window, else "%04X" of
    // its identifier; upper case.
    virtual const char* query_help_name();
    // The buttons of check and radio groups answer the low 8 bits of their identifier.
    virtual int group_index();
    // An empty hook, overridden by forms.
    virtual void hook(LPARAM argument);

    // Formats into at most 1023 characters and sets the window text.
    void set_textf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Moves or sizes without a z-order change or activation (deferred inside a batch).
    void move(int x, int y);
    void resize(int width, int height);
    // The client area and the window rectangle (screen) with right and bottom inclusive.
    void client_box(BOX& out) const;
    void window_box(BOX& out) const;
    void client_size(int& width, int& height) const;
    void window_size(int& width, int& height) const;
    // Moves the window so that it is centred over the other window (the screen when null),
    // kept on the screen.
    void centre_over(HWND other);
    // Moves the window back inside the desktop work area when it leaves it.
    void keep_on_screen();

    // Attaches the object to a window it did not create: the property "XJ_THISPTR" names the
    // owner (this object when null) and the window procedure becomes hookcallback. Refused (0)
    // when this object is already attached, the handle is not a window, or another object is
    // attached to the window.
    int subclass(HWND window, WINDOW* owner = nullptr);
    // Gives the window its own procedure back and removes the property.
    void unsubclass();
    // The kept procedure's answer when subclassed, else DefWindowProc's.
    LRESULT default_proc(UINT message, WPARAM wparam, LPARAM lparam);

    // The object of a window: the one its "XJ_THISPTR" property names, else (for windows of
    // the program's own classes) the one in its first window long; null when none.
    static WINDOW* from_window(HWND window);
    // The object stored in a window's first window long (the program's own classes only).
    static WINDOW* of(HWND window);
    // Stores the object in its window's first window long (null clears it); detach clears it
    // when it still names this object.
    void attach(HWND window);
    void detach();

    // Builds and keeps the help-context name from the name answered for this window (null:
    // none, so "%04X" of the identifier).
    const char* make_help_name(const char* answered);

    HWND hwnd = nullptr;
    WNDPROC saved_proc = nullptr;

protected:
    // Asks the parent for this window's help name (message 0x507); true with the name in out.
    bool ask_parent_help_name(char (&out)[100]);

    std::string help_context_;
    bool help_built_ = false;
};

// ---- The deferred batch: while open, every move and resize above is collected ----
// Opens a batch for about count windows (nothing when one is open already); 1 when open.
int deferred_positions_begin(int count);
// Applies and closes the batch; 1 when all moves were applied.
int deferred_positions_end();
bool deferred_positions_open();

// Fills the rectangle of a box whose right and bottom edges are inclusive.
void fill_box_inclusive(HDC device, const BOX& box, HBRUSH brush);
