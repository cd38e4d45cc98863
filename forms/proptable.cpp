#include "forms/proptable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/screen.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "forms/offscreen.h"
#include "forms/static.h"
#include "forms/toolkit.h"
#include "platform/msgbox.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

constexpr int NAME_LIMIT = 63, VALUE_LIMIT = 1023;
// DM_KEYDOWN's low word from the in-place edit.
constexpr WPARAM EDIT_KEY_ID = 0x1000;

HFONT small_font() {
    HFONT f = ui_control_font(2);
    return f != nullptr ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

const char* state_text(uint16_t state) {
    static const char* const texts[] = {"N,V", "V", "N", ""};
    return texts[state & 3];
}

} // namespace

PROPTABLE::PROPTABLE(const CONTROLSPEC& spec) : DLGCONTROL(spec.window, nullptr) {
    const char* p = parse_caption(spec.params, 1);
    if (p != nullptr && std::isalnum(static_cast<unsigned char>(*p))) {
        const std::string name = param_field_trimmed(p);
        std::snprintf(section, sizeof section, "%s", name.c_str());
    }
    if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
        FORMVARIABLE v;
        if (spec.form != nullptr && spec.form->args.take_variable(v, 1, "PROPTABLE")) bound = v.pointer;
    } else if (p != nullptr && *p != '\0') {
        const std::string field = param_field(p);
        const std::string text = param_is_argument(field) ? param_text(field, spec.form, "PROPTABLE") : field;
        if (spec.window != nullptr) SetWindowText(spec.window, text.c_str());
    }
    for (int i = 0; i < 20; ++i) {
        PROPROW row;
        char text[32];
        std::snprintf(text, sizeof text, "Property %d", i);
        row.name = text;
        std::snprintf(text, sizeof text, "Value %d", i);
        row.value = text;
        rows_.push_back(row);
    }
    if (spec.window != nullptr) {
        subclass(spec.window);
        layout();
    }
}

PROPTABLE::~PROPTABLE() {
    end_edit(0, 1);
    if (hwnd != nullptr && GetCapture() == hwnd) ReleaseCapture();
}

void PROPTABLE::set_rows(std::vector<PROPROW> rows) {
    end_edit(0, 1);
    rows_ = std::move(rows);
    for (PROPROW& r : rows_)
        r.state &= 3;
    pressed_row = -1;
    layout();
}

void PROPTABLE::layout() {
    if (hwnd == nullptr) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    HFONT f = small_font();
    int widest = 0, tallest = 0;
    for (const PROPROW& r : rows_) {
        for (const std::string* text : {&r.name, &r.value}) {
            if (text->empty()) continue;
            const SIZE s = measure_text(text->c_str(), f, hwnd, 0);
            if (text == &r.name) widest = std::max<int>(widest, s.cx);
            tallest = std::max<int>(tallest, s.cy);
        }
    }
    name_right = std::min(widest, client.right * 4 / 10) + 8;
    value_right = client.right * 9 / 10;
    // Rows without any text still have a height: nothing divides by zero.
    row_height = std::max(1, tallest);
    visible_rows = client.bottom / row_height;
    const int last_first = std::max(0, static_cast<int>(rows_.size()) - visible_rows);
    first_visible = std::clamp(first_visible, 0, last_first);
    SetScrollRange(hwnd, SB_VERT, 0, last_first, FALSE);
    SetScrollPos(hwnd, SB_VERT, first_visible, TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

int PROPTABLE::row_at(int y) const {
    if (y < 0) return -1;
    const int row = first_visible + y / row_height;
    return row < static_cast<int>(rows_.size()) ? row : -1;
}

RECT PROPTABLE::cell_rect(int row, int column) const {
    const int top = (row - first_visible) * row_height;
    if (column == 0) return RECT{0, top, name_right, top + row_height};
    return RECT{name_right + 1, top, value_right, top + row_height};
}

bool PROPTABLE::select_range(int anchor, int row, int on, int others_off) {
    if (rows_.empty()) return false;
    const int last = static_cast<int>(rows_.size()) - 1;
    const int low = std::clamp(std::min(anchor, row), 0, last),
              high = std::clamp(std::max(anchor, row), 0, last);
    bool changed = false;
    for (int i = 0; i <= last; ++i) {
        uint32_t flag = rows_[static_cast<size_t>(i)].selected;
        if (i >= low && i <= high)
            flag = on ? 1 : 0;
        else if (others_off)
            flag = 0;
        if (flag != rows_[static_cast<size_t>(i)].selected) {
            rows_[static_cast<size_t>(i)].selected = flag;
            changed = true;
        }
    }
    if (changed && hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
    return changed;
}

bool PROPTABLE::select_all(int on) {
    bool changed = false;
    for (PROPROW& r : rows_) {
        const uint32_t flag = on ? 1 : 0;
        changed = changed || r.selected != flag;
        r.selected = flag;
    }
    if (changed && hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
    return changed;
}

void PROPTABLE::begin_edit(int row, int column) {
    if (hwnd == nullptr || row < 0 || row >= static_cast<int>(rows_.size())) return;
    end_edit(1, 1);
    if (row < first_visible) scroll_to(row);
    if (row >= first_visible + std::max(1, visible_rows)) scroll_to(row - std::max(1, visible_rows) + 1);
    const RECT r = cell_rect(row, column);
    const PROPROW& data = rows_[static_cast<size_t>(row)];
    edit_window = CreateWindowEx(0, "edit", column == 0 ? data.name.c_str() : data.value.c_str(),
                                 WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, hwnd, nullptr, nullptr, nullptr);
    if (edit_window == nullptr) return;
    edit_row = row;
    edit_column = column;
    HFONT f = ui_control_font(0) != nullptr ? ui_control_font(0) : font();
    SendMessage(edit_window, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
    SendMessage(edit_window, EM_LIMITTEXT, column == 0 ? NAME_LIMIT : VALUE_LIMIT, 0);
    SendMessage(edit_window, EM_SETSEL, 0, -1);
    edit_hook_ = std::make_unique<WINDOW>();
    edit_hook_->subclass(edit_window, this);
    SetFocus(edit_window);
}

void PROPTABLE::end_edit(int keep, int close) {
    if (edit_window == nullptr) return;
    if (keep && edit_row >= 0 && edit_row < static_cast<int>(rows_.size())) {
        char text[VALUE_LIMIT + 1] = {};
        GetWindowText(edit_window, text, sizeof text);
        PROPROW& r = rows_[static_cast<size_t>(edit_row)];
        (edit_column == 0 ? r.name : r.value) = text;
    }
    if (!close) return;
    HWND window = edit_window;
    const bool had_focus = GetFocus() == window;
    edit_window = nullptr;
    edit_row = -1;
    if (edit_hook_ != nullptr) {
        edit_hook_->unsubclass();
        edit_hook_.reset();
    }
    if (IsWindow(window)) DestroyWindow(window);
    if (hwnd != nullptr) {
        if (had_focus) SetFocus(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void PROPTABLE::scroll_to(int first) {
    const int last_first = std::max(0, static_cast<int>(rows_.size()) - visible_rows);
    first = std::clamp(first, 0, last_first);
    if (first == first_visible) return;
    end_edit(1, 1);
    first_visible = first;
    if (hwnd != nullptr) {
        SetScrollPos(hwnd, SB_VERT, first_visible, TRUE);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void PROPTABLE::on_edit_key(int key) {
    if (edit_window == nullptr) return;
    if (key == VK_ESCAPE) {
        end_edit(0, 1);
        return;
    }
    if (key == VK_RETURN) {
        end_edit(1, 1);
        return;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    int row = edit_row, column = edit_column;
    if (key == VK_DOWN) {
        ++row;
    } else if (key == VK_UP) {
        --row;
    } else if (key == VK_TAB) {
        if (!shift) {
            if (column == 0) {
                column = 1;
            } else {
                column = 0;
                ++row;
            }
        } else if (column == 1) {
            column = 0;
        } else {
            column = 1;
            --row;
        }
    } else {
        return;
    }
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        MessageBeep(0);
        return;
    }
    end_edit(1, 1);
    begin_edit(row, column);
}

void PROPTABLE::delete_selected() {
    end_edit(1, 1);
    const size_t before = rows_.size();
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const PROPROW& r) { return r.selected != 0; }),
                rows_.end());
    if (rows_.size() != before) {
        pressed_row = -1;
        layout();
    }
}

void PROPTABLE::paint(HDC device) {
    RECT client{};
    GetClientRect(hwnd, &client);
    {
        OFFSCREENDC off(device, client);
        HDC target = off.device();
        FillRect(target, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HGDIOBJ old_font = SelectObject(target, small_font());
        SetBkMode(target, TRANSPARENT);
        HPEN face = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
        HGDIOBJ old_pen = SelectObject(target, face);
        const int count = static_cast<int>(rows_.size());
        for (int i = first_visible; i < count && (i - first_visible) * row_height < client.bottom; ++i) {
            const PROPROW& r = rows_[static_cast<size_t>(i)];
            const int top = (i - first_visible) * row_height;
            RECT row{0, top, client.right, top + row_height};
            FillRect(target, &row, GetSysColorBrush(r.selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            SetTextColor(target, GetSysColor(r.selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            RECT name{4, top, name_right - 4, top + row_height};
            DrawText(target, r.name.c_str(), -1, &name,
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            RECT value{name_right + 5, top, value_right - 4, top + row_height};
            DrawText(target, r.value.c_str(), -1, &value,
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            RECT state{value_right + 1, top, client.right, top + row_height};
            DrawText(target, state_text(r.state), -1, &state, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            MoveToEx(target, 0, top + row_height - 1, nullptr);
            LineTo(target, client.right, top + row_height - 1);
        }
        for (int x : {name_right, value_right}) {
            MoveToEx(target, x, 0, nullptr);
            LineTo(target, x, client.bottom);
        }
        SelectObject(target, old_pen);
        DeleteObject(face);
        SelectObject(target, old_font);
    }
    if (!(flags & CTL_3D)) draw_frame_around(*this, 'b');
}

LRESULT PROPTABLE::edit_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    WINDOW* hook = edit_hook_.get();
    switch (message) {
    case WM_GETDLGCODE:
        return (hook != nullptr ? hook->default_proc(message, wparam, lparam) : 0) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wparam == VK_UP || wparam == VK_DOWN || wparam == VK_TAB || wparam == VK_ESCAPE ||
            wparam == VK_RETURN) {
            PostMessage(hwnd, DM_KEYDOWN, (static_cast<WPARAM>(wparam) << 16) | EDIT_KEY_ID, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wparam == '\t' || wparam == '\r' || wparam == 27) return 0;
        break;
    default:
        break;
    }
    return hook != nullptr ? hook->default_proc(message, wparam, lparam)
                           : DefWindowProc(window, message, wparam, lparam);
}

LRESULT PROPTABLE::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window != hwnd && window == edit_window) return edit_message(window, message, wparam, lparam);
    const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
    switch (message) {
    case WM_PAINT:
        return answer_paint(window, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        return HTCLIENT; // the pointer never passes through to the window below
    case WM_SIZE:
        layout();
        return default_proc(message, wparam, lparam);
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_LBUTTONDOWN: {
        end_edit(1, 1);
        SetFocus(window);
        press_point = POINT{x, y};
        pressed_row = row_at(y);
        ctrl_press_ = (wparam & MK_CONTROL) != 0;
        dragging_ = true;
        SetCapture(window);
        if (ctrl_press_) {
            if (pressed_row >= 0) {
                uint32_t& flag = rows_[static_cast<size_t>(pressed_row)].selected;
                flag = flag ? 0 : 1;
                InvalidateRect(window, nullptr, FALSE);
            }
        } else {
            select_all(0);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!dragging_ || pressed_row < 0) return 0;
        RECT client{};
        GetClientRect(window, &client);
        // Held above or below the table: one line a message.
        if (y < 0)
            scroll_to(first_visible - 1);
        else if (y >= client.bottom)
            scroll_to(first_visible + 1);
        int row = y < 0 ? first_visible : row_at(std::min<int>(y, client.bottom - 1));
        if (row < 0) row = static_cast<int>(rows_.size()) - 1;
        select_range(pressed_row, row, 1, ctrl_press_ ? 0 : 1);
        return 0;
    }
    case WM_LBUTTONUP: {
        if (!dragging_) return 0;
        dragging_ = false;
        if (GetCapture() == window) ReleaseCapture();
        const int row = row_at(y);
        const bool near = std::abs(x - press_point.x) < 6 && std::abs(y - press_point.y) < 6;
        if (ctrl_press_ || row < 0 || !near) return 0;
        select_all(0);
        if (x > value_right) {
            PROPROW& r = rows_[static_cast<size_t>(row)];
            r.state = static_cast<uint16_t>((r.state + 1) & 3);
            InvalidateRect(window, nullptr, FALSE);
        } else {
            begin_edit(row, x > name_right ? 1 : 0);
        }
        return 0;
    }
    case WM_CANCELMODE:
        dragging_ = false;
        if (GetCapture() == window) ReleaseCapture();
        return default_proc(message, wparam, lparam);
    case DM_KEYDOWN:
        if (LOWORD(wparam) == EDIT_KEY_ID) on_edit_key(static_cast<int>(wparam >> 16));
        return 0;
    case WM_KEYDOWN:
        if (wparam == VK_ESCAPE) {
            if (HWND form = GetParent(window)) PostMessage(form, DM_ENDFORM, IDCANCEL, 0);
            return 0;
        }
        if (wparam == VK_DELETE) {
            delete_selected();
            return 0;
        }
        break;
    case WM_VSCROLL: {
        const int page = std::max(1, visible_rows);
        int first = first_visible;
        switch (LOWORD(wparam)) {
        case SB_LINEUP:
            --first;
            break;
        case SB_LINEDOWN:
            ++first;
            break;
        case SB_PAGEUP:
            first -= page;
            break;
        case SB_PAGEDOWN:
            first += page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            first = static_cast<int16_t>(HIWORD(wparam));
            break;
        case SB_TOP:
            first = 0;
            break;
        case SB_BOTTOM:
            first = static_cast<int>(rows_.size());
            break;
        default:
            return 0;
        }
        scroll_to(first);
        return 0;
    }
    default:
        break;
    }
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

DLGCONTROL* make_property_table(const CONTROLSPEC& spec) {
    return new PROPTABLE(spec);
}
