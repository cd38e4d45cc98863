/*
 * Gives system edit windows the toolkit's text, keys and look, and moves their contents to and
 * from a bound buffer or property text. A constructor reads the template's parameters, then setup
 * picks the font and subclasses the window, and last the bound value is loaded. From then on
 * SendMessage to the window passes through EDITBASE::handle_message, which converts line ends and
 * trims, while default_proc reaches the raw text of the system edit; which of the two is called
 * decides what lengths and positions mean. Edit notifications come in through on_command, share
 * edit_command and end in the derived class's transfer.
 */
#include "forms/textedit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/pathutil.h"
#include "core/propertytext.h"
#include "forms/alert.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"
#include "platform/msgbox.h"
#include "platform/winbase.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

constexpr const char* MARK_PROPERTY = "XJ3DCTL";
// The message of Ctrl+E in a multi-line edit: its shortcuts.
constexpr int MSG_EDIT_SHORTCUTS = 0xF300;
// The file Ctrl+L puts into a multi-line edit.
constexpr const char* CUTTING_FILE = "CUTTING.TXT";
// The limit of edits whose minimum and maximum are equal.
constexpr int UNLIMITED_TEXT = 32766;

// "\n" not already after "\r" becomes "\r\n".
std::string to_crlf(const char* text) {
    std::string out;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        // The test for the first character keeps p[-1] from reading before the string. "a\nb\r\n"
        // becomes "a\r\nb\r\n": the pair already there is left alone.
        if (*p == '\n' && (p == text || p[-1] != '\r')) out.push_back('\r');
        out.push_back(*p);
    }
    return out;
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    // A blank string ends here, so the search from the end below is sure to find something. For "
    // ab \n" a is 1 and b is 2, which keeps 2 characters.
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

} // namespace

// ---- EDITBASE ----

EDITBASE::EDITBASE(HWND window) : DLGCONTROL(window, nullptr) {
    // The frame is drawn in the window's border, so an edit without WS_BORDER starts with none.
    // The style is read only here; set_frame changes the choice later.
    if (window != nullptr) no_frame = (GetWindowLong(window, GWL_STYLE) & WS_BORDER) ? 0 : 1;
}

EDITBASE::~EDITBASE() {
    // The window may be gone before its object, hence the IsWindow test.
    if (hwnd != nullptr && IsWindow(hwnd)) RemoveProp(hwnd, MARK_PROPERTY);
}

bool EDITBASE::multiline() const {
    return hwnd != nullptr && (GetWindowLong(hwnd, GWL_STYLE) & ES_MULTILINE) != 0;
}

void EDITBASE::setup(bool in_3d_form) {
    if (hwnd == nullptr) return;
    HFONT f = nullptr;
    if (multiline())
        f = ui_multiline_edit_font();
    else if (HWND form = GetParent(hwnd))
        f = reinterpret_cast<HFONT>(SendMessage(form, WM_GETFONT, 0, 0));
    if (f != nullptr) SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
    if ((ui_look_flags & LOOK_NEW_SHELL) && !in_3d_form && !(flags & CTL_3D)) {
        const LONG style = GetWindowLong(hwnd, GWL_STYLE);
        if (style & (WS_VSCROLL | WS_HSCROLL)) inflate_to(-1, nullptr);
        if (flags & CTL_4) {
            RECT r = window_rect_in_parent();
            MoveWindow(hwnd, r.left, r.top + 1, r.right - r.left, r.bottom - r.top, TRUE);
        }
    }
    // A disabled edit gets no mark here; WM_ENABLE sets it when the window is enabled and takes it
    // away when it is disabled.
    if ((flags & CTL_2) && IsWindowEnabled(hwnd)) set_3d_mark(1);
    // Subclassing comes last, so the font message above still goes straight to the system edit.
    // The test lets setup run again on a window that is already subclassed.
    if (saved_proc == nullptr) subclass(hwnd);
}

void EDITBASE::focus(int select) {
    if (hwnd == nullptr) return;
    SetFocus(hwnd);
    if (select == 1 && !multiline())
        SendMessage(hwnd, EM_SETSEL, 0, -1);
    else
        SendMessage(hwnd, EM_SETSEL, static_cast<WPARAM>(-1), 0);
}

void EDITBASE::set_3d_mark(int on) {
    if (hwnd == nullptr) return;
    if (on)
        SetProp(hwnd, MARK_PROPERTY, reinterpret_cast<HANDLE>(EDIT_3D_MARK));
    else
        RemoveProp(hwnd, MARK_PROPERTY);
}

void EDITBASE::set_frame(int on) {
    no_frame = on ? 0 : 1;
}

LRESULT EDITBASE::notify(UINT message, WPARAM wparam, LPARAM lparam) {
    HWND parent = hwnd != nullptr ? GetParent(hwnd) : nullptr;
    // Without a parent the answer is 0, which the key handlers read as "not taken", so the key
    // goes on to the edit.
    return parent != nullptr ? SendMessage(parent, message, wparam, lparam) : 0;
}

int EDITBASE::edit_command(WPARAM wparam, UINT focus_message, UINT change_message,
                           bool only_focused_or_filled) {
    const WORD code = HIWORD(wparam);
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        // The value is stored before the form is told, so a form that reads its variable in the
        // handler finds the current text. The change branch keeps the same order.
        if (flags & CTL_X) transfer(0);
        if (flags & CTL_3) notify(focus_message, static_cast<WPARAM>(id()), code);
    } else if (code == EN_CHANGE) {
        if (flags & CTL_BOUND) transfer(0);
        // When only_focused_or_filled is set, emptying an edit that lacks the focus sends nothing,
        // while filling it does.
        if ((flags & CTL_L) &&
            (!only_focused_or_filled || GetFocus() == hwnd || default_proc(WM_GETTEXTLENGTH, 0, 0) > 0))
            notify(change_message, static_cast<WPARAM>(id()), 0);
    }
    return 0;
}

std::string EDITBASE::read_text() {
    if (hwnd == nullptr) return "";
    // default_proc is needed here: handle_message answers WM_GETTEXT and WM_GETTEXTLENGTH by
    // calling this method, so SendMessage would recurse without end.
    const auto length = static_cast<size_t>(std::max<LRESULT>(0, default_proc(WM_GETTEXTLENGTH, 0, 0)));
    std::vector<char> raw(length + 1, '\0');
    default_proc(WM_GETTEXT, raw.size(), reinterpret_cast<LPARAM>(raw.data()));
    std::string text(raw.data());
    if (!multiline()) return trimmed(text);
    std::string out;
    out.reserve(text.size() + 1);
    // Only a "\r" directly before "\n" is dropped; a lone one stays. Text that is not empty then
    // gets a closing "\n" if it lacks one, so "a\r\nb" is read as "a\nb\n".
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
    if (!out.empty() && out.back() != '\n') out.push_back('\n');
    return out;
}

std::string EDITBASE::text_copy() {
    return read_text();
}

void EDITBASE::append_text(const char* text, int new_line) {
    if (hwnd == nullptr) return;
    DWORD start = 0, end = 0;
    SendMessage(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Selection positions count the raw text with its "\r\n" pairs. WM_GETTEXTLENGTH sent through
    // the window would give the converted length and put the caret in the wrong place.
    const auto length = static_cast<int>(default_proc(WM_GETTEXTLENGTH, 0, 0));
    SendMessage(hwnd, EM_SETSEL, static_cast<WPARAM>(length), length);
    bool break_first = false;
    if (new_line && length > 0) {
        std::vector<char> raw(static_cast<size_t>(length) + 1, '\0');
        default_proc(WM_GETTEXT, raw.size(), reinterpret_cast<LPARAM>(raw.data()));
        break_first = raw[static_cast<size_t>(length) - 1] != '\n';
    }
    std::string add(break_first ? 1 : 0, '\n');
    add.append(text != nullptr ? text : "");
    // Sent to the window, not to default_proc, so that a multi-line edit has its "\n" turned into
    // "\r\n" on the way. The saved selection stays valid because text is added only behind it.
    SendMessage(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(add.c_str()));
    SendMessage(hwnd, EM_SETSEL, start, static_cast<LPARAM>(end));
}

void EDITBASE::replace_with_cutting_file() {
    // The whole file, as text, within the edit's limit; the replacement can be undone.
    std::string found;
    std::FILE* file =
        path_search_find(nullptr, CUTTING_FILE, found) ? open_regular_file(found.c_str(), "rb") : nullptr;
    if (file == nullptr) {
        MessageBeep(0);
        return;
    }
    const auto limit = static_cast<size_t>(std::max<LRESULT>(0, SendMessage(hwnd, EM_GETLIMITTEXT, 0, 0)));
    std::string text(limit, '\0');
    // No more than the edit's limit is read, however long the file is. The binary mode leaves the
    // line ends as they are in the file, and EM_REPLACESEL converts them below.
    const size_t n = std::fread(text.data(), 1, limit, file);
    std::fclose(file);
    text.resize(n);
    const size_t nul = text.find('\0'); // read as text: it ends at a NUL
    if (nul != std::string::npos) text.resize(nul);
    if (text.empty()) {
        MessageBeep(0);
        return;
    }
    // EM_REPLACESEL replaces only the selection, so everything is selected first.
    SendMessage(hwnd, EM_SETSEL, 0, -1);
    SendMessage(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

LRESULT EDITBASE::on_char(HWND window, WPARAM wparam, LPARAM lparam) {
    const unsigned ch = static_cast<unsigned>(wparam & 0xFF);
    // The form is asked before any shortcut or filter applies, and a non-zero answer uses the
    // character up. The character goes in the high word and the control id in the low one: "A" in
    // control 3 is sent as 0x00410003.
    if ((flags & (CTL_EDIT_ALL_KEYS | CTL_EDIT_CHARS_FIRST)) &&
        notify(DM_CHAR, (static_cast<WPARAM>(ch) << 16) | (static_cast<WPARAM>(id()) & 0xFFFF),
               reinterpret_cast<LPARAM>(window)) != 0)
        return 0;
    if (multiline()) {
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        // Ctrl with a letter arrives as the letter's place in the alphabet: 1 is Ctrl+A, 5 Ctrl+E,
        // 6 Ctrl+F and 12 Ctrl+L.
        switch (ch) {
        case 27:
            // Esc cancels the form (as its Cancel button does: nothing stored, not accepted).
            notify(DM_ENDFORM, IDCANCEL, 0);
            return 0;
        // Ctrl+Enter arrives as a line feed and ends the form under this edit's own id. If Ctrl is
        // not down, the character goes to the edit as usual.
        case 10:
            if (!ctrl) break;
            notify(DM_ENDFORM, static_cast<WPARAM>(id()), 0);
            return 0;
        case 1:
            SendMessage(window, EM_SETSEL, 0, -1);
            return 0;
        case 5:
            alert_warning_id(MSG_EDIT_SHORTCUTS);
            return 0;
        case 6:
            if (choose_multiline_edit_font())
                SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(ui_multiline_edit_font()), TRUE);
            return 0;
        case 12:
            replace_with_cutting_file();
            return 0;
        default:
            break;
        }
    } else if (ch >= 32 && filter != nullptr && (*filter)[ch] == 0) {
        // Codes below 32 do not reach this branch, so Backspace (8) works whatever the filter
        // allows.
        MessageBeep(0);
        return 0;
    }
    return default_proc(WM_CHAR, wparam, lparam);
}

LRESULT EDITBASE::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SETTEXT:
    case EM_REPLACESEL:
        if (multiline() && lparam != 0) {
            const std::string converted = to_crlf(reinterpret_cast<const char*>(lparam));
            // The converted copy lives until default_proc returns, which is as long as the system
            // edit needs the pointer.
            return default_proc(message, wparam, reinterpret_cast<LPARAM>(converted.c_str()));
        }
        break;
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<char*>(lparam);
        if (out == nullptr || wparam == 0) return 0;
        const std::string t = read_text();
        // wparam counts the closing NUL as well. With a buffer of 4 and the text "a\nb\n", 3
        // characters are copied and 3 is the answer.
        const size_t n = std::min(t.size(), static_cast<size_t>(wparam) - 1);
        std::memcpy(out, t.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        // The length must match what WM_GETTEXT gives, or callers would size their buffers
        // wrongly. Raw "a\r\nb\r\nc" has 7 characters but is read as "a\nb\nc\n", which has 6.
        return static_cast<LRESULT>(read_text().size());
    case WM_CHAR:
        return on_char(window, wparam, lparam);
    case WM_KEYDOWN:
    case WM_KEYUP:
        if ((flags & (CTL_EDIT_ALL_KEYS | CTL_EDIT_KEYS_FIRST)) &&
            notify(message == WM_KEYDOWN ? DM_KEYDOWN : DM_KEYUP,
                   (static_cast<WPARAM>(wparam & 0xFFFF) << 16) | (static_cast<WPARAM>(id()) & 0xFFFF),
                   lparam) != 0)
            return 0;
        break;
    case WM_MOUSEWHEEL:
        // One wheel message becomes one press and release of an arrow key, however large the delta
        // is, and the edit itself does not scroll.
        if (flags & CTL_EDIT_KEYS_FIRST) {
            const WPARAM vk = GET_WHEEL_DELTA_WPARAM(wparam) > 0 ? VK_UP : VK_DOWN;
            const WPARAM w = (vk << 16) | (static_cast<WPARAM>(id()) & 0xFFFF);
            notify(DM_KEYDOWN, w, 0);
            notify(DM_KEYUP, w, 0);
            return 0;
        }
        break;
    case WM_GETDLGCODE: {
        LRESULT code = default_proc(message, wparam, lparam) | static_cast<LRESULT>(extra_dialog_code);
        // These codes keep the dialog manager from using keys such as Tab, Enter and the arrows
        // itself, so they arrive as key messages and can be forwarded.
        if (flags & CTL_EDIT_ALL_KEYS) code |= DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        return code;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // The form hears of the double click before DM_ENDFORM can end it. With CTL_d alone the
        // click still goes on to the edit.
        if (flags & CTL_d) notify(DM_DBLCLK, static_cast<WPARAM>(id()), static_cast<LPARAM>(wparam));
        if (flags & CTL_E) {
            // A double click accepts the form.
            notify(DM_ENDFORM, static_cast<WPARAM>(id()), 0);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (flags & CTL_h) notify(DM_HOVER, reinterpret_cast<WPARAM>(window), id());
        break;
    case WM_ENABLE:
        if (flags & CTL_2) set_3d_mark(wparam != 0 ? 1 : 0);
        break;
    case WM_PAINT:
        if (!(flags & CTL_3D) && (flags & CTL_1) && !IsWindowEnabled(window)) {
            // Nothing is painted, but the window must still be marked valid, or the system would
            // go on sending WM_PAINT.
            ValidateRect(window, nullptr);
            return 0;
        }
        break;
    case WM_NCPAINT: {
        // The system draws its border first and the frame goes over it; in the other order the
        // frame would be painted out.
        const LRESULT r = default_proc(message, wparam, lparam);
        // The 3-D frame in the border of the window.
        if (!(flags & CTL_3D) && !no_frame) draw_3d_window_frame(window);
        return r;
    }
    case WM_SHOWWINDOW:
        if (wparam == 0 && !(flags & CTL_3D)) {
            RECT r = window_rect_in_parent();
            // The parent repaints one pixel more on each side than the window covered.
            InflateRect(&r, 1, 1);
            if (HWND parent = GetParent(window)) InvalidateRect(parent, &r, TRUE);
        }
        break;
    case WM_UPDATEUISTATE:
        if (ui_look_flags & LOOK_WIN2000) return 0;
        break;
    case DM_GETHELPID:
        // This message alone goes to the base class; the others left over go straight to the
        // window's own procedure.
        return DLGCONTROL::handle_message(window, message, wparam, lparam);
    default:
        break;
    }
    return default_proc(message, wparam, lparam);
}

// ---- TEXTEDIT ----

bool read_filter_field(const char*& cursor, FORM* form, const char* what, std::unique_ptr<CHARTABLE>& filter,
                       bool* upper_case, int with_controls) {
    const char* p = cursor;
    const bool from_arguments = p[0] == '*' && (p[1] == ',' || p[1] == '\0');
    const char* spec = p;
    // Declared outside the branch because spec may point into it until charset_from_spec has run.
    std::string taken;
    if (from_arguments) {
        p += p[1] == ',' ? 2 : 1;
        const char* t = nullptr;
        if (form != nullptr && form->args.take_text(t, what) && t != nullptr) taken = t;
        spec = taken.c_str();
    }
    if (upper_case != nullptr && *spec == 'U') {
        *upper_case = true;
        ++spec;
    }
    // The test comes after the "U" is stepped over, so a field of just "U" counts as empty: the
    // edit becomes upper case and still gets the caller's default filter. A missing argument also
    // counts as empty.
    const bool empty = *spec == '\0' || (!from_arguments && *spec == ',');
    const char* s = spec;
    if (charset_from_spec(s, filter, from_arguments ? '\0' : ',', with_controls) == 0) filter.reset();
    // For "*" the specification was read from another string, so the template cursor continues
    // from p: "*,0,80" leaves it at "0,80".
    cursor = from_arguments ? p : s;
    return empty;
}

TEXTEDIT::TEXTEDIT(HWND window) : EDITBASE(window) {}

TEXTEDIT::TEXTEDIT(const CONTROLSPEC& spec, const CHARTABLE* default_filter) : EDITBASE(spec.window) {
    const char* p = parse_caption(spec.params, 1);
    if (p != nullptr) {
        bool upper = false;
        const bool empty = read_filter_field(p, spec.form, name(), filter, &upper, 0);
        // The default table is copied, so each edit owns its filter and can drop it with
        // unique_ptr.
        if (empty && default_filter != nullptr) filter = std::make_unique<CHARTABLE>(*default_filter);
        if (upper && spec.window != nullptr)
            SetWindowLong(spec.window, GWL_STYLE, GetWindowLong(spec.window, GWL_STYLE) | ES_UPPERCASE);
        int64_t n = 0;
        // When param_int fails, the member keeps its default. A number out of range is clamped, so
        // 40000 becomes 32766.
        if (param_int(param_field_trimmed(p), spec.form, name(), n))
            minimum = static_cast<int>(std::clamp<int64_t>(n, 0, UNLIMITED_TEXT));
        if (param_int(param_field_trimmed(p), spec.form, name(), n))
            maximum = static_cast<int>(std::clamp<int64_t>(n, 0, UNLIMITED_TEXT));
        if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE | CTL_X)) {
            FORMVARIABLE v;
            if (spec.form != nullptr && spec.form->args.take_variable(v, 1, name())) buffer_ = v;
        } else if (p[0] == '*' && p[1] == '\0') {
            const char* t = nullptr;
            if (spec.form != nullptr && spec.form->args.take_text(t, name()) && spec.window != nullptr)
                SetWindowText(spec.window, t != nullptr ? t : "");
        } else if (spec.window != nullptr) {
            // The text is the whole rest of the parameters, commas included.
            SetWindowText(spec.window, p);
        }
    } else if (default_filter != nullptr) {
        filter = std::make_unique<CHARTABLE>(*default_filter);
    }
    // The limits wait until buffer_ is known, because set_limits reads its size.
    set_limits(minimum, maximum);
    setup(spec.form != nullptr && (spec.form->flags & FORM_3D));
    // The load follows setup, so WM_SETTEXT passes through handle_message and a multi-line edit
    // gets "\r\n" line ends.
    if (buffer_.pointer != nullptr) transfer(1);
}

size_t TEXTEDIT::store_limit() const {
    // Equal limits mean no limit, as for typing: what was typed is stored (as far as the buffer
    // reaches, which EM_LIMITTEXT keeps the typing within).
    const size_t most = minimum == maximum ? UNLIMITED_TEXT : static_cast<size_t>(std::max(0, maximum));
    // The last byte is left for the NUL: a maximum of 80 with a buffer of 32 allows 31 characters.
    return buffer_.size > 0 ? std::min(most, buffer_.size - 1) : 0;
}

void TEXTEDIT::set_limits(int minimum_length, int maximum_length) {
    minimum = minimum_length;
    maximum = maximum_length;
    if (hwnd == nullptr) return;
    size_t limit = minimum == maximum ? UNLIMITED_TEXT : static_cast<size_t>(std::max(0, maximum));
    // Never more than the bound buffer takes.
    if (buffer_.pointer != nullptr) limit = std::min(limit, buffer_.size - 1);
    SendMessage(hwnd, EM_LIMITTEXT, limit, 0);
}

void TEXTEDIT::bind_text(char* buffer, size_t size, int maximum_length) {
    flags |= CTL_BOUND;
    // A null buffer or a size of 0 unbinds the edit. That keeps set_limits from computing size - 1
    // on zero, and the transfer below then does nothing.
    buffer_ = buffer != nullptr && size > 0 ? FORMVARIABLE{buffer, size} : FORMVARIABLE{};
    set_limits(minimum, maximum_length >= 0 ? maximum_length : maximum);
    transfer(1);
}

void TEXTEDIT::store() {
    if (buffer_.pointer == nullptr || buffer_.size == 0) return;
    const std::string t = read_text();
    // The cut is made here as well as in the window, since EM_LIMITTEXT limits typing but not text
    // set by a program. With a buffer of 8 and the default limits, 12 characters are stored as 7
    // and a NUL at index 7.
    const size_t n = std::min(t.size(), store_limit());
    auto* out = static_cast<char*>(buffer_.pointer);
    std::memcpy(out, t.data(), n);
    out[n] = '\0';
}

void TEXTEDIT::transfer(int direction) {
    if (buffer_.pointer == nullptr || hwnd == nullptr) return;
    if (direction == 1) {
        const auto* in = static_cast<const char*>(buffer_.pointer);
        // A buffer without a NUL is read no further than its size, and the copy supplies the
        // terminator SetWindowText needs.
        const std::string t(in, strnlen(in, buffer_.size));
        SetWindowText(hwnd, t.c_str());
    } else {
        store();
    }
}

int TEXTEDIT::on_command(WPARAM wparam, LPARAM) {
    return edit_command(wparam, DM_TEXTFOCUS, DM_TEXTCHANGED, true);
}

int TEXTEDIT::validate(int quiet) {
    if (multiline()) return 1;
    // With CTL_N a disabled edit passes whatever it holds, because the user could not correct it.
    if ((flags & CTL_N) && hwnd != nullptr && !IsWindowEnabled(hwnd)) return 1;
    return validate_text(minimum, maximum, filter != nullptr ? filter->data() : nullptr, quiet);
}

HWND create_edit_child(HWND parent, DWORD ex_style, DWORD style, int id, const char* text) {
    return CreateWindowEx(ex_style, "edit", text != nullptr ? text : "", style | WS_CHILD, 0, 0, 1, 1, parent,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

TEXTEDIT* create_edit_window(HWND parent, DWORD style, int id, const char* text) {
    auto* edit = new TEXTEDIT(create_edit_child(parent, 0, style, id, text));
    edit->flags |= CTL_OWN_WINDOW;
    // The constructor used above sends no EM_LIMITTEXT, so this call makes the window keep to 9999
    // characters.
    edit->set_limits(0, 9999);
    edit->setup(false);
    return edit;
}

// ---- PROPEDIT ----

PROPEDIT::PROPEDIT(const CONTROLSPEC& spec) : EDITBASE(spec.window) {
    const char* p = parse_caption(spec.params, 1);
    if (p != nullptr) {
        // A letter or digit at the start marks a section name. Initial text without a section
        // therefore needs a comma first: ",Hello" sets "Hello", while "Hello" alone is taken as
        // the section.
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            const std::string s = param_field_trimmed(p);
            std::snprintf(section, sizeof section, "%s", s.c_str());
        } else if (*p == ',') {
            ++p;
        }
        if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
            FORMVARIABLE v;
            // The object belongs to the caller and only its pointer is kept, so it must outlive
            // the edit's transfers.
            if (spec.form != nullptr && spec.form->args.take_variable(v, sizeof(PROPERTYTEXT), name()))
                property = static_cast<PROPERTYTEXT*>(v.pointer);
        } else if (p[0] == '*' && (p[1] == '\0' || p[1] == ',')) {
            FORMVARIABLE v;
            if (spec.form != nullptr && spec.form->args.take_variable(v, sizeof(PROPERTYTEXT), name()) &&
                spec.window != nullptr)
                SetWindowText(spec.window, static_cast<PROPERTYTEXT*>(v.pointer)->text());
        } else if (spec.window != nullptr) {
            const std::string initial = param_field(p);
            SetWindowText(spec.window, initial.c_str());
        }
    }
    setup(spec.form != nullptr && (spec.form->flags & FORM_3D));
    if (property != nullptr) transfer(1);
}

void PROPEDIT::transfer(int direction) {
    if (property == nullptr || hwnd == nullptr) return;
    if (direction == 1) {
        const std::string lines =
            section[0] != '\0' ? property->section_text(section) : std::string(property->text());
        SetWindowText(hwnd, lines.c_str());
    } else {
        const std::string t = read_text();
        // Only the named section is replaced; the rest of the property text is left to the object.
        if (section[0] != '\0')
            property->replace_section(section, t.c_str());
        else
            property->set(t.c_str());
    }
}

int PROPEDIT::on_command(WPARAM wparam, LPARAM) {
    // Passing false has the change message sent even when the edit is emptied without the focus,
    // unlike in TEXTEDIT.
    return edit_command(wparam, DM_TEXTFOCUS, DM_TEXTCHANGED, false);
}

// ---- The kind table's constructors ----

DLGCONTROL* make_text_edit(const CONTROLSPEC& spec) {
    return new TEXTEDIT(spec, nullptr);
}

DLGCONTROL* make_name_edit(const CONTROLSPEC& spec) {
    return new TEXTEDIT(spec, ui_name_charset());
}

DLGCONTROL* make_property_edit(const CONTROLSPEC& spec) {
    return new PROPEDIT(spec);
}

DLGCONTROL* wrap_edit(HWND window) {
    auto* edit = new TEXTEDIT(window);
    // set_limits is not called for a wrapped window, so it keeps the typing limit it already had.
    edit->setup(false);
    return edit;
}
