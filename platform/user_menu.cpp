// Menus: menu objects behind HMENU handles, the classic menu template, the menu bar and popups shown
// with Qt's QMenuBar and QMenu (built from the menu objects each time a popup opens, after
// WM_INITMENUPOPUP, so the program's enabling and check marks show), owner-drawn items painted by the
// owner's WM_DRAWITEM, the system menu, and TrackPopupMenu.
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <cstring>
#include <map>

#include "platform/gdiobj.h"
#include "platform/platform_test.h"
#include "platform/userstate.h"

using namespace winimpl;

namespace {

// One entry of a menu. `type` holds MFT_ bits and `state` holds MF_ bits, so later code tests them
// separately. `sub` is a handle rather than a pointer and is looked up again at each use.
// DestroyMenu, DeleteMenu and ModifyMenu destroy the submenu along with the entry, while
// RemoveMenu leaves it alive.
struct MENUITEM {
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    HMENU sub = nullptr;
    std::string text;
    // The program's own value, handed back in WM_MEASUREITEM and WM_DRAWITEM. For an item made
    // with MF_OWNERDRAW it is the text argument itself, kept as a number and not read as a string.
    ULONG_PTR data = 0;
    HBITMAP checked = nullptr, unchecked = nullptr, item = nullptr;
};

struct MENUOBJ {
    bool popup = false;
    std::vector<MENUITEM> items;
    UINT defaultItem = UINT(-1);
};

// The table that gives handles their meaning. A handle is a key and not an address, so one whose
// menu was destroyed simply fails the lookup instead of pointing at freed memory.
std::map<uintptr_t, std::shared_ptr<MENUOBJ>>& menus() {
    static std::map<uintptr_t, std::shared_ptr<MENUOBJ>> m;
    return m;
}
// Raised by 4 before each use, so the first handle is 0x4000004 and a destroyed menu's handle is
// not given out again by this counter.
uintptr_t next_menu = 0x4000000;

// Gives null for a null, unknown or destroyed handle. The pointer lasts only until DestroyMenu
// erases the entry, so look the handle up again after sending a message, as the receiver may
// destroy or change the menu.
MENUOBJ* menu_of(HMENU h) {
    auto it = menus().find(reinterpret_cast<uintptr_t>(h));
    return it == menus().end() ? nullptr : it->second.get();
}

HMENU new_menu(bool popup) {
    uintptr_t h = next_menu += 4;
    auto m = std::make_shared<MENUOBJ>();
    m->popup = popup;
    menus()[h] = m;
    return reinterpret_cast<HMENU>(h);
}

// The item a (position or command, flags) pair names; with MF_BYCOMMAND submenus are searched too.
struct FOUND {
    // `menu` and `handle` name the menu that directly holds the item, which may be a submenu of
    // the one searched. `pos` is an index into its vector, so the result goes stale as soon as
    // items are inserted or erased there.
    MENUOBJ* menu = nullptr;
    HMENU handle = nullptr;
    int pos = -1;
    MENUITEM* item() const { return menu && pos >= 0 ? &menu->items[size_t(pos)] : nullptr; }
};

// By position it looks at this menu alone. By command it goes depth first in item order and
// returns the first match, so a duplicate identifier further on is not reached. The depth limit
// ends the search if a menu contains itself.
FOUND find_item(HMENU h, UINT which, bool byPosition, int depth = 0) {
    MENUOBJ* m = menu_of(h);
    if (!m || depth > 32) return {};
    if (byPosition) {
        if (which >= m->items.size()) return {};
        return FOUND{m, h, int(which)};
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        MENUITEM& it = m->items[i];
        if (it.sub) {
            FOUND f = find_item(it.sub, which, false, depth + 1);
            if (f.menu) return f;
            // A popup's own identifier counts only after its contents had no match. Zero is
            // excluded because a popup set through MENUITEMINFO without MIIM_ID keeps identifier
            // 0, and would otherwise answer a search for command 0.
            if (it.id == which && which != 0) return FOUND{m, h, int(i)};
        } else if (it.id == which && !(it.type & MFT_SEPARATOR)) {
            return FOUND{m, h, int(i)};
        }
    }
    return {};
}

void bar_changed(HMENU h);

// Builds an item from AppendMenu-style arguments. The flags decide what `text` is: a string to
// copy, a bitmap handle or the owner's data value. The tests run in order, so MF_SEPARATOR wins
// and the text is then ignored.
MENUITEM item_from_flags(UINT flags, UINT_PTR id, LPCSTR text) {
    MENUITEM it;
    if (flags & MF_SEPARATOR) {
        it.type = MFT_SEPARATOR;
    } else if (flags & MF_OWNERDRAW) {
        it.type = MFT_OWNERDRAW;
        it.data = reinterpret_cast<ULONG_PTR>(text);
    } else if (flags & MF_BITMAP) {
        it.type = MFT_BITMAP;
        it.item = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
    } else {
        it.type = MFT_STRING;
        if (text) it.text = text;
    }
    // These MF_ flags share their bit values with the MFT_ types, so they can be merged into
    // `type` unchanged.
    it.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
    it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    if (flags & MF_POPUP) {
        // With MF_POPUP the identifier argument carries the submenu handle. Its low 32 bits are
        // also kept as `id`, which lets a search by command find the popup item by its handle
        // value.
        it.sub = reinterpret_cast<HMENU>(id);
        it.id = UINT(id);
    } else {
        it.id = UINT(id);
    }
    return it;
}

// Above zero between WM_ENTERMENULOOP and WM_EXITMENULOOP. Each popup that opens adds one, but the
// end of the loop resets it to zero in one step, so it is not a count of open popups.
int menu_loop_depth = 0;
// Above zero while TrackPopupMenuEx waits for a choice. The actions then post nothing themselves,
// which keeps a command from being delivered twice.
int tracking = 0;
HWND menu_loop_window = nullptr;
// Set by tests to choose a command in place of a user. While it is set, TrackPopupMenuEx opens no
// Qt popup.
std::function<UINT(HMENU)> menu_answer;

// ---- Qt side ----
constexpr const char* OWNERDRAW_TAG = "\x01od:";

// Names the item by menu handle and position, so the style must check both again before use: the
// menu may have shrunk or gone since the action was made.
struct OWNERDRAWREF {
    HWND owner;
    HMENU menu;
    int pos;
};

std::map<int, OWNERDRAWREF>& od_refs() {
    static std::map<int, OWNERDRAWREF> m;
    return m;
}
// Starts at 1 because QString::toInt gives 0 for text that is not a number, and key 0 must not
// match an entry.
int next_od = 1;

// Owner-drawn items are measured with WM_MEASUREITEM and painted with WM_DRAWITEM by their owner.
class MENUSTYLE : public QProxyStyle {
public:
    // Turns the option's text back into an item reference. A text of the tag followed by "7" loses
    // its first four characters and looks up key 7. False means the item is to be handled by the
    // base style.
    static bool ref_of(const QStyleOption* opt, OWNERDRAWREF& out) {
        auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
        if (!mi || !mi->text.startsWith(QLatin1String(OWNERDRAW_TAG))) return false;
        auto it = od_refs().find(mi->text.mid(4).toInt());
        if (it == od_refs().end()) return false;
        out = it->second;
        return true;
    }

    QSize sizeFromContents(ContentsType t, const QStyleOption* opt, const QSize& sz,
                           const QWidget* w) const override {
        OWNERDRAWREF r;
        if (t == CT_MenuItem && ref_of(opt, r)) {
            MENUOBJ* m = menu_of(r.menu);
            if (m && size_t(r.pos) < m->items.size()) {
                const MENUITEM& it = m->items[size_t(r.pos)];
                // The width starts at 0 and the height at the system menu height, and the owner
                // overwrites them while handling the message. Nothing is read from the item
                // afterwards, since the handler may have changed the menu.
                MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, UINT(GetSystemMetrics(SM_CYMENU)), it.data};
                send(r.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
                return QSize(int(mis.itemWidth), int(mis.itemHeight));
            }
        }
        return QProxyStyle::sizeFromContents(t, opt, sz, w);
    }

    void drawControl(ControlElement e, const QStyleOption* opt, QPainter* p,
                     const QWidget* w) const override {
        OWNERDRAWREF r;
        if (e == CE_MenuItem && ref_of(opt, r)) {
            MENUOBJ* m = menu_of(r.menu);
            // An empty rectangle would give a null QImage with nothing to draw on, so it is left
            // to the base style.
            if (m && size_t(r.pos) < m->items.size() && opt->rect.width() > 0 && opt->rect.height() > 0) {
                const MENUITEM& it = m->items[size_t(r.pos)];
                // The owner draws through an HDC, which QPainter cannot supply, so it gets an
                // image of the item's size. Its coordinates start at 0,0 and the result is copied
                // to the item's place in the popup.
                QImage img(opt->rect.size(), QImage::Format_RGB32);
                img.fill(gdiimpl::qcolor(GetSysColor(COLOR_MENU)));
                HDC hdc = gdiimpl::create_image_dc(&img);
                UINT st = 0;
                if (opt->state & State_Selected) st |= ODS_SELECTED;
                if (!(opt->state & State_Enabled)) st |= ODS_GRAYED | ODS_DISABLED;
                if (it.state & MF_CHECKED) st |= ODS_CHECKED;
                // For menus the window field of this structure carries the menu handle, as Win32
                // owners expect.
                DRAWITEMSTRUCT dis{ODT_MENU, 0,
                                   it.id,    ODA_DRAWENTIRE,
                                   st,       reinterpret_cast<HWND>(r.menu),
                                   hdc,      RECT{0, 0, img.width(), img.height()},
                                   it.data};
                send(r.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
                // The device context is released before the image is painted, so nothing is still
                // drawing on the image when it is read.
                DeleteDC(hdc);
                p->drawImage(opt->rect.topLeft(), img);
                return;
            }
        }
        QProxyStyle::drawControl(e, opt, p, w);
    }
};

// One style serves the bars and the popups. QWidget::setStyle does not take ownership, so the
// application object is made its parent and deletes it.
MENUSTYLE* menu_style() {
    static MENUSTYLE* s = nullptr;
    if (!s) {
        s = new MENUSTYLE;
        s->setParent(qApp);
    }
    return s;
}

QString action_text(const MENUITEM& it) {
    return from_ansi(it.text.c_str());
}

void fill_qmenu(QMenu* qm, HMENU h, HWND owner, bool sys);

// Can be called more than once for the same loop: TrackPopupMenuEx calls it directly and the hide
// timer calls it too, and whichever comes second finds depth 0 and sends nothing. The state is
// cleared before the messages go out, so a handler that opens another menu starts a new loop.
void end_menu_loop(HWND owner) {
    if (menu_loop_depth <= 0) return;
    menu_loop_depth = 0;
    menu_loop_window = nullptr;
    if (IsWindow(owner)) {
        send(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        send(owner, WM_EXITMENULOOP, FALSE, 0);
    }
}

// Only the first popup of a loop announces it. Submenus and neighbouring bar popups that open
// during the loop just raise the depth, so the owner gets a single WM_ENTERMENULOOP and
// WM_INITMENU.
void begin_menu_loop(HWND owner, HMENU top, bool popupOnly) {
    if (menu_loop_depth++ > 0) return;
    menu_loop_window = owner;
    send(owner, WM_ENTERMENULOOP, popupOnly ? TRUE : FALSE, 0);
    // The owner may have destroyed its window while handling the message before.
    if (IsWindow(owner)) send(owner, WM_INITMENU, reinterpret_cast<WPARAM>(top), 0);
}

// Returns a popup that is still empty; its items are made when it is about to show. `index` is its
// position in `parentMenu`, reported in WM_INITMENUPOPUP, and a null `parentMenu` marks a popup
// opened on its own. The handlers capture handles rather than object pointers, because the menu
// can be destroyed while the popup exists.
QMenu* make_qmenu(HMENU h, HWND owner, HMENU parentMenu, int index, bool sys, QWidget* parentWidget) {
    auto* qm = new QMenu(parentWidget);
    qm->setStyle(menu_style());
    QObject::connect(qm, &QMenu::aboutToShow, [qm, h, owner, parentMenu, index, sys] {
        if (!IsWindow(owner) || !menu_of(h)) return;
        begin_menu_loop(owner, parentMenu ? parentMenu : h, parentMenu == nullptr);
        // Must come before the fill: the owner enables, checks or adds items while handling this
        // message, and the popup is then built from the changed menu.
        send(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(h), MAKELPARAM(WORD(index), sys ? 1 : 0));
        fill_qmenu(qm, h, owner, sys);
    });
    QObject::connect(qm, &QMenu::aboutToHide, [owner] {
        // aboutToHide comes before the popup is gone, and moving along the bar closes one popup
        // before the next opens. Waiting for the next turn of the event loop lets the next one
        // appear, so the menu loop ends only when none is left.
        QTimer::singleShot(0, [owner] {
            if (!QApplication::activePopupWidget()) end_menu_loop(owner);
        });
    });
    QObject::connect(qm, &QMenu::hovered, [h, owner](QAction* a) {
        if (!IsWindow(owner)) return;
        int pos = a->property("pos").toInt();
        MENUOBJ* m = menu_of(h);
        if (!m || size_t(pos) >= m->items.size()) return;
        const MENUITEM& it = m->items[size_t(pos)];
        UINT flags = MF_HILITE | (it.sub ? MF_POPUP : 0) |
                     (it.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
                     ((it.type & MFT_OWNERDRAW) ? MF_OWNERDRAW : 0);
        // The low word is the position for an item with a submenu and the identifier for a
        // command, as WM_MENUSELECT defines it.
        send(owner, WM_MENUSELECT, MAKEWPARAM(WORD(it.sub ? UINT(pos) : it.id), WORD(flags)),
             reinterpret_cast<LPARAM>(h));
    });
    return qm;
}

// Replaces the popup's actions with the menu's current items. A submenu gets an empty QMenu from
// make_qmenu and is filled by this same function when it opens, so one call builds a single level.
void fill_qmenu(QMenu* qm, HMENU h, HWND owner, bool sys) {
    qm->clear();
    MENUOBJ* m = menu_of(h);
    if (!m) return;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MENUITEM& it = m->items[i];
        if (it.type & MFT_SEPARATOR) {
            qm->addSeparator();
            continue;
        }
        QAction* a;
        if (it.sub) {
            QMenu* sub = make_qmenu(it.sub, owner, h, int(i), sys, qm);
            sub->setTitle(action_text(it));
            a = qm->addMenu(sub);
        } else if (it.type & MFT_OWNERDRAW) {
            int ref = next_od++;
            od_refs()[ref] = OWNERDRAWREF{owner, h, int(i)};
            a = qm->addAction(QLatin1String(OWNERDRAW_TAG) + QString::number(ref));
        } else {
            a = qm->addAction(action_text(it));
        }
        // The index in the menu object, with separators counted, so the hover handler can use it
        // directly on `items`.
        a->setProperty("pos", int(i));
        a->setProperty("id", it.id);
        a->setEnabled(!(it.state & (MF_GRAYED | MF_DISABLED)));
        if (it.state & MF_CHECKED) {
            // QAction ignores setChecked unless it is checkable, so the order matters. Unchecked
            // items stay uncheckable.
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (it.state & MF_DEFAULT) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
        if (!it.sub) {
            // Copied, because the item may have moved or gone by the time the action is triggered.
            UINT id = it.id;
            QObject::connect(a, &QAction::triggered, [owner, id, sys] {
                if (!tracking && IsWindow(owner)) PostMessage(owner, sys ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
            });
        }
    }
}

// What the bar shows of its menu: rebuilt only when this changes.
std::string bar_signature(HMENU h) {
    std::string sig;
    MENUOBJ* m = menu_of(h);
    if (!m) return sig;
    for (const MENUITEM& it : m->items) {
        sig += it.text;
        sig += '\x01' + std::to_string(it.type) + ',' + std::to_string(it.state) + ',' +
               std::to_string(it.id) + ',' + std::to_string(reinterpret_cast<uintptr_t>(it.sub)) + '\x02';
    }
    return sig;
}

// Looking at direct children is enough: the bar's popups are created with the bar as parent, and a
// popup stays visible while one of its submenus is open.
bool bar_popup_open(QMenuBar* bar) {
    for (QMenu* m : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (m->isVisible()) return true;
    return false;
}

// Brings the QMenuBar into line with the window's menu: removes it when the menu is gone, creates
// it when first needed, and refills it when the signature differs. Calling it without a change
// costs just the comparison.
void rebuild_bar(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !w->widget || !w->host) return;
    if (!w->menu || !menu_of(w->menu)) {
        if (w->menuBar) winimpl::dispose(w->menuBar);
        w->menuBar = nullptr;
        return;
    }
    if (!w->menuBar) {
        w->menuBar = new QMenuBar(w->widget);
        w->menuBar->setNativeMenuBar(false);
        w->menuBar->setStyle(menu_style());
    }
    QMenuBar* bar = w->menuBar;
    std::string sig = bar_signature(w->menu);
    if (bar->property("signature").toString().toStdString() == sig && !bar->actions().isEmpty()) return;
    bar->setProperty("signature", QString::fromStdString(sig));
    bar->clear();
    // Clearing the bar removes its actions but not the popups, which are its children and would
    // pile up with each rebuild.
    for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        winimpl::dispose(old);
    MENUOBJ* m = menu_of(w->menu);
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MENUITEM& it = m->items[i];
        // A separator gets no action here, but the index still counts it: for File, separator,
        // Help the actions carry positions 0 and 2. Code that goes from item to action must
        // therefore compare "pos" and not the action's place in the bar.
        if (it.type & MFT_SEPARATOR) continue;
        QAction* a;
        if (it.sub) {
            QMenu* sub = make_qmenu(it.sub, hwnd, w->menu, int(i), false, bar);
            sub->setTitle(action_text(it));
            a = bar->addMenu(sub);
        } else {
            a = bar->addAction(action_text(it));
            UINT id = it.id;
            QObject::connect(a, &QAction::triggered, [hwnd, id] {
                if (IsWindow(hwnd)) PostMessage(hwnd, WM_COMMAND, id, 0);
            });
        }
        a->setProperty("pos", int(i));
        a->setEnabled(!(it.state & (MF_GRAYED | MF_DISABLED)));
    }
    sync_widget_geometry(*w);
    if (w->style & WS_VISIBLE) bar->show();
}

// True while a rebuild is queued. A program that enables twenty items in a row then causes one
// rebuild instead of twenty.
bool rebuild_pending = false;
// Queues a rebuild for the window whose bar menu is `h`. A change made through a submenu's own
// handle matches no window, and needs no rebuild because the submenu is read again when it opens.
void bar_changed(HMENU h) {
    for (HWND hw : top_level_windows()) {
        WINOBJ* w = window_raw(hw);
        if (w && w->menu == h && w->menuBar && !rebuild_pending && qApp) {
            rebuild_pending = true;
            std::function<void()> later;
            later = [] {
                // Cleared before the work, so a change that arrives during the rebuild can queue
                // another.
                rebuild_pending = false;
                for (HWND x : top_level_windows())
                    if (WINOBJ* ww = window_raw(x); ww && ww->menuBar) {
                        // rebuild_bar disposes of the bar's popups, which would remove one the
                        // user is looking at.
                        if (bar_popup_open(ww->menuBar)) { // not under an open popup: try again later
                            rebuild_pending = true;
                            QTimer::singleShot(50, [] {
                                rebuild_pending = false;
                                for (HWND y : top_level_windows())
                                    if (WINOBJ* wy = window_raw(y);
                                        wy && wy->menuBar && !bar_popup_open(wy->menuBar))
                                        rebuild_bar(y);
                            });
                            continue;
                        }
                        rebuild_bar(x);
                    }
            };
            QTimer::singleShot(0, later);
        }
    }
}

// The items depend on the window styles at the moment of the call. GetSystemMenu keeps the result,
// so a later style change shows only after the menu has been reverted and built again.
void add_default_system_items(HMENU m, DWORD style, DWORD exStyle) {
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    if (style & WS_THICKFRAME) AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    if (style & WS_MINIMIZEBOX) AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    if (style & WS_MAXIMIZEBOX) AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    // The window system offers no help button: context help is a system-menu command here.
    if (exStyle & WS_EX_CONTEXTHELP) AppendMenu(m, MF_STRING, SC_CONTEXTHELP, "&What's This?");
}

// The menu template: items of an option word, an identifier (not for popups) and a UTF-16 text;
// a popup's items follow it up to the one with MF_END.
bool parse_template(HMENU menu, const BYTE* p, size_t size, size_t& pos, int depth) {
    if (depth > 32) return false;
    for (;;) {
        if (pos + 2 > size) return false;
        WORD flags = WORD(p[pos] | (p[pos + 1] << 8));
        pos += 2;
        WORD id = 0;
        if (!(flags & MF_POPUP)) {
            if (pos + 2 > size) return false;
            id = WORD(p[pos] | (p[pos + 1] << 8));
            pos += 2;
        }
        QString text;
        for (;;) {
            if (pos + 2 > size) return false;
            char16_t c = char16_t(p[pos] | (p[pos + 1] << 8));
            pos += 2;
            if (!c) break;
            text.append(QChar(c));
        }
        std::string t = to_ansi(text);
        // The bits passed on to the item. MF_END must stay out: it has the same value as
        // MF_HILITE, and item_from_flags would store the last item of each menu as highlighted.
        UINT keep = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP);
        if (flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            // The submenu is attached only once it has been read completely. Until then no menu
            // refers to it, so on failure it has to be destroyed here; afterwards it goes with its
            // parent.
            if (!parse_template(sub, p, size, pos, depth + 1)) {
                DestroyMenu(sub);
                return false;
            }
            AppendMenu(menu, MF_POPUP | MF_STRING | keep, reinterpret_cast<UINT_PTR>(sub), t.c_str());
        } else if (id == 0 && t.empty() && !(flags & ~MF_END)) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenu(menu, MF_STRING | keep | (flags & MF_OWNERDRAW), id, t.c_str());
        }
        // Tested after the item is added, because the flag sits on the last item itself. On a
        // popup it ends the level that holds the popup, whose own items have been read by then.
        if (flags & MF_END) return true;
    }
}

} // namespace

namespace winimpl {

// Zero for child windows and for a handle whose menu is gone. Otherwise it is the system metric,
// whatever the height of the Qt bar.
int menu_bar_height(const WINOBJ& w) {
    return !w.isChild() && w.menu && menu_of(w.menu) ? GetSystemMetrics(SM_CYMENU) : 0;
}

// Qt widgets may be touched on the GUI thread alone, so calls from other threads, or without a
// GUI, do nothing.
void menu_attach(WINOBJ& w) {
    if (!w.isChild() && have_gui() && is_ui_thread()) rebuild_bar(w.handle);
}

void menu_destroy_tree(HMENU menu) {
    DestroyMenu(menu);
}

// Finds the top-level item whose mnemonic is `c`, ignoring case, and activates it in the bar. It
// also returns true when the window has a menu but no QMenuBar yet.
bool menu_key(HWND top, char c) {
    WINOBJ* w = window_raw(top);
    if (!w || !w->menu) return false;
    MENUOBJ* m = menu_of(w->menu);
    if (!m) return false;
    char lc = char(std::tolower(static_cast<unsigned char>(c)));
    for (size_t i = 0; i < m->items.size(); ++i) {
        const std::string& t = m->items[i].text;
        for (size_t k = 0; k + 1 < t.size(); ++k) {
            // A doubled ampersand is a literal one and is skipped as a pair. In "Save && E&xit"
            // the first two are passed over and the mnemonic is x.
            if (t[k] == '&' && t[k + 1] == '&') {
                ++k;
                continue;
            }
            if (t[k] == '&' && std::tolower(static_cast<unsigned char>(t[k + 1])) == lc) {
                if (w->menuBar)
                    for (QAction* a : w->menuBar->actions())
                        if (a->property("pos").toInt() == int(i)) w->menuBar->setActiveAction(a);
                return true;
            }
        }
    }
    return false;
}

// TPM_RETURNCMD makes TrackPopupMenu hand the command back rather than post it, so it is posted
// once, here. The result tells whether the window has a system menu, not whether something was
// chosen.
bool system_menu_popup(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !(w->style & WS_SYSMENU)) return false;
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    UINT cmd = UINT(TrackPopupMenu(sys, TPM_RETURNCMD, w->rect.left, w->rect.top, 0, hwnd, nullptr));
    if (cmd) PostMessage(hwnd, WM_SYSCOMMAND, cmd, 0);
    return true;
}

// Closes popups from the innermost outwards, as each close makes the one below it active. It stops
// at a popup that is not a menu, such as a combo box list.
void end_menus() {
    if (have_gui())
        while (QWidget* p = QApplication::activePopupWidget()) {
            if (!qobject_cast<QMenu*>(p)) break;
            p->close();
        }
}

} // namespace winimpl

// ---- Menu objects ----
HMENU CreateMenu() {
    return new_menu(false);
}
HMENU CreatePopupMenu() {
    return new_menu(true);
}
BOOL IsMenu(HMENU menu) {
    return menu_of(menu) ? TRUE : FALSE;
}

BOOL DestroyMenu(HMENU menu) {
    auto it = menus().find(reinterpret_cast<uintptr_t>(menu));
    if (it == menus().end()) return FALSE;
    std::shared_ptr<MENUOBJ> m = it->second;
    // Erased before its submenus are visited, so a menu that contains itself ends the recursion at
    // the failed lookup. The shared pointer keeps the items alive for the loop.
    menus().erase(it);
    for (const MENUITEM& i : m->items)
        if (i.sub) DestroyMenu(i.sub);
    for (HWND h : top_level_windows())
        if (WINOBJ* w = window_raw(h)) {
            // Windows must not keep the dead handle. With `menu` cleared, rebuild_bar takes the
            // bar away.
            if (w->menu == menu) {
                w->menu = nullptr;
                rebuild_bar(h);
            }
            if (w->sysMenu == menu) w->sysMenu = nullptr;
        }
    return TRUE;
}

// Inserts before the item that `pos` names. By command that item may lie in a submenu, and the new
// one then goes there. With -1, a position past the end or an unknown command it is appended to
// `menu`. A popup whose handle is not a live menu is refused.
BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCSTR item) {
    MENUOBJ* m = menu_of(menu);
    if (!m) return FALSE;
    if ((flags & MF_POPUP) && !menu_of(reinterpret_cast<HMENU>(id))) return FALSE;
    MENUITEM it = item_from_flags(flags, id, item);
    size_t at = m->items.size();
    MENUOBJ* target = m;
    if (pos != UINT(-1)) {
        FOUND f = find_item(menu, pos, flags & MF_BYPOSITION);
        if (f.menu) {
            target = f.menu;
            at = size_t(f.pos);
        } else if (flags & MF_BYPOSITION) {
            at = m->items.size();
        }
    }
    target->items.insert(target->items.begin() + long(at), it);
    bar_changed(menu);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item) {
    return InsertMenu(menu, UINT(-1), flags | MF_BYPOSITION, id, item);
}

// Replaces the whole item: its state comes from the new flags, and just the check mark bitmaps
// carry over. The old submenu is destroyed unless the same handle is passed again.
BOOL ModifyMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCSTR item) {
    FOUND f = find_item(menu, pos, flags & MF_BYPOSITION);
    if (!f.menu) return FALSE;
    MENUITEM it = item_from_flags(flags, id, item);
    MENUITEM& old = *f.item();
    if (old.sub && old.sub != it.sub) DestroyMenu(old.sub);
    if (!(flags & MF_POPUP)) it.sub = nullptr;
    it.checked = old.checked;
    it.unchecked = old.unchecked;
    old = it;
    bar_changed(menu);
    return TRUE;
}

// Only detaches a submenu, which the caller then owns and must destroy or attach elsewhere.
// DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags) {
    FOUND f = find_item(menu, pos, flags & MF_BYPOSITION);
    if (!f.menu) return FALSE;
    f.menu->items.erase(f.menu->items.begin() + f.pos);
    bar_changed(menu);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags) {
    FOUND f = find_item(menu, pos, flags & MF_BYPOSITION);
    if (!f.menu) return FALSE;
    // Read before the erase, which moves later items into this place.
    HMENU sub = f.item()->sub;
    f.menu->items.erase(f.menu->items.begin() + f.pos);
    if (sub) DestroyMenu(sub);
    bar_changed(menu);
    return TRUE;
}

// Inserts a blank item first and lets SetMenuItemInfo fill it. The blank is addressed by position
// because it has no identifier yet that could be searched for.
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* mii) {
    MENUOBJ* m = menu_of(menu);
    if (!m || !mii) return FALSE;
    MENUITEM it;
    MENUOBJ* target = m;
    size_t at = m->items.size();
    if (FOUND f = find_item(menu, item, byPosition); f.menu) {
        target = f.menu;
        at = size_t(f.pos);
    }
    target->items.insert(target->items.begin() + long(at), it);
    HMENU owner = menu;
    // Fill it through SetMenuItemInfo by position in the menu that holds it.
    for (auto& [h, o] : menus())
        if (o.get() == target) owner = reinterpret_cast<HMENU>(h);
    return SetMenuItemInfo(owner, UINT(at), TRUE, mii);
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* mii) {
    FOUND f = find_item(menu, item, byPosition);
    if (!f.menu || !mii) return FALSE;
    const MENUITEM& it = *f.item();
    UINT mask = mii->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) mii->fType = it.type;
    if (mask & MIIM_STATE) mii->fState = it.state;
    if (mask & MIIM_ID) mii->wID = it.id;
    if (mask & MIIM_SUBMENU) mii->hSubMenu = it.sub;
    if (mask & MIIM_CHECKMARKS) {
        mii->hbmpChecked = it.checked;
        mii->hbmpUnchecked = it.unchecked;
    }
    if (mask & MIIM_DATA) mii->dwItemData = it.data;
    if (mask & MIIM_BITMAP) mii->hbmpItem = it.item;
    // MIIM_STRING asks for the text outright; the older MIIM_TYPE does so only for items that are
    // neither owner-drawn, bitmap nor separator.
    bool wantText = (mask & MIIM_STRING) ||
                    ((mask & MIIM_TYPE) && !(it.type & (MFT_OWNERDRAW | MFT_BITMAP | MFT_SEPARATOR)));
    if (wantText) {
        if (mii->dwTypeData && mii->cch > 0) {
            // One place is kept for the terminator. With "Open file" and `cch` 5, four characters
            // are copied, giving "Open", and `cch` comes back as 9, the full length. A null buffer
            // therefore serves to ask for the length.
            size_t n = std::min(it.text.size(), size_t(mii->cch) - 1);
            std::memcpy(mii->dwTypeData, it.text.data(), n);
            mii->dwTypeData[n] = 0;
        }
        mii->cch = UINT(it.text.size());
    }
    return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* mii) {
    FOUND f = find_item(menu, item, byPosition);
    if (!f.menu || !mii) return FALSE;
    MENUITEM& it = *f.item();
    UINT mask = mii->fMask;
    // MIIM_TYPE sets type and content together, with `dwTypeData` read as text or as owner data
    // depending on the type. MIIM_FTYPE and MIIM_STRING set them separately.
    if (mask & MIIM_TYPE) {
        it.type = mii->fType;
        if (!(mii->fType & (MFT_OWNERDRAW | MFT_BITMAP | MFT_SEPARATOR)))
            it.text = mii->dwTypeData ? mii->dwTypeData : "";
        if (mii->fType & MFT_OWNERDRAW) it.data = reinterpret_cast<ULONG_PTR>(mii->dwTypeData);
    }
    if (mask & MIIM_FTYPE) it.type = mii->fType;
    if (mask & MIIM_STRING) it.text = mii->dwTypeData ? mii->dwTypeData : "";
    if (mask & MIIM_STATE) it.state = mii->fState;
    if (mask & MIIM_ID) it.id = mii->wID;
    if (mask & MIIM_SUBMENU) {
        if (mii->hSubMenu && !menu_of(mii->hSubMenu)) return FALSE;
        // A previous submenu is only unlinked here and lives on under its handle, unlike in
        // ModifyMenu.
        it.sub = mii->hSubMenu;
    }
    if (mask & MIIM_CHECKMARKS) {
        it.checked = mii->hbmpChecked;
        it.unchecked = mii->hbmpUnchecked;
    }
    if (mask & MIIM_DATA) it.data = mii->dwItemData;
    if (mask & MIIM_BITMAP) it.item = mii->hbmpItem;
    bar_changed(menu);
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    MENUOBJ* m = menu_of(menu);
    return m ? int(m->items.size()) : -1;
}

// -1 stands both for a bad position and for an item that opens a submenu.
UINT GetMenuItemID(HMENU menu, int pos) {
    MENUOBJ* m = menu_of(menu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size()) return UINT(-1);
    const MENUITEM& it = m->items[size_t(pos)];
    return it.sub ? UINT(-1) : it.id;
}

HMENU GetSubMenu(HMENU menu, int pos) {
    MENUOBJ* m = menu_of(menu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size()) return nullptr;
    return m->items[size_t(pos)].sub;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    FOUND f = find_item(menu, id, flags & MF_BYPOSITION);
    if (!f.menu) return UINT(-1);
    const MENUITEM& it = *f.item();
    UINT s = it.state |
             (it.type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK));
    if (it.sub) {
        MENUOBJ* sub = menu_of(it.sub);
        // For a popup the low byte keeps the flags and the next byte holds the item count: an
        // enabled popup with five items gives 0x510.
        s = (s & 0xFF) | MF_POPUP | (UINT(sub ? sub->items.size() : 0) << 8);
    }
    return s;
}

// Without a buffer it returns the full length; otherwise the number of characters copied, which
// leaves room for the terminator.
int GetMenuString(HMENU menu, UINT id, LPSTR buf, int size, UINT flags) {
    FOUND f = find_item(menu, id, flags & MF_BYPOSITION);
    if (!f.menu) return 0;
    const std::string& t = f.item()->text;
    if (!buf || size <= 0) return int(t.size());
    size_t n = std::min(t.size(), size_t(size - 1));
    std::memcpy(buf, t.data(), n);
    buf[n] = 0;
    return int(n);
}

// Returns the earlier gray and disable bits, so 0 means it was enabled and -1 that there is no
// such item. Both bits are replaced, so flags with neither of them enable the item.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    FOUND f = find_item(menu, id, flags & MF_BYPOSITION);
    if (!f.menu) return -1;
    MENUITEM& it = *f.item();
    BOOL old = BOOL(it.state & (MF_GRAYED | MF_DISABLED));
    it.state = (it.state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    bar_changed(menu);
    return old;
}

// Queues no bar rebuild: the bar shows no check marks, and popups read the state when they open.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    FOUND f = find_item(menu, id, flags & MF_BYPOSITION);
    if (!f.menu) return DWORD(-1);
    MENUITEM& it = *f.item();
    DWORD old = it.state & MF_CHECKED;
    it.state = (it.state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

// By command, the search for `check` finds the menu that holds the group, and only that menu's
// items are changed. With 100, 102 and 101 the items 100 and 102 lose their mark and 101 gets it,
// drawn as a radio mark.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    bool byPos = flags & MF_BYPOSITION;
    FOUND f = find_item(menu, byPos ? first : check, byPos);
    if (!f.menu) return FALSE;
    MENUOBJ* m = f.menu;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MENUITEM& it = m->items[i];
        UINT key = byPos ? UINT(i) : it.id;
        if (key < first || key > last) continue;
        if (key == check) {
            it.state |= MF_CHECKED;
            it.type |= MFT_RADIOCHECK;
        } else {
            it.state &= ~MF_CHECKED;
        }
    }
    return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT pos, UINT flags, HBITMAP unchecked, HBITMAP checked) {
    FOUND f = find_item(menu, pos, flags & MF_BYPOSITION);
    if (!f.menu) return FALSE;
    f.item()->unchecked = unchecked;
    f.item()->checked = checked;
    return TRUE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPos) {
    MENUOBJ* m = menu_of(menu);
    if (!m) return FALSE;
    // Cleared first so that at most one item of the menu is the default; -1 stops after this step.
    for (MENUITEM& it : m->items)
        it.state &= ~MF_DEFAULT;
    if (item == UINT(-1)) return TRUE;
    FOUND f = find_item(menu, item, byPos);
    // A search by command can end in a submenu, but the default must be an item of this very menu.
    if (!f.menu || f.menu != m) return FALSE;
    f.item()->state |= MF_DEFAULT;
    return TRUE;
}

LONG GetMenuCheckMarkDimensions() {
    return LONG(MAKELONG(WORD(GetSystemMetrics(SM_CXMENUCHECK)), WORD(GetSystemMetrics(SM_CYMENUCHECK))));
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    // Held as a shared pointer because the WM_SIZE handler below may destroy the window.
    std::shared_ptr<WINOBJ> w = window(hwnd);
    if (!w || w->isChild() || (menu && !menu_of(menu))) return FALSE;
    // Taken before the menu changes. Adding or removing a bar alters the client area, and WM_SIZE
    // is sent only if this size really differs afterwards. The previous menu is not destroyed and
    // stays with the caller.
    int cw = w->clientWidth(), ch = w->clientHeight();
    w->menu = menu;
    compute_nc(*w);
    rebuild_bar(hwnd);
    sync_widget_geometry(*w);
    for (HWND c : w->children)
        if (WINOBJ* cwo = window_raw(c)) sync_widget_geometry(*cwo);
    if (cw != w->clientWidth() || ch != w->clientHeight())
        send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(w->clientWidth()), WORD(w->clientHeight())));
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    WINOBJ* w = window_raw(hwnd);
    return w && !w->isChild() ? w->menu : nullptr;
}

// Rebuilds at once, without waiting for the timer that bar_changed uses.
BOOL DrawMenuBar(HWND hwnd) {
    if (!window_raw(hwnd)) return FALSE;
    rebuild_bar(hwnd);
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    WINOBJ* w = window_raw(hwnd);
    if (!w) return nullptr;
    // Reverting throws the window's menu away and returns null; the next call without `revert`
    // builds a default one from the current styles.
    if (revert) {
        if (w->sysMenu) DestroyMenu(w->sysMenu);
        w->sysMenu = nullptr;
        return nullptr;
    }
    if (!w->sysMenu) {
        w->sysMenu = CreatePopupMenu();
        add_default_system_items(w->sysMenu, w->style, w->exStyle);
    }
    return w->sysMenu;
}

// Returns when the popup has closed. The choice is returned with TPM_RETURNCMD, where 0 means
// none, or else posted to the owner as WM_COMMAND, or WM_SYSCOMMAND for its system menu.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*) {
    if (!menu_of(menu) || !IsWindow(owner)) return FALSE;
    bool notify = !(flags & TPM_NONOTIFY);
    WINOBJ* ow = window_raw(owner);
    bool sys = ow && menu == ow->sysMenu;
    UINT cmd = 0;
    if (menu_answer || !have_gui()) {
        if (notify) begin_menu_loop(owner, menu, true);
        if (notify && IsWindow(owner))
            send(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, sys ? 1 : 0));
        cmd = menu_answer ? menu_answer(menu) : 0;
        if (cmd) {
            // The answer is held to what a user could do: after WM_INITMENUPOPUP the item must
            // exist and be enabled, or it counts as no choice.
            FOUND f = find_item(menu, cmd, false);
            if (!f.menu || (f.item()->state & (MF_GRAYED | MF_DISABLED))) cmd = 0;
        }
        if (notify) end_menu_loop(owner);
    } else {
        QMenu* qm = make_qmenu(menu, owner, nullptr, 0, sys, nullptr);
        fill_qmenu(qm, menu, owner, sys); // for its size: where it opens depends on it
        QSize size = qm->sizeHint();
        // Alignment moves the corner by the popup's size: at x 300 and width 120, right alignment
        // opens it at 180 and centring at 240.
        if (flags & TPM_RIGHTALIGN)
            x -= size.width();
        else if (flags & TPM_CENTERALIGN)
            x -= size.width() / 2;
        if (flags & TPM_BOTTOMALIGN)
            y -= size.height();
        else if (flags & TPM_VCENTERALIGN)
            y -= size.height() / 2;
        tracking++; // the chosen action is answered here, not posted by the action itself
        // The program's own message loop runs while the menu is open, so that its posted messages,
        // timers and paints go on as they do outside the menu; the menu's own input is Qt's.
        QAction* a = nullptr;
        bool open = true;
        const QMetaObject::Connection chosen =
            QObject::connect(qm, &QMenu::triggered, [&a](QAction* t) { a = t; });
        const QMetaObject::Connection closed = QObject::connect(qm, &QMenu::aboutToHide, [&open] {
            open = false;
            PostMessage(nullptr, WM_NULL, 0, 0); // wakes the loop below
        });
        qm->popup(QPoint(x, y));
        while (open && qm->isVisible()) {
            MSG m;
            const BOOL got = GetMessage(&m, nullptr, 0, 0);
            if (got <= 0) {
                // The quit message was taken by this inner loop, so it is posted again with its
                // exit code for the program's main loop to end on.
                if (got == 0) PostQuitMessage(int(m.wParam));
                qm->hide();
                break;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        // The handlers refer to the local variables `a` and `open`, so they are disconnected
        // before this block ends.
        QObject::disconnect(chosen);
        QObject::disconnect(closed);
        tracking--;
        // Read before the popup is disposed of, since the action goes with it.
        cmd = a ? a->property("id").toUInt() : 0;
        winimpl::dispose(qm);
        end_menu_loop(owner);
    }
    if (flags & TPM_RETURNCMD) return BOOL(cmd);
    if (cmd && notify) PostMessage(owner, sys ? WM_SYSCOMMAND : WM_COMMAND, cmd, 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
    end_menus();
    return TRUE;
}

// The header is two little-endian words: a version, which must be 0, and the number of bytes
// between the header and the first item. With offset 0 the items start at byte 4. The result is a
// bar menu, or null if any item cannot be read.
HMENU menu_from_template(const void* data, size_t size) {
    auto* p = static_cast<const BYTE*>(data);
    if (!p || size < 4) return nullptr;
    WORD version = WORD(p[0] | (p[1] << 8)), offset = WORD(p[2] | (p[3] << 8));
    if (version != 0 || size_t(offset) + 4 > size) return nullptr;
    size_t pos = 4 + offset;
    HMENU m = CreateMenu();
    if (!parse_template(m, p, size, pos, 0)) {
        DestroyMenu(m);
        return nullptr;
    }
    return m;
}

HMENU LoadMenu(HINSTANCE inst, LPCSTR name) {
    std::vector<BYTE> bytes = winimpl::resource_data(inst, name, MAKEINTRESOURCE(4));
    return bytes.empty() ? nullptr : menu_from_template(bytes.data(), bytes.size());
}

// ---- Tests ----
namespace platform_test {

// The function receives the menu after the owner has handled WM_INITMENUPOPUP and returns a
// command identifier, or 0 for none. An empty function brings the real popups back.
void set_menu_answer(std::function<UINT(HMENU)> answer) {
    menu_answer = std::move(answer);
}

// Sends the owner the messages that a walk from the bar to the item would cause, without opening
// Qt popups. The command is posted, so it takes effect only when the caller next runs the message
// loop.
bool pick_menu_item(HWND hwnd, UINT id) {
    WINOBJ* w = window_raw(hwnd);
    if (!w || !w->menu) return false;
    // The path from the bar down to the item.
    std::vector<std::pair<HMENU, int>> path;
    // Adds a popup before searching it and takes it off again if the item is not inside, so on
    // success `path` lists just the popups to open, outermost first, each with its position in its
    // parent.
    std::function<bool(HMENU)> walk = [&](HMENU h) -> bool {
        MENUOBJ* m = menu_of(h);
        if (!m || path.size() > 32) return false;
        for (size_t i = 0; i < m->items.size(); ++i) {
            const MENUITEM& it = m->items[i];
            if (it.sub) {
                path.emplace_back(it.sub, int(i));
                if (walk(it.sub)) return true;
                path.pop_back();
            } else if (it.id == id && !(it.type & MFT_SEPARATOR)) {
                return true;
            }
        }
        return false;
    };
    if (!walk(w->menu)) return false;
    begin_menu_loop(hwnd, w->menu, false);
    for (auto& [sub, index] : path)
        if (IsWindow(hwnd))
            send(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(WORD(index), 0));
    // Looked up after the popup messages, because their handlers may have enabled, grayed or
    // removed the item.
    FOUND f = find_item(w->menu, id, false);
    bool enabled = f.menu && !(f.item()->state & (MF_GRAYED | MF_DISABLED));
    if (f.menu && IsWindow(hwnd))
        send(hwnd, WM_MENUSELECT,
             MAKEWPARAM(WORD(id), WORD(MF_HILITE | (f.item()->state & (MF_GRAYED | MF_DISABLED)))),
             reinterpret_cast<LPARAM>(f.handle));
    end_menu_loop(hwnd);
    if (!enabled || !IsWindow(hwnd)) return false;
    PostMessage(hwnd, WM_COMMAND, id, 0);
    return true;
}

} // namespace platform_test
