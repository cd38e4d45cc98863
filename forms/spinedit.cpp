/*
 * Turns a template window into a frame around a numeric edit and two arrow buttons, and steps the
 * edit's value. A derived constructor creates the edit and hands it to build, which parses the
 * common head and the edit's own fields; the constructor then reads step and mode from the cursor
 * that build returns. Arrow clicks and the Up and Down keys meet in step_and_report, which calls
 * the virtual step and either tells the parent form or beeps. The remaining messages are relayed
 * between edit, arrows and form, so that the form deals with one control under the spin's id.
 */
#include "forms/spinedit.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/scanner.h"
#include "core/usermsg.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"
#include "platform/msgbox.h"
#include "platform/winctl.h"

namespace {

// The button is made a child of the spin's window, so its notifications reach the spin's
// handle_message and not the form.
GRAPHICBTN* make_arrow(HWND spin, int id, const char* bitmap) {
    GRAPHICBTN* b = create_graphic_button(spin, id, bitmap, BTN_NAMED | BTN_TWO_COLOURS, 1);
    b->set_colours({RGB(0, 0, 0), RGB(255, 255, 255)});
    b->flags |= CTL_AUTO_REPEAT;
    b->flags |= CTL_L;
    return b;
}

// "%N": the percentage, else 0.
int percent_of(const std::string& field) {
    // "%5" gives 5 and "%-5" gives -5. "%" alone gives 0, which the constructors take as "no
    // percentage" and then try the field as a number. The limit of a million keeps value * percent
    // within 64 bits for an int32 value.
    if (field.size() < 2 || field[0] != '%') return 0;
    return std::clamp(std::atoi(field.c_str() + 1), -1000000, 1000000);
}

} // namespace

SPINEDIT::SPINEDIT(const CONTROLSPEC& spec) : DLGCONTROL(spec.window, nullptr) {
    if (spec.window != nullptr) {
        SetWindowText(spec.window, "");
        SetWindowLong(spec.window, GWL_STYLE, GetWindowLong(spec.window, GWL_STYLE) & ~WS_BORDER);
        // A style changed with SetWindowLong shows in the window's border only after
        // SWP_FRAMECHANGED; the other flags leave place, size, order and activation alone.
        SetWindowPos(spec.window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

SPINEDIT::~SPINEDIT() {
    delete up;
    delete down;
    delete edit;
}

const char* SPINEDIT::build(const CONTROLSPEC& spec, NUMEDIT* inner) {
    edit = inner;
    const char* p = parse_caption(spec.params, 1);
    // The edit reads the same head (its binding flags); a plain title is no text for it.
    const char* q = nullptr;
    if (p != nullptr) {
        // The bit is noted before the edit parses the head and put back afterwards, so it survives
        // whatever the parse does to the flags.
        const uint32_t own = edit->flags & CTL_OWN_WINDOW;
        q = edit->parse_caption(spec.params, 1);
        edit->flags |= own;
    }
    // The inner edit hands its keys to the spin first, has no frame of its own and reports its
    // changes when the spin does; its label is the spin's.
    edit->flags = (edit->flags & ~(CTL_LABEL_MINUS_256 | CTL_LABEL_LOW_BYTE)) | CTL_EDIT_KEYS_FIRST | CTL_3D;
    edit->flags = (edit->flags & ~CTL_L) | (flags & CTL_L);
    if (spec.window != nullptr) {
        up = make_arrow(spec.window, SPIN_UP_ID, "SPINUP");
        down = make_arrow(spec.window, SPIN_DOWN_ID, "SPINDN");
    }
    // Moves q past the edit's own fields, which is why the returned cursor stands at the step
    // field.
    if (q != nullptr) edit->parse_parameters(q, spec.form);
    // The spin takes the name first; in the other order it would be called EDIT as well.
    set_name(edit->name());
    edit->set_name("EDIT");
    if (spec.window != nullptr) {
        layout();
        subclass(spec.window);
    }
    return q;
}

// An empty field keeps the mode already set by the constructor. Only the first letter counts, and
// an unknown one is reported without changing the mode.
void SPINEDIT::read_mode(const char*& cursor, const CONTROLSPEC& spec) {
    const std::string m = param_field_trimmed(cursor);
    if (m.empty()) return;
    if (m[0] == 'M')
        mode = 1;
    else if (m[0] == 'L')
        mode = 2;
    else
        internal_error("Unexpected mode (%c) for SPIN control 0x%04X\n", m[0],
                       static_cast<unsigned>(spec.id));
}

void SPINEDIT::layout() {
    if (hwnd == nullptr || edit == nullptr || up == nullptr || down == nullptr) return;
    RECT r;
    GetClientRect(hwnd, &r);
    const int w = r.right, h = r.bottom, bar = GetSystemMetrics(SM_CXVSCROLL);
    // With a client area of 100 by 22 and a scroll bar 17 wide, bh is 10: the edit spans x 1 to
    // 83, the up arrow starts at (83, 1) and the down arrow at (83, 11), each 16 by 10. An odd
    // height leaves one free row between the arrows.
    const int bh = h / 2 - 1;
    MoveWindow(edit->hwnd, 1, 2, w - bar - 1, h - 3, TRUE);
    MoveWindow(up->hwnd, w - bar, 1, bar - 1, bh, TRUE);
    MoveWindow(down->hwnd, w - bar, h - bh - 1, bar - 1, bh, TRUE);
}

void SPINEDIT::step_and_report(int step_up) {
    if (edit == nullptr) return;
    edit->focus(1);
    // While this is set, handle_message drops the change messages of the edit, so a step sends the
    // form one DM_SPINCHANGED at most.
    stepping_ = true;
    const int changed = step(step_up);
    stepping_ = false;
    if (changed) {
        if (HWND form = GetParent(hwnd)) SendMessage(form, DM_SPINCHANGED, static_cast<WPARAM>(id()), 0);
    } else {
        MessageBeep(0);
    }
}

LRESULT SPINEDIT::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND form = GetParent(window);
    switch (message) {
    case WM_SETFOCUS:
        if (edit != nullptr) edit->focus(1);
        return 0;
    case WM_ENABLE:
        for (DLGCONTROL* c :
             {static_cast<DLGCONTROL*>(edit), static_cast<DLGCONTROL*>(up), static_cast<DLGCONTROL*>(down)})
            if (c != nullptr && c->hwnd != nullptr) EnableWindow(c->hwnd, wparam != 0 ? TRUE : FALSE);
        // The erase colour depends on whether the edit is enabled, so the frame is repainted after
        // its children have changed state.
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return edit != nullptr ? SendMessage(edit->hwnd, message, wparam, lparam) : 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint validates the window and triggers WM_ERASEBKGND, which does the actual
        // filling.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window, &r);
        r.right -= GetSystemMetrics(SM_CXVSCROLL);
        InflateRect(&r, -1, -1);
        const bool enabled = edit != nullptr && IsWindowEnabled(edit->hwnd);
        FillRect(reinterpret_cast<HDC>(wparam), &r,
                 enabled ? GetSysColorBrush(COLOR_WINDOW) : ui_look().face_brush);
        return 1;
    }
    case WM_NCPAINT:
        if (!(flags & CTL_3D)) draw_3d_window_frame(window);
        return 0;
    case WM_GETDLGCODE:
        return default_proc(message, wparam, lparam) |
               static_cast<LRESULT>(edit != nullptr ? edit->extra_dialog_code : 0);
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SIZE:
        layout();
        return 0;
    case WM_UPDATEUISTATE:
        if (ui_look_flags & LOOK_WIN2000) return 0;
        break;
    case WM_COMMAND: {
        const int from = LOWORD(wparam);
        if (from == SPIN_UP_ID && up != nullptr) return up->on_command(wparam, lparam);
        if (from == SPIN_DOWN_ID && down != nullptr) return down->on_command(wparam, lparam);
        return edit != nullptr ? edit->on_command(wparam, lparam) : 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The inner windows take their colours from the form.
        return form != nullptr ? SendMessage(form, message, wparam, lparam) : 0;
    case DM_BUTTONCLICK:
        if (wparam == SPIN_UP_ID || wparam == SPIN_DOWN_ID) step_and_report(wparam == SPIN_UP_ID ? 1 : 0);
        return 0;
    case DM_KEYDOWN: {
        // The key is in the high word. Up and Down are answered 1 even when the value did not
        // change; other keys get 0.
        const auto vk = static_cast<int>(wparam >> 16);
        if (vk != VK_UP && vk != VK_DOWN) return 0;
        step_and_report(vk == VK_UP ? 1 : 0);
        return 1;
    }
    case DM_KEYUP:
        return 0;
    case DM_INTCHANGED:
    case DM_REALCHANGED:
        if (stepping_) return 0; // reported once, by the step
        return form != nullptr ? SendMessage(form, DM_SPINCHANGED, static_cast<WPARAM>(id()), 0) : 0;
    case DM_TEXTFOCUS:
    case DM_INTFOCUS:
    case DM_REALFOCUS:
        return form != nullptr ? SendMessage(form, message, static_cast<WPARAM>(id()), lparam) : 0;
    case DM_GETLABEL:
        // The spin's id replaces the high word and the low word is kept: id 0x120 with low word 5
        // gives 0x01200005.
        return form != nullptr
                   ? SendMessage(form, message, (static_cast<WPARAM>(id() & 0xFFFF) << 16) | LOWORD(wparam),
                                 lparam)
                   : 0;
    default:
        break;
    }
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

// ---- ISPINEDIT ----

ISPINEDIT::ISPINEDIT(const CONTROLSPEC& spec, char type) : SPINEDIT(spec) {
    const char* p = build(spec, create_int_edit(spec.window, WS_VISIBLE | ES_AUTOHSCROLL, spec.id, type));
    // Without class parameters the step stays 1 and the mode keeps its default.
    if (p == nullptr) return;
    const std::string f = param_field_trimmed(p);
    if (param_is_argument(f)) {
        int64_t n = 0;
        if (spec.form != nullptr && spec.form->args.take_int(n, name()))
            step_size = static_cast<int32_t>(
                type == 'S' ? static_cast<int16_t>(std::clamp<int64_t>(n, INT16_MIN, INT16_MAX))
                            : std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
    } else if ((percent = percent_of(f)) == 0 && !f.empty()) {
        const char* c = f.c_str();
        int32_t v = 0;
        const int32_t scale = int_edit()->scale;
        // A nonzero scale means the edit shows a unit, so the step is read in that unit too. A
        // field that does not scan leaves the step at 1.
        if (scale != 0 ? scan_coord(c, v, scale, scale) : scan_int(c, v)) step_size = v;
    }
    read_mode(p, spec);
}

int ISPINEDIT::step(int step_up) {
    int64_t delta = step_size;
    if (percent != 0) {
        int32_t now = 0;
        edit->get_int(now, nullptr);
        // 255 at 10 percent gives 25, as the division drops the fraction. If get_int stores
        // nothing, the delta is 0.
        delta = static_cast<int64_t>(now) * percent / 100;
    }
    return int_edit()->step(step_up ? delta : -delta, mode);
}

// ---- FSPINEDIT ----

FSPINEDIT::FSPINEDIT(const CONTROLSPEC& spec, char type) : SPINEDIT(spec) {
    // Set before read_mode, so that a mode field can still override it.
    mode = type == 'A' ? 1 : 2;
    const char* p = build(spec, create_real_edit(spec.window, WS_VISIBLE | ES_AUTOHSCROLL, spec.id, type));
    if (p == nullptr) return;
    const std::string f = param_field_trimmed(p);
    if (param_is_argument(f)) {
        double v = 0;
        // For types other than D the step is rounded to single precision.
        if (spec.form != nullptr && spec.form->args.take_real(v, name()))
            step_size = type == 'D' ? v : static_cast<double>(static_cast<float>(v));
    } else if ((percent = percent_of(f)) == 0 && !f.empty()) {
        const char* c = f.c_str();
        double v = 0;
        if (scan_double(c, v)) step_size = v;
    }
    read_mode(p, spec);
}

int FSPINEDIT::step(int step_up) {
    double delta = step_size;
    if (percent != 0) {
        double now = 0;
        edit->get_real(now, nullptr);
        delta = now * percent / 100;
    }
    return real_edit()->step(step_up ? delta : -delta, mode);
}

// ---- The kind table's constructors ----

DLGCONTROL* make_int_spin(const CONTROLSPEC& spec) {
    return new ISPINEDIT(spec, spec.value_type);
}

DLGCONTROL* make_real_spin(const CONTROLSPEC& spec) {
    return new FSPINEDIT(spec, spec.value_type);
}
