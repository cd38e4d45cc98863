#pragma once
// The program's main window: the main menu, four rebar hosts for the dockable panes, the
// status bar and the info pane, and the command information with its lookup. Its handler turns
// menu picks and posted commands into the editing loop's pending command, shows status texts
// and tooltips for menu items and toolbar buttons, goes to the notification area when asked,
// takes a dropped layout file, keeps its position, and answers the program's private messages
// through which the rest of the program asks for repaints, view changes, help and names:
//
//   0x501 accept dropped files          0x520-0x527 clicks on the status bar and info pane
//   0x503 status text and tooltip       0x528 process queued input, refresh the menu
//   0x507 a child's help name           0x52A a mouse message while a tooltip shows
//   0x508 a zone was regenerated        0x52B text of a command-information code 3
//   0x509 does a key belong to the      0x52D the edit view's window
//         focused control?              0x530 help request
//   0x533 a graphic style was chosen    0x534 repaint the views, lay out the panes
//   0x535 a splitter moved              0x536 key names on the menu again
//   0x570 a status message that stays   0x5A0 zoom to two points; 0x5A1 go to a marker
//   and the registered "MaldrinLibraryUpdateMessage" (libraries changed elsewhere).
#include <cstdint>
#include <string>
#include <vector>

#include "core/box.h"
#include "editor/cmdinfo.h"
#include "forms/window.h"

class INFOPANE;
class PCBEDITOR;
class MENUBAR;
class REBARHOST;
class STATUSBAR;

// The frame's private messages.
enum : UINT {
    FRAME_ACCEPT_FILES = 0x501,
    FRAME_COMMAND_INFO = 0x503,
    FRAME_LIBRARY_OR_MODE_CHANGED = 0x528,
    FRAME_COMMAND_TEXT = 0x52B,
    FRAME_TOOLTIP_RECT = 0x52C,
    FRAME_EDIT_VIEW = 0x52D,
    FRAME_PICKER_LIBRARY = 0x52E,
    FRAME_TRAY = 0x50E,
    FRAME_STYLE_CHOSEN = 0x533,
    FRAME_REPAINT_VIEWS = 0x534,
    FRAME_KEY_NAMES = 0x536,
    FRAME_STATUS_TEXT = 0x570,
    FRAME_ZOOM_POINTS = 0x5A0,
    FRAME_GO_TO_OBJECT = 0x5A1,
};
// The system-menu item that saves the window's position.
constexpr UINT SC_SAVE_POSITION = 0xF800;
// The frame's timers: the macro start, showing and hiding a tooltip.
constexpr UINT MACRO_TIMER = 2, TOOLTIP_SHOW_TIMER = 4, TOOLTIP_HIDE_TIMER = 5;

// 0x5A0's record (posted with PostMessageWithData): the two points. 0x5A1: wParam a zoom factor
// (0 the default), lParam the serial number of a design-rule marker.
struct ZOOMPOINTS {
    POINT a, b;
};

// 0x52E's record (sent by a library picker whose library changed; lParam its address): the
// part chosen, the library it shows (null: the newest over the library set) and whether it is a
// symbol. The answer is 1 when the design's copy was replaced by the library's, so the picker
// shows it again before it selects the part.
class LIBRARY;
struct PICKERPART {
    int symbol = 0;
    char name[20] = "";
    LIBRARY* library = nullptr;
};
// The design's copy of the part compared with the library's (by their time stamps): when they
// differ, question 7940 (packages) or 7941 (symbols), and on Yes the library's copy throughout
// the design. 1 when replaced.
int picker_part_changed(PCBEDITOR& editor, const PICKERPART& part);

// One entry of the frame's lookup of the command information.
struct CMDLOOKUP {
    int16_t command, parameter, kind;
    const CMDTEXT* status;
    const CMDTEXT* tooltip;
    int32_t index; // of the command-information entry
};

class FRAMEWINDOW : public WINDOW {
public:
    FRAMEWINDOW(const char* title, int32_t tooltip_delay_ms);
    ~FRAMEWINDOW() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    // The general part of the handler (after the frame's own messages).
    LRESULT handle_general(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    const char* query_help_name() override { return ""; }

    // Places the four hosts (each pass repeated until its thickness settles) and answers the
    // client rectangle left between them for the views.
    void layout(BOX& out);
    void save_bands();
    // Restores the four hosts' bands and docks the status bar and the info pane into the
    // bottom host where the stored layout did not put them.
    void restore_bands();
    void build_command_info(const CMDINFOTABLE& table);
    // The entry of (command, parameter), else of (command, -1); an entry whose status text is
    // code 2 takes the closest earlier entry's status text. Null when there is none.
    const CMDLOOKUP* find_command_info(int16_t command, int16_t parameter) const;
    // The status text of a lookup entry (code 2 resolved), or null.
    const CMDTEXT* status_of(const CMDLOOKUP& entry) const;

    REBARHOST* top = nullptr;
    REBARHOST* bottom = nullptr;
    REBARHOST* left = nullptr;
    REBARHOST* right = nullptr;
    STATUSBAR* status_bar = nullptr;
    INFOPANE* info_pane = nullptr;
    MENUBAR* menu = nullptr;

    int32_t last_menu_command = -1, last_menu_parameter = -1;
    std::vector<CMDLOOKUP> lookup;
    int32_t minimised = 0;
    int32_t in_tray = 0;

    // Tooltips: delays (normal, short, hide), the request and the window shown.
    uint16_t tooltip_delay = 1000, tooltip_short_delay = 166, tooltip_hide_delay = 5000;
    std::string tooltip_text;
    RECT tooltip_hot{0, 0, 0, 0};
    RECT tooltip_item{0, 0, 0, 0};
    HWND tooltip_window = nullptr;
    std::string tooltip_shown_text;
};

// The frame (null before it is made and after it is gone) and its window.
extern FRAMEWINDOW* main_frame;
HWND main_window();

// The frame's handler.
LRESULT frame_message(FRAMEWINDOW& frame, HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// A text for the splash window's status line while one exists.
void splash_status_text(const char* text);

// Tooltips of the frame (menu items, toolbar buttons, hover texts).
void tooltip_request(FRAMEWINDOW& frame, const char* text, const RECT& hot, int delay_ms);
void tooltip_show(FRAMEWINDOW& frame);
void tooltip_hide(FRAMEWINDOW& frame);

// The macro player of the M switch: plays the named macro file (the last one when empty) the
// number of times. Macros have no behaviour in this program: it does nothing.
void macro_play(const char* file_name, int repeat);

// The registered message by which running copies tell each other of changed libraries
// (wParam 1 symbol libraries, 2 package libraries).
UINT library_update_message();
