#pragma once
// MessageBox and MessageBeep. A box is a dialogue of the layer's own (its icon, text and buttons are
// the layer's controls, drawn with its GDI) run by the dialogue manager's modal loop: the owner is
// disabled while it is up, but timers, posted messages (worker results) and DDE go on. Enter presses
// the default button; Esc and the close box answer Cancel, or OK for a box whose only button is OK,
// and do nothing where the box has neither. Without a display (no QApplication, or the offscreen or
// minimal platform) and off the user-interface thread a box is not shown: it is written to the
// standard error and answered with its default button. Tests answer boxes themselves through the
// hook, or drive the real box (platform_test::set_message_box_driver).
#include <functional>

#include "platform/wintypes.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Texts are Windows-1252. The answer is the id of the button chosen.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
BOOL MessageBeep(UINT type);
// How many beeps were asked for so far (tests).
int message_beep_count();

// A hook that answers every box in place of the user (tests); an empty function removes it.
// Returns the hook it replaces.
using MESSAGEBOXHOOK = std::function<int(HWND owner, const char* text, const char* caption, UINT type)>;
MESSAGEBOXHOOK set_message_box_hook(MESSAGEBOXHOOK hook);
// The button a box of this type answers when nobody can be asked.
int message_box_default_answer(UINT type);
// True when no window can be shown (boxes are then answered by default).
bool platform_is_headless();
