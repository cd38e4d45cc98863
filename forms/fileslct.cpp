/*
 * Turns a filter text, a proposed name and a few flags into one OPENFILENAME record, runs the
 * system's open or save dialogue on it and leaves the chosen name in the selector's own buffer.
 * The setters only prepare strings and the buffer; run() points the record at them just before the
 * dialogue starts, so they must not change until it returns. While it is up, the hook gets its
 * messages, enlarges it once at the start and lays the controls out again at every size change.
 * The hook works from the settings and the windows alone and never reaches the selector.
 */
#include "forms/fileslct.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/pathutil.h"
#include "core/registry.h"
#include "core/screen.h"
#include "core/sysinfo.h"
#include "core/usermsg.h"
#include "forms/alert.h"
#include "forms/commdlghook.h"
#include "forms/form.h"
#include "forms/formshooks.h"
#include "platform/commctrl.h"
#include "platform/winctl.h"

namespace {

constexpr const char* SETTINGS = "Open Dialog Form";
// The record's size with the places-bar fields (Windows Me, 2000, XP) and without.
constexpr DWORD RECORD_SIZE_PLACES = 88, RECORD_SIZE_PLAIN = 76;
// The file list's view button of the dialogue's toolbar: list mode.
constexpr int LIST_MODE_COMMAND = 40964;

// A failure gives an empty string instead of an exception; run() then hands the dialogue a null
// initial folder.
std::string current_folder() {
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    return error ? std::string() : folder;
}

// A missing control measures as an all-zero rectangle, so callers need no test of their own.
RECT rect_of(HWND dialog, HWND child) {
    RECT r{0, 0, 0, 0};
    if (child != nullptr) child_window_rect(dialog, child, &r);
    return r;
}

// Sizes are held at zero or more because the sums in relayout() turn negative when the client area
// is very small.
void place(HWND child, int x, int y, int width, int height) {
    if (child != nullptr)
        SetWindowPos(child, nullptr, x, y, std::max(0, width), std::max(0, height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

// The controls laid out again for the client size (see the header): the buttons at the right,
// the name and type fields beside them, the file list above filling the rest.
void relayout(HWND dialog) {
    HWND ok = GetDlgItem(dialog, IDOK), cancel = GetDlgItem(dialog, IDCANCEL),
         list = GetDlgItem(dialog, lst1);
    // All spacing is measured from these two controls, so without them everything stays where it
    // is.
    if (ok == nullptr || list == nullptr) return;
    RECT client{};
    GetClientRect(dialog, &client);
    const int W = client.right - client.left, H = client.bottom - client.top;
    // Sizes and gaps are read from the present positions before anything moves. The new layout
    // reproduces them, so the next resize measures the same values again.
    const RECT ok_rect = rect_of(dialog, ok), list_rect = rect_of(dialog, list);
    const int w = ok_rect.right - ok_rect.left, h = ok_rect.bottom - ok_rect.top;
    const int g = ok_rect.top - list_rect.bottom;
    const int m = list_rect.left; // no places bar on this system
    HWND name = GetDlgItem(dialog, edt1);
    if (name == nullptr) name = GetDlgItem(dialog, cmb13);
    const RECT name_rect = rect_of(dialog, name);

    int bottom = H - m;
    HWND read_only = GetDlgItem(dialog, chx1);
    // The style bit tells the box's own state; IsWindowVisible would also be false while the
    // dialogue itself is still hidden.
    if (read_only != nullptr && (GetWindowLong(read_only, GWL_STYLE) & WS_VISIBLE)) {
        const RECT r = rect_of(dialog, read_only);
        // The box takes the lowest row and lifts everything else. With H 400, m 10 and a name
        // field 21 high, y is 369 and the rows above end at 359.
        const int y = H - m - (name_rect.bottom - name_rect.top);
        place(read_only, r.left, y, r.right - r.left, r.bottom - r.top);
        bottom = y - m;
    }
    // The gap g survives the move: with bottom 390, h 23 and g 8 the list ends at 328, OK runs
    // from 336 to 359 and Cancel starts at 367.
    place(list, list_rect.left, list_rect.top, W - 2 * m, bottom - 2 * (h + g) - list_rect.top);
    place(cancel, W - m - w, bottom - h, w, h);
    place(ok, W - m - w, bottom - 2 * h - g, w, h);
    const int fields_end = W - 2 * m - w - g;
    // A field on a button's row, its label keeping its vertical offset to it.
    auto field = [&](HWND control, int label_id, int y) {
        // A missing field leaves its label alone too, as there is nothing to measure the offset
        // from.
        if (control == nullptr) return;
        const RECT r = rect_of(dialog, control);
        HWND label = GetDlgItem(dialog, label_id);
        if (label != nullptr) {
            const RECT l = rect_of(dialog, label);
            place(label, l.left, y + (l.top - r.top), l.right - l.left, l.bottom - l.top);
        }
        // The left edge stays and only the right one follows the client width.
        place(control, r.left, y, fields_end - r.left, r.bottom - r.top);
    };
    field(name, stc3, bottom - 2 * h - g);
    field(GetDlgItem(dialog, cmb1), stc2, bottom - h);
    if (HWND look_in = GetDlgItem(dialog, cmb2)) {
        const RECT r = rect_of(dialog, look_in);
        // The height given to a drop-down combo box covers its opened list, so the list may reach
        // almost to the foot of the client area.
        place(look_in, r.left, r.top, r.right - r.left, H - r.top - 20);
    }
}

} // namespace

UINT_PTR fileslct_hook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG: {
        // The toolkit's own set-up comes first; its answer is dropped because this case gives its
        // own.
        commdlghookfn(dialog, message, wparam, lparam);
        const int64_t percent = settings_get_int(SETTINGS, "ResizeBy", 130);
        if (percent > 100) {
            RECT r{};
            GetWindowRect(dialog, &r);
            // The product is taken in 64 bits and then capped, so a huge setting cannot overflow
            // the int. At 130 percent a width of 500 becomes 650.
            const int64_t width = std::min<int64_t>((r.right - r.left) * percent / 100, 32767);
            const int64_t height = std::min<int64_t>((r.bottom - r.top) * percent / 100, 32767);
            SetWindowPos(dialog, nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (settings_get_bool(SETTINGS, "SetListMode", 1)) {
            if (HWND toolbar = find_child_window(dialog, 0, TOOLBARCLASSNAME)) {
                // Checking the button changes only its look; the command does the switching, and
                // it is posted so that it runs after the initialisation is over.
                SendMessage(toolbar, TB_CHECKBUTTON, LIST_MODE_COMMAND, TRUE);
                PostMessage(dialog, WM_COMMAND, LIST_MODE_COMMAND, 0);
            }
        }
        // The name stays where the user types; the focus is set here, so the answer is 0.
        HWND name = GetDlgItem(dialog, edt1);
        if (name != nullptr) SetFocus(name);
        return 0;
    }
    case WM_SIZE: {
        int x = 0, y = 0;
        window_centre_position(dialog, forms_hooks()->main_window(), &x, &y);
        // SWP_NOSIZE makes this a pure move, which brings no further WM_SIZE.
        SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        relayout(dialog);
        // A dialogue's result for a message goes into DWLP_MSGRESULT, while the returned 1 only
        // says that it was handled.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, 1);
        return 1;
    }
    default:
        return commdlghookfn(dialog, message, wparam, lparam);
    }
}

FILESLCT::FILESLCT(const char* title, int32_t own_flags, const char* filter, int32_t filter_index) {
    // The setting is read once per selector; run() adds OFN_ENABLEHOOK only when this pointer is
    // set.
    if (settings_get_bool(SETTINGS, "DoFixes", 1)) record.lpfnHook = fileslct_hook;
    initial_folder_ = current_folder();
    set_filter(title, own_flags, filter, filter_index);
}

FILESLCT::~FILESLCT() = default;

void FILESLCT::set_filter(const char* title, int32_t own_flags, const char* filter, int32_t filter_index) {
    if (title != nullptr) title_ = title;
    flags = own_flags;
    std::string text = filter != nullptr ? filter : "";
    if (text.empty()) {
        text = "All Files/*.*";
        filter_index = 1;
    }
    // Names and patterns in turn; a name left without a pattern is dropped.
    std::vector<std::string> items(1);
    for (char c : text) {
        if (c == '/' || c == '|')
            items.emplace_back();
        else
            items.back().push_back(c);
    }
    if (items.back().empty()) items.pop_back();
    if (items.size() % 2 != 0) items.pop_back();
    if (items.empty()) items = {"All Files", "*.*"};
    filter_list_.clear();
    for (const std::string& item : items) {
        filter_list_ += item;
        filter_list_.push_back('\0');
    }
    filter_list_.push_back('\0');
    // The first pattern's extension, when it is a plain one.
    default_ext_.clear();
    // At least one pair is left here, so index 1 exists. "*.LYT" gives "LYT", while "*.*" gives no
    // default extension.
    const std::string& pattern = items[1];
    const size_t dot = pattern.rfind('.');
    if (dot != std::string::npos && pattern.find_first_of("/\\", dot) == std::string::npos) {
        const std::string ext = pattern.substr(dot + 1);
        if (!ext.empty() && ext.find_first_of("?*;") == std::string::npos) default_ext_ = ext;
    }
    // The record counts filters from 1, so zero and negative indexes become 1.
    record.nFilterIndex = static_cast<DWORD>(std::max(1, filter_index));
}

void FILESLCT::set_directory(const char* folder) {
    initial_folder_ = folder != nullptr ? folder : current_folder();
    file[0] = '\0';
}

FILESLCT* FILESLCT::set_file(const char* name) {
    char full[FILE_SIZE];
    char folder[FILE_SIZE];
    // Both steps must succeed before anything is stored. A name that fails leaves the buffer as it
    // was and only sets the folder back to the current one.
    if (name != nullptr && parse_file_path(full, sizeof full, name) != nullptr &&
        path_dir(folder, sizeof folder, full) != nullptr) {
        initial_folder_ = folder;
        std::memcpy(file, full, std::strlen(full) + 1);
    } else {
        initial_folder_ = current_folder();
    }
    return file[0] != '\0' ? this : nullptr;
}

FILESLCT* FILESLCT::open(const char* initial, int* read_only) {
    return run(initial, false, read_only);
}

FILESLCT* FILESLCT::save(const char* initial) {
    return run(initial, true, nullptr);
}

FILESLCT* FILESLCT::run(const char* initial, bool save, int* read_only) {
    if (flags < 0 || flags > 15)
        internal_error("Illegal flags (0x%08X) set for file selector!", static_cast<unsigned>(flags));
    const int32_t platform = os_version_info(nullptr);
    // The dialogue tells the record's version by this size, so it has to suit the running system.
    record.lStructSize = platform == 0x20002 || platform == 0xC0000 || platform == 0xC0001
                             ? RECORD_SIZE_PLACES
                             : RECORD_SIZE_PLAIN;
    HWND owner = active_form_window();
    record.hwndOwner = owner != nullptr ? owner : forms_hooks()->main_window();
    record.hInstance = nullptr;
    // The pointers are set anew at each run, since set_filter may have moved the strings since the
    // last one.
    record.lpstrFilter = filter_list_.c_str();
    record.lpstrFile = file;
    record.nMaxFile = FILE_SIZE;
    record.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
    record.lpstrDefExt = default_ext_.empty() ? nullptr : default_ext_.c_str();

    DWORD f = OFN_ENABLESIZING | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (record.lpfnHook != nullptr) f |= OFN_ENABLEHOOK;
    if (save) {
        f |= OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;
    } else {
        f |= (flags & MAY_CREATE) ? OFN_CREATEPROMPT : OFN_FILEMUSTEXIST;
        if (read_only == nullptr)
            f |= OFN_HIDEREADONLY;
        else if (*read_only)
            f |= OFN_READONLY;
    }
    // The flag is set for every run above and taken away again only here.
    if (flags & CHANGE_FOLDER) f &= ~OFN_NOCHANGEDIR;
    record.Flags = f;

    if (initial != nullptr && set_file(initial) == nullptr && save) {
        // A name that is no path is proposed as it stands, when it fits the buffer.
        const size_t n = std::strlen(initial);
        if (n < sizeof file) std::memcpy(file, initial, n + 1);
    }
    // Set only now because set_file() above may replace the folder string, which would leave an
    // earlier pointer dangling.
    record.lpstrInitialDir = initial_folder_.empty() ? nullptr : initial_folder_.c_str();

    const BOOL chosen = save ? GetSaveFileName(&record) : GetOpenFileName(&record);
    if (!chosen) {
        // Cancelling and other failures end quietly with null; only a name too long for the buffer
        // is told to the user.
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
            alert_warning("The name of the file chosen is longer than %d characters and cannot be used.",
                          FILE_SIZE - 1);
        return nullptr;
    }
    // Written only after a choice, so a cancelled dialogue leaves the caller's flag as it was.
    if (!save && read_only != nullptr) *read_only = (record.Flags & OFN_READONLY) ? 1 : 0;
    return this;
}
