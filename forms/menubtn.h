#pragma once
// The menu button (kind 0xB1): a push button with a drop-down arrow; pressing it pops up the
// first submenu of a menu of the resources library and reports the choice to its form:
//   DM_MENUPOPUP (0x738) before the menu is shown (lParam the popup; an answer of 1 cancels,
//   and nothing more is reported), DM_MENUSELECT (0x739) as items are highlighted,
//   DM_MENUCOMMAND (0x73A) the command chosen or DM_MENUNONE (0x73B), then always
//   DM_MENUCLOSED (0x73C). Owner-drawn items are measured and drawn by the frame's menu drawing
//   (FORMSHOOKS::measure_menu_item, draw_menu_item).
//
// Parameters (after NAME,FLAGS): MENU,TEXT  (the menu's name, at most 49 characters).
#include <string>

#include "forms/button.h"

class MENUBTN : public BUTTON {
public:
    explicit MENUBTN(const CONTROLSPEC& spec);

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void click(HWND window, int code) override;
    void paint(HWND window, HDC device) override;

    // Shows the menu and reports what became of it.
    void popup();
    // The separator's distance from the right edge, by the button's width.
    static int separator_offset(int width) { return width <= 40 ? 14 : 20; }

    std::string menu_name;

private:
    bool popped_ = false;
};

DLGCONTROL* make_menu_button(const CONTROLSPEC& spec);
