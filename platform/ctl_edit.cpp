// The edit control: Qt's line edit (single-line) or plain-text edit (ES_MULTILINE) inside the
// window's client area. Keys and clicks reach the window's procedure through the message queue
// and are handed to the Qt widget only by the edit's own procedure, so a subclass sees them first
// and can refuse them. The window text of a multi-line edit has CR LF line breaks.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>
#include <cstring>

#include "platform/ctlimpl.h"
#include "platform/gdiobj.h"
#include "platform/hostwidget.h"

using namespace winimpl;
using namespace ctlimpl;

namespace ctlimpl {
// Both WM_KEYDOWN and WM_SYSKEYDOWN ask this before the edit looks at the key. A true result means
// the combo box used it, and the edit then does nothing with it.
bool combo_takes_key(HWND combo, UINT msg, int vk);
// While this is true, the answer to WM_GETDLGCODE includes DLGC_WANTALLKEYS, so that a dialog
// leaves keys such as Enter and Escape to the control.
bool combo_dropped(HWND combo);
} // namespace ctlimpl

namespace {

// The starting value of EDITDATA::limit, counted in the window's form, where a line break takes
// two. It holds for insert_text; text set by the program through set_text_of_edit is not measured
// against it.
constexpr int default_limit = 32767;

// The combo box an edit belongs to, or null.
HWND combo_parent(HWND h) {
    WINOBJ* w = window_raw(h);
    if (!w || !w->isChild()) return nullptr;
    WINOBJ* p = window_raw(w->parent);
    // The parent's class and the control's id must both match; any other child edit gives null and
    // is treated as a plain edit.
    return p && p->cls->name == WC_COMBOBOX && GetDlgCtrlID(h) == COMBO_EDIT_ID ? w->parent : nullptr;
}

// The window's widget: the non-client area from the backing image, the Qt edit over the client area.
class EDITHOST : public HOSTWIDGET {
public:
    EDITHOST(HWND hwnd, QWidget* parent) : HOSTWIDGET(hwnd, parent, Qt::Widget) {}
    // Null until edit_widget sets it, and place() does nothing until then. The widget is a Qt
    // child of the host and is destroyed with it.
    QWidget* inner = nullptr;
    // The left and top non-client sizes are the offset of the client area inside the host. With a
    // border of 2 and a client area of 96 by 16, the inner widget gets the geometry (2, 2, 96,
    // 16). Client coordinates are therefore also the inner widget's coordinates, which mouse()
    // relies on.
    void place() {
        WINOBJ* w = window_raw(hwnd());
        if (!w || !inner) return;
        inner->setGeometry(int(w->nc.left), int(w->nc.top), w->clientWidth(), w->clientHeight());
    }

protected:
    // There is no Qt layout in the host, so the inner widget has to be moved by hand after each
    // resize.
    void resizeEvent(QResizeEvent* e) override {
        HOSTWIDGET::resizeEvent(e);
        place();
    }
};

// At most one of line and multi is set, by edit_widget, and almost every helper branches on them.
// With neither, the text is kept in plain and positions are reported as 0. The QPointers turn null
// if Qt destroys the widget, so test them before use rather than trusting the style bit.
struct EDITDATA : CTLDATA {
    QPointer<QLineEdit> line;
    QPointer<QPlainTextEdit> multi;
    EDITHOST* host = nullptr;
    std::string plain; // without a display
    int limit = default_limit;
    // Set by notify_change when the text really changed, cleared by WM_SETTEXT, and written
    // directly by EM_SETMODIFY.
    bool modified = false;
    // 0 shows the text openly. apply_style puts '*' here when ES_PASSWORD is set and no character
    // was chosen.
    char password = 0;
    QPointer<QWidget> pressed; // the Qt widget that took the held button
    // The colours last put into the palette. A fresh QColor is invalid and differs from a valid
    // colour, so the first apply_colours sets the palette.
    QColor base, text;
};

EDITDATA* edit_of(HWND h) {
    return data<EDITDATA>(h);
}

bool multiline(HWND h) {
    return (style_of(h) & ES_MULTILINE) != 0;
}

// ---- Text in the window's form (CR LF breaks) and positions counted in it ----
std::string crlf(const std::string& lf) {
    std::string out;
    // One spare byte for each 16 characters is a guess at the number of breaks; a text with more
    // of them still works, with another allocation.
    out.reserve(lf.size() + lf.size() / 16);
    for (char c : lf) {
        // The input must have bare line feeds: "a\nb" becomes the four bytes "a\r\nb", but a break
        // that is already CR LF would get a second CR. That is why insert_text passes its text
        // through to_qt_text first.
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

QString to_qt_text(const std::string& s, bool multi) {
    if (!multi) return from_ansi(s.c_str(), int(s.size()));
    std::string t;
    t.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The CR of a pair is skipped and its LF is taken in the next round; a lone CR becomes LF.
        // So "a\r\nb\rc" turns into "a\nb\nc".
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        t.push_back(s[i] == '\r' ? '\n' : s[i]);
    }
    return from_ansi(t.c_str(), int(t.size()));
}

// The text is built anew from the widget at each call, with no cached copy. Lengths, selections
// and the limit are all counted in this string.
std::string text_of_edit(EDITDATA* d) {
    if (d->line) return to_ansi(d->line->text());
    if (d->multi) return crlf(to_ansi(d->multi->toPlainText()));
    return d->plain;
}

// This neither checks the limit nor touches the modified flag nor notifies the parent. WM_SETTEXT
// does the last two itself, and WM_CREATE wants neither.
void set_text_of_edit(EDITDATA* d, const std::string& s) {
    REPLAY r;
    if (d->line) {
        d->line->setText(to_qt_text(s, false));
        // setText leaves the cursor at the end, while the window's caret should start at 0.
        d->line->setCursorPosition(0);
    } else if (d->multi) {
        d->multi->setPlainText(to_qt_text(s, true));
        // textCursor() returns a copy, so the move has no effect until setTextCursor hands it
        // back.
        QTextCursor c = d->multi->textCursor();
        c.movePosition(QTextCursor::Start);
        d->multi->setTextCursor(c);
    } else {
        d->plain = s;
    }
}

// A position of the window's text (CR LF counts two) to the widget's and back.
int qt_pos(EDITDATA* d, int win) {
    if (!d->multi) return win;
    std::string t = text_of_edit(d);
    // A negative position, or one past the end, stands for the end of the text.
    if (win < 0 || size_t(win) > t.size()) win = int(t.size());
    int breaks = 0;
    for (int i = 0; i < win; ++i)
        if (t[size_t(i)] == '\r' && size_t(i) + 1 < t.size() && t[size_t(i) + 1] == '\n') {
            // In "ab\r\ncd" position 4, the "c", becomes 3 in the widget, because one break was
            // passed. Position 3 lies between CR and LF and becomes 2, the place before the break.
            if (i + 1 == win) return i - breaks; // inside a break: before it
            ++breaks;
            ++i;
        }
    return win - breaks;
}

// The reverse of qt_pos: each block before the position ended in a break that counts one more in
// the window's text. In "ab\ncd" position 3 is in block 1 and becomes 4.
int win_pos(EDITDATA* d, int qt) {
    if (!d->multi) return qt;
    QTextCursor c(d->multi->document());
    // characterCount includes the final paragraph separator, so the last valid position is one
    // less. Setting a position beyond it would be refused by Qt.
    c.setPosition(std::clamp(qt, 0, d->multi->document()->characterCount() - 1));
    return qt + c.blockNumber();
}

// The results come in rising order, so which end holds the caret is lost. Without a selection both
// are the caret position, and without a widget both are 0.
void get_selection(EDITDATA* d, int& start, int& end) {
    if (d->line) {
        // selectionStart gives -1 when nothing is selected, so the caret position has to be read
        // in its place.
        if (d->line->hasSelectedText()) {
            start = d->line->selectionStart();
            end = d->line->selectionEnd();
        } else {
            start = end = d->line->cursorPosition();
        }
    } else if (d->multi) {
        QTextCursor c = d->multi->textCursor();
        start = win_pos(d, c.selectionStart());
        end = win_pos(d, c.selectionEnd());
    } else {
        start = end = 0;
    }
}

// Positions are in the window's form. The order of the tests matters: a negative start is settled
// first, then a negative or too large end becomes the length. So (0, -1) selects everything, and
// (2, 99) in "hello" selects from 2 to 5.
void set_selection(EDITDATA* d, int start, int end) {
    REPLAY r;
    int len = int(text_of_edit(d).size());
    if (start < 0) { // no selection: the caret stays
        int s, e;
        get_selection(d, s, e);
        start = end = e;
    }
    if (end < 0 || end > len) end = len;
    if (start > len) start = len;
    if (d->line) {
        // A start beyond the end gives a negative length, which Qt accepts: the anchor is then at
        // start and the caret before it.
        d->line->setSelection(start, end - start);
        if (start == end) d->line->setCursorPosition(end);
    } else if (d->multi) {
        QTextCursor c = d->multi->textCursor();
        c.setPosition(qt_pos(d, start));
        // The first setPosition drops the anchor at start; KeepAnchor then leaves it there while
        // the caret moves to end.
        c.setPosition(qt_pos(d, end), QTextCursor::KeepAnchor);
        d->multi->setTextCursor(c);
    }
}

// Lines are document blocks here, so a wrapped paragraph counts once. line_text, line_of_char and
// line_start number lines the same way, and the four must stay in step.
int line_count(EDITDATA* d) {
    if (d->multi) return std::max(1, d->multi->document()->blockCount());
    return 1;
}

// ---- Changes made by the user (typing, pasting, EM_REPLACESEL) ----
void notify_change(HWND h, EDITDATA* d, const std::string& before) {
    // The whole texts are compared, so an action without effect, such as Backspace at the start or
    // replacing "a" with "a", sends nothing and leaves the modified flag alone.
    if (text_of_edit(d) == before) return;
    // Set before the notifications, so a parent that asks EM_GETMODIFY while handling EN_CHANGE
    // already gets TRUE.
    d->modified = true;
    notify_parent(h, EN_UPDATE);
    notify_parent(h, EN_CHANGE);
}

// Room left under the limit when the selection is replaced.
int room(EDITDATA* d) {
    int s, e;
    get_selection(d, s, e);
    // With a limit of 10, nine characters and three of them selected, 10 - (9 - 3) leaves 4. The
    // result is negative when the program set a text longer than the limit.
    return d->limit - (int(text_of_edit(d).size()) - (e - s));
}

// Typing, pasting and EM_REPLACESEL all end here. userTyped is false for the last two:
// clipboard_action tests ES_READONLY itself before it pastes, and EM_REPLACESEL is allowed to
// change a read-only edit.
void insert_text(HWND h, EDITDATA* d, std::string text, bool userTyped) {
    DWORD style = style_of(h);
    if ((style & ES_READONLY) && userTyped) return;
    bool multi = multiline(h);
    if (!multi) {
        // A single-line edit takes the text up to the first break: "one\r\ntwo" inserts "one".
        size_t cut = text.find_first_of("\r\n");
        if (cut != std::string::npos) text.resize(cut);
    }
    for (char& c : text) {
        if (style & ES_UPPERCASE) c = char(QChar(QLatin1Char(c)).toUpper().toLatin1());
        if (style & ES_LOWERCASE) c = char(QChar(QLatin1Char(c)).toLower().toLatin1());
    }
    // Counted in the window's form; a cut never splits a line break.
    std::string asWin = multi ? crlf(to_ansi(to_qt_text(text, true))) : text;
    int left = room(d);
    // With room for 2, "a\nb" is counted as "a\r\nb", cut to "a\r", and loses the stray CR, so "a"
    // goes in. Room below zero is treated as none.
    if (int(asWin.size()) > left) {
        asWin.resize(size_t(std::max(0, left)));
        if (!asWin.empty() && asWin.back() == '\r') asWin.pop_back();
        notify_parent(h, EN_MAXTEXT);
        // When nothing fits, the selection must stay, so the insertion is skipped. An empty text
        // that is within the limit does go on, and inserting it deletes the selection.
        if (asWin.empty()) return;
    }
    // Taken after EN_MAXTEXT, so that a change the parent makes while handling that message is not
    // reported here as the user's.
    std::string before = text_of_edit(d);
    {
        // The inner block ends REPLAY before notify_change runs the parent's code. The other
        // functions that change the text keep the same order.
        REPLAY r;
        QString q = to_qt_text(asWin, multi);
        if (d->line)
            d->line->insert(q);
        else if (d->multi)
            d->multi->insertPlainText(q);
    }
    notify_change(h, d, before);
}

// Either direction removes the selection if there is one, otherwise one character. In the
// multi-line widget a break is a single character, so CR LF disappears in one step.
void delete_selection_or(HWND h, EDITDATA* d, bool backward) {
    if (style_of(h) & ES_READONLY) return;
    std::string before = text_of_edit(d);
    {
        REPLAY r;
        if (d->line) {
            if (backward)
                d->line->backspace();
            else
                d->line->del();
        } else if (d->multi) {
            QTextCursor c = d->multi->textCursor();
            if (backward)
                c.deletePreviousChar();
            else
                c.deleteChar();
            d->multi->setTextCursor(c);
        }
    }
    notify_change(h, d, before);
}

// The action is named by its WM_ code, whether it came as a message, a control character, a key or
// EM_UNDO. In a read-only edit WM_CUT acts as a copy, and pasting, clearing and undoing do
// nothing.
void clipboard_action(HWND h, EDITDATA* d, UINT what) {
    std::string before = text_of_edit(d);
    bool ro = (style_of(h) & ES_READONLY) != 0;
    {
        REPLAY r;
        if (d->line) {
            switch (what) {
            case WM_COPY:
                d->line->copy();
                break;
            case WM_CUT:
                if (ro)
                    d->line->copy();
                else
                    d->line->cut();
                break;
            // Pasting is done after this block through insert_text, because the widget's own paste
            // would not apply the limit, the case styles and EN_MAXTEXT.
            case WM_PASTE:
                break;
            case WM_CLEAR:
                // Without a selection del() would remove the character after the caret, so the
                // test is needed here. removeSelectedText, used for the multi-line widget, does
                // nothing in that case.
                if (!ro && d->line->hasSelectedText()) d->line->del();
                break;
            case WM_UNDO:
                if (!ro) d->line->undo();
                break;
            default:
                break;
            }
        } else if (d->multi) {
            switch (what) {
            case WM_COPY:
                d->multi->copy();
                break;
            case WM_CUT:
                if (ro)
                    d->multi->copy();
                else
                    d->multi->cut();
                break;
            case WM_PASTE:
                break;
            case WM_CLEAR:
                if (!ro) d->multi->textCursor().removeSelectedText();
                break;
            case WM_UNDO:
                if (!ro) d->multi->undo();
                break;
            default:
                break;
            }
        }
    }
    if (what == WM_PASTE && !ro) {
        // The clipboard belongs to the Qt application, so without a display there is nothing to
        // paste from.
        QClipboard* cb = have_gui() ? QApplication::clipboard() : nullptr;
        if (cb) insert_text(h, d, to_ansi(cb->text()), false);
        // insert_text has already compared and notified; going on to notify_change would report
        // the same change twice.
        return;
    }
    notify_change(h, d, before);
}

// ---- Keys and clicks handed to the widget ----
int qt_key_of(int vk) {
    // 0 means the key is not for the widget, and key_down drops it. Letters must not be added:
    // they come as WM_CHAR through typed(), and would change the text here without any
    // notification.
    switch (vk) {
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_UP:
        return Qt::Key_Up;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_END:
        return Qt::Key_End;
    case VK_PRIOR:
        return Qt::Key_PageUp;
    case VK_NEXT:
        return Qt::Key_PageDown;
    case VK_DELETE:
        return Qt::Key_Delete;
    default:
        return 0;
    }
}

Qt::KeyboardModifiers modifiers() {
    // GetKeyState is negative while a key is down. The events are built by hand, so the modifiers
    // have to be put in from the window's own key state.
    Qt::KeyboardModifiers m;
    if (GetKeyState(VK_SHIFT) < 0) m |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) < 0) m |= Qt::ControlModifier;
    return m;
}

QWidget* widget_of(EDITDATA* d) {
    if (d->line) return d->line;
    if (d->multi) return d->multi;
    return nullptr;
}

void key_down(HWND h, EDITDATA* d, int vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    // These combinations come before the key table because Delete is also in it; tested later,
    // Shift+Delete would delete without copying. Insert is not in the table, so pressed alone it
    // ends at the test of key.
    if (vk == VK_DELETE && shift) return clipboard_action(h, d, WM_CUT);
    if (vk == VK_INSERT && ctrl) return clipboard_action(h, d, WM_COPY);
    if (vk == VK_INSERT && shift) return clipboard_action(h, d, WM_PASTE);
    int key = qt_key_of(vk);
    QWidget* w = widget_of(d);
    if (!key || !w) return;
    // Deleting changes the text and goes through delete_selection_or for its notifications. The
    // keys left after this move the caret or extend the selection, so they need none.
    if (vk == VK_DELETE) return delete_selection_or(h, d, false);
    REPLAY r;
    QKeyEvent e(QEvent::KeyPress, key, modifiers());
    QCoreApplication::sendEvent(w, &e);
}

// Ctrl with a letter arrives as the letter's place in the alphabet: 3 is Ctrl+C, 0x16 (22) Ctrl+V,
// 0x18 (24) Ctrl+X and 0x1A (26) Ctrl+Z. 8 is Backspace.
void typed(HWND h, EDITDATA* d, unsigned ch) {
    switch (ch) {
    case 8:
        return delete_selection_or(h, d, true);
    case 3:
        return clipboard_action(h, d, WM_COPY);
    case 0x16:
        return clipboard_action(h, d, WM_PASTE);
    case 0x18:
        return clipboard_action(h, d, WM_CUT);
    case 0x1A:
        return clipboard_action(h, d, WM_UNDO);
    case '\r':
        // insert_text turns this into CR LF, so Enter uses up two of the limit. A single-line edit
        // ignores both Enter and Tab here.
        if (multiline(h)) insert_text(h, d, "\n", true);
        return;
    case '\t':
        if (multiline(h)) insert_text(h, d, "\t", true);
        return;
    default:
        break;
    }
    if (ch < 32 || ch == 127) return;
    // The digit test is for typed characters; pasted text does not pass through here.
    if ((style_of(h) & ES_NUMBER) && (ch < '0' || ch > '9')) {
        MessageBeep(0);
        return;
    }
    insert_text(h, d, std::string(1, char(ch)), true);
}

void mouse(EDITDATA* d, UINT msg, WPARAM wp, LPARAM lp) {
    QWidget* w = widget_of(d);
    if (!w) return;
    QPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    // While a button is held, events go on to the widget that took the press, even when the
    // pointer has left it. Otherwise the child under the point is chosen, such as the viewport or
    // a scroll bar, or the edit itself if there is none.
    QWidget* target = d->pressed;
    if (!target) {
        target = w->childAt(p);
        if (!target) target = w;
    }
    QPoint local = target->mapFrom(w, p);
    QPoint global = w->mapToGlobal(p);
    Qt::MouseButtons held;
    if (wp & MK_LBUTTON) held |= Qt::LeftButton;
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    switch (msg) {
    case WM_LBUTTONDOWN:
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
        held |= Qt::LeftButton;
        d->pressed = target;
        break;
    case WM_LBUTTONDBLCLK:
        type = QEvent::MouseButtonDblClick;
        button = Qt::LeftButton;
        held |= Qt::LeftButton;
        d->pressed = target;
        break;
    case WM_LBUTTONUP:
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        // A Qt release event lists the buttons still down afterwards, so the released one must be
        // gone.
        held &= ~Qt::LeftButton;
        // target already holds the widget, so it still gets the release below.
        d->pressed = nullptr;
        break;
    default:
        break;
    }
    REPLAY r;
    QMouseEvent e(type, QPointF(local), QPointF(global), button, held, modifiers());
    QCoreApplication::sendEvent(target, &e);
}

void wheel(EDITDATA* d, WPARAM wp, LPARAM lp) {
    QWidget* w = widget_of(d);
    if (!d->multi || !w) return;
    // Wheel messages carry screen coordinates, unlike the button messages, so the point is mapped
    // from global to the viewport.
    QPoint global(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    QWidget* vp = d->multi->viewport();
    REPLAY r;
    QWheelEvent e(QPointF(vp->mapFromGlobal(global)), QPointF(global), QPoint(),
                  QPoint(0, GET_WHEEL_DELTA_WPARAM(wp)), Qt::NoButton, modifiers(), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(vp, &e);
}

// The colours asked of the parent, applied to the widget.
void apply_colours(HWND h, EDITDATA* d) {
    QWidget* w = widget_of(d);
    if (!w) return;
    HDC hdc = GetDC(h);
    // A read-only or disabled edit asks for its colours with WM_CTLCOLORSTATIC, as Windows does.
    bool grey = (style_of(h) & ES_READONLY) || !enabled(h);
    HBRUSH b = ctl_colour(h, hdc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    LOGBRUSH lb{};
    GetObject(b, sizeof lb, &lb);
    // The parent sets the text colour on this device context while answering, so it must be read
    // before ReleaseDC.
    QColor base = gdiimpl::qcolor(lb.lbColor), text = gdiimpl::qcolor(GetTextColor(hdc));
    ReleaseDC(h, hdc);
    // WM_PAINT comes here each time. Stopping on unchanged colours avoids a setPalette, and the
    // repaint it causes, at every paint.
    if (base == d->base && text == d->text) return;
    d->base = base;
    d->text = text;
    QPalette pal = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, base);
        pal.setColor(g, QPalette::Window, base);
        pal.setColor(g, QPalette::Text,
                     g == QPalette::Disabled ? gdiimpl::qcolor(GetSysColor(COLOR_GRAYTEXT)) : text);
        pal.setColor(g, QPalette::Highlight, gdiimpl::qcolor(GetSysColor(COLOR_HIGHLIGHT)));
        pal.setColor(g, QPalette::HighlightedText, gdiimpl::qcolor(GetSysColor(COLOR_HIGHLIGHTTEXT)));
    }
    w->setPalette(pal);
    if (d->multi) d->multi->viewport()->setPalette(pal);
}

// Runs at creation and again after each style change, so it must be repeatable. It reads the
// window's current style; callers therefore change the style first.
void apply_style(HWND h, EDITDATA* d) {
    DWORD s = style_of(h);
    if (d->line) {
        d->line->setReadOnly(s & ES_READONLY);
        Qt::Alignment a = (s & ES_RIGHT)    ? Qt::AlignRight
                          : (s & ES_CENTER) ? Qt::AlignHCenter
                                            : Qt::AlignLeft;
        d->line->setAlignment(a | Qt::AlignVCenter);
        // A character chosen with EM_SETPASSWORDCHAR is kept; the default fills in when there is
        // none.
        if ((s & ES_PASSWORD) && !d->password) d->password = '*';
        d->line->setEchoMode(d->password ? QLineEdit::Password : QLineEdit::Normal);
        // The style sheet takes the character as a number, 42 for '*'. The unsigned cast keeps
        // bytes above 127 from turning negative.
        if (d->password)
            d->line->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1 }")
                                       .arg(int(static_cast<unsigned char>(d->password))));
    } else if (d->multi) {
        d->multi->setReadOnly(s & ES_READONLY);
        d->multi->setVerticalScrollBarPolicy((s & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
        d->multi->setHorizontalScrollBarPolicy((s & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAlwaysOff);
        // Lines wrap when the edit has neither ES_AUTOHSCROLL nor a horizontal scroll bar.
        bool wrap = !(s & (ES_AUTOHSCROLL | WS_HSCROLL));
        d->multi->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }
}

// The menu ids are the message numbers themselves, so the chosen command is sent to the window and
// a subclass sees it like any other message.
void context_menu(HWND h, EDITDATA* d, LPARAM lp) {
    int s, e;
    get_selection(d, s, e);
    bool ro = (style_of(h) & ES_READONLY) != 0;
    bool sel = s != e;
    bool canUndo = SendMessage(h, EM_CANUNDO, 0, 0) != 0;
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING | (canUndo && !ro ? 0 : MF_GRAYED), WM_UNDO, "&Undo");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING | (sel && !ro ? 0 : MF_GRAYED), WM_CUT, "Cu&t");
    AppendMenu(m, MF_STRING | (sel ? 0 : MF_GRAYED), WM_COPY, "&Copy");
    AppendMenu(m, MF_STRING | (ro ? MF_GRAYED : 0), WM_PASTE, "&Paste");
    AppendMenu(m, MF_STRING | (sel && !ro ? 0 : MF_GRAYED), WM_CLEAR, "&Delete");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, EM_SETSEL, "Select &All");
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // -1 means the menu was asked for from the keyboard and there is no point; it then opens at
    // the top left of the client area.
    if (lp == -1) {
        p = POINT{0, 0};
        ClientToScreen(h, &p);
    }
    UINT cmd = UINT(TrackPopupMenu(m, TPM_RETURNCMD | TPM_NONOTIFY, p.x, p.y, 0, h, nullptr));
    DestroyMenu(m);
    // Select All needs the range 0 to -1 as parameters, unlike the other commands. A dismissed
    // menu gives 0 and sends nothing.
    if (cmd == EM_SETSEL)
        SendMessage(h, EM_SETSEL, 0, -1);
    else if (cmd)
        SendMessage(h, cmd, 0, 0);
}

// The text comes without its line break, and a line that does not exist gives an empty string.
std::string line_text(EDITDATA* d, int line) {
    if (!d->multi) return line == 0 ? text_of_edit(d) : std::string();
    QTextBlock b = d->multi->document()->findBlockByNumber(line);
    return b.isValid() ? to_ansi(b.text()) : std::string();
}

int line_of_char(EDITDATA* d, int winIndex) {
    if (!d->multi) return 0;
    QTextCursor c(d->multi->document());
    c.setPosition(std::clamp(qt_pos(d, winIndex), 0, d->multi->document()->characterCount() - 1));
    return c.blockNumber();
}

int line_start(EDITDATA* d, int line) {
    if (!d->multi) return line == 0 ? 0 : -1;
    QTextBlock b = d->multi->document()->findBlockByNumber(line);
    return b.isValid() ? win_pos(d, b.position()) : -1;
}

} // namespace

namespace ctlimpl {

// Nothing held in plain is carried over, so the widget has to exist before WM_CREATE sets the
// text. The kind of widget is settled here once, from the style at this moment.
QWidget* edit_widget(HWND hwnd, QWidget* parent) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !w->isChild()) return nullptr;
    auto* host = new EDITHOST(hwnd, parent);
    EDITDATA* d = data<EDITDATA>(hwnd);
    d->host = host;
    QWidget* inner;
    if (w->style & ES_MULTILINE) {
        auto* t = new QPlainTextEdit(host);
        t->setFrameShape(QFrame::NoFrame);
        t->setTabChangesFocus(false);
        t->document()->setDocumentMargin(1);
        d->multi = t;
        inner = t;
    } else {
        auto* l = new QLineEdit(host);
        l->setFrame(false);
        // The margin of one pixel, like the document margin above, is counted again in EM_GETRECT
        // and EM_POSFROMCHAR; change them together.
        l->setTextMargins(1, 0, 1, 0);
        d->line = l;
        inner = l;
    }
    inner->setAttribute(Qt::WA_MacShowFocusRect, false);
    host->inner = inner;
    host->setFocusProxy(inner);
    route_input(inner, hwnd);
    return host;
}

LRESULT edit_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    EDITDATA* d = edit_of(h);
    if (!d) return 0;
    switch (msg) {
    case WM_CREATE: {
        apply_style(h, d);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        // The name can be a resource number instead of a pointer, and must not be read as a string
        // then. Setting the text directly sends the parent no EN_CHANGE during creation.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) set_text_of_edit(d, cs->lpszName);
        if (d->host) d->host->place();
        return 0;
    }
    case WM_SIZE:
    case WM_STYLECHANGED:
        if (msg == WM_STYLECHANGED) apply_style(h, d);
        if (d->host) d->host->place();
        return DefWindowProc(h, msg, wp, lp);
    case WM_SETTEXT: {
        set_text_of_edit(d, lp ? reinterpret_cast<const char*>(lp) : "");
        d->modified = false;
        // A multi-line edit does not report text that the program set.
        if (!multiline(h)) {
            notify_parent(h, EN_UPDATE);
            notify_parent(h, EN_CHANGE);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char*>(lp);
        if (!buf || wp == 0) return 0;
        std::string t = text_of_edit(d);
        // The count includes the terminator: with wp 4, "hello" gives "hel" and a zero, and 3 is
        // returned. The test above keeps wp - 1 from wrapping around.
        size_t n = std::min(t.size(), size_t(wp) - 1);
        std::memcpy(buf, t.data(), n);
        buf[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(text_of_edit(d).size());
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (HWND combo = combo_parent(h); combo && combo_dropped(combo)) code |= DLGC_WANTALLKEYS;
        if (multiline(h)) {
            code |= DLGC_WANTALLKEYS;
            // A dialog passes the message it is about to handle. A multi-line edit leaves Escape,
            // Tab and, without ES_WANTRETURN, Enter to the dialog; without a message it claims all
            // keys.
            auto* m = reinterpret_cast<const MSG*>(lp);
            if (m && m->message == WM_KEYDOWN) {
                int vk = int(m->wParam);
                if ((vk == VK_RETURN && !(style_of(h) & ES_WANTRETURN)) || vk == VK_ESCAPE || vk == VK_TAB)
                    code &= ~DLGC_WANTALLKEYS;
            }
        }
        return code;
    }
    case WM_SETFONT:
        DefWindowProc(h, msg, wp, lp);
        if (QWidget* w = widget_of(d)) w->setFont(qfont_of(reinterpret_cast<HFONT>(wp)));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The Qt widget draws the text. This pair marks the update region as painted, so that
        // WM_PAINT does not keep coming.
        if (BeginPaint(h, &ps)) EndPaint(h, &ps);
        apply_colours(h, d);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
        // The paint that follows calls apply_colours, which picks the colours for the new state.
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        if (QWidget* w = widget_of(d)) {
            REPLAY r;
            w->setFocus(Qt::OtherFocusReason);
        }
        notify_parent(h, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (QWidget* w = widget_of(d)) {
            REPLAY r;
            w->clearFocus();
        }
        notify_parent(h, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The combo box is asked first, so that it can use keys meant for its list before they
        // move the caret.
        if (HWND combo = combo_parent(h); combo && combo_takes_key(combo, msg, int(wp))) return 0;
        if (msg == WM_SYSKEYDOWN) return DefWindowProc(h, msg, wp, lp);
        key_down(h, d, int(wp));
        return 0;
    case WM_CHAR:
        typed(h, d, unsigned(wp & 0xFF));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != h) SetFocus(h);
        // With the capture, moves and the release keep coming when the pointer leaves the window,
        // so a selection can be dragged past its edge.
        SetCapture(h);
        mouse(d, msg, wp, lp);
        return 0;
    case WM_MOUSEMOVE:
        if (d->pressed) mouse(d, msg, wp, lp);
        return 0;
    case WM_LBUTTONUP:
        // The release comes first and clears pressed, so the WM_CAPTURECHANGED caused by
        // ReleaseCapture finds nothing left to end.
        if (d->pressed) mouse(d, msg, wp, lp);
        if (GetCapture() == h) ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        // When the capture is lost in mid-drag, a made-up release keeps the Qt widget from
        // believing the button is still down.
        if (d->pressed && reinterpret_cast<HWND>(lp) != h) mouse(d, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
        return 0;
    case WM_MOUSEWHEEL:
        if (d->multi) {
            wheel(d, wp, lp);
            return 0;
        }
        return DefWindowProc(h, msg, wp, lp);
    case WM_CONTEXTMENU:
        context_menu(h, d, lp);
        return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        clipboard_action(h, d, msg);
        return msg == WM_UNDO ? TRUE : 0;
    case EM_UNDO:
        clipboard_action(h, d, WM_UNDO);
        return TRUE;
    case EM_CANUNDO:
        if (d->line) return d->line->isUndoAvailable();
        if (d->multi) return d->multi->document()->isUndoAvailable();
        return FALSE;
    case EM_EMPTYUNDOBUFFER:
        if (d->multi) {
            d->multi->document()->clearUndoRedoStacks();
        } else if (d->line) {
            REPLAY r;
            int s, e;
            get_selection(d, s, e);
            // QLineEdit offers no call to clear its undo history, but setText does so. It also
            // moves the caret and drops the selection, so both are saved before and put back
            // after.
            d->line->setText(d->line->text());
            set_selection(d, s, e);
        }
        return 0;
    case EM_GETSEL: {
        int s, e;
        get_selection(d, s, e);
        if (wp) *reinterpret_cast<DWORD*>(wp) = DWORD(s);
        if (lp) *reinterpret_cast<DWORD*>(lp) = DWORD(e);
        // Each half of the result has 16 bits and stops at 65535; longer texts need the two
        // pointers.
        return LRESULT(MAKELONG(WORD(std::min(s, 0xFFFF)), WORD(std::min(e, 0xFFFF))));
    }
    case EM_SETSEL:
        set_selection(d, int(intptr_t(wp)), int(lp));
        return 0;
    case EM_REPLACESEL:
        insert_text(h, d, lp ? reinterpret_cast<const char*>(lp) : "", false);
        return 0;
    case EM_LIMITTEXT:
        // 0 asks for the largest limit. Larger values are capped so that they fit a positive int.
        d->limit = wp ? int(std::min<WPARAM>(wp, 0x7FFFFFFE)) : 0x7FFFFFFE;
        return 0;
    case EM_GETLIMITTEXT:
        return d->limit;
    case EM_GETMODIFY:
        return d->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        d->modified = wp != 0;
        return 0;
    case EM_SETREADONLY: {
        DWORD s = style_of(h);
        // The style changes first because apply_style reads it.
        SetWindowLong(h, GWL_STYLE, LONG(wp ? (s | ES_READONLY) : (s & ~ES_READONLY)));
        apply_style(h, d);
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        if (!multiline(h)) {
            d->password = char(wp & 0xFF);
            DWORD s = style_of(h);
            // With a character of 0 the style bit must be cleared before apply_style runs, or that
            // would put '*' back.
            SetWindowLong(h, GWL_STYLE, LONG(d->password ? (s | ES_PASSWORD) : (s & ~ES_PASSWORD)));
            apply_style(h, d);
        }
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(d->password);
    case EM_GETLINECOUNT:
        return line_count(d);
    case EM_LINEINDEX: {
        int line = int(intptr_t(wp));
        // A negative line means the one that holds the end of the selection, or the caret.
        if (line < 0) {
            int s, e;
            get_selection(d, s, e);
            line = line_of_char(d, e);
        }
        return line_start(d, line);
    }
    // wp is a character position, not a line number; a negative one means the line where the
    // selection starts. The break is not counted.
    case EM_LINELENGTH: {
        int idx = int(intptr_t(wp));
        if (idx < 0) {
            int s, e;
            get_selection(d, s, e);
            idx = s;
        }
        return LRESULT(line_text(d, line_of_char(d, idx)).size());
    }
    case EM_LINEFROMCHAR: {
        int idx = int(intptr_t(wp));
        if (idx < 0) {
            int s, e;
            get_selection(d, s, e);
            idx = s;
        }
        return line_of_char(d, idx);
    }
    case EM_GETLINE: {
        auto* buf = reinterpret_cast<char*>(lp);
        if (!buf) return 0;
        WORD max;
        // The first WORD of the buffer holds its size, and must be read before the text overwrites
        // it. No terminator is written.
        std::memcpy(&max, buf, sizeof max);
        std::string t = line_text(d, int(wp));
        size_t n = std::min(t.size(), size_t(max));
        std::memcpy(buf, t.data(), n);
        return LRESULT(n);
    }
    case EM_GETFIRSTVISIBLELINE:
        if (d->multi) return d->multi->verticalScrollBar()->value();
        return 0;
    case EM_LINESCROLL:
        if (d->multi) {
            // QPlainTextEdit scrolls vertically by lines but horizontally by pixels, so the column
            // count is multiplied by the average character width.
            QScrollBar* v = d->multi->verticalScrollBar();
            v->setValue(v->value() + int(lp));
            QScrollBar* hs = d->multi->horizontalScrollBar();
            hs->setValue(hs->value() +
                         int(intptr_t(wp)) * std::max(1, d->multi->fontMetrics().averageCharWidth()));
            return TRUE;
        }
        return FALSE;
    case EM_SCROLLCARET:
        if (d->multi) d->multi->ensureCursorVisible();
        return TRUE;
    case EM_GETRECT:
        if (lp) {
            RECT r = client_rect(h);
            InflateRect(&r, -1, 0);
            *reinterpret_cast<RECT*>(lp) = r;
        }
        return 0;
    case EM_POSFROMCHAR: {
        int idx = int(wp);
        QRect r;
        if (d->multi) {
            QTextCursor c(d->multi->document());
            c.setPosition(std::clamp(qt_pos(d, idx), 0, d->multi->document()->characterCount() - 1));
            r = d->multi->cursorRect(c);
            // cursorRect is relative to the viewport, while the caller expects client coordinates.
            r.translate(d->multi->viewport()->pos());
        } else if (d->line) {
            // displayText holds the password characters when they are shown, so the width matches
            // what is on the screen. The 1 is the text margin.
            int x = d->line->fontMetrics().horizontalAdvance(d->line->displayText().left(idx)) + 1;
            r = QRect(x, 0, 1, d->line->height());
        }
        return LRESULT(MAKELONG(WORD(r.left()), WORD(r.top())));
    }
    case EM_CHARFROMPOS: {
        QPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        if (d->multi) {
            QTextCursor c = d->multi->cursorForPosition(d->multi->viewport()->mapFrom(d->multi, p));
            // The low word is the character position in the window's form, the high word its line;
            // both keep 16 bits.
            return LRESULT(MAKELONG(WORD(win_pos(d, c.position())), WORD(c.blockNumber())));
        }
        if (d->line) return LRESULT(MAKELONG(WORD(d->line->cursorPositionAt(p)), 0));
        return 0;
    }
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace ctlimpl
