#pragma once
// The clipboard's text and opening documents, addresses and help topics with the desktop.
#include <cstddef>

#include "platform/wintypes.h"

// Places a block made with GlobalAlloc (the clipboard takes it); 1 on success.
int clipboard_set_data(UINT format, HGLOBAL data, int empty_first);
// The text (length characters, or all of it for -1) and a terminating NUL as the clipboard's text.
int clipboard_put_text(const char* text, int length, int empty_first);
// A copy of the clipboard's text (delete[] it), or null when it holds none.
char* clipboard_get_text();

// "help://file#context" opens a help topic (no help engine here: it reports as a failed open);
// an http, https, ftp or mailto address opens as it stands; a text with "@" opens as a mail
// address, one with "www." as a web address; anything else (a file, a program, another scheme)
// is refused, with the warning of message 0xFF00 when reporting. 1 on success.
int open_link(HWND owner, const char* link, int report);
// Opens the file with the desktop (starts it when it is a program); on failure with the report
// flag the warning of message 0xFF00 names the file and the system error code. 1 on success.
int run_program(HWND owner, const char* file, const char* directory, const char* parameters, int report);
// The address that open_link opens for a link (empty for a help link and for a link it refuses).
size_t link_address(const char* link, char* out, size_t size);

// Simple mail: not available on this system. mail_send_documents shows the warning of message
// 0xE000 and answers 0.
int mail_open();
int mail_available();
int mail_send_documents(const char* paths, const char* names);
void mail_close();
