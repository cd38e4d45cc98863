#pragma once
// Hooks for headless tests of this folder and of later folders: input injected as the display would
// deliver it, key state set directly, answers for menus and beeps recorded, windows grabbed to images.
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "platform/winuser.h"

namespace platform_test {

// Input goes into the raw queue: the window message is made when the program takes it, so capture,
// focus and the window under the point are those of that moment.
void inject_mouse(UINT msg, POINT screen); // WM_MOUSEMOVE, WM_[LRM]BUTTONDOWN / UP
void inject_click(POINT screen);
void inject_wheel(POINT screen, int delta);
void inject_key(int vk, bool down, bool extended = false, const char* text = nullptr);
void inject_keystroke(int vk, bool extended = false, const char* text = nullptr);
void set_key_state(int vk, bool down); // GetKeyState and GetAsyncKeyState alike
void reset_input();                    // empties the raw queue, releases keys, capture and clip

// Handles every message queued now (posted, input, paint, timers due), without waiting.
void pump_messages();
// The period in ms of a window's timer as it was last set (after SetTimer's lower limit), or -1
// when the window has no such timer: tests check what a control asks for instead of waiting.
int timer_period(HWND hwnd, UINT_PTR id);

// The window as shown, children and Qt widgets included; PNG when the name ends so.
QImage grab_window(HWND hwnd);
bool save_window_image(HWND hwnd, const std::string& path);

// TrackPopupMenu asks this instead of showing a menu: the command chosen, 0 for none.
void set_menu_answer(std::function<UINT(HMENU menu)> answer);
// Chooses a command of a window's menu bar the way a user's click on it would (WM_INITMENU,
// WM_INITMENUPOPUP for each popup on the way, WM_MENUSELECT, the posted WM_COMMAND).
bool pick_menu_item(HWND hwnd, UINT id);

int beep_count(); // MessageBeep calls so far
int flash_count(HWND hwnd);
struct TRAYICON {
    HWND hwnd;
    UINT id;
    UINT callbackMessage;
    std::string tip;
};
std::vector<TRAYICON> tray_icons();
// Delivers a click on a tray icon (its callback message with WM_LBUTTONDOWN).
bool click_tray_icon(HWND hwnd, UINT id);
// Drops files on a window as the display's drag and drop would.
bool drop_files(HWND hwnd, const std::vector<std::string>& files, POINT clientPos);

// Printers in place of the print service's, for this run: each prints to PDF files (to the
// document's output file, else into the print folder). An empty list leaves the PDF printer.
struct TESTPRINTER {
    std::string name;
    std::string port = "LPT1:";
    bool colour = true;
    bool plotter = false; // TECHNOLOGY answers DT_PLOTTER
    bool canTurn = true;  // landscape offered
    bool isDefault = false;
    bool letter = false; // Letter paper, else A4
    int maxCopies = 99;
    int dpi = 300;
    double marginMM = 0; // unprintable margin on every side
};
void set_printers(const std::vector<TESTPRINTER>& printers);
void use_system_printers();
// Where documents printed without an output file go (the documents folder otherwise).
void set_print_folder(const std::string& folder);

// Called with each common dialogue once it has set itself up (kind "open", "save", "colour",
// "font", "print", "folder"), before its modal loop runs: a test fills its controls and posts
// the button to press. An empty function removes it.
void set_common_dialog_driver(std::function<void(HWND dlg, const char* kind)> drive);

// While set, message boxes are shown even without a display, and this is called with each box once
// its modal loop has shown it (focus on the default button): a test looks at the box and presses its
// buttons. An empty function removes it (boxes without a display are then answered by default).
void set_message_box_driver(std::function<void(HWND box)> drive);

// DDE servers accept only peers of this user id (-1: the program's own user, the default), so a
// test can see a foreign peer refused.
void dde_accept_only_uid(long uid);

} // namespace platform_test
