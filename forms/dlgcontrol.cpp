/*
 * Implements the default behaviour of a form control, which control classes override where they
 * need more. parse_caption fills the help id, name and flags from the parameter text and hands the
 * remainder back to its caller. Values pass through the window's text: the getters read it with
 * text(), scan it and write the result only on success, and the setters format it back. Because
 * text() fills one buffer for all controls, its result has to be used or copied before any
 * control's text is read again.
 */
#include "forms/dlgcontrol.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/scanner.h"
#include "forms/alert.h"
#include "forms/controlkinds.h"
#include "platform/msgbox.h"
#include "platform/winctl.h"

namespace {

// The text all controls share (DLGCONTROL::text).
char shared_text[1024];

// "<HEX>" at p: the number and the text after ">"; p unchanged when it is not there.
bool read_help_id(const char*& p, uint32_t& out) {
    if (*p != '<') return false;
    const char* q = p + 1;
    uint32_t v = 0;
    int digits = 0;
    // Eight digits fill 32 bits. A ninth leaves q on a digit instead of >, so the whole mark is
    // refused and p stays where it was.
    while (std::isxdigit(static_cast<unsigned char>(*q)) && digits < 8) {
        v = v * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(*q))
                                               ? *q - '0'
                                               : std::toupper(static_cast<unsigned char>(*q)) - 'A' + 10);
        ++q;
        ++digits;
    }
    if (digits == 0 || *q != '>') return false;
    out = v;
    p = q + 1;
    return true;
}

struct FLAGLETTER {
    char letter;
    uint32_t bit;
};
// Case matters: D and d set different bits, and h is here while H is not. F and H have no row
// because parse_caption acts on them directly.
const FLAGLETTER flag_letters[] = {
    {'D', CTL_BOUND},
    {'U', CTL_BOUND_ON_STORE},
    {'X', CTL_X},
    {'L', CTL_L},
    {'S', CTL_S},
    {'h', CTL_h},
    {'C', CTL_C},
    {'d', CTL_d},
    {'E', CTL_E},
    {'!', CTL_TAKES_FOCUS},
    {'N', CTL_N},
    {'I', CTL_LABEL_MINUS_256},
    {'G', CTL_LABEL_LOW_BYTE},
    {'1', CTL_1},
    {'2', CTL_2},
    {'3', CTL_3},
    {'4', CTL_4},
};

// Only white space from p on.
bool blank_from(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

// What follows a number: nothing, or the unit (a case-insensitive prefix) and white space.
bool only_unit_follows(const char* p, const char* unit) {
    if (blank_from(p)) return true;
    return unit != nullptr && unit[0] != '\0' && scan_keyword_prefix(p, unit) && blank_from(p);
}

} // namespace

DLGCONTROL::DLGCONTROL(HWND window, const char* name) {
    hwnd = window;
    set_name(name);
    if (window != nullptr)
        SetWindowLong(window, GWL_EXSTYLE, GetWindowLong(window, GWL_EXSTYLE) | WS_EX_NOPARENTNOTIFY);
}

DLGCONTROL::~DLGCONTROL() {
    // Detaching comes first, so that the messages DestroyWindow sends do not reach an object that
    // is being destroyed.
    unsubclass();
    // Only a window the control made is destroyed, and IsWindow covers one that has already gone
    // with its parent.
    if ((flags & CTL_OWN_WINDOW) && hwnd != nullptr && IsWindow(hwnd)) {
        HWND window = hwnd;
        hwnd = nullptr;
        DestroyWindow(window);
    }
}

LRESULT DLGCONTROL::handle_message(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == DM_GETHELPID) {
        auto* request = reinterpret_cast<HELPINFO*>(lparam);
        if (request == nullptr) return 0;
        HWND asked = static_cast<HWND>(request->hItemHandle);
        // A request about a child window, such as the edit inside a combo box, counts as a request
        // about the control.
        if (hwnd != nullptr && asked != nullptr && IsChild(hwnd, asked)) asked = hwnd;
        if ((hwnd != nullptr && asked == hwnd) || wparam != 0) {
            request->hItemHandle = hwnd;
            request->iCtrlId = id();
            request->dwContextId = help_id != 0 ? help_id : static_cast<DWORD>(id());
            return 1;
        }
        return 0;
    }
    return default_proc(message, wparam, lparam);
}

const char* DLGCONTROL::query_help_name() {
    if (help_built_) return help_context_.c_str();
    char answer[100];
    if (!ask_parent_help_name(answer)) {
        answer[0] = '\0';
        int n = id();
        if (n >= 1 && n <= 255) {
            char window_text[100] = {};
            if (hwnd != nullptr) GetWindowText(hwnd, window_text, sizeof window_text);
            size_t k = 0;
            // A text of &Save as... gives Saveas. A text without letters or digits leaves the
            // answer empty, and null is then passed on.
            for (const char* p = window_text; *p != '\0' && k + 1 < sizeof answer; ++p)
                if (std::isalnum(static_cast<unsigned char>(*p))) answer[k++] = *p;
            answer[k] = '\0';
        } else if (!name_.empty()) {
            std::snprintf(answer, sizeof answer, "%s", name_.c_str());
        }
    }
    return make_help_name(answer[0] != '\0' ? answer : nullptr);
}

const char* DLGCONTROL::type_keyword() {
    return control_kind_keyword(kind);
}

int DLGCONTROL::on_command(WPARAM, LPARAM) {
    return 0;
}

int DLGCONTROL::on_scroll(int, HWND) {
    return 0;
}

LRESULT DLGCONTROL::on_draw(DRAWITEMSTRUCT*) {
    return 0;
}

int DLGCONTROL::validate(int) {
    return 1;
}

void DLGCONTROL::transfer(int) {}

int DLGCONTROL::get_int(int32_t& out, const char* unit) {
    const char* p = text(31);
    // A blank field is refused and out keeps its value, as with any other failure here, so a
    // caller can preset a default.
    if (blank_from(p)) return 0;
    int32_t value = 0;
    if (!scan_long(p, value) || !only_unit_follows(p, unit)) return 0;
    out = value;
    return 1;
}

void DLGCONTROL::set_int(int32_t value, const char* unit) {
    if (unit != nullptr && unit[0] != '\0')
        set_textf("%ld %s", static_cast<long>(value), unit);
    else
        set_textf("%ld", static_cast<long>(value));
}

int DLGCONTROL::get_real(double& out, const char* unit) {
    const char* p = text(39);
    double value = 0;
    if (!scan_double(p, value) || !only_unit_follows(p, unit)) return 0;
    out = value;
    return 1;
}

void DLGCONTROL::set_real(double value, const char* unit) {
    if (unit != nullptr && unit[0] != '\0')
        set_textf("%g%s", value, unit);
    else
        set_textf("%g", value);
}

void DLGCONTROL::set_name(const char* text) {
    name_ = text != nullptr ? text : "";
}

// With reset, =<1F>Width,DU,0,100 gives help id 31, the name Width and the flags CTL_NAMED,
// CTL_BOUND and CTL_BOUND_ON_STORE, and returns a pointer to 0,100. The result points into text,
// which has to stay alive while it is used.
const char* DLGCONTROL::parse_caption(const char* text, int reset) {
    if (text == nullptr) text = "";
    const char* p = text;
    if (*p != '=') {
        uint32_t help = 0;
        if (read_help_id(p, help)) help_id = help;
        if (hwnd != nullptr) SetWindowText(hwnd, p);
        return nullptr;
    }
    ++p;
    // A reset also drops the bits that have no letter, such as CTL_3D and CTL_OWN_WINDOW, so they
    // have to be set after this call. secondary_style is not cleared in either case.
    flags = reset ? CTL_NAMED : (flags | CTL_NAMED);
    uint32_t help = 0;
    if (read_help_id(p, help)) help_id = help;
    std::string name;
    if (*p == '"') {
        // Inside quotes a comma belongs to the name, and "A ""B""" gives A "B". Text between the
        // closing quote and the next comma is skipped.
        for (++p; *p != '\0'; ++p) {
            if (*p == '"') {
                if (p[1] != '"') {
                    ++p;
                    break;
                }
                ++p; // a doubled quote stands for one
            }
            name.push_back(*p);
        }
        while (*p != '\0' && *p != ',')
            ++p;
    } else {
        while (*p != '\0' && *p != ',')
            name.push_back(*p++);
    }
    if (name.size() > 63) name.resize(63);
    set_name(name.c_str());
    if (*p != ',') return p; // no flags and no class parameters: p is at the end
    ++p;
    for (; *p != '\0' && *p != ','; ++p) {
        char c = *p;
        if (c == 'F') {
            // Bits 0, 1 and 6 are the ones reports_system_command tests for SC_SIZE, SC_MOVE and
            // SC_CLOSE; they take effect there only together with flag S.
            secondary_style |= 0x43;
        } else if (c == 'H') {
            if (hwnd != nullptr) {
                EnableWindow(hwnd, FALSE);
                ShowWindow(hwnd, SW_HIDE);
            }
        } else {
            uint32_t bit = 0;
            for (const FLAGLETTER& f : flag_letters)
                if (f.letter == c) bit = f.bit;
            if (bit != 0)
                flags |= bit;
            else
                MessageBeep(0);
        }
    }
    if (*p == ',') ++p;
    return p;
}

HFONT DLGCONTROL::font() {
    HFONT f = hwnd != nullptr ? reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)) : nullptr;
    return f != nullptr ? f : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

const char* DLGCONTROL::text(int limit) {
    // GetWindowText counts the terminator, so n + 1 just fills the 1024 bytes when n is 1023.
    int n = limit < 0 || limit >= 1024 ? 1023 : limit;
    shared_text[0] = '\0';
    if (hwnd != nullptr) GetWindowText(hwnd, shared_text, n + 1);
    return shared_text;
}

void DLGCONTROL::enable_with_label(int on) {
    if (hwnd == nullptr) return;
    EnableWindow(hwnd, on ? TRUE : FALSE);
    // The label is found by position alone: it is whatever window comes directly before this one
    // in Z order.
    if (HWND label = GetWindow(hwnd, GW_HWNDPREV)) EnableWindow(label, on ? TRUE : FALSE);
}

void DLGCONTROL::enable_run(int on) {
    if (hwnd == nullptr) return;
    // With id 0x205 the run is 0x200: followers 0x206 and 0x207 are switched too, and 0x300 ends
    // the walk. Windows before this one are not touched, so a whole run needs the call on its
    // first window.
    int run = id() & ~0xFF;
    EnableWindow(hwnd, on ? TRUE : FALSE);
    for (HWND w = GetWindow(hwnd, GW_HWNDNEXT); w != nullptr && (GetDlgCtrlID(w) & ~0xFF) == run;
         w = GetWindow(w, GW_HWNDNEXT))
        EnableWindow(w, on ? TRUE : FALSE);
}

RECT DLGCONTROL::window_rect_in_parent() {
    RECT r{0, 0, 0, 0};
    if (hwnd == nullptr) return r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT DLGCONTROL::rect_in_parent() {
    return window_rect_in_parent();
}

void DLGCONTROL::inflate_to(int margin, const RECT* extra) {
    if (hwnd == nullptr) return;
    RECT r = window_rect_in_parent();
    if (extra != nullptr) UnionRect(&r, &r, extra);
    InflateRect(&r, margin, margin);
    MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

int DLGCONTROL::validate_text(int minimum, int maximum, const uint8_t* allowed, int quiet) {
    const char* t = text(-1);
    const int length = static_cast<int>(std::strlen(t));
    char problem[64] = {};
    int bad = -1;
    // Equal bounds, such as 0 and 0, switch the length check off.
    if (minimum != maximum) {
        if (length < minimum) {
            if (minimum == 1)
                std::snprintf(problem, sizeof problem, "cannot be left blank!");
            else
                std::snprintf(problem, sizeof problem, "must have at least %d characters!", minimum);
        } else if (length > maximum) {
            std::snprintf(problem, sizeof problem, "cannot have more than %d characters!", maximum);
        }
    }
    if (problem[0] == '\0' && allowed != nullptr) {
        for (int i = 0; i < length; ++i)
            if (allowed[static_cast<unsigned char>(t[i])] == 0) {
                bad = i;
                std::snprintf(problem, sizeof problem, "contains an invalid character: '%c'.", t[i]);
                break;
            }
    }
    // From here on only problem, bad and length are used, since the messages below may lead to
    // another text() call that overwrites t.
    if (problem[0] == '\0') return 1;
    if (!quiet) {
        char label[100] = {};
        HWND form = hwnd != nullptr ? GetParent(hwnd) : nullptr;
        // The id goes in the high word and the buffer size in the low word: id 0x12 asks with
        // 0x120064.
        WPARAM request = (static_cast<WPARAM>(id() & 0xFFFF) << 16) | sizeof label;
        if (form != nullptr &&
            SendMessage(form, DM_GETLABEL, request, reinterpret_cast<LPARAM>(label)) != 0) {
            label[sizeof label - 1] = '\0';
            alert_warning("Field '%s' %s", label, problem);
        } else {
            alert_warning("Text field %s", problem);
        }
        set_focus();
        if (hwnd != nullptr) {
            // A bad character is selected; after a length problem the caret goes to the end of the
            // text.
            if (bad >= 0)
                SendMessage(hwnd, EM_SETSEL, static_cast<WPARAM>(bad), bad + 1);
            else
                SendMessage(hwnd, EM_SETSEL, static_cast<WPARAM>(length), length);
        }
    }
    return 0;
}
