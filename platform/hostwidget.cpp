/*
 * Connects Qt's events to the window behind hwnd_. Painting copies from that window's backing
 * image, while input, geometry, state, activation and dropped files leave through winimpl calls.
 * Handlers that need the window object look it up anew from the handle and allow for null.
 */
#include "platform/hostwidget.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>

#include "platform/gdiobj.h"
#include "platform/winobj.h"

HOSTWIDGET::HOSTWIDGET(HWND hwnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), hwnd_(hwnd) {
    // Qt erases nothing beforehand, so paintEvent must cover the whole exposed region itself, even
    // without an image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

bool HOSTWIDGET::event(QEvent* e) {
    switch (e->type()) {
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
    // triggering a shortcut.
    case QEvent::ShortcutOverride:
        // Every key belongs to the program's message loop, menu mnemonics included.
        e->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // QWidget::event is bypassed, so QWidget's own key and mouse handlers never run for these
        // events.
        winimpl::input_from_qt(hwnd_, e);
        e->accept();
        return true;
    default:
        return QWidget::event(e);
    }
}

// At ratio 2, a rectangle spanning x 10 to 19 reads image pixels 20 to 39, drawn 10 units wide.
void HOSTWIDGET::paintEvent(QPaintEvent* e) {
    WINOBJ* w = winimpl::window_raw(hwnd_);
    QPainter p(this);
    if (!w || w->backing.isNull()) {
        p.fillRect(e->rect(), Qt::white);
        return;
    }
    // Shown on a screen of another pixel ratio now: a backing image of that ratio, painted anew.
    if (w->backing.devicePixelRatio() != devicePixelRatio()) winimpl::ensure_backing(*w);
    // Image pixel for screen pixel: the backing image has the screen's pixel ratio.
    for (const QRect& r : e->region())
        p.drawImage(QPointF(r.topLeft()), w->backing, QRectF(gdiimpl::image_rect(w->backing, r)));
}

void HOSTWIDGET::moveEvent(QMoveEvent*) {
    // Only top-level widgets report; child moves are ignored.
    if (!applying && isWindow()) winimpl::display_geometry_changed(hwnd_);
}

void HOSTWIDGET::resizeEvent(QResizeEvent*) {
    if (!applying && isWindow()) winimpl::display_geometry_changed(hwnd_);
}

void HOSTWIDGET::closeEvent(QCloseEvent* e) {
    // The window system's close box is the system menu's Close; the procedure decides.
    e->ignore();
    // Posted, not sent, so this handler returns before the procedure acts.
    if (winimpl::window_raw(hwnd_)) PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void HOSTWIDGET::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange && isWindow()) winimpl::display_state_changed(hwnd_);
    if (e->type() == QEvent::ActivationChange && isWindow())
        winimpl::display_activation_changed(hwnd_, isActiveWindow());
    QWidget::changeEvent(e);
}

static QStringList local_files(const QMimeData* md) {
    QStringList files;
    if (!md) return files;
    // Web links are skipped: two files and one link give two names.
    for (const QUrl& u : md->urls())
        if (u.isLocalFile()) files << u.toLocalFile();
    return files;
}

void HOSTWIDGET::dragEnterEvent(QDragEnterEvent* e) {
    WINOBJ* w = winimpl::window_raw(hwnd_);
    if (w && w->acceptFiles && !local_files(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void HOSTWIDGET::dragMoveEvent(QDragMoveEvent* e) {
    WINOBJ* w = winimpl::window_raw(hwnd_);
    if (w && w->acceptFiles) e->acceptProposedAction();
}

void HOSTWIDGET::dropEvent(QDropEvent* e) {
    WINOBJ* w = winimpl::window_raw(hwnd_);
    QStringList files = local_files(e->mimeData());
    if (!w || !w->acceptFiles || files.isEmpty()) return;
    // Widget to client coordinates: with nc.left 4 and nc.top 23, a drop at (104, 73) becomes
    // (100, 50).
    QPoint p = e->position().toPoint() - QPoint(w->nc.left, w->nc.top);
    winimpl::display_files_dropped(hwnd_, files, p);
    e->acceptProposedAction();
}
