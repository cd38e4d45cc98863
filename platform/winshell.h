#pragma once
// Clipboard, opening documents and addresses with the desktop, and the help engine.
#include <functional>

#include "platform/wintypes.h"

// Clipboard formats. Texts are Windows-1252 here; the desktop's clipboard holds Unicode.
// CF_OEMTEXT has no meaning of its own on Linux and is the same text as CF_TEXT.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard takes the block (GlobalAlloc) and frees it when it is replaced.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block stays the clipboard's; null when the format is not there.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

// "open": an address with a scheme ("https://", "mailto:") goes to the desktop's handler; an
// executable file is started directly with the parameters split into arguments (never through a
// shell); any other file opens with the desktop's application for it. The result is above 32 on
// success, else an error code (ERROR_FILE_NOT_FOUND, SE_ERR_NOASSOC, ...).
HINSTANCE ShellExecute(HWND owner, const char* verb, const char* file, const char* parameters,
                       const char* directory, int show);
// Tests take the place of the desktop: the hook gets every request and answers success.
using SHELLOPENHOOK =
    std::function<bool(const char* verb, const char* file, const char* parameters, const char* directory)>;
SHELLOPENHOOK set_shell_open_hook(SHELLOPENHOOK hook);

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_FINDER = 0x000B;
// There is no help engine on this platform: FALSE with ERROR_NOT_SUPPORTED (HELP_QUIT succeeds).
BOOL WinHelp(HWND owner, const char* help_file, UINT command, uintptr_t data);
