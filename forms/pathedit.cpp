#include "forms/pathedit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/registry.h"
#include "core/screen.h"
#include "core/strtable.h"
#include "forms/alert.h"
#include "forms/button.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "forms/static.h"
#include "platform/commctrl.h"
#include "platform/commdlg.h"
#include "platform/msgbox.h"
#include "platform/winbase.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

constexpr int BUTTON_SIZE = 25;
constexpr int TIP_UP = 0xEC00, TIP_DOWN = 0xEC01, TIP_ADD = 0xEC02, TIP_REMOVE = 0xEC03;
constexpr int TITLE_ADD = 0xEC10, TITLE_REPLACE = 0xEC11;

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool folder_exists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The lines of a manual edit's text: trailing white space removed, empty lines skipped.
std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const size_t last = line.find_last_not_of(" \t\r");
        line = last == std::string::npos ? std::string() : line.substr(0, last + 1);
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string window_text(HWND window) {
    if (window == nullptr) return {};
    const int n = GetWindowTextLength(window);
    std::string text(static_cast<size_t>(std::max(0, n)) + 1, '\0');
    GetWindowText(window, text.data(), n + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The folder dialogue starts at the folder it was given. The NT family needs nothing else.
int select_start(HWND dialog, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data != 0) SendMessage(dialog, BFFM_SETSELECTION, TRUE, data);
    return 0;
}

HBITMAP folder_bitmap(bool missing) {
    static HBITMAP bitmaps[2] = {nullptr, nullptr};
    HBITMAP& b = bitmaps[missing ? 1 : 0];
    if (b == nullptr && strtable_module() != nullptr)
        b = LoadBitmap(strtable_module(), missing ? "SMALLFOLDERX" : "SMALLFOLDER");
    return b;
}

} // namespace

std::vector<std::string> split_search_path(const char* text) {
    std::vector<std::string> parts;
    if (text == nullptr || *text == '\0') return parts;
    const std::string all = text;
    size_t start = 0;
    for (;;) {
        const size_t end = all.find(';', start);
        parts.push_back(
            trimmed(all.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string join_search_path(const std::vector<std::string>& paths) {
    std::string text;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) text += ';';
        text += paths[i];
    }
    return text;
}

int browse_for_folder(HWND owner, const char* title, const char* start, char* out, size_t size, int) {
    if (out == nullptr || size == 0) return 0;
    char display[MAX_PATH] = {};
    BROWSEINFO info{};
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_VALIDATE | BIF_EDITBOX | BIF_RETURNONLYFSDIRS;
    info.lpfn = select_start;
    info.lParam = start != nullptr && start[0] != '\0' ? reinterpret_cast<LPARAM>(start) : 0;
    LPITEMIDLIST chosen = SHBrowseForFolder(&info);
    if (chosen == nullptr) return 0;
    char path[MAX_PATH] = {};
    const BOOL got = SHGetPathFromIDList(chosen, path);
    CoTaskMemFree(chosen);
    if (!got) return 0;
    const std::string p = trimmed(path);
    if (p.empty() || p.size() + 1 > size) return 0;
    std::memcpy(out, p.c_str(), p.size() + 1);
    return 1;
}

// ---- PATHEDIT ----

PATHEDIT::PATHEDIT(const CONTROLSPEC& spec) : DLGCONTROL(spec.window, nullptr) {
    const char* p = parse_caption(spec.params, 1);
    const std::string maximum = p != nullptr ? param_field_trimmed(p) : "";
    int64_t n = -1;
    if (param_int(maximum, spec.form, "the maximum number of paths", n))
        max_paths = n < 0 ? -1 : static_cast<int>(n);
    std::string initial;
    if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
        FORMVARIABLE v;
        if (spec.form != nullptr && spec.form->args.take_variable(v, 1, "PATHEDIT")) {
            buffer = static_cast<char*>(v.pointer);
            buffer_size = v.size;
        }
    } else if (p != nullptr) {
        const std::string rest = p;
        initial = param_is_argument(trimmed(rest)) ? param_text("*", spec.form, "PATHEDIT") : rest;
    }
    manual_ = settings_get_bool("", "Manual Path Edits", 0) != 0;
    if (spec.window == nullptr) return;
    SetWindowLong(spec.window, GWL_STYLE, GetWindowLong(spec.window, GWL_STYLE) | WS_CLIPCHILDREN);
    SetWindowText(spec.window, ""); // the parameter text is nobody's label
    // Subclassed before the children exist: the list asks its item height at once.
    subclass(spec.window);
    const auto child_id = reinterpret_cast<HMENU>(static_cast<intptr_t>(PATH_LIST_ID));
    if (manual_) {
        list = CreateWindowEx(0, "edit", "",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | ES_MULTILINE |
                                  ES_AUTOVSCROLL | ES_WANTRETURN,
                              0, 0, 10, 10, spec.window, child_id, nullptr, nullptr);
    } else {
        list =
            CreateWindowEx(0, "listbox", "",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED |
                               LBS_HASSTRINGS | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                           0, 0, 10, 10, spec.window, child_id, nullptr, nullptr);
    }
    if (list != nullptr) {
        SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
        list_hook_ = std::make_unique<WINDOW>();
        list_hook_->subclass(list, this);
    }
    const struct {
        int id;
        const char* bitmap;
        int tip;
    } buttons[] = {{PATH_UP_ID, "SPINUP", TIP_UP},
                   {PATH_DOWN_ID, "SPINDN", TIP_DOWN},
                   {PATH_REMOVE_ID, "SMALLMINUS", TIP_REMOVE},
                   {PATH_ADD_ID, "SMALLPLUS", TIP_ADD}};
    tooltip_ = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                              spec.window, nullptr, nullptr, nullptr);
    for (const auto& b : buttons) {
        GRAPHICBTN* button = create_graphic_button(spec.window, b.id, b.bitmap, BTN_NAMED, 1);
        if (button == nullptr) continue;
        button->flags |= CTL_L;
        buttons_.emplace_back(button);
        if (tooltip_ != nullptr && button->hwnd != nullptr) {
            TOOLINFO tool{};
            tool.cbSize = sizeof tool;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = spec.window;
            tool.uId = reinterpret_cast<UINT_PTR>(button->hwnd);
            tool.lpszText = const_cast<char*>(app_strings.text(b.tip));
            SendMessage(tooltip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    layout();
    if (buffer != nullptr)
        transfer(1);
    else
        set_paths(initial.c_str(), -1);
    update_buttons();
}

PATHEDIT::~PATHEDIT() {
    if (list_hook_ != nullptr) list_hook_->unsubclass();
    buttons_.clear();
    if (tooltip_ != nullptr && IsWindow(tooltip_)) DestroyWindow(tooltip_);
}

std::string PATHEDIT::label() const {
    char text[100] = {};
    HWND form = hwnd != nullptr ? GetParent(hwnd) : nullptr;
    const WPARAM request =
        (static_cast<WPARAM>(const_cast<PATHEDIT*>(this)->id() & 0xFFFF) << 16) | sizeof text;
    if (form != nullptr && SendMessage(form, DM_GETLABEL, request, reinterpret_cast<LPARAM>(text)) != 0) {
        text[sizeof text - 1] = '\0';
        if (text[0] != '\0') return without_mnemonics(text);
    }
    return name() != nullptr ? name() : "";
}

void PATHEDIT::layout() {
    if (hwnd == nullptr) return;
    RECT r{};
    GetClientRect(hwnd, &r);
    const int list_width = std::max<int>(1, r.right - BUTTON_SIZE - 2);
    if (list != nullptr) MoveWindow(list, 0, 0, list_width, std::max<LONG>(1, r.bottom), TRUE);
    int y = 0;
    for (const auto& b : buttons_) {
        if (b->hwnd != nullptr) MoveWindow(b->hwnd, r.right - BUTTON_SIZE, y, BUTTON_SIZE, BUTTON_SIZE, TRUE);
        y += BUTTON_SIZE;
    }
}

std::vector<std::string> PATHEDIT::paths() const {
    std::vector<std::string> out;
    if (list == nullptr) return out;
    if (manual_) return text_lines(window_text(list));
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        const int length = static_cast<int>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
        std::string text(static_cast<size_t>(std::max(0, length)) + 1, '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
        out.push_back(text);
    }
    return out;
}

std::vector<int> PATHEDIT::selection() const {
    std::vector<int> out;
    if (list == nullptr || manual_) return out;
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) out.push_back(i);
    return out;
}

void PATHEDIT::select_only(const std::vector<int>& indexes) {
    if (list == nullptr || manual_) return;
    SendMessage(list, LB_SETSEL, FALSE, -1);
    for (int i : indexes)
        SendMessage(list, LB_SETSEL, TRUE, i);
    if (!indexes.empty()) SendMessage(list, LB_SETCARETINDEX, static_cast<WPARAM>(indexes.front()), FALSE);
    update_buttons();
}

void PATHEDIT::insert_at(const std::vector<std::string>& items, int position) {
    if (list == nullptr) return;
    if (manual_) {
        std::string text = position == -1 ? std::string() : window_text(list);
        for (const std::string& p : items) {
            if (!text.empty() && text.back() != '\n') text += "\r\n";
            text += p;
        }
        SetWindowText(list, text.c_str());
        return;
    }
    if (position == -1) {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        position = 0;
    }
    for (const std::string& p : items)
        SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(position++),
                    reinterpret_cast<LPARAM>(p.c_str()));
}

bool PATHEDIT::set_paths(const char* text, int position, bool from_user) {
    const std::vector<std::string> items = split_search_path(text);
    if (from_user)
        for (const std::string& p : items)
            if (p.size() > PATH_MAX_LENGTH) {
                alert_warning(
                    "A folder path for the '%s' list is longer than %d characters and cannot be used:\n\n%s",
                    label().c_str(), static_cast<int>(PATH_MAX_LENGTH), p.c_str());
                return false;
            }
    insert_at(items, position);
    store_if_bound();
    update_buttons();
    return true;
}

size_t PATHEDIT::get_paths(char* out, size_t size, int selected_only) const {
    std::vector<std::string> all = paths();
    std::vector<std::string> chosen;
    if (selected_only) {
        for (int i : selection())
            if (i >= 0 && static_cast<size_t>(i) < all.size()) chosen.push_back(all[static_cast<size_t>(i)]);
    } else {
        chosen = std::move(all);
    }
    const std::string whole = join_search_path(chosen);
    if (out != nullptr && size > 0) {
        // Whole paths only, as far as they fit.
        size_t used = 0;
        out[0] = '\0';
        for (size_t i = 0; i < chosen.size(); ++i) {
            const size_t need = chosen[i].size() + (i > 0 ? 1 : 0);
            if (used + need + 1 > size) break;
            if (i > 0) out[used++] = ';';
            std::memcpy(out + used, chosen[i].data(), chosen[i].size());
            used += chosen[i].size();
            out[used] = '\0';
        }
    }
    return whole.size();
}

void PATHEDIT::clear(int) {
    if (list != nullptr) {
        if (manual_)
            SetWindowText(list, "");
        else
            SendMessage(list, LB_RESETCONTENT, 0, 0);
    }
    store_if_bound();
    update_buttons();
}

void PATHEDIT::remove_missing() {
    std::vector<std::string> kept;
    for (const std::string& p : paths())
        if (folder_exists(p)) kept.push_back(p);
    insert_at(kept, -1);
    store_if_bound();
    update_buttons();
}

void PATHEDIT::store_if_bound() {
    if (flags & CTL_BOUND) transfer(0);
}

void PATHEDIT::transfer(int direction) {
    if (buffer == nullptr || buffer_size == 0) return;
    if (direction == 1) {
        // The caller's text, read no further than its buffer.
        const std::string text(buffer, strnlen(buffer, buffer_size));
        insert_at(split_search_path(text.c_str()), -1);
        update_buttons();
        return;
    }
    const std::string whole = join_search_path(paths());
    // Never a shortened search path: what does not fit is not stored (the validation says so).
    if (whole.size() + 1 > buffer_size) return;
    std::memcpy(buffer, whole.c_str(), whole.size() + 1);
}

int PATHEDIT::validate(int quiet) {
    const std::vector<std::string> all = paths();
    const std::string name = label();
    if (manual_) {
        for (const std::string& p : all)
            if (p.size() > PATH_MAX_LENGTH) {
                if (!quiet)
                    alert_warning("A folder path for the '%s' list is longer than %d characters and cannot "
                                  "be used:\n\n%s",
                                  name.c_str(), static_cast<int>(PATH_MAX_LENGTH), p.c_str());
                return 0;
            }
    } else {
        if (max_paths >= 0 && all.size() > static_cast<size_t>(max_paths)) {
            if (!quiet)
                alert_warning(
                    "There are too many paths specified for the '%s' list. The maximum allowed is %d.",
                    name.c_str(), max_paths);
            return 0;
        }
        for (size_t i = 0; i < all.size(); ++i)
            if (!folder_exists(all[i])) {
                if (!quiet)
                    alert_warning(
                        "A path specified in the '%s' list does not exist or cannot be accessed:\n\n%s",
                        name.c_str(), all[i].c_str());
                select_only({static_cast<int>(i)});
                return 0;
            }
    }
    if (buffer != nullptr) {
        const size_t length = join_search_path(all).size();
        if (length + 1 > buffer_size) {
            if (!quiet)
                alert_warning(
                    "The paths of the '%s' list are too long to be kept: together they take %d characters, "
                    "and at most %d can be kept. Please remove some of them.",
                    name.c_str(), static_cast<int>(length), static_cast<int>(buffer_size) - 1);
            return 0;
        }
    }
    return 1;
}

void PATHEDIT::update_buttons() {
    const bool any = !selection().empty();
    for (const auto& b : buttons_) {
        if (b->hwnd == nullptr) continue;
        const int id = GetDlgCtrlID(b->hwnd);
        bool on = true;
        if (id == PATH_REMOVE_ID) on = any;
        if (manual_ && id != PATH_ADD_ID) on = false;
        EnableWindow(b->hwnd, on ? TRUE : FALSE);
    }
}

void PATHEDIT::remove_selected() {
    const std::vector<int> sel = selection();
    for (auto it = sel.rbegin(); it != sel.rend(); ++it)
        SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(*it), 0);
}

void PATHEDIT::move_selected(int step) {
    std::vector<std::string> all = paths();
    const std::vector<int> sel = selection();
    std::vector<bool> marked(all.size(), false);
    for (int i : sel)
        marked[static_cast<size_t>(i)] = true;
    const int n = static_cast<int>(all.size());
    if (step < 0) {
        for (int i = 1; i < n; ++i)
            if (marked[static_cast<size_t>(i)] && !marked[static_cast<size_t>(i - 1)]) {
                std::swap(all[static_cast<size_t>(i)], all[static_cast<size_t>(i - 1)]);
                marked[static_cast<size_t>(i)] = false;
                marked[static_cast<size_t>(i - 1)] = true;
            }
    } else {
        for (int i = n - 2; i >= 0; --i)
            if (marked[static_cast<size_t>(i)] && !marked[static_cast<size_t>(i + 1)]) {
                std::swap(all[static_cast<size_t>(i)], all[static_cast<size_t>(i + 1)]);
                marked[static_cast<size_t>(i)] = false;
                marked[static_cast<size_t>(i + 1)] = true;
            }
    }
    insert_at(all, -1);
    std::vector<int> again;
    for (int i = 0; i < n; ++i)
        if (marked[static_cast<size_t>(i)]) again.push_back(i);
    select_only(again);
}

bool PATHEDIT::copy_selected() {
    const size_t length = get_paths(nullptr, 0, 1);
    std::string text(length + 1, '\0');
    get_paths(text.data(), text.size(), 1);
    if (!OpenClipboard(hwnd)) return false;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size());
    bool done = false;
    if (block != nullptr) {
        if (void* p = GlobalLock(block)) {
            std::memcpy(p, text.c_str(), text.size());
            GlobalUnlock(block);
            done = SetClipboardData(CF_TEXT, block) != nullptr;
        }
        if (!done) GlobalFree(block);
    }
    CloseClipboard();
    return done;
}

void PATHEDIT::paste() {
    if (!OpenClipboard(hwnd)) {
        MessageBeep(0);
        return;
    }
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(data))) {
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    // Lines of a pasted text are paths too.
    std::replace(text.begin(), text.end(), '\n', ';');
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    if (trimmed(text).empty()) return;
    const int caret = static_cast<int>(SendMessage(list, LB_GETCARETINDEX, 0, 0));
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    const int at = count == 0 || caret < 0 ? count : std::min(caret + 1, count);
    const size_t before = paths().size();
    if (!set_paths(text.c_str(), at, true)) return;
    std::vector<int> pasted;
    for (size_t i = 0; i < paths().size() - before; ++i)
        pasted.push_back(at + static_cast<int>(i));
    select_only(pasted);
}

void PATHEDIT::browse() {
    const std::vector<std::string> all = paths();
    const std::vector<int> sel = selection();
    std::string start =
        !sel.empty() ? all[static_cast<size_t>(sel.front())] : (all.empty() ? "" : all.front());
    char chosen[MAX_PATH] = {};
    const bool replace = max_paths == 1;
    HWND owner = hwnd != nullptr ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    if (!browse_for_folder(owner, app_strings.text(replace ? TITLE_REPLACE : TITLE_ADD), start.c_str(),
                           chosen, sizeof chosen, 0))
        return;
    if (manual_) {
        set_paths(chosen, static_cast<int>(all.size()), true);
        return;
    }
    if (replace && !all.empty()) {
        std::vector<std::string> changed = all;
        changed[0] = chosen;
        insert_at(changed, -1);
        select_only({0});
        store_if_bound();
        return;
    }
    if (set_paths(chosen, static_cast<int>(all.size()), true)) select_only({static_cast<int>(all.size())});
}

void PATHEDIT::tidy_manual_text() {
    if (!manual_ || list == nullptr) return;
    const std::vector<std::string> lines = text_lines(window_text(list));
    for (const std::string& line : lines)
        if (line.size() > PATH_MAX_LENGTH) {
            alert_warning(
                "A folder path for the '%s' list is longer than %d characters and cannot be used:\n\n%s",
                label().c_str(), static_cast<int>(PATH_MAX_LENGTH), line.c_str());
            return; // kept as typed, for the user to mend
        }
    std::vector<std::string> tidy;
    for (const std::string& line : lines)
        for (const std::string& p : split_search_path(line.c_str()))
            if (!p.empty()) tidy.push_back(p);
    insert_at(tidy, -1);
    store_if_bound();
}

void PATHEDIT::command(int id) {
    if (list == nullptr) return;
    if (manual_ && id != PATH_ADD) return; // the edit has its own keys
    switch (id) {
    case PATH_SELECT_ALL:
        SendMessage(list, LB_SETSEL, TRUE, -1);
        break;
    case PATH_ADD:
        browse();
        break;
    case PATH_REMOVE:
        remove_selected();
        break;
    case PATH_UP:
        move_selected(-1);
        break;
    case PATH_DOWN:
        move_selected(1);
        break;
    case PATH_CUT:
        if (selection().empty()) break;
        if (!copy_selected()) {
            MessageBeep(0);
            break;
        }
        remove_selected();
        break;
    case PATH_COPY:
        if (!selection().empty() && !copy_selected()) MessageBeep(0);
        break;
    case PATH_PASTE:
        paste();
        break;
    case PATH_REMOVE_MISSING:
        remove_missing();
        break;
    default:
        return;
    }
    store_if_bound();
    update_buttons();
    InvalidateRect(list, nullptr, FALSE);
}

void PATHEDIT::draw_item(DRAWITEMSTRUCT* item) {
    if (item == nullptr || item->itemID == static_cast<UINT>(-1)) return;
    const int index = static_cast<int>(item->itemID);
    const int length = static_cast<int>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    std::string path(static_cast<size_t>(std::max(0, length)) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(path.data()));
    path.resize(std::strlen(path.c_str()));
    HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    RECT r = item->rcItem;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    HGDIOBJ old_font = SelectObject(dc, font());
    char number[16];
    std::snprintf(number, sizeof number, "%2d. ", index + 1);
    SIZE extent{0, 0};
    GetTextExtentPoint32(dc, number, static_cast<int>(std::strlen(number)), &extent);
    RECT text = r;
    text.left += 2;
    DrawText(dc, number, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    int x = text.left + extent.cx;
    if (HBITMAP bitmap = folder_bitmap(!folder_exists(path))) {
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, bitmap);
        const int y = r.top + (r.bottom - r.top - info.bmHeight) / 2;
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        x += info.bmWidth + 3;
    }
    text.left = x;
    DrawText(dc, path.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
    SelectObject(dc, old_font);
    if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
}

LRESULT PATHEDIT::list_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    WINDOW* hook = list_hook_.get();
    auto pass = [&] {
        return hook != nullptr ? hook->default_proc(message, wparam, lparam)
                               : DefWindowProc(window, message, wparam, lparam);
    };
    if (manual_) {
        if (message == WM_KILLFOCUS) {
            const LRESULT r = pass();
            tidy_manual_text();
            return r;
        }
        return pass();
    }
    switch (message) {
    case WM_KEYDOWN: {
        if (wparam == VK_DELETE) {
            command(PATH_REMOVE);
            return 0;
        }
        if (GetKeyState(VK_CONTROL) < 0) {
            const int commands[][2] = {{'A', PATH_SELECT_ALL},
                                       {'I', PATH_ADD},
                                       {'X', PATH_CUT},
                                       {'C', PATH_COPY},
                                       {'V', PATH_PASTE}};
            for (const auto& c : commands)
                if (static_cast<int>(wparam) == c[0]) {
                    command(c[1]);
                    return 0;
                }
        }
        const LRESULT r = pass();
        update_buttons();
        return r;
    }
    case WM_RBUTTONUP: {
        HMENU loaded = LoadMenu(strtable_module(), "PATHEDITMENU");
        HMENU menu = loaded != nullptr ? GetSubMenu(loaded, 0) : nullptr;
        if (menu != nullptr) {
            POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            ClientToScreen(window, &p);
            if (selection().empty()) {
                for (int id : {PATH_REMOVE, PATH_UP, PATH_DOWN, PATH_CUT, PATH_COPY})
                    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_GRAYED);
            }
            const int chosen =
                TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, 0, window, nullptr);
            if (chosen != 0) command(chosen);
        }
        if (loaded != nullptr) DestroyMenu(loaded);
        return 0;
    }
    case WM_CHAR:
        // Ctrl+letters are the list's commands, not a search.
        if (wparam < 32) return 0;
        return pass();
    default: {
        const LRESULT r = pass();
        if (message == WM_LBUTTONUP || message == WM_LBUTTONDOWN) update_buttons();
        return r;
    }
    }
}

LRESULT PATHEDIT::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window != hwnd && window == list) return list_message(window, message, wparam, lparam);
    switch (message) {
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SIZE: {
        const LRESULT r = default_proc(message, wparam, lparam);
        layout();
        return r;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
        if (item == nullptr || item->CtlID != PATH_LIST_ID) break;
        const SIZE s = measure_text("A:\\XYZ", font(), hwnd, 0);
        item->itemHeight = static_cast<UINT>(std::max<LONG>(14, s.cy + 2));
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
        if (item == nullptr || item->CtlID != PATH_LIST_ID) break;
        draw_item(item);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wparam), code = HIWORD(wparam);
        if (id == PATH_LIST_ID) {
            if (code == LBN_SELCHANGE) update_buttons();
            return 0;
        }
        const struct {
            int id, command;
        } buttons[] = {{PATH_UP_ID, PATH_UP},
                       {PATH_DOWN_ID, PATH_DOWN},
                       {PATH_REMOVE_ID, PATH_REMOVE},
                       {PATH_ADD_ID, PATH_ADD}};
        for (const auto& b : buttons)
            if (id == b.id && code == BN_CLICKED) {
                command(b.command);
                return 0;
            }
        break;
    }
    case DM_BUTTONCLICK:
        return 0; // the buttons' change reports: the WM_COMMAND did the work
    default:
        break;
    }
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

DLGCONTROL* make_path_edit(const CONTROLSPEC& spec) {
    return new PATHEDIT(spec);
}
