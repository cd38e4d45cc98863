#pragma once
// The Qt widget of a window of the program's own classes: it shows the window's backing image and
// hands the display's input to the message queue; all behaviour stays with the window procedure.
#include <QWidget>

#include "platform/winuser.h"

class HOSTWIDGET : public QWidget {
    Q_OBJECT
public:
    HOSTWIDGET(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);
    HWND hwnd() const { return hwnd_; }
    // While the layer itself moves the widget, geometry events are not reported back.
    bool applying = false;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    HWND hwnd_;
};
