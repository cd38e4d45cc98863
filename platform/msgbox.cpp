// MessageBox as a dialogue of the layer's own: an icon, the text and a row of push buttons, drawn
// with the layer's controls and run by the dialogue manager's modal loop, so the program's timers,
// the results worker threads post and DDE transactions go on while the box waits for an answer.
#include "platform/msgbox.h"

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/cdlgimpl.h"
#include "platform/ctlimpl.h"
#include "platform/platform_test.h"

using namespace winimpl;

namespace {
std::mutex hook_lock;
MESSAGEBOXHOOK box_hook;

std::function<void(HWND)>& box_driver() {
    static std::function<void(HWND)> d;
    return d;
}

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

const char* button_text(int id) {
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    default:
        return "&No";
    }
}

LPCSTR icon_of(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return IDI_ERROR;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONWARNING:
        return IDI_WARNING;
    case MB_ICONINFORMATION:
        return IDI_INFORMATION;
    default:
        return nullptr;
    }
}

// The ids of the box's items other than its buttons.
constexpr int ID_ICON = 20, ID_TEXT = 0xFFFF;
// Posted by the box to itself at its start: the modal loop has shown it by the time it arrives.
constexpr UINT BOX_READY = WM_APP + 0x3F00;

struct BOX {
    const char* text;
    UINT type;
    std::vector<int> buttons;
    int defaultButton;
};

// The answer a command gives: its button, or for Esc and the close box (IDCANCEL without a Cancel
// button) OK when that is the only button; 0 leaves the box up.
int answer_for(const BOX& b, int id) {
    if (std::find(b.buttons.begin(), b.buttons.end(), id) != b.buttons.end()) return id;
    if (id == IDCANCEL && b.buttons.size() == 1 && b.buttons[0] == IDOK) return IDOK;
    return 0;
}

// Places the items and sizes the box around them: the text wrapped to at most three fifths of the
// work area beside the icon, the buttons centred below, the box centred over its owner.
void lay_out(HWND dlg, const BOX& b) {
    RECT du{7, 7, 50, 14}; // margin and button size in dialogue units
    MapDialogRect(dlg, &du);
    RECT gapDu{4, 0, 0, 0};
    MapDialogRect(dlg, &gapDu);
    const int mx = du.left, my = du.top, bw = du.right, bh = du.bottom, gap = gapDu.left;
    RECT wa;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0);

    HWND iconItem = GetDlgItem(dlg, ID_ICON);
    const int iw = iconItem ? GetSystemMetrics(SM_CXICON) : 0,
              ih = iconItem ? GetSystemMetrics(SM_CYICON) : 0;
    const int textLeft = mx + (iconItem ? iw + mx : 0);
    RECT tr{0, 0, std::max(bw, int(wa.right - wa.left) * 3 / 5), 0};
    HDC hdc = GetDC(dlg);
    HGDIOBJ oldFont = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessage(dlg, WM_GETFONT, 0, 0)));
    DrawText(hdc, b.text, -1, &tr, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT);
    SelectObject(hdc, oldFont);
    ReleaseDC(dlg, hdc);
    const int tw = int(tr.right - tr.left), th = std::max(int(tr.bottom - tr.top), 1);

    const int n = int(b.buttons.size());
    const int rowWidth = n * bw + (n - 1) * gap;
    const int clientW = std::max(textLeft + tw + mx, rowWidth + 2 * mx);
    const int bodyH = std::max(th, ih);
    const int rowTop = my + bodyH + my;
    const int clientH = rowTop + bh + my;

    if (iconItem) MoveWindow(iconItem, mx, my, iw, ih, TRUE);
    // Short text stands level with the middle of the icon.
    MoveWindow(GetDlgItem(dlg, ID_TEXT), textLeft, my + (bodyH - th) / 2, tw, th, TRUE);
    int x = (clientW - rowWidth) / 2;
    for (int id : b.buttons) {
        MoveWindow(GetDlgItem(dlg, id), x, rowTop, bw, bh, TRUE);
        x += bw + gap;
    }

    RECT wr{0, 0, clientW, clientH};
    AdjustWindowRectEx(&wr, DWORD(GetWindowLong(dlg, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLong(dlg, GWL_EXSTYLE)));
    const int w = int(wr.right - wr.left), h = int(wr.bottom - wr.top);
    RECT over = wa;
    if (HWND owner = GetWindow(dlg, GW_OWNER); owner && IsWindowVisible(owner)) GetWindowRect(owner, &over);
    int px = int(over.left + (over.right - over.left - w) / 2),
        py = int(over.top + (over.bottom - over.top - h) / 2);
    px = std::clamp(px, int(wa.left), std::max(int(wa.left), int(wa.right) - w));
    py = std::clamp(py, int(wa.top), std::max(int(wa.top), int(wa.bottom) - h));
    const bool topmost = (b.type & (MB_TOPMOST | MB_SYSTEMMODAL)) != 0;
    SetWindowPos(dlg, topmost ? HWND_TOPMOST : nullptr, px, py, w, h,
                 SWP_NOACTIVATE | (topmost ? 0 : SWP_NOZORDER));
}

INT_PTR box_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    auto* b = reinterpret_cast<BOX*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        b = reinterpret_cast<BOX*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        if (LPCSTR icon = icon_of(b->type))
            SendDlgItemMessage(dlg, ID_ICON, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, icon)),
                               0);
        lay_out(dlg, *b);
        PostMessage(dlg, BOX_READY, 0, 0);
        return FALSE;
    }
    case BOX_READY:
        if (!b) return FALSE;
        if (b->type & MB_SETFOREGROUND) SetForegroundWindow(dlg);
        SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, b->defaultButton)), TRUE);
        if (box_driver()) box_driver()(dlg);
        return TRUE;
    case WM_COMMAND:
        if (!b || HIWORD(wp) != BN_CLICKED) return FALSE;
        if (int answer = answer_for(*b, LOWORD(wp))) EndDialog(dlg, answer);
        return TRUE;
    default:
        return FALSE;
    }
}

int run_box(HWND owner, const char* text, const char* caption, UINT type) {
    BOX b{text, type, buttons_of(type), message_box_default_answer(type)};
    cdlgimpl::TEMPLATE t(caption, 100, 40); // placed and sized once the font is known
    if (icon_of(type)) t.item(cdlgimpl::STATIC, ID_ICON, "", SS_ICON, 0, 0, 1, 1);
    t.item(cdlgimpl::STATIC, ID_TEXT, text, SS_LEFT | SS_NOPREFIX, 0, 0, 1, 1);
    for (int id : b.buttons)
        t.button(id, button_text(id), 0, 0, 1, 1, id == b.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND top = IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
    // A task-modal box without an owner holds off every window of the program while it is up.
    std::vector<HWND> held;
    if (!top && (type & MB_TASKMODAL))
        for (HWND h : top_level_windows())
            if (IsWindowEnabled(h)) {
                EnableWindow(h, FALSE);
                held.push_back(h);
            }
    INT_PTR answer = DialogBoxIndirectParam(nullptr, t.bytes(), top, box_proc, reinterpret_cast<LPARAM>(&b));
    for (HWND h : held)
        if (IsWindow(h)) EnableWindow(h, TRUE);
    if (answer <= 0) { // the box could not be made: answered as nobody can be asked
        std::fprintf(stderr, "[%s] %s\n", caption, text);
        return b.defaultButton;
    }
    return int(answer);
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

void platform_test::set_message_box_driver(std::function<void(HWND box)> drive) {
    box_driver() = std::move(drive);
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
    // Windows belong to the user-interface thread: a box asked for elsewhere is answered as one
    // nobody can see.
    if ((platform_is_headless() && !box_driver()) || !is_ui_thread()) {
        std::fprintf(stderr, "[%s] %s\n", caption, text);
        return message_box_default_answer(type);
    }
    return run_box(owner, text, caption, type);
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
