#include "forms/checkbtn.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/strtable.h"
#include "core/usermsg.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"
#include "platform/winctl.h"

namespace {

DWORD button_type(HWND window) {
    return window != nullptr ? static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & BS_TYPEMASK : 0;
}

bool is_radio_type(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

size_t width_bytes(char width) {
    return width == 'B' ? 1 : width == 'L' ? 4 : 2;
}

char width_letter(const std::string& field) {
    return !field.empty() && (field[0] == 'B' || field[0] == 'L') ? field[0] : 'W';
}

// The variable's value in its width (8, 16 or 32 bits, unsigned).
uint32_t read_variable(const FORMVARIABLE& v, char width) {
    if (v.pointer == nullptr) return 0;
    if (width == 'B') return *static_cast<const uint8_t*>(v.pointer);
    if (width == 'L') {
        uint32_t x;
        std::memcpy(&x, v.pointer, sizeof x);
        return x;
    }
    uint16_t x;
    std::memcpy(&x, v.pointer, sizeof x);
    return x;
}

void write_variable(const FORMVARIABLE& v, char width, uint32_t value) {
    if (v.pointer == nullptr) return;
    if (width == 'B') {
        *static_cast<uint8_t*>(v.pointer) = static_cast<uint8_t>(value);
    } else if (width == 'L') {
        std::memcpy(v.pointer, &value, sizeof value);
    } else {
        const uint16_t x = static_cast<uint16_t>(value);
        std::memcpy(v.pointer, &x, sizeof x);
    }
}

bool take_bound(const CONTROLSPEC& spec, const char* name, char width, FORMVARIABLE& out) {
    FORMVARIABLE v;
    if (spec.form == nullptr || !spec.form->args.take_variable(v, width_bytes(width), name)) return false;
    out = v;
    return true;
}

HFONT window_font(HWND window) {
    HFONT f = reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
    if (f == nullptr && GetParent(window) != nullptr)
        f = reinterpret_cast<HFONT>(SendMessage(GetParent(window), WM_GETFONT, 0, 0));
    return f != nullptr ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace

void draw_mark_bitmap(HDC device, const char* name, const RECT& box, COLORREF ink, COLORREF fill) {
    HMODULE resources = strtable_module();
    HBITMAP bitmap = resources != nullptr ? LoadBitmap(resources, name) : nullptr;
    if (bitmap == nullptr) return;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    HDC memory = CreateCompatibleDC(device);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const COLORREF old_text = SetTextColor(device, ink), old_back = SetBkColor(device, fill);
    const int x = (box.left + box.right - info.bmWidth) / 2, y = (box.top + box.bottom - info.bmHeight) / 2;
    BitBlt(device, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    SetTextColor(device, old_text);
    SetBkColor(device, old_back);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

// ---- draw_check_box ----

void draw_check_box(HWND window, int value, int64_t colour, int radio, uint32_t button_style, int enabled,
                    HDC device) {
    if (window == nullptr) return;
    RECT r;
    GetClientRect(window, &r);
    const int w = r.right, h = r.bottom;
    if (w <= 0 || h <= 0) return;
    HDC target = device != nullptr ? device : GetDC(window);
    if (target == nullptr) return;
    HDC memory = CreateCompatibleDC(target);
    HBITMAP image = CreateCompatibleBitmap(target, w, h);
    HGDIOBJ old_image = SelectObject(memory, image);
    HGDIOBJ old_font = SelectObject(memory, window_font(window));
    FillRect(memory, &r, ui_look().face_brush);

    const DWORD window_style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    const int size = radio ? 12 : 10;
    const bool box_right = (window_style & BS_LEFTTEXT) != 0;
    const int top = (h - size) / 2;
    const RECT box = box_right ? RECT{w - size, top, w, top + size} : RECT{0, top, size, top + size};
    const COLORREF fill = colour < 0 ? GetSysColor(COLOR_WINDOW) : static_cast<COLORREF>(colour);
    const COLORREF ink =
        colour < 0 ? GetSysColor(COLOR_WINDOWTEXT) : (static_cast<COLORREF>(colour) ^ 0xFFFFFF);
    HBRUSH fill_brush = CreateSolidBrush(fill);
    if (radio) {
        draw_3d_diamond(memory, &box, fill_brush);
        if (value != 0) {
            RECT dot = box;
            InflateRect(&dot, -3, -3);
            HBRUSH ink_brush = CreateSolidBrush(enabled ? ink : ui_look().shadow);
            HGDIOBJ old_brush = SelectObject(memory, ink_brush);
            HGDIOBJ old_pen = SelectObject(memory, GetStockObject(NULL_PEN));
            const int cx = (dot.left + dot.right - 1) / 2, cy = (dot.top + dot.bottom - 1) / 2;
            POINT points[4] = {{dot.left, cy}, {cx, dot.top}, {dot.right - 1, cy}, {cx, dot.bottom - 1}};
            Polygon(memory, points, 4);
            SelectObject(memory, old_pen);
            SelectObject(memory, old_brush);
            DeleteObject(ink_brush);
        }
    } else {
        draw_3d_frame(memory, &box, 'b', fill_brush);
        RECT inside = box;
        InflateRect(&inside, -1, -1);
        if (value == 1)
            draw_mark_bitmap(memory, enabled ? "SOLIDCHECK" : "LIGHTCHECK", inside, ink, fill);
        else if (value == 2 && (enabled || !(button_style & BTN_NO_MARK_DISABLED)))
            draw_mark_bitmap(memory, "THIRDCHECK", inside, ink, fill);
    }
    DeleteObject(fill_brush);

    char text[1024] = {};
    GetWindowText(window, text, sizeof text);
    RECT t = box_right ? RECT{0, 0, box.left - 4, h} : RECT{box.right + 4, 0, w, h};
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | (box_right ? DT_RIGHT : DT_LEFT);
    SetBkMode(memory, TRANSPARENT);
    if (enabled) {
        SetTextColor(memory, GetSysColor(COLOR_BTNTEXT));
        DrawText(memory, text, -1, &t, format);
    } else {
        draw_3d_text(memory, window_font(window), &t, without_mnemonics(text).c_str(),
                     TEXT3D_VCENTRE | (box_right ? TEXT3D_RIGHT : 0));
    }
    if (GetFocus() == window && !(button_style & BTN_NO_FOCUS) && text[0] != '\0') {
        RECT extent = t;
        DrawText(memory, text, -1, &extent, (format & ~DT_VCENTER) | DT_CALCRECT);
        const int th = extent.bottom - extent.top, tw = extent.right - extent.left;
        RECT focus{box_right ? t.right - tw - 1 : t.left - 1, (h - th) / 2 - 1,
                   box_right ? t.right + 1 : t.left + tw + 1, (h + th) / 2 + 1};
        DrawFocusRect(memory, &focus);
    }
    BitBlt(target, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old_font);
    SelectObject(memory, old_image);
    DeleteObject(image);
    DeleteDC(memory);
    if (device == nullptr) ReleaseDC(window, target);
}

// ---- CHECKBTN ----

CHECKBTN::CHECKBTN(const CONTROLSPEC& spec) : CHECKBTN(spec, false) {}

CHECKBTN::CHECKBTN(const CONTROLSPEC& spec, bool flag_box) : BUTTON(spec.window) {
    const char* p = parse_caption(spec.params, 1);
    flags |= CTL_SENDS_COMMAND;
    radio = is_radio_type(button_type(spec.window));
    if (flag_box) {
        rest_ = p; // CHECKFLAG reads its own fields
        return;
    }
    const char* text = nullptr;
    if (p != nullptr) text = read_value(spec, p, "CHECKBTN");
    finish(spec, text);
}

CHECKBTN::CHECKBTN(HWND window) : BUTTON(window) {
    radio = is_radio_type(button_type(window));
    if (window != nullptr) value = static_cast<int>(SendMessage(window, BM_GETCHECK, 0, 0));
    if (window != nullptr) subclass(window);
}

const char* CHECKBTN::read_value(const CONTROLSPEC& spec, const char* p, const char* kind_name) {
    const std::string v = param_field_trimmed(p);
    if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
        width = width_letter(v);
        take_bound(spec, name(), width, variable_);
    } else {
        int64_t n = 0;
        if (param_int(v, spec.form, name(), n)) value = static_cast<int>(n);
    }
    const std::string b = param_field_trimmed(p);
    int64_t colour = 0;
    if (b == "-")
        background = -1;
    else if (param_int(b, spec.form, name(), colour))
        background = colour & 0xFFFFFF;
    else
        internal_error("Expected background colour from %s 0x%04X\n", kind_name,
                       static_cast<unsigned>(spec.id));
    return p;
}

void CHECKBTN::finish(const CONTROLSPEC& spec, const char* text) {
    HWND window = spec.window;
    if (window == nullptr) return;
    if (text != nullptr) SetWindowText(window, text);
    inflate_to(1, nullptr);
    if (flags & CTL_1) {
        // Sized to its text: the text, the box and 10 pixels.
        char t[1024] = {};
        GetWindowText(window, t, sizeof t);
        HDC dc = GetDC(window);
        HGDIOBJ old = SelectObject(dc, window_font(window));
        RECT extent{0, 0, 0, 0};
        DrawText(dc, t, -1, &extent, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        const int size = radio ? 12 : 10;
        SetWindowPos(window, nullptr, 0, 0, extent.right - extent.left + size + 10,
                     std::max<int>(extent.bottom - extent.top, size + 2),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    subclass(window);
    if (variable_.pointer != nullptr) {
        transfer(1);
    } else {
        const int v = value;
        value = -1; // the look follows the value given
        const uint32_t keep = flags;
        flags &= ~CTL_BOUND;
        set_check(v);
        flags = keep;
    }
}

void CHECKBTN::bind_variable(FORMVARIABLE variable, intptr_t data) {
    if (data == 'B' || data == 'W' || data == 'L') width = static_cast<char>(data);
    variable_ = variable.size >= width_bytes(width) ? variable : FORMVARIABLE{};
}

void CHECKBTN::set_check(int v) {
    const DWORD type = button_type(hwnd);
    if (type != BS_3STATE && type != BS_AUTO3STATE && v > 1) v = 1;
    if (v < 0) v = 0;
    if (v != value) {
        value = v;
        if (flags & CTL_BOUND) transfer(0);
        repaint(hwnd);
    }
    if (radio && hwnd != nullptr) {
        const LONG s = GetWindowLong(hwnd, GWL_STYLE);
        const LONG want = value ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP);
        if (want != s) SetWindowLong(hwnd, GWL_STYLE, want);
    }
}

LRESULT CHECKBTN::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case BM_GETCHECK:
        return value;
    case BM_SETCHECK:
        set_check(static_cast<int>(wparam));
        return 0;
    case BM_GETSTATE:
        return value | (drawn_pressed(window) ? 4 : 0) | (GetFocus() == window ? 8 : 0);
    default:
        return BUTTON::handle_message(window, message, wparam, lparam);
    }
}

void CHECKBTN::transfer(int direction) {
    if (variable_.pointer == nullptr) return;
    if (direction == 1) {
        const uint32_t keep = flags;
        flags &= ~CTL_BOUND; // loading is no change to store
        set_check(static_cast<int>(read_variable(variable_, width)));
        flags = keep;
    } else {
        write_variable(variable_, width, static_cast<uint32_t>(value));
    }
}

void CHECKBTN::click(HWND window, int) {
    const int old = value;
    const DWORD type = button_type(window);
    if (radio) {
        set_check(1);
        // The radio buttons of its group lose their check: back to the group start, on to the next.
        HWND first = window;
        while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
            HWND before = GetWindow(first, GW_HWNDPREV);
            if (before == nullptr) break;
            first = before;
        }
        for (HWND w = first; w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            if (w != first && (GetWindowLong(w, GWL_STYLE) & WS_GROUP)) break;
            if (w != window && is_radio_type(button_type(w))) SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    } else if (type == BS_AUTOCHECKBOX) {
        set_check(value ? 0 : 1);
    } else if (type == BS_AUTO3STATE) {
        set_check((value + 1) % 3);
    }
    if ((flags & CTL_SENDS_COMMAND) && !from_command_)
        notify(window, WM_COMMAND, MAKEWPARAM(id(), BN_CLICKED), reinterpret_cast<LPARAM>(window));
    if (flags & CTL_L) {
        const uint32_t change =
            (static_cast<uint32_t>(old & 0xFF) << 8) | static_cast<uint32_t>(value & 0xFF) | 0xFFFF0000u;
        notify(window, DM_BUTTONCLICK, static_cast<WPARAM>(id()), static_cast<LPARAM>(change));
    }
    if (flags & CTL_E) notify(window, DM_ENDFORM, static_cast<WPARAM>(id()), 0);
}

void CHECKBTN::paint(HWND window, HDC device) {
    draw_check_box(window, value, background, radio ? 1 : 0, style, IsWindowEnabled(window) ? 1 : 0, device);
}

// ---- CHECKFLAG ----

CHECKFLAG::CHECKFLAG(const CONTROLSPEC& spec) : CHECKBTN(spec, true) {
    const char* p = rest_;
    const char* text = nullptr;
    if (p != nullptr) {
        p = read_value(spec, p, "CHECKFLAG");
        int64_t m = 0;
        if (param_int(param_field_trimmed(p), spec.form, name(), m)) mask = static_cast<uint32_t>(m);
        text = p;
        if (variable_.pointer == nullptr) value = (static_cast<uint32_t>(value) & mask) != 0 ? 1 : 0;
    }
    finish(spec, text);
}

void CHECKFLAG::transfer(int direction) {
    if (variable_.pointer == nullptr) return;
    const uint32_t v = read_variable(variable_, width);
    if (direction == 1) {
        const uint32_t keep = flags;
        flags &= ~CTL_BOUND;
        set_check((v & mask) != 0 ? 1 : 0);
        flags = keep;
    } else {
        write_variable(variable_, width, value ? (v | mask) : (v & ~mask));
    }
}

// ---- CHECKGROUP ----

CHECKGROUP::CHECKGROUP(const CONTROLSPEC& spec) : BUTTON(spec.window) {
    const char* p = parse_caption(spec.params, 1);
    flags |= CTL_SENDS_COMMAND;
    group_id = spec.id & ~0xFF;
    radio = is_radio_type(button_type(spec.window));
    int n = spec.buttons;
    const int most = radio ? 256 : 16;
    if (n > most) {
        internal_error("CHECKGROUP (%04X) declared with %d buttons!", static_cast<unsigned>(spec.id), n);
        n = most;
    }
    const char* text = nullptr;
    if (p != nullptr) {
        const std::string v = param_field_trimmed(p);
        if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
            width = width_letter(v);
            take_bound(spec, name(), width, variable_);
        } else {
            int64_t x = 0;
            if (param_int(v, spec.form, name(), x)) value = static_cast<uint16_t>(x);
        }
        int64_t m = 0;
        if (param_int(param_field_trimmed(p), spec.form, name(), m)) enable_mask = static_cast<uint16_t>(m);
        text = p;
    }
    HWND w = spec.window;
    for (int i = 0; w != nullptr && i < n; ++i) {
        HWND next = GetWindow(w, GW_HWNDNEXT);
        if (i == 0) {
            if (text != nullptr) SetWindowText(w, text);
        } else {
            char own[2048] = {};
            GetWindowText(w, own, sizeof own);
            SetWindowText(w, run_item_text(own, spec.kind).c_str());
        }
        SetWindowLong(w, GWL_ID, group_id | i);
        const bool attached = i == 0 ? subclass(w) != 0 : attach_member(w);
        if (!attached) break;
        buttons.push_back(w);
        const bool disabled = (GetWindowLong(w, GWL_STYLE) & WS_DISABLED) != 0;
        if (i < 16 && !(enable_mask & (1u << i)) && !disabled) EnableWindow(w, FALSE);
        w = next;
    }
    if (variable_.pointer != nullptr) {
        transfer(1);
    } else {
        const uint16_t v = value;
        value = static_cast<uint16_t>(~v); // every box repaints, every tab stop is set
        const uint32_t keep = flags;
        flags &= ~CTL_BOUND;
        select(radio ? static_cast<int16_t>(v) : v);
        flags = keep;
    }
}

int CHECKGROUP::index_of(HWND window) const {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == window) return static_cast<int>(i);
    return -1;
}

bool CHECKGROUP::checked(int button) const {
    if (button < 0) return false;
    if (radio) return value == button;
    return button < 16 && (value & (1u << button)) != 0;
}

bool CHECKGROUP::select(int v) {
    const uint16_t old = value;
    value = static_cast<uint16_t>(v);
    if (radio) {
        // The checked button alone is a tab stop; with none checked the first, so that the
        // group can still be reached from the keyboard.
        const bool any = value < buttons.size();
        for (size_t i = 0; i < buttons.size(); ++i) {
            const LONG s = GetWindowLong(buttons[i], GWL_STYLE);
            const bool stop = any ? i == value : i == 0;
            const LONG want = stop ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP);
            if (want != s) SetWindowLong(buttons[i], GWL_STYLE, want);
        }
        if (old < buttons.size()) repaint(buttons[old]);
        if (value < buttons.size()) repaint(buttons[value]);
    } else {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (((old ^ value) >> i) & 1) repaint(buttons[i]);
    }
    if (old != value && (flags & CTL_BOUND)) transfer(0);
    return old != value;
}

void CHECKGROUP::set_check(int button, int op) {
    if (button < 0 || static_cast<size_t>(button) >= buttons.size()) return;
    if (radio) {
        if (op != 0)
            select(button);
        else if (value == button)
            select(-1);
        return;
    }
    if (button >= 16) return;
    const uint16_t bit = static_cast<uint16_t>(1u << button);
    select(op == 0 ? (value & ~bit) : op == 1 ? (value | bit) : (value ^ bit));
}

void CHECKGROUP::enable_buttons(uint32_t mask) {
    enable_mask = static_cast<uint16_t>(mask);
    for (size_t i = 0; i < buttons.size() && i < 32; ++i)
        EnableWindow(buttons[i], (mask >> i) & 1 ? TRUE : FALSE);
}

void CHECKGROUP::bind_variable(FORMVARIABLE variable, intptr_t data) {
    if (data == 'B' || data == 'W' || data == 'L') width = static_cast<char>(data);
    variable_ = variable.size >= width_bytes(width) ? variable : FORMVARIABLE{};
}

void CHECKGROUP::transfer(int direction) {
    if (variable_.pointer == nullptr) return;
    if (direction == 1) {
        const uint32_t keep = flags;
        flags &= ~CTL_BOUND;
        const uint16_t old = value;
        value = static_cast<uint16_t>(~read_variable(variable_, width)); // every button follows
        select(static_cast<int>(read_variable(variable_, width)));
        (void)old;
        flags = keep;
    } else {
        uint32_t v = value;
        if (radio && value == 0xFFFF) v = 0xFFFFFFFFu; // none: -1 in every width
        write_variable(variable_, width, v);
    }
}

void CHECKGROUP::click(HWND window, int) {
    const int i = index_of(window);
    if (i < 0) return;
    const uint16_t old = value;
    if (radio)
        select(i);
    else if (i < 16)
        select(value ^ (1u << i));
    if ((flags & CTL_SENDS_COMMAND) && !from_command_)
        notify(window, WM_COMMAND, MAKEWPARAM(group_id, BN_CLICKED), reinterpret_cast<LPARAM>(window));
    if (flags & CTL_L) {
        const uint32_t change = (static_cast<uint32_t>(old) << 8) | value | 0xFFFF0000u;
        notify(window, DM_BUTTONCLICK, static_cast<WPARAM>(group_id), static_cast<LPARAM>(change));
    }
    if (flags & CTL_E) notify(window, DM_ENDFORM, static_cast<WPARAM>(group_id), 0);
}

void CHECKGROUP::paint(HWND window, HDC device) {
    draw_check_box(window, checked(index_of(window)) ? 1 : 0, -1, radio ? 1 : 0, style,
                   IsWindowEnabled(window) ? 1 : 0, device);
}

void CHECKGROUP::set_focus() {
    HWND target = nullptr;
    if (radio && value < buttons.size()) target = buttons[value];
    for (size_t i = 0; target == nullptr && i < buttons.size(); ++i)
        if (IsWindowEnabled(buttons[i])) target = buttons[i];
    if (target != nullptr) SetFocus(target);
}

int CHECKGROUP::group_index() {
    const int i = index_of(GetFocus());
    return i >= 0 ? i : 0;
}

LRESULT CHECKGROUP::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const int i = index_of(window);
    switch (message) {
    case BM_GETCHECK:
        return checked(i) ? 1 : 0;
    case BM_SETCHECK:
        set_check(i, wparam != 0 ? 1 : 0);
        return 0;
    case BM_GETSTATE:
        return (checked(i) ? 1 : 0) | (drawn_pressed(window) ? 4 : 0) | (GetFocus() == window ? 8 : 0);
    case DM_GETHELPID: {
        auto* request = reinterpret_cast<HELPINFO*>(lparam);
        if (request == nullptr) return 0;
        const int asked = index_of(static_cast<HWND>(request->hItemHandle));
        if (asked < 0 && wparam == 0) return 0;
        const int button = asked >= 0 ? asked : 0;
        DWORD context;
        if (flags & CTL_C) {
            context = (help_id != 0 ? help_id : static_cast<DWORD>(group_id)) + static_cast<DWORD>(button);
        } else if (help_id != 0) {
            context = help_id;
        } else {
            HWND label = buttons.empty() ? nullptr : GetWindow(buttons[0], GW_HWNDPREV);
            context =
                label != nullptr ? static_cast<DWORD>(GetDlgCtrlID(label)) : static_cast<DWORD>(group_id);
        }
        request->hItemHandle = buttons.empty() ? hwnd : buttons[static_cast<size_t>(button)];
        request->iCtrlId = GetDlgCtrlID(static_cast<HWND>(request->hItemHandle));
        request->dwContextId = context;
        return 1;
    }
    default:
        return BUTTON::handle_message(window, message, wparam, lparam);
    }
}

// ---- The kind table's constructors ----

DLGCONTROL* make_check_button(const CONTROLSPEC& spec) {
    if (spec.buttons > 1) return new CHECKGROUP(spec);
    return new CHECKBTN(spec);
}

DLGCONTROL* make_check_flag(const CONTROLSPEC& spec) {
    return new CHECKFLAG(spec);
}

DLGCONTROL* wrap_check_button(HWND window) {
    return new CHECKBTN(window);
}
