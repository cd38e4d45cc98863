#include "forms/tabbedform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/usermsg.h"
#include "forms/formcallbacks.h"
#include "forms/formshooks.h"
#include "forms/tabcontrol.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "platform/msgbox.h"
#include "platform/winbase.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// Around the tab control and between it and the buttons.
constexpr int MARGIN = 8, BUTTON_GAP = 6;

RECT rect_of(HWND w) {
    RECT r{};
    if (w != nullptr) GetWindowRect(w, &r);
    return r;
}

int height_of(HWND w) {
    const RECT r = rect_of(w);
    return r.bottom - r.top;
}

// The text of a page's WIZARDTEXT control, or none.
bool wizard_text_of(FORM& page, std::string& out) {
    DLGCONTROL* c = page.control_by_name("WIZARDTEXT");
    if (c == nullptr || c->hwnd == nullptr) return false;
    std::vector<char> text(4097, '\0');
    GetWindowText(c->hwnd, text.data(), static_cast<int>(text.size()));
    out = text.data();
    return true;
}

} // namespace

TABBEDFORM::TABBEDFORM(HWND owner, const char* name, int child, FORMARGLIST arguments) {
    if (!child) flags |= FORM_PLACED;
    std::snprintf(template_name, sizeof template_name, "%s", name != nullptr ? name : "");
    callback = find_form_callback(template_name);
    args.set(arguments, template_name);
    flags &= ~FORM_ACTIVATE; // the pages take the focus
    busy_cursor(1);
    if (!load_template(owner, name, child)) {
        char text[160];
        std::snprintf(text, sizeof text, "Failed to load tabbed dialog form '%s' (%d).", template_name,
                      static_cast<int>(GetLastError()));
        MessageBox(forms_hooks()->main_window(), text, "System Failure", MB_OK | MB_ICONERROR);
        busy_cursor(0);
        return;
    }
    SetProp(hwnd, window_object_property(), static_cast<WINDOW*>(this));
    build_pages();
    busy_cursor(0);
    if (flags & FORM_OPEN) show(0, arguments);
}

TABBEDFORM::~TABBEDFORM() {
    // Closed while the pages are there, so that they store back and hear their end too.
    if (hwnd != nullptr && (flags & FORM_SHOWN)) close();
    pages_.clear();
}

FORM* TABBEDFORM::page(int index) const {
    return index >= 0 && index < page_count() ? pages_[static_cast<size_t>(index)].get() : nullptr;
}

void TABBEDFORM::build_pages() {
    tab_ = dynamic_cast<TABCONTROL*>(control_by_id(TABBED_TAB_CONTROL_ID));
    if (tab_ == nullptr) {
        internal_error("Tabbed dialogue form '%s' missing TABCONTROL with ID 0x0100.\n", template_name);
        return;
    }
    int widest = 0, tallest = 0;
    for (const TABPAGE& entry : tab_->pages()) {
        FORMCALLBACK page_callback = find_page_callback(entry.page.c_str());
        if (page_callback == nullptr) page_callback = find_form_callback(entry.page.c_str());
        first_argument_.push_back(args.position());
        auto page = std::make_unique<FORM>(hwnd, entry.page.c_str(), 1, page_callback, args.remaining());
        // The pages take the arguments one after another.
        args.skip(page->args.position());
        std::string wizard_text;
        bool has_text = false;
        if (page->hwnd != nullptr) {
            for (int id : {IDOK, IDCANCEL})
                if (HWND button = GetDlgItem(page->hwnd, id)) {
                    ShowWindow(button, SW_HIDE);
                    EnableWindow(button, FALSE);
                }
            // A hidden page is no place for the focus; show_page gives it.
            page->flags &= ~FORM_ACTIVATE;
            has_text = wizard_text_of(*page, wizard_text);
            const RECT r = rect_of(page->hwnd);
            widest = std::max(widest, static_cast<int>(r.right - r.left));
            tallest = std::max(tallest, static_cast<int>(r.bottom - r.top));
            ShowWindow(page->hwnd, SW_HIDE);
        }
        tab_->add_tab(entry.label.c_str(), has_text ? wizard_text.c_str() : nullptr, -1, 0);
        page->state = FORM_RUNNING;
        pages_.push_back(std::move(page));
    }
    // The window for the largest page, the tab strip over it and the buttons below.
    RECT r = tab_->frame_rect(RECT{0, 0, widest, tallest});
    r.bottom += height_of(GetDlgItem(hwnd, IDCANCEL)) + BUTTON_GAP;
    InflateRect(&r, MARGIN, MARGIN);
    OffsetRect(&r, -r.left, -r.top);
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)));
    min_width_ = r.right - r.left;
    min_height_ = r.bottom - r.top;
    SetWindowPos(hwnd, nullptr, 0, 0, min_width_, min_height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layout();
}

void TABBEDFORM::layout() {
    if (hwnd == nullptr || tab_ == nullptr) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    HWND cancel = GetDlgItem(hwnd, IDCANCEL);
    const int button_height = height_of(cancel);
    const int buttons_top = client.bottom - MARGIN - button_height;
    const int tab_width = std::max(0, static_cast<int>(client.right) - 15);
    const int tab_height = std::max(0, buttons_top - BUTTON_GAP - MARGIN);
    MoveWindow(tab_->hwnd, MARGIN, MARGIN, tab_width, tab_height, TRUE);
    const RECT area = tab_->page_rect();
    for (const auto& p : pages_)
        if (p->hwnd != nullptr)
            MoveWindow(p->hwnd, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    // The buttons in one row under the tab control, right to left.
    int right = MARGIN + tab_width;
    for (int id : {IDCANCEL, IDOK, TABBED_NEXT_ID, TABBED_BACK_ID, TABBED_PAGE_BUTTON_ID}) {
        HWND b = GetDlgItem(hwnd, id);
        if (b == nullptr || !(GetWindowLong(b, GWL_STYLE) & WS_VISIBLE)) continue;
        const RECT r = rect_of(b);
        const int w = r.right - r.left;
        MoveWindow(b, right - w, buttons_top, w, r.bottom - r.top, TRUE);
        right -= w + BUTTON_GAP;
    }
}

void TABBEDFORM::show_page(int index) {
    const int n = page_count();
    if (n == 0) return;
    index = ((index % n) + n) % n;
    if (FORM* old = page(current_); old != nullptr && old->hwnd != nullptr) {
        SendMessage(old->hwnd, DM_PAGESHOWN, 0, 0);
        ShowWindow(old->hwnd, SW_HIDE);
    }
    current_ = index;
    FORM* p = page(index);
    navigation_window = p->hwnd != nullptr ? p->hwnd : hwnd;
    p->state = FORM_RUNNING;
    if (tab_ != nullptr) tab_->set_current(index);
    if (p->hwnd == nullptr) return;
    SendMessage(p->hwnd, DM_PAGESHOWN, 1, 0);
    ShowWindow(p->hwnd, SW_SHOW);
    SetWindowPos(p->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    p->set_focus();
    // A page without a field to focus: the focus must not stay in the page just hidden.
    HWND focus = GetFocus();
    if (focus == nullptr || (IsChild(hwnd, focus) && !IsWindowVisible(focus)))
        if (HWND first = first_tab_stop_child(hwnd)) SetFocus(first);
}

void TABBEDFORM::update_wizard_buttons() {
    if (hwnd == nullptr) return;
    HWND next = GetDlgItem(hwnd, TABBED_NEXT_ID), back = GetDlgItem(hwnd, TABBED_BACK_ID);
    if (tab_ == nullptr || !tab_->wizard()) {
        for (HWND b : {next, back})
            if (b != nullptr) {
                ShowWindow(b, SW_HIDE);
                EnableWindow(b, FALSE);
            }
        return;
    }
    const bool last = current_ >= page_count() - 1;
    if (back != nullptr) EnableWindow(back, current_ > 0 ? TRUE : FALSE);
    if (next != nullptr) EnableWindow(next, last ? FALSE : TRUE);
    if (HWND ok = GetDlgItem(hwnd, IDOK)) EnableWindow(ok, last ? TRUE : FALSE);
    const int default_id = last ? IDOK : TABBED_NEXT_ID;
    SendMessage(hwnd, DM_SETDEFID, static_cast<WPARAM>(default_id), 0);
    // A button just disabled loses the focus, and the keys would go nowhere: the default button
    // takes it.
    HWND focus = GetFocus();
    if (focus == nullptr || (IsChild(hwnd, focus) && !IsWindowEnabled(focus)))
        if (HWND d = GetDlgItem(hwnd, default_id)) SetFocus(d);
}

void TABBEDFORM::to_pages(UINT message) {
    for (const auto& p : pages_)
        if (p->hwnd != nullptr) SendMessage(p->hwnd, message, 0, 0);
}

LRESULT TABBEDFORM::on_suspend(WPARAM wparam, LPARAM lparam) {
    const int r = call_callback(DM_SUSPEND, wparam, lparam);
    if (r == 2) return answer(0);
    FORM* p = page(current_);
    if (r != 1 && LOWORD(lparam) != 0) {
        if (!validate(static_cast<int16_t>(HIWORD(lparam)), 0)) return answer(0);
        if (p != nullptr && p->hwnd != nullptr) {
            SendMessage(p->hwnd, DM_SUSPEND, wparam, lparam);
            if (p->state != FORM_SUSPENDED) return answer(0);
        }
    }
    result = static_cast<int32_t>(static_cast<intptr_t>(wparam));
    state = FORM_SUSPENDED;
    if (p != nullptr && p->hwnd != nullptr) SendMessage(p->hwnd, DM_PAGESHOWN, 0, 0);
    return answer(1);
}

void TABBEDFORM::button_pressed(int id) {
    if (id == TABBED_PAGE_BUTTON_ID) {
        if (FORM* p = page(current_)) p->call_callback(DM_BUTTON, static_cast<WPARAM>(id), 0);
        return;
    }
    if (tab_ == nullptr || !tab_->wizard()) return;
    if (id == TABBED_NEXT_ID || id == TABBED_BACK_ID) {
        tab_->step(id == TABBED_NEXT_ID ? 1 : -1);
        update_wizard_buttons();
    }
}

LRESULT TABBEDFORM::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SIZE:
        layout();
        break;
    case WM_GETMINMAXINFO:
        if (auto* info = reinterpret_cast<MINMAXINFO*>(lparam); info != nullptr && min_width_ > 0) {
            info->ptMinTrackSize.x = min_width_;
            info->ptMinTrackSize.y = min_height_;
            return answer(0);
        }
        break;
    case DM_INITIALISE: {
        // Every page initialised again with its own share of the arguments, then the first shown.
        const FORMARGLIST all = args.remaining();
        for (size_t i = 0; i < pages_.size(); ++i) {
            FORM& p = *pages_[i];
            p.flags &= ~FORM_PLACED;
            const size_t from = std::min(first_argument_[i], all.count);
            p.reshow(FORMARGLIST{all.items != nullptr ? all.items + from : nullptr, all.count - from});
        }
        current_ = -1;
        show_page(0);
        update_wizard_buttons();
        break; // then the form's own initialisation: its callback and placement
    }
    case DM_SUSPEND:
        return on_suspend(wparam, lparam);
    case DM_TERMINATE:
    case DM_UPDATEARGS:
        to_pages(message);
        break;
    case DM_NEXTTAB:
        if (tab_ == nullptr || tab_->wizard()) return answer(0);
        tab_->step((wparam & 0x8000) ? -1 : 1);
        return answer(1);
    case DM_BUTTON:
        button_pressed(static_cast<int>(wparam));
        return answer(0);
    case WM_COMMAND: {
        // Push buttons that tell their click as a command: Next, Back and the page's button do
        // not end the form.
        const int id = LOWORD(wparam);
        if (HIWORD(wparam) == BN_CLICKED &&
            (id == TABBED_NEXT_ID || id == TABBED_BACK_ID || id == TABBED_PAGE_BUTTON_ID) &&
            call_callback(message, wparam, lparam) == 0) {
            button_pressed(id);
            return TRUE;
        }
        break;
    }
    case DM_TABCHANGING: {
        FORM* p = page(current_);
        if (p != nullptr && p->hwnd != nullptr) {
            SendMessage(p->hwnd, DM_SUSPEND, static_cast<WPARAM>(-1), MAKELPARAM(1, 0));
            if (p->state != FORM_SUSPENDED) return answer(0);
        }
        show_page(HIWORD(lparam));
        return answer(1);
    }
    default:
        break;
    }
    return FORM::handle_message(window, message, wparam, lparam);
}
