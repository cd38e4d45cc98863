/*
 * Holds a file or folder name in a frame made of a text edit and a browse button, and checks,
 * shows and stores it. The kept name is the shared state: typing, browsing, loading and WM_SETTEXT
 * write it, while validation, storing and WM_GETTEXT read it and not the edit's window. The inner
 * controls notify the frame, which keeps its copy current and passes text and focus notifications
 * to the form under its own id. The base folder ties the kept relative name to the full name used
 * for checks on disk.
 */
#include "forms/fnameedit.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

#include "core/pathutil.h"
#include "core/strtable.h"
#include "core/usermsg.h"
#include "forms/alert.h"
#include "forms/ctlparams.h"
#include "forms/fileslct.h"
#include "forms/form.h"
#include "forms/look3d.h"
#include "forms/pathedit.h"
#include "forms/toolkit.h"
#include "platform/winctl.h"

namespace {

// The title of the file selector and the folder browser.
constexpr int STR_BROWSE_TITLE = 0xF380;
// Warnings and questions of the check of a name that must exist.
enum : int {
    MSG_FOLDER_NOT_FOUND = 0xF310, // asked as code + 1
    MSG_NO_SUCH_FOLDER = 0xF313,
    MSG_FILE_NOT_FOUND = 0xF314, // asked as code + 1
    MSG_NAME_ONLY = 0xF317,
};
// The filters of DEFAULT: a file name's characters, without folder separators for names only.
constexpr const char* NAME_FILTER = "78!QO\\/:*?<>|";
constexpr const char* PATH_FILTER = "78!Q\\*?<>|";

// An empty path and any failure of stat count as no folder.
bool is_folder(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

} // namespace

// The parameter fields are read strictly left to right, each read moving p to the next field, and
// only then are the windows made. Without parameters the edit takes 1 to 259 characters and starts
// empty.
FNAMEEDIT::FNAMEEDIT(const CONTROLSPEC& spec) : DLGCONTROL(spec.window, nullptr) {
    const char* p = parse_caption(spec.params, 1);
    std::unique_ptr<CHARTABLE> filter;
    int minimum = 1, maximum = static_cast<int>(FNAME_MAX);
    bool read_only = false;
    std::string initial;
    if (p != nullptr) {
        for (char c : param_field(p)) {
            switch (c) {
            case 'A':
                as_typed = true;
                break;
            case 'E':
                // The minimum length is otherwise 1, which makes the inner edit refuse an empty
                // name.
                minimum = 0;
                break;
            case 'G':
                grey = true;
                break;
            case 'M':
                must_exist = true;
                break;
            case 'N':
                names_only = true;
                break;
            case 'P':
                folder = true;
                break;
            case 'R':
                read_only = true;
                break;
            default:
                // An unknown letter is only logged; the remaining options still count.
                internal_error("Unknown fname edit flag [%c]!\n", c);
                break;
            }
        }
        // DEFAULT counts only as a whole field, so a longer word starting with it is read as a
        // specification. The options must be known by now, as N decides which filter is meant.
        if (std::strncmp(p, "DEFAULT", 7) == 0 && (p[7] == ',' || p[7] == '\0')) {
            const char* spec_text = names_only ? NAME_FILTER : PATH_FILTER;
            charset_from_spec(spec_text, filter, '\0', 1);
            p += p[7] == ',' ? 8 : 7;
        } else {
            read_filter_field(p, spec.form, name(), filter, nullptr, 1);
        }
        // "-" means the full 259. A number is held within 0 to 259, so 1000 becomes 259, and a
        // field that gives no number leaves 259 as well.
        const std::string m = param_field_trimmed(p);
        int64_t n = 0;
        if (m == "-")
            maximum = static_cast<int>(FNAME_MAX);
        else if (param_int(m, spec.form, name(), n))
            maximum = static_cast<int>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(FNAME_MAX)));
        selector_filter = param_field_trimmed(p);
        if (selector_filter.size() > 511) selector_filter.resize(511);
        if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
            FORMVARIABLE v;
            // The variable is kept for transfer(), which loads it below and stores to it later.
            if (spec.form != nullptr && spec.form->args.take_variable(v, 1, name())) buffer_ = v;
        } else {
            initial = param_text(param_field(p), spec.form, name());
        }
    }
    // Without a window only the parameters are read and both controls stay null, which is why the
    // other methods test them.
    if (spec.window == nullptr) return;
    // Cleared before subclass(), so this text does not pass through the WM_SETTEXT case below.
    SetWindowText(spec.window, "");
    edit = create_edit_window(spec.window, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, FNAME_EDIT_ID, "");
    edit->flags |= (flags & (CTL_L | 0xF000000u)) | CTL_3D;
    edit->filter = std::move(filter);
    edit->set_limits(minimum, maximum);
    if (read_only) SendMessage(edit->hwnd, EM_SETREADONLY, TRUE, 0);
    button = create_graphic_button(spec.window, FNAME_BUTTON_ID, "VSMALLFOLDER", BTN_NAMED, 1);
    button->flags |= CTL_L;
    // Both inner controls exist before the frame's messages arrive here. The first layout is made
    // by hand, as no size change need follow.
    subclass(spec.window);
    layout();
    // Both ways end in set_name_text(), so a bound value and a given text are kept in the same
    // form.
    if (buffer_.pointer != nullptr)
        transfer(1);
    else
        set_name_text(initial.c_str());
}

FNAMEEDIT::~FNAMEEDIT() {
    delete button;
    delete edit;
}

// A name already kept is not converted, yet full_name() joins it to the new folder, so set the
// base before the name.
void FNAMEEDIT::set_base_folder(const char* base) {
    base_folder = base != nullptr ? base : "";
}

void FNAMEEDIT::layout() {
    if (hwnd == nullptr || edit == nullptr || button == nullptr) return;
    RECT r;
    GetClientRect(hwnd, &r);
    const int w = r.right, h = r.bottom, bar = GetSystemMetrics(SM_CXVSCROLL);
    // With a client area of 200 by 20 and a scroll bar 17 wide, the edit covers 2 to 181 and the
    // button starts at 183.
    MoveWindow(edit->hwnd, 2, 2, w - bar - 4, h - 3, TRUE);
    MoveWindow(button->hwnd, w - bar, 1, bar - 1, h - 2, TRUE);
}

void FNAMEEDIT::set_name_text(const char* text) {
    const std::string typed = text != nullptr ? text : "";
    // An empty name stays empty and is not turned into a path.
    if (as_typed || typed.empty()) {
        name_text = typed.substr(0, FNAME_MAX);
    } else {
        char relative[FNAME_MAX + 1];
        make_relative_path(relative, sizeof relative, base_folder.empty() ? nullptr : base_folder.c_str(), 0,
                           typed.c_str(), folder ? 0 : 1, 0);
        // A name that cannot be had shorter than the limit is kept whole as far as it fits.
        name_text = relative[0] != '\0' ? std::string(relative) : typed.substr(0, FNAME_MAX);
        // A folder reads the same whether typed or chosen: without a closing separator.
        while (folder && name_text.size() > 1 && (name_text.back() == '/' || name_text.back() == '\\'))
            name_text.pop_back();
    }
    // Showing the text can bring EN_CHANGE back to the frame, which copies the edit's text into
    // name_text; the name is therefore complete before this call.
    if (edit != nullptr && edit->hwnd != nullptr) SetWindowText(edit->hwnd, name_text.c_str());
}

std::string FNAMEEDIT::full_name() const {
    if (as_typed) return name_text;
    char full[1024];
    // When the path cannot be resolved, for instance because it does not fit, the kept name serves
    // as it is.
    if (path_resolve(full, sizeof full, base_folder.empty() ? nullptr : base_folder.c_str(),
                     name_text.c_str()) == nullptr)
        return name_text;
    return full;
}

int FNAMEEDIT::browse() {
    const char* title = app_strings.text(STR_BROWSE_TITLE);
    std::string chosen;
    if (folder) {
        char path[MAX_PATH] = {};
        const std::string start = full_name();
        // Cancelling here or in the file selector returns before anything is stored, so the old
        // name stays.
        if (!browse_for_folder(active_form_window(), title, start.c_str(), path, sizeof path, 0)) return 0;
        chosen = path;
    } else {
        FILESLCT selector(title, 0, selector_filter.c_str(), 1);
        char dir[1024] = {};
        path_dir(dir, sizeof dir, name_text.c_str());
        FILESLCT* got = nullptr;
        // A name with a folder part, such as "sub/a.lyt", opens the selector on that file. A bare
        // "a.lyt" opens the base folder with no name proposed.
        if (dir[0] != '\0') {
            got = selector.open(full_name().c_str(), nullptr);
        } else {
            selector.set_directory(base_folder.empty() ? nullptr : base_folder.c_str());
            got = selector.open(nullptr, nullptr);
        }
        if (got == nullptr) return 0;
        chosen = got->file;
    }
    // Names only: "/lib/parts/x.lyt" is kept as "x.lyt", whatever folder it was chosen in.
    if (names_only) chosen = path_file_name(chosen.c_str());
    set_name_text(chosen.c_str());
    // Sent after the name is stored, so a form that asks for the text in its callback gets the new
    // one.
    if (HWND form = GetParent(hwnd)) SendMessage(form, DM_TEXTCHANGED, static_cast<WPARAM>(id()), 0);
    if (edit != nullptr) {
        SetFocus(edit->hwnd);
        const auto n = static_cast<int>(name_text.size());
        // Equal start and end select nothing and put the caret behind the last character.
        SendMessage(edit->hwnd, EM_SETSEL, static_cast<WPARAM>(n), n);
    }
    return 1;
}

// The checks run from cheap to costly: a disabled control with CTL_N passes at once, then come the
// inner edit's own rules, then the disk. With quiet set no message is shown and a doubtful name
// counts as invalid.
int FNAMEEDIT::validate(int quiet) {
    if ((flags & CTL_N) && hwnd != nullptr && !IsWindowEnabled(hwnd)) return 1;
    if (edit != nullptr && !edit->validate(quiet)) return 0;
    // Whether an empty name is allowed was settled by the inner edit's check, so here it passes.
    if (!must_exist || name_text.empty()) return 1;
    if (names_only) {
        // Names only: what was given must have no folder part.
        char dir[1024] = {};
        path_dir(dir, sizeof dir, name_text.c_str());
        if (dir[0] != '\0') {
            if (!quiet) alert_warning_id(MSG_NAME_ONLY, name_text.c_str());
            return 0;
        }
    }
    // The disk is asked for the full name, since a relative one would be looked up from the
    // current folder and not from the base.
    const std::string full = full_name();
    int not_found = 0;
    if (folder) {
        // A folder is valid when it exists (empty or not).
        if (!is_folder(full)) not_found = MSG_FOLDER_NOT_FOUND;
    } else if (!exists(full)) {
        char dir[1024] = {};
        path_dir(dir, sizeof dir, full.c_str());
        // A missing folder refuses the name outright, while a missing file in an existing folder
        // only leads to a question.
        if (dir[0] != '\0' && !is_folder(dir)) {
            // The folder is missing: no answer makes the name valid.
            if (!quiet) alert_show_id(ALERT_QUESTION, "+&OK", MSG_NO_SUCH_FOLDER, dir);
            return 0;
        }
        not_found = MSG_FILE_NOT_FOUND;
    }
    if (not_found == 0) return 1;
    // Nobody can be asked in quiet mode, so the name is refused. Otherwise the question has the
    // next message number: 0xF314 asks 0xF315.
    if (quiet) return 0;
    // The first answer goes back to change the name; any other takes it as it is.
    return alert_show_id(ALERT_QUESTION, "+&Yes\\-&No", not_found + 1, full.c_str()) == 0 ? 0 : 1;
}

// Direction 1 loads the bound buffer into the edit; any other value stores the name into it. The
// test for size zero also keeps the size minus one below from wrapping round.
void FNAMEEDIT::transfer(int direction) {
    if (buffer_.pointer == nullptr || buffer_.size == 0) return;
    auto* buffer = static_cast<char*>(buffer_.pointer);
    if (direction == 1) {
        // The length is bounded by the buffer's size, so a buffer without a closing NUL is not
        // read past its end.
        const std::string t(buffer, strnlen(buffer, buffer_.size));
        set_name_text(t.c_str());
    } else {
        // One byte is kept for the NUL: a buffer of 8 takes "board.lyt" as "board.l".
        const size_t n = std::min(name_text.size(), buffer_.size - 1);
        std::memcpy(buffer, name_text.data(), n);
        buffer[n] = '\0';
    }
}

LRESULT FNAMEEDIT::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND form = GetParent(window);
    switch (message) {
    case WM_SIZE:
        layout();
        return 0;
    case WM_SETFOCUS:
        // The frame takes no typing itself, so the focus goes on to the inner edit.
        if (edit != nullptr) edit->focus(1);
        return 0;
    case WM_ENABLE:
        if (edit != nullptr) EnableWindow(edit->hwnd, wparam != 0 ? TRUE : FALSE);
        if (button != nullptr) EnableWindow(button->hwnd, wparam != 0 ? TRUE : FALSE);
        // The background depends on whether the edit is enabled, so the frame is redrawn after
        // both controls have changed.
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_SETTEXT:
        set_name_text(reinterpret_cast<const char*>(lparam));
        return TRUE;
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<char*>(lparam);
        if (out == nullptr || wparam == 0) return 0;
        // The caller's size includes the NUL: with 5, "board" comes back as "boar" and the answer
        // is 4.
        const size_t n = std::min(name_text.size(), static_cast<size_t>(wparam) - 1);
        std::memcpy(out, name_text.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(name_text.size());
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window, &r);
        // The strip at the right belongs to the button and is left out of the filling.
        r.right -= GetSystemMetrics(SM_CXVSCROLL);
        const bool face = grey || edit == nullptr || !IsWindowEnabled(edit->hwnd);
        FillRect(reinterpret_cast<HDC>(wparam), &r,
                 face ? ui_look().face_brush : GetSysColorBrush(COLOR_WINDOW));
        return 1;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Only the edit's own colour is answered here. A read-only or disabled edit asks with
        // WM_CTLCOLORSTATIC, which goes to the form like the rest.
        if (grey && message == WM_CTLCOLOREDIT) {
            SetBkColor(reinterpret_cast<HDC>(wparam), ui_look().face);
            return reinterpret_cast<LRESULT>(ui_look().face_brush);
        }
        return form != nullptr ? SendMessage(form, message, wparam, lparam) : 0;
    case WM_COMMAND:
        if (LOWORD(wparam) == FNAME_EDIT_ID && edit != nullptr) {
            const WORD code = HIWORD(wparam);
            // Copied before the edit handles the notification, so a form told of the change
            // already finds the new name. Typed text is taken as it stands and not made relative.
            if (code == EN_KILLFOCUS || code == EN_CHANGE) name_text = edit->text_copy().substr(0, FNAME_MAX);
            return edit->on_command(wparam, lparam);
        }
        if (LOWORD(wparam) == FNAME_BUTTON_ID && button != nullptr) return button->on_command(wparam, lparam);
        return 0;
    case DM_BUTTONCLICK:
        // The click ends here and is not passed on; the form hears of it through DM_TEXTCHANGED
        // once a name is chosen.
        if (wparam == FNAME_BUTTON_ID) browse();
        return 0;
    case DM_GETLABEL:
        // The form knows only the frame, so its id replaces the inner control's while the buffer
        // size is kept: id 0x23 with size 64 becomes 0x00230040.
        return form != nullptr
                   ? SendMessage(form, message, (static_cast<WPARAM>(id() & 0xFFFF) << 16) | LOWORD(wparam),
                                 lparam)
                   : 0;
    case DM_TEXTCHANGED:
    case DM_TEXTFOCUS:
        return form != nullptr ? SendMessage(form, message, static_cast<WPARAM>(id()), lparam) : 0;
    default:
        break;
    }
    // Whatever is not answered above, the inner controls' key notifications included, is left to
    // the base class.
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

DLGCONTROL* make_file_name_edit(const CONTROLSPEC& spec) {
    return new FNAMEEDIT(spec);
}
