/*
 * Shows modal message boxes on the form ALERTFORM and returns the index of the button chosen. The
 * variadic entries at the end turn a printf format or a message number into one text and lead to
 * alert_box. That function may answer from a remembered setting or from a hook before a window
 * exists; otherwise it fills the controls, measures the texts, lays them out and runs the form. A
 * text may start with a three-byte prefix that selects rich, left-aligned or centred display, and
 * this prefix travels inside the string from the formatting step to alert_box.
 */
#include "forms/alert.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/printfsig.h"
#include "core/registry.h"
#include "core/screen.h"
#include "core/strtable.h"
#include "core/usermsg.h"
#include "forms/form.h"
#include "forms/formshooks.h"
#include "forms/ptext.h"
#include "forms/ptextmarkup.h"
#include "forms/static.h"
#include "forms/toolkit.h"
#include "platform/msgbox.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"

// Raised by alert_warning and alert_warning_id before they show anything, so a warning answered by
// the hook or by a remembered setting counts too. alert_show and alert_show_id do not raise it,
// whatever their kind.
int32_t alert_warning_count = 0;

namespace {

// The controls of ALERTFORM.
constexpr int ICON_ID = 100, STEXT_ID = 101, LTEXT_ID = 102, PTEXT_ID = 103, BTN1_ID = 16, NOTAGAIN_ID = 21;
// The buttons have consecutive ids from BTN1_ID, here 16 to 20. A sixth would get 21, which is
// NOTAGAIN_ID.
constexpr int MAX_BUTTONS = 5;
// Counts the terminating null: a formatted text keeps at most 4095 characters.
constexpr size_t TEXT_LIMIT = 4096;
constexpr uint32_t HELP_CONTEXT_BASE = 0x20000000;
constexpr UINT FLASH_MS = 400;
// A message taller than this becomes the detail text.
constexpr int MAX_MESSAGE_HEIGHT = 400;

ALERTHOOK alert_hook;

// ---- Texts ----

// The prefix letter of a text ('P', 'L', 'C') or 0.
char prefix_of(const char* text) {
    if (text == nullptr) return 0;
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    // The bytes are compared as unsigned because 0xAB in a signed char is negative and would not
    // match. The test of u[1] against 0 is needed since strchr also finds the terminating null of
    // "PLC", and it keeps u[2] from being read past the end of a one-byte text.
    if (u[0] == 0xAB && u[1] != 0 && u[2] == 0xBB && std::strchr("PLC", u[1]) != nullptr) return text[1];
    return 0;
}

// Cut to the text limit; rich text is not left ending in half of a doubled brace.
void cut(std::string& text, bool rich) {
    if (text.size() < TEXT_LIMIT) return;
    text.resize(TEXT_LIMIT - 1);
    if (rich) {
        size_t braces = 0;
        // Only the run of braces at the end matters. An even run is made of whole pairs; of a run
        // of three the last one is half a pair and is dropped.
        for (size_t i = text.size(); i > 0 && text[i - 1] == '{'; --i)
            ++braces;
        if (braces % 2 != 0) text.pop_back();
    }
}

// The end of the conversion that starts at p (on its '%'), as printf_signature reads it.
const char* conversion_end(const char* p) {
    // For "%-8.3lf" this passes the flag '-', the width 8, the point with the precision 3 and the
    // length 'l', and returns the place after 'f'. The loops over strchr test for the null first,
    // because strchr would match it and the scan would run past the end.
    ++p;
    while (*p != '\0' && std::strchr("-+ #0'", *p) != nullptr)
        ++p;
    // The first pass reads the width, the second the precision, which is there only after a point.
    // Either may be a '*' instead of digits.
    for (int field = 0; field < 2; ++field) {
        if (field == 1) {
            if (*p != '.') break;
            ++p;
        }
        if (*p == '*')
            ++p;
        else
            while (*p >= '0' && *p <= '9')
                ++p;
    }
    while (*p != '\0' && std::strchr("hljztqL", *p) != nullptr)
        ++p;
    // A text that ends inside a conversion gives its terminating null, not the byte after it.
    return *p != '\0' ? p + 1 : p;
}

// Prints one conversion on its own. The values for '*' go before the value itself, as printf
// expects them, and a result longer than the buffer is shortened.
template <class T> std::string piece(const std::string& spec, const int* stars, int count, T value) {
    char text[TEXT_LIMIT];
    if (count == 0)
        std::snprintf(text, sizeof text, spec.c_str(), value);
    else if (count == 1)
        std::snprintf(text, sizeof text, spec.c_str(), stars[0], value);
    else
        std::snprintf(text, sizeof text, spec.c_str(), stars[0], stars[1], value);
    return text;
}

// The format with its arguments. For rich text the texts and characters of the arguments are
// escaped, so that nothing in them is read as mark-up. A malformed format is shown as it stands.
std::string format_text(const char* format, va_list args, bool rich) {
    if (format == nullptr) return {};
    std::string signature;
    // Without a valid signature the types of the arguments are unknown, so none of them is read.
    if (!printf_signature(format, &signature)) {
        std::string out = format;
        cut(out, rich);
        return out;
    }
    std::string out;
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            out.push_back(*p++);
            continue;
        }
        // Handled here because "%%" takes no argument: "100%%" becomes "100%".
        if (p[1] == '%') {
            out.push_back('%');
            p += 2;
            continue;
        }
        // Only this one conversion is handed on to snprintf; the literal text around it is copied
        // above.
        const char* end = conversion_end(p);
        const std::string spec(p, end);
        p = end;
        int stars[2] = {0, 0};
        int count = 0;
        // Widths and precisions come before the value in the argument list and must be taken
        // first. "%*.*f" with 8, 2 and 3.14159 fills stars with 8 and 2 and gives "3.14" behind
        // four spaces.
        for (char c : spec)
            if (c == '*' && count < 2) stars[count++] = va_arg(args, int);
        const char conversion = spec.back();
        const bool long_long =
            spec.find("ll") != std::string::npos || spec.find_first_of("jztq") != std::string::npos;
        const bool is_long = !long_long && spec.find('l') != std::string::npos;
        std::string text;
        // char and short arguments arrive as int in a variadic call, so the last branch covers
        // them too. Each branch must take the type the conversion names, or the arguments after it
        // would be read from the wrong place.
        if (std::strchr("diouxXc", conversion) != nullptr) {
            if (long_long)
                text = piece(spec, stars, count, va_arg(args, long long));
            else if (is_long)
                text = piece(spec, stars, count, va_arg(args, long));
            else
                text = piece(spec, stars, count, va_arg(args, int));
        } else if (std::strchr("eEfFgGaA", conversion) != nullptr) {
            // A float argument arrives as double, so one type serves all these conversions.
            text = piece(spec, stars, count, va_arg(args, double));
        } else if (conversion == 's') {
            const char* s = va_arg(args, const char*);
            // printf does not define %s for a null pointer, so a null text is replaced before it
            // gets there.
            text = piece(spec, stars, count, s != nullptr ? s : "(null)");
        } else {
            text = piece(spec, stars, count, va_arg(args, void*));
        }
        out += rich && (conversion == 's' || conversion == 'c') ? ptext_escape(text.c_str()) : text;
        // What lies past the limit would be cut anyway, so the remaining arguments are left
        // unread.
        if (out.size() >= TEXT_LIMIT) break;
    }
    cut(out, rich);
    return out;
}

// A text as the format gives it: the prefix of the format and the rest formatted.
std::string text_of_format(const char* format, va_list args) {
    const char kind = prefix_of(format);
    std::string text = format_text(kind != 0 ? format + 3 : format, args, kind == 'P');
    if (kind != 0) {
        // The prefix was kept out of the formatting and is put back for alert_box to read.
        text.insert(0, format, 3);
    } else if (prefix_of(text.c_str()) != 0) {
        // An argument at the start that looks like a prefix stays text: the alignment a text
        // without prefix has is made explicit before it.
        const size_t end = text.find_last_not_of('\n');
        // Newlines at the end do not count: "Done\n" has its first newline at 4, after the last
        // other character at 3, and is one line. "A\nB" has it at 1, before the last character at
        // 2, and is not.
        const bool one_line = text.find('\n') == std::string::npos || text.find('\n') > end;
        // The literals are split because a hexadecimal escape takes all the hexadecimal digits
        // that follow it: in "\xABC" the C would become part of the number.
        text.insert(0, one_line ? "\xAB"
                                  "C\xBB"
                                : "\xAB"
                                  "L\xBB");
    }
    return text;
}

// ---- Hidden answers ----

bool hidden_answer(const std::string& id, int32_t& out) {
    uint32_t v = 0;
    // out is written only when a value was found. A stored value with the top bit set turns
    // negative here, and alert_box rejects it by its range test.
    if (settings_get_dword(HIDDEN_MESSAGES, id.c_str(), &v) != 1) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// ---- The button list ----

struct BUTTONLIST {
    std::vector<std::string> labels;
    // These indexes count the buttons from the left, as the answer of alert_box does. Without a
    // '+' the first button is the default; -1 means that there is no cancel or help button.
    int default_index = 0;
    int cancel_index = -1;
    int help_index = -1;
};

void add_label(BUTTONLIST& list, std::string label) {
    // Tested before the markers are read, so that a '+' or '-' on a label that is dropped cannot
    // point an index past the list.
    if (static_cast<int>(list.labels.size()) >= MAX_BUTTONS) return;
    // Only one marker is taken off, and if several labels carry the same marker, the last one
    // added wins.
    if (!label.empty() && label[0] == '+') {
        list.default_index = static_cast<int>(list.labels.size());
        label.erase(0, 1);
    } else if (!label.empty() && label[0] == '-') {
        list.cancel_index = static_cast<int>(list.labels.size());
        label.erase(0, 1);
    }
    list.labels.push_back(label);
}

// Splits the list at backslashes and takes the markers off. The parts "+&Yes" and "-&No" give the
// labels "&Yes" and "&No", with default index 0 and cancel index 1.
BUTTONLIST read_buttons(const char* buttons, uint32_t flags, uint32_t help_id) {
    BUTTONLIST list;
    std::string text = buttons != nullptr && *buttons != '\0' ? buttons : app_strings.text(ALERT_BUTTONS_OK);
    // Keeps the list from ever being empty; alert_box relies on at least one label when it indexes
    // the default button and computes the row width.
    if (text.empty()) text = "+OK";
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\\', start);
        add_label(list, text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (flags & ALERT_EXTRA_BUTTON) add_label(list, app_strings.text(ALERT_LABEL_EXTRA));
    // Tested here as well as in add_label, so that help_index is set only if the button really
    // gets a place.
    if (help_id != 0 && static_cast<int>(list.labels.size()) < MAX_BUTTONS) {
        list.help_index = static_cast<int>(list.labels.size());
        add_label(list, app_strings.text(ALERT_LABEL_HELP));
    }
    return list;
}

// Takes out the mnemonic marks, for a label quoted inside a sentence and for measuring, where
// DT_NOPREFIX would count each '&' as a visible character.
std::string without_ampersands(const std::string& label) {
    std::string out;
    for (char c : label)
        if (c != '&') out.push_back(c);
    return out;
}

// ---- The form ----

// The alert's form with what its callback needs.
class ALERTFORMOBJ : public FORM {
public:
    ALERTFORMOBJ(HWND owner, const BUTTONLIST& list, uint32_t alert_flags, uint32_t help)
        : FORM(owner, "ALERTFORM", 0, callback, FORMARGLIST{}), buttons(list), alert_flags(alert_flags),
          help_id(help) {}

    // Refers to the caller's list, which must outlive the form; alert_box declares the list before
    // the form.
    const BUTTONLIST& buttons;
    uint32_t alert_flags;
    uint32_t help_id;
    // Set by alert_box once the form is shown. Until then the callback ignores commands, such as
    // those that controls send while they are being filled.
    bool ready = false;

    static int callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
        auto* self = static_cast<ALERTFORMOBJ*>(form);
        if (message != WM_COMMAND || !self->ready) return 0;
        const int id = LOWORD(wparam);
        if (id == NOTAGAIN_ID) {
            // Hiding a message that remembers its default answer leaves only that answer.
            if ((self->alert_flags & ALERT_HIDE_DEFAULT) && self->buttons.labels.size() > 1) {
                // While the box is checked only the default button can be pressed; clearing it
                // enables the others again. The help button counts among the others.
                const bool checked = IsDlgButtonChecked(form->hwnd, NOTAGAIN_ID) == BST_CHECKED;
                for (int i = 0; i < static_cast<int>(self->buttons.labels.size()); ++i)
                    if (i != self->buttons.default_index)
                        EnableWindow(GetDlgItem(form->hwnd, BTN1_ID + i), !checked);
            }
            return 1;
        }
        if (self->buttons.help_index >= 0 && id == BTN1_ID + self->buttons.help_index) {
            HELPINFO info{};
            info.cbSize = sizeof info;
            info.iCtrlId = id;
            info.hItemHandle = GetDlgItem(form->hwnd, id);
            info.dwContextId = self->help_id + HELP_CONTEXT_BASE;
            // SendMessage returns only after the main window has dealt with the request, so the
            // structure on the stack stays valid for as long as it is needed.
            if (HWND main = forms_hooks()->main_window())
                SendMessage(main, HELP_REQUEST, 0, reinterpret_cast<LPARAM>(&info));
            return 1;
        }
        return 0;
    }
};

// The size of a text in the font: one line each unless word-wrapped within the width.
SIZE text_extent(HWND window, HFONT font, const std::string& text, int wrap_width) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    // DT_CALCRECT draws nothing and fits this rectangle to the text. Without wrapping, the start
    // width is large so that it does not limit the lines.
    RECT r{0, 0, wrap_width > 0 ? wrap_width : 32767, 0};
    DrawText(dc, text.c_str(), -1, &r,
             DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wrap_width > 0 ? DT_WORDBREAK : 0));
    // The earlier font must be back in the device context before it is released.
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Accepts a null window, so the layout need not ask whether the form has each control, and raises
// negative sizes to zero.
void move_to(HWND window, int x, int y, int w, int h) {
    if (window != nullptr)
        SetWindowPos(window, nullptr, x, y, std::max(0, w), std::max(0, h), SWP_NOZORDER | SWP_NOACTIVATE);
}

// A control that the form lacks gives an empty rectangle.
RECT child_rect(HWND dialog, int id) {
    RECT r{0, 0, 0, 0};
    if (HWND w = GetDlgItem(dialog, id)) child_window_rect(dialog, w, &r);
    return r;
}

// Hiding alone is not enough: the dialogue keyboard handling could still reach a hidden control by
// its mnemonic, so it is disabled too.
void hide(HWND dialog, int id) {
    if (HWND w = GetDlgItem(dialog, id)) {
        ShowWindow(w, SW_HIDE);
        EnableWindow(w, FALSE);
    }
}

} // namespace

// Returns the earlier hook, so that a caller can put it back when it is done.
ALERTHOOK set_alert_hook(ALERTHOOK hook) {
    ALERTHOOK old = std::move(alert_hook);
    alert_hook = std::move(hook);
    return old;
}

// Returns the index of the button pressed, counted from 0. If the form ends in another way, the
// answer is the cancel index, which is -1 when no label is marked with '-'. It is also -1 if the
// form cannot be created or shown. A remembered answer or one from the hook is returned without a
// form.
int alert_box(HWND owner, const char* dialogue_id, LPCSTR icon, uint32_t help_id, const char* title,
              const char* buttons, uint32_t timeout_ms, uint32_t flags, const char* text,
              const char* detail) {
    // 1. Hiding needs a name to remember the answer under: without one the message cannot be
    // hidden (neither way).
    std::string id = dialogue_id != nullptr ? std::string(dialogue_id).substr(0, 99) : std::string();
    if ((flags & (ALERT_HIDE_DEFAULT | ALERT_HIDE_CHOSEN)) && id.empty()) {
        internal_error("MBF_ALLOW_HIDE_AND_DEFAULT cannot be used with a NULL dialogue ID!");
        // The message itself is still shown, only without the check box.
        flags &= ~(ALERT_HIDE_DEFAULT | ALERT_HIDE_CHOSEN);
    }
    const bool may_hide = (flags & (ALERT_HIDE_DEFAULT | ALERT_HIDE_CHOSEN)) != 0;
    // 2. Owner and title.
    if (owner == nullptr) owner = active_form_window();
    if (owner == nullptr) owner = GetActiveWindow();
    const std::string caption = title != nullptr ? title : PROGRAM_TITLE;
    // 4, 5. The buttons.
    const BUTTONLIST list = read_buttons(buttons, flags, help_id);
    const int count = static_cast<int>(list.labels.size());
    // 6. A hidden message answers at once; a remembered answer that is no button of this list
    // (a changed list, a damaged setting) is not taken.
    if (may_hide) {
        // With ALERT_HIDE_DEFAULT the stored value only tells that the message is hidden: a stored
        // 1 still answers 0 if button 0 is the default. With ALERT_HIDE_CHOSEN, which wins if both
        // flags are set, the stored 1 is the answer.
        int32_t stored = 0;
        if (hidden_answer(id, stored) && stored >= 0 && stored < count)
            return (flags & ALERT_HIDE_CHOSEN) ? stored : list.default_index;
    }
    // The texts.
    const char kind = prefix_of(text);
    // The prefix is taken off for display; kind keeps its letter for the choice of control and
    // alignment below.
    std::string message = text != nullptr ? (kind != 0 ? text + 3 : text) : "";
    if (!message.empty() && message.back() == '\n') message.pop_back(); // a trailing newline is no line
    // A detail text is dropped when ALERT_EXTRA_BUTTON is set.
    std::string details = detail != nullptr && !(flags & ALERT_EXTRA_BUTTON) ? detail : "";

    // The hook sees the texts and labels as they would be shown, without prefix and markers. It
    // returns the answer, or ALERT_SHOW to go on to the real form.
    if (alert_hook) {
        ALERTSEEN seen{
            icon,  caption, message, kind, details, list.labels, list.default_index, list.cancel_index,
            flags, id};
        const int answer = alert_hook(seen);
        if (answer != ALERT_SHOW) return answer;
    } else if (platform_is_headless() && !form_test_driver_installed()) {
        // Nobody can answer: the message goes where a message box's would, and it is cancelled.
        std::fprintf(stderr, "[%s] %s%s%s\n", caption.c_str(), message.c_str(), details.empty() ? "" : "\n",
                     details.c_str());
    }

    // 3. The form.
    ALERTFORMOBJ form(owner, list, flags, help_id);
    if (form.hwnd == nullptr) return -1;
    HWND dlg = form.hwnd;
    SetWindowText(dlg, caption.c_str());

    // 7. The buttons used, and the check box.
    const RECT btn1 = child_rect(dlg, BTN1_ID);
    // The first button's size in the form serves for the whole row. The lower limit of 1 covers a
    // form without that button.
    const int button_w = std::max<int>(btn1.right - btn1.left, 1), button_h = btn1.bottom - btn1.top;
    for (int i = 0; i < MAX_BUTTONS; ++i) {
        HWND b = GetDlgItem(dlg, BTN1_ID + i);
        if (b == nullptr) continue;
        if (i >= count) {
            hide(dlg, BTN1_ID + i);
            continue;
        }
        SetWindowText(b, list.labels[static_cast<size_t>(i)].c_str());
    }
    HWND default_button = GetDlgItem(dlg, BTN1_ID + std::min(list.default_index, count - 1));
    SendMessage(dlg, DM_SETDEFID, static_cast<WPARAM>(BTN1_ID + list.default_index), 0);
    HWND notagain = GetDlgItem(dlg, NOTAGAIN_ID);
    int box_w = 0, box_h = 0;
    if (notagain != nullptr && may_hide) {
        std::string label;
        // With one button there is no choice to remember, so the label need not say which answer
        // is kept.
        if (count == 1) {
            label = app_strings.text(ALERT_HIDE_ONE_BUTTON);
        } else if (flags & ALERT_HIDE_DEFAULT) {
            const char* format = app_strings.text(ALERT_HIDE_KEEP_DEFAULT);
            std::string signature;
            char formatted[512];
            const std::string plain =
                without_ampersands(list.labels[static_cast<size_t>(list.default_index)]);
            // The label goes through snprintf as a format only if it takes exactly one text;
            // otherwise it is printed as plain text, percent signs included.
            if (printf_signature(format, &signature) && signature == "s")
                std::snprintf(formatted, sizeof formatted, format, plain.c_str());
            else
                std::snprintf(formatted, sizeof formatted, "%s", format);
            label = formatted;
        } else {
            label = app_strings.text(ALERT_HIDE_KEEP_CHOSEN);
        }
        SetWindowText(notagain, label.c_str());
        // WM_GETFONT answers 0 for a control that uses the system font, hence the fallback when
        // the text is measured.
        HFONT f = reinterpret_cast<HFONT>(SendMessage(notagain, WM_GETFONT, 0, 0));
        const SIZE s =
            text_extent(notagain, f != nullptr ? f : ui_control_font(0), without_ampersands(label), 0);
        box_w = s.cx + 20;
        box_h = std::max<int>(s.cy, child_rect(dlg, NOTAGAIN_ID).bottom - child_rect(dlg, NOTAGAIN_ID).top);
        ShowWindow(notagain, SW_SHOW);
        EnableWindow(notagain, TRUE);
    } else {
        hide(dlg, NOTAGAIN_ID);
    }

    // 8. The message. Boxes are kept within eight tenths of the screen.
    RECT screen{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
    // A work area of 1920 by 1040 gives 1536 by 832. The lower limit of 100 also serves if the
    // call fails and leaves the rectangle empty.
    const int max_w = std::max<int>(100, (screen.right - screen.left) * 8 / 10);
    const int max_h = std::max<int>(100, (screen.bottom - screen.top) * 8 / 10);
    HWND icon_window = GetDlgItem(dlg, ICON_ID);
    // The cast gives null both for a missing control and for one of another type, and the icon is
    // then left alone.
    auto* icon_static = dynamic_cast<STATIC*>(form.control_by_id(ICON_ID));
    if (icon_static != nullptr)
        icon_static->set_icon(LoadIcon(nullptr, icon != nullptr ? icon : IDI_WARNING));
    const int icon_w = GetSystemMetrics(SM_CXICON), icon_h = GetSystemMetrics(SM_CYICON);
    // With an icon 32 pixels wide the text starts at 8 + 32 + 10 = 50.
    const int text_x = 8 + icon_w + 10, text_y = 10;
    int text_w = 0, text_h = 0;
    HWND text_window = nullptr;
    if (kind == 'P') {
        hide(dlg, STEXT_ID);
        auto* rich = dynamic_cast<PTEXT*>(form.control_by_id(PTEXT_ID));
        if (rich != nullptr) {
            text_window = rich->hwnd;
            ShowWindow(text_window, SW_SHOW);
            // The text is set before text_width and text_height are read, since they describe the
            // text the control holds.
            SetWindowText(text_window, message.c_str());
            text_w = std::min(rich->text_width + 2 * rich->x_margin + 2, max_w);
            text_h = std::min(rich->text_height + 2 * rich->y_margin + 2, MAX_MESSAGE_HEIGHT);
        }
    } else {
        hide(dlg, PTEXT_ID);
        auto* plain = dynamic_cast<STATIC*>(form.control_by_id(STEXT_ID));
        text_window = GetDlgItem(dlg, STEXT_ID);
        if (plain != nullptr && !message.empty()) {
            HFONT f = plain->font();
            SIZE s = text_extent(text_window, f, message, 0);
            bool wrapped = false;
            // Measured again only if a line is too wide, because wrapping changes the height as
            // well; the limit below needs the height of the wrapped lines.
            if (s.cx > max_w) {
                s = text_extent(text_window, f, message, max_w);
                wrapped = true;
            }
            const bool one_line = !wrapped && message.find('\n') == std::string::npos;
            // Done only while there is no detail text, which would otherwise be overwritten. The
            // block beside the icon is then as high as the icon alone.
            if (details.empty() && s.cy > MAX_MESSAGE_HEIGHT) {
                // Too tall for the box: it scrolls as the detail text instead.
                details = message;
                message.clear();
                s = SIZE{0, 0};
            }
            // Without a prefix only a single unwrapped line with no detail text is centred; 'C'
            // centres any message and 'L' none.
            const bool centred = kind == 'C' || (kind == 0 && one_line && details.empty());
            plain->justification =
                static_cast<uint16_t>((centred ? DT_CENTER : DT_LEFT) | (wrapped ? DT_WORDBREAK : 0));
            SetWindowText(text_window, message.c_str());
            text_w = s.cx + 2;
            text_h = s.cy;
        } else if (text_window != nullptr) {
            SetWindowText(text_window, "");
        }
    }

    // 9. The detail text.
    HWND ltext = GetDlgItem(dlg, LTEXT_ID);
    int detail_w = 0, detail_h = 0;
    if (!details.empty() && ltext != nullptr) {
        std::string shown;
        // A newline on its own becomes a carriage return and newline; a pair already there is
        // kept. "a\nb" becomes "a\r\nb", and "a\r\nb" stays as it is.
        for (char c : details) {
            if (c == '\n' && (shown.empty() || shown.back() != '\r')) shown.push_back('\r');
            shown.push_back(c);
        }
        SetWindowText(ltext, shown.c_str());
        HFONT f = reinterpret_cast<HFONT>(SendMessage(ltext, WM_GETFONT, 0, 0));
        const SIZE s = text_extent(ltext, f != nullptr ? f : ui_control_font(0), details, 0);
        const int scroll = GetSystemMetrics(SM_CXVSCROLL);
        // The scroll bar's width is added so that it does not cover the text; beyond the screen
        // limits the control stays smaller than its text.
        detail_w = std::min<int>(s.cx + 10 + scroll, max_w);
        detail_h = std::min<int>(s.cy + 10 + scroll, max_h);
        ShowWindow(ltext, SW_SHOW);
    } else {
        hide(dlg, LTEXT_ID);
    }

    // 10. Layout: the icon and the text block side by side, centred against each other; the
    // detail text below them; the buttons in one row, centred; the check box under them.
    const int block_h = std::max(text_h, icon_h);
    move_to(icon_window, 8, text_y + (block_h - icon_h) / 2, icon_w, icon_h);
    move_to(text_window, text_x, text_y + (block_h - text_h) / 2, text_w, text_h);
    int bottom = text_y + block_h;
    int right = text_x + text_w;
    if (detail_w > 0) {
        bottom += 10;
        move_to(ltext, text_x, bottom, detail_w, detail_h);
        bottom += detail_h;
        right = std::max(right, text_x + detail_w);
    }
    const int gap = button_w / 10;
    // Three buttons of 80 have gaps of 8 and a row of 3 * 80 + 2 * 8 = 256. If the texts end at
    // 200, content_w is 264 and client_w 272, so the first button stands at 8 and the next ones 88
    // further each.
    const int row_w = count * button_w + (count - 1) * gap;
    const int content_w = std::max({right, row_w + 8, box_w + 8});
    const int client_w = content_w + 8;
    const int row_y = bottom + 12;
    for (int i = 0; i < count; ++i)
        move_to(GetDlgItem(dlg, BTN1_ID + i), (client_w - row_w) / 2 + i * (button_w + gap), row_y, button_w,
                button_h);
    bottom = row_y + button_h;
    if (box_w > 0) {
        // Under the row, from its left edge as far as the box fits.
        const int box_x = std::max(8, std::min((client_w - row_w) / 2, client_w - 8 - box_w));
        move_to(notagain, box_x, bottom + 8, box_w, box_h);
        bottom += 8 + box_h;
    }
    // The layout above gives the client area; the window has to be larger by its frame and
    // caption. The adjusted left and top are usually negative, so the size is taken from the
    // differences.
    RECT frame{0, 0, client_w, bottom + 8};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLong(dlg, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(dlg, GWL_EXSTYLE)));
    SetWindowPos(dlg, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // 11, 12. Shown and run.
    if (flags & ALERT_BEEP) MessageBeep(MB_ICONEXCLAMATION);
    if (!form.show(0, FORMARGLIST{})) return -1;
    // From here on the callback acts on the check box and the help button.
    form.ready = true;
    if (default_button != nullptr) SetFocus(default_button);
    const int32_t result = form.run_modal(timeout_ms, (flags & ALERT_FLASH) ? FLASH_MS : 0);
    // Read before form.close(), after which the control can no longer be asked.
    const bool checked =
        notagain != nullptr && may_hide && IsDlgButtonChecked(dlg, NOTAGAIN_ID) == BST_CHECKED;
    // 13. Closed.
    form.close();
    int answer = list.cancel_index;
    // With three buttons the ids 16 to 18 give 0 to 2. Any other result, as from a timeout, keeps
    // the cancel index.
    if (result >= BTN1_ID && result < BTN1_ID + count) answer = result - BTN1_ID;
    // 14. A hidden message remembers an answer a button gave.
    if (checked && answer >= 0) settings_set_int(HIDDEN_MESSAGES, id.c_str(), answer);
    return answer;
}

// ---- The entries ----

namespace {

// Leaves owner, title, timeout and detail text to the defaults of alert_box. The text is already
// formatted and is not read as a format again.
int show(LPCSTR icon, const char* buttons, uint32_t flags, const std::string& text,
         const char* dialogue_id = nullptr, uint32_t help_id = 0) {
    return alert_box(nullptr, dialogue_id, icon, help_id, nullptr, buttons, 0, flags, text.c_str(), nullptr);
}

// Here buttons is a number in the string table, while show takes the list itself.
int show_format(LPCSTR icon, int buttons, uint32_t flags, const char* format, va_list args) {
    return show(icon, app_strings.text(buttons), flags, text_of_format(format, args));
}

// Any other kind, ALERT_FLASHING included, gets the warning icon.
LPCSTR icon_of(int kind) {
    switch (kind) {
    case ALERT_QUESTION:
        return IDI_QUESTION;
    case ALERT_INFORMATION:
        return IDI_INFORMATION;
    case ALERT_ERROR:
        return IDI_ERROR;
    default:
        return IDI_WARNING;
    }
}

uint32_t flags_of(int kind) {
    return kind == ALERT_FLASHING ? static_cast<uint32_t>(ALERT_FLASH) : 0u;
}

// A numbered message: its text, help context and flags from its entry, "%08X" its dialogue id.
int show_message(LPCSTR icon, const char* buttons, uint32_t flags, int number, va_list args) {
    const char* format = nullptr;
    int32_t value = 0;
    char id[16];
    // Number 0x12 gives "00000012", the name under which a hidden answer to this message is
    // stored. Eight digits and the null fit the buffer.
    std::snprintf(id, sizeof id, "%08X", static_cast<unsigned>(number));
    std::string text;
    uint32_t help_id = 0;
    if (app_messages.lookup(number, &format, &value)) {
        text = text_of_format(format, args);
        // In the entry's value, bit 0 asks for a help button with the number itself as the
        // context, but only below 0x10000. Bits 1 and 2 let the message be hidden: a value of 3
        // gives help and ALERT_HIDE_DEFAULT.
        if ((value & 0x1) && number < 0x10000) help_id = static_cast<uint32_t>(number);
        if (value & 0x2) flags |= ALERT_HIDE_DEFAULT;
        if (value & 0x4) flags |= ALERT_HIDE_CHOSEN;
    } else {
        char missing[512];
        // A number without an entry still shows a box with the caller's icon, buttons and flags,
        // so a question gets an answer. The arguments are not read, since nothing tells their
        // types.
        std::snprintf(missing, sizeof missing,
                      "\xABP\xBB{C=0000C0}Internal Error:\nNo message found for ID 0x%08X.\n{C=000000}"
                      "Please report this to the makers of the program, saying what you were doing when it "
                      "appeared.",
                      static_cast<unsigned>(number));
        text = missing;
    }
    return alert_box(nullptr, id, icon, help_id, nullptr, buttons, 0, flags, text.c_str(), nullptr);
}

} // namespace

// A macro, because va_start must stand in the variadic function itself and name its last fixed
// parameter. The call is evaluated between va_start and va_end, and auto takes its type, bool or
// int. It ends in a return, so nothing can follow it.
#define QUOR_ALERT_ARGS(last, call)                                                                          \
    va_list args;                                                                                            \
    va_start(args, last);                                                                                    \
    auto answer = call;                                                                                      \
    va_end(args);                                                                                            \
    return answer

void alert_info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    show_format(IDI_INFORMATION, ALERT_BUTTONS_OK, 0, format, args);
    va_end(args);
}

void alert_warning(const char* format, ...) {
    ++alert_warning_count;
    va_list args;
    va_start(args, format);
    show_format(IDI_WARNING, ALERT_BUTTONS_OK, ALERT_BEEP, format, args);
    va_end(args);
}

bool alert_ask(const char* format, ...) {
    // True only for the first button. The other button, a cancelled box and a failure (-1) all
    // read as false.
    QUOR_ALERT_ARGS(format, show_format(IDI_QUESTION, ALERT_BUTTONS_YES_NO, 0, format, args) == 0);
}

bool alert_ask3(const char* format, ...) {
    // The second and third buttons both give false here; a caller that must tell them apart needs
    // the index, as alert_show returns it.
    QUOR_ALERT_ARGS(format, show_format(IDI_QUESTION, ALERT_BUTTONS_THREE, 0, format, args) == 0);
}

int alert_show(int kind, const char* buttons, const char* format, ...) {
    // Takes the button list as text, with its markers. A null or empty list becomes the standard
    // OK list in read_buttons.
    QUOR_ALERT_ARGS(format, show(icon_of(kind), buttons, flags_of(kind), text_of_format(format, args)));
}

int alert_info_id(int number, ...) {
    QUOR_ALERT_ARGS(number,
                    show_message(IDI_INFORMATION, app_strings.text(ALERT_BUTTONS_OK), 0, number, args));
}

int alert_warning_id(int number, ...) {
    ++alert_warning_count;
    QUOR_ALERT_ARGS(number,
                    show_message(IDI_WARNING, app_strings.text(ALERT_BUTTONS_OK), ALERT_BEEP, number, args));
}

bool alert_ask_id1(int number, ...) {
    QUOR_ALERT_ARGS(
        number, show_message(IDI_QUESTION, app_strings.text(ALERT_BUTTONS_CONFIRM), 0, number, args) == 0);
}

bool alert_ask_id(int number, ...) {
    QUOR_ALERT_ARGS(number,
                    show_message(IDI_QUESTION, app_strings.text(ALERT_BUTTONS_YES_NO), 0, number, args) == 0);
}

bool alert_ask_id3(int number, ...) {
    QUOR_ALERT_ARGS(number,
                    show_message(IDI_QUESTION, app_strings.text(ALERT_BUTTONS_THREE), 0, number, args) == 0);
}

int alert_choose_id(int number, ...) {
    // Returns the index itself, so the caller must also expect the cancel index or -1, unlike with
    // the yes-or-no questions above.
    QUOR_ALERT_ARGS(number,
                    show_message(IDI_QUESTION, app_strings.text(ALERT_BUTTONS_CHOICE), 0, number, args));
}

int alert_show_id(int kind, const char* buttons, int number, ...) {
    // The kind sets both the icon and the flashing; the flags from the message's entry are added
    // to these.
    QUOR_ALERT_ARGS(number, show_message(icon_of(kind), buttons, flags_of(kind), number, args));
}
