#include "forms/alert.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include <string>
#include <vector>

#include "core/strtable.h"
#include "core/uihooks.h"
#include "forms/form.h"
#include "forms/toolkit.h"
#include "platform/msgbox.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"

int32_t alert_warning_count = 0;

namespace {

void show_warning(const char* text) {
    ++alert_warning_count;
    ui_hooks()->alert_warning(text);
}

} // namespace

void alert_warning(const char* format, ...) {
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    show_warning(text);
}

namespace {

// The text of a numbered message with the arguments.
void message_text(char (&text)[4096], int number, va_list args) {
    const char* format = nullptr;
    int32_t value = 0;
    if (app_messages.lookup(number, &format, &value))
        std::vsnprintf(text, sizeof text, format, args);
    else
        std::snprintf(text, sizeof text, "Internal Error:\nNo message found for ID 0x%08X.",
                      static_cast<unsigned>(number));
}

constexpr int ICON_ID = 100, STEXT_ID = 101, BTN1_ID = 16, MAX_BUTTONS = 5;
constexpr int MARGIN = 8, ICON_SIZE = 32, GAP = 12, BUTTON_W = 80, BUTTON_H = 24, TEXT_MAX_W = 420;

LPCSTR icon_of(int kind) {
    switch (kind) {
    case ALERT_QUESTION:
        return IDI_QUESTION;
    case ALERT_INFORMATION:
        return IDI_INFORMATION;
    case ALERT_ERROR:
        return IDI_ERROR;
    default:
        return IDI_WARNING;
    }
}

} // namespace

int alert_warning_id(int number, ...) {
    char text[4096];
    va_list args;
    va_start(args, number);
    message_text(text, number, args);
    va_end(args);
    show_warning(text);
    return 0;
}

int alert_box(HWND owner, const char*, int kind, int, const char* title, const char* buttons,
              uint32_t timeout_ms, int, const char* text, const char*) {
    if (platform_is_headless() && !form_test_driver_installed()) {
        // Nobody can answer: the alert is written where a message box would be, and cancelled.
        std::fprintf(stderr, "[%s] %s\n", title != nullptr ? title : "QUOR", text != nullptr ? text : "");
    }
    if (owner == nullptr) owner = active_form_window() != nullptr ? active_form_window() : GetActiveWindow();
    FORM form(owner, "ALERTFORM", 0, nullptr, FORMARGLIST{});
    if (form.hwnd == nullptr) return -1;
    HWND dlg = form.hwnd;
    SetWindowText(dlg, title != nullptr ? title : "QUOR");

    // The button list.
    std::vector<std::string> labels;
    int default_index = 0, cancel_index = -1;
    std::string list = buttons != nullptr ? buttons : "+OK";
    for (size_t start = 0; start <= list.size() && labels.size() < MAX_BUTTONS;) {
        const size_t end = list.find('\\', start);
        std::string label = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!label.empty() && label[0] == '+') {
            default_index = static_cast<int>(labels.size());
            label.erase(0, 1);
        } else if (!label.empty() && label[0] == '-') {
            cancel_index = static_cast<int>(labels.size());
            label.erase(0, 1);
        }
        labels.push_back(label);
        if (end == std::string::npos) break;
        start = end + 1;
    }

    // The message, word-wrapped, measured in the dialogue's font.
    HWND stext = GetDlgItem(dlg, STEXT_ID);
    HDC dc = GetDC(dlg);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(dlg, WM_GETFONT, 0, 0)));
    RECT measured{0, 0, TEXT_MAX_W, 0};
    DrawText(dc, text != nullptr ? text : "", -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(dlg, dc);
    const int text_w = measured.right - measured.left, text_h = measured.bottom - measured.top;
    const int text_x = MARGIN + ICON_SIZE + GAP;
    SetWindowText(stext, text != nullptr ? text : "");
    SetWindowPos(stext, nullptr, text_x, MARGIN + 2, text_w + 4, text_h, SWP_NOZORDER | SWP_NOACTIVATE);
    HWND icon = GetDlgItem(dlg, ICON_ID);
    SendMessage(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, icon_of(kind))), 0);
    SetWindowPos(icon, nullptr, MARGIN, MARGIN, ICON_SIZE, ICON_SIZE, SWP_NOZORDER | SWP_NOACTIVATE);

    // The buttons in one row, centred below.
    const int n = static_cast<int>(labels.size());
    const int row_w = n * BUTTON_W + (n - 1) * (BUTTON_W / 10);
    const int client_w = std::max(text_x + text_w + 4 + MARGIN, row_w + 2 * MARGIN);
    const int row_y = std::max(MARGIN + ICON_SIZE, MARGIN + 2 + text_h) + GAP;
    for (int i = 0; i < MAX_BUTTONS; ++i) {
        HWND b = GetDlgItem(dlg, BTN1_ID + i);
        if (i >= n) {
            ShowWindow(b, SW_HIDE);
            EnableWindow(b, FALSE);
            continue;
        }
        SetWindowText(b, labels[static_cast<size_t>(i)].c_str());
        SetWindowPos(b, nullptr, (client_w - row_w) / 2 + i * (BUTTON_W + BUTTON_W / 10), row_y, BUTTON_W,
                     BUTTON_H, SWP_NOZORDER | SWP_NOACTIVATE);
        if (i == default_index) {
            SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            SendMessage(dlg, DM_SETDEFID, static_cast<WPARAM>(BTN1_ID + i), 0);
        }
    }
    RECT outer, inner;
    GetWindowRect(dlg, &outer);
    GetClientRect(dlg, &inner);
    const int frame_w = (outer.right - outer.left) - (inner.right - inner.left);
    const int frame_h = (outer.bottom - outer.top) - (inner.bottom - inner.top);
    SetWindowPos(dlg, nullptr, 0, 0, client_w + frame_w, row_y + BUTTON_H + MARGIN + frame_h,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    if (!form.show(0, FORMARGLIST{})) return -1;
    SetFocus(GetDlgItem(dlg, BTN1_ID + default_index));
    const int32_t result = form.run_modal(timeout_ms, 0);
    form.close();
    if (result == IDCANCEL || result == -1) return cancel_index;
    if (result >= BTN1_ID && result < BTN1_ID + n) return result - BTN1_ID;
    return cancel_index;
}

int alert_show(int kind, const char* buttons, const char* format, ...) {
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return alert_box(nullptr, nullptr, kind, 0, nullptr, buttons, 0, 0, text, nullptr);
}

int alert_show_id(int kind, const char* buttons, int number, ...) {
    char text[4096];
    va_list args;
    va_start(args, number);
    message_text(text, number, args);
    va_end(args);
    return alert_box(nullptr, nullptr, kind, 0, nullptr, buttons, 0, 0, text, nullptr);
}
