/*
 * Moves text to and from the clipboard and hands links to the desktop. open_link sends help links
 * to WinHelp and everything else through link_address, which reduces the text to a web, ftp or
 * mail address or to nothing; only a non-empty result reaches run_program. Failures are shown
 * through warn, when the caller asks for a report. The mail functions are fixed answers.
 */
#include "core/shellutil.h"

#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/pathutil.h"
#include "core/printfsig.h"
#include "core/strfuncs.h"
#include "core/strtable.h"
#include "core/uihooks.h"
#include "platform/winbase.h"
#include "platform/winshell.h"

namespace {
// The warning of a numbered message whose text takes the given kinds of arguments.
void warn(int id, const char* kinds, const char* file, int code) {
    const char* format = app_messages.text(id);
    std::string sig;
    char text[1024];
    // The message is used as a format only if its conversions are exactly the expected kinds;
    // otherwise snprintf would read arguments of the wrong type or number. Any other text is shown
    // literally.
    if (printf_signature(format, &sig) && sig == kinds)
        std::snprintf(text, sizeof text, format, file, code);
    else
        std::snprintf(text, sizeof text, "%s", format);
    ui_hooks()->alert_warning(text);
}

// The run of characters around position at that belong to an address.
std::string run_around(const char* link, const char* at, const char* extra) {
    auto part = [&](char c) {
        // c is tested first because strchr also finds the terminating NUL of extra, which would
        // make a NUL count as part of the run.
        return std::isalnum(static_cast<unsigned char>(c)) || (c && std::strchr(extra, c));
    };
    const char* b = at;
    while (b > link && part(b[-1]))
        --b;
    const char* e = at;
    while (*e && part(*e))
        ++e;
    return std::string(b, static_cast<size_t>(e - b));
}

bool starts_with(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}
} // namespace

int clipboard_set_data(UINT format, HGLOBAL data, int empty_first) {
    if (!OpenClipboard(nullptr)) {
        // The block is consumed on every path: freed here or after a failed SetClipboardData, else
        // owned by the clipboard. Callers must not use or free it afterwards.
        GlobalFree(data);
        return 0;
    }
    if (empty_first) EmptyClipboard();
    bool ok = SetClipboardData(format, data) != nullptr;
    if (!ok) GlobalFree(data);
    CloseClipboard();
    return ok ? 1 : 0;
}

int clipboard_put_text(const char* text, int length, int empty_first) {
    if (!text) return 0;
    // A given length is copied as it stands, without looking for a NUL, so text must have that
    // many readable characters.
    size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, n + 1);
    if (!h) return 0;
    auto* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, text, n);
    p[n] = '\0';
    GlobalUnlock(h);
    return clipboard_set_data(CF_OEMTEXT, h, empty_first);
}

char* clipboard_get_text() {
    if (!OpenClipboard(nullptr)) return nullptr;
    char* copy = nullptr;
    HANDLE h = GetClipboardData(CF_OEMTEXT);
    if (!h) h = GetClipboardData(CF_TEXT);
    if (h) {
        const char* text = static_cast<const char*>(GlobalLock(h));
        // Bounded by the block's size, since another program's block need not contain a NUL. A
        // block that cannot be locked gives an empty string rather than null.
        size_t n = text ? strnlen(text, GlobalSize(h)) : 0;
        copy = new char[n + 1];
        std::memcpy(copy, text ? text : "", n);
        copy[n] = '\0';
        GlobalUnlock(h);
    }
    // Closed only after copying, because the handle belongs to the clipboard and may not be used
    // once it is closed.
    CloseClipboard();
    return copy;
}

size_t link_address(const char* link, char* out, size_t size) {
    std::string address;
    if (!link || starts_with(link, "help://")) {
        address.clear();
    } else if (strncasecmp(link, "http://", 7) == 0 || strncasecmp(link, "https://", 8) == 0 ||
               strncasecmp(link, "mailto:", 7) == 0 || strncasecmp(link, "ftp://", 6) == 0) {
        address = std::string(link).substr(0, 199);
    } else if (const char* at = std::strchr(link, '@')) {
        address = ("mailto:" + run_around(link, at, ".-_@")).substr(0, 200);
    } else if (const char* www = str_find_nocase(link, "www.")) {
        // "/" is not among the extra characters, so the run ends at the host name and a path
        // behind it is dropped.
        address = ("http://" + run_around(link, www, ".-_")).substr(0, 200);
    } else {
        // Anything else would be opened as it stands: a file or a program the desktop would
        // start. Links come from texts and arguments, so they open addresses only.
        address.clear();
    }
    if (out && size) {
        size_t n = address.size() < size - 1 ? address.size() : size - 1;
        std::memcpy(out, address.data(), n);
        out[n] = '\0';
    }
    // The full length is returned even when out took less, so a result of size or more means the
    // copy was cut. Addresses have at most 200 characters, which the 256 bytes in open_link hold.
    return address.size();
}

int open_link(HWND owner, const char* link, int report) {
    if (!link) return 0;
    if (starts_with(link, "help://")) {
        std::string file = link + 7;
        uintptr_t context = 0;
        size_t hash = file.find('#');
        bool has_context = hash != std::string::npos;
        if (has_context) {
            // The number is read before resize cuts it off. Text that is not a number gives
            // context 0, still opened as HELP_CONTEXT.
            context = std::strtoul(file.c_str() + hash + 1, nullptr, 10);
            file.resize(hash);
        }
        // A name starting with "." is taken relative to the running program's folder, not the
        // current directory. If any step fails, the name is used as written.
        if (!file.empty() && file[0] == '.') {
            char program[MAX_PATH], folder[MAX_PATH], resolved[MAX_PATH];
            if (GetModuleFileName(nullptr, program, sizeof program) && path_dir(folder, program) &&
                path_resolve(resolved, sizeof resolved, folder, file.c_str()))
                file = resolved;
        }
        if (WinHelp(owner, file.c_str(), has_context ? HELP_CONTEXT : HELP_CONTENTS, context)) return 1;
        if (report) warn(0xFF00, "si", file.c_str(), static_cast<int>(GetLastError()));
        return 0;
    }
    char address[256];
    if (link_address(link, address, sizeof address) == 0) {
        // No system call has failed at this point, so a fixed code is reported instead of
        // GetLastError.
        if (report) warn(0xFF00, "si", link, SE_ERR_ACCESSDENIED);
        return 0;
    }
    return run_program(owner, address, nullptr, nullptr, report);
}

int run_program(HWND owner, const char* file, const char* directory, const char* parameters, int report) {
    auto r =
        reinterpret_cast<intptr_t>(ShellExecute(owner, "open", file, parameters, directory, SW_SHOWNORMAL));
    // ShellExecute reports success by a value above 32; smaller ones are error codes, not handles.
    if (r > 32) return 1;
    if (report) warn(0xFF00, "si", file ? file : "", static_cast<int>(GetLastError()));
    return 0;
}

int mail_open() {
    return mail_available();
}
int mail_available() {
    return 0;
}

int mail_send_documents(const char*, const char*) {
    // The empty kinds mean the message takes no arguments, so the file and code passed here do not
    // appear.
    warn(0xE000, "", "", 0);
    return 0;
}

void mail_close() {}
