#pragma once
// What the forms toolkit asks of the application above it: the main window (owner of the
// toolkit's boxes, receiver of help requests) and the controls only the application can build
// (the selector kinds 0x01-0x04 of form templates, and any kind byte no toolkit class takes),
// and the frame's drawing of owner-drawn menu items (the menus of menu buttons).
// The editor installs its own FORMSHOOKS at start-up; until then (and in tests and batch runs)
// there is no main window and no application control is built.
#include <cstdint>

#include "platform/winuser.h"

class DLGCONTROL;
class FORM;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

class FORMSHOOKS {
public:
    virtual ~FORMSHOOKS();

    // The main window, or null (the default).
    virtual HWND main_window();
    // The control of an item of the application's kind, or null: the item's window then stays
    // without a control object (the default for every kind).
    virtual DLGCONTROL* create_app_control(FORM& form, uint8_t kind, int id, const char* caption,
                                           HWND window);
    // The size and the drawing of an owner-drawn menu item: true when done. The default does
    // neither: the item is left to its window's own handling.
    virtual bool measure_menu_item(MEASUREITEMSTRUCT& item);
    virtual bool draw_menu_item(const DRAWITEMSTRUCT& item);
};

// The hooks in use (never null). set_forms_hooks(null) returns to the default; the caller keeps
// ownership of what it installs. Returns the hooks replaced.
FORMSHOOKS* forms_hooks();
FORMSHOOKS* set_forms_hooks(FORMSHOOKS* hooks);
