// Dropped files and the notification-area icon.
#include <QApplication>
#include <QFileInfo>
#include <QSystemTrayIcon>
#include <cstring>
#include <map>

#include "platform/platform_test.h"
#include "platform/userstate.h"

using namespace winimpl;

namespace {

struct DROPOBJ {
    std::vector<std::string> files; // Windows-1252, as the program reads names
    POINT pt;
};
// Keyed by the number handed out as HDROP. An entry lives from post_drop until DragFinish, so the
// program may query a drop as often as it likes in between.
std::map<uintptr_t, DROPOBJ>& drops() {
    static std::map<uintptr_t, DROPOBJ> m;
    return m;
}
// Raised by 4 before use, so the first handle is 0x6000004 and the next 0x6000008.
uintptr_t next_drop = 0x6000000;

// Pairs the plain record that tests read with the Qt icon, which stays null when headless.
struct TRAYREC {
    platform_test::TRAYICON rec;
    QSystemTrayIcon* icon = nullptr;
};
std::vector<TRAYREC>& trays() {
    static std::vector<TRAYREC> v;
    return v;
}

// The record is stored before the message is posted, because the receiver gets just the number in
// wParam and finds the files and the point through it.
void post_drop(HWND hwnd, const std::vector<std::string>& files, POINT pt) {
    uintptr_t h = next_drop += 4;
    drops()[h] = DROPOBJ{files, pt};
    PostMessage(hwnd, WM_DROPFILES, WPARAM(h), 0);
}

// The window of a drop is the nearest one, from the window itself up, that accepts files.
HWND drop_target(HWND hwnd, POINT& pt) {
    // On entry pt is relative to the client area of hwnd. Each step up adds the offset of the
    // child: (5, 7) in a child at (20, 30) becomes (25, 37) for its parent. The caller's point is
    // moved even when no window accepts.
    while (WINOBJ* w = window_raw(hwnd)) {
        if (w->acceptFiles) return hwnd;
        // The search ends at the top-level window; its owner is not asked.
        if (!w->isChild()) return nullptr;
        pt.x += w->rect.left;
        pt.y += w->rect.top;
        hwnd = w->parent;
    }
    return nullptr;
}

} // namespace

namespace winimpl {
void display_files_dropped(HWND hwnd, const QStringList& files, QPoint clientPos) {
    std::vector<std::string> names;
    for (const QString& f : files)
        names.push_back(to_ansi(f));
    POINT pt{clientPos.x(), clientPos.y()};
    if (HWND t = drop_target(hwnd, pt)) post_drop(t, names, pt);
}
} // namespace winimpl

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return;
    // Three things are kept in step: the flag drop_target reads, the extended style bit, and the
    // widget's own setting, without which Qt delivers no drops to it.
    w->acceptFiles = accept;
    if (accept)
        w->exStyle |= WS_EX_ACCEPTFILES;
    else
        w->exStyle &= ~WS_EX_ACCEPTFILES;
    if (w->widget) w->widget->setAcceptDrops(accept);
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buf, UINT size) {
    auto it = drops().find(reinterpret_cast<uintptr_t>(drop));
    if (it == drops().end()) return 0;
    const auto& files = it->second.files;
    // The result has three meanings: the number of files for this index, the length of a name
    // without its terminator when there is no buffer, and otherwise the number of bytes copied.
    if (index == 0xFFFFFFFF) return UINT(files.size());
    if (index >= files.size()) return 0;
    const std::string& f = files[index];
    if (!buf || size == 0) return UINT(f.size());
    // One byte is kept for the terminator: a name of 12 bytes and a buffer of 8 give 7 bytes, a
    // zero and the result 7.
    size_t n = std::min(f.size(), size_t(size - 1));
    std::memcpy(buf, f.data(), n);
    buf[n] = 0;
    return UINT(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* pt) {
    auto it = drops().find(reinterpret_cast<uintptr_t>(drop));
    if (it == drops().end() || !pt) return FALSE;
    *pt = it->second.pt;
    return TRUE;
}

void DragFinish(HDROP drop) {
    // An unknown or already finished handle erases nothing.
    drops().erase(reinterpret_cast<uintptr_t>(drop));
}

BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* d) {
    if (!d || !IsWindow(d->hWnd)) return FALSE;
    auto& v = trays();
    // Window and uID together identify an icon, so two windows may use the same uID.
    auto it = std::find_if(v.begin(), v.end(),
                           [d](const TRAYREC& t) { return t.rec.hwnd == d->hWnd && t.rec.id == d->uID; });
    if (message == NIM_DELETE) {
        if (it == v.end()) return FALSE;
        if (it->icon) winimpl::dispose(it->icon);
        v.erase(it);
        return TRUE;
    }
    if (message == NIM_ADD && it != v.end()) return FALSE;
    if (message == NIM_MODIFY && it == v.end()) return FALSE;
    if (message == NIM_ADD) {
        // Without a notification area on a real display the icon cannot be added: say so, so that
        // the caller does not hide a window the user could not bring back. Headless it is recorded.
        bool headless = platform_is_headless();
        if (!headless && !QSystemTrayIcon::isSystemTrayAvailable()) return FALSE;
        v.push_back(TRAYREC{{d->hWnd, d->uID, 0, {}}, nullptr});
        // push_back may have moved the array, so the iterator from the search no longer holds.
        it = v.end() - 1;
        if (!headless) {
            it->icon = new QSystemTrayIcon(qApp);
            // The handler keeps copies of these two values, since d belongs to the caller and may
            // be gone by the time the icon is clicked.
            HWND h = d->hWnd;
            UINT id = d->uID;
            QObject::connect(
                it->icon, &QSystemTrayIcon::activated,
                [h, id](QSystemTrayIcon::ActivationReason) { platform_test::click_tray_icon(h, id); });
            it->icon->setIcon(qApp->windowIcon());
            it->icon->show();
        }
    }
    // Fields not named in uFlags keep their values: a NIM_MODIFY with NIF_TIP alone leaves the
    // callback message as it was.
    if (d->uFlags & NIF_MESSAGE) it->rec.callbackMessage = d->uCallbackMessage;
    if (d->uFlags & NIF_TIP) {
        // strnlen stops at the end of the array when the tip fills it without a terminator.
        it->rec.tip.assign(d->szTip, strnlen(d->szTip, sizeof d->szTip));
        if (it->icon) it->icon->setToolTip(from_ansi(it->rec.tip.c_str()));
    }
    return TRUE;
}

namespace platform_test {

int beep_count() {
    return message_beep_count();
}

std::vector<TRAYICON> tray_icons() {
    std::vector<TRAYICON> out;
    for (const TRAYREC& t : trays())
        out.push_back(t.rec);
    return out;
}

bool click_tray_icon(HWND hwnd, UINT id) {
    // A record whose callback message is still 0 is passed over. The posted message carries the id
    // in wParam and the mouse message in lParam, as Win32 does.
    for (const TRAYREC& t : trays())
        if (t.rec.hwnd == hwnd && t.rec.id == id && t.rec.callbackMessage)
            return PostMessage(hwnd, t.rec.callbackMessage, id, WM_LBUTTONDOWN);
    return false;
}

bool drop_files(HWND hwnd, const std::vector<std::string>& files, POINT clientPos) {
    // clientPos is a copy here and leaves this call relative to the window that takes the drop.
    HWND t = drop_target(hwnd, clientPos);
    if (!t || files.empty()) return false;
    post_drop(t, files, clientPos);
    return true;
}

} // namespace platform_test
