#pragma once
// The base of the program's window objects: the window handle, the window procedure the
// object replaced (when it subclassed a window) and the name of its help context. The object
// is found from its window through the window's first window long.
#include "platform/winuser.h"

struct BOX;

class WINDOW {
public:
    WINDOW() = default;
    WINDOW(const WINDOW&) = delete;
    WINDOW& operator=(const WINDOW&) = delete;

    // ---- Virtual operations, in slot order ----
    virtual ~WINDOW();
    // The saved procedure's answer, or the default one.
    virtual LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    virtual void invalidate();
    virtual void update();
    virtual void set_focus();
    virtual void set_position(int x, int y, int width, int height, int repaint);
    virtual void set_text(const char* text);
    virtual int id();
    virtual const char* help_name();

    // The client area with right and bottom inclusive.
    void client_box(BOX& out) const;
    // The outer width and height.
    void window_size(int& width, int& height) const;

    // The object stored in a window's first window long, or null.
    static WINDOW* of(HWND window);
    // Stores the object in its window's first window long (null clears it).
    void attach(HWND window);
    void detach();

    HWND hwnd = nullptr;
    WNDPROC saved_proc = nullptr;
    const char* help_context = nullptr;
};
