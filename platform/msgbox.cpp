#include "platform/msgbox.h"

#include <atomic>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/codepage.h"

namespace {
std::mutex hook_lock;
MESSAGEBOXHOOK box_hook;

std::vector<int> buttons_of(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

QMessageBox::StandardButton standard_button(int id) {
    switch (id) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    default:
        return QMessageBox::No;
    }
}
} // namespace

bool platform_is_headless() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return true;
    QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

int message_box_default_answer(UINT type) {
    std::vector<int> buttons = buttons_of(type);
    size_t def = (type & MB_DEFMASK) >> 8;
    return buttons[def < buttons.size() ? def : 0];
}

MESSAGEBOXHOOK set_message_box_hook(MESSAGEBOXHOOK hook) {
    std::lock_guard<std::mutex> guard(hook_lock);
    MESSAGEBOXHOOK old = std::move(box_hook);
    box_hook = std::move(hook);
    return old;
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    MESSAGEBOXHOOK hook;
    {
        std::lock_guard<std::mutex> guard(hook_lock);
        hook = box_hook;
    }
    if (!text) text = "";
    if (!caption) caption = "Error";
    if (hook) return hook(owner, text, caption, type);
    if (platform_is_headless()) {
        std::fprintf(stderr, "[%s] %s\n", caption, text);
        return message_box_default_answer(type);
    }
    QMessageBox box;
    box.setWindowTitle(cp1252_to_unicode(caption));
    box.setText(cp1252_to_unicode(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    std::vector<int> ids = buttons_of(type);
    QMessageBox::StandardButtons set;
    for (int id : ids)
        set |= standard_button(id);
    box.setStandardButtons(set);
    box.setDefaultButton(standard_button(message_box_default_answer(type)));
    if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (int id : ids)
        if (standard_button(id) == chosen) return id;
    // Closed through the title bar: Cancel where the box has one, else its only button.
    for (int id : ids)
        if (id == IDCANCEL) return id;
    return ids.size() == 1 ? ids[0] : IDCANCEL;
}

static std::atomic<int> beeps{0};

int message_beep_count() {
    return beeps;
}

BOOL MessageBeep(UINT) {
    ++beeps;
    if (!platform_is_headless()) QApplication::beep();
    return TRUE;
}
