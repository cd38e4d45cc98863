#pragma once
// The menu object: the main menu "APPMENU" made live. It keeps the pending command for the
// editing loop (a menu pick, a posted command or a key of the key map), enables and greys the
// items by the command tables, sets the frame's title and keeps the recent files.
//
// So far: the pending command, key commands through the key map, enabling, finding items and
// the title with the recent files in memory. The bindings of items to the editor's options
// (check marks and radio groups), the recent-file items of the File menu with their setting
// ("MRU Files"), the item images and owner drawing come with the menus.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/winuser.h"

class MENUBAR {
public:
    static constexpr int RECENT_FILES = 10;
    static constexpr uint32_t RECENT_COMMAND = 0x1D;

    explicit MENUBAR(HWND frame);
    ~MENUBAR();
    MENUBAR(const MENUBAR&) = delete;
    MENUBAR& operator=(const MENUBAR&) = delete;

    // WM_INITMENU and WM_INITMENUPOPUP: the popup's items are brought up to date.
    void on_popup(HMENU popup);
    // The popup and position of the item with the command identifier: true when found.
    bool find_item(uint32_t id, HMENU& popup, int& position) const;
    // 1 when the item is enabled, 0 when grey, -1 when no item has the identifier.
    int item_enabled(uint32_t id) const;
    // "%s - %s" (the file's base name and "QUOR"), or "%s - %s (%s)" with the read-only text;
    // with add_recent the name goes to the top of the recent files.
    void set_title(const char* file_name, const char* read_only_text, int add_recent);
    void add_recent(const char* file_name);
    const char* recent(int index) const;
    int recent_count() const { return static_cast<int>(recent_.size()); }

    HWND frame;
    uint32_t pending = 0;

private:
    std::vector<std::string> recent_;
    std::string title_;
};

// A menu pick or posted command: the pending command.
void menu_post_command(MENUBAR& menu, uint32_t code);
// The pending command, cleared; else, when a key is waiting, its command in the key map (main
// context), taken only when the command's menu item is enabled or no item has it; else 0.
uint32_t menu_poll_command(MENUBAR& menu);
// Greys every item that is not a popup, then enables the items whose command (identifier bits
// 0-11) is listed; items whose command is 0 stay grey.
void menu_enable_commands(MENUBAR& menu, const std::vector<uint32_t>& codes);

// The editor's menu object (null until the frame has one).
extern MENUBAR* main_menu;
