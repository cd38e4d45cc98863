// The dialogue manager: DefDlgProc (the dialogue procedure's answers and DWLP_MSGRESULT, the
// default button, the focus kept over activation, the background, context help) and
// IsDialogMessage with its keyboard navigation.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ctlimpl.h"
#include "platform/winbase.h"

using namespace winimpl;
using namespace ctlimpl;

namespace ctlimpl {
bool take_pending_dialog(DLGPROC& proc);
}

namespace {

// The message goes along in lParam so that a control can decide key by key; without one, lParam is
// null and the answer is its general code.
LRESULT dlg_code(HWND ctl, const MSG* m = nullptr) {
    return SendMessage(ctl, WM_GETDLGCODE, m ? m->wParam : 0, reinterpret_cast<LPARAM>(m));
}

// A control of its own visible and enabled (the dialogue itself may still be hidden).
bool usable(HWND h) {
    // Only the control's own style bits are read, so a tab stop can be found before the dialogue
    // is shown.
    DWORD s = DWORD(GetWindowLong(h, GWL_STYLE));
    return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

// The controls of a dialogue in z-order, descending into containers (WS_EX_CONTROLPARENT).
void collect(HWND parent, std::vector<HWND>& out) {
    // A hidden or disabled container is listed as a single entry and its children are left out, so
    // neither Tab nor a mnemonic can land inside it.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        DWORD ex = DWORD(GetWindowLong(c, GWL_EXSTYLE));
        if ((ex & WS_EX_CONTROLPARENT) && usable(c))
            collect(c, out);
        else
            out.push_back(c);
    }
}

std::vector<HWND> controls_of(HWND dlg) {
    std::vector<HWND> v;
    collect(dlg, v);
    return v;
}

// The position of a window, or of the control of the list that contains it.
long index_in(const std::vector<HWND>& v, HWND h) {
    // The climb through parents lets the inner window of a composite control count as that
    // control. It ends at the first window without WS_CHILD, so an owner is not searched; -1 means
    // the window belongs to no listed control.
    for (HWND p = h; p; p = GetParent(p)) {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == p) return long(i);
        if (!(GetWindowLong(p, GWL_STYLE) & WS_CHILD)) break;
    }
    return -1;
}

// The button is recognised by its WM_GETDLGCODE answer, not by its class, so any control that
// answers like a push button is treated as one.
bool is_push_button(HWND h) {
    return (dlg_code(h) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The push button that shows the default look: the focused push button, else the dialogue's
// default; every other push button shows the plain look.
void update_default_look(HWND dlg, HWND focus) {
    DLGDATA* dd = existing<DLGDATA>(dlg);
    HWND shown = nullptr;
    if (focus && (IsChild(dlg, focus)) && is_push_button(focus))
        shown = focus;
    else if (dd && dd->defId)
        shown = GetDlgItem(dlg, dd->defId);
    // The look is changed only where it differs from the wanted one, so a focus change does not
    // redraw every button.
    for (HWND c : controls_of(dlg)) {
        LRESULT code = dlg_code(c);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        bool want = c == shown;
        bool has = (code & DLGC_DEFPUSHBUTTON) != 0;
        if (want != has) SendMessage(c, BM_SETSTYLE, want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

bool same_letter(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

// Alt+letter, or the letter: the control whose text holds the mnemonic, searched after the focus.
bool do_mnemonic(HWND dlg, char c) {
    std::vector<HWND> v = controls_of(dlg);
    if (v.empty()) return false;
    long start = index_in(v, GetFocus());
    // The search begins one past the focus and ends on the focused control, so pressing a letter
    // shared by several controls moves on from one to the next. With 5 controls and the focus at
    // 3, the order is 4, 0, 1, 2, 3. With no focus in the list, start is -1 and the first index
    // tried is 0.
    for (size_t n = 1; n <= v.size(); ++n) {
        HWND h = v[size_t(start + long(n) + long(v.size())) % v.size()];
        if (!usable(h)) continue;
        LRESULT code = dlg_code(h);
        DWORD style = DWORD(GetWindowLong(h, GWL_STYLE));
        bool isStatic = (code & DLGC_STATIC) != 0;
        // A group box answers with both DLGC_STATIC and DLGC_BUTTON, and its low style bits are
        // button styles, so SS_NOPREFIX is tested only for true labels.
        if (isStatic && (style & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
        char m = mnemonic_of(text_of(h));
        if (!m || !same_letter(m, c)) continue;
        if (isStatic) {
            // A label or a group box: the next tab stop after it takes the focus.
            long i = index_in(v, h);
            for (size_t k = 1; k < v.size(); ++k) {
                HWND t = v[size_t(i + long(k)) % v.size()];
                if (!usable(t)) continue;
                if (dlg_code(t) & DLGC_STATIC) continue;
                if (GetWindowLong(t, GWL_STYLE) & WS_TABSTOP) {
                    dlg_set_focus(dlg, t);
                    return true;
                }
            }
            // The label matched but no control can take the focus; the letter still counts as
            // used.
            return true;
        }
        // A push button is clicked without being given the focus here; a check box or radio button
        // takes the focus first, then the click.
        if (code & DLGC_BUTTON) {
            if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) dlg_set_focus(dlg, h);
            SendMessage(h, BM_CLICK, 0, 0);
            return true;
        }
        dlg_set_focus(dlg, h);
        return true;
    }
    return false;
}

// The command is sent even when the dialogue has no control of that id, with a null handle in
// lParam, so Escape works in a dialogue without a Cancel button.
void send_command(HWND dlg, int id) {
    HWND ctl = GetDlgItem(dlg, id);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), reinterpret_cast<LPARAM>(ctl));
}

// Enter: the focused push button, else the default one, else IDOK.
void press_default(HWND dlg) {
    HWND f = GetFocus();
    int id = IDOK;
    if (f && IsChild(dlg, f) && is_push_button(f)) {
        id = GetDlgCtrlID(f);
    } else {
        // The default is asked for by message, not read from DLGDATA, so the dialogue procedure
        // can answer DM_GETDEFID itself. Without DC_HASDEFID in the high word, id stays IDOK.
        LRESULT d = SendMessage(dlg, DM_GETDEFID, 0, 0);
        if (HIWORD(uintptr_t(d)) == DC_HASDEFID) id = LOWORD(uintptr_t(d));
    }
    HWND b = GetDlgItem(dlg, id);
    // A disabled button only beeps; a missing one does not stop the command.
    if (b && !IsWindowEnabled(b)) {
        MessageBeep(0);
        return;
    }
    send_command(dlg, id);
}

// Context help: the next click on a window of the dialogue asks for its help.
void context_help_mode(HWND dlg) {
    // The capture brings mouse input to the dialogue while the mode lasts, and losing it is also
    // the sign that the mode is over.
    SetCapture(dlg);
    SetCursor(LoadCursor(nullptr, IDC_HELP));
    for (;;) {
        MSG m;
        if (!GetMessage(&m, nullptr, 0, 0)) {
            // This loop has taken the WM_QUIT, so it is posted again with its exit code; otherwise
            // the outer message loop would never see it.
            PostQuitMessage(int(m.wParam));
            break;
        }
        if (GetCapture() != dlg) break;
        if (m.message == WM_LBUTTONDOWN || m.message == WM_NCLBUTTONDOWN) {
            // The capture is let go before WM_HELP is sent, so a handler that opens a window of
            // its own finds the mouse free.
            ReleaseCapture();
            POINT pt = m.pt;
            HWND at = WindowFromPoint(pt);
            if (at && (at == dlg || IsChild(dlg, at))) {
                HELPINFO hi{};
                hi.cbSize = sizeof hi;
                hi.iContextType = HELPINFO_WINDOW;
                hi.iCtrlId = GetDlgCtrlID(at);
                hi.hItemHandle = at;
                hi.MousePos = pt;
                SendMessage(at, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
            }
            return;
        }
        if (m.message == WM_RBUTTONDOWN || (m.message == WM_KEYDOWN && m.wParam == WPARAM(VK_ESCAPE))) break;
        // Other mouse messages are dropped so that controls do not react while a target is being
        // chosen; paints, timers and the remaining keys are still dispatched.
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (GetCapture() == dlg) ReleaseCapture();
}

// For these messages the dialogue procedure's return value is itself the answer, such as the brush
// for a WM_CTLCOLOR message. For others a nonzero return only means "handled", and the answer is
// read from DWLP_MSGRESULT.
bool returns_directly(UINT msg) {
    return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_INITDIALOG || msg == 0x0039 ||
           msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == 0x0037;
}

} // namespace

namespace ctlimpl {

void dlg_set_focus(HWND dlg, HWND ctl) {
    // After SetFocus the focus is checked again, because a focus handler may have moved it
    // elsewhere; the text is selected only if the control really holds it.
    if (!IsWindow(ctl)) return;
    SetFocus(ctl);
    if (GetFocus() == ctl && (dlg_code(ctl) & DLGC_HASSETSEL)) SendMessage(ctl, EM_SETSEL, 0, -1);
    update_default_look(dlg, ctl);
}

} // namespace ctlimpl

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    // The shared pointer keeps the window object alive for the whole call, even if the dialogue
    // procedure destroys the window.
    std::shared_ptr<WINOBJ> keep = window(dlg);
    if (!keep) return 0;
    DLGDATA* dd = existing<DLGDATA>(dlg);
    // The first message to reach a dialogue creates its DLGDATA and picks up the pending
    // procedure. This has to come before the procedure is looked up below, or that first message
    // would miss it. The size test guards classes whose extra bytes have no room for DWLP_DLGPROC.
    if (!dd) {
        DLGPROC pending = nullptr;
        bool taken = take_pending_dialog(pending);
        dd = data<DLGDATA>(dlg);
        if (taken && keep->extra.size() >= size_t(DWLP_DLGPROC) + sizeof(LONG_PTR))
            SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(pending));
    }
    if (keep->extra.size() >= size_t(DWLP_DLGPROC) + sizeof(LONG_PTR)) {
        auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dlg, DWLP_DLGPROC));
        if (proc) {
            INT_PTR r = proc(dlg, msg, wp, lp);
            // The procedure may have destroyed the dialogue, for example while handling a command;
            // nothing of the window may be read after that.
            if (!IsWindow(dlg)) return r;
            if (r) return returns_directly(msg) ? r : GetWindowLongPtr(dlg, DWLP_MSGRESULT);
        }
    }
    // The pointer is fetched again because the procedure ran arbitrary code in between; the cases
    // below allow for null.
    dd = existing<DLGDATA>(dlg);
    switch (msg) {
    case WM_INITDIALOG:
        return 0;
    case WM_ERASEBKGND: {
        auto hdc = reinterpret_cast<HDC>(wp);
        // The message is sent to the dialogue itself, so its procedure can supply the background
        // brush. An answer that is not a brush is replaced by the system face colour.
        auto b =
            reinterpret_cast<HBRUSH>(SendMessage(dlg, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(dlg)));
        if (!b || GetObjectType(b) != OBJ_BRUSH) b = GetSysColorBrush(COLOR_3DFACE);
        RECT r = client_rect(dlg);
        FillRect(hdc, &r, b);
        return 1;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(dd ? dd->font : nullptr);
    case WM_SETFONT:
        // Only a font marked ownFont is deleted here; one received by WM_SETFONT stays the
        // sender's to delete. Setting the current font again changes nothing, ownership included.
        if (dd && reinterpret_cast<HFONT>(wp) != dd->font) {
            if (dd->ownFont && dd->font) DeleteObject(dd->font);
            dd->font = reinterpret_cast<HFONT>(wp);
            dd->ownFont = false;
        }
        return 0;
    case DM_GETDEFID:
        return dd && dd->defId ? LRESULT(MAKELONG(dd->defId, DC_HASDEFID)) : 0;
    case DM_SETDEFID:
        if (dd) {
            dd->defId = WORD(wp);
            update_default_look(dlg, GetFocus());
        }
        return TRUE;
    case DM_REPOSITION:
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target;
        // The low word of lParam selects the meaning of wParam: nonzero makes it the handle of the
        // control to focus, zero makes it the direction, where nonzero means backwards.
        if (LOWORD(uintptr_t(lp)))
            target = reinterpret_cast<HWND>(wp);
        else
            target = GetNextDlgTabItem(dlg, GetFocus(), wp ? TRUE : FALSE);
        if (target && (target == dlg || IsChild(dlg, target))) dlg_set_focus(dlg, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
            // The focused control is remembered on deactivation and given back on activation. It
            // may have been destroyed meanwhile, hence the IsWindow test below and the fall back
            // to the first tab stop.
            HWND f = GetFocus();
            if (dd && f && IsChild(dlg, f)) dd->focusSave = f;
        } else {
            HWND f = GetFocus();
            if (!f || !IsChild(dlg, f)) {
                HWND to = dd && IsWindow(dd->focusSave) && IsChild(dlg, dd->focusSave)
                              ? dd->focusSave
                              : GetNextDlgTabItem(dlg, nullptr, FALSE);
                if (to) dlg_set_focus(dlg, to);
            }
        }
        return 0;
    case WM_SETFOCUS: {
        // The dialogue does not keep the focus for itself: it hands it to the remembered control
        // or the first tab stop.
        HWND to = dd && IsWindow(dd->focusSave) && IsChild(dlg, dd->focusSave)
                      ? dd->focusSave
                      : GetNextDlgTabItem(dlg, nullptr, FALSE);
        if (to) dlg_set_focus(dlg, to);
        return 0;
    }
    case WM_SHOWWINDOW:
        if (!wp && dd) {
            HWND f = GetFocus();
            if (f && IsChild(dlg, f)) dd->focusSave = f;
        }
        return DefWindowProc(dlg, msg, wp, lp);
    case WM_CLOSE: {
        // Closing destroys nothing here: it becomes a posted IDCANCEL command, and the dialogue
        // procedure decides what follows. A disabled Cancel button therefore blocks closing as
        // well.
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_SYSCOMMAND:
        // The low four bits of a WM_SYSCOMMAND wParam are used by the system and must be masked
        // off before comparing.
        if ((wp & 0xFFF0) == SC_CONTEXTHELP) {
            context_help_mode(dlg);
            return 0;
        }
        return DefWindowProc(dlg, msg, wp, lp);
    default:
        return DefWindowProc(dlg, msg, wp, lp);
    }
}

// TRUE means the message has been dealt with, dispatching included, so the caller must not
// translate or dispatch it again. FALSE leaves it entirely to the caller.
BOOL IsDialogMessage(HWND dlg, MSG* msg) {
    if (!msg) return FALSE;
    if (CallMsgFilter(msg, MSGF_DIALOGBOX)) return TRUE;
    if (!IsWindow(dlg) || !msg->hwnd || (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd))) return FALSE;
    // A dialogue inside another (DS_CONTROL, a page of a tabbed form) is part of the outer one:
    // its keys move through, and press the buttons of, the outermost dialogue.
    while ((GetWindowLong(dlg, GWL_STYLE) & (WS_CHILD | DS_CONTROL)) == (WS_CHILD | DS_CONTROL)) {
        HWND outer = GetParent(dlg);
        if (!outer || !existing<DLGDATA>(outer)) break;
        dlg = outer;
    }
    switch (msg->message) {
    case WM_KEYDOWN: {
        LRESULT code = dlg_code(msg->hwnd, msg);
        // Leaving the switch, here or where a control wants the key for itself, leads to the
        // normal dispatch at the end, so the control receives the key.
        if (code & DLGC_WANTMESSAGE) break;
        bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (int(msg->wParam)) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            SendMessage(dlg, WM_NEXTDLGCTL, shift ? 1 : 0, 0);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            bool back = msg->wParam == WPARAM(VK_LEFT) || msg->wParam == WPARAM(VK_UP);
            HWND next = GetNextDlgGroupItem(dlg, msg->hwnd, back ? TRUE : FALSE);
            // The focus moves before the click, so a radio button is selected as the arrow reaches
            // it. With no other usable control in the group, the key is used up without effect.
            if (next && next != msg->hwnd) {
                dlg_set_focus(dlg, next);
                if (dlg_code(next) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN:
            if (code & DLGC_WANTALLKEYS) break;
            press_default(dlg);
            return TRUE;
        case VK_ESCAPE:
            if (code & DLGC_WANTALLKEYS) break;
            send_command(dlg, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        break;
    }
    case WM_CHAR: {
        LRESULT code = dlg_code(msg->hwnd, msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
        if (msg->wParam == '\t' && (code & DLGC_WANTTAB)) break;
        // Space and control characters are never mnemonics. A plain letter gets here only if the
        // focused control does not want characters; with Alt, the case below does not ask the
        // control.
        if (msg->wParam > ' ' && do_mnemonic(dlg, char(msg->wParam))) return TRUE;
        break;
    }
    case WM_SYSCHAR:
        if (do_mnemonic(dlg, char(msg->wParam))) return TRUE;
        break;
    default:
        break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
    std::vector<HWND> v = controls_of(dlg);
    auto stop = [](HWND h) { return usable(h) && (GetWindowLong(h, GWL_STYLE) & WS_TABSTOP); };
    long n = long(v.size());
    if (n == 0) return ctl;
    long i = ctl ? index_in(v, ctl) : -1;
    // With no starting control, or one outside the dialogue, the search runs from the first
    // control, or from the last when going backwards.
    if (i < 0) {
        for (long k = 0; k < n; ++k) {
            HWND h = v[size_t(previous ? n - 1 - k : k)];
            if (stop(h)) return h;
        }
        return ctl;
    }
    // The added n keeps the index positive when going backwards: with n = 4 and i = 0, the step k
    // = 1 gives (-1 % 4 + 4) % 4 = 3. The last step returns to the starting control, which is thus
    // the answer when it is the sole tab stop.
    for (long k = 1; k <= n; ++k) {
        HWND h = v[size_t(((previous ? i - k : i + k) % n + n) % n)];
        if (stop(h)) return h;
    }
    return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
    std::vector<HWND> v = controls_of(dlg);
    long n = long(v.size());
    if (n == 0) return ctl;
    long i = ctl ? index_in(v, ctl) : 0;
    if (i < 0) i = 0;
    // The group: from the last WS_GROUP control at or before i up to the next WS_GROUP control.
    long first = i;
    while (first > 0 && !(GetWindowLong(v[size_t(first)], GWL_STYLE) & WS_GROUP))
        --first;
    long last = i;
    while (last + 1 < n && !(GetWindowLong(v[size_t(last + 1)], GWL_STYLE) & WS_GROUP))
        ++last;
    // The step wraps inside the group. With WS_GROUP on controls 2 and 5 and i = 4, first is 2,
    // last is 4 and size is 3, so the next control is 2 + (2 + 1) % 3 = 2; going backwards from 2
    // gives 4.
    long size = last - first + 1;
    for (long k = 1; k <= size; ++k) {
        long j = first + ((i - first + (previous ? -k : k)) % size + size) % size;
        if (usable(v[size_t(j)])) return v[size_t(j)];
    }
    return ctl;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
    HWND c = GetDlgItem(dlg, id);
    return c ? SendMessage(c, msg, wp, lp) : 0;
}

BOOL SetDlgItemText(HWND dlg, int id, LPCSTR text) {
    HWND c = GetDlgItem(dlg, id);
    return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND dlg, int id, LPSTR buf, int size) {
    HWND c = GetDlgItem(dlg, id);
    if (!c) {
        // The buffer is emptied when the control is missing, so the caller does not read old
        // contents.
        if (buf && size > 0) buf[0] = 0;
        return 0;
    }
    return UINT(GetWindowText(c, buf, size));
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
    // The longest text, "-2147483648", takes 12 bytes with its terminator.
    char buf[16];
    if (isSigned)
        std::snprintf(buf, sizeof buf, "%d", int(value));
    else
        std::snprintf(buf, sizeof buf, "%u", value);
    return SetDlgItemText(dlg, id, buf);
}

// A result of 0 is ambiguous on its own; *translated turns TRUE only once the whole text has been
// accepted. Blanks around the number are allowed, but "12abc" fails, and so does "-5" when
// isSigned is false.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char buf[64];
    if (!GetDlgItem(dlg, id)) return 0;
    GetDlgItemText(dlg, id, buf, int(sizeof buf));
    const char* p = buf;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool neg = false;
    if (isSigned && *p == '-') {
        neg = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + unsigned(*p++ - '0');
        // Checking after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit value cannot overflow however many digits follow.
        if (v > 0xFFFFFFFFull) return 0;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p) return 0;
    // The negative range reaches one further than the positive: "-2147483648" is accepted,
    // "2147483648" is not. A negative result comes back as its 32-bit pattern, so "-5" gives
    // 0xFFFFFFFB.
    if (isSigned && (neg ? v > 0x80000000ull : v > 0x7FFFFFFFull)) return 0;
    if (translated) *translated = TRUE;
    return neg ? UINT(-static_cast<long long>(v)) : UINT(v);
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
    HWND c = GetDlgItem(dlg, id);
    if (!c) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
    HWND c = GetDlgItem(dlg, id);
    return c ? UINT(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
    // Ids without a control are skipped, and a check value outside first to last clears the whole
    // range.
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dlg, id))
            SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
