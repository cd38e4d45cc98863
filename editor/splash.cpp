/*
 * Shows one start-up window and passes progress text to it. splash_open creates the form and shows
 * it modeless; on DM_INITIALISE the callback sizes it to the bitmap and fills in the version line.
 * splash_status_text sends WM_SETTEXT, which the callback turns into the status line, until
 * splash_close destroys the form.
 */
#include "editor/splash.h"

#include <memory>

#include "core/strtable.h"
#include "editor/framewindow.h"
#include "forms/formcallbacks.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"

namespace {

constexpr int BMP_ID = 100, VERSION_ID = 101, STATUS_ID = 102;
constexpr const char* VERSION_TEXT = "QUOR 6";
std::unique_ptr<FORM> splash;

} // namespace

int splash_form_callback(FORM* form, UINT message, WPARAM, LPARAM lparam) {
    HWND dlg = form->hwnd;
    switch (message) {
    case DM_INITIALISE: {
        HBITMAP bitmap = LoadBitmap(strtable_module(), "SPLASHSCREEN");
        HWND picture = GetDlgItem(dlg, BMP_ID);
        if (bitmap != nullptr && picture != nullptr) {
            SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
            BITMAP info{};
            GetObject(bitmap, sizeof info, &info);
            SetWindowPos(picture, nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOZORDER | SWP_NOACTIVATE);
            // The dialog is made 2 pixels larger than the picture each way, so a 400 x 300 bitmap
            // gives 402 x 302; SWP_NOMOVE makes the zero position ignored.
            SetWindowPos(dlg, HWND_TOPMOST, 0, 0, info.bmWidth + 2, info.bmHeight + 2,
                         SWP_NOMOVE | SWP_NOACTIVATE);
        }
        SetDlgItemText(dlg, VERSION_ID, VERSION_TEXT);
        return 0;
    }
    case WM_SETTEXT:
        SetDlgItemText(dlg, STATUS_ID, reinterpret_cast<const char*>(lparam));
        return 1;
    default:
        return 0;
    }
}

void splash_open() {
    if (splash != nullptr) return;
    splash = std::make_unique<FORM>(nullptr, "QUOR_TTL", 0, nullptr, FORMARGLIST{});
    // A form without a window is dropped at once, so a later splash_open can try again.
    if (splash->hwnd == nullptr) {
        splash.reset();
        return;
    }
    static const FORMARG argument[] = {FORMARG("SPLASHSCREEN")};
    splash->show(SHOW_MODELESS, FORMARGLIST{argument, 1});
}

void splash_close() {
    if (splash == nullptr) return;
    splash->close();
    splash.reset();
}

FORM* splash_form() {
    // Ownership stays with splash, so the pointer must not be used after splash_close.
    return splash.get();
}

void splash_status_text(const char* text) {
    if (splash != nullptr && splash->hwnd != nullptr)
        SendMessage(splash->hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}
