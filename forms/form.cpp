/*
 * Runs a dialogue window by messages it sends to itself: show, close and reshow use SendMessage
 * with DM codes, handle_message routes these to handle_dm, and the answer comes back through
 * DWLP_MSGRESULT, so the callback can steer each step. The modal loop turns until on_suspend or
 * another exit lifts state above FORM_RUNNING; the result then decides in DM_CLOSE whether the
 * controls write back. These paths share state, muted, flags and result. Nested modal forms are
 * chained by active_form and saved_active_form, so they have to close in the reverse order of
 * showing.
 */
#include "forms/form.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/screen.h"
#include "core/strtable.h"
#include "forms/formcallbacks.h"
#include "forms/formshooks.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "platform/msgbox.h"
#include "platform/winbase.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

FORM_RESULT form_result{0, 0, -1};

namespace {

// Head of the chain of modal forms: show stores the previous value in the form and puts its own
// window here, and close puts the stored one back.
HWND active_form = nullptr;
std::function<void(FORM&)> test_driver;

using CLOCK = std::chrono::steady_clock;

// Window property on a control whose value is a set of bits; the WM_CTLCOLOR branch of
// handle_message reads it to choose background mode, colour and brush.
constexpr const char* CONTROL_COLOUR_PROPERTY = "XJ3DCTL";

} // namespace

HWND active_form_window() {
    return active_form;
}

bool form_test_driver_installed() {
    return static_cast<bool>(test_driver);
}

void set_form_test_driver(std::function<void(FORM& form)> driver) {
    test_driver = std::move(driver);
}

// A null name becomes an empty string because the result goes to strcmp, which cannot take null.
const char* FORM::control_key(const DLGCONTROL* control) {
    const char* name = control->name();
    return name != nullptr ? name : "";
}

int FORM::compare_names(const char* a, const char* b) {
    return std::strcmp(a, b);
}

FORM::FORM() = default;

FORM::FORM(HWND parent, const char* name, int child, FORMCALLBACK given, FORMARGLIST arguments) {
    if (!child) flags |= FORM_PLACED;
    // Keeps at most 29 characters. The callback lookup, DM_GETNAME and the placement key of an
    // untitled form see this shortened name, while load_template gets the full one.
    std::snprintf(template_name, sizeof template_name, "%s", name != nullptr ? name : "");
    callback = given != nullptr ? given : find_form_callback(template_name);
    args.set(arguments, template_name);
    if (!load_template(parent, name, child)) {
        char text[400];
        std::snprintf(text, sizeof text, "Failed to load dialogue resource (error %d):\n%s",
                      static_cast<int>(GetLastError()), name != nullptr ? name : "");
        MessageBox(GetActiveWindow(), text, "System Failure", MB_OK | MB_ICONERROR);
        return;
    }
    // A property value carries no type. The cast fixes the stored address as that of the WINDOW
    // base, so whoever reads it must convert it back to WINDOW* and not to FORM*.
    SetProp(hwnd, window_object_property(), static_cast<WINDOW*>(this));
    if (flags & FORM_OPEN) show(0, arguments);
}

// The order matters: close needs the window, its property and the controls, because its messages
// come back to this object. The property goes next, so that messages sent during the destruction
// no longer find an object whose controls are gone. DestroyWindow comes last, on a local copy of
// the handle.
FORM::~FORM() {
    if (hwnd != nullptr && (flags & FORM_SHOWN)) close();
    // Close has already put the earlier form back for a form that was shown; this covers one
    // destroyed while it was still recorded but not yet marked as shown.
    if (active_form != nullptr && active_form == hwnd) active_form = saved_active_form;
    HWND window = hwnd;
    if (window != nullptr && IsWindow(window)) RemoveProp(window, window_object_property());
    delete_controls();
    hwnd = nullptr;
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
}

void FORM::delete_controls() {
    controls_.delete_all();
    controls_.set_pinned(0);
}

void FORM::add_control(DLGCONTROL* control) {
    if (control == nullptr) return;
    // A later control of an equal name takes the earlier one's place; the earlier one is
    // deleted (and gives its window back) rather than left wrapped and unowned.
    controls_.insert(control_key(control), control);
}

void FORM::attach(HWND window) {
    hwnd = window;
    navigation_window = window;
    if (window != nullptr) SetProp(window, window_object_property(), static_cast<WINDOW*>(this));
}

// A dialogue procedure returns only handled or not, so the value itself goes into DWLP_MSGRESULT,
// where SendMessage picks it up. That is how show can compare the answer to DM_INITIALISE with 3.
LRESULT FORM::answer(LRESULT value) {
    if (hwnd != nullptr) SetWindowLongPtr(hwnd, DWLP_MSGRESULT, value);
    return TRUE;
}

// Answers 0, the value for the default action, both without a callback and while muted, so callers
// need no test of their own. A form is muted from its construction until on_initialise, and again
// from the end of close.
int FORM::call_callback(UINT message, WPARAM wparam, LPARAM lparam) {
    if (callback == nullptr) return 0;
    // While muted only the protocol's own messages reach the callback (DM_UPDATEARGS apart):
    // no window messages and no control notifications.
    bool protocol = message >= DM_INITIALISE && message <= DM_GETNAME && message != DM_UPDATEARGS;
    if (muted && !protocol) return 0;
    return callback(this, message, wparam, lparam);
}

// ---- Showing, the modal loop, closing ----

bool FORM::show(UINT show_flags, FORMARGLIST arguments) {
    // The arguments are replaced even when the form is already shown; in that case nothing else
    // happens and the answer is true. Without a window the answer is false.
    args.set(arguments, template_name);
    // Both flags are cleared for good: a later show without show flags does not bring them back.
    if (show_flags & SHOW_MODELESS) flags &= ~FORM_MODAL;
    if (show_flags & SHOW_NO_ACTIVATE) flags &= ~FORM_ACTIVATE;
    if (hwnd == nullptr || (flags & FORM_SHOWN)) return (flags & FORM_SHOWN) != 0;
    state = FORM_INITIALISING;
    muted = 1;
    const bool modal = (flags & FORM_MODAL) != 0;
    // Recorded before DM_INITIALISE, so that a form opened from the callback already finds this
    // window as the active one.
    if (modal) {
        saved_active_form = active_form;
        active_form = hwnd;
        saved_focus = GetFocus();
    }
    if (SendMessage(hwnd, DM_INITIALISE, 0, 0) == 3) {
        state = FORM_ABORTED;
        muted = 0;
        // An aborted form never shows: it must not stay the owner of the next form.
        if (modal) active_form = saved_active_form;
        return false;
    }
    // The owner is disabled only after DM_INITIALISE has been accepted, so the aborted path above
    // has nothing to enable again.
    if (modal && owner_ != nullptr) EnableWindow(owner_, FALSE);
    const bool activate = (flags & FORM_ACTIVATE) != 0;
    // ShowWindow serves both a form without fading and one whose animation fails.
    if (!(flags & FORM_FADE) || !AnimateWindow(hwnd, 500, AW_BLEND | (activate ? AW_ACTIVATE : 0)))
        ShowWindow(hwnd, activate ? SW_SHOW : SW_SHOWNA);
    if (ui_look_flags & LOOK_NEW_SHELL) {
        HMODULE resources = strtable_module();
        HICON icon = resources != nullptr ? LoadIcon(resources, "APPICON") : nullptr;
        if (icon != nullptr) SendMessage(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    if (flags & FORM_PAINT) {
        UpdateWindow(hwnd);
        for (int32_t i = 0; i < controls_.count(); ++i)
            if (controls_[i]->hwnd != nullptr) UpdateWindow(controls_[i]->hwnd);
    }
    // Set before DM_SHOWN, because close does nothing without this flag and the callback may want
    // to close the form from there.
    flags |= FORM_SHOWN;
    SendMessage(hwnd, DM_SHOWN, 0, 0);
    return true;
}

// Expects a shown modal form; for a modeless or windowless one it returns the present result at
// once. It does not close the form, so the caller still has to call close to store values and
// enable the owner.
int32_t FORM::run_modal(uint32_t timeout_ms, uint32_t flash_ms) {
    if (!(flags & FORM_MODAL) || hwnd == nullptr) return result;
    // States are negative and the loop runs while state is at most -4. Here -5 and -6 become -5
    // and anything higher becomes -4, so a form suspended earlier (-3) can be run again.
    state = state <= FORM_INITIALISING ? FORM_INITIALISING : FORM_RUNNING;
    if (!test_driver && platform_is_headless()) {
        // Nobody can answer: the form is cancelled.
        result = IDCANCEL;
        state = FORM_SUSPENDED;
        return result;
    }
    // The driver may end the form itself; state is then -3 already and the loop below is not
    // entered.
    if (test_driver) test_driver(*this);
    const auto start = CLOCK::now();
    const auto deadline = start + std::chrono::milliseconds(timeout_ms);
    auto next_flash = start + std::chrono::milliseconds(flash_ms);
    bool flash_on = false;
    const HWND self = hwnd;
    while (state <= FORM_RUNNING && IsWindow(self)) {
        MSG m{};
        bool got = false;
        // With neither period set the loop can block in GetMessage. Otherwise it has to wake up
        // without a message, so it polls and waits for the nearer of the two moments.
        if (timeout_ms == 0 && flash_ms == 0) {
            BOOL r = GetMessage(&m, nullptr, 0, 0);
            got = r > 0;
            if (r == 0) m.message = WM_QUIT;
        } else {
            for (;;) {
                if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                    got = true;
                    break;
                }
                const auto now = CLOCK::now();
                if ((flash_ms != 0 && now >= next_flash) || (timeout_ms != 0 && now >= deadline)) break;
                // With a time-out of 1000 ms and a flash period of 300 ms the first wait aims at
                // 300 ms, since the flash comes first.
                auto until = timeout_ms != 0 ? deadline : next_flash;
                if (flash_ms != 0 && next_flash < until) until = next_flash;
                // The cast drops fractions of a millisecond. With 0.4 ms left it gives 0, and
                // without the added 1 the loop would spin until the moment came; 299.6 ms gives a
                // wait of 300.
                auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
                MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait), QS_ALLINPUT);
            }
        }
        if (m.message == WM_QUIT) {
            // The program is ending: the quit goes on to the outer loop and the form is cancelled.
            PostQuitMessage(static_cast<int>(m.wParam));
            result = IDCANCEL;
            state = FORM_SUSPENDED;
            break;
        }
        const auto now = CLOCK::now();
        if (flash_ms != 0 && now >= next_flash) {
            flash_on = !flash_on;
            FlashWindow(hwnd, flash_on ? TRUE : FALSE);
            // Counted from now and not from the planned moment, so a long pause leads to one flash
            // and not to a burst of missed ones.
            next_flash = now + std::chrono::milliseconds(flash_ms);
        }
        if (got) {
            // Ctrl+Tab is offered to the form first, with 0x8000 when Shift is down too. A nonzero
            // answer uses the key up; with 0 it takes the normal way below.
            if (m.message == WM_KEYDOWN && m.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 &&
                SendMessage(hwnd, DM_NEXTTAB, GetKeyState(VK_SHIFT) < 0 ? 0x8000 : 0, 0) != 0)
                continue;
            // A window that answers nonzero to DM_WANTKEY gets its keys directly. IsDialogMessage
            // would otherwise take Tab, Enter, Escape or the arrows for navigation before the
            // control saw them.
            if (m.message >= WM_KEYDOWN && m.message <= WM_SYSDEADCHAR && m.hwnd != nullptr &&
                SendMessage(m.hwnd, DM_WANTKEY, 0, 0) != 0) {
                TranslateMessage(&m);
                DispatchMessage(&m);
                continue;
            }
            // The navigation window (a tabbed form's page) takes the keys of its own controls;
            // the form those of the rest of it (its own buttons).
            HWND navigation = navigation_window != nullptr ? navigation_window : hwnd;
            // IsDialogMessage dispatches what it accepts, so only a message refused by both
            // windows is dispatched here. When both are the same window it is asked once.
            if ((!IsWindow(navigation) || !IsDialogMessage(navigation, &m)) &&
                (navigation == hwnd || !IsDialogMessage(hwnd, &m))) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
        // A stream of messages does not hold a time-out off.
        if (timeout_ms != 0 && state <= FORM_RUNNING && CLOCK::now() >= deadline) {
            result = -1;
            state = FORM_TIMED_OUT;
        }
    }
    // The loop may end in the middle of a flash; this puts the caption back to its normal look.
    if (flash_on && IsWindow(self)) FlashWindow(self, FALSE);
    return result;
}

// The second and later calls do nothing, because FORM_SHOWN is cleared at the end. The window is
// only hidden and stays in existence until the destructor, so the form can be shown again.
void FORM::close() {
    if (hwnd == nullptr || !(flags & FORM_SHOWN)) return;
    // A result of -1 widens to all ones in the WPARAM and DM_CLOSE narrows it back to -1, so a
    // time-out keeps its value on the way.
    if (SendMessage(hwnd, DM_CLOSE, static_cast<WPARAM>(static_cast<intptr_t>(result)), 0) != 0)
        SendMessage(hwnd, DM_UPDATEARGS, 0, 0);
    SendMessage(hwnd, DM_TERMINATE, 0, 0);
    // Muted only after DM_TERMINATE, so the callback sees the whole closing protocol but not the
    // window messages that hiding causes.
    muted = 1;
    const bool modal = (flags & FORM_MODAL) != 0;
    // Has to come before the hiding: if the owner were still disabled when the active form
    // vanished, Windows would activate some other window.
    if (modal && owner_ != nullptr) EnableWindow(owner_, TRUE);
    if (!(flags & FORM_FADE) || !AnimateWindow(hwnd, 200, AW_HIDE | AW_BLEND)) ShowWindow(hwnd, SW_HIDE);
    if (modal) {
        // The earlier focus window may have been destroyed while the form ran, hence the IsWindow
        // test here and the one for the saved form below.
        if (saved_focus != nullptr && IsWindow(saved_focus)) SetFocus(saved_focus);
        active_form =
            saved_active_form != nullptr && IsWindow(saved_active_form) ? saved_active_form : nullptr;
    }
    state = FORM_CLOSED;
    flags &= ~FORM_SHOWN;
}

int32_t FORM::run(FORMARGLIST arguments) {
    if (show(0, arguments)) {
        run_modal(0, 0);
        close();
    }
    return result;
}

void FORM::reshow(FORMARGLIST arguments) {
    args.set(arguments, template_name);
    if (hwnd != nullptr) SendMessage(hwnd, DM_INITIALISE, 0, 0);
}

// ---- Controls ----

DLGCONTROL* FORM::control_by_id(int id) const {
    for (int32_t i = 0; i < controls_.count(); ++i)
        if (controls_[i]->id() == id) return controls_[i];
    return nullptr;
}

DLGCONTROL* FORM::control_by_name(const char* name) const {
    return name != nullptr ? static_cast<DLGCONTROL*>(controls_.find(name)) : nullptr;
}

// Looks at the immediate next sibling only. If that window has no control object the answer is
// null, even when a later sibling has one.
DLGCONTROL* FORM::next_control(const DLGCONTROL* control) const {
    if (control == nullptr || control->hwnd == nullptr) return nullptr;
    HWND next = GetWindow(control->hwnd, GW_HWNDNEXT);
    for (int32_t i = 0; next != nullptr && i < controls_.count(); ++i)
        if (controls_[i]->hwnd == next) return controls_[i];
    return nullptr;
}

void FORM::enable_control(int id, int on) {
    if (HWND w = GetDlgItem(hwnd, id)) EnableWindow(w, on ? TRUE : FALSE);
}

// Starts beside the given window and does not wrap round: from the last tab stop forwards the
// answer is 0 and the focus stays where it is.
int FORM::focus_next(HWND window, int forward) {
    if (window == nullptr) return 0;
    for (HWND w = GetWindow(window, forward ? GW_HWNDNEXT : GW_HWNDPREV); w != nullptr;
         w = GetWindow(w, forward ? GW_HWNDNEXT : GW_HWNDPREV)) {
        DWORD style = static_cast<DWORD>(GetWindowLong(w, GWL_STYLE));
        if ((style & WS_VISIBLE) && !(style & WS_DISABLED) && (style & WS_TABSTOP)) {
            SetFocus(w);
            return 1;
        }
    }
    return 0;
}

void FORM::transfer_all(int direction) {
    for (int32_t i = 0; i < controls_.count(); ++i)
        controls_[i]->transfer(direction);
}

// Stops at the first refusal, so later controls are not asked. A control without a window counts
// as enabled.
int FORM::validate(int argument, int enabled_only) {
    for (int32_t i = 0; i < controls_.count(); ++i) {
        DLGCONTROL* c = controls_[i];
        if (enabled_only && c->hwnd != nullptr && !IsWindowEnabled(c->hwnd)) continue;
        if (!c->validate(argument)) return 0;
    }
    return 1;
}

// Saving and restoring both call this, so a position is found again only while the title gives the
// same key. "Order #12 - Edit" gives "Order12Edit".
std::string FORM::placement_key() const {
    char title[100] = {};
    if (hwnd != nullptr) GetWindowText(hwnd, title, sizeof title);
    const char* source = title[0] != '\0' ? title : template_name;
    std::string key;
    // The cast matters for accented letters: isalnum is undefined for the negative values a signed
    // char can hold.
    for (const char* p = source; *p != '\0' && key.size() < 99; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) key.push_back(*p);
    return key;
}

void FORM::set_focus() {
    if (hwnd == nullptr) return;
    for (int32_t i = 0; i < controls_.count(); ++i) {
        DLGCONTROL* c = controls_[i];
        if ((c->flags & CTL_TAKES_FOCUS) && c->hwnd != nullptr && IsWindowVisible(c->hwnd) &&
            IsWindowEnabled(c->hwnd)) {
            c->set_focus();
            return;
        }
    }
    if (HWND first = first_tab_stop_child(hwnd)) SetFocus(first);
}

const char* FORM::query_help_name() {
    if (!help_built_) make_help_name(template_name);
    return help_context_.c_str();
}

// ---- Messages ----

void FORM::end_with(int id) {
    // The low word asks for validation and the high word is the argument passed to validate. Id 1
    // sends (1, 0) and validates; Cancel (2) sends (0, 0) and does not.
    SendMessage(hwnd, DM_SUSPEND, static_cast<WPARAM>(id), MAKELPARAM(id != IDCANCEL ? 1 : 0, 0));
}

// The callback's answer selects how much of the default happens: 3 aborts, 2 skips focus, menu and
// placement, 4 skips the focus alone, and other values take all the steps that the flags allow.
INT_PTR FORM::on_initialise() {
    // Has to precede the callback, which may set up controls and wants their notifications from
    // here on.
    muted = 0;
    state = FORM_INITIALISING;
    const int r = call_callback(DM_INITIALISE, 0, 0);
    if (r == 3) return answer(3);
    if (r != 2) {
        if ((flags & FORM_ACTIVATE) && r != 4) set_focus();
        if ((flags & FORM_SIZEABLE) && (GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU)) {
            HMENU menu = GetSystemMenu(hwnd, FALSE);
            // A form initialised again keeps its one item.
            if (menu != nullptr &&
                GetMenuState(menu, SC_SAVE_PLACEMENT, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
                AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
                AppendMenu(menu, MF_STRING, SC_SAVE_PLACEMENT,
                           (flags & FORM_PLACED) ? "&Save Window Size" : "&Save Window Position");
            }
            // Done before the centring below, which then works on the restored window and has the
            // last word on where a FORM_PLACED form stands.
            restore_window_position(hwnd, placement_key().c_str());
        }
    }
    state = FORM_RUNNING;
    if (r != 2 && (flags & FORM_PLACED)) {
        centre_over(owner_ != nullptr && !IsIconic(owner_) ? owner_ : nullptr);
        keep_on_screen();
    }
    return answer(0);
}

// The callback decides first: 2 refuses, 1 accepts without validation, and anything else validates
// if the low word of lparam asks for it. A refusal answers 0 and leaves state and result alone, so
// the modal loop goes on; acceptance raises state to -3, which ends it.
INT_PTR FORM::on_suspend(WPARAM wparam, LPARAM lparam) {
    const int r = call_callback(DM_SUSPEND, wparam, lparam);
    if (r == 2) return answer(0);
    // The high word is read as signed, so 0xFFFF reaches the controls as -1. Disabled controls are
    // validated too.
    if (r != 1 && LOWORD(lparam) != 0 && !validate(static_cast<int16_t>(HIWORD(lparam)), 0)) return answer(0);
    state = FORM_SUSPENDED;
    result = static_cast<int32_t>(static_cast<intptr_t>(wparam));
    return answer(1);
}

// Finds the label in one of three ways: by id minus 256 (266 gives 10), by clearing the low byte
// (0x1234 gives 0x1200), or as the static text just before the control among its siblings. False
// means no label or one with nothing left after cleaning; the buffer then holds an empty string.
bool FORM::label_of(int id, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return false;
    buffer[0] = '\0';
    DLGCONTROL* c = control_by_id(id);
    const uint32_t f = c != nullptr ? c->flags : 0;
    HWND label = nullptr;
    if (f & CTL_LABEL_MINUS_256) {
        label = GetDlgItem(hwnd, id - 256);
    } else if (f & CTL_LABEL_LOW_BYTE) {
        label = GetDlgItem(hwnd, id & ~0xFF);
    } else if (HWND item = GetDlgItem(hwnd, id)) {
        HWND before = GetWindow(item, GW_HWNDPREV);
        char cls[16] = {};
        if (before != nullptr && GetClassName(before, cls, sizeof cls) > 0 &&
            strcasecmp(cls, "static") == 0) {
            DWORD type = static_cast<DWORD>(GetWindowLong(before, GWL_STYLE)) & SS_TYPEMASK;
            // Only plain text statics count; an icon or a frame before the control is no label.
            if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) label = before;
        }
    }
    if (label == nullptr) return false;
    GetWindowText(label, buffer, static_cast<int>(size));
    // Removes the mnemonic mark and the colon in place: "&Name:" becomes "Name". The write
    // position never passes the read position, so no unread character is overwritten.
    char* out = buffer;
    for (const char* p = buffer; *p != '\0'; ++p)
        if (*p != '&' && *p != ':') *out++ = *p;
    *out = '\0';
    return buffer[0] != '\0';
}

INT_PTR FORM::handle_dm(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case DM_INITIALISE:
        return on_initialise();
    case DM_SUSPEND:
        return on_suspend(wparam, lparam);
    case DM_CLOSE: {
        if (state == FORM_CLOSED) return answer(0); // closed once only: nothing is stored twice
        state = FORM_CLOSED;
        result = static_cast<int32_t>(static_cast<intptr_t>(wparam));
        const int r = call_callback(DM_CLOSE, wparam, 0);
        // The callback can force storing with 1 or prevent it with 2. Otherwise a result of 1
        // stores, while 2 (Cancel) and -1 do not; close sends DM_UPDATEARGS only when this answer
        // is nonzero.
        const int store = r == 1 ? 1 : r == 2 ? 0 : (result != -1 && result != IDCANCEL);
        return answer(store);
    }
    case DM_UPDATEARGS:
        // While muted the callback is not asked and the values are transferred all the same, since
        // call_callback then gives 0.
        if (call_callback(message, wparam, lparam) != 2) transfer_all(0);
        return answer(0);
    case DM_ENDFORM: {
        const LPARAM validate_unless_cancel = MAKELPARAM(wparam != IDCANCEL ? 1 : 0, 0);
        // A child form cannot end by itself: the parent validates and decides, and its answer is
        // passed on. The child's own state and result stay as they are.
        if (flags & FORM_CHILD)
            return answer(SendMessage(GetParent(hwnd), DM_SUSPEND, wparam, validate_unless_cancel));
        return on_suspend(wparam, validate_unless_cancel);
    }
    case DM_GETLABEL: {
        const int r = call_callback(message, wparam, lparam);
        if (r == 1) return answer(1);
        if (r == 2) return answer(0);
        // The high word of wparam is the control's id and the low word the size of the buffer that
        // lparam points to.
        return answer(label_of(HIWORD(wparam), reinterpret_cast<char*>(lparam), LOWORD(wparam)) ? 1 : 0);
    }
    case DM_SETACTIVE:
        if (wparam & 1)
            flags |= FORM_ALWAYS_ACTIVE;
        else
            flags &= ~FORM_ALWAYS_ACTIVE;
        return answer(0);
    case DM_GETNAME: {
        auto* buffer = reinterpret_cast<char*>(lparam);
        if (buffer == nullptr || wparam == 0) return answer(0);
        // A short buffer gets a cut name, and the answer is the length really stored: "ORDERS"
        // into 5 bytes gives "ORDE" and 4.
        std::snprintf(buffer, wparam, "%s", template_name);
        return answer(static_cast<LRESULT>(std::strlen(buffer)));
    }
    default: // DM_SHOWN, DM_TERMINATE, DM_NEXTTAB and the rest: the callback only
        return answer(call_callback(message, wparam, lparam));
    }
}

// Ids 1 to 255 with notification code 0 are the buttons that end the form. A control marked
// CTL_NAMED can hold that back by answering 0. For other ids or codes it is the reverse: the form
// ends only if the control answers nonzero.
INT_PTR FORM::on_command(WPARAM wparam, LPARAM lparam) {
    if (call_callback(WM_COMMAND, wparam, lparam) != 0) return TRUE;
    const int id = LOWORD(wparam);
    DLGCONTROL* c = control_by_id(id);
    if (HIWORD(wparam) == 0 && id >= 1 && id <= 255) {
        // Moving the focus first lets the field being edited lose it and finish its own work
        // before DM_SUSPEND validates, also when the button was chosen by a key.
        if (HWND button = GetDlgItem(hwnd, id)) SetFocus(button);
        if (c != nullptr && (c->flags & CTL_NAMED) && c->on_command(wparam, lparam) == 0) return TRUE;
        end_with(id);
        return TRUE;
    }
    if (c != nullptr && c->on_command(wparam, lparam) != 0) end_with(id);
    return TRUE;
}

// Asks the controls in list order until one answers nonzero, then sends the request to the main
// window, if there is one.
INT_PTR FORM::on_help(HELPINFO* info) {
    if (info == nullptr) return FALSE;
    for (int32_t i = 0; i < controls_.count(); ++i) {
        DLGCONTROL* c = controls_[i];
        if (c->handle_message(c->hwnd, DM_GETHELPID, 0, reinterpret_cast<LPARAM>(info)) != 0) break;
    }
    // An id within 16 bits is relative to the form: with a help_base of 0x20000, 0x15 becomes
    // 0x20015. Larger ids are taken as complete.
    if (info->dwContextId < 0x10000) info->dwContextId |= help_base;
    if (HWND main = forms_hooks()->main_window())
        SendMessage(main, HELP_REQUEST, 0, reinterpret_cast<LPARAM>(info));
    return answer(1);
}

LRESULT FORM::handle_message(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message >= DM_INITIALISE && message <= DM_GETNAME) return handle_dm(message, wparam, lparam);
    switch (message) {
    case WM_INITDIALOG:
        return FALSE; // the dialogue manager sets no focus
    case WM_CLOSE:
        // The close box takes the same way as Cancel, without validation, and the callback may
        // still refuse. The window is not destroyed here.
        SendMessage(hwnd, DM_SUSPEND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        return on_command(wparam, lparam);
    case WM_HSCROLL:
    case WM_VSCROLL: {
        if (call_callback(message, wparam, lparam) != 0) return TRUE;
        auto bar = reinterpret_cast<HWND>(lparam);
        // A scroll bar belonging to the window itself sends no handle, so there is no control to
        // ask and the message stays unhandled.
        DLGCONTROL* c = bar != nullptr ? control_by_id(GetDlgCtrlID(bar)) : nullptr;
        if (c == nullptr) return FALSE;
        c->on_scroll(LOWORD(wparam), bar);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const int r = call_callback(message, wparam, lparam);
        if (r == 1) return answer(TRUE);
        if (r == 2) return FALSE;
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
        for (int32_t i = 0; item != nullptr && i < controls_.count(); ++i)
            if (controls_[i]->hwnd == item->hwndItem) return answer(controls_[i]->on_draw(item));
        return FALSE;
    }
    case WM_HELP:
        return on_help(reinterpret_cast<HELPINFO*>(lparam));
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command internally, so they are masked off
        // before comparing.
        if ((wparam & 0xFFF0) == SC_SAVE_PLACEMENT) {
            save_window_position(hwnd, placement_key().c_str());
            return TRUE;
        }
        break;
    case DM_SETDEFID: {
        // The old default has to be asked for now, before the dialogue manager records the new
        // one, so that its button can lose the heavy border.
        const LRESULT current = SendMessage(hwnd, DM_GETDEFID, 0, 0);
        if (HIWORD(current) == DC_HASDEFID && LOWORD(current) >= 1 && LOWORD(current) <= 255)
            SendDlgItemMessage(hwnd, LOWORD(current), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (wparam >= 1 && wparam <= 255)
            SendDlgItemMessage(hwnd, static_cast<int>(wparam), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return FALSE; // then the dialogue manager's own handling
    }
    case WM_ERASEBKGND:
        fill_face(hwnd, reinterpret_cast<HDC>(wparam));
        return answer(1);
    case WM_NCPAINT:
        if (draw_3d_nonclient(hwnd, 1, GetActiveWindow() == hwnd || (flags & FORM_ALWAYS_ACTIVE)))
            return answer(1);
        break;
    // Answering 1 lets the change of activation go ahead; 0 could keep the caption from turning
    // inactive.
    case WM_NCACTIVATE:
        if (draw_3d_nonclient(hwnd, 0, wparam != 0 || (flags & FORM_ALWAYS_ACTIVE))) return answer(1);
        break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        const auto look =
            reinterpret_cast<uintptr_t>(GetProp(reinterpret_cast<HWND>(lparam), CONTROL_COLOUR_PROPERTY));
        if (look == 0) break;
        auto dc = reinterpret_cast<HDC>(wparam);
        if (look & 0x8) SetBkMode(dc, TRANSPARENT);
        if (look & 0x4) SetBkColor(dc, ui_look().face);
        // For the colour messages the dialogue procedure returns the brush itself and not TRUE
        // with DWLP_MSGRESULT. A value of 0x5 sets the face colour and returns the brush; 0x4
        // alone sets the colour and goes on to the callback.
        if (look & 0x1) return reinterpret_cast<INT_PTR>(ui_look().face_brush);
        break;
    }
    default:
        break;
    }
    // Any other message: the callback's. The toolkit's range and the application's messages
    // answer with the callback's value; a window message is handled when it answers 1.
    if (message >= 0x600) return answer(call_callback(message, wparam, lparam));
    if (message > DM_REPOSITION) {
        const int r = call_callback(message, wparam, lparam);
        return r != 0 ? answer(r) : FALSE;
    }
    // Cleared before the callback runs, so a handled message gives 0 unless the callback stores a
    // result itself.
    if (hwnd != nullptr) SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
    return call_callback(message, wparam, lparam) == 1 ? TRUE : FALSE;
}
