// System colours, metrics and parameters. The colours are the classic Windows scheme, fixed, so
// drawings and tests do not depend on the desktop theme.
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <cstring>

#include "platform/gdiobj.h"
#include "platform/winobj.h"

using namespace winimpl;

namespace {

// The position is the COLOR_ index, so the order matters. The bounds in GetSysColor and the brush
// array in GetSysColorBrush repeat the size of 31 and must change with it.
const COLORREF sys_colours[31] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(10, 36, 106),
    RGB(212, 208, 200)};

QRect screen_geometry() {
    // Without a QApplication or a screen, the fixed size of 1024 by 768 keeps layouts working.
    if (have_gui() && QGuiApplication::primaryScreen()) return QGuiApplication::primaryScreen()->geometry();
    return QRect(0, 0, 1024, 768);
}

QRect work_area() {
    // The available geometry leaves out what the desktop reserves, such as a task bar.
    if (have_gui() && QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

QRect virtual_screen() {
    if (!have_gui()) return QRect(0, 0, 1024, 768);
    // A null QRect adds nothing to a union, so r grows into the bounding rectangle of the screens.
    // Its left or top is negative when a screen lies to the left of or above the origin.
    QRect r;
    for (QScreen* s : QGuiApplication::screens())
        r |= s->geometry();
    return r.isEmpty() ? screen_geometry() : r;
}

int menu_height_metric() {
    // The value found by the first call is kept for the rest of the run; 0 means not yet measured.
    static int h = 0;
    if (h) return h;
    h = 19;
    if (have_gui() && is_ui_thread()) {
        // A throwaway menu bar with one menu is measured, as an empty one would not show the
        // height of an entry. Widgets may be made on the UI thread only, hence the test above. The
        // result is at least 19.
        QMenuBar bar;
        bar.addMenu(QStringLiteral("File"));
        h = std::max(h, bar.sizeHint().height());
    }
    return h;
}

void fill_logfont(LOGFONT& lf, LONG height, LONG weight) {
    lf = LOGFONT{};
    // A negative height asks for the height of the characters, a positive one for that of the
    // cell, as in Win32.
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    // The name with its terminator must fit lfFaceName, as strcpy does not check.
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
}

} // namespace

DWORD GetSysColor(int index) {
    // An index outside the table gives 0, which is also black, so the result does not tell an
    // error.
    return index >= 0 && index < 31 ? sys_colours[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    // A brush is made at the first request and kept, so later calls return the same handle. It is
    // shared between callers and therefore marked as stock.
    static HBRUSH brushes[31] = {};
    if (index < 0 || index >= 31) return nullptr;
    if (!brushes[index]) {
        auto b = std::make_shared<BRUSHOBJ>();
        b->color = sys_colours[index];
        b->stock = true;
        brushes[index] = static_cast<HBRUSH>(gdiimpl::add_object(b));
    }
    return brushes[index];
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return screen_geometry().width();
    case SM_CYSCREEN:
        return screen_geometry().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        // The same 16 is given as iScrollWidth and iScrollHeight by SystemParametersInfo; the two
        // places must agree.
        return 16;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return menu_height_metric();
    case SM_CXFULLSCREEN:
        return work_area().width();
    case SM_CYFULLSCREEN:
        // The caption of 19 is taken off, matching SM_CYCAPTION: 768 - 19 = 749 without a display.
        return work_area().height() - 19;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_DEBUG:
    case SM_SWAPBUTTON:
    case SM_MENUDROPALIGNMENT:
        return 0;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return 12;
    case SM_CXMAXIMIZED:
        // A maximized window reaches past the work area by its frame of 4 on both sides: 1024 + 8
        // = 1032.
        return work_area().width() + 8;
    case SM_CYMAXIMIZED:
        return work_area().height() + 8;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    case SM_MOUSEWHEELPRESENT:
        return 1;
    case SM_XVIRTUALSCREEN:
        return virtual_screen().left();
    case SM_YVIRTUALSCREEN:
        return virtual_screen().top();
    case SM_CXVIRTUALSCREEN:
        return virtual_screen().width();
    case SM_CYVIRTUALSCREEN:
        return virtual_screen().height();
    case SM_CMONITORS:
        // The fallback of one monitor agrees with the single rectangle virtual_screen gives
        // without a GUI.
        return have_gui() ? int(QGuiApplication::screens().size()) : 1;
    default:
        return 0;
    }
}

BOOL SystemParametersInfo(UINT action, UINT, void* pv, UINT) {
    // pv must point to the structure the action calls for, as it is cast without a check. The
    // other two arguments are ignored, and an unknown action leaves pv untouched.
    if (!pv) return FALSE;
    switch (action) {
    case SPI_GETWORKAREA: {
        // Right and bottom of a RECT lie one past the last pixel, while QRect::right() is left +
        // width - 1. The sum avoids the difference: 0 + 1024 gives 1024, not 1023.
        QRect r = work_area();
        *static_cast<RECT*>(pv) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return TRUE;
    }
    case SPI_GETNONCLIENTMETRICS: {
        auto* m = static_cast<NONCLIENTMETRICS*>(pv);
        // The caller fills in cbSize. Another size means another layout, and writing the fields
        // would then go wrong.
        if (m->cbSize != sizeof(NONCLIENTMETRICS)) return FALSE;
        m->iBorderWidth = 1;
        m->iScrollWidth = m->iScrollHeight = 16;
        m->iCaptionWidth = m->iCaptionHeight = 18;
        m->iSmCaptionWidth = m->iSmCaptionHeight = 14;
        m->iMenuWidth = 18;
        // One less than SM_CYMENU reports: a metric of 19 gives 18 here.
        m->iMenuHeight = menu_height_metric() - 1;
        fill_logfont(m->lfCaptionFont, -11, FW_BOLD);
        fill_logfont(m->lfSmCaptionFont, -11, FW_BOLD);
        fill_logfont(m->lfMenuFont, -11, FW_NORMAL);
        fill_logfont(m->lfStatusFont, -11, FW_NORMAL);
        fill_logfont(m->lfMessageFont, -11, FW_NORMAL);
        return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
        fill_logfont(*static_cast<LOGFONT*>(pv), -11, FW_NORMAL);
        return TRUE;
    default:
        return FALSE;
    }
}
