#pragma once
// The menu object: the main menu "APPMENU" made live. It keeps the pending command for the
// editing loop (a menu pick, a posted command or a key of the key map), enables and greys the
// items by the command tables, sets the frame's title and keeps the recent files in the File
// menu (settings "MRU Files").
//
// Item texts may begin with a binding prefix and a comma: "T" binds the item's check mark to the
// next variable of the argument list (choosing the item inverts it), "t" the same read-only (the
// command changes the variable), "G" opens or continues a radio group whose first item takes the
// next variable ("G*" one more argument, an array of the items' values); "G4" gives its item the
// value 4, else the item takes the array's value or its place in the group.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/cmdinfo.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

// One argument of the menu's bindings: a bound variable, or the values of a "G*" group.
struct MENUARG {
    int32_t* variable = nullptr;
    const int32_t* values = nullptr;
};

class MENUBINDING {
public:
    virtual ~MENUBINDING() = default;
    // The check marks from the variable.
    virtual void show_state() = 0;
    // The item at the position was chosen: the command to run, or 0 when the item's own
    // identifier is to run.
    virtual uint32_t chosen(int position) = 0;
    virtual void enable(int flag) = 0;
    virtual uint32_t command_id() const = 0;
    virtual int is_radio() const { return 0; }
    virtual bool covers(HMENU popup, int position) const = 0;
    HMENU menu = nullptr;
};

class TOGGLEBINDING : public MENUBINDING {
public:
    TOGGLEBINDING(HMENU menu, int position, int read_only, int32_t* variable);
    void show_state() override;
    uint32_t chosen(int position) override;
    void enable(int flag) override;
    uint32_t command_id() const override;
    bool covers(HMENU popup, int at) const override { return popup == menu && at == position; }
    int position;
    int read_only;
    int32_t* variable;
};

class RADIOBINDING : public MENUBINDING {
public:
    static constexpr int MAX_ITEMS = 16;
    RADIOBINDING(HMENU menu, int first, int32_t* variable);
    void show_state() override;
    uint32_t chosen(int position) override;
    void enable(int flag) override;
    uint32_t command_id() const override;
    int is_radio() const override { return -1; }
    bool covers(HMENU popup, int at) const override { return popup == menu && at >= first && at <= last; }
    int first, last;
    int32_t* variable;
    int32_t values[MAX_ITEMS] = {};
};

class MENUBAR {
public:
    static constexpr int RECENT_FILES = 10;
    static constexpr uint32_t RECENT_COMMAND = 0x1D;
    static constexpr int RECENT_NAME_SIZE = 516;

    // Binds the prefixed items of the frame's menu to the arguments in order and loads the
    // recent files. An argument list that runs out leaves the remaining items unbound; a
    // radio group of more than 16 items is refused (reported, not bound).
    explicit MENUBAR(HWND frame, std::vector<MENUARG> arguments = {});
    ~MENUBAR(); // saves the recent files
    MENUBAR(const MENUBAR&) = delete;
    MENUBAR& operator=(const MENUBAR&) = delete;

    // WM_INITMENU and WM_INITMENUPOPUP: the popup's bound items show their variables.
    void on_popup(HMENU popup);
    // A picked item (WM_COMMAND): its binding acts; the command to post.
    uint32_t item_chosen(uint32_t id);
    // The popup and position of the item with the command identifier: true when found.
    bool find_item(uint32_t id, HMENU& popup, int& position) const;
    // 1 when the item is enabled, 0 when grey, -1 when no item has the identifier.
    int item_enabled(uint32_t id) const;
    // For every binding of the command, the text of its item at first + index and that item's
    // radio value.
    void set_bound_texts(uint32_t command, int index, const char* text, int32_t value);
    // "%s - %s" (the file's base name and "QUOR"), or "%s - %s (%s)" with the read-only text;
    // with add_recent the name goes to the top of the recent files.
    void set_title(const char* file_name, const char* read_only_text, int add_recent);
    void add_recent(const char* file_name);
    const char* recent(int index) const;
    int recent_count() const { return static_cast<int>(recent_.size()); }
    void set_recent_count(int n, int rebuild);
    void load_recent();
    void save_recent() const;
    // The recent-file items of the File menu made again from the list.
    void rebuild_recent();
    // The top-level popup index >> 16, or its sub-popup at the low 16 bits (0xFFFF: none).
    HMENU submenu(uint32_t index) const;
    // Items first..last of the popup removed with their bindings.
    void remove_items(HMENU popup, int first, int last);
    // A new item ("DIVIDER": a separator).
    void insert_item(HMENU popup, const char* text, uint32_t id, int position, int marked);
    const std::vector<std::unique_ptr<MENUBINDING>>& bindings() const { return bindings_; }

    HWND frame;
    uint32_t pending = 0;
    // The pending command came from a bound item, which has set its variable already.
    int from_binding = 0;
    // Recent files of local files that do not exist are shown grey.
    int grey_missing = 0;

private:
    void bind_popup(HMENU popup, int depth, std::vector<MENUARG>& args, size_t& next);
    std::vector<std::unique_ptr<MENUBINDING>> bindings_;
    std::vector<std::string> recent_;
    int recent_limit_ = RECENT_FILES;
    std::string title_;
};

// A menu pick or posted command: the pending command.
void menu_post_command(MENUBAR& menu, uint32_t code);
// A picked menu item (WM_COMMAND): its binding, when it has one, acts, and its command is pending.
void menu_post_pick(MENUBAR& menu, uint32_t id);
// The pending command, cleared; else, when a key is waiting, its command in the key map (main
// context), taken only when the command's menu item is enabled or no item has it; else 0.
uint32_t menu_poll_command(MENUBAR& menu);
// Greys every item that is not a popup, then enables the items whose command (identifier bits
// 0-11) is listed; items whose command is 0 stay grey.
void menu_enable_commands(MENUBAR& menu, const std::vector<uint32_t>& codes);
// The letters after "&" of the top-level items (lower case).
std::string menu_mnemonics(HMENU menu);
// The text of the top-level item with the mnemonic letter ("&" removed with strip); "" when none.
std::string menu_item_for_mnemonic(HMENU menu, char letter, int strip);

// ---- Images beside the items (editor/menuimages.cpp) ----
// Every item of the menu and its popups (the bar's own items too unless top_level is set) is
// drawn by the program; an item whose identifier is the code of a command of the context in the
// command information shows that command's image. Nothing when "NoMenuBitmap" is set.
void menu_apply_images(HMENU menu, int top_level, int32_t context, const CMDINFOTABLE& info);
// The image of cell index of the named strip of the program's resources (made once); null for a
// null name, a missing strip or a cell beyond the strip.
HBITMAP menu_image_load(const char* name, int index);
// The four-state image of a 16 x 15 cell of a strip; null when the cell lies beyond the strip.
HBITMAP menu_image_make(HBITMAP strip, int index);
// The frame's WM_MEASUREITEM and WM_DRAWITEM for menu items: 1 when handled.
int menu_measure_item(MEASUREITEMSTRUCT& item);
int menu_draw_item(const DRAWITEMSTRUCT& item);

// The editor's menu object (null until the frame has one).
extern MENUBAR* main_menu;
