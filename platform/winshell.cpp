#include "platform/winshell.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/clipgdi.h"
#include "platform/codepage.h"
#include "platform/winbase.h"

namespace {
std::mutex clip_lock;
// The blocks the clipboard holds, freed when the program ends.
struct CLIPBLOCKS : std::map<UINT, HGLOBAL> {
    ~CLIPBLOCKS() {
        for (auto& entry : *this)
            GlobalFree(entry.second);
    }
} clip_blocks;
bool clip_open = false;
SHELLOPENHOOK open_hook;

bool is_text(UINT format) {
    return format == CF_TEXT || format == CF_OEMTEXT;
}

QClipboard* desktop_clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

void replace_block(UINT format, HGLOBAL block) {
    auto it = clip_blocks.find(format);
    if (it != clip_blocks.end()) {
        if (it->second != block) GlobalFree(it->second);
        clip_blocks.erase(it);
    }
    if (block) clip_blocks[format] = block;
}

HINSTANCE shell_result(int code) {
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code));
}
} // namespace

BOOL OpenClipboard(HWND) {
    std::lock_guard<std::mutex> guard(clip_lock);
    if (clip_open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    clip_open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    std::lock_guard<std::mutex> guard(clip_lock);
    if (!clip_open) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    clip_open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    std::lock_guard<std::mutex> guard(clip_lock);
    if (!clip_open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    for (auto& [format, block] : clip_blocks)
        GlobalFree(block);
    clip_blocks.clear();
    clipboard_gdi_empty();
    if (QClipboard* cb = desktop_clipboard()) cb->clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    std::lock_guard<std::mutex> guard(clip_lock);
    if (!clip_open || !data) {
        SetLastError(clip_open ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (clipboard_gdi_format(format)) return clipboard_gdi_set(format, data); // graphics objects, not blocks
    if (is_text(format)) {
        const char* text = static_cast<const char*>(GlobalLock(data));
        size_t n = text ? strnlen(text, GlobalSize(data)) : 0;
        if (QClipboard* cb = desktop_clipboard())
            cb->setText(cp1252_to_unicode(text, static_cast<qsizetype>(n)));
        replace_block(format == CF_TEXT ? CF_OEMTEXT : CF_TEXT, nullptr);
    }
    replace_block(format, data);
    return data;
}

HANDLE GetClipboardData(UINT format) {
    std::lock_guard<std::mutex> guard(clip_lock);
    if (!clip_open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (is_text(format)) {
        if (QClipboard* cb = desktop_clipboard()) {
            // The desktop's text wins: another program may have set it.
            QString text = cb->text();
            if (text.isNull()) return nullptr;
            std::string bytes = unicode_to_cp1252(text);
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
            if (!block) return nullptr;
            std::memcpy(GlobalLock(block), bytes.c_str(), bytes.size() + 1);
            replace_block(CF_TEXT, nullptr);
            replace_block(CF_OEMTEXT, nullptr);
            replace_block(format, block);
            return block;
        }
        auto other = clip_blocks.find(format == CF_TEXT ? CF_OEMTEXT : CF_TEXT);
        if (!clip_blocks.count(format) && other != clip_blocks.end()) return other->second;
    }
    if (clipboard_gdi_format(format)) return clipboard_gdi_get(format);
    auto it = clip_blocks.find(format);
    return it == clip_blocks.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (is_text(format)) {
        if (QClipboard* cb = desktop_clipboard()) return cb->text().isEmpty() ? FALSE : TRUE;
    }
    std::lock_guard<std::mutex> guard(clip_lock);
    if (is_text(format)) return (clip_blocks.count(CF_TEXT) || clip_blocks.count(CF_OEMTEXT)) ? TRUE : FALSE;
    if (clipboard_gdi_format(format)) return clipboard_gdi_get(format) ? TRUE : FALSE;
    return clip_blocks.count(format) ? TRUE : FALSE;
}

SHELLOPENHOOK set_shell_open_hook(SHELLOPENHOOK hook) {
    std::lock_guard<std::mutex> guard(clip_lock);
    SHELLOPENHOOK old = std::move(open_hook);
    open_hook = std::move(hook);
    return old;
}

HINSTANCE ShellExecute(HWND, const char* verb, const char* file, const char* parameters,
                       const char* directory, int) {
    SHELLOPENHOOK hook;
    {
        std::lock_guard<std::mutex> guard(clip_lock);
        hook = open_hook;
    }
    if (!file || !*file) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return shell_result(ERROR_FILE_NOT_FOUND);
    }
    if (verb && *verb && std::strcmp(verb, "open") != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return shell_result(SE_ERR_NOASSOC);
    }
    if (hook) {
        if (hook(verb ? verb : "open", file, parameters ? parameters : "", directory ? directory : ""))
            return shell_result(42);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return shell_result(ERROR_FILE_NOT_FOUND);
    }
    QString target = cp1252_to_unicode(file);
    QUrl url(target);
    bool has_scheme = url.isValid() && url.scheme().size() > 1; // "C:" is not a scheme
    bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (has_scheme) {
        if (gui && QDesktopServices::openUrl(url)) return shell_result(42);
        SetLastError(ERROR_NOT_SUPPORTED);
        return shell_result(SE_ERR_NOASSOC);
    }
    QString dir = directory && *directory ? cp1252_to_unicode(directory) : QDir::currentPath();
    QFileInfo info(QDir(dir), target);
    if (!info.exists()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return shell_result(ERROR_FILE_NOT_FOUND);
    }
    if (info.isFile() && info.isExecutable()) {
        QStringList args = QProcess::splitCommand(cp1252_to_unicode(parameters ? parameters : ""));
        if (QProcess::startDetached(info.absoluteFilePath(), args, dir)) return shell_result(42);
        SetLastError(ERROR_ACCESS_DENIED);
        return shell_result(SE_ERR_ACCESSDENIED);
    }
    if (gui && QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        return shell_result(42);
    SetLastError(ERROR_NOT_SUPPORTED);
    return shell_result(SE_ERR_NOASSOC);
}

BOOL WinHelp(HWND, const char*, UINT command, uintptr_t) {
    if (command == HELP_QUIT) return TRUE;
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}
